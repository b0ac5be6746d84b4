#include "technologies/sheets/ResinLookups.h"

#include "platform/Db.h"

namespace technologies::resin {

std::vector<pricing::Break> breaks(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT cantitate, pret FROM PMan_ras WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate"));
    q.exec({scope.company, scope.year});
    std::vector<pricing::Break> out;
    while (q.next()) out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    return out;
}

std::optional<Supplement> supplement(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT agentie_discount, pret_cmp FROM PMan_ras_supliment "
                                     "WHERE societate=? AND ex_fin=?"));
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    return Supplement{q.value(0).toDouble(), q.value(1).toDouble()};
}

}  // namespace technologies::resin
