/*
 * Queries one company and year's suppliers, the code column first and the name second, with both
 * scope values bound in placeholder order.
 */
#include "technologies/sheets/BrokeringLookups.h"

namespace technologies::brokering {

std::vector<Named> suppliers(QSqlDatabase conn, const values::Scope& scope)
{
    return readNamed(conn,
                     QStringLiteral("SELECT furnizor, denumire FROM RFurnizori WHERE societate=? AND ex_fin=? "
                                    "ORDER BY denumire"),
                     {scope.company, scope.year});
}

}  // namespace technologies::brokering
