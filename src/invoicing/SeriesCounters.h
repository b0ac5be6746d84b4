#pragma once
// A billing company's numbering positions of one kind of document (invoices, receipts) in its
// RSocietati row. Invoices and receipts read and move them the same way, under the series'
// serialisation.

#include "masters/Companies.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace invoicing {

using masters::companies::CounterPosition;
using masters::companies::CounterPositions;
using masters::companies::kInvoiceCounters;
using masters::companies::kReceiptCounters;

struct SeriesState {
    bool companyFound = false;
    QList<int> positions;     // those whose series text is the one asked for
    qint64 fromCounters = 0;  // the largest of their next numbers
};

// The three series texts, trailing blanks cut; empty when the company has no row.
QStringList seriesTexts(QSqlDatabase conn, const CounterPositions& kind, const QString& billingCompany);
SeriesState readSeries(QSqlDatabase conn, const CounterPositions& kind, const QString& billingCompany,
                       const QString& series);
// Every position of the series moves past `number`: called only with the document that took it.
void moveCounters(QSqlDatabase conn, const CounterPositions& kind, const SeriesState& s,
                  const QString& billingCompany, qint64 number);

}  // namespace invoicing
