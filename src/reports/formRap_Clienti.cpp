/*
 * Builds the parameter window of the client list and turns its choices into a reports::ClientList
 * request. Form_Load starts on the allocated parties and, for a user limited to his own agents,
 * disables the other selections. The agent list is shown and filled only for allocated parties,
 * and cmdOK_Click reads the agent only then.
 */
#include "reports/formRap_Clienti.h"

#include "core/Session.h"
#include "shell/RightsNotice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

formRap_Clienti::formRap_Clienti(QWidget* parent)
    : ParameterWindow("formRap_Clienti", QStringLiteral("Lista clientilor"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prospectsBox());
    Frame3 = optionGroup("Frame3", QStringLiteral("Clienti"), "optres",
                         {{1, QStringLiteral("Alocati")}, {2, QStringLiteral("Nealocati")}, {3, QStringLiteral("Toti")},
                          {4, QStringLiteral("Blocati")}});
    layout->addWidget(Frame3);
    CmbAg = new QComboBox(this);
    CmbAg->setObjectName(QStringLiteral("CmbAg"));
    CmbAg->setMinimumWidth(260);
    FrameAg = framed("FrameAg", QStringLiteral("Agenti"), CmbAg);
    layout->addWidget(FrameAg);
    layout->addWidget(presentation());
    layout->addStretch();
    layout->addWidget(buttons());
    // clicked answers the user alone, not setChecked, which is why Form_Load calls optres_Click
    // itself after checking the first option.
    for (int i = 1; i <= 4; ++i)
        connect(option("optres", i), &QRadioButton::clicked, this, &formRap_Clienti::optres_Click);
    Form_Load();
}

void formRap_Clienti::Form_Load()
{
    loadScope();
    loadAccess();
    option("optres", 1)->setChecked(true);
    optres_Click();
    // Such a user lists only the parties allocated to his own agents. Without a rights row the
    // load has said so already.
    if (ownAgentsOnly()) {
        QStringList off;
        // Option 1 was checked above and is the only one left enabled, so the request of such a
        // user stays on allocated parties.
        for (int i = 2; i <= 4; ++i) {
            option("optres", i)->setEnabled(false);
            off << rightsnotice::command(option("optres", i));
        }
        if (access_) rightsnotice::tell(this, rightsnotice::byAccessCode(Module1::Utilizator_curent, access_), off);
    }
    CmbAg->setFocus();
}

void formRap_Clienti::optres_Click()
{
    const bool allocated = option("optres", 1)->isChecked();
    FrameAg->setVisible(allocated);
    // Runs on each click of option 1, even when it is already chosen, so the agents are loaded
    // again each time.
    if (allocated) fillAgents(CmbAg);
}

void formRap_Clienti::Check1_Click()
{
    Frame3->setTitle(partiesCaption(prospects()));
    setWindowTitle(prospects() ? QStringLiteral("Lista prospectilor") : QStringLiteral("Lista Clientilor"));
}

void formRap_Clienti::cmdOK_Click()
{
    reports::ClientList r;
    r.company = scope_.company;
    r.year = scope_.year;
    r.prospects = prospects();
    using S = reports::ClientList::Selection;
    // Blocked is what remains when options 1 to 3 are all unchecked: option 3 gives All, option 4
    // falls through to Blocked. A selection added to the frame needs its own test here, or it
    // would list the blocked parties.
    r.selection = option("optres", 1)->isChecked()   ? S::Allocated
                  : option("optres", 2)->isChecked() ? S::Free
                  : option("optres", 3)->isChecked() ? S::All
                                                     : S::Blocked;
    // No agent chosen: the list of nobody's parties, empty under its title.
    if (r.selection == S::Allocated && CmbAg->currentIndex() >= 0) r.agent = CmbAg->currentData().toString();
    r.to = destination();
    send(r);
}
