// The unpaid invoices on the engine under test (what each payment settled of each invoice, in
// whole cents), the view worked as its user works it, and the printed listing: its lines and
// pages as a pure table, and the page model written as a PDF.

#include "PrintingFixture.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "invoicing/Unpaid.h"
#include "invoicing/frmFactNeincasate.h"
#include "platform/KeysetModel.h"
#include "platform/Paths.h"
#include "platform/Printing.h"
#include "reportengine/Painter.h"
#include "shell/Launchers.h"
#include "shell/Printers.h"

#include <QAction>
#include <cmath>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>

using printtest::Invoice;
using testsupport::TestDb;

namespace {

Invoice invoice(const char* number, double total, QDate due = QDate(2026, 4, 1))
{
    Invoice i;
    i.date = QDate(2026, 2, 1).addDays(QString::fromLatin1(number).toInt());
    i.number = QString::fromLatin1(number);
    i.total = total;
    i.due = due;
    return i;
}

// Each invoice in what the view must say of it.
void prepare(TestDb& t)
{
    printtest::prepare(t);
    const Invoice exact = invoice("1", 100);            // paid to the cent (its mark left "N"): not listed
    const Invoice centShort = invoice("2", 100);        // a cent short: listed, rest 0.01
    const Invoice none = invoice("3", 50);              // nothing collected
    const Invoice shared60 = invoice("4", 60);          // one payment of 100 settles 60 of this one
    const Invoice shared100 = invoice("5", 100);        // ... and 40 of this one
    Invoice lost = invoice("6", 25);                    // its client has no row: listed by code
    lost.client = "99";
    Invoice older = invoice("7", 30, QDate(2025, 12, 15));  // of 2025: listed too
    older.year = "2025", older.date = QDate(2025, 11, 7);
    const Invoice orphan = invoice("8", 20);            // its link's payment is gone: nothing collected
    Invoice paid = invoice("9", 70);                    // marked paid by the payments
    paid.paid = "D";
    Invoice agents = invoice("10", 10.5, QDate(2026, 3, 1));  // ION's client
    agents.client = "11", agents.agent = "3";
    for (const Invoice& i : {exact, centShort, none, shared60, shared100, lost, older, orphan, paid, agents})
        printtest::putInvoice(t, i);
    printtest::putPayment(t, "1", QDate(2026, 3, 1), 100, {{exact, 100}});
    printtest::putPayment(t, "2", QDate(2026, 3, 2), 99.99, {{centShort, 99.99}});
    printtest::putPayment(t, "3", QDate(2026, 3, 3), 100, {{shared60, 60}, {shared100, 40}});
    printtest::putPayment(t, "4", QDate(2026, 3, 4), 20, {{orphan, 20}}, false);
}

// A column of the rows the list has read so far, as it shows them.
QStringList column(QTableView* list, int c)
{
    QStringList out;
    const QAbstractItemModel* m = list->model();
    for (int i = 0; i < m->rowCount(); ++i) out << m->index(i, c).data().toString();
    return out;
}

// The user scrolls to the end until nothing more comes.
void scrollToTheEnd(QTableView* list)
{
    list->setFocus();
    for (int before = -1; before != list->model()->rowCount();) {
        before = list->model()->rowCount();
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    }
}

void clickHeader(QHeaderView* h, int section)
{
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
}

invoicing::ListingRow row(const QString& client, int i = 1)
{
    return {"01.04.2026", client, "02.02.2026", "AB", QString::number(i), "119", "0", "119", "Popescu Ion"};
}

}  // namespace

class TstFacturiNeincasate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        Module1::resetSession();
        launchers::clear();
    }

    void whatIsStillToCollect_data();
    void whatIsStillToCollect();
    void theViewAsItsUserWorksIt();
    void everyYearScrolledAndSummed();
    void listingLines_data();
    void listingLines();
    void listingPages();
    void listingPrintedAndWrittenAsPdf();
    void totalsAreThoseOfTheRowsRead();
    void anAgentsOwnOfEachYear();
};

