#pragma once
// The database's user accounts: login roles in the group kavro_utilizatori on PostgreSQL, the
// Conturi table with Argon2id hashes in the embedded database.

#include <QSqlDatabase>
#include <QString>

namespace accounts {

// Creates the account, or sets its password when it exists. Names are kept in upper case.
void createOrUpdate(QSqlDatabase db, const QString& user, const QString& password);
bool exists(QSqlDatabase db, const QString& user);

}  // namespace accounts
