// What the CRM lists print, read from the page model on the engine under test: the client and
// prospect list in its four selections, a party's contact history and an agent's activity, the
// refusals of a user limited to his own agents, and the indexes their statements read.

#include "PlanCheck.h"
#include "Statements.h"
#include "TestDb.h"
#include "reports/CrmLists.h"
#include "platform/Paths.h"
#include "reports/ListParts.h"
#include "reports/Run.h"

#include <QtTest>

using testsupport::TestDb;
using Selection = reports::ClientList::Selection;

// The data tables below keep these two types as columns, which QTest stores by meta-type and
// QFETCH reads back by the same type.
Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(report::Request)

namespace {

const QString kYear = QStringLiteral("2026");
// The print date is fixed and handed to contextFor, so the dates expected in file names, such as
// 10.04.2026, do not depend on the clock.
const QDate kToday(2026, 4, 10);

// S1 in 2026. Agent 7 Popescu Ion is ION's mark (limited to his own parties), 3 Barbu Ana is
// ANA's (a supervisor's mark). SEF sees everything; ION has the agents' rights; ANA and NOU have
// no rights row. SEF and ION report on March, ANA and NOU have no settings row.
void shop(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    // The period is what the contact tests filter by. Since ANA and NOU get no row here, a test
    // can ask for a report without a period, or insert a settings row of its own for NOU.
    for (const char* user : {"SEF", "ION"})
        db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate, data_inc, data_sf) VALUES (?, ?, ?, ?, ?)")
            .exec({user, kYear, "S1", QDate(2026, 3, 1), QDate(2026, 3, 31)});
    t.addRights("SEF", "S");
    t.addRights("ION", "A");
    // Agent 9 is deliberately given no mark, although a client and two contacts below carry that
    // number. The tests use it to tell lists that need the mark from those that print the row with
    // a blank name.
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
    mark.exec({"S1", kYear, 7, "Popescu", "Ion", "ION", "A"});
    mark.exec({"S1", kYear, 3, "Barbu", "Ana", "ANA", "S"});

