// The invoice printing list worked as its user works it, on the engine under test: the filters
// and sorts, the issuer, the billing company, printing through the document printer's stand-in
// (printed, refused, cancelled, on screen, several copies) and the printed mark it leaves, the
// mark set by hand, and a coordinate of the pre-printed form edited in the grid.

#include "PrintingFixture.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "Picking.h"
#include "invoicing/frmFacturare.h"
#include "reports/InvoicePrintRequest.h"
#include "reports/Listare_document.h"
#include "platform/Printing.h"
#include "shell/Launchers.h"
#include "shell/Printers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using printtest::Invoice;
using testsupport::TestDb;

namespace {

// The document printer itself, its printer standing in: a print is written as a PDF, one per
// copy, and answers Printed once written; the preview is the real one, closed by the prompter.
struct PdfPrinter {
    // The handler captures this, so the object has to stay where it was built until its destructor
    // puts the previous handler back.
    explicit PdfPrinter(const QString& folder)
    {
        previous = report::setHandler([this, folder](const report::Request& r, QWidget* parent) {
            // A preview goes straight to the real document printer: it writes no file and does not
            // count in printed.
            if (r.destination().output != report::Output::Print) return reports::Listare_document(r, parent);
            // Counted before the outcome is known, so a copy that is then refused still takes a
            // number. Copy 1 goes to copy1.pdf, copy 2 to copy2.pdf.
            const QString path = QStringLiteral("%1/copy%2.pdf").arg(folder).arg(++printed);
            report::Result result = reports::Listare_document(r.to({report::Output::Pdf, path}), parent);
            // The window asked for a print, so a saved file that is not empty is answered as
            // Printed. Any other outcome goes back as it came, which lets a refusal reach the
            // window unchanged.
            if (result.outcome == report::Outcome::Saved && QFileInfo(path).size() > 0)
                result.outcome = report::Outcome::Printed;
            return result;
        });
    }
    ~PdfPrinter() { report::setHandler(previous); }
    // Requests to print, not files written: the two differ when the document printer refuses a
    // copy.
    int printed = 0;
    report::Handler previous;
};

// The invoices of most tests: S1's unprinted 102 (client 11, no billing company) and 101, 100
// printed, and 90 of 2025 whose client has no row in 2025.
std::vector<Invoice> invoices()
{
    // The tests pick these by index, so the order matters: [0] is 102, [1] is 101, [2] is 100 and
    // [3] is 90. Fields not set here keep the defaults of Invoice, and the expected texts of the
    // tests rest on them.
    std::vector<Invoice> v(4);
    v[0].date = QDate(2026, 3, 12), v[0].number = "102", v[0].client = "11", v[0].billing = "0";
    v[1].date = QDate(2026, 3, 10), v[1].number = "101";
    v[2].date = QDate(2026, 2, 1), v[2].number = "100", v[2].printed = "D";
    v[3].date = QDate(2025, 12, 20), v[3].number = "90", v[3].year = "2025", v[3].client = "12";
    return v;
}

void prepare(TestDb& t)
{
    // Qualified, because the plain name would call this function again. It has to come first: the
    // invoices are put into the database it sets up.
    printtest::prepare(t);
    for (const Invoice& i : invoices()) printtest::putInvoice(t, i);
}

// What the document printer's stand-in saw, and what it answers next (Printed when none is queued).
struct PrinterDouble {
    PrinterDouble()
    {
        // The lambda holds this, so a PrinterDouble must not move while it is installed. Each
        // request is copied into seen before it is answered, so refused and cancelled copies are
        // counted too.
        previous = report::setHandler([this](const report::Request& r, QWidget*) {
            seen.push_back(r.as<reports::InvoicePrintRequest>());
            // A test that expects only successful prints can leave the queue empty; one that needs
            // a refusal queues one outcome per copy, in copy order.
            if (answers.empty()) return report::Result{report::Outcome::Printed, {}};
            const report::Outcome o = answers.front();
            answers.pop_front();
            return report::Result{o, {}};
        });
    }
    ~PrinterDouble() { report::setHandler(previous); }
    std::vector<reports::InvoicePrintRequest> seen;
    std::deque<report::Outcome> answers;
    report::Handler previous;
};

void open(frmFacturare& w)
{
    // The form is loaded before it is shown. The database, the settings and the current user a
    // test wants must therefore be in place before this call.
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // Keys typed later reach the focused control only in an active window, so the tests wait for
    // activation and not just for the window to appear.
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QTableView* list(frmFacturare& w)
{
    return w.findChild<QTableView*>("LVFacturi");
}

QLineEdit* box(QWidget& w, const char* name)
{
    return w.findChild<QLineEdit*>(name);
}

// Texts come in the order of the view's own model, so comparing a column checks the filter and the
// sort together.
QStringList column(QTableView* v, int c)
{
    QStringList out;
    for (int r = 0; r < v->model()->rowCount(); ++r) out << v->model()->index(r, c).data().toString();
    return out;
}

void clickCell(QAbstractItemView* v, int row, int c)
{
    // visualRect answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the view. The row must exist, as an invalid index has an empty
    // rectangle.
    const QRect at = v->visualRect(v->model()->index(row, c));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at.center());
}

// The row of the invoice whose number and client's name the list shows.
int rowOf(frmFacturare& w, const QString& number, const QString& client = {})
{
    // Column 2 holds the number and column 8 the client's name. An empty client matches any, and
    // the first match in the present order wins, so two invoices with the same number need the
    // name as well. The answer is -1 when the current filter does not list the invoice.
    QTableView* v = list(w);
    for (int r = 0; r < v->model()->rowCount(); ++r)
        if (v->model()->index(r, 2).data().toString() == number &&
            (client.isEmpty() || v->model()->index(r, 8).data().toString() == client))
            return r;
    return -1;
}

void pickInvoice(frmFacturare& w, const QString& number, const QString& client = {})
{
    const int r = rowOf(w, number, client);
    // Stops before clickCell would be given row -1. QVERIFY2 returns from this helper only, so the
    // calling test still runs its next lines after the failure is recorded.
    QVERIFY2(r >= 0, qPrintable(number));
    clickCell(list(w), r, 1);
}

void press(QWidget& w, const char* name)
{
    QTest::mouseClick(w.findChild<QAbstractButton*>(name), Qt::LeftButton);
}

// A click on the box itself, wherever its layout stretches the control.
void tick(QCheckBox* box)
{
    // Without a position the click would land in the middle of the widget, which on a stretched
    // check box can lie beyond its label and do nothing. With a font 16 pixels high, x is 16 / 2 +
    // 2 = 10, near the middle of the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->fontMetrics().height() / 2 + 2, box->height() / 2));
}

void clickHeader(QHeaderView* h, int section)
{
    // The middle of the section: a press near its edge would start a resize instead of a sort. A
    // section at 200 that is 80 wide is clicked at 240.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Each test builds its own database, prompter and window. What they share is the
// session, the launchers and the document printer's handler, so a test that changes one of these
// relies on init() or on a destructor or closing line to undo it.
class TstFacturare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        // Runs before each test and each data row, so a user set by one test, such as ION, does
        // not become the user of the next.
        Module1::resetSession();
        launchers::clear();
    }

