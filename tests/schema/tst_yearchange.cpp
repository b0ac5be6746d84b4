// The new financial year: the copy of the carried tables and its window.

#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "TestDb.h"
#include "platform/Dialect.h"
#include "platform/LongWork.h"
#include "schema/Catalogue.h"
#include "schema/YearChange.h"
#include "schema/frmAn.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

using testsupport::TestDb;
using Outcome = schema::YearChangeResult::Outcome;
using Snapshot = QMap<QString, QStringList>;

namespace {

// Two companies with rows of 2006 in four carried tables and in two tables that are not carried,
// and one row of 2005 that a start of 2007 must leave alone.
void arrange(QSqlDatabase f)
{
    // The values are chosen to show a careless copy: a leap day, missing values, fractions, and
    // agent number 1 in both companies. Three rows are of 2006 and one is of 2005.
    db::Query agent(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, tip_agent, "
                       "data_angaj, comision, utiliz, blocare, cod_profit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    agent.exec({"S1", "2006", 1, "Popescu", "Ion", "A", QDate(2004, 2, 29), 2.5, "ION", "0", "01"});
    agent.exec({"S1", "2006", 2, "Ionescu", QVariant(), "S", QVariant(), QVariant(), "ANA", "1", "02"});
    agent.exec({"S2", "2006", 1, "Dumitrescu", "Maria", "A", QDate(2006, 12, 31), 10.75, "MARIA", "0", "0"});
    agent.exec({"S1", "2005", 9, "Vechi", "Agent", "A", QDate(2001, 1, 1), 1.0, "VECHI", "0", "0"});

    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, "
                        "data_eliberarii, comision, tip_client, diverse, blocare, comisionare, "
                        "atent_client) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Quotes, a semicolon and letters outside ASCII would break or change if the copy built its
    // SQL from the values.
    client.exec({"S1", "2006", "1", "Tipo's \"Grup\"; SRL", "1", QDate(2006, 3, 15), 3.25, "A",
                 "ăîșțâ", "0", "1", "D"});
    client.exec({"S1", "2006", "2", "Beta", "liber", QVariant(), QVariant(), "F", QVariant(), "1", "0", "N"});
    client.exec({"S2", "2006", "1", "Gamma", "1", QDate(2005, 7, 1), 0.0, "F", "x", "0", "1", "D"});

    // Prices with four decimals show any rounding, and the 0.0 must not turn into a missing value.
    db::Query price(f, "INSERT INTO PMan_tip (societate, ex_fin, cantitate, cul1, cul2, cul8) "
                       "VALUES (?, ?, ?, ?, ?, ?)");
    price.exec({"S1", "2006", 1000, 0.1234, 1.5, 9.9999});
    price.exec({"S1", "2006", 5000, 0.05, 0.75, 0.0});
    price.exec({"S2", "2006", 1000, 0.2, 2.0, 3.0});

    // "Hartia SA" occurs once in each company. A unique index on company and name therefore
    // accepts these rows, but refuses their copy into a second year.
    db::Query supplier(f, "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire, profit, "
                          "cod_profit) VALUES (?, ?, ?, ?, ?, ?)");
    supplier.exec({"S1", "2006", "1", "Hartia SA", "1", "03"});
    supplier.exec({"S2", "2006", "1", "Hartia SA", "0", "0"});
    supplier.exec({"S2", "2006", "2", "Cerneluri SRL", "1", "04"});

    // The offer and the contact are documents of 2006. The tests expect to find none of them in
    // 2007.
    db::Query(f, "INSERT INTO Oferte (societate, ex_fin, data_com, nr_com, culori, diverse) "
                 "VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2006", QDate(2006, 11, 20), 7, "4+0", "-"});
    db::Query(f, "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt) "
                 "VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S2", "2006", "1", "1", QDate(2006, 10, 2), 1});
}

QString rowText(const QSqlQuery& q, int columns)
{
    QStringList values;
    for (int i = 0; i < columns; ++i)
        values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
    return values.join('|');
}

