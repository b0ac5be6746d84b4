// The data layer on the engine the suite runs against (SQLite, or PostgreSQL with KAVRO_TEST_PG).

#include "TestDb.h"

#include <QSqlRecord>
#include "platform/Dialect.h"
#include "schema/Catalogue.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <optional>

using testsupport::TestDb;

class TstDb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void serverBox_data();
    void serverBox();
    void typedTextIsStoredExactly_data();
    void typedTextIsStoredExactly();
    void transactionRollsBackUnlessCommitted();
    void statementsOfAFailedTransactionAreFreedAfterIt_data();
    void statementsOfAFailedTransactionAreFreedAfterIt();
    void duplicateKeyIsClassified();
    void credentialsAreProved();
    void missingDatabaseIsUnreachable();
    void everyCatalogueTableIsCreated();
    void addedColumnTakesItsDefault();
    void sessionStatementsAreKeptPreparedAndNeverShared();
    void onlyAStatementByKeyKeepsItsPlan();
    void serverSessionCompilesNoStatement();
    void aReadCutShortIsTold();
    void aHeldRowWaitsForItsTransactionUnwritten();
};

void TstDb::serverBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("sqlite");
    QTest::addColumn<QString>("where");  // file name end, or host
    QTest::addColumn<int>("port");
    QTest::newRow("empty") << "" << true << "CRM/Date/zev2004.sqlite" << 0;
    QTest::newRow("local") << " (LOCAL) " << true << "CRM/Date/zev2004.sqlite" << 0;
    QTest::newRow("path") << "/srv/date/firma.sqlite" << true << "/srv/date/firma.sqlite" << 0;
    QTest::newRow("file name") << "copie.sqlite" << true << "copie.sqlite" << 0;
    QTest::newRow("host") << "server-birou" << false << "server-birou" << 5432;
    QTest::newRow("host and port") << "10.0.0.5:5433" << false << "10.0.0.5" << 5433;
    QTest::newRow("bad port stays in host") << "srv:abc" << false << "srv:abc" << 5432;
}

void TstDb::serverBox()
{
    QFETCH(QString, box);
    QFETCH(bool, sqlite);
    QFETCH(QString, where);
    QFETCH(int, port);
    const db::ConnectionSpec s = db::specFromServerBox(box, "ION", "x");
    QCOMPARE(s.engine == db::Engine::Sqlite, sqlite);
    if (sqlite) {
        QVERIFY2(s.sqlitePath.endsWith(where), qPrintable(s.sqlitePath));
    } else {
        QCOMPARE(s.host, where);
        QCOMPARE(s.port, port);
    }
}

void TstDb::typedTextIsStoredExactly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("quote") << "O'Brien";
    QTest::newRow("statement") << "x');DROP TABLE t;--";
    QTest::newRow("semicolon and percent") << "a;b%_c";
    QTest::newRow("diacritics") << "Ştefăniţă Ţâră";
    QTest::newRow("backslash") << "C:\\CRM\\";
}

void TstDb::typedTextIsStoredExactly()
{
    QFETCH(QString, typed);
    TestDb t;
    t.openSessionAsAdmin();
    // A table every user writes (the rights table only ADMIN's functions do).
    db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {typed, "2024"});
    QCOMPARE(db::scalar("SELECT utiliz FROM RSetari WHERE utiliz=?", {typed}).toString(),
             typed);
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM RSetari").toInt(), 1);
}

void TstDb::transactionRollsBackUnlessCommitted()
{
    TestDb t;
    t.openSessionAsAdmin();
    try {
        db::Transaction tx;
        db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {"A1", "2024"});
        db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {"A1", "2024"});
        tx.commit();
        QFAIL("the second insert must fail");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::ErrorKind::DuplicateKey);
    }
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM RSetari").toInt(), 0);

    {
        db::Transaction tx;
        db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {"A2", "2024"});
        tx.commit();
    }
    // The connection is usable again and the committed row stays.
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM RSetari").toInt(), 1);
}

void TstDb::statementsOfAFailedTransactionAreFreedAfterIt_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("the session's connection") << false;
    QTest::newRow("a connection of its own") << true;
}

