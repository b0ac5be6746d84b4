// Cutting and pad printing prices as pure functions: the surface bands, the total-value
// interpolation of quantity breaks and both sheets' chains, on the worked examples and the edges
// that matter.

#include "technologies/pricing/CuttingPricing.h"
#include "technologies/pricing/PadPrintPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;

// Feeds small hand-made price tables to the pricing functions and compares the amounts that come
// back. For cutting, a shape name is turned into a column, the column and the surface give the
// labour, and the discount on that labour goes into the sheet's price as a negative term. For pad
// printing, a colour name picks the column whose breaks give the labour total, while a side total
// at one-colour prices runs along with it; both then feed the surcharges and the intermediate
// price. The tables are constant, so the tests can run in any order.
Q_DECLARE_METATYPE(std::vector<Band>)
Q_DECLARE_METATYPE(std::vector<TotalBreak>)

namespace {

// (smin, smax, large, medium, small)
const std::vector<Band> kBands = {{1, 10, {5, 4, 3}}, {10.01, 100, {4, 3, 2}}};

// (quantity, unit price of the colours chosen, one-colour unit price)
const std::vector<TotalBreak> kBreaks = {{50, 2.0, 1.5}, {200, 1.5, 1.0}, {500, 1.0, 0.8}};

}  // namespace

class TstCutPadPricing : public QObject {
    Q_OBJECT
private slots:
    void bands_data();
    void bands();
    void cuttingChain();
    void totalValue_data();
    void totalValue();
    void padPrintLabour();
    void padPrintAmounts_data();
    void padPrintAmounts();
};

void TstCutPadPricing::bands_data()
{
    QTest::addColumn<std::vector<Band>>("bands");
    QTest::addColumn<double>("surface");
    // The column is a QString, and the plain literals streamed into it below are stored as QString
    // by QTest. The numbers get no such help: they must be written as doubles, 0.0 and not 0, to
    // match their columns' type.
    QTest::addColumn<QString>("shape");
    QTest::addColumn<double>("labour");
    QTest::newRow("no surface") << kBands << 0.0 << "mari" << 0.0;
    // The lower end is open: 0.5 lies under the first smin of 1 and still pays that band's rate,
    // 0.5 x 5 = 2.5. The upper end is not, as the row for 150 shows.
    QTest::newRow("below the first band: its rate") << kBands << 0.5 << "mari" << 2.5;
    QTest::newRow("on the upper bound") << kBands << 10.0 << "medii" << 40.0;
    QTest::newRow("on the lower bound") << kBands << 10.01 << "mici" << 20.02;
    // 10.005 falls in the gap between 10 and 10.01. The bands are neither joined nor rounded to,
    // so the price is 0.
    QTest::newRow("between two bands") << kBands << 10.005 << "mici" << 0.0;
    QTest::newRow("above the last band") << kBands << 150.0 << "mari" << 0.0;
    // 0.125 x 5 = 0.625 exactly, which a plain round-half-up would turn into 0.63.
    QTest::newRow("a half to the even digit") << kBands << 0.125 << "mari" << 0.62;
    QTest::newRow("no shape chosen") << kBands << 12.0 << "" << 0.0;
    // The match is case-sensitive, though blanks at the ends are dropped, as the next row shows.
    QTest::newRow("a shape not listed") << kBands << 12.0 << "Mari" << 0.0;
    QTest::newRow("blanks around the shape") << kBands << 12.0 << " mari " << 48.0;
    QTest::newRow("a negative surface") << kBands << -5.0 << "mari" << 0.0;
    QTest::newRow("no bands") << std::vector<Band>{} << 5.0 << "mari" << 0.0;
    // 7 lies in both bands: the first gives 7 x 5 = 35, the second would give 63.
    QTest::newRow("overlapping: the lower band decides")
        << std::vector<Band>{{1, 10, {5, 4, 3}}, {5, 20, {9, 9, 9}}} << 7.0 << "mari" << 35.0;
    // "mici" asks for the third price of a band that holds one. The result has to be 0, not a read
    // past the end of the prices.
    QTest::newRow("a band with fewer prices") << std::vector<Band>{{1, 10, {5}}} << 2.0 << "mici" << 0.0;
}

void TstCutPadPricing::bands()
{
    QFETCH(std::vector<Band>, bands);
    QFETCH(double, surface);
    QFETCH(QString, shape);
    QFETCH(double, labour);
    QCOMPARE(bandPrice(bands, surface, cutting::shapeColumn(shape)), labour);
}

