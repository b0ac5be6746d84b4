#pragma once
// Promotional objects' material prices: each object's price per piece, beside its code and name.

#include "technologies/editors/MaterialEditor.h"

class frmMateriale_OBI : public editors::MaterialEditor {
    Q_OBJECT
public:
    explicit frmMateriale_OBI(const editors::Scope& scope, QWidget* parent = nullptr);
};
