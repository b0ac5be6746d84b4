#include "schema/Series.h"

#include "platform/Dialect.h"
#include "schema/Catalogue.h"

#include <stdexcept>

namespace schema {

namespace {

using db::Engine;

// The tables of the series as a statement names them (`schema`: "public." in the server's
// functions, whose search_path holds none of ours).
QStringList tablesOf(const Series& s, const QString& schema)
{
    QStringList out;
    for (const QString& t : s.tables) out << schema + (schema.isEmpty() ? t : t.toLower());
    return out;
}

// Each term is one number or NULL, read through the table's index in the order of the numbers.
QStringList highestTerms(Engine engine, const Series& s, const QString& company, const QString& year,
                         const QString& schema)
{
    QStringList terms;
    for (const QString& t : tablesOf(s, schema)) {
        const QString key = QStringLiteral("societate=%1 AND ex_fin=%2").arg(company, year);
        if (!s.textCodes) {
            terms << QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3)").arg(s.column, t, key);
            continue;
        }
        // The last plainly written code in the index's order (shorter first, then as text) is the
        // highest of them. Only a longer code can hold more (a number written with leading zeros
        // or spaces): the few codes longer than it are read too, from the same index.
        const QString top = QStringLiteral("(SELECT %1 FROM %2 WHERE %3 AND %4 ORDER BY length(%1) DESC, %1 DESC LIMIT 1)")
                                .arg(s.column, t, key, db::dialect::plainNumber(engine, s.column));
        terms << QStringLiteral("CAST(%1 AS %2)")
                     .arg(top, engine == Engine::Postgres ? QStringLiteral("bigint") : QStringLiteral("INTEGER"));
        terms << QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE %3 AND length(%4) > COALESCE(length(%5), 0))")
                     .arg(db::dialect::numericCode(engine, s.column), t, key, s.column, top);
    }
    return terms;
}

// The greatest of the terms, 0 when all are NULL.
QString highestSql(Engine engine, const Series& s, const QString& company, const QString& year,
                   const QString& schema = {})
{
    return QStringLiteral("(SELECT COALESCE(MAX(n), 0) FROM (SELECT %1 AS n) h)")
        .arg(highestTerms(engine, s, company, year, schema).join(QStringLiteral(" AS n UNION ALL SELECT ")));
}

// Whether a row of the series carries `number` (an expression of its text for codes, of the
// integer else). A code is sought through its table's index of the codes in their order: compared
// with "=" alone, SQLite would drop the condition on its length.
QString takenSql(const Series& s, const QString& company, const QString& year, const QString& number,
                 const QString& schema = {})
{
    const QString match = s.textCodes ? QStringLiteral("length(%1)=length(%2) AND %1 BETWEEN %2 AND %2")
                                      : QStringLiteral("%1=%2");
    QStringList seeks;
    for (const QString& t : tablesOf(s, schema))
        seeks << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE societate=%2 AND ex_fin=%3 AND %4)")
                     .arg(t, company, year, match.arg(s.column, number));
    return seeks.join(QStringLiteral(" OR "));
}

// The type of the counters' column, to give a bound value or a computed one its exact type.
QString typeOf(Engine engine, const char* column)
{
    return db::dialect::columnType(engine, *table(QStringLiteral("Contoare"))->column(QLatin1String(column)));
}

// The statement that writes the counters of the series for `pairs` (a statement of company and
// year) that have none; `serie` is the statement's expression of the series' name ("?" where it is
// bound, after the values of `pairs`), `schema` names the tables as above.
QString fillSql(Engine engine, const Series& s, const QString& pairs, const QString& serie, const QString& schema = {})
{
    return QStringLiteral("WITH RECURSIVE ani(societate, ex_fin) AS (%1) "
                          "INSERT INTO %4Contoare (societate, ex_fin, serie, ultim) "
                          "SELECT a.societate, a.ex_fin, c.serie, %2 FROM ani a, (SELECT %3 AS serie) c "
                          "WHERE a.ex_fin IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %4Contoare k "
                          "WHERE k.societate=a.societate AND k.ex_fin=a.ex_fin AND k.serie=c.serie) "
                          "ON CONFLICT (societate, ex_fin, serie) DO NOTHING")
        .arg(pairs,
             highestSql(engine, s, QStringLiteral("a.societate"), QStringLiteral("a.ex_fin"), schema),
             QStringLiteral("CAST(%1 AS %2)").arg(serie, typeOf(engine, "serie")), schema);
}