void TstCutPadPricing::cuttingChain()
{
    // 12 m2 of large shapes for an agency of 10%, corrected by -0.2; the common block all 0.
    const double labour = bandPrice(kBands, 12, cutting::shapeColumn("mari"));
    QCOMPARE(labour, 48.0);
    const double discount = discountValue(true, 10, labour);
    QCOMPARE(discount, 4.8);
    // sheetPrice adds its terms, so the discount is passed negated: 48 - 4.8 = 43.2 computed. The
    // correction is kept apart and enters only the final price, 43.2 - 0.2 = 43.
    const SheetPrice p = sheetPrice({labour, -discount, 0, 0, 0, 0}, -0.2);
    QCOMPARE(p.computed, 43.2);
    QCOMPARE(p.final, 43.0);
    // The material bought, extra labour, layout and subcontracted labour come on top, in order.
    QCOMPARE(sheetPrice({labour, -discount, 8.25, 10, 15, 115}, 0).final, 191.45);
    // A final client has no discount, whatever percent stands.
    QCOMPARE(discountValue(false, 10, labour), 0.0);
}

void TstCutPadPricing::totalValue_data()
{
    QTest::addColumn<std::vector<TotalBreak>>("breaks");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("side");
    QTest::newRow("none: the first break's total") << kBreaks << 0.0 << 100.0 << 0.0;
    // The two results treat a small quantity differently. The total is held at the first break, 50
    // x 2 = 100, while the side value follows the real quantity, 20 x 1.5 = 30.
    QTest::newRow("below the first break") << kBreaks << 20.0 << 100.0 << 30.0;
    QTest::newRow("on the first break") << kBreaks << 50.0 << 100.0 << 75.0;
    // The total is interpolated between the breaks' totals, 100 and 300: 100 + 200 x 50 / 150 =
    // 166.67. The side value uses one rate for the whole interval, the breaks' side totals over
    // their quantities: (75 + 200) / (50 + 200) = 1.1, so 100 pieces give 110.
    QTest::newRow("between breaks") << kBreaks << 100.0 << 166.67 << 110.0;
    QTest::newRow("on a break") << kBreaks << 200.0 << 300.0 << 200.0;
    // The side rate of the next interval is an average: the side total drops past a break.
    QTest::newRow("just past a break") << kBreaks << 201.0 << 300.67 << 172.29;
    QTest::newRow("between the last two") << kBreaks << 300.0 << 366.67 << 257.14;
    QTest::newRow("on the last break") << kBreaks << 500.0 << 500.0 << 400.0;
    // Past the last break its unit prices hold for the whole quantity: 800 x 1 and 800 x 0.8.
    QTest::newRow("above the last break") << kBreaks << 800.0 << 800.0 << 640.0;
    QTest::newRow("a negative quantity counts as none") << kBreaks << -5.0 << 100.0 << 0.0;
    QTest::newRow("no rows") << std::vector<TotalBreak>{} << 300.0 << 0.0 << 0.0;
    const std::vector<TotalBreak> one = {{100, 2, 1}};
    QTest::newRow("a single row, below it") << one << 40.0 << 200.0 << 40.0;
    QTest::newRow("a single row, on it") << one << 100.0 << 200.0 << 100.0;
    QTest::newRow("a single row, beyond it") << one << 150.0 << 300.0 << 150.0;
    // The second row for 200 would give 200 x 9 = 1800, so taking the wrong duplicate cannot go
    // unnoticed.
    QTest::newRow("two rows of one quantity: the first prices")
        << std::vector<TotalBreak>{{50, 2, 1.5}, {200, 1.5, 1}, {200, 9, 9}, {500, 1, 0.8}} << 200.0 << 300.0 << 200.0;
    // Were the row kept, 20 pieces would be interpolated from a total of 0 at quantity 0 and cost
    // 40 instead of the first break's 100.
    QTest::newRow("a row of no quantity is left out")
        << std::vector<TotalBreak>{{0, 99, 99}, {50, 2, 1.5}, {200, 1.5, 1}} << 20.0 << 100.0 << 30.0;
    QTest::newRow("a half to the even digit") << std::vector<TotalBreak>{{1, 0.125, 0.375}} << 1.0 << 0.12 << 0.38;
}

