// The monthly profit report's window worked as a user does: the month it shows, the request each
// view sends, who is refused, a month never stored said by the report; the session is left as it
// was.

#include "MonthlyFixture.h"
#include "ScriptedPrompter.h"
#include "Picking.h"
#include "ReportRequests.h"
#include "WindowChecks.h"
#include "CrmFixture.h"
#include "profit/ProfitReport.h"
#include "profit/formRap_Profit_lunar.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace monthtest;
using profit::MonthlyReport;
using View = MonthlyReport::View;

namespace {

using Requests = testsupport::ReportRequests<profit::MonthlyReport>;
using testsupport::clickOn;
using testsupport::control;

// Goes to whichever widget has the focus, not to a named control, so the tests follow the real tab
// order. The window must be shown and active first, or there is no focused widget to receive the
// key.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Puts values into the session that differ from those the window should send, then tells whether
// they are still there. With S2 and 2024 in the session, a request for S1 and 2026 shows that the
// window did not take them from here. Nothing is restored at the end.
struct Session {
    Session()
    {
        Module1::Societate_curenta = QStringLiteral("S2");
        Module1::Ex_fin_curent = QStringLiteral("2024");
        Module1::Luna_raport = QStringLiteral("07");
        Module1::An_raport = QStringLiteral("2024");
        Module1::Cod_raport = QStringLiteral("Z");
        Module1::Subcod_raport = QStringLiteral("Y");
    }
    static bool unchanged()
    {
        return Module1::Societate_curenta == QLatin1String("S2") && Module1::Ex_fin_curent == QLatin1String("2024") &&
               Module1::Luna_raport == QLatin1String("07") && Module1::An_raport == QLatin1String("2024") &&
               Module1::Cod_raport == QLatin1String("Z") && Module1::Subcod_raport == QLatin1String("Y");
    }
};

// ION, of these rights, whose report period starts on `start`.
void asIon(TestDb& t, const QString& rights, const QDate& start)
{
    // month() comes first because the UPDATE below changes an existing settings row and adds none.
    // All of this has to be done before the window is made, which reads the user's rights and
    // period as it is constructed.
    month(t);
    t.addRights("ION", rights);
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = ? WHERE utiliz = 'ION'").exec({start});
    Module1::Utilizator_curent = QStringLiteral("ION");
}

}  // namespace

// Drives the real window by clicks and keys. The database and the current user are set first, then
// the prompter and the request recorder, and the window last, because its constructor may already
// show a message. Where `Requests` is present the tests look at what was sent;
// aMonthNeverStoredIsSaid() registers the real runners instead and looks at what the user sees.
class TstMonthlyWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void monthShownAndEachViewSent_data();
    void monthShownAndEachViewSent();
    void refusedUsersAreToldAndSendNothing_data();
    void refusedUsersAreToldAndSendNothing();
    void aMonthNeverStoredIsSaid();
    void everyControlNamedAndTheWindowFits();
};

// The year is text and the month a number, as in the request, while the label shows the month
// padded to two digits.
void TstMonthlyWindow::monthShownAndEachViewSent_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    // The month the period starts in, however long the period.
    QTest::newRow("mid-March") << "S" << QDate(2026, 3, 15) << "Luna: 03.2026" << "2026" << 3;
    // The year is the period's, not the settings row's (2026).
    QTest::newRow("October of the year before") << "F" << QDate(2025, 10, 1) << "Luna: 10.2025" << "2025" << 10;
}

void TstMonthlyWindow::monthShownAndEachViewSent()
{
    QFETCH(QString, rights);
    QFETCH(QDate, start);
    QFETCH(QString, label);
    QFETCH(QString, year);
    QFETCH(int, month);
    TestDb t;
    asIon(t, rights, start);
    const Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Profit_lunar w;
    // Focus and key presses below depend on the window being active.
    QVERIFY(crmtest::showActive(w));
    QVERIFY(p.texts().isEmpty());
    QCOMPARE(w.windowTitle(), "CRM" + QString(36, ' ') + "Profit lunar");
    QCOMPARE(control<QLabel>(w, "LblLuna")->text(), label);
    QVERIFY(control<QRadioButton>(w, "optafis_1")->isChecked());
    // The view has the focus at the start, and the company's view and the preview are preselected,
    // so OK alone sends a complete request.
    QCOMPARE(QApplication::focusWidget(), control(w, "OptProfit_1"));
    QVERIFY(control<QRadioButton>(w, "OptProfit_1")->isChecked());

    // Looks at the last request only; the count of four near the end is what catches an OK that
    // sent twice.
    const auto sent = [&](View view, report::Output output) {
        const MonthlyReport r = requests.last();
        return r.company == "S1" && r.year == year && r.month == month && r.view == view && r.to.output == output;
    };
    clickOn(w, "cmdOK");
    QVERIFY(sent(View::Company, report::Output::Preview));
    // The views chosen with the arrow keys, then with the mouse.
    control(w, "OptProfit_1")->setFocus();
    // In a group of radio buttons the arrow key moves the focus and the choice together, so the
    // second view is checked without a click.
    press(Qt::Key_Down);
    QVERIFY(control<QRadioButton>(w, "OptProfit_2")->isChecked());
    clickOn(w, "cmdOK");
    QVERIFY(sent(View::Agents, report::Output::Preview));
    clickOn(w, "OptProfit_3");
    clickOn(w, "cmdOK");
    QVERIFY(sent(View::Modalities, report::Output::Preview));
    // To print: Tab to the presentation, down to "Listare", Tab to "OK" and Space.
    clickOn(w, "OptProfit_4");
    // Tab leaves the whole group of views for the chosen presentation button, not for the next
    // view.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(w, "optafis_1"));
    press(Qt::Key_Down);
    QVERIFY(control<QRadioButton>(w, "optafis_2")->isChecked());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(w, "cmdOK"));
    press(Qt::Key_Space);
    QVERIFY(sent(View::Suppliers, report::Output::Print));
    // One request for each of the four presses of OK; choosing a view or a presentation sends
    // nothing.
    QCOMPARE(requests.sent.size(), size_t(4));
    QVERIFY(p.texts().isEmpty());
    QVERIFY(Session::unchanged());
}

