#pragma once
// How a window shows a rule's refusal: in the rule's words, with the focus on what to put right.

#include "values/Values.h"

class QWidget;

namespace widgets {

// Shows a refusal in the words of its rule and brings the user to the control it names
// (found by objectName under `window`); `defaultTitle` when the refusal names no title (a plain
// notice keeps the application's).
void showRefusal(QWidget* window, const values::Refused& refusal, const QString& defaultTitle);

}  // namespace widgets
