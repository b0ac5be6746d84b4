#include "PlanCheck.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>

namespace testsupport {

namespace {

const QSet<QString>& keywords()
{
    static const QSet<QString> words = {"where", "on",    "inner", "left",  "right", "join",  "order",
                                        "group", "limit", "set",   "values", "union", "using", "cross",
                                        "natural", "full", "outer", "having", "select", "as"};
    return words;
}

// The table each name of the statement stands for: its tables by name and by alias.
QHash<QString, QString> tablesByName(const QString& sql)
{
    QHash<QString, QString> out;
    static const QRegularExpression from(
        QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO)\\s+([A-Za-z_]\\w*)(?:\\s+(?:AS\\s+)?([A-Za-z_]\\w*))?"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator it = from.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString table = m.captured(1).toLower();
        out.insert(table, table);
        const QString alias = m.captured(2).toLower();
        if (!alias.isEmpty() && !keywords().contains(alias)) out.insert(alias, table);
    }
    return out;
}

// A lookup by these alone reads a whole year, or every year, of the company.
const QSet<QString>& companyAndYear()
{
    static const QSet<QString> columns = {QStringLiteral("societate"), QStringLiteral("ex_fin")};
    return columns;
}

bool hasLimit(const QString& sql)
{
    static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
    return sql.contains(limit);
}

// A page of a table that grows must come in index order; a small dictionary sorts its few rows.
bool pageOfALargeTable(const QString& sql, const QSet<QString>& large)
{
    if (!hasLimit(sql)) return false;
    for (const QString& table : tablesByName(sql))
        if (large.contains(table)) return true;
    return false;
}

void sqlitePlan(QSqlDatabase conn, const QString& sql, const QVariantList& values, const QSet<QString>& large,
                PlanCheck& check)
{
    QSqlQuery q(conn);
    if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        check.problems << QStringLiteral("cannot be explained: ") + q.lastError().text();
        return;
    }
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) {
        check.problems << QStringLiteral("cannot be explained: ") + q.lastError().text();
        return;
    }
    const QHash<QString, QString> names = tablesByName(sql);
    static const QRegularExpression scan(QStringLiteral("^SCAN (?:TABLE )?(\\w+)"));
    static const QRegularExpression search(QStringLiteral("^SEARCH (\\w+) USING .*\\((.*)\\)$"));
    static const QRegularExpression constrained(QStringLiteral("(\\w+)[=<>]"));
    QStringList lines;
    QHash<int, int> parentOf;
    QHash<int, QString> detailOf;
    QSet<int> parentsWithALoop;
    // A page may sort the few rows its conditions find; not a whole year of a large table.
    bool wholeYear = false;
    bool sorts = false;
    while (q.next()) {
        const int id = q.value(0).toInt(), parent = q.value(1).toInt();
        const QString detail = q.value(3).toString();
        parentOf.insert(id, parent);
        detailOf.insert(id, detail);
        lines << detail;
        const bool loop = detail.startsWith(QLatin1String("SCAN ")) || detail.startsWith(QLatin1String("SEARCH "));
        // Run once for every row of an outer loop: a later loop of a join, or in a correlated subquery.
        bool perRow = loop && parentsWithALoop.contains(parent);
        for (int up = parent; !perRow && detailOf.contains(up); up = parentOf.value(up))
            perRow = detailOf.value(up).startsWith(QLatin1String("CORRELATED"));
        if (loop) parentsWithALoop.insert(parent);
        const QRegularExpressionMatch found = search.match(detail);
        if (found.hasMatch()) {
            const QString table = names.value(found.captured(1).toLower(), found.captured(1).toLower());
            QSet<QString> columns;
            QRegularExpressionMatchIterator it = constrained.globalMatch(found.captured(2));
            while (it.hasNext()) columns << it.next().captured(1).toLower();
            if (large.contains(table) && columns.subtract(companyAndYear()).isEmpty()) {
                wholeYear = true;
                check.wholeYears << detail;
            }
        }
        if (perRow && found.hasMatch()) {
            const QString table = names.value(found.captured(1).toLower(), found.captured(1).toLower());
            QSet<QString> columns;
            QRegularExpressionMatchIterator it = constrained.globalMatch(found.captured(2));
            while (it.hasNext()) columns << it.next().captured(1).toLower();
            if (large.contains(table) && columns.subtract(companyAndYear()).isEmpty())
                check.problems << QStringLiteral("reads all of %1 for every outer row: %2").arg(table, detail);
        }
        const QRegularExpressionMatch m = scan.match(detail);
        if (m.hasMatch()) {
            const QString table = names.value(m.captured(1).toLower(), m.captured(1).toLower());
            if (large.contains(table)) check.problems << QStringLiteral("reads all of %1: %2").arg(table, detail);
        }
        if (detail == QLatin1String("USE TEMP B-TREE FOR ORDER BY")) sorts = true;
    }
    if (sorts && wholeYear && pageOfALargeTable(sql, large))
        check.problems << QStringLiteral("sorts a whole year before its first row: USE TEMP B-TREE FOR ORDER BY");
    check.plan = lines.join('\n');
}

