// The labour value of orders without a database: each technology row keeps only its own amounts,
// screen printing is merged into one line, the order's own rows carry S, G and M + T + D, and every
// order's lines add up to its prices less its purchased costs plus D. The commissions' labour value
// comes from the same row functions.

#include "profit/Valuation.h"

#include <QtTest>

#include <initializer_list>
#include <utility>

using namespace profit;
using core::Decimal;

namespace {

// The parse result is dereferenced unchecked, so every text passed in must be a valid decimal.
// Writing amounts as text keeps values such as 0.3333 exact, where a double would not.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

using Amounts = std::initializer_list<std::pair<const char*, const char*>>;

// Base of the other row builders. Amounts are keyed by database column name, and a column left out
// counts as nothing in the expected figures: a carousel row with just its price of 800 is worth
// 800.
TechnologyRow row(const char* code, Amounts amounts, const char* clientType = "F")
{
    TechnologyRow r;
    // The code is not the suffix used in column names: SERc has its price in pret_SER_car, and
    // TIPd shares pret_TIP with TIP. A mistyped code stops at the assertion in builds that keep
    // assertions.
    r.technology = core::technologyCoded(QLatin1String(code));
    Q_ASSERT(r.technology);
    for (const auto& [column, value] : amounts) r.amounts.insert(QLatin1String(column), dec(value));
    r.clientType = QLatin1String(clientType);
    return r;
}

// The object code is set whatever the name, so an empty `name` stands for a code that finds no
// catalogue entry, not for a row without an object.
TechnologyRow object(Amounts amounts, std::optional<QString> name)
{
    TechnologyRow r = row("OBI", amounts);
    r.object = QStringLiteral("5");
    r.objectName = std::move(name);
    return r;
}

// `inUse` is given apart from the prices so that a row can hold prices in slots beyond the count,
// or a count beyond its slots. Prices fill furn1_pret, furn2_pret and so on, in the order given.
TechnologyRow brokering(const char* price, int inUse, std::initializer_list<const char*> prices, bool diaries = false)
{
    TechnologyRow r = row("INT", {{"pret_INT", price}});
    int j = 0;
    for (const char* p : prices) r.amounts.insert(QStringLiteral("furn%1_pret").arg(++j), dec(p));
    r.suppliers = inUse;
    r.diaries = diaries;
    return r;
}

// Rows stay in the order passed, which lets a test enter them out of valuation order. `discount`
// is a percentage of the self-adhesive material: 10 on an aut_pretf of 200 gives D 20.
OrderRows order(const char* quantity, std::vector<TechnologyRow> rows, const char* discount = "0")
{
    OrderRows o;
    o.header.key = {"1", "2024", QDate(2024, 3, 5), 7};
    o.header.quantity = dec(quantity);
    o.rows = std::move(rows);
    o.supplierDiscountPercent = dec(discount);
    return o;
}

// The decal of the worked example: L 327, S 15, G 25, M 10, T 3.
TechnologyRow decal()
{
    // These figures hold for a quantity of 100: material 0.5 x 100 = 50, M 20 % of it = 10, T 10 %
    // of 30 = 3, so L = 500 - 40 - 50 - 30 - 15 - 25 - 10 - 3 = 327.
    return row("DEC", {{"pret_DEC", "500"}, {"supr_pret", "40"}, {"mat_furn", "0.5"}, {"mat_proc", "20"},
                       {"man_tert_pret", "30"}, {"man_tert_proc", "10"}, {"sup_val", "15"}, {"pret_mac", "25"}});
}

// The object of the worked example: L 250 with its own extras, 176 without; S 25, G 15, M 30, T 4.
TechnologyRow promotional(std::optional<QString> name)
{
    // Also for a quantity of 100: 500 - 150 of material - 40 - 60 = 250. Taking off S 25, G 15, M
    // 20 % of 150 = 30 and T 10 % of 40 = 4 leaves 176.
    return object({{"pret_OBI", "500"}, {"mat_furn", "1.5"}, {"mat_proc", "20"}, {"man_tert_pret", "40"},
                   {"man_tert_proc", "10"}, {"pret_mat", "60"}, {"sup_val", "25"}, {"pret_mac", "15"}},
                  std::move(name));
}

// It has no costs or extras, so its 800 reaches a line unchanged and shows at once whether it was
// merged: 176 + 800 = 976.
TechnologyRow carousel()
{
    return row("SERc", {{"pret_SER_car", "800"}});
}

// L is the price less the self-adhesive material and the fixed 5 of vop_pret: 100 - 40 - 5 = 55.
// The material is also the base of D.
TechnologyRow manual(const char* price, const char* selfAdhesive)
{
    return row("SERm", {{"pret_SER_msa", price}, {"aut_pretf", selfAdhesive}, {"vop_pret", "5"}});
}

// "modality:labour" of each line, blank-separated.
QString linesOf(const OrderValuation& v)
{
    // Lines are joined in the order the valuation returns them, so a comparison checks their order
    // as well as their amounts. A line without a modality starts with the bare colon, as in
    // ":176".
    QStringList out;
    for (const OrderLine& l : v.lines) out << l.modality + ':' + l.labour.toText();
    return out.join(' ');
}

// The final prices less the purchased costs, plus D, worked from the rows as the sheets hold them.
Decimal grossPlusDiscount(const OrderRows& o, const OrderValuation& v)
{
    Decimal sum = v.supplierDiscount;
    for (const TechnologyRow& r : o.rows) sum += grossOf(o.header, r);
    return sum;
}

}  // namespace

