// The installation steps, its window and the batch program, on the engine the suite runs against
// (the program's own run always uses the embedded database in a temporary folder).

#include "FileModes.h"
#include "InstallTarget.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "TestDb.h"
#include "installer/Installer.h"
#include "installer/instalare_serv.h"
#include "platform/Dialect.h"
#include "platform/OdtDocument.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/Upgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSettings>
#include <QTest>

#include <optional>

using testsupport::TestDb;

namespace {

// The value "Disc" holds before every test, written by init(). A refused installation must leave
// it exactly so, and a successful one must replace it, so both outcomes are read off the same
// setting.
const QString kOtherDisc = QStringLiteral("/nu/acesta");

using Target = testsupport::InstallTarget;

// Closes a named connection and takes it out of Qt's registry; an unknown name is ignored, so
// cleanup() may call it after tests that never logged in. Any QSqlDatabase copy or query on the
// connection must be gone first, or Qt warns that it is still in use. That is why the tests hold
// theirs in an inner block that ends before the call.
void forget(const QString& connection)
{
    if (!QSqlDatabase::contains(connection)) return;
    // The false keeps Qt from opening the connection just to hand it over. The temporary handle
    // dies at the end of this statement, so none is left when removeDatabase() runs.
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
}

// True only for a DbError of the kind AuthFailed. Any other DbError gives false, so a login that
// fails for another reason does not pass for a refused password.
bool refusedLogIn(const Target& t, const QString& password)
{
    try {
        // A connection name of its own, because callers may still hold "admin_login" open while
        // they ask.
        t.logIn(password, QStringLiteral("refused_login"));
    } catch (const db::DbError& e) {
        return e.kind() == db::ErrorKind::AuthFailed;
    }
    // Reached only when the password was accepted; the connection is dropped so that the same name
    // can be used again.
    forget(QStringLiteral("refused_login"));
    return false;
}

#ifdef Q_OS_UNIX
using testsupport::modeOf;
using testsupport::OpenUmask;
#endif

}  // namespace

// Each test builds its own Target and installs into it, so the tests share only the "Disc" setting
// and the connection names. Qt Test calls init() and cleanup() around every test function and
// every data row, which puts both back to a known state.
class TstInstaller : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the first init(), so that "Disc" is not written before the user folders
    // are isolated.
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init() { settings::write(QStringLiteral("Disc"), kOtherDisc); }
    // Runs after the test's locals are destroyed, and also when a check failed and returned early.
    // A test may therefore leave "admin_login" open at its end.
    void cleanup() { forget(QStringLiteral("admin_login")); }

    void installMakesWhatTheClientNeeds();
    void secondInstallKeepsTheDatabase();
    void usersOfferTemplateIsKept();
    void installMakesWhatTheCatalogueAdded();
    void everythingMadeIsForTheOwnerOnly();
    void refusedBeforeAnythingIsMade_data();
    void refusedBeforeAnythingIsMade();
    void existingAdminMustBeKnownOnServer();
    void administratorIsASupervisor();
    void commandLine_data();
    void commandLine();
    void discIsGivenAlone_data();
    void discIsGivenAlone();
    void discAlonePointsTheWorkstationAtTheShopsFolder_data();
    void discAlonePointsTheWorkstationAtTheShopsFolder();
    void windowRefusesThenInstalls();
    void windowShowsAFailureAndKeepsTheTyping();
    void programRunsAndRefuses();
};

// One full installation with an untidy request, then a check of each thing it leaves behind:
// folders, offer template, "Disc", tables and a working login for ADMIN.
void TstInstaller::installMakesWhatTheClientNeeds()
{
    Target t;
    installer::Request r = t.request(QString());
    // Blanks around the root and the passwords are not part of them.
    r.root = QStringLiteral("  ") + t.root() + QStringLiteral("/./ ");
    // The blanks stand in front of the password but behind the confirmation, so the two are equal
    // only once trimmed. The login further down uses the bare password, which shows that the
    // trimmed form was the one stored.
    r.adminPassword = QStringLiteral("  ") + t.adminPassword();
    r.adminConfirmation = t.adminPassword() + QStringLiteral(" ");
    QStringList steps;
    const installer::Outcome out = installer::install(r, [&](const QString& s) { steps << s; });
    QVERIFY2(out.ok, qPrintable(out.error));
    // The callback must run exactly kSteps times, so a step added to the installation has to be
    // counted there too.
    QCOMPARE(steps.size(), installer::kSteps);

    for (const QString& f : installer::folders(t.root())) QVERIFY2(QFileInfo(f).isDir(), qPrintable(f));
    const QString offerTemplate = installer::offerTemplateFile(t.root());
    QCOMPARE(odt::paragraphs(offerTemplate), odt::defaultOfferTemplateText());
    QVERIFY2(out.done.contains(QStringLiteral("Sablonul ofertei: ") + offerTemplate), qPrintable(out.done.join('\n')));
    // The stored root is the tidied one: the "  root/./ " of the request comes back as plain root.
    QCOMPARE(settings::read(QStringLiteral("Disc")), t.root());
    // The client's empty server box, read through "Disc", is the database the installer made.
    if (!t.postgres())
        QCOMPARE(db::specFromServerBox(QString(), QString(), QString()).sqlitePath,
                 installer::databaseFile(t.root()));

    QSqlDatabase conn = t.logIn(t.adminPassword());
    for (const db::TableDef& table : schema::catalogue()) {
        // Tables marked sqliteOnly are not expected on a server, so they are passed over there and
        // checked only on the embedded database.
        if (table.sqliteOnly && t.postgres()) continue;
        QVERIFY2(db::dialect::tableExists(conn, table.name), qPrintable(table.name));
    }
    // The counterpart of the login above: without it, a database that accepts any password would
    // pass.
    QVERIFY(refusedLogIn(t, QStringLiteral("altceva")));
}

