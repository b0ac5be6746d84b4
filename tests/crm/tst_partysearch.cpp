// Finding a client or prospect by the beginning of its name or by its code, a page at a time, on
// the engine under test.

#include "CrmFixture.h"
#include "PlanCheck.h"
#include "crm/PartySearch.h"

using namespace crmtest;
using testsupport::TestDb;

namespace {

// Clients of S1 in 2026 (1 to 123), one of S2 and one of 2025; prospects 1 and 2 of S1 in 2026.
void parties(TestDb& t)
{
    // Ten test calls or data rows each build their own TestDb and call this, so a row may rely on
    // exactly these parties and on nothing an earlier row wrote.
    prepare(t);
    QSqlDatabase f = t.fixture();
    // The domain is the same for every client; the six placeholders are company, year, code, name,
    // agent and blocked flag, in that order.
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, domeniu, agent, blocare) "
                        "VALUES (?, ?, ?, ?, 'AUTO', ?, ?)");
    // The values are chosen to collide: two clients share the name Dublura with codes 9 and 11,
    // client 100 has a name that also begins with its code, and ALFABET is the only blocked one.
    // Changing a name, agent or code here shifts the expected lists further down.
    const QList<QVariantList> clients = {
        {"S1", kYear, "1", "Alfa Print", "7", "0"},
        {"S1", kYear, "2", "alfa beta", "3", "0"},
        {"S1", kYear, "3", "ALFABET", "7", "1"},
        {"S1", kYear, "9", "Dublura", "7", "0"},
        {"S1", kYear, "11", "Dublura", "3", "0"},
        {"S1", kYear, "12", QString::fromUtf8("Ștefănescu & Fiii"), "7", "0"},
        {"S1", kYear, "13", "O'Brien", "3", "0"},
        {"S1", kYear, "100", "100% Reclame", "7", "0"},
        {"S1", kYear, "123", "Zeta", "3", "0"},
        {"S2", kYear, "5", "Alfa S2", "7", "0"},
        {"S1", "2025", "6", "Alfa vechi", "7", "0"},
    };
    // One statement serves all rows, bound by position from 0, so each row must hold as many
    // values as there are placeholders, in the same order.
    for (const QVariantList& row : clients) {
        for (int i = 0; i < row.size(); ++i) client.bind(i, row[i]);
        client.run();
    }
    // Prospects reuse codes 1 and 2 of the clients, so a search in the wrong register gives a
    // different name or list.
    db::Query prospect(f, "INSERT INTO RProspecti (societate, ex_fin, client, denumire, domeniu, agent) "
                          "VALUES ('S1', ?, ?, ?, 'AUTO', ?)");
    prospect.exec({kYear, "1", "Alfa prospect", "7"});
    prospect.exec({kYear, "2", "Beta prospect", "3"});
}

// Keeps the order and any duplicates of the result, so comparing the list also checks sorting and
// that a party appears once.
QStringList codes(const std::vector<crm::PartyMatch>& found)
{
    QStringList out;
    for (const crm::PartyMatch& m : found) out << m.code;
    return out;
}

}  // namespace

class TstPartySearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init() { Module1::resetSession(); }
    // The watcher set in servedByTheNameIndex writes to a local vector by reference, so none may
    // outlive the test that set it.
    void cleanup() { db::setStatementWatcher({}); }

    void findParties_data();
    void findParties();
    void servedByTheNameIndex();
    void lettersFoldAsTheEngineFoldsThem_data();
    void lettersFoldAsTheEngineFoldsThem();
    void namesWrittenByAnyStatementAreFound();
};

