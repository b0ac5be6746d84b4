// The invoices of the orders on the engine under test: the line rules and the numbering as tables
// of cases, then adding, changing and deleting invoices and lines, all or nothing, refusals that
// write nothing, the payments' parts of older links, and workstations invoicing at the same
// moment through one billing company.

#include "InvoiceFixture.h"
#include "Stations.h"
#include "TestDb.h"
#include "platform/Dialect.h"
#include "schema/Upgrade.h"

#include <QTest>

using namespace invtest;
using invoicing::InvoiceKey;
using invoicing::LoadedInvoice;
using invoicing::TypedLine;
using testsupport::TestDb;

namespace {

LoadedInvoice loaded(const InvoiceKey& k)
{
    const std::optional<LoadedInvoice> l = invoicing::loadInvoice(db::connection(), k);
    if (!l) qFatal("invoice %s is not stored", qPrintable(k.number));
    return *l;
}

// The refusal's words, or "" when the call went through.
template <typename F>
QString refusal(F&& f)
{
    try {
        f();
    } catch (const values::Refused& r) {
        return r.message;
    }
    return QString();
}

TypedLine typed(const QString& nr, const QString& quantity, const QString& price, const QString& value = {},
                const QString& rate = QStringLiteral("19"), const QString& vat = {})
{
    return {nr, QStringLiteral("Manopera"), QStringLiteral("BUC"), quantity, price, value, rate, vat};
}

// The invoice's header totals as stored, in cents: value, VAT, total.
QList<qint64> storedTotals(TestDb& t, const InvoiceKey& k)
{
    QList<qint64> out;
    for (const char* c : {"valoare", "valoare_tva", "total"})
        out << cents(t, QString("SELECT %1 FROM RFacturi WHERE societate=? AND ex_fin=? AND data_doc=? AND serie_doc=? "
                                "AND nr_doc=?").arg(c),
                     {k.company, k.year, k.date, k.series, k.number});
    return out;
}

void putPayment(TestDb& t, const QString& year, const QDate& day, const QString& number, double value,
                const QList<InvoiceKey>& invoices, bool withParts = true)
{
    db::Query(t.fixture(), "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client) "
                           "VALUES ('S1', ?, 'OP', ?, 'P', ?, ?, '10')")
        .exec({year, day, number, value});
    for (const InvoiceKey& k : invoices) {
        const QString sql = withParts ? "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, "
                                        "fdata_doc, fserie_doc, fnr_doc, suma) VALUES ('S1', ?, 'OP', ?, 'P', ?, ?, ?, ?, 0)"
                                      : "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, "
                                        "fdata_doc, fserie_doc, fnr_doc) VALUES ('S1', ?, 'OP', ?, 'P', ?, ?, ?, ?)";
        db::Query(t.fixture(), sql).exec({year, day, number, k.date, k.series, k.number});
    }
}

}  // namespace

class TstInvoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void editRules_data();
    void editRules();
    void orderLines_data();
    void orderLines();
    void totalsAreTheStoredLinesSums();
    void numbering_data();
    void numbering();

    void twoOrdersOneOfAnotherYear();
    void anOrderBilledTwiceStaysInvoicedUntilBothAreDeleted();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aFailureHalfWayLeavesNothing();
    void aDateChangeReachesLinesAndLinks();
    void printedStaleAndPaidInvoicesAreRefused();
    void linesTypedByHand();
    void olderPaymentLinksGetTheirParts();
    void eightConnectionsInvoiceThroughOneSeries();
    void anOrderBilledSinceItWasSeenIsRefused_data();
    void anOrderBilledSinceItWasSeenIsRefused();
    void twoWorkstationsTakeAnOrderOnce();
};

void TstInvoices::editRules_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("typedValue");  // empty: the value the quantity and price make
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("vat");
    QTest::newRow("3 x 2.5 at 19%") << "3" << "2.5" << "" << "19" << "7.5" << "1.42";
    QTest::newRow("2 x 0.125 at 9%") << "2" << "0.125" << "" << "9" << "0.25" << "0.02";
    QTest::newRow("a typed value renews only the VAT") << "3" << "2.5" << "100" << "19" << "100" << "19";
    QTest::newRow("texts read by their leading number") << "12 buc" << "1,5" << "" << "19 %" << "12" << "2.28";
    QTest::newRow("empty boxes") << "" << "" << "" << "" << "0" << "0";
}