    void listsFiltersSortsAndIssuers();
    void anAgentSeesOnlyHisInvoices();
    void printing_data();
    void printing();
    void aBillingCompanyIsStoredOnlyOnAnInvoiceWithoutOne();
    void nothingPrintsWhileNoInvoiceIsShown();
    void anInvoiceOfAnotherYearIsMarkedByItsOwnKey();
    void thePrintedMarkSetByHandNeverGoesBack();
    void aCoordinateIsEditedInTheGrid();
    void theGridShowsTheUsersForm();
    void printsThroughTheDocumentPrinter_data();
    void printsThroughTheDocumentPrinter();
    void withoutAPrinterNothingIsMarked();
    void everyControlIsNamedAndTheWindowFits();
};

void TstFacturare::listsFiltersSortsAndIssuers()
{
    // The order of these locals matters: they are destroyed in reverse, so the window goes first,
    // while the prompter and the database it may still use are alive. The other tests keep the
    // same order.
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    QCOMPARE(box(w, "TxtSoc")->text(), QStringLiteral("S1"));
    QVERIFY(w.findChild<QRadioButton*>("OptFact_0")->isChecked());
    // The unprinted of every year, newest first; a client without a row in the invoice's year by
    // its code, the others by the name of that year.
    QCOMPARE(column(list(w), 2), (QStringList{"102", "101", "90"}));
    QCOMPARE(column(list(w), 8), (QStringList{"Beta Print", "Agentia Alfa", "12"}));
    QCOMPARE(column(list(w), 0).at(2), QStringLiteral("20.12.2025"));
    QCOMPARE(column(list(w), 5).at(1), QStringLiteral("119"));
    // The billing company: "0" stands for none, as on 102.
    QCOMPARE(column(list(w), 10), (QStringList{"0", "S1", "S1"}));

    QTest::mouseClick(w.findChild<QRadioButton*>("OptFact_1"), Qt::LeftButton);
    QCOMPARE(column(list(w), 2), QStringList{"100"});
    QTest::mouseClick(w.findChild<QRadioButton*>("OptFact_2"), Qt::LeftButton);
    // Both marks are listed here, but not 90: the invoice of 2025 appears among the unprinted and
    // not in this list.
    QCOMPARE(column(list(w), 2), (QStringList{"102", "101", "100"}));
    // A header sorts by its values, one way then the other.
    QHeaderView* header = list(w)->horizontalHeader();
    clickHeader(header, 8);
    // The first click sorts upwards. Two rows share the name, and the check does not depend on
    // which of them comes first.
    QCOMPARE(column(list(w), 8), (QStringList{"Agentia Alfa", "Agentia Alfa", "Beta Print"}));
    clickHeader(header, 8);
    QCOMPARE(column(list(w), 8).first(), QStringLiteral("Beta Print"));
    clickHeader(header, 2);
    // A header not sorted by before starts upwards again, whatever direction the previous one had.
    QCOMPARE(column(list(w), 2), (QStringList{"100", "101", "102"}));

    // An invoice picked fills the fields, its billing company's with it.
    pickInvoice(w, "101");
    // The pick goes by number, not by row, so it still finds 101 after the sorts above.
    QCOMPARE(box(w, "TxtClient")->text(), QStringLiteral("10"));
    QCOMPARE(box(w, "TxtClientDen")->text(), QStringLiteral("Agentia Alfa"));
    QCOMPARE(box(w, "TxtDataDocF")->text(), QStringLiteral("10.03.2026"));
    QCOMPARE(box(w, "TxtNrDocF")->text(), QStringLiteral("101"));
    QCOMPARE(box(w, "TxtSocFact")->text(), QStringLiteral("S1"));
    // The code in the box and the name in the list must speak of the same company; the text and
    // identity boxes checked next are filled from it.
    QCOMPARE(w.findChild<QComboBox*>("CmbSocFact")->currentText(), QStringLiteral("Prima SRL"));
    QCOMPARE(box(w, "TxtExpF")->text(), QStringLiteral("Text Prima"));
    QCOMPARE(box(w, "TxtCiE")->text(), QStringLiteral("AB123"));
    QVERIFY(!w.findChild<QCheckBox*>("CkTiparit")->isChecked());
    QCOMPARE(w.findChild<QTableWidget*>("DG1")->rowCount(), 3);

    // Every mark of the company and year may have drawn it up; the hidden columns feed the boxes.
    auto* issuers = w.findChild<QTreeWidget*>("LVAgenti");
    QCOMPARE(issuers->topLevelItemCount(), 2);
    QCOMPARE(issuers->topLevelItem(1)->text(0), QStringLiteral("Vasile"));
    QTest::mouseClick(issuers->viewport(), Qt::LeftButton, {},
                      issuers->visualItemRect(issuers->topLevelItem(1)).center());
    QCOMPARE(box(w, "TxtNumeI")->text(), QStringLiteral("Vasile"));
    QCOMPARE(box(w, "TxtPrenumeI")->text(), QStringLiteral("Ana"));
    QCOMPARE(box(w, "TxtCnpI")->text(), QStringLiteral("2900202123456"));
    QCOMPARE(box(w, "TxtCiI")->text(), QStringLiteral("RX 222"));

    // Another company: the invoice's fields empty, its list (none) read.
    testsupport::pickItem(w.findChild<QComboBox*>("CmbSocietate"), QStringLiteral("A doua SRL"));
    QCOMPARE(box(w, "TxtSoc")->text(), QStringLiteral("S2"));
    QCOMPARE(list(w)->model()->rowCount(), 0);
    QVERIFY(box(w, "TxtNrDocF")->text().isEmpty());
    // Emptying the boxes is not enough: the window must also hold no invoice, as printing and
    // marking act on the one it shows.
    QVERIFY(!w.shownInvoice());
    // None of the steps above may have raised a message.
    QVERIFY(p.shown.empty());
}

