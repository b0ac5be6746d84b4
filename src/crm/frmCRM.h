#pragma once
// The CRM hub: the launchers of the CRM side, enabled by the user's access code, and the views of
// allocations, deadlines, order stages and finished orders that fill lists inside the window.

#include "crm/CrmViews.h"

#include <QMainWindow>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class frmCRM : public QMainWindow {
    Q_OBJECT
public:
    explicit frmCRM(QWidget* parent = nullptr);

    // Reads the user's access code and applies it, and the printers' names.
    void Form_Load();

    // Shows the one hub window, making and loading it when it is not open.
    static frmCRM* showSingle();

public slots:
    // Launchers
    void CmdGeneral_Click();
    void CmdAgenti_Click();
    void CmdProspecti_Click();
    void CmdContacteProspecti_Click();
    void CmdClienti_Click();
    void CmdContacte_Click();
    void CmdFurnizori_Click();
    void CmdOferte_Click();
    void CmdComenzi_Click();
    void CmdUrmComenzi_Click();
    void CmdFacturare_Click();
    void CmdUrmFacturi_Click();
    void CmdComision_Click();
    void CmdRapClienti_Click();
    void CmdIstoric_Click();
    void CmdActivitate_Click();
    void CmdProfit_Click();
    void CmdProfitDetaliu_Click();
    void CmdFactNeicasate_Click();
    void CmdIntalniriNefinalizate_Click();
    void CmdProspectiNefinalizati_Click();
    void CmdSituatieClient_Click();

    // Views
    void CmdAlocare_Click();
    void CmdAlocareProspecti_Click();
    void CmdSfAlocare_Click();
    void CmdTermCon_Click();
    void CmdSfContacte_Click();
    void CmdTermCom_Click();
    void CmdSfComenzi_Click();
    void CmdTermFact_Click();
    void CmdSfFacturi_Click();
    void CmdStadiuCom_Click();
    void CmdSfStadiuCom_Click();
    void CmdComenziTerminate_Click();
    void OptCom_Click(int index);
    void CmdSfComNefact_Click();
    void TxtDataCon_LostFocus();

    void LVAlocare_ColumnClick(int column);
    void LVContacte_ColumnClick(int column);
    void LVComNefact_ColumnClick(int column);
    void LVStadiuCom_ColumnClick(int column);

    // Menus
    void Setari_Click();
    void Manual_Click();
    void Despre_Click();
    void Iesire_Click() { close(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct View {
        QFrame* frame = nullptr;
        QTableView* list = nullptr;
        crm::views::ViewModel* model = nullptr;
        crm::views::SortState sort;
    };
    View makeView(const char* frame, const char* list, const char* exit, QLabel* title, QLineEdit* period,
                  const QString& periodLabel, void (frmCRM::*exitSlot)());
    void showFrame(View& v);
    void applyRights(crm::views::CrmRole role);
    void loadAllocation(crm::Kind kind);
    using DeadlineQuery = crm::views::ViewQuery (*)(const crm::Scope&, const crm::views::MarkFilter&,
                                                     const crm::views::DateWindow&);
    void loadDeadlineView(View& v, QLineEdit* period, DeadlineQuery makeQuery, bool busy);
    void loadFinishedOrders();
    void columnClick(View& v, int column);
    crm::views::InvoiceFilter invoiceFilter() const;
    void open(const char* window);

    QLabel* Label5;
    QLineEdit* TxtDataCon;
    QLineEdit* TxtDataCom;
    QLineEdit* TxtDataFact;
    QLineEdit* TxtDataStadiuCom;
    QLineEdit* TxtDataComNefact;
    QRadioButton* OptCom[3];
    View alocare_, contacte_, comenzi_, facturi_, stadiu_, comNefact_;
    crm::Scope comNefactScope_;  // the company and year the finished orders were listed for
};
