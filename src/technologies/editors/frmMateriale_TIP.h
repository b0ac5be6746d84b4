#pragma once
// Offset printing's material prices: the paper dictionaries, the paper prices, films and cuttings.

#include "technologies/editors/MaterialEditor.h"

class frmMateriale_TIP : public editors::MaterialEditor {
    Q_OBJECT
public:
    explicit frmMateriale_TIP(const editors::Scope& scope, QWidget* parent = nullptr);
};
