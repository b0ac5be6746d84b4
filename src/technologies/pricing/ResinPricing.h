#pragma once
// Resin coating's own prices: the coated surface of a piece times the pieces times a price per
// cm2 of the PMan_ras breaks, with a minimum order; and the surface's material value, which the
// row records beside the price but no price includes.

#include "technologies/pricing/SheetPricing.h"

#include <vector>

namespace pricing::resin {

// The least labour of an order, in euro.
inline constexpr double kMinimumOrder = 30;

struct Labour {
    double calculated = 0;  // the breaks' price of the job, to 2 decimals
    double labour = 0;      // the calculated price, at least the minimum order
};

// From breaks of (pieces, price per cm2) in ascending quantity, the unit price of pricing::unitPrice:
// below the first break the job is charged for the first break's pieces (q1 x S x unit), else for
// its own (S x unit x n), the factors multiplied in that order and rounded once. The minimum holds
// also with no pieces or no breaks.
Labour labour(const std::vector<Break>& breaks, double surface, double quantity);

// The material the coating takes: price per cm2 x surface x pieces, not rounded.
double surfaceValue(double pricePerCm2, double surface, double quantity);

}  // namespace pricing::resin
