#pragma once
// Pad printing: the quantity breaks of PMan_tam in eight colours (manual screen printing keeps
// the other four) and the surcharges.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig padPrintLabour();

}  // namespace editors
