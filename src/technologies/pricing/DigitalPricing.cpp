#include "technologies/pricing/DigitalPricing.h"

#include "core/Numbers.h"

namespace pricing::digital {

double finishingRow(double pieces, double pricePerPiece)
{
    return core::roundHalfEven(pieces * pricePerPiece, 4);
}

double finishingTotal(const std::vector<double>& rowPrices)
{
    double total = 0;
    for (double p : rowPrices) total += p;
    // Not rounded: rows of 4 decimals add up to 4 decimals, less the binary noise of the sum.
    return core::roundHalfEven(total, 4);
}

}  // namespace pricing::digital
