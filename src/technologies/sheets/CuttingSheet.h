#pragma once
// Cutting's part of its sheets: the surface to cut, priced per square metre by the band of the
// labour table it falls in and by shape size, the agency discount, and the material bought per
// square metre.

#include "technologies/pricing/CuttingPricing.h"
#include "technologies/sheets/Fields.h"
#include "technologies/sheets/SheetFrame.h"

class QComboBox;
class QLineEdit;

namespace technologies {

class CuttingPart : public SheetPart {
public:
    CuttingPart();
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
    void Calcul_TxtTaiMan();
    void Calcul_TxtTaiCliVal();
    void CmbTaiCli_Click();

private:
    // The row as the boxes hold it, for its prices.
    pricing::cutting::Row onScreen() const;

    SheetHost* host_ = nullptr;
    Fields fields_;
    pricing::cutting::Tables tables_;  // the document's company and year's
    QLineEdit* TxtTaiCant = nullptr;
    QComboBox* CmbTaiDim = nullptr;
    QLineEdit* TxtTaiMan = nullptr;
    QComboBox* CmbTaiCli = nullptr;
    QLineEdit* TxtTaiCliPr = nullptr;
    QLineEdit* TxtTaiCliVal = nullptr;
};

// The cutting sheet of an offer or an order.
documents::TechnologySheet* cuttingSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
