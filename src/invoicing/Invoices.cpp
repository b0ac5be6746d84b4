#include "invoicing/Invoices.h"
#include "invoicing/Payments.h"
#include "invoicing/SeriesCounters.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "crm/ClientRules.h"
#include "masters/Records.h"
#include "platform/Dialect.h"
#include "platform/Numbering.h"
#include "schema/Catalogue.h"
#include "schema/Series.h"
#include "schema/ServerRules.h"

#include <algorithm>
#include <array>

namespace invoicing {

void bindInvoiceKey(db::Query& q, int& at, const InvoiceKey& key)
{
    q.bind(at++, key.company);
    q.bind(at++, key.year);
    q.bind(at++, key.date);
    q.bind(at++, key.series);
    q.bind(at++, key.number);
}

bool LoadedInvoice::printed() const
{
    return header.value(QStringLiteral("tiparit")).toString().trimmed() == QLatin1String("D");
}

namespace {

using values::Refused;

const QString kHeaders = QStringLiteral("RFacturi");
const QString kLines = QStringLiteral("RFacturi_poz");

const masters::RecordStore& headerStore()
{
    static const masters::RecordStore store(
        {kHeaders, true, {"data_doc", "serie_doc", "nr_doc"}, schema::serverrules::commissionColumns(kHeaders)});
    return store;
}

const masters::RecordStore& lineStore()
{
    static const masters::RecordStore store({kLines, true, {"data_doc", "serie_doc", "nr_doc", "nr_crt"}});
    return store;
}

values::Scope scopeOf(const InvoiceKey& k)
{
    return {k.company, k.year};
}

QVariantList headerKey(const InvoiceKey& k)
{
    return {k.date, k.series, k.number};
}

const db::ColumnDef& columnOf(const QString& table, const QString& name)
{
    return *schema::table(table)->column(name);
}

// A typed text converted by its column's rule; a refusal names the box to put right.
QVariant typedValue(const QString& table, const QString& column, const QString& text, const QString& label,
                    const QString& control)
{
    try {
        return values::toValue(columnOf(table, column), text, label);
    } catch (const Refused& r) {
        throw Refused(r.message, r.title, r.icon, control);
    }
}

qint64 cents(const QVariant& v)
{
    return qRound64(v.toDouble() * 100);
}

// ---- The billing company's series.


// The highest number the billing company's series carries in the year, whatever the working
// company and whatever the login may read of it (on a server, through the owner's function).
qint64 highestNumber(QSqlDatabase conn, const QString& billingCompany, const QString& series, const QString& year)
{
    const db::Engine engine = db::dialect::engineOf(conn);
    const QVariantList values = {billingCompany.trimmed(), year, series.trimmed()};
    if (engine == db::Engine::Postgres) {
        db::Query q(conn, QStringLiteral("SELECT public.kavro_factura_ultima(?, ?, ?)"));
        for (int i = 0; i < 3; ++i) q.bind(i, values[i]);
        return q.run().next() ? q.value(0).toLongLong() : 0;
    }
    db::Query q(conn, schema::highestInvoiceNumberSql(engine, kHeaders));
    int at = 0;
    // The key's three values stand wherever the table is read: twice in the last number, once in the range.
    for (int i = 0; i < 3; ++i)
        for (const QVariant& v : values) q.bind(at++, v);
    return q.run().next() ? q.value(0).toLongLong() : 0;
}

qint64 numberFor(QSqlDatabase conn, const SeriesState& s, const QString& billingCompany, const QString& series,
                 const QString& year)
{
    return std::max(s.fromCounters, highestNumber(conn, billingCompany, series, year) + 1);
}

// ---- Totals and holding.

// The stored lines' sums, written to the header, in whole cents.
Totals writeTotals(QSqlDatabase conn, const InvoiceKey& key)
{
    Totals t;
    db::Query q(conn, QStringLiteral("SELECT valoare, valoare_tva FROM RFacturi_poz WHERE ") + kInvoiceKeyWhere);
    int at = 0;
    bindInvoiceKey(q, at, key);
    q.run();
    while (q.next()) {
        t.valueCents += cents(q.value(0));
        t.vatCents += cents(q.value(1));
    }
    db::Query u(conn, QStringLiteral("UPDATE RFacturi SET valoare=?, valoare_tva=?, total=? WHERE ") + kInvoiceKeyWhere);
    u.bind(0, double(t.valueCents) / 100).bind(1, double(t.vatCents) / 100).bind(2, double(t.totalCents()) / 100);
    at = 3;
    bindInvoiceKey(u, at, key);
    u.run();
    return t;
}

// What a line's save writes of the header: the totals and the paid flag they move.
const QStringList kFollowLines = {QStringLiteral("valoare"), QStringLiteral("valoare_tva"), QStringLiteral("total"),
                                  QStringLiteral("plata")};

// The stored lines' sums written to the header, and the paid flag again: the invoice is paid only
// while what its payments settle of it covers the new total.
Totals writeTotalsAndFlag(QSqlDatabase conn, const InvoiceKey& key)
{
    const Totals t = writeTotals(conn, key);
    flagPaid(conn, key, t.totalCents());
    return t;
}

// Holds the invoice's client row, then its header, until the transaction ends, and refuses it when
// it is gone, printed or no longer what was loaded. A line's change leaves the totals and the paid
// flag out of the comparison: they follow the lines, which the line's own comparison covers.
values::Record holdInvoice(QSqlDatabase conn, const LoadedInvoice& loaded, bool compareTotals)
{
    if (!loaded.key.isSet()) throw Refused(values::kGoneMeanwhile);
    // The client's row first, as every save of its rows takes it: a deletion holding one of the
    // invoice's orders while a rename of the client writes the others would wait in a ring.
    crm::holdClientOf(conn, loaded.key.company, loaded.key.year, kHeaders, kInvoiceKeyWhere,
                      {loaded.key.company, loaded.key.year, loaded.key.date, loaded.key.series, loaded.key.number});
    const masters::RecordStore& store = headerStore();
    const values::Record stored = store.lockUnchanged(conn, scopeOf(loaded.key), headerKey(loaded.key), {}, {});
    if (stored.value(QStringLiteral("tiparit")).toString().trimmed() == QLatin1String("D"))
        throw Refused(kPrintedInvoice);
    for (auto it = loaded.header.cbegin(); it != loaded.header.cend(); ++it) {
        if (!compareTotals && kFollowLines.contains(it.key())) continue;
        const db::ColumnDef* c = store.table().column(it.key());
        if (c && values::toText(*c, stored.value(c->name)) != values::toText(*c, it.value()))
            throw values::ChangedMeanwhile();
    }
    return stored;
}

bool hasLines(QSqlDatabase conn, const InvoiceKey& key)
{
    db::Query q(conn, QStringLiteral("SELECT 1 FROM RFacturi_poz WHERE ") + kInvoiceKeyWhere + QStringLiteral(" LIMIT 1"));
    int at = 0;
    bindInvoiceKey(q, at, key);
    return q.run().next();
}

bool lineNumberTaken(QSqlDatabase conn, const InvoiceKey& key, const QVariant& nr)
{
    db::Query q(conn, QStringLiteral("SELECT 1 FROM RFacturi_poz WHERE ") + kInvoiceKeyWhere + QStringLiteral(" AND nr_crt=?"));
    int at = 0;
    bindInvoiceKey(q, at, key);
    q.bind(at, nr);
    return q.run().next();
}

QString orderName(const DocumentKey& k)
{
    return QStringLiteral("Comanda nr. %1 din %2").arg(k.number).arg(k.date.toString(QStringLiteral("dd.MM.yyyy")));
}

// The invoices an order's links name. The links name the order by company, date and number: an
// order of another year is billed by invoices of the year that billed it.
QList<InvoiceKey> linkedInvoices(QSqlDatabase conn, const DocumentKey& order)
{
    db::Query q(conn, QStringLiteral("SELECT ex_fin, data_doc, serie_doc, nr_doc FROM RFacturi_ref "
                                     "WHERE societate=? AND data_com=? AND nr_com=? "
                                     "ORDER BY data_doc, serie_doc, nr_doc, ex_fin"), db::Plan::Kept);
    q.exec({order.company, order.date, order.number});
    QList<InvoiceKey> keys;
    while (q.next()) keys.push_back({order.company, q.text(0), core::dateOf(q.value(1)), q.text(2), q.text(3)});
    return keys;
}

// A save that found an order billed otherwise than the user saw it: nothing was written.
const QString kSaveAgain = QStringLiteral("; nu s-a salvat nimic. Executati din nou comanda <Salvare>.");

}  // namespace

// ---- Numbering.

qint64 proposedNumber(QSqlDatabase conn, const QString& billingCompany, const QString& series, const QString& year)
{
    const SeriesState s = readSeries(conn, kInvoiceCounters, billingCompany, series);
    if (s.positions.isEmpty()) return 0;
    return numberFor(conn, s, billingCompany, series, year);
}

QStringList seriesOf(QSqlDatabase conn, const QString& billingCompany)
{
    return seriesTexts(conn, kInvoiceCounters, billingCompany);
}

// ---- Lines.

QString lineValue(const QString& quantity, const QString& price)
{
    return core::numberToText(core::roundHalfEven(core::leadingNumber(quantity) * core::leadingNumber(price), 2));
}

QString lineVat(const QString& value, const QString& rate)
{
    return core::numberToText(core::roundHalfEven(core::leadingNumber(rate) * core::leadingNumber(value) / 100, 2));
}

OrderLine orderLine(double orderValue, double orderQuantity, double rate, double vatRate)
{
    OrderLine l;
    l.quantity = orderQuantity;
    // The division first, then the rate, as the office has always priced a converted line.
    l.price = orderQuantity == 0 ? 0 : core::roundHalfEven(orderValue / orderQuantity * rate, 4);
    l.value = core::roundHalfEven(orderValue * rate, 2);
    l.vat = core::roundHalfEven(vatRate * l.value / 100, 2);
    return l;
}

// ---- Adding.

InvoiceKey addInvoice(QSqlDatabase conn, const NewInvoice& invoice)
{
    const QString billing = invoice.billingCompany.trimmed();
    if (billing.isEmpty() || billing == QLatin1String("0"))
        throw Refused(kNoBillingCompany, QString(), ui::Icon::Critical, QStringLiteral("CmbSocFact"));
    if (!invoice.date.isValid()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtDataDocF"));
    const QString series = invoice.series.trimmed();
    if (series.isEmpty()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("CmbSerDocF"));
    if (invoice.company.isEmpty() || invoice.year.isEmpty()) throw std::logic_error("an invoice needs its company and year");

    const QString rateText = invoice.rate.trimmed().isEmpty() ? QStringLiteral("1") : invoice.rate;
    const QVariant rate = typedValue(kHeaders, QStringLiteral("curs"), rateText, QStringLiteral("Curs valutar"),
                                     QStringLiteral("TxtCursF"));
    const QVariant commission = typedValue(kHeaders, QStringLiteral("comision_final"), invoice.commission,
                                           QStringLiteral("comision"), QStringLiteral("TxtComision"));
    const QString vatText = invoice.vatRate.trimmed().isEmpty() ? QStringLiteral("19") : invoice.vatRate;
    const QVariant vatRate = typedValue(kLines, QStringLiteral("cota_tva"), vatText, QStringLiteral("Cota TVA"), QString());
    const QString client = invoice.client.trimmed();

    QList<DocumentKey> orders;
    for (const DocumentKey& k : invoice.orders)
        if (!orders.contains(k)) orders << k;

    const db::Engine engine = db::dialect::engineOf(conn);
    db::Transaction tx(conn);
    // The client's row first, as every save of its rows takes it: a rename of the client writing
    // its name into these orders waits for the invoice, or the invoice for it.
    crm::holdClient(conn, invoice.company, invoice.year, client);
    // Every working company billing through this company waits here for the others, in any year
    // (the company's counters are read and moved by all of them), before anything is read.
    db::serialiseSeries(conn, QStringLiteral("RFacturi ") + series, billing, QString());
    const SeriesState positions = readSeries(conn, kInvoiceCounters, billing, series);
    if (!positions.companyFound)
        throw Refused(kNoBillingCompany, QString(), ui::Icon::Critical, QStringLiteral("CmbSocFact"));

    // The orders as stored, each held by its own key until the invoice is committed: checked
    // before anything is written.
    struct Billed {
        DocumentKey key;
        QString name;
        double quantity = 0;
        OrderLine line;
    };
    std::vector<Billed> billed;
    {
        db::Query q(conn, QStringLiteral("SELECT o.client, o.denumire, o.cantitate, o.pret_com FROM Comenzi o "
                                         "WHERE o.societate=? AND o.ex_fin=? AND o.data_com=? AND o.nr_com=?") +
                              db::dialect::holdRows(engine, QStringLiteral("o")));
        for (const DocumentKey& k : orders) {
            int at = 0;
            documents::bindKey(q, at, k);
            if (!q.run().next())
                throw Refused(orderName(k) + QStringLiteral(" nu mai exista (a fost stearsa intre timp)."));
            if (q.text(0).trimmed() != client)
                throw Refused(orderName(k) + QStringLiteral(" este a altui client; nu se poate factura pe aceasta factura."));
            Billed b;
            b.key = k;
            b.name = q.text(1).trimmed();
            b.quantity = q.value(2).toDouble();
            const double value = q.value(3).toDouble();
            // Held, the order's invoicing is final until the commit: a save at the same moment
            // that took it first is seen here, one that comes after waits and sees this one.
            const auto seen = std::find_if(invoice.seen.cbegin(), invoice.seen.cend(),
                                           [&](const OrderBilling& o) { return o.order == k; });
            if (seen != invoice.seen.cend()) {
                const OrderBilling now = billingOf(conn, k);
                if (billedSince(*seen, now)) throw Refused(invoicedMeanwhile(*seen, now) + kSaveAgain);
                if (now != *seen)
                    throw Refused(orderName(k) + QStringLiteral(": facturile ei s-au schimbat intre timp") + kSaveAgain);
            }
            if (b.quantity == 0)
                throw Refused(orderName(k) + QStringLiteral(" are cantitatea 0; nu se poate factura."));
            b.line = orderLine(value, b.quantity, rate.toDouble(), vatRate.toDouble());
            // A converted amount the line's columns cannot hold is refused, never cut.
            const QString label = orderName(k) + QStringLiteral(" - ");
            typedValue(kLines, QStringLiteral("pret"), core::numberToText(b.line.price), label + QStringLiteral("Pret"), QString());
            typedValue(kLines, QStringLiteral("valoare"), core::numberToText(b.line.value), label + QStringLiteral("Valoare"), QString());
            typedValue(kLines, QStringLiteral("valoare_tva"), core::numberToText(b.line.vat), label + QStringLiteral("Valoare TVA"), QString());
            billed.push_back(b);
        }
    }

    const qint64 number = numberFor(conn, positions, billing, series, invoice.year);
    const InvoiceKey key{invoice.company, invoice.year, invoice.date, series, QString::number(number)};
    try {
        db::Query(conn, QStringLiteral("INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, "
                                       "client, agent, curs, comision_final, soc_fact) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            .exec({key.company, key.year, key.date, key.series, key.number,
                   invoice.due.isValid() ? QVariant(invoice.due) : QVariant(QMetaType(QMetaType::QDate)), client,
                   invoice.agent.trimmed(), rate, commission, billing});
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey)
            throw Refused(QStringLiteral("Conflict la codificare factura nr. %1; executati din nou comanda <Salvare>")
                              .arg(key.number));
        throw;
    }
    db::Query link(conn, QStringLiteral("INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, "
                                        "nr_com, data_com) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    db::Query flag(conn, QStringLiteral("UPDATE Comenzi SET factura='D' WHERE ") + documents::kKeyWhere);
    db::Query line(conn, QStringLiteral("INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, "
                                        "denumire, um, cantitate, valoare, cota_tva, valoare_tva, pret) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int nr = 0;
    for (const Billed& b : billed) {
        int at = 0;
        bindInvoiceKey(link, at, key);
        link.bind(at, b.key.number);
        link.bind(at + 1, b.key.date).run();
        at = 0;
        documents::bindKey(flag, at, b.key);
        flag.run();
        at = 0;
        bindInvoiceKey(line, at, key);
        for (const QVariant& v : {QVariant(++nr), QVariant(b.name), QVariant(QStringLiteral("BUC")), QVariant(b.quantity),
                                  QVariant(b.line.value), vatRate, QVariant(b.line.vat), QVariant(b.line.price)})
            line.bind(at++, v);
        line.run();
    }
    writeTotals(conn, key);

    // Every position of the series moves past the number: the only place a counter moves, and
    // only with the invoice that took the number.
    moveCounters(conn, kInvoiceCounters, positions, billing, number);
    tx.commit();
    return key;
}

// ---- Loading.

std::optional<LoadedInvoice> loadInvoice(QSqlDatabase conn, const InvoiceKey& key)
{
    if (!key.isSet()) return std::nullopt;
    std::optional<values::Record> header = headerStore().load(conn, scopeOf(key), headerKey(key), db::Plan::Kept);
    if (!header) return std::nullopt;
    LoadedInvoice out;
    out.key = key;
    out.header = *header;
    QStringList names;
    for (const db::ColumnDef& c : lineStore().table().columns) names << c.name;
    db::Query q(conn, QStringLiteral("SELECT %1 FROM RFacturi_poz WHERE %2 ORDER BY nr_crt")
                          .arg(names.join(QStringLiteral(", ")), kInvoiceKeyWhere), db::Plan::Kept);
    int at = 0;
    bindInvoiceKey(q, at, key);
    q.run();
    while (q.next()) {
        InvoiceLine l;
        for (int i = 0; i < names.size(); ++i) l.values.insert(names[i], q.value(i));
        l.nr = l.values.value(QStringLiteral("nr_crt")).toInt();
        out.lines << l;
    }
    return out;
}

QList<Record> invoicesOfOrder(QSqlDatabase conn, const DocumentKey& order)
{
    QList<Record> out;
    for (const InvoiceKey& k : linkedInvoices(conn, order))
        if (std::optional<Record> r = headerStore().load(conn, scopeOf(k), headerKey(k), db::Plan::Kept)) out << *r;
    return out;
}

// ---- What a user saw of an order's invoicing.

OrderBilling billingOf(QSqlDatabase conn, const DocumentKey& order)
{
    OrderBilling b;
    b.order = order;
    db::Query mark(conn, QStringLiteral("SELECT factura FROM Comenzi WHERE ") + documents::kKeyWhere);
    int at = 0;
    documents::bindKey(mark, at, order);
    b.invoiced = mark.run().next() && mark.text(0).trimmed() == QLatin1String("D");
    b.invoices = linkedInvoices(conn, order);
    return b;
}

QList<InvoiceKey> unseenInvoices(const OrderBilling& seen, const OrderBilling& now)
{
    QList<InvoiceKey> out;
    for (const InvoiceKey& k : now.invoices)
        if (!seen.invoices.contains(k)) out << k;
    return out;
}

bool billedSince(const OrderBilling& seen, const OrderBilling& now)
{
    return !unseenInvoices(seen, now).isEmpty() || (now.invoiced && !seen.invoiced);
}

QString invoicedMeanwhile(const OrderBilling& seen, const OrderBilling& now)
{
    QStringList named;
    for (const InvoiceKey& k : unseenInvoices(seen, now))
        named << QStringLiteral("%1 %2 din %3").arg(k.series.trimmed(), k.number.trimmed(), core::dateToText(k.date));
    QString text = orderName(now.order) + QStringLiteral(" a fost facturata intre timp");
    if (!named.isEmpty())
        text += (named.size() == 1 ? QStringLiteral(" pe factura ") : QStringLiteral(" pe facturile ")) +
                named.join(QStringLiteral(", "));
    return text;
}

// ---- Changing a header.

InvoiceKey changeHeader(QSqlDatabase conn, const LoadedInvoice& loaded, const HeaderChange& change)
{
    if (!change.date.isValid()) throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtDataDocF"));
    const QVariant rate = change.rate.trimmed().isEmpty()
                              ? QVariant()
                              : typedValue(kHeaders, QStringLiteral("curs"), change.rate, QStringLiteral("Curs valutar"),
                                           QStringLiteral("TxtCursF"));
    db::Transaction tx(conn);
    const values::Record stored = holdInvoice(conn, loaded, true);
    const QVariant storedRate = stored.value(QStringLiteral("curs"));
    QVariant newRate = storedRate;
    if (rate.isValid() && core::roundHalfEven(rate.toDouble(), 4) != core::roundHalfEven(storedRate.toDouble(), 4)) {
        // The lines were converted at the stored rate: a new one would no longer be theirs.
        if (hasLines(conn, loaded.key))
            throw Refused(kRateFixed, QString(), ui::Icon::Critical, QStringLiteral("TxtCursF"));
        newRate = rate;
    }
    InvoiceKey after = loaded.key;
    after.date = change.date;

    db::Query header(conn, QStringLiteral("UPDATE RFacturi SET data_doc=?, data_scad=?, curs=? WHERE ") + kInvoiceKeyWhere);
    header.bind(0, change.date);
    header.bind(1, change.due.isValid() ? QVariant(change.due) : QVariant(QMetaType(QMetaType::QDate)));
    header.bind(2, newRate);
    int at = 3;
    bindInvoiceKey(header, at, loaded.key);
    header.run();
    // On a server the rules move them with the header (kavro_factura_mutata), whatever of them
    // the login reads: an agent limited there reads them by their invoice, already moved.
    if (after.date != loaded.key.date && db::dialect::engineOf(conn) != db::Engine::Postgres) {
        // The lines and order links carry the invoice's key; a payment link names the invoice by
        // company, date, series and number, in whatever year the payment was made.
        for (const QString& table : {kLines, QStringLiteral("RFacturi_ref")}) {
            db::Query q(conn, QStringLiteral("UPDATE %1 SET data_doc=? WHERE %2").arg(table, kInvoiceKeyWhere));
            int i = 0;
            q.bind(i++, change.date);
            bindInvoiceKey(q, i, loaded.key);
            q.run();
        }
        db::Query(conn, QStringLiteral("UPDATE RPlati_ref SET fdata_doc=? WHERE societate=? AND fdata_doc=? AND "
                                       "fserie_doc=? AND fnr_doc=?"))
            .exec({change.date, loaded.key.company, loaded.key.date, loaded.key.series, loaded.key.number});
    }
    tx.commit();
    return after;
}

// ---- Deleting.

void deleteInvoice(QSqlDatabase conn, const LoadedInvoice& loaded)
{
    const db::Engine engine = db::dialect::engineOf(conn);
    const InvoiceKey& key = loaded.key;
    db::Transaction tx(conn);
    holdInvoice(conn, loaded, true);
    {
        db::Query paid(conn, QStringLiteral("SELECT 1 FROM RPlati_ref WHERE societate=? AND fdata_doc=? AND fserie_doc=? "
                                            "AND fnr_doc=? LIMIT 1"));
        if (paid.exec({key.company, key.date, key.series, key.number}).next())
            throw Refused(kInvoiceHasPayments);
    }
    std::vector<std::pair<qint64, QDate>> orders;
    {
        db::Query q(conn, QStringLiteral("SELECT nr_com, data_com FROM RFacturi_ref WHERE ") + kInvoiceKeyWhere);
        int at = 0;
        bindInvoiceKey(q, at, key);
        q.run();
        while (q.next()) orders.emplace_back(q.value(0).toLongLong(), core::dateOf(q.value(1)));
    }
    for (const QString& table : {kLines, QStringLiteral("RFacturi_ref"), kHeaders}) {
        db::Query q(conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, kInvoiceKeyWhere));
        int at = 0;
        bindInvoiceKey(q, at, key);
        q.run();
    }
    // Each order held first, so an invoice of it being added elsewhere is either seen here or
    // waits and marks it again; then back to "N" by its own key when no link is left.
    db::Query find(conn, QStringLiteral("SELECT o.ex_fin FROM Comenzi o WHERE o.societate=? AND o.data_com=? AND "
                                        "o.nr_com=?") + db::dialect::holdRows(engine, QStringLiteral("o")));
    db::Query linked(conn, QStringLiteral("SELECT 1 FROM RFacturi_ref WHERE societate=? AND data_com=? AND nr_com=? LIMIT 1"));
    db::Query reset(conn, QStringLiteral("UPDATE Comenzi SET factura='N' WHERE ") + documents::kKeyWhere);
    for (const auto& [number, date] : orders) {
        QStringList years;
        find.exec({key.company, date, number});
        while (find.next()) years << find.text(0);
        if (linked.exec({key.company, date, number}).next()) continue;
        for (const QString& year : years) {
            int at = 0;
            documents::bindKey(reset, at, {key.company, year, date, number});
            reset.run();
        }
    }
    tx.commit();
}

// ---- Lines typed in the boxes.

namespace {

struct LineValues {
    QVariant nr, name, unit, quantity, price, value, rate, vat;
};

LineValues lineValues(const TypedLine& t)
{
    if (t.nr.trimmed().isEmpty())
        throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtNrCrtR"));
    if (t.quantity.trimmed().isEmpty())
        throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtCantR"));
    if (t.price.trimmed().isEmpty())
        throw Refused(kNullFields, QString(), ui::Icon::Critical, QStringLiteral("TxtPretR"));
    LineValues v;
    v.nr = typedValue(kLines, QStringLiteral("nr_crt"), t.nr, QStringLiteral("Nr. crt."), QStringLiteral("TxtNrCrtR"));
    v.name = typedValue(kLines, QStringLiteral("denumire"), t.name, QStringLiteral("Denumire"), QStringLiteral("TxtDenR"));
    v.unit = typedValue(kLines, QStringLiteral("um"), t.unit, QStringLiteral("UM"), QStringLiteral("CmbUm"));
    v.quantity = typedValue(kLines, QStringLiteral("cantitate"), t.quantity, QStringLiteral("Cantitate"),
                            QStringLiteral("TxtCantR"));
    v.price = typedValue(kLines, QStringLiteral("pret"), t.price, QStringLiteral("Pret"), QStringLiteral("TxtPretR"));
    // A box left empty takes what its edit rule makes of the others.
    const QString value = t.value.trimmed().isEmpty() ? lineValue(t.quantity, t.price) : t.value;
    v.value = typedValue(kLines, QStringLiteral("valoare"), value, QStringLiteral("Valoare"), QStringLiteral("TxtValR"));
    const QString rate = t.vatRate.trimmed().isEmpty() ? QStringLiteral("0") : t.vatRate;
    v.rate = typedValue(kLines, QStringLiteral("cota_tva"), rate, QStringLiteral("Cota TVA"), QStringLiteral("TxtCotaR"));
    const QString vat = t.vat.trimmed().isEmpty() ? lineVat(value, rate) : t.vat;
    v.vat = typedValue(kLines, QStringLiteral("valoare_tva"), vat, QStringLiteral("Valoare TVA"), QStringLiteral("TxtTvaR"));
    return v;
}

QVariantList lineKey(const InvoiceKey& k, int nr)
{
    return {k.date, k.series, k.number, nr};
}

void holdLine(QSqlDatabase conn, const InvoiceKey& key, int nr, const Record& loadedLine)
{
    lineStore().lockUnchanged(conn, scopeOf(key), lineKey(key, nr), loadedLine, loadedLine.keys());
}

QString duplicateLine(const QVariant& nr)
{
    return QStringLiteral("Exista deja randul nr. %1 pe aceasta factura!").arg(nr.toString());
}

}  // namespace

Totals saveLine(QSqlDatabase conn, const LoadedInvoice& invoice, std::optional<int> lineNr, const Record& loadedLine,
                const TypedLine& typed)
{
    const LineValues v = lineValues(typed);
    const InvoiceKey& key = invoice.key;
    db::Transaction tx(conn);
    holdInvoice(conn, invoice, false);
    if (lineNr) holdLine(conn, key, *lineNr, loadedLine);
    if ((!lineNr || v.nr.toInt() != *lineNr) && lineNumberTaken(conn, key, v.nr))
        throw Refused(duplicateLine(v.nr), QString(), ui::Icon::Critical, QStringLiteral("TxtNrCrtR"));
    if (!lineNr) {
        db::Query ins(conn, QStringLiteral("INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, "
                                           "denumire, um, cantitate, valoare, cota_tva, valoare_tva, pret) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int at = 0;
        bindInvoiceKey(ins, at, key);
        for (const QVariant& x : {v.nr, v.name, v.unit, v.quantity, v.value, v.rate, v.vat, v.price}) ins.bind(at++, x);
        ins.run();
    } else {
        db::Query upd(conn, QStringLiteral("UPDATE RFacturi_poz SET nr_crt=?, denumire=?, um=?, cantitate=?, valoare=?, "
                                           "cota_tva=?, valoare_tva=?, pret=? WHERE ") +
                                kInvoiceKeyWhere + QStringLiteral(" AND nr_crt=?"));
        int at = 0;
        for (const QVariant& x : {v.nr, v.name, v.unit, v.quantity, v.value, v.rate, v.vat, v.price}) upd.bind(at++, x);
        bindInvoiceKey(upd, at, key);
        upd.bind(at, *lineNr).run();
    }
    const Totals t = writeTotalsAndFlag(conn, key);
    tx.commit();
    return t;
}

Totals deleteLine(QSqlDatabase conn, const LoadedInvoice& invoice, int lineNr, const Record& loadedLine)
{
    const InvoiceKey& key = invoice.key;
    db::Transaction tx(conn);
    holdInvoice(conn, invoice, false);
    holdLine(conn, key, lineNr, loadedLine);
    db::Query del(conn, QStringLiteral("DELETE FROM RFacturi_poz WHERE ") + kInvoiceKeyWhere + QStringLiteral(" AND nr_crt=?"));
    int at = 0;
    bindInvoiceKey(del, at, key);
    del.bind(at, lineNr).run();
    const Totals t = writeTotalsAndFlag(conn, key);
    tx.commit();
    return t;
}

}  // namespace invoicing
