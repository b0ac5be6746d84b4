#include "schema/Backup.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Paths.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/Setup.h"
#include "schema/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace backup {

namespace {

using db::Engine;
using Kind = Outcome::Kind;

const QString kAdmin = QStringLiteral("ADMIN");

// Ends the work with the outcome it carries; caught where the work starts.
struct Stop {
    Outcome outcome;
};

[[noreturn]] void refuse(const QString& text)
{
    throw Stop{Outcome{Kind::Refused, QString(), text, false}};
}

[[noreturn]] void fail(const QString& code, const QString& text)
{
    throw Stop{Outcome{Kind::Failed, code, text, false}};
}

QString missingText(const QString& file)
{
    return QStringLiteral("Nu exista fisierul de salvare %1; restaurarea nu s-a facut.")
        .arg(QDir::toNativeSeparators(file));
}

QString foreignText(const QString& file, const QString& why)
{
    return QStringLiteral("Fisierul %1 nu contine o salvare completa a bazei de date (%2); "
                          "restaurarea nu s-a facut.")
        .arg(QDir::toNativeSeparators(file), why);
}

// A backup of a level this program has no steps for would stay at it, its tables shaped as this
// program does not write them.
QString newerLevelText(const QString& file, int level)
{
    return QStringLiteral("Fisierul %1 este o salvare a bazei de date la nivelul %2, mai nou decat nivelul acestui "
                          "program (%3): actualizati intai programul, apoi reluati restaurarea; restaurarea nu s-a "
                          "facut.")
        .arg(QDir::toNativeSeparators(file), schema::levelText(level), schema::levelText(schema::kLevel));
}

// `what`: "tabela ...", "coloana ...". A column this program never fills may refuse its saves; a
// table it has no rules for would be open to every login.
QString unknownText(const QString& file, const QString& what)
{
    return QStringLiteral("Fisierul %1 are %2, pe care acest program nu o cunoaste: salvarea unei versiuni mai noi a "
                          "programului se restaureaza dupa ce actualizati intai programul, iar una care are ce nu "
                          "este al firmei nu se restaureaza; restaurarea nu s-a facut.")
        .arg(QDir::toNativeSeparators(file), what);
}

// The temporary copy of a backup or a restore lies beside the file it is to replace, so that the
// final rename never crosses file systems: <file>.<12 hex digits>.tmp, with the -journal, -wal or
// -shm that SQLite may add. A run killed half-way leaves it there, full size.
QString temporaryBeside(const QString& target)
{
    return target + '.' + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

bool isTemporaryOf(const QString& target, const QString& fileName)
{
    const QRegularExpression ours('^' + QRegularExpression::escape(QFileInfo(target).fileName()) +
                                  QStringLiteral("\\.[0-9a-f]{12}\\.tmp(-journal|-wal|-shm)?$"));
    return ours.match(fileName).hasMatch();
}

// Held by the run whose temporary copy lies beside `target`, for as long as the copy exists; so
// the copies found by whoever takes the lock are those of runs that are gone. A lock whose process
// has ended is taken over; a live holder keeps its lock through the system's own file locks, and
// the time limit only frees the lock of a workstation that died while backing up to a shared
// folder.
class CopyLock {
public:
    explicit CopyLock(const QString& target)
        : target_(target), lock_(target + QStringLiteral(".kavro.lock"))
    {
        lock_.setStaleLockTime(60 * 60 * 1000);
    }
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;

    // Takes the lock and removes the copies that earlier runs left behind.
    QLockFile::LockError take()
    {
        if (!lock_.tryLock(0)) return lock_.error();
        const QFileInfo t(target_);
        const QStringList names = QDir(t.absolutePath())
                                      .entryList({t.fileName() + QStringLiteral(".*.tmp*")},
                                                 QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            if (isTemporaryOf(target_, name)) QFile::remove(t.absolutePath() + '/' + name);
        return QLockFile::NoError;
    }

private:
    QString target_;
    QLockFile lock_;
};

// For a run that makes its copy beside `target`; refused while another run has its copy there.
void takeCopyLock(CopyLock& lock, const QString& target, const QString& failurePrefix)
{
    switch (lock.take()) {
    case QLockFile::NoError:
        return;
    case QLockFile::LockFailedError:
        refuse(QStringLiteral("O alta salvare sau restaurare a datelor este in curs; reluati dupa ce "
                              "se termina."));
    default:
        fail(QString(), failurePrefix + QStringLiteral("nu se poate scrie in dosarul %1.")
                                            .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
    }
}

// Clears what killed runs left beside a file this run does not write beside, unless another run
// is at work there right now.
void clearLeftovers(const QString& target)
{
    CopyLock(target).take();
}

// A new, empty temporary file for its owner only (it will hold the password hashes), removed
// with what SQLite may have left beside it unless it was put in place.
class TemporaryFile {
public:
    TemporaryFile(const QString& target, const QString& failurePrefix) : path_(temporaryBeside(target))
    {
        if (!paths::createOwnerOnlyFile(path_))
            fail(QString(), failurePrefix + QStringLiteral("nu se poate scrie in dosarul %1.")
                                                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
    }
    ~TemporaryFile()
    {
        if (kept_) return;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path_ + suffix);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const QString& path() const { return path_; }
    void keep() { kept_ = true; }
private:
    QString path_;
    bool kept_ = false;
};

// Copies into a file that exists, keeping its mode; empty when done, else why not.
QString copyInto(const QString& from, const QString& to, const Tick& tick)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    if (!out.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Truncate))
        return out.errorString();
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) return out.errorString();
        if (tick) tick();
    }
    if (in.error() != QFileDevice::NoError) return in.errorString();
    return out.flush() ? QString() : out.errorString();
}

// The copy must be on the disk before it replaces the only good file.
void flushToDisk(const QString& path)
{
#ifdef Q_OS_UNIX
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) ::fsync(f.handle());
#else
    Q_UNUSED(path);
#endif
}

