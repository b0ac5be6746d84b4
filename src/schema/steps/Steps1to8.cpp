/*
 * Describes schema levels 1 to 8 as a list of steps, each holding its number, a text, the tables
 * to create, the alterations and, where rows must change too, a data function. Small builders
 * supply the column lists and table pairs, so that an order table and its offer twin come out with
 * the same shape. The steps lean on one another: level 6 widens a column that level 4 adds, and
 * level 7 renames a technology that level 4 inserts. The functions here only assemble the
 * description; SQL runs when a data function is called with a StepContext.
 */
#include "schema/BaseTables.h"
#include "schema/CatalogueParts.h"
#include "schema/Steps.h"

namespace schema {

namespace {

// A changed column keeps the default it had before the change: the server leaves it in place.
db::ColumnDef keepingDefault(const QString& table, db::ColumnDef column)
{
    // Built on the first call and shared by the later ones, because a single step asks for many
    // columns in a row.
    static const std::vector<db::TableDef> baseTables = base::allTables();
    for (const db::TableDef& t : baseTables) {
        // Table names match whatever their case, so a spelling that differs only in capitals still
        // finds its base table.
        if (t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
        // The default passed in is overwritten. For example, "culori" in step 2 arrives with an
        // empty default and leaves with the one of the base table.
        if (const db::ColumnDef* before = t.column(column.name))
            column.defaultValue = before->defaultValue;
    }
    // With no such table or column among the base tables, the column goes back as it came, with
    // the caller's own default. A column that a step added must therefore bring its default along.
    return column;
}

// Both twins get the same new shape in the same step.
void changeInTwins(std::vector<Alteration>& out, const QString& suffix, const db::ColumnDef& column)
{
    // The default is looked up for each side separately, since the two base tables need not agree
    // on it.
    for (const QString& side : {QStringLiteral("Comenzi_"), QStringLiteral("Oferte_")})
        out.push_back(changeColumn(side + suffix, keepingDefault(side + suffix, column)));
}

// A new column has no earlier default to keep, so unlike changeInTwins this passes the definition
// on untouched and the caller's default counts.
void addToTwins(std::vector<Alteration>& out, const QString& suffix, const db::ColumnDef& column)
{
    out.push_back(addColumn("Comenzi_" + suffix, column));
    out.push_back(addColumn("Oferte_" + suffix, column));
}

// Order table first, then its offer twin, as the step creates them.
std::vector<db::TableDef> ordersAndOffers(const QString& suffix, const Columns& columnsAfterKey)
{
    // twinTables returns the offer table first and the order table second, so the two are swapped
    // here.
    std::vector<db::TableDef> twins = twinTables(suffix, columnsAfterKey);
    return {twins[1], twins[0]};
}

// Builds a yearly table and sets its carried mark, which yearlyTable does not take as an argument.
// The steps below use it for code and price lists whose key starts with company and year; document
// rows are built through ordersAndOffers instead.
db::TableDef carriedYearly(const QString& name, const Columns& columns, const QStringList& key)
{
    db::TableDef t = yearlyTable(name, columns, key);
    t.carried = true;
    return t;
}

// Digital-printing finishing row: the quantity, fifteen operation codes with their prices, the labour.
Columns finishingColumns()
{
    // The list comes to 32 columns: the quantity, fifteen pairs and the labour. The numbers in the
    // names are not padded, so they run from fin1 and pret1 to fin15 and pret15, unlike those of
    // miscOperationColumns.
    Columns c{db::amount("cantitate", 9, 2).nn(0)};
    for (int n = 1; n <= 15; ++n) {
        c.push_back(db::text(QStringLiteral("fin%1").arg(n), 2));
        c.push_back(db::amount(QStringLiteral("pret%1").arg(n), 9, 4).nn(0));
    }
    // The same name and size appear in digitalPrintColumns and in the column that step 5 adds to
    // the TIP twins, so a change of precision has to reach all three.
    c.push_back(db::amount("man_fin", 11, 2).nn(0));
    return c;
}

// Columns of a digital-printing row after the document key. Both twins are made from this one
// list, which keeps names, sizes and order equal in the offer and the order. The codes har_tip,
// har_form, har_gros, film and taiere have two characters, like the keys of the catalogue tables
// in step 7, and must keep that length to match them.
Columns digitalPrintColumns()
{
    return {
        db::text("har_tip", 2).nn("0"),
        db::text("har_form", 2).nn("0"),
        db::text("har_gros", 2).nn("0"),
        db::amount("har_pret", 7, 4).nn(0),
        db::int32("nr_coli").nn(0),
        db::amount("prisoase", 5, 2).nn(0),
        db::amount("har_pretf", 11, 2).nn(0),
        db::text("film", 2).nn("0"),
        db::int32("nr_filme").nn(0),
        db::amount("film_sup", 6, 2).nn(0),
        db::amount("pret_film", 7, 4).nn(0),
        db::text("nr_culori", 3).nn("0"),
        db::int32("nr_formate").nn(0),
        db::amount("manopera", 7, 4).nn(0),
        db::text("cli_tip", 1).nn("F"),
        db::amount("cli_proc", 5, 2).nn(0),
        db::amount("cli_val", 11, 2).nn(0),
        db::text("taiere", 2).nn("0"),
        db::amount("pret_taiere", 7, 4).nn(0),
        db::amount("sup_val", 11, 2).nn(0),
        db::amount("pret_mac", 11, 2).nn(0),
        db::amount("man_tert_pret", 11, 2).nn(0),
        db::amount("man_tert_proc", 5, 2).nn(0),
        db::amount("man_tert", 11, 2).nn(0),
        db::amount("pret", 11, 2).nn(0),
        db::amount("cor_pret", 11, 2).nn(0),
        db::amount("pret_TIP", 11, 2).nn(0),
        db::text("echip", 3).nn("0"),
        db::int16("nr_ore").nn(0),
        db::amount("man_fin", 11, 2).nn(0),
    };
}

// Miscellaneous-operations row: fifteen operations, then the usual price columns. The operation
// codes have no default, so every insert names all fifteen.
Columns miscOperationColumns()
{
    Columns c;
    for (int n = 1; n <= 15; ++n) {
        // Pads the number to two digits with a zero: 3 gives "03" and so cant03, div03, pret03 and
        // man03, while 15 stays "15".
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        c.push_back(db::int32("cant" + nn).nn(0));
        c.push_back(db::text("div" + nn, 2, {}, true));
        c.push_back(db::amount("pret" + nn, 11, 2).nn(0));
        c.push_back(db::amount("man" + nn, 11, 2).nn(0));
    }
    // Seven closing columns follow the fifteen groups of four, which makes 67 in all.
    return c + Columns{
        db::amount("pret_man", 11, 2).nn(0),
        db::text("cli_tip", 1).nn("F"),
        db::amount("cli_proc", 5, 2).nn(0),
        db::amount("cli_val", 11, 2).nn(0),
        db::amount("pret", 11, 2).nn(0),
        db::amount("cor_pret", 11, 2).nn(0),
        db::amount("pret_DIV", 11, 2).nn(0),
    };
}

// A digital-paper nomenclature: a two-character code and its name.
db::TableDef paperNomenclature(const QString& name, const QString& code)
{
    // The code alone is the key, without company or year, so one list serves them all. The caller
    // names the code column, and that name must be the one the key uses.
    return plainTable(name,
                      {
                          db::text(code, 2, {}, true),
                          db::text("denumire", 20).nn("0"),
                      },
                      {code});
}

Step step2()
{
    Step s{2,
           "Longer colour texts, unique invoice numbers, four-decimal supplier prices, "
           "difficult-object surcharge",
           {},
           {},
           {}};
    for (const QString& t : {QStringLiteral("Comenzi"), QStringLiteral("Oferte")})
        s.alters.push_back(changeColumn(t, keepingDefault(t, db::text("culori", 200, {}, true))));
    // The four columns are unique only together: the same number may come back under another
    // series, year or company, but not twice within one series.
    s.alters.push_back(
        addIndex("RFacturi", {"IX_RFacturi_3", {"societate", "ex_fin", "serie_doc", "nr_doc"}, true}));
    // The empty default here is only a placeholder, which keepingDefault replaces with that of the
    // base table.
    const db::ColumnDef invoicePrice = db::amount("pret", 10, 4, {}, true);
    s.alters.push_back(changeColumn("RFacturi_poz", keepingDefault("RFacturi_poz", invoicePrice)));

    // Supplier prices of materials and brokering: the orders first, then the offers.
    const std::vector<std::pair<QString, QString>> supplierPrices{
        {"DEC", "mat_furn"},
        {"INT", "furn1_pret"},
        {"INT", "furn2_pret"},
        {"INT", "furn3_pret"},
        {"OBI", "mat_furn"},
        {"SER_car", "mat_furn"},
        {"SER_msa", "mat_furn"},
        {"TAI", "mat_furn"},
        {"TAM", "mat_furn"},
    };
    // Nine columns on two sides give eighteen changes. INT appears three times because a brokering
    // row holds a price for each of three suppliers. Size 11 with four decimals leaves seven
    // digits before the point.
    for (const QString& side : {QStringLiteral("Comenzi_"), QStringLiteral("Oferte_")})
        for (const auto& [suffix, column] : supplierPrices)
            s.alters.push_back(changeColumn(
                side + suffix, keepingDefault(side + suffix, db::amount(column, 11, 4, {}, true))));

    s.alters.push_back(addColumn("PMan_tam_supliment", db::amount("dim_ob_dificile", 5, 2).nn(0)));
    return s;
}

Step step4()
{
    Step s{4, "Technology catalogue, technologies used per company and year, design file of orders",
           {}, {}, {}};
    // The key of the second table includes the technology, so a company has one row per technology
    // and year, and folosit says whether it is used. The names are the link between the two
    // tables, which is why step 7 has to rename in both.
    s.creates = {
        plainTable("Tehnologii", {db::text("tehnologie", 25, {}, true)}, {"tehnologie"}),
        carriedYearly("RSocietati_tehnologii",
                      yearKey() + Columns{
                                      db::text("tehnologie", 25, {}, true),
                                      db::flag("folosit", "D"),
                                  },
                      {"societate", "ex_fin", "tehnologie"}),
    };
    // Only the order table gets this column; the offer table does not. Step 6 later widens it to
    // 100 characters.
    s.alters = {addColumn("Comenzi", db::text("fisier_design", 50).nn("0"))};
    s.data = [](StepContext& ctx) {
        // The offset technology comes in under its first name; step 7 renames it.
        for (const char* name : {"Decalcomanie", "Diverse obiecte", "Intermediere", "Serigrafie carusel",
                                 "Serigrafie man./semiaut.", "Taiere", "Tampografie", "Tiparire",
                                 "Tipar digital", "Cutter-Plotter", "Operatii diverse", "Plotter",
                                 "Termotransfer"})
            ctx.insertIfMissing("Tehnologii", {"tehnologie"}, {QString::fromLatin1(name)});
        // Of the two new tables only the one kept by company and year is entered in CTabele.
        ctx.insertIfMissing("CTabele", {"tabel"}, {"RSocietati_tehnologii"});
    };
    return s;
}

Step step5()
{
    Step s{5, "Finishing operations of digital printing, invoice rows of the commission report",
           {}, {}, {}};
    db::TableDef finishing = carriedYearly("PMan_tip_dig",
                                           yearKey() + Columns{
                                                           db::text("finisare", 2, {}, true),
                                                           db::text("denumire", 20).nn("0"),
                                                           db::amount("pret", 7, 4).nn(0),
                                                       },
                                           {"societate", "ex_fin", "finisare"});
    // A name stands for one operation within a company and year, like its code.
    finishing.indexes.push_back({"IX_PMan_tip_dig_1", {"societate", "ex_fin", "denumire"}, true});
    // The list takes a copy of the table, so the unique index has to be added before this line;
    // added afterwards, it would not reach the step.
    s.creates = {finishing};
    append(s.creates, ordersAndOffers("TIP_fin", finishingColumns()));
    // No key is given, so several rows may carry the same UID or the same document. Date, series
    // and number have no default and must be named on insert.
    s.creates.push_back(plainTable("R_RaportComis_Fact",
                                   {
                                       db::text("UID", 8).nn("0"),
                                       db::date("data_doc", {}, true),
                                       db::text("serie_doc", 5, {}, true),
                                       db::text("nr_doc", 10, {}, true),
                                       db::amount("valoare", 13, 2).nn(0),
                                   }));
    // The labour amount of the finishing row gets a column of the same name and size in the TIP
    // row.
    addToTwins(s.alters, "TIP", db::amount("man_fin", 11, 2).nn(0));
    return s;
}

Step step7()
{
    Step s{7, "Digital printing, offset renamed, labour and material marks of the catalogue",
           {}, {}, {}};
    s.creates = {
        paperNomenclature("PHartie_tip_dig", "tip"),
        paperNomenclature("PHartie_format_dig", "format"),
        paperNomenclature("PHartie_grosime_dig", "gros"),
        carriedYearly("PHartie_pret_dig",
                      yearKey() + Columns{
                                      db::text("tip", 2, {}, true),
                                      db::text("format", 2, {}, true),
                                      db::text("gros", 2, {}, true),
                                      db::amount("pret", 7, 4).nn(0),
                                  },
                      {"societate", "ex_fin", "tip", "format", "gros"}),
        carriedYearly("PFilm_dig",
                      yearKey() + Columns{
                                      db::text("film", 2, {}, true),
                                      db::text("denumire", 20).nn("0"),
                                      db::amount("pret", 7, 4).nn(0),
                                  },
                      {"societate", "ex_fin", "film"}),
        carriedYearly("PTaiere_dig",
                      yearKey() + Columns{
                                      db::text("tai", 2, {}, true),
                                      db::text("denumire", 20).nn("0"),
                                      db::amount("pret", 7, 4).nn(0),
                                  },
                      {"societate", "ex_fin", "tai"}),
    };
    // Only the price table combines all three paper codes with a company and year, so it alone is
    // handed on. The loop has to come after the list is filled, because it changes the copies
    // stored there.
    for (db::TableDef& t : s.creates)
        if (t.name == QLatin1String("PHartie_pret_dig")) pricesOfSharedCodes(t, {}, {"tip", "format", "gros"});
    // One row per quantity, with eight prices side by side, cul1 to cul8. The quantity is part of
    // the key, so a company cannot have two rows for the same quantity in a year.
    Columns colourLabour = yearKey() + Columns{db::int32("cantitate").nn(0)};
    for (int n = 1; n <= 8; ++n)
        colourLabour.push_back(db::amount(QStringLiteral("cul%1").arg(n), 7, 4).nn(0));
    s.creates.push_back(
        carriedYearly("PMan_tip_cul_dig", colourLabour, {"societate", "ex_fin", "cantitate"}));
    s.creates.push_back(carriedYearly("PMan_tip_supliment_dig",
                                      yearKey() + Columns{db::amount("agentie_discount", 5, 2).nn(0)},
                                      {"societate", "ex_fin"}));
    // A digital paper, film or cutting code is kept while a sheet holds it: paper codes are
    // shared by every company and year, films and cuttings are a company and year's own.
    std::vector<db::TableDef> digitalRows = ordersAndOffers("TIP_dig", digitalPrintColumns());
    for (db::TableDef& t : digitalRows) {
        // The index name is made of table and column, for example IX_Comenzi_TIP_dig_har_tip, so
        // the twins do not share index names. The paper codes are indexed alone, because a search
        // for their use spans all companies and years.
        for (const char* column : {"har_tip", "har_form", "har_gros"})
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_%2").arg(t.name, QLatin1String(column)),
                                            {QLatin1String(column)}));
        // Here company and year lead the index, as they do in the keys of PFilm_dig and
        // PTaiere_dig.
        for (const char* column : {"film", "taiere"})
            t.indexes.push_back(lookupIndex(QStringLiteral("IX_%1_%2").arg(t.name, QLatin1String(column)),
                                            {"societate", "ex_fin", QLatin1String(column)}));
    }
    // The rows are copied into the step only now, after their five indexes each have been added.
    append(s.creates, digitalRows);

