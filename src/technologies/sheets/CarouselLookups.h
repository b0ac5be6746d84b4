#pragma once
// What the carousel sheet reads of its price tables: the labour grid PMan_ser in its seven
// colours and the supplement row of the company and year (the agency discount among its
// columns), read once for each document the sheet shows.

#include "platform/Db.h"
#include "technologies/pricing/CarouselPricing.h"
#include "values/Values.h"

namespace technologies::carousel {

pricing::carousel::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::carousel