// The line boxes' rules: value Round(q x p, 2), VAT Round(rate x value / 100, 2), halves to even.
void TstInvoices::editRules()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, typedValue);
    QFETCH(QString, rate);
    const QString value = typedValue.isEmpty() ? invoicing::lineValue(quantity, price) : typedValue;
    QTEST(value, "value");
    QTEST(invoicing::lineVat(value, rate), "vat");
}

void TstInvoices::orderLines_data()
{
    QTest::addColumn<double>("orderValue");
    QTest::addColumn<double>("orderQuantity");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("vatRate");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("vat");
    QTest::newRow("100 worth 25 at rate 4.2") << 25.0 << 100.0 << 4.2 << 19.0 << 1.05 << 105.0 << 19.95;
    QTest::newRow("3 items worth 10 at 1") << 10.0 << 3.0 << 1.0 << 19.0 << 3.3333 << 10.0 << 1.9;
    QTest::newRow("rate 0") << 10.0 << 3.0 << 0.0 << 19.0 << 0.0 << 0.0 << 0.0;
}

// The line an order makes, and the first line the window proposes from it: the price divided
// first, then converted; the value converted; the VAT of the converted value.
void TstInvoices::orderLines()
{
    QFETCH(double, orderValue);
    QFETCH(double, orderQuantity);
    QFETCH(double, rate);
    QFETCH(double, vatRate);
    const invoicing::OrderLine l = invoicing::orderLine(orderValue, orderQuantity, rate, vatRate);
    QCOMPARE(l.quantity, orderQuantity);
    QTEST(l.price, "price");
    QTEST(l.value, "value");
    QTEST(l.vat, "vat");
}

// Lines of 100.00 and 33.33 at 19% make 133.33, 25.33 and 158.66; the header holds the stored
// lines' sums after every change, and 0 once the last line is gone.
void TstInvoices::totalsAreTheStoredLinesSums()
{
    TestDb t;
    prepare(t);
    const InvoiceKey k = invoicing::addInvoice(db::connection(), newInvoice());
    QCOMPARE(storedTotals(t, k), (QList<qint64>{0, 0, 0}));
    invoicing::saveLine(db::connection(), loaded(k), std::nullopt, {}, typed("1", "1", "100"));
    const invoicing::Totals after = invoicing::saveLine(db::connection(), loaded(k), std::nullopt, {}, typed("2", "3", "11.11"));
    QCOMPARE(after.valueCents, 13333);
    QCOMPARE(after.vatCents, 2533);
    QCOMPARE(after.totalCents(), 15866);
    QCOMPARE(storedTotals(t, k), (QList<qint64>{13333, 2533, 15866}));
    LoadedInvoice l = loaded(k);
    QCOMPARE(l.lines.size(), 2);
    invoicing::deleteLine(db::connection(), l, 1, l.lines[0].values);
    QCOMPARE(storedTotals(t, k), (QList<qint64>{3333, 633, 3966}));
    l = loaded(k);
    const invoicing::Totals none = invoicing::deleteLine(db::connection(), l, 2, l.lines[0].values);
    QCOMPARE(none.totalCents(), 0);
    QCOMPARE(storedTotals(t, k), (QList<qint64>{0, 0, 0}));
}

void TstInvoices::numbering_data()
{
    QTest::addColumn<QStringList>("positions");  // F's three positions: "series/counter/start"
    QTest::addColumn<QStringList>("stored");     // invoices there: "company/year/series/number" of F
    QTest::addColumn<QString>("series");
    QTest::addColumn<QList<qint64>>("numbers");  // proposed and given, twice
    QTest::addColumn<QStringList>("after");      // the three counters after
    const QStringList none;
    QTest::newRow("counter 0 with start 500")
        << QStringList{"A/0/1", "B/0/500", "C/0/1"} << none << "B" << QList<qint64>{500, 501}
        << QStringList{"0", "502", "0"};
    QTest::newRow("positions A, A, B move together")
        << QStringList{"A/7/1", "A/12/1", "B/3/1"} << none << "A" << QList<qint64>{12, 13}
        << QStringList{"14", "14", "3"};
    QTest::newRow("a counter set back: the highest + 1, whatever the working company")
        << QStringList{"A/5/1", "B/0/500", "C/0/1"} << QStringList{"S2/2026/A/10", "S1/2026/A/9"} << "A"
        << QList<qint64>{11, 12} << QStringList{"13", "0", "0"};
    QTest::newRow("another year's numbers do not count")
        << QStringList{"A/3/1", "B/0/500", "C/0/1"} << QStringList{"S1/2025/A/40"} << "A" << QList<qint64>{3, 4}
        << QStringList{"5", "0", "0"};
    QTest::newRow("a number written with leading zeros counts")
        << QStringList{"A/2/1", "B/0/500", "C/0/1"} << QStringList{"S1/2026/A/012", "S1/2026/A/9"} << "A"
        << QList<qint64>{13, 14} << QStringList{"15", "0", "0"};
    QTest::newRow("never 0, also with no start number")
        << QStringList{"A/0/0", "B/0/500", "C/0/1"} << none << "A" << QList<qint64>{1, 2} << QStringList{"3", "0", "0"};
}

