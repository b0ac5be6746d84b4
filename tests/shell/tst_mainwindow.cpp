// Start-up of the main window: log-in, rights, schema level; and the shared procedures.

#include "Login.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Dialect.h"
#include "platform/SingleInstance.h"
#include "schema/ServerRules.h"
#include "schema/Upgrade.h"
#include "schema/frmActCRM.h"
#include "schema/frmUpgrade.h"
#include "shell/Launchers.h"
#include "shell/Module1.h"
#include "shell/Rights.h"
#include "shell/frmAdmin.h"
#include "shell/frmCSetari.h"
#include "shell/frmDespre.h"
#include "shell/frmImprimanta.h"
#include "shell/frmLogin.h"
#include "shell/frmObs.h"
#include "shell/frmPSetari.h"
#include "shell/frmTALVORN.h"
#include "widgets/ErrorBox.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

using testsupport::TestDb;
using testsupport::queueLogin;

// Runs the start-up of frmTALVORN against a real database and checks whether the window opens,
// what the user is told and which commands stay usable; it also covers shared helpers such as the
// error box, the run key and the Romanian captions. The start-up tests that log in follow one
// path: prepare rows through the fixture, queue the answers on a ScriptedPrompter, make the window
// and call Form_Load(), which returns false when the program must not go on. The queue must be
// filled first, because the log-in is asked for inside Form_Load(). Session and launchers are
// shared by the process, so init() resets them.
Q_DECLARE_METATYPE(MainWindowRights)
Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Answer)

namespace {

// Reads the rights back from the screen, to be compared with what mainWindowRights() grants. The
// struct is filled by position, so the order here must stay that of its members: crm, prod, exec,
// admin, save, restore.
MainWindowRights shownRights(frmTALVORN& w)
{
    // A command may be a push button or an action. The name is tried as a button first and must
    // exist as one of the two.
    auto enabled = [&](const char* name) {
        if (auto* b = w.findChild<QPushButton*>(name)) return b->isEnabled();
        return w.findChild<QAction*>(name)->isEnabled();
    };
    return {enabled("CmdCRM"), enabled("CmdPROD"),    enabled("CmdEXEC"),
            enabled("Admin"),  enabled("Salvare"), enabled("Restaurare")};
}

// "Yes=Da" for each button of a standard button box, sorted.
template <class Box>
QStringList captions(const Box& box)
{
    // The two classes number their standard buttons alike.
    const std::map<int, QString> names = {{QMessageBox::Ok, "Ok"},
                                          {QMessageBox::Cancel, "Cancel"},
                                          {QMessageBox::Yes, "Yes"},
                                          {QMessageBox::No, "No"}};
    QStringList out;
    for (QAbstractButton* b : box.buttons()) {
        const auto it = names.find(int(box.standardButton(b)));
        // A button outside the four known ones is listed as "?=caption", so it fails the
        // comparison instead of dropping out of sight.
        out << (it == names.end() ? QStringLiteral("?") : it->second) + '=' + b->text();
    }
    // The order in which a box hands out its buttons is not under test. Sorting goes by the
    // English name, so the expected lists are alphabetical: Cancel, No, Ok, Yes.
    out.sort();
    return out;
}

// Makes the window for one row of everyBoxAndButtonIsNamed(). A new window needs its name both in
// that test's list and here, or qFatal ends the whole run. Only frmObs uses observations; it is
// given a pointer, so the caller must keep the line edit alive longer than the window.
std::unique_ptr<QWidget> windowNamed(const QString& name, QLineEdit& observations)
{
    if (name == "frmLogin") return std::make_unique<frmLogin>();
    if (name == "frmTALVORN") return std::make_unique<frmTALVORN>();
    if (name == "frmDespre") return std::make_unique<frmDespre>();
    if (name == "frmCSetari") return std::make_unique<frmCSetari>(nullptr);
    if (name == "frmPSetari") return std::make_unique<frmPSetari>(nullptr);
    if (name == "frmImprimanta") return std::make_unique<frmImprimanta>();
    if (name == "frmObs") return std::make_unique<frmObs>(&observations, 250);
    if (name == "frmAdmin") return std::make_unique<frmAdmin>();
    if (name == "frmUpgrade") return std::make_unique<frmUpgrade>();
    if (name == "frmActCRM") return std::make_unique<frmActCRM>();
    qFatal("no window %s", qPrintable(name));
}

}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        ui::setUpApplication();
        // The process id keeps this run apart from another test run at the same time, which would
        // otherwise look like a first copy and make Form_Load() refuse to start.
        frmTALVORN::instanceKey = QStringLiteral("kavro-test-%1").arg(QCoreApplication::applicationPid());
    }
    void init()
    {
        Module1::resetSession();
        // Cleared before the counter is set below, so that no launcher from an earlier test
        // remains and the counter itself is not wiped.
        launchers::clear();
        upgradeOpened = 0;
        // Stands in for the real upgrade window: the tests learn that it was asked for, and no
        // table is changed by it.
        launchers::set("frmUpgrade", [this](QWidget*) { ++upgradeOpened; });
    }

    void rightsByCode_data();
    void rightsByCode();
    void levelText_data();
    void levelText();
    void adminStartsWithEverything();
    void userGetsTheRightsOfHisRow_data();
    void userGetsTheRightsOfHisRow();
    void schemaLevelDecidesTheUpgrade_data();
    void schemaLevelDecidesTheUpgrade();
    void serverRulesOfAnotherVersionAreTold_data();
    void serverRulesOfAnotherVersionAreTold();
    void failedLoginEndsTheStartUp();
    void secondCopyIsRefused();
    void errorBoxText();
    void runKeyIsEightHexDigits();
    void standardButtonsAreRomanian_data();
    void standardButtonsAreRomanian();
    void everyBoxAndButtonIsNamed_data();
    void everyBoxAndButtonIsNamed();

