#pragma once
// The toolkit's own texts in Romanian: standard buttons, message boxes, the file, print, print
// preview, page and font dialogs, the context menus of boxes and scroll bars, the command line's
// help. Qt ships no Romanian of its own; without this its dialogs speak English beside the
// program's Romanian captions.

#include <QTranslator>

#include <span>

namespace ui {

// One text of the toolkit: the class that asks for it, its English source as Qt writes it (the
// '&' of its shortcut key included), the note Qt tells apart two equal sources by (nullptr: any),
// and what the user reads.
struct QtText {
    const char* context;
    const char* source;
    const char* disambiguation;
    const char* romanian;
};

// Every text answered, once each.
std::span<const QtText> qtRomanianTexts();

// Answers the toolkit's requests from qtRomanianTexts(); anything else is left to the next
// translator (or to the English source).
class QtRomanian final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

// Installs one QtRomanian on the application; a second call does nothing. Every program runs it
// as its application is made (before any window, and before a command line is parsed).
void installQtRomanian();

}  // namespace ui
