/*
 * Reads and writes text values in the current user's native settings, with nothing cached here
 * between calls. Both functions must name the same scope, organisation, application and group, or
 * a written value would not be read back.
 */
#include "platform/SettingsStore.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QSettings>

namespace settings {

namespace {
constexpr auto kOrganisation = "Pelomar";
constexpr auto kApplication = "Pelomar";
constexpr auto kGroup = "Pelomar_1";
}  // namespace

QString read(const QString& key, const QString& defaultValue)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation),
                QLatin1String(kApplication));
    s.beginGroup(QLatin1String(kGroup));
    return s.value(key, defaultValue).toString();
}

void write(const QString& key, const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation),
                QLatin1String(kApplication));
    // The folder and the file are the user's own: they name his server and folders.
    const QFileInfo file(s.fileName());
    if (file.isAbsolute()) paths::makeOwnerOnlyFolder(file.absolutePath());
    s.beginGroup(QLatin1String(kGroup));
    s.setValue(key, value);
    // Flushes the value now, so the file exists on disk before its permissions are narrowed below.
    s.sync();
    if (file.isAbsolute()) paths::restrictToOwner(file.absoluteFilePath());
}

}  // namespace settings
