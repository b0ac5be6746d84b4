#include "schema/BaseTables.h"

namespace schema::base {

void clientsAndDocuments(std::vector<db::TableDef>&) {}

}  // namespace schema::base
