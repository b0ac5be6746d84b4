#pragma once
// Labour grids by number of colours: a row per quantity break with a unit price per count of
// colours (pad printing, manual and carousel screen printing, decals, objects).

#include "technologies/pricing/Interpolation.h"

#include <QString>

#include <vector>

namespace pricing {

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

}  // namespace pricing