// Replaces `to` with `from` in one step: whoever looks finds the old file or the new one.
QString replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), ec);
    return ec ? QString::fromLocal8Bit(ec.message().c_str()) : QString();
}

// Puts a checked copy in place of `target`. The mode is set again in case a tool made the file
// anew; the copy must be on the disk before it replaces the only good file.
void putInPlace(TemporaryFile& tmp, const QString& target, const QString& failurePrefix)
{
    paths::restrictToOwner(tmp.path());
    flushToDisk(tmp.path());
    const QString error = replaceFile(tmp.path(), target);
    if (!error.isEmpty())
        fail(QString(), failurePrefix + QStringLiteral("%1 (%2).").arg(error, QDir::toNativeSeparators(target)));
    tmp.keep();
}

const QString kBackupFailed = QStringLiteral("Salvarea datelor nu s-a facut: ");
const QString kRestoreFailed = QStringLiteral("Restaurarea datelor nu s-a facut: ");

QString databaseName(const db::ConnectionSpec& spec)
{
    return spec.databaseName.isEmpty() ? db::defaultDatabaseName() : spec.databaseName;
}

// ---------------------------------------------------------------------------------------------
// Embedded database

// A connection of its own to one SQLite file, gone with the object.
class FileConnection {
public:
    explicit FileConnection(const QString& path)
        : name_(QStringLiteral("kavro_backup_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        conn_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        conn_.setDatabaseName(path);
        open_ = conn_.open();
    }
    ~FileConnection()
    {
        conn_.close();
        conn_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;
    bool isOpen() const { return open_; }
    QSqlDatabase& get() { return conn_; }
private:
    QString name_;
    QSqlDatabase conn_;
    bool open_ = false;
};

bool looksLikeSqlite(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Why the file is not a whole database of this application; empty when it is one.
QString sqliteProblem(FileConnection& c)
{
    if (!c.isOpen()) return c.get().lastError().text();
    QSqlQuery q(c.get());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return q.lastError().text();
    if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
        return QStringLiteral("fisier deteriorat");
    q.finish();
    for (const char* table : {"RSocietati", "Conturi"})
        if (!db::dialect::tableExists(c.get(), QString::fromLatin1(table)))
            return QStringLiteral("lipseste tabela ") + QString::fromLatin1(table);
    return QString();
}

void backUpSqlite(const QString& target, const Tick& tick)
{
    clearLeftovers(db::sessionSpec().sqlitePath);
    TemporaryFile tmp(target, kBackupFailed);
    // A consistent copy while others may keep working: it reads one snapshot of the database.
    // VACUUM INTO fills an empty file and keeps its mode.
    db::Query(db::connection(), QStringLiteral("VACUUM INTO ?")).exec({tmp.path()});
    if (tick) tick();
    QString problem = QStringLiteral("nu este o baza de date");
    if (looksLikeSqlite(tmp.path())) {
        FileConnection c(tmp.path());
        problem = sqliteProblem(c);
    }
    if (!problem.isEmpty())
        fail(QString(), QStringLiteral("Salvarea datelor nu s-a facut: copia nu poate fi citita (%1).")
                            .arg(problem));
    putInPlace(tmp, target, kBackupFailed);
}

// Opens the session again after its connections were closed; when the caller never did, the
// guard does it on the way out, so a refused or failed restore keeps the session working.
class SessionReopen {
public:
    explicit SessionReopen(db::ConnectionSpec spec) : spec_(std::move(spec)) {}
    ~SessionReopen()
    {
        if (done_) return;
        try {
            reopen();
        } catch (...) {
        }
    }
    SessionReopen(const SessionReopen&) = delete;
    SessionReopen& operator=(const SessionReopen&) = delete;
    // Throws db::DbError when the session cannot be opened.
    void reopen()
    {
        done_ = true;
        db::closeAll();
        db::setSessionSpec(spec_);
        try {
            db::connection();
        } catch (...) {
            db::closeAll();
            throw;
        }
    }
private:
    db::ConnectionSpec spec_;
    bool done_ = false;
};

Outcome sessionLost(const db::DbError& e)
{
    return Outcome{Kind::Done, e.code(),
                   QStringLiteral("Datele au fost restaurate, dar conectarea la baza de date nu mai "
                                  "este posibila (%1). Iesiti din program si conectati-va din nou "
                                  "cu parola din fisierul de salvare.")
                       .arg(e.text()),
                   true};
}

Outcome restoreSqlite(const QString& source, const Tick& tick)
{
    const db::ConnectionSpec spec = db::sessionSpec();
    const QString target = spec.sqlitePath;
    const QString me = spec.user.trimmed().toUpper();
    if (!QFileInfo(source).isFile()) refuse(missingText(source));
    clearLeftovers(source);

    // Everything is checked and prepared on a copy beside the database, which stays untouched
    // until the copy replaces it in one step. The copy is the database's own file from then on,
    // so it is made for the owner only, whatever the mode of the backup file.
    CopyLock lock(target);
    takeCopyLock(lock, target, kRestoreFailed);
    TemporaryFile tmp(target, kRestoreFailed);
    if (const QString error = copyInto(source, tmp.path(), tick); !error.isEmpty())
        fail(QString(), QStringLiteral("Restaurarea datelor nu s-a facut: fisierul de salvare nu s-a "
                                       "putut copia in %1 (%2).")
                            .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), error));
    if (tick) tick();
    if (!looksLikeSqlite(tmp.path())) refuse(foreignText(source, QStringLiteral("nu este o baza de date")));
    {
        FileConnection c(tmp.path());
        const QString problem = sqliteProblem(c);
        if (!problem.isEmpty()) refuse(foreignText(source, problem));
        // The person restoring must be able to go on working with the restored database.
        if (me != kAdmin && !accounts::exists(c.get(), me))
            refuse(QStringLiteral("Utilizatorul %1 nu exista in fisierul de salvare; restaurarea nu "
                                  "s-a facut.")
                       .arg(me));
        if (!accounts::exists(c.get(), kAdmin)) {
            if (me != kAdmin)
                refuse(QStringLiteral("Fisierul de salvare nu contine utilizatorul ADMIN; restaurarea "
                                      "o poate face numai ADMIN."));
            // ADMIN, who restores, keeps the password he has just logged in with.
            accounts::create(c.get(), kAdmin, spec.password);
        }
    }
    if (tick) tick();

    // What is committed goes into the database file itself, so that its -wal holds nothing.
    {
        QSqlQuery q(db::connection());
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    SessionReopen session(spec);
    db::closeAll();
    // The last connection to close removes the -wal file: if it is still there, another program
    // has the database open and would go on writing into the replaced file.
    if (QFileInfo::exists(target + QStringLiteral("-wal")))
        refuse(QStringLiteral("Baza de date este folosita si de alt program; inchideti-l si reluati "
                              "restaurarea."));
    QFile::remove(target + QStringLiteral("-shm"));
    putInPlace(tmp, target, kRestoreFailed);
    try {
        session.reopen();
    } catch (const db::DbError& e) {
        return sessionLost(e);
    }
    return Outcome{};
}

// ---------------------------------------------------------------------------------------------
// PostgreSQL

// A connection-string value, quoted so that no character of it can add another setting.
QString conninfoValue(QString v)
{
    v.replace('\\', QLatin1String("\\\\"));
    v.replace('\'', QLatin1String("\\'"));
    return '\'' + v + '\'';
}

struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

QString toolPath(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        fail(QString(), QStringLiteral("Programul %1 nu a fost gasit; instalati clientul PostgreSQL.")
                            .arg(name));
    return found;
}

// Runs one of the server's tools. The password travels in the child's environment, never on its
// command line, where every user of the machine could read it.
ToolRun runTool(const QString& name, const QStringList& args, const db::ConnectionSpec* spec,
                const Tick& tick, bool discardOutput = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A service entry would override the settings below.
    env.remove(QStringLiteral("PGSERVICE"));
    env.remove(QStringLiteral("PGDATABASE"));
    if (spec) {
        env.insert(QStringLiteral("PGHOST"), spec->host);
        env.insert(QStringLiteral("PGPORT"), QString::number(spec->port));
        env.insert(QStringLiteral("PGUSER"), spec->user);
        env.insert(QStringLiteral("PGPASSWORD"), spec->password);
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    }
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    if (discardOutput) p.setStandardOutputFile(QProcess::nullDevice());
    p.start(toolPath(name), args);
    if (!p.waitForStarted())
        fail(QString(), QStringLiteral("Programul %1 nu a putut fi pornit: %2").arg(name, p.errorString()));
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning) break;
        try {
            if (tick) tick();
        } catch (...) {
            // The work stops: so does the tool, before it is let go.
            p.kill();
            p.waitForFinished();
            throw;
        }
    }
    ToolRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (!discardOutput) r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (r.errors.isEmpty() && r.exitCode == -1) r.errors = p.errorString();
    return r;
}

