/*
 * Carries the two printer names between the settings store and the session, and applies them to
 * print jobs. loadIntoSession or storeChoice must have filled the session before
 * Alegere_imprimanta runs, because that reads the session and not the store.
 */
#include "shell/Printers.h"

#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

#include <QPrinter>

namespace printers {

namespace {
const QString kPortraitKey = QStringLiteral("ImprimP");
const QString kLandscapeKey = QStringLiteral("ImprimL");
}  // namespace

Choice stored()
{
    return {settings::read(kPortraitKey), settings::read(kLandscapeKey)};
}

void loadIntoSession()
{
    const Choice c = stored();
    Module1::Imprimanta_portret = c.portrait;
    Module1::Imprimanta_vedere = c.landscape;
}

QString checkChoice(const Choice& choice)
{
    // One printer may serve both kinds: each job sets its own orientation.
    if (choice.portrait.isEmpty() || choice.landscape.isEmpty()) return kBothRequiredMessage;
    return QString();
}

void storeChoice(const Choice& choice)
{
    // The session is updated along with the store, so the next job uses the new names without
    // another loadIntoSession.
    Module1::Imprimanta_portret = choice.portrait;
    Module1::Imprimanta_vedere = choice.landscape;
    settings::write(kPortraitKey, choice.portrait);
    settings::write(kLandscapeKey, choice.landscape);
}

QString notInstalledMessage(const QString& name)
{
    return QStringLiteral("Imprimanta \"%1\" nu mai este instalata; se foloseste imprimanta "
                          "implicita. Alegeti din nou imprimantele din meniul Alegere imprimanta.")
        .arg(name);
}

}  // namespace printers

namespace Module1 {

PrinterChoice Alegere_imprimanta(const QString& orientare, QPrinter& printer)
{
    QString name;
    QPageLayout::Orientation orientation;
    if (orientare == QLatin1String("P")) {
        name = Imprimanta_portret;
        orientation = QPageLayout::Portrait;
    } else if (orientare == QLatin1String("L")) {
        name = Imprimanta_vedere;
        orientation = QPageLayout::Landscape;
    } else {
        // An unknown kind counts as ready and shows no message; the caller's own printer setup
        // stands.
        return {true, printer.printerName()};
    }

    // Without any printer neither a choice nor the default can take the job.
    if (printing::installedPrinters().isEmpty()) {
        ui::message(printers::kNoPrinterMessage);
        return {false, printer.printerName()};
    }
    if (name.isEmpty()) {
        ui::message(printers::kNoChoiceMessage);
        return {false, printer.printerName()};
    }
    // A missing printer does not stop the job: it is set up on the default printer with the
    // requested orientation, while ready turns false to report the substitution.
    bool ready = true;
    if (!printing::isInstalled(name)) {
        ui::message(printers::notInstalledMessage(name), ui::Icon::Exclamation);
        ready = false;
        name = printing::defaultPrinter();
    }
    printing::prepareJob(printer, name, orientation);
    // The default name can be empty too; the result then reports the name the QPrinter itself
    // holds.
    return {ready, name.isEmpty() ? printer.printerName() : name};
}

void Pozitionare_cm(report::Pen& pen, const QVariant& y, const QVariant& x, double dy, double dx)
{
    // A null QVariant converts to 0, as does text that is not a number.
    report::moveToCm(pen, y.toDouble(), x.toDouble(), dy, dx);
}

}  // namespace Module1
