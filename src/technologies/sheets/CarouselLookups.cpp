/*
 * Gathers the colour grid and the supplement row of one company and year into a single Tables
 * value, which the carousel sheet keeps and passes to its price calculations.
 */
#include "technologies/sheets/CarouselLookups.h"

#include "technologies/sheets/Reads.h"

namespace technologies::carousel {

namespace {

// Nothing without the company's row.
std::optional<pricing::carousel::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT dim_mici1, dim_mici2, dim_mari1, ob_mici, ob_mari, agentie_discount "
                                     "FROM PMan_ser_car_supliment WHERE societate=? AND ex_fin=?"));
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    // Columns are read by position, so the SELECT list and the members of Supplement must keep the
    // same order, with the agency discount last.
    return pricing::carousel::Supplement{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                                         q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
}

}  // namespace

pricing::carousel::Tables tables(QSqlDatabase conn, const values::Scope& scope)
{
    pricing::carousel::Tables t;
    t.grid = readColourRows(conn, QStringLiteral("PMan_ser"), scope.company, scope.year, pricing::carousel::kColourColumns);
    t.supplement = supplement(conn, scope);
    return t;
}

}  // namespace technologies::carousel
