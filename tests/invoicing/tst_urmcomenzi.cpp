// The order invoicing window worked as the office does, on the engine under test: opened from the
// CRM hub, the orders' filters and sorts, orders ticked and invoiced, a line typed and changed, a
// deletion answered both ways, a printed invoice that stays as printed, a save refused because
// another workstation changed the invoice, the reports, and what assistive tools read.

#include "InvoiceWindowFixture.h"
#include "FollowUpWork.h"
#include "CrmFixture.h"
#include "Picking.h"
#include "ReportRequests.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "crm/frmCRM.h"
#include "invoicing/frmUrmComenzi.h"
#include "kavro/Windows.h"
#include "platform/Db.h"
#include "reports/InvoicingRequests.h"
#include "shell/Launchers.h"
#include "values/Values.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace invtest::work;
using testsupport::TestDb;

namespace {

// Finds the list by object name on each call, so nothing is held that could outlive the window.
// The pointer belongs to the window, and it is null if the name no longer matches, which the
// callers don't check.
QTableView* orders(QWidget& w)
{
    return w.findChild<QTableView*>("LVComenzi");
}

// The orders list as shown: one column, top to bottom.
QStringList column(QWidget& w, int c = 0)
{
    return listColumn(orders(w), c);
}

// The user clicks the order's row.
void clickOrder(QWidget& w, qint64 number)
{
    // Column 0 holds the order number as text. The row is looked up afresh because a sort, a
    // filter or a save moves the orders about.
    const int row = column(w).indexOf(QString::number(number));
    // A QFAIL here would only leave this helper and let the test carry on with row -1; qFatal ends
    // the whole run and names the order.
    if (row < 0) qFatal("order %lld not listed", number);
    QTableView* v = orders(w);
    // visualRect gives viewport coordinates, so the row has to be scrolled into view first or the
    // click would land outside it. Column 1 is clicked because the tick box is in column 0, and
    // picking must not tick.
    v->scrollTo(v->model()->index(row, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 1)).center());
}

// The user picks the order and ticks it.
void tickOrder(QWidget& w, qint64 number)
{
    // The click comes first: it picks the order and scrolls its row into view, which the rectangle
    // used for the tick depends on.
    clickOrder(w, number);
    const int row = column(w).indexOf(QString::number(number));
    clickTick(orders(w), orders(w)->visualRect(orders(w)->model()->index(row, 0)));
}

// The user picks the invoice and ticks it.
void tickInvoice(QWidget& w, const QString& number)
{
    // The invoice number is in column 2. This click makes the invoice the tree's current item, and
    // the tick below is aimed at that item.
    clickTreeRow(w, "LVFacturi", number, 2);
    QTreeWidget* t = tree(w, "LVFacturi");
    clickTick(t, t->visualItemRect(t->currentItem()));
}

// Fixes the window type for the fixture's template. The tests declare the result after the
// database and the prompter, so it is destroyed before both, also when a failed check leaves the
// test early.
std::unique_ptr<frmUrmComenzi> openWindow()
{
    return invtest::work::openWindow<frmUrmComenzi>();
}

}  // namespace

// Each test builds its own TestDb and fills it with invtest::prepare, so the tests can run alone
// or in any order. The numbers expected throughout (orders 101 to 104 and 201, invoice 50, first
// new invoice 100) rest on that starting data.
class TstUrmComenzi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Qt Test calls this before each test and before each row of a data-driven one. The session is
    // global to the process, and theHubOpensOneWindow checks that it was not written, so it must
    // start from a known state.
    void init()
    {
        Module1::resetSession();
        launchers::clear();
    }
    // Runs even when a failed check has returned from the test early. It also closes windows that
    // no unique_ptr holds, such as the one opened from the hub.
    void cleanup()
    {
        closeAll<frmUrmComenzi>();
        launchers::clear();
    }

    void theHubOpensOneWindow();
    void filtersAndHeaderSorts();
    void pickingAnOrderShowsItsClientAndBilling();
    void twoTickedOrdersMakeOneInvoice();
    void theHeaderAloneAndItsFirstLineProposed();
    void aLineTypedAndChanged();
    void aPaidInvoicesLineFollowsWhatWasReceived();
    void editRulesWhileTyping_data();
    void editRulesWhileTyping();
    void aDeletionAnsweredBothWays();
    void aPrintedInvoiceStaysAsPrinted();
    void aStaleSaveIsRefused();
    void anOrderBilledOnAnotherWorkstationIsAskedFor_data();
    void anOrderBilledOnAnotherWorkstationIsAskedFor();
    void dateBoxesRefuseWhatIsNoDate();
    void theReportsGoToTheEngine();
};

