#include "schema/Setup.h"

#include "platform/Dialect.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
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
}

}  // namespace

void createEmbeddedDatabase(const QString& path, const QString& adminPassword, Contents contents)
{
    if (QFileInfo::exists(path))
        throw db::DbError(db::ErrorKind::Other, QString(),
                          QStringLiteral("Baza de date exista deja: ") + path);
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    const QString group = QString::fromLatin1(db::dialect::kUsersRole);
    {
        CreatorConnection c(creator, QStringLiteral("postgres"));
        QSqlQuery(c.get()).exec(QStringLiteral("RESET ROLE"));
        ignoreDuplicate(c.get(), QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(group));
        accounts::createOrUpdate(c.get(), QStringLiteral("ADMIN"), adminPassword);
        QSqlQuery(c.get()).exec(QStringLiteral("RESET ROLE"));
        db::Query canCreate(c.get(), QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname=?"));
        if (!(canCreate.exec({QStringLiteral("ADMIN")}).next() && canCreate.value(0).toBool()))
            db::execDirect(c.get(), QStringLiteral("ALTER ROLE \"ADMIN\" CREATEROLE"));
        db::Query exists(c.get(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
        if (!exists.exec({databaseName}).next())
            ignoreDuplicate(c.get(), QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                         .arg(db::dialect::quoteIdentifier(databaseName), group));
    }
    CreatorConnection c(creator, databaseName);
    // Tables belong to the group, so every user may read, write and upgrade them.
    db::execDirect(c.get(), QStringLiteral("SET ROLE ") + group);
    if (contents == Contents::Current && db::dialect::tableExists(c.get(), QStringLiteral("RSocietati"))) {
        // An existing database is brought up to date, never created again.
        const StoredLevel stored = storedLevel(c.get());
        const UpgradeResult r = upgrade(c.get(), stored.known ? stored.level : 0);
        if (r.failedStep != 0)
            throw db::DbError(db::ErrorKind::Other, QString::number(r.failedStep), r.error);
        return;
    }
    fill(c.get(), contents);
}

void dropServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName)
{
    CreatorConnection c(creator, QStringLiteral("postgres"));
    QSqlQuery(c.get()).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(db::dialect::quoteIdentifier(databaseName)));
}

}  // namespace schema
