#pragma once
// Offset printing's part of its sheets: paper, film and cutting from the material tables, the
// print labour from the labour table by formats and colours, and the agency discount. The sheet
// keeps its own paper, film and cutting codes: what it shows is what it saves. Digital printing
// is priced the same way from tables of its own, and builds on this part.

#include "technologies/sheets/Fields.h"
#include "technologies/sheets/OffsetLookups.h"
#include "technologies/sheets/SheetFrame.h"

class QComboBox;
class QLineEdit;

namespace technologies {

class OffsetPart : public SheetPart {
public:
    // `own`: fields of a part built on this one, after offset's.
    OffsetPart(const offset::PrintTables& tables = offset::offsetTables(), QString rowTable = QStringLiteral("Oferte_TIP"),
               std::vector<Field> own = {});
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    void normalise() override;
    Record row() const override;
    std::vector<double> terms() const override;
    double labour() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void Completeaza_TxtHPret();
    void Calcul_TxtHPretf();
    void Completeaza_TxtFPret();
    void CmbTai_Click();
    void Calcul_TxtTipMan();
    void Calcul_TxtTipCliVal();

protected:
    QString code(const QComboBox* box) const;
    // The row table's description (the offer twin: the order's has the same columns).
    const db::TableDef& rowTable() const;

    // The row as the boxes hold it, for its prices.
    pricing::offset::Row onScreen() const;

    const offset::PrintTables& tables_;
    pricing::offset::Tables prices_;  // the document's company and year's
    QString rowTable_;
    Fields fields_;
    SheetHost* host_ = nullptr;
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
};

// The offset sheet of an offer or an order.
documents::TechnologySheet* offsetSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
