#pragma once
// An order made from the offer loaded in the offer register.

#include "production/GenerationDialog.h"

class frmGenComanda : public production::GenerationDialog {
    Q_OBJECT
public:
    explicit frmGenComanda(documents::DocumentRegister* offers, QWidget* parent = nullptr);
};
