#pragma once
// What the decal sheet reads of its price tables: the supplement row of the company and year and
// the firing and screen-print grids, read once for each document the sheet shows.

#include "platform/Db.h"
#include "technologies/pricing/DecalPricing.h"
#include "values/Values.h"

namespace technologies::decal {

pricing::decal::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::decal
