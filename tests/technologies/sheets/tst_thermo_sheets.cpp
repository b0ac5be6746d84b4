// The thermo-transfer sheets over their registers, on the engine under test: a row priced by
// surface band and shape size, with its surface's value and material bought per piece, saved
// (offers warned on duration too), shown as saved after the tables changed, saved again and
// deleted, the header written in place; a final client's row; boxes refused naming themselves.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

using namespace sheettest;

const QString kJob = QStringLiteral("Tricouri");
const QString kThermo = QStringLiteral("Termotransfer");

DocumentKey stored(TestDb& t, Side side, const QString& client = QStringLiteral("10"))
{
    return sheettest::stored(t, side, kJob, 100, client);
}

// S1's bands 10-50 cm2 (0.02 a cm2 for small shapes, 0.015 for large) and 50.01-200 cm2 (0.015,
// 0.01), 10% for agencies and the material at 0.005 a cm2; a machine whose day of 8 hours is
// worth 800, 10% either way; the administrator's least mark-up on material bought, 12%.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kThermo});
    db::Query band(f, "INSERT INTO PMan_ter (societate, ex_fin, smin, smax, fmici, fmari) VALUES ('S1', ?, ?, ?, ?, ?)");
    band.exec({kYear, 10, 50, 0.02, 0.015});
    band.exec({kYear, 50.01, 200, 0.015, 0.01});
    db::Query(f, "INSERT INTO PMan_ter_supliment (societate, ex_fin, agentie_discount, pret_cmp) VALUES ('S1', ?, 10, 0.005)")
        .exec({kYear});
    putEquipment(t, "M1", "Presa", 800, 8, 10);
    adminAgent(t, 12);
}

}  // namespace

class TstThermoSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        technologies::registerSheets();
    }
    void init()
    {
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
        launchers::clear();
    }

    void aRowSavedAgainAndDeleted_data() { bothSides(); }
    void aRowSavedAgainAndDeleted();
    void aFinalClientHasNoDiscount();
    void boxesRefusedNamingThemselves_data();
    void boxesRefusedNamingThemselves();
};

