/*
 * Turns a report request into pages ready to show, print or save. A map from request type to
 * definer gives the definition, contextFor() gathers the user's settings, company name and period
 * from the database, and build() lets the definition prepare a layout and rows, then wraps them in
 * StreamedPages. Rows are pulled while the pages are laid out, after build() has returned. A
 * refusal comes back as a result without pages, so callers test the pages pointer before using it.
 */
#include "reports/Run.h"
#include "reports/PrintedDocuments.h"

#include "schema/Accounts.h"
#include "core/Display.h"
#include "crm/CrmViews.h"
#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Paths.h"

#include <map>

namespace reports {

namespace {

const QString kLists = QStringLiteral("Rapoarte");
// The front sheets go beside the offer documents.
const QString kDocuments = QStringLiteral("Oferte");

std::map<std::type_index, Definer>& definitions()
{
    // The built-in definers are filled in while the map is first made, so even a define() that
    // runs before any lookup lands on top of them and is not overwritten.
    static std::map<std::type_index, Definer> known = [] {
        std::map<std::type_index, Definer> d;
        d[typeid(ClientList)] = definerOf<ClientList>(kLists);
        d[typeid(ContactHistory)] = definerOf<ContactHistory>(kLists);
        d[typeid(AgentActivity)] = definerOf<AgentActivity>(kLists);
        d[typeid(ClientDocuments)] = definerOf<ClientDocuments>(kLists);
        d[typeid(OrdersAndInvoices)] = definerOf<OrdersAndInvoices>(kLists);
        d[typeid(ClientInvoices)] = definerOf<ClientInvoices>(kLists);
        d[typeid(FrontSheet)] = definerOf<FrontSheet>(kDocuments);
        // One invoice or receipt through its layout; Listare_document chooses the route.
        d[typeid(InvoicePrintRequest)] = definerOf<InvoicePrintRequest>(kLists);
        d[typeid(ReceiptPrintRequest)] = definerOf<ReceiptPrintRequest>(kLists);
        return d;
    }();
    return known;
}

}  // namespace

void define(std::type_index type, Definer definer)
{
    definitions()[type] = std::move(definer);
}

std::optional<Definition> definitionOf(const report::Request& request)
{
    // An empty request has the type void, which is not among the built-in types, so it ends up
    // here as not found unless someone defines it.
    const auto found = definitions().find(request.type());
    if (found == definitions().end()) return std::nullopt;
    return found->second(request);
}

std::vector<std::type_index> definedTypes()
{
    std::vector<std::type_index> types;
    for (const auto& [type, definer] : definitions()) types.push_back(type);
    return types;
}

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
    const QString code = request.code();
    // Without a stored row the print settings keep the defaults of RunContext.
    if (const auto row = readPrintColumns(user, code == QLatin1String("CP"))) c.print = printSettings(*row);

    // Left unset when the user has no access code, which ownAgentsOnly() can tell apart from a
    // blank one.
    if (const auto access = accounts::accessCode(db::connection(), user)) c.access = access->trimmed();

    const std::optional<Definition> definition = definitionOf(request);
    db::Query name(QStringLiteral("SELECT denumire FROM RSocietati WHERE societate = ?"));
    name.exec({definition ? definition->company : QString()});
    if (name.next()) c.companyName = name.text(0).trimmed();

    db::Query period(QStringLiteral("SELECT data_inc, data_sf FROM RSetari WHERE utiliz = ?"));
    period.exec({user});
    if (period.next()) {
        // The two ends are taken separately: with a valid start and an unreadable end, periodStart
        // is set and periodEnd is not, and a report that needs both has to test both.
        const QDate start = core::dateOf(period.value(0));
        const QDate end = core::dateOf(period.value(1));
        if (start.isValid()) c.periodStart = start;
        if (end.isValid()) c.periodEnd = end;
    }
    return c;
}

QString pdfFolder(const report::Request& request)
{
    const std::optional<Definition> definition = definitionOf(request);
    return definition ? paths::crmFolder(definition->folder) : QString();
}

Built build(const report::Request& request, const RunContext& context)
{
    const std::optional<Definition> definition = definitionOf(request);
    if (!definition) return {nullptr, report::noReportText(), ui::Icon::Critical};
    Prepared p = definition->prepare(context);
    // Checked before the layout and rows are touched, since a refused Prepared may carry neither.
    if (p.refusal) return {nullptr, p.refusal, p.refusalIcon, p.refusalTitle};
    report::Layout& layout = p.layout;
    // The right margin is left as the report's design has it; the user's settings replace the
    // other three.
    if (takesUserMargins(request.code())) {
        layout.margins.top = context.print.margins.top;
        layout.margins.bottom = context.print.margins.bottom;
        layout.margins.left = context.print.margins.left;
    }
    // These two captions are filled in for any report whose layout has a control of that name in
    // that section; a null pointer means it has none and is passed over.
    if (report::Control* c = layout.reportHeader.control(QStringLiteral("Label2"))) c->caption = context.companyName;
    if (report::Control* c = layout.pageFooter.control(QStringLiteral("Label24"))) c->caption = Module1::Subsol_document;
    // A streaming source wins over rows in memory. With neither given, HeldRows runs over an empty
    // list and the report comes out without detail lines.
    std::unique_ptr<report::RowSource> rows =
        p.source ? std::move(p.source) : std::make_unique<report::HeldRows>(std::move(p.rows));
    // The layout is moved away here, so every change to it must come before this statement.
    return {std::make_unique<report::StreamedPages>(std::move(layout), std::move(rows), context.today,
                                                    paths::safeFileName(p.fileName),
                                                    paths::crmFolder(definition->folder)),
            std::nullopt, {}};
}

BuiltDocument buildDocument(const report::Request& request, const RunContext& context)
{
    Built built = build(request, context);
    if (!built.pages) return {std::nullopt, built.refusal, built.refusalIcon, built.refusalTitle};
    // Pulls all the rows and holds all the pages at once, unlike build(), so an error while
    // reading rows surfaces in this call.
    return {report::wholeDocument(*built.pages), std::nullopt, {}};
}

}  // namespace reports
