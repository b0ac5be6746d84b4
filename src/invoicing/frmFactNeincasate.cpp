#include "invoicing/frmFactNeincasate.h"

#include "core/Dates.h"
#include "core/Session.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "reports/Output.h"
#include "reports/Settings.h"
#include "widgets/ErrorBox.h"
#include "widgets/Labels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using widgets::labelFor;

namespace {

const QStringList kHeaders = {QStringLiteral("Termen"),  QStringLiteral("Firma"),    QStringLiteral("Data doc."),
                              QStringLiteral("Serie doc."), QStringLiteral("Nr. doc."), QStringLiteral("Valoare"),
                              QStringLiteral("Incasat"), QStringLiteral("Rest"),     QStringLiteral("Agent")};
constexpr int kFirma = 1;
constexpr int kAgent = 8;

QLineEdit* readOnlyBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

}  // namespace

frmFactNeincasate::frmFactNeincasate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFactNeincasate"));
    setWindowTitle(QStringLiteral("Facturi neincasate"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Facturi neincasate (integral)"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    top->addWidget(heading);
    top->addStretch();
    TxtDataFact = readOnlyBox(this, "TxtDataFact");
    TxtDataFact->setMaximumWidth(110);
    top->addWidget(labelFor(this, QStringLiteral("Data:"), TxtDataFact));
    top->addWidget(TxtDataFact);
    v->addLayout(top);

    LVFacturi = new QTreeWidget(this);
    LVFacturi->setObjectName(QStringLiteral("LVFacturi"));
    LVFacturi->setAccessibleName(QStringLiteral("Facturi neincasate"));
    LVFacturi->setRootIsDecorated(false);
    LVFacturi->setAlternatingRowColors(true);
    LVFacturi->setHeaderLabels(kHeaders);
    LVFacturi->header()->setSectionsClickable(true);
    for (int c : {5, 6, 7}) LVFacturi->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(LVFacturi, 1);

    auto* bottom = new QGridLayout;
    LblNrFact = new QLabel(this);
    LblNrFact->setObjectName(QStringLiteral("LblNrFact"));
    TxtTot = readOnlyBox(this, "TxtTot");
    TxtRest = readOnlyBox(this, "TxtRest");
    bottom->addWidget(LblNrFact, 0, 0);
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(labelFor(this, QStringLiteral("Total facturi ="), TxtTot), 0, 2);
    bottom->addWidget(TxtTot, 0, 3);
    bottom->addWidget(labelFor(this, QStringLiteral("Rest de incasat ="), TxtRest), 1, 2);
    bottom->addWidget(TxtRest, 1, 3);
    auto* listing = new QPushButton(QStringLiteral("Listare"), this);
    listing->setObjectName(QStringLiteral("CmdListare"));
    auto* exit = new QPushButton(QStringLiteral("Iesire"), this);
    exit->setObjectName(QStringLiteral("CmdSfFacturi"));
    bottom->addWidget(listing, 0, 4);
    bottom->addWidget(exit, 1, 4);
    v->addLayout(bottom);

    connect(LVFacturi->header(), &QHeaderView::sectionClicked, this, &frmFactNeincasate::LVFacturi_ColumnClick);
    connect(listing, &QPushButton::clicked, this, &frmFactNeincasate::CmdListare_Click);
    connect(exit, &QPushButton::clicked, this, &frmFactNeincasate::CmdSfFacturi_Click);
    resize(1150, 600);
}

void frmFactNeincasate::showEvent(QShowEvent* event)
{
    if (!loaded_) Form_Load();
    QDialog::showEvent(event);
}

void frmFactNeincasate::Form_Load()
{
    loaded_ = true;
    BusyCursor busy;
    TxtDataFact->setText(core::dateToText(QDate::currentDate()));
    LVFacturi->clear();
    invoicing::UnpaidList list;
    try {
        // The user's working company and year; without a settings row, nothing to list.
        db::Query q(QStringLiteral("SELECT societate, ex_fin FROM RSetari WHERE utiliz=?"));
        if (q.exec({Module1::Utilizator_curent}).next()) {
            const QString company = q.value(0).toString().trimmed();
            const QString year = q.value(1).toString().trimmed();
            while (q.next()) {
            }
            list = invoicing::unpaidInvoices(db::connection(), company, year, Module1::Utilizator_curent);
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    for (const invoicing::UnpaidInvoice& i : list.invoices) {
        auto* item = new QTreeWidgetItem({core::dateToText(i.due), i.client, core::dateToText(i.date), i.series,
                                          i.number, invoicing::centsText(i.totalCents),
                                          invoicing::centsText(i.collectedCents), invoicing::centsText(i.restCents()),
                                          i.agent});
        for (int c : {5, 6, 7}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        LVFacturi->addTopLevelItem(item);
    }
    for (int c = 0; c < LVFacturi->columnCount(); ++c) LVFacturi->resizeColumnToContents(c);
    TxtTot->setText(invoicing::centsText(list.totalCents));
    TxtRest->setText(invoicing::centsText(list.restCents));
    LblNrFact->setText(QStringLiteral("(%1 facturi)").arg(list.invoices.size()));
}

void frmFactNeincasate::LVFacturi_ColumnClick(int column)
{
    // Only the client and the agent sort; the other headers leave the order as it is.
    if (column != kFirma && column != kAgent) return;
    sort_.click(column);
    LVFacturi->sortItems(column, sort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QList<invoicing::ListingRow> frmFactNeincasate::shownRows() const
{
    QList<invoicing::ListingRow> rows;
    for (int i = 0; i < LVFacturi->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = LVFacturi->topLevelItem(i);
        rows.push_back({it->text(0), it->text(1), it->text(2), it->text(3), it->text(4), it->text(5), it->text(6),
                        it->text(7), it->text(8)});
    }
    return rows;
}

void frmFactNeincasate::CmdListare_Click()
{
    ui::message(QStringLiteral("Pregatiti imprimanta, urmeaza listarea..."), ui::Icon::Exclamation, QString(),
                ui::Buttons::Ok, this);
    const QList<invoicing::ListingRow> rows = shownRows();
    if (rows.isEmpty()) return;
    const QDate today = QDate::currentDate();
    report::HeldPages pages(
        invoicing::listingDocument(invoicing::listingPages(rows, today, TxtTot->text(), TxtRest->text()), today));
    bool dialog = false;
    try {
        if (const auto row = reports::readPrintColumns(Module1::Utilizator_curent, false))
            dialog = reports::printSettings(*row).dialog;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    reports::print(pages, dialog, this);
}
