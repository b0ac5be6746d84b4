#pragma once
// What the resin sheet reads of its price tables: the breaks of PMan_ras and the supplement row
// of the company and year, read once for each document the sheet shows.

#include "platform/Db.h"
#include "technologies/pricing/ResinPricing.h"
#include "values/Values.h"

namespace technologies::resin {

pricing::resin::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::resin
