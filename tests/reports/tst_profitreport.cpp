// The profit report ("4") read from the page model on the engine under test: an order's lines by
// modality (screen printing merged, the order's own rows after its technologies), the filters,
// the supervisor's lists and supplier mode, the totals by the user's rights, the period across a
// year end, the refusals, the PDF.

#include "FileModes.h"
#include "PlanCheck.h"
#include "ProfitFixture.h"
#include "ScriptedPrompter.h"
#include "Statements.h"
#include "profit/ProfitReport.h"
#include "reports/Run.h"

#include <QFile>
#include "reportengine/Painter.h"
#include <QTemporaryDir>
#include <QTest>

using namespace profittest;
using profit::ProfitReport;
using Variant = ProfitReport::Variant;

namespace {

const QDate kToday(2026, 7, 1);

reports::BuiltDocument built(const ProfitReport& request, const QString& user = QStringLiteral("ADMIN"))
{
    return reports::buildDocument(request, reports::contextFor(request, user, kToday));
}

report::Document document(const ProfitReport& request, const QString& user = QStringLiteral("ADMIN"))
{
    const reports::BuiltDocument b = built(request, user);
    if (b.refusal) qWarning() << "refused:" << *b.refusal;
    return b.document.value_or(report::Document{});
}

// What prints, in order: "<nr> <client>" for an order's line, "<modality> <ag_fin> <labour>" for
// each of its lines, "= <total>" for its total.
QStringList printed(const report::Document& d)
{
    QStringList out;
    QString line;
    for (const report::Page& p : d.pages)
        for (const report::TextItem& item : p.texts) {
            if (item.name == QLatin1String("Text2")) out << item.text;
            if (item.name == QLatin1String("Text9") && !item.text.isEmpty()) out.last() += ' ' + item.text;
            if (item.name == QLatin1String("Text10") || item.name == QLatin1String("Text11")) line += ' ' + item.text;
            if (item.name == QLatin1String("Text6")) {
                out << (line + ' ' + item.text).simplified();
                line.clear();
            }
            if (item.name == QLatin1String("Function1")) out << "= " + item.text;
        }
    return out;
}

}  // namespace

class TstProfitReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        Module1::Subsol_document = QStringLiteral("Kavro 1.0");
        reports::define<ProfitReport>(QStringLiteral("Rapoarte"));
    }

    void everyOrderSplitByModality();
    void modalityFiltersAfterMerging_data();
    void modalityFiltersAfterMerging();
    void supervisorListsNarrowTheOrders_data();
    void supervisorListsNarrowTheOrders();
    void supplierModeGivesEachChosenSuppliersShare();
    void totalsAndDetailByRightsAndVariant_data();
    void totalsAndDetailByRightsAndVariant();
    void periodAcrossAYearEnd();
    void refusedByTheRightsAgain_data();
    void refusedByTheRightsAgain();
    void sentAndSavedAsPdf();
    void everyStatementIsServedByAnIndex();
};

// The whole company's report, as a supervisor sees it.
void TstProfitReport::everyOrderSplitByModality()
{
    TestDb t;
    shop(t);
    db::Query(t.fixture(), "UPDATE Comenzi SET utiliz = 'ION' WHERE nr_com = 2").exec();
    const report::Document d = document(request());
    QCOMPARE(d.caption, QString("Calculul profitului"));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(d.textsOf("Label1"), QStringList{"Raport profit"});
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label30") + d.textsOf("Label31"), (QStringList{"01.03.2026", "31.05.2026"}));
    QCOMPARE(d.textsOf("Label11"), QStringList{"Client"});
    QVERIFY(d.textsOf("Label4").join("").trimmed().isEmpty());
    QCOMPARE(printed(d), (QStringList{
                             // Technology order, then S, G and M + T: 480 = 600 - 40 - 50 - 30.
                             "1 Agentia Alfa", "Decalcomanie F 327.00", "Taiere F 100.00", "Diverse manopere 15.00",
                             "Grafica 25.00", "Comision 13.00", "= 480.00",
                             // Object, carousel and manual in one line, the object's client type.
                             "2 Beta Print", "Serigrafie A 550.00", "= 550.00",
                             // A mouse pad (its name trimmed, any case) and the carousel apart.
                             "3 Agentia Alfa", "Mouse-pad F 80.00", "Serigrafie F 20.00", "= 100.00",
                             // 10 and 5 of supplementary labour in one row.
                             "4 Beta Print", "Tampografie F 90.00", "Tipar offset F 195.00", "Diverse manopere 15.00",
                             "= 300.00",
                             // A client and an author without register rows: names blank, still counted.
                             "5", "Diverse manopere F 70.00", "= 70.00"}));
    QVERIFY(d.textsOf("Text8").contains("Popescu Ion"));
    QCOMPARE(d.textsOf("Text1"), (QStringList{"D", "N", "D", "N", "D"}));
    QCOMPARE(d.textsOf("Text7"), (QStringList{"600.00", "550.00", "100.00", "300.00", "70.00"}));
    // The report's totals: each order's value once, every line's labour value.
    QCOMPARE(d.textsOf("Label10"), QStringList{"Total : "});
    QCOMPARE(d.textsOf("Function2"), QStringList{"1,620.00"});
    QCOMPARE(d.textsOf("Function3"), QStringList{"1,500.00"});
}

