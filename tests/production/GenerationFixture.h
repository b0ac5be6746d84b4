#pragma once
// Documents for the generation tests, on the registers' small shop: a source with offset,
// digital printing with its finishing row and resin coating, and what is stored of a document's
// rows, column by column, to compare.

#include "DocumentsFixture.h"
#include "documents/DocumentRows.h"

namespace gentest {

using documents::DocumentKey;
using documents::Side;

inline DocumentKey keyOf(qint64 number, const QDate& day = QDate(2026, 3, 10))
{
    return {QStringLiteral("S1"), doctest::kYear, day, number};
}

// The technologies the source has rows of: offset, digital (with its finishing row) and resin.
inline const QStringList& sourceTechnologies()
{
    static const QStringList codes = {"TIP", "TIPd", "RAS"};
    return codes;
}

// A stored or default value as text, alike on both engines: numbers by their value, dates in ISO.
inline QString valueText(const db::ColumnDef& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("<null>");
    switch (c.type) {
    case db::ColType::Text: return v.toString();
    case db::ColType::Date: return v.toDate().toString(Qt::ISODate);
    case db::ColType::DateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return QString::number(v.toDouble(), 'g', 15);
    }
}

// A stored row as "column=value" texts in the catalogue's order, the key left out; empty
// without the row.
inline QStringList rowText(testsupport::TestDb& t, const QString& table, const DocumentKey& k)
{
    const db::TableDef* def = schema::table(table);
    QStringList columns;
    std::vector<const db::ColumnDef*> defs;
    for (const db::ColumnDef& c : def->columns)
        if (c.name != "data_com" && c.name != "nr_com") columns << c.name, defs.push_back(&c);
    db::Query q(t.fixture(), QString("SELECT %1 FROM %2 WHERE ").arg(columns.join(", "), table) + documents::kKeyWhere);
    int at = 0;
    documents::bindKey(q, at, k);
    QStringList out;
    if (!q.run().next()) return out;
    for (int i = 0; i < columns.size(); ++i)
        out << columns[i] + "=" + valueText(*defs[size_t(i)], q.value(i));
    if (q.next()) out << "<a second row>";
    return out;
}

// Every row table of the side that holds a row of the document, in the descriptions' order.
inline QStringList tablesWithRows(testsupport::TestDb& t, Side side, const DocumentKey& k)
{
    QStringList out;
    for (const QString& table : documents::rowTables(side))
        if (!rowText(t, table, k).isEmpty()) out << table;
    return out;
}

// A document with a row of each source technology, its values made to differ from the defaults.
// An order also gets its production, invoicing and commission marks and its second row.
inline void putSource(testsupport::TestDb& t, Side side, const DocumentKey& k)
{
    documents::Record changes = {{"validare_com", "1"}, {"pret_com", 1234.5}, {"pret", 1200.25}, {"cor_pret", 34.25},
                                 {"pret_unitar", 1.2345}, {"mostra", "1"}, {"pozitionare", "centru"},
                                 {"utiliz", "ION"}};
    if (side == Side::Order)
        changes.insert({{"reclam", "culoare"}, {"data_design_inc", QDate(2026, 3, 11)},
                        {"data_design_sf", QDate(2026, 3, 12)}, {"validare_des", "1"},
                        {"data_prod_inc", QDate(2026, 3, 13)}, {"data_prod_sf", QDate(2026, 3, 14)},
                        {"validare_exe", "1"}, {"data_livrare", QDate(2026, 3, 15)}, {"factura", "D"}, {"comis", 3},
                        {"comision_final", 12.5}, {"val_comision", 7.25}, {"de_facturat", "D"},
                        {"fisier_design", "pliant.cdr"}, {"comis_LV", "1"}});
    doctest::putDocument(t, side, k, "10", "ION", changes);
    for (const QString& code : sourceTechnologies())
        for (const QString& table : documents::rowTables(side, *documents::technologyCoded(code)))
            doctest::putRow(t, table, k, 100 + table.size(), 1.5);
    // The finishing row holds operations.
    db::Query(t.fixture(), QString("UPDATE %1_TIP_fin SET fin1=?, pret1=?, man_fin=? WHERE ")
                               .arg(documents::headerTable(side)) + documents::kKeyWhere)
        .exec({"01", 12.5, 12.5, k.company, k.year, k.date, k.number});
}

}  // namespace gentest
