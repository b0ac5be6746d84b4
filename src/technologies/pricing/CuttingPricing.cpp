#include "technologies/pricing/CuttingPricing.h"

#include "core/Numbers.h"

#include <algorithm>

namespace pricing {

const Band* findBand(const std::vector<Band>& bands, double surface)
{
    if (bands.empty() || surface <= 0) return nullptr;
    // Below the first band a surface costs the first band's rate.
    const double e = std::max(surface, bands.front().min);
    for (const Band& b : bands)
        if (b.min <= e && e <= b.max) return &b;
    return nullptr;
}

double bandPrice(const std::vector<Band>& bands, double surface, int column)
{
    const Band* b = findBand(bands, surface);
    if (!b || column < 0 || column >= int(b->prices.size())) return 0;
    return core::roundHalfEven(surface * b->prices[size_t(column)], 2);
}

namespace cutting {

int shapeColumn(const QString& shape)
{
    const QString s = shape.trimmed();
    if (s == QLatin1String("mari")) return 0;
    if (s == QLatin1String("medii")) return 1;
    if (s == QLatin1String("mici")) return 2;
    return -1;
}

}  // namespace cutting

}  // namespace pricing
