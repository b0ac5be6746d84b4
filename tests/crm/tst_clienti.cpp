// The client register: codes, saving, deleting, agents' visibility and the moves between agents,
// on the engine under test.

#include "CrmFixture.h"
#include "Picking.h"
#include "ScriptedPrompter.h"
#include "Stations.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "crm/ContactRules.h"
#include "crm/frmClienti.h"
#include "crm/frmProspecti.h"
#include "masters/frmAgenti.h"
#include "platform/Numbering.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QToolButton>

using namespace crmtest;
using testsupport::TestDb;

namespace {

const QString kConflict = QStringLiteral("Conflict la codificare client; executati din nou comanda <Salvare>");
// The general save failure. agentChange expects it when moving the contacts collides with an
// existing key, and onlyADuplicateIsAConflict expects it when the next code cannot be worked out,
// so it covers failures that have nothing to do with a code taken twice.
const QString kSaveFailed =
    QStringLiteral("Informatii incorecte, nu se poate face actualizarea (codul trebuie sa fie unic)!");
const QString kSaveTitle = QStringLiteral("CRM Actualizare agenti");

// Reads a box through the panel by its object name, so edits, check boxes and the agent code
// behind a list all come back as strings. A ticked CkComis reads "1", and TxtC_18 reads "7" or
// "liber" rather than the caption shown in CmbRepar.
QString text(crm::RegisterWindow& w, const char* name)
{
    return w.panel()->textOf(QLatin1String(name));
}

}  // namespace

// Runs the client register (and in two tests the prospect register) against a real database. Each
// test builds its own TestDb, fills it with prepare(), puts a ScriptedPrompter in place of the
// message boxes, then opens a window with Form_Load() and compares three things: the boxes, what
// the prompter recorded, and the stored rows. A slot ending in _data supplies the rows its partner
// reads with QFETCH. Because no test leaves rows for another, one can be added, moved or run
// alone.
class TstClienti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Qt Test calls this before each test function and again before each data row. The tests write
    // to the Module1 statics (user, company, year, current form), so the values of one run would
    // otherwise be the starting point of the next.
    void init() { Module1::resetSession(); }

    void opensOnTheUsersCompanyAndYear();
    void typingReplacesTheNewRecordsZero();
    void everyBoxNamedAndWindowFits_data();
    void everyBoxNamedAndWindowFits();
    void tabMovesOnFromTheList();
    void anotherCompanyForgetsTheLoadedClient();
    void addChangeDelete();
    void refusedSaveKeepsWhatWasTyped_data();
    void refusedSaveKeepsWhatWasTyped();
    void leavingABox_data();
    void leavingABox();
    void nextCode_data();
    void nextCode();
    void deletion_data();
    void deletion();
    void agentChange_data();
    void agentChange();
    void saveActsOnTheWindowsOwnRecord();
    void twoWorkstationsNeverLoseARow();
    void eightWorkstationsNumberWithoutConflicts_data();
    void eightWorkstationsNumberWithoutConflicts();
    void aStaleLoadIsNotSavedOver();
    void anUnreadableMarkShowsNothing();
    void onlyADuplicateIsAConflict();
    void agentOfTypeASeesOnlyHisOwn();
    void administratorAsHisOwnAgentAddsClients();
    void headerClicksSort();
    void observationsAndEnter();
    void newLoginWithoutCompanyIsTold_data();
    void newLoginWithoutCompanyIsTold();
};

void TstClienti::opensOnTheUsersCompanyAndYear()
{
    // The order of these locals matters in every test here: C++ destroys them in reverse, so the
    // window goes first, then the prompter, and the database it reads last.
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Clienti"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtSoc")->text(), QStringLiteral("S1"));
    // The title is compared whole, padding included: 40 spaces after CRM and 100 before the year.
    // Changing either width in the window breaks this line.
    QCOMPARE(w.windowTitle(), "CRM" + QString(40, ' ') + "Informatii clienti" + QString(100, ' ') +
                                  "Exercitiul financiar 2026");
    auto* agents = w.findChild<QComboBox*>("CmbRepar");
    // The two marks from prepare() plus the entry "liber". The marks were inserted as 7 then 3 but
    // are listed 3 then 7, with the code padded on the left to five characters.
    QCOMPARE(agents->count(), 3);
    QCOMPARE(agents->itemText(0), QStringLiteral("    3 - Barbu Ana"));
    QCOMPARE(agents->itemText(1), QStringLiteral("    7 - Popescu Ion"));
    QCOMPARE(agents->currentText(), QStringLiteral("liber"));
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("liber"));
    // ALIM was inserted after AUTO, yet it is the one selected, so the start value follows the
    // list's order and not the order of insertion. TxtC_2 must carry the code of the name shown,
    // since a save without touching the list stores that domain.
    QCOMPARE(w.findChild<QComboBox*>("CmbDomenii")->currentText(), QStringLiteral("Alimentatie"));
    QCOMPARE(text(w, "TxtC_2"), QStringLiteral("ALIM"));
    QVERIFY(w.panel()->action("Adaugare")->isEnabled());

    QAction* setari = w.findChild<QAction*>("Setari");
    QCOMPARE(setari->text(), QStringLiteral("Setari     "));
    // The settings dialog is noted in modals by name, while messages go to shown. Checking both
    // proves that the dialog was asked for and that nothing was reported on the way.
    setari->trigger();
    QCOMPARE(p.modals, QStringList{"frmCSetari"});
    QVERIFY(p.shown.empty());
}

