// Payments and receipts on the engine under test: the parts and flags and the typed numbers as
// tables of cases, receipt and payment numbering, a payment on invoices of two years added,
// changed, rekeyed and deleted, refusals that write nothing, a failure half-way, stale payments,
// and workstations of two companies paying the same invoices at the same moment.

#include "InvoiceFixture.h"
#include "Stations.h"
#include "TestDb.h"
#include "core/Numbers.h"
#include "core/Settlement.h"
#include "invoicing/Payments.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>

using namespace invtest;
using invoicing::InvoiceKey;
using invoicing::LoadedPayment;
using invoicing::NewPayment;
using invoicing::PaymentKey;
using testsupport::TestDb;

namespace {

// F's receipt positions: series, start number and counter of each.
struct Positions {
    QStringList series = {"R", "Q", "0"};
    QStringList starts = {"1", "500", "0"};
    QStringList counters = {"0", "0", "0"};
};

void setPositions(TestDb& t, const Positions& p)
{
    db::Query(t.fixture(), "UPDATE RSocietati SET plata_serie=?, plata_nr_inc=?, plata_nr_crt=?, plata_serie2=?, "
                           "plata_nr_inc2=?, plata_nr_crt2=?, plata_serie3=?, plata_nr_inc3=?, plata_nr_crt3=? "
                           "WHERE societate='F'")
        .exec({p.series[0], p.starts[0], p.counters[0], p.series[1], p.starts[1], p.counters[1], p.series[2],
               p.starts[2], p.counters[2]});
}

QStringList receiptCounters(TestDb& t)
{
    db::Query q(t.fixture(), "SELECT plata_nr_crt, plata_nr_crt2, plata_nr_crt3 FROM RSocietati WHERE societate='F'");
    q.exec();
    q.next();
    return {q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed()};
}

// An invoice billed through F, stored as order invoicing leaves it.
InvoiceKey putInvoice(TestDb& t, const QString& year, const QDate& day, const QString& number, double total,
                      const QString& company = "S1", const QString& client = "10", const QString& billing = "F",
                      const QString& paid = "N")
{
    db::Query(t.fixture(), "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, soc_fact, total, "
                           "plata) VALUES (?, ?, ?, 'A', ?, ?, ?, ?, ?)")
        .exec({company, year, day, number, client, billing, total, paid});
    return {company, year, day, "A", number};
}

// A payment stored directly, with its parts.
void putPayment(TestDb& t, const PaymentKey& k, double value, const QList<std::pair<InvoiceKey, double>>& parts)
{
    db::Query(t.fixture(), "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '10')")
        .exec({k.company, k.year, k.type, k.date, k.series, k.number, value});
    for (const auto& [invoice, part] : parts)
        db::Query(t.fixture(), "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, "
                               "fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .exec({k.company, k.year, k.type, k.date, k.series, k.number, invoice.date, invoice.series, invoice.number, part});
}

QString flag(TestDb& t, const InvoiceKey& k)
{
    return text(t, "SELECT plata FROM RFacturi WHERE societate=? AND ex_fin=? AND data_doc=? AND serie_doc=? AND nr_doc=?",
                {k.company, k.year, k.date, k.series, k.number});
}

// The part each payment settles of the invoice, in cents, in the order they came.
QList<qint64> partsOf(const InvoiceKey& k)
{
    QList<qint64> out;
    for (const invoicing::InvoicePayment& p : invoicing::paymentsOfInvoice(db::connection(), k)) out << p.partCents;
    return out;
}

NewPayment payment(const QList<InvoiceKey>& invoices, const QString& amount, const QString& type = "OP",
                   const QString& number = "5", const QString& series = "P")
{
    NewPayment p;
    p.company = "S1";
    p.year = kYear;
    p.type = type;
    p.date = kDay;
    p.series = series;
    p.number = number;
    p.name = "Incasare";
    p.amount = amount;
    p.client = "10";
    p.agent = "7";
    p.billingCompany = "F";
    p.invoices = invoices;
    return p;
}

LoadedPayment loaded(const PaymentKey& k)
{
    const std::optional<LoadedPayment> l = invoicing::loadPayment(db::connection(), k);
    if (!l) qFatal("payment %s is not stored", qPrintable(k.number));
    return *l;
}

invoicing::PaymentChange changeOf(const LoadedPayment& l)
{
    return {l.key.type, l.key.date, l.key.series, l.key.number, l.header.value("denumire").toString(),
            core::numberToText(l.header.value("valoare").toDouble())};
}

// The refusal, or an empty one when the call went through.
template <typename F>
values::Refused refusal(F&& f)
{
    try {
        f();
    } catch (const values::Refused& r) {
        return r;
    }
    return values::Refused(QString());
}

// Everything the payments write, for "nothing was written" checks.
QStringList payments(TestDb& t)
{
    QStringList out;
    db::Query p(t.fixture(), "SELECT ex_fin, tip, serie_doc, nr_doc, data_doc, valoare, denumire FROM RPlati "
                             "ORDER BY ex_fin, tip, serie_doc, nr_doc");
    p.exec();
    while (p.next()) out << QString("P %1 %2 %3 %4 %5 %6 %7").arg(p.text(0), p.text(1), p.text(2), p.text(3), p.text(4), p.text(5), p.text(6));
    db::Query r(t.fixture(), "SELECT ex_fin, tip, nr_doc, data_doc, fnr_doc, fdata_doc, suma FROM RPlati_ref "
                             "ORDER BY ex_fin, tip, nr_doc, fnr_doc, fdata_doc");
    r.exec();
    while (r.next()) out << QString("L %1 %2 %3 %4 %5 %6 %7").arg(r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6));
    db::Query f(t.fixture(), "SELECT ex_fin, nr_doc, data_doc, plata FROM RFacturi ORDER BY ex_fin, nr_doc, data_doc");
    f.exec();
    while (f.next()) out << QString("F %1 %2 %3 %4").arg(f.text(0), f.text(1), f.text(2), f.text(3));
    out << receiptCounters(t);
    return out;
}

}  // namespace

