#pragma once
// The invoices of the orders: an invoice's key, its series' numbering, and the rules that add,
// change and delete invoices and their lines. Each rule is one transaction on the key the window
// loaded: it holds the invoice, compares it with what was loaded and refuses a printed one,
// whatever the window offers. Money is kept in whole cents; the header's totals are always the
// sums of its stored lines.

#include "documents/DocumentRows.h"
#include "platform/Db.h"
#include "schema/ServerRules.h"
#include "values/Values.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace invoicing {

using documents::DocumentKey;
using values::Record;

// A stored invoice: the working company and year it belongs to, its date, series and number.
struct InvoiceKey {
    QString company;  // societate
    QString year;     // ex_fin
    QDate date;       // data_doc
    QString series;   // serie_doc, as stored
    QString number;   // nr_doc, as stored

    bool isSet() const { return !company.isEmpty() && !year.isEmpty() && date.isValid() && !number.isEmpty(); }
    bool operator==(const InvoiceKey&) const = default;
};

// The key's condition on a header, line or order link, its values bound in this order.
inline const QString kInvoiceKeyWhere =
    QStringLiteral("societate=? AND ex_fin=? AND data_doc=? AND serie_doc=? AND nr_doc=?");
void bindInvoiceKey(db::Query& q, int& at, const InvoiceKey& key);

// ---- Messages the rules refuse with (values::Refused), in the window's words.
inline const QString kNoBillingCompany = QStringLiteral("Societatea de facturare nu este completata!");
inline const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
inline const QString kPrintedInvoice = schema::serverrules::kPrintedInvoice;
inline const QString kInvoiceHasPayments = schema::serverrules::kInvoiceHasPayments;
inline const QString kRateFixed = QStringLiteral("Factura are randuri; cursul valutar nu mai poate fi schimbat.");
// A refusal of a typed value names the control to put right in Refused::focus ("TxtCantR", ...).

// ---- Numbering. A series is the billing company's: every working company billing through it
// shares it. Its number is the larger of the company's counters of the positions (1 to 3) whose
// series text is this one (a counter reading 0 stands for that position's start number) and one
// past the highest number that billing company's series has in the invoice's year, whatever the
// working company.

// The number a new invoice of the series would get now, read without taking it (what the window
// shows); 0 when the billing company has no position of that series text. Throws DbError.
qint64 proposedNumber(QSqlDatabase conn, const QString& billingCompany, const QString& series, const QString& year);

// The billing company's series texts in their positions' order (fact_serie, fact_serie2,
// fact_serie3), as stored, trailing blanks removed; empty when the company is unknown.
QStringList seriesOf(QSqlDatabase conn, const QString& billingCompany);

// ---- Lines: the edit rules of the line boxes, on texts as typed (a text's leading number;
// halves to even; results as plain "." text without trailing zeros).
QString lineValue(const QString& quantity, const QString& price);  // Round(q x p, 2)
QString lineVat(const QString& value, const QString& rate);        // Round(rate x value / 100, 2)

// The line an order makes on a new invoice, at the invoice's exchange rate and VAT rate:
// price Round(value / quantity x rate, 4), value Round(value x rate, 2), VAT Round(vat x value / 100, 2).
// The quantity must not be 0 (the caller refuses that order by name).
struct OrderLine {
    double quantity = 0;
    double price = 0;
    double value = 0;
    double vat = 0;
};
OrderLine orderLine(double orderValue, double orderQuantity, double rate, double vatRate);

// ---- What a user saw of an order's invoicing.
// An order's mark `factura` and the invoices its links name (any year of its company), in the
// order of their keys.
struct OrderBilling {
    DocumentKey order;
    bool invoiced = false;
    QList<InvoiceKey> invoices = {};
    bool operator==(const OrderBilling&) const = default;
};
// As stored now. Throws DbError.
OrderBilling billingOf(QSqlDatabase conn, const DocumentKey& order);
// The invoices billing the order now that the user did not see.
QList<InvoiceKey> unseenInvoices(const OrderBilling& seen, const OrderBilling& now);
// Billed since it was seen: by an invoice not seen, or marked invoiced since (by an invoice the
// login may not read).
bool billedSince(const OrderBilling& seen, const OrderBilling& now);
// "Comanda nr. 101 din 10.03.2026 a fost facturata intre timp pe factura A 100 din 15.03.2026",
// naming the invoices not seen.
QString invoicedMeanwhile(const OrderBilling& seen, const OrderBilling& now);

