#include "reports/Run.h"

#include "schema/Accounts.h"
#include "core/Display.h"
#include "crm/CrmViews.h"
#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Paths.h"

namespace reports {

bool ownAgentsOnly(const QString& user, const std::optional<QString>& access)
{
    const crm::views::CrmRole role = crm::views::crmRole(user, access);
    return role == crm::views::CrmRole::Agent || role == crm::views::CrmRole::Least;
}

RunContext contextFor(const report::Request& request, const QString& user, const QDate& today)
{
    RunContext c;
    c.user = user;
    c.today = today;
    const QString code = report::codeOf(request);
    if (const auto row = readPrintColumns(user, code == QLatin1String("CP"))) c.print = printSettings(*row);

    if (const auto access = accounts::accessCode(db::connection(), user)) c.access = access->trimmed();

    const QString company = std::visit([](const auto& r) { return r.company; }, request);
    db::Query name(QStringLiteral("SELECT denumire FROM RSocietati WHERE societate = ?"));
    name.exec({company});
    if (name.next()) c.companyName = name.text(0).trimmed();

    db::Query period(QStringLiteral("SELECT data_inc, data_sf FROM RSetari WHERE utiliz = ?"));
    period.exec({user});
    if (period.next()) {
        const QDate start = core::dateOf(period.value(0));
        const QDate end = core::dateOf(period.value(1));
        if (start.isValid()) c.periodStart = start;
        if (end.isValid()) c.periodEnd = end;
    }
    return c;
}

QString pdfFolder(const report::Request& request)
{
    return paths::crmFolder(std::holds_alternative<report::FrontSheet>(request) ? QStringLiteral("Oferte")
                                                                               : QStringLiteral("Rapoarte"));
}

Built build(const report::Request& request, const RunContext& context)
{
    Prepared p = std::visit([&](const auto& r) { return prepare(r, context); }, request);
    if (p.refusal) return {nullptr, p.refusal, p.refusalIcon};
    report::Layout& layout = p.layout;
    if (takesUserMargins(report::codeOf(request))) {
        layout.margins.top = context.print.margins.top;
        layout.margins.bottom = context.print.margins.bottom;
        layout.margins.left = context.print.margins.left;
    }
    if (report::Control* c = layout.reportHeader.control(QStringLiteral("Label2"))) c->caption = context.companyName;
    if (report::Control* c = layout.pageFooter.control(QStringLiteral("Label24"))) c->caption = Module1::Subsol_document;
    std::unique_ptr<report::RowSource> rows =
        p.source ? std::move(p.source) : std::make_unique<report::HeldRows>(std::move(p.rows));
    return {std::make_unique<report::StreamedPages>(std::move(layout), std::move(rows), context.today,
                                                    paths::safeFileName(p.fileName), pdfFolder(request)),
            std::nullopt, {}};
}

BuiltDocument buildDocument(const report::Request& request, const RunContext& context)
{
    Built built = build(request, context);
    if (!built.pages) return {std::nullopt, built.refusal, built.refusalIcon};
    return {report::wholeDocument(*built.pages), std::nullopt, {}};
}

}  // namespace reports
