// Miscellaneous labour's price as a pure function: each row rounded before the rows are added,
// the agency's discount, and the sheet's price over them, on the worked examples.

#include "technologies/pricing/MiscPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;

using Rows = std::array<MiscRow, 15>;
// Prices sheets of fifteen rows, from the rounded value of each row through the total and the
// discount to the sheet's final price. One table drives one test, and the rows helper fills up the
// sheets that give only their first rows. The alias Rows is needed here because the comma in the
// array type would split the macro's argument.
Q_DECLARE_METATYPE(Rows)

class TstMiscPricing : public QObject {
    Q_OBJECT
private slots:
    void miscChain_data();
    void miscChain();
};

namespace {

// The first rows given, the others as a new sheet holds them: quantity 1 at price 0.
Rows rows(std::initializer_list<MiscRow> first)
{
    Rows r;
    // The filler rows are worth 1 x 0 = 0, so they leave the total alone.
    r.fill({1, 0});
    std::size_t i = 0;
    // The index is not checked against the array, so a caller may give at most fifteen rows.
    for (const MiscRow& m : first) r[i++] = m;
    return r;
}

}  // namespace

void TstMiscPricing::miscChain_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("agency");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("correction");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("final");
    const Rows two = rows({{3, 0.875}, {1, 2.125}});
    // 3 x 0.875 = 2.625 becomes 2.62 and 2.125 becomes 2.12, which add up to 4.74. Rounding after
    // the sum would give 4.75.
    QTest::newRow("halves to even, an agency's discount")
        << two << true << 10.0 << 0.0 << 2.62 << 2.12 << 4.74 << 0.47 << 4.27 << 4.27;
    QTest::newRow("a final client has none") << two << false << 10.0 << 0.0 << 2.62 << 2.12 << 4.74 << 0.0 << 4.74 << 4.74;
    QTest::newRow("a correction below the price") << rows({{4, 25}}) << false << 0.0 << -10.0 << 100.0 << 0.0 << 100.0
                                                   << 0.0 << 100.0 << 90.0;
    QTest::newRow("a new sheet: the correction alone") << rows({}) << true << 10.0 << 2.5 << 0.0 << 0.0 << 0.0 << 0.0
                                                        << 0.0 << 2.5;
    QTest::newRow("a quantity of 0 is worth nothing") << rows({{0, 7.5}, {2, 0.005}}) << false << 0.0 << 0.0 << 0.0 << 0.01
                                                       << 0.01 << 0.0 << 0.01 << 0.01;
    Rows all;
    // 3 x 0.125 = 0.375 is rounded to 0.38, and fifteen of these make 5.7; the unrounded values
    // would add up to 5.625.
    all.fill({3, 0.125});
    QTest::newRow("all fifteen rows, the total of the rounded values")
        << all << true << 10.0 << 0.0 << 0.38 << 0.38 << 5.7 << 0.57 << 5.13 << 5.13;
}

void TstMiscPricing::miscChain()
{
    // This local hides the rows helper for the rest of the method.
    QFETCH(Rows, rows);
    QFETCH(bool, agency);
    QFETCH(double, percent);
    QFETCH(double, correction);
    const Misc m = misc(rows, agency, percent);
    QTEST(m.values[0], "first");
    QTEST(m.values[1], "second");
    QTEST(m.total, "total");
    QTEST(m.discount, "discount");
    const SheetPrice p = sheetPrice({m.total, -m.discount}, correction);
    QTEST(p.computed, "computed");
    QTEST(p.final, "final");
}

QTEST_APPLESS_MAIN(TstMiscPricing)
#include "tst_misc_pricing.moc"
