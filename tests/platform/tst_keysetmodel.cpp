// Grids read in pages by key, on the engine the suite runs against.

#include "TestDb.h"
#include "platform/KeysetModel.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using testsupport::TestDb;

namespace {

constexpr int kRows = 3000;  // more pages than a grid holds

// Names repeat and some are missing, so the place of a row needs the key after the name.
QVariant nameOf(int k)
{
    if (k % 17 == 0) return QVariant(QMetaType(QMetaType::QString));
    return QStringLiteral("Nume %1").arg(k % 40, 2, 10, QLatin1Char('0'));
}

QVariant obsOf(int k)
{
    if (k % 3 == 0) return QVariant(QMetaType(QMetaType::QString));
    return QStringLiteral("o%1").arg(k % 5);
}

// Amounts that a binary fraction does not hold exactly, many alike.
QString sumOf(int k)
{
    return QStringLiteral("%1.%2").arg(k % 4).arg(k % 7 == 0 ? 10 : 30);
}

void fill(TestDb& t)
{
    db::execDirect(t.fixture(), "CREATE TABLE Rand (grupa INTEGER NOT NULL, k INTEGER NOT NULL, nume VARCHAR(20), obs VARCHAR(20), suma NUMERIC(15,2), "
                                "PRIMARY KEY (grupa, k))");
    db::execDirect(t.fixture(), "CREATE INDEX IX_Rand_nume ON Rand (grupa, nume, k)");
    db::Transaction tx(t.fixture());
    db::Query ins(t.fixture(), "INSERT INTO Rand (grupa, k, nume, obs, suma) VALUES (?, ?, ?, ?, ?)");
    for (int k = 1; k <= kRows; ++k) ins.exec({1, k, nameOf(k), obsOf(k), sumOf(k)});
    ins.exec({2, 5, "Alt grup", "x"});
    tx.commit();
}

db::PagedStatement byName(bool ascending)
{
    db::PagedStatement s;
    s.columns = {"k", "nume", "obs"};
    s.from = "Rand";
    s.where = "grupa=?";
    s.values = {1};
    s.order = {{"nume", true}, {"k"}};
    s.ascending = ascending;
    return s;
}

// Where the engine sorts empty values: SQLite below every value, PostgreSQL above.
bool nullsLargest()
{
    return db::engine() == db::Engine::Postgres;
}

// The keys in the grid's order: missing names where the engine puts them.
std::vector<int> expectedKeys(bool ascending, const std::vector<std::pair<QVariant, int>>& rows)
{
    std::vector<std::pair<QVariant, int>> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.first.isNull() != b.first.isNull()) return a.first.isNull() != nullsLargest();
        if (!a.first.isNull() && a.first.toString() != b.first.toString()) return a.first.toString() < b.first.toString();
        return a.second < b.second;
    });
    if (!ascending) std::reverse(sorted.begin(), sorted.end());
    std::vector<int> keys;
    for (const auto& r : sorted) keys.push_back(r.second);
    return keys;
}

std::vector<std::pair<QVariant, int>> tableRows()
{
    std::vector<std::pair<QVariant, int>> rows;
    for (int k = 1; k <= kRows; ++k) rows.emplace_back(nameOf(k), k);
    return rows;
}

std::vector<int> gridKeys(db::KeysetModel& m)
{
    while (m.canFetchMore()) m.fetchMore();
    std::vector<int> keys;
    for (int r = 0; r < m.rowCount(); ++r) keys.push_back(m.value(r, 0).toInt());
    return keys;
}

}  // namespace

class TstKeysetModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void pagesFollowTheOrder_data();
    void pagesFollowTheOrder();
    void keysMayRunEitherWay();
    void amountsAsKeys();
    void memoryStaysBounded();
    void refreshShowsChangesInPlace();
    void refreshShowsRowsAddedAndGone_data();
    void refreshShowsRowsAddedAndGone();
    void refreshInSightReadsOnlyThosePages();
    void aPageThatCannotBeReadIsSaid();
    void firstKeyStepsThroughItsValues_data();
    void firstKeyStepsThroughItsValues();
    void firstKeyStepsThroughGivenValues_data();
    void firstKeyStepsThroughGivenValues();
};