// Every row ends in a critical message: three kinds of rights that do not suffice, no rights row,
// and sufficient rights without the settings row the period comes from.
void TstMonthlyWindow::refusedUsersAreToldAndSendNothing_data()
{
    QTest::addColumn<QString>("rights");   // "-": no rights row
    QTest::addColumn<bool>("settings");    // whether he has a settings row
    QTest::addColumn<QString>("message");
    const QString no = "Eroare drepturi acces utilizator!";
    QTest::newRow("agent") << "A" << true << no;
    QTest::newRow("production") << "P" << true << no;
    QTest::newRow("design") << "D" << true << no;
    QTest::newRow("no rights row") << "-" << true << "Eroare alocare acces utilizator!";
    QTest::newRow("no settings row") << "S" << false << profit::kNoSettingsRow;
}

void TstMonthlyWindow::refusedUsersAreToldAndSendNothing()
{
    QFETCH(QString, rights);
    QFETCH(bool, settings);
    QFETCH(QString, message);
    TestDb t;
    month(t);
    if (rights == "-")
        db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz = 'ION'").exec();
    else
        t.addRights("ION", rights);
    // Removed after the rights are set and before the window is made, so the missing settings are
    // the only obstacle in that row.
    if (!settings) db::Query(t.fixture(), "DELETE FROM RSetari WHERE utiliz = 'ION'").exec();
    Module1::Utilizator_curent = QStringLiteral("ION");
    const Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Profit_lunar w;
    // Checked before the window is shown: the refusal comes from the constructor.
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown.front().icon, ui::Icon::Critical);
    QVERIFY(crmtest::showActive(w));
    // A month would read like "03.2026", so a label without a dot shows no month.
    QVERIFY(!control<QLabel>(w, "LblLuna")->text().contains('.'));
    clickOn(w, "OptProfit_2");
    clickOn(w, "cmdOK");
    // The window stays usable after the refusal, but OK repeats the message and sends nothing.
    QCOMPARE(p.texts(), (QStringList{message, message}));
    QVERIFY(requests.sent.empty());
    QVERIFY(Session::unchanged());
}

// Through the report itself: said and nothing shown, shown once the run has stored the month.
void TstMonthlyWindow::aMonthNeverStoredIsSaid()
{
    TestDb t;
    // The period starts in May, a month the fixture does not store, so the window can show it
    // while the report has to refuse it.
    asIon(t, "S", QDate(2026, 5, 2));
    profit::registerReports();
    // Clears the runners even when a comparison fails and returns early.
    const auto unregister = qScopeGuard([] {
        report::setRunner(typeid(MonthlyReport), {});
        report::setRunner(typeid(profit::ProfitReport), {});
    });
    ScriptedPrompter p;
    formRap_Profit_lunar w;
    QVERIFY(crmtest::showActive(w));
    QCOMPARE(control<QLabel>(w, "LblLuna")->text(), QString("Luna: 05.2026"));
    clickOn(w, "cmdOK");
    QCOMPARE(p.texts(), QStringList{"Profitul lunii 05.2026 nu a fost calculat."});
    QVERIFY(p.modals.isEmpty());
    // The same window is asked again without being reopened, so the second OK must look the month
    // up afresh and not reuse the first answer.
    storeMonth(t, "S1", "2026", 5, {{"firma_val", 10}});
    clickOn(w, "cmdOK");
    QCOMPARE(p.modals, QStringList{"Previzualizare"});
    // Still the one message from the first OK; the preview came without another.
    QCOMPARE(p.texts().size(), qsizetype(1));
}

void TstMonthlyWindow::everyControlNamedAndTheWindowFits()
{
    TestDb t;
    asIon(t, "S", QDate(2026, 3, 15));
    ScriptedPrompter p;
    formRap_Profit_lunar w;
    QVERIFY(crmtest::showActive(w));
    // Both checks return what they object to, so empty results are the pass and a failure prints
    // the culprits.
    QCOMPARE(testsupport::unnamedControls(w), QStringList());
    QCOMPARE(testsupport::tooLarge(w), QString());
    // Saves a picture to the path in the variable; without it nothing is written, and the result
    // of the test does not depend on it.
    if (!qEnvironmentVariableIsEmpty("KAVRO_SCREENSHOT")) w.grab().save(qEnvironmentVariable("KAVRO_SCREENSHOT"));
}

QTEST_MAIN(TstMonthlyWindow)
#include "tst_monthlywindow.moc"
