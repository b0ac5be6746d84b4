#pragma once
// What the carousel sheet reads of its price tables: the labour grid PMan_ser in its seven
// colours and the supplement row of the company and year, both read afresh at each use.

#include "platform/Db.h"
#include "technologies/pricing/CarouselPricing.h"
#include "values/Values.h"

#include <optional>

namespace technologies::carousel {

// The grid's rows in ascending quantity.
std::vector<pricing::ColourRow> labourRows(QSqlDatabase conn, const values::Scope& scope);
// The percents of PMan_ser_car_supliment; nothing without the row.
std::optional<pricing::carousel::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::carousel
