#pragma once
// Digital printing's part of its sheets: paper, film and cutting from the digital material
// tables, the print labour by formats and colours, the agency discount, and the finishing
// operations priced per piece in their dialog. The sheet holds the finishing rows it shows: they
// are saved with its row, in the same transaction, and the finishing labour is always their total.

#include "technologies/sheets/DigitalLookups.h"
#include "technologies/sheets/SheetFrame.h"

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

class DigitalPart : public SheetPart {
public:
    QString caption() const override { return QStringLiteral(" Tipar digital "); }
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    void normalise() override;
    Record row() const override;
    std::vector<double> terms() const override;
    double labour() const override;
    QString finalColumn() const override { return QStringLiteral("pret_TIP"); }
    bool checksDurationOnOffers() const override { return true; }
    FurtherRows furtherRows() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void Completeaza_TxtHPret();
    void Calcul_TxtHPretf();
    void Completeaza_TxtFPret();
    void CmbTai_Click();
    void Calcul_TxtTipMan();
    void Calcul_TxtTipCliVal();
    void CmdManFin_Click();

    const digital::Finishing& finishing() const { return finishing_; }

private:
    QString code(const QComboBox* box) const;
    bool agency() const;
    // The finishing labour box shows the rows' total; a change prices the sheet again.
    void showFinishingTotal();

    SheetHost* host_ = nullptr;
    QWidget* window_ = nullptr;
    digital::Finishing finishing_;
    QComboBox* CmbHTip = nullptr;
    QComboBox* CmbHForm = nullptr;
    QComboBox* CmbHGros = nullptr;
    QComboBox* CmbFilm = nullptr;
    QComboBox* CmbTai = nullptr;
    QComboBox* CmbTipCul = nullptr;
    QComboBox* CmbTipCli = nullptr;
    QLineEdit* TxtHPret = nullptr;
    QLineEdit* TxtHColi = nullptr;
    QLineEdit* TxtHPris = nullptr;
    QLineEdit* TxtHPretf = nullptr;
    QLineEdit* TxtFNr = nullptr;
    QLineEdit* TxtFSup = nullptr;
    QLineEdit* TxtFPret = nullptr;
    QLineEdit* TxtTPret = nullptr;
    QLineEdit* TxtNrForm = nullptr;
    QLineEdit* TxtTipMan = nullptr;
    QLineEdit* TxtTipCliPr = nullptr;
    QLineEdit* TxtTipCliVal = nullptr;
    QLineEdit* TxtManFin = nullptr;
};

// The digital printing sheet of an offer or an order.
documents::TechnologySheet* digitalSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
