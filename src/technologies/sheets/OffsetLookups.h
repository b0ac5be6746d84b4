#pragma once
// What a sheet priced like offset reads of its price tables: the paper dictionaries (one list for
// every company and year) and the paper, film, cutting and labour prices of the company and year,
// read once for each document the sheet shows. Offset and digital printing keep the same columns
// under names of their own. Each reads by the scope: the tables hold a handful of rows per year.

#include "platform/Db.h"
#include "technologies/pricing/OffsetPricing.h"
#include "technologies/sheets/Reads.h"
#include "values/Values.h"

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
std::vector<Named> films(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope);
std::vector<Named> cuts(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope);

// The prices of the company and year.
pricing::offset::Tables prices(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope);

}  // namespace technologies::offset