struct IndexedBy {
    QString table;        // lower case
    QString firstColumn;  // lower case
    QStringList columns;  // lower case, without their direction; an expression as written
};

// Every catalogue index by its name as PostgreSQL keeps it.
const QHash<QString, IndexedBy>& catalogueIndexes()
{
    static const QHash<QString, IndexedBy> out = [] {
        QHash<QString, IndexedBy> by;
        for (const db::TableDef& t : schema::catalogue())
            for (const db::IndexDef& ix : t.indexes) {
                QStringList columns;
                for (const QString& c : ix.columnsFor(db::Engine::Postgres))
                    columns << c.toLower().remove(QRegularExpression(QStringLiteral("\\s+(asc|desc)$")));
                by.insert(ix.name.toLower(), {t.name.toLower(), columns.value(0), columns});
            }
        return by;
    }();
    return out;
}

// The columns an index condition constrains.
QSet<QString> conditionColumns(const QString& cond)
{
    static const QRegularExpression compared(QStringLiteral("(\\w+)\\)?(?:::[\\w ]+?)?\\)?\\s*(?:=|<|>|~|IS\\b)"));
    QSet<QString> columns;
    QRegularExpressionMatchIterator it = compared.globalMatch(cond);
    while (it.hasNext()) columns << it.next().captured(1).toLower();
    return columns;
}

struct Walked {
    bool sorts = false;
    QString sortKey;
    bool wholeYear = false;  // a large table read by company (and year) alone
};

void walk(const QJsonObject& node, const QSet<QString>& large, Walked& walked, PlanCheck& check, bool belowLimit = false)
{
    const QString type = node.value(QStringLiteral("Node Type")).toString();
    const QString table = node.value(QStringLiteral("Relation Name")).toString().toLower();
    if (large.contains(table) && node.contains(QStringLiteral("Index Cond")) &&
        conditionColumns(node.value(QStringLiteral("Index Cond")).toString()).subtract(companyAndYear()).isEmpty()) {
        walked.wholeYear = true;
        if (!belowLimit)
            check.wholeYears << QStringLiteral("%1 using %2 (%3)")
                                    .arg(type, node.value(QStringLiteral("Index Name")).toString(),
                                         node.value(QStringLiteral("Index Cond")).toString());
    }
    if (large.contains(table)) {
        if (type == QLatin1String("Seq Scan"))
            check.problems << QStringLiteral("reads all of %1: Seq Scan").arg(table);
        if ((type == QLatin1String("Index Scan") || type == QLatin1String("Index Only Scan")) &&
            !node.contains(QStringLiteral("Index Cond")))
            check.problems << QStringLiteral("reads all of %1: %2 using %3 without a condition")
                                  .arg(table, type, node.value(QStringLiteral("Index Name")).toString());
    }
    // PostgreSQL takes a condition on any column of an index, and then reads all of it.
    const QString index = node.value(QStringLiteral("Index Name")).toString().toLower();
    const QString cond = node.value(QStringLiteral("Index Cond")).toString();
    const auto known = catalogueIndexes().constFind(index);
    if (!cond.isEmpty() && known != catalogueIndexes().constEnd() && large.contains(known->table) &&
        !cond.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(known->firstColumn)))))
        check.problems << QStringLiteral("reads all of %1: %2 using %3 without its first column (%4)")
                              .arg(known->table, type, index, cond);

    // A condition past a column without any is checked on every entry under the columns before.
    if (!cond.isEmpty() && known != catalogueIndexes().constEnd() && large.contains(known->table)) {
        const QSet<QString> constrained = conditionColumns(cond);
        static const QRegularExpression plain(QStringLiteral("^\\w+$"));
        int held = 0;
        while (held < known->columns.size() && constrained.contains(known->columns[held])) ++held;
        bool beyond = false;
        for (int i = held + 1; i < known->columns.size(); ++i) beyond = beyond || constrained.contains(known->columns[i]);
        bool allPlain = true;
        for (int i = 0; i < known->columns.size() && i <= held; ++i)
            allPlain = allPlain && known->columns[i].contains(plain);
        if (beyond && allPlain)
            check.skips << QStringLiteral("reads every entry of %1 under its first %2 column(s): %3 using %4 "
                                             "without %5 (%6)")
                                  .arg(known->table).arg(held).arg(type, index, known->columns[held], cond);
    }

    if (type == QLatin1String("Sort")) {
        walked.sorts = true;
        walked.sortKey = node.value(QStringLiteral("Sort Key")).toVariant().toStringList().join(", ");
    }
    for (const QJsonValue& child : node.value(QStringLiteral("Plans")).toArray())
        walk(child.toObject(), large, walked, check, belowLimit || type == QLatin1String("Limit"));
}