    // The agent is text here, a number or "liber" for a party nobody holds, while RAgenti gets a
    // number. That is why the reference statements further down cast one to the other.
    db::Query party(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, domeniu, agent, blocare) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Beta has the lower code and Alfa the lower name, so a list ordered by code instead of by
    // name would show up as Beta, Alfa.
    party.exec({"S1", kYear, "1", "Beta", "AUTO", "7", "0"});
    party.exec({"S1", kYear, "2", "Alfa", "AUTO", "7", "0"});
    party.exec({"S1", kYear, "3", "Gama", "ALIM", "3", "0"});
    party.exec({"S1", kYear, "4", "Delta", "ALIM", "liber", "0"});
    party.exec({"S1", kYear, "5", "Epsilon", "ALIM", "liber", "1"});
    party.exec({"S1", kYear, "6", "Zeta", "ALIM", "3", "1"});
    party.exec({"S1", kYear, "7", "Eta", "ALIM", "9", "0"});  // an agent without a mark
    party.exec({"S1", "2025", "8", "Anul trecut", "ALIM", "7", "0"});
    db::Query prospect(f, "INSERT INTO RProspecti (societate, ex_fin, client, denumire, domeniu, agent, blocare) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    prospect.exec({"S1", kYear, "1", "Omega", "AUTO", "7", "0"});
    prospect.exec({"S1", kYear, "2", "Psi", "AUTO", "liber", "0"});
    prospect.exec({"S1", kYear, "3", "Chi", "AUTO", "liber", "1"});

    db::Query contact(f, "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, "
                         "obs1, of_nr, of_data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A null that still carries the date type, bound for contacts without an offer.
    const QVariant noDate(QMetaType(QMetaType::QDate));
    // The contacts of client 1 stand on both sides of the March period: 28 February and 1 April
    // fall one day outside it, 1 March and 31 March exactly on its bounds. An off-by-one in either
    // bound changes the expected lists.
    contact.exec({"S1", kYear, "7", "1", QDate(2026, 2, 28), 1, "1", "inainte", 0, noDate});
    contact.exec({"S1", kYear, "7", "1", QDate(2026, 3, 1), 1, "1", "inceput", 0, noDate});
    contact.exec({"S1", kYear, "7", "1", QDate(2026, 3, 15), 2, "2", "a doua", 0, noDate});
    // Same day as the row before but a lower number, and inserted later, so the history must sort
    // by number within a day to put "fara marca" ahead of "a doua".
    contact.exec({"S1", kYear, "9", "1", QDate(2026, 3, 15), 1, "2", "fara marca", 0, noDate});
    contact.exec({"S1", kYear, "3", "1", QDate(2026, 3, 31), 1, "1", "sfarsit", 0, noDate});
    contact.exec({"S1", kYear, "7", "1", QDate(2026, 4, 1), 1, "1", "dupa", 0, noDate});
    // The one contact with an offer number other than 0. It shows that the offer column follows
    // its own row when the order is reversed or a filter is applied.
    contact.exec({"S1", kYear, "7", "2", QDate(2026, 3, 10), 1, "1", "alfa", 12, QDate(2026, 3, 9)});
    db::Query prospectContact(f, "INSERT INTO RContacte_prospecti (societate, ex_fin, agent, client, data_crt, "
                                 "nr_crt, contact_crt, obs1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    prospectContact.exec({"S1", kYear, 7, "1", QDate(2026, 3, 5), 1, "1", "p1"});
    prospectContact.exec({"S1", kYear, 9, "1", QDate(2026, 3, 6), 1, "1", "p2"});
    // Dated outside March, so it must be missing from both the prospect history and the agent's
    // activity with prospects.
    prospectContact.exec({"S1", kYear, 7, "1", QDate(2026, 5, 6), 1, "1", "p3"});
    t.openSessionAsAdmin();
}

// Returns the document and the refusal together, so a test that expects a refusal can look at it;
// document() below ends the run in that case.
reports::BuiltDocument built(const report::Request& request, const QString& user)
{
    return reports::buildDocument(request, reports::contextFor(request, user, kToday));
}

// The page model, failing the test when the run refused.
report::Document document(const report::Request& request, const QString& user = QStringLiteral("SEF"))
{
    reports::BuiltDocument b = built(request, user);
    // QVERIFY returns without a value and so does not fit a function that returns a document.
    // qFatal ends the whole test program instead, which also keeps the dereference below from
    // running on an empty optional.
    if (!b.document) qFatal("refused: %s", qPrintable(b.refusal.value_or(QString())));
    return *b.document;
}

QString title(const report::Document& d)
{
    // value(0) gives an empty string when the page has no Label1, so the comparison in the caller
    // fails normally instead of reading past the end of the list.
    return d.textsOf("Label1").value(0);
}

reports::ClientList clientList(bool prospects, Selection selection, const QString& agent = QString())
{
    // The members are filled by position, so this and the two helpers below depend on the order in
    // which the request types declare them. The last member is left at its empty value.
    reports::ClientList r{"S1", kYear, prospects, selection, agent, {}};
    return r;
}

reports::ContactHistory history(bool prospects, const QString& party)
{
    return {"S1", kYear, prospects, party, {}};
}

// std::nullopt means no filter on that field. The contact type comes before the party and both are
// strings, so they are easy to swap: a fourth argument "1" asks for contacts of type 1, while
// std::nullopt followed by "1" asks for those with party 1.
reports::AgentActivity activity(bool prospects, const QString& agent, bool reverse = false,
                               std::optional<QString> type = std::nullopt, std::optional<QString> party = std::nullopt)
{
    return {"S1", kYear, prospects, agent, reverse, type, party, {}};
}

}  // namespace

// QTest runs the private slots in the order declared and feeds each test from the slot of the same
// name ending in _data. Tests that need rows create their own TestDb and call shop() first, so
// rows one test adds do not reach the next.
class TstCrmReports : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the other slots, so the user folders are set apart before a document or
    // a path is asked for.
    void initTestCase() { testsupport::isolateUserFolders(); }
    void clientListHeadings_data();
    void clientListHeadings();
    void clientListSelections_data();
    void clientListSelections();
    void contactHistory();
    void prospectHistoryAndNoPeriod();
    void agentActivity_data();
    void agentActivity();
    void limitedToOwnAgents_data();
    void limitedToOwnAgents();
    void statementsReadIndexes();
    void listsReadByKeyAsOneOrderedStatement();
    void aNewUsersListsKeepOffThePaperEdge();
    void pdfNames_data();
    void pdfNames();
};

void TstCrmReports::clientListHeadings_data()
{
    QTest::addColumn<bool>("prospects");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    const QString clients = "Denumire client";
    QTest::newRow("alocati") << false << Selection::Allocated << "Lista clientilor alocati agentului" << clients;
    QTest::newRow("liberi") << false << Selection::Free << "Lista clientilor liberi" << clients;
    QTest::newRow("toti") << false << Selection::All << "Lista clientilor" << clients;
    QTest::newRow("blocati") << false << Selection::Blocked << "Lista clientilor blocati" << clients;
    // Prospects have one title and one heading whatever the selection, so the four rows differ
    // just in the number put into their names.
    for (Selection s : {Selection::Allocated, Selection::Free, Selection::All, Selection::Blocked})
        QTest::addRow("prospecti %d", int(s)) << true << s << "Lista prospectilor" << "Denumire prospecti";
}

void TstCrmReports::clientListHeadings()
{
    QFETCH(bool, prospects);
    QFETCH(Selection, selection);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    // Calls the heading function directly, without a database. clientListSelections() then checks
    // that the printed page carries the same two texts.
    const reports::ClientListHeadings h = reports::clientListHeadings(prospects, selection);
    QCOMPARE(h.title, title);
    QCOMPARE(h.nameHeading, heading);
}

void TstCrmReports::clientListSelections_data()
{
    QTest::addColumn<bool>("prospects");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("agents");  // "Repartizare": the agent's family name
    // Not blocked, of that agent, by name; another year's client stays out.
    QTest::newRow("alocati") << false << Selection::Allocated << "7" << QStringList{"Alfa", "Beta"}
                             << QStringList{"Popescu", "Popescu"};
    // An allocated list with no agent chosen is an empty document, not a refusal and not a list of
    // every agent's clients.
    QTest::newRow("alocati fara agent") << false << Selection::Allocated << "" << QStringList{} << QStringList{};
    // Epsilon is free as well but blocked, so Delta stands alone. The expected agent list holds
    // one empty string rather than nothing: the field is printed on the row, with no text in it.
    QTest::newRow("liberi") << false << Selection::Free << "" << QStringList{"Delta"} << QStringList{""};
    // By the agents' names, then by name; an agent without a mark is nobody's.
    QTest::newRow("toti") << false << Selection::All << "" << QStringList{"Gama", "Alfa", "Beta"}
                          << QStringList{"Barbu", "Popescu", "Popescu"};
    // Whatever the agent: "liber" too, with "Repartizare" blank.
    QTest::newRow("blocati") << false << Selection::Blocked << "" << QStringList{"Epsilon", "Zeta"}
                             << QStringList{"", "Barbu"};
    QTest::newRow("prospecti alocati") << true << Selection::Allocated << "7" << QStringList{"Omega"}
                                       << QStringList{"Popescu"};
    QTest::newRow("prospecti liberi") << true << Selection::Free << "" << QStringList{"Psi"} << QStringList{""};
    // Psi is free and Chi is blocked, which leaves Omega. As with clients, this selection covers
    // the parties of agents that have a mark, not the whole register.
    QTest::newRow("prospecti toti") << true << Selection::All << "" << QStringList{"Omega"} << QStringList{"Popescu"};
    QTest::newRow("prospecti blocati") << true << Selection::Blocked << "" << QStringList{"Chi"} << QStringList{""};
}

void TstCrmReports::clientListSelections()
{
    QFETCH(bool, prospects);
    QFETCH(Selection, selection);
    QFETCH(QString, agent);
    QFETCH(QStringList, names);
    QFETCH(QStringList, agents);
    TestDb t;
    shop(t);
    const report::Document d = document(clientList(prospects, selection, agent));
    QCOMPARE(d.caption, QString("Clienti"));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    const reports::ClientListHeadings h = reports::clientListHeadings(prospects, selection);
    QCOMPARE(title(d), h.title);
    // Comparing with a list of one entry checks the text and also that it appears once in the
    // document.
    QCOMPARE(d.textsOf("Label3"), QStringList{h.nameHeading});
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Text1"), names);
    QCOMPARE(d.textsOf("Text3"), agents);
    QStringList numbers;
    // Row numbers run from 1 to the number of names. For the case without an agent the loop does
    // not run, so the test then demands that no number is printed, while the headings checked
    // above must still be there.
    for (int i = 1; i <= names.size(); ++i) numbers << QString::number(i);
    QCOMPARE(d.textsOf("Text7"), numbers);
}

void TstCrmReports::contactHistory()
{
    TestDb t;
    shop(t);
    const report::Document d = document(history(false, "1"));
    QCOMPARE(d.caption, QString("Contacte"));
    QCOMPARE(title(d), QString("Istoric contacte clienti - Beta"));
    QCOMPARE(d.textsOf("Label30"), QStringList{"01.03.2026"});
    QCOMPARE(d.textsOf("Label31"), QStringList{"31.03.2026"});
    // The period's bounds included, by date then number; the contact of an agent without a mark kept.
    QCOMPARE(d.textsOf("obs1"), (QStringList{"inceput", "fara marca", "a doua", "sfarsit"}));
    // Follows the notes row by row: the second contact belongs to agent 9, who has no mark, so his
    // name is blank but his row keeps its place.
    QCOMPARE(d.textsOf("nume"), (QStringList{"Popescu", "", "Popescu", "Barbu"}));
    // This is a running number over the printed rows, not the stored one: the four contacts are
    // stored with numbers 1, 1, 2 and 1.
    QCOMPARE(d.textsOf("nrc"), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(d.textsOf("data_crt"), (QStringList{"01.03.2026", "15.03.2026", "15.03.2026", "31.03.2026"}));
    // The party's data once, over its contacts.
    QCOMPARE(d.textsOf("domeniu"), QStringList{"AUTO"});

    // A party with no contact in the period: nothing, and no name after the title.
    const report::Document none = document(history(false, "3"));
    // Client 3 exists as Gama, yet the title ends after the dash: without a contact in the period
    // the name is not printed. pdfNames() relies on the same case, where the file name falls back
    // to the code.
    QCOMPARE(title(none), QString("Istoric contacte clienti - "));
    QVERIFY(none.textsOf("obs1").isEmpty());
}

void TstCrmReports::prospectHistoryAndNoPeriod()
{
    TestDb t;
    shop(t);
    const report::Document d = document(history(true, "1"));
    // Unlike the history of a client, the title does not name the party, even though contacts are
    // listed.
    QCOMPARE(title(d), QString("Istoric contacte prospecti"));
    QCOMPARE(d.textsOf("obs1"), (QStringList{"p1", "p2"}));
    QCOMPARE(d.textsOf("nume"), (QStringList{"Popescu", ""}));
    // Prospect contacts have no offer number and print a blank, whereas client contacts without an
    // offer print "0", as agentActivity_data() expects.
    QCOMPARE(d.textsOf("of_nr"), (QStringList{"", ""}));

    // Without a report period nothing is listed and the period is blank.
    t.addRights("NOU", "S");
    // NOU has the rights but no settings row, so the run must still give a document with blank
    // dates; a refusal here would end the program in document().
    const report::Document blank = document(history(false, "1"), "NOU");
    QVERIFY(blank.textsOf("obs1").isEmpty());
    QCOMPARE(blank.textsOf("Label30"), QStringList{""});
    QCOMPARE(blank.textsOf("Label31"), QStringList{""});
}

void TstCrmReports::agentActivity_data()
{
    // QTest checks that a streamed value has exactly the type of its column, so the rows wrap each
    // list in report::Request instead of passing the concrete type.
    QTest::addColumn<report::Request>("request");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QStringList>("parties");
    QTest::addColumn<QStringList>("offers");
    // The three spaces after the colon are part of the expected text. The title for prospects has
    // a single space there, and both are compared exactly.
    const QString clients = "Activitatea cu clienti a agentului de vanzari:   Popescu  Ion";
    // The agent recorded on each contact, within the period.
    QTest::newRow("cronologic") << report::Request(activity(false, "7")) << clients
                                << QStringList{"inceput", "alfa", "a doua"} << QStringList{"Beta", "Alfa", "Beta"}
                                << QStringList{"0", "12", "0"};
    // The same three contacts as above, in reverse. The parties and offers read the same both ways
    // because Alfa is in the middle, so the notes are what prove the order.
    QTest::newRow("invers") << report::Request(activity(false, "7", true)) << clients
                            << QStringList{"a doua", "alfa", "inceput"} << QStringList{"Beta", "Alfa", "Beta"}
                            << QStringList{"0", "12", "0"};
    QTest::newRow("un tip") << report::Request(activity(false, "7", false, "1")) << clients
                            << QStringList{"inceput", "alfa"} << QStringList{"Beta", "Alfa"} << QStringList{"0", "12"};
    QTest::newRow("un client") << report::Request(activity(false, "7", false, std::nullopt, "2")) << clients
                               << QStringList{"alfa"} << QStringList{"Alfa"} << QStringList{"12"};
    // Both filters must hold at once: client 1 has "inceput" and "a doua" with this agent in
    // March, and type 2 leaves the latter.
    QTest::newRow("un tip, un client") << report::Request(activity(false, "7", true, "2", "1")) << clients
                                       << QStringList{"a doua"} << QStringList{"Beta"} << QStringList{"0"};
    // The contact p2 falls in the period too but was recorded by agent 9, so it does not belong to
    // this activity.
    QTest::newRow("prospecti") << report::Request(activity(true, "7"))
                               << "Activitatea cu prospecti a agentului de vanzari: Popescu  Ion"
                               << QStringList{"p1"} << QStringList{"Omega"} << QStringList{""};
}

void TstCrmReports::agentActivity()
{
    QFETCH(report::Request, request);
    QFETCH(QString, title);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, parties);
    QFETCH(QStringList, offers);
    TestDb t;
    shop(t);
    const report::Document d = document(request);
    QCOMPARE(d.caption, QString("Activitate agenti"));
    // The column fetched above is also called title and hides the helper, so the helper needs the
    // leading colons.
    QCOMPARE(::title(d), title);
    QCOMPARE(d.textsOf("obs1"), notes);
    QCOMPARE(d.textsOf("denumire"), parties);
    QCOMPARE(d.textsOf("of_nr"), offers);
    // Numbered in the order listed: reversed, 1 is the newest.
    QStringList numbers;
    for (int i = 1; i <= notes.size(); ++i) numbers << QString::number(i);
    QCOMPARE(d.textsOf("nrc"), numbers);
}

void TstCrmReports::limitedToOwnAgents_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<report::Request>("request");
    QTest::addColumn<QString>("refusal");  // empty: printed
    const QString clients = "Puteti lista doar clientii agentilor dumneavoastra!";
    const QString activities = "Puteti lista doar activitatea agentilor dumneavoastra!";
    // ION's own mark is agent 7, so requests for 7 pass and requests for 3 are refused. A refusal
    // is compared by its full text, which differs between clients, prospects, activity and
    // history.
    QTest::newRow("lista, agentul lui") << "ION" << report::Request(clientList(false, Selection::Allocated, "7")) << "";
    QTest::newRow("lista, alt agent") << "ION" << report::Request(clientList(false, Selection::Allocated, "3"))
                                      << clients;
    // No agent chosen: the empty list of nobody's parties, nothing to refuse.
    QTest::newRow("lista, niciun agent") << "ION" << report::Request(clientList(false, Selection::Allocated)) << "";
    // The free, full and blocked lists reach beyond one agent's parties, so a limited user is
    // refused them outright instead of getting a shortened list.
    QTest::newRow("lista, liberi") << "ION" << report::Request(clientList(false, Selection::Free)) << clients;
    QTest::newRow("lista, toti") << "ION" << report::Request(clientList(false, Selection::All)) << clients;
    QTest::newRow("lista, blocati") << "ION" << report::Request(clientList(false, Selection::Blocked)) << clients;
    QTest::newRow("prospecti, alt agent") << "ION" << report::Request(clientList(true, Selection::Allocated, "3"))
                                          << "Puteti lista doar prospectii agentilor dumneavoastra!";
    // What counts is whose client it is, not who recorded the contacts: client 1 belongs to agent
    // 7, and its history is allowed although agents 3 and 9 have contacts in it.
    QTest::newRow("istoric, clientul lui") << "ION" << report::Request(history(false, "1")) << "";
    QTest::newRow("istoric, alt client") << "ION" << report::Request(history(false, "3"))
                                         << "Puteti vedea doar istoricul clientilor agentilor dumneavoastra!";
    // No rights row gives the least rights; but a supervisor's mark lets the contact windows
    // offer him every party, so its history is not refused.
    QTest::newRow("istoric, marca de supervizor") << "ANA" << report::Request(history(false, "1")) << "";
    QTest::newRow("activitate, agentul lui") << "ION" << report::Request(activity(false, "7")) << "";
    QTest::newRow("activitate, alt agent") << "ION" << report::Request(activity(false, "3")) << activities;
    // An agent number without a mark is nobody's, so it is treated like another user's agent and
    // refused.
    QTest::newRow("activitate, agent fara marca") << "ION" << report::Request(activity(false, "9")) << activities;
}

