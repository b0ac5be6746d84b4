#pragma once
// Manual and semi-automatic screen printing's own prices: the labour of the quantity-break grid
// it shares with pad printing (twelve colours) with its print-format and colour-type surcharges,
// the agency discount, ink and packing, and the self-adhesive material, paint and film.

#include "technologies/pricing/ColourGrids.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace pricing::screen {

// The sheet lists all twelve colours of the shared grid, priced by pricing::colourLabour.
inline constexpr int kColourColumns = 12;

// The percents of the company and year's supplement row.
struct Supplement {
    double a4 = 0, a4a3 = 0, a3a2 = 0, a2a1 = 0;  // by print format
    double b = 0, c = 0;                          // by colour type
    double agency = 0;                            // agentie_discount
    double medium = 0, large = 0;                 // by object size
    double ink = 0;                               // cerneala_bicomp
    double packing = 0;                           // imp_desp
};

// The print format's percent ("<A4" .. "A2-A1", blanks around ignored); 0 for any other text.
double formatPercent(const Supplement& s, const QString& format);
// The colour type's percent by its first letter: "B" and "C" have one, "A" and any other none.
double colourTypePercent(const Supplement& s, const QString& type);

// The labour raised by the format's percent, then by the colour type's percent of that; each
// raise to 2 decimals.
double surcharged(double labour, double formatPercent, double typePercent);

// The surcharges of the shared grid's labour: the labour is the surcharged one. A percent counts
// whether or not its surcharge is ticked: the tick only loads or clears it.
using Surcharges = GridSurcharges;
using Amounts = GridAmounts;
inline Amounts amounts(const Surcharges& s)
{
    return gridAmounts(s);
}

// Self-adhesive material: the unit price times the quantity, with the waste percent on top, to
// 2 decimals.
double adhesiveValue(double unitPrice, double quantity, double waste);
// Paint by the square metre painted and film by the square centimetre of each colour; kept to 4
// decimals, the digits their row stores.
double paintValue(double pricePerM2, double surface);
double filmValue(double pricePerCm2, double colours, double surface);

// The lists of the sheet.
inline const char* const kColours[] = {"1  ", "2  ", "3  ", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
inline const char* const kFormats[] = {"<A4", "A4-A3", "A3-A2", "A2-A1"};
inline const char* const kColourTypes[] = {"A-liniare fara fonta", "B-policromie", "C-liniare cu fonta"};
inline const char* const kSizes[] = {"mari", "medii", "mici"};
// The self-adhesive kinds, stored by their first letter.
inline const char* const kKinds[] = {"Coala", "Rola"};

// The price tables of a document's company and year, read once when its sheet is shown.
struct Tables {
    std::vector<ColourRow> labour;  // PMan_tam in ascending quantity, all twelve colours
    std::optional<Supplement> supplement;
    // PAutocolant_pret by kind, type, format and colour: the unit price.
    std::map<std::tuple<QString, QString, QString, QString>, double> adhesives;
    std::map<QString, double> paints;  // by code: per square metre
    std::map<QString, double> films;   // by code: per square centimetre
    std::map<QString, double> cuts;    // by code
};

// What a row's price comes from: its stored columns.
struct Row {
    QString kind, type, format, colour;  // the self-adhesive's, by code (the kind by its letter)
    double adhesivePrice = 0;            // aut_pret as shown
    double adhesiveQuantity = 0;
    double adhesiveWaste = 0;
    QString paint;
    double paintSurface = 0;
    QString film;
    double films = 0;
    double filmSurface = 0;
    QString cut;
    double quantity = 0;   // cantitate
    QString printFormat;   // tragere
    QString colourType;    // culori
    QString colours;       // nr_culori
    bool agency = false;   // cli_tip "A"
    double discount = 0;   // cli_proc
    double inkPercent = 0;
    double packingPercent = 0;
};

// Its computed columns, and the one-colour total packing is a percent of (not stored). A price
// not in the tables is nothing.
struct Priced {
    std::optional<double> adhesivePrice;
    double adhesiveValue = 0;  // of the row's unit price
    double paintValue = 0;
    double filmValue = 0;
    std::optional<double> cut;
    double labour = 0;
    double oneColour = 0;
    Amounts amounts;
};
Priced price(const Row& row, const Tables& tables);

}  // namespace pricing::screen
