// The invoicing office's client lists, "Comenzi facturate" and "Comenzi nefacturate", read from
// the page model on the engine under test: which orders of the client and period, the invoices
// under each, the titles, the heading of a client without a row, the refusal without a client.

#include "DocumentsFixture.h"
#include "FileModes.h"
#include "PlanCheck.h"
#include "ScriptedPrompter.h"
#include "Statements.h"
#include "reports/ListParts.h"
#include "reports/Run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using reports::OrdersAndInvoices;
using testsupport::TestDb;
using Kind = OrdersAndInvoices::Kind;

namespace {

const QDate kToday(2026, 7, 1);

DocumentKey order(const QDate& date, qint64 number, const QString& year = kYear, const QString& company = "S1")
{
    return {company, year, date, number};
}

void putOrder(TestDb& t, const DocumentKey& k, const QString& client, const char* invoiced, const QString& name = {})
{
    putDocument(t, Side::Order, k, client, QStringLiteral("ADMIN"),
                {{"factura", invoiced},
                 {"denumire", name.isEmpty() ? QStringLiteral("Lucrare %1").arg(k.number) : name},
                 {"pret_com", 100.0 * double(k.number)}});
}

// An invoice of the company and year, and its links to orders named by date and number.
void putInvoice(TestDb& t, const QString& company, const QString& year, const QDate& date, const QString& series,
                const QString& number, double value, const std::vector<std::pair<QDate, qint64>>& orders)
{
    db::Query(t.fixture(), "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, curs, "
                           "valoare, valoare_tva, total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({company, year, date, series, number, "10", 4.2, value, value * 0.19, value * 1.19});
    for (const auto& [day, nr] : orders)
        db::Query(t.fixture(), "INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_com, "
                               "data_com) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .exec({company, year, date, series, number, nr, day});
}

// The user's period is March to May 2026. Client 10 "Agentia Alfa" has, of company S1:
//   invoiced: nr 1 on the first day (invoices A 1001 and A 1002), nr 4 of 2025 and nr 7 on the
//   last day (both billed by B 2001), nr 5 whose links were removed, nr 8 the day after (A 1003);
//   not invoiced: nr 6 (and a nr 6 of 2025 under the same date), nr 10 on the last day, nr 9 the
//   day before.
// Around them: a 2025 invoice under A 1001's date, series and number, linked to nothing (a join
// without the year would double A 1001); S2's order and invoice under nr 1's date and number;
// client 11's invoiced order nr 11 and not invoiced nr 12; client 99's order nr 13, who has no
// row in any year.
void shop(TestDb& t)
{
    prepare(t);
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = ?, data_sf = ? WHERE utiliz = ?")
        .exec({QDate(2026, 3, 1), QDate(2026, 5, 31), "ADMIN"});
    const QDate first(2026, 3, 1), april(2026, 4, 10), last(2026, 5, 31);
    putOrder(t, order(first, 1), "10", "D", "Pliante");
    putOrder(t, order(april, 4, "2025"), "10", "D");
    putOrder(t, order(QDate(2026, 4, 15), 5), "10", "D");
    putOrder(t, order(last, 7), "10", "D");
    putOrder(t, order(QDate(2026, 6, 1), 8), "10", "D");
    putOrder(t, order(QDate(2026, 4, 20), 6), "10", "N");
    putOrder(t, order(QDate(2026, 4, 20), 6, "2025"), "10", "N", "Afise 2025");
    putOrder(t, order(last, 10), "10", "N");
    putOrder(t, order(QDate(2026, 2, 28), 9), "10", "N");
    putOrder(t, order(QDate(2026, 4, 12), 11), "11", "D");
    putOrder(t, order(QDate(2026, 4, 12), 12), "11", "N");
    putOrder(t, order(QDate(2026, 4, 13), 13), "99", "N");
    putOrder(t, order(first, 1, kYear, "S2"), "10", "D");

    putInvoice(t, "S1", kYear, QDate(2026, 3, 10), "A", "1001", 100, {{first, 1}});
    putInvoice(t, "S1", kYear, QDate(2026, 3, 20), "A", "1002", 50, {{first, 1}});
    putInvoice(t, "S1", kYear, QDate(2026, 6, 2), "B", "2001", 300, {{april, 4}, {last, 7}});
    putInvoice(t, "S1", kYear, QDate(2026, 6, 3), "A", "1003", 80, {{QDate(2026, 6, 1), 8}});
    putInvoice(t, "S1", kYear, QDate(2026, 4, 14), "A", "1004", 20, {{QDate(2026, 4, 12), 11}});
    putInvoice(t, "S1", "2025", QDate(2026, 3, 10), "A", "1001", 999, {});
    putInvoice(t, "S2", kYear, QDate(2026, 3, 11), "C", "1", 70, {{first, 1}});
}

OrdersAndInvoices list(Kind kind, const QString& client, const QString& year = kYear)
{
    return {kind, QStringLiteral("S1"), year, client, {}};
}

reports::BuiltDocument built(const report::Request& request)
{
    return reports::buildDocument(request, reports::contextFor(request, QStringLiteral("ADMIN"), kToday));
}

report::Document document(const report::Request& request)
{
    const reports::BuiltDocument b = built(request);
    if (b.refusal) qWarning() << "refused:" << *b.refusal;
    return b.document.value_or(report::Document{});
}

// The orders and invoices in the order they print: "order <nr>" for an order's line, the
// invoice's series and number for each invoice line.
QStringList printed(const report::Document& d)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::TextItem& item : p.texts) {
            if (item.name == QLatin1String("Text2")) out << "order " + item.text;
            if (item.name == QLatin1String("Text9")) out << item.text;
        }
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TstOrdersInvoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        Module1::Subsol_document = QStringLiteral("Kavro 1.0");
    }
    void cleanup() { reports::KeysetRows::setBatchRows(0); }

