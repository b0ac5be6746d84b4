#pragma once
// Everything that differs between SQLite and PostgreSQL lives here.

#include "platform/Db.h"
#include "platform/TableDef.h"

#include <QSqlError>

#include <vector>

namespace db::dialect {

QString driverName(Engine engine);
Engine engineOf(const QSqlDatabase& db);
QString columnType(Engine engine, const ColumnDef& column);
QString literal(Engine engine, const ColumnDef& column, const QVariant& value);
// The statement with each "?" outside quoted text replaced by its value as a literal (numbers
// quoted too, so the engine types them by the column they meet, as a bound value). Only to ask
// the engine for a plan, since PostgreSQL cannot prepare EXPLAIN; never to run a statement.
QString explainableText(Engine engine, const QString& sql, const QVariantList& values);

// The number a code column holds when it is all digits (up to 18), NULL otherwise: codes are
// kept as text and compared as numbers.
QString numericCode(Engine engine, const QString& column);
// Whether a code column holds a number written plainly: 1 to 18 digits, the first not 0. Within
// one length such codes sort as text in the order of their numbers.
QString plainNumber(Engine engine, const QString& column);

// Starts a write transaction.
QString beginSql(Engine engine);
// Starts a transaction that only reads, all its statements at one moment of the database.
QString beginReadingSql(Engine engine);

// What a SELECT inside a write transaction ends with to hold the rows it reads of `alias` until
// the transaction ends: FOR UPDATE on PostgreSQL; nothing on SQLite, whose write transaction
// already keeps every other writer out.
QString holdRows(Engine engine, const QString& alias);
// A text that changes with every write of a row of `alias` (PostgreSQL's xmin), for a statement
// that holds the row to tell whether it was written after the statement's snapshot; NULL on
// SQLite, where nobody writes while a write transaction runs.
QString rowVersion(Engine engine, const QString& alias);
// Whether one statement may write several tables (PostgreSQL's WITH ... DELETE).
bool writesSeveralTables(Engine engine);

// `table` as `alias`, held to read through `index` where SQLite's planner, which knows only the
// average rows of each value, would take an index that orders the rows and filter a whole range
// of it: INDEXED BY on SQLite; the table as it stands on PostgreSQL, whose statistics know the
// values that are rare.
QString heldToIndex(Engine engine, const QString& table, const QString& alias, const QString& index);
// A join to the one row of `table` (as `alias`) that `on` names by its whole key for each row
// kept before it: on PostgreSQL a lateral lookup, since its planner estimates a join on a whole
// key as one row and would read the table whole rather than seek it for each row kept; a plain
// join on SQLite, which seeks it.
QString joinOneRow(Engine engine, const QString& table, const QString& alias, const QString& on);
// A VALUES list of `rows` rows of bound values, one a column of `types`: on PostgreSQL each value
// cast to its column's type, since a bare bound value in a VALUES list is taken as text and would
// not compare with a date or a number; bare on SQLite.
QString boundValues(Engine engine, const std::vector<ColType>& types, qsizetype rows);

// Sorts an engine error into the kinds the windows react to.
DbError classify(Engine engine, const QSqlError& error);

bool tableExists(QSqlDatabase db, const QString& table);
bool columnExists(QSqlDatabase db, const QString& table, const QString& column);

// What the database says of a table, in a form that compares across databases of one engine.
struct ColumnInfo {
    QString name;         // lower case
    QString type;         // as the engine reports it: "varchar(13)", "numeric(15,2)", "TEXT", ...
    bool notNull = false;
    QString defaultText;  // the default expression as stored, empty when none
    bool operator==(const ColumnInfo&) const = default;
};
struct IndexInfo {
    QString name;  // lower case
    bool unique = false;
    QStringList columns;  // lower case, in index order; an expression as the engine keeps it
    bool operator==(const IndexInfo&) const = default;
};
QStringList tableNames(QSqlDatabase db);  // lower case, sorted
std::vector<ColumnInfo> columns(QSqlDatabase db, const QString& table);  // in table order
std::vector<IndexInfo> indexes(QSqlDatabase db, const QString& table);   // sorted by name

// Settings every new connection gets (journal mode and busy timeout on SQLite). On PostgreSQL
// a connection works with its login's own rights: nobody takes the owner's.
void prepareConnection(Engine engine, QSqlDatabase db);

// PostgreSQL roles of the application (see schema/ServerPrivileges.h).
// The group whose members are the application's users: data rights only.
inline constexpr const char* kUsersRole = "kavro_utilizatori";
// Owns the database and its tables; nobody logs in as it or is its member.
inline constexpr const char* kOwnerRole = "kavro_proprietar";
// May create roles; owns only the account functions; nobody logs in as it or is its member.
inline constexpr const char* kAccountsRole = "kavro_conturi";

// What every function of the server's rules and accounts runs under, written "%SETTINGS%" in its
// text: the catalogue's names only, whoever calls it, and the plans of its statements kept for the
// session. A connection of the program plans each of its own statements afresh
// (prepareConnection); inside a trigger that would plan the rule's lookups again on every row.
// A trigger function the server calls for every row written, and that runs as the writer, is
// written with "%PLANS%" instead: the plans kept, the writer's search_path left as it stands
// (setting one at each call cost a row as much as the rest of the call). It names every table
// and type with its schema: the writer's temporary schema, the only one he may create in, is
// searched for tables and types alone, never for functions and operators.
inline constexpr const char* kSearchPathSetting = "SET search_path = pg_catalog, pg_temp";
inline constexpr const char* kPlanSetting = "SET plan_cache_mode = force_generic_plan";
QString withFunctionSettings(QString functionSql);
// The session's setting for planning the statements that follow on the server: each run with its
// own values, or one plan kept for every run (db::Plan::Kept).
QString planSql(bool kept);

// Quotes an identifier for PostgreSQL (role names keep their case).
QString quoteIdentifier(const QString& name);

}  // namespace db::dialect
