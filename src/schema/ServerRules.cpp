#include "schema/ServerRules.h"

#include "core/Technologies.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/CatalogueParts.h"
#include "schema/KeptColumns.h"
#include "schema/Series.h"
#include "schema/YearChange.h"

#include <algorithm>
#include <stdexcept>

namespace schema::serverrules {

QStringList typedColumns(bool order)
{
    QStringList c = {"denumire",         "cantitate",   "culori",      "suport",     "dim_suport_brut",
                     "dim_suport_finit", "mostra",      "pozitionare", "tehnologie", "diverse",
                     "termen",           "inregistrat", "validare_com"};
    if (order) c << "reclam" << "data_livrare" << "de_facturat";
    return c;
}

QStringList totalColumns()
{
    return {"pret", "cor_pret", "pret_com", "pret_unitar"};
}

QStringList supplementColumns()
{
    return {"soc_fact", "print_martor", "de_executat"};
}

QStringList invoicingColumns()
{
    return {"factura", "de_facturat"};
}

QStringList supervisorColumns()
{
    return {"tip_client", "comisionare"};
}

QStringList designColumns()
{
    return {"data_design_inc", "data_design_sf", "validare_des", "fisier_design"};
}

QStringList productionColumns()
{
    return {"data_prod_inc", "data_prod_sf", "validare_exe"};
}

QStringList productionSecondRowColumns()
{
    return {"tiparit"};
}

QString newRecordValue(const QString& column)
{
    if (column == QLatin1String("tip_client")) return QStringLiteral("F");
    if (column == QLatin1String("comisionare")) return QStringLiteral("1");
    return {};
}

QStringList registerReaders()
{
    return {"S", "A", "F"};
}

QStringList orderReaders()
{
    return {"S", "A", "F", "D", "P"};
}

QStringList fullWriters()
{
    return {"S", "A"};
}

std::vector<Marker> markers()
{
    return {{QStringLiteral("kavro_vede_saf"), registerReaders(), true},
            {QStringLiteral("kavro_vede_safdp"), orderReaders(), true},
            {QStringLiteral("kavro_scrie_toate"), fullWriters(), false},
            {QStringLiteral("kavro_vede_sf"), profitReaders(), false},
            {QStringLiteral("kavro_scrie_s"), supervisors(), false}};
}

QStringList profitReaders()
{
    return {"S", "F"};
}

QStringList invoiceColumnsAfterPrinting()
{
    return {"plata", "comis", "comision_final"};
}

QString allocationView(const QString& table)
{
    return QStringLiteral("kavro_alocare_") + table.toLower();
}

namespace {

struct CommissionTable {
    QString table;
    QStringList columns;
};

const std::vector<CommissionTable>& commissionTables()
{
    static const std::vector<CommissionTable> tables = {{"comenzi", {"comis", "comision_final", "val_comision"}},
                                                         {"rfacturi", {"comis", "comision_final"}}};
    return tables;
}

// What the group does not read: the columns named (none: the whole table), which the codes given
// read whole, each login by a right of his own. The commission values, which the invoicing
// office's windows never show; a mark's commission rate and the commission brackets, which only
// the supervisor's windows show (the agents window, the brackets); the tables of tableWriters()
// that no row policy keeps (the price tables, the invoice forms, the counters...), read by the
// rights whose windows read them, never by a login without a right, to whom the program opens
// nothing.
struct HiddenRead {
    QString table;
    QStringList columns;
    QStringList readers;
};

struct TableWriters;
std::vector<TableWriters> tableWriters();

const std::vector<HiddenRead>& hiddenReads();

// Who writes a table that no other rule keeps, by the codes of the rights whose windows write it
// (ADMIN writes as "S"); none: only the installer. An update of the free columns alone is open to
// the free writers: the fields of a company's invoice form, which the invoice printing moves; a
// payment's client, which a client's statement sets right, and a payment part's invoice date,
// which follows its invoice's new date: each row's value is then held to what follows from its
// invoice (kavro_incheiere, kavro_parte_plata).
struct TableWriters {
    QString table;
    QStringList codes;
    QStringList freeColumns = {};
    QStringList freeWriters = {};
    QStringList readers = {};  // the codes whose windows read it; none: every right's
};

std::vector<TableWriters> tableWriters()
{
    const QStringList s = supervisors(), office = {"S", "F"}, invoicing = {"S", "A", "F"};
    const QStringList formFields = {"continut", "y", "x", "detaliu"};
    std::vector<TableWriters> out = {
        // PARAMETRI (the price tables below), the commission brackets, "Date generale"
        {"echipamente", s},
        {"rsocietati_tehnologii", s},
        {"comision", s},
        {"rdomenii", s},
        {"rtipcontact", s},
        {"incarcare_echipamente", s},  // an older version's, deleted with its company
        // A company's invoice form: made and deleted with the company, its fields moved in the
        // invoice printing.
        {"coord_ff_a4_soc", s, formFields, invoicing, invoicing},
        {"coord_ff_a5_soc", s, formFields, invoicing, invoicing},
        {"rfacturi_ref", invoicing},
        // The numbering of the registers' parties and documents (its counters never move back),
        // which the registers, the order generation and the year change take numbers from.
        {"contoare", fullWriters(), {}, {}, fullWriters()},
        // "Furnizori", "Plati"
        {"rfurnizori", office},
        {"rplati", office, {"client"}, invoicing},
        {"rplati_ref", office, {"fdata_doc"}, invoicing},
        // EXECUTIE's workers
        {"rlucratori", {"S", "D", "P"}},
        // The installer's: the invoice form template, the technologies, the profit modalities, the
        // carried tables.
        {"coord_ff_a4", {}},
        {"tehnologii", {}},
        {"modalitati", {}},
        {"ctabele", {}},
    };
    // The price, labour and material tables of PARAMETRI.
    for (const db::TableDef& t : catalogue()) {
        const QString name = t.name.toLower();
        for (const char* prefix : {"pman_", "phartie_", "pfilm", "ptaiere", "pautocolant_"})
            if (name.startsWith(QLatin1String(prefix))) out.push_back({name, s});
    }
    return out;
}

// The payments, their parts and the invoices' order links: read by the row policies of their
// invoices, not by the grants.
bool readByTheirInvoices(const QString& table)
{
    return table == QLatin1String("rplati") || table == QLatin1String("rplati_ref") || table == QLatin1String("rfacturi_ref");
}

const std::vector<HiddenRead>& hiddenReads()
{
    static const std::vector<HiddenRead> reads = [] {
        std::vector<HiddenRead> out;
        for (const CommissionTable& t : commissionTables()) out.push_back({t.table, t.columns, commissionReaders()});
        out.push_back({QStringLiteral("ragenti"), {QStringLiteral("comision")}, supervisors()});
        out.push_back({QStringLiteral("comision"), {}, supervisors()});
        for (const TableWriters& w : tableWriters()) {
            const bool listed = std::any_of(out.begin(), out.end(), [&](const HiddenRead& h) { return h.table == w.table; });
            if (!listed && !readByTheirInvoices(w.table))
                out.push_back({w.table, {}, w.readers.isEmpty() ? orderReaders() : w.readers});
        }
        return out;
    }();
    return reads;
}

}  // namespace

QStringList commissionColumns(const QString& table)
{
    for (const CommissionTable& t : commissionTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0) return t.columns;
    return {};
}

QStringList tablesReadByGrant()
{
    QStringList out;
    for (const HiddenRead& t : hiddenReads())
        if (t.columns.isEmpty()) out << t.table;
    return out;
}

QStringList commissionReaders()
{
    return {"S", "A", "D", "P"};
}

QStringList supervisors()
{
    return {"S"};
}

const std::vector<ClientHolder>& clientHolders()
{
    // Orders come first: theirs is the refusal the shop knows.
    static const std::vector<ClientHolder> holders = {{"Comenzi", "comenzi"},   {"Oferte", "oferte"},
                                                      {"RContacte", "contacte"}, {"RFacturi", "facturi"},
                                                      {"RPlati", "plati"}};
    return holders;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

namespace {

const QString kUsers = QString::fromLatin1(db::dialect::kUsersRole);
// The transaction's own settings that name the prospect its conversion converts, and the client
// it becomes.
constexpr char kConversionSetting[] = "kavro.prospect_convertit";
constexpr char kConvertedClientSetting[] = "kavro.client_convertit";

// An invoice's company, year, series and number as one text, of the trigger's row `row` (NEW or
// OLD): what a transaction lock marks an invoice by, whatever date it moves to. The lock is one of
// kInvoiceMarks by the text's hash, so that a statement writing the lines of thousands of invoices
// (a company's deletion) holds a few dozen locks, not one an invoice; invoices that share a mark
// get a check or a refusal more for each other, never one less.
constexpr int kInvoiceMarks = 64;
QString invoiceMark(const QString& row)
{
    return QStringLiteral("btrim(%1.societate) || '|' || btrim(%1.ex_fin) || '|' || btrim(%1.serie_doc) || '|' || "
                          "btrim(%1.nr_doc)").arg(row);
}

// A trigger's arguments: the columns it watches, as literals.
QString arguments(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns) out << quoted(c);
    return out.join(QStringLiteral(", "));
}

bool tableExists(QSqlDatabase c, const QString& table)
{
    return db::Query(c, QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = 'public' AND tablename = ?"))
        .exec({table.toLower()})
        .next();
}

bool columnExists(QSqlDatabase c, const QString& table, const QString& column)
{
    return db::Query(c, QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = 'public' "
                                       "AND table_name = ? AND column_name = ?"))
        .exec({table.toLower(), column})
        .next();
}

void run(QSqlDatabase c, const QString& sql)
{
    db::execDirect(c, sql);
}

// The marker of the codes given.
QString markerOf(const QStringList& codes, bool whole)
{
    for (const Marker& m : markers())
        if (m.codes == codes && m.whole == whole) return m.schema;
    throw std::logic_error("no marker for the codes " + codes.join(QString()).toStdString());
}

// A text array of the codes, as SQL.
QString codeArray(const QStringList& codes)
{
    QStringList quotedCodes;
    for (const QString& code : codes) quotedCodes << quoted(code);
    return QStringLiteral("ARRAY[%1]::text[]").arg(quotedCodes.join(QStringLiteral(", ")));
}

// The login holds the marker: asked once a row in a trigger's condition.
QString holds(const QString& schema)
{
    return QStringLiteral("pg_catalog.has_schema_privilege(%1::pg_catalog.regnamespace, 'USAGE'::pg_catalog.text)")
        .arg(quoted(schema));
}

// A stored header is validated: "1", and for an order a term (the zero days of an older
// database are no term). The body of kavro_validat, and written as it stands into the validated
// headers' trigger conditions: a condition that calls a SQL function has the function's text
// parsed again whenever the condition is made ready, once in every statement that writes a header.
QString validatedCondition(const QString& order, const QString& validation, const QString& term)
{
    return QStringLiteral("coalesce(pg_catalog.btrim(%2), ''::pg_catalog.text) OPERATOR(pg_catalog.=) '1'::pg_catalog.text "
                          "AND (NOT %1 OR (%3 IS NOT NULL AND %3 OPERATOR(pg_catalog.<>) '1899-12-30'::pg_catalog.date "
                          "AND %3 OPERATOR(pg_catalog.<>) '1900-01-01'::pg_catalog.date))")
        .arg(order, validation, term);
}

// plpgsql where a body reads a table, so that a database without the tables yet takes them.
// What the functions below share. The checks that a policy asks of a row are the owner's
// (SECURITY DEFINER), so they see a row the asking login's policies hide; the trigger functions
// run as whoever writes, so that they know him (current_user), and read what they ask as he sees
// it. A trigger function that only reads is STABLE: it reads with its statement's snapshot, where a
// VOLATILE one makes a new snapshot for every read and every test it evaluates. Its statement
// writes no header a row's rule reads; the payments' check at commit (VOLATILE) reads the
// transaction's last state.
// A login of the users' group the rules hold to (`l`, a row of pg_roles): not a superuser, not
// one who passes row security, not one of the owner's.
const QString kGroupLogin = QStringLiteral(
    "l.rolcanlogin AND NOT (l.rolsuper OR l.rolbypassrls) AND pg_has_role(l.oid, 'kavro_utilizatori', 'MEMBER') "
    "AND NOT pg_has_role(l.oid, 'kavro_proprietar', 'MEMBER')");

// Of the logins a grant should reach (`dorite`: oid, rol) and those it reaches (`avute`: grantee,
// 0 for PUBLIC), the grants to give (dat) and to take back, among the logins named (`logins`,
// NULL: every one).
const QString kGrantsDiffer = QStringLiteral(
    "SELECT true AS dat, d.rol FROM dorite d WHERE d.oid NOT IN (SELECT grantee FROM avute) "
    "UNION ALL SELECT false, CASE WHEN a.grantee = 0 THEN NULL ELSE pg_get_userbyid(a.grantee)::text END "
    "FROM avute a WHERE a.grantee NOT IN (SELECT oid FROM dorite) "
    "AND (logins IS NULL OR a.grantee = 0 OR pg_get_userbyid(a.grantee)::text = ANY (logins))");

QStringList functions()
{
    QStringList generated;
    for (const db::TableDef& t : catalogue())
        for (const db::ColumnDef& c : t.columns)
            if ((c.generated() || c.keptByDatabase) && !generated.contains(c.name.toLower()))
                generated << c.name.toLower();
    QStringList rows;
    for (const Marker& m : markers())
        rows << QStringLiteral("(%1, %2, %3)").arg(quoted(m.schema), codeArray(m.codes), m.whole ? "true" : "false");
    const QString markerRows = rows.join(QStringLiteral(", "));
    QStringList hidden;
    for (const HiddenRead& t : hiddenReads()) hidden << QStringLiteral("(%1, %2)").arg(quoted(t.table), codeArray(t.readers));
    const QString hiddenRows = hidden.join(QStringLiteral(", "));
    QStringList f;
    // The tables' owner and the superusers (the installer, the test fixtures) are not held.
    // Written into its caller (SQL with no settings of its own and no subquery, every name given
    // its schema): a login who is neither the owner nor a member of any role the owner's rights
    // reach - every login of the users' group - is answered by two comparisons without a read,
    // since pg_has_role is true for a superuser and for the owner's members alone; those few are
    // asked whether they are a superuser now, as the catalogue says.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_superutilizator() RETURNS boolean
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  RETURN EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = current_user AND rolsuper);
END
$body$)SQL");
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_proprietarul() RETURNS boolean
LANGUAGE sql STABLE AS $body$
  SELECT CASE WHEN current_user OPERATOR(pg_catalog.=) 'kavro_proprietar'::pg_catalog.name THEN true
              WHEN pg_catalog.pg_has_role('kavro_proprietar'::pg_catalog.name, 'MEMBER'::pg_catalog.text)
                THEN public.kavro_superutilizator()
              ELSE false END
$body$)SQL");

    // A login's access code as the windows read it: "S" for ADMIN, the rights row's code, or empty
    // without one. Asked by the owner's functions.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_drept_al(rol text) RETURNS text
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF rol = 'ADMIN' THEN
    RETURN 'S';
  END IF;
  RETURN coalesce((SELECT btrim(d.acces) FROM public.drepturi_acces d WHERE d.utiliz = rol), '');
END
$body$)SQL");

    // The markers (markers()): a login who holds USAGE of one is let through its rules without
    // his code and marks being asked for the statement. Given to the logins of the users' group
    // whose code is one of the marker's, and, for a marker of the whole tables, who are limited
    // nowhere while the marks' table is known whole; taken from every other. Recomputed for the
    // logins named (NULL: every one) at each write of the rights and the marks, in the writing
    // transaction, so a marker is never a statement late.
    // The tables whose grants the markers change, held from the server's maintenance before the
    // grants: a vacuum of one, begun meanwhile, would wait for this transaction to write its
    // statistics over the table's row the grant wrote, while the policies' change that follows
    // waits for the vacuum, and the server ends the transaction as a deadlock.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marcaje_tinute() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  t text;
BEGIN
  FOR t IN SELECT tabel FROM (VALUES %HIDDENREADS%) v(tabel, coduri) WHERE to_regclass('public.' || tabel) IS NOT NULL
           ORDER BY tabel LOOP
    EXECUTE format('LOCK TABLE public.%I IN SHARE UPDATE EXCLUSIVE MODE', t);
  END LOOP;
END
$body$)SQL");

    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marcaje_refa(logins text[]) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  m record;
  r record;
  t record;
  intreg boolean;
BEGIN
  IF to_regclass('public.drepturi_acces') IS NULL THEN
    RETURN;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('kavro_marcaje'));
  PERFORM public.kavro_marcaje_tinute();
  intreg := EXISTS (SELECT 1 FROM public.kavro_marci_login WHERE utiliz = '');
  FOR m IN SELECT * FROM (VALUES %MARKERS%) v(schema, coduri, intregi) LOOP
    FOR r IN
      WITH dorite AS (
        SELECT l.oid, l.rolname::text AS rol FROM pg_roles l
        WHERE %GROUPLOGIN% AND (logins IS NULL OR l.rolname::text = ANY (logins))
          AND public.kavro_drept_al(l.rolname::text) = ANY (m.coduri)
          AND (NOT m.intregi OR (intreg AND coalesce((SELECT cardinality(k.ani_limitati) FROM public.kavro_marci_login k
                                                      WHERE k.utiliz = l.rolname::text), 0) = 0))),
      avute AS (
        SELECT a.grantee FROM pg_namespace n, aclexplode(n.nspacl) a
        WHERE n.nspname = m.schema AND a.grantee <> n.nspowner)
      %GRANTSDIFFER%
    LOOP
      IF r.dat THEN
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', m.schema, r.rol);
      ELSE
        EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s', m.schema, coalesce(quote_ident(r.rol), 'PUBLIC'));
      END IF;
    END LOOP;
  END LOOP;
  -- The tables with columns the group does not read: the logins whose code reads them read the
  -- whole rows, each by a right of his own.
  FOR t IN SELECT * FROM (VALUES %HIDDENREADS%) v(tabel, coduri) LOOP
    CONTINUE WHEN to_regclass('public.' || t.tabel) IS NULL;
    FOR r IN
      WITH dorite AS (
        SELECT l.oid, l.rolname::text AS rol FROM pg_roles l
        WHERE %GROUPLOGIN% AND (logins IS NULL OR l.rolname::text = ANY (logins))
          AND public.kavro_drept_al(l.rolname::text) = ANY (t.coduri)),
      avute AS (
        SELECT a.grantee FROM pg_class c, aclexplode(c.relacl) a
        WHERE c.oid = ('public.' || t.tabel)::regclass AND a.privilege_type = 'SELECT'
          AND a.grantee NOT IN (c.relowner, 'kavro_utilizatori'::regrole))
      %GRANTSDIFFER%
    LOOP
      IF r.dat THEN
        EXECUTE format('GRANT SELECT ON public.%I TO %I', t.tabel, r.rol);
      ELSE
        EXECUTE format('REVOKE SELECT ON public.%I FROM %s', t.tabel, coalesce(quote_ident(r.rol), 'PUBLIC'));
      END IF;
    END LOOP;
  END LOOP;
  PERFORM public.kavro_marcaje_politici(NULL);