void TstCrmReports::limitedToOwnAgents()
{
    QFETCH(QString, user);
    QFETCH(report::Request, request);
    QFETCH(QString, refusal);
    TestDb t;
    shop(t);
    const reports::BuiltDocument b = built(request, user);
    // A missing refusal is read as an empty string so it can be compared with the table. The next
    // check then demands a document exactly when no refusal is expected, so a run may not end with
    // both or with neither.
    QCOMPARE(b.refusal.value_or(QString()), refusal);
    QCOMPARE(b.document.has_value(), refusal.isEmpty());
}

void TstCrmReports::aNewUsersListsKeepOffThePaperEdge()
{
    TestDb t;
    shop(t);
    // The row the user administration makes: his name, year and period, the rest as installed.
    db::Query(t.fixture(), "INSERT INTO RSetari (utiliz, ex_fin, data_inc, data_sf) VALUES (?, ?, ?, ?)")
        .exec({"NOU", kYear, QDate(2026, 1, 1), QDate(2026, 12, 31)});
    t.addRights("NOU", "S");
    const reports::ClientList request = clientList(false, Selection::All);
    // The context is built here as well, apart from the one document() makes for itself, so that
    // the margins taken from the settings can be checked before their effect on the page.
    const reports::RunContext c = reports::contextFor(request, "NOU", kToday);
    QCOMPARE(c.print.margins.top, 567);
    QCOMPARE(c.print.margins.bottom, 567);
    QCOMPARE(c.print.margins.left, 567);
    const report::Document d = document(request, "NOU");
    // The title must start exactly at the corner given by the left and top margins, and Label26
    // must end above the bottom margin.
    QCOMPARE(d.pages[0].first("Label1")->rect.topLeft(), QPoint(567, 567));
    QCOMPARE(d.pages[0].first("Label26")->rect.bottom() < d.pageSize.height() - 567, true);
}

