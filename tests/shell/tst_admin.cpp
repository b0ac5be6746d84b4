// User administration on the engine under test: accounts, settings rows and rights change together.

#include "Login.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "core/Session.h"
#include "schema/Accounts.h"
#include "shell/UserAdmin.h"
#include "shell/frmAdmin.h"
#include "shell/frmTALVORN.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using testsupport::TestDb;

namespace {

// The table name is put in as text because SQL cannot bind identifiers, while the user goes in as
// a bound value. COUNT(*) yields one row even when nobody matches, so an absent user gives 0 and
// -1 means that no result row came back.
int countRows(QSqlDatabase conn, const QString& table, const QString& user)
{
    db::Query q(conn, QString("SELECT COUNT(*) FROM %1 WHERE utiliz=?").arg(table));
    return q.exec({user}).next() ? q.value(0).toInt() : -1;
}

// Adds up the three tables that hold a user's settings and rights. A user with one row in each
// gives 3, one with only a right gives 1. RAgenti is left out on purpose: the marks there outlive
// the account and are counted separately.
int rowsOfUser(QSqlDatabase conn, const QString& user)
{
    return countRows(conn, "RSetari", user) + countRows(conn, "PSetari", user) +
           countRows(conn, "Drepturi_acces", user);
}

// Opens a real connection with the given name and password, so it tests the engine's own check and
// not the window's log-in. The password is passed exactly as given, without trimming, and
// passwordWithBlanksLogsIn depends on that.
bool canLogIn(const TestDb& t, const QString& user, const QString& password)
{
    try {
        db::openConnection(db::specFromServerBox(t.serverBox(), user, password), "probe");
        // The handle returned by database() is a temporary that is gone by the end of this line.
        // Qt wants no handle left on a connection when removeDatabase is called, so the two steps
        // stay separate. The argument false keeps Qt from opening the connection again.
        QSqlDatabase::database("probe", false).close();
        QSqlDatabase::removeDatabase("probe");
        return true;
    } catch (const db::DbError& e) {
        // The name "probe" is freed on the failure path too, so that the next call can use it
        // again.
        QSqlDatabase::removeDatabase("probe");
        // A refused password is an ordinary answer here. Other errors also give false but leave a
        // warning in the log, so a test that fails because the server did not respond can be told
        // from one with a wrong password.
        if (e.kind() != db::ErrorKind::AuthFailed) qWarning() << e.text();
        return false;
    }
}

// Fills the boxes without pressing anything. The right is an index into CmbDrepturi, whose order
// the tests rely on: 0 is S, 1 is A, 2 is D, 3 is P and 4 is F. An index of -1 clears the choice.
void type(frmAdmin& w, const QString& name, const QString& password, const QString& confirmation, int right)
{
    w.findChild<QLineEdit*>("txtUserName")->setText(name);
    w.findChild<QLineEdit*>("txtPassword")->setText(password);
    w.findChild<QLineEdit*>("txtConfirm")->setText(confirmation);
    w.findChild<QComboBox*>("CmbDrepturi")->setCurrentIndex(right);
}

// The click is delivered synchronously: when this returns, the button's handler has run, so checks
// can follow at once. A question raised by the handler must therefore have its answer queued
// before the call.
void press(frmAdmin& w, const char* button)
{
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
}

// Picks the user through the list's current item, which is what makes the window load his name and
// right. The match is on the whole text, so asking for ION does not pick IONEL. A name that is not
// listed fails the test and leaves the selection as it was.
void select(frmAdmin& w, const QString& user)
{
    auto* list = w.findChild<QListWidget*>("List1");
    const auto items = list->findItems(user, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(user));
    list->setCurrentItem(items.first());
}

// Roles belong to the whole server: a user this test adds may be left by an earlier run.
void forgetAccount(TestDb& t, const QString& user)
{
    // Asking first lets the same call serve a server that has never seen the user.
    if (accounts::exists(t.fixture(), user)) accounts::remove(t.fixture(), user);
}

// Keeps the order of the list, so comparing two results also notices a changed order.
QStringList listed(frmAdmin& w)
{
    QStringList out;
    auto* list = w.findChild<QListWidget*>("List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

// QtTest runs each private slot as a test, and runs a slot that has a _data partner once for each
// row of it. Every test makes its own TestDb, opens a session on it and sets
// Module1::Utilizator_curent by hand, because no log-in window has done so. Tests that change
// passwords use names of their own, since on a server with shared roles an account outlives the
// test database.
class TstAdmin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        ui::setUpApplication();
        // The process id makes the key differ between two runs of this program at the same time,
        // so they do not take each other for the same application instance.
        frmTALVORN::instanceKey = QStringLiteral("kavro-admin-test-%1").arg(QCoreApplication::applicationPid());
    }
    // QtTest calls init before each test and before each data row, so the user set by one of them
    // is not carried into the next.
    void init() { Module1::resetSession(); }

    void addedUserWorksUntilDeleted();
    void refusedAdditionChangesNothing_data();
    void refusedAdditionChangesNothing();
    void failedAdditionLeavesNoAccount();
    void userOfARestoredServerIsMadeAgain();
    void changeTouchesOnlyTheSelectedUser();
    void administratorsOwnPassword();
    void administratorIsASupervisor();
    void everyRefusalSaysWhy_data();
    void everyRefusalSaysWhy();
    void onlyTheAdministratorChangesAccounts();
    void passwordBoxesShowStars();
    void deletionQuestionAnsweredInRomanian();
    void callerIsTheLoginNotTheWindow_data();
    void callerIsTheLoginNotTheWindow();
    void passwordWithBlanksLogsIn_data();
    void passwordWithBlanksLogsIn();
    void passwordsNeverTravelAsStatementText();
};

// Follows one account through its whole life: added in the window, checked in the tables, used for
// a log-in, then deleted. The steps build on each other, so their order matters.
void TstAdmin::addedUserWorksUntilDeleted()
{
    TestDb t;
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    {
        frmAdmin w;
        QVERIFY(listed(w).contains("ADMIN"));
        // The blanks and small letters are deliberate. The name must come out trimmed and in
        // capitals, as the list and the tables are searched for MARIA below.
        type(w, "  maria ", "parola-maria", "parola-maria", 2);  // D - Designer
        press(w, "adaug");
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QVERIFY(listed(w).contains("MARIA"));
    }
    QSqlDatabase f = t.fixture();
    const int year = QDate::currentDate().year();
    {
        // A new user's settings cover the whole current calendar year. For 2025 that is ex_fin
        // "2025", from 2025-01-01 to 2025-12-31.
        db::Query rs(f, "SELECT ex_fin, data_inc, data_sf FROM RSetari WHERE utiliz=?");
        QVERIFY(rs.exec({"MARIA"}).next());
        QCOMPARE(rs.text(0), QString::number(year));
        QCOMPARE(rs.value(1).toDate(), QDate(year, 1, 1));
        QCOMPARE(rs.value(2).toDate(), QDate(year, 12, 31));
    }
    // One row in each of the three tables.
    QCOMPARE(rowsOfUser(f, "MARIA"), 3);
    QCOMPARE(db::Query(f, "SELECT acces FROM Drepturi_acces WHERE utiliz=?").exec({"MARIA"}).raw().next(), true);

    // With a mark of this year she logs in and gets a designer's buttons.
    t.addMark("MARIA", year);
    // The administrator's session ends here so that the main window makes its own log-in as MARIA.
    // The handle f is used again further down, so the fixture's connection has to stay usable
    // after this call.
    db::closeAll();
    {
        // This prompter takes over from p for the length of the block and answers the log-in
        // dialog. Once it is destroyed, p receives the questions again, as the deletion below
        // needs.
        ScriptedPrompter login;
        testsupport::queueLogin(login, t.serverBox(), "maria", "parola-maria");
        frmTALVORN main;
        QVERIFY(main.Form_Load());
        // The two buttons together tell a designer from a supervisor, for whom CmdCRM is enabled,
        // as userOfARestoredServerIsMadeAgain shows.
        QVERIFY(!main.findChild<QPushButton*>("CmdCRM")->isEnabled());
        QVERIFY(main.findChild<QPushButton*>("CmdEXEC")->isEnabled());
    }

    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    {
        frmAdmin w;
        select(w, "MARIA");
        // The first press is answered No and must change nothing. The selection survives it, so
        // the second press asks about the same user without a new select.
        p.answers.push_back(ui::Answer::No);
        press(w, "sterg");
        QVERIFY(listed(w).contains("MARIA"));
        p.answers.push_back(ui::Answer::Yes);
        press(w, "sterg");
        QCOMPARE(p.texts().last(), QStringLiteral("Sigur stergeti utilizatorul?"));
        QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
        QVERIFY(!listed(w).contains("MARIA"));
    }
    // The rights and settings rows go together with the account; the log-in check at the end
    // covers the account itself.
    QCOMPARE(rowsOfUser(f, "MARIA"), 0);
    QCOMPARE(countRows(f, "RAgenti", "MARIA"), 1);  // her mark stays
    QVERIFY(!canLogIn(t, "MARIA", "parola-maria"));
}

// Each row breaks a single rule and keeps the other boxes valid, so the message can have only one
// cause. "parola" against "Parola" shows that the comparison heeds case, and two equal but empty
// boxes show that being identical is not enough.
void TstAdmin::refusedAdditionChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name") << "   " << "a" << "a" << 0 << "Introduceti numele utilizatorului";
    QTest::newRow("confirmation differs") << "VASILE" << "parola" << "Parola" << 0
                                          << "Introduceti parola si confirmarea identice!";
    QTest::newRow("empty password") << "VASILE" << "" << "" << 0 << "Introduceti parola si confirmarea identice!";
    QTest::newRow("no right chosen") << "VASILE" << "a" << "a" << -1 << "Alegeti drepturile utilizatorului!";
    // The name is compared after it is put in capitals, so "ion" meets the ION made by the test
    // and "Admin" meets ADMIN.
    QTest::newRow("existing name, other case") << "ion" << "a" << "a" << 1 << "Utilizator existent!";
    QTest::newRow("the administrator") << "Admin" << "a" << "a" << 1 << "Utilizator existent!";
}

