/*
 * Fills a test database with a fixed set of companies, clients, orders and one invoice, and reads
 * numbers back from it. prepare() inserts the rows, building each order with order(), and opens
 * the session after them. The dates of S1's orders come from key(), so a test can name a stored
 * order by its number alone. count() then serves to check what the tested code stored.
 */
#pragma once
// A small invoicing office: company S1 "Prima SRL" billing through its own series "A" (start
// 100, counter 0), S2 "A doua SRL"; ADMIN works on S1 in 2026 with a VAT rate of 19 and his
// mark 5. Client 10 "Agentia Alfa" (2025 and 2026), client 20 "Beta" (2026 only). Orders marked
// for invoicing: 101, 102 (client 10), 103 (client 20) of 2026, 201 of 2025 (client 20, who has
// no row that year); 104 is invoiced by a printed invoice A 50; 105 is not marked; 301 is S2's.

#include "ProductionFixture.h"
#include "TestDb.h"

namespace invtest {

inline prodtest::Order order(qint64 number, const QDate& date, const QString& client, double quantity, double value,
                             const QString& year = QStringLiteral("2026"))
{
    prodtest::Order o;
    o.number = number;
    o.date = date;
    o.client = client;
    o.year = year;
    o.user = QStringLiteral("ADMIN");
    // Values by column name, which prepare() overwrites on the returned order before storing it.
    // Unless changed, an order is marked for invoicing and not yet invoiced; 102 alone gets
    // inregistrat "1".
    o.more = {{"de_facturat", "D"}, {"factura", "N"}, {"cantitate", quantity}, {"pret_com", value},
              {"inregistrat", number == 102 ? "1" : "0"}};
    return o;
}

// A number outside the table gives a key with a null date, not a failure: key(301) is S1, 2026 and
// no date, so it does not name S2's order 301.
inline documents::DocumentKey key(qint64 number)
{
    if (number == 201) return {"S1", "2025", QDate(2025, 11, 20), 201};
    // By date the March orders run 101, 103, 102 and by number 101, 102, 103, so the two ways of
    // sorting give different lists.
    static const QHash<qint64, QDate> dates = {{101, QDate(2026, 3, 10)}, {102, QDate(2026, 3, 12)},
                                               {103, QDate(2026, 3, 11)}, {104, QDate(2026, 2, 1)},
                                               {105, QDate(2026, 2, 2)}};
    return {"S1", "2026", dates.value(number), number};
}

inline void prepare(testsupport::TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query soc(f, "INSERT INTO RSocietati (societate, denumire, fact_serie, fact_nr_inc, fact_nr_crt) "
                     "VALUES (?, ?, ?, ?, ?)");
    soc.exec({"S1", "Prima SRL", "A", "100", "0"});
    soc.exec({"S2", "A doua SRL", "X", "1", "0"});
    db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate, cota_tva) VALUES (?, ?, ?, ?)")
        .exec({"ADMIN", "2026", "S1", 19});
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", 5, "Ionescu", "Dan", "ADMIN", "S"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, comision) VALUES (?, ?, ?, ?, ?)");
    client.exec({"S1", "2025", "10", "Agentia Alfa", 5});
    client.exec({"S1", "2026", "10", "Agentia Alfa", 5});
    client.exec({"S1", "2026", "20", "Beta", 0});
    prodtest::putOrder(t, order(101, key(101).date, "10", 3, 10));
    prodtest::putOrder(t, order(102, key(102).date, "10", 100, 25));
    prodtest::putOrder(t, order(103, key(103).date, "20", 2, 50));
    // The year has to be passed here: order() defaults to 2026, while key(201) says 2025.
    prodtest::putOrder(t, order(201, key(201).date, "20", 1, 40, "2025"));
    prodtest::Order invoiced = order(104, key(104).date, "10", 10, 200);
    invoiced.more["factura"] = "D";
    prodtest::putOrder(t, invoiced);
    prodtest::Order unmarked = order(105, key(105).date, "10", 1, 1);
    unmarked.more["de_facturat"] = "N";
    prodtest::putOrder(t, unmarked);
    // This order carries client 10, who has rows under S1 but none under S2.
    prodtest::Order other = order(301, QDate(2026, 3, 1), "10", 1, 1);
    other.company = "S2";
    prodtest::putOrder(t, other);
    // The printed invoice of 104, with its line and its link.
    db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, agent, curs, "
                 "soc_fact, valoare, valoare_tva, total, plata, tiparit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", QDate(2026, 2, 5), "A", "50", QDate(2026, 3, 5), "10", "5", 1, "S1", 200, 38, 238, "N", "D"});
    // The amounts agree with the header and the order: 10 units at 20 make 200, 19% of that is 38,
    // and the total is 238.
    db::Query(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, um, cantitate, "
                 "valoare, cota_tva, valoare_tva, pret) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", QDate(2026, 2, 5), "A", "50", 1, "Lucrare 104", "BUC", 10, 200, 19, 38, 20});
    db::Query(f, "INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_com, data_com) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", QDate(2026, 2, 5), "A", "50", 104, key(104).date});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// Reads the first column of the first row. -1 means the statement gave no row, which keeps it
// apart from a COUNT(*) of 0; a null also reads as 0.
inline int count(testsupport::TestDb& t, const QString& sql)
{
    db::Query q(t.fixture(), sql);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace invtest