// Why the file is not a whole dump of this application's database; empty when it is one. `toc`
// receives its table of contents.
QString dumpProblem(const QString& path, const Tick& tick, QString* toc = nullptr)
{
    const ToolRun list = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path},
                                 nullptr, tick);
    if (list.exitCode != 0)
        return list.errors.isEmpty() ? QStringLiteral("nu poate fi citit") : list.errors;
    // The shop's tables in the schema the restore reads, as the server names them, each with its
    // rows: a table whose rows were left out would come back empty. Which tables the shop has at
    // the backup's level is known once its companies are read (schema::backupShapeProblem).
    static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (DATA )?public (\\S+) "));
    QSet<QString> tables, withRows;
    for (const QString& line : list.output.split('\n')) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) (m.capturedLength(1) > 0 ? withRows : tables).insert(m.captured(2));
    }
    if (!tables.contains(QStringLiteral("rsocietati"))) return QStringLiteral("lipseste tabela RSocietati");
    // The tables every level has are known now: one missing would fail its views' restore first.
    for (const db::TableDef& t : schema::tablesOfTheSteps(0))
        if (!t.sqliteOnly && schema::table(t.name) && !tables.contains(t.name.toLower()))
            return QStringLiteral("lipseste tabela ") + t.name;
    for (const db::TableDef& t : schema::catalogue())
        if (tables.contains(t.name.toLower()) && !withRows.contains(t.name.toLower()))
            return QStringLiteral("lipsesc datele tabelei ") + t.name;
    // The table of contents sits at the start of the file; reading every part of it finds a
    // file cut short.
    const ToolRun all = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--file=-"), path},
                                nullptr, tick, true);
    if (all.exitCode != 0)
        return all.errors.isEmpty() ? QStringLiteral("fisier incomplet") : all.errors;
    if (toc) *toc = list.output;
    return QString();
}

