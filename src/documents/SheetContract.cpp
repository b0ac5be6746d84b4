/*
 * Keeps a process-wide table from technology code to sheet factory: set fills or replaces an
 * entry, find looks one up, giving nullptr for an unknown code, and clear empties it.
 */
#include "documents/SheetContract.h"

#include <QHash>

namespace documents::sheets {

namespace {
QHash<QString, SheetFactory>& registry()
{
    static QHash<QString, SheetFactory> r;
    return r;
}
}  // namespace

void set(const QString& code, SheetFactory factory)
{
    registry().insert(code, std::move(factory));
}

const SheetFactory* find(const QString& code)
{
    auto it = registry().constFind(code);
    // The pointer leads into the table itself, so it must not be kept across a later set or clear.
    return it == registry().constEnd() ? nullptr : &*it;
}

void clear()
{
    registry().clear();
}

}  // namespace documents::sheets
