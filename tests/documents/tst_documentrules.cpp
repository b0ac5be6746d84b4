// The rules of the offer and order registers on the engine under test: numbering, totals,
// saving in place, deletion, the coding conflict and several workstations saving at once.

#include "DocumentsFixture.h"
#include "Stations.h"
#include "crm/ClientRules.h"
#include "crm/ContactRules.h"
#include "schema/YearChange.h"

#include <QTest>

using namespace doctest;
using namespace documents;
using testsupport::TestDb;

namespace {

// The company and year that prepare() fills, so documents saved here find client 10 and the
// technologies in use.
const Scope kS1{"S1", kYear};

// Saves through insertDocument itself, unlike putDocument, so the document gets its number, its
// totals and, for an order, its second row. Client 10 must exist in `scope`, otherwise the save is
// refused. What insertDocument throws reaches the caller.
Saved insert(Side side, const QDate& date, const QString& name = QStringLiteral("Pliante"),
             const Scope& scope = kS1)
{
    return insertDocument(db::connection(), side, scope, date, "10", "ADMIN", header(name, 1000, side));
}

// Without a suffix this is the header table. With one it is the technology table of the same
// register: "TIP" gives Oferte_TIP for offers and Comenzi_TIP for orders.
QString sideTable(Side side, const QString& suffix = {})
{
    return headerTable(side) + (suffix.isEmpty() ? QString() : QLatin1Char('_') + suffix);
}

// Rows of the document in every table a document has.
int rowsOf(TestDb& t, Side side, const DocumentKey& k)
{
    QStringList tables = {headerTable(side)};
    // An order keeps a second row here from its first save, so a new order counts 2 rows where a
    // new offer counts 1.
    if (side == Side::Order) tables << "Comenzi_supliment";
    for (const Technology& tech : technologies()) tables << rowTable(side, tech);
    // TIP_fin holds rows of a document but is added by hand, beside the tables that come from
    // technologies().
    tables << sideTable(side, "TIP_fin");
    int n = 0;
    for (const QString& table : tables)
        n += count(t, QString("SELECT COUNT(*) FROM %1 WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?").arg(table),
                   {k.company, k.year, k.date, k.number});
    return n;
}

}  // namespace

// A test that needs stored data opens its own TestDb and calls prepare(), so no test relies on
// rows or numbers left by another. Qt Test runs a `_data` slot before the test of the same name
// and then repeats that test for each row.
class TstDocumentRules : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { testsupport::isolateUserFolders(); }

    void numbersFollowTheLastOneWhateverTheDate_data() { bothSides(); }
    void numbersFollowTheLastOneWhateverTheDate();
    void aStartedYearNumbersOnFromItsCounters();
    void totalsSumTheSavedRowsOfTheDocument_data() { bothSides(); }
    void totalsSumTheSavedRowsOfTheDocument();
    void unitPrice_data();
    void unitPrice();
    void aTableThatCannotBeReadFailsTheSave();
    void aResaveKeepsWhatTheRegisterDoesNotWrite_data() { bothSides(); }
    void aResaveKeepsWhatTheRegisterDoesNotWrite();
    void aStaleOrDeletedDocumentIsNotSavedOver();
    void deletionTakesEveryRowOfTheDocumentOnly_data() { bothSides(); }
    void deletionTakesEveryRowOfTheDocumentOnly();
    void anInvoicedOrderIsKept();
    void aTakenKeyIsACodingConflictThatKeepsNothing();
    void eightWorkstationsNumberWithoutConflicts();
    void aDocumentNeedsItsClient();
    void clientTerms_data();
    void clientTerms();
    void theOfferDocumentsLines();
    void editRights_data();
    void editRights();
    void aValidatedHeaderIsKept_data();
    void aValidatedHeaderIsKept();
    void aLoadForEditing();
};

void TstDocumentRules::numbersFollowTheLastOneWhateverTheDate()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    QCOMPARE(insert(side, QDate(2026, 3, 10)).key.number, 1);
    // Forty saves take the numbers 2 to 41, dated 3 April to 12 May. The loop does not check them
    // one by one; the 42 expected below fails if a number was skipped or repeated.
    for (int i = 2; i <= 41; ++i) insert(side, QDate(2026, 4, 1).addDays(i));
    // An earlier date takes the next number all the same.
    QCOMPARE(insert(side, QDate(2026, 1, 5)).key.number, 42);
    // Each register and each company numbers on its own.
    const Side other = side == Side::Offer ? Side::Order : Side::Offer;
    QCOMPARE(insert(other, QDate(2026, 3, 10)).key.number, 1);
    // S2 has no clients after prepare(), and a document is refused without its client, so S2 gets
    // its own client 10 first.
    db::Query(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES ('S2', ?, '10', 'X')").exec({kYear});
    QCOMPARE(insert(side, QDate(2026, 3, 10), "Afise", {"S2", kYear}).key.number, 1);
    // A deleted number is not handed out again: a mailed offer never names two documents.
    const Saved last = insert(side, QDate(2026, 5, 1));
    // The last number, 43, is the highest in the register when it goes. The next save must give
    // 44, which a search for the highest remaining row could not, as it would find 42 and hand out
    // 43 again.
    deleteDocument(db::connection(), side, last.key);
    QCOMPARE(insert(side, QDate(2026, 5, 1)).key.number, last.key.number + 1);
}

