/*
 * Enrols pad printing under TAM, with its sheet, labour editor, sample prices, one order sample
 * and benchmark figures. The offer sample keeps its default and is not pictured.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/PadPrintEditors.h"
#include "technologies/sheets/PadPrintSheet.h"

#include <tuple>

namespace technologies {

namespace {

// Breaks by colours and the surcharges.
void priceRows(const QString& company, const QString& year)
{
    // The cells are unit prices that fall with the quantity, and each further colour costs less
    // than the second: the factor grows by 0.6, then twice by 0.5, then by 0.4. At 1000 pieces,
    // 0.45 gives 0.72 for two colours and 1.89 for eight.
    for (const auto& [q, unit] : {std::pair{100, 0.9}, {500, 0.6}, {1000, 0.45}, {5000, 0.3}})
        db::exec("INSERT INTO PMan_tam (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, cul8) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {company, year, q, unit, unit * 1.6, unit * 2.1, unit * 2.6, unit * 3, unit * 3.4, unit * 3.8, unit * 4.2});
    db::exec("INSERT INTO PMan_tam_supliment (societate, ex_fin, agentie_discount, dim_ob_medii, dim_ob_mari, "
             "cerneala_bicomp, imp_desp, dim_ob_dificile) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {company, year, 10, 5, 10, 20, 3, 15});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("04");
    s.machine = QStringLiteral("Tampoprint 2 culori");
    s.material = 0.15;
    s.columns = {{"nr_culori", Colours}, {"dim_tip", SizeClass}, {"pret_int", Labour}};
    // Each job names OBI as its second row, so the generated documents also rely on the object
    // technology.
    s.jobs = {
        {14, "Pixuri personalizate", "1+0", "Plastic", "0", "0", "OBI", 100, 2000, 1, 4},
        {15, "Brichete inscriptionate", "2+0", "Plastic", "0", "0", "OBI", 200, 2000, 1, 3},
        {16, "Agende personalizate", "1+0", "Piele ecologica", "0", "A5", "OBI", 50, 500, 15, 40},
    };
    return s;
}

}  // namespace

void registerPadPrint()
{
    Registration r;
    r.code = QStringLiteral("TAM");
    r.sheet = &padPrintSheet;
    r.labour = &editors::padPrintLabour;
    r.samples.priceRows = &priceRows;
    // The blanks after the 2 belong to the text handed to the list, so keep them. The 750 pieces
    // lie between the breaks at 500 and 1000.
    r.samples.order = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"CmbTamCul", "2  "}, {"TxtTamCant", "750"}, {"CmbTamDim", "mari"}, {"CkTamCer", {}},
                                 {"CkTamImp", {}}, {"TxtTehManSup", "25"}, {"TxtTehPretc", "-0.5"}}};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
