#pragma once
// Pad printing's part of its sheets: the pieces and colours priced by the total value of the
// labour grid's quantity breaks, the agency discount, the size, two-component ink and packing
// surcharges from the company's supplement row, and the material bought per piece.

#include "technologies/pricing/PadPrintPricing.h"
#include "technologies/sheets/Fields.h"
#include "technologies/sheets/SheetFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace technologies {

class PadPrintPart : public SheetPart {
public:
    PadPrintPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    void normalise() override;
    Record row() const override;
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

    SheetHost* host_ = nullptr;
    Fields fields_;
    pricing::padprint::Tables tables_;  // the document's company and year's
    // The one-colour total of the last labour computation: what packing is a percent of.
    double Pret_o_culoare = 0;
    QComboBox* CmbTamCul = nullptr;
    QLineEdit* TxtTamCant = nullptr;
    QLineEdit* TxtTamMan = nullptr;
    QComboBox* CmbTamCli = nullptr;
    QLineEdit* TxtTamCliPr = nullptr;
    QLineEdit* TxtTamCliVal = nullptr;
    QComboBox* CmbTamDim = nullptr;
    QLineEdit* TxtTamDimPr = nullptr;
    QLineEdit* TxtTamDimVal = nullptr;
    QCheckBox* CkTamCer = nullptr;
    QLineEdit* TxtTamCerPr = nullptr;
    QLineEdit* TxtTamCerVal = nullptr;
    QCheckBox* CkTamImp = nullptr;
    QLineEdit* TxtTamImpPr = nullptr;
    QLineEdit* TxtTamImpVal = nullptr;
    QLineEdit* TxtTamPretInt = nullptr;
};

// The pad-print sheet of an offer or an order.
documents::TechnologySheet* padPrintSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
