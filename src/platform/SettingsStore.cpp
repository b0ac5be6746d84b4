#include "platform/SettingsStore.h"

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
    s.beginGroup(QLatin1String(kGroup));
    s.setValue(key, value);
}

}  // namespace settings
