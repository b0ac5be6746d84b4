#include "reports/Output.h"

#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "reportengine/Painter.h"
#include "shell/Printers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace reports {

namespace {

const QString kPdfTitle = QStringLiteral("Salvare PDF");
const QString kPdfFailed = QStringLiteral("Fisierul PDF nu a putut fi scris: ");
const QString kPdfWritten = QStringLiteral("Fisierul PDF a fost scris in ");
const QString kPrintFailed = QStringLiteral("Imprimanta nu a putut fi folosita.");

QString kindOf(const report::DocumentInfo& d)
{
    return d.orientation == QPageLayout::Landscape ? QStringLiteral("L") : QStringLiteral("P");
}

// The preview's own action of that caption (the toolkit's, in its own words).
QAction* previewAction(QPrintPreviewDialog& dialog, const char* caption)
{
    const QString text = QPrintPreviewDialog::tr(caption);
    for (QAction* a : dialog.findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

// The preview's own zoom and page number boxes come with neither caption nor name: they get a name,
// and the tip a sighted user reads.
void nameBoxes(QPrintPreviewDialog& dialog)
{
    auto* bar = dialog.findChild<QToolBar*>();
    if (!bar) return;
    const auto name = [](QWidget* box, const QString& text) {
        box->setAccessibleName(text);
        box->setToolTip(text);
    };
    if (auto* zoom = bar->findChild<QComboBox*>()) name(zoom, kZoomBox);
    for (QLineEdit* box : bar->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(box->parentWidget())) name(box, kPageBox);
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
    const report::DocumentInfo& document = pages.info();
    QPrinter printer(QPrinter::HighResolution);
    // Printed from the preview, the report goes to the workstation's printer of its orientation
    // when there is one; a preview says nothing about printers.
    const QString name = document.orientation == QPageLayout::Landscape ? Module1::Imprimanta_vedere
                                                                        : Module1::Imprimanta_portret;
    if (printing::isInstalled(name)) printing::prepareJob(printer, name, document.orientation);
    printer.setFullPage(true);
    printer.setPageOrientation(document.orientation);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("Previzualizare"));
    dialog.setWindowTitle(document.caption);
    nameBoxes(dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter* p) { report::paint(pages, *p); });
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(kPdfTitle);
        pdf->setObjectName(QStringLiteral("SalvarePdf"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&pages, &document, &dialog] {
            const std::optional<QString> path =
                ui::saveFileName(kPdfTitle, proposedPdf(document), QStringLiteral("PDF (*.pdf)"), &dialog);
            if (path && savePdf(pages, *path).outcome == report::Outcome::Saved)
                ui::message(kPdfWritten + QDir::toNativeSeparators(QFileInfo(*path).absoluteFilePath()),
                            ui::Icon::Information, QString(), ui::Buttons::Ok, &dialog);
        });
    }
    // Printed from the preview as from anywhere else: the printer of its orientation, said when
    // there is none, and the print dialog, which offers a PDF file too.
    if (QAction* printAction = previewAction(dialog, "Print")) {
        QObject::disconnect(printAction, nullptr, &dialog, nullptr);
        QObject::connect(printAction, &QAction::triggered, &dialog, [&pages, &dialog] {
            if (print(pages, true, &dialog).outcome == report::Outcome::Printed) dialog.accept();
        });
    }
    // At the screen's size, the page as wide as the window.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        dialog.resize(available.size());
        dialog.move(available.topLeft());
    }
    if (QAction* fitWidth = previewAction(dialog, "Fit width"))
        fitWidth->trigger();
    else if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    ui::modal(dialog);
    return {report::Outcome::Previewed, {}};
}

report::Result print(report::Pages& pages, bool dialog, QWidget* parent)
{
    const report::DocumentInfo& document = pages.info();
    QPrinter printer(QPrinter::HighResolution);
    const Module1::PrinterChoice choice = Module1::Alegere_imprimanta(kindOf(document), printer);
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
