/*
 * Prepares the CRM folder tree, the offer template and the database, either a local SQLite file or
 * a PostgreSQL server, restores a server database from a backup, and reads the command line that
 * asks for these. parseArguments turns the arguments and environment into a Request, which install
 * and restore put through check before they act. A server run then passes serverRefusal, which
 * connects and fills the creator's connection and the server's state for the later steps. Each run
 * reports through an Outcome: finished steps gather in done, a failure sets error, and ok is set
 * last. The Disc setting is written only after the other steps succeeded.
 */
#include "installer/Installer.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Interruption.h"
#include "platform/OdtDocument.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "schema/Accounts.h"
#include "schema/Backup.h"
#include "schema/Catalogue.h"
#include "schema/Setup.h"
#include "schema/Upgrade.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace installer {

namespace {

// Serves both as the role looked up on the server and as the user of the trial log-in, so the two
// must stay the same name.
const QString kAdmin = QStringLiteral("ADMIN");

using db::OwnConnection;

// The log-in's rule for what is typed, so the password chosen here is the one that logs in.
QString password(const QString& typed)
{
    return accounts::typedPassword(typed);
}

// Puts the engine's code before its text when there is one: code 42501 with text "denied" gives
// "42501 denied".
QString dbMessage(const db::DbError& e)
{
    return e.code().isEmpty() ? e.text() : e.code() + QStringLiteral(" ") + e.text();
}

// Removes a SQLite database with its write-ahead log, shared memory and rollback journal. Those
// that do not exist are passed over, since the result of each removal is ignored.
void removeSqliteFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// The new file is made under a name of its own and renamed only when complete: a failure
// leaves nothing that a second attempt would take for an installed database.
void createEmbedded(const QString& file, const QString& adminPassword)
{
    // The name is the final path plus a random id, as in zev2004.sqlite.<32 hex digits>.new. It
    // lies in the same folder as the final file, so the rename stays within one file system, and
    // two runs do not write to the same partial file.
    const QString partial = file + '.' + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
    try {
        schema::createEmbeddedDatabase(partial, adminPassword, schema::Contents::Current);
    } catch (...) {
        // Cleans up after a failure of whatever type, then passes the same exception on, so
        // install still reports the real reason.
        removeSqliteFiles(partial);
        throw;
    }
    // rename never replaces: a database that appeared meanwhile stays as it is.
    if (!QFile::rename(partial, file)) {
        removeSqliteFiles(partial);
        throw db::DbError(db::ErrorKind::Other, QString(), QStringLiteral("Baza de date exista deja: ") + file);
    }
    // The main file has moved by now, so this only clears side files left under the partial name.
    removeSqliteFiles(partial);
}

// What the server held before the run. It must be read before the database is created, because
// afterwards both answers would be yes and install could no longer tell "created" from "already
// there".
struct ServerState {
    bool adminExists = false;
    bool databaseExists = false;
};

ServerState serverState(const db::ConnectionSpec& creator, const QString& database)
{
    // Connects to the postgres database rather than the wanted one, which may not exist yet; roles
    // and the list of databases are visible from there.
    db::ConnectionSpec spec = creator;
    spec.databaseName = QStringLiteral("postgres");
    OwnConnection c(spec);
    ServerState s;
    s.adminExists = accounts::exists(c.get(), kAdmin);
    s.databaseExists =
        db::Query(c.get(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?")).exec({database}).next();
    return s;
}

// An ADMIN that exists keeps his password: the person installing must know it.
bool adminPasswordMatches(const db::ConnectionSpec& creator, const QString& adminPassword)
{
    db::ConnectionSpec spec = creator;
    spec.databaseName = QStringLiteral("postgres");
    spec.user = kAdmin;
    spec.password = adminPassword;
    // The connection is opened only to see whether the log-in succeeds and is closed at the end of
    // the block. Only AuthFailed means a wrong password; an unreachable server or another error is
    // thrown on, so it is not reported as a password mistake.
    try {
        OwnConnection c(spec);
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::AuthFailed) return false;
        throw;
    }
    return true;
}

// Why the run cannot go on with the server; empty when it can. Fills the creator's spec and
// what the server holds.
QString serverRefusal(const Request& r, db::ConnectionSpec& creator, ServerState& server)
{
    try {
        // Assigned before the first connection, so that the handler below can name the server in
        // its message. The ADMIN password is tried only when that role exists; otherwise the typed
        // one becomes the password of the new role.
        creator = db::specFromServerBox(r.server, r.creator.trimmed(), r.creatorPassword);
        server = serverState(creator, db::defaultDatabaseName());
        if (server.adminExists && !adminPasswordMatches(creator, password(r.adminPassword)))
            return QStringLiteral("Utilizatorul ADMIN exista deja pe server, cu alta parola. "
                                  "Introduceti parola lui actuala.");
    } catch (const db::DbError& e) {
        return QStringLiteral("Conectare imposibila la server (") + creator.describe() + QStringLiteral("): ") +
               dbMessage(e);
    }
    return QString();
}

QString ownersText()
{
    return QStringLiteral("Tabelele apartin rolului %1; utilizatorii (grupul %2) au numai drepturi asupra datelor.")
        .arg(QLatin1String(db::dialect::kOwnerRole), QLatin1String(db::dialect::kUsersRole));
}

// After a restore killed half-way (schema::undoKilledReplacement): the database it had closed is
// open again, as it was before that restore.
void undoKilledRestore(const db::ConnectionSpec& creator, const QString& database, Outcome& out)
{
    // The line is added only when there was something to undo, so an ordinary run says nothing
    // about it.
    if (schema::undoKilledReplacement(creator, database))
        out.done << QStringLiteral("Baza de date %1 ramasese inchisa de o restaurare intrerupta, care nu s-a facut; "
                                   "a fost deschisa din nou, cum era inainte de acea restaurare.")
                        .arg(database);
}

// Stops a restore that a signal interrupted (interruption::Held in the batch run).
struct Interrupted {};
// Given to restoreServer as its callback. Interrupted does not derive from a standard exception,
// so a handler for DbError or std::exception lets it through up to the one in restore.
void stopWhenInterrupted()
{
    if (interruption::received() != 0) throw Interrupted();
}

void say(const Progress& progress, const QString& step)
{
    // The callback is optional: an empty one would throw when called, so the step is then passed
    // over in silence.
    if (progress) progress(step);
}

// The offer template of a shop is its own: the installer never writes over it.
const QString kTemplateKept = QStringLiteral("Sablonul ofertei exista deja si a ramas cum era: ");

// The tree's folders under the root, those missing made owner-only; false with the reason when
// one cannot be made.
bool makeFolders(const QString& root, Outcome& out)
{
    // Stops at the first folder that fails. Those already made stay, which does no harm to a
    // second attempt because existing folders are accepted.
    for (const QString& folder : folders(root)) {
        if (!paths::makeOwnerOnlyFolder(folder)) {
            out.error = QStringLiteral("Folderul nu poate fi creat: ") + folder;
            return false;
        }
    }
    out.done << QStringLiteral("Folderele CRM, CRM/Date, CRM/Oferte, CRM/Salvare: ") + root;
    return true;
}

}  // namespace

// Gives the absolute, tidied form of a typed folder: " /srv/a/../firma/ " becomes "/srv/firma". A
// relative path is taken from the current directory.
QString normalRoot(const QString& root)
{
    const QString r = root.trimmed();
    // Without this an empty box would become the current directory, because QDir reads an empty
    // path as ".", and check could no longer ask for a folder.
    if (r.isEmpty()) return QString();
    return QDir::cleanPath(QDir(r).absolutePath());
}

// An empty box or "(local)" in any letter case means the SQLite file, spaces around it ignored.
// "localhost" does not count and is treated as a server.
bool isEmbedded(const QString& server)
{
    const QString s = server.trimmed();
    return s.isEmpty() || s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

// Expects a root from normalRoot: "/srv/firma" gives "/srv/firma/CRM/Date/zev2004.sqlite".
QString databaseFile(const QString& root)
{
    return root + QStringLiteral("/CRM/Date/zev2004.sqlite");
}

QString offerTemplateFile(const QString& root)
{
    return root + QStringLiteral("/CRM/Oferte/") + QLatin1String(odt::kOfferTemplateName);
}

// CRM comes before its subfolders, and makeFolders creates them in this order, so a parent is
// there before its children.
QStringList folders(const QString& root)
{
    const QString crm = root + QStringLiteral("/CRM");
    return {crm, crm + QStringLiteral("/Date"), crm + QStringLiteral("/Oferte"), crm + QStringLiteral("/Salvare")};
}

// Returns the first thing wrong with the request as a message for the user, or an empty string
// when it can go ahead. install and restore both rely on it, so a rule added here binds both.
QString check(const Request& r)
{
    if (normalRoot(r.root).isEmpty()) return QStringLiteral("Alegeti folderul in care se face instalarea!");
    if (!isEmbedded(r.server)) {
        // The specification is built without user or password only to learn which engine the typed
        // text leads to; anything but PostgreSQL is refused here.
        if (db::specFromServerBox(r.server, QString(), QString()).engine != db::Engine::Postgres)
            return QStringLiteral("Serverul se scrie nume sau nume:port; pentru baza de date locala "
                                  "lasati-l gol.");
        if (r.creator.trimmed().isEmpty())
            return QStringLiteral("Introduceti rolul PostgreSQL care creeaza baza de date!");
    }
    // Both tests use the converted password, the form that is later stored, so an entry that
    // converts to nothing is refused as empty.
    if (password(r.adminPassword).isEmpty()) return QStringLiteral("Introduceti parola administratorului ADMIN!");
    if (password(r.adminPassword) != password(r.adminConfirmation))
        return QStringLiteral("Introduceti parola si confirmarea identice!");
    return QString();
}

// On failure, ok stays false and error holds the reason, while done still lists the steps already
// carried out, such as the folders. Nothing made before the failure is taken back here, except the
// partial SQLite file that createEmbedded removes itself.
Outcome install(const Request& r, const Progress& progress)
{
    Outcome out;
    out.error = check(r);
    if (!out.error.isEmpty()) return out;

    const QString root = normalRoot(r.root);
    const QString adminPassword = password(r.adminPassword);
    const bool embedded = isEmbedded(r.server);
    const QString file = databaseFile(root);
    db::ConnectionSpec creator;
    ServerState server;
    const QString database = db::defaultDatabaseName();

    // What can refuse the run is asked before anything is made.
    if (embedded) {
        // An early refusal, before folders are made. A file that appears after this test is still
        // caught by the rename in createEmbedded.
        if (QFileInfo::exists(file)) {
            out.error = QStringLiteral("Baza de date exista deja: ") + file +
                        QStringLiteral("\nInstalarea nu o suprascrie.");
            return out;
        }
    } else {
        out.error = serverRefusal(r, creator, server);
        if (!out.error.isEmpty()) return out;
    }

    say(progress, QStringLiteral("Se creeaza folderele..."));
    if (!makeFolders(root, out)) return out;
    // The offers are written into this template; one that is there is the user's own.
    const QString offerTemplate = offerTemplateFile(root);
    // The function takes the folder, not the file, hence the path taken from the full name. Only
    // Failed ends the run; a kept template is as good as a new one.
    switch (odt::ensureOfferTemplate(QFileInfo(offerTemplate).path())) {
    case odt::TemplateState::Made:
        out.done << QStringLiteral("Sablonul ofertei: ") + offerTemplate;
        break;
    case odt::TemplateState::Kept:
        out.done << kTemplateKept + offerTemplate;
        break;
    case odt::TemplateState::Failed:
        out.error = QStringLiteral("Sablonul ofertei nu poate fi creat: ") + offerTemplate;
        return out;
    }

    say(progress, QStringLiteral("Se creeaza baza de date. Aveti rabdare..."));
    try {
        if (embedded) {
            createEmbedded(file, adminPassword);
            out.done << QStringLiteral("Baza de date creata: ") + file;
            out.done << QStringLiteral("Administratorul ADMIN creat, cu parola primita la instalare.");
        } else {
            // Comes before createServerDatabase, so that a database left closed by a killed
            // restore is open again when the work on it starts.
            undoKilledRestore(creator, database, out);
            const QStringList strays = schema::createServerDatabase(creator, database, adminPassword, schema::Contents::Current);
            const QString where = database + QStringLiteral(" pe ") + creator.host + ':' + QString::number(creator.port);
            // server still holds the state from before the creation, which is why it can choose
            // between "brought to the level" and "created", and likewise for ADMIN below.
            out.done << (server.databaseExists
                             ? QStringLiteral("Baza de date existenta %1 adusa la nivelul %2.")
                                   .arg(where, schema::levelText(schema::kLevel))
                             : QStringLiteral("Baza de date creata: ") + where);
            out.done << (server.adminExists ? QStringLiteral("Administratorul ADMIN exista deja; parola lui a ramas aceeasi.")
                                            : QStringLiteral("Administratorul ADMIN creat, cu parola primita la instalare."));
            out.done << ownersText();
            out.done << strays;
        }
    } catch (const db::DbError& e) {
        // A DbError has a code worth showing, which dbMessage adds; the handler below has only the
        // text of what(), read as UTF-8.
        out.error = QStringLiteral("Baza de date nu a putut fi creata: ") + dbMessage(e);
        return out;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("Baza de date nu a putut fi creata: ") + QString::fromUtf8(e.what());
        return out;
    }

    // Last, so that a failed run never points the workstation at a tree without its database.
    say(progress, QStringLiteral("Se salveaza setarile..."));
    settings::write(QStringLiteral("Disc"), root);
    out.done << QStringLiteral("Setarea Disc: ") + root;
    out.ok = true;
    return out;
}

// Points this workstation at the firm's shared folder without touching a database. The setting is
// written last, so a missing folder, a tree that cannot be made or a failed template copy leaves
// the previous Disc value in force.
Outcome setDisc(const QString& folder)
{
    Outcome out;
    const QString root = normalRoot(folder);
    if (root.isEmpty()) {
        out.error = QStringLiteral("Alegeti folderul comun al firmei!");
        return out;
    }
    // A share that is not mounted leaves an empty mount point or nothing: the tree is not made
    // where no other workstation would see it.
    if (!QFileInfo(root).isDir()) {
        out.error = QStringLiteral("Folderul nu exista: ") + root;
        return out;
    }
    if (!makeFolders(root, out)) return out;
    // The template this workstation wrote its offers with goes to the share when it has none, so a
    // shop's edited template is not replaced by the default at the first offer; one the share
    // has is the shop's and stays.
    const QString own = offerTemplateFile(paths::root()), shared = offerTemplateFile(root);
    // own was built from paths::root(), which follows the Disc setting, so it has to be read
    // before the new value is written below. When neither file exists nothing is copied and the
    // run still succeeds.
    if (QFileInfo::exists(shared)) {
        out.done << kTemplateKept + shared;
    } else if (QFileInfo::exists(own)) {
        QString why;
        switch (odt::copyOfferTemplate(own, QFileInfo(shared).path(), &why)) {
        case odt::TemplateState::Made:
            out.done << QStringLiteral("Sablonul ofertei copiat din %1: %2").arg(own, shared);
            break;
        // Reached when a template appeared on the share between the test above and the copy; that
        // one wins.
        case odt::TemplateState::Kept:
            out.done << kTemplateKept + shared;
            break;
        case odt::TemplateState::Failed:
            out.error = QStringLiteral("Sablonul ofertei nu poate fi copiat: ") + why;
            return out;
        }
    }
    settings::write(QStringLiteral("Disc"), root);
    out.done << QStringLiteral("Setarea Disc: ") + root;
    out.ok = true;
    return out;
}

// Replaces the server's database with the backup in the file. Only a server can be restored this
// way, so the embedded case is turned down before check, whose rules on the creator role then
// always apply. check also wants a root although no folder is made here; parseArguments supplies
// paths::root() when none is given.
Outcome restore(const Request& r, const QString& file)
{
    Outcome out;
    if (isEmbedded(r.server)) {
        out.error = kEmbeddedRestoreText;
        return out;
    }
    out.error = check(r);
    if (!out.error.isEmpty()) return out;
    db::ConnectionSpec creator;
    ServerState server;
    out.error = serverRefusal(r, creator, server);
    if (!out.error.isEmpty()) return out;
    backup::Outcome restored;
    try {
        undoKilledRestore(creator, db::defaultDatabaseName(), out);
        // restoreServer receives stopWhenInterrupted to call during its work; a signal seen there
        // leaves as Interrupted and ends the restore.
        restored = backup::restoreServer(creator, file, password(r.adminPassword), stopWhenInterrupted);
    } catch (const db::DbError& e) {
        out.error = QStringLiteral("Restaurarea datelor nu s-a facut: ") + dbMessage(e);
        return out;
    } catch (const Interrupted&) {
        // Marked as failed so that the signal test below gives the message. A restore that reached
        // Done before the signal was noticed is reported as done, because the data has been
        // replaced.
        restored.kind = backup::Outcome::Kind::Failed;
    }
    // A signal that also ended pg_restore fails the restore before a tick sees it.
    if (const int signal = interruption::received(); signal != 0 && restored.kind != backup::Outcome::Kind::Done) {
        out.error = QStringLiteral("Restaurarea a fost oprita (%1) si nu s-a facut. Baza de date a ramas cum era.")
                        .arg(interruption::name(signal));
        return out;
    }
    // Failures without a signal end here, with the reason given by restoreServer itself.
    if (restored.kind != backup::Outcome::Kind::Done) {
        out.error = restored.text + QStringLiteral(" Baza de date a ramas cum era.");
        return out;
    }
    out.done << restored.text;
    out.done << QStringLiteral("Baza de date adusa la nivelul %1.").arg(schema::levelText(schema::kLevel));
    out.done << ownersText();
    out.ok = true;
    return out;
}

namespace {

// The command line's options in one place, so that parseArguments and usage build the same parser
// and the help text cannot drift from what is accepted.
struct Options {
    QCommandLineOption batch{QStringLiteral("batch"), QStringLiteral("Fara fereastra: instaleaza si iese.")};
    QCommandLineOption root{QStringLiteral("root"),
                            QStringLiteral("Folderul care primeste CRM/... (implicit cel din setarea Disc, "
                                           "sau folderul de date al utilizatorului)."),
                            QStringLiteral("folder")};
    QCommandLineOption server{QStringLiteral("server"),
                              QStringLiteral("Serverul PostgreSQL (nume sau nume:port); lipsind, baza de "
                                             "date locala din CRM/Date."),
                              QStringLiteral("host")};
    // The last value is the default: without --creator the role is postgres, so on the command
    // line only a blank --creator meets check's question for a role.
    QCommandLineOption creator{QStringLiteral("creator"),
                               QStringLiteral("Rolul PostgreSQL care creeaza baza si rolurile; parola lui "
                                              "se ia din KAVRO_CREATOR_PASSWORD."),
                               QStringLiteral("rol"), QStringLiteral("postgres")};
    QCommandLineOption adminPassword{
        QStringLiteral("admin-password"),
        QStringLiteral("Parola administratorului ADMIN. Atentie: linia de comanda se vede de catre "
                       "ceilalti utilizatori ai masinii; mai sigur este KAVRO_ADMIN_PASSWORD."),
        QStringLiteral("parola")};
    QCommandLineOption restore{QStringLiteral("restore"),
                               QStringLiteral("Cu --batch si --server: inlocuieste baza de date de pe server cu "
                                              "salvarea din fisier (zev2004.DAT), dupa ce o verifica; la orice "
                                              "eroare baza de date ramane cum era."),
                               QStringLiteral("fisier")};
    QCommandLineOption exists{QStringLiteral("exists"),
                              QStringLiteral("Spune doar daca baza de date locala exista (cod 0) sau nu (cod 1).")};
    QCommandLineOption disc{QStringLiteral("disc"),
                            QStringLiteral("Numai setarea Disc a acestei statii: folderul comun al firmei, montat "
                                           "aici. Nu atinge baza de date si nu cere nicio parola; se da singura."),
                            QStringLiteral("folder")};

    void addTo(QCommandLineParser& p) const
    {
        p.setApplicationDescription(QStringLiteral(
            "Pregateste folderele CRM si baza de date zev2004 cu administratorul ADMIN.\n"
            "Fara --batch deschide fereastra de instalare."));
        p.addHelpOption();
        p.addOptions({batch, root, server, creator, adminPassword, restore, exists, disc});
    }
};

}  // namespace

// Uses parse, not process, so a bad argument or --help neither prints nor ends the program; both
// come back in Arguments for the caller to handle. Only the combination of options is judged here,
// while the folder, server and passwords are left to check.
Arguments parseArguments(const QStringList& arguments, const QProcessEnvironment& environment)
{
    Arguments a;
    const Options o;
    QCommandLineParser p;
    o.addTo(p);
    if (!p.parse(arguments)) {
        a.error = p.errorText();
        return a;
    }
    if (!p.positionalArguments().isEmpty()) {
        a.error = QStringLiteral("Argument necunoscut: ") + p.positionalArguments().first();
        return a;
    }
    a.help = p.isSet(QStringLiteral("help")) || p.isSet(QStringLiteral("help-all"));
    // Returns early, so the fields of an installation keep their defaults. "--disc /mnt/firma
    // --batch" gives two option names and is an error; adding --help instead is accepted.
    if (p.isSet(o.disc)) {
        // A workstation's own setting: nothing of an installation goes with it.
        if (p.optionNames().size() > 1 && !a.help) a.error = QStringLiteral("--disc se da singura.");
        a.disc = p.value(o.disc);
        return a;
    }
    a.batch = p.isSet(o.batch);
    a.exists = p.isSet(o.exists);
    // --root has no default of its own, so its absence is tested and the current root taken.
    a.request.root = p.isSet(o.root) ? p.value(o.root) : paths::root();
    a.request.server = p.value(o.server);
    a.request.creator = p.value(o.creator);
    a.request.creatorPassword = environment.value(QStringLiteral("KAVRO_CREATOR_PASSWORD"));
    // The option wins over the environment even when it is given empty; check then refuses the
    // empty password instead of quietly using the variable.
    a.request.adminPassword = p.isSet(o.adminPassword) ? p.value(o.adminPassword)
                                                       : environment.value(QStringLiteral("KAVRO_ADMIN_PASSWORD"));
    // Typed once on a command line: there is nothing to confirm against.
    a.request.adminConfirmation = a.request.adminPassword;
    a.restoreFile = p.value(o.restore);
    // The first rule that fails gives the message. For example, "--restore f" alone is told to add
    // --batch, and "--restore f --batch" without --server then gets the text refusing a local
    // restore.
    if (a.exists && !isEmbedded(a.request.server))
        a.error = QStringLiteral("--exists priveste numai baza de date locala.");
    else if (p.isSet(o.restore) && a.restoreFile.trimmed().isEmpty())
        a.error = QStringLiteral("--restore cere fisierul de salvare.");
    else if (p.isSet(o.restore) && !a.batch)
        a.error = QStringLiteral("--restore se foloseste impreuna cu --batch.");
    else if (p.isSet(o.restore) && isEmbedded(a.request.server))
        a.error = kEmbeddedRestoreText;
    return a;
}

// Builds a parser only for its help text, to which the password sources and the meaning of exit
// code 0 are added; no arguments are parsed.
QString usage()
{
    const Options o;
    QCommandLineParser p;
    o.addTo(p);
    return p.helpText() +
           QStringLiteral("\nParola lui ADMIN: --admin-password sau KAVRO_ADMIN_PASSWORD (nu exista parola "
                          "implicita).\nCod de iesire 0 numai cand toti pasii au reusit.\n");
}

}  // namespace installer