// Every column but ex_fin of one year's rows, in a stable order.
QStringList rowsOfYear(QSqlDatabase c, const QString& table, const QString& year)
{
    QStringList cols;
    // The year is left out so that the rows of 2006 and their copies in 2007 give equal lists.
    for (const db::ColumnDef& col : schema::table(table)->columns)
        if (col.name != "ex_fin") cols << col.name;
    // Ordering by all the selected columns makes the order depend on the content alone, not on how
    // the rows were stored or inserted.
    db::Query q(c, QString("SELECT %1 FROM %2 WHERE ex_fin=? ORDER BY %1").arg(cols.join(", "), table));
    q.exec({year});
    QStringList rows;
    while (q.next()) rows << rowText(q.raw(), cols.size());
    return rows;
}

// Returns -1 if the query gives no row, which no expected count can match.
int countOfYear(QSqlDatabase c, const QString& table, const QString& year)
{
    db::Query q(c, QString("SELECT COUNT(*) FROM %1 WHERE ex_fin=?").arg(table));
    q.exec({year});
    return q.next() ? q.value(0).toInt() : -1;
}

// Every row of every carried table and of the document tables the fixture fills.
Snapshot snapshot(QSqlDatabase c)
{
    // The list of carried tables depends on the engine, so it is asked for the engine of this
    // connection.
    QStringList tables = schema::carriedTables(db::dialect::engineOf(c));
    tables << "Oferte" << "RContacte";
    Snapshot s;
    for (const QString& table : tables) {
        QStringList cols;
        // Here ex_fin is kept, so a row that moved to another year also counts as a change.
        for (const db::ColumnDef& col : schema::table(table)->columns) cols << col.name;
        db::Query q(c, QString("SELECT %1 FROM %2 ORDER BY %1").arg(cols.join(", "), table));
        q.exec();
        while (q.next()) s[table] << rowText(q.raw(), cols.size());
    }
    return s;
}

// Ends the test program with the name of the control when it is not found, so callers can use the
// result without checking for null.
template <typename T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
}

}  // namespace

// Most tests follow one pattern: arrange fills the fixture, snapshot records it, the year is
// started through startYear or the window, and a second snapshot or the rows of each year show
// what changed. The session is opened before db::connection() is used, while the checks read
// through the fixture connection, whatever the login may see.
class TstYearChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void carriedTablesAreTheListedOnes();
    void yearProblem_data();
    void yearProblem();
    void copiesTheCarriedRowsOfEveryCompany();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void failureInTheMiddleLeavesTheDatabaseAsItWas();
    void theNewYearsRowsAreSeenByThePlanner();
    void everyLoginStartsTheYearOnTheServer_data();
    void everyLoginStartsTheYearOnTheServer();

    void windowOpensOnTheCurrentYear();
    void okCopiesAndCloses_data();
    void okCopiesAndCloses();
    void okThatCannotCopyKeepsTheWindow_data();
    void okThatCannotCopyKeepsTheWindow();
    void okWhileOtherLongWorkRunsCopiesNothing();
    void exitCopiesNothing();
};

void TstYearChange::carriedTablesAreTheListedOnes()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    db::Query q(f, "SELECT tabel FROM CTabele");
    q.exec();
    QStringList listed;
    while (q.next()) listed << q.text(0).trimmed();
    QStringList carried = schema::carriedTables(t.engine());
    // Only the list from the database is sorted. The comparison therefore also requires
    // carriedTables to come in alphabetical order, ignoring case, and later tests count on
    // PMan_tip, RAgenti, RClienti and RFurnizori following in that order.
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(carried, listed);
    // The documents of a year never go into the next one.
    for (const char* document : {"Oferte", "Comenzi", "RContacte", "RFacturi", "RPlati"})
        QVERIFY2(!carried.contains(document), document);
}