// Follows a few clients through adding, changing and deleting in one window. The steps build on
// each other: codes 1, 2 and 3 come from the three saves, and the grid orders expected later
// depend on the names given here, so a change near the top shifts the expectations below.
void TstClienti::addChangeDelete()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();

    press(w, "Adaugare");
    // A new record has no code yet: the code is given at save time, which is what lets two
    // workstations type at once. The name box starts with "0", a filler that typing has to
    // replace.
    QCOMPARE(text(w, "TxtC_0"), QString());
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("0"));
    QCOMPARE(text(w, "TxtC_19"), QDate::currentDate().toString("dd.MM.yyyy"));
    QCOMPARE(text(w, "TxtC_21"), QStringLiteral("F"));
    QCOMPARE(w.findChild<QComboBox*>("CmbTipClient")->currentText(), QStringLiteral("F - Client final"));
    QCOMPARE(text(w, "TxtRC"), QString());
    QCOMPARE(text(w, "CkComis"), QStringLiteral("1"));
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("liber"));

    // A quote and a semicolon would break a statement that had the name pasted into its text.
    // Finding the same string in the column shows the value travels apart from the SQL.
    const QString tricky = QStringLiteral("O'Brien; DROP TABLE RClienti");
    type(w, {{"TxtC_1", tricky}, {"TxtC_7", "0722 111 222"}, {"TxtC_20", "12.5"}, {"TxtCUI", "RO123"}});
    chooseAgent(w, "7");
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("7"));
    auto* types = w.findChild<QComboBox*>("CmbTipClient");
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the handler
    // is called by hand. Without that call the list would show the first type while the record
    // kept "F".
    types->setCurrentIndex(0);
    w.CmbTipClient_Click();
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), tricky);
    QCOMPARE(stored(t, "RClienti", "1", "agent"), QStringLiteral("7"));
    QCOMPARE(stored(t, "RClienti", "1", "tip_client"), QStringLiteral("A"));
    QCOMPARE(stored(t, "RClienti", "1", "domeniu"), QStringLiteral("ALIM"));
    // Compared as a number because the text form depends on the column's scale and the engine:
    // 12.5 and 12.50 must both pass.
    QCOMPARE(stored(t, "RClienti", "1", "comision").toDouble(), 12.5);
    QCOMPARE(stored(t, "RClienti", "1", "cui"), QStringLiteral("RO123"));
    // The address was not typed, so the column receives the same "0" filler that the name box
    // showed after Adaugare. Code that reads these columns has to expect "0" as well as an empty
    // value.
    QCOMPARE(stored(t, "RClienti", "1", "adresa"), QStringLiteral("0"));
    QCOMPARE(stored(t, "RClienti", "1", "comisionare"), QStringLiteral("1"));
    QCOMPARE(stored(t, "RClienti", "1", "atent_client"), QStringLiteral("D"));
    // Only the first ten characters are parsed, so a date column that comes back with a time part,
    // as in 2026-03-05T00:00:00, still gives a valid ISO date.
    QCOMPARE(QDate::fromString(stored(t, "RClienti", "1", "data_eliberarii").left(10), Qt::ISODate),
             QDate::currentDate());
    // The fields keep the client, now with its code; a second save needs a new start.
    QCOMPARE(text(w, "TxtC_0"), QStringLiteral("1"));
    QCOMPARE(text(w, "TxtC_1"), tricky);
    QVERIFY(!w.panel()->action("Salvare")->isEnabled());
    QVERIFY(w.panel()->action("Adaugare")->isEnabled());

    for (const char* name : {"Beta", "Gama"}) {
        press(w, "Adaugare");
        type(w, {{"TxtC_1", name}});
        press(w, "Salvare");
    }
    QCOMPARE(stored(t, "RClienti", "3", "denumire"), QStringLiteral("Gama"));
    // Beta, Gama and O'Brien in name order give codes 2, 3, 1. Client 1 is therefore the last row,
    // which the deletion below relies on.
    QCOMPARE(gridCodes(w), (QStringList{"2", "3", "1"}));  // by name

    selectCode(w, "2");
    // Modificare() reports whether a stored client is loaded for changing: true here after a row
    // is selected, false in refusedSaveKeepsWhatWasTyped while a new record is being typed.
    // Selecting the row also publishes the code in Module1::Client_curent.
    QVERIFY(w.Modificare());
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("Beta"));
    QCOMPARE(Module1::Client_curent, QStringLiteral("2"));
    type(w, {{"TxtC_1", "Beta Nou"}, {"CkBlocat", "1"}});
    press(w, "Salvare");
    QVERIFY(p.shown.empty());
    QCOMPARE(stored(t, "RClienti", "2", "denumire"), QStringLiteral("Beta Nou"));
    QCOMPARE(stored(t, "RClienti", "2", "blocare"), QStringLiteral("1"));
    // Still three rows: saving a loaded client must update it in place and not insert a copy under
    // a new code.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti"), 3);

    // Deleting the last row leaves the row before it current.
    selectCode(w, "1");
    // The answer has to be queued before the key is pressed, because the question is asked and
    // answered inside the press. Queued later, it would be left over for the next question.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.shown.back().text, QStringLiteral("Sigur doriti stergerea clientului?:"));
    QCOMPARE(p.shown.back().title, "CRM" + QString(7, ' ') + "Stergere inregistrari");
    QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("<none>"));
    QCOMPARE(gridCodes(w), (QStringList{"2", "3"}));
    // The list was 2, 3, 1 and the row at index 2 is gone, so index 1, client 3, becomes current.
    // Being current is not being loaded: the code box is empty and Stergere is disabled, so a
    // second press cannot delete client 3 by accident.
    QCOMPARE(w.panel()->list()->currentIndex().row(), 1);
    QCOMPARE(text(w, "TxtC_0"), QString());
    QVERIFY(!w.panel()->action("Stergere")->isEnabled());

    // No keeps the client but still empties the fields.
    selectCode(w, "3");
    // No answer is queued this time, and the test counts on the prompter then giving something
    // other than Yes.
    press(w, "Stergere");
    QCOMPARE(stored(t, "RClienti", "3", "denumire"), QStringLiteral("Gama"));
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("0"));
    QVERIFY(!w.panel()->action("Salvare")->isEnabled());
}

// Each row spoils one box of an otherwise valid new client. The values are set without leaving the
// box, so the checks made by TxtC_LostFocus do not run and the save has to refuse them by itself.
// That matters most for "12x", which leaving the box lets stand, as leavingABox_data shows.
void TstClienti::refusedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "TxtC_1" << "" << "Informatii nule, nu se poate face salvarea!";
    QTest::newRow("name of blanks: used to be stored empty")
        << "TxtC_1" << "   " << "Informatii nule, nu se poate face salvarea!";
    QTest::newRow("commission over 99.99 never left: used to be stored")
        << "TxtC_20" << "150" << "Comision maxim = 99.99% !";
    QTest::newRow("commission not a number") << "TxtC_20" << "12x"
                                             << "Comision (%): numar incorect (zecimale cu punct)";
    QTest::newRow("creation date not a date") << "TxtC_19" << "31.02.2026" << "Data creare: Data incorecta!";
}

void TstClienti::refusedSaveKeepsWhatWasTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    press(w, "Adaugare");
    // Two calls on purpose: the first makes the record complete, the second overwrites just the
    // box under test, which may be the name itself. The address serves as a witness that the other
    // boxes survive the refusal.
    type(w, {{"TxtC_1", "Alfa"}, {"TxtC_3", "Str. Lunga 1"}});
    type(w, {{box, typed}});
    press(w, "Salvare");
    // Comparing the whole list allows exactly one message, so a save that complains twice or goes
    // on to a database error fails here.
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(text(w, "TxtC_3"), QStringLiteral("Str. Lunga 1"));
    QCOMPARE(w.panel()->textOf(box), typed);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti"), 0);
    // After the refusal the window must still be adding: not switched to changing a stored client,
    // and with Salvare enabled so the user can correct the box and press it again.
    QVERIFY(!w.Modificare());
    QVERIFY(w.panel()->action("Salvare")->isEnabled());
}

