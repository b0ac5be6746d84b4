#pragma once
// Windows of the other folders, registered by the program at start-up, so the main window can
// open them without depending on the folders that depend on it.

#include <QString>

#include <functional>

class QWidget;

namespace launchers {

using Launcher = std::function<void(QWidget* parent)>;

void set(const QString& window, Launcher launcher);
bool has(const QString& window);
// Opens the window; false when no launcher is registered for it.
bool open(const QString& window, QWidget* parent);
// Opens the window, or tells the user that it is not available yet.
bool openOrTell(const QString& window, QWidget* parent);
inline const QString kNotAvailable = QStringLiteral("Fereastra nu este disponibila inca.");
void clear();

}  // namespace launchers
