#pragma once
// What the resin sheet reads of its price tables: the breaks of PMan_ras and the supplement row
// of the company and year, both read afresh at each use.

#include "platform/Db.h"
#include "technologies/pricing/SheetPricing.h"
#include "values/Values.h"

#include <optional>

namespace technologies::resin {

// The company and year's PMan_ras_supliment row.
struct Supplement {
    double agency = 0;       // agentie_discount
    double pricePerCm2 = 0;  // pret_cmp
};

// The breaks (pieces, price per cm2) in ascending quantity.
std::vector<pricing::Break> breaks(QSqlDatabase conn, const values::Scope& scope);
// Nothing without the row.
std::optional<Supplement> supplement(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::resin
