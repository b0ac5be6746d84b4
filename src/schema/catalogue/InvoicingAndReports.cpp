#include "schema/BaseTables.h"

namespace schema::base {

void invoicingAndReports(std::vector<db::TableDef>&) {}

}  // namespace schema::base
