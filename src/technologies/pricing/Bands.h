#pragma once
// Surface bands: a price table of surface ranges, each with its prices per unit of surface by
// price column (cutting's square metres, thermo-transfer's cm2).

#include <vector>

namespace pricing {

// A band of surface, both bounds included, with its prices per unit of surface (one per price
// column of the table: shape sizes, ...).
struct Band {
    double min = 0;
    double max = 0;
    std::vector<double> prices;
};

// The band a surface is priced in, from bands in ascending lower bound: a surface below the first
// band is looked up in the first band, and the first band holding it wins (of overlapping bands,
// the one of the lower bound). Nothing for a surface of 0 or less, or one outside every band.
const Band* findBand(const std::vector<Band>& bands, double surface);

// The surface priced at its band's price in `column` (the surface itself, not where it was
// looked up), to 2 decimals; 0 outside every band and for a column the band has not.
double bandPrice(const std::vector<Band>& bands, double surface, int column);

}  // namespace pricing