class TstPayments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void partsAndFlags_data();
    void partsAndFlags();
    void typedNumbers_data();
    void typedNumbers();
    void receiptNumbers_data();
    void receiptNumbers();
    void typedTypesProposeHighestPlusOne_data();
    void typedTypesProposeHighestPlusOne();
    void aPaymentOnInvoicesOfTwoYears();
    void partsOfTwoPaymentsAddUpInWholeCents();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aFailureHalfWayLeavesNothing();
    void staleAndRekeyedPaymentsAreRefused_data();
    void staleAndRekeyedPaymentsAreRefused();
    void aReceiptsDateChanges();
    void eightConnectionsPayTheSameInvoices();
};

// Amounts as typed; totals and what other payments settle per invoice; the invoices' dates
// (days of March) to show which is the oldest; the parts and flags expected.
void TstPayments::partsAndFlags_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QList<qint64>>("parts");
    QTest::addColumn<QStringList>("flags");
    QTest::newRow("100 on invoices of 100 and 150")
        << "100" << QStringList{"100", "150"} << QStringList{"0", "0"} << QList<int>{1, 2}
        << QList<qint64>{10000, 0} << QStringList{"D", "N"};
    QTest::newRow("100 on two of 100: the second is not paid by the same money")
        << "100" << QStringList{"100", "100"} << QStringList{"0", "0"} << QList<int>{1, 2}
        << QList<qint64>{10000, 0} << QStringList{"D", "N"};
    QTest::newRow("oldest first, not the list's order") << "100" << QStringList{"100", "100"} << QStringList{"0", "0"}
                                                        << QList<int>{5, 1} << QList<qint64>{0, 10000}
                                                        << QStringList{"N", "D"};
    QTest::newRow("0.10 after 0.70 on 0.80") << "0.1" << QStringList{"0.8"} << QStringList{"0.7"}
                                             << QList<int>{1} << QList<qint64>{10} << QStringList{"D"};
    QTest::newRow("a cent short") << "79.99" << QStringList{"80"} << QStringList{"0"} << QList<int>{1}
                                  << QList<qint64>{7999} << QStringList{"N"};
    QTest::newRow("each takes what it lacks") << "100" << QStringList{"100", "100"} << QStringList{"60", "0"}
                                              << QList<int>{1, 2} << QList<qint64>{4000, 6000} << QStringList{"D", "N"};
    QTest::newRow("one paid already lacks nothing") << "50" << QStringList{"100", "80"}
                                                    << QStringList{"120", "0"} << QList<int>{1, 2}
                                                    << QList<qint64>{0, 5000} << QStringList{"D", "N"};
    QTest::newRow("the last takes the rest") << "300" << QStringList{"100", "100"} << QStringList{"0", "0"}
                                             << QList<int>{1, 2} << QList<qint64>{10000, 20000} << QStringList{"D", "D"};
    QTest::newRow("less than the oldest lacks: all to it")
        << "80" << QStringList{"150", "100"} << QStringList{"0", "0"} << QList<int>{9, 3}
        << QList<qint64>{0, 8000} << QStringList{"N", "N"};
    QTest::newRow("more: the newest takes the rest")
        << "200" << QStringList{"150", "100"} << QStringList{"0", "0"} << QList<int>{9, 3}
        << QList<qint64>{10000, 10000} << QStringList{"N", "D"};
    QTest::newRow("a total of 0 settled") << "0" << QStringList{"0"} << QStringList{"0"} << QList<int>{1}
                                          << QList<qint64>{0} << QStringList{"D"};
}

