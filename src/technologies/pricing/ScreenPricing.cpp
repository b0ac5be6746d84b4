/*
 * Prices a screen-printing row from its tables. price() first values the adhesive, paint, film and
 * cutting, each on its own, then takes the grid labour and raises it by the format and colour-type
 * percents. The discount, ink and packing amounts are worked out last, since they need the raised
 * labour and the one-colour total.
 */
#include "technologies/pricing/ScreenPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

namespace pricing::screen {

double formatPercent(const Supplement& s, const QString& format)
{
    const QString f = format.trimmed();
    if (f == QLatin1String("<A4")) return s.a4;
    if (f == QLatin1String("A4-A3")) return s.a4a3;
    if (f == QLatin1String("A3-A2")) return s.a3a2;
    if (f == QLatin1String("A2-A1")) return s.a2a1;
    return 0;
}

double colourTypePercent(const Supplement& s, const QString& type)
{
    // The text is not trimmed and case counts, so a leading blank or a small "b" gives 0.
    if (type.startsWith(QLatin1Char('B'))) return s.b;
    if (type.startsWith(QLatin1Char('C'))) return s.c;
    return 0;
}

double surcharged(double labour, double formatPercent, double typePercent)
{
    // The second percent applies to the raised labour, so the two compound: 100 with 10 and 20
    // percent gives 110, then 132, not 130.
    const double byFormat = labour + core::roundHalfEven(labour * formatPercent / 100, 2);
    return byFormat + core::roundHalfEven(byFormat * typePercent / 100, 2);
}

double adhesiveValue(double unitPrice, double quantity, double waste)
{
    return core::roundHalfEven((waste / 100 + 1) * (unitPrice * quantity), 2);
}

double paintValue(double pricePerM2, double surface)
{
    return core::roundHalfEven(pricePerM2 * surface, 4);
}

double filmValue(double pricePerCm2, double colours, double surface)
{
    return core::roundHalfEven(pricePerCm2 * colours * surface, 4);
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    if (!row.kind.isEmpty() && !row.type.isEmpty() && !row.format.isEmpty() && !row.colour.isEmpty())
        if (const auto it = tables.adhesives.find({row.kind, row.type, row.format, row.colour}); it != tables.adhesives.end())
            p.adhesivePrice = it->second;
    // Uses the unit price on the row, so a value results even when the tables have no price for
    // the material.
    p.adhesiveValue = adhesiveValue(row.adhesivePrice, row.adhesiveQuantity, row.adhesiveWaste);
    // An unknown paint or film leaves its value at 0, while an unknown cutting leaves p.cut empty.
    if (const auto it = tables.paints.find(row.paint); !row.paint.isEmpty() && it != tables.paints.end())
        p.paintValue = paintValue(it->second, row.paintSurface);
    if (const auto it = tables.films.find(row.film); !row.film.isEmpty() && it != tables.films.end())
        p.filmValue = filmValue(it->second, row.films, row.filmSurface);
    if (const auto it = tables.cuts.find(row.cut); !row.cut.isEmpty() && it != tables.cuts.end()) p.cut = it->second;
    const TotalValue v = colourLabour(tables.labour, colourColumn(row.colours, kColourColumns), row.quantity);
    // Without a supplement row every percent is 0 and the labour passes through unraised.
    const Supplement percents = tables.supplement.value_or(Supplement{});
    p.labour = surcharged(v.total, formatPercent(percents, row.printFormat), colourTypePercent(percents, row.colourType));
    // The one-colour total stays as the grid gave it, without the format and colour-type raises.
    p.oneColour = v.side;
    p.amounts = amounts(gridSurcharges(row, p.labour, p.oneColour));
    return p;
}

}  // namespace pricing::screen
