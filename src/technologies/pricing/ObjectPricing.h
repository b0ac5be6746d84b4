#pragma once
// Promotional objects' own prices: the catalogue price of the job from the object's grid of unit
// prices (simple, or one column per colour choice), the objects' own material, and the labour
// left once every cost of the job is taken off the catalogue price. The sheet's price is the
// catalogue price less the discount percent shown (pricing::discountOf) plus the correction: the
// procured material and the extra labour do not add to it, they only lower the remainder.

#include "technologies/pricing/Breaks.h"
#include "technologies/pricing/ColourGrids.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace pricing::objects {

// The colour choices as the sheet lists them, each pricing from cul1 .. cul5 in turn.
inline const char* const kColours[] = {"1", "2", "3", "4", "4+4"};

// The colour grid's column of a choice (blanks around it ignored): 1 to 5; 0 for any other text.
int colourColumn(const QString& colours);

// The catalogue price of n pieces, to 2 decimals, from breaks of unit prices in ascending
// quantity (pricing::unitPrice): below the first break the first break's quantity is charged,
// otherwise n pieces; 0 for n = 0 or no breaks.
double catalogue(const std::vector<Break>& breaks, double n);

// The objects themselves: their price per piece for n pieces, to 2 decimals.
double material(double piecePrice, double n);

// What the job costs besides the labour, as the sheet shows it.
struct Costs {
    double procured = 0;       // the procured material's value
    double supplementary = 0;  // supplementary labour
    double mockup = 0;         // mock-up price
    double subcontracted = 0;  // subcontracted labour
    double objects = 0;        // the objects' material
};

// The labour left: the computed price with the discount back (the catalogue price) less every
// cost, in that order; not rounded, and negative when the costs pass the catalogue price.
double remainder(double computed, double discount, const Costs& costs);

// An object of the catalogue (PMan_obi_obi) with its grid: the simple grid (PMan_obi_simplu) or
// the colour grid (PMan_obi_culori, five columns).
struct Object {
    QString kind;            // man_tip: "S" the simple grid, anything else the colour grid
    double piecePrice = 0;   // pret
    std::vector<Break> simple;
    std::vector<ColourRow> colours;
};

// The object's unit prices in ascending quantity: the simple grid's, or the colour grid's column
// of the colour choice (every price 0 for a choice outside the list).
std::vector<Break> grid(const Object& object, const QString& colours);

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::map<QString, Object> objects;  // by code
    // The company's agency discount, offered when the client's type is chosen; none without its row.
    std::optional<double> agencyDiscount;
};

// What a row's price comes from: its stored columns.
struct Row {
    QString object;        // obi
    QString colours;       // nr_cul
    double quantity = 0;   // cantitate
    double discount = 0;   // cli_proc, whatever the client's type
};

// Its computed columns; an object not in the catalogue prices nothing.
struct Priced {
    double material = 0;   // mat_val
    double catalogue = 0;  // pret
    double discount = 0;   // cli_val
};
Priced price(const Row& row, const Tables& tables);

}  // namespace pricing::objects
