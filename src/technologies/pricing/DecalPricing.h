#pragma once
// Decals' own prices: the decal surface and the applications from the company's supplement row,
// firing and screen printing by the total value of their quantity breaks (PMan_dec_ard, one
// price; PMan_dec_ser, one to four colours), each only while ticked, and the agency discount on
// their sum.

#include "technologies/pricing/ColourGrids.h"

#include <QString>

#include <optional>
#include <vector>

namespace pricing::decal {

// The screen-print grid's colour columns, as the sheet lists them.
inline constexpr int kColourColumns = 4;
inline const char* const kColours[] = {"1", "2", "3", "4"};

// The prices of the company and year's PMan_dec_supliment row.
struct Supplement {
    double surface = 0;      // pret_cmp: one square centimetre of one piece
    double application = 0;  // pret_aplicare: one application on one piece
    double agency = 0;       // agentie_discount
};

struct Job {
    double quantity = 0;      // pieces
    double surface = 0;       // square centimetres of one piece
    double applications = 0;  // per piece
    bool firing = false;      // "Ardere"
    bool screen = false;      // "Serigrafie"
    QString colours;          // the screen print's colour count as the list shows it
};

struct Decal {
    double surface = 0;      // not rounded
    double application = 0;  // not rounded
    double firing = 0;       // to 2 decimals
    double screen = 0;       // to 2 decimals
    double labour = 0;       // the four added, not rounded
    double discount = 0;     // an agency's, to 2 decimals, on the labour only
};

// The firing grid holds one price per break (ColourRow with one colour); the screen-print grid
// four. Without the supplement row surface and applications cost 0; a grid prices nothing unless
// its tick is set, and the screen print nothing for a colour text other than "1" to "4".
Decal decal(const Job& job, const std::optional<Supplement>& supplement, const std::vector<ColourRow>& firingGrid,
            const std::vector<ColourRow>& screenGrid, bool agency, double discountPercent);

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::optional<Supplement> supplement;  // PMan_dec_supliment
    std::vector<ColourRow> firing;         // PMan_dec_ard, one price per break
    std::vector<ColourRow> screen;         // PMan_dec_ser, four colours
};

// What a row's price comes from: its stored columns.
struct Row {
    Job job;              // cantitate, sup_cmp, apl_nr, ard_tip, ser_tip, ser_cul
    bool agency = false;  // cli_tip "A"
    double discount = 0;  // cli_proc
};

// Its computed columns: sup_val, apl_val, ard_val, ser_val, pret_man, cli_val.
Decal price(const Row& row, const Tables& tables);

}  // namespace pricing::decal
