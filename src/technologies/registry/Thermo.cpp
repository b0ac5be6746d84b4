#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/ThermoEditors.h"
#include "technologies/sheets/ThermoSheet.h"

#include <tuple>

namespace technologies {

namespace {

// Bands per cm2 for small and large shapes, the material's price per cm2 and the agency discount.
void priceRows(const QString& company, const QString& year)
{
    for (const auto& [low, high, small, large] :
         {std::tuple{0.0, 50.0, 0.02, 0.015}, {50.01, 200.0, 0.015, 0.01}, {200.01, 1000.0, 0.01, 0.008}})
        db::exec("INSERT INTO PMan_ter (societate, ex_fin, smin, smax, fmici, fmari) VALUES (?, ?, ?, ?, ?, ?)",
                 {company, year, low, high, small, large});
    db::exec("INSERT INTO PMan_ter_supliment (societate, ex_fin, agentie_discount, pret_cmp) VALUES (?, ?, ?, ?)",
             {company, year, 10, 0.005});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("09");
    s.machine = QStringLiteral("Presa termica");
    s.material = 0.2;
    s.columns = {{"supr", Surface}, {"dim_tip", SizeClass}, {"supr_pret", UnitCost}};
    s.jobs = {
        {19, "Tricouri termotransfer", "4+0", "Poliester", "0", "A4", "OBI", 10, 200, 18, 40},
    };
    return s;
}

}  // namespace

void registerThermo()
{
    Registration r;
    r.code = QStringLiteral("TER");
    r.sheet = &thermoSheet;
    r.labour = &editors::thermoLabour;
    r.samples.priceRows = &priceRows;
    r.samples.offer = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"TxtTerCant", "250"}, {"TxtTerSupr", "64"}, {"CmbTerDim", "mici"}, {"CkTehMat", {}},
                                 {"TxtTehMatFurn", "0.65"}, {"TxtTehMac", "30"}, {"CmbEchip", "Masina offset A2"},
                                 {"TxtTehOre", "3"}}};
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"TxtTerCant", "1200"}, {"TxtTerSupr", "35"}, {"CmbTerDim", "mari"},
                                 {"TxtTehManSup", "20"}, {"TxtTehPretc", "-0.4"}}};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