void TstFacturare::anAgentSeesOnlyHisInvoices()
{
    TestDb t;
    prepare(t);
    Invoice own;
    // Agent 3 is what sets this invoice apart from the four of prepare(), which keep the default
    // agent.
    own.date = QDate(2026, 1, 5), own.number = "50", own.agent = "3", own.client = "11";
    printtest::putInvoice(t, own);
    // Set before the window is built, so that its very first list is already limited to the agent.
    Module1::Utilizator_curent = QStringLiteral("ION");
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    QCOMPARE(column(list(w), 2), QStringList{"50"});
    QTest::mouseClick(w.findChild<QRadioButton*>("OptFact_2"), Qt::LeftButton);
    // The wider filter must not lift the limit: 100, 101 and 102 would show here if it did.
    QCOMPARE(column(list(w), 2), QStringList{"50"});
    // The issuers are still every mark of the company.
    QCOMPARE(w.findChild<QTreeWidget*>("LVAgenti")->topLevelItemCount(), 2);
}

// An A4 form takes its number of copies from nr_ex4, an A5 form takes three. The column sent
// counts the copies handed over up to and including the first one refused or cancelled; marked is
// true only where each copy wanted was printed.
void TstFacturare::printing_data()
{
    QTest::addColumn<QString>("form");       // RSetari.a4a5
    QTest::addColumn<int>("copiesA4");       // nr_ex4
    QTest::addColumn<bool>("onScreen");      // "Ecran" ticked
    QTest::addColumn<bool>("registered");    // the document printer answers
    QTest::addColumn<QList<int>>("answers"); // report::Outcome of each copy
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("marked");

    using O = report::Outcome;
    // Outcomes travel as int, since QList<int> is a type Qt's test table can store as it is;
    // printing() casts them back.
    QTest::newRow("printed") << "4" << 1 << false << true << QList<int>{int(O::Printed)} << 1 << true;
    QTest::newRow("three copies on A5 forms")
        << "5" << 1 << false << true << QList<int>{int(O::Printed), int(O::Printed), int(O::Printed)} << 3 << true;
    QTest::newRow("refused") << "4" << 1 << false << true << QList<int>{int(O::Refused)} << 1 << false;
    QTest::newRow("print dialog cancelled") << "4" << 1 << false << true << QList<int>{int(O::Cancelled)} << 1
                                            << false;
    // Three copies are wanted. The first is printed, the second cancelled and the third never
    // asked for, so two are sent and the invoice stays unmarked although paper came out.
    QTest::newRow("second copy cancelled")
        << "5" << 1 << false << true << QList<int>{int(O::Printed), int(O::Cancelled)} << 2 << false;
    // A preview does not stop the run, so both copies are shown, yet looking at an invoice is not
    // printing it.
    QTest::newRow("on screen") << "4" << 2 << true << true << QList<int>{int(O::Previewed), int(O::Previewed)} << 2
                               << false;
    // Zero copies must not pass for "all copies printed": nothing is sent and nothing is marked.
    QTest::newRow("no copy") << "4" << 0 << false << true << QList<int>{} << 0 << false;
    // No handler is installed in this row, so the first copy is announced and then answered with
    // the text for a missing report.
    QTest::newRow("no document printer yet") << "4" << 1 << false << false << QList<int>{} << 0 << false;
}