void TstPayments::partsAndFlags()
{
    QFETCH(QString, amount);
    QFETCH(QStringList, totals);
    QFETCH(QStringList, others);
    QFETCH(QList<int>, days);
    QFETCH(QList<qint64>, parts);
    QFETCH(QStringList, flags);
    QList<invoicing::Owed> owed;
    for (int i = 0; i < totals.size(); ++i)
        owed << invoicing::Owed{{"S1", kYear, QDate(2026, 3, days[i]), "A", QString::number(i + 1)},
                                core::toCents(totals[i].toDouble()), core::toCents(others[i].toDouble())};
    const qint64 cents = core::toCents(amount.toDouble());
    const std::vector<qint64> given = invoicing::paymentParts(cents, owed);
    QCOMPARE(QList<qint64>(given.begin(), given.end()), parts);
    QStringList paid;
    for (int i = 0; i < owed.size(); ++i)
        paid << core::paidFlag(owed[i].totalCents, owed[i].otherPartsCents + given[size_t(i)], true);
    QCOMPARE(paid, flags);
}

void TstPayments::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("number");  // 0: refused
    QTest::newRow("leading zeros") << "0012" << qint64(12);
    QTest::newRow("letters after the number") << "12ab" << qint64(12);
    QTest::newRow("ten digits") << "9999999999" << qint64(9999999999);
    QTest::newRow("letters") << "ab" << qint64(0);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("negative") << "-3" << qint64(0);
    QTest::newRow("a fraction") << "12.5" << qint64(0);
    QTest::newRow("eleven digits") << "10000000000" << qint64(0);
}

void TstPayments::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(qint64, number);
    if (number > 0) {
        QCOMPARE(invoicing::typedNumber(typed), number);
        return;
    }
    const values::Refused r = refusal([&] { invoicing::typedNumber(typed); });
    QCOMPARE(r.message, QString("Valoare eronata (sunt admise numai cifre)."));
    QCOMPARE(r.focus, QString("TxtNrDocP"));
    QCOMPARE(int(r.icon), int(ui::Icon::None));
}

// F's receipt positions and the receipts already held (series/number@year@company),
// then two receipts of the series picked: the proposals, the numbers taken and the counters after.
void TstPayments::receiptNumbers_data()
{
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("counters");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QList<qint64>>("numbers");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("series 2 at 0 from its start")
        << QStringList{"R", "Q", "0"} << QStringList{"1", "500", "0"} << QStringList{"7", "0", "0"} << QStringList{}
        << "Q" << QList<qint64>{500, 501} << QStringList{"7", "502", "0"};
    QTest::newRow("a series in two positions moves both")
        << QStringList{"A", "A", "B"} << QStringList{"1", "1", "1"} << QStringList{"0", "4", "0"} << QStringList{}
        << "A" << QList<qint64>{4, 5} << QStringList{"6", "6", "0"};
    QTest::newRow("a counter set back: past the highest held")
        << QStringList{"R", "Q", "0"} << QStringList{"1", "500", "0"} << QStringList{"3", "0", "0"}
        << QStringList{"R/9@2026@S2", "R/4@2026@S1"} << "R" << QList<qint64>{10, 11} << QStringList{"12", "0", "0"};
    QTest::newRow("another year's and another series' receipts do not count")
        << QStringList{"R", "Q", "0"} << QStringList{"1", "500", "0"} << QStringList{"0", "0", "0"}
        << QStringList{"R/40@2025@S1", "Q/700@2026@S1"} << "R" << QList<qint64>{1, 2} << QStringList{"3", "0", "0"};
}

