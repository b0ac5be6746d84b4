// The log-in dialog against a real database of the engine under test.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "core/Session.h"
#include "platform/ServerRefusal.h"
#include "platform/SettingsStore.h"
#include "shell/frmLogin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::TestDb;

namespace {

// Drives frmLogin through its own widgets, mostly against a database made for the test, and checks
// both what the user is shown and what the session keeps. The tests that log in build a TestDb for
// the data and a ScriptedPrompter that collects the messages, then either fill the boxes through
// attempt() or send keys to the focused widget. Outcomes are read from the dialog's result and
// failure count, from the Module1 session values and from the stored Server setting. Session and
// setting outlive a test, so init() puts both back before the next one.
const QString kWrong =
    QStringLiteral("Nume utilizator/parola gresite sau conectare imposibila, mai incercati o data!");
// Shown alone, in place of kWrong, when name and password are right but the user has no mark for
// the current year.
const QString kNoMark = QStringLiteral(
    "Atentie, pentru a lucra cu acest utilizator trebuie creata o marca de catre administrator!");

// The mark rows count from the clock's year, so they keep their meaning whenever the tests run: in
// 2030 the "only last year" row uses 2029.
int thisYear()
{
    return QDate::currentDate().year();
}

// Types into the three boxes and presses OK.
void attempt(frmLogin& dlg, const QString& server, const QString& user, const QString& password)
{
    // setText replaces what is in the box, so the same dialog can be tried several times in a row.
    // It also passes by the keyboard; focus and Enter have tests of their own below.
    dlg.findChild<QLineEdit*>("txtServerName")->setText(server);
    dlg.findChild<QLineEdit*>("txtUserName")->setText(user);
    dlg.findChild<QLineEdit*>("txtPassword")->setText(password);
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

}  // namespace

// QtTest pairs each slot with the one of the same name ending in _data and runs it once per row,
// with init() before every row and not just before every slot.
class TstLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        ui::setUpApplication();
    }
    void init()
    {
        // Conectat left true by a log-in that worked would fail the next test that expects no
        // connection.
        Module1::resetSession();
        // The empty value is also what the wrong-password test expects to find afterwards, as
        // proof that a failed log-in stores no server.
        settings::write("Server", QString());
    }

    void adminLogsInWithoutMark();
    void markDecidesForOtherUsers_data();
    void markDecidesForOtherUsers();
    void wrongPasswordAndUnknownUserLookAlike_data();
    void wrongPasswordAndUnknownUserLookAlike();
    void fourthAttemptIsRefusedUntested();
    void unreachableServerShowsTheError();
    void logInWhileARestoreRunsIsToldSo();
    void enterLogsInOrPressesTheButton_data();
    void enterLogsInOrPressesTheButton();
    void enterWithAWrongPasswordTriesOnce();
    void cancelLeavesNotConnected();
    void passwordIsShownAsStars();
};

void TstLogin::adminLogsInWithoutMark()
{
    TestDb t;
    // Not handed to the dialog: making it is what puts it in place, so it has to exist before
    // anything can show a message.
    ScriptedPrompter p;
    // Written before the dialog is made, since the server box is expected to be filled from it
    // without any typing.
    settings::write("Server", t.serverBox());
    frmLogin dlg;
    dlg.show();
    QCOMPARE(dlg.findChild<QLineEdit*>("txtServerName")->text(), t.serverBox());
    // Blanks around the name and the password are not part of them; case does not matter.
    attempt(dlg, "  " + t.serverBox() + " ", "  admin ", " " + TestDb::kAdminPassword + "  ");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(Module1::Conectat);
    QCOMPARE(Module1::Utilizator_curent, QStringLiteral("ADMIN"));
    QCOMPARE(Module1::Parola_utilizator, TestDb::kAdminPassword);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(settings::read("Server"), t.serverBox());
}

void TstLogin::markDecidesForOtherUsers_data()
{
    QTest::addColumn<int>("markYear");  // 0: no mark at all
    QTest::addColumn<bool>("admitted");
    QTest::newRow("mark this year") << thisYear() << true;
    // A mark counts for its own year only, so last year's is as good as none.
    QTest::newRow("mark only last year") << thisYear() - 1 << false;
    QTest::newRow("no mark") << 0 << false;
}

