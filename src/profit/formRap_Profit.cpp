/*
 * Lets the user choose one agent or the company, one client or all, one modality or all, and turns
 * that into a profit report request. The constructor builds the controls, connects the option
 * buttons and ends with Form_Load, which reads the rights and fills the lists. The three option
 * handlers show or hide the frame belonging to their choice. cmdOK_Click reads the controls
 * afresh, checks them and sends the request. A refusal found on loading is kept in rights_ and
 * blocks every later OK.
 */
#include "profit/formRap_Profit.h"

#include "core/Session.h"
#include "crm/PartyPicker.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "schema/Accounts.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The agent item's login, beside its code.
constexpr int kLoginRole = Qt::UserRole + 1;

}  // namespace

formRap_Profit::formRap_Profit(QWidget* parent) : ParameterWindow("formRap_Profit", QStringLiteral("Raport profit"), parent)
{
    CmbAg = new QComboBox(this);
    CmbAg->setObjectName(QStringLiteral("CmbAg"));
    CmbAg->setMinimumWidth(300);
    CmbCli = new crm::PartyPicker(this);
    CmbCli->setObjectName(QStringLiteral("CmbCli"));
    CmbCli->setMinimumWidth(300);
    CmbCon = new QComboBox(this);
    CmbCon->setObjectName(QStringLiteral("CmbCon"));
    CmbCon->setMinimumWidth(220);

    FrameAg = framed("FrameAg", QStringLiteral("Agent"), CmbAg);
    // The numbers are the ids by which option() finds a button, not positions: "Societate" is 3
    // though it stands second. The connections and handlers below use the same ids.
    QGroupBox* Profit_per = optionGroup("Profit_per", QStringLiteral("Profit per"), "OptOrd",
                                        {{0, QStringLiteral("Un agent")}, {3, QStringLiteral("Societate")}});
    QGroupBox* Frame3 = optionGroup("Frame3", QStringLiteral("Clienti"), "OptCli",
                                    {{3, QStringLiteral("Toti")}, {1, QStringLiteral("Un client")}});
    FrameCli = framed("FrameCli", QStringLiteral("Client"), CmbCli);
    QGroupBox* Frame8 = optionGroup("Frame8", QStringLiteral("Modalitati"), "optip",
                                    {{0, QStringLiteral("Una")}, {2, QStringLiteral("Toate")}});
    FrameCon = framed("FrameCon", QStringLiteral("Modalitate"), CmbCon);

    // The only-totals box at the top right, its label beside it.
    auto* totals = new QWidget(this);
    auto* tl = new QHBoxLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    Check1 = new QCheckBox(totals);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label1 = new QLabel(QStringLiteral("Numai totaluri"), totals);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(Check1);
    Check1->setAccessibleName(Label1->text());
    tl->addStretch();
    tl->addWidget(Check1);
    tl->addWidget(Label1);

    // The agent, then "Profit per" and the presentation beside the buttons, then the clients and
    // the modalities, each group with its one choice under it.
    auto* top = new QHBoxLayout;
    top->addWidget(FrameAg, 1);
    top->addWidget(totals, 0, Qt::AlignTop);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Profit_per);
    middle->addWidget(presentation());
    middle->addWidget(buttons(), 1, Qt::AlignBottom);
    auto* clients = new QVBoxLayout;
    clients->addWidget(Frame3);
    clients->addWidget(FrameCli);
    clients->addStretch();
    auto* modalities = new QVBoxLayout;
    modalities->addWidget(Frame8);
    modalities->addWidget(FrameCon);
    modalities->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(clients, 1);
    bottom->addLayout(modalities, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom, 1);

    // toggled fires both for the button switched on and for the one switched off, so a handler can
    // run twice per change. The handlers only read the present state, so the repeat does no harm.
    for (int i : {0, 3}) connect(option("OptOrd", i), &QRadioButton::toggled, this, &formRap_Profit::OptOrd_Click);
    for (int i : {1, 3}) connect(option("OptCli", i), &QRadioButton::toggled, this, &formRap_Profit::OptCli_Click);
    for (int i : {0, 2}) connect(option("optip", i), &QRadioButton::toggled, this, &formRap_Profit::optip_Click);
    // Must stay last: it uses the lists, frames and option buttons created above.
    Form_Load();
}

