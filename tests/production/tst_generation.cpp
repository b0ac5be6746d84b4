// An order generated from an offer or an order, on the engine under test: what the new order
// takes from its source and what it starts without, all or nothing, a source deleted meanwhile,
// and workstations generating at the same moment.

#include "GenerationFixture.h"
#include "Statements.h"
#include "Stations.h"
#include "TestDb.h"
#include "platform/Dialect.h"
#include "production/Generation.h"

#include <QTest>

using namespace gentest;
using testsupport::TestDb;

namespace {

const QDate kNewDay(2026, 5, 16);

// Every row table of the side and the header, as stored for the document.
QMap<QString, QStringList> everything(TestDb& t, Side side, const DocumentKey& k)
{
    QMap<QString, QStringList> out;
    out[documents::headerTable(side)] = rowText(t, documents::headerTable(side), k);
    for (const QString& table : documents::rowTables(side)) out[table] = rowText(t, table, k);
    if (side == Side::Order) out["Comenzi_supliment"] = rowText(t, "Comenzi_supliment", k);
    return out;
}

// The value a column takes when a row is written without it, as the catalogue describes it.
QString defaultText(const db::ColumnDef& c)
{
    return valueText(c, c.defaultValue);
}

}  // namespace

class TstGeneration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void twinTablesHaveTheSameColumns();
    void anOfferBecomesAnOrderWithItsRows();
    void anOrderFromAnOrderStartsWithoutItsProgress();
    void aFailureHalfWayKeepsNothing();
    void aSourceDeletedMeanwhileIsRefused_data();
    void aSourceDeletedMeanwhileIsRefused();
    void eightWorkstationsGenerateAtOnce();
    void aGenerationSendsItsFewStatements();
};

// Generation copies by name: every column of an offer table has its twin in the order table, of
// the same type, and the row tables of a technology are the same on both sides, in the catalogue
// and in the database the engine holds.
void TstGeneration::twinTablesHaveTheSameColumns()
{
    TestDb t;
    auto shape = [](const db::ColumnDef& c) {
        return QStringLiteral("%1 %2 %3 %4 %5").arg(c.name).arg(int(c.type)).arg(c.length).arg(c.precision).arg(c.scale);
    };
    auto stored = [&](const QString& table) {
        QStringList out;
        for (const db::dialect::ColumnInfo& c : db::dialect::columns(t.fixture(), table)) out << c.name + " " + c.type;
        return out;
    };
    QStringList pairs = {};
    for (const documents::Technology& tech : documents::technologies()) {
        const QStringList offers = documents::rowTables(Side::Offer, tech), orders = documents::rowTables(Side::Order, tech);
        QCOMPARE(offers.size(), orders.size());
        for (qsizetype i = 0; i < offers.size(); ++i) {
            QStringList a, b;
            for (const db::ColumnDef& c : schema::table(offers[i])->columns) a << shape(c);
            for (const db::ColumnDef& c : schema::table(orders[i])->columns) b << shape(c);
            QVERIFY2(a == b, qPrintable(offers[i]));
            QStringList sa = stored(offers[i]), sb = stored(orders[i]);
            sa.sort(), sb.sort();
            QVERIFY2(!sa.isEmpty() && sa == sb, qPrintable(offers[i] + ": " + sa.join(',') + " / " + sb.join(',')));
            pairs << offers[i];
        }
    }
    // The twelve technologies and digital printing's finishing.
    QCOMPARE(pairs.size(), 13);
    const db::TableDef* orders = schema::table("Comenzi");
    QStringList storedOrders = stored("Comenzi");
    for (const db::ColumnDef& c : schema::table("Oferte")->columns) {
        QVERIFY2(orders->column(c.name) && shape(*orders->column(c.name)) == shape(c), qPrintable(c.name));
        const auto same = std::find_if(storedOrders.begin(), storedOrders.end(), [&](const QString& s) {
            return s.section(' ', 0, 0) == c.name.toLower();
        });
        QVERIFY2(same != storedOrders.end() && stored("Oferte").contains(*same), qPrintable(c.name));
    }
    for (const QString& c : production::notTakenFromAnOrder()) {
        QVERIFY2(orders->column(c), qPrintable(c));
        QVERIFY2(!orders->column(c)->notNull || orders->column(c)->defaultValue.isValid(), qPrintable(c));
    }
}

