#include "invoicing/Unpaid.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "invoicing/Printing.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Paths.h"
#include "schema/ServerRules.h"

#include <cmath>

namespace invoicing {

namespace {

qint64 cents(const QVariant& amount)
{
    return amount.isNull() ? 0 : qint64(std::llround(amount.toDouble() * 100.0));
}

QString padRight(const QString& s, int width)
{
    return s.size() >= width ? s : s + QString(width - s.size(), QLatin1Char(' '));
}

QString padLeft(const QString& s, int width)
{
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char(' ')) + s;
}

// The listing's line pitch and margins, in twips: a full page of 50 lines and the five of the
// totals (55) stand on an A4 landscape.
constexpr int kLineHeight = 200;
constexpr int kTop = 300;
constexpr int kLeft = 560;

// What the payments settled of the invoice `f`: the parts of those that settle it, a part whose
// payment row is gone counting nothing; NULL for none (incasat). One seek of IX_RPlati_ref_factura.
const QString kCollected = QStringLiteral(
    "(SELECT SUM(r.suma) AS incasat FROM RPlati_ref r JOIN RPlati p ON p.societate=r.societate AND p.ex_fin=r.ex_fin "
    "AND p.tip=r.tip AND p.data_doc=r.data_doc AND p.serie_doc=r.serie_doc AND p.nr_doc=r.nr_doc "
    "WHERE r.societate=f.societate AND r.fdata_doc=f.data_doc AND r.fserie_doc=f.serie_doc AND r.fnr_doc=f.nr_doc)");

// The invoice's client row of its own year, the agent's mark of that year.
const QString kClientKey = QStringLiteral("k.societate=f.societate AND k.ex_fin=f.ex_fin AND k.client=f.client");
const QString kClientJoin = QStringLiteral(" LEFT JOIN RClienti k ON ") + kClientKey;
// The invoice's agent, his mark of the invoice's year. On PostgreSQL each invoice seeks its year's
// marks (a lateral join): joined as a whole, the server set every invoice read beside every mark of
// the company (40,000 comparisons for a page of 200 at 50,000 clients, a third of the page).
QString agentJoin(db::Engine engine)
{
    const QString key =
        QStringLiteral("a.societate=f.societate AND a.ex_fin=f.ex_fin AND CAST(a.agent AS VARCHAR(5))=TRIM(f.agent)");
    if (engine == db::Engine::Postgres)
        return QStringLiteral(" LEFT JOIN LATERAL (SELECT a.nume, a.prenume FROM RAgenti a WHERE %1 OFFSET 0) a ON TRUE").arg(key);
    return QStringLiteral(" LEFT JOIN RAgenti a ON ") + key;
}
const QString kClient = QStringLiteral("COALESCE(k.denumire, f.client, '')");
// The agent by name, his code when he has no mark (or no name).
const QString kAgent =
    QStringLiteral("COALESCE(TRIM(a.nume) || ' ' || TRIM(COALESCE(a.prenume, '')), TRIM(f.agent), '')");

const QString kUnpaidIndex = QStringLiteral("IX_RFacturi_neincasate");

// The agent's own on PostgreSQL: his invoices are found through his clients (unpaidInvoices).
bool throughOwnClients(const UnpaidScope& scope, db::Engine engine)
{
    return scope.ownAgent && engine == db::Engine::Postgres;
}

// The invoices read for the list, as `f`. An agent's own on PostgreSQL: his clients' codes (their
// rows of any year under his code, one range of the index on the code, through the owner's view
// of the allocation) and each code's unpaid invoices (IX_RFacturi_client_plata), his client in the
// invoice's own year asked after it as for everyone. Read in due order, the company's unpaid
// invoices were each held to the row policies before his code was asked: at 50,000 clients some
// 3,800 read for a page of his 200. The company's value comes first (ownCodesValues); his code
// (a number, as the marks' codes are) is written into the text, so that the plan his session
// keeps for the page is made for his own share of the client rows. Bound, the kept plan would be
// made for an average agent's share: in a shop of few agents, a read of every client row of ten
// years.
QString unpaidInvoices(const UnpaidScope& scope, db::Engine engine)
{
    if (!throughOwnClients(scope, engine))
        return db::dialect::heldToIndex(engine, QStringLiteral("RFacturi"), QStringLiteral("f"), kUnpaidIndex);
    return QStringLiteral("(SELECT DISTINCT h.societate, h.client FROM %1 h WHERE h.societate=? AND TRIM(h.agent)=%2) h "
                          "JOIN LATERAL (SELECT * FROM RFacturi f WHERE f.societate=h.societate AND f.client=h.client "
                          "AND f.plata='N' OFFSET 0) f ON TRUE")
        .arg(schema::serverrules::allocationView(QStringLiteral("rclienti")),
             db::dialect::literal(engine, db::text(QStringLiteral("agent"), 0), *scope.ownAgent));
}

// The values unpaidInvoices binds, before the statement's own.
QVariantList ownCodesValues(const UnpaidScope& scope, db::Engine engine)
{
    if (!throughOwnClients(scope, engine)) return {};
    return {scope.company};
}

}  // namespace

