// The digital printing sheets over their registers, on the engine under test: a row priced with
// finishing operations, saved, saved again and deleted, the finishing rows in the same
// transaction and always adding up to the sheet's finishing labour; the duration check on offers
// too; "Afisare" on the sheet's own document.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "core/Numbers.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "reports/DocumentRequests.h"
#include "shell/Launchers.h"
#include "technologies/sheets/DigitalSheet.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QAction>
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
using technologies::FinishingDialog;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

using namespace sheettest;

// A document of the client, as sheettest::stored leaves it.
DocumentKey stored(TestDb& t, Side side, const QString& client = QStringLiteral("10"))
{
    // The qualified call is needed: inside this function the plain name finds the function itself,
    // whose parameters do not take a job name and a quantity.
    return sheettest::stored(t, side, QStringLiteral("Brosuri"), 250, client);
}

// Fixes the technology name, so the tests pass only the register and the work to do on the sheet.
// The spelling has to stay the one priceTables enters for S1, and it is also what the header's
// "tehnologie" is compared with after a save.
void openDigital(QWidget& reg, ScriptedPrompter& p, const std::function<void(SheetFrame&)>& work)
{
    openSheet(reg, p, QStringLiteral("Tipar digital"), work);
}

// The digital price tables of S1: a paper at 0.25 a sheet, a film at 0.02 a square centimetre, a
// cutting at 15, labour breaks (100, 50) and (500, 150) in "4+4", an agency discount of 10%, three
// finishing operations and a machine whose 8 hours are worth 800, give or take 10%.
void priceTables(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, "Tipar digital"});
    db::Query(f, "INSERT INTO PHartie_tip_dig (tip, denumire) VALUES ('01', 'Lucioasa'), ('02', 'Mata')").exec();
    // Code and name differ on purpose in these lists: the boxes are picked by name ("SRA3"), the
    // sheet's row stores the code ("A3"), and the header gets the name again. With equal values a
    // mix-up of the two would pass unseen.
    db::Query(f, "INSERT INTO PHartie_format_dig (format, denumire) VALUES ('A3', 'SRA3')").exec();
    db::Query(f, "INSERT INTO PHartie_grosime_dig (gros, denumire) VALUES ('20', '200 g')").exec();
    // The price hangs on type, format and weight together. This is the one combination priced, so
    // the tests have to pick "Lucioasa", "SRA3" and "200 g" to get 0.25; "Mata" has no price.
    db::Query(f, "INSERT INTO PHartie_pret_dig (societate, ex_fin, tip, format, gros, pret) "
                 "VALUES ('S1', ?, '01', 'A3', '20', 0.25)")
        .exec({kYear});
    db::Query(f, "INSERT INTO PFilm_dig (societate, ex_fin, film, denumire, pret) VALUES ('S1', ?, 'F1', 'Film', 0.02)")
        .exec({kYear});
    db::Query(f, "INSERT INTO PTaiere_dig (societate, ex_fin, tai, denumire, pret) VALUES ('S1', ?, 'T1', 'Ghilotina', 15)")
        .exec({kYear});
    db::Query labour(f, "INSERT INTO PMan_tip_cul_dig (societate, ex_fin, cantitate, cul8) VALUES ('S1', ?, ?, ?)");
    // Two breaks are enough for both rules the tests touch. Between them the labour is
    // interpolated: 300 formats lie halfway from 100 to 500, so they cost halfway from 50 to 150,
    // that is 100. Past the last break the unit price of that break holds: 150 / 500 = 0.3 a
    // format.
    for (auto [q, p] : {std::pair{100, 50}, {500, 150}}) labour.exec({kYear, q, p});
    db::Query(f, "INSERT INTO PMan_tip_supliment_dig (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 10)")
        .exec({kYear});
    // Finishing prices are per piece, and a row's price is pieces times this. The four decimals of
    // 0.3333 matter: 250 pieces give 83.325, so a finishing total cut to two decimals would show
    // up in the comparisons.
    db::Query op(f, "INSERT INTO PMan_tip_dig (societate, ex_fin, finisare, denumire, pret) VALUES ('S1', ?, ?, ?, ?)");
    op.exec({kYear, "01", "Laminare", 0.015});
    op.exec({kYear, "02", "Biguire", 0.3333});
    op.exec({kYear, "03", "Capsare", 0.05});
    // 800 over 8 hours makes an hour worth 100, the figure the duration check sets against the
    // print labour.
    putEquipment(t, "M1", "Xerox", 800, 8, 10);
}

