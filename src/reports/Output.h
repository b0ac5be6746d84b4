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

// The modal preview (PreviewDialog), shown once the first page is laid out; its "Salvare PDF"
// proposes proposedPdf(), writes the file the user names and says where it was written. Failed,
// with the common error box shown, when not even the first page can be read.
report::Result preview(report::Pages& pages, QWidget* parent);

// The portrait or landscape printer of the workstation (by the document's orientation), through
// the print dialog when `dialog` asks for it or when that printer cannot be prepared; a cancelled
// dialog prints nothing. On a workstation without printers the user is told so and nothing prints:
// the preview opens in its place (Previewed), or, asked from the preview, nothing more (Refused).
enum class WithoutPrinter { Preview, Nothing };
report::Result print(report::Pages& pages, bool dialog, QWidget* parent,
                     WithoutPrinter without = WithoutPrinter::Preview);

// The document's own name in its folder of the CRM tree (made, owner-only, when missing), or only
// the name when it has no folder or the folder cannot be made; "<caption>.pdf" for a document
// without a name.
QString proposedPdf(const report::DocumentInfo& document);

report::Result savePdf(report::Pages& pages, const QString& path);

}  // namespace reports
