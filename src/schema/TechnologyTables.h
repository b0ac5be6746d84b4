#pragma once
// A technology's own tables, declared in its own files (registry/<Name>Tables.cpp, or a test's
// technology where the test defines it): its offer and order rows, its price tables and the rows
// of shared tables it brings. The catalogue holds them at the program's level, so
// schema::ensureCatalogue makes them in whichever database lacks them - a new one, an upgraded
// one, one made before the technology came - with no upgrade step and no change of level. What
// reads the catalogue takes them from there: database creation, the year change (its price
// tables are carried), the backup and the server's privileges; the server's rules give its row
// tables their policies and triggers through its description entry, as they do the others'.
//
// The technologies the upgrade steps brought keep the tables the steps made them: a stored
// database holds them in the steps' shapes.

#include "schema/CatalogueParts.h"

#include <QVariantList>

namespace schema {

// A row of a shared table that comes with the technology's tables when a database gets them,
// unless that table already holds a row of the same first column's value.
struct DefaultRow {
    QString table;
    QStringList columns;
    QVariantList values;
};

struct TechnologyTables {
    QString code;  // of its description entry, whose suffix names the row tables
    // The columns of its offer and order rows after the document key. The program's rules on
    // every technology's rows hold for them too (the price, its correction and the final price
    // may fall below 0 and keep the widths the header's totals have).
    Columns columns;
    // Its price tables, each kept per company and year with its key: carried into a new year
    // and listed among the carried tables (CTabele).
    std::vector<db::TableDef> prices;
    // Rows of shared tables it brings, such as a profit modality of its own (Modalitati). Its
    // row in the list of technologies (Tehnologii) comes from its description entry.
    std::vector<DefaultRow> defaultRows;
};

// The catalogue entries of the declaration: Oferte_<suffix>, Comenzi_<suffix> and the price
// tables. Its description entry comes first.
std::vector<db::TableDef> tablesOf(const TechnologyTables& t);

// Adds the technology's tables to the catalogue while the program runs (a test's own
// technology), before the first database is made or checked with them.
void declareTechnology(const TechnologyTables& t);

// The rows that come with a table when it is made: the carried-tables list's row of a
// technology's price table, the technology's own rows with its offer rows' table.
std::vector<DefaultRow> rowsWith(const QString& table);

// The technologies built into the program that declare their tables (made by the build from
// src/technologies/registry/<Name>Tables.cpp, each defining technologies::tables<Name>()).
std::vector<TechnologyTables> builtInTechnologies();

}  // namespace schema
