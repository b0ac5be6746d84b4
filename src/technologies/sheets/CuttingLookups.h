#pragma once
// What the cutting sheet reads of its price tables: the surface bands and the agency discount
// (every technology's, documents::agencyDiscount) of the company and year, read once for each
// document the sheet shows, so a change saved in the editor counts from the next document shown.

#include "documents/Technologies.h"
#include "platform/Db.h"
#include "technologies/pricing/CuttingPricing.h"
#include "values/Values.h"

namespace technologies::cutting {

pricing::cutting::Tables tables(QSqlDatabase conn, const values::Scope& scope,
                                const documents::Technology& technology);

}  // namespace technologies::cutting
