#pragma once
// What the carousel sheet reads of its price tables: the labour grid PMan_ser in its seven
// colours and the supplement row of the company and year, read once for each document the sheet
// shows; the supplement row again when the client's type is chosen.

#include "platform/Db.h"
#include "technologies/pricing/CarouselPricing.h"
#include "values/Values.h"

namespace technologies::carousel {

pricing::carousel::Tables tables(QSqlDatabase conn, const values::Scope& scope);
// The supplement row alone, as the client's type is chosen; nothing without the row.
std::optional<pricing::carousel::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::carousel
