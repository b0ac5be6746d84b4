/*
 * Prices a cutting row by turning its shape text into a column of the surface bands, then takes
 * the agency discount on the resulting labour; an unknown shape passes -1 on and so costs 0.
 */
#include "technologies/pricing/CuttingPricing.h"

#include "technologies/pricing/SheetPricing.h"

namespace pricing {

namespace cutting {

int shapeColumn(const QString& shape)
{
    const QString s = shape.trimmed();
    if (s == QLatin1String("mari")) return 0;
    if (s == QLatin1String("medii")) return 1;
    if (s == QLatin1String("mici")) return 2;
    return -1;
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    p.labour = bandPrice(tables.bands, row.surface, shapeColumn(row.shape));
    p.discount = discountValue(row.agency, row.discount, p.labour);
    return p;
}

}  // namespace cutting

}  // namespace pricing
