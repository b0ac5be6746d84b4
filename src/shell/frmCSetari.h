#pragma once
// The CRM settings of the logged-in user (his RSetari row): company, year, period, alerts,
// report margins, VAT rate and how invoices are printed.

#include "shell/SettingsDialog.h"

#include <QFont>

class frmCSetari : public SettingsDialog {
    Q_OBJECT
public:
    // caller: the window whose settings command opened the dialog; OK retitles it when its caption
    // shows the year.
    explicit frmCSetari(QWidget* caller, QWidget* parent = nullptr);

public slots:
    void CmbDom_Click(int index);
    void OptImp_Click();
    void OptStg_Click();
    void OptA45_Click();
    void CmdFonta_Click();

private:
    void Form_Load();
    void showRow(const settingsrows::CrmSettings& row);
    settingsrows::CrmSettings rowFromControls() const;
    bool saveControls() override;

    std::vector<settingsrows::CodeName> domains_;
    QFont font_;  // the invoice font, carried until OK

    QComboBox* CmbDom;
    QLineEdit* TxtDom;
    QButtonGroup* OptAtSuper;
    QButtonGroup* OptAtAgent;
    QButtonGroup* OptSelClient;
    QButtonGroup* OptA45;
    QButtonGroup* OptFact;
    QPushButton* CmdFonta;
};