void TstFacturiNeincasate::whatIsStillToCollect_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("collected");
    QTest::addColumn<QString>("rest");
    // By due date: the 2025 invoice first, ION's client's next.
    QTest::newRow("office") << "ADMIN" << QStringList{"7", "10", "2", "3", "5", "6", "8"}
                            << QStringList{"0", "0", "99.99", "0", "40", "0", "0"} << "195.51";
    QTest::newRow("agent of his own clients") << "ION" << QStringList{"10"} << QStringList{"0"} << "10.5";
    QTest::newRow("no mark") << "NIMENI" << QStringList{} << QStringList{} << "0";
}

void TstFacturiNeincasate::whatIsStillToCollect()
{
    QFETCH(QString, user);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, collected);
    QFETCH(QString, rest);
    TestDb t;
    prepare(t);
    const invoicing::UnpaidList list = invoicing::unpaidInvoices(db::connection(), "S1", "2026", user);
    QStringList n, c;
    for (const invoicing::UnpaidInvoice& i : list.invoices) {
        n << i.number;
        c << invoicing::centsText(i.collectedCents);
    }
    QCOMPARE(n, numbers);
    QCOMPARE(c, collected);
    QCOMPARE(invoicing::centsText(list.restCents), rest);
    if (user == "ADMIN") {
        // A cent short is a cent to collect; the client without a row by its code; the agent's name.
        QCOMPARE(invoicing::centsText(list.invoices.at(2).restCents()), QStringLiteral("0.01"));
        QCOMPARE(list.invoices.at(5).client, QStringLiteral("99"));
        QCOMPARE(list.invoices.at(0).client, QStringLiteral("Agentia Alfa 2025"));
        QCOMPARE(list.invoices.at(0).agent, QStringLiteral("Popescu Ion"));
        // Each invoice's agent by his mark in the invoice's year; the totals add up what is listed.
        QCOMPARE(list.invoices.at(1).agent, QStringLiteral("Vasile Ana"));
        QCOMPARE(invoicing::centsText(list.totalCents), QStringLiteral("335.5"));
    }
}