END
$body$)SQL");

    // A marker also names its holders in a policy of its own on each table it lets through (the
    // policy named as the marker, "true"), and the table's rules (kavro_vizibil) name the other
    // logins of the users' group whose code reads it (`fara`, a login being removed, neither;
    // the rules give any other login no row either). The server leaves out a
    // policy that does not name the login, so a holder's statements carry none of the rules, not
    // even to be dropped beside the true one. A policy is changed only where its logins differ
    // (the change holds its table for the moment, and every workstation plans its statements on
    // it again), the tables in one order; the owner stands in for nobody.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marcaje_politici(fara text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  m record;
  p record;
  tinute oid[];
  celelalte oid[];
  roluri oid[];
BEGIN
  IF to_regclass('public.drepturi_acces') IS NULL THEN
    RETURN;
  END IF;
  FOR m IN SELECT * FROM (VALUES %MARKERS%) v(schema, coduri, intregi) LOOP
    tinute := ARRAY(SELECT DISTINCT a.grantee FROM pg_namespace n, aclexplode(n.nspacl) a
                    WHERE n.nspname = m.schema AND a.grantee NOT IN (0, n.nspowner));
    -- the logins the rules let read there: of the group, and of the codes
    celelalte := ARRAY(SELECT l.oid FROM pg_roles l
                       WHERE %GROUPLOGIN% AND l.rolname::text IS DISTINCT FROM fara AND l.oid <> ALL (tinute)
                         AND public.kavro_drept_al(l.rolname::text) = ANY (m.coduri));
    FOR p IN
      SELECT c.oid::regclass AS tabel, y.polname, y.polroles FROM pg_policy y
      JOIN pg_class c ON c.oid = y.polrelid JOIN pg_namespace s ON s.oid = c.relnamespace
      WHERE s.nspname = 'public'
        AND (y.polname = m.schema
             OR (y.polname = 'kavro_vizibil'
                 AND EXISTS (SELECT 1 FROM pg_policy z WHERE z.polrelid = y.polrelid AND z.polname = m.schema)))
      ORDER BY c.relname, y.polname
    LOOP
      roluri := CASE WHEN p.polname = m.schema THEN tinute ELSE celelalte END;
      IF cardinality(roluri) = 0 THEN
        roluri := ARRAY['kavro_proprietar'::regrole::oid];
      END IF;
      IF NOT (p.polroles @> roluri AND roluri @> p.polroles) THEN
        EXECUTE format('ALTER POLICY %I ON %s TO %s', p.polname, p.tabel,
                       (SELECT string_agg(quote_ident(pg_get_userbyid(r)), ', ') FROM unnest(roluri) r));
      END IF;
    END LOOP;
  END LOOP;
END
$body$)SQL");

    // A login about to be removed gives his markers back: a right he holds keeps the server from
    // dropping him.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marcaje_retrase(rol text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  s text;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('kavro_marcaje'));
  PERFORM public.kavro_marcaje_tinute();
  FOR s IN SELECT schema FROM (VALUES %MARKERS%) v(schema, coduri, intregi) LOOP
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %I', s, rol);
  END LOOP;
  FOR s IN SELECT tabel FROM (VALUES %HIDDENREADS%) v(tabel, coduri) WHERE to_regclass('public.' || tabel) IS NOT NULL LOOP
    EXECUTE format('REVOKE SELECT ON public.%I FROM %I', s, rol);
  END LOOP;
  PERFORM public.kavro_marcaje_politici(rol);
END
$body$)SQL");

    // Every write of the rights recomputes the markers of the logins it touched.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_drepturi_urmarite() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  logins text[];
BEGIN
  IF TG_OP = 'TRUNCATE' THEN
    PERFORM public.kavro_marcaje_refa(NULL);
    RETURN NULL;
  ELSIF TG_OP = 'INSERT' THEN
    logins := ARRAY(SELECT DISTINCT utiliz FROM nou WHERE utiliz IS NOT NULL);
  ELSIF TG_OP = 'DELETE' THEN
    logins := ARRAY(SELECT DISTINCT utiliz FROM vechi WHERE utiliz IS NOT NULL);
  ELSE
    logins := ARRAY(SELECT utiliz FROM nou WHERE utiliz IS NOT NULL UNION SELECT utiliz FROM vechi WHERE utiliz IS NOT NULL);
  END IF;
  IF cardinality(logins) > 0 THEN
    PERFORM public.kavro_marcaje_refa(logins);
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // What the policies read of a login's marks, kept in kavro_marci_login (one row per login with
    // marks, by its key) so that a statement asks one seek in place of grouping every mark:
    //  - ani_limitati: the companies and years in which he sees only his own records (he has marks
    //    there and every one is of type "A"), as company|year;
    //  - agenti_proprii: his agent codes of type "A", as company|year|code.
    // kavro_marci_refa computes the rows of the logins named (NULL: of every login) from RAgenti.
    // A row with an empty login says the table holds every login's marks (a login without a row
    // has none); without it, as in a database restored from a backup, which leaves the table out
    // (no login may read it), each login's marks are grouped from RAgenti until the installer
    // fills the table again: a missing row never frees an agent.
    // The writers of the marks and rights take turns (one lock, then a read that sees what the
    // previous one committed), so two transactions changing them at once leave the rows and the
    // markers below exact; the rights are changed by a supervisor, rarely.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marci_refa(logins text[]) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('kavro_marcaje'));
  DELETE FROM public.kavro_marci_login WHERE logins IS NULL OR utiliz = ANY (logins);
  IF logins IS NULL THEN
    INSERT INTO public.kavro_marci_login (utiliz, ani_limitati, agenti_proprii) VALUES ('', '{}', '{}');
  END IF;
  INSERT INTO public.kavro_marci_login (utiliz, ani_limitati, agenti_proprii)
  SELECT m.utiliz,
         coalesce(array_agg(m.k ORDER BY m.k) FILTER (WHERE m.limitat), '{}'),
         coalesce((SELECT array_agg(btrim(r.societate) || '|' || btrim(r.ex_fin) || '|' || r.agent::text
                                    ORDER BY r.societate, r.ex_fin, r.agent)
                   FROM public.ragenti r
                   WHERE r.utiliz = m.utiliz AND coalesce(btrim(r.tip_agent), '') = 'A'), '{}')
  FROM (SELECT utiliz, btrim(societate) || '|' || btrim(ex_fin) AS k,
               bool_and(coalesce(btrim(tip_agent), '') = 'A') AS limitat
        FROM public.ragenti
        WHERE utiliz IS NOT NULL AND (logins IS NULL OR utiliz = ANY (logins))
        GROUP BY 1, 2) m
  GROUP BY m.utiliz;
  PERFORM public.kavro_marcaje_refa(logins);
END
$body$)SQL");

    // Every write of the marks recomputes the rows of the logins it touched: those of the rows
    // inserted or deleted, and of an update those whose company, year, code, type or login moved
    // (a change of a name or a date leaves them as they are).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marci_urmarite() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  logins text[];
BEGIN
  IF TG_OP = 'TRUNCATE' THEN
    DELETE FROM public.kavro_marci_login WHERE utiliz <> '';
    PERFORM public.kavro_marcaje_refa(NULL);
  ELSIF TG_OP = 'INSERT' THEN
    logins := ARRAY(SELECT DISTINCT utiliz FROM nou WHERE utiliz IS NOT NULL);
  ELSIF TG_OP = 'DELETE' THEN
    logins := ARRAY(SELECT DISTINCT utiliz FROM vechi WHERE utiliz IS NOT NULL);
  ELSE
    logins := ARRAY(SELECT DISTINCT utiliz FROM (
      (SELECT utiliz, societate, ex_fin, agent, tip_agent FROM nou
       EXCEPT ALL SELECT utiliz, societate, ex_fin, agent, tip_agent FROM vechi)
      UNION ALL
      (SELECT utiliz, societate, ex_fin, agent, tip_agent FROM vechi
       EXCEPT ALL SELECT utiliz, societate, ex_fin, agent, tip_agent FROM nou)) s
      WHERE utiliz IS NOT NULL);
  END IF;
  IF cardinality(logins) > 0 THEN
    PERFORM public.kavro_marci_refa(logins);
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // Read once per statement, as (SELECT ...): one seek of the login's row, or his marks grouped
    // while the table is not known whole.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_ani_limitati() RETURNS text[]
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF EXISTS (SELECT 1 FROM public.kavro_marci_login WHERE utiliz = '') THEN
    RETURN coalesce((SELECT m.ani_limitati FROM public.kavro_marci_login m WHERE m.utiliz = session_user::text), '{}');
  END IF;
  RETURN (SELECT coalesce(array_agg(k), '{}') FROM (
    SELECT btrim(societate) || '|' || btrim(ex_fin) AS k FROM public.ragenti
    WHERE utiliz = session_user::text
    GROUP BY 1
    HAVING bool_and(coalesce(btrim(tip_agent), '') = 'A')) s);
END
$body$)SQL");

    // What a table's policy asks once per statement: NULL when the login's access code is none
    // of the codes that read the table (he reads none of its rows), else the companies and years
    // in which he sees only his own records. One call in place of asking the code and the marks
    // apart, which every policed table of a statement did.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_ani_limitati(coduri text[]) RETURNS text[]
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  drept text;
  intreg boolean;
  ani text[];
BEGIN
  SELECT public.kavro_drept_al(session_user::text),
         EXISTS (SELECT 1 FROM public.kavro_marci_login WHERE utiliz = ''),
         (SELECT m.ani_limitati FROM public.kavro_marci_login m WHERE m.utiliz = session_user::text)
    INTO drept, intreg, ani;
  IF NOT drept = ANY (coduri) THEN
    RETURN NULL;
  END IF;
  IF intreg THEN
    RETURN coalesce(ani, '{}');
  END IF;
  RETURN public.kavro_ani_limitati();
END
$body$)SQL");

    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_agenti_proprii() RETURNS text[]
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF EXISTS (SELECT 1 FROM public.kavro_marci_login WHERE utiliz = '') THEN
    RETURN coalesce((SELECT m.agenti_proprii FROM public.kavro_marci_login m WHERE m.utiliz = session_user::text), '{}');
  END IF;
  RETURN (SELECT coalesce(array_agg(btrim(societate) || '|' || btrim(ex_fin) || '|' || agent::text), '{}')
          FROM public.ragenti
          WHERE utiliz = session_user::text AND coalesce(btrim(tip_agent), '') = 'A');
END
$body$)SQL");

    // Written into its callers, so every name has its schema.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_validat(comanda boolean, validare text, termen date) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $body$
  SELECT %VALIDATED%
$body$)SQL");

    // A company being deleted (its row goes first, in the deletion's transaction) takes every
    // row it keeps with it, validated documents too, as the companies window deletes them for
    // whoever it is open to; a printed invoice never goes, nor therefore its company.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_societate_stearsa(soc text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN NOT EXISTS (SELECT 1 FROM public.rsocietati WHERE societate = soc) AND public.kavro_supervizor();
END
$body$)SQL");

    // A client deleted, or given another key, while rows name it (clientHolders, read over every
    // row, as the owner): refused with the deleting window's own words, whatever the login may
    // read. A deletion waits for a row being written that names the client (which holds its row:
    // kavro_client_tinut, an order's trigger), and then sees it. A company being deleted takes its
    // clients with everything else (the company's own check at commit finds nothing of it left).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_client_pastrat() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_societate_stearsa(OLD.societate) THEN
%CLIENTHELD%
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$body$)SQL");

    // A row naming a client written by a login (a new row, or one given another client) reads
    // the client row FOR SHARE, as an order does (schema/KeptColumns): a deletion of the client
    // waits for the row's transaction and then sees the row, or the row waits for the deletion's.
    // A client row there when the write began and gone once locked was deleted meanwhile: the row
    // is refused. A client never on file is not looked for again. VOLATILE: each read takes its
    // own snapshot, so the one after the wait sees what it waited for.
    // A prospect's contact (the trigger's argument 'rprospecti') holds its prospect so.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_client_tinut() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF TG_NARGS > 0 AND TG_ARGV[0] = 'rprospecti' THEN
    IF EXISTS (SELECT 1 FROM public.rprospecti c
                WHERE c.societate = NEW.societate AND c.ex_fin = NEW.ex_fin AND c.client = NEW.client) THEN
      PERFORM FROM public.rprospecti c
        WHERE c.societate = NEW.societate AND c.ex_fin = NEW.ex_fin AND c.client = NEW.client FOR SHARE;
      IF NOT FOUND THEN
        RAISE EXCEPTION '%', %PROSPECTGONE% USING ERRCODE = 'KV012';
      END IF;
    END IF;
    RETURN NEW;
  END IF;
  IF EXISTS (SELECT 1 FROM public.rclienti c
              WHERE c.societate = NEW.societate AND c.ex_fin = NEW.ex_fin AND c.client = NEW.client) THEN
    PERFORM FROM public.rclienti c
      WHERE c.societate = NEW.societate AND c.ex_fin = NEW.ex_fin AND c.client = NEW.client FOR SHARE;
    IF NOT FOUND THEN
      RAISE EXCEPTION '%', %CLIENTGONE% USING ERRCODE = 'KV012';
    END IF;
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // Whether the login, of one of the codes given, wrote the document: the rows' policy asks it
    // of the header as the owner reads it, so the policy names no table (an upgrade step may
    // rebuild the header). Asked row by row, only of a login his marker does not let through and
    // in a year he is limited in: the rows are read by their document.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_document_propriu(antet text, soc text, an text, data date, nr bigint, coduri text[]) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_drept() = ANY (coduri) THEN
    RETURN false;
  END IF;
  IF antet = 'comenzi' THEN
    RETURN EXISTS (SELECT 1 FROM public.comenzi h WHERE h.societate = soc AND h.ex_fin = an AND h.data_com = data
                   AND h.nr_com = nr AND h.utiliz = session_user::text);
  END IF;
  RETURN EXISTS (SELECT 1 FROM public.oferte h WHERE h.societate = soc AND h.ex_fin = an AND h.data_com = data
                 AND h.nr_com = nr AND h.utiliz = session_user::text);
END
$body$)SQL");

    // A validated header: the columns its register and sheets write (the trigger's arguments)
    // and its deletion, refused unless it is an order and a supervisor asks. Production, the
    // invoicing and the commissions write columns of their own, which stay open.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_antet_validat() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
DECLARE
  comanda boolean := TG_TABLE_NAME = 'comenzi';
  vechi jsonb;
  nou jsonb;
  coloana text;
  schimbat boolean := TG_OP = 'DELETE';
BEGIN
  IF public.kavro_proprietarul() OR NOT public.kavro_validat(comanda, OLD.validare_com, OLD.termen)
     OR (TG_OP = 'DELETE' AND public.kavro_societate_stearsa(OLD.societate)) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF NOT schimbat THEN
    vechi := to_jsonb(OLD);
    nou := to_jsonb(NEW);
    FOREACH coloana IN ARRAY TG_ARGV LOOP
      IF vechi -> coloana IS DISTINCT FROM nou -> coloana THEN
        schimbat := true;
        EXIT;
      END IF;
    END LOOP;
    schimbat := schimbat OR (vechi -> 'societate', vechi -> 'ex_fin', vechi -> 'data_com', vechi -> 'nr_com')
                            IS DISTINCT FROM (nou -> 'societate', nou -> 'ex_fin', nou -> 'data_com', nou -> 'nr_com');
  END IF;
  IF schimbat AND NOT (comanda AND public.kavro_supervizor()) THEN
    RAISE EXCEPTION '%', CASE WHEN comanda THEN %ORDER% ELSE %OFFER% END USING ERRCODE = 'KV001';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$body$)SQL");

    // A validated document's technology rows and further rows: refused to everyone but the owner.
    // An order's second row (argument 'supliment' and its columns) as its header: open to a
    // supervisor. The document the row is in counts, and for an update that moves the row the
    // one it is put in too. It runs as the writer and reads the header as he sees it: a row he
    // may write is of a document he reads (the rows' policies are their header's). Who writes is
    // asked only of a row the rule would keep, so the trigger needs no condition for the owner,
    // which the server would make ready in every statement. The server calls it for every row
    // written: a row the rule lets through costs one read of the header by its key (a second
    // only when an update moves it) and a few tests (each test of plpgsql is made ready again in
    // every transaction, and a copy of the row costs more).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_randuri_validate() RETURNS trigger
LANGUAGE plpgsql STABLE %PLANS% AS $body$
DECLARE
  mutat boolean := TG_OP = 'UPDATE' AND (OLD.societate, OLD.ex_fin, OLD.data_com, OLD.nr_com)
                                        IS DISTINCT FROM (NEW.societate, NEW.ex_fin, NEW.data_com, NEW.nr_com);
  refuzat boolean;
  coloana pg_catalog.text;
  vechi pg_catalog.jsonb;
  nou pg_catalog.jsonb;
