#pragma once
// The printers of this workstation and the set-up of one print job. The system's default printer is
// only ever read: each job names its own printer, orientation and paper.

#include <QPageLayout>
#include <QString>
#include <QStringList>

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

}  // namespace printing
