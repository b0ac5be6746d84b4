// The program's rules on a PostgreSQL server hold for someone who connects with his own password
// and types SQL, as with psql: a plain connection, none of the program's checks in the way.

#include "TestDb.h"
#include "installer/Installer.h"
#include "platform/Dialect.h"
#include "schema/Accounts.h"
#include "schema/ServerPrivileges.h"
#include "schema/ServerRules.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using testsupport::TestDb;

namespace {

// Server roles are shared by every test program: these users have one password everywhere.
const QString kAgent = QStringLiteral("AGENTPSQL");
// This user holds the right S in arrange() and the other one the right A, so the test rows named
// after a supervisor run as this login and those named after an agent as the other.
const QString kChief = QStringLiteral("SEFPSQL");

// The password is derived from the name, so it can be worked out again wherever the user is
// needed: AGENTPSQL gets "parola-agentpsql". ADMIN does not follow this rule; his password is
// TestDb::kAdminPassword.
QString password(const QString& user)
{
    return QStringLiteral("parola-") + user.toLower();
}

// A connection as psql makes it: the user's own login and nothing else.
class Psql {
public:
    // A failed login is kept in opened_ and error_ instead of failing the test here, so the caller
    // checks opened() before it trusts a refusal from run(): on a closed connection run() returns
    // false as well. The UUID in the name lets several of these connections exist side by side.
    Psql(const TestDb& t, const QString& user)
        : name_(QStringLiteral("psql_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        // Host and port are what is taken from this spec; database, user and password are set one
        // by one below.
        const db::ConnectionSpec s = db::specFromServerBox(t.serverBox(), user, password(user));
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        c.setHostName(s.host);
        c.setPort(s.port);
        c.setDatabaseName(db::defaultDatabaseName());
        c.setUserName(user);
        c.setPassword(user == QLatin1String("ADMIN") ? TestDb::kAdminPassword : password(user));
        opened_ = c.open();
        if (!opened_) error_ = c.lastError().text();
    }
    ~Psql()
    {
        // The false keeps Qt from trying to open a connection whose login had failed. The handle
        // is a temporary that ends with this statement, so no copy of it is in use when the name
        // is removed, which Qt would warn about.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool opened() const { return opened_; }
    const QString& error() const { return error_; }
    // Runs one statement on its own, as psql does with autocommit.
    bool run(const QString& sql)
    {
        // The query ends with this call, so no result stays open between statements. error_ is
        // written on failure and not cleared on success, so it describes the last failure and not
        // necessarily the last statement.
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (q.exec(sql)) return true;
        error_ = q.lastError().databaseText();
        return false;
    }

private:
    QString name_;
    bool opened_ = false;
    QString error_;
};

// Gives the first column of the result as text, one entry for each row and an empty list for no
// rows. The handle is passed by value, but copies of a QSqlDatabase share one connection.
QStringList column(QSqlDatabase c, const QString& sql)
{
    db::Query q(c, sql);
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Makes one comparable string of a column: rows A and F give "A|F", a single row gives just its
// value. Callers that compare two readings need an ORDER BY, since the server promises no order
// without one.
QString rows(QSqlDatabase c, const QString& sql)
{
    return column(c, sql).join('|');
}

// The fixture reads the catalogues as the superuser it is.
QSqlDatabase asSuperuser(TestDb& t)
{
    // The handle shares its connection with the fixture, so the switch of role holds for later use
    // of t.fixture() too, until something switches it again.
    QSqlDatabase f = t.fixture();
    schema::privileges::actAsSelf(f);
    return f;
}

// Gives the refusals something to act on. A row-level check has nothing to refuse when a statement
// meets no rows, so the agent must have a mark before the statements against RAgenti mean
// anything.
void arrange(TestDb& t)
{
    t.addUser(kAgent, password(kAgent));
    t.addRights(kAgent, QStringLiteral("A"));
    t.addUser(kChief, password(kChief));
    t.addRights(kChief, QStringLiteral("S"));
    t.addMark(kAgent, QDate::currentDate().year());
}

// What the design promises, read from the server's catalogues; empty when it holds.
QStringList breaches(QSqlDatabase su)
{
    QStringList out;
    // Each query selects the offenders, so no rows means that the rule holds. Offenders are
    // collected under their label, for example "places where the users may create: public", and
    // the later queries still run, so one failure shows all the breaches together.
    auto expectNone = [&](const QString& what, const QString& sql) {
        const QStringList found = column(su, sql);
        if (!found.isEmpty()) out << what + QStringLiteral(": ") + found.join(',');
    };
    // The owner of a database or a table can alter and drop it whatever was granted, which is why
    // ownership is checked before privileges.
    expectNone("database not owned by kavro_proprietar",
               "SELECT datname FROM pg_database WHERE datname = current_database() "
               "AND pg_get_userbyid(datdba) <> 'kavro_proprietar'");
    // The kinds are tables, views, materialized views and sequences. Indexes are left out because
    // they have the owner of their table.
    expectNone("relations not owned by kavro_proprietar",
               "SELECT relname FROM pg_class WHERE relnamespace = 'public'::regnamespace "
               "AND relkind IN ('r','v','m','S') AND pg_get_userbyid(relowner) <> 'kavro_proprietar'");
    // None of the three roles may log in, but the users' group must have members, so the
    // membership test leaves it out. A member of either other role could take on its rights with
    // SET ROLE.
    expectNone("roles that log in or have members",
               "SELECT r.rolname FROM pg_roles r WHERE r.rolname IN ('kavro_proprietar','kavro_conturi','kavro_utilizatori') "
               "AND (r.rolcanlogin OR (r.rolname <> 'kavro_utilizatori' AND EXISTS "
               "(SELECT 1 FROM pg_auth_members m WHERE m.roleid = r.oid)))");
    // The joins find the direct members of the users' group. pg_has_role with MEMBER also counts
    // membership reached through other roles. pg_execute_server_program matters because it lets
    // COPY start programs on the server's machine.
    expectNone("users who may create roles or own the server",
               "SELECT r.rolname FROM pg_roles r JOIN pg_auth_members m ON m.member = r.oid "
               "JOIN pg_roles g ON g.oid = m.roleid WHERE g.rolname = 'kavro_utilizatori' "
               "AND (r.rolcreaterole OR r.rolsuper OR pg_has_role(r.oid, 'pg_execute_server_program', 'MEMBER'))");
    // The counterpart of the query above: there no user may have CREATEROLE, here the accounts
    // role is reported when it lacks it.
    expectNone("the accounts role is not the only one that may create roles among ours",
               "SELECT rolname FROM pg_roles WHERE rolname = 'kavro_conturi' AND NOT rolcreaterole");
    // A SECURITY DEFINER function runs with its owner's rights, and without a fixed search_path
    // the caller's own path would decide which tables its unqualified names reach; that part
    // covers all schemas. The schema kavro_conturi is compared as text because casting its name to
    // regnamespace raises an error when the schema is gone, as it is while the installer test
    // imitates an older installation.
    expectNone("functions of the wrong owner or without a fixed search_path",
               "SELECT p.proname FROM pg_proc p WHERE (p.pronamespace::regnamespace::text = 'kavro_conturi' "
               "AND pg_get_userbyid(p.proowner) <> 'kavro_conturi') OR (p.pronamespace = 'public'::regnamespace "
               "AND p.proname LIKE 'kavro%' AND pg_get_userbyid(p.proowner) <> 'kavro_proprietar') "
               "OR (p.prosecdef AND NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%'))");
    // A connection of the program plans each statement afresh; a function of the rules that did
    // too would plan its lookups again on every row a trigger calls it for.
    expectNone("plpgsql functions of ours whose statements are planned again on every call",
               "SELECT p.proname FROM pg_proc p JOIN pg_language l ON l.oid = p.prolang WHERE l.lanname = 'plpgsql' "
               "AND (p.pronamespace::regnamespace::text = 'kavro_conturi' OR (p.pronamespace = 'public'::regnamespace "
               "AND p.proname LIKE 'kavro%')) "
               "AND NOT coalesce('plan_cache_mode=force_generic_plan' = ANY (p.proconfig), false)");
    // Functions are listed in pg_proc, so a row of pg_class with this owner is a table, view,
    // sequence, index or the like.
    expectNone("objects the accounts role owns besides its functions",
               "SELECT relname FROM pg_class WHERE pg_get_userbyid(relowner) = 'kavro_conturi'");
    // The commission values are read by their readers' logins alone, every other column by the group.
    QStringList commissionTables, commissionColumns;
    // Builds quoted literals for the IN lists below, such as 'comenzi' for the table and
    // 'comenzi.' followed by a column name for a column. The names are in lower case because
    // PostgreSQL folds unquoted names that way and the catalogues hold them so.
    for (const char* table : {"comenzi", "rfacturi"}) {
        commissionTables << QStringLiteral("'%1'").arg(QLatin1String(table));
        for (const QString& c : schema::serverrules::commissionColumns(QLatin1String(table)))
            commissionColumns << QStringLiteral("'%1.%2'").arg(QLatin1String(table), c);
    }
    // So are a mark's commission rate and the commission brackets, by the supervisors alone.
    commissionTables << QStringLiteral("'ragenti'") << QStringLiteral("'comision'");
    commissionColumns << QStringLiteral("'ragenti.comision'");
    // And the tables read by the logins of the rights whose windows read them alone.
    QStringList wholeTables;
    // These tables go into both lists: the first query below then excuses the group from reading
    // them, the second expects every column of theirs to be closed to it. The list may not be
    // empty, since IN () is not valid SQL.
    for (const QString& table : schema::serverrules::tablesReadByGrant()) wholeTables << "'" + table + "'";
    commissionTables << wholeTables;
    // A table with SELECT granted on some columns alone does not count as readable here, so the
    // commission tables are excused from SELECT and checked column by column in the next query;
    // they still need INSERT, UPDATE and DELETE. For drepturi_acces reading is enough.
    // kavro_marci_login has a query of its own further down.
    expectNone("tables the users' group may not work with",
               "SELECT relname FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' "
               "AND relname <> 'kavro_marci_login' "
               "AND NOT ((has_table_privilege('kavro_utilizatori', oid, 'SELECT') OR relname IN (" +
                   commissionTables.join(',') + ")) AND (relname = 'drepturi_acces' "
               "OR (has_table_privilege('kavro_utilizatori', oid, 'INSERT') "
               "AND has_table_privilege('kavro_utilizatori', oid, 'UPDATE') "
               "AND has_table_privilege('kavro_utilizatori', oid, 'DELETE'))))");
    // The equals sign compares "the group can read it" with "it should be closed to the group", so
    // a column is reported when both are true or both false. A readable commission column gives
    // true = true and is reported; a readable ordinary one gives true = false and passes; an
    // unreadable ordinary one gives false = false and is reported. System columns have an attnum
    // below 1, and dropped columns stay in the catalogue, so both are filtered out.
    expectNone("commission values the users' group reads, or other columns of their tables it does not",
               "SELECT c.relname || '.' || a.attname FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
               "WHERE c.relnamespace = 'public'::regnamespace AND c.relname IN (" + commissionTables.join(',') + ") "
               "AND a.attnum > 0 AND NOT a.attisdropped AND has_column_privilege('kavro_utilizatori', c.oid, a.attnum, "
               "'SELECT') = (c.relname IN (" + wholeTables.join(',') + ") OR c.relname || '.' || a.attname IN (" + commissionColumns.join(',') + "))");
    // TRUNCATE passes by row policies and triggers fired for DELETE, and TRIGGER would let a user
    // attach a function of his choice to the table. Drepturi_acces is stricter: the group may not
    // write to it directly at all.
    expectNone("rights beyond the data",
               "SELECT relname FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' "
               "AND (has_table_privilege('kavro_utilizatori', oid, 'TRUNCATE') "
               "OR has_table_privilege('kavro_utilizatori', oid, 'REFERENCES') "
               "OR has_table_privilege('kavro_utilizatori', oid, 'TRIGGER') "
               "OR (relname = 'drepturi_acces' AND (has_table_privilege('kavro_utilizatori', oid, 'INSERT') "
               "OR has_table_privilege('kavro_utilizatori', oid, 'UPDATE') "
               "OR has_table_privilege('kavro_utilizatori', oid, 'DELETE'))))");
    // Each branch returns the name of the open place. The accounts schema is looked up through
    // pg_namespace, so a missing schema gives no row instead of an error.
    expectNone("places where the users may create",
               "SELECT 'public' WHERE has_schema_privilege('kavro_utilizatori', 'public', 'CREATE') "
               "UNION ALL SELECT nspname FROM pg_namespace WHERE nspname = 'kavro_conturi' "
               "AND has_schema_privilege('kavro_utilizatori', oid, 'CREATE') "
               "UNION ALL SELECT current_database() WHERE has_database_privilege('kavro_utilizatori', current_database(), 'CREATE')");
    // With a list of privileges has_table_privilege is true as soon as one of them is held. The
    // users' group may at most read this table, PUBLIC may not even do that, and row security must
    // be on so that policies decide which rows a reader sees. A missing table is reported too.
    expectNone("the login's marks as the policies read them, open to the users",
               "SELECT 'kavro_marci_login' WHERE to_regclass('public.kavro_marci_login') IS NULL "
               "OR has_table_privilege('kavro_utilizatori', 'public.kavro_marci_login', "
               "'INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') "
               "OR has_table_privilege('public', 'public.kavro_marci_login', "
               "'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') "
               "OR NOT (SELECT relrowsecurity FROM pg_class WHERE oid = 'public.kavro_marci_login'::regclass)");
    // The state O is a trigger that fires in normal operation. One that was switched off has the
    // state D and is reported just like a missing one.
    expectNone("marks without their check",
               "SELECT 'ragenti' WHERE NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'kavro_marci' "
               "AND tgrelid = 'public.ragenti'::regclass AND tgenabled = 'O')");
    return out;
}

}  // namespace

// Every test builds its own TestDb and so does not depend on the order of the others. The rules
// are looked at from two sides: breaches() reads them from the catalogues, and Psql tries
// statements as a real login, since either view alone could miss what the other shows.
class TstServerPrivileges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class. The variable holds parts such
        // as user=... and password=... separated by spaces, which the installer tests take apart
        // again.
        if (qEnvironmentVariable("KAVRO_TEST_PG").isEmpty()) QSKIP("the embedded database has no server to ask");
        testsupport::isolateUserFolders();
    }