BEGIN
  IF TG_ARGV[0] = 'comenzi' THEN
    IF TG_OP <> 'INSERT' THEN
      PERFORM FROM public.comenzi h WHERE h.societate = OLD.societate AND h.ex_fin = OLD.ex_fin AND h.data_com = OLD.data_com
        AND h.nr_com = OLD.nr_com AND public.kavro_validat(true, h.validare_com, h.termen);
    END IF;
    IF TG_OP = 'INSERT' OR (mutat AND NOT FOUND) THEN
      PERFORM FROM public.comenzi h WHERE h.societate = NEW.societate AND h.ex_fin = NEW.ex_fin AND h.data_com = NEW.data_com
        AND h.nr_com = NEW.nr_com AND public.kavro_validat(true, h.validare_com, h.termen);
    END IF;
  ELSE
    IF TG_OP <> 'INSERT' THEN
      PERFORM FROM public.oferte h WHERE h.societate = OLD.societate AND h.ex_fin = OLD.ex_fin AND h.data_com = OLD.data_com
        AND h.nr_com = OLD.nr_com AND public.kavro_validat(false, h.validare_com, h.termen);
    END IF;
    IF TG_OP = 'INSERT' OR (mutat AND NOT FOUND) THEN
      PERFORM FROM public.oferte h WHERE h.societate = NEW.societate AND h.ex_fin = NEW.ex_fin AND h.data_com = NEW.data_com
        AND h.nr_com = NEW.nr_com AND public.kavro_validat(false, h.validare_com, h.termen);
    END IF;
  END IF;
  IF NOT FOUND THEN
    IF TG_OP = 'DELETE' THEN
      RETURN OLD;
    END IF;
    RETURN NEW;
  END IF;
  -- asked only of a row the rule would keep
  IF TG_OP = 'DELETE' AND public.kavro_societate_stearsa(OLD.societate) THEN
    RETURN OLD;
  END IF;
  refuzat := true;
  IF TG_ARGV[1] = 'supliment' THEN
    IF public.kavro_supervizor() THEN
      refuzat := false;
    ELSIF TG_OP = 'UPDATE' THEN
      vechi := to_jsonb(OLD);
      nou := to_jsonb(NEW);
      refuzat := mutat;
      FOR i IN 2 .. TG_NARGS - 1 LOOP
        coloana := TG_ARGV[i];
        refuzat := refuzat OR vechi -> coloana IS DISTINCT FROM nou -> coloana;
      END LOOP;
    END IF;
  END IF;
  IF refuzat AND NOT public.kavro_proprietarul() THEN
    RAISE EXCEPTION '%', CASE WHEN TG_ARGV[0] = 'comenzi' THEN %ORDER% ELSE %OFFER% END USING ERRCODE = 'KV001';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$body$)SQL");

    // A printed invoice: its header keeps every column but the trigger's arguments (the payment
    // and commission flags, and the columns the database keeps from others, which a BEFORE
    // trigger sees empty in NEW), its lines are never written, and neither goes, whatever else
    // went before in the transaction (its company's row too); the owner alone passes, asked only
    // of a row the rule would keep. It runs as the writer and reads the header as he sees it.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_factura_tiparita() RETURNS trigger
LANGUAGE plpgsql STABLE %PLANS% AS $body$
BEGIN
  IF TG_TABLE_NAME = 'rfacturi' THEN
    PERFORM WHERE coalesce(btrim(OLD.tiparit), '') = 'D'
                  AND (TG_OP = 'DELETE' OR (to_jsonb(OLD) - TG_ARGV) IS DISTINCT FROM (to_jsonb(NEW) - TG_ARGV));
  ELSIF TG_OP = 'UPDATE' AND (OLD.societate, OLD.ex_fin, OLD.serie_doc, OLD.nr_doc)
                             IS NOT DISTINCT FROM (NEW.societate, NEW.ex_fin, NEW.serie_doc, NEW.nr_doc) THEN
    -- a line kept in its invoice, or moved with its invoice's date: the invoice before and after
    -- in one read
    PERFORM FROM public.rfacturi f WHERE f.societate = OLD.societate AND f.ex_fin = OLD.ex_fin
      AND f.data_doc IN (OLD.data_doc, NEW.data_doc) AND f.serie_doc = OLD.serie_doc AND f.nr_doc = OLD.nr_doc
      AND btrim(f.tiparit) = 'D';
  ELSE
    -- a line written or taken away, or moved to another invoice: the invoice it is in, and the
    -- one it goes to
    IF TG_OP <> 'INSERT' THEN
      PERFORM FROM public.rfacturi f WHERE f.societate = OLD.societate AND f.ex_fin = OLD.ex_fin AND f.data_doc = OLD.data_doc
        AND f.serie_doc = OLD.serie_doc AND f.nr_doc = OLD.nr_doc AND btrim(f.tiparit) = 'D';
    END IF;
    IF TG_OP <> 'DELETE' AND NOT FOUND THEN
      PERFORM FROM public.rfacturi f WHERE f.societate = NEW.societate AND f.ex_fin = NEW.ex_fin AND f.data_doc = NEW.data_doc
        AND f.serie_doc = NEW.serie_doc AND f.nr_doc = NEW.nr_doc AND btrim(f.tiparit) = 'D';
    END IF;
  END IF;
  IF FOUND AND NOT public.kavro_proprietarul() THEN
    RAISE EXCEPTION '%', %PRINTED% USING ERRCODE = 'KV002';
  END IF;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // A series gives its numbers forwards only: its counter is never lowered, moved or deleted
    // (but with its company), and a new one starts no lower than the series' rows as the owner
    // reads them (kavro_numar_ultim), so that a year change by a login who reads only some of
    // them still starts the series past them all.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_contor_inainte() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF public.kavro_proprietarul() OR (TG_OP = 'DELETE' AND public.kavro_societate_stearsa(OLD.societate)) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND ((OLD.societate, OLD.ex_fin, OLD.serie) IS DISTINCT FROM
                                                 (NEW.societate, NEW.ex_fin, NEW.serie) OR NEW.ultim < OLD.ultim)) THEN
    RAISE EXCEPTION '%', format(%BACKWARDS%, btrim(OLD.serie), OLD.ultim) USING ERRCODE = 'KV003';
  END IF;
  IF TG_OP = 'INSERT' AND btrim(NEW.serie) = ANY (%NUMBEREDSERIES%) THEN
    NEW.ultim := greatest(NEW.ultim, public.kavro_numar_ultim(btrim(NEW.serie), NEW.societate::text, NEW.ex_fin::text));
  END IF;
  RETURN NEW;
END
$body$)SQL")
             .replace(QLatin1String("%NUMBEREDSERIES%"), [] {
                 QStringList names;
                 for (const Series& s : numberedSeries()) names << s.name;
                 return codeArray(names);
             }());

    // An invoiced order's stage done, which the queues no longer show: closed to the logins who
    // write of an order only the stages (the trigger's condition, the stage's columns moving).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_etapa_facturata() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_proprietarul() THEN
    RAISE EXCEPTION '%', %STAGEINVOICED% USING ERRCODE = 'KV005';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // At commit: the parts of the payment a written part or payment names add up to no more than
    // the payment, in whole cents. A payment gone meanwhile has no parts left to weigh.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_parti_plata() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  valoare numeric;
  parti numeric;
BEGIN
  -- An older database that has not got the parts yet has nothing to weigh.
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_attribute WHERE attrelid = 'public.rplati_ref'::regclass
                 AND attname = 'suma' AND NOT attisdropped) THEN
    RETURN NULL;
  END IF;
  -- Each part lies between 0 and the payment: none below 0, and with the sum weighed below none
  -- above it either.
  IF TG_TABLE_NAME = 'rplati_ref' THEN
    IF NEW.suma < 0 THEN
      RAISE EXCEPTION '%', %NEGATIVEPART% USING ERRCODE = 'KV004';
    END IF;
  END IF;
  SELECT p.valoare INTO valoare FROM public.rplati p
  WHERE p.societate = NEW.societate AND p.ex_fin = NEW.ex_fin AND p.tip = NEW.tip AND p.data_doc = NEW.data_doc
    AND p.serie_doc = NEW.serie_doc AND p.nr_doc = NEW.nr_doc;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  SELECT coalesce(sum(r.suma), 0) INTO parti FROM public.rplati_ref r
  WHERE r.societate = NEW.societate AND r.ex_fin = NEW.ex_fin AND r.tip = NEW.tip AND r.data_doc = NEW.data_doc
    AND r.serie_doc = NEW.serie_doc AND r.nr_doc = NEW.nr_doc;
  IF round(parti * 100) > round(coalesce(valoare, 0) * 100) THEN
    RAISE EXCEPTION '%', %PARTS% USING ERRCODE = 'KV004';
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // A payment's part written by a login other than the owner (the triggers' condition): its
    // invoice is never changed, the part follows its invoice's new date alone
    // (kavro_factura_mutata); a new one, or one following its payment's new key, names a payment
    // and an invoice there, of one client. Both are held to the commit against their deletion or
    // a new key (a deletion, a new date or number, waits for this transaction, or this one for
    // it and finds the row gone); the client is weighed again at commit (kavro_incheiere), with
    // the payment held against a change of its client. VOLATILE: a read after a wait sees what
    // it waited for.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_parte_plata() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  client_plata text;
BEGIN
  IF TG_OP = 'UPDATE' AND (OLD.societate, OLD.fdata_doc, OLD.fserie_doc, OLD.fnr_doc)
                          IS DISTINCT FROM (NEW.societate, NEW.fdata_doc, NEW.fserie_doc, NEW.fnr_doc) THEN
    RAISE EXCEPTION '%', %PARTMOVED% USING ERRCODE = 'KV016';
  END IF;
  SELECT coalesce(btrim(p.client), '') INTO client_plata FROM public.rplati p
  WHERE p.societate = NEW.societate AND p.ex_fin = NEW.ex_fin AND p.tip = NEW.tip AND p.data_doc = NEW.data_doc
    AND p.serie_doc = NEW.serie_doc AND p.nr_doc = NEW.nr_doc
  FOR KEY SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%', %PAYMENTGONE% USING ERRCODE = 'KV023';
  END IF;
  PERFORM FROM public.rfacturi f
  WHERE f.societate = NEW.societate AND f.data_doc = NEW.fdata_doc AND f.serie_doc = NEW.fserie_doc AND f.nr_doc = NEW.fnr_doc
  FOR KEY SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%', %INVOICEGONE% USING ERRCODE = 'KV023';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.rfacturi f
                 WHERE f.societate = NEW.societate AND f.data_doc = NEW.fdata_doc AND f.serie_doc = NEW.fserie_doc
                   AND f.nr_doc = NEW.fnr_doc AND coalesce(btrim(f.client), '') = client_plata) THEN
    RAISE EXCEPTION '%', %PAYMENTCLIENT% USING ERRCODE = 'KV015';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // An invoice's new date: the parts of the payments that settle it follow it, whoever moves it
    // and whatever of them he reads (its lines and order links follow by their foreign keys). A
    // part being written meanwhile holds the invoice, so the move waits for it and then sees it.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_factura_mutata() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  UPDATE public.rplati_ref SET fdata_doc = NEW.data_doc
  WHERE societate = OLD.societate AND fdata_doc = OLD.data_doc AND fserie_doc = OLD.serie_doc AND fnr_doc = OLD.nr_doc;
  RETURN NULL;
END
$body$)SQL");

    // An invoice written by a login other than the owner (the triggers' conditions): its client,
    // company, year, series and number stay (its date moves with what names it); it is not
    // deleted while payments' parts name it, but with its company. VOLATILE: a deletion that
    // waited for a part being written (which holds the invoice) sees it. One deleted holds its
    // company, year, series and number for the rest of the transaction (a transaction lock the
    // login cannot let go of), so that it is not added again in it with another client under
    // the lines and links it left to be deleted.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_factura_pastrata() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF TG_OP = 'UPDATE' THEN
    RAISE EXCEPTION '%', %INVOICEKEY% USING ERRCODE = 'KV020';
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.objsubid = 2
               AND l.classid = (hashtext('kavro_factura_stearsa') & 2147483647)::oid
               AND l.objid = (hashtext(%INVOICEMARK%) & %MARKS%)::oid) THEN
      RAISE EXCEPTION '%', %INVOICEBACK% USING ERRCODE = 'KV020';
    END IF;
    RETURN NEW;
  END IF;
  IF public.kavro_societate_stearsa(OLD.societate) THEN
    RETURN OLD;
  END IF;
  IF EXISTS (SELECT 1 FROM public.rplati_ref r WHERE r.societate = OLD.societate AND r.fdata_doc = OLD.data_doc
             AND r.fserie_doc = OLD.serie_doc AND r.fnr_doc = OLD.nr_doc) THEN
    RAISE EXCEPTION '%', %HASPAYMENTS% USING ERRCODE = 'KV020';
  END IF;
  PERFORM pg_advisory_xact_lock_shared(hashtext('kavro_factura_stearsa') & 2147483647,
                                       hashtext(%INVOICEMARKOLD%) & %MARKS%);
  RETURN OLD;
END
$body$)SQL");

    // At commit, an invoice still stored: its value, VAT and total the sums of its lines (when
    // asked: a write of them or of its lines; an older invoice's totals are left as they are
    // otherwise), and its paid flag that of the parts of the payments still stored, in whole
    // cents, as the program computes them (invoicing's writeTotals, core::paidFlag). The invoice
    // is held first, so two transactions that wrote it, its lines or its parts are weighed in
    // turn, the second on what the first committed. An invoice not under the key asked was
    // deleted, or given a new date, by the transaction: its new date's own check weighs it
    // (`mutata`), its totals too when the transaction wrote them or its lines under any date
    // (kavro_sume_atinse).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_factura_verificata(soc text, an text, data date, serie text, nr text, sume boolean, mutata boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  f record;
  valoare numeric;
  tva numeric;
  parti numeric;
  platite bigint;
BEGIN
  SELECT x.valoare, x.valoare_tva, x.total, x.plata INTO f FROM public.rfacturi x
  WHERE x.societate = soc AND x.ex_fin = an AND x.data_doc = data AND x.serie_doc = serie AND x.nr_doc = nr
  FOR NO KEY UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF mutata AND NOT sume THEN
    sume := EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.objsubid = 2
                    AND l.classid = (hashtext('kavro_sume_atinse') & 2147483647)::oid
                    AND l.objid = (hashtext(btrim(soc) || '|' || btrim(an) || '|' || btrim(serie) || '|' || btrim(nr))
                                   & %MARKS%)::oid);
  END IF;
  IF sume THEN
    SELECT coalesce(sum(round(coalesce(l.valoare, 0) * 100)), 0), coalesce(sum(round(coalesce(l.valoare_tva, 0) * 100)), 0)
      INTO valoare, tva FROM public.rfacturi_poz l
    WHERE l.societate = soc AND l.ex_fin = an AND l.data_doc = data AND l.serie_doc = serie AND l.nr_doc = nr;
    IF round(coalesce(f.valoare, 0) * 100) <> valoare OR round(coalesce(f.valoare_tva, 0) * 100) <> tva
       OR round(coalesce(f.total, 0) * 100) <> valoare + tva THEN
      RAISE EXCEPTION '%', %TOTALS% USING ERRCODE = 'KV021';
    END IF;
  END IF;
  SELECT count(*), coalesce(sum(round(r.suma * 100)), 0) INTO platite, parti FROM public.rplati_ref r
  WHERE r.societate = soc AND r.fdata_doc = data AND r.fserie_doc = serie AND r.fnr_doc = nr
    AND EXISTS (SELECT 1 FROM public.rplati p WHERE p.societate = r.societate AND p.ex_fin = r.ex_fin AND p.tip = r.tip
                AND p.data_doc = r.data_doc AND p.serie_doc = r.serie_doc AND p.nr_doc = r.nr_doc);
  IF coalesce(nullif(btrim(f.plata), ''), 'N') IS DISTINCT FROM
     (CASE WHEN platite > 0 AND parti >= round(coalesce(f.total, 0) * 100) THEN 'D' ELSE 'N' END) THEN
    RAISE EXCEPTION '%', %PAIDFLAG% USING ERRCODE = 'KV017';
  END IF;
END
$body$)SQL");

    // At commit, what a login other than the owner wrote of the invoices, their lines, the
    // payments and their parts (the triggers' condition), as the transaction leaves it: each
    // invoice touched as kavro_factura_verificata asks; a payment touched has the client of the
    // invoices it settles (the earliest's, as a client's statement sets it); a payment's header
    // gone or given another key leaves none of its parts behind. The rows are read by their keys,
    // so a transaction pays for what it wrote.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_incheiere() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  f record;
  p record;
