// The object sheets over their registers, on the engine under test: an object of the catalogue
// priced at once from its grid, its discount and the labour left once the block's costs are
// taken off, saved, shown as saved, saved again and deleted, the header written in place with
// its hidden columns kept; a row without an object.

#include "DocumentsFixture.h"
#include "PlanCheck.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "Statements.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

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

const QString kJob = QStringLiteral("Pixuri");
const QString kObjects = QStringLiteral("Diverse obiecte");

// S1's catalogue: pens on the simple grid of the worked example (100 at 2.00, 500 at 1.50, 1000
// at 1.20), 0.40 a piece; mugs by colours, 1.00 a piece; 10 % off for agencies; a machine whose
// day of 8 hours is worth 800; the administrator's least mark-up on material bought, 10 %.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "DELETE FROM RSocietati_tehnologii WHERE tehnologie=?").exec({kObjects});
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kObjects});
    db::Query object(f, "INSERT INTO PMan_obi_obi (societate, ex_fin, obi, denumire, man_tip, pret) "
                        "VALUES ('S1', ?, ?, ?, ?, ?)");
    object.exec({kYear, "01", "Pix", "S", 0.4});
    object.exec({kYear, "02", "Cana", "C", 1.0});
    db::Query simple(f, "INSERT INTO PMan_obi_simplu (societate, ex_fin, obi, cantitate, pret) VALUES ('S1', ?, '01', ?, ?)");
    simple.exec({kYear, 100, 2.0});
    simple.exec({kYear, 500, 1.5});
    simple.exec({kYear, 1000, 1.2});
    // The mugs' simple rows are left from when they had a simple grid: they price nothing.
    db::Query(f, "INSERT INTO PMan_obi_simplu (societate, ex_fin, obi, cantitate, pret) VALUES ('S1', ?, '02', 100, 50)")
        .exec({kYear});
    db::Query colours(f, "INSERT INTO PMan_obi_culori (societate, ex_fin, obi, cantitate, cul1, cul2, cul3, cul4, cul5) "
                         "VALUES ('S1', ?, '02', ?, ?, ?, ?, ?, ?)");
    colours.exec({kYear, 100, 3, 4, 5, 6, 8});
    colours.exec({kYear, 500, 2, 3, 4, 5, 7});
    db::Query(f, "INSERT INTO PMan_obi_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 10)").exec({kYear});
    putEquipment(t, "M1", "Tampo 2", 800, 8, 10);
    adminAgent(t, 10);
}

}  // namespace

class TstObjectSheets : public QObject {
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

    void anObjectRowSavedAgainAndDeleted_data() { bothSides(); }
    void anObjectRowSavedAgainAndDeleted();
    void aRowWithoutAnObject_data() { bothSides(); }
    void aRowWithoutAnObject();
    void thePercentShownIsPriced_data();
    void thePercentShownIsPriced();
};

void TstObjectSheets::thePercentShownIsPriced_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("atOnce");  // the discount as the percent is typed
    QTest::addColumn<QString>("stored");
    QTest::newRow("agency") << "Agentie" << "10" << "A";
    QTest::newRow("final client") << "Client final" << "0" << "F";
}

