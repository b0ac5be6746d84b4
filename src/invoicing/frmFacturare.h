#pragma once
// The invoice printing list ("Tiparire facturi"): the invoices of the window's company (by
// default the unprinted ones of every year), the chosen invoice with its client, who drew it up,
// the billing company it is printed under with its delegate and text, and that company's
// coordinates on the pre-printed form. "Tiparire factura" sends the shown invoice, by its own key,
// to the document printer, and marks that invoice printed once every copy printed. The window
// keeps its own company and year; it writes no session variable.

#include "core/SortState.h"
#include "invoicing/Printing.h"

#include <QMainWindow>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;

namespace db {
class KeysetModel;
}

class frmFacturare : public QMainWindow {
    Q_OBJECT
public:
    explicit frmFacturare(QWidget* parent = nullptr);
    ~frmFacturare() override;

    // The one window, loaded when it is first opened and only brought forward after.
    static frmFacturare* showSingle();

    void Form_Load();

    const QString& company() const { return company_; }
    const QString& year() const { return year_; }
    // The invoice the fields show: the one printed and marked.
    std::optional<invoicing::InvoiceKey> shownInvoice() const;

public slots:
    void CmbSocietate_Click();
    void OptFact_Click();
    void Incarca_LVFacturi();
    void Initializare_campuri();
    void LVFacturi_ColumnClick(int column);
    void LVAgenti_ColumnClick(int column);
    void LVAgenti_ItemClick();
    void CmbSocFact_Click();
    void CkTiparit_Click();
    void CmdTiparire_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }

private:
    struct Shown {
        invoicing::InvoiceKey key;
        QString client;
    };

    void build();
    QLineEdit* box(const char* name, int maxLength, bool typed);
    QLineEdit* line(const char* name) const;
    void invoiceSelected();
    void showBillingCompany(const QString& code, bool chooseInBox);
    void reloadCoordinates();
    void coordinateTyped(QTableWidgetItem* item);
    void refreshList();
    invoicing::PrintFilter filter() const;

    QString company_;
    QString year_;
    std::optional<invoicing::UserMark> mark_;
    std::optional<Shown> shown_;
    core::SortState sort_;
    core::SortState issuerSort_;
    QString coordinatesOf_;  // the billing company whose coordinates the grid shows
    invoicing::FormSize form_ = invoicing::FormSize::A4;  // and the form they are of
    QList<invoicing::Coordinate> coordinates_;
    bool fillingGrid_ = false;

    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QRadioButton* OptFact[3] = {};
    QTableView* LVFacturi = nullptr;
    db::KeysetModel* invoices_ = nullptr;
    QTreeWidget* LVAgenti = nullptr;
    QComboBox* CmbSocFact = nullptr;
    QCheckBox* CkTiparit = nullptr;
    QCheckBox* CkEcran = nullptr;
    QTableWidget* DG1 = nullptr;
};
