/*
 * Prices a resin coating row. labour() turns the quantity breaks into a job price and lifts it to
 * the minimum order, and price() takes the discount from that lifted figure. The material value is
 * worked out beside them and feeds neither.
 */
#include "technologies/pricing/ResinPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

#include <algorithm>

namespace pricing::resin {

Labour labour(const std::vector<Break>& breaks, double surface, double quantity)
{
    const UnitPrice u = unitPrice(breaks, quantity);
    Labour l;
    // With a first break of 100 pieces at 0.02 and a surface of 50, 40 pieces cost 100 x 50 x 0.02
    // = 100, not 40.
    l.calculated = quantity < u.firstBreak ? core::roundHalfEven(u.firstBreak * surface * u.price, 2)
                                           : core::roundHalfEven(surface * u.price * quantity, 2);
    l.labour = std::max(l.calculated, kMinimumOrder);
    return l;
}

double surfaceValue(double pricePerCm2, double surface, double quantity)
{
    return pricePerCm2 * surface * quantity;
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    p.surfaceValue = surfaceValue(tables.supplement ? tables.supplement->pricePerCm2 : 0, row.surface, row.quantity);
    const Labour l = labour(tables.breaks, row.surface, row.quantity);
    p.calculated = l.calculated;
    p.labour = l.labour;
    // The discount can take the net below the minimum: 10 percent of a labour of 30 is 3, leaving
    // 27.
    p.discount = discountValue(row.agency, row.discount, p.labour);
    return p;
}

double agencyPercent(bool agency, const Tables& tables)
{
    return agency && tables.supplement ? tables.supplement->agency : 0;
}

}  // namespace pricing::resin