// The number proposed is the one given, the next follows it, and the counters of every position
// of the series move past it; nothing else moves them.
void TstInvoices::numbering()
{
    QFETCH(QStringList, positions);
    QFETCH(QStringList, stored);
    QFETCH(QString, series);
    QFETCH(QList<qint64>, numbers);
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query set(f, "UPDATE RSocietati SET fact_serie=?, fact_nr_crt=?, fact_nr_inc=?, fact_serie2=?, fact_nr_crt2=?, "
                     "fact_nr_inc2=?, fact_serie3=?, fact_nr_crt3=?, fact_nr_inc3=? WHERE societate='F'");
    int at = 0;
    for (const QString& p : positions)
        for (const QString& part : p.split('/')) set.bind(at++, part);
    set.run();
    for (const QString& s : stored) {
        const QStringList p = s.split('/');
        db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, soc_fact) "
                     "VALUES (?, ?, ?, ?, ?, '10', 'F')")
            .exec({p[0], p[1], QDate(p[1].toInt(), 2, 1), p[2], p[3]});
    }
    QCOMPARE(invoicing::seriesOf(db::connection(), "F").size(), 3);
    for (qint64 expected : numbers) {
        QCOMPARE(invoicing::proposedNumber(db::connection(), "F", series, kYear), expected);
        invoicing::NewInvoice n = newInvoice();
        n.series = series;
        QCOMPARE(invoicing::addInvoice(db::connection(), n).number, QString::number(expected));
    }
    QTEST(counters(t), "after");
    // A series the billing company has no position of proposes nothing.
    QCOMPARE(invoicing::proposedNumber(db::connection(), "F", "Z", kYear), 0);
}

// An invoice of two orders of the client, one of the year before: one link each, each order
// "D" by its own key (the other year's order of that number untouched), the automatic lines from
// the stored orders at the invoice's rate, the totals, both orders finding the invoice. Deleted,
// both go back to "N" and the other order of that number keeps its mark.
void TstInvoices::twoOrdersOneOfAnotherYear()
{
    TestDb t;
    prepare(t);
    const DocumentKey current = order(5).key(), older = order(200, "2025").key(), sameNumber = order(200).key();
    invoicing::NewInvoice n = newInvoice({current, older});
    n.rate = "4.2";
    const InvoiceKey k = invoicing::addInvoice(db::connection(), n);
    QCOMPARE(k, (InvoiceKey{"S1", kYear, kDay, "A", "1"}));
    QCOMPARE(invoiced(t, current), "D");
    QCOMPARE(invoiced(t, older), "D");
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RFacturi_ref WHERE ex_fin=? AND nr_doc='1'", {kYear}), 2);

    const LoadedInvoice l = loaded(k);
    QVERIFY(!l.printed());
    QCOMPARE(l.header.value("plata").toString(), "N");
    QCOMPARE(l.header.value("soc_fact").toString().trimmed(), "F");
    QCOMPARE(l.header.value("client").toString().trimmed(), "10");
    QCOMPARE(l.lines.size(), 2);
    const auto line = [&](int i, const char* column) { return l.lines[i].values.value(column); };
    QCOMPARE(l.lines[0].nr, 1);
    QCOMPARE(line(0, "denumire").toString(), "Pliante A5");
    QCOMPARE(line(0, "um").toString(), "BUC");
    QCOMPARE(line(0, "cantitate").toDouble(), 100.0);
    QCOMPARE(line(0, "pret").toDouble(), 1.05);
    QCOMPARE(line(0, "valoare").toDouble(), 105.0);
    QCOMPARE(line(0, "valoare_tva").toDouble(), 19.95);
    QCOMPARE(line(0, "cota_tva").toDouble(), 19.0);
    // 2 folders worth 33.33: 69.9930 each, 139.99 at 4.2, VAT 26.60.
    QCOMPARE(line(1, "denumire").toString(), "Mape");
    QCOMPARE(line(1, "pret").toDouble(), 69.993);
    QCOMPARE(line(1, "valoare").toDouble(), 139.99);
    QCOMPARE(line(1, "valoare_tva").toDouble(), 26.6);
    QCOMPARE(storedTotals(t, k), (QList<qint64>{24499, 4655, 29154}));
    for (const DocumentKey& o : {current, older}) {
        const QList<values::Record> found = invoicing::invoicesOfOrder(db::connection(), o);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].value("nr_doc").toString(), "1");
    }
    QVERIFY(invoicing::invoicesOfOrder(db::connection(), sameNumber).isEmpty());

    invoicing::deleteInvoice(db::connection(), l);
    QCOMPARE(invoiced(t, current), "N");
    QCOMPARE(invoiced(t, older), "N");
    QCOMPARE(invoiced(t, sameNumber), "D");
    QVERIFY(!invoicing::loadInvoice(db::connection(), k));
    for (const char* table : {"RFacturi", "RFacturi_poz", "RFacturi_ref"})
        QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
    // The number is not handed out again.
    QCOMPARE(invoicing::addInvoice(db::connection(), newInvoice()).number, "2");
}