void TstClienti::leavingABox_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");  // "" for none
    QTest::newRow("date empty") << 19 << "" << "" << "";
    QTest::newRow("date 31.02") << 19 << "31.02.2006" << "" << "Data incorecta!";
    QTest::newRow("date a word") << 19 << "ieri" << "" << "Data incorecta!";
    QTest::newRow("date kept") << 19 << "05.03.2006" << "05.03.2006" << "";
    QTest::newRow("commission empty") << 20 << "" << "0" << "";
    QTest::newRow("commission a word") << 20 << "mult" << "0" << "";
    QTest::newRow("commission 0.00") << 20 << "0.00" << "0" << "";
    QTest::newRow("commission 99.99") << 20 << "99.99" << "99.99" << "";
    QTest::newRow("commission 100") << 20 << "100" << "0" << "Comision maxim = 99.99% !";
    QTest::newRow("commission 100.5") << 20 << "100.5" << "0" << "Comision maxim = 99.99% !";
    QTest::newRow("commission -5") << 20 << "-5" << "-5" << "";
    QTest::newRow("commission 12x") << 20 << "12x" << "12x" << "";
}

void TstClienti::leavingABox()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    press(w, "Adaugare");
    const QString box = "TxtC_" + QString::number(index);
    type(w, {{box, typed}});
    // The window is not shown, so no real focus change can happen; the handler is called directly
    // with the index of the box that was left.
    w.TxtC_LostFocus(index);
    QCOMPARE(w.panel()->textOf(box), after);
    QCOMPARE(p.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(p.shown.back().title, index == 19 ? QStringLiteral("Data calendaristica") : QStringLiteral("Comision"));
}

// The rule behind the rows: the next code is one more than the highest number found among the
// series' own rows, the tables that refer to them and the counter, within one company and year.
// The holders matter because a code whose client is gone may still sit in contacts or documents,
// and giving it again would attach them to a stranger.
void TstClienti::nextCode_data()
{
    QTest::addColumn<bool>("prospect");
    QTest::addColumn<QStringList>("held");  // table/code, or table/code/company/year
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("counter");  // the series' counter row, -1: none yet
    QTest::newRow("first of the year") << false << QStringList{} << "1" << -1;
    // As text "9" sorts above "10", which would give 10, a code already taken. As numbers the
    // highest is 10 and the next is 11.
    QTest::newRow("codes compared as numbers") << false << QStringList{"RClienti/9", "RClienti/10"} << "11" << -1;
    // 50 belongs to company S2 and 60 to the year 2025, so only 4 counts for S1 in 2026 and the
    // result is 5.
    QTest::newRow("other companies and years not counted")
        << false << QStringList{"RClienti/50/S2/2026", "RClienti/60/S1/2025", "RClienti/4"} << "5" << -1;
    QTest::newRow("codes that are not numbers ignored")
        << false << QStringList{"RClienti/A7", "RClienti/12b", "RClienti/2"} << "3" << -1;
    QTest::newRow("deleted highest client with contacts: its code used to be given again")
        << false << QStringList{"RClienti/3", "RContacte/8"} << "9" << -1;
    // The three holders count as 12, 77 and 13, so the highest is 77 and the next code is 78,
    // written without the zeros.
    QTest::newRow("a code written with leading zeros counts by its number")
        << false << QStringList{"RClienti/12", "RContacte/0000000000077", "RFacturi/013"} << "78" << -1;
    QTest::newRow("held by an offer") << false << QStringList{"RClienti/3", "Oferte/12"} << "13" << -1;
    QTest::newRow("held by an order") << false << QStringList{"Comenzi/14"} << "15" << -1;
    QTest::newRow("held by an invoice") << false << QStringList{"RFacturi/16"} << "17" << -1;
    QTest::newRow("held by a payment") << false << QStringList{"RPlati/18"} << "19" << -1;
    QTest::newRow("prospect codes apart from clients") << true << QStringList{"RClienti/40", "RProspecti/2"} << "3" << -1;
    QTest::newRow("deleted highest prospect with contacts: its code used to be given again")
        << true << QStringList{"RProspecti/2", "RContacte_prospecti/6"} << "7" << -1;
    // Client 3 is the highest row but the counter stands at 5, meaning 4 and 5 were given and
    // deleted. The larger of the two wins, so the next is 6. In the rows that follow, the counter
    // is the smaller one and the stored codes decide: 5 against 9 gives 10.
    QTest::newRow("counter: a deleted client's code is not given again")
        << false << QStringList{"RClienti/3"} << "6" << 5;
    QTest::newRow("counter behind clients brought in by another path")
        << false << QStringList{"RClienti/6", "RClienti/9"} << "10" << 5;
    QTest::newRow("counter behind a holder") << false << QStringList{"RClienti/2", "RContacte/6"} << "7" << 5;
    // The foreign counters are set to 90 by the loop in nextCode, so using one by mistake would
    // give 91 instead of 3.
    QTest::newRow("counter of another company or year not used")
        << false << QStringList{"RClienti/2", "Contoare/RClienti/S2", "Contoare/RClienti/S1/2025"} << "3" << -1;
    QTest::newRow("prospects counted apart") << true << QStringList{"RProspecti/1", "Contoare/RClienti/S1"} << "2" << -1;
}

void TstClienti::nextCode()
{
    QFETCH(bool, prospect);
    QFETCH(QStringList, held);
    QFETCH(QString, next);
    TestDb t;
    prepare(t);
    QFETCH(int, counter);
    // Writes a counter row directly, bypassing nextCode(), to start a case from a counter that is
    // ahead of the stored rows, behind them, or belongs to another series, company or year.
    const auto setCounter = [&](const QString& series, const QString& company, const QString& year, int last) {
        db::Query(t.fixture(), "INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES (?, ?, ?, ?)")
            .exec({company, year, series, last});
    };
    for (const QString& h : held) {
        // The parts left out fall back to S1 and 2026: "RClienti/4" means company S1 in 2026,
        // "RClienti/60/S1/2025" names both. For a Contoare entry the second part is the series
        // instead of a code.
        const QStringList part = h.split('/');
        if (part[0] == "Contoare")
            setCounter(part[1], part.value(2, "S1"), part.value(3, kYear), 90);
        else
            holdCode(t, part[0], part[1], part.value(2, "S1"), part.value(3, kYear));
    }
    const crm::Kind kind = prospect ? crm::Kind::Prospect : crm::Kind::Client;
    const QString series = prospect ? "RProspecti" : "RClienti";
    // -1 means that the series has no counter row at all, so the first call has to create one.
    // This is a different case from a counter standing at 0.
    if (counter >= 0) setCounter(series, "S1", kYear, counter);
    QCOMPARE(crm::nextCode(db::connection(), kind, {"S1", kYear}), next);
    // The code taken is recorded: the next one follows it without searching the rows again.
    QCOMPARE(crm::nextCode(db::connection(), kind, {"S1", kYear}), QString::number(next.toInt() + 1));
    // Both calls above took a code though no client was inserted between them, so the counter must
    // have moved twice. For the row expecting 78 the calls return 78 and 79, and ultim ends at 79.
    QCOMPARE(count(t, QStringLiteral("SELECT ultim FROM Contoare WHERE societate='S1' AND ex_fin='%1' AND serie='%2'")
                          .arg(kYear, series)),
             next.toInt() + 1);
}