// Installs twice into the same target. The engines differ: a server database is upgraded in place,
// while an embedded one is refused and must stay untouched. In both cases the right given to ION
// between the two runs is the mark that the old data survived.
void TstInstaller::secondInstallKeepsTheDatabase()
{
    Target t;
    const installer::Outcome first = installer::install(t.request(t.adminPassword()));
    QVERIFY2(first.ok, qPrintable(first.error));
    {
        QSqlDatabase conn = t.logIn(t.adminPassword());
        accounts::addRight(conn, QStringLiteral("ION"), QStringLiteral("A"));
    }
    // Possible only here, after the block has destroyed conn. It also closes the last connection,
    // at which point SQLite removes its -wal and -shm; the exact file list checked below relies on
    // that.
    forget(QStringLiteral("admin_login"));
    // The first installation pointed "Disc" at the target; it is set back so that the refused
    // second one can be seen to leave it alone.
    settings::write(QStringLiteral("Disc"), kOtherDisc);

    if (t.postgres()) {
        // A server database is brought up to date in place.
        const installer::Outcome again = installer::install(t.request(t.adminPassword()));
        QVERIFY2(again.ok, qPrintable(again.error));
        QVERIFY2(again.done.join('\n').contains(QStringLiteral("adusa la nivelul 2.10")),
                 qPrintable(again.done.join('\n')));
    } else {
        // Another password, so an overwrite would show.
        const installer::Outcome again = installer::install(t.request(QStringLiteral("alta parola")));
        QVERIFY(!again.ok);
        QCOMPARE(again.error, QStringLiteral("Baza de date exista deja: ") + installer::databaseFile(t.root()) +
                                  QStringLiteral("\nInstalarea nu o suprascrie."));
        QVERIFY(again.done.isEmpty());
        QCOMPARE(settings::read(QStringLiteral("Disc")), kOtherDisc);
        // The password of the refused attempt must not open the database, so the refusal did not
        // change ADMIN's password on its way.
        QVERIFY(refusedLogIn(t, QStringLiteral("alta parola")));
        const QStringList left = QDir(t.root() + QStringLiteral("/CRM/Date")).entryList(QDir::Files);
        // The whole content of the folder, so a half-made database or a temporary file left by the
        // refused run would fail here.
        QCOMPARE(left, QStringList{QStringLiteral("zev2004.sqlite")});
    }
    QSqlDatabase conn = t.logIn(t.adminPassword());
    // It is enough that a row for ION exists; the value of its right is not compared.
    QCOMPARE(db::Query(conn, QStringLiteral("SELECT acces FROM Drepturi_acces WHERE utiliz=?"))
                 .exec({QStringLiteral("ION")})
                 .next(),
             true);
}

