#pragma once
// What a sheet priced like offset reads of its price tables: the paper dictionaries (one list for
// every company and year), the paper, film and cutting prices and the labour breaks of the company
// and year. Offset and digital printing keep the same columns under names of their own. Each
// reads by key or by the scope: the tables hold a handful of rows per year.

#include "technologies/pricing/Breaks.h"
#include "technologies/sheets/Reads.h"
#include "masters/Records.h"

#include <optional>
#include <vector>

namespace technologies::offset {

using technologies::Named;

// The names of a technology's price tables.
struct PrintTables {
    QString paperTypes;
    QString paperFormats;
    QString paperThicknesses;
    QString paperPrices;
    QString films;
    QString cuts;
    QString labour;
};
const PrintTables& offsetTables();
const PrintTables& digitalTables();

// By name, then code.
std::vector<Named> paperTypes(QSqlDatabase conn, const PrintTables& t);
std::vector<Named> paperFormats(QSqlDatabase conn, const PrintTables& t);
std::vector<Named> paperThicknesses(QSqlDatabase conn, const PrintTables& t);
std::vector<Named> films(QSqlDatabase conn, const PrintTables& t, const masters::Scope& scope);
std::vector<Named> cuts(QSqlDatabase conn, const PrintTables& t, const masters::Scope& scope);

// The price of one sheet of the paper; nothing without a price row.
std::optional<double> paperPrice(QSqlDatabase conn, const PrintTables& t, const masters::Scope& scope,
                                 const QString& type, const QString& format, const QString& thickness);
// A film's price per square centimetre, a cutting's price; nothing without the row.
std::optional<double> filmPrice(QSqlDatabase conn, const PrintTables& t, const masters::Scope& scope, const QString& film);
std::optional<double> cutPrice(QSqlDatabase conn, const PrintTables& t, const masters::Scope& scope, const QString& cut);

// The labour breaks of a price column (1 to 8), in ascending quantity; none for column 0.
std::vector<pricing::Break> labourBreaks(QSqlDatabase conn, const PrintTables& t, const masters::Scope& scope,
                                         int column);

}  // namespace technologies::offset
