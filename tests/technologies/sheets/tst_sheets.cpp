// The offset sheets over their registers, on the engine under test: a row priced, saved, saved
// again and deleted, with the header written in place; a stored row shown as saved; a stale
// document and a save failing half-way leave everything as it was.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "Statements.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <thread>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

using namespace sheettest;

// A document of the client, as sheettest::stored leaves it.
DocumentKey stored(TestDb& t, Side side, const QString& client = QStringLiteral("10"))
{
    return sheettest::stored(t, side, QStringLiteral("Pliante"), 1000, client);
}

void openOffset(QWidget& reg, ScriptedPrompter& p, const std::function<void(SheetFrame&)>& work)
{
    openSheet(reg, p, QStringLiteral("Tipar offset"), work);
}

// The offset price tables of S1: one paper priced 0.25 a sheet, a film at 0.02 a square
// centimetre, a cutting at 30, labour breaks in the "4+1" column, an agency discount of 10% and a
// machine whose day of 8 hours is worth 800, give or take 10%.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO PHartie_tip (tip, denumire) VALUES ('01', 'Lucioasa'), ('02', 'Mata')").exec();
    db::Query(f, "INSERT INTO PHartie_format (format, denumire) VALUES ('A1', '70x100')").exec();
    db::Query(f, "INSERT INTO PHartie_grosime (gros, denumire) VALUES ('13', '135 g')").exec();
    db::Query(f, "INSERT INTO PHartie_pret (societate, ex_fin, tip, format, gros, pret) VALUES ('S1', ?, '01', 'A1', '13', 0.25)")
        .exec({kYear});
    db::Query(f, "INSERT INTO PFilm (societate, ex_fin, film, denumire, pret) VALUES ('S1', ?, 'F1', 'Film pozitiv', 0.02)")
        .exec({kYear});
    db::Query(f, "INSERT INTO PTaiere (societate, ex_fin, tai, denumire, pret) VALUES ('S1', ?, 'T1', 'Ghilotina', 30)")
        .exec({kYear});
    db::Query labour(f, "INSERT INTO PMan_tip (societate, ex_fin, cantitate, cul5) VALUES ('S1', ?, ?, ?)");
    for (auto [q, p] : {std::pair{1000, 250}, {5000, 700}, {10000, 990}}) labour.exec({kYear, q, p});
    db::Query(f, "INSERT INTO PMan_tip_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 10)").exec({kYear});
    db::Query(f, "INSERT INTO Echipamente (societate, ex_fin, echip, denumire, norma_val, norma_ore, dif_adm) "
                 "VALUES ('S1', ?, 'M1', 'Heidelberg', 800, 8, 10), ('S1', ?, 'M2', 'Ryobi', 400, 8, 5)")
        .exec({kYear, kYear});
}

// The offset job of the tests: 500 sheets of priced paper with 10% waste (137.5), four films of
// 600 cm2 (48), a cutting (30), 3000 formats in "4+1" (475), 10 of extra labour, 15 of layout,
// a subcontractor's 100 with 15% (115), on the machine for 5 hours, corrected by -3.
void priceTheJob(QWidget& sheet)
{
    pick(sheet, "CmbHTip", "Lucioasa");
    pick(sheet, "CmbHForm", "70x100");
    pick(sheet, "CmbHGros", "135 g");
    type(sheet, "TxtHColi", "500");
    type(sheet, "TxtHPris", "10");
    pick(sheet, "CmbFilm", "Film pozitiv");
    type(sheet, "TxtFNr", "4");
    type(sheet, "TxtFSup", "600");
    pick(sheet, "CmbTai", "Ghilotina");
    pick(sheet, "CmbTipCul", "4+1");
    type(sheet, "TxtNrForm", "3000");
    type(sheet, "TxtTehManSup", "10");
    type(sheet, "TxtTehMac", "15");
    type(sheet, "TxtTehManTertPret", "100");
    type(sheet, "TxtTehManTertProc", "15");
    pick(sheet, "CmbEchip", "Heidelberg");
    type(sheet, "TxtTehOre", "5");
    type(sheet, "TxtTehPretc", "-3");
}

}  // namespace

