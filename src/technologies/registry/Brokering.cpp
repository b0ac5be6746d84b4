/*
 * Enrols the brokering technology under the code "INT". registerBrokering() gathers the sheet, the
 * sample price rows, a scripted offer and order, and the shop sample in one Registration, then
 * hands it over whole. The supplier rows are passed as a function and inserted only when that is
 * called, while shop() runs at once. The scripts name suppliers by text, so they and the inserted
 * rows must change together.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/sheets/BrokeringSheet.h"

#include <tuple>

namespace technologies {

namespace {

// Goods of two more suppliers, one named on the row.
void supplierRows(const QString& company, const QString& year)
{
    // The values are bound by position, so their order must follow the column list.
    db::exec("INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)",
             {company, year, "F2", "Agende Design SA"});
    db::exec("INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)",
             {company, year, "zz", "Alt furnizor"});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    // Only the subcontract share is set here; material, equipment and machine keep their defaults.
    s.subcontract = 0.8;
    // Pairs each column of the row with the kind of value it gets; the bare names come from
    // ShopValue through the using enum above.
    s.columns = {{"nr_furn", One}, {"furn1_pret", UnitCost}, {"furn1_proc", Markup}, {"furn1_val", Subcontract},
                 {"furn1_den", SupplierName}, {"furnizor1", SupplierCode}};
    s.jobs = {
        {20, "Sepci brodate", "0", "Bumbac", "0", "0", "", 20, 500, 12, 30},
        {21, "Banner PVC", "4+0", "PVC 510 g/mp", "rola 3,2 m", "300x100 cm", "", 1, 10, 150, 600},
    };
    return s;
}

}  // namespace

void registerBrokering()
{
    Registration r;
    r.code = QStringLiteral("INT");
    r.sheet = &brokeringSheet;
    r.samples.priceRows = &supplierRows;
    // The steps are an ordered list. The second supplier is picked as "Alt furnizor" and then
    // given its own name in TxtIntFurDen_2, the one named on the row.
    r.samples.offer = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"TxtIntCant", "500"}, {"CmbIntFur", "2  "}, {"CmbIntFurDen_1", "Agende Design SA"},
                                 {"TxtIntFurPret_1", "12.4"}, {"TxtIntFurPr_1", "25"}, {"CmbIntFurDen_2", "Alt furnizor"},
                                 {"TxtIntFurDen_2", "Atelier Legatorie Vest"}, {"TxtIntFurPret_2", "1.15"},
                                 {"TxtIntFurPr_2", "30"}, {"CkAgCal", {}}, {"CmbIntCli", "Agentie"}, {"TxtIntCliPr", "5"},
                                 {"TxtTehPretc", "-0.75"}}};
    // Unlike the offer, this one is for a final client and sets no client percent.
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"TxtIntCant", "1200"}, {"CmbIntFur", "3"}, {"CmbIntFurDen_1", "Hartie Import SRL"},
                                 {"TxtIntFurPret_1", "0.85"}, {"TxtIntFurPr_1", "15"}, {"CmbIntFurDen_2", "Agende Design SA"},
                                 {"TxtIntFurPret_2", "2.1"}, {"TxtIntFurPr_2", "20"}, {"CmbIntCli", "Client final"}}};
    r.shop = shop();
    // The registration is moved away, so every field must be set before this call and r not used
    // after it.
    enrol(std::move(r));
}

}  // namespace technologies