void TstKeysetModel::pagesFollowTheOrder_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::newRow("ascending") << true;
    QTest::newRow("descending") << false;
}

void TstKeysetModel::pagesFollowTheOrder()
{
    QFETCH(bool, ascending);
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::KeysetModel m;
    m.setStatement(byName(ascending));
    QCOMPARE(m.rowCount(), db::KeysetModel::kPageRows);
    QVERIFY(m.canFetchMore());
    // Every row once, in order, across the pages and across the rows without a name.
    QCOMPARE(gridKeys(m), expectedKeys(ascending, tableRows()));
    QVERIFY(!m.canFetchMore());
}

void TstKeysetModel::keysMayRunEitherWay()
{
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    for (bool ascending : {true, false}) {
        db::PagedStatement s = byName(ascending);
        s.order = {{"nume", true}, {"obs", true, true}, {"k"}};
        db::KeysetModel m;
        m.setStatement(s);
        // Name in the statement's direction, then the note against it, then the key.
        struct R {
            QVariant nume, obs;
            int k;
        };
        std::vector<R> rows;
        for (int k = 1; k <= kRows; ++k) rows.push_back({nameOf(k), obsOf(k), k});
        const auto less = [](const QVariant& a, const QVariant& b) {
            if (a.isNull() != b.isNull()) return a.isNull() != nullsLargest();
            return !a.isNull() && a.toString() < b.toString();
        };
        std::sort(rows.begin(), rows.end(), [&](const R& a, const R& b) {
            const bool up = ascending;
            if (less(a.nume, b.nume) || less(b.nume, a.nume)) return up ? less(a.nume, b.nume) : less(b.nume, a.nume);
            if (less(a.obs, b.obs) || less(b.obs, a.obs)) return up ? less(b.obs, a.obs) : less(a.obs, b.obs);
            return up ? a.k < b.k : a.k > b.k;
        });
        std::vector<int> expected;
        for (const R& r : rows) expected.push_back(r.k);
        QCOMPARE(gridKeys(m), expected);
    }
}

void TstKeysetModel::amountsAsKeys()
{
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::PagedStatement s = byName(true);
    s.order = {{"suma"}, {"k"}};
    db::KeysetModel m;
    m.setStatement(s);
    std::vector<std::pair<double, int>> rows;
    for (int k = 1; k <= kRows; ++k) rows.emplace_back(sumOf(k).toDouble(), k);
    std::sort(rows.begin(), rows.end());
    std::vector<int> expected;
    for (const auto& r : rows) expected.push_back(r.second);
    // A page ending among equal amounts goes on with the rest of them.
    QCOMPARE(gridKeys(m), expected);
}

void TstKeysetModel::memoryStaysBounded()
{
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::KeysetModel m;
    m.setStatement(byName(true));
    const std::vector<int> keys = gridKeys(m);
    QVERIFY(m.pagesHeld() <= db::KeysetModel::kPagesHeld);
    // Rows whose page was let go are read again, the same.
    for (int r : {0, 1, 199, 200, 201, 555, kRows - 1})
        QCOMPARE(m.value(r, 0).toInt(), keys[size_t(r)]);
    QCOMPARE(m.rowCount(), kRows);
}

