#include "platform/Paths.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace paths {

namespace {

constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

}  // namespace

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

bool makeOwnerOnlyFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) return true;
    // The missing parents are made here too, each as closed as the folder itself.
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !makeOwnerOnlyFolder(parent)) return false;
    // Made closed rather than closed afterwards, so nothing can be opened in it meanwhile; the
    // umask may take more away, never add.
    if (!QDir().mkdir(path, kOwnerFolder)) return QFileInfo(path).isDir();  // another made it first
    return QFile::setPermissions(path, kOwnerFolder);
}

bool createOwnerOnlyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile)) return false;
    f.close();
    return QFile::setPermissions(path, kOwnerFile);
}

bool restrictToOwner(const QString& path)
{
    return QFile::setPermissions(path, kOwnerFile);
}

}  // namespace paths
