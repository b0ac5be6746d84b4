// Every technology's stored row priced from its company's price tables without a sheet: the
// computed columns come out as the sheets show and store them for the same row (the figures the
// sheets' own tests check on screen and in the database).

#include "technologies/pricing/CarouselPricing.h"
#include "technologies/pricing/CuttingPricing.h"
#include "technologies/pricing/DecalPricing.h"
#include "technologies/pricing/ObjectPricing.h"
#include "technologies/pricing/OffsetPricing.h"
#include "technologies/pricing/PadPrintPricing.h"
#include "technologies/pricing/ResinPricing.h"
#include "technologies/pricing/ScreenPricing.h"
#include "technologies/pricing/ThermoPricing.h"

#include <QTest>

#include <tuple>

using Columns = QMap<QString, double>;
Q_DECLARE_METATYPE(Columns)

namespace {

pricing::resin::Tables resinTables(double pricePerCm2)
{
    return {{{10, 0.2}, {50, 0.15}, {100, 0.1}}, pricing::resin::Supplement{10, pricePerCm2}};
}

Columns resin(const pricing::resin::Row& row, const pricing::resin::Tables& t)
{
    const auto p = pricing::resin::price(row, t);
    return {{"supr_pret", p.surfaceValue}, {"diferenta", p.calculated}, {"pret_man", p.labour}, {"cli_val", p.discount}};
}

Columns thermo(const pricing::thermo::Row& row)
{
    const pricing::thermo::Tables t{{{10, 50, {0.02, 0.015}}, {50.01, 200, {0.015, 0.01}}}, 0.005};
    const auto p = pricing::thermo::price(row, t);
    return {{"supr_pret", p.surfaceValue}, {"pret_man", p.labour}, {"cli_val", p.discount}};
}

Columns cutting(const pricing::cutting::Row& row)
{
    const pricing::cutting::Tables t{{{1, 10, {5, 4, 3}}, {10.01, 100, {4, 3, 2}}}, 10};
    const auto p = pricing::cutting::price(row, t);
    return {{"pret_man", p.labour}, {"cli_val", p.discount}};
}

Columns padPrint(const pricing::padprint::Row& row)
{
    pricing::padprint::Tables t;
    for (auto [q, one, two] : {std::tuple{50, 1.5, 2.0}, {200, 1.0, 1.5}, {500, 0.8, 1.0}})
        t.labour.push_back({double(q), {one, two, 0, 0, 0, 0}});
    t.supplement = pricing::padprint::Supplement{10, 5, 8, 12, 20, 3};
    const auto p = pricing::padprint::price(row, t);
    return {{"pret_man", p.labour},      {"cli_val", p.amounts.discount}, {"dim_val", p.amounts.size},
            {"cer_val", p.amounts.ink},  {"imp_val", p.amounts.packing},  {"pret_int", p.amounts.intermediate}};
}

// Two positions: under 225 cm2 in one colour, over 900 cm2 in two.
Columns carousel(double quantity, const QString& objectClass, double objectPercent)
{
    pricing::carousel::Tables t;
    for (auto [q, c1, c2, c3, c4] : {std::tuple{100, 2.0, 3.0, 4.0, 5.0}, {500, 1.0, 1.6, 2.2, 2.8}, {1000, 0.8, 1.2, 1.6, 2.0}})
        t.grid.push_back({double(q), {c1, c2, c3, c4, 0, 0, 0}});
    t.supplement = pricing::carousel::Supplement{20, 10, 25, 20, 20, 8};
    pricing::carousel::Row row;
    row.job = {quantity, false, 2, {{"< 225 cmp", "1  "}, {"> 900 cmp", "2  "}, {}, {}, {}}};
    row.objectClass = objectClass;
    row.objectPercent = objectPercent;
    row.agency = true;
    row.discount = 8;
    const auto p = pricing::carousel::price(row, t);
    return {{"pret_man", p.labour}, {"ob_val", p.objectValue}, {"cli_val", p.discount}};
}

}  // namespace

class TstRowPrices : public QObject {
    Q_OBJECT
private slots:
    void storedRowsPriceAsTheSheetsShow_data();
    void storedRowsPriceAsTheSheetsShow();
};

