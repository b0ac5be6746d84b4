/*
 * Reads the thermo-transfer price tables of one company and year into the value the pricing works
 * from.
 */
#include "technologies/sheets/ThermoLookups.h"

#include "technologies/sheets/Reads.h"

namespace technologies::thermo {

pricing::thermo::Tables tables(QSqlDatabase conn, const values::Scope& scope)
{
    pricing::thermo::Tables t;
    db::Query q(conn, QStringLiteral("SELECT smin, smax, fmici, fmari FROM PMan_ter WHERE societate=? AND ex_fin=? "
                                     "ORDER BY smin"));
    q.exec({scope.company, scope.year});
    // The inner pair takes fmici before fmari, in the order of the SELECT.
    while (q.next())
        t.bands.push_back({q.value(0).toDouble(), q.value(1).toDouble(), {q.value(2).toDouble(), q.value(3).toDouble()}});
    // With no price found the value is 0, and the bands still come back.
    t.pricePerCm2 = readNumber(conn, QStringLiteral("SELECT pret_cmp FROM PMan_ter_supliment WHERE societate=? AND ex_fin=?"),
                               {scope.company, scope.year})
                        .value_or(0);
    return t;
}

}  // namespace technologies::thermo
