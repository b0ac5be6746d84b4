#pragma once
// The contacts and meetings the user's agent code recorded with one prospect: the twin of the
// client contacts window, without offers and orders.

#include "crm/frmContacte.h"

class frmContacte_prospecti : public crm::ContactsWindow {
    Q_OBJECT
public:
    explicit frmContacte_prospecti(QWidget* parent = nullptr);
};
