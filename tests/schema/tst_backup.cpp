// Backup to CRM/Salvare/zev2004.DAT and restore from it, against a real database of the engine
// under test.

#include "FileModes.h"
#include "Readme.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "core/Session.h"
#include "platform/Db.h"
#include "platform/LongWork.h"
#include "platform/ServerRefusal.h"
#include "platform/SettingsStore.h"
#include "schema/Accounts.h"
#include "schema/Backup.h"
#include "schema/Catalogue.h"
#include "schema/SalvareRestaurare.h"
#include "shell/UserAdmin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

using testsupport::TestDb;

namespace {

const QString kTitle = QStringLiteral("Salvare/Restaurare date");

QString question(const QString& word)
{
    return QStringLiteral("Sunteti sigur ca doriti ") + word +
           QStringLiteral(" datelor? \nDaca nu sunteti sigur de efectul acestei operatii, consulati "
                          "documentatia sau producatorul!");
}

// The rows of RDomenii, read through the session's connection, as "code=name".
QStringList domains()
{
    db::Query q(QStringLiteral("SELECT domeniu, denumire FROM RDomenii ORDER BY domeniu"));
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(0) + '=' + q.text(1);
    return out;
}

// The domains a server backup holds, read from the dump itself: on a server the program makes
// backups but does not restore them.
QStringList domainsInDump(const QString& file)
{
    QProcess dump;
    dump.start(QStringLiteral("pg_restore"), {QStringLiteral("--data-only"), QStringLiteral("--table=rdomenii"),
                                              QStringLiteral("--file=-"), file});
    if (!dump.waitForFinished(120000) || dump.exitCode() != 0) return {QStringLiteral("<pg_restore failed>")};
    const QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split('\n');
    QStringList out;
    int code = -1, name = -1;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("COPY "))) {
            const QString list = line.section('(', 1).section(')', 0, 0);
            const QStringList columns = list.split(QStringLiteral(", "));
            code = columns.indexOf(QStringLiteral("domeniu"));
            name = columns.indexOf(QStringLiteral("denumire"));
            continue;
        }
        if (code < 0) continue;
        if (line == QLatin1String("\\.")) break;
        const QStringList cells = line.split('\t');
        out << cells.value(code) + '=' + cells.value(name);
    }
    out.sort();
    return out;
}

void addDomain(const QString& code, const QString& name)
{
    db::exec(QStringLiteral("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)"), {code, name});
}

// Rows the backup must hold, then changes made after it that a restore must undo.
void arrangeRows()
{
    addDomain(QStringLiteral("D1"), QStringLiteral("Tipar"));
    addDomain(QStringLiteral("D2"), QStringLiteral("O'Brien; DROP TABLE RDomenii -- ăîșțâ"));
}
void changeRows()
{
    db::exec(QStringLiteral("UPDATE RDomenii SET denumire=? WHERE domeniu=?"), {"Schimbat", "D1"});
    db::exec(QStringLiteral("DELETE FROM RDomenii WHERE domeniu=?"), {"D2"});
    addDomain(QStringLiteral("D3"), QStringLiteral("Nou"));
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void run(ScriptedPrompter& p, int mode, ui::Answer answer = ui::Answer::Yes)
{
    p.answers.push_back(answer);
    Module1::Salvare_restaurare(mode);
}

// A backup that must succeed for the test to mean anything: only the question is shown.
bool backedUp(ScriptedPrompter& p)
{
    const size_t before = p.shown.size();
    run(p, 0);
    return p.shown.size() == before + 1 && QFileInfo(backup::backupFile()).size() > 0;
}

// A restore must be the only connection to the database; the fixture steps aside.
void releaseFixture(TestDb& t)
{
    QString name;
    {
        QSqlDatabase f = t.fixture();
        name = f.connectionName();
        f.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Files left in a folder that are not one of the given names.
QStringList strays(const QString& folder, const QStringList& expected)
{
    QStringList out = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& e : expected) out.removeAll(e);
    return out;
}

QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files);
}

// The names the program gives the temporary copies of a file, as a killed run leaves them.
QStringList leftoversOf(const QString& file)
{
    QStringList out;
    for (const char* suffix : {".0123456789ab.tmp", ".0123456789ab.tmp-journal", ".fedcba987654.tmp",
                               ".fedcba987654.tmp-wal", ".fedcba987654.tmp-shm"})
        out << file + QLatin1String(suffix);
    return out;
}

// Files beside it that the program never makes, some of them close to its own names.
QStringList othersBeside(const QString& file)
{
    QStringList out;
    for (const char* suffix : {".bak", ".0123456789ab.tmp.txt", ".0123456789AB.tmp", ".12345.tmp", ".tmp"})
        out << file + QLatin1String(suffix);
    out << QStringLiteral("alta_") + file + QStringLiteral(".0123456789ab.tmp") << QStringLiteral("notite.txt");
    return out;
}

bool plant(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        QFile f(folder + '/' + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, 'x')) != 4096) return false;
    }
    return true;
}

#ifdef Q_OS_UNIX
using testsupport::modeOf;
using testsupport::OpenUmask;

// A backup (mode 0) or a restore (1) is run by a copy of this program that is killed with
// SIGKILL at the first progress tick, when its temporary copy exists.
const char* const kKilledWork = "KAVRO_TEST_KILLED_WORK";

int workKilledHalfway(int mode)
{
    db::setDefaultDatabaseName(qEnvironmentVariable("KAVRO_TEST_KILLED_DATABASE"));
    db::setSessionSpec(db::specFromServerBox(qEnvironmentVariable("KAVRO_TEST_KILLED_SERVER"),
                                             QStringLiteral("ADMIN"), TestDb::kAdminPassword));
    const backup::Tick killed = [] {
        // The process group too, so that a pg_dump at work goes with it.
        if (::getpgrp() == ::getpid()) ::kill(0, SIGKILL);
        ::raise(SIGKILL);
    };
    const backup::Outcome out = mode == 0 ? backup::backUp(killed) : backup::restore(killed);
    std::fprintf(stderr, "the work ended without a tick: %s\n", qPrintable(out.text));
    return 3;
}

// True when the copy died of the signal.
bool killedHalfway(const TestDb& t, int mode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();  // the same user folders
    env.insert(QLatin1String(kKilledWork), QString::number(mode));
    env.insert(QStringLiteral("KAVRO_TEST_KILLED_SERVER"), t.serverBox());
    env.insert(QStringLiteral("KAVRO_TEST_KILLED_DATABASE"), db::defaultDatabaseName());
    child.setProcessEnvironment(env);
    child.setChildProcessModifier([] { ::setpgid(0, 0); });
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    return child.exitStatus() == QProcess::CrashExit;
}
#endif

// ---------------------------------------------------------------------------------------------
// A server backup restored by the server's administrator, as the README tells him.

// The README's restore commands as an administrator pastes them: those of its example that
// restores (--restore), each with its continuation lines.
QStringList readmeRestoreCommands()
{
    return testsupport::readmeExample(QStringLiteral(KAVRO_SOURCE_DIR "/README.md"), QStringLiteral("--restore"));
}

// The README's command that prepares the server (run again, it brings it up to date).
QString readmeInstallCommand()
{
    return testsupport::readmeExample(QStringLiteral(KAVRO_SOURCE_DIR "/README.md"), QStringLiteral("--creator postgres"))
        .value(0);
}

// The README's command for the server under test, the program built beside this test and the
// shop's administrator; empty when one of the README's placeholders is not there.
QString forServerUnderTest(QString command)
{
    const db::ConnectionSpec server = *testsupport::pgServerUnderTest();
    const QString quoted = QStringLiteral("'%1'");
    const QList<QPair<QString, QString>> placeholders{
        {QStringLiteral("KAVRO_CREATOR_PASSWORD=... "),
         QStringLiteral("KAVRO_CREATOR_PASSWORD=") + quoted.arg(server.password) + ' '},
        {QStringLiteral("KAVRO_ADMIN_PASSWORD=... "),
         QStringLiteral("KAVRO_ADMIN_PASSWORD=") + quoted.arg(TestDb::kAdminPassword) + ' '},
        {QStringLiteral("./build/bin/semtravo "), quoted.arg(QStringLiteral(SEMTRAVO_PROGRAM)) + ' '},
        {QStringLiteral(" --server host[:port] "),
         QStringLiteral(" --server %1:%2 ").arg(server.host).arg(server.port)},
        {QStringLiteral(" --creator postgres"), QStringLiteral(" --creator ") + server.user},
    };
    for (const auto& [placeholder, value] : placeholders) {
        if (!command.contains(placeholder)) return QString();
        command.replace(placeholder, value);
    }
    return command;
}

