// The production windows worked as a user does, on the engine under test: EXECUTIE to the hub
// and the order execution window, the company, the queues and their sorts, an order loaded (one of
// an earlier year with its technologies), a design save that moves the order on, a production
// save, a stale save refused, the designer's closed production frame, and what assistive tools read.

#include "CrmFixture.h"
#include "ProductionFixture.h"
#include "DocumentsFixture.h"
#include "Picking.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "kavro/Windows.h"
#include "platform/Db.h"
#include "platform/SettingsStore.h"
#include "production/Proofs.h"
#include "production/WorkListRequest.h"
#include "production/frmComNerepartizate.h"
#include "production/frmExecutie.h"
#include "production/frmUrmExecutie.h"
#include "reports/DocumentRequests.h"
#include "shell/Launchers.h"
#include "shell/frmTALVORN.h"
#include "values/Values.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using prodtest::order;
using testsupport::TestDb;

namespace {

// Looks among the top-level widgets for a visible one of the given type and returns the first
// found. A window that was closed but not yet deleted is hidden, so it is passed over; with none
// on screen the result is null, which the tests use to show that a window has gone.
template <class Window>
Window* onScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// Applies the same test as onScreen() but goes on to the end of the list, so a second window of
// the type is noticed.
template <class Window>
int countOnScreen()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window*>(w) && w->isVisible()) ++n;
    return n;
}

// Closes the three kinds of production window wherever they were opened. topLevelWidgets() returns
// its own list, so closing a window does not disturb the loop.
void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmUrmExecutie*>(w) || qobject_cast<frmExecutie*>(w) || qobject_cast<frmComNerepartizate*>(w))
            w->close();
    // A deleteLater() normally waits for the event loop. Delivering the deferred deletes here
    // makes such windows go now rather than during a later test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Loads the execution window and brings it up without the hub. The caller owns it and declares it
// after its TestDb and ScriptedPrompter; locals die in reverse order, so the window goes while
// both still exist.
std::unique_ptr<frmExecutie> openWindow()
{
    auto w = std::make_unique<frmExecutie>();
    w->Form_Load();
    // The QTest macros leave the function with a plain return, which a function returning a value
    // cannot use; hence qFatal, which ends the run.
    if (!crmtest::showActive(*w)) qFatal("the window did not come up");
    return w;
}

QTableView* queue(QWidget& w, const char* name)
{
    return w.findChild<QTableView*>(QLatin1String(name));
}

// A queue as shown: the number column, top to bottom.
QStringList numbers(QWidget& w, const char* grid)
{
    // A model that fetches in batches counts in rowCount() just the rows fetched so far. Without
    // this loop a long queue would read as a short one.
    QAbstractItemModel* m = queue(w, grid)->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
}

// The user clicks the order's row in the queue.
void clickOrder(QWidget& w, const char* grid, qint64 number)
{
    // numbers() fetches the whole queue before the search, so the row found is also the row of the
    // model. The comparison is on the full text: 10 does not match 101.
    const int row = numbers(w, grid).indexOf(QString::number(number));
    if (row < 0) qFatal("order %lld not in %s", number, grid);
    QTableView* v = queue(w, grid);
    // A row outside the visible part has its rectangle outside the viewport, and the click would
    // miss it; scrolling comes first.
    v->scrollTo(v->model()->index(row, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 0)).center());
}

// Clicks a header section 5 pixels in from its left edge, at half height.
// sectionViewportPosition() already allows for horizontal scrolling, so the point is in the
// coordinates of the viewport that receives the click.
void clickHeader(QWidget& w, const char* grid, int column)
{
    QHeaderView* h = queue(w, grid)->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

// findChild matches both type and object name, so the name has to be that of a line edit in this
// window.
QString text(QWidget& w, const char* name)
{
    return w.findChild<QLineEdit*>(QLatin1String(name))->text();
}

QCheckBox* check(QWidget& w, const char* name)
{
    return w.findChild<QCheckBox*>(QLatin1String(name));
}

// Searches inside the TbCom toolbar, so an action of the same name elsewhere in the window is not
// picked up.
QAction* key(QWidget& w, const char* name)
{
    return w.findChild<QToolBar*>("TbCom")->findChild<QAction*>(QLatin1String(name));
}

// The user clicks into the box, selects what it holds and types over it.
void typeOver(QWidget& w, const char* name, const QString& typed)
{
    auto* b = w.findChild<QLineEdit*>(QLatin1String(name));
    QTest::mouseClick(b, Qt::LeftButton);
    // A failure here is recorded but returns from typeOver() alone; the calling test goes on. The
    // check matters because a click on a disabled box leaves the focus elsewhere.
    QCOMPARE(QApplication::focusWidget(), b);
    // The text goes in as key events, not through setText(), so validators and the signals for
    // user edits act as they do for a person. The focus stays in the box afterwards; a caller that
    // wants to leave it presses Tab or clicks elsewhere.
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, typed);
}

