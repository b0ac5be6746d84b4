// The prospect register and the turning of a prospect into a client, on the engine under test.

#include "CrmFixture.h"
#include "ScriptedPrompter.h"
#include "crm/ClientRules.h"
#include "crm/frmProspecti.h"
#include "schema/ServerRules.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace crmtest;
using testsupport::TestDb;

namespace {

QString text(crm::RegisterWindow& w, const char* name)
{
    return w.panel()->textOf(QLatin1String(name));
}

QDate storedDate(TestDb& t, const QString& table, const QString& code)
{
    return QDate::fromString(stored(t, table, code, "data_eliberarii").left(10), Qt::ISODate);
}

}  // namespace

// Slots run in the order they are declared here. Each test builds its own TestDb, but the Module1
// session values are shared by the whole process.
class TstProspecti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // The current user, company and window name live in static Module1 members. Without this reset
    // a test that logs in as ION would pass that user on to the next one.
    void init() { Module1::resetSession(); }

    void addChangeDeleteAsAnAgent();
    void prospectWithContactsIsKept();
    void conversion_data();
    void conversion();
    void conversionNeedsAStoredProspect();
    void failedConversionChangesNothing();
    void enterGoesUpTheWindow();
    void anotherCompanyForgetsTheLoadedProspect();
    void storedCreationDateIsKept();
};

void TstProspecti::addChangeDeleteAsAnAgent()
{
    TestDb t;
    prepare(t);
    // This row plays two parts: ION must not see it, and its code is taken, so his first prospect
    // cannot be given 1.
    holdCode(t, "RProspecti", "1", "S1", kYear, "3");  // another agent's
    // Set before the window is built, because the rights, the grid and the prefilled agent all
    // follow the current user.
    Module1::Utilizator_curent = "ION";
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Prospecti"));
    QVERIFY(w.windowTitle().startsWith("CRM" + QString(40, ' ') + "Informatii prospecti" + QString(100, ' ')));
    // RProspecti does hold a row here, but it belongs to agent 3 and ION is agent 7.
    QVERIFY(gridCodes(w).isEmpty());
    QVERIFY(w.panel()->control("TxtC_20")->isHidden());
    QVERIFY(w.panel()->control("CkComis")->isHidden());
    // Only the type is not his to choose, and the window says so as it opens.
    QCOMPARE(p.texts(), QStringList{"Utilizatorul ION are in societatea S1, anul 2026, marca de tip \"A - Agent\"; "
                                    "de aceea nu poate folosi in aceasta fereastra: \"Tip prospect\"."});
    // Drops the opening message, so that the check for an empty list after saving sees only what
    // the save itself shows.
    p.shown.clear();

    // An agent adds prospects, his own; no creation date means today.
    press(w, "Adaugare");
    QVERIFY(w.panel()->action("Salvare")->isEnabled());
    // The agent box is already filled with the user's own agent code before anything is typed.
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("7"));
    type(w, {{"TxtC_1", "Pros"}, {"TxtC_19", ""}});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The next code counts the rows of every agent: 1 is held by agent 3's hidden prospect, so the
    // new one gets 2.
    QCOMPARE(text(w, "TxtC_0"), QStringLiteral("2"));
    QCOMPARE(storedDate(t, "RProspecti", "2"), QDate::currentDate());
    QCOMPARE(stored(t, "RProspecti", "2", "agent"), QStringLiteral("7"));
    QCOMPARE(stored(t, "RProspecti", "2", "comisionare"), QStringLiteral("1"));

    press(w, "Adaugare");
    type(w, {{"TxtC_1", "Alt pros"}, {"TxtC_19", "05.03.2006"}});
    press(w, "Salvare");
    // The typed text is read day first: "05.03.2006" is 5 March, not 3 May.
    QCOMPARE(storedDate(t, "RProspecti", "3"), QDate(2006, 3, 5));
    // The higher code stands first, and agent 3's prospect 1 is still left out.
    QCOMPARE(gridCodes(w), (QStringList{"3", "2"}));

    selectCode(w, "2");
    // A stored prospect's creation date can no longer be edited, unlike that of a new one, which
    // was typed above.
    QVERIFY(!w.panel()->control("TxtC_19")->isEnabled());
    // The code is padded with spaces on the left to five places, then comes the agent's name.
    QCOMPARE(w.findChild<QComboBox*>("CmbRepar")->currentText(), QStringLiteral("    7 - Popescu Ion"));
    type(w, {{"TxtC_1", "Pros SRL"}});
    press(w, "Salvare");
    QCOMPARE(stored(t, "RProspecti", "2", "denumire"), QStringLiteral("Pros SRL"));
    // Saving a loaded prospect rewrites its row. Codes 1, 2 and 3 make three; a save that inserted
    // instead would give four.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RProspecti"), 3);

    selectCode(w, "2");
    // The answer has to be queued before the click, since the question is asked and answered while
    // the click is being handled.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.shown.back().text, QStringLiteral("Sigur doriti stergerea prospectului?:"));
    QCOMPARE(p.shown.back().title, "CRM" + QString(7, ' ') + "Stergere inregistrari");
    QCOMPARE(stored(t, "RProspecti", "2", "denumire"), QStringLiteral("<none>"));
    QCOMPARE(gridCodes(w), QStringList{"3"});
    // The deletion went by its code and left the other agent's prospect in place.
    QCOMPARE(stored(t, "RProspecti", "1", "denumire"), QStringLiteral("Firma 1"));
}

