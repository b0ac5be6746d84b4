#pragma once
// Where a built report goes: the modal preview (which prints or saves a PDF too), the printer of
// its orientation, or a PDF file.

#include "reportengine/PageModel.h"
#include "reportengine/Requests.h"

#include <QString>

class QWidget;

namespace reports {

// The names (and tips) of the preview's zoom box and page number box.
inline const QString kZoomBox = QStringLiteral("Procent de afisare");
inline const QString kPageBox = QStringLiteral("Numarul paginii");

// The modal preview; its "Salvare PDF" writes the file the user names.
report::Result preview(const report::Document& document, QWidget* parent);

// The portrait or landscape printer of the workstation (by the document's orientation), through
// the print dialog when `dialog` asks for it or when that printer cannot be prepared; a cancelled
// dialog prints nothing.
report::Result print(const report::Document& document, bool dialog, QWidget* parent);

report::Result savePdf(const report::Document& document, const QString& path);

}  // namespace reports
