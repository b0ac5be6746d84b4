// The manual screen-printing sheets over their registers, on the engine under test: self-adhesive
// material, paint, film, screens and cutting priced from the company's tables, the labour of the
// shared grid with its surcharges, material bought per piece, saved, saved again and deleted, the
// header written in place with its hidden columns kept; a stored row shown as saved; a typed value
// the row cannot keep refused, naming its box.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <functional>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

using namespace sheettest;

// Goes into every stored document and is looked for again by the compareHeader calls, so both
// sides of the comparison share one spelling.
const QString kJob = QStringLiteral("Tricouri");

// A document of the client, as sheettest::stored leaves it.
DocumentKey stored(TestDb& t, Side side, const QString& client = QStringLiteral("10"))
{
    // The qualifier is needed because this helper has the same name as the one it calls. The 300
    // matters to the packing figures: the sheet's one-colour unit price is the grid's at 300
    // pieces (275 / 300), even while another quantity is typed. Client 10 comes out as an agency
    // on the sheet, client 11 as a final client.
    return sheettest::stored(t, side, kJob, 300, client);
}

// Runs work on the screen-printing sheet launched from an open register that already has its
// document loaded. The checks inside work are QCOMPARE and QVERIFY, which on failure return from
// the function they stand in: a failed check ends the lambda, and the statements after openSheet
// in the test still run.
void openSheet(QWidget& reg, ScriptedPrompter& p, const std::function<void(SheetFrame&)>& work)
{
    sheettest::openSheet(reg, p, QStringLiteral("Serigrafie man./semiaut."), work);
}

// The technology's name as the database holds it: priceTables enables it for the company under
// this text, and a saved sheet leaves it in the header's tehnologie. openSheet above spells the
// same text out, so the two must change together.
const QString kScreen = QStringLiteral("Serigrafie man./semiaut.");

// S1's grid of 100 and 500 pieces (one colour 1.5 and 0.8, two colours 2 and 1) with 2%, 10%,
// 15%, 20% by print format, 5% and 7.5% by colour type, 15% for agencies, 20% for two-component
// ink and 5% for packing; self-adhesive sheets and rolls, a paint at 12.5 a m2, a film at 0.02 a
// cm2 and a cutting at 40; a machine whose day of 8 hours is worth 800; and the administrator's
// least mark-up on material bought, 12%.
void priceTables(TestDb& t)
{
    // Every test calls prepare before this, and opens its register only afterwards, so the sheet
    // finds the prices in place.
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kScreen});
    // The labour is interpolated on the totals of the two rows, not on their unit prices. For two
    // colours 100 pieces cost 200 and 500 cost 500, so 200 pieces cost 200 + 300 * 100 / 400 =
    // 275; interpolating the unit prices would give 1.75 a piece, or 350.
    db::Query grid(f, "INSERT INTO PMan_tam (societate, ex_fin, cantitate, cul1, cul2) VALUES ('S1', ?, ?, ?, ?)");
    grid.exec({kYear, 100, 1.5, 2.0});
    grid.exec({kYear, 500, 0.8, 1.0});
    db::Query(f, "INSERT INTO PMan_ser_msa_supliment (societate, ex_fin, a4, a4a3, a3a2, a2a1, b, c, agentie_discount, "
                 "dim_ob_medii, dim_ob_mari, cerneala_bicomp, imp_desp) VALUES ('S1', ?, 2, 10, 15, 20, 5, 7.5, 15, 5, "
                 "20, 20, 5)")
        .exec({kYear});
    // Type, format and colour tables have the same shape and differ only in the name of their code
    // column, so one loop fills all three. Table and column names cannot be bound as parameters,
    // hence the arg() calls.
    for (const char* table : {"PAutocolant_tip", "PAutocolant_format", "PAutocolant_culoare"}) {
        const QString code = QString(table) == "PAutocolant_tip" ? "tip" : QString(table) == "PAutocolant_format" ? "format" : "cul";
        db::Query q(f, QString("INSERT INTO %1 (aut_fel, %2, denumire) VALUES (?, ?, ?)").arg(table, code));
        const QString name = code == "tip" ? "Vinil" : code == "format" ? "A4" : "Alb";
        q.exec({"C", "01", name + " coala"});
        // Code 02 gets no row in PAutocolant_pret: it is there to show that a list offers its
        // entries whether or not they are priced.
        q.exec({"C", "02", name + " extra"});
        // Rolls reuse code 01, so only aut_fel tells a roll from a sheet. A lookup that forgot the
        // kind would mix up the prices 4 and 2.5.
        q.exec({"R", "01", name + " rola"});
    }
    db::Query price(f, "INSERT INTO PAutocolant_pret (societate, ex_fin, aut_fel, tip, format, cul, pret) "
                       "VALUES ('S1', ?, ?, '01', '01', '01', ?)");
    price.exec({kYear, "C", 2.5});
    price.exec({kYear, "R", 4});
    // The first element, written as a tuple, fixes the type for the braced ones after it, so each
    // price has to be a double.
    for (auto [table, code, value, name, p] :
         {std::tuple{"PAutocolant_vopsea", "vop", "V1", "Plastisol", 12.5}, {"PAutocolant_film", "film", "F1", "Film calc", 0.02},
          {"PAutocolant_taiere", "tai", "T1", "Ploter", 40.0}})
        db::Query(f, QString("INSERT INTO %1 (societate, ex_fin, %2, denumire, pret) VALUES ('S1', ?, ?, ?, ?)").arg(table, code))
            .exec({kYear, value, name, p});
    putEquipment(t, "M1", "Heidelberg", 800, 8, 10);
    adminAgent(t, 12);
}

