// Opens the windows on a small sample database and saves a picture of each into the folder given.
// Run under a display (Xvfb): build/tools/screenshots /tmp/pictures

#include "commissions/frmComision.h"
#include "commissions/frmComision_comenzi.h"
#include "commissions/frmComisioane.h"
#include "crm/PartyPicker.h"
#include "crm/frmCRM.h"
#include "production/GenerationDialog.h"
#include "production/WorkListRequest.h"
#include "production/WorkLists.h"
#include "production/frmExecutie.h"
#include "invoicing/frmFactNeincasate.h"
#include "invoicing/frmFacturare.h"
#include "invoicing/frmUrmComenzi.h"
#include "invoicing/frmUrmFacturi.h"
#include "production/frmUrmExecutie.h"
#include "crm/frmClienti.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspecti.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "technologies/sheets/BrokeringSheet.h"
#include "technologies/sheets/MiscSheet.h"
#include "technologies/sheets/DigitalSheet.h"
#include "technologies/sheets/CuttingSheet.h"
#include "technologies/sheets/ThermoSheet.h"
#include "technologies/sheets/OffsetSheet.h"
#include "technologies/sheets/PadPrintSheet.h"
#include "technologies/sheets/ScreenSheet.h"
#include "technologies/sheets/CarouselSheet.h"
#include "technologies/sheets/DecalSheet.h"
#include "technologies/sheets/ResinSheet.h"
#include "technologies/sheets/ObjectSheet.h"
#include "technologies/sheets/Sheets.h"
#include "masters/frmAgenti.h"
#include "masters/frmEchipamente.h"
#include "masters/frmFurnizori.h"
#include "masters/frmGeneral.h"
#include "masters/frmLucratori.h"
#include "masters/frmManopera.h"
#include "masters/frmMateriale.h"
#include "masters/frmPROD.h"
#include "masters/frmTehnologii.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "core/Dates.h"
#include "core/Display.h"
#include "reportengine/Painter.h"
#include "schema/Catalogue.h"
#include "schema/Upgrade.h"
#include "reports/Run.h"
#include "profit/formRap_Profit.h"
#include "reports/formRap_Agenti.h"
#include "reports/formRap_Clienti.h"
#include "reports/formRap_Contacte.h"
#include "profit/formRap_Profit_lunar.h"
#include "profit/formRap_Profit1.h"
#include "schema/Setup.h"
#include "schema/frmActCRM.h"
#include "schema/frmAn.h"
#include "schema/frmUpgrade.h"
#include "shell/Module1.h"
#include "shell/frmAdmin.h"
#include "shell/frmCSetari.h"
#include "shell/frmImprimanta.h"
#include "shell/frmLogin.h"
#include "shell/frmObs.h"
#include "shell/frmPSetari.h"
#include "shell/frmTALVORN.h"
#include "technologies/editors/frmManopera_SERc.h"
#include "technologies/editors/frmManopera_DEC.h"
#include "technologies/editors/frmManopera_DIV.h"
#include "technologies/editors/frmManopera_RAS.h"
#include "technologies/editors/frmManopera_OBI.h"
#include "technologies/editors/frmMateriale_OBI.h"
#include "technologies/editors/frmManopera_SERm.h"
#include "technologies/editors/frmManopera_TAI.h"
#include "technologies/editors/frmManopera_TAM.h"
#include "technologies/editors/frmManopera_TER.h"
#include "technologies/editors/frmManopera_TIP.h"
#include "technologies/editors/frmManopera_TIPd.h"
#include "technologies/editors/frmMateriale_SERm.h"
#include "technologies/editors/frmMateriale_TIP.h"
#include "technologies/editors/frmMateriale_TIPd.h"

#include <cmath>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <tuple>

