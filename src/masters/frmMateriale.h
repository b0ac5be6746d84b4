#pragma once
// The material price-table hub: the technologies a company uses that have material price tables.

#include "masters/frmManopera.h"

class frmMateriale : public masters::PriceHub {
    Q_OBJECT
public:
    explicit frmMateriale(QWidget* parent = nullptr);
};