void TstFacturiNeincasate::theViewAsItsUserWorksIt()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmFactNeincasate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QTableView*>("LVFacturi");
    QCOMPARE(column(list, 4), (QStringList{"7", "10", "2", "3", "5", "6", "8"}));
    QCOMPARE(column(list, 0).first(), QStringLiteral("15.12.2025"));
    QCOMPARE(column(list, 7).at(2), QStringLiteral("0.01"));
    QCOMPARE(column(list, 1).at(5), QStringLiteral("99"));
    // The count and totals follow the list's first paint.
    QTRY_COMPARE(w.findChild<QLabel*>("LblNrFact")->text(), QStringLiteral("(7 facturi)"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtTot")->text(), QStringLiteral("335.5"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtRest")->text(), QStringLiteral("195.51"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtDataFact")->text(), QDate::currentDate().toString("dd.MM.yyyy"));

    // "Firma" sorts one way then the other; "Termen" leaves the order as it is.
    QHeaderView* header = list->horizontalHeader();
    clickHeader(header, 1);
    QCOMPARE(column(list, 1).first(), QStringLiteral("99"));
    clickHeader(header, 1);
    QCOMPARE(column(list, 1).first(), QStringLiteral("Beta Print"));
    const QStringList sorted = column(list, 4);
    clickHeader(header, 0);
    QCOMPARE(column(list, 4), sorted);
    clickHeader(header, 8);
    QCOMPARE(column(list, 8).first(), QStringLiteral("Popescu Ion"));

    QCOMPARE(testsupport::unnamedControls(w), QStringList());
    QCOMPARE(testsupport::numberedColumns(w).join(", "), QString());
    QCOMPARE(testsupport::tooLarge(w), QString());
    QVERIFY(p.shown.empty());
}

// Invoices of four years, more than two pages of them unpaid: some partly collected, some a cent
// short, some settled to the cent with their mark left "N", some marked paid, some without a due
// date, one whose payment row is gone. The count and totals are those of every listed invoice of
// every year, not of the page read; the list reads a page at first and the rest as the user
// scrolls to its end, every invoice once, by due date; "Listare" prints them all.
void TstFacturiNeincasate::everyYearScrolledAndSummed()
{
    TestDb t;
    printtest::prepare(t);
    const int pageRows = db::KeysetModel::kPageRows;
    QStringList listed;
    qint64 total = 0, rest = 0;
    int payment = 0;
    for (int i = 0; i < 2 * pageRows + 140; ++i) {
        Invoice inv;
        inv.year = QString::number(2023 + i % 4);
        inv.date = QDate(inv.year.toInt(), 1 + i % 12, 1 + i % 28);
        inv.number = QString::number(1000 + i);
        inv.due = inv.date.addDays(15 + i % 45);
        const qint64 cents = 5000 + 37 * i;
        inv.total = double(cents) / 100;
        if (i % 13 == 0) inv.paid = "D";
        printtest::putInvoice(t, inv);
        qint64 collected = 0;
        if (i % 5 == 1) collected = cents * 2 / 5;       // partly
        else if (i % 5 == 2) collected = cents - 1;      // a cent short
        else if (i % 5 == 3) collected = cents;          // settled to the cent
        if (collected > 0) {
            const double part = double(collected) / 100;
            const QDate paidOn = inv.date.addDays(3);
            // A payment whose row is gone settles nothing.
            const bool gone = i % 31 == 1;
            printtest::putPayment(t, QString::number(++payment), paidOn, part, {{inv, part}}, !gone);
            if (gone) collected = 0;
        }
        if (inv.paid == "D" || collected >= cents) continue;
        listed << inv.year + "/" + inv.number;
        total += cents;
        rest += cents - collected;
    }
    // A few with no due date: the engine orders them first (SQLite) or last (PostgreSQL).
    db::Query(t.fixture(), "UPDATE RFacturi SET data_scad=NULL WHERE nr_doc IN ('1004', '1044', '1084')").exec();
    QVERIFY(listed.size() > 2 * pageRows);

    ScriptedPrompter p;
    frmFactNeincasate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QTableView*>("LVFacturi");
    QTRY_COMPARE(w.findChild<QLabel*>("LblNrFact")->text(), QStringLiteral("(%1 facturi)").arg(listed.size()));
    QCOMPARE(w.findChild<QLineEdit*>("TxtTot")->text(), invoicing::centsText(total));
    QCOMPARE(w.findChild<QLineEdit*>("TxtRest")->text(), invoicing::centsText(rest));
    // One page read at opening; "Listare" prints every row all the same.
    QCOMPARE(list->model()->rowCount(), pageRows);
    QCOMPARE(w.shownRows().size(), listed.size());

    scrollToTheEnd(list);
    QStringList seen;
    const QStringList years = column(list, invoicing::kUnYear), numbers = column(list, 4);
    for (int i = 0; i < numbers.size(); ++i) seen << years[i] + "/" + numbers[i];
    QCOMPARE(seen.size(), listed.size());
    QStringList sortedSeen = seen, sortedListed = listed;
    sortedSeen.sort(), sortedListed.sort();
    QCOMPARE(sortedSeen, sortedListed);
    // By due date, the empty ones where the engine puts them.
    QStringList dues = column(list, 0);
    const bool emptyFirst = t.engine() == db::Engine::Sqlite;
    QCOMPARE((emptyFirst ? dues.mid(0, 3) : dues.mid(dues.size() - 3)), (QStringList{"", "", ""}));
    dues.removeAll(QString());
    for (int i = 1; i < dues.size(); ++i)
        QVERIFY2(QDate::fromString(dues[i - 1], "dd.MM.yyyy") <= QDate::fromString(dues[i], "dd.MM.yyyy"),
                 qPrintable(dues[i - 1] + " > " + dues[i]));
    QVERIFY(p.shown.empty());
}

void TstFacturiNeincasate::listingLines_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("line");
    const QString tail = "  02.02.2026  AB     7" + QString(21, ' ') + "119" + QString(14, ' ') + "0" + QString(12, ' ') +
                         "119  Popescu Ion";
    QTest::newRow("a name of 10 padded to 30")
        << 7 << "Firma Zece" << "    7  01.04.2026  Firma Zece                    " + tail;
    QTest::newRow("a name of 35 cut to 30")
        << 44 << "Societatea Comerciala Tipo Print S" << "   44  01.04.2026  Societatea Comerciala Tipo Pri" + tail;
}

void TstFacturiNeincasate::listingLines()
{
    QFETCH(int, position);
    QFETCH(QString, client);
    QFETCH(QString, line);
    QCOMPARE(invoicing::listingLine(position, row(client, 7)), line);
}

