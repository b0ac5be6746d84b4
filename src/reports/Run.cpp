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
        // Reading and paging a long report shows its progress; no second report starts meanwhile.
        LongWork work(QStringLiteral("Pregatire raport..."), 0, parent);
        context = contextFor(request, Module1::Utilizator_curent, QDate::currentDate());
        built = build(request, context);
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
    report::HeldPages pages(std::move(*built.document));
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
