/*
 * Shows one client's orders, invoices and payments over the period in the user's settings, with
 * their totals and the balance. Both constructors build the widgets and then run Form_Load, which
 * reads the session scope and period and goes on to CmbSocietate_Click. That step empties the
 * statement and narrows the client picker to the company and to what the user may see; a choice in
 * the picker, or the client given by the opener, leads to showStatement. scope_, start_ and end_
 * must be set before a statement is read.
 */
#include "crm/frmSituatie_clienti.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "crm/PartyPicker.h"
#include "masters/WorkingScope.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A long order name is cut here rather than push the window off the screen.
constexpr int kWidestColumn = 360;

// Rounds to two decimals with halves going to the even digit: 0.125 becomes 0.12 and 0.375 becomes
// 0.38.
QString amount(double value)
{
    return core::numberToText(core::roundHalfEven(value, 2));
}

// A tree view used as a flat, read-only table. The view does not own the model it is given; both
// belong to the window through their parents.
QTreeView* list(QWidget* parent, const char* name, crm::views::ViewModel* model)
{
    auto* l = new QTreeView(parent);
    l->setObjectName(QLatin1String(name));
    l->setRootIsDecorated(false);
    // Lets Qt take the height of one row for them all instead of measuring each.
    l->setUniformRowHeights(true);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setModel(model);
    l->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The statement lists are loaded with no chosen order, so their headings do not invite a
    // click.
    l->header()->setSectionsClickable(false);
    return l;
}

// The minimum width holds the label's place while clearStatement() has it empty.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumWidth(90);
    return l;
}

}  // namespace

// No preset client: the picker stays enabled and the statement waits for the user's choice.
frmSituatie_clienti::frmSituatie_clienti(QWidget* parent) : QDialog(parent)
{
    build();
    Form_Load(QString());
}

// presetClient_ is set in the initializer list because Form_Load, through CmbSocietate_Click,
// already reads it. A client that is blank after trimming counts as none, and the picker then
// stays free.
frmSituatie_clienti::frmSituatie_clienti(const QString& company, const QString& client, QWidget* parent)
    : QDialog(parent), presetClient_(client.trimmed())
{
    build();
    Form_Load(company.trimmed());
}