// Opens the window by its hub button instead of directly, with openFromHub setting w through a
// reference. The title, the company and the untouched session are then checked, and last that the
// exit action closes the window.
void TstUrmComenzi::theHubOpensOneWindow()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    frmUrmComenzi* w = nullptr;
    openFromHub("CmdUrmComenzi", QStringLiteral("Facturare comenzi"), w);
    QVERIFY(w);
    // The title is compared in full, so the runs of 40 and 100 blanks are part of what must stay
    // the same.
    QCOMPARE(w->windowTitle(), "CRM" + QString(40, ' ') + "Facturare comenzi" + QString(100, ' ') +
                                   "Exercitiul financiar 2026");
    QCOMPARE(w->company(), QStringLiteral("S1"));
    // These helpers give back the offenders, not a yes or no. Comparing with an empty result makes
    // a failure print which controls or columns are wrong.
    QCOMPARE(testsupport::unnamedControls(*w), QStringList());
    QCOMPARE(testsupport::numberedColumns(*w).join(", "), QString());
    QCOMPARE(testsupport::tooLarge(*w), QString());
    // The window's own company and year: nothing of the session was written.
    QCOMPARE(Module1::Client_curent, QString());
    w->findChild<QAction*>("Iesire")->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w->isVisible());
}

// Follows the list through its three filters and then four header clicks in a row. The expected
// orders build on one another, since the sort direction carries over from click to click.
void TstUrmComenzi::filtersAndHeaderSorts()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    QCOMPARE(QApplication::focusWidget(), w->findChild<QComboBox*>("CmbSocietate"));
    // Not invoiced, every year, newest first; the client named in the order's own year, its
    // code where that year has no such client.
    QCOMPARE(column(*w), (QStringList{"102", "103", "101", "201"}));
    QCOMPARE(column(*w, invoicing::kOrderClient), (QStringList{"Agentia Alfa", "Beta", "Agentia Alfa", "20"}));
    // Builds the four expected cells: a list of four equal names, cut to its first three, with
    // ADMIN added for the last row, order 201.
    QCOMPARE(column(*w, invoicing::kOrderAgent), (QStringList(4, "Ionescu Dan").mid(0, 3) << "ADMIN"));
    QCOMPARE(column(*w, invoicing::kOrderDate).first(), QStringLiteral("12.03.2026"));
    option(*w, "OptCom_1");
    QCOMPARE(column(*w), QStringList{"104"});
    // The third filter adds the invoiced order 104 but does not list 201, the order of 2025 that
    // the first filter shows.
    option(*w, "OptCom_2");
    QCOMPARE(column(*w), (QStringList{"102", "103", "101", "104"}));
    option(*w, "OptCom_0");
    // A header sorts by the value: quantities as numbers (2 before 100), then the other way.
    QHeaderView* h = orders(*w)->horizontalHeader();
    // The first click sorts upwards. The direction then turns with each click whatever the column:
    // quantity up, date down, value up, number down.
    clickHeader(h, invoicing::kOrderQuantity);
    QCOMPARE(column(*w), (QStringList{"201", "103", "101", "102"}));
    // One direction per list: another column's click turns it too.
    clickHeader(h, invoicing::kOrderDate);
    QCOMPARE(column(*w), (QStringList{"102", "103", "101", "201"}));
    clickHeader(h, invoicing::kOrderValue);
    QCOMPARE(column(*w), (QStringList{"101", "102", "201", "103"}));
    // Ticks stay with their orders through a sort.
    tickOrder(*w, 102);
    // This sort moves order 102 from the second row to the third. A tick kept by row number would
    // now stand on 103, so the check on tickedOrders proves that it follows the order's key.
    clickHeader(h, invoicing::kOrderNr);
    QCOMPARE(column(*w), (QStringList{"201", "103", "102", "101"}));
    QCOMPARE(w->tickedOrders(), QList<documents::DocumentKey>{invtest::key(102)});
    // The prompter records the messages the window gives. An empty record means the whole test ran
    // without one, and a failure prints their texts.
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// Clicks three orders in turn and checks that the client, the billing company, the series with its
// next number and the invoice tree follow the order picked.
void TstUrmComenzi::pickingAnOrderShowsItsClientAndBilling()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    // Nothing can be added until an order is picked; the same key is checked again as enabled
    // after the click on 102.
    QVERIFY(!key(*w, "Adaugare")->isEnabled());
    clickOrder(*w, 102);
    QCOMPARE(text(*w, "TxtClient"), QStringLiteral("10"));
    QCOMPARE(text(*w, "TxtClientDen"), QStringLiteral("Agentia Alfa"));
    QCOMPARE(text(*w, "TxtComision"), QStringLiteral("5"));
    QVERIFY(w->findChild<QCheckBox*>("CkInreg")->isChecked());
    QCOMPARE(text(*w, "TxtSocFact"), QStringLiteral("S1"));
    QCOMPARE(w->findChild<QComboBox*>("CmbSocFact")->currentText(), QStringLiteral("Prima SRL"));
    QCOMPARE(w->findChild<QComboBox*>("CmbSerDocF")->currentText(), QStringLiteral("A"));
    // The series never used gives its start number.
    QCOMPARE(text(*w, "TxtNrDocF"), QStringLiteral("100"));
    QVERIFY(key(*w, "Adaugare")->isEnabled());
    QCOMPARE(tree(*w, "LVFacturi")->topLevelItemCount(), 0);
    // An order of 2025 reads its billing company by its own key.
    clickOrder(*w, 201);
    // The client of order 201 has no record in 2025, so the name is emptied and the commission
    // drops to 0. What order 102 left in the boxes, Agentia Alfa and 5, must not remain.
    QCOMPARE(text(*w, "TxtClientDen"), QString());
    QCOMPARE(text(*w, "TxtComision"), QStringLiteral("0"));
    QCOMPARE(text(*w, "TxtSocFact"), QStringLiteral("S1"));
    // The invoiced order lists the invoice that bills it.
    option(*w, "OptCom_1");
    clickOrder(*w, 104);
    QCOMPARE(treeColumn(*w, "LVFacturi", 2), QStringList{"50"});
    QCOMPARE(treeColumn(*w, "LVFacturi", 9), QStringList{"D"});
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// Goes the usual way: tick the orders, F2 to start an invoice, fill in the dates, F7 to save. It
// then checks the stored rows and what the window shows afterwards.
void TstUrmComenzi::twoTickedOrdersMakeOneInvoice()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    tickOrder(*w, 101);
    tickOrder(*w, 102);
    press(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxtDataDocF"));
    QCOMPARE(text(*w, "TxtDataDocF"), core::dateToText(QDate::currentDate()));
    // typeOver works on the box that has the focus, so the focus check above also guards this
    // step. Today's date was proposed there and is replaced.
    typeOver("15.03.2026");
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmbSerDocF"));
    typeInto(*w, "TxtDataScF", "15.04.2026");
    QVERIFY(key(*w, "Salvare")->isEnabled());
    press(Qt::Key_F7);
    // The number given is named.
    QCOMPARE(p.texts(), QStringList{"Factura a fost adaugata cu numarul A 100."});
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE nr_doc='100' AND client='10' AND agent='5'"), 1);
    // One header is stored, with one reference and one line for each of the two orders.
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi_ref WHERE nr_doc='100'"), 2);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi_poz WHERE nr_doc='100'"), 2);
    // The orders are worth 10 and 25, together 35. VAT at 19% is 1.9 + 4.75 = 6.65, which gives
    // 41.65.
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("41.65"));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE factura='D' AND nr_com IN (101, 102)"), 2);
    // Gone from the orders not invoiced; the picked order's invoices list it.
    QCOMPARE(column(*w), (QStringList{"103", "201"}));
    QCOMPARE(treeColumn(*w, "LVFacturi", 2), QStringList{"100"});
    QCOMPARE(treeColumn(*w, "LVFacturi", 5), QStringList{"41.65"});
    // After the save the header boxes are empty, the save key is off and the ticks are gone, so a
    // second F7 has nothing left to store.
    QCOMPARE(text(*w, "TxtDataDocF"), QString());
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    QVERIFY(w->tickedOrders().isEmpty());
    // The next one gets the next number.
    clickOrder(*w, 103);
    // This 101 is an invoice number, the one after 100, and has nothing to do with order 101.
    QCOMPARE(text(*w, "TxtNrDocF"), QStringLiteral("101"));
}

