#pragma once
// The agent commission rules: the agent's invoiced orders of commissionable clients, their invoices
// and payments, the two commissions on screen, the "CM" run that marks and values the ticked
// orders once, the "CL" values of a run, and the invoices of the older invoice-based window.
// Every statement runs on this thread's connection and throws db::DbError when it fails.

#include "commissions/CommissionRequest.h"
#include "core/SortState.h"
#include "platform/KeysetReader.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace commissions {

// ---- Pure rules.

// The percent a company row holds, carried whole: 7.5 stays 7.5, 100 stays 100.
QString percentCaption(double percent);  // "( 14% ):"

// The agent combo's item: the code right-aligned in five characters (a longer one whole), " - ",
// the name, a blank and the first name.
QString agentItem(int code, const QString& name, const QString& firstName);

// "Val.(lei)": the rate times the euro value, halves to even at 2 decimals.
double valueInLei(double rate, double euro);

// The commission on profit: the labour total (euro) x percent / 100 x rate, halves to even at 2.
double profitCommission(double labourTotal, double percent, double rate);

// The commission on invoices: the net values (in cents) of the distinct invoices x percent / 100,
// halves to even at 2.
double invoiceCommission(const std::vector<qint64>& invoiceCents, double percent);

// The value stored on an order for the report: labour x percent / 100, unrounded.
double storedCommission(double labour, double percent);

// A bracket's kind as typed, upper case: "I" or "T"; none for anything else (an empty box too).
std::optional<QString> bracketKind(const QString& typed);

// ---- The window's lists.

struct Agent {
    int code = 0;
    QString name;
    QString firstName;
    QString user;  // utiliz, trimmed
};
// The agents of the company and year, by name and first name.
std::vector<Agent> agentsOf(const QString& company, const QString& year);

struct ListedOrder {
    OrderKey key;
    QString name;     // denumire, trimmed
    double euro = 0;  // pret_com
    double rate = 0;  // curs of the order's first invoice (by its key), 0 without one
    double lei = 0;   // valueInLei(rate, euro)
    double invoiced = 0;  // net values of the invoices that bill it, each once
    QString client;   // the client's name in the order's year, its code without a name
};

// The agent's order list (`LVComenzi`): the columns in the window's order, then the order's
// company and year.
enum OrderListColumn {
    kOlNumber, kOlDate, kOlName, kOlEuro, kOlRate, kOlLei, kOlInvoiced, kOlClient, kOlCompany, kOlYear
};
const QStringList& orderListHeaders();

// The company's orders dated in the period, of any year, invoiced and not yet commissioned, whose
// client row of their own year is the agent's and commissionable: newest first, or sorted by the
// client's name ("Client", its direction flipped at each click) and newest first under each. The
// rate of the order's first invoice and the sum of its invoices come in its row. Newest first, pages of
// IX_Comenzi_comisionare_agent over the period; by "Client", of the agent's client rows by name.
// Rows a page of that list reads: each row reads its order's invoices twice (the rate, the sum),
// so a page of a few screens, the first one costing about the rows the grid shows however long
// the agent's list.
inline constexpr int kOrderListPageRows = 50;
db::PagedStatement orderListStatement(const QString& company, int agent, const QDate& start, const QDate& end,
                                      const core::SortState& sort);
// A row of that statement, and its order's key.
ListedOrder listedOrderOf(const QVariantList& row);
OrderKey orderKeyOfRow(const QVariantList& row);
// The whole list, newest first, page after page.
std::vector<ListedOrder> ordersOf(const QString& company, int agent, const QDate& start, const QDate& end);

struct InvoiceKey {
    QString company;
    QString year;
    QDate date;
    QString series;
    QString number;
    bool operator<(const InvoiceKey& o) const;
    bool operator==(const InvoiceKey&) const = default;
};

struct ListedInvoice {
    InvoiceKey key;
    double value = 0;
    double vat = 0;
    double total = 0;
    double collected = 0;  // the parts of its payments, for a paid invoice ("D"); else 0
};
// The invoices that bill the order, by date, series and number.
std::vector<ListedInvoice> invoicesOf(const OrderKey& order);

struct ListedPayment {
    QString type;
    QDate date;
    QString series;
    QString number;
    double value = 0;
};
// The payments that settle the invoice (by its date, series and number in its company).
std::vector<ListedPayment> paymentsOf(const InvoiceKey& invoice);

// ---- The commissions.

// The labour value (euro, unrounded) of each order found among `orders`, by its key; an order not
// on file has none.
std::map<QString, double> labourValues(QSqlDatabase conn, const std::vector<OrderKey>& orders, Brokering mode);
QString keyText(const OrderKey& key);  // the map's key of an order
QString keyText(const InvoiceKey& key);  // an invoice's, as the invoice-based window ticks it

struct OnScreen {
    double profit = 0;    // TxtComProfit
    double invoices = 0;  // TxtComFacturi
};
// "Calcul comision": both commissions of the ticked orders.
OnScreen computeOnScreen(const CommissionRequest& request);

// The ticked orders the report would not list: not on file, of another author than the agent's
// user, or dated outside the period. Neither report marks nor values them.
std::vector<OrderKey> unlisted(const CommissionRequest& request);

struct MarkOutcome {
    std::vector<OrderKey> marked;  // marked and valued by this run
    std::vector<OrderKey> left;    // marked meanwhile by another workstation, or not listable
};
// "CM": in one transaction, each ticked order the report lists (the agent's user its author, dated
// in the period, not yet commissioned) is locked, its client's row before it, marked comis 1 and
// given the percent and its value, once. Nothing is written when a statement fails.
MarkOutcome markAndValue(QSqlDatabase conn, const CommissionRequest& request);

// One order of a commission report.
struct ReportedOrder {
    OrderKey key;
    double euro = 0;       // pret_com
    double percent = 0;    // comision_final
    double value = 0;      // val_comision
    QString client;        // the client's name in the order's year
};
// "CM": the agent's marked orders of the period with their stored values, by date.
std::vector<ReportedOrder> periodReport(const CommissionRequest& request);
// "CL": the ticked orders of the agent's user in the period, valued for the run; nothing written.
std::vector<ReportedOrder> listReport(const CommissionRequest& request);

// ---- The invoice-based window.

struct AgentInvoice {
    InvoiceKey key;
    double value = 0;
    double vat = 0;
    double total = 0;
    double collected = 0;  // as ListedInvoice
};
// The invoice-based window's list (`LVFacturi`): the columns in the window's order, then the
// invoice's company and year.
enum AgentInvoiceColumn { kAiDate, kAiSeries, kAiNumber, kAiValue, kAiVat, kAiTotal, kAiCollected, kAiCompany, kAiYear };
const QStringList& agentInvoiceHeaders();
// The company's invoices of the agent (by his code) dated in the period, of any year, not yet
// commissioned; newest first, in pages of IX_RFacturi_comis.
db::PagedStatement agentInvoiceStatement(const QString& company, int agent, const QDate& start, const QDate& end);
// A row of that statement, and its invoice's key.
AgentInvoice agentInvoiceOf(const QVariantList& row);
InvoiceKey invoiceKeyOfRow(const QVariantList& row);
// The whole list, page after page.
std::vector<AgentInvoice> agentInvoices(const QString& company, int agent, const QDate& start, const QDate& end);
// Marks the invoices commissioned by their full keys, in one transaction, their clients' rows held
// first.
void markInvoices(QSqlDatabase conn, const std::vector<InvoiceKey>& invoices);

}  // namespace commissions
