#include "reports/Run.h"

#include "platform/Db.h"
#include "platform/LongWork.h"
#include "platform/Prompter.h"
#include "reports/Output.h"
#include "shell/Module1.h"

namespace reports {

report::Result run(const report::Request& request, QWidget* parent)
{
    if (LongWork::running()) {
        ui::message(LongWork::alreadyRunningText(), ui::Icon::Exclamation, QString(), ui::Buttons::Ok, parent);
        return {report::Outcome::Refused, LongWork::alreadyRunningText()};
    }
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
            ui::message(*built.refusal, built.refusalIcon, QString(), ui::Buttons::Ok, parent);
        return {report::Outcome::Refused, *built.refusal};
    }
    const auto to = std::visit([](const auto& r) { return r.to; }, request);
    report::Pages& pages = *built.pages;
    switch (to.output) {
    case report::Output::Preview: return preview(pages, parent);
    case report::Output::Print: return print(pages, context.print.dialog, parent);
    case report::Output::Pdf: return savePdf(pages, to.pdfPath);
    }
    return {report::Outcome::Failed, {}};
}

void registerHandler()
{
    report::setHandler([](const report::Request& r, QWidget* parent) { return run(r, parent); });
}

}  // namespace reports
