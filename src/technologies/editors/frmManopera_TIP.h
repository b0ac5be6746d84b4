#pragma once
// Offset printing's labour prices: the grid PMan_tip by quantity and colours, and the agency
// discount of PMan_tip_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_TIP : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_TIP(const editors::Scope& scope, QWidget* parent = nullptr);
};
