// The sheets' prices as pure functions, on the worked examples and the edges that matter.

#include "technologies/pricing/Breaks.h"
#include "technologies/pricing/DigitalPricing.h"
#include "technologies/pricing/OffsetPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

#include <optional>

using namespace pricing;

// Covers the functions that the offset and digital sheets build on: interpolation over quantity
// breaks, the sum of a sheet's terms, percentages, the check of hours against labour, and the
// paper, film and finishing amounts. Most tests read a table filled by the method of the same name
// ending in _data, while the short ones compare directly. The expected values are written out by
// hand, with many cases placed on a bound or on an exact half, where a change of comparison or
// rounding would show first.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The second number is the price of the whole quantity, not of one piece.
const std::vector<Break> kBreaks = {{1000, 250}, {5000, 700}, {10000, 1100}};

}  // namespace

class TstPricing : public QObject {
    Q_OBJECT
private slots:
    void interpolation_data();
    void interpolation();
    void sheetPrice_data();
    void sheetPrice();
    void subcontractedAndDiscount();  // and procured material
    void duration_data();
    void duration();
    void offsetMaterials();
    void labourColumns_data();
    void labourColumns();
    void digitalLabour_data();
    void digitalLabour();
    void digitalMaterials();
    void finishing_data();
    void finishing();
};

void TstPricing::interpolation_data()
{
    QTest::addColumn<std::vector<Break>>("breaks");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("price");
    // Zero is a case of its own and costs nothing, while any small or even negative quantity pays
    // the first break's price.
    QTest::newRow("no formats") << kBreaks << 0.0 << 0.0;
    QTest::newRow("below the first break") << kBreaks << 400.0 << 250.0;
    QTest::newRow("a negative quantity") << kBreaks << -5.0 << 250.0;
    QTest::newRow("on a break") << kBreaks << 1000.0 << 250.0;
    // Halfway from 1000 to 5000, so halfway from 250 to 700: 250 + 450 x 2000 / 4000 = 475.
    QTest::newRow("between breaks") << kBreaks << 3000.0 << 475.0;
    QTest::newRow("between breaks, rounded") << kBreaks << 2500.5 << 418.81;
    QTest::newRow("between the last two") << kBreaks << 7333.0 << 886.64;
    QTest::newRow("on the last break") << kBreaks << 10000.0 << 1100.0;
    // The last break's price per piece is carried on: 12500 x 1100 / 10000 = 1375.
    QTest::newRow("beyond the last break") << kBreaks << 12500.0 << 1375.0;
    QTest::newRow("no table") << std::vector<Break>{} << 3000.0 << 0.0;
    // A break of no quantity would divide by nothing: it prices nothing.
    QTest::newRow("a break of no quantity is left out")
        << std::vector<Break>{{0, 999}, {1000, 250}, {5000, 700}} << 500.0 << 250.0;
    // With its only break left out the table counts as empty, so the price is 0 and not 999.
    QTest::newRow("only a break of no quantity") << std::vector<Break>{{0, 999}} << 500.0 << 0.0;
}

void TstPricing::interpolation()
{
    QFETCH(std::vector<Break>, breaks);
    QFETCH(double, n);
    QFETCH(double, price);
    QCOMPARE(interpolate(breaks, n), price);
}

void TstPricing::sheetPrice_data()
{
    QTest::addColumn<std::vector<double>>("terms");
    QTest::addColumn<double>("correction");
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("final");
    const std::vector<double> offset = {100, 20.5, 5, 300, -30, 10, 15, 115};
    // The terms add up to 535.5, the discount being the -30 among them. The correction of -0.5
    // changes only the final price.
    QTest::newRow("the offset terms, corrected") << offset << -0.5 << 535.5 << 535.0;
    QTest::newRow("no correction") << offset << 0.0 << 535.5 << 535.5;
    // The computed price keeps its third decimal; only the final one is rounded to cents.
    QTest::newRow("a half goes to the even digit") << std::vector<double>{100.125} << 0.0 << 100.125 << 100.12;
    QTest::newRow("and up when that is even") << std::vector<double>{100.375} << 0.0 << 100.375 << 100.38;
    QTest::newRow("an order: paper, labour, discount") << std::vector<double>{50, 0, 0, 100, -10} << -5.0 << 140.0
                                                       << 135.0;
}

void TstPricing::sheetPrice()
{
    QFETCH(std::vector<double>, terms);
    QFETCH(double, correction);
    QFETCH(double, computed);
    QFETCH(double, final);
    // The namespace is needed: inside the class the plain name finds this test method, which hides
    // the function.
    const SheetPrice p = pricing::sheetPrice(terms, correction);
    QCOMPARE(p.computed, computed);
    QCOMPARE(p.final, final);
}

