// The supervisor's profit window worked as a user does: its four pickers with clicks and keys, the
// rules that tie the modalities, suppliers and clients together, who may use it and the month it
// names, the report request OK sends, and the monthly run OK starts, once however often it is
// pressed.

#include "CrmFixture.h"
#include "ProfitFixture.h"
#include "ScriptedPrompter.h"
#include "Picking.h"
#include "ReportRequests.h"
#include "WindowChecks.h"
#include "platform/KeysetModel.h"
#include "platform/LongWork.h"
#include "profit/SupervisorChoices.h"
#include "profit/formRap_Profit1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace profittest;
using profit::PickedItem;
using profit::ProfitReport;
using profit::ProfitSelection;

namespace {

using Requests = testsupport::ReportRequests<profit::ProfitReport>;
using testsupport::clickOn;
using testsupport::control;

// The monthly run replaced while it lives: `act` runs in its place.
struct Runs {
    using Act = std::function<profit::MonthlyRunOutcome(const profit::MonthlyRunContext&, const ProfitSelection&,
                                                        const profit::MonthlyRunProgress&)>;
    explicit Runs(Act act)
        : previous(formRap_Profit1::setMonthlyRunner(
              [this, act](QSqlDatabase, const profit::MonthlyRunContext& c, const ProfitSelection& s,
                          const profit::MonthlyRunProgress& p) {
                  ++count;
                  return act(c, s, p);
              }))
    {
    }
    ~Runs() { formRap_Profit1::setMonthlyRunner(previous); }
    formRap_Profit1::MonthlyRunner previous;
    int count = 0;
};

// The rows of a list as "name|code".
QStringList rows(QWidget& w, const QString& list)
{
    auto* view = control<QAbstractItemView>(w, list);
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out << view->model()->index(r, 0).data().toString() + '|' + view->model()->index(r, 1).data().toString();
    return out;
}

// Clicks the row whose name is `name`.
void clickRow(QWidget& w, const QString& list, const QString& name)
{
    auto* view = control<QAbstractItemView>(w, list);
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QModelIndex i = view->model()->index(r, 0);
        if (i.data().toString() != name) continue;
        view->scrollTo(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        return;
    }
    qFatal("no row %s in %s", qPrintable(name), qPrintable(list));
}

// Chooses these rows of a picker with a click and ">" each.
void choose(QWidget& w, const QString& suffix, const QStringList& names)
{
    for (const QString& n : names) {
        clickRow(w, "LV" + suffix + "Tot", n);
        clickOn(w, "CmdDa" + suffix);
    }
}

// Which of ">>", ">", "<", "<<" are enabled, as "1010".
QString buttons(QWidget& w, const QString& suffix)
{
    QString out;
    for (const char* b : {"CmdDaTot", "CmdDa", "CmdNu", "CmdNuTot"})
        out += control(w, QLatin1String(b) + suffix)->testAttribute(Qt::WA_ForceDisabled) ? '0' : '1';
    return out;
}

bool checked(QWidget& w, const QString& option)
{
    return control<QRadioButton>(w, option)->isChecked();
}

// The shop of the profit report, seen by ION, a supervisor whose settings row keeps 2025 while
// his report period starts in March 2026: agents 7 Popescu Ion and 8 Vasile Dan sell, 9 does
// production; two suppliers; clients 10 and 11 of 2026, one of 2025 and one of S2.
void supervisorShop(TestDb& t)
{
    shop(t);
    QSqlDatabase f = t.fixture();
    t.addRights("ION", "S");
    Module1::Utilizator_curent = QStringLiteral("ION");
    db::Query(f, "UPDATE RSetari SET ex_fin = '2025' WHERE utiliz = 'ION'").exec();
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", kYear, 9, "Atelier", "Ana", "ANA", "P"});
    db::Query supplier(f, "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)");
    supplier.exec({"S1", kYear, "F2", "Zeta Import"});
    supplier.exec({"S1", kYear, "F1", "Alfa Distributie"});
    supplier.exec({"S1", "2025", "F9", "Vechi SRL"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)");
    client.exec({"S1", "2025", "12", "Anul trecut SRL", "7"});
    client.exec({"S2", kYear, "13", "Alta societate SRL", "7"});
}

// The session's working values, which the window never changes.
struct Session {
    Session()
    {
        Module1::Societate_curenta = QStringLiteral("S2");
        Module1::Ex_fin_curent = QStringLiteral("2024");
        Module1::Agent_curent = QStringLiteral("99");
        Module1::Cod_raport = QStringLiteral("Z");
    }
    static bool unchanged()
    {
        return Module1::Societate_curenta == QLatin1String("S2") && Module1::Ex_fin_curent == QLatin1String("2024") &&
               Module1::Agent_curent == QLatin1String("99") && Module1::Cod_raport == QLatin1String("Z");
    }
};

const QString kIon = QStringLiteral("Popescu Ion|7");
const QString kVasile = QStringLiteral("Vasile Dan|8");

}  // namespace

class TstSupervisorWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void theMonthIsThatOfThePeriodsStart_data();
    void theMonthIsThatOfThePeriodsStart();
    void onlySupervisorsWithSettingsUseIt_data();
    void onlySupervisorsWithSettingsUseIt();
    void aPickerWorkedWithClicksAndKeys();
    void suppliersOnlyForTheBrokeringModality_data();
    void suppliersOnlyForTheBrokeringModality();
    void clientsAndSuppliersExcludeEachOther();
    void clientsSearchedAsTypedAPageAtATime();
    void okSendsTheReportAsked();
    void aRunStartedTwiceRunsOnce();
    void theRunsAnswersAreShown();
    void theRunStoresTheMonthOnce();
    void everyControlNamedAndTheWindowFits();
};