// The finishing dialog opened from the sheet; `work` works it while it is shown.
void openFinishing(SheetFrame& sheet, ScriptedPrompter& p, const std::function<void(FinishingDialog&)>& work)
{
    // The handler has to be queued before the click, because the click opens the dialog modally
    // and returns after it is closed. The work is captured by value since the handler is stored.
    // The cast to a reference throws if some other dialog turns up, so a wrong window cannot be
    // worked by mistake.
    p.modalHandlers.push_back([work](QDialog& d) {
        work(dynamic_cast<FinishingDialog&>(d));
        return 0;
    });
    sheet.findChild<QPushButton*>("CmdManFin")->click();
}

// Leaving by this button is what hands the operations and their total to the sheet. A dialog
// closed in another way changes nothing there, so work that is meant to count has to end with this
// call.
void leave(FinishingDialog& d)
{
    d.findChild<QPushButton*>("CmdIesire")->click();
}

// The digital job of the tests: 100 sheets of priced paper with 10% waste (27.5), four films of
// 500 cm2 (40), a cutting (15), 300 formats in "4+4" (100, less the agency's 10), 10 of extra
// labour, 15 of layout, a subcontractor's 100 with 15% (115), an hour on the machine, corrected
// by -2.82; finishing for 250 pieces: laminating twice (3.75 each) and creasing (83.325).
void priceTheJob(SheetFrame& sheet, ScriptedPrompter& p)
{
    // The result is 403.325 before the correction: 27.5 paper + 40 film + 15 cutting + 100 labour
    // - 10 discount + 10 extra labour + 15 layout + 115 subcontracted + 90.825 finishing. A
    // changed input here moves the expected values in several tests.
    pick(sheet, "CmbHTip", "Lucioasa");
    pick(sheet, "CmbHForm", "SRA3");
    pick(sheet, "CmbHGros", "200 g");
    // The waste is added to the sheets before pricing: 100 sheets and 10 % make 110, at 0.25 each
    // 27.5.
    type(sheet, "TxtHColi", "100");
    type(sheet, "TxtHPris", "10");
    pick(sheet, "CmbFilm", "Film");
    // Films times surface times price: 4 x 500 x 0.02 = 40.
    type(sheet, "TxtFNr", "4");
    type(sheet, "TxtFSup", "500");
    pick(sheet, "CmbTai", "Ghilotina");
    pick(sheet, "CmbTipCul", "4+4");
    type(sheet, "TxtNrForm", "300");
    type(sheet, "TxtTehManSup", "10");
    type(sheet, "TxtTehMac", "15");
    type(sheet, "TxtTehManTertPret", "100");
    type(sheet, "TxtTehManTertProc", "15");
    pick(sheet, "CmbEchip", "Xerox");
    // The hour does not enter the price. It is weighed against the print labour: one hour is worth
    // 100 and the labour is 100, so this job by itself raises no duration warning.
    type(sheet, "TxtTehOre", "1");
    type(sheet, "TxtTehPretc", "-2.82");
    openFinishing(sheet, p, [](FinishingDialog& d) {
        // The pieces go in before the operations, because typing another number of pieces clears
        // the operations already chosen.
        type(d, "TxtBuc", "250");
        pick(d, "CmbFin_1", "Laminare");
        pick(d, "CmbFin_2", "Biguire");
        // The same operation may stand in two rows; each is priced and both count: 3.75 + 83.325 +
        // 3.75 = 90.825.
        pick(d, "CmbFin_3", "Laminare");
        QCOMPARE(shown(d, "TxtFin_2"), QStringLiteral("83.325"));
        QCOMPARE(shown(d, "TxtManFin"), QStringLiteral("90.825"));
        leave(d);
    });
}

// Follows the header table of the side, giving Oferte_TIP_fin for offers and Comenzi_TIP_fin for
// orders.
QString finishingTable(Side side)
{
    return documents::headerTable(side) + "_TIP_fin";
}

