#pragma once
// Payments and receipts that settle invoices: what the follow-up window records, changes and
// deletes. A payment is split into parts, one per invoice it settles (`RPlati_ref.suma`); its
// parts add up to its amount, and an invoice is paid ("D") when its parts reach its total in
// whole cents. Each write is one transaction: the invoices concerned are held first, so two
// workstations paying one invoice see each other's parts, and every invoice settled before or
// after the write gets its flag again, by its own key and year. A failure rolls everything back.
// Change and deletion act on the payment as it was loaded and are refused when another
// workstation changed or deleted it meanwhile (values::ChangedMeanwhile, values::kGoneMeanwhile).

#include "invoicing/Invoices.h"
#include "platform/Db.h"
#include "values/Values.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace invoicing {

// A stored payment: the working company and year it was recorded in, its type, date, series and
// number. The links repeat it whole.
struct PaymentKey {
    QString company;  // societate
    QString year;     // ex_fin
    QString type;     // tip: "CH" a receipt; "BO", "CL", "OP" or a typed text
    QDate date;       // data_doc
    QString series;   // serie_doc, as stored
    QString number;   // nr_doc, a whole number as text, as stored

    bool isSet() const
    {
        return !company.isEmpty() && !year.isEmpty() && !type.isEmpty() && date.isValid() && !number.isEmpty();
    }
    bool operator==(const PaymentKey&) const = default;
};

// The key's condition on a payment or its links, its values bound in this order.
inline const QString kPaymentKeyWhere =
    QStringLiteral("societate=? AND ex_fin=? AND tip=? AND data_doc=? AND serie_doc=? AND nr_doc=?");
void bindPaymentKey(db::Query& q, int& at, const PaymentKey& key);

// The receipt type: numbered from the billing company's receipt series, the only one printed.
inline const QString kReceipt = QStringLiteral("CH");
// The types the window offers, in its list's order.
inline const QStringList kPaymentTypes = {QStringLiteral("BO"), kReceipt, QStringLiteral("CL"), QStringLiteral("OP")};

// ---- Messages the rules refuse with (values::Refused), in the window's words. A refusal of a
// typed value names the control to put right in Refused::focus.
inline const QString kTrackingTitle = QStringLiteral("CRM   Urmarire facturi");
inline const QString kNoInvoiceTicked = QStringLiteral("Nu este bifata nici o factura!");
inline const QString kBadNumber = QStringLiteral("Valoare eronata (sunt admise numai cifre).");
inline const QString kNotAReceiptSeries =
    QStringLiteral("Seria de chitante %1 nu este a societatii de facturare!");
inline const QString kPaymentTaken = QStringLiteral("Exista deja plata %1 seria %2 nr. %3 din %4!");
inline const QString kInvoiceGone = QStringLiteral("Factura %1 nr. %2 din %3 nu mai exista (a fost stearsa intre timp).");
inline const QString kOtherClient =
    QStringLiteral("Factura %1 nr. %2 din %3 este a altui client; o plata se inregistreaza pe facturile unui singur client.");
inline const QString kOtherBillingCompany =
    QStringLiteral("Factura %1 nr. %2 din %3 este emisa de alta societate de facturare decat chitanta.");
inline const QString kReceiptKeyFixed =
    QStringLiteral("O chitanta isi pastreaza tipul, seria si numarul date de seria ei; se poate schimba data.");
inline const QString kNoLateReceipt =
    QStringLiteral("O plata inregistrata nu poate deveni chitanta; inregistrati o chitanta noua.");

// ---- Allocation, in whole cents (the rule is core/Settlement.h, shared with the parts filled in
// for older payments).

// An invoice a payment settles: its total and what other payments settle of it.
struct Owed {
    InvoiceKey invoice;
    qint64 totalCents = 0;
    qint64 otherPartsCents = 0;
};

// A payment spread over its invoices, the oldest first (date, series, number, year), each taking
// what it still lacks, the newest the rest: the same parts whether the payment is added with an
// amount or changed to it. The parts come in the order given.
std::vector<qint64> paymentParts(qint64 amountCents, const QList<Owed>& invoices);

// ---- Numbering.

// A number as typed in "Numar:": its leading number ("0012" is 12, "12ab" 12). Refused with
// kBadNumber (focus TxtNrDocP) when it reads no whole number from 1 to 10 digits ("ab", "0").
qint64 typedNumber(const QString& text);

// The billing company's receipt series in their positions' order (plata_serie, plata_serie2,
// plata_serie3), as stored, trailing blanks removed, empty ones too; empty when the company is
// unknown.
QStringList receiptSeries(QSqlDatabase conn, const QString& billingCompany);

