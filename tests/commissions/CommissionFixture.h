#pragma once
// A small shop for the commissions: company S1 "Prima SRL" (profit 14 %, invoices 5 %, supplier
// discount 10 %) and S2; agent 3 Pop Ion (user POP) and agent 4 Barbu Ana (ANA) in 2025 and 2026;
// ADMIN's report period 01.12.2025 - 31.03.2026 in S1, 2026.
//
// Client 10 "Alfa SRL" is agent 3's and commissionable in both years, 11 "Beta" his but not
// commissionable, 12 "Gama" agent 4's. Orders, all invoiced unless said:
//   5 / 2026 (05.03.2026, client 10, by POP): brokering, price 1000, quantity 10, suppliers 30 and 40
//   5 / 2025 (20.12.2025, client 10, by POP): miscellaneous labour 200
//   6 / 2026 (06.03.2026, client 10, by ION): miscellaneous labour 50 - another author
//   7 / 2026 (client 11), 8 / 2026 (client 12), 9 / 2026 (client 10, not invoiced),
//   4 / 2026 (10.05.2026, client 10, by POP): outside the period
// Invoices (S1): A 1 of 2026 (1000 lei at rate 4.25, paid in two parts 600 + 400) bills 5/2026 and
// 5/2025; A 2 of 2026 (1000 lei, equal value) bills 6/2026; A 1 of 2025 (300 lei) bills no listed
// order. All three are agent 3's.

#include "TestDb.h"
#include "commissions/CommissionRequest.h"
#include "core/Session.h"
#include "schema/Catalogue.h"

#include <QDate>

namespace comtest {

using commissions::OrderKey;

inline const QDate kStart(2025, 12, 1);
inline const QDate kEnd(2026, 3, 31);

inline OrderKey key(qint64 number, const QString& year = QStringLiteral("2026"))
{
    QDate d;
    if (year == QLatin1String("2025")) d = QDate(2025, 12, 20);
    else if (number == 4) d = QDate(2026, 5, 10);
    else d = QDate(2026, 3, int(number));
    return {QStringLiteral("S1"), year, d, number};
}

inline void putOrder(QSqlDatabase f, const OrderKey& k, const QString& client, const QString& author,
                     const QString& invoiced = QStringLiteral("D"), double price = 100, double quantity = 10)
{
    db::Query(f, "INSERT INTO Comenzi (societate, ex_fin, data_com, nr_com, client, denumire, cantitate, pret_com, "
                 "culori, diverse, factura, utiliz, validare_com) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, '1')")
        .exec({k.company, k.year, k.date, k.number, client, "Lucrare " + QString::number(k.number), quantity, price,
               invoiced, author});
}

// A technology row: what the sheets always write is 0 unless given.
inline void putRow(QSqlDatabase f, const QString& suffix, const OrderKey& k, QVariantMap columns)
{
    QStringList names{"societate", "ex_fin", "data_com", "nr_com"};
    for (const db::ColumnDef& c : schema::table("Comenzi_" + suffix)->columns)
        if (c.notNull && !c.defaultValue.isValid() && !columns.contains(c.name) && !names.contains(c.name))
            columns.insert(c.name, c.type == db::ColType::Text ? QVariant("0")
                                   : c.type == db::ColType::Date ? QVariant(k.date)
                                                                 : QVariant(0));
    QVariantList values{k.company, k.year, k.date, k.number};
    for (auto i = columns.begin(); i != columns.end(); ++i) names << i.key(), values << i.value();
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << "?";
    db::Query q(f, QStringLiteral("INSERT INTO Comenzi_%1 (%2) VALUES (%3)").arg(suffix, names.join(','), marks.join(',')));
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
}

inline void putMiscellaneous(QSqlDatabase f, const OrderKey& k, double price)
{
    putRow(f, "DIV", k, {{"pret_DIV", price}});
}

inline void putBrokering(QSqlDatabase f, const OrderKey& k, double price, int suppliers, double first, double second)
{
    putRow(f, "INT", k, {{"pret_INT", price}, {"nr_furn", suppliers}, {"furn1_pret", first}, {"furn2_pret", second}});
}

inline void putInvoice(QSqlDatabase f, const QString& year, const QDate& date, const QString& number, double value,
                       double rate, const QList<OrderKey>& orders, const QString& paid = QStringLiteral("N"))
{
    db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, agent, curs, valoare, "
                 "valoare_tva, total, plata, comis) VALUES ('S1', ?, ?, 'A', ?, '10', '3', ?, ?, ?, ?, ?, 0)")
        .exec({year, date, number, rate, value, value * 0.19, value * 1.19, paid});
    for (const OrderKey& o : orders)
        db::Query(f, "INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_com, data_com) "
                     "VALUES ('S1', ?, ?, 'A', ?, ?, ?)")
            .exec({year, date, number, o.number, o.date});
}

