#pragma once
// The price chain every technology sheet shares, as functions of plain values: the computed and
// final price, the subcontracted labour, the
// procured material and the execution-duration check.

#include <optional>
#include <vector>

namespace pricing {

struct SheetPrice {
    double computed = 0;  // the terms added, not rounded
    double final = 0;     // computed + correction, to 2 decimals
};
// The terms are added left to right in the order given (a discount comes negative).
SheetPrice sheetPrice(const std::vector<double>& terms, double correction);

// Subcontracted labour: the subcontractor's price with its mark-up percent, to 2 decimals.
double subcontracted(double price, double percent);

// Procured material: the supplier's unit price with the mark-up percent, for the quantity, to 2
// decimals. The agent's floor is the mark-up box's to hold: the value takes the mark-up it shows.
double materialValue(double markup, double supplierPrice, double quantity);

// A percent of an amount, to 2 decimals: a surcharge on a labour, say.
double percentOf(double percent, double base);
// A discount percent of a price, to 2 decimals, whoever the client.
double discountOf(double percent, double price);
// A client's discount value on a labour price: only an agency has one, to 2 decimals.
double discountValue(bool agency, double percent, double labour);

// An equipment's daily norm: the value of a day's work, the hours of that day, and the
// deviation admitted, in percent.
struct Norm {
    double value = 0;
    double hours = 0;
    double tolerance = 0;
};
struct DurationVerdict {
    bool tooLong = false;   // "Atentie! Durata de executie este prea mare."
    bool tooShort = false;  // "Atentie! Durata de executie este prea mica."
};
// Compares a labour price with what the hours are worth on the equipment. Without an equipment
// (no norm) or with a norm of no hours they are worth 0: a labour above 0 is too short a
// duration, one below 0 too long, and 0 draws nothing.
DurationVerdict checkDuration(double labour, double hours, const std::optional<Norm>& norm);

}  // namespace pricing
