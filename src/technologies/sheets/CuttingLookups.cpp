#include "technologies/sheets/CuttingLookups.h"

namespace technologies::cutting {

std::vector<pricing::Band> bands(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT smin, smax, fmari, fmedii, fmici FROM PMan_tai WHERE societate=? AND ex_fin=? "
                                     "ORDER BY smin"));
    q.exec({scope.company, scope.year});
    std::vector<pricing::Band> out;
    while (q.next())
        out.push_back({q.value(0).toDouble(), q.value(1).toDouble(),
                       {q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()}});
    return out;
}

}  // namespace technologies::cutting
