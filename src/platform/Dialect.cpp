#include "platform/Dialect.h"
#include "platform/ServerRefusal.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db::dialect {

QString driverName(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

Engine engineOf(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QSQLITE") ? Engine::Sqlite : Engine::Postgres;
}

QString columnType(Engine engine, const ColumnDef& c)
{
    const bool pg = engine == Engine::Postgres;
    switch (c.type) {
    case ColType::Text:
        if (!pg) return QStringLiteral("TEXT");
        return c.length > 0 ? QStringLiteral("varchar(%1)").arg(c.length) : QStringLiteral("text");
    case ColType::Int16: return pg ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
    case ColType::Int32: return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    case ColType::Int64: return pg ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    case ColType::Amount:
        return pg ? QStringLiteral("numeric(%1,%2)").arg(c.precision).arg(c.scale)
                  : QStringLiteral("REAL");
    case ColType::Date: return pg ? QStringLiteral("date") : QStringLiteral("TEXT");
    case ColType::DateTime: return pg ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString literal(Engine, const ColumnDef& c, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
    auto quoted = [](QString s) { return "'" + s.replace('\'', QLatin1String("''")) + "'"; };
    switch (c.type) {
    case ColType::Int16:
    case ColType::Int32:
    case ColType::Int64:
        return QString::number(value.toLongLong());
    case ColType::Amount:
        return QString::number(value.toDouble(), 'g', 15);
    case ColType::Date:
        return quoted(value.toDate().toString(Qt::ISODate));
    case ColType::DateTime:
        return quoted(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case ColType::Text:
        break;
    }
    return quoted(value.toString());
}

QString explainableText(Engine engine, const QString& sql, const QVariantList& values)
{
    const auto literalOf = [engine](const QVariant& v) {
        if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
        switch (v.typeId()) {
        case QMetaType::QDate: return literal(engine, date(QStringLiteral("v")), v);
        case QMetaType::QDateTime: return literal(engine, dateTime(QStringLiteral("v")), v);
        case QMetaType::Double:
            return literal(engine, text(QStringLiteral("v"), 0), QString::number(v.toDouble(), 'g', 15));
        default: return literal(engine, text(QStringLiteral("v"), 0), v.toString());
        }
    };
    QString out;
    int next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            out += literalOf(values.value(next++));
            continue;
        }
        out += c;
    }
    return out;
}

QString numericCode(Engine engine, const QString& column)
{
    if (engine == Engine::Postgres)
        return QStringLiteral("(CASE WHEN TRIM(%1) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(%1) AS bigint) END)").arg(column);
    return QStringLiteral("(CASE WHEN TRIM(%1) <> '' AND TRIM(%1) NOT GLOB '*[^0-9]*' AND LENGTH(TRIM(%1)) <= 18 "
                          "THEN CAST(TRIM(%1) AS INTEGER) END)")
        .arg(column);
}

QString plainNumber(Engine engine, const QString& column)
{
    if (engine == Engine::Postgres)
        return QStringLiteral("(length(%1) BETWEEN 1 AND 18 AND %1 ~ '^[1-9][0-9]*$')").arg(column);
    return QStringLiteral("(length(%1) BETWEEN 1 AND 18 AND %1 GLOB '[1-9]*' AND %1 NOT GLOB '*[^0-9]*')").arg(column);
}

QString beginSql(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString beginReadingSql(Engine engine)
{
    // SQLite's deferred transaction reads one version of the file (WAL) from its first read on.
    return engine == Engine::Sqlite ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

QString holdRows(Engine engine, const QString& alias)
{
    return engine == Engine::Postgres ? QStringLiteral(" FOR UPDATE OF ") + alias : QString();
}

QString rowVersion(Engine engine, const QString& alias)
{
    return engine == Engine::Postgres ? alias + QStringLiteral(".xmin::text") : QStringLiteral("NULL");
}

QString heldToIndex(Engine engine, const QString& table, const QString& alias, const QString& index)
{
    const QString named = table + QLatin1Char(' ') + alias;
    return engine == Engine::Sqlite ? named + QStringLiteral(" INDEXED BY ") + index : named;
}

QString joinOneRow(Engine engine, const QString& table, const QString& alias, const QString& on)
{
    if (engine == Engine::Postgres)
        return QStringLiteral("JOIN LATERAL (SELECT * FROM %1 %2 WHERE %3 OFFSET 0) %2 ON TRUE").arg(table, alias, on);
    return QStringLiteral("JOIN %1 %2 ON %3").arg(table, alias, on);
}

QString boundValues(Engine engine, const std::vector<ColType>& types, qsizetype rows)
{
    QStringList one;
    for (ColType t : types) {
        if (engine != Engine::Postgres) {
            one << QStringLiteral("?");
            continue;
        }
        ColumnDef c;
        c.type = t;
        one << QStringLiteral("CAST(? AS %1)").arg(columnType(engine, c));
    }
    const QString row = QLatin1Char('(') + one.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList all;
    for (qsizetype i = 0; i < rows; ++i) all << row;
    return QStringLiteral("VALUES ") + all.join(QLatin1Char(','));
}

bool writesSeveralTables(Engine engine)
{
    return engine == Engine::Postgres;
}

static bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* n : needles)
        if (text.contains(QLatin1String(n), Qt::CaseInsensitive)) return true;
    return false;
}

// The message a statement raised, without the severity the driver puts before it and the
// context lines after it.
static QString serverMessage(const QString& text)
{
    QString m = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const char* prefix : {"ERROR:", "EROARE:"})
        if (m.startsWith(QLatin1String(prefix))) m = m.mid(int(qstrlen(prefix))).trimmed();
    return m;
}

DbError classify(Engine engine, const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    const QString all = error.text();

    if (engine == Engine::Postgres) {
        if (code == QLatin1String("23505")) return {ErrorKind::DuplicateKey, code, text};
        // The server's data rules raise their own class with the window's message.
        if (code.startsWith(QLatin1String("KV"))) return {ErrorKind::Other, code, serverMessage(text)};
        if (code == QLatin1String("40P01") || code == QLatin1String("40001")) return {ErrorKind::Other, code, kSaveAgainMessage};
        if (code == QLatin1String("23503")) return {ErrorKind::Other, code, kNamedRowMissingMessage};
        if (code == QLatin1String("42501") && text.contains(QLatin1String("row-level security")))
            return {ErrorKind::Other, code, kNotYoursMessage};
        if (code == QLatin1String("28P01") || code == QLatin1String("28000"))
            return {ErrorKind::AuthFailed, code, text};
        if (code.startsWith(QLatin1String("08"))) return {ErrorKind::Unreachable, code, text};
        // A failed connection carries no SQLSTATE: only libpq's message tells what happened.
        if (error.type() == QSqlError::ConnectionError || code.isEmpty()) {
            // Closed while a restore runs; or reached in the instant the restore puts the restored
            // database in its place: the server then finds the name it looked up taken away.
            if (containsAny(all, {"is not currently accepting connections", "just been dropped or renamed"}))
                return {ErrorKind::Unreachable, code, kRestoreRunningMessage};
            if (containsAny(all, {"password authentication failed", "authentication failed",
                                  "role \"", "no password supplied",
                                  "no pg_hba.conf entry"}))
                return {ErrorKind::AuthFailed, code, text};
            if (containsAny(all, {"could not connect", "connection refused",
                                  "could not translate host name", "timeout expired",
                                  "server closed the connection", "no route to host",
                                  "Network is unreachable", "connection to server"}))
                return {ErrorKind::Unreachable, code, text};
        }
        return {ErrorKind::Other, code, text};
    }

    // SQLite: the driver reports the primary result code; 19 is a constraint.
    if (code == QLatin1String("19") || code == QLatin1String("2067") || code == QLatin1String("1555")) {
        if (containsAny(all, {"UNIQUE constraint failed", "PRIMARY KEY"}))
            return {ErrorKind::DuplicateKey, code, text};
    }
    if (code == QLatin1String("14")) return {ErrorKind::Unreachable, code, text};  // cannot open
    return {ErrorKind::Other, code, text};
}

bool tableExists(QSqlDatabase db, const QString& table)
{
    QSqlQuery q(db);
    if (engineOf(db) == Engine::Sqlite) {
        q.prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"));
    } else {
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                 "WHERE table_schema=current_schema() AND table_name=lower(?)"));
    }
    q.addBindValue(table);
    return q.exec() && q.next();
}

