#pragma once
// Cutting: surface bands priced by shape size, and the agency discount.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig cuttingLabour();

}  // namespace editors
