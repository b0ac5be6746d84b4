// A document chosen in its register and brought back to be changed, on the engine under test: the
// lock of a validated document in the register and in every sheet, with or without its row,
// following the document loaded now; the rules refusing a validated document's rows whatever a
// window offers; a sheet without its row starting from this client's terms; a failed load.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "ScriptedPrompter.h"
#include "shell/Launchers.h"
#include "technologies/sheets/SheetFrame.h"
#include "technologies/sheets/Sheets.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

using namespace sheettest;

const QDate kDay(2026, 3, 10);

// Only the number varies, so documents made with these keys belong to the same company, year and
// day and are told apart by number alone.
DocumentKey keyOf(qint64 number)
{
    return {QStringLiteral("S1"), kYear, kDay, number};
}

// The old row goes first, so the user ends with one rights row, or with none for "-".
void setAccess(TestDb& t, const QString& access)
{
    db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz='ADMIN'").exec();
    if (access != "-") t.addRights("ADMIN", access);
}

// S1 cuts too, with 10% off for agencies; ADMIN's code is `access` ("-": no rights row).
void shop(TestDb& t, const QString& access = QStringLiteral("A"))
{
    prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES ('S1', ?, 'Taiere', 'D')")
        .exec({kYear});
    db::Query(f, "INSERT INTO PMan_tai_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 10)").exec({kYear});
    setAccess(t, access);
}

// A cutting row of the document: 12 m2 of an agency's job, 10% off, a correction of 3.
void cuttingRow(TestDb& t, Side side, const DocumentKey& k)
{
    // The 4 stored as the discount's value is 10% of the 40 given here. The update below has no
    // condition and changes every row of the table, so this must be called while the document's
    // row is the only cutting row on its side.
    putRow(t, documents::rowTable(side, *documents::technologyCoded("TAI")), k, 40, 3);
    db::Query(t.fixture(), QString("UPDATE %1 SET cantitate=12, cli_tip='A', cli_proc=10, cli_val=4")
                               .arg(documents::rowTable(side, *documents::technologyCoded("TAI"))))
        .exec();
}

// Written straight into the table, past the rules of the application, as if another workstation
// had done it. The number alone selects the document, so it must be unique in the test.
void validate(TestDb& t, Side side, const DocumentKey& k)
{
    db::Query(t.fixture(), QString("UPDATE %1 SET validare_com='1' WHERE nr_com=?").arg(documents::headerTable(side)))
        .exec({k.number});
}

// Which of the toolbar's "Stergere" and "Salvare" are enabled, as "SV" with "-" for a disabled one.
QString keys(QWidget& w)
{
    return QString(key(w, "Stergere")->isEnabled() ? 'S' : '-') + (key(w, "Salvare")->isEnabled() ? 'V' : '-');
}

// The keys are read while the sheet is open and handed back as text, so nothing of the sheet is
// needed after it closes. Callers load the document again before they open the next sheet.
QString sheetKeys(documents::DocumentRegister& w, ScriptedPrompter& p, const QString& technology)
{
    QString out;
    openSheet(w, p, technology, [&](SheetFrame& s) { out = keys(s); });
    return out;
}

// The user clicks the row of the document with the mouse, selected or not.
void clickRow(QWidget& w, qint64 number)
{
    // The number is looked for in column 0, but the click lands in the middle of the cell in
    // column 3. A real mouse event is sent because selecting a row that is already selected would
    // signal nothing. The cell's position needs a laid-out grid, so the window must be shown
    // first.
    auto* grid = w.findChild<QTableView*>("DGCom");
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toLongLong() == number) {
            const QRect cell = grid->visualRect(grid->model()->index(r, 3));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
    QFAIL("document not listed");
}

// Looks for a single-line box first and then for a multi-line one. The name must belong to one of
// the two, since the second result is used without a check for null.
QString text(QWidget& w, const char* name)
{
    if (auto* e = w.findChild<QLineEdit*>(QLatin1String(name))) return e->text();
    return w.findChild<QPlainTextEdit*>(QLatin1String(name))->toPlainText();
}

}  // namespace

