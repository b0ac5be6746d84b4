// The set-based reader of orders on the engine under test: a period by date across a year end, the
// narrowing by authors, clients and suppliers, an explicit list of keys of two companies, each
// order's technology rows found by its full key only (another company's or year's row of the same
// date and number never joins it), names and catalogues of the order's own company and year, and
// as many statements whatever the orders.

#include "TestDb.h"
#include "profit/ReadOrders.h"
#include "profit/Valuation.h"
#include "schema/Catalogue.h"

#include <QtTest>

using namespace profit;
using testsupport::TestDb;

namespace {

const OrderKey kA{"S1", "2024", QDate(2024, 12, 20), 5};   // decal and a mouse pad
const OrderKey kB{"S1", "2025", QDate(2025, 1, 10), 1};    // brokering, manual screen printing, unknown object
const OrderKey kC{"S1", "2025", QDate(2024, 12, 20), 5};   // A's date and number in the next year: cutting
const OrderKey kD{"S2", "2024", QDate(2024, 12, 20), 5};   // A's date and number in another company: offset
const OrderKey kE{"S1", "2024", QDate(2024, 11, 30), 9};   // before the period
const OrderKey kF{"S1", "2025", QDate(2025, 2, 1), 2};     // after it

void putOrder(QSqlDatabase f, const OrderKey& k, const char* client, const char* author, const char* quantity,
              const char* price)
{
    db::Query(f, "INSERT INTO Comenzi (societate, ex_fin, data_com, nr_com, client, utiliz, denumire, cantitate, "
                 "pret_com, culori, diverse, de_facturat, factura, validare_com) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '4+0', '', 'D', 'N', '1')")
        .exec({k.company, k.year, k.date, k.number, client, author, QStringLiteral("Comanda %1").arg(k.number),
               QString(quantity).toDouble(), QString(price).toDouble()});
}

// What a row must hold (the sheets always write it) is 0 unless given.
void putRow(QSqlDatabase f, const QString& suffix, const OrderKey& k, QVariantMap columns)
{
    QStringList names{"societate", "ex_fin", "data_com", "nr_com"};
    for (const db::ColumnDef& c : schema::table("Comenzi_" + suffix)->columns)
        if (c.notNull && !c.defaultValue.isValid() && !columns.contains(c.name) && !names.contains(c.name))
            columns.insert(c.name, c.type == db::ColType::Text ? QVariant("0")
                                   : c.type == db::ColType::Date ? QVariant(k.date)
                                                                 : QVariant(0));
    QVariantList values{k.company, k.year, k.date, k.number};
    for (auto i = columns.begin(); i != columns.end(); ++i) names << i.key(), values << i.value();
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << "?";
    db::Query q(f, QStringLiteral("INSERT INTO Comenzi_%1 (%2) VALUES (%3)").arg(suffix, names.join(','), marks.join(',')));
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
}

void shop(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query soc(f, "INSERT INTO RSocietati (societate, denumire, disc_furn) VALUES (?, ?, ?)");
    soc.exec({"S1", "Prima", 2.5});
    soc.exec({"S2", "A doua", 10});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)");
    client.exec({"S1", "2024", "10", "Alfa"});
    client.exec({"S1", "2025", "10", "Alfa Nou"});
    client.exec({"S2", "2024", "10", "Gama"});
    db::Query agent(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz) VALUES (?, ?, ?, ?, ?, ?)");
    agent.exec({"S1", "2024", 1, "Pop  ", " Ion", "ANA"});
    agent.exec({"S1", "2025", 1, "Pop", "Ioana", "ANA"});
    agent.exec({"S1", "2025", 2, "Fara", "Login", ""});
    db::Query object(f, "INSERT INTO PMan_obi_obi (societate, ex_fin, obi, denumire, man_tip) VALUES (?, ?, ?, ?, ?)");
    object.exec({"S1", "2024", "1", " mouse-pad ", "S"});
    object.exec({"S1", "2025", "1", "Cana", "S"});

