// The cutting and pad-print sheets over their registers, on the engine under test: a row priced
// (with material bought above the agent's least mark-up), saved, saved again and deleted, the
// header written in place with its hidden columns kept; a stored row shown as saved.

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

// Takes the cutting and pad-print sheets through the life of a row. priceTables lays down known
// prices, a document is stored and loaded into its register, and a lambda works the open sheet;
// the row and the document header are then read back from the database. Prices in the tables are
// changed between a save and the next opening, to show that a stored row is priced again only when
// the user changes something. Smaller tests cover the discount by client type and the spoken names
// of the boxes. The expected figures all follow from the tables in priceTables, so a change there
// alters them.
const QString kJob = QStringLiteral("Pixuri");

// A document of the client, as sheettest::stored leaves it.
DocumentKey stored(TestDb& t, Side side, const QString& client = QStringLiteral("10"))
{
    // The quantity of 1000 sets the header's unit price. Client "10" is an agency and "11" a final
    // client, which decides the type the sheets propose.
    return sheettest::stored(t, side, kJob, 1000, client);
}

// S1's cutting bands 1-10 m2 (5, 4, 3 a m2 by shape) and 10.01-100 m2 (4, 3, 2) with an agency
// discount of 10%; its pad-print breaks of 50, 200 and 500 pieces (one colour 1.5, 1, 0.8; two
// colours 2, 1.5, 1) with 10% for agencies, 5% for medium, 8% for large and 12% for difficult
// objects, 20% for two-component ink and 3% for packing; a machine whose day of 8 hours is worth
// 800; and the administrator's least mark-up on material bought, 12%.
void priceTables(TestDb& t)
{
    // Call it after prepare. Tampografie is only updated, so its row must exist by then, while the
    // row for Taiere is inserted here.
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSocietati_tehnologii SET folosit='D' WHERE tehnologie='Tampografie'").exec();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, 'Taiere', 'D')")
        .exec({kYear});
    // The second band starts at 10.01, so exactly 10 m2 still belongs to the first: 10 m2 of
    // "mari" cost 10 x 5, and 12 m2 cost 12 x 4.
    db::Query band(f, "INSERT INTO PMan_tai (societate, ex_fin, smin, smax, fmari, fmedii, fmici) VALUES ('S1', ?, ?, ?, ?, ?, ?)");
    band.exec({kYear, 1, 10, 5, 4, 3});
    band.exec({kYear, 10.01, 100, 4, 3, 2});
    db::Query(f, "INSERT INTO PMan_tai_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 10)").exec({kYear});
    db::Query grid(f, "INSERT INTO PMan_tam (societate, ex_fin, cantitate, cul1, cul2, cul9) VALUES ('S1', ?, ?, ?, ?, 7)");
    // The first element fixes the type as int, double, double and the bare braces after it convert
    // to that. Its prices must stay written as doubles: with 2 in place of 2.0 the 1.5 of the next
    // element would not compile.
    for (auto [q, one, two] : {std::tuple{50, 1.5, 2.0}, {200, 1.0, 1.5}, {500, 0.8, 1.0}}) grid.exec({kYear, q, one, two});
    db::Query(f, "INSERT INTO PMan_tam_supliment (societate, ex_fin, agentie_discount, dim_ob_medii, dim_ob_mari, "
                 "cerneala_bicomp, imp_desp, dim_ob_dificile) VALUES ('S1', ?, 10, 5, 8, 20, 3, 12)")
        .exec({kYear});
    putEquipment(t, "M1", "Heidelberg", 800, 8, 10);
    adminAgent(t, 12);
}

}  // namespace

// Every test builds its own database and register, so none depends on what another saved. Qt Test
// calls init before each data row as well as before each test without rows.
class TstCutPadSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Once for the whole run, and before any sheet is opened by its technology's name.
        testsupport::isolateUserFolders();
        technologies::registerSheets();
    }
    void init()
    {
        // The session and the launchers are shared by the whole process, so they are put back
        // before each run; the callers are set after the reset so that it cannot undo them.
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
        launchers::clear();
    }

    void aCuttingRowSavedAgainAndDeleted_data() { bothSides(); }
    void aCuttingRowSavedAgainAndDeleted();
    void aPadPrintRowSavedAgainAndDeleted_data() { bothSides(); }
    void aPadPrintRowSavedAgainAndDeleted();
    void onlyAgenciesHaveADiscount();
    void aRepeatedCaptionIsSaidWithItsRow_data();
    void aRepeatedCaptionIsSaidWithItsRow();
};

