#pragma once
// Resin coating's labour prices: the quantity breaks of PMan_ras with their price per cm2, and the
// material's price per cm2 and the agency discount of PMan_ras_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_RAS : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_RAS(const editors::Scope& scope, QWidget* parent = nullptr);
};
