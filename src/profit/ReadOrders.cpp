#include "profit/ReadOrders.h"

#include "platform/Db.h"
#include "platform/Dialect.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace profit {

namespace {

// The orders' condition on `c` (Comenzi) and its values in order.
struct Condition {
    QString keys;  // the rows the orders are sought by, before `c` in the statement; empty for none
    QString where;
    QVariantList values;
};

QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(',');
}

void addList(Condition& c, const QString& column, const QStringList& values)
{
    c.where += QStringLiteral(" AND %1 IN (%2)").arg(column, marks(values.size()));
    for (const QString& v : values) c.values << v;
}

// A company's orders of the period, read through the order key (company, year, date) or, for
// chosen authors, through the authors' index: the years the period covers are listed, so each is
// one range of the index.
std::optional<Condition> periodCondition(const PeriodSelection& s)
{
    if (!s.from.isValid() || !s.to.isValid() || s.from > s.to) return std::nullopt;
    for (const auto* list : {&s.clients, &s.authors, &s.suppliers})
        if (*list && (*list)->isEmpty()) return std::nullopt;
    Condition c;
    QStringList years;
    for (int y = s.from.year(); y <= s.to.year(); ++y) years << QString::number(y);
    c.where = QStringLiteral("c.societate=?");
    c.values << s.company;
    addList(c, QStringLiteral("c.ex_fin"), years);
    if (s.authors) addList(c, QStringLiteral("c.utiliz"), *s.authors);
    if (s.clients) addList(c, QStringLiteral("c.client"), *s.clients);
    c.where += QStringLiteral(" AND c.data_com>=? AND c.data_com<=?");
    c.values << s.from << s.to;
    if (s.suppliers) {
        // The order's brokering row, sought by the order's key, names one of them in a slot.
        QStringList named;
        for (int j = 1; j <= core::kBrokeringSlots; ++j)
            named << QStringLiteral("i.furnizor%1 IN (%2)").arg(j).arg(marks(s.suppliers->size()));
        const core::Technology* brokering = core::brokering();
        if (!brokering) throw std::logic_error("suppliers chosen, but no technology brokers their goods");
        c.where += QStringLiteral(" AND EXISTS (SELECT 1 FROM Comenzi_%1 i WHERE i.societate=c.societate AND "
                                  "i.ex_fin=c.ex_fin AND i.data_com=c.data_com AND i.nr_com=c.nr_com AND (%2))")
                       .arg(brokering->suffix, named.join(QStringLiteral(" OR ")));
        for (int j = 1; j <= core::kBrokeringSlots; ++j)
            for (const QString& code : *s.suppliers) c.values << code;
    }
    return c;
}

// The keys as a list of rows, each row sought on the order key: one seek a key on either engine
// (a disjunction of keys had PostgreSQL read the company's years whole). CROSS JOIN keeps SQLite's
// planner from putting the order table outside the list; PostgreSQL orders the join itself.
Condition keysCondition(db::Engine engine, const std::vector<OrderKey>& keys)
{
    Condition c;
    c.keys = QStringLiteral("(%1) wanted CROSS JOIN ")
                 .arg(db::dialect::boundValues(
                     engine, {db::ColType::Text, db::ColType::Text, db::ColType::Date, db::ColType::Int64},
                     qsizetype(keys.size())));
    c.where = QStringLiteral("c.societate=wanted.column1 AND c.ex_fin=wanted.column2 AND c.data_com=wanted.column3 AND "
                             "c.nr_com=wanted.column4");
    for (const OrderKey& k : keys) c.values << k.company << k.year << k.date << k.number;
    return c;
}

QString keyText(const QString& company, const QString& year, const QDate& date, qint64 number)
{
    return company + QLatin1Char('\x1f') + year + QLatin1Char('\x1f') + date.toString(Qt::ISODate) +
           QLatin1Char('\x1f') + QString::number(number);
}

QString keyText(const OrderKey& k)
{
    return keyText(k.company, k.year, k.date, k.number);
}

void bindAll(db::Query& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
}

Decimal amountAt(const db::Query& q, int i)
{
    return Decimal::fromStored(q.value(i));
}

