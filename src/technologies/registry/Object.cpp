#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/ObjectEditors.h"
#include "technologies/editors/frmManopera_OBI.h"
#include "technologies/sheets/ObjectSheet.h"

#include <QTableView>

#include <tuple>

namespace technologies {

namespace {

// Pens on a simple grid, mugs by colours, caps without a grid yet; 10 % off for agencies.
void priceRows(const QString& company, const QString& year)
{
    for (const auto& [code, name, kind, piece] : {std::tuple{"01", "Pix metalic", "S", 0.45},
                                                  {"02", "Cana ceramica", "C", 1.8}, {"03", "Sapca", "S", 2.1}})
        db::exec("INSERT INTO PMan_obi_obi (societate, ex_fin, obi, denumire, man_tip, pret) VALUES (?, ?, ?, ?, ?, ?)",
                 {company, year, code, name, kind, piece});
    for (const auto& [q, unit] : {std::pair{100, 2.2}, {500, 1.6}, {1000, 1.25}})
        db::exec("INSERT INTO PMan_obi_simplu (societate, ex_fin, obi, cantitate, pret) VALUES (?, ?, ?, ?, ?)",
                 {company, year, "01", q, unit});
    for (const auto& [q, unit] : {std::pair{50, 4.0}, {200, 3.0}, {1000, 2.2}})
        db::exec("INSERT INTO PMan_obi_culori (societate, ex_fin, obi, cantitate, cul1, cul2, cul3, cul4, cul5) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {company, year, "02", q, unit, unit * 1.25, unit * 1.5, unit * 1.75, unit * 2.3});
    db::exec("INSERT INTO PMan_obi_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {company, year, 10});
}

// The object labour editor folds the objects and their grids in one window of its own.
std::unique_ptr<QDialog> labourWindow(const editors::Scope& scope, QWidget* parent)
{
    auto w = std::make_unique<frmManopera_OBI>(scope, parent);
    w->Form_Load();
    return w;
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("08");
    s.machine = QStringLiteral("Presa transfer");
    s.material = 0.55;
    s.columns = {{"obi", Code}, {"nr_cul", Colours}, {"pret_mat", Material}, {"pret_cat", Price}};
    return s;
}

}  // namespace

void registerObject()
{
    Registration r;
    r.code = QStringLiteral("OBI");
    r.sheet = &objectSheet;
    r.labourWindow = &labourWindow;
    r.materials = &editors::objectMaterials;
    r.samples.priceRows = &priceRows;
    r.samples.offer = {.shown = true,
                       .terms = {true, 10},
                       .steps = {{"CmbObiTip", "Pix metalic"}, {"CmbObiCul", "1"}, {"TxtObiCant", "750"}, {"CkTehMat", {}},
                                 {"TxtTehMatFurn", "0.3"}, {"TxtTehManSup", "50"}, {"CmbEchip", "Masina offset A2"},
                                 {"TxtTehOre", "3"}}};
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"CmbObiTip", "Cana ceramica"}, {"CmbObiCul", "4+4"}, {"TxtObiCant", "400"},
                                 {"CmbObiCli", "Agentie"}, {"TxtTehMac", "80"}, {"TxtTehPretc", "-0.4"}}};
    // The mugs picked: their colour rows listed.
    r.samples.labourShown = [](QDialog& w) { w.findChild<QTableView*>(QStringLiteral("LVObi"))->selectRow(1); };
    r.shop = shop();
    enrol(std::move(r));
}

}  // namespace technologies