// Every company of RSocietati in `year` (an expression of the statement, "?" where it is bound).
QString companiesInYearSql(Engine engine, const QString& year, const QString& schema = {})
{
    return QStringLiteral("SELECT societate, CAST(%1 AS %2) FROM %3RSocietati").arg(year, typeOf(engine, "ex_fin"), schema);
}

// Writes the counters of `pairs` that have none, `values` bound to the "?" of `pairs`.
void fill(QSqlDatabase conn, const Series& s, const QString& pairs, QVariantList values)
{
    db::Query q(conn, fillSql(db::dialect::engineOf(conn), s, pairs, QStringLiteral("?")));
    values << s.name;
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
}

}  // namespace

const std::vector<Series>& numberedSeries()
{
    static const std::vector<Series> all = {
        // An order, an offer, a contact, an invoice or a payment may outlive its client's row
        // (written by an older program, or brought in by another path).
        {QStringLiteral("RClienti"), QStringLiteral("client"), true,
         {QStringLiteral("RClienti"), QStringLiteral("Comenzi"), QStringLiteral("Oferte"), QStringLiteral("RContacte"),
          QStringLiteral("RFacturi"), QStringLiteral("RPlati")}},
        {QStringLiteral("RProspecti"), QStringLiteral("client"), true,
         {QStringLiteral("RProspecti"), QStringLiteral("RContacte_prospecti")}},
        {QStringLiteral("Oferte"), QStringLiteral("nr_com"), false, {QStringLiteral("Oferte")}},
        {QStringLiteral("Comenzi"), QStringLiteral("nr_com"), false, {QStringLiteral("Comenzi")}},
    };
    return all;
}

const Series& numberedSeries(const QString& name)
{
    for (const Series& s : numberedSeries())
        if (s.name == name) return s;
    throw std::logic_error(("no numbered series " + name).toStdString());
}

qint64 highestNumber(QSqlDatabase conn, const Series& series, const QString& company, const QString& year)
{
    if (db::dialect::engineOf(conn) == Engine::Postgres) {
        db::Query q(conn, QStringLiteral("SELECT public.kavro_numar_ultim(?, ?, ?)"));
        return q.exec({series.name, company, year}).next() ? q.value(0).toLongLong() : 0;
    }
    const QString sql = QStringLiteral("SELECT ") + highestSql(db::dialect::engineOf(conn), series,
                                                                 QStringLiteral("?"), QStringLiteral("?"));
    db::Query q(conn, sql);
    // Company and year stand in pairs, in that order, wherever a table is read.
    for (int i = 0; i < sql.count(QLatin1Char('?')); i += 2) q.bind(i, company).bind(i + 1, year);
    return q.run().next() ? q.value(0).toLongLong() : 0;
}

bool numberTaken(QSqlDatabase conn, const Series& series, const QString& company, const QString& year,
                 qint64 number)
{
    if (db::dialect::engineOf(conn) == Engine::Postgres) {
        db::Query q(conn, QStringLiteral("SELECT public.kavro_numar_luat(?, ?, ?, ?)"));
        return q.exec({series.name, company, year, number}).next() && q.value(0).toBool();
    }
    const QString sql = QStringLiteral("SELECT 1 WHERE ") + takenSql(series, QStringLiteral("?"), QStringLiteral("?"),
                                                                      QStringLiteral("?"));
    db::Query q(conn, sql);
    const QVariant value = series.textCodes ? QVariant(QString::number(number)) : QVariant(number);
    // Company, year and the number three times (once for a number column) stand per table.
    for (int at = 0, marks = int(sql.count(QLatin1Char('?'))); at < marks;) {
        q.bind(at, company).bind(at + 1, year);
        at += 2;
        for (int i = 0; i < (series.textCodes ? 3 : 1); ++i) q.bind(at++, value);
    }
    return q.run().next();
}

