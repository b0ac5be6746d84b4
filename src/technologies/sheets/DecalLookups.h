#pragma once
// What the decal sheet reads of its price tables: the supplement row of the company and year and
// the firing and screen-print grids, read afresh at each use.

#include "platform/Db.h"
#include "technologies/pricing/DecalPricing.h"
#include "values/Values.h"

#include <optional>

namespace technologies::decal {

// PMan_dec_supliment's prices and discount; nothing without the row.
std::optional<pricing::decal::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope);
// PMan_dec_ard in ascending quantity, its one price as the first colour.
std::vector<pricing::ColourRow> firingRows(QSqlDatabase conn, const values::Scope& scope);
// PMan_dec_ser in ascending quantity, in its four colours.
std::vector<pricing::ColourRow> screenRows(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::decal
