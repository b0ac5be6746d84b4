// Thermo-transfer prices as pure functions: the worked example and its variations through the
// whole chain (labour, agency discount, surface value, material, price) and the edges of the
// band lookup that matter.

#include "technologies/pricing/SheetPricing.h"
#include "technologies/pricing/ThermoPricing.h"

#include <QTest>

using namespace pricing;

Q_DECLARE_METATYPE(std::vector<Band>)

namespace {

// (smin, smax, small shapes, large shapes) per cm2, and the material's price per cm2.
const std::vector<Band> kBands = {{10, 50, {0.02, 0.015}}, {50.01, 200, {0.015, 0.01}}};
const double kPricePerCm2 = 0.005;
const double kAgencyDiscount = 10;

}  // namespace

class TstThermoPricing : public QObject {
    Q_OBJECT
private slots:
    void chain_data();
    void chain();
    void edges_data();
    void edges();
};

void TstThermoPricing::chain_data()
{
    QTest::addColumn<double>("surface");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<double>("supplier");  // material bought at 20% over this, per piece
    QTest::addColumn<double>("labour");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("surfaceValue");
    QTest::addColumn<double>("price");
    // 100 pieces throughout.
    QTest::newRow("small shapes below the first band") << 8.0 << "mici" << 0.0 << 16.0 << 1.6 << 4.0 << 14.4;
    QTest::newRow("large shapes") << 8.0 << "mari" << 0.0 << 12.0 << 1.2 << 4.0 << 10.8;
    QTest::newRow("in the second band") << 60.0 << "mici" << 0.0 << 90.0 << 9.0 << 30.0 << 81.0;
    QTest::newRow("in the gap between bands") << 50.005 << "mici" << 0.0 << 0.0 << 0.0 << 25.0 << 0.0;
    QTest::newRow("above the last band") << 250.0 << "mici" << 0.0 << 0.0 << 0.0 << 125.0 << 0.0;
    QTest::newRow("material bought") << 8.0 << "mici" << 1.5 << 16.0 << 1.6 << 4.0 << 194.4;
}

void TstThermoPricing::chain()
{
    QFETCH(double, surface);
    QFETCH(QString, shape);
    QFETCH(double, supplier);
    QFETCH(double, labour);
    QFETCH(double, discount);
    QFETCH(double, surfaceValue);
    QFETCH(double, price);
    const double n = 100;
    const double l = thermo::labour(kBands, surface, shape, n);
    QCOMPARE(l, labour);
    const double d = discountValue(true, kAgencyDiscount, l);
    QCOMPARE(d, discount);
    QCOMPARE(thermo::surfaceValue(surface, n, kPricePerCm2), surfaceValue);
    const double material = supplier > 0 ? materialValue(20, supplier, n) : 0;
    if (supplier > 0) QCOMPARE(material, 180.0);
    // The surface value is kept beside the price, never in it.
    QCOMPARE(sheetPrice({l, -d, material}, 0).final, price);
}

void TstThermoPricing::edges_data()
{
    QTest::addColumn<std::vector<Band>>("bands");
    QTest::addColumn<double>("surface");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("labour");
    QTest::newRow("no shape chosen") << kBands << 8.0 << "" << 100.0 << 0.0;
    QTest::newRow("another shape text") << kBands << 8.0 << "Mici" << 100.0 << 0.0;
    QTest::newRow("blanks around the shape") << kBands << 8.0 << " mari " << 100.0 << 12.0;
    QTest::newRow("no surface, a band from 0") << std::vector<Band>{{0, 50, {0.02, 0.015}}} << 0.0 << "mici" << 100.0 << 0.0;
    QTest::newRow("on a lower bound") << kBands << 10.0 << "mici" << 100.0 << 20.0;
    QTest::newRow("on an upper bound") << kBands << 200.0 << "mari" << 100.0 << 200.0;
    QTest::newRow("a bound two bands share: the lower band")
        << std::vector<Band>{{10, 50, {0.02, 0.015}}, {50, 200, {0.015, 0.01}}} << 50.0 << "mici" << 100.0 << 100.0;
    QTest::newRow("no pieces") << kBands << 8.0 << "mici" << 0.0 << 0.0;
    QTest::newRow("no bands") << std::vector<Band>{} << 8.0 << "mici" << 100.0 << 0.0;
    // Rounded once: 0.0123 x 7 x 11 = 0.9471 is 0.95; the surface's price rounded first (0.14)
    // would make it 0.98.
    QTest::newRow("rounded once") << std::vector<Band>{{10, 50, {0.0123, 0.015}}} << 11.0 << "mici" << 7.0 << 0.95;
}

void TstThermoPricing::edges()
{
    QFETCH(std::vector<Band>, bands);
    QFETCH(double, surface);
    QFETCH(QString, shape);
    QFETCH(double, quantity);
    QFETCH(double, labour);
    QCOMPARE(thermo::labour(bands, surface, shape, quantity), labour);
    if (quantity == 0) QCOMPARE(thermo::surfaceValue(surface, quantity, kPricePerCm2), 0.0);
}

QTEST_MAIN(TstThermoPricing)
#include "tst_thermo_pricing.moc"