// The number a new receipt of the billing company's series would get now, read without taking
// it: the larger of the counters of the positions with that series text (a counter reading 0
// stands for the position's start number) and one past the highest receipt number of that series
// in the year, any working company. 0 when no position carries the series. Throws DbError.
qint64 proposedReceiptNumber(QSqlDatabase conn, const QString& billingCompany, const QString& series,
                             const QString& year);

// The number proposed for a payment of another type: one past the highest of that type in the
// company and year (as numbers: after 9 comes 10), 1 when there is none. Throws DbError.
qint64 proposedPaymentNumber(QSqlDatabase conn, const QString& company, const QString& year, const QString& type);

// ---- Reading.

// A payment as the invoice's payment list shows it, with the part it settles of that invoice.
struct InvoicePayment {
    PaymentKey key;
    QString name;          // denumire
    qint64 amountCents = 0;  // the payment's whole amount
    qint64 partCents = 0;    // what it settles of this invoice
    QString client;
    QString agent;
};
// The payments that settle an invoice (named by company, date, series and number, as the links
// name it: of any year), in the order they came (date, type, series, number). Throws DbError.
QList<InvoicePayment> paymentsOfInvoice(QSqlDatabase conn, const InvoiceKey& invoice);

// An invoice a payment settles, as its link names it (no year), with its part.
struct SettledInvoice {
    QDate date;
    QString series;
    QString number;
    qint64 partCents = 0;
    bool operator==(const SettledInvoice&) const = default;
};
struct LoadedPayment {
    PaymentKey key;
    values::Record header;          // every stored column of the payment
    QList<SettledInvoice> invoices;  // its links, oldest invoice first
};
// Nothing when the payment is gone. Throws DbError.
std::optional<LoadedPayment> loadPayment(QSqlDatabase conn, const PaymentKey& key);

// ---- Writing.

struct NewPayment {
    QString company;          // the window's working company and year
    QString year;
    QString type;             // "CH" or another type
    QDate date;
    QString series;           // a receipt: the billing company's series picked; else as typed
    QString number;           // as typed (typedNumber); a receipt's is taken from its series
    QString name;             // denumire
    QString amount;           // as typed: empty is 0
    QString client;           // the payment's client; empty: the first ticked invoice's
    QString agent;            // the user's own agent code in the company and year
    QString billingCompany;   // a receipt: the company that issues it
    QList<InvoiceKey> invoices;  // the ticked invoices, in the list's order, each by its own key
};

// The invoice's paid flag from the parts of the payments still stored that settle it and its
// total (core::paidFlag), written by its own key: for a caller holding the invoice in its
// transaction, after its parts or its total moved. Throws DbError.
void flagPaid(QSqlDatabase conn, const InvoiceKey& invoice, qint64 totalCents);

// Refused before anything is written: no invoice ticked (kNoInvoiceTicked), type, date, series
// or number missing (kNullFields), a number that reads no whole number (kBadNumber), an amount
// that does not fit its column, a receipt series the billing company does not have. Then one
// transaction: a receipt's series serialised (db::serialiseSeries on "RPlati CH " + series and the
// billing company), the invoices held in key order and refused when one is gone, of another
// client or (a receipt) of another billing company; the number taken (a receipt) or the typed key
// refused when used (kPaymentTaken); the payment, its links with their parts, the invoices' flags
// and (a receipt) the counters of the series' positions, set to number + 1. Returns the key.
// Throws values::Refused, DbError.
PaymentKey addPayment(QSqlDatabase conn, const NewPayment& payment);

// What the window's payment boxes hold for a change.
struct PaymentChange {
    QString type;
    QDate date;
    QString series;
    QString number;  // as typed
    QString name;
    QString amount;  // as typed: empty is 0
};

// One transaction on the loaded key: refused when the payment is gone or changed since it was
// loaded (its row and its links compared); a receipt keeps its type, series and number
// (kReceiptKeyFixed), another payment may not take a receipt's type (kNoLateReceipt), a new key may not be used
// (kPaymentTaken). A key change carries the links; a changed amount is spread again over the
// invoices oldest first; every invoice settled gets its flag again. Returns the key after the
// change. Throws values::Refused, DbError.
PaymentKey changePayment(QSqlDatabase conn, const LoadedPayment& loaded, const PaymentChange& change);

// One transaction on the loaded key, refused as changePayment: the payment and all its links go,
// and each invoice it settled gets its flag again ("N" when no payment settles it any more).
// Throws values::Refused, DbError.
void deletePayment(QSqlDatabase conn, const LoadedPayment& loaded);

}  // namespace invoicing
