#pragma once
// Miscellaneous labour: up to fifteen operations, each a quantity at a typed unit price, less an
// agency's discount.

#include <array>

namespace pricing {

// One operation row: its quantity and unit price.
struct MiscRow {
    double quantity = 0;
    double price = 0;
};

struct Misc {
    std::array<double, 15> values{};  // each row's quantity x price, to 2 decimals
    double total = 0;                  // the rows' values added, not rounded again
    double discount = 0;               // to 2 decimals; an agency's only
};

// Each row q x p to 2 decimals, halves to even; a row not in use (price 0) is worth 0.
Misc misc(const std::array<MiscRow, 15>& rows, bool agency, double discountPercent);

}  // namespace pricing