void TstCutPadSheets::aCuttingRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    // The row's table is the header table's name with the technology's code after it, so one body
    // serves offers and orders.
    const QString rows = documents::headerTable(side) + "_TAI";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, "Taiere", [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("TAI")));
        QVERIFY(sheet.findChild<QWidget*>("FrameTehMat")->isEnabled());
        // Client "10" is an agency, so the sheet opens with that type and with the 10 % from S1's
        // supplement row, before anything is typed.
        QCOMPARE(chosen(sheet, "CmbTaiCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtTaiCliPr"), QStringLiteral("10"));
        type(sheet, "TxtTaiCant", "10");
        pick(sheet, "CmbTaiDim", "mari");
        QCOMPARE(shown(sheet, "TxtTaiMan"), QStringLiteral("50"));
        // Bought at 2.5 a m2 with the least mark-up proposed.
        click(sheet, "CkTehMat");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("12"));
        type(sheet, "TxtTehMatFurn", "2.5");
        // Material is surface x price x mark-up: 10 x 2.5 x 1.12 = 28.
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("28"));
        // The surface prices the material too.
        type(sheet, "TxtTaiCant", "12");
        // 12 m2 falls in the second band: 12 x 4 = 48, with 4.8 off for the agency and material at
        // 12 x 2.5 x 1.12 = 33.6. The larger surface costs less than the 50 of 10 m2.
        QCOMPARE(shown(sheet, "TxtTaiMan"), QStringLiteral("48"));
        QCOMPARE(shown(sheet, "TxtTaiCliVal"), QStringLiteral("4.8"));
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("33.6"));
        type(sheet, "TxtTehManSup", "10");
        type(sheet, "TxtTehMac", "15");
        // The outside work counts with its own percent on top: 100 + 15 % = 115, stored as
        // man_tert beside the two figures it comes from.
        type(sheet, "TxtTehManTertPret", "100");
        type(sheet, "TxtTehManTertProc", "15");
        pick(sheet, "CmbEchip", "Heidelberg");
        type(sheet, "TxtTehOre", "5");
        type(sheet, "TxtTehPretc", "-0.2");
        // A mark-up under the floor prices what the box shows while it is typed; left, or saved
        // without leaving it, the box rises to the floor and the prices with it.
        type(sheet, "TxtTehMatPr", "5");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("12"));
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("33.6"));
        // The last argument keeps the box from being left, so the 5 is still being typed: material
        // is 30 x 1.05 = 31.5 and the final price 214.5, under the floor for now.
        type(sheet, "TxtTehMatPr", "5", true);
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("31.5"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("214.7"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("214.5"));
        // Triggering the key does not take the focus from the box, so the save itself has to apply
        // the floor. The mark-up returns to 12 and the price rises by the 2.1 of material, from
        // 214.5 to 216.6.
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("12"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("216.6"));
    });
    // 5 hours are worth 500 on the machine: an order is warned, and saved all the same.
    QCOMPARE(p.texts().contains("Atentie! Durata de executie este prea mare."), side == Side::Order);
    // The price is 48 - 4.8 + 33.6 + 10 + 15 + 115 = 216.8, and the correction of -0.2 makes it
    // 216.6.
    const Columns saved = {{"cantitate", "12"},     {"dim_tip", "mari"},    {"pret_man", "48"},   {"cli_tip", "A"},
                           {"cli_proc", "10"},      {"cli_val", "4.8"},     {"mat_tip", "1"},     {"mat_furn", "2.5"},
                           {"mat_proc", "12"},      {"mat_val", "33.6"},    {"sup_val", "10"},    {"pret_mac", "15"},
                           {"man_tert", "115"},     {"pret", "216.8"},      {"cor_pret", "-0.2"}, {"pret_TAI", "216.6"},
                           {"echip", "M1"},         {"nr_ore", "5"},        {"man_tert_pret", "100"},
                           {"man_tert_proc", "15"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "216.8"}, {"cor_pret", "-0.2"}, {"pret_com", "216.6"}, {"tehnologie", "Taiere"}});
    // 216.6 over the document's 1000 pieces. The name is qualified because the helper above, also
    // called stored, creates a document instead of reading a column.
    QCOMPARE(doctest::stored(t, documents::headerTable(side), k, "pret_unitar").toDouble(), 0.2166);

    // The bands changed since: the stored row is shown and saved again as it was.
    db::execDirect(t.fixture(), "UPDATE PMan_tai SET fmari=9");
    loadDocument(*w, k.number);
    openSheet(*w, p, "Taiere", [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbTaiDim"), QStringLiteral("mari"));
        QCOMPARE(chosen(sheet, "CmbEchip"), QStringLiteral("Heidelberg"));
        QVERIFY(ticked(sheet, "CkTehMat"));
        QCOMPARE(shown(sheet, "TxtTaiMan"), QStringLiteral("48"));
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("33.6"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("216.6"));
        // Saved without touching a box: the same columns must come back, and still in a single
        // row.
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret_com", "216.6"}});
    // A shape chosen again prices anew.
    loadDocument(*w, k.number);
    openSheet(*w, p, "Taiere", [&](SheetFrame& sheet) {
        // Picking the entry that is already chosen counts as a choice and prices at the new rate,
        // 12 x 9 = 108.
        pick(sheet, "CmbTaiDim", "mari");
        QCOMPARE(shown(sheet, "TxtTaiMan"), QStringLiteral("108"));
        // Leaves without saving, so the 108 does not reach the table.
        sheet.CmdIesire_Click();
    });

    loadDocument(*w, k.number);
    openSheet(*w, p, "Taiere", [&](SheetFrame& sheet) {
        // Queued beforehand, because the confirmation is asked while trigger is still running.
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    // The header outlives its row: prices back to 0 and the technology to null.
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

void TstCutPadSheets::aPadPrintRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    const QString rows = documents::headerTable(side) + "_TAM";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, "Tampografie", [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("TAM")));
        pick(sheet, "CmbTamCul", "2  ");
        type(sheet, "TxtTamCant", "300");
        // 300 lies between the breaks of 200 and 500, and it is the totals that are interpolated,
        // not the piece prices: from 200 x 1.5 = 300 to 500 x 1 = 500, a third of the way is
        // 366.67.
        QCOMPARE(shown(sheet, "TxtTamMan"), QStringLiteral("366.67"));
        pick(sheet, "CmbTamDim", "medii");
        QCOMPARE(shown(sheet, "TxtTamDimPr"), QStringLiteral("5"));
        // Size and ink are percents of the two-colour total: 5 % of 366.67 is 18.33, and 20 % is
        // 73.33.
        QCOMPARE(shown(sheet, "TxtTamDimVal"), QStringLiteral("18.33"));
        click(sheet, "CkTamCer");
        QCOMPARE(shown(sheet, "TxtTamCerVal"), QStringLiteral("73.33"));
        // The 257.14 agrees with the mean piece price of the two breaks weighted by their
        // quantities, (200 x 1 + 500 x 0.8) / 700, times 300. It is not the interpolation used for
        // the main price, which would give 266.67.
        click(sheet, "CkTamImp");  // 3% of the one-colour total, 257.14
        QCOMPARE(shown(sheet, "TxtTamImpVal"), QStringLiteral("7.71"));
        click(sheet, "CkTehMat");
        type(sheet, "TxtTehMatFurn", "0.15");
        // 300 x 0.15 x 1.12 = 50.4; the 12 % mark-up was proposed when the material was ticked.
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("50.4"));
        // Another quantity: ink, packing and the material are asked for anew.
        type(sheet, "TxtTamCant", "200");
        // 200 is itself a break, so the price is plainly 200 x 1.5 = 300. Discount and size stay
        // chosen and follow the quantity: 10 % is 30 and 5 % is 15.
        QCOMPARE(shown(sheet, "TxtTamMan"), QStringLiteral("300"));
        QCOMPARE(shown(sheet, "TxtTamCliVal"), QStringLiteral("30"));
        QCOMPARE(shown(sheet, "TxtTamDimVal"), QStringLiteral("15"));
        for (const char* box : {"CkTamCer", "CkTamImp", "CkTehMat"}) QVERIFY2(!ticked(sheet, box), box);
        for (const char* box : {"TxtTamCerPr", "TxtTamCerVal", "TxtTamImpPr", "TxtTamImpVal", "TxtTehMatFurn",
                                "TxtTehMatPr", "TxtTehMatVal"})
            QCOMPARE(QString(box) + "=" + shown(sheet, box), QString(box) + "=0");
        click(sheet, "CkTamCer");
        click(sheet, "CkTamImp");
        // Ink is 20 % of 300, but packing is 3 % of the one-colour total of 200 x 1, hence 6 and
        // not 9.
        QCOMPARE(shown(sheet, "TxtTamCerVal"), QStringLiteral("60"));
        QCOMPARE(shown(sheet, "TxtTamImpVal"), QStringLiteral("6"));
        // 300 - 30 + 15 + 60 + 6 = 351, before material and the other costs are added.
        QCOMPARE(shown(sheet, "TxtTamPretInt"), QStringLiteral("351"));
        click(sheet, "CkTehMat");
        type(sheet, "TxtTehMatFurn", "0.15");
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("33.6"));
        type(sheet, "TxtTehManSup", "10");
        type(sheet, "TxtTehMac", "25");
        type(sheet, "TxtTehPretc", "-6.5");
        // 351 + 33.6 of material + 10 + 25 = 419.6, and the correction of -6.5 gives 413.1.
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("419.6"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("413.1"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // Ticks are stored as "1". No machine was picked in this run, so echip is null.
    Columns saved = {{"nr_culori", "2"},  {"cantitate", "200"}, {"pret_man", "300"}, {"cli_tip", "A"},
                     {"cli_proc", "10"},  {"cli_val", "30"},    {"dim_tip", "medii"}, {"dim_proc", "5"},
                     {"dim_val", "15"},   {"cer_tip", "1"},     {"cer_proc", "20"},   {"cer_val", "60"},
                     {"imp_tip", "1"},    {"imp_proc", "3"},    {"imp_val", "6"},     {"pret_int", "351"},
                     {"mat_tip", "1"},    {"mat_furn", "0.15"}, {"mat_proc", "12"},   {"mat_val", "33.6"},
                     {"sup_val", "10"},   {"pret_mac", "25"},   {"man_tert", "0"},    {"pret", "419.6"},
                     {"cor_pret", "-6.5"}, {"pret_TAM", "413.1"}, {"echip", "<null>"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "419.6"}, {"cor_pret", "-6.5"}, {"pret_com", "413.1"}, {"tehnologie", "Tampografie"}});

    // Two colours cost double since: the stored row is shown as saved; a difficult size class
    // is stored by its first five letters; packing stays a percent of this document's one colour.
    db::execDirect(t.fixture(), "UPDATE PMan_tam SET cul2=cul2*2");
    loadDocument(*w, k.number);
    openSheet(*w, p, "Tampografie", [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbTamCul").trimmed(), QStringLiteral("2"));
        QCOMPARE(shown(sheet, "TxtTamMan"), QStringLiteral("300"));
        QVERIFY(ticked(sheet, "CkTamCer"));
        // Changing the packing percent needs the one-colour total, which the row does not show: 5
        // % of 200 is 10. The main price must stay at the saved 300, although two colours would
        // now cost 600.
        type(sheet, "TxtTamImpPr", "5");
        QCOMPARE(shown(sheet, "TxtTamImpVal"), QStringLiteral("10"));
        pick(sheet, "CmbTamDim", "dificile");
        QCOMPARE(shown(sheet, "TxtTamDimVal"), QStringLiteral("36"));
        // With 12 % for the size, 36: 300 - 30 + 36 + 60 + 10 = 376. Adding 33.6, 10 and 25 and
        // taking off 6.5 gives the 438.1 saved below.
        QCOMPARE(shown(sheet, "TxtTamPretInt"), QStringLiteral("376"));
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, {{"dim_tip", "dific"}, {"dim_proc", "12"}, {"imp_proc", "5"}, {"pret_int", "376"},
                            {"pret_TAM", "438.1"}});
    compareHeader(t, side, k, kJob, {{"pret_com", "438.1"}});
    loadDocument(*w, k.number);
    openSheet(*w, p, "Tampografie", [&](SheetFrame& sheet) {
        // The stored "dific" has to find its full entry in the list again.
        QCOMPARE(chosen(sheet, "CmbTamDim"), QStringLiteral("dificile"));
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

void TstCutPadSheets::onlyAgenciesHaveADiscount()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    // Client "11" makes the sheet open as "Client final", where no discount is due.
    const DocumentKey k = stored(t, Side::Offer, "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openSheet(*w, p, "Taiere", [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbTaiCli"), QStringLiteral("Client final"));
        type(sheet, "TxtTaiCant", "12");
        pick(sheet, "CmbTaiDim", "mari");
        // A percent may be typed for a final client, but its value stays 0. Once the agency is
        // picked, 10 % of 48 is 4.8; going back to the final client also clears the percent.
        type(sheet, "TxtTaiCliPr", "10");
        QCOMPARE(shown(sheet, "TxtTaiCliVal"), QStringLiteral("0"));
        pick(sheet, "CmbTaiCli", "Agentie");
        QCOMPARE(shown(sheet, "TxtTaiCliVal"), QStringLiteral("4.8"));
        pick(sheet, "CmbTaiCli", "Client final");
        QCOMPARE(shown(sheet, "TxtTaiCliPr"), QStringLiteral("0"));
        sheet.CmdIesire_Click();
    });
    // Without the company's discount row, gone when the document is shown again, the percent
    // stays, and still counts for nothing.
    db::execDirect(t.fixture(), "DELETE FROM PMan_tai_supliment");
    loadDocument(*w, k.number);
    openSheet(*w, p, "Taiere", [&](SheetFrame& sheet) {
        type(sheet, "TxtTaiCant", "12");
        pick(sheet, "CmbTaiDim", "mari");
        type(sheet, "TxtTaiCliPr", "7");
        // Clearing the percent on this choice depends on the supplement row. With the row deleted
        // the 7 stays in the box, and the price is still the full 48.
        pick(sheet, "CmbTaiCli", "Client final");
        QCOMPARE(shown(sheet, "TxtTaiCliPr"), QStringLiteral("7"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("48"));
        sheet.CmdIesire_Click();
    });
    loadDocument(*w, k.number);
    // The same document under the other technology. Its own supplement row is still there, but the
    // type is not picked again, so the typed 10 stays in the box.
    openSheet(*w, p, "Tampografie", [&](SheetFrame& sheet) {
        pick(sheet, "CmbTamCul", "1  ");
        type(sheet, "TxtTamCant", "200");
        type(sheet, "TxtTamCliPr", "10");
        QCOMPARE(shown(sheet, "TxtTamCliVal"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtTamPretInt"), QStringLiteral("200"));
        key(sheet, "Salvare")->trigger();
    });
    // The percent is stored as typed, with a value of 0 beside it: a stored cli_proc does not by
    // itself mean that a discount was given.
    compareRow(t, "Oferte_TAM", k, {{"cli_tip", "F"}, {"cli_proc", "10"}, {"cli_val", "0"}, {"pret", "200"}});
}

void TstCutPadSheets::aRepeatedCaptionIsSaidWithItsRow_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("spoken");
    // The expected texts are what assistive technology reads out: the row's subject first, then
    // the caption shared with the other rows. The discount value is the one listed here with no
    // subject.
    const std::pair<const char*, const char*> boxes[] = {
        {"TxtTamCliVal", "Discount - valoare:"},
        {"TxtTamDimPr", "Dimensiuni Adaos - procent:"},
        {"TxtTamDimVal", "Dimensiuni - valoare:"},
        {"TxtTamCerPr", "Cerneala bicomponent Adaos - procent:"},
        {"TxtTamCerVal", "Cerneala bicomponent - valoare:"},
        {"TxtTamImpPr", "Impachetare / despachetare Adaos - procent:"},
        {"TxtTamImpVal", "Impachetare / despachetare - valoare:"}};
    // The box's name doubles as the name of the data row, so a failure points to the box.
    for (const auto& [box, spoken] : boxes) QTest::newRow(box) << QString(box) << QString(spoken);
}

// The pad-print surcharges share their captions: each box is said with its row's subject, and a
// percent typed with more decimals than stored is refused naming the box so.
void TstCutPadSheets::aRepeatedCaptionIsSaidWithItsRow()
{
    QFETCH(QString, box);
    QFETCH(QString, spoken);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openSheet(*w, p, "Tampografie", [&](SheetFrame& sheet) {
        auto* e = sheet.findChild<QLineEdit*>(box);
        QVERIFY(e);
        QCOMPARE(e->accessibleName(), spoken);
        // Returns from the lambda only. For such a box the spoken name is all there is to test,
        // and the count at the end still runs and finds no row.
        if (!e->isEnabled()) return;  // a value only the sheet writes
        type(sheet, box.toLatin1().constData(), "1.125");
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        // The message brings its own colon, so the one ending the spoken name is chopped off
        // before the two are joined. Comparing the whole list also proves that nothing else was
        // said.
        QCOMPARE(p.texts(), QStringList{spoken.chopped(1) + ": cel mult 2 zecimale"});
        // The refused text stays in the box for the user to correct; it is neither rounded nor
        // cleared.
        QCOMPARE(e->text(), QStringLiteral("1.125"));
    });
    // A refused save must leave no row behind, not even one without the percent.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte_TAM"), 0);
}

QTEST_MAIN(TstCutPadSheets)
#include "tst_cutpad_sheets.moc"