namespace QTest {
// Lets a failed QCOMPARE of two decimals print their values. Qt Test releases the returned text
// with delete[], hence qstrdup, and the specialization must stand before the first comparison that
// uses it.
template <>
char* toString(const core::Decimal& d)
{
    return qstrdup(d.toText().toUtf8().constData());
}
}  // namespace QTest

// Test data columns travel through QVariant, so both types must be declared before addColumn and
// QFETCH name them.
Q_DECLARE_METATYPE(profit::OrderRows)
Q_DECLARE_METATYPE(std::optional<QString>)

class TstValuation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a function with its table by the _data suffix and runs it once per row, so the
    // two must be renamed together.
    void ordersSplitIntoLines_data();
    void ordersSplitIntoLines();
    void ownAmountsOfOneRow_data();
    void ownAmountsOfOneRow();
    void objectNamesDecideTheScreenLine_data();
    void objectNamesDecideTheScreenLine();
    void mergedLineKeepsItsLeadersClientType();
    void commissionLabour_data();
    void commissionLabour();
    void supplierShareCountsItsSlotsInUse();
    void descriptionValuesInFixedOrder();
};

// Whole orders: lines in technology order, screen printing merged, then S, G, M + T + D. Each
// order's lines add up to its prices less purchased costs plus D, and the commissions' labour
// value ("corect") is the same figure.
void TstValuation::ordersSplitIntoLines_data()
{
    QTest::addColumn<OrderRows>("order");
    QTest::addColumn<QString>("lines");

    QTest::newRow("decal: own extras out of L") << order("100", {decal()}) << "03:327 04:15 05:25 02:13";
    // Cutting after the decal takes off only its own S 4, G 6, M 5, T 5: 300 - 20 - 50 - 20.
    TechnologyRow cutting = row("TAI", {{"pret_TAI", "300"}, {"mat_furn", "0.2"}, {"mat_proc", "25"},
                                        {"man_tert_pret", "50"}, {"man_tert_proc", "10"}, {"sup_val", "4"},
                                        {"pret_mac", "6"}});
    // The cutting row comes first but its line second, since lines follow the technology order. S,
    // G and M + T + D are summed over both rows: 15 + 4, 25 + 6 and 13 + 10.
    QTest::newRow("cutting entered before the decal")
        << order("100", {cutting, decal()}) << "03:327 09:210 04:19 05:31 02:23";
    // One 08 line takes all three labours: 176 + 800 + 55 = 1031. The extras are the object's
    // alone.
    QTest::newRow("object leads carousel and manual screen printing")
        << order("100", {promotional("Pix"), carousel(), manual("100", "40")}) << "08:1031 04:25 05:15 02:34";
    QTest::newRow("object and carousel, no extras on the carousel")
        << order("100", {carousel(), promotional("Pix")}) << "08:976 04:25 05:15 02:34";
    // A mouse pad has modality 07, so the carousel is not merged into it and keeps its own 800.
    QTest::newRow("mouse pad stands apart from the carousel")
        << order("100", {promotional("mouse-pad"), carousel()}) << "07:176 08:800 04:25 05:15 02:34";
    QTest::newRow("carousel leads the manual row") << order("1", {manual("100", "40"), carousel()}) << "08:855";
    // L = 100 - 80 - 5 = 15. D is 2.5 % of 80 = 2 and goes to the 02 line, so the lines total 17,
    // not 15.
    QTest::newRow("manual screen printing alone, D 2 outside L")
        << order("1", {manual("100", "80")}, "2.5") << "08:15 02:2";
    QTest::newRow("D 20 of 200 at 10 %") << order("1", {manual("300", "200")}, "10") << "08:95 02:20";
    // L = 1000 - 100 - 200 - 50 - 30 - 20 - 10 = 590; the last 10 is T, 10 % of 100.
    QTest::newRow("offset alone") << order("1", {row("TIP", {{"pret_TIP", "1000"}, {"man_tert_pret", "100"},
                                                             {"man_tert_proc", "10"}, {"har_pretf", "200"},
                                                             {"pret_film", "50"}, {"sup_val", "30"},
                                                             {"pret_mac", "20"}})})
                                  << "13:590 04:30 05:20 02:10";
    QTest::newRow("cutting: M 10 and T 5 on the commission row")
        << order("10", {row("TAI", {{"pret_TAI", "500"}, {"mat_furn", "4"}, {"mat_proc", "25"},
                                    {"man_tert_pret", "50"}, {"man_tert_proc", "10"}})})
        << "09:395 02:15";
    // supr_pret is taken off as a cost but enters no margin: M is 10 % of the material 2 x 50, and
    // L = 800 - 100 - 100 - 10.
    QTest::newRow("thermo-transfer: support value is a cost, M 10")
        << order("50", {row("TER", {{"pret_TER", "800"}, {"supr_pret", "100"}, {"mat_furn", "2"}, {"mat_proc", "10"}})})
        << "11:590 02:10";
    QTest::newRow("pad printing and offset: S of both, M of pad printing only")
        << order("10", {row("TIP", {{"pret_TIP", "200"}, {"sup_val", "5"}, {"man_tert_pret", "20"},
                                    {"man_tert_proc", "10"}}),
                        row("TAM", {{"pret_TAM", "300"}, {"sup_val", "10"}, {"mat_furn", "3"}, {"mat_proc", "10"}})})
        << "10:257 13:173 04:15 02:5";
    QTest::newRow("digital printing has no material margin")
        << order("1000", {row("TIPd", {{"pret_TIP", "90"}, {"har_pretf", "30"}, {"pret_mac", "12"}})})
        << "12:48 05:12";
    // The sup_val of 9 is neither taken off L nor shown as an 04 line, so the total still equals
    // the price.
    QTest::newRow("miscellaneous labour keeps its price, no order rows")
        << order("3", {row("DIV", {{"pret_DIV", "75.5"}, {"sup_val", "9"}})}) << "04:75.5";
    // Slots are priced per unit: 100 - (3 + 4) x 10 = 30. Counting the third slot would give -60.
    QTest::newRow("brokering, slot 3 beyond nr_furn ignored") << order("10", {brokering("100", 2, {"3", "4", "9"})})
                                                             << "06:30";
    QTest::newRow("brokering 120 less 30 and 45") << order("10", {brokering("120", 2, {"3", "4.5"})}) << "06:45";
    QTest::newRow("brokering without slots keeps its price") << order("10", {brokering("120", 0, {"3"})}) << "06:120";
    // The diaries flag changes the modality from 06 to 01, not the sum: 120 - 3 x 10 = 90.
    QTest::newRow("diaries and calendars") << order("10", {brokering("120", 1, {"3"}, true)}) << "01:90";
    // L = 50 - 100 - 20 - 0.5 = -70.5. Clamping it at zero would break the match between the lines
    // and the gross total.
    QTest::newRow("costs above the price: negative L kept")
        << order("10", {row("TAI", {{"pret_TAI", "50"}, {"mat_furn", "10"}, {"man_tert_pret", "20"},
                                    {"man_tert_proc", "2.5"}})})
        << "09:-70.5 02:0.5";
    // No rows means no lines at all, rather than lines of zero. Likewise an S, G or 02 sum of zero
    // gets no line in the cases above.
    QTest::newRow("order without rows") << order("10", {}) << "";
    // Amounts with every decimal the columns keep: q 2.5 x 0.3333 is exact, M rounds at the cent.
    QTest::newRow("four-decimal quantity and unit price")
        << order("2.5", {row("TAM", {{"pret_TAM", "10.01"}, {"mat_furn", "0.3333"}, {"mat_proc", "7"}})})
        << "10:9.11675 02:0.06";
}

