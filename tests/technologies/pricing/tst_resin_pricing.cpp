// Resin coating's prices as pure functions: the calculated and labour price of the worked breaks
// with the minimum order, the surface value, and the sheet's chain on top of them (discount,
// material, duration check).

#include "technologies/pricing/ResinPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;

// Data-driven slots check the labour, the surface value and the duration verdict row by row, and
// one plain slot follows a single sheet from labour to price. Qt Test calls a slot ending in _data
// before the slot it is named after, which then runs once per row and fetches the columns by name,
// so names and types must match on both sides. The declaration below lets a list of breaks travel
// through such a table as a QVariant.
Q_DECLARE_METATYPE(std::vector<Break>)

namespace {

// (pieces, price per cm2) of the worked example.
const std::vector<Break> kBreaks = {{10, 0.2}, {50, 0.15}, {100, 0.1}};

}  // namespace

class TstResinPricing : public QObject {
    Q_OBJECT
private slots:
    void labour_data();
    void labour();
    void surfaceValue_data();
    void surfaceValue();
    void sheetChain();
    void durationBounds_data();
    void durationBounds();
};

// Between breaks the unit price runs on the line, not the total: 30 pieces lie halfway from 0.2 to
// 0.15, so 0.175 x 20 x 30 = 105, where a line between the totals of 40 and 150 would give 95.
void TstResinPricing::labour_data()
{
    QTest::addColumn<std::vector<Break>>("breaks");
    QTest::addColumn<double>("surface");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("calculated");
    QTest::addColumn<double>("labour");
    QTest::newRow("no pieces: the minimum") << kBreaks << 20.0 << 0.0 << 0.0 << 30.0;
    // The first break's 10 pieces are charged: 10 x 20 x 0.2 = 40.
    QTest::newRow("below the first break: charged for its pieces") << kBreaks << 20.0 << 5.0 << 40.0 << 40.0;
    QTest::newRow("a negative quantity likewise") << kBreaks << 20.0 << -3.0 << 40.0 << 40.0;
    QTest::newRow("between two breaks: on the line") << kBreaks << 20.0 << 30.0 << 105.0 << 105.0;
    QTest::newRow("on a break") << kBreaks << 20.0 << 50.0 << 150.0 << 150.0;
    QTest::newRow("between the last two") << kBreaks << 20.0 << 75.0 << 187.5 << 187.5;
    QTest::newRow("above the last: its price for every piece") << kBreaks << 20.0 << 200.0 << 400.0 << 400.0;
    QTest::newRow("a small job: the minimum") << kBreaks << 1.0 << 5.0 << 2.0 << 30.0;
    QTest::newRow("no surface: the minimum") << kBreaks << 0.0 << 50.0 << 0.0 << 30.0;
    QTest::newRow("no breaks: the minimum") << std::vector<Break>{} << 20.0 << 50.0 << 0.0 << 30.0;
    QTest::newRow("just below the minimum") << std::vector<Break>{{1, 29.99}} << 1.0 << 1.0 << 29.99 << 30.0;
    QTest::newRow("the minimum itself is copied") << std::vector<Break>{{1, 30.0}} << 1.0 << 1.0 << 30.0 << 30.0;
    // 0.125 is exact in binary, so this is a true tie and goes to 0.12; rounding halves up would
    // give 0.13.
    QTest::newRow("rounded once, halves to even") << std::vector<Break>{{1, 0.125}} << 1.0 << 1.0 << 0.12 << 30.0;
    QTest::newRow("a surface with decimals") << kBreaks << 12.5 << 200.0 << 250.0 << 250.0;
}

void TstResinPricing::labour()
{
    QFETCH(std::vector<Break>, breaks);
    QFETCH(double, surface);
    QFETCH(double, n);
    QFETCH(double, calculated);
    QFETCH(double, labour);
    const resin::Labour l = resin::labour(breaks, surface, n);
    QCOMPARE(l.calculated, calculated);
    QCOMPARE(l.labour, labour);
}

void TstResinPricing::surfaceValue_data()
{
    QTest::addColumn<double>("pricePerCm2");
    QTest::addColumn<double>("surface");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("value");
    QTest::newRow("worked example") << 0.05 << 20.0 << 30.0 << 30.0;
    // 0.0125 x 3 x 7 keeps its four decimals, so rounding to cents inside the function would fail
    // this row.
    QTest::newRow("not rounded") << 0.0125 << 3.0 << 7.0 << 0.2625;
    QTest::newRow("no pieces") << 0.05 << 20.0 << 0.0 << 0.0;
}

void TstResinPricing::surfaceValue()
{
    QFETCH(double, pricePerCm2);
    QFETCH(double, surface);
    QFETCH(double, n);
    QFETCH(double, value);
    QCOMPARE(resin::surfaceValue(pricePerCm2, surface, n), value);
}

// The worked sheet: 30 pieces of 20 cm2, an agency at 10 %; the material bought at 2 with the
// agent's 15 % on the 30 pieces.
void TstResinPricing::sheetChain()
{
    const resin::Labour l = resin::labour(kBreaks, 20, 30);
    const double discount = discountValue(true, 10, l.labour);
    QCOMPARE(discount, 10.5);
    // sheetPrice adds up its terms, so the discount has to go in with a minus sign.
    QCOMPARE(sheetPrice({l.labour, -discount}, 0).computed, 94.5);
    QCOMPARE(discountValue(false, 10, l.labour), 0.0);
    // The discount is taken from the labour after the minimum.
    QCOMPARE(discountValue(true, 10, resin::labour(kBreaks, 1, 5).labour), 3.0);
    // 2 raised by 15 % is 2.3, and 30 pieces make 69; on top of 105 - 10.5 that gives 163.5.
    const double material = materialValue(15, 2, 30);
    QCOMPARE(material, 69.0);
    QCOMPARE(sheetPrice({l.labour, -discount, material}, 0).computed, 163.5);
}

// A norm of 100 for 10 hours, 5 hours typed, 10 % admitted: the hours are worth 50.
void TstResinPricing::durationBounds_data()
{
    QTest::addColumn<double>("labour");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<bool>("tooShort");
    QTest::newRow("40: too many hours") << 40.0 << true << false;
    QTest::newRow("45: on the lower bound") << 45.0 << false << false;
    QTest::newRow("50: fits") << 50.0 << false << false;
    QTest::newRow("55: on the upper bound") << 55.0 << false << false;
    QTest::newRow("60: too few hours") << 60.0 << false << true;
}

void TstResinPricing::durationBounds()
{
    QFETCH(double, labour);
    QFETCH(bool, tooLong);
    QFETCH(bool, tooShort);
    // The tolerance is a percent of what the hours are worth, 100 / 10 x 5 = 50, so 45 to 55
    // passes with both ends included. Labour below that range means too many hours, above it too
    // few.
    const DurationVerdict v = checkDuration(labour, 5, Norm{100, 10, 10});
    QCOMPARE(v.tooLong, tooLong);
    QCOMPARE(v.tooShort, tooShort);
}

// The moc include has to follow because the Q_OBJECT class is declared in this source file, not in
// a header.
QTEST_MAIN(TstResinPricing)
#include "tst_resin_pricing.moc"
