// The agents register, the template of every master window, on the engine under test.

#include "Picking.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "core/Session.h"
#include "masters/frmAgenti.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

using testsupport::TestDb;
using masters::MasterPanel;

namespace {

const QString kYear = QStringLiteral("2026");

// A database with one company, ADMIN's settings pointing at it, and ADMIN's session.
void prepare(TestDb& t)
{
    // The rows go in through the fixture connection before any window exists. Neither the company
    // nor the year is set in Module1 here, and opensOnTheUsersCompanyAndYear expects both to come
    // out as this RSetari row has them.
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", kYear, "S1"});
    t.openSessionAsAdmin();
    // init() calls Module1::resetSession before every test and data row, so the user has to be
    // named again for each one.
    Module1::Utilizator_curent = "ADMIN";
}

// QMap iterates in key order, not in the order written at the call: "TxtC_0" to "TxtC_9" come
// first and "TxtCodProfit" last. No key events are sent from here; typedSlotIsNeverReplaced covers
// the keyboard.
void type(MasterPanel* p, const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) p->setText(it.key(), it.value());
}

// trigger() emits synchronously, which is why callers can check rows and boxes on the very next
// line. An answer to a question must therefore be queued before the press.
void press(MasterPanel* p, const char* key)
{
    p->action(key)->trigger();
}

// Counts the rows of all companies and years, so a row saved under the wrong one is noticed too. A
// result of -1 means the query gave no row, which differs from an empty table.
int marks(TestDb& t)
{
    db::Query q(t.fixture(), "SELECT COUNT(*) FROM RAgenti");
    return q.exec().next() ? q.value(0).toInt() : -1;
}

QString stored(TestDb& t, int agent, const QString& column)
{
    db::Query q(t.fixture(), QString("SELECT %1 FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?").arg(column));
    return q.exec({"S1", kYear, agent}).next() ? q.text(0).trimmed() : QStringLiteral("<none>");
}

// The last parameter but one is type_, because a parameter called type would hide the type()
// helper used below. Nothing is checked here: a refused save shows only in the caller's look at
// the prompter or at the rows.
void addMark(MasterPanel* p, const QString& agent, const QString& name, const QString& type_, const QString& slot)
{
    press(p, "Adaugare");
    type(p, {{"TxtC_0", agent}, {"TxtC_1", name}, {"TxtC_2", "Ion"}, {"TxtC_7", type_}, {"TxtCodProfit", slot}});
    press(p, "Salvare");
}

}  // namespace

// Every window test builds its own database, prompter and window in that order, so the window is
// destroyed first and the database last. A slot ending in _data supplies the rows for the slot of
// the same name, and QTest runs that slot once per row.
class TstAgenti : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this once before the first test, ahead of any window being built.
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Runs before each test and each data row. Module1 is shared by the whole process, so without
    // the reset a company or year left by an earlier window could make a later check pass.
    void init() { Module1::resetSession(); }

    void opensOnTheUsersCompanyAndYear();
    void addChangeDelete();
    void refusedSaveKeepsWhatWasTyped_data();
    void refusedSaveKeepsWhatWasTyped();
    void profitSlot_data();
    void profitSlot();
    void typedSlotIsNeverReplaced();
    void onlyTheLoadedRecordIsChanged();
    void markStillUsedIsKept();
    void headerClicksSortBothWays();
};