void TstYearChange::yearProblem_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("previous");
    QTest::newRow("four digits") << "2007" << true << "2006";
    // The year before is found by arithmetic on the whole number: 2000 - 1 = 1999.
    QTest::newRow("turn of a century") << "2000" << true << "1999";
    QTest::newRow("last year of its kind") << "9999" << true << "9998";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("letters") << "abcd" << false << "";
    QTest::newRow("three digits") << "207" << false << "";
    QTest::newRow("digit and letter") << "20a7" << false << "";
    // Four characters long, and a plain conversion to a number would skip the blank and accept
    // 207. The sign in the next row would pass in the same way.
    QTest::newRow("leading blank") << " 207" << false << "";
    QTest::newRow("sign") << "-207" << false << "";
    // Four digits, but the number is below 1000.
    QTest::newRow("leading zero") << "0207" << false << "";
    // The year itself has four digits, but the one before it is 999, which could not be a
    // financial year.
    QTest::newRow("year before has three digits") << "1000" << false << "";
    // These are digits to Unicode, and a test with QChar::isDigit would let them through.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠٠٧") << false << "";
}

void TstYearChange::yearProblem()
{
    QFETCH(QString, year);
    QFETCH(bool, accepted);
    QFETCH(QString, previous);
    // An empty optional means that the year is accepted; otherwise it holds the text for the user.
    // previousYear is asked only for accepted years.
    const auto problem = schema::yearProblem(year);
    QCOMPARE(!problem.has_value(), accepted);
    if (accepted) QCOMPARE(schema::previousYear(year), previous);
    else QCOMPARE(*problem, QString("Exercitiul financiar trebuie sa fie un an din patru cifre!"));
}

void TstYearChange::copiesTheCarriedRowsOfEveryCompany()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    const Snapshot before = snapshot(f);
    t.openSessionAsAdmin();

    QStringList seen;
    const auto r = schema::startYear(db::connection(), "2007",
                                     [&](const QString& table) { seen << table; });
    QCOMPARE(int(r.outcome), int(Outcome::Copied));
    // The callback names each carried table in order, including those without any rows to copy.
    QCOMPARE(seen, schema::carriedTables(t.engine()));
    // Three rows of 2006 in each of the four filled tables: 4 x 3 = 12. The agent of 2005 would
    // make it 13.
    QCOMPARE(r.rows, 12);

    for (const char* table : {"RAgenti", "RClienti", "PMan_tip", "RFurnizori"}) {
        const QStringList old = rowsOfYear(f, table, "2006");
        // Two empty lists would also compare equal, so the old year must be shown to have rows.
        QVERIFY(!old.isEmpty());
        QCOMPARE(rowsOfYear(f, table, "2007"), old);
    }
    QCOMPARE(countOfYear(f, "RAgenti", "2006"), 3);  // the 2005 agent stayed out
    QCOMPARE(countOfYear(f, "Oferte", "2007"), 0);
    QCOMPARE(countOfYear(f, "RContacte", "2007"), 0);

    // The old year and everything else is as it was.
    Snapshot after = snapshot(f);
    // Takes the new rows out of the second snapshot. What is left must equal the first one, which
    // shows that no old row was changed, lost or doubled.
    for (const char* table : {"RAgenti", "RClienti", "PMan_tip", "RFurnizori"}) {
        QStringList kept;
        for (const QString& row : after[table])
            if (row.section('|', 1, 1) != "2007") kept << row;
        after[table] = kept;
    }
    QCOMPARE(after, before);
}

