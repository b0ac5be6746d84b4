#include "technologies/pricing/PadPrintPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

#include <algorithm>

namespace pricing {

TotalValue interpolateTotal(const std::vector<TotalBreak>& all, double n)
{
    std::vector<TotalBreak> rows;
    for (const TotalBreak& b : all)
        if (b.quantity > 0) rows.push_back(b);
    if (rows.empty()) return {};
    n = std::max(n, 0.0);
    // The unit rates and the break the line starts from (none: all three 0).
    double u = 0, v = 0, qb = 0, pb = 0, sb = 0;
    const TotalBreak& first = rows.front();
    const TotalBreak& last = rows.back();
    if (n > last.quantity) {
        u = last.price;
        v = last.side;
    } else {
        const double q = n == 0 ? 0 : std::max(n, first.quantity);
        for (size_t k = 0; k < rows.size(); ++k) {
            const TotalBreak& r = rows[k];
            if (r.quantity < q) continue;
            if (r.quantity == q) {
                u = r.price;
                v = r.side;
            } else {
                if (k > 0) {
                    qb = rows[k - 1].quantity;
                    pb = rows[k - 1].price;
                    sb = rows[k - 1].side;
                }
                // The rise of the job's total per piece between the two breaks.
                u = (r.quantity * r.price - qb * pb) / (r.quantity - qb);
                v = (qb * sb + r.quantity * r.side) / (qb + r.quantity);
            }
            break;
        }
    }
    TotalValue t;
    t.total = n < first.quantity ? core::roundHalfEven(u * first.quantity, 2)
                                 : core::roundHalfEven(qb * pb + (n - qb) * u, 2);
    t.side = core::roundHalfEven(n * v, 2);
    return t;
}

int colourColumn(const QString& colours, int columns)
{
    bool ok = false;
    const QString c = colours.trimmed();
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
    for (const ColourRow& r : rows) breaks.push_back({r.quantity, price(r, column), price(r, 1)});
    return interpolateTotal(breaks, n);
}

namespace padprint {

Amounts amounts(const Surcharges& s)
{
    auto percentOf = [](double percent, double base) { return core::roundHalfEven(percent * base / 100, 2); };
    Amounts a;
    a.discount = discountValue(s.agency, s.discount, s.labour);
    a.size = percentOf(s.size, s.labour);
    a.ink = s.ink ? percentOf(s.inkPercent, s.labour) : 0;
    a.packing = s.packing ? percentOf(s.packingPercent, s.oneColour) : 0;
    a.intermediate = s.labour - a.discount + a.size + a.ink + a.packing;
    return a;
}

}  // namespace padprint

}  // namespace pricing
