#pragma once
// The toolbar keys every register shares, and the button that opens the larger note editor.

#include <QString>
#include <Qt>

class QToolBar;
class QToolButton;
class QWidget;

namespace widgets {

// The registers' toolbar: the keys "Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare" and
// "Calculator", each an action of that objectName with its tool tip and, where the tip names one,
// its function key (active while the focus is inside `parent`).
QToolBar* standardToolbar(QWidget* parent, const QString& name,
                          Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon);
// The documents' toolbars also carry "Copiere" after "Stergere"; it copies nothing, so it stays
// disabled.
void addCopyKey(QToolBar* toolbar);

// The button beside an observations box that opens the larger note editor.
QToolButton* notesButton(QWidget* parent);

}  // namespace widgets
