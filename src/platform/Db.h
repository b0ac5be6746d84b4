#pragma once
// Database access: one connection per thread, bound parameters only, a transaction guard and
// errors sorted into the kinds the windows react to.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace db {

enum class Engine { Sqlite, Postgres };

// Where and as whom to connect. Built from the log-in's server box by specFromServerBox().
struct ConnectionSpec {
    Engine engine = Engine::Sqlite;
    QString sqlitePath;     // Sqlite: the database file, which must already exist
    QString host;           // Postgres
    int port = 5432;
    QString databaseName;   // Postgres; empty means defaultDatabaseName()
    QString user;
    QString password;

    QString describe() const;  // for messages: the file or host:port/database
};

// The logical database's name on a PostgreSQL server. Tests point it at a throwaway database.
QString defaultDatabaseName();
void setDefaultDatabaseName(const QString& name);

// Empty text or "(local)": the embedded database of this machine; a path (with a slash or ending
// in .sqlite): that SQLite file; anything else: a PostgreSQL host, "host" or "host:port".
ConnectionSpec specFromServerBox(const QString& serverBox, const QString& user,
                                 const QString& password);

enum class ErrorKind { AuthFailed, Unreachable, DuplicateKey, Other };

class DbError : public std::runtime_error {
public:
    DbError(ErrorKind kind, QString code, QString text);
    ErrorKind kind() const { return kind_; }
    const QString& code() const { return code_; }   // engine's own code (SQLSTATE, SQLite result code)
    const QString& text() const { return text_; }
private:
    ErrorKind kind_;
    QString code_;
    QString text_;
};

// Opens a connection with the spec and proves the user's credentials: on PostgreSQL the server
// does it; on SQLite the password is checked against the accounts table. Throws DbError.
// The connection is left open under the given name.
QSqlDatabase openConnection(const ConnectionSpec& spec, const QString& connectionName);

// A connection of its own, opened with the settings given under a name of its own (openConnection),
// closed and forgotten however the work that needed it ends.
class OwnConnection {
public:
    explicit OwnConnection(const ConnectionSpec& spec);
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    QSqlDatabase& get() { return conn_; }
private:
    QString name_;
    QSqlDatabase conn_;
};

// The session's spec, used by every thread's connection.
void setSessionSpec(const ConnectionSpec& spec);
const ConnectionSpec& sessionSpec();
bool hasSession();
Engine engine();

// This thread's connection, opened with the session spec on first use and then reused.
QSqlDatabase connection();
// Closes and forgets the connections of every thread (end of a test, end of the process).
void closeAll();

// Sees every statement this layer sends, with its bound values: tests check what reaches the
// server (no password ever does). An empty function stops watching.
using StatementWatcher = std::function<void(const QString& sql, const QVariantList& values)>;
void setStatementWatcher(StatementWatcher watcher);

// How the server plans a statement. Each run is planned with its own values, as a page, a range or
// a total needs; a statement that reads the same way whatever its values (the rows of one key:
// equalities on an index's columns, nothing else asked of the values; or rows reached only by
// seeks from values written into its text) keeps, on a session connection, the plan of its first
// run. What that saves is the planning, which under the server's row rules of invoices and
// payments costs a limited agent more than the reading. The connection's way of planning changes
// with a round trip where a statement of the other kind follows, so it is asked where the
// planning is dear, not of every read by a key.
enum class Plan { EachRun, Kept };

// A prepared statement on this thread's connection. Values are bound by position ("?").
// On PostgreSQL the session connection keeps its statements prepared once they are done with, so
// the next Query of the same text sends one round trip instead of three (prepare, run, free).
class Query {
public:
    explicit Query(const QString& sql, Plan plan = Plan::EachRun);
    Query(QSqlDatabase db, const QString& sql, Plan plan = Plan::EachRun);
    ~Query();
    Query(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query& operator=(Query&&) = delete;

    // Binds the values in order and runs the statement; throws DbError on failure.
    Query& exec(std::initializer_list<QVariant> values = {});
    Query& bind(int index, const QVariant& value) { q_.bindValue(index, value); return *this; }
    Query& run();  // runs with the values bound so far

    // The next row; false at the end. Throws DbError when the rows could not all be read, as when
    // another statement ran on the connection while these were still being read on PostgreSQL.
    bool next();
    QVariant value(int i) const { return q_.value(i); }
    QVariant value(const QString& column) const { return q_.value(column); }
    QString text(int i) const { return q_.value(i).toString(); }
    int rowsAffected() const { return q_.numRowsAffected(); }
    QSqlQuery& raw() { return q_; }

private:
    QString connection_;
    QString pool_;  // the connection whose kept statements this one goes back to; empty: none
    Plan plan_;
    QSqlQuery q_;
    Engine engine_;
    QString sql_;
};

// Runs one statement and returns the first column of the first row, or an invalid QVariant.
QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});
// Runs one statement that returns no rows; returns the number of rows it changed.
int exec(const QString& sql, std::initializer_list<QVariant> values = {});

// Inside a transaction on `conn`: holds the rows of `table` that `where` selects until it ends and
// says whether there was one. PostgreSQL locks them as it reads them, so they are neither written
// again nor passed through the table's update triggers; SQLite's writing transaction already
// holds the whole file. Several rows are taken in the `order` given, so that two transactions
// holding some of the same rows wait for each other instead of each holding what the other wants.
bool lockRows(QSqlDatabase conn, const QString& table, const QString& where, const QVariantList& values,
              const QString& order = QString());

// Runs a statement that takes no values (DDL, role and session statements) without preparing it,
// since PostgreSQL cannot prepare those. Throws DbError.
void execDirect(QSqlDatabase db, const QString& sql);

// One transaction on this thread's connection: committed by commit(), rolled back when the guard
// goes out of scope without it. SQLite takes the write lock at the start (BEGIN IMMEDIATE), so two
// workstations numbering documents meet at the start, not at the commit.
class Transaction {
public:
    // A write transaction, or one reading the database as it stands at its first statement
    // (several statements that make one listing); never opened inside another.
    enum class Kind { Write, Reading };
    Transaction();
    explicit Transaction(QSqlDatabase db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
private:
    QSqlDatabase db_;
    bool open_ = false;
};

}  // namespace db
