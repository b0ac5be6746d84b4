#pragma once
// What the cutting sheet reads of its price tables: the surface bands and the agency discount of
// the company and year. Both are read afresh at each use: a change saved in the editor counts
// from the next keystroke.

#include "masters/Records.h"
#include "technologies/pricing/CuttingPricing.h"

#include <optional>

namespace technologies::cutting {

// The bands in ascending lower bound, priced by shape size (large, medium, small).
std::vector<pricing::Band> bands(QSqlDatabase conn, const masters::Scope& scope);

// The agency discount percent; nothing without the supplement row.
std::optional<double> agencyDiscount(QSqlDatabase conn, const masters::Scope& scope);

}  // namespace technologies::cutting
