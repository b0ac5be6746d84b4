/*
 * Builds the supervisor's profit window, keeps its choices consistent with one another, and on OK
 * either sends a report or runs the month's calculation. The constructor lays out the frames,
 * connects the clicks and ends with Form_Load, which reads the rights and the settings row.
 * Handlers for the choices fill or empty the pickers; before they use settings_ for a list they
 * ask refusal(), which also guards OK. cmdOK_Click takes one snapshot with selection() and hands
 * it to send() or to runMonth(), which locks the controls until the run is over. The supplier
 * choice hangs on the modality choice and cannot stand beside chosen clients, so several handlers
 * take it back.
 */
#include "profit/formRap_Profit1.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/LongWork.h"
#include "platform/Prompter.h"
#include "profit/SelectionPicker.h"
#include "schema/Accounts.h"
#include "shell/Module1.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

namespace {

// The one runner that all windows of this class share, built at the first call. The reference lets
// setMonthlyRunner replace it in place and runMonth call whatever stands there at that moment.
formRap_Profit1::MonthlyRunner& monthlyRunner()
{
    static formRap_Profit1::MonthlyRunner runner = &profit::runMonth;
    return runner;
}

const QString kNothingToRun = QStringLiteral("Alegerile facute nu cer niciun calcul de profit lunar.");

}  // namespace

// Swaps the shared runner, so the change holds for windows already open too. The caller can
// restore the old state by passing the returned runner back. The new one must be callable, since
// runMonth invokes it without a check.
formRap_Profit1::MonthlyRunner formRap_Profit1::setMonthlyRunner(MonthlyRunner runner)
{
    // Moved out before the assignment below, which would otherwise destroy the runner to be
    // returned.
    MonthlyRunner previous = std::move(monthlyRunner());
    monthlyRunner() = std::move(runner);
    return previous;
}

// Buttons are named by position from 0, so "OptCli_3" is the fourth option, asked for elsewhere as
// option("OptCli", 3): reordering a caption list changes what the handlers and selection() read.
// Being children of one group box, the buttons exclude each other there and leave the other frames
// alone.
QGroupBox* formRap_Profit1::choices(const char* frame, const QString& caption, const char* name,
                                    const QStringList& options, bool acrossTheFrame)
{
    auto* g = new QGroupBox(caption, this);
    g->setObjectName(QLatin1String(frame));
    // The cast gives both branches a common type; two unrelated layout pointers would not compile
    // in a conditional expression.
    QBoxLayout* l = acrossTheFrame ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    for (int i = 0; i < options.size(); ++i) {
        auto* o = new QRadioButton(options[i], g);
        o->setObjectName(QLatin1String(name) + QLatin1Char('_') + QString::number(i));
        l->addWidget(o);
    }
    // The outer layout is vertical in both cases, and the constructor relies on it: it casts
    // layout() to QVBoxLayout to add a picker or the month's outline under the options.
    auto* outer = new QVBoxLayout(g);
    outer->addLayout(l);
    return g;
}