    changeInTwins(s.alters, "TIP", db::amount("har_pret", 7, 4, {}, true));
    // Both flags start as "D", so the data function below only has to mark the exceptions with
    // "N". It writes to these columns and therefore needs the alterations done first.
    s.alters.push_back(addColumn("Tehnologii", db::flag("manopera", "D")));
    s.alters.push_back(addColumn("Tehnologii", db::flag("materiale", "D")));
    // The offer table comes first here, the reverse of changeInTwins. Each table has both of its
    // columns changed before the next one is touched.
    for (const QString& side : {QStringLiteral("Oferte_SER_msa"), QStringLiteral("Comenzi_SER_msa")}) {
        s.alters.push_back(changeColumn(side, keepingDefault(side, db::text("nr_culori", 2, {}, true))));
        const db::ColumnDef filmSurface = db::amount("film_sup", 7, 2, {}, true);
        s.alters.push_back(changeColumn(side, keepingDefault(side, filmSurface)));
    }

    s.data = [](StepContext& ctx) {
        // The price hubs join the catalogue and the companies' lists on the name, so both change
        // together. Where the new name is already there, the old row is the duplicate and goes.
        ctx.exec("UPDATE Tehnologii SET tehnologie=? WHERE tehnologie=? "
                 "AND NOT EXISTS (SELECT 1 FROM Tehnologii WHERE tehnologie=?)",
                 {"Tipar offset", "Tiparire", "Tipar offset"});
        // If the update above renamed the row, nothing is left to delete. If "Tipar offset"
        // already existed, the update matched nothing and this removes the leftover "Tiparire".
        // The delete must stay second, or the row would be gone before it could be renamed.
        ctx.exec("DELETE FROM Tehnologii WHERE tehnologie=?", {"Tiparire"});
        // The check is made per company and year: one that has only the old name gets it renamed,
        // while one that has both keeps its "Tipar offset" row, including its folosit value.
        ctx.exec("UPDATE RSocietati_tehnologii SET tehnologie=? WHERE tehnologie=? "
                 "AND NOT EXISTS (SELECT 1 FROM RSocietati_tehnologii o "
                 "WHERE o.societate=RSocietati_tehnologii.societate "
                 "AND o.ex_fin=RSocietati_tehnologii.ex_fin AND o.tehnologie=?)",
                 {"Tipar offset", "Tiparire", "Tipar offset"});
        ctx.exec("DELETE FROM RSocietati_tehnologii WHERE tehnologie=?", {"Tiparire"});

        for (const char* name : {"Decalcomanie", "Operatii diverse", "Serigrafie carusel", "Taiere",
                                 "Tampografie"})
            ctx.exec("UPDATE Tehnologii SET materiale=? WHERE tehnologie=?",
                     {"N", QString::fromLatin1(name)});
        // These two lose both marks. Step 11 gives "Termotransfer" its labour mark back once its
        // labour prices exist.
        for (const char* name : {"Intermediere", "Termotransfer"})
            ctx.exec("UPDATE Tehnologii SET manopera=?, materiale=? WHERE tehnologie=?",
                     {"N", "N", QString::fromLatin1(name)});
    };
    return s;
}

Step step8()
{
    Step s{8, "Miscellaneous operations: their list, agency discount and offer and order rows",
           {}, {}, {}};
    // The name may repeat within a company and year, since its index is a plain lookup one; only
    // the code is unique. In step 5 the finishing names are unique as well.
    db::TableDef operations = carriedYearly("PMan_div",
                                            yearKey() + Columns{
                                                            db::text("div", 2, {}, true),
                                                            db::text("denumire", 40).nn("0"),
                                                        },
                                            {"societate", "ex_fin", "div"});
    // The sheets offer the operations by name, and a save looks for the name among the others.
    operations.indexes.push_back(lookupIndex("IX_PMan_div_denumire", {"societate", "ex_fin", "denumire"}));
    s.creates = {
        operations,
        carriedYearly("PMan_div_supliment",
                      yearKey() + Columns{db::amount("agentie_discount", 5, 2).nn(0)},
                      {"societate", "ex_fin"}),
    };
    // Fifteen operations sit side by side in one row, so a sixteenth would need new columns in
    // both twins.
    append(s.creates, ordersAndOffers("DIV", miscOperationColumns()));
    return s;
}

}  // namespace

// Returns the steps in rising order of level, which they need because later ones alter what
// earlier ones create. Level 1 is present though empty, so the numbers run without a gap. In level
// 6 the default "0" of fisier_design is written out, because the column comes from level 4 and its
// default there is the one to keep.
std::vector<Step> steps1to8()
{
    return {
        {1, "Nothing: the first level brings no change", {}, {}, {}},
        step2(),
        {3,
         "Supplier discount of a company",
         {},
         {addColumn("RSocietati", db::amount("disc_furn", 5, 2).nn(0))},
         {}},
        step4(),
        step5(),
        {6,
         "Orders ready to be invoiced, longer design file names",
         {},
         {
             addColumn("Comenzi", db::flag("de_facturat", "N")),
             changeColumn("Comenzi", db::text("fisier_design", 100).nn("0")),
         },
         {}},
        step7(),
        step8(),
    };
}

}  // namespace schema