void TstLogin::markDecidesForOtherUsers()
{
    QFETCH(int, markYear);
    QFETCH(bool, admitted);
    TestDb t;
    t.addUser("ION", "parola-ion");
    if (markYear) t.addMark("ION", markYear);
    ScriptedPrompter p;
    frmLogin dlg;
    dlg.show();
    attempt(dlg, t.serverBox(), "ion", "parola-ion");
    // QDialog's result is Rejected from the start, so in the refused rows it is the kNoMark text
    // below that shows the mark was what stopped the log-in.
    QCOMPARE(dlg.result(), int(admitted ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(Module1::Conectat, admitted);
    // The server is remembered as soon as the credentials are proved, mark or no mark.
    QCOMPARE(settings::read("Server"), t.serverBox());
    if (admitted) {
        QVERIFY(p.shown.empty());
    } else {
        QCOMPARE(p.texts(), QStringList{kNoMark});
        QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
        QCOMPARE(p.shown[0].title, ui::kAppTitle);
    }
}

void TstLogin::wrongPasswordAndUnknownUserLookAlike_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "ION" << "gresita";
    QTest::newRow("unknown user") << "NIMENI" << "parola-ion";
    QTest::newRow("empty password") << "ION" << "";
    // This row and the next hold quotes and SQL. They must be compared as plain names and fail
    // just as NIMENI does.
    QTest::newRow("quote in name") << "ION' OR '1'='1" << "x";
    QTest::newRow("statement in name") << "x'; DROP TABLE RAgenti; --" << "x";
}

void TstLogin::wrongPasswordAndUnknownUserLookAlike()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestDb t;
    t.addUser("ION", "parola-ion");
    // ION has a valid mark, so only the name or the password can be the reason for the refusal.
    t.addMark("ION", thisYear());
    ScriptedPrompter p;
    frmLogin dlg;
    dlg.show();
    // hasFocus() below is true only in an active window, so the activation is waited for.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    attempt(dlg, t.serverBox(), user, password);
    QVERIFY(dlg.isVisible());
    QVERIFY(!Module1::Conectat);
    QCOMPARE(dlg.failedAttempts(), 1);
    // Only the dialog's own message: no error box that would tell the two apart.
    QCOMPARE(p.texts(), QStringList{kWrong});
    QCOMPARE(p.shown[0].title, QStringLiteral("Acces aplicatie"));
    QCOMPARE(p.shown[0].icon, ui::Icon::None);
    auto* name = dlg.findChild<QLineEdit*>("txtUserName");
    QVERIFY(name->hasFocus());
    // The whole name is kept and selected, so the next typing replaces it.
    QCOMPARE(name->selectedText(), user);
    // Unlike a missing mark, wrong credentials leave the Server setting untouched.
    QCOMPARE(settings::read("Server"), QString());
    // Nothing that was typed reached the tables: the one mark is still there.
    db::Query rows(t.fixture(), "SELECT COUNT(*) FROM RAgenti");
    QVERIFY(rows.exec().next());
    QCOMPARE(rows.value(0).toInt(), 1);
}

void TstLogin::fourthAttemptIsRefusedUntested()
{
    TestDb t;
    ScriptedPrompter p;
    frmLogin dlg;
    dlg.show();
    // Each wrong try shows kWrong and counts one, which brings the dialog to its limit of three.
    for (int i = 0; i < 3; ++i) attempt(dlg, t.serverBox(), "ADMIN", "gresita");
    QCOMPARE(dlg.failedAttempts(), 3);
    QCOMPARE(p.texts(), QStringList(3, kWrong));
    // The right password is used on purpose: only the count can refuse it now.
    attempt(dlg, t.serverBox(), "ADMIN", TestDb::kAdminPassword);
    QCOMPARE(p.texts().last(), QStringLiteral("Acces interzis"));
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!Module1::Conectat);
    // Fails only when ADMIN is the current user and a session is open at the same time; either one
    // alone is accepted.
    QVERIFY(Module1::Utilizator_curent != QLatin1String("ADMIN") || !db::hasSession());
}

void TstLogin::unreachableServerShowsTheError()
{
    TestDb t;
    ScriptedPrompter p;
    frmLogin dlg;
    dlg.show();
    // The server box takes a file path for SQLite, here in a folder that should not exist, and
    // host:port for a server, here a port where nothing is expected to listen.
    const QString box = t.engine() == db::Engine::Sqlite ? QStringLiteral("/nu/exista/zev.sqlite")
                                                         : QStringLiteral("127.0.0.1:1");
    attempt(dlg, box, "ADMIN", TestDb::kAdminPassword);
    // The cause comes first, then the usual kWrong. Together they count as one failed attempt, not
    // two.
    QCOMPARE(p.shown.size(), size_t(2));
    QVERIFY2(p.shown[0].text.startsWith("Eroare:"), qPrintable(p.shown[0].text));
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QCOMPARE(p.shown[1].text, kWrong);
    QCOMPARE(dlg.failedAttempts(), 1);
}

