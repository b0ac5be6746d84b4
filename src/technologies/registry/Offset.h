#pragma once
// What offset printing's registration shares with digital printing, whose rows have its columns.

#include "technologies/registry/Registry.h"

namespace technologies {

// What a printed sheet's row columns hold in the benchmarks' generated shop.
std::vector<ShopColumn> printedSheetColumns();

}  // namespace technologies
