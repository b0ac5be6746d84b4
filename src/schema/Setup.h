#pragma once
// Creating a new database: the tables of the catalogue and the application administrator.

#include "platform/Db.h"

namespace schema {

// Creates the catalogue's tables that the database lacks, with their initial rows.
void createTables(QSqlDatabase db);

// A new embedded database file with every table and the account ADMIN. Refuses to touch a file
// that exists.
void createEmbeddedDatabase(const QString& path, const QString& adminPassword);

// On a PostgreSQL server, through a connection of a role that may create roles and databases:
// the group role kavro_utilizatori, the login role ADMIN (who may create roles) and the database
// with every table, owned by the group. An existing database is left as it is.
void createServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                          const QString& adminPassword);

// Drops a database made by createServerDatabase (tests).
void dropServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName);

}  // namespace schema