class TstSheets : public QObject {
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

    void aJobPricedAndSavedWritesTheRowAndTheHeaderInPlace_data() { bothSides(); }
    void aJobPricedAndSavedWritesTheRowAndTheHeaderInPlace();
    void aStoredRowIsShownAsSavedAndSavedAgain();
    void deletingTheTechnologyKeepsTheHeader_data() { bothSides(); }
    void deletingTheTechnologyKeepsTheHeader();
    void aDocumentDeletedMeanwhileGetsNoRow();
    void theGridShowsTheSavedRowInPlace();
    void anotherWorkstationsSaveIsNeverOverwritten_data();
    void anotherWorkstationsSaveIsNeverOverwritten();
    void aSaveFailingHalfWayLeavesEverythingAsItWas();
    void theDurationCheckWarnsBeforeAnOrderIsSaved();
    void aFinalClientHasNoDiscount();
    void whatTheSheetShowsIsStoredAndSummed_data();
    void whatTheSheetShowsIsStoredAndSummed();
    void aColourCombinationIsShownAgainAsStored_data();
    void aColourCombinationIsShownAgainAsStored();
    void startingTheFieldsAgainKeepsTheClientsDiscount();
    void aSaveOrDeletionSendsItsFewStatements_data();
    void aSaveThatWaitedComparesWithWhatTheOtherLeft();
    void aSaveOrDeletionSendsItsFewStatements();
};

void TstSheets::aJobPricedAndSavedWritesTheRowAndTheHeaderInPlace()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    putRow(t, documents::headerTable(side) + "_DEC", k, 50, -5);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    QStringList listed;
    openOffset(*w, p, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.request().key, k);
        QVERIFY(!sheet.findChild<QWidget*>("FrameTehMat")->isEnabled());
        priceTheJob(sheet);
        QCOMPARE(shown(sheet, "TxtHPret"), QStringLiteral("0.25"));
        QCOMPARE(shown(sheet, "TxtHPretf"), QStringLiteral("137.5"));
        QCOMPARE(shown(sheet, "TxtFPret"), QStringLiteral("48"));
        QCOMPARE(shown(sheet, "TxtTipMan"), QStringLiteral("475"));
        QCOMPARE(shown(sheet, "TxtTipCliPr"), QStringLiteral("10"));
        QCOMPARE(shown(sheet, "TxtTipCliVal"), QStringLiteral("47.5"));
        QCOMPARE(shown(sheet, "TxtTehManTert"), QStringLiteral("115"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("783"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("780"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
        for (int i = 0; i < w->findChild<QListWidget*>("LVTeh")->count(); ++i)
            listed << w->findChild<QListWidget*>("LVTeh")->item(i)->text();
    });
    QCOMPARE(p.modals, QStringList{documents::sheetName(side, *documents::technologyCoded("TIP"))});
    QCOMPARE(listed, (QStringList{"Decalcomanie", "Tipar offset"}));

    const QString row = documents::headerTable(side) + "_TIP";
    for (const auto& [column, value] : std::vector<std::pair<QString, QString>>{
             {"har_tip", "01"}, {"har_form", "A1"}, {"har_gros", "13"}, {"har_pret", "0.25"}, {"nr_coli", "500"},
             {"prisoase", "10"}, {"har_pretf", "137.5"}, {"film", "F1"}, {"nr_filme", "4"}, {"pret_film", "48"},
             {"taiere", "T1"}, {"pret_taiere", "30"}, {"nr_culori", "4+1"}, {"nr_formate", "3000"},
             {"manopera", "475"}, {"cli_tip", "A"}, {"cli_proc", "10"}, {"cli_val", "47.5"}, {"sup_val", "10"},
             {"pret_mac", "15"}, {"man_tert", "115"}, {"pret", "783"}, {"cor_pret", "-3"}, {"pret_TIP", "780"},
             {"echip", "M1"}, {"nr_ore", "5"}, {"man_tert_pret", "100"}, {"man_tert_proc", "15"}, {"man_fin", "0"}})
        QCOMPARE(QString(column + "=" + doctest::stored(t, row, k, column)), QString(column + "=" + value));
    // The header in place: the totals of both rows, the technology chosen, the paper as support;
    // its author, client and what invoicing and production wrote, as they were.
    const QString table = documents::headerTable(side);
    QCOMPARE(doctest::stored(t, table, k, "pret"), QStringLiteral("833"));
    QCOMPARE(doctest::stored(t, table, k, "cor_pret"), QStringLiteral("-8"));
    QCOMPARE(doctest::stored(t, table, k, "pret_com"), QStringLiteral("825"));
    QCOMPARE(doctest::stored(t, table, k, "pret_unitar").toDouble(), 0.825);
    QCOMPARE(doctest::stored(t, table, k, "tehnologie"), QStringLiteral("Tipar offset"));
    QCOMPARE(doctest::stored(t, table, k, "suport"), QStringLiteral("Lucioasa - 135 g"));
    QCOMPARE(doctest::stored(t, table, k, "dim_suport_brut"), QStringLiteral("70x100"));
    QCOMPARE(doctest::stored(t, table, k, "utiliz"), QStringLiteral("ION"));
    QCOMPARE(doctest::stored(t, table, k, "client"), QStringLiteral("10"));
    if (side == Side::Order) {
        QCOMPARE(doctest::stored(t, table, k, "factura"), QStringLiteral("D"));
        QCOMPARE(doctest::stored(t, table, k, "validare_exe"), QStringLiteral("1"));
        QCOMPARE(doctest::stored(t, table, k, "fisier_design"), QStringLiteral("x.cdr"));
    }
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(table)), 1);
    // The register lets go of the document once the sheet is closed.
    QVERIFY(!w->loadedDocument());
}

