#pragma once
// Labour grids by number of colours: a row per quantity break with a unit price per count of
// colours (pad printing, manual and carousel screen printing, decals, objects), and the
// surcharges pad printing and manual screen printing put on that labour.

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

// What the surcharges on a grid's labour are applied to, and their percents.
struct GridSurcharges {
    double labour = 0;          // the labour in the colours chosen, as the sheet surcharges it
    double oneColour = 0;       // the one-colour total
    bool agency = false;
    double discount = 0;        // percent, agencies only
    double inkPercent = 0;      // two-component ink
    double packingPercent = 0;  // packing and unpacking
};
struct GridAmounts {
    double discount = 0;
    double ink = 0;
    double packing = 0;
};
// Each amount its percent of its base, to 2 decimals: the discount (an agency's only) and ink of
// the labour, packing of the one-colour total.
GridAmounts gridAmounts(const GridSurcharges& s);

// A sheet row's client and percents on its labour (any row with agency, discount, inkPercent and
// packingPercent).
template <class Row>
GridSurcharges gridSurcharges(const Row& row, double labour, double oneColour)
{
    return {labour, oneColour, row.agency, row.discount, row.inkPercent, row.packingPercent};
}

}  // namespace pricing
