/*
 * Lets the user tick an agent's uncommissioned invoices of a period, marks them and sends the
 * commission report. Control runs from company to agent to invoices: Form_Load sets the scope and
 * calls CmbSocietate_Click, which reads the agents; CmbAgent_Click gives the model the agent's
 * invoices; moving to a row shows its payments. Each step first clears what hung on the former
 * choice. cmdOK_Click works from the scope, agent, percent and ticks these steps left in the
 * members, so Form_Load must run before the dialog is used.
 */
#include "commissions/frmComision.h"

#include "commissions/CommissionHeader.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "invoicing/TickedListModel.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "platform/Prompter.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace commissions;

namespace commissions {

// The agent's invoices as the list shows them (dates dd.MM.yyyy, plain numbers), the ticks kept by
// each invoice's own key.
class AgentInvoiceModel : public invoicing::TickedListModel<InvoiceKey, keyText> {
public:
    explicit AgentInvoiceModel(QObject* parent) : TickedListModel(parent) {}

    // The key needs the row's company and year, which is why the statement returns those columns
    // although the grid hides them.
    InvoiceKey keyOfValues(const QVariantList& values) const override { return invoiceKeyOfRow(values); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The amounts stand side by side in AgentInvoiceColumn, from kAiValue to kAiCollected, so
        // a range test finds them. A column inserted between them would be right-aligned too.
        if (index.isValid() && role == Qt::TextAlignmentRole && index.column() >= kAiValue &&
            index.column() <= kAiCollected)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return TickedListModel::data(index, role);
    }

protected:
    QVariant shownValue(int column, const QVariant& value) const override
    {
        // A new text column needs its own case: the default turns the value into a number, and
        // text that is not numeric would show as zero.
        switch (column) {
        case kAiDate: return core::dateToText(core::dateOf(value));
        case kAiSeries:
        case kAiNumber: return value.toString().trimmed();
        default: return core::numberToText(value.toDouble());
        }
    }
};

}  // namespace commissions

namespace {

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
    return l;
}

}  // namespace

frmComision::frmComision(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComision"));
    setWindowTitle(QStringLiteral("CRM") + QString(71, QLatin1Char(' ')) + QStringLiteral("Calcul comision agenti"));
    auto* v = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    const CompanyRow company = companyRow(this, top, QStringLiteral("CmbSocietate"));
    CmbSocietate = company.list;
    TxtSoc = company.code;
    v->addLayout(top);

    auto* agentRow = new QHBoxLayout;
    const AgentBoxes agent = agentBoxes(this);
    CmbAgent = agent.CmbAgent;
    TxtAgent = agent.TxtAgent;
    LblPerioada = new QLabel(this);
    LblPerioada->setObjectName(QStringLiteral("LblPerioada"));
    auto* agentLabel = new QLabel(QStringLiteral("de agentul"), this);
    agentLabel->setBuddy(CmbAgent);
    agentRow->addWidget(agentLabel);
    agentRow->addWidget(CmbAgent);
    agentRow->addWidget(TxtAgent);
    agentRow->addWidget(new QLabel(QStringLiteral("Facturi emise in perioada"), this));
    agentRow->addWidget(LblPerioada);
    agentRow->addStretch();
    v->addLayout(agentRow);

    invoices_ = new AgentInvoiceModel(this);
    LVFacturi = ui::makeGrid(this, QStringLiteral("LVFacturi"), QStringLiteral("Facturi"), invoices_);
    // Row height follows the font with 6 pixels to spare: a font 16 pixels high gives rows of 22.
    LVFacturi->verticalHeader()->setDefaultSectionSize(LVFacturi->fontMetrics().height() + 6);
    v->addWidget(LVFacturi, 3);
    v->addWidget(new QLabel(QStringLiteral("Comisionul se calculeaza numai pentru facturile bifate!"), this));

    auto* payHead = new QHBoxLayout;
    LblFact = new QLabel(this);
    LblFact->setObjectName(QStringLiteral("LblFact"));
    payHead->addWidget(new QLabel(QStringLiteral("Platile facturii:"), this));
    payHead->addWidget(LblFact, 1);
    v->addLayout(payHead);
    LVPlati = list(this, "LVPlati", QStringLiteral("Platile facturii:"),
                   {QStringLiteral("Tip"), QStringLiteral("Data"), QStringLiteral("Serie"), QStringLiteral("Numar"),
                    QStringLiteral("Valoare")});
    v->addWidget(LVPlati, 2);

    auto* bottom = new QHBoxLayout;
    auto* base = new QGroupBox(QStringLiteral(" Baza de calcul comision: "), this);
    auto* bh = new QHBoxLayout(base);
    OptBaza[0] = new QRadioButton(QStringLiteral("Valoare factura"), base);
    OptBaza[0]->setObjectName(QStringLiteral("OptBaza_0"));
    OptBaza[1] = new QRadioButton(QStringLiteral("Valoare profit"), base);
    OptBaza[1]->setObjectName(QStringLiteral("OptBaza_1"));
    OptBaza[0]->setChecked(true);
    bh->addWidget(OptBaza[0]);
    bh->addWidget(OptBaza[1]);
    bottom->addWidget(base);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    // Buttons in a QDialog are auto-default, so Enter pressed elsewhere in the dialog could click
    // OK and mark the invoices; both buttons turn that off.
    ok->setAutoDefault(false);
    auto* exit = new QPushButton(QStringLiteral("Iesire"), this);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    exit->setAutoDefault(false);
    bottom->addWidget(ok);
    bottom->addWidget(exit);
    v->addLayout(bottom);

    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbAgent, &QComboBox::activated, this, [this] { CmbAgent_Click(); });
    // The selection model belongs to the view's current model. Giving LVFacturi another model
    // would replace it, and this connection would no longer follow the grid.
    connect(LVFacturi->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { LVFacturi_ItemClick(current); });
    // The model reads its rows in pages, also after CmbAgent_Click has returned, so a failed read
    // is reported by this signal and not only by the catch there.
    connect(invoices_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    connect(ok, &QPushButton::clicked, this, &frmComision::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &frmComision::CmdIesire_Click);
    resize(900, 620);
}

