#include "schema/BaseTables.h"

namespace schema::base {

void priceTables(std::vector<db::TableDef>&) {}

}  // namespace schema::base