// Puts a file where the offer template belongs before the installation. Its bytes are no real
// document, so they can survive only if the installer neither rewrites nor replaces a file it
// finds there.
void TstInstaller::usersOfferTemplateIsKept()
{
    Target t;
    const QString offerTemplate = installer::offerTemplateFile(t.root());
    // QFile creates no folders, so the template's folder has to be made first.
    QVERIFY(QDir().mkpath(QFileInfo(offerTemplate).path()));
    QFile f(offerTemplate);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("sablonul utilizatorului");
    // Closing flushes the bytes to disk before the installer looks at the file, and lets the same
    // QFile be opened again for reading.
    f.close();

    const installer::Outcome out = installer::install(t.request(t.adminPassword()));
    QVERIFY2(out.ok, qPrintable(out.error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("sablonul utilizatorului"));
    QVERIFY2(out.done.contains(QStringLiteral("Sablonul ofertei exista deja si a ramas cum era: ") + offerTemplate),
             qPrintable(out.done.join('\n')));
}

// Takes a table and an index away from an installed server database, shows that the client sees
// the gap but cannot fill it, then installs again and expects the gap to be closed.
void TstInstaller::installMakesWhatTheCatalogueAdded()
{
    Target t;
    if (!t.postgres()) QSKIP("an embedded database gets them at the program's start");
    QVERIFY2(installer::install(t.request(t.adminPassword())).ok, "first install");
    // A database installed before the counters' table and a lookup index.
    {
        // PostgreSQL does not let an ordinary role drop a table it does not own, so this goes
        // through asCreator() and not through ADMIN's login.
        QSqlDatabase owner = t.asCreator(QStringLiteral("creator"));
        db::execDirect(owner, QStringLiteral("DROP TABLE Contoare"));
        db::execDirect(owner, QStringLiteral("DROP INDEX IX_RClienti_cod"));
        owner.close();
    }
    forget(QStringLiteral("creator"));
    {
        QSqlDatabase conn = t.logIn(t.adminPassword());
        const schema::CatalogueGap gap = schema::missingFromCatalogue(conn);
        // The gap must name what was dropped and nothing else: one table and one index. A longer
        // list would mean that the first installation had already left something out.
        QCOMPARE(gap.tables, QStringList{QStringLiteral("Contoare")});
        QCOMPARE(gap.indexes.size(), size_t(1));
        // The client may not make them.
        QVERIFY_THROWS_EXCEPTION(db::DbError, schema::ensureCatalogue(conn));
    }
    forget(QStringLiteral("admin_login"));

    const installer::Outcome again = installer::install(t.request(t.adminPassword()));
    QVERIFY2(again.ok, qPrintable(again.error));
    QSqlDatabase conn = t.logIn(t.adminPassword());
    // The repeated installation put back both the table and the index, otherwise the gap would not
    // be empty.
    QVERIFY(schema::missingFromCatalogue(conn).empty());
    // The new table is the users' to write, as every other.
    db::Query(conn, QStringLiteral("INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES (?, ?, ?, ?)"))
        .exec({QStringLiteral("S1"), QStringLiteral("2026"), QStringLiteral("RClienti"), 4});
}

// Checks the modes of what an installation writes: 700 for the folders, 600 for the files,
// including the settings file kept outside the target folder.
void TstInstaller::everythingMadeIsForTheOwnerOnly()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    Target t;
    // Held to the end of the test, so that the modes below come from the installer and not from a
    // strict umask of the account running the suite.
    const OpenUmask open;
    const installer::Outcome out = installer::install(t.request(t.adminPassword()));
    QVERIFY2(out.ok, qPrintable(out.error));
    const QString crm = t.root() + QStringLiteral("/CRM");
    for (const QString& folder : {t.root(), crm, crm + QStringLiteral("/Date"), crm + QStringLiteral("/Salvare"),
                                  crm + QStringLiteral("/Oferte")})
        QVERIFY2(modeOf(folder) == QLatin1String("700"), qPrintable(folder + QStringLiteral(": ") + modeOf(folder)));
    // The offers' template, and the settings that name the folder and the server.
    QCOMPARE(modeOf(crm + QStringLiteral("/Oferte/") + QLatin1String(odt::kOfferTemplateName)), QStringLiteral("600"));
    // Built only to learn where the settings file lies; nothing is written through it.
    const QSettings stored(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelomar"), QStringLiteral("Pelomar"));
    QCOMPARE(modeOf(stored.fileName()), QStringLiteral("600"));
    QCOMPARE(modeOf(QFileInfo(stored.fileName()).path()), QStringLiteral("700"));
    // What follows concerns the database file and its companions, which an installation on a
    // server does not put in the folder.
    if (t.postgres()) return;
    {
        // A write, so that SQLite makes the -wal and -shm beside the database.
        QSqlDatabase conn = t.logIn(t.adminPassword());
        accounts::addRight(conn, QStringLiteral("ION"), QStringLiteral("A"));
        const QString file = installer::databaseFile(t.root());
        // Has to run while conn is still open, because SQLite deletes the -wal and -shm when the
        // last connection closes. The empty suffix stands for the database file itself.
        for (const char* suffix : {"", "-wal", "-shm"})
            QVERIFY2(modeOf(file + suffix) == QLatin1String("600"),
                     qPrintable(file + suffix + QStringLiteral(": ") + modeOf(file + suffix)));
    }
#endif
}

// Each row spoils one part of an otherwise acceptable request and gives the exact message
// expected. Values made only of blanks count as missing, both for the password and for the
// creator's role.
void TstInstaller::refusedBeforeAnythingIsMade_data()
{
    QTest::addColumn<bool>("withRoot");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");

    const QString noPassword = QStringLiteral("Introduceti parola administratorului ADMIN!");
    QTest::newRow("no password") << true << "" << "postgres" << "" << "" << noPassword;
    // The two values are equal, yet the answer is the one for a missing password: blanks are
    // trimmed before the check, and the missing password is reported in place of a matching pair.
    QTest::newRow("blanks only") << true << "" << "postgres" << "   " << "   " << noPassword;
    // Differs only in the case of the first letter, so the comparison must be case sensitive.
    QTest::newRow("confirmation differs")
        << true << "" << "postgres" << "parola" << "Parola" << "Introduceti parola si confirmarea identice!";
    QTest::newRow("confirmation missing")
        << true << "" << "postgres" << "parola" << "" << "Introduceti parola si confirmarea identice!";
    QTest::newRow("no folder") << false << "" << "postgres" << "parola" << "parola"
                               << "Alegeti folderul in care se face instalarea!";
    QTest::newRow("a file path as server")
        << true << "/srv/zev2004.sqlite" << "postgres" << "parola" << "parola"
        << "Serverul se scrie nume sau nume:port; pentru baza de date locala lasati-l gol.";
    QTest::newRow("server without role") << true << "localhost:5432" << " " << "parola" << "parola"
                                         << "Introduceti rolul PostgreSQL care creeaza baza de date!";
}

// Runs each bad request through install() itself and checks that the refusal leaves no trace: no
// step reported, nothing listed as done, no CRM folder and "Disc" unchanged.
void TstInstaller::refusedBeforeAnythingIsMade()
{
    QFETCH(bool, withRoot);
    QFETCH(QString, server);
    QFETCH(QString, creator);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QTemporaryDir dir;
    installer::Request r;
    r.root = withRoot ? dir.path() : QStringLiteral("  ");
    r.server = server;
    r.creator = creator;
    r.adminPassword = password;
    r.adminConfirmation = confirmation;
    int steps = 0;
    const installer::Outcome out = installer::install(r, [&](const QString&) { ++steps; });
    QVERIFY(!out.ok);
    QCOMPARE(out.error, message);
    // The refusal must come before the first step is announced, not part of the way through the
    // work.
    QCOMPARE(steps, 0);
    QVERIFY(out.done.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/CRM")));
    QCOMPARE(settings::read(QStringLiteral("Disc")), kOtherDisc);
}

// PostgreSQL roles belong to the whole server and not to one database. ADMIN can therefore exist
// already while the target's own database does not, and the installation must not go on with a
// password that is not his.
void TstInstaller::existingAdminMustBeKnownOnServer()
{
    if (qEnvironmentVariable("KAVRO_TEST_PG").isEmpty()) QSKIP("ADMIN exists before an install only on a server");
    TestDb other;  // makes sure ADMIN exists, with the shared password
    Target t;
    const installer::Outcome out = installer::install(t.request(QStringLiteral("alta parola")));
    QVERIFY(!out.ok);
    QCOMPARE(out.error, QStringLiteral("Utilizatorul ADMIN exista deja pe server, cu alta parola. "
                                       "Introduceti parola lui actuala."));
    QVERIFY(out.done.isEmpty());
    // Neither the folder nor the database may exist afterwards, so ADMIN's password has to be
    // tried before anything is made.
    QVERIFY(!QFileInfo::exists(t.root()));
    QVERIFY(!t.databaseExists());
    QVERIFY(refusedLogIn(t, QStringLiteral("alta parola")));
}

void TstInstaller::administratorIsASupervisor()
{
    Target t;
    QVERIFY2(installer::install(t.request(t.adminPassword())).ok, "first install");
    // Reads ADMIN's right over a fresh connection each time, so it sees what is stored now. The
    // query and the connection end with the inner block, before forget(). A missing row comes back
    // as "(niciunul)", which cannot be mistaken for an empty right.
    auto adminRight = [&] {
        QString right = QStringLiteral("(niciunul)");
        {
            QSqlDatabase conn = t.logIn(t.adminPassword(), QStringLiteral("right_login"));
            db::Query q(conn, QStringLiteral("SELECT acces FROM Drepturi_acces WHERE utiliz='ADMIN'"));
            if (q.exec().next()) right = q.text(0);
        }
        forget(QStringLiteral("right_login"));
        return right;
    };
    QCOMPARE(adminRight(), QStringLiteral("S"));
    // An embedded database cannot be installed again: the client gives the row (tst_mainwindow).
    if (!t.postgres()) return;

    // An installation of an older program left ADMIN without his row: installing again gives it.
    {
        QSqlDatabase owner = t.asCreator(QStringLiteral("creator"));
        // Sent directly as the creator, this DELETE goes through, as the next adminRight() shows.
        // The same removal asked through removeRight() on ADMIN's own login is refused further
        // down.
        db::execDirect(owner, QStringLiteral("DELETE FROM Drepturi_acces WHERE utiliz='ADMIN'"));
        owner.close();
    }
    forget(QStringLiteral("creator"));
    QCOMPARE(adminRight(), QStringLiteral("(niciunul)"));
    const installer::Outcome again = installer::install(t.request(t.adminPassword()));
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(adminRight(), QStringLiteral("S"));

    // The server keeps him the supervisor, whoever asks, ADMIN himself included.
    {
        QSqlDatabase conn = t.logIn(t.adminPassword());
        for (const char* right : {"A", "D"}) {
            try {
                accounts::setRight(conn, QStringLiteral("ADMIN"), QLatin1String(right));
                // Reached only if setRight() did not throw. The failure is not a DbError, so the
                // catch below cannot swallow it.
                QFAIL("the server took another right for ADMIN");
            } catch (const db::DbError& e) {
                QVERIFY2(e.text().contains(QStringLiteral("Administratorul (ADMIN) are intotdeauna drepturile")),
                         qPrintable(e.text()));
            }
        }
        try {
            accounts::removeRight(conn, QStringLiteral("ADMIN"));
            // Here any DbError counts as the refusal and its text is not compared; the
            // adminRight() check after the block confirms that the row is still there.
            QFAIL("the server removed ADMIN's right");
        } catch (const db::DbError&) {
        }
    }
    QCOMPARE(adminRight(), QStringLiteral("S"));
}

// One row for each command line, with the values the parser must produce. In rows with usageError
// set, commandLine() stops after checking that there is an error, so their other expected columns
// are never compared.
void TstInstaller::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("usageError");
    QTest::addColumn<QString>("root");  // "*": the current root
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("creatorPassword");
    QTest::addColumn<QString>("adminPassword");

    const QStringList none;
    const QStringList envBoth{"KAVRO_ADMIN_PASSWORD=din-mediu", "KAVRO_CREATOR_PASSWORD=pg-secret"};
    QTest::newRow("embedded, password on the line")
        << QStringList{"--batch", "--root", "/srv/kavro", "--admin-password", "p w"} << none << true << false
        << false << "/srv/kavro" << "" << "postgres" << "" << "p w";
    QTest::newRow("password from the environment")
        << QStringList{"--batch", "--root=/srv/kavro"} << envBoth << true << false << false << "/srv/kavro" << ""
        << "postgres" << "pg-secret" << "din-mediu";
    // Only the administrator's password is overridden by the line. The creator's, not given there,
    // still comes from the environment.
    QTest::newRow("the line wins over the environment")
        << QStringList{"--batch", "--admin-password", "linie"} << envBoth << true << false << false << "*" << ""
        << "postgres" << "pg-secret" << "linie";
    QTest::newRow("server with its role")
        << QStringList{"--batch", "--server", "db.local:5433", "--creator", "kavro_setup"} << envBoth << true
        << false << false << "*" << "db.local:5433" << "kavro_setup" << "pg-secret" << "din-mediu";
    // A missing password is no usage error: parsing succeeds with an empty one, and the refusal is
    // left to the installation.
    QTest::newRow("no password anywhere")
        << QStringList{"--batch"} << none << true << false << false << "*" << "" << "postgres" << "" << "";
    QTest::newRow("restore on the server")
        << QStringList{"--batch", "--server", "db.local", "--restore", "zev2004.DAT"} << envBoth << true << false
        << false << "*" << "db.local" << "postgres" << "pg-secret" << "din-mediu";
    QTest::newRow("restore without --batch")
        << QStringList{"--server", "db.local", "--restore", "zev2004.DAT"} << envBoth << false << false << true
        << "*" << "db.local" << "postgres" << "" << "";
    QTest::newRow("restore of the embedded database")
        << QStringList{"--batch", "--restore", "zev2004.DAT"} << envBoth << true << false << true << "*" << ""
        << "postgres" << "" << "";
    QTest::newRow("exists") << QStringList{"--batch", "--exists"} << none << true << true << false << "*" << ""
                            << "postgres" << "" << "";
    // The answer of --exists is about the embedded database, so naming a server beside it is a
    // usage error.
    QTest::newRow("exists asks only of the embedded database")
        << QStringList{"--exists", "--server", "db.local"} << none << false << true << true << "*"
        << "db.local" << "postgres" << "" << "";
    QTest::newRow("unknown option") << QStringList{"--batch", "--parola", "x"} << none << false << false << true
                                    << "*" << "" << "postgres" << "" << "";
    QTest::newRow("stray argument") << QStringList{"--batch", "zev2004"} << none << false << false << true << "*"
                                    << "" << "postgres" << "" << "";
    QTest::newRow("root without its value") << QStringList{"--batch", "--root"} << none << false << false << true
                                            << "*" << "" << "postgres" << "" << "";
}

void TstInstaller::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, usageError);
    QProcessEnvironment env;
    // Splits at the first "=" only: section 0 is the name and everything from section 1 on is the
    // value, so a value may itself contain "=".
    for (const QString& e : environment) env.insert(e.section('=', 0, 0), e.section('=', 1));
    const installer::Arguments a =
        installer::parseArguments(QStringList{QStringLiteral("semtravo")} + arguments, env);
    QCOMPARE(!a.error.isEmpty(), usageError);
    if (usageError) return;
    QFETCH(bool, batch);
    QFETCH(bool, exists);
    QFETCH(QString, root);
    QFETCH(QString, server);
    QFETCH(QString, creator);
    QFETCH(QString, creatorPassword);
    QFETCH(QString, adminPassword);
    QCOMPARE(a.batch, batch);
    QCOMPARE(a.exists, exists);
    // The default root is known only at run time, so the table writes "*" for it and the real
    // value is asked for here.
    QCOMPARE(a.request.root, root == QLatin1String("*") ? paths::root() : root);
    QCOMPARE(a.request.server, server);
    QCOMPARE(a.request.creator, creator);
    QCOMPARE(a.request.creatorPassword, creatorPassword);
    QCOMPARE(a.request.adminPassword, adminPassword);
    const qsizetype restore = arguments.indexOf(QStringLiteral("--restore"));
    // The expected file is taken from the row's own arguments. In "restore on the server",
    // --restore stands at index 3, so the value at index 4, zev2004.DAT, is expected; without the
    // option, indexOf() gives -1 and the file must be empty.
    QCOMPARE(a.restoreFile, restore < 0 ? QString() : arguments.value(restore + 1));
    // A password given once runs; none is refused by the installation itself.
    QCOMPARE(installer::check(a.request).isEmpty(), !adminPassword.isEmpty());
}

