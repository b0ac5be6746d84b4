#include "schema/Setup.h"

#include "platform/Dialect.h"
#include "platform/Paths.h"
#include "platform/ServerRefusal.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/ServerPrivileges.h"
#include "schema/ServerRules.h"
#include "schema/Upgrade.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace schema {

using db::Engine;

namespace {

// Fills a new database: the base tables, then every upgrade step, as an older database would get.
void fill(QSqlDatabase conn, Contents contents)
{
    if (contents == Contents::Empty) return;
    createBaseSchema(conn);
    if (contents == Contents::Base) return;
    const UpgradeResult r = upgrade(conn, 0);
    if (r.failedStep != 0)
        throw db::DbError(db::ErrorKind::Other, QString::number(r.failedStep), r.error);
    ensureCatalogue(conn);
}

}  // namespace

void createEmbeddedDatabase(const QString& path, const QString& adminPassword, Contents contents)
{
    if (QFileInfo::exists(path))
        throw db::DbError(db::ErrorKind::Other, QString(),
                          QStringLiteral("Baza de date exista deja: ") + path);
    // Closed to other accounts before the first password hash goes in; SQLite gives its -wal and
    // -shm files the mode of the database file.
    if (!paths::makeOwnerOnlyFolder(QFileInfo(path).absolutePath()) || !paths::createOwnerOnlyFile(path))
        throw db::DbError(db::ErrorKind::Other, QString(),
                          QStringLiteral("Baza de date nu poate fi creata: ") + path);
    const QString name = QStringLiteral("kavro_setup_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        conn.setDatabaseName(path);
        if (!conn.open()) throw db::dialect::classify(Engine::Sqlite, conn.lastError());
        db::dialect::prepareConnection(Engine::Sqlite, conn);
        // The accounts come first: a database without them could not be opened at all.
        for (const db::TableDef& t : baseCatalogue())
            if (t.sqliteOnly)
                for (const QString& sql : db::createTableSql(Engine::Sqlite, t)) db::execDirect(conn, sql);
        accounts::createOrUpdate(conn, QStringLiteral("ADMIN"), adminPassword);
        fill(conn, contents);
        if (contents != Contents::Empty) accounts::ensureAdministratorRight(conn);
        conn.close();
    }
    QSqlDatabase::removeDatabase(name);
}

namespace {

// A connection of the creator to one database, removed when it goes out of scope.
class CreatorConnection : public db::OwnConnection {
public:
    CreatorConnection(const db::ConnectionSpec& creator, const QString& database)
        : db::OwnConnection(to(creator, database))
    {
    }
private:
    static db::ConnectionSpec to(db::ConnectionSpec spec, const QString& database)
    {
        spec.databaseName = database;
        return spec;
    }
};

// The session lock on the server's maintenance database that installations take in turn.
constexpr qint64 kInstallationLock = 0x6b6176726f;  // "kavro"

void ignoreDuplicate(QSqlDatabase conn, const QString& sql)
{
    QSqlQuery q(conn);
    if (q.exec(sql)) return;
    // 42710 duplicate object, 23505 a race on the catalogue between two creators.
    const QString code = q.lastError().nativeErrorCode();
    if (code != QLatin1String("42710") && code != QLatin1String("23505") &&
        code != QLatin1String("42P04"))
        throw db::dialect::classify(Engine::Postgres, q.lastError());
}

// The roles are the whole server's: an installation running beside another would take away the
// roles the other borrowed for its run. One at a time; the lock goes with the connection.
template <typename Work>
void asTheInstallation(const db::ConnectionSpec& creator, Work work)
{
    CreatorConnection server(creator, QStringLiteral("postgres"));
    db::execDirect(server.get(), QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kInstallationLock));
    const bool borrowed = privileges::prepareRoles(server.get());
    try {
        work(server.get());
    } catch (...) {
        if (borrowed) {
            try {
                privileges::giveBack(server.get());
            } catch (const db::DbError&) {
                // The failure that brought us here is the one to report.
            }
        }
        throw;
    }
    if (borrowed) privileges::giveBack(server.get());
}

