/*
 * Edits invoices already made and records the payments that settle them, for one company and year
 * at a time. Selecting a list row loads that invoice into the panel and lists its payments; the
 * chosen part option (header, lines or payments) then decides what the toolbar's add, delete and
 * save act on. `Mod_modificare` tells a save whether it changes the loaded record or adds a new
 * one. The loaded invoice and the ticked ones are separate: header changes go to the loaded
 * invoice, a new payment to the ticked ones. A finished save or a deletion ends in `afterChange`,
 * which empties the boxes, drops the ticks and reads the list again.
 */
#include "invoicing/frmUrmFacturi.h"
#include "invoicing/FollowUpFrame.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "crm/CrmViews.h"
#include "crm/frmSituatie_clienti.h"
#include "invoicing/OrderList.h"
#include "invoicing/Printing.h"
#include "invoicing/TickedListModel.h"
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
#include "reports/ReceiptPrintRequest.h"
#include "shell/frmCSetari.h"
#include "values/Values.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Labels.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

using invoicing::InvoiceKey;
using invoicing::PaymentKey;

namespace {

const QString kTitle = QStringLiteral("Plati");
const QString kSaveTitle = QStringLiteral("CRM   Salvare inregistrari");
const QString kUpdateTitle = QStringLiteral("CRM Actualizare inregistrari");
const QString kDeleteTitle = QStringLiteral("CRM Stergere inregistrari");
const QString kSaveFailed = QStringLiteral("Informatii incorecte, nu se poate face actualizarea!");
const QString kDeleteQuestion = QStringLiteral("Sigur doriti stergerea inregistrarii?:");
const QString kBadDate = QStringLiteral("Data incorecta!");
const QString kDateTitle = QStringLiteral("Data calendaristica");

const int kSortRole = Qt::UserRole;     // a payment cell's value as it sorts
const int kKeyRole = Qt::UserRole + 1;  // a payment row's own key

// Turns a key into one text by which the list model tells invoices apart. The separator keeps
// neighbouring parts from running together: series "AB" with number "12" and series "AB1" with
// number "2" would otherwise both read "AB12". The ISO date does not depend on the locale.
QString keyText(const InvoiceKey& k)
{
    return k.company + QChar(0x1f) + k.year + QChar(0x1f) + k.date.toString(Qt::ISODate) + QChar(0x1f) + k.series +
           QChar(0x1f) + k.number;
}

// A payment row that sorts each column by its value: dates as dates, amounts and numbers as
// numbers, texts as texts.
class PaymentRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // `sortItems` orders the rows through this. It compares the values stored under `kSortRole`,
    // not the cell texts, because as text "100" would come before "20".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // A row outside a tree has no sort column, so the first one is used.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QPartialOrdering o = QVariant::compare(data(c, kSortRole), other.data(c, kSortRole));
        if (o == QPartialOrdering::Less) return true;
        // Equal values must answer false in both directions, or the sort would have no consistent
        // order. Only values that cannot be ordered against each other go on to the text
        // comparison below.
        if (o == QPartialOrdering::Greater || o == QPartialOrdering::Equivalent) return false;
        return text(c) < other.text(c);
    }
};

// Packs the key into a list so that a tree cell can hold it. `paymentKeyFrom` reads the parts back
// by position, so a part added or moved here must be added or moved there too.
QVariant paymentKeyData(const PaymentKey& k)
{
    return QVariantList{k.company, k.year, k.type, k.date, k.series, k.number};
}

PaymentKey paymentKeyFrom(const QVariant& v)
{
    const QVariantList l = v.toList();
    // A cell without a stored key gives an empty list; the check keeps the indexing below within
    // bounds and returns an empty key instead.
    if (l.size() < 6) return {};
    return {l[0].toString(), l[1].toString(), l[2].toString(), l[3].toDate(), l[4].toString(), l[5].toString()};
}

}  // namespace

namespace invoicing {

// The invoices list's rows: each column shown as its value is (dates dd.MM.yyyy, plain numbers),
// a tick in front of each row that the user sets, kept by the invoice's own key.
class FollowUpListModel : public TickedListModel<InvoiceKey, keyText> {
public:
    explicit FollowUpListModel(QObject* parent) : TickedListModel(parent) {}

    // Date, series, number and year come from the row, the company from the model. The company
    // therefore has to be set on the model before rows are read, as `Incarca_LVFacturi` does.
    InvoiceKey keyOfValues(const QVariantList& values) const override
    {
        return keyOfFollowUpRow(company_, values.value(kFuDate), values.value(kFuSeries), values.value(kFuNumber),
                                values.value(kFuYear));
    }
    // The cell's text as the grid displays it; `selectInvoice` fills the client boxes from it
    // without another query.
    QString shown(int row, int column) const { return index(row, column).data().toString(); }

protected:
    QVariant shownValue(int column, const QVariant& v) const override
    {
        // A column beyond the described ones is returned as it is, since indexing the descriptions
        // with it would run past their end.
        if (column >= int(followUpListColumns().size())) return v;
        return core::displayText(followUpListColumns()[size_t(column)].kind, v);
    }
};

}  // namespace invoicing

// Only builds the widgets and their connections. The company, the receipt series and the first
// list come later, from `Form_Load`.
frmUrmFacturi::frmUrmFacturi(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmUrmFacturi"));
    build();
}

frmUrmFacturi::~frmUrmFacturi() = default;

frmUrmFacturi* frmUrmFacturi::showSingle()
{
    return ui::showSingle<frmUrmFacturi>();
}

// ---- Building the window ----

QAction* frmUrmFacturi::key(const char* name) const
{
    // Finds a toolbar action by its object name. The callers use the result without a null check,
    // so the name must be one the toolbar was built with.
    return Tb1->findChild<QAction*>(QLatin1String(name));
}

