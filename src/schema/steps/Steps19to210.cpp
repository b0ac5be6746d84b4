#include "schema/Steps.h"

namespace schema {

std::vector<Step> steps19to210()
{
    return {};
}

}  // namespace schema
