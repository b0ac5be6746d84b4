#pragma once
// Miscellaneous labour's part of its sheets: up to fifteen operations of the company's list, each
// a quantity at a typed unit price, less an agency's discount. It carries only the frame's final
// prices. A row keeps the code of the operation picked ("00": none), also when the list no
// longer has it.

#include "technologies/sheets/Fields.h"
#include "technologies/sheets/SheetFrame.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace technologies {

class MiscPart : public SheetPart {
public:
    static constexpr int kRows = 15;

    MiscPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    void normalise() override;
    Record row() const override;
    std::vector<double> terms() const override;
    double labour() const override;

    // The procedure the fields' changes run, by its name on the sheet.
    void Calcul_TxtDivMan();

private:
    struct Operation {
        QComboBox* CmbDivOp = nullptr;
        QLineEdit* TxtDivCant = nullptr;
        QLineEdit* TxtDivPret = nullptr;
        QLineEdit* TxtDivVal = nullptr;
    };

    SheetHost* host_ = nullptr;
    Fields fields_;
    std::array<Operation, kRows> ops_;
    QLineEdit* TxtDivMan = nullptr;
    QLineEdit* TxtDivCliPr = nullptr;
    QLineEdit* TxtDivCliVal = nullptr;
};

// The miscellaneous-labour sheet of an offer or an order.
documents::TechnologySheet* miscSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
