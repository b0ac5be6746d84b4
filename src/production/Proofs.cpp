#include "production/Proofs.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Printing.h"
#include "platform/Prompter.h"
#include "shell/Printers.h"
#include "widgets/ErrorBox.h"

#include <QPrinter>

namespace production {

namespace {

const QString kPrinterFailed = QStringLiteral("Imprimanta nu a putut fi folosita.");

bool shown(const OrderKey& order)
{
    return order.isSet() && !order.company.trimmed().isEmpty();
}

void sayNoOrder(QWidget* parent)
{
    ui::message(kSelectOrder, ui::Icon::Critical, QString(), ui::Buttons::Ok, parent);
}

}  // namespace

ProofChoice chooseProof(const OrderKey& order, QWidget* parent)
{
    if (!shown(order)) {
        sayNoOrder(parent);
        return {ProofChoice::Outcome::NoOrder, {}};
    }
    const std::optional<QString> chosen = ui::openFileName(QString(), parent);
    if (!chosen) return {ProofChoice::Outcome::Cancelled, {}};
    const QString error = copyProof(*chosen, proofPath(order));
    if (!error.isEmpty()) {
        ui::message(error, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, parent);
        return {ProofChoice::Outcome::Failed, {}};
    }
    return {ProofChoice::Outcome::Copied, *chosen};
}

ProofPrint printProof(const OrderKey& order, bool portrait, bool scaled, QWidget* parent)
{
    if (!shown(order)) {
        sayNoOrder(parent);
        return ProofPrint::NoOrder;
    }
    // Read before a printer is touched: an unreadable proof prints not even an empty page.
    const ProofImage proof = readProof(proofPath(order));
    if (proof.image.isNull()) {
        ui::errorBox(QString::number(proof.errorCode), proof.error);
        return ProofPrint::Failed;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QPageLayout::Orientation orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    const Module1::PrinterChoice choice =
        Module1::Alegere_imprimanta(portrait ? QStringLiteral("P") : QStringLiteral("L"), printer);
    // The choice said what was wrong; the proof still goes to the printer the job has, A4 and
    // the way round that was asked.
    if (!choice.ready) printing::prepareJob(printer, QString(), orientation);
    if (!paintProof(printer, proof.image, scaled)) {
        ui::errorBox(QString(), kPrinterFailed);
        return ProofPrint::Failed;
    }
    return ProofPrint::Printed;
}

OrderSheet printOrderSheet(const OrderKey& order, bool onScreen, QWidget* parent)
{
    OrderSheet out;
    out.report = report::send(orderSheetRequest(order, onScreen), parent);
    // A preview, a refusal or a cancelled print dialog printed nothing: the order stays unmarked.
    if (out.report.outcome != report::Outcome::Printed) return out;
    try {
        out.marked = markPrinted(order);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    return out;
}

}  // namespace production
