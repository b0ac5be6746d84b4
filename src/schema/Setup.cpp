#include "schema/Setup.h"

#include "platform/Dialect.h"
#include "platform/Paths.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/ServerPrivileges.h"
#include "schema/Upgrade.h"

#include <QDir>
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
class CreatorConnection {
public:
    CreatorConnection(db::ConnectionSpec spec, const QString& database)
        : name_(QStringLiteral("kavro_setup_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        spec.databaseName = database;
        conn_ = db::openConnection(spec, name_);
    }
    ~CreatorConnection()
    {
        conn_.close();
        conn_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& get() { return conn_; }
private:
    QString name_;
    QSqlDatabase conn_;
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

}  // namespace

void createServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                          const QString& adminPassword, Contents contents)
{
    CreatorConnection server(creator, QStringLiteral("postgres"));
    // The roles are the whole server's: an installation running beside another would take away
    // the roles the other borrowed for its run. One at a time; the lock goes with the connection.
    db::execDirect(server.get(), QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kInstallationLock));
    const bool borrowed = privileges::prepareRoles(server.get());
    try {
        db::Query exists(server.get(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
        if (!exists.exec({databaseName}).next())
            ignoreDuplicate(server.get(), QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                              .arg(db::dialect::quoteIdentifier(databaseName),
                                                   QString::fromLatin1(db::dialect::kOwnerRole)));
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
        privileges::actAsSelf(c.get());
        privileges::apply(c.get());
        privileges::ensureAdministrator(c.get(), adminPassword);
        // Tables an upgrade filled or changed are planned on what they now hold.
        privileges::gatherYearStatistics(c.get());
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

void dropServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName)
{
    CreatorConnection c(creator, QStringLiteral("postgres"));
    QSqlQuery(c.get()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(db::dialect::quoteIdentifier(databaseName)));
}

}  // namespace schema
