#pragma once
// Manual and semi-automatic screen printing's part of its sheets: self-adhesive material of a
// kind priced by type, format and colour, paint, film, screens and cutting from the company's
// tables, the labour of the twelve-colour grid shared with pad printing with its print-format
// and colour-type surcharges, the agency discount, two-component ink, packing, and the material
// bought per piece. The sheet keeps its own self-adhesive, paint, film and cutting codes: what it
// shows is what it saves.

#include "technologies/pricing/ScreenPricing.h"
#include "technologies/sheets/FieldPart.h"

namespace technologies {

class ScreenPart : public FieldPart {
public:
    ScreenPart();
    QWidget* build(SheetHost& host, QWidget* parent) override;
    void load() override;
    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    std::vector<double> terms() const override;
    double labour() const override;
    double procuredQuantity() const override;

    // The procedures the fields' changes run, by their names on the sheet.
    void Incarca_Cmb_SERm_aut();
    void Completeaza_TxtSermAutPret();
    void Calcul_TxtSermAutPretf();
    void Calcul_TxtSermVopVal();
    void Calcul_TxtSermFilVal();
    void CkSermSit_Click();
    void CmbSermTai_Click();
    void TxtSermCant_Change();
    void Calcul_TxtSermMan();
    void CkSermCer_Click();
    void CkSermImp_Click();
    // The discount, ink and packing values, from the labour and their percents.
    void Calcul_valori();

private:
    // The row as the boxes hold it, for its prices.
    pricing::screen::Row onScreen() const;
    pricing::screen::Tables tables_;  // the document's company and year's
    QString kind() const;  // "C", "R"; empty when none is chosen
    // The chosen kind's types, formats and colours, none of them chosen; none without a kind.
    void kindLists();

    // The one-colour total of the last labour computation: what packing is a percent of.
    double Pret_o_culoare = 0;
    List CmbSermAut, CmbSermAutTip, CmbSermAutFor, CmbSermAutCul;
    Box TxtSermAutPret, TxtSermAutCant, TxtSermAutPris, TxtSermAutPretf;
    List CmbSermVop;
    Box TxtSermVopSup, TxtSermVopVal;
    List CmbSermFil;
    Box TxtSermFilNr, TxtSermFilSup, TxtSermFilVal;
    Tick CkSermSit;
    Box TxtSermSitVal;
    List CmbSermTai;
    Box TxtSermTaiVal;
    List CmbSermTra, CmbSermCulTip;
    Box TxtSermCant;
    List CmbSermCulNr;
    Box TxtSermMan;
    List CmbSermCli;
    Box TxtSermCliPr, TxtSermCliVal, TxtSermDimVal;
    Tick CkSermCer;
    Box TxtSermCerPr, TxtSermCerVal;
    Tick CkSermImp;
    Box TxtSermImpPr, TxtSermImpVal;
};

// The manual screen-printing sheet of an offer or an order.
documents::TechnologySheet* screenSheet(Side side, documents::RegisterLink& link, QWidget* parent);

}  // namespace technologies
