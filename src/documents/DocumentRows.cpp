/*
 * Builds the SQL that addresses one document by its four-column key and copies its rows between
 * tables or keys. copyRows selects the technologies, rowTables names their tables on both sides,
 * and copyRow handles one pair of tables. Placeholders are positional, so kKeyColumns, keyValues
 * and kKeyWhere must list the key in the same order.
 */
#include "documents/DocumentRows.h"

#include "schema/Catalogue.h"

#include <stdexcept>

namespace documents {

namespace {

const QStringList kKeyColumns = {QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("data_com"),
                                 QStringLiteral("nr_com")};

}  // namespace

QVariantList keyValues(const DocumentKey& key)
{
    return {key.company, key.year, key.date, key.number};
}

// Leaves `at` four places further on, so a statement with several key conditions calls this once
// for each.
void bindKey(db::Query& q, int& at, const DocumentKey& key)
{
    for (const QVariant& v : keyValues(key)) q.bind(at++, v);
}

QString sameDocument(const QString& alias, const QString& other)
{
    QStringList parts;
    // With s and h the first part is s.societate=h.societate.
    for (const QString& c : kKeyColumns) parts << QStringLiteral("%1.%3=%2.%3").arg(alias, other, c);
    return parts.join(QStringLiteral(" AND "));
}

QString furtherTable(Side side, const Technology& t)
{
    if (t.extraRows.isEmpty()) return {};
    return headerTable(side) + QLatin1Char('_') + t.extraRows;
}

QStringList rowTables(Side side, const Technology& t)
{
    QStringList out = {rowTable(side, t)};
    if (!t.extraRows.isEmpty()) out << furtherTable(side, t);
    return out;
}

QStringList rowTables(Side side)
{
    QStringList out;
    for (const Technology& t : technologies()) out << rowTables(side, t);
    return out;
}

int copyRow(QSqlDatabase conn, const QString& from, const DocumentKey& source, const QString& to,
            const DocumentKey& target, const CopyRule& rule)
{
    const db::TableDef* fromDef = schema::table(from);
    const db::TableDef* toDef = schema::table(to);
    if (!fromDef || !toDef) throw std::logic_error(QStringLiteral("no table %1 or %2").arg(from, to).toStdString());
    QStringList names, picked;
    QVariantList values;
    const QVariantList targetKey = keyValues(target);
    for (const db::ColumnDef& c : fromDef->columns) {
        // Tested first, so a left-out column may be missing from `to`.
        if (rule.leftOut.contains(c.name)) continue;
        if (!toDef->column(c.name))
            throw std::logic_error(QStringLiteral("%1 has no column %2 of %3").arg(to, c.name, from).toStdString());
        names << c.name;
        // The key wins over `rule.set`: nr_com is at index 3 and takes targetKey[3], whatever the
        // rule holds for it.
        if (const qsizetype k = kKeyColumns.indexOf(c.name); k >= 0) {
            picked << QStringLiteral("?");
            values << targetKey[k];
        } else if (rule.set.contains(c.name)) {
            picked << QStringLiteral("?");
            values << rule.set.value(c.name);
        } else {
            picked << c.name;
        }
    }
    db::Query q(conn, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5")
                          .arg(to, names.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), from, kKeyWhere));
    // The SELECT list's placeholders precede those of WHERE: with a default rule the target key
    // takes 0 to 3 and the source key 4 to 7.
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    bindKey(q, at, source);
    return q.run().rowsAffected();
}

void copyRows(QSqlDatabase conn, Side fromSide, const DocumentKey& source, Side toSide, const DocumentKey& target,
              const std::vector<const Technology*>& which)
{
    for (const Technology& t : technologies()) {
        // Matched by address, so `which` must point into technologies(); a pointer to a copy is
        // skipped.
        if (std::find(which.begin(), which.end(), &t) == which.end()) continue;
        const QStringList from = rowTables(fromSide, t), to = rowTables(toSide, t);
        // Both lists depend on the same t.extraRows, so they have equal length and pair by index.
        for (qsizetype i = 0; i < from.size(); ++i) copyRow(conn, from[i], source, to[i], target);
    }
}

}  // namespace documents
