#pragma once
// Thermo-transfer's part of its sheets: the pieces and the surface printed on each, priced per
// cm2 by the surface band and the size of the shapes, the agency discount, the value of the
// surface's material (kept with the row, never in its price) and the material bought per piece.

#include "technologies/pricing/ThermoPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class ThermoPart : public FieldPart {
public:
    ThermoPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void startClient(const documents::ClientTerms& terms) override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void Calcul_TxtTerSupVal();
    void Calcul_TxtTerMan();
    void Calcul_TxtTerCliVal();

private:
    // The row as the boxes hold it, for its prices.
    pricing::thermo::Row onScreen() const;

    pricing::thermo::Tables tables_;  // the document's company and year's
    Box TxtTerCant, TxtTerSupr, TxtTerSupVal;
    List CmbTerDim;
    Box TxtTerMan;
    List CmbTerCli;
    Box TxtTerCliPr, TxtTerCliVal;
};

// The thermo-transfer sheet of an offer or an order.
documents::TechnologySheet* thermoSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