// The headers of the orders the condition selects, with the client's and the author's names;
// `tail` follows the condition (a batch's order and limit).
std::vector<OrderRows> readHeaders(QSqlDatabase conn, const Condition& c, const QString& tail = {})
{
    const QString sql = QStringLiteral(
        "SELECT c.societate, c.ex_fin, c.data_com, c.nr_com, c.client, cl.denumire, c.utiliz, "
        "(SELECT trim(coalesce(a.nume,'')) || ' ' || trim(coalesce(a.prenume,'')) FROM RAgenti a "
        "WHERE a.ex_fin=c.ex_fin AND a.utiliz=c.utiliz AND a.societate=c.societate AND a.utiliz<>'' "
        "ORDER BY a.agent LIMIT 1), "
        "c.denumire, c.factura, c.cantitate, c.pret_com "
        "FROM %1Comenzi c LEFT JOIN RClienti cl ON cl.societate=c.societate AND cl.ex_fin=c.ex_fin "
        "AND cl.client=c.client WHERE %2%3")
                              .arg(c.keys, c.where, tail);
    db::Query q(conn, sql);
    bindAll(q, c.values);
    std::vector<OrderRows> out;
    while (q.next()) {
        OrderRows o;
        OrderHeader& h = o.header;
        h.key = {q.text(0), q.text(1), q.value(2).toDate(), q.value(3).toLongLong()};
        h.client = q.text(4);
        h.clientName = q.text(5).trimmed();
        h.author = q.text(6);
        h.authorName = q.text(7).trimmed();
        h.title = q.text(8);
        h.invoiced = q.text(9);
        h.quantity = amountAt(q, 10);
        h.price = amountAt(q, 11);
        out.push_back(std::move(o));
    }
    // Sorted here: a sort in the statement would have PostgreSQL's planner prefer an index in date
    // order over seeking each key.
    std::sort(out.begin(), out.end(), [](const OrderRows& a, const OrderRows& b) {
        const OrderKey &x = a.header.key, &y = b.header.key;
        return std::tie(x.date, x.number, x.company, x.year) < std::tie(y.date, y.number, y.company, y.year);
    });
    return out;
}

// One technology's rows of the selected orders, each on its order's full key.
void readRows(QSqlDatabase conn, const Condition& c, const core::Technology& t, std::vector<OrderRows>& orders,
              const QHash<QString, size_t>& at)
{
    const QStringList amounts = core::profitAmountColumns(t);
    QStringList columns{QStringLiteral("t.societate"), QStringLiteral("t.ex_fin"), QStringLiteral("t.data_com"),
                        QStringLiteral("t.nr_com"), QStringLiteral("t.cli_tip")};
    for (const QString& a : amounts) columns << QStringLiteral("t.") + a;
    const int extra = int(columns.size());
    QString from = c.keys + QStringLiteral("Comenzi c ") +
                   db::dialect::joinOneRow(db::dialect::engineOf(conn), QStringLiteral("Comenzi_") + t.suffix,
                                           QStringLiteral("t"),
                                           QStringLiteral("t.societate=c.societate AND t.ex_fin=c.ex_fin AND "
                                                          "t.data_com=c.data_com AND t.nr_com=c.nr_com"));
    const bool objects = t.profit.modalityBy == core::ProfitModality::ByObject && !t.codes.empty();
    if (objects) {
        // The object's catalogue name, by the code column its description lists.
        const core::CodeColumn& object = t.codes.front();
        columns << QStringLiteral("t.") + object.column << QStringLiteral("o.") + object.column
                << QStringLiteral("o.denumire");
        from += QStringLiteral(" LEFT JOIN %1 o ON o.societate=t.societate AND o.ex_fin=t.ex_fin AND o.%2=t.%2")
                    .arg(object.table, object.column);
    }
    if (t.profit.brokering) {
        columns << QStringLiteral("t.nr_furn") << QStringLiteral("t.ag_cal");
        for (int j = 1; j <= core::kBrokeringSlots; ++j) columns << QStringLiteral("t.furnizor%1").arg(j);
    }
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(','), from, c.where));
    bindAll(q, c.values);
    while (q.next()) {
        const auto found = at.constFind(keyText(q.text(0), q.text(1), q.value(2).toDate(), q.value(3).toLongLong()));
        if (found == at.constEnd()) continue;
        TechnologyRow r;
        r.technology = &t;
        r.clientType = q.text(4).trimmed();
        for (int i = 0; i < amounts.size(); ++i) r.amounts.insert(amounts[i], amountAt(q, 5 + i));
        int i = extra;
        if (objects) {
            r.object = q.text(i++);
            const bool known = !q.value(i++).isNull();
            const QString name = q.text(i++).trimmed();
            if (known) r.objectName = name;
        }
        if (t.profit.brokering) {
            r.suppliers = int(amountAt(q, i++).roundedWhole());
            r.diaries = q.text(i++).trimmed() == QLatin1String("1");
            for (int j = 0; j < core::kBrokeringSlots; ++j) r.supplierCodes << q.text(i++).trimmed();
        }
        orders[*found].rows.push_back(std::move(r));
    }
}