BEGIN
  IF TG_TABLE_NAME = 'rfacturi' THEN
    PERFORM public.kavro_factura_verificata(NEW.societate, NEW.ex_fin, NEW.data_doc, NEW.serie_doc, NEW.nr_doc,
      TG_OP = 'INSERT' OR (OLD.valoare, OLD.valoare_tva, OLD.total) IS DISTINCT FROM (NEW.valoare, NEW.valoare_tva, NEW.total),
      TG_OP = 'UPDATE' AND OLD.data_doc IS DISTINCT FROM NEW.data_doc);
  ELSIF TG_TABLE_NAME = 'rfacturi_poz' THEN
    IF TG_OP <> 'INSERT' THEN
      PERFORM public.kavro_factura_verificata(OLD.societate, OLD.ex_fin, OLD.data_doc, OLD.serie_doc, OLD.nr_doc, true, false);
    END IF;
    IF TG_OP <> 'DELETE' THEN
      PERFORM public.kavro_factura_verificata(NEW.societate, NEW.ex_fin, NEW.data_doc, NEW.serie_doc, NEW.nr_doc, true, false);
    END IF;
  ELSIF TG_TABLE_NAME = 'rplati_ref' THEN
    -- A part still written: its payment, held against a change of its client, of its invoice's
    -- client as they stand now.
    IF TG_OP <> 'DELETE' THEN
      SELECT coalesce(btrim(x.client), '') AS client INTO p FROM public.rplati x
      WHERE x.societate = NEW.societate AND x.ex_fin = NEW.ex_fin AND x.tip = NEW.tip AND x.data_doc = NEW.data_doc
        AND x.serie_doc = NEW.serie_doc AND x.nr_doc = NEW.nr_doc
      FOR NO KEY UPDATE;
      IF FOUND AND EXISTS (SELECT 1 FROM public.rplati_ref r WHERE r.societate = NEW.societate AND r.ex_fin = NEW.ex_fin
                             AND r.tip = NEW.tip AND r.data_doc = NEW.data_doc AND r.serie_doc = NEW.serie_doc
                             AND r.nr_doc = NEW.nr_doc AND r.fdata_doc = NEW.fdata_doc AND r.fserie_doc = NEW.fserie_doc
                             AND r.fnr_doc = NEW.fnr_doc)
         AND NOT EXISTS (SELECT 1 FROM public.rfacturi x WHERE x.societate = NEW.societate AND x.data_doc = NEW.fdata_doc
                           AND x.serie_doc = NEW.fserie_doc AND x.nr_doc = NEW.fnr_doc
                           AND coalesce(btrim(x.client), '') = p.client) THEN
        RAISE EXCEPTION '%', %PAYMENTCLIENT% USING ERRCODE = 'KV015';
      END IF;
    END IF;
    FOR f IN SELECT x.societate, x.ex_fin, x.data_doc, x.serie_doc, x.nr_doc FROM public.rfacturi x
             WHERE (TG_OP <> 'INSERT' AND x.societate = OLD.societate AND x.data_doc = OLD.fdata_doc
                    AND x.serie_doc = OLD.fserie_doc AND x.nr_doc = OLD.fnr_doc)
                OR (TG_OP <> 'DELETE' AND x.societate = NEW.societate AND x.data_doc = NEW.fdata_doc
                    AND x.serie_doc = NEW.fserie_doc AND x.nr_doc = NEW.fnr_doc)
             ORDER BY x.ex_fin, x.data_doc, x.serie_doc, x.nr_doc LOOP
      PERFORM public.kavro_factura_verificata(f.societate, f.ex_fin, f.data_doc, f.serie_doc, f.nr_doc, false, false);
    END LOOP;
  ELSE
    -- A payment's header goes only with its parts, or takes them to its new key: its foreign key.
    IF TG_OP <> 'DELETE' THEN
      SELECT x.client INTO p FROM public.rplati x
      WHERE x.societate = NEW.societate AND x.ex_fin = NEW.ex_fin AND x.tip = NEW.tip AND x.data_doc = NEW.data_doc
        AND x.serie_doc = NEW.serie_doc AND x.nr_doc = NEW.nr_doc
      FOR NO KEY UPDATE;
      IF FOUND AND coalesce(btrim(p.client), '') IS DISTINCT FROM coalesce((
           SELECT coalesce(btrim(x.client), '') FROM public.rplati_ref r
           JOIN public.rfacturi x ON x.societate = r.societate AND x.data_doc = r.fdata_doc AND x.serie_doc = r.fserie_doc
                                 AND x.nr_doc = r.fnr_doc
           WHERE r.societate = NEW.societate AND r.ex_fin = NEW.ex_fin AND r.tip = NEW.tip AND r.data_doc = NEW.data_doc
             AND r.serie_doc = NEW.serie_doc AND r.nr_doc = NEW.nr_doc
           ORDER BY x.data_doc, x.serie_doc, x.nr_doc, x.ex_fin LIMIT 1), coalesce(btrim(p.client), '')) THEN
        RAISE EXCEPTION '%', %PAYMENTCLIENT% USING ERRCODE = 'KV015';
      END IF;
      -- a payment put back names its parts again
      FOR f IN SELECT DISTINCT x.societate, x.ex_fin, x.data_doc, x.serie_doc, x.nr_doc FROM public.rplati_ref r
               JOIN public.rfacturi x ON x.societate = r.societate AND x.data_doc = r.fdata_doc AND x.serie_doc = r.fserie_doc
                                     AND x.nr_doc = r.fnr_doc
               WHERE r.societate = NEW.societate AND r.ex_fin = NEW.ex_fin AND r.tip = NEW.tip AND r.data_doc = NEW.data_doc
                 AND r.serie_doc = NEW.serie_doc AND r.nr_doc = NEW.nr_doc LOOP
        PERFORM public.kavro_factura_verificata(f.societate, f.ex_fin, f.data_doc, f.serie_doc, f.nr_doc, false, false);
      END LOOP;
    END IF;
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // An invoice's order link written by a login other than the owner (the triggers' condition):
    // to an order of the invoice's client, both as he reads them (an agent limited to his own
    // links his invoice to his orders alone).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_legatura_comanda() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  PERFORM FROM public.rfacturi f
  JOIN public.comenzi o ON o.societate = f.societate AND coalesce(btrim(o.client), '') = coalesce(btrim(f.client), '')
  WHERE f.societate = NEW.societate AND f.ex_fin = NEW.ex_fin AND f.data_doc = NEW.data_doc AND f.serie_doc = NEW.serie_doc
    AND f.nr_doc = NEW.nr_doc AND o.data_com = NEW.data_com AND o.nr_com = NEW.nr_com;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%', %LINKEDORDER% USING ERRCODE = 'KV018';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // An invoice's line written, or its totals, by a login other than the owner (the triggers'
    // conditions): marked for the rest of the transaction under the invoice's company, year,
    // series and number (a shared transaction lock the login cannot let go of), so that the check
    // at commit weighs the totals under the invoice's last date too (kavro_factura_verificata).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_sume_atinse() RETURNS trigger
LANGUAGE plpgsql VOLATILE %SETTINGS% AS $body$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM pg_advisory_xact_lock_shared(hashtext('kavro_sume_atinse') & 2147483647, hashtext(%INVOICEMARKOLD%) & %MARKS%);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM pg_advisory_xact_lock_shared(hashtext('kavro_sume_atinse') & 2147483647, hashtext(%INVOICEMARK%) & %MARKS%);
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // An invoice's order link written by a login other than the owner (the trigger's condition)
    // names an order there, held to the commit against its deletion or a new key (which waits
    // for this transaction, or this one for it and finds the order gone); read as the owner, the
    // order's own reader being asked by kavro_legatura_comanda. Every order of the company, date
    // and number is held: the link names no year.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_legatura_tinuta() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  PERFORM FROM public.comenzi o WHERE o.societate = NEW.societate AND o.data_com = NEW.data_com AND o.nr_com = NEW.nr_com
  FOR KEY SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%', %ORDERGONE% USING ERRCODE = 'KV023';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // An order link gone (its invoice deleted, or the link alone): the order it named, when no
    // link names it any more, is not invoiced, whoever deletes it and whatever of the orders he
    // reads (an agent limited there deletes his invoice's links to a colleague's order too). The
    // order is held before the links are read, so that an invoice of it being added meanwhile is
    // either seen or marks it again after this transaction. A company being deleted takes its
    // orders with it.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_legatura_stearsa() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF TG_OP = 'UPDATE' AND (OLD.societate, OLD.data_com, OLD.nr_com) IS NOT DISTINCT FROM (NEW.societate, NEW.data_com, NEW.nr_com)
     OR public.kavro_societate_stearsa(OLD.societate) THEN
    RETURN NULL;
  END IF;
  PERFORM FROM public.comenzi o WHERE o.societate = OLD.societate AND o.data_com = OLD.data_com AND o.nr_com = OLD.nr_com
  FOR NO KEY UPDATE;
  IF FOUND AND NOT EXISTS (SELECT 1 FROM public.rfacturi_ref r WHERE r.societate = OLD.societate AND r.data_com = OLD.data_com
                           AND r.nr_com = OLD.nr_com) THEN
    UPDATE public.comenzi SET factura = 'N'
    WHERE societate = OLD.societate AND data_com = OLD.data_com AND nr_com = OLD.nr_com AND coalesce(btrim(factura), '') = 'D';
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // An order deleted, or given another key, by a login other than the owner (the triggers'
    // conditions) while an invoice's link names it: refused, whatever the login reads of the
    // invoices; a link being written meanwhile holds the order (kavro_legatura_tinuta), so the
    // deletion waits for it and then sees it. A company being deleted takes its orders with
    // everything else.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_comanda_facturata() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF TG_OP = 'DELETE' AND public.kavro_societate_stearsa(OLD.societate) THEN
    RETURN OLD;
  END IF;
  IF EXISTS (SELECT 1 FROM public.rfacturi_ref r WHERE r.societate = OLD.societate AND r.data_com = OLD.data_com
             AND r.nr_com = OLD.nr_com) THEN
    RAISE EXCEPTION '%', %ORDERINVOICED% USING ERRCODE = 'KV024';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$body$)SQL");

    // A prospect deleted by a login other than the owner (the trigger's condition) while contacts
    // name it, read as the owner: refused with the register's words, unless the transaction
    // converts it (markConversion) into a client it has written, to which the contacts left
    // (those the login's rules hid from his own copy) go, numbered after the client's, in the
    // order the conversion copies them, under the client's agent and name. A contact being
    // written meanwhile holds the prospect (kavro_client_tinut), so the deletion waits for it and
    // then sees it. A company being deleted takes its prospects with everything else.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_prospect_pastrat() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  k record;
BEGIN
  IF public.kavro_societate_stearsa(OLD.societate)
     OR NOT EXISTS (SELECT 1 FROM public.rcontacte_prospecti c WHERE c.societate = OLD.societate AND c.ex_fin = OLD.ex_fin
                    AND c.client = OLD.client) THEN
    RETURN OLD;
  END IF;
  IF pg_catalog.current_setting(%CONVERSION%, true) = OLD.client THEN
    SELECT c.client, c.denumire,
           CASE WHEN coalesce(substring(btrim(c.agent) FROM '^[+-]?[0-9]+(?:[.][0-9]+)?')::numeric, 0) = 0 THEN '0'
                ELSE btrim(c.agent) END AS agent
      INTO k FROM public.rclienti c
    WHERE c.societate = OLD.societate AND c.ex_fin = OLD.ex_fin AND c.client = pg_catalog.current_setting(%CONVERTEDCLIENT%, true)
      AND c.xmin = pg_current_xact_id()::xid;
    IF FOUND THEN
      INSERT INTO public.rcontacte (societate, ex_fin, agent, client, nr_crt, dencli, %CONTACTCOLUMNS%)
      SELECT c.societate, c.ex_fin, k.agent, k.client,
             coalesce((SELECT max(x.nr_crt) FROM public.rcontacte x WHERE x.societate = OLD.societate AND x.ex_fin = OLD.ex_fin
                       AND x.client = k.client), 0) + row_number() OVER (ORDER BY c.data_crt, c.nr_crt, c.agent),
             k.denumire, %CONTACTCOLUMNSC%
      FROM public.rcontacte_prospecti c WHERE c.societate = OLD.societate AND c.ex_fin = OLD.ex_fin AND c.client = OLD.client;
      DELETE FROM public.rcontacte_prospecti c WHERE c.societate = OLD.societate AND c.ex_fin = OLD.ex_fin AND c.client = OLD.client;
      RETURN OLD;
    END IF;
  END IF;
  RAISE EXCEPTION '%', %PROSPECTHELD% USING ERRCODE = 'KV012';
END
$body$)SQL");

    // A client's new name reaches the rows that keep it (clientNameCopies), whoever renames it and
    // whatever of them he reads; the client's save holds its row first.
    {
        QString copies;
        for (const QString& table : clientNameCopies())
            copies += QStringLiteral("  UPDATE public.%1 SET dencli = NEW.denumire WHERE societate = NEW.societate "
                                     "AND ex_fin = NEW.ex_fin AND client = NEW.client AND dencli IS DISTINCT FROM NEW.denumire;\n")
                          .arg(table.toLower());
        f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_client_redenumit() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
)SQL") + copies + QStringLiteral(R"SQL(  RETURN NULL;
END
$body$)SQL");
    }

    // A document (offer, order, invoice) given a client by a login the marker of the whole
    // registers does not let through (the triggers' condition): in a company and year where he
    // sees only his own records, one of his clients, as his windows let him pick.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_client_document() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF public.kavro_limitat(NEW.societate, NEW.ex_fin) AND NOT public.kavro_proprietarul()
     AND NOT EXISTS (SELECT 1 FROM public.kavro_clienti_proprii() p
                     WHERE p.societate = NEW.societate::text AND p.ex_fin = NEW.ex_fin::text AND p.client = NEW.client::text) THEN
    RAISE EXCEPTION '%', %NOTYOURS% USING ERRCODE = 'KV019';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // A commission value written by a login who does not hold the supervisors' marker (the
    // triggers' condition, with the values moving): the owner alone passes.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_comision_scris() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_proprietarul() THEN
    RAISE EXCEPTION '%', %COMMISSION% USING ERRCODE = 'KV009';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // A number a series has given ("fact": an invoice of the billing company's series, "plata": a
    // receipt of the series, whose text every billing company shares), in any year: read as the
    // owner, whatever the asking login sees. The years one seek each, from the series' indexes.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_numar_dat(fel text, soc text, serie text, nr text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  an text;
BEGIN
  IF fel = 'fact' THEN
    an := (SELECT min(f.ex_fin) FROM public.rfacturi f WHERE f.soc_fact = soc);
    WHILE an IS NOT NULL LOOP
      IF EXISTS (SELECT 1 FROM public.rfacturi f WHERE f.soc_fact = soc AND f.ex_fin = an AND f.serie_doc = serie
                 AND length(f.nr_doc) = length(nr) AND f.nr_doc = nr) THEN
        RETURN true;
      END IF;
      an := (SELECT min(f.ex_fin) FROM public.rfacturi f WHERE f.soc_fact = soc AND f.ex_fin > an);
    END LOOP;
    RETURN false;
  END IF;
  an := (SELECT min(p.ex_fin) FROM public.rplati p WHERE p.tip = 'CH');
  WHILE an IS NOT NULL LOOP
    IF EXISTS (SELECT 1 FROM public.rplati p WHERE p.tip = 'CH' AND p.ex_fin = an AND p.serie_doc = serie
               AND length(p.nr_doc) = length(nr) AND p.nr_doc = nr) THEN
      RETURN true;
    END IF;
    an := (SELECT min(p.ex_fin) FROM public.rplati p WHERE p.tip = 'CH' AND p.ex_fin > an);
  END LOOP;
  RETURN false;
END
$body$)SQL");

    // Whether a billing company's invoice series holds a number in a year, in whichever working
    // company: read as the owner, so that a login who reads only some invoices prints none under
    // a number the series gave another (invoicing's printing).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_factura_numar(soc text, an text, serie text, nr text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN EXISTS (SELECT 1 FROM public.rfacturi f WHERE f.soc_fact = soc AND f.ex_fin = an AND f.serie_doc = serie
                 AND length(f.nr_doc) = length(nr) AND f.nr_doc = nr);
END
$body$)SQL");

    // The highest number of a billing company's invoice series in a year, as the invoicing
    // numbers: read as the owner, so that an agent who sees only his own invoices is given no
    // number another's invoice holds.
    {
        QString sql = highestInvoiceNumberSql(db::Engine::Postgres, QStringLiteral("public.rfacturi"));
        for (int at = 0, n = 0; (at = sql.indexOf(QLatin1Char('?'), at)) >= 0; ++n)
            sql.replace(at, 1, QStringLiteral("$%1").arg(n % 3 + 1));
        f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_factura_ultima(soc text, an text, serie text) RETURNS bigint
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN ()SQL") + sql + QStringLiteral(R"SQL();
END
$body$)SQL");
    }

    // The highest number of a numbered series and whether a number is taken, as the numbering
    // reads them, over every row of the company and year.
    f << serverNumberingFunctions();

    // A company's record written by a login the companies window is closed to (the trigger's
    // condition: not a supervisor): refused, but for the invoicing's and receipts' move of a
    // series' next number (the trigger's arguments, each beside its series "..._serie...") one
    // past the number a document of that series took, never backwards.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_societate_scrisa() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
DECLARE
  vechi jsonb;
  nou jsonb;
  contor text;
  dupa text;
BEGIN
  IF public.kavro_proprietarul() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    vechi := to_jsonb(OLD);
    nou := to_jsonb(NEW);
    IF (vechi - TG_ARGV) = (nou - TG_ARGV) THEN
      FOREACH contor IN ARRAY TG_ARGV LOOP
        dupa := btrim(nou ->> contor);
        CONTINUE WHEN dupa IS NOT DISTINCT FROM btrim(vechi ->> contor);
        IF dupa IS NULL OR dupa !~ '^[0-9]{1,18}$'
           OR dupa::bigint < coalesce(substring(btrim(vechi ->> contor) FROM '^[0-9]{1,18}')::bigint, 0)
           OR NOT public.kavro_numar_dat(split_part(contor, '_', 1), btrim(NEW.societate),
                                         btrim(nou ->> replace(contor, 'nr_crt', 'serie')), (dupa::bigint - 1)::text) THEN
          RAISE EXCEPTION '%', %COMPANY% USING ERRCODE = 'KV010';
        END IF;
      END LOOP;
      RETURN NEW;
    END IF;
  END IF;
  RAISE EXCEPTION '%', %COMPANY% USING ERRCODE = 'KV010';
END
$body$)SQL");

    // A company deleted, or given another code, holds its code for the rest of the transaction
    // (a transaction lock the login cannot let go of): the rules that let its documents and
    // printed invoices go with it hold only while it stays gone, so it is not put back in the
    // same transaction. The owner alone passes.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_societate_revenita() RETURNS trigger
LANGUAGE plpgsql %SETTINGS% AS $body$
BEGIN
  IF TG_OP <> 'INSERT' AND (TG_OP = 'DELETE' OR NEW.societate IS DISTINCT FROM OLD.societate) THEN
    PERFORM pg_advisory_xact_lock(hashtext('kavro_societate_stearsa') & 2147483647, hashtext(btrim(OLD.societate)) & 2147483647);
  END IF;
  IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.societate IS DISTINCT FROM OLD.societate)
     AND EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.objsubid = 2
                 AND l.classid = (hashtext('kavro_societate_stearsa') & 2147483647)::oid
                 AND l.objid = (hashtext(btrim(NEW.societate)) & 2147483647)::oid)
     AND NOT public.kavro_proprietarul() THEN
    RAISE EXCEPTION '%', replace(%COMPANYBACK%, '%1', btrim(NEW.societate)) USING ERRCODE = 'KV011';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$body$)SQL");

    // The client rows of the login's own agent codes (kavro_agenti_proprii, read here, so it tells a
    // login nothing of a client not his), each code's rows one range of IX_RClienti_agent_propriu:
    // a limited agent's document is for one of them (kavro_client_document). The rules on reading
    // seek a row's client instead (ownClient).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_clienti_proprii() RETURNS TABLE (societate text, ex_fin text, client text)
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% ROWS 2000 AS $body$
DECLARE
  agenti text[] := public.kavro_agenti_proprii();
BEGIN
  RETURN QUERY SELECT k.societate::text, k.ex_fin::text, k.client::text
    FROM unnest(agenti) c
    JOIN public.rclienti k ON k.societate = split_part(c, '|', 1) AND btrim(k.agent::text) = split_part(c, '|', 3)
                          AND k.ex_fin = split_part(c, '|', 2);
END
$body$)SQL");

    // The session's login's access code. Read once per statement where a policy asks it as
    // (SELECT ...).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_drept() RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN public.kavro_drept_al(session_user::text);
END
$body$)SQL");

    // A table no other rule keeps, written by the codes given alone (none: by no login); once a
    // statement, before it writes, or for an update of more than a table's free columns, a row.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_scriere_permisa() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF NOT coalesce(public.kavro_drept() = ANY (TG_ARGV), false) THEN
    RAISE EXCEPTION '%', replace(replace(%TABLEWRITERS%, '%1', session_user::text), '%2', TG_TABLE_NAME)
      USING ERRCODE = 'KV014';
  END IF;
  IF TG_LEVEL = 'ROW' THEN
    RETURN NEW;
  END IF;
  RETURN NULL;
END
$body$)SQL");

    // The registers of parties, clients' contacts and documents: written in full by a supervisor
    // or an agent (the other rules hold them); of the rest, each code writes the columns the
    // trigger's arguments give it ("codes:column", "*" for every write of the table), and an
    // update of a row to itself (a lock) is open to all. The code is asked first: a supervisor's or
    // an agent's write needs no copy of the row as jsonb. The columns the database keeps from others
    // are left out of every comparison: a BEFORE trigger sees them empty in NEW, and they change only
    // with the columns they come from.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_scriere_drepturi() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
