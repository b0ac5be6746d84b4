#pragma once
// Decals: the firing and screen-print quantity breaks, each chosen under the labour tables, and
// the decal material, application and agency discount prices.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig decalLabour();

}  // namespace editors
