#pragma once
// A caption that names its box: the box is spoken by it and reached by its mnemonic.

#include <QString>

class QLabel;
class QWidget;

namespace widgets {

QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy);
// The same, the caption named as the form names it; without a buddy it stands alone.
QLabel* labelFor(QWidget* parent, const char* name, const QString& text, QWidget* buddy);

}  // namespace widgets