    putOrder(f, kA, "10", "ANA", "100", "900");
    putRow(f, "DEC", kA, {{"pret_DEC", 500}, {"supr_pret", 40}, {"mat_furn", 0.5}, {"mat_proc", 20},
                          {"man_tert_pret", 30}, {"man_tert_proc", 10}, {"sup_val", 15}, {"pret_mac", 25},
                          {"cli_tip", "A"}, {"cantitate", 7}});
    putRow(f, "OBI", kA, {{"obi", "1"}, {"pret_OBI", 400}, {"pret_mat", 60}, {"cli_tip", "F"}});

    putOrder(f, kB, "10", "ANA", "10", "300.10");
    putRow(f, "INT", kB, {{"nr_furn", 2}, {"furnizor1", "7"}, {"furnizor2", "8"}, {"furnizor3", "9"},
                          {"furn1_pret", 3}, {"furn2_pret", 4.5}, {"furn3_pret", 9}, {"furn1_proc", 10},
                          {"pret_INT", 120}, {"ag_cal", "1"}, {"cli_tip", "A"}});
    putRow(f, "SER_msa", kB, {{"pret_SER_msa", 100.1}, {"aut_pretf", 80}, {"vop_pret", 0.3333}, {"cli_tip", "F"}});
    putRow(f, "OBI", kB, {{"obi", "9"}, {"pret_OBI", 20}});

    putOrder(f, kC, "12", "BOB", "4", "50");
    putRow(f, "TAI", kC, {{"pret_TAI", 50}, {"mat_furn", 2}, {"cli_tip", "F"}});

    putOrder(f, kD, "10", "ANA", "1", "1000");
    putRow(f, "TIP", kD, {{"pret_TIP", 1000}, {"har_pretf", 200}, {"pret_film", 50}, {"man_tert_pret", 100},
                          {"man_tert_proc", 10}, {"sup_val", 30}, {"pret_mac", 20}, {"cli_tip", "F"}});

    putOrder(f, kE, "10", "ANA", "1", "1");
    putRow(f, "DIV", kE, {{"pret_DIV", 1}});
    putOrder(f, kF, "10", "ANA", "1", "1");
    putRow(f, "DIV", kF, {{"pret_DIV", 1}});
    t.openSessionAsAdmin();
}

QString keyOf(const OrderKey& k)
{
    return QStringLiteral("%1/%2/%3/%4").arg(k.company, k.year, k.date.toString(Qt::ISODate)).arg(k.number);
}

QStringList keysOf(const std::vector<OrderRows>& orders)
{
    QStringList out;
    for (const OrderRows& o : orders) out << keyOf(o.header.key);
    return out;
}

// The order's rows as "code" each, in the reader's order.
QString technologiesOf(const OrderRows& o)
{
    QStringList out;
    for (const TechnologyRow& r : o.rows) out << r.technology->code;
    out.sort();
    return out.join(',');
}

QString linesOf(const OrderRows& o)
{
    QStringList out;
    for (const OrderLine& l : valueOrder(o).lines) out << l.modality + ':' + l.labour.toText();
    return out.join(' ');
}

const OrderRows* find(const std::vector<OrderRows>& orders, const OrderKey& k)
{
    for (const OrderRows& o : orders)
        if (o.header.key == k) return &o;
    return nullptr;
}

PeriodSelection period()
{
    return {"S1", QDate(2024, 12, 1), QDate(2025, 1, 31), {}, {}, {}};
}

}  // namespace

Q_DECLARE_METATYPE(profit::PeriodSelection)

class TstReadOrders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void periodAcrossAYearEndByFullKey();
    void narrowing_data();
    void narrowing();
    void explicitKeysOfTwoCompanies();
    void periodInBatches_data();
    void periodInBatches();
    void statementsDoNotGrowWithOrders();
};

