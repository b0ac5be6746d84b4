#pragma once
// Carousel screen printing's labour prices: the quantity breaks of PMan_ser in seven colours, and
// the agency discount, print-area and object-class percents of PMan_ser_car_supliment.

#include "technologies/editors/LabourEditor.h"

class frmManopera_SERc : public editors::LabourEditor {
    Q_OBJECT
public:
    explicit frmManopera_SERc(const editors::Scope& scope, QWidget* parent = nullptr);
};
