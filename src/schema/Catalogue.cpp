#include "schema/Catalogue.h"

#include <QDate>

using namespace db;

namespace schema {

namespace {

// Columns every yearly table starts with.
std::vector<ColumnDef> yearKey()
{
    return {textNN("societate", 13, {}), textNN("ex_fin", 4, {})};
}

std::vector<ColumnDef> operator+(std::vector<ColumnDef> a, const std::vector<ColumnDef>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The print margins that both settings rows carry.
std::vector<ColumnDef> printColumns()
{
    return {
        textNN("imprimanta", 1, "L"),   amount("sus_l", 6, 2, 0, true),
        amount("jos_l", 6, 2, 0, true), amount("sus_m", 6, 2, 0, true),
        amount("jos_m", 6, 2, 0, true), textNN("imprimanta1", 1, "L"),
        amount("stg_m", 6, 2, 0, true), amount("stg_c", 6, 2, 0, true),
        textNN("dialog_print", 1, "1"),
    };
}

std::vector<TableDef> build()
{
    std::vector<TableDef> t;

    t.push_back({"RSocietati",
                 {
                     textNN("societate", 13, {}),
                     text("denumire", 40),
                     amount("comis_firma", 6, 2, 0, true),
                     amount("comis_agent", 6, 2, 0, true),
                     amount("comis_profit", 6, 2, 0, true),
                     text("fact_serie", 5),
                     text("fact_nr_inc", 10),
                     text("fact_nr_crt", 10),
                     amount("disc_furn", 5, 2, 0, true),
                     text("plata_nr_inc", 10),
                     text("plata_nr_crt", 10),
                     text("fact_serie2", 5),
                     text("fact_nr_inc2", 10),
                     text("fact_nr_crt2", 10),
                     text("fact_serie3", 5),
                     text("fact_nr_inc3", 10),
                     text("fact_nr_crt3", 10),
                     text("plata_serie", 5),
                     text("plata_serie2", 5),
                     text("plata_nr_inc2", 10),
                     text("plata_nr_crt2", 10),
                     text("plata_serie3", 5),
                     text("plata_nr_inc3", 10),
                     text("plata_nr_crt3", 10),
                     text("regcom", 25),
                     text("cui", 13),
                     text("localitate", 50),
                     text("adresa", 50),
                     text("judet_sector", 50),
                     text("banca1", 50),
                     text("cont_banca1", 30),
                     text("banca2", 50),
                     text("cont_banca2", 30),
                     text("expl_fact", 200),
                     text("exp_nume", 40),
                     text("exp_prenume", 40),
                     int16("upg_nr", 0, true),
                     date("upg_data", QDate(2006, 5, 16), true),
                 },
                 {{"IX_RSocietati", {"societate"}}}});

    t.push_back({"RAgenti",
                 yearKey() + std::vector<ColumnDef>{
                                 int16("agent", {}, true),
                                 text("nume", 40),
                                 text("prenume", 40),
                                 text("tip_agent", 1),
                                 date("data_angaj"),
                                 date("data_incet"),
                                 amount("comision", 6, 2, 0, true),
                                 text("utiliz", 20),
                                 textNN("blocare", 1, "0"),
                                 text("diverse", 200),
                                 amount("proc_mat", 6, 2, 0, true),
                                 text("cnp", 15),
                                 text("ci", 15),
                                 textNN("cod_profit", 2, "0"),
                             },
                 {{"IX_RAgenti", {"societate", "ex_fin", "agent"}},
                  {"IX_RAgenti_utiliz", {"ex_fin", "utiliz"}, false}},
                 true});

    t.push_back({"Drepturi_acces",
                 {textNN("utiliz", 20, {}), text("acces", 1)},
                 {{"IX_Drepturi_acces", {"utiliz"}}}});

    t.push_back({"RSetari",
                 std::vector<ColumnDef>{
                     textNN("utiliz", 20, {}),
                     text("ex_fin", 4),
                     date("data_inc"),
                     date("data_sf"),
                     text("societate", 13),
                     textNN("atent_super", 1, "1"),
                     textNN("atent_agent", 1, "1"),
                     int32("termen_elib_client", 0, true),
                     textNN("sel_client", 1, "A"),
                     text("domeniu", 4),
                 } + printColumns() +
                     std::vector<ColumnDef>{
                         int32("zile_term", 0, true),
                         amount("cota_tva", 5, 2, 0, true),
                         textNN("a4a5", 1, "4"),
                         int16("nr_ex4", 1, true),
                         int16("nr_rd_det4", 0, true),
                         amount("pas4", 6, 2, 0, true),
                         amount("m_sus4", 6, 2, 0, true),
                         amount("m_stg4", 6, 2, 0, true),
                         int16("nr_ex5", 1, true),
                         int16("nr_rd_det5", 0, true),
                         amount("pas5", 6, 2, 0, true),
                         amount("m_sus5", 6, 2, 0, true),
                         amount("m_stg5", 6, 2, 0, true),
                         textNN("FontName", 30, "Arial"),
                         amount("FontSize", 5, 2, 9, true),
                         textNN("FontBold", 1, "1"),
                         textNN("FontItalic", 1, "0"),
                         int16("nr_luni_clienti", 0, true),
                         int16("nr_luni_prospecti", 0, true),
                         textNN("facturare", 1, "I"),
                     },
                 {{"IX_RSetari", {"utiliz"}}}});

    t.push_back({"PSetari",
                 std::vector<ColumnDef>{
                     textNN("utiliz", 20, {}),
                     text("ex_fin", 4),
                     date("data_inc"),
                     date("data_sf"),
                     text("societate", 13),
                 } + printColumns(),
                 {{"IX_PSetari", {"utiliz"}}}});

    // The embedded database's own accounts; on PostgreSQL the server keeps them.
    TableDef conturi{"Conturi",
                     {textNN("utiliz", 20, {}), textNN("parola_hash", 255, {})},
                     {{"IX_Conturi", {"utiliz"}}}};
    conturi.sqliteOnly = true;
    t.push_back(conturi);

    return t;
}

}  // namespace

const std::vector<TableDef>& catalogue()
{
    static const std::vector<TableDef> tables = build();
    return tables;
}

const TableDef* table(const QString& name)
{
    for (const TableDef& t : catalogue())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace schema