// Each kind of holder has its own message, so the user learns what keeps the client. Only holders
// of the same year count: an order of 2025 does not stop the deletion of the 2026 client with the
// same code.
void TstClienti::deletion_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");  // "" when deleted
    QTest::newRow("with an order") << "Comenzi" << kYear << "Clientul nu poate fi sters deoarece are comenzi.";
    QTest::newRow("order of another year does not keep it") << "Comenzi" << "2025" << "";
    QTest::newRow("with an offer: used to be deleted, leaving the offer to nobody")
        << "Oferte" << kYear << "Clientul nu poate fi sters deoarece are oferte.";
    QTest::newRow("with a contact: used to be deleted")
        << "RContacte" << kYear << "Clientul nu poate fi sters deoarece are contacte.";
    QTest::newRow("with an invoice") << "RFacturi" << kYear << "Clientul nu poate fi sters deoarece are facturi.";
    QTest::newRow("with a payment") << "RPlati" << kYear << "Clientul nu poate fi sters deoarece are plati.";
}

void TstClienti::deletion()
{
    QFETCH(QString, holder);
    QFETCH(QString, year);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    holdCode(t, "RClienti", "1");
    // The holder carries the client's code and company, and differs from it at most in the year.
    // The link is by these values, so nothing else ties the two rows together.
    holdCode(t, holder, "1", "S1", year);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    selectCode(w, "1");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "RClienti", "1", "client"), message.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("1"));
    // The confirmation is asked in both cases and comes first, so one message means deleted and
    // two mean confirmed and then refused.
    QCOMPARE(p.shown.size(), message.isEmpty() ? size_t(1) : size_t(2));
    if (!message.isEmpty()) {
        QCOMPARE(p.shown.back().text, message);
        QCOMPARE(p.shown.back().title, "CRM" + QString(9, ' ') + "Stergere clienti");
        QCOMPARE(p.shown.back().icon, ui::Icon::Exclamation);
    }
    QCOMPARE(text(w, "TxtC_0"), QString());  // emptied either way
}

// Starting from agent 7, whose user is ION. Moving to agent 3 takes the contacts to 3 and the
// offers and orders to ANA, the user on that mark. "liber" has no user, so the documents stay with
// ION and the contacts go under 0. In the clash row nothing may move, so the old agent is expected
// everywhere.
void TstClienti::agentChange_data()
{
    QTest::addColumn<QString>("agent");
    QTest::addColumn<bool>("clash");  // agent 3 already has a contact under the same key
    QTest::addColumn<QString>("clientAgent");
    QTest::addColumn<QString>("contactAgent");
    QTest::addColumn<QString>("documentsUser");
    QTest::addColumn<QString>("message");
    QTest::newRow("to an agent with a mark") << "3" << false << "3" << "3" << "ANA" << "";
    QTest::newRow("to liber: only the contacts, under agent 0 as a converted prospect's: used to be liber")
        << "liber" << false << "liber" << "0" << "ION" << "";
    QTest::newRow("contact clash: used to leave the client half moved")
        << "3" << true << "7" << "7" << "ION" << kSaveFailed;
}

void TstClienti::agentChange()
{
    QFETCH(QString, agent);
    QFETCH(bool, clash);
    QFETCH(QString, clientAgent);
    QFETCH(QString, contactAgent);
    QFETCH(QString, documentsUser);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    // Two clients of the same agent get the same set of rows. Only client 1 is moved, so client 2
    // shows whether the updates are limited to one client or sweep up everything the agent has.
    for (const char* code : {"1", "2"}) {
        holdCode(t, "RClienti", code);
        holdCode(t, "RContacte", code);
        holdCode(t, "Oferte", code);
        holdCode(t, "Comenzi", code);
    }
    // A second contact for client 1, so that a move which handles just one row is noticed: two
    // must arrive under the new agent.
    holdCode(t, "RContacte", "1");
    // Copies the client's contacts to agent 3 with the same date and number. Moving the originals
    // from 7 to 3 then gives keys that already exist, and the database refuses the move.
    if (clash)
        db::Query(t.fixture(), "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt) "
                               "SELECT societate, ex_fin, '3', client, data_crt, nr_crt FROM RContacte WHERE client='1'")
            .exec();
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    selectCode(w, "1");
    type(w, {{"TxtC_1", "Nume nou"}});
    chooseAgent(w, agent);
    press(w, "Salvare");
    QCOMPARE(p.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(stored(t, "RClienti", "1", "agent"), clientAgent);
    // The rename and the move stand or fall together. When the contacts cannot move, the name
    // typed in the same save must not be stored either, so "Firma 1" is still expected.
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), message.isEmpty() ? QStringLiteral("Nume nou") : QStringLiteral("Firma 1"));
    const int moved = count(t, "SELECT COUNT(*) FROM RContacte WHERE client='1' AND agent=?", {contactAgent});
    QCOMPARE(moved, 2);
    // Looks from the old agent's side: none may be left behind after a move, and both must still
    // be there after a refused one.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE client='1' AND agent='7'"), contactAgent == "7" ? 2 : 0);
    for (const char* table : {"Oferte", "Comenzi"}) {
        QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1 WHERE client='1' AND utiliz=?").arg(table), {documentsUser}), 1);
        // The other client of the agent stays where it was.
        QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1 WHERE client='2' AND utiliz='ION'").arg(table)), 1);
    }
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE client='2' AND agent='7'"), 1);
    if (!message.isEmpty()) QCOMPARE(text(w, "TxtC_1"), QStringLiteral("Nume nou"));
}

