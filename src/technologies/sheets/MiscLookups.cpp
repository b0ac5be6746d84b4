/*
 * Lists one company and year's operations for the sheet's rows; the bound values follow the order
 * of the query's placeholders.
 */
#include "technologies/sheets/MiscLookups.h"

namespace technologies::misc {

std::vector<Named> operations(QSqlDatabase conn, const values::Scope& scope)
{
    return readNamed(conn,
                     QStringLiteral("SELECT div, denumire FROM PMan_div WHERE societate=? AND ex_fin=? ORDER BY denumire, div"),
                     {scope.company, scope.year});
}

}  // namespace technologies::misc