void TstCrmReports::statementsReadIndexes()
{
    // The index each report's statement reads its large table by, on SQLite (PostgreSQL picks
    // among the indexes by the few rows here; it is only held to reading none whole).
    const std::vector<std::pair<report::Request, QString>> cases = {
        {clientList(false, Selection::Allocated, "7"), "IX_RClienti_blocare_agent"},
        {clientList(false, Selection::Free), "IX_RClienti_blocare_agent"},
        {clientList(false, Selection::All), "IX_RClienti_blocare_agent"},
        {clientList(false, Selection::Blocked), "IX_RClienti_blocare"},
        {clientList(true, Selection::Blocked), "IX_RProspecti_blocare"},
        {history(false, "1"), "IX_RContacte_client"},
        {history(true, "1"), "IX_RContacte_prospecti_client"},
        {activity(false, "7", true, "1"), "IX_RContacte_agent"},
        {activity(true, "7"), "IX_RContacte_prospecti_agent"},
        {activity(false, "7", false, std::nullopt, "1"), "IX_RContacte"},
    };
    TestDb t;
    shop(t);
    for (const auto& [request, index] : cases) {
        // Built before the recorder below, so that the statements recorded belong to building the
        // document and not to working out the user's context.
        const reports::RunContext context = reports::contextFor(request, "SEF", kToday);
        testsupport::Statements seen;
        QVERIFY(reports::buildDocument(request, context).document);
        // The statements that read the registers and contacts ("every client": one per agent).
        static const QRegularExpression large("\\b(RClienti|RProspecti|RContacte|RContacte_prospecti)\\b");
        // Counted so that a case in which no statement matched the table names fails, instead of
        // passing because the loop had nothing to check.
        int reads = 0;
        for (const auto& [sql, values] : seen.seen) {
            if (!sql.contains(large)) continue;
            ++reads;
            // The plan is asked for with the values the statement ran with, and each statement
            // that reads a large table has to pass, not just one per report.
            const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
            QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join('\n') + '\n' + check.plan));
            // The closing word boundary matters because an underscore counts as part of a word:
            // IX_RContacte does not match IX_RContacte_agent, and IX_RClienti_blocare does not
            // match IX_RClienti_blocare_agent.
            if (t.engine() == db::Engine::Sqlite)
                QVERIFY2(check.plan.contains(QRegularExpression("INDEX " + index + "\\b")),
                         qPrintable(index + '\n' + check.plan));
        }
        QVERIFY(reads > 0);
    }
}