// ---- Adding an invoice for the ticked orders.
struct NewInvoice {
    QString company;         // the working company and year
    QString year;
    QDate date;
    QDate due;
    QString billingCompany;  // soc_fact: required
    QString series;          // one of the billing company's series texts
    QString client;          // the invoice's client: every order must be his
    QString agent;           // the invoicing user's own agent code in the company and year
    QString rate;            // exchange rate as typed ("1" for none)
    QString commission;      // the client's commission percent, as shown
    QString vatRate;         // the user's VAT rate for the automatic lines ("19" when he has none)
    QList<DocumentKey> orders;  // the ticked orders, in the list's order, each by its own key
    // Their invoicing as the user saw it or agreed to: an order named here is invoiced only while
    // its invoicing is still that one; an order not named, whatever it is.
    QList<OrderBilling> seen = {};
};

// Checks first, writing nothing when one fails: a billing company (kNoBillingCompany), a date,
// every order still there, of the invoice's client, invoiced as `seen` has it (checked with the
// orders held, so two saves at once cannot both take an order unseen) and not of quantity 0, each
// refused naming the order. Then one transaction: the number taken, the header, one link per
// order, each order's `factura` "D" by its own key, one automatic line per order, the totals, the
// counters moved. No order: the header alone. Returns the key with the number given. Throws
// values::Refused, DbError.
InvoiceKey addInvoice(QSqlDatabase conn, const NewInvoice& invoice);

// ---- A stored invoice as a window loads it.
struct InvoiceLine {
    int nr = 0;
    Record values;  // the line's stored columns
};
struct LoadedInvoice {
    InvoiceKey key;
    Record header;               // every stored column of the header
    QList<InvoiceLine> lines;    // by nr_crt
    bool printed() const;        // tiparit "D"
};
// Nothing when the invoice is gone. Throws DbError.
std::optional<LoadedInvoice> loadInvoice(QSqlDatabase conn, const InvoiceKey& key);

// The invoices that bill an order (any year of its company), in the order of their links.
QList<Record> invoicesOfOrder(QSqlDatabase conn, const DocumentKey& order);

// ---- Changing a header. Billing company, series and number never change once taken; the date
// is carried to the lines, the order links and the payment links; the due date is written; the
// rate only while the invoice has no line (its lines were converted at the rate stored).
struct HeaderChange {
    QDate date;
    QDate due;
    QString rate;
};
// One transaction on the loaded key: refused when the invoice is gone, printed, or changed since
// it was loaded (compared with `loaded.header`). Returns the key after the change. Throws
// values::Refused, DbError.
InvoiceKey changeHeader(QSqlDatabase conn, const LoadedInvoice& loaded, const HeaderChange& change);

// ---- Deleting an invoice: one transaction on the loaded key; refused when printed, changed
// meanwhile or while payments are linked to it. Its lines and order links go; each linked order
// goes back to `factura` "N" by its own key when no other link names it. Throws values::Refused,
// DbError.
void deleteInvoice(QSqlDatabase conn, const LoadedInvoice& loaded);

// ---- Lines, typed in the boxes.
struct TypedLine {
    QString nr;        // Nr. crt.
    QString name;      // Denumire
    QString unit;      // UM
    QString quantity;
    QString price;
    QString value;
    QString vatRate;
    QString vat;
};
// The header's totals after a change of its lines.
struct Totals {
    qint64 valueCents = 0;
    qint64 vatCents = 0;
    qint64 totalCents() const { return valueCents + vatCents; }
};

// Adds a line (`lineNr` empty) or changes the line loaded with that number, then writes the
// totals and the paid flag (paid only while the payments' parts cover the new total), in one
// transaction on the invoice's loaded key. Refused: the invoice printed, gone or changed
// meanwhile; number, quantity or price empty (kNullFields); a number another line has; a value
// that does not fit its column; the changed line gone or changed since it was loaded (compared
// with `loadedLine`). Throws values::Refused, DbError.
Totals saveLine(QSqlDatabase conn, const LoadedInvoice& invoice, std::optional<int> lineNr, const Record& loadedLine,
                const TypedLine& typed);

// Deletes the line loaded with that number and writes the totals and the paid flag, one
// transaction; refused as saveLine. Throws values::Refused, DbError.
// The line rules compare the invoice's header with `invoice.header` without its totals and paid
// flag (they follow the lines, and the line itself is compared), so two lines may be saved in a
// row on one load; changeHeader and deleteInvoice compare every column, totals too: load the
// invoice again after its lines changed.
Totals deleteLine(QSqlDatabase conn, const LoadedInvoice& invoice, int lineNr, const Record& loadedLine);

}  // namespace invoicing