DECLARE
  drept text;
  libere text[] := %GENERATED%;
  argument text;
BEGIN
  IF public.kavro_proprietarul() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  drept := public.kavro_drept();
  IF drept = ANY (%FULLWRITERS%) OR (TG_OP = 'UPDATE' AND (to_jsonb(OLD) - libere) = (to_jsonb(NEW) - libere)) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF length(drept) = 1 THEN
    FOREACH argument IN ARRAY coalesce(TG_ARGV, '{}') LOOP
      IF position(drept IN split_part(argument, ':', 1)) > 0 THEN
        libere := libere || split_part(argument, ':', 2);
      END IF;
    END LOOP;
  END IF;
  IF '*' = ANY (libere) OR (TG_OP = 'UPDATE' AND (to_jsonb(OLD) - libere) = (to_jsonb(NEW) - libere)) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF drept = 'F' THEN
    RAISE EXCEPTION '%', replace(%OFFICE%, '%1', session_user::text) USING ERRCODE = 'KV005';
  END IF;
  RAISE EXCEPTION '%', replace(%NOCRM%, '%1', session_user::text) USING ERRCODE = 'KV005';
END
$body$)SQL");

    // A company and year in which the login sees and writes only his own records. Written into
    // its callers, so every name has its schema.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_limitat(soc text, an text) RETURNS boolean
LANGUAGE sql STABLE AS $body$
  SELECT (pg_catalog.btrim(soc) OPERATOR(pg_catalog.||) '|'::pg_catalog.text OPERATOR(pg_catalog.||) pg_catalog.btrim(an))
         OPERATOR(pg_catalog.=) ANY (public.kavro_ani_limitati())
$body$)SQL");

    // The login is a supervisor in the company and year: one of his marks there is a
    // supervisor's, or he has none there (crm::userMark gives the windows the same mark).
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marca_supervizor(soc text, an text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN coalesce((SELECT bool_or(coalesce(btrim(m.tip_agent), '') = 'S') FROM public.ragenti m
                   WHERE m.societate = soc AND m.ex_fin = an AND m.utiliz = session_user::text), true);
END
$body$)SQL");

    // The prospect of the company and year the transaction's conversion names (markConversion),
    // as this very transaction has written it (a conversion locks its prospect first), whose
    // columns hold the values given: what a client made from it carries. Read by its key, so the
    // year's other prospects cost nothing; a login may name any prospect himself, but one his
    // transaction did not write counts for none.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_prospect_convertit(soc text, an text, valori jsonb) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN EXISTS (SELECT 1 FROM public.rprospecti p WHERE p.societate = soc AND p.ex_fin = an
                 AND p.client = pg_catalog.current_setting(%CONVERSION%, true)
                 AND p.xmin = pg_current_xact_id()::xid AND to_jsonb(p) @> valori);
END
$body$)SQL");

    // A client's or prospect's columns a supervisor's mark alone sets (the trigger's arguments,
    // "column=value of a new record"): a change of any refused to every other login, and a new
    // record of his carries the register's values, or, a client, those of the prospect the
    // transaction converts. The mark is read only when a column differs, or for a new client:
    // an agent limited to his own records adds one only by converting a prospect.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_coloane_supervizor() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
DECLARE
  nou jsonb := to_jsonb(NEW);
  vechi jsonb := '{}';
  valori jsonb := '{}';
  argument text;
  coloana text;
  schimbat boolean := false;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    vechi := to_jsonb(OLD);
  END IF;
  FOREACH argument IN ARRAY TG_ARGV LOOP
    coloana := split_part(argument, '=', 1);
    valori := valori || jsonb_build_object(coloana, nou -> coloana);
    IF TG_OP = 'UPDATE' THEN
      schimbat := schimbat OR vechi -> coloana IS DISTINCT FROM nou -> coloana;
    ELSE
      schimbat := schimbat OR coalesce(btrim(nou ->> coloana), '') <> substr(argument, length(coloana) + 2);
    END IF;
  END LOOP;
  IF schimbat AND NOT public.kavro_proprietarul() AND NOT public.kavro_marca_supervizor(NEW.societate, NEW.ex_fin)
     AND NOT (TG_OP = 'INSERT' AND TG_TABLE_NAME = 'rclienti'
              AND public.kavro_prospect_convertit(NEW.societate, NEW.ex_fin, valori)) THEN
    RAISE EXCEPTION '%', %SUPERVISOR% USING ERRCODE = 'KV006';
  END IF;
  IF TG_OP = 'INSERT' AND TG_TABLE_NAME = 'rclienti' AND NOT public.kavro_proprietarul()
     AND public.kavro_limitat(NEW.societate, NEW.ex_fin)
     AND NOT public.kavro_prospect_convertit(NEW.societate, NEW.ex_fin, '{}') THEN
    RAISE EXCEPTION '%', %NEWCLIENT% USING ERRCODE = 'KV006';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // A client's creation date: not changed by an agent limited to his own records there. A
    // prospect's: as its register holds it, fixed once stored, and an empty one filled by the save
    // with the workstation's date, taken within a day of the server's own (UTC, not the session's
    // time zone, which a login sets himself) for a workstation in another zone or a clock apart.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_data_creare() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
DECLARE
  azi date;
BEGIN
  IF OLD.data_eliberarii IS NOT DISTINCT FROM NEW.data_eliberarii OR public.kavro_proprietarul() THEN
    RETURN NEW;
  END IF;
  IF TG_TABLE_NAME = 'rprospecti' THEN
    azi := (pg_catalog.now() AT TIME ZONE 'UTC')::date;
    IF OLD.data_eliberarii IS NOT NULL OR NEW.data_eliberarii IS NULL
       OR NEW.data_eliberarii NOT BETWEEN azi - 1 AND azi + 1 THEN
      RAISE EXCEPTION '%', %PROSPECTDATE% USING ERRCODE = 'KV007';
    END IF;
  ELSIF public.kavro_limitat(OLD.societate, OLD.ex_fin) THEN
    RAISE EXCEPTION '%', %CREATION% USING ERRCODE = 'KV007';
  END IF;
  RETURN NEW;
END
$body$)SQL");

    // The monthly profit table: written by a supervisor (the monthly run), read by those the
    // monthly report shows it to.
    f << QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_profit_lunar_scris() RETURNS trigger
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_proprietarul() AND NOT public.kavro_supervizor() THEN
    RAISE EXCEPTION '%', %PROFIT% USING ERRCODE = 'KV008';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$body$)SQL");

    QString clientHeld;
    for (const ClientHolder& h : clientHolders())
        clientHeld += QStringLiteral(
                          "    IF EXISTS (SELECT 1 FROM public.%1 h WHERE h.societate = OLD.societate AND h.ex_fin = OLD.ex_fin "
                          "AND h.client = OLD.client) THEN\n"
                          "      RAISE EXCEPTION '%', %2 USING ERRCODE = 'KV012';\n    END IF;\n")
                          .arg(QString::fromLatin1(h.table).toLower(),
                               quoted(kPartyHeld.arg(QStringLiteral("Clientul"), QLatin1String(h.what))));
    clientHeld.chop(1);

    for (QString& sql : f) {
        sql = db::dialect::withFunctionSettings(sql);
        sql.replace(QLatin1String("%CLIENTHELD%"), clientHeld);
        sql.replace(QLatin1String("%CLIENTGONE%"), quoted(kClientGone));
        sql.replace(QLatin1String("%ORDER%"), quoted(kOrderValidated))
            .replace(QLatin1String("%OFFER%"), quoted(kOfferValidated))
            .replace(QLatin1String("%NEWCLIENT%"), quoted(kNewClientByAgent))
            .replace(QLatin1String("%CONVERSION%"), quoted(QLatin1String(kConversionSetting)))
            .replace(QLatin1String("%PRINTED%"), quoted(kPrintedInvoice))
            .replace(QLatin1String("%BACKWARDS%"),
                     quoted(QString(kCounterBackwards).replace(QLatin1String("%1"), QLatin1String("%s"))
                                .replace(QLatin1String("%2"), QLatin1String("%s"))))
            .replace(QLatin1String("%PARTS%"), quoted(kPartsAbovePayment))
            .replace(QLatin1String("%PAYMENTCLIENT%"), quoted(kPaymentClient))
            .replace(QLatin1String("%PARTMOVED%"), quoted(kPartMoved))
            .replace(QLatin1String("%PAIDFLAG%"), quoted(kPaidFlag))
            .replace(QLatin1String("%STAGEINVOICED%"), quoted(kInvoicedOrderStage))
            .replace(QLatin1String("%INVOICEKEY%"), quoted(kInvoiceKeyFixed))
            .replace(QLatin1String("%HASPAYMENTS%"), quoted(kInvoiceHasPayments))
            .replace(QLatin1String("%TOTALS%"), quoted(kInvoiceTotals))
            .replace(QLatin1String("%PAYMENTGONE%"), quoted(kPaymentGone))
            .replace(QLatin1String("%INVOICEGONE%"), quoted(kInvoiceGone))
            .replace(QLatin1String("%ORDERGONE%"), quoted(kOrderGone))
            .replace(QLatin1String("%ORDERINVOICED%"), quoted(kOrderInvoiced))
            .replace(QLatin1String("%INVOICEBACK%"), quoted(kInvoiceBack))
            .replace(QLatin1String("%PROSPECTGONE%"), quoted(kProspectGone))
            .replace(QLatin1String("%PROSPECTHELD%"), quoted(kPartyHeld.arg(QStringLiteral("Prospectul"), QStringLiteral("contacte"))))
            .replace(QLatin1String("%INVOICEMARK%"), invoiceMark(QStringLiteral("NEW")))
            .replace(QLatin1String("%CONVERTEDCLIENT%"), quoted(QLatin1String(kConvertedClientSetting)))
            .replace(QLatin1String("%CONTACTCOLUMNSC%"), QStringLiteral("c.") + convertedContactColumns().join(QStringLiteral(", c.")))
            .replace(QLatin1String("%CONTACTCOLUMNS%"), convertedContactColumns().join(QStringLiteral(", ")))
            .replace(QLatin1String("%INVOICEMARKOLD%"), invoiceMark(QStringLiteral("OLD")))
            .replace(QLatin1String("%MARKS%"), QString::number(kInvoiceMarks - 1))
            .replace(QLatin1String("%LINKEDORDER%"), quoted(kLinkedOrder))
            .replace(QLatin1String("%NOTYOURS%"), quoted(kNotYours))
            .replace(QLatin1String("%NEGATIVEPART%"), quoted(kNegativePart))
            .replace(QLatin1String("%COMMISSION%"), quoted(kCommissionValues))
            .replace(QLatin1String("%COMPANY%"), quoted(kCompanyRecord))
            .replace(QLatin1String("%TABLEWRITERS%"), quoted(kNotTheTablesWriter))
            .replace(QLatin1String("%COMPANYBACK%"), quoted(kCompanyBack))
            .replace(QLatin1String("%OFFICE%"), quoted(kOfficeMayNot))
            .replace(QLatin1String("%SUPERVISOR%"), quoted(kSupervisorColumns))
            .replace(QLatin1String("%NOCRM%"), quoted(kNoRegisterRights))
            .replace(QLatin1String("%CREATION%"), quoted(kCreationDateFixed))
            .replace(QLatin1String("%PROSPECTDATE%"), quoted(kProspectCreationDateFixed))
            .replace(QLatin1String("%PROFIT%"), quoted(kProfitWriters))
            .replace(QLatin1String("%VALIDATED%"),
                     validatedCondition(QStringLiteral("comanda"), QStringLiteral("validare"), QStringLiteral("termen")))
            .replace(QLatin1String("%MARKERS%"), markerRows)
            .replace(QLatin1String("%HIDDENREADS%"), hiddenRows)
            .replace(QLatin1String("%FULLWRITERS%"), codeArray(fullWriters()))
            .replace(QLatin1String("%GRANTSDIFFER%"), kGrantsDiffer)
            .replace(QLatin1String("%GROUPLOGIN%"), kGroupLogin)
            .replace(QLatin1String("%GENERATED%"), quoted(QLatin1Char('{') + generated.join(QLatin1Char(',')) + QLatin1Char('}')) +
                                                       QStringLiteral("::text[]"));
    }
    return f;
}

// A row trigger; with a condition, the server weighs it before it calls the function (no plpgsql
// call for a row the rule has nothing to say about). An update's trigger that names its columns
// ("BEFORE UPDATE OF ...") is passed by, its condition not even made ready, for an update that
// names none of them: a save's lock, a column of another rule.
void trigger(QSqlDatabase c, const QString& name, const QString& table, const QString& when, const QString& function,
             const QStringList& args = {}, const QString& condition = {})
{
    run(c, QStringLiteral("CREATE OR REPLACE TRIGGER %1 %2 ON public.%3 FOR EACH ROW %4EXECUTE FUNCTION public.%5(%6)")
               .arg(name, when, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(condition),
                    function, arguments(args)));
}

// Any of the columns differs between the old row and the new.
QString anyChanged(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns) out << QStringLiteral("OLD.%1 IS DISTINCT FROM NEW.%1").arg(c);
    return out.join(QStringLiteral(" OR "));
}

// The codes that read the table (a condition read once for the statement).
QString readers(const QStringList& codes)
{
    QStringList quotedCodes;
    for (const QString& code : codes) quotedCodes << quoted(code);
    return QStringLiteral("(SELECT public.kavro_drept()) IN (%1)").arg(quotedCodes.join(QStringLiteral(", ")));
}

// The row's company and year and `column` (an agent code) among the login's own agent codes: read
// once for the statement and hashed, a probe a row, where the codes glued to each row's text and
// compared one by one cost a scan several times as much.
QString ownAgent(const QString& table, const QString& column)
{
    return QStringLiteral("(%1.societate::text, %1.ex_fin::text, btrim(%1.%2::text)) IN "
                          "(SELECT split_part(c, '|', 1), split_part(c, '|', 2), split_part(c, '|', 3) "
                          "FROM unnest((SELECT public.kavro_agenti_proprii())) c)")
        .arg(table, column);
}

// The row's client (its company, year and `column`) is a client row of the login's own agent
// codes: the client row sought by its key through the owner's allocation view, which lets every
// reader of the registers through and leaves the clients' own policy out (the caller asks the
// code), and its company, year and agent found among his codes (read once for the statement, as
// ownAgent's). A statement pays a seek for each row it reads, never for his client rows of every
// year: gathered and hashed, those cost an invoice read by its key what a page of them costs.
// OFFSET 0 keeps the server from hashing the whole view instead.
QString ownClient(const QString& table, const QString& column)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM public.%1 k WHERE k.societate = %2.societate AND k.ex_fin = %2.ex_fin "
                          "AND k.client = %2.%3 AND k.societate::text || '|' || k.ex_fin::text || '|' || btrim(k.agent::text) "
                          "= ANY ((SELECT public.kavro_agenti_proprii())::text[]) OFFSET 0)")
        .arg(allocationView(QStringLiteral("rclienti")), table, column);
}

// The table's rules (`condition`) and the policy of the marker that lets its holders through,
// both for nobody until kavro_marcaje_politici names the logins.
void policies(QSqlDatabase c, const QString& table, const QString& condition, const QString& marker)
{
    const QString owner = QString::fromLatin1(db::dialect::kOwnerRole);
    run(c, QStringLiteral("ALTER TABLE public.%1 ENABLE ROW LEVEL SECURITY").arg(table));
    run(c, QStringLiteral("DROP POLICY IF EXISTS kavro_vizibil ON public.%1").arg(table));
    run(c, QStringLiteral("CREATE POLICY kavro_vizibil ON public.%1 FOR ALL TO %2 USING (%3) WITH CHECK (%3)")
               .arg(table, owner, condition));
    run(c, QStringLiteral("DROP POLICY IF EXISTS %1 ON public.%2").arg(marker, table));
    run(c, QStringLiteral("CREATE POLICY %1 ON public.%2 FOR ALL TO %3 USING (true) WITH CHECK (true)")
               .arg(marker, table, owner));
}

// Who reads and writes the table's rows: a login of the codes given, every row in a company and
// year where he is limited nowhere, his own (`own`) where he is. A login limited nowhere holds the
// codes' marker and is let through by the marker's policy alone, always true (this one does not
// name him); any other is asked one question for the statement (kavro_ani_limitati(codes),
// hashed: NULL for a login of another code, a pair of NULLs for which the first term is NULL and
// the second false); the code and what is his own are asked only in a year he is limited in.
// `ownAsksCode`: `own` asks the code itself (a function of the row), so the statement carries no
// question of it: every question a statement carries is made ready when it starts, asked or not,
// which a statement over a dozen technology tables pays a dozen times.
QString policyCondition(const QString& table, const QStringList& codes, const QString& own, bool ownAsksCode = false)
{
    QStringList quotedCodes;
    for (const QString& code : codes) quotedCodes << quoted(code);
    return QStringLiteral("NOT ((%1.societate::text, %1.ex_fin::text) IN (SELECT split_part(y, '|', 1), split_part(y, '|', 2) "
                          "FROM unnest(coalesce((SELECT public.kavro_ani_limitati(ARRAY[%2])), '{NULL}'::text[])) y)) "
                          "OR %3")
        .arg(table, quotedCodes.join(QStringLiteral(", ")),
             ownAsksCode ? own : QStringLiteral("(%1 AND %2)").arg(readers(codes), own));
}

void policy(QSqlDatabase c, const QString& table, const QStringList& codes, const QString& own, bool ownAsksCode = false)
{
    policies(c, table, policyCondition(table, codes, own, ownAsksCode), markerOf(codes, true));
}

// The invoices a login reads, by their keys: those the invoices' policy lets him read, his clients'
// each by a seek of its client (ownClient). The rows under an invoice (lines, order links, payment
// parts) seek their invoice here: under the invoice's own policy, each such seek hashed his client
// rows of every year once more, so that a statement cost what they all cost, however few rows it
// read. A security barrier, since a login reads it: a function of his own sees no row its
// condition hides. An upgrade step that changes the type of a column it reads drops it first (with
// the policies that read it, CASCADE); the installer's apply, which follows, lays them again.
const QString kInvoicesRead = QStringLiteral("kavro_facturi_citite");

// The invoices of the login's agent codes and of his clients (`clients`: how his clients are asked).
QString ownInvoice(const QString& table, const QString& clients)
{
    return QStringLiteral("(%1 OR %2)").arg(ownAgent(table, QStringLiteral("agent")), clients);
}

