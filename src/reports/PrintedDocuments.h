#pragma once
// One invoice or one receipt as it prints: its data read by the document's own key (the supplier
// is the billing company, the buyer the document's client in the document's year), the layouts
// Listare_FF and Listare_CH, and the invoice on the company's pre-printed form, placed at the
// billing company's coordinates. Nothing is written while a document is read or printed.

#include "invoicing/Printing.h"
#include "reports/InvoicePrintRequest.h"
#include "reports/ReceiptPrintRequest.h"
#include "reports/Run.h"
#include "reportengine/Forms.h"

#include <QSqlDatabase>

#include <optional>
#include <vector>

namespace reports {

// ---- Messages, in the system's words.
inline const QString kDocumentWithoutRows = QStringLiteral("Eroare: documentul nu are randuri!");
inline const QString kDocumentClientMissing =
    QStringLiteral("Eroare: verificati existenta clientului in exercitiul financiar curent!");
inline const QString kNoBillingCompany = QStringLiteral("Eroare: nu este precizata societatea de facturare!");
inline const QString kBillingErrorTitle = QStringLiteral("Eroare facturare");
inline const QString kDocumentGone = QStringLiteral("Documentul nu mai exista.");
inline const QString kRowsDoNotFit = QStringLiteral("Atentie: Randurile documentului nu incap pe tipizat!");
inline const QString kNoLineColumns =
    QStringLiteral("Societatea de facturare nu are coordonatele randurilor facturii pe tipizat.");
// The form has one VAT rate box: an invoice whose lines carry several rates cannot go on it.
QString mixedVatRatesText(const QStringList& rates);

// ---- The document's data: one row per document row, each carrying the header's columns too
// (the supplier's, the buyer's and the document's, named as the layouts bind them) and its own.
struct DocumentData {
    report::Rows rows;
    std::optional<QString> refusal;  // the message shown instead of printing
    ui::Icon icon = ui::Icon::Information;
    QString title;                   // of that message; empty: the application's
};

// The pieces of the header that are made, not copied.
// A person: surname, a blank, first name, each as core::printedText prints it; empty when both are.
QString personText(const QString& surname, const QString& firstName);
// The delegate: the first 15 characters of the surname, a blank, the first 14 of the first name.
QString delegateText(const QString& surname, const QString& firstName);
// The supplementary text: none when it trims to "0", else its first 200 characters.
QString supplementaryText(const QString& text);
// The supplier's VAT code: "RO" and the fiscal code exactly as stored, or the code alone when it
// already starts with "RO"; empty when the code is.
QString supplierVatCode(const QString& cui);
// A second bank or account: none when it trims to "0", else its first `width` characters.
QString secondBankText(const QString& value, int width);
// What a receipt pays: "FF:" + series + "-" + number (as stored) + "/" + date dd.MM.yyyy.
QString paidInvoiceReference(const QString& series, const QString& number, const QDate& date);

// Read by the document's key on `conn`. Refused when the document is gone, its billing company
// is "0" or unknown, its client has no row in its year, or it has no rows. Throws db::DbError.
DocumentData invoiceData(QSqlDatabase conn, const InvoicePrintRequest& request);
DocumentData receiptData(QSqlDatabase conn, const ReceiptPrintRequest& request);

// ---- The layouts, as designed.
report::Layout invoiceLayout();  // Listare_FF
report::Layout receiptLayout();  // Listare_CH

// The layout route's definitions (see Run.h): the document's layout over its data.
Prepared prepare(const InvoicePrintRequest& request, const RunContext& context);
Prepared prepare(const ReceiptPrintRequest& request, const RunContext& context);

// ---- The pre-printed invoice form.
using invoicing::FormSize;

// The user's form settings (RSetari): a4a5 "4" the A4 columns, anything else the A5 ones.
struct FormSettings {
    FormSize size = FormSize::A4;
    double pitch = 0;    // cm between two invoice lines
    int rowLimit = 0;    // the lines the form takes
    double top = 0;      // twips, unrounded
    double left = 0;
    report::Font font;
};
// The user's settings; none without a settings row. Throws db::DbError.
std::optional<FormSettings> formSettings(QSqlDatabase conn, const QString& user);

// One item of the form: where a header value or a column of the invoice lines goes.
struct FormItem {
    QString item;     // denumire, trimmed
    QString content;  // continut
    double y = 0;     // cm
    double x = 0;
    bool detail = false;  // a column of the invoice lines
};
// The billing company's items of the form: header items as stored, line columns by name.
// Throws db::DbError.
std::vector<FormItem> formItems(QSqlDatabase conn, FormSize size, const QString& billingCompany);

// A number as the form writes it: plain "." text after its sign (a blank, or "-").
QString formNumber(double value);
// Right-aligned in `width`: blanks for what the number's text (its sign not counted) lacks of it.
QString formRightAligned(double value, int width);
// A quantity: in 6 when whole, 8 with one decimal, 9 otherwise.
QString formQuantity(double value);

// The form's page: each item of the invoice's data (as invoiceData reads it) at its place; or
// the refusal (more lines than the form takes, lines of several VAT rates). `copy` goes after
// "Exemplar"'s caption.
struct FormPage {
    std::optional<report::Document> document;
    std::optional<QString> refusal;
    ui::Icon icon = ui::Icon::Critical;
    QString title;
};
FormPage formPage(const FormSettings& settings, const std::vector<FormItem>& items, const report::Rows& data,
                  int copy);

// The invoice of the request on the user's form: his settings, the invoice's data, the billing
// company's items of his form size. Refused as invoiceData and formPage refuse, and for a user
// without a settings row. Throws db::DbError.
inline const QString kNoFormSettings =
    QStringLiteral("Setarile de tiparire ale utilizatorului lipsesc: factura nu se poate tipari pe tipizat.");
FormPage invoiceForm(QSqlDatabase conn, const QString& user, const InvoicePrintRequest& request);

}  // namespace reports
