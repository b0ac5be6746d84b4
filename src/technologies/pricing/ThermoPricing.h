#pragma once
// Thermo-transfer's prices: the labour of a printed surface by the surface band it falls in and
// the size of its shapes, and the value of that surface's material, which the row keeps beside
// its price without adding it.

#include "technologies/pricing/Bands.h"

#include <QString>

namespace pricing::thermo {

// The band table's price column of a shape size: "mici" 0, "mari" 1 (blanks around ignored); -1
// for any other text, which prices nothing.
int shapeColumn(const QString& shape);

// The labour of `quantity` pieces each printed over `surface` cm2: the band's price per cm2 for
// the shape size x quantity x the surface typed (not where it was looked up), rounded once to 2
// decimals; 0 outside every band and for any other shape text.
double labour(const std::vector<Band>& bands, double surface, const QString& shape, double quantity);

// The printed surface's material at its price per cm2, to 2 decimals.
double surfaceValue(double surface, double quantity, double pricePerCm2);

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::vector<Band> bands;  // PMan_ter in ascending lower bound, priced by shape size (small, large)
    double pricePerCm2 = 0;   // PMan_ter_supliment's pret_cmp; 0 without the row
};

// What a row's price comes from: its stored columns.
struct Row {
    double quantity = 0;  // cantitate
    double surface = 0;   // supr
    QString shape;        // dim_tip
    bool agency = false;  // cli_tip "A"
    double discount = 0;  // cli_proc
};

// Its computed columns.
struct Priced {
    double surfaceValue = 0;  // supr_pret
    double labour = 0;        // pret_man
    double discount = 0;      // cli_val
};
Priced price(const Row& row, const Tables& tables);

}  // namespace pricing::thermo
