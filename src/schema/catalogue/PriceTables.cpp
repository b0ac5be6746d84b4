#include "schema/BaseTables.h"

namespace schema::base {

namespace {

using db::ColumnDef;

// Tables edited in the same 6-character quantity and 8-character price boxes as the price tables
// that the upgrade steps create take their shapes: numeric(6) breaks, numeric(7,4) prices.
ColumnDef breakCount()
{
    return db::int32("cantitate").nn(0).choice();
}

ColumnDef price(const QString& name)
{
    return db::amount(name, 7, 4).nn(0).choice();
}

// Prices and quantities whose boxes are wider, or not given at all.
ColumnDef widePrice(const QString& name)
{
    return db::amount(name, 15, 4).nn(0).choice();
}

ColumnDef quantity(const QString& name)
{
    return db::amount(name, 15, 4).nn(0).choice();
}

// Every surcharge and discount percentage is copied into numeric(5,2) columns of the sheets.
ColumnDef percent(const QString& name)
{
    return db::amount(name, 5, 2).nn(0).choice();
}

// Codes are part of unique keys, so they never stay empty.
ColumnDef code(const QString& name)
{
    return db::text(name, 2, {}, true);
}

ColumnDef name20()
{
    return db::text("denumire", 20).nn("0");
}

// Self-adhesive codes and names: widths in line with the other material dictionaries.
ColumnDef chosenCode(const QString& name)
{
    return code(name).choice();
}

ColumnDef chosenName20()
{
    return name20().choice();
}

ColumnDef kind()
{
    return db::text("aut_fel", 1, {}, true);
}

// cul1 .. culN, one price per number of colours.
Columns colours(int count, ColumnDef (*shape)(const QString&))
{
    Columns out;
    for (int i = 1; i <= count; ++i) out.push_back(shape("cul" + QString::number(i)));
    return out;
}

// Price tables of a company and year; a new financial year starts from the previous one's prices.
db::TableDef yearly(const QString& name, const Columns& afterYear, const QStringList& keyAfterYear)
{
    db::TableDef t = yearlyTable(name, yearKey() + afterYear, QStringList{"societate", "ex_fin"} + keyAfterYear);
    t.carried = true;
    return t;
}

// At most one row per company and year.
db::TableDef supplement(const QString& name, const Columns& afterYear)
{
    return yearly(name, afterYear, {});
}

}  // namespace

void priceTables(std::vector<db::TableDef>& out)
{
    // Offset printing: labour grid, agency discount, paper dictionaries and material prices.
    out.push_back(yearly("PMan_tip",
                         Columns{
                             breakCount(),
                         } + colours(8, price),
                         {"cantitate"}));
    out.push_back(supplement("PMan_tip_supliment",
                             {
                                 percent("agentie_discount"),
                             }));
    out.push_back(plainTable("PHartie_tip",
                             {
                                 code("tip"),
                                 name20(),
                             },
                             {"tip"}));
    out.push_back(plainTable("PHartie_format",
                             {
                                 code("format"),
                                 name20(),
                             },
                             {"format"}));
    out.push_back(plainTable("PHartie_grosime",
                             {
                                 code("gros"),
                                 name20(),
                             },
                             {"gros"}));
    out.push_back(yearly("PHartie_pret",
                         {
                             code("tip"),
                             code("format"),
                             code("gros"),
                             price("pret"),
                         },
                         {"tip", "format", "gros"}));
    pricesOfSharedCodes(out.back(), {}, {"tip", "format", "gros"});
    out.push_back(yearly("PFilm",
                         {
                             code("film"),
                             name20(),
                             price("pret"),
                         },
                         {"film"}));
    out.push_back(yearly("PTaiere",
                         {
                             code("tai"),
                             name20(),
                             price("pret"),
                         },
                         {"tai"}));

    // Cutting: surface bands priced per square metre by shape size.
    out.push_back(yearly("PMan_tai",
                         {
                             quantity("smin"),
                             quantity("smax"),
                             widePrice("fmari"),
                             widePrice("fmedii"),
                             widePrice("fmici"),
                         },
                         {"smin"}));
    out.push_back(supplement("PMan_tai_supliment",
                             {
                                 percent("agentie_discount"),
                             }));

    // Pad printing and manual screen printing share the grid; pad printing never writes cul9 .. cul12.
    out.push_back(yearly("PMan_tam",
                         Columns{
                             breakCount(),
                         } + colours(12, price),
                         {"cantitate"}));
    out.push_back(supplement("PMan_tam_supliment",
                             {
                                 percent("agentie_discount"),
                                 percent("dim_ob_medii"),
                                 percent("dim_ob_mari"),
                                 percent("cerneala_bicomp"),
                                 percent("imp_desp"),
                             }));

    // Manual screen printing: surcharges, self-adhesive dictionaries and material prices.
    out.push_back(supplement("PMan_ser_msa_supliment",
                             {
                                 percent("a4"),
                                 percent("a4a3"),
                                 percent("a3a2"),
                                 percent("a2a1"),
                                 percent("b"),
                                 percent("c"),
                                 percent("agentie_discount"),
                                 percent("dim_ob_medii"),
                                 percent("dim_ob_mari"),
                                 percent("cerneala_bicomp"),
                                 percent("imp_desp"),
                             }));
    out.push_back(plainTable("PAutocolant_tip",
                             {
                                 kind(),
                                 chosenCode("tip"),
                                 chosenName20(),
                             },
                             {"aut_fel", "tip"}));
    out.push_back(plainTable("PAutocolant_format",
                             {
                                 kind(),
                                 chosenCode("format"),
                                 chosenName20(),
                             },
                             {"aut_fel", "format"}));
    out.push_back(plainTable("PAutocolant_culoare",
                             {
                                 kind(),
                                 chosenCode("cul"),
                                 chosenName20(),
                             },
                             {"aut_fel", "cul"}));
    out.push_back(yearly("PAutocolant_pret",
                         {
                             kind(),
                             chosenCode("tip"),
                             chosenCode("format"),
                             chosenCode("cul"),
                             widePrice("pret"),
                         },
                         {"aut_fel", "tip", "format", "cul"}));
    pricesOfSharedCodes(out.back(), {"aut_fel"}, {"tip", "format", "cul"});
    out.push_back(yearly("PAutocolant_vopsea",
                         {
                             chosenCode("vop"),
                             chosenName20(),
                             widePrice("pret"),
                         },
                         {"vop"}));
    out.push_back(yearly("PAutocolant_film",
                         {
                             chosenCode("film"),
                             chosenName20(),
                             widePrice("pret"),
                         },
                         {"film"}));
    out.push_back(yearly("PAutocolant_taiere",
                         {
                             chosenCode("tai"),
                             chosenName20(),
                             widePrice("pret"),
                         },
                         {"tai"}));

    // Carousel screen printing: cul7 serves six colours on dark material.
    out.push_back(yearly("PMan_ser",
                         Columns{
                             breakCount(),
                         } + colours(7, price),
                         {"cantitate"}));
    out.push_back(supplement("PMan_ser_car_supliment",
                             {
                                 percent("dim_mici1"),
                                 percent("dim_mici2"),
                                 percent("dim_mari1"),
                                 percent("ob_mici"),
                                 percent("ob_mari"),
                                 percent("agentie_discount"),
                             }));

    // Decals: quantity breaks are typed in 10-character boxes and may hold decimals.
    out.push_back(yearly("PMan_dec_ard",
                         {
                             quantity("cantitate"),
                             widePrice("pret"),
                         },
                         {"cantitate"}));
    out.push_back(yearly("PMan_dec_ser",
                         Columns{
                             quantity("cantitate"),
                         } + colours(4, widePrice),
                         {"cantitate"}));
    out.push_back(supplement("PMan_dec_supliment",
                             {
                                 widePrice("pret_cmp"),
                                 widePrice("pret_aplicare"),
                                 percent("agentie_discount"),
                             }));
    // Only company deletion names it; nothing reads its other columns, so it keeps just the year key.
    db::TableDef decalRows = plainTable("PMan_dec", yearKey());
    decalRows.yearly = true;
    out.push_back(decalRows);

    // Promotional objects: an object is added before its material price is known. The sheets list
    // the objects by name, and an object's name is its own.
    db::TableDef objects = yearly("PMan_obi_obi",
                                  {
                                      code("obi"),
                                      db::text("denumire", 40).nn("0"),
                                      db::text("man_tip", 1, {}, true).choice(),
                                      widePrice("pret"),
                                  },
                                  {"obi"});
    objects.indexes.push_back(lookupIndex("IX_PMan_obi_obi_denumire", {"societate", "ex_fin", "denumire"}));
    out.push_back(objects);
    out.push_back(yearly("PMan_obi_simplu",
                         {
                             code("obi"),
                             quantity("cantitate"),
                             widePrice("pret"),
                         },
                         {"obi", "cantitate"}));
    out.push_back(yearly("PMan_obi_culori",
                         Columns{
                             code("obi"),
                             quantity("cantitate"),
                         } + colours(5, widePrice),
                         {"obi", "cantitate"}));
    out.push_back(supplement("PMan_obi_supliment",
                             {
                                 percent("agentie_discount"),
                             }));
}

}  // namespace schema::base