void postgresPlan(QSqlDatabase conn, const QString& sql, const QVariantList& values, const QSet<QString>& large,
                  Costs costs, PlanCheck& check)
{
    const QString statement = db::dialect::explainableText(db::Engine::Postgres, sql, values);
    QSqlQuery q(conn);
    // Planned as the shop's logins run it, under the row policies: even ADMIN's, which let every row
    // through, keep the planner from weighing a condition through a function it does not know to be
    // safe (length(), btrim()) before them, so it may seek or order by it no more. The fixture, the
    // tables' owner, is not held by them.
    bool asLogin = false;
    QString actingAs;
    if (q.exec(QStringLiteral("SELECT current_user, session_user, EXISTS (SELECT 1 FROM pg_catalog.pg_roles "
                              "WHERE rolname = 'ADMIN' AND rolcanlogin)")) &&
        q.next() && q.value(2).toBool()) {
        if (q.value(0) != q.value(1)) actingAs = q.value(0).toString();
        asLogin = q.exec(QStringLiteral("SET SESSION AUTHORIZATION \"ADMIN\""));
    }
    const auto actAgain = qScopeGuard([&] {
        if (!asLogin) return;
        q.exec(QStringLiteral("RESET SESSION AUTHORIZATION"));
        if (!actingAs.isEmpty()) q.exec(QStringLiteral("SET ROLE \"%1\"").arg(actingAs));
    });
    const bool dear = costs == Costs::ScansDear;
    q.exec(dear ? QStringLiteral("SET enable_seqscan = off") : QStringLiteral("RESET enable_seqscan"));
    // Only a page must come in index order: a whole list sorts its few rows after an index
    // found them, where the planner would otherwise read a whole index for its order.
    const bool limited = pageOfALargeTable(sql, large);
    auto explain = [&](PlanCheck& into) {
        if (!q.exec(QStringLiteral("EXPLAIN (FORMAT JSON) ") + statement) || !q.next()) {
            into.problems << QStringLiteral("cannot be explained: ") + q.lastError().text();
            return;
        }
        const QJsonArray plans = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
        Walked walked;
        walk(plans.at(0).toObject().value(QStringLiteral("Plan")).toObject(), large, walked, into);
        if (limited && walked.sorts && walked.wholeYear)
            into.problems << QStringLiteral("sorts a whole year before its first row: Sort on ") + walked.sortKey;
        QStringList lines;
        if (q.exec(QStringLiteral("EXPLAIN ") + statement))
            while (q.next()) lines << q.value(0).toString();
        into.plan = lines.join('\n');
    };
    q.exec(dear && limited ? QStringLiteral("SET enable_sort = off") : QStringLiteral("RESET enable_sort"));
    explain(check);
    // Where no index keeps a page's order, the planner kept from sorting reads a whole index for
    // it; a page may still sort the few rows its conditions find.
    if (dear && limited && !check.problems.isEmpty()) {
        q.exec(QStringLiteral("RESET enable_sort"));
        PlanCheck sorted;
        explain(sorted);
        if (sorted.problems.isEmpty()) check = sorted;
    }
    q.exec(QStringLiteral("RESET enable_seqscan"));
    q.exec(QStringLiteral("RESET enable_sort"));
}

}  // namespace

QSet<QString> largeTables()
{
    QSet<QString> out;
    for (const db::TableDef& t : schema::catalogue())
        if (t.large) out << t.name.toLower();
    return out;
}

bool sortsWhole(const PlanCheck& check)
{
    static const QRegularExpression sqliteSort(QStringLiteral("^USE TEMP B-TREE FOR ORDER BY$"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression postgresSort(QStringLiteral("^\\s*(->\\s+)?Sort\\s+\\("),
                                                 QRegularExpression::MultilineOption);
    return check.plan.contains(sqliteSort) || check.plan.contains(postgresSort);
}

PlanCheck checkPlan(QSqlDatabase conn, const QString& sql, const QVariantList& values, Costs costs)
{
    PlanCheck check;
    static const QRegularExpression checked(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(checked)) return check;
    static const QSet<QString> large = largeTables();
    if (db::dialect::engineOf(conn) == db::Engine::Sqlite)
        sqlitePlan(conn, sql, values, large, check);
    else
        postgresPlan(conn, sql, values, large, costs, check);
    check.problems.removeDuplicates();
    check.skips.removeDuplicates();
    return check;
}

}  // namespace testsupport
