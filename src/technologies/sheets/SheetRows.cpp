#include "technologies/sheets/SheetRows.h"

#include "schema/Catalogue.h"

namespace technologies {

namespace {

const QString kKeyWhere = QStringLiteral("societate=? AND ex_fin=? AND data_com=? AND nr_com=?");

QVariantList keyValues(const DocumentKey& k)
{
    return {k.company, k.year, k.date, k.number};
}

void deleteRows(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key)
{
    QStringList tables = {documents::rowTable(side, t)};
    if (!t.extraRows.isEmpty()) tables << documents::headerTable(side) + QLatin1Char('_') + t.extraRows;
    for (const QString& table : tables) {
        db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE ").arg(table) + kKeyWhere);
        int at = 0;
        for (const QVariant& v : keyValues(key)) del.bind(at++, v);
        del.run();
    }
}

// Holds the document's header until the transaction ends; a document deleted meanwhile is said.
void lockHeader(QSqlDatabase conn, Side side, const DocumentKey& key)
{
    db::Query lock(conn, QStringLiteral("UPDATE %1 SET data_com=data_com WHERE ").arg(documents::headerTable(side)) + kKeyWhere);
    int at = 0;
    for (const QVariant& v : keyValues(key)) lock.bind(at++, v);
    if (lock.run().rowsAffected() == 0) throw masters::Refused(masters::kGoneMeanwhile);
}

}  // namespace

std::optional<Record> loadRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key)
{
    const masters::RecordStore store({documents::rowTable(side, t), true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
    return store.load(conn, key.scope(), {key.date, key.number});
}

documents::Totals saveRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const Record& row,
                          const documents::Header& header, const FurtherRows& alsoWrite)
{
    const QString table = documents::rowTable(side, t);
    const db::TableDef* def = schema::table(table);
    QStringList names = {"societate", "ex_fin", "data_com", "nr_com"};
    QVariantList values = keyValues(key);
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (names.contains(it.key())) continue;  // the key is the document's, whatever the row says
        const db::ColumnDef* column = def->column(it.key());
        if (!column) throw std::logic_error(QStringLiteral("%1 has no column %2").arg(table, it.key()).toStdString());
        QVariant v = it.value();
        // No code chosen: a column that takes no NULL keeps the empty text.
        if (column->notNull && column->type == db::ColType::Text &&
            (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isNull())))
            v = QString(QLatin1String(""));
        names << it.key();
        values << v;
    }
    db::Transaction tx(conn);
    // The header first: a document deleted meanwhile gets no row.
    lockHeader(conn, side, key);
    deleteRows(conn, side, t, key);
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(table, names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(names.size() - 1)));
    int at = 0;
    for (const QVariant& v : values) ins.bind(at++, v);
    ins.run();
    if (alsoWrite) alsoWrite(conn, side, key);
    const documents::Totals totals = documents::rewriteHeader(conn, side, key, header);
    tx.commit();
    return totals;
}

documents::Totals deleteRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key,
                            documents::Header header)
{
    header.fields.insert(QStringLiteral("tehnologie"), QString());
    db::Transaction tx(conn);
    lockHeader(conn, side, key);
    deleteRows(conn, side, t, key);
    const documents::Totals totals = documents::rewriteHeader(conn, side, key, header);
    tx.commit();
    return totals;
}

std::vector<Equipment> equipment(QSqlDatabase conn, const Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT echip, denumire FROM Echipamente WHERE societate=? AND ex_fin=? "
                                     "ORDER BY denumire, echip"));
    q.exec({scope.company, scope.year});
    std::vector<Equipment> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

std::optional<double> markupFloor(QSqlDatabase conn, const Scope& scope, const QString& agent)
{
    if (agent.isEmpty()) return std::nullopt;
    db::Query q(conn, QStringLiteral("SELECT proc_mat FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?"));
    if (!q.exec({scope.company, scope.year, agent.toInt()}).next() || q.value(0).isNull()) return std::nullopt;
    return q.value(0).toDouble();
}

std::optional<pricing::Norm> norm(QSqlDatabase conn, const Scope& scope, const QString& code)
{
    if (code.isEmpty()) return std::nullopt;
    db::Query q(conn, QStringLiteral("SELECT norma_val, norma_ore, dif_adm FROM Echipamente "
                                     "WHERE societate=? AND ex_fin=? AND echip=?"));
    if (!q.exec({scope.company, scope.year, code}).next()) return std::nullopt;
    return pricing::Norm{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

}  // namespace technologies
