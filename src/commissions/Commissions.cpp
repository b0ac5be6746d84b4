#include "commissions/Commissions.h"

#include "commissions/Labour.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Db.h"
#include "platform/Dialect.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace commissions {

namespace {

QString trimmed(const QVariant& v)
{
    return v.toString().trimmed();
}

qint64 cents(const QVariant& v)
{
    return qRound64(v.toDouble() * 100);
}

OrderKey orderKeyOf(const db::Query& q, int at)
{
    return {trimmed(q.value(at)), trimmed(q.value(at + 1)), core::dateOf(q.value(at + 2)),
            q.value(at + 3).toLongLong()};
}

InvoiceKey invoiceKeyOf(const db::Query& q, int at)
{
    return {trimmed(q.value(at)), trimmed(q.value(at + 1)), core::dateOf(q.value(at + 2)), trimmed(q.value(at + 3)),
            trimmed(q.value(at + 4))};
}

// What an invoice's payments settled of it, for a paid one; the parts are kept per link.
const QString kCollected = QStringLiteral(
    "CASE WHEN F.plata = 'D' THEN COALESCE((SELECT SUM(P.suma) FROM RPlati_ref P WHERE P.societate = F.societate "
    "AND P.fdata_doc = F.data_doc AND P.fserie_doc = F.serie_doc AND P.fnr_doc = F.nr_doc), 0) ELSE 0 END");

// The header values the reports judge an order by, read by its full key.
struct Header {
    bool found = false;
    QString author;
    QDate date;
    int commissioned = 0;
    double euro = 0;
    double percent = 0;
    double value = 0;
    QString client;
};

// A few hundred keys a statement keep within every engine's limit of bound values.
constexpr size_t kKeysAStatement = 200;

// Runs `work` on the keys (each once) a batch at a time, handing it the rows of the batch's keys
// to put before `alias` in FROM and the condition that seeks each on the order key of `alias`:
// one seek a key. CROSS JOIN keeps SQLite's planner from putting the order table outside the list;
// PostgreSQL orders the join itself. The batch's values are bound first.
template <typename Work>
void byKeys(QSqlDatabase conn, const QString& alias, const std::vector<OrderKey>& keys, Work work)
{
    const db::Engine engine = db::dialect::engineOf(conn);
    std::vector<OrderKey> distinct;
    std::set<QString> given;
    for (const OrderKey& k : keys)
        if (given.insert(keyText(k)).second) distinct.push_back(k);
    const QString where = QStringLiteral("%1.societate = wanted.column1 AND %1.ex_fin = wanted.column2 AND %1.data_com = "
                                         "wanted.column3 AND %1.nr_com = wanted.column4")
                              .arg(alias);
    for (size_t from = 0; from < distinct.size(); from += kKeysAStatement) {
        const size_t to = std::min(distinct.size(), from + kKeysAStatement);
        const QString rows =
            QStringLiteral("(%1) wanted CROSS JOIN ")
                .arg(db::dialect::boundValues(
                    engine, {db::ColType::Text, db::ColType::Text, db::ColType::Date, db::ColType::Int64},
                    qsizetype(to - from)));
        QVariantList values;
        for (size_t i = from; i < to; ++i)
            values << distinct[i].company << distinct[i].year << distinct[i].date << distinct[i].number;
        work(rows, where, values);
    }
}

// The headers of the orders of these keys that are on file, by keyText, in one statement a batch;
// `hold` locks them for the transaction.
std::map<QString, Header> readHeaders(QSqlDatabase conn, const std::vector<OrderKey>& keys, bool hold)
{
    std::map<QString, Header> out;
    byKeys(conn, QStringLiteral("C"), keys, [&](const QString& rows, const QString& where, const QVariantList& values) {
        db::Query q(conn,
                    QStringLiteral("SELECT C.societate, C.ex_fin, C.data_com, C.nr_com, C.utiliz, C.data_com, C.comis, "
                                   "C.pret_com, C.comision_final, C.val_comision, COALESCE(K.denumire, C.client) "
                                   "FROM ") + rows + QStringLiteral("Comenzi C LEFT JOIN RClienti K ON K.societate = C.societate "
                                   "AND K.ex_fin = C.ex_fin AND K.client = C.client WHERE ") +
                        where + (hold ? db::dialect::holdRows(db::dialect::engineOf(conn), QStringLiteral("C")) : QString()));
        for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
        q.run();
        while (q.next()) {
            Header h;
            h.found = true;
            h.author = trimmed(q.value(4));
            h.date = core::dateOf(q.value(5));
            h.commissioned = q.value(6).toInt();
            h.euro = q.value(7).toDouble();
            h.percent = q.value(8).toDouble();
            h.value = q.value(9).toDouble();
            h.client = trimmed(q.value(10));
            out[keyText(orderKeyOf(q, 0))] = h;
        }
    });
    return out;
}

// A client row's key: company, year, code, as stored.
using ClientKey = std::tuple<QString, QString, QString>;

// Holds the client rows in their key's order, in one statement, before any of their orders or
// invoices: every save of a client's rows takes its client first, as a rename or move, which
// then writes the client's orders, and a payment, which holds its invoices, each in an order of
// its own, while the ticks come in the list's.
void holdClients(QSqlDatabase conn, const std::set<ClientKey>& clients)
{
    if (clients.empty()) return;
    QStringList rows;
    QVariantList keys;
    for (const auto& [company, year, client] : clients) {
        rows << QStringLiteral("(societate=? AND ex_fin=? AND client=?)");
        keys << company << year << client;
    }
    db::lockRows(conn, QStringLiteral("RClienti"), rows.join(QStringLiteral(" OR ")), keys,
                 QStringLiteral("societate, ex_fin, client"));
}

Header headerOf(const std::map<QString, Header>& headers, const OrderKey& k)
{
    const auto it = headers.find(keyText(k));
    return it == headers.end() ? Header{} : it->second;
}

// Whether the report of the request lists an order of this header: the agent's user its author
// (an agent without a user has no orders), dated in the period.
bool listable(const CommissionRequest& r, const Header& h)
{
    return h.found && !r.agentUser.isEmpty() && h.author.compare(r.agentUser, Qt::CaseInsensitive) == 0 &&
           h.date >= r.periodStart && h.date <= r.periodEnd;
}

}  // namespace

