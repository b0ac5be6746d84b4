#include "schema/YearChange.h"

#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Series.h"
#include "schema/ServerPrivileges.h"

#include <algorithm>

namespace schema {

namespace {

bool fourDigits(const QString& s)
{
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

// Column names come from the catalogue, never from the database or the user; the years are bound.
QString copySql(const db::TableDef& t)
{
    QStringList into, from;
    for (const db::ColumnDef& c : t.columns) {
        if (c.generated()) continue;
        into << c.name;
        from << (c.name == QLatin1String("ex_fin") ? QStringLiteral("?") : c.name);
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE ex_fin=?")
        .arg(t.name, into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")));
}

}  // namespace

QStringList carriedTables(db::Engine engine)
{
    QStringList names;
    for (const db::TableDef& t : catalogue()) {
        if (!t.carried || !t.column(QStringLiteral("ex_fin"))) continue;
        if (t.sqliteOnly && engine != db::Engine::Sqlite) continue;
        names << t.name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

std::optional<QString> yearProblem(const QString& year)
{
    if (!fourDigits(year) || year.toInt() <= 1000)
        return QStringLiteral("Exercitiul financiar trebuie sa fie un an din patru cifre!");
    return std::nullopt;
}

QString previousYear(const QString& year)
{
    return QString::number(year.toInt() - 1);
}

YearChangeResult startYear(QSqlDatabase conn, const QString& newYear,
                           const std::function<void(const QString& table)>& beforeTable)
{
    YearChangeResult r;
    r.year = newYear;
    if (const auto problem = yearProblem(newYear)) {
        r.outcome = YearChangeResult::Outcome::InvalidYear;
        r.errorText = *problem;
        return r;
    }
    const QString oldYear = previousYear(newYear);
    const QStringList tables = carriedTables(db::dialect::engineOf(conn));
    try {
        db::Transaction tx(conn);
        // Checked within the copy's own transaction (on SQLite under its write lock).
        for (const QString& name : tables) {
            r.table = name;
            db::Query q(conn, QStringLiteral("SELECT 1 FROM %1 WHERE ex_fin=? LIMIT 1").arg(name));
            if (q.exec({newYear}).next()) {
                r.outcome = YearChangeResult::Outcome::YearExists;
                return r;
            }
        }
        for (const QString& name : tables) {
            r.table = name;
            if (beforeTable) beforeTable(name);
            db::Query q(conn, copySql(*table(name)));
            r.rows += q.exec({newYear, oldYear}).rowsAffected();
        }
        r.table.clear();
        if (r.rows == 0) {
            r.outcome = YearChangeResult::Outcome::NothingToCopy;
            return r;
        }
        // The first save of the year reads its counter instead of searching the rows carried.
        fillCounters(conn, newYear);
        tx.commit();
        r.outcome = YearChangeResult::Outcome::Copied;
        // The year's first documents are planned on their keys only once the server has seen its
        // rows. A server installed by an older version lacks the function until the installer
        // runs again; the statistics then come with the server's own maintenance.
        if (db::dialect::engineOf(conn) == db::Engine::Postgres) {
            try {
                privileges::gatherYearStatistics(conn);
            } catch (const db::DbError&) {
            }
        }
    } catch (const db::DbError& e) {
        r.outcome = YearChangeResult::Outcome::Failed;
        r.rows = 0;
        r.errorCode = e.code();
        r.errorText = e.text();
    }
    return r;
}

QString resultText(const YearChangeResult& r)
{
    using O = YearChangeResult::Outcome;
    switch (r.outcome) {
    case O::Copied:
        return QString();
    case O::InvalidYear:
        return r.errorText;
    case O::YearExists:
        return QStringLiteral("Exercitiul financiar %1 a fost deja inceput: tabela %2 are informatii "
                              "pentru acest an. Nu s-a preluat nimic.")
            .arg(r.year, r.table);
    case O::NothingToCopy:
        return QStringLiteral("Anul anterior (%1) nu are informatii de preluat. Nu s-a preluat nimic.")
            .arg(previousYear(r.year));
    case O::Failed:
        return (r.table.isEmpty()
                    ? QStringLiteral("Preluarea informatiilor din anul anterior nu s-a putut face:\n")
                    : QStringLiteral("Preluarea informatiilor din anul anterior nu s-a putut face "
                                     "(tabela %1):\n").arg(r.table)) +
               r.errorText + QStringLiteral("\nNu s-a preluat nimic.");
    }
    return QString();
}

ui::Icon resultIcon(const YearChangeResult& r)
{
    using O = YearChangeResult::Outcome;
    switch (r.outcome) {
    case O::Copied: return ui::Icon::None;
    case O::NothingToCopy: return ui::Icon::Information;
    case O::Failed: return ui::Icon::Critical;
    case O::InvalidYear:
    case O::YearExists: return ui::Icon::Exclamation;
    }
    return ui::Icon::None;
}

}  // namespace schema
