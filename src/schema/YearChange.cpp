#include "schema/YearChange.h"

#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Series.h"
#include "schema/ServerPrivileges.h"

#include <QSqlError>

#include <algorithm>

namespace schema {

namespace {

bool fourDigits(const QString& s)
{
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

// Whether the table holds rows of `year`, an expression of the statement ("?" where it is bound);
// `schema` names the table as the statement must ("public." in the server's function).
QString yearHeldSql(const QString& table, const QString& year, const QString& schema = {})
{
    return QStringLiteral("SELECT 1 FROM %1%2 WHERE ex_fin=%3 LIMIT 1").arg(schema, table, year);
}

// The copy of the rows of `oldYear` into `newYear` (expressions as above; bound, the new year comes
// first). Column names come from the catalogue, never from the database or the user.
QString copySql(const db::TableDef& t, const QString& newYear, const QString& oldYear, const QString& schema = {})
{
    QStringList into, from;
    for (const db::ColumnDef& c : t.columns) {
        if (c.generated()) continue;
        into << c.name;
        from << (c.name == QLatin1String("ex_fin") ? newYear : c.name);
    }
    return QStringLiteral("INSERT INTO %1%2 (%3) SELECT %4 FROM %1%2 WHERE ex_fin=%5")
        .arg(schema, t.name, into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), oldYear);
}

// Copies here, in the caller's transaction; `r` says what came of it.
void copyHere(QSqlDatabase conn, const QString& newYear, YearChangeResult& r, const TableProgress& progress)
{
    const QStringList tables = carriedTables(db::dialect::engineOf(conn));
    // Checked within the copy's own transaction (on SQLite under its write lock).
    for (const QString& name : tables) {
        r.table = name;
        if (db::Query(conn, yearHeldSql(name, QStringLiteral("?"))).exec({newYear}).next()) {
            r.outcome = YearChangeResult::Outcome::YearExists;
            return;
        }
    }
    for (const QString& name : tables) {
        r.table = name;
        if (progress) progress(name);
        db::Query q(conn, copySql(*table(name), QStringLiteral("?"), QStringLiteral("?")));
        r.rows += q.exec({newYear, previousYear(newYear)}).rowsAffected();
    }
    r.table.clear();
    if (r.rows == 0) {
        r.outcome = YearChangeResult::Outcome::NothingToCopy;
        return;
    }
    // The first save of the year reads its counter instead of searching the rows carried.
    fillCounters(conn, newYear);
    r.outcome = YearChangeResult::Outcome::Copied;
}

// The server's function does the same as the tables' owner, in the caller's transaction: a login
// whose rights write none of the carried tables, or whose rules show him only some of their rows,
// still carries them all. It answers a row per table copied, or the one row of its refusal or
// failure, its own work undone.
void copyOnServer(QSqlDatabase conn, const QString& newYear, YearChangeResult& r, const TableProgress& progress)
{
    db::Query q(conn, QStringLiteral("SELECT tabela, randuri, cod, eroare FROM public.kavro_inceput_an(?)"));
    QStringList copied;
    for (q.exec({newYear}); q.next();) {
        r.table = q.value(0).toString();
        if (!q.value(2).isNull()) {
            const db::DbError e = db::dialect::classify(
                db::Engine::Postgres, QSqlError(QString(), q.value(3).toString(), QSqlError::StatementError,
                                                q.value(2).toString()));
            r.outcome = YearChangeResult::Outcome::Failed;
            r.rows = 0;
            r.errorCode = e.code();
            r.errorText = e.text();
            return;
        }
        if (q.value(1).toLongLong() < 0) {
            r.outcome = YearChangeResult::Outcome::YearExists;
            return;
        }
        copied << r.table;
        r.rows += q.value(1).toInt();
    }
    r.table.clear();
    if (progress)
        for (const QString& name : copied) progress(name);
    r.outcome = r.rows == 0 ? YearChangeResult::Outcome::NothingToCopy : YearChangeResult::Outcome::Copied;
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

YearChangeResult startYear(QSqlDatabase conn, const QString& newYear, const TableProgress& progress)
{
    YearChangeResult r;
    r.year = newYear;
    if (const auto problem = yearProblem(newYear)) {
        r.outcome = YearChangeResult::Outcome::InvalidYear;
        r.errorText = *problem;
        return r;
    }
    const bool server = db::dialect::engineOf(conn) == db::Engine::Postgres;
    try {
        db::Transaction tx(conn);
        if (server) copyOnServer(conn, newYear, r, progress);
        else copyHere(conn, newYear, r, progress);
        if (r.outcome != YearChangeResult::Outcome::Copied) return r;
        tx.commit();
        // The year's first documents are planned on their keys only once the server has seen its
        // rows. A server installed by an older version lacks the function until the installer
        // runs again; the statistics then come with the server's own maintenance.
        if (server) {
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

QString serverStartYearFunction(const QStringList& tables)
{
    // The years are the function's: its argument, and the year before as the block below names it.
    const QString newYear = QStringLiteral("kavro_inceput_an.an_nou"), oldYear = QStringLiteral("inceput.an_vechi");
    const QString schema = QStringLiteral("public.");
    QString checks, copies, counters;
    for (const QString& name : tables) {
        const QString label = db::dialect::literal(db::Engine::Postgres, db::text(QStringLiteral("tabela"), 0), name);
        checks += QStringLiteral("    tabela := %1;\n    IF EXISTS (%2) THEN\n      randuri := -1;\n      RETURN NEXT;\n"
                                 "      RETURN;\n    END IF;\n")
                      .arg(label, yearHeldSql(name, newYear, schema));
        copies += QStringLiteral("    tabela := %1;\n    %2;\n    GET DIAGNOSTICS randuri = ROW_COUNT;\n"
                                 "    copiate := copiate || tabela;\n    numere := numere || randuri;\n")
                      .arg(label, copySql(*table(name), newYear, oldYear, schema));
    }
    for (const QString& sql : serverYearCounters(newYear)) counters += QStringLiteral("      %1;\n").arg(sql);
    // A column of a carried table named as one of the variables is the column.
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_inceput_an(an_nou text, OUT tabela text, OUT randuri bigint,
                                                   OUT cod text, OUT eroare text) RETURNS SETOF record
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
#variable_conflict use_column
<<inceput>>
DECLARE
  an_vechi text := (an_nou::integer - 1)::text;
  copiate text[] := '{}';
  numere bigint[] := '{}';
BEGIN
  BEGIN
%CHECKS%%COPIES%    tabela := NULL;
    IF (SELECT sum(x) FROM unnest(numere) x) > 0 THEN
%COUNTERS%    END IF;
  EXCEPTION WHEN OTHERS THEN
    randuri := NULL;
    cod := SQLSTATE;
    eroare := SQLERRM;
    RETURN NEXT;
    RETURN;
  END;
  RETURN QUERY SELECT u.t, u.n, NULL::text, NULL::text FROM unnest(copiate, numere) AS u(t, n);
END
$body$)SQL")
        .replace(QLatin1String("%CHECKS%"), checks)
        .replace(QLatin1String("%COPIES%"), copies)
        .replace(QLatin1String("%COUNTERS%"), counters);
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