    void invoicedOrdersEachWithItsInvoices_data();
    void invoicedOrdersEachWithItsInvoices();
    void notInvoicedOrdersWithoutInvoiceLines();
    void eachRunHasItsOwnTitleAndBand();
    void clientHeadedByNameOrCode_data();
    void clientHeadedByNameOrCode();
    void withoutAPeriodOnlyTheHeaders();
    void noClientIsRefused_data();
    void noClientIsRefused();
    void sentAndSavedAsPdf();
    void everyStatementIsServedByAnIndex();
};

void TstOrdersInvoices::invoicedOrdersEachWithItsInvoices_data()
{
    // One batch, and batches of two orders, read after a key that ends in the order's year.
    QTest::addColumn<int>("batch");
    QTest::newRow("one batch") << 0;
    QTest::newRow("batches of two") << 2;
}

void TstOrdersInvoices::invoicedOrdersEachWithItsInvoices()
{
    QFETCH(int, batch);
    TestDb t;
    shop(t);
    reports::KeysetRows::setBatchRows(batch);
    const report::Document d = document(list(Kind::Invoiced, " 10 "));
    QCOMPARE(d.caption, QString("Comenzi-Facturi"));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(d.textsOf("Label1"), QStringList{"Situatia comenzilor facturate"});
    QCOMPARE(d.textsOf("Label29"), QStringList{"01.07.2026"});
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label19") + d.textsOf("Label30") + d.textsOf("Label32") + d.textsOf("Label31"),
             (QStringList{"Perioada:", "01.03.2026", "-", "31.05.2026"}));
    QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    QCOMPARE(d.textsOf("Label26"), QStringList{"PAG : 1/1"});
    QCOMPARE(d.textsOf("Label24"), QStringList{"Kavro 1.0"});
    // Both rows of captions.
    QCOMPARE(d.textsOf("Label5") + d.textsOf("Label8") + d.textsOf("Label10"),
             (QStringList{"Data comanda", "Cantitate", "Termen"}));
    QCOMPARE(d.textsOf("Label11") + d.textsOf("Label13") + d.textsOf("Label17"),
             (QStringList{"Data factura", "Numar factura", "Valoare totala"}));

    // By date and number, the first and last days in, another year's order too; an order billed
    // twice has two lines, an invoice of two orders stands under both, an order whose links were
    // removed has none; no other company's link, no other year's invoice of the same number.
    QCOMPARE(printed(d), (QStringList{"order 1", "1001", "1002", "order 4", "2001", "order 5", "order 7", "2001"}));
    QCOMPARE(d.textsOf("Text5"), (QStringList{"01.03.2026", "10.04.2026", "15.04.2026", "31.05.2026"}));
    QCOMPARE(d.textsOf("Text4").front(), QString("Pliante"));
    QCOMPARE(d.textsOf("Text6").front(), QString("1000"));
    QCOMPARE(d.textsOf("Text7"), (QStringList{"100.00", "400.00", "500.00", "700.00"}));
    QCOMPARE(d.textsOf("Text8").front(), QString("30.06.2026"));
    // The invoice's own values, read by its whole key.
    QCOMPARE(d.textsOf("Text1"), (QStringList{"10.03.2026", "20.03.2026", "02.06.2026", "02.06.2026"}));
    QCOMPARE(d.textsOf("Text3"), (QStringList{"A", "A", "B", "B"}));
    QCOMPARE(d.textsOf("Text10").front(), QString("4.2"));
    QCOMPARE(d.textsOf("Text11"), (QStringList{"100.00", "50.00", "300.00", "300.00"}));
    QCOMPARE(d.textsOf("Text12"), (QStringList{"19.00", "9.50", "57.00", "57.00"}));
    QCOMPARE(d.textsOf("Text13"), (QStringList{"119.00", "59.50", "357.00", "357.00"}));

    // Each invoice line stands below its order's line.
    const report::Page& page = d.pages.front();
    int orderTop = -1;
    for (const report::TextItem& item : page.texts) {
        if (item.name == QLatin1String("Text2")) orderTop = item.rect.top();
        if (item.name == QLatin1String("Text9")) QVERIFY(item.rect.top() > orderTop && orderTop >= 0);
    }
}