void TstFacturare::printing()
{
    QFETCH(QString, form);
    QFETCH(int, copiesA4);
    QFETCH(bool, onScreen);
    QFETCH(bool, registered);
    QFETCH(QList<int>, answers);
    QFETCH(int, sent);
    QFETCH(bool, marked);
    TestDb t;
    prepare(t);
    // Written before the window opens, for the user ADMIN, whose settings the window works with
    // here.
    db::Query(t.fixture(), "UPDATE RSetari SET a4a5=?, nr_ex4=? WHERE utiliz=?").exec({form, copiesA4, "ADMIN"});
    const Invoice invoice = invoices()[1];
    // Optional, because one row must run with no handler at all. emplace builds the double in
    // place, which keeps the this its handler captured valid.
    std::optional<PrinterDouble> printer;
    if (registered) {
        printer.emplace();
        for (int a : answers) printer->answers.push_back(report::Outcome(a));
    }
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    pickInvoice(w, "101");
    auto* issuers = w.findChild<QTreeWidget*>("LVAgenti");
    // The first issuer, whose name and number the request must carry below.
    QTest::mouseClick(issuers->viewport(), Qt::LeftButton, {},
                      issuers->visualItemRect(issuers->topLevelItem(0)).center());
    // The delegate typed for this print only.
    box(w, "TxtTransportE")->setFocus();
    // The box already holds the value that came with the billing company, so it is selected whole
    // for the typed text to replace it.
    box(w, "TxtTransportE")->selectAll();
    QTest::keyClicks(box(w, "TxtTransportE"), "IS-99-TST");
    if (onScreen) tick(w.findChild<QCheckBox*>("CkEcran"));
    press(w, "CmdTiparire");

    QStringList copies;
    for (const auto& s : p.shown)
        if (s.text.startsWith("Tiparire exemplarul")) copies << s.text;
    // Each copy is announced before it is sent. With a printer there are as many messages as
    // copies sent; without one the run ends after the first, so one message, or none when no copy
    // was wanted.
    const int expectedMessages = registered ? sent : (copiesA4 > 0 ? 1 : 0);
    QCOMPARE(copies.size(), expectedMessages);
    if (!copies.isEmpty()) QCOMPARE(copies.first(), QStringLiteral("Tiparire exemplarul:  1"));
    if (printer) {
        QCOMPARE(int(printer->seen.size()), sent);
        for (int i = 0; i < sent; ++i) {
            const reports::InvoicePrintRequest& r = printer->seen[size_t(i)];
            // Copies are numbered from 1. Everything else in the request is the same for each of
            // them.
            QCOMPARE(r.copy, i + 1);
            QCOMPARE((invoicing::InvoiceKey{r.company, r.year, r.date, r.series, r.number}), invoice.key());
            QCOMPARE(r.billingCompany, QStringLiteral("S1"));
            QCOMPARE(r.issuerName, QStringLiteral("Popescu"));
            QCOMPARE(r.issuerCnp, QStringLiteral("1800101123456"));
            QCOMPARE(r.delegateName, QStringLiteral("Ionescu"));
            QCOMPARE(r.delegateTransport, QStringLiteral("IS-99-TST"));
            QCOMPARE(r.supplementaryText, QStringLiteral("Text Prima"));
            QCOMPARE(r.onScreen, onScreen);
            QCOMPARE(r.to.output, onScreen ? report::Output::Preview : report::Output::Print);
        }
    } else if (copiesA4 > 0) {
        QVERIFY(p.texts().contains(report::noReportText()));
    }
    // D is the stored printed mark, N its absence.
    QCOMPARE(printtest::stored(t, invoice.key(), "tiparit"), marked ? QStringLiteral("D") : QStringLiteral("N"));
    // The invoice had its billing company already, so it stays S1 in each row, printed or not.
    QCOMPARE(printtest::stored(t, invoice.key(), "soc_fact"), QStringLiteral("S1"));
    // The check box must agree with the stored mark, also after a refusal.
    QCOMPARE(w.findChild<QCheckBox*>("CkTiparit")->isChecked(), marked);
    // No other invoice was touched.
    QCOMPARE(printtest::stored(t, invoices()[0].key(), "tiparit"), QStringLiteral("N"));
    QCOMPARE(printtest::stored(t, invoices()[3].key(), "tiparit"), QStringLiteral("N"));
}