// Makes and connects the widgets without reading data; Form_Load depends on everything created
// here.
void frmSituatie_clienti::build()
{
    setObjectName(QStringLiteral("frmSituatie_clienti"));
    setWindowTitle(QStringLiteral("CRM") + QString(71, QLatin1Char(' ')) + QStringLiteral("Situatie clienti"));

    CmbSocietate = new QComboBox(this);
    CmbSocietate->setObjectName(QStringLiteral("CmbSocietate"));
    CmbSocietate->setMinimumWidth(260);
    TxtSoc = new QLineEdit(this);
    TxtSoc->setObjectName(QStringLiteral("TxtSoc"));
    TxtSoc->setReadOnly(true);
    TxtSoc->setMaximumWidth(130);
    CmbClient = new crm::PartyPicker(this);
    CmbClient->setObjectName(QStringLiteral("CmbClient"));
    CmbClient->setMinimumWidth(260);
    TxtClient = new QLineEdit(this);
    TxtClient->setObjectName(QStringLiteral("TxtClient"));
    TxtClient->setReadOnly(true);
    TxtClient->setMaximumWidth(130);
    LblAgent = valueLabel(this, "LblAgent");
    LblPerioada = valueLabel(this, "LblPerioada");

    comenzi_ = new crm::views::ViewModel(this);
    facturi_ = new crm::views::ViewModel(this);
    plati_ = new crm::views::ViewModel(this);
    // All three models report read failures the same way, including those that come by signal
    // after load() has returned.
    for (crm::views::ViewModel* m : {comenzi_, facturi_, plati_})
        connect(m, &crm::views::ViewModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    LVComenzi = list(this, "LVComenzi", comenzi_);
    LVFacturi = list(this, "LVFacturi", facturi_);
    LVPlati = list(this, "LVPlati", plati_);
    // These widgets have no label set as their buddy, so a screen reader needs the name given
    // here.
    LVComenzi->setAccessibleName(QStringLiteral("Comenzi"));
    LVFacturi->setAccessibleName(QStringLiteral("Facturi"));
    LVPlati->setAccessibleName(QStringLiteral("Plati"));
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    TxtClient->setAccessibleName(QStringLiteral("Cod client"));
    LblTotComenzi = valueLabel(this, "LblTotComenzi");
    LblTotFacturi = valueLabel(this, "LblTotFacturi");
    LblTotPlati = valueLabel(this, "LblTotPlati");
    LbLDif = valueLabel(this, "LbLDif");

    auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* head = new QGridLayout;
    head->addWidget(labelFor(QStringLiteral("Societate:"), CmbSocietate), 0, 0);
    head->addWidget(CmbSocietate, 0, 1);
    head->addWidget(TxtSoc, 0, 2);
    head->addWidget(labelFor(QStringLiteral("Client:"), CmbClient), 1, 0);
    head->addWidget(CmbClient, 1, 1);
    head->addWidget(TxtClient, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Agent:"), this), 2, 0);
    head->addWidget(LblAgent, 2, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Situatie client pentru perioada:"), this), 3, 0);
    head->addWidget(LblPerioada, 3, 1, 1, 2);
    head->setColumnStretch(3, 1);

    // The list and its total were created as children of the window; adding them to this layout
    // makes the group box their parent.
    auto group = [this](const char* caption, QTreeView* l, const char* totalCaption, QLabel* total) {
        auto* g = new QGroupBox(QLatin1String(caption), this);
        auto* v = new QVBoxLayout(g);
        v->addWidget(l, 1);
        auto* t = new QHBoxLayout;
        t->addStretch();
        t->addWidget(new QLabel(QLatin1String(totalCaption), g));
        t->addWidget(total);
        v->addLayout(t);
        return g;
    };
    auto* documents = new QHBoxLayout;
    // The stretch factors give invoices three fifths of the width and payments two fifths; below,
    // the orders and this row share the spare height 2 to 3.
    documents->addWidget(group("Facturi", LVFacturi, "Total facturi (lei) = ", LblTotFacturi), 3);
    documents->addWidget(group("Plati", LVPlati, "Total plati (lei) = ", LblTotPlati), 2);
    auto* balance = new QHBoxLayout;
    balance->addStretch();
    balance->addWidget(new QLabel(QStringLiteral("Total facturi (lei) - Total plati (lei) = "), this));
    balance->addWidget(LbLDif);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* iesire = menu->addAction(QStringLiteral("Iesire"));
    iesire->setObjectName(QStringLiteral("Iesire"));
    layout->setMenuBar(menu);
    layout->addLayout(head);
    layout->addWidget(group("Comenzi", LVComenzi, "Total comenzi (euro) = ", LblTotComenzi), 2);
    layout->addLayout(documents, 3);
    layout->addLayout(balance);
    for (QTreeView* l : {LVComenzi, LVFacturi, LVPlati}) ui::fitColumnsInSight(l, kWidestColumn);
    resize(1100, 680);

    connect(iesire, &QAction::triggered, this, &frmSituatie_clienti::Iesire_Click);
    // activated is emitted for the user's choice only, not for setCurrentIndex(), so filling the
    // box in Form_Load starts no statement.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbClient, &crm::PartyPicker::partyChosen, this, &frmSituatie_clienti::CmbClient_Click);
}

void frmSituatie_clienti::Form_Load(const QString& company)
{
    // The inner block ends the busy cursor before the company step, which can show errors and
    // start a statement with a cursor of its own.
    Module1::Forma_curenta = QStringLiteral("Situatie_clienti");
    {
        BusyCursor busy;
        // Sets the session's company and year from the user's settings row.
        const masters::Companies companies = masters::loadWorkingScope(false);
        // Copied after loadWorkingScope(), which has just set these two session values.
        scope_ = {Module1::Societate_curenta, Module1::Ex_fin_curent};
        try {
            // If this fails, start_ and end_ keep their previous values and loading goes on, so
            // the window still opens with its company list.
            const crm::StatementSettings s = crm::statementSettings(db::connection(), Module1::Utilizator_curent);
            start_ = s.start;
            end_ = s.end;
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
        LblPerioada->setText(crm::periodText(start_, end_));
        masters::fillCompanyBox(CmbSocietate, companies);
        if (!company.isEmpty()) {
            // findData() gives -1 for a company missing from the box; the selection made by
            // fillCompanyBox() then stands.
            const int given = CmbSocietate->findData(company);
            if (given >= 0) CmbSocietate->setCurrentIndex(given);
        }
    }
    // Called directly, since setting the box from code does not emit the signal connected to it.
    CmbSocietate_Click();
}

// Also empties the agent's name, but leaves the client code box to the callers, which treat it
// differently.
void frmSituatie_clienti::clearStatement()
{
    totals_ = crm::StatementTotals();
    for (crm::views::ViewModel* m : {comenzi_, facturi_, plati_}) m->clearRows();
    for (QLabel* l : {LblTotComenzi, LblTotFacturi, LblTotPlati, LbLDif, LblAgent}) l->clear();
}

// Runs for the first company and for each later choice. It replaces the company in scope_ and in
// the session but keeps the year, and the old client's figures are gone before anything new is
// read.
void frmSituatie_clienti::CmbSocietate_Click()
{
    TxtClient->clear();
    clearStatement();
    scope_.company = masters::chosenCompany(CmbSocietate);
    Module1::Societate_curenta = scope_.company;
    TxtSoc->setText(scope_.company);

    crm::AgentMark mark;
    try {
        mark = crm::userMark(db::connection(), scope_, Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        // When the user's mark cannot be read, the picker's filter is taken from the mark for that
        // case, not from one left at its defaults.
        mark = crm::AgentMark::unreadable();
        Module1::Afisare_eroare(e);
    }
    // Set before choose() below, so the preset client is looked up in the new company and under
    // the user's own restriction.
    CmbClient->setFilter({crm::Kind::Client, scope_, mark.listFilter(), false});
    if (presetClient_.isEmpty()) return;

    // The opener chose the client: the choice stays locked, whatever company is chosen.
    CmbClient->setEnabled(false);
    // Stays false when the lookup fails too, so an error ends in the same zeros as a client that
    // is not found.
    bool found = false;
    try {
        found = CmbClient->choose(presetClient_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (found) {
        CmbClient_Click();
        return;
    }
    // Not a client of this company (or not one the user may see): nothing to show.
    TxtClient->setText(QStringLiteral("0"));
    // The agent label is left out: it stays blank from clearStatement(), as there is no client
    // whose agent could be named.
    for (QLabel* l : {LblTotComenzi, LblTotFacturi, LblTotPlati, LbLDif}) l->setText(QStringLiteral("0"));
}

// With nothing chosen the call does nothing, and a statement already on screen stays.
void frmSituatie_clienti::CmbClient_Click()
{
    // The party chosen carries its own code: two clients of one name stay two clients.
    if (const std::optional<crm::PartyMatch>& c = CmbClient->chosen()) showStatement(c->code, c->agent);
}

void frmSituatie_clienti::showStatement(const QString& code, const QString& agent)
{
    BusyCursor busy;
    // Emptied before the first read, so the rows of the previous client never stand beside the new
    // code.
    clearStatement();
    TxtClient->setText(code);
    try {
        LblAgent->setText(crm::statementAgentName(db::connection(), scope_, agent));
        // Without lists for this code and period the three grids stay empty, but the totals below
        // are still read.
        if (const std::optional<crm::StatementLists> lists = crm::statementLists(scope_.company, code, start_, end_)) {
            comenzi_->load(db::connection(), lists->orders, {});
            facturi_->load(db::connection(), lists->invoices, {});
            plati_->load(db::connection(), lists->payments, {});
        }
        // The totals come from a call of their own with the same company, client and period; they
        // are not added up from the rows in the grids.
        totals_ = crm::statementTotals(db::connection(), scope_.company, code, start_, end_);
    } catch (const db::DbError& e) {
        // A failure may come halfway, say with the invoices loaded and the payments not.
        // Everything is emptied so that no partial statement is shown, and only the client's code
        // remains.
        clearStatement();
        TxtClient->setText(code);
        Module1::Afisare_eroare(e);
        return;
    }
    for (QTreeView* l : {LVComenzi, LVFacturi, LVPlati}) ui::fitColumnsInSight(l, kWidestColumn);
    LblTotComenzi->setText(amount(totals_.orders));
    LblTotFacturi->setText(amount(totals_.invoices));
    LblTotPlati->setText(amount(totals_.payments));
    // Rounded from its own value, not worked out from the two rounded texts. With 10.004 and 5.006
    // and a difference of 4.998, the labels round to 10.00, 5.01 and 5.00, although the first two
    // shown differ by 4.99.
    LbLDif->setText(amount(totals_.difference));
}

// Ends the dialog with the Rejected result; the statement itself has nothing to store on closing.
void frmSituatie_clienti::Iesire_Click()
{
    reject();
}

// Takes neither the company nor the client on screen, so it is not tied to the statement shown.
// The lists and totals are not read again afterwards; choosing the client once more shows the
// current rows.
void frmSituatie_clienti::Corectie_cod_client_plati()
{
    try {
        crm::correctPaymentClients(db::connection());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}
