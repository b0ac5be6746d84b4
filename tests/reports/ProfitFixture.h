#pragma once
// A small shop for the profit report: orders of company S1 with technology rows whose labour values
// are easy to follow, clients, agents with and without a login, objects and brokering suppliers.

#include "DocumentsFixture.h"
#include "profit/ProfitRequest.h"

namespace profittest {

using documents::DocumentKey;
using testsupport::TestDb;

inline const QString kYear = doctest::kYear;

// A row of `table` with these columns; the other columns that take no NULL get an empty text or 0.
inline void insertRow(TestDb& t, const QString& table, const QVariantMap& columns)
{
    QStringList names = columns.keys();
    QVariantList values;
    for (const QString& n : names) values << columns.value(n);
    for (const db::ColumnDef& c : schema::table(table)->columns) {
        if (!c.notNull || names.contains(c.name)) continue;
        names << c.name;
        values << (c.type == db::ColType::Text ? QVariant(QString(QLatin1String(""))) : QVariant(0));
    }
    QStringList marks(names.size(), QStringLiteral("?"));
    db::Query q(t.fixture(), QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")));
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    q.run();
}

// A technology row of the order (Comenzi_<suffix>) with these columns.
inline void putTech(TestDb& t, const QString& suffix, const DocumentKey& k, QVariantMap columns)
{
    columns.insert("societate", k.company);
    columns.insert("ex_fin", k.year);
    columns.insert("data_com", k.date);
    columns.insert("nr_com", k.number);
    if (!columns.contains("cli_tip") && schema::table("Comenzi_" + suffix)->column("cli_tip")) columns.insert("cli_tip", "F");
    insertRow(t, "Comenzi_" + suffix, columns);
}

// An order of S1 by `author` for `client`, of quantity `quantity` and value `price`.
inline DocumentKey putOrder(TestDb& t, const QDate& date, qint64 number, const QString& client, double quantity,
                            double price, const QString& author = QStringLiteral("ADMIN"), const QString& year = kYear)
{
    const DocumentKey k{"S1", year, date, number};
    doctest::putDocument(t, documents::Side::Order, k, client, author,
                         {{"cantitate", quantity},
                          {"pret_com", price},
                          {"denumire", QStringLiteral("Lucrare %1").arg(number)},
                          {"factura", number % 2 ? "D" : "N"}});
    return k;
}

// ADMIN's period is March to May 2026. Company S1 (supplier discount 2.5 %) has:
//   nr 1 (10.03, client 10, q 100): a decal (L 327; S 15, G 25, M 10, T 3) and cutting (L 100);
//   nr 2 (11.03, client 11): an object "Pix" (L 200, agency), carousel (300) and manual screen
//     printing (50): one screen-printing line of 550;
//   nr 3 (12.03, client 10): an object named " mouse-PAD " (80) and carousel (20);
//   nr 4 (13.03, client 11): pad printing 100 with S 10 and offset 200 with S 5;
//   nr 5 (14.03, client 99, who has no row, by NOBODY, who has no mark): miscellaneous labour 70;
//   nr 6 (01.06, the day after the period): miscellaneous labour 1000.
// Agents: 7 ION (login ION), 8 Vasile (no login).
inline void shop(TestDb& t)
{
    doctest::prepare(t, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSetari SET data_inc = ?, data_sf = ? WHERE utiliz IN ('ADMIN', 'ION')")
        .exec({QDate(2026, 3, 1), QDate(2026, 5, 31)});
    db::Query(f, "UPDATE RSocietati SET disc_furn = ? WHERE societate = ?").exec({2.5, "S1"});
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", kYear, 8, "Vasile", "Dan", "", "A"});
    insertRow(t, "PMan_obi_obi", {{"societate", "S1"}, {"ex_fin", kYear}, {"obi", "O1"}, {"denumire", "Pix"}, {"man_tip", "A"}});
    insertRow(t, "PMan_obi_obi",
              {{"societate", "S1"}, {"ex_fin", kYear}, {"obi", "MP"}, {"denumire", " mouse-PAD "}, {"man_tip", "A"}});

    const DocumentKey o1 = putOrder(t, QDate(2026, 3, 10), 1, "10", 100, 600);
    putTech(t, "DEC", o1, {{"pret_DEC", 500}, {"supr_pret", 40}, {"mat_furn", 0.5}, {"mat_proc", 20}, {"man_tert_pret", 30},
                           {"man_tert_proc", 10}, {"sup_val", 15}, {"pret_mac", 25}, {"cantitate", 7}});
    putTech(t, "TAI", o1, {{"pret_TAI", 100}});
    const DocumentKey o2 = putOrder(t, QDate(2026, 3, 11), 2, "11", 10, 550);
    putTech(t, "OBI", o2, {{"pret_OBI", 200}, {"obi", "O1"}, {"cli_tip", "A"}});
    putTech(t, "SER_car", o2, {{"pret_SER_car", 300}});
    putTech(t, "SER_msa", o2, {{"pret_SER_msa", 50}});
    const DocumentKey o3 = putOrder(t, QDate(2026, 3, 12), 3, "10", 10, 100);
    putTech(t, "OBI", o3, {{"pret_OBI", 80}, {"obi", "MP"}});
    putTech(t, "SER_car", o3, {{"pret_SER_car", 20}});
    const DocumentKey o4 = putOrder(t, QDate(2026, 3, 13), 4, "11", 10, 300);
    putTech(t, "TAM", o4, {{"pret_TAM", 100}, {"sup_val", 10}});
    putTech(t, "TIP", o4, {{"pret_TIP", 200}, {"sup_val", 5}});
    const DocumentKey o5 = putOrder(t, QDate(2026, 3, 14), 5, "99", 1, 70, "NOBODY");
    putTech(t, "DIV", o5, {{"pret_DIV", 70}});
    const DocumentKey o6 = putOrder(t, QDate(2026, 6, 1), 6, "10", 1, 1000);
    putTech(t, "DIV", o6, {{"pret_DIV", 1000}});
}

// The request as a window of `company` fills it, over ADMIN's period.
inline profit::ProfitReport request()
{
    profit::ProfitReport r;
    r.company = QStringLiteral("S1");
    r.year = kYear;
    r.start = QDate(2026, 3, 1);
    r.end = QDate(2026, 5, 31);
    return r;
}

}  // namespace profittest
