// The profit report's window worked as a user does: what it offers by the user's rights, what it
// refuses, and the request it sends; the session is left as it was.

#include "PartyTyping.h"
#include "Picking.h"
#include "ProfitFixture.h"
#include "ScriptedPrompter.h"
#include "ReportRequests.h"
#include "WindowChecks.h"
#include "crm/PartyPicker.h"
#include "profit/formRap_Profit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace profittest;
using profit::ProfitReport;

namespace {

using Requests = testsupport::ReportRequests<profit::ProfitReport>;
using testsupport::clickOn;
using testsupport::control;

// The texts come in the box's own order, so a comparison with a list checks the order as well as
// the content.
QStringList items(QWidget& w, const char* box)
{
    auto* c = control<QComboBox>(w, box);
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

void pick(QWidget& w, const char* box, const QString& text)
{
    testsupport::pickItem(control<QComboBox>(w, box), text);
    // Lets the event loop run, so that what the choice sets off is done before the next step looks
    // at the window.
    QTest::qWait(50);
}

// The client typed into its box and the first match taken with the keys.
void chooseClient(QWidget& w, const QString& typed)
{
    auto* box = control<crm::PartyPicker>(w, "CmbCli");
    if (!w.isActiveWindow()) QVERIFY(crmtest::showActive(w));
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // The click lands on the line edit but the focus is expected on the box itself; the keys then
    // go to whatever holds the focus, as from a real keyboard.
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // The matches may come some time after the typing. Without this wait the keys below could be
    // sent before there is a popup to take them.
    QTRY_VERIFY(!crmtest::listed().isEmpty());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
}

// Fills the session's globals with values the window must not write over. They differ from what
// the request should carry (company S2 here, S1 in the request; client 55 here, 11 there), so a
// window that took them from the session or stored its own choice there would show.
struct Session {
    Session()
    {
        Module1::Societate_curenta = QStringLiteral("S2");
        Module1::Ex_fin_curent = QStringLiteral("2025");
        Module1::Agent_curent = QStringLiteral("99");
        Module1::Client_curent = QStringLiteral("55");
        Module1::Cod_raport = QStringLiteral("Z");
        Module1::Subcod_raport = QStringLiteral("Y");
    }
    // Reads the globals and not an object, so it means something only after a Session was built in
    // the same test. The current user is not among the values compared.
    static bool unchanged()
    {
        return Module1::Societate_curenta == QLatin1String("S2") && Module1::Ex_fin_curent == QLatin1String("2025") &&
               Module1::Agent_curent == QLatin1String("99") && Module1::Client_curent == QLatin1String("55") &&
               Module1::Cod_raport == QLatin1String("Z") && Module1::Subcod_raport == QLatin1String("Y");
    }
};

// The exact text of the agent box, padding included: name, dash, then the code set to the right.
// items() and pick() both work with this whole text.
const QString kIon = QStringLiteral("Popescu Ion   -       7");
const QString kVasile = QStringLiteral("Vasile Dan   -       8");

}  // namespace

// Each test builds its own database, sets the user's rights and the current user, puts the
// prompter in place, and only then creates the window. That order matters, because the window
// reads the rights and may show its message while it is being constructed.
class TstProfitWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void anAgentAsksForHisOwnOnly();
    void othersChooseTheCompanyOrAnyAgent();
    void refusedUsersAreToldAndSendNothing_data();
    void refusedUsersAreToldAndSendNothing();
    void everyControlNamedAndTheWindowFits();
};

