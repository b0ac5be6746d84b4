// The client and prospect contacts windows: numbering, saving and deleting by the loaded key, the
// offer and order link, the general offer's mail hand-off, on the engine under test.

#include "CrmFixture.h"
#include "PartyTyping.h"
#include "RecordingMailer.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "crm/ClientRules.h"
#include "crm/ContactRules.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "platform/Mail.h"
#include "platform/Paths.h"
#include "reports/CrmRequests.h"
#include "shell/Launchers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace crmtest;
using namespace crm::contacts;
using testsupport::RecordingMailer;
using testsupport::TestDb;

namespace {

// Drives the two contact windows, and in places the contact rules beneath them, then compares
// stored rows, boxes and recorded prompts with what is expected. Apart from the mailto link test,
// each test builds its own TestDb and fills it through shop and addContact. A window test sets the
// user before Form_Load, which fixes the agent and the parties offered, then chooses a party, and
// a grid row where a stored contact is needed, since saving and deleting go by the key loaded from
// that row. Module1 holds session state shared by tests and windows, so it is reset before each
// test.
const QDate kDay(2026, 6, 5);

// Two contact types; clients 1 Alfa (agent 7), 2 Beta (agent 3), 3 Blocat (agent 7, blocked);
// prospects 1 Prima (agent 7), 2 Doua (agent 3), each with an address of its own.
void shop(TestDb& t, const QString& ionType = QStringLiteral("A"))
{
    // ionType decides what the user ION is offered: with A the parties of agent 7, with S every
    // unblocked one, as partiesOffered checks.
    prepare(t, ionType);
    QSqlDatabase f = t.fixture();
    db::Query type(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)");
    type.exec({"TEL", "Telefon"});
    type.exec({"INT", "Intalnire"});
    // Both party tables take the same columns, so one insert serves them. A table name cannot be a
    // bound value in SQL and goes into the text; the row values are bound.
    for (const char* table : {"RClienti", "RProspecti"}) {
        db::Query party(f, QString("INSERT INTO %1 (societate, ex_fin, client, denumire, domeniu, agent, email, blocare) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(table));
        // Codes 1 and 2 exist in both tables under different names and addresses, so a window
        // reading the wrong table shows Alfa where Prima is expected.
        const bool client = QLatin1String(table) == QLatin1String("RClienti");
        party.exec({"S1", kYear, "1", client ? "Alfa" : "Prima", "AUTO", "7", client ? "alfa@x.ro" : "prima@x.ro", "0"});
        party.exec({"S1", kYear, "2", client ? "Beta" : "Doua", "AUTO", "3", client ? "beta@x.ro" : "doua@x.ro", "0"});
        // The blocked party has agent 7, the agent ION works as, so when it is missing from his
        // list the block is the reason and not the agent.
        if (client) party.exec({"S1", kYear, "3", "Blocat", "AUTO", "7", "b@x.ro", "1"});
    }
}

// Writes the row straight into the table, past insertContact, so a test can choose the number,
// agent and year itself, even ones the window would not produce. The agent is bound as text for
// clients and as an integer for prospects. The type is TEL throughout, and the next date, offer
// and order columns are left out of the insert.
void addContact(TestDb& t, Party party, const QString& agent, const QString& client, const QDate& day, int nr,
                const QString& notes, const QString& year = kYear)
{
    db::Query(t.fixture(), QString("INSERT INTO %1 (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, obs1) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(contactTable(party)))
        .exec({"S1", year, party == Party::Client ? QVariant(agent) : QVariant(agent.toInt()), client, day, nr, "TEL", notes});
}

// A stored column of the contact with that key (agent as stored), "<none>" without it.
QString storedContact(TestDb& t, Party party, const QString& agent, const QString& client, const QDate& day, int nr,
                      const QString& column, const QString& year = kYear)
{
    // The six parts of the key are all in the condition; leaving one out could return the row of
    // another agent or year that shares the date and number.
    db::Query q(t.fixture(), QString("SELECT %1 FROM %2 WHERE societate='S1' AND ex_fin=? AND agent=? AND client=? "
                                     "AND data_crt=? AND nr_crt=?").arg(column, contactTable(party)));
    // The agent is bound the way addContact binds it, as text for clients and as an integer for
    // prospects.
    if (!q.exec({year, party == Party::Client ? QVariant(agent) : QVariant(agent.toInt()), client, day, nr}).next())
        return QStringLiteral("<none>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.text(0).trimmed();
}

// Stops the whole run on an unknown name, since callers use the pointer at once. QVERIFY is no
// help here: on failure it returns without a value, which a function returning a pointer cannot
// do.
QLineEdit* box(QWidget& w, const char* name)
{
    auto* b = w.findChild<QLineEdit*>(QLatin1String(name));
    if (!b) qFatal("no box %s", name);
    return b;
}

QString text(QWidget& w, const char* name)
{
    return box(w, name)->text();
}

// setText moves no focus, so the checks made when a box is left do not run; tests that need them
// call the LostFocus handler or use typeOver. QMap goes through the boxes in the order of their
// names, not as written in the call.
void typeInto(QWidget& w, const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) box(w, qPrintable(it.key()))->setText(it.value());
}

// Gives null for an unknown name, unlike box, so the name passed must be that of an existing
// action.
QAction* key(QWidget& w, const char* name)
{
    return w.findChild<QAction*>(QLatin1String(name));
}

// Triggering the action leaves the focus where it is, so a box still being edited is not left
// before the action runs.
void press(QWidget& w, const char* name)
{
    key(w, name)->trigger();
}

// Setting the index from code does not emit activated, so the window's handler is called by hand;
// otherwise the combo would show the type without the window having taken it. A code not in the
// list gives index -1 and clears the choice.
void chooseType(crm::ContactsWindow& w, const QString& code)
{
    auto* c = w.findChild<QComboBox*>("CmbContact1");
    c->setCurrentIndex(c->findData(code));
    w.CmbContact1_Click();
}

QTableView* grid(QWidget& w)
{
    return w.findChild<QTableView*>("DGContacte");
}

// The grid's rows as "date/number/notes", top to bottom.
QStringList rows(QWidget& w)
{
    // Column 2 is left out. Only rows the model has already fetched are counted, so a list longer
    // than one page must be fetched to its end before it is compared.
    QAbstractItemModel* m = grid(w)->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + "/" + m->index(r, 1).data().toString() + "/" +
                   m->index(r, 3).data().toString();
    return out;
}

// Selecting the row is what loads its contact into the boxes; the saves, deletes and document
// links that follow act on the key loaded here.
void selectRow(QWidget& w, int row)
{
    grid(w)->selectRow(row);
}

// The window shown and active, so that the focus goes where the window puts it.
void activate(QWidget& w)
{
    // Needed before typeOver and beginContact, which follow the focus. A failed check here leaves
    // only this helper, and the calling test goes on.
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The user clicks into the box, selects what it holds and types over it.
void typeOver(QWidget& w, const char* name, const QString& typed)
{
    // Sends real mouse and key events, so focus moves and the box left before runs its own checks,
    // which typeInto skips. Ctrl+A makes the typed text replace the old one; with an empty text no
    // key is sent after it and the box keeps what it held.
    QLineEdit* b = box(w, name);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed);
}

// An entry of one of the window's pickers chosen by its code.
void pick(QWidget& w, const char* picker, const QString& code)
{
    // A combo emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // emitted by hand. The index is set first, so that a handler reading the current entry finds
    // the new one.
    auto* c = w.findChild<QComboBox*>(QLatin1String(picker));
    const int i = c->findData(code);
    if (i < 0) qFatal("%s offers no %s", picker, qPrintable(code));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// A new contact begun as the user does: the date typed where the focus lands, a type picked.
void beginContact(QWidget& w, const QString& day)
{
    // The window must be active already. The comparison after the press checks that Adaugare
    // itself puts the focus on the date, and Ctrl+A then replaces whatever date the box holds.
    press(w, "Adaugare");
    QCOMPARE(QApplication::focusWidget(), box(w, "TxtData_crt"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), day);
    pick(w, "CmbContact1", "TEL");
}

// A new contact typed and saved in the window.
void addInWindow(crm::ContactsWindow& w, const QString& day, const QString& notes)
{
    // Works through setText and the type handler and so needs no active window, unlike
    // beginContact. The window is ready for another call afterwards, because a successful save
    // enables Adaugare again.
    press(w, "Adaugare");
    box(w, "TxtData_crt")->setText(day);
    chooseType(w, "TEL");
    box(w, "TxtObs1")->setText(notes);
    press(w, "Salvare");
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies rows for
// its namesake, which then runs once for each row, with init and cleanup around every one, so no
// row inherits the session of the row before.
class TstContacte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        // Tests change the user, company, year, agent and client in the session; without the reset
        // a test that sets no user would run as ION after one that did.
        Module1::resetSession();
        // registersOpenOnTheWindowsContact registers launchers that refer to its local variables,
        // so they must not outlive it into the next test.
        launchers::clear();
    }
    // The watcher set in typingLooksUpOncePerPause counts into a local variable. It is taken away
    // here, after a failed check too, so that statements of later tests do not reach it.
    void cleanup() { db::setStatementWatcher({}); }

    void numbering_data();
    void numbering();
    void partiesOffered_data();
    void partiesOffered();
    void choosingByTyping();
    void typingLooksUpOncePerPause();
    void addChangeDelete();
    void refusedSaveKeepsWhatWasTyped_data();
    void refusedSaveKeepsWhatWasTyped();
    void writesReachOnlyTheLoadedContact();
    void contactLinkTouchesOneContact();
    void registersOpenOnTheWindowsContact();
    void generalOffer_data();
    void generalOffer();
    void mailtoLink_data();
    void mailtoLink();
    void dateBoxLeft_data();
    void dateBoxLeft();
    void headerClicksAlternate();
    void manyContactsInPages();
    void tabMovesOnFromTheGrid();
    void unsetValuesShowEmpty();
    void prospectWindow();
    void anUnreadableMarkShowsNoParty();
    void aStaleLoadIsNotSavedOver();
    void partyGoneMeanwhile_data();
    void partyGoneMeanwhile();
    void documentNumbers_data();
    void documentNumbers();
};

// Each row gives the client and date of a new contact and the number it should get. Numbers 1, 2
// and 3 of two agents lead to 4; a date or a client without contacts starts at 1.
void TstContacte::numbering_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("expected");
    // Stored: client 1 on kDay numbers 1 and 3 by agent 7, 2 by agent 3; the same day in 2025.
    QTest::newRow("across agents") << "1" << kDay << 4;
    QTest::newRow("another date") << "1" << kDay.addDays(1) << 1;
    QTest::newRow("another client") << "2" << kDay << 1;
}

void TstContacte::numbering()
{
    QFETCH(QString, client);
    QFETCH(QDate, day);
    QFETCH(int, expected);
    TestDb t;
    shop(t);
    addContact(t, Party::Client, "7", "1", kDay, 1, "a");
    addContact(t, Party::Client, "3", "1", kDay, 2, "b");
    addContact(t, Party::Client, "7", "1", kDay, 3, "c");
    // Same client, agent and date, but financial year 2025. If the year were ignored, the first
    // data row would get 10 instead of 4.
    addContact(t, Party::Client, "7", "1", kDay, 9, "other year", "2025");
    ContactTexts typed;
    typed.day = core::dateToText(day);
    typed.type = "TEL";
    typed.notes = "nou";
    // The owner is agent 7, while number 2 of that date belongs to agent 3: numbers run across
    // agents although the agent is part of the key.
    const Owner owner{"S1", kYear, "7", client};
    // Called without a window, so the number tested is the one the rule itself gives.
    const ContactKey k = insertContact(db::connection(), Party::Client, owner, typed);
    QCOMPARE(k.number, expected);
    // Finding the new notes under the expected number shows that the key returned and the row
    // stored agree.
    QCOMPARE(storedContact(t, Party::Client, "7", client, day, expected, "obs1"), QStringLiteral("nou"));
}

// The agent and the list are separate results: ION works as agent 7 with both types, and only the
// list widens from A to S. Blocat appears in no row, although it belongs to agent 7.
void TstContacte::partiesOffered_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("ionType");
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<QString>("agent");
    QTest::newRow("no mark: every unblocked client, agent 0") << "ADMIN" << "A" << QStringList{"Alfa", "Beta"} << "0";
    QTest::newRow("type A: his own") << "ION" << "A" << QStringList{"Alfa"} << "7";
    QTest::newRow("type S: every unblocked") << "ION" << "S" << QStringList{"Alfa", "Beta"} << "7";
}

void TstContacte::partiesOffered()
{
    QFETCH(QString, user);
    QFETCH(QString, ionType);
    QFETCH(QStringList, clients);
    QFETCH(QString, agent);
    TestDb t;
    shop(t, ionType);
    // Set before Form_Load, because the window settles its agent and its offered parties while
    // loading.
    Module1::Utilizator_curent = user;
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Contacte"));
    QCOMPARE(w.windowTitle(), "CRM" + QString(40, ' ') + "Contacte clienti" + QString(100, ' ') +
                                  "Exercitiul financiar 2026");
    QCOMPARE(text(w, "TxtSoc"), QStringLiteral("S1"));
    QCOMPARE(offered(w), clients);
    QCOMPARE(w.owner().agent, agent);
    QCOMPARE(Module1::Agent_curent, agent);
    // The window is not shown in this test, so isVisible would be false for any child. isVisibleTo
    // tells whether the grid would show once its window does.
    QVERIFY(!grid(w)->isVisibleTo(&w));
    QVERIFY(!key(w, "Adaugare")->isEnabled());
    QVERIFY(!w.findChild<QPushButton*>("CmdOfGen")->isEnabled());

    // What is not offered is not found either, by its name or by its code.
    const QList<std::pair<QString, QString>> every{{"1", "Alfa"}, {"2", "Beta"}, {"3", "Blocat"}};
    for (const auto& [code, name] : every)
        for (const QString& typed : {name, code}) {
            typeAndEnter(w, typed);
            // Both sides must agree: the party becomes the owner exactly when it is offered. A
            // failed search leaves the earlier owner in place. For type A, typing Beta after Alfa
            // leaves client 1, which is not 2, and Beta is not in the list, so false equals false.
            QVERIFY2((w.owner().client == code) == clients.contains(name), qPrintable(typed));
        }
    QVERIFY(p.shown.empty());
}

void TstContacte::choosingByTyping()
{
    TestDb t;
    shop(t);
    db::Query party(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, domeniu, agent, blocare) "
                                 "VALUES ('S1', ?, ?, ?, 'AUTO', ?, '0')");
    party.exec({kYear, "4", "Alfa Nord", "7"});
    party.exec({kYear, "5", QString::fromUtf8("Ștefănescu & Fiii"), "3"});
    party.exec({kYear, "6", "O'Brien", "7"});
    // Stored under agent 0, since no user is set here and the window then works as agent 0. The
    // notes carry the client's code, so the grid's rows tell whose contacts they are.
    for (const char* code : {"1", "4", "5", "6"}) addContact(t, Party::Client, "0", code, kDay, 1, QString("la ") + code);
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();

    // The second match, by the arrows: its own contacts.
    typeParty(w, "alf");
    // The list comes up only after a pause in typing, so the comparison is retried until it is
    // there.
    QTRY_COMPARE(listed(), (QStringList{"Alfa", "Alfa Nord"}));
    // The list opens with no entry current: the first Down reaches Alfa, the second Alfa Nord.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(text(w, "TxtClient"), QStringLiteral("4"));
    QCOMPARE(Module1::Client_curent, QStringLiteral("4"));
    QCOMPARE(partyBox(w)->currentText(), QStringLiteral("Alfa Nord"));
    QCOMPARE(rows(w), QStringList{"05.06.2026/1/la 4"});
    QVERIFY(key(w, "Adaugare")->isEnabled());

    // Nothing matches: nothing is chosen, and leaving the box shows the party chosen again.
    typeAndEnter(w, "zzz");
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(partyBox(w)->currentText(), QStringLiteral("zzz"));
    typeOver(w, "TxtObs1", "x");
    QCOMPARE(partyBox(w)->currentText(), QStringLiteral("Alfa Nord"));
    QCOMPARE(w.owner().client, QStringLiteral("4"));
    QCOMPARE(text(w, "TxtClient"), QStringLiteral("4"));
    QCOMPARE(rows(w), QStringList{"05.06.2026/1/la 4"});

    // Diacritics; Enter on the list without an arrow takes the first match.
    typeParty(w, QString::fromUtf8("Ștef"));
    QTRY_COMPARE(listed(), QStringList{QString::fromUtf8("Ștefănescu & Fiii")});
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QCOMPARE(text(w, "TxtClient"), QStringLiteral("5"));
    QCOMPARE(rows(w), QStringList{"05.06.2026/1/la 5"});

    // A quote, in another case; the match clicked.
    typeParty(w, "o'b");
    QTRY_COMPARE(listed(), QStringList{"O'Brien"});
    auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    // visualRect answers in the coordinates of the viewport, so the click has to be sent to the
    // viewport and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(text(w, "TxtClient"), QStringLiteral("6"));
    QCOMPARE(rows(w), QStringList{"05.06.2026/1/la 6"});
    QVERIFY(p.shown.empty());
}

void TstContacte::typingLooksUpOncePerPause()
{
    TestDb t;
    shop(t);
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    int lookUps = 0;
    // Set after Form_Load, so statements run while loading are not counted. A look-up is
    // recognised by the search column's name in the statement's text.
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) {
        if (sql.contains("denumire_cautare")) ++lookUps;
    });

