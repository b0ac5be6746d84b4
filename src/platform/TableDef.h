#pragma once
// How a table is described once, so that both engines get their DDL from the same description.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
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

// What a column holds, without its name.
struct ColumnShape {
    ColType type = ColType::Text;
    int length = 0;
    int precision = 18;
    int scale = 4;
    bool notNull = false;
    QVariant defaultValue;
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    int length = 0;      // Text: maximum length, 0 for unlimited
    int precision = 18;  // Amount
    int scale = 4;       // Amount
    bool notNull = false;
    QVariant defaultValue;  // invalid: no default

    // History, filled when the catalogue is assembled from the base schema and the upgrade steps.
    int addedAt = 0;    // the upgrade step that added the column; 0: base schema
    int changedAt = 0;  // the last upgrade step that changed its shape; 0: never
    std::optional<ColumnShape> before;  // its shape before the first change

    bool chosen = false;  // type chosen here, from how the column is used
    // Made wider at the program's level (schema::ensureCatalogue), never by a step.
    bool widenedAtLevel = false;
    // Added at the program's level (schema::ensureCatalogue), never by a step: a database that
    // lacks it gets it there, the rows it holds filled with `levelFill`, an expression over the
    // row in which "%1" stands for the table.
    bool addedAtLevel = false;
    QString levelFill;
    // Kept equal to `levelFill` by the database's triggers on every write of the row and of the
    // row it is read from (schema/KeptColumns.h): no window writes it, and a statement's write of
    // it is overruled.
    bool keptByDatabase = false;
    // Kept by the database itself from the row's other columns ("upper(denumire)"): stored on
    // PostgreSQL, computed on SQLite (which can index it). Never written by a statement, so every
    // INSERT, UPDATE and copy leaves it out.
    QString generatedAs;
    // An amount that may fall below 0 (a correction and the prices it moves); every other number
    // is never negative.
    bool mayBeNegative = false;

    bool generated() const { return !generatedAs.isEmpty(); }
    ColumnShape shape() const { return {type, length, precision, scale, notNull, defaultValue}; }
    ColumnDef withShape(const ColumnShape& s) const;

    // Modifiers that keep catalogue entries on one line.
    ColumnDef nn(const QVariant& def) const;  // not null with a default
    ColumnDef choice() const;                 // mark the type as chosen here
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
ColumnDef int64(const QString& name, const QVariant& def = {}, bool notNull = false);
// A one-character flag ("D"/"N", "0"/"1"), not null with its default.
ColumnDef flag(const QString& name, const QString& def);

struct IndexDef {
    QString name;
    // Column names or expressions ("length(client)", "upper(denumire)"), written into the
    // statement as they stand.
    QStringList columns;
    bool unique = true;
    int createdAt = 0;  // the upgrade step that created it; 0: base schema
    // Used in place of `columns` on PostgreSQL when given: byte-order text needs its collation
    // there ("(upper(denumire) COLLATE \"C\")").
    QStringList postgresColumns;
    // Made at the program's level by schema::ensureCatalogue (or with a table created in its
    // current shape), never by an upgrade step: its columns may come from a later step.
    bool atLevel = false;

    const QStringList& columnsFor(Engine engine) const;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    bool yearly = false;    // keyed first by societate and ex_fin
    bool carried = false;   // listed in CTabele: copied into a new financial year
    bool sqliteOnly = false;  // exists only in the embedded database
    int createdAt = 0;      // the upgrade step that created it; 0: base schema
    // Made at the program's level by schema::ensureCatalogue, by no step (a technology's own
    // tables, schema/TechnologyTables.h).
    bool atLevel = false;
    // Grows with every year of documents (registers, contacts, documents and their rows,
    // invoices, payments): every lookup in it must be served by an index.
    bool large = false;
    std::vector<QVariantList> baseRows;  // rows of a new base database, values in column order

    const ColumnDef* column(const QString& name) const;
};

// The statements that create the table and its indexes, in order.
QStringList createTableSql(Engine engine, const TableDef& table);
QString createIndexSql(Engine engine, const QString& table, const IndexDef& index);
// "ALTER TABLE ... ADD ..." for one column.
QString addColumnSql(Engine engine, const QString& table, const ColumnDef& column);
// "INSERT INTO t (c1, ...) VALUES (?, ...)" for all columns of the table the statements write
// (every one but those the database keeps).
QString insertSql(const TableDef& table);

}  // namespace db
