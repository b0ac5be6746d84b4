/*
 * Shows the unpaid invoices of the user's working company in a paged grid, sums them and prints
 * them. load() finds the scope from the settings row, gives the model its statement and has the
 * totals summed: after the grid's first paint when the window opens by being shown, at once
 * through Form_Load. scope_ decides what is listed and summed, sort_ the order, and totalsDue_
 * lets each load or reorder be summed once. A listing reads all rows anew from the model's own
 * statement and puts the totals of those same rows in the boxes, so paper and window agree.
 */
#include "invoicing/frmFactNeincasate.h"

#include "core/Dates.h"
#include "core/Session.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/KeysetModel.h"
#include "platform/Lists.h"
#include "platform/Prompter.h"
#include "reports/Output.h"
#include "reports/Settings.h"
#include "widgets/ErrorBox.h"
#include "widgets/Labels.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using widgets::labelFor;

namespace {

// The list shows each invoice as the listing prints it: dates dd.MM.yyyy, amounts in plain
// decimals, the rest worked out from its total and what was collected.
class UnpaidListModel : public db::KeysetModel {
public:
    explicit UnpaidListModel(QObject* parent) : db::KeysetModel(parent)
    {
        const QStringList& headers = invoicing::unpaidHeaders();
        for (int i = 0; i < headers.size(); ++i) setHeaderData(i, Qt::Horizontal, headers.at(i));
    }

    // A cell's text comes from its whole row: the raw values become an UnpaidInvoice, then the
    // texts of listingRowOf, and the column picks one of them. An invoice of 10000 cents with 4000
    // collected so shows a rest of 60.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && isAmount(index.column())) return rightAligned();
        // An invalid index has row -1, so it goes to the base class before rowValues() is asked
        // for a row.
        if (role != Qt::DisplayRole || !index.isValid()) return db::KeysetModel::data(index, role);
        return listingRowOf(invoicing::unpaidInvoiceOf(rowValues(index.row()))).value(index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && isAmount(section)) return rightAligned();
        return db::KeysetModel::headerData(section, orientation, role);
    }

    // Holds because total, collected and rest stand next to each other in UnpaidColumn (5, 6 and
    // 7); a column put between them would be right-aligned too.
    static bool isAmount(int column) { return column >= invoicing::kUnTotal && column <= invoicing::kUnRest; }
    static QVariant rightAligned() { return QVariant(Qt::AlignRight | Qt::AlignVCenter); }

    // The row's texts in the columns' order (the year last, hidden).
    static QStringList listingRowOf(const invoicing::UnpaidInvoice& i)
    {
        // The order must follow UnpaidColumn: data() picks a text by column number and shownRows()
        // copies the first nine by position.
        return {core::dateToText(i.due), i.client, core::dateToText(i.date), i.series, i.number,
                invoicing::centsText(i.totalCents), invoicing::centsText(i.collectedCents),
                invoicing::centsText(i.restCents()), i.agent, i.year};
    }
};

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

    invoices_ = new UnpaidListModel(this);
    LVFacturi = ui::makeGrid(this, QStringLiteral("LVFacturi"), QStringLiteral("Facturi neincasate"), invoices_);
    LVFacturi->setAlternatingRowColors(true);
    LVFacturi->verticalHeader()->setDefaultSectionSize(LVFacturi->fontMetrics().height() + 6);
    LVFacturi->horizontalHeader()->setSectionsClickable(true);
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

    connect(LVFacturi->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmFactNeincasate::LVFacturi_ColumnClick);
    // Pages read while the list scrolls fail outside the try blocks of this window, so their
    // errors arrive by this signal.
    connect(invoices_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    connect(listing, &QPushButton::clicked, this, &frmFactNeincasate::CmdListare_Click);
    connect(exit, &QPushButton::clicked, this, &frmFactNeincasate::CmdSfFacturi_Click);
    resize(1150, 600);
}

void frmFactNeincasate::showEvent(QShowEvent* event)
{
    // A Form_Load() before the first show has already set loaded_, so showing the window then
    // reads nothing again.
    if (!loaded_) load(true);
    QDialog::showEvent(event);
}

void frmFactNeincasate::Form_Load()
{
    load(false);
}