// One window goes through three invoices in turn: 102, which gains a billing company, 103, whose
// number is taken, and 101, which has its own already. The count of requests rises to 1 with the
// first and must stay there.
void TstFacturare::aBillingCompanyIsStoredOnlyOnAnInvoiceWithoutOne()
{
    TestDb t;
    prepare(t);
    // S2 already has number 103 of its series AB in 2026 on an invoice of its own.
    Invoice taken, mine;
    taken.company = "S2", taken.date = QDate(2026, 3, 1), taken.number = "103", taken.billing = "S2";
    // The same number 103 under S1 without a billing company. The two do not clash until S2 is
    // chosen to bill this one.
    mine.date = QDate(2026, 3, 11), mine.number = "103", mine.billing = "0";
    printtest::putInvoice(t, taken);
    printtest::putInvoice(t, mine);
    PrinterDouble printer;
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    auto* billing = w.findChild<QComboBox*>("CmbSocFact");

    // Without a billing company the invoice does not print.
    pickInvoice(w, "102");
    QCOMPARE(box(w, "TxtSocFact")->text(), QStringLiteral("0"));
    // No entry is selected, rather than the first one, which would look like a choice already
    // made.
    QCOMPARE(billing->currentIndex(), -1);
    press(w, "CmdTiparire");
    QCOMPARE(p.texts().last(), invoicing::kNoBillingCompany);
    QVERIFY(printer.seen.empty());

    // Chosen: its delegate and text come with it. The client's data are incomplete: asked, No
    // prints nothing, Yes prints and stores the company on the invoice.
    testsupport::pickItem(billing, QStringLiteral("A doua SRL"));
    QCOMPARE(box(w, "TxtSocFact")->text(), QStringLiteral("S2"));
    QCOMPARE(box(w, "TxtExpF")->text(), QStringLiteral("Text Doua"));
    QCOMPARE(box(w, "TxtNumeE")->text(), QStringLiteral("Marin"));
    // No answer is queued, so the question is not answered with Yes and the print stops there.
    press(w, "CmdTiparire");
    QCOMPARE(p.shown.back().text, invoicing::kClientDataQuestion);
    QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
    QVERIFY(printer.seen.empty());
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "CmdTiparire");
    QCOMPARE(int(printer.seen.size()), 1);
    QCOMPARE(printer.seen[0].billingCompany, QStringLiteral("S2"));
    QCOMPARE(printtest::stored(t, invoices()[0].key(), "tiparit"), QStringLiteral("D"));
    // Only soc_fact becomes S2. The invoice is still found by its old key, under its own company.
    QCOMPARE(printtest::stored(t, invoices()[0].key(), "soc_fact"), QStringLiteral("S2"));

    // Under S2 the number 103 is taken: refused before anything prints, nothing stored.
    pickInvoice(w, "103");
    testsupport::pickItem(billing, QStringLiteral("A doua SRL"));
    press(w, "CmdTiparire");
    QVERIFY2(p.texts().last().contains("are deja factura numarul 103"), qPrintable(p.texts().last()));
    QCOMPARE(int(printer.seen.size()), 1);
    QCOMPARE(printtest::stored(t, mine.key(), "tiparit"), QStringLiteral("N"));
    // Choosing a company in the list changes the window only; it reaches the invoice with a
    // successful print, so the refusal leaves "0".
    QCOMPARE(printtest::stored(t, mine.key(), "soc_fact"), QStringLiteral("0"));

    // An invoice of S1's series is printed under S1 only.
    pickInvoice(w, "101");
    testsupport::pickItem(billing, QStringLiteral("A doua SRL"));
    press(w, "CmdTiparire");
    QVERIFY2(p.texts().last().contains("societatea de facturare S1"), qPrintable(p.texts().last()));
    QCOMPARE(int(printer.seen.size()), 1);
    // The refusal leaves both the stored company and the mark as they were, though the window
    // shows S2.
    QCOMPARE(printtest::stored(t, invoices()[1].key(), "soc_fact"), QStringLiteral("S1"));
    QCOMPARE(printtest::stored(t, invoices()[1].key(), "tiparit"), QStringLiteral("N"));
}

void TstFacturare::nothingPrintsWhileNoInvoiceIsShown()
{
    TestDb t;
    prepare(t);
    PrinterDouble printer;
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    press(w, "CmdTiparire");
    QCOMPARE(p.texts(), QStringList{invoicing::kSelectInvoice});
    // A company chosen again empties the invoice's fields: the list's selection names none.
    pickInvoice(w, "101");
    // The same company as before, so the list again holds 101. The press must still be refused,
    // since the invoice picked earlier is no longer the one shown.
    testsupport::pickItem(w.findChild<QComboBox*>("CmbSocietate"), QStringLiteral("Prima SRL"));
    press(w, "CmdTiparire");
    QCOMPARE(p.texts().last(), invoicing::kSelectInvoice);
    QVERIFY(printer.seen.empty());
    QCOMPARE(printtest::stored(t, invoices()[1].key(), "tiparit"), QStringLiteral("N"));
}

