#pragma once
// Miscellaneous labour's operations (PMan_div), which the sheets offer by name, and the agency
// discount of PMan_div_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_DIV : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_DIV(const editors::Scope& scope, QWidget* parent = nullptr);
};