void TstAgenti::opensOnTheUsersCompanyAndYear()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Agenti"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
    QCOMPARE(Module1::Ex_fin_curent, kYear);
    QCOMPARE(w.findChild<QComboBox*>("CmbSocietate")->currentText(), QStringLiteral("Prima SRL"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtSoc")->text(), QStringLiteral("S1"));
    // Start and end are checked separately, so the test does not pin what stands between the 80
    // spaces and the financial year.
    QVERIFY(w.windowTitle().startsWith("CRM" + QString(40, ' ') + "Informatii utilizatori" + QString(80, ' ')));
    QVERIFY(w.windowTitle().endsWith("Exercitiul financiar 2026"));
    QVERIFY(w.panel()->action("Adaugare")->isEnabled());
    // findText gives -1 when the entry is absent, hence the comparison with 0.
    QVERIFY(w.findChild<QComboBox*>("CmbUtiliz")->findText("ADMIN") >= 0);
    QVERIFY(p.shown.empty());
}

// Takes mark 7 through its whole life: added with a login, loaded and renamed, then deleted after
// a confirmation. The table is checked after each save and after the deletion, and so is the list
// after the first save and the deletion.
void TstAgenti::addChangeDelete()
{
    TestDb t;
    prepare(t);
    // ION and his "S" right must exist before the window is made, because his name is looked up in
    // CmbUtiliz below and his type is expected in TxtC_7.
    t.addUser("ION", "parola-ion");
    t.addRights("ION", "S");
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    MasterPanel* panel = w.panel();

    press(panel, "Adaugare");
    QCOMPARE(panel->textOf("TxtC_1"), QStringLiteral("0"));
    QCOMPARE(panel->textOf("TxtC_3"), QString());  // no date, rather than a "0" that is not one
    // TxtC_7 is left out on purpose, since the login chosen next has to fill it. The apostrophe
    // and semicolon in TxtC_8 would break a statement built by joining text, so reading them back
    // unchanged shows they travel as a value.
    type(panel, {{"TxtC_0", "7"}, {"TxtC_1", "Popescu"}, {"TxtC_2", "Ion"}, {"TxtC_3", "01.03.2026"},
                 {"TxtC_9", "12.5"}, {"TxtCodProfit", "5"}, {"TxtC_8", "O'Brien; nota"}});
    auto* users = w.findChild<QComboBox*>("CmbUtiliz");
    users->setCurrentIndex(users->findText("ION"));
    // A combo box does not emit activated() when its index is set from code, so the handler is
    // called by hand.
    w.CmbUtiliz_Click();
    QCOMPARE(panel->textOf("TxtC_7"), QStringLiteral("S"));
    press(panel, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, 7, "nume"), QStringLiteral("Popescu"));
    QCOMPARE(stored(t, 7, "utiliz"), QStringLiteral("ION"));
    // "5" was typed; a supervisor's slot is stored padded to two digits.
    QCOMPARE(stored(t, 7, "cod_profit"), QStringLiteral("05"));
    QCOMPARE(stored(t, 7, "diverse"), QStringLiteral("O'Brien; nota"));
    // The list was empty before, so one row here means that it was read again after the save.
    QCOMPARE(panel->list()->model()->rowCount(), 1);
    QCOMPARE(panel->list()->model()->index(0, 3).data().toString(), QStringLiteral("01.03.2026"));

    panel->list()->selectRow(0);
    // Modificare() is true while a stored record is loaded, which makes the next Salvare change
    // that row instead of adding one.
    QVERIFY(panel->Modificare());
    QCOMPARE(panel->textOf("TxtC_1"), QStringLiteral("Popescu"));
    QCOMPARE(panel->textOf("TxtC_9"), QStringLiteral("12.5"));
    QVERIFY(!panel->control("TxtC_0")->isEnabled());  // the loaded key is not typed over
    panel->setText("TxtC_1", "Ionescu");
    press(panel, "Salvare");
    QCOMPARE(stored(t, 7, "nume"), QStringLiteral("Ionescu"));
    // Still one row: the save updated mark 7 and did not insert a second one.
    QCOMPARE(marks(t), 1);

    panel->list()->selectRow(0);
    // Queued before the press, because the question is asked and answered inside it.
    p.answers.push_back(ui::Answer::Yes);
    press(panel, "Stergere");
    // The question is still the last thing shown after the deletion, so a successful one adds no
    // message of its own.
    QCOMPARE(p.shown.back().text, QStringLiteral("Sigur doriti stergerea agentului?:"));
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM Stergere inregistrari"));
    QCOMPARE(marks(t), 0);
    QCOMPARE(panel->list()->model()->rowCount(), 0);
}

// Each row breaks a single rule, because the test expects exactly one message. Mark 7 is already
// stored when the row is typed, so "7" collides while "8" is free.
void TstAgenti::refusedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "8" << "" << "0" << "Informatii nule, nu se poate face salvarea!";
    QTest::newRow("number taken: used to overwrite") << "7" << "Altul" << "0"
                                                     << "Exista deja o inregistrare cu acest cod!";
    QTest::newRow("mark not a number") << "x7" << "Altul" << "0" << "Marca: numar intreg incorect";
    QTest::newRow("mark-up with a comma") << "8" << "Altul" << "2,5"
                                          << "Adaos material (%): numar incorect (zecimale cu punct)";
}

