/*
 * Turns ticked orders into invoices and edits the invoices they have. Form_Load takes the company
 * and year, then runs CmbSocietate_Click, which loads the orders list; picking a row there fills
 * in the client, billing company, series, proposed number and that order's invoices. Clicking an
 * invoice loads it into panel_, and the toolbar then acts on its header or its lines, as part()
 * says. Two pieces of state tie the steps together: Mod_modificare_fact tells Salvare whether to
 * change what is loaded or add something new, and seen_ remembers how each ticked order was billed
 * when the user ticked it. Adaugare has to come before Salvare for an addition, since it is what
 * clears Mod_modificare_fact.
 */
#include "invoicing/frmUrmComenzi.h"
#include "invoicing/FollowUpFrame.h"
#include "core/Session.h"
#include "invoicing/TickedListModel.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "crm/ClientRules.h"
#include "crm/CrmViews.h"
#include "crm/frmSituatie_clienti.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/KeysetModel.h"
#include "platform/Lists.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "platform/ServerRefusal.h"
#include "platform/SingleWindow.h"
#include "platform/TypingLimit.h"
#include "reports/InvoicingRequests.h"
#include "shell/frmCSetari.h"
#include "values/Values.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Labels.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using invoicing::DocumentKey;
using invoicing::InvoiceKey;

namespace {

const QString kTitle = QStringLiteral("Facturare comenzi");
const QString kOrdersTitle = QStringLiteral("CRM   Urmarire comenzi");
const QString kSaveTitle = QStringLiteral("CRM   Salvare inregistrari");
const QString kUpdateTitle = QStringLiteral("CRM Actualizare inregistrari");
const QString kDeleteTitle = QStringLiteral("CRM Stergere inregistrari");
const QString kNoOrderTicked = QStringLiteral("Nu este bifata nici o comanda!");
const QString kNoInvoiceTicked = QStringLiteral("Nu este bifata nici o factura!");
const QString kSaveFailed = QStringLiteral("Informatii incorecte, nu se poate face actualizarea!");
const QString kDeleteQuestion = QStringLiteral("Sigur doriti stergerea inregistrarii?:");

// One string per order, used as the key of seen_ and handed to the list model for its ticks. The
// 0x1f control character between the parts keeps them apart: company "1" with year "2024" and
// company "12" with year "024" would otherwise both start "12024". Any change to the format must
// be made here, so that entries put in and looked up still match.
QString keyText(const DocumentKey& k)
{
    return k.company + QChar(0x1f) + k.year + QChar(0x1f) + k.date.toString(Qt::ISODate) + QChar(0x1f) +
           QString::number(k.number);
}

}  // namespace

namespace invoicing {

// The orders list's rows: each column shown as its value is (dates dd.MM.yyyy, plain numbers),
// a tick in front of each row that the user sets, kept by the order's own key.
class OrderListModel : public TickedListModel<DocumentKey, keyText> {
public:
    explicit OrderListModel(QObject* parent) : TickedListModel(parent) {}

    // The company is not among the row's values: it comes from company_, so setCompany must run
    // before any key is asked for. values.value(i) gives an empty QVariant for a column the row
    // lacks, where operator[] would be out of range.
    DocumentKey keyOfValues(const QVariantList& values) const override
    {
        return keyOfOrderRow(company_, values.value(kOrderNr), values.value(kOrderDate), values.value(kOrderYear));
    }

protected:
    // A column with no case here is shown as plain text, so a new date or number column needs its
    // own case. pickOrder keeps the displayed texts of name, quantity and value, so the format
    // chosen here also reaches the first invoice line proposed from an order.
    QVariant shownValue(int column, const QVariant& v) const override
    {
        switch (column) {
        case kOrderDate:
        case kOrderTerm: return core::displayText(core::ValueKind::Date, v);
        case kOrderNr:
        case kOrderQuantity:
        case kOrderValue: return core::displayText(core::ValueKind::Number, v);
        default: return core::displayText(core::ValueKind::Text, v);
        }
    }
};

}  // namespace invoicing

frmUrmComenzi::frmUrmComenzi(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmUrmComenzi"));
    // Creates the widgets and their connections; the company, year and orders are read later, in
    // Form_Load.
    build();
}

frmUrmComenzi::~frmUrmComenzi() = default;

frmUrmComenzi* frmUrmComenzi::showSingle()
{
    return ui::showSingle<frmUrmComenzi>();
}

// ---- Building the window ----

QAction* frmUrmComenzi::key(const char* name) const
{
    // The lookup goes by object name and gives null for a name the toolbar does not have. Callers
    // use the result at once, so the names passed must match those of the toolbar's actions.
    return Tb1->findChild<QAction*>(QLatin1String(name));
}