void TstAdmin::refusedAdditionChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(int, right);
    QFETCH(QString, message);
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    const QStringList before = listed(w);
    // Counted beforehand and not taken as 0, because ADMIN has rows from the installation. The
    // name is brought to the form in which it would be stored: "   " becomes empty and "Admin"
    // becomes ADMIN.
    const int rowsBefore = rowsOfUser(t.fixture(), name.trimmed().toUpper());
    type(w, name, password, confirmation, right);
    press(w, "adaug");
    // Comparing the whole list of texts proves that exactly one message was shown, not just that
    // the expected one was among them.
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(listed(w), before);
    QCOMPARE(rowsOfUser(t.fixture(), name.trimmed().toUpper()), rowsBefore);
    QVERIFY(!canLogIn(t, "VASILE", "a"));
    // In the row that types "ion" with the password "a", this shows that the refused addition did
    // not overwrite ION's password.
    QVERIFY(canLogIn(t, "ION", "parola-ion"));
}

// Checks that an addition is all or nothing: when a late step fails, the account and the rows made
// earlier must vanish too. It calls useradmin directly, as the window plays no part in this.
void TstAdmin::failedAdditionLeavesNoAccount()
{
    TestDb t;
    // The database refuses GEO's second settings row, after his account and first row were made.
    QSqlDatabase f = t.fixture();
    if (t.engine() == db::Engine::Sqlite) {
        db::execDirect(f, "CREATE TRIGGER refuz BEFORE INSERT ON PSetari WHEN NEW.utiliz = 'GEO' "
                          "BEGIN SELECT RAISE(ABORT, 'refuzat'); END");
    } else {
        // PostgreSQL triggers cannot carry their body inline as SQLite's do, so the refusal needs
        // a function first. The $$ quoting lets the body contain single quotes. Both versions
        // raise the same word, refuzat, and act only on GEO.
        db::execDirect(f, "CREATE FUNCTION public.refuz() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$BEGIN RAISE EXCEPTION 'refuzat'; END$$");
        db::execDirect(f, "CREATE TRIGGER refuz BEFORE INSERT ON PSetari FOR EACH ROW "
                          "WHEN (NEW.utiliz = 'GEO') EXECUTE FUNCTION public.refuz()");
    }
    // An account left by an earlier run would spoil both the addition and the check that none
    // remains afterwards.
    forgetAccount(t, "GEO");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    const useradmin::Outcome o =
        useradmin::addUser("geo", "parola-geo", "parola-geo", "A", QDate::currentDate());
    QVERIFY(!o.done);
    // Finding the trigger's own word in the message proves that the insert was reached and failed
    // there, and that the addition was not turned down earlier for another reason.
    QVERIFY2(o.message.contains("refuzat"), qPrintable(o.message));
    QVERIFY(!accounts::exists(t.fixture(), "GEO"));
    QCOMPARE(rowsOfUser(t.fixture(), "GEO"), 0);
    QVERIFY(!canLogIn(t, "GEO", "parola-geo"));
}