void TstKeysetModel::refreshShowsChangesInPlace()
{
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::KeysetModel m;
    m.setStatement(byName(true));
    m.fetchMore();
    const int before = m.rowCount();
    const int row = 250;
    const int k = m.value(row, 0).toInt();
    db::Query(t.fixture(), "UPDATE Rand SET obs=? WHERE grupa=1 AND k=?").exec({"schimbat", k});
    m.refresh();
    QCOMPARE(m.value(row, 0).toInt(), k);
    QCOMPARE(m.value(row, 2).toString(), QStringLiteral("schimbat"));

    QCOMPARE(m.rowCount(), before);

    // Rows added or deleted show when the statement is read again.
    db::Query(t.fixture(), "INSERT INTO Rand (grupa, k, nume) VALUES (1, ?, ?)").exec({5000, m.value(row, 1)});
    db::Query(t.fixture(), "DELETE FROM Rand WHERE grupa=1 AND k=?").exec({m.value(300, 0).toInt()});
    m.setStatement(m.statement());
    std::vector<std::pair<QVariant, int>> rows;
    {
        db::Query all(t.fixture(), "SELECT nume, k FROM Rand WHERE grupa=1");
        all.run();
        while (all.next()) rows.emplace_back(all.value(0), all.value(1).toInt());
    }
    QCOMPARE(gridKeys(m), expectedKeys(true, rows));
}

void TstKeysetModel::refreshShowsRowsAddedAndGone_data()
{
    QTest::addColumn<int>("pages");  // fetched before the change
    QTest::addColumn<int>("at");     // the row the change is made beside
    QTest::addColumn<int>("added");  // rows added (the row's name, the highest key) or deleted from `at` on
    QTest::addColumn<bool>("seen");  // in the pages held
    const int all = kRows / db::KeysetModel::kPageRows;
    QTest::newRow("added before the pages held") << all << 50 << 1 << false;
    QTest::newRow("deleted before the pages held") << all << 50 << -1 << false;
    QTest::newRow("added inside them") << all << 1500 << 1 << true;
    QTest::newRow("deleted inside them") << all << 1500 << -1 << true;
    QTest::newRow("a whole page deleted inside them") << all << 1200 << -db::KeysetModel::kPageRows << true;
    QTest::newRow("added after them") << all - 1 << kRows - 1 << 1 << false;
    QTest::newRow("deleted after them") << all - 1 << kRows - 1 << -1 << false;
}

// Rows added or deleted show in the pages held, moving the rows after them, and the pages before
// them are never read; rows beyond the last page read come with the next page.
void TstKeysetModel::refreshShowsRowsAddedAndGone()
{
    QFETCH(int, pages);
    QFETCH(int, at);
    QFETCH(int, added);
    QFETCH(bool, seen);
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::KeysetModel m;
    m.setStatement(byName(true));
    while (m.rowCount() < pages * db::KeysetModel::kPageRows) m.fetchMore();
    const int before = m.rowCount();
    QVERIFY(m.rowsHeld().front() > 0);
    const std::vector<int> keys = expectedKeys(true, tableRows());
    if (added > 0) {
        db::Query(t.fixture(), "INSERT INTO Rand (grupa, k, nume) SELECT 1, ?, nume FROM Rand WHERE grupa=1 AND k=?")
            .exec({kRows + 1, keys[size_t(at)]});
    } else {
        for (int r = at; r < at - added; ++r)
            db::Query(t.fixture(), "DELETE FROM Rand WHERE grupa=1 AND k=?").exec({keys[size_t(r)]});
    }
    std::vector<std::pair<QVariant, int>> rows;
    {
        db::Query q(t.fixture(), "SELECT nume, k FROM Rand WHERE grupa=1");
        q.run();
        while (q.next()) rows.emplace_back(q.value(0), q.value(1).toInt());
    }
    const std::vector<int> now = expectedKeys(true, rows);

    const QSignalSpy in(&m, &QAbstractItemModel::rowsInserted), out(&m, &QAbstractItemModel::rowsRemoved),
        reset(&m, &QAbstractItemModel::modelReset);
    QStringList fromTheStart;
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) {
        if (sql.contains("(grupa=?) ORDER BY")) fromTheStart << sql;
    });
    m.refresh();
    db::setStatementWatcher({});
    QCOMPARE(fromTheStart, QStringList());
    QCOMPARE(reset.count(), 0);
    QCOMPARE(m.rowCount(), before + (seen ? added : 0));
    QCOMPARE(in.count(), seen && added > 0 ? added : 0);
    QCOMPARE(out.count(), seen && added < 0 ? -added : 0);
    // The rows held are the list's as it now stands; before them the rows counted stay.
    const int shift = at < m.rowsHeld().front() ? added : 0;
    for (int r : m.rowsHeld()) QCOMPARE(m.value(r, 0).toInt(), now[size_t(r + shift)]);
    if (shift == 0) QCOMPARE(gridKeys(m), now);
}