void TstReadOrders::periodAcrossAYearEndByFullKey()
{
    TestDb t;
    shop(t);
    const std::vector<OrderRows> orders = readOrders(db::connection(), period());
    QCOMPARE(keysOf(orders), QStringList({keyOf(kA), keyOf(kC), keyOf(kB)}));

    const OrderRows& a = orders[0];
    QCOMPARE(technologiesOf(a), QStringLiteral("DEC,OBI"));
    QCOMPARE(a.header.clientName, QStringLiteral("Alfa"));
    QCOMPARE(a.header.authorName, QStringLiteral("Pop Ion"));
    QCOMPARE(a.header.price.toText(), QStringLiteral("900"));
    QCOMPARE(a.supplierDiscountPercent.toText(), QStringLiteral("2.5"));
    // The decal of the worked example, the header's quantity; the object named in its own year's catalogue.
    QCOMPARE(linesOf(a), QStringLiteral("03:327 07:340 04:15 05:25 02:13"));
    QCOMPARE(a.rows[0].clientType, QStringLiteral("A"));

    // Next year's order of that date and number: its own rows, no client or agent row, names blank.
    const OrderRows& c = orders[1];
    QCOMPARE(technologiesOf(c), QStringLiteral("TAI"));
    QCOMPARE(c.header.client, QStringLiteral("12"));
    QCOMPARE(c.header.clientName, QString());
    QCOMPARE(c.header.authorName, QString());
    QCOMPARE(linesOf(c), QStringLiteral("09:42"));

    const OrderRows& b = orders[2];
    QCOMPARE(technologiesOf(b), QStringLiteral("INT,OBI,SERm"));
    QCOMPARE(b.header.clientName, QStringLiteral("Alfa Nou"));
    QCOMPARE(b.header.authorName, QStringLiteral("Pop Ioana"));
    QCOMPARE(b.header.price.toText(), QStringLiteral("300.1"));
    const TechnologyRow* broker = nullptr;
    const TechnologyRow* unknown = nullptr;
    for (const TechnologyRow& r : b.rows) {
        if (r.technology->code == "INT") broker = &r;
        if (r.technology->code == "OBI") unknown = &r;
    }
    QVERIFY(broker && unknown);
    QCOMPARE(broker->suppliers, 2);
    QVERIFY(broker->diaries);
    QCOMPARE(broker->supplierCodes, QStringList({"7", "8", "9", "0"}));
    QCOMPARE(supplierShare(b.header, *broker, "7").toText(), QStringLiteral("3"));
    QVERIFY(!unknown->objectName);
    QCOMPARE(unknown->object, QStringLiteral("9"));
    // Brokering 120 - 30 - 45; manual 100.1 - 80 - 0.3333 with D 2; the unknown object has no modality.
    QCOMPARE(linesOf(b), QStringLiteral(":20 01:45 08:19.7667 02:2"));
}

void TstReadOrders::narrowing_data()
{
    QTest::addColumn<PeriodSelection>("selection");
    QTest::addColumn<QStringList>("keys");

    PeriodSelection s = period();
    s.authors = QStringList{"ANA"};
    QTest::newRow("author") << s << QStringList({keyOf(kA), keyOf(kB)});
    s.authors = QStringList{};
    QTest::newRow("agents without a login") << s << QStringList();
    s = period();
    s.clients = QStringList{"12"};
    QTest::newRow("client") << s << QStringList({keyOf(kC)});
    s = period();
    s.suppliers = QStringList{"9", "5"};
    QTest::newRow("supplier in a slot beyond nr_furn still lists the order") << s << QStringList({keyOf(kB)});
    s.suppliers = QStringList{"6"};
    QTest::newRow("supplier in no slot") << s << QStringList();
    s = period();
    s.company = "S2";
    QTest::newRow("another company") << s << QStringList({keyOf(kD)});
    s = period();
    s.from = QDate(2025, 1, 1);
    QTest::newRow("the second year only") << s << QStringList({keyOf(kB)});
    s.to = QDate(2024, 1, 1);
    QTest::newRow("end before start") << s << QStringList();
}

void TstReadOrders::narrowing()
{
    QFETCH(PeriodSelection, selection);
    QFETCH(QStringList, keys);
    TestDb t;
    shop(t);
    QCOMPARE(keysOf(readOrders(db::connection(), selection)), keys);
}

