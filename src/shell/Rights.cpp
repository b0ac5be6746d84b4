/*
 * Turns a log-in name and access code into enabled commands; ADMIN is tested first, so its code
 * does not matter, and comparisons are case-sensitive.
 */
#include "shell/Rights.h"

MainWindowRights mainWindowRights(const QString& user, const QString& code)
{
    if (user == QLatin1String("ADMIN")) return {true, true, true, true, true, true};
    if (code == QLatin1String("S")) return {true, true, true, true, true, false};
    if (code == QLatin1String("A") || code == QLatin1String("F"))
        return {true, false, false, false, false, false};
    if (code == QLatin1String("D") || code == QLatin1String("P"))
        return {false, false, true, false, false, false};
    return {};
}
