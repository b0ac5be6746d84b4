#pragma once
// The shared folder tree: CRM/Date (embedded database), CRM/Salvare (backups), CRM/Oferte.

#include <QString>

namespace paths {

// The root named by the settings key "Disc", or the user's data folder when it is empty.
QString root();
QString crmFolder(const QString& sub = QString());  // root/CRM[/sub]
QString embeddedDatabaseFile();                     // root/CRM/Date/zev2004.sqlite
// The folder of the running program (update notes, templates shipped with it).
QString programFolder();

}  // namespace paths