namespace {

QString g_out;

void picture(QWidget& w, const QString& name);

// Messages are written out, not shown: a picture run never waits for an answer.
class QuietPrompter : public ui::Prompter {
public:
    ui::Answer message(QWidget*, const QString& text, ui::Icon, const QString&, ui::Buttons buttons) override
    {
        qWarning("message: %s", qPrintable(text));
        return buttons == ui::Buttons::Ok || buttons == ui::Buttons::OkCancel ? ui::Answer::Ok : ui::Answer::No;
    }
    // The report preview is pictured as it opens.
    int modal(QDialog& d) override
    {
        if (d.objectName() == QLatin1String("Previzualizare")) {
            d.resize(1100, 900);
            picture(d, QStringLiteral("Previzualizare"));
        }
        return 0;
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

void picture(QWidget& w, const QString& name)
{
    w.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    w.grab().save(g_out + '/' + name + QStringLiteral(".png"));
    w.hide();
}

// Offset price tables: a few quantity breaks, the agency discount, paper, films and cuttings.
void priceTableRows(const QString& year)
{
    for (int q : {500, 1000, 2000, 5000})
        db::exec("INSERT INTO PMan_tip (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, cul8) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, q, q * 0.02, q * 0.035, q * 0.05, q * 0.06, q * 0.07, q * 0.08, q * 0.09, q * 0.1});
    db::exec("INSERT INTO PMan_tip_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {"PUB", year, 7.5});
    for (const auto& [code, name] : {std::pair{"1", "Lucioasa"}, {"2", "Mata"}, {"3", "Offset"}})
        db::exec("INSERT INTO PHartie_tip (tip, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "70x100"}, {"2", "64x90"}})
        db::exec("INSERT INTO PHartie_format (format, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "90 g"}, {"2", "135 g"}, {"3", "300 g"}})
        db::exec("INSERT INTO PHartie_grosime (gros, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [type, size, weight, price] :
         {std::tuple{"1", "1", "2", 0.95}, {"2", "1", "3", 1.8}, {"3", "2", "1", 0.42}})
        db::exec("INSERT INTO PHartie_pret (societate, ex_fin, tip, format, gros, pret) VALUES (?, ?, ?, ?, ?, ?)",
                 {"PUB", year, type, size, weight, price});
    db::exec("INSERT INTO PFilm (societate, ex_fin, film, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "1", "Film pozitiv", 0.012});
    db::exec("INSERT INTO PTaiere (societate, ex_fin, tai, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "1", "Taiere format", 15});
    db::exec("INSERT INTO PTaiere (societate, ex_fin, tai, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "2", "Taiere la cota", 25});
}

// Digital price tables: the labour grid, the agency discount, paper, a film, a cutting and the
// finishing operations.
void digitalPriceRows(const QString& year)
{
    for (int q : {50, 100, 500, 1000})
        db::exec("INSERT INTO PMan_tip_cul_dig (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, "
                 "cul8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, q, q * 0.15, q * 0.2, q * 0.25, q * 0.3, q * 0.35, q * 0.4, q * 0.45, q * 0.5});
    db::exec("INSERT INTO PMan_tip_supliment_dig (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {"PUB", year, 5});
    for (const auto& [code, name] : {std::pair{"1", "Lucioasa digital"}, {"2", "Mata digital"}})
        db::exec("INSERT INTO PHartie_tip_dig (tip, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "SRA3"}, {"2", "A4"}})
        db::exec("INSERT INTO PHartie_format_dig (format, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [code, name] : {std::pair{"1", "170 g"}, {"2", "300 g"}})
        db::exec("INSERT INTO PHartie_grosime_dig (gros, denumire) VALUES (?, ?)", {code, name});
    for (const auto& [type, size, weight, price] : {std::tuple{"1", "1", "1", 0.35}, {"2", "1", "2", 0.6}})
        db::exec("INSERT INTO PHartie_pret_dig (societate, ex_fin, tip, format, gros, pret) VALUES (?, ?, ?, ?, ?, ?)",
                 {"PUB", year, type, size, weight, price});
    db::exec("INSERT INTO PFilm_dig (societate, ex_fin, film, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "1", "Film transparent", 0.015});
    db::exec("INSERT INTO PTaiere_dig (societate, ex_fin, tai, denumire, pret) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "1", "Taiere digitala", 10});
    for (const auto& [code, name, price] : {std::tuple{"01", "Laminare", 0.05}, {"02", "Biguire", 0.02},
                                            {"03", "Capsare", 0.03}, {"04", "Perforare", 0.025},
                                            {"05", "Plastifiere mata", 0.08}})
        db::exec("INSERT INTO PMan_tip_dig (societate, ex_fin, finisare, denumire, pret) VALUES (?, ?, ?, ?, ?)",
                 {"PUB", year, code, name, price});
}

// A digital row of the document, with finishing for 200 pieces: laminating, creasing, stapling.
void digitalRow(const documents::DocumentKey& key)
{
    db::exec("INSERT INTO Oferte_TIP_dig (societate, ex_fin, data_com, nr_com, har_tip, har_form, har_gros, har_pret, "
             "nr_coli, prisoase, har_pretf, film, nr_filme, film_sup, pret_film, nr_culori, nr_formate, manopera, cli_tip, "
             "cli_proc, cli_val, taiere, pret_taiere, sup_val, pret_mac, man_tert_pret, man_tert_proc, man_tert, pret, "
             "cor_pret, pret_TIP, echip, nr_ore, man_fin) VALUES (?, ?, ?, ?, '1', '1', '1', 0.35, 200, 5, 73.5, '', 0, "
             "0, 0, '4+4', 400, 180, 'A', 5, 9, '1', 10, 0, 25, 0, 0, 0, 299.5, 0.5, 300, 'M1', 2, 20)",
             {key.company, key.year, key.date, key.number});
    db::exec("INSERT INTO Oferte_TIP_fin (societate, ex_fin, data_com, nr_com, cantitate, fin1, pret1, fin2, pret2, "
             "fin3, pret3, man_fin) VALUES (?, ?, ?, ?, 200, '01', 10, '02', 4, '03', 6, 20)",
             {key.company, key.year, key.date, key.number});
}

// Cutting bands by shape size and pad-print breaks by colours, with their surcharges.
void cutPadPriceRows(const QString& year)
{
    for (const auto& [low, high, large, medium, small] :
         {std::tuple{0.0, 1.0, 12.0, 10.0, 8.0}, {1.01, 10.0, 9.0, 7.5, 6.0}, {10.01, 100.0, 7.0, 6.0, 5.0}})
        db::exec("INSERT INTO PMan_tai (societate, ex_fin, smin, smax, fmari, fmedii, fmici) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, low, high, large, medium, small});
    db::exec("INSERT INTO PMan_tai_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {"PUB", year, 10});
    for (const auto& [q, unit] : {std::pair{100, 0.9}, {500, 0.6}, {1000, 0.45}, {5000, 0.3}})
        db::exec("INSERT INTO PMan_tam (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, cul8) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, q, unit, unit * 1.6, unit * 2.1, unit * 2.6, unit * 3, unit * 3.4, unit * 3.8, unit * 4.2});
    db::exec("INSERT INTO PMan_tam_supliment (societate, ex_fin, agentie_discount, dim_ob_medii, dim_ob_mari, "
             "cerneala_bicomp, imp_desp, dim_ob_dificile) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {"PUB", year, 10, 5, 10, 20, 3, 15});
}

// Thermo-transfer bands per cm2 for small and large shapes, the material's price per cm2 and the
// agency discount.
void thermoPriceRows(const QString& year)
{
    for (const auto& [low, high, small, large] :
         {std::tuple{0.0, 50.0, 0.02, 0.015}, {50.01, 200.0, 0.015, 0.01}, {200.01, 1000.0, 0.01, 0.008}})
        db::exec("INSERT INTO PMan_ter (societate, ex_fin, smin, smax, fmici, fmari) VALUES (?, ?, ?, ?, ?, ?)",
                 {"PUB", year, low, high, small, large});
    db::exec("INSERT INTO PMan_ter_supliment (societate, ex_fin, agentie_discount, pret_cmp) VALUES (?, ?, ?, ?)",
             {"PUB", year, 10, 0.005});
}

// Manual screen printing: the grid's four further colours, the surcharges, self-adhesive sheets
// and rolls with their prices, paints, films and cuttings.
void screenPriceRows(const QString& year)
{
    db::exec("UPDATE PMan_tam SET cul9=cul8*1.1, cul10=cul8*1.2, cul11=cul8*1.3, cul12=cul8*1.4 WHERE societate=? AND ex_fin=?",
             {"PUB", year});
    db::exec("INSERT INTO PMan_ser_msa_supliment (societate, ex_fin, a4, a4a3, a3a2, a2a1, b, c, agentie_discount, "
             "dim_ob_medii, dim_ob_mari, cerneala_bicomp, imp_desp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {"PUB", year, 0, 10, 20, 35, 15, 25, 10, 5, 10, 20, 3});
    for (const auto& [kind, code, name] : {std::tuple{"C", "1", "Vinil lucios"}, {"C", "2", "Vinil mat"}, {"R", "1", "Folie PVC"}})
        db::exec("INSERT INTO PAutocolant_tip (aut_fel, tip, denumire) VALUES (?, ?, ?)", {kind, code, name});
    for (const auto& [kind, code, name] : {std::tuple{"C", "1", "A4"}, {"C", "2", "A3"}, {"R", "1", "1.26 x 50 m"}})
        db::exec("INSERT INTO PAutocolant_format (aut_fel, format, denumire) VALUES (?, ?, ?)", {kind, code, name});
    for (const auto& [kind, code, name] : {std::tuple{"C", "1", "Alb"}, {"C", "2", "Transparent"}, {"R", "1", "Alb"}})
        db::exec("INSERT INTO PAutocolant_culoare (aut_fel, cul, denumire) VALUES (?, ?, ?)", {kind, code, name});
    for (const auto& [kind, type, size, colour, price] :
         {std::tuple{"C", "1", "1", "1", 1.2}, {"C", "1", "2", "1", 2.3}, {"C", "2", "1", "2", 1.45}, {"R", "1", "1", "1", 4.8}})
        db::exec("INSERT INTO PAutocolant_pret (societate, ex_fin, aut_fel, tip, format, cul, pret) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, kind, type, size, colour, price});
    for (const auto& [table, code, name, price] :
         {std::tuple{"PAutocolant_vopsea", "1", "Plastisol", 14.5}, {"PAutocolant_vopsea", "2", "Cerneala UV", 22.0},
          {"PAutocolant_film", "1", "Film calc", 0.015}, {"PAutocolant_taiere", "1", "Taiere ploter", 35.0}}) {
        const QString column = QString(table).endsWith("vopsea") ? "vop" : QString(table).endsWith("film") ? "film" : "tai";
        db::exec(QStringLiteral("INSERT INTO %1 (societate, ex_fin, %2, denumire, pret) VALUES (?, ?, ?, ?, ?)").arg(table, column),
                 {"PUB", year, code, name, price});
    }
}

// Carousel screen printing: the grid in seven colours and the percents.
void carouselPriceRows(const QString& year)
{
    for (const auto& [q, unit] : {std::pair{100, 1.2}, {500, 0.8}, {1000, 0.6}, {5000, 0.4}})
        db::exec("INSERT INTO PMan_ser (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, q, unit, unit * 1.5, unit * 2, unit * 2.4, unit * 2.8, unit * 3.2, unit * 3.6});
    db::exec("INSERT INTO PMan_ser_car_supliment (societate, ex_fin, dim_mici1, dim_mici2, dim_mari1, ob_mici, ob_mari, "
             "agentie_discount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {"PUB", year, 20, 10, 25, 15, 20, 8});
}

// Decals: firing and screen-print breaks and the supplement's prices.
void decalPriceRows(const QString& year)
{
    for (const auto& [q, unit] : {std::pair{100, 0.5}, {500, 0.3}, {1000, 0.2}}) {
        db::exec("INSERT INTO PMan_dec_ard (societate, ex_fin, cantitate, pret) VALUES (?, ?, ?, ?)", {"PUB", year, q, unit});
        db::exec("INSERT INTO PMan_dec_ser (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, q, unit * 2, unit * 3, unit * 4, unit * 5});
    }
    db::exec("INSERT INTO PMan_dec_supliment (societate, ex_fin, pret_cmp, pret_aplicare, agentie_discount) "
             "VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, 0.05, 0.25, 10});
}

// Resin coating: breaks per cm2, the agency discount and the material per cm2.
void resinPriceRows(const QString& year)
{
    for (const auto& [q, unit] : {std::pair{10, 0.2}, {50, 0.15}, {100, 0.1}, {500, 0.08}})
        db::exec("INSERT INTO PMan_ras (societate, ex_fin, cantitate, pret) VALUES (?, ?, ?, ?)", {"PUB", year, q, unit});
    db::exec("INSERT INTO PMan_ras_supliment (societate, ex_fin, agentie_discount, pret_cmp) VALUES (?, ?, ?, ?)",
             {"PUB", year, 10, 0.0125});
}

// Promotional objects: pens on a simple grid, mugs by colours, caps without a grid yet; 10 % off
// for agencies.
void objectPriceRows(const QString& year)
{
    for (const auto& [code, name, kind, piece] : {std::tuple{"01", "Pix metalic", "S", 0.45},
                                                  {"02", "Cana ceramica", "C", 1.8}, {"03", "Sapca", "S", 2.1}})
        db::exec("INSERT INTO PMan_obi_obi (societate, ex_fin, obi, denumire, man_tip, pret) VALUES (?, ?, ?, ?, ?, ?)",
                 {"PUB", year, code, name, kind, piece});
    for (const auto& [q, unit] : {std::pair{100, 2.2}, {500, 1.6}, {1000, 1.25}})
        db::exec("INSERT INTO PMan_obi_simplu (societate, ex_fin, obi, cantitate, pret) VALUES (?, ?, ?, ?, ?)",
                 {"PUB", year, "01", q, unit});
    for (const auto& [q, unit] : {std::pair{50, 4.0}, {200, 3.0}, {1000, 2.2}})
        db::exec("INSERT INTO PMan_obi_culori (societate, ex_fin, obi, cantitate, cul1, cul2, cul3, cul4, cul5) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, "02", q, unit, unit * 1.25, unit * 1.5, unit * 1.75, unit * 2.3});
    db::exec("INSERT INTO PMan_obi_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {"PUB", year, 10});
}

// A sheet priced as a user prices it: lists chosen, boxes ticked and typed, in order.
void price(QWidget& sheet, const std::vector<std::pair<const char*, QString>>& steps)
{
    for (const auto& [name, text] : steps) {
        if (auto* c = sheet.findChild<QComboBox*>(QLatin1String(name))) {
            const int at = c->findText(text);
            c->setCurrentIndex(at);
            emit c->activated(at);
        } else if (auto* k = sheet.findChild<QCheckBox*>(QLatin1String(name))) {
            k->click();
        } else if (auto* e = sheet.findChild<QLineEdit*>(QLatin1String(name))) {
            e->setText(text);
        }
    }
}

void sampleRows()
{
    const QString year = QString::number(QDate::currentDate().year());
    db::exec("INSERT INTO RSocietati (societate, denumire, comis_agent, comis_profit, fact_serie, regcom, cui, "
             "localitate, upg_nr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {"PUB", "Publicitate Est SRL", 3, 10, "PE", "J40/123/2004", "RO1234567", "Bucuresti", 210});
    db::exec("INSERT INTO RSocietati (societate, denumire, upg_nr) VALUES (?, ?, ?)", {"TIP", "Tipografia Nord SA", 210});
    db::exec("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)", {"AUTO", "Auto si piese"});
    db::exec("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)", {"ALIM", "Alimentatie"});
    db::exec("INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)", {"TEL", "Telefon"});
    db::exec("INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)", {"VIZ", "Vizita"});
    db::exec("UPDATE RSetari SET societate=?, ex_fin=? WHERE utiliz=?", {"PUB", year, "ADMIN"});
    db::exec("INSERT INTO RSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)", {"ADMIN", year, "PUB"});
    db::exec("INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)", {"ADMIN", year, "PUB"});
    struct Agent {
        int nr;
        const char *name, *first, *user, *type, *slot;
    };
    for (const Agent& a : {Agent{1, "Popescu", "Ion", "ADMIN", "S", "01"}, Agent{2, "Ionescu", "Maria", "0", "A", "02"},
                           Agent{3, "Georgescu", "Dan", "0", "D", "00"}})
        db::exec("INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent, cod_profit, "
                 "data_angaj, proc_mat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, a.nr, a.name, a.first, a.user, a.type, a.slot, QDate(2020, 3, a.nr), 10});
    db::exec("INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire, cod_profit) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "F1", "Hartie Import SRL", "01"});
    for (int i = 1; i <= 3; ++i) {
        db::exec("INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, telefon1, data_eliberarii) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, QString::number(i), QStringLiteral("Client %1 SRL").arg(i), "1",
                  QStringLiteral("0721 000 00%1").arg(i), QDate::currentDate().addDays(-30 * i)});
        db::exec("INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, obs1, "
                 "data_urm, contact_urm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, "1", QString::number(i), QDate::currentDate().addDays(-i), 1, "TEL",
                  QStringLiteral("Discutie oferta afise %1").arg(i), QDate::currentDate().addDays(i), "VIZ"});
    }
    db::exec("INSERT INTO Echipamente (societate, ex_fin, echip, denumire) VALUES (?, ?, ?, ?)",
             {"PUB", year, "M1", "Masina offset A2"});
    priceTableRows(year);
    digitalPriceRows(year);
    cutPadPriceRows(year);
    thermoPriceRows(year);
    screenPriceRows(year);
    carouselPriceRows(year);
    decalPriceRows(year);
    resinPriceRows(year);
    objectPriceRows(year);
    // The company uses every technology that has a sheet, decals (priced by rows of their own
    // here) and a technology without a sheet.
    QStringList used = {QStringLiteral("Decalcomanie"), QStringLiteral("Plotter")};
    for (const documents::Technology& t : documents::technologies())
        if (documents::sheets::find(t.code) && !used.contains(t.name)) used << t.name;
    for (const QString& technology : used)
        db::exec("INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)",
                 {"PUB", year, technology, "D"});
    // A few offers and orders, two of them priced in two technologies.
    struct Job {
        const char *name, *colours, *support;
        int pieces;
        double offset, decals;
    };
    const Job jobs[] = {{"Pliante A5 expozitie", "4+4", "hartie lucioasa 135 g", 5000, 1450.5, 0},
                        {"Afise A2 campanie", "4+0", "hartie mata 170 g", 300, 820, 145},
                        {"Etichete sticle", "2+0", "autocolant alb", 12000, 0, 960.75},
                        {"Cataloage produse", "4+4", "carton 300 g", 800, 3650, 0}};
    for (documents::Side side : {documents::Side::Offer, documents::Side::Order}) {
        int n = 0;
        for (const Job& j : jobs) {
            ++n;
            documents::Header h;
            h.fields = {{"denumire", j.name}, {"cantitate", j.pieces}, {"culori", j.colours}, {"suport", j.support},
                        {"dim_suport_brut", "70x100"}, {"dim_suport_finit", "A4"}, {"mostra", "0"},
                        {"pozitionare", "0"}, {"tehnologie", j.offset > 0 ? "Tipar offset" : "Decalcomanie"},
                        {"diverse", "0"}, {"termen", QDate::currentDate().addDays(7 * n)}, {"inregistrat", "1"},
                        {"validare_com", "0"}};
            if (side == documents::Side::Order) {
                h.fields.insert({{"reclam", "0"}, {"data_livrare", QDate::currentDate().addDays(7 * n + 2)},
                                 {"de_facturat", "N"}, {"validare_des", "0"}, {"validare_exe", "0"}});
                h.supplement = {{"soc_fact", "PUB"}, {"print_martor", "0"}, {"de_executat", "D"}};
            }
            const documents::DocumentKey key = documents::insertDocument(
                db::connection(), side, {"PUB", year}, QDate::currentDate().addDays(-3 * n), QString::number(1 + n % 3),
                "ADMIN", h).key;
            const QString table = documents::headerTable(side);
            if (j.offset > 0)
                db::exec(QStringLiteral("INSERT INTO %1_TIP (societate, ex_fin, data_com, nr_com, har_tip, har_form, "
                                        "har_gros, har_pret, nr_coli, prisoase, har_pretf, film, nr_filme, film_sup, "
                                        "pret_film, nr_culori, nr_formate, manopera, cli_tip, cli_proc, cli_val, taiere, "
                                        "pret_taiere, sup_val, pret_mac, man_tert, pret, cor_pret, pret_TIP, echip, nr_ore, man_tert_pret, "
                                        "man_tert_proc) "
                                        "VALUES (?, ?, ?, ?, '1', '1', '2', 0.62, 1200, 5, 781.2, '1', 4, 1200, 96, "
                                        "?, 2500, ?, 'F', 0, 0, '1', 35, 0, 60, 0, ?, 0, ?, 'M1', 6, 0, 0)").arg(table),
                         // The job's colours, as an earlier version stored them ("4+0" is no item
                         // of the offset list).
                         {key.company, key.year, key.date, key.number, j.colours, j.offset, j.offset + 972.2,
                          j.offset + 972.2});
            if (j.decals > 0)
                db::exec(QStringLiteral("INSERT INTO %1_DEC (societate, ex_fin, data_com, nr_com, mat_furn, pret, cor_pret, "
                                        "pret_DEC) VALUES (?, ?, ?, ?, 0, ?, -10, ?)").arg(table),
                         {key.company, key.year, key.date, key.number, j.decals, j.decals - 10});
            documents::updateDocument(db::connection(), side, key, *documents::loadDocument(db::connection(), side, key), h);
        }
    }
}

// A register with its first document loaded, as after a click on it.
void pictureRegister(documents::DocumentRegister& w, const QString& name)
{
    w.Form_Load();
    w.show();
    w.findChild<QTableView*>(QStringLiteral("DGCom"))->selectRow(1);
    picture(w, name);
}

// Each report on the sample rows: a PDF, and its first page as a picture to look at.
void reportPictures()
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString company = QStringLiteral("PUB");
    // The user's report period and his laser printer's margins.
    db::exec("UPDATE RSetari SET data_inc=?, data_sf=?, imprimanta=?, sus_l=?, jos_l=?, imprimanta1=?, stg_m=? "
             "WHERE utiliz=?",
             {QDate(year.toInt(), 1, 1), QDate(year.toInt(), 12, 31), "L", 1, 1, "L", 1, "ADMIN"});
    Module1::Subsol_document = QStringLiteral("Kavro v%1").arg(schema::levelText(schema::kLevel));
    db::Query latest("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? ORDER BY data_com, nr_com");
    latest.exec({company, year});
    latest.next();
    const QDate date = core::dateOf(latest.value(0));
    const qint64 number = latest.value(1).toLongLong();
    using reports::ClientDocuments;
    const std::vector<std::pair<const char*, report::Request>> requests = {
        {"Raport_Clienti", reports::ClientList{company, year, false, reports::ClientList::Selection::All}},
        {"Raport_Contacte", reports::ContactHistory{company, year, false, QStringLiteral("1")}},
        {"Raport_Agenti", reports::AgentActivity{company, year, false, QStringLiteral("1"), true}},
        {"Raport_Comanda_fata", reports::FrontSheet{reports::FrontSheet::Kind::Order, company, year, date, number}},
        {"Raport_Oferta_fata", reports::FrontSheet{reports::FrontSheet::Kind::Offer, company, year, date, number}},
        {"Raport_Comenzi_Clienti", ClientDocuments{ClientDocuments::Kind::Orders, company, year, QStringLiteral("2")}},
        {"Raport_Lucrari_de_executat", production::WorkList{production::WorkList::Kind::ToDesign, company, year}},
        {"Raport_Oferte_Tehnologie",
         ClientDocuments{ClientDocuments::Kind::OffersOfTechnology, company, year, QStringLiteral("2"),
                         QStringLiteral("Tipar offset")}},
    };
    for (const auto& [name, request] : requests) {
        const reports::BuiltDocument built =
            reports::buildDocument(request, reports::contextFor(request, QStringLiteral("ADMIN"), QDate::currentDate()));
        if (!built.document) {
            qWarning("%s: %s", name, qPrintable(built.refusal.value_or(QString())));
            continue;
        }
        const report::Document& d = *built.document;
        report::writePdf(d, g_out + '/' + QLatin1String(name) + QStringLiteral(".pdf"));
        QImage page(d.pageSize.width() * 96 / 1440, d.pageSize.height() * 96 / 1440, QImage::Format_RGB32);
        page.setDotsPerMeterX(3780);
        page.setDotsPerMeterY(3780);
        page.fill(Qt::white);
        QPainter painter(&page);
        report::paintPage(painter, d.pages.front(), 96, 96);
        painter.end();
        page.save(g_out + '/' + QLatin1String(name) + QStringLiteral(".png"));
    }
    // The preview as the user sees it, of the clients' list.
    reports::run(requests.front().second, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    technologies::registerSheets();
    production::registerReports();
    QuietPrompter quiet;
    ui::setPrompter(&quiet);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/zev2004.sqlite");
    schema::createEmbeddedDatabase(file, QStringLiteral("parola"));
    db::setSessionSpec(db::specFromServerBox(file, QStringLiteral("ADMIN"), QStringLiteral("parola")));
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
    Module1::Setari_regionale();
    // A new user's settings, as proposed before his first row is saved.
    { QWidget caller; frmCSetari w(&caller); picture(w, "frmCSetari_nou"); }
    { QWidget caller; frmPSetari w(&caller); picture(w, "frmPSetari_nou"); }
    {
        QFileDialog w(nullptr, QStringLiteral("Salvare PDF"), g_out, QStringLiteral("PDF (*.pdf)"));
        w.setAcceptMode(QFileDialog::AcceptSave);
        w.selectFile(QStringLiteral("oferta_1_13.12.2026.pdf"));
        picture(w, "QFileDialog");
    }
    sampleRows();

    { frmLogin w; picture(w, "frmLogin"); }
    { frmTALVORN w; picture(w, "frmTALVORN"); }
    { frmCRM w; w.Form_Load(); picture(w, "frmCRM"); }
    { frmClienti w; w.Form_Load(); picture(w, "frmClienti"); }
    { frmProspecti w; w.Form_Load(); picture(w, "frmProspecti"); }
    { frmContacte_prospecti w; w.Form_Load(); picture(w, "frmContacte_prospecti"); }
    { frmIntalniriNefinalizate w; picture(w, "frmIntalniriNefinalizate"); }
    { frmProspectiNefinalizati w; picture(w, "frmProspectiNefinalizati"); }
    { frmSituatie_clienti w(QStringLiteral("PUB"), QStringLiteral("1")); picture(w, "frmSituatie_clienti"); }
    {
        frmContacte w;
        w.Form_Load();
        w.findChild<crm::PartyPicker*>(QStringLiteral("CmbClient"))->choose(QStringLiteral("1"));
        w.CmbClient_Click();
        picture(w, "frmContacte");
    }
    {
        frmOferte w;
        pictureRegister(w, "frmOferte");
        // The offset sheet of the offer loaded, as the register opens it.
        std::unique_ptr<documents::TechnologySheet> sheet(technologies::offsetSheet(documents::Side::Offer, w, &w));
        documents::SheetRequest request;
        request.technology = documents::technologyCoded(QStringLiteral("TIP"));
        request.key = *w.loadedDocument();
        request.terms = {true, 10};
        sheet->present(request);
        picture(*sheet, "frmOferte_TIP");
        // Its digital sheet with finishing operations, and their dialog.
        digitalRow(request.key);
        std::unique_ptr<documents::TechnologySheet> digital(technologies::digitalSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("TIPd"));
        request.terms = {true, 5};
        digital->present(request);
        picture(*digital, "frmOferte_TIPd");
        technologies::FinishingDialog finishing(
            documents::Side::Offer, technologies::digital::operations(db::connection(), request.key.scope()),
            technologies::digital::loadFinishing(db::connection(), documents::Side::Offer, request.key), digital.get());
        picture(finishing, "frmManopera_finisare_oferte");
        std::unique_ptr<documents::TechnologySheet> cutting(technologies::cuttingSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("TAI"));
        cutting->present(request);
        price(*cutting, {{"TxtTaiCant", "12.5"}, {"CmbTaiDim", "medii"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "3.2"},
                         {"TxtTehMac", "40"}, {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "2"}});
        picture(*cutting, "frmOferte_TAI");
        std::unique_ptr<documents::TechnologySheet> screen(technologies::screenSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("SERm"));
        screen->present(request);
        price(*screen, {{"CmbSermAut", "Coala"}, {"CmbSermAutTip", "Vinil lucios"}, {"CmbSermAutFor", "A4"},
                        {"CmbSermAutCul", "Alb"}, {"TxtSermAutCant", "250"}, {"TxtSermAutPris", "5"},
                        {"CmbSermVop", "Plastisol"}, {"TxtSermVopSup", "1.5"}, {"CmbSermFil", "Film calc"},
                        {"TxtSermFilNr", "2"}, {"TxtSermFilSup", "600"}, {"CkSermSit", {}}, {"TxtSermSitVal", "120"},
                        {"CmbSermTai", "Taiere ploter"}, {"CmbSermTra", "A4-A3"}, {"CmbSermCulTip", "B-policromie"},
                        {"CmbSermCulNr", "2  "}, {"TxtSermCant", "250"}, {"CkSermImp", {}}, {"TxtTehMac", "40"},
                        {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "3"}});
        picture(*screen, "frmOferte_SERm");
        std::unique_ptr<documents::TechnologySheet> carousel(technologies::carouselSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("SERc"));
        request.terms = {true, 8};
        carousel->present(request);
        price(*carousel, {{"TxtSercCant", "750"}, {"CmbSercPoz", "2  "}, {"CmbSercDim_1", "< 225 cmp"},
                          {"CmbSercCul_1", "1  "}, {"CmbSercDim_2", "> 900 cmp"}, {"CmbSercCul_2", "3  "},
                          {"CkSercMat", {}}, {"CmbSercObDim", "dificil"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "4.5"},
                          {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "2"}});
        picture(*carousel, "frmOferte_SERc");
        std::unique_ptr<documents::TechnologySheet> resin(technologies::resinSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("RAS"));
        request.terms = {true, 10};
        resin->present(request);
        price(*resin, {{"TxtRasCant", "75"}, {"TxtRasSupr", "12.5"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "0.9"},
                       {"TxtTehMac", "15"}, {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "1"}});
        picture(*resin, "frmOferte_RAS");
        // Goods of two suppliers, one named on the row.
        const QString year = request.key.year;
        db::exec("INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)",
                 {"PUB", year, "F2", "Agende Design SA"});
        db::exec("INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)",
                 {"PUB", year, "zz", "Alt furnizor"});
        std::unique_ptr<documents::TechnologySheet> brokering(technologies::brokeringSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("INT"));
        brokering->present(request);
        price(*brokering, {{"TxtIntCant", "500"}, {"CmbIntFur", "2  "}, {"CmbIntFurDen_1", "Agende Design SA"},
                           {"TxtIntFurPret_1", "12.4"}, {"TxtIntFurPr_1", "25"}, {"CmbIntFurDen_2", "Alt furnizor"},
                           {"TxtIntFurDen_2", "Atelier Legatorie Vest"}, {"TxtIntFurPret_2", "1.15"},
                           {"TxtIntFurPr_2", "30"}, {"CkAgCal", {}}, {"CmbIntCli", "Agentie"}, {"TxtIntCliPr", "5"},
                           {"TxtTehPretc", "-0.75"}});
        picture(*brokering, "frmOferte_INT");
        std::unique_ptr<documents::TechnologySheet> decal(technologies::decalSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("DEC"));
        request.terms = {true, 10};
        decal->present(request);
        price(*decal, {{"TxtDecCant", "750"}, {"TxtDecSupCmp", "24"}, {"TxtDecAplNr", "2"}, {"CkDecArd", {}},
                       {"CkDecSer", {}}, {"CmbDecSerCul", "3"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "0.35"},
                       {"TxtTehMac", "40"}, {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "2"}});
        picture(*decal, "frmOferte_DEC");
        // Miscellaneous labour from the company's operations, an agency's discount.
        for (const auto& [code, name] : {std::pair{"01", "Faltuire"}, {"02", "Capsare cu 2 capse"}, {"05", "Perforare"},
                                         {"07", "Laminare mata o fata"}})
            db::exec("INSERT INTO PMan_div (societate, ex_fin, div, denumire) VALUES (?, ?, ?, ?)", {"PUB", year, code, name});
        db::exec("INSERT INTO PMan_div_supliment (societate, ex_fin, agentie_discount) VALUES (?, ?, ?)", {"PUB", year, 10});
        std::unique_ptr<documents::TechnologySheet> misc(technologies::miscSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("DIV"));
        request.terms = {true, 10};
        misc->present(request);
        price(*misc, {{"CmbDivOp_1", "Faltuire"}, {"TxtDivCant_1", "5000"}, {"TxtDivPret_1", "0.02"},
                      {"CmbDivOp_2", "Capsare cu 2 capse"}, {"TxtDivCant_2", "800"}, {"TxtDivPret_2", "0.15"},
                      {"CmbDivOp_3", "Laminare mata o fata"}, {"TxtDivCant_3", "300"}, {"TxtDivPret_3", "1.35"},
                      {"TxtTehPretc", "-0.5"}});
        picture(*misc, "frmOferte_DIV");
        std::unique_ptr<documents::TechnologySheet> thermo(technologies::thermoSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("TER"));
        request.terms = {true, 10};
        thermo->present(request);
        price(*thermo, {{"TxtTerCant", "250"}, {"TxtTerSupr", "64"}, {"CmbTerDim", "mici"}, {"CkTehMat", {}},
                        {"TxtTehMatFurn", "0.65"}, {"TxtTehMac", "30"}, {"CmbEchip", "Masina offset A2"},
                        {"TxtTehOre", "3"}});
        picture(*thermo, "frmOferte_TER");
        std::unique_ptr<documents::TechnologySheet> objects(technologies::objectSheet(documents::Side::Offer, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("OBI"));
        request.terms = {true, 10};
        objects->present(request);
        price(*objects, {{"CmbObiTip", "Pix metalic"}, {"CmbObiCul", "1"}, {"TxtObiCant", "750"}, {"CkTehMat", {}},
                         {"TxtTehMatFurn", "0.3"}, {"TxtTehManSup", "50"}, {"CmbEchip", "Masina offset A2"},
                         {"TxtTehOre", "3"}});
        picture(*objects, "frmOferte_OBI");
    }
    {
        frmComenzi w;
        pictureRegister(w, "frmComenzi");
        // The pad-print sheet of the order loaded.
        std::unique_ptr<documents::TechnologySheet> sheet(technologies::padPrintSheet(documents::Side::Order, w, &w));
        documents::SheetRequest request;
        request.side = documents::Side::Order;
        request.technology = documents::technologyCoded(QStringLiteral("TAM"));
        request.key = *w.loadedDocument();
        request.terms = {true, 10};
        sheet->present(request);
        price(*sheet, {{"CmbTamCul", "2  "}, {"TxtTamCant", "750"}, {"CmbTamDim", "mari"}, {"CkTamCer", {}},
                       {"CkTamImp", {}}, {"TxtTehManSup", "25"}, {"TxtTehPretc", "-0.5"}});
        picture(*sheet, "frmComenzi_TAM");
        std::unique_ptr<documents::TechnologySheet> carousel(technologies::carouselSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("SERc"));
        request.terms = {false, 0};
        carousel->present(request);
        price(*carousel, {{"TxtSercCant", "300"}, {"CmbSercPoz", "3  "}, {"CmbSercDim_1", "401-900 cmp"},
                          {"CmbSercCul_1", "4"}, {"CmbSercDim_2", "225-400 cmp"}, {"CmbSercCul_2", "2  "},
                          {"CmbSercDim_3", "< 225 cmp"}, {"CmbSercCul_3", "1  "}, {"CmbSercObDim", "petic"},
                          {"TxtTehManSup", "40"}, {"TxtTehPretc", "-0.5"}});
        picture(*carousel, "frmComenzi_SERc");
        std::unique_ptr<documents::TechnologySheet> resin(technologies::resinSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("RAS"));
        resin->present(request);
        price(*resin, {{"TxtRasCant", "5"}, {"TxtRasSupr", "4"}, {"CmbRasCli", "Client final"}, {"TxtTehPretc", "-2"}});
        picture(*resin, "frmComenzi_RAS");
        std::unique_ptr<documents::TechnologySheet> brokering(technologies::brokeringSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("INT"));
        brokering->present(request);
        price(*brokering, {{"TxtIntCant", "1200"}, {"CmbIntFur", "3"}, {"CmbIntFurDen_1", "Hartie Import SRL"},
                           {"TxtIntFurPret_1", "0.85"}, {"TxtIntFurPr_1", "15"}, {"CmbIntFurDen_2", "Agende Design SA"},
                           {"TxtIntFurPret_2", "2.1"}, {"TxtIntFurPr_2", "20"}, {"CmbIntCli", "Client final"}});
        picture(*brokering, "frmComenzi_INT");
        std::unique_ptr<documents::TechnologySheet> decal(technologies::decalSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("DEC"));
        request.terms = {false, 0};
        decal->present(request);
        price(*decal, {{"TxtDecCant", "300"}, {"TxtDecSupCmp", "60"}, {"TxtDecAplNr", "1"}, {"CkDecSer", {}},
                       {"CmbDecSerCul", "1"}, {"TxtTehManSup", "25"}, {"TxtTehPretc", "-0.5"}});
        picture(*decal, "frmComenzi_DEC");
        std::unique_ptr<documents::TechnologySheet> misc(technologies::miscSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("DIV"));
        misc->present(request);
        price(*misc, {{"CmbDivOp_1", "Perforare"}, {"TxtDivCant_1", "1200"}, {"TxtDivPret_1", "0.05"},
                      {"CmbDivOp_2", "Faltuire"}, {"TxtDivCant_2", "1200"}, {"TxtDivPret_2", "0.02"}});
        picture(*misc, "frmComenzi_DIV");
        std::unique_ptr<documents::TechnologySheet> thermo(technologies::thermoSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("TER"));
        request.terms = {false, 0};
        thermo->present(request);
        price(*thermo, {{"TxtTerCant", "1200"}, {"TxtTerSupr", "35"}, {"CmbTerDim", "mari"}, {"TxtTehManSup", "20"},
                        {"TxtTehPretc", "-0.4"}});
        picture(*thermo, "frmComenzi_TER");
        std::unique_ptr<documents::TechnologySheet> objects(technologies::objectSheet(documents::Side::Order, w, &w));
        request.technology = documents::technologyCoded(QStringLiteral("OBI"));
        request.terms = {false, 0};
        objects->present(request);
        price(*objects, {{"CmbObiTip", "Cana ceramica"}, {"CmbObiCul", "4+4"}, {"TxtObiCant", "400"},
                         {"CmbObiCli", "Agentie"}, {"TxtTehMac", "80"}, {"TxtTehPretc", "-0.4"}});
        picture(*objects, "frmComenzi_OBI");
    }
    {
        // A validated order of three technologies, its cutting sheet locked over it: the user has no
        // supervisor's right (no rights row yet), so the register's keys are locked too.
        const QString year = QString::number(QDate::currentDate().year());
        db::Query order("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? AND denumire=?");
        order.exec({"PUB", year, "Afise A2 campanie"});
        order.next();
        const documents::DocumentKey key{"PUB", year, core::dateOf(order.value(0)), order.value(1).toLongLong()};
        db::exec("INSERT INTO Comenzi_TAI (societate, ex_fin, data_com, nr_com, cantitate, dim_tip, pret_man, cli_tip, "
                 "cli_proc, cli_val, mat_tip, mat_furn, mat_proc, mat_val, sup_val, pret_mac, man_tert, pret, cor_pret, "
                 "pret_TAI, echip, nr_ore, man_tert_pret, man_tert_proc) "
                 "VALUES (?, ?, ?, ?, 42, 'medii', 126, 'F', 0, 0, '0', 0, 0, 0, 15, 0, 0, 141, -1, 140, 'M1', 2, 0, 0)",
                 {key.company, key.year, key.date, key.number});
        // Validated with the cutting row in its totals, as a save would have left them.
        db::exec("UPDATE Comenzi SET validare_com='1', pret=pret+141, cor_pret=cor_pret-1, pret_com=pret_com+140, "
                 "pret_unitar=ROUND((pret_com+140)/cantitate, 4) "
                 "WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?",
                 {key.company, key.year, key.date, key.number});
        frmComenzi w;
        w.Form_Load();
        w.show();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("DGCom"));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toLongLong() == key.number) grid->selectRow(r);
        picture(w, "frmComenzi_validata");
        std::unique_ptr<documents::TechnologySheet> sheet(technologies::cuttingSheet(documents::Side::Order, w, &w));
        const std::optional<documents::LoadedDocument> loaded =
            documents::loadForEditing(db::connection(), documents::Side::Order, key, Module1::Utilizator_curent);
        documents::SheetRequest request;
        request.side = documents::Side::Order;
        request.technology = documents::technologyCoded(QStringLiteral("TAI"));
        request.key = key;
        request.client = loaded->header.value("client").toString().trimmed();
        request.header = loaded->header;
        request.validated = !loaded->rights.sheetSave;
        sheet->present(request);
        picture(*sheet, "frmComenzi_TAI_validata");
    }
    // The report windows as a supervisor (ADMIN) sees them: every selection, every agent.
    { formRap_Clienti w; picture(w, "formRap_Clienti"); }
    { formRap_Contacte w; picture(w, "formRap_Contacte"); }
    {
        // Every frame shown: one contact type, one client.
        formRap_Agenti w;
        w.findChild<QRadioButton*>(QStringLiteral("optip_0"))->click();
        w.findChild<QRadioButton*>(QStringLiteral("OptCli_1"))->click();
        picture(w, "formRap_Agenti");
    }
    {
        // The profit report for one agent, one client and one modality: every frame shown.
        formRap_Profit w;
        w.findChild<QRadioButton*>(QStringLiteral("OptOrd_0"))->click();
        w.findChild<QRadioButton*>(QStringLiteral("OptCli_1"))->click();
        w.findChild<QRadioButton*>(QStringLiteral("optip_0"))->click();
        w.findChild<QComboBox*>(QStringLiteral("CmbAg"))->setCurrentIndex(0);
        w.findChild<QComboBox*>(QStringLiteral("CmbCon"))->setCurrentIndex(0);
        picture(w, "formRap_Profit");
    }
    {
        // The monthly profit report's window over this month, stored with a few figures.
        const QDate start(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        db::exec("UPDATE RSetari SET data_inc=? WHERE utiliz=?", {start, "ADMIN"});
        db::exec("INSERT INTO Profit_lunar (societate, ex_fin, luna, firma_val, firma_man, agent_nume_01, agent_val_01, "
                 "agent_man_01) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", QString::number(start.year()), start.month(), 12500, 4300.5, "Popescu Ion", 12500, 4300.5});
        formRap_Profit_lunar w;
        picture(w, "formRap_Profit_lunar");
    }
    {
        // The office turns the offer into an order.
        frmOferte offers;
        pictureRegister(offers, "frmOferte_generare");
        production::GenerationDialog d(QStringLiteral("frmGenComanda"), documents::Side::Offer, &offers, &offers);
        d.Form_Load();
        picture(d, "frmGenComanda");
    }
    {
        // The orders validated, so the production office has work: the hub, and one order loaded from the
        // design queue.
        db::exec("UPDATE Comenzi SET validare_com='1', validare_des='0' WHERE societate=?", {"PUB"});
        { frmUrmExecutie w; picture(w, "frmUrmExecutie"); }
        frmExecutie w;
        w.Form_Load();
        w.findChild<QTableView*>(QStringLiteral("DGComDes"))->selectRow(0);
        w.DGComDes_SelChange();
        picture(w, "frmExecutie");
    }
    {
        // The office's invoices: some printed, some paid in part, one a cent short; the printing
        // list with an invoice picked, and what is still to collect.
        const QString year = QString::number(QDate::currentDate().year());
        const QDate first(QDate::currentDate().year(), 1, 10);
        for (int i = 1; i <= 12; ++i) {
            const double total = 100.0 * i + 19.99;
            const double vat = std::round(total * 19 / 119 * 100) / 100;
            db::exec("INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, agent, "
                     "curs, comision_final, soc_fact, valoare, valoare_tva, total, plata, tiparit, comis) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {"PUB", year, first.addDays(i * 3), "PE", QString::number(500 + i), first.addDays(i * 3 + 30),
                      QString::number(1 + i % 5), "1", 1, 0, i % 4 ? "PUB" : "0", total - vat, vat, total, i % 3 || i == 9 ? "N" : "D", i % 2 ? "N" : "D", 0});
            if (i % 3 == 1 || i % 3 == 0) {
                // Half, or the whole; the ninth a cent short of it.
                const double part = std::round((i % 3 ? total / 2 : total - (i == 9 ? 0.01 : 0)) * 100) / 100;
                db::exec("INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client, "
                         "agent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {"PUB", year, "OP", first.addDays(i * 3 + 20), "P", QString::number(i), part,
                          QString::number(1 + i % 5), "1"});
                db::exec("INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, "
                         "fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {"PUB", year, "OP", first.addDays(i * 3 + 20), "P", QString::number(i), first.addDays(i * 3),
                          "PE", QString::number(500 + i), part});
            }
        }
        for (const auto& [item, y, x, detail] : {std::tuple{"Client", 4.5, 10.0, "N"}, {"Data", 3.0, 15.5, "N"},
                                                 {"Denumire", 9.0, 1.5, "D"}, {"Numar", 3.0, 12.25, "N"},
                                                 {"Valoare", 9.0, 16.0, "D"}})
            db::exec("INSERT INTO Coord_FF_A4_soc (soc_fact, denumire, continut, y, x, detaliu) VALUES (?, ?, ?, ?, ?, ?)",
                     {"PUB", item, "", y, x, detail});
        {
            frmFacturare w;
            w.Form_Load();
            w.findChild<QTableView*>(QStringLiteral("LVFacturi"))->selectRow(1);
            picture(w, "frmFacturare");
        }
        {
            frmFactNeincasate w;
            w.Form_Load();
            picture(w, "frmFactNeincasate");
        }
        // The office invoices an order marked for invoicing, and has its invoice loaded.
        db::exec("UPDATE Comenzi SET de_facturat='D', factura='N' WHERE societate=?", {"PUB"});
        frmUrmComenzi w;
        w.Form_Load();
        w.show();
        auto* orders = w.findChild<QTableView*>(QStringLiteral("LVComenzi"));
        orders->selectRow(0);
        orders->model()->setData(orders->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        w.Tb1_ButtonClick(QStringLiteral("Adaugare"));
        w.Tb1_ButtonClick(QStringLiteral("Salvare"));
        w.findChild<QRadioButton*>(QStringLiteral("OptCom_1"))->click();
        orders->selectRow(0);
        QTreeWidget* invoices = w.panel()->LVFacturi;
        if (invoices->topLevelItemCount() > 0) {
            invoices->setCurrentItem(invoices->topLevelItem(0));
            emit invoices->itemClicked(invoices->topLevelItem(0), 0);
        }
        picture(w, "frmUrmComenzi");
        // The follow-up: an unpaid invoice paid in part picked, with its payment loaded.
        frmUrmFacturi f;
        f.Form_Load();
        f.show();
        auto* list = f.findChild<QTableView*>(QStringLiteral("LVFacturi"));
        auto* paid = f.findChild<QTreeWidget*>(QStringLiteral("LVPlati"));
        for (int row = 0; row < list->model()->rowCount() && paid->topLevelItemCount() == 0; ++row) list->selectRow(row);
        if (paid->topLevelItemCount() > 0) {
            paid->setCurrentItem(paid->topLevelItem(0));
            emit paid->itemClicked(paid->topLevelItem(0), 0);
        }
        picture(f, "frmUrmFacturi");

        // The commissions: agent 1's clients commissionable, every order invoiced (the n-th newest
        // by invoice 500 + n), ADMIN's report period the year so far, and the brackets.
        db::exec("UPDATE RSetari SET data_inc=?, data_sf=? WHERE utiliz=?",
                 {QDate(QDate::currentDate().year(), 1, 1), QDate::currentDate(), "ADMIN"});
        db::exec("UPDATE RClienti SET comisionare='1' WHERE societate=? AND agent=?", {"PUB", "1"});
        db::exec("UPDATE RFacturi SET curs=4.97 WHERE societate=?", {"PUB"});
        std::vector<std::pair<QDate, qint64>> ordered;
        {
            db::Query q(QStringLiteral("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? "
                                       "ORDER BY data_com DESC, nr_com DESC"));
            q.exec({"PUB", year});
            while (q.next()) ordered.emplace_back(core::dateOf(q.value(0)), q.value(1).toLongLong());
        }
        for (size_t n = 1; n <= ordered.size(); ++n) {
            const auto& [date, number] = ordered[n - 1];
            db::exec("UPDATE Comenzi SET factura='D', de_facturat='D' WHERE societate=? AND ex_fin=? AND data_com=? "
                     "AND nr_com=?",
                     {"PUB", year, date, number});
            db::exec("INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_com, data_com) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {"PUB", year, first.addDays(int(n) * 3), "PE", QString::number(500 + n), number, date});
        }
        for (const auto& [kind, low, high, percent] :
             {std::tuple{"T", 0.0, 5000.0, 5.0}, {"T", 5000.0, 20000.0, 7.5}, {"I", 0.0, 10000.0, 3.0}})
            db::exec("INSERT INTO Comision (societate, ex_fin, tip, minim, maxim, procent) VALUES (?, ?, ?, ?, ?, ?)",
                     {"PUB", year, kind, low, high, percent});
        {
            // Agent 1 chosen, the newest order picked with its invoice's payments, the second
            // unticked, the commissions worked out at a rate typed.
            frmComision_comenzi c;
            c.Form_Load();
            c.show();
            auto* agent = c.findChild<QComboBox*>(QStringLiteral("CmbAgent"));
            agent->setCurrentIndex(agent->findData(1));
            c.CmbAgent_Click();
            auto* list = c.findChild<QTableView*>(QStringLiteral("LVComenzi"));
            list->selectRow(0);
            auto* billed = c.findChild<QTreeWidget*>(QStringLiteral("LVFacturi"));
            if (billed->topLevelItemCount() > 0) billed->setCurrentItem(billed->topLevelItem(0));
            list->model()->setData(list->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
            c.findChild<QLineEdit*>(QStringLiteral("TxtCurs"))->setText(QStringLiteral("4.97"));
            c.CmdCalculComision_Click();
            picture(c, "frmComision_comenzi");
        }
        {
            frmComisioane c;
            c.Form_Load();
            picture(c, "frmComisioane");
        }
        {
            // Agent 1's invoices, the newest picked with its payment.
            frmComision c;
            c.Form_Load();
            c.show();
            auto* agent = c.findChild<QComboBox*>(QStringLiteral("CmbAgent"));
            agent->setCurrentIndex(agent->findData(1));
            c.CmbAgent_Click();
            c.findChild<QTableView*>(QStringLiteral("LVFacturi"))->selectRow(0);
            picture(c, "frmComision");
        }
    }
    reportPictures();
    {
        // The supervisor's profit window over the report period: its agents, the brokering
        // modality and its suppliers chosen, then with clients chosen.
        formRap_Profit1 w;
        w.show();
        const auto press = [&w](const char* name) { w.findChild<QAbstractButton*>(QLatin1String(name))->click(); };
        const auto pickRow = [&w](const char* list, const QString& name) {
            auto* view = w.findChild<QAbstractItemView*>(QLatin1String(list));
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QModelIndex i = view->model()->index(r, 0);
                if (name.isEmpty() || i.data().toString() == name) {
                    view->setCurrentIndex(i);
                    emit view->clicked(i);
                    return;
                }
            }
        };
        press("OptOrd_1");
        press("CmdDaTotAg");
        press("OptTip_1");
        pickRow("LVModTot", QStringLiteral("Intermediere"));
        press("CmdDaMod");
        press("OptFur_1");
        pickRow("LVFurTot", QString());
        press("CmdDaFur");
        picture(w, "formRap_Profit1");
        press("OptCli_3");
        pickRow("LVCliTot", QString());
        press("CmdDaCli");
        picture(w, "formRap_Profit1_clienti");
    }
    { frmGeneral w; w.Form_Load(); picture(w, "frmGeneral"); }
    { frmAgenti w; w.Form_Load(); picture(w, "frmAgenti"); }
    { frmFurnizori w; w.Form_Load(); picture(w, "frmFurnizori"); }
    { frmEchipamente w; w.Form_Load(); picture(w, "frmEchipamente"); }
    { frmLucratori w; w.Form_Load(); picture(w, "frmLucratori"); }
    { frmTehnologii w; w.Form_Load(); picture(w, "frmTehnologii"); }
    { frmPROD w; w.Form_Load(); picture(w, "frmPROD"); }
    { frmManopera w; w.Form_Load(); picture(w, "frmManopera"); }
    { frmMateriale w; w.Form_Load(); picture(w, "frmMateriale"); }
    {
        const QString year = QString::number(QDate::currentDate().year());
        { frmManopera_TIP w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_TIP"); }
        { frmManopera_TAI w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_TAI"); }
        { frmManopera_TAM w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_TAM"); }
        { frmMateriale_TIP w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmMateriale_TIP"); }
        { frmManopera_TIPd w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_TIPd"); }
        { frmMateriale_TIPd w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmMateriale_TIPd"); }
        { frmManopera_SERm w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_SERm"); }
        { frmManopera_SERc w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_SERc"); }
        { frmManopera_DEC w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_DEC"); }
        { frmManopera_DIV w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_DIV"); }
        { frmManopera_RAS w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_RAS"); }
        { frmMateriale_SERm w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmMateriale_SERm"); }
        { frmManopera_TER w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmManopera_TER"); }
        {
            // The mugs picked: their colour rows listed.
            frmManopera_OBI w({QStringLiteral("PUB"), year});
            w.Form_Load();
            w.findChild<QTableView*>(QStringLiteral("LVObi"))->selectRow(1);
            picture(w, "frmManopera_OBI");
        }
        { frmMateriale_OBI w({QStringLiteral("PUB"), year}); w.Form_Load(); picture(w, "frmMateriale_OBI"); }
    }
    { frmAdmin w; picture(w, "frmAdmin"); }
    { QWidget caller; frmCSetari w(&caller); picture(w, "frmCSetari"); }
    { QWidget caller; frmPSetari w(&caller); picture(w, "frmPSetari"); }
    { frmImprimanta w; picture(w, "frmImprimanta"); }
    {
        QPlainTextEdit notes;
        notes.setPlainText(QStringLiteral("Client vechi; plateste la 30 de zile. Prefera afise A2 pe hartie lucioasa."));
        frmObs w(&notes, 200);
        picture(w, "frmObs");
    }
    { frmUpgrade w; picture(w, "frmUpgrade"); }
    { frmActCRM w; picture(w, "frmActCRM"); }
    { frmAn w; picture(w, "frmAn"); }
    db::closeAll();
    ui::setPrompter(nullptr);
    return 0;
}