// Covers the two warnings for a missing tick, then an invoice whose only line is deleted and
// proposed again. The steps share one database, so the header saved first takes number 100 and the
// invoice with a line becomes 101.
void TstUrmComenzi::theHeaderAloneAndItsFirstLineProposed()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    // The order is only picked, not ticked. That is enough to start an invoice header, but gives
    // it no order to bill.
    clickOrder(*w, 102);
    press(Qt::Key_F2);
    // No order ticked: said, and the header can still be saved alone.
    QCOMPARE(p.texts(), QStringList{"Nu este bifata nici o comanda!"});
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM   Urmarire comenzi"));
    QVERIFY(key(*w, "Salvare")->isEnabled());
    press(Qt::Key_F7);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE nr_doc='100'"), 1);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi_ref WHERE nr_doc='100'"), 0);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi_poz WHERE nr_doc='100'"), 0);
    // Lines with no invoice ticked: said, nothing to save.
    p.shown.clear();
    // OptUrm_1 turns the add, delete and save keys from the invoice to its lines; OptUrm_0 turns
    // them back.
    option(*w, "OptUrm_1");
    press(Qt::Key_F2);
    QCOMPARE(p.texts(), QStringList{"Nu este bifata nici o factura!"});
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    // The order invoiced at the rate 4.2: 100 worth 25 make a line of 105 and 19.95.
    option(*w, "OptUrm_0");
    tickOrder(*w, 102);
    press(Qt::Key_F2);
    typeInto(*w, "TxtCursF", "4.2");
    press(Qt::Key_F7);
    // 25 x 4.2 = 105, VAT at 19% is 19.95, and together they make 124.95.
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='101'"), QStringLiteral("124.95"));
    // Its only line deleted, the first line is proposed again from the order.
    p.shown.clear();
    clickTreeRow(*w, "LVFacturi", "101", 2);
    // Chosen before F3, so that the key deletes the line and leaves the invoice itself in place
    // with a total of 0.
    option(*w, "OptUrm_1");
    clickTreeRow(*w, "LVPozitii", "1");
    // The answer has to be queued before the key is pressed, because the question is asked and
    // answered while the key is being handled.
    p.answers = {ui::Answer::Yes};
    press(Qt::Key_F3);
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='101'"), QStringLiteral("0"));
    // One row only: the header saved alone as 100 has no reference to order 102, so it is not
    // among that order's invoices.
    QCOMPARE(treeColumn(*w, "LVFacturi", 5), QStringList{"0"});
    tickInvoice(*w, "101");
    press(Qt::Key_F2);
    // The deletion question is still the only text recorded, so the F2 just pressed gave no
    // warning: the invoice was ticked.
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxtNrCrtR"));
    QCOMPARE(text(*w, "TxtNrCrtR"), QStringLiteral("1"));
    QCOMPARE(text(*w, "TxtDenR"), QStringLiteral("Lucrare 102"));
    QCOMPARE(text(*w, "TxtCantR"), QStringLiteral("100"));
    // The unit price comes from the converted value: 105 / 100 pieces = 1.05.
    QCOMPARE(text(*w, "TxtPretR"), QStringLiteral("1.05"));
    QCOMPARE(text(*w, "TxtValR"), QStringLiteral("105"));
    QCOMPARE(text(*w, "TxtCotaR"), QStringLiteral("19"));
    QCOMPARE(text(*w, "TxtTvaR"), QStringLiteral("19.95"));
    press(Qt::Key_F7);
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='101'"), QStringLiteral("124.95"));
    QCOMPARE(treeColumn(*w, "LVPozitii", 5), QStringList{"105"});
    QCOMPARE(treeColumn(*w, "LVFacturi", 5), QStringList{"124.95"});
    QCOMPARE(text(*w, "TxtTotF"), QStringLiteral("124.95"));
}

