/*
 * Enrols miscellaneous finishing work under DIV, with its sheet, labour editor, two typed samples
 * and benchmark figures. The price table holds only codes and names, so the unit prices are typed
 * as sample steps.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/MiscEditors.h"
#include "technologies/sheets/MiscSheet.h"

#include <tuple>

namespace technologies {

namespace {

// The company's operations and an agency's discount.
void priceRows(const QString& company, const QString& year)
{
    // The samples below pick operations by these names, so a name changed here must be changed in
    // the steps as well.
    for (const auto& [code, name] : {std::pair{"01", "Faltuire"}, {"02", "Capsare cu 2 capse"}, {"05", "Perforare"},
                                     {"07", "Laminare mata o fata"}})
        db::exec("INSERT INTO PMan_div (societate, ex_fin, div, denumire) VALUES (?, ?, ?, ?)", {company, year, code, name});
    db::exec("INSERT INTO PMan_div_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {company, year, 10});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("11");
    s.machine = QStringLiteral("Faltuitor MBO");
    // Only the columns numbered 01 are filled, so a generated row carries one operation. The unit
    // price is the labour divided by the quantity: 100 over 3000 pieces gives 0.0333.
    s.columns = {{"cant01", Quantity}, {"div01", Code}, {"pret01", UnitLabour}, {"man01", Labour}};
    s.jobs = {
        {25, "Placute gravate", "0", "Aluminiu", "0", "20x10 cm", "", 1, 50, 20, 80},
    };
    return s;
}

}  // namespace

void registerMisc()
{
    Registration r;
    r.code = QStringLiteral("DIV");
    r.sheet = &miscSheet;
    r.labour = &editors::miscLabour;
    r.samples.priceRows = &priceRows;
    // Quantity times unit price comes to 100, 120 and 405 for the three operations, 625 together
    // before the typed correction of -0.5.
    r.samples.offer = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"CmbDivOp_1", "Faltuire"}, {"TxtDivCant_1", "5000"}, {"TxtDivPret_1", "0.02"},
                                 {"CmbDivOp_2", "Capsare cu 2 capse"}, {"TxtDivCant_2", "800"}, {"TxtDivPret_2", "0.15"},
                                 {"CmbDivOp_3", "Laminare mata o fata"}, {"TxtDivCant_3", "300"}, {"TxtDivPret_3", "1.35"},
                                 {"TxtTehPretc", "-0.5"}}};
    // The order has two operations and no correction, with different client terms from the
    // offer's.
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"CmbDivOp_1", "Perforare"}, {"TxtDivCant_1", "1200"}, {"TxtDivPret_1", "0.05"},
                                 {"CmbDivOp_2", "Faltuire"}, {"TxtDivCant_2", "1200"}, {"TxtDivPret_2", "0.02"}}};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
