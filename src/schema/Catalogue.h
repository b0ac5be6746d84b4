#pragma once
// Every table of the database, described once: the base tables of a new database, and the same
// tables at the program's level once every upgrade step has run.

#include "platform/TableDef.h"

#include <vector>

namespace schema {

// The schema level this program works with, kept in RSocietati.upg_nr.
inline constexpr int kLevel = 210;

// Every table at the program's level, with the history of its columns and indexes.
const std::vector<db::TableDef>& catalogue();
// The tables of a new database before any upgrade step, with their first rows (and without the
// indexes made at the program's level).
const std::vector<db::TableDef>& baseCatalogue();

// nullptr when the catalogue has no such table (names compare without regard to case).
const db::TableDef* table(const QString& name);

// The table as it stands once every step up to and including `step` has run.
db::TableDef tableAfterStep(const QString& name, int step);

// The tables as the steps up to and including `step` leave them, without what the program adds
// at its level (its columns, its wider columns, the technologies' own tables).
std::vector<db::TableDef> tablesOfTheSteps(int step);

// The table with the columns and indexes of the steps only, as a step makes it.
db::TableDef withoutLevelAdditions(db::TableDef table);

// A table that keeps rows per company, and the column that names the company there.
struct CompanyTable {
    QString table;
    QString column;
};
// Every table of the engine with a "societate" column, and those that name their company only
// by "soc_fact" (the invoice-form coordinates), but the users' settings: what goes with a company.
std::vector<CompanyTable> companyTables(db::Engine engine);
// Per-user rows whose working company is cleared, not deleted, when that company goes.
const QStringList& companySettingsTables();

}  // namespace schema
