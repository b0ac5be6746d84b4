#pragma once
// The older invoice-based commission window: an agent's invoices of the user's report period not
// yet commissioned, their payments; "OK" marks the ticked ones commissioned by their keys in one
// transaction and shows the agent's commission report ("CM"). No button opens it: its launcher
// only. It keeps its own company, year and period; no session value is written.

#include "commissions/Commissions.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QTableView;
class QTreeWidget;

namespace commissions {
class AgentInvoiceModel;
}

class frmComision : public QDialog {
    Q_OBJECT
public:
    explicit frmComision(QWidget* parent = nullptr);

    void Form_Load();

public slots:
    void CmbSocietate_Click();
    void CmbAgent_Click();
    void LVFacturi_ItemClick(const QModelIndex& index);
    void cmdOK_Click();
    void CmdIesire_Click() { reject(); }

private:
    QString company_;
    QString year_ = QStringLiteral("2004");
    QDate start_, end_;
    double profitPercent_ = 0;
    std::vector<commissions::Agent> agents_;
    std::optional<commissions::Agent> agent_;

    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QComboBox* CmbAgent = nullptr;
    QLineEdit* TxtAgent = nullptr;
    QLabel* LblPerioada = nullptr;
    QTableView* LVFacturi = nullptr;
    commissions::AgentInvoiceModel* invoices_ = nullptr;
    QLabel* LblFact = nullptr;
    QTreeWidget* LVPlati = nullptr;
    QRadioButton* OptBaza[2] = {};
};
