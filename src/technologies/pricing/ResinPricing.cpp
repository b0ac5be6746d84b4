#include "technologies/pricing/ResinPricing.h"

#include "core/Numbers.h"

#include <algorithm>

namespace pricing::resin {

Labour labour(const std::vector<Break>& breaks, double surface, double quantity)
{
    const UnitPrice u = unitPrice(breaks, quantity);
    Labour l;
    l.calculated = quantity < u.firstBreak ? core::roundHalfEven(u.firstBreak * surface * u.price, 2)
                                           : core::roundHalfEven(surface * u.price * quantity, 2);
    l.labour = std::max(l.calculated, kMinimumOrder);
    return l;
}

double surfaceValue(double pricePerCm2, double surface, double quantity)
{
    return pricePerCm2 * surface * quantity;
}

}  // namespace pricing::resin
