// Times the data layer (db::Query, db::Transaction) against plain QSqlQuery on a scratch SQLite
// file: bound inserts in one transaction, and single-row reads by key.
// Exit code 1 when the layer costs 10% or more over plain QSqlQuery in either.

#include "platform/Db.h"
#include "platform/Dialect.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// Both the rows inserted per run and the keys read per run. The labels passed to measure() spell
// out 10000, so they have to change with it.
constexpr int kRows = 10000;
// Odd, so the median is one real sample, the fourth of seven; raw goes first in four rounds and
// the layer in three.
constexpr int kRounds = 7;
// Compared with >=, so an overhead of exactly 10.0 already fails.
constexpr double kLimitPct = 10.0;

// The placeholder order is the contract for both sides: bind positions 0 to 3 in insertRaw and the
// value list in insertLayer. id is left out, so SQLite assigns it.
const QString kInsertSql = QStringLiteral("INSERT INTO t (k, name, amount, d) VALUES (?, ?, ?, ?)");
const QString kSelectSql = QStringLiteral("SELECT name, amount FROM t WHERE k=?");

// Exit code 2 means the run itself broke, which keeps it apart from 1, a measured overhead at or
// over the limit.
[[noreturn]] void fail(const QString& what, const QSqlError& e)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(e.text()));
    std::exit(2);
}

void execOrDie(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) fail(sql, q.lastError());
}

// Row i's values, the same for both runs.
struct Row {
    int k;
    QString name;
    double amount;
    QDate d;
};

// Values depend on the index alone. Row 0 is 100000, "Articol 0", 0.37, 2024-01-01; row 366 is
// 100366, "Articol 366", 457.87 and the same date again, as i % 366 wraps.
std::vector<Row> makeRows()
{
    std::vector<Row> rows;
    rows.reserve(kRows);
    const QDate base(2024, 1, 1);
    for (int i = 0; i < kRows; ++i)
        rows.push_back({100000 + i, QStringLiteral("Articol %1").arg(i), i * 1.25 + 0.37,
                        base.addDays(i % 366)});
    return rows;
}