void TstSupervisorWindow::theMonthIsThatOfThePeriodsStart_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("caption");
    QTest::newRow("March") << QDate(2007, 3, 15) << "Luna: 03.2007";
    QTest::newRow("December") << QDate(2007, 12, 1) << "Luna: 12.2007";
    QTest::newRow("the last day of a year") << QDate(2026, 12, 31) << "Luna: 12.2026";
}

void TstSupervisorWindow::theMonthIsThatOfThePeriodsStart()
{
    QFETCH(QDate, start);
    QFETCH(QString, caption);
    QCOMPARE(profit::monthCaption(start), caption);
}

void TstSupervisorWindow::onlySupervisorsWithSettingsUseIt_data()
{
    QTest::addColumn<QString>("rights");  // "-": no rights row
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QString>("message");  // empty: none
    QTest::newRow("supervisor") << "S" << true << "";
    QTest::newRow("agent") << "A" << true << "Eroare drepturi acces utilizator!";
    QTest::newRow("invoicing") << "F" << true << "Eroare drepturi acces utilizator!";
    QTest::newRow("production") << "P" << true << "Eroare drepturi acces utilizator!";
    QTest::newRow("no rights row") << "-" << true << "Eroare alocare acces utilizator!";
    QTest::newRow("supervisor without settings") << "S" << false << profit::kNoSettingsRow;
}