void TstPartySearch::findParties_data()
{
    QTest::addColumn<bool>("prospects");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("agent");
    QTest::addColumn<bool>("unblockedOnly");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // A null agent means no restriction: the first row gets clients of agents 3 and 7 alike.
    const QString all;
    // Upper-cased, the names sort as ALFA BETA, ALFA PRINT, ALFABET, the blank coming before B,
    // hence 2, 1, 3.
    QTest::newRow("any case, by name in upper case") << false << "S1" << all << false << 50 << "alf" << QStringList{"2", "1", "3"};
    QTest::newRow("a blank inside") << false << "S1" << all << false << 50 << "ALFA p" << QStringList{"1"};
    QTest::newRow("blanks before are none") << false << "S1" << all << false << 50 << "  alfa p" << QStringList{"1"};
    // The trailing blank drops ALFABET, which "alf" would find; blanks in front, by contrast, are
    // ignored.
    QTest::newRow("a blank after is part of it") << false << "S1" << all << false << 50 << "alfa " << QStringList{"2", "1"};
    QTest::newRow("blocked left out") << false << "S1" << all << true << 50 << "alf" << QStringList{"2", "1"};
    QTest::newRow("one agent's") << false << "S1" << "7" << false << 50 << "alf" << QStringList{"1", "3"};
    // Equal names are ordered by code as a number: 9 before 11, where text order would put 11
    // first.
    QTest::newRow("one name: code as a number") << false << "S1" << all << false << 50 << "dub" << QStringList{"9", "11"};
    QTest::newRow("diacritics") << false << "S1" << all << false << 50 << QString::fromUtf8("Ștef") << QStringList{"12"};
    QTest::newRow("a quote") << false << "S1" << all << false << 50 << "o'b" << QStringList{"13"};
    // As a LIKE wildcard the underscore would match any first character and return the whole
    // register; no stored name begins with one.
    QTest::newRow("wildcards are text") << false << "S1" << all << false << 50 << "_" << QStringList{};
    QTest::newRow("a percent sign is text") << false << "S1" << all << false << 50 << "100%" << QStringList{"100"};
    // The code must match whole, so 11, 12, 13 and 123 stay out; client 1 comes first by code,
    // then 100 because its name begins with 1.
    QTest::newRow("code first, then names") << false << "S1" << all << false << 50 << "1" << QStringList{"1", "100"};
    QTest::newRow("a code alone") << false << "S1" << all << false << 50 << "123" << QStringList{"123"};
    QTest::newRow("code and name: once") << false << "S1" << all << false << 50 << "100" << QStringList{"100"};
    // For the code, blanks on both sides are dropped, unlike the name, where a blank after counts.
    QTest::newRow("code between blanks") << false << "S1" << all << false << 50 << " 12 " << QStringList{"12"};
    QTest::newRow("another agent's code") << false << "S1" << "7" << false << 50 << "123" << QStringList{};
    // Client 100 belongs to agent 7, so the agent's restriction must hold for both the code and
    // the name match.
    QTest::newRow("another agent's code and name") << false << "S1" << "3" << false << 50 << "100" << QStringList{};
    QTest::newRow("a blocked code") << false << "S1" << all << true << 50 << "3" << QStringList{};
    // With nothing typed the page starts at the top of the name order, where the digits of "100%
    // Reclame" come before letters.
    QTest::newRow("nothing typed: the first names") << false << "S1" << all << false << 3 << QString() << QStringList{"100", "2", "1"};
    QTest::newRow("a page") << false << "S1" << all << false << 2 << "a" << QStringList{"2", "1"};
    // The code match uses up the limit: with room for one, client 100, found by name, no longer
    // fits.
    QTest::newRow("a page of one: the code") << false << "S1" << all << false << 1 << "1" << QStringList{"1"};
    QTest::newRow("another company") << false << "S2" << all << false << 50 << "alf" << QStringList{"5"};
    QTest::newRow("another year's stays there") << false << "S1" << all << false << 50 << "alfa v" << QStringList{};
    QTest::newRow("prospects") << true << "S1" << all << false << 50 << "alf" << QStringList{"1"};
    QTest::newRow("one agent's prospects") << true << "S1" << "3" << false << 50 << "" << QStringList{"2"};
    // An agent that no party has gives an empty result, not the unrestricted one that a null agent
    // gives.
    QTest::newRow("no agent's: nothing by name") << false << "S1" << "?" << false << 50 << "" << QStringList{};
    QTest::newRow("no agent's: nothing by code") << false << "S1" << "?" << false << 50 << "1" << QStringList{};
}

void TstPartySearch::findParties()
{
    QFETCH(bool, prospects);
    QFETCH(QString, company);
    QFETCH(QString, agent);
    QFETCH(bool, unblockedOnly);
    QFETCH(int, limit);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TestDb t;
    parties(t);
    const crm::PartyFilter filter{prospects ? crm::Kind::Prospect : crm::Kind::Client, {company, kYear}, agent,
                                  unblockedOnly};
    const std::vector<crm::PartyMatch> found = crm::findParties(db::connection(), filter, typed, limit);
    // Compares order as well as content, so a wrong sort fails even when the right parties are
    // found.
    QCOMPARE(codes(found), expected);
    // Each as stored: name and agent with its code.
    for (const crm::PartyMatch& m : found) {
        // The codes alone would not show a name or agent taken from another row, such as client
        // 1's for prospect 1.
        QCOMPARE(m.name, stored(t, prospects ? "RProspecti" : "RClienti", m.code, "denumire", company));
        QCOMPARE(m.agent, stored(t, prospects ? "RProspecti" : "RClienti", m.code, "agent", company));
    }
}