void TstValuation::ordersSplitIntoLines()
{
    QFETCH(OrderRows, order);
    QFETCH(QString, lines);

    const OrderValuation v = valueOrder(order);
    QCOMPARE(linesOf(v), lines);
    // The split may move money between lines but must not create or lose any, rounding included: M
    // and T leave L by the same rounded amount that the 02 line receives.
    QCOMPARE(v.total(), grossPlusDiscount(order, v));
    QCOMPARE(profit::commissionLabour(order, BrokeringMode::Corect), v.total());
}

// One row's amounts: L without its own extras, the margins rounded half to even at the cent, the
// header's quantity (never the row's own) in costs and margins.
void TstValuation::ownAmountsOfOneRow_data()
{
    QTest::addColumn<OrderRows>("order");
    QTest::addColumn<QString>("labour");
    QTest::addColumn<QString>("materialMargin");
    QTest::addColumn<QString>("subcontractMargin");

    QTest::newRow("decal") << order("100", {decal()}) << "327" << "10" << "3";
    // 10 % of 1.25 is 0.125, a tie that goes to the even cent 0.12. L takes off the rounded
    // margin: 10 - 1.25 - 0.12 = 8.63. The next case, 0.135, ties upward to 0.14.
    QTest::newRow("material margin 0.125 to 0.12")
        << order("1", {row("TAI", {{"pret_TAI", "10"}, {"mat_furn", "1.25"}, {"mat_proc", "10"}})}) << "8.63"
        << "0.12" << "0";
    QTest::newRow("material margin 0.135 to 0.14")
        << order("1", {row("TAM", {{"pret_TAM", "10"}, {"mat_furn", "1.35"}, {"mat_proc", "10"}})}) << "8.51"
        << "0.14" << "0";
    QTest::newRow("subcontract 12.5 at 1 % to 0.12")
        << order("1", {row("RAS", {{"pret_RAS", "20"}, {"man_tert_pret", "12.5"}, {"man_tert_proc", "1"}})})
        << "7.38" << "0" << "0.12";
    TechnologyRow ownQuantity = row("TAI", {{"pret_TAI", "100"}, {"cantitate", "999"}, {"mat_furn", "2"},
                                            {"mat_proc", "10"}});
    // Material is 2 x 10 = 20 and M is 2, so L is 78. The row's cantitate of 999 would make the
    // material 1998.
    QTest::newRow("header quantity, not the row's") << order("10", {ownQuantity}) << "78" << "2" << "0";
}

