/*
 * Gives each test a database of its own: an SQLite file, or a PostgreSQL database when
 * KAVRO_TEST_PG is set. Current contents are copied from a template built at first use, other
 * contents are created from scratch. The creator's connection makes, copies and drops databases,
 * the fixture's arranges rows, and the session's is what the tested code uses. The destructor
 * closes the session's and the fixture's before dropping, since PostgreSQL by default refuses to
 * drop a database that is in use.
 */
#include "TestDb.h"

#include "platform/Dialect.h"

#include <QCoreApplication>
#include <QFile>
#include "schema/Accounts.h"
#include "schema/ServerPrivileges.h"
#include "schema/ServerRules.h"
#include "schema/Setup.h"

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

namespace testsupport {

// Must run before anything looks up the user's paths. The folder is static, so it outlives this
// call and is deleted when the program ends.
void isolateUserFolders()
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toUtf8());
    QDir().mkpath(home.path() + "/run");
    // The XDG rules want the runtime folder open to its owner alone, and Qt checks its
    // permissions.
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
}

static db::ConnectionSpec pgFromEnvironment(const QString& text)
{
    db::ConnectionSpec s;
    s.engine = db::Engine::Postgres;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        // The value is all that follows the first '=', so "password=a=b" gives "a=b"; a value
        // cannot hold a space, which parts the pairs. Unknown keys are passed over.
        const QString key = part.section('=', 0, 0), value = part.section('=', 1);
        if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
    }
    return s;
}

std::optional<db::ConnectionSpec> pgServerUnderTest()
{
    const QString pg = qEnvironmentVariable("KAVRO_TEST_PG");
    // Set but empty counts as not set, here and in the constructor.
    if (pg.isEmpty()) return std::nullopt;
    return pgFromEnvironment(pg);
}

namespace {

// A database at the program's level is made once per test program and copied for each test: the
// upgrade steps and the administrator's password hash cost more than the tests themselves.
QString sqliteTemplate()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/template.sqlite");
        schema::createEmbeddedDatabase(p, TestDb::kAdminPassword, schema::Contents::Current);
        return p;
    }();
    return path;
}

struct PgTemplate {
    db::ConnectionSpec creator;
    QString name;
};
PgTemplate g_pgTemplate;

// Dropped while the application still stands, before the database drivers go.
void dropPgTemplate()
{
    if (g_pgTemplate.name.isEmpty()) return;
    schema::dropServerDatabase(g_pgTemplate.creator, g_pgTemplate.name);
    g_pgTemplate.name.clear();
}

