#include "reports/Output.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "reportengine/Painter.h"
#include "reports/PreviewDialog.h"
#include "shell/Printers.h"
#include "widgets/ErrorBox.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace reports {

namespace {

const QString kPdfFailed = QStringLiteral("Fisierul PDF nu a putut fi scris: ");
const QString kPrintFailed = QStringLiteral("Imprimanta nu a putut fi folosita.");

QString kindOf(const report::DocumentInfo& d)
{
    return d.orientation == QPageLayout::Landscape ? QStringLiteral("L") : QStringLiteral("P");
}

}  // namespace

QString proposedPdf(const report::DocumentInfo& document)
{
    QString name = document.fileName.isEmpty() ? paths::safeFileName(document.caption) : document.fileName;
    if (name.isEmpty()) name = QStringLiteral("raport");
    name += QStringLiteral(".pdf");
    // A folder of the tree that cannot be made leaves the file dialog where it starts.
    if (document.folder.isEmpty() || !paths::makeOwnerOnlyFolder(document.folder)) return name;
    return document.folder + QLatin1Char('/') + name;
}

report::Result savePdf(report::Pages& pages, const QString& path)
{
    if (!report::writePdf(pages, path)) {
        ui::message(kPdfFailed + path, ui::Icon::Exclamation);
        return {report::Outcome::Failed, kPdfFailed + path};
    }
    return {report::Outcome::Saved, {}};
}

report::Result preview(report::Pages& pages, QWidget* parent)
{
    // Only the first page before the window shows; the window lays out the rest.
    try {
        pages.layOutUntil(1);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return {report::Outcome::Failed, e.text()};
    }
    PreviewDialog dialog(pages, parent);
    // At the screen's size, the page as wide as the window.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        dialog.resize(available.size());
        dialog.move(available.topLeft());
    }
    ui::modal(dialog);
    return {report::Outcome::Previewed, {}};
}

report::Result print(report::Pages& pages, bool dialog, QWidget* parent, WithoutPrinter without)
{
    const report::DocumentInfo& document = pages.info();
    QPrinter printer(QPrinter::HighResolution);
    const Module1::PrinterChoice choice = Module1::Alegere_imprimanta(kindOf(document), printer);
    // The choice has said there is no printer: the print dialog would offer only a file of its
    // own naming, so the PDF is the preview's, where the user names it.
    if (!choice.ready && printing::installedPrinters().isEmpty()) {
        if (without == WithoutPrinter::Preview) return preview(pages, parent);
        return {report::Outcome::Refused, printers::kNoPrinterMessage};
    }
    // Without a printer chosen the job keeps the one it has, still on A4 the report's way round.
    if (!choice.ready) printing::prepareJob(printer, QString(), document.orientation);
    printer.setFullPage(true);
    printer.setPageOrientation(document.orientation);
    if (dialog || !choice.ready) {
        QPrintDialog d(&printer, parent);
        d.setObjectName(QStringLiteral("DialogImprimare"));
        if (ui::modal(d) != QDialog::Accepted) return {report::Outcome::Cancelled, {}};
    }
    if (!report::paint(pages, printer)) {
        ui::message(kPrintFailed, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, parent);
        return {report::Outcome::Failed, kPrintFailed};
    }
    return {report::Outcome::Printed, {}};
}

}  // namespace reports