void TstSupervisorWindow::onlySupervisorsWithSettingsUseIt()
{
    QFETCH(QString, rights);
    QFETCH(bool, settings);
    QFETCH(QString, message);
    TestDb t;
    supervisorShop(t);
    if (rights == "-")
        db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz = 'ION'").exec();
    else
        t.addRights("ION", rights);
    if (!settings) db::Query(t.fixture(), "DELETE FROM RSetari WHERE utiliz = 'ION'").exec();
    ScriptedPrompter p;
    Requests requests;
    Runs runs([](auto&&...) { return profit::MonthlyRunOutcome{profit::MonthlyPhase::Company, {}, false}; });
    formRap_Profit1 w;
    QCOMPARE(p.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(crmtest::showActive(w));
    QCOMPARE(control<QLabel>(w, "LblLuna")->text(), settings ? QStringLiteral("Luna: 03.2026") : QStringLiteral("Luna:"));
    QCOMPARE(QApplication::focusWidget(), control(w, "OptOrd_0"));

    // The monthly run, then the report: either goes, or the same message again and nothing.
    clickOn(w, "cmdOK");
    clickOn(w, "OptVar_2");
    clickOn(w, "cmdOK");
    if (message.isEmpty()) {
        QCOMPARE(runs.count, 1);
        QCOMPARE(requests.sent.size(), size_t(1));
        return;
    }
    QCOMPARE(p.texts(), (QStringList{message, message, message}));
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QCOMPARE(runs.count, 0);
    QVERIFY(requests.sent.empty());
    // Nothing is offered to choose from.
    clickOn(w, "OptOrd_1");
    QVERIFY(rows(w, "LVAgTot").isEmpty());
}

void TstSupervisorWindow::aPickerWorkedWithClicksAndKeys()
{
    TestDb t;
    supervisorShop(t);
    ScriptedPrompter p;
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));
    // At load: all lists empty, only "<<" enabled, the agents' frame disabled.
    for (const char* suffix : {"Ag", "Mod", "Fur", "Cli"}) {
        QCOMPARE(buttons(w, suffix), QStringLiteral("0001"));
        QVERIFY(rows(w, QStringLiteral("LV%1Tot").arg(suffix)).isEmpty());
    }
    QVERIFY(!control(w, "FrameAgenti")->isEnabled());
    QVERIFY(!control(w, "PB1")->isVisible() && !control(w, "PB2")->isVisible());

    // The agents who sell or supervise, of the year of the period's start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(checked(w, "OptOrd_1"));
    QVERIFY(control(w, "FrameAgenti")->isEnabled());
    QCOMPARE(rows(w, "LVAgTot"), (QStringList{kIon, kVasile}));
    QCOMPARE(buttons(w, "Ag"), QStringLiteral("1001"));

    // ">" twice on one row chooses it once.
    clickRow(w, "LVAgTot", "Vasile Dan");
    QCOMPARE(buttons(w, "Ag"), QStringLiteral("1101"));
    clickOn(w, "CmdDaAg");
    clickOn(w, "CmdDaAg");
    QCOMPARE(rows(w, "LVAgSel"), QStringList{kVasile});

    // With the keys: up to the first row, Tab to ">>", past it to ">", Space.
    clickRow(w, "LVAgTot", "Vasile Dan");
    QCOMPARE(QApplication::focusWidget(), control(w, "LVAgTot"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(w, "CmdDaTotAg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(w, "CmdDaAg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(rows(w, "LVAgSel"), (QStringList{kVasile, kIon}));
    // Copying keeps the full list as it was.
    QCOMPARE(rows(w, "LVAgTot"), (QStringList{kIon, kVasile}));

    // "<" takes out the chosen row clicked, then waits for another click.
    clickRow(w, "LVAgSel", "Vasile Dan");
    QCOMPARE(buttons(w, "Ag"), QStringLiteral("1011"));
    clickOn(w, "CmdNuAg");
    QCOMPARE(rows(w, "LVAgSel"), QStringList{kIon});
    QCOMPARE(buttons(w, "Ag"), QStringLiteral("1001"));
    // A row taken out may be chosen again.
    choose(w, "Ag", {"Vasile Dan"});
    QCOMPARE(rows(w, "LVAgSel"), (QStringList{kIon, kVasile}));

    // ">>" after single choices: the whole full list in its order; "<<": none.
    clickRow(w, "LVAgSel", "Popescu Ion");
    clickOn(w, "CmdDaTotAg");
    QCOMPARE(rows(w, "LVAgSel"), (QStringList{kIon, kVasile}));
    QCOMPARE(buttons(w, "Ag"), QStringLiteral("1001"));
    clickOn(w, "CmdNuTotAg");
    QVERIFY(rows(w, "LVAgSel").isEmpty());

    // "Societate" takes the agents away and the frame with them.
    choose(w, "Ag", {"Popescu Ion"});
    clickOn(w, "OptOrd_0");
    QVERIFY(rows(w, "LVAgTot").isEmpty() && rows(w, "LVAgSel").isEmpty());
    QVERIFY(!control(w, "FrameAgenti")->isEnabled());
    QCOMPARE(w.selection().level, ProfitSelection::Level::Company);
    QVERIFY(w.selection().agents.isEmpty());

    // The modalities: "Toate" empties and disables their lists again.
    clickOn(w, "OptTip_1");
    QVERIFY(control(w, "LVModTot")->isEnabled());
    QCOMPARE(rows(w, "LVModTot").size(), 14);
    choose(w, "Mod", {"Tipar offset", "Grafica"});
    QCOMPARE(w.selection().chosenModalities, (QVector<PickedItem>{{"13", "Tipar offset"}, {"05", "Grafica"}}));
    clickOn(w, "OptTip_0");
    QVERIFY(rows(w, "LVModTot").isEmpty() && rows(w, "LVModSel").isEmpty());
    QVERIFY(!control(w, "LVModTot")->isEnabled() && !control(w, "LVModSel")->isEnabled());
    QCOMPARE(buttons(w, "Mod"), QStringLiteral("0001"));
}

void TstSupervisorWindow::suppliersOnlyForTheBrokeringModality_data()
{
    QTest::addColumn<QStringList>("modalities");
    QTest::addColumn<bool>("offered");
    QTest::newRow("brokering alone") << QStringList{"Intermediere"} << true;
    QTest::newRow("offset alone") << QStringList{"Tipar offset"} << false;
    QTest::newRow("brokering and graphics") << QStringList{"Intermediere", "Grafica"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TstSupervisorWindow::suppliersOnlyForTheBrokeringModality()
{
    QFETCH(QStringList, modalities);
    QFETCH(bool, offered);
    TestDb t;
    supervisorShop(t);
    // The catalogue keeps the names padded to its width.
    db::Query(t.fixture(), "UPDATE Modalitati SET denumire = 'Intermediere             ' WHERE cod = '06'").exec();
    ScriptedPrompter p;
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));
    clickOn(w, "OptTip_1");
    choose(w, "Mod", modalities);
    clickOn(w, "OptFur_1");
    QVERIFY(checked(w, "OptFur_1"));
    QVERIFY(p.texts().isEmpty());
    QCOMPARE(control(w, "LVFurTot")->isEnabled(), offered);
    QCOMPARE(control(w, "LVFurSel")->isEnabled(), offered);
    if (!offered) {
        QVERIFY(rows(w, "LVFurTot").isEmpty());
        QCOMPARE(buttons(w, "Fur"), QStringLiteral("0001"));
        return;
    }
    // The suppliers of the period's year, by name.
    QCOMPARE(rows(w, "LVFurTot"), (QStringList{"Alfa Distributie|F1", "Zeta Import|F2"}));
    choose(w, "Fur", {"Zeta Import"});
    QCOMPARE(w.selection().chosenSuppliers, (QVector<PickedItem>{{"F2", "Zeta Import"}}));

    // A click on any modality row takes the supplier choice back to "Toti".
    clickRow(w, "LVModTot", "Grafica");
    QVERIFY(checked(w, "OptFur_0"));
    QVERIFY(rows(w, "LVFurTot").isEmpty() && rows(w, "LVFurSel").isEmpty());
    QVERIFY(!control(w, "LVFurTot")->isEnabled());
    // So does a change of the chosen modalities made with the keys.
    clickOn(w, "OptFur_1");
    choose(w, "Fur", {"Alfa Distributie"});
    clickRow(w, "LVModSel", "Intermediere");
    QVERIFY(checked(w, "OptFur_0"));
    clickOn(w, "OptFur_1");
    QCOMPARE(rows(w, "LVFurTot").size(), 2);
    control(w, "CmdNuTotMod")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(checked(w, "OptFur_0"));
    QVERIFY(rows(w, "LVFurTot").isEmpty());
}

void TstSupervisorWindow::clientsAndSuppliersExcludeEachOther()
{
    TestDb t;
    supervisorShop(t);
    ScriptedPrompter p;
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));
    clickOn(w, "OptTip_1");
    choose(w, "Mod", {"Intermediere"});
    clickOn(w, "OptFur_1");
    choose(w, "Fur", {"Zeta Import"});

    // Clients "Selectie": the supplier choice goes.
    clickOn(w, "OptCli_3");
    QVERIFY(checked(w, "OptFur_0"));
    QVERIFY(rows(w, "LVFurTot").isEmpty() && rows(w, "LVFurSel").isEmpty());
    QCOMPARE(rows(w, "LVCliTot"), (QStringList{"Agentia Alfa|10", "Beta Print|11"}));
    choose(w, "Cli", {"Beta Print"});
    QCOMPARE(w.selection().chosenClients, (QVector<PickedItem>{{"11", "Beta Print"}}));

    // Suppliers "Selectie": the client lists go; the client option stays on "Selectie".
    clickOn(w, "OptFur_1");
    QVERIFY(checked(w, "OptCli_3"));
    QVERIFY(rows(w, "LVCliTot").isEmpty() && rows(w, "LVCliSel").isEmpty());
    QVERIFY(!control(w, "LVCliTot")->isEnabled() && !control(w, "TxtCautaCli")->isEnabled());
    QCOMPARE(rows(w, "LVFurTot").size(), 2);
    const ProfitSelection s = w.selection();
    QCOMPARE(s.clients, ProfitSelection::Clients::Chosen);
    QVERIFY(s.chosenClients.isEmpty());
    QCOMPARE(s.suppliers, ProfitSelection::Suppliers::Chosen);

    // Any other client choice empties and disables the client lists.
    clickOn(w, "OptCli_3");
    choose(w, "Cli", {"Agentia Alfa"});
    clickOn(w, "OptCli_1");
    QVERIFY(rows(w, "LVCliTot").isEmpty() && rows(w, "LVCliSel").isEmpty());
    QVERIFY(!control(w, "LVCliSel")->isEnabled());
    QCOMPARE(w.selection().clients, ProfitSelection::Clients::Agencies);
}

