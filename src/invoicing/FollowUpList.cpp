#include "invoicing/FollowUpList.h"

#include "platform/Dialect.h"

namespace invoicing {

using core::ValueKind;

const std::vector<FollowUpListColumn>& followUpListColumns()
{
    static const std::vector<FollowUpListColumn> columns = {
        {"Data", "f.data_doc", ValueKind::Date, false},
        {"Serie", "f.serie_doc", ValueKind::Text, false},
        {"Numar", "f.nr_doc", ValueKind::Text, false},
        {"Valoare", "f.valoare", ValueKind::Number, false},
        {"Val. TVA", "f.valoare_tva", ValueKind::Number, false},
        {"Total", "f.total", ValueKind::Number, false},
        {"Plata", "f.plata", ValueKind::Flag, false},
        {"Scadenta", "f.data_scad", ValueKind::Date, true},
        {"Curs", "f.curs", ValueKind::Number, true},
        {"Tiparit", "f.tiparit", ValueKind::Flag, false},
        // The client's row of the invoice's own year; his code when he has none there.
        {"Client", "COALESCE(k.denumire, f.client, '')", ValueKind::Text, false},
        // The agent's mark of the invoice's own year; nothing when there is none.
        {"Agent",
         "COALESCE((SELECT TRIM(COALESCE(a.nume, '')) || ' ' || TRIM(COALESCE(a.prenume, '')) FROM RAgenti a "
         "WHERE a.societate=f.societate AND a.ex_fin=f.ex_fin AND CAST(a.agent AS VARCHAR(5))=TRIM(f.agent)), '')",
         ValueKind::Text, false},
        {"Soc_fact", "f.soc_fact", ValueKind::Text, true},
        {"Cod client", "f.client", ValueKind::Text, true},
    };
    return columns;
}

db::PagedStatement followUpListStatement(PaidFilter filter, const FollowUpScope& scope, const core::SortState& sort,
                                         db::Engine engine)
{
    db::PagedStatement s;
    for (const FollowUpListColumn& c : followUpListColumns()) s.columns << c.expr;
    s.columns << QStringLiteral("f.ex_fin");
    // The unpaid are the last months' few of every year: SQLite's statistics know only that the
    // flag has two values, and sorted by a client code or a due date it would walk every invoice
    // of the company in that column's index rather than sort the few.
    const QString invoices =
        filter == PaidFilter::Unpaid
            ? db::dialect::heldToIndex(engine, QStringLiteral("RFacturi"), QStringLiteral("f"),
                                       scope.ownAgent ? QStringLiteral("IX_RFacturi_plata_agent")
                                                      : QStringLiteral("IX_RFacturi_plata_data"))
            : QStringLiteral("RFacturi f");
    s.from = invoices + QStringLiteral(" LEFT JOIN RClienti k ON k.societate=f.societate AND k.ex_fin=f.ex_fin AND "
                                       "k.client=f.client");
    QStringList where{QStringLiteral("f.societate=?")};
    s.values = {scope.company};
    if (filter != PaidFilter::Unpaid) {
        where << QStringLiteral("f.ex_fin=?");
        s.values << scope.year;
    }
    if (scope.ownAgent) {
        where << QStringLiteral("f.agent=?");
        s.values << *scope.ownAgent;
    }
    if (filter != PaidFilter::All) {
        where << QStringLiteral("f.plata=?");
        s.values << (filter == PaidFilter::Paid ? QStringLiteral("D") : QStringLiteral("N"));
    }
    s.where = where.join(QStringLiteral(" AND "));
    // Newest first; one day's invoices by series and number, and those of every year by year too.
    std::vector<db::OrderKey> keys{{QStringLiteral("f.data_doc")}, {QStringLiteral("f.serie_doc")},
                                   {QStringLiteral("f.nr_doc")}};
    if (filter == PaidFilter::Unpaid) keys.push_back({QStringLiteral("f.ex_fin")});
    const auto& columns = followUpListColumns();
    if (sort.column < 0 || sort.column >= int(columns.size())) {
        s.order = keys;
        s.ascending = false;
        return s;
    }
    const FollowUpListColumn& c = columns[size_t(sort.column)];
    if (sort.column != kFuDate) s.order.push_back({c.expr, c.nullable});
    for (const db::OrderKey& k : keys) s.order.push_back(k);
    s.ascending = sort.ascending;
    return s;
}

InvoiceKey keyOfFollowUpRow(const QString& company, const QVariant& date, const QVariant& series,
                            const QVariant& number, const QVariant& year)
{
    return {company, year.toString().trimmed(), core::dateOf(date), series.toString(), number.toString()};
}

}  // namespace invoicing
