#pragma once
// The printers of this workstation and the set-up of one print job. The system's default printer is
// only ever read: each job names its own printer, orientation and paper.

#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPrinter;

namespace printing {

// Device names of the installed printers, in the order the system gives them.
QStringList installedPrinters();
// The system's default printer; empty when there is none.
QString defaultPrinter();
// Exact name, case counts.
bool isInstalled(const QString& name);

// Tests name the printers the workstation has (offscreen there are none); clearTestPrinters()
// goes back to the system's list.
void setTestPrinters(const QStringList& names, const QString& defaultName = QString());
void clearTestPrinters();
// Tests send every job to this PDF file in place of a printer (empty: printers again).
void setTestOutputFile(const QString& path);

// The next job on `printer`: the named printer (an empty name keeps the printer it has), the
// orientation and A4 paper.
void prepareJob(QPrinter& printer, const QString& name, QPageLayout::Orientation orientation);

// Pre-printed forms keep their coordinates in centimetres and their margins in twips, at 567
// twips to the centimetre (the forms were measured that way, not at 566.93).
inline constexpr double kTwipsPerCm = 567.0;

// Where the next text goes on a page, in the device's own units from its origin (on a QPrinter
// the corner of the printable area, unless full-page mode is on).
struct PenPosition {
    double x = 0;
    double y = 0;
    bool operator==(const PenPosition&) const = default;
};

// Twips to units of a device with the given dots per inch.
double twipsToDevice(double twips, int dotsPerInch);

// Moves the pen to `y`, `x` centimetres plus the offsets `dy`, `dx` in twips. A coordinate of 0
// leaves that axis where the last text left it.
void moveToCm(PenPosition& pen, const QPaintDevice& device, double y, double x, double dy,
              double dx);

}  // namespace printing
