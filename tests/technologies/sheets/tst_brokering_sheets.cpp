// The brokering sheets over their registers, on the engine under test: a row priced from two
// suppliers (one named on the row itself) as a user works the sheet, saved, shown again, saved
// with fewer suppliers and deleted, the header written in place; a supplier gone from the
// catalogue kept by the row that names it; only the entry "zz" lets a name be typed.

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

// Works the brokering sheet from end to end. SQL fills the price and supplier tables, a document
// is stored and loaded into its register, and a lambda handles the boxes of the sheet opened from
// there. What the sheet shows is compared inside the lambda; what it wrote is compared afterwards,
// in the technology's own table and in the document header. Each test owns a fresh TestDb and
// calls prepare and suppliers before storing the document. The price followed throughout is the
// suppliers' total, less the client's discount, plus the correction.
const QString kJob = QStringLiteral("Agende 2027");
const QString kBrokering = QStringLiteral("Intermediere");

// S1 brokers goods and has four suppliers, one of them the catalogue's entry for a supplier
// named on the row.
void suppliers(TestDb& t, const QString& namedHere = QStringLiteral("zz"))
{
    // The technology must be marked as used by S1 for the year, and the suppliers belong to the
    // same company and year. The code of the third supplier is a parameter so that a test can vary
    // how "zz" is written while the name stays "Alt furnizor".
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, ?, 'D')")
        .exec({kYear, kBrokering});
    db::Query q(f, "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES ('S1', ?, ?, ?)");
    q.exec({kYear, "F1", "Alfa Distributie"});
    q.exec({kYear, "F2", "Beta Import"});
    q.exec({kYear, namedHere, "Alt furnizor"});
    // Another company's supplier is not offered.
    db::Query(f, "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES ('S2', ?, 'F9', 'Strain')")
        .exec({kYear});
}

QStringList entries(QWidget& sheet, const QString& list)
{
    // Keeps the order shown and the blank entry, so that a comparison covers sorting as well as
    // content.
    QStringList out;
    auto* c = sheet.findChild<QComboBox*>(list);
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

// Qt Test runs a slot once for each row of its _data slot, and init before each of those runs. A
// _data slot must declare the same column names and types that its test reads with QFETCH.
class TstBrokeringSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once, before the first test: the user folders are isolated first, and the sheets
        // are registered before any test opens one.
        testsupport::isolateUserFolders();
        technologies::registerSheets();
    }
    void init()
    {
        // Module1 holds static state that would carry over from one data row to the next. The two
        // callers are set after the reset so that it cannot undo them.
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
    }

    void aBrokeringRowSavedAgainAndDeleted_data() { bothSides(); }
    void aBrokeringRowSavedAgainAndDeleted();
    void aSupplierGoneFromTheCatalogueIsKept();
    void onlyTheEntryZzTakesATypedName_data();
    void onlyTheEntryZzTakesATypedName();
    void thePercentShownIsPriced_data();
    void thePercentShownIsPriced();
};

void TstBrokeringSheets::thePercentShownIsPriced_data()
{
    // The rows differ in the discount seen at once and in the type letter stored. The final prices
    // are the same for all four, so the test body holds them as constants.
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("type");    // none picked when empty
    QTest::addColumn<QString>("atOnce");  // the discount as the percent is typed
    QTest::addColumn<QString>("stored");
    // With no type picked the row is still stored as "F", the same letter as a final client.
    QTest::newRow("offer, no type") << Side::Offer << "" << "0" << "F";
    QTest::newRow("order, final client") << Side::Order << "Client final" << "0" << "F";
    QTest::newRow("order, agency") << Side::Order << "Agentie" << "3.5" << "A";
    QTest::newRow("offer, final client") << Side::Offer << "Client final" << "0" << "F";
}

