#pragma once
// Digital printing's labour prices: the grid PMan_tip_cul_dig by quantity and colours, the
// finishing operations of PMan_tip_dig and the agency discount of PMan_tip_supliment_dig.

#include "technologies/editors/LabourEditor.h"

class frmManopera_TIPd : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_TIPd(const editors::Scope& scope, QWidget* parent = nullptr);
};