// On the server the statistics belong to the tables' owner; a user beginning a year has them
// gathered, so the year's first documents are planned on their keys.
void TstYearChange::theNewYearsRowsAreSeenByThePlanner()
{
    TestDb t;
    // The test reads pg_stats, a view that only PostgreSQL has.
    if (t.engine() != db::Engine::Postgres) QSKIP("the server's planner statistics");
    QSqlDatabase f = t.fixture();
    arrange(f);
    const auto yearStatistics = [&] {
        QStringList tables;
        QSqlQuery q(f);
        // pg_stats has a row for a column only after its table was analysed. The names are in
        // lower case because PostgreSQL folds unquoted names.
        q.exec("SELECT tablename FROM pg_stats WHERE schemaname = 'public' AND attname = 'ex_fin' "
               "AND tablename IN ('ragenti', 'rclienti', 'rfurnizori') ORDER BY tablename");
        while (q.next()) tables << q.value(0).toString();
        return tables;
    };
    // No statistics may exist beforehand, or the check at the end would prove nothing about
    // startYear.
    QCOMPARE(yearStatistics(), QStringList());
    t.openSessionAsAdmin();
    const auto r = schema::startYear(db::connection(), "2007");
    QCOMPARE(int(r.outcome), int(Outcome::Copied));
    // The extra parentheses keep the commas in the braces from being read as separate arguments of
    // the macro.
    QCOMPARE(yearStatistics(), (QStringList{"ragenti", "rclienti", "rfurnizori"}));
}

void TstYearChange::everyLoginStartsTheYearOnTheServer_data()
{
    QTest::addColumn<QString>("rights");
    QTest::newRow("supervisor") << "S";
    QTest::newRow("agent limited to his own") << "A";
    QTest::newRow("invoicing office") << "F";
    QTest::newRow("designer") << "D";
    QTest::newRow("production") << "P";
}

// The menu offers the year change to every login: on a server it copies every row and fills the
// counters whatever the login may read or write, all or nothing.
void TstYearChange::everyLoginStartsTheYearOnTheServer()
{
    QFETCH(QString, rights);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the server's rules on who writes what");
    QSqlDatabase f = t.fixture();
    arrange(f);
    // arrange writes rows that belong to S1 and S2 but not the companies themselves. The counters
    // expected below are listed per company.
    for (const char* company : {"S1", "S2"})
        db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({company, company});
    const QString user = "ANUL" + rights;
    const QString password = "parola-" + user.toLower();
    t.addUser(user, password);
    t.addRights(user, rights);
    // An agent of his own records in both companies, whose rules hide the clients of the others.
    if (rights == "A")
        for (const char* company : {"S1", "S2"})
            db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, utiliz, tip_agent) "
                         "VALUES (?, '2006', 7, ?, ?, 'A')")
                .exec({company, user, user});
    // Counted instead of written as 12, because the agent's case adds one row in each company, 12
    // + 2 = 14. The fixture connection counts the rows that the login's own rules may hide.
    int carried = 0;
    for (const QString& table : schema::carriedTables(t.engine())) carried += countOfYear(f, table, "2006");
    t.openSession(user, password);

    // The rows of 2006 satisfy this index, but copying a supplier into 2007 repeats its company
    // and name. The first attempt must therefore fail at RFurnizori.
    db::execDirect(f, "CREATE UNIQUE INDEX IX_furnizor_unic ON RFurnizori (societate, denumire)");
    const Snapshot before = snapshot(f);
    auto r = schema::startYear(db::connection(), "2007");
    QCOMPARE(int(r.outcome), int(Outcome::Failed));
    QCOMPARE(r.table, QString("RFurnizori"));
    // The PostgreSQL code for a violated unique constraint, which shows that the index caused the
    // failure.
    QCOMPARE(r.errorCode, QString("23505"));
    QCOMPARE(snapshot(f), before);
    // The counters of the new year must be undone together with the copied rows.
    QCOMPARE(countOfYear(f, "Contoare", "2007"), 0);
    db::execDirect(f, "DROP INDEX IX_furnizor_unic");

    // The same session tries again once the index is gone, so the failed attempt must have left
    // its connection usable.
    r = schema::startYear(db::connection(), "2007");
    QVERIFY2(r.outcome == Outcome::Copied, qPrintable(schema::resultText(r)));
    QCOMPARE(r.rows, carried);
    for (const QString& table : schema::carriedTables(t.engine()))
        QCOMPARE(rowsOfYear(f, table, "2007"), rowsOfYear(f, table, "2006"));
    QStringList counters;
    db::Query q(f, "SELECT societate, serie, ultim FROM Contoare WHERE ex_fin='2007' ORDER BY 1, 2");
    // The query runs in the first part of the loop, and each pass then reads one row.
    for (q.exec(); q.next();) counters << rowText(q.raw(), 3);
    // The client counter goes on from the highest number carried over, 2 in S1 and 1 in S2. The
    // offers start at 0, although S1 has offer 7 in 2006.
    QCOMPARE(counters, (QStringList{"S1|Comenzi|0", "S1|Oferte|0", "S1|RClienti|2", "S1|RProspecti|0",
                                    "S2|Comenzi|0", "S2|Oferte|0", "S2|RClienti|1", "S2|RProspecti|0"}));

    const Snapshot copied = snapshot(f);
    r = schema::startYear(db::connection(), "2007");
    // Another start of the same year is refused. The table named is the first in carried order
    // that has rows of 2007.
    QCOMPARE(int(r.outcome), int(Outcome::YearExists));
    QCOMPARE(r.table, QString("PMan_tip"));
    QCOMPARE(snapshot(f), copied);
}