std::optional<UnpaidScope> unpaidScope(QSqlDatabase conn, const QString& company, const QString& year,
                                       const QString& user)
{
    const std::optional<UserMark> mark = userMark(conn, company, year, user);
    if (!mark) return std::nullopt;
    UnpaidScope scope{company, std::nullopt};
    if (mark->type == QLatin1String("A")) scope.ownAgent = mark->agent;
    return scope;
}

const QStringList& unpaidHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Termen"),  QStringLiteral("Firma"),   QStringLiteral("Data doc."),
        QStringLiteral("Serie doc."), QStringLiteral("Nr. doc."), QStringLiteral("Valoare"),
        QStringLiteral("Incasat"), QStringLiteral("Rest"),    QStringLiteral("Agent")};
    return headers;
}

db::PagedStatement unpaidStatement(const UnpaidScope& scope, const core::SortState& sort, db::Engine engine)
{
    db::PagedStatement s;
    // On PostgreSQL what the payments settled is read once per invoice, for the list and for its
    // condition (a lateral join): as two subqueries the server planned and read it twice, with
    // the row policies of the parts and payments each time.
    const bool lateral = engine == db::Engine::Postgres;
    const QString collected = lateral ? QStringLiteral("c.incasat") : kCollected;
    s.columns = QStringList{QStringLiteral("f.data_scad"), kClient,          QStringLiteral("f.data_doc"),
                            QStringLiteral("f.serie_doc"), QStringLiteral("f.nr_doc"), QStringLiteral("f.total"),
                            collected,                     QStringLiteral("NULL"),     kAgent,
                            QStringLiteral("f.ex_fin")};
    // The unpaid mark narrows the read to the invoices still open (the payments keep it); SQLite,
    // which knows only that the mark has two values, is held to the index that orders them.
    // An agent's own: on PostgreSQL each invoice's client is sought by its key, as the totals do
    // (under the row policies TRIM narrows no index read of RClienti). Every table of his page is
    // reached by seeks from his clients' codes, so his session keeps its plan: planned at each
    // run, his rules cost a fourth of the page at 50,000 clients.
    const bool seekClient = throughOwnClients(scope, engine);
    if (seekClient) s.plan = db::Plan::Kept;
    s.from = unpaidInvoices(scope, engine) +
             (seekClient ? QLatin1Char(' ') + db::dialect::joinOneRow(engine, QStringLiteral("RClienti"),
                                                                     QStringLiteral("k"), kClientKey)
                         : kClientJoin) +
             (lateral ? QStringLiteral(" JOIN LATERAL ") + kCollected + QStringLiteral(" c ON TRUE") : QString()) +
             agentJoin(engine);
    // Collected exactly or over its total: paid.
    QStringList where{QStringLiteral("f.societate=?"), QStringLiteral("f.plata=?"),
                      QStringLiteral("ROUND(f.total*100) > ROUND(COALESCE(%1, 0)*100)").arg(collected)};
    s.values = ownCodesValues(scope, engine) + QVariantList{scope.company, QStringLiteral("N")};
    if (scope.ownAgent) {
        where << QStringLiteral("TRIM(k.agent)=?");
        s.values << *scope.ownAgent;
    }
    s.where = where.join(QStringLiteral(" AND "));
    // By due date; one day's by date and number, so the order is the same at every opening.
    const bool sorted = sort.column == kUnClient || sort.column == kUnAgent;
    if (sorted) s.order.push_back({sort.column == kUnClient ? kClient : kAgent});
    // Under a sorted column the invoices stay by due date whichever way it runs.
    const bool against = sorted && !sort.ascending;
    s.order.push_back({QStringLiteral("f.data_scad"), true, against});
    for (const char* key : {"f.data_doc", "f.serie_doc", "f.nr_doc", "f.ex_fin"})
        s.order.push_back({QLatin1String(key), false, against});
    s.ascending = !sorted || sort.ascending;
    return s;
}