private:
    // Openings of frmUpgrade asked for in the current test row; init() sets it back to zero.
    int upgradeOpened = 0;
};

void TstMainWindow::rightsByCode_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("code");
    // Qt can carry this type in a data column through its Q_DECLARE_METATYPE at the top of the
    // file.
    QTest::addColumn<MainWindowRights>("rights");
    //                                         crm    prod   exec   admin  salv   rest
    QTest::newRow("ADMIN, no row read") << "ADMIN" << "" << MainWindowRights{true, true, true, true, true, true};
    QTest::newRow("supervisor") << "ION" << "S" << MainWindowRights{true, true, true, true, true, false};
    QTest::newRow("agent") << "ION" << "A" << MainWindowRights{true, false, false, false, false, false};
    QTest::newRow("invoicing") << "ION" << "F" << MainWindowRights{true, false, false, false, false, false};
    QTest::newRow("designer") << "ION" << "D" << MainWindowRights{false, false, true, false, false, false};
    QTest::newRow("production") << "ION" << "P" << MainWindowRights{false, false, true, false, false, false};
    QTest::newRow("no row") << "ION" << "" << MainWindowRights{};
    QTest::newRow("unknown code") << "ION" << "X" << MainWindowRights{};
    // Codes are matched with their case: "S" gives five of the six rights, "s" gives none.
    QTest::newRow("lower-case code") << "ION" << "s" << MainWindowRights{};
}

void TstMainWindow::rightsByCode()
{
    QFETCH(QString, user);
    QFETCH(QString, code);
    QFETCH(MainWindowRights, rights);
    QVERIFY(mainWindowRights(user, code) == rights);
}

void TstMainWindow::levelText_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // Above 100 the text is the first digit, a dot and the last two digits, so 203 becomes 2.03
    // with its zero kept and 1234 becomes 1.34. From 100 down the number is shown as it is.
    QTest::newRow("210") << 210 << "2.10";
    QTest::newRow("203") << 203 << "2.03";
    QTest::newRow("101") << 101 << "1.01";
    QTest::newRow("100 stays") << 100 << "100";
    QTest::newRow("four digits") << 1234 << "1.34";
    QTest::newRow("two digits") << 22 << "22";
    QTest::newRow("zero") << 0 << "0";
}

void TstMainWindow::levelText()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QCOMPARE(schema::levelText(level), text);
}