// Adds a second line by keyboard alone, changes its quantity, then tries to give it the number of
// the first line. The invoice total is checked after each save.
void TstUrmComenzi::aLineTypedAndChanged()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    tickOrder(*w, 101);
    press(Qt::Key_F2);
    press(Qt::Key_F7);
    p.shown.clear();
    // Once invoiced, order 101 has left the default list, so the filter is changed before it can
    // be clicked.
    option(*w, "OptCom_1");
    clickOrder(*w, 101);
    clickTreeRow(*w, "LVFacturi", "100", 2);
    QCOMPARE(treeColumn(*w, "LVPozitii", 0), QStringList{"1"});
    option(*w, "OptUrm_1");
    tickInvoice(*w, "100");
    press(Qt::Key_F2);
    // The invoice has a line: only the rate is proposed.
    QCOMPARE(text(*w, "TxtNrCrtR"), QString());
    QCOMPARE(text(*w, "TxtCotaR"), QStringLiteral("19"));
    // The text goes to whichever box has the focus, so this also fixes the Tab order: line number,
    // description, unit, quantity, price. A box added between them would shift all that follows.
    QTest::keyClicks(QApplication::focusWidget(), "2");
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Transport");
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "BUC");
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "3");
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "2.5");
    // 3 x 2.5 = 7.5. VAT at 19% is 1.425, shown as 1.42.
    QCOMPARE(text(*w, "TxtValR"), QStringLiteral("7.5"));
    QCOMPARE(text(*w, "TxtTvaR"), QStringLiteral("1.42"));
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Line 1: 10 and 1.9; line 2: 7.5 and 1.42.
    QCOMPARE(stored(t, "SELECT valoare FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("17.5"));
    // 17.5 plus VAT of 1.9 + 1.42 = 3.32 gives 20.82. The total adds up the rounded VAT of the
    // lines.
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("20.82"));
    QCOMPARE(treeColumn(*w, "LVFacturi", 5), QStringList{"20.82"});
    QCOMPARE(treeColumn(*w, "LVPozitii", 0), (QStringList{"1", "2"}));
    // The line picked and its quantity changed.
    clickTreeRow(*w, "LVPozitii", "2");
    QCOMPARE(text(*w, "TxtValR"), QStringLiteral("7.5"));
    QVERIFY(key(*w, "Salvare")->isEnabled());
    typeInto(*w, "TxtCantR", "2");
    // Changing the quantity works out the value and VAT again before any save: 2 x 2.5 = 5, and
    // 19% of it is 0.95.
    QCOMPARE(text(*w, "TxtValR"), QStringLiteral("5"));
    QCOMPARE(text(*w, "TxtTvaR"), QStringLiteral("0.95"));
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "SELECT cantitate FROM RFacturi_poz WHERE nr_doc='100' AND nr_crt=2"), QStringLiteral("2"));
    // 10 + 1.9 for the first line and 5 + 0.95 for the second.
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("17.85"));
    QCOMPARE(text(*w, "TxtTotF"), QStringLiteral("17.85"));
    // A number another line has is refused; what was typed stays.
    clickTreeRow(*w, "LVPozitii", "2");
    typeInto(*w, "TxtNrCrtR", "1");
    press(Qt::Key_F7);
    // One message is expected, whatever its wording. Two lines in the table afterwards show that
    // the first was neither replaced nor joined by a third.
    QCOMPARE(p.shown.size(), size_t(1));
    QCOMPARE(text(*w, "TxtNrCrtR"), QStringLiteral("1"));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi_poz WHERE nr_doc='100'"), 2);
}