// An empty optional leaves that key as it is, so a caller can state just what it knows:
// setKeys(true, std::nullopt, std::nullopt) turns Adaugare on and keeps Stergere and Salvare as
// they were. The order is add, delete, save.
void frmUrmComenzi::setKeys(std::optional<bool> add, std::optional<bool> del, std::optional<bool> save)
{
    if (add) key("Adaugare")->setEnabled(*add);
    if (del) key("Stergere")->setEnabled(*del);
    if (save) key("Salvare")->setEnabled(*save);
}

void frmUrmComenzi::build()
{
    // Comes first because the next line reads the central widget every other control is parented
    // to.
    QVBoxLayout* layout = invoicing::followUpFrame(this);
    QWidget* central = centralWidget();

    Tb1 = invoicing::followUpToolbar(central, this, [this](const QString& k) { Tb1_ButtonClick(k); });

    // Company, client, billing company and reports.
    auto* top = new QHBoxLayout;
    top->addWidget(Tb1);
    // The order of these captions is a contract with sendReport, which switches on the index of
    // CmbRap: 0 invoiced orders, 1 uninvoiced orders, 2 paid invoices, 3 unpaid invoices.
    top->addWidget(invoicing::reportsFrame(central,
                                           {QStringLiteral("Comenzi facturate"), QStringLiteral("Comenzi nefacturate"),
                                            QStringLiteral("Facturi achitate"), QStringLiteral("Facturi neachitate")},
                                           CmbRap));
    top->addStretch();
    layout->addLayout(top);

    auto* firm = new QGridLayout;
    const invoicing::CompanyBoxes boxes = invoicing::companyBoxes(central, firm, 40);
    CmbSocietate = boxes.CmbSocietate;
    TxtSoc = boxes.TxtSoc;
    TxtClient = boxes.TxtClient;
    TxtClientDen = boxes.TxtClientDen;
    TxtComision = invoicing::lineBox(central, "TxtComision", 10, true);
    CkInreg = new QCheckBox(QStringLiteral("comanda inregistrata:"), central);
    CkInreg->setObjectName(QStringLiteral("CkInreg"));
    // It shows the picked order's mark; nothing here changes it.
    CkInreg->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse is not enough: a check box that can take focus is still toggled with the
    // space bar.
    CkInreg->setFocusPolicy(Qt::NoFocus);
    auto* statement = new QPushButton(QStringLiteral("Situatie clienti"), central);
    statement->setObjectName(QStringLiteral("CmdSituatieClienti"));
    firm->addWidget(widgets::labelFor(central, QStringLiteral("comision:"), TxtComision), 1, 4);
    firm->addWidget(TxtComision, 1, 5);
    firm->addWidget(CkInreg, 0, 4, 1, 2);
    firm->addWidget(statement, 0, 3);
    const invoicing::BillingBoxes billing = invoicing::billingBoxes(central);
    CmbSocFact = billing.CmbSocFact;
    TxtSocFact = billing.TxtSocFact;
    firm->addWidget(billing.frame, 0, 6, 2, 1);
    firm->setColumnStretch(2, 1);
    layout->addLayout(firm);

    // The orders.
    auto* ordersFrame = new QGroupBox(QStringLiteral(" Comenzi "), central);
    ordersFrame->setObjectName(QStringLiteral("FrameComenzi"));
    auto* ol = new QVBoxLayout(ordersFrame);
    auto* options = new QHBoxLayout;
    auto* comGroup = new QButtonGroup(this);
    const char* comCaptions[] = {"Nefacturate", "Facturate", "Toate"};
    for (int i = 0; i < 3; ++i) {
        OptCom[i] = new QRadioButton(QLatin1String(comCaptions[i]), ordersFrame);
        OptCom[i]->setObjectName(QStringLiteral("OptCom_%1").arg(i));
        // The id is what OptCom_Click receives: 0 for "Nefacturate", 1 for "Facturate", 2 for
        // "Toate".
        comGroup->addButton(OptCom[i], i);
        options->addWidget(OptCom[i]);
    }
    // Checking a button from code emits no idClicked, so this loads no list; the first load comes
    // through Form_Load.
    OptCom[0]->setChecked(true);
    options->addStretch();
    ol->addLayout(options);
    orders_ = new invoicing::OrderListModel(this);
    LVComenzi = invoicing::followUpGrid(ordersFrame, QStringLiteral("LVComenzi"), QStringLiteral("Comenzi de facturat"),
                                        orders_);
    ol->addWidget(LVComenzi, 1);
    layout->addWidget(ordersFrame, 1);

    // What the toolbar edits, and the invoice.
    auto* parts = new QHBoxLayout;
    auto* urmGroup = new QButtonGroup(this);
    const char* urmCaptions[] = {"Facturi - antet", "Facturi - randuri"};
    for (int i = 0; i < 2; ++i) {
        OptUrm[i] = new QRadioButton(QLatin1String(urmCaptions[i]), central);
        OptUrm[i]->setObjectName(QStringLiteral("OptUrm_%1").arg(i));
        // The frames carry the same words: the options say what they choose.
        OptUrm[i]->setAccessibleName(QStringLiteral("Optiunea ") + QLatin1String(urmCaptions[i]));
        // Id 0 is the invoice header and 1 its lines, the same numbers part() returns.
        urmGroup->addButton(OptUrm[i], i);
        parts->addWidget(OptUrm[i]);
    }
    OptUrm[0]->setChecked(true);
    parts->addStretch();
    layout->addLayout(parts);
    panel_ = new invoicing::InvoicePanel(central);
    layout->addWidget(panel_, 1);

    // QComboBox::activated is emitted for the user's choice and not for setCurrentIndex. Handlers
    // can therefore set these boxes without calling one another, but code that sets one must also
    // do the follow-up work itself, as Form_Load does by calling CmbSocietate_Click.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbSocFact, &QComboBox::activated, this, [this] { CmbSocFact_Click(); });
    connect(panel_->CmbSerDocF, &QComboBox::activated, this, [this] { CmbSerDocF_Click(); });
    connect(CmbRap, &QComboBox::activated, this, [this] { CmbRap_Click(); });
    connect(comGroup, &QButtonGroup::idClicked, this, &frmUrmComenzi::OptCom_Click);
    connect(urmGroup, &QButtonGroup::idClicked, this, &frmUrmComenzi::OptUrm_Click);
    connect(statement, &QPushButton::clicked, this, &frmUrmComenzi::CmdSituatieClienti_Click);
    connect(LVComenzi->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmUrmComenzi::LVComenzi_ColumnClick);
    // Rereading the list can move the current row without the user doing anything; reloading_
    // keeps that from being taken as a pick, which would wipe the invoice fields. The connection
    // is to the selection model the view has now: giving the view another model later would
    // replace it, and this would have to be connected again.
    connect(LVComenzi->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!reloading_ && current.isValid()) pickOrder(current.row());
            });
    // A click on the row the list stands on after a reload picks that order too.
    connect(LVComenzi, &QTableView::clicked, this, [this](const QModelIndex& at) {
        // A click on a different row has already been handled through currentRowChanged, so by now
        // its key equals picked_ and the order is not read twice.
        if (at.isValid() && (!picked_ || orders_->keyOf(at.row()) != *picked_)) pickOrder(at.row());
    });
    connect(orders_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    // Checking the role keeps other data changes from querying the billing of an order. The row
    // noted is the first of the changed range.
    connect(orders_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& at, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(Qt::CheckStateRole)) noteTick(at.row());
            });
    connect(panel_, &invoicing::InvoicePanel::invoiceClicked, this, &frmUrmComenzi::invoiceClicked);
    connect(panel_, &invoicing::InvoicePanel::linePicked, this, &frmUrmComenzi::linePicked);
    resize(1300, 700);
}

