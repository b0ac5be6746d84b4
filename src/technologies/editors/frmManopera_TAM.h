#pragma once
// Pad printing's labour prices: the quantity breaks of PMan_tam in eight colours (the four more
// of manual screen printing are kept as they are), and the surcharges of PMan_tam_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_TAM : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_TAM(const editors::Scope& scope, QWidget* parent = nullptr);
};