int frmUrmFacturi::part() const
{
    // Returns 0 for the header, 1 for the lines and 2 for the payments, the same numbers as the
    // button group's ids. With neither of the last two checked it is the header.
    return OptUrm[2]->isChecked() ? 2 : OptUrm[1]->isChecked() ? 1 : 0;
}

// An empty optional leaves that key as it is. The part option must be set before this is called,
// because the header part overrides the arguments: `setKeys(true, true, true)` leaves only
// "Salvare" enabled there, but all three in the payments part. `selectInvoice` and
// `LVPlati_ItemClick` check their option first for this reason.
void frmUrmFacturi::setKeys(std::optional<bool> add, std::optional<bool> del, std::optional<bool> save)
{
    if (add) key("Adaugare")->setEnabled(*add);
    if (del) key("Stergere")->setEnabled(*del);
    if (save) key("Salvare")->setEnabled(*save);
    // No invoice is made or deleted here: they come from order invoicing and go there.
    if (part() == 0) {
        key("Adaugare")->setEnabled(false);
        key("Stergere")->setEnabled(false);
    }
}

void frmUrmFacturi::build()
{
    QVBoxLayout* layout = invoicing::followUpFrame(this);
    QWidget* central = centralWidget();

    // The top band: toolbar, company, client, billing company, reports. Nothing computes here,
    // and the reports are only shown.
    Tb1 = invoicing::followUpToolbar(central, this, [this](const QString& k) { Tb1_ButtonClick(k); });

    auto* top = new QHBoxLayout;
    top->addWidget(Tb1);
    auto* statement = new QPushButton(QStringLiteral("Situatie clienti"), central);
    statement->setObjectName(QStringLiteral("CmdSituatieClienti"));
    top->addWidget(statement);
    // The order of the captions matters: `sendReport` takes index 0 as the paid invoices and any
    // other as the unpaid ones.
    top->addWidget(invoicing::reportsFrame(
        central, {QStringLiteral("Facturi achitate"), QStringLiteral("Facturi neachitate")}, CmbRap));
    top->addStretch();
    layout->addLayout(top);

    auto* firm = new QGridLayout;
    const invoicing::CompanyBoxes boxes = invoicing::companyBoxes(central, firm, 50);
    CmbSocietate = boxes.CmbSocietate;
    TxtSoc = boxes.TxtSoc;
    TxtClient = boxes.TxtClient;
    TxtClientDen = boxes.TxtClientDen;
    TxtClient->setMaximumWidth(110);
    const invoicing::BillingBoxes billing = invoicing::billingBoxes(central);
    CmbSocFact = billing.CmbSocFact;
    TxtSocFact = billing.TxtSocFact;
    TxtSocFact->setMaximumWidth(110);
    firm->addWidget(billing.frame, 0, 4, 2, 1);
    firm->setColumnStretch(3, 1);
    layout->addLayout(firm);

    // What the toolbar edits.
    auto* parts = new QHBoxLayout;
    // The ids given below are the part numbers that `part()` returns and `OptUrm_Click` switches
    // on, so captions, ids and both methods must stay in step.
    auto* urmGroup = new QButtonGroup(this);
    const char* urmCaptions[] = {"Facturi - antet", "Facturi - randuri", "Plati"};
    for (int i = 0; i < 3; ++i) {
        OptUrm[i] = new QRadioButton(QLatin1String(urmCaptions[i]), central);
        OptUrm[i]->setObjectName(QStringLiteral("OptUrm_%1").arg(i));
        // The frames carry the same words: the options say what they choose.
        OptUrm[i]->setAccessibleName(QStringLiteral("Optiunea ") + QLatin1String(urmCaptions[i]));
        urmGroup->addButton(OptUrm[i], i);
        parts->addWidget(OptUrm[i]);
    }
    OptUrm[0]->setChecked(true);
    parts->addStretch();
    layout->addLayout(parts);

    // The invoice panel, the window's invoices list under its header boxes, the payments under
    // its lines.
    panel_ = new invoicing::InvoicePanel(central, invoicing::InvoicePanel::Use::FollowUp);
    auto* listPart = new QWidget(panel_->headerFrame());
    auto* ll = new QVBoxLayout(listPart);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* filters = new QHBoxLayout;
    // `OptFact_Click` casts the button's id straight to `PaidFilter`, so the captions must stay in
    // the order of that enum's values.
    auto* factGroup = new QButtonGroup(this);
    const char* factCaptions[] = {"Neachitate", "Achitate", "Toate"};
    for (int i = 0; i < 3; ++i) {
        OptFact[i] = new QRadioButton(QLatin1String(factCaptions[i]), listPart);
        OptFact[i]->setObjectName(QStringLiteral("OptFact_%1").arg(i));
        factGroup->addButton(OptFact[i], i);
        filters->addWidget(OptFact[i]);
    }
    // Checked before the signal is connected, and `idClicked` answers only to clicks anyway: the
    // first list is loaded by `Form_Load`, not by this line.
    OptFact[0]->setChecked(true);
    filters->addStretch();
    ll->addLayout(filters);
    invoices_ = new invoicing::FollowUpListModel(this);
    LVFacturi =
        invoicing::followUpGrid(listPart, QStringLiteral("LVFacturi"), QStringLiteral("Facturile societatii"), invoices_);
    ll->addWidget(LVFacturi, 1);
    panel_->placeInvoiceList(listPart);
    panel_->placeBelowLines(buildPayments());
    layout->addWidget(panel_, 1);

    // `activated` is emitted only for a choice made by the user. Setting an index from code, as
    // `selectInvoice` does with the billing company, therefore does not run these handlers.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbSocFact, &QComboBox::activated, this, [this] { CmbSocFact_Click(); });
    connect(CmbRap, &QComboBox::activated, this, [this] { CmbRap_Click(); });
    connect(factGroup, &QButtonGroup::idClicked, this, &frmUrmFacturi::OptFact_Click);
    // `idClicked` does not follow `setChecked`, so code that switches the part itself must also
    // set the toolbar keys itself.
    connect(urmGroup, &QButtonGroup::idClicked, this, &frmUrmFacturi::OptUrm_Click);
    connect(statement, &QPushButton::clicked, this, &frmUrmFacturi::CmdSituatieClienti_Click);
    connect(LVFacturi->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmUrmFacturi::LVFacturi_ColumnClick);
    // An invoice is selected by a click on its row or by the arrows; a click on a tick only ticks.
    LVFacturi->viewport()->installEventFilter(this);
    // Handles moves made with the keyboard. Moves during a reload are ignored, as the user did not
    // make them, and so are those made while a mouse button is down: at the press it is not yet
    // known whether the click will turn out to be a tick, so the `clicked` handler decides.
    connect(LVFacturi->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!reloading_ && !mousePressed_ && current.isValid()) selectInvoice(current.row());
            });
    // A change of check state is remembered until the `clicked` signal that follows it, which then
    // knows that the click was spent on a tick.
    connect(invoices_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(Qt::CheckStateRole)) tickedNow_ = true;
            });
    connect(LVFacturi, &QTableView::clicked, this, [this](const QModelIndex& at) {
        // Reads the flag and clears it in one step, so one tick holds back one selection and no
        // more. Clicking the row that is already current also gets here, which reloads that
        // invoice.
        const bool tick = std::exchange(tickedNow_, false);
        if (at.isValid() && !tick) selectInvoice(at.row());
    });
    // Rows can be read while the grid scrolls, when no caller is there to catch an exception, so
    // the model reports a failure by signal.
    connect(invoices_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    connect(panel_, &invoicing::InvoicePanel::linePicked, this, &frmUrmFacturi::linePicked);
    resize(1300, 700);
}

