#pragma once
// A small invoicing office: the working companies S1 and S2, both billing through F "Facturare
// SRL" (series "A" from 1, "B" from 500, "C" from 1, none used yet), clients 10 and 11 of S1 in
// 2025 and 2026, orders of S1 marked for invoicing in both years, and helpers that read what is
// stored.

#include "TestDb.h"
#include "core/Session.h"
#include "documents/DocumentRows.h"
#include "invoicing/Invoices.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace invtest {

using documents::DocumentKey;

inline const QString kYear = QStringLiteral("2026");
inline const QDate kDay(2026, 4, 15);

struct Order {
    qint64 number = 0;
    QDate date;
    QString year = kYear;
    QString client = QStringLiteral("10");
    double quantity = 100;
    double value = 25;  // pret_com
    QString name = QStringLiteral("Pliante A5");
    QString company = QStringLiteral("S1");

    DocumentKey key() const { return {company, year, date, number}; }
};

inline void putOrder(testsupport::TestDb& t, const Order& o, const QString& invoiced = QStringLiteral("N"))
{
    db::Query(t.fixture(), "INSERT INTO Comenzi (societate, ex_fin, data_com, nr_com, client, denumire, cantitate, "
                           "pret_com, culori, diverse, de_facturat, factura, validare_com) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '4+0', '', 'D', ?, '1')")
        .exec({o.company, o.year, o.date, o.number, o.client, o.name, o.quantity, o.value, invoiced});
}

// The orders of the fixture: 5 and 6 of client 10 in 2026, 7 of client 11, 8 of client 10 with
// quantity 0; 200 of client 10 in 2025, and 200 of 2026 (another order of that number, already
// invoiced elsewhere).
inline Order order(qint64 number, const QString& year = kYear)
{
    Order o;
    o.number = number;
    o.year = year;
    o.date = year == kYear ? QDate(2026, 3, int(number % 28) + 1) : QDate(2025, 11, 20);
    if (number == 6) o.quantity = 3, o.value = 10, o.name = QStringLiteral("Afise");
    if (number == 7) o.client = QStringLiteral("11");
    if (number == 8) o.quantity = 0;
    if (number == 200 && year != kYear) o.quantity = 2, o.value = 33.33, o.name = QStringLiteral("Mape");
    return o;
}

inline void prepare(testsupport::TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query soc(f, "INSERT INTO RSocietati (societate, denumire, fact_serie, fact_nr_inc, fact_nr_crt, fact_serie2, "
                     "fact_nr_inc2, fact_nr_crt2, fact_serie3, fact_nr_inc3, fact_nr_crt3) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    soc.exec({"S1", "Prima SRL", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    soc.exec({"S2", "A doua SRL", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    soc.exec({"F", "Facturare SRL", "A", "1", "0", "B", "500", "0", "C", "1", "0"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, comision) VALUES (?, ?, ?, ?, ?)");
    for (const char* year : {"2025", "2026"}) {
        client.exec({"S1", year, "10", "Agentia Alfa", 5});
        client.exec({"S1", year, "11", "Beta Print", 0});
    }
    for (qint64 n : {5, 6, 7, 8, 200}) putOrder(t, order(n));
    putOrder(t, order(200, "2025"));
    db::Query(f, "UPDATE Comenzi SET factura='D' WHERE ex_fin=? AND nr_com=200").exec({kYear});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// A new invoice of S1 in 2026 through F, series "A", for client 10, at rate 1 and VAT 19.
inline invoicing::NewInvoice newInvoice(const QList<DocumentKey>& orders = {})
{
    invoicing::NewInvoice n;
    n.company = QStringLiteral("S1");
    n.year = kYear;
    n.date = kDay;
    n.due = kDay.addDays(30);
    n.billingCompany = QStringLiteral("F");
    n.series = QStringLiteral("A");
    n.client = QStringLiteral("10");
    n.agent = QStringLiteral("7");
    n.rate = QStringLiteral("1");
    n.commission = QStringLiteral("5");
    n.vatRate = QStringLiteral("19");
    n.orders = orders;
    return n;
}

inline int count(testsupport::TestDb& t, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(t.fixture(), sql);
    return q.exec(values).next() ? q.value(0).toInt() : -1;
}

// The first column of the first row as text: dates ISO, "<none>" without a row, "<null>".
inline QString text(testsupport::TestDb& t, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(t.fixture(), sql);
    if (!q.exec(values).next()) return QStringLiteral("<none>");
    if (q.value(0).isNull()) return QStringLiteral("<null>");
    const QVariant v = q.value(0);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return v.toDate().toString(Qt::ISODate);
    return q.text(0).trimmed();
}

// An amount as stored, in whole cents.
inline qint64 cents(testsupport::TestDb& t, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(t.fixture(), sql);
    return q.exec(values).next() ? qRound64(q.value(0).toDouble() * 100) : -1;
}

// The invoiced mark of an order, "<none>" when it is gone.
inline QString invoiced(testsupport::TestDb& t, const DocumentKey& k)
{
    return text(t, "SELECT factura FROM Comenzi WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?",
                {k.company, k.year, k.date, k.number});
}

// The counters of F's three positions.
inline QStringList counters(testsupport::TestDb& t)
{
    db::Query q(t.fixture(), "SELECT fact_nr_crt, fact_nr_crt2, fact_nr_crt3 FROM RSocietati WHERE societate='F'");
    q.exec();
    q.next();
    return {q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed()};
}

// Everything the invoicing writes, for "nothing was written" checks.
inline QStringList everything(testsupport::TestDb& t)
{
    QStringList out;
    for (const char* table : {"RFacturi", "RFacturi_poz", "RFacturi_ref"})
        out << QString("%1=%2").arg(table).arg(count(t, QString("SELECT COUNT(*) FROM %1").arg(table)));
    out << counters(t);
    db::Query q(t.fixture(), "SELECT ex_fin, nr_com, factura FROM Comenzi ORDER BY ex_fin, nr_com");
    q.exec();
    while (q.next()) out << q.text(0) + "/" + q.text(1) + "=" + q.text(2);
    return out;
}

}  // namespace invtest
