#pragma once
// Widget-free rules of the client statement: the orders, invoices and payments of one client of a
// company dated within the user's period, whatever their financial year, with the total of each
// list and the balance of invoices and payments. Orders are in euro, invoices and payments in lei;
// nothing is converted. Amounts are rounded to the cent.

#include "crm/ClientRules.h"
#include "crm/CrmViews.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace crm {

// The year of a user without a settings row.
inline const QString kStatementDefaultYear = QStringLiteral("2007");

// The user's working company, year and period. Without a settings row: no company, the default
// year and no period.
struct StatementSettings {
    bool found = false;
    Scope scope{QString(), kStatementDefaultYear};
    QDate start;  // no date: no lower bound
    QDate end;    // no date: nothing is listed
};
StatementSettings statementSettings(QSqlDatabase conn, const QString& user);

// "01.01.2007 - 31.12.2007"; a missing date shows empty.
QString periodText(const QDate& start, const QDate& end);

// "nume prenume" of the client's agent in the scope ("liber" and empty look for agent 0); empty
// when there is no such agent.
QString statementAgentName(QSqlDatabase conn, const Scope& scope, const QString& clientAgent);

// The statement's lists, newest first, each read in pages along its client's index.
struct StatementLists {
    views::ViewQuery orders;    // euro
    views::ViewQuery invoices;  // lei
    views::ViewQuery payments;  // lei
};
// The documents of the client code in the company dated from `start` to `end`, both included;
// nothing when the period has no end.
std::optional<StatementLists> statementLists(const QString& company, const QString& client, const QDate& start,
                                             const QDate& end);

struct StatementTotals {
    double orders = 0;      // euro
    double invoices = 0;    // lei
    double payments = 0;    // lei
    double difference = 0;  // invoices minus payments, lei
};
// The sums of the lists, each summed by the engine over the same rows. Throws DbError.
StatementTotals statementTotals(QSqlDatabase conn, const QString& company, const QString& client,
                                const QDate& start, const QDate& end);

// Gives every payment that settles an invoice the client of that invoice (the earliest linked
// invoice that exists, when it settles several); payments without such an invoice keep theirs.
// One transaction; returns the payments whose client changed. Throws DbError, and then nothing is changed.
int correctPaymentClients(QSqlDatabase conn);

}  // namespace crm