void TstValuation::ownAmountsOfOneRow()
{
    QFETCH(OrderRows, order);
    QFETCH(QString, labour);
    QFETCH(QString, materialMargin);
    QFETCH(QString, subcontractMargin);

    // Values the first row by itself, without the merging and the order's own rows that valueOrder
    // adds.
    const ValuedRow v = valueRow(order.header, order.rows.front(), order.supplierDiscountPercent);
    QCOMPARE(v.labour.toText(), labour);
    QCOMPARE(v.own.materialMargin.toText(), materialMargin);
    QCOMPARE(v.own.subcontractMargin.toText(), subcontractMargin);
}

void TstValuation::objectNamesDecideTheScreenLine_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("lines");

    const QString mousePad = QStringLiteral("07:176 08:800 04:25 05:15 02:34");
    const QString merged = QStringLiteral("08:976 04:25 05:15 02:34");
    // Blanks around the name and its letter case do not matter, but the hyphen does: "MOUSE PAD"
    // is an ordinary object and merges with the carousel.
    QTest::newRow("lower case with blanks") << std::optional<QString>("  mouse-pad  ") << mousePad;
    QTest::newRow("mixed case") << std::optional<QString>("Mouse-Pad") << mousePad;
    QTest::newRow("blank for the hyphen") << std::optional<QString>("MOUSE PAD") << merged;
    QTest::newRow("another object") << std::optional<QString>("Cana") << merged;
    // Not in the catalogue: no modality, and the carousel keeps a line of its own.
    QTest::newRow("code not in the catalogue") << std::optional<QString>() << QStringLiteral(":176 08:800 04:25 05:15 02:34");
}