    typeParty(w, "al");
    QTRY_COMPARE(listed(), QStringList{"Alfa"});
    QCOMPARE(lookUps, 1);  // for both keys
    // Keys that leave the same text in the box look nothing up again.
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace})
        QTest::keyClick(QApplication::focusWidget(), k);
    // Backspace left "a" in the box and this key makes it "al" again before the pause is over, so
    // the text that would be looked up is the one already listed.
    QTest::keyClicks(QApplication::focusWidget(), "l");
    // Three pauses are long enough for a look-up still waiting to run and be counted.
    QTest::qWait(3 * crm::PartyPicker::kPauseMs);
    QCOMPARE(lookUps, 1);
    QCOMPARE(listed(), QStringList{"Alfa"});

    // Escape takes the list away and shows the party chosen: none yet.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(partyBox(w)->currentText(), QString());
    QCOMPARE(w.owner().client, QString());
    QVERIFY(!grid(w)->isVisibleTo(&w));

    // Enter before the list is up takes the first match of all that was typed, looked up once.
    typeAndEnter(w, "bet");
    QCOMPARE(w.owner().client, QStringLiteral("2"));
    QCOMPARE(partyBox(w)->currentText(), QStringLiteral("Beta"));
    // Enter has done its look-up already. Waiting here shows that the pause begun by the last key
    // typed does not bring a third look-up or open the list afterwards.
    QTest::qWait(3 * crm::PartyPicker::kPauseMs);
    QCOMPARE(lookUps, 2);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(p.shown.empty());
}

