/*
 * Reads a billing company's series and next numbers from its RSocietati row, and writes the
 * counters forward once a number is taken. The column names come from the CounterPositions passed
 * in, so one code serves each kind of document. The positions readSeries finds are what
 * moveCounters updates, so both calls need the same kind and company. No lock is taken here: the
 * caller's serialisation must span both.
 */
#include "invoicing/SeriesCounters.h"

#include "core/Numbers.h"
#include "platform/Db.h"

#include <algorithm>

namespace invoicing {

QStringList seriesTexts(QSqlDatabase conn, const CounterPositions& kind, const QString& billingCompany)
{
    QStringList columns;
    for (const CounterPosition& p : kind) columns << QLatin1String(p.series);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM RSocietati WHERE societate=?").arg(columns.join(QStringLiteral(", "))));
    QStringList out;
    if (!q.exec({billingCompany.trimmed()}).next()) return out;
    for (int i = 0; i < columns.size(); ++i) {
        QString s = q.text(i);
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        // A blank series is kept as an empty text, so an index in the list stays the position's
        // index in `kind`.
        out << s;
    }
    return out;
}

SeriesState readSeries(QSqlDatabase conn, const CounterPositions& kind, const QString& billingCompany,
                       const QString& series)
{
    QStringList columns;
    // Three columns a position: position 1 is read back at 3, 4 and 5.
    for (const CounterPosition& p : kind)
        columns << QLatin1String(p.series) << QLatin1String(p.counter) << QLatin1String(p.start);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM RSocietati WHERE societate=?").arg(columns.join(QStringLiteral(", "))));
    SeriesState s;
    if (!q.exec({billingCompany.trimmed()}).next()) return s;
    s.companyFound = true;
    const QString wanted = series.trimmed();
    // A blank series would match every position left blank.
    if (wanted.isEmpty()) return s;
    for (int i = 0; i < int(kind.size()); ++i) {
        if (q.text(3 * i).trimmed() != wanted) continue;
        s.positions << i;
        // A counter reading 0 (the series never used) stands for the position's start number.
        qint64 next = qint64(core::leadingNumber(q.text(3 * i + 1).trimmed()));
        if (next <= 0) next = qint64(core::leadingNumber(q.text(3 * i + 2).trimmed()));
        // Positions sharing the series may differ: next numbers 120 and 135 give 135.
        s.fromCounters = std::max(s.fromCounters, next);
    }
    return s;
}

void moveCounters(QSqlDatabase conn, const CounterPositions& kind, const SeriesState& s,
                  const QString& billingCompany, qint64 number)
{
    if (s.positions.isEmpty()) return;
    QStringList sets;
    for (int p : s.positions) sets << QLatin1String(kind[size_t(p)].counter) + QStringLiteral("=?");
    db::Query counters(conn, QStringLiteral("UPDATE RSocietati SET %1 WHERE societate=?").arg(sets.join(QStringLiteral(", "))));
    int at = 0;
    // Taking 135 stores 136 in each position; the company's placeholder comes after them.
    for (qsizetype i = 0; i < s.positions.size(); ++i) counters.bind(at++, QString::number(number + 1));
    counters.bind(at, billingCompany).run();
}

}  // namespace invoicing
