/*
 * Describes the Comision table to the shared row editors: three columns form the key, leaving
 * procent as the only one outside it.
 */
#include "commissions/Brackets.h"

namespace commissions {

editors::RowsDef bracketsDef()
{
    editors::RowsDef d;
    d.table = QStringLiteral("Comision");
    d.key = {QStringLiteral("tip"), QStringLiteral("minim"), QStringLiteral("maxim")};
    d.columns = {QStringLiteral("tip"), QStringLiteral("minim"), QStringLiteral("maxim"), QStringLiteral("procent")};
    return d;
}

}  // namespace commissions
