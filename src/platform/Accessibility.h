#pragma once
// What screen readers, and the windows' tests, find of a window's controls: each box and list by
// its caption, no two alike; and Tab moving on from a list to the next control.

class QWidget;

namespace ui {

// Names every control of the window (not those of the windows it holds): a label's buddy after
// that label's caption as shown ('&' taken out, blanks as one), a button after its caption
// trimmed, a button without a caption after its tool tip (a toolbar's and a menu bar's own
// buttons for what does not fit: "Alte butoane", "Alte meniuri"). Where two controls of the window
// would share a name, each takes the title of its frame in front ("Contact urmator Data:",
// "Afisare dialog imprimare Da"). A name set explicitly stays; a name given here follows its
// caption when run again. The typing box of an editable list box is named after the list box,
// "(text)" added ("Client: (text)"). Tab and Backtab leave every list and grid of the window for
// the next control; arrows move inside.
void nameControls(QWidget& window);

// Makes list boxes speak their name, with their current item as their value, their text and the
// item their list has selected, the commands of menu bars, labels and frames their caption
// trimmed (a name set explicitly too), a widget that holds others its name trimmed (Qt's, the
// title of its frame), and runs nameControls for every window each time it is shown.
// Every program runs it at start.
void installAccessibility();

}  // namespace ui