// Opens 2027 with startYear and checks both the counters it leaves and the numbers the first saves
// take from them. A counter holds the last number used, so the next save takes one more.
void TstDocumentRules::aStartedYearNumbersOnFromItsCounters()
{
    TestDb t;
    prepare(t);  // S1 2026: clients 10 and 11
    QSqlDatabase f = t.fixture();
    // Code 4 for a prospect of S1 and code 9 for a client of S2 make the counters differ, so one
    // read for the wrong company or series would show.
    db::Query(f, "INSERT INTO RProspecti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)")
        .exec({"S1", kYear, "4", "Delta"});
    db::Query(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)")
        .exec({"S2", kYear, "9", "Gamma"});
    // Number 5 of 2026 must not carry over: S1/Oferte is expected to be 0 in 2027, while the
    // client series go on from their last codes.
    putDocument(t, Side::Offer, {"S1", kYear, QDate(2026, 11, 20), 5}, "10");  // documents stay in their year
    QCOMPARE(int(schema::startYear(db::connection(), "2027").outcome), int(schema::YearChangeResult::Outcome::Copied));

    QStringList counters;
    // The expected list is compared position by position, so it depends on this order by company,
    // then series.
    db::Query q(f, "SELECT societate, serie, ultim FROM Contoare WHERE ex_fin='2027' ORDER BY societate, serie");
    q.exec();
    while (q.next()) counters << q.text(0) + "/" + q.text(1) + "=" + q.text(2);
    QCOMPARE(counters, (QStringList{"S1/Comenzi=0", "S1/Oferte=0", "S1/RClienti=11", "S1/RProspecti=4", "S2/Comenzi=0",
                                    "S2/Oferte=0", "S2/RClienti=9", "S2/RProspecti=0"}));

    // The first saves of the year read their counters and never search the rows.
    QStringList searches;
    // The watcher is handed the text of statements and keeps those that look for a highest number
    // in the rows. The two marks must match the wording the code under test uses for such
    // searches.
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) {
        if (sql.contains("ORDER BY length(client) DESC") || sql.contains("MAX(")) searches << sql;
    });
    const Scope s1{"S1", "2027"};
    const values::Record party = {{"denumire", "Nou"}, {"agent", "7"}};
    // S1 had clients 10 and 11, so the next is 12. Its prospects stopped at 4, so the next is 5,
    // and the clients of S2 go from 9 to 10.
    QCOMPARE(crm::insertRecord(db::connection(), crm::Kind::Client, s1, party), "12");
    QCOMPARE(crm::insertRecord(db::connection(), crm::Kind::Prospect, s1, party), "5");
    QCOMPARE(crm::insertRecord(db::connection(), crm::Kind::Client, {"S2", "2027"}, party), "10");
    // Uses client 12, saved just above, so the order of these saves matters. Both registers start
    // from a counter of 0 and give 1.
    for (const Side side : {Side::Offer, Side::Order})
        QCOMPARE(insertDocument(db::connection(), side, s1, QDate(2027, 1, 5), "12", "ADMIN", header("Afise", 10, side))
                     .key.number,
                 1);
    // The watcher refers to the local list, so it is taken off before the list goes out of scope.
    db::setStatementWatcher({});
    QVERIFY2(searches.isEmpty(), qPrintable(searches.join('\n')));
}