// The Module1 statics are shared by all windows, so they may change while this one is open. The
// window has to save by the code, company and year it loaded or lists itself. Taking them from the
// statics would rename client 2 or write into S2 and 2025.
void TstClienti::saveActsOnTheWindowsOwnRecord()
{
    TestDb t;
    prepare(t);
    holdCode(t, "RClienti", "1");
    holdCode(t, "RClienti", "2");
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    selectCode(w, "1");
    // Another window picks another client, company and year meanwhile.
    Module1::Client_curent = "2";
    Module1::Societate_curenta = "S2";
    Module1::Ex_fin_curent = "2025";
    type(w, {{"TxtC_1", "Schimbat"}});
    press(w, "Salvare");
    QVERIFY(p.shown.empty());
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("Schimbat"));
    QCOMPARE(stored(t, "RClienti", "2", "denumire"), QStringLiteral("Firma 2"));

    press(w, "Adaugare");
    type(w, {{"TxtC_1", "Nou"}});
    press(w, "Salvare");
    // Adding is held to the same rule: with the statics still at S2 and 2025, the new client gets
    // code 3, following the two clients of S1 in 2026.
    QCOMPARE(stored(t, "RClienti", "3", "denumire"), QStringLiteral("Nou"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti WHERE societate<>'S1' OR ex_fin<>?", {kYear}), 0);

    // A client deleted by another workstation is not written back by an update.
    selectCode(w, "2");
    // The row disappears after it was loaded, so the update finds nothing to change. That has to
    // be reported: taken for success it would lose the typing, and turned into an insert it would
    // bring back a client that someone deleted.
    db::Query(t.fixture(), "DELETE FROM RClienti WHERE client='2'").exec();
    type(w, {{"TxtC_1", "Inviat"}});
    press(w, "Salvare");
    QCOMPARE(p.texts().last(), QStringLiteral("Inregistrarea nu mai exista (a fost stearsa intre timp)."));
    QCOMPARE(stored(t, "RClienti", "2", "denumire"), QStringLiteral("<none>"));
}

// Makes two saves overlap for certain instead of by luck. A second thread takes a code, inserts
// its client and keeps the transaction open; only then does the window save. The window's save has
// to wait for the commit and then see code 1 as taken.
void TstClienti::twoWorkstationsNeverLoseARow()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    press(w, "Adaugare");
    type(w, {{"TxtC_1", "Statia 1"}});

    // The second workstation has taken the next code and not yet committed.
    QSemaphore holding;
    QString heldCode;
    QThread* other = QThread::create([&] {
        {
            // A Qt SQL connection may be used only in the thread that opened it, so the second
            // station opens its own here. The blocks around it end the transaction and the
            // connection object before removeDatabase(), which needs every copy of the connection
            // gone.
            QSqlDatabase conn = db::openConnection(db::sessionSpec(), QStringLiteral("statia2"));
            {
                db::Transaction tx(conn);
                // Taken before the code is read and held until the transaction ends. Reading first
                // would let two stations see the same highest code before either one waits.
                db::serialiseSeries(conn, "RClienti", "S1", kYear);
                heldCode = crm::nextCode(conn, crm::Kind::Client, {"S1", kYear});
                db::Query(conn, "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)")
                    .exec({"S1", kYear, heldCode, "Statia 2"});
                holding.release();
                // Keeps the transaction open while the main thread presses Salvare. With an
                // immediate commit the window would simply find code 1 stored, and the waiting
                // would go untested.
                QThread::msleep(1500);
                tx.commit();
            }
            conn.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("statia2"));
    });
    other->start();
    holding.acquire();
    press(w, "Salvare");
    // heldCode is written by the other thread without a lock, so it may be read only after wait()
    // has returned. The thread object also has to be finished before it is deleted.
    other->wait();
    delete other;
    QCOMPARE(heldCode, QStringLiteral("1"));

    // The second save waits for the first to commit and reads the new highest code: no conflict
    // for the user to answer (on PostgreSQL both used to read the same code).
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("Statia 2"));
    QCOMPARE(stored(t, "RClienti", "2", "denumire"), QStringLiteral("Statia 1"));
    QCOMPARE(text(w, "TxtC_0"), QStringLiteral("2"));
}

// Payments are among the tables searched for the highest code, so dropping RPlati makes that
// search fail. The failure must come out as the general save error and not as a numbering
// conflict, which would send the user to repeat a save that cannot work.
void TstClienti::onlyADuplicateIsAConflict()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    press(w, "Adaugare");
    type(w, {{"TxtC_1", "Alfa"}});
    // Reading the highest code fails: nothing may be stored without one.
    // (On a server its parts name it, and go without what names them.)
    db::execDirect(t.fixture(), t.engine() == db::Engine::Postgres ? "DROP TABLE RPlati CASCADE" : "DROP TABLE RPlati");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{kSaveFailed});
    QCOMPARE(p.shown.back().title, kSaveTitle);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti"), 0);
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("Alfa"));
    // No code may appear for a client that was not stored. The box stays empty, the name is kept
    // and Salvare stays enabled, so the window is where it was before the press.
    QCOMPARE(text(w, "TxtC_0"), QString());
    QVERIFY(w.panel()->action("Salvare")->isEnabled());
}