// The lists read by key a batch at a time print the rows one ordered statement gives, in its
// order: names repeated (then by code, "9" before "10"), empty and missing names, agents of one
// name, an agent without a name, batches ending inside a run of one name.
void TstCrmReports::listsReadByKeyAsOneOrderedStatement()
{
    TestDb t;
    shop(t);
    QSqlDatabase f = t.fixture();
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // A second Barbu Ana beside agent 3. With both names equal, the agent number has to decide, so
    // the clients of 3 come before those of 5 and the two groups must not mix.
    mark.exec({"S1", kYear, 5, "Barbu", "Ana", "ANA2", "A"});
    // The family name is a typed null, not an empty string, so the full list has to carry on past
    // a null in its first sort key.
    mark.exec({"S1", kYear, 12, QVariant(QMetaType(QMetaType::QString)), "Fara", "X", "A"});
    db::Query party(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, domeniu, agent, blocare, telefon1) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none(QMetaType(QMetaType::QString));
    // Starts above the codes shop() uses. The step further down gives pairs 78 apart: 20, 21, 98,
    // 99, 176, 177 and so on up to 1503. The blocked copies, 1000 higher, never land on one of
    // these.
    int code = 20;
    for (const char* agent : {"7", "3", "5", "12", "liber"}) {
        for (const QVariant& name : {QVariant("Beta"), QVariant("Beta"), QVariant("Beta"), QVariant(""), none, none,
                                     QVariant("Alfa"), QVariant("Zeta")}) {
            // The telephone says the code, so rows of one name show their order.
            party.exec({"S1", kYear, QString::number(code), name, "ALIM", agent, "0", QString::number(code)});
            party.exec({"S1", kYear, QString::number(code + 1000), name, "ALIM", agent, "1", QString::number(code + 1000)});
            code += code % 3 == 0 ? 77 : 1;  // codes of two and three digits mixed
        }
    }
    const QString columns = "c.client, c.denumire, c.telefon1, c.domeniu, c.localitate, c.persoana_legatura, c.email, c.adresa";
    // The length comes first so that text codes sort as numbers. Agent 12 gets three clients named
    // Beta with codes 956, 957 and 1034; as plain text 1034 would come first, by length it comes
    // last.
    const QString byName = " ORDER BY c.denumire, length(c.client), c.client";
    // Each case pairs a request with a single statement giving the same rows. The joins differ on
    // purpose: the full list joins agents strictly, dropping "liber" and agent 9, while the
    // blocked list uses a left join, so a free client stays with no agent name. The allocated list
    // binds the agent twice, as the number 7 for the mark and as the text "7" for the client.
    const std::vector<std::tuple<const char*, reports::ClientList, QString, QVariantList>> cases = {
        {"every client", clientList(false, Selection::All),
         "SELECT " + columns + ", a.nume, a.prenume FROM RAgenti a CROSS JOIN RClienti c WHERE a.societate=? "
         "AND a.ex_fin=? AND c.societate=a.societate AND c.ex_fin=a.ex_fin AND c.agent=CAST(a.agent AS VARCHAR(5)) "
         "AND c.blocare='0' ORDER BY a.nume, a.prenume, a.agent, c.denumire, length(c.client), c.client",
         {"S1", kYear}},
        {"blocked", clientList(false, Selection::Blocked),
         "SELECT " + columns + ", a.nume, a.prenume FROM RClienti c LEFT JOIN RAgenti a ON a.societate=c.societate "
         "AND a.ex_fin=c.ex_fin AND CAST(a.agent AS VARCHAR(5))=c.agent WHERE c.societate=? AND c.ex_fin=? "
         "AND c.blocare='1'" + byName,
         {"S1", kYear}},
        {"free", clientList(false, Selection::Free),
         "SELECT " + columns + " FROM RClienti c WHERE c.societate=? AND c.ex_fin=? AND c.agent=? AND c.blocare='0'" + byName,
         {"S1", kYear, "liber"}},
        {"of agent 7", clientList(false, Selection::Allocated, "7"),
         "SELECT " + columns + ", a.nume, a.prenume FROM RClienti c JOIN RAgenti a ON a.societate=c.societate "
         "AND a.ex_fin=c.ex_fin AND a.agent=? WHERE c.societate=? AND c.ex_fin=? AND c.agent=? AND c.blocare='0'" + byName,
         {7, "S1", kYear, "7"}},
    };
    // Shares agent, day and number with "a doua" but belongs to client 2, so the party code alone
    // decides which of the two comes first.
    db::Query(f, "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, obs1) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", kYear, "7", "2", QDate(2026, 3, 15), 2, "1", "la fel"});
    // With one row per batch every row is a batch end, and with two or three the runs of equal
    // names are cut at different places. A wrong resume point would skip or repeat a row.
    for (const int batch : {1, 2, 3}) {
        reports::KeysetRows::setBatchRows(batch);
        for (const auto& [name, request, sql, values] : cases) {
            const report::Rows expected = reports::numberedRows(sql, values);
            // Guards against two empty lists comparing equal. The shortest reference list is the
            // free one with nine rows: Delta and the eight added above.
            QVERIFY2(expected.size() >= 8, name);
            QStringList names, codes, agents, numbers;
            for (const report::Row& r : expected) {
                // Formatted as text just like the printed field, so null and empty names compare
                // by what appears on paper and not by their stored value.
                names << report::formatValue(r.value("denumire"), report::Format::Text);
                codes << report::formatValue(r.value("telefon1"), report::Format::Text);
                agents << report::formatValue(r.value("nume"), report::Format::Text);
                numbers << QString::number(r.value("nrc").toInt());
            }
            const report::Document d = document(request);
            QCOMPARE(d.textsOf("Text1"), names);
            QCOMPARE(d.textsOf("Text5"), codes);
            QCOMPARE(d.textsOf("Text3"), agents);
            QCOMPARE(d.textsOf("Text7"), numbers);
        }
        // An agent's contacts either way: of one day and number under two parties too.
        for (const bool reverse : {true, false}) {
            // The bounds are the March period of SEF, for whom document() runs by default. The
            // direction is put on all three sort keys, so the reversed list must be the exact
            // mirror of the other, ties included.
            const report::Rows expected = reports::numberedRows(
                QString("SELECT a.obs1 FROM RContacte a WHERE a.societate=? AND a.ex_fin=? AND a.agent=? AND "
                        "a.data_crt>=? AND a.data_crt<=? ORDER BY a.data_crt %1, a.nr_crt %1, a.client %1")
                    .arg(reverse ? "DESC" : "ASC"),
                {"S1", kYear, "7", QDate(2026, 3, 1), QDate(2026, 3, 31)});
            QStringList notes;
            for (const report::Row& r : expected) notes << r.value("obs1").toString();
            // Four are expected: "inceput", "alfa", "a doua" and "la fel". Fewer would mean that
            // the tie added above is not being tested.
            QVERIFY(notes.size() >= 4);
            QCOMPARE(document(activity(false, "7", reverse)).textsOf("obs1"), notes);
        }
    }
    // The batch size is set on the class, not on a request, so it would otherwise carry over into
    // the tests that run after this one.
    reports::KeysetRows::setBatchRows(0);
}