// A fresh empty table, the WAL emptied, so every insert run starts from the same file.
void resetTable(QSqlDatabase db)
{
    execOrDie(db, QStringLiteral("DROP TABLE IF EXISTS t"));
    execOrDie(db, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, k INTEGER NOT NULL, "
                                 "name TEXT, amount REAL, d TEXT)"));
    // Created before any row exists, so each timed insert also pays for index upkeep; the reads by
    // k then find at most one row through it.
    execOrDie(db, QStringLiteral("CREATE UNIQUE INDEX t_k ON t (k)"));
    execOrDie(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

int countRows(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM t")) || !q.next())
        fail(QStringLiteral("count"), q.lastError());
    return q.value(0).toInt();
}

void insertRaw(QSqlDatabase db, const std::vector<Row>& rows)
{
    QSqlQuery begin(db);
    // One explicit transaction around all rows: otherwise SQLite would commit each insert
    // separately, and commit cost would hide the binding cost being compared.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) fail(QStringLiteral("begin"), begin.lastError());
    QSqlQuery q(db);
    if (!q.prepare(kInsertSql)) fail(kInsertSql, q.lastError());
    for (const Row& r : rows) {
        q.bindValue(0, r.k);
        q.bindValue(1, r.name);
        q.bindValue(2, r.amount);
        q.bindValue(3, r.d);
        if (!q.exec()) fail(kInsertSql, q.lastError());
    }
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT"))) fail(QStringLiteral("commit"), commit.lastError());
}

// The counterpart of insertRaw: same SQL, same rows, one transaction and one query object reused
// for every row, so the difference in time is the layer's.
void insertLayer(QSqlDatabase db, const std::vector<Row>& rows)
{
    db::Transaction tx(db);
    db::Query ins(db, kInsertSql);
    for (const Row& r : rows) ins.exec({r.k, r.name, r.amount, r.d});
    tx.commit();
}

// Sums what was read, so both runs can be checked against each other.
double readRaw(QSqlDatabase db, const std::vector<int>& keys)
{
    QSqlQuery q(db);
    // Rows are never revisited, so Qt need not keep them for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(kSelectSql)) fail(kSelectSql, q.lastError());
    double sum = 0;
    for (int k : keys) {
        q.bindValue(0, k);
        if (!q.exec()) fail(kSelectSql, q.lastError());
        if (!q.next()) fail(QStringLiteral("missing row"), q.lastError());
        // Uses both selected columns: row 0 adds 9 characters and 0.37, so 9.37. readLayer must
        // keep the same formula and order.
        sum += q.value(0).toString().size() + q.value(1).toDouble();
    }
    return sum;
}

double readLayer(QSqlDatabase db, const std::vector<int>& keys)
{
    db::Query q(db, kSelectSql);
    double sum = 0;
    for (int k : keys) {
        q.exec({k});
        if (!q.next()) fail(QStringLiteral("missing row"), q.raw().lastError());
        sum += q.value(0).toString().size() + q.value(1).toDouble();
    }
    return sum;
}

// Takes a copy, so sorting leaves the caller's samples alone. Needs at least one value; an even
// count averages the middle two.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double elapsedMs(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

struct Result {
    const char* name;
    double rawMs;
    double layerMs;
    // Relative to raw: 20 ms raw and 21 ms through the layer give 5.0. Negative when the layer was
    // faster.
    double overheadPct() const { return (layerMs - rawMs) / rawMs * 100.0; }
};

// Runs both sides kRounds times, swapping which goes first each round; medians.
Result measure(const char* name, const std::function<double()>& raw,
               const std::function<double()>& layer)
{
    raw();  // warm-up: page cache, prepared plans
    layer();
    std::vector<double> r, l;
    for (int i = 0; i < kRounds; ++i) {
        if (i % 2 == 0) {
            r.push_back(raw());
            l.push_back(layer());
        } else {
            l.push_back(layer());
            r.push_back(raw());
        }
    }
    return {name, median(r), median(l)};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 2;
    }
    const QString name = QStringLiteral("bench_db");
    Result ins{}, sel{};
    {
        // conn lives only in this block: every handle to the connection must be gone before
        // removeDatabase below, or Qt warns that it is still in use.
        QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        conn.setDatabaseName(dir.filePath(QStringLiteral("bench.sqlite")));
        conn.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!conn.open()) fail(QStringLiteral("open"), conn.lastError());
        // Both sides run on this one connection, so its settings weigh on them equally.
        db::dialect::prepareConnection(db::Engine::Sqlite, conn);

        const std::vector<Row> rows = makeRows();

        // Only the insert is inside the timer; rebuilding the table before it and counting the
        // rows after it are not.
        auto timedInsert = [&](void (*insert)(QSqlDatabase, const std::vector<Row>&)) {
            resetTable(conn);
            const double ms = elapsedMs([&] { insert(conn, rows); });
            if (countRows(conn) != kRows) {
                std::fprintf(stderr, "insert left a wrong row count\n");
                std::exit(2);
            }
            return ms;
        };
        ins = measure("insert 10000 (1 tx)", [&] { return timedInsert(insertRaw); },
                      [&] { return timedInsert(insertLayer); });

        // Read table: filled once, keys read in a fixed shuffled order.
        resetTable(conn);
        insertRaw(conn, rows);
        // Moves the rows from the WAL into the database file, so the reads do not have to look
        // them up in the log.
        execOrDie(conn, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::vector<int> keys;
        keys.reserve(kRows);
        for (const Row& r : rows) keys.push_back(r.k);
        // The fixed seed repeats the same order from run to run, and shuffling keeps the reads
        // from simply walking neighbouring index entries.
        std::shuffle(keys.begin(), keys.end(), std::mt19937(20240101));

        const double expected = readRaw(conn, keys);
        auto timedRead = [&](double (*read)(QSqlDatabase, const std::vector<int>&)) {
            double sum = 0;
            const double ms = elapsedMs([&] { sum = read(conn, keys); });
            // Exact comparison of doubles works here because both sides add the same values in the
            // same key order; reordering either loop could change the rounding.
            if (sum != expected) {
                std::fprintf(stderr, "reads disagree\n");
                std::exit(2);
            }
            return ms;
        };
        sel = measure("select by key x10000", [&] { return timedRead(readRaw); },
                      [&] { return timedRead(readLayer); });
        conn.close();
    }
    QSqlDatabase::removeDatabase(name);

    std::printf("%-22s %10s %10s %10s\n", "operation", "raw ms", "layer ms", "overhead");
    bool ok = true;
    for (const Result& r : {ins, sel}) {
        std::printf("%-22s %10.2f %10.2f %9.1f%%\n", r.name, r.rawMs, r.layerMs, r.overheadPct());
        if (r.overheadPct() >= kLimitPct) ok = false;
    }
    std::printf("median of %d rounds, %d rows\n", kRounds, kRows);
    // A second pass, so the failure lines come after the complete table.
    for (const Result& r : {ins, sel})
        if (r.overheadPct() >= kLimitPct)
            std::printf("FAIL: %s costs %.1f%% over raw QSqlQuery (limit %.0f%%)\n", r.name,
                        r.overheadPct(), kLimitPct);
    if (ok) std::printf("OK: layer overhead below %.0f%%\n", kLimitPct);
    return ok ? 0 : 1;
}