formRap_Profit1::formRap_Profit1(QWidget* parent)
    : ParameterWindow("formRap_Profit1",
                      QStringLiteral("CRM") + QString(78, QLatin1Char(' ')) + QStringLiteral("Raport profit / Calcul profit lunar"),
                      parent)
{
    QGroupBox* FrameProfit = choices("FrameProfit", QStringLiteral(" Profit la nivel de: "), "OptOrd",
                                     {QStringLiteral("Societate"), QStringLiteral("Agenti      (+S)")});
    // The positions matter to selection(): 0 is the monthly run, 1 the report without modality
    // detail, 2 the normal report.
    QGroupBox* FrameVariante =
        choices("FrameVariante", QString(39, QLatin1Char('-')) + QStringLiteral(" Variante raport/calcul:") + QString(46, QLatin1Char('-')),
                "OptVar",
                {QStringLiteral("Calcul profit lunar"), QStringLiteral("Fara detaliere modalitati"), QStringLiteral("Normal")},
                true);
    // The monthly choice and what it works on, inside a rounded outline.
    auto* Shape1 = new QFrame(FrameVariante);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::StyledPanel);
    // The month here is only a first text; Form_Load replaces it with the settings row's month, or
    // with a bare "Luna:" when there is none.
    LblLuna = new QLabel(QStringLiteral("Luna: 12.2007"), Shape1);
    LblLuna->setObjectName(QStringLiteral("LblLuna"));
    LblLuna->setStyleSheet(QStringLiteral("color: red;"));
    LblProfit = new QLabel(Shape1);
    LblProfit->setObjectName(QStringLiteral("LblProfit"));
    LblProfit->setStyleSheet(QStringLiteral("color: darkblue;"));
    LblProfit->setMinimumWidth(160);
    auto* shape = new QHBoxLayout(Shape1);
    shape->addWidget(LblLuna);
    shape->addWidget(LblProfit, 1);
    static_cast<QVBoxLayout*>(FrameVariante->layout())->addWidget(Shape1);

    QGroupBox* FramePrezentare = presentation();
    FramePrezentare->setTitle(QStringLiteral(" Mod de prezentare: "));
    FramePrezentare->setObjectName(QStringLiteral("FramePrezentare"));
    auto* FrameButoane = new QGroupBox(this);
    FrameButoane->setObjectName(QStringLiteral("FrameButoane"));
    auto* bl = new QVBoxLayout(FrameButoane);
    bl->addWidget(buttons());

    // The four pickers, each in the frame of its choice.
    FrameAgenti = new QGroupBox(QStringLiteral(" Agenti: "), this);
    FrameAgenti->setObjectName(QStringLiteral("FrameAgenti"));
    PB1 = new QProgressBar(FrameAgenti);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setAccessibleName(QStringLiteral("Progres calcul"));
    PB1->setMaximumHeight(8);
    PB1->setTextVisible(false);
    agents_ = new profit::SelectionPicker(QStringLiteral("Ag"), QStringLiteral("Agenti"),
                                          {QStringLiteral("Nume"), QStringLiteral("Marca")}, Qt::Horizontal, FrameAgenti);
    auto* al = new QVBoxLayout(FrameAgenti);
    al->addWidget(PB1);
    al->addWidget(agents_);

    FrameModalitati = choices("FrameModalitati", QStringLiteral(" Modalitati: "), "OptTip",
                              {QStringLiteral("Toate"), QStringLiteral("Selectie")}, true);
    modalities_ = new profit::SelectionPicker(QStringLiteral("Mod"), QStringLiteral("Modalitati"),
                                              {QStringLiteral("Denumire"), QStringLiteral("Cod")}, Qt::Horizontal,
                                              FrameModalitati);
    static_cast<QVBoxLayout*>(FrameModalitati->layout())->addWidget(modalities_);

    FrameFurnizori = choices("FrameFurnizori", QStringLiteral(" Furnizori: "), "OptFur",
                             {QStringLiteral("Toti"), QStringLiteral("Selectie")}, true);
    suppliers_ = new profit::SelectionPicker(QStringLiteral("Fur"), QStringLiteral("Furnizori"),
                                             {QStringLiteral("Denumire"), QStringLiteral("Cod")}, Qt::Horizontal,
                                             FrameFurnizori);
    static_cast<QVBoxLayout*>(FrameFurnizori->layout())->addWidget(suppliers_);

    FrameClienti = choices("FrameClienti", QStringLiteral(" Clienti: "), "OptCli",
                           {QStringLiteral("Toti"), QStringLiteral("Agentii"), QStringLiteral("Clienti finali"),
                            QStringLiteral("Selectie")});
    PB2 = new QProgressBar(FrameClienti);
    PB2->setObjectName(QStringLiteral("PB2"));
    PB2->setAccessibleName(QStringLiteral("Progres etape"));
    PB2->setOrientation(Qt::Vertical);
    PB2->setMaximumWidth(8);
    PB2->setTextVisible(false);
    clients_ = new profit::SelectionPicker(QStringLiteral("Cli"), QStringLiteral("Clienti"),
                                           {QStringLiteral("Denumire"), QStringLiteral("Cod")}, Qt::Vertical, FrameClienti);
    // The statement is built at each request, not now, when settings_ is still empty. Without
    // settings the company and the year go in as empty strings instead of dereferencing an empty
    // optional. The database engine is asked for each time because the statement depends on it.
    clients_->setPagedSource([this](const QString& typed) {
        const QSqlDatabase conn = db::connection();
        return profit::clientListStatement(settings_ ? settings_->company : QString(),
                                           settings_ ? settings_->year() : QString(), typed, db::dialect::engineOf(conn));
    });
    // The clients' lists one above the other: the names want the width.
    auto* cl = new QHBoxLayout;
    cl->addWidget(PB2);
    cl->addWidget(clients_, 1);
    static_cast<QVBoxLayout*>(FrameClienti->layout())->addLayout(cl, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(FrameProfit);
    top->addWidget(FrameVariante, 1);
    top->addWidget(FramePrezentare);
    top->addWidget(FrameButoane);
    auto* left = new QVBoxLayout;
    left->addWidget(FrameAgenti);
    left->addWidget(FrameModalitati);
    left->addWidget(FrameFurnizori);
    auto* below = new QHBoxLayout;
    below->addLayout(left, 1);
    below->addWidget(FrameClienti, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(below, 1);

    // A choice made again reads its list again: clicks (and arrow keys, which click) only, never
    // a choice the window makes itself.
    const auto onChoice = [this](const char* name, int count, void (formRap_Profit1::*handler)()) {
        for (int i = 0; i < count; ++i) connect(option(name, i), &QRadioButton::clicked, this, handler);
    };
    onChoice("OptOrd", 2, &formRap_Profit1::OptOrd_Click);
    onChoice("OptTip", 2, &formRap_Profit1::OptTip_Click);
    onChoice("OptFur", 2, &formRap_Profit1::OptFur_Click);
    onChoice("OptCli", 4, &formRap_Profit1::OptCli_Click);
    // Suppliers are chosen for one chosen modality, the brokering one: any change of the modality
    // choice takes the supplier choice back.
    connect(modalities_, &profit::SelectionPicker::rowClicked, this, &formRap_Profit1::resetSuppliers);
    connect(modalities_, &profit::SelectionPicker::chosenChanged, this, &formRap_Profit1::resetSuppliers);
    // Last, because it checks options and disables pickers that must all exist by now.
    Form_Load();
}

// Reads what the window may do and for which company and period, then puts every choice on its
// first option. It runs once, so a database failure here leaves the window refusing until it is
// opened again.
void formRap_Profit1::Form_Load()
{
    try {
        access_ = accounts::accessCode(db::connection(), Module1::Utilizator_curent);
        settings_ = profit::supervisorScope(db::connection(), Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        // Both are dropped even when only the second read failed, so the rights are never worked
        // out from half of the answer.
        access_.reset();
        settings_.reset();
    }
    // Also reached after a failed read, with no access code: refusal() needs rights_ filled in
    // either case.
    rights_ = profit::profitRights(Module1::Utilizator_curent, access_);
    LblLuna->setText(settings_ ? profit::monthCaption(settings_->start) : QStringLiteral("Luna:"));

    // setChecked() emits no clicked(), so none of the choice handlers run here. That is why the
    // frame and the lists are disabled by hand below.
    option("OptOrd", 0)->setChecked(true);
    option("OptVar", 0)->setChecked(true);
    option("OptTip", 0)->setChecked(true);
    option("OptFur", 0)->setChecked(true);
    option("OptCli", 0)->setChecked(true);
    FrameAgenti->setEnabled(false);
    for (profit::SelectionPicker* p : {modalities_, suppliers_, clients_}) p->setListsEnabled(false);
    PB1->setVisible(false);
    PB2->setVisible(false);
    option("OptOrd", 0)->setFocus();
    // The window stays open after the message; the handlers and OK ask refusal() again and stop
    // there.
    if (const std::optional<QString> refused = refusal())
        ui::message(*refused, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
}

// The order decides which message is shown: the rights' own reason, then not being a supervisor,
// then a missing settings row. An empty result also promises that settings_ holds a value, and the
// callers dereference it on the strength of that.
std::optional<QString> formRap_Profit1::refusal() const
{
    if (rights_.refusal) return rights_.refusal;
    if (!rights_.supervisor) return profit::kNoRights;
    if (!settings_) return profit::kNoSettingsRow;
    return std::nullopt;
}

void formRap_Profit1::OptOrd_Click()
{
    // At company level no agent may stay chosen, because selection() copies the agents picked
    // whatever the level is.
    if (option("OptOrd", 0)->isChecked()) {
        agents_->empty();
        logins_.clear();
        FrameAgenti->setEnabled(false);
        return;
    }
    FrameAgenti->setEnabled(true);
    if (refusal()) return;
    // Stays outside the try block so that fill() below runs after a failure too, replacing the
    // earlier list instead of leaving it on screen.
    QVector<profit::PickedItem> rows;
    try {
        logins_.clear();
        for (const profit::AgentChoice& a : profit::sellingAgents(db::connection(), settings_->company, settings_->year())) {
            rows.push_back({a.code, a.name});
            // Kept beside the list because the picker gets only code and name, while reportOf() is
            // also handed the logins. If a code came twice, the later login would replace the
            // earlier one.
            logins_.insert(a.code, a.login);
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    agents_->fill(rows);
}

void formRap_Profit1::OptTip_Click()
{
    // With all modalities there is no single chosen one to offer suppliers for, so the supplier
    // choice goes as well.
    if (option("OptTip", 0)->isChecked()) {
        modalities_->empty();
        modalities_->setListsEnabled(false);
        resetSuppliers();
        return;
    }
    modalities_->setListsEnabled(true);
    if (refusal()) return;
    try {
        modalities_->fill(profit::modalityList(db::connection()));
    } catch (const db::DbError& e) {
        // Emptied before the error box opens, so no rows of an earlier read remain behind it.
        modalities_->fill({});
        Module1::Afisare_eroare(e);
    }
}

// Shared by the modality picker's two signals, the "Toate" modality option and the choice of
// clients. It may be called when nothing is chosen; it then changes nothing that matters.
void formRap_Profit1::resetSuppliers()
{
    suppliers_->empty();
    suppliers_->setListsEnabled(false);
    // Checking "Toti" unchecks "Selectie", and since no clicked() follows, OptFur_Click is not
    // entered from here.
    if (!option("OptFur", 0)->isChecked()) option("OptFur", 0)->setChecked(true);
}

void formRap_Profit1::OptFur_Click()
{
    // Cleared before any test, so each early return below leaves an empty, disabled list rather
    // than the suppliers of an earlier choice.
    suppliers_->empty();
    suppliers_->setListsEnabled(false);
    if (option("OptFur", 0)->isChecked()) return;
    // A supplier choice leaves no client choice: the brokering orders are listed for every client.
    clients_->empty();
    clients_->setListsEnabled(false);
    // Judged by the modalities chosen at this moment. The answer would go stale when they change,
    // hence resetSuppliers on every such signal.
    if (refusal() || !profit::suppliersOffered(modalities_->chosen())) return;
    suppliers_->setListsEnabled(true);
    try {
        suppliers_->fill(profit::supplierList(db::connection(), settings_->company, settings_->year()));
    } catch (const db::DbError& e) {
        suppliers_->fill({});
        Module1::Afisare_eroare(e);
    }
}

void formRap_Profit1::OptCli_Click()
{
    // The first three options name a whole class of clients and need no list. They leave the
    // supplier choice as it is; only picking single clients takes it back.
    if (!option("OptCli", 3)->isChecked()) {
        clients_->empty();
        clients_->setListsEnabled(false);
        return;
    }
    // A client choice leaves no supplier choice.
    resetSuppliers();
    clients_->setListsEnabled(true);
    if (refusal()) return;
    try {
        // No rows are passed: the picker works from the paged source set in the constructor.
        clients_->fill();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// Copies the state of the buttons and pickers into a value of its own, so later clicks cannot
// alter a report or run already handed on. It checks nothing; cmdOK_Click does that first.
profit::ProfitSelection formRap_Profit1::selection() const
{
    using S = profit::ProfitSelection;
    S s;
    s.level = option("OptOrd", 1)->isChecked() ? S::Level::Agents : S::Level::Company;
    // The chain ends in the first option, so if neither 1 nor 2 is checked the result is the
    // monthly run. The clients below fall back to all in the same way.
    s.variant = option("OptVar", 1)->isChecked()   ? S::Variant::WithoutModalityDetail
                : option("OptVar", 2)->isChecked() ? S::Variant::Normal
                                                   : S::Variant::MonthlyRun;
    // This group counts from 1, unlike the ones made by choices(): 2 is the printer.
    s.print = option("optafis", 2)->isChecked();
    s.modalities = option("OptTip", 1)->isChecked() ? S::Modalities::Chosen : S::Modalities::All;
    s.suppliers = option("OptFur", 1)->isChecked() ? S::Suppliers::Chosen : S::Suppliers::All;
    s.clients = option("OptCli", 1)->isChecked()   ? S::Clients::Agencies
                : option("OptCli", 2)->isChecked() ? S::Clients::FinalClients
                : option("OptCli", 3)->isChecked() ? S::Clients::Chosen
                                                   : S::Clients::All;
    s.agents = agents_->chosen();
    s.chosenModalities = modalities_->chosen();
    s.chosenSuppliers = suppliers_->chosen();
    s.chosenClients = clients_->chosen();
    return s;
}

void formRap_Profit1::cmdOK_Click()
{
    // A second OK during a run would start another on the same connection and progress bars.
    if (running_) return;
    if (const std::optional<QString> refused = refusal()) {
        ui::message(*refused, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return;
    }
    const profit::ProfitSelection s = selection();
    if (s.variant == profit::ProfitSelection::Variant::MonthlyRun) {
        runMonth(s);
        return;
    }
    // settings_ can be dereferenced because refusal() returned nothing above.
    send(profit::reportOf(s, *settings_, logins_));
}

// Runs the calculation with the window locked and reports only a failure or a refusal; after
// success the window simply returns to its former state.
void formRap_Profit1::runMonth(const profit::ProfitSelection& selection)
{
    // Asked before anything is locked or shown, so a selection without a calculation costs only a
    // message.
    if (!profit::monthlyPhase(selection)) {
        ui::message(kNothingToRun, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        return;
    }
    // Declared outside the block so that they outlive it: the message about them appears only
    // after the long work has ended and the controls are back.
    profit::MonthlyRunOutcome outcome;
    std::optional<db::DbError> failed;
    {
        LongWork work(QStringLiteral("Calcul profit lunar ") + LblLuna->text(), 0, this);
        // Nothing has been locked yet, so this return has nothing to undo.
        if (!work.started()) {
            ui::message(LongWork::alreadyRunningText(), ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
            return;
        }
        // Nothing of the window changes under the run; what was enabled is enabled again after.
        running_ = true;
        std::vector<QWidget*> locked;
        // First gather, then disable: disabling a group box makes its children report disabled,
        // and a single pass would miss them. Only enabled controls are remembered, so a
        // FrameAgenti that was off at company level is still off after the run.
        for (QWidget* w : findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                                 qobject_cast<QLineEdit*>(w) || qobject_cast<QGroupBox*>(w);
            if (control && w->isEnabled()) locked.push_back(w);
        }
        for (QWidget* w : locked) w->setEnabled(false);
        for (QProgressBar* bar : {PB1, PB2}) {
            // An empty range makes Qt show a busy bar until the first step brings real figures.
            bar->setRange(0, 0);
            bar->setVisible(true);
        }
        profit::MonthlyRunProgress progress;
        // The callbacks hold references to this window and to work, so they are valid only while
        // the runner's call lasts.
        progress.phase = [this, &work](const QString& caption) {
            LblProfit->setText(caption);
            work.advance(caption);
        };
        progress.step = [this, &work](int done, int total) {
            for (QProgressBar* bar : {PB1, PB2}) {
                // The lower limit of 1 keeps a total of 0 from turning the bar back into a busy
                // one. Step 3 of 12 shows 3 in 0..12; 15 of 12 is held at 12.
                bar->setRange(0, qMax(total, 1));
                bar->setValue(qBound(0, done, qMax(total, 1)));
            }
            work.advance();
            return true;
        };
        const profit::MonthlyRunContext context{settings_->company, settings_->start, settings_->end};
        try {
            outcome = monthlyRunner()(db::connection(), context, selection, progress);
        } catch (const db::DbError& e) {
            // Kept for later rather than shown here, because the controls must be restored first.
            failed = e;
        }
        for (QWidget* w : locked) w->setEnabled(true);
        for (QProgressBar* bar : {PB1, PB2}) bar->setVisible(false);
        LblProfit->clear();
        running_ = false;
    }
    // After a database error the outcome is still the default one, so the error takes precedence.
    if (failed) Module1::Afisare_eroare(*failed);
    else if (outcome.refusal) ui::message(*outcome.refusal, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
}