// The application's own sheets are registered once for all the tests, and each test has a database
// to itself. Many steps change that database through the fixture's connection while a window is
// open, to see what the window reads again and what it keeps.
class TstLoading : public QObject {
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
        launchers::clear();
    }

    void aValidatedDocumentsRowsAreKept_data();
    void aValidatedDocumentsRowsAreKept();
    // The shared data function supplies the "side" column, so the test runs once for offers and
    // once for orders.
    void theLockFollowsTheDocumentLoaded_data() { bothSides(); }
    void theLockFollowsTheDocumentLoaded();
    void aSheetWithoutItsRowStartsFromThisClient();
    void theHeaderShowsThisDocumentOnly();
    void aFailedLoadLeavesNothingLoaded();
    void theTechnologiesInTheOrderTheyAreRead_data() { bothSides(); }
    void theTechnologiesInTheOrderTheyAreRead();
    void anOlderDatabasesNoDateShowsEmpty_data();
    void anOlderDatabasesNoDateShowsEmpty();
    void aValidatedOrderWithoutATermLoadsNotValidated_data();
    void aValidatedOrderWithoutATermLoadsNotValidated();
    void anOrderNotToBeExecutedShowsItsMarksDone();
};

void TstLoading::aValidatedDocumentsRowsAreKept_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("deletion");
    // Eight rows: two sides, two rights and two ways of writing. The expectation is the same for
    // all of them, because the refusal depends neither on the user's rights nor on whether the row
    // is saved or deleted.
    for (Side side : {Side::Offer, Side::Order})
        for (const char* access : {"S", "A"})
            for (bool deletion : {false, true})
                QTest::addRow("%s, '%s', %s", side == Side::Offer ? "offer" : "order", access,
                              deletion ? "deleted" : "saved")
                    << side << QString(access) << deletion;
}

void TstLoading::aValidatedDocumentsRowsAreKept()
{
    QFETCH(Side, side);
    QFETCH(QString, access);
    QFETCH(bool, deletion);
    TestDb t;
    shop(t, access);
    const DocumentKey k = sheettest::stored(t, side, "Etichete", 100);
    cuttingRow(t, side, k);
    const documents::Technology& tai = *documents::technologyCoded("TAI");
    // The header and the row are read before the validation, so they are what a sheet opened
    // earlier would still hold. The writes below are given this older state.
    const std::optional<documents::Record> header = documents::loadDocument(db::connection(), side, k);
    const technologies::ShownRows shown = technologies::loadShown(db::connection(), side, tai, k, *header);
    documents::Header typed = doctest::header("Etichete", 100, side);
    documents::Record row = *shown.row;
    // Differs from the stored 3, so a save that went through would show in the check at the end.
    row["cor_pret"] = 5;
    auto write = [&] {
        if (deletion) technologies::deleteRow(db::connection(), side, tai, k, shown, typed);
        else technologies::saveRow(db::connection(), side, tai, k, shown, row, typed);
    };
    // Validated by a second workstation once this one showed the sheet: refused, nothing written.
    validate(t, side, k);
    // The type of the exception and its text are both checked: a failure for some other reason,
    // such as a database error, must not pass for the refusal.
    try {
        write();
        QFAIL("written");
    } catch (const values::Refused& e) {
        QCOMPARE(QString::fromUtf8(e.what()), documents::validatedMessage(side));
    }
    const QString table = documents::rowTable(side, tai);
    // The old 3 proves both cases at once: a save would have left 5, and a deletion no row at all.
    QCOMPARE(stored(t, table, k, "cor_pret").toDouble(), 3.0);
    QCOMPARE(stored(t, documents::headerTable(side), k, "denumire"), QStringLiteral("Etichete"));
    // The header's total is untouched too, so the refusal comes before the totals are written, or
    // undoes them.
    QCOMPARE(stored(t, documents::headerTable(side), k, "pret"), QStringLiteral("0"));
}

