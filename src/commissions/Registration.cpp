/*
 * Enters CommissionRequest in the report registry under the name Rapoarte.
 */
#include "commissions/CommissionReport.h"

namespace commissions {

void registerReports()
{
    reports::registerReport<CommissionRequest>(QStringLiteral("Rapoarte"));
}

}  // namespace commissions
