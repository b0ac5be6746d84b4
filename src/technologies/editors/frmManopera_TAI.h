#pragma once
// Cutting's labour prices: the surface bands of PMan_tai priced per square metre by shape size,
// and the agency discount of PMan_tai_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_TAI : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_TAI(const editors::Scope& scope, QWidget* parent = nullptr);
};
