#pragma once
// What every window owes a user on a common screen and through a screen reader.

#include <QSize>
#include <QStringList>

class QWidget;

namespace testsupport {

// A 1366x768 screen less a desktop panel and the window's title bar.
inline const QSize kScreenRoom(1366, 768 - 30 - 30);

// The boxes and buttons of a shown window that assistive tools could not name: a box (line,
// text, pick list, list, spin box, check box without a caption) needs a label that has it as
// buddy, or an accessible name other than its code name; a button needs a caption or an
// accessible name. Lists may go by any accessible name.
QStringList unnamedControls(const QWidget& window);

// Empty when the window, at its size and its smallest, fits kScreenRoom; else its size.
QString tooLarge(const QWidget& window);

}  // namespace testsupport