// Puts technology rows straight into the tables, reads the totals, then saves the document and
// checks that the same totals reach its header.
void TstDocumentRules::totalsSumTheSavedRowsOfTheDocument()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    const DocumentKey k = insert(side, QDate(2026, 3, 10)).key;
    // Same company, year and date as the first document, so the number alone tells the two apart
    // when rows are summed.
    const DocumentKey other = insert(side, QDate(2026, 3, 10)).key;
    // A document without technology rows has totals of zero; it is not an error.
    QCOMPARE(readTotals(db::connection(), side, k, 3).final, 0.0);
    putRow(t, sideTable(side, "TIP"), k, 100.5, 10);
    putRow(t, sideTable(side, "DEC"), k, 50, -5);
    putRow(t, sideTable(side, "TAM"), other, 999, 1);  // another document's
    // Price is 100.5 + 50 = 150.5, correction 10 - 5 = 5, final 155.5. With a quantity of 3 the
    // unit price is 155.5 / 3 = 51.8333. The 999 of the other document stays out.
    const Totals totals = readTotals(db::connection(), side, k, 3);
    QCOMPARE(totals.price, 150.5);
    QCOMPARE(totals.correction, 5.0);
    QCOMPARE(totals.final, 155.5);
    QCOMPARE(totals.unit, 51.8333);
    // Not the order loadForEditing gives, where Tipar offset comes before Decalcomanie.
    QCOMPARE(totals.technologies, (QStringList{"Decalcomanie", "Tipar offset"}));
    // A save stores them in the header.
    db::Query load(t.fixture(), QString("SELECT * FROM %1 WHERE nr_com=?").arg(headerTable(side)));
    const std::optional<Record> loaded = loadDocument(db::connection(), side, k);
    QVERIFY(loaded);
    // The header passed in has no price fields, so the prices checked below can come only from the
    // rows the save sums itself. Its quantity of 3 gives the same unit price as above.
    updateDocument(db::connection(), side, k, *loaded, header("Pliante", 3, side));
    QCOMPARE(stored(t, headerTable(side), k, "pret_com"), QStringLiteral("155.5"));
    QCOMPARE(stored(t, headerTable(side), k, "pret_unitar").toDouble(), 51.8333);
    QCOMPARE(stored(t, headerTable(side), k, "cor_pret").toDouble(), 5.0);
}

void TstDocumentRules::unitPrice_data()
{
    QTest::addColumn<double>("final");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("unit");
    // 1 / 32 is exactly 0.03125, a true half at the fourth decimal: 2 is even, so it stays 0.0312.
    // 3 / 32 is 0.09375, where 7 is odd, so it goes up to 0.0938. Both are exact in binary, so no
    // representation error decides the rounding.
    QTest::newRow("a half goes to the even digit") << 1.0 << 32.0 << 0.0312;
    QTest::newRow("and up when that is even") << 3.0 << 32.0 << 0.0938;
    QTest::newRow("four decimals") << 100.0 << 3.0 << 33.3333;
    // A quantity of zero gives a unit price of 0 and not a division by zero.
    QTest::newRow("no quantity") << 5.0 << 0.0 << 0.0;
}

void TstDocumentRules::unitPrice()
{
    // `final` is a keyword only in certain places of a declaration, so it can name a variable
    // here.
    QFETCH(double, final);
    QFETCH(double, quantity);
    QFETCH(double, unit);
    // The namespace is spelled out because the slot of the same name hides the function inside
    // this class.
    QCOMPARE(documents::unitPrice(final, quantity), unit);
}