void TstValuation::objectNamesDecideTheScreenLine()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, lines);
    QCOMPARE(linesOf(valueOrder(order("100", {promotional(name), carousel()}))), lines);
}

void TstValuation::mergedLineKeepsItsLeadersClientType()
{
    // The object is entered last and alone has client type A, so an A on the merged line shows
    // that the leader is picked by technology order, not by entry order.
    TechnologyRow obj = promotional("Pix");
    obj.clientType = QStringLiteral("A");
    const OrderValuation v = valueOrder(order("100", {manual("100", "40"), carousel(), obj}));
    QCOMPARE(v.lines.front().clientType, QStringLiteral("A"));
    QCOMPARE(v.lines.front().technologies.size(), size_t(3));
    QCOMPARE(v.lines.front().technologies.front()->code, QStringLiteral("OBI"));
    // The valued rows keep each its own.
    QCOMPARE(v.rows.size(), size_t(3));
    // Index 1 is the carousel, which keeps its F although its labour went into a line of type A.
    QCOMPARE(v.rows[1].clientType, QStringLiteral("F"));
}

// The commissions' labour value of an order: purchased costs only; brokering by mode.
void TstValuation::commissionLabour_data()
{
    QTest::addColumn<OrderRows>("order");
    QTest::addColumn<QString>("corect");
    QTest::addColumn<QString>("gresit");

    // Corect takes the price once: 1000 - 300 - 400 = 300. Gresit takes it once per slot in use:
    // (1000 - 300) + (1000 - 400) = 1300. The two therefore agree for one slot, and Gresit gives 0
    // for none.
    QTest::newRow("two suppliers") << order("10", {brokering("1000", 2, {"30", "40"})}) << "300" << "1300";
    QTest::newRow("one supplier") << order("10", {brokering("1000", 1, {"30", "40"})}) << "700" << "700";
    QTest::newRow("no supplier") << order("10", {brokering("1000", 0, {"30"})}) << "1000" << "0";
    QTest::newRow("nr_furn beyond the four slots counts four")
        << order("1", {brokering("100", 9, {"1", "2", "3", "4"})}) << "90" << "390";
    // 300 - 200 x (1 - 10 / 100) - 5: the self-adhesive material less its discount.
    QTest::newRow("self-adhesive less the supplier discount") << order("1", {manual("300", "200")}, "10") << "115"
                                                             << "115";
    // The sup_val of 9 and the mat_furn of the digital row are not costs here: (500 - 100 - 50) +
    // (80 - 30) = 400.
    QTest::newRow("printing without quantity")
        << order("1000", {row("TIP", {{"pret_TIP", "500"}, {"har_pretf", "100"}, {"pret_film", "50"}, {"sup_val", "9"}}),
                          row("TIPd", {{"pret_TIP", "80"}, {"man_tert_pret", "30"}, {"mat_furn", "1"}})})
        << "400" << "400";
    QTest::newRow("row's own quantity ignored")
        << order("10", {row("TAM", {{"pret_TAM", "100"}, {"cantitate", "500"}, {"mat_furn", "2"}})}) << "80" << "80";
    QTest::newRow("negative kept") << order("10", {row("TAI", {{"pret_TAI", "10"}, {"mat_furn", "3"}})}) << "-20"
                                   << "-20";
    // With quantity 2 the rows give 429 + 7 + 40 + 52 = 528; the decal's S, G, M and T stay in,
    // unlike in its L.
    QTest::newRow("every technology in one order")
        << order("2", {decal(), row("DIV", {{"pret_DIV", "7"}}), brokering("50", 1, {"5"}),
                       row("RAS", {{"pret_RAS", "60"}, {"supr_pret", "6"}, {"mat_furn", "1"}})})
        << "528" << "528";
}