void TstClienti::agentOfTypeASeesOnlyHisOwn()
{
    TestDb t;
    prepare(t);
    // Agent 7 is ION's mark and owns clients 1 and 10. Client 2 belongs to agent 3 and client 3 to
    // nobody; both must stay hidden, so being free does not make a client visible to an agent of
    // type A.
    holdCode(t, "RClienti", "1", "S1", kYear, "7");
    holdCode(t, "RClienti", "2", "S1", kYear, "3");
    holdCode(t, "RClienti", "3", "S1", kYear, "liber");
    holdCode(t, "RClienti", "10", "S1", kYear, "7");
    // Has to come after prepare(), which sets the current user to ADMIN. Only the application's
    // user changes here; the database session stays the administrator's.
    Module1::Utilizator_curent = "ION";
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    // What his mark leaves greyed is said once, as the window opens.
    QCOMPARE(p.texts(), QStringList{"Utilizatorul ION are in societatea S1, anul 2026, marca de tip \"A - Agent\"; "
                                    "de aceea nu poate folosi in aceasta fereastra: \"Salvare\" dupa \"Adaugare\", "
                                    "\"Tip client\", \"Intra in calculul comisionului agentului\"."});
    QCOMPARE(p.shown[0].icon, ui::Icon::Information);
    QCOMPARE(gridCodes(w), (QStringList{"1", "10"}));
    auto* agents = w.findChild<QComboBox*>("CmbRepar");
    QCOMPARE(agents->count(), 1);
    QCOMPARE(agents->itemText(0), QStringLiteral("    7 - Popescu Ion"));
    QVERIFY(!w.findChild<QComboBox*>("CmbTipClient")->isEnabled());
    QVERIFY(!w.panel()->control("CkComis")->isEnabled());
    // The first click on the code column sorts upwards and the second downwards, giving 10, 1. The
    // clicks also show that sorting rebuilds the list without losing the limit to his own clients.
    clickHeader(w, 0);
    clickHeader(w, 0);
    QCOMPARE(gridCodes(w), (QStringList{"10", "1"}));

    // He cannot add a client, and a loaded client's creation date is not his to change.
    press(w, "Adaugare");
    QCOMPARE(text(w, "TxtC_18"), QStringLiteral("7"));
    QVERIFY(!w.panel()->action("Salvare")->isEnabled());
    selectCode(w, "1");
    QVERIFY(!w.panel()->control("TxtC_19")->isEnabled());
    type(w, {{"TxtC_1", "Al meu"}});
    press(w, "Salvare");
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("Al meu"));
    QCOMPARE(gridCodes(w), (QStringList{"1", "10"}));

    // His mark of the company chosen counts, not the one the window opened on.
    db::Query(t.fixture(), "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S2", kYear, 5, "Popescu", "Ion", "ION", "A"});
    // In S1 he becomes type S while his new mark in S2 is type A, the reverse of how the window
    // opened. S2 then lists only client 1 of his agent 5, and S1 lists all four clients, with the
    // client type enabled again.
    db::Query(t.fixture(), "UPDATE RAgenti SET tip_agent='S' WHERE societate='S1'").exec();
    holdCode(t, "RClienti", "1", "S2", kYear, "5");
    holdCode(t, "RClienti", "2", "S2", kYear, "6");
    auto* company = w.findChild<QComboBox*>("CmbSocietate");
    company->setCurrentIndex(company->findText("A doua SRL"));
    w.CmbSocietate_Click();
    QCOMPARE(gridCodes(w), QStringList{"1"});
    company->setCurrentIndex(company->findText("Prima SRL"));
    w.CmbSocietate_Click();
    QCOMPARE(gridCodes(w).size(), 4);
    QVERIFY(w.findChild<QComboBox*>("CmbTipClient")->isEnabled());
    // The same limits in another company are not told again.
    QCOMPARE(p.shown.size(), size_t(1));
}

// The counterpart of agentOfTypeASeesOnlyHisOwn: a user with a mark of type S may add clients. The
// mark is made by hand in the agents window, so the test also depends on the focus order there.
void TstClienti::administratorAsHisOwnAgentAddsClients()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    {
        // ADMIN gives himself a mark: the only user the list offers on a new installation.
        frmAgenti agents;
        agents.Form_Load();
        agents.show();
        QVERIFY(QTest::qWaitForWindowActive(&agents));
        masters::MasterPanel* panel = agents.panel();
        panel->action("Adaugare")->trigger();
        // Each entry is followed by Enter, which moves to the next box; the two empty ones step
        // over boxes left as they are. After five Enters the focus must be on the user list, so a
        // box added before it makes the check below fail.
        for (const char* typed : {"9", "Pelomar", "Admin", "", ""}) {
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        auto* users = agents.findChild<QComboBox*>("CmbUtiliz");
        QCOMPARE(QApplication::focusWidget(), users);
        testsupport::pickItem(users, "ADMIN");
        QCOMPARE(panel->textOf("TxtC_7"), QStringLiteral("S"));
        auto* slot = agents.findChild<QLineEdit*>("TxtCodProfit");
        // Presses Enter until the wanted box has the focus, at most 12 times. The limit stops a
        // loop that would not end if the box were out of reach, and the comparison after it then
        // reports the failure.
        for (int i = 0; i < 12 && QApplication::focusWidget() != slot; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), slot);
        QTest::keyClicks(slot, "01");
        panel->action("Salvare")->trigger();
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    }
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RAgenti WHERE utiliz='ADMIN' AND tip_agent='S'"), 1);

    frmClienti w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(w, "Adaugare");
    QVERIFY(w.panel()->action("Salvare")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.panel()->control("TxtC_1"));
    QTest::keyClicks(QApplication::focusWidget(), "Tipografia Noua");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", text(w, "TxtC_0"), "denumire"), QStringLiteral("Tipografia Noua"));
}

void TstClienti::headerClicksSort()
{
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    // The codes and names are chosen so that the orders differ. By name they run 10, 2, 9 and as
    // numbers 2, 9, 10. As text the codes would again run 10, 2, 9, so a sort by text could not
    // pass for a numeric one.
    for (const auto& [code, name] : {std::pair{"9", "Cazan"}, {"10", "Albu"}, {"2", "Barbu"}})
        db::Query(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)")
            .exec({"S1", kYear, code, name});
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    QCOMPARE(gridCodes(w), (QStringList{"10", "2", "9"}));  // by name
    clickHeader(w, 0);
    QCOMPARE(gridCodes(w), (QStringList{"2", "9", "10"}));  // codes as numbers
    clickHeader(w, 1);
    // The direction belongs to the grid and not to the column: the first click sorted upwards, so
    // this one sorts downwards although it is the first on the names. Cazan, Barbu, Albu gives 9,
    // 2, 10.
    QCOMPARE(gridCodes(w), (QStringList{"9", "2", "10"}));  // one direction, flipped by each click
    auto* company = w.findChild<QComboBox*>("CmbSocietate");
    company->setCurrentIndex(company->findText("A doua SRL"));
    w.CmbSocietate_Click();
    company->setCurrentIndex(company->findText("Prima SRL"));
    w.CmbSocietate_Click();
    QCOMPARE(gridCodes(w), (QStringList{"10", "2", "9"}));  // a company chosen lists by name again
    QCOMPARE(w.panel()->list()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cod client"));
}

void TstClienti::observationsAndEnter()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(w, "Adaugare");

    // Enter goes down the window; in the observations it starts a new line.
    for (const auto& [from, to] : {std::pair{"TxtC_1", "CmbDomenii"}, {"TxtC_17", "TxtRC"}, {"TxtC_20", "CmbRepar"}}) {
        QWidget* box = w.findChild<QWidget*>(from);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(to));
    }
    auto* obs = w.findChild<QPlainTextEdit*>("TxtC_22");
    obs->setPlainText("rand 1");
    obs->setFocus();
    // setPlainText() leaves the cursor at the start, where Enter would put the new line before the
    // text. Moving to the end gives "rand 1" followed by the line break.
    obs->moveCursor(QTextCursor::End);
    QTest::keyClick(obs, Qt::Key_Return);
    QCOMPARE(obs->toPlainText(), QStringLiteral("rand 1\n"));

    // The editor writes into this window's box, whichever window loaded last.
    Module1::Forma_curenta = "Agenti";
    // Stands in for the user in the modal editor: it fills the box, presses Ok and hands back the
    // dialog's result. It has to be queued before CmdObs_Click(), which does not return until the
    // editor is closed.
    p.modalHandlers.push_back([](QDialog& d) {
        d.findChild<QPlainTextEdit*>("TxtObs")->setPlainText("din editor");
        d.findChild<QPushButton*>("Ok")->click();
        return d.result();
    });
    w.findChild<QWidget*>("CmdObs")->setFocus();
    w.CmdObs_Click();
    QCOMPARE(p.modals, QStringList{"frmObs"});
    QCOMPARE(obs->toPlainText(), QStringLiteral("din editor"));
}

