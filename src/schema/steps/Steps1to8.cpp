#include "schema/Steps.h"

namespace schema {

std::vector<Step> steps1to8()
{
    return {};
}

}  // namespace schema
