#pragma once
// What the brokering sheet reads: the suppliers of the company and year, by name.

#include "platform/Db.h"
#include "technologies/sheets/Reads.h"
#include "values/Values.h"

namespace technologies::brokering {

// Code and name of every supplier, in the order of their names.
std::vector<Named> suppliers(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::brokering