bool columnExists(QSqlDatabase db, const QString& table, const QString& column)
{
    if (engineOf(db) == Engine::Postgres) return db.record(table.toLower()).indexOf(column) >= 0;
    // The driver's record leaves out a generated column; table_xinfo lists it (hidden 2 or 3).
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pragma_table_xinfo(?) WHERE lower(name)=lower(?) AND hidden<>1"));
    q.addBindValue(table);
    q.addBindValue(column);
    return q.exec() && q.next();
}

QStringList tableNames(QSqlDatabase db)
{
    QStringList out;
    QSqlQuery q(db);
    if (engineOf(db) == Engine::Sqlite)
        q.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type='table' "
                              "AND name NOT LIKE 'sqlite_%' ORDER BY 1"));
    else
        q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                              "table_schema=current_schema() AND table_type='BASE TABLE' ORDER BY 1"));
    while (q.next()) out << q.value(0).toString();
    return out;
}

std::vector<ColumnInfo> columns(QSqlDatabase db, const QString& table)
{
    std::vector<ColumnInfo> out;
    QSqlQuery q(db);
    if (engineOf(db) == Engine::Sqlite) {
        // table_xinfo: the generated columns too, which table_info leaves out.
        q.prepare(QStringLiteral("SELECT lower(name), type, \"notnull\", dflt_value "
                                 "FROM pragma_table_xinfo(?) WHERE hidden<>1 ORDER BY cid"));
        q.addBindValue(table);
    } else {
        q.prepare(QStringLiteral(
            "SELECT column_name, CASE "
            "WHEN data_type='character varying' AND character_maximum_length IS NOT NULL "
            "THEN 'varchar(' || character_maximum_length || ')' "
            "WHEN data_type='numeric' THEN 'numeric(' || numeric_precision || ',' || numeric_scale || ')' "
            "ELSE data_type END, is_nullable='NO', coalesce(column_default, '') "
            "FROM information_schema.columns WHERE table_schema=current_schema() AND table_name=lower(?) "
            "ORDER BY ordinal_position"));
        q.addBindValue(table);
    }
    q.exec();
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool(),
                       q.value(3).toString()});
    return out;
}

