#pragma once
// Draws the page model with QPainter: on a preview, a printer or a PDF file.

#include "reportengine/PageModel.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

// One page, painted with the painter's device at its full page (twips mapped by the device's
// resolution from the page's corner).
void paintPage(QPainter& painter, const Page& page, double dotsPerInchX, double dotsPerInchY);

// Every page on the device, a new page between them; false when the device cannot be painted on.
bool paint(const Document& document, QPagedPaintDevice& device);

// The document as a PDF file; false when the file cannot be written.
bool writePdf(const Document& document, const QString& path);

}  // namespace report
