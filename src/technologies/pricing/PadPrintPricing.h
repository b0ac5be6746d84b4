#pragma once
// Pricing by the total value of quantity breaks (pad printing; manual screen printing and decals
// price their own tables the same way) and the pad-print sheet's own prices.

#include <QString>

#include <array>
#include <vector>

namespace pricing {

// A quantity break: its quantity, the unit price of the column chosen and the unit price of a
// side column.
struct TotalBreak {
    double quantity = 0;
    double price = 0;
    double side = 0;
};

struct TotalValue {
    double total = 0;  // the job's total in the column chosen
    double side = 0;   // the job's total in the side column
};

// The totals of a job of n pieces, from breaks in ascending quantity, each to 2 decimals:
// - on a break, n times its unit prices (the first of breaks of one quantity);
// - between two breaks, the total on the straight line between the two breaks' totals, and the
//   side at the two side prices averaged with the break quantities as weights;
// - beyond the last break, n times the last break's unit prices;
// - below the first break (0 included), the first break's total as a minimum, the side at the
//   first break's side price with no minimum.
// The side total is not continuous at the breaks: just beyond a break it is priced at the
// averaged rate of the next interval. Breaks of no quantity (0 or less) are left out; a negative
// n counts as 0.
TotalValue interpolateTotal(const std::vector<TotalBreak>& breaks, double n);

// A row of a labour grid by number of colours (PMan_tam; its eight or twelve colours): the break
// quantity and the unit prices for 1, 2, ... colours.
struct ColourRow {
    double quantity = 0;
    std::vector<double> colours;
};

// The grid's column of a number of colours as a sheet lists it ("1  " .. "12", blanks around
// ignored): 1 to `columns`; 0 for any other text ("+1" and "01" name none).
int colourColumn(const QString& colours, int columns);

// The labour of n pieces in `column` colours (total) and in one colour (side: the base of the
// packing surcharge), by the total value of the breaks. Without a column chosen the total is 0
// and the one-colour total still stands.
TotalValue colourLabour(const std::vector<ColourRow>& rows, int column, double n);

namespace padprint {

// The pad-print sheet lists six colours of the shared grid.
inline constexpr int kColourColumns = 6;

// What the surcharges are applied to, and their percents.
struct Surcharges {
    double labour = 0;     // the total in the colours chosen
    double oneColour = 0;  // the one-colour total
    bool agency = false;
    double discount = 0;   // percent, agencies only
    double size = 0;       // percent
    bool ink = false;      // two-component ink
    double inkPercent = 0;
    bool packing = false;  // packing and unpacking
    double packingPercent = 0;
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

// The colour counts as the sheet lists them.
inline const char* const kColours[] = {"1  ", "2  ", "3  ", "4", "5", "6"};
// The size classes as the sheet lists them; a stored class keeps its first five letters.
inline const char* const kSizes[] = {"dificile", "mari", "medii", "mici"};

}  // namespace padprint

}  // namespace pricing