// A refresh of the rows a view shows reads their pages alone, however many are held; a page let go
// shows the change when it comes back into view.
void TstKeysetModel::refreshInSightReadsOnlyThosePages()
{
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::KeysetModel m;
    m.setStatement(byName(true));
    const std::vector<int> keys = gridKeys(m);
    QCOMPARE(m.pagesHeld(), db::KeysetModel::kPagesHeld);
    const int inSight = kRows - 150, farAbove = kRows - 2000;
    for (int r : {inSight, farAbove})
        db::Query(t.fixture(), "UPDATE Rand SET obs=? WHERE grupa=1 AND k=?").exec({"schimbat", keys[size_t(r)]});

    int sent = 0;
    db::setStatementWatcher([&](const QString&, const QVariantList&) { ++sent; });
    m.refresh(inSight - 20, inSight + 20);
    db::setStatementWatcher({});
    QCOMPARE(m.pagesHeld(), 1);
    QVERIFY2(sent <= 4, qPrintable(QString::number(sent)));
    QCOMPARE(m.value(inSight, 2).toString(), QStringLiteral("schimbat"));
    QCOMPARE(m.value(farAbove, 2).toString(), QStringLiteral("schimbat"));
    QCOMPARE(m.rowCount(), kRows);
}

void TstKeysetModel::aPageThatCannotBeReadIsSaid()
{
    TestDb t(schema::Contents::Empty);
    fill(t);
    t.openSessionAsAdmin();
    db::KeysetModel m;
    m.setStatement(byName(true));
    QStringList said;
    connect(&m, &db::KeysetModel::readFailed, [&](const db::DbError& e) { said << e.text(); });
    db::execDirect(t.fixture(), "DROP TABLE Rand");
    m.fetchMore();
    QCOMPARE(said.size(), 1);
    QVERIFY(!m.canFetchMore());
    QCOMPARE(m.rowCount(), db::KeysetModel::kPageRows);
}

void TstKeysetModel::firstKeyStepsThroughItsValues_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::newRow("ascending") << true;
    QTest::newRow("descending") << false;
}

void TstKeysetModel::firstKeyStepsThroughItsValues()
{
    QFETCH(bool, ascending);
    TestDb t(schema::Contents::Empty);
    QSqlDatabase f = t.fixture();
    db::execDirect(f, "CREATE TABLE Stare (soc INTEGER NOT NULL, k INTEGER NOT NULL, stare VARCHAR(1) NOT NULL, "
                      "zi INTEGER NOT NULL, PRIMARY KEY (soc, k))");
    db::execDirect(f, "CREATE INDEX IX_Stare ON Stare (soc, stare, zi, k)");
    {
        db::Transaction tx(f);
        db::Query ins(f, "INSERT INTO Stare (soc, k, stare, zi) VALUES (?, ?, ?, ?)");
        // Three states over the days, pages ending inside each; a state found only outside the
        // window, and one only in another company.
        for (int k = 1; k <= kRows; ++k) {
            const int zi = k % 100;
            ins.exec({1, k, zi < 20 && k % 7 == 0 ? QStringLiteral("3") : QString::number(k % 3), zi});
        }
        ins.exec({2, 1, "5", 50});
        tx.commit();
    }
    t.openSessionAsAdmin();
    db::PagedStatement s;
    s.columns = {"k"};
    s.from = "Stare";
    s.where = "soc=? AND zi>=? AND zi<=?";
    s.values = {1, 20, 70};
    s.order = {{"stare", false, true}, {"zi", false, true}, {"k"}};
    s.ascending = ascending;
    s.firstKeyValues = {"Stare", "soc=?", {1}};
    std::vector<int> expected;
    {
        const QString down = ascending ? "DESC" : "ASC", up = ascending ? "ASC" : "DESC";
        db::Query all(f, QStringLiteral("SELECT k FROM Stare WHERE soc=1 AND zi>=20 AND zi<=70 "
                                        "ORDER BY stare %1, zi %1, k %2").arg(down, up));
        all.run();
        while (all.next()) expected.push_back(all.value(0).toInt());
    }
    QStringList sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) { sent << sql; });
    db::KeysetModel m;
    m.setStatement(s);
    QCOMPARE(gridKeys(m), expected);
    db::setStatementWatcher({});
    // Every page read holds the state to one value.
    for (const QString& sql : sent)
        QVERIFY2(sql.contains("stare=?") || sql.endsWith(" LIMIT 1"), qPrintable(sql));
    // Pages let go are read again from their first row.
    for (int r : {0, 199, 200, 401, int(expected.size()) - 1}) QCOMPARE(m.value(r, 0).toInt(), expected[size_t(r)]);
}

