// The miscellaneous-labour sheets over their registers, on the engine under test: operations
// picked by name, quantities and prices typed as a user types them, saved with every row, shown
// again, saved again and deleted, the header written in place; a quantity with decimals refused
// naming its box; an operation gone from the list kept by the row that holds its code.

#include "DocumentsFixture.h"
#include "Picking.h"
#include "SheetTesting.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QApplication>

using namespace doctest;
using namespace sheettest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

const QString kJob = QStringLiteral("Brosuri 2027");
const QString kMisc = QStringLiteral("Operatii diverse");

// S1 does miscellaneous labour: three operations and a discount of 10% for agencies.
void operations(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kMisc});
    db::Query q(f, "INSERT INTO PMan_div (societate, ex_fin, div, denumire) VALUES (?, ?, ?, ?)");
    q.exec({"S1", kYear, "01", "Faltuire"});
    q.exec({"S1", kYear, "02", "Capsare"});
    q.exec({"S1", kYear, "05", "Perforare"});
    // Another company's operation is not offered.
    q.exec({"S2", kYear, "09", "Laminare"});
    db::Query(f, "INSERT INTO PMan_div_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 10)")
        .exec({kYear});
}

}  // namespace

class TstMiscSheets : public QObject {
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
    }

    void aMiscRowSavedAgainAndDeleted_data() { bothSides(); }
    void aMiscRowSavedAgainAndDeleted();
    void anOperationGoneFromTheListIsKept();
    void operationsOfOneNameStayTwo();
};

void TstMiscSheets::aMiscRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    operations(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 100);
    const QString rows = documents::headerTable(side) + "_DIV";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("DIV")));
        // Only the final prices of the common block.
        for (const char* frame : {"FrameTehMat", "Frame2", "Frame3", "FrameEchip"}) QVERIFY(!sheet.findChild<QWidget*>(frame));
        // The agency's terms, from the client and the price table, not typed.
        QCOMPARE(chosen(sheet, "CmbDivCli"), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtDivCliPr"), QStringLiteral("10"));
        for (const char* box : {"CmbDivCli", "TxtDivCliPr", "TxtDivVal_1", "TxtDivMan"})
            QVERIFY2(!sheet.findChild<QWidget*>(box)->isEnabled(), box);
        auto* ops = sheet.findChild<QComboBox*>("CmbDivOp_15");
        QVERIFY(!ops->isEditable());
        QStringList names;
        for (int i = 0; i < ops->count(); ++i) names << ops->itemText(i);
        QCOMPARE(names, (QStringList{"", "Capsare", "Faltuire", "Perforare"}));
        compareShown(sheet, {{"TxtDivCant_1", "1"}, {"TxtDivPret_1", "0"}, {"TxtDivCant_15", "1"}, {"TxtDivMan", "0"}});

        enter(sheet, "TxtDivCant_1", "3");
        choose(sheet, "CmbDivOp_1", "Faltuire");
        enter(sheet, "TxtDivPret_1", "12.5");
        choose(sheet, "CmbDivOp_2", "Capsare");
        enter(sheet, "TxtDivCant_2", "2");
        enter(sheet, "TxtDivPret_2", "6.25");
        compareShown(sheet, {{"TxtDivVal_1", "37.5"}, {"TxtDivVal_2", "12.5"}, {"TxtDivMan", "50"},
                             {"TxtDivCliVal", "5"}, {"TxtTehPret", "45"}, {"TxtTehPretf", "45"}});
        enter(sheet, "TxtTehPretc", "0.5");
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("45.5"));
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    // Every row is stored: those left untouched as one piece of no operation at no price.
    Columns saved = {{"cant01", "3"},  {"div01", "01"},   {"pret01", "12.5"}, {"man01", "37.5"}, {"cant02", "2"},
                     {"div02", "02"},  {"pret02", "6.25"}, {"man02", "12.5"}, {"cant03", "1"},   {"div03", "00"},
                     {"pret03", "0"},  {"man03", "0"},     {"cant15", "1"},   {"div15", "00"},   {"man15", "0"},
                     {"pret_man", "50"}, {"cli_tip", "A"}, {"cli_proc", "10"}, {"cli_val", "5"}, {"pret", "45"},
                     {"cor_pret", "0.5"}, {"pret_DIV", "45.5"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "45"}, {"cor_pret", "0.5"}, {"pret_com", "45.5"}, {"tehnologie", kMisc}});

    // Shown as stored; a quantity with decimals is refused naming its box, and what was typed stays.
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbDivOp_1"), QStringLiteral("Faltuire"));
        QCOMPARE(chosen(sheet, "CmbDivOp_2"), QStringLiteral("Capsare"));
        QCOMPARE(chosen(sheet, "CmbDivOp_3"), QString());
        compareShown(sheet, {{"TxtDivCant_1", "3"}, {"TxtDivPret_2", "6.25"}, {"TxtDivMan", "50"}, {"TxtTehPretf", "45.5"}});
        choose(sheet, "CmbDivOp_3", "Perforare");
        enter(sheet, "TxtDivPret_3", "10");
        enter(sheet, "TxtDivCant_3", "1.5");
        QCOMPARE(shown(sheet, "TxtDivVal_3"), QStringLiteral("15"));
        p.shown.clear();
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        QVERIFY2(p.texts().join('|').contains("Cant.03"), qPrintable(p.texts().join('|')));
        QCOMPARE(shown(sheet, "TxtDivCant_3"), QStringLiteral("1.5"));
        enter(sheet, "TxtDivCant_3", "2");
        // The first entry takes the operation off its row.
        choose(sheet, "CmbDivOp_2", "");
        compareShown(sheet, {{"TxtDivMan", "70"}, {"TxtDivCliVal", "7"}, {"TxtTehPret", "63"}, {"TxtTehPretf", "63.5"}});
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    compareRow(t, rows, k, {{"div02", "00"}, {"man02", "12.5"}, {"cant03", "2"}, {"div03", "05"}, {"man03", "20"},
                            {"pret_man", "70"}, {"pret", "63"}, {"pret_DIV", "63.5"}});
    compareHeader(t, side, k, kJob, {{"pret", "63"}, {"pret_com", "63.5"}});

    loadDocument(*w, k.number);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

