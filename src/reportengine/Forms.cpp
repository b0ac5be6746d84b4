#include "reportengine/Forms.h"

namespace report {

void moveToCm(Pen& pen, double y, double x, double dy, double dx)
{
    if (y != 0) pen.y = y * kTwipsPerCm + dy;
    if (x != 0) pen.x = x * kTwipsPerCm + dx;
}

}  // namespace report
