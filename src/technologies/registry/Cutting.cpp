#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/CuttingEditors.h"
#include "technologies/sheets/CuttingSheet.h"

#include <tuple>

namespace technologies {

namespace {

// Bands by shape size and the agency discount.
void priceRows(const QString& company, const QString& year)
{
    for (const auto& [low, high, large, medium, small] :
         {std::tuple{0.0, 1.0, 12.0, 10.0, 8.0}, {1.01, 10.0, 9.0, 7.5, 6.0}, {10.01, 100.0, 7.0, 6.0, 5.0}})
        db::exec("INSERT INTO PMan_tai (societate, ex_fin, smin, smax, fmari, fmedii, fmici) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {company, year, low, high, large, medium, small});
    db::exec("INSERT INTO PMan_tai_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {company, year, 10});
}

// 42 m2 of medium shapes with 15 of supplementary labour: 141, less 1.
std::pair<double, double> orderRow(const documents::DocumentKey& key)
{
    db::exec("INSERT INTO Comenzi_TAI (societate, ex_fin, data_com, nr_com, cantitate, dim_tip, pret_man, cli_tip, "
             "cli_proc, cli_val, mat_tip, mat_furn, mat_proc, mat_val, sup_val, pret_mac, man_tert, pret, cor_pret, "
             "pret_TAI, echip, nr_ore, man_tert_pret, man_tert_proc) "
             "VALUES (?, ?, ?, ?, 42, 'medii', 126, 'F', 0, 0, '0', 0, 0, 0, 15, 0, 0, 141, -1, 140, 'M1', 2, 0, 0)",
             {key.company, key.year, key.date, key.number});
    return {141, -1};
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("03");
    s.machine = QStringLiteral("Ghilotina Polar 78");
    s.columns = {{"dim_tip", SizeClass}};
    return s;
}

}  // namespace

void registerCutting()
{
    Registration r;
    r.code = QStringLiteral("TAI");
    r.sheet = &cuttingSheet;
    r.labour = &editors::cuttingLabour;
    r.samples.priceRows = &priceRows;
    r.samples.offer = {.shown = true,
                       .terms = {true, 5},
                       .steps = {{"TxtTaiCant", "12.5"}, {"CmbTaiDim", "medii"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "3.2"},
                                 {"TxtTehMac", "40"}, {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "2"}}};
    r.samples.storedOrderRow = &orderRow;
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