// An operation deleted, or given another code, since the row was saved: the row still holds its
// code, shows it by that code and keeps it on the next save.
void TstMiscSheets::anOperationGoneFromTheListIsKept()
{
    TestDb t;
    prepare(t);
    operations(t);
    const DocumentKey k = sheettest::stored(t, Side::Offer, kJob, 10);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        choose(sheet, "CmbDivOp_1", "Perforare");
        enter(sheet, "TxtDivPret_1", "4");
        choose(sheet, "CmbDivOp_2", "Faltuire");
        enter(sheet, "TxtDivPret_2", "1");
        key(sheet, "Salvare")->trigger();
    });
    compareRow(t, "Oferte_DIV", k, {{"div01", "05"}, {"div02", "01"}, {"pret_DIV", "4.5"}});
    db::execDirect(t.fixture(), "DELETE FROM PMan_div WHERE div='05'");
    db::execDirect(t.fixture(), "UPDATE PMan_div SET div='07' WHERE div='01'");
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        QCOMPARE(chosen(sheet, "CmbDivOp_1"), QStringLiteral("05"));
        QCOMPARE(chosen(sheet, "CmbDivOp_2"), QStringLiteral("01"));
        // Offered on the other rows are the operations listed, not the codes kept.
        auto* third = sheet.findChild<QComboBox*>("CmbDivOp_3");
        QCOMPARE(third->findText("05"), -1);
        enter(sheet, "TxtDivCant_1", "2");
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    compareRow(t, "Oferte_DIV", k, {{"cant01", "2"}, {"div01", "05"}, {"pret01", "4"}, {"div02", "01"}, {"pret_DIV", "8.1"}});
}

// Two operations of one name are two entries, in the order of their codes: each row stores the
// code of the entry picked, and shows that entry again.
void TstMiscSheets::operationsOfOneNameStayTwo()
{
    TestDb t;
    prepare(t);
    operations(t);
    db::Query(t.fixture(), "INSERT INTO PMan_div (societate, ex_fin, div, denumire) VALUES ('S1', ?, '04', 'Capsare')")
        .exec({kYear});
    const DocumentKey k = sheettest::stored(t, Side::Offer, kJob, 10);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        auto* second = sheet.findChild<QComboBox*>("CmbDivOp_2");
        QStringList names;
        for (int i = 0; i < second->count(); ++i) names << second->itemText(i);
        QCOMPARE(names, (QStringList{"", "Capsare", "Capsare", "Faltuire", "Perforare"}));
        choose(sheet, "CmbDivOp_1", "Capsare");
        enter(sheet, "TxtDivPret_1", "2");
        // The second entry of the name: the list opened, two down, Enter.
        second->setFocus();
        second->showPopup();
        QTRY_VERIFY(second->view()->isVisible());
        QTest::keyClick(second->view(), Qt::Key_Down);
        QTest::keyClick(second->view(), Qt::Key_Down);
        QTest::keyClick(second->view(), Qt::Key_Return);
        QCOMPARE(second->currentIndex(), 2);
        enter(sheet, "TxtDivPret_2", "3");
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    compareRow(t, "Oferte_DIV", k, {{"div01", "02"}, {"div02", "04"}, {"man01", "2"}, {"man02", "3"}});
    loadDocument(*w, k.number);
    openSheet(*w, p, kMisc, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.findChild<QComboBox*>("CmbDivOp_1")->currentIndex(), 1);
        QCOMPARE(sheet.findChild<QComboBox*>("CmbDivOp_2")->currentIndex(), 2);
        QCOMPARE(chosen(sheet, "CmbDivOp_2"), QStringLiteral("Capsare"));
    });
}

QTEST_MAIN(TstMiscSheets)
#include "tst_misc_sheets.moc"
