#pragma once
// "Lista clientilor": which clients or prospects of the user's company and year are listed
// (those of one agent, those with none, all, the blocked ones), previewed or printed.

#include "reports/ParameterWindow.h"

class QComboBox;
class QGroupBox;

class formRap_Clienti : public reports::ParameterWindow {
    Q_OBJECT
public:
    explicit formRap_Clienti(QWidget* parent = nullptr);

public slots:
    void optres_Click();
    void cmdOK_Click() override;

protected:
    void Check1_Click() override;

private:
    void Form_Load();

    QGroupBox* Frame3;
    QGroupBox* FrameAg;
    QComboBox* CmbAg;
};