// The stored finishing rows add up to the finishing labour of the sheet's row, not rounded.
void finishingAgrees(TestDb& t, Side side, const DocumentKey& k)
{
    double sum = 0;
    // Goes through all fifteen price columns, not just those a test filled, so a price left behind
    // in an unused row would break the sum.
    for (int i = 1; i <= 15; ++i) sum += doctest::stored(t, finishingTable(side), k, QString("pret%1").arg(i)).toDouble();
    const QString total = doctest::stored(t, finishingTable(side), k, "man_fin");
    // Adding doubles may leave a tiny binary remainder, so the sum is brought to four decimals
    // before it is compared as text. A total such as 90.825 keeps its third decimal.
    QCOMPARE(core::numberToText(core::roundHalfEven(sum, 4)), total);
    // The total is stored twice, in the finishing row and in the sheet's row, and the two must be
    // the same text.
    QCOMPARE(doctest::stored(t, documents::headerTable(side) + "_TIP_dig", k, "man_fin"), total);
}

}  // namespace

// Qt Test runs the private slots as test functions. Each test makes its own database, price
// tables, prompter and register window, then works the sheet through its boxes and keys and reads
// the tables back. A function ending in _data feeds the test of the same name, here with one run
// for offers and one for orders.
class TstDigital : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, for what belongs to the whole process: the user's folders
    // and the registration of the sheets.
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        technologies::registerSheets();
    }
    // Runs before every test and every data row, because the session in Module1 and the launchers
    // are global and would carry over from one test to the next.
    void init()
    {
        Module1::resetSession();
        // Set after the reset, so that the reset cannot undo it.
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
        launchers::clear();
    }

    void aJobWithFinishingSavedSavedAgainAndDeleted_data() { bothSides(); }
    void aJobWithFinishingSavedSavedAgainAndDeleted();
    void finishingStartsAgainForOtherPieces();
    void aSaveFailingHalfWayKeepsTheStoredFinishing();
    void anotherWorkstationsFinishingIsKept();
    void durationCheckedAndDocumentShown_data() { bothSides(); }
    void durationCheckedAndDocumentShown();
    void theFinishingDialogCanBeReadAndFits();
    void aJobOfThousandsIsSaved();
    void piecesOfMoreDecimalsThanStoredAreRefused();
};