// The installation's own objects in the shop's schema bear this prefix; it lays them again.
const QString kInstallationPrefix = QStringLiteral("kavro_");

// A table or view of the backup's schema public that is neither one of the shop's tables nor the
// installation's own, as "tabela name" or "vederea name"; empty when there is none. Every login
// gets rights on whatever the schema holds.
QString strangerIn(const QString& toc)
{
    static const QRegularExpression relation(
        QStringLiteral("^\\d+; \\d+ \\d+ (TABLE|FOREIGN TABLE|VIEW|MATERIALIZED VIEW) public (.+)$"));
    for (const QString& line : toc.split('\n')) {
        const QRegularExpressionMatch m = relation.match(line);
        if (!m.hasMatch()) continue;
        // The name, then its owner.
        const QString rest = m.captured(2);
        const QString name = rest.contains(' ') ? rest.left(rest.lastIndexOf(' ')) : rest;
        const db::TableDef* shop = schema::table(name);
        if (shop && !shop->sqliteOnly && shop->name.toLower() == name) continue;
        if (name.startsWith(kInstallationPrefix)) continue;
        return (m.captured(1).endsWith(QLatin1String("VIEW")) ? QStringLiteral("vederea ") : QStringLiteral("tabela ")) +
               name;
    }
    return QString();
}

