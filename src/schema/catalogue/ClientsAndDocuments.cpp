#include "schema/BaseTables.h"

namespace schema::base {

namespace {

// Clients and prospects share every column from the code to the fiscal code, in the same order,
// so that a prospect becomes a client field by field.
Columns partnerColumns()
{
    return {
        db::text("client", 13, {}, true),
        db::text("denumire", 40),
        db::text("domeniu", 4),
        db::text("adresa", 50),
        db::text("localitate", 50),
        db::text("judet_sector", 50),
        db::text("tara", 25),
        db::text("telefon1", 20),
        db::text("telefon2", 20),
        db::text("mobil", 20),
        db::text("fax", 20),
        db::text("email", 40),
        db::text("web", 40),
        db::text("banca1", 50),
        db::text("cont_banca1", 30),
        db::text("banca2", 50),
        db::text("cont_banca2", 30),
        db::text("persoana_legatura", 30),
        db::text("agent", 5),
        db::date("data_eliberarii").choice(),
        db::amount("comision", 7, 2).choice(),
        db::text("tip_client", 1),
        db::text("diverse", 200),
        db::flag("blocare", "0"),
        db::text("regcom", 25),
        db::text("cui", 13),
    };
}

QStringList partnerKey()
{
    return {"societate", "ex_fin", "client"};
}

// The offer header; an order starts with exactly these columns because order generation copies
// by position. Order generation leaves out the term and the two marks, hence their defaults.
Columns headerColumns()
{
    return yearKey() + Columns{
        db::text("client", 13),
        db::date("data_com", {}, true),
        db::int64("nr_com", {}, true),
        db::text("denumire", 40),
        db::amount("cantitate", 15, 4).choice(),
        db::text("culori", 200, {}, true),
        db::text("suport", 50),
        db::text("dim_suport_brut", 20),
        db::text("dim_suport_finit", 20),
        db::flag("mostra", "0"),
        db::text("pozitionare", 20),
        db::text("tehnologie", 25),
        db::text("diverse", 200, {}, true),
        db::amount("pret", 15, 2).choice(),
        db::amount("cor_pret", 15, 2).choice(),
        db::amount("pret_com", 15, 2).choice(),
        db::amount("pret_unitar", 15, 4).choice(),
        db::date("termen"),
        db::flag("inregistrat", "0"),
        db::flag("validare_com", "0"),
        db::text("utiliz", 20),
    };
}

// The client's name kept on each document and each client contact, so that a list ordered by it
// reads one index (the registers' grid by client, the contact deadlines): written with the
// document or the contact, with every save of a header and with every rename of the client, each
// in its own transaction; filled from the clients once for the rows of an older database. Last in
// the headers and the contacts (where an older database gets it), after the columns order
// generation copies.
db::ColumnDef clientName()
{
    db::ColumnDef c = db::text("dencli", 40);
    c.addedAtLevel = true;
    c.levelFill = QStringLiteral("(SELECT c.denumire FROM RClienti c WHERE c.societate=%1.societate "
                                 "AND c.ex_fin=%1.ex_fin AND c.client=%1.client)");
    return c;
}

// The agent of the order's client row (its company, year and client), kept by the database from
// every write of either row (the windows', the allocation's, a year's copy, a statement typed on
// the server), a write of it overruled: the agent commissions seek one agent's orders by it.
db::ColumnDef clientAgent()
{
    db::ColumnDef c = db::text("agent_client", 5);
    c.addedAtLevel = true;
    c.keptByDatabase = true;
    c.levelFill = QStringLiteral("(SELECT c.agent FROM RClienti c WHERE c.societate=%1.societate "
                                 "AND c.ex_fin=%1.ex_fin AND c.client=%1.client)");
    return c;
}

// The name in upper case as the engine folds it, kept by the database from every write of the
// name (the windows', an import's, a statement typed on the server): the search as the user types
// compares it. On PostgreSQL a row policy lets into an index condition only comparisons that call
// no function of the row (upper() might show a hidden row's name through an error), so an index on
// the expression stops narrowing the search once the policies are on; a plain comparison of a
// stored column does not.
db::ColumnDef searchName()
{
    db::ColumnDef c = db::text("denumire_cautare", 0);
    c.generatedAs = QStringLiteral("upper(denumire)");
    c.addedAtLevel = true;
    return c;
}

// Order generation writes none of these, so each one needs a default of its own.
Columns orderOnlyColumns()
{
    return {
        db::text("reclam", 100).nn("0"),
        db::date("data_design_inc"),
        db::date("data_design_sf"),
        db::date("data_prod_inc"),
        db::date("data_prod_sf"),
        db::date("data_livrare"),
        db::flag("validare_des", "0"),
        db::flag("validare_exe", "0"),
        db::flag("factura", "N"),
        db::int16("comis").nn(0).choice(),
        db::amount("comision_final", 7, 2).nn(0).choice(),
        // Kept unrounded: the commission value is stored as computed.
        db::amount("val_comision", 15, 4).nn(0).choice(),
    };
}

// The lookups of a register (clients or prospects): a grid page ordered by code or by one of its
// columns (the code's length first, so "9" comes before "10"), the same for an agent who sees
// only his own, the reminder lists, the search by name as it is typed, and the domain a deletion
// looks for.
void addPartnerLookups(db::TableDef& t)
{
    const QString code = QStringLiteral("length(client)");
    t.indexes.push_back(codeOrderIndex(t.name));
    for (const char* column : {"denumire", "telefon1", "telefon2", "persoana_legatura", "email", "adresa",
                               "diverse", "mobil"})
        t.indexes.push_back(lookupIndex("IX_" + t.name + '_' + QLatin1String(column),
                                        {"societate", "ex_fin", QLatin1String(column), code, "client"}));
    // The allocation view by agent or by type: then by name, as the view lists.
    t.indexes.push_back(
        lookupIndex("IX_" + t.name + "_agent", {"societate", "ex_fin", "agent", "denumire", code, "client"}));
    t.indexes.push_back(
        lookupIndex("IX_" + t.name + "_tip", {"societate", "ex_fin", "tip_client", "denumire", code, "client"}));
    // The reminder lists under "Nebifati" or "Bifati", by code or by name ("Toti" takes the code
    // and name lookups above).
    t.indexes.push_back(
        lookupIndex("IX_" + t.name + "_atent", {"societate", "ex_fin", "atent_client", code, "client"}));
    // The same by agent, the codes of an agent in their order (see crm::agentsByName).
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_atent_agent",
                                    {"societate", "ex_fin", "atent_client", "agent", code, "client"}));
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_agent_cod", {"societate", "ex_fin", "agent", code, "client"}));
    // The client list: an agent's parties (or the free ones) that are not blocked, by name; the
    // blocked ones by name.
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_blocare_agent",
                                    {"societate", "ex_fin", "blocare", "agent", "denumire", code, "client"}));
    t.indexes.push_back(
        lookupIndex("IX_" + t.name + "_blocare", {"societate", "ex_fin", "blocare", "denumire", code, "client"}));
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_atent_denumire",
                                    {"societate", "ex_fin", "atent_client", "denumire", code, "client"}));
    // Compared in byte order on both engines, whatever the server's collation.
    t.columns.push_back(searchName());
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_denumire_cautare", {"societate", "ex_fin", "denumire_cautare"},
                                    {"societate", "ex_fin", "denumire_cautare COLLATE \"C\""}));
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_domeniu", {"domeniu"}));
    t.large = true;
}

