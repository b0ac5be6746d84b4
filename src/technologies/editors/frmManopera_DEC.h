#pragma once
// Decals' labour prices: the firing and screen-print quantity breaks (PMan_dec_ard, PMan_dec_ser
// in four colours), chosen under the labour tables, and the decal material, application and agency
// discount prices of PMan_dec_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_DEC : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_DEC(const editors::Scope& scope, QWidget* parent = nullptr);
};
