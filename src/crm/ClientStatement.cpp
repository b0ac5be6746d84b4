/*
 * Turns a client, a company and a period into the statement's list queries and totals. Settings
 * supply the scope and period; periodBounds then settles the bounds and inPeriod the row filter
 * for both statementLists and statementTotals, so a change to either one moves lists and sums
 * together. statementLists only describes its queries, while statementTotals runs one SUM per
 * table. correctPaymentClients is the one writer, and it changes which payments a statement picks
 * up.
 */
#include "crm/ClientStatement.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "schema/Upgrade.h"

#include <QVariant>

#include <cmath>

namespace crm {

namespace {

// A small negative such as -0.004 rounds to -0.0, which equals zero but can still print with a
// minus sign. Returning the literal 0.0 drops that sign.
double cents(double value)
{
    const double r = core::roundHalfEven(value, 2);
    return core::sameCents(r, 0) ? 0.0 : r;  // never "-0"
}

// The period's bounds as bound values: an open start reaches back to the first document; an
// open end lists nothing.
bool periodBounds(const QDate& start, const QDate& end, QVariant* from, QVariant* to)
{
    // Leaves both outputs untouched, so callers must test the result before binding them.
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
        // The stored year replaces the default even when it is blank; the default serves only a
        // user without a row.
        s.scope = {q.text(0).trimmed(), q.text(1).trimmed()};
        // A NULL date reads as an invalid QDate, which periodBounds later takes as an open bound.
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
    // A fraction is refused because the cast below would cut it: 2.5 would become 2 and show
    // another agent's name.
    if (number != std::floor(number)) return QString();
    db::Query q(conn, QStringLiteral("SELECT nume, prenume FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?"));
    if (!q.exec({scope.company, scope.year, qint64(number)}).next()) return QString();
    return q.text(0).trimmed() + QLatin1Char(' ') + q.text(1).trimmed();
}

namespace {

// A document of the client in the period: the rows the list shows and its total sums.
QString inPeriod(const QString& table, const QString& day)
{
    // For RPlati and data_doc the last condition reads "RPlati.data_doc<=?". The placeholders
    // expect company, client, from and to, in that order, and each caller binds them so. There is
    // no condition on ex_fin, which is what lets documents of other financial years in.
    return QStringLiteral("%1.societate=? AND %1.client=? AND %1.%2>=? AND %1.%2<=?").arg(table, day);
}

db::OrderKey down(const QString& expr)
{
    return {expr, false, true};
}

}  // namespace

std::optional<StatementLists> statementLists(const QString& company, const QString& client, const QDate& start,
                                             const QDate& end)
{
    QVariant from, to;
    if (!periodBounds(start, end, &from, &to)) return std::nullopt;
    // One value list serves the three queries because inPeriod gives each the same four
    // placeholders.
    const QVariantList values = {company, client, from, to};
    using views::Format;
    StatementLists l;
    l.orders.columns = {
        {QStringLiteral("Nr."), QStringLiteral("Comenzi.nr_com")},
        {QStringLiteral("Data"), QStringLiteral("Comenzi.data_com"), Format::Date},
        {QStringLiteral("Denumire"), QStringLiteral("Comenzi.denumire")},
        {QStringLiteral("Valoare (euro)"), QStringLiteral("Comenzi.pret_com"), Format::Cents},
    };
    l.orders.from = QStringLiteral("Comenzi");
    l.orders.where = inPeriod(QStringLiteral("Comenzi"), QStringLiteral("data_com"));
    l.orders.values = values;
    l.orders.order = {down(QStringLiteral("Comenzi.data_com")), down(QStringLiteral("Comenzi.nr_com"))};
    // The filter leaves the year open, so ex_fin is part of the key to tell apart rows of
    // different years.
    l.orders.key = {"Comenzi.societate", "Comenzi.ex_fin", "Comenzi.data_com", "Comenzi.nr_com"};

    l.invoices.columns = {
        {QStringLiteral("Data"), QStringLiteral("RFacturi.data_doc"), Format::Date},
        {QStringLiteral("Serie"), QStringLiteral("RFacturi.serie_doc")},
        {QStringLiteral("Nr."), QStringLiteral("RFacturi.nr_doc")},
        {QStringLiteral("Valoare"), QStringLiteral("RFacturi.valoare"), Format::Cents},
        {QStringLiteral("Valoare TVA"), QStringLiteral("RFacturi.valoare_tva"), Format::Cents},
        {QStringLiteral("Total factura"), QStringLiteral("RFacturi.total"), Format::Cents},
    };
    l.invoices.from = QStringLiteral("RFacturi");
    l.invoices.where = inPeriod(QStringLiteral("RFacturi"), QStringLiteral("data_doc"));
    l.invoices.values = values;
    l.invoices.order = {down(QStringLiteral("RFacturi.data_doc")), down(QStringLiteral("RFacturi.serie_doc")),
                        down(QStringLiteral("RFacturi.nr_doc"))};
    l.invoices.key = {"RFacturi.societate", "RFacturi.ex_fin", "RFacturi.data_doc", "RFacturi.serie_doc",
                      "RFacturi.nr_doc"};

    l.payments.columns = {
        {QStringLiteral("Tip"), QStringLiteral("RPlati.tip")},
        {QStringLiteral("Data"), QStringLiteral("RPlati.data_doc"), Format::Date},
        {QStringLiteral("Serie"), QStringLiteral("RPlati.serie_doc")},
        {QStringLiteral("Numar"), QStringLiteral("RPlati.nr_doc")},
        {QStringLiteral("Valoare"), QStringLiteral("RPlati.valoare"), Format::Cents},
    };
    l.payments.from = QStringLiteral("RPlati");
    l.payments.where = inPeriod(QStringLiteral("RPlati"), QStringLiteral("data_doc"));
    l.payments.values = values;
    // Within one date the payments are grouped by type before series and number.
    l.payments.order = {down(QStringLiteral("RPlati.data_doc")), {QStringLiteral("RPlati.tip")},
                        down(QStringLiteral("RPlati.serie_doc")), down(QStringLiteral("RPlati.nr_doc"))};
    l.payments.key = {"RPlati.societate", "RPlati.ex_fin", "RPlati.tip", "RPlati.data_doc", "RPlati.serie_doc",
                      "RPlati.nr_doc"};
    return l;
}

StatementTotals statementTotals(QSqlDatabase conn, const QString& company, const QString& client,
                                const QDate& start, const QDate& end)
{
    StatementTotals t;
    QVariant from, to;
    // Without an end the totals stay 0, matching the lists that are not built.
    if (!periodBounds(start, end, &from, &to)) return t;
    auto sum = [&](const QString& expr, const QString& table, const QString& day) {
        db::Query q(conn, QStringLiteral("SELECT SUM(%1) FROM %2 WHERE ").arg(expr, table) + inPeriod(table, day));
        return q.exec({company, client, from, to}).next() ? q.value(0).toDouble() : 0.0;
    };
    t.orders = cents(sum(QStringLiteral("pret_com"), QStringLiteral("Comenzi"), QStringLiteral("data_com")));
    t.invoices = cents(sum(QStringLiteral("total"), QStringLiteral("RFacturi"), QStringLiteral("data_doc")));
    t.payments = cents(sum(QStringLiteral("valoare"), QStringLiteral("RPlati"), QStringLiteral("data_doc")));
    // Uses the rounded totals, so the balance agrees with the figures shown. The outer rounding
    // removes binary residue: 0.30 - 0.10 gives 0.19999999999999998 and becomes 0.20. Payments
    // above invoices give a negative balance.
    t.difference = cents(t.invoices - t.payments);
    return t;
}

int correctPaymentClients(QSqlDatabase conn)
{
    db::Transaction tx(conn);
    const int changed = schema::alignPaymentClients(conn);
    // An exception from alignPaymentClients skips this commit, so no partial correction is kept.
    tx.commit();
    return changed;
}

}  // namespace crm
