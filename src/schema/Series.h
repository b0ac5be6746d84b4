#pragma once
// The series numbered through db::takeNumber, described once: the rules search their rows when a
// counter is missing or behind, the year change and the catalogue write their counters.

#include "platform/Db.h"

#include <QSqlDatabase>
#include <QStringList>

#include <vector>

namespace schema {

struct Series {
    QString name;        // the counter's serie: the register's table
    QString column;      // the column that carries the numbers
    bool textCodes;      // digits kept as text (clients, prospects); else an integer column
    // The register first, then every table that carries its numbers: a number any row still
    // holds is never handed out again, even when the register's row is gone.
    QStringList tables;
};

// The clients, the prospects, the offers and the orders, each per company and year.
const std::vector<Series>& numberedSeries();
// Throws std::logic_error for a name that is none of them.
const Series& numberedSeries(const QString& name);

// The highest number the rows of a series carry in a company and year, 0 when none: a few
// index seeks per table, whatever the size of the year. Codes that are not all digits are not
// numbers; codes are compared by the number they hold. On a server every row counts, whatever
// the login may read (kavro_numar_ultim).
qint64 highestNumber(QSqlDatabase conn, const Series& series, const QString& company, const QString& year);
// Whether a row of the series carries the number in the company and year: one seek per table. On
// a server every row counts, whatever the login may read (kavro_numar_luat).
bool numberTaken(QSqlDatabase conn, const Series& series, const QString& company, const QString& year,
                 qint64 number);
// The server's functions behind those two, for the server's rules (their %SETTINGS% still to fill).
QStringList serverNumberingFunctions();

// The statement of the highest number a billing company's invoice series carries in a year,
// whatever the working company, 0 when none: `soc_fact`, `ex_fin` and `serie_doc` bound three
// times over, in that order; `table` names the invoices. The last plainly written number in the
// order of IX_RFacturi_serie (shorter first, then as text), and the few longer ones (written with
// leading zeros) from the same index. On a server the invoicing asks it through
// kavro_factura_ultima, which reads every invoice whatever the login may see.
QString highestInvoiceNumberSql(db::Engine engine, const QString& table);

// Counter rows at the highest number the rows carry, for every series of every company and
// year that has rows and no counter yet. Runs inside the caller's transaction.
void fillCounters(QSqlDatabase conn);
// The same for every series of every company in `year`, rows or not (0 when none), inside
// the caller's transaction: a year that starts has its counters before its first save.
void fillCounters(QSqlDatabase conn, const QString& year);
// The statements of fillCounters(conn, year) for a server's function, `year` an expression of it
// there (a variable) and every table named under "public.".
QStringList serverYearCounters(const QString& year);

}  // namespace schema