void TstSheets::aStoredRowIsShownAsSavedAndSavedAgain()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        key(sheet, "Salvare")->trigger();
    });
    // Prices changed since: a stored row keeps what it was saved with until its user changes it.
    db::execDirect(t.fixture(), "UPDATE PHartie_pret SET pret=0.5");
    db::execDirect(t.fixture(), "UPDATE Oferte_TIP SET har_pretf=140");
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.findChild<QComboBox*>("CmbHTip")->currentText(), QStringLiteral("Lucioasa"));
        QCOMPARE(sheet.findChild<QComboBox*>("CmbTipCul")->currentText().trimmed(), QStringLiteral("4+1"));
        QCOMPARE(sheet.findChild<QComboBox*>("CmbEchip")->currentText(), QStringLiteral("Heidelberg"));
        QCOMPARE(shown(sheet, "TxtHPret"), QStringLiteral("0.25"));
        QCOMPARE(shown(sheet, "TxtHPretf"), QStringLiteral("140"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("780"));
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte_TIP"), 1);
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "har_pretf"), QStringLiteral("140"));
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "echip"), QStringLiteral("M1"));
    // A choice made again prices anew; a "0.5" typed keystroke by keystroke is not cut short.
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        pick(sheet, "CmbHGros", "135 g");
        QCOMPARE(shown(sheet, "TxtHPretf"), QStringLiteral("275"));
        type(sheet, "TxtHPris", "0.5");
        QCOMPARE(shown(sheet, "TxtHPris"), QStringLiteral("0.5"));
        QCOMPARE(shown(sheet, "TxtHPretf"), QStringLiteral("251.25"));
        sheet.CmdIesire_Click();
    });
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "har_pretf"), QStringLiteral("140"));
}