void TstPricing::subcontractedAndDiscount()
{
    QCOMPARE(subcontracted(100, 15), 115.0);
    QCOMPARE(subcontracted(100, 0), 100.0);
    // The percent is an addition to the amount, not a fee of its own, so nothing subcontracted
    // costs nothing.
    QCOMPARE(subcontracted(0, 15), 0.0);
    QCOMPARE(discountValue(true, 10, 475), 47.5);
    // 12.5 % of 100.1 is 12.5125, rounded to cents.
    QCOMPARE(discountValue(true, 12.5, 100.1), 12.51);
    QCOMPARE(materialValue(10, 2.5, 3), 8.25);
    QCOMPARE(materialValue(0, 0.125, 1), 0.12);
    QCOMPARE(materialValue(0, 0.375, 1), 0.38);
    QCOMPARE(materialValue(15, 2.5, 3), 8.62);  // 8.625, the half to the even digit
    // A final client has no discount, whatever percent the box still shows.
    QCOMPARE(discountValue(false, 10, 475), 0.0);
}

void TstPricing::duration_data()
{
    QTest::addColumn<double>("labour");
    QTest::addColumn<double>("hours");
    QTest::addColumn<std::optional<Norm>>("norm");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<bool>("tooShort");
    // 800 for 8 hours is 100 an hour, so 5 hours are worth 500. The tolerance of 10 % allows 450
    // to 550, both bounds included.
    const Norm norm{800, 8, 10};
    QTest::newRow("too cheap for the hours") << 440.0 << 5.0 << std::optional(norm) << true << false;
    QTest::newRow("on the lower bound") << 450.0 << 5.0 << std::optional(norm) << false << false;
    QTest::newRow("as the norm") << 500.0 << 5.0 << std::optional(norm) << false << false;
    QTest::newRow("on the upper bound") << 550.0 << 5.0 << std::optional(norm) << false << false;
    QTest::newRow("too dear for the hours") << 560.0 << 5.0 << std::optional(norm) << false << true;
    QTest::newRow("no tolerance") << 499.0 << 5.0 << std::optional(Norm{800, 8, 0}) << true << false;
    // A tolerance of -10 % swaps the bounds to 550 and 450. 500 is under the one and over the
    // other, so both flags are set: they are judged separately and do not exclude each other.
    QTest::newRow("crossed bounds") << 500.0 << 5.0 << std::optional(Norm{800, 8, -10}) << true << true;
    // Without an equipment or a norm of hours the hours are worth 0: any labour is too much.
    QTest::newRow("no equipment") << 500.0 << 5.0 << std::optional<Norm>() << false << true;
    QTest::newRow("no equipment, no labour") << 0.0 << 5.0 << std::optional<Norm>() << false << false;
    // The hours are worth 0 here, so a labour below 0 falls under the lower bound and sets the
    // opposite flag from the row for 500.
    QTest::newRow("no equipment, a labour below 0") << -20.0 << 5.0 << std::optional<Norm>() << true << false;
    // A norm of 0 hours has no hourly rate to divide out; it has to behave as if there were no
    // equipment.
    QTest::newRow("a norm of no hours") << 500.0 << 5.0 << std::optional(Norm{800, 0, 10}) << false << true;
    QTest::newRow("a norm of no hours, no labour") << 0.0 << 5.0 << std::optional(Norm{800, 0, 10}) << false << false;
    QTest::newRow("no hours typed") << 500.0 << 0.0 << std::optional(norm) << false << true;
}

void TstPricing::duration()
{
    QFETCH(double, labour);
    QFETCH(double, hours);
    QFETCH(std::optional<Norm>, norm);
    QFETCH(bool, tooLong);
    QFETCH(bool, tooShort);
    const DurationVerdict v = checkDuration(labour, hours, norm);
    QCOMPARE(v.tooLong, tooLong);
    QCOMPARE(v.tooShort, tooShort);
}

void TstPricing::offsetMaterials()
{
    // 0.25 x 500 = 125, and the 10 % waste on top makes 137.5.
    QCOMPARE(offset::paperFinal(0.25, 500, 10), 137.5);
    QCOMPARE(offset::paperFinal(0.125, 1, 0), 0.12);
    QCOMPARE(offset::paperFinal(0.25, 0, 10), 0.0);
    QCOMPARE(offset::filmPrice(0.02, 4, 600), 48.0);
    QCOMPARE(offset::filmPrice(0.02, 0, 600), 0.0);
}

void TstPricing::labourColumns_data()
{
    QTest::addColumn<QString>("combination");
    QTest::addColumn<int>("column");
    // The trailing blanks belong to the choice as listed and must not keep it from matching.
    QTest::newRow("one colour, as listed") << "1  " << 1;
    QTest::newRow("four") << "4" << 4;
    QTest::newRow("four and one") << "4+1" << 5;
    // The column is the place in the list of combinations, not a sum of colours worked out from
    // the text: "4+1" is 5 and "4+4" is 8, while a plain "5" matches nothing.
    QTest::newRow("both sides") << "4+4" << 8;
    QTest::newRow("none chosen") << "" << 0;
    QTest::newRow("not a combination") << "5" << 0;
    QTest::newRow("blanks inside") << "4 + 1" << 0;
}

void TstPricing::labourColumns()
{
    QFETCH(QString, combination);
    QFETCH(int, column);
    QCOMPARE(offset::labourColumn(combination), column);
}

