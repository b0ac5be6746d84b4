/*
 * Holds the arithmetic that the technology sheets share, as functions without state. Amounts are
 * rounded once, at the end of each formula, and discountValue() goes through discountOf() to
 * percentOf(), so a discount and a surcharge round alike. checkDuration() rounds nothing and only
 * compares.
 */
#include "technologies/pricing/SheetPricing.h"

#include "core/Numbers.h"

#include <algorithm>

namespace pricing {

SheetPrice sheetPrice(const std::vector<double>& terms, double correction)
{
    SheetPrice p;
    for (double t : terms) p.computed += t;
    // The correction is added to the unrounded sum; with no terms the final price is the rounded
    // correction alone.
    p.final = core::roundHalfEven(p.computed + correction, 2);
    return p;
}

double subcontracted(double price, double percent)
{
    return core::roundHalfEven((percent / 100 + 1) * price, 2);
}

double materialValue(double markup, double supplierPrice, double quantity)
{
    // The marked-up unit price is not rounded by itself: 1.11 with 15 percent for 1000 pieces
    // gives 1276.50, where a unit rounded to 1.28 would give 1280.
    return core::roundHalfEven((markup / 100 + 1) * supplierPrice * quantity, 2);
}

double percentOf(double percent, double base)
{
    return core::roundHalfEven(percent * base / 100, 2);
}

double discountOf(double percent, double price)
{
    return percentOf(percent, price);
}

double discountValue(bool agency, double percent, double labour)
{
    return agency ? discountOf(percent, labour) : 0;
}

DurationVerdict checkDuration(double labour, double hours, const std::optional<Norm>& norm)
{
    // Without an equipment, or with a norm of no hours, the hours are worth nothing: any labour
    // above 0 is too much for them.
    double expected = 0;
    double tolerance = 0;
    if (norm) {
        tolerance = norm->tolerance;
        // The test avoids a division by zero. A norm of 400 for 8 hours makes 2 hours worth 100.
        if (norm->hours != 0) expected = norm->value / norm->hours * hours;
    }
    DurationVerdict v;
    // The limits themselves pass. With 100 expected and a tolerance of 10, a labour of 85 is too
    // long, 115 too short, and 90 to 110 draws nothing.
    v.tooLong = labour < expected * (1 - tolerance / 100);
    v.tooShort = labour > expected * (1 + tolerance / 100);
    return v;
}

}  // namespace pricing
