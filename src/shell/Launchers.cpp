#include "shell/Launchers.h"

#include <QHash>

namespace launchers {

namespace {
QHash<QString, Launcher>& registry()
{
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

void clear()
{
    registry().clear();
}

}  // namespace launchers