void TstUrmComenzi::aPaidInvoicesLineFollowsWhatWasReceived()
{
    // Invoice 100 of order 101 (10 and 1.9) paid in full elsewhere; its line's quantity raised and
    // put back: unpaid while what was received falls short of the total, paid again once it covers it.
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    tickOrder(*w, 101);
    press(Qt::Key_F2);
    press(Qt::Key_F7);
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("11.9"));
    // The payment is written straight to the tables, standing in for work done outside this
    // window.
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client) "
                 "VALUES ('S1', '2026', 'OP', ?, 'P', '1', 11.9, '10')")
        .exec({QDate(2026, 3, 20)});
    // The invoice's date, series, number and total are copied from its own row. Its date is the
    // day the test runs, so it could not be written here as a fixed value.
    db::Query(f, "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, fserie_doc, fnr_doc, suma) "
                 "SELECT societate, ex_fin, 'OP', ?, 'P', '1', data_doc, serie_doc, nr_doc, total FROM RFacturi WHERE nr_doc='100'")
        .exec({QDate(2026, 3, 20)});
    db::Query(f, "UPDATE RFacturi SET plata='D' WHERE nr_doc='100'").exec();
    p.shown.clear();
    option(*w, "OptCom_1");
    clickOrder(*w, 101);
    clickTreeRow(*w, "LVFacturi", "100", 2);
    option(*w, "OptUrm_1");
    clickTreeRow(*w, "LVPozitii", "1");
    typeInto(*w, "TxtCantR", "6");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Twice the quantity makes 20 + 3.8 = 23.8, more than the 11.9 received, so the paid mark goes
    // to N. A unit price cut to 3.33 would give 19.98 and miss this total.
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("23.8"));
    QCOMPARE(stored(t, "SELECT plata FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("N"));
    clickTreeRow(*w, "LVPozitii", "1");
    typeInto(*w, "TxtCantR", "3");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Back at 3 the total is 11.9 again. The payment of 11.9 covers it exactly, and equal amounts
    // count as paid.
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("11.9"));
    QCOMPARE(stored(t, "SELECT plata FROM RFacturi WHERE nr_doc='100'"), QStringLiteral("D"));
}

// Each row gives what is typed and what the value and VAT boxes must then show. The columns are
// read by name in editRulesWhileTyping, so both functions change together.
void TstUrmComenzi::editRulesWhileTyping_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("value");  // typed after the others, or nothing
    QTest::addColumn<QString>("shownValue");
    QTest::addColumn<QString>("vat");
    QTest::newRow("3 x 2.5 at 19") << "3" << "2.5" << "19" << "" << "7.5" << "1.42";
    // 2 x 0.125 = 0.25, and 9% of it is 0.0225, shown as 0.02.
    QTest::newRow("2 x 0.125 at 9") << "2" << "0.125" << "9" << "" << "0.25" << "0.02";
    QTest::newRow("a typed value renews only the VAT") << "3" << "2.5" << "19" << "100" << "100" << "19";
    // An empty quantity counts as zero, so value and VAT show 0 and not an empty box.
    QTest::newRow("no quantity") << "" << "2.5" << "19" << "" << "0" << "0";
}

