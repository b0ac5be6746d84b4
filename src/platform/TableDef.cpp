/*
 * Builds column descriptions and turns them into SQL text for either engine; no statement is run
 * here. A column reads the same whether it comes with its table or is added later, because both
 * paths go through columnSql, which asks the dialect for type names and literals. Names and
 * expressions enter the statements as they stand.
 */
#include "platform/TableDef.h"

#include "platform/Db.h"
#include "platform/Dialect.h"

namespace db {

ColumnDef text(const QString& name, int length, const QVariant& def, bool notNull)
{
    // The values are positional and follow the field order of ColumnDef, so a field inserted
    // before defaultValue would shift them in each shorthand. 18 and 4 repeat the struct's own
    // precision and scale.
    return {name, ColType::Text, length, 18, 4, notNull, def};
}

ColumnDef textNN(const QString& name, int length, const QVariant& def)
{
    return text(name, length, def, true);
}

ColumnDef int16(const QString& name, const QVariant& def, bool notNull)
{
    return {name, ColType::Int16, 0, 18, 4, notNull, def};
}

ColumnDef int32(const QString& name, const QVariant& def, bool notNull)
{
    return {name, ColType::Int32, 0, 18, 4, notNull, def};
}

ColumnDef amount(const QString& name, int precision, int scale, const QVariant& def, bool notNull)
{
    return {name, ColType::Amount, 0, precision, scale, notNull, def};
}

ColumnDef date(const QString& name, const QVariant& def, bool notNull)
{
    return {name, ColType::Date, 0, 18, 4, notNull, def};
}

ColumnDef dateTime(const QString& name, const QVariant& def, bool notNull)
{
    return {name, ColType::DateTime, 0, 18, 4, notNull, def};
}

ColumnDef int64(const QString& name, const QVariant& def, bool notNull)
{
    return {name, ColType::Int64, 0, 18, 4, notNull, def};
}

ColumnDef flag(const QString& name, const QString& def)
{
    return text(name, 1, def, true);
}

ColumnDef ColumnDef::withShape(const ColumnShape& s) const
{
    // Starting from a copy keeps the name, history, flags and generatedAs; just the six shape
    // fields are replaced.
    ColumnDef c = *this;
    c.type = s.type;
    c.length = s.length;
    c.precision = s.precision;
    c.scale = s.scale;
    c.notNull = s.notNull;
    c.defaultValue = s.defaultValue;
    return c;
}

ColumnDef ColumnDef::nn(const QVariant& def) const
{
    ColumnDef c = *this;
    c.notNull = true;
    // Replaces a default given earlier; an invalid value would leave the column NOT NULL with no
    // default.
    c.defaultValue = def;
    return c;
}

ColumnDef ColumnDef::choice() const
{
    ColumnDef c = *this;
    c.chosen = true;
    return c;
}

// The pointer leads into `columns`, so it is good only until that vector changes; null when no
// name matches, whatever the case.
const ColumnDef* TableDef::column(const QString& n) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// A generated column returns early, since SQL allows it no DEFAULT: "upper(denumire)" ends as
// "GENERATED ALWAYS AS (upper(denumire)) STORED" on PostgreSQL, and with VIRTUAL on SQLite.
static QString columnSql(Engine engine, const ColumnDef& c)
{
    QString s = c.name + ' ' + dialect::columnType(engine, c);
    // SQLite adds a column only as computed, not stored; an index on it holds the values all the same.
    if (c.generated())
        return s + QStringLiteral(" GENERATED ALWAYS AS (%1) %2")
                       .arg(c.generatedAs, engine == Engine::Postgres ? QStringLiteral("STORED")
                                                                      : QStringLiteral("VIRTUAL"));
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    if (c.defaultValue.isValid())
        s += QStringLiteral(" DEFAULT ") + dialect::literal(engine, c, c.defaultValue);
    return s;
}

QStringList createTableSql(Engine engine, const TableDef& t)
{
    QStringList cols;
    for (const ColumnDef& c : t.columns) cols << columnSql(engine, c);
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
    // Indexes follow the table they name, one statement each, so the list must be run in order.
    for (const IndexDef& ix : t.indexes) out << createIndexSql(engine, t.name, ix);
    return out;
}

const QStringList& IndexDef::columnsFor(Engine engine) const
{
    return engine == Engine::Postgres && !postgresColumns.isEmpty() ? postgresColumns : columns;
}

QString createIndexSql(Engine engine, const QString& table, const IndexDef& ix)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, table,
             ix.columnsFor(engine).join(QStringLiteral(", ")));
}

QString addColumnSql(Engine engine, const QString& table, const ColumnDef& column)
{
    // On a table that already holds rows, a NOT NULL column needs a default, or the engine refuses
    // the statement.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnSql(engine, column));
}

QString insertSql(const TableDef& t)
{
    QStringList names, marks;
    for (const ColumnDef& c : t.columns) {
        // Values must be bound in column order with generated columns skipped: for a, b
        // (generated) and c the result is "INSERT INTO t (a, c) VALUES (?, ?)".
        if (c.generated()) continue;
        names << c.name;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace db
