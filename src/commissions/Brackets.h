#pragma once
// The commission brackets (Comision) of a company and year, kept as the price-table editors keep
// their rows: by kind and bounds, saved and deleted by the key a row was loaded with.

#include "technologies/editors/PriceRows.h"

namespace commissions {

// The table as frmComisioane keeps it.
editors::RowsDef bracketsDef();

}  // namespace commissions