void TstSheets::deletingTheTechnologyKeepsTheHeader()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    const DocumentKey other = stored(t, side);
    const QString table = documents::headerTable(side);
    putRow(t, table + "_DEC", k, 50, -5);
    putRow(t, table + "_TIP", k, 200, 0);
    putRow(t, table + "_TIP", other, 300, 0);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QVERIFY(p.texts().contains("Sigur doriti stergerea tehnologiei?:"));
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1_TIP").arg(table)), 1);
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1_DEC").arg(table)), 1);
    QCOMPARE(doctest::stored(t, table, k, "pret_com"), QStringLiteral("45"));
    QCOMPARE(doctest::stored(t, table, k, "tehnologie"), QStringLiteral("<null>"));
    QCOMPARE(doctest::stored(t, table, k, "utiliz"), QStringLiteral("ION"));
    QCOMPARE(doctest::stored(t, table, k, "client"), QStringLiteral("10"));
    if (side == Side::Order) QCOMPARE(doctest::stored(t, table, k, "factura"), QStringLiteral("D"));
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(table)), 2);
    // Without a row there is nothing to ask about.
    loadDocument(*w, k.number);
    const size_t asked = p.shown.size();
    openOffset(*w, p, [&](SheetFrame& sheet) { key(sheet, "Stergere")->trigger(); });
    QCOMPARE(p.shown.size(), asked);
}

void TstSheets::aDocumentDeletedMeanwhileGetsNoRow()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    bool stayed = false;
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        db::execDirect(t.fixture(), "DELETE FROM Oferte");  // another workstation
        key(sheet, "Salvare")->trigger();
        stayed = sheet.Eroare_salvare() && sheet.isVisible();
    });
    QVERIFY(p.texts().contains(values::kGoneMeanwhile));
    QVERIFY(stayed);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte_TIP"), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte"), 0);
}

// A sheet's save changes its document in place: the grid reads again the pages it holds, never
// the year's documents from the first one down to the saved one.
void TstSheets::theGridShowsTheSavedRowInPlace()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    stored(t, Side::Offer);
    const DocumentKey k = stored(t, Side::Offer);
    stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    QAbstractItemModel* grid = w->findChild<QTableView*>("DGCom")->model();
    const QSignalSpy readAgain(grid, &QAbstractItemModel::modelReset);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(readAgain.count(), 0);
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->index(r, 0).data().toLongLong() == k.number) row = r;
    QVERIFY(row >= 0);
    QCOMPARE(grid->index(row, 13).data().toString(), doctest::stored(t, "Oferte", k, "pret_com"));
    QCOMPARE(grid->index(row, 9).data().toString(), QStringLiteral("Tipar offset"));
}

void TstSheets::anotherWorkstationsSaveIsNeverOverwritten_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("meanwhile");  // what the other workstation saved while the sheet was shown
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("kept");
    QTest::newRow("the row changed, saved") << Side::Offer << "UPDATE Oferte_TIP SET har_pretf=140" << "Salvare"
                                            << "Oferte_TIP" << "har_pretf" << "140";
    QTest::newRow("the row changed, deleted") << Side::Order << "UPDATE Comenzi_TIP SET har_pretf=140" << "Stergere"
                                              << "Comenzi_TIP" << "har_pretf" << "140";
    QTest::newRow("the row deleted, saved") << Side::Offer << "DELETE FROM Oferte_TIP" << "Salvare" << "Oferte_TIP"
                                            << "har_pretf" << "<none>";
    QTest::newRow("the job renamed, saved") << Side::Offer << "UPDATE Oferte SET denumire='Afise', cantitate=20"
                                            << "Salvare" << "Oferte" << "denumire" << "Afise";
    QTest::newRow("the invoicing company changed, deleted")
        << Side::Order << "UPDATE Comenzi_supliment SET soc_fact='S2'" << "Stergere" << "Comenzi_supliment"
        << "soc_fact" << "S2";
}

