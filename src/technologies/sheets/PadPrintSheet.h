#pragma once
// Pad printing's part of its sheets: the pieces and colours priced by the total value of the
// labour grid's quantity breaks, the agency discount, the size, two-component ink and packing
// surcharges from the company's supplement row, and the material bought per piece.

#include "technologies/pricing/PadPrintPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class PadPrintPart : public FieldPart {
public:
    PadPrintPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void TxtTamCant_Change();
    void Calcul_TxtTamMan();
    void Calcul_TxtTamPretInt();
    void CmbTamCli_Click();
    void CmbTamDim_Click();
    void CkTamCer_Click();
    void CkTamImp_Click();

private:
    // The row as the boxes hold it, for its prices.
    pricing::padprint::Row onScreen() const;

    pricing::padprint::Tables tables_;  // the document's company and year's
    // The one-colour total of the last labour computation: what packing is a percent of.
    double Pret_o_culoare = 0;
    List CmbTamCul;
    Box TxtTamCant, TxtTamMan;
    List CmbTamCli;
    Box TxtTamCliPr, TxtTamCliVal;
    List CmbTamDim;
    Box TxtTamDimPr, TxtTamDimVal;
    Tick CkTamCer;
    Box TxtTamCerPr, TxtTamCerVal;
    Tick CkTamImp;
    Box TxtTamImpPr, TxtTamImpVal, TxtTamPretInt;
};

// The pad-print sheet of an offer or an order.
documents::TechnologySheet* padPrintSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
