#pragma once
// The tables of a new database before any upgrade step, by subject. Each function appends its
// tables, without the columns and indexes that upgrade steps add later.

#include "schema/CatalogueParts.h"

namespace schema::base {

// What a user's first settings row holds where the column decides: report margins every printer
// can print (none prints to the paper's edge), and one printed copy of an invoice.
inline constexpr double kNewRowMarginCm = 1;
inline constexpr int kNewRowCopies = 1;

void shellAndMasters(std::vector<db::TableDef>& out);
void clientsAndDocuments(std::vector<db::TableDef>& out);
void technologyRows(std::vector<db::TableDef>& out);
void priceTables(std::vector<db::TableDef>& out);
void invoicingAndReports(std::vector<db::TableDef>& out);

// All of the above, in that order.
std::vector<db::TableDef> allTables();

}  // namespace schema::base