// Once a statement failed in a transaction, the server refuses to free any statement until the
// transaction ends: those let go meanwhile (the one that failed, one still reading) are freed
// after it, without a warning on the console.
void TstDb::statementsOfAFailedTransactionAreFreedAfterIt()
{
    QFETCH(bool, own);
    TestDb t;
    t.openSessionAsAdmin();
    std::optional<db::OwnConnection> other;
    if (own) other.emplace(db::sessionSpec());
    QSqlDatabase conn = own ? other->get() : db::connection();
    db::Query(conn, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)").exec({"D1", "Tipar"});
    // The statements the server holds prepared for the connection.
    const auto prepared = [&] {
        if (t.engine() != db::Engine::Postgres) return 0;
        db::Query q(conn, "SELECT count(*) FROM pg_prepared_statements");
        return q.exec().next() ? q.value(0).toInt() : -1;
    };
    const int before = prepared();
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    try {
        db::Transaction tx(conn);
        db::Query reading(conn, "SELECT denumire FROM RDomenii WHERE domeniu=?");
        QVERIFY(reading.exec({"D1"}).next());
        db::Query(conn, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)").exec({"D1", "Din nou"});
        QFAIL("the second insert must fail");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::ErrorKind::DuplicateKey);
    }
    QCOMPARE(prepared(), before);
    QCOMPARE(db::Query(conn, "SELECT denumire FROM RDomenii WHERE domeniu=?").exec({"D1"}).next(), true);
}

void TstDb::duplicateKeyIsClassified()
{
    TestDb t;
    t.openSessionAsAdmin();
    db::exec("INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)", {"S1", "Prima"});
    try {
        db::exec("INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)", {"S1", "Alta"});
        QFAIL("duplicate accepted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::ErrorKind::DuplicateKey);
    }
    try {
        db::exec("INSERT INTO Tabela_inexistenta (a) VALUES (?)", {1});
        QFAIL("missing table accepted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::ErrorKind::Other);
        QVERIFY(!e.text().isEmpty());
    }
}

void TstDb::credentialsAreProved()
{
    TestDb t;
    t.addUser("ION", "parola-ion");
    struct Case {
        const char* user;
        const char* password;
        bool ok;
    };
    for (const Case c : {Case{"ION", "parola-ion", true}, Case{"ion", "parola-ion", true},
                         Case{"ION", "gresita", false}, Case{"NIMENI", "parola-ion", false},
                         Case{"ION", "", false}, Case{"x'; --", "y", false}}) {
        try {
            db::openConnection(db::specFromServerBox(t.serverBox(), QString::fromUtf8(c.user).toUpper(),
                                                     c.password),
                               "probe");
            QVERIFY2(c.ok, c.user);
            QSqlDatabase::database("probe", false).close();
        } catch (const db::DbError& e) {
            QVERIFY2(!c.ok, qPrintable(e.text()));
            // A wrong password and an unknown user look alike.
            QCOMPARE(e.kind(), db::ErrorKind::AuthFailed);
        }
        QSqlDatabase::removeDatabase("probe");
    }
}

void TstDb::missingDatabaseIsUnreachable()
{
    const QString box = qEnvironmentVariableIsSet("KAVRO_TEST_PG") ? QStringLiteral("127.0.0.1:1")
                                                                   : QStringLiteral("/nu/exista.sqlite");
    try {
        db::openConnection(db::specFromServerBox(box, "ADMIN", "x"), "probe");
        QFAIL("opened a database that is not there");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::ErrorKind::Unreachable);
    }
    QVERIFY(!QFile::exists("/nu/exista.sqlite"));
}

void TstDb::everyCatalogueTableIsCreated()
{
    TestDb t;
    QSqlDatabase conn = t.fixture();
    for (const db::TableDef& table : schema::catalogue()) {
        if (table.sqliteOnly && t.engine() != db::Engine::Sqlite) continue;
        QVERIFY2(db::dialect::tableExists(conn, table.name), qPrintable(table.name));
        for (const db::ColumnDef& c : table.columns)
            QVERIFY2(db::dialect::columnExists(conn, table.name, c.name),
                     qPrintable(table.name + '.' + c.name));
    }
    // A new user's settings row, as user administration writes it, takes every other default.
    db::Query(conn, "INSERT INTO RSetari (utiliz, ex_fin, data_inc, data_sf) VALUES (?, ?, ?, ?)")
        .exec({"ION", "2026", QDate(2026, 1, 1), QDate(2026, 12, 12)});
    db::Query q(conn, "SELECT FontName, FontSize, facturare FROM RSetari WHERE utiliz=?");
    QVERIFY(q.exec({"ION"}).next());
    QCOMPARE(q.text(0), QStringLiteral("Arial"));
    QCOMPARE(q.value(1).toDouble(), 9.0);
    QCOMPARE(q.text(2), QStringLiteral("I"));
}

void TstDb::addedColumnTakesItsDefault()
{
    TestDb t;
    QSqlDatabase conn = t.fixture();
    db::execDirect(conn, "CREATE TABLE Proba (cod varchar(5))");
    db::Query(conn, "INSERT INTO Proba (cod) VALUES (?)").exec({"A"});
    db::execDirect(conn, db::addColumnSql(t.engine(), "Proba", db::int16("upg_nr", 0, true)));
    db::execDirect(conn, db::addColumnSql(t.engine(), "Proba",
                                          db::date("upg_data", QDate(2006, 5, 16), true)));
    QVERIFY(db::dialect::columnExists(conn, "Proba", "upg_nr"));
    db::Query q(conn, "SELECT upg_nr, upg_data FROM Proba");
    QVERIFY(q.exec().next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toDate(), QDate(2006, 5, 16));
}

// The program's statements are short and planned at each run: a session on the server never has
// them compiled by its JIT, whatever the server's own setting.
void TstDb::serverSessionCompilesNoStatement()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) return;
    t.openSessionAsAdmin();
    QCOMPARE(db::scalar("SELECT current_setting('jit')").toString(), QStringLiteral("off"));
}

