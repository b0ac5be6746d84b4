#pragma once
// Draws the page model with QPainter: on a preview, a printer or a PDF file.

#include "reportengine/PageModel.h"

#include <QMarginsF>

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace report {

// Where a device puts the document: scaled by `scale` about the page's corner, then moved by
// dx, dy twips. The identity unless the document reaches into the margins a printer cannot print.
struct Fit {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// The fit that keeps everything the document prints out of `unprintable` (twips from each edge
// of the page): the document as designed when it already is; else moved in and, where it must
// be, made smaller, the same on every page.
// Every page is laid out first.
Fit fitInside(Pages& pages, const QMarginsF& unprintable);

// One page, painted with the painter's device at its full page (twips mapped by the device's
// resolution from the page's corner).
void paintPage(QPainter& painter, const Page& page, double dotsPerInchX, double dotsPerInchY, const Fit& fit = {});

// Every page on the device, one at a time, a new page between them, kept out of the device's
// unprintable margins; false when the device cannot be painted on. Throws db::DbError when the
// report's rows cannot be read.
bool paint(Pages& pages, QPagedPaintDevice& device);

// The document as a PDF file, readable by its owner only, written page by page; false when the
// file cannot be written, and then whatever stood at `path` stays as it was.
bool writePdf(Pages& pages, const QString& path);
bool writePdf(const Document& document, const QString& path);

// Tests stop a save between the last page written and the file taking its name: the hook runs
// there, and false fails the save. An empty hook takes it away.
void setBeforePdfRename(std::function<bool()> hook);

}  // namespace report
