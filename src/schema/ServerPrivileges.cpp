#include "schema/ServerPrivileges.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Accounts.h"
#include "schema/ServerRules.h"

#include <QThread>

namespace schema::privileges {

namespace {

const QString kUsers = QString::fromLatin1(db::dialect::kUsersRole);
const QString kOwner = QString::fromLatin1(db::dialect::kOwnerRole);
const QString kAccounts = QString::fromLatin1(db::dialect::kAccountsRole);

// Role statements change catalogues shared by every database of the server: two installations
// at once (tests build their databases in parallel) meet there, and the server fails one.
void serverWide(QSqlDatabase c, const QString& sql)
{
    for (int attempt = 1;; ++attempt) {
        try {
            db::execDirect(c, sql);
            return;
        } catch (const db::DbError& e) {
            if (e.code() == QLatin1String("42710")) return;  // made by the other one meanwhile
            const bool race = e.code() == QLatin1String("XX000") || e.code() == QLatin1String("23505") ||
                              e.code() == QLatin1String("40001") || e.code() == QLatin1String("40P01");
            if (!race || attempt == 5) throw;
            QThread::msleep(20 * attempt);
        }
    }
}

QStringList column(QSqlDatabase c, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(c, sql);
    q.exec(values);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QString ident(const QString& name)
{
    return db::dialect::quoteIdentifier(name);
}

// Who the installing session is, and whether it is a superuser.
struct Installer {
    QString name;
    bool superuser = false;
};

Installer installer(QSqlDatabase c)
{
    db::Query q(c, QStringLiteral("SELECT rolname, rolsuper FROM pg_roles WHERE rolname = current_user"));
    q.exec();
    if (!q.next()) return {};
    return {q.text(0), q.value(1).toBool()};
}

// The checked functions. Their bodies name every object with its schema and run with
// search_path fixed, so no object of a user's can stand in for ours; pg_temp comes last.
const char* const kAccountFunctions[] = {
    // plpgsql, whose statements keep their plans for the session: the rules' triggers ask it
    // (through kavro_supervizor) in every transaction that deletes a document or its rows.
    R"SQL(CREATE OR REPLACE FUNCTION kavro_conturi.administrator() RETURNS boolean
LANGUAGE plpgsql STABLE %SETTINGS% AS $body$
BEGIN
  RETURN session_user = 'ADMIN'
      OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles
                 WHERE rolname = session_user AND (rolsuper OR rolcreaterole));
END
$body$)SQL",