// Takes one document through its whole life: priced and saved, opened again after the price tables
// changed, saved a second time, deleted. After each step both the sheet's row and the finishing
// row are read back along with the header, since the three have to change together.
void TstDigital::aJobWithFinishingSavedSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    // A second document with rows of its own in both tables. It is never opened, and its values
    // are checked at the end, so an update or delete that reaches beyond the document's key is
    // caught.
    const DocumentKey other = stored(t, side);
    const QString table = documents::headerTable(side);
    const QString row = table + "_TIP_dig";
    putRow(t, row, other, 70, 0);
    putRow(t, finishingTable(side), other, 0, 0);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        // Material bought cannot be entered on this sheet; its whole frame is disabled.
        QVERIFY(!sheet.findChild<QWidget*>("FrameTehMat")->isEnabled());
        priceTheJob(sheet, p);
        QCOMPARE(shown(sheet, "TxtHPretf"), QStringLiteral("27.5"));
        QCOMPARE(shown(sheet, "TxtFPret"), QStringLiteral("40"));
        QCOMPARE(shown(sheet, "TxtTipMan"), QStringLiteral("100"));
        QCOMPARE(shown(sheet, "TxtTipCliVal"), QStringLiteral("10"));
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("90.825"));
        QCOMPARE(shown(sheet, "TxtTehPret"), QStringLiteral("403.325"));
        // 403.325 - 2.82 = 400.505, a tie at two decimals. It goes to the even digit, 400.5, where
        // rounding half up would give 400.51.
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("400.5"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // The windows in the order they opened: the sheet, then its finishing dialog, whose name
    // depends on the side.
    QCOMPARE(p.modals, (QStringList{documents::sheetName(side, *documents::technologyCoded("TIPd")),
                                    side == Side::Offer ? "frmManopera_finisare_oferte" : "frmManopera_finisare"}));
    // The column's name is put before both values so that a failure tells which column differs.
    // Paper, film, cutting and machine are expected as codes, not as the names picked.
    for (const auto& [column, value] : std::vector<std::pair<QString, QString>>{
             {"har_tip", "01"}, {"har_form", "A3"}, {"har_gros", "20"}, {"har_pret", "0.25"}, {"nr_coli", "100"},
             {"har_pretf", "27.5"}, {"film", "F1"}, {"nr_filme", "4"}, {"film_sup", "500"}, {"pret_film", "40"},
             {"taiere", "T1"}, {"pret_taiere", "15"}, {"nr_culori", "4+4"}, {"nr_formate", "300"}, {"manopera", "100"},
             {"cli_tip", "A"}, {"cli_proc", "10"}, {"cli_val", "10"}, {"sup_val", "10"}, {"pret_mac", "15"},
             {"man_tert_pret", "100"}, {"man_tert_proc", "15"}, {"man_tert", "115"}, {"pret", "403.325"},
             {"cor_pret", "-2.82"}, {"pret_TIP", "400.5"}, {"echip", "M1"}, {"nr_ore", "1"}, {"man_fin", "90.825"}})
        QCOMPARE(QString(column + "=" + doctest::stored(t, row, k, column)), QString(column + "=" + value));
    // An unused finishing row holds NULL for its operation but 0 for its price, which keeps the
    // prices summable.
    for (const auto& [column, value] : std::vector<std::pair<QString, QString>>{
             {"cantitate", "250"}, {"fin1", "01"}, {"pret1", "3.75"}, {"fin2", "02"}, {"pret2", "83.325"},
             {"fin3", "01"}, {"pret3", "3.75"}, {"fin4", "<null>"}, {"pret4", "0"}, {"fin15", "<null>"}})
        QCOMPARE(QString(column + "=" + doctest::stored(t, finishingTable(side), k, column)), QString(column + "=" + value));
    finishingAgrees(t, side, k);
    // The header in place: the totals, the technology, the paper as support; what the author,
    // invoicing and production wrote stays.
    QCOMPARE(doctest::stored(t, table, k, "pret"), QStringLiteral("403.325"));
    // "pret" holds the price before the correction, "pret_com" the corrected and rounded one.
    QCOMPARE(doctest::stored(t, table, k, "pret_com"), QStringLiteral("400.5"));
    QCOMPARE(doctest::stored(t, table, k, "tehnologie"), QStringLiteral("Tipar digital"));
    // The support is put together from the names of the type and the weight, while the format's
    // name goes into a column of its own.
    QCOMPARE(doctest::stored(t, table, k, "suport"), QStringLiteral("Lucioasa - 200 g"));
    QCOMPARE(doctest::stored(t, table, k, "dim_suport_brut"), QStringLiteral("SRA3"));
    QCOMPARE(doctest::stored(t, table, k, "utiliz"), QStringLiteral("ION"));
    QCOMPARE(doctest::stored(t, table, k, "client"), QStringLiteral("10"));
    if (side == Side::Order) {
        QCOMPARE(doctest::stored(t, table, k, "factura"), QStringLiteral("D"));
        QCOMPARE(doctest::stored(t, table, k, "validare_exe"), QStringLiteral("1"));
        QCOMPARE(doctest::stored(t, table, k, "fisier_design"), QStringLiteral("x.cdr"));
    }

    // Since then the laminating was deleted and the creasing renamed and made dearer: the rows
    // keep what they were priced at; a new choice is priced anew and the total follows the rows.
    db::execDirect(t.fixture(), "DELETE FROM PMan_tip_dig WHERE finisare='01'");
    db::execDirect(t.fixture(), "UPDATE PMan_tip_dig SET denumire='Biguire dubla', pret=1 WHERE finisare='02'");
    // The paper doubles in price as well. The stored row must still show 0.25, because opening a
    // saved sheet does not price it again.
    db::execDirect(t.fixture(), "UPDATE PHartie_pret_dig SET pret=0.5");
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.findChild<QComboBox*>("CmbHTip")->currentText(), QStringLiteral("Lucioasa"));
        QCOMPARE(shown(sheet, "TxtHPret"), QStringLiteral("0.25"));
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("90.825"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("400.5"));
        openFinishing(sheet, p, [](FinishingDialog& d) {
            QCOMPARE(shown(d, "TxtBuc"), QStringLiteral("250"));
            // The operation is gone from the price table, so it has no name to show and its code
            // stands in the box. Its stored price stays.
            QCOMPARE(d.findChild<QComboBox*>("CmbFin_1")->currentText(), QStringLiteral("01"));
            QCOMPARE(shown(d, "TxtFin_1"), QStringLiteral("3.75"));
            // The name is read from the table as it is now, while the price below is the stored
            // 83.325 and not 250 x 1.
            QCOMPARE(d.findChild<QComboBox*>("CmbFin_2")->currentText(), QStringLiteral("Biguire dubla"));
            QCOMPARE(shown(d, "TxtFin_2"), QStringLiteral("83.325"));
            QCOMPARE(shown(d, "TxtManFin"), QStringLiteral("90.825"));
            pick(d, "CmbFin_3", "Capsare");
            // Only the row chosen anew is priced from the table: 250 x 0.05 = 12.5. The total
            // becomes 3.75 + 83.325 + 12.5 = 99.575.
            QCOMPARE(shown(d, "TxtFin_3"), QStringLiteral("12.5"));
            QCOMPARE(shown(d, "TxtManFin"), QStringLiteral("99.575"));
            leave(d);
        });
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("99.575"));
        // The sheet follows the dialog: 403.325 + 8.75 - 2.82 = 409.255, again a tie, and this
        // time the even digit lies above, 409.26.
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("409.26"));
        key(sheet, "Salvare")->trigger();
    });
    // Two rows are this document's and the other one's: the second save replaced the row instead
    // of adding one.
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(row)), 2);
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(finishingTable(side))), 2);
    QCOMPARE(doctest::stored(t, finishingTable(side), k, "fin1"), QStringLiteral("01"));
    QCOMPARE(doctest::stored(t, finishingTable(side), k, "pret1"), QStringLiteral("3.75"));
    QCOMPARE(doctest::stored(t, finishingTable(side), k, "pret2"), QStringLiteral("83.325"));
    QCOMPARE(doctest::stored(t, finishingTable(side), k, "fin3"), QStringLiteral("03"));
    finishingAgrees(t, side, k);
    // The second save wrote the price the sheet was showing, not the 0.5 now in the table.
    QCOMPARE(doctest::stored(t, row, k, "har_pret"), QStringLiteral("0.25"));
    QCOMPARE(doctest::stored(t, table, k, "pret_com"), QStringLiteral("409.26"));

    // Deleted: the row and its finishing, the header kept with no technology named.
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        // The answer is queued before the key is triggered, because the deletion asks for
        // confirmation while the trigger is still running.
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("0"));
    });
    QVERIFY(p.texts().contains("Sigur doriti stergerea tehnologiei?:"));
    QCOMPARE(doctest::stored(t, row, k, "pret"), QStringLiteral("<none>"));
    QCOMPARE(doctest::stored(t, finishingTable(side), k, "man_fin"), QStringLiteral("<none>"));
    QCOMPARE(doctest::stored(t, row, other, "pret"), QStringLiteral("70"));
    QCOMPARE(doctest::stored(t, finishingTable(side), other, "man_fin"), QStringLiteral("0"));
    // The document outlives its technology: the price falls to 0 and the technology to NULL, and
    // the rest of the header is kept.
    QCOMPARE(doctest::stored(t, table, k, "pret_com"), QStringLiteral("0"));
    QCOMPARE(doctest::stored(t, table, k, "tehnologie"), QStringLiteral("<null>"));
    QCOMPARE(doctest::stored(t, table, k, "utiliz"), QStringLiteral("ION"));
    if (side == Side::Order) QCOMPARE(doctest::stored(t, table, k, "factura"), QStringLiteral("D"));
}

