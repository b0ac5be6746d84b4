#pragma once
// Starting a financial year: the carried tables of every company receive the rows of the year
// before, all of them or none.

#include "platform/Db.h"
#include "platform/MessageKinds.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace schema {

// The tables a new year receives, in ascending order of name, as the catalogue marks them.
QStringList carriedTables(db::Engine engine);

// What is wrong with the typed year, or nothing: a year is four digits, and so is the year before.
std::optional<QString> yearProblem(const QString& year);

// "2007" gives "2006"; meant for a year that yearProblem() accepts.
QString previousYear(const QString& year);

struct YearChangeResult {
    enum class Outcome {
        Copied,         // every carried table received its rows
        InvalidYear,    // nothing done: the year is not one
        YearExists,     // nothing done: `table` already holds rows of the new year
        NothingToCopy,  // nothing done: no carried table holds rows of the year before
        Failed,         // rolled back: `table` could not be copied (or checked)
    };
    Outcome outcome = Outcome::Failed;
    QString year;         // the new year as typed
    QString table;        // YearExists, Failed: the table concerned (empty when none was reached)
    int rows = 0;         // Copied: rows written in all
    QString errorCode;    // Failed
    QString errorText;    // Failed, InvalidYear
};

// Told of each carried table in order: on SQLite as its copy starts; on a server, which copies them
// all in one call, of each table copied once the call has copied them all.
using TableProgress = std::function<void(const QString& table)>;

// Copies, in one transaction, every row of the year before into the new year of the same carried
// table, company codes and every other value as they stand, and gives every company its counters
// of the new year. A new year that already holds rows in any carried table is refused, since
// tables without a key on the year would take the rows twice. On a server the tables' owner does
// it (kavro_inceput_an) for whichever login asks, every row whatever the login may read or write.
YearChangeResult startYear(QSqlDatabase conn, const QString& newYear, const TableProgress& progress = {});

// The server's function behind startYear, over `tables` (the carried tables the database has):
// the same checks, copies and counters, its own work undone when one fails. Its %SETTINGS% are
// still to fill.
QString serverStartYearFunction(const QStringList& tables);

// What the window shows for a result other than Copied.
QString resultText(const YearChangeResult& result);
ui::Icon resultIcon(const YearChangeResult& result);

}  // namespace schema