void TstAdmin::userOfARestoredServerIsMadeAgain()
{
    // DORU's rows came back with a server backup, his login did not: roles are the server's.
    TestDb t;
    forgetAccount(t, "DORU");
    QSqlDatabase f = t.fixture();
    // These values differ from what a new user would get: the period stops at 30 June 2024 and the
    // company is S7. If the addition overwrote the old rows, the comparison below would show it.
    for (const char* table : {"RSetari", "PSetari"})
        db::Query(f, QString("INSERT INTO %1 (utiliz, ex_fin, data_inc, data_sf, societate) VALUES (?, ?, ?, ?, ?)")
                         .arg(table))
            .exec({"DORU", "2024", QDate(2024, 1, 1), QDate(2024, 6, 30), "S7"});
    t.addRights("DORU", "A");
    const int year = QDate::currentDate().year();
    t.addMark("DORU", year);
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    {
        frmAdmin w;
        w.show();
        // QApplication::focusWidget() gives a widget only while one of the application's windows
        // is active, so the typing below cannot start before this.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!listed(w).contains("DORU"));
        auto* name = w.findChild<QLineEdit*>("txtUserName");
        QTest::mouseClick(name, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), name);
        // Keys go to whichever widget has the focus, not to a named box. The test therefore also
        // fixes the tab order: name, password, confirmation, rights.
        QTest::keyClicks(QApplication::focusWidget(), "doru");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "parola-doru");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "parola-doru");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* rights = w.findChild<QComboBox*>("CmbDrepturi");
        QCOMPARE(QApplication::focusWidget(), rights);
        QTest::keyClicks(rights, "S");  // S - Supervizor, in place of the agent's right he had
        QCOMPARE(rights->currentText(), QStringLiteral("S - Supervizor"));
        press(w, "adaug");
        // No message appears although DORU already has rows, so "Utilizator existent!" depends on
        // the account and not on what the tables hold.
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QVERIFY(listed(w).contains("DORU"));
    }
    // His settings are his own as they were; the right is the one chosen; his mark stays.
    for (const char* table : {"RSetari", "PSetari"}) {
        db::Query q(f, QString("SELECT ex_fin, data_sf, societate FROM %1 WHERE utiliz=?").arg(table));
        QVERIFY(q.exec({"DORU"}).next());
        QCOMPARE(q.text(0) + ' ' + q.value(1).toDate().toString(Qt::ISODate) + ' ' + q.text(2).trimmed(),
                 QStringLiteral("2024 2024-06-30 S7"));
        // A second row would mean that the addition had inserted new settings beside the restored
        // ones.
        QVERIFY(!q.next());
    }
    // The restored right was A, so S can come only from the choice made in the window.
    QCOMPARE(*accounts::accessCode(f, "DORU"), QStringLiteral("S"));
    QCOMPARE(countRows(f, "RAgenti", "DORU"), 1);

    // He logs in with his new password and gets a supervisor's buttons.
    db::closeAll();
    {
        ScriptedPrompter login;
        testsupport::queueLogin(login, t.serverBox(), "doru", "parola-doru");
        frmTALVORN main;
        QVERIFY(main.Form_Load());
        QVERIFY(main.findChild<QPushButton*>("CmdCRM")->isEnabled());
        QVERIFY(main.findChild<QPushButton*>("CmdPROD")->isEnabled());
    }
    // A check that fails returns from the test before this line, so the account is also cleared at
    // the start.
    forgetAccount(t, "DORU");
}

