#pragma once
// The number boxes of the sheets: read with the leading-number rule, written as plain number
// text, and set to "0" when left reading no number, never while the user types ("0.5" can be
// typed).

#include "values/Values.h"

class QLineEdit;
class QWidget;

namespace technologies {

QLineEdit* numberBox(QWidget* parent, const char* name, int maxLength);
// A box only the sheet writes.
QLineEdit* shownBox(QWidget* parent, const char* name);
double value(const QLineEdit* box);
void setNumber(QLineEdit* box, double v);
// "0" in place of a text that reads as no number.
void zeroIfNone(QLineEdit* box);
// The box's number as the column stores it; refused (naming the label) when it does not fit.
// A box the sheet writes is rounded to the column's decimals; a typed one keeps what was typed
// (more decimals than the column keeps are refused).
QVariant numberOf(const db::ColumnDef& column, const QLineEdit* box, const QString& label);

}  // namespace technologies