// A total that leaves out an unreadable table would be stored as a wrong price, so both a resave
// and a new save must fail whole.
void TstDocumentRules::aTableThatCannotBeReadFailsTheSave()
{
    TestDb t;
    prepare(t);
    const DocumentKey k = insert(Side::Offer, QDate(2026, 3, 10)).key;
    putRow(t, "Oferte_TIP", k, 100, 0);
    // The document has no row in Oferte_RAS, but the totals still read that table, so its absence
    // is an error and not a zero.
    db::execDirect(t.fixture(), "DROP TABLE Oferte_RAS");
    QVERIFY_THROWS_EXCEPTION(db::DbError, readTotals(db::connection(), Side::Offer, k, 1));
    // Loading the header does not need the dropped table, so this works and the failure comes from
    // the save below.
    const std::optional<Record> loaded = loadDocument(db::connection(), Side::Offer, k);
    Header changed = header("Pliante noi", 1000);
    QVERIFY_THROWS_EXCEPTION(db::DbError, updateDocument(db::connection(), Side::Offer, k, *loaded, changed));
    QCOMPARE(stored(t, "Oferte", k, "denumire"), QStringLiteral("Pliante"));
    // The row of 100 was put in after the first save, so the header still shows 0. A failed save
    // must not leave the new total behind.
    QCOMPARE(stored(t, "Oferte", k, "pret"), QStringLiteral("0"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, insert(Side::Offer, QDate(2026, 3, 11)));
    // Only the first offer remains: the new one that failed left no header.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte"), 1);
}

void TstDocumentRules::aResaveKeepsWhatTheRegisterDoesNotWrite()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    const QString table = headerTable(side);
    const DocumentKey k = insert(side, QDate(2026, 3, 10)).key;
    QCOMPARE(stored(t, table, k, "utiliz"), QStringLiteral("ADMIN"));
    // What other windows wrote since: the author moved with the client, production, invoicing,
    // commissions.
    QString others = "utiliz='ION'";
    // These columns are set for orders only. They belong to production, invoicing and commissions,
    // and the save must leave them as they are.
    if (side == Side::Order)
        others += ", factura='D', comis=1, comision_final=2.5, val_comision=3.25, fisier_design='x.cdr', "
                  "data_design_inc='2026-03-11', data_prod_sf='2026-03-20', validare_des='1', validare_exe='1', comis_LV='1'";
    db::execDirect(t.fixture(), QString("UPDATE %1 SET %2").arg(table, others));
    putRow(t, sideTable(side, "TIP"), k, 80, 0);

    // Loaded after the writes above, so the record agrees with the stored row and the save is not
    // refused as changed meanwhile.
    const std::optional<Record> loaded = loadDocument(db::connection(), side, k);
    QVERIFY(loaded);
    Header changed = header("Pliante A5", 2000, side);
    if (side == Side::Order) {
        // These two are the register's own to write, in the header and in the second row, so they
        // must change while the others stay.
        changed.fields["de_facturat"] = "D";
        changed.supplement["print_martor"] = "proba 2";
    }
    const Saved saved = updateDocument(db::connection(), side, k, *loaded, changed);
    QCOMPARE(saved.key, k);
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(table)), 1);
    QCOMPARE(stored(t, table, k, "denumire"), QStringLiteral("Pliante A5"));
    QCOMPARE(stored(t, table, k, "pret_com"), QStringLiteral("80"));
    // 80 / 2000 = 0.04, from the new quantity and the row put in since the first save.
    QCOMPARE(stored(t, table, k, "pret_unitar").toDouble(), 0.04);
    // The saver does not become the author: the user another window stored stays.
    QCOMPARE(stored(t, table, k, "utiliz"), QStringLiteral("ION"));
    QCOMPARE(stored(t, table, k, "client"), QStringLiteral("10"));
    if (side == Side::Order) {
        // header() gives validare_des and validare_exe as "0" for an order, yet the stored "1"
        // must survive: a resave does not write these two marks. Of the columns listed,
        // de_facturat is the one this save changed.
        for (const auto& [column, value] : std::vector<std::pair<QString, QString>>{
                 {"factura", "D"}, {"comis", "1"}, {"comision_final", "2.5"}, {"val_comision", "3.25"},
                 {"fisier_design", "x.cdr"}, {"validare_des", "1"}, {"validare_exe", "1"}, {"comis_LV", "1"},
                 {"de_facturat", "D"}})
            QCOMPARE(stored(t, table, k, column), value);
        // Compared by its start, so a time stored after the date makes no difference.
        QVERIFY(stored(t, table, k, "data_design_inc").startsWith("2026-03-11"));
        QCOMPARE(stored(t, "Comenzi_supliment", k, "print_martor"), QStringLiteral("proba 2"));
        // An older order without its second row gets one.
        db::execDirect(t.fixture(), "DELETE FROM Comenzi_supliment");
        // The document is loaded again because the save above changed the header, and `loaded` no
        // longer matches it.
        updateDocument(db::connection(), side, k, *loadDocument(db::connection(), side, k), changed);
        QCOMPARE(stored(t, "Comenzi_supliment", k, "de_executat"), QStringLiteral("D"));
    }
}

// The record from loadDocument is what a save is checked against. One snapshot is used twice here:
// first against a row changed by another, then against a row that is gone.
void TstDocumentRules::aStaleOrDeletedDocumentIsNotSavedOver()
{
    TestDb t;
    prepare(t);
    const DocumentKey k = insert(Side::Offer, QDate(2026, 3, 10)).key;
    const std::optional<Record> loaded = loadDocument(db::connection(), Side::Offer, k);
    db::execDirect(t.fixture(), "UPDATE Oferte SET denumire='Schimbat de altul'");
    // The title typed here must not replace the other workstation's, so the save stops before it
    // overwrites anything.
    QVERIFY_THROWS_EXCEPTION(values::ChangedMeanwhile,
                             updateDocument(db::connection(), Side::Offer, k, *loaded, header("Al meu", 5)));
    QCOMPARE(stored(t, "Oferte", k, "denumire"), QStringLiteral("Schimbat de altul"));
    db::execDirect(t.fixture(), "DELETE FROM Oferte");
    try {
        updateDocument(db::connection(), Side::Offer, k, *loaded, header("Al meu", 5));
        QFAIL("a deleted document was saved");
    } catch (const values::Refused& e) {
        // A deleted document is told apart from a changed one by its message, and the count below
        // shows that the save does not insert it again.
        QCOMPARE(e.message, values::kGoneMeanwhile);
    }
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte"), 0);
}