// The first column of the technologies list, in the order shown. An empty list gives an empty
// QStringList, which is how a test sees that an earlier order's entries were cleared.
QStringList technologies(QWidget& w)
{
    auto* list = w.findChild<QTreeWidget*>("LVTeh");
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

}  // namespace

// QTest runs the slots in the order declared, with init() before and cleanup() after each test.
// Each test makes its own TestDb and calls prepare(), so none relies on what another stored.
class TstExecutie : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so that the settings the tests write go to the isolated
    // folders.
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        // The session's values are static members of Module1 and outlive a test; without the reset
        // one test would start with the user, client or form name left by another.
        Module1::resetSession();
        launchers::clear();
    }
    void cleanup()
    {
        // cleanup() also runs after a test that failed and returned early, so windows such a test
        // left open are closed here.
        closeAll();
        launchers::clear();
    }

    void executieOpensTheHubAndItsWindows();
    void theCompanyChosenListsItsQueues();
    void headerClicksSortTheQueues();
    void anOrderOfAnEarlierYearLoads();
    void aDesignSaveMovesTheOrderOn();
    void aProductionSaveTakesItOut();
    void aStaleSaveIsRefused();
    void aDesignerGetsNoProductionFrame();
    void theCompanySavedInItsSettingsIsListed();
    void theProofAndTheOrderSheetTakeTheShownOrder();
    void aListChosenEnablesItsKeys();
};

// Follows the user's path from the main window's button to the hub, and from the hub to its two
// windows, then closes the hub beneath them.
void TstExecutie::executieOpensTheHubAndItsWindows()
{
    TestDb t;
    prodtest::prepare(t);
    // Both printers are stored before a window opens; the checks further down expect them in the
    // session once the hub is up.
    settings::write("ImprimP", "Portret-1");
    settings::write("ImprimL", "Vedere-1");
    ScriptedPrompter p;
    // Done before the main window is used, since the click on CmdEXEC has to find the hub's window
    // to open.
    kavro::registerWindows();
    frmTALVORN main;
    main.show();
    QTest::mouseClick(main.findChild<QPushButton*>("CmdEXEC"), Qt::LeftButton);
    frmUrmExecutie* hub = onScreen<frmUrmExecutie>();
    // Stops the test here if no hub came up; the lines below dereference it.
    QVERIFY(hub);
    QCOMPARE(hub->windowTitle(), QStringLiteral("EXECUTIE") + QString(19, ' ') + "Urmarirea executiei comenzilor");
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("EXECUTIE"));
    QCOMPARE(Module1::Imprimanta_portret, QStringLiteral("Portret-1"));
    QCOMPARE(Module1::Imprimanta_vedere, QStringLiteral("Vedere-1"));
    // These helpers return what they found wrong, so an empty list or string is the pass, and a
    // failure prints the offending controls.
    QCOMPARE(testsupport::unnamedControls(*hub), QStringList());
    QCOMPARE(testsupport::tooLarge(*hub), QString());
    // The assignment buttons do nothing.
    const int windows = QApplication::topLevelWidgets().size();
    for (const char* inert : {"CmdRepCom", "CmdRapRepCom"})
        QTest::mouseClick(hub->findChild<QPushButton*>(inert), Qt::LeftButton);
    // topLevelWidgets() includes hidden widgets, so a window created without being shown would
    // also change the count.
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    // Pressed twice, one window.
    for (int i = 0; i < 2; ++i) QTest::mouseClick(hub->findChild<QPushButton*>("CmdExecutie"), Qt::LeftButton);
    // One window counted also means that the pointer taken on the next line is not null.
    QCOMPARE(countOnScreen<frmExecutie>(), 1);
    frmExecutie* exec = onScreen<frmExecutie>();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Executie"));
    QCOMPARE(testsupport::unnamedControls(*exec), QStringList());
    QCOMPARE(testsupport::numberedColumns(*exec).join(", "), QString());
    QCOMPARE(testsupport::tooLarge(*exec), QString());
    QTest::mouseClick(hub->findChild<QPushButton*>("CmdComNerepartizate"), Qt::LeftButton);
    frmComNerepartizate* unassigned = onScreen<frmComNerepartizate>();
    QVERIFY(unassigned);
    // The window of unassigned orders comes up with an empty list and an empty date, although the
    // fixture has orders stored.
    QCOMPARE(unassigned->findChild<QTreeWidget*>("LVFacturi")->topLevelItemCount(), 0);
    QCOMPARE(unassigned->findChild<QLineEdit*>("TxtDataFact")->text(), QString());
    QCOMPARE(testsupport::unnamedControls(*unassigned), QStringList());
    QCOMPARE(testsupport::tooLarge(*unassigned), QString());
    // "Iesire" closes the hub only: the execution window keeps working.
    hub->findChild<QAction*>("Iesire")->trigger();
    // Carries out a pending deletion of the hub, not just its hiding. If the other windows were
    // its children, they would go with it and the checks below would fail.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!onScreen<frmUrmExecutie>());
    // Compares the pointers: it has to be the same window as before, not one opened anew.
    QCOMPARE(onScreen<frmExecutie>(), exec);
    // Loading an order shows that the window still works with its data after the hub has gone, not
    // merely that it is visible.
    clickOrder(*exec, "DGComDes", 101);
    QCOMPARE(text(*exec, "TxtNrCom"), QStringLiteral("101"));
    QTest::mouseClick(unassigned->findChild<QPushButton*>("CmdSfFacturi"), Qt::LeftButton);
    QVERIFY(!onScreen<frmComNerepartizate>());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // cleanup() runs after this function's locals are destroyed. Closing the windows here lets
    // them go while the database and the prompter still exist.
    closeAll();
}