void TstMainWindow::adminStartsWithEverything()
{
    TestDb t;
    // A company below the program's level: ADMIN is not sent to the upgrade by himself.
    db::Query(t.fixture(), "INSERT INTO RSocietati (societate, denumire, upg_nr) VALUES (?, ?, ?)")
        .exec({"S1", "Prima", 3});
    // An older installation made ADMIN without his rights row.
    db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz='ADMIN'").exec();
    ScriptedPrompter p;
    queueLogin(p, t.serverBox(), "admin", TestDb::kAdminPassword);
    frmTALVORN w;
    QVERIFY(w.Form_Load());
    // The embedded database is brought up to date by the client, a server's by the installer.
    db::Query right(t.fixture(), "SELECT acces FROM Drepturi_acces WHERE utiliz='ADMIN'");
    // The row deleted above is back with code S when the log-in was to the embedded database; on a
    // server it stays missing.
    if (t.engine() == db::Engine::Sqlite) {
        QVERIFY(right.exec().next());
        QCOMPARE(right.text(0), QStringLiteral("S"));
    } else {
        QVERIFY(!right.exec().next());
    }
    QCOMPARE(p.modals, QStringList{"frmLogin"});
    QVERIFY(w.isVisible());
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("TALVORN"));
    // The level shown is the program's 210, written as 2.10, and not the 3 of the company row
    // inserted above.
    QCOMPARE(w.findChild<QLabel*>("LblAct")->text(), QStringLiteral("(Actualizare: 2.10)"));
    // Holds on both engines, though on a server ADMIN still has no rights row: his name decides.
    QVERIFY(shownRights(w) == mainWindowRights("ADMIN", ""));
    QCOMPARE(upgradeOpened, 0);
    QVERIFY(!Module1::Subsol_document.isEmpty());
    QVERIFY(p.shown.empty());
    // Production tracking is not there yet: the button says so.
    w.findChild<QPushButton*>("CmdEXEC")->click();
    QCOMPARE(p.texts(), QStringList{launchers::kNotAvailable});
    // The application's own formats, whatever the desktop's.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
    QCOMPARE(QLocale().groupSeparator(), QStringLiteral(","));
}

void TstMainWindow::userGetsTheRightsOfHisRow_data()
{
    QTest::addColumn<QString>("code");  // "-": no row
    QTest::addColumn<QString>("told");  // what the window says of the greyed commands
    const QString so = "; de aceea nu poate folosi in aceasta fereastra: ";
    // Code D allows only EXECUTIE, so the message lists the other five commands, in the order of
    // the rights.
    QTest::newRow("designer") << "D"
                              << "Utilizatorul ION are drepturile \"D - Designer\"" + so +
                                     "\"CRM\", \"PARAMETRI\", \"Administrare utilizatori\", \"Salvare date\", "
                                     "\"Restaurare date\".";
    QTest::newRow("agent") << "A"
                           << "Utilizatorul ION are drepturile \"A - Agent\"" + so +
                                  "\"PARAMETRI\", \"EXECUTIE\", \"Administrare utilizatori\", \"Salvare date\", "
                                  "\"Restaurare date\".";
    QTest::newRow("supervisor") << "S" << "Utilizatorul ION are drepturile \"S - Supervizor\"" + so + "\"Restaurare date\".";
    QTest::newRow("no row") << "-"
                            << "Utilizatorul ION nu are drepturi atribuite in \"Administrare utilizatori\"" + so +
                                   "\"CRM\", \"PARAMETRI\", \"EXECUTIE\", \"Administrare utilizatori\", "
                                   "\"Salvare date\", \"Restaurare date\".";
}

void TstMainWindow::userGetsTheRightsOfHisRow()
{
    QFETCH(QString, code);
    QFETCH(QString, told);
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.addMark("ION", QDate::currentDate().year());
    // Without a row the window must act as for an empty code, which is why the comparison below
    // passes an empty string for "-".
    if (code != "-") t.addRights("ION", code);
    ScriptedPrompter p;
    queueLogin(p, t.serverBox(), "ion", "parola-ion");
    frmTALVORN w;
    QVERIFY(w.Form_Load());
    // The table from code to rights is tested in rightsByCode(); here it is enough that the window
    // reads the row of this user and applies it.
    QVERIFY(shownRights(w) == mainWindowRights("ION", code == "-" ? QString() : code));
    // Taken-away items stay on screen, greyed out, and one message says which and why.
    QVERIFY(w.findChild<QPushButton*>("CmdCRM")->isVisible());
    QCOMPARE(p.texts(), QStringList{told});
    QCOMPARE(p.shown[0].icon, ui::Icon::Information);
}

