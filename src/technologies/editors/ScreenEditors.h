#pragma once
// Manual screen printing: the quantity breaks of PMan_tam in all twelve colours and its own
// surcharges; self-adhesive types, formats and colours of a kind and their prices, paints, films
// and cuttings.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig screenLabour();
MaterialConfig screenMaterials();

}  // namespace editors
