/*
 * Prices a carousel printing row from a grid of unit prices by colour count. Each position picks a
 * grid column from its colours and the material, gets a unit price for the job's quantity and has
 * it adjusted by its print area; the sum is then multiplied by the quantity and reduced for
 * several positions. The object value and the discount are both percentages of that finished
 * labour, so it is computed first.
 */
#include "technologies/pricing/CarouselPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

#include <algorithm>

namespace pricing::carousel {

int column(const QString& colours, bool dark)
{
    // Only 1 to 6 are accepted, which leaves column 7 free for six colours on a dark material: 3
    // colours give column 3, or 4 when dark.
    const int c = colourColumn(colours, kColourColumns - 1);
    return c == 0 ? 0 : c + (dark ? 1 : 0);
}

namespace {

double areaFactor(const std::optional<Supplement>& s, const QString& area)
{
    if (!s) return 1;
    const QString a = area.trimmed();
    if (a == QLatin1String(kAreas[0])) return 1 - s->small1 / 100;
    if (a == QLatin1String(kAreas[1])) return 1 - s->small2 / 100;
    if (a == QLatin1String(kAreas[3])) return 1 + s->large1 / 100;
    // The third area, and any text not in the list, leaves the unit price as it is.
    return 1;
}

}  // namespace

double labour(const std::vector<ColourRow>& grid, const std::optional<Supplement>& supplement, const Job& job)
{
    const double n = job.quantity;
    double sum = 0;
    double firstBreak = 0;
    // Bounded by the rows present, so a position count larger than the list does not read past its
    // end.
    const int count = std::min<int>(job.positions, int(job.rows.size()));
    for (int i = 0; i < count; ++i) {
        const Position& p = job.rows[size_t(i)];
        const int c = column(p.colours, job.dark);
        std::vector<Break> breaks;
        breaks.reserve(grid.size());
        // A position without a usable column still gets every break, at price 0, so its first
        // break quantity stays valid.
        for (const ColourRow& r : grid)
            breaks.push_back({r.quantity, c >= 1 && c <= int(r.colours.size()) ? r.colours[size_t(c - 1)] : 0.0});
        const UnitPrice u = unitPrice(breaks, n);
        // Overwritten on each pass without harm: it depends on the grid's quantities and n, which
        // are the same for every position.
        firstBreak = u.firstBreak;
        if (c > 0) sum += u.price * areaFactor(supplement, p.area);
    }
    double total = n < firstBreak ? core::roundHalfEven(sum * firstBreak, 2) : core::roundHalfEven(n * sum, 2);
    // Indexed by the number of positions: a total of 200 for 3 positions becomes 200 x 80 / 100 =
    // 160. The chosen count decides the share, even if fewer rows were supplied.
    static const int kShare[] = {100, 100, 90, 80, 70, 60};
    if (job.positions >= 2 && job.positions <= kPositions)
        total = core::roundHalfEven(total * kShare[job.positions] / 100, 2);
    return total;
}

double objectValue(const QString& objectClass, double percent, double labour)
{
    const double v = core::roundHalfEven(percent * labour / 100, 2);
    return objectClass.trimmed() == QLatin1String("petic") ? -v : v;
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    p.labour = labour(tables.grid, tables.supplement, row.job);
    p.objectValue = objectValue(row.objectClass, row.objectPercent, p.labour);
    p.discount = discountValue(row.agency, row.discount, p.labour);
    return p;
}

double objectPercent(const std::optional<Supplement>& supplement, const QString& objectClass)
{
    const QString object = objectClass.trimmed();
    if (object == QLatin1String("normal") || !supplement) return 0;
    return object == QLatin1String("dificil") ? supplement->difficult : supplement->patches;
}

}  // namespace pricing::carousel