// Each order's company's supplier discount, in one statement.
void readDiscounts(QSqlDatabase conn, std::vector<OrderRows>& orders)
{
    QStringList companies;
    for (const OrderRows& o : orders)
        if (!companies.contains(o.header.key.company)) companies << o.header.key.company;
    if (companies.isEmpty()) return;
    db::Query q(conn, QStringLiteral("SELECT societate, disc_furn FROM RSocietati WHERE societate IN (%1)")
                          .arg(marks(companies.size())));
    QVariantList values;
    for (const QString& company : companies) values << company;
    bindAll(q, values);
    QHash<QString, Decimal> percent;
    while (q.next()) percent.insert(q.text(0), amountAt(q, 1));
    for (OrderRows& o : orders) o.supplierDiscountPercent = percent.value(o.header.key.company);
}

std::vector<OrderRows> readSelected(QSqlDatabase conn, const Condition& c)
{
    std::vector<OrderRows> orders = readHeaders(conn, c);
    if (orders.empty()) return orders;
    QHash<QString, size_t> at;
    for (size_t i = 0; i < orders.size(); ++i) at.insert(keyText(orders[i].header.key), i);
    for (const core::Technology* t : core::profitOrder()) readRows(conn, c, *t, orders, at);
    readDiscounts(conn, orders);
    return orders;
}

}  // namespace

PeriodReader::PeriodReader(QSqlDatabase conn, const PeriodSelection& selection, int batchOrders)
    : conn_(conn), selection_(selection), batchOrders_(batchOrders > 0 ? batchOrders : kBatchOrders)
{
}

std::vector<OrderRows> PeriodReader::next()
{
    if (done_) return {};
    const std::optional<Condition> period = periodCondition(selection_);
    if (!period) {
        done_ = true;
        return {};
    }
    // The next orders in the report's order (date, number, year: the company is one), from the
    // last one's date on, so that each batch starts with a seek of the date.
    Condition batch = *period;
    if (last_) {
        batch.where += QStringLiteral(" AND c.data_com>=? AND (c.data_com>? OR c.nr_com>? OR (c.nr_com=? AND c.ex_fin>?))");
        batch.values << last_->date << last_->date << last_->number << last_->number << last_->year;
    }
    std::vector<OrderRows> orders =
        readHeaders(conn_, batch, QStringLiteral(" ORDER BY c.data_com, c.nr_com, c.ex_fin LIMIT %1").arg(batchOrders_));
    if (int(orders.size()) < batchOrders_) done_ = true;
    if (orders.empty()) return orders;
    last_ = orders.back().header.key;

    // The batch's technology rows: the period's orders of the batch's days, those of the batch kept.
    Condition days = *period;
    days.where += QStringLiteral(" AND c.data_com>=? AND c.data_com<=?");
    days.values << orders.front().header.key.date << orders.back().header.key.date;
    QHash<QString, size_t> at;
    for (size_t i = 0; i < orders.size(); ++i) at.insert(keyText(orders[i].header.key), i);
    for (const core::Technology* t : core::profitOrder()) readRows(conn_, days, *t, orders, at);
    if (!discount_) {
        readDiscounts(conn_, orders);
        discount_ = orders.front().supplierDiscountPercent;
    } else {
        for (OrderRows& o : orders) o.supplierDiscountPercent = *discount_;
    }
    return orders;
}

std::vector<OrderRows> readOrders(QSqlDatabase conn, const PeriodSelection& selection)
{
    const std::optional<Condition> c = periodCondition(selection);
    if (!c) return {};
    return readSelected(conn, *c);
}

std::vector<OrderRows> readOrders(QSqlDatabase conn, const std::vector<OrderKey>& keys)
{
    // A few hundred keys a statement keeps within every engine's limit of bound values.
    constexpr size_t kKeysAStatement = 200;
    // Each key once: a key given twice would join its rows twice.
    std::vector<OrderKey> distinct;
    QSet<QString> given;
    for (const OrderKey& k : keys)
        if (!given.contains(keyText(k))) {
            given.insert(keyText(k));
            distinct.push_back(k);
        }
    std::vector<OrderRows> found;
    for (size_t from = 0; from < distinct.size(); from += kKeysAStatement) {
        const std::vector<OrderKey> part(distinct.begin() + from,
                                         distinct.begin() + std::min(distinct.size(), from + kKeysAStatement));
        for (OrderRows& o : readSelected(conn, keysCondition(db::dialect::engineOf(conn), part))) found.push_back(std::move(o));
    }
    // In the order the keys were given.
    QHash<QString, size_t> at;
    for (size_t i = 0; i < found.size(); ++i) at.insert(keyText(found[i].header.key), i);
    std::vector<OrderRows> out;
    QSet<QString> taken;
    for (const OrderKey& k : keys) {
        const QString text = keyText(k);
        const auto i = at.constFind(text);
        if (i == at.constEnd() || taken.contains(text)) continue;
        taken.insert(text);
        out.push_back(found[*i]);
    }
    return out;
}

}  // namespace profit
