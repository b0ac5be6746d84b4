#pragma once
// The digital sheet's own prices: paper, film and the labour column of a colour combination as on
// the offset sheet, and the finishing operations priced per piece.

#include "technologies/pricing/OffsetPricing.h"

#include <vector>

namespace pricing::digital {

// Paper by the sheet with its waste (to 2 decimals), films by the square centimetre (not
// rounded), the labour column of a colour combination: the offset sheet's rules.
using offset::filmPrice;
using offset::kCombinations;
using offset::labourColumn;
using offset::paperFinal;

// The operations a document's finishing holds.
inline constexpr int kFinishingRows = 15;

// One finishing row: the pieces at the operation's price per piece, to 4 decimals.
double finishingRow(double pieces, double pricePerPiece);

// The finishing labour: the rows' prices added, not rounded. The sheet's term and the stored
// total are this, never kept apart from the rows.
double finishingTotal(const std::vector<double>& rowPrices);

}  // namespace pricing::digital
