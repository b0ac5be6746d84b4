#include "technologies/sheets/ThermoLookups.h"

#include "technologies/sheets/Reads.h"

namespace technologies::thermo {

std::vector<pricing::Band> bands(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT smin, smax, fmici, fmari FROM PMan_ter WHERE societate=? AND ex_fin=? "
                                     "ORDER BY smin"));
    q.exec({scope.company, scope.year});
    std::vector<pricing::Band> out;
    while (q.next())
        out.push_back({q.value(0).toDouble(), q.value(1).toDouble(), {q.value(2).toDouble(), q.value(3).toDouble()}});
    return out;
}

double materialPrice(QSqlDatabase conn, const values::Scope& scope)
{
    return readNumber(conn, QStringLiteral("SELECT pret_cmp FROM PMan_ter_supliment WHERE societate=? AND ex_fin=?"),
                      {scope.company, scope.year})
        .value_or(0);
}

}  // namespace technologies::thermo