void TstAdmin::changeTouchesOnlyTheSelectedUser()
{
    // Passwords change here: the users are this test's own (roles are shared by the server).
    TestDb t;
    t.addUser("IONEL", "parola-ionel");
    t.addRights("IONEL", "A");
    t.addUser("ANA", "parola-ana");
    t.addRights("ANA", "F");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    auto* rights = w.findChild<QComboBox*>("CmbDrepturi");

    // Nothing selected: nothing written, whatever the name box says.
    type(w, "ANA", "", "", 0);
    press(w, "modific");
    QCOMPARE(p.texts().last(), QStringLiteral("Alegeti utilizatorul din lista!"));

    // Selecting a user loads his stored right into the box, which is where the A comes from.
    select(w, "IONEL");
    QCOMPARE(rights->currentText(), QStringLiteral("A - Agent"));
    // A typed name does not redirect the change to another user.
    w.findChild<QLineEdit*>("txtUserName")->setText("ANA");
    // The passwords differ while the right chosen is a valid one, S. The right must not be written
    // when the password is refused.
    w.findChild<QLineEdit*>("txtPassword")->setText("noua");
    w.findChild<QLineEdit*>("txtConfirm")->setText("alta");
    rights->setCurrentIndex(0);
    press(w, "modific");
    QCOMPARE(p.texts().last(), QStringLiteral("Introduceti parola si confirmarea identice!"));
    QCOMPARE(useradmin::rightOf("IONEL"), QStringLiteral("A"));  // refused as a whole

    w.findChild<QLineEdit*>("txtConfirm")->setText("noua");
    // Messages from the refusals above are already in p, so success is seen as an unchanged count
    // and not as an empty list.
    const size_t shown = p.shown.size();
    press(w, "modific");
    QCOMPARE(p.shown.size(), shown);
    // Index 0 is still chosen from the refused attempt, so this press writes the right S and the
    // new password together. ANA, whose name is in the box, keeps both of hers.
    QCOMPARE(useradmin::rightOf("IONEL"), QStringLiteral("S"));
    QCOMPARE(useradmin::rightOf("ANA"), QStringLiteral("F"));
    QVERIFY(canLogIn(t, "IONEL", "noua"));
    QVERIFY(canLogIn(t, "ANA", "parola-ana"));

    // Empty password boxes change the right only.
    rights->setCurrentIndex(3);
    press(w, "modific");
    QCOMPARE(useradmin::rightOf("IONEL"), QStringLiteral("P"));
    QVERIFY(canLogIn(t, "IONEL", "noua"));
}

