#pragma once
// Creating a database's tables and bringing an older database up to the program's level.

#include "schema/Steps.h"

#include <QDate>

#include <functional>

namespace schema {

// The level as users read it: 210 shows as "2.10", a level up to 100 as its number.
QString levelText(int level);

struct StoredLevel {
    bool known = false;  // false when there is no company row to keep it
    int level = 0;
    QDate date;
};
// The highest level kept in the company rows, so that a company added by an older program never
// makes the upgrade run old steps again. Company rows without the level columns are at level 0.
StoredLevel storedLevel(QSqlDatabase conn);

// Adds the level columns to the company table of a database that predates them.
void ensureLevelColumns(QSqlDatabase conn);

// Why the shop's tables of a PostgreSQL database filled from a backup, before the installer's
// step, are not those of the catalogue at the level its companies keep: no company, a table or a
// column missing, a column of another type (the backup's rows were read into it); empty when
// they are. At the program's level a table or column the level adds may still be missing, and a
// column it widens may keep the steps' type: the installer's step makes them.
QString backupShapeProblem(QSqlDatabase conn);
// The first column of a catalogue's table in the shop's schema of a PostgreSQL database that the
// catalogue does not know at any level, as "Table.column" (a newer program's backup); empty when
// there is none.
QString columnUnknownToTheCatalogue(QSqlDatabase conn);

// Whether a user's connection may run the upgrade steps: on SQLite yes; on PostgreSQL they need
// the owner's rights, which only the installer takes.
bool upgradesInTheClient(QSqlDatabase conn);
// What a user is told on PostgreSQL when the database is below the program's level.
QString installerNeededText(int storedLevel);

// What the catalogue has beyond the steps and the database lacks: tables added since the
// database reached the program's level (made in their current shape), columns added and indexes
// made at the program's level, and columns widened at it.
struct CatalogueGap {
    struct Index {
        QString table;
        db::IndexDef index;
    };
    struct Column {
        QString table;
        db::ColumnDef column;
    };
    QStringList tables;
    std::vector<Index> indexes;  // of tables that exist
    std::vector<Column> added;   // of tables that exist: without them the program's saves fail
    // PostgreSQL columns narrower than the catalogue made them at the program's level.
    std::vector<Column> columns;
    // The embedded database's triggers that keep a column (schema/KeptColumns.h), by name.
    QStringList triggers;
    bool empty() const
    {
        return tables.isEmpty() && indexes.empty() && added.empty() && columns.empty() && triggers.isEmpty();
    }
    // What the program cannot work without: the installer must run on PostgreSQL. A column
    // narrower than the program's would refuse values the windows take.
    bool needsInstaller() const { return !tables.isEmpty() || !added.empty() || !columns.empty(); }
};
// One read of the database's table and index names (and of the columns added at the level).
CatalogueGap missingFromCatalogue(QSqlDatabase conn);
// Makes whatever the gap holds, in one transaction; costs only that read when nothing is
// missing. For a database at the program's level: on SQLite at every start, on PostgreSQL by
// the installer (it needs the owner's rights).
void ensureCatalogue(QSqlDatabase conn);
// What a user is told on PostgreSQL when a table of the program is missing, or the server's rules
// are older than the program's (saves would fail).
QString installerNeededForTablesText();

// Gives every payment that settles an invoice the client of that invoice (the earliest linked
// invoice that exists, when it settles several); payments without such an invoice keep theirs.
// An older program left some on another client, which a server's rules refuse to change until
// they are set right: the installer runs it on every database it lays, and a client's statement
// on the embedded one. Writes only the payments that differ, in the caller's transaction;
// returns how many. Throws DbError.
int alignPaymentClients(QSqlDatabase conn);

// The tables of a new database before any step, with their first rows.
void createBaseSchema(QSqlDatabase conn);
// The tables at the program's level, straight from the catalogue.
void createCurrentSchema(QSqlDatabase conn);

struct UpgradeResult {
    int lastCompleted = 0;   // the level reached: the last step that completed
    int failedStep = 0;      // 0 when every due step ran; -1 when the level could not be kept
    QString error;           // what failed
};

// Runs, in order, every step above fromLevel up to the program's level. Each step runs in one
// transaction together with recording its number as the level of every company row (never
// lowering one); the first step that fails is rolled back and ends the run.
UpgradeResult upgrade(QSqlDatabase conn, int fromLevel,
                      const std::function<void(const Step&)>& beforeStep = {});

// One step in its own transaction, level included. Throws db::DbError when it fails.
void runStep(QSqlDatabase conn, const Step& step);

}  // namespace schema
