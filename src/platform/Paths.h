#pragma once
// The shared folder tree: CRM/Date (embedded database), CRM/Salvare (backups), CRM/Oferte.

#include <QString>

namespace paths {

// The root named by the settings key "Disc", or the user's data folder when it is empty.
QString root();
QString crmFolder(const QString& sub = QString());  // root/CRM[/sub]
QString embeddedDatabaseFile();                     // root/CRM/Date/zev2004.sqlite
// A file name made of `name` that every file system takes: the characters that name folders,
// devices or wildcards somewhere ('/', '\\', ':', '*', '?', '"', '<', '>', '|'), control
// characters and runs of blanks become one '_', and it neither starts nor ends with a blank, a
// dot or an '_', so it is never hidden, and it is cut at 120 characters. Empty when nothing is left.
QString safeFileName(const QString& name);
// One value of a file name that joins several with '_' (a document's number, date, company and
// year): its letters and digits, of any script, and '.' and '-' as they are, every other
// character ('_' and '%' too) as '%' and the two hex digits of each of its UTF-8 bytes. Two
// values never give one part, and the part needs no safeFileName.
QString fileNamePart(const QString& value);

// The folder of the running program (update notes, templates shipped with it).
QString programFolder();

// The embedded database and its backups hold the users' password hashes, the offers the clients'
// prices: every folder and file the programs make is for the account that runs them only,
// whatever the process umask says.

// Makes the folder (and its missing parents) when it is missing; the folders made here are open
// to their owner only. A folder that exists is left as it is. False when there is no folder at the end.
bool makeOwnerOnlyFolder(const QString& path);
// Makes a new empty file that only its owner may read and write; false when the file exists or
// cannot be made.
bool createOwnerOnlyFile(const QString& path);
// Takes every right of other accounts away from an existing file.
bool restrictToOwner(const QString& path);

}  // namespace paths