// The offer worked example: offset, digital printing with its finishing and resin coating become
// an order with its four rows under the new key; the header takes the offer's client, author,
// texts, prices, term and marks, but starts not validated, and the order's own columns their
// defaults. The offer stays as it was and no second row is written.
void TstGeneration::anOfferBecomesAnOrderWithItsRows()
{
    TestDb t;
    doctest::prepare(t);
    const DocumentKey offer = keyOf(7);
    putSource(t, Side::Offer, offer);
    // Orders up to 57, with any dates.
    doctest::putDocument(t, Side::Order, keyOf(57, QDate(2026, 1, 2)), "11");
    const QMap<QString, QStringList> before = everything(t, Side::Offer, offer);
    QCOMPARE(production::proposedNumber(db::connection(), {"S1", doctest::kYear}), 58);

    const DocumentKey order = production::generateOrder(db::connection(), Side::Offer, offer, kNewDay);
    QCOMPARE(order, keyOf(58, kNewDay));
    QCOMPARE(everything(t, Side::Offer, offer), before);

    QStringList expected;
    for (const QString& code : sourceTechnologies())
        expected << documents::rowTables(Side::Order, *documents::technologyCoded(code));
    QCOMPARE(expected.size(), 4);
    QCOMPARE(tablesWithRows(t, Side::Order, order), expected);
    for (const QString& table : expected)
        QCOMPARE(rowText(t, table, order), rowText(t, QString(table).replace("Comenzi_", "Oferte_"), offer));
    QCOMPARE(rowText(t, "Comenzi_supliment", order), QStringList());

    const QStringList header = rowText(t, "Comenzi", order);
    for (const QString& column : before["Oferte"]) {
        if (column.startsWith("validare_com=")) continue;
        QVERIFY2(header.contains(column), qPrintable(column));
    }
    QVERIFY(before["Oferte"].contains("validare_com=1"));
    QVERIFY(header.contains("validare_com=0"));
    for (const db::ColumnDef& c : schema::table("Comenzi")->columns)
        if (!schema::table("Oferte")->column(c.name) && !c.keptByDatabase)
            QVERIFY2(header.contains(c.name + "=" + defaultText(c)), qPrintable(c.name + ": " + header.join('|')));
    // The client row's agent, as the database keeps it on every order.
    db::Query agent(t.fixture(), "SELECT agent FROM RClienti WHERE societate='S1' AND ex_fin=? AND client='10'");
    QVERIFY(agent.exec({doctest::kYear}).next());
    QVERIFY2(header.contains("agent_client=" + agent.text(0)), qPrintable(header.join('|')));
    // The next order follows it.
    QCOMPARE(production::proposedNumber(db::connection(), {"S1", doctest::kYear}), 59);
}

// An order made from a validated, designed, produced, delivered, invoiced and commissioned order:
// it keeps the client, author, texts, prices and design file, its sixteen progress columns take
// their defaults, its rows are copied beside the source's, and it gets no second row.
void TstGeneration::anOrderFromAnOrderStartsWithoutItsProgress()
{
    TestDb t;
    doctest::prepare(t);
    const DocumentKey source = keyOf(5);
    putSource(t, Side::Order, source);
    const QMap<QString, QStringList> before = everything(t, Side::Order, source);

    const DocumentKey order = production::generateOrder(db::connection(), Side::Order, source, kNewDay);
    QCOMPARE(order, keyOf(6, kNewDay));
    QCOMPARE(everything(t, Side::Order, source), before);
    QCOMPARE(tablesWithRows(t, Side::Order, order), tablesWithRows(t, Side::Order, source));
    for (const QString& table : tablesWithRows(t, Side::Order, source))
        QCOMPARE(rowText(t, table, order), rowText(t, table, source));
    QCOMPARE(rowText(t, "Comenzi_supliment", order), QStringList());

    const QStringList header = rowText(t, "Comenzi", order), stored = before.value("Comenzi");
    QCOMPARE(header.size(), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString name = stored[i].section('=', 0, 0);
        const bool leftOut = production::notTakenFromAnOrder().contains(name);
        const QString expected = leftOut ? name + "=" + defaultText(*schema::table("Comenzi")->column(name)) : stored[i];
        QCOMPARE(header[i], expected);
        // The source held something else in every column left out.
        if (leftOut) QVERIFY2(stored[i] != expected, qPrintable(stored[i]));
    }
    QVERIFY(header.contains("fisier_design=pliant.cdr"));
    QVERIFY(header.contains("comis_LV=1"));
}