// On an order the percent typed is the percent priced, whoever the client: an agency's at once,
// a final client's at the next price.
void TstObjectSheets::thePercentShownIsPriced()
{
    QFETCH(QString, type);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = sheettest::stored(t, Side::Order, kJob, 120);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kObjects, [&](SheetFrame& sheet) {
        pick(sheet, "CmbObiTip", "Pix");
        enter(sheet, "TxtObiCant", "100");
        choose(sheet, "CmbObiCli", type);
        enter(sheet, "TxtObiCliPr", "5");
        QTEST(shown(sheet, "TxtObiCliVal"), "atOnce");
        // 120 pens at 1.975: 237, 5 % of it off.
        enter(sheet, "TxtObiCant", "120");
        compareShown(sheet, {{"TxtObiPret", "237"}, {"TxtObiCliVal", "11.85"}, {"TxtTehPret", "225.15"},
                             {"TxtTehPretf", "225.15"}});
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    QFETCH(QString, stored);
    compareRow(t, documents::headerTable(Side::Order) + "_OBI", k,
               {{"cli_tip", stored}, {"cli_proc", "5"}, {"cli_val", "11.85"}, {"pret", "225.15"}, {"pret_OBI", "225.15"}});
    compareHeader(t, Side::Order, k, kJob, {{"pret_com", "225.15"}});
}

void TstObjectSheets::anObjectRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 500);
    const QString rows = documents::headerTable(side) + "_OBI";
    ScriptedPrompter p;
    testsupport::Statements sent;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kObjects, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("OBI")));
        // The client is an agency: the company's discount; only an order takes another.
        QCOMPARE(chosen(sheet, "CmbObiCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtObiCliPr"), QStringLiteral("10"));
        for (const char* box : {"CmbObiCli", "TxtObiCliPr"}) QCOMPARE(enabled(sheet, box), side == Side::Order);
        for (const char* box : {"TxtObiMan", "TxtObiCliVal", "TxtTehPret", "TxtTehMatVal"})
            QVERIFY2(!enabled(sheet, box), box);

        // The worked example: 300 pens.
        pick(sheet, "CmbObiTip", "Pix");
        type(sheet, "TxtObiCant", "300");
        compareShown(sheet, {{"TxtObiPret", "525"}, {"TxtObiMat", "120"}, {"TxtObiCliVal", "52.5"},
                             {"TxtTehPret", "472.5"}, {"TxtTehPretf", "472.5"}, {"TxtObiMan", "405"}});
        // Another object is priced at once, from its colour grid only; no colour chosen, no price.
        pick(sheet, "CmbObiTip", "Cana");
        compareShown(sheet, {{"TxtObiPret", "0"}, {"TxtObiMat", "300"}, {"TxtTehPret", "0"}, {"TxtObiMan", "-300"}});
        pick(sheet, "CmbObiCul", "4+4");  // 7.5 a piece
        compareShown(sheet, {{"TxtObiPret", "2250"}, {"TxtObiCliVal", "225"}, {"TxtTehPret", "2025"},
                             {"TxtObiMan", "1950"}});

        // The block's costs lower the labour left, never the price.
        click(sheet, "CkTehMat");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("10"));
        type(sheet, "TxtTehMatFurn", "2");
        type(sheet, "TxtTehManSup", "100");
        type(sheet, "TxtTehMac", "50");
        type(sheet, "TxtTehManTertPret", "80");
        compareShown(sheet, {{"TxtTehMatVal", "660"}, {"TxtTehManTert", "80"}, {"TxtTehPret", "2025"},
                             {"TxtObiMan", "1060"}});
        // A new quantity values everything again, the material bought per piece included.
        type(sheet, "TxtObiCant", "500");
        compareShown(sheet, {{"TxtObiPret", "3500"}, {"TxtObiMat", "500"}, {"TxtTehMatVal", "1100"},
                             {"TxtObiCliVal", "350"}, {"TxtTehPret", "3150"}, {"TxtObiMan", "1670"}});
        // A catalogue price typed stands, and is discounted.
        type(sheet, "TxtObiPret", "3000");
        type(sheet, "TxtTehPretc", "-0.5");
        compareShown(sheet, {{"TxtObiCliVal", "300"}, {"TxtTehPret", "2700"}, {"TxtTehPretf", "2699.5"},
                             {"TxtObiMan", "1170"}});
        pick(sheet, "CmbEchip", "Tampo 2");
        type(sheet, "TxtTehOre", "4");
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // Only an order weighs the labour left against the hours: 4 hours are worth 400.
    QCOMPARE(p.texts(), side == Side::Order ? QStringList{"Atentie! Durata de executie este prea mica."} : QStringList{});
    p.shown.clear();
    compareRow(t, rows, k,
               {{"obi", "02"},          {"nr_cul", "4+4"},      {"cantitate", "500"},    {"pret_mat", "500"},
                {"pret_man", "1170"},   {"pret_cat", "3000"},   {"cli_tip", "A"},        {"cli_proc", "10"},
                {"cli_val", "300"},     {"mat_tip", "1"},       {"mat_furn", "2"},       {"mat_proc", "10"},
                {"mat_val", "1100"},    {"sup_val", "100"},     {"pret_mac", "50"},      {"man_tert", "80"},
                {"man_tert_pret", "80"}, {"pret", "2700"},      {"cor_pret", "-0.5"},    {"pret_OBI", "2699.5"},
                {"echip", "M1"},        {"nr_ore", "4"}});
    compareHeader(t, side, k, kJob, {{"pret", "2700"}, {"cor_pret", "-0.5"}, {"pret_com", "2699.5"},
                                     {"tehnologie", kObjects}});

    // The mugs are gone from the catalogue since, and the company's discount row: the row is
    // shown as saved, by its code, and kept. An order's client type is typed: a final client has
    // no discount, and without the company's row an agency has none either.
    db::execDirect(t.fixture(), "DELETE FROM PMan_obi_obi WHERE obi='02'");
    db::execDirect(t.fixture(), "DELETE FROM PMan_obi_supliment");
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kObjects, [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbObiTip"), QStringLiteral("02"));
        compareShown(sheet, {{"TxtObiPret", "3000"}, {"TxtObiMan", "1170"}, {"TxtTehPretf", "2699.5"}});
        if (side == Side::Order) {
            pick(sheet, "CmbObiCli", "Client final");
            compareShown(sheet, {{"TxtObiCliPr", "0"}, {"TxtObiCliVal", "0"}, {"TxtTehPret", "3000"},
                                 {"TxtTehPretf", "2999.5"}, {"TxtObiMan", "1170"}});
            type(sheet, "TxtObiCliPr", "5");
            QCOMPARE(shown(sheet, "TxtObiCliVal"), QStringLiteral("0"));
            pick(sheet, "CmbObiCli", "Agentie");
            compareShown(sheet, {{"TxtObiCliPr", "0"}, {"TxtObiCliVal", "0"}});
        }
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    p.shown.clear();
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    const QString final = side == Side::Order ? QStringLiteral("2999.5") : QStringLiteral("2699.5");
    compareRow(t, rows, k, {{"obi", "02"}, {"pret_man", "1170"}, {"pret_OBI", final}});
    compareHeader(t, side, k, kJob, {{"pret_com", final}});

    loadDocument(*w, k.number);
    openSheet(*w, p, kObjects, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});

    // What the sheet reads of the object tables is found through an index of the company and year.
    int looked = 0;
    for (const auto& [sql, values] : sent.seen) {
        if (!sql.contains("PMan_obi")) continue;
        ++looked;
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
        QVERIFY2(check.problems.isEmpty() && check.wholeYears.isEmpty(),
                 qPrintable(sql + "\n" + (check.problems + check.wholeYears).join('|') + "\n" + check.plan));
    }
    QVERIFY(looked > 0);
}

void TstObjectSheets::aRowWithoutAnObject()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 500);
    const QString rows = documents::headerTable(side) + "_OBI";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kObjects, [&](SheetFrame& sheet) {
        // Nothing chosen prices nothing; the correction alone makes the price.
        type(sheet, "TxtObiCant", "300");
        type(sheet, "TxtTehPretc", "25");
        compareShown(sheet, {{"TxtObiPret", "0"}, {"TxtObiMat", "0"}, {"TxtTehPretf", "25"}, {"TxtObiMan", "0"}});
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    p.shown.clear();
    compareRow(t, rows, k, {{"obi", "0"}, {"nr_cul", ""}, {"cantitate", "300"}, {"pret_OBI", "25"}});
    loadDocument(*w, k.number);
    openSheet(*w, p, kObjects, [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbObiTip"), QString());
        sheet.CmdIesire_Click();
    });
}

QTEST_MAIN(TstObjectSheets)
#include "tst_object_sheets.moc"
