#include "schema/Steps.h"

namespace schema {

std::vector<Step> steps9to18()
{
    return {};
}

}  // namespace schema
