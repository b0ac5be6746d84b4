#pragma once
// Miscellaneous labour's part of its sheets: up to fifteen operations of the company's list, each
// a quantity at a typed unit price, less an agency's discount. It carries only the frame's final
// prices. A row keeps the code of the operation picked ("00": none), also when the list no
// longer has it.

#include "technologies/sheets/FieldPart.h"

#include <array>

namespace technologies {

class MiscPart : public FieldPart {
public:
    static constexpr int kRows = 15;

    MiscPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void show(const Record& stored) override;
    Record row() const override;
    std::vector<double> terms() const override;
    double labour() const override;

    // The procedure the fields' changes run, by its name on the sheet.
    void Calcul_TxtDivMan();

private:
    struct Operation {
        Box TxtDivCant;
        List CmbDivOp;
        Box TxtDivPret, TxtDivVal;
    };

    std::array<Operation, kRows> ops_;
    Box TxtDivMan;
    List CmbDivCli;
    Box TxtDivCliPr, TxtDivCliVal;
};

// The miscellaneous-labour sheet of an offer or an order.
documents::TechnologySheet* miscSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
