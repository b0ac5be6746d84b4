/*
 * Steers a pen in twips across a page and drops single lines of text at it.
 */
#include "reportengine/Forms.h"

#include <algorithm>
#include <cmath>

namespace report {

void moveToCm(Pen& pen, double y, double x, double dy, double dx)
{
    if (y != 0) pen.y = y * kTwipsPerCm + dy;
    if (x != 0) pen.x = x * kTwipsPerCm + dx;
}

double lineHeight(const Font& font)
{
    // A point is 20 twips, so 10 pt gives 10 * 20 * 1.2 = 240.
    return font.pointSize * 20.0 * 1.2;
}

void writeLine(Page& page, Pen& pen, const QString& text, const Font& font, int pageWidth)
{
    const double height = lineHeight(font);
    if (!text.isEmpty()) {
        const int x = int(std::lround(pen.x));
        // A pen past the right edge gives width 0, never a negative one.
        const QRect rect(x, int(std::lround(pen.y)), std::max(0, pageWidth - x), int(std::ceil(height)));
        page.texts.push_back({rect, text, font, Align::Left, false, QString(), QString()});
    }
    pen.x = 0;
    pen.y += height;
}

}  // namespace report
