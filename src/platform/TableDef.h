#pragma once
// How a table is described once, so that both engines get their DDL from the same description.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

enum class Engine;

enum class ColType {
    Text,      // codes, names, flags ("D"/"N", "0"/"1"): varchar(length) / TEXT
    Int16,
    Int32,
    Int64,
    Amount,    // amounts, prices, percents: numeric(precision, scale) / REAL
    Date,      // DATE / ISO text
    DateTime,  // TIMESTAMP / ISO text
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    int length = 0;      // Text: maximum length, 0 for unlimited
    int precision = 18;  // Amount
    int scale = 4;       // Amount
    bool notNull = false;
    QVariant defaultValue;  // invalid: no default
};

// Shorthands that keep the catalogue readable.
ColumnDef text(const QString& name, int length, const QVariant& def = {}, bool notNull = false);
ColumnDef textNN(const QString& name, int length, const QVariant& def);
ColumnDef int16(const QString& name, const QVariant& def = {}, bool notNull = false);
ColumnDef int32(const QString& name, const QVariant& def = {}, bool notNull = false);
ColumnDef amount(const QString& name, int precision, int scale, const QVariant& def = {},
                 bool notNull = false);
ColumnDef date(const QString& name, const QVariant& def = {}, bool notNull = false);
ColumnDef dateTime(const QString& name, const QVariant& def = {}, bool notNull = false);

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = true;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    bool yearly = false;    // keyed first by societate and ex_fin
    bool carried = false;   // copied into a new financial year
    bool sqliteOnly = false;  // exists only in the embedded database
    std::vector<QVariantList> initialRows;  // values in column order

    const ColumnDef* column(const QString& name) const;
};

// The statements that create the table and its indexes, in order.
QStringList createTableSql(Engine engine, const TableDef& table);
// "ALTER TABLE ... ADD ..." for one column.
QString addColumnSql(Engine engine, const QString& table, const ColumnDef& column);
// "INSERT INTO t (c1, ...) VALUES (?, ...)" for all columns of the table.
QString insertSql(const TableDef& table);

}  // namespace db