// Covers the administrator changing the password he is logged in with. The change goes through and
// the message tells him to log in again; it does not refuse. The two log-in checks at the end
// prove this by trying the new password and the old one.
void TstAdmin::administratorsOwnPassword()
{
    TestDb t;
    if (t.engine() == db::Engine::Postgres)
        QSKIP("ADMIN is one role for every test database of the server: its password stays");
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    {
        frmAdmin w;
        select(w, "ADMIN");
        QCOMPARE(w.findChild<QLineEdit*>("txtUserName")->text(), QStringLiteral("ADMIN"));
        w.findChild<QLineEdit*>("txtPassword")->setText("alta-parola");
        w.findChild<QLineEdit*>("txtConfirm")->setText("alta-parola");
        press(w, "modific");
        QCOMPARE(p.texts(), QStringList{"Administratorul trebuie sa intre din nou in aplicatie!"});
        QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
        // The administrator cannot be deleted: he is told so, and not asked first.
        press(w, "sterg");
        QCOMPARE(p.texts().last(), QStringLiteral("Utilizatorul ADMIN nu poate fi sters."));
        // Two messages in all: the call to log in again and the refusal to delete. A question
        // asked before the refusal would make it three.
        QCOMPARE(p.shown.size(), size_t(2));
        QVERIFY(listed(w).contains("ADMIN"));
    }
    QVERIFY(canLogIn(t, "ADMIN", "alta-parola"));
    QVERIFY(!canLogIn(t, "ADMIN", TestDb::kAdminPassword));
}

