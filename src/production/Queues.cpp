#include "production/Queues.h"

#include "core/Display.h"
#include "schema/Catalogue.h"

namespace production {

namespace {

const QString kOrders = QStringLiteral("Comenzi");
const QString kSupplement = QStringLiteral("Comenzi_supliment");

std::vector<QueueColumn> withMarks(bool printed)
{
    std::vector<QueueColumn> c = {
        {"Numar", kOrders, "nr_com"},
        {"Data", kOrders, "data_com"},
        {"Client", kOrders, "dencli"},
        {"Denumire", kOrders, "denumire"},
        {"Nr. bucati", kOrders, "cantitate"},
        {"Nr. culori", kOrders, "culori"},
        {"Suport", kOrders, "suport"},
        {"Suport brut", kOrders, "dim_suport_brut"},
        {"Suport finit ", kOrders, "dim_suport_finit"},
        {"Pozitionare", kOrders, "pozitionare"},
        {"Termen", kOrders, "termen"},
    };
    if (printed) c.push_back({"Tiparit", kSupplement, "tiparit"});
    for (const QueueColumn& m : std::vector<QueueColumn>{{"Inceput des.", kOrders, "data_design_inc"},
                                                         {"Sfarsit des.", kOrders, "data_design_sf"},
                                                         {"OK des.", kOrders, "validare_des"},
                                                         {"Inceput prod.", kOrders, "data_prod_inc"},
                                                         {"Sfarsit prod.", kOrders, "data_prod_sf"},
                                                         {"OK prod.", kOrders, "validare_exe"}})
        c.push_back(m);
    return c;
}

// The order's second row, named by the order's whole key.
const QString kSecondRow = QStringLiteral("s.societate=c.societate AND s.ex_fin=c.ex_fin AND s.data_com=c.data_com AND "
                                          "s.nr_com=c.nr_com");

// How the production queue reaches the order's second row. PostgreSQL estimates a join on a whole
// key as one row, and would read the table of second rows whole for a page: newest first, the
// row is looked up for each order kept (a lateral join), so a page is a range of the queue's
// index and a seek a row; sorted by a header, where the lookup would come before the sort and
// take the planner to the whole table of orders, the row's presence is asked (EXISTS) and its
// column read for the page's rows only. SQLite seeks it in a plain join either way.
bool secondRowAsked(db::Engine engine, bool sorted)
{
    return engine == db::Engine::Postgres && sorted;
}

QString expr(const QueueColumn& c, bool asked)
{
    if (c.table != kSupplement) return QStringLiteral("c.") + c.column;
    if (asked) return QStringLiteral("(SELECT s.%1 FROM %2 s WHERE %3)").arg(c.column, kSupplement, kSecondRow);
    return QStringLiteral("s.") + c.column;
}

bool nullable(const QueueColumn& c)
{
    const db::ColumnDef* def = schema::table(c.table)->column(c.column);
    return !def || !def->notNull;
}

}  // namespace

const std::vector<QueueColumn>& queueColumns(Queue queue)
{
    static const std::vector<QueueColumn> design = withMarks(false);
    static const std::vector<QueueColumn> production = withMarks(true);
    return queue == Queue::Design ? design : production;
}

int queueYearColumn(Queue queue)
{
    return int(queueColumns(queue).size());
}

db::PagedStatement queueStatement(Queue queue, const QString& company, int sortColumn, bool ascending,
                                  db::Engine engine)
{
    db::PagedStatement s;
    const bool sorted = sortColumn >= 0 && sortColumn < int(queueColumns(queue).size());
    const bool asked = queue == Queue::Production && secondRowAsked(engine, sorted);
    for (const QueueColumn& c : queueColumns(queue)) s.columns << expr(c, asked);
    s.columns << QStringLiteral("c.ex_fin");
    // No order is left out for a client or author row it lacks: the client's name is the one the
    // order keeps, and the author is read when the order is loaded.
    // Both engines read the queue's rows through its own index: SQLite held to it, since it takes
    // the company's two marks for common and would rather walk an index of the column clicked (the
    // term's) through every order of the company.
    if (queue == Queue::Design) {
        s.from = db::dialect::heldToIndex(engine, kOrders, QStringLiteral("c"), QStringLiteral("IX_Comenzi_coada_design"));
        s.where = QStringLiteral("c.societate=? AND c.validare_com=? AND c.validare_des=?");
    } else {
        s.from = db::dialect::heldToIndex(engine, kOrders, QStringLiteral("c"), QStringLiteral("IX_Comenzi_coada_productie"));
        s.where = QStringLiteral("c.societate=? AND c.validare_des=? AND c.validare_exe=?");
        if (asked)
            s.where += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 s WHERE %2)").arg(kSupplement, kSecondRow);
        else
            s.from += QLatin1Char(' ') + db::dialect::joinOneRow(engine, kSupplement, QStringLiteral("s"), kSecondRow);
    }
    s.values = {company, QStringLiteral("1"), QStringLiteral("0")};
    const db::OrderKey date{QStringLiteral("c.data_com")}, number{QStringLiteral("c.nr_com")},
        year{QStringLiteral("c.ex_fin")};
    const std::vector<QueueColumn>& columns = queueColumns(queue);
    if (sortColumn < 0 || sortColumn >= int(columns.size())) {
        s.order = {date, number, year};
        s.ascending = false;
        return s;
    }
    s.ascending = ascending;
    const QueueColumn& c = columns[size_t(sortColumn)];
    if (c.column == QLatin1String("nr_com"))
        s.order = {number, date, year};
    else if (c.column == QLatin1String("data_com"))
        s.order = {date, number, year};
    else
        s.order = {{expr(c, asked), nullable(c)}, date, number, year};
    return s;
}

bool headerSorts(Queue queue, int column)
{
    return !(queue == Queue::Design && column == 3);
}

DocumentKey keyOfQueueRow(const QString& company, const QVariant& number, const QVariant& date, const QVariant& year)
{
    return {company, year.toString().trimmed(), core::dateOf(date), number.toLongLong()};
}

FrameAccess frameAccess(const std::optional<QString>& accessCode)
{
    const QString code = accessCode.value_or(QString()).trimmed();
    // The codes the shop gives: supervisor, agent, designer, production, invoicing.
    const bool known = code == QLatin1String("S") || code == QLatin1String("A") || code == QLatin1String("P") ||
                       code == QLatin1String("F");
    return {true, known};
}

}  // namespace production