void TstLoading::theLockFollowsTheDocumentLoaded()
{
    QFETCH(Side, side);
    TestDb t;
    shop(t, "A");
    const DocumentKey validated = sheettest::stored(t, side, "Etichete", 100);
    cuttingRow(t, side, validated);
    validate(t, side, validated);
    // This document has no technology row, so both of its sheets open without one. For the
    // validated document only the cutting sheet has its row.
    const DocumentKey open = sheettest::stored(t, side, "Afise", 50);
    ScriptedPrompter p;
    auto w = openRegister(side);
    w->show();
    // The click further down is sent to a position on the screen, so the grid has to be laid out
    // before it.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    loadDocument(*w, validated.number);
    QCOMPARE(keys(*w), QStringLiteral("--"));
    // Locked for everyone, the sheet with its row and the one without.
    QCOMPARE(sheetKeys(*w, p, "Taiere"), QStringLiteral("--"));
    // Loaded again before each further sheet, so that the keys seen belong to a fresh load of the
    // document named here.
    loadDocument(*w, validated.number);
    QCOMPARE(sheetKeys(*w, p, "Tipar offset"), QStringLiteral("--"));

    // The same sheets over a document that is not validated.
    loadDocument(*w, open.number);
    QCOMPARE(keys(*w), QStringLiteral("SV"));
    QCOMPARE(sheetKeys(*w, p, "Taiere"), QStringLiteral("SV"));
    loadDocument(*w, open.number);
    QCOMPARE(sheetKeys(*w, p, "Tipar offset"), QStringLiteral("SV"));

    // A right granted since the log-in counts at the next load: a click on the row already loaded.
    loadDocument(*w, validated.number);
    QCOMPARE(keys(*w), QStringLiteral("--"));
    // Changed in the table only, with the session still running: the new right can reach the
    // window only if the load reads it again.
    db::Query(t.fixture(), "UPDATE Drepturi_acces SET acces='S' WHERE utiliz='ADMIN'").exec();
    // The row is already the selected one, so a load that hung on a change of selection would not
    // happen here.
    clickRow(*w, validated.number);
    // The right "S" opens a validated order in the register, but not a validated offer. The sheet
    // stays locked on both sides, as the next check shows.
    QCOMPARE(keys(*w), side == Side::Order ? QStringLiteral("SV") : QStringLiteral("--"));
    QCOMPARE(sheetKeys(*w, p, "Taiere"), QStringLiteral("--"));
    // An order locked for the user's rights is said so once, however often it is shown.
    const QStringList told = {"Utilizatorul ADMIN are drepturile \"A - Agent\"; de aceea nu poate folosi in aceasta "
                              "fereastra: \"Salvare\" si \"Stergere\" pentru o comanda validata."};
    // The validated order was loaded three times under "A", yet the message is there once; the
    // load under "S" adds none. For offers the lock is silent.
    QCOMPARE(p.texts(), side == Side::Order ? told : QStringList{});
}

