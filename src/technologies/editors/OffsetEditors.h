#pragma once
// Offset printing: the quantity breaks by colour combination and the agency discount; the paper
// dictionaries, paper prices, films and cuttings.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig offsetLabour();
MaterialConfig offsetMaterials();

}  // namespace editors