// The option is accepted only by itself, in either spelling. Any companion gives the same message,
// whether it stands before or after, and even if it is a second --disc.
void TstInstaller::discIsGivenAlone_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");  // empty: the line sets "Disc" to /mnt/t and nothing else

    const QString alone = QStringLiteral("--disc se da singura.");
    QTest::newRow("alone") << QStringList{"--disc", "/mnt/t"} << "";
    QTest::newRow("alone, with =") << QStringList{"--disc=/mnt/t"} << "";
    QTest::newRow("with an installation") << QStringList{"--disc", "/mnt/t", "--batch"} << alone;
    QTest::newRow("with a root") << QStringList{"--root", "/srv/kavro", "--disc=/mnt/t"} << alone;
    QTest::newRow("with a server") << QStringList{"--disc", "/mnt/t", "--server", "db.local"} << alone;
    QTest::newRow("twice") << QStringList{"--disc", "/mnt/t", "--disc", "/mnt/u"} << alone;
}

void TstInstaller::discIsGivenAlone()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // A password in the environment changes nothing: none is asked or used.
    QProcessEnvironment env;
    env.insert(QStringLiteral("KAVRO_ADMIN_PASSWORD"), QStringLiteral("din-mediu"));
    const installer::Arguments a = installer::parseArguments(QStringList{QStringLiteral("semtravo")} + arguments, env);
    QCOMPARE(a.error, error);
    if (!error.isEmpty()) return;
    // The field is an optional, so "not given" stays distinct from a given value; the comparison
    // requires it to be set.
    QCOMPARE(a.disc, std::optional<QString>(QStringLiteral("/mnt/t")));
    QVERIFY(!a.batch && !a.exists && !a.help);
}

