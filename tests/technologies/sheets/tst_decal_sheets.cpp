// The decal sheets over their registers, on the engine under test: the worked example typed and
// ticked (with material bought per piece), a colour count chosen, saved, shown as saved, reset
// with firing and screen printing still ticked, saved again and deleted, the header written in
// place with its hidden columns kept.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

using namespace sheettest;

const QString kJob = QStringLiteral("Cani");
const QString kDecal = QStringLiteral("Decalcomanie");

// S1's decal prices of the worked example: 0.5 a square centimetre, 0.25 an application, 10 % for
// agencies; firing at 100, 500 and 1000 pieces; screen printing at 100 and 500 in four colours;
// the administrator's least mark-up on material bought, 10 %.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "DELETE FROM RSocietati_tehnologii WHERE tehnologie=?").exec({kDecal});
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kDecal});
    db::Query(f, "INSERT INTO PMan_dec_supliment (societate, ex_fin, pret_cmp, pret_aplicare, agentie_discount) "
                 "VALUES ('S1', ?, 0.5, 0.25, 10)")
        .exec({kYear});
    db::Query firing(f, "INSERT INTO PMan_dec_ard (societate, ex_fin, cantitate, pret) VALUES ('S1', ?, ?, ?)");
    firing.exec({kYear, 100, 0.5});
    firing.exec({kYear, 500, 0.3});
    firing.exec({kYear, 1000, 0.2});
    db::Query screen(f, "INSERT INTO PMan_dec_ser (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4) "
                        "VALUES ('S1', ?, ?, ?, ?, ?, ?)");
    screen.exec({kYear, 100, 1.0, 2.0, 3.0, 4.0});
    screen.exec({kYear, 500, 0.5, 1.0, 1.5, 2.0});
    adminAgent(t, 10);
}

}  // namespace

class TstDecalSheets : public QObject {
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

    void aDecalRowSavedAgainAndDeleted_data() { bothSides(); }
    void aDecalRowSavedAgainAndDeleted();
};

