#pragma once
// Carousel screen printing's own prices: the labour of up to five print positions from the unit
// prices of the PMan_ser grid (seven colours: a dark material is priced one colour up), adjusted
// by each position's print area and by the number of positions, and the object class's value.

#include "technologies/pricing/Breaks.h"
#include "technologies/pricing/ColourGrids.h"

#include <QString>

#include <optional>
#include <vector>

namespace pricing::carousel {

// The grid's colour columns: six colours, the seventh for six on a dark material.
inline constexpr int kColourColumns = 7;
inline constexpr int kPositions = 5;

// The lists as the sheet shows them.
inline const char* const kPositionCounts[] = {"1  ", "2  ", "3  ", "4", "5"};
inline const char* const kColours[] = {"1  ", "2  ", "3  ", "4", "5", "6"};
inline const char* const kAreas[] = {"< 225 cmp", "225-400 cmp", "401-900 cmp", "> 900 cmp"};
inline const char* const kObjects[] = {"petic", "normal", "dificil"};

// The percents of the company and year's PMan_ser_car_supliment row.
struct Supplement {
    double small1 = 0;     // dim_mici1: "< 225 cmp" costs this much less
    double small2 = 0;     // dim_mici2: "225-400 cmp" costs this much less
    double large1 = 0;     // dim_mari1: "> 900 cmp" costs this much more
    double patches = 0;    // ob_mici: taken off for "petic"
    double difficult = 0;  // ob_mari: added for "dificil"
    double agency = 0;     // agentie_discount
};

// A print position as the sheet shows it: its print area and its number of colours.
struct Position {
    QString area;
    QString colours;
};

struct Job {
    double quantity = 0;
    bool dark = false;  // "Material de culoare inchisa"
    int positions = 0;  // the number of positions chosen; the first of `rows` are priced
    std::vector<Position> rows;
};

// The grid column a position is priced from: its colours (1 to 6), one more on a dark material;
// 0 (no price) for any other count.
int column(const QString& colours, bool dark);

// The labour of the whole job, to 2 decimals: the positions' unit prices (pricing::unitPrice,
// each adjusted by its area's percent; "401-900 cmp", no area or no supplement row: unchanged)
// summed unrounded, charged for the first break's quantity below it and for n pieces otherwise,
// rounded, then 90, 80, 70 or 60 % of it for 2 to 5 positions, rounded again.
double labour(const std::vector<ColourRow>& grid, const std::optional<Supplement>& supplement, const Job& job);

// The object class's value: its percent of the labour, to 2 decimals, taken off for "petic".
double objectValue(const QString& objectClass, double percent, double labour);

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::vector<ColourRow> grid;  // PMan_ser in ascending quantity, its seven colours
    std::optional<Supplement> supplement;
};

// What a row's price comes from: its stored columns.
struct Row {
    Job job;                   // cantitate, mat_tip, nr_poz, dim1.., nr_cul1..
    QString objectClass;       // ob_dim
    double objectPercent = 0;  // ob_proc
    bool agency = false;       // cli_tip "A"
    double discount = 0;       // cli_proc
};

// Its computed columns.
struct Priced {
    double labour = 0;       // pret_man
    double objectValue = 0;  // ob_val
    double discount = 0;     // cli_val
};
Priced price(const Row& row, const Tables& tables);

// The percent an object class takes: "normal" none, "dificil" and "petic" the supplement's; none
// without the row.
double objectPercent(const std::optional<Supplement>& supplement, const QString& objectClass);

}  // namespace pricing::carousel
