/*
 * Maps window names to functions that open them, in one table shared by the program. set must run
 * for a name before open can find it, and a second set under the same name replaces the first.
 */
#include "shell/Launchers.h"

#include "platform/Prompter.h"

#include <QHash>

namespace launchers {

namespace {
QHash<QString, Launcher>& registry()
{
    // Built on the first call, so a launcher can be registered even during static initialisation.
    static QHash<QString, Launcher> r;
    return r;
}
}  // namespace

void set(const QString& window, Launcher launcher)
{
    registry().insert(window, std::move(launcher));
}

bool has(const QString& window)
{
    return registry().contains(window);
}

bool open(const QString& window, QWidget* parent)
{
    auto it = registry().constFind(window);
    if (it == registry().constEnd()) return false;
    (*it)(parent);
    return true;
}

bool openOrTell(const QString& window, QWidget* parent)
{
    if (open(window, parent)) return true;
    ui::message(kNotAvailable, ui::Icon::Information, QString(), ui::Buttons::Ok, parent);
    return false;
}

void clear()
{
    registry().clear();
}

}  // namespace launchers