// The level the backup's companies keep, read from the file as schema::storedLevel reads it from a
// database: the highest, 0 when they keep none.
int levelIn(const QString& path, const Tick& tick)
{
    const ToolRun companies = runTool(QStringLiteral("pg_restore"),
                                      {QStringLiteral("--data-only"), QStringLiteral("--schema=public"),
                                       QStringLiteral("--table=rsocietati"), QStringLiteral("--file=-"), path},
                                      nullptr, tick);
    int column = -1, level = 0;
    for (const QString& line : companies.output.split('\n')) {
        if (line.startsWith(QLatin1String("COPY public.rsocietati ("))) {
            column = line.section('(', 1).section(')', 0, 0).split(QStringLiteral(", ")).indexOf(QStringLiteral("upg_nr"));
            continue;
        }
        if (column < 0) continue;
        if (line == QLatin1String("\\.")) break;
        level = std::max(level, line.split('\t').value(column).toInt());
    }
    return level;
}

// The tables keep row policies (schema/ServerRules): pg_dump reads what the login may read, in
// a snapshot this connection holds while it reads, and in the same snapshot the rules say
// whether that is every row: only a supervisor's are (ADMIN reads as one), and only in the
// companies and years where not all his marks are an agent's.
QString snapshotOfTheWholeShop(db::OwnConnection& view)
{
    db::Query q(view.get(), QStringLiteral("SELECT pg_export_snapshot(), public.kavro_drept(), "
                                           "replace(array_to_string(public.kavro_ani_limitati(), ', '), '|', '/')"));
    if (!q.exec().next()) fail(QString(), kBackupFailed + QStringLiteral("serverul nu a raspuns."));
    const QString user = db::sessionSpec().user.trimmed().toUpper();
    if (q.text(1) != QLatin1String("S"))
        refuse(QStringLiteral("Salvarea datelor nu s-a facut: pe server, numai un supervizor vede toate datele firmei, "
                              "iar utilizatorul %1 nu are dreptul \"S - Supervizor\". Salvarea o face ADMIN sau un "
                              "supervizor.")
                   .arg(user));
    if (!q.text(2).isEmpty())
        refuse(QStringLiteral("Salvarea datelor nu s-a facut: pe server, utilizatorul %1 vede numai o parte din datele "
                              "firmei: in %2 toate marcile lui sunt de agent (tip \"A\"), asa ca vede numai "
                              "inregistrarile acestora. Salvarea o face ADMIN, sau acest utilizator dupa ce marcile "
                              "lui devin de supervizor (tip \"S\").")
                   .arg(user, q.text(2)));
    return q.text(0);
}