void TstCutPadPricing::totalValue()
{
    QFETCH(std::vector<TotalBreak>, breaks);
    QFETCH(double, n);
    QFETCH(double, total);
    QFETCH(double, side);
    const TotalValue v = interpolateTotal(breaks, n);
    QCOMPARE(v.total, total);
    QCOMPARE(v.side, side);
}

void TstCutPadPricing::padPrintLabour()
{
    // cul1 is the side column whatever the colours chosen.
    const std::vector<ColourRow> rows = {{50, {1.5, 2.0, 0, 0, 0, 9}}, {200, {1.0, 1.5, 0, 0, 0, 9}},
                                        {500, {0.8, 1.0, 0, 0, 0, 9}}};
    // The second and first columns hold the same prices as kBreaks, so 300 pieces must give the
    // same pair as the table above.
    TotalValue v = colourLabour(rows, colourColumn("2  ", padprint::kColourColumns), 300);
    QCOMPARE(v.total, 366.67);
    QCOMPARE(v.side, 257.14);
    // The sixth column is 9 at each break, so the totals run straight from 450 to 1800 and 100
    // pieces come to 450 + 1350 x 50 / 150 = 900.
    QCOMPARE(colourLabour(rows, colourColumn("6", padprint::kColourColumns), 100).total, 900.0);
    // No colours chosen: no labour, the one-colour total still stands.
    v = colourLabour(rows, colourColumn("", padprint::kColourColumns), 200);
    QCOMPARE(v.total, 0.0);
    QCOMPARE(v.side, 200.0);
    // Ties the list of colours to the parser: an entry that resolved to 0 would be priced as if no
    // colours were chosen.
    for (const char* c : padprint::kColours) QVERIFY(colourColumn(c, padprint::kColourColumns) >= 1);
    QCOMPARE(colourColumn("1  ", padprint::kColourColumns), 1);
    // 0 stands for no column. "12" checks that a longer number is not read by its first digit.
    QCOMPARE(colourColumn("7", padprint::kColourColumns), 0);
    QCOMPARE(colourColumn("12", padprint::kColourColumns), 0);
    QCOMPARE(colourColumn("0", padprint::kColourColumns), 0);
}

void TstCutPadPricing::padPrintAmounts_data()
{
    QTest::addColumn<bool>("agency");
    QTest::addColumn<bool>("ink");
    QTest::addColumn<bool>("packing");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("inkAmount");
    QTest::addColumn<double>("packingAmount");
    QTest::addColumn<double>("intermediate");
    // 200 pieces: labour 300, one colour 200; 10% discount, 5% size, 20% ink, 3% packing.
    QTest::newRow("an agency, both ticked") << true << true << true << 30.0 << 15.0 << 60.0 << 6.0 << 351.0;
    QTest::newRow("a final client") << false << true << true << 0.0 << 15.0 << 60.0 << 6.0 << 381.0;
    QTest::newRow("no ink, no packing") << true << false << false << 30.0 << 15.0 << 0.0 << 0.0 << 285.0;
}

void TstCutPadPricing::padPrintAmounts()
{
    QFETCH(bool, agency);
    QFETCH(bool, ink);
    QFETCH(bool, packing);
    padprint::Surcharges s;
    s.labour = 300;
    s.oneColour = 200;
    s.agency = agency;
    s.discount = 10;
    s.size = 5;
    s.ink = ink;
    s.inkPercent = 20;
    s.packing = packing;
    s.packingPercent = 3;
    // Discount, size and ink are percents of the labour of 300, packing is a percent of the
    // one-colour 200: 30, 15, 60 and 6. The intermediate price is 300 - 30 + 15 + 60 + 6 = 351.
    const padprint::Amounts a = padprint::amounts(s);
    QTEST(a.discount, "discount");
    QTEST(a.size, "size");
    QTEST(a.ink, "inkAmount");
    QTEST(a.packing, "packingAmount");
    QTEST(a.intermediate, "intermediate");
    // The figures below start from the intermediate 351, which only the row with all three flags
    // set produces.
    if (agency && ink && packing) {
        // Material 40.5, extra labour 10, layout 25, no subcontracted labour, corrected by -6.5.
        const SheetPrice p = sheetPrice({a.intermediate, 40.5, 10, 25, 0}, -6.5);
        QCOMPARE(p.computed, 426.5);
        QCOMPARE(p.final, 420.0);
    }
}

QTEST_APPLESS_MAIN(TstCutPadPricing)
#include "tst_cutpad_pricing.moc"
