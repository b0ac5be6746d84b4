/*
 * Reads the surface bands and the agency discount of one company and year into the tables that
 * cutting prices are worked out from.
 */
#include "technologies/sheets/CuttingLookups.h"

#include "documents/DocumentRules.h"

namespace technologies::cutting {

pricing::cutting::Tables tables(QSqlDatabase conn, const values::Scope& scope,
                                const documents::Technology& technology)
{
    pricing::cutting::Tables t;
    db::Query q(conn, QStringLiteral("SELECT smin, smax, fmari, fmedii, fmici FROM PMan_tai WHERE societate=? AND ex_fin=? "
                                     "ORDER BY smin"));
    q.exec({scope.company, scope.year});
    // Bands come by rising smin, with their prices in the order mari, medii, mici; without rows
    // the list stays empty.
    while (q.next())
        t.bands.push_back({q.value(0).toDouble(), q.value(1).toDouble(),
                           {q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()}});
    t.agencyDiscount = documents::agencyDiscount(conn, scope, technology);
    return t;
}

}  // namespace technologies::cutting
