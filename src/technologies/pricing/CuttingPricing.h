#pragma once
// The cutting sheet's own prices: its surface in square metres priced by the band table.

#include "technologies/pricing/Bands.h"

#include <QString>

#include <optional>

namespace pricing {

namespace cutting {

// The band table's price column of a shape size: "mari" 0, "medii" 1, "mici" 2 (blanks around
// ignored); -1 for any other text, which prices nothing.
int shapeColumn(const QString& shape);

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::vector<Band> bands;  // PMan_tai in ascending lower bound, priced by shape size
    // The company's agency discount, offered when the client's type is chosen; none without its row.
    std::optional<double> agencyDiscount;
};

// What a row's price comes from: its stored columns.
struct Row {
    double surface = 0;   // cantitate, in square metres
    QString shape;        // dim_tip
    bool agency = false;  // cli_tip "A"
    double discount = 0;  // cli_proc
};

// Its computed columns.
struct Priced {
    double labour = 0;    // pret_man
    double discount = 0;  // cli_val
};
Priced price(const Row& row, const Tables& tables);

}  // namespace cutting

}  // namespace pricing