// ---- Opening and the company ----

void frmUrmComenzi::Form_Load()
{
    // The window's own company and year: the user's settings row, read once.
    const invoicing::OpeningScope scope = invoicing::readOpeningScope(Module1::Utilizator_curent);
    company_ = scope.company;
    year_ = scope.year;
    invoicing::showOpeningScope(*this, kTitle, scope, {CmbSocietate, CmbSocFact});
    // Looks the code up in CmbSocFact, so it has to follow the call above, which is handed that
    // box.
    showBillingCompany(company_);
    // Adding waits for an order: pickOrder turns this key on.
    setKeys(false, std::nullopt, std::nullopt);
    CmbSocietate_Click();
    CmbSocietate->setFocus();
}

void frmUrmComenzi::CmbSocietate_Click()
{
    const QString chosen = CmbSocietate->currentData().toString();
    // With nothing chosen in the box, company_ keeps the value it had, which on opening is the one
    // from the user's settings.
    if (!chosen.isEmpty()) company_ = chosen;
    TxtSoc->setText(company_);
    // The picked order belongs to the company being left, so its key, its texts, the client fields
    // and its invoices go before the new list is read.
    picked_.reset();
    pickedRow_ = -1;
    pickedTexts_.clear();
    for (QLineEdit* e : {TxtClient, TxtClientDen, TxtComision}) e->clear();
    CkInreg->setChecked(false);
    panel_->clearInvoices();
    Initializare_campuri();
    // The user's mark in the company and year: his agent code for new invoices; a mark of type
    // "A" sees only the orders he wrote.
    agent_.clear();
    ownOrdersOnly_ = false;
    try {
        const std::vector<crm::AgentMark> marks =
            crm::userMarks(db::connection(), {company_, year_}, Module1::Utilizator_curent);
        if (!marks.empty()) {
            agent_ = marks.front().code.trimmed();
            // One mark that is not limited to his own orders is enough to show the user
            // everyone's. The test must stay inside the check for marks: std::all_of is true for
            // an empty range, so a user with no marks would otherwise be limited to his own
            // orders.
            ownOrdersOnly_ = std::all_of(marks.begin(), marks.end(), [](const crm::AgentMark& m) { return m.ownOnly(); });
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Ticks and seen_ are emptied together, because seen_ holds what was known about the ticked
    // orders.
    orders_->clearTicks();
    seen_.clear();
    // The rows' keys are built with this company, so it must be set before loadOrders brings the
    // new rows in.
    orders_->setCompany(company_);
    loadOrders();
}

void frmUrmComenzi::loadOrders()
{
    const BusyCursor busy;
    // The user name goes into the scope when his marks limit him to his own orders; otherwise that
    // field is left empty.
    const invoicing::OrderListScope scope{company_, year_, ownOrdersOnly_ ? Module1::Utilizator_curent : QString()};
    // Held for the whole reread so that a moved current row does not pick an order. It is cleared
    // after the catch, so a failed read does not leave the list deaf to clicks.
    reloading_ = true;
    try {
        orders_->setStatement(invoicing::orderListStatement(filter_, scope, sort_, db::dialect::engineOf(db::connection())));
        for (int c = 0; c < invoicing::orderListHeaders().size(); ++c)
            orders_->setHeaderData(c, Qt::Horizontal, invoicing::orderListHeaders()[c]);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    reloading_ = false;
    // The year column is hidden, not dropped from the query: keyOfValues needs it to build the
    // order's key.
    ui::hideKeyColumn(LVComenzi, invoicing::kOrderYear, ui::kYearHeading);
    ui::fitColumns(LVComenzi);
}

void frmUrmComenzi::refreshOrders()
{
    // Rereads the rows of the statement already set, with the same guard as loadOrders. picked_ is
    // left alone, so the order stays picked even when the refreshed list no longer shows it, for
    // instance an order just invoiced while "Nefacturate" is chosen.
    reloading_ = true;
    try {
        ui::refreshRows(LVComenzi, orders_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    reloading_ = false;
}

void frmUrmComenzi::OptCom_Click(int index)
{
    // Any index other than 1 or 2 falls back to the uninvoiced orders.
    filter_ = index == 1 ? invoicing::OrderFilter::Invoiced
              : index == 2 ? invoicing::OrderFilter::All
                           : invoicing::OrderFilter::Uninvoiced;
    // Another list: ticks of orders it may not show are let go.
    orders_->clearTicks();
    seen_.clear();
    loadOrders();
}

void frmUrmComenzi::LVComenzi_ColumnClick(int column)
{
    // Headers from the hidden year column onward do not sort; nor does a negative index.
    if (column < 0 || column >= invoicing::kOrderYear) return;
    sort_.click(column);
    // The same orders in another order: the ticks stay.
    loadOrders();
}

QList<DocumentKey> frmUrmComenzi::tickedOrders() const
{
    return orders_->ticked();
}

void frmUrmComenzi::noteTick(int row)
{
    // Keeps seen_ in step with the ticks: ticking a row stores an entry, unticking it removes the
    // entry.
    const DocumentKey k = orders_->keyOf(row);
    if (!orders_->isTicked(row)) {
        seen_.remove(keyText(k));
        return;
    }
    // What the row says, as the list read it: an order it shows invoiced was billed by the
    // invoices it has now, those the invoices list shows for it.
    invoicing::OrderBilling seen{k};
    // Taken from the row and not from a fresh read, on purpose. If another user bills the order
    // after the list was read, the entry still says uninvoiced, and that difference is what
    // agreeToBilledOrders finds.
    seen.invoiced = orders_->value(row, invoicing::kOrderInvoiced).toString().trimmed() == QLatin1String("D");
    if (seen.invoiced) {
        try {
            // If this read fails the entry is stored all the same, marked invoiced but with no
            // invoices listed.
            seen.invoices = invoicing::billingOf(db::connection(), k).invoices;
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    seen_.insert(keyText(k), seen);
}

bool frmUrmComenzi::agreeToBilledOrders(QList<invoicing::OrderBilling>& agreed)
{
    // An order may be billed again on purpose, never unknowingly: one billed since the user saw
    // it is added only when he still wants it. Asked before the save holds anything.
    for (const DocumentKey& k : tickedOrders()) {
        // An order with no entry is compared against one holding just its key. The loop runs over
        // its own copy of the ticked keys, so k stays valid when the order is unticked below.
        const invoicing::OrderBilling seen = seen_.value(keyText(k), invoicing::OrderBilling{k});
        const invoicing::OrderBilling now = invoicing::billingOf(db::connection(), k);
        if (invoicing::billedSince(seen, now) &&
            ui::message(invoicing::invoicedMeanwhile(seen, now) + QStringLiteral(".\nO adaugati si pe aceasta factura?"),
                        ui::Icon::Exclamation, kUpdateTitle, ui::Buttons::YesNo, this) != ui::Answer::Yes) {
            // Left out, and the list shows it as it is now.
            orders_->untick({k});
            seen_.remove(keyText(k));
            refreshOrders();
            // One refusal stops the whole save, even if other ticked orders are fine. Say orders
            // 17 and 18 are ticked and 18 was billed meanwhile: on "No", 18 loses its tick,
            // nothing is stored, and the next Salvare goes on with 17 alone. What agreed holds by
            // then is of no use to the caller.
            return false;
        }
        // The user has now agreed to this state, so another Salvare asks again only if the billing
        // changes once more.
        seen_.insert(keyText(k), now);
        agreed << now;
    }
    return true;
}

// ---- Picking an order ----

void frmUrmComenzi::pickOrder(int row)
{
    if (row < 0 || row >= orders_->rowCount()) return;
    const DocumentKey k = orders_->keyOf(row);
    picked_ = k;
    pickedRow_ = row;
    auto shown = [&](int column) { return orders_->index(row, column).data().toString(); };
    // Copied as text now, because the order may have left the list by the time
    // Adaugare_initializari proposes the first line from it.
    pickedTexts_ = {shown(invoicing::kOrderName), shown(invoicing::kOrderQuantity), shown(invoicing::kOrderValue)};
    // Runs before the order's data is filled in. It also unlocks the billing company and series
    // that a previously clicked invoice had locked.
    Initializare_campuri();
    const QString client = orders_->value(row, invoicing::kOrderClientCode).toString().trimmed();
    CkInreg->setChecked(orders_->value(row, invoicing::kOrderRegistered).toString().trimmed() == QLatin1String("1"));
    TxtClient->setText(client);
    try {
        const invoicing::PickedOrder p = invoicing::pickedOrder(db::connection(), k, client);
        TxtClientDen->setText(p.clientName);
        TxtComision->setText(p.commission);
        // Must come before proposeNumber, which reads the TxtSocFact and series box this call
        // fills.
        showBillingCompany(p.billingCompany);
        proposeNumber();
        showInvoicesOfPicked();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Adaugare becomes available even if one of the reads above failed; Stergere and Salvare keep
    // their state.
    setKeys(true, std::nullopt, std::nullopt);
}

void frmUrmComenzi::showInvoicesOfPicked()
{
    if (!picked_) {
        panel_->clearInvoices();
        return;
    }
    // Read from the database at each call, which is why Salvare and Stergere call it to show the
    // result of what they stored or deleted.
    panel_->showInvoices(invoicing::invoicesOfOrder(db::connection(), *picked_));
}

// ---- Billing company and series ----

void frmUrmComenzi::showBillingCompany(const QString& code)
{
    const QString c = code.trimmed();
    // "0" stands for no billing company in this field: proposeNumber and Salvare both treat it as
    // empty, so the three places have to agree.
    TxtSocFact->setText(c.isEmpty() ? QStringLiteral("0") : c);
    const int at = CmbSocFact->findData(c);
    // findData gives -1 for a code the box does not have, and that index leaves the box with no
    // choice.
    CmbSocFact->setCurrentIndex(at);
    // Emptied before the early return, so that an unknown company does not keep the series of the
    // previous one.
    panel_->CmbSerDocF->clear();
    if (at < 0) return;
    try {
        panel_->CmbSerDocF->addItems(invoicing::seriesOf(db::connection(), c));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Picks the first series, or none if there are none. Being set from code it does not run
    // CmbSerDocF_Click, so callers that want a number call proposeNumber afterwards.
    panel_->CmbSerDocF->setCurrentIndex(panel_->CmbSerDocF->count() > 0 ? 0 : -1);
}

void frmUrmComenzi::proposeNumber()
{
    QLineEdit* number = panel_->TxtNrDocF;
    // Cleared first, so every way out without a proposal leaves the field empty instead of showing
    // a number from another series or company.
    number->clear();
    const QString series = panel_->CmbSerDocF->currentText();
    const QString billing = TxtSocFact->text().trimmed();
    if (billing.isEmpty() || billing == QLatin1String("0")) return;
    try {
        const qint64 n = invoicing::proposedNumber(db::connection(), billing, series, year_);
        // Zero or less means there is nothing to propose. The number is a suggestion on screen:
        // for a new invoice Salvare does not pass it on, and addInvoice returns the one really
        // given.
        if (n > 0) number->setText(QString::number(n));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void frmUrmComenzi::CmbSocFact_Click()
{
    const QString code = CmbSocFact->currentData().toString();
    if (code.isEmpty()) return;
    showBillingCompany(code);
    proposeNumber();
}

void frmUrmComenzi::CmbSerDocF_Click()
{
    proposeNumber();
}

// ---- The invoice and its lines ----

void frmUrmComenzi::invoiceClicked(const InvoiceKey& k)
{
    // Three outcomes: a failed read is reported and the method stops; an invoice that is gone is
    // announced and the list is read again; a found one is shown and decides the keys.
    bool found = false;
    try {
        found = panel_->loadInvoice(db::connection(), k);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    if (!found) {
        ui::message(values::kGoneMeanwhile, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        showInvoicesOfPicked();
        return;
    }
    const invoicing::LoadedInvoice& inv = *panel_->loaded();
    // The billing company, series and number are the invoice's for good.
    const QString billing = inv.header.value("soc_fact").toString().trimmed();
    TxtSocFact->setText(billing.isEmpty() ? QStringLiteral("0") : billing);
    // The box is set directly and not through showBillingCompany, which would empty the series box
    // and choose the company's first series in place of the invoice's own. Both boxes stay locked
    // until Initializare_campuri.
    CmbSocFact->setCurrentIndex(CmbSocFact->findData(billing));
    CmbSocFact->setEnabled(false);
    panel_->CmbSerDocF->setEnabled(false);
    // From here Salvare changes this invoice; Adaugare is what switches back to adding.
    Mod_modificare_fact = true;
    if (inv.printed()) {
        // Printed: reprinted, never changed.
        setKeys(false, false, false);
        // Goes back to the header part. Set from code, it does not run OptUrm_Click.
        OptUrm[0]->setChecked(true);
    } else {
        setKeys(true, true, true);
    }
}

void frmUrmComenzi::linePicked()
{
    Mod_modificare_fact = true;
    // A printed invoice's lines stay as printed: picking one offers nothing to save or delete.
    const bool printed = panel_->loaded() && panel_->loaded()->printed();
    // With no invoice loaded, printed is false and both keys come on. Adaugare is left as it was.
    setKeys(std::nullopt, !printed, !printed);
}

int frmUrmComenzi::part() const
{
    // 0 is the invoice header, 1 its lines. Adding, saving and deleting all branch on this.
    return OptUrm[1]->isChecked() ? 1 : 0;
}

void frmUrmComenzi::OptUrm_Click(int index)
{
    // No line can be started on a printed invoice. Going back to the header part does not turn
    // Adaugare on again; picking an order does.
    if (index == 1 && panel_->loaded() && panel_->loaded()->printed()) setKeys(false, std::nullopt, std::nullopt);
}

void frmUrmComenzi::Initializare_campuri()
{
    // Resets the fields and undoes the locking done by invoiceClicked. The picked order, the ticks
    // and the toolbar keys are not touched here.
    panel_->Initializare_facturi_antet();
    panel_->Initializare_facturi_randuri();
    CmbSocFact->setEnabled(true);
    panel_->CmbSerDocF->setEnabled(true);
}

// ---- The toolbar ----

void frmUrmComenzi::Tb1_ButtonClick(const QString& k)
{
    if (k == QLatin1String("Adaugare")) {
        // The key's state is checked here as well, so a call that does not come from a press on
        // the button obeys it too.
        if (!key("Adaugare")->isEnabled()) return;
        setKeys(std::nullopt, std::nullopt, true);
        Adaugare_initializari();
        // Has to stay after Adaugare_initializari: for a line, that call may load the first ticked
        // invoice through invoiceClicked, which sets the flag to true. The other way round,
        // Salvare would look for an existing line to change.
        Mod_modificare_fact = false;
        if (part() == 0) {
            // A reminder and not a refusal: Salvare stays on, so the orders can still be ticked
            // before saving.
            if (tickedOrders().isEmpty())
                ui::message(kNoOrderTicked, ui::Icon::Information, kOrdersTitle, ui::Buttons::Ok, this);
        } else if (!panel_->anyInvoiceTicked() || !panel_->loaded()) {
            ui::message(kNoInvoiceTicked, ui::Icon::Exclamation, kOrdersTitle, ui::Buttons::Ok, this);
            // A line has nowhere to go without a ticked and loaded invoice, so Salvare, turned on
            // above, is turned off again.
            setKeys(std::nullopt, std::nullopt, false);
        }
    } else if (k == QLatin1String("Stergere")) {
        if (!key("Stergere")->isEnabled()) return;
        if (ui::message(kDeleteQuestion, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) == ui::Answer::Yes)
            Stergere();
        // Done after "No" and after a failed delete too: the fields are emptied and Stergere and
        // Salvare go off until something is picked again.
        Initializare_campuri();
        setKeys(true, false, false);
    } else if (k == QLatin1String("Salvare")) {
        if (!key("Salvare")->isEnabled()) return;
        // True just for a new invoice header; a new line goes the other way, through part() 1.
        const bool adding = !Mod_modificare_fact && part() == 0;
        QStringList required;
        if (part() == 0) {
            // A new invoice's number is the series' to give; its billing company the rule asks for.
            const QString billing = TxtSocFact->text().trimmed();
            const bool noBilling = billing.isEmpty() || billing == QLatin1String("0");
            // A new invoice without a billing company leaves the list empty, so it passes this
            // check and goes on to Salvare. Otherwise "-" fills the place of the number not yet
            // given: with series "A" and a date typed, the check passes although the number field
            // is empty; with no series it stops.
            if (!(adding && noBilling))
                required = {adding ? QStringLiteral("-") : panel_->TxtNrDocF->text(), panel_->CmbSerDocF->currentText(),
                            panel_->TxtDataDocF->text()};
        } else {
            required = {panel_->TxtNrCrtR->text()};
        }
        // The texts are not trimmed, so a field holding just a space counts as filled here.
        if (std::any_of(required.begin(), required.end(), [](const QString& s) { return s.isEmpty(); })) {
            ui::message(invoicing::kNullFields, ui::Icon::None, kSaveTitle, ui::Buttons::Ok, this);
            setKeys(true, false, false);
            return;
        }
        // A refused or failed save keeps what was typed and the keys as they were.
        if (!Salvare()) return;
        setKeys(true, false, false);
    } else if (k == QLatin1String("Afisare")) {
        sendReport();
    }
}

void frmUrmComenzi::Adaugare_initializari()
{
    // For a header, the old invoice is forgotten first so that it is not taken for the one being
    // added. Both the date and the due date start as today, and the number comes from the series
    // and billing company as they stand.
    if (part() == 0) {
        panel_->forgetInvoice();
        Initializare_campuri();
        const QString today = core::dateToText(QDate::currentDate());
        panel_->TxtDataDocF->setText(today);
        panel_->TxtDataScF->setText(today);
        proposeNumber();
        panel_->TxtDataDocF->setFocus();
        // The whole date is selected so that typing replaces it.
        panel_->TxtDataDocF->selectAll();
        return;
    }
    // Comes before the VAT rate, the proposed texts and the invoice loaded below, which fill the
    // fields again.
    panel_->Initializare_facturi_randuri();
    // A line goes to the invoice loaded; with none, to the first one ticked.
    if (!panel_->loaded() && panel_->anyInvoiceTicked()) invoiceClicked(panel_->tickedInvoices().first());
    try {
        db::Query q(db::connection(), QStringLiteral("SELECT cota_tva FROM RSetari WHERE utiliz=?"));
        // A user with no settings row gets no proposed rate; the field stays as the reset left it.
        if (q.exec({Module1::Utilizator_curent}).next())
            panel_->TxtCotaR->setText(core::displayText(core::ValueKind::Number, q.value(0)));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // The first line of an invoice is proposed from the order picked (which may have left the
    // list since, invoiced).
    if (panel_->loaded() && panel_->loaded()->lines.isEmpty() && picked_ && pickedTexts_.size() == 3)
        panel_->proposeFirstLine(pickedTexts_[0], pickedTexts_[1], pickedTexts_[2]);
    panel_->TxtNrCrtR->setFocus();
}

bool frmUrmComenzi::Salvare()
{
    QSqlDatabase conn = db::connection();
    try {
        // Three paths: a new invoice, changed header data, or a line. True means it was stored;
        // false tells the toolbar to leave the fields and keys as they are for another try.
        if (part() == 0 && !Mod_modificare_fact) {
            QList<invoicing::OrderBilling> agreed;
            if (!agreeToBilledOrders(agreed)) return false;
            invoicing::NewInvoice n;
            n.company = company_;
            n.year = year_;
            n.date = panel_->typedDate();
            n.due = panel_->typedDue();
            // The "0" shown for no billing company is turned back into an empty code before it is
            // sent on.
            n.billingCompany = TxtSocFact->text().trimmed() == QLatin1String("0") ? QString() : TxtSocFact->text().trimmed();
            n.series = panel_->CmbSerDocF->currentText();
            n.client = TxtClient->text().trimmed();
            n.agent = agent_;
            n.rate = panel_->TxtCursF->text().trimmed();
            n.commission = TxtComision->text().trimmed();
            n.vatRate = invoicing::userVatRate(conn, Module1::Utilizator_curent);
            n.orders = tickedOrders();
            // Both lists come from the same ticks in the same order: agreeToBilledOrders unticks
            // an order only when it returns false, and then this point is not reached.
            n.seen = agreed;
            const InvoiceKey given = invoicing::addInvoice(conn, n);
            // Ticks go only after addInvoice has returned. If it throws, they and their entries in
            // seen_ stay, and the user can save again without ticking everything anew.
            orders_->untick(n.orders);
            for (const DocumentKey& k : n.orders) seen_.remove(keyText(k));
            ui::message(QStringLiteral("Factura a fost adaugata cu numarul %1 %2.")
                            .arg(given.series.trimmed(), given.number.trimmed()),
                        ui::Icon::Information, kUpdateTitle, ui::Buttons::Ok, this);
            refreshOrders();
            showInvoicesOfPicked();
            Initializare_campuri();
        } else if (part() == 0) {
            if (!panel_->loaded()) return false;
            // Date, due date and exchange rate are all that can change; company, series and number
            // are not sent, in keeping with the boxes locked by invoiceClicked.
            invoicing::changeHeader(conn, *panel_->loaded(),
                                    {panel_->typedDate(), panel_->typedDue(), panel_->TxtCursF->text().trimmed()});
            showInvoicesOfPicked();
            Initializare_campuri();
        } else {
            if (!panel_->loaded()) return false;
            // A copy, because loadInvoice below replaces the invoice the panel holds, while its
            // key is still needed afterwards.
            const invoicing::LoadedInvoice inv = *panel_->loaded();
            const std::optional<int> nr = Mod_modificare_fact ? panel_->loadedLineNr() : std::nullopt;
            if (Mod_modificare_fact && !nr) return false;
            const invoicing::Totals totals =
                invoicing::saveLine(conn, inv, nr, panel_->loadedLine(), panel_->typedLine());
            // The invoice shown again as stored: its lines and the totals of this invoice.
            panel_->loadInvoice(conn, inv.key);
            panel_->showTotals(inv.key, totals);
            panel_->Initializare_facturi_randuri();
        }
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, kUpdateTitle);
        return false;
    } catch (const db::DbError& e) {
        // An error of the save-again kind brings its own text, which tells the user more; any
        // other gets the general message.
        ui::message(db::isSaveAgain(e) ? e.text() : kSaveFailed, ui::Icon::Critical, kUpdateTitle, ui::Buttons::Ok, this);
        return false;
    }
    // After any successful save the window is back to changing, so a further new invoice needs
    // Adaugare first.
    Mod_modificare_fact = true;
    return true;
}

void frmUrmComenzi::Stergere()
{
    QSqlDatabase conn = db::connection();
    if (!panel_->loaded()) return;
    // Copied for the same reason as in Salvare: the panel loads the invoice again before the key
    // is last used.
    const invoicing::LoadedInvoice inv = *panel_->loaded();
    try {
        if (part() == 0) {
            invoicing::deleteInvoice(conn, inv);
            // Its orders left without an invoice are back in "Nefacturate".
            refreshOrders();
            showInvoicesOfPicked();
        } else {
            // With the lines part chosen but no line picked there is nothing to delete, and the
            // method ends quietly.
            if (!panel_->loadedLineNr()) return;
            const invoicing::Totals totals = invoicing::deleteLine(conn, inv, *panel_->loadedLineNr(), panel_->loadedLine());
            panel_->loadInvoice(conn, inv.key);
            panel_->showTotals(inv.key, totals);
        }
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, kDeleteTitle);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// ---- Reports, the client statement, settings ----

void frmUrmComenzi::CmbRap_Click()
{
    // With no report chosen sendReport would do nothing, so the keys wait for a choice.
    if (CmbRap->currentIndex() < 0) return;
    key("Afisare")->setEnabled(true);
    key("Imprimare")->setEnabled(true);
}

void frmUrmComenzi::sendReport()
{
    const QString client = TxtClient->text().trimmed();
    const report::Destination preview{report::Output::Preview, QString()};
    report::Request r;
    // The cases follow the order of the captions given to reportsFrame in build(): index 1,
    // "Comenzi nefacturate", gives NotInvoiced, and index 2, "Facturi achitate", gives Paid. With
    // nothing chosen the index is -1 and nothing is sent.
    switch (CmbRap->currentIndex()) {
    case 0:
    case 1:
        r = reports::OrdersAndInvoices{CmbRap->currentIndex() == 0 ? reports::OrdersAndInvoices::Kind::Invoiced
                                                                   : reports::OrdersAndInvoices::Kind::NotInvoiced,
                                       company_, year_, client, preview};
        break;
    case 2:
    case 3:
        r = reports::ClientInvoices{CmbRap->currentIndex() == 2 ? reports::ClientInvoices::Kind::Paid
                                                                  : reports::ClientInvoices::Kind::Unpaid,
                                      company_, year_, client, preview};
        break;
    default: return;
    }
    const report::Result result = report::send(r, this);
    // A report nobody runs yet says so; the others have said what they had to.
    if (result.outcome == report::Outcome::Failed && result.message == report::noReportText())
        ui::message(result.message, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
}

void frmUrmComenzi::CmdSituatieClienti_Click()
{
    // Lives on the stack for as long as the modal call lasts. The client code is empty if no order
    // has been picked since the company was chosen.
    frmSituatie_clienti statement(company_, TxtClient->text().trimmed(), this);
    ui::modal(statement);
}

void frmUrmComenzi::Setari_Click()
{
    // The user's settings; this window keeps the company and year it shows.
    frmCSetari dialog(this, this);
    ui::modal(dialog);
    // The title is built from year_, the year this window keeps, whatever was chosen in the
    // dialog.
    setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40, kTitle, 100, year_));
}
