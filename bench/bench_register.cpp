// Times the master frame's list on a large register: 50,000 clients of one company and year,
// listed the way the frame lists them (RecordStore::listQuery on a QSqlQueryModel, every cell
// formatted by masters::toText). SQLite always; PostgreSQL too when KAVRO_TEST_PG names a server.
// Exit code 1 when the first rows of any list take longer than kFirstRowsLimitMs.

#include "ShopData.h"
#include "crm/ClientRules.h"
#include "masters/Records.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include "platform/KeysetModel.h"
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr int kClients = 50000;
constexpr int kRounds = 5;
constexpr double kFirstRowsLimitMs = 300.0;

const QString kCompany = QStringLiteral("S1");
const QString kYear = QStringLiteral("2024");
// ADMIN is a role of the whole PostgreSQL server: give it the password the test suite gives it,
// so tests running beside the benchmark still log in.
const QString kAdminPassword = QStringLiteral("parola-admin");

// The clients grid, in its order (crm::gridColumns()).
const QStringList kGridColumns = {
    QStringLiteral("client"),   QStringLiteral("denumire"), QStringLiteral("telefon1"),
    QStringLiteral("telefon2"), QStringLiteral("persoana_legatura"), QStringLiteral("email"),
    QStringLiteral("adresa"),   QStringLiteral("diverse"),  QStringLiteral("mobil"),
};

// The master frame's list model, as it stands there: cells shown the way the edit boxes show them.
class ListModel : public db::KeysetModel {
public:
    explicit ListModel(const masters::RecordStore& store) : store_(store) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() >= kGridColumns.size()) return v;
        return masters::toText(store_.column(kGridColumns[index.column()]), v);
    }

private:
    const masters::RecordStore& store_;
};

// ---- measuring ----------------------------------------------------------------------------

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct Round {
    double queryMs;      // listQuery alone: prepared, executed
    double firstMs;      // ... and set on the model until it reports rows
    double endMs;        // ... and every row fetched and every cell read
    double sortQueryMs;  // header sort by name: listQuery alone
    double sortFirstMs;  // ... until the model reports rows
};

// Sets a fresh list on the model, as the frame does on opening and on a header click.
// Returns {listQuery ms, first rows ms}.
std::pair<double, double> showList(ListModel& model,
                                   const masters::Scope& scope, const QString& orderBy)
{
    QElapsedTimer t;
    t.start();
    // The clients window's own grid query; its columns are those of the frame's list.
    const db::PagedStatement s = crm::gridStatement(crm::Kind::Client, scope, QString(), orderBy, true);
    const double queryMs = msSince(t);
    model.setStatement(s);
    if (model.rowCount() == 0) fail(QStringLiteral("the list shows no rows"));
    return {queryMs, msSince(t)};
}

Round measureRound(const masters::RecordStore& store, const masters::Scope& scope)
{
    Round r{};
    ListModel model(store);
    QElapsedTimer t;
    t.start();
    std::tie(r.queryMs, r.firstMs) = showList(model, scope, QString());

    // Scrolled to the end: rows fetched as they come into view, each visible cell asked once.
    const int columns = model.columnCount();
    qsizetype chars = 0;
    int read = 0;
    for (;;) {
        for (; read < model.rowCount(); ++read)
            for (int c = 0; c < columns; ++c)
                chars += model.data(model.index(read, c), Qt::DisplayRole).toString().size();
        if (!model.canFetchMore()) break;
        model.fetchMore();
    }
    r.endMs = msSince(t);
    if (read != kClients || chars == 0)
        fail(QStringLiteral("the list ended after %1 of %2 rows").arg(read).arg(kClients));

    std::tie(r.sortQueryMs, r.sortFirstMs) = showList(model, scope, QStringLiteral("denumire"));
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Result {
    QString engine;
    double insertMs = 0;
    Round median{};
};

// Fills the session's database with the register, then times kRounds lists after one warm-up.
Result run(const QString& engineName)
{
    Result res;
    res.engine = engineName;
    std::fprintf(stderr, "%s: generating and inserting %d clients...\n", qPrintable(engineName), kClients);
    QSqlDatabase conn = db::connection();
    QElapsedTimer t;
    t.start();
    {
        // The shop generator's register, through the catalogue's insert, in one transaction.
        db::Transaction tx(conn);
        shopdata::insertRegister(conn, shopdata::Register::Clients, kCompany, kYear, kClients);
        tx.commit();
    }
    res.insertMs = msSince(t);

    if (db::engine() == db::Engine::Sqlite)
        db::execDirect(conn, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else
        db::execDirect(conn, QStringLiteral("ANALYZE RClienti"));  // what autovacuum soon does

    const masters::RecordStore store({QStringLiteral("RClienti"), true, {QStringLiteral("client")}});
    const masters::Scope scope{kCompany, kYear};

    // The name sort must really be one: its first row holds the smallest name.
    {
        ListModel model(store);
        showList(model, scope, QStringLiteral("denumire"));
        const QString first = model.data(model.index(0, 1), Qt::DisplayRole).toString();
        const QString least = db::scalar(QStringLiteral("SELECT min(denumire) FROM RClienti "
                                                        "WHERE societate=? AND ex_fin=?"),
                                         {kCompany, kYear}).toString();
        if (first != least) fail(QStringLiteral("sort by name starts at %1, not at %2").arg(first, least));
    }

    measureRound(store, scope);  // warm-up: caches, prepared plans
    std::vector<double> query, first, end, sortQuery, sortFirst;
    for (int i = 0; i < kRounds; ++i) {
        const Round r = measureRound(store, scope);
        query.push_back(r.queryMs);
        first.push_back(r.firstMs);
        end.push_back(r.endMs);
        sortQuery.push_back(r.sortQueryMs);
        sortFirst.push_back(r.sortFirstMs);
    }
    res.median = {median(query), median(first), median(end), median(sortQuery), median(sortFirst)};
    return res;
}

std::optional<db::ConnectionSpec> pgCreator()
{
    const QString text = qEnvironmentVariable("KAVRO_TEST_PG");
    if (text.isEmpty()) return std::nullopt;
    db::ConnectionSpec s;
    s.engine = db::Engine::Postgres;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        const QString key = part.section('=', 0, 0), value = part.section('=', 1);
        if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
    }
    return s;
}

Result runSqlite()
{
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("cannot create a temporary folder"));
    const QString path = dir.filePath(QStringLiteral("zev2004.sqlite"));
    schema::createEmbeddedDatabase(path, kAdminPassword, schema::Contents::Current);
    db::setSessionSpec(db::specFromServerBox(path, QStringLiteral("ADMIN"), kAdminPassword));
    struct Close {
        ~Close() { db::closeAll(); }
    } close;
    return run(QStringLiteral("SQLite"));
}

