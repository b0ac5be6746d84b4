// The invoice follow-up window worked as the office does, on the engine under test: opened from
// the CRM hub, the invoices' filters and sorts, an unprinted invoice corrected and a printed one
// left as printed, a payment ticked, saved, changed and deleted, a receipt numbered (its number
// told when another workstation took the one shown), printed and previewed, the typed checks of
// the payment boxes, the reports, and what assistive tools read.

#include "InvoiceWindowFixture.h"
#include "FollowUpWork.h"
#include "CrmFixture.h"
#include "Picking.h"
#include "ReportRequests.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "crm/frmCRM.h"
#include "invoicing/Payments.h"
#include "invoicing/frmUrmFacturi.h"
#include "kavro/Windows.h"
#include "platform/Db.h"
#include "reports/InvoicingRequests.h"
#include "reports/Listare_document.h"
#include "reports/ReceiptPrintRequest.h"
#include "shell/Launchers.h"
#include "values/Values.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using invoicing::kFuAgent;
using invoicing::kFuClient;
using invoicing::kFuNumber;
using invoicing::kFuPaid;
using invoicing::kFuTotal;
using invoicing::kFuYear;
using namespace invtest::work;
using testsupport::TestDb;

namespace {

// Beside the office of InvoiceWindowFixture.h (its printed invoice A 50 of client 10, 238, not
// paid): S1 issues receipts of the series "R" (from 1) and "Q" (from 500); unprinted invoices of
// client 10: A 60 (100, by agent 5, one line of 10 x 10) and A 61 (150) of 2026, A 40 (80) of
// 2025; A 45 of client 20 (50) is paid.
void prepare(TestDb& t)
{
    invtest::prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSocietati SET plata_serie='R', plata_nr_inc='1', plata_nr_crt='0', plata_serie2='Q', "
                 "plata_nr_inc2='500', plata_nr_crt2='0', plata_serie3='', plata_nr_inc3='0', plata_nr_crt3='0' "
                 "WHERE societate='S1'")
        .exec();
    db::Query invoice(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, agent, "
                         "curs, soc_fact, valoare, valoare_tva, total, plata, tiparit) "
                         "VALUES (?, ?, ?, 'A', ?, ?, ?, ?, 1, 'S1', ?, 0, ?, ?, 'N')");
    invoice.exec({"S1", "2026", QDate(2026, 3, 1), "60", QDate(2026, 4, 1), "10", "5", 100, 100, "N"});
    invoice.exec({"S1", "2026", QDate(2026, 3, 2), "61", QDate(2026, 4, 2), "10", "7", 150, 150, "N"});
    invoice.exec({"S1", "2025", QDate(2025, 12, 10), "40", QDate(2026, 1, 10), "10", "5", 80, 80, "N"});
    invoice.exec({"S1", "2026", QDate(2026, 1, 15), "45", QDate(2026, 2, 15), "20", "7", 50, 50, "D"});
    db::Query(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, um, cantitate, "
                 "valoare, cota_tva, valoare_tva, pret) VALUES ('S1', '2026', ?, 'A', '60', 1, 'Afise', 'BUC', 10, 100, 0, 0, 10)")
        .exec({QDate(2026, 3, 1)});
}

std::unique_ptr<frmUrmFacturi> openWindow()
{
    return invtest::work::openWindow<frmUrmFacturi>();
}

QTableView* invoices(QWidget& w)
{
    return w.findChild<QTableView*>("LVFacturi");
}

// The invoices list as shown: one column, top to bottom.
QStringList column(QWidget& w, int c = kFuNumber)
{
    return listColumn(invoices(w), c);
}

int rowOf(QWidget& w, const QString& number)
{
    const int row = column(w).indexOf(number);
    if (row < 0) qFatal("invoice %s not listed", qPrintable(number));
    return row;
}

// The user clicks the invoice's row.
void clickInvoice(QWidget& w, const QString& number)
{
    QTableView* v = invoices(w);
    const QModelIndex at = v->model()->index(rowOf(w, number), 1);
    v->scrollTo(at);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(at).center());
}