// A connection to the server under test, for as long as it lives: of its superuser to one of its
// databases, or of the login a spec names.
class ServerConnection {
public:
    explicit ServerConnection(const QString& database) : ServerConnection(superuserOf(database)) {}
    explicit ServerConnection(const db::ConnectionSpec& spec)
        : name_(QStringLiteral("server_") + QString::number(QRandomGenerator::global()->generate64(), 36))
    {
        conn_ = db::openConnection(spec, name_);
    }
    ~ServerConnection()
    {
        conn_.close();
        conn_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& get() { return conn_; }
private:
    static db::ConnectionSpec superuserOf(const QString& database)
    {
        db::ConnectionSpec s = *testsupport::pgServerUnderTest();
        s.databaseName = database;
        return s;
    }
    QString name_;
    QSqlDatabase conn_;
};

// A login of the whole server that only this test makes; gone when the guard goes, after the
// databases that name it.
class OwnLogin {
public:
    explicit OwnLogin(const QString& name) : name_(name) { drop(); }
    ~OwnLogin()
    {
        try {
            drop();
        } catch (const db::DbError& e) {
            qWarning() << "login" << name_ << "left on the server:" << e.text();
        }
    }
    OwnLogin(const OwnLogin&) = delete;
    OwnLogin& operator=(const OwnLogin&) = delete;
    void drop()
    {
        ServerConnection c(QStringLiteral("postgres"));
        db::execDirect(c.get(), QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(name_));
    }
private:
    QString name_;
};

// A shop's rows of every kind a restore must bring back: a company, its clients, an offer, an
// invoice, the agents' marks, a user's rights and settings. The agent's login is limited to the
// clients of his code 7 in the company's year.
void arrangeShop(QSqlDatabase f, const QString& agent)
{
    // At the program's level, as "Date generale" adds it: the installer's second run upgrades nothing.
    db::Query(f, "INSERT INTO RSocietati (societate, denumire, upg_nr, upg_data) VALUES (?, ?, ?, ?)")
        .exec({"S1", "Tipografia 'Alfa' ăîșțâ", schema::kLevel, QDate(2024, 1, 5)});
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, tip_agent, utiliz, cod_profit) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    mark.exec({"S1", "2024", 1, "Admin", "Admin", "S", "ADMIN", "02"});
    mark.exec({"S1", "2024", 7, "Popescu", "Ion", "A", agent, "03"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)");
    client.exec({"S1", "2024", "1", "Beta SRL", "7"});
    client.exec({"S1", "2024", "2", "Gamma \"SA\"; --", "8"});
    db::Query(f, "INSERT INTO Oferte (societate, ex_fin, client, data_com, nr_com, culori, diverse, utiliz) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2024", "1", QDate(2024, 2, 10), 5, "4+0", "pliante", agent});
    db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client) VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2024", QDate(2024, 3, 1), "AB", "15", "1"});
    db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, data_inc, data_sf, societate) VALUES (?, ?, ?, ?, ?)")
        .exec({agent, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "S1"});
    db::Query(f, "INSERT INTO PSetari (utiliz, ex_fin, data_inc, data_sf, societate) VALUES (?, ?, ?, ?, ?)")
        .exec({agent, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "S1"});
    db::Query(f, "INSERT INTO Drepturi_acces (utiliz, acces) VALUES (?, ?)").exec({agent, "A"});
}

// Every table of the shop as its owner reads it, each as the ordered text of its rows. The
// logins' marks as the rules read them are left out: the installer makes them again.
QMap<QString, QString> shopRows(QSqlDatabase owner)
{
    QStringList tables;
    db::Query list(owner, "SELECT tablename FROM pg_tables WHERE schemaname = 'public' "
                          "AND tablename <> 'kavro_marci_login' ORDER BY tablename");
    for (list.exec(); list.next();) tables << list.text(0);
    QMap<QString, QString> out;
    for (const QString& table : tables) {
        db::Query rows(owner, QStringLiteral("SELECT coalesce(string_agg(t::text, E'\\n' ORDER BY t::text), '') "
                                             "FROM public.%1 t").arg(table));
        out[table] = rows.exec().next() ? rows.text(0) : QStringLiteral("<not read>");
    }
    return out;
}

QStringList tablesThatDiffer(const QMap<QString, QString>& a, const QMap<QString, QString>& b)
{
    QStringList out;
    QStringList names = a.keys() + b.keys();
    names.removeDuplicates();
    for (const QString& name : names)
        if (a.value(name, QStringLiteral("<none>")) != b.value(name, QStringLiteral("<none>"))) out << name;
    out.sort();
    return out;
}

// The database's definitions as the server's superuser dumps them: tables, rights, functions,
// triggers and row policies with the logins they name.
QStringList definitions(const QString& database)
{
    const db::ConnectionSpec server = *testsupport::pgServerUnderTest();
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), server.password);
    dump.setProcessEnvironment(env);
    dump.start(QStringLiteral("pg_dump"), {QStringLiteral("--schema-only"), QStringLiteral("-h"), server.host,
                                           QStringLiteral("-p"), QString::number(server.port), QStringLiteral("-U"),
                                           server.user, database});
    if (!dump.waitForFinished(120000) || dump.exitCode() != 0) return {QStringLiteral("<pg_dump failed>")};
    QStringList out;
    // A dump's own random key is no definition.
    for (const QString& line : QString::fromUtf8(dump.readAllStandardOutput()).split('\n'))
        if (!line.startsWith(QLatin1String("\\restrict")) && !line.startsWith(QLatin1String("\\unrestrict"))) out << line;
    return out;
}

// The lines one list has and the other lacks, "-" for the first's, "+" for the second's.
QStringList linesThatDiffer(QStringList a, QStringList b)
{
    QStringList out;
    a.sort();
    b.sort();
    for (const QString& line : a)
        if (!b.contains(line)) out << '-' + line;
    for (const QString& line : b)
        if (!a.contains(line)) out << '+' + line;
    return out;
}

// The clients a login reads through the session, as the server's rules let him.
QStringList clientsRead()
{
    db::Query q(QStringLiteral("SELECT client FROM RClienti ORDER BY client"));
    QStringList out;
    for (q.exec(); q.next();) out << q.text(0);
    return out;
}

struct ShellRun {
    int exitCode = -1;
    QString said;
};

// Runs commands through the shell in `folder`, as pasted: a failing line does not stop the next.
// `meanwhile` is called again and again while they run, with the shell's process id.
ShellRun runShell(const QStringList& commands, const QString& folder,
                  const std::function<void(qint64 shell)>& meanwhile = {})
{
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGSERVICE"));
    env.remove(QStringLiteral("PGPASSWORD"));
    sh.setProcessEnvironment(env);
    sh.setWorkingDirectory(folder);
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), commands.join('\n')});
    if (meanwhile) {
        QElapsedTimer running;
        running.start();
        while (!sh.waitForFinished(20) && sh.state() != QProcess::NotRunning && running.elapsed() < 300000)
            meanwhile(sh.processId());
    }
    if (sh.state() != QProcess::NotRunning && !sh.waitForFinished(300000)) {
        sh.kill();
        sh.waitForFinished();
        return {-1, QStringLiteral("timed out")};
    }
    const QString said = QString::fromLocal8Bit(sh.readAll());
    return {sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1, said};
}

// A dump of a database taken by the server's superuser, -Fc unless `options` say otherwise;
// empty when made, else why not.
QString superuserDump(const QString& database, const QString& file, const QStringList& options = {})
{
    const db::ConnectionSpec server = *testsupport::pgServerUnderTest();
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), server.password);
    dump.setProcessEnvironment(env);
    dump.start(QStringLiteral("pg_dump"),
               QStringList{QStringLiteral("-Fc")} + options +
                   QStringList{QStringLiteral("-h"), server.host, QStringLiteral("-p"), QString::number(server.port),
                               QStringLiteral("-U"), server.user, QStringLiteral("-f"), file, database});
    if (!dump.waitForFinished(120000)) return QStringLiteral("pg_dump timed out");
    return dump.exitCode() == 0 ? QString() : QString::fromLocal8Bit(dump.readAllStandardError());
}