    // A role the functions may touch: a login of the users' group with no special attribute and
    // no way to the owner's or the accounts' rights.
    R"SQL(CREATE OR REPLACE FUNCTION kavro_conturi.utilizator(rol text) RETURNS boolean
LANGUAGE sql STABLE %SETTINGS% AS $body$
  SELECT EXISTS (
    SELECT 1 FROM pg_catalog.pg_roles r
    WHERE r.rolname = rol AND r.rolcanlogin
      AND NOT (r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls)
      AND pg_catalog.pg_has_role(r.oid, 'kavro_utilizatori', 'MEMBER')
      AND NOT pg_catalog.pg_has_role(r.oid, 'kavro_proprietar', 'MEMBER')
      AND NOT pg_catalog.pg_has_role(r.oid, 'kavro_conturi', 'MEMBER'))
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION kavro_conturi.verificator(v text) RETURNS text
LANGUAGE plpgsql IMMUTABLE %SETTINGS% AS $body$
BEGIN
  IF v IS NULL OR v !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/]+=*\$[A-Za-z0-9+/]+=*:[A-Za-z0-9+/]+=*$' THEN
    RAISE EXCEPTION 'Parola ajunge la server numai ca verificator SCRAM-SHA-256.' USING ERRCODE = '22023';
  END IF;
  RETURN v;
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION kavro_conturi.creeaza(rol text, verificator_scram text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF NOT kavro_conturi.administrator() THEN
    RAISE EXCEPTION 'Numai administratorul (ADMIN) poate adauga utilizatori.' USING ERRCODE = '42501';
  END IF;
  IF rol IS NULL OR rol = '' OR rol <> btrim(rol) OR octet_length(rol) > 63 THEN
    RAISE EXCEPTION 'Nume de utilizator nepermis: "%"', rol USING ERRCODE = '22023';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = rol) THEN
    RAISE EXCEPTION 'Utilizator existent: %', rol USING ERRCODE = '23505';
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN IN ROLE kavro_utilizatori PASSWORD %L',
                 rol, kavro_conturi.verificator(verificator_scram));
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION kavro_conturi.parola(rol text, verificator_scram text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF NOT (kavro_conturi.administrator() OR rol = session_user::text) THEN
    RAISE EXCEPTION 'Numai administratorul (ADMIN) poate schimba parola altui utilizator.' USING ERRCODE = '42501';
  END IF;
  IF NOT kavro_conturi.utilizator(rol) THEN
    RAISE EXCEPTION 'Rolul % nu este un utilizator al aplicatiei.', rol USING ERRCODE = '42501';
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', rol, kavro_conturi.verificator(verificator_scram));
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION kavro_conturi.sterge(rol text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF NOT kavro_conturi.administrator() THEN
    RAISE EXCEPTION 'Numai administratorul (ADMIN) poate sterge utilizatori.' USING ERRCODE = '42501';
  END IF;
  IF rol = 'ADMIN' OR rol = session_user::text THEN
    RAISE EXCEPTION 'Utilizatorul % nu poate fi sters.', rol USING ERRCODE = '42501';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = rol) THEN
    RETURN;
  END IF;
  IF NOT kavro_conturi.utilizator(rol) THEN
    RAISE EXCEPTION 'Rolul % nu este un utilizator al aplicatiei.', rol USING ERRCODE = '42501';
  END IF;
  -- What the rules gave him in this database; a database without them has nothing to give back.
  IF pg_catalog.to_regprocedure('public.kavro_marcaje_retrase(text)') IS NOT NULL THEN
    PERFORM public.kavro_marcaje_retrase(rol);
  END IF;
  BEGIN
    EXECUTE format('DROP ROLE %I', rol);
  EXCEPTION WHEN dependent_objects_still_exist THEN
    RAISE EXCEPTION 'Utilizatorul % lucreaza si in alta baza de date a serverului; nu poate fi sters din aceasta.', rol
      USING ERRCODE = '2BP01';
  END;
END
$body$)SQL",
};

// plpgsql, so that a database without the tables yet (a test's empty one) takes them too.
const char* const kRightsFunctions[] = {
    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_supervizor() RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  RETURN kavro_conturi.administrator()
      OR EXISTS (SELECT 1 FROM public.drepturi_acces
                 WHERE utiliz = session_user::text AND btrim(acces) = 'S');
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_drept_permis(utilizator text, drept text) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_supervizor() THEN
    RAISE EXCEPTION 'Numai administratorul (ADMIN) sau un supervizor poate schimba drepturile.' USING ERRCODE = '42501';
  END IF;
  IF utilizator IS NULL OR utilizator = '' THEN
    RAISE EXCEPTION 'Alegeti utilizatorul!' USING ERRCODE = '22023';
  END IF;
  IF drept IS NOT NULL AND drept NOT IN ('S', 'A', 'D', 'P', 'F') THEN
    RAISE EXCEPTION 'Drept necunoscut: "%"', drept USING ERRCODE = '22023';
  END IF;
  IF utilizator = 'ADMIN' AND drept IS DISTINCT FROM 'S' THEN
    RAISE EXCEPTION 'Administratorul (ADMIN) are intotdeauna drepturile "S - Supervizor".' USING ERRCODE = '42501';
  END IF;
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_adauga_drept(utilizator text, drept text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  PERFORM public.kavro_drept_permis(utilizator, coalesce(drept, '?'));
  INSERT INTO public.drepturi_acces (utiliz, acces) VALUES (utilizator, drept);
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_schimba_drept(utilizator text, drept text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  PERFORM public.kavro_drept_permis(utilizator, coalesce(drept, '?'));
  UPDATE public.drepturi_acces SET acces = drept WHERE utiliz = utilizator;
  IF NOT FOUND THEN
    INSERT INTO public.drepturi_acces (utiliz, acces) VALUES (utilizator, drept);
  END IF;
END
$body$)SQL",

    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_sterge_drept(utilizator text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
BEGIN
  PERFORM public.kavro_drept_permis(utilizator, NULL);
  DELETE FROM public.drepturi_acces WHERE utiliz = utilizator;
END
$body$)SQL",

    // The planner's statistics of the tables kept by financial year, which only their owner may
    // gather: a year just begun has rows the statistics have not seen.
    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_statistici_ani() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE n.nspname = 'public' AND c.relkind = 'r'
             AND EXISTS (SELECT 1 FROM pg_attribute a
                         WHERE a.attrelid = c.oid AND a.attname = 'ex_fin' AND NOT a.attisdropped)
  LOOP
    EXECUTE format('ANALYZE public.%I', t.relname);
  END LOOP;
END
$body$)SQL",

    // Runs as whoever writes the marks: the check itself is the owner's function. The owner's own
    // functions pass (the year change carries the marks for whoever begins the year).
    R"SQL(CREATE OR REPLACE FUNCTION public.kavro_marci_verificate() RETURNS trigger
LANGUAGE plpgsql %SETTINGS% AS $body$
BEGIN
  IF NOT public.kavro_supervizor() AND NOT public.kavro_proprietarul() THEN
    RAISE EXCEPTION 'Numai administratorul (ADMIN) sau un supervizor poate modifica marcile.' USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$body$)SQL",
};

