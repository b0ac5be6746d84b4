// Manual screen printing's prices as pure functions: the labour of the shared twelve-colour grid
// with its compounded surcharges, the discount, ink and packing, and the self-adhesive material,
// paint and film, on the worked examples and the edges that matter.

#include "technologies/pricing/ScreenPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;

Q_DECLARE_METATYPE(std::vector<ColourRow>)

namespace {

// Breaks of 100 and 500 pieces: one colour 1.5 and 0.8, two colours 2 and 1, twelve colours 9.
std::vector<ColourRow> grid()
{
    ColourRow a{100, std::vector<double>(12)}, b{500, std::vector<double>(12)};
    a.colours[0] = 1.5, a.colours[1] = 2.0, a.colours[11] = 9;
    b.colours[0] = 0.8, b.colours[1] = 1.0, b.colours[11] = 9;
    return {a, b};
}

screen::Supplement supplement()
{
    screen::Supplement s;
    s.a4 = 2, s.a4a3 = 10, s.a3a2 = 15, s.a2a1 = 20, s.b = 5, s.c = 7.5;
    return s;
}

}  // namespace

class TstScreenPricing : public QObject {
    Q_OBJECT
private slots:
    void labour_data();
    void labour();
    void surchargesCompound_data();
    void surchargesCompound();
    void amounts_data();
    void amounts();
    void materials_data();
    void materials();
    void chain();
    void duration_data();
    void duration();
};

void TstScreenPricing::labour_data()
{
    QTest::addColumn<std::vector<ColourRow>>("rows");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("oneColour");
    QTest::newRow("between the breaks") << grid() << "2  " << 200.0 << 275.0 << 183.33;
    QTest::newRow("below the first break: its total") << grid() << "2  " << 50.0 << 200.0 << 75.0;
    QTest::newRow("none: the minimum, no one colour") << grid() << "2  " << 0.0 << 200.0 << 0.0;
    QTest::newRow("on the first break") << grid() << "2  " << 100.0 << 200.0 << 150.0;
    QTest::newRow("on the last break") << grid() << "2  " << 500.0 << 500.0 << 400.0;
    QTest::newRow("beyond the last break") << grid() << "2  " << 1000.0 << 1000.0 << 800.0;
    QTest::newRow("twelve colours") << grid() << "12" << 300.0 << 2700.0 << 275.0;
    QTest::newRow("no colours chosen: one colour still stands") << grid() << "" << 200.0 << 0.0 << 183.33;
    QTest::newRow("thirteen colours") << grid() << "13" << 200.0 << 0.0 << 183.33;
    QTest::newRow("an empty grid") << std::vector<ColourRow>{} << "2  " << 200.0 << 0.0 << 0.0;
    QTest::newRow("one row, below it") << std::vector<ColourRow>{grid()[0]} << "2  " << 40.0 << 200.0 << 60.0;
    QTest::newRow("one row, beyond it") << std::vector<ColourRow>{grid()[0]} << "2  " << 150.0 << 300.0
                                        << 225.0;
}

void TstScreenPricing::labour()
{
    QFETCH(std::vector<ColourRow>, rows);
    QFETCH(QString, colours);
    QFETCH(double, n);
    const TotalValue v = colourLabour(rows, colourColumn(colours, screen::kColourColumns), n);
    QTEST(v.total, "total");
    QTEST(v.side, "oneColour");
}

void TstScreenPricing::surchargesCompound_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("labour");
    // 275 raised 10% for A4-A3, then 5% of that for process colours: 302.5 + 15.12 (half to even).
    QTest::newRow("format, then colour type") << "A4-A3" << "B-policromie" << 317.62;
    QTest::newRow("format alone") << "A2-A1" << "A-liniare fara fonta" << 330.0;
    QTest::newRow("colour type alone") << "" << "C-liniare cu fonta" << 295.62;
    QTest::newRow("blanks around the format") << " <A4 " << "" << 280.5;
    QTest::newRow("a format not listed") << "A1" << "D" << 275.0;
}

void TstScreenPricing::surchargesCompound()
{
    QFETCH(QString, format);
    QFETCH(QString, type);
    const screen::Supplement s = supplement();
    QTEST(screen::surcharged(275, screen::formatPercent(s, format), screen::colourTypePercent(s, type)), "labour");
    // Without the company's row nothing is added.
    QCOMPARE(screen::surcharged(275, screen::formatPercent({}, format), screen::colourTypePercent({}, type)), 275.0);
}

void TstScreenPricing::amounts_data()
{
    QTest::addColumn<bool>("agency");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("labour");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("ink");
    QTest::addColumn<double>("packing");
    // Packing is a percent of the one-colour total (100 here), not of the labour.
    QTest::newRow("an agency") << true << 15.0 << 250.0 << 37.5 << 37.5 << 15.0;
    QTest::newRow("a half cent to the even cent") << true << 1.0 << 12.5 << 0.12 << 0.12 << 1.0;
    QTest::newRow("three colours, packing 5%") << true << 5.0 << 280.0 << 14.0 << 14.0 << 5.0;
    QTest::newRow("a final client, percents standing") << false << 15.0 << 250.0 << 0.0 << 37.5 << 15.0;
}