bool InvoiceKey::operator<(const InvoiceKey& o) const
{
    return std::tie(company, year, date, series, number) < std::tie(o.company, o.year, o.date, o.series, o.number);
}

QString percentCaption(double percent)
{
    return QStringLiteral("( ") + core::numberToText(percent) + QStringLiteral("% ):");
}

QString agentItem(int code, const QString& name, const QString& firstName)
{
    return QString::number(code).rightJustified(5, QLatin1Char(' ')) + QStringLiteral(" - ") + name.trimmed() +
           QLatin1Char(' ') + firstName.trimmed();
}

double valueInLei(double rate, double euro)
{
    return core::roundHalfEven(rate * euro, 2);
}

double profitCommission(double labourTotal, double percent, double rate)
{
    return core::roundHalfEven(labourTotal * percent / 100 * rate, 2);
}

double invoiceCommission(const std::vector<qint64>& invoiceCents, double percent)
{
    qint64 sum = 0;
    for (qint64 c : invoiceCents) sum += c;
    return core::roundHalfEven(double(sum) / 100 * percent / 100, 2);
}

double storedCommission(double labour, double percent)
{
    return labour * percent / 100;
}

std::optional<QString> bracketKind(const QString& typed)
{
    const QString k = typed.toUpper();
    if (k == QLatin1String("I") || k == QLatin1String("T")) return k;
    return std::nullopt;
}

std::vector<Agent> agentsOf(const QString& company, const QString& year)
{
    std::vector<Agent> out;
    db::Query q(QStringLiteral("SELECT agent, nume, prenume, utiliz FROM RAgenti WHERE societate = ? AND ex_fin = ? "
                               "ORDER BY nume, prenume, agent"));
    q.exec({company, year});
    while (q.next())
        out.push_back({q.value(0).toInt(), trimmed(q.value(1)), trimmed(q.value(2)), trimmed(q.value(3))});
    return out;
}

