/*
 * Adds, changes and deletes payments that settle invoices: one row in RPlati, and in RPlati_ref
 * one link for each invoice with its share of the amount. These three operations run in a
 * transaction that holds the client's row first and the invoices last, writes the rows, then works
 * out the paid flags again from the stored links. Shares are computed in whole cents, oldest
 * invoice first, and stored as decimals. Receipts take their number from the series counters,
 * while other payments use the typed one. loadPayment gives the snapshot that a later change or
 * deletion is checked against.
 */
#include "invoicing/Payments.h"
#include "invoicing/SeriesCounters.h"

#include "core/Display.h"
#include "core/Numbers.h"
#include "crm/ClientRules.h"
#include "core/Settlement.h"
#include "masters/Records.h"
#include "platform/Dialect.h"
#include "platform/Numbering.h"
#include "schema/Catalogue.h"
#include "schema/ServerRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace invoicing {

// Binds the six key values in the order of kPaymentKeyWhere, which the INSERT column lists here
// also follow, and moves `at` past them so the caller can go on binding. After six SET values, for
// example, the key fills positions 6 to 11 and `at` ends at 12.
void bindPaymentKey(db::Query& q, int& at, const PaymentKey& key)
{
    q.bind(at++, key.company);
    q.bind(at++, key.year);
    q.bind(at++, key.type);
    q.bind(at++, key.date);
    q.bind(at++, key.series);
    q.bind(at++, key.number);
}