void TstMainWindow::schemaLevelDecidesTheUpgrade_data()
{
    QTest::addColumn<bool>("withoutLevelColumns");
    QTest::addColumn<int>("level");  // -1: no company row
    QTest::addColumn<int>("upgrades");
    // The 0 is not stored, as there is no column to hold it. It says that a company row exists,
    // and it is the level the installer message on a server is built with.
    QTest::newRow("columns missing") << true << 0 << 1;
    QTest::newRow("below 210") << false << 209 << 1;
    QTest::newRow("at 210") << false << 210 << 0;
    QTest::newRow("above 210") << false << 211 << 0;
    // With no company there is nothing to upgrade, even though the columns are missing.
    QTest::newRow("no company") << true << -1 << 0;
}

void TstMainWindow::schemaLevelDecidesTheUpgrade()
{
    QFETCH(bool, withoutLevelColumns);
    QFETCH(int, level);
    QFETCH(int, upgrades);
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.addMark("ION", QDate::currentDate().year());
    // A supervisor and not ADMIN, because ADMIN is never sent to the upgrade by the start-up and
    // every row would count 0.
    t.addRights("ION", "S");
    QSqlDatabase f = t.fixture();
    if (withoutLevelColumns) {
        db::execDirect(f, "DROP TABLE RSocietati");
        db::execDirect(f, "CREATE TABLE RSocietati (societate varchar(13), denumire varchar(40))");
        if (level >= 0)
            db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "P"});
    } else if (level >= 0) {
        db::Query(f, "INSERT INTO RSocietati (societate, denumire, upg_nr) VALUES (?, ?, ?)")
            .exec({"S1", "Prima", level});
    }
    ScriptedPrompter p;
    queueLogin(p, t.serverBox(), "ION", "parola-ion");
    frmTALVORN w;
    if (t.engine() == db::Engine::Postgres && upgrades) {
        // On a server a user changes no table: he is told to have the installer run, and the
        // program closes, since a save on older tables may fail or be left half done.
        QVERIFY(!w.Form_Load());
        QVERIFY(!w.isVisible());
        QCOMPARE(upgradeOpened, 0);
        QCOMPARE(p.texts(), QStringList{schema::installerNeededText(level)});
        // The start-up left the server's table alone: the column is there unless this test took it
        // away.
        QCOMPARE(db::dialect::columnExists(f, "RSocietati", "upg_nr"), !withoutLevelColumns);
        return;
    }
    QVERIFY(w.Form_Load());
    // A supervisor is told first that the restore is not his.
    QVERIFY(!p.shown.empty() && p.shown[0].text.endsWith("\"Restaurare date\"."));
    // Taken off the list so that the checks below see only what the schema level caused.
    p.shown.erase(p.shown.begin());
    // Only rows with no upgrade due get here on PostgreSQL, the others having returned above. That
    // includes "no company", where missing columns do not stop the log-in.
    if (t.engine() == db::Engine::Postgres) {
        QCOMPARE(upgradeOpened, 0);
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        return;
    }
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(upgradeOpened, upgrades);
    // The frmUpgrade launcher is only a counter here, so the columns found now were added by
    // Form_Load() itself, before any upgrade step.
    if (withoutLevelColumns) {
        QVERIFY(db::dialect::columnExists(f, "RSocietati", "upg_nr"));
        QVERIFY(db::dialect::columnExists(f, "RSocietati", "upg_data"));
        if (level >= 0) {
            db::Query q(f, "SELECT upg_nr, upg_data FROM RSocietati");
            QVERIFY(q.exec().next());
            // A company that had no level gets 0, which is below 210; this is why the "columns
            // missing" row expects one upgrade.
            QCOMPARE(q.value(0).toInt(), 0);
            QCOMPARE(q.value(1).toDate(), QDate(2006, 5, 16));
        }
    }
}

