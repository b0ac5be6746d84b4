#pragma once
// Promotional objects: the objects of the catalogue, each priced by a grid of its own kind, and the
// agency discount; each object's price per piece, beside its code and name, which the labour
// editor keeps.

#include "technologies/editors/EditorConfigs.h"

namespace editors {

ObjectLabourConfig objectLabour();
MaterialConfig objectMaterials();

}  // namespace editors
