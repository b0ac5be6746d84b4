#pragma once
// Cutting's part of its sheets: the surface to cut, priced per square metre by the band of the
// labour table it falls in and by shape size, the agency discount, and the material bought per
// square metre.

#include "technologies/pricing/CuttingPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class CuttingPart : public FieldPart {
public:
    CuttingPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void startClient(const documents::ClientTerms& terms) override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void Calcul_TxtTaiMan();
    void Calcul_TxtTaiCliVal();
    void CmbTaiCli_Click();

private:
    // The row as the boxes hold it, for its prices.
    pricing::cutting::Row onScreen() const;

    pricing::cutting::Tables tables_;  // the document's company and year's
    Box TxtTaiCant;
    List CmbTaiDim;
    Box TxtTaiMan;
    List CmbTaiCli;
    Box TxtTaiCliPr, TxtTaiCliVal;
};

// The cutting sheet of an offer or an order.
documents::TechnologySheet* cuttingSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
