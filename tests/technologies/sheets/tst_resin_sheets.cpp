// The resin-coating sheets over their registers, on the engine under test: a row priced from the
// breaks with the minimum order (its material bought per piece), saved, shown as saved, saved
// again and deleted, the header written in place with its hidden columns kept.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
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

const QString kJob = QStringLiteral("Breloace");
const QString kResin = QStringLiteral("Acoperire cu rasina");

// S1's breaks of the worked example, 10 % for agencies and 0.05 per cm2 of material; a machine
// whose 10 hours are worth 100, 10 % admitted; the administrator's least mark-up, 15 %.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kResin});
    db::Query breaks(f, "INSERT INTO PMan_ras (societate, ex_fin, cantitate, pret) VALUES ('S1', ?, ?, ?)");
    breaks.exec({kYear, 10, 0.2});
    breaks.exec({kYear, 50, 0.15});
    breaks.exec({kYear, 100, 0.1});
    db::Query(f, "INSERT INTO PMan_ras_supliment (societate, ex_fin, agentie_discount, pret_cmp) VALUES ('S1', ?, 10, 0.05)")
        .exec({kYear});
    putEquipment(t, "R1", "Dozator", 100, 10, 10);
    adminAgent(t, 15);
}

}  // namespace

class TstResinSheets : public QObject {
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

    void aResinRowSavedAgainAndDeleted_data() { bothSides(); }
    void aResinRowSavedAgainAndDeleted();
};

void TstResinSheets::aResinRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 30);
    const QString rows = documents::headerTable(side) + "_RAS";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kResin, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("RAS")));
        QCOMPARE(sheet.findChild<QLabel*>("Label4")->text(), QStringLiteral("(Comanda minima = 30 euro)"));
        // The client is an agency: the company's discount, which only the sheet writes.
        QCOMPARE(chosen(sheet, "CmbRasCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtRasCliPr"), QStringLiteral("10"));
        QVERIFY(!sheet.findChild<QLineEdit*>("TxtRasCliPr")->isEnabled());

        // The worked example: 30 pieces of 20 cm2, between the breaks of 10 and 50.
        enter(sheet, "TxtRasCant", "30");
        enter(sheet, "TxtRasSupr", "20");
        compareShown(sheet, {{"TxtRasSupVal", "30"}, {"TxtRasDif", "105"}, {"TxtRasMan", "105"},
                             {"TxtRasCliVal", "10.5"}, {"TxtTehPret", "94.5"}});
        // A job below the minimum order: the discount is taken from the minimum.
        enter(sheet, "TxtRasSupr", "1");
        compareShown(sheet, {{"TxtRasSupVal", "1.5"}, {"TxtRasDif", "5.25"}, {"TxtRasMan", "30"},
                             {"TxtRasCliVal", "3"}, {"TxtTehPret", "27"}});
        enter(sheet, "TxtRasSupr", "20");

        // The material bought at the agent's mark-up, valued again at every quantity.
        QTest::mouseClick(sheet.findChild<QCheckBox*>("CkTehMat"), Qt::LeftButton);
        QCOMPARE(shown(sheet, "TxtTehMatPr"), QStringLiteral("15"));
        enter(sheet, "TxtTehMatFurn", "2");
        QCOMPARE(shown(sheet, "TxtTehMatVal"), QStringLiteral("69"));
        enter(sheet, "TxtRasCant", "5");
        compareShown(sheet, {{"TxtTehMatVal", "11.5"}, {"TxtRasDif", "40"}, {"TxtRasCliVal", "4"},
                             {"TxtTehPret", "47.5"}});
        enter(sheet, "TxtRasCant", "30");
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("163.5"));

        // A supplier price finer than its column keeps is refused, naming its box.
        enter(sheet, "TxtTehMatFurn", "2.345");
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        QCOMPARE(p.texts().size(), 1);
        QVERIFY2(p.texts().front().startsWith("Pret unitar furnizor"), qPrintable(p.texts().front()));
        p.shown.clear();
        enter(sheet, "TxtTehMatFurn", "2");

        choose(sheet, "CmbEchip", "Dozator");
        enter(sheet, "TxtTehOre", "5");
        enter(sheet, "TxtTehPretc", "-0.5");
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("163"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // Only an order weighs the labour against the hours: 5 hours are worth 50, well below 105.
    QCOMPARE(p.texts(), side == Side::Order ? QStringList{"Atentie! Durata de executie este prea mica."} : QStringList{});
    p.shown.clear();
    compareRow(t, rows, k,
               {{"cantitate", "30"}, {"supr", "20"}, {"supr_pret", "30"}, {"diferenta", "105"}, {"pret_man", "105"},
                {"cli_tip", "A"}, {"cli_proc", "10"}, {"cli_val", "10.5"}, {"mat_tip", "1"}, {"mat_furn", "2"},
                {"mat_proc", "15"}, {"mat_val", "69"}, {"sup_val", "0"}, {"pret_mac", "0"}, {"man_tert", "0"},
                {"pret", "163.5"}, {"cor_pret", "-0.5"}, {"pret_RAS", "163"}, {"echip", "R1"}, {"nr_ore", "5"}});
    compareHeader(t, side, k, kJob, {{"pret", "163.5"}, {"cor_pret", "-0.5"}, {"pret_com", "163"}, {"tehnologie", kResin}});

    // The breaks cost double and the material less since: the stored row is shown as saved. A new
    // surface takes today's prices; its material value is shown unrounded and stored to the cent.
    db::execDirect(t.fixture(), "UPDATE PMan_ras SET pret=pret*2");
    db::execDirect(t.fixture(), "UPDATE PMan_ras_supliment SET pret_cmp=0.0123");
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kResin, [&](SheetFrame& sheet) {
        compareShown(sheet, {{"TxtRasSupVal", "30"}, {"TxtRasMan", "105"}, {"TxtTehPretf", "163"}});
        enter(sheet, "TxtRasSupr", "7");
        compareShown(sheet, {{"TxtRasSupVal", "2.583"}, {"TxtRasDif", "73.5"}, {"TxtRasCliVal", "7.35"}});
        // A final client has no discount.
        choose(sheet, "CmbRasCli", "Client final");
        compareShown(sheet, {{"TxtRasCliPr", "0"}, {"TxtRasCliVal", "0"}, {"TxtTehPretf", "142"}});
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    p.shown.clear();
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, {{"supr", "7"}, {"supr_pret", "2.58"}, {"diferenta", "73.5"}, {"cli_tip", "F"},
                            {"cli_proc", "0"}, {"cli_val", "0"}, {"pret", "142.5"}, {"pret_RAS", "142"}});
    compareHeader(t, side, k, kJob, {{"pret", "142.5"}, {"pret_com", "142"}});

    // Cleared, the calculated price stands empty and is stored as 0; then the row goes.
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kResin, [&](SheetFrame& sheet) {
        QTest::mouseClick(sheet.findChild<QPushButton*>("CmdInit"), Qt::LeftButton);
        compareShown(sheet, {{"TxtRasCant", "0"}, {"TxtRasDif", ""}, {"TxtRasMan", "0"}, {"TxtTehPretf", "0"}});
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    p.shown.clear();
    compareRow(t, rows, k, {{"diferenta", "0"}, {"pret_man", "0"}, {"pret_RAS", "0"}});
    loadDocument(*w, k.number);
    openSheet(*w, p, kResin, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

QTEST_MAIN(TstResinSheets)
#include "tst_resin_sheets.moc"
