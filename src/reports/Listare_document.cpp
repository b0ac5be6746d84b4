/*
 * Sends one invoice or receipt down the route that the user's settings choose and reports the
 * outcome. Receipts, and invoices of users who print through layouts, go to the common run();
 * other invoices are composed as a form, whose pages are then previewed, printed or saved here.
 * Requests of other types and calls during a long work are turned away before the database is
 * touched.
 */
#include "reports/Listare_document.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/LongWork.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "reports/Output.h"
#include "reports/PrintedDocuments.h"
#include "reports/Run.h"
#include "widgets/ErrorBox.h"

namespace reports {

bool printsThroughLayouts(const QString& user)
{
    db::Query q(QStringLiteral("SELECT facturare FROM RSetari WHERE utiliz=?"));
    // Exactly "I": a lower-case i or any other letter is the form.
    return q.exec({user}).next() && q.text(0) == QLatin1String("I");
}

report::Result Listare_document(const report::Request& request, QWidget* parent)
{
    // Null for a receipt, so past the next check "no invoice" means a receipt.
    const InvoicePrintRequest* invoice = request.get_if<InvoicePrintRequest>();
    if (!invoice && !request.is<ReceiptPrintRequest>()) return {report::Outcome::Failed, report::noReportText()};
    if (LongWork::running()) {
        ui::message(LongWork::alreadyRunningText(), ui::Icon::Exclamation, QString(), ui::Buttons::Ok, parent);
        return {report::Outcome::Refused, LongWork::alreadyRunningText()};
    }
    FormPage form;
    // run() is inside the try as well, so a database error on either route is shown once and
    // returned as Failed.
    try {
        // A receipt has no form: it goes through its layout on either route.
        if (!invoice || printsThroughLayouts(Module1::Utilizator_curent)) return run(request, parent);
        form = invoiceForm(db::connection(), Module1::Utilizator_curent, *invoice);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return {report::Outcome::Failed, e.text()};
    }
    // The document is dereferenced only after a refusal has been ruled out.
    if (form.refusal) {
        ui::message(*form.refusal, form.icon, form.title, ui::Buttons::Ok, parent);
        return {report::Outcome::Refused, *form.refusal};
    }
    report::Document& document = *form.document;
    // Name and folder are set before the document is moved into the pages; the reference must not
    // be used after that.
    document.fileName = paths::safeFileName(document.fileName);
    document.folder = pdfFolder(request);
    report::HeldPages pages(std::move(document));
    const report::Destination to = request.destination();
    switch (to.output) {
    case report::Output::Preview: return preview(pages, parent);
    // The form goes straight to the printer, as its copies follow one another.
    case report::Output::Print: return print(pages, false, parent);
    case report::Output::Pdf: return savePdf(pages, to.pdfPath);
    }
    return {report::Outcome::Failed, {}};
}

}  // namespace reports
