#pragma once
// What the thermo-transfer sheet reads of its price tables: the surface bands and the material's
// price per cm2 of the company and year, read once for each document the sheet shows, so a change
// saved in the editor counts from the next document shown. The agency discount is every
// technology's (documents::agencyDiscount).

#include "platform/Db.h"
#include "technologies/pricing/ThermoPricing.h"
#include "values/Values.h"

namespace technologies::thermo {

pricing::thermo::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::thermo
