#pragma once
// Quantity breaks: the labour tables that price a job by the break its quantity falls at or
// between (offset, resin coating, objects, the carousel grid's unit prices, the documents' own).

#include <vector>

namespace pricing {

// One quantity break of a labour table: the price of a whole job of `quantity`.
struct Break {
    double quantity = 0;
    double price = 0;
};

// The price of a whole job of n, from breaks in ascending quantity: the exact break, a straight
// line between the breaks around n, the first break's price below it (and for a negative n),
// proportional to the last break beyond it; 0 for n = 0 or no breaks. Breaks of no quantity
// (0 or less) price nothing and are left out. Rounded to 2 decimals, halves to even.
double interpolate(const std::vector<Break>& breaks, double n);

// A unit price from breaks in ascending quantity, each break's `price` the price of one piece,
// and the first break's quantity, which a job below it is charged for:
// - no breaks: 0, and no first break;
// - beyond the last break: the last break's unit price, and no first break (0);
// - n = 0: 0;
// - below the first break (a negative n too): the first break's unit price;
// - on a break, its unit price (the first of breaks of one quantity); between two breaks, on the
//   straight line between their unit prices.
// Not rounded. Breaks of no quantity (0 or less) are left out.
struct UnitPrice {
    double price = 0;
    double firstBreak = 0;
};
UnitPrice unitPrice(const std::vector<Break>& breaks, double n);

}  // namespace pricing
