/*
 * Counts the wait cursors pushed on Qt's override stack, so that clearing or suspending pops that
 * many and no more.
 */
#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_depth = 0;  // override cursors pushed by live guards
}

BusyCursor::BusyCursor() : active_(qGuiApp != nullptr)
{
    if (!active_) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++g_depth;
}

BusyCursor::~BusyCursor()
{
    if (!active_ || g_depth == 0) return;  // cleared meanwhile
    QGuiApplication::restoreOverrideCursor();
    --g_depth;
}

void BusyCursor::clearAll()
{
    while (g_depth > 0) {
        QGuiApplication::restoreOverrideCursor();
        --g_depth;
    }
}

// Read before clearAll() brings the count to zero.
BusyCursor::Suspend::Suspend() : depth_(g_depth)
{
    clearAll();
}

BusyCursor::Suspend::~Suspend()
{
    if (!qGuiApp) return;
    // Suspended at 2 with one newer guard still alive, this pushes just one more.
    while (g_depth < depth_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++g_depth;
    }
}