void TstFacturiNeincasate::listingPages()
{
    QList<invoicing::ListingRow> rows;
    for (int i = 1; i <= 44; ++i) rows << row(QStringLiteral("Client %1").arg(i), i);
    const std::vector<QStringList> pages = invoicing::listingPages(rows, QDate(2026, 5, 4), "5236", "5236");
    QCOMPARE(int(pages.size()), 2);
    // The heading once, then 43 rows.
    const QStringList& first = pages[0];
    QCOMPARE(first.size(), 6 + 43);
    QCOMPARE(first[1], QString(40, ' ') + "Facturi neincasate la data 04.05.2026:");
    QCOMPARE(first[2], QString(40, ' ') + QString(38, '-'));
    QCOMPARE(first[4], QStringLiteral("  Nrc.    Termen       Firma                         Data     Serie     Numar        "
                                      "Valoare          Incasat          Rest         Agent"));
    QVERIFY(first[6].startsWith("    1  "));
    QVERIFY(first.last().startsWith("   43  "));
    // An empty line and the 44th, then the totals.
    const QStringList& second = pages[1];
    QCOMPARE(second, (QStringList{QString(), invoicing::listingLine(44, rows.last()), QString(),
                                  "       Total facturi   = 5236 lei", "       Rest de incasat = 5236 lei", QString(),
                                  "       Sfarsit listare"}));
    // 92 rows fill the second page with 49; the 93rd opens a third.
    for (int i = 45; i <= 93; ++i) rows << row(QStringLiteral("Client %1").arg(i), i);
    const std::vector<QStringList> three = invoicing::listingPages(rows, QDate(2026, 5, 4), "1", "1");
    QCOMPARE(int(three.size()), 3);
    QCOMPARE(three[1].size(), 1 + 49);
    QVERIFY(three[2][1].startsWith("   93  "));
    // Nothing to list, nothing printed.
    QVERIFY(invoicing::listingPages({}, QDate(2026, 5, 4), "0", "0").empty());
}

