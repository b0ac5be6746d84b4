/*
 * Values each operation row, adds the rounded values so the total matches the rows as shown, and
 * takes the agency discount on that total.
 */
#include "technologies/pricing/MiscPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

namespace pricing {

Misc misc(const std::array<MiscRow, 15>& rows, bool agency, double discountPercent)
{
    Misc m;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m.values[i] = core::roundHalfEven(rows[i].quantity * rows[i].price, 2);
        m.total += m.values[i];
    }
    m.discount = discountValue(agency, discountPercent, m.total);
    return m;
}

}  // namespace pricing
