#include "platform/Db.h"

#include "platform/Dialect.h"
#include "platform/Passwords.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QThread>
#include <QUuid>

#include <QHash>
#include <QSqlDriver>

#include <atomic>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace db {

namespace {

QMutex g_mutex;
ConnectionSpec g_spec;
bool g_hasSpec = false;
QString g_defaultDbName = QStringLiteral("zev2004");
QStringList g_openNames;  // every thread connection made, so closeAll() can drop them
std::atomic<bool> g_watching{false};
StatementWatcher g_watcher;

// Checked before the values are gathered: unwatched statements cost nothing more.
bool watched()
{
    return g_watching.load(std::memory_order_relaxed);
}

void watch(const QString& sql, const QVariantList& values)
{
    StatementWatcher w;
    {
        QMutexLocker lock(&g_mutex);
        w = g_watcher;
    }
    if (w) w(sql, values);
}

QString threadConnectionName()
{
    return QStringLiteral("kavro_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// Statements kept prepared on a session connection, by their text. A Query takes a free one or
// prepares its own and gives it back when done, so one in use is never shared (a list still
// reading while a save runs the same text simply prepares a second). The least recently used
// text goes when too many are kept; a statement that failed is not kept.
struct KeptStatements {
    QHash<QString, QList<QSqlQuery>> free;
    QStringList recent;  // least recently given back first
    // The way the connection plans its statements, as last set (Plan::Kept or not); unknown after a
    // rollback, which takes back a setting made inside its transaction.
    std::optional<bool> keptPlans;
};
constexpr int kKeptTexts = 256;
QMutex g_keptMutex;
QHash<QString, KeptStatements> g_kept;  // by connection name

// The transactions open on this thread's PostgreSQL connections, by connection name. Once a
// statement has failed in one, the server frees no statement until it ends (and the driver warns
// on the console): the statements let go meanwhile wait for its end.
struct OpenTransaction {
    bool failed = false;
    std::vector<QSqlQuery> waiting;
};
thread_local std::map<QString, OpenTransaction> t_transactions;

void failedIn(const QString& connection)
{
    const auto t = t_transactions.find(connection);
    if (t != t_transactions.end()) t->second.failed = true;
}

// Frees a statement now, or at the end of the failed transaction of its connection.
void letGo(const QString& connection, QSqlQuery q)
{
    const auto t = t_transactions.find(connection);
    if (t != t_transactions.end() && t->second.failed) t->second.waiting.push_back(std::move(q));
}

std::optional<QSqlQuery> takeKept(const QString& connection, const QString& sql, const QSqlDriver* driver)
{
    QMutexLocker lock(&g_keptMutex);
    auto c = g_kept.find(connection);
    if (c == g_kept.end()) return std::nullopt;
    auto f = c->free.find(sql);
    if (f == c->free.end() || f->isEmpty()) return std::nullopt;
    QSqlQuery q = f->takeLast();
    if (q.driver() != driver) return std::nullopt;  // cannot happen while connections close through here
    return q;
}

void giveBack(const QString& connection, const QString& sql, QSqlQuery q)
{
    // A connection closed while the statement was in use has gone with its statements.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen() || db.driver() != q.driver()) return;
    QList<QSqlQuery> evicted;
    {
        QMutexLocker lock(&g_keptMutex);
        KeptStatements& c = g_kept[connection];
        c.recent.removeOne(sql);
        c.recent.append(sql);
        c.free[sql].append(std::move(q));
        if (c.recent.size() > kKeptTexts) evicted = c.free.take(c.recent.takeFirst());
    }
    // Freed outside the lock: each is a round trip to the server.
    for (QSqlQuery& e : evicted) letGo(connection, std::move(e));
}

// Sets the way the session connection plans the statement about to run, when the last one set
// differs: a round trip only where statements of both kinds follow each other.
void planAs(const QString& connection, Plan plan)
{
    const bool kept = plan == Plan::Kept;
    {
        QMutexLocker lock(&g_keptMutex);
        if (g_kept[connection].keptPlans == kept) return;
    }
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery q(db);
    if (!q.exec(dialect::planSql(kept))) {
        failedIn(connection);
        throw dialect::classify(dialect::engineOf(db), q.lastError());
    }
    QMutexLocker lock(&g_keptMutex);
    g_kept[connection].keptPlans = kept;
}

// After a rollback: the next statement sets its way of planning again.
void planUnknown(const QString& connection)
{
    QMutexLocker lock(&g_keptMutex);
    auto c = g_kept.find(connection);
    if (c != g_kept.end()) c->keptPlans.reset();
}

// Frees the statements kept on a connection, before it closes or when what they read may have
// changed shape.
void forgetKept(const QString& connection)
{
    KeptStatements gone;
    {
        QMutexLocker lock(&g_keptMutex);
        gone = g_kept.take(connection);
    }
    for (QList<QSqlQuery>& statements : gone.free)
        for (QSqlQuery& q : statements) letGo(connection, std::move(q));
}

}  // namespace

QString ConnectionSpec::describe() const
{
    if (engine == Engine::Sqlite) return sqlitePath;
    return QStringLiteral("%1:%2/%3")
        .arg(host)
        .arg(port)
        .arg(databaseName.isEmpty() ? defaultDatabaseName() : databaseName);
}

QString defaultDatabaseName()
{
    QMutexLocker lock(&g_mutex);
    return g_defaultDbName;
}

void setDefaultDatabaseName(const QString& name)
{
    QMutexLocker lock(&g_mutex);
    g_defaultDbName = name;
}

ConnectionSpec specFromServerBox(const QString& serverBox, const QString& user,
                                 const QString& password)
{
    ConnectionSpec s;
    s.user = user;
    s.password = password;
    const QString box = serverBox.trimmed();
    if (box.isEmpty() || box.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0) {
        s.engine = Engine::Sqlite;
        s.sqlitePath = paths::embeddedDatabaseFile();
    } else if (box.contains('/') || box.contains('\\') ||
               box.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive)) {
        s.engine = Engine::Sqlite;
        s.sqlitePath = box;
    } else {
        s.engine = Engine::Postgres;
        const int colon = box.lastIndexOf(':');
        bool ok = false;
        const int port = colon > 0 ? box.mid(colon + 1).toInt(&ok) : 0;
        if (ok && port > 0) {
            s.host = box.left(colon);
            s.port = port;
        } else {
            s.host = box;
        }
    }
    return s;
}

DbError::DbError(ErrorKind kind, QString code, QString text)
    : std::runtime_error(text.toStdString()), kind_(kind), code_(std::move(code)),
      text_(std::move(text))
{
}

static void checkSqliteAccount(QSqlDatabase db, const ConnectionSpec& spec)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT parola_hash FROM Conturi WHERE utiliz=?"));
    q.addBindValue(spec.user.trimmed().toUpper());
    if (!q.exec()) throw dialect::classify(Engine::Sqlite, q.lastError());
    const QString hash = q.next() ? q.value(0).toString() : QString();
    // An unknown user costs the same check as a wrong password and gets the same answer.
    if (!passwords::verify(hash, spec.password))
        throw DbError(ErrorKind::AuthFailed, QString(),
                      QStringLiteral("Nume utilizator sau parola gresite"));
}

