#pragma once
// What the pad-print sheet reads of its price tables: the labour grid (shared with manual screen
// printing, of which it reads the first six colours) and the supplement row of the company and
// year. Both are read afresh at each use.

#include "platform/Db.h"
#include "technologies/pricing/PadPrintPricing.h"
#include "values/Values.h"

#include <optional>

namespace technologies::padprint {

// The labour rows in ascending quantity, the six colours the sheet lists.
std::vector<pricing::ColourRow> labourRows(QSqlDatabase conn, const values::Scope& scope);

// The percents of PMan_tam_supliment.
struct Supplement {
    double agency = 0;     // agentie_discount
    double medium = 0;     // dim_ob_medii
    double large = 0;      // dim_ob_mari
    double difficult = 0;  // dim_ob_dificile
    double ink = 0;        // cerneala_bicomp
    double packing = 0;    // imp_desp
};
// Nothing without the row.
std::optional<Supplement> supplement(QSqlDatabase conn, const values::Scope& scope);

}  // namespace technologies::padprint
