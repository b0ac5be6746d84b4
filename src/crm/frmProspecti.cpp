/*
 * Sets up the shared register window for prospects and adds the button that turns the one on
 * screen into a client. The base gets its texts and rules from prospectsConfig(); the constructor
 * then places the button under the fields and fixes the tab order. A conversion hands the code,
 * scope and fields on screen to convertProspect(), and only its success refreshes the grid and
 * empties the fields.
 */
#include "crm/frmProspecti.h"

#include "core/Numbers.h"
#include "platform/Prompter.h"
#include "widgets/ErrorBox.h"
#include "widgets/Refusal.h"

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>

namespace {

// The three flags at the end are behaviour, not text: they let agents add records, fix the
// creation date once a record is loaded, and keep the focus in a date box whose content was
// refused.
crm::RegisterConfig prospectsConfig()
{
    crm::RegisterConfig c;
    c.kind = crm::Kind::Prospect;
    c.mark = QStringLiteral("Prospecti");
    c.objectName = QStringLiteral("frmProspecti");
    c.title = QStringLiteral("Informatii prospecti");
    c.deleteQuestion = QStringLiteral("Sigur doriti stergerea prospectului?:");
    c.saveTitle = QStringLiteral("CRM Actualizare prospecti");
    c.conflictMessage = QStringLiteral("Conflict la codificare prospect; executati din nou comanda <Salvare>");
    c.settingsCaption = QStringLiteral("Setari");
    c.agentsMayAdd = true;
    c.creationDateFixedOnLoad = true;
    c.refusedDateKeepsFocus = true;
    return c;
}

// Shared by the conflict and refusal messages, so both failures of a conversion carry the same
// title.
const QString kConvertTitle = QStringLiteral("CRM Generare client");

}  // namespace

frmProspecti::frmProspecti(QWidget* parent) : RegisterWindow(prospectsConfig(), parent)
{
    CmdGenClient = new QPushButton(QStringLiteral("Generare client"), panel());
    CmdGenClient->setObjectName(QStringLiteral("CmdGenClient"));
    CmdGenClient->setAutoDefault(false);
    panel()->belowFields()->addWidget(CmdGenClient, 0, Qt::AlignRight);
    connect(CmdGenClient, &QPushButton::clicked, this, &frmProspecti::CmdGenClient_Click);
    // Up the window, from the fiscal code to the name, as the shop has always had it.
    setTabOrderOf({"CmbSocietate", "TxtCUI",  "TxtRC",   "CmbTipClient", "CkBlocat", "CmdObs",  "TxtC_22",
                   "CmbRepar",     "TxtC_19", "TxtC_17", "TxtC_16",      "TxtC_15",  "TxtC_14", "TxtC_13",
                   "TxtC_12",      "TxtC_11", "TxtC_10", "TxtC_9",       "TxtC_8",   "TxtC_7",  "TxtC_6",
                   "TxtC_5",       "TxtC_4",  "TxtC_3",  "CmbDomenii",   "TxtC_1",   "DGClienti", "CmdGenClient"});
}

// A code whose leading number is zero or negative ends the click silently, before anything is
// written. Each failure below returns early, so the fields stay on screen for another try.
void frmProspecti::CmdGenClient_Click()
{
    // Only a stored prospect on screen is turned into a client.
    if (core::leadingNumber(shownCode()) <= 0) return;
    try {
        // The fields go in as they stand on screen, including edits made since the prospect was
        // loaded.
        crm::convertProspect(db::connection(), shownScope(), shownCode(), fieldsOnScreen());
    } catch (const crm::CodingConflict& c) {
        // A conflict over the new client's code is told apart from other database errors: the user
        // first reads that the command can be repeated, then sees the underlying error.
        ui::message(QStringLiteral("Conflict la codificare client; executati din nou comanda <Salvare>"),
                    ui::Icon::Critical, kConvertTitle, ui::Buttons::Ok, this);
        Module1::Afisare_eroare(c.errorCode, c.errorText);
        return;
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, kConvertTitle);
        return;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);  // rolled back: the prospect stays on screen as it was
        return;
    }
    // Only a completed conversion gets here. The grid is listed again before the fields are
    // emptied, and the buttons are set last so that this state is the one that remains.
    bindGrid();
    Initializare_campuri();
    panel()->setButtons(true, false, false);
}