void TstSheets::anotherWorkstationsSaveIsNeverOverwritten()
{
    QFETCH(Side, side);
    QFETCH(QString, meanwhile);
    QFETCH(QString, press);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, kept);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    if (side == Side::Order) db::execDirect(t.fixture(), "UPDATE Comenzi_supliment SET soc_fact='S1'");
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    const QString rows = documents::headerTable(side) + "_TIP";
    // Saved twice in one showing: a sheet's own save is not another's. Each save sums the
    // document's rows once, for the header and for the register alike.
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        const testsupport::Statements sent;
        key(sheet, "Salvare")->trigger();
        type(sheet, "TxtTehPretc", "-4");
        key(sheet, "Salvare")->trigger();
        // Another technology's table is read only to sum the totals.
        QCOMPARE(sent.matching(documents::headerTable(side) + "_RAS ").size(), 2);
    });
    QCOMPARE(doctest::stored(t, rows, k, "cor_pret"), QStringLiteral("-4"));
    QCOMPARE(p.texts(), QStringList());

    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        type(sheet, "TxtTehPretc", "7");
        db::execDirect(t.fixture(), meanwhile);
        if (press == "Stergere") p.answers.push_back(ui::Answer::Yes);
        key(sheet, qPrintable(press))->trigger();
    });
    QCOMPARE(p.texts().last(), values::kChangedMeanwhile);
    QCOMPARE(doctest::stored(t, table, k, column), kept);
    QVERIFY(doctest::stored(t, rows, k, "cor_pret") != QStringLiteral("7"));
    QCOMPARE(doctest::stored(t, documents::headerTable(side), k, "tehnologie"), QStringLiteral("Tipar offset"));
}

void TstSheets::aSaveFailingHalfWayLeavesEverythingAsItWas()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Order);
    putRow(t, "Comenzi_TIP", k, 200, 0);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        // The row goes in, then the totals cannot be read: nothing of the save may stay.
        db::execDirect(t.fixture(), "DROP TABLE Comenzi_RAS");
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        QVERIFY(sheet.isVisible());
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("827.5"));  // what was typed stays (a final client's row)
    });
    QVERIFY(p.texts().contains("Informatii incorecte, nu se poate face actualizarea!"));
    QCOMPARE(doctest::stored(t, "Comenzi_TIP", k, "pret"), QStringLiteral("200"));
    QCOMPARE(doctest::stored(t, "Comenzi_TIP", k, "har_tip"), QStringLiteral("<null>"));
    QCOMPARE(doctest::stored(t, "Comenzi", k, "tehnologie"), QStringLiteral("<null>"));
    QCOMPARE(doctest::stored(t, "Comenzi", k, "pret_com"), QStringLiteral("0"));
}

void TstSheets::theDurationCheckWarnsBeforeAnOrderIsSaved()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    for (Side side : {Side::Order, Side::Offer}) {
        const DocumentKey k = stored(t, side);
        ScriptedPrompter p;
        auto w = openRegister(side);
        loadDocument(*w, k.number);
        openOffset(*w, p, [&](SheetFrame& sheet) {
            priceTheJob(sheet);
            type(sheet, "TxtNrForm", "1000");  // labour 250: the 5 hours are worth 500
            key(sheet, "Salvare")->trigger();
        });
        const bool warned = p.texts().contains("Atentie! Durata de executie este prea mare.");
        QCOMPARE(warned, side == Side::Order);
        // A warning only: the row is stored.
        QCOMPARE(doctest::stored(t, documents::headerTable(side) + "_TIP", k, "manopera"), QStringLiteral("250"));
    }
    // No equipment: the hours are worth nothing, so the labour is too much for them; saved all the same.
    const DocumentKey k = stored(t, Side::Order);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        pick(sheet, "CmbEchip", "");
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(p.texts(), QStringList{"Atentie! Durata de executie este prea mica."});
    QCOMPARE(doctest::stored(t, "Comenzi_TIP", k, "echip"), QStringLiteral("<null>"));
}