void TstContacte::addChangeDelete()
{
    TestDb t;
    shop(t);
    // Has the same client and date as the contacts added below and takes number 1, so the window's
    // first contact must become 2 although its agent sees an empty grid.
    addContact(t, Party::Client, "3", "1", kDay, 1, "of another agent");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    QVERIFY(grid(w)->isVisibleTo(&w));
    QVERIFY(key(w, "Adaugare")->isEnabled());
    QCOMPARE(rows(w), QStringList{});  // agent 0 sees none of agent 3's contacts

    // The quote would end a string early in a statement pieced together from the boxes, so finding
    // this text stored unchanged shows that it travelled as a value.
    const QString tricky = QStringLiteral("O'Brien; DROP TABLE RContacte --");
    addInWindow(w, "05.06.2026", tricky);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Number 2: agent 3's contact of that date counts.
    QCOMPARE(storedContact(t, Party::Client, "0", "1", kDay, 2, "obs1"), tricky);
    // The next date was left empty and is stored as NULL, not as some substitute date.
    QCOMPARE(storedContact(t, Party::Client, "0", "1", kDay, 2, "data_urm"), QStringLiteral("<null>"));
    // A saved contact leaves the boxes empty apart from today's date, with nothing to save and the
    // way open to add another.
    QCOMPARE(text(w, "TxtObs1"), QString());
    QCOMPARE(text(w, "TxtData_crt"), core::dateToText(QDate::currentDate()));
    QVERIFY(!key(w, "Salvare")->isEnabled());
    QVERIFY(key(w, "Adaugare")->isEnabled());

    addInWindow(w, "05.06.2026", "a treia");
    addInWindow(w, "01.06.2026", "mai devreme");
    // The list runs by date ascending and, within a date, by number descending, so 3 stands above
    // 2. The contact of 1 June has number 1 because no other exists for that date.
    QCOMPARE(rows(w), (QStringList{"01.06.2026/1/mai devreme", "05.06.2026/3/a treia", "05.06.2026/2/" + tricky}));

    // A loaded contact changes in place; its date locates it and is not typed over.
    selectRow(w, 1);
    // Modificare is true while a contact is loaded, as after this selection; the end of the test
    // has the opposite case.
    QVERIFY(w.Modificare());
    QCOMPARE(text(w, "TxtNr_crt"), QStringLiteral("3"));
    QCOMPARE(w.findChild<QComboBox*>("CmbContact1")->currentText(), QStringLiteral("Telefon"));
    QVERIFY(box(w, "TxtData_crt")->isReadOnly());
    QVERIFY(!key(w, "Adaugare")->isEnabled());
    QVERIFY(w.findChild<QPushButton*>("CmdOf")->isEnabled());
    typeInto(w, {{"TxtObs1", "schimbat"}, {"TxtData_urm", "10.06.2026"}, {"TxtObs2", "revin"}});
    press(w, "Salvare");
    QVERIFY(p.shown.empty());
    QCOMPARE(storedContact(t, Party::Client, "0", "1", kDay, 3, "obs1"), QStringLiteral("schimbat"));
    // The stored value may carry a time after the date, so only its first ten characters,
    // yyyy-MM-dd, are parsed.
    QCOMPARE(QDate::fromString(storedContact(t, Party::Client, "0", "1", kDay, 3, "data_urm").left(10), Qt::ISODate),
             QDate(2026, 6, 10));
    // One contact of agent 3 and three added in the window: saving a loaded contact changed its
    // row and inserted none.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 4);
    QCOMPARE(grid(w)->currentIndex().row(), 1);

    // No keeps the contact but empties the boxes.
    selectRow(w, 2);
    // The question is asked inside the press, so its answer has to be queued beforehand.
    p.answers.push_back(ui::Answer::No);
    press(w, "Stergere");
    QCOMPARE(p.shown.back().text, QStringLiteral("Sigur doriti stergerea contactului nr. 2 din 05.06.2026?:"));
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM    Stergere inregistrari"));
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 4);
    QCOMPARE(text(w, "TxtObs1"), QString());
    QVERIFY(!key(w, "Stergere")->isEnabled());
    QVERIFY(!key(w, "Salvare")->isEnabled());

    // Deleting the last row leaves the row before it current.
    selectRow(w, 2);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(storedContact(t, Party::Client, "0", "1", kDay, 2, "obs1"), QStringLiteral("<none>"));
    // The other agent's contact, with the same client and date, is outside the deleted key and
    // stays.
    QCOMPARE(storedContact(t, Party::Client, "3", "1", kDay, 1, "obs1"), QStringLiteral("of another agent"));
    QCOMPARE(rows(w).size(), 2);
    QCOMPARE(grid(w)->currentIndex().row(), 1);
    // Row 1 is current but was not loaded by a selection: after a deletion the current row alone
    // gives Modificare nothing to change.
    QVERIFY(!w.Modificare());
}