QSqlDatabase openConnection(const ConnectionSpec& spec, const QString& name)
{
    forgetKept(name);
    if (QSqlDatabase::contains(name)) QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect::driverName(spec.engine), name);
    if (spec.engine == Engine::Sqlite) {
        // Opening would create an empty file; a mistyped path must say so instead.
        if (!QFileInfo(spec.sqlitePath).isFile()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(ErrorKind::Unreachable, QString(),
                          QStringLiteral("Baza de date nu exista: ") + spec.sqlitePath);
        }
        db.setDatabaseName(spec.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setHostName(spec.host);
        db.setPort(spec.port);
        db.setDatabaseName(spec.databaseName.isEmpty() ? defaultDatabaseName() : spec.databaseName);
        db.setUserName(spec.user);
        db.setPassword(spec.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.open()) {
        DbError e = dialect::classify(spec.engine, db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw e;
    }
    try {
        if (spec.engine == Engine::Sqlite) checkSqliteAccount(db, spec);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    dialect::prepareConnection(spec.engine, db);
    if (spec.engine == Engine::Postgres && name == threadConnectionName()) {
        QMutexLocker lock(&g_keptMutex);
        g_kept[name].keptPlans = false;  // as prepareConnection left it
    }
    return db;
}

OwnConnection::OwnConnection(const ConnectionSpec& spec)
    : name_(QStringLiteral("kavro_own_") + QUuid::createUuid().toString(QUuid::Id128))
{
    conn_ = openConnection(spec, name_);
}

OwnConnection::~OwnConnection()
{
    conn_.close();
    conn_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void setSessionSpec(const ConnectionSpec& spec)
{
    QMutexLocker lock(&g_mutex);
    g_spec = spec;
    g_hasSpec = true;
}

const ConnectionSpec& sessionSpec()
{
    return g_spec;
}

bool hasSession()
{
    return g_hasSpec;
}

Engine engine()
{
    return g_spec.engine;
}

QSqlDatabase connection()
{
    const QString name = threadConnectionName();
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) return db;
    }
    ConnectionSpec spec;
    {
        QMutexLocker lock(&g_mutex);
        if (!g_hasSpec)
            throw DbError(ErrorKind::Other, QString(), QStringLiteral("Nu exista conexiune"));
        spec = g_spec;
        if (!g_openNames.contains(name)) g_openNames << name;
    }
    return openConnection(spec, name);
}

void closeAll()
{
    QStringList names;
    {
        QMutexLocker lock(&g_mutex);
        names.swap(g_openNames);
        g_hasSpec = false;
        g_spec = ConnectionSpec();
    }
    for (const QString& n : names) {
        forgetKept(n);
        if (!QSqlDatabase::contains(n)) continue;
        QSqlDatabase::database(n, false).close();
        QSqlDatabase::removeDatabase(n);
    }
}

void setStatementWatcher(StatementWatcher watcher)
{
    QMutexLocker lock(&g_mutex);
    g_watching = bool(watcher);
    g_watcher = std::move(watcher);
}

namespace {

QSqlQuery prepared(QSqlDatabase db, const QString& sql, const QString& keptOn)
{
    if (!keptOn.isEmpty())
        if (std::optional<QSqlQuery> kept = takeKept(keptOn, sql, db.driver())) return std::move(*kept);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw dialect::classify(dialect::engineOf(db), q.lastError());
    return q;
}

// Statements are kept on the session's own connections, which close only through this layer, and
// only on PostgreSQL, where preparing and freeing each cost a round trip (SQLite's are in-process).
QString keptOn(QSqlDatabase db)
{
    const QString name = db.connectionName();
    return dialect::engineOf(db) == Engine::Postgres && name == threadConnectionName() ? name : QString();
}

}  // namespace

Query::Query(const QString& sql, Plan plan) : Query(connection(), sql, plan) {}

Query::Query(QSqlDatabase db, const QString& sql, Plan plan)
    : connection_(db.connectionName()), pool_(keptOn(db)), plan_(plan), q_(prepared(db, sql, pool_)),
      engine_(dialect::engineOf(db)), sql_(sql)
{
}

Query::Query(Query&& other) noexcept
    : connection_(other.connection_), pool_(std::exchange(other.pool_, QString())), plan_(other.plan_),
      q_(std::move(other.q_)), engine_(other.engine_), sql_(std::move(other.sql_))
{
}

Query::~Query()
{
    if (pool_.isEmpty()) {
        letGo(connection_, std::move(q_));
        return;
    }
    q_.finish();
    giveBack(pool_, sql_, std::move(q_));
}

Query& Query::exec(std::initializer_list<QVariant> values)
{
    int i = 0;
    for (const QVariant& v : values) q_.bindValue(i++, v);
    return run();
}

Query& Query::run()
{
    if (watched()) watch(sql_, q_.boundValues());
    // Elsewhere than on a session connection a statement is prepared for one run: nothing to keep.
    if (!pool_.isEmpty()) planAs(pool_, plan_);
    if (!q_.exec()) {
        pool_.clear();  // not kept: what failed may be the statement itself (a table changed shape)
        failedIn(connection_);
        throw dialect::classify(engine_, q_.lastError());
    }
    return *this;
}

bool Query::next()
{
    if (q_.next()) return true;
    if (q_.lastError().isValid()) {
        failedIn(connection_);
        throw dialect::classify(engine_, q_.lastError());
    }
    return false;
}

QVariant scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    Query q(sql);
    q.exec(values);
    return q.next() ? q.value(0) : QVariant();
}

int exec(const QString& sql, std::initializer_list<QVariant> values)
{
    Query q(sql);
    q.exec(values);
    return q.rowsAffected();
}

bool lockRows(QSqlDatabase conn, const QString& table, const QString& where, const QVariantList& values,
              const QString& order)
{
    Query q(conn, QStringLiteral("SELECT 1 FROM %1 WHERE %2%3%4")
                      .arg(table, where, order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order,
                           dialect::holdRows(dialect::engineOf(conn), table)));
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
    bool any = false;
    while (q.next()) any = true;  // every row read is a row held
    return any;
}

void execDirect(QSqlDatabase db, const QString& sql)
{
    if (watched()) watch(sql, {});
    forgetKept(db.connectionName());  // a definition statement may change what a kept one reads
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        failedIn(db.connectionName());
        throw dialect::classify(dialect::engineOf(db), q.lastError());
    }
}

Transaction::Transaction() : Transaction(connection()) {}

Transaction::Transaction(QSqlDatabase db, Kind kind) : db_(db)
{
    const Engine e = dialect::engineOf(db_);
    QSqlQuery q(db_);
    if (!q.exec(kind == Kind::Write ? dialect::beginSql(e) : dialect::beginReadingSql(e)))
        throw dialect::classify(e, q.lastError());
    open_ = true;
    if (e == Engine::Postgres) t_transactions[db_.connectionName()] = OpenTransaction();
}

Transaction::~Transaction()
{
    if (!open_) return;
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
    // The statements let go since a failure are freed now.
    t_transactions.erase(db_.connectionName());
    planUnknown(db_.connectionName());
}

void Transaction::commit()
{
    if (!open_) return;
    QSqlQuery q(db_);
    const bool committed = q.exec(QStringLiteral("COMMIT"));
    // On PostgreSQL the transaction has ended either way.
    t_transactions.erase(db_.connectionName());
    if (!committed) throw dialect::classify(dialect::engineOf(db_), q.lastError());
    open_ = false;
}

}  // namespace db
