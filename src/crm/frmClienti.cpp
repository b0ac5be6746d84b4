/*
 * Sets up the shared register window for clients: one helper fills the configuration, the base
 * constructor takes it, and the tab order follows.
 */
#include "crm/frmClienti.h"

namespace {

// Runs before the base class is constructed, so it is a free function and can read nothing of the
// window.
crm::RegisterConfig clientsConfig()
{
    crm::RegisterConfig c;
    c.kind = crm::Kind::Client;
    c.mark = QStringLiteral("Clienti");
    c.objectName = QStringLiteral("frmClienti");
    c.title = QStringLiteral("Informatii clienti");
    c.deleteQuestion = QStringLiteral("Sigur doriti stergerea clientului?:");
    c.saveTitle = QStringLiteral("CRM Actualizare agenti");
    c.conflictMessage = QStringLiteral("Conflict la codificare client; executati din nou comanda <Salvare>");
    c.settingsCaption = QStringLiteral("Setari     ");
    c.agentsMayAdd = false;
    c.creationDateFixedOnLoad = false;
    c.refusedDateKeepsFocus = false;
    return c;
}

}  // namespace

// The boxes are given by name: one that is renamed must be changed in this list too.
frmClienti::frmClienti(QWidget* parent) : RegisterWindow(clientsConfig(), parent)
{
    // Down the window, the way the shop types a client in.
    setTabOrderOf({"TxtC_1",  "CmbDomenii", "TxtC_3",  "TxtC_4",  "TxtC_5",   "TxtC_6",       "TxtC_7",
                   "TxtC_8",  "TxtC_9",     "TxtC_10", "TxtC_11", "TxtC_12",  "TxtC_13",      "TxtC_14",
                   "TxtC_15", "TxtC_16",    "TxtC_17", "TxtRC",   "TxtCUI",   "TxtC_19",      "TxtC_20",
                   "CmbRepar", "CkBlocat",  "CmbTipClient", "TxtC_22", "CmdObs", "CkComis"});
}
