/*
 * Prices decals as the sum of four independent parts: surface, applications, firing and screen
 * printing. A part that is unticked or has no supplement row keeps its initial 0, so the sum needs
 * no special cases.
 */
#include "technologies/pricing/DecalPricing.h"

#include "technologies/pricing/SheetPricing.h"

namespace pricing::decal {

Decal decal(const Job& job, const std::optional<Supplement>& supplement, const std::vector<ColourRow>& firingGrid,
            const std::vector<ColourRow>& screenGrid, bool agency, double discountPercent)
{
    Decal d;
    const double n = job.quantity;
    if (supplement) {
        // Multiplied in this order and kept unrounded, as the sheet shows them.
        d.surface = supplement->surface * job.surface * n;
        d.application = supplement->application * job.applications * n;
    }
    // The firing grid has a single price per break, hence the fixed column 1.
    if (job.firing) d.firing = colourLabour(firingGrid, 1, n).total;
    if (job.screen) d.screen = colourLabour(screenGrid, colourColumn(job.colours, kColourColumns), n).total;
    // Adds unrounded surface and application amounts to rounded grid totals, so the labour can
    // carry more than 2 decimals into the discount.
    d.labour = d.surface + d.application + d.firing + d.screen;
    d.discount = discountValue(agency, discountPercent, d.labour);
    return d;
}

Decal price(const Row& row, const Tables& tables)
{
    return decal(row.job, tables.supplement, tables.firing, tables.screen, row.agency, row.discount);
}

}  // namespace pricing::decal