void TstSupervisorWindow::clientsSearchedAsTypedAPageAtATime()
{
    TestDb t;
    supervisorShop(t);
    const int more = db::KeysetModel::kPageRows + 30;
    db::Query client(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < more; ++i)
        client.exec({"S1", kYear, QString::number(100 + i), QStringLiteral("Gama %1").arg(i, 3, 10, QLatin1Char('0')), "7"});
    ScriptedPrompter p;
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));
    clickOn(w, "OptCli_3");
    // A page read, not the whole list.
    auto* full = control<QAbstractItemView>(w, "LVCliTot");
    QCOMPARE(full->model()->rowCount(), db::KeysetModel::kPageRows);
    QCOMPARE(full->model()->index(0, 0).data().toString(), QStringLiteral("Agentia Alfa"));

    // Typed in its search box, any case: only the names that begin so.
    QTest::mouseClick(control(w, "TxtCautaCli"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("be"));
    QTRY_COMPARE(rows(w, "LVCliTot"), QStringList{"Beta Print|11"});
    // Tab goes on to the list, Space marks the row the focus stands on, ">" chooses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), full);
    QTest::keyClick(full, Qt::Key_Space);
    QCOMPARE(buttons(w, "Cli"), QStringLiteral("1101"));
    clickOn(w, "CmdDaCli");
    QCOMPARE(rows(w, "LVCliSel"), QStringList{"Beta Print|11"});

    // Another search keeps what was chosen; ">>" takes every client the search finds, every page.
    QTest::mouseClick(control(w, "TxtCautaCli"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("GAMA"));
    QTRY_COMPARE(full->model()->index(0, 0).data().toString(), QStringLiteral("Gama 000"));
    QCOMPARE(rows(w, "LVCliSel"), QStringList{"Beta Print|11"});
    clickOn(w, "CmdDaTotCli");
    const QStringList chosen = rows(w, "LVCliSel");
    QCOMPARE(chosen.size(), more);
    QCOMPARE(chosen.back(), QStringLiteral("Gama %1|%2").arg(more - 1).arg(100 + more - 1));
}

void TstSupervisorWindow::okSendsTheReportAsked()
{
    TestDb t;
    supervisorShop(t);
    const Session session;
    ScriptedPrompter p;
    Requests requests;
    Runs runs([](auto&&...) { return profit::MonthlyRunOutcome{}; });
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));

    // "Normal" with nothing chosen: the whole company of the period, previewed.
    clickOn(w, "OptVar_2");
    clickOn(w, "cmdOK");
    ProfitReport r = requests.last();
    QCOMPARE(r.company, QStringLiteral("S1"));
    QCOMPARE(r.year, kYear);
    QCOMPARE(r.start, QDate(2026, 3, 1));
    QCOMPARE(r.end, QDate(2026, 5, 31));
    QVERIFY(!r.authors);
    QVERIFY(r.clients.isEmpty() && r.modalities.isEmpty() && r.suppliers.isEmpty());
    QCOMPARE(r.variant, ProfitReport::Variant::Normal);
    QCOMPARE(r.to.output, report::Output::Preview);

    // Agents by their logins (one without a login wrote nothing), clients by code, the first
    // chosen modality only, printed without the modalities' lines.
    clickOn(w, "OptOrd_1");
    choose(w, "Ag", {"Vasile Dan", "Popescu Ion"});
    clickOn(w, "OptCli_3");
    choose(w, "Cli", {"Beta Print", "Agentia Alfa"});
    clickOn(w, "OptTip_1");
    choose(w, "Mod", {"Serigrafie", "Tipar offset"});
    clickOn(w, "OptVar_1");
    clickOn(w, "optafis_2");
    clickOn(w, "cmdOK");
    r = requests.last();
    QCOMPARE(r.authors, std::optional(QStringList{"ION"}));
    QCOMPARE(r.clients, (QStringList{"11", "10"}));
    QCOMPARE(r.modalities, QStringList{"08"});
    QCOMPARE(r.variant, ProfitReport::Variant::WithoutModalityDetail);
    QCOMPARE(r.to.output, report::Output::Print);

    // The agent without a login alone: no order, not the company.
    clickRow(w, "LVAgSel", "Popescu Ion");
    clickOn(w, "CmdNuAg");
    clickOn(w, "cmdOK");
    QCOMPARE(requests.last().authors, std::optional(QStringList{}));

    // Brokering with its suppliers: their codes, and the clients' lists gone.
    clickOn(w, "CmdNuTotMod");
    choose(w, "Mod", {"Intermediere"});
    clickOn(w, "OptFur_1");
    choose(w, "Fur", {"Zeta Import", "Alfa Distributie"});
    clickOn(w, "OptVar_2");
    clickOn(w, "cmdOK");
    r = requests.last();
    QCOMPARE(r.modalities, QStringList{"06"});
    QCOMPARE(r.suppliers, (QStringList{"F2", "F1"}));
    QVERIFY(r.clients.isEmpty());
    QCOMPARE(r.variant, ProfitReport::Variant::Normal);
    QCOMPARE(requests.sent.size(), size_t(4));
    QCOMPARE(runs.count, 0);
    QVERIFY(Session::unchanged());
}

