#pragma once
// Thermo-transfer's labour prices: the surface bands of PMan_ter priced per cm2 for small and
// large shapes, and PMan_ter_supliment's material price per cm2 and agency discount.

#include "technologies/editors/LabourEditor.h"

class frmManopera_TER : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_TER(const editors::Scope& scope, QWidget* parent = nullptr);
};
