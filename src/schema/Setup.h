#pragma once
// Creating a new database with the application administrator.

#include "platform/Db.h"

namespace schema {

// What a new database holds.
enum class Contents {
    Current,  // the base tables brought to the program's level by every upgrade step
    Base,     // the base tables only, before any step
    Empty,    // no table of the application (the embedded database still keeps its accounts)
};

// A new embedded database file with the account ADMIN. Refuses to touch a file that exists.
void createEmbeddedDatabase(const QString& path, const QString& adminPassword,
                            Contents contents = Contents::Current);

// On a PostgreSQL server, through a connection of a role that may create roles and databases:
// the group role kavro_utilizatori, the login role ADMIN (who may create roles) and the database,
// owned by the group. The tables of an existing database are brought to the program's level.
void createServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                          const QString& adminPassword, Contents contents = Contents::Current);

// Drops a database made by createServerDatabase (tests).
void dropServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName);

}  // namespace schema