// The installer works on the database zev2004: the test's database bears that name while the
// README's command runs, and its own again after. Nobody may be connected to it either time.
class NamedAsTheShop {
public:
    static inline const QString kShop = QStringLiteral("zev2004");
    explicit NamedAsTheShop(const QString& own) : own_(own) { rename(own_, kShop); }
    ~NamedAsTheShop()
    {
        try {
            rename(kShop, own_);
        } catch (const db::DbError& e) {
            qWarning() << "database" << kShop << "left on the server:" << e.text();
        }
    }
    NamedAsTheShop(const NamedAsTheShop&) = delete;
    NamedAsTheShop& operator=(const NamedAsTheShop&) = delete;
    // A login of the server connected to it.
    static db::ConnectionSpec login(const QString& user, const QString& password)
    {
        db::ConnectionSpec s = *testsupport::pgServerUnderTest();
        s.databaseName = kShop;
        s.user = user;
        s.password = password;
        return s;
    }
    // The server's databases whose name begins with the shop's: the shop's alone, else a copy
    // of its data left behind.
    static QStringList databases()
    {
        ServerConnection c(QStringLiteral("postgres"));
        db::Query q(c.get(),
                    QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'zev2004%' ORDER BY 1"));
        QStringList out;
        for (q.exec(); q.next();) out << q.text(0);
        return out;
    }
    // Whether a restore is half-way: the shop's database closed to logins, its copy beside it.
    static bool restoreHalfWay()
    {
        ServerConnection c(QStringLiteral("postgres"));
        db::Query q(c.get(), QStringLiteral("SELECT count(*) FILTER (WHERE datname = ? AND NOT datallowconn), count(*) "
                                            "FROM pg_database WHERE datname LIKE 'zev2004%'"));
        return q.exec({kShop}).next() && q.value(0).toInt() == 1 && q.value(1).toInt() > 1;
    }
private:
    static void rename(const QString& from, const QString& to)
    {
        ServerConnection c(QStringLiteral("postgres"));
        db::execDirect(c.get(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(from, to));
    }
    QString own_;
};

// A login who tries, again and again while a restore runs, to log in and add a domain, from the
// moment the restore has made its new database: the domains he added, and what he was told when
// he could not.
struct LoginMeanwhile {
    db::ConnectionSpec login;
    QStringList added, told;
    bool begun = false;
    void attempt()
    {
        if (!begun && NamedAsTheShop::databases().size() < 2) return;
        begun = true;
        const QString code = QStringLiteral("W%1").arg(added.size() + told.size());
        try {
            ServerConnection c(login);
            db::Query(c.get(), QStringLiteral("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)"))
                .exec({code, QStringLiteral("Scris in timpul restaurarii")});
            added << code;
        } catch (const db::DbError& e) {
            told << e.text();
        }
    }
};

#ifdef Q_OS_UNIX
// The processes a process has started, as the system lists them.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> out;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.value(1).toLongLong() == parent) out << entry.toLongLong();
    }
    return out;
}

// A signal sent once to the README's restore half-way, to the program and the tool it runs, as a
// terminal sends one to its job: while pg_restore fills the copy, or while the program works on
// the server itself.
struct InterruptHalfWay {
    int signal = 0;
    bool filling = false;
    bool sent = false;
    void attempt(qint64 shell)
    {
        if (sent) return;
        const QList<qint64> program = childrenOf(shell);
        if (program.size() != 1) return;
        const QList<qint64> tools = childrenOf(program.first());
        if (tools.isEmpty() == filling || !NamedAsTheShop::restoreHalfWay()) return;
        for (const qint64 tool : tools) ::kill(pid_t(tool), signal);
        ::kill(pid_t(program.first()), signal);
        sent = true;
    }
};
#endif

// The server's own maintenance as it may meet a restore: once the restored tables are in the new
// database, it holds one of them as its ANALYZE does, and when the installer's step waits for that
// table, asks for one the step holds. The server breaks the deadlock by failing the one that has
// waited longer, the step.
struct MaintenanceMeanwhile {
    std::optional<ServerConnection> held;
    QElapsedTimer holding;
    bool done = false;
    bool stepWasTheVictim = false;
    void attempt()
    {
        if (done) return;
        if (!held) {
            const QStringList names = NamedAsTheShop::databases();
            if (names.size() < 2) return;
            try {
                held.emplace(names.last());
            } catch (const db::DbError&) {
                return;  // not yet open to its creator
            }
            if (!db::Query(held->get(), QStringLiteral("SELECT 1 FROM pg_tables WHERE tablename = 'rdomenii'")).exec().next()) {
                held.reset();
                return;
            }
            db::execDirect(held->get(), QStringLiteral("BEGIN"));
            db::execDirect(held->get(), QStringLiteral("LOCK TABLE public.rdomenii IN SHARE UPDATE EXCLUSIVE MODE"));
            holding.start();
            return;
        }
        const bool stepWaits =
            db::Query(held->get(), QStringLiteral("SELECT 1 FROM pg_locks WHERE NOT granted AND database = "
                                                  "(SELECT oid FROM pg_database WHERE datname = current_database()) "
                                                  "AND relation = 'public.rdomenii'::regclass"))
                .exec()
                .next();
        if (!stepWaits && holding.elapsed() < 20000) return;
        if (stepWaits) {
            try {
                db::execDirect(held->get(), QStringLiteral("LOCK TABLE public.ragenti IN SHARE UPDATE EXCLUSIVE MODE"));
                stepWasTheVictim = true;
            } catch (const db::DbError&) {
                // The server failed this side instead.
            }
        }
        db::execDirect(held->get(), QStringLiteral("ROLLBACK"));
        held.reset();
        done = true;
    }
};

}  // namespace

class TstBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init();
    void cleanup() { root_.reset(); }

    void restoreBringsBackTheRowsOfTheBackup();
    void answeringNoDoesNothing_data();
    void answeringNoDoesNothing();
    void badBackupFileIsRefused_data();
    void badBackupFileIsRefused();
    void restoreRefusedWhileAnotherConnectionIsOpen();
    void serverRestoreThatFailsHalfwayChangesNothing();
    void backupOfManyRowsIsComplete();
    void failedBackupIsReportedAndKeepsThePreviousOne_data();
    void failedBackupIsReportedAndKeepsThePreviousOne();
    void secondLongWorkIsNotStarted();
    void embeddedAccountsComeBackFromTheBackup();
    void embeddedRestoreWithoutAdminInTheBackup_data();
    void embeddedRestoreWithoutAdminInTheBackup();
    void embeddedPasswordChangedSinceTheBackup();
    void leftoversOfKilledRunsAreRemoved_data();
    void leftoversOfKilledRunsAreRemoved();
    void runKilledHalfwayIsClearedByTheNext_data();
    void runKilledHalfwayIsClearedByTheNext();
    void copyOfARunningBackupIsLeftAlone();
    void filesAreForTheOwnerOnly();
    void serverRestoreAsTheReadmeSays_data();
    void serverRestoreAsTheReadmeSays();
    void loginInTheInstantOfTheSwapIsToldARestoreRuns();
    void serverRestoreOfABadFileChangesNothing_data();
    void serverRestoreOfABadFileChangesNothing();
    void serverRestoreKilledHalfwayIsUndoneByTheNextRun_data();
    void serverRestoreKilledHalfwayIsUndoneByTheNextRun();

private:
    std::unique_ptr<QTemporaryDir> root_;
};

void TstBackup::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    settings::write(QStringLiteral("Disc"), root_->path());
}

void TstBackup::restoreBringsBackTheRowsOfTheBackup()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    const QStringList saved = domains();

    QVERIFY(backedUp(p));
    QCOMPARE(backup::backupFile(), root_->path() + QStringLiteral("/CRM/Salvare/zev2004.DAT"));
    QVERIFY(QFileInfo(backup::backupFile()).size() > 0);
    // The question is the only thing shown: no message reports success.
    QCOMPARE(p.texts(), QStringList{question(QStringLiteral("SALVAREA"))});
    QCOMPARE(p.shown[0].title, kTitle);
    QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
    QCOMPARE(p.shown[0].buttons, ui::Buttons::YesNo);

    changeRows();
    QVERIFY(domains() != saved);
    releaseFixture(t);
    p.shown.clear();
    run(p, 1);
    if (t.engine() == db::Engine::Postgres) {
        // The tables belong to a role nobody logs in as: the server's administrator restores.
        QCOMPARE(p.texts(), QStringList{backup::kServerRestoreText});
        QVERIFY(domains() != saved);
        return;
    }
    QCOMPARE(p.texts(), QStringList{question(QStringLiteral("RESTAURAREA"))});
    // Read through the session, which the restore opened again.
    QCOMPARE(domains(), saved);
    // The restored database takes new rows as before.
    addDomain(QStringLiteral("D9"), QStringLiteral("Dupa"));

    QCOMPARE(strays(QFileInfo(backup::backupFile()).absolutePath(), {"zev2004.DAT"}), QStringList());
    if (t.engine() == db::Engine::Sqlite) {
        const QFileInfo dbFile(db::sessionSpec().sqlitePath);
        QCOMPARE(strays(dbFile.absolutePath(), {dbFile.fileName(), dbFile.fileName() + "-wal",
                                                dbFile.fileName() + "-shm"}),
                 QStringList());
    }
}