// Records the SQL and values the search really sends, then has the engine's plan checked for each,
// so the test follows any change in how the search builds its statements.
void TstPartySearch::servedByTheNameIndex()
{
    // A condition the expression index does not serve (another collation, LIKE) reads the whole
    // register of the company and year, or sorts it, on every pause in the typing.
    TestDb t;
    parties(t);
    std::vector<std::pair<QString, QVariantList>> statements;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { statements.emplace_back(sql, values); });
    // "1" can be a code, so this search sends two statements; "alf" below goes straight to the
    // names and sends one.
    crm::findParties(db::connection(), {crm::Kind::Client, {"S1", kYear}, "7", true}, "1");
    crm::findParties(db::connection(), {crm::Kind::Prospect, {"S1", kYear}, QString(), false}, "alf");
    // Removed before the loop below, since a statement recorded while the vector is being walked
    // could reallocate it.
    db::setStatementWatcher({});
    QCOMPARE(statements.size(), size_t(3));  // the code, then the names; the names
    for (const auto& [sql, values] : statements) {
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join('\n') + '\n' + check.plan));
        // The name's range bounds the index read, not a filter over the company's year.
        static const QRegularExpression range("Index Cond: .*denumire_cautare.*>=|denumire_cautare>\\? AND denumire_cautare<\\?");
        // The pattern has one form for PostgreSQL's plan text and one for SQLite's; a statement
        // that does not mention the column is passed over.
        if (sql.contains("denumire_cautare")) QVERIFY2(check.plan.contains(range), qPrintable(check.plan));
    }
}

void TstPartySearch::lettersFoldAsTheEngineFoldsThem_data()
{
    // PostgreSQL's upper() folds every letter, SQLite's only ASCII: a Romanian letter typed in
    // another case than stored finds the name on the server alone, as it always did.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("onPostgres");
    QTest::addColumn<QStringList>("onSqlite");
    QTest::newRow("as stored") << QString::fromUtf8("Ștefă") << QStringList{"12"} << QStringList{"12"};
    // Only T, E and F differ from the stored name; Ș and ă are typed as stored, so ASCII folding
    // is enough.
    QTest::newRow("ASCII in another case") << QString::fromUtf8("ȘTEFă") << QStringList{"12"} << QStringList{"12"};
    QTest::newRow("first letter in lower case") << QString::fromUtf8("ștef") << QStringList{"12"} << QStringList{};
    // SQLite leaves the stored ă as it is when upper-casing, so it never equals the typed Ă.
    QTest::newRow("a stored lower-case letter typed upper") << QString::fromUtf8("ȘTEFĂ") << QStringList{"12"}
                                                             << QStringList{};
}

void TstPartySearch::lettersFoldAsTheEngineFoldsThem()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, onPostgres);
    QFETCH(QStringList, onSqlite);
    TestDb t;
    parties(t);
    const crm::PartyFilter filter{crm::Kind::Client, {"S1", kYear}, QString(), false};
    // The same search runs on either engine; only the expected list depends on which one is under
    // test.
    QCOMPARE(codes(crm::findParties(db::connection(), filter, typed)),
             t.engine() == db::Engine::Postgres ? onPostgres : onSqlite);
}

void TstPartySearch::namesWrittenByAnyStatementAreFound()
{
    // The upper-case name the search compares is the database's to keep: a name written by a
    // statement that knows nothing of it (a tool, the server's console) is found by what it now is.
    TestDb t;
    parties(t);
    QSqlDatabase f = t.fixture();
    // Neither statement mentions denumire_cautare, so the searches below succeed only if the
    // database itself derives it, on update as on insert.
    db::Query(f, "UPDATE RClienti SET denumire='Omega Print' WHERE societate='S1' AND client='123'").exec();
    db::Query(f, "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent) VALUES ('S1', ?, '3', 'omicron', '3')")
        .exec({kYear});
    const crm::PartyFilter clients{crm::Kind::Client, {"S1", kYear}, QString(), false};
    QCOMPARE(codes(crm::findParties(db::connection(), clients, "OME")), QStringList{"123"});
    // The old name must stop matching too: a search key left at ZETA would still return client
    // 123.
    QCOMPARE(codes(crm::findParties(db::connection(), clients, "zet")), QStringList{});
    const crm::PartyFilter prospects{crm::Kind::Prospect, {"S1", kYear}, QString(), false};
    QCOMPARE(codes(crm::findParties(db::connection(), prospects, "OMI")), QStringList{"3"});
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TstPartySearch)
#include "tst_partysearch.moc"