inline void putPayment(QSqlDatabase f, const QString& number, const QDate& date, double value, const QDate& invoiceDate,
                       const QString& invoice, double part)
{
    db::Query(f, "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client, agent) "
                 "VALUES ('S1', '2026', 'OP', ?, 'B', ?, ?, '10', '3')")
        .exec({date, number, value});
    db::Query(f, "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, fserie_doc, "
                 "fnr_doc, suma) VALUES ('S1', '2026', 'OP', ?, 'B', ?, ?, 'A', ?, ?)")
        .exec({date, number, invoiceDate, invoice, part});
}

inline void prepare(testsupport::TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query soc(f, "INSERT INTO RSocietati (societate, denumire, comis_profit, comis_agent, disc_furn) "
                     "VALUES (?, ?, ?, ?, ?)");
    soc.exec({"S1", "Prima SRL", 14, 5, 10});
    soc.exec({"S2", "A doua SRL", 7.5, 100, 0});
    db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate, data_inc, data_sf) VALUES (?, ?, ?, ?, ?)")
        .exec({"ADMIN", "2026", "S1", kStart, kEnd});
    db::Query agent(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, comisionare) "
                        "VALUES (?, ?, ?, ?, ?, ?)");
    for (const char* year : {"2025", "2026"}) {
        agent.exec({"S1", year, 3, "Pop", "Ion", "POP", "A"});
        agent.exec({"S1", year, 4, "Barbu", "Ana", "ANA", "A"});
        client.exec({"S1", year, "10", "Alfa SRL", "3", "1"});
        client.exec({"S1", year, "11", "Beta", "3", "0"});
        client.exec({"S1", year, "12", "Gama", "4", "1"});
    }
    putOrder(f, key(5), "10", "POP", "D", 1000, 10);
    putBrokering(f, key(5), 1000, 2, 30, 40);
    putOrder(f, key(5, "2025"), "10", "POP", "D", 250);
    putMiscellaneous(f, key(5, "2025"), 200);
    putOrder(f, key(6), "10", "ION", "D", 60);
    putMiscellaneous(f, key(6), 50);
    putOrder(f, key(7), "11", "POP");
    putOrder(f, key(8), "12", "ANA");
    putOrder(f, key(9), "10", "POP", "N");
    putOrder(f, key(4), "10", "POP");
    putInvoice(f, "2026", QDate(2026, 3, 10), "1", 1000, 4.25, {key(5), key(5, "2025")}, "D");
    putInvoice(f, "2026", QDate(2026, 3, 11), "2", 1000, 4, {key(6)});
    putInvoice(f, "2025", QDate(2025, 12, 22), "1", 300, 4, {});
    putPayment(f, "1", QDate(2026, 3, 12), 600, QDate(2026, 3, 10), "1", 600);
    putPayment(f, "2", QDate(2026, 3, 13), 450, QDate(2026, 3, 10), "1", 400);
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// What the window hands the rules for agent 3 with these ticks.
inline commissions::CommissionRequest request(const std::vector<OrderKey>& ticked,
                                              commissions::CommissionRequest::Kind kind =
                                                  commissions::CommissionRequest::Kind::Period)
{
    commissions::CommissionRequest r;
    r.kind = kind;
    r.company = QStringLiteral("S1");
    r.year = QStringLiteral("2026");
    r.agent = 3;
    r.agentUser = QStringLiteral("POP");
    r.periodStart = kStart;
    r.periodEnd = kEnd;
    r.rate = 4;
    r.rateText = QStringLiteral("4");
    r.profitPercent = 14;
    r.invoicePercent = 5;
    r.ticked = ticked;
    return r;
}

// The marks and values of an order: "comis/percent/value", "<none>" when it is gone.
inline QString stored(testsupport::TestDb& t, const OrderKey& k)
{
    db::Query q(t.fixture(), "SELECT comis, comision_final, val_comision FROM Comenzi WHERE societate=? AND ex_fin=? "
                             "AND data_com=? AND nr_com=?");
    q.exec({k.company, k.year, k.date, k.number});
    if (!q.next()) return QStringLiteral("<none>");
    return QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
}

}  // namespace comtest