void TstScreenPricing::amounts()
{
    QFETCH(bool, agency);
    QFETCH(double, percent);
    QFETCH(double, labour);
    screen::Surcharges s;
    s.labour = labour;
    s.oneColour = 100;
    s.agency = agency;
    s.discount = s.inkPercent = s.packingPercent = percent;
    const screen::Amounts a = screen::amounts(s);
    QTEST(a.discount, "discount");
    QTEST(a.ink, "ink");
    QTEST(a.packing, "packing");
}

void TstScreenPricing::materials_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("value");
    // Self-adhesive: unit price, quantity, waste %; paint: per m2, m2; film: per cm2 and colour.
    QTest::newRow("self-adhesive with waste") << "adhesive" << 2.5 << 100.0 << 10.0 << 275.0;
    QTest::newRow("self-adhesive, half to even down") << "adhesive" << 0.125 << 1.0 << 0.0 << 0.12;
    QTest::newRow("self-adhesive, half to even up") << "adhesive" << 0.125 << 3.0 << 0.0 << 0.38;
    QTest::newRow("paint") << "paint" << 12.5 << 0.75 << 0.0 << 9.375;
    QTest::newRow("paint to the stored digits") << "paint" << 0.33333 << 1.0 << 0.0 << 0.3333;
    QTest::newRow("film") << "film" << 0.02 << 2.0 << 150.0 << 6.0;
    QTest::newRow("film of no colours") << "film" << 0.02 << 0.0 << 150.0 << 0.0;
}

void TstScreenPricing::materials()
{
    QFETCH(QString, what);
    QFETCH(double, price);
    QFETCH(double, a);
    QFETCH(double, b);
    const double v = what == "adhesive" ? screen::adhesiveValue(price, a, b)
                     : what == "paint"  ? screen::paintValue(price, a)
                                        : screen::filmValue(price, a, b);
    QTEST(v, "value");
}

void TstScreenPricing::chain()
{
    // 200 pieces in two colours for an agency of 15%, A4-A3 and process colours, ink 20%, packing 5%.
    const TotalValue v = colourLabour(grid(), colourColumn("2  ", screen::kColourColumns), 200);
    const double labour = screen::surcharged(v.total, 10, 5);
    screen::Surcharges s{labour, v.side, true, 15, 20, 5};
    const screen::Amounts a = screen::amounts(s);
    QCOMPARE(a.discount, 47.64);
    QCOMPARE(a.ink, 63.52);
    QCOMPARE(a.packing, 9.17);
    // Self-adhesive, paint, film, screens, cutting, labour, -discount, size (never priced), ink,
    // packing, material; then extra labour, layout and subcontracted labour; corrected.
    const SheetPrice p = sheetPrice({275, 9.375, 6, 150, 40, labour, -a.discount, 0, a.ink, a.packing, 230, 10, 25,
                                     112.5},
                                    -0.045);
    QCOMPARE(p.computed, 1200.545);
    QCOMPARE(p.final, 1200.5);
    // Exact halves of the final price go to the even cent.
    QCOMPARE(sheetPrice({3.125}, 0).final, 3.12);
    QCOMPARE(sheetPrice({3.375}, 0).final, 3.38);
    // A discount larger than the rest makes the price negative; nothing prevents it.
    QCOMPARE(sheetPrice({100, -150}, 0).final, -50.0);
    // The material bought: 15% on 2 a piece for 100 pieces; subcontracted labour.
    QCOMPARE(materialValue(15, 2, 100), 230.0);
    QCOMPARE(subcontracted(100, 12.5), 112.5);
    QCOMPARE(subcontracted(0.125, 0), 0.12);
}

void TstScreenPricing::duration_data()
{
    QTest::addColumn<double>("labour");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<bool>("tooShort");
    // A day of 10 hours worth 500; 4 hours entered are worth 200.
    QTest::newRow("too long") << 150.0 << 10.0 << true << false;
    QTest::newRow("too short") << 230.0 << 10.0 << false << true;
    QTest::newRow("on the lower bound") << 180.0 << 10.0 << false << false;
    QTest::newRow("exact") << 200.0 << 10.0 << false << false;
    QTest::newRow("on the upper bound") << 220.0 << 10.0 << false << false;
    QTest::newRow("no tolerance, a cent off") << 200.01 << 0.0 << false << true;
}

void TstScreenPricing::duration()
{
    QFETCH(double, labour);
    QFETCH(double, tolerance);
    const DurationVerdict v = checkDuration(labour, 4, Norm{500, 10, tolerance});
    QTEST(v.tooLong, "tooLong");
    QTEST(v.tooShort, "tooShort");
}

QTEST_APPLESS_MAIN(TstScreenPricing)
#include "tst_screen_pricing.moc"