// The percent typed is the percent priced, whatever the client's type: an agency's at once, any
// other at the next price.
void TstBrokeringSheets::thePercentShownIsPriced()
{
    QFETCH(Side, side);
    QFETCH(QString, type);
    TestDb t;
    prepare(t);
    suppliers(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 55);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        // One supplier at 1 apiece makes the suppliers' total equal to the quantity, so the
        // discount can be read straight off: 7 % of 50 is 3.5.
        enter(sheet, "TxtIntCant", "50");
        choose(sheet, "CmbIntFur", "1  ");
        choose(sheet, "CmbIntFurDen_1", "Alfa Distributie");
        enter(sheet, "TxtIntFurPret_1", "1");
        if (!type.isEmpty()) choose(sheet, "CmbIntCli", type);
        enter(sheet, "TxtIntCliPr", "7");
        // QTEST compares with the "atOnce" column of the current data row: 3.5 for the agency, 0
        // for the others.
        QTEST(shown(sheet, "TxtIntCliVal"), "atOnce");
        // A new quantity prices the sheet again, and now the 7 % counts for every type: 55 x 7 % =
        // 3.85, and 55 - 3.85 = 51.15.
        enter(sheet, "TxtIntCant", "55");
        compareShown(sheet, {{"TxtIntMan", "55"}, {"TxtIntCliVal", "3.85"}, {"TxtTehPret", "51.15"},
                             {"TxtTehPretf", "51.15"}});
        key(sheet, "Salvare")->trigger();
        // On failure the prompter's messages are printed, which tells why the save was refused. A
        // failed check leaves the lambda only, so the comparisons after it still run.
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    QFETCH(QString, stored);
    compareRow(t, documents::headerTable(side) + "_INT", k,
               {{"cli_tip", stored}, {"cli_proc", "7"}, {"cli_val", "3.85"}, {"pret", "51.15"}, {"pret_INT", "51.15"}});
    compareHeader(t, side, k, kJob, {{"pret_com", "51.15"}});
}