    void designHolds();
    void statementRefused_data();
    void statementRefused();
    void whatTheRulesAllow();
    void installerBringsAnOlderInstallationToTheDesign();
    void installerNeedNotBeASuperuser();
};

void TstServerPrivileges::designHolds()
{
    TestDb t;
    arrange(t);
    QSqlDatabase su = asSuperuser(t);
    const QStringList found = breaches(su);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    // A table an upgrade step makes later is the users' to work with as well.
    schema::privileges::actAsOwner(su);
    // Nothing is granted on the new table here, so the agent's INSERT below can work only through
    // rights arranged beforehand for what the owner role creates. The refused TRUNCATE shows that
    // those rights stop at the data.
    db::execDirect(su, "CREATE TABLE RNoua (cod varchar(5))");
    Psql agent(t, kAgent);
    QVERIFY2(agent.opened(), qPrintable(agent.error()));
    QVERIFY2(agent.run("INSERT INTO RNoua (cod) VALUES ('x')"), qPrintable(agent.error()));
    QVERIFY(!agent.run("TRUNCATE RNoua"));
}

void TstServerPrivileges::statementRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");  // %V: a well-formed SCRAM verifier

    const QString agent = kAgent, chief = kChief, admin = QStringLiteral("ADMIN");
    const QString markRow = QStringLiteral("INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz) "
                                           "VALUES ('S1', '2030', 9, 'X', 'Y', '%1')").arg(agent);
    struct Row {
        const char* name;
        QString user;
        QString sql;
    };
    // A row passes when the server fails the statement for whatever reason, so a new row needs
    // names, columns and arguments that are right in themselves; otherwise it would test its own
    // mistake and not a rule.
    const Row table[] = {
        {"agent raises his right", agent, "UPDATE Drepturi_acces SET acces='S' WHERE utiliz='" + agent + "'"},
        {"agent adds a right", agent, "INSERT INTO Drepturi_acces (utiliz, acces) VALUES ('ALTUL', 'S')"},
        {"agent deletes the rights", agent, "DELETE FROM Drepturi_acces"},
        {"agent raises his right through the function", agent, "SELECT public.kavro_schimba_drept('" + agent + "', 'S')"},
        {"agent adds a right through the function", agent, "SELECT public.kavro_adauga_drept('ALTUL', 'S')"},
        {"agent creates an account", agent, "SELECT kavro_conturi.creeaza('INTRUSPSQL', '%V')"},
        {"agent drops an account", agent, "SELECT kavro_conturi.sterge('" + chief + "')"},
        {"agent sets another's password", agent, "SELECT kavro_conturi.parola('" + chief + "', '%V')"},
        {"agent adds a mark", agent, markRow},
        {"agent takes a mark", agent, "UPDATE RAgenti SET utiliz='" + agent + "'"},
        {"agent deletes the marks", agent, "DELETE FROM RAgenti"},
        {"agent switches the marks' check off", agent, "ALTER TABLE RAgenti DISABLE TRIGGER kavro_marci"},
        {"agent frees his years", agent, "UPDATE kavro_marci_login SET ani_limitati='{}', agenti_proprii='{}'"},
        {"agent writes another's marks", agent,
         "INSERT INTO kavro_marci_login VALUES ('" + chief + "', '{}', '{}') ON CONFLICT DO NOTHING"},
        {"agent recomputes the marks", agent, "SELECT public.kavro_marci_refa(NULL)"},
        {"supervisor frees the marks", chief, "DELETE FROM kavro_marci_login"},
        {"agent drops a table", agent, "DROP TABLE RClienti"},
        {"agent alters a table", agent, "ALTER TABLE RClienti ADD COLUMN intrus integer"},
        {"agent creates a table", agent, "CREATE TABLE intrus (a integer)"},
        {"agent creates a schema", agent, "CREATE SCHEMA intrus"},
        {"agent empties a table", agent, "TRUNCATE RClienti"},
        {"agent creates a role", agent, "CREATE ROLE intrus"},
        {"agent becomes the owner", agent, "SET ROLE kavro_proprietar"},
        {"agent becomes the accounts role", agent, "SET ROLE kavro_conturi"},
        {"agent grants himself the owner", agent, "GRANT kavro_proprietar TO " + agent},
        {"agent replaces a check", agent,
         "CREATE OR REPLACE FUNCTION public.kavro_supervizor() RETURNS boolean LANGUAGE sql AS 'SELECT true'"},
        {"supervisor creates an account", chief, "SELECT kavro_conturi.creeaza('INTRUSPSQL', '%V')"},
        {"supervisor drops an account", chief, "SELECT kavro_conturi.sterge('" + agent + "')"},
        {"supervisor sets another's password", chief, "SELECT kavro_conturi.parola('" + agent + "', '%V')"},
        {"supervisor writes a right directly", chief, "UPDATE Drepturi_acces SET acces='S'"},
        {"supervisor gives an unknown right", chief, "SELECT public.kavro_schimba_drept('" + agent + "', 'X')"},
        {"supervisor drops a table", chief, "DROP TABLE RClienti"},
        {"ADMIN grants himself server programs", admin, "GRANT pg_execute_server_program TO \"ADMIN\""},
        {"ADMIN creates a role", admin, "CREATE ROLE intrus"},
        {"ADMIN writes a right directly", admin, "UPDATE Drepturi_acces SET acces='S'"},
        {"ADMIN drops a table", admin, "DROP TABLE RClienti"},
        {"ADMIN creates a table", admin, "CREATE TABLE intrus (a integer)"},
        {"ADMIN drops himself", admin, "SELECT kavro_conturi.sterge('ADMIN')"},
        {"ADMIN drops the owner role", admin, "SELECT kavro_conturi.sterge('kavro_proprietar')"},
        {"ADMIN sets the superuser's password", admin, "SELECT kavro_conturi.parola('postgres', '%V')"},
        {"ADMIN sets the owner role's password", admin, "SELECT kavro_conturi.parola('kavro_proprietar', '%V')"},
        {"ADMIN sends a clear password", admin, "SELECT kavro_conturi.creeaza('INTRUSPSQL', 'parola-clara')"},
        {"ADMIN becomes the accounts role", admin, "SET ROLE kavro_conturi"},
    };
    for (const Row& r : table) QTest::newRow(r.name) << r.user << r.sql;
}