// The digital labour grid of one colour, priced for a number of formats.
void TstPricing::digitalLabour_data()
{
    QTest::addColumn<std::vector<Break>>("breaks");
    QTest::addColumn<double>("formats");
    QTest::addColumn<double>("price");
    const std::vector<Break> two = {{100, 50}, {500, 150}};
    QTest::newRow("no formats") << two << 0.0 << 0.0;
    QTest::newRow("below the first break: its price") << two << 50.0 << 50.0;
    QTest::newRow("on the first break") << two << 100.0 << 50.0;
    QTest::newRow("between the breaks") << two << 300.0 << 100.0;
    QTest::newRow("on the last break") << two << 500.0 << 150.0;
    // 150 for 500 formats is 0.3 each, so 1000 formats cost 300.
    QTest::newRow("beyond: the last break's price per format") << two << 1000.0 << 300.0;
    const std::vector<Break> one = {{200, 80}};
    QTest::newRow("one break, no formats") << one << 0.0 << 0.0;
    QTest::newRow("one break, below") << one << 150.0 << 80.0;
    QTest::newRow("one break, on it") << one << 200.0 << 80.0;
    QTest::newRow("one break, beyond") << one << 300.0 << 120.0;
    // Halfway between 10 and 14.69 lies 12.345, whose half goes down to the even 12.34. The next
    // row's 12.355 goes up to 12.36, so the pair tells this rounding from always up or always
    // down.
    QTest::newRow("12.345 to the even cent") << std::vector<Break>{{100, 10}, {200, 14.69}} << 150.0 << 12.34;
    QTest::newRow("12.355 to the even cent") << std::vector<Break>{{100, 10}, {200, 14.71}} << 150.0 << 12.36;
}

void TstPricing::digitalLabour()
{
    QFETCH(std::vector<Break>, breaks);
    QFETCH(double, formats);
    QFETCH(double, price);
    QCOMPARE(interpolate(breaks, formats), price);
}

void TstPricing::digitalMaterials()
{
    QCOMPARE(digital::paperFinal(0.25, 100, 10), 27.5);
    QCOMPARE(digital::paperFinal(0.125, 1, 0), 0.12);
    QCOMPARE(digital::paperFinal(0.25, 100, -10), 22.5);  // a negative waste lowers the value
    QCOMPARE(digital::filmPrice(0.02, 4, 500), 40.0);
    QCOMPARE(digital::filmPrice(0.02, 0, 500), 0.0);
    // The digital sheet has a column lookup of its own, checked here to agree with the offset one
    // on these choices.
    QCOMPARE(digital::labourColumn("1  "), 1);
    QCOMPARE(digital::labourColumn("4+4"), 8);
    QCOMPARE(digital::labourColumn(""), 0);
    // The finishing labour is a term of the price: the discount taken off, the correction after.
    const SheetPrice p = pricing::sheetPrice({27.5, 40, 15, 100, -10, 4.75, 0, 0, 0}, -2.25);
    // 27.5 + 40 + 15 + 100 - 10 + 4.75 = 177.25, and the correction of -2.25 brings the final
    // price to 175.
    QCOMPARE(p.computed, 177.25);
    QCOMPARE(p.final, 175.0);
}

void TstPricing::finishing_data()
{
    QTest::addColumn<std::vector<double>>("pieces");  // pieces and price per piece, by pairs
    QTest::addColumn<std::vector<double>>("rows");
    QTest::addColumn<double>("total");
    // Finishing rows keep four decimals where the other amounts keep two.
    QTest::newRow("250 pieces at 0.015") << std::vector<double>{250, 0.015} << std::vector<double>{3.75} << 3.75;
    QTest::newRow("3 pieces at 0.3333, the total not rounded")
        << std::vector<double>{3, 0.3333} << std::vector<double>{0.9999} << 0.9999;
    // 3 x 0.33335 = 1.00005, a half at the fourth decimal, which goes down to the even 1.0000.
    QTest::newRow("a half of the fourth decimal to the even digit")
        << std::vector<double>{3, 0.33335} << std::vector<double>{1.0} << 1.0;
    // Repeated operations are not merged, and the total of 3.75 + 3.75 + 83.325 keeps its third
    // decimal.
    QTest::newRow("the same operation twice, priced each")
        << std::vector<double>{250, 0.015, 250, 0.015, 250, 0.3333}
        << std::vector<double>{3.75, 3.75, 83.325} << 90.825;
    QTest::newRow("no operations") << std::vector<double>{} << std::vector<double>{} << 0.0;
}

void TstPricing::finishing()
{
    QFETCH(std::vector<double>, pieces);
    QFETCH(std::vector<double>, rows);
    QFETCH(double, total);
    std::vector<double> priced;
    // Comparing i + 1 with the size lets an empty list through without a pass; size() - 1 would
    // wrap round to a huge unsigned number there.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) priced.push_back(digital::finishingRow(pieces[i], pieces[i + 1]));
    QCOMPARE(priced, rows);
    // The total is taken over the rows already rounded, so it agrees with the row values shown.
    QCOMPARE(digital::finishingTotal(priced), total);
}

// No application object is created, which is enough for tests that call plain functions and need
// no event loop.
QTEST_APPLESS_MAIN(TstPricing)
#include "tst_pricing.moc"