void TstSupervisorWindow::aRunStartedTwiceRunsOnce()
{
    TestDb t;
    supervisorShop(t);
    ScriptedPrompter p;
    Requests requests;
    formRap_Profit1* window = nullptr;
    ProfitSelection seen;
    profit::MonthlyRunContext context;
    bool lockedMeanwhile = false;
    Runs runs([&](const profit::MonthlyRunContext& c, const ProfitSelection& s, const profit::MonthlyRunProgress& progress) {
        seen = s;
        context = c;
        progress.phase(QStringLiteral("Agenti"));
        progress.step(1, 2);
        formRap_Profit1& w = *window;
        lockedMeanwhile = LongWork::running() && control<QLabel>(w, "LblProfit")->text() == QLatin1String("Agenti") &&
                          control(w, "PB1")->isVisible() && control(w, "PB2")->isVisible() &&
                          control<QProgressBar>(w, "PB2")->value() == 1 && !control(w, "cmdOK")->isEnabled() &&
                          !control(w, "LVAgSel")->isEnabled() && !control(w, "OptOrd_0")->isEnabled();
        // Pressed again while it runs, by click and by its slot: nothing more starts.
        clickOn(w, "cmdOK");
        w.cmdOK_Click();
        clickOn(w, "CmdNuTotAg");
        return profit::MonthlyRunOutcome{profit::MonthlyPhase::Agents, {}, false};
    });
    formRap_Profit1 w;
    window = &w;
    QVERIFY(crmtest::showActive(w));
    clickOn(w, "OptOrd_1");
    choose(w, "Ag", {"Popescu Ion"});
    clickOn(w, "OptCli_2");
    clickOn(w, "cmdOK");
    QCOMPARE(runs.count, 1);
    QVERIFY(lockedMeanwhile);
    QVERIFY(p.texts().isEmpty());
    QVERIFY(requests.sent.empty());
    // What it was given: the choices as they stood, the company and period of the settings row.
    QCOMPARE(seen.level, ProfitSelection::Level::Agents);
    QCOMPARE(seen.variant, ProfitSelection::Variant::MonthlyRun);
    QCOMPARE(seen.clients, ProfitSelection::Clients::FinalClients);
    QCOMPARE(seen.agents, (QVector<PickedItem>{{"7", "Popescu Ion"}}));
    QCOMPARE(context.company, QStringLiteral("S1"));
    QCOMPARE(context.start, QDate(2026, 3, 1));
    QCOMPARE(context.end, QDate(2026, 5, 31));
    // Afterwards the window is as it was, the chosen agent still there, and runs again.
    QCOMPARE(rows(w, "LVAgSel"), QStringList{kIon});
    QVERIFY(control(w, "cmdOK")->isEnabled() && control(w, "OptOrd_0")->isEnabled());
    QVERIFY(!control(w, "CmdDaTotMod")->isEnabled() && !control(w, "LVModTot")->isEnabled());
    QVERIFY(!control(w, "PB1")->isVisible() && control<QLabel>(w, "LblProfit")->text().isEmpty());
    QVERIFY(!LongWork::running());
    clickOn(w, "cmdOK");
    QCOMPARE(runs.count, 2);
}