void TstAgenti::refusedSaveKeepsWhatWasTyped()
{
    QFETCH(QString, agent);
    QFETCH(QString, name);
    QFETCH(QString, markup);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    MasterPanel* panel = w.panel();
    addMark(panel, "7", "Popescu", "D", "0");
    // The setup save has to be silent, or its message would be counted with the one expected
    // below.
    QVERIFY(p.shown.empty());

    press(panel, "Adaugare");
    // TxtCodProfit is not typed and keeps the new mark's value; addMark saves type "D" with "0",
    // so the slot is not what gets refused here.
    type(panel, {{"TxtC_0", agent}, {"TxtC_1", name}, {"TxtC_2", "Ana"}, {"TxtC_9", markup}, {"TxtC_7", "D"}});
    press(panel, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(panel->textOf("TxtC_0"), agent);
    QCOMPARE(panel->textOf("TxtC_1"), name);
    QCOMPARE(panel->textOf("TxtC_9"), markup);
    // For the row that reuses number 7 these two checks matter most: one mark, still named
    // Popescu, means that the stored record was not overwritten by "Altul".
    QCOMPARE(marks(t), 1);
    QCOMPARE(stored(t, 7, "nume"), QStringLiteral("Popescu"));
}

// Types "S" and "A" need a slot from 1 to 30, returned with two digits: "5" gives "05", "30"
// stays, "0", "31" and an empty box are refused. The other types tried have no slot: empty, "0"
// and "00" all give "00", while "17" or "01" is refused, not quietly replaced.
void TstAgenti::profitSlot_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("slot");  // "" when refused
    QTest::newRow("designer 00") << "D" << "00" << "00";
    QTest::newRow("invoicing, nothing typed") << "F" << "" << "00";
    QTest::newRow("no login, the new mark's 0") << "0" << "0" << "00";
    QTest::newRow("designer 17: used to be stored as 00") << "D" << "17" << "";
    QTest::newRow("no login 01: used to be stored as 00") << "0" << "01" << "";
    QTest::newRow("supervisor padded") << "S" << "5" << "05";
    QTest::newRow("agent 30") << "A" << "30" << "30";
    QTest::newRow("agent 31") << "A" << "31" << "";
    QTest::newRow("agent 0") << "A" << "0" << "";
    QTest::newRow("agent empty") << "A" << "" << "";
    // "7x" and "1." are two characters long like a valid slot, so a test of the length alone would
    // let them through.
    QTest::newRow("digit and letter: used to be stored as typed") << "S" << "7x" << "";
    QTest::newRow("1 and a point: used to be stored as typed") << "A" << "1." << "";
}

// Calls the rule directly, without window or database. Both outcomes are checked: a returned value
// fails a row whose slot is empty, and a refusal fails a row that names a slot.
void TstAgenti::profitSlot()
{
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, slot);
    try {
        const QString got = masters::agentProfitSlot(type, typed);
        QVERIFY2(!slot.isEmpty(), qPrintable("accepted " + got));
        QCOMPARE(got, slot);
    } catch (const values::Refused& e) {
        QVERIFY2(slot.isEmpty(), qPrintable(e.message));
        QVERIFY(e.message.startsWith("Eroare cod profit lunar!"));
        QCOMPARE(e.icon, ui::Icon::Exclamation);
        QCOMPARE(e.title, QStringLiteral("CRM   Utilizatori"));
        // The refusal carries the name of the box to go back to; typedSlotIsNeverReplaced sees the
        // window put the focus there.
        QCOMPARE(e.focus, QStringLiteral("TxtCodProfit"));
    }
}