void TstLogin::logInWhileARestoreRunsIsToldSo()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database is restored from the program");
    // The installer's restore keeps the database closed until the restored one takes its place.
    db::ConnectionSpec server = *testsupport::pgServerUnderTest();
    // The switch is made from the postgres database, because once the tested one is closed,
    // allow(true) could not connect to it to open it again.
    server.databaseName = QStringLiteral("postgres");
    // Opens a connection of its own for each call. The flag stops new connections and leaves open
    // ones alone. The database name is an identifier, which cannot be a bound parameter, so it is
    // put into the text.
    const auto allow = [&](bool allowed) {
        db::OwnConnection c(server);
        db::execDirect(c.get(), QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                    .arg(db::defaultDatabaseName(), allowed ? "true" : "false"));
    };
    allow(false);
    ScriptedPrompter p;
    frmLogin dlg;
    dlg.show();
    attempt(dlg, t.serverBox(), "ADMIN", TestDb::kAdminPassword);
    // Comes before the checks: a failed QCOMPARE returns at once and would leave the database
    // closed to the tests that follow.
    allow(true);
    QCOMPARE(p.texts(), (QStringList{db::kRestoreRunningMessage, kWrong}));
    QVERIFY(!Module1::Conectat);
}

void TstLogin::enterLogsInOrPressesTheButton_data()
{
    // Keys after the password is typed, and how the dialog ends.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("connected");
    QTest::newRow("Enter in the password box") << QList<int>{Qt::Key_Return} << int(QDialog::Accepted) << true;
    QTest::newRow("keypad Enter in the password box") << QList<int>{Qt::Key_Enter} << int(QDialog::Accepted) << true;
    QTest::newRow("Enter on OK") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << int(QDialog::Accepted) << true;
    // Two Tabs go past OK to the cancel button. Enter must press the button that has the focus,
    // even though a good password is typed and OK would accept it.
    QTest::newRow("Enter on Renuntare") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}
                                        << int(QDialog::Rejected) << false;
}

void TstLogin::enterLogsInOrPressesTheButton()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, result);
    QFETCH(bool, connected);
    TestDb t;
    ScriptedPrompter p;
    settings::write("Server", t.serverBox());
    frmLogin dlg;
    dlg.show();
    // Until the window is active, focusWidget() may be null and there is nothing to send the keys
    // to.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget(), dlg.findChild<QLineEdit*>("txtUserName"));
    QTest::keyClicks(QApplication::focusWidget(), "admin");
    // Enter in a box before the last one moves on, as it always did.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.findChild<QLineEdit*>("txtPassword"));
    QVERIFY(dlg.isVisible());
    QTest::keyClicks(QApplication::focusWidget(), TestDb::kAdminPassword);
    // The focused widget is asked for again at every key, so a Return after a Tab goes to the
    // button the Tab has just reached.
    for (int key : keys) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(dlg.result(), result);
    QCOMPARE(Module1::Conectat, connected);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstLogin::enterWithAWrongPasswordTriesOnce()
{
    TestDb t;
    ScriptedPrompter p;
    settings::write("Server", t.serverBox());
    frmLogin dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClicks(QApplication::focusWidget(), "ADMIN");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "gresita");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Exactly one message: if the box and a default button both acted on the same Enter, there
    // would be two and the count would be 2.
    QCOMPARE(p.texts(), QStringList{kWrong});
    QCOMPARE(dlg.failedAttempts(), 1);
    QVERIFY(dlg.isVisible());
    // Back on the name, which Enter leaves for the password again: nothing is pressed by itself.
    auto* name = dlg.findChild<QLineEdit*>("txtUserName");
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.findChild<QLineEdit*>("txtPassword"));
    QCOMPARE(dlg.failedAttempts(), 1);
}

void TstLogin::cancelLeavesNotConnected()
{
    ScriptedPrompter p;
    for (bool byEscape : {false, true}) {
        // A new dialog for each way out, and no TestDb in this test: leaving must not need a
        // server.
        frmLogin dlg;
        dlg.show();
        if (byEscape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.findChild<QPushButton*>("cmdCANCEL"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!Module1::Conectat);
    }
    frmLogin closed;
    closed.show();
    closed.close();  // the window frame's close box
    QCOMPARE(closed.result(), int(QDialog::Rejected));
    QVERIFY(!Module1::Conectat);
    QVERIFY(p.shown.empty());
}

void TstLogin::passwordIsShownAsStars()
{
    TestDb t;
    ScriptedPrompter p;
    settings::write("Server", t.serverBox());
    frmLogin dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClicks(QApplication::focusWidget(), "admin");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* password = dlg.findChild<QLineEdit*>("txtPassword");
    QCOMPARE(QApplication::focusWidget(), password);
    QTest::keyClicks(QApplication::focusWidget(), TestDb::kAdminPassword);
    // displayText() is what the box paints, one star for each character typed, while text() keeps
    // the password itself.
    QCOMPARE(password->displayText(), QString(TestDb::kAdminPassword.size(), '*'));
    // Only the echo is starred: what was typed logs in.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dlg.findChild<QPushButton*>("cmdOK"));
    // Space presses the focused button directly, so this log-in does not depend on how Enter is
    // handled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(Module1::Conectat);
    QCOMPARE(Module1::Parola_utilizator, TestDb::kAdminPassword);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
