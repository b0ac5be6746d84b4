#pragma once
// The clients of a company and year. An agent of type "A" sees and edits only his own clients
// and adds none; a new client is numbered when it is saved.

#include "crm/RegisterWindow.h"

class frmClienti : public crm::RegisterWindow {
    Q_OBJECT
public:
    explicit frmClienti(QWidget* parent = nullptr);
};