// Statement triggers after every write of the table, the rows written given to the function
// as nou and vechi.
void followed(QSqlDatabase c, const QString& table, const QString& prefix, const QString& function)
{
    for (const auto& [suffix, event] : {std::pair{"_ins", "INSERT"}, std::pair{"_upd", "UPDATE"},
                                        std::pair{"_del", "DELETE"}, std::pair{"_trunc", "TRUNCATE"}}) {
        const QString e = QString::fromLatin1(event);
        const QString referencing = e == QLatin1String("INSERT")   ? QStringLiteral("REFERENCING NEW TABLE AS nou ")
                                    : e == QLatin1String("DELETE") ? QStringLiteral("REFERENCING OLD TABLE AS vechi ")
                                    : e == QLatin1String("UPDATE") ? QStringLiteral("REFERENCING OLD TABLE AS vechi NEW TABLE AS nou ")
                                                                   : QString();
        run(c, QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER %2 ON public.%3 %4FOR EACH STATEMENT "
                              "EXECUTE FUNCTION public.%5()")
                   .arg(prefix + QString::fromLatin1(suffix), e, table, referencing, function));
    }
}

// Who writes the table beyond a supervisor and an agent: "codes:column" ("*": any write).
void writers(QSqlDatabase c, const QString& table, const QStringList& args)
{
    run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_birou ON public.%1").arg(table));
    trigger(c, QStringLiteral("kavro_drepturi"), table, QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"),
            QStringLiteral("kavro_scriere_drepturi"), args, QStringLiteral("NOT ") + holds(markerOf(fullWriters(), false)));
}

QStringList byCodes(const QString& codes, const QStringList& columns)
{
    QStringList out;
    for (const QString& column : columns) out << codes + QLatin1Char(':') + column;
    return out;
}

QStringList orderWriters()
{
    return byCodes(QStringLiteral("F"), invoicingColumns()) + byCodes(QStringLiteral("DP"), designColumns()) +
           byCodes(QStringLiteral("P"), productionColumns());
}

QStringList secondRowWriters()
{
    return byCodes(QStringLiteral("P"), productionSecondRowColumns());
}

// What one row names in another table, kept for every login and for two at once: by a foreign
// key of the database where the named columns are the other table's key (it holds the row named,
// and carries a key that moves), else by the triggers above, which hold the row they read
// (kavro_parte_plata, kavro_factura_pastrata, kavro_legatura_tinuta, kavro_comanda_facturata).
// `what` is how the installer names the rows that break it. An invoice's lines and links and a
// payment's parts are deleted by its window first, and stay otherwise, so the deletion is refused.
struct NamedRow {
    QString name;  // the foreign key's name; empty: kept by triggers
    QString table;
    QStringList columns;
    QString parent;
    QStringList parentColumns;
    QString what;
};

const std::vector<NamedRow>& namedRows()
{
    static const std::vector<NamedRow> rows = [] {
        const QStringList invoice = {QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("data_doc"),
                                     QStringLiteral("serie_doc"), QStringLiteral("nr_doc")};
        const QStringList payment = {QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("tip"),
                                     QStringLiteral("data_doc"), QStringLiteral("serie_doc"), QStringLiteral("nr_doc")};
        const QStringList order = {QStringLiteral("societate"), QStringLiteral("data_com"), QStringLiteral("nr_com")};
        return std::vector<NamedRow>{
            {QStringLiteral("kavro_rand_factura"), QStringLiteral("rfacturi_poz"), invoice, QStringLiteral("rfacturi"), invoice,
             QStringLiteral("randuri de factura fara factura")},
            {QStringLiteral("kavro_legatura_factura"), QStringLiteral("rfacturi_ref"), invoice, QStringLiteral("rfacturi"), invoice,
             QStringLiteral("legaturi factura-comanda fara factura")},
            {QStringLiteral("kavro_parte_platii"), QStringLiteral("rplati_ref"), payment, QStringLiteral("rplati"), payment,
             QStringLiteral("parti de plata fara plata")},
            {QString(), QStringLiteral("rplati_ref"),
             {QStringLiteral("societate"), QStringLiteral("fdata_doc"), QStringLiteral("fserie_doc"), QStringLiteral("fnr_doc")},
             QStringLiteral("rfacturi"),
             {QStringLiteral("societate"), QStringLiteral("data_doc"), QStringLiteral("serie_doc"), QStringLiteral("nr_doc")},
             QStringLiteral("parti de plata fara factura")},
            {QString(), QStringLiteral("rfacturi_ref"), order, QStringLiteral("comenzi"), order,
             QStringLiteral("legaturi factura-comanda fara comanda")},
        };
    }();
    return rows;
}

// The rows of `r.table` that name no row of `r.parent`.
QString strayRows(const NamedRow& r)
{
    QStringList joined;
    for (int i = 0; i < r.columns.size(); ++i) joined << QStringLiteral("p.%1 = c.%2").arg(r.parentColumns[i], r.columns[i]);
    return QStringLiteral("FROM public.%1 c WHERE NOT EXISTS (SELECT 1 FROM public.%2 p WHERE %3)")
        .arg(r.table, r.parent, joined.join(QStringLiteral(" AND ")));
}

bool namedRowTablesExist(QSqlDatabase c, const NamedRow& r)
{
    if (!tableExists(c, r.table) || !tableExists(c, r.parent)) return false;
    for (const QString& column : r.columns)
        if (!columnExists(c, r.table, column)) return false;
    return true;
}

}  // namespace

void layForeignKeys(QSqlDatabase c)
{
    for (const NamedRow& r : namedRows()) {
        if (r.name.isEmpty() || !namedRowTablesExist(c, r)) continue;
        db::Query state(c, QStringLiteral("SELECT convalidated FROM pg_constraint WHERE conname = ? AND conrelid = ?::regclass"));
        bool validated = false;
        if (state.exec({r.name, QStringLiteral("public.") + r.table}).next()) {
            validated = state.value(0).toBool();
        } else {
            run(c, QStringLiteral("ALTER TABLE public.%1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES public.%4 (%5) "
                                  "ON UPDATE CASCADE DEFERRABLE INITIALLY DEFERRED NOT VALID")
                       .arg(r.table, r.name, r.columns.join(QStringLiteral(", ")), r.parent,
                            r.parentColumns.join(QStringLiteral(", "))));
        }
        if (!validated && !db::Query(c, QStringLiteral("SELECT 1 ") + strayRows(r) + QStringLiteral(" LIMIT 1")).exec().next())
            run(c, QStringLiteral("ALTER TABLE public.%1 VALIDATE CONSTRAINT %2").arg(r.table, r.name));
    }
}

QStringList strays(QSqlDatabase c)
{
    QStringList out;
    for (const NamedRow& r : namedRows()) {
        if (!namedRowTablesExist(c, r)) continue;
        QStringList shown;
        for (const QString& column : r.columns) shown << QStringLiteral("coalesce(c.%1::text, '')").arg(column);
        db::Query q(c, QStringLiteral("SELECT count(*) OVER (), %1 ").arg(shown.join(QStringLiteral(" || ' ' || "))) +
                           strayRows(r) + QStringLiteral(" ORDER BY 2 LIMIT 5"));
        q.exec();
        QStringList rows;
        qint64 count = 0;
        while (q.next()) {
            count = q.value(0).toLongLong();
            rows << q.text(1);
        }
        if (count > 0)
            out << QStringLiteral("%1 (%2): %3, de exemplu %4 (%5). Raman asa cum sunt; inregistrarile noi nu mai pot "
                                  "lasa astfel de randuri.")
                       .arg(r.what, r.table)
                       .arg(count)
                       .arg(rows.join(QStringLiteral("; ")), r.columns.join(QStringLiteral(" ")));
    }
    return out;
}

void markConversion(QSqlDatabase c, const QString& prospect, const QString& client)
{
    if (db::dialect::engineOf(c) != db::Engine::Postgres) return;
    db::Query(c, QStringLiteral("SELECT pg_catalog.set_config(?, ?, true), pg_catalog.set_config(?, ?, true)"))
        .exec({QLatin1String(kConversionSetting), prospect, QLatin1String(kConvertedClientSetting), client});
}

QStringList convertedContactColumns()
{
    return {QStringLiteral("data_crt"), QStringLiteral("contact_crt"), QStringLiteral("obs1"),
            QStringLiteral("data_urm"), QStringLiteral("contact_urm"), QStringLiteral("obs2")};
}

QStringList clientNameCopies()
{
    return {QStringLiteral("Oferte"), QStringLiteral("Comenzi"), QStringLiteral("RContacte")};
}

QStringList loginFunctions()
{
    return {QStringLiteral("public.kavro_versiune_reguli()"),
            QStringLiteral("public.kavro_proprietarul()"),
            QStringLiteral("public.kavro_superutilizator()"),
            QStringLiteral("public.kavro_ani_limitati()"),
            QStringLiteral("public.kavro_ani_limitati(text[])"),
            QStringLiteral("public.kavro_agenti_proprii()"),
            QStringLiteral("public.kavro_validat(boolean, text, date)"),
            QStringLiteral("public.kavro_societate_stearsa(text)"),
            QStringLiteral("public.kavro_document_propriu(text, text, text, date, bigint, text[])"),
            QStringLiteral("public.kavro_drept()"),
            QStringLiteral("public.kavro_limitat(text, text)"),
            QStringLiteral("public.kavro_marca_supervizor(text, text)"),
            QStringLiteral("public.kavro_prospect_convertit(text, text, jsonb)"),
            QStringLiteral("public.kavro_numar_dat(text, text, text, text)"),
            QStringLiteral("public.kavro_clienti_proprii()"),
            QStringLiteral("public.kavro_factura_ultima(text, text, text)"),
            QStringLiteral("public.kavro_factura_numar(text, text, text, text)"),
            QStringLiteral("public.kavro_numar_ultim(text, text, text)"),
            QStringLiteral("public.kavro_numar_luat(text, text, text, bigint)"),
            QStringLiteral("public.kavro_inceput_an(text)")};
}

RulesAge rulesAge(QSqlDatabase c)
{
    db::Query missing(c, QStringLiteral("SELECT f FROM unnest(string_to_array(?, ';')) f WHERE to_regprocedure(f) IS NULL"));
    missing.exec({loginFunctions().join(QLatin1Char(';'))});
    QStringList absent;
    while (missing.next()) absent << missing.text(0);
    // Rules laid before they had a version are older than any.
    if (absent.contains(loginFunctions().constFirst())) return RulesAge::Older;
    db::Query version(c, QStringLiteral("SELECT public.kavro_versiune_reguli()"));
    const int stored = version.exec().next() ? version.value(0).toInt() : 0;
    if (stored > kVersion) return RulesAge::Newer;
    return stored < kVersion || !absent.isEmpty() ? RulesAge::Older : RulesAge::Same;
}