void tickInvoice(QWidget& w, const QString& number)
{
    QTableView* v = invoices(w);
    clickTick(v, v->visualRect(v->model()->index(rowOf(w, number), 0)));
}

// The user starts a payment of one invoice: picks it, ticks it, chooses "Plati", presses "Adaugare".
void startPayment(QWidget& w, const QString& number)
{
    clickInvoice(w, number);
    tickInvoice(w, number);
    option(w, "OptUrm_2");
    press(Qt::Key_F2);
}

QString flag(TestDb& t, const QString& number)
{
    return stored(t, QStringLiteral("SELECT plata FROM RFacturi WHERE nr_doc='%1'").arg(number));
}

// The part the payments settle of an invoice, each link's, in the order of the invoices' numbers.
QStringList parts(TestDb& t)
{
    db::Query q(t.fixture(), "SELECT fnr_doc, suma FROM RPlati_ref ORDER BY fnr_doc");
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(0).trimmed() + ":" + core::displayText(core::ValueKind::Number, q.value(1));
    return out;
}

// The document printer itself, its printer standing in: a print is written as a PDF and answers
// Printed once written; the preview is the real one, closed by the prompter. Keeps every request.
struct DocumentPrinter {
    explicit DocumentPrinter(const QString& folder)
    {
        previous = report::setHandler([this, folder](const report::Request& r, QWidget* parent) {
            sent.push_back(r);
            if (r.destination().output != report::Output::Print) return reports::Listare_document(r, parent);
            const QString path = QStringLiteral("%1/print%2.pdf").arg(folder).arg(++printed);
            report::Result result = reports::Listare_document(r.to({report::Output::Pdf, path}), parent);
            if (result.outcome == report::Outcome::Saved && QFileInfo(path).size() > 0)
                result.outcome = report::Outcome::Printed;
            return result;
        });
    }
    ~DocumentPrinter() { report::setHandler(previous); }
    std::vector<report::Request> sent;
    int printed = 0;
    report::Handler previous;
};

}  // namespace

class TstUrmFacturi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        Module1::resetSession();
        launchers::clear();
    }
    void cleanup()
    {
        closeAll<frmUrmFacturi>();
        launchers::clear();
    }

    void theHubOpensOneWindow();
    void filtersAndHeaderSorts();
    void anAgentSeesHisOwnInvoices();
    void anUnprintedInvoiceCorrected();
    void aPrintedInvoiceStaysAsPrinted();
    void aPaymentSavedChangedAndDeleted();
    void aPaymentWithoutATickIsRefused();
    void aSavedChangeLeavesNothingToCheck();
    void aReceiptNumberedPrintedAndPreviewed();
    void aReceiptWhoseNumberWasTakenSaysItsOwn();
    void paymentBoxesCheckWhatIsTyped_data();
    void paymentBoxesCheckWhatIsTyped();
    void theReportsGoToTheEngine();
};

void TstUrmFacturi::theHubOpensOneWindow()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmUrmFacturi* w = nullptr;
    openFromHub("CmdUrmFacturi", QStringLiteral("Plati"), w);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "CRM" + QString(40, ' ') + "Plati" + QString(100, ' ') + "Exercitiul financiar 2026");
    QCOMPARE(w->company(), QStringLiteral("S1"));
    QCOMPARE(testsupport::unnamedControls(*w), QStringList());
    QCOMPARE(testsupport::numberedColumns(*w).join(", "), QString());
    QCOMPARE(testsupport::tooLarge(*w), QString());
    for (const char* k : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare"}) QVERIFY2(!key(*w, k)->isEnabled(), k);
    // The receipt series of the user's company, the payment boxes empty.
    QCOMPARE(w->findChild<QComboBox*>("CmbSerDocP")->count(), 3);
    QCOMPARE(text(*w, "TxtNrDocP"), QString());
    QCOMPARE(w->findChild<QComboBox*>("CmbTip")->currentText(), QStringLiteral("CH"));
    QVERIFY(p.shown.empty());
    w->findChild<QAction*>("Iesire")->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w->isVisible());
}

