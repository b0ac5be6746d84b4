/*
 * Builds the reminder window, fills it during construction and stores the changed ticks when its
 * button is pressed. The constructor ends in Form_Load, which reads the user's scope, months and
 * agents and then calls Incarca_LVFacturi; option and heading clicks come back to that same
 * method. Each listing takes the option from the checked button and the order from sort_, while
 * the model keeps the changed ticks between listings. The kind picks the texts and goes into the
 * queries and the store, so a derived class supplies nothing else.
 */
#include "crm/frmIntalniriNefinalizate.h"

#include "core/Dates.h"
#include "core/Session.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "widgets/ErrorBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace crm {

namespace {

// A long name is cut here rather than push the window off the screen.
constexpr int kWidestColumn = 360;
// Used twice: as the height the window opens with and, divided by the row height, as the number of
// rows measured for column widths. With rows of 28 pixels, 560 / 28 measures 20 rows.
constexpr int kOpeningHeight = 560;

// The object name, the caption and the start of the line above the list, which the months and a
// fixed ending complete.
struct Words {
    const char* window;
    const char* title;
    const char* heading;
};
// Any kind other than Client gets the prospect texts. The members point to string literals, so the
// returned copy stays valid.
Words wordsOf(Kind kind)
{
    if (kind == Kind::Client) return {"frmIntalniriNefinalizate", "Clienti fara comenzi", "Clienti fara comenzi dupa"};
    return {"frmProspectiNefinalizati", "Prospecti nefinalizati", "Prospecti nefinalizati dupa"};
}

}  // namespace

ReminderWindow::ReminderWindow(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind)
{
    const Words w = wordsOf(kind);
    setObjectName(QLatin1String(w.window));
    setWindowTitle(QLatin1String(w.title));

    TxtDataFact = new QLineEdit(this);
    TxtDataFact->setObjectName(QStringLiteral("TxtDataFact"));
    TxtDataFact->setReadOnly(true);
    TxtDataFact->setMaximumWidth(110);
    LblLuni = new QLabel(this);
    LblLuni->setObjectName(QStringLiteral("LblLuni"));

    FrameFacturi = new QGroupBox(this);
    FrameFacturi->setObjectName(QStringLiteral("FrameFacturi"));
    // A table, not a tree: a tree reads one more page at every layout.
    model_ = new ReminderModel(this);
    // Connected before Form_Load starts the first listing, so a read failure the model reports by
    // signal, outside the try blocks below, still reaches the user.
    connect(model_, &views::ViewModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    LVFacturi = ui::makeGrid(FrameFacturi, QStringLiteral("LVFacturi"), QLatin1String(w.title), model_);
    LVFacturi->setShowGrid(false);
    LVFacturi->horizontalHeader()->setStretchLastSection(true);
    LVFacturi->horizontalHeader()->setSectionsClickable(true);
    LVFacturi->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The columns fit the rows the window shows as it opens, not the whole page read: measuring
    // every row of a full page cost more than reading it. A longer name further down is cut.
    LVFacturi->horizontalHeader()->setResizeContentsPrecision(kOpeningHeight /
                                                              LVFacturi->verticalHeader()->defaultSectionSize());

    OptInt = new QButtonGroup(this);
    OptInt->setObjectName(QStringLiteral("OptInt"));
    auto* options = new QHBoxLayout;
    const char* captions[] = {"Nebifati", "Bifati", "Toti"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QLatin1String(captions[i]), FrameFacturi);
        b->setObjectName(QStringLiteral("OptInt_%1").arg(i));
        // The button's id is its position, and filter() casts that id to ReminderFilter: the
        // captions must stay in the order of the enum's values 0, 1 and 2.
        OptInt->addButton(b, i);
        options->addWidget(b);
    }
    options->addStretch();
    // Needed before the first listing, which asks for the checked id. Checking a button from code
    // does not emit idClicked, so nothing is loaded here.
    OptInt->button(0)->setChecked(true);

    CmdSfFacturi = new QPushButton(QStringLiteral("Iesire"), this);
    CmdSfFacturi->setObjectName(QStringLiteral("CmdSfFacturi"));
    // In a dialog a push button is auto-default, and Enter pressed elsewhere could trigger it;
    // here that would store the ticks and close the window.
    CmdSfFacturi->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QLatin1String(w.heading), this));
    top->addWidget(LblLuni);
    top->addWidget(new QLabel(QStringLiteral("luni de la data crearii"), this));
    top->addStretch();
    auto* today = new QLabel(QStringLiteral("Data curenta:"), this);
    today->setBuddy(TxtDataFact);
    top->addWidget(today);
    top->addWidget(TxtDataFact);
    auto* frame = new QVBoxLayout(FrameFacturi);
    frame->addWidget(LVFacturi, 1);
    frame->addLayout(options);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CmdSfFacturi);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FrameFacturi, 1);
    layout->addLayout(bottom);
    resize(980, kOpeningHeight);

    connect(OptInt, &QButtonGroup::idClicked, this, &ReminderWindow::OptInt_Click);
    connect(LVFacturi->horizontalHeader(), &QHeaderView::sectionClicked, this, &ReminderWindow::LVFacturi_ColumnClick);
    connect(CmdSfFacturi, &QPushButton::clicked, this, &ReminderWindow::CmdSfFacturi_Click);

    // Comes last because it writes to the labels, reads the option buttons and fills the model
    // made above.
    Form_Load();
}

