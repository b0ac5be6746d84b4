#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/ResinEditors.h"
#include "technologies/sheets/ResinSheet.h"

#include <tuple>

namespace technologies {

namespace {

// Breaks per cm2, the agency discount and the material per cm2.
void priceRows(const QString& company, const QString& year)
{
    for (const auto& [q, unit] : {std::pair{10, 0.2}, {50, 0.15}, {100, 0.1}, {500, 0.08}})
        db::exec("INSERT INTO PMan_ras (societate, ex_fin, cantitate, pret) VALUES (?, ?, ?, ?)", {company, year, q, unit});
    db::exec("INSERT INTO PMan_ras_supliment (societate, ex_fin, agentie_discount, pret_cmp) VALUES (?, ?, ?, ?)",
             {company, year, 10, 0.0125});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("10");
    s.machine = QStringLiteral("Statie rasina");
    s.material = 0.25;
    s.columns = {{"supr", Surface}, {"supr_pret", UnitCost}};
    s.jobs = {
        {23, "Breloace cu rasina", "4+0", "Metal", "0", "40x25 mm", "OBI", 50, 1000, 4, 10},
        {24, "Insigne cu rasina", "4+0", "Metal", "SRA3", "30 mm", "TIPd", 100, 2000, 2, 6},
    };
    return s;
}

}  // namespace

void registerResin()
{
    Registration r;
    r.code = QStringLiteral("RAS");
    r.sheet = &resinSheet;
    r.labour = &editors::resinLabour;
    r.samples.priceRows = &priceRows;
    r.samples.offer = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"TxtRasCant", "75"}, {"TxtRasSupr", "12.5"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "0.9"},
                                 {"TxtTehMac", "15"}, {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "1"}}};
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"TxtRasCant", "5"}, {"TxtRasSupr", "4"}, {"CmbRasCli", "Client final"},
                                 {"TxtTehPretc", "-2"}}};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
