#include "crm/ClientStatement.h"

#include "core/Dates.h"
#include "core/Numbers.h"

#include <QVariant>

#include <cmath>

namespace crm {

namespace {

double cents(double value)
{
    const double r = core::roundHalfEven(value, 2);
    return core::sameCents(r, 0) ? 0.0 : r;  // never "-0"
}

// The period's bounds as bound values: an open start reaches back to the first document; an
// open end lists nothing.
bool periodBounds(const QDate& start, const QDate& end, QVariant* from, QVariant* to)
{
    if (!end.isValid()) return false;
    *from = start.isValid() ? QVariant(start) : QVariant(QDate(1, 1, 1));
    *to = end;
    return true;
}

}  // namespace

StatementSettings statementSettings(QSqlDatabase conn, const QString& user)
{
    StatementSettings s;
    db::Query q(conn, QStringLiteral("SELECT societate, ex_fin, data_inc, data_sf FROM RSetari WHERE utiliz=?"));
    if (q.exec({user}).next()) {
        s.found = true;
        s.scope = {q.text(0).trimmed(), q.text(1).trimmed()};
        s.start = q.value(2).toDate();
        s.end = q.value(3).toDate();
    }
    return s;
}

QString periodText(const QDate& start, const QDate& end)
{
    return core::dateToText(start) + QStringLiteral(" - ") + core::dateToText(end);
}

QString statementAgentName(QSqlDatabase conn, const Scope& scope, const QString& clientAgent)
{
    const double number = core::leadingNumber(clientAgent.trimmed());
    if (number != std::floor(number)) return QString();
    db::Query q(conn, QStringLiteral("SELECT nume, prenume FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?"));
    if (!q.exec({scope.company, scope.year, qint64(number)}).next()) return QString();
    return q.text(0).trimmed() + QLatin1Char(' ') + q.text(1).trimmed();
}

Statement clientStatement(QSqlDatabase conn, const QString& company, const QString& client,
                          const QDate& start, const QDate& end)
{
    Statement s;
    QVariant from, to;
    if (!periodBounds(start, end, &from, &to)) return s;

    double orders = 0, invoices = 0, payments = 0;
    {
        db::Query q(conn, QStringLiteral("SELECT nr_com, data_com, denumire, pret_com FROM Comenzi "
                                         "WHERE societate=? AND client=? AND data_com>=? AND data_com<=? "
                                         "ORDER BY data_com DESC, nr_com DESC"));
        q.exec({company, client, from, to});
        while (q.next()) {
            StatementOrder o{q.value(0).toLongLong(), q.value(1).toDate(), q.text(2).trimmed(), q.value(3).toDouble()};
            orders += o.price;
            s.orders.push_back(std::move(o));
        }
    }
    {
        db::Query q(conn, QStringLiteral("SELECT data_doc, serie_doc, nr_doc, valoare, valoare_tva, total FROM RFacturi "
                                         "WHERE societate=? AND client=? AND data_doc>=? AND data_doc<=? "
                                         "ORDER BY data_doc DESC, serie_doc DESC, nr_doc DESC"));
        q.exec({company, client, from, to});
        while (q.next()) {
            StatementInvoice i{q.value(0).toDate(), q.text(1).trimmed(), q.text(2).trimmed(),
                               q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
            invoices += i.total;
            s.invoices.push_back(std::move(i));
        }
    }
    {
        db::Query q(conn, QStringLiteral("SELECT tip, data_doc, serie_doc, nr_doc, valoare FROM RPlati "
                                         "WHERE societate=? AND client=? AND data_doc>=? AND data_doc<=? "
                                         "ORDER BY data_doc DESC, tip, serie_doc DESC, nr_doc DESC"));
        q.exec({company, client, from, to});
        while (q.next()) {
            StatementPayment p{q.text(0).trimmed(), q.value(1).toDate(), q.text(2).trimmed(), q.text(3).trimmed(),
                               q.value(4).toDouble()};
            payments += p.value;
            s.payments.push_back(std::move(p));
        }
    }
    s.ordersTotal = cents(orders);
    s.invoicesTotal = cents(invoices);
    s.paymentsTotal = cents(payments);
    s.difference = cents(s.invoicesTotal - s.paymentsTotal);
    return s;
}

int correctPaymentClients(QSqlDatabase conn)
{
    // The invoices a payment settles; the payment takes the client of the earliest that exists.
    const QString settled = QStringLiteral(
        "FROM RPlati_ref r JOIN RFacturi f ON f.societate=r.societate AND f.data_doc=r.fdata_doc "
        "AND f.serie_doc=r.fserie_doc AND f.nr_doc=r.fnr_doc "
        "WHERE r.societate=RPlati.societate AND r.ex_fin=RPlati.ex_fin AND r.tip=RPlati.tip "
        "AND r.data_doc=RPlati.data_doc AND r.serie_doc=RPlati.serie_doc AND r.nr_doc=RPlati.nr_doc");
    const QString client = QStringLiteral("(SELECT f.client ") + settled +
                           QStringLiteral(" ORDER BY f.data_doc, f.serie_doc, f.nr_doc, f.ex_fin LIMIT 1)");
    db::Transaction tx(conn);
    // Only the payments whose client differs are written: opening a statement rewrites nothing
    // that is already right.
    db::Query q(conn, QStringLiteral("UPDATE RPlati SET client=") + client + QStringLiteral(" WHERE EXISTS (SELECT 1 ") +
                          settled + QStringLiteral(") AND COALESCE(client, '')<>COALESCE(") + client +
                          QStringLiteral(", '')"));
    q.exec();
    const int changed = q.rowsAffected();
    tx.commit();
    return changed;
}

}  // namespace crm
