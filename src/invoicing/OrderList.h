#pragma once
// The orders the office invoices (`LVComenzi` of the order invoicing window): the company's
// orders marked for invoicing, not invoiced yet (every year), invoiced or all (of the window's
// year), newest first. Each row carries its own key with its year; the client's and the author's
// names come from the row's own year, the code when there is none. Also what picking an order
// shows: its client's name and commission, its billing company.

#include "core/SortState.h"
#include "documents/DocumentRules.h"
#include "platform/KeysetReader.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace invoicing {

using documents::DocumentKey;

enum class OrderFilter { Uninvoiced, Invoiced, All };  // "Nefacturate", "Facturate", "Toate"

// The columns shown, in the window's order; the statement reads the order's year after them.
enum OrderColumn {
    kOrderNr, kOrderDate, kOrderClient, kOrderName, kOrderQuantity, kOrderValue, kOrderInvoiced, kOrderTerm,
    kOrderAgent, kOrderClientCode, kOrderRegistered, kOrderYear
};
const QStringList& orderListHeaders();

struct OrderListScope {
    QString company;
    QString year;     // the window's year: "Facturate" and "Toate" list it
    QString ownUser;  // not empty: only the orders this user wrote (an agent of type "A")
};

// A page is one range of IX_Comenzi_facturare ("Nefacturate") or IX_Comenzi_facturare_an; a
// header click orders by that column's stored value (numbers as numbers, dates as dates), then
// newest first. "Nefacturate" keeps to its index on SQLite, sorted too (see
// db::dialect::heldToIndex).
db::PagedStatement orderListStatement(OrderFilter filter, const OrderListScope& scope, const core::SortState& sort,
                                      db::Engine engine);

// The key of a list row from its number, date and year.
DocumentKey keyOfOrderRow(const QString& company, const QVariant& number, const QVariant& date, const QVariant& year);

// What picking an order shows, read by its own key: its client's row of the order's year (name
// and commission; nothing found: empty name, commission "0"), its billing company
// (`Comenzi_supliment.soc_fact`; "0" without that row). Throws DbError.
struct PickedOrder {
    QString clientName;
    QString commission = QStringLiteral("0");
    QString billingCompany = QStringLiteral("0");
};
PickedOrder pickedOrder(QSqlDatabase conn, const DocumentKey& order, const QString& client);

// The user's VAT rate (`RSetari.cota_tva`, trimmed number text), "19" without a settings row.
QString userVatRate(QSqlDatabase conn, const QString& user);

}  // namespace invoicing