void TstInvoices::anOrderBilledTwiceStaysInvoicedUntilBothAreDeleted()
{
    TestDb t;
    prepare(t);
    const DocumentKey o = order(6).key();
    const InvoiceKey first = invoicing::addInvoice(db::connection(), newInvoice({o}));
    const InvoiceKey second = invoicing::addInvoice(db::connection(), newInvoice({o, order(5).key()}));
    QCOMPARE(invoicing::invoicesOfOrder(db::connection(), o).size(), 2);
    invoicing::deleteInvoice(db::connection(), loaded(first));
    QCOMPARE(invoiced(t, o), "D");
    QCOMPARE(invoicing::invoicesOfOrder(db::connection(), o).size(), 1);
    invoicing::deleteInvoice(db::connection(), loaded(second));
    QCOMPARE(invoiced(t, o), "N");
    QCOMPARE(invoiced(t, order(5).key()), "N");
}

void TstInvoices::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("orders of two clients") << "mixed" << "Comanda nr. 7 din 08.03.2026 este a altui client";
    QTest::newRow("an order of quantity 0") << "quantity" << "Comanda nr. 8 din 09.03.2026 are cantitatea 0";
    QTest::newRow("an order deleted meanwhile") << "gone" << "Comanda nr. 99 din 09.03.2026 nu mai exista";
    QTest::newRow("no billing company") << "billing" << invoicing::kNoBillingCompany;
    QTest::newRow("a billing company that does not exist") << "unknown" << invoicing::kNoBillingCompany;
    QTest::newRow("a rate with too many decimals") << "rate" << "Curs valutar: cel mult 4 zecimale";
}

// Each check comes before any write: no header, link, line, mark or counter.
void TstInvoices::refusalsWriteNothing()
{
    QFETCH(QString, what);
    TestDb t;
    prepare(t);
    const QStringList before = everything(t);
    invoicing::NewInvoice n = newInvoice({order(5).key()});
    if (what == "mixed") n.orders << order(7).key();
    if (what == "quantity") n.orders << order(8).key();
    if (what == "gone") n.orders << DocumentKey{"S1", kYear, QDate(2026, 3, 9), 99};
    if (what == "billing") n.billingCompany = "0";
    if (what == "unknown") n.billingCompany = "X";
    if (what == "rate") n.rate = "4.12345";
    const QString said = refusal([&] { invoicing::addInvoice(db::connection(), n); });
    QFETCH(QString, message);
    QVERIFY2(said.startsWith(message), qPrintable(said));
    QCOMPARE(everything(t), before);
}

