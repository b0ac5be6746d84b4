#pragma once
// Digital printing's part of its sheets: paper, film and cutting from the digital material
// tables, the print labour by formats and colours, the agency discount, and the finishing
// operations priced per piece in their dialog. The sheet holds the finishing rows it shows: they
// are saved with its row, in the same transaction, and the finishing labour is always their total.

#include "technologies/sheets/DigitalLookups.h"
#include "technologies/sheets/OffsetSheet.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace technologies {

// The finishing operations of a document (frmManopera_finisare_oferte, frmManopera_finisare):
// the pieces and fifteen rows, each an operation and its price for those pieces. It edits a copy
// of what the sheet holds; the sheet takes it back when the dialog is left by its button.
class FinishingDialog : public QDialog {
    Q_OBJECT
public:
    FinishingDialog(Side side, std::vector<digital::Operation> operations, const digital::Finishing& held,
                    QWidget* parent = nullptr);

    const digital::Finishing& finishing() const { return f_; }
    // Left by "Iesire manopera finisare": what it holds goes back to the sheet.
    bool left() const { return left_; }

public slots:
    // Other pieces: the operations are chosen again for them.
    void TxtBuc_Change();
    // The operation chosen in a row (1 to 15) is priced for the pieces.
    void CmbFin_Click(int row);
    void Calcul_TxtManFin();
    void CmdIesire_Click();

private:
    QLineEdit* price(int row) const;
    QComboBox* operation(int row) const;

    std::vector<digital::Operation> operations_;
    digital::Finishing f_;
    bool left_ = false;
    QLineEdit* TxtBuc = nullptr;
    QLineEdit* TxtManFin = nullptr;
};

// Priced as offset is, from the digital tables, with the finishing labour as one more term.
class DigitalPart : public OffsetPart {
public:
    DigitalPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void show(const Record& stored) override;
    void normalise() override;
    Record row() const override;
    std::vector<double> terms() const override;
    QString saveFailedTitle(Side) const override { return QStringLiteral("CRM Actualizare comenzi"); }
    FurtherRows furtherRows() const override;

    void CmdManFin_Click();
    const digital::Finishing& finishing() const { return finishing_; }

private:
    // The finishing labour box shows the rows' total; a change prices the sheet again.
    void showFinishingTotal();

    QWidget* window_ = nullptr;
    std::vector<digital::Operation> operations_;  // the document's company and year's
    digital::Finishing finishing_;
    Box TxtManFin;
};

// The digital printing sheet of an offer or an order.
documents::TechnologySheet* digitalSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
