/*
 * Seeds the companies, users, clients and print positions that tests of printing and payment need,
 * and lets each test add its own invoices and payments. prepare() stores no invoice; a test
 * describes one in an Invoice, stores it with putInvoice() and settles it, wholly or in part, with
 * putPayment(). The same Invoice then gives the key with which stored() reads a column back.
 */
#pragma once
// A small invoicing office for the printing list and the unpaid view: two companies (S1 works,
// S2 bills too), the user ADMIN on S1 in 2026 with his mark 7 and ION an agent of type "A" (mark
// 3), clients in 2025 and 2026, and invoices whose keys, marks and payments each test chooses.

#include "TestDb.h"
#include "core/Session.h"
#include "invoicing/Invoices.h"

#include <QDate>

namespace printtest {

struct Invoice {
    // Not derived from the date: an invoice dated in 2025 needs its year set as well, or it is
    // stored under 2026.
    QString year = QStringLiteral("2026");
    QDate date;
    QString series = QStringLiteral("AB");
    QString number;
    QString client = QStringLiteral("10");
    QString agent = QStringLiteral("7");
    // The amount with VAT included; putInvoice() works the net value and the VAT out of it.
    double total = 119;
    QString printed = QStringLiteral("N");
    QString billing = QStringLiteral("S1");
    QString paid = QStringLiteral("N");
    // Left unset, it is stored as 30 days after the invoice's date.
    QDate due;
    QString company = QStringLiteral("S1");

    invoicing::InvoiceKey key() const { return {company, year, date, series, number}; }
};

inline void putInvoice(testsupport::TestDb& t, const Invoice& i)
{
    // The total is split at 19% VAT: 119 gives 119 / 1.19 = 100 net and 19 VAT. The net value is
    // not rounded to cents, and the VAT is what remains of the total, so the two add up to it.
    db::Query(t.fixture(), "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, "
                           "agent, curs, comision_final, soc_fact, valoare, valoare_tva, total, plata, tiparit, comis) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({i.company, i.year, i.date, i.series, i.number, i.due.isValid() ? i.due : i.date.addDays(30), i.client,
               i.agent, 1, 0, i.billing, i.total / 1.19, i.total - i.total / 1.19, i.total, i.paid, i.printed, 0});
}

// A payment of `value` and the parts of it that settle each invoice.
inline void putPayment(testsupport::TestDb& t, const QString& number, const QDate& date, double value,
                       const std::vector<std::pair<Invoice, double>>& parts, bool paymentRow = true)
{
    // The value is not checked against the parts, and the paid mark of the invoices stays as the
    // test set it. A payment of 100 with parts of 60 and 40 writes one row here and two links
    // below.
    if (paymentRow)
        db::Query(t.fixture(), "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, "
                               "client, agent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .exec({"S1", QString::number(date.year()), "OP", date, "P", number, value, "10", "7"});
    // Without its payment's row, as an older installation may have left the links.
    const auto links = [&] {
        // The year stored is that of the payment's date, not the invoice's: a 2025 invoice paid in
        // January 2026 gets a link under 2026. The invoice itself is named by date, series and
        // number only.
        db::Query link(t.fixture(), "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, "
                                    "fdata_doc, fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& [invoice, part] : parts)
            link.exec({"S1", QString::number(date.year()), "OP", date, "P", number, invoice.date, invoice.series,
                       invoice.number, part});
    };
    // Both branches run the same lambda, so the links are identical with or without the payment's
    // row.
    if (paymentRow) links();
    else t.leaveStrays(links);
}

// The stored value of an invoice's column, trimmed; "<none>" without the row.
inline QString stored(testsupport::TestDb& t, const invoicing::InvoiceKey& k, const QString& column)
{
    db::Query q(t.fixture(), QStringLiteral("SELECT %1 FROM RFacturi WHERE ").arg(column) + invoicing::kInvoiceKeyWhere);
    int at = 0;
    invoicing::bindInvoiceKey(q, at, k);
    if (!q.run().next()) return QStringLiteral("<none>");
    return q.value(0).toString().trimmed();
}

inline void prepare(testsupport::TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query soc(f, "INSERT INTO RSocietati (societate, denumire, expl_fact, exp_nume, exp_prenume, exp_ci, exp_transp) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    soc.exec({"S1", "Prima SRL", "Text Prima", "Ionescu", "Dan", "AB123", "B-01-XYZ"});
    soc.exec({"S2", "A doua SRL", "Text Doua", "Marin", "Ana", "CD456", "B-02-ABC"});
    db::Query settings(f, "INSERT INTO RSetari (utiliz, ex_fin, societate, a4a5, nr_ex4, nr_ex5) VALUES (?, ?, ?, ?, ?, ?)");
    // ADMIN's two nr_ex values differ, so a test can tell which one was used; ION's are equal.
    settings.exec({"ADMIN", "2026", "S1", "4", 1, 3});
    settings.exec({"ION", "2026", "S1", "4", 1, 1});
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent, cnp, ci) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    mark.exec({"S1", "2026", 7, "Popescu", "Ion", "ADMIN", "S", "1800101123456", "RX 111"});
    mark.exec({"S1", "2026", 3, "Vasile", "Ana", "ION", "A", "2900202123456", "RX 222"});
    // ADMIN keeps mark 7 in both years, while ION has a mark in 2026 only.
    mark.exec({"S1", "2025", 7, "Popescu", "Ion", "ADMIN", "S", "1800101123456", "RX 111"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, localitate, banca1, "
                        "cont_banca1, regcom, cui) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Client 10 has another name in 2025, which shows from which year's row a name was read.
    // Client 11 has no 2025 row and an empty cui.
    client.exec({"S1", "2025", "10", "Agentia Alfa 2025", "7", "Iasi", "BRD", "RO01", "J22/1", "RO123"});
    client.exec({"S1", "2026", "10", "Agentia Alfa", "7", "Iasi", "BRD", "RO01", "J22/1", "RO123"});
    client.exec({"S1", "2026", "11", "Beta Print", "3", "Cluj", "BCR", "RO02", "J12/2", ""});
    db::Query coord(f, "INSERT INTO Coord_FF_A4_soc (soc_fact, denumire, continut, y, x, detaliu) VALUES (?, ?, ?, ?, ?, ?)");
    // Both companies get the same positions, so an invoice billed through either one finds its own
    // rows. Denumire alone has detaliu "D".
    for (const char* company : {"S1", "S2"}) {
        coord.exec({company, "Client", "", 4.5, 10, "N"});
        coord.exec({company, "Denumire", "", 9, 1.5, "D"});
        coord.exec({company, "Numar", "", 3, 15.25, "N"});
    }
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

}  // namespace printtest
