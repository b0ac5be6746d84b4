#pragma once
// Promotional objects' own prices: the catalogue price of the job from the object's grid of unit
// prices (simple, or one column per colour choice), the objects' own material, and the labour
// left once every cost of the job is taken off the catalogue price. The sheet's price is the
// catalogue price less the discount percent shown (pricing::discountOf) plus the correction: the
// procured material and the extra labour do not add to it, they only lower the remainder.

#include "technologies/pricing/Breaks.h"

#include <QString>

#include <vector>

namespace pricing::objects {

// The colour choices as the sheet lists them, each pricing from cul1 .. cul5 in turn.
inline const char* const kColours[] = {"1", "2", "3", "4", "4+4"};

// The colour grid's column of a choice (blanks around it ignored): 1 to 5; 0 for any other text.
int colourColumn(const QString& colours);

// The catalogue price of n pieces, to 2 decimals, from breaks of unit prices in ascending
// quantity (pricing::unitPrice): below the first break the first break's quantity is charged,
// otherwise n pieces; 0 for n = 0 or no breaks.
double catalogue(const std::vector<Break>& breaks, double n);

// The objects themselves: their price per piece for n pieces, to 2 decimals.
double material(double piecePrice, double n);

// What the job costs besides the labour, as the sheet shows it.
struct Costs {
    double procured = 0;       // the procured material's value
    double supplementary = 0;  // supplementary labour
    double mockup = 0;         // mock-up price
    double subcontracted = 0;  // subcontracted labour
    double objects = 0;        // the objects' material
};

// The labour left: the computed price with the discount back (the catalogue price) less every
// cost, in that order; not rounded, and negative when the costs pass the catalogue price.
double remainder(double computed, double discount, const Costs& costs);

}  // namespace pricing::objects
