#pragma once
// A document's toolbar as the user sees it: its keys in order, each with its tip, "-" marking a
// disabled one.

#include <QAction>
#include <QStringList>
#include <QToolBar>

namespace testsupport {

inline QStringList toolbarKeys(const QWidget& window, const char* toolbar = "TbCom")
{
    QStringList out;
    for (const QAction* a : window.findChild<QToolBar*>(QLatin1String(toolbar))->actions())
        if (a->isVisible()) out << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->toolTip();
    return out;
}

}  // namespace testsupport