// Crosses the state of the shared folder with the state of the workstation's own template. A plain
// file where the folder should be counts as a missing folder, and a template that cannot be copied
// refuses the whole change.
void TstInstaller::discAlonePointsTheWorkstationAtTheShopsFolder_data()
{
    QTest::addColumn<QString>("share");  // what stands at the share's path: "", "empty", "tree", "file"
    // The offer template in the folder "Disc" named so far: "edited" by the shop, "" none, "broken".
    QTest::addColumn<QString>("ownTemplate");
    QTest::addColumn<QString>("error");  // how the refusal starts; empty when it goes through

    const QString notMounted = QStringLiteral("Folderul nu exista: ");
    QTest::newRow("share not mounted") << "" << "edited" << notMounted;
    QTest::newRow("a file in its place") << "file" << "edited" << notMounted;
    QTest::newRow("empty share") << "empty" << "edited" << "";
    QTest::newRow("empty share, no template here") << "empty" << "" << "";
    QTest::newRow("empty share, a broken template here") << "empty" << "broken"
                                                         << "Sablonul ofertei nu poate fi copiat: ";
    QTest::newRow("share another workstation set up") << "tree" << "edited" << "";
}

// Lays out a workstation folder and a share as the row says, calls setDisc() once, then checks the
// refusal or the result. Both sides are compared: the share for what it gained or kept, the
// workstation for having lost nothing.
void TstInstaller::discAlonePointsTheWorkstationAtTheShopsFolder()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    QFETCH(QString, share);
    QFETCH(QString, ownTemplate);
    QFETCH(QString, error);
    const OpenUmask open;
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("partajat"));
    const QString crm = root + QStringLiteral("/CRM");
    const QString proof = crm + QStringLiteral("/Printuri/S1/print_1_05.03.2026.jpg");
    const QString sharedTemplate = installer::offerTemplateFile(root);
    // The workstation's own folder, where the installer laid the template the shop then edited.
    const QString station = dir.filePath(QStringLiteral("statie"));
    const QString ownTemplateFile = installer::offerTemplateFile(station);
    const QStringList edited{QStringLiteral("Oferta atelierului: "), QStringLiteral("Semnat")};
    // Must come before setDisc(): the template to copy is looked for in the folder "Disc" names at
    // that moment, and a refusal has to leave this value in place.
    settings::write(QStringLiteral("Disc"), station);
    if (!ownTemplate.isEmpty()) QVERIFY(QDir().mkpath(QFileInfo(ownTemplateFile).path()));
    if (ownTemplate == QLatin1String("edited")) {
        QVERIFY(odt::writePlain(ownTemplateFile, edited));
    } else if (ownTemplate == QLatin1String("broken")) {
        QFile f(ownTemplateFile);
        // The text is 8 bytes long and is no valid archive, so the file exists but cannot be read
        // as a document. The QFile closes at the end of the block, before setDisc() runs.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("nu e zip") == 8);
    }
    if (share == QLatin1String("file")) {
        QFile f(root);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (share == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(root));
    } else if (share == QLatin1String("tree")) {
        // As a workstation made it, with its proofs: left as it is.
        QVERIFY(QDir().mkpath(QFileInfo(proof).path()));
        QFile f(proof);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("schita") == 6);
        f.close();
        // Mode 750 differs from the 700 given to new folders, so a setDisc() that reset the mode
        // of an existing folder would be caught.
        QVERIFY(QFile::setPermissions(crm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup));
        // And the template that workstation left there.
        QVERIFY(QDir().mkpath(QFileInfo(sharedTemplate).path()));
        // mkpath() leaves the mode to the umask, while the check below expects 700 for each listed
        // folder except CRM, so this one is set by hand.
        QVERIFY(QFile::setPermissions(QFileInfo(sharedTemplate).path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A different text from the workstation's template, so that copying over it would show.
        QVERIFY(odt::writePlain(sharedTemplate, {QStringLiteral("Oferta comuna: ")}));
    }
    const installer::Outcome out = installer::setDisc(root);
    QCOMPARE(out.ok, error.isEmpty());
    if (!out.ok) {
        QVERIFY2(out.error.startsWith(error), qPrintable(out.error));
        QCOMPARE(settings::read(QStringLiteral("Disc")), station);
        QVERIFY(!QFileInfo::exists(sharedTemplate));
        // For a missing folder the message is compared in full, path included, and no CRM folder
        // may appear. The failed copy is checked only by how its message starts.
        if (error == QLatin1String("Folderul nu exista: ")) {
            QCOMPARE(out.error, error + root);
            QVERIFY(!QFileInfo::exists(crm));
            QCOMPARE(odt::paragraphs(ownTemplateFile), edited);
        }
        return;
    }
    QVERIFY(out.error.isEmpty());
    // The setting is reported last, after the folders and the template, and a failed copy leaves
    // it at the old value.
    QCOMPARE(out.done.last(), QStringLiteral("Setarea Disc: ") + root);
    QCOMPARE(settings::read(QStringLiteral("Disc")), root);
    QCOMPARE(paths::root(), root);
    // The folders missing are made for their owner alone; what was there stays as it was.
    const bool kept = share == QLatin1String("tree");
    // The folder's path is joined to its mode so that a failure names the folder, as in
    // "<root>/CRM 750" against "<root>/CRM 700".
    for (const QString& folder : installer::folders(root))
        QCOMPARE(folder + ' ' + modeOf(folder), folder + (kept && folder == crm ? " 750" : " 700"));
    if (share == QLatin1String("tree")) {
        QFile f(proof);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("schita"));
    }
    // The shop's template goes to the share that has none, its owner's only; one the share has
    // stays; with none here, none is laid (the first offer lays the default).
    if (kept) {
        QCOMPARE(odt::paragraphs(sharedTemplate), QStringList{QStringLiteral("Oferta comuna: ")});
        QVERIFY(out.done.contains(QStringLiteral("Sablonul ofertei exista deja si a ramas cum era: ") + sharedTemplate));
    } else if (!ownTemplate.isEmpty()) {
        QCOMPARE(odt::paragraphs(sharedTemplate), edited);
        QCOMPARE(modeOf(sharedTemplate), QStringLiteral("600"));
        QVERIFY(out.done.contains(QStringLiteral("Sablonul ofertei copiat din %1: %2").arg(ownTemplateFile, sharedTemplate)));
        // Hidden files are listed too, so a temporary file left over from the copying would fail
        // the comparison.
        QCOMPARE(QDir(QFileInfo(sharedTemplate).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QString::fromLatin1(odt::kOfferTemplateName)});
    } else {
        QVERIFY(!QFileInfo::exists(sharedTemplate));
    }
    // The original stays where it was after the copy. The "broken" row has returned by now, so
    // only "edited" and the row without a template get here; for the missing file an empty list is
    // expected.
    QCOMPARE(odt::paragraphs(ownTemplateFile), ownTemplate.isEmpty() ? QStringList() : edited);
    // No database is made or looked for: the shop's is on the server.
    QVERIFY(!QFileInfo::exists(installer::databaseFile(root)));
