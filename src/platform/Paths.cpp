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

QString safeFileName(const QString& name)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    bool gap = false;  // a run of unsafe characters and blanks becomes one '_'
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            if (gap && !out.isEmpty()) out += QLatin1Char('_');
            gap = false;
            out += c;
            out += name.at(++i);
            continue;
        }
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.isSurrogate() || unsafe.contains(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.isEmpty()) out += QLatin1Char('_');
        gap = false;
        out += c;
    }
    // Well inside every file system's limit, an extension and a copy's suffix included.
    constexpr qsizetype kLongest = 120;
    if (out.size() > kLongest) out.truncate(out.at(kLongest - 1).isHighSurrogate() ? kLongest - 1 : kLongest);
    while (!out.isEmpty() && (out.front() == QLatin1Char('.') || out.front() == QLatin1Char('_'))) out.remove(0, 1);
    while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back() == QLatin1Char('_'))) out.chop(1);
    return out;
}

QString fileNamePart(const QString& value)
{
    QString out;
    for (const char32_t c : value.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || c == U'.' || c == U'-') {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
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