// The lookups of a document register: the next number, an agent's own documents newest first and
// by client name, and a grid page ordered by any of its columns (then by the key, as the grid
// orders).
void addDocumentLookups(db::TableDef& t)
{
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_nr", {"societate", "ex_fin", "nr_com", "data_com"}));
    t.indexes.push_back(lookupIndex("IX_" + t.name + "_utiliz", {"societate", "ex_fin", "utiliz", "data_com", "nr_com"}));
    t.indexes.push_back(
        lookupIndex("IX_" + t.name + "_utiliz_dencli", {"societate", "ex_fin", "utiliz", "dencli", "data_com", "nr_com"}));
    for (const char* column : {"cantitate", "culori", "suport", "dim_suport_brut", "dim_suport_finit", "tehnologie",
                               "pozitionare", "mostra", "diverse", "pret_com", "termen", "client", "dencli"})
        t.indexes.push_back(lookupIndex("IX_" + t.name + "_grila_" + QLatin1String(column),
                                        {"societate", "ex_fin", QLatin1String(column), "data_com", "nr_com"}));
    t.large = true;
}

}  // namespace

void clientsAndDocuments(std::vector<db::TableDef>& out)
{
    // The unique key is what turns two workstations taking the same code into a coding conflict.
    db::TableDef clients = yearlyTable("RClienti", yearKey() + partnerColumns(), partnerKey());
    clients.carried = true;
    addPartnerLookups(clients);
    // By "Client": the agent's commissionable client rows of every year by name, or code without one.
    clients.indexes.push_back(lookupIndex("IX_RClienti_comisionare_nume", {"societate", "agent", "comisionare",
                                                                           "COALESCE(denumire, client)", "ex_fin", "client"}));
    // An agent's client rows of a company by his code as the server's rules compare it (trimmed),
    // each year one range: what the invoices' rules read once per statement of a limited agent. The
    // code itself last, so the server answers from the index alone.
    clients.indexes.push_back(
        lookupIndex("IX_RClienti_agent_propriu", {"societate", "TRIM(agent)", "ex_fin", "client", "agent"}));
    out.push_back(clients);

    db::TableDef prospects = yearlyTable(
        "RProspecti", yearKey() + partnerColumns() + Columns{db::flag("comisionare", "1")}, partnerKey());
    prospects.carried = true;
    addPartnerLookups(prospects);
    out.push_back(prospects);

    // Contacts copied from a prospect carry no offer or order number, hence the number defaults.
    db::TableDef contacts = yearlyTable("RContacte",
                              yearKey() + Columns{
                                  db::text("agent", 5).nn("0"),
                                  db::text("client", 13).nn("0"),
                                  db::date("data_crt", {}, true),
                                  db::int16("nr_crt").nn(1).choice(),
                                  db::text("contact_crt", 5).nn("1").choice(),
                                  db::text("obs1", 200).choice(),
                                  db::int64("of_nr").nn(0).choice(),
                                  db::date("of_data"),
                                  db::int64("com_nr").nn(0).choice(),
                                  db::date("com_data"),
                                  db::date("data_urm"),
                                  db::text("contact_urm", 5).choice(),
                                  db::text("obs2", 200).choice(),
                                  clientName(),
                              },
                              {"societate", "ex_fin", "agent", "client", "data_crt", "nr_crt"});
    contacts.large = true;
    // A client's contacts whatever their agent: numbering, the holders of a client, a new agent.
    contacts.indexes.push_back(
        lookupIndex("IX_RContacte_client", {"societate", "ex_fin", "client", "data_crt", "nr_crt"}));
    contacts.indexes.push_back(codeOrderIndex(contacts.name));
    // An agent's activity in date order, either way.
    contacts.indexes.push_back(
        lookupIndex("IX_RContacte_agent", {"societate", "ex_fin", "agent", "data_crt", "nr_crt", "client"}));
    contacts.indexes.push_back(lookupIndex("IX_RContacte_urm", {"societate", "ex_fin", "data_urm"}));
    // The contact deadlines in their own order, the client's name kept on the contact: the year's
    // contacts by name, the window's days checked in the index, so a page stops at its last row.
    contacts.indexes.push_back(lookupIndex("IX_RContacte_termene", {"societate", "ex_fin", "dencli", "data_urm DESC",
                                                                    "client", "nr_crt", "agent", "data_crt"}));
    // The same for an agent who sees only his own contacts: his range of the year, by name.
    contacts.indexes.push_back(lookupIndex("IX_RContacte_termene_agent", {"societate", "ex_fin", "agent", "dencli",
                                                                          "data_urm DESC", "client", "nr_crt", "data_crt"}));
    // A contact type is kept while a contact names it.
    contacts.indexes.push_back(lookupIndex("IX_RContacte_tip", {"contact_crt"}));
    contacts.indexes.push_back(lookupIndex("IX_RContacte_tip_urm", {"contact_urm"}));
    out.push_back(contacts);

    // The last code or number handed out in a series (the clients, the prospects, ...) of a
    // company and year: the next one is read here instead of searched for among the rows.
    // Not carried: a new year starts its series from the rows it receives.
    out.push_back(yearlyTable("Contoare",
                              yearKey() + Columns{db::text("serie", 30, {}, true), db::int64("ultim").nn(0)},
                              {"societate", "ex_fin", "serie"}));

    // A second header under the same key is how a numbering conflict is detected.
    // A client's documents over the years (its statement, whether it ever ordered, what holds
    // its code) are found by company and client, the year left to the filter.
    db::TableDef offers = yearlyTable("Oferte", headerColumns() + Columns{clientName()}, docKeyColumns());
    addDocumentLookups(offers);
    offers.indexes.push_back(lookupIndex("IX_Oferte_client", {"societate", "client", "data_com", "nr_com"}));
    offers.indexes.push_back(codeOrderIndex(offers.name));
    out.push_back(offers);

    db::TableDef orders =
        yearlyTable("Comenzi", headerColumns() + orderOnlyColumns() + Columns{clientName(), clientAgent()}, docKeyColumns());
    addDocumentLookups(orders);
    orders.indexes.push_back(lookupIndex("IX_Comenzi_client", {"societate", "client", "data_com", "nr_com"}));
    // A client's orders invoiced or not, over the years, by date and number: the invoicing
    // office's lists of one client read them in this order without reading the others.
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_client_factura", {"societate", "client", "factura", "data_com", "nr_com", "ex_fin"}));
    orders.indexes.push_back(codeOrderIndex(orders.name));
    // The hub's views look across the company's years, each in its own order to the last key
    // (read backwards; the year runs against the rest, as the views list it).
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_termene", {"societate", "termen", "data_com", "nr_com", "ex_fin DESC"}));
    // An order by company, date and number, its year left to the filter (the invoices' links name
    // it so); also a header by its key: the number keeps an engine that takes this index for the
    // key's from reading every order of the day.
    orders.indexes.push_back(lookupIndex("IX_Comenzi_data_nr", {"societate", "data_com", "nr_com"}));
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_stadiu", {"societate", "validare_exe", "data_com", "nr_com", "ex_fin DESC"}));
    // Finished orders not invoiced yet, all or by their mark: few among all, found without
    // reading the rest.
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_terminate", {"societate", "factura", "validare_exe", "data_com", "ex_fin", "nr_com"}));
    orders.indexes.push_back(lookupIndex(
        "IX_Comenzi_de_facturat", {"societate", "factura", "validare_exe", "de_facturat", "data_com", "ex_fin", "nr_com"}));
    // The orders the office invoices, newest first: those not invoiced yet over the company's
    // years, and a year's orders marked for invoicing (the invoiced ones among them checked on
    // the entries).
    orders.indexes.push_back(lookupIndex(
        "IX_Comenzi_facturare", {"societate", "de_facturat", "factura", "data_com", "nr_com", "ex_fin"}));
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_facturare_an", {"societate", "ex_fin", "de_facturat", "data_com", "nr_com"}));
    // The agent commissions over the company's years: an agent's invoiced orders not yet
    // commissioned by date (the agent as the client row of the order's year names him), and an
    // author's commissioned orders by date.
    orders.indexes.push_back(lookupIndex(
        "IX_Comenzi_comisionare_agent", {"societate", "agent_client", "comis", "factura", "data_com", "nr_com", "ex_fin"}));
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_comis_utiliz", {"societate", "utiliz", "comis", "data_com", "nr_com", "ex_fin"}));
    // The production office's queues, over the company's years, newest first: the orders waiting
    // for design, and those waiting for production.
    orders.indexes.push_back(lookupIndex(
        "IX_Comenzi_coada_design", {"societate", "validare_com", "validare_des", "data_com", "nr_com", "ex_fin"}));
    orders.indexes.push_back(lookupIndex(
        "IX_Comenzi_coada_productie", {"societate", "validare_des", "validare_exe", "data_com", "nr_com", "ex_fin"}));
    // Production's work lists of a company and year: the orders not finished (by their design's
    // mark too), and those whose design is not validated (by the order's own mark too).
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_lucrari_executie", {"societate", "ex_fin", "validare_exe", "validare_des"}));
    orders.indexes.push_back(
        lookupIndex("IX_Comenzi_lucrari_design", {"societate", "ex_fin", "validare_des", "validare_com"}));
    out.push_back(orders);
}

}  // namespace schema::base
