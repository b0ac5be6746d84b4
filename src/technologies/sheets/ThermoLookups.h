#pragma once
// What the thermo-transfer sheet reads of its price tables: the surface bands and the material's
// price per cm2 of the company and year, read afresh at each use, so a change saved in the editor
// counts from the next keystroke. The agency discount is every technology's
// (documents::agencyDiscount).

#include "platform/Db.h"
#include "technologies/pricing/ThermoPricing.h"
#include "values/Values.h"

namespace technologies::thermo {

// The bands in ascending lower bound, priced by shape size (small, large).
std::vector<pricing::Band> bands(QSqlDatabase conn, const values::Scope& scope);

// PMan_ter_supliment's pret_cmp; 0 without the row.
double materialPrice(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::thermo
