#pragma once
// The workstation's own settings: organisation "Pelomar", group "Pelomar_1", text values under the
// keys "Server", "Disc", "ImprimP", "ImprimL".

#include <QString>

namespace settings {

// A key that was never written reads as the default.
QString read(const QString& key, const QString& defaultValue = QString());
void write(const QString& key, const QString& value);

}  // namespace settings