void TstBrokeringSheets::aBrokeringRowSavedAgainAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    suppliers(t);
    const DocumentKey k = sheettest::stored(t, side, kJob, 100);
    // Gives Oferte_INT for an offer and Comenzi_INT for an order; the same checks then serve both
    // sides.
    const QString rows = documents::headerTable(side) + "_INT";
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *documents::technologyCoded("INT")));
        // Only the final prices of the common block.
        for (const char* frame : {"FrameTehMat", "Frame2", "Frame3", "FrameEchip"}) QVERIFY(!sheet.findChild<QWidget*>(frame));
        // The client agency's terms are not this sheet's: the type and percent are the user's.
        QCOMPARE(chosen(sheet, "CmbIntCli"), QString());
        QCOMPARE(shown(sheet, "TxtIntCliPr"), QStringLiteral("0"));
        // The names come back sorted, although "Beta Import" was inserted before "Alt furnizor",
        // and S2's "Strain" is absent.
        QCOMPARE(entries(sheet, "CmbIntFurDen_1"),
                 (QStringList{"", "Alfa Distributie", "Alt furnizor", "Beta Import"}));
        // Until a number of suppliers is chosen, all four supplier lists stay closed.
        for (int i = 1; i <= 4; ++i) QVERIFY(!enabled(sheet, QString("CmbIntFurDen_%1").arg(i)));

        enter(sheet, "TxtIntCant", "100");
        choose(sheet, "CmbIntFur", "2  ");
        // Two suppliers open rows 1 and 2 and leave row 3 closed. Code and value are written by
        // the sheet, so they stay closed even in an open row, and so does the name until the "zz"
        // entry is picked.
        for (const char* box : {"CmbIntFurDen_1", "TxtIntFurPret_2", "TxtIntFurPr_2"}) QVERIFY2(enabled(sheet, box), box);
        for (const char* box : {"CmbIntFurDen_3", "TxtIntFurPret_3", "TxtIntFurDen_2", "TxtIntFurCod_1", "TxtIntFurVal_1"})
            QVERIFY2(!enabled(sheet, box), box);
        choose(sheet, "CmbIntFurDen_1", "Alfa Distributie");
        compareShown(sheet, {{"TxtIntFurCod_1", "F1"}, {"TxtIntFurDen_1", "Alfa Distributie"}});
        QVERIFY(!enabled(sheet, "TxtIntFurDen_1"));
        enter(sheet, "TxtIntFurPret_1", "2.5");
        enter(sheet, "TxtIntFurPr_1", "20");
        // A supplier outside the catalogue is named on the row.
        choose(sheet, "CmbIntFurDen_2", "Alt furnizor");
        compareShown(sheet, {{"TxtIntFurCod_2", "zz"}, {"TxtIntFurDen_2", "Alt furnizor"}});
        // The apostrophe would end a quoted SQL text early; the name has to reach the table and
        // come back exactly as typed.
        enter(sheet, "TxtIntFurDen_2", "Tipografia O'Neil");
        enter(sheet, "TxtIntFurPret_2", "0.333");
        enter(sheet, "TxtIntFurPr_2", "10");
        // Value is quantity x price plus the mark-up: 100 x 2.5 x 1.2 = 300 and 100 x 0.333 x 1.1
        // = 36.63, together 336.63.
        compareShown(sheet, {{"TxtIntFurVal_1", "300"}, {"TxtIntFurVal_2", "36.63"}, {"TxtIntMan", "336.63"},
                             {"TxtTehPret", "336.63"}});
        // A percent counts for an agency only, at every change.
        enter(sheet, "TxtIntCliPr", "5");
        QCOMPARE(shown(sheet, "TxtIntCliVal"), QStringLiteral("0"));
        choose(sheet, "CmbIntCli", "Agentie");
        // 5 % of 336.63 is 16.83 after rounding, which leaves 319.8. The correction typed next is
        // added to that and gives the final price of 320.
        compareShown(sheet, {{"TxtIntCliVal", "16.83"}, {"TxtTehPret", "319.8"}});
        enter(sheet, "TxtTehPretc", "0.2");
        QCOMPARE(shown(sheet, "TxtTehPretf"), QStringLiteral("320"));
        choose(sheet, "CmbIntCli", "Client final");
        // Going back to a final client clears the percent itself, not just its value, while the
        // correction stays: 336.63 + 0.2 = 336.83. That is why the 5 is typed again below.
        compareShown(sheet, {{"TxtIntCliPr", "0"}, {"TxtIntCliVal", "0"}, {"TxtTehPret", "336.63"}, {"TxtTehPretf", "336.83"}});
        choose(sheet, "CmbIntCli", "Agentie");
        enter(sheet, "TxtIntCliPr", "5");
        // The same quantity entered again prices the sheet once more and must leave the result
        // unchanged.
        enter(sheet, "TxtIntCant", "100");
        compareShown(sheet, {{"TxtIntCliVal", "16.83"}, {"TxtTehPretf", "320"}});
        click(sheet, "CkAgCal");
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    // The unused supplier rows 3 and 4 are stored as "0", in the code and name columns too, and
    // not as null or empty text.
    Columns saved = {{"cantitate", "100"},  {"nr_furn", "2"},        {"furnizor1", "F1"},
                     {"furn1_den", "Alfa Distributie"},             {"furn1_pret", "2.5"},
                     {"furn1_proc", "20"},  {"furn1_val", "300"},    {"furnizor2", "zz"},
                     {"furn2_den", "Tipografia O'Neil"},            {"furn2_pret", "0.333"},
                     {"furn2_proc", "10"},  {"furn2_val", "36.63"},  {"furnizor3", "0"},
                     {"furn3_den", "0"},    {"furn3_pret", "0"},     {"furn3_val", "0"},
                     {"furnizor4", "0"},    {"furn4_den", "0"},      {"furn4_pret", "0"},
                     {"pret_man", "336.63"}, {"cli_tip", "A"},       {"cli_proc", "5"},
                     {"cli_val", "16.83"},  {"pret", "319.8"},       {"cor_pret", "0.2"},
                     {"pret_INT", "320"},   {"ag_cal", "1"}};
    compareRow(t, rows, k, saved);
    // The header takes over the price, the correction and the final price; the unit price is 320
    // over the document's 100 pieces, 3.2.
    compareHeader(t, side, k, kJob, {{"pret", "319.8"}, {"cor_pret", "0.2"}, {"pret_com", "320"}, {"pret_unitar", "3.2"},
                                     {"tehnologie", kBrokering}});

    // Shown as stored; one supplier fewer clears and closes the second row, its name too.
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        // The entries of this list can carry blanks after the digit, hence the trim before
        // comparing.
        QCOMPARE(chosen(sheet, "CmbIntFur").trimmed(), QStringLiteral("2"));
        QCOMPARE(chosen(sheet, "CmbIntFurDen_2"), QStringLiteral("Alt furnizor"));
        QCOMPARE(chosen(sheet, "CmbIntCli"), QStringLiteral("Agentie"));
        QVERIFY(enabled(sheet, "TxtIntFurDen_2"));
        QVERIFY(ticked(sheet, "CkAgCal"));
        compareShown(sheet, {{"TxtIntFurDen_2", "Tipografia O'Neil"}, {"TxtIntMan", "336.63"}, {"TxtTehPretf", "320"}});
        // Row 1 is left as it was and the prices follow at once: 300 less 5 % (15) is 285, plus
        // the kept correction of 0.2 gives 285.2.
        choose(sheet, "CmbIntFur", "1  ");
        compareShown(sheet, {{"TxtIntFurCod_2", "0"}, {"TxtIntFurDen_2", "0"}, {"TxtIntFurPret_2", "0"},
                             {"TxtIntFurPr_2", "0"}, {"TxtIntFurVal_2", "0"}, {"TxtIntFurCod_1", "F1"},
                             {"TxtIntFurPret_1", "2.5"}, {"TxtIntMan", "300"}, {"TxtIntCliVal", "15"},
                             {"TxtTehPretf", "285.2"}});
        QCOMPARE(chosen(sheet, "CmbIntFurDen_2"), QString());
        for (const char* box : {"CmbIntFurDen_2", "TxtIntFurDen_2", "TxtIntFurPret_2", "TxtIntFurPr_2"})
            QVERIFY2(!enabled(sheet, box), box);
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // The second save must update the row of this document, not add another.
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 1);
    saved = {{"nr_furn", "1"},   {"furnizor1", "F1"},     {"furn1_val", "300"}, {"furnizor2", "0"},  {"furn2_den", "0"},
             {"furn2_pret", "0"}, {"furn2_proc", "0"},     {"furn2_val", "0"},   {"pret_man", "300"}, {"cli_val", "15"},
             {"pret", "285"},    {"pret_INT", "285.2"}};
    compareRow(t, rows, k, saved);
    compareHeader(t, side, k, kJob, {{"pret", "285"}, {"pret_com", "285.2"}});

    loadDocument(*w, k.number);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        // The answer is queued before the key is triggered, because the deletion asks for
        // confirmation while trigger is still running.
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    // Deleting the row also resets the header: its prices go to 0 and its technology to SQL null,
    // written "<null>" in these comparisons.
    compareHeader(t, side, k, kJob, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

// A supplier deleted, or renamed, since the row was saved: the row still names it by its code,
// shows it by the name it holds, and a save keeps both.
void TstBrokeringSheets::aSupplierGoneFromTheCatalogueIsKept()
{
    TestDb t;
    prepare(t);
    suppliers(t);
    const DocumentKey k = sheettest::stored(t, Side::Offer, kJob, 10);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        // 10 x 4 from F2 and 10 x 1 from F1 give 50. The row keeps the code and the name of both
        // suppliers.
        enter(sheet, "TxtIntCant", "10");
        choose(sheet, "CmbIntFur", "2  ");
        choose(sheet, "CmbIntFurDen_1", "Beta Import");
        enter(sheet, "TxtIntFurPret_1", "4");
        choose(sheet, "CmbIntFurDen_2", "Alfa Distributie");
        enter(sheet, "TxtIntFurPret_2", "1");
        key(sheet, "Salvare")->trigger();
    });
    compareRow(t, "Oferte_INT", k, {{"furnizor1", "F2"}, {"furnizor2", "F1"}, {"pret_INT", "50"}});
    // Covers both changes at once: F2 is missing from the catalogue, and F1 is there under another
    // name.
    db::execDirect(t.fixture(), "DELETE FROM RFurnizori WHERE furnizor='F2'");
    db::execDirect(t.fixture(), "UPDATE RFurnizori SET denumire='Alfa Grup' WHERE furnizor='F1'");
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        // For the deleted F2 the list can only take the name from the row. For F1 the list shows
        // the catalogue's new name, while the name box keeps the one saved with the row.
        QCOMPARE(chosen(sheet, "CmbIntFurDen_1"), QStringLiteral("Beta Import"));
        QCOMPARE(chosen(sheet, "CmbIntFurDen_2"), QStringLiteral("Alfa Grup"));
        compareShown(sheet, {{"TxtIntFurCod_1", "F2"}, {"TxtIntFurDen_2", "Alfa Distributie"}});
        // The mark-up forces a new price, 40 x 1.1 = 44 and 44 + 10 = 54, so the save is a real
        // change, and it still must not replace the stored names or codes.
        enter(sheet, "TxtIntFurPr_1", "10");
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    compareRow(t, "Oferte_INT", k, {{"furnizor1", "F2"}, {"furn1_den", "Beta Import"}, {"furn1_val", "44"},
                                    {"furnizor2", "F1"}, {"furn2_den", "Alfa Distributie"}, {"pret_INT", "54"}});
}