void TstMainWindow::serverRulesOfAnotherVersionAreTold_data()
{
    QTest::addColumn<QString>("change");  // what the owner does to the installed rules
    QTest::addColumn<QString>("told");    // what the log-in says of it
    // Replaces the installed function with one that returns a chosen number; %1 is filled in by
    // the rows below.
    const QString version = "CREATE OR REPLACE FUNCTION public.kavro_versiune_reguli() RETURNS integer "
                            "LANGUAGE sql IMMUTABLE AS 'SELECT %1'";
    const QString installer = schema::installerNeededForTablesText();
    const QString update = schema::serverrules::kProgramOlderThanServer;
    QTest::newRow("installed") << "" << "";
    QTest::newRow("numbering function dropped") << "DROP FUNCTION public.kavro_numar_luat(text, text, text, bigint)"
                                                << installer;
    // Rules that cannot tell their version are treated like older ones.
    QTest::newRow("rules without a version") << "DROP FUNCTION public.kavro_versiune_reguli()" << installer;
    QTest::newRow("older version") << version.arg(schema::serverrules::kVersion - 1) << installer;
    // Laid by a newer program's installer: this workstation is behind, not the server.
    QTest::newRow("newer version") << version.arg(schema::serverrules::kVersion + 1) << update;
    // Two findings at once: the newer version decides what is said, and the missing function does
    // not turn the message into a call for the installer.
    QTest::newRow("newer version without a function of this one")
        << version.arg(schema::serverrules::kVersion + 1) +
               "; DROP FUNCTION public.kavro_numar_luat(text, text, text, bigint)"
        << update;
}

void TstMainWindow::serverRulesOfAnotherVersionAreTold()
{
    QFETCH(QString, change);
    QFETCH(QString, told);
    TestDb t;
    if (t.engine() == db::Engine::Sqlite) QSKIP("the embedded database keeps the rules in the program");
    t.addUser("ION", "parola-ion");
    t.addMark("ION", QDate::currentDate().year());
    t.addRights("ION", "S");
    // A row may hold two statements, each run on its own, so "; " must not occur inside a
    // statement. The empty change of the "installed" row yields no parts and runs nothing.
    for (const QString& sql : change.split("; ", Qt::SkipEmptyParts)) db::execDirect(t.fixture(), sql);
    ScriptedPrompter p;
    queueLogin(p, t.serverBox(), "ION", "parola-ion");
    frmTALVORN w;
    // The expected message also tells the expected end: a need for the installer stops the
    // program, while a newer server or matching rules let it go on.
    if (told == schema::installerNeededForTablesText()) {
        // Told at log-in, before any window opens, and the program closes: it would save on the
        // server what the older rules leave half done.
        QVERIFY(!w.Form_Load());
        QVERIFY(!w.isVisible());
        QCOMPARE(p.modals, QStringList{"frmLogin"});
        QCOMPARE(p.texts(), QStringList{told});
        return;
    }
    // Told once, and he goes on working.
    QVERIFY(w.Form_Load());
    QVERIFY(w.isVisible());
    QVERIFY(w.findChild<QPushButton*>("CmdCRM")->isEnabled());
    // Told at log-in, before any window opens, as for a missing table; after the notice that the
    // restore is not a supervisor's.
    QCOMPARE(p.modals, QStringList{"frmLogin"});
    QVERIFY(!p.shown.empty() && p.shown[0].text.endsWith("\"Restaurare date\"."));
    // Every run that gets this far begins with the supervisor's notice; once it is removed, the
    // "installed" row must have no message left.
    p.shown.erase(p.shown.begin());
    QCOMPARE(p.texts(), told.isEmpty() ? QStringList{} : QStringList{told});
}

void TstMainWindow::failedLoginEndsTheStartUp()
{
    TestDb t;
    t.addUser("ION", "parola-ion");  // no mark this year
    ScriptedPrompter p;
    queueLogin(p, t.serverBox(), "ION", "parola-ion");
    frmTALVORN w;
    QVERIFY(!w.Form_Load());
    QVERIFY(!w.isVisible());

    // Closing the dialog without an answer ends it the same way.
    ScriptedPrompter closed;
    frmTALVORN w2;
    QVERIFY(!w2.Form_Load());
}

void TstMainWindow::secondCopyIsRefused()
{
    // Plays the first copy by holding the same key the window will ask for. It must live until
    // Form_Load() has returned, or the key would be free again.
    SingleInstance running(frmTALVORN::instanceKey);
    QVERIFY(running.acquire());
    ScriptedPrompter p;
    frmTALVORN w;
    QVERIFY(!w.Form_Load());
    QCOMPARE(p.texts(), QStringList{"Aplicatia este deja activa."});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QCOMPARE(p.shown[0].title, QStringLiteral("TALVORN"));
    QVERIFY(p.modals.isEmpty());  // no log-in asked
}

