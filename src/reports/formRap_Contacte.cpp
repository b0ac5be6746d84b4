/*
 * Lets the user pick one client or prospect and sends a contact history request for that party.
 * The constructor builds the layout, then Form_Load reads the scope and access and calls
 * Check1_Click, which rebuilds the picker's filter from scope_, agents_ and the prospects choice.
 * cmdOK_Click reads that same state when it fills the request.
 */
#include "reports/formRap_Contacte.h"

#include "crm/PartyPicker.h"
#include "platform/Db.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

formRap_Contacte::formRap_Contacte(QWidget* parent)
    : ParameterWindow("formRap_Contacte", QStringLiteral("Istoric contacte"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prospectsBox());
    CmbCli = new crm::PartyPicker(this);
    CmbCli->setObjectName(QStringLiteral("CmbCli"));
    CmbCli->setMinimumWidth(300);
    FrameAg = framed("FrameAg", partiesCaption(false), CmbCli);
    layout->addWidget(FrameAg);
    layout->addWidget(presentation());
    layout->addStretch();
    layout->addWidget(buttons());
    Form_Load();
}

void formRap_Contacte::Form_Load()
{
    loadScope();
    loadAccess();
    try {
        // Without the restriction agents_ stays nullopt, which differs from an empty list.
        if (ownAgentsOnly()) agents_ = ownAgents();
    } catch (const db::DbError& e) {
        // Nothing known of the user: nobody's parties.
        agents_ = QStringList();
        Module1::Afisare_eroare(e);
    }
    Check1_Click();
    CmbCli->setFocus();
}

void formRap_Contacte::Check1_Click()
{
    FrameAg->setTitle(partiesCaption(prospects()));
    CmbCli->setAccessibleName(FrameAg->title());
    crm::PartyFilter filter{prospects() ? crm::Kind::Prospect : crm::Kind::Client, scope_};
    filter.agents = agents_;
    CmbCli->setFilter(filter);
}

void formRap_Contacte::cmdOK_Click()
{
    // With no party chosen the click does nothing.
    if (CmbCli->chosenCode().isEmpty()) return;
    reports::ContactHistory r;
    r.company = scope_.company;
    r.year = scope_.year;
    r.prospects = prospects();
    r.party = CmbCli->chosenCode();
    r.to = destination();
    send(r);
}
