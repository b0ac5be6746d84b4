/*
 * Reads the resin price breaks, in ascending quantity, and the supplement row of one company and
 * year into a single Tables value that the sheet prices from without further queries.
 */
#include "technologies/sheets/ResinLookups.h"

#include "platform/Db.h"

namespace technologies::resin {

pricing::resin::Tables tables(QSqlDatabase conn, const values::Scope& scope)
{
    pricing::resin::Tables t;
    db::Query q(conn, QStringLiteral("SELECT cantitate, pret FROM PMan_ras WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate"));
    q.exec({scope.company, scope.year});
    while (q.next()) t.breaks.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    db::Query s(conn, QStringLiteral("SELECT agentie_discount, pret_cmp FROM PMan_ras_supliment "
                                     "WHERE societate=? AND ex_fin=?"));
    // Without a supplement row, t.supplement keeps the value it was constructed with.
    if (s.exec({scope.company, scope.year}).next()) t.supplement = {s.value(0).toDouble(), s.value(1).toDouble()};
    return t;
}

}  // namespace technologies::resin