void frmFactNeincasate::load(bool totalsAfterPaint)
{
    // Set before any reading, so a load that fails is not tried again at the next show.
    loaded_ = true;
    BusyCursor busy;
    TxtDataFact->setText(core::dateToText(QDate::currentDate()));
    // A failed reading or a missing settings row must leave no scope, which gives an empty list
    // and zero totals instead of those of an earlier load.
    scope_.reset();
    try {
        // The user's working company and year; without a settings row, nothing to list.
        db::Query q(QStringLiteral("SELECT societate, ex_fin FROM RSetari WHERE utiliz=?"));
        if (q.exec({Module1::Utilizator_curent}).next()) {
            const QString company = q.value(0).toString().trimmed();
            const QString year = q.value(1).toString().trimmed();
            // The first row counts; the rest are read off before unpaidScope() queries in its
            // turn. company and year are copied out above because this loop leaves that row.
            while (q.next()) {
            }
            scope_ = invoicing::unpaidScope(db::connection(), company, year, Module1::Utilizator_curent);
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    Incarca_LVFacturi();
    totalsDue_ = true;
    // The filter sits on the viewport, since a scroll area's paint events go there and not to the
    // table itself.
    if (totalsAfterPaint)
        LVFacturi->viewport()->installEventFilter(this);
    else
        showTotals();
}

bool frmFactNeincasate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LVFacturi->viewport() && event->type() == QEvent::Paint) {
        // Removed at the first paint, so one opening starts one sum. The filter runs before the
        // paint is handled, hence the zero timer: the sums start once control is back in the event
        // loop.
        LVFacturi->viewport()->removeEventFilter(this);
        // The painted rows sent to the screen first: the display's connection would hold them
        // while the sums run.
        QTimer::singleShot(0, this, [this] {
            QGuiApplication::sync();
            showTotals();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void frmFactNeincasate::showTotals()
{
    // A header click before the timer fires sums at once and clears the flag, so the timer's call
    // then does nothing. The flag falls before the sums run: a failed sum shows zeros and is not
    // repeated.
    if (!totalsDue_) return;
    totalsDue_ = false;
    BusyCursor busy;
    invoicing::UnpaidTotals totals;
    try {
        if (scope_) totals = invoicing::unpaidTotals(db::connection(), *scope_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    showTotals(totals);
}

void frmFactNeincasate::showTotals(const invoicing::UnpaidTotals& totals)
{
    TxtTot->setText(invoicing::centsText(totals.totalCents));
    TxtRest->setText(invoicing::centsText(totals.restCents));
    LblNrFact->setText(QStringLiteral("(%1 facturi)").arg(totals.count));
}

void frmFactNeincasate::Incarca_LVFacturi()
{
    // Emptied first, so that without a scope, or when the statement cannot be built, no earlier
    // rows stay in the grid.
    invoices_->clear();
    if (scope_) {
        try {
            invoices_->setStatement(
                invoicing::unpaidStatement(*scope_, sort_, db::dialect::engineOf(db::connection())));
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    ui::hideKeyColumn(LVFacturi, invoicing::kUnYear, ui::kYearHeading);
    ui::fitColumns(LVFacturi);
}

void frmFactNeincasate::LVFacturi_ColumnClick(int column)
{
    // Only the client and the agent sort; the other headers leave the order as it is.
    if (column != invoicing::kUnClient && column != invoicing::kUnAgent) return;
    sort_.click(column);
    Incarca_LVFacturi();
    // The rows are read again: their count and totals with them.
    totalsDue_ = true;
    showTotals();
}

QList<invoicing::ListingRow> frmFactNeincasate::shownRows(invoicing::UnpaidTotals* totals) const
{
    QList<invoicing::ListingRow> rows;
    // An empty "from" means the model has no statement to read; the caller's totals, if asked for,
    // are zeroed too.
    if (invoices_->statement().from.isEmpty()) {
        if (totals) *totals = {};
        return rows;
    }
    const QList<invoicing::UnpaidInvoice> invoices = invoicing::allUnpaid(invoices_->connection(), invoices_->statement());
    for (const invoicing::UnpaidInvoice& i : invoices) {
        const QStringList r = UnpaidListModel::listingRowOf(i);
        // The tenth text, the year, has no place in ListingRow and is left out.
        rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]});
    }
    // Summed from the rows just read and not by unpaidTotals(), whose separate reading could
    // already include a payment saved in between.
    if (totals) *totals = invoicing::totalsOf(invoices);
    return rows;
}

void frmFactNeincasate::CmdListare_Click()
{
    ui::message(QStringLiteral("Pregatiti imprimanta, urmeaza listarea..."), ui::Icon::Exclamation, QString(),
                ui::Buttons::Ok, this);
    QList<invoicing::ListingRow> rows;
    invoicing::UnpaidTotals totals;
    bool dialog = false;
    try {
        // The page's rows and its totals from one reading; the window shows what it prints.
        rows = shownRows(&totals);
        // Sums still waiting for the first paint are called off, or they would replace these
        // totals with those of another reading. The boxes are filled before the empty check, so an
        // empty list shows zeros and prints nothing.
        totalsDue_ = false;
        showTotals(totals);
        if (rows.isEmpty()) return;
        if (const auto row = reports::readPrintColumns(Module1::Utilizator_curent, false))
            dialog = reports::printSettings(*row).dialog;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    const QDate today = QDate::currentDate();
    // The totals are printed as the very texts the boxes now show. With 43 rows on the first page
    // and 49 on the next ones, 100 rows split into 43, 49 and 8. One date serves both calls, even
    // across midnight.
    report::HeldPages pages(invoicing::listingDocument(
        invoicing::listingPages(rows, today, TxtTot->text(), TxtRest->text()), today));
    reports::print(pages, dialog, this);
}
