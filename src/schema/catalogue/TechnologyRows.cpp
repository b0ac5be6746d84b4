#include "schema/BaseTables.h"

namespace schema::base {

void technologyRows(std::vector<db::TableDef>&) {}

}  // namespace schema::base