namespace {

// Every row of a paged statement, page after page.
std::vector<db::KeysetReader::Row> allRows(const db::PagedStatement& statement)
{
    constexpr int kRowsARead = 1000;
    const db::KeysetReader reader(statement, db::connection());
    std::vector<db::KeysetReader::Row> out;
    for (auto rows = reader.read({}, db::KeysetReader::From::After, kRowsARead); !rows.empty();
         rows = reader.read(reader.keyOf(out.back()), db::KeysetReader::From::After, kRowsARead))
        out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

}  // namespace

const QStringList& orderListHeaders()
{
    static const QStringList headers{QStringLiteral("Nr."), QStringLiteral("Data"), QStringLiteral("Denumire"),
                                     QStringLiteral("Val.(euro)"), QStringLiteral("Curs fact."),
                                     QStringLiteral("Val.(lei)"), QStringLiteral("Facturat"), QStringLiteral("Client")};
    return headers;
}

db::PagedStatement orderListStatement(const QString& company, int agent, const QDate& start, const QDate& end,
                                      const core::SortState& sort)
{
    db::PagedStatement s;
    // The rate of the order's first invoice and the sum of its invoices; each link names one
    // invoice once, so an invoice counts once per order. "Val.(lei)" is worked out from the row.
    // The client's code is the order's (the join holds them equal): the name or code is then the
    // client row's own, as IX_RClienti_comisionare_nume keeps it.
    const QString client = QStringLiteral("COALESCE(K.denumire, K.client)");
    const bool byClient = sort.column == kOlClient;
    s.columns = QStringList{
        QStringLiteral("C.nr_com"), QStringLiteral("C.data_com"), QStringLiteral("C.denumire"), QStringLiteral("C.pret_com"),
        QStringLiteral("(SELECT F.curs FROM RFacturi_ref R JOIN RFacturi F ON F.societate = R.societate "
                       "AND F.ex_fin = R.ex_fin AND F.data_doc = R.data_doc AND F.serie_doc = R.serie_doc "
                       "AND F.nr_doc = R.nr_doc WHERE R.societate = C.societate AND R.data_com = C.data_com "
                       "AND R.nr_com = C.nr_com ORDER BY R.data_doc, R.serie_doc, R.nr_doc, R.ex_fin LIMIT 1)"),
        QStringLiteral("NULL"),
        QStringLiteral("(SELECT SUM(F.valoare) FROM RFacturi_ref R JOIN RFacturi F ON F.societate = R.societate "
                       "AND F.ex_fin = R.ex_fin AND F.data_doc = R.data_doc AND F.serie_doc = R.serie_doc "
                       "AND F.nr_doc = R.nr_doc WHERE R.societate = C.societate AND R.data_com = C.data_com "
                       "AND R.nr_com = C.nr_com)"),
        client, QStringLiteral("C.societate"), QStringLiteral("C.ex_fin")};
    // Newest first, the agent's orders waiting for commission are read by date through the agent
    // the order keeps of its client row (IX_Comenzi_comisionare_agent), each one's client row
    // then read by its key for its mark and name: a page reads what it shows. The client row's
    // agent is not asked again: the database keeps the two equal, and PostgreSQL, taking the two
    // conditions for unrelated, expected a few rows where there are hundreds, hashed all the
    // agent's client rows and sorted all his orders. By "Client" the
    // agent's commissionable client rows are read by name (IX_RClienti_comisionare_nume), each
    // with its orders of the period (by an index of a client's orders), so a page stops after its
    // clients; the engine sorts only the orders of one name by date. CROSS JOIN holds SQLite to
    // that order of the tables; PostgreSQL chooses its own.
    const QString code = QString::number(agent);
    s.from = byClient ? QStringLiteral("RClienti K CROSS JOIN Comenzi C") : QStringLiteral("Comenzi C CROSS JOIN RClienti K");
    s.where = QStringLiteral("K.societate = C.societate AND K.ex_fin = C.ex_fin AND K.client = C.client "
                             "AND C.societate = ? AND C.comis = 0 AND C.factura = 'D' AND C.data_com >= ? "
                             "AND C.data_com <= ? AND K.societate = ? AND K.comisionare = '1' AND ") +
              (byClient ? QStringLiteral("K.agent = ?") : QStringLiteral("C.agent_client = ?"));
    s.values = {company, start, end, company, code};
    // Newest first, under each client too: the date keys run against a client sort going up.
    const bool newestAgainst = byClient && sort.ascending;
    const std::vector<db::OrderKey> newest{{QStringLiteral("C.data_com"), false, newestAgainst},
                                           {QStringLiteral("C.nr_com"), false, newestAgainst},
                                           {QStringLiteral("C.ex_fin"), false, newestAgainst}};
    if (byClient) s.order.push_back({client});
    for (const db::OrderKey& k : newest) s.order.push_back(k);
    s.ascending = byClient && sort.ascending;
    return s;
}

OrderKey orderKeyOfRow(const QVariantList& row)
{
    return {trimmed(row.value(kOlCompany)), trimmed(row.value(kOlYear)), core::dateOf(row.value(kOlDate)),
            row.value(kOlNumber).toLongLong()};
}

ListedOrder listedOrderOf(const QVariantList& row)
{
    ListedOrder o;
    o.key = orderKeyOfRow(row);
    o.name = trimmed(row.value(kOlName));
    o.euro = row.value(kOlEuro).toDouble();
    o.rate = row.value(kOlRate).toDouble();
    o.lei = valueInLei(o.rate, o.euro);
    o.invoiced = double(cents(row.value(kOlInvoiced))) / 100;
    o.client = trimmed(row.value(kOlClient));
    return o;
}

std::vector<ListedOrder> ordersOf(const QString& company, int agent, const QDate& start, const QDate& end)
{
    std::vector<ListedOrder> out;
    for (const auto& row : allRows(orderListStatement(company, agent, start, end, {}))) out.push_back(listedOrderOf(row));
    return out;
}

std::vector<ListedInvoice> invoicesOf(const OrderKey& order)
{
    std::vector<ListedInvoice> out;
    db::Query q(QStringLiteral("SELECT F.societate, F.ex_fin, F.data_doc, F.serie_doc, F.nr_doc, F.valoare, "
                               "F.valoare_tva, F.total, ") +
                kCollected +
                QStringLiteral(" FROM RFacturi_ref R JOIN RFacturi F ON F.societate = R.societate "
                               "AND F.ex_fin = R.ex_fin AND F.data_doc = R.data_doc AND F.serie_doc = R.serie_doc "
                               "AND F.nr_doc = R.nr_doc WHERE R.societate = ? AND R.data_com = ? AND R.nr_com = ? "
                               "ORDER BY R.data_doc, R.serie_doc, R.nr_doc, R.ex_fin"));
    q.exec({order.company, order.date, order.number});
    while (q.next())
        out.push_back({invoiceKeyOf(q, 0), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                       q.value(8).toDouble()});
    return out;
}

std::vector<ListedPayment> paymentsOf(const InvoiceKey& invoice)
{
    std::vector<ListedPayment> out;
    db::Query q(QStringLiteral(
        "SELECT P.tip, P.data_doc, P.serie_doc, P.nr_doc, P.valoare FROM RPlati_ref R JOIN RPlati P "
        "ON P.societate = R.societate AND P.ex_fin = R.ex_fin AND P.tip = R.tip AND P.data_doc = R.data_doc "
        "AND P.serie_doc = R.serie_doc AND P.nr_doc = R.nr_doc "
        "WHERE R.societate = ? AND R.fdata_doc = ? AND R.fserie_doc = ? AND R.fnr_doc = ? "
        "ORDER BY R.data_doc, R.tip, R.serie_doc, R.nr_doc, R.ex_fin"));
    q.exec({invoice.company, invoice.date, invoice.series, invoice.number});
    while (q.next())
        out.push_back({trimmed(q.value(0)), core::dateOf(q.value(1)), trimmed(q.value(2)), trimmed(q.value(3)),
                       q.value(4).toDouble()});
    return out;
}

QString keyText(const OrderKey& key)
{
    return key.company + QLatin1Char('|') + key.year + QLatin1Char('|') + key.date.toString(Qt::ISODate) +
           QLatin1Char('|') + QString::number(key.number);
}

QString keyText(const InvoiceKey& key)
{
    return key.company + QLatin1Char('|') + key.year + QLatin1Char('|') + key.date.toString(Qt::ISODate) +
           QLatin1Char('|') + key.series + QLatin1Char('|') + key.number;
}

std::map<QString, double> labourValues(QSqlDatabase conn, const std::vector<OrderKey>& orders, Brokering mode)
{
    return labourOfOrders(conn, orders, mode);
}

OnScreen computeOnScreen(const CommissionRequest& request)
{
    OnScreen out;
    double labour = 0;
    // Only orders of the window's company count.
    std::vector<OrderKey> ours;
    for (const OrderKey& k : request.ticked)
        if (k.company == request.company) ours.push_back(k);
    for (const auto& [key, value] : labourValues(db::connection(), ours, request.brokering)) labour += value;
    out.profit = profitCommission(labour, request.profitPercent, request.rate);

    // Each invoice once, by its full key, however many ticked orders it bills; the orders sought
    // by their keys, their invoices by the orders' links.
    std::map<InvoiceKey, qint64> invoices;
    byKeys(db::connection(), QStringLiteral("C"), ours,
           [&](const QString& rows, const QString& where, const QVariantList& values) {
        db::Query q(QStringLiteral("SELECT F.societate, F.ex_fin, F.data_doc, F.serie_doc, F.nr_doc, F.valoare "
                                   "FROM ") + rows + QStringLiteral("Comenzi C JOIN RFacturi_ref R ON R.societate = C.societate "
                                   "AND R.data_com = C.data_com AND R.nr_com = C.nr_com JOIN RFacturi F "
                                   "ON F.societate = R.societate AND F.ex_fin = R.ex_fin AND F.data_doc = R.data_doc "
                                   "AND F.serie_doc = R.serie_doc AND F.nr_doc = R.nr_doc WHERE ") +
                    where);
        for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
        q.run();
        while (q.next()) invoices[invoiceKeyOf(q, 0)] = cents(q.value(5));
    });
    std::vector<qint64> values;
    for (const auto& [key, c] : invoices) values.push_back(c);
    out.invoices = invoiceCommission(values, request.invoicePercent);
    return out;
}

std::vector<OrderKey> unlisted(const CommissionRequest& request)
{
    std::vector<OrderKey> out;
    const std::map<QString, Header> headers = readHeaders(db::connection(), request.ticked, false);
    for (const OrderKey& k : request.ticked)
        if (k.company != request.company || !listable(request, headerOf(headers, k))) out.push_back(k);
    return out;
}

MarkOutcome markAndValue(QSqlDatabase conn, const CommissionRequest& request)
{
    MarkOutcome out;
    db::Transaction tx(conn);
    // Locked first: a colleague marking the same order waits here and then finds it marked.
    std::vector<OrderKey> ours;
    for (const OrderKey& k : request.ticked)
        if (k.company == request.company) ours.push_back(k);
    std::set<ClientKey> clients;
    byKeys(conn, QStringLiteral("C"), ours, [&](const QString& rows, const QString& where, const QVariantList& values) {
        db::Query q(conn, QStringLiteral("SELECT C.societate, C.ex_fin, C.client FROM ") + rows + QStringLiteral("Comenzi C WHERE ") +
                              where);
        for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
        q.run();
        while (q.next()) clients.insert({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    });
    holdClients(conn, clients);
    const std::map<QString, Header> headers = readHeaders(conn, ours, true);
    std::vector<OrderKey> open;
    for (const OrderKey& k : request.ticked) {
        if (k.company != request.company) {
            out.left.push_back(k);
            continue;
        }
        const Header h = headerOf(headers, k);
        if (listable(request, h) && h.commissioned == 0)
            open.push_back(k);
        else
            out.left.push_back(k);
    }
    const std::map<QString, double> labour = labourValues(conn, open, request.brokering);
    db::Query mark(conn, QStringLiteral("UPDATE Comenzi SET comis = 1, comision_final = ?, val_comision = ? "
                                  "WHERE societate = ? AND ex_fin = ? AND data_com = ? AND nr_com = ? AND comis = 0"));
    for (const OrderKey& k : open) {
        const auto it = labour.find(keyText(k));
        const double value = storedCommission(it == labour.end() ? 0.0 : it->second, request.profitPercent);
        mark.exec({request.profitPercent, value, k.company, k.year, k.date, k.number});
        if (mark.rowsAffected() == 1)
            out.marked.push_back(k);
        else
            out.left.push_back(k);
    }
    tx.commit();
    return out;
}

std::vector<ReportedOrder> periodReport(const CommissionRequest& request)
{
    std::vector<ReportedOrder> out;
    if (request.agentUser.isEmpty()) return out;
    db::Query q(QStringLiteral(
        "SELECT C.societate, C.ex_fin, C.data_com, C.nr_com, C.pret_com, C.comision_final, C.val_comision, "
        "COALESCE(K.denumire, C.client) FROM Comenzi C LEFT JOIN RClienti K ON K.societate = C.societate "
        "AND K.ex_fin = C.ex_fin AND K.client = C.client "
        "WHERE C.societate = ? AND C.utiliz = ? AND C.comis = 1 AND C.data_com >= ? AND C.data_com <= ? "
        "ORDER BY C.data_com, C.nr_com, C.ex_fin"));
    q.exec({request.company, request.agentUser, request.periodStart, request.periodEnd});
    while (q.next())
        out.push_back({orderKeyOf(q, 0), q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(),
                       trimmed(q.value(7))});
    return out;
}

std::vector<ReportedOrder> listReport(const CommissionRequest& request)
{
    std::vector<ReportedOrder> out;
    std::vector<OrderKey> ours;
    std::set<QString> seen;
    for (const OrderKey& k : request.ticked)
        if (k.company == request.company && seen.insert(keyText(k)).second) ours.push_back(k);
    std::map<QString, Header> headers = readHeaders(db::connection(), ours, false);
    std::vector<OrderKey> listed;
    for (const OrderKey& k : ours)
        if (listable(request, headerOf(headers, k))) listed.push_back(k);
    const std::map<QString, double> labour = labourValues(db::connection(), listed, request.brokering);
    for (const OrderKey& k : listed) {
        const Header& h = headers[keyText(k)];
        const auto it = labour.find(keyText(k));
        out.push_back({k, h.euro, request.profitPercent,
                       storedCommission(it == labour.end() ? 0.0 : it->second, request.profitPercent), h.client});
    }
    std::stable_sort(out.begin(), out.end(), [](const ReportedOrder& a, const ReportedOrder& b) {
        return std::tie(a.key.date, a.key.number, a.key.year) < std::tie(b.key.date, b.key.number, b.key.year);
    });
    return out;
}

const QStringList& agentInvoiceHeaders()
{
    static const QStringList headers{QStringLiteral("Data"), QStringLiteral("Serie"), QStringLiteral("Nr."),
                                     QStringLiteral("Valoare"), QStringLiteral("Valoare TVA"),
                                     QStringLiteral("Total factura"), QStringLiteral("Incasari")};
    return headers;
}

db::PagedStatement agentInvoiceStatement(const QString& company, int agent, const QDate& start, const QDate& end)
{
    db::PagedStatement s;
    s.columns = QStringList{QStringLiteral("F.data_doc"), QStringLiteral("F.serie_doc"), QStringLiteral("F.nr_doc"),
                            QStringLiteral("F.valoare"),  QStringLiteral("F.valoare_tva"), QStringLiteral("F.total"),
                            kCollected,                   QStringLiteral("F.societate"), QStringLiteral("F.ex_fin")};
    s.from = QStringLiteral("RFacturi F");
    s.where = QStringLiteral("F.societate = ? AND F.agent = ? AND F.comis = 0 AND F.data_doc >= ? AND F.data_doc <= ?");
    s.values = {company, QString::number(agent), start, end};
    s.order = {{QStringLiteral("F.data_doc")}, {QStringLiteral("F.serie_doc")}, {QStringLiteral("F.nr_doc")},
               {QStringLiteral("F.ex_fin")}};
    s.ascending = false;
    return s;
}

InvoiceKey invoiceKeyOfRow(const QVariantList& row)
{
    return {trimmed(row.value(kAiCompany)), trimmed(row.value(kAiYear)), core::dateOf(row.value(kAiDate)),
            trimmed(row.value(kAiSeries)), trimmed(row.value(kAiNumber))};
}

AgentInvoice agentInvoiceOf(const QVariantList& row)
{
    return {invoiceKeyOfRow(row), row.value(kAiValue).toDouble(), row.value(kAiVat).toDouble(),
            row.value(kAiTotal).toDouble(), row.value(kAiCollected).toDouble()};
}

std::vector<AgentInvoice> agentInvoices(const QString& company, int agent, const QDate& start, const QDate& end)
{
    std::vector<AgentInvoice> out;
    for (const auto& row : allRows(agentInvoiceStatement(company, agent, start, end))) out.push_back(agentInvoiceOf(row));
    return out;
}

void markInvoices(QSqlDatabase conn, const std::vector<InvoiceKey>& invoices)
{
    const QString key = QStringLiteral("societate = ? AND ex_fin = ? AND data_doc = ? AND serie_doc = ? AND nr_doc = ?");
    db::Transaction tx(conn);
    std::set<ClientKey> clients;
    db::Query client(conn, QStringLiteral("SELECT societate, ex_fin, client FROM RFacturi WHERE ") + key);
    for (const InvoiceKey& k : invoices)
        if (client.exec({k.company, k.year, k.date, k.series, k.number}).next())
            clients.insert({client.value(0).toString(), client.value(1).toString(), client.value(2).toString()});
    holdClients(conn, clients);
    db::Query mark(conn, QStringLiteral("UPDATE RFacturi SET comis = 1 WHERE ") + key);
    for (const InvoiceKey& k : invoices) mark.exec({k.company, k.year, k.date, k.series, k.number});
    tx.commit();
}

}  // namespace commissions