void TstYearChange::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("prepare");
    // The outcome travels as an int, so the enum need not be known to Qt's meta-type system.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("table");
    QTest::newRow("second run") << "2007" << "run" << int(Outcome::YearExists) << "PMan_tip";
    // A single row in one company is enough to refuse the year for both. The table named is the
    // one that holds it.
    QTest::newRow("one row of the new year already there")
        << "2007" << "supplier" << int(Outcome::YearExists) << "RFurnizori";
    // The year before 2009 is 2008, for which the fixture has no rows. The refusal concerns no
    // single table, so the name stays empty.
    QTest::newRow("nothing in the year before") << "2009" << "" << int(Outcome::NothingToCopy) << "";
    QTest::newRow("not a year") << "207" << "" << int(Outcome::InvalidYear) << "";
}

void TstYearChange::refusalsChangeNothing()
{
    QFETCH(QString, year);
    QFETCH(QString, prepare);
    QFETCH(int, outcome);
    QFETCH(QString, table);
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    t.openSessionAsAdmin();
    // The first run belongs to the preparation. The snapshot is taken after it, so only the second
    // run is judged.
    if (prepare == "run")
        QCOMPARE(int(schema::startYear(db::connection(), year).outcome), int(Outcome::Copied));
    if (prepare == "supplier")
        db::Query(f, "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)")
            .exec({"S2", year, "9", "Nou"});
    const Snapshot before = snapshot(f);

    int calls = 0;
    const auto r = schema::startYear(db::connection(), year, [&](const QString&) { ++calls; });
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.table, table);
    QCOMPARE(snapshot(f), before);
    // Existing rows must be found before the copying starts, so no table may have been announced
    // by then.
    if (outcome == int(Outcome::YearExists)) QCOMPARE(calls, 0);
    QVERIFY(!schema::resultText(r).isEmpty());
}

