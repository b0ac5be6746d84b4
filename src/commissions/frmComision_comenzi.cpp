/*
 * A chain of choices drives this window: the company loads its percents and agents, the agent
 * loads the orders, an order its invoices and an invoice its payments. Each step first empties
 * what hangs below it, so a failed read leaves blanks instead of the previous choice's rows. For
 * the on-screen amounts and both reports, the state is packed into a CommissionRequest and handed
 * to functions that do the calculating and writing. Form_Load has to run after the constructor,
 * since it supplies the company, year and period that the other handlers read from the members.
 */
#include "commissions/frmComision_comenzi.h"

#include "commissions/CommissionHeader.h"
#include "commissions/CommissionReport.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "invoicing/TickedListModel.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "platform/SingleWindow.h"
#include "widgets/ErrorBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace commissions;

namespace commissions {

// The agent's orders as the list shows them (dates dd.MM.yyyy, plain numbers, "Val.(lei)" worked
// out from the row's rate and value), the ticks kept by each order's own key.
class OrderListModel : public invoicing::TickedListModel<OrderKey, keyText> {
public:
    explicit OrderListModel(QObject* parent) : TickedListModel(parent) { setPageRows(kOrderListPageRows); }

    // Ticks are looked up by this key and not by row number, so they stay with their orders when
    // the list is sorted or loaded again.
    OrderKey keyOfValues(const QVariantList& values) const override { return orderKeyOfRow(values); }

    // Columns before kOlCompany get their text from the whole row through listedOrderOf, because
    // an amount may depend on several columns. Key columns and the remaining roles are left to the
    // base class. The alignment test takes kOlEuro to kOlInvoiced as one unbroken run of amounts,
    // so a text column must not be placed between them.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && role == Qt::DisplayRole && index.column() < kOlCompany)
            return shown(listedOrderOf(rowValues(index.row())), index.column());
        if (index.isValid() && role == Qt::TextAlignmentRole && index.column() >= kOlEuro &&
            index.column() <= kOlInvoiced)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return TickedListModel::data(index, role);
    }

protected:
    // Hands values on untouched, as the visible columns get their text from shown() by way of
    // data().
    QVariant shownValue(int, const QVariant& value) const override { return value; }

private:
    static QString shown(const ListedOrder& o, int column)
    {
        switch (column) {
        case kOlNumber: return QString::number(o.key.number);
        case kOlDate: return core::dateToText(o.key.date);
        case kOlName: return o.name;
        case kOlEuro: return core::numberToText(o.euro);
        case kOlRate: return core::numberToText(o.rate);
        case kOlLei: return core::numberToText(o.lei);
        case kOlInvoiced: return core::numberToText(o.invoiced);
        // The client column has no case of its own and lands here. A new column placed before
        // kOlCompany needs its own case, or it would show the client's name.
        default: return o.client;
        }
    }
};

}  // namespace commissions

namespace {

// Where a row keeps what it stands for.
constexpr int kKeyRole = Qt::UserRole + 1;

QString num(double v)
{
    return core::numberToText(v);
}

QTreeWidget* list(QWidget* parent, const char* name, const QString& spoken, const QStringList& headers)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(spoken);
    l->setRootIsDecorated(false);
    l->setAlternatingRowColors(true);
    l->setHeaderLabels(headers);
    // Their last column is an amount: kept beside its caption, not pushed to the far edge.
    l->header()->setStretchLastSection(false);
    // Each row is a single line of text, so Qt may measure one row and use its height for the
    // others.
    l->setUniformRowHeights(true);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& spoken, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(spoken);
    e->setReadOnly(readOnly);
    return e;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

QLabel* shown(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}


}  // namespace

