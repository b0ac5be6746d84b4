#include "technologies/sheets/DecalLookups.h"

#include "technologies/sheets/Reads.h"

namespace technologies::decal {

std::optional<pricing::decal::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT pret_cmp, pret_aplicare, agentie_discount "
                                     "FROM PMan_dec_supliment WHERE societate=? AND ex_fin=?"));
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    return pricing::decal::Supplement{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

std::vector<pricing::ColourRow> firingRows(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT cantitate, pret FROM PMan_dec_ard WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate"));
    q.exec({scope.company, scope.year});
    std::vector<pricing::ColourRow> out;
    while (q.next()) out.push_back({q.value(0).toDouble(), {q.value(1).toDouble()}});
    return out;
}

std::vector<pricing::ColourRow> screenRows(QSqlDatabase conn, const values::Scope& scope)
{
    return readColourRows(conn, QStringLiteral("PMan_dec_ser"), scope.company, scope.year,
                          pricing::decal::kColourColumns);
}

}  // namespace technologies::decal
