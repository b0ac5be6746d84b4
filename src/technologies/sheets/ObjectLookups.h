#pragma once
// What the object sheet reads of the object tables of its company and year: the catalogue by
// name, every object with its grid and the agency discount (every technology's,
// documents::agencyDiscount), read once for each document the sheet shows.

#include "documents/Technologies.h"
#include "platform/Db.h"
#include "technologies/pricing/ObjectPricing.h"
#include "technologies/sheets/Reads.h"
#include "values/Values.h"

namespace technologies::objects {

// The catalogue in name order, each entry with its code.
std::vector<Named> catalogue(QSqlDatabase conn, const values::Scope& scope);

pricing::objects::Tables tables(QSqlDatabase conn, const values::Scope& scope,
                                const documents::Technology& technology);

}  // namespace technologies::objects
