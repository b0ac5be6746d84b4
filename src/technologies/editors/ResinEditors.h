#pragma once
// Resin coating: the quantity breaks of PMan_ras with their price per cm2, the agency discount
// and the material's price per cm2.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig resinLabour();

}  // namespace editors