void TstReadOrders::explicitKeysOfTwoCompanies()
{
    TestDb t;
    shop(t);
    const OrderKey missing{"S1", "2024", QDate(2024, 12, 21), 5};
    const std::vector<OrderRows> orders = readOrders(db::connection(), {kB, kD, missing, kA, kB});
    QCOMPARE(keysOf(orders), QStringList({keyOf(kB), keyOf(kD), keyOf(kA)}));
    const OrderRows* d = find(orders, kD);
    QCOMPARE(technologiesOf(*d), QStringLiteral("TIP"));
    QCOMPARE(d->supplierDiscountPercent.toText(), QStringLiteral("10"));
    QCOMPARE(d->header.clientName, QStringLiteral("Gama"));
    QCOMPARE(linesOf(*d), QStringLiteral("13:590 04:30 05:20 02:10"));
    QCOMPARE(technologiesOf(*find(orders, kA)), QStringLiteral("DEC,OBI"));
    QVERIFY(readOrders(db::connection(), std::vector<OrderKey>{}).empty());

    // More keys than one statement takes: the orders of every batch come, in the order given.
    std::vector<OrderKey> many{kD};
    for (int i = 1; i <= 450; ++i) many.push_back({"S1", "2024", QDate(2024, 12, 21), 1000 + i});
    many.push_back(kA);
    many.push_back(kB);
    QCOMPARE(keysOf(readOrders(db::connection(), many)), QStringList({keyOf(kD), keyOf(kA), keyOf(kB)}));
}

void TstReadOrders::periodInBatches_data()
{
    QTest::addColumn<PeriodSelection>("selection");
    QTest::addColumn<int>("batch");
    // A and C share date and number in two years: a batch may end between them.
    for (const int batch : {1, 2, 3, 200})
        QTest::newRow(qPrintable(QStringLiteral("company, %1 a batch").arg(batch))) << period() << batch;
    PeriodSelection s = period();
    s.authors = QStringList{"ANA", "BOB"};
    QTest::newRow("authors, one a batch") << s << 1;
    s = period();
    s.clients = QStringList{"10"};
    QTest::newRow("client, one a batch") << s << 1;
    s = period();
    s.suppliers = QStringList{"7"};
    QTest::newRow("supplier, one a batch") << s << 1;
    s = period();
    s.authors = QStringList{};
    QTest::newRow("agents without a login") << s << 1;
}

// Read a batch at a time, the period gives the orders the whole read gives, in its order, each
// with its own rows only and the company's discount.
void TstReadOrders::periodInBatches()
{
    QFETCH(PeriodSelection, selection);
    QFETCH(int, batch);
    TestDb t;
    shop(t);
    const std::vector<OrderRows> whole = readOrders(db::connection(), selection);
    PeriodReader reader(db::connection(), selection, batch);
    std::vector<OrderRows> batched;
    for (std::vector<OrderRows> part = reader.next(); !part.empty(); part = reader.next()) {
        QVERIFY(int(part.size()) <= batch);
        for (OrderRows& o : part) batched.push_back(std::move(o));
    }
    QVERIFY(reader.next().empty());
    QCOMPARE(keysOf(batched), keysOf(whole));
    for (size_t i = 0; i < whole.size(); ++i) {
        QCOMPARE(technologiesOf(batched[i]), technologiesOf(whole[i]));
        QCOMPARE(linesOf(batched[i]), linesOf(whole[i]));
        QCOMPARE(batched[i].supplierDiscountPercent.toText(), whole[i].supplierDiscountPercent.toText());
    }
}

// One statement for the orders, one per technology, one for the discounts: the same for one
// order as for many, and across years.
void TstReadOrders::statementsDoNotGrowWithOrders()
{
    TestDb t;
    shop(t);
    int statements = 0;
    db::setStatementWatcher([&](const QString&, const QVariantList&) { ++statements; });
    auto guard = qScopeGuard([] { db::setStatementWatcher({}); });

    PeriodSelection one = period();
    one.from = one.to = QDate(2025, 1, 10);
    QCOMPARE(readOrders(db::connection(), one).size(), size_t(1));
    const int forOne = statements;
    statements = 0;
    QCOMPARE(readOrders(db::connection(), period()).size(), size_t(3));
    QCOMPARE(statements, forOne);
    QCOMPARE(statements, 14);

    // A batch of the period costs what one order's period costs, the discount read once.
    statements = 0;
    PeriodReader reader(db::connection(), period(), 1);
    QCOMPARE(reader.next().size(), size_t(1));
    QCOMPARE(statements, forOne);
    statements = 0;
    QCOMPARE(reader.next().size(), size_t(1));
    QCOMPARE(statements, forOne - 1);
}

QTEST_MAIN(TstReadOrders)
#include "tst_readorders.moc"