// The texts of a combo box in list order, the leading empty entry included when there is one. The
// name must be that of a combo box inside w, since the pointer found is used directly.
QStringList entries(QWidget& w, const char* box)
{
    auto* c = w.findChild<QComboBox*>(QLatin1String(box));
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

// Each test builds its own TestDb, register and prompter, so no rows pass from one test to the
// next. What they do share is process-wide: the registered sheets, set up once, and the session
// state and launchers, put back by init before every test and every data row.
class TstScreenSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        technologies::registerSheets();
    }
    void init()
    {
        // Module1's members are static and would otherwise carry one test's session into the next.
        // The two callers are set after the reset so that it cannot undo them.
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
        launchers::clear();
    }

    void aRowSavedAgainAndDeleted_data() { bothSides(); }
    void aRowSavedAgainAndDeleted();
    void materialsFollowTheirChoices();
    void aResetPricesNothing();
    void aTypedValueTheRowCannotKeepIsRefusedByItsBox_data();
    void aTypedValueTheRowCannotKeepIsRefusedByItsBox();
};

// Follows one row through its whole life on each side: priced box by box, saved, reopened after
// the price tables have changed, saved again, edited without saving, and deleted. The blocks
// depend on their order, since each one loads what the one before left in the database.
void TstScreenSheets::aRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    // Offers give Oferte_SER_msa; the order side has its own table with the same suffix and the
    // same columns.
    const QString rows = documents::headerTable(side) + "_SER_msa";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("SERm")));
        // The agency's terms, from the register.
        QCOMPARE(chosen(sheet, "CmbSermCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtSermCliPr"), QStringLiteral("15"));
        QVERIFY(!sheet.findChild<QComboBox*>("CmbSermCli")->isEnabled());
        pick(sheet, "CmbSermAut", "Coala");
        pick(sheet, "CmbSermAutTip", "Vinil coala");
        QCOMPARE(shown(sheet, "TxtSermAutPret"), QStringLiteral("0"));  // format and colour still to choose
        pick(sheet, "CmbSermAutFor", "A4 coala");
        pick(sheet, "CmbSermAutCul", "Alb coala");
        QCOMPARE(shown(sheet, "TxtSermAutPret"), QStringLiteral("2.5"));
        type(sheet, "TxtSermAutCant", "100");
        type(sheet, "TxtSermAutPris", "10");
        // 100 sheets at 2.5 make 250, and the 10% typed as spare raises them to 275.
        QCOMPARE(shown(sheet, "TxtSermAutPretf"), QStringLiteral("275"));
        pick(sheet, "CmbSermVop", "Plastisol");
        type(sheet, "TxtSermVopSup", "0.8");
        // 0.8 m2 at 12.5.
        QCOMPARE(shown(sheet, "TxtSermVopVal"), QStringLiteral("10"));
        pick(sheet, "CmbSermFil", "Film calc");
        type(sheet, "TxtSermFilNr", "2");
        type(sheet, "TxtSermFilSup", "150");
        // 2 films of 150 cm2 at 0.02.
        QCOMPARE(shown(sheet, "TxtSermFilVal"), QStringLiteral("6"));
        click(sheet, "CkSermSit");
        type(sheet, "TxtSermSitVal", "150");
        pick(sheet, "CmbSermTai", "Ploter");
        QCOMPARE(shown(sheet, "TxtSermTaiVal"), QStringLiteral("40"));
        // The entry's text ends in two blanks, and pick is given it whole; the stored nr_culori is
        // compared with a plain 2.
        pick(sheet, "CmbSermCulNr", "2  ");
        type(sheet, "TxtSermCant", "200");
        QCOMPARE(shown(sheet, "TxtSermMan"), QStringLiteral("275"));
        // The colour type's percent is taken on the labour the format has raised.
        pick(sheet, "CmbSermTra", "A4-A3");
        pick(sheet, "CmbSermCulTip", "B-policromie");
        // 275 raised by 10% is 302.5, and by a further 5% is 317.625. Adding the two percents
        // together would give 316.25 instead.
        QCOMPARE(shown(sheet, "TxtSermMan"), QStringLiteral("317.62"));
        // The discount and the ink surcharge are both taken on the raised labour, 317.625: 15% is
        // 47.64 here and 20% is 63.52 below. Neither is computed on the result of the other.
        QCOMPARE(shown(sheet, "TxtSermCliVal"), QStringLiteral("47.64"));
        click(sheet, "CkSermCer");
        QCOMPARE(shown(sheet, "TxtSermCerPr"), QStringLiteral("20"));
        QCOMPARE(shown(sheet, "TxtSermCerVal"), QStringLiteral("63.52"));
        click(sheet, "CkSermImp");  // 5% of the one-colour total, 183.33
        QCOMPARE(shown(sheet, "TxtSermImpVal"), QStringLiteral("9.17"));
        // A packing percent typed counts at once, its box ticked or not: the tick only loads or
        // clears the percent.
        type(sheet, "TxtSermImpPr", "3", true);
        // 3% of 183.33, the same one-colour base as with the 5% before.
        QCOMPARE(shown(sheet, "TxtSermImpVal"), QStringLiteral("5.5"));
        // Kept so that unticking the ink and typing its percent back by hand can be shown to
        // return to exactly this price.
        const QString priced = shown(sheet, "TxtTehPret");
        click(sheet, "CkSermCer");
        QCOMPARE(shown(sheet, "TxtSermCerVal"), QStringLiteral("0"));
        type(sheet, "TxtSermCerPr", "20", true);
        QCOMPARE(shown(sheet, "TxtSermCerVal"), QStringLiteral("63.52"));
        QCOMPARE(shown(sheet, "TxtTehPret"), priced);
        click(sheet, "CkTehMat");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("12"));
        type(sheet, "TxtTehMatFurn", "0.5");
        // 0.5 a piece for 200 pieces is 100, and the 12% mark-up makes it 112. At 300 pieces the
        // same terms give 168.
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("112"));
        // Another quantity prices the labour, its surcharges and the material bought again.
        type(sheet, "TxtSermCant", "300");
        // Two colours at 300 pieces interpolate to 350, and 350 * 1.1 * 1.05 = 404.25. The
        // one-colour base becomes 275, so packing at 3% is 8.25.
        QCOMPARE(shown(sheet, "TxtSermMan"), QStringLiteral("404.25"));
        QCOMPARE(shown(sheet, "TxtSermCliVal"), QStringLiteral("60.64"));
        QCOMPARE(shown(sheet, "TxtSermCerVal"), QStringLiteral("80.85"));
        QCOMPARE(shown(sheet, "TxtSermImpVal"), QStringLiteral("8.25"));
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("168"));
        type(sheet, "TxtTehManSup", "10");
        type(sheet, "TxtTehMac", "25");
        // Work given to a third party: 100 raised by 12.5% enters the price as 112.5, the man_tert
        // of the saved row.
        type(sheet, "TxtTehManTertPret", "100");
        type(sheet, "TxtTehManTertProc", "12.5");
        pick(sheet, "CmbEchip", "Heidelberg");
        type(sheet, "TxtTehOre", "5");
        // Materials 275 + 10 + 6 + 150 + 40 = 481; labour 404.25 - 60.64 + 80.85 + 8.25 = 432.71;
        // then 168 material bought, 10 supplement, 25 machine and 112.5 third party. The 5 hours
        // on the chosen machine add nothing to it.
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("1229.21"));
        // The correction is signed and added to the computed price, which itself stays 1229.21;
        // only the final price moves.
        type(sheet, "TxtTehPretc", "-0.21");
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("1229"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // 5 hours are worth 500 on the machine: an order is warned, and saved all the same.
    QCOMPARE(p.texts().contains("Atentie! Durata de executie este prea mare."), side == Side::Order);
    // Compared after both saves, so the second one must write back every column unchanged. cer_tip
    // is 0 beside a percent of 20 because the box was unticked and the percent then typed by hand;
    // imp_tip stayed ticked while its percent was changed to 3.
    const Columns saved = {
        {"aut_fel", "C"},       {"aut_tip", "01"},      {"aut_form", "01"},       {"aut_cul", "01"},
        {"aut_pret", "2.5"},    {"aut_cant", "100"},    {"prisoase", "10"},       {"aut_pretf", "275"},
        {"vop", "V1"},          {"vop_supr", "0.8"},    {"vop_pret", "10"},       {"film", "F1"},
        {"film_nr", "2"},       {"film_sup", "150"},    {"film_pret", "6"},       {"site", "1"},
        {"site_pret", "150"},   {"taiere", "T1"},       {"taiere_pret", "40"},    {"tragere", "A4-A3"},
        {"culori", "B"},        {"nr_culori", "2"},     {"cantitate", "300"},     {"pret_man", "404.25"},
        {"cli_tip", "A"},       {"cli_proc", "15"},     {"cli_val", "60.64"},     {"dim_val", "0"},
        {"cer_tip", "0"},       {"cer_proc", "20"},     {"cer_val", "80.85"},     {"imp_tip", "1"},
        {"imp_proc", "3"},      {"imp_val", "8.25"},    {"mat_tip", "1"},         {"mat_furn", "0.5"},
        {"mat_proc", "12"},     {"mat_val", "168"},     {"sup_val", "10"},        {"pret_mac", "25"},
        {"man_tert", "112.5"},  {"pret", "1229.21"},    {"cor_pret", "-0.21"},    {"pret_SER_msa", "1229"},
        {"echip", "M1"},        {"nr_ore", "5"},        {"man_tert_pret", "100"}, {"man_tert_proc", "12.5"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "1229.21"}, {"cor_pret", "-0.21"}, {"pret_com", "1229"}, {"tehnologie", kScreen}});

    // The prices changed since: the stored row is shown and saved again as it was.
    db::execDirect(t.fixture(), "UPDATE PMan_tam SET cul2=cul2*2");
    db::execDirect(t.fixture(), "UPDATE PAutocolant_pret SET pret=9");
    loadDocument(*w, k.number);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        for (auto [box, text] : {std::pair{"CmbSermAut", "Coala"}, {"CmbSermAutTip", "Vinil coala"},
                                 {"CmbSermAutCul", "Alb coala"}, {"CmbSermVop", "Plastisol"}, {"CmbSermTai", "Ploter"},
                                 {"CmbSermCulNr", "2  "}, {"CmbSermCulTip", "B-policromie"}, {"CmbEchip", "Heidelberg"}})
            QCOMPARE(chosen(sheet, box), QString(text));
        QCOMPARE(shown(sheet, "TxtSermAutPret"), QStringLiteral("2.5"));
        QCOMPARE(shown(sheet, "TxtSermMan"), QStringLiteral("404.25"));
        // The tick of the screens was restored too, as their box is enabled only while it is
        // ticked.
        QVERIFY(sheet.findChild<QLineEdit*>("TxtSermSitVal")->isEnabled());
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("1229"));
        key(sheet, "Salvare")->trigger();
    });
    // Saving again must not leave a second row for the same document.
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret_com", "1229"}});
    // The packing percent changed on a stored row: a percent of this document's one colour (275).
    loadDocument(*w, k.number);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        type(sheet, "TxtSermImpPr", "4");
        QCOMPARE(shown(sheet, "TxtSermImpVal"), QStringLiteral("11"));
        // Packing goes from 8.25 to 11, and the price rises by just that 2.75. The other amounts
        // stay as stored although the tables now hold other prices.
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("1231.96"));
        // Leaves through the exit button, not through Salvare.
        sheet.CmdIesire_Click();
    });

    loadDocument(*w, k.number);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        // Deleting asks for confirmation, so the answer has to be queued before the key is
        // triggered.
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    // Deleting the row also empties the header of what the sheet had written there: prices back to
    // 0 and no technology.
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