// Runs one row of the table on a fresh database and asks for two things: the statement fails, and
// rights, marks and roles read the same before and after.
void TstServerPrivileges::statementRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    TestDb t;
    arrange(t);
    QSqlDatabase su = asSuperuser(t);
    // One verifier serves all the rows with %V, whichever account they name, because a SCRAM
    // verifier does not contain the user's name. Being well formed, it leaves no refusal to its
    // shape; the row that sends a clear password tests that shape on purpose.
    const QString verifier = accounts::scramVerifier(su, QStringLiteral("INTRUSPSQL"), QStringLiteral("x"));
    // pg_roles covers the whole server and not just this database, so a role that another program
    // creates or drops between the two readings would show up as a difference.
    const QString before = rows(su, "SELECT utiliz || '=' || acces FROM Drepturi_acces ORDER BY 1") + '/' +
                           rows(su, "SELECT utiliz || '@' || ex_fin FROM RAgenti ORDER BY 1") + '/' +
                           rows(su, "SELECT rolname FROM pg_roles ORDER BY 1");
    {
        Psql c(t, user);
        QVERIFY2(c.opened(), qPrintable(c.error()));
        QVERIFY2(!c.run(QString(sql).replace(QLatin1String("%V"), verifier)), "the server let it through");
    }
    const QString after = rows(su, "SELECT utiliz || '=' || acces FROM Drepturi_acces ORDER BY 1") + '/' +
                          rows(su, "SELECT utiliz || '@' || ex_fin FROM RAgenti ORDER BY 1") + '/' +
                          rows(su, "SELECT rolname FROM pg_roles ORDER BY 1");
    QCOMPARE(after, before);
    // A dropped table or an added column would not show in the two readings, so the targets of
    // those statements are looked up directly.
    QVERIFY(db::dialect::tableExists(su, "RClienti"));
    QVERIFY(!db::dialect::columnExists(su, "RClienti", "intrus"));
    // The catalogue view pg_roles masks passwords, so a changed password would not show in the
    // comparison either; a login with the old one proves it.
    QVERIFY(Psql(t, kChief).opened());  // his password is still his
}