void TstAdmin::administratorIsASupervisor()
{
    TestDb t;
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    // The installation gives ADMIN the supervisor's row.
    QCOMPARE(useradmin::rightOf("ADMIN"), QStringLiteral("S"));
    // An older installation made him without one.
    db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz='ADMIN'").exec();
    // A user without a rights row gives an empty string, not an error.
    QCOMPARE(useradmin::rightOf("ADMIN"), QString());
    ScriptedPrompter p;
    frmAdmin w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* list = w.findChild<QListWidget*>("List1");
    const auto admin = list->findItems("ADMIN", Qt::MatchExactly);
    QVERIFY(!admin.isEmpty());
    // List items have no widget of their own. The click goes to the viewport, and visualItemRect
    // gives its rectangle in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(admin.first()).center());
    auto* rights = w.findChild<QComboBox*>("CmbDrepturi");
    QCOMPARE(rights->currentIndex(), -1);  // no row to show
    // From the password box, as the window leaves it: to the rights, "S - Supervizor" chosen by
    // its letter, then to "Modificare utilizator", pressed by Enter.
    QCOMPARE(QApplication::focusWidget(), w.findChild<QLineEdit*>("txtPassword"));
    // The first Return leads from the password to the confirmation, the second from there to the
    // rights. Both boxes stay empty, so only the right is changed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), rights);
    QTest::keyClicks(rights, "S");
    QCOMPARE(rights->currentText(), QStringLiteral("S - Supervizor"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.findChild<QPushButton*>("modific"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // There was no row to update, so the change must have inserted one.
    QCOMPARE(useradmin::rightOf("ADMIN"), QStringLiteral("S"));

    // Any other right is refused, saying why, and the row stays the supervisor's.
    rights->setFocus();
    // The box still stands on S at index 0, so one step down reaches A at index 1.
    QTest::keyClick(rights, Qt::Key_Down);
    QCOMPARE(rights->currentText(), QStringLiteral("A - Agent"));
    QTest::mouseClick(w.findChild<QPushButton*>("modific"), Qt::LeftButton);
    QCOMPARE(p.texts(), QStringList{"Administratorul (ADMIN) are intotdeauna drepturile \"S - Supervizor\"."});
    QCOMPARE(useradmin::rightOf("ADMIN"), QStringLiteral("S"));
}

void TstAdmin::everyRefusalSaysWhy_data()
{
    QTest::addColumn<QString>("user");    // chosen in the list; "" none
    QTest::addColumn<int>("right");       // the rights box; -1 as the choice of the user leaves it
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString choose = "Alegeti utilizatorul din lista!";
    QTest::newRow("change, nobody chosen") << "" << 1 << "modific" << choose;
    QTest::newRow("delete, nobody chosen") << "" << -1 << "sterg" << choose;
    QTest::newRow("delete ADMIN") << "ADMIN" << -1 << "sterg" << "Utilizatorul ADMIN nu poate fi sters.";
    // ION's stored right A is loaded when he is selected and both password boxes are empty, so
    // there is nothing to write. The window says so and does not pass it off as a change.
    QTest::newRow("change, nothing changed")
        << "ION" << -1 << "modific"
        << "Nu este nimic de modificat: alegeti alte drepturi sau introduceti parola noua si confirmarea ei.";
    QTest::newRow("change ADMIN to designer")
        << "ADMIN" << 2 << "modific" << "Administratorul (ADMIN) are intotdeauna drepturile \"S - Supervizor\".";
}

void TstAdmin::everyRefusalSaysWhy()
{
    QFETCH(QString, user);
    QFETCH(int, right);
    QFETCH(QString, button);
    QFETCH(QString, message);
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.addRights("ION", "A");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    // With no user in the row the list is left without a choice, which is the state that the
    // "nobody chosen" rows need.
    if (!user.isEmpty()) select(w, user);
    if (right >= 0) w.findChild<QComboBox*>("CmbDrepturi")->setCurrentIndex(right);
    press(w, qPrintable(button));
    // Told, and never asked a question first.
    QCOMPARE(p.texts(), QStringList{message});
    // The same final state holds for every row: nobody's right moved and ION still exists,
    // whichever button was pressed.
    QCOMPARE(useradmin::rightOf("ION"), QStringLiteral("A"));
    QCOMPARE(useradmin::rightOf("ADMIN"), QStringLiteral("S"));
    QVERIFY(accounts::exists(t.fixture(), "ION"));
}

// Separates the two powers: accounts belong to ADMIN alone, while a supervisor may also change
// rights. The same session is refused an addition and a deletion, then allowed a change of right.
void TstAdmin::onlyTheAdministratorChangesAccounts()
{
    TestDb t;
    t.addUser("SEF", "parola-sef");
    t.addRights("SEF", "S");
    t.addUser("ION", "parola-ion");
    t.openSession("SEF", "parola-sef");  // a supervisor may open the window
    Module1::Utilizator_curent = "SEF";
    ScriptedPrompter p;
    frmAdmin w;
    type(w, "NOU", "x", "x", 1);
    press(w, "adaug");
    // Only the beginning is compared here; callerIsTheLoginNotTheWindow checks the full sentence.
    QVERIFY(p.texts().last().startsWith("Numai administratorul"));
    QVERIFY(!accounts::exists(t.fixture(), "NOU"));
    select(w, "ION");
    press(w, "sterg");
    // Refused before the question is asked.
    QVERIFY(p.texts().last().startsWith("Numai administratorul"));
    QVERIFY(!p.texts().contains("Sigur stergeti utilizatorul?"));
    QVERIFY(accounts::exists(t.fixture(), "ION"));
    // A right is his to change.
    w.findChild<QComboBox*>("CmbDrepturi")->setCurrentIndex(4);
    press(w, "modific");
    // ION was made without a right, so this change creates his row. Index 4 is F.
    QCOMPARE(useradmin::rightOf("ION"), QStringLiteral("F"));
}

void TstAdmin::passwordBoxesShowStars()
{
    // The password changes: the user is this test's own.
    TestDb t;
    t.addUser("STELUTA", "parola-steluta");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    select(w, "STELUTA");
    auto* password = w.findChild<QLineEdit*>("txtPassword");
    // Selecting a user puts the cursor in the password box, so the typing below needs no click.
    QCOMPARE(QApplication::focusWidget(), password);
    QTest::keyClicks(QApplication::focusWidget(), "noua-1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* confirmation = w.findChild<QLineEdit*>("txtConfirm");
    QCOMPARE(QApplication::focusWidget(), confirmation);
    QTest::keyClicks(QApplication::focusWidget(), "noua-1");
    // displayText gives what the user sees, whereas text() would give the real password. The six
    // characters of "noua-1" show as six stars.
    QCOMPARE(password->displayText(), QStringLiteral("******"));
    QCOMPARE(confirmation->displayText(), QStringLiteral("******"));
    press(w, "modific");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QVERIFY(canLogIn(t, "STELUTA", "noua-1"));
}

void TstAdmin::deletionQuestionAnsweredInRomanian()
{
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    // No script: the real question is shown, and answered by its "Nu" button.
    frmAdmin w;
    w.show();
    select(w, "ION");
    QString text, yes, no;
    // Starts as true so that the test fails if the callback never ran. It becomes false only when
    // the box has exactly two buttons.
    bool other = true;
    // Has to be set up before the press, which does not return until the question has been
    // answered.
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            // An unexpected dialog is closed so that the test does not hang; the empty text then
            // fails the first comparison.
            modal->close();
            return;
        }
        text = box->text();
        yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
        no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
        other = box->buttons().size() != 2;
        box->button(QMessageBox::No)->click();
    });
    press(w, "sterg");
    QCOMPARE(text, QStringLiteral("Sigur stergeti utilizatorul?"));
    QCOMPARE(yes, QStringLiteral("Da"));
    QCOMPARE(no, QStringLiteral("Nu"));
    QVERIFY(!other);
    QVERIFY(listed(w).contains("ION"));
    QVERIFY(accounts::exists(t.fixture(), "ION"));
}

// The refusal comes in two wordings. Adding, deleting and setting a password belong to ADMIN
// alone, while changing a right is also open to a supervisor. Only the last row is allowed, so
// only there is the expected message empty.
void TstAdmin::callerIsTheLoginNotTheWindow_data()
{
    QTest::addColumn<QString>("caller");   // his right
    QTest::addColumn<QString>("change");   // add, delete, password, right
    QTest::addColumn<QString>("refusal");  // "": allowed
    const QString accounts = "Numai administratorul (ADMIN) poate adauga sau sterge utilizatori si schimba parole.";
    const QString rights = "Numai administratorul (ADMIN) sau un supervizor poate schimba drepturile.";
    QTest::newRow("agent adds") << "A" << "add" << accounts;
    QTest::newRow("agent deletes") << "A" << "delete" << accounts;
    QTest::newRow("agent sets another's password") << "A" << "password" << accounts;
    QTest::newRow("agent changes a right") << "A" << "right" << rights;
    QTest::newRow("invoicing changes a right") << "F" << "right" << rights;
    QTest::newRow("supervisor adds") << "S" << "add" << accounts;
    QTest::newRow("supervisor sets another's password") << "S" << "password" << accounts;
    QTest::newRow("supervisor changes a right") << "S" << "right" << "";
}

void TstAdmin::callerIsTheLoginNotTheWindow()
{
    QFETCH(QString, caller);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    TestDb t;
    // A supervisor logs in as SEF and the others as ION. The password follows from the name, so
    // caller F gives ION with "parola-ion".
    const QString login = caller == "S" ? "SEF" : "ION";
    t.addUser(login, "parola-" + login.toLower());
    t.addRights(login, caller);
    t.addUser("ANA", "parola-ana");
    t.addRights("ANA", "F");
    t.openSession(login, "parola-" + login.toLower());
    // Whatever the process thinks of the user, the rules ask who is logged in.
    Module1::Utilizator_curent = "ADMIN";
    useradmin::Outcome o;
    if (change == "add") o = useradmin::addUser("NOU", "parola-nou", "parola-nou", "S", QDate::currentDate());
    if (change == "delete") o = useradmin::deleteUser("ANA");
    // An empty right means "leave it as it is", and in the next line empty passwords mean the
    // same. Each call therefore asks for a single change and meets a single rule.
    if (change == "password") o = useradmin::changeUser("ANA", "furata", "furata", "");
    if (change == "right") o = useradmin::changeUser("ANA", "", "", "S");
    QCOMPARE(o.done, refusal.isEmpty());
    QCOMPARE(o.message, refusal);
    QSqlDatabase f = t.fixture();
    QVERIFY(!accounts::exists(f, "NOU"));
    QVERIFY(accounts::exists(f, "ANA"));
    // ANA's only row is her right, and a changed right replaces it without adding a second.
    QCOMPARE(rowsOfUser(f, "ANA"), 1);
    QCOMPARE(useradmin::rightOf("ANA"), refusal.isEmpty() ? QStringLiteral("S") : QStringLiteral("F"));
    // Holds for every row: the refused deletion and password change leave her log-in alone, and so
    // does the allowed change of right.
    QVERIFY(canLogIn(t, "ANA", "parola-ana"));
}

void TstAdmin::passwordWithBlanksLogsIn_data()
{
    QTest::addColumn<bool>("change");  // false: a new user
    QTest::newRow("new user") << false;
    QTest::newRow("changed password") << true;
}

void TstAdmin::passwordWithBlanksLogsIn()
{
    // The users are this test's own: their passwords change.
    QFETCH(bool, change);
    // The two rows use different accounts, so neither depends on what the other left on the
    // server.
    const QString user = change ? "BLANCSCHIMB" : "BLANCNOU";
    TestDb t;
    if (change) {
        t.addUser(user, "parola-veche");
        t.addRights(user, "A");
    } else {
        forgetAccount(t, user);
    }
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    {
        frmAdmin w;
        if (change) {
            select(w, user);
            // The two boxes differ only in the blanks at their ends. They must be compared after
            // trimming, when both read "cu blanc"; the blank in the middle stays part of the
            // password.
            w.findChild<QLineEdit*>("txtPassword")->setText("  cu blanc ");
            w.findChild<QLineEdit*>("txtConfirm")->setText(" cu blanc  ");
            press(w, "modific");
        } else {
            type(w, user, "  cu blanc ", " cu blanc  ", 1);
            press(w, "adaug");
        }
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    }
    // Blanks alone are refused, not taken for "no change".
    if (change) {
        // Three blanks trim to nothing, yet must not pass as the empty boxes that mean "keep the
        // password".
        const useradmin::Outcome o = useradmin::changeUser(user, "   ", "   ", "");
        QVERIFY(!o.done);
        QCOMPARE(o.message, QStringLiteral("Introduceti parola si confirmarea identice!"));
    }
    t.addMark(user, QDate::currentDate().year());
    db::closeAll();
    // Clears the ADMIN set by hand above, so that the name compared after the log-in can come only
    // from the log-in itself.
    Module1::resetSession();
    // The log-in trims what is typed, blanks included at either end.
    ScriptedPrompter login;
    testsupport::queueLogin(login, t.serverBox(), user.toLower(), "   cu blanc   ");
    frmTALVORN main;
    QVERIFY2(main.Form_Load(), qPrintable(login.texts().join('|')));
    QCOMPARE(Module1::Utilizator_curent, user);
    // The probe sends passwords untrimmed, so these two lines show that the stored password is
    // exactly "cu blanc" and that the trimming happens in the window's log-in, not in the
    // connection.
    QVERIFY(canLogIn(t, user, "cu blanc"));
    QVERIFY(!canLogIn(t, user, "  cu blanc "));
}

// Watches what is sent to the database while passwords are set in three ways: a new user, a
// changed user and a direct call to accounts. Neither the statement text nor the bound values may
// contain a plain password; only a value already derived from it may be sent.
void TstAdmin::passwordsNeverTravelAsStatementText()
{
    // The users are this test's own: their passwords change.
    TestDb t;
    forgetAccount(t, "TAINIC");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    // Three distinct passwords, none contained in another. The quotes in the first would break a
    // statement made by simply joining strings.
    const QString first = "taina-1 'x'", second = "taina-2", third = "taina-3";
    QStringList sent;
    QVariantList bound;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) {
        sent << sql;
        bound << values;
    });
    const useradmin::Outcome added = useradmin::addUser("TAINIC", first, first, "A", QDate::currentDate());
    const useradmin::Outcome changed = useradmin::changeUser("TAINIC", second, second, "");
    accounts::createOrUpdate(t.fixture(), "TAINIC2", third);  // the installer's and the tests' way
    // The watcher holds references to sent and bound, so it is removed before either goes out of
    // scope and before the log-in checks add statements of their own. The results are examined
    // only after this, because a failing check returns from the test at once.
    db::setStatementWatcher({});
    QVERIFY2(added.done, qPrintable(added.message));
    QVERIFY2(changed.done, qPrintable(changed.message));
    QVERIFY(!sent.isEmpty());
    // Each engine's verifier has a recognisable beginning: PostgreSQL's SCRAM format, or the
    // encoded form of an Argon2id hash on SQLite.
    const QString secret = t.engine() == db::Engine::Postgres ? "SCRAM-SHA-256$" : "$argon2id$";
    int secrets = 0;
    for (const QString& password : {first, second, third}) {
        for (const QString& sql : sent) QVERIFY2(!sql.contains(password), qPrintable(sql));
        for (const QVariant& v : bound) QVERIFY2(!v.toString().contains(password), qPrintable(v.toString()));
    }
    // Each match counts as 1. The three expected are one from the addition, one from the change
    // and one from createOrUpdate.
    for (const QVariant& v : bound) secrets += v.toString().startsWith(secret);
    QCOMPARE(secrets, 3);
    if (t.engine() == db::Engine::Postgres) {
        // What the server keeps is the verifier; only the superuser itself may read it.
        db::execDirect(t.fixture(), "RESET ROLE");
        db::Query stored(t.fixture(), "SELECT rolpassword FROM pg_authid WHERE rolname=?");
        for (const char* user : {"TAINIC", "TAINIC2"}) {
            QVERIFY(stored.exec({QString(user)}).next());
            QVERIFY2(stored.text(0).startsWith(secret), qPrintable(stored.text(0)));
        }
    }
    // The second password has replaced the first, so the bound verifier works for a real log-in.
    QVERIFY(canLogIn(t, "TAINIC", second));
    QVERIFY(canLogIn(t, "TAINIC2", third));
}

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAdmin)
#include "tst_admin.moc"