void TstBackup::answeringNoDoesNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("backup") << 0;
    QTest::newRow("restore") << 1;
}

void TstBackup::answeringNoDoesNothing()
{
    QFETCH(int, mode);
    TestDb t;
    if (mode == 1 && t.engine() == db::Engine::Postgres) QSKIP("on a server the administrator restores");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    QByteArray before;
    if (mode == 1) {
        QVERIFY(backedUp(p));
        before = contents(backup::backupFile());
        QVERIFY(!before.isEmpty());
        changeRows();
        releaseFixture(t);
    }
    const QStringList rows = domains();
    p.shown.clear();

    run(p, mode, ui::Answer::No);
    QCOMPARE(p.shown.size(), size_t(1));
    QCOMPARE(domains(), rows);
    if (mode == 0) {
        QVERIFY(!QFile::exists(backup::backupFile()));
    } else {
        QCOMPARE(contents(backup::backupFile()), before);
    }
}

void TstBackup::badBackupFileIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("asked");  // false: refused before the question
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("cut in half") << "truncate" << true;
    QTest::newRow("not a backup") << "foreign" << true;
    QTest::newRow("empty") << "empty" << true;
}

void TstBackup::badBackupFileIsRefused()
{
    QFETCH(QString, damage);
    QFETCH(bool, asked);
    TestDb t;
    if (t.engine() == db::Engine::Postgres) QSKIP("on a server the administrator restores");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    QVERIFY(backedUp(p));
    changeRows();
    const QStringList changed = domains();
    releaseFixture(t);

    const QString file = backup::backupFile();
    if (damage == "missing") {
        QVERIFY(QFile::remove(file));
    } else {
        QFile f(file);
        if (damage == "truncate") {
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (damage == "foreign") f.write("Oferta 12 buc. - nu este o salvare\n");
        }
    }
    p.shown.clear();
    run(p, 1);

    QCOMPARE(p.shown.size(), size_t(asked ? 2 : 1));
    const auto& refusal = p.shown.back();
    QCOMPARE(refusal.icon, ui::Icon::Critical);
    QVERIFY2(refusal.text.contains(QDir::toNativeSeparators(file)), qPrintable(refusal.text));
    QVERIFY2(refusal.text.endsWith(QStringLiteral("restaurarea nu s-a facut.")), qPrintable(refusal.text));
    // The session still works, on the database as it was.
    QCOMPARE(domains(), changed);
}

void TstBackup::restoreRefusedWhileAnotherConnectionIsOpen()
{
    TestDb t;
    if (t.engine() == db::Engine::Postgres) QSKIP("on a server the administrator restores");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    QVERIFY(backedUp(p));
    changeRows();
    const QStringList changed = domains();
    // Another workstation (here the fixture) has the database open.
    QVERIFY(db::Query(t.fixture(), QStringLiteral("SELECT count(*) FROM RDomenii")).exec().next());

    p.shown.clear();
    run(p, 1);
    QVERIFY(!p.shown.empty());
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QVERIFY2(p.shown.back().text.contains(QStringLiteral("restaurarea")), qPrintable(p.shown.back().text));
    QCOMPARE(domains(), changed);
    // The other connection goes on working on the same database.
    addDomain(QStringLiteral("D8"), QStringLiteral("Vazut"));
    QVERIFY(db::Query(t.fixture(), QStringLiteral("SELECT 1 FROM RDomenii WHERE domeniu='D8'")).exec().next());
}

void TstBackup::serverRestoreThatFailsHalfwayChangesNothing()
{
    TestDb t;
    QSKIP("on a server the administrator restores; the embedded database is replaced in one step");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    QVERIFY(backedUp(p));
    changeRows();
    const QStringList changed = domains();
    db::exec(QStringLiteral("INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)"), {"TX", "Dupa"});
    // An object of someone else's that hangs on a table: dropping that table fails halfway
    // through the restore, after other tables were already replaced.
    db::execDirect(t.fixture(), QStringLiteral("CREATE VIEW v_domenii AS SELECT * FROM RDomenii"));
    releaseFixture(t);

    p.shown.clear();
    run(p, 1);
    QCOMPARE(p.shown.size(), size_t(2));
    QVERIFY2(p.shown.back().text.startsWith(QStringLiteral("Eroare:")), qPrintable(p.shown.back().text));
    QVERIFY2(p.shown.back().text.contains(QStringLiteral("Restaurarea datelor nu s-a facut")),
             qPrintable(p.shown.back().text));
    QCOMPARE(domains(), changed);
    // A table the restore had already replaced is back as it was before the restore.
    QCOMPARE(db::scalar(QStringLiteral("SELECT denumire FROM RTipContact WHERE contact=?"), {"TX"}).toString(),
             QStringLiteral("Dupa"));
}

void TstBackup::backupOfManyRowsIsComplete()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    {
        db::Transaction tx;
        db::Query q(QStringLiteral("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)"));
        for (int i = 0; i < 10000; ++i)
            q.exec({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("Domeniul 'nr.' %1 ăș").arg(i)});
        tx.commit();
    }
    const QStringList saved = domains();
    QVERIFY(saved.size() >= 10000);
    QVERIFY(backedUp(p));
    if (t.engine() == db::Engine::Postgres) {
        QCOMPARE(domainsInDump(backup::backupFile()), saved);
        return;
    }
    db::exec(QStringLiteral("DELETE FROM RDomenii"));
    releaseFixture(t);
    run(p, 1);
    QCOMPARE(p.shown.size(), size_t(2));
    QCOMPARE(domains(), saved);
}

void TstBackup::failedBackupIsReportedAndKeepsThePreviousOne_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("backup folder is a file") << "folder";
    QTest::newRow("backup file is a folder") << "target";
    QTest::newRow("server refuses the copy") << "server";
    QTest::newRow("a supervisor whose mark is an agent's") << "limited";
}

