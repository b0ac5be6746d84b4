#pragma once
// The statement of one client of a company: its orders, invoices and payments of the user's
// period with their totals and the balance of invoices and payments. Only reads.

#include "crm/ClientStatement.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace crm {
class PartyPicker;
}

class frmSituatie_clienti : public QDialog {
    Q_OBJECT
public:
    // The user's working company; the user chooses the client.
    explicit frmSituatie_clienti(QWidget* parent = nullptr);
    // The statement of that client code, shown at once with the client choice locked; the company
    // is chosen as given when it exists (the user's working one otherwise) and may be changed.
    frmSituatie_clienti(const QString& company, const QString& client, QWidget* parent = nullptr);

    // The totals the window shows; nothing until a client is chosen.
    const crm::StatementTotals& totals() const { return totals_; }
    const crm::Scope& scope() const { return scope_; }

public slots:
    void CmbSocietate_Click();
    void CmbClient_Click();
    void Iesire_Click();
    // Gives each payment the client of the invoice it settles. No control runs it.
    void Corectie_cod_client_plati();

private:
    void build();
    void Form_Load(const QString& company);
    void clearStatement();
    void showStatement(const QString& code, const QString& agent);

    QString presetClient_;  // empty: the user chooses
    crm::Scope scope_;
    QDate start_;
    QDate end_;
    crm::StatementTotals totals_;

    QComboBox* CmbSocietate;
    QLineEdit* TxtSoc;
    crm::PartyPicker* CmbClient;
    QLineEdit* TxtClient;
    QLabel* LblAgent;
    QLabel* LblPerioada;
    QTreeView* LVComenzi;
    QTreeView* LVFacturi;
    QTreeView* LVPlati;
    crm::views::ViewModel* comenzi_;
    crm::views::ViewModel* facturi_;
    crm::views::ViewModel* plati_;
    QLabel* LblTotComenzi;
    QLabel* LblTotFacturi;
    QLabel* LblTotPlati;
    QLabel* LbLDif;
};