namespace {

// The key parts of "CREATE [UNIQUE] INDEX name ON table (a, length(b), ...)" as written.
QStringList indexParts(const QString& createSql)
{
    QStringList parts;
    const int on = createSql.indexOf(QRegularExpression(QStringLiteral("\\sON\\s"),
                                                        QRegularExpression::CaseInsensitiveOption));
    int at = createSql.indexOf('(', on < 0 ? 0 : on);
    if (at < 0) return parts;
    int depth = 0;
    bool quoted = false;
    QString part;
    for (++at; at < createSql.size(); ++at) {
        const QChar c = createSql[at];
        if (c == '\'' || c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')' && depth-- == 0) break;
        if (!quoted && depth == 0 && c == ',') {
            parts << part.simplified().toLower();
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part.simplified().toLower();
    return parts;
}

}  // namespace

std::vector<IndexInfo> indexes(QSqlDatabase db, const QString& table)
{
    std::vector<IndexInfo> out;
    if (engineOf(db) == Engine::Sqlite) {
        QSqlQuery list(db);
        list.prepare(QStringLiteral("SELECT lower(l.name), l.\"unique\", m.sql FROM pragma_index_list(?) l "
                                    "JOIN sqlite_master m ON m.type='index' AND m.name=l.name "
                                    "WHERE l.origin='c' ORDER BY 1"));
        list.addBindValue(table);
        list.exec();
        while (list.next()) {
            IndexInfo ix{list.value(0).toString(), list.value(1).toBool(), {}};
            const QStringList written = indexParts(list.value(2).toString());
            QSqlQuery cols(db);
            cols.prepare(QStringLiteral("SELECT cid, lower(name), seqno FROM pragma_index_xinfo(?) "
                                        "WHERE key=1 ORDER BY seqno"));
            cols.addBindValue(ix.name);
            cols.exec();
            // An expression has no column name (cid -2): it reads as written.
            while (cols.next())
                ix.columns << (cols.value(0).toInt() == -2 ? written.value(cols.value(2).toInt())
                                                           : cols.value(1).toString());
            out.push_back(ix);
        }
        return out;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT i.relname, ix.indisunique, lower(pg_get_indexdef(ix.indexrelid, k.pos, true) || "
        // A collation other than the column's own (byte order, say) is part of what the index serves.
        "COALESCE((SELECT ' collate \"' || c.collname || '\"' FROM pg_collation c "
        "WHERE c.oid = ix.indcollation[k.pos - 1] AND c.oid <> 100), '')) FROM pg_index ix "
        "JOIN pg_class i ON i.oid = ix.indexrelid JOIN pg_class t ON t.oid = ix.indrelid "
        "JOIN pg_namespace n ON n.oid = t.relnamespace "
        "CROSS JOIN LATERAL generate_series(1, ix.indnkeyatts) AS k(pos) "
        "WHERE n.nspname = current_schema() AND t.relname = lower(?) ORDER BY i.relname, k.pos"));
    q.addBindValue(table);
    q.exec();
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (out.empty() || out.back().name != name) out.push_back({name, q.value(1).toBool(), {}});
        out.back().columns << q.value(2).toString();
    }
    return out;
}

void prepareConnection(Engine engine, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (engine == Engine::Sqlite) {
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    } else {
        q.exec(QStringLiteral("SET client_min_messages TO warning"));
        // Statements stay prepared on the connection (db::Query); each run is still planned with
        // its own values, as a statement prepared afresh was, instead of a plan made for any value,
        // unless the statement asks to keep its plan (db::Plan::Kept).
        q.exec(planSql(false));
        // The program's statements are short and planned at each run: the server's JIT would
        // compile a statement that reads a few thousand rows for longer than it takes to run it.
        q.exec(QStringLiteral("SET jit TO off"));
        // One large block taken and given back by the session's server process. Its C allocator
        // (glibc's) returns the top of its heap to the system whenever a statement frees more than
        // a threshold there, 128 KB at first, and the next statement faults those pages in again:
        // the twelve tables' totals of one document (twelve index scans of some 27 KB each) spent
        // a fourth of their time so. The allocator raises the threshold to twice the largest
        // block it has given back, so after this the session keeps the 2 MB its statements reuse.
        q.exec(QStringLiteral("SELECT length(repeat(repeat(' ', 1024), 1024))"));
    }
}

QString planSql(bool kept)
{
    return kept ? QString::fromLatin1(kPlanSetting) : QStringLiteral("SET plan_cache_mode = force_custom_plan");
}

QString withFunctionSettings(QString functionSql)
{
    return functionSql
        .replace(QLatin1String("%SETTINGS%"), QLatin1String(kSearchPathSetting) + QLatin1Char(' ') + QLatin1String(kPlanSetting))
        .replace(QLatin1String("%PLANS%"), QLatin1String(kPlanSetting));
}

QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace('"', QLatin1String("\"\""));
    return '"' + n + '"';
}

}  // namespace db::dialect