void TstClienti::eightWorkstationsNumberWithoutConflicts_data()
{
    QTest::addColumn<bool>("oneAgent");
    QTest::newRow("all under one agent: saves used to be refused as conflicts") << true;
    QTest::newRow("each under his own agent: contacts used to share numbers") << false;
}

// Eight stations each save six clients and six contacts at once, through crm::insertRecord and
// insertContact without windows. Both have to number their rows under load without a refused save,
// whether the stations share an agent or not.
void TstClienti::eightWorkstationsNumberWithoutConflicts()
{
    QFETCH(bool, oneAgent);
    TestDb t;
    prepare(t);
    holdCode(t, "RClienti", "1", "S1", kYear, "7");
    constexpr int kStations = 8, kSaves = 6;
    const QDate day(2026, 5, 4);
    const QStringList failures = testsupport::atOnce(kStations, kSaves, [&](QSqlDatabase conn, int s, int i) {
        // With separate agents each station uses 10 + s, so locking or counting by agent would not
        // keep the stations apart. All contacts still go to client 1, where their numbers must not
        // repeat.
        const QString agent = oneAgent ? QStringLiteral("7") : QString::number(10 + s);
        crm::insertRecord(conn, crm::Kind::Client, {"S1", kYear},
                          {{"denumire", QStringLiteral("Client %1-%2").arg(s).arg(i)}, {"domeniu", "AUTO"}, {"agent", agent}});
        crm::contacts::ContactTexts contact;
        contact.day = core::dateToText(day);
        contact.type = QStringLiteral("TEL");
        contact.notes = QStringLiteral("statia %1, vizita %2").arg(s).arg(i);
        crm::contacts::insertContact(conn, crm::contacts::Party::Client, {"S1", kYear, agent, "1"}, contact);
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('|')));
    const int total = kStations * kSaves;
    // 8 times 6 is 48 new clients, plus the one there from the start: 49. As 49 different codes
    // with a highest of 49, they are exactly 1 to 49, with nothing repeated and no gap.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti WHERE societate='S1'"), total + 1);
    QCOMPARE(count(t, "SELECT COUNT(DISTINCT client) FROM RClienti WHERE societate='S1'"), total + 1);
    QCOMPARE(count(t, "SELECT MAX(CAST(client AS INTEGER)) FROM RClienti WHERE societate='S1'"), total + 1);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE client='1'"), total);
    QCOMPARE(count(t, "SELECT COUNT(DISTINCT nr_crt) FROM RContacte WHERE client='1'"), total);
}

void TstClienti::aStaleLoadIsNotSavedOver()
{
    // One workstation moves the client to another agent and changes its phone; the other renames
    // it from a screen loaded before: the rename is refused and changes nothing.
    TestDb t;
    prepare(t);
    holdCode(t, "RClienti", "1", "S1", kYear, "7");
    holdCode(t, "RContacte", "1");
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    // The window has to load the client before the other station changes it; what it read here is
    // what its save is later checked against.
    selectCode(w, "1");
    {
        QSqlDatabase other = t.fixture();
        const auto loaded = crm::loadRecord(other, crm::Kind::Client, {"S1", kYear}, "1");
        QVERIFY(loaded);
        values::Record changed = *loaded;
        // The code is the key and is passed to updateRecord() separately, so it is taken out of
        // the values to write. The last argument is the record as it was loaded, which lets the
        // update notice that someone else has changed the row since.
        changed.remove("client");
        changed["agent"] = "3";
        changed["telefon1"] = "0744 111 222";
        crm::updateRecord(other, crm::Kind::Client, {"S1", kYear}, "1", changed, *loaded);
    }
    type(w, {{"TxtC_1", "Nume nou"}});
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(p.shown.back().icon, ui::Icon::Exclamation);
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("Firma 1"));
    QCOMPARE(stored(t, "RClienti", "1", "agent"), QStringLiteral("3"));
    QCOMPARE(stored(t, "RClienti", "1", "telefon1"), QStringLiteral("0744 111 222"));
    // The contact moved along with the agent although no window was involved, so that step belongs
    // to updateRecord() and holds for any caller.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE client='1' AND agent='3'"), 1);
    QCOMPARE(text(w, "TxtC_1"), QStringLiteral("Nume nou"));  // what was typed stays

    // Loaded again, the record is saved.
    selectCode(w, "1");
    type(w, {{"TxtC_1", "Nume nou"}});
    press(w, "Salvare");
    // Still the one message from the refused save. Loading again picks up agent 3 and the new
    // phone, so the rename is now made on current data and leaves the agent at 3.
    QCOMPARE(p.texts().size(), 1);
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("Nume nou"));
    QCOMPARE(stored(t, "RClienti", "1", "agent"), QStringLiteral("3"));
}

void TstClienti::anUnreadableMarkShowsNothing()
{
    // Without its mark the window used to take the user for a supervisor and list every client.
    TestDb t;
    prepare(t);
    holdCode(t, "RClienti", "1", "S2", kYear, "3");
    Module1::Utilizator_curent = "ION";
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    // Dropped after Form_Load(), so the window opens normally and the failure comes when the new
    // company makes it read the mark again.
    db::execDirect(t.fixture(), "DROP TABLE RAgenti");
    const size_t before = p.shown.size();  // his mark's limits, told as the window opened
    chooseCompany(w, "A doua SRL");
    QCOMPARE(p.shown.size(), before + 1);  // the common error box says why
    // S2 does have a client, so an empty grid means it was held back and not merely missing. When
    // the mark cannot be read the window falls to the strictest state: no rows, no adding, no
    // agents to choose.
    QVERIFY(gridCodes(w).isEmpty());
    QVERIFY(!w.panel()->action("Adaugare")->isEnabled());
    QVERIFY(!w.findChild<QComboBox*>("CmbTipClient")->isEnabled());
    QVERIFY(!w.panel()->control("CkComis")->isEnabled());
    QCOMPARE(w.findChild<QComboBox*>("CmbRepar")->count(), 0);
}

void TstClienti::newLoginWithoutCompanyIsTold_data()
{
    QTest::addColumn<bool>("prospects");
    QTest::addColumn<QString>("type");
    QTest::newRow("client of a supervisor") << false << "S";
    QTest::newRow("prospect of an agent") << true << "A";
}

