/*
 * Gathers the three price tables of decals for one company and year: the supplement row, the
 * firing breaks by quantity and the screen-print grid by colour count.
 */
#include "technologies/sheets/DecalLookups.h"

#include "technologies/sheets/Reads.h"

namespace technologies::decal {

pricing::decal::Tables tables(QSqlDatabase conn, const values::Scope& scope)
{
    pricing::decal::Tables t;
    db::Query s(conn, QStringLiteral("SELECT pret_cmp, pret_aplicare, agentie_discount "
                                     "FROM PMan_dec_supliment WHERE societate=? AND ex_fin=?"));
    // Without a row the supplement stays unset, which differs from a supplement whose prices are
    // zero.
    if (s.exec({scope.company, scope.year}).next())
        t.supplement = pricing::decal::Supplement{s.value(0).toDouble(), s.value(1).toDouble(), s.value(2).toDouble()};
    db::Query q(conn, QStringLiteral("SELECT cantitate, pret FROM PMan_dec_ard WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate"));
    q.exec({scope.company, scope.year});
    while (q.next()) t.firing.push_back({q.value(0).toDouble(), {q.value(1).toDouble()}});
    // One price is read per entry of kColourColumns, so that list has to name columns of this
    // table.
    t.screen = readColourRows(conn, QStringLiteral("PMan_dec_ser"), scope.company, scope.year,
                              pricing::decal::kColourColumns);
    return t;
}

}  // namespace technologies::decal
