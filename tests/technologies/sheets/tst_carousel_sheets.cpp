// The carousel screen-printing sheets over their registers, on the engine under test: a row
// priced position by position (with material bought per piece), saved, shown as saved, saved
// again and deleted, the header written in place with its hidden columns kept.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QCheckBox>
#include <QComboBox>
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
const QString kCarousel = QStringLiteral("Serigrafie carusel");

// S1's carousel grid of 100, 500 and 1000 pieces in four colours (the worked example) with 20 %
// and 10 % off the two small areas, 25 % on the large one, 20 % for patches and difficult objects
// and 8 % for agencies; a machine whose day of 8 hours is worth 800; the administrator's least
// mark-up on material bought, 10 %.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "DELETE FROM RSocietati_tehnologii WHERE tehnologie=?").exec({kCarousel});
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kCarousel});
    db::Query grid(f, "INSERT INTO PMan_ser (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4) "
                      "VALUES ('S1', ?, ?, ?, ?, ?, ?)");
    grid.exec({kYear, 100, 2.0, 3.0, 4.0, 5.0});
    grid.exec({kYear, 500, 1.0, 1.6, 2.2, 2.8});
    grid.exec({kYear, 1000, 0.8, 1.2, 1.6, 2.0});
    db::Query(f, "INSERT INTO PMan_ser_car_supliment (societate, ex_fin, dim_mici1, dim_mici2, dim_mari1, ob_mici, "
                 "ob_mari, agentie_discount) VALUES ('S1', ?, 20, 10, 25, 20, 20, 8)")
        .exec({kYear});
    putEquipment(t, "M1", "Carusel 6", 800, 8, 10);
    adminAgent(t, 10);
}

// Two positions of the worked example: small one colour, large two colours.
void pickPositions(SheetFrame& sheet)
{
    pick(sheet, "CmbSercPoz", "2  ");
    pick(sheet, "CmbSercDim_1", "< 225 cmp");
    pick(sheet, "CmbSercCul_1", "1  ");
    pick(sheet, "CmbSercDim_2", "> 900 cmp");
    pick(sheet, "CmbSercCul_2", "2  ");
}

}  // namespace

class TstCarouselSheets : public QObject {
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

    void aCarouselRowSavedAgainAndDeleted_data() { bothSides(); }
    void aCarouselRowSavedAgainAndDeleted();
};

