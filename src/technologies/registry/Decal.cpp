/*
 * Enrols decals under the code DEC with their sheet, labour editor, sample data and benchmark
 * figures. registerDecal hands over priceRows and jobRow as function pointers, so no row is
 * written until a caller runs them, while shop() is evaluated at once and its result stored. The
 * DEC description has to exist first, because enrol asserts it.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/DecalEditors.h"
#include "technologies/sheets/DecalSheet.h"

#include <tuple>

namespace technologies {

namespace {

// Firing and screen-print breaks and the supplement's prices.
void priceRows(const QString& company, const QString& year)
{
    // The first entry fixes the pair's type for the bare braces after it, so it must stay spelled
    // out.
    for (const auto& [q, unit] : {std::pair{100, 0.5}, {500, 0.3}, {1000, 0.2}}) {
        db::exec("INSERT INTO PMan_dec_ard (societate, ex_fin, cantitate, pret) VALUES (?, ?, ?, ?)", {company, year, q, unit});
        // The colour prices are multiples of the firing price: at 500 pieces, 0.3 gives 0.6, 0.9,
        // 1.2 and 1.5.
        db::exec("INSERT INTO PMan_dec_ser (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {company, year, q, unit * 2, unit * 3, unit * 4, unit * 5});
    }
    db::exec("INSERT INTO PMan_dec_supliment (societate, ex_fin, pret_cmp, pret_aplicare, agentie_discount) "
             "VALUES (?, ?, ?, ?, ?)",
             {company, year, 0.05, 0.25, 10});
}

// A job's decal row: its price, 10 off.
void jobRow(const QString& table, const documents::DocumentKey& key, const QString&, double price)
{
    // The table name goes in through arg because SQL cannot bind an identifier. A price of 500 is
    // stored as pret 500, cor_pret -10 and pret_DEC 490.
    db::exec(QStringLiteral("INSERT INTO %1 (societate, ex_fin, data_com, nr_com, mat_furn, pret, cor_pret, "
                            "pret_DEC) VALUES (?, ?, ?, ?, 0, ?, -10, ?)")
                 .arg(table),
             {key.company, key.year, key.date, key.number, price, price - 10});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("07");
    s.machine = QStringLiteral("Cuptor decalcomanii");
    s.columns = {{"supr_cmp", Surface}, {"supr_pret", UnitCost}, {"aplic_nr", Count}, {"aplic_pret", UnitCost},
                 {"ard", Fixed, QStringLiteral("1")}, {"ard_pret", Extra}, {"ser", Fixed, QStringLiteral("0")}};
    s.jobs = {
        {22, "Cani personalizate", "4+0", "Ceramica", "0", "0", "OBI", 12, 300, 10, 25},
    };
    return s;
}

}  // namespace

void registerDecal()
{
    Registration r;
    r.code = QStringLiteral("DEC");
    r.sheet = &decalSheet;
    r.labour = &editors::decalLabour;
    r.samples.priceRows = &priceRows;
    r.samples.jobRow = &jobRow;
    // The 750 pieces fall between the breaks at 500 and 1000, and the order's 300 between 100 and
    // 500, so neither quantity has a price row of its own.
    r.samples.offer = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"TxtDecCant", "750"}, {"TxtDecSupCmp", "24"}, {"TxtDecAplNr", "2"}, {"CkDecArd", {}},
                                 {"CkDecSer", {}}, {"CmbDecSerCul", "3"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "0.35"},
                                 {"TxtTehMac", "40"}, {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "2"}}};
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"TxtDecCant", "300"}, {"TxtDecSupCmp", "60"}, {"TxtDecAplNr", "1"}, {"CkDecSer", {}},
                                 {"CmbDecSerCul", "1"}, {"TxtTehManSup", "25"}, {"TxtTehPretc", "-0.5"}}};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