// Follows the dialog's own rules: what a new number of pieces does to the rows, what an emptied
// row costs, and which way of closing counts. The sheet is otherwise left empty, so its total is
// the finishing alone.
void TstDigital::finishingStartsAgainForOtherPieces()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        openFinishing(sheet, p, [](FinishingDialog& d) {
            type(d, "TxtBuc", "250");
            pick(d, "CmbFin_1", "Laminare");
            pick(d, "CmbFin_2", "Capsare");
            // Other pieces: the operations are chosen again for them.
            type(d, "TxtBuc", "100");
            QCOMPARE(d.findChild<QComboBox*>("CmbFin_1")->currentText(), QString());
            QCOMPARE(shown(d, "TxtFin_2"), QStringLiteral("0"));
            QCOMPARE(shown(d, "TxtManFin"), QStringLiteral("0"));
            pick(d, "CmbFin_1", "Capsare");
            // 100 pieces x 0.05 = 5, for the new number of pieces.
            QCOMPARE(shown(d, "TxtManFin"), QStringLiteral("5"));
            // No operation chosen in a row: no price.
            pick(d, "CmbFin_1", "");
            QCOMPARE(shown(d, "TxtFin_1"), QStringLiteral("0"));
            // Row four is filled while the first three are empty. Rows are not moved up, so the
            // operation must be stored as "fin4". Its price is 100 x 0.3333 = 33.33.
            pick(d, "CmbFin_4", "Biguire");
            leave(d);
        });
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("33.33"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("33.33"));
        // Closed otherwise than by its button, the dialog changes nothing.
        openFinishing(sheet, p, [](FinishingDialog& d) { pick(d, "CmbFin_5", "Capsare"); });
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("33.33"));
        key(sheet, "Salvare")->trigger();
    });
    // A sheet with neither paper nor machine is saved without a single message.
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(doctest::stored(t, "Oferte_TIP_fin", k, "cantitate"), QStringLiteral("100"));
    QCOMPARE(doctest::stored(t, "Oferte_TIP_fin", k, "fin1"), QStringLiteral("<null>"));
    QCOMPARE(doctest::stored(t, "Oferte_TIP_fin", k, "fin4"), QStringLiteral("02"));
    // The operation picked in the dialog that was not left by its button has not reached the
    // table.
    QCOMPARE(doctest::stored(t, "Oferte_TIP_fin", k, "fin5"), QStringLiteral("<null>"));
    // No paper and no equipment chosen: their codes, which take no NULL, are empty.
    QCOMPARE(doctest::stored(t, "Oferte_TIP_dig", k, "har_tip"), QString());
    QCOMPARE(doctest::stored(t, "Oferte_TIP_dig", k, "echip"), QString());
    finishingAgrees(t, Side::Offer, k);
}