void TstThermoSheets::aRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    const QString rows = documents::headerTable(side) + "_TER";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kThermo, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("TER")));
        QCOMPARE(sheet.findChild<QGroupBox*>("FrameTAI")->title(), QStringLiteral(" Termotransfer "));
        QVERIFY(sheet.findChild<QWidget*>("FrameTehMat")->isEnabled());
        QCOMPARE(chosen(sheet, "CmbTerCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtTerCliPr"), QStringLiteral("10"));
        for (const char* box : {"CmbTerCli", "TxtTerCliPr", "TxtTerCliVal", "TxtTerMan", "TxtTerSupVal"})
            QVERIFY2(!sheet.findChild<QWidget*>(box)->isEnabled(), box);
        enter(sheet, "TxtTerCant", "100");
        enter(sheet, "TxtTerSupr", "8");
        QCOMPARE(shown(sheet, "TxtTerSupVal"), QStringLiteral("4"));
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("0"));  // no shape yet
        choose(sheet, "CmbTerDim", "mici");
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("16"));
        QCOMPARE(shown(sheet, "TxtTerCliVal"), QStringLiteral("1.6"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("14.4"));
        // Bought at 1.5 a piece with the least mark-up proposed.
        click(sheet, "CkTehMat");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("12"));
        enter(sheet, "TxtTehMatFurn", "1.5");
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("168"));
        // Other pieces value the surface, the labour and the material again.
        enter(sheet, "TxtTerCant", "200");
        QCOMPARE(shown(sheet, "TxtTerSupVal"), QStringLiteral("8"));
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("32"));
        QCOMPARE(shown(sheet, "TxtTerCliVal"), QStringLiteral("3.2"));
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("336"));
        // Another surface falls in the second band.
        enter(sheet, "TxtTerSupr", "60");
        QCOMPARE(shown(sheet, "TxtTerSupVal"), QStringLiteral("60"));
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("180"));
        choose(sheet, "CmbTerDim", "mari");
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("120"));
        QCOMPARE(shown(sheet, "TxtTerCliVal"), QStringLiteral("12"));
        enter(sheet, "TxtTehManSup", "10");
        enter(sheet, "TxtTehMac", "15");
        choose(sheet, "CmbEchip", "Presa");
        enter(sheet, "TxtTehOre", "3");
        enter(sheet, "TxtTehPretc", "-0.5");
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("469"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("468.5"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // 3 hours are worth 300 on the machine, the labour 120: offers are warned too, and saved.
    QCOMPARE(p.texts(), QStringList{"Atentie! Durata de executie este prea mare."});
    const Columns saved = {{"cantitate", "200"}, {"supr", "60"},       {"dim_tip", "mari"},   {"pret_man", "120"},
                           {"cli_tip", "A"},     {"cli_proc", "10"},   {"cli_val", "12"},     {"mat_tip", "1"},
                           {"mat_furn", "1.5"},  {"mat_proc", "12"},   {"mat_val", "336"},    {"sup_val", "10"},
                           {"pret_mac", "15"},   {"man_tert", "0"},    {"pret", "469"},       {"cor_pret", "-0.5"},
                           {"pret_TER", "468.5"}, {"echip", "M1"},     {"nr_ore", "3"},       {"supr_pret", "60"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "469"}, {"cor_pret", "-0.5"}, {"pret_com", "468.5"}, {"tehnologie", kThermo}});

    // The bands and the material's price changed since: the stored row, its surface's value
    // included, is shown and saved again as it was.
    db::execDirect(t.fixture(), "UPDATE PMan_ter SET fmari=0.05");
    db::execDirect(t.fixture(), "UPDATE PMan_ter_supliment SET pret_cmp=0.01");
    p.shown.clear();
    loadDocument(*w, k.number);
    openSheet(*w, p, kThermo, [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbTerDim"), QStringLiteral("mari"));
        QCOMPARE(chosen(sheet, "CmbEchip"), QStringLiteral("Presa"));
        QCOMPARE(shown(sheet, "TxtTerSupVal"), QStringLiteral("60"));
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("120"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("468.5"));
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret_com", "468.5"}});
    // A surface typed again prices anew, at today's tables.
    loadDocument(*w, k.number);
    openSheet(*w, p, kThermo, [&](SheetFrame& sheet) {
        enter(sheet, "TxtTerSupr", "60");
        QCOMPARE(shown(sheet, "TxtTerSupVal"), QStringLiteral("120"));
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("600"));
        sheet.CmdIesire_Click();
    });

    loadDocument(*w, k.number);
    openSheet(*w, p, kThermo, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

// A final client's row has no discount; a row without a shape prices no labour and stores none;
// the sheet's reset clears the shape and keeps the client's terms.
void TstThermoSheets::aFinalClientHasNoDiscount()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Order, "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    openSheet(*w, p, kThermo, [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbTerCli"), QStringLiteral("Client final"));
        QCOMPARE(shown(sheet, "TxtTerCliPr"), QStringLiteral("0"));
        enter(sheet, "TxtTerCant", "100");
        enter(sheet, "TxtTerSupr", "8");
        choose(sheet, "CmbTerDim", "mici");
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("16"));
        QCOMPARE(shown(sheet, "TxtTerCliVal"), QStringLiteral("0"));
        sheet.CmdInit_Click();
        QCOMPARE(chosen(sheet, "CmbTerDim"), QString());
        QCOMPARE(chosen(sheet, "CmbTerCli"), QStringLiteral("Client final"));
        enter(sheet, "TxtTerCant", "100");
        enter(sheet, "TxtTerSupr", "8");
        QCOMPARE(shown(sheet, "TxtTerMan"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtTerSupVal"), QStringLiteral("4"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    compareRow(t, "Comenzi_TER", k,
               {{"dim_tip", ""}, {"pret_man", "0"}, {"cli_tip", "F"}, {"cli_val", "0"}, {"supr_pret", "4"}, {"pret_TER", "0"}});
}

void TstThermoSheets::boxesRefusedNamingThemselves_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The supplier's price keeps 2 decimals here, the hours none.
    QTest::newRow("supplier price") << "TxtTehMatFurn" << "1.125" << "Pret unitar furnizor: cel mult 2 zecimale";
    QTest::newRow("hours") << "TxtTehOre" << "2.5" << "Nr. ore: numar intreg incorect";
    QTest::newRow("surface") << "TxtTerSupr" << "8.125"
                             << "Suprafata (cmp/imprimare, toate culorile adunate): cel mult 2 zecimale";
}

void TstThermoSheets::boxesRefusedNamingThemselves()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openSheet(*w, p, kThermo, [&](SheetFrame& sheet) {
        enter(sheet, box, typed);
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(shown(sheet, box), typed);
    });
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte_TER"), 0);
}

QTEST_MAIN(TstThermoSheets)
#include "tst_thermo_sheets.moc"
