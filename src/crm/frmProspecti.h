#pragma once
// The prospects of a company and year, and the turning of one into a client. Agents of type "A"
// see only their own prospects but may add them.

#include "crm/RegisterWindow.h"

class QPushButton;

class frmProspecti : public crm::RegisterWindow {
    Q_OBJECT
public:
    explicit frmProspecti(QWidget* parent = nullptr);

public slots:
    // "Generare client": the prospect on screen becomes a client, with its contacts.
    void CmdGenClient_Click();

private:
    QPushButton* CmdGenClient;
};
