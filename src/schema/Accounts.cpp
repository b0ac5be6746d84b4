#include "schema/Accounts.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Passwords.h"

#include <QSqlQuery>

namespace accounts {

using db::Engine;

namespace {

constexpr int kRoleLock = 72011;  // advisory lock key for role changes

// Role statements cannot take bound values: the name is quoted as an identifier and the password
// as a string literal, so any character is safe.
QString pgLiteral(QString s)
{
    s.replace('\'', QLatin1String("''"));
    return "'" + s + "'";
}

void run(QSqlDatabase db, const QString& sql)
{
    db::execDirect(db, sql);
}

}  // namespace

bool exists(QSqlDatabase db, const QString& user)
{
    const QString name = user.trimmed().toUpper();
    if (db::dialect::engineOf(db) == Engine::Sqlite) {
        db::Query q(db, QStringLiteral("SELECT 1 FROM Conturi WHERE utiliz=?"));
        return q.exec({name}).next();
    }
    db::Query q(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname=?"));
    return q.exec({name}).next();
}

void createOrUpdate(QSqlDatabase db, const QString& user, const QString& password)
{
    const QString name = user.trimmed().toUpper();
    if (db::dialect::engineOf(db) == Engine::Sqlite) {
        const QString hash = passwords::hash(password);
        db::Transaction tx(db);
        db::Query upd(db, QStringLiteral("UPDATE Conturi SET parola_hash=? WHERE utiliz=?"));
        if (upd.exec({hash, name}).rowsAffected() == 0)
            db::Query(db, QStringLiteral("INSERT INTO Conturi (utiliz, parola_hash) VALUES (?, ?)"))
                .exec({name, hash});
        tx.commit();
        return;
    }
    const QString role = db::dialect::quoteIdentifier(name);
    const QString group = QString::fromLatin1(db::dialect::kUsersRole);
    // Roles belong to the whole server: two sessions changing one role at once make the server
    // fail one of them, so role changes take turns.
    run(db, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kRoleLock));
    // Role statements need the session's own rights, not those of the shared owner role.
    run(db, QStringLiteral("RESET ROLE"));
    try {
        if (exists(db, name))
            run(db, QStringLiteral("ALTER ROLE %1 WITH LOGIN PASSWORD %2").arg(role, pgLiteral(password)));
        else
            run(db, QStringLiteral("CREATE ROLE %1 WITH LOGIN PASSWORD %2").arg(role, pgLiteral(password)));
        run(db, QStringLiteral("GRANT %1 TO %2").arg(group, role));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kRoleLock));
        db::dialect::prepareConnection(Engine::Postgres, db);
        throw;
    }
    run(db, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kRoleLock));
    db::dialect::prepareConnection(Engine::Postgres, db);
}

}  // namespace accounts
