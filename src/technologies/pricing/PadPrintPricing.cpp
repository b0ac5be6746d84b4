/*
 * Prices a pad-print row. price() reads the labour and a one-colour total from the shared colour
 * grid, then passes them with the row's percents to amounts(). sizePercent() stands apart: price()
 * takes the percent already on the row and does not look at a size class.
 */
#include "technologies/pricing/PadPrintPricing.h"

#include "technologies/pricing/SheetPricing.h"

namespace pricing {

namespace padprint {

Amounts amounts(const Surcharges& s)
{
    const GridAmounts grid = gridAmounts(s);
    Amounts a;
    a.discount = grid.discount;
    a.size = percentOf(s.size, s.labour);
    // The grid's amount is dropped when the box is not ticked, so it stays out of the intermediate
    // price.
    a.ink = s.ink ? grid.ink : 0;
    a.packing = s.packing ? grid.packing : 0;
    a.intermediate = s.labour - a.discount + a.size + a.ink + a.packing;
    return a;
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    const TotalValue v = colourLabour(tables.labour, colourColumn(row.colours, kColourColumns), row.quantity);
    p.labour = v.total;
    p.oneColour = v.side;
    // The braces fill only the GridSurcharges base; the size and both ticks must be set before
    // amounts() reads them.
    Surcharges s{gridSurcharges(row, p.labour, p.oneColour)};
    s.size = row.sizePercent;
    s.ink = row.ink;
    s.packing = row.packing;
    p.amounts = amounts(s);
    return p;
}

std::optional<double> sizePercent(const std::optional<Supplement>& supplement, const QString& size)
{
    if (!supplement) return std::nullopt;
    const QString s = size.trimmed();
    // A known percent of 0, unlike the empty result for an unknown class.
    if (s == QLatin1String("mici")) return 0.0;
    if (s == QLatin1String("medii")) return supplement->medium;
    if (s == QLatin1String("mari")) return supplement->large;
    if (s == QLatin1String("dificile")) return supplement->difficult;
    return std::nullopt;
}

}  // namespace padprint

}  // namespace pricing