void backUpPostgres(const QString& target, const Tick& tick)
{
    const db::ConnectionSpec spec = db::sessionSpec();
    db::OwnConnection view(spec);
    db::Transaction reading(view.get(), db::Transaction::Kind::Reading);
    const QString snapshot = snapshotOfTheWholeShop(view);
    // pg_dump writes into the file it is given and keeps its mode. Without the switch for row
    // security it refuses to start. The logins' marks as the policies read them are the owner's
    // alone and are left out: the policies group RAgenti until the installer makes them again.
    TemporaryFile tmp(target, kBackupFailed);
    const ToolRun dump = runTool(
        QStringLiteral("pg_dump"),
        {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--enable-row-security"),
         QStringLiteral("--snapshot=") + snapshot,
         QStringLiteral("--exclude-table-data=public.kavro_marci_login"), QStringLiteral("--file=") + tmp.path(),
         QStringLiteral("--dbname=dbname=") + conninfoValue(databaseName(spec))},
        &spec, tick);
    if (dump.exitCode != 0)
        fail(QString::number(dump.exitCode),
             QStringLiteral("Salvarea datelor nu s-a facut: ") + dump.errors);
    if (tick) tick();
    const QString problem = dumpProblem(tmp.path(), tick);
    if (!problem.isEmpty())
        fail(QString(), QStringLiteral("Salvarea datelor nu s-a facut: copia nu poate fi citita (%1).")
                            .arg(problem));
    putInPlace(tmp, target, kBackupFailed);
}

// Other sessions on the session's database. The server hides most of what it knows of other
// users' sessions, but not their database and role; its own workers have no role.
// A session that has just been closed ends on the server a moment later, so the count is given
// a few seconds to fall to zero before the restore is refused.
int otherSessions()
{
    int n = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        n = db::scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                      "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                      "AND usesysid IS NOT NULL"))
                .toInt();
        if (n == 0) break;
        QThread::msleep(100);
    }
    return n;
}

QString othersText(int n)
{
    return QStringLiteral("Alti utilizatori sunt conectati la baza de date (conexiuni: %1); restaurarea "
                          "se poate face numai dupa ce toti ies din program.")
        .arg(n);
}


// Runs the work; an error of the database or of the system becomes a failure that says which
// work was not done.
template <typename Work>
Outcome guarded(const QString& failurePrefix, Work work)
{
    try {
        return work();
    } catch (const Stop& s) {
        return s.outcome;
    } catch (const db::DbError& e) {
        return Outcome{Kind::Failed, e.code(), failurePrefix + e.text(), false};
    } catch (const std::exception& e) {
        return Outcome{Kind::Failed, QString(), failurePrefix + QString::fromUtf8(e.what()), false};
    }
}

// The backup's objects of the shop's schema but its row policies, which name the users' logins (a
// new server has none of them yet): the installer lays them again.
void writeRestoreList(QTemporaryFile& list, const QString& toc)
{
    if (!list.open()) fail(QString(), kRestoreFailed + list.errorString());
    for (const QString& line : toc.split('\n'))
        if (!line.contains(QLatin1String(" POLICY "))) list.write(line.toUtf8() + '\n');
    if (!list.flush()) fail(QString(), kRestoreFailed + list.errorString());
}

}  // namespace

QString backupFile()
{
    return paths::crmFolder(QStringLiteral("Salvare")) + QStringLiteral("/zev2004.DAT");
}

