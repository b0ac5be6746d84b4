// Production's four work lists read from the page model: a small shop of orders in every state
// (their marks, start dates none, set or old, with or without their Comenzi_supliment row, a
// client gone from the year) against each list and its order.

#include "DocumentsFixture.h"
#include "ScriptedPrompter.h"
#include "production/WorkLists.h"
#include "reports/Run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using production::WorkList;
using testsupport::TestDb;

namespace {

const QDate kToday(2026, 7, 1);
const QDate kSet(2026, 4, 2);
const QVariant kNone = QVariant(QMetaType(QMetaType::QDate));

// An order of the fixture: its number (its date is that day of March), client and state.
struct Order {
    qint64 number;
    const char* client;
    const char* com;  // validare_com, validare_des, validare_exe
    const char* des;
    const char* exe;
    QVariant designStart;
    QVariant productionStart;
    QVariant term;
    const char* printed;  // Comenzi_supliment.tiparit; nullptr: no such row
};

DocumentKey key(qint64 number, const QString& company = QStringLiteral("S1"), const QString& year = kYear)
{
    return {company, year, QDate(2026, 3, int(number)), number};
}

// Clients 10 "Agentia Alfa" and 11 "Beta Print"; client 99 has no row in the year.
void shop(TestDb& t)
{
    prepare(t);
    const std::vector<Order> orders = {
        // Waiting for design and production, no start dates at all.
        {1, "11", "1", "0", "0", kNone, kNone, QDate(2026, 6, 10), "N"},
        // Design validated, production not started: production's only.
        {2, "10", "1", "1", "0", kSet, kNone, QDate(2026, 6, 5), "D"},
        // In production.
        {3, "10", "1", "1", "0", kSet, kSet, QDate(2026, 6, 20), "D"},
        // Finished.
        {4, "11", "1", "1", "1", kSet, kSet, QDate(2026, 6, 1), "D"},
        // The older program's days for no start date, and no term.
        {5, "10", "1", "0", "0", QDate(1900, 1, 1), QDate(1899, 12, 30), kNone, "N"},
        // In design, without its Comenzi_supliment row.
        {6, "11", "1", "0", "0", kSet, kNone, QDate(2026, 6, 1), nullptr},
        // Not validated.
        {7, "10", "0", "0", "0", kNone, kNone, QDate(2026, 6, 1), "N"},
        // Their client gone from the year: in production without a term, waiting for both.
        {8, "99", "1", "1", "0", kSet, kSet, kNone, "N"},
        {9, "99", "1", "0", "0", kNone, kNone, QDate(2026, 6, 3), "N"},
    };
    for (const Order& o : orders) {
        const DocumentKey k = key(o.number);
        putDocument(t, Side::Order, k, o.client, QStringLiteral("ADMIN"),
                    {{"denumire", QStringLiteral("Lucrare %1").arg(o.number)}, {"validare_com", o.com},
                     {"validare_des", o.des}, {"validare_exe", o.exe}, {"data_design_inc", o.designStart},
                     {"data_prod_inc", o.productionStart}, {"termen", o.term}});
        db::Query supplement(t.fixture(), o.printed ? "UPDATE Comenzi_supliment SET tiparit = ? WHERE societate = ? AND "
                                                      "ex_fin = ? AND data_com = ? AND nr_com = ?"
                                                    : "DELETE FROM Comenzi_supliment WHERE societate = ? AND "
                                                      "ex_fin = ? AND data_com = ? AND nr_com = ?");
        QVariantList values = {k.company, k.year, k.date, k.number};
        if (o.printed) values.prepend(QString::fromLatin1(o.printed));
        for (int i = 0; i < values.size(); ++i) supplement.bind(i, values[i]);
        supplement.run();
    }
    // Waiting for both, but another year's and another company's.
    for (const DocumentKey& k : {key(1, "S1", "2025"), key(1, "S2")})
        putDocument(t, Side::Order, k, "10", QStringLiteral("ADMIN"),
                    {{"validare_com", "1"}, {"validare_des", "0"}, {"validare_exe", "0"}});
}

report::Document document(const WorkList& request)
{
    const reports::RunContext context = reports::contextFor(request, QStringLiteral("ADMIN"), kToday);
    const reports::BuiltDocument built = reports::buildDocument(request, context);
    if (built.refusal) qWarning() << "refused:" << *built.refusal;
    return built.document.value_or(report::Document{});
}

}  // namespace

Q_DECLARE_METATYPE(WorkList::Kind)

class TstWorkLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Module1::Subsol_document = QStringLiteral("Kavro 1.0");
        production::registerReports();
    }

    void eachListHoldsItsOrdersInItsOrder_data();
    void eachListHoldsItsOrdersInItsOrder();
    void anEmptyListSaysItsCount();
    void startDatesSetOrNot_data();
    void startDatesSetOrNot();
    void sentOnceRegistered();
};

