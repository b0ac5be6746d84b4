#pragma once
// The one way a new code or number is taken. Inside the saving transaction the writers of one
// series (the clients, the prospects, the offers, the orders of a company and year) are made to
// wait for each other before the number is read, so it is still free when the row is written: no
// two saves get one number and none is refused because a colleague saved at the same moment.
// The last number handed out is kept in a counter row (Contoare), so taking one costs a key read
// whatever the size of the register. The unique keys stay as the last guard.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace db {

// Held until the transaction ends. SQLite: the write lock its BEGIN IMMEDIATE already took;
// PostgreSQL: a transaction lock on the series. Throws DbError.
void serialiseSeries(QSqlDatabase conn, const QString& series, const QString& company, const QString& year);

struct SeriesRows {
    // The highest number the rows of the series carry (0: none). Searched only when the series
    // has no counter yet or its counter fell behind the rows.
    std::function<qint64()> highest;
    // Whether a row already carries the number: rows may come by other paths than this one (a
    // year change, a loader), and a counter behind them is set right instead of colliding.
    std::function<bool(qint64)> taken;
};

// The number takeNumber would give now, read without taking it or waiting for the series: what a
// window proposes, which a colleague's save may take before this one. Throws DbError.
qint64 nextNumber(QSqlDatabase conn, const QString& series, const QString& company, const QString& year,
                  const SeriesRows& rows);

// Serialises the series, then takes and records its next number, inside the caller's
// transaction (rolled back with it). Throws DbError.
qint64 takeNumber(QSqlDatabase conn, const QString& series, const QString& company, const QString& year,
                  const SeriesRows& rows);

}  // namespace db