void TstDocumentRules::deletionTakesEveryRowOfTheDocumentOnly()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    const DocumentKey k = insert(side, QDate(2026, 3, 10)).key;
    const DocumentKey other = insert(side, QDate(2026, 3, 10)).key;
    for (const char* suffix : {"TIP", "DEC", "TIP_dig", "TIP_fin", "RAS", "INT"}) putRow(t, sideTable(side, QLatin1String(suffix)), k, 1, 0);
    putRow(t, sideTable(side, "TIP"), other, 1, 0);
    const int otherRows = rowsOf(t, side, other);
    // Six technology rows and the header make 7; an order has its second row as well, so 8.
    QCOMPARE(rowsOf(t, side, k), side == Side::Order ? 8 : 7);
    deleteDocument(db::connection(), side, k);
    QCOMPARE(rowsOf(t, side, k), 0);
    QCOMPARE(rowsOf(t, side, other), otherRows);
    // A document without technology rows, or an order without its second row, goes as well.
    db::execDirect(t.fixture(), "DELETE FROM Comenzi_supliment");
    deleteDocument(db::connection(), side, other);
    // This document still had its TIP row, so a missing second row must not stop the deletion from
    // reaching the technology tables.
    QCOMPARE(rowsOf(t, side, other), 0);
}

void TstDocumentRules::anInvoicedOrderIsKept()
{
    // An invoice of the next year bills the order (a link names it by company, date and number):
    // its deletion is refused and leaves the order whole; once no invoice bills it, it goes.
    TestDb t;
    prepare(t);
    const DocumentKey k = insert(Side::Order, QDate(2026, 12, 20)).key;
    putRow(t, sideTable(Side::Order, "TIP"), k, 1, 0);
    const int rows = rowsOf(t, Side::Order, k);
    QSqlDatabase f = t.fixture();
    // The invoice is of 2027 and the order of 2026, and the link has no column for the order's
    // year. A check limited to the order's own year would miss it.
    db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client) VALUES ('S1', '2027', ?, 'A', '1', ?)")
        .exec({QDate(2027, 1, 5), "10"});
    db::Query(f, "INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, data_com, nr_com) "
                 "VALUES ('S1', '2027', ?, 'A', '1', ?, ?)")
        .exec({QDate(2027, 1, 5), k.date, k.number});
    try {
        deleteDocument(db::connection(), Side::Order, k);
        QFAIL("an invoiced order was deleted");
    } catch (const values::Refused& e) {
        QCOMPARE(e.message, schema::serverrules::kOrderInvoiced);
    }
    QCOMPARE(rowsOf(t, Side::Order, k), rows);
    // Only the link goes and the invoice itself stays, so it is the link that holds the order
    // back.
    db::execDirect(f, "DELETE FROM RFacturi_ref");
    deleteDocument(db::connection(), Side::Order, k);
    QCOMPARE(rowsOf(t, Side::Order, k), 0);
}

void TstDocumentRules::aTakenKeyIsACodingConflictThatKeepsNothing()
{
    // The key is taken between the number and the insert, by a path that does not number through
    // the register: the unique key refuses the second row and nothing of the save stays.
    TestDb t;
    prepare(t);
    const QDate day(2026, 3, 10);
    // This offer takes number 1, so the next save is bound for 2, the number the watcher puts in
    // first.
    insert(Side::Offer, day);
    const bool server = t.engine() == db::Engine::Postgres;
    bool inside = false;
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) {
        // The row added below starts with the same text, so without `inside` the watcher would
        // call itself without end. The space after the table name keeps out tables such as
        // Oferte_TIP.
        if (inside || !sql.startsWith("INSERT INTO Oferte ")) return;
        inside = true;
        // On the server another workstation's connection; SQLite lets no other writer in, so
        // the row comes on the saving connection itself.
        QSqlDatabase by = server ? t.fixture() : db::connection();
        db::Query(by, "INSERT INTO Oferte (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
                      "VALUES ('S1', ?, '11', ?, 2, '', '')")
            .exec({kYear, day});
        inside = false;
    });
    QVERIFY_THROWS_EXCEPTION(CodingConflict, insert(Side::Offer, day, "Afise"));
    // Taken off before the save at the end, which would otherwise set off the same insert of
    // number 2 again.
    db::setStatementWatcher({});
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte WHERE denumire='Afise'"), 0);
    // On SQLite the competing row was written on the saving connection and went with the failed
    // save. It is put back so that number 2 is taken on both engines.
    if (!server) db::Query(t.fixture(), "INSERT INTO Oferte (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
                                        "VALUES ('S1', ?, '11', ?, 2, '', '')").exec({kYear, day});
    // Saved again, it takes the number after the one taken meanwhile.
    QCOMPARE(insert(Side::Offer, day, "Afise").key.number, 3);
}