void TstClienti::newLoginWithoutCompanyIsTold()
{
    QFETCH(bool, prospects);
    QFETCH(QString, type);
    TestDb t;
    prepare(t, type);
    // ION as "Administrare utilizatori" leaves a new login: a settings row of the year, no company.
    db::Query(t.fixture(), "DELETE FROM RSetari WHERE utiliz='ION'").exec();
    db::Query(t.fixture(), "INSERT INTO RSetari (utiliz, ex_fin) VALUES ('ION', ?)").exec({kYear});
    t.addUser("ION", "parola-ion");
    t.addRights("ION", type);
    // Opens a session as ION in place of the administrator's from prepare(), so everything below
    // runs with the rights a new user really has in the database.
    t.openSession("ION", "parola-ion");
    Module1::Utilizator_curent = "ION";
    ScriptedPrompter p;
    std::unique_ptr<crm::RegisterWindow> w;
    if (prospects) w = std::make_unique<frmProspecti>();
    else w = std::make_unique<frmClienti>();
    w->Form_Load();
    QVERIFY(showActive(*w));
    // Clicks the visible toolbar button of an action with the mouse. Unlike press(), which
    // triggers the action directly, this also needs the button to be on screen, which is why the
    // window is shown first.
    const auto clickKey = [&](const char* key) {
        QAction* a = w->panel()->action(QLatin1String(key));
        for (QObject* o : a->associatedObjects())
            if (auto* button = qobject_cast<QToolButton*>(o); button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
    };
    auto* company = w->findChild<QComboBox*>("CmbSocietate");
    QCOMPARE(company->currentIndex(), -1);
    QCOMPARE(gridCodes(*w), QStringList());
    // Drops whatever was said while the window opened, such as the limits told to an agent of type
    // A, so the next comparison sees only the answer to Adaugare.
    p.shown.clear();
    // Told what is missing before anything is typed, not that a save failed.
    clickKey("Adaugare");
    QCOMPARE(p.texts(), QStringList{"Alegeti mai intai societatea!"});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QVERIFY(!w->panel()->action("Salvare")->isEnabled());

    // The company chosen in the window, the record is added there.
    testsupport::pickItem(company, "Prima SRL");
    clickKey("Adaugare");
    QCOMPARE(QApplication::focusWidget(), w->panel()->control("TxtC_1"));
    typeKeys("Alfa Print");
    p.shown.clear();
    clickKey("Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QString table = prospects ? "RProspecti" : "RClienti";
    QCOMPARE(stored(t, table, "1", "denumire"), QStringLiteral("Alfa Print"));
    // The agent of type A gets his own mark, 7, on the prospect, while the supervisor's client
    // starts as "liber". The first row also shows that type A may add prospects, though not
    // clients.
    QCOMPARE(stored(t, table, "1", "agent"), prospects ? QStringLiteral("7") : QStringLiteral("liber"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM " + table), 1);
}

// The moc file has to be included here because a class with Q_OBJECT is declared in a .cpp file.
// The test bodies below are ordinary members of the same class and run like the others; their
// order is set by the declarations, not by their place in the file.
QTEST_MAIN(TstClienti)
#include "tst_clienti.moc"

void TstClienti::typingReplacesTheNewRecordsZero()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    QVERIFY(showActive(w));
    press(w, "Adaugare");
    QCOMPARE(QApplication::focusWidget(), w.panel()->control("TxtC_1"));
    // Types real keys into the focused box instead of using setText(), which would replace the "0"
    // by itself. If the filler were not selected on Adaugare, the stored name would keep a stray
    // "0" beside the typed text.
    typeKeys("Client Unu SRL");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", "1", "denumire"), QStringLiteral("Client Unu SRL"));
}

void TstClienti::anotherCompanyForgetsTheLoadedClient()
{
    TestDb t;
    prepare(t);
    // Both companies have a client with code 1. If the window kept the loaded code after the
    // change of company, the next save or deletion would hit the S2 client with the same number,
    // and the update would find a row and report nothing.
    holdCode(t, "RClienti", "1", "S1", kYear, "7");
    holdCode(t, "RClienti", "1", "S2", kYear, "3");
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    QVERIFY(showActive(w));
    selectCode(w, "1");
    chooseCompany(w, "A doua SRL");
    QVERIFY(!w.panel()->action("Salvare")->isEnabled());
    QVERIFY(!w.panel()->action("Stergere")->isEnabled());
    // The function keys act as the toolbar does: nothing while nothing is loaded.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", "1", "agent", "S2"), QStringLiteral("3"));
    QCOMPARE(stored(t, "RClienti", "1", "denumire", "S2"), QStringLiteral("Firma 1"));

    // A client typed after the change goes into the company now listed, under a code of its own.
    w.panel()->list()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), w.panel()->control("TxtC_1"));
    typeKeys("Nou in S2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", "2", "denumire", "S2"), QStringLiteral("Nou in S2"));
    QCOMPARE(stored(t, "RClienti", "2", "denumire", "S1"), QStringLiteral("<none>"));
}

void TstClienti::tabMovesOnFromTheList()
{
    TestDb t;
    prepare(t);
    for (const char* code : {"1", "2", "3"}) holdCode(t, "RClienti", code);
    ScriptedPrompter p;
    frmClienti w;
    w.Form_Load();
    QVERIFY(showActive(w));
    // A QTableView uses Tab to move between its cells by default, which would trap the keyboard in
    // the list. The focus has to land on another widget inside the same window.
    QWidget* next = testsupport::focusAfterTab(*w.panel()->list());
    QVERIFY(next);
    QVERIFY2(next != w.panel()->list() && w.isAncestorOf(next), qPrintable(next->objectName()));
    QCOMPARE(text(w, "TxtC_0"), QStringLiteral("1"));  // the click loaded the first client
}

void TstClienti::everyBoxNamedAndWindowFits_data()
{
    QTest::addColumn<bool>("prospects");
    QTest::newRow("clients: taller than a 768-pixel screen") << false;
    QTest::newRow("prospects") << true;
}

void TstClienti::everyBoxNamedAndWindowFits()
{
    QFETCH(bool, prospects);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    std::unique_ptr<crm::RegisterWindow> w;
    if (prospects) w = std::make_unique<frmProspecti>();
    else w = std::make_unique<frmClienti>();
    w->Form_Load();
    w->show();
    // The window has to be on screen before it is measured, since the layout gets its final size
    // only when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Both helpers return what they object to, so an empty result means a pass and a failure
    // prints the offending controls or the size.
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});
    QCOMPARE(testsupport::tooLarge(*w), QString());
}
