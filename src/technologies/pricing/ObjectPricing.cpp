/*
 * Prices promotional objects: a row's code finds its object, whose simple or colour grid gives the
 * catalogue price, while its piece price gives the material. The discount is taken on the
 * catalogue price alone, for any client.
 */
#include "technologies/pricing/ObjectPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

namespace pricing::objects {

int colourColumn(const QString& colours)
{
    const QString c = colours.trimmed();
    for (int i = 0; i < int(std::size(kColours)); ++i)
        if (c == QLatin1String(kColours[i])) return i + 1;
    return 0;
}

double catalogue(const std::vector<Break>& breaks, double n)
{
    const UnitPrice u = unitPrice(breaks, n);
    // With a first break of 50 at 3 each, a job of 20 is charged 50 x 3 = 150. Beyond the last
    // break firstBreak is 0, so n is charged.
    return core::roundHalfEven(u.price * (n < u.firstBreak ? u.firstBreak : n), 2);
}

double material(double piecePrice, double n)
{
    return core::roundHalfEven(piecePrice * n, 2);
}

double remainder(double computed, double discount, const Costs& c)
{
    return computed + discount - c.procured - c.supplementary - c.mockup - c.subcontracted - c.objects;
}

std::vector<Break> grid(const Object& object, const QString& colours)
{
    // The kind is compared untrimmed, so anything but exactly "S" reads the colour grid.
    if (object.kind == QLatin1String("S")) return object.simple;
    const int column = colourColumn(colours);
    std::vector<Break> out;
    for (const ColourRow& r : object.colours)
        out.push_back({r.quantity, column > 0 && column <= int(r.colours.size()) ? r.colours[size_t(column - 1)] : 0.0});
    return out;
}

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    const auto o = tables.objects.find(row.object.trimmed());
    // The iterator is read only after the test against end(); an empty or unknown code takes the
    // other branch, where a zero piece price and an empty grid give 0.
    if (!row.object.trimmed().isEmpty() && o != tables.objects.end()) {
        p.material = material(o->second.piecePrice, row.quantity);
        p.catalogue = catalogue(grid(o->second, row.colours), row.quantity);
    } else {
        p.material = material(0, row.quantity);
        p.catalogue = catalogue({}, row.quantity);
    }
    p.discount = discountOf(row.discount, p.catalogue);
    return p;
}

}  // namespace pricing::objects
