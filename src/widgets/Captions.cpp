/*
 * Joins the caption's parts in order; a negative count of blanks is taken as zero, so those two
 * parts then touch.
 */
#include "widgets/Captions.h"

namespace captions {

QString moduleCaption(const QString& module, int blanksBefore, const QString& title,
                      int blanksAfter, const QString& year)
{
    return module + QString(qMax(0, blanksBefore), QLatin1Char(' ')) + title +
           QString(qMax(0, blanksAfter), QLatin1Char(' ')) +
           QStringLiteral("Exercitiul financiar ") + year;
}

}  // namespace captions
