#pragma once
// Carousel screen printing: the quantity breaks of PMan_ser in seven colours, the agency discount
// and the print-area and object-class percents.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

LabourConfig carouselLabour();

}  // namespace editors
