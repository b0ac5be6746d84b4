#pragma once
// A billing company's three numbering positions of one kind of document (invoices, receipts) in
// its RSocietati row: each a series text, the next number and the start number. Invoices and
// receipts read and move them the same way, under the series' serialisation.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

namespace invoicing {

struct CounterPosition {
    const char* series;
    const char* counter;
    const char* start;
};
using CounterPositions = std::array<CounterPosition, 3>;

inline constexpr CounterPositions kInvoiceCounters = {{{"fact_serie", "fact_nr_crt", "fact_nr_inc"},
                                                        {"fact_serie2", "fact_nr_crt2", "fact_nr_inc2"},
                                                        {"fact_serie3", "fact_nr_crt3", "fact_nr_inc3"}}};
inline constexpr CounterPositions kReceiptCounters = {{{"plata_serie", "plata_nr_crt", "plata_nr_inc"},
                                                        {"plata_serie2", "plata_nr_crt2", "plata_nr_inc2"},
                                                        {"plata_serie3", "plata_nr_crt3", "plata_nr_inc3"}}};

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
