/*
 * Prices one offset row in a single pass. price() looks up the paper, film and cutting in the
 * tables, then picks a labour column from the colour combination and interpolates it over the
 * forms. The discount comes last because it is a percent of that labour.
 */
#include "technologies/pricing/OffsetPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

namespace pricing::offset {

double paperFinal(double sheetPrice, double sheets, double wastePercent)
{
    return core::roundHalfEven((wastePercent / 100 + 1) * (sheetPrice * sheets), 2);
}

double filmPrice(double pricePerCm2, double films, double surface)
{
    return pricePerCm2 * films * surface;
}

int labourColumn(const QString& combination)
{
    const QString c = combination.trimmed();
    // The bound must match the length of kCombinations. "4+1" stands at index 4, so it gives
    // column 5.
    for (int i = 0; i < 8; ++i)
        if (c == QString::fromLatin1(kCombinations[i]).trimmed()) return i + 1;
    return 0;
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    if (!row.paperType.isEmpty() && !row.paperFormat.isEmpty() && !row.paperThickness.isEmpty())
        if (const auto it = tables.paper.find({row.paperType, row.paperFormat, row.paperThickness}); it != tables.paper.end())
            p.sheetPrice = it->second;
    // Takes the price held on the row, not the table price just looked up, so the two can differ.
    p.paperFinal = paperFinal(row.sheetPrice, row.sheets, row.waste);
    if (const auto it = tables.films.find(row.film); !row.film.isEmpty() && it != tables.films.end())
        p.film = filmPrice(it->second, row.films, row.filmSurface);
    if (const auto it = tables.cuts.find(row.cut); !row.cut.isEmpty() && it != tables.cuts.end()) p.cut = it->second;
    const int column = labourColumn(row.combination);
    std::vector<Break> breaks;
    // An unknown combination leaves the breaks empty; a quantity with too few colours counts as
    // 0.0.
    if (column > 0)
        for (const ColourRow& r : tables.labour)
            breaks.push_back({r.quantity, column <= int(r.colours.size()) ? r.colours[size_t(column - 1)] : 0.0});
    p.labour = interpolate(breaks, row.forms);
    p.discount = discountValue(row.agency, row.discount, p.labour);
    return p;
}

}  // namespace pricing::offset
