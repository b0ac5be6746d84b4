#include "schema/Accounts.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Passwords.h"

#include <QSqlQuery>

namespace accounts {

using db::Engine;

namespace {

QString normal(const QString& user)
{
    return user.trimmed().toUpper();
}

bool embedded(QSqlDatabase db)
{
    return db::dialect::engineOf(db) == Engine::Sqlite;
}

// Role statements cannot take bound values: the name is quoted as an identifier and the password
// as a string literal, so any character is safe.
QString pgLiteral(QString s)
{
    s.replace('\'', QLatin1String("''"));
    return "'" + s + "'";
}

QString role(const QString& user)
{
    return db::dialect::quoteIdentifier(normal(user));
}

QString group()
{
    return QString::fromLatin1(db::dialect::kUsersRole);
}

// Role statements need the session's own rights (CREATEROLE), not those of the shared owner role
// every connection works under; the owner role comes back however the statement ends.
template <typename Fn>
void withOwnRights(QSqlDatabase db, Fn fn)
{
    db::execDirect(db, QStringLiteral("RESET ROLE"));
    try {
        fn();
    } catch (...) {
        // In a failed transaction nothing more can run: its end restores the role.
        QSqlQuery(db).exec(QStringLiteral("SET ROLE ") + group());
        throw;
    }
    db::execDirect(db, QStringLiteral("SET ROLE ") + group());
}

}  // namespace

QStringList list(QSqlDatabase db)
{
    db::Query q(db, embedded(db) ? QStringLiteral("SELECT utiliz FROM Conturi ORDER BY utiliz")
                                 : QStringLiteral("SELECT r.rolname FROM pg_roles r "
                                                  "JOIN pg_auth_members m ON m.member = r.oid "
                                                  "JOIN pg_roles g ON g.oid = m.roleid "
                                                  "WHERE g.rolname = ? AND r.rolcanlogin ORDER BY 1"));
    if (embedded(db))
        q.exec();
    else
        q.exec({group()});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

bool exists(QSqlDatabase db, const QString& user)
{
    db::Query q(db, embedded(db) ? QStringLiteral("SELECT 1 FROM Conturi WHERE utiliz=?")
                                 : QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname=?"));
    return q.exec({normal(user)}).next();
}

void create(QSqlDatabase db, const QString& user, const QString& password)
{
    if (exists(db, user))
        throw db::DbError(db::ErrorKind::DuplicateKey, QString(),
                          QStringLiteral("Utilizator existent: ") + normal(user));
    if (embedded(db)) {
        db::Query(db, QStringLiteral("INSERT INTO Conturi (utiliz, parola_hash) VALUES (?, ?)"))
            .exec({normal(user), passwords::hash(password)});
        return;
    }
    withOwnRights(db, [&] {
        db::execDirect(db, QStringLiteral("CREATE ROLE %1 WITH LOGIN PASSWORD %2 IN ROLE %3")
                               .arg(role(user), pgLiteral(password), group()));
    });
}

void setPassword(QSqlDatabase db, const QString& user, const QString& password)
{
    if (embedded(db)) {
        db::Query(db, QStringLiteral("UPDATE Conturi SET parola_hash=? WHERE utiliz=?"))
            .exec({passwords::hash(password), normal(user)});
        return;
    }
    withOwnRights(db, [&] {
        db::execDirect(db, QStringLiteral("ALTER ROLE %1 WITH PASSWORD %2").arg(role(user), pgLiteral(password)));
    });
}

void remove(QSqlDatabase db, const QString& user)
{
    if (embedded(db)) {
        db::Query(db, QStringLiteral("DELETE FROM Conturi WHERE utiliz=?")).exec({normal(user)});
        return;
    }
    withOwnRights(db, [&] { db::execDirect(db, QStringLiteral("DROP ROLE IF EXISTS ") + role(user)); });
}

void createOrUpdate(QSqlDatabase db, const QString& user, const QString& password)
{
    // Roles belong to the whole server: another session may create or change the same role at
    // the same moment, and the server then fails one of the two. Try again, as an update.
    for (int attempt = 1;; ++attempt) {
        try {
            db::Transaction tx(db);
            if (exists(db, user)) {
                setPassword(db, user, password);
                if (!embedded(db))
                    withOwnRights(db, [&] {
                        db::execDirect(db, QStringLiteral("GRANT %1 TO %2").arg(group(), role(user)));
                    });
            } else {
                create(db, user, password);
            }
            tx.commit();
            return;
        } catch (const db::DbError& e) {
            const bool race = e.kind() == db::ErrorKind::DuplicateKey || e.code() == QLatin1String("42710") ||
                              e.code() == QLatin1String("XX000");
            if (!race || attempt == 5) throw;
        }
    }
}

}  // namespace accounts
