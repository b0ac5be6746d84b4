// Brokering's price as a pure function: each supplier's resale value rounded before the rows are
// added, the discount percent shown (whatever the client's type), and the sheet's price over them, on the worked examples.

#include "technologies/pricing/BrokeringPricing.h"
#include "technologies/pricing/SheetPricing.h"

#include <QTest>

using namespace pricing;

using Rows = std::array<SupplierRow, 4>;
using Values = std::array<double, 4>;
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Values)

class TstBrokeringPricing : public QObject {
    Q_OBJECT
private slots:
    void brokeringChain_data();
    void brokeringChain();
};

void TstBrokeringPricing::brokeringChain_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("correction");
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("final");
    const Rows two = {{{2.5, 20}, {0.333, 10}, {}, {}}};
    QTest::newRow("a discount") << 100.0 << two << 5.0 << 0.2 << Values{300, 36.63, 0, 0} << 336.63
                                          << 16.83 << 319.8 << 320.0;
    QTest::newRow("a final client's percent of 0") << 100.0 << two << 0.0 << 0.2 << Values{300, 36.63, 0, 0}
                                             << 336.63 << 0.0 << 336.63 << 336.83;
    QTest::newRow("each row rounded, halves to even, before the sum")
        << 1.0 << Rows{{{0.125, 0}, {0.125, 0}, {}, {}}} << 0.0 << 0.0 << Values{0.12, 0.12, 0, 0} << 0.24
        << 0.0 << 0.24 << 0.24;
    QTest::newRow("an odd half rounds up") << 1.0 << Rows{{{0.375, 0}, {}, {}, {}}} << 0.0 << 0.0
                                           << Values{0.38, 0, 0, 0} << 0.38 << 0.0 << 0.38 << 0.38;
    QTest::newRow("all four suppliers") << 10.0 << Rows{{{1, 10}, {2, 0}, {0.5, 100}, {3, 5}}} << 10.0 << 0.0
                                        << Values{11, 20, 10, 31.5} << 72.5 << 7.25 << 65.25 << 65.25;
    QTest::newRow("no quantity") << 0.0 << two << 5.0 << 1.0 << Values{} << 0.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("a discount's half to even") << 1.0 << Rows{{{0.5, 0}, {}, {}, {}}} << 5.0 << 0.0
                                               << Values{0.5, 0, 0, 0} << 0.5 << 0.02 << 0.48 << 0.48;
    // A percent typed with no client type, or for a final client, is priced as it stands.
    QTest::newRow("a percent whatever the type") << 55.0 << Rows{{{1, 0}, {}, {}, {}}} << 7.0 << 0.0
                                                 << Values{55, 0, 0, 0} << 55.0 << 3.85 << 51.15 << 51.15;
}

void TstBrokeringPricing::brokeringChain()
{
    QFETCH(double, quantity);
    QFETCH(Rows, rows);
    QFETCH(double, percent);
    QFETCH(double, correction);
    const Brokering b = brokering(quantity, rows, percent);
    QTEST(b.values, "values");
    QTEST(b.value, "value");
    QTEST(b.discount, "discount");
    // The sheet's price: the brokering value less the discount, then the correction.
    const SheetPrice p = sheetPrice({b.value, -b.discount}, correction);
    QTEST(p.computed, "computed");
    QTEST(p.final, "final");
}

QTEST_APPLESS_MAIN(TstBrokeringPricing)
#include "tst_brokering_pricing.moc"