bool tableExists(QSqlDatabase c, const QString& table)
{
    return db::Query(c, QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = 'public' AND tablename = ?"))
        .exec({table})
        .next();
}

}  // namespace

bool prepareRoles(QSqlDatabase c)
{
    struct Wanted {
        QString name;
        bool createRole;
    };
    for (const Wanted& w : {Wanted{kUsers, false}, Wanted{kOwner, false}, Wanted{kAccounts, true}}) {
        db::Query q(c, QStringLiteral("SELECT rolcanlogin, rolcreaterole, rolcreatedb FROM pg_roles WHERE rolname = ?"));
        if (!q.exec({w.name}).next()) {
            serverWide(c, QStringLiteral("CREATE ROLE %1 NOLOGIN%2")
                              .arg(w.name, w.createRole ? QStringLiteral(" CREATEROLE") : QString()));
            continue;
        }
        if (q.value(0).toBool() || q.value(1).toBool() != w.createRole || q.value(2).toBool())
            serverWide(c, QStringLiteral("ALTER ROLE %1 NOLOGIN %2 NOCREATEDB")
                              .arg(w.name, w.createRole ? QStringLiteral("CREATEROLE") : QStringLiteral("NOCREATEROLE")));
    }

    // A member of the owner could change any table; one of the accounts role could use its
    // CREATEROLE to grant himself any role of the server. They have none.
    {
        db::Query q(c, QStringLiteral("SELECT g.rolname, r.rolname FROM pg_auth_members m "
                                      "JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member "
                                      "WHERE g.rolname IN (?, ?)"));
        q.exec({kOwner, kAccounts});
        QList<QPair<QString, QString>> members;
        while (q.next()) members.append({q.text(0), q.text(1)});
        for (const auto& [role, member] : members)
            serverWide(c, QStringLiteral("REVOKE %1 FROM %2").arg(ident(role), ident(member)));
    }

    // An older installation gave ADMIN CREATEROLE, with which any user may have been given more.
    // The users and their group lose it, and the server's file and program roles.
    const QStringList users = column(c, QStringLiteral("SELECT r.rolname FROM pg_roles r "
                                                       "JOIN pg_auth_members m ON m.member = r.oid "
                                                       "JOIN pg_roles g ON g.oid = m.roleid "
                                                       "WHERE g.rolname = ? AND NOT r.rolsuper AND r.rolname <> current_user"),
                                     {kUsers});
    for (const QString& u : column(c, QStringLiteral("SELECT r.rolname FROM pg_roles r "
                                                     "JOIN pg_auth_members m ON m.member = r.oid "
                                                     "JOIN pg_roles g ON g.oid = m.roleid "
                                                     "WHERE g.rolname = ? AND r.rolcreaterole AND NOT r.rolsuper "
                                                     "AND r.rolname <> current_user"),
                                   {kUsers}))
        serverWide(c, QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(ident(u)));
    {
        db::Query q(c, QStringLiteral("SELECT g.rolname, r.rolname FROM pg_auth_members m "
                                      "JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member "
                                      "WHERE g.rolname IN ('pg_execute_server_program', 'pg_read_server_files', "
                                      "'pg_write_server_files')"));
        q.exec();
        QList<QPair<QString, QString>> granted;
        while (q.next())
            if (q.text(1) == kUsers || users.contains(q.text(1))) granted.append({q.text(0), q.text(1)});
        for (const auto& [role, member] : granted)
            serverWide(c, QStringLiteral("REVOKE %1 FROM %2").arg(ident(role), ident(member)));
    }

    // An installing role that is no superuser needs the roles' rights for the run: to own, to
    // make the account functions and to take over what the users' group owned before.
    const Installer me = installer(c);
    if (me.superuser || me.name.isEmpty()) return false;
    serverWide(c, QStringLiteral("GRANT %1, %2, %3 TO %4").arg(kOwner, kAccounts, kUsers, ident(me.name)));
    return true;
}

