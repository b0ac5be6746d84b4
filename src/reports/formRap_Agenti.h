#pragma once
// "Activitate agenti": the contacts of one agent of the user's company and year, of all contact
// types or one, with all clients or prospects or one, in order or newest first.

#include "reports/ParameterWindow.h"

class QComboBox;
class QGroupBox;

namespace crm {
class PartyPicker;
}

class formRap_Agenti : public reports::ParameterWindow {
    Q_OBJECT
public:
    explicit formRap_Agenti(QWidget* parent = nullptr);

public slots:
    void OptCli_Click();
    void optip_Click();
    void cmdOK_Click() override;

protected:
    void Check1_Click() override;

private:
    void Form_Load();

    QComboBox* CmbAg;
    QGroupBox* FrameCon;
    QComboBox* CmbCon;
    QGroupBox* Frame3;
    QGroupBox* FrameCli;
    crm::PartyPicker* CmbCli;
};
