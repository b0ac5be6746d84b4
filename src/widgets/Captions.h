#pragma once
// The caption of the register and master windows: module word, window title and working year,
// spread apart by runs of blanks the way the shop has always seen them.

#include <QString>

namespace captions {

// module + blanksBefore blanks + title + blanksAfter blanks + "Exercitiul financiar " + year.
QString moduleCaption(const QString& module, int blanksBefore, const QString& title,
                      int blanksAfter, const QString& year);

}  // namespace captions