// A line that cannot be written (its key taken by a stray row) rolls back the header, the links,
// the marks and the counters: the number is given again once the row is gone.
void TstInvoices::aFailureHalfWayLeavesNothing()
{
    TestDb t;
    prepare(t);
    // A line left without its invoice, which the new invoice's second line runs into.
    t.leaveStrays([&] {
        db::Query(t.fixture(), "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, pret) "
                               "VALUES ('S1', ?, ?, 'A', '1', 2, 0)")
            .exec({kYear, kDay});
    });
    const QStringList before = everything(t);
    QVERIFY_THROWS_EXCEPTION(db::DbError, invoicing::addInvoice(db::connection(), newInvoice({order(5).key(), order(6).key()})));
    QCOMPARE(everything(t), before);
    db::Query(t.fixture(), "DELETE FROM RFacturi_poz").exec();
    QCOMPARE(invoicing::addInvoice(db::connection(), newInvoice({order(5).key(), order(6).key()})).number, "1");
    QCOMPARE(counters(t), (QStringList{"2", "0", "0"}));
}

// A new date reaches the lines, the order links and the payment links (a payment of the next
// year too); the due date is written; the rate changes only while the invoice has no line.
void TstInvoices::aDateChangeReachesLinesAndLinks()
{
    TestDb t;
    prepare(t);
    const InvoiceKey k = invoicing::addInvoice(db::connection(), newInvoice({order(5).key()}));
    putPayment(t, "2027", QDate(2027, 1, 10), "1", 50, {k});
    const QDate moved(2026, 4, 20), due(2026, 6, 1);
    QCOMPARE(refusal([&] { invoicing::changeHeader(db::connection(), loaded(k), {moved, due, "4.5"}); }),
             invoicing::kRateFixed);
    const InvoiceKey after = invoicing::changeHeader(db::connection(), loaded(k), {moved, due, "1"});
    QCOMPARE(after, (InvoiceKey{"S1", kYear, moved, "A", "1"}));
    for (const char* table : {"RFacturi", "RFacturi_poz", "RFacturi_ref"})
        QCOMPARE(text(t, QString("SELECT DISTINCT data_doc FROM %1").arg(table)), "2026-04-20");
    QCOMPARE(text(t, "SELECT fdata_doc FROM RPlati_ref"), "2026-04-20");
    QCOMPARE(text(t, "SELECT data_scad FROM RFacturi"), "2026-06-01");
    QCOMPARE(loaded(after).lines.size(), 1);
    QVERIFY(!invoicing::loadInvoice(db::connection(), k));

    // Without lines the rate is the header's own.
    const InvoiceKey bare = invoicing::addInvoice(db::connection(), newInvoice());
    invoicing::changeHeader(db::connection(), loaded(bare), {kDay, QDate(), "4.8765"});
    const LoadedInvoice l = loaded(bare);
    QCOMPARE(l.header.value("curs").toDouble(), 4.8765);
    QVERIFY(core::storedDate(l.header.value("data_scad")).isNull());
}