// An empty title stands for ui::kAppTitle. Missing fields are reported under it, while unreadable
// dates come with kDateTitle.
void TstContacte::refusedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("no date") << "TxtData_crt" << "" << kNullFields << "";
    // The code box is emptied after chooseType has picked INT, so the refusal follows what the box
    // holds and not the earlier choice in the combo.
    QTest::newRow("no type") << "TxtContact_crt" << "" << kNullFields << "";
    // Blanks alone count as empty, yet they stay in the box after the refusal.
    QTest::newRow("notes of blanks") << "TxtObs1" << "   " << kNullFields << "";
    QTest::newRow("next date never left: used to be stored as no date")
        << "TxtData_urm" << "31.02.2026" << kBadDate << kDateTitle;
    QTest::newRow("offer date never left") << "TxtOfData" << "ieri" << kBadDate << kDateTitle;
}

void TstContacte::refusedSaveKeepsWhatWasTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    TestDb t;
    shop(t);
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    press(w, "Adaugare");
    chooseType(w, "INT");
    typeInto(w, {{"TxtData_crt", "05.06.2026"}, {"TxtObs1", "discutie"}, {"TxtObs2", "de revenit"}});
    // The contact was complete before this line spoils one box, so the refusal has a single cause.
    // No box is left along the way, which means the save itself has to check the dates.
    typeInto(w, {{box, typed}});
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown.back().title, title.isEmpty() ? ui::kAppTitle : title);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 0);
    QCOMPARE(text(w, qPrintable(box)), typed);
    QCOMPARE(text(w, "TxtObs2"), QStringLiteral("de revenit"));
    // Saving stays possible, so the user can correct the one box and press again without typing
    // the rest anew.
    QVERIFY(key(w, "Salvare")->isEnabled());
}

void TstContacte::writesReachOnlyTheLoadedContact()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    // Three contacts share client, date and number and differ only in agent or year. An update or
    // delete that dropped either part from its condition would change two rows instead of one.
    addContact(t, Party::Client, "7", "1", kDay, 1, "al lui Ion");
    addContact(t, Party::Client, "3", "1", kDay, 1, "al Anei");
    addContact(t, Party::Client, "7", "1", kDay, 1, "alt an", "2025");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    QCOMPARE(rows(w), QStringList{"05.06.2026/1/al lui Ion"});
    selectRow(w, 0);
    // Other windows move the session elsewhere meanwhile.
    Module1::Societate_curenta = "S2";
    Module1::Ex_fin_curent = "2025";
    Module1::Agent_curent = "3";
    Module1::Client_curent = "2";
    typeInto(w, {{"TxtObs1", "schimbat"}});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The save went by the key taken when the row was loaded, agent 7 and year 2026, although the
    // session meanwhile named agent 3 and 2025.
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 1, "obs1"), QStringLiteral("schimbat"));
    QCOMPARE(storedContact(t, Party::Client, "3", "1", kDay, 1, "obs1"), QStringLiteral("al Anei"));
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 1, "obs1", "2025"), QStringLiteral("alt an"));

    // Gone meanwhile: told so, and what was typed stays.
    selectRow(w, 0);
    typeInto(w, {{"TxtObs1", "din nou"}});
    // Removes only the loaded contact, which leaves two: agent 3's and the one of 2025.
    db::Query(t.fixture(), "DELETE FROM RContacte WHERE agent='7' AND ex_fin=?").exec({kYear});
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{kGone});
    QCOMPARE(text(w, "TxtObs1"), QStringLiteral("din nou"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 2);

    // Confirming the deletion of a contact already gone removes nothing else: the two that share
    // its date and number are still there.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 2);
}