void TstProfitWindow::anAgentAsksForHisOwnOnly()
{
    TestDb t;
    shop(t);
    // With "A" the agent box holds only the user's own entry, and the choice of the whole company
    // is disabled.
    t.addRights("ION", "A");
    Module1::Utilizator_curent = QStringLiteral("ION");
    const Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Profit w;
    QVERIFY(crmtest::showActive(w));
    QVERIFY(p.texts().isEmpty());
    QCOMPARE(QApplication::focusWidget(), control(w, "CmbAg"));
    QCOMPARE(items(w, "CmbAg"), QStringList{kIon});
    QVERIFY(!control(w, "OptOrd_3")->isEnabled());
    // The state the window opens with: one agent, every client, every modality, output to preview.
    // The steps below change these one at a time.
    QVERIFY(control<QRadioButton>(w, "OptOrd_0")->isChecked());
    QVERIFY(control<QRadioButton>(w, "OptCli_3")->isChecked());
    QVERIFY(control<QRadioButton>(w, "optip_2")->isChecked());
    QVERIFY(control<QRadioButton>(w, "optafis_1")->isChecked());
    QVERIFY(!control(w, "FrameCli")->isVisible());
    QVERIFY(!control(w, "FrameCon")->isVisible());

    // No agent chosen yet.
    clickOn(w, "cmdOK");
    QCOMPARE(p.texts(), QStringList{"Alegeti un agent"});
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    // The message alone is not enough; the request must not have gone out beside it.
    QVERIFY(requests.sent.empty());

    pick(w, "CmbAg", kIon);
    clickOn(w, "optip_0");
    QVERIFY(control(w, "FrameCon")->isVisible());
    QCOMPARE(items(w, "CmbCon"),
             (QStringList{"serigrafie", "tampografie", "intermediere", "tipar offset", "taiere", "decalcomanie",
                          "mouse-pad", "comision", "diverse manopere", "grafica", "agende+calendare", "tipar digital",
                          "termotransfer", "acoperire cu rasina"}));
    pick(w, "CmbCon", "serigrafie");
    // This box together with one chosen modality gives the ModalitiesNamed variant checked below.
    // Without a single modality it changes nothing, as the next test shows.
    clickOn(w, "Check1");
    clickOn(w, "OptCli_1");
    QVERIFY(control(w, "FrameCli")->isVisible());
    chooseClient(w, "Beta");
    clickOn(w, "optafis_2");
    clickOn(w, "cmdOK");
    const ProfitReport r = requests.last();
    QCOMPARE(r.company, QStringLiteral("S1"));
    QCOMPARE(r.year, kYear);
    // The test types no dates, so March to May 2026 is the period the window offers by itself.
    QCOMPARE(r.start, QDate(2026, 3, 1));
    QCOMPARE(r.end, QDate(2026, 5, 31));
    // What was picked by its text goes out as a key: the agent as his login and not his code 7,
    // the client "Beta" as 11, "serigrafie" as 08.
    QCOMPARE(r.authors, std::optional(QStringList{"ION"}));
    QCOMPARE(r.clients, QStringList{"11"});
    QCOMPARE(r.modalities, QStringList{"08"});
    QCOMPARE(r.variant, ProfitReport::Variant::ModalitiesNamed);
    QVERIFY(r.suppliers.isEmpty());
    QCOMPARE(r.to.output, report::Output::Print);
    QVERIFY(Session::unchanged());
}

