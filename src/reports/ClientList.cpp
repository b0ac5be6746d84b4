#include "reports/CrmLists.h"
#include "reports/ListParts.h"
#include "reports/Run.h"

#include "crm/ClientRules.h"
#include "platform/Db.h"

#include <algorithm>

namespace reports {

namespace {

using Selection = report::ClientList::Selection;

const QString kColumns = QStringLiteral(
    "c.client, c.denumire, c.telefon1, c.domeniu, c.localitate, c.persoana_legatura, c.email, c.adresa");
// By name, then by code as the registers order codes, so that every run lists alike.
const QString kByName = QStringLiteral(" ORDER BY c.denumire, length(c.client), c.client");

// The statement of the selection over the register `table`, and its values. An agent code
// matches its mark as text (the marks keep it as a number).
std::pair<QString, QVariantList> selectionStatement(const report::ClientList& r, const QString& table)
{
    switch (r.selection) {
    case Selection::Allocated:
        return {QStringLiteral("SELECT %1, a.nume, a.prenume FROM %2 c JOIN RAgenti a ON a.societate=c.societate "
                               "AND a.ex_fin=c.ex_fin AND a.agent=? WHERE c.societate=? AND c.ex_fin=? "
                               "AND c.agent=? AND c.blocare='0'")
                        .arg(kColumns, table) +
                    kByName,
                {r.agent.trimmed().toInt(), r.company, r.year, r.agent.trimmed()}};
    case Selection::Free:
        return {QStringLiteral("SELECT %1 FROM %2 c WHERE c.societate=? AND c.ex_fin=? AND c.agent=? "
                               "AND c.blocare='0'")
                        .arg(kColumns, table) +
                    kByName,
                {r.company, r.year, crm::kNoAgent}};
    case Selection::All:
        // Agent after agent, each one's parties found by his code.
        return {QStringLiteral("SELECT %1, a.nume, a.prenume FROM RAgenti a CROSS JOIN %2 c "
                               "WHERE a.societate=? AND a.ex_fin=? AND c.societate=a.societate "
                               "AND c.ex_fin=a.ex_fin AND c.agent=CAST(a.agent AS VARCHAR(5)) AND c.blocare='0' "
                               "ORDER BY a.nume, a.prenume, a.agent, c.denumire, length(c.client), c.client")
                    .arg(kColumns, table),
                {r.company, r.year}};
    case Selection::Blocked:
        // Whatever their agent: one without a mark ("liber" too) leaves "Repartizare" blank.
        return {QStringLiteral("SELECT %1, a.nume, a.prenume FROM %2 c LEFT JOIN RAgenti a "
                               "ON a.societate=c.societate AND a.ex_fin=c.ex_fin "
                               "AND CAST(a.agent AS VARCHAR(5))=c.agent "
                               "WHERE c.societate=? AND c.ex_fin=? AND c.blocare='1'")
                        .arg(kColumns, table) +
                    kByName,
                {r.company, r.year}};
    }
    return {};
}

}  // namespace

ClientListHeadings clientListHeadings(bool prospects, Selection selection)
{
    if (prospects) return {QStringLiteral("Lista prospectilor"), QStringLiteral("Denumire prospecti")};
    QString title = QStringLiteral("Lista clientilor");
    switch (selection) {
    case Selection::Allocated: title += QStringLiteral(" alocati agentului"); break;
    case Selection::Free: title += QStringLiteral(" liberi"); break;
    case Selection::All: break;
    case Selection::Blocked: title += QStringLiteral(" blocati"); break;
    }
    return {title, QStringLiteral("Denumire client")};
}

report::Layout clientListLayout()
{
    using report::label;
    using report::Format;
    report::Layout l;
    l.caption = QStringLiteral("Clienti");
    l.orientation = QPageLayout::Landscape;
    l.margins.right = 567;
    l.reportHeader = listReportHeader(QStringLiteral("Lista clientilor"), false);

    l.pageHeader.height = 350;
    l.pageHeader.controls = {
        heading(QStringLiteral("Label11"), 0, 0, 600, QStringLiteral("Nr.crt."), report::Align::Right),
        heading(QStringLiteral("Label3"), 650, 0, 3000, QStringLiteral("Denumire client")),
        heading(QStringLiteral("Label16"), 3700, 0, 2450, QStringLiteral("Repartizare")),
        heading(QStringLiteral("Label6"), 6200, 0, 1200, QStringLiteral("Telefon")),
        heading(QStringLiteral("Label43"), 7450, 0, 1700, QStringLiteral("Domeniu activitate")),
        heading(QStringLiteral("Label17"), 9200, 0, 1800, QStringLiteral("Persoana legatura")),
        heading(QStringLiteral("Label5"), 11050, 0, 1900, QStringLiteral("E-mail")),
        heading(QStringLiteral("Label7"), 13000, 0, 2600, QStringLiteral("Adresa")),
        report::line(QStringLiteral("Line1"), {0, 300, 15600, 0}),
    };

    l.detail.height = 260;
    l.detail.controls = {
        value(QStringLiteral("Text7"), 0, 450, QStringLiteral("nrc"), Format::Integer, report::Align::Right),
        label(QStringLiteral("Label4"), {450, 0, 150, 250}, QStringLiteral(".")),
        value(QStringLiteral("Text1"), 650, 3000, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("Text3"), 3700, 1200, QStringLiteral("nume"), Format::Text),
        value(QStringLiteral("Text4"), 4950, 1200, QStringLiteral("prenume"), Format::Text),
        value(QStringLiteral("Text5"), 6200, 1200, QStringLiteral("telefon1"), Format::Text),
        value(QStringLiteral("Text2"), 7450, 1700, QStringLiteral("domeniu"), Format::Text),
        value(QStringLiteral("Text6"), 9200, 1800, QStringLiteral("persoana_legatura"), Format::Text),
        value(QStringLiteral("Text8"), 11050, 1900, QStringLiteral("email"), Format::Text),
        value(QStringLiteral("Text9"), 13000, 2600, QStringLiteral("adresa"), Format::Text),
    };
    l.pageFooter = listPageFooter();
    return l;
}

Prepared prepare(const report::ClientList& request, const RunContext& context)
{
    if (context.ownAgentsOnly()) {
        // Only his own agents' parties, one agent at a time.
        const std::vector<crm::AgentMark> marks =
            crm::userMarks(db::connection(), {request.company, request.year}, context.user);
        const bool own = std::any_of(marks.begin(), marks.end(), [&](const crm::AgentMark& m) {
            return m.code == request.agent.trimmed();
        });
        // No agent asked for lists nobody's parties: nothing to refuse.
        if (request.selection != Selection::Allocated || (!own && !request.agent.trimmed().isEmpty()))
            return {{}, {},
                    request.prospects ? QStringLiteral("Puteti lista doar prospectii agentilor dumneavoastra!")
                                      : QStringLiteral("Puteti lista doar clientii agentilor dumneavoastra!")};
    }

    Prepared p;
    p.layout = clientListLayout();
    const ClientListHeadings headings = clientListHeadings(request.prospects, request.selection);
    p.layout.setCaption(QStringLiteral("Section4"), QStringLiteral("Label1"), headings.title);
    p.layout.setCaption(QStringLiteral("Section2"), QStringLiteral("Label3"), headings.nameHeading);

    const auto [sql, values] = selectionStatement(
        request, crm::tableOf(request.prospects ? crm::Kind::Prospect : crm::Kind::Client));
    if (request.selection != Selection::Allocated || !request.agent.trimmed().isEmpty()) p.rows = numberedRows(sql, values);
    QString selection;
    switch (request.selection) {
    case Selection::Allocated: selection = QStringLiteral("agent_") + request.agent.trimmed(); break;
    case Selection::Free: selection = QStringLiteral("liberi"); break;
    case Selection::All: break;
    case Selection::Blocked: selection = QStringLiteral("blocati"); break;
    }
    p.fileName = listFileName({request.prospects ? QStringLiteral("lista_prospecti") : QStringLiteral("lista_clienti"),
                               selection},
                              context);
    return p;
}

}  // namespace reports
