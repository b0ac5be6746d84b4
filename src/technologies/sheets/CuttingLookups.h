#pragma once
// What the cutting sheet reads of its price tables: the surface bands of the company and year,
// read afresh at each use, so a change saved in the editor counts from the next keystroke. The
// agency discount is every technology's (documents::agencyDiscount).

#include "platform/Db.h"
#include "technologies/pricing/CuttingPricing.h"
#include "values/Values.h"

namespace technologies::cutting {

// The bands in ascending lower bound, priced by shape size (large, medium, small).
std::vector<pricing::Band> bands(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::cutting
