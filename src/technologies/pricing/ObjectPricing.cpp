#include "technologies/pricing/ObjectPricing.h"

#include "core/Numbers.h"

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

}  // namespace pricing::objects
