#pragma once
// What the pad-print sheet reads of its price tables: the labour grid (shared with manual screen
// printing, of which it reads the first six colours) and the supplement row of the company and
// year, read once for each document the sheet shows.

#include "platform/Db.h"
#include "technologies/pricing/PadPrintPricing.h"
#include "values/Values.h"

namespace technologies::padprint {

pricing::padprint::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::padprint
