/*
 * Prices a quantity against ascending quantity breaks, which are expected in order and not sorted
 * here. Both functions first drop the breaks of no quantity, so the divisions by a break's
 * quantity never meet a zero, then walk to the first break at or above the quantity. One returns
 * the rounded price of a whole job, the other an unrounded price per piece with the minimum
 * quantity its caller must apply.
 */
#include "technologies/pricing/Breaks.h"

#include "core/Numbers.h"

#include <algorithm>

namespace pricing {

double interpolate(const std::vector<Break>& all, double n)
{
    std::vector<Break> breaks;
    for (const Break& b : all)
        if (b.quantity > 0) breaks.push_back(b);
    if (breaks.empty() || n == 0) return 0;
    const Break& last = breaks.back();
    double price = 0;
    if (n > last.quantity) {
        // With a last break of 100 pieces at 50, a job of 200 costs 50 / 100 x 200 = 100.
        price = last.price / last.quantity * n;
    } else {
        // Below the first break a job costs as much as the first break.
        const double q = std::max(n, breaks.front().quantity);
        for (size_t i = 0; i < breaks.size(); ++i) {
            if (breaks[i].quantity < q) continue;
            if (breaks[i].quantity == q) {
                price = breaks[i].price;
            } else {
                const Break& before = breaks[i - 1];  // q is above the first break here
                // Between 100 pieces at 50 and 200 at 80, a job of 150 costs 50 + 30 x 50 / 100 =
                // 65.
                price = before.price + ((breaks[i].price - before.price) * (q - before.quantity)) /
                                           (breaks[i].quantity - before.quantity);
            }
            break;
        }
    }
    return core::roundHalfEven(price, 2);
}

UnitPrice unitPrice(const std::vector<Break>& all, double n)
{
    std::vector<Break> breaks;
    for (const Break& b : all)
        if (b.quantity > 0) breaks.push_back(b);
    if (breaks.empty()) return {};
    // A first break of 0 makes the caller's test n < firstBreak fail, so n itself is charged.
    if (n > breaks.back().quantity) return {breaks.back().price, 0};
    UnitPrice u{0, breaks.front().quantity};
    if (n == 0) return u;
    const double q = std::max(n, u.firstBreak);
    for (size_t i = 0; i < breaks.size(); ++i) {
        if (breaks[i].quantity < q) continue;
        if (breaks[i].quantity == q) {
            u.price = breaks[i].price;
        } else {
            const Break& before = breaks[i - 1];  // q is above the first break here
            // The fall in price per extra piece: from 2 at 100 pieces to 1 at 200 it is 0.01, so
            // 150 pieces cost 1.5 each.
            const double slope = (before.price - breaks[i].price) / (breaks[i].quantity - before.quantity);
            u.price = before.price - slope * (q - before.quantity);
        }
        break;
    }
    return u;
}

}  // namespace pricing