void frmComision::Form_Load()
{
    const OpeningScope scope = readOpeningScope(SettingsRow::Report, Module1::Utilizator_curent, QStringLiteral("2004"));
    // The two ties are matched by position, so their members must be named in the same order.
    std::tie(company_, year_, start_, end_) = std::tie(scope.company, scope.year, scope.start, scope.end);
    showOpeningScope(scope, CmbSocietate, LblPerioada);
    // Setting the combo in code does not emit activated, so the agents of the opening company are
    // loaded by a direct call.
    CmbSocietate_Click();
    CmbSocietate->setFocus();
}

// The agent and percent are reset before the queries, so a failure leaves no agent and 0 percent
// instead of the former company's. A company without a row in RSocietati also keeps 0. If the
// percent cannot be read, the agents are not read either.
void frmComision::CmbSocietate_Click()
{
    company_ = CmbSocietate->currentData().toString();
    TxtSoc->setText(company_);
    agents_.clear();
    agent_.reset();
    profitPercent_ = 0;
    try {
        db::Query q(QStringLiteral("SELECT comis_profit FROM RSocietati WHERE societate = ?"));
        q.exec({company_});
        if (q.next()) profitPercent_ = q.value(0).toDouble();
        // Reads the result to its end before agentsOf runs its own statement.
        while (q.next()) {
        }
        if (!company_.isEmpty()) agents_ = agentsOf(company_, year_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Stands after the catch so that the boxes are refilled after a failure too, then from an
    // empty list.
    showAgents({CmbAgent, TxtAgent}, agents_);
    // The lists of another company's agent go with it.
    invoices_->clear();
    invoices_->clearTicks();
    LVPlati->clear();
    LblFact->clear();
}

// The combo's position serves as the index in agents_, so showAgents must list them in that order.
// With no valid position, such as -1 for an empty combo, the method leaves with the lists cleared
// and no agent set.
void frmComision::CmbAgent_Click()
{
    invoices_->clear();
    invoices_->clearTicks();
    LVPlati->clear();
    LblFact->clear();
    agent_.reset();
    const int at = CmbAgent->currentIndex();
    if (at < 0 || at >= int(agents_.size())) return;
    agent_ = agents_[at];
    TxtAgent->setText(QString::number(agent_->code));
    // Every invoice starts ticked; the user unticks those he leaves out.
    invoices_->tickEveryRow();
    try {
        invoices_->setStatement(agentInvoiceStatement(company_, agent_->code, start_, end_));
        for (int c = 0; c < agentInvoiceHeaders().size(); ++c)
            invoices_->setHeaderData(c, Qt::Horizontal, agentInvoiceHeaders()[c]);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    ui::hideKeyColumn(LVFacturi, kAiCompany, ui::kCompanyHeading);
    ui::hideKeyColumn(LVFacturi, kAiYear, ui::kYearHeading);
    ui::fitColumns(LVFacturi);
}

// Runs whenever the current row changes, by mouse, keyboard or a cleared list; the last gives an
// invalid index and leaves the payments empty. After a failed read, or for an invoice without
// payments, the list and its caption stay empty as well.
void frmComision::LVFacturi_ItemClick(const QModelIndex& index)
{
    LVPlati->clear();
    LblFact->clear();
    if (!index.isValid()) return;
    const InvoiceKey key = invoices_->keyOf(index.row());
    std::vector<ListedPayment> payments;
    try {
        payments = paymentsOf(key);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (!payments.empty()) {
        const ListedPayment& p = payments.front();
        LblFact->setText(p.series + QLatin1Char('-') + p.number + QStringLiteral(" / ") + core::dateToText(p.date));
    }
    for (const ListedPayment& p : payments) {
        auto* row = new QTreeWidgetItem({p.type, core::dateToText(p.date), p.series, p.number, num(p.value)});
        row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        LVPlati->addTopLevelItem(row);
    }
    // Widths are fitted after the rows are in, since they depend on the contents.
    for (int c = 0; c < LVPlati->columnCount(); ++c) LVPlati->resizeColumnToContents(c);
}

// Marking comes first and the report follows only if it succeeded. With nothing ticked,
// markInvoices gets an empty vector and the report is still sent.
void frmComision::cmdOK_Click()
{
    try {
        std::vector<InvoiceKey> ticked;
        for (const InvoiceKey& k : invoices_->ticked()) ticked.push_back(k);
        markInvoices(db::connection(), ticked);
    } catch (const db::DbError& e) {
        // Nothing was marked; the window stays for another try.
        Module1::Afisare_eroare(e);
        return;
    }
    // The agent's commission report: his commissioned orders of the period, as stored.
    CommissionRequest r;
    // Period asks for the agent's marked orders between the two dates, so no list of ticked orders
    // is filled in here.
    r.kind = CommissionRequest::Kind::Period;
    r.company = company_;
    r.year = year_;
    // Without a chosen agent the request carries code 0 and an empty user.
    r.agent = agent_ ? agent_->code : 0;
    r.agentUser = agent_ ? agent_->user : QString();
    r.periodStart = start_;
    r.periodEnd = end_;
    r.profitPercent = profitPercent_;
    // The report is sent before accept closes the dialog, because send is given this window.
    report::send(r, this);
    accept();
}
