/*
 * Hands out the next number of a series from its counter row, falling back on the rows themselves
 * when the counter is absent or behind. nextNumber and takeNumber share the computation; only
 * takeNumber locks the series and writes the counter.
 */
#include "platform/Numbering.h"

#include "platform/Db.h"
#include "platform/Dialect.h"

#include <algorithm>

namespace db {

void serialiseSeries(QSqlDatabase conn, const QString& series, const QString& company, const QString& year)
{
    if (dialect::engineOf(conn) != Engine::Postgres) return;
    // Two series that hash alike only wait for each other a moment longer.
    Query(conn, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"))
        .exec({series + QLatin1Char('\x1f') + company.trimmed() + QLatin1Char('\x1f') + year.trimmed()});
}

namespace {

// The counter's next number, and whether the series has a counter row.
qint64 following(QSqlDatabase conn, const QString& series, const QString& company, const QString& year,
                 const SeriesRows& rows, bool& counted)
{
    counted = false;
    qint64 next = 0;
    {
        Query q(conn, QStringLiteral("SELECT ultim FROM Contoare WHERE societate=? AND ex_fin=? AND serie=?"));
        if (q.exec({company, year, series}).next()) {
            counted = true;
            next = q.value(0).toLongLong() + 1;
        }
    }
    // A counter at 7 proposes 8; if a row already has 8 and the highest is 12, the result is 13.
    // Without a counter next is still 0, so an empty series starts at 1.
    if (!counted || rows.taken(next)) next = std::max(next, rows.highest() + 1);
    return next;
}

}  // namespace

qint64 nextNumber(QSqlDatabase conn, const QString& series, const QString& company, const QString& year,
                  const SeriesRows& rows)
{
    bool counted = false;
    return following(conn, series, company, year, rows, counted);
}

qint64 takeNumber(QSqlDatabase conn, const QString& series, const QString& company, const QString& year,
                  const SeriesRows& rows)
{
    // The lock comes before the read: taken after it, two writers could both have read the same
    // last number.
    serialiseSeries(conn, series, company, year);
    bool counted = false;
    const qint64 next = following(conn, series, company, year, rows, counted);
    if (counted)
        Query(conn, QStringLiteral("UPDATE Contoare SET ultim=? WHERE societate=? AND ex_fin=? AND serie=?"))
            .exec({next, company, year, series});
    else
        Query(conn, QStringLiteral("INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES (?, ?, ?, ?)"))
            .exec({company, year, series, next});
    return next;
}

}  // namespace db
