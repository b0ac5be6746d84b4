/*
 * Prices a job by interpolating between the total values of its quantity breaks rather than
 * between their unit prices. The search sets unit rates and, between two breaks, a starting break;
 * one closing formula then serves every case.
 */
#include "technologies/pricing/Interpolation.h"

#include "core/Numbers.h"

#include <algorithm>

namespace pricing {

TotalValue interpolateTotal(const std::vector<TotalBreak>& all, double n)
{
    std::vector<TotalBreak> rows;
    for (const TotalBreak& b : all)
        if (b.quantity > 0) rows.push_back(b);
    if (rows.empty()) return {};
    n = std::max(n, 0.0);
    // The unit rates and the break the line starts from (none: all three 0).
    double u = 0, v = 0, qb = 0, pb = 0, sb = 0;
    const TotalBreak& first = rows.front();
    const TotalBreak& last = rows.back();
    if (n > last.quantity) {
        u = last.price;
        v = last.side;
    } else {
        // For n = 0 the search stops at the first break with no break before it, so the rates are
        // that break's own prices.
        const double q = n == 0 ? 0 : std::max(n, first.quantity);
        for (size_t k = 0; k < rows.size(); ++k) {
            const TotalBreak& r = rows[k];
            if (r.quantity < q) continue;
            if (r.quantity == q) {
                u = r.price;
                v = r.side;
            } else {
                if (k > 0) {
                    qb = rows[k - 1].quantity;
                    pb = rows[k - 1].price;
                    sb = rows[k - 1].side;
                }
                // The rise of the job's total per piece between the two breaks.
                u = (r.quantity * r.price - qb * pb) / (r.quantity - qb);
                v = (qb * sb + r.quantity * r.side) / (qb + r.quantity);
            }
            break;
        }
    }
    TotalValue t;
    // On a break or beyond the last, qb is 0 and this is n x u. Between 100 pieces at 2 and 200 at
    // 1.5, the totals are 200 and 300, u is 1, and 150 pieces cost 200 + 50 x 1 = 250.
    t.total = n < first.quantity ? core::roundHalfEven(u * first.quantity, 2)
                                 : core::roundHalfEven(qb * pb + (n - qb) * u, 2);
    t.side = core::roundHalfEven(n * v, 2);
    return t;
}

}  // namespace pricing
