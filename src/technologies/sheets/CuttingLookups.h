#pragma once
// What the cutting sheet reads of its price tables: the surface bands of the company and year,
// read once for each document the sheet shows, and its agency discount (every technology's,
// documents::agencyDiscount), read when the client's type is chosen.

#include "masters/Records.h"
#include "technologies/pricing/CuttingPricing.h"

#include <optional>

namespace technologies::cutting {

pricing::cutting::Tables tables(QSqlDatabase conn, const masters::Scope& scope);

}  // namespace technologies::cutting