void TstPayments::receiptNumbers()
{
    QFETCH(QStringList, series);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, counters);
    QFETCH(QStringList, held);
    QFETCH(QString, picked);
    QFETCH(QList<qint64>, numbers);
    QFETCH(QStringList, after);
    TestDb t;
    prepare(t);
    setPositions(t, {series, starts, counters});
    for (const QString& h : held) {
        const QStringList p = h.split('@');
        const QStringList sn = p[0].split('/');
        putPayment(t, {p[2], p[1], "CH", QDate(p[1].toInt(), 2, 1), sn[0], sn[1]}, 1, {});
    }
    QCOMPARE(invoicing::receiptSeries(db::connection(), "F"), series);
    const InvoiceKey invoice = putInvoice(t, kYear, QDate(2026, 3, 1), "1", 1000);
    QList<qint64> given;
    for (int i = 0; i < 2; ++i) {
        const qint64 proposed = invoicing::proposedReceiptNumber(db::connection(), "F", picked, kYear);
        const PaymentKey k = invoicing::addPayment(db::connection(), payment({invoice}, "10", "CH", "", picked));
        QCOMPARE(k.number, QString::number(proposed));
        given << k.number.toLongLong();
    }
    QCOMPARE(given, numbers);
    QCOMPARE(receiptCounters(t), after);
    // A series F does not have proposes nothing and takes nothing.
    QCOMPARE(invoicing::proposedReceiptNumber(db::connection(), "F", "Z", kYear), 0);
    const QStringList before = payments(t);
    QCOMPARE(refusal([&] { invoicing::addPayment(db::connection(), payment({invoice}, "10", "CH", "", "Z")); }).message,
             QString("Seria de chitante Z nu este a societatii de facturare!"));
    QCOMPARE(payments(t), before);
}

// Payments of other types are proposed one past the highest number of their type in the company
// and year, as numbers; a typed number is kept, whatever the proposal.
void TstPayments::typedTypesProposeHighestPlusOne_data()
{
    QTest::addColumn<QStringList>("held");  // type/number@year@company
    QTest::addColumn<qint64>("proposed");
    QTest::newRow("9 and 10 held") << QStringList{"OP/9@2026@S1", "OP/10@2026@S1"} << qint64(11);
    QTest::newRow("none of the type in the company and year")
        << QStringList{"BO/30@2026@S1", "OP/40@2025@S1", "OP/50@2026@S2", "CH/60@2026@S1"} << qint64(1);
    QTest::newRow("a number written with zeros") << QStringList{"OP/0099@2026@S1", "OP/10@2026@S1"} << qint64(100);
}

void TstPayments::typedTypesProposeHighestPlusOne()
{
    QFETCH(QStringList, held);
    QFETCH(qint64, proposed);
    TestDb t;
    prepare(t);
    for (const QString& h : held) {
        const QStringList p = h.split('@');
        const QStringList tn = p[0].split('/');
        putPayment(t, {p[2], p[1], tn[0], QDate(p[1].toInt(), 2, 1), "P", tn[1]}, 1, {});
    }
    QCOMPARE(invoicing::proposedPaymentNumber(db::connection(), "S1", kYear, "OP"), proposed);
    const InvoiceKey invoice = putInvoice(t, kYear, QDate(2026, 3, 1), "1", 1000);
    QCOMPARE(invoicing::addPayment(db::connection(), payment({invoice}, "10", "OP", "0007")).number, QString("7"));
}

