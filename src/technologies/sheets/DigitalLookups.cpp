/*
 * Reads the finishing operations a company offers in a year, and loads and stores the finishing
 * rows of one document. Saving takes two steps: finishingColumns() turns the rows into checked
 * column values and may refuse them, then insertFinishing() writes those values without checking
 * them again. The total is added up from the rows whenever it is needed, so it cannot drift from
 * them.
 */
#include "technologies/sheets/DigitalLookups.h"

#include "core/Numbers.h"
#include "schema/Catalogue.h"

namespace technologies::digital {

namespace {

// Binds by position from 0, so the values must stand in the order of the statement's placeholders.
void bindAll(db::Query& q, const QVariantList& values)
{
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
}

QString finishingTable(Side side)
{
    return documents::furtherTable(side, *documents::technologyCoded(QStringLiteral("TIPd")));
}

using documents::kKeyWhere;

}  // namespace

std::vector<Operation> operations(QSqlDatabase conn, const Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT finisare, denumire, pret FROM PMan_tip_dig WHERE societate=? AND ex_fin=? "
                                     "ORDER BY denumire, finisare"));
    q.exec({scope.company, scope.year});
    std::vector<Operation> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed(), q.value(2).toDouble()});
    return out;
}

double Finishing::total() const
{
    std::vector<double> prices;
    for (const FinishingRow& r : rows) prices.push_back(r.price);
    return pricing::digital::finishingTotal(prices);
}

Finishing loadFinishing(QSqlDatabase conn, Side side, const DocumentKey& key)
{
    QStringList columns = {QStringLiteral("cantitate")};
    // After cantitate the columns alternate code and price, so the row at index 2 (fin3, pret3) is
    // read from result columns 5 and 6. The reads below depend on this order.
    for (int i = 1; i <= pricing::digital::kFinishingRows; ++i)
        columns << QStringLiteral("fin%1").arg(i) << QStringLiteral("pret%1").arg(i);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(columns.join(QStringLiteral(", ")), finishingTable(side)) +
                          kKeyWhere);
    Finishing f;
    int at = 0;
    documents::bindKey(q, at, key);
    if (!q.run().next()) return f;
    f.pieces = q.value(0).toDouble();
    for (int i = 0; i < pricing::digital::kFinishingRows; ++i) {
        // NULL becomes the empty code that marks a row without an operation. Others are trimmed as
        // operations() trims its codes, so that the two can be compared.
        f.rows[i].code = q.value(1 + 2 * i).isNull() ? QString() : q.text(1 + 2 * i).trimmed();
        f.rows[i].price = q.value(2 + 2 * i).toDouble();
    }
    return f;
}

Record finishingColumns(const Finishing& f, const QString& focus)
{
    // The offer table's definition checks the values for both sides, as no side is passed in.
    const db::TableDef* table = schema::table(finishingTable(Side::Offer));
    Record r;
    auto number = [&](const QString& column, double v, const QString& label) {
        try {
            r.insert(column, values::toValue(*table->column(column), core::numberToText(v), label));
        } catch (values::Refused& e) {
            // Caught by reference and thrown on, so the caller gets the same refusal with the
            // field to return to filled in.
            e.focus = focus;
            throw;
        }
    };
    number(QStringLiteral("cantitate"), f.pieces, QStringLiteral("Manopera finisare - Nr. bucati"));
    for (int i = 0; i < pricing::digital::kFinishingRows; ++i) {
        const FinishingRow& row = f.rows[i];
        // A row without an operation has no code (NULL) and no price.
        r.insert(QStringLiteral("fin%1").arg(i + 1), row.code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(row.code));
        number(QStringLiteral("pret%1").arg(i + 1), row.code.isEmpty() ? 0 : row.price,
               QStringLiteral("Manopera finisare - pret %1").arg(i + 1));
    }
    number(QStringLiteral("man_fin"), f.total(), QStringLiteral("Manopera finisare"));
    return r;
}

void insertFinishing(QSqlDatabase conn, Side side, const DocumentKey& key, const Record& columns)
{
    QStringList names = {"societate", "ex_fin", "data_com", "nr_com"};
    QVariantList values = {key.company, key.year, key.date, key.number};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // Name and value are added together, which keeps the placeholders and the bound values in
        // the same order.
        names << it.key();
        values << it.value();
    }
    // One placeholder is written out and the rest repeated: the four key columns and 32 finishing
    // columns make 36 names, so one and 35 more.
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(finishingTable(side), names.join(QStringLiteral(", ")),
                                 QStringLiteral(", ?").repeated(names.size() - 1)));
    bindAll(ins, values);
    ins.run();
}

}  // namespace technologies::digital
