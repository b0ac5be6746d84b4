/*
 * Lists the workstation's printers and prepares a QPrinter for one job. The substituted printer
 * list and the substituted output file are separate process-wide states: clearing the first leaves
 * the second in force.
 */
#include "platform/Printing.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace printing {

namespace {

struct TestPrinters {
    QStringList names;
    QString defaultName;
};
// Without a value the system is asked; a value holding an empty list stands for a workstation that
// has no printers.
std::optional<TestPrinters> g_test;
QString g_testOutput;

}  // namespace

QStringList installedPrinters()
{
    if (g_test) return g_test->names;
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinter()
{
    if (g_test) return g_test->defaultName;
    return QPrinterInfo::defaultPrinterName();
}

bool isInstalled(const QString& name)
{
    return !name.isEmpty() && installedPrinters().contains(name, Qt::CaseSensitive);
}

void setTestPrinters(const QStringList& names, const QString& defaultName)
{
    g_test = TestPrinters{names, defaultName};
}

void clearTestPrinters()
{
    g_test.reset();
}

void setTestOutputFile(const QString& path)
{
    g_testOutput = path;
}

void prepareJob(QPrinter& printer, const QString& name, QPageLayout::Orientation orientation)
{
    // An empty name would turn the printer into a PDF writer.
    if (!name.isEmpty()) printer.setPrinterName(name);
    printer.setPageOrientation(orientation);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Done after setPrinterName, which can switch a PDF printer back to native output.
    if (!g_testOutput.isEmpty()) {
        // Set explicitly because a file name by itself selects PDF only when it ends in .pdf.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_testOutput);
    }
}

}  // namespace printing
