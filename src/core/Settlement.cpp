/*
 * Converts amounts to whole cents, splits a payment over invoices and derives the paid flag.
 */
#include "core/Settlement.h"

#include <algorithm>
#include <cmath>

namespace core {

qint64 toCents(double amount)
{
    return qRound64(amount * 100);
}

std::vector<qint64> spreadPayment(qint64 amountCents, const std::vector<qint64>& lacking)
{
    std::vector<qint64> parts;
    parts.reserve(lacking.size());
    qint64 rest = amountCents;
    for (size_t i = 0; i < lacking.size(); ++i) {
        // 100 over lacking 60, 30 and 50 gives 60, 30 and 10. The inner max keeps clamp's upper
        // bound from falling below 0.
        const qint64 part =
            i + 1 == lacking.size() ? rest : std::clamp(lacking[i], qint64(0), std::max(rest, qint64(0)));
        parts.push_back(part);
        rest -= part;
    }
    return parts;
}

QString paidFlag(qint64 totalCents, qint64 partsCents, bool settled)
{
    return settled && partsCents >= totalCents ? QStringLiteral("D") : QStringLiteral("N");
}

}  // namespace core
