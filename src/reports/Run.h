#pragma once
// One report run: the user's print settings and report period, the company's name, the report's
// layout and rows (from its definition), the page model, then the output the request asks for.

#include "reportengine/BandEngine.h"
#include "reports/CrmRequests.h"
#include "reports/DocumentRequests.h"
#include "reports/InvoicingRequests.h"
#include "reportengine/StreamedPages.h"
#include "reports/Settings.h"
#include "platform/MessageKinds.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class QWidget;

namespace reports {

// Whether the user, of that access code (none: no rights row), may list only the parties and
// contacts of his own agents: as in the CRM hub, an agent ("A") and whoever has the least rights
// (no rights row, an unknown code); ADMIN, the supervisors and the invoicing office list everyone's.
bool ownAgentsOnly(const QString& user, const std::optional<QString>& access);

// What a run knows before a report reads its rows.
struct RunContext {
    QString user;                      // who runs it: settings, rights and marks are his
    std::optional<QString> access;     // his Drepturi_acces code; none without a row
    QString companyName;               // RSocietati.denumire of the request's company; empty when none
    std::optional<QDate> periodStart;  // data_inc and data_sf of his RSetari row; none without
    std::optional<QDate> periodEnd;
    QDate today;                       // the print date
    PrintSettings print;               // of his settings row (production's for a production front sheet)

    bool ownAgentsOnly() const { return reports::ownAgentsOnly(user, access); }
};

// What a report definition hands the run: its layout with the run's titles and its rows, or the
// reason it prints nothing (said when not empty). A list hands the source its rows are read from
// as the pages are laid out; a short document its rows.
struct Prepared {
    report::Layout layout;
    report::Rows rows;  // printed when there is no source
    std::optional<QString> refusal;
    ui::Icon refusalIcon = ui::Icon::Exclamation;
    // What the report is, for the name its PDF is proposed under: the document's kind, number and
    // date, or the list's kind, subject and print date. Made safe for a file name by the run.
    QString fileName;
    std::unique_ptr<report::RowSource> source;
    QString refusalTitle;  // of the refusal's box; empty: the application's
};

// The report definitions, one per request. Each reads what its titles need, and its rows (or
// opens their source) on this thread's connection; throws db::DbError when that fails.
Prepared prepare(const ClientList& request, const RunContext& context);
Prepared prepare(const ContactHistory& request, const RunContext& context);
Prepared prepare(const AgentActivity& request, const RunContext& context);
Prepared prepare(const FrontSheet& request, const RunContext& context);
Prepared prepare(const ClientDocuments& request, const RunContext& context);
Prepared prepare(const OrdersAndInvoices& request, const RunContext& context);
Prepared prepare(const ClientInvoices& request, const RunContext& context);

// What the run takes of a request, whatever its report.
struct Definition {
    QString company;  // whose name heads the report
    QString folder;   // of the CRM tree, where its PDF is proposed
    std::function<Prepared(const RunContext&)> prepare;
};
using Definer = std::function<Definition(const report::Request&)>;

// Makes the run know the requests of `type`: `definer` is handed only requests of that type. The
// CRM lists, the documents' reports and the invoicing office's client lists are known from the
// start; another folder's reports are defined by it at start-up (see registerReport).
void define(std::type_index type, Definer definer);

// The definer of a request type R with a company, read by prepare(const R&, const RunContext&)
// (found beside R), its PDF proposed in the CRM folder `folder`.
template <class R>
Definer definerOf(const QString& folder)
{
    return [folder](const report::Request& request) {
        const R& r = request.as<R>();
        return Definition{r.company, folder, [r](const RunContext& context) { return prepare(r, context); }};
    };
}

template <class R>
void define(const QString& folder)
{
    define(typeid(R), definerOf<R>(folder));
}

// The definition of the request's report; none for a request the run does not know.
std::optional<Definition> definitionOf(const report::Request& request);

// The request types defined so far.
std::vector<std::type_index> definedTypes();

// The context of a run for the request: the user's settings row (production's for a production
// front sheet), his rights, the company's name. Throws db::DbError.
RunContext contextFor(const report::Request& request, const QString& user, const QDate& today);

// The folder of the CRM tree where a report's PDF is proposed: the documents' front sheets beside
// the offer documents (CRM/Oferte), the lists in CRM/Rapoarte. Empty for a request the run does
// not know.
QString pdfFolder(const report::Request& request);

// The pages the request prints, with the run's margins and common captions (company name,
// document footer) applied and the name and folder its PDF is proposed under; or the refusal.
// The pages are laid out as they are asked for (none yet). Throws db::DbError.
struct Built {
    std::unique_ptr<report::StreamedPages> pages;
    std::optional<QString> refusal;
    ui::Icon refusalIcon = ui::Icon::Exclamation;
    QString refusalTitle;
};
Built build(const report::Request& request, const RunContext& context);

// The same with every page laid out and held: what tests read.
struct BuiltDocument {
    std::optional<report::Document> document;
    std::optional<QString> refusal;
    ui::Icon refusalIcon = ui::Icon::Exclamation;
    QString refusalTitle;
};
BuiltDocument buildDocument(const report::Request& request, const RunContext& context);

// The whole run, as report::send runs a request: failures shown in the common error box,
// refusals in a message box. A request the run does not know fails with report::noReportText().
report::Result run(const report::Request& request, QWidget* parent);

// Makes report::send run the requests of every report defined so far: the CRM lists and the
// documents' reports, at start-up.
void registerReports();

// Defines the report of R (see define) and makes report::send run its requests: for the reports
// another folder keeps beside its windows, at start-up.
template <class R>
void registerReport(const QString& folder)
{
    define<R>(folder);
    report::setRunner(typeid(R), &run);
}

}  // namespace reports
