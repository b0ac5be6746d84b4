#include "technologies/pricing/BrokeringPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

namespace pricing {

Brokering brokering(double quantity, const std::array<SupplierRow, 4>& rows, double discountPercent)
{
    Brokering b;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // In this order: the rows' sum is taken of the rounded values.
        b.values[i] = core::roundHalfEven((rows[i].markup / 100 + 1) * (rows[i].price * quantity), 2);
        b.value += b.values[i];
    }
    b.discount = discountOf(discountPercent, b.value);
    return b;
}

}  // namespace pricing