void TstSheets::aFinalClientHasNoDiscount()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer, "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.findChild<QComboBox*>("CmbTipCli")->currentText(), QStringLiteral("Client final"));
        priceTheJob(sheet);
        QCOMPARE(shown(sheet, "TxtTipCliPr"), QStringLiteral("0"));
        QCOMPARE(shown(sheet, "TxtTipCliVal"), QStringLiteral("0"));
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "cli_tip"), QStringLiteral("F"));
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "pret"), QStringLiteral("830.5"));
}

void TstSheets::whatTheSheetShowsIsStoredAndSummed_data()
{
    QTest::addColumn<QString>("film");        // cm2 of one film at 0.02: an unrounded term
    QTest::addColumn<QString>("extra");       // the extra labour typed
    QTest::addColumn<QString>("correction");  // typed
    QTest::addColumn<QString>("refusal");     // "" when saved
    QTest::addColumn<Columns>("row");
    QTest::addColumn<Columns>("header");
    QTest::newRow("computed price of three decimals")
        << "6.25" << "100" << "0.125" << ""
        << Columns{{"pret_film", "0.125"}, {"pret", "100.125"}, {"cor_pret", "0.125"}, {"pret_TIP", "100.25"}}
        << Columns{{"pret", "100.13"}, {"cor_pret", "0.125"}, {"pret_com", "100.25"}};
    QTest::newRow("a correction of three decimals kept")
        << "0" << "100" << "1.005" << ""
        << Columns{{"pret", "100"}, {"cor_pret", "1.005"}, {"pret_TIP", "101"}}
        << Columns{{"pret", "100.005"}, {"cor_pret", "1.005"}, {"pret_com", "101"}};
    QTest::newRow("extra labour of three decimals") << "0" << "100.125" << "0"
                                                    << "Pret manopera suplim.: cel mult 2 zecimale" << Columns{}
                                                    << Columns{};
    QTest::newRow("a correction of five decimals") << "0" << "100" << "0.12345"
                                                   << "Corectie pret: cel mult 4 zecimale" << Columns{} << Columns{};
    // A caption shared down the column is refused with its row's.
    QTest::newRow("a film surface of five decimals") << "6.12345" << "100" << "0"
                                                      << "Film - supr.(cmp): cel mult 4 zecimale" << Columns{}
                                                      << Columns{};
}

// The row keeps what the sheet computed and what was typed, the header's final price is the sum
// of what the sheets show, and a typed value the column cannot keep is refused, never rounded.
void TstSheets::whatTheSheetShowsIsStoredAndSummed()
{
    QFETCH(QString, film);
    QFETCH(QString, extra);
    QFETCH(QString, correction);
    QFETCH(QString, refusal);
    QFETCH(Columns, row);
    QFETCH(Columns, header);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    putRow(t, "Oferte_DEC", k, 0.005, 0);  // its sheet shows a final price of 0
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        pick(sheet, "CmbFilm", "Film pozitiv");
        type(sheet, "TxtFNr", "1");
        type(sheet, "TxtFSup", film);
        type(sheet, "TxtTehManSup", extra);
        type(sheet, "TxtTehPretc", correction);
        key(sheet, "Salvare")->trigger();
        QCOMPARE(sheet.Eroare_salvare(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(shown(*w, "TxtPretf"), header.back().second);
            return;
        }
        QCOMPARE(p.texts(), QStringList{refusal});
        QCOMPARE(shown(sheet, "TxtTehPretc"), correction);  // what was typed stays
        QCOMPARE(shown(sheet, "TxtTehManSup"), extra);
    });
    compareRow(t, "Oferte_TIP", k, row);
    // The other row's 0.005 counts in the price, its final price of 0 in the final price.
    if (refusal.isEmpty()) compareRow(t, "Oferte", k, header);
    else QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Oferte_TIP"), 0);
}