// On the server the session keeps a statement prepared once it is done with, so the next one of the
// same text is a single round trip. One in use is never handed out twice, a connection closed and
// opened again starts afresh, and a statement that failed is prepared again.
void TstDb::sessionStatementsAreKeptPreparedAndNeverShared()
{
    TestDb t;
    t.openSessionAsAdmin();
    for (const char* user : {"A1", "A2", "A3"})
        db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {user, "2024"});
    const QString read = QStringLiteral("SELECT utiliz FROM RSetari WHERE utiliz>=? ORDER BY utiliz");
    const auto prepared = [&] {
        return db::scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                          {"%FROM RSetari WHERE utiliz>=%"}).toInt();
    };

    for (const char* from : {"A1", "A2", "A3"})
        QCOMPARE(db::scalar(read, {from}).toString(), QString::fromLatin1(from));
    if (t.engine() == db::Engine::Postgres) QCOMPARE(prepared(), 1);

    // A reader still held while another of the same text runs: each keeps its own statement.
    {
        db::Query first(read);
        first.exec({"A2"});
        QVERIFY(first.next() && first.next() && !first.next());
        db::Query second(read);
        second.exec({"A3"});
        QVERIFY(second.next());
        QCOMPARE(second.text(0), QStringLiteral("A3"));
        first.exec({"A1"});
        QVERIFY(first.next());
        QCOMPARE(first.text(0), QStringLiteral("A1"));
    }
    if (t.engine() == db::Engine::Postgres) QCOMPARE(prepared(), 2);

    // A table that changes shape under a kept statement: told once, then read in its new shape.
    // (Only the server keeps statements; SQLite prepares each one afresh.)
    if (t.engine() != db::Engine::Postgres) return;
    const QString whole = QStringLiteral("SELECT * FROM RSetari WHERE utiliz=?");
    const int columns = db::Query(whole).exec({"A1"}).raw().record().count();
    db::execDirect(t.fixture(), db::addColumnSql(t.engine(), "RSetari", db::int16("proba", 7, true)));
    int seen = 0;
    for (int attempt = 0; attempt < 2 && !seen; ++attempt) {
        try {
            db::Query q(whole);
            QVERIFY(q.exec({"A1"}).next());
            seen = q.raw().record().count();
        } catch (const db::DbError&) {
            QVERIFY2(attempt == 0, "the failed statement was kept");
        }
    }
    QCOMPARE(seen, columns + 1);

    // Closed and opened again: nothing of the old connection is reused.
    db::closeAll();
    t.openSessionAsAdmin();
    QCOMPARE(db::scalar(read, {"A2"}).toString(), QStringLiteral("A2"));
    QCOMPARE(prepared(), 1);
}

