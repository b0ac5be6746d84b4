#pragma once
// "Raport profit": the profit report's window for whoever is not a supervisor. The whole company or
// one agent (an agent only his own), all clients or one, all modalities or one, preview or print.
// The company, year and period are the user's settings row's; the session is never changed.

#include "profit/ProfitRights.h"
#include "reports/ParameterWindow.h"

class QComboBox;
class QGroupBox;

namespace crm {
class PartyPicker;
}

class formRap_Profit : public reports::ParameterWindow {
    Q_OBJECT
public:
    explicit formRap_Profit(QWidget* parent = nullptr);

public slots:
    void OptOrd_Click();
    void OptCli_Click();
    void optip_Click();
    void cmdOK_Click() override;

protected:
    void Check1_Click() override {}

private:
    void Form_Load();

    profit::ProfitRights rights_;
    QGroupBox* FrameAg;
    QComboBox* CmbAg;
    QGroupBox* FrameCli;
    crm::PartyPicker* CmbCli;
    QGroupBox* FrameCon;
    QComboBox* CmbCon;
};