#endif
}

// Drives the real window with clicks: first a confirmation that differs, then the right one in the
// same window. The first click must leave it open with nothing made, and the second must install
// and close it as accepted.
void TstInstaller::windowRefusesThenInstalls()
{
    Target t;
    // It is never handed to the window, so it takes effect by existing: it has to be built before
    // the first click and live until the last message is read.
    ScriptedPrompter p;
    instalare_serv w;
    w.show();
    const QStringList unnamed = testsupport::unnamedControls(w);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QCOMPARE(w.findChild<QLineEdit*>("Drive2")->text(), kOtherDisc);
    const installer::Request r = t.request(t.adminPassword());
    w.findChild<QLineEdit*>("Drive2")->setText(r.root);
    w.findChild<QLineEdit*>("TxtServer")->setText(r.server);
    // The creator's box follows the server box, so the server is typed first; with no server there
    // is no role to ask for.
    QCOMPARE(w.findChild<QLineEdit*>("TxtCreator")->isEnabled(), t.postgres());
    w.findChild<QLineEdit*>("TxtCreator")->setText(r.creator);
    w.findChild<QLineEdit*>("TxtParolaCreator")->setText(r.creatorPassword);
    w.findChild<QLineEdit*>("TxtParola")->setText(r.adminPassword);
    w.findChild<QLineEdit*>("TxtConfirmare")->setText(r.adminPassword + QStringLiteral("x"));
    auto* ok = w.findChild<QPushButton*>("OK");

    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(p.texts(), QStringList{QStringLiteral("Introduceti parola si confirmarea identice!")});
    QCOMPARE(p.shown.back().title, instalare_serv::kTitle);
    QVERIFY(!QFileInfo::exists(t.root()));
    QVERIFY(w.isVisible());

    w.findChild<QLineEdit*>("TxtConfirmare")->setText(r.adminPassword);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Counts both clicks: the refusal from the first and the closing message from the second, with
    // nothing in between.
    QCOMPARE(p.shown.size(), size_t(2));
    QVERIFY2(p.shown.back().text.startsWith(QStringLiteral("Instalarea s-a terminat.")), qPrintable(p.shown.back().text));
    QCOMPARE(p.shown.back().icon, ui::Icon::Information);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(settings::read(QStringLiteral("Disc")), t.root());
    // Needs no check around it: logIn() throws a DbError when refused, and an uncaught exception
    // fails the test.
    t.logIn(t.adminPassword());
}

