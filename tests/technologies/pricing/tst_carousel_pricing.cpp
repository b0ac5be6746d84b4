// Carousel screen printing's prices as pure functions: the unit-price lookup of quantity breaks,
// the labour of the print positions, the object class and the sheet price, on the worked
// examples and the edges that matter.

#include "technologies/pricing/CarouselPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;
using carousel::Job;
using carousel::Position;
using carousel::Supplement;

Q_DECLARE_METATYPE(std::vector<Break>)
Q_DECLARE_METATYPE(Job)

namespace {

// (quantity, unit price) of one colour column.
const std::vector<Break> kBreaks = {{100, 2.0}, {500, 1.0}, {1000, 0.8}};

// The worked grid: cul1 .. cul4 at 100, 500 and 1000 pieces; cul5 .. cul7 priced apart so that a
// column taken one too far shows.
const std::vector<ColourRow> kGrid = {{100, {2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}},
                                      {500, {1.0, 1.6, 2.2, 2.8, 3.4, 4.0, 4.6}},
                                      {1000, {0.8, 1.2, 1.6, 2.0, 2.4, 2.8, 3.2}}};
const Supplement kSupplement{20, 10, 25, 20, 20, 8};

Job job(double quantity, bool dark, int positions, std::vector<Position> rows)
{
    return {quantity, dark, positions, std::move(rows)};
}

}  // namespace

class TstCarouselPricing : public QObject {
    Q_OBJECT
private slots:
    void unitPrice_data();
    void unitPrice();
    void labour_data();
    void labour();
    void withoutSupplement();
    void objectAndSheetPrice();
};

void TstCarouselPricing::unitPrice_data()
{
    QTest::addColumn<std::vector<Break>>("breaks");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("firstBreak");
    QTest::newRow("no breaks") << std::vector<Break>{} << 300.0 << 0.0 << 0.0;
    QTest::newRow("n = 0") << kBreaks << 0.0 << 0.0 << 100.0;
    QTest::newRow("below the first break: its price") << kBreaks << 60.0 << 2.0 << 100.0;
    QTest::newRow("a negative n: the first break's price") << kBreaks << -5.0 << 2.0 << 100.0;
    QTest::newRow("on the first break") << kBreaks << 100.0 << 2.0 << 100.0;
    QTest::newRow("between two breaks") << kBreaks << 300.0 << 1.5 << 100.0;
    QTest::newRow("on a middle break") << kBreaks << 500.0 << 1.0 << 100.0;
    QTest::newRow("between the last two") << kBreaks << 750.0 << 0.9 << 100.0;
    QTest::newRow("on the last break") << kBreaks << 1000.0 << 0.8 << 100.0;
    QTest::newRow("above the last: its price, no first break") << kBreaks << 250000.0 << 0.8 << 0.0;
    QTest::newRow("breaks of no quantity are left out")
        << std::vector<Break>{{0, 9.0}, {-10, 9.0}, {100, 2.0}, {500, 1.0}} << 50.0 << 2.0 << 100.0;
    QTest::newRow("one quantity twice: the first counts")
        << std::vector<Break>{{100, 2.0}, {100, 3.0}, {500, 1.0}} << 100.0 << 2.0 << 100.0;
    QTest::newRow("unrounded") << std::vector<Break>{{100, 1.0}, {400, 0.0}} << 101.0 << 1.0 - 1.0 / 300 << 100.0;
}

void TstCarouselPricing::unitPrice()
{
    QFETCH(std::vector<Break>, breaks);
    QFETCH(double, n);
    QFETCH(double, price);
    QFETCH(double, firstBreak);
    const UnitPrice u = pricing::unitPrice(breaks, n);
    QCOMPARE(u.price, price);
    QCOMPARE(u.firstBreak, firstBreak);
}

