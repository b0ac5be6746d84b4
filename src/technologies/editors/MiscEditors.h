#pragma once
// Miscellaneous labour: the operations the sheets offer by name and the agency discount.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig miscLabour();

}  // namespace editors
