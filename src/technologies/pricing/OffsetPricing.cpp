#include "technologies/pricing/OffsetPricing.h"

#include "core/Numbers.h"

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
    for (int i = 0; i < 8; ++i)
        if (c == QString::fromLatin1(kCombinations[i]).trimmed()) return i + 1;
    return 0;
}

}  // namespace pricing::offset
