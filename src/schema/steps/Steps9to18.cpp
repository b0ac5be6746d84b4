/*
 * Describes schema levels 9 to 18 as steps with tables, alterations and, where rows are needed, a
 * data function. Much of it concerns the printed invoice: level 9 creates a table of item
 * positions per company, and levels 10, 13 and 14 extend it together with the common template. The
 * other levels add thermo-transfer, a fourth broker supplier, a suppliers table and several flags
 * and numbers. The order matters, since levels 12, 13 and 17 alter tables that levels 11 and 9
 * create.
 */
#include "schema/CatalogueParts.h"
#include "schema/Steps.h"

namespace schema {

namespace {

// Gives every company each template item it lacks; items a company already has keep their
// positions and texts. Template rows with an empty name, position or kind are left out.
void copyInvoiceTemplate(StepContext& ctx)
{
    // One template row held in memory, with its texts already trimmed.
    struct Item {
        QString denumire;
        QString continut;
        double y;
        double x;
        QString detaliu;
    };
    // The template is read once into memory and then walked again for each company.
    std::vector<Item> items;
    db::Query q(ctx.conn, "SELECT denumire, continut, y, x, detaliu FROM Coord_FF_A4");
    q.exec();
    while (q.next()) {
        // The test is for NULL, so a position of 0 passes. The fixed text, value 1, is not tested,
        // because an item may do without one.
        if (q.value(0).isNull() || q.value(2).isNull() || q.value(3).isNull() || q.value(4).isNull())
            continue;
        items.push_back({q.text(0).trimmed(), q.text(1).trimmed(), q.value(2).toDouble(),
                         q.value(3).toDouble(), q.text(4).trimmed()});
    }
    // Three companies and twenty items make sixty attempts. The closing 2 limits the comparison to
    // soc_fact and denumire, the key of the table; an item that a company has moved still counts
    // as present and is not touched.
    for (const QString& company : ctx.companies())
        for (const Item& it : items)
            ctx.insertIfMissing("Coord_FF_A4_soc",
                                {"soc_fact", "denumire", "continut", "y", "x", "detaliu"},
                                {company, it.denumire, it.continut, it.y, it.x, it.detaliu}, 2);
}

// Columns of a thermo-transfer row of an offer or order, after the document key.
Columns thermoTransferRow()
{
    // Both twins are built from this list in step 11. The default "mici" fills the four characters
    // of dim_tip completely, so a longer word would need a wider column.
    return {
        db::amount("cantitate", 9, 2, 0, true),
        db::amount("supr", 7, 2, 0, true),
        db::text("dim_tip", 4, "mici", true),
        db::amount("pret_man", 11, 2, 0, true),
        db::flag("cli_tip", "F"),
        db::amount("cli_proc", 5, 2, 0, true),
        db::amount("cli_val", 11, 2, 0, true),
        db::flag("mat_tip", "0"),
        db::amount("mat_furn", 11, 2, 0, true),
        db::amount("mat_proc", 5, 2, 0, true),
        db::amount("mat_val", 11, 2, 0, true),
        db::amount("sup_val", 11, 2, 0, true),
        db::amount("pret_mac", 11, 2, 0, true),
        db::amount("man_tert_pret", 11, 2, 0, true),
        db::amount("man_tert_proc", 5, 2, 0, true),
        db::amount("man_tert", 11, 2, 0, true),
        db::amount("pret", 11, 2, 0, true),
        db::amount("cor_pret", 11, 2, 0, true),
        db::amount("pret_TER", 11, 2, 0, true),
        db::text("echip", 3, "0", true),
        db::int16("nr_ore", 0, true),
    };
}

// The fourth supplier of a brokering row, the same in the offer and the order twin.
Columns fourthSupplier()
{
    // The names continue furn1 to furn3, and the price has the four decimals that step 2 gave
    // those three.
    return {
        db::text("furn4_den", 40, "0", true),
        db::amount("furn4_pret", 11, 4, 0, true),
        db::amount("furn4_proc", 5, 2, 0, true),
        db::amount("furn4_val", 11, 2, 0, true),
    };
}

Step step9()
{
    // The key is that of the document, so an order has at most one row here.
    db::TableDef supliment = yearlyTable("Comenzi_supliment",
                                         docKey() + Columns{
                                                        db::text("soc_fact", 13, "0", true),
                                                        db::text("print_martor", 100, "0", true),
                                                    },
                                         docKeyColumns());
    supliment.large = true;

    // The item name is unique within a billing company, which copyInvoiceTemplate relies on. The
    // defaults of 0 for both positions and "N" for detaliu matter too: step 14 inserts rows that
    // name neither.
    db::TableDef coord = plainTable("Coord_FF_A4_soc",
                                    {
                                        db::text("soc_fact", 13, {}, true),
                                        db::text("denumire", 15, {}, true),
                                        db::text("continut", 20),
                                        db::amount("y", 5, 2, 0, true),
                                        db::amount("x", 5, 2, 0, true),
                                        db::flag("detaliu", "N"),
                                    },
                                    {"soc_fact", "denumire"});

    // The data function fills Coord_FF_A4_soc, so it can only run once the step's tables exist.
    return {9,
            "Order side table, billing company of invoices, per-company invoice coordinates",
            {supliment, coord},
            {addColumn("RFacturi", db::text("soc_fact", 13, "0", true))},
            [](StepContext& ctx) { copyInvoiceTemplate(ctx); }};
}

Step step10()
{
    return {10,
            "Exchange rate and due date items of the printed invoice",
            {},
            {},
            [](StepContext& ctx) {
                // Only name and fixed text are given, so position and kind come from the defaults
                // of the template table. If one of them is NULL, copyInvoiceTemplate passes the
                // item over.
                ctx.insertIfMissing("Coord_FF_A4", {"denumire", "continut"},
                                    {"Curs valutar", "Curs valutar"});
                ctx.insertIfMissing("Coord_FF_A4", {"denumire", "continut"},
                                    {"Data scadenta", "Data scadenta"});
                // Has to follow the two inserts, or the companies would not receive the new items.
                // What they got in step 9 stays as it is.
                copyInvoiceTemplate(ctx);
            }};
}

Step step11()
{
    // Each row covers a range from smin to smax. Only smin is in the key, so two ranges of one
    // company and year cannot start at the same value, but the key does not prevent them from
    // overlapping.
    db::TableDef man = yearlyTable("PMan_ter",
                                   yearKey() + Columns{
                                                   db::amount("smin", 7, 2, 0, true),
                                                   db::amount("smax", 7, 2, 0, true),
                                                   db::amount("fmici", 7, 4, 0, true),
                                                   db::amount("fmari", 7, 4, 0, true),
                                               },
                                   {"societate", "ex_fin", "smin"});
    // The mark is set before the table is copied into the list below; set later, it would be lost.
    man.carried = true;

    db::TableDef supliment = yearlyTable("PMan_ter_supliment",
                                         yearKey() + Columns{
                                                         db::amount("agentie_discount", 5, 2, 0, true),
                                                     },
                                         {"societate", "ex_fin"});
    supliment.carried = true;

    std::vector<db::TableDef> tables{man, supliment};
    // Order generation copies by position, so both twins come from one column list.
    append(tables, twinTables("TER", thermoTransferRow()));

    return {11,
            "Thermo-transfer labour prices and document rows; print font of the user settings",
            tables,
            {
                addColumn("RSetari", db::text("FontName", 30, "Arial", true)),
                addColumn("RSetari", db::amount("FontSize", 5, 2, 9, true)),
                addColumn("RSetari", db::flag("FontBold", "1")),
                addColumn("RSetari", db::flag("FontItalic", "0")),
            },
            [](StepContext& ctx) {
                // Step 7 had set this mark to "N". The materials mark stays "N", and if the
                // technology is not in the catalogue the statement changes nothing.
                ctx.exec("UPDATE Tehnologii SET manopera = ? WHERE tehnologie = ?",
                         {"D", "Termotransfer"});
            }};
}

Step step12()
{
    // One definition serves both twins, so the column cannot differ between offer and order.
    const db::ColumnDef suprPret = db::amount("supr_pret", 11, 2, 0, true);
    return {12,
            "Surface price of thermo-transfer",
            {},
            {
                addColumn("PMan_ter_supliment", db::amount("pret_cmp", 7, 4, 0, true)),
                addColumn("Comenzi_TER", suprPret),
                addColumn("Oferte_TER", suprPret),
            },
            {}};
}

Step step13()
{
    // Template and company table grow together, because copyInvoiceTemplate carries the text from
    // one to the other: 25 characters would fit the new template but not the old company column of
    // 20.
    const db::ColumnDef continut = db::text("continut", 30);
    return {13,
            "Longer fixed texts of the invoice items",
            {},
            {
                changeColumn("Coord_FF_A4", continut),
                changeColumn("Coord_FF_A4_soc", continut),
            },
            {}};
}

Step step14()
{
    return {14,
            "Sixth supplementary invoice item",
            {},
            {},
            [](StepContext& ctx) {
                // The companies get the item directly rather than through copyInvoiceTemplate, so
                // it reaches them whatever position the template row has. It starts at 0, 0 with
                // detaliu "N", the defaults from step 9.
                ctx.insertIfMissing("Coord_FF_A4", {"denumire"}, {"Suplimentar6"});
                for (const QString& company : ctx.companies())
                    ctx.insertIfMissing("Coord_FF_A4_soc", {"soc_fact", "denumire"},
                                        {company, "Suplimentar6"}, 2);
            }};
}

Step step15()
{
    const db::ColumnDef diverse = db::text("diverse", 200, {}, true);
    std::vector<Alteration> alters{
        changeColumn("Comenzi", diverse),
        changeColumn("Oferte", diverse),
        addColumn("RClienti", db::flag("comisionare", "1")),
    };
    // Two tables with four columns each add eight alterations to the three above. Both take the
    // columns in the same order, which keeps the twins alike for copying by position.
    for (const QString& table : {QString("Comenzi_INT"), QString("Oferte_INT")})
        for (const db::ColumnDef& c : fourthSupplier()) alters.push_back(addColumn(table, c));
    return {15,
            "Longer miscellaneous text of documents, client commission flag, fourth broker supplier",
            {},
            alters,
            {}};
}

Step step16()
{
    // The profit column is not in this list but among the alterations of the same step, so the
    // table has to be created before they are applied.
    db::TableDef furnizori = yearlyTable("RFurnizori",
                                         yearKey() + Columns{
                                                         db::text("furnizor", 13, {}, true),
                                                         db::text("denumire", 40, "0", true),
                                                     },
                                         {"societate", "ex_fin", "furnizor"});
    furnizori.carried = true;

    return {16,
            "Suppliers table and the commission flag of orders",
            {furnizori},
            {
                addColumn("RFurnizori", db::flag("profit", "0")),
                addColumn("Comenzi", db::flag("comis_LV", "0")),
            },
            {}};
}

Step step17()
{
    // The table comes from step 9. Rows already there start with de_executat "D" and tiparit "N".
    return {17,
            "Production flags of the order side table",
            {},
            {
                addColumn("Comenzi_supliment", db::flag("de_executat", "D")),
                addColumn("Comenzi_supliment", db::flag("tiparit", "N")),
            },
            {}};
}

Step step18()
{
    // Both numbers are stored as text of up to ten characters and start as "0", not as NULL.
    return {18,
            "Start and current receipt numbers of a company",
            {},
            {
                addColumn("RSocietati", db::text("plata_nr_inc", 10, "0", true)),
                addColumn("RSocietati", db::text("plata_nr_crt", 10, "0", true)),
            },
            {}};
}

}  // namespace

// Returns the steps in rising order, continuing after steps1to8. Moving one forward can break it:
// step 10, for instance, writes to the table that step 9 creates.
std::vector<Step> steps9to18()
{
    return {step9(), step10(), step11(), step12(), step13(),
            step14(), step15(), step16(), step17(), step18()};
}

}  // namespace schema
