/*
 * Builds the parameter window for one agent's contacts and turns its choices into a
 * reports::AgentActivity request. The constructor lays out the controls and connects the options,
 * then Form_Load fills the lists and sets the starting choices. From then on the option slots only
 * show or hide the frames of the single type and the single party. Nothing is gathered until
 * cmdOK_Click, which reads the controls afresh and sends the request.
 */
#include "reports/formRap_Agenti.h"

#include "crm/ContactRules.h"
#include "crm/PartyPicker.h"
#include "platform/Db.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

formRap_Agenti::formRap_Agenti(QWidget* parent)
    : ParameterWindow("formRap_Agenti", QStringLiteral("Activitate agenti"), parent)
{
    CmbAg = new QComboBox(this);
    CmbAg->setObjectName(QStringLiteral("CmbAg"));
    CmbAg->setMinimumWidth(260);
    CmbCon = new QComboBox(this);
    CmbCon->setObjectName(QStringLiteral("CmbCon"));
    CmbCon->setMinimumWidth(220);
    CmbCli = new crm::PartyPicker(this);
    CmbCli->setObjectName(QStringLiteral("CmbCli"));
    CmbCli->setMinimumWidth(300);

    // The numbers are the keys by which option() finds each button later, and they do not follow
    // the display order: here 2 is every type and 0 a single one.
    QGroupBox* Frame8 = optionGroup("Frame8", QStringLiteral("Tip contact"), "optip",
                                    {{2, QStringLiteral("Toate")}, {0, QStringLiteral("Un tip contact")}});
    FrameCon = framed("FrameCon", QStringLiteral("Contact"), CmbCon);
    QGroupBox* Ordine = optionGroup("Ordine", QStringLiteral("Ordine"), "OptOrd",
                                    {{0, QStringLiteral("Cronologica")}, {3, QStringLiteral("Inversa")}});
    Frame3 = optionGroup("Frame3", partiesCaption(false), "OptCli",
                         {{1, QStringLiteral("Un client")}, {3, QStringLiteral("Toti")}});
    FrameCli = framed("FrameCli", partiesCaption(false), CmbCli);

    // The agent, then what of his contacts: types and order on the left, parties on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(Frame8);
    left->addWidget(FrameCon);
    left->addWidget(Ordine);
    left->addWidget(presentation());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(prospectsBox());
    right->addWidget(Frame3);
    right->addWidget(FrameCli);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(framed("FrameAg", QStringLiteral("Agent"), CmbAg));
    layout->addLayout(columns, 1);
    layout->addWidget(buttons());

    // toggled fires for the button switched off as well as the one switched on, so a slot can run
    // twice per change; it reads the current state, so the second run changes nothing.
    for (int i : {0, 2}) connect(option("optip", i), &QRadioButton::toggled, this, &formRap_Agenti::optip_Click);
    for (int i : {1, 3}) connect(option("OptCli", i), &QRadioButton::toggled, this, &formRap_Agenti::OptCli_Click);
    Form_Load();
}

void formRap_Agenti::Form_Load()
{
    // Comes before Check1_Click below, which hands scope_ to the party picker.
    loadScope();
    loadAccess();
    fillAgents(CmbAg);
    try {
        for (const auto& [code, name] : crm::contacts::contactTypes(db::connection()))
            CmbCon->addItem(pickItem(name, code), code);
    } catch (const db::DbError& e) {
        // The window still opens after this, with no contact types to pick; a request for a single
        // type then stops in cmdOK_Click.
        Module1::Afisare_eroare(e);
    }
    // A combo box selects its first item when filled from empty; clearing that makes the user
    // choose a type.
    CmbCon->setCurrentIndex(-1);
    option("OptOrd", 0)->setChecked(true);
    option("optip", 2)->setChecked(true);
    option("OptCli", 3)->setChecked(true);
    // Called directly so that captions, filter and frames match the starting choices without
    // relying on a signal. Within the constructor this virtual call reaches this class's own
    // version.
    Check1_Click();
    optip_Click();
    OptCli_Click();
    CmbAg->setFocus();
}

void formRap_Agenti::Check1_Click()
{
    // The frame of the one party names what it lists, so the list is never called by the tick's name.
    Frame3->setTitle(partiesCaption(prospects()));
    FrameCli->setTitle(partiesCaption(prospects()));
    CmbCli->setAccessibleName(FrameCli->title());
    CmbCli->setFilter({prospects() ? crm::Kind::Prospect : crm::Kind::Client, scope_});
}

void formRap_Agenti::OptCli_Click()
{
    // Hiding the frame does not clear the picker, so cmdOK_Click checks the option before it reads
    // the party.
    FrameCli->setVisible(option("OptCli", 1)->isChecked());
}

void formRap_Agenti::optip_Click()
{
    FrameCon->setVisible(option("optip", 0)->isChecked());
}

void formRap_Agenti::cmdOK_Click()
{
    // Without an agent nothing is sent and no message is shown here.
    if (CmbAg->currentIndex() < 0) return;
    reports::AgentActivity r;
    r.company = scope_.company;
    r.year = scope_.year;
    r.prospects = prospects();
    r.agent = CmbAg->currentData().toString();
    r.reverse = !option("OptOrd", 0)->isChecked();
    // One type or one party asked for but none chosen: nothing to list.
    if (option("optip", 0)->isChecked()) {
        if (CmbCon->currentIndex() < 0) return;
        r.contactType = CmbCon->currentData().toString();
    }
    if (option("OptCli", 1)->isChecked()) {
        if (CmbCli->chosenCode().isEmpty()) return;
        r.party = CmbCli->chosenCode();
    }
    r.to = destination();
    send(r);
}