void TstWorkLists::eachListHoldsItsOrdersInItsOrder_data()
{
    QTest::addColumn<WorkList::Kind>("kind");
    QTest::addColumn<QStringList>("numbers");  // "Nr. comanda", top to bottom
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<QStringList>("ex");       // validare_des
    QTest::addColumn<QStringList>("type");     // the last column, "Tip"
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    // By client name, the nameless first; then by date and number.
    QTest::newRow("LE") << WorkList::Kind::ToProduce << QStringList{"9", "2", "5", "1"}
                        << QStringList{"", "Agentia Alfa", "Agentia Alfa", "Beta Print"}
                        << QStringList{"0", "1", "0", "0"} << QStringList{"N", "D", "N", "N"}
                        << "Lista lucrarilor de executat" << "Lucrari de executat";
    // By term, none first.
    QTest::newRow("LC") << WorkList::Kind::InProduction << QStringList{"8", "3"} << QStringList{"", "Agentia Alfa"}
                        << QStringList{"1", "1"} << QStringList{"0", "0"} << "Lucrari in curs de executie"
                        << "Lucrari in curs de executie";
    QTest::newRow("LM") << WorkList::Kind::ToDesign << QStringList{"9", "5", "1"}
                        << QStringList{"", "Agentia Alfa", "Beta Print"} << QStringList{"0", "0", "0"}
                        << QStringList{"", "", ""} << "Lucrari de machetat" << "Lucrari de machetat";
    QTest::newRow("MC") << WorkList::Kind::InDesign << QStringList{"6"} << QStringList{"Beta Print"}
                        << QStringList{"0"} << QStringList{""} << "Lucrari in curs de machetare"
                        << "Lucrari in curs de machetare";
}

void TstWorkLists::eachListHoldsItsOrdersInItsOrder()
{
    QFETCH(WorkList::Kind, kind);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, clients);
    QFETCH(QStringList, ex);
    QFETCH(QStringList, type);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    TestDb t;
    shop(t);
    const report::Document d = document({kind, "S1", kYear});
    QCOMPARE(d.textsOf("Text2"), numbers);
    QCOMPARE(d.textsOf("Text1"), clients);
    QCOMPARE(d.textsOf("Text9"), ex);
    QCOMPARE(d.textsOf("Text10"), type);
    QCOMPARE(d.textsOf("Text3"), QStringList{QString::number(numbers.size())});
    QCOMPARE(d.textsOf("Label1"), QStringList{title});
    QCOMPARE(d.caption, caption);
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label24"), QStringList{"Kavro 1.0"});
    // The rest of the line of the first order listed.
    const qint64 first = numbers.front().toLongLong();
    QCOMPARE(d.textsOf("Text4").front(), QStringLiteral("Lucrare %1").arg(first));
    QCOMPARE(d.textsOf("Text5").front(), QStringLiteral("%1.03.2026").arg(first, 2, 10, QLatin1Char('0')));
    QCOMPARE(d.textsOf("Text6").front(), QStringLiteral("1000"));
    QCOMPARE(d.textsOf("Text7").front(), QStringLiteral("4+0"));
    QCOMPARE(d.textsOf("Label9"), QStringList{"Numar lucrari:"});
}

void TstWorkLists::anEmptyListSaysItsCount()
{
    TestDb t;
    shop(t);
    const report::Document d = document({WorkList::Kind::InProduction, "S1", "2025"});
    QCOMPARE(d.pages.size(), size_t(1));
    QVERIFY(d.textsOf("Text2").isEmpty());
    QCOMPARE(d.textsOf("Text3"), QStringList{"0"});
    QCOMPARE(d.textsOf("Label10"), QStringList{"Tip"});
}

void TstWorkLists::startDatesSetOrNot_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("set");
    QTest::newRow("none") << QDate() << false;
    QTest::newRow("30.12.1899") << QDate(1899, 12, 30) << false;
    QTest::newRow("01.01.1900") << QDate(1900, 1, 1) << false;
    QTest::newRow("31.12.1899") << QDate(1899, 12, 31) << true;
    QTest::newRow("a day") << QDate(2026, 4, 2) << true;
}

// The rule and the statements' condition say the same of every day.
void TstWorkLists::startDatesSetOrNot()
{
    QFETCH(QDate, date);
    QFETCH(bool, set);
    QCOMPARE(production::startSet(date), set);
    TestDb t;
    putDocument(t, Side::Order, key(1), "10", QStringLiteral("ADMIN"),
                {{"data_prod_inc", date.isValid() ? QVariant(date) : kNone}});
    for (const bool asked : {true, false}) {
        const production::Condition c = production::startCondition(QStringLiteral("data_prod_inc"), asked);
        db::Query q(t.fixture(), QStringLiteral("SELECT 1 FROM Comenzi WHERE ") + c.sql);
        for (int i = 0; i < c.values.size(); ++i) q.bind(i, c.values[i]);
        q.run();
        QCOMPARE(q.next(), asked == set);
    }
}

// report::send runs the lists through what production registered; without it nothing prints.
void TstWorkLists::sentOnceRegistered()
{
    TestDb t;
    shop(t);
    QTemporaryDir dir;
    const QString file = dir.filePath("lista.pdf");
    const WorkList request{WorkList::Kind::ToProduce, "S1", kYear, {report::Output::Pdf, file}};
    ScriptedPrompter prompter;
    report::setRunner(typeid(WorkList), {});
    QCOMPARE(report::send(request).outcome, report::Outcome::Failed);
    QVERIFY(!QFile::exists(file));
    production::registerReports();
    QCOMPARE(report::send(request).outcome, report::Outcome::Saved);
    QVERIFY(QFile::exists(file));
    QVERIFY(prompter.shown.empty());
}

QTEST_MAIN(TstWorkLists)
#include "tst_worklists.moc"