UnpaidInvoice unpaidInvoiceOf(const QVariantList& row)
{
    UnpaidInvoice i;
    i.due = core::storedDate(row.value(kUnDue));
    i.client = row.value(kUnClient).toString().trimmed();
    i.date = core::dateOf(row.value(kUnDate));
    i.series = row.value(kUnSeries).toString().trimmed();
    i.number = row.value(kUnNumber).toString().trimmed();
    i.totalCents = cents(row.value(kUnTotal));
    i.collectedCents = cents(row.value(kUnCollected));
    i.agent = row.value(kUnAgent).toString();
    i.year = row.value(kUnYear).toString().trimmed();
    return i;
}

UnpaidTotals unpaidTotals(QSqlDatabase conn, const UnpaidScope& scope)
{
    // Each unpaid invoice joined to the parts of the payments that settle it (one seek of
    // IX_RPlati_ref_factura and one of the payment's key each), grouped in the index's order and
    // summed by invoice in whole cents; those settled to the cent left out, as the list leaves
    // them. On PostgreSQL the parts are a lateral join: a plain one is hashed over every part of
    // the company's payments of every year, however few invoices are unpaid.
    const db::Engine engine = db::dialect::engineOf(conn);
    const QString payment = QStringLiteral(
        "p.societate=r.societate AND p.ex_fin=r.ex_fin AND p.tip=r.tip AND p.data_doc=r.data_doc "
        "AND p.serie_doc=r.serie_doc AND p.nr_doc=r.nr_doc");
    const QString settles = QStringLiteral(
        "r.societate=f.societate AND r.fdata_doc=f.data_doc AND r.fserie_doc=f.serie_doc AND r.fnr_doc=f.nr_doc");
    const bool lateral = engine == db::Engine::Postgres;
    // A part whose payment row is gone counts nothing.
    const QString part = lateral ? QStringLiteral("c.suma") : QStringLiteral("CASE WHEN p.societate IS NULL THEN NULL ELSE r.suma END");
    QString sql = QStringLiteral("SELECT COUNT(*), SUM(t), SUM(t - c) FROM (SELECT ROUND(f.total*100) AS t, "
                                 "ROUND(COALESCE(SUM(%1), 0)*100) AS c FROM ")
                      .arg(part);
    sql += unpaidInvoices(scope, engine);
    if (scope.ownAgent)
        sql += QLatin1Char(' ') + db::dialect::joinOneRow(engine, QStringLiteral("RClienti"), QStringLiteral("k"), kClientKey);
    if (lateral)
        sql += QStringLiteral(" LEFT JOIN LATERAL (SELECT r.suma FROM RPlati_ref r JOIN RPlati p ON %1 WHERE %2 "
                              "OFFSET 0) c ON TRUE")
                   .arg(payment, settles);
    else
        sql += QStringLiteral(" LEFT JOIN RPlati_ref r ON %2 LEFT JOIN RPlati p ON %1").arg(payment, settles);
    sql += QStringLiteral(" WHERE f.societate=? AND f.plata=?");
    if (scope.ownAgent) sql += QStringLiteral(" AND TRIM(k.agent)=?");
    sql += QStringLiteral(" GROUP BY f.data_scad, f.data_doc, f.serie_doc, f.nr_doc, f.ex_fin, f.total "
                          "HAVING ROUND(f.total*100) > ROUND(COALESCE(SUM(%1), 0)*100)) u")
               .arg(part);
    QVariantList values = ownCodesValues(scope, engine) + QVariantList{scope.company, QStringLiteral("N")};
    if (scope.ownAgent) values << *scope.ownAgent;
    db::Query q(conn, sql);
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
    UnpaidTotals out;
    if (q.next()) {
        out.count = q.value(0).toInt();
        out.totalCents = qint64(std::llround(q.value(1).toDouble()));
        out.restCents = qint64(std::llround(q.value(2).toDouble()));
    }
    return out;
}