// Whatever a window offers: a printed invoice is neither changed, nor deleted, nor are its
// lines; one changed or deleted since it was loaded is refused; one with payments stays.
void TstInvoices::printedStaleAndPaidInvoicesAreRefused()
{
    TestDb t;
    prepare(t);
    const InvoiceKey k = invoicing::addInvoice(db::connection(), newInvoice({order(5).key()}));
    const LoadedInvoice l = loaded(k);
    const auto all = [&](const LoadedInvoice& inv) {
        return QStringList{
            refusal([&] { invoicing::changeHeader(db::connection(), inv, {kDay, kDay, "1"}); }),
            refusal([&] { invoicing::saveLine(db::connection(), inv, std::nullopt, {}, typed("2", "1", "1")); }),
            refusal([&] { invoicing::saveLine(db::connection(), inv, 1, inv.lines[0].values, typed("1", "1", "1")); }),
            refusal([&] { invoicing::deleteLine(db::connection(), inv, 1, inv.lines[0].values); }),
            refusal([&] { invoicing::deleteInvoice(db::connection(), inv); }),
        };
    };
    const QStringList before = everything(t);
    db::Query(t.fixture(), "UPDATE RFacturi SET tiparit='D'").exec();
    // Loaded before and after it was printed.
    QCOMPARE(all(l), QStringList(5, invoicing::kPrintedInvoice));
    QCOMPARE(all(loaded(k)), QStringList(5, invoicing::kPrintedInvoice));
    db::Query(t.fixture(), "UPDATE RFacturi SET tiparit='N'").exec();
    QCOMPARE(everything(t), before);

    // Another workstation changed the due date: the header's change and deletion are stale.
    db::Query(t.fixture(), "UPDATE RFacturi SET data_scad=?").exec({QDate(2026, 7, 1)});
    QCOMPARE(refusal([&] { invoicing::changeHeader(db::connection(), l, {kDay, kDay, "1"}); }), values::kChangedMeanwhile);
    QCOMPARE(refusal([&] { invoicing::deleteInvoice(db::connection(), l); }), values::kChangedMeanwhile);
    // A line another workstation changed is stale.
    const LoadedInvoice fresh = loaded(k);
    db::Query(t.fixture(), "UPDATE RFacturi_poz SET denumire='Alta'").exec();
    QCOMPARE(refusal([&] { invoicing::saveLine(db::connection(), fresh, 1, fresh.lines[0].values, typed("1", "1", "1")); }),
             values::kChangedMeanwhile);
    QCOMPARE(refusal([&] { invoicing::deleteLine(db::connection(), fresh, 1, fresh.lines[0].values); }),
             values::kChangedMeanwhile);
    QCOMPARE(everything(t), before);

    // With a payment linked it stays, and so do its lines and links.
    putPayment(t, kYear, QDate(2026, 5, 2), "7", 10, {k});
    QCOMPARE(refusal([&] { invoicing::deleteInvoice(db::connection(), loaded(k)); }),
             invoicing::kInvoiceHasPayments);
    QCOMPARE(everything(t), before);
    db::Query(t.fixture(), "DELETE FROM RPlati_ref").exec();

    // Deleted elsewhere: gone for every rule.
    invoicing::deleteInvoice(db::connection(), loaded(k));
    QCOMPARE(all(fresh), QStringList(5, values::kGoneMeanwhile));
}

// Lines typed by hand: numbers unique on the invoice, quantity and price required (an empty
// quantity is never stored as 0), typed values kept as typed or refused naming their box, an
// empty value made from quantity and price, a change and a renumbering by the loaded number.
void TstInvoices::linesTypedByHand()
{
    TestDb t;
    prepare(t);
    const InvoiceKey k = invoicing::addInvoice(db::connection(), newInvoice({order(6).key()}));
    const QStringList before = everything(t);
    const auto refusedBox = [&](const TypedLine& line, std::optional<int> nr = std::nullopt) {
        const LoadedInvoice l = loaded(k);
        values::Record was;
        for (const invoicing::InvoiceLine& line : l.lines)
            if (nr && line.nr == *nr) was = line.values;
        try {
            invoicing::saveLine(db::connection(), l, nr, was, line);
        } catch (const values::Refused& r) {
            return r.message + " @" + r.focus;
        }
        return QString();
    };
    QCOMPARE(refusedBox(typed("2", "", "5", "100")), invoicing::kNullFields + " @TxtCantR");
    QCOMPARE(refusedBox(typed("2", "3", "")), invoicing::kNullFields + " @TxtPretR");
    QCOMPARE(refusedBox(typed("", "3", "5")), invoicing::kNullFields + " @TxtNrCrtR");
    QCOMPARE(refusedBox(typed("1", "3", "5")), "Exista deja randul nr. 1 pe aceasta factura! @TxtNrCrtR");
    QCOMPARE(refusedBox(typed("2", "3", "1.23456")), "Pret: cel mult 4 zecimale @TxtPretR");
    QCOMPARE(refusedBox(typed("2", "3", "5", "15.001")), "Valoare: cel mult 2 zecimale @TxtValR");
    QCOMPARE(refusedBox(typed("2", "nan", "5")), "Cantitate: numar incorect (zecimale cu punct) @TxtCantR");
    QCOMPARE(refusedBox(typed("2", "3", "5", {}, "-19")), "Cota TVA: numarul nu poate fi negativ @TxtCotaR");
    QCOMPARE(refusedBox(typed("2.5", "3", "5")), "Nr. crt.: numar intreg incorect @TxtNrCrtR");
    QCOMPARE(everything(t), before);

    // Added with its value and VAT made by the rules; the totals follow.
    QCOMPARE(refusedBox(typed("2", "3", "2.5")), QString());
    LoadedInvoice l = loaded(k);
    QCOMPARE(l.lines.size(), 2);
    QCOMPARE(l.lines[1].values.value("valoare").toDouble(), 7.5);
    QCOMPARE(l.lines[1].values.value("valoare_tva").toDouble(), 1.42);
    QCOMPARE(storedTotals(t, k), (QList<qint64>{1750, 332, 2082}));
    // Renumbered onto a number another line has: refused; to a free one: moved.
    QCOMPARE(refusedBox(typed("1", "3", "2.5"), 2), "Exista deja randul nr. 1 pe aceasta factura! @TxtNrCrtR");
    QCOMPARE(refusedBox(typed("4", "2", "2.5", "6", "9", "0.55"), 2), QString());
    l = loaded(k);
    QCOMPARE(l.lines.last().nr, 4);
    QCOMPARE(l.lines.last().values.value("valoare").toDouble(), 6.0);
    QCOMPARE(l.lines.last().values.value("valoare_tva").toDouble(), 0.55);
    QCOMPARE(storedTotals(t, k), (QList<qint64>{1600, 245, 1845}));
    // Saved again unchanged under its own number; deleted elsewhere, refused.
    QCOMPARE(refusedBox(typed("4", "2", "2.5", "6", "9", "0.55"), 4), QString());
    QCOMPARE(refusedBox(typed("4", "2", "2.5"), 2), values::kGoneMeanwhile + " @");
}

