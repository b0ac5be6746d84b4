#include "technologies/sheets/DigitalLookups.h"

#include "core/Numbers.h"
#include "schema/Catalogue.h"

namespace technologies::digital {

namespace {

void bindAll(db::Query& q, const QVariantList& values)
{
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
}

std::vector<Named> named(QSqlDatabase conn, const QString& sql, const QVariantList& values = {})
{
    db::Query q(conn, sql);
    bindAll(q, values);
    q.run();
    std::vector<Named> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

std::optional<double> one(QSqlDatabase conn, const QString& sql, const QVariantList& values)
{
    db::Query q(conn, sql);
    bindAll(q, values);
    if (!q.run().next()) return std::nullopt;
    return q.value(0).toDouble();
}

QString finishingTable(Side side)
{
    return documents::headerTable(side) + QLatin1Char('_') + documents::technologyCoded(QStringLiteral("TIPd"))->extraRows;
}

const QString kKeyWhere = QStringLiteral("societate=? AND ex_fin=? AND data_com=? AND nr_com=?");

}  // namespace

std::vector<Named> paperTypes(QSqlDatabase conn)
{
    return named(conn, QStringLiteral("SELECT tip, denumire FROM PHartie_tip_dig ORDER BY denumire, tip"));
}

std::vector<Named> paperFormats(QSqlDatabase conn)
{
    return named(conn, QStringLiteral("SELECT format, denumire FROM PHartie_format_dig ORDER BY denumire, format"));
}

std::vector<Named> paperThicknesses(QSqlDatabase conn)
{
    return named(conn, QStringLiteral("SELECT gros, denumire FROM PHartie_grosime_dig ORDER BY denumire, gros"));
}

std::vector<Named> films(QSqlDatabase conn, const Scope& scope)
{
    return named(conn,
                 QStringLiteral("SELECT film, denumire FROM PFilm_dig WHERE societate=? AND ex_fin=? ORDER BY denumire, film"),
                 {scope.company, scope.year});
}

std::vector<Named> cuts(QSqlDatabase conn, const Scope& scope)
{
    return named(conn,
                 QStringLiteral("SELECT tai, denumire FROM PTaiere_dig WHERE societate=? AND ex_fin=? ORDER BY denumire, tai"),
                 {scope.company, scope.year});
}

std::optional<double> paperPrice(QSqlDatabase conn, const Scope& scope, const QString& type, const QString& format,
                                 const QString& thickness)
{
    return one(conn,
               QStringLiteral("SELECT pret FROM PHartie_pret_dig WHERE societate=? AND ex_fin=? AND tip=? AND format=? "
                              "AND gros=?"),
               {scope.company, scope.year, type, format, thickness});
}

std::optional<double> filmPrice(QSqlDatabase conn, const Scope& scope, const QString& film)
{
    return one(conn, QStringLiteral("SELECT pret FROM PFilm_dig WHERE societate=? AND ex_fin=? AND film=?"),
               {scope.company, scope.year, film});
}

std::optional<double> cutPrice(QSqlDatabase conn, const Scope& scope, const QString& cut)
{
    return one(conn, QStringLiteral("SELECT pret FROM PTaiere_dig WHERE societate=? AND ex_fin=? AND tai=?"),
               {scope.company, scope.year, cut});
}

std::vector<pricing::Break> labourBreaks(QSqlDatabase conn, const Scope& scope, int column)
{
    if (column < 1 || column > 8) return {};
    db::Query q(conn, QStringLiteral("SELECT cantitate, cul%1 FROM PMan_tip_cul_dig WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate")
                          .arg(column));
    q.exec({scope.company, scope.year});
    std::vector<pricing::Break> out;
    while (q.next()) out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    return out;
}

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
    for (int i = 1; i <= pricing::digital::kFinishingRows; ++i)
        columns << QStringLiteral("fin%1").arg(i) << QStringLiteral("pret%1").arg(i);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(columns.join(QStringLiteral(", ")), finishingTable(side)) +
                          kKeyWhere);
    Finishing f;
    if (!q.exec({key.company, key.year, key.date, key.number}).next()) return f;
    f.pieces = q.value(0).toDouble();
    for (int i = 0; i < pricing::digital::kFinishingRows; ++i) {
        f.rows[i].code = q.value(1 + 2 * i).isNull() ? QString() : q.text(1 + 2 * i).trimmed();
        f.rows[i].price = q.value(2 + 2 * i).toDouble();
    }
    return f;
}

Record finishingColumns(const Finishing& f, const QString& focus)
{
    const db::TableDef* table = schema::table(finishingTable(Side::Offer));
    Record r;
    auto number = [&](const QString& column, double v, const QString& label) {
        try {
            r.insert(column, masters::toValue(*table->column(column), core::numberToText(v), label));
        } catch (masters::Refused& e) {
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
        names << it.key();
        values << it.value();
    }
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(finishingTable(side), names.join(QStringLiteral(", ")),
                                 QStringLiteral(", ?").repeated(names.size() - 1)));
    bindAll(ins, values);
    ins.run();
}

}  // namespace technologies::digital