// Builds the payments frame and connects its own signals; `build` then hands the frame to the
// panel, to sit below the lines.
QWidget* frmUrmFacturi::buildPayments()
{
    auto* frame = new QGroupBox(QStringLiteral(" Plati "), panel_);
    frame->setObjectName(QStringLiteral("FramePlati"));
    auto* v = new QVBoxLayout(frame);
    auto* g = new QGridLayout;
    CmbTip = new QComboBox(frame);
    CmbTip->setObjectName(QStringLiteral("CmbTip"));
    // The type can be typed as well as picked, so the code reads the edit text and trims it
    // instead of using the current index.
    CmbTip->setEditable(true);
    CmbTip->addItems(invoicing::kPaymentTypes);
    CmbTip->lineEdit()->setMaxLength(2);
    CmbSerDocP = new QComboBox(frame);
    CmbSerDocP->setObjectName(QStringLiteral("CmbSerDocP"));
    TxtSerDocP = invoicing::lineBox(frame, "TxtSerDocP", 5);
    TxtDataDocP = invoicing::lineBox(frame, "TxtDataDocP", 10);
    TxtNrDocP = invoicing::lineBox(frame, "TxtNrDocP", 10);
    TxtDenP = invoicing::lineBox(frame, "TxtDenP", 50);
    TxtValP = invoicing::lineBox(frame, "TxtValP", 14);
    // Each logical column takes two grid columns, the label's and the box's: column 2 puts its
    // label in grid column 4 and its box in 5.
    auto place = [&](int row, int column, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(widgets::labelFor(frame, caption, w), row, column * 2);
        g->addWidget(w, row, column * 2 + 1, 1, span);
    };
    place(0, 0, QStringLiteral("Tip:"), CmbTip);
    place(0, 1, QStringLiteral("Data:"), TxtDataDocP);
    place(0, 2, QStringLiteral("Serie CH:"), CmbSerDocP);
    place(1, 0, QStringLiteral("Serie:"), TxtSerDocP);
    place(1, 1, QStringLiteral("Numar:"), TxtNrDocP);
    place(1, 2, QStringLiteral("Valoare:"), TxtValP);
    // A span of 3 stretches the box over grid columns 1 to 3, which leaves 4 and 5 of this row for
    // the check box and the print button below.
    place(2, 0, QStringLiteral("Denumire:"), TxtDenP, 3);
    CkEcran = new QCheckBox(QStringLiteral("Ecran"), frame);
    CkEcran->setObjectName(QStringLiteral("CkEcran"));
    CmdTiparire = new QPushButton(QStringLiteral("Tiparire chitanta"), frame);
    CmdTiparire->setObjectName(QStringLiteral("CmdTiparire"));
    // Stays off until `LVPlati_ItemClick` has loaded a receipt, since printing works from the
    // loaded payment.
    CmdTiparire->setEnabled(false);
    g->addWidget(CkEcran, 2, 4);
    g->addWidget(CmdTiparire, 2, 5);
    v->addLayout(g);
    LVPlati = new QTreeWidget(frame);
    LVPlati->setObjectName(QStringLiteral("LVPlati"));
    LVPlati->setAccessibleName(QStringLiteral("Platile facturii"));
    LVPlati->setHeaderLabels({QStringLiteral("Tip"), QStringLiteral("Data"), QStringLiteral("Serie"),
                              QStringLiteral("Numar"), QStringLiteral("Denumire"), QStringLiteral("Valoare")});
    LVPlati->setRootIsDecorated(false);
    LVPlati->setAllColumnsShowFocus(true);
    LVPlati->setUniformRowHeights(true);
    LVPlati->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree's built-in sorting is not switched on, so header clicks have to be allowed
    // explicitly. `LVPlati_ColumnClick` sorts on request, and rows do not move while
    // `showPayments` is still filling them.
    LVPlati->header()->setSectionsClickable(true);
    v->addWidget(LVPlati, 1);

    ui::onItemPicked(CmbTip, this, [this] { CmbTip_Click(); });
    connect(CmbSerDocP, &QComboBox::activated, this, [this] { CmbSerDocP_Click(); });
    connect(LVPlati, &QTreeWidget::itemClicked, this, &frmUrmFacturi::LVPlati_ItemClick);
    connect(LVPlati->header(), &QHeaderView::sectionClicked, this, &frmUrmFacturi::LVPlati_ColumnClick);
    connect(CmdTiparire, &QPushButton::clicked, this, &frmUrmFacturi::CmdTiparire_Click);
    // Only these two boxes are checked when the focus leaves them; `eventFilter` passes them on to
    // their `LostFocus` methods.
    for (QLineEdit* e : {TxtDataDocP, TxtNrDocP}) e->installEventFilter(this);
    return frame;
}