void TstContacte::contactLinkTouchesOneContact()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    // The loaded contact will be number 2. Its neighbours differ from it by number, by agent or by
    // year, so a link written with too loose a condition shows up in the counts below.
    for (int nr : {1, 2, 3}) addContact(t, Party::Client, "7", "1", kDay, nr, "c" + QString::number(nr));
    addContact(t, Party::Client, "3", "1", kDay, 4, "al Anei");
    addContact(t, Party::Client, "7", "1", kDay, 2, "alt an", "2025");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    // The registers reach the window through this static accessor, so it has to return the window
    // just made.
    QCOMPARE(frmContacte::instance(), &w);
    chooseParty(w, "1");
    QVERIFY(!w.documentSaved(Document::Offer, 15, kDay));  // nothing loaded
    // Within a date the higher number comes first, so the rows are 3, 2, 1 and row 1 holds number
    // 2.
    selectRow(w, 1);
    QCOMPARE(text(w, "TxtNr_crt"), QStringLiteral("2"));
    QCOMPARE(w.clientCaption(), QStringLiteral("Alfa"));

    QVERIFY(w.documentSaved(Document::Offer, 15, QDate(2026, 6, 6)));
    // The second link must leave the first alone: one row ends up with offer 15 and order 40
    // together.
    QVERIFY(w.documentSaved(Document::Order, 40, QDate(2026, 6, 7)));
    QCOMPARE(text(w, "TxtOfNr"), QStringLiteral("15"));
    QCOMPARE(text(w, "TxtOfData"), QStringLiteral("06.06.2026"));
    QCOMPARE(text(w, "TxtComNr"), QStringLiteral("40"));
    QCOMPARE(text(w, "TxtComData"), QStringLiteral("07.06.2026"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE of_nr=15 AND com_nr=40"), 1);
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 2, "of_nr"), QStringLiteral("15"));
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 2, "com_nr"), QStringLiteral("40"));
    // No other contact received an offer or an order number, neither agent 3's nor the one of
    // 2025.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE of_nr<>0 OR com_nr<>0"), 1);
    QVERIFY(grid(w)->isVisibleTo(&w));

    // A later save of the contact keeps the link.
    typeInto(w, {{"TxtObs1", "cu oferta"}});
    press(w, "Salvare");
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 2, "of_nr"), QStringLiteral("15"));
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 2, "obs1"), QStringLiteral("cu oferta"));
    QVERIFY(p.shown.empty());
}

void TstContacte::registersOpenOnTheWindowsContact()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    addContact(t, Party::Client, "7", "1", kDay, 1, "c1");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    selectRow(w, 0);
    auto* of = w.findChild<QPushButton*>("CmdOf");
    auto* com = w.findChild<QPushButton*>("CmdCom");

    // Not there yet: nothing happens.
    of->click();
    QVERIFY(of->isEnabled());

    QStringList seen;
    launchers::set("frmOferte", [&](QWidget* parent) {
        seen << Module1::Apelant_oferte << Module1::Societate_curenta << Module1::Ex_fin_curent << Module1::Agent_curent
             << Module1::Client_curent << parent->objectName();
        // The register saves an offer for the contact.
        frmContacte::instance()->documentSaved(Document::Offer, 8, kDay);
    });
    launchers::set("frmComenzi", [&](QWidget*) { seen << Module1::Apelant_comenzi; });
    // The session is moved away before the click. The list recorded by the launcher shows S1 and
    // client 1 again, so the window puts its own owner into the session before it opens a
    // register.
    Module1::Societate_curenta = "S2";
    Module1::Client_curent = "2";
    of->click();
    QCOMPARE(seen, (QStringList{"Contacte", "S1", kYear, "7", "1", "frmContacte"}));
    QCOMPARE(storedContact(t, Party::Client, "7", "1", kDay, 1, "of_nr"), QStringLiteral("8"));
    // Closed, the register leaves the contact shown, and both registers open on it again.
    QVERIFY(of->isEnabled());
    QVERIFY(com->isEnabled());
    com->click();
    QCOMPARE(seen.last(), QStringLiteral("Contacte"));

    // Emptied boxes have no stored contact to link to.
    press(w, "Stergere");
    QVERIFY(!of->isEnabled());
    // With no contact loaded there is no key to write the link to, and false tells the register
    // so.
    QVERIFY(!w.documentSaved(Document::Offer, 9, kDay));
}

void TstContacte::generalOffer_data()
{
    QTest::addColumn<bool>("prospect");
    QTest::addColumn<QVariant>("email");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("to");  // "-": nothing handed off
    // Refused are a missing address and one of a single character, here 0 or x. An empty text is
    // not refused: the message is handed off without a recipient.
    QTest::newRow("client: the new record's 0") << false << QVariant("0") << kNoAddress << "-";
    QTest::newRow("client: no address") << false << QVariant() << kNoAddress << "-";
    QTest::newRow("client: blanks around") << false << QVariant("  ana@x.ro  ") << "" << "ana@x.ro";
    QTest::newRow("client: empty, not refused") << false << QVariant("") << "" << "";
    QTest::newRow("prospect: from the prospects") << true << QVariant("pro@x.ro") << "" << "pro@x.ro";
    QTest::newRow("prospect: one character") << true << QVariant("x") << kNoAddress << "-";
}