// Uses the panel on its own, with no window or database, so only the arithmetic between its boxes
// is tested.
void TstUrmComenzi::editRulesWhileTyping()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, value);
    QFETCH(QString, shownValue);
    QFETCH(QString, vat);
    invoicing::InvoicePanel panel;
    panel.show();
    // The rate goes in first, so that it is already there when the quantity and price typed next
    // bring up a value to tax.
    QTest::keyClicks(panel.TxtCotaR, rate);
    QTest::keyClicks(panel.TxtCantR, quantity);
    QTest::keyClicks(panel.TxtPretR, price);
    if (!value.isEmpty()) {
        // The box already holds the calculated value. Without clearing it, 100 would be typed onto
        // the end of 7.5.
        panel.TxtValR->clear();
        QTest::keyClicks(panel.TxtValR, value);
    }
    QCOMPARE(panel.TxtValR->text(), shownValue);
    QCOMPARE(panel.TxtTvaR->text(), vat);
    // The calculation runs one way. With 100 typed as the value, quantity and price stay 3 and 2.5
    // although they no longer multiply to it.
    QCOMPARE(panel.TxtCantR->text(), quantity);
    QCOMPARE(panel.TxtPretR->text(), price);
}

// Invoices two orders together and then deletes the invoice twice, answering No and then Yes, so
// both orders have to be released by one deletion.
void TstUrmComenzi::aDeletionAnsweredBothWays()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    tickOrder(*w, 101);
    tickOrder(*w, 102);
    press(Qt::Key_F2);
    press(Qt::Key_F7);
    p.shown.clear();
    option(*w, "OptCom_1");
    clickOrder(*w, 101);
    clickTreeRow(*w, "LVFacturi", "100", 2);
    QVERIFY(key(*w, "Stergere")->isEnabled());
    p.answers = {ui::Answer::No};
    press(Qt::Key_F3);
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM Stergere inregistrari"));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE nr_doc='100'"), 1);
    // Answering No also empties the boxes and drops the selection, which is why the invoice is
    // clicked again before the second attempt.
    QCOMPARE(text(*w, "TxtDataDocF"), QString());
    QVERIFY(!key(*w, "Stergere")->isEnabled());
    QVERIFY(key(*w, "Adaugare")->isEnabled());
    clickTreeRow(*w, "LVFacturi", "100", 2);
    p.answers = {ui::Answer::Yes};
    press(Qt::Key_F3);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE nr_doc='100'"), 0);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi_poz WHERE nr_doc='100'"), 0);
    // Both orders go back to N, not only 101, the one picked in the list.
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE factura='N' AND nr_com IN (101, 102)"), 2);
    // Out of the invoiced orders; 104 keeps its own invoice.
    QCOMPARE(column(*w), QStringList{"104"});
    QCOMPARE(tree(*w, "LVFacturi")->topLevelItemCount(), 0);
}

// Uses invoice 50 from the starting data, which bills order 104, and tries to change it both as an
// invoice and through its line.
void TstUrmComenzi::aPrintedInvoiceStaysAsPrinted()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    option(*w, "OptCom_1");
    clickOrder(*w, 104);
    option(*w, "OptUrm_1");
    clickTreeRow(*w, "LVFacturi", "50", 2);
    // Loaded to be read and reprinted, nothing to change.
    QCOMPARE(text(*w, "TxtTotF"), QStringLiteral("238"));
    // Picking the invoice moved the choice from OptUrm_1 back to OptUrm_0, so OptUrm_1 has to be
    // chosen again below before the line is picked.
    QVERIFY(w->findChild<QRadioButton*>("OptUrm_0")->isChecked());
    for (const char* k : {"Adaugare", "Stergere", "Salvare"}) QVERIFY(!key(*w, k)->isEnabled());
    option(*w, "OptUrm_1");
    clickTreeRow(*w, "LVPozitii", "1");
    QCOMPARE(text(*w, "TxtDenR"), QStringLiteral("Lucrare 104"));
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    QVERIFY(!key(*w, "Stergere")->isEnabled());
    // Text is typed into the quantity all the same, and F7 must do nothing with it: the stored
    // quantity stays 10 and no message appears.
    typeInto(*w, "TxtCantR", "1");
    press(Qt::Key_F7);
    QCOMPARE(stored(t, "SELECT cantitate FROM RFacturi_poz WHERE nr_doc='50'"), QStringLiteral("10"));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