void TstSupervisorWindow::theRunsAnswersAreShown()
{
    TestDb t;
    supervisorShop(t);
    ScriptedPrompter p;
    std::vector<profit::MonthlyRunOutcome> outcomes = {
        {profit::MonthlyPhase::Company, QStringLiteral("Eroare: nu ati completat codul necesar in Utilizatori"), false},
        {profit::MonthlyPhase::Company, std::nullopt, true},
    };
    size_t at = 0;
    Runs runs([&](auto&&...) { return outcomes[at++]; });
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));
    clickOn(w, "cmdOK");
    clickOn(w, "cmdOK");
    QCOMPARE(p.texts(), QStringList{"Eroare: nu ati completat codul necesar in Utilizatori"});
    QCOMPARE(p.shown.front().icon, ui::Icon::Exclamation);
    // "Societate", "Toate" and the clients' "Selectie" call for no phase: said, nothing run.
    clickOn(w, "OptCli_3");
    clickOn(w, "cmdOK");
    QCOMPARE(p.texts().back(), QStringLiteral("Alegerile facute nu cer niciun calcul de profit lunar."));
    QCOMPARE(runs.count, 2);
}

void TstSupervisorWindow::theRunStoresTheMonthOnce()
{
    TestDb t;
    supervisorShop(t);
    ScriptedPrompter p;
    formRap_Profit1* window = nullptr;
    QString shownWhileRunning;
    Runs runs([&](const profit::MonthlyRunContext& c, const ProfitSelection& s, const profit::MonthlyRunProgress& progress) {
        clickOn(*window, "cmdOK");
        window->cmdOK_Click();
        const profit::MonthlyRunOutcome outcome = profit::runMonth(db::connection(), c, s, progress);
        shownWhileRunning = control<QLabel>(*window, "LblProfit")->text();
        return outcome;
    });
    formRap_Profit1 w;
    window = &w;
    QVERIFY(crmtest::showActive(w));
    clickOn(w, "cmdOK");
    QCOMPARE(runs.count, 1);
    QVERIFY(p.texts().isEmpty());
    QCOMPARE(shownWhileRunning, profit::phaseCaption(profit::MonthlyPhase::Company));
    // March's orders of S1, each once, in the month of the period's start.
    db::Query q(t.fixture(), "SELECT ex_fin, luna, firma_val FROM Profit_lunar WHERE societate = 'S1'");
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(0).trimmed(), kYear);
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(q.value(2).toDouble(), 1620.0);
    QVERIFY(!q.next());
}

void TstSupervisorWindow::everyControlNamedAndTheWindowFits()
{
    TestDb t;
    supervisorShop(t);
    ScriptedPrompter p;
    formRap_Profit1 w;
    QVERIFY(crmtest::showActive(w));
    for (const char* option : {"OptOrd_1", "OptTip_1", "OptCli_3"}) clickOn(w, option);
    QCOMPARE(testsupport::unnamedControls(w), QStringList());
    QCOMPARE(testsupport::tooLarge(w), QString());
    QCOMPARE(w.windowTitle(), QStringLiteral("CRM") + QString(78, ' ') + QStringLiteral("Raport profit / Calcul profit lunar"));
    if (!qEnvironmentVariableIsEmpty("KAVRO_SCREENSHOT")) w.grab().save(qEnvironmentVariable("KAVRO_SCREENSHOT"));
}

QTEST_MAIN(TstSupervisorWindow)
#include "tst_supervisorwindow.moc"