void TstContacte::generalOffer()
{
    QFETCH(bool, prospect);
    QFETCH(QVariant, email);
    QFETCH(QString, message);
    QFETCH(QString, to);
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    const Party party = prospect ? Party::Prospect : Party::Client;
    db::Query(t.fixture(), QString("UPDATE %1 SET email=? WHERE client='1'").arg(partyTable(party)))
        .exec({email.isValid() ? email : QVariant(QMetaType(QMetaType::QString))});
    addContact(t, party, "7", "1", kDay, 1, "c1");
    ScriptedPrompter p;
    RecordingMailer m;
    // Held through the common base class, so the same steps serve both windows.
    std::unique_ptr<crm::ContactsWindow> w;
    if (prospect) w = std::make_unique<frmContacte_prospecti>();
    else w = std::make_unique<frmContacte>();
    w->Form_Load();
    auto* button = w->findChild<QPushButton*>("CmdOfGen");
    w->CmdOfGen_Click();  // no party chosen: nothing at all
    QVERIFY(p.shown.empty() && m.handed.empty());

    chooseParty(*w, "1");
    selectRow(*w, 0);
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(p.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (to == QLatin1String("-")) {
        QVERIFY(m.handed.empty());
        QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
        return;
    }
    QCOMPARE(int(m.handed.size()), 1);
    QCOMPARE(m.handed[0].to, to);
    QCOMPARE(m.handed[0].subject, QStringLiteral("Oferta generala"));
    // The message names the attachment whether or not the file exists; the check further down
    // finds it absent.
    QCOMPARE(m.handed[0].attachment, QDir(paths::programFolder()).filePath("oferta_generala.txt"));
    QCOMPARE(Module1::Mail_catre, to);
    QCOMPARE(Module1::Mail_subiect, QStringLiteral("Oferta generala"));

    // No mail program to start: the user is told, and where the general offer is when it is there,
    // to attach it by hand.
    m.started = false;
    const QString attachment = QDir(paths::programFolder()).filePath("oferta_generala.txt");
    QVERIFY(!QFile::exists(attachment));
    button->click();
    // While the file is absent the message says nothing of a place; the path is added only once
    // the file exists.
    QCOMPARE(p.texts(), QStringList{mail::kNoMailProgram});
    QCOMPARE(p.shown.back().icon, ui::Icon::Exclamation);
    QFile file(attachment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Removes the file when a later check fails and returns early as well. Left behind, it would
    // break the check for its absence in the next data row.
    const auto removed = qScopeGuard([&] { QFile::remove(attachment); });
    button->click();
    QCOMPARE(p.shown.back().text,
             mail::kNoMailProgram + "\nOferta generala se afla in " + QDir::toNativeSeparators(attachment));
}

void TstContacte::mailtoLink_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("link");
    // Blanks around the address are dropped, and the blank in the subject becomes %20.
    QTest::newRow("address and subject") << " ana@x.ro " << "" << "Oferta generala" << "mailto:ana@x.ro?subject=Oferta%20generala";
    QTest::newRow("no address") << "" << "" << "Oferta generala" << "mailto:?subject=Oferta%20generala";
    // Without copy and subject no question mark follows the address.
    QTest::newRow("nothing but the address") << "ana@x.ro" << "" << "" << "mailto:ana@x.ro";
    // The question mark and equals sign within the address become %3F and %3D, so the whole text
    // stays one recipient instead of opening a list of headers. The ampersand in the subject
    // becomes %26, so it does not start another header.
    QTest::newRow("a stored address cannot add recipients")
        << "a@x.ro?bcc=spion@y.ro" << "" << "S&P" << "mailto:a@x.ro%3Fbcc%3Dspion@y.ro?subject=S%26P";
    // The copy comes before the subject, and its @ is written as %40, while the @ of the recipient
    // stays as it is.
    QTest::newRow("copy") << "a@x.ro" << "b@x.ro" << "Da" << "mailto:a@x.ro?cc=b%40x.ro&subject=Da";
}

void TstContacte::mailtoLink()
{
    QFETCH(QString, to);
    QFETCH(QString, cc);
    QFETCH(QString, subject);
    QFETCH(QString, link);
    mail::Message m;
    m.to = to;
    m.cc = cc;
    m.subject = subject;
    // None of the expected links mentions the attachment: a mailto link carries only the address,
    // the copy and the subject here.
    m.attachment = "/opt/program cu blanc/oferta_generala.txt";
    QCOMPARE(mail::mailtoLink(m), link);
}

// Leaving the date box empty is accepted, although a save without a date is refused: the check on
// leaving looks at what was typed, the save at what is required.
void TstContacte::dateBoxLeft_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("impossible day") << "TxtData_crt" << "31.02.2004" << true;
    QTest::newRow("empty is accepted") << "TxtData_crt" << "" << false;
    QTest::newRow("a date") << "TxtData_urm" << "05.06.2005" << false;
    QTest::newRow("next date not a date") << "TxtData_urm" << "maine" << true;
    QTest::newRow("order date") << "TxtComData" << "1.13.2026" << true;
}

void TstContacte::dateBoxLeft()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TestDb t;
    shop(t);
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    press(w, "Adaugare");
    typeInto(w, {{box, typed}});
    // typeInto moves no focus, so the handler for leaving the box is called directly. The last
    // branch takes any other name for TxtComData; a data row for a further box needs a branch of
    // its own.
    if (box == QLatin1String("TxtData_crt")) w.TxtData_crt_LostFocus();
    else if (box == QLatin1String("TxtData_urm")) w.TxtData_urm_LostFocus();
    else w.TxtComData_LostFocus();
    if (!refused) {
        QVERIFY(p.shown.empty());
        QCOMPARE(text(w, qPrintable(box)), typed);
        return;
    }
    QCOMPARE(p.texts(), QStringList{"Data incorecta!"});
    QCOMPARE(p.shown.back().title, QStringLiteral("Data calendaristica"));
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    // On leaving, a refused text is replaced by today's date. A refused save keeps the typed text
    // instead.
    QCOMPARE(text(w, qPrintable(box)), core::dateToText(QDate::currentDate()));
}

void TstContacte::headerClicksAlternate()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    // Dates, numbers and notes each put the three contacts in a different order, so the rows show
    // both the column sorted by and the direction.
    addContact(t, Party::Client, "7", "1", QDate(2026, 6, 1), 1, "b");
    addContact(t, Party::Client, "7", "1", QDate(2026, 6, 3), 2, "a");
    addContact(t, Party::Client, "7", "1", QDate(2026, 6, 2), 3, "c");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    QHeaderView* header = grid(w)->horizontalHeader();
    QCOMPARE(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data curenta"));
    // The direction turns with each click, whichever column is clicked: dates ascending, then
    // numbers descending as 3, 2, 1, then notes ascending as a, b, c.
    emit header->sectionClicked(0);
    QCOMPARE(rows(w), (QStringList{"01.06.2026/1/b", "02.06.2026/3/c", "03.06.2026/2/a"}));
    emit header->sectionClicked(1);  // another column: the other way
    QCOMPARE(rows(w), (QStringList{"02.06.2026/3/c", "03.06.2026/2/a", "01.06.2026/1/b"}));
    emit header->sectionClicked(3);
    QCOMPARE(rows(w), (QStringList{"03.06.2026/2/a", "01.06.2026/1/b", "02.06.2026/3/c"}));
    // A save lists in the last order; choosing the client again, in the window's own.
    selectRow(w, 0);
    press(w, "Salvare");
    QCOMPARE(rows(w).first(), QStringLiteral("03.06.2026/2/a"));
    chooseParty(w, "1");
    QCOMPARE(rows(w).first(), QStringLiteral("01.06.2026/1/b"));
}

void TstContacte::manyContactsInPages()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    // More than a page: two a day, the newer number first within a day.
    QStringList expected;
    {
        // One transaction around all 230 inserts, committed before the window is made and reads
        // them.
        db::Transaction tx(t.fixture());
        for (int i = 0; i < 230; ++i) {
            // Builds the contacts in the order the grid lists them: i = 0 is 1 January number 2, i
            // = 1 the same day number 1, and i = 229 falls 114 days later with number 1.
            const QDate day = QDate(2026, 1, 1).addDays(i / 2);
            const int nr = 2 - i % 2;
            addContact(t, Party::Client, "7", "1", day, nr, QString::number(i));
            expected << day.toString("dd.MM.yyyy") + "/" + QString::number(nr) + "/" + QString::number(i);
        }
        tx.commit();
    }
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    QAbstractItemModel* m = grid(w)->model();
    // The first page holds only part of the contacts, and the model offers the rest on request.
    // Without this check a window that reads everything at once would pass the comparison below as
    // well.
    QVERIFY(m->rowCount() < 230 && m->canFetchMore({}));
    while (m->canFetchMore({})) m->fetchMore({});
    QCOMPARE(rows(w), expected);
    // A row of a later page loads its own contact.
    selectRow(w, 215);
    // Row 215 is i = 215: 107 days after 1 January, so 18.04.2026, with number 2 - 1 = 1.
    QCOMPARE(text(w, "TxtData_crt"), expected[215].section('/', 0, 0));
    QCOMPARE(text(w, "TxtNr_crt"), expected[215].section('/', 1, 1));
    QCOMPARE(text(w, "TxtObs1"), QStringLiteral("215"));
}

