#pragma once
// What the object sheet reads of the object tables of its company and year: the catalogue by
// name and every object with its grid, read once for each document the sheet shows, and the
// agency discount, read when the client's type is chosen.

#include "platform/Db.h"
#include "technologies/pricing/ObjectPricing.h"
#include "technologies/sheets/Reads.h"
#include "values/Values.h"

#include <optional>

namespace technologies::objects {

// The catalogue in name order, each entry with its code.
std::vector<Named> catalogue(QSqlDatabase conn, const values::Scope& scope);

pricing::objects::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::objects
