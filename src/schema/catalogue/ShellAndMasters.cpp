#include "schema/BaseTables.h"

#include <QDate>

namespace schema::base {

namespace {

// A length in centimetres: margins, pitches and form positions.
db::ColumnDef cm(const QString& name)
{
    return db::amount(name, 5, 2).nn(0).choice();
}

// A report margin, at a new user's row a margin every printer can print.
db::ColumnDef margin(const QString& name)
{
    return db::amount(name, 5, 2).nn(kNewRowMarginCm).choice();
}

db::ColumnDef percent(const QString& name)
{
    return db::amount(name, 7, 2).choice();
}

// The report margins that both settings rows carry. A new user's row gets only its name, year and
// period, so every column here needs a default the settings dialogs can show.
Columns printColumns()
{
    return {
        db::flag("imprimanta", "L"),
        margin("sus_l"),
        margin("jos_l"),
        margin("sus_m"),
        margin("jos_m"),
        db::flag("imprimanta1", "L"),
        margin("stg_m"),
        margin("stg_c"),
        db::flag("dialog_print", "1"),
    };
}

// The geometry of one pre-printed invoice form; size is "4" or "5".
Columns invoiceFormColumns(const QString& size)
{
    return {
        db::int32("nr_ex" + size).nn(kNewRowCopies).choice(),
        db::int32("nr_rd_det" + size).nn(0).choice(),
        cm("pas" + size),
        cm("m_sus" + size),
        cm("m_stg" + size),
    };
}

// Item name, caption and place of one printed invoice item.
Columns coordinateColumns(int captionWidth)
{
    return {
        db::text("denumire", 15, {}, true),
        db::text("continut", captionWidth),
        db::amount("y", 5, 2).nn(0),
        db::amount("x", 5, 2).nn(0),
        db::flag("detaliu", "N"),
    };
}

// The invoice items the form printing places, with a first layout on an A4 form (cm below the top
// and right of the left margin): buyer top right, document data in the middle, invoice lines
// across, totals and issuer at the bottom. Every company copies and then adjusts them.
std::vector<QVariantList> invoiceItems()
{
    const QVariant none;
    auto item = [](const QString& name, const QVariant& caption, double y, double x,
                   const QString& detail) {
        return QVariantList{name, caption, y, x, detail};
    };
    return {
        item("Cumparator", none, 2.0, 13.0, "N"),
        item("Reg_com_cli", none, 2.6, 13.5, "N"),
        item("CF cump.", none, 3.2, 13.5, "N"),
        item("Sediu cump.", none, 3.8, 13.5, "N"),
        item("Localit.cump.", none, 4.4, 13.5, "N"),
        item("Judet cump.", none, 5.0, 13.5, "N"),
        item("Cont cump.", none, 5.6, 13.5, "N"),
        item("Banca cump.", none, 6.2, 13.5, "N"),
        item("Nr. factura", none, 4.5, 9.0, "N"),
        item("Data", none, 5.1, 9.0, "N"),
        item("Cota TVA", none, 5.7, 9.0, "N"),
        item("Suplimentar1", none, 19.0, 1.5, "N"),
        item("Suplimentar2", none, 19.5, 1.5, "N"),
        item("Suplimentar3", none, 20.0, 1.5, "N"),
        item("Suplimentar4", none, 20.5, 1.5, "N"),
        item("Suplimentar5", none, 21.0, 1.5, "N"),
        item("Total valoare", none, 22.0, 14.0, "N"),
        item("Total TVA", none, 22.0, 16.5, "N"),
        item("Total de plata", none, 23.0, 15.5, "N"),
        item("Nume", none, 22.0, 2.5, "N"),
        item("CNP", "CNP:", 22.6, 2.5, "N"),
        item("CI", "CI:", 23.2, 2.5, "N"),
        item("Nume_delegat", none, 24.0, 2.5, "N"),
        item("CI_delegat", "CI:", 24.6, 2.5, "N"),
        item("Mijloc_transp", none, 25.2, 2.5, "N"),
        // The lines start at the y of the alphabetically first column, so all share one y.
        item("Nr. crt.", none, 8.5, 0.5, "D"),
        item("Denumire produs", none, 8.5, 1.5, "D"),
        item("U.M.", none, 8.5, 8.5, "D"),
        item("Cantitate", none, 8.5, 9.7, "D"),
        item("Pret unitar", none, 8.5, 11.5, "D"),
        item("Valoare", none, 8.5, 14.0, "D"),
        item("Valoare TVA", none, 8.5, 16.5, "D"),
    };
}

}  // namespace

void shellAndMasters(std::vector<db::TableDef>& out)
{
    // One row per user; a new user's row is inserted with utiliz, ex_fin and the period only.
    out.push_back(plainTable("RSetari",
                             Columns{
                                 db::text("utiliz", 20, {}, true),
                                 db::text("ex_fin", 4, {}, true),
                                 db::date("data_inc"),
                                 db::date("data_sf"),
                                 db::text("societate", 13).nn("0"),
                                 db::flag("atent_super", "1"),
                                 db::flag("atent_agent", "1"),
                                 db::int32("termen_elib_client").nn(0).choice(),
                                 db::flag("sel_client", "A"),
                                 db::text("domeniu", 4),
                             } + printColumns() +
                                 Columns{
                                     db::int32("zile_term").nn(0).choice(),
                                     percent("cota_tva").nn(0),
                                     db::flag("a4a5", "4"),
                                 } +
                                 invoiceFormColumns("4") + invoiceFormColumns("5"),
                             {"utiliz"}));

    out.push_back(plainTable("PSetari",
                             Columns{
                                 db::text("utiliz", 20, {}, true),
                                 db::text("ex_fin", 4, {}, true),
                                 db::date("data_inc"),
                                 db::date("data_sf"),
                                 db::text("societate", 13).nn("0"),
                             } + printColumns(),
                             {"utiliz"}));

    out.push_back(plainTable("Drepturi_acces",
                             {
                                 db::text("utiliz", 20, {}, true),
                                 db::text("acces", 1),
                             },
                             {"utiliz"}));

    // Filled from the carried tables when a database is made.
    out.push_back(plainTable("CTabele", {db::text("tabel", 30, {}, true)}, {"tabel"}));

    db::TableDef formItems = plainTable("Coord_FF_A4", coordinateColumns(20), {"denumire"});
    formItems.baseRows = invoiceItems();
    out.push_back(formItems);

    // The A5 invoice form's items per billing company: copied from the template when a company is
    // made (and for the companies without any when a database reaches this program), edited in the
    // printing list.
    out.push_back(plainTable("Coord_FF_A5_soc",
                             Columns{db::text("soc_fact", 13, {}, true)} + coordinateColumns(30),
                             {"soc_fact", "denumire"}));

    // The schema level travels with every company row from the start.
    out.push_back(plainTable("RSocietati",
                             {
                                 db::text("societate", 13, {}, true),
                                 db::text("denumire", 40),
                                 percent("comis_firma"),
                                 percent("comis_agent"),
                                 percent("comis_profit"),
                                 db::text("fact_serie", 5),
                                 db::text("fact_nr_inc", 10),
                                 db::text("fact_nr_crt", 10),
                                 db::int16("upg_nr", 0, true),
                                 db::date("upg_data", QDate(2006, 5, 16), true),
                             },
                             {"societate"}));

    out.push_back(plainTable("RDomenii",
                             {
                                 db::text("domeniu", 4, {}, true),
                                 db::text("denumire", 40),
                             },
                             {"domeniu"}));

    out.push_back(plainTable("RTipContact",
                             {
                                 db::text("contact", 5, {}, true),
                                 db::text("denumire", 40),
                             },
                             {"contact"}));

    db::TableDef agents = yearlyTable("RAgenti",
                                      yearKey() + Columns{
                                                      db::int16("agent", {}, true),
                                                      db::text("nume", 40),
                                                      db::text("prenume", 40),
                                                      db::text("tip_agent", 1),
                                                      db::date("data_angaj"),
                                                      db::date("data_incet"),
                                                      percent("comision"),
                                                      db::text("utiliz", 20),
                                                      db::flag("blocare", "0"),
                                                      db::text("diverse", 200),
                                                      percent("proc_mat"),
                                                      db::text("cnp", 15),
                                                      db::text("ci", 15),
                                                  },
                                      {"societate", "ex_fin", "agent"});
    // The log-in looks for the user's mark of the year in any company.
    agents.indexes.push_back({"IX_RAgenti_utiliz", {"ex_fin", "utiliz"}, false});
    agents.carried = true;
    out.push_back(agents);

    db::TableDef equipment = yearlyTable("Echipamente",
                                         yearKey() + Columns{
                                                         db::text("echip", 3, {}, true),
                                                         db::text("denumire", 20),
                                                         db::amount("norma_val", 15, 2).choice(),
                                                         db::amount("norma_ore", 15, 4).choice(),
                                                         percent("dif_adm"),
                                                     },
                                         {"societate", "ex_fin", "echip"});
    equipment.carried = true;
    out.push_back(equipment);

    // Only the company deletion touches it.
    db::TableDef loading = plainTable("Incarcare_echipamente", {db::text("societate", 13, {}, true)});
    loading.large = true;  // production rows: they come with every order
    out.push_back(loading);

    // The embedded database's own accounts; on PostgreSQL the server keeps them.
    db::TableDef accounts = plainTable("Conturi",
                                       {
                                           db::textNN("utiliz", 20, {}),
                                           db::textNN("parola_hash", 255, {}),
                                       },
                                       {"utiliz"});
    accounts.sqliteOnly = true;
    out.push_back(accounts);
}

}  // namespace schema::base