void TstCrmReports::pdfNames_data()
{
    QTest::addColumn<report::Request>("request");
    QTest::addColumn<QString>("name");
    // The list's kind, what it lists and the print date, made safe for a file name.
    QTest::newRow("an agent's clients") << report::Request(clientList(false, Selection::Allocated, "7"))
                                        << "lista_clienti_agent_7_10.04.2026";
    QTest::newRow("all clients") << report::Request(clientList(false, Selection::All)) << "lista_clienti_10.04.2026";
    QTest::newRow("blocked prospects") << report::Request(clientList(true, Selection::Blocked))
                                       << "lista_prospecti_blocati_10.04.2026";
    // The name comes from the update in pdfNames(), "Alfa / Print: SRL": the slash with its spaces
    // becomes a single underscore, and so does the colon with its space.
    QTest::newRow("a client's history") << report::Request(history(false, "2")) << "istoric_contacte_Alfa_Print_SRL_10.04.2026";
    QTest::newRow("a prospect's history") << report::Request(history(true, "1")) << "istoric_contacte_Omega_10.04.2026";
    // With no contact in the period there is no party name to use, so the code 3 stands in its
    // place and the file name still tells the parties apart.
    QTest::newRow("a history without contacts") << report::Request(history(false, "3")) << "istoric_contacte_3_10.04.2026";
    QTest::newRow("an agent's activity") << report::Request(activity(false, "7"))
                                         << "activitate_agent_Popescu_Ion_10.04.2026";
}

void TstCrmReports::pdfNames()
{
    QFETCH(report::Request, request);
    QFETCH(QString, name);
    TestDb t;
    shop(t);
    // Done after shop() and before the document is built, so the history of client 2 is named from
    // the new text. The other rows of the table do not use this name.
    db::Query(t.fixture(), "UPDATE RClienti SET denumire = ? WHERE client = '2'").exec({"Alfa / Print: SRL"});
    const report::Document d = document(request);
    QCOMPARE(d.fileName, name);
    QCOMPARE(d.folder, paths::crmFolder("Rapoarte"));
}

// Supplies main() for the test class. The moc file has to be included after it because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstCrmReports)
#include "tst_crmreports.moc"