void TstBackup::failedBackupIsReportedAndKeepsThePreviousOne()
{
    QFETCH(QString, obstacle);
    TestDb t;
    if ((obstacle == "server" || obstacle == "limited") && t.engine() == db::Engine::Sqlite)
        QSKIP("the embedded database is copied by the program itself");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    const QString file = backup::backupFile();
    const QString folder = QFileInfo(file).absolutePath();
    QByteArray previous;
    if (obstacle == "folder") {
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (obstacle == "target") {
        QVERIFY(QDir().mkpath(file + "/ceva"));
    } else if (obstacle == "limited") {
        QVERIFY(backedUp(p));
        previous = contents(file);
        QVERIFY(!previous.isEmpty());
        // Made a supervisor, his mark still an agent's: the server's rules show him his own clients.
        const QString supervisor = QStringLiteral("SUPERVIZOR_A");
        t.addUser(supervisor, QStringLiteral("parola-supervizor"));
        t.addRights(supervisor, QStringLiteral("S"));
        db::Query(t.fixture(), "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, tip_agent, utiliz) "
                               "VALUES ('S1', '2024', 7, 'Popescu', 'Ion', 'A', ?)")
            .exec({supervisor});
        db::Query client(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)");
        client.exec({"S1", "2024", "1", "Al lui", "7"});
        client.exec({"S1", "2024", "2", "Al altuia", "8"});
        t.openSession(supervisor, QStringLiteral("parola-supervizor"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT count(*) FROM RClienti")).toInt(), 1);
        p.shown.clear();
    } else {
        QVERIFY(backedUp(p));
        previous = contents(file);
        QVERIFY(!previous.isEmpty());
        changeRows();
        // The server turns the copying program away: its password is no longer the session's.
        db::ConnectionSpec wrong = db::sessionSpec();
        wrong.password += QStringLiteral("x");
        db::setSessionSpec(wrong);
        p.shown.clear();
    }

    run(p, 0);
    QCOMPARE(p.shown.size(), size_t(2));
    // A backup refused says why, not as an error.
    if (obstacle == "limited")
        QVERIFY2(p.shown.back().text.contains(QStringLiteral("S1/2024")), qPrintable(p.shown.back().text));
    else
        QVERIFY2(p.shown.back().text.startsWith(QStringLiteral("Eroare:")), qPrintable(p.shown.back().text));
    QVERIFY2(p.shown.back().text.contains(QStringLiteral("Salvarea datelor nu s-a facut")),
             qPrintable(p.shown.back().text));
    if (obstacle == "folder") {
        QVERIFY(QFileInfo(folder).isFile());
    } else if (obstacle == "target") {
        QVERIFY(QFileInfo(file).isDir());
        QCOMPARE(strays(folder, {}), QStringList());
    } else {
        QCOMPARE(contents(file), previous);
        QCOMPARE(strays(folder, {"zev2004.DAT"}), QStringList());
    }
}

void TstBackup::secondLongWorkIsNotStarted()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    LongWork other(QStringLiteral("Alta lucrare"), 0);
    QVERIFY(other.started());
    run(p, 0);
    QCOMPARE(p.texts(), QStringList{LongWork::alreadyRunningText()});
    QVERIFY(!QFile::exists(backup::backupFile()));
}

void TstBackup::embeddedAccountsComeBackFromTheBackup()
{
    TestDb t;
    if (t.engine() != db::Engine::Sqlite) QSKIP("the server keeps its accounts outside the database");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    t.addUser(QStringLiteral("ION"), QStringLiteral("veche"));
    QVERIFY(backedUp(p));
    accounts::setPassword(t.fixture(), QStringLiteral("ION"), QStringLiteral("noua"));
    t.addUser(QStringLiteral("MARIA"), QStringLiteral("m"));
    releaseFixture(t);
    run(p, 1);
    QCOMPARE(p.shown.size(), size_t(2));

    QCOMPARE(accounts::list(db::connection()), (QStringList{"ADMIN", "ION"}));
    auto canLogIn = [&](const QString& user, const QString& password) {
        try {
            db::openConnection(db::specFromServerBox(t.serverBox(), user, password), "probe").close();
            QSqlDatabase::removeDatabase("probe");
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };
    QVERIFY(canLogIn("ION", "veche"));
    QVERIFY(!canLogIn("ION", "noua"));
    QVERIFY(canLogIn("ADMIN", TestDb::kAdminPassword));
}

void TstBackup::embeddedRestoreWithoutAdminInTheBackup_data()
{
    QTest::addColumn<QString>("restorer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("ADMIN restores") << "ADMIN" << true;
    QTest::newRow("another user restores") << "ION" << false;
}

void TstBackup::embeddedRestoreWithoutAdminInTheBackup()
{
    QFETCH(QString, restorer);
    QFETCH(bool, restored);
    TestDb t;
    if (t.engine() != db::Engine::Sqlite) QSKIP("the server keeps its accounts outside the database");
    t.addUser(QStringLiteral("ION"), QStringLiteral("parola-ion"));
    const QString password = restorer == "ADMIN" ? TestDb::kAdminPassword : QStringLiteral("parola-ion");
    db::closeAll();
    db::setSessionSpec(db::specFromServerBox(t.serverBox(), restorer, password));
    db::connection();
    ScriptedPrompter p;
    arrangeRows();
    const QStringList saved = domains();
    accounts::remove(t.fixture(), QStringLiteral("ADMIN"));
    QVERIFY(backedUp(p));
    accounts::createOrUpdate(t.fixture(), QStringLiteral("ADMIN"), QStringLiteral("alta"));
    changeRows();
    const QStringList changed = domains();
    releaseFixture(t);

    p.shown.clear();
    run(p, 1);
    QCOMPARE(p.shown.size(), size_t(restored ? 1 : 2));
    if (restored) {
        QCOMPARE(domains(), saved);
        // ADMIN comes back with the password he restored with, not one built into the program.
        db::closeAll();
        db::setSessionSpec(db::specFromServerBox(t.serverBox(), "ADMIN", TestDb::kAdminPassword));
        db::connection();
    } else {
        QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
        QCOMPARE(domains(), changed);
        QVERIFY(accounts::exists(db::connection(), "ADMIN"));
    }
}

void TstBackup::embeddedPasswordChangedSinceTheBackup()
{
    TestDb t;
    if (t.engine() != db::Engine::Sqlite) QSKIP("the server keeps its accounts outside the database");
    t.openSessionAsAdmin();
    Module1::Conectat = true;
    ScriptedPrompter p;
    arrangeRows();
    const QStringList saved = domains();
    QVERIFY(backedUp(p));
    // ADMIN changes his password and logs in with the new one.
    accounts::setPassword(t.fixture(), QStringLiteral("ADMIN"), QStringLiteral("noua"));
    releaseFixture(t);
    db::closeAll();
    db::setSessionSpec(db::specFromServerBox(t.serverBox(), "ADMIN", "noua"));
    changeRows();

    p.shown.clear();
    run(p, 1);
    // The data are back, but the session's password is not the backup's: the user is told.
    QCOMPARE(p.shown.size(), size_t(2));
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QVERIFY2(p.shown.back().text.startsWith(QStringLiteral("Datele au fost restaurate")),
             qPrintable(p.shown.back().text));
    QVERIFY(!Module1::Conectat);
    db::closeAll();
    db::setSessionSpec(db::specFromServerBox(t.serverBox(), "ADMIN", TestDb::kAdminPassword));
    QCOMPARE(domains(), saved);
}

void TstBackup::leftoversOfKilledRunsAreRemoved_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("backup") << 0;
    QTest::newRow("restore") << 1;
}

void TstBackup::leftoversOfKilledRunsAreRemoved()
{
    QFETCH(int, mode);
    TestDb t;
    if (mode == 1 && t.engine() == db::Engine::Postgres) QSKIP("on a server the administrator restores");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    const QStringList saved = domains();
    if (mode == 1) QVERIFY(backedUp(p));

    // Both runs clear both places: the backups' folder and, on SQLite, the database's.
    struct Place {
        QString folder;
        QStringList files;  // what belongs there after the run
    };
    const QFileInfo backupFile(backup::backupFile());
    QList<Place> places{{backupFile.absolutePath(), {backupFile.fileName()}}};
    if (t.engine() == db::Engine::Sqlite) {
        const QFileInfo dbFile(db::sessionSpec().sqlitePath);
        places.append({dbFile.absolutePath(),
                       {dbFile.fileName(), dbFile.fileName() + "-wal", dbFile.fileName() + "-shm"}});
    }
    for (Place& place : places) {
        const QString file = place.files.first();
        QVERIFY(QDir().mkpath(place.folder));
        QVERIFY(plant(place.folder, leftoversOf(file)));
        QVERIFY(plant(place.folder, othersBeside(file)));
        place.files += othersBeside(file);
    }
    if (mode == 1) {
        changeRows();
        releaseFixture(t);
    }

    p.shown.clear();
    run(p, mode);
    QCOMPARE(p.texts().size(), 1);  // the question only
    for (const Place& place : places) {
        QCOMPARE(strays(place.folder, place.files), QStringList());
        for (const QString& other : othersBeside(place.files.first()))
            QVERIFY2(QFileInfo::exists(place.folder + '/' + other), qPrintable(other));
    }
    if (mode == 0 && t.engine() == db::Engine::Postgres) {
        QCOMPARE(domainsInDump(backup::backupFile()), saved);
        return;
    }
    if (mode == 0) {
        changeRows();
        releaseFixture(t);
        run(p, 1);
    }
    QCOMPARE(domains(), saved);
}

void TstBackup::runKilledHalfwayIsClearedByTheNext_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("backup") << 0;
    QTest::newRow("restore") << 1;
}

void TstBackup::runKilledHalfwayIsClearedByTheNext()
{
#ifndef Q_OS_UNIX
    QSKIP("kill -9 is a Unix signal");
#else
    QFETCH(int, mode);
    TestDb t;
    if (mode == 1 && t.engine() == db::Engine::Postgres) QSKIP("a server restore makes no copy of its own");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    QVERIFY(backedUp(p));
    const QByteArray previous = contents(backup::backupFile());
    QStringList expected;  // rows after the next run
    QString folder;        // where the killed run left its copy
    if (mode == 0) {
        addDomain(QStringLiteral("D5"), QStringLiteral("Dupa salvare"));
        expected = domains();
        folder = QFileInfo(backup::backupFile()).absolutePath();
    } else {
        expected = domains();
        changeRows();
        releaseFixture(t);
        folder = QFileInfo(db::sessionSpec().sqlitePath).absolutePath();
    }

    QVERIFY(killedHalfway(t, mode));
    QVERIFY2(!copiesIn(folder).isEmpty(), "the killed run left no copy behind");
    QCOMPARE(contents(backup::backupFile()), previous);

    p.shown.clear();
    run(p, mode);
    QCOMPARE(p.texts().size(), 1);  // the question only: the dead run's lock is taken over
    QCOMPARE(copiesIn(folder), QStringList());
    QCOMPARE(strays(QFileInfo(backup::backupFile()).absolutePath(), {"zev2004.DAT"}), QStringList());
    if (mode == 0 && t.engine() == db::Engine::Postgres) {
        QCOMPARE(domainsInDump(backup::backupFile()), expected);
        return;
    }
    if (mode == 0) {
        changeRows();
        releaseFixture(t);
        run(p, 1);
    }
    QCOMPARE(domains(), expected);
#endif
}

void TstBackup::copyOfARunningBackupIsLeftAlone()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    const QStringList saved = domains();
    const QString folder = QFileInfo(backup::backupFile()).absolutePath();
    std::optional<backup::Outcome> second;
    QStringList copiesBefore, copiesAfter;
    // A second backup starts while the first one has its copy half made.
    const backup::Outcome first = backup::backUp([&] {
        if (second) return;
        copiesBefore = copiesIn(folder);
        second = backup::backUp();
        copiesAfter = copiesIn(folder);
    });
    QVERIFY2(first.kind == backup::Outcome::Kind::Done, qPrintable(first.text));
    QVERIFY(second);
    QCOMPARE(second->kind, backup::Outcome::Kind::Refused);
    QVERIFY2(second->text.contains(QStringLiteral("este in curs")), qPrintable(second->text));
    QCOMPARE(copiesBefore.size(), 1);
    QCOMPARE(copiesAfter, copiesBefore);

    if (t.engine() == db::Engine::Postgres) {
        QCOMPARE(domainsInDump(backup::backupFile()), saved);
        return;
    }
    changeRows();
    releaseFixture(t);
    run(p, 1);
    QCOMPARE(p.texts().size(), 1);
    QCOMPARE(domains(), saved);
}

void TstBackup::filesAreForTheOwnerOnly()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    arrangeRows();
    const QStringList saved = domains();
    const OpenUmask open;
    const QString file = backup::backupFile();
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(!QFileInfo::exists(folder));

    QVERIFY(backedUp(p));
    QCOMPARE(modeOf(folder), QStringLiteral("700"));
    QCOMPARE(modeOf(file), QStringLiteral("600"));

    // A backup that an older version left open to everyone.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
    if (t.engine() == db::Engine::Sqlite) {
        changeRows();
        releaseFixture(t);
        p.shown.clear();
        run(p, 1);
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(domains(), saved);
        addDomain(QStringLiteral("D7"), QStringLiteral("Scris"));  // the -wal and -shm are made
        const QString database = db::sessionSpec().sqlitePath;
        for (const char* suffix : {"", "-wal", "-shm"})
            QVERIFY2(modeOf(database + suffix) == QLatin1String("600"),
                     qPrintable(database + suffix + ": " + modeOf(database + suffix)));
    }
    QVERIFY(backedUp(p));
    QCOMPARE(modeOf(file), QStringLiteral("600"));
#endif
}