void TstUrmFacturi::filtersAndHeaderSorts()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    QCOMPARE(QApplication::focusWidget(), w->findChild<QComboBox*>("CmbSocietate"));
    // Not paid, every year, newest first; each row carries its year. The client is named in the
    // invoice's own year, the agent by his mark of that year (none in 2025).
    QCOMPARE(column(*w), (QStringList{"61", "60", "50", "40"}));
    QCOMPARE(column(*w, kFuYear), (QStringList{"2026", "2026", "2026", "2025"}));
    QCOMPARE(column(*w, kFuClient), QStringList(4, "Agentia Alfa"));
    QCOMPARE(column(*w, kFuAgent), (QStringList{"", "Ionescu Dan", "Ionescu Dan", ""}));
    QCOMPARE(column(*w, kFuPaid), QStringList(4, "N"));
    option(*w, "OptFact_1");
    QCOMPARE(column(*w), QStringList{"45"});
    QCOMPARE(column(*w, kFuClient), QStringList{"Beta"});
    option(*w, "OptFact_2");
    QCOMPARE(column(*w), (QStringList{"61", "60", "50", "45"}));
    // A header sorts by the value (50 before 100), one direction per list turned at every click.
    QHeaderView* h = invoices(*w)->horizontalHeader();
    clickHeader(h, kFuTotal);
    QCOMPARE(column(*w), (QStringList{"45", "60", "61", "50"}));
    clickHeader(h, kFuNumber);
    QCOMPARE(column(*w), (QStringList{"61", "60", "50", "45"}));
    // The sort stays through a reload.
    option(*w, "OptFact_0");
    QCOMPARE(column(*w), (QStringList{"61", "60", "50", "40"}));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstUrmFacturi::anAgentSeesHisOwnInvoices()
{
    TestDb t;
    prepare(t);
    db::Query(t.fixture(), "UPDATE RAgenti SET tip_agent='A' WHERE utiliz='ADMIN'").exec();
    ScriptedPrompter p;
    auto w = openWindow();
    // His own of 2026 (the 2025 one is of agent 5 too: his code, any year).
    QCOMPARE(column(*w), (QStringList{"60", "50", "40"}));
    option(*w, "OptFact_2");
    QCOMPARE(column(*w), (QStringList{"60", "50"}));
}

void TstUrmFacturi::anUnprintedInvoiceCorrected()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    clickInvoice(*w, "60");
    QCOMPARE(text(*w, "TxtClient"), QStringLiteral("10"));
    QCOMPARE(text(*w, "TxtClientDen"), QStringLiteral("Agentia Alfa"));
    QCOMPARE(text(*w, "TxtSocFact"), QStringLiteral("S1"));
    QCOMPARE(w->findChild<QComboBox*>("CmbSocFact")->currentText(), QStringLiteral("Prima SRL"));
    QCOMPARE(text(*w, "TxtSerDocF"), QStringLiteral("A"));
    QCOMPARE(text(*w, "TxtTotF"), QStringLiteral("100"));
    QVERIFY(key(*w, "Salvare")->isEnabled());
    // No invoice is made or deleted here.
    QVERIFY(!key(*w, "Adaugare")->isEnabled());
    QVERIFY(!key(*w, "Stergere")->isEnabled());
    // The due date moved.
    typeInto(*w, "TxtDataScF", "15.04.2026");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE nr_doc='60' AND data_scad='2026-04-15'"), 1);
    QCOMPARE(text(*w, "TxtDataDocF"), QString());
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    // Its line's quantity halved: the totals follow.
    clickInvoice(*w, "60");
    option(*w, "OptUrm_1");
    QVERIFY(key(*w, "Adaugare")->isEnabled());
    clickTreeRow(*w, "LVPozitii", "1");
    QVERIFY(key(*w, "Salvare")->isEnabled());
    typeInto(*w, "TxtCantR", "5");
    QCOMPARE(text(*w, "TxtValR"), QStringLiteral("50"));
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='60'"), QStringLiteral("50"));
    QCOMPARE(column(*w, kFuTotal)[rowOf(*w, "60")], QStringLiteral("50"));
    // A line added to the invoice ticked; without a tick it is said and nothing can be saved.
    option(*w, "OptUrm_1");
    press(Qt::Key_F2);
    QCOMPARE(p.texts(), QStringList{"Nu este bifata nici o factura!"});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    p.shown.clear();
    tickInvoice(*w, "60");
    press(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), line(*w, "TxtNrCrtR"));
    QCOMPARE(text(*w, "TxtCotaR"), QStringLiteral("19"));
    QTest::keyClicks(QApplication::focusWidget(), "2");
    typeInto(*w, "TxtCantR", "1");
    typeInto(*w, "TxtPretR", "10");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "SELECT total FROM RFacturi WHERE nr_doc='60'"), QStringLiteral("61.9"));
}