void TstKeysetModel::firstKeyStepsThroughGivenValues_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::newRow("ascending") << true;
    QTest::newRow("descending") << false;
}

// Values given in an order that is not the column's own, one of them two values (one stored
// empty) that take one place: several pages under one value, pages ending inside each.
void TstKeysetModel::firstKeyStepsThroughGivenValues()
{
    QFETCH(bool, ascending);
    TestDb t(schema::Contents::Empty);
    QSqlDatabase f = t.fixture();
    db::execDirect(f, "CREATE TABLE Ag (soc INTEGER NOT NULL, k INTEGER NOT NULL, ag VARCHAR(2), PRIMARY KEY (soc, k))");
    db::execDirect(f, "CREATE INDEX IX_Ag ON Ag (soc, ag, k)");
    const QVariant none(QMetaType(QMetaType::QString));
    auto agentOf = [&](int k) -> QVariant {
        const int d = k % 10;
        return d < 6 ? QVariant("c") : d < 8 ? QVariant("b") : d == 8 ? QVariant("a") : none;
    };
    {
        db::Transaction tx(f);
        db::Query ins(f, "INSERT INTO Ag (soc, k, ag) VALUES (?, ?, ?)");
        for (int k = 1; k <= kRows; ++k) ins.exec({1, k, agentOf(k)});
        ins.exec({2, 1, "c"});
        tx.commit();
    }
    t.openSessionAsAdmin();
    db::PagedStatement s;
    s.columns = {"k"};
    s.from = "Ag";
    s.where = "soc=?";
    s.values = {1};
    s.order = {{"ag", true}, {"k"}};
    s.ascending = ascending;
    s.firstKeyValues.ordered = {"c", QVariantList{"a", none}, "b"};
    // c's rows, then a's and the empty ones together, then b's; all the other way descending.
    std::vector<int> expected;
    for (int place = 0; place < 3; ++place)
        for (int k = 1; k <= kRows; ++k) {
            const QVariant a = agentOf(k);
            if ((place == 0 && a == QVariant("c")) || (place == 1 && (a.isNull() || a == QVariant("a"))) ||
                (place == 2 && a == QVariant("b")))
                expected.push_back(k);
        }
    if (!ascending) std::reverse(expected.begin(), expected.end());
    QStringList sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) { sent << sql; });
    db::KeysetModel m;
    m.setStatement(s);
    QCOMPARE(gridKeys(m), expected);
    db::setStatementWatcher({});
    // Every page read holds the first key to one place.
    QVERIFY(!sent.isEmpty());
    for (const QString& sql : sent)
        QVERIFY2(sql.contains("ag=?") || sql.contains("(ag IN (?) OR ag IS NULL)") || sql.contains("ag IS NULL"),
                 qPrintable(sql));
    // Pages let go are read again from their first row.
    for (int r : {0, 199, 200, 1799, 1800, 2401, int(expected.size()) - 1})
        QCOMPARE(m.value(r, 0).toInt(), expected[size_t(r)]);
}

QTEST_GUILESS_MAIN(TstKeysetModel)
#include "tst_keysetmodel.moc"
