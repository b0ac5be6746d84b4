#pragma once
// What the carousel sheet reads of its price tables: the labour grid PMan_ser in its seven
// colours and the supplement row of the company and year, both read afresh at each use.

#include "masters/Records.h"
#include "technologies/pricing/CarouselPricing.h"

#include <optional>

namespace technologies::carousel {

// The grid's rows in ascending quantity.
std::vector<pricing::ColourRow> labourRows(QSqlDatabase conn, const masters::Scope& scope);
// The percents of PMan_ser_car_supliment; nothing without the row.
std::optional<pricing::carousel::Supplement> supplement(QSqlDatabase conn, const masters::Scope& scope);

}  // namespace technologies::carousel
