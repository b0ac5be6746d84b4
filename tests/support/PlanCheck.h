#pragma once
// Asks the engine how it would run a statement and names what would not stay fast with years of
// data: a full read of a large table (the catalogue's tables that grow with every year of
// documents), a lookup run for every outer row that finds its rows by the company (and year)
// alone, and, for a page read with LIMIT, a sort that no index serves. The per-row lookup is
// judged on SQLite only: its plans follow the indexes there are, while PostgreSQL's follow the
// few rows of a test, where a join filter costs less than a lookup by every column.

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// The catalogue's large tables, lower case.
QSet<QString> largeTables();

struct PlanCheck {
    QStringList problems;  // empty when the plan is fine
    // PostgreSQL: index scans with a condition past a column that has none, which read every
    // entry under the columns before it. Apart from the problems: on a small fixture with dear
    // sequential scans the planner may take any index of a table, so only a caller whose rows
    // make the choice mean something judges them.
    QStringList skips;
    QString plan;          // the engine's plan, as text
    // The reads of a large table by company and year alone with nothing that stops them early
    // (a grid's whole list may do that; a seek of one number may not). SQLite's plan shows a
    // MIN or a MAX that reads one end of an index as such a read too.
    QStringList wholeYears;
};

// How PostgreSQL weighs a plan: with sequential scans (and, for a page, sorts) made as dear as
// they go, so that the plan shows whether an index can serve at all on a test's few rows; or as
// the server weighs it, for rows enough and analysed.
enum class Costs { ScansDear, AsTheyAre };

// `sql` has "?" placeholders for `values`. SQLite: EXPLAIN QUERY PLAN with the values bound.
// PostgreSQL: EXPLAIN with the values written in as literals, at the costs asked. Statements
// other than SELECT, INSERT, UPDATE, DELETE and WITH are not checked.
PlanCheck checkPlan(QSqlDatabase conn, const QString& sql, const QVariantList& values,
                    Costs costs = Costs::ScansDear);

// Whether a plan sorts all it found before its first row (sorting the last keys among rows an
// index gave in order of the first is not that).
bool sortsWhole(const PlanCheck& check);

}  // namespace testsupport