void TstYearChange::failureInTheMiddleLeavesTheDatabaseAsItWas()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    // A supplier name unique per company whatever the year: its copy must fail, after the price
    // tables, agents and clients have been copied.
    db::execDirect(f, "CREATE UNIQUE INDEX IX_furnizor_unic ON RFurnizori (societate, denumire)");
    const Snapshot before = snapshot(f);
    t.openSessionAsAdmin();

    QStringList seen;
    const auto r = schema::startYear(db::connection(), "2007",
                                     [&](const QString& table) { seen << table; });
    QCOMPARE(int(r.outcome), int(Outcome::Failed));
    QCOMPARE(r.table, QString("RFurnizori"));
    QVERIFY(!r.errorText.isEmpty());
    if (t.engine() == db::Engine::Sqlite) {
        // SQLite copies table by table and announces each one. RFurnizori is the last seen, so the
        // copying did stop there, after other tables had been done.
        QVERIFY(seen.contains("RAgenti") && seen.contains("RClienti") && seen.contains("PMan_tip"));
        QCOMPARE(seen.last(), QString("RFurnizori"));
    } else {
        // The server copies in one call, which left nothing copied to tell of.
        QCOMPARE(seen, QStringList());
    }
    // The rows already copied into the earlier tables must be gone again.
    QCOMPARE(snapshot(f), before);
    QVERIFY(schema::resultText(r).contains("(tabela RFurnizori)"));
    QCOMPARE(schema::resultIcon(r), ui::Icon::Critical);

    // The session's connection is usable again: nothing is left half open.
    db::execDirect(f, "DROP INDEX IX_furnizor_unic");
    // A second start on the same connection would fail if a transaction had stayed open, or be
    // refused as YearExists if any copied row had remained.
    QCOMPARE(int(schema::startYear(db::connection(), "2007").outcome), int(Outcome::Copied));
    QCOMPARE(rowsOfYear(f, "RFurnizori", "2007"), rowsOfYear(f, "RFurnizori", "2006"));
}

void TstYearChange::windowOpensOnTheCurrentYear()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmAn w;
    QCOMPARE(w.windowTitle(), QString("Kavro          Inceput an"));
    auto* an = child<QLineEdit>(w, "TxtAn");
    QCOMPARE(an->text(), QString::number(QDate::currentDate().year()));
    // Four characters are enough for a year. A test that types into the field must therefore
    // select the old text first.
    QCOMPARE(an->maxLength(), 4);
    QCOMPARE(child<QLineEdit>(w, "TxtTabel")->maxLength(), 25);
    // The window is not shown yet, so isVisible would be false for every control. isHidden tells
    // whether the label itself was hidden.
    QVERIFY(child<QLabel>(w, "LblMesaj")->isHidden());
    QCOMPARE(child<QPushButton>(w, "CmdCancel")->text(), QString("Iesire"));
    w.show();
    QCOMPARE(testsupport::unnamedControls(w), QStringList());
    QVERIFY(p.shown.empty());
}

void TstYearChange::okCopiesAndCloses_data()
{
    QTest::addColumn<QString>("rights");
    // Empty rights stand for the ADMIN session; any other value makes the test create a user with
    // those rights.
    QTest::newRow("ADMIN") << "";
    // Whose rights write none of the carried tables.
    QTest::newRow("invoicing office") << "F";
}

void TstYearChange::okCopiesAndCloses()
{
    QFETCH(QString, rights);
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    if (rights.isEmpty()) {
        t.openSessionAsAdmin();
    } else {
        const QString user = "ANUL" + rights;
        t.addUser(user, "parola-" + user.toLower());
        t.addRights(user, rights);
        t.openSession(user, "parola-" + user.toLower());
    }
    ScriptedPrompter p;
    frmAn w;
    w.show();
    auto* an = child<QLineEdit>(w, "TxtAn");
    // Selects the year already in the field so that typing replaces it. Without this the field is
    // full at four characters and would refuse the new digits.
    QTest::keyClick(an, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(an, "2007");
    QTest::mouseClick(child<QPushButton>(w, "CmdOK"), Qt::LeftButton);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The field keeps the name of the last table announced, which shows that the window passes the
    // progress on.
    QCOMPARE(child<QLineEdit>(w, "TxtTabel")->text(), schema::carriedTables(t.engine()).last());
    QCOMPARE(rowsOfYear(f, "RClienti", "2007"), rowsOfYear(f, "RClienti", "2006"));
    // The long work must have ended with the copy, or the next one would be refused as already
    // running.
    QVERIFY(!LongWork::running());
}

void TstYearChange::okThatCannotCopyKeepsTheWindow_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::newRow("not a year") << "20a7" << ""
        << "Exercitiul financiar trebuie sa fie un an din patru cifre!" << int(ui::Icon::Exclamation);
    QTest::newRow("year already started") << "2007" << "run"
        << "Exercitiul financiar 2007 a fost deja inceput: tabela PMan_tip are informatii pentru "
           "acest an. Nu s-a preluat nimic."
        << int(ui::Icon::Exclamation);
    QTest::newRow("nothing in the year before") << "2009" << ""
        << "Anul anterior (2008) nu are informatii de preluat. Nu s-a preluat nimic."
        << int(ui::Icon::Information);
    // Only the fixed beginning of the message is given, because the text after the colon is not
    // compared.
    QTest::newRow("copy fails") << "2007" << "index"
        << "Preluarea informatiilor din anul anterior nu s-a putut face (tabela RFurnizori):"
        << int(ui::Icon::Critical);
}