void TstDocumentRules::eightWorkstationsNumberWithoutConflicts()
{
    TestDb t;
    prepare(t);
    constexpr int kStations = 8, kSaves = 5;
    // Each save uses the connection handed to its station and not db::connection(), so the
    // stations compete as separate workstations would.
    const QStringList failures = testsupport::atOnce(kStations, kSaves, [](QSqlDatabase conn, int s, int i) {
        for (Side side : {Side::Offer, Side::Order})
            insertDocument(conn, side, kS1, QDate(2026, 3, 1 + i), "10", "ADMIN",
                           header(QStringLiteral("Statia %1-%2").arg(s).arg(i), 100, side));
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('|')));
    for (const char* table : {"Oferte", "Comenzi"}) {
        // 8 stations with 5 saves each make 40 documents per register. Forty distinct numbers with
        // a highest of 40 mean 1 to 40, without repeats or gaps, even across the five dates.
        QCOMPARE(count(t, QString("SELECT COUNT(DISTINCT nr_com) FROM %1").arg(table)), kStations * kSaves);
        QCOMPARE(count(t, QString("SELECT MAX(nr_com) FROM %1").arg(table)), kStations * kSaves);
    }
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Comenzi_supliment"), kStations * kSaves);
}

void TstDocumentRules::aDocumentNeedsItsClient()
{
    TestDb t;
    prepare(t);
    try {
        // Called directly because insert() always uses client 10.
        insertDocument(db::connection(), Side::Order, kS1, QDate(2026, 3, 10), "99", "ADMIN", header("X", 1, Side::Order));
        QFAIL("a document was stored for a client that does not exist");
    } catch (const values::Refused& e) {
        QCOMPARE(e.message, crm::contacts::kClientGone);
    }
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Comenzi"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Comenzi_supliment"), 0);
}

void TstDocumentRules::clientTerms_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("technology");
    QTest::addColumn<bool>("agency");
    QTest::addColumn<double>("discount");
    // The discounts come from the rows clientTerms() puts in: 12.5 for TIP in S1, and 7 for DEC in
    // S2 only. DEC for S1 therefore gives 0, since another company's discount does not count.
    QTest::newRow("an agency: its technology's discount") << "10" << "TIP" << true << 12.5;
    QTest::newRow("an agency, no discount kept for the year") << "10" << "DEC" << true << 0.0;
    QTest::newRow("an agency brokering: no price table") << "10" << "INT" << true << 0.0;
    QTest::newRow("a final client never has one") << "11" << "TIP" << false << 0.0;
    QTest::newRow("a client not found is a final client") << "99" << "TIP" << false << 0.0;
}

void TstDocumentRules::clientTerms()
{
    QFETCH(QString, client);
    QFETCH(QString, technology);
    QFETCH(bool, agency);
    QFETCH(double, discount);
    TestDb t;
    prepare(t);
    db::Query(t.fixture(), "INSERT INTO PMan_tip_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 12.5)")
        .exec({kYear});
    db::Query(t.fixture(), "INSERT INTO PMan_dec_supliment (societate, ex_fin, agentie_discount) VALUES ('S2', ?, 7)")
        .exec({kYear});
    const QString type = clientType(db::connection(), kS1, client);
    // The type is looked up first and passed on, so an unknown client ends as a final client
    // without a discount. The namespace is needed because the slot has the same name.
    const ClientTerms terms = documents::clientTerms(db::connection(), kS1, type, *technologyCoded(technology));
    QCOMPARE(terms.agency, agency);
    QCOMPARE(terms.discount, discount);
}

