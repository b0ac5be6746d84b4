#pragma once
// Backup and restore of the whole database through the one backup file CRM/Salvare/zev2004.DAT.
// A backup replaces that file only once the new copy is complete and readable; a restore checks
// the file before it touches anything, and either puts the whole backup in place or leaves the
// database as it was.
// The backup and the database hold the password hashes: their files are the owner's only. A run
// holds a lock beside the file it replaces while its temporary copy exists, so another run is
// refused meanwhile, and the next run clears what a run killed half-way left there.

#include "platform/Db.h"

#include <QString>

#include <functional>
#include <optional>


namespace backup {

// CRM/Salvare/zev2004.DAT under the root folder of the settings key "Disc".
QString backupFile();

struct Outcome {
    enum class Kind {
        Done,      // the work was done
        Refused,   // nothing was done, for the reason in text (shown as a plain message)
        Failed,    // the work failed and was undone (shown in the common error box)
    };
    Kind kind = Kind::Done;
    QString code;  // the engine's or the tool's code, for the error box
    QString text;
    // Done restore only: the data are back but the session could not be opened again
    // (text says why).
    bool sessionLost = false;
};

// Called often while the work runs, so the progress display can repaint. A restore on a server
// stops where a tick throws, until the restored database takes the shop's place: what it did is
// undone and the exception goes on to the caller.
using Tick = std::function<void()>;

// A reason not even to ask for a restore (no backup file, other users connected); nothing when
// the restore may be asked for. restore() checks everything again when it runs.
std::optional<QString> restoreRefusal();

// On a shared server the tables belong to a role nobody logs in as: replacing them is the server
// administrator's work (README), never a user's from the program.
inline const QString kServerRestoreText = QStringLiteral(
    "Pe un server partajat restaurarea datelor o face administratorul serverului, cu programul de "
    "instalare (semtravo --restore). Din program se poate face doar salvarea.");

// Copies the session's database into the backup file. On a server the copy is what the login
// reads: refused, before any file is written, to a login the server's rules show part of the shop.
Outcome backUp(const Tick& tick = {});

// Replaces the session's database with the backup file and opens the session again.
// Embedded database: the accounts come back as they were in the backup; when it holds no ADMIN,
// ADMIN gets the password of the person restoring, who must be ADMIN. PostgreSQL: the accounts
// are the server's and stay as they are; the restore is refused while others are connected.
Outcome restore(const Tick& tick = {});

// On a server, by its administrator (the installer): checks that the file (or pg_dump's folder)
// is a whole backup of the shop, reading all of it, of a level no newer than the program's and
// with no table or view of the shop's schema that is neither the shop's nor the installation's,
// before anything changes, then replaces the database with it in one step
// (schema::replaceServerDatabase): the tables, held to the catalogue at the backup's level and
// without a column it does not know, the users' rights and rules, an older backup upgraded.
// `creator` is the installing role. Done: text says what was restored.
Outcome restoreServer(const db::ConnectionSpec& creator, const QString& file, const QString& adminPassword,
                      const Tick& tick = {});

}  // namespace backup