void giveBack(QSqlDatabase c)
{
    const Installer me = installer(c);
    serverWide(c, QStringLiteral("REVOKE %1, %2, %3 FROM %4").arg(kOwner, kAccounts, kUsers, ident(me.name)));
}

void takeOwnership(QSqlDatabase c, const QString& databaseName)
{
    db::Query owner(c, QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"));
    if (owner.exec({databaseName}).next() && owner.text(0) != kOwner)
        db::execDirect(c, QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(ident(databaseName), kOwner));
    // A database made before PostgreSQL 15 let everybody create in public.
    db::Query schemaOwner(c, QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'public'"));
    if (schemaOwner.exec().next() && schemaOwner.text(0) != QLatin1String("pg_database_owner") &&
        schemaOwner.text(0) != kOwner)
        db::execDirect(c, QStringLiteral("ALTER SCHEMA public OWNER TO pg_database_owner"));
    db::execDirect(c, QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    // Sequences that belong to a column follow their table.
    db::execDirect(c, QStringLiteral(R"SQL(DO $body$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.relname, c.relkind FROM pg_catalog.pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
             AND c.relowner <> '%1'::regrole
             AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                             WHERE d.classid = 'pg_catalog.pg_class'::regclass AND d.objid = c.oid
                               AND d.deptype IN ('a', 'i', 'e'))
  LOOP
    EXECUTE format('ALTER %s public.%I OWNER TO %1',
                   CASE r.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'v' THEN 'VIEW'
                                  WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'TABLE' END,
                   r.relname);
  END LOOP;
END
$body$)SQL")
                              .arg(kOwner));
}

void actAsOwner(QSqlDatabase c)
{
    db::execDirect(c, QStringLiteral("SET ROLE ") + kOwner);
}

void actAsSelf(QSqlDatabase c)
{
    db::execDirect(c, QStringLiteral("RESET ROLE"));
}

void apply(QSqlDatabase c)
{
    db::Transaction tx(c);
    actAsSelf(c);

    // The accounts: a schema of their own role, which may make nothing else.
    db::Query schemaOwner(c, QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = ?"));
    if (!schemaOwner.exec({kAccounts}).next())
        db::execDirect(c, QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %1").arg(kAccounts));
    else if (schemaOwner.text(0) != kAccounts)
        db::execDirect(c, QStringLiteral("ALTER SCHEMA %1 OWNER TO %1").arg(kAccounts));
    db::execDirect(c, QStringLiteral("SET ROLE ") + kAccounts);
    db::execDirect(c, QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(kAccounts));
    db::execDirect(c, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2, %3").arg(kAccounts, kUsers, kOwner));
    for (const char* sql : kAccountFunctions) db::execDirect(c, db::dialect::withFunctionSettings(QString::fromUtf8(sql)));
    db::execDirect(c, QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %1 FROM PUBLIC").arg(kAccounts));
    db::execDirect(c, QStringLiteral("GRANT EXECUTE ON FUNCTION %1.administrator(), %1.creeaza(text, text), "
                                     "%1.parola(text, text), %1.sterge(text) TO %2, %3")
                          .arg(kAccounts, kUsers, kOwner));

    // The data: the group reads and writes the tables, except the rights, which it only reads.
    // A restore lays the schema anew without any right on it, so that no login reaches a restored
    // table before the rights and rules below are laid again; then it is used as the server makes it.
    actAsOwner(c);
    db::execDirect(c, QStringLiteral("GRANT USAGE ON SCHEMA public TO PUBLIC"));
    db::execDirect(c, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC, ") + kUsers);
    db::execDirect(c, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO ") + kUsers);
    db::execDirect(c, QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM PUBLIC, ") + kUsers);
    db::execDirect(c, QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO ") + kUsers);
    // Tables an upgrade step makes later get the same rights.
    db::execDirect(c, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public "
                                     "GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO ") + kUsers);
    db::execDirect(c, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT ON SEQUENCES TO ") +
                          kUsers);
    if (tableExists(c, QStringLiteral("drepturi_acces")))
        db::execDirect(c, QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON public.drepturi_acces FROM ") + kUsers);

    for (const char* sql : kRightsFunctions) db::execDirect(c, db::dialect::withFunctionSettings(QString::fromUtf8(sql)));
    db::execDirect(c, QStringLiteral("REVOKE ALL ON FUNCTION public.kavro_supervizor(), "
                                     "public.kavro_drept_permis(text, text), public.kavro_adauga_drept(text, text), "
                                     "public.kavro_schimba_drept(text, text), public.kavro_sterge_drept(text), "
                                     "public.kavro_marci_verificate(), public.kavro_statistici_ani() FROM PUBLIC"));
    db::execDirect(c, QStringLiteral("GRANT EXECUTE ON FUNCTION public.kavro_supervizor(), "
                                     "public.kavro_adauga_drept(text, text), public.kavro_schimba_drept(text, text), "
                                     "public.kavro_sterge_drept(text), public.kavro_statistici_ani() TO ") + kUsers);
    if (tableExists(c, QStringLiteral("ragenti")))
        db::execDirect(c, QStringLiteral("CREATE OR REPLACE TRIGGER kavro_marci BEFORE INSERT OR UPDATE OR DELETE "
                                         "ON public.ragenti FOR EACH STATEMENT "
                                         "EXECUTE FUNCTION public.kavro_marci_verificate()"));
    serverrules::apply(c);
    actAsSelf(c);
    tx.commit();
}

void ensureAdministrator(QSqlDatabase c, const QString& password)
{
    const QString admin = QStringLiteral("ADMIN");
    if (!accounts::exists(c, admin)) {
        try {
            db::Transaction tx(c);
            accounts::create(c, admin, password);
            tx.commit();
        } catch (const db::DbError&) {
            if (!accounts::exists(c, admin)) throw;  // else made by another installation meanwhile
        }
    }
    db::Query q(c, QStringLiteral("SELECT r.rolcreaterole, EXISTS (SELECT 1 FROM pg_auth_members m "
                                  "JOIN pg_roles g ON g.oid = m.roleid WHERE m.member = r.oid AND g.rolname = ?) "
                                  "FROM pg_roles r WHERE r.rolname = ?"));
    if (!q.exec({kUsers, admin}).next()) return;
    const bool createRole = q.value(0).toBool(), member = q.value(1).toBool();
    if (createRole) serverWide(c, QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(ident(admin)));
    if (!member) serverWide(c, QStringLiteral("GRANT %1 TO %2").arg(kUsers, ident(admin)));
    // A new database, or one an older installation left without ADMIN's rights row.
    if (tableExists(c, QStringLiteral("drepturi_acces"))) accounts::ensureAdministratorRight(c);
}

void gatherYearStatistics(QSqlDatabase c)
{
    db::execDirect(c, QStringLiteral("SELECT public.kavro_statistici_ani()"));
}

}  // namespace schema::privileges
