#pragma once
// Brokering's part of its sheets: goods bought from up to four suppliers of the company's
// catalogue and resold with a mark-up, less an agency's discount. It carries only the frame's
// final prices. Each supplier row keeps the code and name of the entry picked (the entry "zz"
// stands for a supplier outside the catalogue, whose name is typed); the rows beyond the number
// of suppliers chosen hold nothing and take no typing.

#include "technologies/sheets/FieldPart.h"

#include <array>

namespace technologies {

class BrokeringPart : public FieldPart {
public:
    BrokeringPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    void normalise() override;
    std::vector<double> terms() const override;
    double labour() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void CmbIntFur_Click();
    void CmbIntFurDen_Click(int i);
    void Calcul_TxtIntMan();
    void Calcul_TxtIntCliVal();
    void CmbIntCli_Click();

private:
    // One supplier's controls.
    struct Supplier {
        List CmbIntFurDen;
        Box TxtIntFurCod, TxtIntFurDen, TxtIntFurPret, TxtIntFurPr, TxtIntFurVal;
    };
    int suppliersInUse() const;
    // Rows 1 to `n` take typing, the others none; a name is typed only for the entry "zz".
    void enableRows(int n);
    void clearRow(Supplier& s);

    Box TxtIntCant;
    List CmbIntFur;
    std::array<Supplier, 4> furn_;
    Box TxtIntMan;
    List CmbIntCli;
    Box TxtIntCliPr, TxtIntCliVal;
};

// The brokering sheet of an offer or an order.
documents::TechnologySheet* brokeringSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