void TstYearChange::okThatCannotCopyKeepsTheWindow()
{
    QFETCH(QString, year);
    QFETCH(QString, prepare);
    QFETCH(QString, text);
    QFETCH(int, icon);
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    t.openSessionAsAdmin();
    if (prepare == "run")
        QCOMPARE(int(schema::startYear(db::connection(), year).outcome), int(Outcome::Copied));
    if (prepare == "index")
        db::execDirect(f, "CREATE UNIQUE INDEX IX_furnizor_unic ON RFurnizori (societate, denumire)");
    const Snapshot before = snapshot(f);

    ScriptedPrompter p;
    frmAn w;
    w.show();
    auto* an = child<QLineEdit>(w, "TxtAn");
    // Sets the text directly, without going through the keyboard, so the value reaches the OK
    // button exactly as the row gives it.
    an->setText(year);
    QTest::mouseClick(child<QPushButton>(w, "CmdOK"), Qt::LeftButton);
    QCOMPARE(p.shown.size(), size_t(1));
    // startsWith suits all the rows: the complete messages match in full, the failed copy by its
    // beginning.
    QVERIFY2(p.shown[0].text.startsWith(text), qPrintable(p.shown[0].text));
    QCOMPARE(int(p.shown[0].icon), icon);
    // After the message the window must be ready for another try: still open, the year kept and
    // editable, both buttons enabled and the progress label hidden again.
    QVERIFY(w.isVisible());
    QCOMPARE(an->text(), year);
    QVERIFY(!an->isReadOnly());
    QVERIFY(child<QPushButton>(w, "CmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(w, "CmdCancel")->isEnabled());
    QVERIFY(child<QLabel>(w, "LblMesaj")->isHidden());
    QCOMPARE(snapshot(f), before);
}

void TstYearChange::okWhileOtherLongWorkRunsCopiesNothing()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmAn w;
    w.show();
    child<QLineEdit>(w, "TxtAn")->setText("2007");
    {
        // Occupies the single place for long work during the click. The block ends it before the
        // checks.
        LongWork other(QStringLiteral("Salvare"), 0);
        QVERIFY(other.started());
        QTest::mouseClick(child<QPushButton>(w, "CmdOK"), Qt::LeftButton);
    }
    // Exactly one message, the one about work already running. The window stays open, so the user
    // can press OK again later.
    QCOMPARE(p.texts(), QStringList{LongWork::alreadyRunningText()});
    QVERIFY(w.isVisible());
    QCOMPARE(countOfYear(f, "RAgenti", "2007"), 0);
}

void TstYearChange::exitCopiesNothing()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    arrange(f);
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmAn w;
    w.show();
    // A valid year with rows to copy is entered first, so an empty 2007 afterwards is due to the
    // exit button and not to a refused year.
    child<QLineEdit>(w, "TxtAn")->setText("2007");
    QTest::mouseClick(child<QPushButton>(w, "CmdCancel"), Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(p.shown.empty());
    QCOMPARE(countOfYear(f, "RAgenti", "2007"), 0);
}

// Makes the main function with a QApplication for the window tests. The moc file follows for the
// Q_OBJECT class declared above.
QTEST_MAIN(TstYearChange)
#include "tst_yearchange.moc"
