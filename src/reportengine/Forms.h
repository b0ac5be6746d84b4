#pragma once
// Pre-printed forms: each text goes where the form has its box, measured in centimetres from the
// page's corner plus the user's form margins, onto the same page model as every report.

#include "reportengine/PageModel.h"

namespace report {

// The forms were measured at 567 twips to the centimetre, not at 566.93.
inline constexpr double kTwipsPerCm = 567.0;

// Where the next text goes on the page, in twips from its corner.
struct Pen {
    double x = 0;
    double y = 0;
    bool operator==(const Pen&) const = default;
};

// Moves the pen to `y`, `x` centimetres plus the offsets `dy`, `dx` in twips. A coordinate of 0
// leaves that axis where the last text left it.
void moveToCm(Pen& pen, double y, double x, double dy, double dx);

// The height of a line of text in the font, in twips: its size and a fifth more between lines.
double lineHeight(const Font& font);

// Writes `text` where the pen stands and ends its line: the pen then stands at the page's left
// edge (horizontal 0, not the form's margin) one line lower. An empty text only moves the pen.
void writeLine(Page& page, Pen& pen, const QString& text, const Font& font, int pageWidth = kA4Width);

}  // namespace report
