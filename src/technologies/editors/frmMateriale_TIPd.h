#pragma once
// Digital printing's material prices: the digital paper dictionaries, paper prices, films and
// cuttings.

#include "technologies/editors/MaterialEditor.h"

class frmMateriale_TIPd : public editors::MaterialEditor {
    Q_OBJECT
public:
    explicit frmMateriale_TIPd(const editors::Scope& scope, QWidget* parent = nullptr);
};