void TstProfitWindow::othersChooseTheCompanyOrAnyAgent()
{
    TestDb t;
    shop(t);
    // With "F" both agents are listed and the whole company can be asked for.
    t.addRights("ION", "F");
    Module1::Utilizator_curent = QStringLiteral("ION");
    ScriptedPrompter p;
    Requests requests;
    formRap_Profit w;
    QVERIFY(crmtest::showActive(w));
    QCOMPARE(items(w, "CmbAg"), (QStringList{kIon, kVasile}));
    QVERIFY(control(w, "OptOrd_3")->isEnabled());

    // The company as a whole: no agent, every client and modality.
    pick(w, "CmbAg", kIon);
    clickOn(w, "OptOrd_3");
    QVERIFY(!control(w, "FrameAg")->isVisible());
    clickOn(w, "cmdOK");
    ProfitReport r = requests.last();
    // No value at all means the whole company. An empty list means an agent with no orders, so the
    // two must not be mixed up; the Vasile case below checks the other side.
    QVERIFY(!r.authors);
    QVERIFY(r.clients.isEmpty() && r.modalities.isEmpty());
    QCOMPARE(r.variant, ProfitReport::Variant::Normal);
    QCOMPARE(r.to.output, report::Output::Preview);

    // Back to one agent: the one shown before is forgotten, one is asked for.
    clickOn(w, "OptOrd_0");
    QVERIFY(control(w, "FrameAg")->isVisible());
    QCOMPARE(control<QComboBox>(w, "CmbAg")->currentIndex(), -1);
    clickOn(w, "cmdOK");
    QCOMPARE(p.texts(), QStringList{"Alegeti un agent"});
    // Still the one request sent for the company.
    QCOMPARE(requests.sent.size(), size_t(1));

    // An agent without a login wrote no order: an empty list, not the company.
    pick(w, "CmbAg", kVasile);
    clickOn(w, "cmdOK");
    QCOMPARE(requests.last().authors, std::optional(QStringList{}));

    // One client or one modality asked for and none chosen: nothing sent.
    clickOn(w, "OptCli_1");
    clickOn(w, "cmdOK");
    clickOn(w, "OptCli_3");
    clickOn(w, "optip_0");
    clickOn(w, "cmdOK");
    // Two in all, the company's and Vasile's; neither of the last two clicks on OK added one.
    QCOMPARE(requests.sent.size(), size_t(2));
    // The only-totals box names nothing without one modality.
    clickOn(w, "optip_2");
    clickOn(w, "Check1");
    clickOn(w, "cmdOK");
    QCOMPARE(requests.last().variant, ProfitReport::Variant::Normal);
}

void TstProfitWindow::refusedUsersAreToldAndSendNothing_data()
{
    QTest::addColumn<QString>("rights");  // "-": no rights row
    QTest::addColumn<QString>("message");
    QTest::newRow("production") << "P" << "Eroare drepturi acces utilizator!";
    QTest::newRow("design") << "D" << "Eroare drepturi acces utilizator!";
    QTest::newRow("no rights row") << "-" << "Eroare alocare acces utilizator!";
}

void TstProfitWindow::refusedUsersAreToldAndSendNothing()
{
    QFETCH(QString, rights);
    QFETCH(QString, message);
    TestDb t;
    shop(t);
    // The delete leaves ION without a row whatever the fixture put in, which gives a different
    // message from a row with the wrong letter.
    if (rights == "-")
        db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz = 'ION'").exec();
    else
        t.addRights("ION", rights);
    Module1::Utilizator_curent = QStringLiteral("ION");
    ScriptedPrompter p;
    Requests requests;
    formRap_Profit w;
    // Checked before the window is shown: the message comes from the constructor.
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown.front().icon, ui::Icon::Critical);
    QVERIFY(crmtest::showActive(w));
    QCOMPARE(control<QComboBox>(w, "CmbAg")->count(), 0);
    clickOn(w, "OptOrd_3");
    clickOn(w, "cmdOK");
    // Once at opening and once more at OK, even with the whole company chosen, where no agent is
    // needed.
    QCOMPARE(p.texts(), (QStringList{message, message}));
    QVERIFY(requests.sent.empty());
}

void TstProfitWindow::everyControlNamedAndTheWindowFits()
{
    TestDb t;
    shop(t);
    t.addRights("ION", "F");
    Module1::Utilizator_curent = QStringLiteral("ION");
    ScriptedPrompter p;
    formRap_Profit w;
    QVERIFY(crmtest::showActive(w));
    // One client and one modality bring out the two frames hidden at opening, so their controls
    // are checked too and the window is measured at its fullest.
    clickOn(w, "OptCli_1");
    clickOn(w, "optip_0");
    QCOMPARE(testsupport::unnamedControls(w), QStringList());
    QCOMPARE(testsupport::tooLarge(w), QString());
    // Saves a picture only when the variable names a file; the result of the save does not affect
    // the test.
    if (!qEnvironmentVariableIsEmpty("KAVRO_SCREENSHOT")) w.grab().save(qEnvironmentVariable("KAVRO_SCREENSHOT"));
}

QTEST_MAIN(TstProfitWindow)
#include "tst_profitwindow.moc"
