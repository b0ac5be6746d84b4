#include "technologies/pricing/PadPrintPricing.h"

#include "core/Numbers.h"
#include "technologies/pricing/SheetPricing.h"

namespace pricing {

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

Priced price(const Row& row, const Tables& tables)
{
    Priced p;
    const TotalValue v = colourLabour(tables.labour, colourColumn(row.colours, kColourColumns), row.quantity);
    p.labour = v.total;
    p.oneColour = v.side;
    Surcharges s;
    s.labour = p.labour;
    s.oneColour = p.oneColour;
    s.agency = row.agency;
    s.discount = row.discount;
    s.size = row.sizePercent;
    s.ink = row.ink;
    s.inkPercent = row.inkPercent;
    s.packing = row.packing;
    s.packingPercent = row.packingPercent;
    p.amounts = amounts(s);
    return p;
}

std::optional<double> sizePercent(const std::optional<Supplement>& supplement, const QString& size)
{
    if (!supplement) return std::nullopt;
    const QString s = size.trimmed();
    if (s == QLatin1String("mici")) return 0.0;
    if (s == QLatin1String("medii")) return supplement->medium;
    if (s == QLatin1String("mari")) return supplement->large;
    if (s == QLatin1String("dificile")) return supplement->difficult;
    return std::nullopt;
}

}  // namespace padprint

}  // namespace pricing