void TstUrmFacturi::aPrintedInvoiceStaysAsPrinted()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    option(*w, "OptUrm_1");
    clickInvoice(*w, "50");
    QVERIFY(w->findChild<QRadioButton*>("OptUrm_0")->isChecked());
    for (const char* k : {"Adaugare", "Stergere", "Salvare"}) QVERIFY2(!key(*w, k)->isEnabled(), k);
    // Its lines: nothing to add, save or delete.
    option(*w, "OptUrm_1");
    QVERIFY(!key(*w, "Adaugare")->isEnabled());
    clickTreeRow(*w, "LVPozitii", "1");
    QCOMPARE(text(*w, "TxtDenR"), QStringLiteral("Lucrare 104"));
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    QVERIFY(!key(*w, "Stergere")->isEnabled());
    typeInto(*w, "TxtCantR", "1");
    press(Qt::Key_F7);
    press(Qt::Key_F3);
    QCOMPARE(stored(t, "SELECT cantitate FROM RFacturi_poz WHERE nr_doc='50'"), QStringLiteral("10"));
    // Its payments are recorded all the same.
    option(*w, "OptUrm_2");
    QVERIFY(key(*w, "Adaugare")->isEnabled());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstUrmFacturi::aPaymentSavedChangedAndDeleted()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    clickInvoice(*w, "60");
    tickInvoice(*w, "61");
    tickInvoice(*w, "60");
    option(*w, "OptUrm_2");
    press(Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), w->findChild<QComboBox*>("CmbTip"));
    QCOMPARE(text(*w, "TxtDataDocP"), core::dateToText(QDate::currentDate()));
    // A bank order: its number proposed, its series typed.
    testsupport::pickItem(w->findChild<QComboBox*>("CmbTip"), "OP");
    QCOMPARE(text(*w, "TxtNrDocP"), QStringLiteral("1"));
    QVERIFY(!line(*w, "TxtNrDocP")->isReadOnly());
    typeInto(*w, "TxtSerDocP", "BT");
    typeInto(*w, "TxtNrDocP", "7");
    typeInto(*w, "TxtDataDocP", "20.03.2026");
    typeInto(*w, "TxtValP", "120");
    typeInto(*w, "TxtDenP", "Ordin BT");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Ticked newest first, spread oldest first: 60 takes what it lacks, 61 the rest.
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati WHERE tip='OP' AND nr_doc='7' AND serie_doc='BT' AND "
                               "client='10' AND agent='5' AND ex_fin='2026'"),
             1);
    const QStringList addedWith120{"60:100", "61:20"};
    QCOMPARE(parts(t), addedWith120);
    QCOMPARE(flag(t, "60"), QStringLiteral("D"));
    QCOMPARE(flag(t, "61"), QStringLiteral("N"));
    QVERIFY(w->tickedInvoices().isEmpty());
    QVERIFY(!key(*w, "Salvare")->isEnabled());
    // Its amount raised to 250: spread again oldest first, both paid; the list follows.
    clickInvoice(*w, "61");
    QCOMPARE(treeColumn(*w, "LVPlati", 3), QStringList{"7"});
    clickTreeRow(*w, "LVPlati", "OP");
    QVERIFY(w->findChild<QRadioButton*>("OptUrm_2")->isChecked());
    QCOMPARE(text(*w, "TxtValP"), QStringLiteral("120"));
    QCOMPARE(text(*w, "TxtDenP"), QStringLiteral("Ordin BT"));
    QVERIFY(!w->findChild<QPushButton*>("CmdTiparire")->isEnabled());
    typeInto(*w, "TxtValP", "250");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(parts(t), (QStringList{"60:100", "61:150"}));
    QCOMPARE(flag(t, "60"), QStringLiteral("D"));
    QCOMPARE(flag(t, "61"), QStringLiteral("D"));
    QCOMPARE(column(*w), (QStringList{"50", "40"}));
    // Lowered back to 120: the parts it was added with, whatever the order the invoices were ticked in.
    option(*w, "OptFact_2");
    clickInvoice(*w, "61");
    clickTreeRow(*w, "LVPlati", "OP");
    typeInto(*w, "TxtValP", "120");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(parts(t), addedWith120);
    QCOMPARE(flag(t, "60"), QStringLiteral("D"));
    QCOMPARE(flag(t, "61"), QStringLiteral("N"));
    // The deletion asked and refused: nothing goes, the boxes are emptied.
    option(*w, "OptFact_2");
    clickInvoice(*w, "60");
    clickTreeRow(*w, "LVPlati", "OP");
    QVERIFY(key(*w, "Stergere")->isEnabled());
    p.answers = {ui::Answer::No};
    press(Qt::Key_F3);
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM Stergere inregistrari"));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati"), 1);
    QCOMPARE(text(*w, "TxtValP"), QString());
    QVERIFY(!key(*w, "Stergere")->isEnabled());
    // Answered yes: the payment and its links go, both invoices unpaid again.
    clickInvoice(*w, "60");
    clickTreeRow(*w, "LVPlati", "OP");
    p.answers = {ui::Answer::Yes};
    press(Qt::Key_F3);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati"), 0);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati_ref"), 0);
    QCOMPARE(flag(t, "60"), QStringLiteral("N"));
    QCOMPARE(flag(t, "61"), QStringLiteral("N"));
    QCOMPARE(column(*w, kFuPaid)[rowOf(*w, "61")], QStringLiteral("N"));
}