// Picks between two companies with the same displayed name, which shows that the window goes by
// the code behind the entry and not by its text.
void TstExecutie::theCompanyChosenListsItsQueues()
{
    TestDb t;
    prodtest::prepare(t);
    // A third company of the same name as the second: each entry keeps its own code.
    db::Query(t.fixture(), "INSERT INTO RSocietati (societate, denumire) VALUES ('S3', 'A doua SRL')").exec();
    // The other fields keep the defaults of Order: validated, not yet designed, with a second row.
    // That puts 401 in the design queue of S3.
    prodtest::Order s3;
    s3.number = 401, s3.date = QDate(2026, 4, 1), s3.company = "S3";
    prodtest::putOrder(t, s3);
    ScriptedPrompter p;
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), "EXECUTIE" + QString(40, ' ') + "Executie comenzi" + QString(50, ' ') +
                                   "Exercitiul financiar 2026");
    auto* companies = w->findChild<QComboBox*>("CmbSocietate");
    QCOMPARE(QApplication::focusWidget(), companies);
    QCOMPARE(companies->currentText(), QStringLiteral("Prima SRL"));
    QCOMPARE(text(*w, "TxtSoc"), QStringLiteral("S1"));
    // 102 and 101 share the date 10 March 2026, and the higher number comes first. 201 is listed
    // although it belongs to 2025 and the window is on 2026.
    QCOMPARE(numbers(*w, "DGComDes"), (QStringList{"102", "101", "201"}));
    // A missing second row counts differently here: 102 lacks one and is still in the design
    // queue, while 105 lacks one and stays out of production.
    QCOMPARE(numbers(*w, "DGComProd"), (QStringList{"104", "202"}));
    // Starts from no selection, so that the choice that follows is a change of index whatever was
    // selected before.
    companies->setCurrentIndex(-1);
    // The entries are found by the company code they carry as data; a search by text could not
    // tell S2 from S3.
    const int second = companies->findData("S2"), third = companies->findData("S3");
    QVERIFY(second >= 0 && third >= 0);
    // The choice is made in the open list and confirmed with Return. setCurrentIndex() on the box
    // itself would not emit activated(), which QComboBox keeps for choices by the user.
    companies->showPopup();
    companies->view()->setCurrentIndex(companies->model()->index(third, 0));
    QTest::keyClick(companies->view(), Qt::Key_Return);
    QCOMPARE(text(*w, "TxtSoc"), QStringLiteral("S3"));
    QCOMPARE(numbers(*w, "DGComDes"), QStringList{"401"});
    // Going from S3 to S2 changes the index but not the text shown, so a window that reacted to
    // the text alone would stay on S3.
    companies->showPopup();
    companies->view()->setCurrentIndex(companies->model()->index(second, 0));
    QTest::keyClick(companies->view(), Qt::Key_Return);
    QCOMPARE(text(*w, "TxtSoc"), QStringLiteral("S2"));
    QCOMPARE(w->company(), QStringLiteral("S2"));
    QCOMPARE(numbers(*w, "DGComDes"), QStringList{"301"});
    // 301, the one order of S2, is not designed yet, so production has nothing to list.
    QCOMPARE(numbers(*w, "DGComProd"), QStringList{});
    // The year stays the window's.
    QCOMPARE(w->year(), QStringLiteral("2026"));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// Traces the shared sort direction through successive clicks: the first that sorts is ascending,