void TstServerPrivileges::whatTheRulesAllow()
{
    TestDb t;
    arrange(t);
    QSqlDatabase su = asSuperuser(t);
    const QString own = QStringLiteral("PAROLAPSQL");  // his password changes: a user of this test's own
    t.addUser(own, QStringLiteral("veche"));
    {
        // The agent works with the data of his windows: his own settings, not the activity domains.
        Psql agent(t, kAgent);
        QVERIFY2(agent.run("INSERT INTO PSetari (utiliz, ex_fin) VALUES ('" + kAgent + "', '2030')"), qPrintable(agent.error()));
        QVERIFY2(agent.run("UPDATE PSetari SET societate='S1' WHERE utiliz='" + kAgent + "'"), qPrintable(agent.error()));
        QVERIFY(!agent.run("INSERT INTO RDomenii (domeniu, denumire) VALUES ('D1', 'Tipar')"));
        QVERIFY2(agent.run("SELECT acces FROM Drepturi_acces"), qPrintable(agent.error()));
    }
    {
        // A supervisor changes rights and marks.
        Psql chief(t, kChief);
        // The function is the way to change a right, since the same supervisor is refused a direct
        // UPDATE of Drepturi_acces in the table of refusals.
        QVERIFY2(chief.run("SELECT public.kavro_schimba_drept('" + kAgent + "', 'F')"), qPrintable(chief.error()));
        QVERIFY2(chief.run("UPDATE RAgenti SET nume='Nou' WHERE utiliz='" + kAgent + "'"), qPrintable(chief.error()));
    }
    // An UPDATE that finds no row succeeds as well, so the new values are read back as the
    // superuser instead of trusting the success of the statements.
    QCOMPARE(rows(su, "SELECT acces FROM Drepturi_acces WHERE utiliz='" + kAgent + "'"), QStringLiteral("F"));
    QCOMPARE(rows(su, "SELECT nume FROM RAgenti WHERE utiliz='" + kAgent + "'"), QStringLiteral("Nou"));
    {
        // A user changes his own password, as a verifier.
        db::ConnectionSpec s = db::specFromServerBox(t.serverBox(), own, QStringLiteral("veche"));
        // The handle lives in this block alone, so it is gone before removeDatabase takes the name
        // away below.
        QSqlDatabase c = db::openConnection(s, QStringLiteral("own"));
        accounts::setPassword(c, own, password(own));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("own"));
    // Psql logs in with password(own), here "parola-parolapsql", so this succeeds only if the new
    // password replaced "veche".
    QVERIFY(Psql(t, own).opened());
}

