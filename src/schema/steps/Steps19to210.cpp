/*
 * Defines the upgrade steps numbered 19 to 210. Each step function fills a Step with its number, a
 * description and the parts it needs: tables to create, alterations to existing tables, and a data
 * function that is called later with a StepContext. The helpers before them build the column lists
 * and table definitions. steps19to210() hands the steps over in ascending order, which matters
 * because later steps build on earlier ones: step 203 adds a row to the table that step 21
 * creates.
 */
#include "schema/Steps.h"

#include "schema/CatalogueParts.h"

using namespace db;

namespace schema {

namespace {

// Slot numbers of the profit columns: "01" to "09", then the plain number.
QString slot(int n)
{
    // Width 2, base 10, padded with zeros: 7 gives "07" and 14 gives "14". Column names and
    // modality codes both come from here, so a change of format would break the match between
    // them.
    return QString("%1").arg(n, 2, 10, QChar('0'));
}

// A money column of the monthly profit table.
ColumnDef profitAmount(const QString& name)
{
    return amount(name, 11, 2).nn(0);
}

// Builds one wide row that holds a month's profit, with repeated column groups in place of child
// rows. Beyond the yearKey() columns there are 213: the month, 2 for the firm, 30 x 3 for agents,
// 25 x 3 for suppliers, 15 x 2 for modalities and 15 totals. A further agent or supplier therefore
// needs new columns, not just a new row.
Columns profitColumns()
{
    Columns c = yearKey() + Columns{
        int16("luna", {}, true),
        profitAmount("firma_val"),
        profitAmount("firma_man"),
    };
    // Thirty agent slots: the agents' window accepts codes up to "30" and the agent layout prints 30.
    for (int n = 1; n <= 30; ++n) {
        // The three columns of a slot share its suffix: slot 7 gives agent_val_07, agent_man_07
        // and agent_nume_07.
        c.push_back(profitAmount("agent_val_" + slot(n)));
        c.push_back(profitAmount("agent_man_" + slot(n)));
        c.push_back(text("agent_nume_" + slot(n), 40).nn("0"));
    }
    // Suppliers get 25 slots, though the two characters of RFurnizori.cod_profit could hold a
    // higher number; a code above "25" has no columns here.
    for (int n = 1; n <= 25; ++n) {
        c.push_back(profitAmount("furnizor_val_" + slot(n)));
        c.push_back(profitAmount("furnizor_man_" + slot(n)));
        c.push_back(text("furnizor_nume_" + slot(n), 40).nn("0"));
    }
    // Modalities have no "val" column, only "man" and the name. Steps 21 and 203 insert the codes
    // 01 to 14, so slot 15 is still free. The name length of 25 equals that of
    // Modalitati.denumire.
    for (int n = 1; n <= 15; ++n) {
        c.push_back(profitAmount("mod_man_" + slot(n)));
        c.push_back(text("mod_nume_" + slot(n), 25).nn("0"));
    }
    // The totals carry no slot suffix, which keeps the total mod_man apart from mod_man_01 to
    // mod_man_15.
    for (const char* total : {
             "vanzari_val",
             "vanzari_man",
             "productie_val",
             "productie_man",
             "agentie_val",
             "agentie_man",
             "client_final_val",
             "client_final_man",
             "agenti_val",
             "agenti_man",
             "furnizori_val",
             "furnizori_man",
             "mod_man",
             "clienti_val",
             "clienti_man",
         })
        c.push_back(profitAmount(total));
    return c;
}

// Step 203 passes this list to twinTables, so the offer table and the order table get the same
// columns from one place. A database already at level 203 or above does not run that step again,
// so a column it still lacks needs a step of its own.
Columns resinRowColumns()
{
    return {
        amount("cantitate", 9, 2).nn(0),
        amount("supr", 7, 2).nn(0),
        amount("supr_pret", 11, 2).nn(0),
        amount("diferenta", 11, 2).nn(0),
        amount("pret_man", 11, 2).nn(0),
        flag("cli_tip", "F"),
        amount("cli_proc", 5, 2).nn(0),
        amount("cli_val", 11, 2).nn(0),
        flag("mat_tip", "0"),
        amount("mat_furn", 11, 2).nn(0),
        amount("mat_proc", 5, 2).nn(0),
        amount("mat_val", 11, 2).nn(0),
        amount("sup_val", 11, 2).nn(0),
        amount("pret_mac", 11, 2).nn(0),
        amount("man_tert_pret", 11, 2).nn(0),
        amount("man_tert_proc", 5, 2).nn(0),
        amount("man_tert", 11, 2).nn(0),
        amount("pret", 11, 2).nn(0),
        amount("cor_pret", 11, 2).nn(0),
        amount("pret_RAS", 11, 2).nn(0),
        text("echip", 3).nn("0"),
        int16("nr_ore").nn(0),
    };
}

// Marks the definition as carried before it is returned, for tables created by a step in this
// list. Tables that existed before are registered by name in CTabele instead, as steps 19 and 20
// do.
TableDef carriedYearly(const QString& name, const Columns& columns, const QStringList& key)
{
    TableDef t = yearlyTable(name, columns, key);
    t.carried = true;
    return t;
}

// Changes no table structure: it only adds ten table names to CTabele, each looked up by its name
// first so that a repeated run adds no second row.
Step step19()
{
    Step s;
    s.number = 19;
    s.what = "Thermo-transfer, miscellaneous-operations and digital-printing price tables carried into a new year";
    // The function captures nothing, because it is stored in the step and called long after
    // step19() has returned. Whatever it needs from the database has to come through ctx.
    s.data = [](StepContext& ctx) {
        for (const char* table : {"PMan_ter", "PMan_ter_supliment", "PMan_div", "PMan_div_supliment",
                                  "PMan_tip_dig", "PMan_tip_supliment_dig", "PMan_tip_cul_dig",
                                  "PTaiere_dig", "PFilm_dig", "PHartie_pret_dig"})
            ctx.insertIfMissing("CTabele", {"tabel"}, {QString(table)});
    };
    return s;
}

// Adds furnizor1 to furnizor4 to both brokering tables and puts a name index on the supplier table
// between them. The alterations are appended in that order, nine in all: four columns, the index,
// four columns.
Step step20()
{
    Step s;
    s.number = 20;
    s.what = "Supplier codes on brokering rows; supplier names unique per company and year; suppliers carried";
    // Holds a reference to the local s, so it may be called only inside this function. Storing it
    // in the step, as is done with s.data, would leave the reference dangling.
    auto suppliers = [&s](const QString& table) {
        for (int n = 1; n <= 4; ++n)
            s.alters.push_back(addColumn(table, text("furnizor" + QString::number(n), 13).nn("0")));
    };
    suppliers("Comenzi_INT");
    // The company and the year come before the name in the key, so the same supplier name may
    // occur again in another year. Carrying suppliers into a new year depends on that.
    s.alters.push_back(
        addIndex("RFurnizori", {"IX_RFurnizori_1", {"societate", "ex_fin", "denumire"}, true}));
    suppliers("Oferte_INT");
    s.data = [](StepContext& ctx) { ctx.insertIfMissing("CTabele", {"tabel"}, {QString("RFurnizori")}); };
    return s;
}

// Profit modalities 01 to 13; 14 arrives with resin coating.
const char* const modalities[] = {
    "Agende+calendare", "Comision",     "Decalcomanie", "Diverse manopere", "Grafica",
    "Intermediere",     "Mouse-pad",    "Serigrafie",   "Taiere",           "Tampografie",
    "Termotransfer",    "Tipar digital", "Tipar offset",
};

// Creates the modality table and fills it in the same step, so the table has to exist before the
// data function is called. Step 203 adds code 14 to it later.
Step step21()
{
    Step s;
    s.number = 21;
    s.what = "Profit modality catalogue, codes 01 to 13";
    s.creates = {plainTable("Modalitati",
                            {
                                text("cod", 2, {}, true),
                                text("denumire", 25, {}, true),
                            },
                            {"cod"})};
    s.data = [](StepContext& ctx) {
        // The code is the position in the array: the first name gets "01" and "Tipar offset", the
        // thirteenth, gets "13". Inserting or sorting names would give the later ones different
        // codes, so a new modality belongs in a new step, as with code 14.
        int n = 0;
        for (const char* name : modalities)
            ctx.insertIfMissing("Modalitati", {"cod", "denumire"}, {slot(++n), QString(name)});
    };
    return s;
}

// Creates the table for monthly profit and gives agents and suppliers the code that picks their
// slot. That code has two characters, the width that slot() produces.
Step step22()
{
    Step s;
    s.number = 22;
    s.what = "Monthly profit table; profit slot codes of agents and suppliers";
    // One row for each company, year and month. It is built with yearlyTable and not
    // carriedYearly, so the carried mark is not set here.
    s.creates = {yearlyTable("Profit_lunar", profitColumns(), {"societate", "ex_fin", "luna"})};
    s.alters = {
        addColumn("RAgenti", text("cod_profit", 2).nn("0")),
        addColumn("RFurnizori", text("cod_profit", 2).nn("0")),
    };
    return s;
}

// Brings in resin coating as a whole: two price tables, the offer and order rows, a modality and a
// technology. It relies on step 21 for the Modalitati table, so it must stay behind that step.
Step step203()
{
    Step s;
    s.number = 203;
    s.what = "Resin coating: modality, technology, price tables and offer/order rows";
    // Element 0 is the offer table and element 1 the order table; the list below takes them in
    // reverse.
    const std::vector<TableDef> rows = twinTables("RAS", resinRowColumns());
    // PMan_ras has the quantity in its key, so a company can hold many price rows in a year.
    // PMan_ras_supliment is keyed by company and year alone and holds one row for each pair.
    s.creates = {
        carriedYearly("PMan_ras",
                      yearKey() + Columns{
                          int32("cantitate").nn(0),
                          amount("pret", 7, 4).nn(0),
                      },
                      {"societate", "ex_fin", "cantitate"}),
        carriedYearly("PMan_ras_supliment",
                      yearKey() + Columns{
                          amount("agentie_discount", 5, 2).nn(0),
                          amount("pret_cmp", 7, 4).nn(0),
                      },
                      {"societate", "ex_fin"}),
        rows[1],  // the order table is created before its offer twin
        rows[0],
    };
    // slot(14) gives "14", the number after the thirteen codes of step 21.
    s.data = [](StepContext& ctx) {
        ctx.insertIfMissing("Modalitati", {"cod", "denumire"}, {slot(14), QString("Acoperire cu rasina")});
        ctx.insertIfMissing("Tehnologii", {"tehnologie", "manopera", "materiale"},
                            {QString("Acoperire cu rasina"), QString("D"), QString("N")});
    };
    return s;
}

// Only adds columns, so it sets neither tables to create nor a data function. The same shape is
// used by step 208.
Step step204()
{
    Step s;
    s.number = 204;
    s.what = "Meeting flag on client contacts; month count per contact type";
    s.alters = {
        addColumn("RContacte", flag("atent_intalnire", "D")),
        addColumn("RTipContact", int16("nr_luni").nn(6)),
    };
    return s;
}

// Creates the table of contacts with prospects and adds the month counts and attention flags. The
// definition is kept in a local variable because indexes are added to it afterwards.
Step step206()
{
    Step s;
    s.number = 206;
    s.what = "Attention month counts and flags for clients and prospects; contacts with prospects";
    // nr_crt closes the key, so one agent can record several contacts with the same client on the
    // same date. Without it the second contact of the day would be refused as a duplicate.
    TableDef contacts = yearlyTable("RContacte_prospecti",
                                    yearKey() + Columns{
                                        // A small integer here: the key holds the recording agent's code.
                                        int16("agent").nn(0),
                                        text("client", 13).nn("0"),
                                        date("data_crt", {}, true),
                                        text("contact_crt", 5).nn("1"),
                                        text("obs1", 200),
                                        date("data_urm"),
                                        text("contact_urm", 5),
                                        text("obs2", 200),
                                        int16("nr_crt").nn(1),
                                    },
                                    {"societate", "ex_fin", "agent", "client", "data_crt", "nr_crt"});
    // Covers the key columns except nr_crt and is not unique, since several contacts may share
    // those five values.
    contacts.indexes.push_back(
        {"IX_RContacte_prospecti_1", {"societate", "ex_fin", "agent", "client", "data_crt"}, false});
    contacts.large = true;
    // Made at the program's level: numbering and a conversion read a prospect's contacts
    // whatever their agent, and a contact type is kept while a contact names it.
    contacts.indexes.push_back(
        lookupIndex("IX_RContacte_prospecti_client", {"societate", "ex_fin", "client", "data_crt", "nr_crt"}));
    // Takes the name from the definition itself, so the index follows if the table name changes.
    contacts.indexes.push_back(codeOrderIndex(contacts.name));
    // An agent's activity in date order, either way.
    contacts.indexes.push_back(lookupIndex("IX_RContacte_prospecti_agent",
                                           {"societate", "ex_fin", "agent", "data_crt", "nr_crt", "client"}));
    // A contact names a type in two places, contact_crt and contact_urm. Each has its own index,
    // because one index on both columns would not help a search on the second alone.
    contacts.indexes.push_back(lookupIndex("IX_RContacte_prospecti_tip", {"contact_crt"}));
    contacts.indexes.push_back(lookupIndex("IX_RContacte_prospecti_tip_urm", {"contact_urm"}));
    // Copies the definition into the step, so an index added to contacts after this line would be
    // lost.
    s.creates = {contacts};
    s.alters = {
        addColumn("RSetari", int16("nr_luni_clienti").nn(0)),
        addColumn("RSetari", int16("nr_luni_prospecti").nn(0)),
        addColumn("RClienti", flag("atent_client", "D")),
        addColumn("RProspecti", flag("atent_client", "D")),
    };
    return s;
}

// Widens the company record for further document series, identity and bank data, and creates the
// two work tables for printing. Of its 24 alterations, 23 go to RSocietati and one to RSetari.
Step step207()
{
    Step s;
    s.number = 207;
    s.what = "Invoice and receipt series 2 and 3, company identity and bank data, invoice printing mode, "
             "document print work tables";
    // Pairs of column name and text length, turned into alterations by the loop below. The list
    // adds plata_serie without a number as well as series 2 and 3, while for invoices it adds only
    // 2 and 3.
    const std::pair<const char*, int> companyColumns[] = {
        {"fact_serie2", 5},
        {"fact_nr_inc2", 10},
        {"fact_nr_crt2", 10},
        {"fact_serie3", 5},
        {"fact_nr_inc3", 10},
        {"fact_nr_crt3", 10},
        {"plata_serie", 5},
        {"plata_serie2", 5},
        {"plata_nr_inc2", 10},
        {"plata_nr_crt2", 10},
        {"plata_serie3", 5},
        {"plata_nr_inc3", 10},
        {"plata_nr_crt3", 10},
        {"regcom", 25},
        {"cui", 13},
        {"adresa", 50},
        {"localitate", 50},
        {"judet_sector", 50},
        {"banca1", 50},
        {"cont_banca1", 30},
        {"banca2", 50},
        {"cont_banca2", 30},
        {"expl_fact", 200},
    };
    for (const auto& [name, length] : companyColumns)
        s.alters.push_back(addColumn("RSocietati", text(name, length).nn("0")));
    s.alters.push_back(addColumn("RSetari", flag("facturare", "I")));

    // The header table is keyed by UID alone; the positions table starts its key with UID_tert, of
    // the same length 8, and adds date, series, number and nr_crt to tell the lines apart. Series
    // and number have lengths 5 and 10 in both tables, so a change on one side has to be made on
    // the other. Both are plain tables without the yearKey() columns: ex_fin is an ordinary column
    // of the header.
    s.creates = {
        plainTable("R_Raport_DOC_Antet",
                   {
                       text("UID", 8, {}, true),
                       text("societate", 13, {}, true),
                       text("ex_fin", 4).nn("0"),
                       text("denumire", 50).nn("0"),
                       text("reg_com_furn", 25).nn("0"),
                       text("localitate", 50).nn("0"),
                       text("adresa_soc", 50).nn("0"),
                       text("judet_sector", 50).nn("0"),
                       text("denumire_banca1", 50).nn("0"),
                       text("cont_banca1", 30).nn("0"),
                       date("data_doc", {}, true),
                       text("serie_doc", 5).nn("0"),
                       text("nr_doc", 10).nn("0"),
                       text("cod_tert", 13).nn("0"),
                       text("denumire_tert", 40).nn("0"),
                       text("reg_com_cli", 25).nn("0"),
                       text("adresa", 50).nn("0"),
                       text("localitate_tert", 50).nn("0"),
                       text("judet_tert", 50).nn("0"),
                       text("denumire_banca1_tert", 50).nn("0"),
                       text("cont_banca1_tert", 30).nn("0"),
                       amount("valoare", 15, 2).nn(0),
                       amount("valoare_tva", 15, 2).nn(0),
                       amount("total", 15, 2).nn(0),
                       date("data_scadenta"),
                       text("cod_unic", 13).nn("0"),
                       text("nume_resp", 30).nn("0"),
                       text("cnp", 15).nn("0"),
                       text("ci", 15).nn("0"),
                       text("nume_resp_exp", 30).nn("0"),
                       text("ci_exp", 15).nn("0"),
                       text("mijloc_transport", 20).nn("0"),
                       text("text_suplim", 200),
                       text("cod_unic_soc", 13).nn("0"),
                       text("cod_TVA_soc", 15).nn("0"),
                       text("cod_TVA", 15).nn("0"),
                       text("denumire_banca2", 50).nn("0"),
                       text("cont_banca2", 30).nn("0"),
                   },
                   {"UID"}),
        plainTable("R_Raport_DOC_Pozitii",
                   {
                       text("UID_tert", 8, {}, true),
                       date("data_doc_poz", {}, true),
                       text("serie_doc_poz", 5, {}, true),
                       text("nr_doc_poz", 10, {}, true),
                       int16("nr_crt"),
                       text("denumire_poz", 50),
                       text("um", 4),
                       amount("cantitate", 9, 2).nn(1),
                       amount("pret", 12, 4).nn(0),
                       amount("valoare_poz", 15, 2).nn(0),
                       amount("cota_tva", 5, 2).nn(0),
                       amount("valoare_tva_poz", 15, 2).nn(0),
                       text("adres1", 100).nn("0"),
                   },
                   {"UID_tert", "data_doc_poz", "serie_doc_poz", "nr_doc_poz", "nr_crt"}),
    };
    return s;
}

Step step208()
{
    Step s;
    s.number = 208;
    s.what = "Company's dispatch delegate";
    s.alters = {
        addColumn("RSocietati", text("exp_nume", 40).nn("0")),
        addColumn("RSocietati", text("exp_prenume", 40).nn("0")),
        addColumn("RSocietati", text("exp_ci", 15).nn("0")),
        addColumn("RSocietati", text("exp_transp", 15).nn("0")),
    };
    return s;
}

// Adds the position of one printed item, first to the template table and then for each company.
// With no companies, only the template row is added.
Step step209()
{
    Step s;
    s.number = 209;
    s.what = "Print position of the copy number on pre-printed invoices, template and every company";
    s.data = [](StepContext& ctx) {
        // The order follows the column lists below: name, printed text, y 3.5 and x 10. Putting
        // the company in front of it gives the five values of the second insert.
        const QVariantList item = {QString("Exemplar"), QString("Exemplarul"), 3.5, 10};
        // The insert for companies ends with 2, so only the first two columns, soc_fact and
        // denumire, decide whether a row exists. If y and x were compared too, a company that had
        // moved the item would get a second row.
        ctx.insertIfMissing("Coord_FF_A4", {"denumire", "continut", "y", "x"}, item);
        // A company that already placed the item keeps its own position.
        for (const QString& company : ctx.companies())
            ctx.insertIfMissing("Coord_FF_A4_soc", {"soc_fact", "denumire", "continut", "y", "x"},
                                QVariantList{company} + item, 2);
    };
    return s;
}

// Creates the worker table, marked as carried. The year is part of the key, so a worker has a
// separate row in each year and keeps the same number in lucrator. data_angaj and data_incet are
// text of length 10, unlike the date columns of steps 206 and 207.
Step step210()
{
    Step s;
    s.number = 210;
    s.what = "Production workers";
    s.creates = {carriedYearly("RLucratori",
                               yearKey() + Columns{
                                   int16("lucrator", {}, true),
                                   text("nume", 40, {}, true),
                                   text("prenume", 40, {}, true),
                                   text("data_angaj", 10),
                                   text("data_incet", 10),
                                   flag("nivel", "N"),
                                   text("diverse", 100).nn("0"),
                               },
                               {"societate", "ex_fin", "lucrator"})};
    return s;
}

}  // namespace

// Builds the steps anew on each call, in ascending number. The numbers jump from 22 to 203 and
// from 204 to 206, so a step has to be found by its number and not by its place in the list. A new
// step function takes effect only once it is added here.
std::vector<Step> steps19to210()
{
    return {step19(), step20(), step21(), step22(), step203(), step204(),
            step206(), step207(), step208(), step209(), step210()};
}

}  // namespace schema
