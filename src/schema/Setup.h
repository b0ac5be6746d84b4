#pragma once
// Creating a new database with the application administrator.

#include "platform/Db.h"

#include <functional>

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
// the roles and rights of schema/ServerPrivileges.h, the database owned by kavro_proprietar and
// the login role ADMIN (created only where missing). The tables of an existing database are
// brought to the program's level with the owner's rights (the catalogue's tables and indexes
// added since included), and an older installation to the present privilege design. Returns the
// rows found that break the rules on what one row names, which stay (serverrules::strays).
QStringList createServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                                 const QString& adminPassword, Contents contents = Contents::Current);

// What a replacement put in place.
struct Replacement {
    int tables = 0;
    qint64 rows = 0;
    QStringList strays;  // rows that break the rules on what one row names (serverrules::strays)
};

// Fills a new, empty database of the owner: `into` to reach it as the creator, `filled` a
// connection of the creator to it, to check what was put there. Throws to leave it unused.
using Filling = std::function<void(const db::ConnectionSpec& into, QSqlDatabase filled)>;

// Replaces an existing server database in one step: `restore` fills an empty database of the
// owner, closed to every login, which is then brought to the program's level with the rights and
// rules of createServerDatabase and takes the database's name. Refused while any login is
// connected to the database, naming them; from then to the swap the database is closed to
// logins. On any failure the database stays as it was, open again. Any run of either function
// drops what a killed replacement left and opens the database it had closed. `tick` is called
// between the steps up to the swap: what it throws stops the replacement like a failure.
Replacement replaceServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName,
                                  const QString& adminPassword, const Filling& restore,
                                  const std::function<void()>& tick = {});

// What a replacement killed half-way left (its copy of the data, the database closed to logins)
// undone, as every run of the two functions above does first; true when the database had been left
// closed, so that the installer says the restore did not happen.
bool undoKilledReplacement(const db::ConnectionSpec& creator, const QString& databaseName);

// Drops a database made by createServerDatabase (tests).
void dropServerDatabase(const db::ConnectionSpec& creator, const QString& databaseName);

}  // namespace schema
