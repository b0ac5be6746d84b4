/*
 * Enrols the technology coded SERm with its sheet, its editors and the sample data that go with
 * them. registerScreen stores priceRows as a function pointer, to be run later with a company and
 * a year, but calls shop() at once and keeps its result. The sample offer picks its entries by the
 * names that priceRows inserts, so the two have to be changed together.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/ScreenEditors.h"
#include "technologies/sheets/ScreenSheet.h"

#include <tuple>

namespace technologies {

namespace {

// The pad-print grid's four further colours, the surcharges, self-adhesive sheets and rolls with
// their prices, paints, films and cuttings.
void priceRows(const QString& company, const QString& year)
{
    // This updates rows rather than inserting them, so the company's PMan_tam rows for the year
    // must already be there; without them nothing is written. Each new colour is a multiple of
    // cul8: a cul8 of 2 gives 2.2, 2.4, 2.6 and 2.8.
    db::exec("UPDATE PMan_tam SET cul9=cul8*1.1, cul10=cul8*1.2, cul11=cul8*1.3, cul12=cul8*1.4 WHERE societate=? AND ex_fin=?",
             {company, year});
    db::exec("INSERT INTO PMan_ser_msa_supliment (societate, ex_fin, a4, a4a3, a3a2, a2a1, b, c, agentie_discount, "
             "dim_ob_medii, dim_ob_mari, cerneala_bicomp, imp_desp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {company, year, 0, 10, 20, 35, 15, 25, 10, 5, 10, 20, 3});
    // Codes are unique only within a kind: type "1" is glossy vinyl under "C" and PVC film under
    // "R". The type, format and colour names carry no company or year; only the prices below do.
    for (const auto& [kind, code, name] : {std::tuple{"C", "1", "Vinil lucios"}, {"C", "2", "Vinil mat"}, {"R", "1", "Folie PVC"}})
        db::exec("INSERT INTO PAutocolant_tip (aut_fel, tip, denumire) VALUES (?, ?, ?)", {kind, code, name});
    for (const auto& [kind, code, name] : {std::tuple{"C", "1", "A4"}, {"C", "2", "A3"}, {"R", "1", "1.26 x 50 m"}})
        db::exec("INSERT INTO PAutocolant_format (aut_fel, format, denumire) VALUES (?, ?, ?)", {kind, code, name});
    for (const auto& [kind, code, name] : {std::tuple{"C", "1", "Alb"}, {"C", "2", "Transparent"}, {"R", "1", "Alb"}})
        db::exec("INSERT INTO PAutocolant_culoare (aut_fel, cul, denumire) VALUES (?, ?, ?)", {kind, code, name});
    // Each row joins one code from each of the three lists above: C, 1, 1, 1 is "Vinil lucios",
    // "A4", "Alb" at 1.2, the combination the sample offer chooses.
    for (const auto& [kind, type, size, colour, price] :
         {std::tuple{"C", "1", "1", "1", 1.2}, {"C", "1", "2", "1", 2.3}, {"C", "2", "1", "2", 1.45}, {"R", "1", "1", "1", 4.8}})
        db::exec("INSERT INTO PAutocolant_pret (societate, ex_fin, aut_fel, tip, format, cul, pret) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {company, year, kind, type, size, colour, price});
    for (const auto& [table, code, name, price] :
         {std::tuple{"PAutocolant_vopsea", "1", "Plastisol", 14.5}, {"PAutocolant_vopsea", "2", "Cerneala UV", 22.0},
          {"PAutocolant_film", "1", "Film calc", 0.015}, {"PAutocolant_taiere", "1", "Taiere ploter", 35.0}}) {
        // The code column is named after the table's ending, and a table that ends in neither
        // "vopsea" nor "film" gets "tai". A further table with another code column needs its own
        // case here.
        const QString column = QString(table).endsWith("vopsea") ? "vop" : QString(table).endsWith("film") ? "film" : "tai";
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the values stay bound.
        db::exec(QStringLiteral("INSERT INTO %1 (societate, ex_fin, %2, denumire, pret) VALUES (?, ?, ?, ?, ?)").arg(table, column),
                 {company, year, code, name, price});
    }
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("05");
    s.machine = QStringLiteral("Masa serigrafie");
    // Of a price of 100, 30 counts as material.
    s.material = 0.3;
    // A Fixed column takes the text given beside it; the others name only the kind of value to
    // generate.
    s.columns = {{"aut_fel", Fixed, QStringLiteral("A")}, {"aut_tip", Code}, {"aut_form", Code}, {"aut_cul", Code},
                 {"aut_pret", UnitCost}, {"aut_cant", Count}, {"prisoase", Waste}, {"aut_pretf", Material},
                 {"vop", Code}, {"vop_supr", Surface}, {"vop_pret", UnitCost}, {"film", Code}, {"film_nr", Count},
                 {"film_sup", Surface}, {"film_pret", UnitCost}, {"site", Fixed, QStringLiteral("1")},
                 {"taiere", Code}, {"taiere_pret", UnitCost}, {"tragere", Fixed, QStringLiteral("manu")},
                 {"culori", Fixed, QStringLiteral("1")}, {"nr_culori", Colours}, {"dim_tip", SizeClass}};
    s.jobs = {
        {12, "Autocolante vitrina", "4+0", "Autocolant vinil", "rola 1,27 m", "100x70 cm", "TAI", 1, 50, 40, 150},
        {13, "Autocolante logo", "2+0", "Autocolant vinil", "SRA3", "10x10 cm", "", 100, 2000, 0.5, 2},
    };
    return s;
}

}  // namespace

void registerScreen()
{
    Registration r;
    r.code = QStringLiteral("SERm");
    r.sheet = &screenSheet;
    r.labour = &editors::screenLabour;
    r.materials = &editors::screenMaterials;
    r.samples.priceRows = &priceRows;
    // Paint, film and cutting are chosen by name as well, so "Plastisol", "Film calc" and "Taiere
    // ploter" must match priceRows. A tick has no value to enter. No sample order is set, which
    // leaves samples.order at its default.
    r.samples.offer = {.shown = true,
                       .terms = {true, 5},
                       .steps = {{"CmbSermAut", "Coala"}, {"CmbSermAutTip", "Vinil lucios"}, {"CmbSermAutFor", "A4"},
                                 {"CmbSermAutCul", "Alb"}, {"TxtSermAutCant", "250"}, {"TxtSermAutPris", "5"},
                                 {"CmbSermVop", "Plastisol"}, {"TxtSermVopSup", "1.5"}, {"CmbSermFil", "Film calc"},
                                 {"TxtSermFilNr", "2"}, {"TxtSermFilSup", "600"}, {"CkSermSit", {}}, {"TxtSermSitVal", "120"},
                                 {"CmbSermTai", "Taiere ploter"}, {"CmbSermTra", "A4-A3"}, {"CmbSermCulTip", "B-policromie"},
                                 {"CmbSermCulNr", "2  "}, {"TxtSermCant", "250"}, {"CkSermImp", {}}, {"TxtTehMac", "40"},
                                 {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "3"}}};
    r.shop = shop();
    // The registration is moved away here, so every member has to be set before this call.
    enrol(std::move(r));
}

}  // namespace technologies