void TstFacturare::anInvoiceOfAnotherYearIsMarkedByItsOwnKey()
{
    TestDb t;
    prepare(t);
    // The same date, series and number in the books of 2025 and of 2026.
    Invoice older = invoices()[1];
    // Only the year differs from the 101 of 2026, so a mark written without the year in its
    // condition would hit both.
    older.year = "2025";
    printtest::putInvoice(t, older);
    PrinterDouble printer;
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    // The client's name in the books of 2025 tells the two rows apart; with the number alone rowOf
    // would take whichever came first.
    pickInvoice(w, "101", "Agentia Alfa 2025");
    press(w, "CmdTiparire");
    QCOMPARE(printer.seen.at(0).year, QStringLiteral("2025"));
    QCOMPARE(printtest::stored(t, older.key(), "tiparit"), QStringLiteral("D"));
    QCOMPARE(printtest::stored(t, invoices()[1].key(), "tiparit"), QStringLiteral("N"));
}

void TstFacturare::thePrintedMarkSetByHandNeverGoesBack()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    auto* printed = w.findChild<QCheckBox*>("CkTiparit");
    pickInvoice(w, "101");
    tick(printed);
    QVERIFY(printed->isChecked());
    // Stored by the tick itself, with no print and no further button.
    QCOMPARE(printtest::stored(t, invoices()[1].key(), "tiparit"), QStringLiteral("D"));
    // Reprinted, never changed: the mark stays, and the user is told why.
    tick(printed);
    // The second click would clear the box, so the window has to set it back.
    QVERIFY(printed->isChecked());
    QCOMPARE(p.texts(), QStringList{invoicing::kStaysPrinted});
    QCOMPARE(printtest::stored(t, invoices()[1].key(), "tiparit"), QStringLiteral("D"));
    // The same for one printed before the window opened.
    QTest::mouseClick(w.findChild<QRadioButton*>("OptFact_1"), Qt::LeftButton);
    pickInvoice(w, "100");
    QVERIFY(printed->isChecked());
    tick(printed);
    QVERIFY(printed->isChecked());
    QCOMPARE(printtest::stored(t, invoices()[2].key(), "tiparit"), QStringLiteral("D"));
}

void TstFacturare::theGridShowsTheUsersForm()
{
    TestDb t;
    prepare(t);
    // One row for the A5 form, where the A4 form of the same company has three. The row count
    // below thus tells which table the grid has read.
    db::Query(t.fixture(), "INSERT INTO Coord_FF_A5_soc (soc_fact, denumire, continut, y, x, detaliu) VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", "Numar", "", 2, 7.5, "N"});
    db::Query(t.fixture(), "UPDATE RSetari SET a4a5='5' WHERE utiliz='ADMIN'").exec();
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    pickInvoice(w, "101");
    auto* grid = w.findChild<QTableWidget*>("DG1");
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Numar"));
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("7.5"));
    clickCell(grid, 0, 3);
    // Typing on the selected cell opens its editor with the 8 already in it, in place of 7.5.
    QTest::keyClick(grid, Qt::Key_8);
    QLineEdit* editor = nullptr;
    // The editor is a child of the viewport. The visible one is taken, as the viewport may hold
    // other line edits that are hidden.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The new value goes to the table of the form shown. The A4 row with the same company and item
    // keeps its 15.25.
    QCOMPARE(db::scalar("SELECT x FROM Coord_FF_A5_soc WHERE soc_fact='S1' AND denumire='Numar'").toDouble(), 8.0);
    QCOMPARE(db::scalar("SELECT x FROM Coord_FF_A4_soc WHERE soc_fact='S1' AND denumire='Numar'").toDouble(), 15.25);
}

void TstFacturare::printsThroughTheDocumentPrinter_data()
{
    QTest::addColumn<QString>("mode");   // RSetari.facturare
    QTest::addColumn<QString>("form");   // RSetari.a4a5: A4 one copy, A5 three
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<int>("limit");      // the lines the form takes
    QTest::addColumn<int>("printed");
    QTest::addColumn<bool>("marked");
    QTest::newRow("layout") << "I" << "4" << false << 0 << 1 << true;
    QTest::newRow("A4 form") << "T" << "4" << false << 20 << 1 << true;
    QTest::newRow("A5 form, three copies") << "T" << "5" << false << 20 << 3 << true;
    // Two lines against room for one: no PDF is written, so no copy counts as printed and nothing
    // is marked.
    QTest::newRow("A5 form, lines beyond it") << "T" << "5" << false << 1 << 0 << false;
    QTest::newRow("form on screen") << "T" << "4" << true << 20 << 0 << false;
    QTest::newRow("layout on screen") << "I" << "4" << true << 0 << 0 << false;
}

