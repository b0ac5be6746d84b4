#include "technologies/sheets/SheetRows.h"

#include "schema/Catalogue.h"

namespace technologies {

namespace {

const QString kKeyWhere = QStringLiteral("societate=? AND ex_fin=? AND data_com=? AND nr_com=?");

QVariantList keyValues(const DocumentKey& k)
{
    return {k.company, k.year, k.date, k.number};
}

QStringList furtherTables(Side side, const Technology& t)
{
    if (t.extraRows.isEmpty()) return {};
    return {documents::headerTable(side) + QLatin1Char('_') + t.extraRows};
}

void deleteRows(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key)
{
    for (const QString& table : QStringList{documents::rowTable(side, t)} + furtherTables(side, t)) {
        db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE ").arg(table) + kKeyWhere);
        int at = 0;
        for (const QVariant& v : keyValues(key)) del.bind(at++, v);
        del.run();
    }
}

// A stored row as text, column by column in the catalogue's order, each as a box would show it.
QString rowText(const db::TableDef& table, const Record& row)
{
    QStringList out;
    for (const db::ColumnDef& c : table.columns) out << c.name + QLatin1Char('=') + masters::toText(c, row.value(c.name));
    return out.join(QLatin1Char(';'));
}

bool sameRow(const db::TableDef& table, const std::optional<Record>& a, const std::optional<Record>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || rowText(table, *a) == rowText(table, *b);
}

// Inside the transaction: a validated document refused, whoever saves; then the header locked, and
// the row and its further rows compared with what the sheet showed. Every sheet's write locks the
// header first, so none slips in between.
void lockShown(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown)
{
    documents::refuseValidated(conn, side, key);
    documents::lockLoadedHeader(conn, side, key, shown.header);
    const ShownRows now = loadShown(conn, side, t, key, shown.header);
    if (!sameRow(*schema::table(documents::rowTable(side, t)), now.row, shown.row) || now.further != shown.further)
        throw masters::ChangedMeanwhile();
}

// What is stored once the transaction wrote: the header as it stands now, for the next save.
ShownRows storedNow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key)
{
    const std::optional<Record> header = documents::loadDocument(conn, side, key);
    return loadShown(conn, side, t, key, header.value_or(Record{}));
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
        for (const QVariant& v : keyValues(key)) q.bind(at++, v);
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
    lockShown(conn, side, t, key, shown);
    deleteRows(conn, side, t, key);
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(table, names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(names.size() - 1)));
    int at = 0;
    for (const QVariant& v : values) ins.bind(at++, v);
    ins.run();
    if (alsoWrite) alsoWrite(conn, side, key);
    Written out;
    out.totals = documents::rewriteHeader(conn, side, key, header);
    out.shown = storedNow(conn, side, t, key);
    tx.commit();
    return out;
}

Written deleteRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown,
                  documents::Header header)
{
    header.fields.insert(QStringLiteral("tehnologie"), QString());
    db::Transaction tx(conn);
    lockShown(conn, side, t, key, shown);
    deleteRows(conn, side, t, key);
    Written out;
    out.totals = documents::rewriteHeader(conn, side, key, header);
    out.shown = storedNow(conn, side, t, key);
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
