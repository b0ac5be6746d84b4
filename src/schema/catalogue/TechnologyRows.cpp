#include "schema/BaseTables.h"

namespace schema::base {

namespace {

// The sheets send every number as the text of a box; these shapes take whatever the boxes hold.

// Amounts the sheet rounds to 2 decimals, or that the user types as money.
db::ColumnDef money(const QString& name)
{
    return db::amount(name, 15, 2).choice();
}

// An amount the sheet rounds that may lower the price.
db::ColumnDef signedMoney(const QString& name)
{
    db::ColumnDef c = money(name);
    c.mayBeNegative = true;
    return c;
}

// Unit prices and values the sheet leaves unrounded: stored with every digit a reload shows again.
db::ColumnDef precise(const QString& name)
{
    return db::amount(name, 15, 4).choice();
}

db::ColumnDef quantity(const QString& name)
{
    return db::amount(name, 15, 4).choice();
}

db::ColumnDef percent(const QString& name)
{
    return db::amount(name, 7, 2).choice();
}

db::ColumnDef count(const QString& name)
{
    return db::int32(name).choice();
}

// Codes of the price tables and list texts, kept exactly as sent (trailing blanks included).
db::ColumnDef code(const QString& name, int width)
{
    return db::text(name, width).choice();
}

// A check box, stored as "0" or "1".
db::ColumnDef tick(const QString& name)
{
    return db::flag(name, "0").choice();
}

// Client type ("A" agency, "F" final client) and the agency discount.
Columns clientDiscount()
{
    return {
        db::flag("cli_tip", "F").choice(),
        percent("cli_proc"),
        money("cli_val"),
    };
}

// Material bought for the job; the supplier's unit price keeps four decimals.
Columns purchasedMaterial()
{
    return {
        tick("mat_tip"),
        db::amount("mat_furn", 11, 4, {}, true),
        percent("mat_proc"),
        money("mat_val"),
    };
}

// Extra labour, prices and equipment that close every sheet; the final price is named after
// the technology, which is how commissions and profit find it.
Columns closingPrices(const QString& finalPrice)
{
    return {
        money("sup_val"),
        money("pret_mac"),
        money("man_tert"),
        money("pret"),
        money("cor_pret"),
        money(finalPrice),
        code("echip", 3),
        count("nr_ore"),
        money("man_tert_pret"),
        percent("man_tert_proc"),
    };
}

// Size class, two-component ink and packing surcharges of pad and screen printing.
Columns surcharges()
{
    return {
        code("dim_tip", 5),
        percent("dim_proc"),
        money("dim_val"),
        tick("cer_tip"),
        percent("cer_proc"),
        money("cer_val"),
        tick("imp_tip"),
        percent("imp_proc"),
        money("imp_val"),
    };
}

Columns offsetPrinting()
{
    return Columns{
               code("har_tip", 2),
               code("har_form", 2),
               code("har_gros", 2),
               db::amount("har_pret", 7, 4, {}, true),
               count("nr_coli"),
               percent("prisoase"),
               money("har_pretf"),
               code("film", 2),
               count("nr_filme"),
               quantity("film_sup"),
               precise("pret_film"),
               code("nr_culori", 3),
               count("nr_formate"),
               money("manopera"),
           } +
           clientDiscount() +
           Columns{
               code("taiere", 2),
               precise("pret_taiere"),
           } +
           closingPrices("pret_TIP");
}

Columns cutting()
{
    return Columns{
               quantity("cantitate"),
               code("dim_tip", 5),
               money("pret_man"),
           } +
           clientDiscount() + purchasedMaterial() + closingPrices("pret_TAI");
}

Columns padPrinting()
{
    return Columns{
               code("nr_culori", 3),
               quantity("cantitate"),
               money("pret_man"),
           } +
           clientDiscount() + surcharges() + Columns{money("pret_int")} + purchasedMaterial() +
           closingPrices("pret_TAM");
}

Columns manualScreenPrinting()
{
    return Columns{
               code("aut_fel", 1),
               code("aut_tip", 2),
               code("aut_form", 2),
               code("aut_cul", 2),
               precise("aut_pret"),
               quantity("aut_cant"),
               percent("prisoase"),
               money("aut_pretf"),
               code("vop", 2),
               quantity("vop_supr"),
               precise("vop_pret"),
               code("film", 2),
               count("film_nr"),
               db::amount("film_sup", 7, 2, {}, true),
               precise("film_pret"),
               tick("site"),
               money("site_pret"),
               code("taiere", 2),
               precise("taiere_pret"),
               code("tragere", 5),
               code("culori", 1),
               db::text("nr_culori", 2, {}, true),
               quantity("cantitate"),
               money("pret_man"),
           } +
           clientDiscount() + surcharges() + purchasedMaterial() + closingPrices("pret_SER_msa");
}

Columns carouselScreenPrinting()
{
    Columns positions;
    for (int i = 1; i <= 5; ++i) {
        positions.push_back(code(QString("dim%1").arg(i), 11));
        positions.push_back(code(QString("nr_cul%1").arg(i), 3));
    }
    return Columns{
               quantity("cantitate"),
               tick("material_inchis"),
               code("nr_poz", 3),
           } +
           positions +
           Columns{
               money("pret_man"),
               code("ob_dim", 7),
               percent("ob_proc"),
               signedMoney("ob_val"),  // taken off for patches
           } +
           clientDiscount() + purchasedMaterial() + closingPrices("pret_SER_car");
}

// The fourth supplier and the supplier codes came later and sit after these columns.
Columns brokering()
{
    Columns suppliers;
    for (int i = 1; i <= 3; ++i) {
        suppliers.push_back(db::amount(QString("furn%1_pret").arg(i), 11, 4, {}, true));
        suppliers.push_back(percent(QString("furn%1_proc").arg(i)));
        suppliers.push_back(money(QString("furn%1_val").arg(i)));
    }
    return Columns{
               quantity("cantitate"),
               count("nr_furn"),
           } +
           suppliers + Columns{money("pret_man")} + clientDiscount() +
           Columns{
               money("pret"),
               money("cor_pret"),
               money("pret_INT"),
               tick("ag_cal"),
               db::text("furn1_den", 40).nn("0").choice(),
               db::text("furn2_den", 40).nn("0").choice(),
               db::text("furn3_den", 40).nn("0").choice(),
           };
}

Columns decals()
{
    return Columns{
               quantity("cantitate"),
               quantity("supr_cmp"),
               precise("supr_pret"),
               count("aplic_nr"),
               precise("aplic_pret"),
               tick("ard"),
               money("ard_pret"),
               tick("ser"),
               code("ser_cul", 1),
               money("ser_pret"),
               money("pret_man"),
           } +
           clientDiscount() + purchasedMaterial() + closingPrices("pret_DEC");
}

Columns promotionalObjects()
{
    return Columns{
               code("obi", 2),
               code("nr_cul", 3),
               quantity("cantitate"),
               money("pret_mat"),
               signedMoney("pret_man"),  // the labour left: below 0 when the costs pass the price
               money("pret_cat"),
           } +
           clientDiscount() + purchasedMaterial() + closingPrices("pret_OBI");
}

}  // namespace

void technologyRows(std::vector<db::TableDef>& out)
{
    // A paper, film or cutting code is kept while a sheet holds it: paper codes are shared by
    // every company and year, films and cuttings are a company and year's own.
    std::vector<db::TableDef> offsetRows = twinTables("TIP", offsetPrinting());
    for (db::TableDef& t : offsetRows) {
        for (const char* column : {"har_tip", "har_form", "har_gros"})
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_%2").arg(t.name, QLatin1String(column)),
                                            {QLatin1String(column)}));
        for (const char* column : {"film", "taiere"})
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_%2").arg(t.name, QLatin1String(column)),
                                            {"societate", "ex_fin", QLatin1String(column)}));
    }
    append(out, offsetRows);
    append(out, twinTables("TAI", cutting()));
    append(out, twinTables("TAM", padPrinting()));
    // Self-adhesive codes are shared by every company and year, each of a kind; paints, films and
    // cuttings are a company and year's own.
    std::vector<db::TableDef> screenRows = twinTables("SER_msa", manualScreenPrinting());
    for (db::TableDef& t : screenRows) {
        for (const char* column : {"aut_tip", "aut_form", "aut_cul"})
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_%2").arg(t.name, QLatin1String(column)),
                                            {"aut_fel", QLatin1String(column)}));
        for (const char* column : {"vop", "film", "taiere"})
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_%2").arg(t.name, QLatin1String(column)),
                                            {"societate", "ex_fin", QLatin1String(column)}));
    }
    append(out, screenRows);
    append(out, twinTables("SER_car", carouselScreenPrinting()));
    // A supplier is kept while a brokering row names it in any of its four places, which a
    // later step adds.
    std::vector<db::TableDef> brokeringRows = twinTables("INT", brokering());
    for (db::TableDef& t : brokeringRows)
        for (int n = 1; n <= 4; ++n)
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_furnizor%2").arg(t.name).arg(n),
                                            {"societate", "ex_fin", QStringLiteral("furnizor%1").arg(n)}));
    append(out, brokeringRows);
    append(out, twinTables("DEC", decals()));
    // An object is kept while a row names it: the profit finds an order's object by its code.
    std::vector<db::TableDef> objectRows = twinTables("OBI", promotionalObjects());
    for (db::TableDef& t : objectRows)
        t.indexes.push_back(lookupIndex("IX_" + t.name + "_obi", {"societate", "ex_fin", "obi"}));
    append(out, objectRows);
}

}  // namespace schema::base