// The document is first saved whole, so there is finishing to lose. The second save then fails
// after it has begun writing, and the finishing of the first must still be there, which holds only
// if all the writes share one transaction.
void TstDigital::aSaveFailingHalfWayKeepsTheStoredFinishing()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Order);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet, p);
        key(sheet, "Salvare")->trigger();
    });
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        openFinishing(sheet, p, [](FinishingDialog& d) {
            // Stapling takes the place of the first laminating: 12.5 + 83.325 + 3.75 = 99.575.
            pick(d, "CmbFin_1", "Capsare");
            leave(d);
        });
        // The rows go in, then the totals cannot be read: nothing of the save may stay.
        db::execDirect(t.fixture(), "DROP TABLE Comenzi_RAS");
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
        // The failed save leaves the sheet as worked, so the user's changes are not lost from the
        // screen.
        QCOMPARE(shown(sheet, "TxtManFin"), QStringLiteral("99.575"));
    });
    QVERIFY(p.texts().contains("Informatii incorecte, nu se poate face actualizarea!"));
    // Still laminating, the operation of the first save, although the second had already sent its
    // row.
    QCOMPARE(doctest::stored(t, "Comenzi_TIP_fin", k, "fin1"), QStringLiteral("01"));
    finishingAgrees(t, Side::Order, k);
}

// A save compares the stored finishing with what the sheet read when it opened and refuses if they
// differ. The user here changes just the price correction, which shows that the finishing is
// compared even when it was not touched.
void TstDigital::anotherWorkstationsFinishingIsKept()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet, p);
        key(sheet, "Salvare")->trigger();
    });
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        type(sheet, "TxtTehPretc", "5");
        // Has to come after the sheet has read its rows and before the save; done earlier, the
        // sheet would simply load the changed finishing.
        db::execDirect(t.fixture(), "UPDATE Oferte_TIP_fin SET fin3=NULL, pret3=0");  // another workstation
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
    });
    QCOMPARE(p.texts().last(), values::kChangedMeanwhile);
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM Actualizare comenzi"));  // the digital offer's too
    QCOMPARE(doctest::stored(t, "Oferte_TIP_fin", k, "fin3"), QStringLiteral("<null>"));
    // Nothing of the refused save is stored: the correction is still -2.82, not the 5 typed.
    QCOMPARE(doctest::stored(t, "Oferte_TIP_dig", k, "cor_pret"), QStringLiteral("-2.82"));
}

