#pragma once
// The database's user accounts and rights: login roles in the group kavro_utilizatori on
// PostgreSQL, the Conturi table with Argon2id hashes in the embedded database. Names are kept in
// upper case. Every change takes part in the caller's transaction (role statements are
// transactional on PostgreSQL too), so an account never outlives a failed change around it.
//
// On PostgreSQL accounts and rights change only through the checked functions of
// schema/ServerPrivileges: the server decides by the session's own login, whatever the program
// asked. A password reaches the server only as a SCRAM-SHA-256 verifier computed here.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace accounts {

// The one rule for a typed password, on every path (log-in, users window, installer): blanks
// around it are not part of it.
QString typedPassword(const QString& typed);

// The application's users, sorted.
QStringList list(QSqlDatabase db);
bool exists(QSqlDatabase db, const QString& user);

// Throws db::DbError (DuplicateKey when the name is taken).
void create(QSqlDatabase db, const QString& user, const QString& password);
void setPassword(QSqlDatabase db, const QString& user, const QString& password);
void remove(QSqlDatabase db, const QString& user);

// Creates the account or sets its password, in a transaction of its own (tests).
void createOrUpdate(QSqlDatabase db, const QString& user, const QString& password);

// The user's row of Drepturi_acces. addRight fails (DuplicateKey) when he has one; setRight
// changes it or adds it; removeRight takes it away.
void addRight(QSqlDatabase db, const QString& user, const QString& code);
void setRight(QSqlDatabase db, const QString& user, const QString& code);
void removeRight(QSqlDatabase db, const QString& user);

// The administrator's right: ADMIN is a supervisor in every window that reads rights.
inline const QString kAdministratorRight = QStringLiteral("S");
// Gives ADMIN his rights row when the database has none for him (an older installation made him
// without one); a row that is there stays as it is. True when the row was added. On PostgreSQL it
// goes through the checked function, so it runs on the installer's connection or ADMIN's.
bool ensureAdministratorRight(QSqlDatabase db);

// The user's access code as stored; nothing without a rights row. Throws db::DbError.
std::optional<QString> accessCode(QSqlDatabase db, const QString& user);

// What PostgreSQL stores for a password: SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>,
// computed by libpq on this workstation from the connection's settings.
QString scramVerifier(QSqlDatabase db, const QString& user, const QString& password);

}  // namespace accounts
