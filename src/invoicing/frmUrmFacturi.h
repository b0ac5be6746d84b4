#pragma once
// "Plati": the office follows up the invoices order invoicing has issued. The company's invoices
// (`LVFacturi`, in pages, ticks kept by each invoice's own key) filtered by their paid flag; an
// invoice picked shows its header, its lines and the payments that settle it. The invoice panel
// corrects an unprinted invoice's header and lines; the payment boxes record, change and delete
// payments and receipts on the ticked invoices, and print a receipt. Every change goes through the
// invoicing and payment rules on the key loaded; the window keeps its own company, year and client
// in focus, and writes no session value.

#include "core/SortState.h"
#include "invoicing/FollowUpList.h"
#include "invoicing/InvoicePanel.h"
#include "invoicing/Payments.h"

#include <QMainWindow>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace invoicing {
class FollowUpListModel;
}

class frmUrmFacturi : public QMainWindow {
    Q_OBJECT
public:
    explicit frmUrmFacturi(QWidget* parent = nullptr);
    ~frmUrmFacturi() override;

    // The one window, loaded when it is first shown.
    static frmUrmFacturi* showSingle();

    void Form_Load();

    const QString& company() const { return company_; }
    const QString& year() const { return year_; }
    // The client the reports and the statement are about: set by "Situatie clienti".
    const QString& clientInFocus() const { return client_; }
    bool changeMode() const { return Mod_modificare; }
    // The ticked invoices, in the list's order.
    QList<invoicing::InvoiceKey> tickedInvoices() const;
    invoicing::InvoicePanel* panel() const { return panel_; }
    const std::optional<invoicing::LoadedPayment>& loadedPayment() const { return payment_; }

public slots:
    void CmbSocietate_Click();
    void CmbSocFact_Click();
    void OptFact_Click(int index);
    void OptUrm_Click(int index);
    void LVFacturi_ColumnClick(int column);
    void Tb1_ButtonClick(const QString& key);
    void CmbRap_Click();
    void CmdTiparire_Click();
    void CmdSituatieClienti_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }
    void CmbTip_Click();
    void CmbSerDocP_Click();
    void LVPlati_ItemClick(QTreeWidgetItem* item);
    void LVPlati_ColumnClick(int column);
    void Initializare_campuri();
    void Initializare_plati();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildPayments();
    QAction* key(const char* name) const;
    // Sets the keys given; in "Facturi - antet" "Adaugare" and "Stergere" stay off.
    void setKeys(std::optional<bool> add, std::optional<bool> del, std::optional<bool> save);
    void Incarca_LVFacturi();
    void refreshInvoices();
    void selectInvoice(int row);
    void showPayments(const invoicing::InvoiceKey& invoice);
    void linePicked();
    void fillReceiptSeries(const QString& billingCompany);
    void proposeReceiptNumber();
    void showNumberBox(bool receipt);
    void Adaugare_initializari();
    bool Salvare();
    void Stergere();
    void afterChange();
    void sendReport();
    void TxtDataDocP_LostFocus();
    void TxtNrDocP_LostFocus();
    int part() const;
    bool loadedPrinted() const;

    QString company_;
    QString year_;
    QString agent_;  // the user's own agent code in the company and year, empty without a mark
    QString client_;
    std::optional<QString> ownAgent_;  // an agent of type "A" sees only his own invoices
    invoicing::PaidFilter filter_ = invoicing::PaidFilter::Unpaid;
    core::SortState sort_;
    core::SortState paymentsSort_;
    std::optional<invoicing::LoadedPayment> payment_;
    bool Mod_modificare = false;
    bool reloading_ = false;
    bool mousePressed_ = false;  // on the invoices list: the click, not the press, selects
    bool tickedNow_ = false;     // the click being reported ticked a row

    QToolBar* Tb1 = nullptr;
    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QLineEdit* TxtClient = nullptr;
    QLineEdit* TxtClientDen = nullptr;
    QComboBox* CmbSocFact = nullptr;
    QLineEdit* TxtSocFact = nullptr;
    QComboBox* CmbRap = nullptr;
    QRadioButton* OptUrm[3] = {};
    QRadioButton* OptFact[3] = {};
    QTableView* LVFacturi = nullptr;
    invoicing::FollowUpListModel* invoices_ = nullptr;
    invoicing::InvoicePanel* panel_ = nullptr;
    QComboBox* CmbTip = nullptr;
    QComboBox* CmbSerDocP = nullptr;
    QLineEdit* TxtSerDocP = nullptr;
    QLineEdit* TxtDataDocP = nullptr;
    QLineEdit* TxtNrDocP = nullptr;
    QLineEdit* TxtDenP = nullptr;
    QLineEdit* TxtValP = nullptr;
    QTreeWidget* LVPlati = nullptr;
    QCheckBox* CkEcran = nullptr;
    QPushButton* CmdTiparire = nullptr;
};
