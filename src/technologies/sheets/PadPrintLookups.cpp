/*
 * Loads the pad-print labour grid and the supplement percents for one company and year.
 */
#include "technologies/sheets/PadPrintLookups.h"

#include "technologies/sheets/Reads.h"

namespace technologies::padprint {

pricing::padprint::Tables tables(QSqlDatabase conn, const values::Scope& scope)
{
    pricing::padprint::Tables t;
    t.labour = readColourRows(conn, QStringLiteral("PMan_tam"), scope.company, scope.year,
                              pricing::padprint::kColourColumns);
    db::Query q(conn, QStringLiteral("SELECT agentie_discount, dim_ob_medii, dim_ob_mari, dim_ob_dificile, "
                                     "cerneala_bicomp, imp_desp FROM PMan_tam_supliment WHERE societate=? AND ex_fin=?"));
    // Without a supplement row the optional stays empty, which the sheet tests before using a
    // percent. The values are passed in the order the columns are selected, so the two lists must
    // change together.
    if (q.exec({scope.company, scope.year}).next())
        t.supplement = pricing::padprint::Supplement{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                                                     q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
    return t;
}

}  // namespace technologies::padprint