void TstBackup::serverRestoreAsTheReadmeSays_data()
{
    QTest::addColumn<QString>("made");         // "program", or the superuser's pg_dump -Fc or -Fd
    QTest::addColumn<bool>("newServer");       // else the same database, its rows changed since
    QTest::addColumn<bool>("newerServer");     // the server has gained a table since the backup
    QTest::addColumn<QString>("meanwhile");    // "login": a login tries to log in and write while it runs;
                                                // "maintenance": the server's maintenance meets its step
    QTest::newRow("program's backup, same database") << "program" << false << false << "";
    QTest::newRow("program's backup, new server") << "program" << true << false << "";
    QTest::newRow("superuser's dump, same database") << "superuser" << false << false << "";
    QTest::newRow("superuser's dump, new server") << "superuser" << true << false << "";
    QTest::newRow("program's backup, server upgraded since") << "program" << false << true << "";
    QTest::newRow("superuser's dump, new server of a newer version") << "superuser" << true << true << "";
    QTest::newRow("superuser's dump in directory format") << "directory" << false << false << "";
    QTest::newRow("program's backup, a login trying to work meanwhile") << "program" << false << false << "login";
    QTest::newRow("program's backup, the server's maintenance in a deadlock with it")
        << "program" << false << false << "maintenance";
}

void TstBackup::serverRestoreAsTheReadmeSays()
{
    QFETCH(QString, made);
    QFETCH(bool, newServer);
    QFETCH(bool, newerServer);
    QFETCH(QString, meanwhile);
    const bool loginTries = meanwhile == QLatin1String("login");
    const QString agent = QStringLiteral("RESTAURAT");  // a login of the whole server: this test's own
    std::optional<OwnLogin> login;
    if (testsupport::pgServerUnderTest()) login.emplace(agent);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database is restored from the program");
    const db::ConnectionSpec server = *testsupport::pgServerUnderTest();
    const QString database = db::defaultDatabaseName();

    // One command does the whole restore: as the README has it, for this server.
    const QStringList commands = readmeRestoreCommands();
    QCOMPARE(commands.size(), qsizetype(1));
    const QString command = forServerUnderTest(commands.first());
    QVERIFY2(!command.isEmpty(), qPrintable(commands.first()));

    t.addUser(agent, QStringLiteral("parola-restaurat"));
    arrangeShop(t.fixture(), agent);
    t.openSessionAsAdmin();
    arrangeRows();
    const QMap<QString, QString> saved = shopRows(t.fixture());
    QVERIFY(saved.value(QStringLiteral("rclienti")).contains(QStringLiteral("Gamma")));
    const QStringList installed = definitions(database);
    QVERIFY(installed.filter(QStringLiteral("CREATE POLICY")).join('\n').contains('"' + agent + '"'));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("zev2004.DAT"));
    if (made == QLatin1String("program")) {
        ScriptedPrompter p;
        QVERIFY(backedUp(p));
        QVERIFY(QFile::copy(backup::backupFile(), file));
    } else {
        const QString failed =
            superuserDump(database, file, made == QLatin1String("directory") ? QStringList{"-Fd"} : QStringList{});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    if (newServer) {
        // The server is gone with its database and its logins; the installer makes a new one.
        db::closeAll();
        releaseFixture(t);
        schema::dropServerDatabase(server, database);
        login->drop();
        t.install();
    }
    if (newerServer) {
        // As a newer installer lays the next technology: one more row table, held by the rows' rule.
        db::execDirect(t.fixture(), "CREATE TABLE public.oferte_noua (societate text, ex_fin text, data_com date, "
                                    "nr_com bigint, pret numeric)");
        db::execDirect(t.fixture(), "CREATE TRIGGER kavro_validat BEFORE INSERT OR UPDATE OR DELETE ON public.oferte_noua "
                                    "FOR EACH ROW EXECUTE FUNCTION public.kavro_randuri_validate('oferte', 'randuri')");
        db::execDirect(t.fixture(), "INSERT INTO public.oferte_noua VALUES ('S1', '2024', '2024-02-10', 5, 10)");
    }
    if (!newServer) {
        changeRows();
        db::exec(QStringLiteral("DELETE FROM RFacturi"));
        db::exec(QStringLiteral("UPDATE RClienti SET denumire=? WHERE client=?"), {"Schimbat", "1"});
    }
    db::closeAll();
    QVERIFY(!tablesThatDiffer(saved, shopRows(t.fixture())).isEmpty());
    releaseFixture(t);

    ShellRun restored;
    {
        NamedAsTheShop named(database);
        if (!newServer) {
            // A limited agent still logged in on the same server: he is named and nothing is done.
            ServerConnection meanwhile(NamedAsTheShop::login(agent, QStringLiteral("parola-restaurat")));
            const ShellRun refused = runShell({command}, folder.path());
            QVERIFY2(refused.exitCode > 0, qPrintable(refused.said));
            QVERIFY2(refused.said.contains(agent) && refused.said.contains(QStringLiteral("nu s-a facut")),
                     qPrintable(refused.said));
        }
        LoginMeanwhile login{NamedAsTheShop::login(QStringLiteral("ADMIN"), TestDb::kAdminPassword), {}, {}};
        MaintenanceMeanwhile maintenance;
        restored = runShell({command}, folder.path(), [&](qint64) {
            if (loginTries) login.attempt();
            if (meanwhile == QLatin1String("maintenance")) maintenance.attempt();
        });
        QCOMPARE(NamedAsTheShop::databases(), QStringList{NamedAsTheShop::kShop});
        if (meanwhile == QLatin1String("maintenance")) QVERIFY(maintenance.stepWasTheVictim);
        if (loginTries) {
            // He is kept out and told why; what he wrote after the restore is still there.
            QVERIFY(!login.told.isEmpty());
            for (const QString& told : login.told) QCOMPARE(told, db::kRestoreRunningMessage);
            for (const QString& code : login.added) {
                ServerConnection c(NamedAsTheShop::kShop);
                QVERIFY2(db::Query(c.get(), QStringLiteral("SELECT 1 FROM RDomenii WHERE domeniu=?")).exec({code}).next(),
                         qPrintable(code + QStringLiteral(" was lost")));
                db::Query(c.get(), QStringLiteral("DELETE FROM RDomenii WHERE domeniu=?")).exec({code});
            }
        }
    }
    QVERIFY2(restored.exitCode == 0, qPrintable(command + '\n' + restored.said));
    // Its lines, and no word of the server or the driver, as a retried step could leave.
    QVERIFY2(restored.said.split('\n', Qt::SkipEmptyParts).size() == 3, qPrintable(restored.said));
    // It says what it restored, and keeps no copy of the data in a file.
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("restaurata din .*zev2004\\.DAT: (\\d+) tabele, (\\d+) randuri"))
            .match(restored.said);
    QVERIFY2(counts.hasMatch(), qPrintable(restored.said));
    QCOMPARE(counts.captured(1).toInt(), int(saved.size()) + 1);  // with the logins' marks
    QVERIFY(counts.captured(2).toInt() > 0);
    QCOMPARE(strays(folder.path(), {QStringLiteral("zev2004.DAT")}), QStringList());
    QCOMPARE(tablesThatDiffer(saved, shopRows(t.fixture())), QStringList());

    // ADMIN logs in and reads every client; the agent only his own, by the rules laid again.
    t.openSessionAsAdmin();
    QCOMPARE(clientsRead(), (QStringList{"1", "2"}));
    QString password = QStringLiteral("parola-restaurat");
    if (newServer) {
        // His login is not in the backup: ADMIN makes him again, his rows are his.
        password = QStringLiteral("parola-noua");
        const useradmin::Outcome made = useradmin::addUser(agent, password, password, "A", QDate::currentDate());
        QVERIFY2(made.done, qPrintable(made.message));
        QCOMPARE(tablesThatDiffer(saved, shopRows(t.fixture())), QStringList());
    }
    // The rights and the rules are those of the installation the backup was made of.
    const QStringList differ = linesThatDiffer(installed, definitions(database));
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
    t.openSession(agent, password);
    QCOMPARE(clientsRead(), QStringList{"1"});
}

