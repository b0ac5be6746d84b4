#pragma once
// The pad-print sheet's own prices: the labour of its colour grid and the surcharges on it.

#include "technologies/pricing/ColourGrids.h"

#include <optional>

namespace pricing {

namespace padprint {

// The pad-print sheet lists six colours of the shared grid.
inline constexpr int kColourColumns = 6;

// What the surcharges are applied to, and their percents: the grid's, the size's, and whether
// ink and packing are ticked.
struct Surcharges : GridSurcharges {
    double size = 0;       // percent
    bool ink = false;      // two-component ink
    bool packing = false;  // packing and unpacking
};
struct Amounts {
    double discount = 0;
    double size = 0;
    double ink = 0;
    double packing = 0;
    double intermediate = 0;  // labour - discount + the three surcharges, not rounded
};
// Each amount is its percent of its base, to 2 decimals: the discount (an agency's only), the
// size and ink surcharges of the labour, packing of the one-colour total. A surcharge not ticked
// is 0 whatever percent it shows.
Amounts amounts(const Surcharges& s);

// The percents of the company and year's PMan_tam_supliment row.
struct Supplement {
    double agency = 0;     // agentie_discount
    double medium = 0;     // dim_ob_medii
    double large = 0;      // dim_ob_mari
    double difficult = 0;  // dim_ob_dificile
    double ink = 0;        // cerneala_bicomp
    double packing = 0;    // imp_desp
};

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::vector<ColourRow> labour;  // PMan_tam in ascending quantity, the six colours listed
    std::optional<Supplement> supplement;
};

// What a row's price comes from: its stored columns.
struct Row {
    QString colours;          // nr_culori as listed
    double quantity = 0;      // cantitate
    bool agency = false;      // cli_tip "A"
    double discount = 0;      // cli_proc
    double sizePercent = 0;   // dim_proc
    bool ink = false;         // cer_tip
    double inkPercent = 0;    // cer_proc
    bool packing = false;     // imp_tip
    double packingPercent = 0;  // imp_proc
};

// Its computed columns, and the one-colour total the packing is a percent of (not stored).
struct Priced {
    double labour = 0;     // pret_man
    double oneColour = 0;
    Amounts amounts;       // cli_val, dim_val, cer_val, imp_val, pret_int
};
Priced price(const Row& row, const Tables& tables);

// The size surcharge percent of a size class: "mici" none, the others the supplement's; nothing
// for any other text or without the row.
std::optional<double> sizePercent(const std::optional<Supplement>& supplement, const QString& size);

// The colour counts as the sheet lists them.
inline const char* const kColours[] = {"1  ", "2  ", "3  ", "4", "5", "6"};
// The size classes as the sheet lists them; a stored class keeps its first five letters.
inline const char* const kSizes[] = {"dificile", "mari", "medii", "mici"};

}  // namespace padprint

}  // namespace pricing
