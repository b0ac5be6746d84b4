#pragma once
// The database's user accounts: login roles in the group kavro_utilizatori on PostgreSQL, the
// Conturi table with Argon2id hashes in the embedded database. Names are kept in upper case.
// create, setPassword and remove take part in the caller's transaction (role statements are
// transactional on PostgreSQL too), so an account never outlives a failed change around it.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace accounts {

// The application's users, sorted.
QStringList list(QSqlDatabase db);
bool exists(QSqlDatabase db, const QString& user);

// Throws db::DbError (DuplicateKey when the name is taken).
void create(QSqlDatabase db, const QString& user, const QString& password);
void setPassword(QSqlDatabase db, const QString& user, const QString& password);
void remove(QSqlDatabase db, const QString& user);

// Creates the account or sets its password, in a transaction of its own (installer, tests).
void createOrUpdate(QSqlDatabase db, const QString& user, const QString& password);

}  // namespace accounts
