#include "technologies/pricing/ThermoPricing.h"

#include "core/Numbers.h"

namespace pricing::thermo {

int shapeColumn(const QString& shape)
{
    const QString s = shape.trimmed();
    if (s == QLatin1String("mici")) return 0;
    if (s == QLatin1String("mari")) return 1;
    return -1;
}

double labour(const std::vector<Band>& bands, double surface, const QString& shape, double quantity)
{
    const int column = shapeColumn(shape);
    const Band* b = findBand(bands, surface);
    if (!b || column < 0 || column >= int(b->prices.size())) return 0;
    return core::roundHalfEven(b->prices[size_t(column)] * quantity * surface, 2);
}

double surfaceValue(double surface, double quantity, double pricePerCm2)
{
    return core::roundHalfEven(surface * quantity * pricePerCm2, 2);
}

}  // namespace pricing::thermo
