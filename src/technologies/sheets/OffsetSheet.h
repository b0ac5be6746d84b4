#pragma once
// Offset printing's part of its sheets: paper, film and cutting from the material tables, the
// print labour from the labour table by formats and colours, and the agency discount. The sheet
// keeps its own paper, film and cutting codes: what it shows is what it saves. Digital printing
// is priced the same way from tables of its own, and builds on this part.

#include "technologies/sheets/FieldPart.h"
#include "technologies/sheets/OffsetLookups.h"

namespace technologies {

class OffsetPart : public FieldPart {
public:
    // A part built on this one declares its own fields after offset's.
    OffsetPart(const offset::PrintTables& tables = offset::offsetTables(),
               QString rowTable = QStringLiteral("Oferte_TIP"));
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void startClient(const documents::ClientTerms& terms) override;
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
    List CmbHTip, CmbHForm, CmbHGros;
    Box TxtHPret, TxtHColi, TxtHPris, TxtHPretf;
    List CmbFilm;
    Box TxtFNr, TxtFSup, TxtFPret;
    List CmbTai;
    Box TxtTPret;
    List CmbTipCul;
    Box TxtNrForm, TxtTipMan;
    List CmbTipCli;
    Box TxtTipCliPr, TxtTipCliVal;
};

// The offset sheet of an offer or an order.
documents::TechnologySheet* offsetSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
