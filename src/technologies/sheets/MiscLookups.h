#pragma once
// What the miscellaneous-labour sheet reads: the company and year's operations, by name.

#include "masters/Records.h"
#include "technologies/sheets/Reads.h"

namespace technologies::misc {

// Code and name of every operation, in the order of their names (of one name, of their codes).
std::vector<Named> operations(QSqlDatabase conn, const masters::Scope& scope);

}  // namespace technologies::misc
