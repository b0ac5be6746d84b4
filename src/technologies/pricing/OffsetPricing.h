#pragma once
// The offset sheet's own prices: paper, film, cutting and the labour column of a colour
// combination.

#include "technologies/pricing/Breaks.h"
#include "technologies/pricing/ColourGrids.h"

#include <QString>

#include <map>
#include <optional>
#include <tuple>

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

// The price tables of a document's company and year, read once when its sheet is shown (offset's,
// or digital printing's of the same columns).
struct Tables {
    std::map<std::tuple<QString, QString, QString>, double> paper;  // by type, format, thickness: a sheet's price
    std::map<QString, double> films;                                 // by code: the price per cm2
    std::map<QString, double> cuts;                                  // by code
    std::vector<ColourRow> labour;  // in ascending quantity, a whole job's price per colour combination
};

// What a row's price comes from: its stored columns.
struct Row {
    QString paperType, paperFormat, paperThickness;  // codes
    double sheetPrice = 0;   // hartie_pret as shown: what the paper's final price takes
    double sheets = 0;       // coli
    double waste = 0;        // prisoase
    QString film;            // film code
    double films = 0;        // nr_filme
    double filmSurface = 0;  // sup_film
    QString cut;             // cutting code
    QString combination;     // nr_culori
    double forms = 0;        // nr_forme
    bool agency = false;     // cli_tip "A"
    double discount = 0;     // cli_proc
};

// Its computed columns; nothing for a paper not wholly chosen or a film or cutting not priced.
struct Priced {
    std::optional<double> sheetPrice;  // the paper's sheet price in the tables
    double paperFinal = 0;             // of the row's sheet price
    std::optional<double> film;        // the films' price
    std::optional<double> cut;
    double labour = 0;
    double discount = 0;
};
Priced price(const Row& row, const Tables& tables);

}  // namespace pricing::offset
