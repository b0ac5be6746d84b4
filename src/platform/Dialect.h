#pragma once
// Everything that differs between SQLite and PostgreSQL lives here.

#include "platform/Db.h"
#include "platform/TableDef.h"

#include <QSqlError>

namespace db::dialect {

QString driverName(Engine engine);
Engine engineOf(const QSqlDatabase& db);
QString columnType(Engine engine, const ColumnDef& column);
QString literal(Engine engine, const ColumnDef& column, const QVariant& value);

// Starts a write transaction.
QString beginSql(Engine engine);

// Sorts an engine error into the kinds the windows react to.
DbError classify(Engine engine, const QSqlError& error);

bool tableExists(QSqlDatabase db, const QString& table);
bool columnExists(QSqlDatabase db, const QString& table, const QString& column);

// Settings every new connection gets (journal mode and busy timeout on SQLite; the shared
// owner role on PostgreSQL, so tables created by any user belong to all users).
void prepareConnection(Engine engine, QSqlDatabase db);

// The group role whose members are the application's users on PostgreSQL.
inline constexpr const char* kUsersRole = "kavro_utilizatori";

// Quotes an identifier for PostgreSQL (role names keep their case).
QString quoteIdentifier(const QString& name);

}  // namespace db::dialect
