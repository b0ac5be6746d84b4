#pragma once
// What the miscellaneous-labour sheet reads: the company and year's operations, by name.

#include "platform/Db.h"
#include "technologies/sheets/Reads.h"
#include "values/Values.h"

namespace technologies::misc {

// Code and name of every operation, in the order of their names (of one name, of their codes).
std::vector<Named> operations(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::misc