// A payment of S1's year 2026 on an invoice of 2025 and one of 2026: its parts, each invoice's
// flag by its own key and year, then its amount raised and lowered (spread again oldest first),
// its key changed (the links follow), and deleted (the flags again; an invoice of the same
// series and number of another date, paid by another payment, keeps its flag).
void TstPayments::aPaymentOnInvoicesOfTwoYears()
{
    TestDb t;
    prepare(t);
    const InvoiceKey old = putInvoice(t, "2025", QDate(2025, 12, 20), "1", 100);
    const InvoiceKey fresh = putInvoice(t, kYear, QDate(2026, 3, 2), "7", 150);
    const InvoiceKey sameNumber = putInvoice(t, kYear, QDate(2026, 3, 5), "1", 40, "S1", "10", "F", "D");
    const InvoiceKey nothing = putInvoice(t, kYear, QDate(2026, 3, 6), "8", 0);
    putPayment(t, {"S1", kYear, "OP", QDate(2026, 3, 6), "P", "1"}, 40, {{sameNumber, 40}});

    // Ticked newest first, spread oldest first: the invoice of 2025 is paid.
    PaymentKey key = invoicing::addPayment(db::connection(), payment({fresh, old, nothing}, "100"));
    QCOMPARE(key, (PaymentKey{"S1", kYear, "OP", kDay, "P", "5"}));
    QCOMPARE(partsOf(fresh), (QList<qint64>{0}));
    QCOMPARE(partsOf(old), (QList<qint64>{10000}));
    QCOMPARE((QStringList{flag(t, old), flag(t, fresh), flag(t, nothing)}), (QStringList{"D", "N", "D"}));
    const QList<invoicing::InvoicePayment> listed = invoicing::paymentsOfInvoice(db::connection(), old);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].key, key);
    QCOMPARE(listed[0].amountCents, 10000);
    QCOMPARE(listed[0].name, QString("Incasare"));

    LoadedPayment l = loaded(key);
    QCOMPARE(l.invoices.size(), 3);
    QCOMPARE(l.invoices[0].date, old.date);  // oldest first
    invoicing::PaymentChange c = changeOf(l);
    c.amount = "250";
    key = invoicing::changePayment(db::connection(), l, c);
    QCOMPARE(partsOf(old), (QList<qint64>{10000}));
    QCOMPARE(partsOf(fresh), (QList<qint64>{15000}));
    QCOMPARE(partsOf(nothing), (QList<qint64>{0}));
    QCOMPARE((QStringList{flag(t, old), flag(t, fresh), flag(t, nothing)}), (QStringList{"D", "D", "D"}));

    l = loaded(key);
    c = changeOf(l);
    c.amount = "80";
    key = invoicing::changePayment(db::connection(), l, c);
    QCOMPARE(partsOf(old), (QList<qint64>{8000}));
    QCOMPARE(partsOf(fresh), (QList<qint64>{0}));
    QCOMPARE((QStringList{flag(t, old), flag(t, fresh)}), (QStringList{"N", "N"}));

    // A new number, date and description: the links follow, the parts stay.
    l = loaded(key);
    c = changeOf(l);
    c.number = "0012";
    c.date = QDate(2026, 4, 20);
    c.name = "Extras 12";
    key = invoicing::changePayment(db::connection(), l, c);
    QCOMPARE(key, (PaymentKey{"S1", kYear, "OP", QDate(2026, 4, 20), "P", "12"}));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RPlati_ref WHERE nr_doc='12' AND data_doc=?", {QDate(2026, 4, 20)}), 3);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RPlati_ref WHERE nr_doc='5'"), 0);
    QCOMPARE(text(t, "SELECT denumire FROM RPlati WHERE nr_doc='12'"), QString("Extras 12"));
    QCOMPARE(partsOf(old), (QList<qint64>{8000}));
    QCOMPARE(invoicing::paymentsOfInvoice(db::connection(), fresh).value(0).key, key);

    invoicing::deletePayment(db::connection(), loaded(key));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RPlati WHERE tip='OP' AND nr_doc='12'"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RPlati_ref WHERE nr_doc='12'"), 0);
    // A total of 0 is paid only while a payment names it.
    QCOMPARE((QStringList{flag(t, old), flag(t, fresh), flag(t, nothing), flag(t, sameNumber)}),
             (QStringList{"N", "N", "N", "D"}));
}

