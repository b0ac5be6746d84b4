#pragma once
// A small production office: two companies, a client in 2025 and 2026, the author ION with his
// marks, and orders in every state a queue looks at, across two years.

#include "TestDb.h"
#include "core/Session.h"
#include "documents/DocumentRules.h"

#include <QDate>
#include <QVariantMap>

namespace prodtest {

// An order as the fixture writes it: its key, its client and author, its marks, whether it has
// its second row; the other columns as a register would fill them.
struct Order {
    qint64 number = 0;
    QDate date;
    QString year = QStringLiteral("2026");
    QString company = QStringLiteral("S1");
    QString validated = QStringLiteral("1");  // validare_com
    QString designed = QStringLiteral("0");   // validare_des
    QString produced = QStringLiteral("0");   // validare_exe
    bool supplement = true;
    QString client = QStringLiteral("10");
    QString user = QStringLiteral("ION");
    QVariantMap more;  // further columns

    documents::DocumentKey key() const { return {company, year, date, number}; }
};

inline void putOrder(testsupport::TestDb& t, const Order& o)
{
    QVariantMap r = {{"societate", o.company},  {"ex_fin", o.year},       {"data_com", o.date},
                     {"nr_com", o.number},      {"client", o.client},     {"utiliz", o.user},
                     {"denumire", QStringLiteral("Lucrare %1").arg(o.number)},
                     {"cantitate", 1000},       {"culori", "4+0"},        {"suport", "carton"},
                     {"dim_suport_brut", "70x100"}, {"dim_suport_finit", "A4"}, {"pozitionare", "centru"},
                     {"diverse", "lac UV"},     {"termen", QDate(2026, 6, 30)}, {"validare_com", o.validated},
                     {"validare_des", o.designed}, {"validare_exe", o.produced}};
    db::Query name(t.fixture(), "SELECT denumire FROM RClienti WHERE societate=? AND ex_fin=? AND client=?");
    if (name.exec({o.company, o.year, o.client}).next()) r["dencli"] = name.value(0);
    for (auto it = o.more.cbegin(); it != o.more.cend(); ++it) r[it.key()] = it.value();
    const QStringList names = r.keys();
    QStringList marks(names.size(), QStringLiteral("?"));
    db::Query q(t.fixture(), QString("INSERT INTO Comenzi (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")));
    int at = 0;
    for (const QString& n : names) q.bind(at++, r.value(n));
    q.run();
    if (o.supplement)
        db::Query(t.fixture(), "INSERT INTO Comenzi_supliment (societate, ex_fin, data_com, nr_com, soc_fact, "
                               "print_martor, de_executat) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .exec({o.company, o.year, o.date, o.number, o.company, "", "D"});
}

// The orders of the queues' fixture. S1's design queue, newest first: 102 (no second row, its
// client and its author's mark missing), 101, then 201 of 2025; its production queue: 104 (never
// validated in the register, which production does not look at), then 202 of 2025. 103 is not
// validated, 105 designed without its second row, 106 done; 301 is S2's.
inline std::vector<Order> queueOrders()
{
    std::vector<Order> o(9);
    o[0].number = 101, o[0].date = QDate(2026, 3, 10);
    o[1].number = 102, o[1].date = QDate(2026, 3, 10), o[1].supplement = false, o[1].client = "99", o[1].user = "FARA";
    o[2].number = 103, o[2].date = QDate(2026, 3, 12), o[2].validated = "0";
    o[3].number = 104, o[3].date = QDate(2026, 2, 1), o[3].validated = "0", o[3].designed = "1";
    o[4].number = 105, o[4].date = QDate(2026, 2, 2), o[4].designed = "1", o[4].supplement = false;
    o[5].number = 106, o[5].date = QDate(2026, 1, 15), o[5].designed = "1", o[5].produced = "1";
    o[6].number = 201, o[6].date = QDate(2025, 11, 20), o[6].year = "2025";
    o[7].number = 202, o[7].date = QDate(2025, 12, 1), o[7].year = "2025", o[7].designed = "1";
    o[8].number = 301, o[8].date = QDate(2026, 3, 11), o[8].company = "S2";
    return o;
}

// S1 "Prima SRL", S2 "A doua SRL"; ADMIN works on S1 in 2026 (PSetari). Client 10 "Agentia Alfa"
// in both years of S1; ION's marks: agent 7 Popescu Ion in 2025 and 2026, and a second mark of
// his in 2026 (agent 9), which no queue may count twice. The queues' orders are stored.
inline void prepare(testsupport::TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query soc(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)");
    soc.exec({"S1", "Prima SRL"});
    soc.exec({"S2", "A doua SRL"});
    db::Query(f, "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", "2026", "S1"});
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
    mark.exec({"S1", "2025", 7, "Popescu", "Ion", "ION", "S"});
    mark.exec({"S1", "2026", 7, "Popescu", "Ion", "ION", "S"});
    mark.exec({"S1", "2026", 9, "Alt", "Nume", "ION", "S"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)");
    client.exec({"S1", "2025", "10", "Agentia Alfa"});
    client.exec({"S1", "2026", "10", "Agentia Alfa"});
    for (const Order& o : queueOrders()) putOrder(t, o);
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

inline Order order(qint64 number)
{
    for (const Order& o : queueOrders())
        if (o.number == number) return o;
    qFatal("no order %lld in the fixture", number);
}

// A stored column of an order; "<none>" without the row, "<null>" for no value.
inline QString stored(testsupport::TestDb& t, const documents::DocumentKey& k, const QString& column)
{
    db::Query q(t.fixture(), QString("SELECT %1 FROM Comenzi WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?")
                                 .arg(column));
    if (!q.exec({k.company, k.year, k.date, k.number}).next()) return QStringLiteral("<none>");
    if (q.value(0).isNull()) return QStringLiteral("<null>");
    const QVariant v = q.value(0);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return v.toDate().toString(Qt::ISODate);
    return q.text(0).trimmed().left(column.startsWith("data_") ? 10 : -1);
}

}  // namespace prodtest