// ---- Opening and the company ----

void frmUrmFacturi::Form_Load()
{
    // The window's own company and year: the user's settings row, read once.
    const invoicing::OpeningScope scope = invoicing::readOpeningScope(Module1::Utilizator_curent);
    // Both fields must be set before the calls below: the receipt number is proposed for `year_`,
    // and the list is read for both.
    company_ = scope.company;
    year_ = scope.year;
    invoicing::showOpeningScope(*this, kTitle, scope, {CmbSocietate, CmbSocFact});
    TxtSoc->setText(company_);
    // Has to come before `fillReceiptSeries`, because the proposed number is looked up for the
    // billing company in this box, not for the argument.
    TxtSocFact->setText(company_);
    fillReceiptSeries(company_);
    // Called directly because choosing the combo's item from code emits no `activated`. It takes
    // `company_` again from the combo's current item and loads the first list.
    CmbSocietate_Click();
    CmbSocietate->setFocus();
}

// Empties what belonged to the previous company before taking the new one: ticks, loaded invoice,
// payments, client and boxes. The year stays as it was.
void frmUrmFacturi::CmbSocietate_Click()
{
    invoices_->clearTicks();
    panel_->forgetInvoice();
    LVPlati->clear();
    TxtClient->clear();
    TxtClientDen->clear();
    // The client the reports are about belongs to the old company, so it must not reach a report
    // for the new one.
    client_.clear();
    Initializare_campuri();
    company_ = CmbSocietate->currentData().toString();
    TxtSoc->setText(company_);
    // Both are emptied first, because a user without a mark in the new company must not keep the
    // agent of the previous one.
    agent_.clear();
    ownAgent_.reset();
    try {
        if (const std::optional<invoicing::UserMark> mark =
                invoicing::userMark(db::connection(), company_, year_, Module1::Utilizator_curent)) {
            agent_ = mark->agent;
            // `agent_` is written on new payments whatever the mark's type; `ownAgent_` is set
            // only for type "A" and becomes part of the scope of the list's statement.
            if (mark->type == QLatin1String("A")) ownAgent_ = mark->agent;
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    Incarca_LVFacturi();
}

// Changes the billing company for receipts and new payments only. The loaded invoice keeps its
// own, as the header save sends just the two dates and `TxtCursF`.
void frmUrmFacturi::CmbSocFact_Click()
{
    const QString code = CmbSocFact->currentData().toString();
    if (code.isEmpty()) return;
    TxtSocFact->setText(code);
    fillReceiptSeries(code);
}

// Fills the series combo and proposes the first series with its next number. The caller must have
// put the same company in `TxtSocFact`, because `proposeReceiptNumber` reads it from there.
void frmUrmFacturi::fillReceiptSeries(const QString& billingCompany)
{
    CmbSerDocP->clear();
    QStringList series;
    try {
        series = invoicing::receiptSeries(db::connection(), billingCompany);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Without a series, or after a failed read, the combo stays empty and the series and number
    // boxes keep what they held.
    if (series.isEmpty()) return;
    CmbSerDocP->addItems(series);
    CmbSerDocP->setCurrentIndex(0);
    TxtSerDocP->setText(series.first());
    proposeReceiptNumber();
}

// The number the picked series would give now; the series gives it at the save, so the box only
// shows it.
void frmUrmFacturi::proposeReceiptNumber()
{
    // Written first, so an early return or a failed read shows 0 and not the number of another
    // series.
    TxtNrDocP->setText(QStringLiteral("0"));
    const QString billing = TxtSocFact->text().trimmed();
    // "0" is what `selectInvoice` writes for an invoice without a billing company, so it counts as
    // none here.
    if (billing.isEmpty() || billing == QLatin1String("0") || CmbSerDocP->currentIndex() < 0) return;
    try {
        const qint64 n = invoicing::proposedReceiptNumber(db::connection(), billing, CmbSerDocP->currentText(), year_);
        TxtNrDocP->setText(QString::number(n));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void frmUrmFacturi::showNumberBox(bool receipt)
{
    // The read-only state also serves as a mark: `TxtNrDocP_LostFocus` skips its check when it is
    // set.
    TxtNrDocP->setReadOnly(receipt);
}

// ---- The invoices list ----

void frmUrmFacturi::Incarca_LVFacturi()
{
    // Goes before the statement, because the rows' keys are built with the model's company.
    invoices_->setCompany(company_);
    // Sorting and filtering both reload through this method, so they drop the ticks and the loaded
    // invoice as well.
    invoices_->clearTicks();
    panel_->forgetInvoice();
    LVPlati->clear();
    Initializare_campuri();
    // While the rows are replaced the grid's current row may move, and the flag keeps that from
    // selecting an invoice. The catch lies before the reset, so a database error does not leave
    // the flag set.
    reloading_ = true;
    try {
        // The filter, the scope and the sort all go into the statement, so the database orders the
        // whole list and not just the rows already read.
        invoices_->setStatement(invoicing::followUpListStatement(filter_, {company_, year_, ownAgent_}, sort_,
                                                                 db::dialect::engineOf(db::connection())));
        const auto& columns = invoicing::followUpListColumns();
        for (int c = 0; c < int(columns.size()); ++c) invoices_->setHeaderData(c, Qt::Horizontal, columns[size_t(c)].caption);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    reloading_ = false;
    // The year is needed to build a row's key, so it stays in the model and is only hidden from
    // view.
    ui::hideKeyColumn(LVFacturi, invoicing::kFuYear, ui::kYearHeading);
    ui::fitColumns(LVFacturi);
}

// After a save or a deletion: the rows in sight read again, the ticks gone.
void frmUrmFacturi::refreshInvoices()
{
    // Unlike `Incarca_LVFacturi`, this keeps the statement and with it the filter and sort. The
    // ticks go because the invoices they marked may have just been paid or changed.
    invoices_->clearTicks();
    reloading_ = true;
    try {
        ui::refreshRows(LVFacturi, invoices_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    reloading_ = false;
    LVFacturi->viewport()->update();
}

void frmUrmFacturi::OptFact_Click(int index)
{
    filter_ = static_cast<invoicing::PaidFilter>(index);
    Incarca_LVFacturi();
}

void frmUrmFacturi::LVFacturi_ColumnClick(int column)
{
    // The hidden year column and those after it are no sort columns; a negative index is turned
    // away too.
    if (column < 0 || column >= invoicing::kFuYear) return;
    // The sort state is a member, so the chosen order also holds after a change of filter or
    // company.
    sort_.click(column);
    Incarca_LVFacturi();
}

QList<InvoiceKey> frmUrmFacturi::tickedInvoices() const
{
    return invoices_->ticked();
}

bool frmUrmFacturi::loadedPrinted() const
{
    // False as well when no invoice is loaded, so the line keys are not held back in that case.
    return panel_->loaded() && panel_->loaded()->printed();
}

// ---- Selecting an invoice ----

void frmUrmFacturi::selectInvoice(int row)
{
    // The row must be one the model has already read, as the key is built from its values.
    if (row < 0 || row >= invoices_->rowCount()) return;
    const InvoiceKey k = invoices_->keyOf(row);
    // The previous invoice's payments go before the new one is read, so a failed load cannot leave
    // them beside another client.
    LVPlati->clear();
    Initializare_plati();
    // Taken from the list row, before the load. `Salvare` later reads the client of a new payment
    // from this box.
    TxtClient->setText(invoices_->shown(row, invoicing::kFuClientCode));
    TxtClientDen->setText(invoices_->shown(row, invoicing::kFuClient));
    CmbSocFact->setCurrentIndex(-1);
    bool found = false;
    try {
        found = panel_->loadInvoice(db::connection(), k);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    // The invoice was in the list but is no longer in the database: the user is told and the list
    // is read again.
    if (!found) {
        ui::message(values::kGoneMeanwhile, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        refreshInvoices();
        return;
    }
    const QString billing = panel_->loaded()->header.value("soc_fact").toString().trimmed();
    // An invoice without a billing company shows "0", which `proposeReceiptNumber` takes as none.
    TxtSocFact->setText(billing.isEmpty() ? QStringLiteral("0") : billing);
    // `findData` gives -1 for a code that the combo does not list; the combo then stays blank
    // while the box beside it still shows the code.
    CmbSocFact->setCurrentIndex(CmbSocFact->findData(billing));
    showPayments(k);
    // Selecting an invoice means changing it: a save now goes to the loaded header until
    // "Adaugare" is pressed.
    Mod_modificare = true;
    OptUrm[0]->setChecked(true);
    // Printed: its header and lines are reprinted, never changed; its payments are recorded in "Plati".
    if (loadedPrinted())
        setKeys(false, false, false);
    else
        setKeys(std::nullopt, std::nullopt, true);
    // `Initializare_plati` has dropped the loaded payment above, so there is no receipt to print
    // until one is clicked.
    CmdTiparire->setEnabled(false);
}

void frmUrmFacturi::showPayments(const InvoiceKey& invoice)
{
    LVPlati->clear();
    QList<invoicing::InvoicePayment> payments;
    try {
        payments = invoicing::paymentsOfInvoice(db::connection(), invoice);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    for (const invoicing::InvoicePayment& p : payments) {
        auto* row = new PaymentRow(LVPlati);
        // Amounts come in cents: 12345 becomes 123.45, both shown and sorted.
        const double amount = double(p.amountCents) / 100;
        const QStringList texts = {p.key.type.trimmed(), core::dateToText(p.key.date), p.key.series.trimmed(),
                                   p.key.number.trimmed(), p.name.trimmed(), core::numberToText(amount)};
        // Runs parallel to `texts`, one value for each cell. The number is stored as an integer so
        // that 9 sorts before 10; a text that is no number becomes 0.
        const QVariantList values = {p.key.type.trimmed(), p.key.date, p.key.series.trimmed(),
                                     p.key.number.trimmed().toLongLong(), p.name.trimmed(), amount};
        for (int c = 0; c < texts.size(); ++c) {
            row->setText(c, texts[c]);
            row->setData(c, kSortRole, values[c]);
        }
        // The key is kept whole, while the cells show its parts trimmed. It sits in column 0,
        // where `LVPlati_ItemClick` looks for it whichever cell was clicked.
        row->setData(0, kKeyRole, paymentKeyData(p.key));
    }
    // Sorted once, after the rows have their values. A negative column means no header has been
    // clicked yet, and the order in which the payments were read stays.
    if (paymentsSort_.column >= 0)
        LVPlati->sortItems(paymentsSort_.column, paymentsSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmUrmFacturi::linePicked()
{
    // With the lines part chosen, the next save then changes the picked line and does not add one.
    Mod_modificare = true;
    // A printed invoice's lines stay as printed: picking one offers nothing to save or delete.
    setKeys(std::nullopt, !loadedPrinted(), !loadedPrinted());
}

void frmUrmFacturi::OptUrm_Click(int index)
{
    // With an empty list the keys stay as they were.
    if (invoices_->rowCount() == 0) return;
    switch (index) {
    // Switching the part sets only the add key; delete and save keep their state, except that
    // `setKeys` turns delete off for the header part.
    case 0: setKeys(false, std::nullopt, std::nullopt); break;
    case 1: setKeys(!loadedPrinted(), std::nullopt, std::nullopt); break;
    default: setKeys(true, std::nullopt, std::nullopt); break;  // payments settle printed invoices too
    }
}

// ---- Payments ----

void frmUrmFacturi::LVPlati_ItemClick(QTreeWidgetItem* item)
{
    if (!item) return;
    // The row gives only the key. The payment itself is read again, so the boxes show what is
    // stored now, not what was listed earlier.
    const PaymentKey k = paymentKeyFrom(item->data(0, kKeyRole));
    std::optional<invoicing::LoadedPayment> loaded;
    try {
        loaded = invoicing::loadPayment(db::connection(), k);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    // Comes after the read, so a database error leaves the boxes untouched, and before `payment_`
    // is set, because it resets that field.
    Initializare_plati();
    if (!loaded) {
        ui::message(values::kGoneMeanwhile, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        // The payment is gone, so the list is read again for the loaded invoice, to drop the stale
        // row.
        if (panel_->loaded()) showPayments(panel_->loaded()->key);
        return;
    }
    payment_ = std::move(loaded);
    // A reference into `payment_`, valid only as long as that is not reset or replaced.
    const values::Record& h = payment_->header;
    CmbTip->setEditText(k.type.trimmed());
    TxtDataDocP->setText(core::dateToText(k.date));
    TxtSerDocP->setText(k.series.trimmed());
    TxtNrDocP->setText(k.number.trimmed());
    TxtDenP->setText(h.value("denumire").toString().trimmed());
    TxtValP->setText(core::displayText(core::ValueKind::Number, h.value("valoare")));
    const bool receipt = k.type.trimmed() == invoicing::kReceipt;
    // A receipt keeps the number its series gave it.
    showNumberBox(receipt);
    Mod_modificare = true;
    OptUrm[2]->setChecked(true);
    // Even a printed invoice's payments may be changed, so the three keys are enabled without
    // asking `loadedPrinted`.
    setKeys(true, true, true);
    CmdTiparire->setEnabled(receipt);
}

void frmUrmFacturi::LVPlati_ColumnClick(int column)
{
    // The state outlives the rows, so `showPayments` sorts the next invoice's payments the same
    // way.
    paymentsSort_.click(column);
    LVPlati->sortItems(column, paymentsSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// A receipt takes its series from the combo and its number from that series. Another type gets a
// free series box and a number proposed for the company, year and type, which the user may change.
void frmUrmFacturi::CmbTip_Click()
{
    const QString type = CmbTip->currentText().trimmed();
    const bool receipt = type == invoicing::kReceipt;
    CmbSerDocP->setEnabled(receipt);
    TxtSerDocP->setEnabled(!receipt);
    showNumberBox(receipt);
    if (receipt) {
        TxtSerDocP->setText(CmbSerDocP->currentText());
        proposeReceiptNumber();
        return;
    }
    // Both boxes start from "0", so a failed read below leaves no series or number of the previous
    // type.
    TxtSerDocP->setText(QStringLiteral("0"));
    TxtNrDocP->setText(QStringLiteral("0"));
    try {
        TxtNrDocP->setText(QString::number(invoicing::proposedPaymentNumber(db::connection(), company_, year_, type)));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void frmUrmFacturi::CmbSerDocP_Click()
{
    TxtSerDocP->setText(CmbSerDocP->currentText());
    TxtSerDocP->setEnabled(false);
    proposeReceiptNumber();
}

void frmUrmFacturi::Initializare_plati()
{
    // Without a loaded payment, a change is reported as failed and deleting or printing does
    // nothing, so emptied boxes cannot act on the payment shown before.
    payment_.reset();
    CmbTip->setEditText(invoicing::kReceipt);
    // The emptied date, series and number also stop a payment save until they are filled again, as
    // `Tb1_ButtonClick` requires them.
    for (QLineEdit* e : {TxtDataDocP, TxtSerDocP, TxtNrDocP, TxtDenP, TxtValP}) e->clear();
}

void frmUrmFacturi::Initializare_campuri()
{
    // This empties boxes only; the methods here that also drop the loaded invoice call
    // `forgetInvoice` before it.
    panel_->Initializare_facturi_antet();
    panel_->Initializare_facturi_randuri();
    Initializare_plati();
}

bool frmUrmFacturi::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LVFacturi->viewport()) {
        // Both assignments belong to the `if`, joined by the comma. The press also clears
        // `tickedNow_`, because a tick set with the keyboard has no click to use it up and would
        // make the next click on a row select nothing.
        if (event->type() == QEvent::MouseButtonPress) mousePressed_ = true, tickedNow_ = false;
        else if (event->type() == QEvent::MouseButtonRelease) mousePressed_ = false;
        // The events are only watched, never held back: ticking and selecting still need them.
        return QMainWindow::eventFilter(watched, event);
    }
    if ((watched == TxtDataDocP || watched == TxtNrDocP) && widgets::isLeave(event)) {
        // Checked once the focus has settled, so a message does not fight the focus change.
        QTimer::singleShot(0, this, [this, box = QPointer<QObject>(watched)] {
            if (box == TxtDataDocP) TxtDataDocP_LostFocus();
            else if (box == TxtNrDocP) TxtNrDocP_LostFocus();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmUrmFacturi::TxtDataDocP_LostFocus()
{
    const QString t = TxtDataDocP->text().trimmed();
    // An empty date passes, so the user can leave the box; a payment save asks for it later.
    if (t.isEmpty() || core::isDate(t)) return;
    ui::message(kBadDate, ui::Icon::Critical, kDateTitle, ui::Buttons::Ok, this);
    // The wrong text is replaced by today's date and selected, so the user can accept it or type
    // over it at once.
    TxtDataDocP->setText(core::dateToText(QDate::currentDate()));
    TxtDataDocP->setFocus();
    TxtDataDocP->selectAll();
}

void frmUrmFacturi::TxtNrDocP_LostFocus()
{
    // A receipt's number is its series' to give. An empty box, as every save leaves it, passes as
    // the date's does: the save asks for it.
    if (TxtNrDocP->isReadOnly() || TxtNrDocP->text().trimmed().isEmpty()) return;
    try {
        // Writes back the number as it was understood; a text that is refused becomes "0" with the
        // rule's own message.
        TxtNrDocP->setText(QString::number(invoicing::typedNumber(TxtNrDocP->text())));
    } catch (const values::Refused& e) {
        TxtNrDocP->setText(QStringLiteral("0"));
        ui::message(e.message, ui::Icon::None, QString(), ui::Buttons::Ok, this);
    }
}

// ---- The toolbar ----

void frmUrmFacturi::Tb1_ButtonClick(const QString& k)
{
    if (k == QLatin1String("Adaugare")) {
        // Checked here too, so a call that does not come from the button still respects a disabled
        // key.
        if (!key("Adaugare")->isEnabled()) return;
        setKeys(std::nullopt, std::nullopt, true);
        Adaugare_initializari();
        // Set after `Adaugare_initializari`, which may load an invoice, so that the mode ends as
        // adding whatever happened there.
        Mod_modificare = false;
        // Both a line and a payment ask for at least one ticked invoice, even when one is loaded.
        // For a line the save key goes off again; for a payment it stays on.
        if (part() != 0 && tickedInvoices().isEmpty()) {
            if (part() == 1) {
                ui::message(invoicing::kNoInvoiceTicked, ui::Icon::Exclamation, invoicing::kTrackingTitle,
                            ui::Buttons::Ok, this);
                setKeys(std::nullopt, std::nullopt, false);
            } else {
                // Said now; the save refuses a payment that settles nothing.
                ui::message(invoicing::kNoInvoiceTicked, ui::Icon::Information, invoicing::kTrackingTitle,
                            ui::Buttons::Ok, this);
            }
        }
    } else if (k == QLatin1String("Stergere")) {
        if (!key("Stergere")->isEnabled()) return;
        if (ui::message(kDeleteQuestion, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) == ui::Answer::Yes)
            Stergere();
        afterChange();
    } else if (k == QLatin1String("Salvare")) {
        if (!key("Salvare")->isEnabled()) return;
        // The fields a save cannot do without, depending on the part. A payment's value and name
        // are not among them; they go to the invoicing functions as typed.
        QStringList required;
        switch (part()) {
        case 0:
            required = {panel_->TxtDataDocF->text(), panel_->TxtSerDocF->text(), panel_->TxtNrDocF->text()};
            break;
        case 1: required = {panel_->TxtNrCrtR->text()}; break;
        default:
            required = {CmbTip->currentText(), TxtDataDocP->text(), TxtSerDocP->text(), TxtNrDocP->text()};
            break;
        }
        if (std::any_of(required.begin(), required.end(), [](const QString& s) { return s.isEmpty(); })) {
            ui::message(invoicing::kNullFields, ui::Icon::None, kSaveTitle, ui::Buttons::Ok, this);
            // Save goes off here, unlike after a refused save, and comes back with "Adaugare" or
            // by selecting a record again.
            setKeys(true, false, false);
            return;
        }
        // A refused or failed save keeps what was typed and the keys as they were.
        if (!Salvare()) return;
        afterChange();
    } else if (k == QLatin1String("Afisare")) {
        sendReport();
    }
}

// After a save or a deletion (or a deletion not wanted): the boxes emptied, the invoices read again.
void frmUrmFacturi::afterChange()
{
    Mod_modificare = true;
    panel_->forgetInvoice();
    LVPlati->clear();
    Initializare_campuri();
    refreshInvoices();
    // In the header part this leaves all three keys off until an invoice is selected again.
    setKeys(true, false, false);
}

// Prepares the boxes for a new line or payment; for the header part it does nothing.
void frmUrmFacturi::Adaugare_initializari()
{
    if (part() == 1) {
        panel_->Initializare_facturi_randuri();
        // A line goes to the invoice loaded; with none, to the first one ticked.
        const QList<InvoiceKey> ticked = tickedInvoices();
        if (!panel_->loaded() && !ticked.isEmpty()) {
            try {
                panel_->loadInvoice(db::connection(), ticked.first());
            } catch (const db::DbError& e) {
                Module1::Afisare_eroare(e);
            }
        }
        try {
            // Filled after the line boxes were emptied, otherwise the user's usual rate would be
            // wiped again.
            panel_->TxtCotaR->setText(invoicing::userVatRate(db::connection(), Module1::Utilizator_curent));
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
        panel_->TxtNrCrtR->setFocus();
        return;
    }
    if (part() == 2) {
        // Must run first: it empties the series and number that `fillReceiptSeries` writes below,
        // and it sets the type to a receipt, to which the enabled combo and the read-only number
        // belong.
        Initializare_plati();
        CmbSerDocP->setEnabled(true);
        TxtSerDocP->setEnabled(false);
        showNumberBox(true);
        fillReceiptSeries(TxtSocFact->text().trimmed());
        TxtDataDocP->setText(core::dateToText(QDate::currentDate()));
        CmbTip->setFocus();
    }
}

// Returns true when the caller may empty the boxes, false when the user has already been told why
// nothing was saved. The part picks the record, and `Mod_modificare` picks between changing and
// adding.
bool frmUrmFacturi::Salvare()
{
    QSqlDatabase conn = db::connection();
    // Nothing loaded to change: said as a failed save.
    auto failed = [this](const QString& why = kSaveFailed) {
        ui::message(why, ui::Icon::Critical, kUpdateTitle, ui::Buttons::Ok, this);
        return false;
    };
    try {
        if (part() == 0) {
            // No invoice header is made here.
            if (!Mod_modificare) return true;
            if (!panel_->loaded()) return failed();
            invoicing::changeHeader(conn, *panel_->loaded(),
                                    {panel_->typedDate(), panel_->typedDue(), panel_->TxtCursF->text().trimmed()});
        } else if (part() == 1) {
            if (!panel_->loaded()) return failed();
            // An empty line number tells `saveLine` to add; in change mode a missing number means
            // no line was picked, and the save fails.
            const std::optional<int> nr = Mod_modificare ? panel_->loadedLineNr() : std::nullopt;
            if (Mod_modificare && !nr) return failed();
            invoicing::saveLine(conn, *panel_->loaded(), nr, panel_->loadedLine(), panel_->typedLine());
        } else if (!Mod_modificare) {
            invoicing::NewPayment n;
            n.company = company_;
            n.year = year_;
            n.type = CmbTip->currentText().trimmed();
            // A date that cannot be read is passed on as a null `QDate`, as in the change branch
            // below.
            n.date = core::parseDate(TxtDataDocP->text().trimmed()).value_or(QDate());
            n.series = TxtSerDocP->text();
            n.number = TxtNrDocP->text();
            n.name = TxtDenP->text();
            n.amount = TxtValP->text();
            // The client of the invoice selected last, which need not be among the ticked ones
            // that the payment settles.
            n.client = TxtClient->text().trimmed();
            n.agent = agent_;
            n.billingCompany = TxtSocFact->text().trimmed();
            n.invoices = tickedInvoices();
            const invoicing::PaymentKey given = invoicing::addPayment(conn, n);
            // Another workstation took the receipt number shown meanwhile: its series gave the next.
            if (n.type == invoicing::kReceipt && given.number.trimmed() != TxtNrDocP->text().trimmed())
                ui::message(QStringLiteral("Chitanta a fost adaugata cu numarul %1 %2.")
                                .arg(given.series.trimmed(), given.number.trimmed()),
                            ui::Icon::Information, kUpdateTitle, ui::Buttons::Ok, this);
        } else {
            if (!payment_) return failed();
            invoicing::changePayment(conn, *payment_,
                                     {CmbTip->currentText().trimmed(),
                                      core::parseDate(TxtDataDocP->text().trimmed()).value_or(QDate()),
                                      TxtSerDocP->text(), TxtNrDocP->text(), TxtDenP->text(), TxtValP->text()});
        }
    } catch (const values::Refused& e) {
        // A refusal carries the message of the rule that was broken, so it is shown as it is.
        widgets::showRefusal(this, e, kUpdateTitle);
        return false;
    } catch (const db::DbError& e) {
        // Only an error that asks for the save to be repeated shows its own text; other database
        // errors get the general message.
        return failed(db::isSaveAgain(e) ? e.text() : kSaveFailed);
    }
    return true;
}

// Reports no result: the caller empties the boxes and reads the list again either way, and a
// refusal or error has been shown here by then.
void frmUrmFacturi::Stergere()
{
    QSqlDatabase conn = db::connection();
    try {
        if (part() == 1) {
            // With no line picked there is nothing to delete, and the method returns without a
            // message.
            if (!panel_->loaded() || !panel_->loadedLineNr()) return;
            invoicing::deleteLine(conn, *panel_->loaded(), *panel_->loadedLineNr(), panel_->loadedLine());
        } else if (part() == 2) {
            if (!payment_) return;
            invoicing::deletePayment(conn, *payment_);
        }
        // "Facturi - antet": invoices are deleted in order invoicing.
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, kDeleteTitle);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// ---- Printing a receipt, reports, the client statement, settings ----

void frmUrmFacturi::CmdTiparire_Click()
{
    // The button is enabled for receipts only, but the loaded payment may have been dropped since,
    // so it is checked again.
    if (!payment_ || payment_->key.type.trimmed() != invoicing::kReceipt) return;
    const PaymentKey& k = payment_->key;
    reports::ReceiptPrintRequest request;
    // The request is filled from the key as loaded, not from the boxes, so edits not yet saved
    // cannot point it at another receipt.
    request.company = k.company;
    request.year = k.year;
    request.date = k.date;
    request.series = k.series;
    request.number = k.number;
    request.onScreen = CkEcran->isChecked();
    request.to = {request.onScreen ? report::Output::Preview : report::Output::Print, QString()};
    const report::Result r = report::send(request, this);
    // No document printer yet: nobody has said so, and nothing printed.
    if (r.outcome == report::Outcome::Failed && r.message == report::noReportText())
        ui::message(report::noReportText(), ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
    // Goes off whatever the outcome; printing again takes another click on the receipt in the
    // list.
    CmdTiparire->setEnabled(false);
}

void frmUrmFacturi::CmbRap_Click()
{
    // The report keys are enabled only once a report has been chosen.
    if (CmbRap->currentIndex() < 0) return;
    key("Afisare")->setEnabled(true);
    key("Imprimare")->setEnabled(true);
}

void frmUrmFacturi::sendReport()
{
    if (CmbRap->currentIndex() < 0) return;
    // `client_` is the client of the last "Situatie clienti" request, not necessarily of the
    // invoice selected now, and it is empty after a change of company.
    const reports::ClientInvoices r{CmbRap->currentIndex() == 0 ? reports::ClientInvoices::Kind::Paid
                                                                 : reports::ClientInvoices::Kind::Unpaid,
                                    company_, year_, client_, {report::Output::Preview, QString()}};
    const report::Result result = report::send(r, this);
    // A report nobody runs yet says so; the others have said what they had to.
    if (result.outcome == report::Outcome::Failed && result.message == report::noReportText())
        ui::message(result.message, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
}

void frmUrmFacturi::CmdSituatieClienti_Click()
{
    // The client of the invoice selected last becomes the one the reports are about.
    client_ = TxtClient->text().trimmed();
    frmSituatie_clienti statement(company_, client_, this);
    ui::modal(statement);
}

void frmUrmFacturi::Setari_Click()
{
    // The user's settings; this window keeps the company and year it shows.
    frmCSetari dialog(this, this);
    ui::modal(dialog);
}