// Two payments of 0.70 and 0.10 on an invoice of 0.80 pay it; of 0.70 and 0.09 do not. A
// receipt of the same client's invoices, of one billing company, is numbered and counted.
void TstPayments::partsOfTwoPaymentsAddUpInWholeCents()
{
    TestDb t;
    prepare(t);
    setPositions(t, {});
    const InvoiceKey a = putInvoice(t, kYear, QDate(2026, 3, 1), "1", 0.8);
    const InvoiceKey b = putInvoice(t, kYear, QDate(2026, 3, 2), "2", 0.8);
    for (const InvoiceKey& k : {a, b}) {
        NewPayment first = payment({k}, "0.70", "OP", k.number);
        first.date = QDate(2026, 4, 1);
        invoicing::addPayment(db::connection(), first);
    }
    QCOMPARE((QStringList{flag(t, a), flag(t, b)}), (QStringList{"N", "N"}));
    invoicing::addPayment(db::connection(), payment({a, b}, "0.19", "CH", "", "R"));
    QCOMPARE(partsOf(a), (QList<qint64>{70, 10}));
    QCOMPARE(partsOf(b), (QList<qint64>{70, 9}));
    QCOMPARE((QStringList{flag(t, a), flag(t, b)}), (QStringList{"D", "N"}));
    QCOMPARE(receiptCounters(t), (QStringList{"2", "0", "0"}));
}

void TstPayments::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no invoice ticked") << "none" << "Nu este bifata nici o factura!" << "LVFacturi";
    QTest::newRow("an invoice of another client") << "client" << "Factura A nr. 3 din 03.03.2026 este a altui client" << "";
    QTest::newRow("a receipt of another billing company's invoice")
        << "billing" << "Factura A nr. 4 din 04.03.2026 este emisa de alta societate de facturare" << "";
    QTest::newRow("an invoice gone") << "gone" << "Factura A nr. 9 din 09.03.2026 nu mai exista" << "";
    QTest::newRow("a key used") << "used" << "Exista deja plata OP seria P nr. 5 din 15.04.2026!" << "TxtNrDocP";
    QTest::newRow("a number of letters") << "letters" << "Valoare eronata (sunt admise numai cifre)." << "TxtNrDocP";
    QTest::newRow("a third decimal") << "decimals" << "Valoare: cel mult 2 zecimale" << "TxtValP";
    QTest::newRow("no series") << "series" << "Informatii nule, nu se poate face salvarea!" << "TxtSerDocP";
    QTest::newRow("a receipt without its billing company")
        << "issuer" << "Societatea de facturare nu este completata!" << "CmbSocFact";
}

void TstPayments::refusalsWriteNothing()
{
    QFETCH(QString, what);
    TestDb t;
    prepare(t);
    setPositions(t, {});
    const InvoiceKey a = putInvoice(t, kYear, QDate(2026, 3, 1), "1", 100);
    const InvoiceKey other = putInvoice(t, kYear, QDate(2026, 3, 3), "3", 100, "S1", "11");
    const InvoiceKey elsewhere = putInvoice(t, kYear, QDate(2026, 3, 4), "4", 100, "S1", "10", "S2");
    putPayment(t, {"S1", kYear, "OP", kDay, "P", "5"}, 30, {});
    const QStringList before = payments(t);
    NewPayment p = payment({a}, "100");
    if (what == "none") p.invoices.clear();
    if (what == "client") p.invoices << other;
    if (what == "billing") p = payment({a, elsewhere}, "100", "CH", "", "R");
    if (what == "gone") p.invoices << InvoiceKey{"S1", kYear, QDate(2026, 3, 9), "A", "9"};
    if (what == "used") p.number = "05";
    if (what == "letters") p.number = "ab";
    if (what == "decimals") p.amount = "10.005";
    if (what == "series") p.series = " ";
    if (what == "issuer") p = payment({a}, "100", "CH", "", "R"), p.billingCompany.clear();
    if (what != "used") p.number = p.number == "5" ? "6" : p.number;
    const values::Refused r = refusal([&] { invoicing::addPayment(db::connection(), p); });
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
    if (!focus.isEmpty()) QCOMPARE(r.focus, focus);
    QCOMPARE(payments(t), before);
}