// Links stored before the parts were kept: added with the column, each payment spread over its
// invoices oldest first (each taking what it lacks, the last the rest), then the flags: paid when
// the parts reach the total in whole cents, one cent short not; an invoice no payment names keeps
// its flag.
void TstInvoices::olderPaymentLinksGetTheirParts()
{
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    const auto invoice = [&](const QString& number, const QDate& day, double total, const QString& paid) {
        db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, soc_fact, total, plata) "
                     "VALUES ('S1', ?, ?, 'A', ?, '10', 'F', ?, ?)")
            .exec({kYear, day, number, total, paid});
        return InvoiceKey{"S1", kYear, day, "A", number};
    };
    const InvoiceKey i1 = invoice("1", QDate(2026, 3, 1), 100, "D"), i2 = invoice("2", QDate(2026, 3, 2), 50, "D"),
                     i3 = invoice("3", QDate(2026, 3, 3), 30.01, "D"), i4 = invoice("4", QDate(2026, 3, 4), 20, "D");
    db::execDirect(f, "ALTER TABLE RPlati_ref DROP COLUMN suma");
    // One payment settles the first two (the older whole), a second the rest of the second, a
    // third names the first (already paid) and the third, which stays a cent short.
    putPayment(t, kYear, QDate(2026, 3, 10), "1", 120, {i2, i1}, false);
    putPayment(t, kYear, QDate(2026, 3, 11), "2", 40, {i2}, false);
    putPayment(t, "2027", QDate(2027, 1, 5), "1", 30, {i3, i1}, false);
    QVERIFY(!schema::missingFromCatalogue(f).empty());
    schema::ensureCatalogue(f);
    QVERIFY(schema::missingFromCatalogue(f).empty());

    const auto part = [&](const QString& year, const QString& payment, const InvoiceKey& k) {
        return cents(t, "SELECT suma FROM RPlati_ref WHERE ex_fin=? AND nr_doc=? AND fnr_doc=?", {year, payment, k.number});
    };
    QCOMPARE(part(kYear, "1", i1), 10000);
    QCOMPARE(part(kYear, "1", i2), 2000);
    QCOMPARE(part(kYear, "2", i2), 4000);
    QCOMPARE(part("2027", "1", i1), 0);
    QCOMPARE(part("2027", "1", i3), 3000);
    QStringList flags;
    for (const InvoiceKey& k : {i1, i2, i3, i4})
        flags << text(t, "SELECT plata FROM RFacturi WHERE nr_doc=?", {k.number});
    QCOMPARE(flags, (QStringList{"D", "D", "N", "D"}));
}