void TstProspecti::prospectWithContactsIsKept()
{
    TestDb t;
    prepare(t);
    holdCode(t, "RProspecti", "4");
    // One contact under the prospect's code is enough to block the deletion.
    holdCode(t, "RContacte_prospecti", "4");
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    selectCode(w, "4");
    // Yes is ready for the confirmation, so what keeps the prospect is the contact rule and not a
    // declined question.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // Used to go and leave its contacts to the next prospect given the same code.
    QCOMPARE(p.texts().last(), QStringLiteral("Prospectul nu poate fi sters deoarece are contacte."));
    QCOMPARE(p.shown.back().icon, ui::Icon::Exclamation);
    QCOMPARE(stored(t, "RProspecti", "4", "client"), QStringLiteral("4"));
    // The refusal still clears the window: the row stays in the table, but no prospect is loaded
    // any more.
    QCOMPARE(text(w, "TxtC_0"), QString());
}

void TstProspecti::conversion_data()
{
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("contactAgent");
    QTest::newRow("agent 7") << "7" << "7";
    // A client may keep "liber" as its agent, whereas its contacts are stored under 0 in that
    // case.
    QTest::newRow("liber: contacts under 0") << "liber" << "0";
}

void TstProspecti::conversion()
{
    QFETCH(QString, agent);
    QFETCH(QString, contactAgent);
    TestDb t;
    prepare(t);
    // These codes tell numeric from text order. The highest number is 10, so the new client must
    // be 11; as text "2" would come last and lead to 3.
    for (const char* code : {"1", "2", "10"}) holdCode(t, "RClienti", code);
    // Prospect and contacts start with agent 3, which neither data row uses, so the agents checked
    // below can only come from the choice made in the window.
    holdCode(t, "RProspecti", "4", "S1", kYear, "3");
    holdCode(t, "RProspecti", "5");
    // Three contacts for prospect 4 test the numbering from 1 to 3. The one for prospect 5 must
    // neither be moved nor deleted.
    for (const char* contactOf : {"4", "4", "4", "5"}) holdCode(t, "RContacte_prospecti", contactOf, "S1", kYear, "3");
    // Contacts with nulls must be copied too: an empty note has to read back as empty text and
    // must not stop the conversion.
    db::Query(t.fixture(), "UPDATE RContacte_prospecti SET obs2=NULL, contact_urm=NULL").exec();
    // An old date makes a copied one visible, because the new client must carry today's date.
    db::Query(t.fixture(), "UPDATE RProspecti SET data_eliberarii=? WHERE client='4'").exec({QDate(2020, 1, 2)});
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    selectCode(w, "4");
    type(w, {{"TxtC_1", "Pros SRL"}});  // typed, not saved: it goes into the client
    chooseAgent(w, agent);
    // Going through the button also tests that it is connected to the conversion.
    w.findChild<QPushButton*>("CmdGenClient")->click();
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    QCOMPARE(stored(t, "RClienti", "11", "denumire"), QStringLiteral("Pros SRL"));
    QCOMPARE(stored(t, "RClienti", "11", "agent"), agent);
    QCOMPARE(storedDate(t, "RClienti", "11"), QDate::currentDate());
    db::Query contacts(t.fixture(), "SELECT nr_crt, agent, of_data, com_data, obs2 FROM RContacte "
                                    "WHERE societate='S1' AND client='11' ORDER BY nr_crt");
    contacts.exec();
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(contacts.next());
        QCOMPARE(contacts.value(0).toInt(), n);
        // Trimmed, so that padding around the stored agent code does not matter.
        QCOMPARE(contacts.text(1).trimmed(), contactAgent);
        QVERIFY(contacts.value(2).isNull());
        QVERIFY(contacts.value(3).isNull());
        QCOMPARE(contacts.text(4), QString());
    }
    // A fourth row would mean that prospect 5's contact was taken along or that one was copied
    // twice.
    QVERIFY(!contacts.next());
    QCOMPARE(stored(t, "RProspecti", "4", "client"), QStringLiteral("<none>"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte_prospecti WHERE client='4'"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte_prospecti WHERE client='5'"), 1);
    QCOMPARE(gridCodes(w), QStringList{"5"});
    QCOMPARE(text(w, "TxtC_0"), QString());
    // After the conversion the name box goes back to "0", while the code box is empty.
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("0"));
    QVERIFY(!w.panel()->action("Salvare")->isEnabled());
}