// Checks on an offer how the lists depend on the kind of material, and that each choice withdrawn
// takes its amount out of the price. The quantity of 3 typed early is kept throughout, which is
// why choosing a full set of codes again prices it at once.
void TstScreenSheets::materialsFollowTheirChoices()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer, "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        // A final client has no discount.
        QCOMPARE(chosen(sheet, "CmbSermCli"), QStringLiteral("Client final"));
        // Until a kind is chosen the dependent list is wholly empty, without even the blank entry.
        QCOMPARE(entries(sheet, "CmbSermAutTip"), QStringList());
        pick(sheet, "CmbSermAut", "Coala");
        QCOMPARE(entries(sheet, "CmbSermAutTip"), (QStringList{"", "Vinil coala", "Vinil extra"}));
        for (auto [box, text] : {std::pair{"CmbSermAutTip", "Vinil coala"}, {"CmbSermAutFor", "A4 coala"},
                                 {"CmbSermAutCul", "Alb coala"}})
            pick(sheet, box, text);
        type(sheet, "TxtSermAutCant", "3");
        QCOMPARE(shown(sheet, "TxtSermAutPretf"), QStringLiteral("7.5"));
        // Another kind lists its own and chooses none of them: nothing priced any more.
        pick(sheet, "CmbSermAut", "Rola");
        QCOMPARE(entries(sheet, "CmbSermAutFor"), (QStringList{"", "A4 rola"}));
        QCOMPARE(shown(sheet, "TxtSermAutPret"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtSermAutPretf"), QStringLiteral("0"));
        for (auto [box, text] : {std::pair{"CmbSermAutTip", "Vinil rola"}, {"CmbSermAutFor", "A4 rola"},
                                 {"CmbSermAutCul", "Alb rola"}})
            pick(sheet, box, text);
        // 3 rolls at 4: the kind picks the price, though the codes are 01 as before.
        QCOMPARE(shown(sheet, "TxtSermAutPretf"), QStringLiteral("12"));
        // Clearing a choice clears its code and its price.
        pick(sheet, "CmbSermAutFor", "");
        QCOMPARE(shown(sheet, "TxtSermAutPretf"), QStringLiteral("0"));
        pick(sheet, "CmbSermAutFor", "A4 rola");
        pick(sheet, "CmbSermFil", "Film calc");
        type(sheet, "TxtSermFilNr", "2");
        type(sheet, "TxtSermFilSup", "150");
        pick(sheet, "CmbSermFil", "");
        QCOMPARE(shown(sheet, "TxtSermFilVal"), QStringLiteral("0"));
        // Screens are typed only while ticked; unticked they are 0 again.
        click(sheet, "CkSermSit");
        type(sheet, "TxtSermSitVal", "150");
        // 150 for the screens on top of the 12 for the rolls; the film cleared just before no
        // longer counts.
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("162"));
        click(sheet, "CkSermSit");
        QVERIFY(!sheet.findChild<QLineEdit*>("TxtSermSitVal")->isEnabled());
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("12"));
        // Without colours there is no labour; the one colour still prices packing.
        type(sheet, "TxtSermCant", "200");
        click(sheet, "CkSermImp");
        QCOMPARE(shown(sheet, "TxtSermMan"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtSermImpVal"), QStringLiteral("9.17"));
        key(sheet, "Salvare")->trigger();
        // Saving without colours, film or screens must raise no message at all; if one appears,
        // its text is printed with the failure.
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    });
    // The film's code is null once its choice is cleared, while its price is 0. The price is 12
    // for the rolls plus 9.17 for packing.
    compareRow(t, "Oferte_SER_msa", k,
               {{"aut_fel", "R"}, {"aut_tip", "01"}, {"aut_form", "01"}, {"aut_cul", "01"}, {"aut_pretf", "12"},
                {"film", "<null>"}, {"film_pret", "0"}, {"site", "0"}, {"site_pret", "0"}, {"nr_culori", ""},
                {"cli_tip", "F"}, {"cli_val", "0"}, {"imp_val", "9.17"}, {"pret", "21.17"}});
}

