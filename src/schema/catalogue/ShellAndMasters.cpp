#include "schema/BaseTables.h"

namespace schema::base {

void shellAndMasters(std::vector<db::TableDef>&) {}

}  // namespace schema::base