void TstProfitReport::modalityFiltersAfterMerging_data()
{
    QTest::addColumn<QStringList>("modalities");
    QTest::addColumn<QStringList>("lines");
    // The object's line keeps the merged carousel and manual printing; the mouse-pad order's
    // carousel line stays its own.
    QTest::newRow("Serigrafie") << QStringList{"08"}
                                << QStringList{"2 Beta Print", "Serigrafie A 550.00", "= 550.00", "3 Agentia Alfa",
                                               "Serigrafie F 20.00", "= 20.00"};
    // The order's own rows gather every technology row, whatever the filter.
    QTest::newRow("Grafica") << QStringList{"05"} << QStringList{"1 Agentia Alfa", "Grafica 25.00", "= 25.00"};
    // Every chosen modality counts.
    QTest::newRow("Decalcomanie and Tampografie")
        << QStringList{"03", "10"}
        << QStringList{"1 Agentia Alfa", "Decalcomanie F 327.00", "= 327.00", "4 Beta Print", "Tampografie F 90.00",
                       "= 90.00"};
}

void TstProfitReport::modalityFiltersAfterMerging()
{
    QFETCH(QStringList, modalities);
    QFETCH(QStringList, lines);
    TestDb t;
    shop(t);
    // An object missing from the catalogue: a line without modality, which no filter keeps.
    putTech(t, "OBI", {"S1", kYear, QDate(2026, 3, 13), 4}, {{"pret_OBI", 5}, {"obi", "XX"}});
    ProfitReport r = request();
    r.modalities = modalities;
    QCOMPARE(printed(document(r)), lines);
    // Without a filter it prints, its modality blank.
    QVERIFY(printed(document(request())).contains("F 5.00"));
}

void TstProfitReport::supervisorListsNarrowTheOrders_data()
{
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<std::optional<QStringList>>("authors");
    QTest::addColumn<QStringList>("orders");
    QTest::newRow("clients 12, 15, 20") << QStringList{"12", "15", "20"} << std::optional<QStringList>()
                                        << QStringList{"12", "13", "14"};
    QTest::newRow("one client") << QStringList{"15"} << std::optional<QStringList>() << QStringList{"13"};
    // Of two agents only one has a login: his orders.
    QTest::newRow("two agents, one login") << QStringList{} << std::optional(QStringList{"ION"}) << QStringList{"12", "15"};
    // Agents chosen, none with a login: no order, not the company's.
    QTest::newRow("no login") << QStringList{} << std::optional(QStringList{}) << QStringList{};
    QTest::newRow("client and agent") << QStringList{"12", "20"} << std::optional(QStringList{"ION"})
                                      << QStringList{"12"};
}

void TstProfitReport::supervisorListsNarrowTheOrders()
{
    QFETCH(QStringList, clients);
    QFETCH(std::optional<QStringList>, authors);
    QFETCH(QStringList, orders);
    TestDb t;
    shop(t);
    // Clients 12, 15, 20 and 21 each with an order of miscellaneous labour; ION wrote 12 and 15.
    int nr = 12;
    for (const char* client : {"12", "15", "20", "21"}) {
        const DocumentKey k = putOrder(t, QDate(2026, 4, nr), nr, client, 1, 10, nr == 12 || nr == 15 ? "ION" : "ADMIN");
        putTech(t, "DIV", k, {{"pret_DIV", 10}});
        nr = nr == 12 ? 13 : nr == 13 ? 14 : 15;
    }
    ProfitReport r = request();
    r.clients = clients;
    r.authors = authors;
    QStringList listed;
    for (const QString& n : document(r).textsOf("Text2"))
        if (n.toInt() >= 12) listed << n;
    QCOMPARE(listed, orders);
}