QList<UnpaidInvoice> allUnpaid(QSqlDatabase conn, const db::PagedStatement& statement)
{
    constexpr int kRowsARead = 1000;
    const db::KeysetReader reader(statement, conn);
    QList<UnpaidInvoice> out;
    db::Transaction reading(conn, db::Transaction::Kind::Reading);
    for (auto rows = reader.read({}, db::KeysetReader::From::After, kRowsARead); !rows.empty();
         rows = reader.read(reader.keyOf(rows.back()), db::KeysetReader::From::After, kRowsARead))
        for (const db::KeysetReader::Row& row : rows) out.push_back(unpaidInvoiceOf(row));
    return out;
}

UnpaidTotals totalsOf(const QList<UnpaidInvoice>& invoices)
{
    UnpaidTotals out;
    out.count = int(invoices.size());
    for (const UnpaidInvoice& i : invoices) {
        out.totalCents += i.totalCents;
        out.restCents += i.restCents();
    }
    return out;
}

UnpaidList unpaidInvoices(QSqlDatabase conn, const QString& company, const QString& year, const QString& user)
{
    UnpaidList out;
    const std::optional<UnpaidScope> scope = unpaidScope(conn, company, year, user);
    if (!scope) return out;
    out.invoices = allUnpaid(conn, unpaidStatement(*scope, {}, db::dialect::engineOf(conn)));
    const UnpaidTotals totals = unpaidTotals(conn, *scope);
    out.totalCents = totals.totalCents;
    out.restCents = totals.restCents;
    return out;
}

QString centsText(qint64 c)
{
    return core::numberToText(double(c) / 100.0);
}

QString listingLine(int position, const ListingRow& row)
{
    const QString gap = QStringLiteral("  ");
    return padLeft(QString::number(position), 5) + gap + row.due + gap + padRight(row.client, 30).left(30) + gap +
           row.date + gap + padRight(row.series, 5) + gap + padRight(row.number, 10) + gap + padLeft(row.value, 13) +
           gap + padLeft(row.collected, 13) + gap + padLeft(row.rest, 13) + gap + row.agent.trimmed();
}

std::vector<QStringList> listingPages(const QList<ListingRow>& rows, const QDate& today, const QString& total,
                                      const QString& rest)
{
    std::vector<QStringList> pages;
    if (rows.isEmpty()) return pages;
    const QString indent(40, QLatin1Char(' '));
    QStringList page = {
        QString(),
        indent + QStringLiteral("Facturi neincasate la data ") + core::dateToText(today) + QLatin1Char(':'),
        indent + QString(38, QLatin1Char('-')),
        QString(),
        QStringLiteral("  Nrc.    Termen       Firma") + QString(25, QLatin1Char(' ')) +
            QStringLiteral("Data     Serie     Numar   ") +
            QStringLiteral("     Valoare          Incasat          Rest         Agent"),
        QString(),
    };
    // A line counter past the heading: a new page when it reaches 50, an empty line on its top.
    int counter = 6;
    for (int i = 0; i < rows.size(); ++i) {
        if (++counter == 50) {
            pages.push_back(page);
            page = {QString()};
            counter = 1;
        }
        page << listingLine(i + 1, rows.at(i));
    }
    const QString margin(7, QLatin1Char(' '));
    page << QString() << margin + QStringLiteral("Total facturi   = ") + total + QStringLiteral(" lei")
         << margin + QStringLiteral("Rest de incasat = ") + rest + QStringLiteral(" lei") << QString()
         << margin + QStringLiteral("Sfarsit listare");
    pages.push_back(page);
    return pages;
}

report::Document listingDocument(const std::vector<QStringList>& pages, const QDate& today)
{
    report::Document d;
    d.caption = QStringLiteral("Facturi neincasate");
    d.fileName = QStringLiteral("facturi_neincasate_") + core::dateToText(today);
    d.folder = paths::crmFolder(QStringLiteral("Rapoarte"));  // with the other lists
    d.orientation = QPageLayout::Landscape;
    d.pageSize = QSize(report::kA4Height, report::kA4Width);
    const report::Font font{QStringLiteral("Courier New"), 9, true, false, false};
    for (const QStringList& lines : pages) {
        report::Page p;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).isEmpty()) continue;
            report::TextItem t;
            t.rect = QRect(kLeft, kTop + i * kLineHeight, d.pageSize.width() - 2 * kLeft, kLineHeight);
            t.text = lines.at(i);
            t.font = font;
            t.name = QStringLiteral("Linie");
            p.texts.push_back(std::move(t));
        }
        d.pages.push_back(std::move(p));
    }
    return d;
}

}  // namespace invoicing