// The order of steps is the test: the window loads the invoice, the row changes in the database,
// and only then does the window save.
void TstUrmComenzi::aStaleSaveIsRefused()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    tickOrder(*w, 101);
    press(Qt::Key_F2);
    press(Qt::Key_F7);
    p.shown.clear();
    option(*w, "OptCom_1");
    clickOrder(*w, 101);
    clickTreeRow(*w, "LVFacturi", "100", 2);
    // Another workstation moves the due date meanwhile.
    db::Query(t.fixture(), "UPDATE RFacturi SET data_scad=? WHERE nr_doc='100'").exec({QDate(2026, 9, 1)});
    typeInto(*w, "TxtDataScF", "01.10.2026");
    press(Qt::Key_F7);
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    // The other workstation's date is still stored, so the refused save wrote nothing over it.
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE nr_doc='100' AND data_scad='2026-09-01'"), 1);
    // What was typed stays.
    QCOMPARE(text(*w, "TxtDataScF"), QStringLiteral("01.10.2026"));
    QVERIFY(key(*w, "Salvare")->isEnabled());
}

void TstUrmComenzi::anOrderBilledOnAnotherWorkstationIsAskedFor_data()
{
    QTest::addColumn<QString>("filter");         // the orders both workstations list
    QTest::addColumn<qint64>("order");
    QTest::addColumn<bool>("tickedFirst");       // the office ticked it before the agent saved
    QTest::addColumn<bool>("agentBillsIt");
    QTest::addColumn<bool>("stillWanted");       // the office's answer
    QTest::addColumn<QString>("asked");          // %1: today; "" when nothing is asked
    QTest::addColumn<QStringList>("invoices");   // the numbers billing the order afterwards
    // %1 stays open here and is filled with today's date in the test, because the agent's invoice
    // keeps the date proposed for it.
    const QString on101 = "Comanda nr. 101 din 10.03.2026 a fost facturata intre timp pe factura A 100 din %1.\n"
                          "O adaugati si pe aceasta factura?";
    QTest::newRow("listed uninvoiced, billed meanwhile: left out")
        << "OptCom_0" << qint64(101) << false << true << false << on101 << QStringList{"100"};
    QTest::newRow("listed uninvoiced, billed meanwhile: billed again on purpose")
        << "OptCom_0" << qint64(101) << false << true << true << on101 << QStringList{"100", "101"};
    // 104 is billed by A 50, which the office saw: only the agent's invoice is news.
    QTest::newRow("invoiced, billed again after the tick")
        << "OptCom_1" << qint64(104) << true << true << true
        << "Comanda nr. 104 din 01.02.2026 a fost facturata intre timp pe factura A 100 din %1.\n"
           "O adaugati si pe aceasta factura?"
        << QStringList{"50", "100", "101"};
    QTest::newRow("invoiced, billed again knowingly: nothing to ask")
        << "OptCom_1" << qint64(104) << true << false << true << "" << QStringList{"50", "100"};
}

// Two workstations list the same order; the agent invoices it on one, the office, its list not
// read again, on the other.
void TstUrmComenzi::anOrderBilledOnAnotherWorkstationIsAskedFor()
{
    QFETCH(QString, filter);
    QFETCH(qint64, order);
    QFETCH(bool, tickedFirst);
    QFETCH(bool, agentBillsIt);
    QFETCH(bool, stillWanted);
    QFETCH(QString, asked);
    QFETCH(QStringList, invoices);
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    // Both windows are opened and filtered before anyone invoices, so both lists show the order as
    // it was then.
    auto office = openWindow();
    option(*office, qPrintable(filter));
    auto agent = openWindow();
    option(*agent, qPrintable(filter));
    if (tickedFirst) tickOrder(*office, order);
    if (agentBillsIt) {
        // Key presses go to the active window, so the right one is brought forward before F2 and
        // F7, here and again for the office.
        QVERIFY(crmtest::showActive(*agent));
        tickOrder(*agent, order);
        press(Qt::Key_F2);
        press(Qt::Key_F7);
        QCOMPARE(p.texts(), QStringList{"Factura a fost adaugata cu numarul A 100."});
    }
    QVERIFY(crmtest::showActive(*office));
    if (!tickedFirst) tickOrder(*office, order);
    // The order is still in the office's list after the agent's save, which confirms that this
    // list was not read again.
    QVERIFY(column(*office).contains(QString::number(order)));
    // Both windows share one prompter, so the agent's message is dropped before the office begins.
    p.shown.clear();
    p.answers = {stillWanted ? ui::Answer::Yes : ui::Answer::No};
    press(Qt::Key_F2);
    press(Qt::Key_F7);
    QStringList said;
    if (!asked.isEmpty()) said << asked.arg(core::dateToText(QDate::currentDate()));
    // The last expected number is the office's own invoice: 101 when the agent took 100 first, 100
    // when the agent billed nothing. Left out, the order gives no such message, only the question.
    if (asked.isEmpty() || stillWanted) said << "Factura a fost adaugata cu numarul A " + invoices.last() + ".";
    QCOMPARE(p.texts(), said);
    if (!asked.isEmpty()) QCOMPARE(p.shown[0].buttons, ui::Buttons::YesNo);
    db::Query q(t.fixture(), "SELECT nr_doc FROM RFacturi_ref WHERE nr_com=?");
    q.exec({order});
    QList<int> billing;
    while (q.next()) billing << q.text(0).trimmed().toInt();
    // The query sets no order and the numbers are stored as text, where 100 would come before 50.
    // Sorting them as integers gives the order the data rows use.
    std::sort(billing.begin(), billing.end());
    QStringList numbers;
    for (int n : billing) numbers << QString::number(n);
    QCOMPARE(numbers, invoices);
    // Only the first data row comes here. The two invoices counted are number 50 from the starting
    // data and the agent's 100.
    if (!stillWanted) {
        // Nothing saved; left out: unticked, the list read again without it, the header still
        // to be saved.
        QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi"), 2);
        QVERIFY(office->tickedOrders().isEmpty());
        QVERIFY(!column(*office).contains(QString::number(order)));
        QVERIFY(key(*office, "Salvare")->isEnabled());
    }
}