// The restore's last step renames the old database away and the restored one in its place, in one
// transaction. A login whose connection looked the shop's name up just before it commits waits
// for it and then finds the name gone: he is told what the others are, and nothing raw.
void TstBackup::loginInTheInstantOfTheSwapIsToldARestoreRuns()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database is restored from the program");
    const QString shop = QStringLiteral("zevswap") + QString::number(QRandomGenerator::global()->generate(), 36);
    const QString restored = shop + QStringLiteral("_nou"), old = shop + QStringLiteral("_vechi");
    ServerConnection server(QStringLiteral("postgres"));
    for (const QString& d : {shop, restored}) db::execDirect(server.get(), QStringLiteral("CREATE DATABASE ") + d);
    db::Query oid(server.get(), QStringLiteral("SELECT oid FROM pg_database WHERE datname = ?"));
    QVERIFY(oid.exec({shop}).next());
    const qint64 shopOid = oid.value(0).toLongLong();

    QString told;
    bool sawHimWait = false;
    {
        db::Transaction swap(server.get());
        db::execDirect(server.get(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(shop, old));
        db::execDirect(server.get(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(restored, shop));
        db::ConnectionSpec login = *testsupport::pgServerUnderTest();
        login.databaseName = shop;
        std::unique_ptr<QThread> connecting(QThread::create([&] {
            try {
                db::OwnConnection c(login);
                told = QStringLiteral("connected");
            } catch (const db::DbError& e) {
                told = e.text();
            }
        }));
        connecting->start();
        // He has found the old database under the shop's name and waits for the swap to end.
        db::Query waiting(server.get(), QStringLiteral("SELECT 1 FROM pg_locks WHERE locktype = 'object' AND "
                                                       "classid = 'pg_database'::regclass AND objid = ? AND NOT granted"));
        QElapsedTimer waited;
        waited.start();
        while (!(sawHimWait = waiting.exec({shopOid}).next()) && waited.elapsed() < 10000) QThread::msleep(20);
        swap.commit();
        connecting->wait();
    }
    for (const QString& d : {shop, restored, old})
        db::execDirect(server.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
    QVERIFY(sawHimWait);
    QCOMPARE(told, db::kRestoreRunningMessage);
}

void TstBackup::serverRestoreOfABadFileChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why");  // what the refusal names, when it is ours
    QTest::newRow("backup cut at 90%") << "cut" << "";
    QTest::newRow("another database's dump") << "other" << "lipseste tabela RSocietati";
    QTest::newRow("another database's \"RSocietati\"") << "mixed case" << "lipseste tabela RSocietati";
    QTest::newRow("another database's other_schema.rsocietati") << "other schema" << "lipseste tabela RSocietati";
    QTest::newRow("the shop without a table") << "without a table" << "lipseste tabela RFacturi";
    QTest::newRow("the shop without a table's rows") << "without rows" << "lipsesc datele tabelei RFacturi";
    QTest::newRow("the shop without a company") << "no company" << "nu contine nicio societate";
    QTest::newRow("a column's type changed in the table of contents")
        << "type changed" << "coloana Comenzi.pret_unitar este numeric(15,0) in loc de numeric(15,4)";
    // A newer program's backup: its clients need a value this program never gives.
    QTest::newRow("a newer level's backup, with a column the program does not know")
        << "newer level" << "nivelul 2.11, mai nou decat nivelul acestui program (2.10): actualizati intai programul";
    QTest::newRow("a backup with a column the program does not know")
        << "unknown column" << "coloana RClienti.cod_nou, pe care acest program nu o cunoaste";
    QTest::newRow("a backup with a table that is not the shop's")
        << "unknown table" << "tabela note, pe care acest program nu o cunoaste";
    QTest::newRow("a backup with a view that is not the shop's")
        << "unknown view" << "vederea clienti_toti, pe care acest program nu o cunoaste";
    QTest::newRow("repeated after a bad file") << "repeated" << "";
    QTest::newRow("a login holding a transaction") << "busy" << "";
    QTest::newRow("Ctrl+C while the copy is filled") << "SIGINT" << "oprita (SIGINT) si nu s-a facut";
    QTest::newRow("the terminal closed while the copy is laid") << "SIGHUP" << "oprita (SIGHUP) si nu s-a facut";
}

void TstBackup::serverRestoreOfABadFileChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, why);
    const QString agent = QStringLiteral("RESTAURAT");
    std::optional<OwnLogin> login;
    if (testsupport::pgServerUnderTest()) login.emplace(agent);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database is restored from the program");
    const QString database = db::defaultDatabaseName();
    const QString command = forServerUnderTest(readmeRestoreCommands().value(0));
    QVERIFY(!command.isEmpty());

    t.addUser(agent, QStringLiteral("parola-restaurat"));
    arrangeShop(t.fixture(), agent);
    t.openSessionAsAdmin();
    arrangeRows();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("zev2004.DAT"));
    ScriptedPrompter p;
    QVERIFY(backedUp(p));
    QVERIFY(QFile::copy(backup::backupFile(), file));
    // The shop has worked since the backup: what a restore would take away.
    changeRows();
    db::closeAll();

    // Valid dumps of databases of other programs, by what they hold.
    const QMap<QString, QStringList> otherDatabases{
        {QStringLiteral("other"),
         {"CREATE TABLE clienti (cod integer PRIMARY KEY, nume text)", "INSERT INTO clienti VALUES (1, 'Alta firma')"}},
        {QStringLiteral("mixed case"),
         {"CREATE TABLE \"RSocietati\" (societate text, denumire text)",
          "INSERT INTO \"RSocietati\" VALUES ('S1', 'Alta firma')"}},
        {QStringLiteral("other schema"),
         {"CREATE SCHEMA other_schema", "CREATE TABLE other_schema.rsocietati (societate text, denumire text)",
          "INSERT INTO other_schema.rsocietati VALUES ('S1', 'Alta firma')"}},
    };
    // The shop's own dumps, with something left out (pg_dump's options) or changed for the dump
    // and put back after it.
    struct Altered {
        QStringList options, change, undo;
    };
    const QMap<QString, Altered> alteredDumps{
        {QStringLiteral("without a table"), {{"-T", "rfacturi"}, {}, {}}},
        {QStringLiteral("without rows"), {{"--exclude-table-data=rfacturi"}, {}, {}}},
        {QStringLiteral("no company"),
         {{},
          {"CREATE TEMP TABLE societati_pastrate AS SELECT * FROM rsocietati", "DELETE FROM rsocietati"},
          {"INSERT INTO rsocietati SELECT * FROM societati_pastrate"}}},
        {QStringLiteral("newer level"),
         {{},
          {"UPDATE rsocietati SET upg_nr = upg_nr + 1", "ALTER TABLE rclienti ADD COLUMN cod_nou text NOT NULL DEFAULT 'x'",
           "ALTER TABLE rclienti ALTER COLUMN cod_nou DROP DEFAULT"},
          {"ALTER TABLE rclienti DROP COLUMN cod_nou", "UPDATE rsocietati SET upg_nr = upg_nr - 1"}}},
        {QStringLiteral("unknown column"),
         {{}, {"ALTER TABLE rclienti ADD COLUMN cod_nou text"}, {"ALTER TABLE rclienti DROP COLUMN cod_nou"}}},
        {QStringLiteral("unknown table"),
         {{},
          {"CREATE TABLE public.note (societate text, text text)", "INSERT INTO public.note VALUES ('S1', 'Nota')"},
          {"DROP TABLE public.note"}}},
        {QStringLiteral("unknown view"),
         {{}, {"CREATE VIEW public.clienti_toti AS SELECT * FROM rclienti"}, {"DROP VIEW public.clienti_toti"}}},
    };
    if (fault == QLatin1String("cut") || fault == QLatin1String("repeated")) {
        // A copy that stopped at 90%: its table of contents, at the start, is whole.
        QFile f(file);
        QVERIFY(f.resize(f.size() * 9 / 10));
    } else if (otherDatabases.contains(fault)) {
        const QString other = database + QStringLiteral("_alta");
        {
            ServerConnection c(QStringLiteral("postgres"));
            db::execDirect(c.get(), QStringLiteral("CREATE DATABASE ") + other);
        }
        {
            ServerConnection c(other);
            for (const QString& sql : otherDatabases.value(fault)) db::execDirect(c.get(), sql);
        }
        QVERIFY(QFile::remove(file));
        const QString failed = superuserDump(other, file);
        schema::dropServerDatabase(*testsupport::pgServerUnderTest(), other);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    } else if (alteredDumps.contains(fault)) {
        QVERIFY(QFile::remove(file));
        const Altered altered = alteredDumps.value(fault);
        for (const QString& sql : altered.change) db::execDirect(t.fixture(), sql);
        const QString failed = superuserDump(database, file, altered.options);
        for (const QString& sql : altered.undo) db::execDirect(t.fixture(), sql);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    } else if (fault == QLatin1String("type changed")) {
        // One byte of the table of contents, which the file stores as text.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const QByteArray column("pret_unitar numeric(15,4)");
        const qsizetype at = bytes.indexOf(column);
        QVERIFY(at >= 0);
        bytes[at + column.size() - 2] = '0';
        QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
    }

    for (int run = 1; run <= (fault == QLatin1String("repeated") ? 2 : 1); ++run) {
        if (run == 2)
            // A client added after the first attempt is kept by the second.
            db::Query(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) "
                                   "VALUES ('S1', '2024', '3', 'Delta', '7')")
                .exec();
        const QMap<QString, QString> before = shopRows(t.fixture());
        const QStringList defined = definitions(database);
        releaseFixture(t);
        ShellRun r;
        {
            NamedAsTheShop named(database);
            std::optional<ServerConnection> busy;
            if (fault == QLatin1String("busy")) {
                busy.emplace(NamedAsTheShop::login(agent, QStringLiteral("parola-restaurat")));
                db::execDirect(busy->get(), QStringLiteral("BEGIN"));
                db::execDirect(busy->get(), QStringLiteral("SELECT count(*) FROM rclienti"));
            }
#ifdef Q_OS_UNIX
            InterruptHalfWay interrupt{fault == QLatin1String("SIGINT") ? SIGINT : SIGHUP, fault == QLatin1String("SIGINT")};
            const bool interrupted = fault.startsWith(QLatin1String("SIG"));
            r = runShell({command}, folder.path(), [&](qint64 shell) {
                if (interrupted) interrupt.attempt(shell);
            });
            if (interrupted) {
                QVERIFY(interrupt.sent);
                QCOMPARE(r.exitCode, 128 + interrupt.signal);
                // Its one line, and no word of what it stopped.
                QVERIFY2(!r.said.trimmed().contains('\n'), qPrintable(r.said));
            }
#else
            if (fault.startsWith(QLatin1String("SIG"))) QSKIP("signals are sent on Unix");
            r = runShell({command}, folder.path());
#endif
            busy.reset();
            QCOMPARE(NamedAsTheShop::databases(), QStringList{NamedAsTheShop::kShop});
        }
        QVERIFY2(r.exitCode > 0, qPrintable(r.said));
        QVERIFY2(r.said.contains(QStringLiteral("nu s-a facut")) && r.said.contains(QStringLiteral("a ramas cum era")),
                 qPrintable(r.said));
        if (fault == QLatin1String("busy")) QVERIFY2(r.said.contains(agent), qPrintable(r.said));
        QVERIFY2(r.said.contains(why), qPrintable(r.said));
        QCOMPARE(tablesThatDiffer(before, shopRows(t.fixture())), QStringList());
        const QStringList differ = linesThatDiffer(defined, definitions(database));
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
        QCOMPARE(strays(folder.path(), {QStringLiteral("zev2004.DAT")}), QStringList());
    }
}