void TstRowPrices::storedRowsPriceAsTheSheetsShow_data()
{
    QTest::addColumn<Columns>("priced");
    QTest::addColumn<Columns>("shown");
    // Resin coating: 30 pieces of 20 cm2 between the breaks of 10 and 50, an agency's 10 %.
    QTest::newRow("RAS between breaks") << resin({30, 20, true, 10}, resinTables(0.05))
                                        << Columns{{"supr_pret", 30}, {"diferenta", 105}, {"pret_man", 105}, {"cli_val", 10.5}};
    // Below the minimum order the discount is taken from the minimum.
    QTest::newRow("RAS minimum order") << resin({30, 1, true, 10}, resinTables(0.05))
                                       << Columns{{"supr_pret", 1.5}, {"diferenta", 5.25}, {"pret_man", 30}, {"cli_val", 3}};
    // The tables changed in the editor: the breaks doubled, another material price; a final client.
    QTest::newRow("RAS tables changed") << resin({30, 7, false, 0}, {{{10, 0.4}, {50, 0.3}, {100, 0.2}},
                                                                       pricing::resin::Supplement{10, 0.0123}})
                                        << Columns{{"supr_pret", 2.583}, {"diferenta", 73.5}, {"pret_man", 73.5}, {"cli_val", 0}};
    // Thermo-transfer: small shapes in the first band, large ones in the second.
    QTest::newRow("TER small shapes") << thermo({100, 8, "mici", true, 10})
                                      << Columns{{"supr_pret", 4}, {"pret_man", 16}, {"cli_val", 1.6}};
    QTest::newRow("TER no shape") << thermo({100, 8, "", true, 10})
                                  << Columns{{"supr_pret", 4}, {"pret_man", 0}, {"cli_val", 0}};
    QTest::newRow("TER second band") << thermo({200, 60, "mari", true, 10})
                                     << Columns{{"supr_pret", 60}, {"pret_man", 120}, {"cli_val", 12}};
    // Cutting: square metres priced by their band and shape size.
    QTest::newRow("TAI first band") << cutting({10, "mari", true, 10}) << Columns{{"pret_man", 50}, {"cli_val", 5}};
    QTest::newRow("TAI second band") << cutting({12, "mari", true, 10}) << Columns{{"pret_man", 48}, {"cli_val", 4.8}};
    QTest::newRow("TAI final client") << cutting({12, "mari", false, 10}) << Columns{{"pret_man", 48}, {"cli_val", 0}};
    // Pad printing: two colours on a break, medium size, ink and packing ticked at the company's
    // percents; the packing is a percent of the one-colour total.
    QTest::newRow("TAM on a break") << padPrint({"2  ", 200, true, 10, 5, true, 20, true, 3})
                                    << Columns{{"pret_man", 300}, {"cli_val", 30}, {"dim_val", 15},
                                               {"cer_val", 60},   {"imp_val", 6},  {"pret_int", 351}};
    QTest::newRow("TAM between breaks") << padPrint({"2  ", 300, true, 10, 5, true, 20, true, 3})
                                        << Columns{{"pret_man", 366.67}, {"cli_val", 36.67}, {"dim_val", 18.33},
                                                   {"cer_val", 73.33},   {"imp_val", 7.71},  {"pret_int", 429.37}};
    QTest::newRow("TAM final client") << padPrint({"1  ", 200, false, 10, 0, false, 0, false, 0})
                                      << Columns{{"pret_man", 200}, {"cli_val", 0}, {"dim_val", 0},
                                                 {"cer_val", 0},    {"imp_val", 0}, {"pret_int", 200}};
    // Carousel screen printing: 300 pieces at two positions; the object class adds or takes off.
    QTest::newRow("SERc difficult") << carousel(300, "dificil", 20)
                                    << Columns{{"pret_man", 1100.25}, {"ob_val", 220.05}, {"cli_val", 88.02}};
    QTest::newRow("SERc patches") << carousel(300, "petic", 4)
                                  << Columns{{"pret_man", 1100.25}, {"ob_val", -44.01}, {"cli_val", 88.02}};
}

void TstRowPrices::storedRowsPriceAsTheSheetsShow()
{
    QFETCH(Columns, priced);
    QFETCH(Columns, shown);
    QCOMPARE(priced.keys(), shown.keys());
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(qFuzzyCompare(1 + priced.value(it.key()), 1 + it.value()),
                 qPrintable(QString("%1: %2, shown %3").arg(it.key()).arg(priced.value(it.key())).arg(it.value())));
}

QTEST_MAIN(TstRowPrices)
#include "tst_row_prices.moc"