void TstProspecti::conversionNeedsAStoredProspect()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    press(w, "Adaugare");
    type(w, {{"TxtC_1", "Nesalvat"}});
    // The handler is called directly, so the test cannot pass merely because a disabled button
    // swallowed the click.
    w.CmdGenClient_Click();
    QVERIFY(p.shown.empty());
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti"), 0);
    // What was typed stays on screen, so the user can still save the prospect and convert it
    // afterwards.
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("Nesalvat"));
}

void TstProspecti::failedConversionChangesNothing()
{
    TestDb t;
    prepare(t);
    holdCode(t, "RProspecti", "4");
    holdCode(t, "RContacte_prospecti", "4");
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    selectCode(w, "4");
    // A client code cannot be read: the prospect and its contacts stay.
    // (On a server its parts name it, and go without what names them.)
    db::execDirect(t.fixture(), t.engine() == db::Engine::Postgres ? "DROP TABLE RPlati CASCADE" : "DROP TABLE RPlati");
    w.CmdGenClient_Click();
    // One failure gives one message, although the conversion touches four tables.
    QCOMPARE(p.texts().size(), 1);
    QVERIFY(p.texts().first().startsWith("Eroare:"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 0);
    QCOMPARE(stored(t, "RProspecti", "4", "client"), QStringLiteral("4"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte_prospecti WHERE client='4'"), 1);
    // The prospect stays loaded after the error, in step with the row that is still in the table.
    QCOMPARE(text(w, "TxtC_0"), QStringLiteral("4"));
}

void TstProspecti::enterGoesUpTheWindow()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    w.show();
    QApplication::setActiveWindow(&w);
    // Without an active window QApplication::focusWidget() is null, and the checks below would
    // have nothing to look at.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(w, "Adaugare");
    // Only the first entry names std::pair; the other braces take their type from it. Each pair is
    // the box where Enter is pressed and the one that must get the focus.
    for (const auto& [from, to] : {std::pair{"TxtCUI", "TxtRC"}, {"TxtC_3", "CmbDomenii"}, {"TxtC_1", "DGClienti"}}) {
        QWidget* box = w.findChild<QWidget*>(from);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(to));
    }
    // A refused creation date takes the focus back.
    QLineEdit* date = qobject_cast<QLineEdit*>(w.panel()->control("TxtC_19"));
    // February has no 31st, so the text cannot become a date. Giving the box the focus and then
    // moving it away sets off the check.
    date->setText("31.02.2006");
    date->setFocus();
    w.findChild<QWidget*>("TxtC_17")->setFocus();
    // Waits with the event loop running, so the message may also come after the focus change has
    // returned.
    QTRY_COMPARE(p.texts(), QStringList{"Data incorecta!"});
    QCOMPARE(date->text(), QString());
    QCOMPARE(QApplication::focusWidget(), date);
}

void TstProspecti::storedCreationDateIsKept()
{
    // The register fixes a loaded prospect's creation date; a save that brings another one (not
    // from the window) is refused before anything is written, an empty one becomes today.
    TestDb t;
    prepare(t);
    holdCode(t, "RProspecti", "4");
    holdCode(t, "RProspecti", "5");
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RProspecti SET data_eliberarii=? WHERE client='4'").exec({QDate(2020, 1, 2)});
    db::Query(f, "UPDATE RProspecti SET data_eliberarii=NULL WHERE client='5'").exec();
    const crm::Scope scope{"S1", kYear};
    const QString name = stored(t, "RProspecti", "4", "denumire");
    // The record is read back first because updateRecord takes both the new values and those that
    // were loaded, and can tell from the pair what changed.
    const values::Record loaded = *crm::loadRecord(f, crm::Kind::Prospect, scope, "4");
    values::Record changed = loaded;
    changed["data_eliberarii"] = QDate(2020, 1, 3);
    // A second, harmless change: if the name were stored although the date is refused, the record
    // would be half saved.
    changed["denumire"] = "Alt nume";
    try {
        crm::updateRecord(f, crm::Kind::Prospect, scope, "4", changed, loaded);
        QFAIL("the changed date was saved");
    } catch (const values::Refused& r) {
        QCOMPARE(r.message, schema::serverrules::kProspectCreationDateFixed);
    }
    QCOMPARE(storedDate(t, "RProspecti", "4"), QDate(2020, 1, 2));
    QCOMPARE(stored(t, "RProspecti", "4", "denumire"), name);

    const values::Record empty = *crm::loadRecord(f, crm::Kind::Prospect, scope, "5");
    // The same record is passed as new and as loaded, so nothing differs, and the missing date
    // must still be filled in.
    crm::updateRecord(f, crm::Kind::Prospect, scope, "5", empty, empty);
    QCOMPARE(storedDate(t, "RProspecti", "5"), QDate::currentDate());
}

// The test defined below still runs, because moc takes the slots from the class declaration and
// not from the place of their bodies.
QTEST_MAIN(TstProspecti)
#include "tst_prospecti.moc"

void TstProspecti::anotherCompanyForgetsTheLoadedProspect()
{
    // One code in both companies: what was loaded from S1 must never reach S2's prospect.
    TestDb t;
    prepare(t);
    // The agents differ, 7 in S1 and 3 in S2, so the agent box shows which company's record is
    // loaded.
    holdCode(t, "RProspecti", "1", "S1", kYear, "7");
    holdCode(t, "RProspecti", "1", "S2", kYear, "3");
    ScriptedPrompter p;
    frmProspecti w;
    w.Form_Load();
    selectCode(w, "1");
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("7"));

    // The same company chosen again leaves the record and its agent as they were.
    chooseCompany(w, "Prima SRL");
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("7"));
    QCOMPARE(text(w, "TxtC_0"), QStringLiteral("1"));
    QVERIFY(w.panel()->action("Salvare")->isEnabled());

    type(w, {{"TxtC_1", "Scris in S1"}});
    chooseCompany(w, "A doua SRL");
    QVERIFY(!w.panel()->action("Salvare")->isEnabled());
    QVERIFY(!w.panel()->action("Stergere")->isEnabled());
    QVERIFY(text(w, "TxtC_0").isEmpty());
    // Both are tried although no prospect is loaded. Neither may write anything or show a message.
    press(w, "Salvare");
    w.findChild<QPushButton*>("CmdGenClient")->click();
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The two prospects have the same name, so "Scris in S1" turning up in either row would give
    // away a stray save.
    QCOMPARE(stored(t, "RProspecti", "1", "denumire", "S2"), QStringLiteral("Firma 1"));
    QCOMPARE(stored(t, "RProspecti", "1", "denumire", "S1"), QStringLiteral("Firma 1"));
    QCOMPARE(stored(t, "RClienti", "1", "denumire", "S2"), QStringLiteral("<none>"));

    // A prospect loaded in S2 and converted there stays S2's business.
    selectCode(w, "1");
    w.findChild<QPushButton*>("CmdGenClient")->click();
    QCOMPARE(stored(t, "RProspecti", "1", "denumire", "S2"), QStringLiteral("<none>"));
    // S2 has no clients yet, so the converted prospect gets client code 1 there. S1's prospect
    // with the same code must survive the deletion.
    QCOMPARE(stored(t, "RClienti", "1", "denumire", "S2"), QStringLiteral("Firma 1"));
    QCOMPARE(stored(t, "RProspecti", "1", "denumire", "S1"), QStringLiteral("Firma 1"));
}
