#pragma once
// An order made from the order loaded in the order register.

#include "production/GenerationDialog.h"

class frmGenCdaCda : public production::GenerationDialog {
    Q_OBJECT
public:
    explicit frmGenCdaCda(documents::DocumentRegister* orders, QWidget* parent = nullptr);
};