// The second link cannot be written (its key taken by a stray row): the receipt, its first link,
// the flags and the counters are all rolled back, and the number is given again.
void TstPayments::aFailureHalfWayLeavesNothing()
{
    TestDb t;
    prepare(t);
    setPositions(t, {});
    const InvoiceKey a = putInvoice(t, kYear, QDate(2026, 3, 1), "1", 100);
    const InvoiceKey b = putInvoice(t, "2025", QDate(2025, 12, 2), "2", 100);
    // A part left without its payment, which the new payment's second part runs into.
    t.leaveStrays([&] {
        db::Query(t.fixture(), "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, "
                               "fserie_doc, fnr_doc, suma) VALUES ('S1', ?, 'CH', ?, 'R', '1', ?, 'A', '2', 0)")
            .exec({kYear, kDay, b.date});
    });
    const QStringList before = payments(t);
    QVERIFY_THROWS_EXCEPTION(db::DbError, invoicing::addPayment(db::connection(), payment({a, b}, "150", "CH", "", "R")));
    QCOMPARE(payments(t), before);
    db::Query(t.fixture(), "DELETE FROM RPlati_ref").exec();
    QCOMPARE(invoicing::addPayment(db::connection(), payment({a, b}, "150", "CH", "", "R")).number, QString("1"));
    QCOMPARE((QStringList{flag(t, a), flag(t, b)}), (QStringList{"N", "D"}));
    QCOMPARE(receiptCounters(t), (QStringList{"2", "0", "0"}));
}

// A payment changed or deleted meanwhile refuses the change and the deletion; a new key already
// used is refused; a receipt keeps the number its series gave it and no payment becomes one.
void TstPayments::staleAndRekeyedPaymentsAreRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount changed meanwhile") << "amount" << values::kChangedMeanwhile;
    QTest::newRow("part changed meanwhile") << "part" << values::kChangedMeanwhile;
    QTest::newRow("deleted meanwhile") << "deleted" << values::kGoneMeanwhile;
    QTest::newRow("a key used") << "used" << "Exista deja plata OP seria P nr. 6 din 15.04.2026!";
    QTest::newRow("a receipt renumbered") << "renumbered" << invoicing::kReceiptKeyFixed;
    QTest::newRow("a payment made a receipt") << "made a receipt" << invoicing::kNoLateReceipt;
}

void TstPayments::staleAndRekeyedPaymentsAreRefused()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    setPositions(t, {});
    const InvoiceKey a = putInvoice(t, kYear, QDate(2026, 3, 1), "1", 100);
    const PaymentKey op = invoicing::addPayment(db::connection(), payment({a}, "40", "OP", "5"));
    const PaymentKey ch = invoicing::addPayment(db::connection(), payment({a}, "20", "CH", "", "R"));
    invoicing::addPayment(db::connection(), payment({a}, "10", "OP", "6"));
    const LoadedPayment l = loaded(what == "renumbered" ? ch : op);
    // Another workstation's write.
    if (what == "amount") db::Query(t.fixture(), "UPDATE RPlati SET valoare=45 WHERE nr_doc='5'").exec();
    if (what == "part") db::Query(t.fixture(), "UPDATE RPlati_ref SET suma=1 WHERE nr_doc='5'").exec();
    if (what == "deleted")
        for (const char* table : {"RPlati_ref", "RPlati"})
            db::Query(t.fixture(), QStringLiteral("DELETE FROM %1 WHERE nr_doc='5'").arg(QLatin1String(table))).exec();
    const QStringList before = payments(t);
    invoicing::PaymentChange c = changeOf(l);
    c.name = "Alt text";
    if (what == "used") c.number = "6";
    if (what == "renumbered") c.number = "9";
    if (what == "made a receipt") c.type = "CH";
    QCOMPARE(refusal([&] { invoicing::changePayment(db::connection(), l, c); }).message, message);
    if (what == "amount" || what == "part" || what == "deleted")
        QCOMPARE(refusal([&] { invoicing::deletePayment(db::connection(), l); }).message, message);
    QCOMPARE(payments(t), before);
}

