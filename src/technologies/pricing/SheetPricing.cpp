#include "technologies/pricing/SheetPricing.h"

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
            const double slope = (before.price - breaks[i].price) / (breaks[i].quantity - before.quantity);
            u.price = before.price - slope * (q - before.quantity);
        }
        break;
    }
    return u;
}

SheetPrice sheetPrice(const std::vector<double>& terms, double correction)
{
    SheetPrice p;
    for (double t : terms) p.computed += t;
    p.final = core::roundHalfEven(p.computed + correction, 2);
    return p;
}

double subcontracted(double price, double percent)
{
    return core::roundHalfEven((percent / 100 + 1) * price, 2);
}

double materialValue(double markup, double supplierPrice, double quantity)
{
    return core::roundHalfEven((markup / 100 + 1) * supplierPrice * quantity, 2);
}

double discountOf(double percent, double price)
{
    return core::roundHalfEven(percent * price / 100, 2);
}

double discountValue(bool agency, double percent, double labour)
{
    return agency ? discountOf(percent, labour) : 0;
}

DurationVerdict checkDuration(double labour, double hours, const std::optional<Norm>& norm)
{
    // Without an equipment, or with a norm of no hours, the hours are worth nothing: any labour
    // above 0 is too much for them.
    double expected = 0;
    double tolerance = 0;
    if (norm) {
        tolerance = norm->tolerance;
        if (norm->hours != 0) expected = norm->value / norm->hours * hours;
    }
    DurationVerdict v;
    v.tooLong = labour < expected * (1 - tolerance / 100);
    v.tooShort = labour > expected * (1 + tolerance / 100);
    return v;
}

}  // namespace pricing
