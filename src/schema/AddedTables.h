#pragma once
// A table added to the catalogue while the program runs: a test's own technology's tables come so
// (schema::declareTechnology). Added before the first database is made, it is made with the others
// (schema::ensureCatalogue makes what the catalogue has and the database lacks).

#include "platform/TableDef.h"

namespace schema {

// Its name must be new; a table's address in the catalogue stays the same.
const db::TableDef& addTable(db::TableDef table);

}  // namespace schema
