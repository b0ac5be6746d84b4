/*
 * Runs parameterised queries and copies their rows into plain structures, so callers hold no open
 * query. Values are bound by position, and database errors are left to the caller, which can wrap
 * the call in guarded().
 */
#include "technologies/sheets/Reads.h"

#include "platform/Db.h"

namespace technologies {

namespace {

// Positions count from 0, so the values must come in the order of the statement's question marks.
void bindAll(db::Query& q, const QVariantList& values)
{
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
}

}  // namespace

std::vector<Named> readNamed(QSqlDatabase conn, const QString& sql, const QVariantList& values)
{
    db::Query q(conn, sql);
    bindAll(q, values);
    q.run();
    std::vector<Named> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

std::optional<double> readNumber(QSqlDatabase conn, const QString& sql, const QVariantList& values)
{
    db::Query q(conn, sql);
    bindAll(q, values);
    // No row gives nullopt, while a row whose price is null gives 0, so a caller can tell the two
    // apart.
    if (!q.run().next()) return std::nullopt;
    return q.value(0).toDouble();
}

std::vector<pricing::ColourRow> readColourRows(QSqlDatabase conn, const QString& table, const QString& company,
                                               const QString& year, int columns)
{
    // With columns = 2 the list reads "cantitate, cul1, cul2", which puts cul1 at result column 1
    // and at colours[0].
    QStringList names = {QStringLiteral("cantitate")};
    for (int i = 1; i <= columns; ++i) names << QStringLiteral("cul%1").arg(i);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE societate=? AND ex_fin=? ORDER BY cantitate")
                          .arg(names.join(QStringLiteral(", ")), table));
    q.exec({company, year});
    std::vector<pricing::ColourRow> out;
    while (q.next()) {
        pricing::ColourRow r{q.value(0).toDouble(), {}};
        for (int i = 1; i <= columns; ++i) r.colours.push_back(q.value(i).toDouble());
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace technologies