bool databaseExists(QSqlDatabase server, const QString& databaseName)
{
    return db::Query(server, QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?")).exec({databaseName}).next();
}

// What the installer makes of a database that exists: its tables at the program's level, the
// users' rights and the rules, ADMIN. Returns what it found of rows an older installation left
// that break the rules on what one row names (serverrules::strays).
QStringList layDatabase(const db::ConnectionSpec& creator, const QString& databaseName, const QString& adminPassword,
                 Contents contents)
{
    CreatorConnection c(creator, databaseName);
    privileges::takeOwnership(c.get(), databaseName);
    // Tables and upgrade steps need the owner's rights, which no user has.
    privileges::actAsOwner(c.get());
    if (contents == Contents::Current && db::dialect::tableExists(c.get(), QStringLiteral("RSocietati"))) {
        // An existing database is brought up to date, never created again.
        const StoredLevel stored = storedLevel(c.get());
        const UpgradeResult r = upgrade(c.get(), stored.known ? stored.level : 0);
        if (r.failedStep != 0)
            throw db::DbError(db::ErrorKind::Other, QString::number(r.failedStep), r.error);
        // Tables and indexes added since the database reached the level; a user may not make them.
        ensureCatalogue(c.get());
    } else {
        fill(c.get(), contents);
    }
    if (contents == Contents::Current) {
        // Payments an older program left on another client than their invoices', before the
        // rules that keep them so.
        db::Transaction tx(c.get());
        alignPaymentClients(c.get());
        tx.commit();
    }
    privileges::actAsSelf(c.get());
    privileges::apply(c.get());
    privileges::ensureAdministrator(c.get(), adminPassword);
    // Tables an upgrade filled or changed are planned on what they now hold.
    privileges::gatherYearStatistics(c.get());
    return serverrules::strays(c.get());
}

// The logins connected to a database, each once. A session that has just been closed ends on
// the server a moment later, so they are given a few seconds to go.
QStringList connectedLogins(QSqlDatabase server, const QString& databaseName)
{
    QStringList logins;
    for (int attempt = 0; attempt < 30; ++attempt) {
        logins.clear();
        db::Query q(server, QStringLiteral("SELECT DISTINCT usename FROM pg_stat_activity WHERE datname = ? "
                                           "AND pid <> pg_backend_pid() AND usesysid IS NOT NULL ORDER BY 1"));
        for (q.exec({databaseName}); q.next();) logins << q.text(0);
        if (logins.isEmpty()) break;
        QThread::msleep(100);
    }
    return logins;
}

void refuseWhileConnected(QSqlDatabase server, const QString& databaseName)
{
    const QStringList logins = connectedLogins(server, databaseName);
    if (!logins.isEmpty())
        throw db::DbError(db::ErrorKind::Other, QString(),
                          QStringLiteral("sunt conectati la baza de date %1: %2. Restaurarea se poate face numai "
                                         "dupa ce toti ies din program.")
                              .arg(databaseName, logins.join(QStringLiteral(", "))));
}

// The database a replacement is prepared in, and the one replaced, until it is dropped.
QString besideName(const QString& databaseName)
{
    return databaseName + QStringLiteral("_rest_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// A statement on the databases named by %1, %2...
void onDatabases(QSqlDatabase server, QString statement, const QStringList& databases)
{
    for (const QString& d : databases) statement = statement.arg(db::dialect::quoteIdentifier(d));
    db::execDirect(server, statement);
}

// Whether logins may connect to the database. A replacement keeps the shop's database closed
// from its first look at who is connected to the swap, so that nobody writes into a database
// about to be replaced; a login that tries is told a restore is running (db::dialect::classify).
void allowConnections(QSqlDatabase server, const QString& databaseName, bool allowed)
{
    onDatabases(server, QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS ") +
                            (allowed ? QStringLiteral("true") : QStringLiteral("false")),
                {databaseName});
}

// What a killed replacement left: copies of the shop's data nobody reaches, and the shop's
// database closed; true when it was closed.
bool clearKilledReplacement(QSqlDatabase server, const QString& databaseName)
{
    QStringList names;
    db::Query q(server, QStringLiteral("SELECT datname FROM pg_database WHERE datname ~ ?"));
    q.exec({QStringLiteral("^%1_rest_[0-9a-f]{12}$").arg(QRegularExpression::escape(databaseName))});
    while (q.next()) names << q.text(0);
    for (const QString& name : names)
        onDatabases(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)"), {name});
    db::Query closed(server, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ? AND NOT datallowconn"));
    if (!closed.exec({databaseName}).next()) return false;
    allowConnections(server, databaseName, true);
    return true;
}

// As a new database has it, for its owner.
void emptyShopSchema(const db::ConnectionSpec& creator, const QString& databaseName)
{
    CreatorConnection c(creator, databaseName);
    privileges::actAsOwner(c.get());
    db::Transaction tx(c.get());
    db::execDirect(c.get(), QStringLiteral("DROP SCHEMA public CASCADE"));
    db::execDirect(c.get(), QStringLiteral("CREATE SCHEMA public AUTHORIZATION pg_database_owner"));
    db::execDirect(c.get(), QStringLiteral("COMMENT ON SCHEMA public IS 'standard public schema'"));
    tx.commit();
}

// What the installer lays on a database just filled. Nobody reaches it but the server's own
// maintenance, which analyses the tables just filled and may meet the rules' step in a deadlock:
// the step is then run again.
QStringList layFilledDatabase(const db::ConnectionSpec& creator, const QString& databaseName, const QString& adminPassword)
{
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            return layDatabase(creator, databaseName, adminPassword, Contents::Current);
        } catch (const db::DbError& e) {
            if (!db::isSaveAgain(e)) throw;
            if (attempt == kAttempts)
                throw db::DbError(db::ErrorKind::Other, e.code(),
                                  QStringLiteral("intretinerea automata a serverului (autovacuum) a lucrat pe tabelele "
                                                 "restaurate in acelasi timp cu pregatirea lor, de %1 ori; reluati "
                                                 "restaurarea.")
                                      .arg(kAttempts));
            QThread::msleep(200 * attempt);
        }
    }
}

// How many tables and rows the shop's schema holds.
Replacement counted(const db::ConnectionSpec& creator, const QString& databaseName, const std::function<void()>& tick)
{
    CreatorConnection c(creator, databaseName);
    QStringList tables;
    db::Query list(c.get(), QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1"));
    for (list.exec(); list.next();) tables << list.text(0);
    Replacement out;
    out.tables = int(tables.size());
    for (const QString& t : tables) {
        if (tick) tick();
        db::Query rows(c.get(),
                       QStringLiteral("SELECT count(*) FROM public.%1").arg(db::dialect::quoteIdentifier(t)));
        if (rows.exec().next()) out.rows += rows.value(0).toLongLong();
    }
    return out;
}

}  // namespace

QStringList createServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                                 const QString& adminPassword, Contents contents)
{
    QStringList strays;
    asTheInstallation(creator, [&](QSqlDatabase server) {
        clearKilledReplacement(server, databaseName);
        if (!databaseExists(server, databaseName))
            ignoreDuplicate(server, QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                        .arg(db::dialect::quoteIdentifier(databaseName),
                                             QString::fromLatin1(db::dialect::kOwnerRole)));
        strays = layDatabase(creator, databaseName, adminPassword, contents);
    });
    return strays;
}

bool undoKilledReplacement(const db::ConnectionSpec& creator, const QString& databaseName)
{
    bool closed = false;
    asTheInstallation(creator, [&](QSqlDatabase server) { closed = clearKilledReplacement(server, databaseName); });
    return closed;
}

Replacement replaceServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                                  const QString& adminPassword, const Filling& restore,
                                  const std::function<void()>& tick)
{
    Replacement out;
    const auto step = [&] {
        if (tick) tick();
    };
    asTheInstallation(creator, [&](QSqlDatabase server) {
        if (!databaseExists(server, databaseName))
            throw db::DbError(db::ErrorKind::Other, QString(),
                              QStringLiteral("baza de date %1 nu exista pe server; rulati intai instalarea.")
                                  .arg(databaseName));
        clearKilledReplacement(server, databaseName);
        step();
        const auto sql = [&](const QString& statement, const QStringList& databases) {
            onDatabases(server, statement, databases);
        };
        // Closed before the logins are counted, so none comes in after; open again on any failure,
        // or, when the run is killed, by the installer's next run.
        allowConnections(server, databaseName, false);
        const QString fresh = besideName(databaseName);
        const QString old = besideName(databaseName);
        bool made = false;
        try {
            refuseWhileConnected(server, databaseName);
            // Closed to every login from the start: nobody writes into it before it has the rights
            // and rules, and a run killed here leaves nothing anybody reaches.
            sql(QStringLiteral("CREATE DATABASE %1 OWNER %2 ALLOW_CONNECTIONS false"),
                {fresh, QString::fromLatin1(db::dialect::kOwnerRole)});
            made = true;
            {
                db::Transaction open(server);
                sql(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC"), {fresh});
                allowConnections(server, fresh, true);
                open.commit();
            }
            // The installation's objects beside the shop's schema (the accounts' functions, the rules'
            // markers its triggers name) come first, as in the database the backup was made of;
            // the schema is then emptied for the backup's own.
            step();
            layDatabase(creator, fresh, adminPassword, Contents::Empty);
            step();
            emptyShopSchema(creator, fresh);
            {
                CreatorConnection filled(creator, fresh);
                db::ConnectionSpec into = creator;
                into.databaseName = fresh;
                restore(into, filled.get());
            }
            step();
            const QStringList strays = layFilledDatabase(creator, fresh, adminPassword);
            step();
            out = counted(creator, fresh, tick);
            out.strays = strays;
            step();
            // One step: whoever connects finds the old database closed or the new one whole; one
            // who looked the name up just before it is told a restore runs. The rename itself is
            // refused while anybody is connected to either.
            refuseWhileConnected(server, databaseName);
            db::Transaction swap(server);
            sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2"), {databaseName, old});
            sql(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC"), {old});
            sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2"), {fresh, databaseName});
            sql(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO PUBLIC"), {databaseName});
            swap.commit();
        } catch (...) {
            try {
                if (made) sql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)"), {fresh});
                allowConnections(server, databaseName, true);
            } catch (const db::DbError&) {
                // The installer's next run does it; the failure that brought us here is the one to report.
            }
            throw;
        }
        try {
            sql(QStringLiteral("DROP DATABASE %1 WITH (FORCE)"), {old});
        } catch (const db::DbError&) {
            // The data are in place; the next run of the installer drops what is left.
        }
    });
    return out;
}

void dropServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName)
{
    CreatorConnection c(creator, QStringLiteral("postgres"));
    QSqlQuery(c.get()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(db::dialect::quoteIdentifier(databaseName)));
}

}  // namespace schema