void TstDecalSheets::aDecalRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 200);
    const QString rows = documents::headerTable(side) + "_DEC";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kDecal, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("DEC")));
        // The client is an agency: its type and the company's discount are shown, never typed.
        QCOMPARE(chosen(sheet, "CmbDecCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtDecCliPr"), QStringLiteral("10"));
        QVERIFY(!enabled(sheet, "CmbDecCli"));
        QVERIFY(!enabled(sheet, "TxtDecCliPr"));

        // The worked example.
        type(sheet, "TxtDecCant", "200");
        type(sheet, "TxtDecSupCmp", "2.5");
        type(sheet, "TxtDecAplNr", "1");
        click(sheet, "CkDecArd");
        click(sheet, "CkTehMat");
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("10"));
        type(sheet, "TxtTehMatPr", "20");
        type(sheet, "TxtTehMatFurn", "0.25");
        type(sheet, "TxtTehMac", "10");
        type(sheet, "TxtTehPretc", "-0.5");
        compareShown(sheet, {{"TxtDecSupVal", "250"}, {"TxtDecAplVal", "50"}, {"TxtDecArdVal", "75"}, {"TxtDecSerVal", "0"},
                       {"TxtDecMan", "375"}, {"TxtDecCliVal", "37.5"}, {"TxtTehMatVal", "60"},
                       {"TxtTehPret", "407.5"}, {"TxtTehPretf", "407"}});

        // Screen printing ticked prices nothing until a colour count is chosen, then at once.
        click(sheet, "CkDecSer");
        QCOMPARE(shown(sheet, "TxtDecSerVal"), QStringLiteral("0"));
        pick(sheet, "CmbDecSerCul", "2");
        compareShown(sheet, {{"TxtDecSerVal", "275"}, {"TxtDecMan", "650"}, {"TxtDecCliVal", "65"}});
        // Every value, the material too, follows a new quantity.
        type(sheet, "TxtDecCant", "300");
        compareShown(sheet, {{"TxtDecSupVal", "375"}, {"TxtDecAplVal", "75"}, {"TxtDecArdVal", "100"},
                       {"TxtDecSerVal", "350"}, {"TxtDecMan", "900"}, {"TxtDecCliVal", "90"}, {"TxtTehMatVal", "90"},
                       {"TxtTehPret", "910"}, {"TxtTehPretf", "909.5"}});

        // Applications are whole: a count with decimals is refused, naming its box.
        type(sheet, "TxtDecAplNr", ".5");
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        QVERIFY2(p.texts().join('|').contains("Nr. aplicari/obiect"), qPrintable(p.texts().join('|')));
        p.shown.clear();
        type(sheet, "TxtDecAplNr", "1");
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // No equipment: the hours are worth nothing, so an order's labour is too much for them; an
    // offer is never weighed.
    QCOMPARE(p.texts(), side == Side::Order ? QStringList{"Atentie! Durata de executie este prea mica."} : QStringList{});
    p.shown.clear();
    const Columns saved = {
        {"cantitate", "300"}, {"supr_cmp", "2.5"},  {"supr_pret", "375"}, {"aplic_nr", "1"},  {"aplic_pret", "75"},
        {"ard", "1"},         {"ard_pret", "100"},  {"ser", "1"},         {"ser_cul", "2"},   {"ser_pret", "350"},
        {"pret_man", "900"},  {"cli_tip", "A"},     {"cli_proc", "10"},   {"cli_val", "90"},  {"mat_tip", "1"},
        {"mat_furn", "0.25"}, {"mat_proc", "20"},   {"mat_val", "90"},    {"sup_val", "0"},   {"pret_mac", "10"},
        {"man_tert", "0"},    {"pret", "910"},      {"cor_pret", "-0.5"}, {"pret_DEC", "909.5"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "910"}, {"cor_pret", "-0.5"}, {"pret_com", "909.5"}, {"tehnologie", kDecal}});

    // Firing costs double since: the stored row is shown as saved. A reset keeps both ticks, so
    // firing charges its first break; a colour count is chosen anew.
    db::execDirect(t.fixture(), "UPDATE PMan_dec_ard SET pret=pret*2");
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kDecal, [&](SheetFrame& sheet) {
        compareShown(sheet, {{"TxtDecArdVal", "100"}, {"TxtDecMan", "900"}, {"TxtTehPretf", "909.5"}});
        QCOMPARE(chosen(sheet, "CmbDecSerCul"), QStringLiteral("2"));
        QVERIFY(ticked(sheet, "CkDecArd"));
        sheet.findChild<QPushButton*>("CmdInit")->click();
        QVERIFY(ticked(sheet, "CkDecArd"));
        QVERIFY(ticked(sheet, "CkDecSer"));
        QCOMPARE(chosen(sheet, "CmbDecSerCul"), QString());
        compareShown(sheet, {{"TxtDecCant", "0"}, {"TxtDecArdVal", "100"}, {"TxtDecSerVal", "0"}, {"TxtDecMan", "100"},
                       {"TxtDecCliPr", "10"}, {"TxtDecCliVal", "10"}, {"TxtTehPretf", "90"}});
        type(sheet, "TxtDecCant", "300");
        pick(sheet, "CmbDecSerCul", "1");
        compareShown(sheet, {{"TxtDecArdVal", "200"}, {"TxtDecSerVal", "175"}, {"TxtDecMan", "375"},
                       {"TxtDecCliVal", "37.5"}, {"TxtTehPretf", "337.5"}});
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // Still no equipment: an order is warned, and saved.
    QCOMPARE(p.texts(), side == Side::Order ? QStringList{"Atentie! Durata de executie este prea mica."} : QStringList{});
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, {{"cantitate", "300"}, {"supr_cmp", "0"}, {"ard_pret", "200"}, {"ser_cul", "1"},
                            {"ser_pret", "175"}, {"pret_man", "375"}, {"mat_tip", "0"}, {"mat_val", "0"},
                            {"pret", "337.5"}, {"cor_pret", "0"}, {"pret_DEC", "337.5"}});
    compareHeader(t, side, k, kJob, {{"pret", "337.5"}, {"cor_pret", "0"}, {"pret_com", "337.5"}});

    loadDocument(*w, k.number);
    openSheet(*w, p, kDecal, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

QTEST_MAIN(TstDecalSheets)
#include "tst_decal_sheets.moc"