void TstOrdersInvoices::notInvoicedOrdersWithoutInvoiceLines()
{
    TestDb t;
    shop(t);
    // An order a batch: each read after the last one's key, the two of one date and number too.
    reports::KeysetRows::setBatchRows(1);
    const report::Document d = document(list(Kind::NotInvoiced, "10"));
    QCOMPARE(d.textsOf("Label1"), QStringList{"Situatia comenzilor nefacturate"});
    QCOMPARE(d.caption, QString("Comenzi-Facturi"));
    QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    // The day before the period out, its last day in; never an invoice line, whatever the
    // company's invoices; the invoice captions stay in the page header as designed.
    // Two orders of one date and number, of two years, are two orders, the earlier year first.
    QCOMPARE(printed(d), (QStringList{"order 6", "order 6", "order 10"}));
    QCOMPARE(d.textsOf("Text4"), (QStringList{"Afise 2025", "Lucrare 6", "Lucrare 10"}));
    QCOMPARE(d.textsOf("Text5"), (QStringList{"20.04.2026", "20.04.2026", "31.05.2026"}));
    for (const char* invoiceField : {"Text1", "Text3", "Text10", "Text11", "Text12", "Text13"})
        QVERIFY2(d.textsOf(invoiceField).isEmpty(), invoiceField);
    QCOMPARE(d.textsOf("Label13"), QStringList{"Numar factura"});

    // Another client's list, asked next, lists his own.
    QCOMPARE(printed(document(list(Kind::NotInvoiced, "11"))), QStringList{"order 12"});
    QCOMPARE(printed(document(list(Kind::Invoiced, "11"))), (QStringList{"order 11", "1004"}));
}

// Each run takes the layout as designed: "Comenzi facturate" after "Comenzi nefacturate" has its
// own title and its invoices, and the other way round.
void TstOrdersInvoices::eachRunHasItsOwnTitleAndBand()
{
    TestDb t;
    shop(t);
    for (int round = 0; round < 2; ++round) {
        const report::Document notInvoiced = document(list(Kind::NotInvoiced, "10"));
        QCOMPARE(notInvoiced.textsOf("Label1"), QStringList{"Situatia comenzilor nefacturate"});
        QVERIFY(notInvoiced.textsOf("Text9").isEmpty());
        const report::Document invoiced = document(list(Kind::Invoiced, "10"));
        QCOMPARE(invoiced.textsOf("Label1"), QStringList{"Situatia comenzilor facturate"});
        QCOMPARE(invoiced.textsOf("Text9").size(), qsizetype(4));
    }
}

void TstOrdersInvoices::clientHeadedByNameOrCode_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("orders");  // "Comenzi nefacturate"
    QTest::newRow("a row in the year") << "10" << kYear << "Client : Agentia Alfa" << QStringList{"order 6", "order 6", "order 10"};
    // The window's year has no row of him: his code heads the list, his orders of every year
    // are there all the same.
    QTest::newRow("no row in the year") << "10" << "2025" << "Client : 10" << QStringList{"order 6", "order 6", "order 10"};
    QTest::newRow("no row in any year") << "99" << kYear << "Client : 99" << QStringList{"order 13"};
    QTest::newRow("no order either") << "12" << kYear << "Client : 12" << QStringList{};
}