void TstFacturare::printsThroughTheDocumentPrinter()
{
    QFETCH(QString, mode);
    QFETCH(QString, form);
    QFETCH(bool, onScreen);
    QFETCH(int, limit);
    QFETCH(int, printed);
    QFETCH(bool, marked);
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    const Invoice invoice = invoices()[1];
    db::Query line(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, um, "
                      "cantitate, pret, valoare, cota_tva, valoare_tva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The real document printer reads these lines. Each is 10 x 5 = 50 with 19% tax of 9.5; the
    // two make 100 + 19 = 119, the figure the list shows for 101.
    line.exec({"S1", "2026", invoice.date, "AB", "101", 1, "Pliante", "buc", 10, 5, 50, 19, 9.5});
    line.exec({"S1", "2026", invoice.date, "AB", "101", 2, "Afise", "buc", 10, 5, 50, 19, 9.5});
    // Both tables get the coordinates of the A4 form. A table's name cannot be a bound parameter,
    // so it is put into the text, from these two literals.
    for (const char* table : {"Coord_FF_A4_soc", "Coord_FF_A5_soc"})
        db::Query(f, QStringLiteral("INSERT INTO %1 (soc_fact, denumire, continut, y, x, detaliu) SELECT 'S1', "
                                    "denumire, COALESCE(continut, ''), y, x, detaliu FROM Coord_FF_A4")
                         .arg(QLatin1String(table)))
            .exec();
    // The limit goes to both forms, so it applies whichever one the row selects.
    db::Query(f, "UPDATE RSetari SET facturare=?, a4a5=?, nr_rd_det4=?, nr_rd_det5=?, pas4=0.5, pas5=0.5 WHERE utiliz=?")
        .exec({mode, form, limit, limit, "ADMIN"});
    QTemporaryDir folder;
    PdfPrinter printer(folder.path());
    ScriptedPrompter p;
    QStringList previews;
    // More handlers than the one preview expected: an extra window would be closed and counted in
    // previews instead of holding up the test.
    for (int i = 0; i < 3; ++i)
        p.modalHandlers.push_back([&](QDialog& d) {
            previews << d.windowTitle();
            return int(QDialog::Rejected);
        });
    frmFacturare w;
    open(w);
    pickInvoice(w, "101");
    if (onScreen) tick(w.findChild<QCheckBox*>("CkEcran"));
    press(w, "CmdTiparire");

    // With a limit of 1 the first copy is requested and refused, so the printer counts one request
    // where the row expects no print. That it is not three shows that the refusal ended the run.
    QCOMPARE(printer.printed, limit == 1 ? 1 : printed);
    // Checks the files themselves, as the count includes requests that failed.
    for (int i = 1; i <= printed; ++i) QVERIFY(QFileInfo(folder.filePath(QStringLiteral("copy%1.pdf").arg(i))).size() > 0);
    QCOMPARE(previews.size(), onScreen ? 1 : 0);
    if (onScreen) QCOMPARE(previews.first(), QStringLiteral("Factura fiscala"));
    if (limit == 1) QVERIFY(p.texts().contains(QStringLiteral("Atentie: Randurile documentului nu incap pe tipizat!")));
    QCOMPARE(printtest::stored(t, invoice.key(), "tiparit"), marked ? QStringLiteral("D") : QStringLiteral("N"));
    QCOMPARE(w.findChild<QCheckBox*>("CkTiparit")->isChecked(), marked);
}

void TstFacturare::withoutAPrinterNothingIsMarked()
{
    // A workstation without printers, the user's settings printing without the dialog: told so,
    // the invoice shown with "Salvare PDF", nothing written unasked and nothing marked, whatever
    // window the user accepts. Every job that reached a printer would land in `unasked`.
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    const Invoice invoice = invoices()[1];
    db::Query(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, um, "
                 "cantitate, pret, valoare, cota_tva, valoare_tva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", invoice.date, "AB", "101", 1, "Pliante", "buc", 10, 10, 100, 19, 19});
    // dialog_print=0 skips the print dialog, so no question stands between the button and a
    // printer.
    db::Query(f, "UPDATE RSetari SET facturare='I', dialog_print=0 WHERE utiliz='ADMIN'").exec();
    QTemporaryDir folder;
    const QString unasked = folder.filePath("print.pdf");
    // These settings outlive the window, so the last lines of the test take them back.
    printing::setTestPrinters({});
    printing::setTestOutputFile(unasked);
    // The real document printer is installed directly, without a double; its predecessor is kept
    // here and put back by hand at the end.
    const report::Handler previous = report::setHandler(&reports::Listare_document);
    ScriptedPrompter p;
    bool pdfOffered = false;
    for (int i = 0; i < 3; ++i)
        p.modalHandlers.push_back([&](QDialog& d) {
            // Gathered with |= over each window opened, so a later one without the action does not
            // undo an earlier find.
            for (QAction* a : d.findChildren<QAction*>()) pdfOffered |= a->text() == QStringLiteral("Salvare PDF");
            // Accepting is the stricter case: even then the invoice must not count as printed.
            d.accept();
            return int(QDialog::Accepted);
        });
    {
        // The window lives in a block of its own, so it is gone before the handler and the printer
        // settings are put back.
        frmFacturare w;
        open(w);
        pickInvoice(w, "101");
        press(w, "CmdTiparire");
        QVERIFY(!QFile::exists(unasked));
        QCOMPARE(printtest::stored(t, invoice.key(), "tiparit"), QStringLiteral("N"));
        QVERIFY(!w.findChild<QCheckBox*>("CkTiparit")->isChecked());
        QVERIFY2(p.texts().contains(printers::kNoPrinterMessage), qPrintable(p.texts().join('|')));
        // Exactly one window, the preview: no print dialog came up, and the other two handlers
        // stayed unused.
        QCOMPARE(p.modals, QStringList{"Previzualizare"});
        QVERIFY(pdfOffered);
    }
    report::setHandler(previous);
    printing::setTestOutputFile({});
    printing::clearTestPrinters();
}