QString pgTemplate(const db::ConnectionSpec& creator)
{
    PgTemplate& t = g_pgTemplate;
    if (t.name.isEmpty()) {
        t.creator = creator;
        // The process id and a random number in base 36 keep apart test programs that share a
        // server.
        const QString name = QStringLiteral("kavro_tmpl_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 0, 36);
        schema::createServerDatabase(creator, name, TestDb::kAdminPassword, schema::Contents::Current);
        // Kept only once the database is made: if creation throws, the name stays empty, the next
        // call tries again and nothing is registered to be dropped.
        t.name = name;
        qAddPostRoutine(dropPgTemplate);
    }
    return t.name;
}

void copyPgDatabase(const db::ConnectionSpec& creator, const QString& from, const QString& to)
{
    const QString conn = QStringLiteral("kavro_copy_") + to;
    {
        db::ConnectionSpec s = creator;
        // PostgreSQL will not copy a template that has other connections, so this one goes to the
        // postgres database instead. The names are written into the statement because CREATE
        // DATABASE takes no bound values.
        s.databaseName = QStringLiteral("postgres");
        QSqlDatabase c = db::openConnection(s, conn);
        db::execDirect(c, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 OWNER %3")
                              .arg(to, from, QString::fromLatin1(db::dialect::kOwnerRole)));
        c.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

}  // namespace

TestDb::TestDb(schema::Contents contents)
{
    const QString pg = qEnvironmentVariable("KAVRO_TEST_PG");
    const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 36);
    fixtureName_ = QStringLiteral("fixture_") + suffix;
    if (pg.isEmpty()) {
        engine_ = db::Engine::Sqlite;
        sqlitePath_ = dir_.path() + QStringLiteral("/zev2004.sqlite");
        if (contents == schema::Contents::Current)
            QFile::copy(sqliteTemplate(), sqlitePath_);
        else
            schema::createEmbeddedDatabase(sqlitePath_, kAdminPassword, contents);
    } else {
        engine_ = db::Engine::Postgres;
        creator_ = pgFromEnvironment(pg);
        pgDatabase_ = QStringLiteral("kavro_t_") + suffix;
        if (contents == schema::Contents::Current)
            copyPgDatabase(creator_, pgTemplate(creator_), pgDatabase_);
        else
            schema::createServerDatabase(creator_, pgDatabase_, kAdminPassword, contents);
        // On PostgreSQL the server box holds host and port only, so a session finds this test's
        // database through the default name.
        db::setDefaultDatabaseName(pgDatabase_);
    }
}

TestDb::~TestDb()
{
    db::closeAll();
    // The fixture's connection exists only if a test asked for it. The false keeps Qt from opening
    // it again just to close it, and the temporary handle is gone before removeDatabase.
    if (QSqlDatabase::contains(fixtureName_)) {
        QSqlDatabase::database(fixtureName_, false).close();
        QSqlDatabase::removeDatabase(fixtureName_);
    }
    if (engine_ == db::Engine::Postgres) {
        db::setDefaultDatabaseName(QStringLiteral("zev2004"));
        schema::dropServerDatabase(creator_, pgDatabase_);
    }
}

QString TestDb::serverBox() const
{
    if (engine_ == db::Engine::Sqlite) return sqlitePath_;
    return QStringLiteral("%1:%2").arg(creator_.host).arg(creator_.port);
}

// Opened at the first call and found by its name afterwards, so all calls on one TestDb share a
// connection and whatever transaction is open on it.
QSqlDatabase TestDb::fixture()
{
    if (QSqlDatabase::contains(fixtureName_)) return QSqlDatabase::database(fixtureName_);
    if (engine_ == db::Engine::Sqlite) {
        db::ConnectionSpec s;
        s.sqlitePath = sqlitePath_;
        s.user = QStringLiteral("ADMIN");
        s.password = kAdminPassword;
        return db::openConnection(s, fixtureName_);
    }
    db::ConnectionSpec s = creator_;
    s.databaseName = pgDatabase_;
    QSqlDatabase c = db::openConnection(s, fixtureName_);
    // What the fixture makes belongs to the owner, as the installer's tables do.
    schema::privileges::actAsOwner(c);
    return c;
}

void TestDb::addUser(const QString& name, const QString& password)
{
    accounts::createOrUpdate(fixture(), name, password);
}

void TestDb::addRights(const QString& name, const QString& code)
{
    // ADMIN has his row from the installation: it is replaced.
    db::Query(fixture(), QStringLiteral("DELETE FROM Drepturi_acces WHERE utiliz=?")).exec({name});
    db::Query(fixture(), QStringLiteral("INSERT INTO Drepturi_acces (utiliz, acces) VALUES (?, ?)"))
        .exec({name, code});
}

void TestDb::addMark(const QString& name, int year, const QString& company, int agent)
{
    // One name fills nume, prenume and utiliz, and the year is bound as text: 2004 goes in as
    // "2004".
    db::Query(fixture(), QStringLiteral("INSERT INTO RAgenti (societate, ex_fin, agent, nume, "
                                        "prenume, utiliz) VALUES (?, ?, ?, ?, ?, ?)"))
        .exec({company, QString::number(year), agent, name, name, name});
}

QStringList TestDb::install()
{
    Q_ASSERT(engine_ == db::Engine::Postgres);
    return schema::createServerDatabase(creator_, pgDatabase_, kAdminPassword, schema::Contents::Current);
}

void TestDb::leaveStrays(const std::function<void()>& write)
{
    if (engine_ != db::Engine::Postgres) {
        write();
        return;
    }
    QSqlDatabase f = fixture();
    QStringList dropped;
    {
        // The server writes the ALTER TABLE statements itself, so table and constraint names come
        // back quoted where they need it. Only foreign keys whose names begin with kavro are
        // dropped. They are gathered in a list and the query ended before the first is run.
        db::Query keys(f, QStringLiteral("SELECT format('ALTER TABLE %s DROP CONSTRAINT %I', conrelid::regclass, conname) "
                                         "FROM pg_constraint WHERE contype = 'f' AND conname LIKE 'kavro%'"));
        for (keys.exec(); keys.next();) dropped << keys.text(0);
    }
    for (const QString& sql : dropped) db::execDirect(f, sql);
    write();
    schema::serverrules::layForeignKeys(f);
}

void TestDb::openSessionAsAdmin()
{
    openSession(QStringLiteral("ADMIN"), kAdminPassword);
}

void TestDb::openSession(const QString& user, const QString& password)
{
    // The previous user's connections go before the spec changes, so none is left to serve the new
    // session; connection() then opens the new one at once instead of at the test's first query.
    db::closeAll();
    db::setSessionSpec(db::specFromServerBox(serverBox(), user, password));
    db::connection();
}

}  // namespace testsupport