// the second descending, the third ascending again, whichever queue is clicked.
void TstExecutie::headerClicksSortTheQueues()
{
    TestDb t;
    prodtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    // The design queue's "Denumire" neither sorts nor turns the direction.
    clickHeader(*w, "DGComDes", 3);
    // Still the initial listing. Had this click turned the direction, the next one would sort
    // descending and give 201, 102, 101.
    QCOMPARE(numbers(*w, "DGComDes"), (QStringList{"102", "101", "201"}));
    clickHeader(*w, "DGComDes", 0);
    QCOMPARE(numbers(*w, "DGComDes"), (QStringList{"101", "102", "201"}));
    // One direction for both queues: the next click, in the other queue, sorts descending.
    clickHeader(*w, "DGComProd", 3);
    // Descending puts 202 before 104, the reverse of the listing the window opened with.
    QCOMPARE(numbers(*w, "DGComProd"), (QStringList{"202", "104"}));
    clickHeader(*w, "DGComDes", 1);
    // Ascending on another column: 201 now leads, where the sort by number had it last.
    QCOMPARE(numbers(*w, "DGComDes"), (QStringList{"201", "101", "102"}));
    // A company chosen again lists both queues newest first.
    testsupport::pickItem(w->findChild<QComboBox*>("CmbSocietate"), "Prima SRL");
    QCOMPARE(numbers(*w, "DGComDes"), (QStringList{"102", "101", "201"}));
    QCOMPARE(numbers(*w, "DGComProd"), (QStringList{"104", "202"}));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// The window works on 2026 while the order belongs to 2025, so its rows are found only if the
// order's own year is used and not the window's.
void TstExecutie::anOrderOfAnEarlierYearLoads()
{
    TestDb t;
    prodtest::prepare(t);
    // The key carries year 2025 and date 20 November 2025; the technology rows are stored under
    // it.
    const documents::DocumentKey k = order(201).key();
    doctest::putRow(t, "Comenzi_DEC", k, 10, 0);
    doctest::putRow(t, "Comenzi_TIP", k, 20, 0);
    // An empty date as an older database stored it, and a text column left empty.
    db::Query(t.fixture(), "UPDATE Comenzi SET data_design_sf=?, suport=NULL WHERE nr_com=201").exec({QDate(1899, 12, 30)});
    ScriptedPrompter p;
    auto w = openWindow();
    // No order of the fixture has client 77, so a load that set the client would show up as a
    // different value.
    Module1::Client_curent = QStringLiteral("77");
    clickOrder(*w, "DGComDes", 201);
    QCOMPARE(w->mode(), production::Mode::Design);
    // Compares the whole key: company, year, date and number.
    QCOMPARE(*w->shownOrder(), k);
    QCOMPARE(text(*w, "TxtNrCom"), QStringLiteral("201"));
    QCOMPARE(text(*w, "TxtDataCom"), QStringLiteral("20.11.2025"));
    QCOMPARE(text(*w, "TxtDen"), QStringLiteral("Lucrare 201"));
    // The NULL stored above is shown as an empty box, and so is the date 30.12.1899 in the next
    // check.
    QCOMPARE(text(*w, "TxtSup"), QString());
    QCOMPARE(text(*w, "TxtDesignDataSf"), QString());
    QCOMPARE(text(*w, "TxtTer"), QStringLiteral("30.06.2026"));
    // The name comes from ION's mark in RAgenti, where 2025 has one row for him; the order itself
    // stores just the user name.
    QCOMPARE(text(*w, "TxtAgent"), QStringLiteral("Popescu Ion"));
    QCOMPARE(technologies(*w), (QStringList{"Tipar offset", "Decalcomanie"}));
    QVERIFY(key(*w, "Salvare")->isEnabled());
    // A design load leaves the client in focus as it was; a production load takes its client.
    QCOMPARE(Module1::Client_curent, QStringLiteral("77"));
    clickOrder(*w, "DGComProd", 202);
    QCOMPARE(w->mode(), production::Mode::Production);
    QCOMPARE(Module1::Client_curent, QStringLiteral("10"));
    // 202 has no technology rows, so the two entries of 201 must have been cleared by this load.
    QCOMPARE(technologies(*w), QStringList{});
    // An order whose client row and author's mark are missing loads with empty names.
    clickOrder(*w, "DGComDes", 102);
    // The author FARA has no row in RAgenti. The box has to be emptied, not left with a name from
    // an order loaded before.
    QCOMPARE(text(*w, "TxtAgent"), QString());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// Fills in the design as a user would, saves it, then checks the stored columns, both queues and
// the state the window is left in.
void TstExecutie::aDesignSaveMovesTheOrderOn()
{
    TestDb t;
    prodtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    clickOrder(*w, "DGComDes", 101);
    typeOver(*w, "TxtDesignDataInc", "02.03.2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab has to lead from the start date to the end date; the text below goes to whichever box
    // has the focus.
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxtDesignDataSf"));
    QTest::keyClicks(QApplication::focusWidget(), "09.03.2026");
    QTest::mouseClick(check(*w, "CkValidDes"), Qt::LeftButton);
    typeOver(*w, "TxtDesignFisDes", "/macheta/101.jpg");
    // Typed in the production boxes too: a design save does not store them.
    typeOver(*w, "TxtProdDataInc", "10.03.2026");
    // trigger() fires the action without a click and does not move the focus, so the save runs
    // while the last box typed in is still being edited.
    key(*w, "Salvare")->trigger();
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const documents::DocumentKey k = order(101).key();
    // Typed day first, 02.03.2026 is 2 March; reading it month first would store 2026-02-03.
    QCOMPARE(prodtest::stored(t, k, "data_design_inc"), QStringLiteral("2026-03-02"));
    QCOMPARE(prodtest::stored(t, k, "data_design_sf"), QStringLiteral("2026-03-09"));
    QCOMPARE(prodtest::stored(t, k, "validare_des"), QStringLiteral("1"));
    QCOMPARE(prodtest::stored(t, k, "fisier_design"), QStringLiteral("/macheta/101.jpg"));
    // NULL, not an empty or default date: the column was left untouched although its box held
    // 10.03.2026.
    QCOMPARE(prodtest::stored(t, k, "data_prod_inc"), QStringLiteral("<null>"));
    // Out of the design queue, into production's; the design queue is on the row that took its place.
    QCOMPARE(numbers(*w, "DGComDes"), (QStringList{"102", "201"}));
    // 101 takes its place by date: 10 March 2026 comes before 104 of 1 February 2026 and 202 of
    // December 2025.
    QCOMPARE(numbers(*w, "DGComProd"), (QStringList{"101", "104", "202"}));
    // 101 was row 1 of 102, 101, 201. With it gone, row 1 holds 201.
    QCOMPARE(queue(*w, "DGComDes")->currentIndex().row(), 1);
    // With no mode there is no loaded order to save, so the key is disabled until another click in
    // a queue.
    QCOMPARE(w->mode(), production::Mode::None);
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    // The fields still show the saved order; a click on the row now there loads that one.
    QCOMPARE(text(*w, "TxtNrCom"), QStringLiteral("101"));
    // Row 1 is already the current row, so this click changes no current index. The load has to
    // follow from the click itself.
    clickOrder(*w, "DGComDes", 201);
    QCOMPARE(text(*w, "TxtNrCom"), QStringLiteral("201"));
    QCOMPARE(w->mode(), production::Mode::Design);
}

// The production counterpart of the design save, on an order of 2025: its own columns are stored,
// the design date typed alongside is not, and the order leaves the queue.
void TstExecutie::aProductionSaveTakesItOut()
{
    TestDb t;
    prodtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    // The last row of its queue: the queue comes back on the new last row.
    clickOrder(*w, "DGComProd", 202);
    typeOver(*w, "TxtProdDataInc", "01.12.2025");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Goes into the box that Tab reached; the stored data_prod_sf below shows that it was the
    // production end date.
    QTest::keyClicks(QApplication::focusWidget(), "15.12.2025");
    QTest::mouseClick(check(*w, "CkValidExe"), Qt::LeftButton);
    typeOver(*w, "TxtDesignDataInc", "01.01.2026");
    key(*w, "Salvare")->trigger();
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const documents::DocumentKey k = order(202).key();
    QCOMPARE(prodtest::stored(t, k, "data_prod_inc"), QStringLiteral("2025-12-01"));
    QCOMPARE(prodtest::stored(t, k, "data_prod_sf"), QStringLiteral("2025-12-15"));
    QCOMPARE(prodtest::stored(t, k, "validare_exe"), QStringLiteral("1"));
    // The design box held 01.01.2026 at the save, yet its column stays NULL.
    QCOMPARE(prodtest::stored(t, k, "data_design_inc"), QStringLiteral("<null>"));
    QCOMPARE(numbers(*w, "DGComProd"), QStringList{"104"});
    // 202 was row 1 of 104, 202. Row 1 no longer exists, so the position falls back to row 0.
    QCOMPARE(queue(*w, "DGComProd")->currentIndex().row(), 0);
    // Pressed again with nothing loaded: it only stays disabled.
    key(*w, "Salvare")->trigger();
    QCOMPARE(prodtest::stored(t, k, "validare_exe"), QStringLiteral("1"));
}

// The order is changed in the database between its load and its save. The save must then write
// nothing and leave the user's entries on screen.
void TstExecutie::aStaleSaveIsRefused()
{
    TestDb t;
    prodtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    clickOrder(*w, "DGComDes", 101);
    // Another workstation records the design's end meanwhile.
    db::Query(t.fixture(), "UPDATE Comenzi SET data_design_sf=? WHERE nr_com=101").exec({QDate(2026, 3, 20)});
    typeOver(*w, "TxtDesignDataSf", "21.03.2026");
    QTest::mouseClick(check(*w, "CkValidDes"), Qt::LeftButton);
    key(*w, "Salvare")->trigger();
    // Compares the full list, so one message and no other was shown.
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    const documents::DocumentKey k = order(101).key();
    QCOMPARE(prodtest::stored(t, k, "data_design_sf"), QStringLiteral("2026-03-20"));
    // The other workstation did not touch this column, yet it stays 0: the save is refused as a
    // whole, not column by column.
    QCOMPARE(prodtest::stored(t, k, "validare_des"), QStringLiteral("0"));
    // Mode and fields kept.
    QCOMPARE(w->mode(), production::Mode::Design);
    // The box keeps the typed 21.03.2026 and does not switch to the stored 20.03.2026, so the
    // user's work is not lost.
    QCOMPARE(text(*w, "TxtDesignDataSf"), QStringLiteral("21.03.2026"));
    QVERIFY(check(*w, "CkValidDes")->isChecked());
    QVERIFY(key(*w, "Salvare")->isEnabled());
    // A date that is no date is refused naming its box, which gets the focus.
    p.shown.clear();
    clickOrder(*w, "DGComDes", 102);
    // Right in form but not a date, since February has no day 31.
    typeOver(*w, "TxtDesignDataInc", "31.02.2026");
    key(*w, "Salvare")->trigger();
    QVERIFY(p.texts().contains(QStringLiteral("Design - data inceput: Data incorecta!")));
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxtDesignDataInc"));
    // The refusal comes before anything is written: the column is still NULL.
    QCOMPARE(prodtest::stored(t, order(102).key(), "data_design_inc"), QStringLiteral("<null>"));
}

void TstExecutie::aDesignerGetsNoProductionFrame()
{
    TestDb t;
    prodtest::prepare(t);
    // Added before openWindow(), because the frames are checked as soon as the window has loaded.
    t.addRights("ADMIN", "D");
    ScriptedPrompter p;
    auto w = openWindow();
    QVERIFY(!w->findChild<QGroupBox*>("FrameProductie")->isEnabled());
    // The production queue is checked as well as its frame, since an order could otherwise still
    // be clicked there.
    QVERIFY(!queue(*w, "DGComProd")->isEnabled());
    QVERIFY(w->findChild<QGroupBox*>("FrameDesign")->isEnabled());
    // Told once, naming the frame.
    QCOMPARE(p.shown.size(), size_t(1));
    QVERIFY2(p.shown[0].text.contains("\"Productie\""), qPrintable(p.shown[0].text));
    // The design is his to record.
    clickOrder(*w, "DGComDes", 101);
    QTest::mouseClick(check(*w, "CkValidDes"), Qt::LeftButton);
    key(*w, "Salvare")->trigger();
    QCOMPARE(prodtest::stored(t, order(101).key(), "validare_des"), QStringLiteral("1"));
    // Still the one message from opening: loading and saving a design add no other.
    QCOMPARE(p.shown.size(), size_t(1));
}

// A production user's first log-in: his settings hold no company yet, and he makes them under the
// window's own "Setari".
void TstExecutie::theCompanySavedInItsSettingsIsListed()
{
    TestDb t;
    prodtest::prepare(t);
    t.addRights("ADMIN", "P");
    // The row the users' administration makes for a new login.
    db::Query(t.fixture(), "DELETE FROM PSetari WHERE utiliz=?").exec({"ADMIN"});
    // The insert leaves societate out, so the settings row exists but names no company.
    db::Query(t.fixture(), "INSERT INTO PSetari (utiliz, ex_fin, data_inc, data_sf) VALUES (?, ?, ?, ?)")
        .exec({"ADMIN", "2026", QDate(2026, 1, 1), QDate(2026, 12, 31)});
    ScriptedPrompter p;
    auto w = openWindow();
    auto* companies = w->findChild<QComboBox*>("CmbSocietate");
    // No entry is selected, rather than the first company by default; with no company the queue
    // below is empty.
    QCOMPARE(companies->currentIndex(), -1);
    QCOMPARE(numbers(*w, "DGComDes"), QStringList{});

    // A modal dialog holds up the caller until it closes, so the handler that plays the user is
    // queued before the action that opens it. It picks the company, presses OK and hands back the
    // dialog's result.
    p.modalHandlers.push_back([](QDialog& d) {
        testsupport::pickItem(d.findChild<QComboBox*>("CmbSoc"), "A doua SRL");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        return d.result();
    });
    w->findChild<QAction*>("Setari")->trigger();
    QCOMPARE(p.modals, QStringList{"frmPSetari"});
    db::Query stored(t.fixture(), "SELECT societate FROM PSetari WHERE utiliz=?");
    QVERIFY(stored.exec({"ADMIN"}).next());
    // Read from the database, so the choice was saved and not just shown. Trimmed, so that padding
    // in the column does not count.
    QCOMPARE(stored.text(0).trimmed(), QStringLiteral("S2"));
    // Shown at once, not at the window's next opening.
    QCOMPARE(w->company(), QStringLiteral("S2"));
    QCOMPARE(companies->currentText(), QStringLiteral("A doua SRL"));
    QCOMPARE(text(*w, "TxtSoc"), QStringLiteral("S2"));
    // The queue follows the new company without a choice in the window's own company box.
    QCOMPARE(numbers(*w, "DGComDes"), QStringList{"301"});
    QCOMPARE(w->year(), QStringLiteral("2026"));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// Takes the proof file and the order sheet through one window, with report requests caught by a
// handler of the test instead of being shown or printed.
void TstExecutie::theProofAndTheOrderSheetTakeTheShownOrder()
{
    TestDb t;
    prodtest::prepare(t);
    QTemporaryDir root;
    // Points the storage folder into the temporary directory, which is removed with root at the
    // end of the test.
    settings::write("Disc", root.filePath("disc"));
    const QString source = root.filePath("schita.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source));
    ScriptedPrompter p;
    std::vector<report::Request> sent;
    // The handler captures this by reference, so changing it between two presses changes what the
    // next report is said to have done.
    report::Outcome outcome = report::Outcome::Previewed;
    const report::Handler previous = report::setHandler([&](const report::Request& r, QWidget*) {
        sent.push_back(r);
        return report::Result{outcome, {}};
    });
    // A failed check returns early, and the handler refers to locals of this function. The guard
    // puts the previous handler back on every way out, before sent and outcome are destroyed.
    auto restore = qScopeGuard([&] { report::setHandler(previous); });
    auto w = openWindow();
    // Nothing shown: said, nothing asked.
    QTest::mouseClick(w->findChild<QPushButton*>("CmdDiag"), Qt::LeftButton);
    QCOMPARE(p.texts(), QStringList{production::kSelectOrder});
    // The missing order is noticed before the file dialog, which never opened.
    QCOMPARE(p.openDialogs, 0);
    // A cancelled dialog keeps the box; a chosen file is the order's proof and the box's path.
    clickOrder(*w, "DGComDes", 101);
    // With no file queued in openFiles the dialog counts as cancelled, and the box keeps the 0 it
    // held.
    QTest::mouseClick(w->findChild<QPushButton*>("CmdDiag"), Qt::LeftButton);
    QCOMPARE(text(*w, "TxtDesignFisDes"), QStringLiteral("0"));
    p.openFiles = {source};
    QTest::mouseClick(w->findChild<QPushButton*>("CmdDiag"), Qt::LeftButton);
    QCOMPARE(text(*w, "TxtDesignFisDes"), source);
    // The box shows the path of the source, while the proof itself lies at a path worked out from
    // the order's key.
    QVERIFY(QFile::exists(production::proofPath(order(101).key())));
    // "Portret" turns to "Vedere" and back.
    QCheckBox* portrait = check(*w, "Chk2");
    QTest::mouseClick(portrait, Qt::LeftButton);
    QCOMPARE(portrait->text(), QStringLiteral("Vedere"));
    QTest::mouseClick(portrait, Qt::LeftButton);
    QCOMPARE(portrait->text(), QStringLiteral("Portret"));
    // The order sheet of the order shown, an order of 2025 from production: on screen it marks
    // nothing; printed it marks that order, which its queue shows.
    clickOrder(*w, "DGComProd", 202);
    // Ticked for the first sheet and unticked for the second, so the same button sends first a
    // preview, then a print.
    QTest::mouseClick(check(*w, "CkEcran"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>("CmdTiparire"), Qt::LeftButton);
    QTest::mouseClick(check(*w, "CkEcran"), Qt::LeftButton);
    outcome = report::Outcome::Printed;
    QTest::mouseClick(w->findChild<QPushButton*>("CmdTiparire"), Qt::LeftButton);
    QCOMPARE(sent.size(), size_t(2));
    for (const report::Request& r : sent) {
        const auto* sheet = r.get_if<reports::FrontSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->kind, reports::FrontSheet::Kind::Production);
        // The year is that of the order shown, not the window's 2026; the number alone would not
        // tell the two apart.
        QCOMPARE(sheet->year, QStringLiteral("2025"));
        QCOMPARE(sheet->number, qint64(202));
    }
    QCOMPARE(sent[0].as<reports::FrontSheet>().to.output, report::Output::Preview);
    QCOMPARE(sent[1].as<reports::FrontSheet>().to.output, report::Output::Print);
    // The first count covers the whole table and the next one 202. Both being 1 means that no
    // other order was marked.
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi_supliment WHERE tiparit='D'"), 1);
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi_supliment WHERE tiparit='D' AND nr_com=202"), 1);
    const int row = numbers(*w, "DGComProd").indexOf("202");
    // Read from the queue on screen, with no company chosen again in between, so the mark reached
    // the shown row as well as the table.
    QCOMPARE(queue(*w, "DGComProd")->model()->index(row, 11).data().toString(), QStringLiteral("D"));
}

// The keys depend on a list being chosen, not on an order being loaded: no order is clicked in
// this test.
void TstExecutie::aListChosenEnablesItsKeys()
{
    TestDb t;
    prodtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    for (const char* k : {"Afisare", "Imprimare", "Salvare", "Adaugare", "Stergere"}) QVERIFY(!key(*w, k)->isEnabled());
    testsupport::pickItem(w->findChild<QComboBox*>("CmDesRap"), "Machetare in curs");
    QVERIFY(key(*w, "Afisare")->isEnabled());
    QVERIFY(key(*w, "Imprimare")->isEnabled());
    // Each key sends the chosen list for the window's own company and year, shown or printed.
    std::vector<report::Request> sent;
    const report::Handler previous = report::setHandler([&](const report::Request& r, QWidget*) {
        sent.push_back(r);
        return report::Result{report::Outcome::Previewed, {}};
    });
    auto restore = qScopeGuard([&] { report::setHandler(previous); });
    key(*w, "Afisare")->trigger();
    // The design list was chosen before this one, and the print below has to carry the later
    // choice.
    testsupport::pickItem(w->findChild<QComboBox*>("CmbProdRap"), "Lucrari de executat");
    key(*w, "Imprimare")->trigger();
    QCOMPARE(sent.size(), size_t(2));
    // A reference into the vector, taken after the last key press; a further request could move
    // the elements and leave it dangling.
    const auto& design = sent[0].as<production::WorkList>();
    QCOMPARE(design.kind, production::WorkList::Kind::InDesign);
    QCOMPARE(design.to.output, report::Output::Preview);
    QCOMPARE(design.company, w->company());
    QCOMPARE(design.year, w->year());
    // The second request is the production list: the latest choice replaced the design list.
    QCOMPARE(sent[1].as<production::WorkList>().kind, production::WorkList::Kind::ToProduce);
    QCOMPARE(sent[1].as<production::WorkList>().to.output, report::Output::Print);
    QVERIFY(p.texts().isEmpty());
}

// Supplies main() with the QApplication that widgets need and runs the test slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstExecutie)
#include "tst_executie.moc"