void TstBrokeringSheets::onlyTheEntryZzTakesATypedName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("typed");
    // Blanks after the code do not count, but case does: "ZZ" is an ordinary supplier whose name
    // comes from the catalogue.
    QTest::newRow("zz") << "zz" << true;
    QTest::newRow("stored with blanks after it") << "zz   " << true;
    QTest::newRow("in capitals") << "ZZ" << false;
}

void TstBrokeringSheets::onlyTheEntryZzTakesATypedName()
{
    QFETCH(QString, code);
    QFETCH(bool, typed);
    TestDb t;
    prepare(t);
    suppliers(t, code);
    const DocumentKey k = sheettest::stored(t, Side::Order, kJob, 10);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, kBrokering, [&](SheetFrame& sheet) {
        // Three suppliers are opened so that the entry under test sits in row 3 while row 2 takes
        // an ordinary supplier; the name box has to open by row.
        choose(sheet, "CmbIntFur", "3");
        choose(sheet, "CmbIntFurDen_3", "Alt furnizor");
        QCOMPARE(enabled(sheet, "TxtIntFurDen_3"), typed);
        if (typed) enter(sheet, "TxtIntFurDen_3", "Atelier Z");
        // Another supplier picked in the row: the catalogue's name, not typed.
        choose(sheet, "CmbIntFurDen_2", "Beta Import");
        QVERIFY(!enabled(sheet, "TxtIntFurDen_2"));
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // The code is stored without its blanks, so "zz   " becomes "zz". For "ZZ" the catalogue's
    // name is stored, since nothing could be typed.
    compareRow(t, "Comenzi_INT", k, {{"furnizor3", code.trimmed()}, {"furn3_den", typed ? "Atelier Z" : "Alt furnizor"},
                                     {"furnizor2", "F2"}, {"furn2_den", "Beta Import"}, {"nr_furn", "3"}});
}

QTEST_MAIN(TstBrokeringSheets)
#include "tst_brokering_sheets.moc"
