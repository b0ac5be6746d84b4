#include "reports/Run.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/LongWork.h"
#include "platform/Prompter.h"
#include "reports/Listare_document.h"
#include "reports/Output.h"
#include "reports/PrintedDocuments.h"
#include "widgets/ErrorBox.h"

namespace reports {

report::Result run(const report::Request& request, QWidget* parent)
{
    if (LongWork::running()) {
        ui::message(LongWork::alreadyRunningText(), ui::Icon::Exclamation, QString(), ui::Buttons::Ok, parent);
        return {report::Outcome::Refused, LongWork::alreadyRunningText()};
    }
    // A request no report defines is a slip of the program, not of the user: it prints nothing.
    if (!definitionOf(request)) return {report::Outcome::Failed, report::noReportText()};
    RunContext context;
    Built built;
    try {
        // Up to the first page laid out the user waits and no second report starts; the pages
        // after it are laid out as the preview, the printer or the PDF asks for them.
        LongWork work(QStringLiteral("Pregatire raport..."), 0, parent);
        context = contextFor(request, Module1::Utilizator_curent, QDate::currentDate());
        built = build(request, context);
        if (built.pages) built.pages->layOutUntil(1);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return {report::Outcome::Failed, e.text()};
    }
    if (built.refusal) {
        if (!built.refusal->isEmpty())
            ui::message(*built.refusal, built.refusalIcon, built.refusalTitle, ui::Buttons::Ok, parent);
        return {report::Outcome::Refused, *built.refusal};
    }
    const report::Destination to = request.destination();
    report::Pages& pages = *built.pages;
    switch (to.output) {
    case report::Output::Preview: return preview(pages, parent);
    case report::Output::Print: return print(pages, context.print.dialog, parent);
    case report::Output::Pdf: return savePdf(pages, to.pdfPath);
    }
    return {report::Outcome::Failed, {}};
}

void registerReports()
{
    for (const std::type_index& type : definedTypes()) report::setRunner(type, &run);
    // One invoice or receipt goes by the user's route: the layout or the pre-printed form.
    report::setRunner(typeid(InvoicePrintRequest), &Listare_document);
    report::setRunner(typeid(ReceiptPrintRequest), &Listare_document);
}

}  // namespace reports
