#pragma once
// The invoices not yet fully collected ("Facturi neincasate (integral)"): the company's invoices of
// every year whose payments settled less than their total, with what was collected and the rest,
// the totals and their count; "Listare" prints them as a plain listing. It reads only; the company
// and year are the user's settings row's, read at opening, and no session variable is written.

#include "core/SortState.h"
#include "invoicing/Unpaid.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidget;

class frmFactNeincasate : public QDialog {
    Q_OBJECT
public:
    explicit frmFactNeincasate(QWidget* parent = nullptr);

    void Form_Load();

    // The rows as the list shows them now, in its order: what "Listare" prints.
    QList<invoicing::ListingRow> shownRows() const;

public slots:
    void LVFacturi_ColumnClick(int column);
    void CmdListare_Click();
    void CmdSfFacturi_Click() { reject(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
    core::SortState sort_;
    QLineEdit* TxtDataFact = nullptr;
    QTreeWidget* LVFacturi = nullptr;
    QLabel* LblNrFact = nullptr;
    QLineEdit* TxtTot = nullptr;
    QLineEdit* TxtRest = nullptr;
};