// Suppliers S1 and S2 chosen: a line per brokering order and chosen supplier who stands in one of
// its slots, his share over the slots in use; the client column names the supplier.
void TstProfitReport::supplierModeGivesEachChosenSuppliersShare()
{
    TestDb t;
    shop(t);
    QSqlDatabase f = t.fixture();
    db::Query supplier(f, "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)");
    supplier.exec({"S1", kYear, "S1", "Furnizor Unu"});
    supplier.exec({"S1", kYear, "S2", "Furnizor Doi"});
    supplier.exec({"S1", kYear, "S3", "Furnizor Trei"});
    // S1 in two slots: 10 x 3 x 10 % + 10 x 4 x 50 % = 23.
    const DocumentKey o7 = putOrder(t, QDate(2026, 4, 1), 7, "10", 10, 200);
    putTech(t, "INT", o7, {{"pret_INT", 200}, {"nr_furn", 2}, {"furnizor1", "S1"}, {"furn1_pret", 3}, {"furn1_proc", 10},
                           {"furnizor2", "S1"}, {"furn2_pret", 4}, {"furn2_proc", 50}});
    // S2 in slot 1 (10 x 5 x 20 % = 10); S1 only beyond nr_furn: listed with 0.
    const DocumentKey o8 = putOrder(t, QDate(2026, 4, 2), 8, "11", 10, 100);
    putTech(t, "INT", o8, {{"pret_INT", 100}, {"nr_furn", 1}, {"furnizor1", "S2"}, {"furn1_pret", 5}, {"furn1_proc", 20},
                           {"furnizor3", "S1"}, {"furn3_pret", 9}, {"furn3_proc", 50}});
    // Another supplier only: not listed.
    const DocumentKey o9 = putOrder(t, QDate(2026, 4, 3), 9, "11", 10, 100);
    putTech(t, "INT", o9, {{"pret_INT", 100}, {"nr_furn", 1}, {"furnizor1", "S3"}, {"furn1_pret", 5}, {"furn1_proc", 20}});

    ProfitReport r = request();
    r.suppliers = {"S1", "S2"};
    const report::Document d = document(r);
    QCOMPARE(d.textsOf("Label11"), QStringList{"Furnizor"});
    QCOMPARE(printed(d), (QStringList{"7 Furnizor Unu", "23.00", "= 23.00", "8 Furnizor Unu", "0.00", "= 0.00",
                                      "8 Furnizor Doi", "10.00", "= 10.00"}));
    // Each order's value counts once in the report's total.
    QCOMPARE(d.textsOf("Function2"), QStringList{"300.00"});
    QCOMPARE(d.textsOf("Function3"), QStringList{"33.00"});
    QVERIFY(d.textsOf("Text10").join("").trimmed().isEmpty());
    // Chosen clients do not narrow a supplier's list: his orders of every client are his.
    r.clients = {"10"};
    QCOMPARE(printed(document(r)), (QStringList{"7 Furnizor Unu", "23.00", "= 23.00", "8 Furnizor Unu", "0.00",
                                               "= 0.00", "8 Furnizor Doi", "10.00", "= 10.00"}));
    // The next run without suppliers says "Client" again.
    QCOMPARE(document(request()).textsOf("Label11").front(), QString("Client"));
}

void TstProfitReport::totalsAndDetailByRightsAndVariant_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<bool>("totals");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("named");
    QTest::newRow("supervisor, normal") << "ADMIN" << Variant::Normal << true << true << "";
    QTest::newRow("supervisor, without detail") << "ADMIN" << Variant::WithoutModalityDetail << true << false << "Serigrafie";
    QTest::newRow("agent") << "ION" << Variant::Normal << false << true << "";
    QTest::newRow("agent, only totals") << "ION" << Variant::ModalitiesNamed << false << true << "Serigrafie";
}

