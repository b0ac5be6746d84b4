#include "schema/Accounts.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Passwords.h"

#include <QSqlQuery>

namespace accounts {

using db::Engine;

namespace {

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
    // Role statements need the session's own rights, not those of the shared owner role.
    run(db, QStringLiteral("RESET ROLE"));
    // Roles belong to the whole server: another session may create or change the same role at
    // the same moment, and the server then fails one of the two. Try again, as an update.
    for (int attempt = 1;; ++attempt) {
        try {
            if (exists(db, name))
                run(db, QStringLiteral("ALTER ROLE %1 WITH LOGIN PASSWORD %2").arg(role, pgLiteral(password)));
            else
                run(db, QStringLiteral("CREATE ROLE %1 WITH LOGIN PASSWORD %2").arg(role, pgLiteral(password)));
            run(db, QStringLiteral("GRANT %1 TO %2").arg(group, role));
            break;
        } catch (const db::DbError& e) {
            const bool race = e.code() == QLatin1String("42710") || e.code() == QLatin1String("XX000") ||
                              e.code() == QLatin1String("23505");
            if (!race || attempt == 5) {
                db::dialect::prepareConnection(Engine::Postgres, db);
                throw;
            }
        }
    }
    db::dialect::prepareConnection(Engine::Postgres, db);
}

}  // namespace accounts
