/*
 * Turns a colour count into a grid column and prices labour from it, then works out the surcharges
 * on that labour.
 */
#include "technologies/pricing/ColourGrids.h"

#include "technologies/pricing/SheetPricing.h"

namespace pricing {

int colourColumn(const QString& colours, int columns)
{
    bool ok = false;
    const QString c = colours.trimmed();
    // toInt also accepts forms such as "+1" and "01", hence the comparison with the number written
    // back as text.
    const int n = c.toInt(&ok);
    // Only the digits the list shows.
    if (!ok || n < 1 || n > columns || QString::number(n) != c) return 0;
    return n;
}

TotalValue colourLabour(const std::vector<ColourRow>& rows, int column, double n)
{
    std::vector<TotalBreak> breaks;
    breaks.reserve(rows.size());
    auto price = [](const ColourRow& r, int c) { return c >= 1 && c <= int(r.colours.size()) ? r.colours[size_t(c - 1)] : 0.0; };
    // Column 1 always goes in as the side price, whatever column was chosen, because packing is
    // charged on the one-colour total.
    for (const ColourRow& r : rows) breaks.push_back({r.quantity, price(r, column), price(r, 1)});
    return interpolateTotal(breaks, n);
}

GridAmounts gridAmounts(const GridSurcharges& s)
{
    GridAmounts a;
    a.discount = discountValue(s.agency, s.discount, s.labour);
    a.ink = percentOf(s.inkPercent, s.labour);
    a.packing = percentOf(s.packingPercent, s.oneColour);
    return a;
}

}  // namespace pricing
