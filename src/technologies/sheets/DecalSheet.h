#pragma once
// Decals' part of their sheets: the decal surface and the applications on each piece, priced by
// the company's supplement row, firing and screen printing by their quantity breaks while ticked,
// the client's discount as the register hands it over; the material bought per piece.

#include "technologies/pricing/DecalPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class DecalPart : public FieldPart {
public:
    DecalPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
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

    pricing::decal::Tables tables_;  // the document's company and year's
    Box TxtDecCant, TxtDecSupCmp, TxtDecSupVal, TxtDecAplNr, TxtDecAplVal;
    Tick CkDecArd;
    Box TxtDecArdVal;
    Tick CkDecSer;
    List CmbDecSerCul;
    Box TxtDecSerVal, TxtDecMan;
    List CmbDecCli;
    Box TxtDecCliPr, TxtDecCliVal;
};

// The decal sheet of an offer or an order.
documents::TechnologySheet* decalSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