// Works with real key and mouse events, because it is about where the focus goes and what the
// boxes hold while somebody types.
void TstAgenti::typedSlotIsNeverReplaced()
{
    TestDb t;
    prepare(t);
    t.addUser("ION", "parola-ion");
    t.addRights("ION", "S");
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    w.show();
    // QApplication::focusWidget() is null until a window of the program is active, and the key
    // events below are sent to that widget.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    MasterPanel* panel = w.panel();
    press(panel, "Adaugare");
    QCOMPARE(QApplication::focusWidget(), panel->control("TxtC_0"));
    // Return moves on to the next box, so the three texts land in TxtC_0, TxtC_1 and TxtC_2.
    // TxtC_1 is later compared with exactly "Popescu", so the "0" a new mark starts with must not
    // stay in front of it.
    for (const char* text : {"7", "Popescu", "Ion"}) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    auto* slot = w.findChild<QLineEdit*>("TxtCodProfit");
    QTest::mouseClick(slot, Qt::LeftButton);
    // Selects the present content, so that "01" replaces it and is not appended.
    QTest::keyClick(slot, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(slot, "01");

    // No login chosen: the mark has no slot, and the slot typed is refused, not stored as "00".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    // F7 works as Salvare, and the whole text is compared to make sure that this is the only
    // message.
    QCOMPARE(p.texts(), QStringList{"Eroare cod profit lunar! (Doar agentii si supervizorii au cod profit, "
                                    "'01'... '30'; pentru restul utilizatorilor se accepta '00')"});
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM   Utilizatori"));
    QCOMPARE(QApplication::focusWidget(), slot);
    QCOMPARE(slot->text(), QStringLiteral("01"));
    QCOMPARE(panel->textOf("TxtC_1"), QStringLiteral("Popescu"));
    QCOMPARE(marks(t), 0);

    // The supervisor's login picked from the list: the slot is his, stored as typed.
    testsupport::pickItem(w.findChild<QComboBox*>("CmbUtiliz"), "ION");
    QCOMPARE(panel->textOf("TxtC_7"), QStringLiteral("S"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    // Still the one earlier message: the same "01" is accepted now that the type is "S".
    QCOMPARE(p.shown.size(), size_t(1));
    QCOMPARE(stored(t, 7, "nume"), QStringLiteral("Popescu"));
    QCOMPARE(stored(t, 7, "utiliz"), QStringLiteral("ION"));
    QCOMPARE(stored(t, 7, "cod_profit"), QStringLiteral("01"));
}

void TstAgenti::onlyTheLoadedRecordIsChanged()
{
    TestDb t;
    prepare(t);
    t.addUser("ION", "parola-ion");
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    MasterPanel* panel = w.panel();
    // Rows are listed by mark, so 7 is row 0 and 9 is row 1 in the selections below.
    addMark(panel, "7", "Popescu", "D", "0");
    addMark(panel, "9", "Vasilescu", "D", "0");
    // Select 7, then switch company and back: the loaded key still addresses 7, whatever is typed.
    panel->list()->selectRow(0);
    panel->setText("TxtC_1", "Schimbat");
    press(panel, "Salvare");
    QCOMPARE(stored(t, 7, "nume"), QStringLiteral("Schimbat"));
    QCOMPARE(stored(t, 9, "nume"), QStringLiteral("Vasilescu"));

    // One mark per login in a company and year.
    for (const char* agent : {"7", "9"}) {
        const int row = QString(agent) == "7" ? 0 : 1;
        panel->list()->selectRow(row);
        // The login goes straight into the box, past CmbUtiliz, so it is the save that has to
        // notice the duplicate. Mark 7 takes ION first; the save of 9 is then refused with a
        // message naming 7.
        panel->setText("TxtC_6", "ION");
        press(panel, "Salvare");
    }
    QVERIFY(p.texts().last().startsWith("Utilizatorul ION are deja marca 7"));
    // "0" is what a mark without a login holds, so the refused save left row 9 as it was.
    QCOMPARE(stored(t, 9, "utiliz"), QStringLiteral("0"));
}

void TstAgenti::markStillUsedIsKept()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    MasterPanel* panel = w.panel();
    addMark(panel, "7", "Popescu", "D", "0");
    // The client is added after the window has loaded, in the mark's own company and year, so the
    // refusal cannot rest on what Form_Load read.
    db::Query(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)")
        .exec({"S1", kYear, "1", "Client", "7"});
    panel->list()->selectRow(0);
    p.answers.push_back(ui::Answer::Yes);
    press(panel, "Stergere");
    // The confirmation comes first, so the reason for the refusal is the last text.
    QCOMPARE(p.texts().last(), QStringLiteral("Inregistrarea este folosita in clienti; nu se poate sterge!"));
    QCOMPARE(marks(t), 1);
}

void TstAgenti::headerClicksSortBothWays()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmAgenti w;
    w.Form_Load();
    MasterPanel* panel = w.panel();
    // Order of entry, order by mark and order by name all differ. By mark 7, 8, 9 the names read
    // Barbu, Cazan, Albu; by name they read Albu, Barbu, Cazan.
    addMark(panel, "7", "Barbu", "D", "0");
    addMark(panel, "9", "Albu", "D", "0");
    addMark(panel, "8", "Cazan", "D", "0");
    // Asks the list for its model on every call, so the result holds even if sorting gives the
    // view another model.
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < panel->list()->model()->rowCount(); ++r)
            out << panel->list()->model()->index(r, 1).data().toString();
        return out;
    };
    QCOMPARE(names(), (QStringList{"Barbu", "Cazan", "Albu"}));  // by mark
    // Emits the header's own signal, with no mouse involved. The first click on the name column
    // sorts upwards and the second one turns the order round.
    panel->list()->horizontalHeader()->sectionClicked(1);
    QCOMPARE(names(), (QStringList{"Albu", "Barbu", "Cazan"}));
    panel->list()->horizontalHeader()->sectionClicked(1);
    QCOMPARE(names(), (QStringList{"Cazan", "Barbu", "Albu"}));
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstAgenti)
#include "tst_agenti.moc"