void TstUrmFacturi::aPaymentWithoutATickIsRefused()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    clickInvoice(*w, "60");
    option(*w, "OptUrm_2");
    press(Qt::Key_F2);
    // Said as information; the save stays offered and refuses it.
    QCOMPARE(p.texts(), QStringList{"Nu este bifata nici o factura!"});
    QCOMPARE(p.shown[0].icon, ui::Icon::Information);
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM   Urmarire facturi"));
    QVERIFY(key(*w, "Salvare")->isEnabled());
    typeInto(*w, "TxtValP", "10");
    p.shown.clear();
    press(Qt::Key_F7);
    QCOMPARE(p.texts(), QStringList{"Nu este bifata nici o factura!"});
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati"), 0);
    // What was typed stays.
    QCOMPARE(text(*w, "TxtValP"), QStringLiteral("10"));
    // A change with no payment picked is a failed save.
    p.shown.clear();
    clickInvoice(*w, "60");
    option(*w, "OptUrm_2");
    testsupport::pickItem(w->findChild<QComboBox*>("CmbTip"), "BO");
    typeInto(*w, "TxtDataDocP", "01.03.2026");
    typeInto(*w, "TxtSerDocP", "X");
    typeInto(*w, "TxtNrDocP", "3");
    press(Qt::Key_F7);
    QCOMPARE(p.texts(), QStringList{"Informatii incorecte, nu se poate face actualizarea!"});
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati"), 0);
}

void TstUrmFacturi::aSavedChangeLeavesNothingToCheck()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    startPayment(*w, "60");
    testsupport::pickItem(w->findChild<QComboBox*>("CmbTip"), "OP");
    typeInto(*w, "TxtSerDocP", "BT");
    typeInto(*w, "TxtValP", "40");
    press(Qt::Key_F7);
    // Its date moved, the user tabbing on to "Numar:" before saving; the save empties the boxes,
    // and the box the user leaves afterwards has nothing to say.
    clickInvoice(*w, "60");
    clickTreeRow(*w, "LVPlati", "OP");
    typeInto(*w, "TxtDataDocP", "21.03.2026");
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), line(*w, "TxtNrDocP"));
    press(Qt::Key_F7);
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati WHERE tip='OP' AND data_doc='2026-03-21'"), 1);
    QCOMPARE(text(*w, "TxtNrDocP"), QString());
    QTest::mouseClick(line(*w, "TxtDenP"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), line(*w, "TxtDenP"));
    QTest::qWait(20);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(text(*w, "TxtNrDocP"), QString());
}

