#include "platform/Paths.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace paths {

QString root()
{
    const QString disc = settings::read(QStringLiteral("Disc")).trimmed();
    if (!disc.isEmpty()) return QDir::cleanPath(disc);
    // Fixed names rather than the running program's, so the client and the installer agree.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Pelomar/Kavro"));
}

QString crmFolder(const QString& sub)
{
    QString p = root() + QStringLiteral("/CRM");
    if (!sub.isEmpty()) p += '/' + sub;
    return p;
}

QString embeddedDatabaseFile()
{
    return crmFolder(QStringLiteral("Date")) + QStringLiteral("/zev2004.sqlite");
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace paths