void TstProfitReport::totalsAndDetailByRightsAndVariant()
{
    QFETCH(QString, user);
    QFETCH(Variant, variant);
    QFETCH(bool, totals);
    QFETCH(bool, lines);
    QFETCH(QString, named);
    TestDb t;
    shop(t);
    t.addRights("ION", "A");
    // ION wrote nr 2 and 3.
    db::Query(t.fixture(), "UPDATE Comenzi SET utiliz = 'ION' WHERE nr_com IN (2, 3)").exec();
    ProfitReport r = request();
    r.authors = QStringList{"ION"};
    r.variant = variant;
    if (!named.isEmpty()) r.modalities = {"08"};
    const report::Document d = document(r, user);
    QCOMPARE(d.textsOf("Text2"), (QStringList{"2", "3"}));
    QCOMPARE(d.textsOf("Label9").size(), totals ? qsizetype(2) : qsizetype(0));
    QCOMPARE(d.textsOf("Function1").size(), totals ? qsizetype(2) : qsizetype(0));
    QCOMPARE(!d.textsOf("Text10").isEmpty(), lines);
    QCOMPARE(d.textsOf("Label4").join("").trimmed(), named);
    // The report's totals for everyone.
    QCOMPARE(d.textsOf("Label10"), QStringList{"Total : "});
    QCOMPARE(d.textsOf("Function2"), QStringList{"650.00"});
    QCOMPARE(d.textsOf("Function3"), QStringList{named.isEmpty() ? "650.00" : "570.00"});
    if (totals) QCOMPARE(d.textsOf("Function1"), (named.isEmpty() ? QStringList{"550.00", "100.00"} : QStringList{"550.00", "20.00"}));
}

// A period read by date across the years it covers: December of 2025 and January of 2026.
void TstProfitReport::periodAcrossAYearEnd()
{
    TestDb t;
    shop(t);
    const DocumentKey old = putOrder(t, QDate(2025, 12, 20), 40, "10", 1, 30, "ADMIN", "2025");
    putTech(t, "DIV", old, {{"pret_DIV", 30}});
    // The same date and number in 2026's register: another order, joined on its own key.
    const DocumentKey twin = putOrder(t, QDate(2025, 12, 20), 40, "10", 1, 12, "ADMIN", kYear);
    putTech(t, "TAI", twin, {{"pret_TAI", 12}});
    const DocumentKey next = putOrder(t, QDate(2026, 1, 10), 41, "10", 1, 40);
    putTech(t, "DIV", next, {{"pret_DIV", 40}});
    ProfitReport r = request();
    r.start = QDate(2025, 12, 15);
    r.end = QDate(2026, 1, 15);
    const report::Document d = document(r);
    QCOMPARE(d.textsOf("Label30") + d.textsOf("Label31"), (QStringList{"15.12.2025", "15.01.2026"}));
    // The 2025 client has no row in 2025: blank.
    QCOMPARE(printed(d), (QStringList{"40", "Diverse manopere F 30.00", "= 30.00", "40 Agentia Alfa", "Taiere F 12.00",
                                      "= 12.00", "41 Agentia Alfa", "Diverse manopere F 40.00", "= 40.00"}));
}

void TstProfitReport::refusedByTheRightsAgain_data()
{
    QTest::addColumn<QString>("rights");  // "-": no rights row
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const QString none = "Eroare alocare acces utilizator!", no = "Eroare drepturi acces utilizator!";
    QTest::newRow("no rights row") << "-" << "" << none;
    QTest::newRow("production") << "P" << "" << no;
    QTest::newRow("design") << "D" << "" << no;
    QTest::newRow("agent, the company") << "A" << "company" << no;
    QTest::newRow("agent, another's orders") << "A" << "another" << no;
    QTest::newRow("invoicing, two clients") << "F" << "clients" << no;
    QTest::newRow("invoicing, suppliers") << "F" << "suppliers" << no;
    QTest::newRow("invoicing, without detail") << "F" << "variant" << no;
    QTest::newRow("agent, his own") << "A" << "" << "";
    QTest::newRow("invoicing, the company") << "F" << "company" << "";
}

