/*
 * Prepares the printed list of one company's clients or prospects in one year, for one agent, for
 * no agent, for all agents or for the blocked. The request is first checked against the agents a
 * limited user holds, and a refusal goes back as a message with no rows. Otherwise the layout is
 * built with the clients' captions, two of them are replaced to suit the request, and a row source
 * is attached whose statement depends on the selection. The layout binds columns by their bare
 * names, so the column lists and the controls have to agree.
 */
#include "reports/CrmLists.h"
#include "reports/ListParts.h"
#include "reports/Run.h"

#include "crm/ClientRules.h"
#include "platform/Db.h"

#include <algorithm>

namespace reports {

namespace {

using Selection = reports::ClientList::Selection;

const QStringList kColumns = {
    QStringLiteral("c.client"),    QStringLiteral("c.denumire"),          QStringLiteral("c.telefon1"),
    QStringLiteral("c.domeniu"),   QStringLiteral("c.localitate"),        QStringLiteral("c.persoana_legatura"),
    QStringLiteral("c.email"),     QStringLiteral("c.adresa")};
// Readable only where the FROM joins RAgenti as `a`; the parties' own columns above likewise need
// their register under the alias `c`.
const QStringList kAgentNames = {QStringLiteral("a.nume"), QStringLiteral("a.prenume")};

// By name, then by code as the registers order codes, so that every run lists alike; the code
// makes the order name a row, so the list is read by key a batch at a time.
db::PagedStatement byName(const QString& from, const QString& where, const QVariantList& values, bool agentNames)
{
    // `values` must follow the order of the placeholders in `where`, and `agentNames` may be true
    // only when `from` brings in `a`.
    db::PagedStatement s;
    s.columns = kColumns + (agentNames ? kAgentNames : QStringList());
    s.from = from;
    s.where = where;
    s.values = values;
    // The length goes before the code so that codes kept as text sort like numbers: "9" comes
    // before "10", which plain text order would reverse.
    s.order = {{QStringLiteral("c.denumire"), true}, {QStringLiteral("length(c.client)")}, {QStringLiteral("c.client")}};
    return s;
}

// The rows of the selection over the register `table`. An agent code matches its mark as text
// (the marks keep it as a number).
std::unique_ptr<report::RowSource> selectionRows(const reports::ClientList& r, const QString& table)
{
    const QString c = table + QStringLiteral(" c");
    switch (r.selection) {
    case Selection::Allocated:
        // The join ties only company and year, so a.agent=? is what holds it to one agent; without
        // it each party would repeat once per agent. The code is bound twice: for " 7 " as the
        // number 7 against the agent's row and as the text "7" against the party's mark.
        return std::make_unique<KeysetRows>(
            byName(c + QStringLiteral(" JOIN RAgenti a ON a.societate=c.societate AND a.ex_fin=c.ex_fin"),
                   QStringLiteral("a.agent=? AND c.societate=? AND c.ex_fin=? AND c.agent=? AND c.blocare='0'"),
                   {r.agent.trimmed().toInt(), r.company, r.year, r.agent.trimmed()}, true));
    case Selection::Free:
        // No agent is joined here, so the agent's names cannot be asked for.
        return std::make_unique<KeysetRows>(
            byName(c, QStringLiteral("c.societate=? AND c.ex_fin=? AND c.agent=? AND c.blocare='0'"),
                   {r.company, r.year, crm::kNoAgent}, false));
    case Selection::All: {
        // Agent after agent by their names (few, read first), each one's parties by name, read
        // by key under his code: no index of the parties holds the agents' names.
        db::Query agents(QStringLiteral("SELECT CAST(agent AS VARCHAR(5)), nume, prenume FROM RAgenti "
                                        "WHERE societate=? AND ex_fin=? ORDER BY nume, prenume, agent"));
        agents.exec({r.company, r.year});
        // Each step pairs the agent's code, for the closing c.agent=? that has no value in the
        // list below, with the two names his rows carry. The code is cast to text above because
        // the parties keep it so. A party whose mark matches no row of RAgenti falls under no
        // step.
        std::vector<KeysetRows::Step> steps;
        while (agents.next()) steps.push_back({{agents.value(0)}, {agents.value(1), agents.value(2)}});
        return std::make_unique<KeysetRows>(
            byName(c, QStringLiteral("c.societate=? AND c.ex_fin=? AND c.blocare='0' AND c.agent=?"), {r.company, r.year},
                   false),
            QStringList{QStringLiteral("nume"), QStringLiteral("prenume")}, std::move(steps));
    }
    case Selection::Blocked:
        // Whatever their agent: one without a mark ("liber" too) leaves "Repartizare" blank.
        return std::make_unique<KeysetRows>(
            byName(c + QStringLiteral(" LEFT JOIN RAgenti a ON a.societate=c.societate AND a.ex_fin=c.ex_fin "
                                      "AND CAST(a.agent AS VARCHAR(5))=c.agent"),
                   QStringLiteral("c.societate=? AND c.ex_fin=? AND c.blocare='1'"), {r.company, r.year}, true));
    }
    // Each case above returns, so only a value outside them gets here, and it yields no source.
    return {};
}

}  // namespace

// The selection changes only the clients' title, for example "Lista clientilor blocati"; prospects
// have one title for every selection.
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
    // Each column starts 50 after the end of the one before (650 + 3000 + 50 = 3700), and the last
    // ends at 15600, the length of the line.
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
    // "Repartizare" spans two fields: 3700 to 4900 for one name and 4950 to 6150 for the other.
    // The column `nrc` is in none of the statements here.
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

Prepared prepare(const reports::ClientList& request, const RunContext& context)
{
    if (context.ownAgentsOnly()) {
        // Only his own agents' parties, one agent at a time.
        const std::vector<crm::AgentMark> marks =
            crm::userMarks(db::connection(), {request.company, request.year}, context.user);
        // The codes are compared as text, so "07" is not the mark "7". For a limited user the
        // selections other than Allocated are refused whatever this finds.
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

    // Allocated with a blank agent gets no source; a blank code would otherwise be turned into the
    // number 0 and looked up as an agent.
    if (request.selection != Selection::Allocated || !request.agent.trimmed().isEmpty())
        p.source = selectionRows(request, crm::tableOf(request.prospects ? crm::Kind::Prospect : crm::Kind::Client));
    // The part of the file name that tells the selections apart: agent 7 gives "agent_7", and All
    // leaves it empty.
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
