#pragma once
// Widget-free rules of the client statement: the orders, invoices and payments of one client of a
// company dated within the user's period, whatever their financial year, with the total of each
// list and the balance of invoices and payments. Orders are in euro, invoices and payments in lei;
// nothing is converted. Amounts are rounded to the cent.

#include "crm/ClientRules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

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

struct StatementOrder {
    qint64 number = 0;
    QDate date;
    QString name;
    double price = 0;  // euro
};
struct StatementInvoice {
    QDate date;
    QString series;
    QString number;
    double value = 0;
    double vat = 0;
    double total = 0;
};
struct StatementPayment {
    QString type;
    QDate date;
    QString series;
    QString number;
    double value = 0;
};

struct Statement {
    std::vector<StatementOrder> orders;      // newest first
    std::vector<StatementInvoice> invoices;  // newest first
    std::vector<StatementPayment> payments;  // newest first
    double ordersTotal = 0;    // euro
    double invoicesTotal = 0;  // lei
    double paymentsTotal = 0;  // lei
    double difference = 0;     // invoices minus payments, lei
};

// The documents of the client code in the company dated from `start` to `end`, both included.
Statement clientStatement(QSqlDatabase conn, const QString& company, const QString& client,
                          const QDate& start, const QDate& end);

// Gives every payment that settles an invoice the client of that invoice (the earliest linked
// invoice that exists, when it settles several); payments without such an invoice keep theirs.
// One transaction; returns the payments whose client changed. Throws DbError, and then nothing is changed.
int correctPaymentClients(QSqlDatabase conn);

}  // namespace crm
