// Every technology's stored row priced from its company's price tables without a sheet: the
// computed columns come out as the sheets show and store them for the same row (the figures the
// sheets' own tests check on screen and in the database).

#include "technologies/pricing/BrokeringPricing.h"
#include "technologies/pricing/CarouselPricing.h"
#include "technologies/pricing/CuttingPricing.h"
#include "technologies/pricing/DecalPricing.h"
#include "technologies/pricing/MiscPricing.h"
#include "technologies/pricing/ObjectPricing.h"
#include "technologies/pricing/OffsetPricing.h"
#include "technologies/pricing/PadPrintPricing.h"
#include "technologies/pricing/ResinPricing.h"
#include "technologies/pricing/ScreenPricing.h"
#include "technologies/pricing/ThermoPricing.h"

#include <QTest>

#include <array>
#include <tuple>

using Columns = QMap<QString, double>;
// Each helper builds small price tables in memory or takes them from its caller, prices one row
// through the technology's function and returns the result as a map from column name to figure.
// The _data slot calls these helpers while it fills its table, so the pricing itself runs there;
// the test slot only compares the finished map with the expected one. No state passes between
// rows, as the tables are built anew for each call. The alias keeps the map's comma out of Qt's
// macros, which would take it for an argument separator.
Q_DECLARE_METATYPE(Columns)