void TstUrmComenzi::dateBoxesRefuseWhatIsNoDate()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    clickOrder(*w, 102);
    // Order 102 is picked but not ticked, so F2 gives its warning; the record is cleared to leave
    // only the date message.
    press(Qt::Key_F2);
    p.shown.clear();
    typeOver("31.02.2026");
    press(Qt::Key_Tab);
    // Waits for the message because it may come only once the event loop has run, after the Tab
    // key has been handled.
    QTRY_COMPARE(p.texts(), QStringList{"Data incorecta!"});
    QCOMPARE(p.shown[0].title, QStringLiteral("Data calendaristica"));
    // The wrong text is replaced by the date that stood there before, and the focus returns to the
    // box.
    QCOMPARE(text(*w, "TxtDataDocF"), core::dateToText(QDate::currentDate()));
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxtDataDocF"));
    // An empty box passes.
    p.shown.clear();
    typeInto(*w, "TxtDataScF", "");
    press(Qt::Key_Tab);
    // Gives a late message time to appear; checking at once could pass before it came.
    QTest::qWait(20);
    QVERIFY(p.shown.empty());
}

// Runs one report as registered at start-up, without a client, then collects the requests of all
// four to check what the window hands over.
void TstUrmComenzi::theReportsGoToTheEngine()
{
    TestDb t;
    invtest::prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    QVERIFY(!key(*w, "Afisare")->isEnabled());
    // The paid invoices' list without an order clicked, run as the program's start-up registers
    // it: the run asks for a client, nothing shown.
    kavro::registerWindows();
    testsupport::pickItem(w->findChild<QComboBox*>("CmbRap"), "Facturi achitate");
    QVERIFY(key(*w, "Afisare")->isEnabled());
    press(Qt::Key_F8);
    QCOMPARE(p.texts(), QStringList{"Pentru a preciza un client selectati o comanda!"});
    QVERIFY(p.modals.isEmpty());
    // Set up only now, so that the run above went through the registered launcher. From here on
    // the requests are gathered in sent.
    testsupport::ReportRequests<reports::OrdersAndInvoices> requests;
    const std::vector<report::Request>& sent = requests.sent;
    // Order 103 belongs to client 20, the client expected in the requests below.
    clickOrder(*w, 103);
    for (const char* r : {"Comenzi facturate", "Comenzi nefacturate", "Facturi achitate", "Facturi neachitate"}) {
        testsupport::pickItem(w->findChild<QComboBox*>("CmbRap"), r);
        key(*w, "Afisare")->trigger();
    }
    QCOMPARE(sent.size(), size_t(4));
    QStringList codes;
    for (const report::Request& r : sent) codes << r.code();
    // The codes follow the order of the names in the loop, so a report tied to the wrong name
    // shows up here.
    QCOMPARE(codes, (QStringList{"CF", "CN", "FP", "FN"}));
    const auto& cf = sent[0].as<reports::OrdersAndInvoices>();
    QCOMPARE(cf.company, QStringLiteral("S1"));
    QCOMPARE(cf.year, QStringLiteral("2026"));
    QCOMPARE(cf.client, QStringLiteral("20"));
    QCOMPARE(cf.to.output, report::Output::Preview);
    // The unpaid invoices' request has a type of its own, ClientInvoices, unlike the invoiced
    // orders' request read above as OrdersAndInvoices.
    QCOMPARE(sent[3].as<reports::ClientInvoices>().client, QStringLiteral("20"));
}

// Makes the main function with a QApplication, which widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and its generated code has to see
// the full class.
QTEST_MAIN(TstUrmComenzi)
#include "tst_urmcomenzi.moc"
