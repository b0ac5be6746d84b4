#pragma once
// Thermo-transfer: surface bands priced per cm2 by shape size, the material's price per cm2 and
// the agency discount.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig thermoLabour();

}  // namespace editors
