#include "commissions/frmComision.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/Module1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace commissions;

namespace {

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
    return l;
}

}  // namespace

frmComision::frmComision(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComision"));
    setWindowTitle(QStringLiteral("CRM") + QString(71, QLatin1Char(' ')) + QStringLiteral("Calcul comision agenti"));
    auto* v = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    CmbSocietate = new QComboBox(this);
    CmbSocietate->setObjectName(QStringLiteral("CmbSocietate"));
    CmbSocietate->setAccessibleName(QStringLiteral("Societate:"));
    CmbSocietate->setMinimumWidth(220);
    TxtSoc = new QLineEdit(this);
    TxtSoc->setObjectName(QStringLiteral("TxtSoc"));
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    TxtSoc->setReadOnly(true);
    TxtSoc->setMaxLength(13);
    TxtSoc->setMaximumWidth(120);
    auto* companyLabel = new QLabel(QStringLiteral("Societate:"), this);
    companyLabel->setBuddy(CmbSocietate);
    top->addWidget(companyLabel);
    top->addWidget(CmbSocietate);
    top->addWidget(TxtSoc);
    top->addStretch();
    v->addLayout(top);

    auto* agentRow = new QHBoxLayout;
    CmbAgent = new QComboBox(this);
    CmbAgent->setObjectName(QStringLiteral("CmbAgent"));
    CmbAgent->setAccessibleName(QStringLiteral("de agentul"));
    CmbAgent->setMinimumWidth(260);
    TxtAgent = new QLineEdit(this);
    TxtAgent->setObjectName(QStringLiteral("TxtAgent"));
    TxtAgent->setAccessibleName(QStringLiteral("Cod agent"));
    TxtAgent->setReadOnly(true);
    TxtAgent->setMaxLength(5);
    TxtAgent->setMaximumWidth(70);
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

    LVFacturi = list(this, "LVFacturi", QStringLiteral("Facturi"),
                     {QStringLiteral("Data"), QStringLiteral("Serie"), QStringLiteral("Nr."), QStringLiteral("Valoare"),
                      QStringLiteral("Valoare TVA"), QStringLiteral("Total factura"), QStringLiteral("Incasari")});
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
    ok->setAutoDefault(false);
    auto* exit = new QPushButton(QStringLiteral("Iesire"), this);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    exit->setAutoDefault(false);
    bottom->addWidget(ok);
    bottom->addWidget(exit);
    v->addLayout(bottom);

    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbAgent, &QComboBox::activated, this, [this] { CmbAgent_Click(); });
    connect(LVFacturi, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { LVFacturi_ItemClick(current); });
    connect(ok, &QPushButton::clicked, this, &frmComision::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &frmComision::CmdIesire_Click);
    resize(900, 620);
}

void frmComision::Form_Load()
{
    company_.clear();
    year_ = QStringLiteral("2004");
    std::vector<std::pair<QString, QString>> companies;
    try {
        db::Query s(QStringLiteral("SELECT societate, ex_fin, data_inc, data_sf FROM RSetari WHERE utiliz = ?"));
        s.exec({Module1::Utilizator_curent});
        if (s.next()) {
            company_ = s.text(0).trimmed();
            if (!s.text(1).trimmed().isEmpty()) year_ = s.text(1).trimmed();
            start_ = core::dateOf(s.value(2));
            end_ = core::dateOf(s.value(3));
        }
        while (s.next()) {
        }
        db::Query q(QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire, societate"));
        q.exec();
        while (q.next()) companies.emplace_back(q.text(0).trimmed(), q.text(1).trimmed());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    LblPerioada->setText(core::dateToText(start_) + QStringLiteral(" - ") + core::dateToText(end_));
    CmbSocietate->clear();
    for (const auto& [code, name] : companies) CmbSocietate->addItem(name, code);
    CmbSocietate->setCurrentIndex(CmbSocietate->findData(company_));
    CmbSocietate_Click();
    CmbSocietate->setFocus();
}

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
        while (q.next()) {
        }
        if (!company_.isEmpty()) agents_ = agentsOf(company_, year_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    CmbAgent->clear();
    for (const Agent& a : agents_) CmbAgent->addItem(agentItem(a.code, a.name, a.firstName), a.code);
    CmbAgent->setCurrentIndex(-1);
    TxtAgent->clear();
    // The lists of another company's agent go with it.
    LVFacturi->clear();
    LVPlati->clear();
    LblFact->clear();
}

void frmComision::CmbAgent_Click()
{
    LVFacturi->clear();
    LVPlati->clear();
    LblFact->clear();
    agent_.reset();
    const int at = CmbAgent->currentIndex();
    if (at < 0 || at >= int(agents_.size())) return;
    agent_ = agents_[at];
    TxtAgent->setText(QString::number(agent_->code));
    std::vector<AgentInvoice> invoices;
    try {
        invoices = agentInvoices(company_, agent_->code, start_, end_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    for (const AgentInvoice& i : invoices) {
        auto* row = new QTreeWidgetItem({core::dateToText(i.key.date), i.key.series, i.key.number, num(i.value),
                                         num(i.vat), num(i.total), num(i.collected)});
        row->setData(0, kKeyRole, QVariantList{i.key.company, i.key.year, i.key.date, i.key.series, i.key.number});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
        for (int c : {3, 4, 5, 6}) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        LVFacturi->addTopLevelItem(row);
    }
    for (int c = 0; c < LVFacturi->columnCount(); ++c) LVFacturi->resizeColumnToContents(c);
}

void frmComision::LVFacturi_ItemClick(QTreeWidgetItem* item)
{
    LVPlati->clear();
    LblFact->clear();
    if (!item) return;
    const QVariantList k = item->data(0, kKeyRole).toList();
    const InvoiceKey key{k.value(0).toString(), k.value(1).toString(), k.value(2).toDate(), k.value(3).toString(),
                         k.value(4).toString()};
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
    for (int c = 0; c < LVPlati->columnCount(); ++c) LVPlati->resizeColumnToContents(c);
}

void frmComision::cmdOK_Click()
{
    std::vector<InvoiceKey> ticked;
    for (int i = 0; i < LVFacturi->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LVFacturi->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        const QVariantList k = item->data(0, kKeyRole).toList();
        ticked.push_back({k.value(0).toString(), k.value(1).toString(), k.value(2).toDate(), k.value(3).toString(),
                          k.value(4).toString()});
    }
    try {
        markInvoices(ticked);
    } catch (const db::DbError& e) {
        // Nothing was marked; the window stays for another try.
        Module1::Afisare_eroare(e);
        return;
    }
    // The agent's commission report: his commissioned orders of the period, as stored.
    CommissionRequest r;
    r.kind = CommissionRequest::Kind::Period;
    r.company = company_;
    r.year = year_;
    r.agent = agent_ ? agent_->code : 0;
    r.agentUser = agent_ ? agent_->user : QString();
    r.periodStart = start_;
    r.periodEnd = end_;
    r.profitPercent = profitPercent_;
    report::send(r, this);
    accept();
}