namespace {

using values::Refused;

const QString kPayments = QStringLiteral("RPlati");

// Company and year are given to the store separately; the four columns named here are the rest of
// the key, in the order paymentKeyValues returns them.
const masters::RecordStore& paymentStore()
{
    static const masters::RecordStore store({kPayments, true, {"tip", "data_doc", "serie_doc", "nr_doc"}});
    return store;
}

// The rest of an invoice's key is date, series and number, so holdInvoices must pass them in that
// order.
const masters::RecordStore& invoiceStore()
{
    static const masters::RecordStore store({QStringLiteral("RFacturi"), true, {"data_doc", "serie_doc", "nr_doc"},
                                             schema::serverrules::commissionColumns(QStringLiteral("RFacturi"))});
    return store;
}

QVariantList paymentKeyValues(const PaymentKey& k)
{
    // The order must match the key columns of paymentStore.
    return {k.type, k.date, k.series, k.number};
}

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Numbers as numbers: a shorter plain number is the smaller.
bool numberBefore(const QString& a, const QString& b)
{
    // With equal lengths, text order is number order. "9" comes before "10" because it is shorter,
    // where plain text comparison would put "10" first. This holds only without leading zeros:
    // "007" comes after "10".
    const QString x = a.trimmed(), y = b.trimmed();
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

// Oldest first: date, series, number, then year.
bool invoiceBefore(const InvoiceKey& a, const InvoiceKey& b)
{
    if (a.date != b.date) return a.date < b.date;
    if (a.series != b.series) return a.series < b.series;
    if (a.number != b.number) return numberBefore(a.number, b.number);
    // Year comes last because links do not store it; linksOf compares them with an empty year on
    // both sides.
    return a.year < b.year;
}

// The order every writer holds invoices in, so two of them never wait for each other in a ring.
bool heldBefore(const InvoiceKey& a, const InvoiceKey& b)
{
    // Numbers are compared as text here: a lock order needs only to be the same for everyone, not
    // to be numeric. Comparing all five key fields also brings equal keys together, which
    // holdInvoices needs to drop duplicates.
    return std::tie(a.company, a.year, a.date, a.series, a.number) < std::tie(b.company, b.year, b.date, b.series, b.number);
}

const db::ColumnDef& columnOf(const QString& table, const QString& name)
{
    // The table and column must exist in the schema catalogue, as both pointers are followed
    // directly.
    return *schema::table(table)->column(name);
}

// A typed text converted by its column's rule; a refusal names the box to put right.
QVariant typedValue(const QString& column, const QString& text, const QString& label, const QString& control)
{
    try {
        return values::toValue(columnOf(kPayments, column), text, label);
    } catch (const Refused& r) {
        // values::toValue is given the label but not the control, so the refusal is rebuilt with
        // the same message, title and icon plus the control's name.
        throw Refused(r.message, r.title, r.icon, control);
    }
}

// The amount as typed: an empty box is 0.
double typedAmount(const QString& text)
{
    // Tested first so that a blank box does not depend on how the column's rule treats empty text.
    if (text.trimmed().isEmpty()) return 0;
    return typedValue(QStringLiteral("valoare"), text, QStringLiteral("Valoare"), QStringLiteral("TxtValP")).toDouble();
}

QString invoiceName(const InvoiceKey& k, const QString& words)
{
    // `words` takes the series as %1, the number as %2 and the date as %3.
    return words.arg(k.series.trimmed(), k.number.trimmed(), dayText(k.date));
}

// Returns the refusal for the caller to throw, so the check before writing and a duplicate key
// reported by the database give the same message.
Refused taken(const PaymentKey& k)
{
    return Refused(kPaymentTaken.arg(k.type, k.series.trimmed(), k.number.trimmed(), dayText(k.date)), QString(),
                   ui::Icon::Critical, QStringLiteral("TxtNrDocP"));
}

// ---- The billing company's receipt series.


// The highest number of the payments `where` selects (its values bound in order): the last
// plainly written number in the order of the index that serves `where` (shorter first, then as
// text), and the few longer ones (written with leading zeros) from the same index. 0 for none.
qint64 highestNumber(QSqlDatabase conn, const QString& where, const QVariantList& values)
{
    // Works from two candidates. With "998", "1002" and "00001500" stored, the last plain number
    // is "1002"; only texts longer than 4 characters are then read as numbers, giving 1500, and
    // the larger of the two wins. This spares converting all the numbers of the selection.
    const db::Engine engine = db::dialect::engineOf(conn);
    const QString top = QStringLiteral("(SELECT nr_doc FROM RPlati WHERE %1 AND %2 ORDER BY length(nr_doc) DESC, "
                                       "nr_doc DESC LIMIT 1)")
                            .arg(where, db::dialect::plainNumber(engine, QStringLiteral("nr_doc")));
    // PostgreSQL's integer has 32 bits, too few for the ten-digit numbers typedNumber accepts;
    // SQLite's INTEGER holds 64.
    const QString integer = engine == db::Engine::Postgres ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    // Without a plain number the inner COALESCE makes the length limit 0, so the second branch
    // covers all non-empty numbers. The outer COALESCE turns an empty selection into 0.
    db::Query q(conn, QStringLiteral("SELECT COALESCE(MAX(n), 0) FROM (SELECT CAST(%1 AS %2) AS n UNION ALL "
                                     "SELECT MAX(%3) AS n FROM RPlati WHERE %4 AND length(nr_doc) > "
                                     "COALESCE(length(%1), 0)) h")
                          .arg(top, integer, db::dialect::numericCode(engine, QStringLiteral("nr_doc")), where));
    int at = 0;
    // The values stand wherever the table is read: twice in `top`, once in the range.
    for (int i = 0; i < 3; ++i)
        for (const QVariant& v : values) q.bind(at++, v);
    return q.run().next() ? q.value(0).toLongLong() : 0;
}

// The highest receipt number of the series in the year, whatever the working company
// (IX_RPlati_chitante).
qint64 highestReceipt(QSqlDatabase conn, const QString& series, const QString& year)
{
    return highestNumber(conn, QStringLiteral("tip=? AND ex_fin=? AND serie_doc=?"), {kReceipt, year, series.trimmed()});
}

// The counters' next number, unless stored receipts have already reached it. With 120 from the
// counters and 125 as the highest stored, the result is 126; with 130 from the counters it is 130.
qint64 receiptNumber(QSqlDatabase conn, const SeriesState& s, const QString& series, const QString& year)
{
    return std::max(s.fromCounters, highestReceipt(conn, series, year) + 1);
}

// Compares the number as text, so a stored "0012" is not found when looking for "12".
bool paymentExists(QSqlDatabase conn, const PaymentKey& k)
{
    db::Query q(conn, QStringLiteral("SELECT 1 FROM RPlati WHERE ") + kPaymentKeyWhere);
    int at = 0;
    bindPaymentKey(q, at, k);
    return q.run().next();
}

// ---- Links and parts.

QList<SettledInvoice> linksOf(QSqlDatabase conn, const PaymentKey& key)
{
    // A link names its invoice without a year, so what is returned has none either.
    db::Query q(conn, QStringLiteral("SELECT fdata_doc, fserie_doc, fnr_doc, suma FROM RPlati_ref WHERE ") + kPaymentKeyWhere);
    int at = 0;
    bindPaymentKey(q, at, key);
    q.run();
    QList<SettledInvoice> out;
    while (q.next()) out << SettledInvoice{core::dateOf(q.value(0)), q.text(1), q.text(2), core::toCents(q.value(3).toDouble())};
    // The fixed order lets holdPayment compare two readings as lists, without depending on the
    // order in which the database returns rows.
    std::sort(out.begin(), out.end(), [&](const SettledInvoice& a, const SettledInvoice& b) {
        return invoiceBefore({key.company, QString(), a.date, a.series, a.number},
                             {key.company, QString(), b.date, b.series, b.number});
    });
    return out;
}

// What the payments still stored settle of an invoice (named as the links name it), leaving
// out one payment's part when asked.
struct Parts {
    qint64 cents = 0;
    // Kept beside the sum so that an invoice with a payment whose part is 0 can be told from one
    // with no payment.
    int payments = 0;
};
// The EXISTS leaves out links whose payment row is gone. The invoice's year is not used, because
// links do not store one, so a key with an empty year works too.
Parts partsOf(QSqlDatabase conn, const InvoiceKey& invoice, const PaymentKey* leaving = nullptr)
{
    db::Query q(conn, QStringLiteral(
        "SELECT r.suma, r.ex_fin, r.tip, r.data_doc, r.serie_doc, r.nr_doc FROM RPlati_ref r "
        "WHERE r.societate=? AND r.fdata_doc=? AND r.fserie_doc=? AND r.fnr_doc=? AND EXISTS (SELECT 1 FROM RPlati p "
        "WHERE p.societate=r.societate AND p.ex_fin=r.ex_fin AND p.tip=r.tip AND p.data_doc=r.data_doc AND "
        "p.serie_doc=r.serie_doc AND p.nr_doc=r.nr_doc)"));
    q.exec({invoice.company, invoice.date, invoice.series, invoice.number});
    Parts p;
    while (q.next()) {
        // The company is not compared here, as the query has already fixed it to the invoice's.
        if (leaving && q.text(1) == leaving->year && q.text(2) == leaving->type && core::dateOf(q.value(3)) == leaving->date &&
            q.text(4) == leaving->series && q.text(5) == leaving->number)
            continue;
        p.cents += core::toCents(q.value(0).toDouble());
        ++p.payments;
    }
    return p;
}

// ---- Holding invoices.

struct HeldInvoice {
    InvoiceKey key;
    qint64 totalCents = 0;
    // Trimmed, like the billing company below, because addPayment compares both with trimmed text.
    QString client;
    QString billingCompany;
};

// Holds the invoices until the transaction ends, in key order, and returns them as stored in
// that order. An invoice gone is refused by name.
std::vector<HeldInvoice> holdInvoices(QSqlDatabase conn, QList<InvoiceKey> keys)
{
    // Sorting makes all callers lock in the same order, and std::unique drops only neighbours, so
    // it must come after. The result follows this order and not the caller's; findHeld finds an
    // invoice in it by key.
    std::sort(keys.begin(), keys.end(), heldBefore);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<HeldInvoice> out;
    for (const InvoiceKey& k : keys) {
        values::Record stored;
        try {
            // The empty record and column list ask for no comparison with earlier values: the
            // invoice only has to exist. Its total, client and billing company are taken from the
            // row as locked.
            stored = invoiceStore().lockUnchanged(conn, {k.company, k.year}, {k.date, k.series, k.number}, {}, {});
        } catch (const Refused&) {
            // Replaces the store's general refusal with one that names the invoice, since several
            // may be ticked.
            throw Refused(invoiceName(k, kInvoiceGone));
        }
        out.push_back({k, core::toCents(stored.value(QStringLiteral("total")).toDouble()),
                       stored.value(QStringLiteral("client")).toString().trimmed(),
                       stored.value(QStringLiteral("soc_fact")).toString().trimmed()});
    }
    return out;
}

const HeldInvoice* findHeld(const std::vector<HeldInvoice>& held, const InvoiceKey& k)
{
    // The pointer returned points into `held` and is valid only while that vector is unchanged; it
    // is null when the key is not there.
    const auto it = std::find_if(held.begin(), held.end(), [&](const HeldInvoice& h) { return h.key == k; });
    return it == held.end() ? nullptr : &*it;
}

// The stored invoices a link names: by company, date, series and number, of any year
// (IX_RFacturi_doc).
QList<InvoiceKey> invoicesNamed(QSqlDatabase conn, const QString& company, const SettledInvoice& link)
{
    // Can return more than one key when the same document exists in several years, or none when
    // the invoice is gone.
    db::Query q(conn, QStringLiteral("SELECT ex_fin FROM RFacturi WHERE societate=? AND data_doc=? AND serie_doc=? AND nr_doc=?"));
    q.exec({company, link.date, link.series, link.number});
    QList<InvoiceKey> out;
    while (q.next()) out << InvoiceKey{company, q.text(0), link.date, link.series, link.number};
    return out;
}

// Each invoice held gets its flag again from the parts of the payments that settle it, by its
// own key and year.
void flagAgain(QSqlDatabase conn, const std::vector<HeldInvoice>& held)
{
    // Must run after the links are written or deleted, since flagPaid reads them back from the
    // database.
    for (const HeldInvoice& h : held) flagPaid(conn, h.key, h.totalCents);
}

// Holds the payment's client row, then the payment as loaded: refused when it is gone, or when its
// row or its links are no longer what was loaded. Returns its links as stored.
QList<SettledInvoice> holdPayment(QSqlDatabase conn, const LoadedPayment& loaded)
{
    if (!loaded.key.isSet()) throw Refused(values::kGoneMeanwhile);
    // The client's row is locked before the payment, the same start addPayment makes, so that two
    // writers for one client queue here instead of each holding what the other needs.
    crm::holdClientOf(conn, loaded.key.company, loaded.key.year, kPayments, kPaymentKeyWhere,
                      QVariantList{loaded.key.company, loaded.key.year} + paymentKeyValues(loaded.key));
    // Passing all the header's keys has the whole loaded row compared with the stored one.
    paymentStore().lockUnchanged(conn, {loaded.key.company, loaded.key.year}, paymentKeyValues(loaded.key), loaded.header,
                                 loaded.header.keys());
    // Read after the payment is locked. A link added, removed or given another amount since
    // loading makes the lists differ and stops the operation.
    const QList<SettledInvoice> stored = linksOf(conn, loaded.key);
    if (stored != loaded.invoices) throw values::ChangedMeanwhile();
    return stored;
}

// The invoices the links name, held; a link whose invoice is gone has nothing to flag.
std::vector<HeldInvoice> holdLinked(QSqlDatabase conn, const QString& company, const QList<SettledInvoice>& links)
{
    QList<InvoiceKey> keys;
    // A link adds as many keys as there are years with that document; holdInvoices then sorts them
    // and removes duplicates.
    for (const SettledInvoice& l : links) keys << invoicesNamed(conn, company, l);
    return holdInvoices(conn, keys);
}

}  // namespace

// Sums the links as they stand now and writes the resulting flag. The total comes from the caller,
// so it must be the invoice's current one: flagAgain passes the value read under the lock.
void flagPaid(QSqlDatabase conn, const InvoiceKey& invoice, qint64 totalCents)
{
    const Parts p = partsOf(conn, invoice);
    db::Query write(conn, QStringLiteral("UPDATE RFacturi SET plata=? WHERE ") + kInvoiceKeyWhere);
    // The flag takes position 0, so the invoice key starts at 1.
    write.bind(0, core::paidFlag(totalCents, p.cents, p.payments > 0));
    int at = 1;
    bindInvoiceKey(write, at, invoice);
    write.run();
}

// ---- Allocation.

std::vector<qint64> paymentParts(qint64 amountCents, const QList<Owed>& invoices)
{
    // `order` holds the caller's positions from oldest to newest. Take a March invoice of 10000
    // cents listed before a January one of 5000 with 2000 already paid: `order` is {1, 0} and
    // `lacking` {3000, 10000}. If 8000 is spread as {3000, 5000}, the last loop puts it back in
    // the caller's order as {5000, 3000}.
    std::vector<int> order(size_t(invoices.size()));
    for (int i = 0; i < invoices.size(); ++i) order[size_t(i)] = i;
    // Stable, so invoices that compare equal keep the order the caller gave them.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return invoiceBefore(invoices[a].invoice, invoices[b].invoice); });
    std::vector<qint64> lacking;
    // Negative when the other payments already exceed the invoice's total; it is passed on as it
    // is.
    for (int i : order) lacking.push_back(invoices[i].totalCents - invoices[i].otherPartsCents);
    const std::vector<qint64> spread = core::spreadPayment(amountCents, lacking);
    std::vector<qint64> parts(order.size());
    for (size_t i = 0; i < order.size(); ++i) parts[size_t(order[i])] = spread[i];
    return parts;
}

// ---- Numbering.

qint64 typedNumber(const QString& text)
{
    const double v = core::leadingNumber(text.trimmed());
    // Written as !(v >= 1) so that NaN is refused too. The largest number accepted is 9999999999,
    // which a double holds exactly, and 12.5 fails the comparison with its floor.
    if (!(v >= 1) || v >= 1e10 || v != std::floor(v))
        throw Refused(kBadNumber, QString(), ui::Icon::None, QStringLiteral("TxtNrDocP"));
    return qint64(v);
}

QStringList receiptSeries(QSqlDatabase conn, const QString& billingCompany)
{
    return seriesTexts(conn, kReceiptCounters, billingCompany);
}

qint64 proposedReceiptNumber(QSqlDatabase conn, const QString& billingCompany, const QString& series, const QString& year)
{
    // Only a proposal: nothing is locked or reserved, and addPayment works the number out again
    // once it holds the series. A result of 0 means the series has no receipt counter for this
    // billing company.
    const SeriesState s = readSeries(conn, kReceiptCounters, billingCompany, series);
    if (s.positions.isEmpty()) return 0;
    return receiptNumber(conn, s, series, year);
}

qint64 proposedPaymentNumber(QSqlDatabase conn, const QString& company, const QString& year, const QString& type)
{
    // The series is not part of the condition, so numbering runs across all series of a type
    // within the company and year. The first payment gets 1, as highestNumber gives 0 for none.
    return highestNumber(conn, QStringLiteral("societate=? AND ex_fin=? AND tip=?"), {company, year, type.trimmed()}) + 1;
}

// ---- Reading.

QList<InvoicePayment> paymentsOfInvoice(QSqlDatabase conn, const InvoiceKey& invoice)
{
    // The join drops links whose payment row is gone, as partsOf does, so the payments listed are
    // those the paid flag counts.
    db::Query q(conn, QStringLiteral(
        "SELECT p.ex_fin, p.tip, p.data_doc, p.serie_doc, p.nr_doc, p.denumire, p.valoare, r.suma, p.client, p.agent "
        "FROM RPlati_ref r JOIN RPlati p ON p.societate=r.societate AND p.ex_fin=r.ex_fin AND p.tip=r.tip AND "
        "p.data_doc=r.data_doc AND p.serie_doc=r.serie_doc AND p.nr_doc=r.nr_doc "
        "WHERE r.societate=? AND r.fdata_doc=? AND r.fserie_doc=? AND r.fnr_doc=?"), db::Plan::Kept);
    q.exec({invoice.company, invoice.date, invoice.series, invoice.number});
    QList<InvoicePayment> out;
    while (q.next()) {
        InvoicePayment p;
        p.key = {invoice.company, q.text(0), q.text(1), core::dateOf(q.value(2)), q.text(3), q.text(4)};
        p.name = q.text(5).trimmed();
        // The whole payment; `partCents` below is the share that settles this invoice.
        p.amountCents = core::toCents(q.value(6).toDouble());
        p.partCents = core::toCents(q.value(7).toDouble());
        p.client = q.text(8).trimmed();
        p.agent = q.text(9).trimmed();
        out << p;
    }
    // A few rows: sorted here rather than by an index of their own.
    std::sort(out.begin(), out.end(), [](const InvoicePayment& a, const InvoicePayment& b) {
        const PaymentKey &x = a.key, &y = b.key;
        if (x.date != y.date) return x.date < y.date;
        if (x.type != y.type) return x.type < y.type;
        if (x.series != y.series) return x.series < y.series;
        if (x.number != y.number) return numberBefore(x.number, y.number);
        return x.year < y.year;
    });
    return out;
}

std::optional<LoadedPayment> loadPayment(QSqlDatabase conn, const PaymentKey& key)
{
    // An unset key and a payment no longer stored give the same empty result.
    if (!key.isSet()) return std::nullopt;
    std::optional<values::Record> header = paymentStore().load(conn, {key.company, key.year}, paymentKeyValues(key));
    if (!header) return std::nullopt;
    // The key, row and links together are what holdPayment later compares with the database, so
    // callers should hand them back unaltered.
    return LoadedPayment{key, *header, linksOf(conn, key)};
}

// ---- Writing.

PaymentKey addPayment(QSqlDatabase conn, const NewPayment& payment)
{
    // Drops repeated ticks, which would give the payment two links to one invoice, and keeps the
    // order, since the first invoice may decide the client. The typed values are checked before
    // the transaction opens, so a refusal there has locked nothing.
    QList<InvoiceKey> ticked;
    for (const InvoiceKey& k : payment.invoices)
        if (!ticked.contains(k)) ticked << k;
    if (ticked.isEmpty()) throw Refused(kNoInvoiceTicked, kTrackingTitle, ui::Icon::Exclamation, QStringLiteral("LVFacturi"));
    const QString type = typedValue(QStringLiteral("tip"), payment.type, QStringLiteral("Tip"), QStringLiteral("CmbTip")).toString();
    if (type.isEmpty()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("CmbTip"));
    if (!payment.date.isValid()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtDataDocP"));
    const bool receipt = type == kReceipt;
    const QString seriesBox = receipt ? QStringLiteral("CmbSerDocP") : QStringLiteral("TxtSerDocP");
    const QString series = typedValue(QStringLiteral("serie_doc"), payment.series, QStringLiteral("Serie"), seriesBox).toString();
    if (series.isEmpty()) throw Refused(kNullFields, QString(), ui::Icon::Critical, seriesBox);
    // Stays 0 for a receipt, whose typed number is ignored and replaced below by the one from its
    // series.
    qint64 typed = 0;
    if (!receipt) {
        if (payment.number.trimmed().isEmpty())
            throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtNrDocP"));
        typed = typedNumber(payment.number);
    }
    const QVariant name = typedValue(QStringLiteral("denumire"), payment.name, QStringLiteral("Denumire"), QStringLiteral("TxtDenP"));
    const double amount = typedAmount(payment.amount);
    const QString billing = payment.billingCompany.trimmed();
    // "0" stands for no billing company, as an empty text does; without one there are no counters
    // to number the receipt from.
    if (receipt && (billing.isEmpty() || billing == QLatin1String("0")))
        throw Refused(kNoBillingCompany, QString(), ui::Icon::Critical, QStringLiteral("CmbSocFact"));
    // A caller's mistake and not something the user can put right in a box, hence a different
    // exception.
    if (payment.company.isEmpty() || payment.year.isEmpty()) throw std::logic_error("a payment needs its company and year");

    db::Transaction tx(conn);
    // The client's row first, as every save of its rows takes it (the payment's insert holds it
    // too): the payment's, or that of the first invoice ticked, which the invoices are checked against.
    const InvoiceKey& first = ticked.first();
    if (const QString client = payment.client.trimmed(); !client.isEmpty())
        crm::holdClient(conn, payment.company, payment.year, client);
    else
        crm::holdClientOf(conn, payment.company, payment.year, QStringLiteral("RFacturi"), kInvoiceKeyWhere,
                          {first.company, first.year, first.date, first.series, first.number});
    SeriesState positions;
    if (receipt) {
        // Every working company issuing receipts of this billing company's series waits here for
        // the others, in any year (the company's counters serve every year), before anything is read.
        db::serialiseSeries(conn, QStringLiteral("RPlati CH ") + series, billing, QString());
        positions = readSeries(conn, kReceiptCounters, billing, series);
        if (!positions.companyFound)
            throw Refused(kNoBillingCompany, QString(), ui::Icon::Critical, QStringLiteral("CmbSocFact"));
        if (positions.positions.isEmpty())
            throw Refused(kNotAReceiptSeries.arg(series), QString(), ui::Icon::Critical, seriesBox);
    }
    // Locked after the client and the series, and before the totals and other payments' parts are
    // read, so those figures hold until the commit.
    const std::vector<HeldInvoice> held = holdInvoices(conn, ticked);
    // findHeld cannot return null here: `held` was built from the same keys, and a missing invoice
    // has already been refused.
    const QString client = payment.client.trimmed().isEmpty() ? findHeld(held, ticked.first())->client : payment.client.trimmed();
    QList<Owed> owed;
    // Goes through `ticked` and not `held`, so that owed[i], and later parts[i], belong to
    // ticked[i].
    for (const InvoiceKey& k : ticked) {
        const HeldInvoice& h = *findHeld(held, k);
        if (h.client != client) throw Refused(invoiceName(k, kOtherClient), kTrackingTitle, ui::Icon::Exclamation);
        if (receipt && h.billingCompany != billing)
            throw Refused(invoiceName(k, kOtherBillingCompany), kTrackingTitle, ui::Icon::Exclamation);
        // The new payment is not stored yet, so partsOf has none of its parts to leave out.
        owed << Owed{k, h.totalCents, partsOf(conn, k).cents};
    }

    // The receipt number is safe from other receipts of the series because db::serialiseSeries was
    // called before the counters were read.
    const qint64 number = receipt ? receiptNumber(conn, positions, series, payment.year) : typed;
    const PaymentKey key{payment.company, payment.year, type, payment.date, series, QString::number(number)};
    if (paymentExists(conn, key)) throw taken(key);
    try {
        db::Query(conn, QStringLiteral("INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, denumire, "
                                       "valoare, client, agent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            .exec({key.company, key.year, key.type, key.date, key.series, key.number, name, amount, client,
                   payment.agent.trimmed()});
    } catch (const db::DbError& e) {
        // Another writer can store the same key between the check above and this insert; the
        // database's refusal then gets the same message.
        if (e.kind() == db::ErrorKind::DuplicateKey) throw taken(key);
        throw;
    }
    const std::vector<qint64> parts = paymentParts(core::toCents(amount), owed);
    db::Query link(conn, QStringLiteral("INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, "
                                        "fdata_doc, fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // One prepared statement is bound again for each invoice, with the payment's key first.
    for (qsizetype i = 0; i < ticked.size(); ++i) {
        int at = 0;
        bindPaymentKey(link, at, key);
        link.bind(at++, ticked[i].date);
        link.bind(at++, ticked[i].series);
        link.bind(at++, ticked[i].number);
        // Back from cents to the stored decimal: 1050 becomes 10.5.
        link.bind(at, double(parts[size_t(i)]) / 100).run();
    }
    // Comes after both inserts, because partsOf counts a link only when its payment row exists.
    flagAgain(conn, held);

    // Every position of the series moves past the number: the only place a receipt counter moves,
    // and only with the receipt that took the number.
    if (receipt) moveCounters(conn, kReceiptCounters, positions, billing, number);
    tx.commit();
    return key;
}

// Works out the new key from what really differs, holds the payment and its invoices, then
// rewrites the row, its links if the key changed and its parts if the amount changed. The set of
// invoices settled stays as it was.
PaymentKey changePayment(QSqlDatabase conn, const LoadedPayment& loaded, const PaymentChange& change)
{
    if (!loaded.key.isSet()) throw Refused(values::kGoneMeanwhile);
    const QString type = typedValue(QStringLiteral("tip"), change.type, QStringLiteral("Tip"), QStringLiteral("CmbTip")).toString();
    if (type.isEmpty()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("CmbTip"));
    if (!change.date.isValid()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtDataDocP"));
    const QString series = typedValue(QStringLiteral("serie_doc"), change.series, QStringLiteral("Serie"), QStringLiteral("TxtSerDocP")).toString();
    if (series.isEmpty()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtSerDocP"));
    if (change.number.trimmed().isEmpty()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtNrDocP"));
    const qint64 number = typedNumber(change.number);
    const QVariant name = typedValue(QStringLiteral("denumire"), change.name, QStringLiteral("Denumire"), QStringLiteral("TxtDenP"));
    const double amount = typedAmount(change.amount);

    // What the boxes show unchanged keeps its stored text (a number stored as "0012" reads 12).
    PaymentKey after = loaded.key;
    // The date is the one part of the key a receipt may change; company and year stay as loaded
    // for all types.
    after.date = change.date;
    // The stored texts are trimmed for these comparisons, so padding alone does not count as a
    // change of key.
    const bool sameType = type == loaded.key.type.trimmed();
    const bool sameSeries = series == loaded.key.series.trimmed();
    const bool sameNumber = number == qint64(core::leadingNumber(loaded.key.number.trimmed()));
    if (loaded.key.type == kReceipt) {
        // A receipt's number is its series': it keeps it, whatever the boxes say.
        if (!sameType || !sameSeries || !sameNumber)
            throw Refused(kReceiptKeyFixed, QString(), ui::Icon::Critical, QStringLiteral("CmbTip"));
    } else {
        // A receipt's number must come from its series' counters, which only addPayment moves, so
        // another payment cannot be turned into one.
        if (type == kReceipt) throw Refused(kNoLateReceipt, QString(), ui::Icon::Critical, QStringLiteral("CmbTip"));
        if (!sameType) after.type = type;
        if (!sameSeries) after.series = series;
        if (!sameNumber) after.number = QString::number(number);
    }

    db::Transaction tx(conn);
    const QList<SettledInvoice> links = holdPayment(conn, loaded);
    const bool rekeyed = !(after == loaded.key);
    // Checked only for a new key, since otherwise the payment would find its own row.
    if (rekeyed && paymentExists(conn, after)) throw taken(after);
    const std::vector<HeldInvoice> held = holdLinked(conn, loaded.key.company, links);
    const qint64 amountCents = core::toCents(amount);
    // Compared in cents, so a difference smaller than one in how the amount is held does not
    // count. With the same amount the stored parts stay untouched and `parts` stays empty.
    const bool respread = amountCents != core::toCents(loaded.header.value(QStringLiteral("valoare")).toDouble());
    std::vector<qint64> parts;
    if (respread) {
        QList<Owed> owed;
        for (const SettledInvoice& l : links) {
            const InvoiceKey named{loaded.key.company, QString(), l.date, l.series, l.number};
            // An invoice gone (or not found) lacks nothing; the newest takes the rest all the same.
            const auto h = std::find_if(held.begin(), held.end(), [&](const HeldInvoice& x) {
                return x.key.date == l.date && x.key.series == l.series && x.key.number == l.number;
            });
            const qint64 total = h == held.end() ? 0 : h->totalCents;
            // Leaves out this payment's own old part. For an invoice of 1000 with 300 from this
            // payment and 200 from another, 800 is still to be covered; counting the old part
            // would give 500.
            owed << Owed{h == held.end() ? named : h->key, total, partsOf(conn, named, &loaded.key).cents};
        }
        parts = paymentParts(amountCents, owed);
    }

    try {
        // The SET values take positions 0 to 5 and the old key 6 to 11: the row must be found by
        // the key it still has.
        db::Query upd(conn, QStringLiteral("UPDATE RPlati SET tip=?, data_doc=?, serie_doc=?, nr_doc=?, denumire=?, valoare=? "
                                           "WHERE ") + kPaymentKeyWhere);
        int at = 0;
        for (const QVariant& v : {QVariant(after.type), QVariant(after.date), QVariant(after.series), QVariant(after.number),
                                  name, QVariant(amount)})
            upd.bind(at++, v);
        bindPaymentKey(upd, at, loaded.key);
        upd.run();
    } catch (const db::DbError& e) {
        // Covers a payment stored under the new key after the check above.
        if (e.kind() == db::ErrorKind::DuplicateKey) throw taken(after);
        throw;
    }
    if (rekeyed) {
        // The links follow their payment.
        db::Query upd(conn, QStringLiteral("UPDATE RPlati_ref SET tip=?, data_doc=?, serie_doc=?, nr_doc=? WHERE ") +
                                kPaymentKeyWhere);
        int at = 0;
        for (const QVariant& v : {QVariant(after.type), QVariant(after.date), QVariant(after.series), QVariant(after.number)})
            upd.bind(at++, v);
        // The links still carry the old key at this point, so they are found by it.
        bindPaymentKey(upd, at, loaded.key);
        upd.run();
    }
    if (respread) {
        db::Query upd(conn, QStringLiteral("UPDATE RPlati_ref SET suma=? WHERE ") + kPaymentKeyWhere +
                                QStringLiteral(" AND fdata_doc=? AND fserie_doc=? AND fnr_doc=?"));
        // `owed` was filled from `links` in this order, so parts[i] belongs to links[i].
        for (qsizetype i = 0; i < links.size(); ++i) {
            int at = 0;
            upd.bind(at++, double(parts[size_t(i)]) / 100);
            // The links have already moved to the new key; without a key change `after` equals the
            // loaded one.
            bindPaymentKey(upd, at, after);
            upd.bind(at++, links[i].date);
            upd.bind(at++, links[i].series);
            upd.bind(at, links[i].number).run();
        }
    }
    // Runs even when no part changed, and after both link updates, so that partsOf finds links and
    // payment under the same key.
    flagAgain(conn, held);
    tx.commit();
    return after;
}

void deletePayment(QSqlDatabase conn, const LoadedPayment& loaded)
{
    db::Transaction tx(conn);
    // The links must be read and their invoices held before the deletion, as afterwards nothing
    // would tell which invoices to flag again.
    const QList<SettledInvoice> links = holdPayment(conn, loaded);
    const std::vector<HeldInvoice> held = holdLinked(conn, loaded.key.company, links);
    // The links go before the payment they refer to, with the same key condition for both tables.
    for (const QString& table : {QStringLiteral("RPlati_ref"), kPayments}) {
        db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, kPaymentKeyWhere));
        int at = 0;
        bindPaymentKey(del, at, loaded.key);
        del.run();
    }
    // With this payment's links gone, the flags rest on the remaining payments alone; an invoice
    // without any is flagged from a sum of 0 and no payments.
    flagAgain(conn, held);
    tx.commit();
}

}  // namespace invoicing
