#pragma once
// Every table of the database, described once.

#include "platform/TableDef.h"

#include <vector>

namespace schema {

// The schema level this program works with, kept in RSocietati.upg_nr.
inline constexpr int kLevel = 210;

const std::vector<db::TableDef>& catalogue();
// nullptr when the catalogue has no such table (names compare without regard to case).
const db::TableDef* table(const QString& name);

}  // namespace schema
