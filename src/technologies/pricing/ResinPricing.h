#pragma once
// Resin coating's own prices: the coated surface of a piece times the pieces times a price per
// cm2 of the PMan_ras breaks, with a minimum order; and the surface's material value, which the
// row records beside the price but no price includes.

#include "technologies/pricing/Breaks.h"

#include <optional>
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

// The company and year's PMan_ras_supliment row.
struct Supplement {
    double agency = 0;       // agentie_discount
    double pricePerCm2 = 0;  // pret_cmp
};

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::vector<Break> breaks;  // PMan_ras: pieces, price per cm2, in ascending quantity
    std::optional<Supplement> supplement;
};

// What a row's price comes from: its stored columns.
struct Row {
    double quantity = 0;  // cantitate
    double surface = 0;   // supr
    bool agency = false;  // cli_tip "A"
    double discount = 0;  // cli_proc
};

// Its computed columns.
struct Priced {
    double surfaceValue = 0;  // supr_pret
    double calculated = 0;    // diferenta
    double labour = 0;        // pret_man
    double discount = 0;      // cli_val
};
Priced price(const Row& row, const Tables& tables);

// The discount percent a client type takes: the company's agency discount for an agency; none
// for a final client or without the supplement row.
double agencyPercent(bool agency, const Tables& tables);

}  // namespace pricing::resin