QStringList serverNumberingFunctions()
{
    // Read as the owner: a login who sees only some rows of a series is given no number another's
    // row holds.
    QString highest, taken;
    for (const Series& s : numberedSeries()) {
        const QString name = QStringLiteral("'%1'").arg(s.name);
        highest += QStringLiteral("  IF serie = %1 THEN\n    RETURN %2;\n  END IF;\n")
                       .arg(name, highestSql(Engine::Postgres, s, QStringLiteral("soc"), QStringLiteral("an"),
                                             QStringLiteral("public.")));
        taken += QStringLiteral("  IF serie = %1 THEN\n    RETURN %2;\n  END IF;\n")
                     .arg(name, takenSql(s, QStringLiteral("soc"), QStringLiteral("an"),
                                         s.textCodes ? QStringLiteral("nr::text") : QStringLiteral("nr"),
                                         QStringLiteral("public.")));
    }
    const QString function = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.%1 RETURNS %2
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
%3  RAISE EXCEPTION 'no numbered series %', serie;
END
$body$)SQL");
    return {function.arg(QStringLiteral("kavro_numar_ultim(serie text, soc text, an text)"), QStringLiteral("bigint"), highest),
            function.arg(QStringLiteral("kavro_numar_luat(serie text, soc text, an text, nr bigint)"), QStringLiteral("boolean"),
                         taken)};
}

QString highestInvoiceNumberSql(Engine engine, const QString& table)
{
    const QString where = QStringLiteral("soc_fact=? AND ex_fin=? AND serie_doc=?");
    const QString top = QStringLiteral("(SELECT nr_doc FROM %1 WHERE %2 AND %3 ORDER BY length(nr_doc) DESC, "
                                       "nr_doc DESC LIMIT 1)")
                            .arg(table, where, db::dialect::plainNumber(engine, QStringLiteral("nr_doc")));
    const QString integer = engine == Engine::Postgres ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    return QStringLiteral("SELECT COALESCE(MAX(n), 0) FROM (SELECT CAST(%1 AS %2) AS n UNION ALL "
                          "SELECT MAX(%3) AS n FROM %4 WHERE %5 AND length(nr_doc) > COALESCE(length(%1), 0)) h")
        .arg(top, integer, db::dialect::numericCode(engine, QStringLiteral("nr_doc")), table, where);
}

void fillCounters(QSqlDatabase conn)
{
    // The years of each company, found by seeking past the last one found in every table of the
    // series (their keys start with the company and the year), never by reading them whole.
    const QString yearType = typeOf(db::dialect::engineOf(conn), "ex_fin");
    for (const Series& s : numberedSeries()) {
        auto nextYear = [&](const QString& after) {
            QStringList seeks;
            for (const QString& t : s.tables)
                seeks << QStringLiteral("(SELECT MIN(ex_fin) FROM %1 WHERE societate=a.societate%2)")
                             .arg(t, after.isEmpty() ? QString() : QStringLiteral(" AND ex_fin>") + after);
            return QStringLiteral("CAST((SELECT MIN(y) FROM (SELECT %1 AS y) f) AS %2)")
                .arg(seeks.join(QStringLiteral(" AS y UNION ALL SELECT ")), yearType);
        };
        const QString pairs = QStringLiteral("SELECT a.societate, %1 FROM RSocietati a UNION ALL "
                                             "SELECT a.societate, %2 FROM ani a WHERE a.ex_fin IS NOT NULL")
                                  .arg(nextYear(QString()), nextYear(QStringLiteral("a.ex_fin")));
        fill(conn, s, pairs, {});
    }
}

void fillCounters(QSqlDatabase conn, const QString& year)
{
    const QString pairs = companiesInYearSql(db::dialect::engineOf(conn), QStringLiteral("?"));
    for (const Series& s : numberedSeries()) fill(conn, s, pairs, {year});
}

QStringList serverYearCounters(const QString& year)
{
    const QString schema = QStringLiteral("public.");
    const QString pairs = companiesInYearSql(Engine::Postgres, year, schema);
    const db::ColumnDef& serie = *table(QStringLiteral("Contoare"))->column(QStringLiteral("serie"));
    QStringList statements;
    for (const Series& s : numberedSeries())
        statements << fillSql(Engine::Postgres, s, pairs, db::dialect::literal(Engine::Postgres, serie, s.name), schema);
    return statements;
}

}  // namespace schema