void TstUrmFacturi::aReceiptNumberedPrintedAndPreviewed()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    startPayment(*w, "60");
    // The billing company's first series and the number it would give, which the user does not type.
    QCOMPARE(w->findChild<QComboBox*>("CmbSerDocP")->currentText(), QStringLiteral("R"));
    QCOMPARE(text(*w, "TxtSerDocP"), QStringLiteral("R"));
    QCOMPARE(text(*w, "TxtNrDocP"), QStringLiteral("1"));
    QVERIFY(line(*w, "TxtNrDocP")->isReadOnly());
    // The second series: its start number.
    testsupport::pickItem(w->findChild<QComboBox*>("CmbSerDocP"), "Q");
    QCOMPARE(text(*w, "TxtSerDocP"), QStringLiteral("Q"));
    QCOMPARE(text(*w, "TxtNrDocP"), QStringLiteral("500"));
    typeInto(*w, "TxtValP", "100");
    press(Qt::Key_F7);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati WHERE tip='CH' AND serie_doc='Q' AND nr_doc='500'"), 1);
    QCOMPARE(stored(t, "SELECT plata_nr_crt2 FROM RSocietati WHERE societate='S1'"), QStringLiteral("501"));
    QCOMPARE(flag(t, "60"), QStringLiteral("D"));
    // Paid: out of "Neachitate", among all of the year.
    QVERIFY(!column(*w).contains("60"));
    option(*w, "OptFact_2");
    clickInvoice(*w, "60");
    QVERIFY(!w->findChild<QPushButton*>("CmdTiparire")->isEnabled());
    clickTreeRow(*w, "LVPlati", "CH");
    auto* print = w->findChild<QPushButton*>("CmdTiparire");
    QVERIFY(print->isEnabled());
    QVERIFY(line(*w, "TxtNrDocP")->isReadOnly());
    // On screen first, then on the printer: the receipt by its own key, through the document printer.
    QTemporaryDir folder;
    DocumentPrinter requests(folder.path());
    QStringList previews;
    p.modalHandlers.push_back([&](QDialog& d) {
        previews << d.windowTitle();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(w->findChild<QCheckBox*>("CkEcran"), Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(previews, QStringList{"Chitanta"});
    QVERIFY(!print->isEnabled());
    clickTreeRow(*w, "LVPlati", "CH");
    QTest::mouseClick(w->findChild<QCheckBox*>("CkEcran"), Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(requests.printed, 1);
    QVERIFY(QFileInfo(folder.filePath("print1.pdf")).size() > 0);
    QCOMPARE(requests.sent.size(), size_t(2));
    const auto& shown = requests.sent[0].as<reports::ReceiptPrintRequest>();
    QCOMPARE(requests.sent[0].code(), QStringLiteral("CH"));
    QCOMPARE(shown.company, QStringLiteral("S1"));
    QCOMPARE(shown.year, QStringLiteral("2026"));
    QCOMPARE(shown.date, QDate::currentDate());
    QCOMPARE(shown.series.trimmed(), QStringLiteral("Q"));
    QCOMPARE(shown.number.trimmed(), QStringLiteral("500"));
    QVERIFY(shown.onScreen);
    QCOMPARE(shown.to.output, report::Output::Preview);
    const auto& printed = requests.sent[1].as<reports::ReceiptPrintRequest>();
    QVERIFY(!printed.onScreen);
    QCOMPARE(printed.to.output, report::Output::Print);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstUrmFacturi::aReceiptWhoseNumberWasTakenSaysItsOwn()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    startPayment(*w, "60");
    QCOMPARE(text(*w, "TxtNrDocP"), QStringLiteral("1"));
    // Meanwhile another workstation gives receipt R 1 for invoice 61.
    invoicing::NewPayment other;
    other.company = other.billingCompany = QStringLiteral("S1");
    other.year = QStringLiteral("2026");
    other.type = invoicing::kReceipt;
    other.date = QDate::currentDate();
    other.series = QStringLiteral("R");
    other.amount = QStringLiteral("150");
    other.agent = QStringLiteral("7");
    other.invoices = {{"S1", "2026", QDate(2026, 3, 2), "A", "61"}};
    QCOMPARE(invoicing::addPayment(t.fixture(), other).number, QStringLiteral("1"));
    typeInto(*w, "TxtValP", "100");
    press(Qt::Key_F7);
    // Stored under the series' next number, which the user is told.
    QCOMPARE(p.texts(), QStringList{"Chitanta a fost adaugata cu numarul R 2."});
    QCOMPARE(p.shown[0].icon, ui::Icon::Information);
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM Actualizare inregistrari"));
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati p, RPlati_ref r WHERE p.tip='CH' AND p.serie_doc='R' AND "
                               "p.nr_doc='2' AND r.nr_doc=p.nr_doc AND r.tip=p.tip AND r.fnr_doc='60'"),
             1);
}

void TstUrmFacturi::paymentBoxesCheckWhatIsTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("said");
    QTest::newRow("a number's leading zeros") << "TxtNrDocP" << "0012" << "12" << "";
    QTest::newRow("a number's trailing letters") << "TxtNrDocP" << "12ab" << "12" << "";
    QTest::newRow("no number") << "TxtNrDocP" << "ab" << "0" << "Valoare eronata (sunt admise numai cifre).";
    QTest::newRow("an empty number passes") << "TxtNrDocP" << "" << "" << "";
    QTest::newRow("no date") << "TxtDataDocP" << "31.02.2026" << core::dateToText(QDate::currentDate())
                             << "Data incorecta!";
    QTest::newRow("an empty date passes") << "TxtDataDocP" << "" << "" << "";
}

