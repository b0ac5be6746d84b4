// Decals' prices as a pure function: the firing grid at every kind of quantity, screen print by
// its colour column, unrounded surface and application values, the discount on the labour only,
// and the sheet's price over them, on the worked examples.

#include "technologies/pricing/DecalPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;
using decal::Job;
using decal::Supplement;

using Grid = std::vector<ColourRow>;
// Prices decal jobs by handing one function the job, an optional supplement row, a firing grid, a
// screen grid, the agency flag and the discount percent. Most tests leave out the inputs they are
// not about, so that a single component shows in the result; wholeChain combines surface,
// application and firing and carries the labour and its discount on into the sheet's price. The
// grids hold unit prices, yet the interpolation runs over the breaks' totals.
Q_DECLARE_METATYPE(Grid)

namespace {

// The totals at the breaks are 50, 150 and 200, and the expected firing values are interpolated
// between these.
const Grid kFiring = {{100, {0.50}}, {500, {0.30}}, {1000, {0.20}}};

Job firingOnly(double n)
{
    Job j;
    j.quantity = n;
    j.firing = true;
    return j;
}

}  // namespace

class TstDecalPricing : public QObject {
    Q_OBJECT
private slots:
    void firing_data();
    void firing();
    void screenColours_data();
    void screenColours();
    void wholeChain();
    void surfaceKeepsItsDigits();
    void finalPriceHalvesToEven();
};

void TstDecalPricing::firing_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("value");
    // A quantity of 0 still pays the first break's 50. Between breaks, 300 gives 50 + 100 x 200 /
    // 400 = 100; beyond the last, 2000 x 0.2 = 400.
    for (auto [n, v] : std::initializer_list<std::pair<double, double>>{
             {0, 50}, {60, 50}, {100, 50}, {300, 100}, {500, 150}, {750, 175}, {1000, 200}, {2000, 400}})
        QTest::addRow("grid of three, %g", n) << kFiring << n << v;
    QTest::newRow("one row, below it") << Grid{{100, {0.5}}} << 40.0 << 50.0;
    QTest::newRow("one row, on it") << Grid{{100, {0.5}}} << 100.0 << 50.0;
    QTest::newRow("one row, above it") << Grid{{100, {0.5}}} << 150.0 << 75.0;
    // The totals fall from 100 to 80 as the quantity grows, and 150 gives the 90 halfway, not
    // raised to the lower break's 100.
    QTest::newRow("totals falling between breaks, no clamp") << Grid{{100, {1.00}}, {200, {0.40}}} << 150.0 << 90.0;
    QTest::newRow("a break of 0 is left out: the first break's minimum")
        << Grid{{0, {9.0}}, {100, {0.5}}, {500, {0.3}}} << 10.0 << 50.0;
    QTest::newRow("no grid") << Grid{} << 300.0 << 0.0;
}

void TstDecalPricing::firing()
{
    QFETCH(Grid, grid);
    QFETCH(double, n);
    QTEST(decal::decal(firingOnly(n), std::nullopt, grid, {}, false, 0).firing, "value");
    // The same quantity and grid with the tick removed: the flag alone must bring the value to 0.
    Job unticked = firingOnly(n);
    unticked.firing = false;
    QCOMPARE(decal::decal(unticked, std::nullopt, grid, {}, false, 0).firing, 0.0);
}

void TstDecalPricing::screenColours_data()
{
    QTest::addColumn<QString>("colours");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<double>("value");
    QTest::newRow("1") << "1" << true << 100.0;
    QTest::newRow("4") << "4" << true << 400.0;
    QTest::newRow("5 names no column") << "5" << true << 0.0;
    QTest::newRow("none chosen") << "" << true << 0.0;
    QTest::newRow("not ticked") << "2" << false << 0.0;
}

void TstDecalPricing::screenColours()
{
    QFETCH(QString, colours);
    QFETCH(bool, ticked);
    const Grid grid = {{100, {1, 2, 3, 4}}, {500, {0.5, 1, 1.5, 2}}};
    Job j;
    j.quantity = 100;
    j.screen = ticked;
    j.colours = colours;
    const decal::Decal d = decal::decal(j, std::nullopt, {}, grid, false, 0);
    QTEST(d.screen, "value");
    // No supplement row and no firing grid are given, so the screen value must be the whole
    // labour.
    QCOMPARE(d.labour, d.screen);
}

void TstDecalPricing::wholeChain()
{
    Job j = firingOnly(200);
    j.surface = 2.5;
    j.applications = 1;
    const Supplement s{0.5, 0.25, 10};
    // Surface: 200 x 2.5 x 0.5 = 250. Application: 200 x 1 x 0.25 = 50. Firing: 50 + 100 x 100 /
    // 400 = 75. The labour of 375 gives a discount of 37.5, and the material priced below stays
    // out of its base.
    const decal::Decal d = decal::decal(j, s, kFiring, {}, true, 10);
    QCOMPARE(d.surface, 250.0);
    QCOMPARE(d.application, 50.0);
    QCOMPARE(d.firing, 75.0);
    QCOMPARE(d.screen, 0.0);
    QCOMPARE(d.labour, 375.0);
    QCOMPARE(d.discount, 37.5);
    const double material = materialValue(20, 0.25, 200);
    QCOMPARE(material, 60.0);
    // The sheet's terms in their order: labour, discount, material, supplementary labour, layout,
    // subcontracted labour.
    const SheetPrice p = sheetPrice({d.labour, -d.discount, material, 0, 10, 0}, -0.5);
    QCOMPARE(p.computed, 407.5);
    QCOMPARE(p.final, 407.0);
    // A final client's percent takes nothing off.
    QCOMPARE(decal::decal(j, s, kFiring, {}, false, 10).discount, 0.0);
}

void TstDecalPricing::surfaceKeepsItsDigits()
{
    Job j;
    j.quantity = 1;
    j.surface = 1;
    // Rounding to cents at this step would give 0.33, and the lost digits would pass into the
    // labour.
    const decal::Decal d = decal::decal(j, Supplement{0.333, 0, 0}, {}, {}, false, 0);
    QCOMPARE(d.surface, 0.333);
    QCOMPARE(d.labour, 0.333);
    // Without the supplement row neither surface nor applications cost anything.
    j.applications = 3;
    QCOMPARE(decal::decal(j, std::nullopt, {}, {}, false, 0).labour, 0.0);
}

void TstDecalPricing::finalPriceHalvesToEven()
{
    QCOMPARE(sheetPrice({0.125}, 0).final, 0.12);
    QCOMPARE(sheetPrice({0.375}, 0).final, 0.38);
}

QTEST_APPLESS_MAIN(TstDecalPricing)
#include "tst_decal_pricing.moc"
