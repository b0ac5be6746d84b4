/*
 * Builds the SQL for a paged, sortable list of orders and reads the few values shown once one of
 * them is picked. One static column table feeds both the headers and the selected expressions, so
 * a header's position is also its cell's position and its sort number. The number, date and year
 * read from a row go through keyOfOrderRow to become the key that pickedOrder looks up. Only the
 * static tables outlive a call.
 */
#include "invoicing/OrderList.h"

#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Dialect.h"

namespace invoicing {

namespace {

// The same `expr` is selected for the cell and used as the leading sort key, so a column sorts by
// what it shows.
struct ListColumn {
    QString header;
    QString expr;
    // Passed with the expression to the sort key; false for the number and date, which are parts
    // of the order's key.
    bool nullable;
};

// The client's name of the order's own year, its code when that year has no such client; the
// author's name of his first mark in the order's company and year, his log-in name without one.
const std::vector<ListColumn>& listColumns()
{
    // The entries must stand in the order of OrderColumn: sorting compares positions with kOrderNr
    // and kOrderDate. A client row found with a NULL name shows empty text; only a missing row
    // falls back to the code.
    static const std::vector<ListColumn> columns = {
        {QStringLiteral("Nr."), QStringLiteral("c.nr_com"), false},
        {QStringLiteral("Data"), QStringLiteral("c.data_com"), false},
        {QStringLiteral("Client"),
         QStringLiteral("CASE WHEN cl.client IS NULL THEN TRIM(c.client) ELSE TRIM(COALESCE(cl.denumire, '')) END"), true},
        {QStringLiteral("Denumire"), QStringLiteral("c.denumire"), true},
        {QStringLiteral("Cantitate"), QStringLiteral("c.cantitate"), true},
        {QStringLiteral("Valoare"), QStringLiteral("c.pret_com"), true},
        {QStringLiteral("Fact."), QStringLiteral("c.factura"), true},
        {QStringLiteral("Termen"), QStringLiteral("c.termen"), true},
        {QStringLiteral("Agent"),
         QStringLiteral("COALESCE((SELECT TRIM(COALESCE(a.nume, '')) || ' ' || TRIM(COALESCE(a.prenume, '')) "
                        "FROM RAgenti a WHERE a.ex_fin=c.ex_fin AND a.utiliz=c.utiliz AND a.societate=c.societate "
                        "ORDER BY a.agent LIMIT 1), TRIM(c.utiliz))"),
         true},
        {QStringLiteral("Cod client"), QStringLiteral("c.client"), true},
        {QStringLiteral("Inregistrat"), QStringLiteral("c.inregistrat"), true},
    };
    return columns;
}

}  // namespace

const QStringList& orderListHeaders()
{
    // Filled on the first call and kept, so the returned reference stays valid.
    static const QStringList headers = [] {
        QStringList h;
        for (const ListColumn& c : listColumns()) h << c.header;
        return h;
    }();
    return headers;
}

db::PagedStatement orderListStatement(OrderFilter filter, const OrderListScope& scope, const core::SortState& sort,
                                      db::Engine engine)
{
    db::PagedStatement s;
    for (const ListColumn& c : listColumns()) s.columns << c.expr;
    // Comes after the 11 shown columns, at position 11 (kOrderYear). A row needs it for its key
    // because the uninvoiced list mixes years.
    s.columns << QStringLiteral("c.ex_fin");
    // The orders waiting for an invoice are a few of every year: SQLite's statistics know only
    // that the marks have two values, and sorted by a client code or a term it would walk every
    // order of the company in that column's index rather than sort the few.
    const QString orders = filter == OrderFilter::Uninvoiced
                               ? db::dialect::heldToIndex(engine, QStringLiteral("Comenzi"), QStringLiteral("c"),
                                                          QStringLiteral("IX_Comenzi_facturare"))
                               : QStringLiteral("Comenzi c");
    // A LEFT JOIN keeps orders without a client row; `cl.client` is then NULL, which the client
    // column tests for.
    s.from = orders + QStringLiteral(" LEFT JOIN RClienti cl ON cl.societate=c.societate AND cl.ex_fin=c.ex_fin "
                                     "AND cl.client=c.client");
    // The values are bound by position, so they must follow the question marks of `where`. The
    // uninvoiced case leaves scope.year unused.
    switch (filter) {
    case OrderFilter::Uninvoiced:
        s.where = QStringLiteral("c.societate=? AND c.de_facturat=? AND c.factura=?");
        s.values = {scope.company, QStringLiteral("D"), QStringLiteral("N")};
        break;
    case OrderFilter::Invoiced:
        s.where = QStringLiteral("c.societate=? AND c.ex_fin=? AND c.de_facturat=? AND c.factura=?");
        s.values = {scope.company, scope.year, QStringLiteral("D"), QStringLiteral("D")};
        break;
    case OrderFilter::All:
        s.where = QStringLiteral("c.societate=? AND c.ex_fin=? AND c.de_facturat=?");
        s.values = {scope.company, scope.year, QStringLiteral("D")};
        break;
    }
    // Added last in both text and values. For company "1" and user "ana", the uninvoiced values
    // become "1", "D", "N", "ana".
    if (!scope.ownUser.isEmpty()) {
        s.where += QStringLiteral(" AND c.utiliz=?");
        s.values << scope.ownUser;
    }
    // Within a company these three identify an order, so they settle ties between rows with the
    // same sorted value.
    const db::OrderKey date{QStringLiteral("c.data_com")}, number{QStringLiteral("c.nr_com")},
        year{QStringLiteral("c.ex_fin")};
    const auto& columns = listColumns();
    // A column such as -1 means no chosen sort, and sort.ascending is then ignored. Position 11,
    // the year, also ends here.
    if (sort.column < 0 || sort.column >= int(columns.size())) {
        s.order = {date, number, year};
        s.ascending = false;
        return s;
    }
    s.ascending = sort.ascending;
    const ListColumn& c = columns[size_t(sort.column)];
    // Number and date are already tie-breakers, so sorting by one moves it to the front instead of
    // naming it twice.
    if (sort.column == kOrderNr)
        s.order = {number, date, year};
    else if (sort.column == kOrderDate)
        s.order = {date, number, year};
    else
        s.order = {{c.expr, c.nullable}, date, number, year};
    return s;
}

DocumentKey keyOfOrderRow(const QString& company, const QVariant& number, const QVariant& date, const QVariant& year)
{
    // The year is trimmed as text; a number that cannot be converted becomes 0.
    return {company, year.toString().trimmed(), core::dateOf(date), number.toLongLong()};
}

// Two independent reads: when either finds nothing, its fields keep the defaults of PickedOrder.
// The client code comes from the caller and is not read from the order.
PickedOrder pickedOrder(QSqlDatabase conn, const DocumentKey& order, const QString& client)
{
    PickedOrder p;
    db::Query c(conn, QStringLiteral("SELECT denumire, comision FROM RClienti WHERE societate=? AND ex_fin=? AND client=?"));
    if (c.exec({order.company, order.year, client}).next()) {
        p.clientName = c.text(0).trimmed();
        p.commission = core::displayText(core::ValueKind::Number, c.value(1));
        if (p.commission.isEmpty()) p.commission = QStringLiteral("0");
    }
    db::Query s(conn, QStringLiteral("SELECT soc_fact FROM Comenzi_supliment WHERE societate=? AND ex_fin=? AND "
                                     "data_com=? AND nr_com=?"));
    if (s.exec({order.company, order.year, order.date, order.number}).next()) {
        const QString code = s.text(0).trimmed();
        // A blank code is treated like a missing row and leaves "0".
        if (!code.isEmpty()) p.billingCompany = code;
    }
    return p;
}

QString userVatRate(QSqlDatabase conn, const QString& user)
{
    db::Query q(conn, QStringLiteral("SELECT cota_tva FROM RSetari WHERE utiliz=?"));
    // A row whose rate is NULL gives "19" as well.
    if (!q.exec({user}).next() || q.value(0).isNull()) return QStringLiteral("19");
    return core::numberToText(q.value(0).toDouble());
}

}  // namespace invoicing
