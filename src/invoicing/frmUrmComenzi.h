#pragma once
// "Facturare comenzi": the office invoices the orders marked for invoicing. The orders list
// (`LVComenzi`, ticks kept by each order's own key) of the window's company, an order picked shows
// its client, its billing company with that company's series and the invoices that bill it; the
// invoice panel edits one invoice's header and lines. Every change goes through the invoicing
// rules on the key loaded; the window keeps its own company and year, and writes no session value.

#include "core/SortState.h"
#include "invoicing/InvoicePanel.h"
#include "invoicing/OrderList.h"

#include <QHash>
#include <QMainWindow>

#include <optional>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolBar;

namespace invoicing {
class OrderListModel;
}

class frmUrmComenzi : public QMainWindow {
    Q_OBJECT
public:
    explicit frmUrmComenzi(QWidget* parent = nullptr);
    ~frmUrmComenzi() override;

    // The one window, loaded when it is first shown.
    static frmUrmComenzi* showSingle();

    void Form_Load();

    const QString& company() const { return company_; }
    const QString& year() const { return year_; }
    bool changeMode() const { return Mod_modificare_fact; }
    std::optional<invoicing::DocumentKey> pickedOrder() const { return picked_; }
    // The ticked orders, in the list's order.
    QList<invoicing::DocumentKey> tickedOrders() const;
    invoicing::InvoicePanel* panel() const { return panel_; }

public slots:
    void CmbSocietate_Click();
    void CmbSocFact_Click();
    void CmbSerDocF_Click();
    void OptCom_Click(int index);
    void OptUrm_Click(int index);
    void LVComenzi_ColumnClick(int column);
    void Tb1_ButtonClick(const QString& key);
    void CmbRap_Click();
    void CmdSituatieClienti_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }
    void Initializare_campuri();

private:
    void build();
    QAction* key(const char* name) const;
    void setKeys(std::optional<bool> add, std::optional<bool> del, std::optional<bool> save);
    void loadOrders();
    void pickOrder(int row);
    void showBillingCompany(const QString& code);
    void proposeNumber();
    void showInvoicesOfPicked();
    void invoiceClicked(const invoicing::InvoiceKey& key);
    void linePicked();
    void Adaugare_initializari();
    bool Salvare();
    void Stergere();
    void sendReport();
    void refreshOrders();
    void noteTick(int row);
    bool agreeToBilledOrders(QList<invoicing::OrderBilling>& agreed);
    int part() const;

    QString company_;
    QString year_;
    QString agent_;        // the user's own agent code in the company and year, empty without a mark
    bool ownOrdersOnly_ = false;
    invoicing::OrderFilter filter_ = invoicing::OrderFilter::Uninvoiced;
    core::SortState sort_;
    std::optional<invoicing::DocumentKey> picked_;
    int pickedRow_ = -1;
    QStringList pickedTexts_;  // its description, quantity and value as the list showed them
    // The ticked orders' invoicing as the user saw it when he ticked them, by their keys' text.
    QHash<QString, invoicing::OrderBilling> seen_;
    bool Mod_modificare_fact = false;
    bool reloading_ = false;

    QToolBar* Tb1 = nullptr;
    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QLineEdit* TxtClient = nullptr;
    QLineEdit* TxtClientDen = nullptr;
    QLineEdit* TxtComision = nullptr;
    QCheckBox* CkInreg = nullptr;
    QComboBox* CmbSocFact = nullptr;
    QLineEdit* TxtSocFact = nullptr;
    QComboBox* CmbRap = nullptr;
    QRadioButton* OptCom[3] = {};
    QRadioButton* OptUrm[2] = {};
    QTableView* LVComenzi = nullptr;
    invoicing::OrderListModel* orders_ = nullptr;
    invoicing::InvoicePanel* panel_ = nullptr;
};
