// The invoicing office's invoice lists, "Facturi achitate" and "Facturi neachitate", read from the
// page model on the engine under test: which invoices of the client (or the company) and period,
// the payments under each with the part that settles it and their sum, the titles and hidden
// bands of each run, the company's list with its clients named or coded and its total, the
// refusal without a client.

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
using reports::ClientInvoices;
using testsupport::TestDb;
using Kind = ClientInvoices::Kind;

namespace {

const QDate kToday(2026, 7, 1);

void putInvoice(TestDb& t, const QString& company, const QString& year, const QDate& date, const QString& series,
                const QString& number, const QString& client, double value, const char* paid)
{
    db::Query(t.fixture(), "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, curs, "
                           "valoare, valoare_tva, total, plata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({company, year, date, series, number, client, 4.9, value, value * 0.19, value * 1.19, paid});
}

struct Part {
    QDate date;  // the invoice's, with its series and number
    QString series;
    QString number;
    double amount;
};

// A payment of S1 in 2026 (its row left out with `stored` false: a link whose payment is gone)
// and its links, each with the part it settles.
void putPayment(TestDb& t, const QString& type, const QDate& date, const QString& number, const QString& name,
                double amount, const std::vector<Part>& parts, const QString& company = "S1", bool stored = true)
{
    if (stored)
        db::Query(t.fixture(), "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, denumire, "
                               "valoare, client) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .exec({company, kYear, type, date, "P", number, name, amount, "10"});
    const auto links = [&] {
        for (const Part& p : parts)
            db::Query(t.fixture(), "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, "
                                   "fdata_doc, fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .exec({company, kYear, type, date, "P", number, p.date, p.series, p.number, p.amount});
    };
    if (stored) links();
    else t.leaveStrays(links);
}

// The user's period is March to May 2026. Client 10 "Agentia Alfa" has, of company S1:
//   paid: A 1001 on the first day (OP 5 and CH 7), A 1002 (its part of CL 3, and a link whose
//   payment is gone), B 2001 on the last day (the rest of CL 3), A 1004 the day after;
//   unpaid: A 1003 (partly paid by OP 6), A 1006 on the last day, C 1 of 2025 (no client row in
//   2025), A 1005 the day before.
// Around them: S2's invoice and payment under A 1001's date, series and number; client 11's
// unpaid A 1010 and client 99's unpaid A 1011, who has no row in any year.
void shop(TestDb& t)
{
    prepare(t);
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = ?, data_sf = ? WHERE utiliz = ?")
        .exec({QDate(2026, 3, 1), QDate(2026, 5, 31), "ADMIN"});
    const QDate first(2026, 3, 1), april(2026, 4, 10), last(2026, 5, 31);
    putInvoice(t, "S1", kYear, first, "A", "1001", "10", 100, "D");
    putInvoice(t, "S1", kYear, april, "A", "1002", "10", 100, "D");
    putInvoice(t, "S1", kYear, last, "B", "2001", "10", 200, "D");
    putInvoice(t, "S1", kYear, QDate(2026, 6, 1), "A", "1004", "10", 10, "D");
    putInvoice(t, "S1", kYear, QDate(2026, 4, 15), "A", "1003", "10", 150, "N");
    putInvoice(t, "S1", kYear, last, "A", "1006", "10", 30, "N");
    putInvoice(t, "S1", "2025", QDate(2026, 4, 20), "C", "1", "10", 40, "N");
    putInvoice(t, "S1", kYear, QDate(2026, 2, 28), "A", "1005", "10", 60, "N");
    putInvoice(t, "S1", kYear, QDate(2026, 4, 12), "A", "1010", "11", 20, "N");
    putInvoice(t, "S1", kYear, QDate(2026, 4, 13), "A", "1011", "99", 0.1, "N");
    putInvoice(t, "S2", kYear, first, "A", "1001", "10", 500, "D");

    putPayment(t, "OP", QDate(2026, 3, 5), "5", "Ordin de plata", 50, {{first, "A", "1001", 50}});
    putPayment(t, "CH", QDate(2026, 3, 10), "7", "Chitanta", 69, {{first, "A", "1001", 69}});
    // One payment of two paid invoices: under each, the part that settles it.
    putPayment(t, "CL", QDate(2026, 5, 31), "3", "Cec", 357,
               {{april, "A", "1002", 119}, {last, "B", "2001", 238}});
    putPayment(t, "BO", QDate(2026, 4, 11), "9", "Bon sters", 5, {{april, "A", "1002", 5}}, "S1", false);
    putPayment(t, "OP", QDate(2026, 4, 16), "6", "Avans", 50, {{QDate(2026, 4, 15), "A", "1003", 50}});
    putPayment(t, "OP", QDate(2026, 3, 6), "1", "Alta societate", 595, {{first, "A", "1001", 595}}, "S2");
}

ClientInvoices list(Kind kind, const QString& client, const QString& year = kYear)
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

// The invoices and payments in the order they print: the invoice's series and number for an
// invoice's line, the payment's type, number and part for each payment line, "= <sum>" for what
// the payments settled of an invoice.
QStringList printed(const report::Document& d)
{
    QStringList out;
    for (const report::Page& p : d.pages) {
        QString series, number;
        for (const report::TextItem& item : p.texts) {
            if (item.name == QLatin1String("Text2")) series = item.text;
            if (item.name == QLatin1String("Text4")) out << series + ' ' + item.text;
            if (item.name == QLatin1String("Text9")) number = item.text;
            if (item.name == QLatin1String("Text12")) out << "  " + item.text + ' ' + number;
            if (item.name == QLatin1String("Text11")) out.last() += ' ' + item.text;
            if (item.name == QLatin1String("Function1") && item.section == QLatin1String("Section7"))
                out << "  = " + item.text;
        }
    }
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TstClientInvoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        Module1::Subsol_document = QStringLiteral("Kavro 1.0");
    }
    void cleanup() { reports::KeysetRows::setBatchRows(0); }

    void paidInvoicesEachWithThePartsThatSettleThem_data();
    void paidInvoicesEachWithThePartsThatSettleThem();
    void unpaidInvoicesOfAClientOneLineEach();
    void unpaidInvoicesOfTheCompanyWithTheirClients_data();
    void unpaidInvoicesOfTheCompanyWithTheirClients();
    void eachRunHasItsOwnTitleAndBands();
    void withoutAPeriodOnlyTheHeaders();
    void paidWithoutAClientIsRefused();
    void sentAndSavedAsPdf();
    void everyStatementIsServedByAnIndex();
};

void TstClientInvoices::paidInvoicesEachWithThePartsThatSettleThem_data()
{
    // One batch, and an invoice a batch, read after a key that ends in the invoice's year.
    QTest::addColumn<int>("batch");
    QTest::newRow("one batch") << 0;
    QTest::newRow("an invoice a batch") << 1;
}

void TstClientInvoices::paidInvoicesEachWithThePartsThatSettleThem()
{
    QFETCH(int, batch);
    TestDb t;
    shop(t);
    reports::KeysetRows::setBatchRows(batch);
    const report::Document d = document(list(Kind::Paid, " 10 "));
    QCOMPARE(d.caption, QString("Facturi-Plati"));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(d.textsOf("Label1"), QStringList{"Situatia  facturilor platite"});
    QCOMPARE(d.textsOf("Label29"), QStringList{"01.07.2026"});
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label19") + d.textsOf("Label30") + d.textsOf("Label32") + d.textsOf("Label31"),
             (QStringList{"Perioada:", "01.03.2026", "-", "31.05.2026"}));
    QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    QCOMPARE(d.textsOf("Label26"), QStringList{"PAG : 1/1"});
    QCOMPARE(d.textsOf("Label24"), QStringList{"Kavro 1.0"});
    // Both rows of captions.
    QCOMPARE(d.textsOf("Label6") + d.textsOf("Label7") + d.textsOf("Label8") + d.textsOf("Label9") +
                 d.textsOf("Label10") + d.textsOf("Label11") + d.textsOf("Label12"),
             (QStringList{"Data factura", "Serie fact.", "Numar factura", "Curs", "Valoare factura", "Valoare TVA",
                          "Valoare totala"}));
    QCOMPARE(d.textsOf("Label14") + d.textsOf("Label15") + d.textsOf("Label16") + d.textsOf("Label17") +
                 d.textsOf("Label18") + d.textsOf("Label20"),
             (QStringList{"Data plata", "Serie plata", "Numar plata", "Tip plata", "Denumire plata", "Valoare plata"}));

    // By date, the first and last days in, the day after out, no unpaid one; two payments under
    // an invoice, one payment under the two invoices it settles with the part of each (never its
    // whole amount twice); no link whose payment is gone, no other company's.
    QCOMPARE(printed(d), (QStringList{"A 1001", "  OP 5 50.00", "  CH 7 69.00", "  = 119.00", "A 1002",
                                      "  CL 3 119.00", "  = 119.00", "B 2001", "  CL 3 238.00", "  = 238.00"}));
    QCOMPARE(d.textsOf("Label5"), QStringList(3, "Total plata factura:"));
    // The invoice's own values; the payment's date, series and name.
    QCOMPARE(d.textsOf("Text5"), (QStringList{"01.03.2026", "10.04.2026", "31.05.2026"}));
    QCOMPARE(d.textsOf("Text6").front(), QString("4.9"));
    QCOMPARE(d.textsOf("Text7"), (QStringList{"100.00", "100.00", "200.00"}));
    QCOMPARE(d.textsOf("Text8"), (QStringList{"19.00", "19.00", "38.00"}));
    QCOMPARE(d.textsOf("Text14"), (QStringList{"119.00", "119.00", "238.00"}));
    QCOMPARE(d.textsOf("Text1"), (QStringList{"05.03.2026", "10.03.2026", "31.05.2026", "31.05.2026"}));
    QCOMPARE(d.textsOf("Text3"), QStringList(4, "P"));
    QCOMPARE(d.textsOf("Text10"), (QStringList{"Ordin de plata", "Chitanta", "Cec", "Cec"}));

    // Each payment line stands below its invoice's line, the sum below them.
    const report::Page& page = d.pages.front();
    int invoiceTop = -1, paymentTop = -1;
    for (const report::TextItem& item : page.texts) {
        if (item.name == QLatin1String("Text4")) invoiceTop = item.rect.top();
        if (item.name == QLatin1String("Text9")) {
            QVERIFY(item.rect.top() > invoiceTop && invoiceTop >= 0);
            paymentTop = item.rect.top();
        }
        if (item.name == QLatin1String("Function1")) QVERIFY(item.rect.top() > paymentTop);
    }
}

void TstClientInvoices::unpaidInvoicesOfAClientOneLineEach()
{
    TestDb t;
    shop(t);
    reports::KeysetRows::setBatchRows(1);
    const report::Document d = document(list(Kind::Unpaid, "10"));
    QCOMPARE(d.caption, QString("Facturi-Plati"));
    QCOMPARE(d.textsOf("Label1"), QStringList{"Situatia facturilor neplatite"});
    QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    // The day before out, the last day in, another year's invoice too; one line each, no payment
    // and no sum even under the partly paid A 1003; the payments' captions stay in the page header.
    QCOMPARE(printed(d), (QStringList{"A 1003", "C 1", "A 1006"}));
    QCOMPARE(d.textsOf("Text14"), (QStringList{"178.50", "47.60", "35.70"}));
    for (const char* paymentField : {"Text1", "Text3", "Text9", "Text10", "Text11", "Text12", "Label5", "Function1"})
        QVERIFY2(d.textsOf(paymentField).isEmpty(), paymentField);
    QCOMPARE(d.textsOf("Label14"), QStringList{"Data plata"});

    // A client without a row in the window's year is headed by his code, his invoices listed.
    const report::Document coded = document(list(Kind::Unpaid, "10", "2025"));
    QCOMPARE(coded.textsOf("Label4"), QStringList{"Client : 10"});
    QCOMPARE(printed(coded), (QStringList{"A 1003", "C 1", "A 1006"}));
    // Another client's list, asked next, lists his own.
    QCOMPARE(printed(document(list(Kind::Unpaid, "11"))), QStringList{"A 1010"});
}

void TstClientInvoices::unpaidInvoicesOfTheCompanyWithTheirClients_data()
{
    // No client, or blanks: the whole company's; in one batch, and in batches of two.
    QTest::addColumn<QString>("client");
    QTest::addColumn<int>("batch");
    QTest::newRow("none, one batch") << "" << 0;
    QTest::newRow("blanks, batches of two") << "   " << 2;
}

void TstClientInvoices::unpaidInvoicesOfTheCompanyWithTheirClients()
{
    QFETCH(QString, client);
    QFETCH(int, batch);
    TestDb t;
    shop(t);
    reports::KeysetRows::setBatchRows(batch);
    const reports::BuiltDocument b = built(list(Kind::Unpaid, client));
    QVERIFY(!b.refusal && b.document);
    const report::Document& d = *b.document;
    QCOMPARE(d.caption, QString("Facturi-Plati"));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(d.textsOf("Label1"), QStringList{"Situatia  facturilor neplatite pe societate"});
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label30") + d.textsOf("Label31"), (QStringList{"01.03.2026", "31.05.2026"}));
    QVERIFY(d.textsOf("Label4").isEmpty());
    QCOMPARE(d.textsOf("Label13"), QStringList{"Client"});
    // Every client's unpaid invoice of the period by date, of every year; an invoice whose client
    // has no row in its year keeps its place, named by the client's code.
    QCOMPARE(printed(d), (QStringList{"A 1010", "A 1011", "A 1003", "C 1", "A 1006"}));
    QCOMPARE(d.textsOf("Text13"), (QStringList{"Beta Print", "99", "Agentia Alfa", "10", "Agentia Alfa"}));
    QCOMPARE(d.textsOf("Text5"), (QStringList{"12.04.2026", "13.04.2026", "15.04.2026", "20.04.2026", "31.05.2026"}));
    QCOMPARE(d.textsOf("Text14"), (QStringList{"23.80", "0.12", "178.50", "47.60", "35.70"}));
    // The total of what the lines show, summed in whole cents.
    QCOMPARE(d.textsOf("Label5"), QStringList{"Total de incasat:"});
    QCOMPARE(d.textsOf("Function1"), QStringList{"285.72"});
    QCOMPARE(d.textsOf("Label26"), QStringList{"PAG : 1/1"});
}

// Each run takes its layout as designed: the paid list after the unpaid one has its own title,
// its payments and their sums, and the other way round.
void TstClientInvoices::eachRunHasItsOwnTitleAndBands()
{
    TestDb t;
    shop(t);
    for (int round = 0; round < 2; ++round) {
        const report::Document unpaid = document(list(Kind::Unpaid, "10"));
        QCOMPARE(unpaid.textsOf("Label1"), QStringList{"Situatia facturilor neplatite"});
        QVERIFY(unpaid.textsOf("Text9").isEmpty() && unpaid.textsOf("Function1").isEmpty());
        const report::Document paid = document(list(Kind::Paid, "10"));
        QCOMPARE(paid.textsOf("Label1"), QStringList{"Situatia  facturilor platite"});
        QCOMPARE(paid.textsOf("Text9").size(), qsizetype(4));
        QCOMPARE(paid.textsOf("Function1").size(), qsizetype(3));
        const report::Document company = document(list(Kind::Unpaid, ""));
        QCOMPARE(company.textsOf("Label1"), QStringList{"Situatia  facturilor neplatite pe societate"});
    }
}

void TstClientInvoices::withoutAPeriodOnlyTheHeaders()
{
    TestDb t;
    shop(t);
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = NULL, data_sf = NULL WHERE utiliz = ?").exec({"ADMIN"});
    for (const QString& client : {QStringLiteral("10"), QString()}) {
        for (const Kind kind : {Kind::Paid, Kind::Unpaid}) {
            if (kind == Kind::Paid && client.isEmpty()) continue;
            const report::Document d = document(list(kind, client));
            QCOMPARE(d.pages.size(), size_t(1));
            QCOMPARE(d.textsOf("Label6"), QStringList{"Data factura"});
            QVERIFY(printed(d).isEmpty());
        }
    }
    // The company's total says 0.
    QCOMPARE(document(list(Kind::Unpaid, "")).textsOf("Function1"), QStringList{"0.00"});
}

void TstClientInvoices::paidWithoutAClientIsRefused()
{
    TestDb t;
    shop(t);
    const QString message = QStringLiteral("Pentru a preciza un client selectati o comanda!");
    for (const QString& client : {QString(), QStringLiteral("  ")}) {
        const reports::BuiltDocument b = built(list(Kind::Paid, client));
        QVERIFY(b.refusal && !b.document);
        QCOMPARE(*b.refusal, message);
        QCOMPARE(b.refusalIcon, ui::Icon::Critical);
    }

    // Through the run: said once with the error icon, no preview.
    ScriptedPrompter prompter;
    const report::Result r = reports::run(list(Kind::Paid, ""), nullptr);
    QCOMPARE(r.outcome, report::Outcome::Refused);
    QCOMPARE(prompter.texts(), QStringList{message});
    QCOMPARE(prompter.shown.front().icon, ui::Icon::Critical);
    QVERIFY(prompter.modals.isEmpty());
}

// The start-up's registration sends the requests to the run: the preview by default, a PDF when
// asked, written whole and owner-only. KAVRO_KEEP_PDF names a folder to keep the paid list's PDF in.
void TstClientInvoices::sentAndSavedAsPdf()
{
    TestDb t;
    shop(t);
    reports::registerReports();
    const auto unregister = qScopeGuard([] { report::setRunner(typeid(ClientInvoices), {}); });
    for (const QString& client : {QStringLiteral("10"), QString()}) {
        ScriptedPrompter prompter;
        QCOMPARE(report::send(list(Kind::Unpaid, client)).outcome, report::Outcome::Previewed);
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
    }
    const testsupport::OpenUmask open;
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("KAVRO_KEEP_PDF");
    const QString file = (kept.isEmpty() ? dir.path() : kept) + "/facturi_platite.pdf";
    ClientInvoices request = list(Kind::Paid, "10");
    request.to = {report::Output::Pdf, file};
    ScriptedPrompter prompter;
    QCOMPARE(report::send(request).outcome, report::Outcome::Saved);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(testsupport::modeOf(file), QStringLiteral("600"));
    QVERIFY(prompter.modals.isEmpty());
}

void TstClientInvoices::everyStatementIsServedByAnIndex()
{
    TestDb t;
    shop(t);
    reports::KeysetRows::setBatchRows(2);
    for (const auto& [kind, client] : {std::pair{Kind::Paid, QStringLiteral("10")},
                                       std::pair{Kind::Unpaid, QStringLiteral("10")}, std::pair{Kind::Unpaid, QString()}}) {
        testsupport::Statements statements;
        QVERIFY(built(list(kind, client)).document);
        bool invoicesSeen = false, paymentsSeen = false;
        for (const auto& [sql, values] : statements.seen) {
            if (!sql.contains("RFacturi") && !sql.contains("RPlati")) continue;
            invoicesSeen = invoicesSeen || sql.contains("FROM RFacturi");
            paymentsSeen = paymentsSeen || sql.contains("RPlati_ref");
            const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
            QVERIFY2(check.problems.isEmpty(), qPrintable(sql + '\n' + check.problems.join('\n') + '\n' + check.plan));
        }
        QVERIFY(invoicesSeen);
        QCOMPARE(paymentsSeen, kind == Kind::Paid);
    }
}

QTEST_MAIN(TstClientInvoices)
#include "tst_clientinvoices.moc"