Result runPostgres(const db::ConnectionSpec& creator)
{
    const QString name = QStringLiteral("kavro_bench_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 0, 36);
    // Dropped whatever happens, a half-made one too, after the session's connection is gone.
    struct Drop {
        const db::ConnectionSpec& creator;
        QString name;
        ~Drop()
        {
            db::closeAll();
            db::setDefaultDatabaseName(QStringLiteral("zev2004"));
            try {
                schema::dropServerDatabase(creator, name);
            } catch (const db::DbError& e) {
                std::fprintf(stderr, "could not drop database %s: %s\n", qPrintable(name), qPrintable(e.text()));
            }
        }
    } drop{creator, name};
    schema::createServerDatabase(creator, name, kAdminPassword, schema::Contents::Current);
    db::setDefaultDatabaseName(name);
    db::setSessionSpec(db::specFromServerBox(QStringLiteral("%1:%2").arg(creator.host).arg(creator.port),
                                             QStringLiteral("ADMIN"), kAdminPassword));
    return run(QStringLiteral("PostgreSQL"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    std::vector<Result> results;
    try {
        results.push_back(runSqlite());
        if (const auto creator = pgCreator()) results.push_back(runPostgres(*creator));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %s: %s\n", qPrintable(e.code()), qPrintable(e.text()));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    std::printf("%d clients of one company and year, %d grid columns; median of %d rounds, ms\n",
                kClients, int(kGridColumns.size()), kRounds);
    std::printf("%-11s %9s | %9s %11s %11s | %9s %11s\n", "", "", "by code", "", "",
                "by name", "");
    std::printf("%-11s %9s | %9s %11s %11s | %9s %11s\n", "engine", "insert", "query",
                "first rows", "end of grid", "query", "first rows");
    bool ok = true;
    for (const Result& r : results) {
        const Round& m = r.median;
        std::printf("%-11s %9.0f | %9.1f %11.1f %11.1f | %9.1f %11.1f\n", qPrintable(r.engine),
                    r.insertMs, m.queryMs, m.firstMs, m.endMs, m.sortQueryMs, m.sortFirstMs);
        for (const auto& [what, ms] : {std::pair{"first rows by code", m.firstMs},
                                       std::pair{"first rows by name", m.sortFirstMs}})
            if (ms > kFirstRowsLimitMs) {
                std::printf("SLOW: %s, %s: %.0f ms (limit %.0f ms)\n", qPrintable(r.engine), what, ms,
                            kFirstRowsLimitMs);
                ok = false;
            }
    }
    if (results.size() == 1) std::printf("(PostgreSQL skipped: KAVRO_TEST_PG not set)\n");
    if (ok) std::printf("OK: first rows within %.0f ms\n", kFirstRowsLimitMs);
    return ok ? 0 : 1;
}