void TstDocumentRules::theOfferDocumentsLines()
{
    TestDb t;
    prepare(t);
    Header h = header("Pliante & afise <A4>", 1500);
    // A null date, so the line for the term prints its label with nothing after it.
    h.fields["termen"] = QVariant(QMetaType(QMetaType::QDate));
    const DocumentKey k = insertDocument(db::connection(), Side::Offer, kS1, QDate(2026, 3, 5), "10", "ADMIN", h).key;
    putRow(t, "Oferte_TIP", k, 1234.5, 0);
    // putRow does not touch the header, so the offer is saved again to bring 1234.5 into it before
    // the lines are read.
    updateDocument(db::connection(), Side::Offer, k, *loadDocument(db::connection(), Side::Offer, k), h);
    QCOMPARE(offerLines(db::connection(), k),
             (QStringList{"Oferta nr.: 1 din 05.03.2026", "Lucrare : Pliante & afise <A4>", "Numar bucati : 1500",
                          "Culori : 4+0", "Suport : carton", "Tehnologie : Tipar offset", "Caracteristici : lac UV",
                          "Pret : 1234.5", "Termen : "}));
    // Named by its number and date, then its company and year: no two offers of the shop share one.
    QCOMPARE(offerFileName(k), QStringLiteral("oferta_1_05.03.2026_S1_2026.odt"));
    // The underscore separates the parts of the name, so one inside the company code is written as
    // %5F. Otherwise different keys could give the same file name.
    QCOMPARE(offerFileName({"S_1", "2027", k.date, 1}), QStringLiteral("oferta_1_05.03.2026_S%5F1_2027.odt"));
    // The date is part of the key: number 1 on another day is no document and gives no lines.
    QCOMPARE(offerLines(db::connection(), {"S1", kYear, QDate(2026, 3, 6), 1}), QStringList());
    // The boxes left empty, which the register stores as "0", print empty.
    Header empty = header("Afise", 10);
    for (const char* column : {"culori", "suport", "tehnologie", "diverse"}) empty.fields[column] = "0";
    const DocumentKey e = insertDocument(db::connection(), Side::Offer, kS1, QDate(2026, 3, 5), "10", "ADMIN", empty).key;
    QCOMPARE(offerLines(db::connection(), e),
             (QStringList{"Oferta nr.: 2 din 05.03.2026", "Lucrare : Afise", "Numar bucati : 10", "Culori : ",
                          "Suport : ", "Tehnologie : ", "Caracteristici : ", "Pret : 0", "Termen : 30.06.2026"}));
    // The fixture stores this address with a blank on each side, so it comes back trimmed. Client
    // 11 has "0", which is found but is not an address, while client 99 does not exist and gives
    // no value.
    QCOMPARE(clientAddress(db::connection(), kS1, "10"), std::optional<QString>("alfa@exemplu.ro"));
    QVERIFY(!isAddress(*clientAddress(db::connection(), kS1, "11")));
    QVERIFY(!clientAddress(db::connection(), kS1, "99"));

    // The company that sends it, as its record holds it: the record's "0" for a box left empty is
    // nothing, and a company without a row has nothing.
    db::Query(t.fixture(), "UPDATE RSocietati SET cui = ?, adresa = ?, cont_banca1 = ? WHERE societate = 'S1'")
        .exec({"RO123", "  Str. Lalelelor 5  ", "RO49AAAA"});
    odt::Fields expected;
    // Starts with every field of the template present and empty, so a field left out of the result
    // fails the comparison just as a wrong value does.
    for (const QString& name : odt::offerTemplateFields()) expected.insert(name, QString());
    QCOMPARE(companyFields(db::connection(), "S9"), expected);
    expected["societate.denumire"] = "Prima SRL";
    expected["societate.cui"] = "RO123";
    expected["societate.adresa"] = "Str. Lalelelor 5";
    expected["societate.cont_banca1"] = "RO49AAAA";
    QCOMPARE(companyFields(db::connection(), "S1"), expected);
}


void TstDocumentRules::editRights_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<bool>("validated");
    QTest::addColumn<QString>("access");  // "-": no rights row, or one that could not be read
    QTest::addColumn<bool>("registerSave");
    QTest::addColumn<bool>("sheetSave");
    for (Side side : {Side::Offer, Side::Order}) {
        const QString s = side == Side::Offer ? QStringLiteral("offer") : QStringLiteral("order");
        // The lower-case "s" is not a supervisor: the code is compared with case. The empty code
        // and "-" are separate cases, a row without a code and no row.
        for (const QString access : {"S", "s", "A", "", "-"}) {
            QTest::newRow(qPrintable(QString("%1, open, '%2'").arg(s, access))) << side << false << access << true << true;
            // Only an order's supervisor keeps the register's buttons; no sheet is changed.
            const bool supervisor = side == Side::Order && access == QLatin1String("S");
            QTest::newRow(qPrintable(QString("%1, validated, '%2'").arg(s, access)))
                << side << true << access << supervisor << false;
        }
    }
}

void TstDocumentRules::editRights()
{
    QFETCH(Side, side);
    QFETCH(bool, validated);
    QFETCH(QString, access);
    QFETCH(bool, registerSave);
    QFETCH(bool, sheetSave);
    // "-" becomes an absent value, which editRights receives as something other than an empty
    // code.
    const std::optional<QString> code = access == "-" ? std::nullopt : std::optional(access);
    QCOMPARE(documents::editRights(side, validated, code), (EditRights{registerSave, sheetSave}));
}

void TstDocumentRules::aValidatedHeaderIsKept_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("stored");  // validare_com when the save starts
    QTest::addColumn<QString>("access");  // the login's code, "-" for no rights row
    QTest::addColumn<QString>("typed");   // validare_com as the register's box gives it
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an offer, for a supervisor") << Side::Offer << "1" << "S" << "1" << false << true;
    QTest::newRow("an offer deleted by a supervisor") << Side::Offer << "1" << "S" << "1" << true << true;
    QTest::newRow("an order, for others") << Side::Order << "1" << "A" << "1" << false << true;
    QTest::newRow("an order, without rights") << Side::Order << "1" << "-" << "1" << false << true;
    QTest::newRow("an order deleted by others") << Side::Order << "1" << "s" << "1" << true << true;
    QTest::newRow("an order unticked by a supervisor") << Side::Order << "1" << "S" << "0" << false << false;
    QTest::newRow("an order deleted by a supervisor") << Side::Order << "1" << "S" << "1" << true << false;
    // The stored value decides, not the typed one: the document is still open when the save
    // starts, so anyone may save the tick.
    QTest::newRow("a save that validates") << Side::Offer << "0" << "A" << "1" << false << false;
}