// Changes the session as well as the window: the company is emptied first and set again only when
// the settings row is found. Without that row, or when reading it fails, scope_ keeps its initial
// value and months_ stays 0, yet the list is still loaded. If only the agents fail to load, the
// scope and months read before them remain in force.
void ReminderWindow::Form_Load()
{
    BusyCursor busy;
    TxtDataFact->setText(core::dateToText(QDate::currentDate()));
    Module1::Societate_curenta.clear();
    try {
        const ReminderSettings s = reminderSettings(db::connection(), kind_, Module1::Utilizator_curent);
        if (s.found) {
            scope_ = s.scope;
            months_ = s.months;
            Module1::Societate_curenta = scope_.company;
            Module1::Ex_fin_curent = scope_.year;
            // Must precede the listing, which takes the agents back from the model to sort by
            // agent name.
            model_->setAgents(reminderAgents(db::connection(), scope_));
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    LblLuni->setText(QString::number(months_));
    Incarca_LVFacturi();
}

Qt::SortOrder ReminderWindow::sortOrder() const
{
    return sort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

// checkedId() gives -1 when no button is checked; the bound turns that into 0, the first option,
// so the cast stays within the three values.
ReminderFilter ReminderWindow::filter() const
{
    return static_cast<ReminderFilter>(qBound(0, OptInt->checkedId(), 2));
}

void ReminderWindow::Incarca_LVFacturi()
{
    BusyCursor busy;
    // Without the user's settings the company is empty: no record has it. The ticks changed stay,
    // whatever the option and the order.
    const QDate today = QDate::currentDate();
    // One date serves both the list's condition and the model's load, so a listing that runs over
    // midnight does not mix two days.
    try {
        // The agents' order by name takes a query of its own, made only when that column is the
        // sort column; otherwise an empty list is passed.
        const QVariantList byName = sort_.column == kAgentNameColumn
                                        ? agentsByName(db::connection(), kind_, scope_, model_->agents())
                                        : QVariantList();
        model_->load(db::connection(), reminderList(kind_, scope_, months_, filter(), byName, today), sort_, today, true);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    // Reached only after a successful load; a failed one leaves the column widths as they were.
    ui::fitColumnsInSight(LVFacturi, kWidestColumn);
}

void ReminderWindow::OptInt_Click(int)
{
    Incarca_LVFacturi();
}

// Only the two name columns can be sorted on. A click on another heading leaves the order, the
// indicator and the list untouched.
void ReminderWindow::LVFacturi_ColumnClick(int column)
{
    if (column != kNameColumn && column != kAgentNameColumn) return;
    sort_.click(column);
    // The arrow is set after sort_ has taken the click, since sortOrder() reads the new direction
    // from it.
    LVFacturi->horizontalHeader()->setSortIndicatorShown(true);
    LVFacturi->horizontalHeader()->setSortIndicator(column, sortOrder());
    Incarca_LVFacturi();
}

void ReminderWindow::CmdSfFacturi_Click()
{
    // Only the ticks the user changed are written, so a mark another workstation stored meanwhile
    // on a row left alone here stays as it is.
    std::vector<ReminderMark> marks;
    // The first key value is the record's code. It is trimmed, so blanks padding a stored code do
    // not go into the mark.
    for (const views::ViewModel::ChangedTick& t : model_->changedTicks())
        marks.push_back({t.key.value(0).toString().trimmed(), t.ticked});
    try {
        storeReminderMarks(db::connection(), kind_, scope_, marks);
    } catch (const db::DbError& e) {
        // The ticks stay on screen for another try.
        Module1::Afisare_eroare(e);
        return;
    }
    // Reached only once the marks are stored. Closing by Escape or the title bar goes through
    // reject() instead and skips the store.
    accept();
}

}  // namespace crm

// The base constructor also loads the list, so the window is already filled when this one returns.
frmIntalniriNefinalizate::frmIntalniriNefinalizate(QWidget* parent)
    : crm::ReminderWindow(crm::Kind::Client, parent)
{
}