void TstSheets::aColourCombinationIsShownAgainAsStored_data()
{
    QTest::addColumn<int>("listed");  // its place in the list
    QTest::addColumn<QString>("kept");
    QTest::newRow("listed with blanks after it") << 0 << "1";
    QTest::newRow("listed as stored") << 7 << "4+4";
}

// The combination is stored without the blanks the list pads it with, and a stored row shows it
// chosen again: saved again, it stays.
void TstSheets::aColourCombinationIsShownAgainAsStored()
{
    QFETCH(int, listed);
    QFETCH(QString, kept);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        pick(sheet, "CmbTipCul", sheet.findChild<QComboBox*>("CmbTipCul")->itemText(listed));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "nr_culori"), kept);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.findChild<QComboBox*>("CmbTipCul")->currentIndex(), listed);
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "nr_culori"), kept);
}
// "Initializare campuri" empties the job, not the client's terms: priced again, the agency's
// discount comes off as before.
void TstSheets::startingTheFieldsAgainKeepsTheClientsDiscount()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openOffset(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet);
        sheet.findChild<QPushButton*>("CmdInit")->click();
        for (const char* box : {"TxtHPret", "TxtHPretf", "TxtFPret", "TxtTPret", "TxtNrForm", "TxtTipMan", "TxtTipCliVal"})
            QCOMPARE(QString(box + QString("=") + shown(sheet, box)), QString(box + QString("=0")));
        QCOMPARE(sheet.findChild<QComboBox*>("CmbTipCul")->currentIndex(), -1);
        QCOMPARE(sheet.findChild<QComboBox*>("CmbTipCli")->currentText(), QStringLiteral("Agentie"));
        QCOMPARE(shown(sheet, "TxtTipCliPr"), QStringLiteral("10"));
        pick(sheet, "CmbTipCul", "4+1");
        type(sheet, "TxtNrForm", "3000");
        QCOMPARE(shown(sheet, "TxtTipCliVal"), QStringLiteral("47.5"));
    });
}

QTEST_MAIN(TstSheets)
#include "tst_sheets.moc"

// What a save or deletion sends, from the key pressed until the windows settle, on each engine:
// a sheet's duration check reads the machine's norm first; then the header is held, compared
// and summed in one statement, the row written once (in place, or a first one), the header and
// its totals in one more; the register reads again the grid's pages in sight. A register's
// deletion holds its client's row first, as every save of a client's rows does, then holds and
// compares the header as a save does, deletes it, then the rows: in one
// statement where the engine writes several tables at once, else table by table. A change that
// adds a round trip fails here.
void TstSheets::aSaveOrDeletionSendsItsFewStatements_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("onSqlite");
    QTest::addColumn<int>("onPostgres");
    QTest::newRow("offer, sheet, new row") << Side::Offer << "sheet new" << 4 << 4;
    QTest::newRow("offer, sheet, row changed") << Side::Offer << "sheet changed" << 4 << 4;
    QTest::newRow("order, sheet, row changed") << Side::Order << "sheet changed" << 5 << 5;
    QTest::newRow("offer, sheet, row deleted") << Side::Offer << "sheet deleted" << 4 << 4;
    QTest::newRow("offer, register, header saved") << Side::Offer << "register saved" << 3 << 3;
    QTest::newRow("order, register, header saved") << Side::Order << "register saved" << 3 << 3;
    QTest::newRow("offer, register, deleted") << Side::Offer << "register deleted" << 17 << 5;
    // An order's deletion also asks whether an invoice bills it.
    QTest::newRow("order, register, deleted") << Side::Order << "register deleted" << 19 << 6;
}

