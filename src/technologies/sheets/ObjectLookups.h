#pragma once
// What the object sheet reads of the object tables of its company and year: the catalogue by
// name, an object's kind and price per piece, its grid of unit prices and the agency discount,
// each read afresh at each use.

#include "masters/Records.h"
#include "technologies/pricing/SheetPricing.h"
#include "technologies/sheets/Reads.h"

#include <optional>

namespace technologies::objects {

// The catalogue in name order, each entry with its code.
std::vector<Named> catalogue(QSqlDatabase conn, const masters::Scope& scope);

struct Object {
    QString kind;             // man_tip: "S" the simple grid, anything else the colour grid
    double piecePrice = 0;    // pret
};
std::optional<Object> object(QSqlDatabase conn, const masters::Scope& scope, const QString& code);

// The object's unit prices in ascending quantity: the simple grid's, or the colour grid's column
// of the colour choice (every price 0 for a choice outside the list).
std::vector<pricing::Break> grid(QSqlDatabase conn, const masters::Scope& scope, const QString& code,
                                 const Object& object, const QString& colours);

}  // namespace technologies::objects
