#pragma once
// What the manual screen-printing sheet reads of its price tables: the labour grid (shared with
// pad printing, all twelve colours), the supplement row, the self-adhesive dictionaries of a kind
// and their prices, and the paints, films and cuttings of the company and year. The prices are
// read once for each document the sheet shows, a kind's dictionaries when the kind is chosen.

#include "platform/Db.h"
#include "technologies/pricing/ScreenPricing.h"
#include "technologies/sheets/Reads.h"
#include "values/Values.h"

#include <optional>
#include <vector>

namespace technologies::screen {

using technologies::Named;

// The labour rows in ascending quantity, all twelve colours.
std::vector<pricing::ColourRow> labourRows(QSqlDatabase conn, const values::Scope& scope);
// The percents of PMan_ser_msa_supliment; nothing without the row.
std::optional<pricing::screen::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope);

// The self-adhesive types, formats and colours of a kind ("C", "R"), by name, then code.
std::vector<Named> adhesiveTypes(QSqlDatabase conn, const QString& kind);
std::vector<Named> adhesiveFormats(QSqlDatabase conn, const QString& kind);
std::vector<Named> adhesiveColours(QSqlDatabase conn, const QString& kind);
// The company and year's paints, films and cuttings, by name, then code.
std::vector<Named> paints(QSqlDatabase conn, const values::Scope& scope);
std::vector<Named> films(QSqlDatabase conn, const values::Scope& scope);
std::vector<Named> cuts(QSqlDatabase conn, const values::Scope& scope);
// Every price of the company and year, with the labour grid and the supplement row.
pricing::screen::Tables tables(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::screen