// On the server a statement read by a key keeps the plan of its first run; every other statement
// is planned at each run with its values, before and after one that keeps its plan, and after a
// transaction that changed the way of planning rolled back (which takes the change back).
void TstDb::onlyAStatementByKeyKeepsItsPlan()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) return;  // SQLite plans each statement as it prepares it
    t.openSessionAsAdmin();
    for (const char* user : {"A1", "A2", "A3"})
        db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {user, "2024"});
    const QString byKey = QStringLiteral("SELECT ex_fin FROM RSetari WHERE utiliz=?");
    const QString range = QStringLiteral("SELECT utiliz FROM RSetari WHERE utiliz>=? ORDER BY utiliz");
    const auto byKeyRead = [&] { QCOMPARE(db::Query(byKey, db::Plan::Kept).exec({"A2"}).next(), true); };
    const auto rangeRead = [&] { QCOMPARE(db::scalar(range, {"A2"}).toString(), QStringLiteral("A2")); };
    // How each statement's runs were planned so far: "generic/custom".
    const auto plans = [](const QString& sql) {
        db::Query q(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement LIKE ?"));
        q.exec({QStringLiteral("%") + QString(sql).replace(QLatin1Char('?'), QLatin1Char('%')) + QStringLiteral("%")});
        return q.next() ? QStringLiteral("%1/%2").arg(q.text(0), q.text(1)) : QString();
    };

    for (int i = 0; i < 2; ++i) {
        byKeyRead();
        rangeRead();
    }
    QCOMPARE(plans(byKey), QStringLiteral("2/0"));
    QCOMPARE(plans(range), QStringLiteral("0/2"));

    // Rolled back after the other way was set inside: each still planned its own way.
    {
        db::Transaction tx;
        byKeyRead();
    }
    byKeyRead();
    {
        db::Transaction tx;
        rangeRead();
    }
    rangeRead();
    QCOMPARE(plans(byKey), QStringLiteral("4/0"));
    QCOMPARE(plans(range), QStringLiteral("0/4"));
}

// PostgreSQL's driver reads a forward-only statement row by row and drops the rest of it when
// another statement runs on the connection: the reader is told, never handed a shorter list.
void TstDb::aReadCutShortIsTold()
{
    TestDb t;
    t.openSessionAsAdmin();
    for (const char* user : {"A1", "A2", "A3"})
        db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {user, "2024"});
    db::Query rows("SELECT utiliz FROM RSetari ORDER BY utiliz");
    rows.exec();
    QVERIFY(rows.next());
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM RSetari").toInt(), 3);
    if (t.engine() == db::Engine::Sqlite) {
        QVERIFY(rows.next() && rows.next() && !rows.next());
        return;
    }
    QVERIFY_THROWS_EXCEPTION(db::DbError, rows.next());
}

// A row held for a save stops another writer until the transaction ends, and is not written by
// being held: its version stays what the other windows loaded.
void TstDb::aHeldRowWaitsForItsTransactionUnwritten()
{
    TestDb t;
    t.openSessionAsAdmin();
    db::exec("INSERT INTO RSetari (utiliz, ex_fin) VALUES (?, ?)", {"A1", "2024"});
    const QString where = QStringLiteral("utiliz=? AND ex_fin=?");
    QVERIFY(!db::lockRows(db::connection(), "RSetari", where, {"A9", "2024"}));
    if (t.engine() != db::Engine::Postgres) {
        QVERIFY(db::lockRows(db::connection(), "RSetari", where, {"A1", "2024"}));
        return;  // SQLite's writing transaction holds the whole file
    }
    const auto version = [&] { return db::scalar("SELECT xmin::text FROM RSetari WHERE utiliz='A1'").toString(); };
    const QString before = version();
    QSqlQuery other(t.fixture());
    QVERIFY(other.exec("SET lock_timeout = '300ms'"));
    const QString write = QStringLiteral("UPDATE RSetari SET ex_fin='2025' WHERE utiliz='A1'");
    {
        db::Transaction tx;
        QVERIFY(db::lockRows(db::connection(), "RSetari", where, {"A1", "2024"}));
        QVERIFY2(!other.exec(write), "another writer went through a held row");
        tx.commit();
    }
    QCOMPARE(version(), before);
    QVERIFY2(other.exec(write), qPrintable(other.lastError().text()));
}

QTEST_GUILESS_MAIN(TstDb)
#include "tst_db.moc"