void TstDocumentRules::aValidatedHeaderIsKept()
{
    QFETCH(Side, side);
    // This local variable hides the fixture's stored(), so the calls below name doctest.
    QFETCH(QString, stored);
    QFETCH(QString, access);
    QFETCH(QString, typed);
    QFETCH(bool, deletion);
    QFETCH(bool, refused);
    TestDb t;
    prepare(t);
    // Clears the rights ADMIN may have from prepare(), so "-" really means no row and the other
    // cases have just the one added next.
    db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz='ADMIN'").exec();
    if (access != "-") t.addRights("ADMIN", access);
    const DocumentKey k = insert(side, QDate(2026, 3, 10)).key;
    const Record loaded = *loadDocument(db::connection(), side, k);
    // Validated by another workstation once loaded: the stored value decides.
    db::Query(t.fixture(), QString("UPDATE %1 SET validare_com=?").arg(headerTable(side))).exec({stored});
    Header changed = header("Afise", 20, side);
    changed.fields["validare_com"] = typed;
    try {
        // A validated document is loaded again so that the refusal comes from the validation and
        // not from a record that changed meanwhile. The login is passed because the rights are
        // looked up by it.
        if (deletion) deleteDocument(db::connection(), side, k, {}, "ADMIN");
        else updateDocument(db::connection(), side, k, stored == "1" ? *loadDocument(db::connection(), side, k) : loaded,
                            changed, "ADMIN");
        QVERIFY(!refused);
    } catch (const values::Refused& e) {
        QVERIFY(refused);
        QCOMPARE(QString::fromUtf8(e.what()), validatedMessage(side));
    }
    const QString table = headerTable(side);
    if (refused) {
        // A refused save or deletion leaves the title and the tick as they were.
        QCOMPARE(doctest::stored(t, table, k, "denumire"), QStringLiteral("Pliante"));
        QCOMPARE(doctest::stored(t, table, k, "validare_com"), stored);
    } else if (deletion) {
        QCOMPARE(rowsOf(t, side, k), 0);
    } else {
        QCOMPARE(doctest::stored(t, table, k, "denumire"), QStringLiteral("Afise"));
        QCOMPARE(doctest::stored(t, table, k, "validare_com"), typed);
    }
}

void TstDocumentRules::aLoadForEditing()
{
    TestDb t;
    prepare(t);
    const DocumentKey k = insert(Side::Order, QDate(2026, 3, 10)).key;
    putRow(t, "Comenzi_TAI", k, 10, 0);
    putRow(t, "Comenzi_DEC", k, 20, 0);
    putRow(t, "Comenzi_TIP", k, 30, 0);
    db::Query(t.fixture(), "UPDATE Comenzi SET validare_com='1'").exec();
    // Sets the code on an existing row, and the next line adds one if there was none, so ADMIN has
    // "A" either way.
    db::Query(t.fixture(), "UPDATE Drepturi_acces SET acces='A' WHERE utiliz='ADMIN'").exec();
    if (count(t, "SELECT COUNT(*) FROM Drepturi_acces WHERE utiliz='ADMIN'") == 0) t.addRights("ADMIN", "A");

    std::optional<LoadedDocument> d = loadForEditing(db::connection(), Side::Order, k, "ADMIN");
    QVERIFY(d);
    // In the order the sheets are read, not as they were added.
    QCOMPARE(d->technologies, (QStringList{"Tipar offset", "Taiere", "Decalcomanie"}));
    QCOMPARE(d->clientType, QStringLiteral("A"));
    // soc_fact is stored in Comenzi_supliment, so the loaded header also carries the columns of
    // the order's second row.
    QCOMPARE(d->header.value("soc_fact").toString().trimmed(), QStringLiteral("S1"));
    QVERIFY(d->validated);
    // Validated and without the supervisor's code, the order can be saved neither from the
    // register nor from a sheet. With "S" the register opens again and the sheets stay closed.
    QCOMPARE(d->rights, (EditRights{false, false}));
    // Granted after the log-in: it counts from the next load.
    db::Query(t.fixture(), "UPDATE Drepturi_acces SET acces='S' WHERE utiliz='ADMIN'").exec();
    QCOMPARE(loadForEditing(db::connection(), Side::Order, k, "ADMIN")->rights, (EditRights{true, false}));
    // A key without a document gives an empty result, while a table that cannot be read throws, so
    // the two are never confused.
    QVERIFY(!loadForEditing(db::connection(), Side::Order, {k.company, k.year, k.date, k.number + 1}, "ADMIN"));
    // A technology table that cannot be read fails the load.
    db::execDirect(t.fixture(), "DROP TABLE Comenzi_TAI");
    QVERIFY_THROWS_EXCEPTION(db::DbError, loadForEditing(db::connection(), Side::Order, k, "ADMIN"));
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(TstDocumentRules)
#include "tst_documentrules.moc"