void TstCarouselSheets::aCarouselRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 500);
    const QString rows = documents::headerTable(side) + "_SER_car";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kCarousel, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("SERc")));
        // The client is an agency: the company's discount, which only the sheet writes.
        QCOMPARE(chosen(sheet, "CmbSercCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtSercCliPr"), QStringLiteral("8"));
        QVERIFY(!enabled(sheet, "TxtSercCliPr"));
        for (const char* box : {"CmbSercDim_1", "CmbSercCul_1"}) QVERIFY2(!enabled(sheet, box), box);

        // The worked example: 300 pieces at two positions.
        type(sheet, "TxtSercCant", "300");
        pickPositions(sheet);
        for (const char* box : {"CmbSercDim_2", "CmbSercCul_2"}) QVERIFY2(enabled(sheet, box), box);
        for (const char* box : {"CmbSercDim_3", "CmbSercCul_5"}) QVERIFY2(!enabled(sheet, box), box);
        QCOMPARE(shown(sheet, "TxtSercMan"), QStringLiteral("1100.25"));
        QCOMPARE(shown(sheet, "TxtSercCliVal"), QStringLiteral("88.02"));
        pick(sheet, "CmbSercObDim", "dificil");
        QCOMPARE(shown(sheet, "TxtSercObPr"), QStringLiteral("20"));
        QCOMPARE(shown(sheet, "TxtSercObVal"), QStringLiteral("220.05"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("1232.28"));
        pick(sheet, "CmbSercObDim", "petic");
        QCOMPARE(shown(sheet, "TxtSercObVal"), QStringLiteral("-220.05"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("792.18"));
        // A percent typed counts at once.
        type(sheet, "TxtSercObPr", "4");
        QCOMPARE(shown(sheet, "TxtSercObVal"), QStringLiteral("-44.01"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("968.22"));

        // Another number of positions: the rows and the object class are chosen anew, and the
        // sheet is priced at once.
        pick(sheet, "CmbSercPoz", "3  ");
        QCOMPARE(chosen(sheet, "CmbSercDim_1"), QString());
        QCOMPARE(chosen(sheet, "CmbSercObDim"), QString());
        for (const char* box : {"TxtSercMan", "TxtSercObPr", "TxtSercObVal", "TxtSercCliVal", "TxtTehPret"})
            QCOMPARE(QString(box) + "=" + shown(sheet, box), QString(box) + "=0");
        QVERIFY(enabled(sheet, "CmbSercCul_3"));
        QVERIFY(!enabled(sheet, "CmbSercCul_4"));
        QCOMPARE(chosen(sheet, "CmbSercCli"), QStringLiteral("Agentie"));

        // On a dark material, with material bought; the material follows every new quantity.
        pickPositions(sheet);
        click(sheet, "CkSercMat");
        pick(sheet, "CmbSercObDim", "petic");
        type(sheet, "TxtSercObPr", "4");
        click(sheet, "CkTehMat");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("10"));
        type(sheet, "TxtTehMatFurn", "2");
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("660"));
        type(sheet, "TxtSercCant", "500");
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("1100"));
        QCOMPARE(shown(sheet, "TxtSercMan"), QStringLiteral("1813.5"));  // (1.6 x 0.8 + 2.2 x 1.25) x 500 x 90 %
        QCOMPARE(shown(sheet, "TxtSercObVal"), QStringLiteral("-72.54"));
        QCOMPARE(shown(sheet, "TxtSercCliVal"), QStringLiteral("145.08"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("2695.88"));
        type(sheet, "TxtTehManSup", "10");
        type(sheet, "TxtTehPretc", "-0.88");
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("2705"));
        pick(sheet, "CmbEchip", "Carusel 6");
        type(sheet, "TxtTehOre", "4");
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // Only an order weighs the labour against the hours: 4 hours are worth 400, far below it.
    QCOMPARE(p.texts(), side == Side::Order ? QStringList{"Atentie! Durata de executie este prea mica."} : QStringList{});
    p.shown.clear();
    const Columns saved = {
        {"cantitate", "500"},      {"material_inchis", "1"}, {"nr_poz", "2"},          {"dim1", "< 225 cmp"},
        {"nr_cul1", "1"},          {"dim2", "> 900 cmp"},    {"nr_cul2", "2"},         {"dim3", ""},
        {"nr_cul3", ""},           {"dim5", ""},             {"nr_cul5", ""},          {"pret_man", "1813.5"},
        {"ob_dim", "petic"},       {"ob_proc", "4"},         {"ob_val", "-72.54"},     {"cli_tip", "A"},
        {"cli_proc", "8"},         {"cli_val", "145.08"},    {"mat_tip", "1"},         {"mat_furn", "2"},
        {"mat_proc", "10"},        {"mat_val", "1100"},      {"sup_val", "10"},        {"pret_mac", "0"},
        {"man_tert", "0"},         {"pret", "2705.88"},      {"cor_pret", "-0.88"},    {"pret_SER_car", "2705"},
        {"echip", "M1"},           {"nr_ore", "4"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob,
                  {{"pret", "2705.88"}, {"cor_pret", "-0.88"}, {"pret_com", "2705"}, {"tehnologie", kCarousel}});

    // Two colours cost double since, and the company's supplement row is gone: the stored row is
    // shown as saved, its positions open. A final client has no discount; without the company's
    // row an agency has none either.
    db::execDirect(t.fixture(), "UPDATE PMan_ser SET cul2=cul2*2, cul3=cul3*2");
    db::execDirect(t.fixture(), "DELETE FROM PMan_ser_car_supliment");
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kCarousel, [&](SheetFrame& sheet) {
        QCOMPARE(shown(sheet, "TxtSercMan"), QStringLiteral("1813.5"));
        QCOMPARE(chosen(sheet, "CmbSercDim_2"), QStringLiteral("> 900 cmp"));
        QCOMPARE(chosen(sheet, "CmbSercCul_1").trimmed(), QStringLiteral("1"));
        QCOMPARE(chosen(sheet, "CmbSercPoz").trimmed(), QStringLiteral("2"));
        QVERIFY(ticked(sheet, "CkSercMat"));
        QVERIFY(enabled(sheet, "CmbSercCul_2"));
        QVERIFY(!enabled(sheet, "CmbSercCul_3"));
        pick(sheet, "CmbSercCli", "Client final");
        QCOMPARE(shown(sheet, "TxtSercCliPr"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtSercCliVal"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("2850.08"));
        pick(sheet, "CmbSercCli", "Agentie");
        QCOMPARE(shown(sheet, "TxtSercCliPr"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtSercCliVal"), QStringLiteral("0"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    p.shown.clear();
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, {{"cli_tip", "A"}, {"cli_proc", "0"}, {"cli_val", "0"}, {"pret_man", "1813.5"},
                            {"pret", "2850.96"}, {"pret_SER_car", "2850.08"}});
    compareHeader(t, side, k, kJob, {{"pret", "2850.96"}, {"pret_com", "2850.08"}});

    loadDocument(*w, k.number);
    openSheet(*w, p, kCarousel, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

QTEST_MAIN(TstCarouselSheets)
#include "tst_carousel_sheets.moc"