// Builds the widgets first and connects the signals last, so no handler of this class runs while
// some of the widget pointers are still null. Until Form_Load runs, company_ is empty and both
// dates are null.
frmComision_comenzi::frmComision_comenzi(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmComision_comenzi"));
    setWindowTitle(QStringLiteral("CRM") + QString(71, QLatin1Char(' ')) + QStringLiteral("Calcul comision agenti"));
    ui::menuEntry(menuBar(), QStringLiteral("  Iesire   "), this, &frmComision_comenzi::Iesire_Click);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    const CompanyRow company = companyRow(central, top, QStringLiteral("CmbSocietate"));
    CmbSocietate = company.list;
    TxtSoc = company.code;
    auto* brokering = new QGroupBox(QStringLiteral(" Calcul intermediere pentru > 1 furnizor: "), central);
    auto* bh = new QHBoxLayout(brokering);
    // The index carries the meaning: 1 is the correct way and 0 the wrong one, and request() looks
    // at index 0. Sharing the group box as parent makes the two buttons exclude each other.
    OptInt[1] = new QRadioButton(QStringLiteral("corect"), brokering);
    OptInt[1]->setObjectName(QStringLiteral("OptInt_1"));
    OptInt[0] = new QRadioButton(QStringLiteral("gresit"), brokering);
    OptInt[0]->setObjectName(QStringLiteral("OptInt_0"));
    OptInt[1]->setChecked(true);
    bh->addWidget(OptInt[1]);
    bh->addWidget(OptInt[0]);
    top->addWidget(brokering);
    v->addLayout(top);

    auto* agentRow = new QHBoxLayout;
    LblPerioada = shown(central, "LblPerioada");
    const AgentBoxes agent = agentBoxes(central);
    CmbAgent = agent.CmbAgent;
    TxtAgent = agent.TxtAgent;
    agentRow->addWidget(caption(central, QStringLiteral("Comenzi facturate in perioada:")));
    agentRow->addWidget(LblPerioada);
    agentRow->addWidget(caption(central, QStringLiteral("de agentul"), CmbAgent));
    agentRow->addWidget(CmbAgent);
    agentRow->addWidget(TxtAgent);
    agentRow->addStretch();
    v->addLayout(agentRow);

    orders_ = new OrderListModel(this);
    LVComenzi = ui::makeGrid(central, QStringLiteral("LVComenzi"), QStringLiteral("Comenzi"), orders_);
    // A header sends sectionClicked only while its sections are clickable, and sorting by client
    // depends on that signal.
    LVComenzi->horizontalHeader()->setSectionsClickable(true);
    LVComenzi->verticalHeader()->setDefaultSectionSize(LVComenzi->fontMetrics().height() + 6);
    v->addWidget(LVComenzi, 3);
    v->addWidget(caption(central, QStringLiteral("Comisionul se calculeaza numai pentru comenzile bifate!")));

    auto* lower = new QGridLayout;
    LblCom = shown(central, "LblCom");
    LblFact = shown(central, "LblFact");
    LVFacturi = list(central, "LVFacturi", QStringLiteral("Facturile comenzii:"),
                     {QStringLiteral("Data"), QStringLiteral("Serie"), QStringLiteral("Nr."), QStringLiteral("Valoare"),
                      QStringLiteral("Valoare TVA"), QStringLiteral("Total factura"), QStringLiteral("Incasat")});
    LVPlati = list(central, "LVPlati", QStringLiteral("Platile facturii:"),
                   {QStringLiteral("Tip"), QStringLiteral("Data"), QStringLiteral("Serie"), QStringLiteral("Numar"),
                    QStringLiteral("Valoare")});
    auto* invHead = new QHBoxLayout;
    invHead->addWidget(caption(central, QStringLiteral("Facturile comenzii:")));
    invHead->addWidget(LblCom, 1);
    auto* payHead = new QHBoxLayout;
    payHead->addWidget(caption(central, QStringLiteral("Platile facturii:")));
    payHead->addWidget(LblFact, 1);
    lower->addLayout(invHead, 0, 0);
    lower->addLayout(payHead, 0, 1);
    lower->addWidget(LVFacturi, 1, 0);
    lower->addWidget(LVPlati, 1, 1);
    lower->setColumnStretch(0, 3);
    lower->setColumnStretch(1, 2);
    v->addLayout(lower, 2);

    auto* bottom = new QHBoxLayout;
    auto* calc = new QGroupBox(QStringLiteral(" Calcul comision agent: "), central);
    auto* g = new QGridLayout(calc);
    TxtCurs = box(calc, "TxtCurs", QStringLiteral("1 euro ="), false);
    // The rate starts at 1 and is the only box of this group the user can edit; the two result
    // boxes are read-only.
    TxtCurs->setText(QStringLiteral("1"));
    TxtCurs->setMaximumWidth(90);
    LblComProfit = shown(calc, "LblComProfit");
    LblComFacturi = shown(calc, "LblComFacturi");
    TxtComProfit = box(calc, "TxtComProfit", QStringLiteral("Comision in functie de profit"), true);
    TxtComFacturi = box(calc, "TxtComFacturi", QStringLiteral("Comision in functie de facturi"), true);
    g->addWidget(caption(calc, QStringLiteral("1 euro = "), TxtCurs), 0, 0);
    g->addWidget(TxtCurs, 0, 1);
    g->addWidget(caption(calc, QStringLiteral("lei")), 0, 2);
    g->addWidget(caption(calc, QStringLiteral("Comision in functie de profit"), TxtComProfit), 1, 0);
    g->addWidget(LblComProfit, 1, 1);
    g->addWidget(TxtComProfit, 1, 2);
    g->addWidget(caption(calc, QStringLiteral("lei")), 1, 3);
    g->addWidget(caption(calc, QStringLiteral("Comision in functie de facturi"), TxtComFacturi), 2, 0);
    g->addWidget(LblComFacturi, 2, 1);
    g->addWidget(TxtComFacturi, 2, 2);
    g->addWidget(caption(calc, QStringLiteral("lei")), 2, 3);
    auto* compute = new QPushButton(QStringLiteral("Calcul comision"), calc);
    compute->setObjectName(QStringLiteral("CmdCalculComision"));
    g->addWidget(compute, 3, 0, 1, 4);
    bottom->addWidget(calc);
    auto* reportsBox = new QGroupBox(QStringLiteral(" Raport comision pentru: "), central);
    auto* rv = new QVBoxLayout(reportsBox);
    auto* all = new QPushButton(QStringLiteral("Comenzile bifate in perioda selectata"), reportsBox);
    all->setObjectName(QStringLiteral("CmdRapTot"));
    auto* shownOnes = new QPushButton(QStringLiteral("Comenzile bifate in lista curenta"), reportsBox);
    shownOnes->setObjectName(QStringLiteral("CmdRapLV"));
    rv->addWidget(all);
    rv->addWidget(shownOnes);
    rv->addStretch();
    bottom->addWidget(reportsBox);
    bottom->addStretch();
    v->addLayout(bottom);
    setCentralWidget(central);

    // QComboBox::activated is sent for a choice by the user and not for a change made in code.
    // That is why Form_Load calls CmbSocietate_Click itself after it has set the company.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbAgent, &QComboBox::activated, this, [this] { CmbAgent_Click(); });
    // The view has this selection model only once its model is set, so the connection must follow
    // makeGrid; setting another model on the view would replace the selection model and lose it.
    // Listening to the current row covers the arrow keys as well as the mouse.
    connect(LVComenzi->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { LVComenzi_ItemClick(current); });
    // A read that fails inside the model is reported by this signal, where a try block around a
    // call in this class would not see it.
    connect(orders_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    // The current item may be null, for instance when the list is cleared, and LVFacturi_ItemClick
    // accepts that.
    connect(LVFacturi, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { LVFacturi_ItemClick(current); });
    connect(LVComenzi->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmComision_comenzi::LVComenzi_ColumnClick);
    connect(compute, &QPushButton::clicked, this, &frmComision_comenzi::CmdCalculComision_Click);
    connect(all, &QPushButton::clicked, this, &frmComision_comenzi::CmdRapTot_Click);
    connect(shownOnes, &QPushButton::clicked, this, &frmComision_comenzi::CmdRapLV_Click);
    resize(1180, 700);
}

frmComision_comenzi* frmComision_comenzi::showSingle()
{
    return ui::showSingle<frmComision_comenzi>();
}

void frmComision_comenzi::Form_Load()
{
    const OpeningScope scope = readOpeningScope(SettingsRow::Report, Module1::Utilizator_curent, QStringLiteral("2004"));
    std::tie(company_, year_, start_, end_) = std::tie(scope.company, scope.year, scope.start, scope.end);
    // The combo box must stand on the opening company before CmbSocietate_Click is called, because
    // that handler takes company_ from the box again and overwrites the value assigned above.
    showOpeningScope(scope, CmbSocietate, LblPerioada);
    CmbSocietate_Click();
    CmbSocietate->setFocus();
}

// Drops the ticks along with the rows, so it is meant for a change of company or agent. Sorting
// and a change of period go straight to loadOrders, which is how the ticks survive them.
void frmComision_comenzi::clearLists()
{
    orders_->clear();
    orders_->clearTicks();
    LVFacturi->clear();
    LVPlati->clear();
    LblCom->clear();
    LblFact->clear();
}

// Runs when the company, the agent or the period changes, as the two amounts were worked out for
// the earlier choice.
void frmComision_comenzi::clearResults()
{
    TxtComProfit->clear();
    TxtComFacturi->clear();
}

void frmComision_comenzi::CmbSocietate_Click()
{
    // Another company: its percents, its agents, and nothing of the one before.
    company_ = CmbSocietate->currentData().toString();
    TxtSoc->setText(company_);
    // Reset before the query: if the company has no row or the read fails, both percents stay 0
    // and the agent list stays empty, and the lines after the catch show exactly that.
    profitPercent_ = invoicePercent_ = 0;
    agents_.clear();
    agent_.reset();
    try {
        db::Query q(QStringLiteral("SELECT comis_profit, comis_agent FROM RSocietati WHERE societate = ?"));
        q.exec({company_});
        if (q.next()) {
            profitPercent_ = q.value(0).toDouble();
            invoicePercent_ = q.value(1).toDouble();
        }
        // Only the first row counts; the loop just reads the result to its end.
        while (q.next()) {
        }
        if (!company_.isEmpty()) agents_ = agentsOf(company_, year_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    LblComProfit->setText(percentCaption(profitPercent_));
    LblComFacturi->setText(percentCaption(invoicePercent_));
    // Runs after a failed read too, so the box does not go on offering the previous company's
    // agents. No orders are loaded here; they wait for CmbAgent_Click.
    showAgents({CmbAgent, TxtAgent}, agents_);
    clearLists();
    clearResults();
}

void frmComision_comenzi::CmbAgent_Click()
{
    BusyCursor busy;
    clearLists();
    clearResults();
    agent_.reset();
    const int at = CmbAgent->currentIndex();
    // The position in the box is used as the index into agents_, so the box must keep the order of
    // that vector. With nothing selected the index is -1, and the window is left without an agent
    // and with empty lists.
    if (at < 0 || at >= int(agents_.size())) return;
    agent_ = agents_[at];
    TxtAgent->setText(QString::number(agent_->code));
    // Every order starts ticked; the user unticks those he leaves out.
    orders_->tickEveryRow();
    loadOrders();
}

// Builds the statement anew from the company, agent, period and sort order held in the members, so
// callers change those first. It leaves the ticks alone and does nothing without an agent.
void frmComision_comenzi::loadOrders()
{
    if (!agent_) return;
    try {
        orders_->setStatement(orderListStatement(company_, agent_->code, start_, end_, sort_));
        for (int c = 0; c < orderListHeaders().size(); ++c)
            orders_->setHeaderData(c, Qt::Horizontal, orderListHeaders()[c]);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Company and year stay in the result but out of sight. This and the column fitting also run
    // after a failed read.
    ui::hideKeyColumn(LVComenzi, kOlCompany, ui::kCompanyHeading);
    ui::hideKeyColumn(LVComenzi, kOlYear, ui::kYearHeading);
    ui::fitColumns(LVComenzi);
}

// Empties the invoices and payments before looking at the index, so an invalid index serves to
// clear both lists; followPeriod calls it that way.
void frmComision_comenzi::LVComenzi_ItemClick(const QModelIndex& index)
{
    LVFacturi->clear();
    LVPlati->clear();
    LblCom->clear();
    LblFact->clear();
    if (!index.isValid()) return;
    const OrderKey key = orders_->keyOf(index.row());
    std::vector<ListedInvoice> invoices;
    try {
        invoices = invoicesOf(key);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // The caption appears only when there are invoices to show: order 15 of 3 February 2004 reads
    // "15 / 03.02.2004". After a failed read the vector is empty, so caption and list both stay
    // blank.
    if (!invoices.empty()) LblCom->setText(QString::number(key.number) + QStringLiteral(" / ") + core::dateToText(key.date));
    for (const ListedInvoice& i : invoices) {
        auto* row = new QTreeWidgetItem({core::dateToText(i.key.date), i.key.series, i.key.number, num(i.value),
                                         num(i.vat), num(i.total), num(i.collected)});
        // The invoice's whole key travels with its row, as the visible cells lack the company and
        // year. LVFacturi_ItemClick reads the parts by position, so the order company, year, date,
        // series, number must be the same in both places. The date is kept as a date, not as text.
        row->setData(0, kKeyRole, QVariantList{i.key.company, i.key.year, i.key.date, i.key.series, i.key.number});
        for (int c : {3, 4, 5, 6}) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        LVFacturi->addTopLevelItem(row);
    }
    for (int c = 0; c < LVFacturi->columnCount(); ++c) LVFacturi->resizeColumnToContents(c);
}

void frmComision_comenzi::LVFacturi_ItemClick(QTreeWidgetItem* item)
{
    LVPlati->clear();
    LblFact->clear();
    if (!item) return;
    // Unpacks the key in the order in which LVComenzi_ItemClick stored it.
    const QVariantList k = item->data(0, kKeyRole).toList();
    const InvoiceKey key{k.value(0).toString(), k.value(1).toString(), k.value(2).toDate(), k.value(3).toString(),
                         k.value(4).toString()};
    std::vector<ListedPayment> payments;
    try {
        payments = paymentsOf(key);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // For series AB, number 123 and 5 March 2004 the caption is "AB-123 / 05.03.2004"; the date is
    // taken from the row's first cell, already formatted.
    if (!payments.empty())
        LblFact->setText(key.series + QLatin1Char('-') + key.number + QStringLiteral(" / ") + item->text(0));
    for (const ListedPayment& p : payments) {
        auto* row = new QTreeWidgetItem({p.type, core::dateToText(p.date), p.series, p.number, num(p.value)});
        row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        LVPlati->addTopLevelItem(row);
    }
    for (int c = 0; c < LVPlati->columnCount(); ++c) LVPlati->resizeColumnToContents(c);
}

void frmComision_comenzi::LVComenzi_ColumnClick(int column)
{
    // Only "Client" sorts; the other headers leave the order as it is. The ticks stay.
    if (column != kOlClient) return;
    // The sort state has to change before the reload, because loadOrders builds its statement from
    // it.
    sort_.click(column);
    loadOrders();
}

// Copies the window's state into a request that no longer depends on the widgets. Without an agent
// it carries code 0 and an empty user name. The rate goes along twice, as the number read from the
// box and as the text typed there.
CommissionRequest frmComision_comenzi::request(CommissionRequest::Kind kind) const
{
    CommissionRequest r;
    r.kind = kind;
    r.company = company_;
    r.year = year_;
    r.agent = agent_ ? agent_->code : 0;
    r.agentUser = agent_ ? agent_->user : QString();
    r.periodStart = start_;
    r.periodEnd = end_;
    r.rate = core::leadingNumber(TxtCurs->text());
    r.rateText = TxtCurs->text();
    r.profitPercent = profitPercent_;
    r.invoicePercent = invoicePercent_;
    r.brokering = OptInt[0]->isChecked() ? Brokering::Wrong : Brokering::Correct;
    for (const OrderKey& k : orders_->ticked()) r.ticked.push_back(k);
    return r;
}

CommissionRequest frmComision_comenzi::runRequest(CommissionRequest::Kind kind) const
{
    // The ticks are those of the list as it stands; the period is the settings row's now, which
    // may have changed since the window opened.
    CommissionRequest r = request(kind);
    const ReportPeriod period = reportPeriod(Module1::Utilizator_curent);
    r.periodStart = period.start;
    r.periodEnd = period.end;
    return r;
}

void frmComision_comenzi::followPeriod(const CommissionRequest& run)
{
    // When the period is unchanged the clicked order, its invoices and the computed amounts stay
    // on screen.
    if (run.periodStart == start_ && run.periodEnd == end_) return;
    // Both dates must be set before loadOrders below, which puts them into the statement.
    start_ = run.periodStart;
    end_ = run.periodEnd;
    LblPerioada->setText(periodText(start_, end_));
    // Another list: no order clicked, no results of the one before; the ticks stay by key.
    LVComenzi_ItemClick({});
    clearResults();
    loadOrders();
}

void frmComision_comenzi::CmdCalculComision_Click()
{
    BusyCursor busy;
    try {
        // Uses request() and not runRequest(), so the amounts belong to the period the window
        // shows, even if the settings have changed since. Both amounts are back before either box
        // is written, so a database error cannot leave a new one beside an old one.
        const OnScreen s = computeOnScreen(request(CommissionRequest::Kind::List));
        TxtComProfit->setText(num(s.profit));
        TxtComFacturi->setText(num(s.invoices));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// The order matters: warn about orders outside the report, mark and value, bring the window to the
// period used, then show the report. A database error in the first two steps ends the run before
// any report is sent.
void frmComision_comenzi::CmdRapTot_Click()
{
    CommissionRequest r;
    try {
        r = runRequest(CommissionRequest::Kind::Period);
        // Said before anything is written: the report lists only the agent's own orders of the
        // period, so the others are neither marked nor valued.
        const std::vector<OrderKey> others = unlisted(r);
        if (!others.empty()) {
            QStringList names;
            for (const OrderKey& k : others)
                names << QString::number(k.number) + QStringLiteral(" / ") + core::dateToText(k.date);
            ui::message(QStringLiteral("Comenzile urmatoare nu sunt ale agentului in perioada si nu se comisioneaza:\n") +
                            names.join(QLatin1Char('\n')),
                        ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        }
        markAndValue(db::connection(), r);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    // The request already holds its own ticks and dates, so reloading the list here does not
    // change what the report gets.
    followPeriod(r);
    report::send(r, this);
}

// Unlike CmdRapTot_Click, this moves the list to the current period before the ticks are settled,
// and it calls nothing that marks or values orders.
void frmComision_comenzi::CmdRapLV_Click()
{
    CommissionRequest r;
    try {
        r = runRequest(CommissionRequest::Kind::List);
        // The list of the period the report runs on, and its ticks: the orders the list holds
        // then, those ticked on another period's list left out.
        followPeriod(r);
        // runRequest filled this from the list as it was before followPeriod; without the
        // clearing, those keys would stay and the ones still ticked would appear twice.
        r.ticked.clear();
        for (const OrderKey& k : orders_->ticked()) r.ticked.push_back(k);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    report::send(r, this);
}