void formRap_Profit::Form_Load()
{
    // Comes before the client filter and the agent list, which both use scope_.
    loadScope();
    CmbCli->setFilter({crm::Kind::Client, scope_});
    try {
        access_ = accounts::accessCode(db::connection(), Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        // After a failed read the rights are worked out from no access code, not from a leftover
        // one.
        access_.reset();
    }
    rights_ = profit::profitRights(Module1::Utilizator_curent, access_);
    if (rights_.refusal) {
        // Said once; the window stays with nothing to choose and sends nothing.
        ui::message(*rights_.refusal, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        option("OptOrd", 0)->setChecked(true);
        option("OptCli", 3)->setChecked(true);
        option("optip", 2)->setChecked(true);
        for (QWidget* w : {static_cast<QWidget*>(CmbAg), static_cast<QWidget*>(CmbCli), static_cast<QWidget*>(CmbCon)})
            w->setEnabled(false);
        // Called directly because setChecked emits toggled only when the state changes; a button
        // already checked would leave its frame as it was.
        OptOrd_Click();
        OptCli_Click();
        optip_Click();
        return;
    }
    try {
        // A user limited to his own agents passes his login as the filter; for others the filter
        // is empty.
        const QString only = rights_.ownAgentsOnly ? Module1::Utilizator_curent : QString();
        for (const profit::AgentChoice& a : profit::agentChoices(db::connection(), scope_.company, scope_.year, only)) {
            CmbAg->addItem(pickItem(a.name, a.code), a.code);
            // The login travels with the item, so cmdOK_Click needs no further query to name the
            // author.
            CmbAg->setItemData(CmbAg->count() - 1, a.login, kLoginRole);
        }
        // Shares the try block with the agents: if reading those fails, the modalities are not
        // read either, and the window opens with what was filled so far.
        for (const profit::ModalityItem& m : profit::modalityItems(db::connection())) CmbCon->addItem(m.item, m.code);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // A combo box selects the first item added to it when empty. Clearing that makes the user
    // choose, and the tests for an index below 0 in cmdOK_Click depend on it.
    CmbAg->setCurrentIndex(-1);
    CmbCon->setCurrentIndex(-1);
    // The company-wide report would cover other people's agents, so this user cannot pick it.
    option("OptOrd", 3)->setEnabled(!rights_.ownAgentsOnly);
    option("OptOrd", 0)->setChecked(true);
    option("optip", 2)->setChecked(true);
    option("OptCli", 3)->setChecked(true);
    OptOrd_Click();
    OptCli_Click();
    optip_Click();
    CmbAg->setFocus();
}

void formRap_Profit::OptOrd_Click()
{
    const bool one = option("OptOrd", 0)->isChecked();
    FrameAg->setVisible(one);
    // The company as a whole forgets the agent: back to "Un agent", one is chosen again.
    if (!one) CmbAg->setCurrentIndex(-1);
}

void formRap_Profit::OptCli_Click()
{
    // Hiding the frame keeps the client chosen in it; cmdOK_Click uses that client only while "Un
    // client" is checked.
    FrameCli->setVisible(option("OptCli", 1)->isChecked());
}

void formRap_Profit::optip_Click()
{
    FrameCon->setVisible(option("optip", 0)->isChecked());
}

void formRap_Profit::cmdOK_Click()
{
    if (rights_.refusal) {
        ui::message(*rights_.refusal, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return;
    }
    // The agent is checked before anything is put in the request, and this is the one missing
    // choice that gets a message; a missing client or modality just ends the click.
    const bool oneAgent = option("OptOrd", 0)->isChecked();
    if (oneAgent && CmbAg->currentIndex() < 0) {
        ui::message(QStringLiteral("Alegeti un agent"), ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        CmbAg->setFocus();
        return;
    }
    profit::ProfitReport r;
    r.company = scope_.company;
    r.year = scope_.year;
    // For the whole company the authors are not assigned at all, which is different from assigning
    // the empty list of an agent without a login.
    if (oneAgent) {
        // An agent without a login wrote no order.
        const QString login = CmbAg->currentData(kLoginRole).toString();
        r.authors = login.isEmpty() ? QStringList{} : QStringList{login};
    }
    // One client or one modality asked for but none chosen: nothing to report.
    if (option("OptCli", 1)->isChecked()) {
        if (CmbCli->chosenCode().isEmpty()) return;
        r.clients = {CmbCli->chosenCode()};
    }
    if (option("optip", 0)->isChecked()) {
        if (CmbCon->currentIndex() < 0) return;
        r.modalities = {CmbCon->currentData().toString()};
        // The totals box counts only with a single modality; ticked together with "Toate" it has
        // no effect on the request.
        if (Check1->isChecked()) r.variant = profit::ProfitReport::Variant::ModalitiesNamed;
    }
    try {
        // The period is read at each OK, not when the window opens, so a period changed in between
        // is used. Without a settings row the request keeps its initial dates.
        const std::optional<profit::ReportSettings> settings =
            profit::reportSettings(db::connection(), Module1::Utilizator_curent);
        if (settings) {
            r.start = settings->start;
            r.end = settings->end;
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        // A failed read ends the click, so no report goes out without its period having been
        // looked up.
        return;
    }
    r.to = destination();
    send(r);
}