// Prices a few boxes on an order, then presses the reset button and expects zeros everywhere but
// in the client's terms.
void TstScreenSheets::aResetPricesNothing()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Order);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        pick(sheet, "CmbSermCulNr", "2  ");
        type(sheet, "TxtSermCant", "200");
        click(sheet, "CkSermCer");
        pick(sheet, "CmbSermVop", "Plastisol");
        type(sheet, "TxtSermVopSup", "2");
        // Labour 275, less 15% (41.25), plus 20% for the ink (55), plus 2 m2 of paint at 12.5
        // (25).
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("313.75"));
        sheet.findChild<QPushButton*>("CmdInit")->click();
        for (const char* box : {"TxtSermCant", "TxtSermMan", "TxtSermCliVal", "TxtSermCerPr", "TxtSermCerVal",
                                "TxtSermVopVal", "TxtTehPret", "TxtTehPretf"})
            QCOMPARE(QString(box) + "=" + shown(sheet, box), QString(box) + "=0");
        // The client's terms stay.
        QCOMPARE(shown(sheet, "TxtSermCliPr"), QStringLiteral("15"));
        QCOMPARE(chosen(sheet, "CmbSermVop"), QString());
        sheet.CmdIesire_Click();
    });
}

// Each value has one decimal more than its box accepts: three where two are allowed, five for the
// pieces, which allow four. The refusal is compared whole, so it must carry the box's own label.
void TstScreenSheets::aTypedValueTheRowCannotKeepIsRefusedByItsBox_data()
{
    QTest::addColumn<QString>("tick");  // ticked first; "" for none
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("screens, named with their tick") << "CkSermSit" << "TxtSermSitVal" << "150.125"
                                                    << "Site - pret: cel mult 2 zecimale";
    QTest::newRow("film surface") << "" << "TxtSermFilSup" << "150.125" << "Film_supr.(cmp): cel mult 2 zecimale";
    QTest::newRow("ink percent") << "CkSermCer" << "TxtSermCerPr" << "20.125"
                                 << "Cerneala_procent: cel mult 2 zecimale";
    // A percent typed without its tick is still saved, so it has to pass the same check.
    QTest::newRow("packing percent, unticked") << "" << "TxtSermImpPr" << "5.125"
                                               << "Imp./desp_procent: cel mult 2 zecimale";
    QTest::newRow("pieces") << "" << "TxtSermCant" << "10.12345"
                            << "Nr.bucati/nr. formate tragere: cel mult 4 zecimale";
}

void TstScreenSheets::aTypedValueTheRowCannotKeepIsRefusedByItsBox()
{
    QFETCH(QString, tick);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openSheet(*w, p, [&](SheetFrame& sheet) {
        // The tick comes first: the screens' box is disabled without it, and ticking the ink loads
        // a percent that would replace one typed earlier.
        if (!tick.isEmpty()) click(sheet, qPrintable(tick));
        type(sheet, qPrintable(box), typed);
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        // Comparing the whole list also proves that the refusal is the only message shown.
        QCOMPARE(p.texts(), QStringList{refusal});
        QCOMPARE(shown(sheet, qPrintable(box)), typed);  // what was typed stays
        sheet.CmdIesire_Click();
    });
    // A refused save must leave no row behind, not even one without the offending value.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte_SER_msa"), 0);
}

// Supplies main() with a widget application. The moc output is included below because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(TstScreenSheets)
#include "tst_screen_sheets.moc"
