#include "crm/frmIntalniriNefinalizate.h"

#include "core/Dates.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "shell/Module1.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace crm {

namespace {

constexpr int kKeyRole = Qt::UserRole;         // "L1", "L2", ...
constexpr int kStoredRole = Qt::UserRole + 1;  // the tick as stored when the row was listed

constexpr int kNameColumn = 1;
constexpr int kCodeColumn = 2;
constexpr int kAgentNameColumn = 3;

// A long name is cut here rather than push the window off the screen.
constexpr int kWidestColumn = 360;

struct Words {
    const char* window;
    const char* title;
    const char* heading;
    const char* nameHeader;
    const char* codeHeader;
};
Words wordsOf(Kind kind)
{
    if (kind == Kind::Client)
        return {"frmIntalniriNefinalizate", "Clienti fara comenzi", "Clienti fara comenzi dupa", "Denumire client",
                "Client"};
    return {"frmProspectiNefinalizati", "Prospecti nefinalizati", "Prospecti nefinalizati dupa",
            "Denumire prospect", "Prospect"};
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
    LVFacturi = new QTreeWidget(FrameFacturi);
    LVFacturi->setObjectName(QStringLiteral("LVFacturi"));
    LVFacturi->setRootIsDecorated(false);
    LVFacturi->setUniformRowHeights(true);
    LVFacturi->setHeaderLabels({QStringLiteral("Data creare"), QLatin1String(w.nameHeader),
                                QLatin1String(w.codeHeader), QStringLiteral("Nume agent"), QStringLiteral("Agent")});
    LVFacturi->header()->setSectionsClickable(true);
    LVFacturi->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LVFacturi->setAccessibleName(QLatin1String(w.title));

    OptInt = new QButtonGroup(this);
    OptInt->setObjectName(QStringLiteral("OptInt"));
    auto* options = new QHBoxLayout;
    const char* captions[] = {"Nebifati", "Bifati", "Toti"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QLatin1String(captions[i]), FrameFacturi);
        b->setObjectName(QStringLiteral("OptInt_%1").arg(i));
        OptInt->addButton(b, i);
        options->addWidget(b);
    }
    options->addStretch();
    OptInt->button(0)->setChecked(true);

    CmdSfFacturi = new QPushButton(QStringLiteral("Iesire"), this);
    CmdSfFacturi->setObjectName(QStringLiteral("CmdSfFacturi"));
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
    resize(980, 560);

    connect(OptInt, &QButtonGroup::idClicked, this, &ReminderWindow::OptInt_Click);
    connect(LVFacturi->header(), &QHeaderView::sectionClicked, this, &ReminderWindow::LVFacturi_ColumnClick);
    connect(CmdSfFacturi, &QPushButton::clicked, this, &ReminderWindow::CmdSfFacturi_Click);

    Form_Load();
}

void ReminderWindow::Form_Load()
{
    BusyCursor busy;
    TxtDataFact->setText(core::dateToText(QDate::currentDate()));
    LVFacturi->clear();
    Module1::Societate_curenta.clear();
    try {
        const ReminderSettings s = reminderSettings(db::connection(), kind_, Module1::Utilizator_curent);
        if (s.found) {
            scope_ = s.scope;
            months_ = s.months;
            Module1::Societate_curenta = scope_.company;
            Module1::Ex_fin_curent = scope_.year;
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

ReminderFilter ReminderWindow::filter() const
{
    return static_cast<ReminderFilter>(qBound(0, OptInt->checkedId(), 2));
}

void ReminderWindow::Incarca_LVFacturi()
{
    std::vector<ReminderRow> rows;
    try {
        rows = reminderRows(db::connection(), kind_, scope_, months_, filter());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    int counter = 1;
    for (const ReminderRow& r : rows) {
        auto* item = new QTreeWidgetItem(
            QStringList{core::dateToText(r.created), r.name, r.code, r.agentName, r.agent});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.done ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kKeyRole, QStringLiteral("L%1").arg(counter++));
        item->setData(0, kStoredRole, r.done);
        LVFacturi->addTopLevelItem(item);
    }
    // A sort chosen by the user holds across refills.
    if (sort_.column >= 0) LVFacturi->sortItems(sort_.column, sortOrder());
    ui::fitColumnsInSight(LVFacturi, kWidestColumn);
}

void ReminderWindow::reload()
{
    BusyCursor busy;
    LVFacturi->clear();
    Incarca_LVFacturi();
}

void ReminderWindow::OptInt_Click(int)
{
    reload();
}

void ReminderWindow::LVFacturi_ColumnClick(int column)
{
    if (column != kNameColumn && column != kAgentNameColumn) return;
    sort_.click(column);
    LVFacturi->header()->setSortIndicatorShown(true);
    LVFacturi->header()->setSortIndicator(column, sortOrder());
    LVFacturi->sortItems(column, sortOrder());
}

void ReminderWindow::CmdSfFacturi_Click()
{
    // Only the ticks the user changed are written, so a mark another workstation stored meanwhile
    // on a row left alone here stays as it is.
    std::vector<ReminderMark> marks;
    for (int i = 0; i < LVFacturi->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LVFacturi->topLevelItem(i);
        const bool done = item->checkState(0) == Qt::Checked;
        if (done != item->data(0, kStoredRole).toBool()) marks.push_back({item->text(kCodeColumn), done});
    }
    try {
        storeReminderMarks(db::connection(), kind_, scope_, marks);
    } catch (const db::DbError& e) {
        // The ticks stay on screen for another try.
        Module1::Afisare_eroare(e);
        return;
    }
    accept();
}

}  // namespace crm

frmIntalniriNefinalizate::frmIntalniriNefinalizate(QWidget* parent)
    : crm::ReminderWindow(crm::Kind::Client, parent)
{
}