void TstFacturiNeincasate::listingPrintedAndWrittenAsPdf()
{
    // The page model: Courier New 9 bold, landscape, each line below the last.
    QList<invoicing::ListingRow> rows;
    for (int i = 1; i <= 44; ++i)
        rows << row(i == 2 ? QStringLiteral("Societatea Comerciala Tipo Print SRL") : QStringLiteral("Client %1").arg(i),
                    i);
    const report::Document d =
        invoicing::listingDocument(invoicing::listingPages(rows, QDate(2026, 5, 4), "5236", "5236"), QDate(2026, 5, 4));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(int(d.pages.size()), 2);
    const report::TextItem& heading = d.pages[0].texts.front();
    QCOMPARE(heading.font.family, QStringLiteral("Courier New"));
    QCOMPARE(heading.font.pointSize, 9.0);
    QVERIFY(heading.font.bold);
    for (const report::Page& page : d.pages) {
        int bottom = 0;
        for (const report::TextItem& text : page.texts) {
            QVERIFY(text.rect.top() >= bottom);
            bottom = text.rect.bottom();
        }
        QVERIFY(bottom < d.pageSize.height());
    }
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("KAVRO_LISTING_PDF");
    const QString pdf = keep.isEmpty() ? dir.filePath("listare.pdf") : keep;
    QVERIFY(report::writePdf(d, pdf));
    QVERIFY(QFile(pdf).size() > 0);

    // "Listare" from the view: warned, then printed on the landscape printer.
    TestDb t;
    prepare(t);
    db::Query(t.fixture(), "UPDATE RSetari SET dialog_print=? WHERE utiliz=?").exec({"0", "ADMIN"});
    printing::setTestPrinters({"Test"}, "Test");
    Module1::Imprimanta_vedere = QStringLiteral("Test");
    const QString printed = dir.filePath("tiparit.pdf");
    printing::setTestOutputFile(printed);
    {
        ScriptedPrompter p;
        frmFactNeincasate w;
        w.Form_Load();
        QTest::mouseClick(w.findChild<QPushButton*>("CmdListare"), Qt::LeftButton);
        QCOMPARE(p.texts().first(), QStringLiteral("Pregatiti imprimanta, urmeaza listarea..."));
        QCOMPARE(p.shown.front().icon, ui::Icon::Exclamation);
        QVERIFY2(QFile::exists(printed), qPrintable(p.texts().join(" | ") + " / " + p.modals.join(" ")));
        QFile::remove(printed);
    }
    {  // No printer on the workstation: told so after the warning, then the preview, whose
       // "Salvare PDF" writes the file the user names; no job reaches a printer.
        printing::setTestPrinters({});
        ScriptedPrompter p;
        const QString chosen = dir.filePath("neincasate.pdf");
        p.saveFiles.push_back(chosen);
        p.modalHandlers.push_back([](QDialog& d) {
            for (QAction* a : d.findChildren<QAction*>())
                if (a->text() == QStringLiteral("Salvare PDF")) a->trigger();
            return int(QDialog::Rejected);
        });
        frmFactNeincasate w;
        w.Form_Load();
        QTest::mouseClick(w.findChild<QPushButton*>("CmdListare"), Qt::LeftButton);
        QCOMPARE(p.modals, QStringList{"Previzualizare"});
        // Proposed where the README says the lists go, as every other list is.
        QCOMPARE(p.saveProposals, QStringList{paths::crmFolder("Rapoarte") + "/facturi_neincasate_" +
                                              QDate::currentDate().toString("dd.MM.yyyy") + ".pdf"});
        QVERIFY(QFileInfo(chosen).size() > 0);
        QCOMPARE(p.texts().mid(0, 2),
                 (QStringList{"Pregatiti imprimanta, urmeaza listarea...", printers::kNoPrinterMessage}));
        QVERIFY(!QFile::exists(printed));
        printing::setTestPrinters({"Test"}, "Test");
    }
    {  // A user with nothing to list is warned and nothing prints.
        Module1::Utilizator_curent = QStringLiteral("NIMENI");
        ScriptedPrompter p;
        frmFactNeincasate w;
        w.Form_Load();
        QTest::mouseClick(w.findChild<QPushButton*>("CmdListare"), Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Pregatiti imprimanta, urmeaza listarea..."});
        QVERIFY(!QFile::exists(printed));
    }
    printing::setTestOutputFile({});
    printing::clearTestPrinters();
}

// Another workstation invoices and collects while the window is open: a new order of the rows
// sums them again, and "Listare" prints and shows the totals of the very rows it prints.
void TstFacturiNeincasate::totalsAreThoseOfTheRowsRead()
{
    TestDb t;
    prepare(t);
    printing::setTestPrinters({"Test"}, "Test");
    Module1::Imprimanta_vedere = QStringLiteral("Test");
    db::Query(t.fixture(), "UPDATE RSetari SET dialog_print=? WHERE utiliz=?").exec({"0", "ADMIN"});
    QTemporaryDir dir;
    printing::setTestOutputFile(dir.filePath("tiparit.pdf"));
    ScriptedPrompter p;
    frmFactNeincasate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* count = w.findChild<QLabel*>("LblNrFact");
    auto* total = w.findChild<QLineEdit*>("TxtTot");
    auto* rest = w.findChild<QLineEdit*>("TxtRest");
    QTRY_COMPARE(count->text(), QStringLiteral("(7 facturi)"));
    QCOMPARE(total->text(), QStringLiteral("335.5"));

    // A new invoice of 100; invoice 3 (50) collected in full.
    printtest::putInvoice(t, invoice("11", 100));
    printtest::putPayment(t, "5", QDate(2026, 3, 5), 50, {{invoice("3", 50), 50}});
    clickHeader(w.findChild<QTableView*>("LVFacturi")->horizontalHeader(), 1);
    QCOMPARE(count->text(), QStringLiteral("(7 facturi)"));
    QCOMPARE(total->text(), QStringLiteral("385.5"));
    QCOMPARE(rest->text(), QStringLiteral("245.51"));

    // Another invoice of 10.25: "Listare" prints it, and its totals are the rows' sums.
    printtest::putInvoice(t, invoice("12", 10.25));
    QTest::mouseClick(w.findChild<QPushButton*>("CmdListare"), Qt::LeftButton);
    QVERIFY(QFile::exists(dir.filePath("tiparit.pdf")));
    const QList<invoicing::ListingRow> printed = w.shownRows();
    QCOMPARE(count->text(), QStringLiteral("(%1 facturi)").arg(printed.size()));
    double values = 0, rests = 0;
    for (const invoicing::ListingRow& r : printed) values += r.value.toDouble(), rests += r.rest.toDouble();
    QCOMPARE(total->text(), invoicing::centsText(std::llround(values * 100)));
    QCOMPARE(rest->text(), invoicing::centsText(std::llround(rests * 100)));
    QCOMPARE(total->text(), QStringLiteral("395.75"));
    printing::setTestOutputFile({});
    printing::clearTestPrinters();
}

// An agent's own, opened through his own login (on a server under the row policies): the invoices
// whose client is his in the invoice's own year, more than a page of them, in due order to the
// end; none of a client his in another year only, settled to the cent, marked paid, or of another
// company.
void TstFacturiNeincasate::anAgentsOwnOfEachYear()
{
    TestDb t;
    printtest::prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2025", 3, "Vasile", "Ana", "ION", "A"});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)");
    client.exec({"S1", "2025", "11", "Beta Print 2025", "3"});
    client.exec({"S1", "2025", "12", "Gama 2025", "3"});  // his in 2025, ADMIN's in 2026
    client.exec({"S1", "2026", "12", "Gama", "7"});
    client.exec({"S1", "2025", "13", "Delta 2025", "7"});  // his in 2026 only
    client.exec({"S1", "2026", "13", "Delta", "3"});
    client.exec({"S2", "2026", "11", "Beta la S2", "3"});
    QStringList expected;
    const int pageRows = db::KeysetModel::kPageRows;
    auto put = [&](const QString& company, const QString& year, const QString& number, const QString& clientCode,
                   const QString& paid, bool listed) {
        Invoice i;
        i.company = company, i.billing = company, i.year = year, i.number = number, i.client = clientCode, i.paid = paid;
        i.date = QDate(year.toInt(), 1 + number.toInt() % 12, 1 + number.toInt() % 28);
        i.due = i.date.addDays(number.toInt() % 40);
        i.total = 10 + number.toInt() % 90;
        printtest::putInvoice(t, i);
        if (listed) expected << year + "/" + number;
        return i;
    };
    for (int n = 0; n < pageRows + 30; ++n) put("S1", "2026", QString::number(2000 + n), "11", "N", true);
    put("S1", "2025", "3001", "12", "N", true);
    put("S1", "2026", "3002", "12", "N", false);
    put("S1", "2025", "3003", "13", "N", false);
    put("S1", "2026", "3004", "13", "N", true);
    put("S1", "2026", "3005", "11", "D", false);
    put("S2", "2026", "3006", "11", "N", false);
    const Invoice settled = put("S1", "2026", "3007", "11", "N", false);
    printtest::putPayment(t, "1", QDate(2026, 9, 1), settled.total, {{settled, settled.total}});

    t.addUser(QStringLiteral("ION"), QStringLiteral("parola-ion"));
    t.addRights(QStringLiteral("ION"), QStringLiteral("A"));
    t.openSession(QStringLiteral("ION"), QStringLiteral("parola-ion"));
    Module1::Utilizator_curent = QStringLiteral("ION");
    ScriptedPrompter p;
    frmFactNeincasate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QTableView*>("LVFacturi");
    QTRY_COMPARE(w.findChild<QLabel*>("LblNrFact")->text(), QStringLiteral("(%1 facturi)").arg(expected.size()));
    QCOMPARE(list->model()->rowCount(), pageRows);
    scrollToTheEnd(list);
    QStringList seen;
    const QStringList years = column(list, invoicing::kUnYear), numbers = column(list, 4), dues = column(list, 0);
    for (int i = 0; i < numbers.size(); ++i) seen << years[i] + "/" + numbers[i];
    QStringList sortedSeen = seen;
    sortedSeen.sort(), expected.sort();
    QCOMPARE(sortedSeen, expected);
    for (int i = 1; i < dues.size(); ++i)
        QVERIFY2(QDate::fromString(dues[i - 1], "dd.MM.yyyy") <= QDate::fromString(dues[i], "dd.MM.yyyy"),
                 qPrintable(dues[i - 1] + " > " + dues[i]));
    qint64 total = 0;
    for (const invoicing::ListingRow& r : w.shownRows()) total += std::llround(r.value.toDouble() * 100);
    QCOMPARE(w.findChild<QLineEdit*>("TxtTot")->text(), invoicing::centsText(total));
    QVERIFY(p.shown.empty());
}

QTEST_MAIN(TstFacturiNeincasate)
#include "tst_facturineincasate.moc"