void TstProfitReport::refusedByTheRightsAgain()
{
    QFETCH(QString, rights);
    QFETCH(QString, change);
    QFETCH(QString, message);
    TestDb t;
    shop(t);
    if (rights == "-")
        db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz = 'ION'").exec();
    else
        t.addRights("ION", rights);
    ProfitReport r = request();
    r.authors = QStringList{"ION"};
    if (change == "company") r.authors.reset();
    if (change == "another") r.authors = QStringList{"ADMIN"};
    if (change == "clients") r.clients = {"10", "11"};
    if (change == "suppliers") r.suppliers = {"S1"};
    if (change == "variant") r.variant = Variant::WithoutModalityDetail;
    const reports::BuiltDocument b = built(r, "ION");
    if (message.isEmpty()) {
        QVERIFY(b.document && !b.refusal);
        return;
    }
    QVERIFY(!b.document);
    QCOMPARE(b.refusal.value_or(QString()), message);
    QCOMPARE(b.refusalIcon, ui::Icon::Critical);
}

void TstProfitReport::sentAndSavedAsPdf()
{
    TestDb t;
    shop(t);
    profit::registerReports();
    const auto unregister = qScopeGuard([] { report::setRunner(typeid(ProfitReport), {}); });
    {
        ScriptedPrompter prompter;
        QCOMPARE(report::send(request()).outcome, report::Outcome::Previewed);
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
    }
    const testsupport::OpenUmask open;
    QTemporaryDir dir;
    const QString file = dir.filePath("profit.pdf");
    ProfitReport r = request();
    r.to = {report::Output::Pdf, file};
    ScriptedPrompter prompter;
    QCOMPARE(report::send(r).outcome, report::Outcome::Saved);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(testsupport::modeOf(file), QStringLiteral("600"));

    // Each variant to a folder named by KAVRO_PDF_DIR, to be looked at.
    const QString folder = qEnvironmentVariable("KAVRO_PDF_DIR");
    if (folder.isEmpty()) return;
    t.addRights("ION", "A");
    db::Query(t.fixture(), "UPDATE Comenzi SET utiliz = 'ION' WHERE nr_com IN (2, 3)").exec();
    ProfitReport agent = request();
    agent.authors = QStringList{"ION"};
    ProfitReport withoutDetail = request();
    withoutDetail.variant = Variant::WithoutModalityDetail;
    withoutDetail.modalities = {"08", "04"};
    db::Query(t.fixture(), "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)")
        .exec({"S1", kYear, "S1", "Furnizor Unu"});
    const DocumentKey o7 = putOrder(t, QDate(2026, 4, 1), 7, "10", 10, 200);
    putTech(t, "INT", o7, {{"pret_INT", 200}, {"nr_furn", 2}, {"furnizor1", "S1"}, {"furn1_pret", 3}, {"furn1_proc", 10},
                           {"furnizor2", "S1"}, {"furn2_pret", 4}, {"furn2_proc", 50}});
    ProfitReport suppliers = request();
    suppliers.suppliers = {"S1"};
    const std::vector<std::tuple<QString, ProfitReport, QString>> variants = {
        {"company", request(), "ADMIN"}, {"agent", agent, "ION"}, {"without_detail", withoutDetail, "ADMIN"},
        {"suppliers", suppliers, "ADMIN"}};
    for (const auto& [name, r, user] : variants) {
        const report::Document d = document(r, user);
        QVERIFY(report::writePdf(d, folder + "/profit_" + name + ".pdf"));
    }
}

// About fifteen statements whatever the orders, each served by an index.
void TstProfitReport::everyStatementIsServedByAnIndex()
{
    TestDb t;
    shop(t);
    ProfitReport withLists = request();
    withLists.clients = {"10", "11"};
    withLists.authors = QStringList{"ADMIN"};
    ProfitReport bySupplier = request();
    bySupplier.suppliers = {"S1"};
    for (const ProfitReport& r : {request(), withLists, bySupplier}) {
        testsupport::Statements statements;
        QVERIFY(built(r).document);
        int run = 0;
        for (const auto& [sql, values] : statements.seen) {
            if (sql.contains("Comenzi")) ++run;
            const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
            QVERIFY2(check.problems.isEmpty(), qPrintable(sql + '\n' + check.problems.join('\n') + '\n' + check.plan));
        }
        QVERIFY2(run > 0 && run <= 16, qPrintable(QString::number(run)));
    }
}

QTEST_MAIN(TstProfitReport)
#include "tst_profitreport.moc"