void TstContacte::tabMovesOnFromTheGrid()
{
    TestDb t;
    shop(t);
    addContact(t, Party::Client, "0", "1", kDay, 1, "prima");
    addContact(t, Party::Client, "0", "1", kDay, 2, "a doua");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    activate(w);
    chooseParty(w, "1");
    QCOMPARE(rows(w).size(), 2);
    // A table view may use Tab to step from cell to cell; here it has to lead out of the grid to
    // another widget.
    QWidget* next = testsupport::focusAfterTab(*grid(w));
    QVERIFY(next);
    // The next widget must belong to this window and must not be the grid itself.
    QVERIFY2(next != grid(w) && w.isAncestorOf(next), qPrintable(next->objectName()));
    QVERIFY(!text(w, "TxtNr_crt").isEmpty());  // the click loaded a contact
}

void TstContacte::unsetValuesShowEmpty()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    addContact(t, Party::Client, "7", "1", kDay, 1, "vechi");
    // Number 0 and the date 1 January 1900 stand for "none" and must not be displayed. The order
    // keeps real values for contrast, and XYZ is not among the contact types stored by shop.
    db::Query(t.fixture(), "UPDATE RContacte SET of_nr=0, of_data=?, com_nr=12, com_data=?, data_urm=?, contact_urm='XYZ'")
        .exec({QDate(1900, 1, 1), QDate(2026, 6, 9), QDate(1900, 1, 1)});
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    chooseParty(w, "1");
    auto* next = w.findChild<QComboBox*>("CmbContact2");
    // An entry is chosen beforehand, so the -1 checked after loading shows that the load cleared
    // it and not that nothing was ever chosen.
    next->setCurrentIndex(0);
    selectRow(w, 0);
    QCOMPARE(text(w, "TxtOfNr"), QString());
    QCOMPARE(text(w, "TxtOfData"), QString());
    QCOMPARE(text(w, "TxtComNr"), QStringLiteral("12"));
    QCOMPARE(text(w, "TxtComData"), QStringLiteral("09.06.2026"));
    QCOMPARE(text(w, "TxtData_urm"), QString());
    // The unknown code stays visible in its box although the combo has no entry for it, so it is
    // not lost from sight.
    QCOMPARE(text(w, "TxtContact_urm"), QStringLiteral("XYZ"));
    QCOMPARE(next->currentIndex(), -1);
    // The grid too shows an older database's "no date" as none.
    QCOMPARE(grid(w)->model()->index(0, 8).data().toString(), QString());
}

void TstContacte::prospectWindow()
{
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    // Agent 3's contact is not listed for ION but takes number 1 of that date, so the contact
    // added below is stored as number 2.
    addContact(t, Party::Prospect, "3", "1", kDay, 1, "al Anei");
    addContact(t, Party::Client, "7", "1", kDay, 1, "client, nu prospect");
    ScriptedPrompter p;
    frmContacte_prospecti w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Contacte_prospecti"));
    QVERIFY(w.windowTitle().startsWith("CRM" + QString(40, ' ') + "Contacte prospecti"));
    // Prospects have no offer or order link, so neither the box nor the button exists in this
    // window.
    QVERIFY(!w.findChild<QLineEdit*>("TxtOfNr"));
    QVERIFY(!w.findChild<QPushButton*>("CmdOf"));
    QCOMPARE(offered(w), QStringList{"Prima"});
    chooseParty(w, "1");
    QCOMPARE(rows(w), QStringList{});

    addInWindow(w, "05.06.2026", "prima intalnire");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(storedContact(t, Party::Prospect, "7", "1", kDay, 2, "obs1"), QStringLiteral("prima intalnire"));
    QCOMPARE(storedContact(t, Party::Prospect, "7", "1", kDay, 2, "data_urm"), QStringLiteral("<null>"));
    // The client grid reaches at least column index 8, which unsetValuesShowEmpty reads; this one
    // ends at 7 columns.
    QCOMPARE(grid(w)->model()->columnCount(), 7);
    QCOMPARE(rows(w), QStringList{"05.06.2026/2/prima intalnire"});

    selectRow(w, 0);
    typeInto(w, {{"TxtObs2", "oferta"}});
    press(w, "Salvare");
    QCOMPARE(storedContact(t, Party::Prospect, "7", "1", kDay, 2, "obs2"), QStringLiteral("oferta"));
    selectRow(w, 0);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // What remains is agent 3's contact; the row count of the clients' table shows that the
    // deletion stayed within the prospects' table.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte_prospecti"), 1);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), 1);
    QCOMPARE(rows(w), QStringList{});

    // The history report is asked for the prospect this window shows, whatever the session holds.
    QWidget* reportParent = nullptr;
    std::optional<reports::ContactHistory> asked;
    // Takes the place of the real report output: it notes the request and answers that it was
    // previewed. Only a contact history fills asked, so any other report fails the check for a
    // value.
    const report::Handler previous = report::setHandler([&](const report::Request& r, QWidget* parent) {
        reportParent = parent;
        if (const auto* history = r.get_if<reports::ContactHistory>()) asked = *history;
        return report::Result{report::Outcome::Previewed, {}};
    });
    Module1::Client_curent = "9";
    auto* reports = w.findChild<QComboBox*>("CmbRap");
    reports->setCurrentIndex(0);
    w.CmbRap_Click();
    QVERIFY(key(w, "Afisare")->isEnabled());
    press(w, "Afisare");
    // Put back before the comparisons, because a failed one returns at once and would leave a
    // handler that refers to variables already gone.
    report::setHandler(previous);
    QCOMPARE(reportParent, &w);
    QVERIFY(asked);
    QCOMPARE(asked->company, QStringLiteral("S1"));
    QCOMPARE(asked->year, kYear);
    QVERIFY(asked->prospects);
    QCOMPARE(asked->party, QStringLiteral("1"));
    QCOMPARE(asked->to.output, report::Output::Preview);
    // The report was given its prospect without changing the session's client.
    QCOMPARE(Module1::Client_curent, QStringLiteral("9"));
}

// The party's absence is reported even when a stored contact is loaded. This differs from
// writesReachOnlyTheLoadedContact, where the client still exists, only the contact is gone and the
// message is kGone.
void TstContacte::partyGoneMeanwhile_data()
{
    QTest::addColumn<bool>("prospect");
    QTest::addColumn<bool>("loaded");      // a stored contact changed, else a new one
    QTest::addColumn<bool>("converted");   // the prospect made a client, else the party deleted
    QTest::addColumn<QString>("message");
    QTest::newRow("client deleted: new contact") << false << false << false << kClientGone;
    QTest::newRow("client deleted: contact loaded") << false << true << false << kClientGone;
    QTest::newRow("prospect deleted: new contact") << true << false << false << kProspectGone;
    QTest::newRow("prospect converted: new contact") << true << false << true << kProspectGone;
    QTest::newRow("prospect converted: contact loaded") << true << true << true << kProspectGone;
}

