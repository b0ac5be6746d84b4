#pragma once
// The invoices not yet fully collected ("Facturi neincasate (integral)"): the company's invoices of
// every year whose payments settled less than their total, with what was collected and the rest,
// read a page at a time as the list scrolls; the totals and their count summed in one statement
// once the first rows are painted, and again with each new order of the rows;
// "Listare" prints them all as a plain listing, in the list's order, with their totals, all from
// one reading, which the window then shows. It reads only; the company
// and year are the user's settings row's, read at opening, and no session variable is written.

#include "core/SortState.h"
#include "invoicing/Unpaid.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace db {
class KeysetModel;
}

class frmFactNeincasate : public QDialog {
    Q_OBJECT
public:
    explicit frmFactNeincasate(QWidget* parent = nullptr);

    // Reads the list's first page, then the count and totals.
    void Form_Load();

    // Every row of the list, in its order as it stands (those not yet read too), and their count
    // and totals: what "Listare" prints, from one reading. Throws db::DbError.
    QList<invoicing::ListingRow> shownRows(invoicing::UnpaidTotals* totals = nullptr) const;

public slots:
    void LVFacturi_ColumnClick(int column);
    void CmdListare_Click();
    void CmdSfFacturi_Click() { reject(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // At opening the count and totals, which sum every unpaid invoice of every year, follow the
    // list's first paint: its rows show first, whatever the years behind them.
    void load(bool totalsAfterPaint);
    void Incarca_LVFacturi();
    // The count and totals, once: summed now if still due.
    void showTotals();
    void showTotals(const invoicing::UnpaidTotals& totals);

    bool totalsDue_ = false;
    bool loaded_ = false;
    std::optional<invoicing::UnpaidScope> scope_;
    core::SortState sort_;
    QLineEdit* TxtDataFact = nullptr;
    QTableView* LVFacturi = nullptr;
    db::KeysetModel* invoices_ = nullptr;
    QLabel* LblNrFact = nullptr;
    QLineEdit* TxtTot = nullptr;
    QLineEdit* TxtRest = nullptr;
};
