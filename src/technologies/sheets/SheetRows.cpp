#include "technologies/sheets/SheetRows.h"

#include "masters/Records.h"
#include "schema/Catalogue.h"

namespace technologies {

namespace {

using documents::bindKey;
using documents::kKeyWhere;

QStringList furtherTables(Side side, const Technology& t)
{
    return documents::rowTables(side, t).mid(1);
}

void deleteRows(QSqlDatabase conn, const DocumentKey& key, const QStringList& tables)
{
    for (const QString& table : tables) {
        db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE ").arg(table) + kKeyWhere);
        int at = 0;
        bindKey(del, at, key);
        del.run();
    }
}

// A stored row as text, column by column in the catalogue's order, each as a box would show it.
QString rowText(const db::TableDef& table, const Record& row)
{
    QStringList out;
    for (const db::ColumnDef& c : table.columns) out << c.name + QLatin1Char('=') + values::toText(c, row.value(c.name));
    return out.join(QLatin1Char(';'));
}

bool sameRow(const db::TableDef& table, const std::optional<Record>& a, const std::optional<Record>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || rowText(table, *a) == rowText(table, *b);
}

// The further rows as text, sorted, as loadShown gives them.
QStringList furtherText(Side side, const Technology& t, const std::vector<Record>& rows)
{
    QStringList out;
    const QStringList tables = furtherTables(side, t);
    if (tables.isEmpty()) return out;
    const db::TableDef* def = schema::table(tables.first());
    for (const Record& r : rows) out << rowText(*def, r);
    out.sort();
    return out;
}

// Inside the transaction, in one statement: the header held, and refused when it is gone, when
// the document is validated (whoever saves) or when another workstation changed the header's
// typed columns, the row or its further rows since the sheet showed them. Every sheet's write
// holds the header first, so none slips in between.
documents::HeldDocument holdShown(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key,
                                  const ShownRows& shown)
{
    const std::optional<documents::HeldDocument> held = documents::holdDocument(conn, side, key, &t);
    documents::refuseHeld(conn, side, held, shown.header);
    if (!sameRow(*schema::table(documents::rowTable(side, t)), held->row, shown.row) ||
        furtherText(side, t, held->further) != shown.further)
        throw values::ChangedMeanwhile();
    return *held;
}

// The row as the header sums it.
documents::RowTotals totalsOf(const Technology& t, const Record& row)
{
    return {&t, row.value(QStringLiteral("pret")).toDouble(), row.value(QStringLiteral("cor_pret")).toDouble(),
            row.value(t.finalPrice).toDouble()};
}

// The totals with this technology's row as `row` leaves it (none: deleted).
std::vector<documents::RowTotals> rowsWith(const documents::HeldDocument& held, const Technology& t,
                                           const std::optional<Record>& row)
{
    std::vector<documents::RowTotals> out;
    for (const documents::Technology& each : documents::technologies()) {
        if (each.code == t.code) {
            if (row) out.push_back(totalsOf(each, *row));
            continue;
        }
        for (const documents::RowTotals& r : held.rows)
            if (r.technology->code == each.code) out.push_back(r);
    }
    return out;
}

// The header written with the totals, and what the sheet now shows of the document: the
// header's typed columns as stored, the row as written, the further rows read again only for a
// technology that has them.
Written finish(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown,
               const documents::HeldDocument& held, const documents::Header& header, const std::optional<Record>& row)
{
    Written out;
    out.totals = documents::sumTotals(rowsWith(held, t, row), header.fields.value(QStringLiteral("cantitate")).toDouble());
    const Record stored = documents::writeHeld(conn, side, key, held, header, out.totals);
    out.shown.header = shown.header;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) out.shown.header.insert(it.key(), it.value());
    out.shown.row = row;
    if (!furtherTables(side, t).isEmpty()) out.shown.further = loadShown(conn, side, t, key, {}).further;
    return out;
}

}  // namespace