// Provokes a failure that only the installation itself can find, since every box is filled in
// correctly. The window must show it as critical, stay open with OK enabled and the password still
// typed, and leave "Disc" alone.
void TstInstaller::windowShowsAFailureAndKeepsTheTyping()
{
    // On a server: ADMIN exists, with another password than the one typed.
    std::optional<TestDb> other;
    if (!qEnvironmentVariable("KAVRO_TEST_PG").isEmpty()) other.emplace();
    Target t;
    const QString password = QStringLiteral("alta parola");
    if (!t.postgres()) {
        // An installed database in the chosen folder.
        const installer::Outcome first = installer::install(t.request(t.adminPassword()));
        QVERIFY2(first.ok, qPrintable(first.error));
    }
    // In the embedded case the first installation has just moved "Disc" to the target, so it is
    // set back before the window is opened.
    settings::write(QStringLiteral("Disc"), kOtherDisc);
    ScriptedPrompter p;
    instalare_serv w;
    w.show();
    const installer::Request r = t.request(password);
    w.findChild<QLineEdit*>("Drive2")->setText(r.root);
    w.findChild<QLineEdit*>("TxtServer")->setText(r.server);
    w.findChild<QLineEdit*>("TxtCreator")->setText(r.creator);
    w.findChild<QLineEdit*>("TxtParolaCreator")->setText(r.creatorPassword);
    w.findChild<QLineEdit*>("TxtParola")->setText(password);
    w.findChild<QLineEdit*>("TxtConfirmare")->setText(password);
    QTest::mouseClick(w.findChild<QPushButton*>("OK"), Qt::LeftButton);

    QCOMPARE(p.shown.size(), size_t(1));
    QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
    QVERIFY2(p.shown[0].text.contains(t.postgres() ? QStringLiteral("cu alta parola") : QStringLiteral("exista deja")),
             qPrintable(p.shown[0].text));
    QVERIFY(w.isVisible());
    QVERIFY(w.findChild<QPushButton*>("OK")->isEnabled());
    QCOMPARE(w.findChild<QLineEdit*>("TxtParola")->text(), password);
    QCOMPARE(settings::read(QStringLiteral("Disc")), kOtherDisc);
    // On a server the failed attempt must not have created the database. On the embedded engine
    // the earlier one must still open with its first password.
    if (t.postgres())
        QVERIFY(!t.databaseExists());
    else
        t.logIn(t.adminPassword());
}

