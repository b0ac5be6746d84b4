#pragma once

#include <QString>

namespace schema {

// docs/schema.md: every table of the catalogue with its columns, keys and history, and the types
// chosen where the system's own definitions give none.
QString documentation();

}  // namespace schema