void TstUrmFacturi::paymentBoxesCheckWhatIsTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, said);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    startPayment(*w, "60");
    testsupport::pickItem(w->findChild<QComboBox*>("CmbTip"), "BO");
    typeInto(*w, qPrintable(box), typed);
    press(Qt::Key_Tab);
    QTRY_COMPARE(text(*w, qPrintable(box)), left);
    QTest::qWait(20);
    QCOMPARE(p.texts(), said.isEmpty() ? QStringList() : QStringList{said});
}

void TstUrmFacturi::theReportsGoToTheEngine()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openWindow();
    testsupport::ReportRequests<reports::ClientInvoices> requests;
    testsupport::pickItem(w->findChild<QComboBox*>("CmbRap"), "Facturi neachitate");
    QVERIFY(key(*w, "Afisare")->isEnabled());
    press(Qt::Key_F8);
    // The client statement sets the client the reports are about: the invoice's picked last.
    clickInvoice(*w, "61");
    QTest::mouseClick(w->findChild<QPushButton*>("CmdSituatieClienti"), Qt::LeftButton);
    QCOMPARE(p.modals, QStringList{"frmSituatie_clienti"});
    QCOMPARE(w->clientInFocus(), QStringLiteral("10"));
    testsupport::pickItem(w->findChild<QComboBox*>("CmbRap"), "Facturi achitate");
    press(Qt::Key_F8);
    QCOMPARE(requests.sent.size(), size_t(2));
    QCOMPARE(requests.sent[0].code(), QStringLiteral("FN"));
    QCOMPARE(requests.sent[1].code(), QStringLiteral("FP"));
    const auto& unpaid = requests.sent[0].as<reports::ClientInvoices>();
    QCOMPARE(unpaid.company, QStringLiteral("S1"));
    QCOMPARE(unpaid.year, QStringLiteral("2026"));
    // Before the statement: no client, the company's unpaid invoices.
    QCOMPARE(unpaid.client, QString());
    QCOMPARE(unpaid.to.output, report::Output::Preview);
    QCOMPARE(requests.sent[1].as<reports::ClientInvoices>().client, QStringLiteral("10"));
    // Another company forgets the client.
    testsupport::pickItem(w->findChild<QComboBox*>("CmbSocietate"), "A doua SRL");
    QCOMPARE(w->clientInFocus(), QString());
    QCOMPARE(column(*w), QStringList());
}

QTEST_MAIN(TstUrmFacturi)
#include "tst_urmfacturi.moc"