// Runs the built program as a separate process and judges it by exit status and output. The runs
// depend on their order: refused, not there yet, installed, there, refused again. Status 0 means
// done or present, 1 refused or absent, 2 a usage error.
void TstInstaller::programRunsAndRefuses()
{
    QTemporaryDir dir;
    // A folder that does not exist yet inside the temporary one, so that a refused run can be
    // shown not to have made it.
    const QString root = dir.path() + QStringLiteral("/r");
    const QString file = installer::databaseFile(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();  // the isolated user folders
    // Otherwise a password set in the shell that started the suite would reach the program, and
    // the run meant to have none would install.
    env.remove(QStringLiteral("KAVRO_ADMIN_PASSWORD"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    struct Run {
        int status;
        QString out, err;
    };
    // Each run works on its own copy of the environment, so a password given to one run is not
    // seen by the next.
    auto run = [&](const QStringList& arguments, const QString& adminFromEnvironment = QString()) {
        QProcess proc;
        QProcessEnvironment e = env;
        if (!adminFromEnvironment.isEmpty()) e.insert(QStringLiteral("KAVRO_ADMIN_PASSWORD"), adminFromEnvironment);
        proc.setProcessEnvironment(e);
        proc.start(QStringLiteral(SEMTRAVO_PROGRAM), arguments);
        // Waits at most 120000 ms, two minutes. A run that does not end in time reports -1, which
        // matches none of the expected statuses.
        if (!proc.waitForFinished(120000)) return Run{-1, QString(), QStringLiteral("did not finish")};
        // A crash is reported as -1 too, since exitCode() means nothing unless the process ended
        // normally.
        return Run{proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1,
                   QString::fromLocal8Bit(proc.readAllStandardOutput()),
                   QString::fromLocal8Bit(proc.readAllStandardError())};
    };

    Run r = run({"--batch", "--root", root});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.trimmed(), QStringLiteral("semtravo: Introduceti parola administratorului ADMIN!"));
    QVERIFY(!QFileInfo::exists(root));

    r = run({"--batch", "--exists", "--root", root});
    QCOMPARE(r.status, 1);

    r = run({"--batch", "--root", root}, QStringLiteral("din-mediu"));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.err.isEmpty());
    QVERIFY2(r.out.contains(QStringLiteral("Baza de date creata: ") + file), qPrintable(r.out));

    r = run({"--batch", "--exists", "--root", root});
    QCOMPARE(r.status, 0);

    // The password here differs from the installed one; the refusal names the existing file, and
    // the login below shows that the first password still holds.
    r = run({"--batch", "--root", root, "--admin-password", "alta"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Baza de date exista deja: ") + file), qPrintable(r.err));

    db::ConnectionSpec s;
    s.sqlitePath = file;
    s.user = QStringLiteral("ADMIN");
    s.password = QStringLiteral("din-mediu");
    // Opens the file directly with the password of the successful run and throws if it is refused.
    // The name "admin_login" is the one cleanup() drops.
    db::openConnection(s, QStringLiteral("admin_login"));

    r = run({"--batch", "--nimic"});
    QCOMPARE(r.status, 2);
}

// The window tests need a running application object, which this macro creates. The class is
// declared in this source file, so its generated moc code has to be included here as well.
QTEST_MAIN(TstInstaller)
#include "tst_installer.moc"
