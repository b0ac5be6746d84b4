#pragma once
// Decals' part of their sheets: the decal surface and the applications on each piece, priced by
// the company's supplement row, firing and screen printing by their quantity breaks while ticked,
// the client's discount as the register hands it over; the material bought per piece.

#include "technologies/pricing/DecalPricing.h"
#include "technologies/sheets/Fields.h"
#include "technologies/sheets/SheetFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace technologies {

class DecalPart : public SheetPart {
public:
    DecalPart();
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

    // The quantity, the surface, the applications, either tick and a colour count chosen all
    // price the decal labour again, and with it the discount.
    void Calcul_TxtDecMan();
    void Calcul_TxtDecCliVal();

private:
    // The row as the boxes hold it, for its prices.
    pricing::decal::Row onScreen() const;

    SheetHost* host_ = nullptr;
    Fields fields_;
    pricing::decal::Tables tables_;  // the document's company and year's
    QLineEdit* TxtDecCant = nullptr;
    QLineEdit* TxtDecSupCmp = nullptr;
    QLineEdit* TxtDecSupVal = nullptr;
    QLineEdit* TxtDecAplNr = nullptr;
    QLineEdit* TxtDecAplVal = nullptr;
    QCheckBox* CkDecArd = nullptr;
    QLineEdit* TxtDecArdVal = nullptr;
    QCheckBox* CkDecSer = nullptr;
    QComboBox* CmbDecSerCul = nullptr;
    QLineEdit* TxtDecSerVal = nullptr;
    QLineEdit* TxtDecMan = nullptr;
    QComboBox* CmbDecCli = nullptr;
    QLineEdit* TxtDecCliPr = nullptr;
    QLineEdit* TxtDecCliVal = nullptr;
};

// The decal sheet of an offer or an order.
documents::TechnologySheet* decalSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