std::optional<QString> restoreRefusal()
{
    const QString file = backupFile();
    if (db::hasSession() && db::engine() == Engine::Postgres) return kServerRestoreText;
    if (!QFileInfo(file).isFile()) return missingText(file);
    try {
        if (db::hasSession() && db::engine() == Engine::Postgres)
            if (const int n = otherSessions(); n > 0) return othersText(n);
    } catch (const db::DbError&) {
        // The restore itself reports what is wrong with the connection.
    }
    return std::nullopt;
}

Outcome backUp(const Tick& tick)
{
    return guarded(kBackupFailed, [&] {
        const QString target = backupFile();
        if (!paths::makeOwnerOnlyFolder(QFileInfo(target).absolutePath()))
            fail(QString(), QStringLiteral("Salvarea datelor nu s-a facut: nu se poate crea dosarul %1.")
                                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
        CopyLock lock(target);
        takeCopyLock(lock, target, kBackupFailed);
        if (db::engine() == Engine::Sqlite)
            backUpSqlite(target, tick);
        else
            backUpPostgres(target, tick);
        return Outcome{};
    });
}

Outcome restore(const Tick& tick)
{
    return guarded(kRestoreFailed, [&] {
        if (!db::hasSession()) throw db::DbError(db::ErrorKind::Other, QString(),
                                                 QStringLiteral("Nu exista conexiune"));
        if (db::engine() != Engine::Sqlite) refuse(kServerRestoreText);
        return restoreSqlite(backupFile(), tick);
    });
}

Outcome restoreServer(const db::ConnectionSpec& creator, const QString& file, const QString& adminPassword,
                      const Tick& tick)
{
    return guarded(kRestoreFailed, [&] {
        if (tick) tick();
        // A directory: pg_dump's directory format.
        if (!QFileInfo::exists(file)) refuse(missingText(file));
        QString toc;
        if (const QString problem = dumpProblem(file, tick, &toc); !problem.isEmpty())
            refuse(foreignText(file, problem));
        if (const int level = levelIn(file, tick); level > schema::kLevel) refuse(newerLevelText(file, level));
        if (const QString stranger = strangerIn(toc); !stranger.isEmpty()) refuse(unknownText(file, stranger));
        if (tick) tick();
        // The list holds only the names of the backup's objects; the data go from pg_restore to the
        // server, never into a file.
        QTemporaryFile list;
        writeRestoreList(list, toc);
        const QString database = databaseName(creator);
        const schema::Replacement done = schema::replaceServerDatabase(
            creator, database, adminPassword, [&](const db::ConnectionSpec& into, QSqlDatabase filled) {
                const ToolRun run = runTool(
                    QStringLiteral("pg_restore"),
                    {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                     QStringLiteral("--role=") + QLatin1String(db::dialect::kOwnerRole),
                     QStringLiteral("--schema=public"), QStringLiteral("--use-list=") + list.fileName(),
                     QStringLiteral("--single-transaction"),
                     QStringLiteral("--exit-on-error"), QStringLiteral("--no-password"),
                     QStringLiteral("--dbname=dbname=") + conninfoValue(into.databaseName), file},
                    &into, tick);
                if (run.exitCode != 0) fail(QString::number(run.exitCode), kRestoreFailed + run.errors);
                if (const QString column = schema::columnUnknownToTheCatalogue(filled); !column.isEmpty())
                    refuse(unknownText(file, QStringLiteral("coloana ") + column));
                if (const QString problem = schema::backupShapeProblem(filled); !problem.isEmpty())
                    refuse(foreignText(file, problem));
            },
            tick);
        return Outcome{Kind::Done, QString(),
                       QStringLiteral("Baza de date %1 a fost restaurata din %2: %3 tabele, %4 randuri.")
                           .arg(database, QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()))
                           .arg(done.tables)
                           .arg(done.rows) +
                           (done.strays.isEmpty() ? QString() : QLatin1Char('\n') + done.strays.join(QLatin1Char('\n'))),
                       false};
    });
}

}  // namespace backup