void TstMainWindow::errorBoxText()
{
    ScriptedPrompter p;
    // The text is "Eroare:", the code, two blanks and the message of the database.
    Module1::Afisare_eroare(db::DbError(db::ErrorKind::Other, "23505", "cheie duplicata"));
    QCOMPARE(p.texts(), QStringList{"Eroare:23505  cheie duplicata"});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QCOMPARE(p.shown[0].title, ui::kAppTitle);
    QCOMPARE(p.shown[0].buttons, ui::Buttons::Ok);
}

void TstMainWindow::runKeyIsEightHexDigits()
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString uid = Module1::Generare_uid();
        // Always eight characters in capitals, so a small value has to keep its leading zeros.
        QVERIFY2(QRegularExpression("^[0-9A-F]{8}$").match(uid).hasMatch(), qPrintable(uid));
        seen << uid;
    }
    // Eight hex digits give more than four billion values, so 200 well-spread keys hardly ever
    // repeat. The margin of a few repeats still catches a generator that keeps returning the same
    // key.
    QVERIFY(seen.size() > 190);
}

void TstMainWindow::standardButtonsAreRomanian_data()
{
    QTest::addColumn<ui::Buttons>("buttons");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("pressed");  // QMessageBox::StandardButton
    QTest::addColumn<ui::Answer>("answer");
    // The four rows press Ok, Cancel, Yes and No in turn, so each answer is tested once.
    QTest::newRow("Ok") << ui::Buttons::Ok << QStringList{"Ok=OK"} << int(QMessageBox::Ok) << ui::Answer::Ok;
    QTest::newRow("OkCancel") << ui::Buttons::OkCancel << QStringList{"Cancel=Anulare", "Ok=OK"}
                              << int(QMessageBox::Cancel) << ui::Answer::Cancel;
    QTest::newRow("YesNo") << ui::Buttons::YesNo << QStringList{"No=Nu", "Yes=Da"} << int(QMessageBox::Yes)
                           << ui::Answer::Yes;
    QTest::newRow("YesNoCancel") << ui::Buttons::YesNoCancel
                                 << QStringList{"Cancel=Anulare", "No=Nu", "Yes=Da"} << int(QMessageBox::No)
                                 << ui::Answer::No;
}

void TstMainWindow::standardButtonsAreRomanian()
{
    QFETCH(ui::Buttons, buttons);
    QFETCH(QStringList, shown);
    QFETCH(int, pressed);
    QFETCH(ui::Answer, answer);
    // No script: the real message box is shown and answered by one of its buttons.
    QStringList seen;
    // Set before the call to ui::message(), which does not return until the box is answered; the
    // function runs while the box is open.
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other window is closed so that the test does not hang. The list of captions then
        // stays empty and the comparison below fails.
        if (!box) {
            modal->close();
            return;
        }
        // Read before the click, which closes the box.
        seen = captions(*box);
        box->button(QMessageBox::StandardButton(pressed))->click();
    });
    QCOMPARE(ui::message("Continuati?", ui::Icon::Question, QString(), buttons), answer);
    QCOMPARE(seen, shown);

    // The button rows of the program's dialogs speak the same.
    QDialogButtonBox row(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    QCOMPARE(captions(row), (QStringList{"Cancel=Anulare", "No=Nu", "Ok=OK", "Yes=Da"}));
}

void TstMainWindow::everyBoxAndButtonIsNamed_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"frmLogin", "frmTALVORN", "frmDespre", "frmCSetari", "frmPSetari", "frmImprimanta",
                          "frmObs", "frmAdmin", "frmUpgrade", "frmActCRM"})
        QTest::newRow(w) << w;
}

void TstMainWindow::everyBoxAndButtonIsNamed()
{
    QFETCH(QString, window);
    TestDb t;
    t.openSessionAsAdmin();
    // No log-in dialog runs here, so the session and the current user are set by hand before the
    // window is made.
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    // Declared before the window and so destroyed after it, which frmObs needs. The length is the
    // same 250 that windowNamed() passes on.
    QLineEdit observations;
    observations.setMaxLength(250);
    const std::unique_ptr<QWidget> w = windowNamed(window, observations);
    // Shown before it is examined, because layouts get their real sizes only then.
    w->show();
    // The helpers return what they found and not just yes or no, so a failure names the control at
    // fault.
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});
    QCOMPARE(testsupport::tooLarge(*w), QString());
    // No caption of the toolkit's left in English ("Cancel" beside "OK").
    QCOMPARE(testsupport::englishLeft(*w), QStringList{});
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