void TstValuation::commissionLabour()
{
    QFETCH(OrderRows, order);
    QFETCH(QString, corect);
    QFETCH(QString, gresit);
    QCOMPARE(profit::commissionLabour(order, BrokeringMode::Corect).toText(), corect);
    QCOMPARE(profit::commissionLabour(order, BrokeringMode::Gresit).toText(), gresit);
}

// S1 in slots 1 and 3 of three in use, and in slot 4 beyond them.
void TstValuation::supplierShareCountsItsSlotsInUse()
{
    TechnologyRow b = row("INT", {{"pret_INT", "1000"}, {"furn1_pret", "2"}, {"furn1_proc", "10"}, {"furn2_pret", "3"},
                                  {"furn2_proc", "50"}, {"furn3_pret", "4"}, {"furn3_proc", "12.5"},
                                  {"furn4_pret", "100"}, {"furn4_proc", "100"}});
    b.suppliers = 3;
    // The trailing blank in slot 3 must not keep it from matching S1. Slot 4 also holds S1 but
    // lies beyond the count of 3; it would add 1000.
    b.supplierCodes = {"S1", "S2", "S1 ", "S1"};
    OrderHeader h;
    h.quantity = dec("10");
    QCOMPARE(supplierShare(h, b, "S1").toText(), QStringLiteral("7"));  // 10 x 2 x 10 % + 10 x 4 x 12.5 %
    QCOMPARE(supplierShare(h, b, "S2").toText(), QStringLiteral("15"));
    QCOMPARE(supplierShare(h, b, "S3").toText(), QStringLiteral("0"));
    b.suppliers = 0;
    QCOMPARE(supplierShare(h, b, "S1").toText(), QStringLiteral("0"));
}

// The order in which rows are valued decides merging; every technology is in it once.
void TstValuation::descriptionValuesInFixedOrder()
{
    // An object must come before SER_car, and that before SER_msa, for the leader to be known when
    // the later rows are merged. These are column suffixes, not technology codes.
    QStringList suffixes;
    for (const core::Technology* t : core::profitOrder()) suffixes << t->suffix;
    QCOMPARE(suffixes.join(' '), QStringLiteral("DEC OBI INT SER_car SER_msa TAI TAM TIP TIP_dig TER DIV RAS"));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstValuation)
#include "tst_valuation.moc"
