#pragma once
// Where the focus goes in a window, and when the user has left a box.

class QEvent;
class QWidget;

namespace widgets {

// Puts the focus in a box so that typing replaces what it shows (the "0" of a new record).
void focusForTyping(QWidget* box);

// Whether a focus-out means the user left the box (not a popup or another window taking it).
bool isLeave(const QEvent* event);

}  // namespace widgets
