#pragma once
// Pricing by the total value of quantity breaks: the job's total on the straight line between the
// totals of the breaks around it (the colour grids, decals' tables).

#include <vector>

namespace pricing {

// A quantity break: its quantity, the unit price of the column chosen and the unit price of a
// side column.
struct TotalBreak {
    double quantity = 0;
    double price = 0;
    double side = 0;
};

struct TotalValue {
    double total = 0;  // the job's total in the column chosen
    double side = 0;   // the job's total in the side column
};

// The totals of a job of n pieces, from breaks in ascending quantity, each to 2 decimals:
// - on a break, n times its unit prices (the first of breaks of one quantity);
// - between two breaks, the total on the straight line between the two breaks' totals, and the
//   side at the two side prices averaged with the break quantities as weights;
// - beyond the last break, n times the last break's unit prices;
// - below the first break (0 included), the first break's total as a minimum, the side at the
//   first break's side price with no minimum.
// The side total is not continuous at the breaks: just beyond a break it is priced at the
// averaged rate of the next interval. Breaks of no quantity (0 or less) are left out; a negative
// n counts as 0.
TotalValue interpolateTotal(const std::vector<TotalBreak>& breaks, double n);

}  // namespace pricing