void TstSheets::aSaveOrDeletionSendsItsFewStatements()
{
    QFETCH(Side, side);
    QFETCH(QString, action);
    QFETCH(int, onSqlite);
    QFETCH(int, onPostgres);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    stored(t, side);
    const QString rows = documents::headerTable(side) + "_TIP";
    ScriptedPrompter p;
    auto w = openRegister(side);
    if (action != "sheet new") {
        loadDocument(*w, k.number);
        openOffset(*w, p, [&](SheetFrame& sheet) {
            priceTheJob(sheet);
            key(sheet, "Salvare")->trigger();
        });
    }
    QStringList sent;
    auto counted = [&](const std::function<void()>& work) {
        const testsupport::Statements watch;
        work();
        for (const auto& s : watch.seen) sent << s.first;
    };
    loadDocument(*w, k.number);
    if (action.startsWith("sheet")) {
        openOffset(*w, p, [&](SheetFrame& sheet) {
            if (action == "sheet new") priceTheJob(sheet);
            if (action == "sheet changed") type(sheet, "TxtTehPretc", "-4");
            if (action == "sheet deleted") p.answers.push_back(ui::Answer::Yes);
            counted([&] { key(sheet, action == "sheet deleted" ? "Stergere" : "Salvare")->trigger(); });
        });
    } else {
        if (action == "register deleted") p.answers.push_back(ui::Answer::Yes);
        counted([&] { key(*w, action == "register deleted" ? "Stergere" : "Salvare")->trigger(); });
    }
    // Done, and nothing refused.
    for (const QString& said : p.texts())
        QVERIFY2(said.startsWith("Atentie! Durata") || said.startsWith("Sigur doriti"), qPrintable(said));
    if (action == "sheet new" || action == "sheet changed")
        QCOMPARE(doctest::stored(t, rows, k, "cor_pret"), QString(action == "sheet new" ? "-3" : "-4"));
    if (action == "sheet deleted") QCOMPARE(count(t, "SELECT COUNT(*) FROM " + rows), 0);
    if (action == "register deleted")
        QCOMPARE(count(t, "SELECT COUNT(*) FROM " + documents::headerTable(side)), 1);
    const int expected = db::engine() == db::Engine::Postgres ? onPostgres : onSqlite;
    QVERIFY2(sent.size() == expected,
             qPrintable(QStringLiteral("%1 statements, %2 expected:\n").arg(sent.size()).arg(expected) +
                        sent.join(QStringLiteral("\n"))));
}

// Two workstations save the same row at once: the second waits for the first's transaction and
// then compares with what the first left, never with what it read before it waited (PostgreSQL
// reads the other tables of a statement that waited as they were when it started).
void TstSheets::aSaveThatWaitedComparesWithWhatTheOtherLeft()
{
    TestDb t;
    prepare(t);
    const DocumentKey k = stored(t, Side::Offer);
    putRow(t, "Oferte_TIP", k, 200, 0);
    const documents::Technology& tip = *documents::technologyCoded("TIP");
    const std::optional<values::Record> header = documents::loadDocument(db::connection(), Side::Offer, k);
    const technologies::ShownRows shown = technologies::loadShown(db::connection(), Side::Offer, tip, k, *header);
    values::Record row = *shown.row;
    row.insert("cor_pret", 7);
    QString outcome;
    {
        // The other workstation's save holds the header, changes the row and writes the header.
        QSqlDatabase other = t.fixture();
        db::Transaction first(other);
        db::Query(other, "UPDATE Oferte SET data_com=data_com").exec();
        db::Query(other, "UPDATE Oferte_TIP SET har_pretf=140").exec();
        std::thread second([&] {
            try {
                technologies::saveRow(db::connection(), Side::Offer, tip, k, shown, row,
                                      doctest::header("Pliante", 1000, Side::Offer));
                outcome = "saved";
            } catch (const values::ChangedMeanwhile&) {
                outcome = "changed meanwhile";
            } catch (const std::exception& e) {
                outcome = e.what();
            }
        });
        QThread::msleep(400);
        first.commit();
        second.join();
    }
    QCOMPARE(outcome, QStringLiteral("changed meanwhile"));
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "har_pretf"), QStringLiteral("140"));
    QCOMPARE(doctest::stored(t, "Oferte_TIP", k, "cor_pret"), QStringLiteral("0"));
}
