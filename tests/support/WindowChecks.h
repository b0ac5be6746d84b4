#pragma once
// What every window owes a user on a common screen and through a screen reader.

#include <QSize>
#include <QStringList>

#include <memory>

class QAbstractItemView;
class QTranslator;
class QWidget;

namespace testsupport {

// A 1366x768 screen less a desktop panel and the window's title bar.
inline const QSize kScreenRoom(1366, 768 - 30 - 30);

// The controls of a shown window that assistive tools could not name, by what the window's
// accessibility interface says: a box (line, text, list box and its typing box, spin box, check box
// without a caption) without a name, or named by its code name, or a list box named by its current
// text, or whose value is not its current text; a list without a name or named by its code name;
// a button without a caption or a name, hidden push and tool buttons and Qt's own ones too; a
// label's buddy named neither by the caption nor by a subject and the caption ("Hartie - pret:"),
// as 'code ("name" for "caption")'; a name read with blanks around it, any widget's (a frame's, a
// label's, a panel's that takes its frame's title), as 'code (padded "name")'; and, as "a, b:
// name", controls sharing a name: boxes, lists, typing boxes, buttons and options, and the
// commands of the menu bar.
QStringList unnamedControls(const QWidget& window);

// The columns of the window's lists headed only by a number (the heading a model gives a column
// the window did not name), as "list: heading"; hidden ones too, which assistive tools still read.
QStringList numberedColumns(const QWidget& window);

// Clicks into the list or grid (its first cell, when it has one), presses Tab and says where the
// focus went; nothing when the click left the focus elsewhere.
QWidget* focusAfterTab(QAbstractItemView& grid);

// Empty when the window, at its size and its smallest, fits kScreenRoom; else its size.
QString tooLarge(const QWidget& window);

// The toolkit's own texts still in English on a shown window or dialog: the captions, labels,
// frame and tab titles, tool tips, list items and column headers that are sources of a text the
// program answers in Romanian (ui::qtRomanianTexts), as "where: text".
QStringList englishLeft(const QWidget& window);

// While it lives, collects as "context: source" what the toolkit asks in the classes whose texts
// the program answers in Romanian and the program left unanswered.
class UntranslatedTexts {
public:
    UntranslatedTexts();
    ~UntranslatedTexts();
    UntranslatedTexts(const UntranslatedTexts&) = delete;
    UntranslatedTexts& operator=(const UntranslatedTexts&) = delete;
    QStringList texts() const;

private:
    std::unique_ptr<QTranslator> recorder_;
};

}  // namespace testsupport