// Eight connections of two working companies invoice through F's series "A" at once: every
// invoice gets its own number, the numbers run on without a gap, none is refused, and the
// counter stands past the last.
void TstInvoices::eightConnectionsInvoiceThroughOneSeries()
{
    TestDb t;
    prepare(t);
    constexpr int kStations = 8, kEach = 4;
    const QStringList failures = testsupport::atOnce(kStations, kEach, [](QSqlDatabase conn, int s, int) {
        invoicing::NewInvoice n = newInvoice();
        n.company = s % 2 ? QStringLiteral("S2") : QStringLiteral("S1");
        invoicing::addInvoice(conn, n);
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('|')));
    constexpr int total = kStations * kEach;
    QCOMPARE(count(t, "SELECT COUNT(DISTINCT nr_doc) FROM RFacturi WHERE soc_fact='F' AND serie_doc='A'"), total);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RFacturi WHERE societate='S2'"), total / 2);
    db::Query numbers(t.fixture(), "SELECT nr_doc FROM RFacturi");
    numbers.exec();
    QSet<int> given;
    while (numbers.next()) given << numbers.text(0).toInt();
    QSet<int> expected;
    for (int i = 1; i <= total; ++i) expected << i;
    QCOMPARE(given, expected);
    QCOMPARE(counters(t), (QStringList{QString::number(total + 1), "0", "0"}));
}

void TstInvoices::anOrderBilledSinceItWasSeenIsRefused_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");  // "" for saved
    const QString again = "; nu s-a salvat nimic. Executati din nou comanda <Salvare>.";
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("invoiced") << "invoiced"
                              << "Comanda nr. 5 din 06.03.2026 a fost facturata intre timp pe factura A 1 din 15.04.2026" + again;
    // Only the invoice the user did not see is named.
    QTest::newRow("billed again") << "billed again"
                                  << "Comanda nr. 5 din 06.03.2026 a fost facturata intre timp pe factura A 2 din 15.04.2026" + again;
    QTest::newRow("marked by an invoice the login may not read")
        << "marked" << "Comanda nr. 5 din 06.03.2026 a fost facturata intre timp" + again;
    QTest::newRow("its invoice deleted") << "deleted"
                                         << "Comanda nr. 5 din 06.03.2026: facturile ei s-au schimbat intre timp" + again;
}

// An invoice of orders 5 and 6 whose user saw 5 billed as it was before `meanwhile`: nothing
// is written when 5 is billed otherwise now.
void TstInvoices::anOrderBilledSinceItWasSeenIsRefused()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    const DocumentKey o = order(5).key();
    std::optional<InvoiceKey> earlier;
    if (meanwhile == "billed again" || meanwhile == "deleted")
        earlier = invoicing::addInvoice(db::connection(), newInvoice({o}));
    invoicing::NewInvoice n = newInvoice({o, order(6).key()});
    n.seen = {invoicing::billingOf(db::connection(), o)};
    if (meanwhile == "invoiced" || meanwhile == "billed again") invoicing::addInvoice(db::connection(), newInvoice({o}));
    if (meanwhile == "marked")
        db::Query(t.fixture(), "UPDATE Comenzi SET factura='D' WHERE ex_fin=? AND nr_com=5").exec({kYear});
    if (meanwhile == "deleted") invoicing::deleteInvoice(db::connection(), loaded(*earlier));
    const QStringList before = everything(t);
    QCOMPARE(refusal([&] { invoicing::addInvoice(db::connection(), n); }), message);
    if (message.isEmpty())
        QCOMPARE(invoicing::billingOf(db::connection(), o).invoices.size(), 1);
    else
        QCOMPARE(everything(t), before);
}

// Two workstations that saw the same orders not invoiced save an invoice of each at the same
// moment: every order is billed once, the other save refused naming the invoice that took it.
void TstInvoices::twoWorkstationsTakeAnOrderOnce()
{
    TestDb t;
    prepare(t);
    constexpr int kOrders = 6;
    QList<DocumentKey> orders;
    for (int i = 0; i < kOrders; ++i) {
        const Order o = order(30 + i);
        putOrder(t, o);
        orders << o.key();
    }
    const QStringList failures = testsupport::atOnce(2, kOrders, [&](QSqlDatabase conn, int, int i) {
        invoicing::NewInvoice n = newInvoice({orders[i]});
        n.seen = {invoicing::OrderBilling{orders[i]}};
        invoicing::addInvoice(conn, n);
    });
    QCOMPARE(failures.size(), kOrders);
    for (const QString& f : failures) QVERIFY2(f.contains(" a fost facturata intre timp pe factura A "), qPrintable(f));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RFacturi_ref"), kOrders);
    QCOMPARE(count(t, "SELECT COUNT(DISTINCT nr_com) FROM RFacturi_ref"), kOrders);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RFacturi"), kOrders);
}

QTEST_MAIN(TstInvoices)
#include "tst_invoices.moc"
