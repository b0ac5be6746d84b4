/*
 * Enrols offset printing under TIP and supplies the column list that digital printing shares.
 * priceRows and jobRow are stored as pointers and write to the database only when called; shop()
 * is evaluated during registration. jobRow treats the price it receives as the labour alone and
 * adds fixed material and extras to it, so the stored total is higher than the price passed in.
 */
#include "technologies/registry/Offset.h"

#include "platform/Db.h"
#include "technologies/editors/OffsetEditors.h"
#include "technologies/sheets/OffsetSheet.h"

#include <tuple>

namespace technologies {

namespace {

// A few quantity breaks, the agency discount, paper, films and cuttings.
void priceRows(const QString& company, const QString& year)
{
    // Each cell is the quantity times a rate that rises with the colours: 1000 gives 20 for cul1,
    // 35 for cul2 and 100 for cul8.
    for (int q : {500, 1000, 2000, 5000})
        db::exec("INSERT INTO PMan_tip (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, cul8) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {company, year, q, q * 0.02, q * 0.035, q * 0.05, q * 0.06, q * 0.07, q * 0.08, q * 0.09, q * 0.1});
    db::exec("INSERT INTO PMan_tip_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {company, year, 7.5});
    // The paper's type, format and weight lists have no company or year, unlike the prices below,
    // which refer to them by code.
    for (const auto& [code, name] : {std::pair{"1", "Lucioasa"}, {"2", "Mata"}, {"3", "Offset"}})
        db::exec("INSERT INTO PHartie_tip (tip, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "70x100"}, {"2", "64x90"}})
        db::exec("INSERT INTO PHartie_format (format, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "90 g"}, {"2", "135 g"}, {"3", "300 g"}})
        db::exec("INSERT INTO PHartie_grosime (gros, denumire) VALUES (?, ?)", {code, name});
    // The codes are type, format and weight in that order: the last entry is Offset, 64x90, 90 g
    // at 0.42. Three of the eighteen combinations get a price.
    for (const auto& [type, size, weight, price] :
         {std::tuple{"1", "1", "2", 0.95}, {"2", "1", "3", 1.8}, {"3", "2", "1", 0.42}})
        db::exec("INSERT INTO PHartie_pret (societate, ex_fin, tip, format, gros, pret) VALUES (?, ?, ?, ?, ?, ?)",
                 {company, year, type, size, weight, price});
    db::exec("INSERT INTO PFilm (societate, ex_fin, film, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {company, year, "1", "Film pozitiv", 0.012});
    db::exec("INSERT INTO PTaiere (societate, ex_fin, tai, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {company, year, "1", "Taiere format", 15});
    db::exec("INSERT INTO PTaiere (societate, ex_fin, tai, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {company, year, "2", "Taiere la cota", 25});
}

// A job's offset row: 1200 sheets of the first paper, cut, with a mock-up.
void jobRow(const QString& table, const documents::DocumentKey& key, const QString& colours, double price)
{
    // The constant 972.2 bound below is the sum of the literals here: paper 781.2 (1200 sheets at
    // 0.62 plus 5 %), film 96, cutting 35 and 60 for the mock-up. Changing one of them means
    // changing that sum in both places. A price of 500 is stored as manopera 500, with pret and
    // pret_TIP both 1472.2 because the correction is 0. The placeholders after the key take
    // colours, labour, price and final price, in that order.
    db::exec(QStringLiteral("INSERT INTO %1 (societate, ex_fin, data_com, nr_com, har_tip, har_form, "
                            "har_gros, har_pret, nr_coli, prisoase, har_pretf, film, nr_filme, film_sup, "
                            "pret_film, nr_culori, nr_formate, manopera, cli_tip, cli_proc, cli_val, taiere, "
                            "pret_taiere, sup_val, pret_mac, man_tert, pret, cor_pret, pret_TIP, echip, nr_ore, man_tert_pret, "
                            "man_tert_proc) "
                            "VALUES (?, ?, ?, ?, '1', '1', '2', 0.62, 1200, 5, 781.2, '1', 4, 1200, 96, "
                            "?, 2500, ?, 'F', 0, 0, '1', 35, 0, 60, 0, ?, 0, ?, 'M1', 6, 0, 0)")
                 .arg(table),
             // The job's colours, as an earlier version stored them ("4+0" is no item of the
             // offset list).
             {key.company, key.year, key.date, key.number, colours, price, price + 972.2, price + 972.2});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    ShopSample s;
    s.equipment = QStringLiteral("01");
    s.machine = QStringLiteral("Heidelberg SM 52");
    s.material = 0.35;
    s.columns = printedSheetColumns();
    // The first number is a place in one list shared by the technologies, which is why 0, 4 and 7
    // are absent: digital printing has them. A new job needs a place that no other registration
    // uses.
    s.jobs = {
        {1, "Pliante A5 color", "4+4", "Hartie cretata 135 g/mp", "70x100", "A5", "TAI", 1000, 20000, 0.08, 0.3},
        {2, "Pliante A4 faltuite", "4+4", "Hartie cretata 150 g/mp", "70x100", "A4/3", "DIV", 1000, 10000, 0.12, 0.4},
        {3, "Afise A2", "4+0", "Hartie cretata 170 g/mp", "70x100", "A2", "", 100, 2000, 0.6, 2.5},
        {5, "Brosuri 16 pagini", "4+4", "Hartie cretata 115 g/mp", "70x100", "A4", "DIV", 500, 5000, 1.2, 4},
        {6, "Calendare de perete", "4+0", "Hartie cretata 170 g/mp", "70x100", "A3", "DIV", 100, 2000, 6, 18},
        {8, "Mape de prezentare", "4+0", "Carton 350 g/mp", "70x100", "A4", "TAI", 250, 3000, 1.5, 5},
        {9, "Plicuri DL cu sigla", "1+0", "Plic alb 80 g/mp", "DL", "DL", "", 1000, 10000, 0.1, 0.3},
        {10, "Formulare tipizate", "1+0", "Hartie offset 70 g/mp", "70x100", "A4", "TAI", 1000, 20000, 0.05, 0.15},
    };
    return s;
}

}  // namespace

// It sits outside the unnamed namespace so that digital printing's shop() can call it. Both
// technologies fill their rows from this list, so a column added here has to exist in the tables
// of both. The 0 of man_fin is used because its value is Fixed; the other entries leave fixed
// empty.
std::vector<ShopColumn> printedSheetColumns()
{
    using enum ShopValue;
    return {{"har_tip", Code}, {"har_form", Code}, {"har_gros", Code}, {"har_pret", UnitCost},
            {"nr_coli", Count}, {"prisoase", Waste}, {"har_pretf", Material}, {"film", Code},
            {"nr_filme", Count}, {"film_sup", Surface}, {"pret_film", UnitCost}, {"nr_culori", Colours},
            {"nr_formate", One}, {"manopera", UnitLabour}, {"taiere", Code}, {"pret_taiere", UnitCost},
            {"man_fin", Fixed, 0}};
}

void registerOffset()
{
    Registration r;
    r.code = QStringLiteral("TIP");
    r.sheet = &offsetSheet;
    r.labour = &editors::offsetLabour;
    r.materials = &editors::offsetMaterials;
    r.samples.priceRows = &priceRows;
    // The labour prices from priceRows play no part in this row, which takes its labour from the
    // caller.
    r.samples.jobRow = &jobRow;
    // The offer's row as stored, as the register opens it.
    r.samples.offer = {.shown = true, .terms = {true, 10}};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
