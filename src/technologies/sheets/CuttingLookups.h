#pragma once
// What the cutting sheet reads of its price tables: the surface bands of the company and year,
// read once for each document the sheet shows, and its agency discount (every technology's,
// documents::agencyDiscount), read when the client's type is chosen.

#include "platform/Db.h"
#include "technologies/pricing/CuttingPricing.h"
#include "values/Values.h"

#include <optional>

namespace technologies::cutting {

pricing::cutting::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::cutting
