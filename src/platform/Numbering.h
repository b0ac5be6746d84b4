#pragma once
// The one way a new code or number is taken. Inside the saving transaction the writers of one
// series (the clients, the prospects, the offers, the orders of a company and year) are made to
// wait for each other before the highest number is read, so it is still the highest when the row
// is written: no two saves get one number and none is refused because a colleague saved at the
// same moment. The unique keys stay as the last guard.

#include <QSqlDatabase>
#include <QString>

namespace db {

// Held until the transaction ends. SQLite: the write lock its BEGIN IMMEDIATE already took;
// PostgreSQL: a transaction lock on the series. Throws DbError.
void serialiseSeries(QSqlDatabase conn, const QString& series, const QString& company, const QString& year);

}  // namespace db
