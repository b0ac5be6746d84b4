#pragma once
// Resin coating's part of its sheets: pieces of a coated surface priced per cm2 from the PMan_ras
// breaks, with a minimum order; the agency discount from the company's supplement row, which
// also prices the surface's material value recorded with the row; the material bought per piece.

#include "technologies/pricing/ResinPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class ResinPart : public FieldPart {
public:
    ResinPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void TxtRasCant_Change();
    void CmbRasCli_Click();
    void Calcul_TxtRasSupVal();
    void Calcul_TxtRasMan();
    void Calcul_TxtRasCliVal();

private:
    // The row as the boxes hold it, for its prices.
    pricing::resin::Row onScreen() const;

    pricing::resin::Tables tables_;  // the document's company and year's
    Box TxtRasCant, TxtRasSupr, TxtRasSupVal, TxtRasDif, TxtRasMan;
    List CmbRasCli;
    Box TxtRasCliPr, TxtRasCliVal;
};

// The resin-coating sheet of an offer or an order.
documents::TechnologySheet* resinSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