std::optional<Record> loadRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key)
{
    const masters::RecordStore store({documents::rowTable(side, t), true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
    return store.load(conn, key.scope(), {key.date, key.number});
}

ShownRows loadShown(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const Record& header)
{
    ShownRows out{header, loadRow(conn, side, t, key), {}};
    for (const QString& table : furtherTables(side, t)) {
        const db::TableDef* def = schema::table(table);
        QStringList columns;
        for (const db::ColumnDef& c : def->columns) columns << c.name;
        db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(columns.join(QStringLiteral(", ")), table) + kKeyWhere);
        int at = 0;
        bindKey(q, at, key);
        q.run();
        while (q.next()) {
            Record r;
            for (int i = 0; i < columns.size(); ++i) r.insert(columns[i], q.value(i));
            out.further << rowText(*def, r);
        }
    }
    out.further.sort();
    return out;
}

Written saveRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown,
                const Record& row, const documents::Header& header, const FurtherRows& alsoWrite)
{
    const QString table = documents::rowTable(side, t);
    const db::TableDef* def = schema::table(table);
    const QStringList key4 = {"societate", "ex_fin", "data_com", "nr_com"};
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (!key4.contains(it.key()) && !def->column(it.key()))
            throw std::logic_error(QStringLiteral("%1 has no column %2").arg(table, it.key()).toStdString());
    // Every column but the key: as the row gives it, else as a new row starts it.
    QStringList names;
    QVariantList values;
    for (const db::ColumnDef& column : def->columns) {
        if (key4.contains(column.name)) continue;  // the key is the document's, whatever the row says
        QVariant v = row.contains(column.name) ? row.value(column.name) : column.defaultValue;
        // No code chosen: a column that takes no NULL keeps the empty text.
        if (column.notNull && column.type == db::ColType::Text &&
            (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isNull())))
            v = QString(QLatin1String(""));
        names << column.name;
        values << v;
    }
    QStringList all;
    for (const db::ColumnDef& c : def->columns) all << c.name;
    db::Transaction tx(conn);
    // The header first: a document deleted meanwhile gets no row.
    const documents::HeldDocument held = holdShown(conn, side, t, key, shown);
    // The stored row changed in place, or a first one written; either way as now stored.
    std::optional<Record> stored;
    {
        std::optional<db::Query> write;
        int at = 0;
        if (held.row) {
            QStringList sets;
            for (const QString& n : names) sets << n + QStringLiteral("=?");
            write.emplace(conn, QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                                    .arg(table, sets.join(QStringLiteral(", ")), kKeyWhere, all.join(QStringLiteral(", "))));
            for (const QVariant& v : values) write->bind(at++, v);
            bindKey(*write, at, key);
        } else {
            write.emplace(conn, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?, ?, ?%4) RETURNING %5")
                                    .arg(table, key4.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")),
                                         QStringLiteral(", ?").repeated(names.size()), all.join(QStringLiteral(", "))));
            bindKey(*write, at, key);
            for (const QVariant& v : values) write->bind(at++, v);
        }
        if (write->run().next()) {
            stored.emplace();
            for (int i = 0; i < all.size(); ++i) stored->insert(all[i], write->value(i));
        }
        while (write->next()) {
        }
    }
    // The further rows written again, after the old ones are gone.
    if (!held.further.empty()) deleteRows(conn, key, furtherTables(side, t));
    if (alsoWrite) alsoWrite(conn, side, key);
    Written out = finish(conn, side, t, key, shown, held, header, stored);
    tx.commit();
    return out;
}

Written deleteRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown,
                  documents::Header header)
{
    header.fields.insert(QStringLiteral("tehnologie"), QString());
    db::Transaction tx(conn);
    const documents::HeldDocument held = holdShown(conn, side, t, key, shown);
    QStringList tables;
    if (held.row) tables << documents::rowTable(side, t);
    if (!held.further.empty()) tables << furtherTables(side, t);
    deleteRows(conn, key, tables);
    Written out = finish(conn, side, t, key, shown, held, header, std::nullopt);
    tx.commit();
    return out;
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
