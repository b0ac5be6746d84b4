/*
 * Prices a thermo-transfer row. labour() finds the band of the surface and the price column of the
 * shape size, and price() takes the discount from that labour. The material value depends on
 * neither band nor shape, so it is filled even when the labour is 0.
 */
#include "technologies/pricing/ThermoPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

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
    // One test covers a surface outside the bands, an unknown shape and a band with too few
    // prices, and must come before the index below.
    if (!b || column < 0 || column >= int(b->prices.size())) return 0;
    // At 0.02 per cm2, 300 pieces of 50 cm2 cost 300.
    return core::roundHalfEven(b->prices[size_t(column)] * quantity * surface, 2);
}

double surfaceValue(double surface, double quantity, double pricePerCm2)
{
    return core::roundHalfEven(surface * quantity * pricePerCm2, 2);
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    p.surfaceValue = surfaceValue(row.surface, row.quantity, tables.pricePerCm2);
    p.labour = labour(tables.bands, row.surface, row.shape, row.quantity);
    p.discount = discountValue(row.agency, row.discount, p.labour);
    return p;
}

}  // namespace pricing::thermo