void TstBackup::serverRestoreKilledHalfwayIsUndoneByTheNextRun_data()
{
    QTest::addColumn<bool>("restoredAgain");  // the restore run again, else the installation
    QTest::newRow("the installation run next") << false;
    QTest::newRow("the restore run again") << true;
}

// Killed half-way, a restore can undo nothing: the shop stays closed until the installer's next
// run opens it, saying that the restore it found interrupted did not happen.
void TstBackup::serverRestoreKilledHalfwayIsUndoneByTheNextRun()
{
    QFETCH(bool, restoredAgain);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database is restored from the program");
#ifndef Q_OS_UNIX
    QSKIP("signals are sent on Unix");
#else
    const QString database = db::defaultDatabaseName();
    const QString restore = forServerUnderTest(readmeRestoreCommands().value(0));
    const QString install = forServerUnderTest(readmeInstallCommand());
    QVERIFY(!restore.isEmpty() && !install.isEmpty());
    db::Query(t.fixture(), "INSERT INTO RSocietati (societate, denumire, upg_nr, upg_data) VALUES (?, ?, ?, ?)")
        .exec({"S1", "Tipografia", schema::kLevel, QDate(2024, 1, 5)});
    t.openSessionAsAdmin();
    arrangeRows();
    QTemporaryDir folder;
    ScriptedPrompter p;
    QVERIFY(backedUp(p));
    QVERIFY(QFile::copy(backup::backupFile(), folder.filePath(QStringLiteral("zev2004.DAT"))));
    const QMap<QString, QString> saved = shopRows(t.fixture());
    changeRows();
    db::closeAll();
    const QMap<QString, QString> before = shopRows(t.fixture());
    releaseFixture(t);
    {
        NamedAsTheShop named(database);
        InterruptHalfWay kill{SIGKILL, false};
        const ShellRun killed = runShell({restore}, folder.path(), [&](qint64 shell) { kill.attempt(shell); });
        QVERIFY(kill.sent);
        QVERIFY2(killed.exitCode != 0, qPrintable(killed.said));
        try {
            ServerConnection c(NamedAsTheShop::login(QStringLiteral("ADMIN"), TestDb::kAdminPassword));
            QFAIL("the shop is open");
        } catch (const db::DbError& e) {
            QCOMPARE(e.text(), db::kRestoreRunningMessage);
        }
        const ShellRun next = runShell({restoredAgain ? restore : install}, folder.path());
        QVERIFY2(next.exitCode == 0, qPrintable(next.said));
        QVERIFY2(next.said.contains(QStringLiteral("Baza de date zev2004 ramasese inchisa de o restaurare intrerupta, "
                                                   "care nu s-a facut; a fost deschisa din nou")),
                 qPrintable(next.said));
        QCOMPARE(NamedAsTheShop::databases(), QStringList{NamedAsTheShop::kShop});
    }
    QCOMPARE(tablesThatDiffer(restoredAgain ? saved : before, shopRows(t.fixture())), QStringList());
#endif
}

int main(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet(kKilledWork)) {
        QCoreApplication app(argc, argv);
        return workKilledHalfway(qEnvironmentVariableIntValue(kKilledWork));
    }
#endif
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstBackup tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_backup.moc"
