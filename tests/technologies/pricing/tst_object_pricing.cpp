// Promotional objects' prices as pure functions: the worked example of a simple grid, its
// discount and labour remainder, and the edges of the grid and the colour choice.

#include "technologies/pricing/ObjectPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;
using objects::Costs;

Q_DECLARE_METATYPE(std::vector<Break>)

namespace {

// 100 pieces at 2.00, 500 at 1.50, 1000 at 1.20; the object itself costs 0.40 a piece.
const std::vector<Break> kGrid = {{100, 2.0}, {500, 1.5}, {1000, 1.2}};
constexpr double kPiece = 0.4;

}  // namespace

class TstObjectPricing : public QObject {
    Q_OBJECT
private slots:
    void catalogue_data();
    void catalogue();
    void discountAndRemainder();
    void colourColumn_data();
    void colourColumn();
};

void TstObjectPricing::catalogue_data()
{
    QTest::addColumn<std::vector<Break>>("grid");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("material");
    QTest::newRow("none: nothing") << kGrid << 0.0 << 0.0 << 0.0;
    QTest::newRow("below the first break: charged for it") << kGrid << 50.0 << 200.0 << 20.0;
    QTest::newRow("between breaks: the unit price unrounded, the total half to even") << kGrid << 250.0 << 453.12
                                                                                          << 100.0;
    QTest::newRow("between breaks") << kGrid << 300.0 << 525.0 << 120.0;
    QTest::newRow("on a break") << kGrid << 500.0 << 750.0 << 200.0;
    QTest::newRow("on the last break") << kGrid << 1000.0 << 1200.0 << 400.0;
    QTest::newRow("above the last break: its unit price for every piece") << kGrid << 1500.0 << 1800.0 << 600.0;
    QTest::newRow("negative: charged as the first break") << kGrid << -10.0 << 200.0 << -4.0;
    const std::vector<Break> one = {{200, 1.5}};
    QTest::newRow("one row, none") << one << 0.0 << 0.0 << 0.0;
    QTest::newRow("one row, below it") << one << 50.0 << 300.0 << 20.0;
    QTest::newRow("one row, on it") << one << 200.0 << 300.0 << 80.0;
    QTest::newRow("one row, above it") << one << 300.0 << 450.0 << 120.0;
    QTest::newRow("no grid") << std::vector<Break>{} << 300.0 << 0.0 << 120.0;
}

void TstObjectPricing::catalogue()
{
    QFETCH(std::vector<Break>, grid);
    QFETCH(double, n);
    QFETCH(double, price);
    QFETCH(double, material);
    QCOMPARE(objects::catalogue(grid, n), price);
    QCOMPARE(objects::material(kPiece, n), material);
}

void TstObjectPricing::discountAndRemainder()
{
    // 300 pieces for an agency at 10 %: the costs of the block only lower the labour left.
    const double price = objects::catalogue(kGrid, 300);
    const double discount = discountValue(true, 10, price);
    const SheetPrice p = sheetPrice({price, -discount}, 0);
    QCOMPARE(discount, 52.5);
    QCOMPARE(p.computed, 472.5);
    QCOMPARE(p.final, 472.5);
    QCOMPARE(objects::remainder(p.computed, discount, {.objects = objects::material(kPiece, 300)}), 405.0);
    // The percent that stands is taken whoever the client: 5 % of 190 is 9.50.
    QCOMPARE(discountOf(5, 190), 9.5);
    QCOMPARE(discountOf(10, price), discount);
    // Every cost taken off in turn, unrounded, below zero when they pass the catalogue price.
    const Costs costs{.procured = 300.1, .supplementary = 100, .mockup = 50, .subcontracted = 80.25, .objects = 120};
    QCOMPARE(objects::remainder(472.5, 52.5, costs), 525 - 300.1 - 100 - 50 - 80.25 - 120);
    QVERIFY(objects::remainder(472.5, 52.5, costs) < 0);
}

void TstObjectPricing::colourColumn_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("column");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("4") << "4" << 4;
    QTest::newRow("4+4: the fifth") << "4+4" << 5;
    QTest::newRow("blanks around") << " 4+4 " << 5;
    QTest::newRow("5 is not listed") << "5" << 0;
    QTest::newRow("4 + 4 is not the item") << "4 + 4" << 0;
    QTest::newRow("none") << "" << 0;
}

void TstObjectPricing::colourColumn()
{
    QFETCH(QString, choice);
    QFETCH(int, column);
    QCOMPARE(objects::colourColumn(choice), column);
}

QTEST_APPLESS_MAIN(TstObjectPricing)
#include "tst_object_pricing.moc"
