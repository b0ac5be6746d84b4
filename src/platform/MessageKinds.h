#pragma once
// The kinds of a message box, for the rules that decide what a window shows without showing it.

namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

}  // namespace ui
