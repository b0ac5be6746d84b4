/*
 * Enrols digital printing under TIPd, with its sheet, both price-table editors and its sample
 * data. Its offer sample is not typed in step by step: offerRow stores a finished document, the
 * sheet opens on it, and finishing then shows the dialog for the same document. The amounts in
 * offerRow are written out by hand and have to agree with each other and with the prices in
 * priceRows. The benchmark columns come from printedSheetColumns, so a change made there for
 * offset reaches this technology too.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/DigitalEditors.h"
#include "technologies/registry/Offset.h"
#include "technologies/sheets/DigitalLookups.h"
#include "technologies/sheets/DigitalSheet.h"

#include <tuple>

namespace technologies {

namespace {

// The labour grid, the agency discount, paper, a film, a cutting and the finishing operations.
void priceRows(const QString& company, const QString& year)
{
    // Each cell is the quantity times a rate, so it grows with the break: cul1 is 15 at 100 and
    // 150 at 1000, and cul8 is 50 and 500.
    for (int q : {50, 100, 500, 1000})
        db::exec("INSERT INTO PMan_tip_cul_dig (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, "
                 "cul8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {company, year, q, q * 0.15, q * 0.2, q * 0.25, q * 0.3, q * 0.35, q * 0.4, q * 0.45, q * 0.5});
    db::exec("INSERT INTO PMan_tip_supliment_dig (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {company, year, 5});
    for (const auto& [code, name] : {std::pair{"1", "Lucioasa digital"}, {"2", "Mata digital"}})
        db::exec("INSERT INTO PHartie_tip_dig (tip, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "SRA3"}, {"2", "A4"}})
        db::exec("INSERT INTO PHartie_format_dig (format, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "170 g"}, {"2", "300 g"}})
        db::exec("INSERT INTO PHartie_grosime_dig (gros, denumire) VALUES (?, ?)", {code, name});
    // The three codes point into the lists filled above, so the second entry is Mata digital,
    // SRA3, 300 g at 0.6. Only two of the eight possible combinations get a price.
    for (const auto& [type, size, weight, price] : {std::tuple{"1", "1", "1", 0.35}, {"2", "1", "2", 0.6}})
        db::exec("INSERT INTO PHartie_pret_dig (societate, ex_fin, tip, format, gros, pret) VALUES (?, ?, ?, ?, ?, ?)",
                 {company, year, type, size, weight, price});
    db::exec("INSERT INTO PFilm_dig (societate, ex_fin, film, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {company, year, "1", "Film transparent", 0.015});
    db::exec("INSERT INTO PTaiere_dig (societate, ex_fin, tai, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {company, year, "1", "Taiere digitala", 10});
    for (const auto& [code, name, price] : {std::tuple{"01", "Laminare", 0.05}, {"02", "Biguire", 0.02},
                                            {"03", "Capsare", 0.03}, {"04", "Perforare", 0.025},
                                            {"05", "Plastifiere mata", 0.08}})
        db::exec("INSERT INTO PMan_tip_dig (societate, ex_fin, finisare, denumire, pret) VALUES (?, ?, ?, ?, ?)",
                 {company, year, code, name, price});
}

// The offer's digital row, with finishing for 200 pieces: laminating, creasing, stapling.
void offerRow(const documents::DocumentKey& key)
{
    // The figures add up and must be changed together. Paper is 200 sheets at 0.35 plus 5 % waste,
    // 73.5; the client's 5 % of the 180 labour is 9. Then 73.5 + 180 - 9 + 10 cutting + 25 + 20
    // finishing makes pret 299.5, and the correction of 0.5 brings pret_TIP to 300.
    db::exec("INSERT INTO Oferte_TIP_dig (societate, ex_fin, data_com, nr_com, har_tip, har_form, har_gros, har_pret, "
             "nr_coli, prisoase, har_pretf, film, nr_filme, film_sup, pret_film, nr_culori, nr_formate, manopera, cli_tip, "
             "cli_proc, cli_val, taiere, pret_taiere, sup_val, pret_mac, man_tert_pret, man_tert_proc, man_tert, pret, "
             "cor_pret, pret_TIP, echip, nr_ore, man_fin) VALUES (?, ?, ?, ?, '1', '1', '1', 0.35, 200, 5, 73.5, '', 0, "
             "0, 0, '4+4', 400, 180, 'A', 5, 9, '1', 10, 0, 25, 0, 0, 0, 299.5, 0.5, 300, 'M1', 2, 20)",
             {key.company, key.year, key.date, key.number});
    // Each amount is 200 pieces at the operation's price from priceRows: 0.05, 0.02 and 0.03 give
    // 10, 4 and 6. Their sum of 20 is repeated as man_fin in the row above.
    db::exec("INSERT INTO Oferte_TIP_fin (societate, ex_fin, data_com, nr_com, cantitate, fin1, pret1, fin2, pret2, "
             "fin3, pret3, man_fin) VALUES (?, ?, ?, ?, 200, '01', 10, '02', 4, '03', 6, 20)",
             {key.company, key.year, key.date, key.number});
}

// The finishing operations' dialog over the sheet.
void finishing(QWidget& sheet, const documents::SheetRequest& request,
               const std::function<void(QWidget&, const QString&)>& picture)
{
    // The dialog takes its list of operations by company and year, but its stored finishing by
    // side and document, which is why the request's full key is needed here.
    FinishingDialog d(request.side, digital::operations(db::connection(), request.key.scope()),
                      digital::loadFinishing(db::connection(), request.side, request.key), &sheet);
    // The dialog is a local object and is gone when this function returns, so picture must be
    // finished with it before then.
    picture(d, QStringLiteral("frmManopera_finisare_oferte"));
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    ShopSample s;
    s.equipment = QStringLiteral("02");
    s.machine = QStringLiteral("Xerox Versant 180");
    // A row priced at 1000 thus spends 300 on material; subcontract keeps its default of 0.
    s.material = 0.3;
    s.columns = printedSheetColumns();  // its rows have offset's columns
    s.jobs = {
        {0, "Carti de vizita", "4+4", "Carton cretat 350 g/mp", "SRA3", "90x50 mm", "TAI", 100, 1000, 0.15, 0.5},
        {4, "Afise A3 tipar digital", "4+0", "Hartie cretata 200 g/mp", "SRA3", "A3", "", 20, 300, 1.5, 4},
        {7, "Calendare de birou", "4+4", "Carton 300 g/mp", "SRA3", "21x10 cm", "DIV", 50, 1000, 8, 20},
        {11, "Etichete autoadezive", "4+0", "Hartie autoadeziva", "SRA3", "50x30 mm", "TAI", 1000, 20000, 0.03, 0.12},
    };
    return s;
}

}  // namespace

void registerDigital()
{
    Registration r;
    r.code = QStringLiteral("TIPd");
    r.sheet = &digitalSheet;
    r.labour = &editors::digitalLabour;
    r.materials = &editors::digitalMaterials;
    r.samples.priceRows = &priceRows;
    // There are no steps, since before writes the rows that the sheet shows. The order sample
    // keeps shown at false and is not pictured.
    r.samples.offer = {.shown = true, .terms = {true, 5}, .before = &offerRow, .further = &finishing};
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
