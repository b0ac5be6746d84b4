#pragma once
// Digital printing: the labour grid, the finishing operations and the agency discount; the digital
// paper dictionaries, paper prices, films and cuttings.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig digitalLabour();
MaterialConfig digitalMaterials();

}  // namespace editors
