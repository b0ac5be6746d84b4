#pragma once
// Manual screen printing's material prices: self-adhesive types, formats and colours of a kind
// (sheets or rolls) and their prices, paints, films and cuttings.

#include "technologies/editors/MaterialEditor.h"

class frmMateriale_SERm : public editors::MaterialEditor {
    Q_OBJECT
public:
    explicit frmMateriale_SERm(const editors::Scope& scope, QWidget* parent = nullptr);
};
