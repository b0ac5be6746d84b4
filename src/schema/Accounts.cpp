/*
 * Keeps user accounts and their access codes on two engines behind one set of functions. In most
 * of them embedded() picks the path: direct statements on Conturi and Drepturi_acces for SQLite,
 * or a server function run through call() for PostgreSQL. Passwords pass through typedPassword
 * first, then become a hash for SQLite or a SCRAM verifier for PostgreSQL. Only createOrUpdate
 * opens a transaction here; the other functions work in whatever transaction the caller has on the
 * connection.
 */
#include "schema/Accounts.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Passwords.h"

#include <QSqlDriver>

#include <libpq-fe.h>

namespace accounts {

using db::Engine;

namespace {

// The form in which names are written and compared: " ana " becomes "ANA". A change here would
// stop existing accounts from being found.
QString normal(const QString& user)
{
    return user.trimmed().toUpper();
}

bool embedded(QSqlDatabase db)
{
    return db::dialect::engineOf(db) == Engine::Sqlite;
}

QString group()
{
    return QString::fromLatin1(db::dialect::kUsersRole);
}

// One of the server's checked functions; what it refuses comes back as a DbError.
void call(QSqlDatabase db, const QString& function, std::initializer_list<QVariant> values)
{
    // One placeholder per value, so two values give SELECT function(?,?). The function name is
    // pasted into the text and must therefore be a constant of the program, while the values are
    // bound.
    QStringList marks;
    for (qsizetype i = 0; i < qsizetype(values.size()); ++i) marks << QStringLiteral("?");
    db::Query(db, QStringLiteral("SELECT %1(%2)").arg(function, marks.join(','))).exec(values);
}

}  // namespace

QString typedPassword(const QString& typed)
{
    return typed.trimmed();
}

QString scramVerifier(QSqlDatabase db, const QString& user, const QString& password)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    PGconn* conn = nullptr;
    // Qt names the type by libpq's struct tag; older releases by the typedef.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
        conn = *static_cast<PGconn* const*>(handle.constData());
    // Also reached on an embedded connection, whose driver handle has another type.
    if (!conn)
        throw db::DbError(db::ErrorKind::Other, QString(), QStringLiteral("Conexiunea nu este la un server PostgreSQL"));
    // libpq applies the server's own normalisation of the password (SASLprep) and salts it.
    char* verifier = PQencryptPasswordConn(conn, password.toUtf8().constData(), normal(user).toUtf8().constData(),
                                           "scram-sha-256");
    if (!verifier)
        throw db::DbError(db::ErrorKind::Other, QString(), QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    // The text is copied before PQfreemem releases libpq's buffer.
    const QString out = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return out;
}

QStringList list(QSqlDatabase db)
{
    // On the server only direct members of the group that may log in are listed; a role without
    // the login attribute is left out.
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
    // On the server this looks at all roles, not just members of the group. A role outside it
    // counts as existing, so create refuses its name although list does not show it.
    db::Query q(db, embedded(db) ? QStringLiteral("SELECT 1 FROM Conturi WHERE utiliz=?")
                                 : QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname=?"));
    return q.exec({normal(user)}).next();
}

void create(QSqlDatabase db, const QString& user, const QString& password)
{
    // Gives the readable message for a taken name. Another session can still add the name between
    // this check and the insert, which is why createOrUpdate retries.
    if (exists(db, user))
        throw db::DbError(db::ErrorKind::DuplicateKey, QString(),
                          QStringLiteral("Utilizator existent: ") + normal(user));
    const QString typed = typedPassword(password);
    if (embedded(db)) {
        db::Query(db, QStringLiteral("INSERT INTO Conturi (utiliz, parola_hash) VALUES (?, ?)"))
            .exec({normal(user), passwords::hash(typed)});
        return;
    }
    call(db, QStringLiteral("kavro_conturi.creeaza"), {normal(user), scramVerifier(db, user, typed)});
}

void setPassword(QSqlDatabase db, const QString& user, const QString& password)
{
    const QString typed = typedPassword(password);
    if (embedded(db)) {
        db::Query(db, QStringLiteral("UPDATE Conturi SET parola_hash=? WHERE utiliz=?"))
            .exec({passwords::hash(typed), normal(user)});
        return;
    }
    call(db, QStringLiteral("kavro_conturi.parola"), {normal(user), scramVerifier(db, user, typed)});
}

void remove(QSqlDatabase db, const QString& user)
{
    // In the embedded database a name without an account matches no row and passes without an
    // error. The row in Drepturi_acces is not touched by this statement; removeRight deletes it.
    if (embedded(db)) {
        db::Query(db, QStringLiteral("DELETE FROM Conturi WHERE utiliz=?")).exec({normal(user)});
        return;
    }
    call(db, QStringLiteral("kavro_conturi.sterge"), {normal(user)});
}

void createOrUpdate(QSqlDatabase db, const QString& user, const QString& password)
{
    // Roles belong to the whole server: another session may create or change the same role at
    // the same moment, and the server then fails one of the two. Try again, as an update.
    for (int attempt = 1;; ++attempt) {
        try {
            // Each attempt needs a new transaction, because PostgreSQL rejects further statements
            // in one that has failed. The existence check is repeated too: if the other session
            // created the account, this attempt goes to setPassword.
            db::Transaction tx(db);
            if (exists(db, user))
                setPassword(db, user, password);
            else
                create(db, user, password);
            tx.commit();
            return;
        } catch (const db::DbError& e) {
            // 42710 is PostgreSQL's code for an object that already exists, and XX000 its internal
            // error, which it also reports when two sessions update the same catalogue row.
            const bool race = e.kind() == db::ErrorKind::DuplicateKey || e.code() == QLatin1String("42710") ||
                              e.code() == QLatin1String("XX000");
            // Other errors leave at once; a race is retried after attempts 1 to 4, and the fifth
            // failure goes to the caller.
            if (!race || attempt == 5) throw;
        }
    }
}

void addRight(QSqlDatabase db, const QString& user, const QString& code)
{
    if (embedded(db)) {
        db::Query(db, QStringLiteral("INSERT INTO Drepturi_acces (utiliz, acces) VALUES (?, ?)"))
            .exec({normal(user), code});
        return;
    }
    call(db, QStringLiteral("public.kavro_adauga_drept"), {normal(user), code});
}

void setRight(QSqlDatabase db, const QString& user, const QString& code)
{
    if (embedded(db)) {
        db::Query upd(db, QStringLiteral("UPDATE Drepturi_acces SET acces=? WHERE utiliz=?"));
        // SQLite counts matched rows even when the new value equals the old one, so 0 means that
        // the user has no row yet, not that the code was unchanged.
        if (upd.exec({code, normal(user)}).rowsAffected() == 0) addRight(db, user, code);
        return;
    }
    call(db, QStringLiteral("public.kavro_schimba_drept"), {normal(user), code});
}

std::optional<QString> accessCode(QSqlDatabase db, const QString& user)
{
    db::Query q(db, QStringLiteral("SELECT acces FROM Drepturi_acces WHERE utiliz=?"));
    // The name is bound as given, without normal(). A row whose code is NULL yields an empty
    // string, so nullopt stands only for a missing row.
    if (!q.exec({user}).next()) return std::nullopt;
    return q.value(0).toString();
}

bool ensureAdministratorRight(QSqlDatabase db)
{
    const QString admin = QStringLiteral("ADMIN");
    // Any existing row ends the work here, whatever code it holds, so repeated calls do not
    // overwrite ADMIN's right.
    if (db::Query(db, QStringLiteral("SELECT 1 FROM Drepturi_acces WHERE utiliz=?")).exec({admin}).next())
        return false;
    // Changes a row another session added meanwhile, or adds it.
    setRight(db, admin, kAdministratorRight);
    return true;
}

void removeRight(QSqlDatabase db, const QString& user)
{
    // As in remove, deleting for a user without a row is no error in the embedded database.
    if (embedded(db)) {
        db::Query(db, QStringLiteral("DELETE FROM Drepturi_acces WHERE utiliz=?")).exec({normal(user)});
        return;
    }
    call(db, QStringLiteral("public.kavro_sterge_drept"), {normal(user)});
}

}  // namespace accounts
