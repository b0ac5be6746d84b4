/*
 * Finds the band a surface falls in and multiplies the surface by that band's rate.
 */
#include "technologies/pricing/Bands.h"

#include "core/Numbers.h"

#include <algorithm>

namespace pricing {

const Band* findBand(const std::vector<Band>& bands, double surface)
{
    if (bands.empty() || surface <= 0) return nullptr;
    // Below the first band a surface costs the first band's rate.
    const double e = std::max(surface, bands.front().min);
    // Both limits belong to the band, so on a shared limit the first listed wins. A surface in a
    // gap or above the last band finds none.
    for (const Band& b : bands)
        if (b.min <= e && e <= b.max) return &b;
    return nullptr;
}

double bandPrice(const std::vector<Band>& bands, double surface, int column)
{
    const Band* b = findBand(bands, surface);
    if (!b || column < 0 || column >= int(b->prices.size())) return 0;
    // The real surface is charged, not the raised one: with a first band from 10 at rate 0.5, a
    // surface of 4 costs 2.00.
    return core::roundHalfEven(surface * b->prices[size_t(column)], 2);
}

}  // namespace pricing