namespace {

// The breaks stay fixed and only the material's price per cm2 varies; the row with changed tables
// spells out its own instead.
pricing::resin::Tables resinTables(double pricePerCm2)
{
    return {{{10, 0.2}, {50, 0.15}, {100, 0.1}}, pricing::resin::Supplement{10, pricePerCm2}};
}

// The helper shares its name with the namespace pricing::resin, so the calls are written out in
// full; a using directive for pricing would make the plain name ambiguous.
Columns resin(const pricing::resin::Row& row, const pricing::resin::Tables& t)
{
    const auto p = pricing::resin::price(row, t);
    return {{"supr_pret", p.surfaceValue}, {"diferenta", p.calculated}, {"pret_man", p.labour}, {"cli_val", p.discount}};
}

// The second number of the row, the surface, picks the band, and the first multiplies the price. A
// surface of 8 lies under the first band's lower end of 10 and is still priced from that band: 100
// x 8 x 0.02 = 16. Of a band's two prices, "mici" takes the first and "mari" the second.
Columns thermo(const pricing::thermo::Row& row)
{
    const pricing::thermo::Tables t{{{10, 50, {0.02, 0.015}}, {50.01, 200, {0.015, 0.01}}}, 0.005};
    const auto p = pricing::thermo::price(row, t);
    return {{"supr_pret", p.surfaceValue}, {"pret_man", p.labour}, {"cli_val", p.discount}};
}

// Here "mari" takes the first of the band's three prices, unlike in the thermo tables, where it
// takes the second. The price is per unit of quantity, so 12 in the second band cost 12 x 4 = 48.
Columns cutting(const pricing::cutting::Row& row)
{
    const pricing::cutting::Tables t{{{1, 10, {5, 4, 3}}, {10.01, 100, {4, 3, 2}}}};
    const auto p = pricing::cutting::price(row, t);
    return {{"pret_man", p.labour}, {"cli_val", p.discount}};
}

Columns padPrint(const pricing::padprint::Row& row)
{
    pricing::padprint::Tables t;
    // The first element fixes the type of the whole list, an int and two doubles; the later braces
    // are converted to it. That is why the quantity is cast, and why the first prices need their
    // decimal point.
    for (auto [q, one, two] : {std::tuple{50, 1.5, 2.0}, {200, 1.0, 1.5}, {500, 0.8, 1.0}})
        t.labour.push_back({double(q), {one, two, 0, 0, 0, 0}});
    // The percents that the tests apply also stand in the row: the final client's row holds zeros
    // and its size, ink and packing come out as 0 although this supplement is filled.
    t.supplement = pricing::padprint::Supplement{10, 5, 8, 12, 20, 3};
    const auto p = pricing::padprint::price(row, t);
    return {{"pret_man", p.labour},      {"cli_val", p.amounts.discount}, {"dim_val", p.amounts.size},
            {"cer_val", p.amounts.ink},  {"imp_val", p.amounts.packing},  {"pret_int", p.amounts.intermediate}};
}

// Two positions: under 225 cm2 in one colour, over 900 cm2 in two.
Columns carousel(double quantity, const QString& objectClass, double objectPercent)
{
    pricing::carousel::Tables t;
    // Quantity first, then the prices for one to four colours; the remaining three of the seven
    // columns stay 0.
    for (auto [q, c1, c2, c3, c4] : {std::tuple{100, 2.0, 3.0, 4.0, 5.0}, {500, 1.0, 1.6, 2.2, 2.8}, {1000, 0.8, 1.2, 1.6, 2.0}})
        t.grid.push_back({double(q), {c1, c2, c3, c4, 0, 0, 0}});
    t.supplement = pricing::carousel::Supplement{20, 10, 25, 20, 20, 8};
    pricing::carousel::Row row;
    // Two positions are declared and two are filled; the three empty pairs only pad the list of
    // five.
    row.job = {quantity, false, 2, {{"< 225 cmp", "1  "}, {"> 900 cmp", "2  "}, {}, {}, {}}};
    row.objectClass = objectClass;
    row.objectPercent = objectPercent;
    row.agency = true;
    row.discount = 8;
    const auto p = pricing::carousel::price(row, t);
    return {{"pret_man", p.labour}, {"ob_val", p.objectValue}, {"cli_val", p.discount}};
}

// Each piece has a surface of 2.5 and one application, so 200 pieces give 200 x 2.5 x 0.5 = 250
// and 200 x 0.25 = 50. Firing is always ticked here, while screen printing follows the parameter.
// The labour is the sum of the four parts, and the discount is 10 % of that sum.
Columns decal(double quantity, bool screen, const QString& colours)
{
    pricing::decal::Tables t;
    t.supplement = pricing::decal::Supplement{0.5, 0.25, 10};
    t.firing = {{100, {0.5}}, {500, {0.3}}, {1000, {0.2}}};
    t.screen = {{100, {1.0, 2.0, 3.0, 4.0}}, {500, {0.5, 1.0, 1.5, 2.0}}};
    const auto p = pricing::decal::price({{quantity, 2.5, 1, true, screen, colours}, true, 10}, t);
    return {{"sup_val", p.surface}, {"apl_val", p.application}, {"ard_val", p.firing},
            {"ser_val", p.screen},  {"pret_man", p.labour},     {"cli_val", p.discount}};
}

// A pen priced by its simple grid; a mug by its colour grid (its simple row stands for nothing).
Columns object(const QString& code, const QString& colours, double quantity)
{
    pricing::objects::Tables t;
    // "S" marks the object priced by its simple grid and "C" the one priced by colours. The number
    // after it is the material per piece, so 300 pieces of "01" carry 300 x 0.4 = 120.
    t.objects["01"] = {"S", 0.4, {{100, 2.0}, {500, 1.5}, {1000, 1.2}}, {}};
    t.objects["02"] = {"C", 1.0, {{100, 50}}, {{100, {3, 4, 5, 6, 8}}, {500, {2, 3, 4, 5, 7}}}};
    const auto p = pricing::objects::price({code, colours, quantity, 10}, t);
    return {{"pret", p.catalogue}, {"mat_val", p.material}, {"cli_val", p.discount}};
}

// Glossy 70x100 135 g paper, four films of 600 cm2, a guillotine cut, 4+1 colours.
Columns offset(const QString& combination, double forms)
{
    pricing::offset::Tables t;
    t.paper[{"01", "A1", "13"}] = 0.25;
    t.films["F1"] = 0.02;
    t.cuts["T1"] = 30;
    // Unlike in the other grids, the price here is for the whole quantity and not per piece. The
    // first pair makes both members int, so a price with decimals would lose them unless that pair
    // is given a double.
    for (auto [q, price] : {std::pair{1000, 250}, {5000, 700}, {10000, 990}})
        t.labour.push_back({double(q), {0, 0, 0, 0, double(price), 0, 0, 0}});
    pricing::offset::Row row{"01", "A1", "13", 0.25, 500, 10, "F1", 4, 600, "T1", combination, forms, true, 10};
    const auto p = pricing::offset::price(row, t);
    // The sheet, film and cut prices are optional. An absent one becomes -1, which no row expects,
    // so it can't pass for a real price of 0.
    return {{"hartie_pret", p.sheetPrice.value_or(-1)}, {"hartie_pretf", p.paperFinal}, {"film_pret", p.film.value_or(-1)},
            {"tai_pret", p.cut.value_or(-1)}, {"pret_man", p.labour}, {"cli_val", p.discount}};
}

// Sheets of white vinyl, paint, film and a plotter cut, 200 pieces in two colours.
Columns screen(const QString& format, const QString& colourType, double inkPercent, double packingPercent)
{
    pricing::screen::Tables t;
    // Twelve colour columns per break, of which only one and two colours are priced. Between
    // breaks the total runs on a line: 200 pieces in two colours lie a quarter of the way from 200
    // to 500, which gives 275.
    t.labour = {{100, {1.5, 2.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {500, {0.8, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    t.supplement = pricing::screen::Supplement{2, 10, 15, 20, 5, 7.5, 15, 5, 20, 20, 5};
    // The two adhesives differ only in the first part of the key, so a lookup that ignored it
    // could return 4 instead of 2.5.
    t.adhesives[{"C", "01", "01", "01"}] = 2.5;
    t.adhesives[{"R", "01", "01", "01"}] = 4;
    t.paints["V1"] = 12.5;
    t.films["F1"] = 0.02;
    t.cuts["T1"] = 40;
    pricing::screen::Row row{"C", "01", "01", "01", 2.5, 100, 10, "V1", 0.8, "F1", 2, 150, "T1",
                             200, format, colourType, "2  ", true, 15, inkPercent, packingPercent};
    const auto p = pricing::screen::price(row, t);
    return {{"aut_pret", p.adhesivePrice.value_or(-1)}, {"aut_pretf", p.adhesiveValue}, {"vop_val", p.paintValue},
            {"film_val", p.filmValue}, {"tai_val", p.cut.value_or(-1)}, {"pret_man", p.labour},
            {"cli_val", p.amounts.discount}, {"cer_val", p.amounts.ink}, {"imp_val", p.amounts.packing}};
}

// Brokering and miscellaneous labour price what the row holds; they read no price table.
Columns brokering(double quantity, double price, double markup, double discount)
{
    // One of the four supplier places is filled and the others are left empty, so the value of the
    // first is also the total.
    const auto p = pricing::brokering(quantity, {{{price, markup}, {}, {}, {}}}, discount);
    return {{"val1", p.values[0]}, {"pret_man", p.value}, {"cli_val", p.discount}};
}

Columns misc(bool agency)
{
    // The braces zero all fifteen rows, so those not filled below add nothing to the total.
    std::array<pricing::MiscRow, 15> rows{};
    rows[0] = {3, 12.5};
    rows[1] = {2, 6.25};
    const auto p = pricing::misc(rows, agency, 10);
    return {{"val1", p.values[0]}, {"val2", p.values[1]}, {"pret_man", p.total}, {"cli_val", p.discount}};
}

}  // namespace

class TstRowPrices : public QObject {
    Q_OBJECT
private slots:
    void storedRowsPriceAsTheSheetsShow_data();
    void storedRowsPriceAsTheSheetsShow();
};

void TstRowPrices::storedRowsPriceAsTheSheetsShow_data()
{
    QTest::addColumn<Columns>("priced");
    QTest::addColumn<Columns>("shown");
    // Resin coating: 30 pieces of 20 cm2 between the breaks of 10 and 50, an agency's 10 %.
    QTest::newRow("RAS between breaks") << resin({30, 20, true, 10}, resinTables(0.05))
                                        << Columns{{"supr_pret", 30}, {"diferenta", 105}, {"pret_man", 105}, {"cli_val", 10.5}};
    // Below the minimum order the discount is taken from the minimum.
    QTest::newRow("RAS minimum order") << resin({30, 1, true, 10}, resinTables(0.05))
                                       << Columns{{"supr_pret", 1.5}, {"diferenta", 5.25}, {"pret_man", 30}, {"cli_val", 3}};
    // The tables changed in the editor: the breaks doubled, another material price; a final client.
    QTest::newRow("RAS tables changed") << resin({30, 7, false, 0}, {{{10, 0.4}, {50, 0.3}, {100, 0.2}},
                                                                       pricing::resin::Supplement{10, 0.0123}})
                                        << Columns{{"supr_pret", 2.583}, {"diferenta", 73.5}, {"pret_man", 73.5}, {"cli_val", 0}};
    // Thermo-transfer: small shapes in the first band, large ones in the second.
    QTest::newRow("TER small shapes") << thermo({100, 8, "mici", true, 10})
                                      << Columns{{"supr_pret", 4}, {"pret_man", 16}, {"cli_val", 1.6}};
    // Without a shape there is no price to pick and the labour is 0, but the material still costs
    // 100 x 8 x 0.005 = 4.
    QTest::newRow("TER no shape") << thermo({100, 8, "", true, 10})
                                  << Columns{{"supr_pret", 4}, {"pret_man", 0}, {"cli_val", 0}};
    QTest::newRow("TER second band") << thermo({200, 60, "mari", true, 10})
                                     << Columns{{"supr_pret", 60}, {"pret_man", 120}, {"cli_val", 12}};
    // Cutting: square metres priced by their band and shape size.
    QTest::newRow("TAI first band") << cutting({10, "mari", true, 10}) << Columns{{"pret_man", 50}, {"cli_val", 5}};
    // 12 lies past the first band's end of 10, so the whole quantity takes the second band's
    // price; the row above, at exactly 10, still belongs to the first.
    QTest::newRow("TAI second band") << cutting({12, "mari", true, 10}) << Columns{{"pret_man", 48}, {"cli_val", 4.8}};
    QTest::newRow("TAI final client") << cutting({12, "mari", false, 10}) << Columns{{"pret_man", 48}, {"cli_val", 0}};
    // Pad printing: two colours on a break, medium size, ink and packing ticked at the company's
    // percents; the packing is a percent of the one-colour total.
    QTest::newRow("TAM on a break") << padPrint({"2  ", 200, true, 10, 5, true, 20, true, 3})
                                    << Columns{{"pret_man", 300}, {"cli_val", 30}, {"dim_val", 15},
                                               {"cer_val", 60},   {"imp_val", 6},  {"pret_int", 351}};
    // Two colours follow the line between the totals of 300 and 500, a third of the way: 366.67.
    // The one-colour total behind the packing is reached differently: the totals of both breaks
    // over their pieces, (200 + 400) / (200 + 500), times 300 is 257.14, and 3 % of it is 7.71. A
    // line between those totals would give 266.67 and a packing of 8.
    QTest::newRow("TAM between breaks") << padPrint({"2  ", 300, true, 10, 5, true, 20, true, 3})
                                        << Columns{{"pret_man", 366.67}, {"cli_val", 36.67}, {"dim_val", 18.33},
                                                   {"cer_val", 73.33},   {"imp_val", 7.71},  {"pret_int", 429.37}};
    // The intermediate price adds the size, ink and packing to the labour and takes off the
    // discount; with all of them at 0 it equals the labour.
    QTest::newRow("TAM final client") << padPrint({"1  ", 200, false, 10, 0, false, 0, false, 0})
                                      << Columns{{"pret_man", 200}, {"cli_val", 0}, {"dim_val", 0},
                                                 {"cer_val", 0},    {"imp_val", 0}, {"pret_int", 200}};
    // Carousel screen printing: 300 pieces at two positions; the object class adds or takes off.
    QTest::newRow("SERc difficult") << carousel(300, "dificil", 20)
                                    << Columns{{"pret_man", 1100.25}, {"ob_val", 220.05}, {"cli_val", 88.02}};
    // Patches turn the object's percent into a deduction: 4 % of 1100.25 is 44.01, with a minus
    // sign. The discount is the same 88.02 as above, since it is 8 % of the labour alone and
    // leaves the object value out.
    QTest::newRow("SERc patches") << carousel(300, "petic", 4)
                                  << Columns{{"pret_man", 1100.25}, {"ob_val", -44.01}, {"cli_val", 88.02}};
    // Decals: surface and applications from the supplement, firing and screen print while ticked.
    QTest::newRow("DEC firing") << decal(200, false, "2")
                                << Columns{{"sup_val", 250}, {"apl_val", 50}, {"ard_val", 75},
                                           {"ser_val", 0},   {"pret_man", 375}, {"cli_val", 37.5}};
    // Screen printing is ticked, but without a colour it has no price column, so it adds 0 and the
    // rest is priced as usual.
    QTest::newRow("DEC no colour") << decal(200, true, "")
                                   << Columns{{"sup_val", 250}, {"apl_val", 50}, {"ard_val", 75},
                                              {"ser_val", 0},   {"pret_man", 375}, {"cli_val", 37.5}};
    // Firing runs on the line between the totals of 50 and 150, which gives 75 at 200 pieces; two
    // colours run from 200 to 500 and give 275.
    QTest::newRow("DEC screen print") << decal(200, true, "2")
                                      << Columns{{"sup_val", 250}, {"apl_val", 50}, {"ard_val", 75},
                                                 {"ser_val", 275}, {"pret_man", 650}, {"cli_val", 65}};
    QTest::newRow("DEC more pieces") << decal(300, true, "2")
                                     << Columns{{"sup_val", 375}, {"apl_val", 75}, {"ard_val", 100},
                                                {"ser_val", 350}, {"pret_man", 900}, {"cli_val", 90}};
    // Objects: the catalogue price of the object's grid, its material per piece.
    QTest::newRow("OBI simple grid") << object("01", "", 300) << Columns{{"pret", 525}, {"mat_val", 120}, {"cli_val", 52.5}};
    // The simple row of this object must not step in when no colour is chosen: its price of 50
    // would show up at once. The material doesn't depend on the colours and stays.
    QTest::newRow("OBI no colour") << object("02", "", 300) << Columns{{"pret", 0}, {"mat_val", 300}, {"cli_val", 0}};
    // "4+4" takes the last colour column. The unit price is interpolated, halfway from 8 to 7, so
    // 7.5 x 300 = 2250; a line between the totals of 800 and 3500 would give 2150.
    QTest::newRow("OBI colour grid") << object("02", "4+4", 300) << Columns{{"pret", 2250}, {"mat_val", 300}, {"cli_val", 225}};
    QTest::newRow("OBI on a break") << object("02", "4+4", 500) << Columns{{"pret", 3500}, {"mat_val", 500}, {"cli_val", 350}};
    // A code absent from the tables gives zeros for price, material and discount alike.
    QTest::newRow("OBI not listed") << object("09", "1", 300) << Columns{{"pret", 0}, {"mat_val", 0}, {"cli_val", 0}};
    // Offset (and digital printing, its tables under other names): paper, films, cutting, labour.
    QTest::newRow("TIP worked example") << offset("4+1", 3000)
                                        << Columns{{"hartie_pret", 0.25}, {"hartie_pretf", 137.5}, {"film_pret", 48},
                                                   {"tai_pret", 30},      {"pret_man", 475},       {"cli_val", 47.5}};
    // Only the labour and its discount move with the number of forms; paper, film and cutting come
    // from the row's other fields and keep their figures.
    QTest::newRow("TIP on a break") << offset("4+1", 1000)
                                    << Columns{{"hartie_pret", 0.25}, {"hartie_pretf", 137.5}, {"film_pret", 48},
                                               {"tai_pret", 30},      {"pret_man", 250},       {"cli_val", 25}};
    // The tables price only the "4+1" column, so another combination finds 0 and the discount
    // falls to 0 with it.
    QTest::newRow("TIP other colours") << offset("4", 3000)
                                       << Columns{{"hartie_pret", 0.25}, {"hartie_pretf", 137.5}, {"film_pret", 48},
                                                  {"tai_pret", 30},      {"pret_man", 0},         {"cli_val", 0}};
    // Manual screen printing: the materials, then the labour raised by format and colour type.
    QTest::newRow("SERm plain") << screen("", "", 0, 0)
                                << Columns{{"aut_pret", 2.5}, {"aut_pretf", 275}, {"vop_val", 10}, {"film_val", 6},
                                           {"tai_val", 40},   {"pret_man", 275},  {"cli_val", 41.25}, {"cer_val", 0},
                                           {"imp_val", 0}};
    // The surcharges compound with a rounding in between: 275 + 27.5 = 302.5, then 5 % of that,
    // 15.125, goes to the even cent 15.12. Discount and ink are percents of the raised 317.62.
    // Packing is 5 % of the one-colour total, (150 + 400) / (100 + 500) x 200 = 183.33, which the
    // surcharges don't touch.
    QTest::newRow("SERm raised") << screen("A4-A3", "B-policromie", 20, 5)
                                 << Columns{{"aut_pret", 2.5}, {"aut_pretf", 275}, {"vop_val", 10}, {"film_val", 6},
                                            {"tai_val", 40},   {"pret_man", 317.62}, {"cli_val", 47.64},
                                            {"cer_val", 63.52}, {"imp_val", 9.17}};
    // The percent held by the row wins over the 5 in the supplement: 3 % of 183.33 is 5.5.
    QTest::newRow("SERm packing typed") << screen("A4-A3", "B-policromie", 20, 3)
                                        << Columns{{"aut_pret", 2.5}, {"aut_pretf", 275}, {"vop_val", 10}, {"film_val", 6},
                                                   {"tai_val", 40},   {"pret_man", 317.62}, {"cli_val", 47.64},
                                                   {"cer_val", 63.52}, {"imp_val", 5.5}};
    QTest::newRow("INT one supplier") << brokering(55, 1, 0, 7)
                                      << Columns{{"val1", 55}, {"pret_man", 55}, {"cli_val", 3.85}};
    QTest::newRow("DIV agency") << misc(true) << Columns{{"val1", 37.5}, {"val2", 12.5}, {"pret_man", 50}, {"cli_val", 5}};
    QTest::newRow("DIV final client") << misc(false) << Columns{{"val1", 37.5}, {"val2", 12.5}, {"pret_man", 50}, {"cli_val", 0}};
}

void TstRowPrices::storedRowsPriceAsTheSheetsShow()
{
    QFETCH(Columns, priced);
    QFETCH(Columns, shown);
    // The key lists are compared first because value() returns 0 for a missing key, which would
    // let an absent column pass wherever 0 is expected. QMap keeps its keys sorted, so the order
    // in which the columns were written doesn't matter.
    QCOMPARE(priced.keys(), shown.keys());
    // qFuzzyCompare works relative to the smaller number and is of no use next to 0, hence the 1
    // added on both sides. The tolerance is far below a cent, so an unrounded 366.6667 would not
    // pass for 366.67. The first column that differs ends the row, and the message names it.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(qFuzzyCompare(1 + priced.value(it.key()), 1 + it.value()),
                 qPrintable(QString("%1: %2, shown %3").arg(it.key()).arg(priced.value(it.key())).arg(it.value())));
}

QTEST_MAIN(TstRowPrices)
#include "tst_row_prices.moc"
