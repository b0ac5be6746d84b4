#pragma once
// Thermo-transfer's prices: the labour of a printed surface by the surface band it falls in and
// the size of its shapes, and the value of that surface's material, which the row keeps beside
// its price without adding it.

#include "technologies/pricing/CuttingPricing.h"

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

}  // namespace pricing::thermo