void TstOrdersInvoices::clientHeadedByNameOrCode()
{
    QFETCH(QString, client);
    QFETCH(QString, year);
    QFETCH(QString, heading);
    QFETCH(QStringList, orders);
    TestDb t;
    shop(t);
    const report::Document d = document(list(Kind::NotInvoiced, client, year));
    QCOMPARE(d.textsOf("Label4"), QStringList{heading});
    QCOMPARE(printed(d), orders);
    QCOMPARE(d.textsOf("Label30"), QStringList{"01.03.2026"});
}

void TstOrdersInvoices::withoutAPeriodOnlyTheHeaders()
{
    TestDb t;
    shop(t);
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = NULL, data_sf = NULL WHERE utiliz = ?").exec({"ADMIN"});
    for (const Kind kind : {Kind::Invoiced, Kind::NotInvoiced}) {
        const report::Document d = document(list(kind, "10"));
        QCOMPARE(d.pages.size(), size_t(1));
        QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
        QCOMPARE(d.textsOf("Label5"), QStringList{"Data comanda"});
        QVERIFY(printed(d).isEmpty());
    }
}

void TstOrdersInvoices::noClientIsRefused_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("client");
    QTest::newRow("CF, none") << Kind::Invoiced << "";
    QTest::newRow("CN, blanks") << Kind::NotInvoiced << "   ";
}

void TstOrdersInvoices::noClientIsRefused()
{
    QFETCH(Kind, kind);
    QFETCH(QString, client);
    TestDb t;
    shop(t);
    const QString message = QStringLiteral("Pentru a preciza un client selectati o comanda!");
    const reports::BuiltDocument b = built(list(kind, client));
    QVERIFY(b.refusal && !b.document);
    QCOMPARE(*b.refusal, message);
    QCOMPARE(b.refusalIcon, ui::Icon::Critical);

    // Through the run: said once with the error icon, no preview.
    ScriptedPrompter prompter;
    const report::Result r = reports::run(list(kind, client), nullptr);
    QCOMPARE(r.outcome, report::Outcome::Refused);
    QCOMPARE(prompter.texts(), QStringList{message});
    QCOMPARE(prompter.shown.front().icon, ui::Icon::Critical);
    QVERIFY(prompter.modals.isEmpty());
}

// The start-up's registration sends the requests to the run: the preview by default, a PDF when
// asked, written whole and owner-only.
void TstOrdersInvoices::sentAndSavedAsPdf()
{
    TestDb t;
    shop(t);
    reports::registerReports();
    const auto unregister = qScopeGuard([] { report::setRunner(typeid(OrdersAndInvoices), {}); });
    {
        ScriptedPrompter prompter;
        QCOMPARE(report::send(list(Kind::NotInvoiced, "10")).outcome, report::Outcome::Previewed);
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
    }
    const testsupport::OpenUmask open;
    QTemporaryDir dir;
    const QString file = dir.filePath("comenzi_facturate.pdf");
    OrdersAndInvoices request = list(Kind::Invoiced, "10");
    request.to = {report::Output::Pdf, file};
    ScriptedPrompter prompter;
    QCOMPARE(report::send(request).outcome, report::Outcome::Saved);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(testsupport::modeOf(file), QStringLiteral("600"));
    QVERIFY(prompter.modals.isEmpty());
}

void TstOrdersInvoices::everyStatementIsServedByAnIndex()
{
    TestDb t;
    shop(t);
    reports::KeysetRows::setBatchRows(2);
    for (const Kind kind : {Kind::Invoiced, Kind::NotInvoiced}) {
        testsupport::Statements statements;
        QVERIFY(built(list(kind, "10")).document);
        bool ordersSeen = false, invoicesSeen = false;
        for (const auto& [sql, values] : statements.seen) {
            if (!sql.contains("Comenzi") && !sql.contains("RFacturi")) continue;
            ordersSeen = ordersSeen || sql.contains("FROM Comenzi");
            invoicesSeen = invoicesSeen || sql.contains("RFacturi_ref");
            const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
            QVERIFY2(check.problems.isEmpty(), qPrintable(sql + '\n' + check.problems.join('\n') + '\n' + check.plan));
        }
        QVERIFY(ordersSeen);
        QCOMPARE(invoicesSeen, kind == Kind::Invoiced);
    }
}

QTEST_MAIN(TstOrdersInvoices)
#include "tst_ordersinvoices.moc"
