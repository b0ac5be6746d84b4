#pragma once
// The portrait and landscape printers of this workstation: stored in the settings store ("ImprimP",
// "ImprimL"), copied into the session by the module windows, applied to each print job.

#include "core/Session.h"
#include "platform/Printing.h"
#include "reportengine/Forms.h"

#include <QString>
#include <QVariant>

class QPrinter;

namespace printers {

struct Choice {
    QString portrait;   // device names; empty when none was chosen
    QString landscape;
};

// What the settings store holds (empty texts when nothing was stored).
Choice stored();
// Copies the stored names into Imprimanta_portret and Imprimanta_vedere, as each module window
// does when it loads.
void loadIntoSession();

// The refusal of a choice made in frmImprimanta, or an empty text when it may be stored.
QString checkChoice(const Choice& choice);
// Stores the choice in the settings store and in the session.
void storeChoice(const Choice& choice);

inline const QString kNoChoiceMessage =
    QStringLiteral("Nu ati parcurs meniul Setari/Alegere imprimanta la instalare!");
inline const QString kBothRequiredMessage =
    QStringLiteral("Trebuie sa alegeti o imprimanta pentru fiecare tip de afisare/listare");
// The printer choice on a workstation without printers: the reports are still previewed and
// saved as PDF files.
inline const QString kNoPrinterMessage =
    QStringLiteral("Nu este instalata nicio imprimanta. Rapoartele se pot afisa si salva ca fisier PDF "
                   "cu \"Salvare PDF\" din previzualizare.");
// A stored printer that was removed from the workstation since.
QString notInstalledMessage(const QString& name);

}  // namespace printers

namespace Module1 {

struct PrinterChoice {
    bool ready = true;    // false after one of the messages; the job still goes on
    QString printerName;  // where the job goes
};

// Sets up `printer` for a job of the kind "P" (portrait) or "L" (landscape): the session's printer
// of that kind, its orientation, A4. Any other kind leaves the printer as it is. With no printer
// installed at all, or none chosen, the printer is left as it is too; with one no longer installed
// the job goes to the system's default printer. Each says so first.
PrinterChoice Alegere_imprimanta(const QString& orientare, QPrinter& printer);

// Pen position on a pre-printed form's page: `y`, `x` in centimetres (null counts as 0: that axis
// stays), `dy`, `dx` offsets in twips (the user's form margins times 567).
void Pozitionare_cm(report::Pen& pen, const QVariant& y, const QVariant& x, double dy, double dx);

}  // namespace Module1
