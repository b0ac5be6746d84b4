#include "schema/BaseTables.h"

namespace schema::base {

namespace {

using namespace db;

// societate, ex_fin, data_doc, serie_doc, nr_doc: an invoice, repeated by its lines and order links.
Columns invoiceKey()
{
    return yearKey() + Columns{
        date("data_doc", {}, true),
        text("serie_doc", 5, {}, true),
        text("nr_doc", 10, {}, true),
    };
}

// A payment is addressed by its type as well as by date, series and number.
Columns paymentKey()
{
    return yearKey() + Columns{
        text("tip", 5, {}, true).choice(),
        date("data_doc", {}, true),
        text("serie_doc", 5, {}, true),
        text("nr_doc", 10, {}, true),
    };
}

QStringList paymentKeyColumns()
{
    return {"societate", "ex_fin", "tip", "data_doc", "serie_doc", "nr_doc"};
}

// Report work rows are kept per run, never per company and year: looked up and deleted by UID only.
TableDef workTable(const QString& name, const Columns& columns)
{
    TableDef t = plainTable(name, columns);
    t.indexes = {{"IX_" + name + "_uid", {"UID"}, false}};
    return t;
}

ColumnDef runId()
{
    return text("UID", 8, {}, true);
}

// Widths of the client and prospect registers, so that a copied value always fits.
ColumnDef clientName()
{
    return text("denumire", 40);
}

ColumnDef agentName(const QString& name)
{
    return text(name, 40);
}

TableDef invoices()
{
    return yearlyTable("RFacturi",
                       invoiceKey() + Columns{
                           date("data_scad"),
                           text("client", 13),
                           text("agent", 5),
                           amount("curs", 15, 4).choice(),
                           amount("comision_final", 7, 2).choice(),
                           // Totals are rewritten from the lines; a new invoice starts at zero.
                           amount("valoare", 15, 2).nn(0).choice(),
                           amount("valoare_tva", 15, 2).nn(0).choice(),
                           amount("total", 15, 2).nn(0).choice(),
                           flag("plata", "N"),
                           flag("tiparit", "N"),
                           // Compared as a number ("comis=0"), so not a text flag.
                           int16("comis").nn(0).choice(),
                       },
                       invoiceKeyColumns());
}

TableDef invoiceLines()
{
    return yearlyTable("RFacturi_poz",
                       invoiceKey() + Columns{
                           int16("nr_crt", {}, true),
                           text("denumire", 50).choice(),
                           // The unit is typed freely; only 4 characters reach the printed form.
                           text("um", 10).choice(),
                           amount("cantitate", 15, 4).choice(),
                           amount("valoare", 15, 2).choice(),
                           amount("cota_tva", 7, 2).choice(),
                           amount("valoare_tva", 15, 2).choice(),
                           amount("pret", 10, 4, {}, true),
                       },
                       invoiceKeyColumns() + QStringList{"nr_crt"});
}

TableDef invoiceOrders()
{
    return yearlyTable("RFacturi_ref",
                       invoiceKey() + Columns{
                           int64("nr_com", {}, true),
                           date("data_com", {}, true),
                       },
                       invoiceKeyColumns() + QStringList{"nr_com", "data_com"});
}

TableDef payments()
{
    return yearlyTable("RPlati",
                       paymentKey() + Columns{
                           text("denumire", 50),
                           amount("valoare", 15, 2).choice(),
                           text("client", 13),
                           text("agent", 5),
                       },
                       paymentKeyColumns());
}

// The part of the payment that settles the invoice the link names: the parts of a payment add up
// to it, and an invoice is paid when its parts reach its total, so no payment counts twice. Links
// stored before it was kept get their parts from the payments in the order they came
// (schema::fillPaymentParts, run by schema::ensureCatalogue when it adds the column).
ColumnDef settledPart()
{
    ColumnDef c = amount("suma", 15, 2).nn(0).choice();
    c.addedAtLevel = true;
    return c;
}

TableDef paymentInvoices()
{
    return yearlyTable("RPlati_ref",
                       paymentKey() + Columns{
                           date("fdata_doc", {}, true),
                           text("fserie_doc", 5, {}, true),
                           text("fnr_doc", 10, {}, true),
                           settledPart(),
                       },
                       paymentKeyColumns() + QStringList{"fdata_doc", "fserie_doc", "fnr_doc"});
}

TableDef commissionBrackets()
{
    // Bounds are percents: numeric, so that the brackets list in bound order.
    return yearlyTable("Comision",
                       yearKey() + Columns{
                           text("tip", 1, {}, true),
                           amount("minim", 7, 2, {}, true).choice(),
                           amount("maxim", 7, 2, {}, true).choice(),
                           amount("procent", 7, 2).choice(),
                       },
                       {"societate", "ex_fin", "tip", "minim", "maxim"});
}

TableDef clientList()
{
    return workTable("R_RaportClienti",
                     {
                         runId(),
                         int16("nrc"),
                         text("client", 13),
                         clientName(),
                         text("telefon1", 20),
                         text("domeniu", 4),
                         text("localitate", 50),
                         text("persoana_legatura", 30),
                         text("email", 40),
                         text("adresa", 50),
                         agentName("nume"),
                         agentName("prenume"),
                     });
}

TableDef contactHistory()
{
    return workTable("R_RaportContacte",
                     {
                         runId(),
                         int16("nrc"),
                         text("client", 13),
                         clientName(),
                         text("telefon1", 20),
                         text("telefon2", 20),
                         text("fax", 20),
                         text("mobil", 20),
                         text("domeniu", 4),
                         text("persoana_legatura", 30),
                         text("email", 40),
                         text("adresa", 50),
                         date("data_crt"),
                         text("contact_crt", 5),
                         int16("nr_crt"),
                         text("obs1", 200),
                         int64("of_nr").choice(),
                         date("of_data"),
                         int64("com_nr").choice(),
                         date("com_data"),
                         agentName("nume"),
                         agentName("prenume"),
                         date("data_urm"),
                         // Never written: the contact history groups a party's rows on them.
                         text("localitate", 50),
                         text("judet_sector", 50),
                         text("tara", 25),
                         text("web", 40),
                         text("banca1", 50),
                         text("cont_banca1", 30),
                         text("banca2", 50),
                         text("cont_banca2", 30),
                         text("diverse", 200),
                         text("blocare", 1),
                     });
}

TableDef documentsByTechnology()
{
    return workTable("R_RaportComenzi_Tehnologie",
                     {
                         runId(),
                         date("data_com", {}, true),
                         int64("nr_com", {}, true),
                         text("denumire", 40),
                         amount("cantitate", 15, 4).choice(),
                         amount("pret_com", 19, 4),
                         date("termen"),
                         text("tehnologie", 25),
                     });
}

TableDef profitRows()
{
    return workTable("R_RaportProfit",
                     {
                         runId(),
                         date("data_com", {}, true),
                         int64("nr_com", {}, true),
                         text("denumire", 40),
                         // Names here, not codes: the client's or supplier's name and the author's
                         // "nume prenume".
                         text("client", 40),
                         text("agent", 81).choice(),
                         amount("pret_com", 19, 4),
                         text("facturat", 1),
                         text("modalitate", 25),
                         text("ag_fin", 1),
                         amount("manopera", 15, 2).choice(),
                     });
}

}  // namespace

void invoicingAndReports(std::vector<db::TableDef>& out)
{
    TableDef invoiceHeaders = invoices();
    // A client's invoices over the years (its statement, what holds its code), those falling
    // due across the years, and the invoice a payment settles, named without its year.
    invoiceHeaders.indexes.push_back(
        lookupIndex("IX_RFacturi_client", {"societate", "client", "data_doc", "serie_doc", "nr_doc"}));
    // Due dates in the hub's order to the last key (read backwards: the year and the series run
    // against the rest, as the view lists them).
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_scadente", {"societate", "data_scad", "data_doc", "nr_doc", "ex_fin DESC", "serie_doc DESC"}));
    invoiceHeaders.indexes.push_back(
        lookupIndex("IX_RFacturi_doc", {"societate", "data_doc", "serie_doc", "nr_doc"}));
    // The invoice printing list, newest first: the unprinted of every year, the printed or all of
    // one year, each also for an agent who sees only his own.
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_tipar", {"societate", "tiparit", "data_doc", "ex_fin", "serie_doc", "nr_doc"}));
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_tipar_agent", {"societate", "agent", "tiparit", "data_doc", "ex_fin", "serie_doc", "nr_doc"}));
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_tipar_an", {"societate", "ex_fin", "tiparit", "data_doc", "serie_doc", "nr_doc"}));
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_tipar_an_agent", {"societate", "ex_fin", "agent", "data_doc", "serie_doc", "nr_doc"}));
    // The unpaid invoices of a company, of every year, by due date to the last key: the unpaid
    // view reads them a page at a time and sums them in this order.
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_neincasate", {"societate", "plata", "data_scad", "data_doc", "serie_doc", "nr_doc", "ex_fin"}));
    // A client's paid or unpaid invoices of a period, and the company's unpaid ones, of every
    // year, by date to the last key: the invoicing office's lists read them a page at a time.
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_client_plata", {"societate", "client", "plata", "data_doc", "serie_doc", "nr_doc", "ex_fin"}));
    invoiceHeaders.indexes.push_back(
        lookupIndex("IX_RFacturi_plata_data", {"societate", "plata", "data_doc", "serie_doc", "nr_doc", "ex_fin"}));
    // The follow-up window's invoices, newest first: an agent's own unpaid ones of every year, and
    // the paid ones of one year (all of a year read the key, an agent's own IX_RFacturi_tipar_an_agent).
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_plata_agent", {"societate", "agent", "plata", "data_doc", "serie_doc", "nr_doc", "ex_fin"}));
    invoiceHeaders.indexes.push_back(
        lookupIndex("IX_RFacturi_plata_an", {"societate", "ex_fin", "plata", "data_doc", "serie_doc", "nr_doc"}));
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_plata_an_agent", {"societate", "ex_fin", "agent", "plata", "data_doc", "serie_doc", "nr_doc"}));
    // The highest number of a billing company's series in a year, whatever the working company:
    // read from the end of this index (the shorter numbers first, then as text).
    invoiceHeaders.indexes.push_back(
        lookupIndex("IX_RFacturi_serie", {"soc_fact", "ex_fin", "serie_doc", "length(nr_doc)", "nr_doc"}));
    // An agent's invoices not yet commissioned, over the company's years, newest first.
    invoiceHeaders.indexes.push_back(lookupIndex(
        "IX_RFacturi_comis", {"societate", "agent", "comis", "data_doc", "serie_doc", "nr_doc", "ex_fin"}));
    TableDef paymentLinks = paymentInvoices();
    // What the payments settled of one invoice (its parts summed), named without its year.
    paymentLinks.indexes.push_back(
        lookupIndex("IX_RPlati_ref_factura", {"societate", "fdata_doc", "fserie_doc", "fnr_doc"}));
    TableDef paymentHeaders = payments();
    paymentHeaders.indexes.push_back(lookupIndex("IX_RPlati_client", {"societate", "client", "data_doc"}));
    // The highest number of a payment type in a company and year, and of a receipt series in a
    // year whatever the working company: read from the end of these (shorter numbers first, then
    // as text).
    paymentHeaders.indexes.push_back(
        lookupIndex("IX_RPlati_numar", {"societate", "ex_fin", "tip", "length(nr_doc)", "nr_doc"}));
    paymentHeaders.indexes.push_back(
        lookupIndex("IX_RPlati_chitante", {"tip", "ex_fin", "serie_doc", "length(nr_doc)", "nr_doc"}));
    // The highest client code an invoice or a payment carries (a new client's code is above it).
    invoiceHeaders.indexes.push_back(codeOrderIndex(invoiceHeaders.name));
    paymentHeaders.indexes.push_back(codeOrderIndex(paymentHeaders.name));
    // The invoices that bill an order, named by its company, date and number (the links keep the
    // invoice's year, not the order's), in the invoices' order.
    TableDef orderLinks = invoiceOrders();
    orderLinks.indexes.push_back(lookupIndex(
        "IX_RFacturi_ref_comanda", {"societate", "data_com", "nr_com", "data_doc", "serie_doc", "nr_doc", "ex_fin"}));
    std::vector<TableDef> documents = {invoiceHeaders, invoiceLines(), orderLinks, paymentHeaders, paymentLinks};
    for (TableDef& t : documents) t.large = true;
    append(out, documents);
    out.push_back(commissionBrackets());
    out.push_back(clientList());
    out.push_back(contactHistory());
    out.push_back(documentsByTechnology());
    out.push_back(profitRows());
}

}  // namespace schema::base
