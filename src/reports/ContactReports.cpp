/*
 * Prepares two printed reports on contacts with clients or prospects: the history of one party,
 * and the activity of one agent. Each checks first whether a limited user may see what is asked,
 * then builds its layout, title and file name, and attaches rows only when the period has both
 * ends. The small helpers at the top turn the client or prospect choice into matching tables,
 * columns and agent types, so one request must pass the same flag to all of them. The history
 * reads a plain statement forward, while the activity is read by key.
 */
#include "reports/CrmLists.h"
#include "reports/ListParts.h"
#include "reports/Run.h"

#include "crm/ClientRules.h"
#include "platform/Db.h"

#include <algorithm>

namespace reports {

namespace {

using report::Align;
using report::Format;

// The section that holds the title, Label1, in both reports; their layouts start with the clients'
// wording and the real title is set here later.
const QString kHeader = QStringLiteral("Section4");

crm::Kind kindOf(bool prospects)
{
    return prospects ? crm::Kind::Prospect : crm::Kind::Client;
}

QString contactTable(bool prospects)
{
    // Goes together with the register that kindOf selects: the contacts are joined to their party
    // by company, year and client code.
    return prospects ? QStringLiteral("RContacte_prospecti") : QStringLiteral("RContacte");
}

// The contact's agent as its mark keeps it: the clients' contacts hold the code as text, the
// prospects' as a number.
QString markOfContact(bool prospects)
{
    // For clients the number 7 is cast to '7' before it is compared. A mark written '07' would
    // find no agent, and the LEFT JOIN then leaves the names null.
    return prospects ? QStringLiteral("g.agent=a.agent") : QStringLiteral("CAST(g.agent AS VARCHAR(5))=a.agent");
}

QVariant agentValue(bool prospects, const QString& agent)
{
    // The bound counterpart of markOfContact: the agent asked for takes the type its contact table
    // keeps, so " 7 " becomes the number 7 for prospects and the text "7" for clients.
    return prospects ? QVariant(agent.trimmed().toInt()) : QVariant(agent.trimmed());
}

// The offer and order of a client's contact; a prospect's contact has none.
QString documentColumns(bool prospects)
{
    // The leading comma belongs to the text, as it is spliced straight after a.obs1; the empty
    // text for prospects leaves the SELECT well formed.
    return prospects ? QString() : QStringLiteral(", a.of_nr, a.of_data, a.com_nr, a.com_data");
}

// The same four columns as documentColumns, as a list for the statement read by key; a change to
// one belongs in the other.
QStringList documentColumnList(bool prospects)
{
    if (prospects) return {};
    return {QStringLiteral("a.of_nr"), QStringLiteral("a.of_data"), QStringLiteral("a.com_nr"), QStringLiteral("a.com_data")};
}

// Has to hold before either end is dereferenced; a period with only one end counts as none.
bool hasPeriod(const RunContext& c)
{
    return c.periodStart && c.periodEnd;
}

// Whether the user may see the party's history. A user limited to his own agents' parties sees
// those of any of his marks; one whose mark the contact windows do not limit (see
// crm::AgentMark::ownOnly) is offered every party there, so he is not refused here either.
bool mayShowHistory(const reports::ContactHistory& r, const RunContext& context)
{
    if (!context.ownAgentsOnly()) return true;
    const std::vector<crm::AgentMark> marks = crm::userMarks(db::connection(), {r.company, r.year}, context.user);
    // A user without any mark passes here, and testing for that first keeps decidingMark from
    // being given an empty list.
    if (marks.empty() || !crm::decidingMark(marks).ownOnly()) return true;
    // A table name cannot be a bound value, so it is put into the text; it comes from the kind of
    // party, while the request's own values are bound.
    db::Query party(QStringLiteral("SELECT agent FROM %1 WHERE societate=? AND ex_fin=? AND client=?")
                        .arg(crm::tableOf(kindOf(r.prospects))));
    // A party with no row in the requested year is refused to a limited user, since there is no
    // agent to compare.
    if (!party.exec({r.company, r.year, r.party}).next()) return false;
    const QString agent = party.text(0).trimmed();
    // One match among all the user's marks is enough, not just the deciding one; a party whose
    // agent is none of them is refused.
    return std::any_of(marks.begin(), marks.end(), [&](const crm::AgentMark& m) { return m.code == agent; });
}

}  // namespace

// The + binds tighter than the ?:, so the party's name is added to the clients' title only.
QString contactHistoryTitle(bool prospects, const QString& partyName)
{
    return prospects ? QStringLiteral("Istoric contacte prospecti")
                     : QStringLiteral("Istoric contacte clienti") + QStringLiteral(" - ") + partyName;
}

// Here the parentheses close the choice first, so the agent's name follows either title.
QString agentActivityTitle(bool prospects, const QString& agentName)
{
    return (prospects ? QStringLiteral("Activitatea cu prospecti a agentului de vanzari:")
                      : QStringLiteral("Activitatea cu clienti a agentului de vanzari:  ")) +
           QLatin1Char(' ') + agentName;
}

report::Layout contactHistoryLayout()
{
    report::Layout l;
    l.caption = QStringLiteral("Contacte");
    l.orientation = QPageLayout::Landscape;
    l.margins.right = 567;
    l.reportHeader = listReportHeader(QStringLiteral("Istoric contacte clienti"), true);

    // The party's headings over its data, the contacts' over theirs.
    l.pageHeader.height = 650;
    // Two rows of captions, at 0 for the party and at 300 for its contacts. They share their left
    // edges with the group header's and the detail's controls below, so a column that moves has to
    // move in both places.
    l.pageHeader.controls = {
        heading(QStringLiteral("Label3"), 0, 0, 1900, QStringLiteral("Domeniu activitate")),
        heading(QStringLiteral("Label6"), 1950, 0, 2650, QStringLiteral("Telefoane")),
        heading(QStringLiteral("Label8"), 4650, 0, 1300, QStringLiteral("Mobil")),
        heading(QStringLiteral("Label43"), 6000, 0, 1250, QStringLiteral("Fax")),
        heading(QStringLiteral("Label5"), 7300, 0, 2300, QStringLiteral("E-mail")),
        heading(QStringLiteral("Label17"), 9650, 0, 2000, QStringLiteral("Persoana legatura")),
        heading(QStringLiteral("Label7"), 11700, 0, 3900, QStringLiteral("Adresa")),
        heading(QStringLiteral("Label11"), 0, 300, 550, QStringLiteral("N.cr."), Align::Right),
        heading(QStringLiteral("Label9"), 600, 300, 1000, QStringLiteral("Data cntc.")),
        heading(QStringLiteral("Label10"), 1650, 300, 850, QStringLiteral("Tip cntc.")),
        heading(QStringLiteral("Label12"), 2550, 300, 4850, QStringLiteral("Observatii")),
        heading(QStringLiteral("Label13"), 7450, 300, 900, QStringLiteral("Oferta nr."), Align::Right),
        heading(QStringLiteral("Label14"), 8400, 300, 1000, QStringLiteral("Data ofrt.")),
        heading(QStringLiteral("Label16"), 9450, 300, 900, QStringLiteral("Cmd nr."), Align::Right),
        heading(QStringLiteral("Label15"), 10400, 300, 1000, QStringLiteral("Data cmd.")),
        heading(QStringLiteral("Label20"), 11450, 300, 1000, QStringLiteral("Data urm.")),
        heading(QStringLiteral("Label21"), 12500, 300, 2450, QStringLiteral("Agent")),
        heading(QStringLiteral("Label22"), 15000, 300, 600, QStringLiteral("Nc"), Align::Right),
        report::line(QStringLiteral("Line1"), {0, 600, 15600, 0}),
    };

    // The statement joins the party's data onto every contact; grouping by its code prints that
    // data once, above the contacts. As the statement asks for one party, there is one group.
    l.groupBy = {QStringLiteral("client")};
    l.groupHeader.height = 300;
    // The two phones and the slash fill the single "Telefoane" caption: 1950 to 3200, 3200 to 3350
    // and 3350 to 4600, which is 1950 + 2650.
    l.groupHeader.controls = {
        value(QStringLiteral("domeniu"), 0, 1900, QStringLiteral("domeniu"), Format::Text),
        value(QStringLiteral("telefon1"), 1950, 1250, QStringLiteral("telefon1"), Format::Text),
        report::label(QStringLiteral("Label18"), {3200, 0, 150, 250}, QStringLiteral("/"), {}, Align::Center),
        value(QStringLiteral("telefon2"), 3350, 1250, QStringLiteral("telefon2"), Format::Text),
        value(QStringLiteral("mobil"), 4650, 1300, QStringLiteral("mobil"), Format::Text),
        value(QStringLiteral("fax"), 6000, 1250, QStringLiteral("fax"), Format::Text),
        value(QStringLiteral("email"), 7300, 2300, QStringLiteral("email"), Format::Text),
        value(QStringLiteral("persoana_legatura"), 9650, 2000, QStringLiteral("persoana_legatura"), Format::Text),
        value(QStringLiteral("adresa"), 11700, 3900, QStringLiteral("adresa"), Format::Text),
    };
    // Set over the finished list, so the slash between the phones turns bold as well.
    for (report::Control& c : l.groupHeader.controls) c.font = boldFont();

    l.detail.height = 260;
    // `nr_crt` is the contact's own number, read from its table, whereas `nrc` is not a column of
    // the statement. The offer and order controls stay in the layout for prospects too, whose
    // statement does not read those four columns.
    l.detail.controls = {
        value(QStringLiteral("nrc"), 0, 400, QStringLiteral("nrc"), Format::Integer, Align::Right),
        report::label(QStringLiteral("Label4"), {400, 0, 150, 250}, QStringLiteral(".")),
        value(QStringLiteral("data_crt"), 600, 1000, QStringLiteral("data_crt"), Format::Date),
        value(QStringLiteral("contact_crt"), 1650, 850, QStringLiteral("contact_crt"), Format::Text),
        value(QStringLiteral("obs1"), 2550, 4850, QStringLiteral("obs1"), Format::Text),
        value(QStringLiteral("of_nr"), 7450, 900, QStringLiteral("of_nr"), Format::Integer, Align::Right),
        value(QStringLiteral("of_data"), 8400, 1000, QStringLiteral("of_data"), Format::Date),
        value(QStringLiteral("com_nr"), 9450, 900, QStringLiteral("com_nr"), Format::Integer, Align::Right),
        value(QStringLiteral("com_data"), 10400, 1000, QStringLiteral("com_data"), Format::Date),
        value(QStringLiteral("data_urm"), 11450, 1000, QStringLiteral("data_urm"), Format::Date),
        value(QStringLiteral("nume"), 12500, 1200, QStringLiteral("nume"), Format::Text),
        value(QStringLiteral("prenume"), 13750, 1200, QStringLiteral("prenume"), Format::Text),
        value(QStringLiteral("nr_crt"), 15000, 600, QStringLiteral("nr_crt"), Format::Integer, Align::Right),
    };
    l.groupFooter.height = 150;
    l.pageFooter = listPageFooter();
    return l;
}

// Unlike the history this has no groups: the contacts of different parties follow one another, so
// each line carries its party's name.
report::Layout agentActivityLayout()
{
    report::Layout l;
    l.caption = QStringLiteral("Activitate agenti");
    l.orientation = QPageLayout::Landscape;
    l.margins.right = 567;
    l.reportHeader = listReportHeader(QStringLiteral("Activitatea cu clienti a agentului de vanzari:  "), true);

    l.pageHeader.height = 350;
    // Captions and detail controls share their left edges, and each column begins 50 after the
    // previous one ends, up to 14400 + 1200 = 15600.
    l.pageHeader.controls = {
        heading(QStringLiteral("Label11"), 0, 0, 550, QStringLiteral("Nr.crt."), Align::Right),
        heading(QStringLiteral("Label9"), 600, 0, 1000, QStringLiteral("Data contact")),
        heading(QStringLiteral("Label10"), 1650, 0, 950, QStringLiteral("Tip contact")),
        heading(QStringLiteral("Label3"), 2650, 0, 2850, QStringLiteral("Client")),
        heading(QStringLiteral("Label12"), 5550, 0, 5000, QStringLiteral("Observatii")),
        heading(QStringLiteral("Label13"), 10600, 0, 800, QStringLiteral("Oferta nr."), Align::Right),
        heading(QStringLiteral("Label14"), 11450, 0, 1000, QStringLiteral("Data ofert.")),
        heading(QStringLiteral("Label16"), 12500, 0, 800, QStringLiteral("Cmd. nr."), Align::Right),
        heading(QStringLiteral("Label15"), 13350, 0, 1000, QStringLiteral("Data cmd.")),
        heading(QStringLiteral("Label20"), 14400, 0, 1200, QStringLiteral("Data urm.")),
        report::line(QStringLiteral("Line1"), {0, 300, 15600, 0}),
    };

    l.detail.height = 260;
    l.detail.controls = {
        value(QStringLiteral("nrc"), 0, 400, QStringLiteral("nrc"), Format::Integer, Align::Right),
        report::label(QStringLiteral("Label4"), {400, 0, 150, 250}, QStringLiteral(".")),
        value(QStringLiteral("data_crt"), 600, 1000, QStringLiteral("data_crt"), Format::Date),
        value(QStringLiteral("contact_crt"), 1650, 950, QStringLiteral("contact_crt"), Format::Text),
        value(QStringLiteral("denumire"), 2650, 2850, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("obs1"), 5550, 5000, QStringLiteral("obs1"), Format::Text),
        value(QStringLiteral("of_nr"), 10600, 800, QStringLiteral("of_nr"), Format::Integer, Align::Right),
        value(QStringLiteral("of_data"), 11450, 1000, QStringLiteral("of_data"), Format::Date),
        value(QStringLiteral("com_nr"), 12500, 800, QStringLiteral("com_nr"), Format::Integer, Align::Right),
        value(QStringLiteral("com_data"), 13350, 1000, QStringLiteral("com_data"), Format::Date),
        value(QStringLiteral("data_urm"), 14400, 1200, QStringLiteral("data_urm"), Format::Date),
    };
    l.pageFooter = listPageFooter();
    return l;
}

Prepared prepare(const reports::ContactHistory& request, const RunContext& context)
{
    // Checked before anything else, so a refused request reads no contacts.
    if (!mayShowHistory(request, context))
        return {{}, {},
                request.prospects ? QStringLiteral("Puteti vedea doar istoricul prospectilor agentilor dumneavoastra!")
                                  : QStringLiteral("Puteti vedea doar istoricul clientilor agentilor dumneavoastra!")};
    Prepared p;
    p.layout = contactHistoryLayout();
    setPeriod(p.layout, context);
    // Stays empty without a period or without contacts; the title then carries no name and the
    // file is named by the party's code.
    QString name;
    if (hasPeriod(context)) {
        // The party's contacts of the period, by date; one whose agent has no mark is listed
        // without a name. Read forward only, not by key: two agents' contacts of the party may
        // share a day and a number, so the order names no row (one party's contacts are few).
        const QString sql =
            QStringLiteral("SELECT c.client, c.denumire, c.domeniu, c.adresa, c.telefon1, c.telefon2, c.mobil, c.fax, "
                           "c.email, c.persoana_legatura, a.data_crt, a.nr_crt, a.contact_crt, a.obs1%1, a.data_urm, "
                           "g.nume, g.prenume FROM %2 c JOIN %3 a ON a.societate=c.societate AND a.ex_fin=c.ex_fin "
                           "AND a.client=c.client LEFT JOIN RAgenti g ON g.societate=a.societate "
                           "AND g.ex_fin=a.ex_fin AND %4 WHERE c.societate=? AND c.ex_fin=? AND c.client=? "
                           "AND a.data_crt>=? AND a.data_crt<=? ORDER BY a.data_crt, a.nr_crt")
                .arg(documentColumns(request.prospects), crm::tableOf(kindOf(request.prospects)),
                     contactTable(request.prospects), markOfContact(request.prospects));
        // The values follow the five question marks in order: company, year, party, then both ends
        // of the period, which are themselves included.
        auto rows = std::make_unique<StatementRows>(
            sql, QVariantList{request.company, request.year, request.party, *context.periodStart, *context.periodEnd});
        // Named in the title only when it has contacts to list.
        if (const report::Row* first = rows->peek()) name = first->value(QStringLiteral("denumire")).toString().trimmed();
        // The name has to be taken before this move, which leaves `rows` null. It was copied out
        // of the first row, so it does not depend on the source afterwards.
        p.source = std::move(rows);
    }
    // Set only now because the name comes from the first row read.
    p.layout.setCaption(kHeader, QStringLiteral("Label1"), contactHistoryTitle(request.prospects, name));
    p.fileName = listFileName({QStringLiteral("istoric_contacte"), name.isEmpty() ? request.party : name}, context);
    return p;
}

Prepared prepare(const reports::AgentActivity& request, const RunContext& context)
{
    // The agent's mark names him in the title and tells whose he is.
    bool isNumber = false;
    // A code that is not a number skips the lookup, as RAgenti keeps its codes as numbers; name
    // and owner then stay empty.
    const int agent = request.agent.trimmed().toInt(&isNumber);
    QString name;
    QString owner;
    if (isNumber) {
        db::Query mark(QStringLiteral("SELECT nume, prenume, utiliz FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?"));
        if (mark.exec({request.company, request.year, agent}).next()) {
            // The two spaces make the name non-empty whenever a mark is found, so the file name
            // falls back to the code only when there is none.
            name = mark.text(0).trimmed() + QStringLiteral("  ") + mark.text(1).trimmed();
            owner = mark.text(2).trimmed();
        }
    }
    // An empty owner covers both an unknown agent and a mark without a user. It is tested on its
    // own because a blank user name would otherwise equal it.
    if (context.ownAgentsOnly() && (owner.isEmpty() || owner != context.user.trimmed()))
        return {{}, {}, QStringLiteral("Puteti lista doar activitatea agentilor dumneavoastra!")};

    Prepared p;
    p.layout = agentActivityLayout();
    setPeriod(p.layout, context);
    p.layout.setCaption(kHeader, QStringLiteral("Label1"), agentActivityTitle(request.prospects, name));
    p.fileName = listFileName({QStringLiteral("activitate_agent"), name.isEmpty() ? request.agent : name}, context);
    // The report goes back with its title and file name but no rows; past this point both ends of
    // the period are dereferenced.
    if (!hasPeriod(context)) return p;

    // The contacts the agent recorded: of one type, then of one party, then of the period; read
    // by key (agent, day, number and party name one contact).
    db::PagedStatement s;
    // The offer and order columns are added for clients only, since the prospects' contacts have
    // none.
    s.columns = QStringList{QStringLiteral("a.client"), QStringLiteral("c.denumire"), QStringLiteral("a.data_crt"),
                            QStringLiteral("a.contact_crt"), QStringLiteral("a.obs1")} +
                documentColumnList(request.prospects) + QStringList{QStringLiteral("a.data_urm")};
    // An inner join on company, year and code: a contact whose party has no row in the register
    // for that year is not listed.
    s.from = QStringLiteral("%1 a JOIN %2 c ON c.societate=a.societate AND c.ex_fin=a.ex_fin AND c.client=a.client")
                 .arg(contactTable(request.prospects), crm::tableOf(kindOf(request.prospects)));
    s.where = QStringLiteral("a.societate=? AND a.ex_fin=? AND a.agent=?");
    // From here on each condition and its value are added together, because the values are matched
    // to the question marks by position. With both filters set the order is company, year, agent,
    // type, party, start, end.
    s.values = {request.company, request.year, agentValue(request.prospects, request.agent)};
    // An absent type means no filter, but one that is present and blank still filters, for
    // contacts with a blank type. The party below works the same way.
    if (request.contactType) {
        s.where += QStringLiteral(" AND a.contact_crt=?");
        s.values << request.contactType->trimmed();
    }
    if (request.party) {
        s.where += QStringLiteral(" AND a.client=?");
        s.values << request.party->trimmed();
    }
    s.where += QStringLiteral(" AND a.data_crt>=? AND a.data_crt<=?");
    s.values << *context.periodStart << *context.periodEnd;
    // The agent is fixed by the WHERE and need not be in the order. Without the client, two
    // parties' contacts with the same day and number would tie, and a read that resumes after the
    // last key could lose one of them.
    s.order = {{QStringLiteral("a.data_crt")}, {QStringLiteral("a.nr_crt")}, {QStringLiteral("a.client")}};
    // Newest first when reversed, and numbered so.
    s.ascending = !request.reverse;
    p.source = std::make_unique<KeysetRows>(std::move(s));
    return p;
}

}  // namespace reports
