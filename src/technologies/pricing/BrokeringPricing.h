#pragma once
// Brokering: goods bought from up to four suppliers and resold with a mark-up, less the client's
// discount.

#include <array>

namespace pricing {

// One supplier's row: its unit price and the mark-up on it, in percent.
struct SupplierRow {
    double price = 0;
    double markup = 0;
};

struct Brokering {
    std::array<double, 4> values{};  // each row's resale value, to 2 decimals
    double value = 0;                // the rows' values added, not rounded again
    double discount = 0;             // to 2 decimals
};

// Every row of `quantity` pieces at its price and mark-up, (m / 100 + 1) x (p x q) to 2 decimals,
// halves to even; a row not in use holds zeros and is worth 0. The discount percent shown is
// taken whatever the client's type: a final client's is 0 unless typed.
Brokering brokering(double quantity, const std::array<SupplierRow, 4>& rows, double discountPercent);

}  // namespace pricing
