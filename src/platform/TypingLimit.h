#pragma once
// A typing limit that limits typing only. QLineEdit::setMaxLength also cuts what the program
// writes into the box (a computed price, a stored value), and what is then read back is another
// number; this limit refuses only an edit by the user (typed, pasted, dropped) that makes the text
// longer than the limit and longer than it was, so a longer text the program wrote is shown whole
// and can still be shortened or replaced.

class QLineEdit;

namespace ui {

void limitTyping(QLineEdit* box, int length);
// The box's limit; 0 when it has none.
int typingLimit(const QLineEdit* box);

}  // namespace ui