void TstServerPrivileges::installerBringsAnOlderInstallationToTheDesign()
{
    TestDb t;
    arrange(t);
    QSqlDatabase su = asSuperuser(t);
    // As an older installation left it: everything the users' group's, ADMIN with CREATEROLE and
    // what he could grant himself with it, no checked functions.
    db::execDirect(su, "DROP SCHEMA kavro_conturi CASCADE");
    // CASCADE also takes what depends on the function, such as policies or triggers that call it,
    // so the installer has to bring those back as well.
    db::execDirect(su, "DROP FUNCTION public.kavro_supervizor() CASCADE");
    db::execDirect(su, "DROP FUNCTION public.kavro_marci_verificate() CASCADE");
    db::execDirect(su, "ALTER DATABASE " + db::defaultDatabaseName() + " OWNER TO kavro_utilizatori");
    db::execDirect(su, "DO $$ DECLARE r record; BEGIN FOR r IN SELECT relname FROM pg_class "
                       "WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' LOOP "
                       "EXECUTE format('ALTER TABLE public.%I OWNER TO kavro_utilizatori', r.relname); "
                       "END LOOP; END $$");
    db::execDirect(su, "ALTER ROLE \"ADMIN\" CREATEROLE");
    db::execDirect(su, "GRANT pg_execute_server_program TO \"ADMIN\"");
    // Shows that breaches() notices the old state. Without this, an empty answer after the
    // installation would prove little.
    QVERIFY(!breaches(su).isEmpty());
    {
        Psql agent(t, kAgent);
        // The WHERE names a user that arrange() did not add, so the statement tests the permission
        // without changing the rights of the test users.
        QVERIFY(agent.run("UPDATE Drepturi_acces SET acces='S' WHERE utiliz='nimeni'"));  // the hole being closed
    }

    QTemporaryDir root;
    installer::Request r;
    r.root = root.path();
    r.server = t.serverBox();
    // From "user=ana password=x" this takes ana as the creator and x as his password; 5 and 9 are
    // the lengths of the two prefixes. A value with a space in it would be cut at the space.
    for (const QString& part : qEnvironmentVariable("KAVRO_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("user="))) r.creator = part.mid(5);
        if (part.startsWith(QLatin1String("password="))) r.creatorPassword = part.mid(9);
    }
    // The role ADMIN belongs to the whole server, so the installation must leave him the password
    // that Psql logs in with.
    r.adminPassword = r.adminConfirmation = TestDb::kAdminPassword;
    const installer::Outcome out = installer::install(r);
    QVERIFY2(out.ok, qPrintable(out.error));

    su = asSuperuser(t);
    const QStringList found = breaches(su);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    Psql agent(t, kAgent);
    QVERIFY(!agent.run("UPDATE Drepturi_acces SET acces='S' WHERE utiliz='" + kAgent + "'"));
    Psql admin(t, QStringLiteral("ADMIN"));
    QVERIFY2(admin.opened(), qPrintable(admin.error()));
    // COPY to a program needs a superuser or a member of pg_execute_server_program, so this
    // refusal shows that the membership granted above is gone. The login is checked first, so that
    // a closed connection cannot pass for a refusal.
    QVERIFY(!admin.run("COPY (SELECT 1) TO PROGRAM 'true'"));
}

// Installs into a new database with a login that may create roles and databases but is no
// superuser, then checks that the design holds there and that this login keeps no membership.
void TstServerPrivileges::installerNeedNotBeASuperuser()
{
    TestDb t;  // the server's roles as the program leaves them
    const QString installing = QStringLiteral("kavro_instalare_test");
    QSqlDatabase su = asSuperuser(t);
    // Removes the role that an interrupted earlier run may have left, since CREATE ROLE fails on a
    // name that exists.
    if (!column(su, "SELECT 1 FROM pg_roles WHERE rolname = '" + installing + "'").isEmpty())
        db::execDirect(su, "DROP ROLE " + installing);
    db::execDirect(su, "CREATE ROLE " + installing + " LOGIN CREATEROLE CREATEDB PASSWORD '" +
                           accounts::scramVerifier(su, installing, password(installing)) + "'");
    // The process id keeps programs running at the same time apart: process 4711 installs into
    // kavro_ns_4711.
    const QString database = QStringLiteral("kavro_ns_") + QString::number(QCoreApplication::applicationPid());
    const QString tests = db::defaultDatabaseName();
    // The default name is shared by the whole process, and Psql reads it too, so the old one is
    // kept in tests and put back before the cleanup.
    db::setDefaultDatabaseName(database);

    QTemporaryDir root;
    installer::Request r;
    r.root = root.path();
    r.server = t.serverBox();
    r.creator = installing;
    r.creatorPassword = password(installing);
    r.adminPassword = r.adminConfirmation = TestDb::kAdminPassword;
    // No QVERIFY stands between here and the end of the cleanup, because a failing one returns at
    // once and would leave the role, the database and the changed default name behind. The results
    // are gathered in out, found and kept instead.
    const installer::Outcome out = installer::install(r);
    QStringList found;
    QStringList kept;
    if (out.ok) {
        db::ConnectionSpec s = db::specFromServerBox(t.serverBox(), QString(), QString());
        for (const QString& part : qEnvironmentVariable("KAVRO_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
            if (part.startsWith(QLatin1String("user="))) s.user = part.mid(5);
            if (part.startsWith(QLatin1String("password="))) s.password = part.mid(9);
        }
        // Set by hand so that the check reads the newly installed database and not the one of the
        // fixture.
        s.databaseName = database;
        {
            QSqlDatabase c = db::openConnection(s, QStringLiteral("installed"));
            found = breaches(c);
            // The installing role was a member of our roles for the run only.
            kept = column(c, "SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                             "WHERE m.member = '" + installing + "'::regrole");
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("installed"));
    }
    db::setDefaultDatabaseName(tests);
    db::ConnectionSpec creator = db::specFromServerBox(t.serverBox(), QString(), QString());
    for (const QString& part : qEnvironmentVariable("KAVRO_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("user="))) creator.user = part.mid(5);
        if (part.startsWith(QLatin1String("password="))) creator.password = part.mid(9);
    }
    // Runs even when the installation failed, since it may have got as far as creating the
    // database. It comes before DROP ROLE because PostgreSQL refuses to drop a role that still
    // owns objects or holds privileges.
    schema::dropServerDatabase(creator, database);
    db::execDirect(su, "DROP ROLE " + installing);

    // The outcome is checked first: after a failed installation found and kept were never filled,
    // and their emptiness would say nothing.
    QVERIFY2(out.ok, qPrintable(out.error));
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    QCOMPARE(kept, QStringList());
}

QTEST_MAIN(TstServerPrivileges)
#include "tst_serverprivileges.moc"
