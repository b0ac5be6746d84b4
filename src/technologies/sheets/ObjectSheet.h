#pragma once
// Promotional objects' part of its sheets: printing on an object of the company's catalogue,
// priced from the object's grid of unit prices (simple, or by the colour choice) less the
// discount percent shown; the objects' own material, the procured material and the extra labour of
// the common block do not add to the price, they lower the labour left of it. On offers the
// client's terms are the register's; on orders they are typed.

#include "technologies/pricing/ObjectPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class ObjectPart : public FieldPart {
public:
    explicit ObjectPart(Side side);
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    Record row() const override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;
    void priced() override;

    // The procedures the fields' changes run, by their names on the sheet.
    void Calcul_TxtObiPret();
    void CmbObiCli_Click();
    void Calcul_TxtObiCliVal();

private:
    double discount() const;  // the percent shown of the catalogue price
    // The row as the boxes hold it, for its prices.
    pricing::objects::Row onScreen() const;
    pricing::objects::Tables tables_;  // the document's company and year's
    Side side_;
    bool writing_ = false;  // the catalogue and material prices are being written together
    List CmbObiTip, CmbObiCul;
    Box TxtObiCant, TxtObiMat, TxtObiMan, TxtObiPret;
    List CmbObiCli;
    Box TxtObiCliPr, TxtObiCliVal;
};

// The object sheet of an offer or an order.
documents::TechnologySheet* objectSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