// A receipt's date may change; its links follow it.
void TstPayments::aReceiptsDateChanges()
{
    TestDb t;
    prepare(t);
    setPositions(t, {});
    const InvoiceKey b = putInvoice(t, kYear, QDate(2026, 3, 2), "2", 100);
    const PaymentKey receipt = invoicing::addPayment(db::connection(), payment({b}, "20", "CH", "", "R"));
    const LoadedPayment l = loaded(receipt);
    invoicing::PaymentChange c = changeOf(l);
    c.date = QDate(2026, 4, 16);
    QCOMPARE(invoicing::changePayment(db::connection(), l, c), (PaymentKey{"S1", kYear, "CH", QDate(2026, 4, 16), "R", "1"}));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RPlati_ref WHERE tip='CH' AND nr_doc='1' AND data_doc=?", {QDate(2026, 4, 16)}), 1);
    QCOMPARE(receiptCounters(t), (QStringList{"2", "0", "0"}));
}

// Eight connections of S1 and S2 record, at once, receipts of F's series "R" and other payments,
// each of 30 on its company's two invoices of 100: every receipt gets its own number and the
// numbers run on, none is refused, each payment's parts add up to it, and the first invoice takes
// no more than it lacked: the money is counted once.
void TstPayments::eightConnectionsPayTheSameInvoices()
{
    TestDb t;
    prepare(t);
    setPositions(t, {});
    QList<InvoiceKey> invoices[2];
    for (int c = 0; c < 2; ++c) {
        const QString company = c ? "S2" : "S1";
        invoices[c] << putInvoice(t, kYear, QDate(2026, 3, 1), "1", 100, company)
                    << putInvoice(t, kYear, QDate(2026, 3, 2), "2", 100, company);
    }
    constexpr int kStations = 8, kEach = 4;
    // Reading what the others settled takes a while: a payment that did not hold its invoices
    // first would write its parts from a reading a colleague's commit has made stale.
    db::setStatementWatcher([](const QString& sql, const QVariantList&) {
        if (sql.startsWith("SELECT r.suma")) QThread::msleep(10);
    });
    const auto unwatch = qScopeGuard([] { db::setStatementWatcher({}); });
    const QStringList failures = testsupport::atOnce(kStations, kEach, [&](QSqlDatabase conn, int s, int i) {
        // Read only: the stations share the lists, and a write access would detach one under the others.
        const QList<InvoiceKey>& mine = std::as_const(invoices)[s % 2];
        const bool receipt = i % 2 == 0;
        NewPayment p = payment(mine, "30", receipt ? "CH" : "OP", QString::number(s * 10 + i), receipt ? "R" : "P");
        p.company = mine.at(0).company;
        invoicing::addPayment(conn, p);
    });
    db::setStatementWatcher({});
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('|')));

    constexpr int receipts = kStations * kEach / 2;
    db::Query numbers(t.fixture(), "SELECT nr_doc FROM RPlati WHERE tip='CH'");
    numbers.exec();
    QSet<int> given;
    int rows = 0;
    while (numbers.next()) given << numbers.text(0).toInt(), ++rows;
    QSet<int> expected;
    for (int i = 1; i <= receipts; ++i) expected << i;
    QCOMPARE(rows, receipts);
    QCOMPARE(given, expected);
    QCOMPARE(receiptCounters(t), (QStringList{QString::number(receipts + 1), "0", "0"}));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RPlati p WHERE ROUND(p.valoare * 100) <> (SELECT ROUND(SUM(r.suma) * 100) "
                      "FROM RPlati_ref r WHERE r.societate=p.societate AND r.ex_fin=p.ex_fin AND r.tip=p.tip AND "
                      "r.data_doc=p.data_doc AND r.serie_doc=p.serie_doc AND r.nr_doc=p.nr_doc)"),
             0);
    const qint64 paidIn = qint64(kStations / 2) * kEach * 3000;
    for (const QList<InvoiceKey>& company : invoices) {
        qint64 first = 0, second = 0;
        for (qint64 part : partsOf(company[0])) first += part;
        for (qint64 part : partsOf(company[1])) second += part;
        QCOMPARE(first, 10000);
        QCOMPARE(second, paidIn - 10000);
        QCOMPARE((QStringList{flag(t, company[0]), flag(t, company[1])}), (QStringList{"D", "D"}));
    }
}

QTEST_MAIN(TstPayments)
#include "tst_payments.moc"