void TstLoading::aSheetWithoutItsRowStartsFromThisClient()
{
    TestDb t;
    shop(t);
    // The last argument is the client: "10" is an agency and "11" a final client, as the sheet
    // shows them below.
    const DocumentKey agency = sheettest::stored(t, Side::Offer, "Etichete", 100, "10");
    cuttingRow(t, Side::Offer, agency);
    const DocumentKey final = sheettest::stored(t, Side::Offer, "Afise", 50, "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    loadDocument(*w, agency.number);
    QStringList seen;
    // Both openings use the same reader, which replaces the whole list, so the second comparison
    // cannot pass on values left from the first.
    auto look = [&](SheetFrame& s) {
        seen = {chosen(s, "CmbTaiCli"), shown(s, "TxtTaiCliPr"), shown(s, "TxtTaiCant"), shown(s, "TxtTehPretc")};
    };
    openSheet(*w, p, "Taiere", look);
    // These are the values of the stored cutting row: 10 percent, 12 square metres and a
    // correction of 3.
    QCOMPARE(seen, (QStringList{"Agentie", "10", "12", "3"}));
    // The final client's document has no cutting row: nothing of the agency's stays.
    loadDocument(*w, final.number);
    openSheet(*w, p, "Taiere", look);
    // A final client gets no discount, so the percent is 0 even though the company has 10 set for
    // agencies. The quantity and the correction start again from 0.
    QCOMPARE(seen, (QStringList{"Client final", "0", "0", "0"}));
}

void TstLoading::theHeaderShowsThisDocumentOnly()
{
    TestDb t;
    shop(t);
    const DocumentKey first = keyOf(1);
    const DocumentKey second = keyOf(2);
    // The support is not given here, so the "carton" expected below comes from the fixture's own
    // defaults. The next document needs explicit nulls to be without one.
    putDocument(t, Side::Order, first, "10", "ADMIN", {{"pozitionare", "fata"}});
    // Not to be executed, its design and production stored as not done.
    putDocument(t, Side::Order, second, "11", "ADMIN",
                {{"suport", QVariant(QMetaType(QMetaType::QString))}, {"pozitionare", QVariant(QMetaType(QMetaType::QString))},
                 {"validare_des", "0"}, {"validare_exe", "0"}, {"denumire", "O'Brien"}});
    db::Query(t.fixture(), "UPDATE Comenzi_supliment SET de_executat='N' WHERE nr_com=2").exec();
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    loadDocument(*w, 1);
    QCOMPARE(text(*w, "TxtSup"), QStringLiteral("carton"));
    QCOMPARE(text(*w, "TxtPoz"), QStringLiteral("fata"));
    // Loaded into the same window right after a document with both texts: a null must empty the
    // box, or "carton" and "fata" would seem to belong to this order.
    loadDocument(*w, 2);
    QCOMPARE(text(*w, "TxtSup"), QString());
    QCOMPARE(text(*w, "TxtPoz"), QString());
    // The apostrophe must come through the load unchanged and without ending a text in a statement
    // early.
    QCOMPARE(text(*w, "TxtDen"), QStringLiteral("O'Brien"));
    QVERIFY(!ticked(*w, "CkExec"));

    // A click on a column's header sorts and loads nothing.
    db::Query(t.fixture(), "UPDATE Comenzi SET denumire='Alta' WHERE nr_com=2").exec();
    // The name was changed in the table just before, so a load set off by this signal would put
    // "Alta" in the box. The signal is emitted directly, with no mouse involved.
    emit w->findChild<QTableView*>("DGCom")->horizontalHeader()->sectionClicked(0);
    QCOMPARE(text(*w, "TxtDen"), QStringLiteral("O'Brien"));
    // The document is still open for changing after the sort.
    QVERIFY(w->Modificare());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstLoading::aFailedLoadLeavesNothingLoaded()
{
    TestDb t;
    shop(t);
    putDocument(t, Side::Order, keyOf(1), "10");
    putDocument(t, Side::Order, keyOf(2), "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    loadDocument(*w, 1);
    QCOMPARE(keys(*w), QStringLiteral("SV"));
    // With a technology's table gone, reading the second order fails part of the way. The first
    // one was loaded without trouble, so there are values in the window that could wrongly stay.
    db::execDirect(t.fixture(), "DROP TABLE Comenzi_TAI");
    loadDocument(*w, 2);
    QCOMPARE(int(p.shown.size()), 1);
    QVERIFY(p.texts().first().startsWith("Eroare:"));
    // After the failure the window is not in the state of changing a document, so a later save
    // cannot be aimed at the first order or at half of the second.
    QVERIFY(!w->Modificare());
    QCOMPARE(text(*w, "TxtNrCom"), QString());
    // The cleared state of this box is "0" and not an empty text, unlike the number above it.
    QCOMPARE(text(*w, "TxtDen"), QStringLiteral("0"));
    QCOMPARE(w->findChild<QListWidget*>("LVTeh")->count(), 0);
    QCOMPARE(keys(*w), QStringLiteral("--"));
    // The selection goes as well, or the grid would point at a document that the boxes do not
    // show.
    QVERIFY(w->findChild<QTableView*>("DGCom")->selectionModel()->selectedRows().isEmpty());
}

void TstLoading::theTechnologiesInTheOrderTheyAreRead()
{
    QFETCH(Side, side);
    TestDb t;
    shop(t);
    const DocumentKey k = sheettest::stored(t, side, "Etichete", 100);
    // The rows are stored in an order different from the expected one, so the list cannot pass by
    // following the order of insertion.
    for (const char* code : {"RAS", "TAI", "TIP", "DEC"})
        putRow(t, documents::rowTable(side, *documents::technologyCoded(code)), k, 10, 0);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    QStringList listed;
    auto* list = w->findChild<QListWidget*>("LVTeh");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    QCOMPARE(listed, (QStringList{"Tipar offset", "Taiere", "Decalcomanie", "Acoperire cu rasina"}));
}

void TstLoading::anOlderDatabasesNoDateShowsEmpty_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QDate>("none");
    // Either date stands for "no date" and has to show as empty on both sides, which makes four
    // rows.
    for (Side side : {Side::Offer, Side::Order})
        for (const QDate& none : {QDate(1899, 12, 30), QDate(1900, 1, 1)})
            QTest::addRow("%s, %s", side == Side::Offer ? "offer" : "order", qPrintable(none.toString("dd.MM.yyyy")))
                << side << none;
}

void TstLoading::anOlderDatabasesNoDateShowsEmpty()
{
    QFETCH(Side, side);
    QFETCH(QDate, none);
    TestDb t;
    shop(t);
    // The term exists on both sides; the other dates are added for orders alone. One of them,
    // 02.04.2026, is real, so that emptying all the boxes would not pass.
    documents::Record dates = {{"termen", none}};
    if (side == Side::Order)
        dates.insert({{"data_design_inc", none}, {"data_design_sf", QDate(2026, 4, 2)}, {"data_prod_inc", none},
                      {"data_prod_sf", none}, {"data_livrare", none}});
    putDocument(t, side, keyOf(1), "10", "ADMIN", dates);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, 1);
    QCOMPARE(text(*w, "TxtTer"), QString());
    if (side == Side::Order) {
        // The box's name is put on both sides of the comparison, so a failure tells which box was
        // not empty.
        for (const char* box : {"TxtDesignDataInc", "TxtProdDataInc", "TxtProdDataSf", "TxtLivData"})
            QCOMPARE(QString(box) + "=" + text(*w, box), QString(box) + "=");
        QCOMPARE(text(*w, "TxtDesignDataSf"), QStringLiteral("02.04.2026"));
    }
    // The grid says the same.
    auto* grid = w->findChild<QTableView*>("DGCom");
    // The column is found by its caption and not by a fixed position. Row 0 is the right one
    // because the test stores a single document.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Termen")
            QCOMPARE(grid->model()->index(0, c).data().toString(), QString());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstLoading::aValidatedOrderWithoutATermLoadsNotValidated_data()
{
    QTest::addColumn<QVariant>("term");
    // A null that still carries the date type, so the update below writes NULL into the term and
    // not some date.
    QTest::newRow("none stored") << QVariant(QMetaType(QMetaType::QDate));
    QTest::newRow("an older database's none") << QVariant(QDate(1900, 1, 1));
}

void TstLoading::aValidatedOrderWithoutATermLoadsNotValidated()
{
    QFETCH(QVariant, term);
    TestDb t;
    shop(t, "A");
    const DocumentKey k = sheettest::stored(t, Side::Order, "Etichete", 100);
    cuttingRow(t, Side::Order, k);
    // There is no condition, because this is the only order in the database. The mark and the
    // missing term are written together past the rules, which gives a state that the message below
    // says cannot be reached by validating.
    db::Query(t.fixture(), "UPDATE Comenzi SET validare_com='1', termen=?").exec({term});
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, k.number);
    QCOMPARE(p.texts(), QStringList{"Nu se poate valida comanda, pana nu completati termenul!"});
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM     Validare comanda"));
    // The mark is taken off in the window alone; the table still holds 1, as checked a little
    // further down. A load must not write.
    QVERIFY(!ticked(*w, "CkValidCom"));
    // Not locked: the register and the sheets change it, and the rules let them.
    QCOMPARE(keys(*w), QStringLiteral("SV"));
    QCOMPARE(stored(t, "Comenzi", k, "validare_com"), QStringLiteral("1"));
    // The sheet saves while the stored mark is still 1. A validated document's rows are refused
    // otherwise, so the rule too must count an order without a term as not validated.
    openSheet(*w, p, "Taiere", [&](SheetFrame& s) {
        QCOMPARE(keys(s), QStringLiteral("SV"));
        enter(s, "TxtTehPretc", "5");
        key(s, "Salvare")->trigger();
        QVERIFY2(!s.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    QCOMPARE(stored(t, "Comenzi_TAI", k, "cor_pret").toDouble(), 5.0);
    // The stored mark changes when the header is saved.
    key(*w, "Salvare")->trigger();
    QCOMPARE(stored(t, "Comenzi", k, "validare_com"), QStringLiteral("0"));
    // Still only the message from the load: neither the sheet's save nor the header's asks or
    // warns again.
    QCOMPARE(p.texts().size(), 1);
}

void TstLoading::anOrderNotToBeExecutedShowsItsMarksDone()
{
    TestDb t;
    shop(t);
    putDocument(t, Side::Order, keyOf(1), "10", "ADMIN", {{"validare_des", "0"}, {"validare_exe", "0"}});
    // This has no condition and must run before the second order is added, so that only the first
    // one becomes an order not to be executed.
    db::Query(t.fixture(), "UPDATE Comenzi_supliment SET de_executat='N'").exec();
    // One mark is set and the other is not, so showing both as done, or both as not done, would
    // fail for this order.
    putDocument(t, Side::Order, keyOf(2), "10", "ADMIN", {{"validare_des", "1"}, {"validare_exe", "0"}});
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    loadDocument(*w, 1);
    QVERIFY(!ticked(*w, "CkExec"));
    QVERIFY(ticked(*w, "CkValidDes"));
    QVERIFY(ticked(*w, "CkValidExe"));
    // The ticks are only how the order is shown; loading it leaves the stored 0 as it was.
    QCOMPARE(stored(t, "Comenzi", keyOf(1), "validare_des"), QStringLiteral("0"));
    // To be executed: its marks as stored.
    loadDocument(*w, 2);
    // The same window has just shown both marks ticked, so the unticked one below proves that they
    // are read again for this order.
    QVERIFY(ticked(*w, "CkExec"));
    QVERIFY(ticked(*w, "CkValidDes"));
    QVERIFY(!ticked(*w, "CkValidExe"));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

QTEST_MAIN(TstLoading)
#include "tst_loading.moc"