void TstContacte::partyGoneMeanwhile()
{
    QFETCH(bool, prospect);
    QFETCH(bool, loaded);
    QFETCH(bool, converted);
    QFETCH(QString, message);
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    const Party party = prospect ? Party::Prospect : Party::Client;
    if (loaded) addContact(t, party, "7", "1", kDay, 1, "stocat");
    ScriptedPrompter p;
    std::unique_ptr<crm::ContactsWindow> w;
    if (prospect) w = std::make_unique<frmContacte_prospecti>();
    else w = std::make_unique<frmContacte>();
    w->Form_Load();
    // The steps below type with real key events and follow the focus, so the window has to be
    // active.
    activate(*w);
    chooseParty(*w, "1");
    if (loaded) selectRow(*w, 0);
    else beginContact(*w, "05.06.2026");
    typeOver(*w, "TxtObs1", "dupa plecare");

    // Another workstation, meanwhile.
    if (converted)
        crm::convertProspect(t.fixture(), {"S1", kYear}, "1", {{"denumire", "Prima"}, {"domeniu", "AUTO"}, {"agent", "7"}});
    else
        db::Query(t.fixture(), QString("DELETE FROM %1 WHERE client='1'").arg(partyTable(party))).exec();
    // Counted after the party has gone, so whatever that change did to the contacts is not taken
    // for the work of the save that follows.
    const int contacts = count(t, QString("SELECT COUNT(*) FROM %1").arg(contactTable(party)));
    const int clientContacts = count(t, "SELECT COUNT(*) FROM RContacte");

    press(*w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QCOMPARE(p.shown.back().title, kSaveTitle);
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(contactTable(party))), contacts);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte"), clientContacts);
    // Equal counts would not reveal a row changed in place, so the typed text is searched for as
    // well.
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1 WHERE obs1='dupa plecare'").arg(contactTable(party))), 0);
    QCOMPARE(text(*w, "TxtObs1"), QStringLiteral("dupa plecare"));
    QVERIFY(key(*w, "Salvare")->isEnabled());
}

void TstContacte::anUnreadableMarkShowsNoParty()
{
    // Without its mark the window used to offer every client of the company.
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    // Dropped after shop has filled the data and before Form_Load, so it is the reading of the
    // user's mark that fails.
    db::execDirect(t.fixture(), "DROP TABLE RAgenti");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    QVERIFY(!p.shown.empty());  // the common error box says why
    QCOMPARE(offered(w), QStringList{});
    for (const char* typed : {"Alfa", "1"}) {
        typeAndEnter(w, typed);
        QCOMPARE(w.owner().client, QString());
    }
}

void TstContacte::aStaleLoadIsNotSavedOver()
{
    // Another workstation links the contact to an offer while this one has it loaded: the later
    // save from the stale screen used to put the offer link back to what it showed.
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    addContact(t, Party::Client, "7", "1", kDay, 1, "stocat");
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    activate(w);
    chooseParty(w, "1");
    selectRow(w, 0);
    // Writes the link straight to the database with the window's loaded key, so the window is not
    // told and still shows the contact without an offer.
    QVERIFY(crm::contacts::linkDocument(t.fixture(), *w.loadedContact(), crm::contacts::Document::Offer, 15,
                                        QDate(2026, 6, 1)));
    typeOver(w, "TxtObs1", "de pe ecran vechi");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    // One row with the old notes and the new offer: the refused save wrote nothing, not even the
    // notes that no one else had touched.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE obs1='stocat' AND of_nr=15"), 1);
    QCOMPARE(text(w, "TxtObs1"), QStringLiteral("de pe ecran vechi"));

    selectRow(w, 0);  // loaded again: saved, the link kept
    typeOver(w, "TxtObs1", "de pe ecran nou");
    press(w, "Salvare");
    // Still the one message from the refused save, so the second save raised none.
    QCOMPARE(p.texts().size(), 1);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RContacte WHERE obs1='de pe ecran nou' AND of_nr=15"), 1);
}

void TstContacte::documentNumbers_data()
{
    QTest::addColumn<bool>("loaded");  // typed over a contact linked to offer 15 and order 40
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::addColumn<qint64>("stored");    // the number kept in the box's column
    // For a refused new contact the test expects no row at all, so the -1 given here is not
    // compared.
    QTest::newRow("offer: letters") << false << "TxtOfNr" << "abc" << kBadOfferNumber << qint64(-1);
    QTest::newRow("order: a word first") << false << "TxtComNr" << "nr. 5" << kBadOrderNumber << qint64(-1);
    QTest::newRow("offer: a fraction") << false << "TxtOfNr" << "1.5" << kBadOfferNumber << qint64(-1);
    QTest::newRow("order: negative") << false << "TxtComNr" << "-3" << kBadOrderNumber << qint64(-1);
    // A number at the start is enough and the rest is dropped: "12 buc" is stored as 12, while a
    // word first, as in "nr. 5", is refused.
    QTest::newRow("offer: a number and a word") << false << "TxtOfNr" << "12 buc" << "" << qint64(12);
    QTest::newRow("order: empty is none") << false << "TxtComNr" << "" << "" << qint64(0);
    QTest::newRow("linked offer: letters keep the link") << true << "TxtOfNr" << "x15" << kBadOfferNumber << qint64(15);
    QTest::newRow("linked order: renumbered") << true << "TxtComNr" << "41" << "" << qint64(41);
}

void TstContacte::documentNumbers()
{
    QFETCH(bool, loaded);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(qint64, stored);
    TestDb t;
    shop(t);
    Module1::Utilizator_curent = "ION";
    if (loaded) {
        addContact(t, Party::Client, "7", "1", kDay, 1, "legat");
        // Needs no condition, as the contact just added is the only one in the table.
        db::Query(t.fixture(), "UPDATE RContacte SET of_nr=15, com_nr=40").exec();
    }
    ScriptedPrompter p;
    frmContacte w;
    w.Form_Load();
    activate(w);
    chooseParty(w, "1");
    if (loaded) {
        selectRow(w, 0);
    } else {
        beginContact(w, "05.06.2026");
        typeOver(w, "TxtObs1", "cu numar");
    }
    // Typed last, so this box still has the focus when the save is triggered and has not been left
    // before the check.
    typeOver(w, qPrintable(boxName), typed);
    press(w, "Salvare");

    const QString column = boxName == QLatin1String("TxtOfNr") ? "of_nr" : "com_nr";
    // The number is 1 in both cases: the loaded contact was stored with it, and a new one is the
    // first of that client and date.
    const QString value = storedContact(t, Party::Client, "7", "1", kDay, 1, column);
    if (message.isEmpty()) {
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QCOMPARE(value, QString::number(stored));
        return;
    }
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown.back().title, kSaveTitle);
    // The focus is on the box with the bad number after the refusal, with its text kept for
    // correction.
    QCOMPARE(QApplication::focusWidget(), box(w, qPrintable(boxName)));
    QCOMPARE(text(w, qPrintable(boxName)), typed);
    // A refused number changes nothing: the linked contact keeps offer 15 although "x15" was
    // typed, and the new contact is not stored.
    QCOMPARE(value, loaded ? QString::number(stored) : QStringLiteral("<none>"));
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstContacte)
#include "tst_contacte.moc"
