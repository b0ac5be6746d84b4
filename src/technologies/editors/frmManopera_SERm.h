#pragma once
// Manual screen printing's labour prices: the quantity breaks of PMan_tam in all twelve colours
// (the first eight are pad printing's too), and the surcharges of PMan_ser_msa_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_SERm : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_SERm(const editors::Scope& scope, QWidget* parent = nullptr);
};
