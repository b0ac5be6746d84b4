#pragma once
// The offset sheet's own prices: paper, film, cutting and the labour column of a colour
// combination.

#include <QString>

namespace pricing::offset {

// The paper's final price: sheets at the price of one, plus the waste percent, to 2 decimals.
double paperFinal(double sheetPrice, double sheets, double wastePercent);

// The films' price: per square centimetre, by the number of films and the surface of one; not
// rounded.
double filmPrice(double pricePerCm2, double films, double surface);

// The labour table's price column of a colour combination ("1", "2", "3", "4", "4+1" .. "4+4",
// blanks around ignored): 1 to 8; 0 for any other text.
int labourColumn(const QString& combination);

// The colour combinations as the sheet lists them.
inline const char* const kCombinations[] = {"1  ", "2  ", "3  ", "4", "4+1", "4+2", "4+3", "4+4"};

}  // namespace pricing::offset