// Beyond the last break the labour grows with the run: 4600 formats cost 1380.
void TstDigital::aJobOfThousandsIsSaved()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet, p);
        type(sheet, "TxtNrForm", "4600");
        // 4600 x 150 / 500 = 1380, the last break's unit price carried on. The value also has to
        // fit its column with four digits before the point.
        QCOMPARE(shown(sheet, "TxtTipMan"), QStringLiteral("1380"));
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    QCOMPARE(doctest::stored(t, "Oferte_TIP_dig", k, "manopera"), QStringLiteral("1380"));
    // The agency's 10 % is taken from the labour as it grew: 138 of 1380.
    QCOMPARE(doctest::stored(t, "Oferte_TIP_dig", k, "cli_val"), QStringLiteral("138"));
}

// The dialog accepts and prices a number of pieces the table cannot hold exactly; the refusal
// comes when the sheet is saved, so that no rounded quantity is stored beside prices worked out
// from the one typed.
void TstDigital::piecesOfMoreDecimalsThanStoredAreRefused()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Offer);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        openFinishing(sheet, p, [](FinishingDialog& d) {
            type(d, "TxtBuc", "100.125");
            pick(d, "CmbFin_1", "Capsare");
            // 100.125 x 0.05 = 5.00625, a tie at four decimals that goes to the even digit,
            // 5.0062.
            QCOMPARE(shown(d, "TxtFin_1"), QStringLiteral("5.0062"));  // priced as typed
            leave(d);
        });
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
    });
    // The message names the dialog as well as the box, since the dialog is already closed when the
    // sheet is saved.
    QVERIFY(p.texts().contains("Manopera finisare - Nr. bucati: cel mult 2 zecimale"));
    // The sheet's own row is held back too, not just the finishing.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte_TIP_dig"), 0);
}

// Covers two things on both sides: the warning for hours out of proportion to the labour, which
// does not stop the save, and the report key, which has to ask for the document the sheet belongs
// to.
void TstDigital::durationCheckedAndDocumentShown()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, side);
    std::vector<reports::FrontSheet> reports;
    // Stands in for the real reports: it keeps a copy of each front sheet requested and answers
    // that it was previewed, so no window opens. It refers to the local list, so the previous
    // handler has to be put back before the list goes out of scope.
    const report::Handler previous = report::setHandler([&reports](const report::Request& r, QWidget*) {
        if (const auto* sheet = r.get_if<reports::FrontSheet>()) reports.push_back(*sheet);
        return report::Result{report::Outcome::Previewed, {}};
    });
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        priceTheJob(sheet, p);
        type(sheet, "TxtTehOre", "5");  // worth 500; the print labour is 100, finishing aside
        key(sheet, "Salvare")->trigger();
    });
    QCOMPARE(p.texts(), QStringList{"Atentie! Durata de executie este prea mare."});
    // A warning only: the row is stored.
    QCOMPARE(doctest::stored(t, documents::headerTable(side) + "_TIP_dig", k, "nr_ore"), QStringLiteral("5"));
    loadDocument(*w, k.number);
    // The front sheet of the sheet's own document.
    openDigital(*w, p, [&](SheetFrame& sheet) { key(sheet, "Afisare")->trigger(); });
    // Put back before the requests are checked, because a failing QCOMPARE returns from the test
    // at once.
    report::setHandler(previous);
    // Exactly one request; this check also guards the reads of the first element below.
    QCOMPARE(reports.size(), size_t(1));
    QCOMPARE(reports[0].kind, side == Side::Offer ? reports::FrontSheet::Kind::Offer : reports::FrontSheet::Kind::Order);
    QCOMPARE(DocumentKey({reports[0].company, reports[0].year, reports[0].date, reports[0].number}), k);
    QCOMPARE(reports[0].to.output, report::Output::Preview);
}

// Checks the dialog as a window rather than its prices: its controls must be named and it must not
// be too large. Nothing is chosen or saved.
void TstDigital::theFinishingDialogCanBeReadAndFits()
{
    TestDb t;
    prepare(t);
    priceTables(t);
    const DocumentKey k = stored(t, Side::Order);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    openDigital(*w, p, [&](SheetFrame& sheet) {
        openFinishing(sheet, p, [](FinishingDialog& d) {
            QCOMPARE(testsupport::unnamedControls(d), QStringList());
            QCOMPARE(testsupport::tooLarge(d), QString());
            leave(d);
        });
        // Leaves through the sheet's own exit method, with no save before it.
        sheet.CmdIesire_Click();
    });
}

// Supplies main with the application object that widgets need. The .moc file is included at the
// end because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstDigital)
#include "tst_digital.moc"
