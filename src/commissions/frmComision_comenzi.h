#pragma once
// "Calcul comision agenti": an agent's invoiced orders of commissionable clients in the user's
// report period, their invoices and payments; the commissions on screen for the ticked orders; the
// commission report for the ticked orders of the period ("CM", which marks and values them once)
// or of the list ("CL", which writes nothing). The window keeps its own company and year and hands
// the rules a CommissionRequest; a report runs on the user's report period as it stands then, which
// the list follows. No session value is written.

#include "commissions/Commissions.h"
#include "core/SortState.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QModelIndex;
class QRadioButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace commissions {
class OrderListModel;
}

class frmComision_comenzi : public QMainWindow {
    Q_OBJECT
public:
    explicit frmComision_comenzi(QWidget* parent = nullptr);

    static frmComision_comenzi* showSingle();
    void Form_Load();

    // What the rules and the reports get from the window now: the ticked orders are read from the
    // list as it stands (throws db::DbError).
    commissions::CommissionRequest request(commissions::CommissionRequest::Kind kind) const;
    const QString& company() const { return company_; }

public slots:
    void CmbSocietate_Click();
    void CmbAgent_Click();
    void LVComenzi_ItemClick(const QModelIndex& index);
    void LVFacturi_ItemClick(QTreeWidgetItem* item);
    void LVComenzi_ColumnClick(int column);
    void CmdCalculComision_Click();
    void CmdRapTot_Click();
    void CmdRapLV_Click();
    void Iesire_Click() { close(); }

private:
    void clearLists();
    void clearResults();
    void loadOrders();
    // A report's request: the window's, on the user's report period read now.
    commissions::CommissionRequest runRequest(commissions::CommissionRequest::Kind kind) const;
    // The period label and the list show the period a report ran on.
    void followPeriod(const commissions::CommissionRequest& run);

    QString company_;
    QString year_ = QStringLiteral("2004");
    QDate start_, end_;
    double profitPercent_ = 0;
    double invoicePercent_ = 0;
    std::vector<commissions::Agent> agents_;
    std::optional<commissions::Agent> agent_;
    core::SortState sort_;

    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QRadioButton* OptInt[2] = {};
    QLabel* LblPerioada = nullptr;
    QComboBox* CmbAgent = nullptr;
    QLineEdit* TxtAgent = nullptr;
    QTableView* LVComenzi = nullptr;
    commissions::OrderListModel* orders_ = nullptr;
    QLabel* LblCom = nullptr;
    QTreeWidget* LVFacturi = nullptr;
    QLabel* LblFact = nullptr;
    QTreeWidget* LVPlati = nullptr;
    QLineEdit* TxtCurs = nullptr;
    QLabel* LblComProfit = nullptr;
    QLineEdit* TxtComProfit = nullptr;
    QLabel* LblComFacturi = nullptr;
    QLineEdit* TxtComFacturi = nullptr;
};