void TstCarouselPricing::labour_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<double>("labour");
    // The worked examples.
    QTest::newRow("two positions, small and large areas")
        << job(300, false, 2, {{"< 225 cmp", "1  "}, {"> 900 cmp", "2  "}}) << 1100.25;
    QTest::newRow("below the first break, dark: cul4 for 100 pieces")
        << job(60, true, 1, {{"401-900 cmp", "3  "}}) << 500.0;
    QTest::newRow("above the last break") << job(2000, false, 1, {{"225-400 cmp", "1  "}}) << 1440.0;
    QTest::newRow("three positions on a break")
        << job(500, false, 3, {{"401-900 cmp", "1  "}, {"401-900 cmp", "1  "}, {"401-900 cmp", "1  "}}) << 1200.0;
    QTest::newRow("n = 0") << job(0, false, 2, {{"< 225 cmp", "1  "}, {"> 900 cmp", "2  "}}) << 0.0;
    // Dark material: one column up, six colours from cul7.
    QTest::newRow("six colours, light: cul6") << job(500, false, 1, {{"", "6"}}) << 2000.0;
    QTest::newRow("six colours, dark: cul7") << job(500, true, 1, {{"", "6"}}) << 2300.0;
    QTest::newRow("one colour, dark: cul2") << job(500, true, 1, {{"", "1  "}}) << 800.0;
    // A position without colours adds nothing; the others count at the factor of all positions.
    QTest::newRow("a position without colours")
        << job(500, false, 2, {{"401-900 cmp", ""}, {"401-900 cmp", "2  "}}) << 720.0;
    QTest::newRow("seven colours name no column") << job(500, false, 1, {{"", "7"}}) << 0.0;
    QTest::newRow("no positions") << job(500, false, 0, {}) << 0.0;
    QTest::newRow("only the positions chosen count")
        << job(500, false, 1, {{"", "1  "}, {"", "6"}}) << 500.0;
    QTest::newRow("five positions: 60 %")
        << job(1000, false, 5, std::vector<Position>(5, {"401-900 cmp", "1  "})) << 2400.0;
    QTest::newRow("four positions: 70 %, between breaks")
        << job(333, false, 4, std::vector<Position>(4, {"> 900 cmp", "1  "})) << 1652.1;
    QTest::newRow("blanks around an area") << job(500, false, 1, {{" < 225 cmp ", "1"}}) << 400.0;
}

void TstCarouselPricing::labour()
{
    QFETCH(Job, job);
    QFETCH(double, labour);
    QCOMPARE(carousel::labour(kGrid, kSupplement, job), labour);
}

// No supplement row: no area changes a unit price; no grid: no labour.
void TstCarouselPricing::withoutSupplement()
{
    const Job j = job(300, false, 2, {{"< 225 cmp", "1  "}, {"> 900 cmp", "2  "}});
    QCOMPARE(carousel::labour(kGrid, std::nullopt, j), 1026.0);  // 300 x (1.5 + 2.3) x 90 %
    QCOMPARE(carousel::labour({}, kSupplement, j), 0.0);
}

// The worked example continued: "dificil" at 20 % adds, "petic" at 20 % takes off; an agency's
// 8 % discount; the sheet price adds labour, object value and the common block, less the discount.
void TstCarouselPricing::objectAndSheetPrice()
{
    const double labour = 1100.25;
    QCOMPARE(carousel::objectValue("dificil", 20, labour), 220.05);
    QCOMPARE(carousel::objectValue(" petic ", 20, labour), -220.05);
    QCOMPARE(carousel::objectValue("normal", 0, labour), 0.0);
    QCOMPARE(carousel::objectValue("", 20, labour), 220.05);
    const double discount = discountValue(true, 8, labour);
    QCOMPARE(discount, 88.02);
    QCOMPARE(discountValue(false, 8, labour), 0.0);
    SheetPrice p = sheetPrice({labour, carousel::objectValue("dificil", 20, labour), -discount}, 0);
    QCOMPARE(p.computed, 1232.28);
    QCOMPARE(p.final, 1232.28);
    p = sheetPrice({labour, carousel::objectValue("petic", 20, labour), -discount}, 0);
    QCOMPARE(p.final, 792.18);
    // The material: 2 a piece for 500 pieces at the agent's 10 %.
    QCOMPARE(materialValue(10, 2, 500), 1100.0);
}

QTEST_MAIN(TstCarouselPricing)
#include "tst_carousel_pricing.moc"