// A row that cannot be written (its key is already taken in the last table copied) leaves
// nothing of the new order, and the number is not used up.
void TstGeneration::aFailureHalfWayKeepsNothing()
{
    TestDb t;
    doctest::prepare(t);
    const DocumentKey offer = keyOf(7);
    putSource(t, Side::Offer, offer);
    const DocumentKey next = keyOf(1, kNewDay);
    doctest::putRow(t, "Comenzi_RAS", next, 1, 0);
    const QStringList orphan = rowText(t, "Comenzi_RAS", next);

    QVERIFY_THROWS_EXCEPTION(db::DbError, production::generateOrder(db::connection(), Side::Offer, offer, kNewDay));
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi"), 0);
    QCOMPARE(tablesWithRows(t, Side::Order, next), QStringList{"Comenzi_RAS"});
    QCOMPARE(rowText(t, "Comenzi_RAS", next), orphan);
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Contoare WHERE serie='Comenzi'"), 0);

    // Once the stray row is gone the same number is given.
    db::Query(t.fixture(), "DELETE FROM Comenzi_RAS").exec();
    QCOMPARE(production::generateOrder(db::connection(), Side::Offer, offer, kNewDay), next);
    QCOMPARE(tablesWithRows(t, Side::Order, next).size(), 4);
}

void TstGeneration::aSourceDeletedMeanwhileIsRefused_data()
{
    doctest::bothSides();
}

// Another workstation deleted the document after the register loaded it: nothing is made and
// no number is used up.
void TstGeneration::aSourceDeletedMeanwhileIsRefused()
{
    QFETCH(Side, side);
    TestDb t;
    doctest::prepare(t);
    const DocumentKey source = keyOf(3);
    putSource(t, side, source);
    db::Query(t.fixture(), "UPDATE " + documents::headerTable(side) + " SET validare_com='0'").exec();
    documents::deleteDocument(t.fixture(), side, source);
    const int orders = doctest::count(t, "SELECT COUNT(*) FROM Comenzi");
    try {
        production::generateOrder(db::connection(), side, source, kNewDay);
        QFAIL("generated from a deleted document");
    } catch (const values::Refused& r) {
        QCOMPARE(r.message, values::kGoneMeanwhile);
    }
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi"), orders);
    for (const QString& table : documents::rowTables(Side::Order))
        QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM " + table), 0);
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Contoare WHERE serie='Comenzi'"), 0);
}

// Eight workstations generate orders at the same moment, half from the offer and half from an
// order: every order gets its own number, none is refused, each has its rows.
void TstGeneration::eightWorkstationsGenerateAtOnce()
{
    TestDb t;
    doctest::prepare(t);
    const DocumentKey offer = keyOf(1), order = keyOf(1);
    putSource(t, Side::Offer, offer);
    putSource(t, Side::Order, order);
    constexpr int kStations = 8, kEach = 4;
    const QStringList failures = testsupport::atOnce(kStations, kEach, [&](QSqlDatabase conn, int s, int) {
        if (s % 2) production::generateOrder(conn, Side::Offer, offer, kNewDay);
        else production::generateOrder(conn, Side::Order, order, kNewDay);
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('|')));
    const int total = kStations * kEach + 1;
    QCOMPARE(doctest::count(t, "SELECT COUNT(DISTINCT nr_com) FROM Comenzi"), total);
    QCOMPARE(doctest::count(t, "SELECT MAX(nr_com) FROM Comenzi"), total);
    for (const QString& code : sourceTechnologies())
        for (const QString& table : documents::rowTables(Side::Order, *documents::technologyCoded(code)))
            QCOMPARE(doctest::count(t, QString("SELECT COUNT(DISTINCT nr_com) FROM %1 WHERE data_com=?").arg(table),
                                    {kNewDay}),
                     total - 1);
}

// The source held with the technologies it has rows of, the number taken, the header and one
// statement per row it has: the tables of technologies it has no row of are not asked. A change
// that adds a round trip, or copies every table, fails here.
void TstGeneration::aGenerationSendsItsFewStatements()
{
    TestDb t;
    doctest::prepare(t);
    putSource(t, Side::Offer, keyOf(7));
    production::generateOrder(db::connection(), Side::Offer, keyOf(7), kNewDay);  // the counter is written
    const testsupport::Statements watch;
    production::generateOrder(db::connection(), Side::Offer, keyOf(7), kNewDay);
    QStringList sent;
    for (const auto& s : watch.seen) sent << s.first;
    // The client's row and the source held; counter read, checked and moved (and the series' lock
    // on PostgreSQL); header; four rows.
    const int expected = db::engine() == db::Engine::Postgres ? 11 : 10;
    QVERIFY2(sent.size() == expected, qPrintable(QStringLiteral("%1 statements:\n").arg(sent.size()) + sent.join("\n")));
}

QTEST_MAIN(TstGeneration)
#include "tst_generation.moc"