void apply(QSqlDatabase c)
{
    // The login's marks as the policies read them; written only by the owner's functions. A login
    // reads his own row alone (what RAgenti tells him anyway): enough for a backup to take the
    // table's definition and leave its rows out.
    run(c, QStringLiteral("CREATE TABLE IF NOT EXISTS public.kavro_marci_login (utiliz text PRIMARY KEY, "
                          "ani_limitati text[] NOT NULL, agenti_proprii text[] NOT NULL)"));
    run(c, QStringLiteral("REVOKE ALL ON public.kavro_marci_login FROM PUBLIC, ") + kUsers);
    run(c, QStringLiteral("GRANT SELECT ON public.kavro_marci_login TO ") + kUsers);
    run(c, QStringLiteral("ALTER TABLE public.kavro_marci_login ENABLE ROW LEVEL SECURITY"));
    run(c, QStringLiteral("DROP POLICY IF EXISTS kavro_propriu ON public.kavro_marci_login"));
    run(c, QStringLiteral("CREATE POLICY kavro_propriu ON public.kavro_marci_login FOR SELECT "
                          "USING (utiliz IN ('', session_user::text))"));
    // The markers: nobody holds one but whom kavro_marcaje_refa gives it to.
    for (const Marker& m : markers()) {
        run(c, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m.schema));
        run(c, QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC, %2").arg(m.schema, kUsers));
    }
    // What the check at commit was asked before it knew an invoice's new date.
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_factura_verificata(text, text, date, text, text, boolean)"));
    for (const QString& sql : functions()) run(c, sql);
    // The year change of every login, over the carried tables this database has; dropped first,
    // since its answer's columns may differ from an older one's.
    {
        QStringList carried;
        for (const QString& t : carriedTables(db::Engine::Postgres))
            if (tableExists(c, t)) carried << t;
        run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_inceput_an(text)"));
        run(c, db::dialect::withFunctionSettings(serverStartYearFunction(carried)));
    }
    // Read by every login at log-in; only the owner replaces it, with the rest.
    run(c, QStringLiteral("CREATE OR REPLACE FUNCTION public.kavro_versiune_reguli() RETURNS integer "
                          "LANGUAGE sql IMMUTABLE AS 'SELECT %1'")
               .arg(kVersion));
    run(c, QStringLiteral("REVOKE ALL ON FUNCTION public.kavro_marcaje_refa(text[]), public.kavro_marcaje_retrase(text), "
                          "public.kavro_marcaje_tinute(), public.kavro_marcaje_politici(text), public.kavro_drept_al(text), "
                          "public.kavro_drepturi_urmarite() FROM PUBLIC"));
    run(c, QStringLiteral("GRANT EXECUTE ON FUNCTION public.kavro_marcaje_retrase(text) TO ") +
           QString::fromLatin1(db::dialect::kAccountsRole));
    // What the logins call themselves, or their policies and triggers as them; the rest is the
    // owner's.
    const QString granted = loginFunctions().join(QStringLiteral(", "));
    run(c, QStringLiteral("REVOKE ALL ON FUNCTION %1, public.kavro_antet_validat(), public.kavro_randuri_validate(), "
                          "public.kavro_factura_tiparita(), public.kavro_contor_inainte(), "
                          "public.kavro_parti_plata(), public.kavro_scriere_drepturi(), public.kavro_coloane_supervizor(), "
                          "public.kavro_data_creare(), public.kavro_profit_lunar_scris(), "
                          "public.kavro_marci_refa(text[]), public.kavro_marci_urmarite(), public.kavro_comision_scris(), "
                          "public.kavro_societate_scrisa(), public.kavro_societate_revenita(), public.kavro_client_pastrat(), "
                          "public.kavro_client_tinut(), public.kavro_scriere_permisa(), public.kavro_parte_plata(), "
                          "public.kavro_factura_mutata(), public.kavro_factura_pastrata(), public.kavro_incheiere(), "
                          "public.kavro_factura_verificata(text, text, date, text, text, boolean, boolean), "
                          "public.kavro_sume_atinse(), public.kavro_legatura_tinuta(), public.kavro_legatura_stearsa(), "
                          "public.kavro_comanda_facturata(), public.kavro_prospect_pastrat(), public.kavro_client_redenumit(), "
                          "public.kavro_legatura_comanda(), public.kavro_client_document() FROM PUBLIC")
               .arg(granted));
    run(c, QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(granted, kUsers));

    // Every write of the marks keeps the login's row exact, and of the marks or the rights his
    // markers; an older database gets them here, the marks and rights held still meanwhile.
    const bool marks = tableExists(c, QStringLiteral("ragenti")), rights = tableExists(c, QStringLiteral("drepturi_acces"));
    if (marks) {
        run(c, QStringLiteral("LOCK TABLE public.ragenti IN SHARE MODE"));
        followed(c, QStringLiteral("ragenti"), QStringLiteral("kavro_marci_login"), QStringLiteral("kavro_marci_urmarite"));
    }
    if (rights) {
        run(c, QStringLiteral("LOCK TABLE public.drepturi_acces IN SHARE MODE"));
        followed(c, QStringLiteral("drepturi_acces"), QStringLiteral("kavro_marci_drepturi"), QStringLiteral("kavro_drepturi_urmarite"));
    }
    if (marks)
        run(c, QStringLiteral("SELECT public.kavro_marci_refa(NULL)"));
    else if (rights)
        run(c, QStringLiteral("SELECT public.kavro_marcaje_refa(NULL)"));

    // Validated documents.
    struct Side {
        QString header;
        bool order;
    };
    QString documentRowsGone;  // the body of kavro_antet_sters
    for (const Side& s : {Side{QStringLiteral("oferte"), false}, Side{QStringLiteral("comenzi"), true}}) {
        if (!tableExists(c, s.header)) continue;
        // The hub's "to invoice" mark is written on finished orders, validated ones among them.
        QStringList locked = typedColumns(s.order) + totalColumns();
        locked.removeAll(QStringLiteral("de_facturat"));
        // An open document's header is none of the rule's business: the server weighs that before
        // it calls the function, which compares the key and those columns itself. Production's,
        // the invoicing's and the commissions' updates name none of them, and the server passes
        // them by without making the condition ready. The condition holds the validated test
        // alone: the server makes it ready again in every statement that names the columns (a
        // sheet's save of the totals), and a comparison of each column in it cost such an update
        // more than the rule's call on the few validated documents a save still writes.
        const QString validated = validatedCondition(s.order ? QStringLiteral("true") : QStringLiteral("false"),
                                                     QStringLiteral("OLD.validare_com"), QStringLiteral("OLD.termen"));
        trigger(c, QStringLiteral("kavro_validat"), s.header,
                QStringLiteral("BEFORE UPDATE OF ") + (locked + docKeyColumns()).join(QStringLiteral(", ")),
                QStringLiteral("kavro_antet_validat"), locked, validated);
        run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_validat_cheie ON public.%1").arg(s.header));
        trigger(c, QStringLiteral("kavro_validat_sters"), s.header, QStringLiteral("BEFORE DELETE"),
                QStringLiteral("kavro_antet_validat"), locked, validated);
        QStringList rows;
        for (const core::Technology& t : core::technologies()) {
            rows << s.header + QLatin1Char('_') + t.suffix.toLower();
            if (!t.extraRows.isEmpty()) rows << s.header + QLatin1Char('_') + t.extraRows.toLower();
        }
        for (const QString& table : rows)
            if (tableExists(c, table))
                trigger(c, QStringLiteral("kavro_validat"), table, QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"),
                        QStringLiteral("kavro_randuri_validate"), {s.header, QStringLiteral("randuri")});
        if (s.order && tableExists(c, QStringLiteral("comenzi_supliment")))
            trigger(c, QStringLiteral("kavro_validat"), QStringLiteral("comenzi_supliment"),
                    QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"), QStringLiteral("kavro_randuri_validate"),
                    QStringList{s.header, QStringLiteral("supliment")} + supplementColumns());

        // Who else writes: of an order, the invoicing office its invoicing marks, production its
        // stages; of an order's second row, production its printed mark.
        const QStringList codes = s.order ? orderReaders() : registerReaders();
        writers(c, s.header, s.order ? orderWriters() : QStringList());
        if (s.order) {
            // An older database's orders may lack some of the stages' columns yet.
            QStringList design, production;
            for (const QString& column : designColumns())
                if (columnExists(c, s.header, column)) design << column;
            for (const QString& column : productionColumns())
                if (columnExists(c, s.header, column)) production << column;
            const QString done = QStringLiteral("(coalesce(btrim(OLD.%1), '') = '1' AND (%2))");
            trigger(c, QStringLiteral("kavro_etapa_facturata"), s.header,
                    QStringLiteral("BEFORE UPDATE OF ") + (design + production).join(QStringLiteral(", ")),
                    QStringLiteral("kavro_etapa_facturata"), {},
                    QStringLiteral("NOT %1 AND coalesce(btrim(OLD.factura), '') = 'D' AND (%2 OR %3)")
                        .arg(holds(markerOf(fullWriters(), false)), done.arg(QStringLiteral("validare_des"), anyChanged(design)),
                             done.arg(QStringLiteral("validare_exe"), anyChanged(production))));
            run(c, QStringLiteral("REVOKE ALL ON FUNCTION public.kavro_etapa_facturata() FROM PUBLIC"));
        }
        // An agent limited in the company and year: the documents he wrote, and their rows.
        policy(c, s.header, codes, QStringLiteral("%1.utiliz = (SELECT session_user::text)").arg(s.header));
        rows << QStringLiteral("comenzi_supliment");
        QString gone;
        for (const QString& table : rows) {
            if (table == QLatin1String("comenzi_supliment") && !s.order) continue;
            if (!tableExists(c, table)) continue;
            writers(c, table, table == QLatin1String("comenzi_supliment") ? secondRowWriters() : QStringList());
            policy(c, table, codes,
                   QStringLiteral("public.kavro_document_propriu('%1', %2.societate, %2.ex_fin, %2.data_com, %2.nr_com, %3)")
                       .arg(s.header, table, codeArray(codes)),
                   true);
            gone += QStringLiteral("    DELETE FROM public.%1 WHERE societate = OLD.societate AND ex_fin = OLD.ex_fin "
                                   "AND data_com = OLD.data_com AND nr_com = OLD.nr_com;\n")
                        .arg(table);
        }
        documentRowsGone += QStringLiteral("  %1 TG_TABLE_NAME = '%2' THEN\n%3").arg(
            documentRowsGone.isEmpty() ? QStringLiteral("IF") : QStringLiteral("ELSIF"), s.header, gone);
    }
    // A document deleted by a login other than the owner takes its rows with it, as its register
    // deletes them, whoever wrote them and whatever of them the login reads: an agent limited there
    // reads a row by its header, gone by then. A company being deleted deletes its rows itself.
    if (!documentRowsGone.isEmpty()) {
        run(c, db::dialect::withFunctionSettings(QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_antet_sters() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF public.kavro_societate_stearsa(OLD.societate) THEN
    RETURN NULL;
  END IF;
%ROWS%  END IF;
  RETURN NULL;
END
$body$)SQL")).replace(QLatin1String("%ROWS%"), documentRowsGone));
        run(c, QStringLiteral("REVOKE ALL ON FUNCTION public.kavro_antet_sters() FROM PUBLIC"));
        for (const QString& header : {QStringLiteral("oferte"), QStringLiteral("comenzi")})
            if (tableExists(c, header))
                trigger(c, QStringLiteral("kavro_antet_sters"), header, QStringLiteral("AFTER DELETE"),
                        QStringLiteral("kavro_antet_sters"), {}, QStringLiteral("NOT public.kavro_proprietarul()"));
    }

    // Parties and contacts of an agent limited in the company and year: his agent codes'.
    for (const QString& table : {QStringLiteral("rclienti"), QStringLiteral("rprospecti"), QStringLiteral("rcontacte"),
                                QStringLiteral("rcontacte_prospecti")}) {
        if (!tableExists(c, table)) continue;
        // The registers the office's hub greys; the prospects' contacts stay open to it.
        writers(c, table, table == QLatin1String("rcontacte_prospecti") ? QStringList{QStringLiteral("F:*")} : QStringList());
        if (table != QLatin1String("rcontacte") && table != QLatin1String("rcontacte_prospecti")) {
            bool all = true;
            for (const QString& column : supervisorColumns()) all = all && columnExists(c, table, column);
            QStringList args;
            for (const QString& column : supervisorColumns())
                args << column + QLatin1Char('=') + newRecordValue(column);
            if (all) {
                // An update asks only when one of the columns moves; a new prospect only when it
                // carries other values than the register's; a new client also when its login may
                // be limited there (an agent limited there adds one only by converting a prospect).
                trigger(c, QStringLiteral("kavro_supervizor"), table,
                        QStringLiteral("BEFORE UPDATE OF ") + supervisorColumns().join(QStringLiteral(", ")),
                        QStringLiteral("kavro_coloane_supervizor"), args, anyChanged(supervisorColumns()));
                QStringList other;
                for (const QString& column : supervisorColumns())
                    other << QStringLiteral("coalesce(btrim(NEW.%1), '') <> %2").arg(column, quoted(newRecordValue(column)));
                // The clients' marker is held only by a login limited nowhere.
                if (table == QLatin1String("rclienti")) other.prepend(QStringLiteral("NOT ") + holds(markerOf(orderReaders(), true)));
                trigger(c, QStringLiteral("kavro_supervizor_nou"), table, QStringLiteral("BEFORE INSERT"),
                        QStringLiteral("kavro_coloane_supervizor"), args, other.join(QStringLiteral(" OR ")));
            }
        }
        // A creation date: a client's, not by an agent limited there; a prospect's, fixed once
        // stored, an empty one filled with the day's date.
        if ((table == QLatin1String("rclienti") || table == QLatin1String("rprospecti")) &&
            columnExists(c, table, QStringLiteral("data_eliberarii")))
            trigger(c, QStringLiteral("kavro_data_creare"), table, QStringLiteral("BEFORE UPDATE OF data_eliberarii"),
                    QStringLiteral("kavro_data_creare"), {}, anyChanged({QStringLiteral("data_eliberarii")}));
        if (columnExists(c, table, QStringLiteral("agent")))
            policy(c, table, table == QLatin1String("rclienti") ? orderReaders() : registerReaders(),
                   ownAgent(table, QStringLiteral("agent")));
    }
    // The hub's allocation view: the owner's views of the columns it shows, so that the row
    // policies above, which hide a limited agent the rest of another agent's firm, do not hide the
    // firm from it. A view is planned into its statement, so a page is still one range of the
    // table's index by name (a security barrier would keep the page's order and limit out of it,
    // and read the year whole for every page). Its condition names no column: the server weighs
    // it once, before it reads a row, so a login it refuses has nothing of the table evaluated,
    // whatever he adds to his statement. Read alone: the group's rights on every table would let
    // a login write the table through it past its rules. The view of the invoices a login reads
    // seeks a client's row through it (ownClient). The server refuses to change the type of a
    // column a view reads: an upgrade step that changes one of these drops the view first (with
    // what reads it, CASCADE), and the installer's apply, which follows, lays them again.
    for (const QString& table : {QStringLiteral("rclienti"), QStringLiteral("rprospecti")}) {
        if (!tableExists(c, table)) continue;
        const QString view = allocationView(table);
        run(c, QStringLiteral("CREATE OR REPLACE VIEW public.%1 AS "
                              "SELECT societate, ex_fin, client, denumire, tip_client, agent FROM public.%2 "
                              "WHERE public.kavro_proprietarul() OR %3")
                   .arg(view, table, readers(registerReaders())));
        run(c, QStringLiteral("REVOKE ALL ON public.%1 FROM PUBLIC, %2").arg(view, kUsers));
        run(c, QStringLiteral("GRANT SELECT ON public.%1 TO %2").arg(view, kUsers));
    }
    // What the rows' policies asked before it took the codes.
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_document_propriu(text, text, text, date, bigint)"));
    // An older installation's triggers of the invoicing office, now kavro_drepturi.
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_scriere_birou() CASCADE"));
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_birou_facturare()"));

    // The commission values: written by a supervisor's runs alone, an order's or invoice's own
    // values stored with it by nobody else (an update names them, or a new row carries other than
    // 0: the invoice's percent is the client's, written by the invoicing); read by the codes whose
    // windows read the whole rows, the group every other column. The condition asks the marker
    // first: the commission runs write them without a call. What the group does not read of these
    // and the other tables of hiddenReads() it is refused here; kavro_marcaje_refa gives it back to
    // each reader.
    for (const HiddenRead& t : hiddenReads()) {
        if (!tableExists(c, t.table)) continue;
        QStringList others;
        for (const db::dialect::ColumnInfo& column : db::dialect::columns(c, t.table))
            if (!t.columns.isEmpty() && !t.columns.contains(column.name)) others << column.name;
        run(c, QStringLiteral("REVOKE SELECT ON public.%1 FROM %2").arg(t.table, kUsers));
        if (!others.isEmpty())
            run(c, QStringLiteral("GRANT SELECT (%1) ON public.%2 TO %3").arg(others.join(QStringLiteral(", ")), t.table, kUsers));
    }
    const QString supervisor = holds(markerOf(supervisors(), false));
    for (const CommissionTable& t : commissionTables()) {
        if (!tableExists(c, t.table)) continue;
        QStringList stored;
        for (const db::dialect::ColumnInfo& column : db::dialect::columns(c, t.table))
            if (t.columns.contains(column.name)) stored << column.name;
        if (stored.isEmpty()) continue;
        trigger(c, QStringLiteral("kavro_comision"), t.table, QStringLiteral("BEFORE UPDATE OF ") + stored.join(QStringLiteral(", ")),
                QStringLiteral("kavro_comision_scris"), {},
                QStringLiteral("NOT %1 AND (%2)").arg(supervisor, anyChanged(stored)));
        QStringList carried;
        for (const QString& column : stored)
            if (t.table == QLatin1String("comenzi") || column == QLatin1String("comis"))
                carried << QStringLiteral("coalesce(NEW.%1, 0) <> 0").arg(column);
        trigger(c, QStringLiteral("kavro_comision_nou"), t.table, QStringLiteral("BEFORE INSERT"),
                QStringLiteral("kavro_comision_scris"), {},
                QStringLiteral("NOT %1 AND (%2)").arg(supervisor, carried.join(QStringLiteral(" OR "))));
    }

    // Every other table: written by the codes whose windows write it, by no login where only the
    // installer writes it, asked once a statement; the owner (the installer, the year's statistics)
    // is not asked.
    const QString notTheOwner = QStringLiteral("NOT public.kavro_proprietarul()");
    for (const TableWriters& w : tableWriters()) {
        if (!tableExists(c, w.table)) continue;
        const auto statementTrigger = [&](const QString& name, const QString& events, const QStringList& codes) {
            run(c, QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE %2 ON public.%3 FOR EACH STATEMENT WHEN (%4) "
                                  "EXECUTE FUNCTION public.kavro_scriere_permisa(%5)")
                       .arg(name, events, w.table, notTheOwner, arguments(codes)));
        };
        if (w.freeColumns.isEmpty()) {
            statementTrigger(QStringLiteral("kavro_scriere"), QStringLiteral("INSERT OR DELETE OR UPDATE"), w.codes);
            continue;
        }
        // An update by the free writers; of a row whose other columns it changes, by the writers.
        // No column is named, so an upgrade step may change or drop any of them.
        statementTrigger(QStringLiteral("kavro_scriere"), QStringLiteral("INSERT OR DELETE"), w.codes);
        statementTrigger(QStringLiteral("kavro_scriere_libera"), QStringLiteral("UPDATE"), w.freeWriters);
        const QString free = quoted(QLatin1Char('{') + w.freeColumns.join(QLatin1Char(',')) + QLatin1Char('}'));
        trigger(c, QStringLiteral("kavro_scriere_rand"), w.table, QStringLiteral("BEFORE UPDATE"),
                QStringLiteral("kavro_scriere_permisa"), w.codes,
                QStringLiteral("%1 AND (to_jsonb(OLD) - %2::text[]) IS DISTINCT FROM (to_jsonb(NEW) - %2::text[])")
                    .arg(notTheOwner, free));
    }
    // The users' settings: each login writes his own row, a supervisor anyone's (a user's rows
    // made and removed with him, a company deleted cleared from them); the logins of a right read
    // them all, a login without one his own.
    for (const QString& table : {QStringLiteral("rsetari"), QStringLiteral("psetari")}) {
        if (!tableExists(c, table)) continue;
        run(c, QStringLiteral("ALTER TABLE public.%1 ENABLE ROW LEVEL SECURITY").arg(table));
        run(c, QStringLiteral("DROP POLICY IF EXISTS kavro_setari_citite ON public.%1").arg(table));
        run(c, QStringLiteral("CREATE POLICY kavro_setari_citite ON public.%1 FOR SELECT USING "
                              "(pg_catalog.btrim(utiliz) = (SELECT session_user::text) OR %2)")
                   .arg(table, readers(orderReaders())));
        run(c, QStringLiteral("DROP POLICY IF EXISTS kavro_setari_proprii ON public.%1").arg(table));
        const QString own = QStringLiteral("pg_catalog.btrim(utiliz) = session_user::text OR %1").arg(supervisor);
        run(c, QStringLiteral("CREATE POLICY kavro_setari_proprii ON public.%1 FOR ALL USING (%2) WITH CHECK (%2)").arg(table, own));
    }

    // The companies: their records written by a supervisor (the companies window), the next
    // numbers of their series moved by the invoicing and the receipts too; a company deleted is not
    // put back in its deletion's transaction.
    if (tableExists(c, QStringLiteral("rsocietati"))) {
        QStringList counters;
        for (const db::dialect::ColumnInfo& column : db::dialect::columns(c, QStringLiteral("rsocietati")))
            if (column.name.contains(QLatin1String("_nr_crt")) &&
                columnExists(c, QStringLiteral("rsocietati"), QString(column.name).replace(QLatin1String("nr_crt"), QLatin1String("serie"))))
                counters << column.name;
        trigger(c, QStringLiteral("kavro_societate"), QStringLiteral("rsocietati"), QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"),
                QStringLiteral("kavro_societate_scrisa"), counters, QStringLiteral("NOT ") + supervisor);
        trigger(c, QStringLiteral("kavro_societate_stearsa"), QStringLiteral("rsocietati"),
                QStringLiteral("BEFORE INSERT OR DELETE OR UPDATE OF societate"), QStringLiteral("kavro_societate_revenita"));
    }

    // The monthly profit table: written by a supervisor, read by whom the monthly report serves.
    if (tableExists(c, QStringLiteral("profit_lunar"))) {
        trigger(c, QStringLiteral("kavro_profit_lunar"), QStringLiteral("profit_lunar"),
                QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"), QStringLiteral("kavro_profit_lunar_scris"));
        policies(c, QStringLiteral("profit_lunar"), readers(profitReaders()), markerOf(profitReaders(), false));
    }

    // Invoices, series and payments.
    if (tableExists(c, QStringLiteral("rfacturi"))) {
        // An invoice not printed is none of the rule's business, nor an update that names only the
        // payment and commission flags.
        const QString printed = QStringLiteral("coalesce(btrim(OLD.tiparit), '') = 'D'");
        // Every column the table holds but those; the function compares the rest itself. The
        // condition holds the printed test alone: the server makes it ready again in every
        // statement that names a watched column, an unprinted invoice's save among them.
        const db::TableDef* invoices = table(QStringLiteral("RFacturi"));
        QStringList watched, free = invoiceColumnsAfterPrinting();
        for (const db::dialect::ColumnInfo& column : db::dialect::columns(c, QStringLiteral("rfacturi"))) {
            const db::ColumnDef* def = invoices ? invoices->column(column.name) : nullptr;
            if (def && def->generated())
                free << column.name;
            else if (!free.contains(column.name))
                watched << column.name;
        }
        trigger(c, QStringLiteral("kavro_tiparita"), QStringLiteral("rfacturi"),
                QStringLiteral("BEFORE UPDATE OF ") + watched.join(QStringLiteral(", ")), QStringLiteral("kavro_factura_tiparita"),
                free, printed);
        run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_tiparita_cheie ON public.rfacturi"));
        trigger(c, QStringLiteral("kavro_tiparita_stearsa"), QStringLiteral("rfacturi"), QStringLiteral("BEFORE DELETE"),
                QStringLiteral("kavro_factura_tiparita"), free, printed);
        if (tableExists(c, QStringLiteral("rfacturi_poz")))
            trigger(c, QStringLiteral("kavro_tiparita"), QStringLiteral("rfacturi_poz"),
                    QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"), QStringLiteral("kavro_factura_tiparita"));
        // An agent limited in the company and year: the invoices of his codes and of his clients
        // (a seek of the invoice's client row), with their lines (a seek of the line's invoice
        // among those he reads, kInvoicesRead; OFFSET 0 keeps the server from hashing every
        // invoice the login reads instead), as the printing list, the hub and a client's statement
        // show them.
        policy(c, QStringLiteral("rfacturi"), registerReaders(),
               ownInvoice(QStringLiteral("rfacturi"), ownClient(QStringLiteral("rfacturi"), QStringLiteral("client"))));
        run(c, QStringLiteral("CREATE OR REPLACE VIEW public.%1 WITH (security_barrier) AS "
                              "SELECT f.societate, f.ex_fin, f.data_doc, f.serie_doc, f.nr_doc FROM public.rfacturi f WHERE %2")
                   .arg(kInvoicesRead, policyCondition(QStringLiteral("f"), registerReaders(),
                                                       ownInvoice(QStringLiteral("f"), ownClient(QStringLiteral("f"), QStringLiteral("client"))))));
        run(c, QStringLiteral("REVOKE ALL ON public.%1 FROM PUBLIC, %2").arg(kInvoicesRead, kUsers));
        run(c, QStringLiteral("GRANT SELECT ON public.%1 TO %2").arg(kInvoicesRead, kUsers));
        if (tableExists(c, QStringLiteral("rfacturi_poz")))
            policy(c, QStringLiteral("rfacturi_poz"), registerReaders(),
                   QStringLiteral("EXISTS (SELECT 1 FROM public.%1 f WHERE f.societate = rfacturi_poz.societate "
                                  "AND f.ex_fin = rfacturi_poz.ex_fin AND f.data_doc = rfacturi_poz.data_doc "
                                  "AND f.serie_doc = rfacturi_poz.serie_doc AND f.nr_doc = rfacturi_poz.nr_doc OFFSET 0)")
                       .arg(kInvoicesRead));
    }
    // A document an agent limited to his own records writes is for one of his clients: the
    // marker of the whole registers lets every other login by without a call.
    for (const QString& document : {QStringLiteral("oferte"), QStringLiteral("comenzi"), QStringLiteral("rfacturi")}) {
        if (!tableExists(c, document)) continue;
        const QString limited = QStringLiteral("NOT ") + holds(markerOf(registerReaders(), true));
        trigger(c, QStringLiteral("kavro_client_document"), document, QStringLiteral("BEFORE INSERT"),
                QStringLiteral("kavro_client_document"), {}, limited);
        trigger(c, QStringLiteral("kavro_client_document_mutat"), document, QStringLiteral("BEFORE UPDATE OF client"),
                QStringLiteral("kavro_client_document"), {}, limited + QStringLiteral(" AND OLD.client IS DISTINCT FROM NEW.client"));
    }
    // The payments, their parts and the invoices' order links, as their invoices: read by whom
    // the invoice's rule lets read it (a payment also by its client's agent), none by the rights
    // whose windows show no payments; a link written only to an order of the invoice's client,
    // never on a printed invoice; a part's invoice and a payment's client, and an invoice's paid
    // flag, only as they follow from the invoice and the payments.
    const bool parts = tableExists(c, QStringLiteral("rplati_ref")) && columnExists(c, QStringLiteral("rplati_ref"), QStringLiteral("suma"));
    if (tableExists(c, QStringLiteral("rfacturi_ref"))) {
        policy(c, QStringLiteral("rfacturi_ref"), registerReaders(),
               QStringLiteral("EXISTS (SELECT 1 FROM public.%1 f WHERE f.societate = rfacturi_ref.societate "
                              "AND f.ex_fin = rfacturi_ref.ex_fin AND f.data_doc = rfacturi_ref.data_doc "
                              "AND f.serie_doc = rfacturi_ref.serie_doc AND f.nr_doc = rfacturi_ref.nr_doc OFFSET 0)")
                   .arg(kInvoicesRead));
        trigger(c, QStringLiteral("kavro_tiparita"), QStringLiteral("rfacturi_ref"), QStringLiteral("BEFORE INSERT OR UPDATE OR DELETE"),
                QStringLiteral("kavro_factura_tiparita"));
        trigger(c, QStringLiteral("kavro_legatura"), QStringLiteral("rfacturi_ref"), QStringLiteral("BEFORE INSERT OR UPDATE"),
                QStringLiteral("kavro_legatura_comanda"), {}, notTheOwner);
        // The order a link names is there and held; the order a link no longer names, when no other
        // names it, is not invoiced; an order that links name stays (the invoice's new date moves its
        // links as the owner, which none of these asks).
        const QStringList orderKey = {QStringLiteral("societate"), QStringLiteral("data_com"), QStringLiteral("nr_com")};
        const QString named = QStringLiteral(" OF ") + orderKey.join(QStringLiteral(", "));
        trigger(c, QStringLiteral("kavro_legatura_tinuta"), QStringLiteral("rfacturi_ref"), QStringLiteral("BEFORE INSERT OR UPDATE") + named,
                QStringLiteral("kavro_legatura_tinuta"), {}, notTheOwner);
        trigger(c, QStringLiteral("kavro_legatura_stearsa"), QStringLiteral("rfacturi_ref"), QStringLiteral("AFTER DELETE OR UPDATE") + named,
                QStringLiteral("kavro_legatura_stearsa"), {}, notTheOwner);
        if (tableExists(c, QStringLiteral("comenzi"))) {
            trigger(c, QStringLiteral("kavro_comanda_facturata"), QStringLiteral("comenzi"), QStringLiteral("BEFORE DELETE"),
                    QStringLiteral("kavro_comanda_facturata"), {}, notTheOwner);
            trigger(c, QStringLiteral("kavro_comanda_facturata_mutata"), QStringLiteral("comenzi"), QStringLiteral("BEFORE UPDATE") + named,
                    QStringLiteral("kavro_comanda_facturata"), {}, QStringLiteral("%1 AND (%2)").arg(notTheOwner, anyChanged(orderKey)));
        }
    }
    if (parts && tableExists(c, QStringLiteral("rfacturi"))) {
        policy(c, QStringLiteral("rplati_ref"), registerReaders(),
               QStringLiteral("EXISTS (SELECT 1 FROM public.%1 f WHERE f.societate = rplati_ref.societate "
                              "AND f.data_doc = rplati_ref.fdata_doc AND f.serie_doc = rplati_ref.fserie_doc "
                              "AND f.nr_doc = rplati_ref.fnr_doc OFFSET 0)")
                   .arg(kInvoicesRead));
        // His clients' payments by a seek of the payment's client row, the rest by a seek of the
        // parts.
        policy(c, QStringLiteral("rplati"), registerReaders(),
               QStringLiteral("(%1 OR EXISTS (SELECT 1 FROM public.rplati_ref r WHERE r.societate = rplati.societate "
                              "AND r.ex_fin = rplati.ex_fin AND r.tip = rplati.tip AND r.data_doc = rplati.data_doc "
                              "AND r.serie_doc = rplati.serie_doc AND r.nr_doc = rplati.nr_doc OFFSET 0))")
                   .arg(ownClient(QStringLiteral("rplati"), QStringLiteral("client"))));
        const QStringList partKey = {QStringLiteral("societate"), QStringLiteral("ex_fin"),    QStringLiteral("tip"),
                                     QStringLiteral("data_doc"),  QStringLiteral("serie_doc"), QStringLiteral("nr_doc"),
                                     QStringLiteral("fdata_doc"), QStringLiteral("fserie_doc"), QStringLiteral("fnr_doc")};
        trigger(c, QStringLiteral("kavro_parte_noua"), QStringLiteral("rplati_ref"), QStringLiteral("BEFORE INSERT"),
                QStringLiteral("kavro_parte_plata"), {}, notTheOwner);
        trigger(c, QStringLiteral("kavro_parte_mutata"), QStringLiteral("rplati_ref"),
                QStringLiteral("BEFORE UPDATE OF ") + partKey.join(QStringLiteral(", ")), QStringLiteral("kavro_parte_plata"), {},
                QStringLiteral("%1 AND (%2)").arg(notTheOwner, anyChanged(partKey)));
        trigger(c, QStringLiteral("kavro_factura_mutata"), QStringLiteral("rfacturi"), QStringLiteral("AFTER UPDATE OF data_doc"),
                QStringLiteral("kavro_factura_mutata"), {}, anyChanged({QStringLiteral("data_doc")}));
        const QStringList invoiceKey = {QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("client"),
                                        QStringLiteral("serie_doc"), QStringLiteral("nr_doc")};
        trigger(c, QStringLiteral("kavro_verificata_cheie"), QStringLiteral("rfacturi"),
                QStringLiteral("BEFORE UPDATE OF ") + invoiceKey.join(QStringLiteral(", ")), QStringLiteral("kavro_factura_pastrata"),
                {}, QStringLiteral("%1 AND (%2)").arg(notTheOwner, anyChanged(invoiceKey)));
        trigger(c, QStringLiteral("kavro_verificata_stearsa"), QStringLiteral("rfacturi"), QStringLiteral("BEFORE DELETE"),
                QStringLiteral("kavro_factura_pastrata"), {}, notTheOwner);
        trigger(c, QStringLiteral("kavro_verificata_noua"), QStringLiteral("rfacturi"), QStringLiteral("BEFORE INSERT"),
                QStringLiteral("kavro_factura_pastrata"), {}, notTheOwner);
        const QStringList totals = {QStringLiteral("valoare"), QStringLiteral("valoare_tva"), QStringLiteral("total")};
        trigger(c, QStringLiteral("kavro_sume_atinse"), QStringLiteral("rfacturi"),
                QStringLiteral("AFTER UPDATE OF ") + totals.join(QStringLiteral(", ")), QStringLiteral("kavro_sume_atinse"), {},
                QStringLiteral("%1 AND (%2)").arg(notTheOwner, anyChanged(totals)));
        if (tableExists(c, QStringLiteral("rfacturi_poz")))
            trigger(c, QStringLiteral("kavro_sume_atinse"), QStringLiteral("rfacturi_poz"),
                    QStringLiteral("AFTER INSERT OR UPDATE OR DELETE"), QStringLiteral("kavro_sume_atinse"), {}, notTheOwner);
        // What the paid flag and a payment's client were checked by, statement by statement, before
        // the check at commit.
        run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_plata_client ON public.rplati"));
        run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_platita ON public.rfacturi"));
        run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_platita_noua ON public.rfacturi"));
        run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_plata_client()"));
        run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_factura_platita()"));
        // Checked at commit, each of the tables' rows as the login's statements wrote it (an
        // invoice's, of the columns the check reads).
        const std::pair<QString, QString> checked[] = {
            {QStringLiteral("rfacturi"), QStringLiteral("INSERT OR UPDATE OF valoare, valoare_tva, total, plata, data_doc")},
            {QStringLiteral("rfacturi_poz"), QStringLiteral("INSERT OR UPDATE OR DELETE")},
            {QStringLiteral("rplati_ref"), QStringLiteral("INSERT OR UPDATE OR DELETE")},
            {QStringLiteral("rplati"), QStringLiteral("INSERT OR UPDATE OR DELETE")}};
        for (const auto& [table, events] : checked) {
            if (!tableExists(c, table)) continue;
            run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_incheiere ON public.%1").arg(table));
            run(c, QStringLiteral("CREATE CONSTRAINT TRIGGER kavro_incheiere AFTER %1 ON public.%2 DEFERRABLE INITIALLY DEFERRED "
                                  "FOR EACH ROW WHEN (%3) EXECUTE FUNCTION public.kavro_incheiere()")
                       .arg(events, table, notTheOwner));
        }
    }
    // The marks: a login without a right reads his own, which the log-in asks for, and no other.
    if (tableExists(c, QStringLiteral("ragenti"))) {
        run(c, QStringLiteral("ALTER TABLE public.ragenti ENABLE ROW LEVEL SECURITY"));
        const QString own = QStringLiteral("utiliz = (SELECT session_user::text) OR ") + readers(orderReaders());
        const std::pair<const char*, QString> marks[] = {
            {"kavro_marci_citite", QStringLiteral("FOR SELECT USING (%1)").arg(own)},
            {"kavro_marci_adaugate", QStringLiteral("FOR INSERT WITH CHECK (true)")},
            {"kavro_marci_schimbate", QStringLiteral("FOR UPDATE USING (true) WITH CHECK (true)")},
            {"kavro_marci_sterse", QStringLiteral("FOR DELETE USING (true)")}};
        for (const auto& [name, rule] : marks) {
            run(c, QStringLiteral("DROP POLICY IF EXISTS %1 ON public.ragenti").arg(QLatin1String(name)));
            run(c, QStringLiteral("CREATE POLICY %1 ON public.ragenti %2").arg(QLatin1String(name), rule));
        }
    }
    // What the invoices' policies asked before: functions of a client's or invoice's key called
    // for every row (and before those, of the agent codes the login named).
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_client_propriu(text, text, text, text[])"));
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_factura_proprie(text, text, date, text, text, text[])"));
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_client_propriu(text, text, text)"));
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_factura_proprie(text, text, date, text, text)"));
    // What the rows' triggers asked before they read the headers themselves.
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_document_validat(text, text, text, date, bigint)"));
    run(c, QStringLiteral("DROP FUNCTION IF EXISTS public.kavro_factura_tiparita_la(text, text, date, text, text)"));
    if (tableExists(c, QStringLiteral("contoare"))) {
        const QStringList counter = {QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("serie")};
        trigger(c, QStringLiteral("kavro_inainte"), QStringLiteral("contoare"),
                QStringLiteral("BEFORE UPDATE OF ultim, ") + counter.join(QStringLiteral(", ")), QStringLiteral("kavro_contor_inainte"),
                {}, QStringLiteral("NEW.ultim < OLD.ultim OR ") + anyChanged(counter));
        trigger(c, QStringLiteral("kavro_inainte_rand"), QStringLiteral("contoare"), QStringLiteral("BEFORE INSERT OR DELETE"),
                QStringLiteral("kavro_contor_inainte"));
    }
    if (tableExists(c, QStringLiteral("rplati_ref")) && columnExists(c, QStringLiteral("rplati_ref"), QStringLiteral("suma"))) {
        for (const QString& table : {QStringLiteral("rplati_ref"), QStringLiteral("rplati")}) {
            run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_parti ON public.%1").arg(table));
            run(c, QStringLiteral("CREATE CONSTRAINT TRIGGER kavro_parti AFTER %1 ON public.%2 "
                                  "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.kavro_parti_plata()")
                       .arg(table == QLatin1String("rplati") ? QStringLiteral("UPDATE") : QStringLiteral("INSERT OR UPDATE"),
                            table));
        }
    }
    // A client is kept while rows name it; the owner (the fixtures, an upgrade) is not held.
    if (tableExists(c, QStringLiteral("rclienti"))) {
        const QString notOwner = QStringLiteral("NOT public.kavro_proprietarul()");
        const QStringList clientKey = {QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("client")};
        trigger(c, QStringLiteral("kavro_client_pastrat"), QStringLiteral("rclienti"), QStringLiteral("BEFORE DELETE"),
                QStringLiteral("kavro_client_pastrat"), {}, notOwner);
        trigger(c, QStringLiteral("kavro_client_pastrat_mutat"), QStringLiteral("rclienti"),
                QStringLiteral("BEFORE UPDATE OF societate, ex_fin, client"), QStringLiteral("kavro_client_pastrat"), {},
                QStringLiteral("%1 AND (%2)").arg(notOwner, anyChanged(clientKey)));
        trigger(c, QStringLiteral("kavro_client_redenumit"), QStringLiteral("rclienti"), QStringLiteral("AFTER UPDATE OF denumire"),
                QStringLiteral("kavro_client_redenumit"), {},
                QStringLiteral("%1 AND %2").arg(notOwner, anyChanged({QStringLiteral("denumire")})));
        // And a row naming it, written meanwhile, holds it or is refused; an order's own trigger
        // holds it already (schema/KeptColumns), as it keeps the client's agent.
        for (const ClientHolder& h : clientHolders()) {
            const QString holder = QString::fromLatin1(h.table).toLower();
            if (holder == QLatin1String("comenzi") || !tableExists(c, holder)) continue;
            trigger(c, QStringLiteral("kavro_client_tinut"), holder, QStringLiteral("BEFORE INSERT"),
                    QStringLiteral("kavro_client_tinut"), {}, notOwner);
            trigger(c, QStringLiteral("kavro_client_tinut_mutat"), holder, QStringLiteral("BEFORE UPDATE OF societate, ex_fin, client"),
                    QStringLiteral("kavro_client_tinut"), {}, QStringLiteral("%1 AND (%2)").arg(notOwner, anyChanged(clientKey)));
        }
    }
    // A prospect so, by its contacts; a conversion carries them to its client.
    if (tableExists(c, QStringLiteral("rprospecti")) && tableExists(c, QStringLiteral("rcontacte_prospecti"))) {
        const QString notOwner = QStringLiteral("NOT public.kavro_proprietarul()");
        trigger(c, QStringLiteral("kavro_prospect_pastrat"), QStringLiteral("rprospecti"), QStringLiteral("BEFORE DELETE"),
                QStringLiteral("kavro_prospect_pastrat"), {}, notOwner);
        trigger(c, QStringLiteral("kavro_client_tinut"), QStringLiteral("rcontacte_prospecti"), QStringLiteral("BEFORE INSERT"),
                QStringLiteral("kavro_client_tinut"), {QStringLiteral("rprospecti")}, notOwner);
        trigger(c, QStringLiteral("kavro_client_tinut_mutat"), QStringLiteral("rcontacte_prospecti"),
                QStringLiteral("BEFORE UPDATE OF societate, ex_fin, client"), QStringLiteral("kavro_client_tinut"),
                {QStringLiteral("rprospecti")},
                QStringLiteral("%1 AND (%2)").arg(notOwner, anyChanged({QStringLiteral("societate"), QStringLiteral("ex_fin"),
                                                                        QStringLiteral("client")})));
    }
    // A company deleted by a login whose rules hide some of its rows leaves none behind: at
    // commit, when every statement of its deletion has run, not a row of it may remain in any of
    // its tables, read as the owner. Refused, the deletion leaves everything as it was.
    if (tableExists(c, QStringLiteral("rsocietati"))) {
        QStringList left;
        for (const CompanyTable& t : companyTables(db::Engine::Postgres)) {
            const QString name = t.table.toLower();
            if (name == QLatin1String("rsocietati") || !tableExists(c, name)) continue;
            left << QStringLiteral("EXISTS (SELECT 1 FROM public.%1 WHERE %2 = OLD.societate)").arg(name, t.column);
        }
        if (left.isEmpty()) left << QStringLiteral("false");
        run(c, db::dialect::withFunctionSettings(QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_societate_golita() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF %LEFT% THEN
    RAISE EXCEPTION '%', replace(%HIDDEN%, '%1', btrim(OLD.societate)) USING ERRCODE = 'KV013';
  END IF;
  RETURN NULL;
END
$body$)SQL"))
                   .replace(QLatin1String("%LEFT%"), left.join(QStringLiteral("\n     OR ")))
                   .replace(QLatin1String("%HIDDEN%"), quoted(kCompanyRowsHidden)));
        run(c, QStringLiteral("REVOKE ALL ON FUNCTION public.kavro_societate_golita() FROM PUBLIC"));
        run(c, QStringLiteral("DROP TRIGGER IF EXISTS kavro_societate_golita ON public.rsocietati"));
        run(c, QStringLiteral("CREATE CONSTRAINT TRIGGER kavro_societate_golita AFTER DELETE ON public.rsocietati "
                              "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NOT public.kavro_proprietarul()) "
                              "EXECUTE FUNCTION public.kavro_societate_golita()"));
    }
    // An order keeps its client row's agent.
    if (tableExists(c, QStringLiteral("rclienti")) && columnExists(c, QStringLiteral("comenzi"), QStringLiteral("agent_client"))) {
        for (const QString& sql : serverKeepers()) run(c, sql);
        run(c, QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(serverKeeperFunctions().join(QStringLiteral(", "))));
    }
    layForeignKeys(c);
    // The policies of the markers' holders, made above for nobody.
    run(c, QStringLiteral("SELECT public.kavro_marcaje_politici(NULL)"));
}

}  // namespace schema::serverrules
