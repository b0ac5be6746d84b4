/*
 * Builds the schema alterations that upgrade steps declare, gives their row changes bound-value
 * queries on the runner's connection, and joins the step lists into one. The alterations are only
 * data: the upgrade run reads them and issues the SQL. StepContext opens no transaction, so what
 * it writes commits or rolls back with the caller's.
 */
#include "schema/Steps.h"

#include "platform/Dialect.h"

namespace schema {

Alteration addColumn(const QString& table, const db::ColumnDef& column)
{
    // The index stays empty; applySchema reads only the member that the kind selects.
    return {Alteration::Kind::AddColumn, table, column, {}};
}

Alteration changeColumn(const QString& table, const db::ColumnDef& column)
{
    return {Alteration::Kind::ChangeColumn, table, column, {}};
}

Alteration addIndex(const QString& table, const db::IndexDef& index)
{
    return {Alteration::Kind::AddIndex, table, {}, index};
}

StepContext::StepContext(QSqlDatabase c) : conn(c), engine(db::dialect::engineOf(c)) {}

int StepContext::exec(const QString& sql, std::initializer_list<QVariant> values)
{
    db::Query q(conn, sql);
    return q.exec(values).rowsAffected();
}

QVariant StepContext::scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    db::Query q(conn, sql);
    // An invalid QVariant means that no row came back.
    return q.exec(values).next() ? q.value(0) : QVariant();
}

bool StepContext::exists(const QString& sql, std::initializer_list<QVariant> values)
{
    db::Query q(conn, sql);
    return q.exec(values).next();
}

QStringList StepContext::companies()
{
    QStringList out;
    db::Query q(conn, QStringLiteral("SELECT societate FROM RSocietati ORDER BY societate"));
    q.exec();
    while (q.next()) out << q.text(0);
    return out;
}

void StepContext::insertIfMissing(const QString& table, const QStringList& columns,
                                  const QVariantList& values, int keyColumns)
{
    // Only the leading columns are compared: with keyColumns 2 the probe reads "a=? AND b=?", so
    // key columns must come first and values follow the same order. A row found is left as it is,
    // even where its other values differ.
    QStringList where;
    for (int i = 0; i < keyColumns; ++i) where << columns[i] + QStringLiteral("=?");
    db::Query probe(conn, QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                              .arg(table, where.join(QStringLiteral(" AND "))));
    for (int i = 0; i < keyColumns; ++i) probe.bind(i, values[i]);
    if (probe.run().next()) return;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", "))));
    for (int i = 0; i < values.size(); ++i) ins.bind(i, values[i]);
    ins.run();
}

const std::vector<Step>& steps()
{
    static const std::vector<Step> all = [] {
        std::vector<Step> s = steps1to8();
        // The parts are appended in ascending order because upgrade() runs the list as it stands
        // and stores each number as the level reached.
        for (auto part : {steps9to18(), steps19to210()}) s.insert(s.end(), part.begin(), part.end());
        return s;
    }();
    return all;
}

}  // namespace schema
