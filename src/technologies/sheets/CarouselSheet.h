#pragma once
// Carousel screen printing's part of its sheets: pieces printed at one to five positions, each
// with its print area and colours, on a light or dark material, priced from the unit prices of
// the PMan_ser grid; the object class's percent and the agency discount from the company's
// supplement row; the material bought per piece.

#include "technologies/pricing/CarouselPricing.h"
#include "technologies/sheets/FieldPart.h"

#include <array>

namespace technologies {

class CarouselPart : public FieldPart {
public:
    CarouselPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void TxtSercCant_Change();
    void CmbSercPoz_Click();
    void CmbSercObDim_Click();
    void CmbSercCli_Click();
    void Calcul_TxtSercMan();
    void Calcul_TxtSercObVal();
    void Calcul_TxtSercCliVal();

private:
    // The row as the boxes hold it, for its prices.
    pricing::carousel::Row onScreen() const;
    pricing::carousel::Tables tables_;  // the document's company and year's
    // The rows of the positions chosen take their choices; the others are emptied and disabled.
    void enablePositions();

    List CmbSercCli;
    Box TxtSercCliPr, TxtSercCliVal, TxtSercCant;
    Tick CkSercMat;
    List CmbSercPoz;
    std::array<List, pricing::carousel::kPositions> CmbSercDim, CmbSercCul;
    Box TxtSercMan;
    List CmbSercObDim;
    Box TxtSercObPr, TxtSercObVal;
};

// The carousel sheet of an offer or an order.
documents::TechnologySheet* carouselSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