void TstFacturare::aCoordinateIsEditedInTheGrid()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    pickInvoice(w, "101");
    auto* grid = w.findChild<QTableWidget*>("DG1");
    QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("Numar"));
    QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("15.25"));
    // The first character goes to the grid, where it opens the editor and replaces the old text;
    // the rest goes to the editor. "16.5" is sent as "1" and then "6.5". The text must not be
    // empty.
    auto type = [&](int row, int col, const QString& text) {
        clickCell(grid, row, col);
        QTest::keyClick(grid, text.at(0).toLatin1());
        // The key typed opened the cell's editor, which has the focus now.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        QVERIFY(editor);
        // Return and the remaining characters must go to this editor, so it has to be the one with
        // the focus.
        QCOMPARE(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid takes the cell's value once the key is handled.
        QApplication::processEvents();
    };
    // Hands back the query already run but not yet moved to a row: the caller calls next() first,
    // then reads x as value 0 and continut as value 1.
    auto storedX = [&](const char* company, const char* item) {
        db::Query q(t.fixture(), "SELECT x, continut FROM Coord_FF_A4_soc WHERE soc_fact=? AND denumire=?");
        q.exec({company, item});
        return q;
    };
    type(2, 3, "16.5");
    {
        db::Query q = storedX("S1", "Numar");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 16.5);
    }
    {
        // S2 has an item of the same name, and its coordinate must not move with that of S1.
        db::Query q = storedX("S2", "Numar");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 15.25);
    }
    QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("16.5"));
    // A value the column cannot keep is refused, naming the column; nothing written.
    for (const char* bad : {"-2", "1.234", "abc"}) {
        const size_t before = p.shown.size();
        type(2, 3, QString::fromLatin1(bad));
        // One message for each bad value, neither repeated nor left out.
        QCOMPARE(p.shown.size(), before + 1);
        QVERIFY2(p.shown.back().text.contains("Orizontal"), qPrintable(p.shown.back().text));
        // The cell goes back to the last value kept, so the grid and the table still agree.
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("16.5"));
        db::Query q = storedX("S1", "Numar");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 16.5);
    }
    // A row another workstation changed since it was shown is not overwritten.
    db::Query(t.fixture(), "UPDATE Coord_FF_A4_soc SET y=? WHERE soc_fact=? AND denumire=?").exec({7, "S1", "Client"});
    type(0, 1, "Nume client");
    QCOMPARE(p.shown.back().text, values::kChangedMeanwhile);
    {
        db::Query q = storedX("S1", "Client");
        QVERIFY(q.next());
        // Trimmed, so that padding spaces do not pass for content.
        QCOMPARE(q.value(1).toString().trimmed(), QString());
    }
    // Polled rather than read once, because the grid may reload its rows after the key has been
    // handled. The 7 shows that the other workstation's value has taken the place of the old one.
    QTRY_COMPARE(grid->item(0, 2)->text(), QStringLiteral("7"));
    // The item's name is its key: it takes no typing.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
}

void TstFacturare::everyControlIsNamedAndTheWindowFits()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmFacturare w;
    open(w);
    // Checked with an invoice shown, so that the boxes and the grid are filled when names and
    // sizes are measured.
    pickInvoice(w, "101");
    QCOMPARE(testsupport::unnamedControls(w), QStringList());
    // An empty text means that no column was found at fault; joined, the failure message lists
    // them all.
    QCOMPARE(testsupport::numberedColumns(w).join(", "), QString());
    QCOMPARE(testsupport::tooLarge(w), QString());
    // Tab leaves the lists and the grid for the next control.
    for (const char* name : {"LVFacturi", "DG1"}) {
        // In an item view Tab can move from cell to cell, which would keep a keyboard user inside
        // the list.
        QWidget* next = testsupport::focusAfterTab(*w.findChild<QAbstractItemView*>(name));
        QVERIFY2(next && next->objectName() != QLatin1String(name), name);
    }
}

// Makes the QApplication that the widgets need and runs the slots. The include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstFacturare)
#include "tst_facturare.moc"
