#pragma once
// The installation, the same for the window and for --batch: the folder tree CRM, CRM/Date,
// CRM/Oferte, CRM/Salvare under a root folder with the default offer template in CRM/Oferte, the
// database zev2004 with the application administrator ADMIN, and the root kept in the settings
// key "Disc".

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace installer {

// What the person installing chose.
struct Request {
    QString root;                 // receives CRM/...
    QString server;               // empty or "(local)": the embedded database; else host[:port]
    QString creator = QStringLiteral("postgres");  // PostgreSQL role that creates roles and databases
    QString creatorPassword;
    QString adminPassword;
    QString adminConfirmation;
};

struct Outcome {
    bool ok = false;
    QStringList done;  // what was done, one line each, also when a later step failed
    QString error;     // why it stopped; empty when ok
};

// Called before each step with what it is about to do.
using Progress = std::function<void(const QString& step)>;
inline constexpr int kSteps = 3;  // folders, database, settings

// The root folder as it will be stored: absolute and clean ("" when none was given).
QString normalRoot(const QString& root);
bool isEmbedded(const QString& server);
QString databaseFile(const QString& root);  // root/CRM/Date/zev2004.sqlite
QStringList folders(const QString& root);   // CRM and its three subfolders, parents first
// root/CRM/Oferte/Model_Oferta.odt: made when missing, never replaced.
QString offerTemplateFile(const QString& root);

// Why the request cannot run, before anything is touched; empty when it can.
QString check(const Request& request);

// Runs the steps in order and stops at the first that fails. An embedded database that exists
// is refused, never overwritten; a PostgreSQL database that exists is brought to the program's
// level. ADMIN is created only where missing: an existing ADMIN keeps his password.
Outcome install(const Request& request, const Progress& progress = {});

// A workstation the installer does not run on: only its setting "Disc", pointed at the shop's
// folder (a share mounted here), which must exist. The folders of the tree that are missing there
// are made, and the offer template of the folder "Disc" named so far is copied there when the
// share has none (one it has stays as it is); no database is touched, so no password is asked.
Outcome setDisc(const QString& folder);

// Replaces the server database with a backup file (the program's "Salvare date" or a pg_dump -Fc),
// refusing a file that is not a whole backup of the shop, or of a newer program, and refusing
// while any login is connected; on any failure, and when a signal held by interruption::Held
// interrupts it, the database stays as it was. The folders and settings are not touched. This and
// install() first undo what a restore killed half-way left, saying so when it had left the
// database closed.
Outcome restore(const Request& request, const QString& file);
inline const QString kEmbeddedRestoreText =
    QStringLiteral("--restore priveste numai baza de date de pe server; cea locala se restaureaza din program "
                   "(Utilitare > \"Restaurare date\").");

// The command line (arguments[0] is the program). Passwords may come from the environment:
// KAVRO_ADMIN_PASSWORD (when --admin-password is not given) and KAVRO_CREATOR_PASSWORD.
struct Arguments {
    bool batch = false;
    bool exists = false;  // only tell whether the embedded database under the root exists
    std::optional<QString> disc;  // only set "Disc" to this folder (setDisc)
    bool help = false;
    QString restoreFile;  // --restore: replace the server database with this backup
    QString error;        // a usage error; empty when the line is fine
    Request request;      // the root defaults to the current one (paths::root())
};
Arguments parseArguments(const QStringList& arguments, const QProcessEnvironment& environment);
QString usage();

}  // namespace installer
