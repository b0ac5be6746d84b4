// The monthly profit run: the phase the supervisor's choices call for, the month and year of the
// period, the slot checks, each order counted once, sales and production, the client-type split;
// then on the engine under test each phase's columns of the month's row, the refusals and a
// cancelled or failed run leaving the row as it was, a later phase changing only its columns, two
// workstations storing one month, and report "4" over the month adding up to the company figures.

#include "ProfitFixture.h"
#include "Stations.h"
#include "Statements.h"
#include "profit/MonthlyRun.h"
#include "profit/ProfitReport.h"
#include "profit/ReadOrders.h"
#include "schema/Catalogue.h"

#include <QSqlRecord>
#include <QtTest>

using namespace profit;
using profittest::putOrder;
using profittest::putTech;
using testsupport::TestDb;
using core::Decimal;

namespace {

using Clients = ProfitSelection::Clients;

// Text must be a number Decimal::parse accepts, because the result is dereferenced without a
// check. It is meant for literals written in this test, not for values read from a database.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// ---- hand-made orders -----------------------------------------------------------------------

using Amounts = std::initializer_list<std::pair<const char*, const char*>>;

// Builds one technology row by its code, with amounts keyed by the column names of that
// technology's sheet. A column left out is absent from the map instead of being stored as zero.
// The client type defaults to "F", a final client; clientTypeFigures counts any other mark used
// here as agency.
TechnologyRow row(const char* code, Amounts amounts, const char* clientType = "F")
{
    TechnologyRow r;
    r.technology = core::technologyCoded(QLatin1String(code));
    // An unknown code would give a row without a technology, so a mistyped code stops here in
    // builds that keep asserts instead of failing later in a figure.
    Q_ASSERT(r.technology);
    for (const auto& [column, value] : amounts) r.amounts.insert(QLatin1String(column), dec(value));
    r.clientType = QLatin1String(clientType);
    return r;
}

// An "OBI" row whose price has no costs against it, so value and labour are equal: 200 gives
// 200/200 in the tests below. The object's code and name are fixed, as no test here tells two
// objects apart.
TechnologyRow object(const char* price, const char* clientType)
{
    TechnologyRow r = row("OBI", {{"pret_OBI", price}}, clientType);
    r.object = QStringLiteral("1");
    r.objectName = QStringLiteral("Pix");
    return r;
}

// Brokering of `price` with supplier slots (code, unit price, percent), `inUse` of them in use.
TechnologyRow brokering(const char* price, int inUse,
                        std::initializer_list<std::tuple<const char*, const char*, const char*>> lines)
{
    // The row carries client type "A" although brokering counts with neither agencies nor final
    // clients. A split that looked at the mark first would put the order under agencies and fail
    // the tests.
    TechnologyRow r = row("INT", {{"pret_INT", price}}, "A");
    // Slots are numbered from 1 in the column names, furn1_pret and furn1_proc for the first,
    // while supplierCodes counts from 0. The code of slot j is therefore at index j - 1, and the
    // two must be filled in step.
    int j = 0;
    for (const auto& [code, unitPrice, percent] : lines) {
        ++j;
        r.supplierCodes << QLatin1String(code);
        r.amounts.insert(QStringLiteral("furn%1_pret").arg(j), dec(unitPrice));
        r.amounts.insert(QStringLiteral("furn%1_proc").arg(j), dec(percent));
    }
    while (r.supplierCodes.size() < 4) r.supplierCodes << QString();
    // May be smaller than the number of lines given, which leaves later slots filled in but not in
    // use. The codes are padded to four in any case, so the list's length says nothing about how
    // many slots count.
    r.suppliers = inUse;
    return r;
}

// Builds an order whose key follows from its number alone, so two calls with one number give one
// order as far as counting is concerned. Price and quantity belong to the order, not to its rows;
// the caller must choose a price that fits the rows where value totals are compared.
OrderRows order(qint64 number, const char* price, std::vector<TechnologyRow> rows, const QString& author = "ION",
                const char* quantity = "10")
{
    OrderRows o;
    // The number doubles as the day of March, so it has to lie between 1 and 31 for the date to be
    // valid.
    o.header.key = {"S1", "2026", QDate(2026, 3, int(number)), number};
    o.header.author = author;
    o.header.price = dec(price);
    o.header.quantity = dec(quantity);
    o.rows = std::move(rows);
    return o;
}

// The decal of the worked example: final price 500, L 327, S 15, G 25, M 10, T 3.
TechnologyRow decal(const char* clientType)
{
    // The figures need an order of quantity 100: 0.5 x 100 = 50 at 20 % gives M 10, and 30 at 10 %
    // gives T 3. Then 500 - 40 - 50 - 30 - 15 - 25 - 10 - 3 leaves L 327, and L + S + G + M + T
    // makes the labour value of 380 that the tests expect.
    return row("DEC", {{"pret_DEC", "500"}, {"supr_pret", "40"}, {"mat_furn", "0.5"}, {"mat_proc", "20"},
                       {"man_tert_pret", "30"}, {"man_tert_proc", "10"}, {"sup_val", "15"}, {"pret_mac", "25"}},
               clientType);
}

QString figuresText(const Figures& f)
{
    // Worth and labour in one text, so a single comparison covers both and a failure shows the
    // pair. The amounts are not padded to two decimals, hence "1300/1030".
    return f.value.toText() + '/' + f.labour.toText();
}

// Describes an item that is on file under the same name it was listed with. It serves suppliers
// and modalities as well as agents; a test of an item not on file sets `found` to false
// afterwards.
ListedItem agent(const char* mark, const char* name, const char* slot, const char* login = "")
{
    ListedItem i;
    i.code = QLatin1String(mark);
    i.listedName = QLatin1String(name);
    i.found = true;
    i.name = QLatin1String(name);
    i.slot = QLatin1String(slot);
    i.login = QLatin1String(login);
    return i;
}

// ---- the shop of the month ------------------------------------------------------------------

const MonthlyRunContext kMarch{"S1", QDate(2026, 3, 1), QDate(2026, 3, 31)};

// The profit report's shop (orders 1 to 5 in March by ADMIN and NOBODY: 1620 worth, 1500 labour)
// and, for the run:
//   agents 7 Popescu Ion (ION, "01"), 8 Vasile Dan (no login, "02"), 9 Mara Ana (MARA, supervisor,
//     "03"), 10 Ionescu Paul (PAUL, a worker, "00": not listed with the agents);
//   suppliers F1 "Furnizor Unu" ("01"), F2 "Furnizor Doi" ("02"), F3 "Fara Cod" ("0");
//   nr 7 (15.03, ION, q 10, 500): brokering 500, three slots in use: F1 10 at 10 %, F2 5 at 20 %,
//     F1 2 at 50 %: L 330; F1's share 20, F2's 10;
//   nr 8 (16.03, MARA, q 1, 100): brokering 100, one slot in use: F2 50 at 10 %, then F1 30 at
//     10 % beyond it: L 50; F2's share 5, F1's 0;
//   nr 9 (14.04, ADMIN): miscellaneous labour 40; nr 10 (15.04): miscellaneous labour 1000.
// March: 2220 worth, 1880 labour; agency 200/200, final clients 1420/1300, brokering 600/380.
void monthShop(TestDb& t)
{
    // Must come first: the updates below change agents 7 and 8, which are already on file once
    // this has run, and would touch no row otherwise.
    profittest::shop(t);
    QSqlDatabase f = t.fixture();
    db::Query code(f, "UPDATE RAgenti SET cod_profit = ? WHERE societate = 'S1' AND agent = ?");
    code.exec({"01", 7});
    code.exec({"02", 8});
    // Agent 10 has type "P" and the code "00", which counts as missing. A run over all agents
    // succeeds only if it leaves him out, so he guards the choice of agent types.
    db::Query agents(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent, cod_profit) "
                        "VALUES ('S1', '2026', ?, ?, ?, ?, ?, ?)");
    agents.exec({9, "Mara", "Ana", "MARA", "S", "03"});
    agents.exec({10, "Ionescu", "Paul", "PAUL", "P", "00"});
    // F3's code "0" counts as missing, so a run over every supplier is refused until F3 is gone or
    // coded. Tests that want supplier figures name F1 and F2.
    for (const auto& [code, name, slot] : {std::tuple{"F1", "Furnizor Unu", "01"}, std::tuple{"F2", "Furnizor Doi", "02"},
                                           std::tuple{"F3", "Fara Cod", "0"}})
        profittest::insertRow(t, "RFurnizori", {{"societate", "S1"}, {"ex_fin", "2026"}, {"furnizor", code},
                                                {"denumire", name}, {"cod_profit", slot}});

    // The costs are 10 x 10 + 5 x 10 + 2 x 10 = 170, so L is 500 - 170 = 330. F1 gets 10 % of 100
    // and 50 % of 20, 10 each; F2 gets 20 % of 50.
    const auto o7 = putOrder(t, QDate(2026, 3, 15), 7, "10", 10, 500, "ION");
    putTech(t, "INT", o7, {{"pret_INT", 500}, {"nr_furn", 3}, {"furnizor1", "F1"}, {"furn1_pret", 10},
                           {"furn1_proc", 10}, {"furnizor2", "F2"}, {"furn2_pret", 5}, {"furn2_proc", 20},
                           {"furnizor3", "F1"}, {"furn3_pret", 2}, {"furn3_proc", 50}});
    // With nr_furn 1 the second slot is filled in but does not count: L is 100 - 50 = 50, where
    // counting both slots would give 20.
    const auto o8 = putOrder(t, QDate(2026, 3, 16), 8, "11", 1, 100, "MARA");
    putTech(t, "INT", o8, {{"pret_INT", 100}, {"nr_furn", 1}, {"furnizor1", "F2"}, {"furn1_pret", 50},
                           {"furn1_proc", 10}, {"furnizor2", "F1"}, {"furn2_pret", 30}, {"furn2_proc", 10}});
    // Orders 9 and 10 lie on either side of a period ending on 14 April. The 1000 of order 10 is
    // large enough to stand out if the end of a period is taken one day too far.
    putTech(t, "DIV", putOrder(t, QDate(2026, 4, 14), 9, "10", 1, 40), {{"pret_DIV", 40}});
    putTech(t, "DIV", putOrder(t, QDate(2026, 4, 15), 10, "10", 1, 1000), {{"pret_DIV", 1000}});
}

// A selection left at its defaults, with nothing narrowed, is what calls for the company phase.
// The other helpers start from the same defaults and change only what their phase needs.
ProfitSelection companyChoice()
{
    return {};
}

// An empty list does not mean no agents: the run then takes every agent and supervisor of the
// period's year.
ProfitSelection agentsChoice(QVector<PickedItem> agents)
{
    ProfitSelection s;
    s.level = ProfitSelection::Level::Agents;
    s.agents = std::move(agents);
    return s;
}

// The supplier phase needs both settings made here: brokering, "06", as the only modality chosen,
// and the suppliers set to a choice. Changing either one leads to the modality phase. An empty
// supplier list stands for every supplier on file.
ProfitSelection suppliersChoice(QVector<PickedItem> suppliers)
{
    ProfitSelection s;
    s.modalities = ProfitSelection::Modalities::Chosen;
    s.chosenModalities = {{"06", "Intermediere"}};
    s.suppliers = ProfitSelection::Suppliers::Chosen;
    s.chosenSuppliers = std::move(suppliers);
    return s;
}

// An empty list stands for every modality of the catalogue, as the "every modality" case below
// relies on.
ProfitSelection modalitiesChoice(QVector<PickedItem> modalities)
{
    ProfitSelection s;
    s.modalities = ProfitSelection::Modalities::Chosen;
    s.chosenModalities = std::move(modalities);
    return s;
}

// Level and modalities keep their defaults, because a choice in either takes precedence over the
// client type.
ProfitSelection clientsChoice(Clients clients)
{
    ProfitSelection s;
    s.clients = clients;
    return s;
}

// The first text is the agent's number in RAgenti, the second the name as listed. The listed name
// matters when the agent is not on file, since the refusal then has no other name to show.
const PickedItem kIon{"7", "Popescu Ion"};
const PickedItem kVasile{"8", "Vasile Dan"};
const PickedItem kMara{"9", "Mara Ana"};

// A month's row as "column" -> its value: amounts to the cent, names trimmed; empty without a row.
QMap<QString, QString> monthRow(TestDb& t, const QString& year, int month, const QString& company = "S1")
{
    // SELECT * reads the columns the table really has. After failedStoreLeavesTheRowAsItWas
    // renames one, the row can still be read, which a list of column names taken from the schema
    // would not allow.
    db::Query q(t.fixture(), "SELECT * FROM Profit_lunar WHERE societate = ? AND ex_fin = ? AND luna = ?");
    q.exec({company, year, month});
    QMap<QString, QString> out;
    if (!q.next()) return out;
    const QSqlRecord r = q.raw().record();
    const db::TableDef* table = schema::table("Profit_lunar");
    for (int i = 0; i < r.count(); ++i) {
        // Lower case makes the lookup in the schema and the names used in the tests independent of
        // the case in which the driver reports columns.
        const QString name = r.fieldName(i).toLower();
        // Null for a column the schema does not know, such as a renamed one; its value is then
        // read as plain text instead of as an amount.
        const db::ColumnDef* c = table->column(name);
        // Two fixed decimals make equal amounts equal as text, however the engine returned them.
        // Trimming removes the padding of fixed-width columns, where a default reads back as "0 ".
        out.insert(name, c && c->type == db::ColType::Amount ? Decimal::fromStored(q.value(i)).toText(2)
                                                             : q.text(i).trimmed());
    }
    return out;
}

QMap<QString, QString> marchRow(TestDb& t)
{
    return monthRow(t, "2026", 3);
}

// Every row of the table, to tell that nothing changed.
QStringList wholeTable(TestDb& t)
{
    // All keys are collected before the rows are read, so this query has reached its end when
    // monthRow starts sending its own.
    db::Query q(t.fixture(), "SELECT societate, ex_fin, luna FROM Profit_lunar");
    q.exec();
    std::vector<std::tuple<QString, QString, int>> keys;
    while (q.next()) keys.emplace_back(q.text(0), q.text(1), q.value(2).toInt());
    QStringList out;
    for (const auto& [company, year, month] : keys) {
        QStringList row;
        // QMap iterates in key order, so a row always gives the same text whatever the order of
        // its columns in the table.
        const QMap<QString, QString> values = monthRow(t, year, month, company);
        for (auto i = values.begin(); i != values.end(); ++i) row << i.key() + '=' + i.value();
        out << row.join(';');
    }
    // The query has no ORDER BY, and the engine may return the rows in another order after an
    // update. Sorting lets two snapshots be compared directly.
    out.sort();
    return out;
}

// The columns of `row` named, "name=value" each.
QString columns(const QMap<QString, QString>& row, const QStringList& names)
{
    // A "?" marks a column that is not in the map, so a misspelt name or a month without a row
    // shows in the failure and is not mistaken for an empty value.
    QStringList out;
    for (const QString& n : names) out << n + '=' + row.value(n, "?");
    return out.join(' ');
}

// Runs on db::connection(), while the tests prepare and read back their data through t.fixture().
// The defaults are the whole of March and no progress callbacks; a test that needs another
// connection calls runMonth itself.
MonthlyRunOutcome run(const ProfitSelection& s, const MonthlyRunContext& c = kMarch, const MonthlyRunProgress& p = {})
{
    return runMonth(db::connection(), c, s, p);
}

}  // namespace

// Test data columns hold these types in a QVariant, so they must be declared at global scope and
// before the first addColumn or QFETCH that names them. QVector<PickedItem> needs no line of its
// own, as Qt derives it from PickedItem; std::vector does.
Q_DECLARE_METATYPE(profit::ProfitSelection)
Q_DECLARE_METATYPE(profit::PickedItem)
Q_DECLARE_METATYPE(profit::MonthlyRunContext)
Q_DECLARE_METATYPE(std::vector<profit::ListedItem>)
Q_DECLARE_METATYPE(std::vector<profit::OrderRows>)

class TstMonthlyRun : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of all test functions, so the user folders are set apart
    // before any code under test can use them.
    void initTestCase() { testsupport::isolateUserFolders(); }

    // Without a database.
    void phaseChoice_data();
    void phaseChoice();
    void monthAndYearOfThePeriodsStart();
    void slotCodes_data();
    void slotCodes();
    void slotChecks_data();
    void slotChecks();
    void eachOrderCountsOnceByItsKey();
    void salesAndProduction();
    void clientTypeSplit_data();
    void clientTypeSplit();

    // On the engine under test.
    void companyByPeriod_data();
    void companyByPeriod();
    void agentsKeepOtherSlots();
    void suppliersOfBrokeringOrders();
    void modalities_data();
    void modalities();
    void clientTypesAddUpToTheCompany();
    void profitReportOfTheMonthMatchesTheCompany();
    void refusalsLeaveTheRowAsItWas_data();
    void refusalsLeaveTheRowAsItWas();
    void cancelledRunStoresNothing_data();
    void cancelledRunStoresNothing();
    void failedStoreLeavesTheRowAsItWas();
    void laterPhaseChangesOnlyItsColumns();
    void twoWorkstationsStoreOneMonth();
    void statementsDoNotGrowWithOrdersOrItems();
};

// ---- without a database ---------------------------------------------------------------------

void TstMonthlyRun::phaseChoice_data()
{
    QTest::addColumn<ProfitSelection>("selection");
    // An empty caption stands for a selection without a phase; phaseChoice turns the missing value
    // into the same empty text.
    QTest::addColumn<QString>("caption");  // empty: no phase runs

    QTest::newRow("Societate, Toate, Toti") << companyChoice() << "Societate";
    ProfitSelection s = companyChoice();
    // Choosing particular clients has no phase of its own, unlike the agency and final client
    // choices further down.
    s.clients = Clients::Chosen;
    QTest::newRow("Societate, Toate, clients Selectie: none") << s << "";
    // All three settings are narrowed at once, so the row shows that the agent level is looked at
    // before the others.
    s = agentsChoice({});
    s.modalities = ProfitSelection::Modalities::Chosen;
    s.clients = Clients::Agencies;
    QTest::newRow("agents before modalities and client types") << s << "Agenti";
    QTest::newRow("Societate with modalities Selectie") << modalitiesChoice({}) << "Modalitati";
    QTest::newRow("Intermediere alone, suppliers Selectie") << suppliersChoice({}) << "Furnizori";
    // This case and the next two start from a selection that gives "Furnizori" and change one
    // condition each: the supplier setting, a second modality, another modality in place of "06".
    // Each change alone is enough to fall back to "Modalitati".
    s = suppliersChoice({});
    s.suppliers = ProfitSelection::Suppliers::All;
    QTest::newRow("Intermediere alone, suppliers Toti") << s << "Modalitati";
    s = suppliersChoice({});
    s.chosenModalities = {{"06", "Intermediere"}, {"02", "Comision"}};
    QTest::newRow("Intermediere and another, suppliers Selectie") << s << "Modalitati";
    s = suppliersChoice({});
    s.chosenModalities = {{"13", "Tipar offset"}};
    QTest::newRow("another modality alone, suppliers Selectie") << s << "Modalitati";
    s = modalitiesChoice({});
    s.clients = Clients::FinalClients;
    QTest::newRow("modalities before client types") << s << "Modalitati";
    QTest::newRow("Agentii") << clientsChoice(Clients::Agencies) << "Clienti A/F";
    QTest::newRow("Clienti finali") << clientsChoice(Clients::FinalClients) << "Clienti A/F";
}

void TstMonthlyRun::phaseChoice()
{
    QFETCH(ProfitSelection, selection);
    QFETCH(QString, caption);
    const std::optional<MonthlyPhase> phase = monthlyPhase(selection);
    QCOMPARE(phase ? phaseCaption(*phase) : QString(), caption);
}

void TstMonthlyRun::monthAndYearOfThePeriodsStart()
{
    // The period ends in April but counts as March: month and year are those of the first day,
    // whatever the last day is.
    const MonthlyRunContext spring{"S1", QDate(2007, 3, 15), QDate(2007, 4, 14)};
    QCOMPARE(spring.year() + '/' + QString::number(spring.month()), QStringLiteral("2007/3"));
    // Here the year differs as well. Taking the year from the last day and the month from the
    // first would give 2026/12, a month the period does not touch.
    const MonthlyRunContext yearEnd{"S1", QDate(2025, 12, 20), QDate(2026, 1, 10)};
    QCOMPARE(yearEnd.year() + '/' + QString::number(yearEnd.month()), QStringLiteral("2025/12"));
}

void TstMonthlyRun::slotCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    // One number stands for the three states of a code. Zero and -1 are free for this, because
    // valid slots start at 1.
    QTest::addColumn<int>("slot");  // 0 missing, -1 out of range

    // The kinds travel as int so that the enum need not be declared as a metatype; the tests cast
    // them back. Each kind has its own highest slot, 30 for agents, 25 for suppliers and 15 for
    // modalities, and the rows below try each limit and the number after it.
    const int a = int(SlotKind::Agent), s = int(SlotKind::Supplier), m = int(SlotKind::Modality);
    QTest::newRow("agent 01") << a << "01" << 1;
    QTest::newRow("agent 30") << a << "30" << 30;
    QTest::newRow("agent 31") << a << "31" << -1;
    QTest::newRow("one digit") << a << "7" << 7;
    QTest::newRow("blanks around") << a << " 7 " << 7;
    // Zero in any of its spellings means that no code was filled in, which leads to another
    // message than a code out of range.
    QTest::newRow("column default as read back") << a << "0 " << 0;
    QTest::newRow("a worker's 00") << a << "00" << 0;
    QTest::newRow("nothing") << a << "" << 0;
    QTest::newRow("supplier 25") << s << "25" << 25;
    QTest::newRow("supplier 26") << s << "26" << -1;
    QTest::newRow("modality 15") << m << "15" << 15;
    QTest::newRow("modality 16") << m << "16" << -1;
    // A code that is not one or two digits is refused even where its value would fit, as with
    // "001". The slot ends up in column names such as agent_val_01, so nothing but a number in
    // range may pass.
    QTest::newRow("letters") << a << "1a" << -1;
    QTest::newRow("three digits") << a << "001" << -1;
    QTest::newRow("a sign") << a << "-1" << -1;
    QTest::newRow("a column name's tail") << a << "1;" << -1;
}

void TstMonthlyRun::slotCodes()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(int, slot);
    const SlotCode c = slotCode(code, SlotKind(kind));
    // Any state other than Valid and Missing becomes -1, so the number is looked at only when the
    // code is valid.
    const int seen = c.state == SlotCode::State::Valid ? c.number : c.state == SlotCode::State::Missing ? 0 : -1;
    QCOMPARE(seen, slot);
}

void TstMonthlyRun::slotChecks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::vector<ListedItem>>("items");
    // Slots are listed in the order of the items, not sorted: codes "01", "3" and " 2 " give
    // "1,3,2". The run depends on this to match each item with its column.
    QTest::addColumn<QString>("outcome");  // the slots, or the message

    const int a = int(SlotKind::Agent), s = int(SlotKind::Supplier), m = int(SlotKind::Modality);
    // Agents 8 and 11 both have an empty login. That is not a shared login, and the list is
    // accepted.
    QTest::newRow("two agents, one without a login")
        << a << std::vector{agent("7", "Popescu Ion", "01", "ION"), agent("8", "Vasile Dan", "3"),
                            agent("11", "Radu Ana", " 2 ")}
        << "1,3,2";
    QTest::newRow("nothing listed") << a << std::vector<ListedItem>{} << "";
    std::vector<ListedItem> thirty;
    // All thirty have the same mark and name, and only slot and login differ, so the check looks
    // for clashes in those two. The texts from qPrintable last until the end of the statement, by
    // which time agent has copied them into QStrings.
    for (int i = 1; i <= 30; ++i)
        thirty.push_back(agent("1", "A", qPrintable(QString::number(i)), qPrintable(QStringLiteral("U%1").arg(i))));
    QTest::newRow("thirty agents, more than 25") << a << thirty
                                                 << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,"
                                                    "24,25,26,27,28,29,30";
    // The code out of range comes first in the list, yet the message is about the missing one: the
    // missing codes of the whole list are reported before any bad number.
    QTest::newRow("an agent without a code, after a code out of range")
        << a << std::vector{agent("7", "Popescu Ion", "31"), agent("8", "Vasile Dan", "0 ")}
        << "Eroare: nu ati completat codul necesar in Utilizatori";
    QTest::newRow("a supplier without a code")
        << s << std::vector{agent("F1", "Unu", "01"), agent("F3", "Fara Cod", "0")}
        << "Eroare: nu ati completat codul necesar in Furnizori";
    // With its name on file cleared, the message can only take the listed name. The agent before
    // it lacks a code, so the row also shows that an item not on file is reported first.
    ListedItem gone = agent("42", "Plecat Ion", "");
    gone.found = false;
    gone.name.clear();
    QTest::newRow("an agent not on file, before a missing code")
        << a << std::vector{agent("8", "Vasile Dan", "0"), gone} << "Agentul Plecat Ion (marca 42) nu exista in 2026.";
    QTest::newRow("a code out of range")
        << s << std::vector{agent("F1", "Unu", "26")}
        << "Furnizorul Unu (cod F1) are codul '26', in afara valorilor admise '01'... '25'.";
    // "01" and "1" are different texts but one slot, so codes are compared as numbers. The message
    // writes the slot with two digits, as the column names do.
    QTest::newRow("one slot written two ways")
        << a << std::vector{agent("7", "Popescu Ion", "01"), agent("8", "Vasile Dan", "1")}
        << "Agentii Popescu Ion (marca 7) si Vasile Dan (marca 8) au acelasi cod '01'.";
    // The slots differ, so nothing would be overwritten. Orders are matched to agents by login,
    // however, and one login in two slots would count the same orders for both.
    QTest::newRow("two agents of one login")
        << a << std::vector{agent("7", "Popescu Ion", "01", "ION"), agent("12", "Popescu I.", "05", "ION")}
        << "Agentii Popescu Ion (marca 7) si Popescu I. (marca 12) au acelasi utilizator 'ION'.";
    // At 41 characters the name is one beyond the limit of 40, so the limit itself is what is
    // tried here.
    QTest::newRow("a name beyond its column")
        << a << std::vector{agent("7", qPrintable(QString(41, 'N')), "01")}
        << "Agentul " + QString(41, 'N') + " (marca 7) are numele mai lung de 40 de caractere.";
    // Code 16 is also beyond the last modality slot, 15. The message shows that being absent from
    // the catalogue is reported before the range.
    ListedItem unknown = agent("16", "Noua", "16");
    unknown.found = false;
    QTest::newRow("a modality not in the catalogue")
        << m << std::vector{agent("13", "Tipar offset", "13"), unknown}
        << "Modalitatea Noua (cod 16) nu exista in nomenclatorul de modalitati.";
}

void TstMonthlyRun::slotChecks()
{
    QFETCH(int, kind);
    QFETCH(std::vector<ListedItem>, items);
    QFETCH(QString, outcome);
    // The year is used for the wording only: it appears in the message about an agent who is not
    // on file.
    const SlotCheck check = checkSlots(SlotKind(kind), items, "2026");
    QStringList numbers;
    for (int n : check.numbers) numbers << QString::number(n);
    QCOMPARE(check.refusal.value_or(numbers.join(',')), outcome);
    // A refusal comes without any slot numbers, so a caller cannot go on to store part of the
    // list.
    if (check.refusal) QVERIFY(check.numbers.empty());
}

// An order the set holds twice, apart, counts once in every figure; an order without rows in none.
void TstMonthlyRun::eachOrderCountsOnceByItsKey()
{
    // The header's 800 is the sum of the rows' prices, 500 + 100 + 200, and the quantity of 100 is
    // the one the decal needs. Worth comes from the header, so counting it per row would give 2400
    // for this order.
    const OrderRows three = order(1, "800", {decal("F"), row("TAI", {{"pret_TAI", "100"}}), object("200", "A")}, "ION", "100");
    const OrderRows broker = order(2, "500", {brokering("500", 2, {{"F1", "10", "10"}, {"F1", "5", "20"}})});
    const OrderRows empty = order(3, "70", {});
    // The repeated orders are not next to each other, so comparing an order with the one before it
    // would not find them. The order without rows would add its 70 to the worth if it were
    // counted, giving 1370 in place of 1300.
    const std::vector<OrderRows> orders{three, broker, empty, three, broker};

    // 380 + 100 + 200 of the three rows; brokering 500 - 100 - 50.
    QCOMPARE(figuresText(companyFigures(orders)), QStringLiteral("1300/1030"));
    QCOMPARE(figuresText(authorFigures(orders, "ION")), QStringLiteral("1300/1030"));
    // An empty login matches no order, instead of matching all of them. This is what gives an
    // agent without a login his zeros.
    QCOMPARE(figuresText(authorFigures(orders, "")), QStringLiteral("0/0"));
    // F1 in both slots: the order once, both shares (10 + 10).
    QCOMPARE(figuresText(supplierFigures(orders, "F1")), QStringLiteral("500/20"));
    // A list summed in one pass keeps its order; an item listed twice has its figures in both places.
    const auto listText = [](const std::vector<Figures>& figures) {
        QStringList out;
        for (const Figures& f : figures) out << figuresText(f);
        return out.join(' ');
    };
    // Logins are compared without surrounding blanks, so " ION " finds the orders of ION. Each
    // result stands at the position of its login in the list.
    QCOMPARE(listText(authorsFigures(orders, {"MARA", "ION", "", " ION "})), QStringLiteral("0/0 1300/1030 0/0 1300/1030"));
    QCOMPARE(listText(suppliersFigures(orders, {"F2", "F1", "F1"})), QStringLiteral("0/0 500/20 500/20"));
    // "03" holds the decal's L of 327 and not its labour value of 380; the other 53, S, G, M and
    // T, are not counted under that modality.
    const QHash<QString, Decimal> labour = modalityLabour(orders);
    QCOMPARE(labour.value("03").toText() + ' ' + labour.value("06").toText(), QStringLiteral("327 350"));
    // Decal and "TAI" go to final clients, 500 + 100 worth and 380 + 100 labour, while the object
    // of the same order goes to agencies. One order may therefore be spread over client types.
    const ClientTypeFigures types = clientTypeFigures(orders);
    QCOMPARE(figuresText(types.finalClients) + ' ' + figuresText(types.agency) + ' ' + figuresText(types.brokering),
             QStringLiteral("600/480 200/200 500/350"));
}

void TstMonthlyRun::salesAndProduction()
{
    // Only "02" and "06" of the codes tried count as sales, with or without blanks around them.
    // QVERIFY2 gets the code as its message, so a failure in the loop names the code concerned.
    for (const char* code : {"02", "06", " 06 "}) QVERIFY2(isSalesModality(code), code);
    // An empty code counts as production too, so the answer here is no and not an error.
    for (const char* code : {"01", "03", "04", "05", "07", "08", "13", "14", ""}) QVERIFY2(!isSalesModality(code), code);
}

// Each technology row in its own sheet's type with its final price and its labour value with its
// own extras and discount; brokering in neither. Agency, final clients and brokering add up to the
// company.
void TstMonthlyRun::clientTypeSplit_data()
{
    QTest::addColumn<std::vector<OrderRows>>("orders");
    // Agency comes first, then final clients, then brokering, a different order from the one
    // eachOrderCountsOnceByItsKey prints.
    QTest::addColumn<QString>("split");  // agency, final clients, brokering: value/labour each

    // Labour is the price less the costs: 300 - 100 for the first sheet, then 200 and 100 without
    // costs, 500 in all.
    QTest::newRow("three agency sheets, no extras")
        << std::vector{order(1, "600", {row("TIP", {{"pret_TIP", "300"}, {"har_pretf", "100"}}, "A"),
                                        row("TAI", {{"pret_TAI", "200"}}, "A"), row("TAM", {{"pret_TAM", "100"}}, "A")})}
        << "600/500 0/0 0/0";
    // The decal's S, G, M and T go with its own type only, not into both.
    QTest::newRow("a final client's sheet with Grafica")
        << std::vector{order(1, "500", {decal("F")}, "ION", "100")} << "0/0 500/380 0/0";
    // The client type belongs to the sheet, so one order feeds both sides, each with its own row's
    // price.
    QTest::newRow("an agency object and a final client's carousel")
        << std::vector{order(1, "500", {object("200", "A"), row("SERc", {{"pret_SER_car", "300"}}, "F")})}
        << "200/200 300/300 0/0";
    // The row is marked "A" and still leaves agencies at zero. Its labour is 500 less 10 x 10, as
    // the helper's order has a quantity of 10.
    QTest::newRow("brokering only") << std::vector{order(1, "500", {brokering("500", 1, {{"F1", "10", "10"}})})}
                                    << "0/0 0/0 500/400";
    // Manual screen printing: D = 80 x 2.5 % outside L, with its own type.
    OrderRows discounted = order(1, "100", {row("SERm", {{"pret_SER_msa", "100"}, {"aut_pretf", "80"}}, "A")}, "ION", "1");
    // The discount is a percentage on the order, applied to the row's cost: 100 - 80 leaves 20,
    // and 2.5 % of 80 adds 2, which makes the 22 expected.
    discounted.supplierDiscountPercent = dec("2.5");
    QTest::newRow("supplier discount with its row") << std::vector{discounted} << "100/22 0/0 0/0";
    // The mark is empty here: agency is whatever is not "F", so no row is lost from the totals for
    // want of a mark.
    QTest::newRow("a mark other than F is agency")
        << std::vector{order(1, "70", {row("DIV", {{"pret_DIV", "70"}}, "")})} << "70/70 0/0 0/0";
}

void TstMonthlyRun::clientTypeSplit()
{
    QFETCH(std::vector<OrderRows>, orders);
    QFETCH(QString, split);
    const ClientTypeFigures f = clientTypeFigures(orders);
    QCOMPARE(figuresText(f.agency) + ' ' + figuresText(f.finalClients) + ' ' + figuresText(f.brokering), split);
    // The company takes its worth from the order's price, the split takes it from the rows'
    // prices. They agree because in each case above the header's price is the sum of its rows, for
    // example 600 = 300 + 200 + 100.
    Figures all = f.agency;
    all += f.finalClients;
    all += f.brokering;
    QCOMPARE(figuresText(all), figuresText(companyFigures(orders)));
}

// ---- on the engine under test ---------------------------------------------------------------

void TstMonthlyRun::companyByPeriod_data()
{
    QTest::addColumn<MonthlyRunContext>("context");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("figures");

    // The shop's 1620 and 1500 plus orders 7 and 8: 1620 + 500 + 100 = 2220 and 1500 + 330 + 50 =
    // 1880.
    QTest::newRow("March") << kMarch << "2026" << 3 << "firma_val=2220.00 firma_man=1880.00";
    // Object, carousel and manual screen printing: the order's price once, its rows' labour.
    QTest::newRow("an order of three technologies")
        << MonthlyRunContext{"S1", QDate(2026, 3, 11), QDate(2026, 3, 11)} << "2026" << 3
        << "firma_val=550.00 firma_man=550.00";
    // Orders 7, 8 and 9 (14 April); not 10 (15 April).
    QTest::newRow("15 March to 14 April, under March")
        << MonthlyRunContext{"S1", QDate(2026, 3, 15), QDate(2026, 4, 14)} << "2026" << 3
        << "firma_val=640.00 firma_man=420.00";
    // Adds the 30 of 28 December and the 20 of 5 January, orders of two financial years. Reading
    // orders by the year of the row alone would find just one of them.
    QTest::newRow("across a year end, under the first day's year")
        << MonthlyRunContext{"S1", QDate(2025, 12, 20), QDate(2026, 1, 10)} << "2025" << 12
        << "firma_val=50.00 firma_man=50.00";
    // A month without orders still gets its row, with zeros, so figures stored earlier for it
    // would be replaced.
    QTest::newRow("no order: zeros") << MonthlyRunContext{"S1", QDate(2026, 8, 1), QDate(2026, 8, 31)} << "2026" << 8
                                     << "firma_val=0.00 firma_man=0.00";
    QTest::newRow("end before start: zeros under the first day's month")
        << MonthlyRunContext{"S1", QDate(2026, 3, 31), QDate(2026, 3, 1)} << "2026" << 3
        << "firma_val=0.00 firma_man=0.00";
}

void TstMonthlyRun::companyByPeriod()
{
    QFETCH(MonthlyRunContext, context);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(QString, figures);
    TestDb t;
    monthShop(t);
    // Two orders outside every period above but the one across the year end. The first is filed
    // under 2025 and the second under 2026.
    putTech(t, "DIV", putOrder(t, QDate(2025, 12, 28), 21, "10", 1, 30, "ADMIN", "2025"), {{"pret_DIV", 30}});
    putTech(t, "DIV", putOrder(t, QDate(2026, 1, 5), 22, "10", 1, 20), {{"pret_DIV", 20}});

    QStringList captions;
    // Only the caption callback is given, and the step callback is left empty, so a run must do
    // without it.
    const MonthlyRunOutcome out = run(companyChoice(), context, {[&](const QString& c) { captions << c; }, {}});
    QCOMPARE(out.phase, std::optional(MonthlyPhase::Company));
    QVERIFY(!out.refusal && !out.cancelled);
    QCOMPARE(captions, QStringList{"Societate"});
    const QMap<QString, QString> row = monthRow(t, year, month);
    QCOMPARE(columns(row, {"firma_val", "firma_man"}), figures);
    // Columns of the other phases in a row just created: amounts are 0.00, and names read "0"
    // instead of being empty.
    QCOMPARE(columns(row, {"agent_nume_01", "agenti_val", "mod_man"}), QStringLiteral("agent_nume_01=0 agenti_val=0.00 mod_man=0.00"));
    // A single row shows that nothing was stored under the month of the period's last day as well.
    QCOMPARE(wholeTable(t).size(), 1);
}

// Two agents' slots and a login-less one's zeros; a second run with one agent rewrites only his
// slot and the totals; with none chosen every agent and supervisor of the year.
void TstMonthlyRun::agentsKeepOtherSlots()
{
    TestDb t;
    monthShop(t);
    const QStringList agentColumns{"agent_val_01", "agent_man_01", "agent_nume_01", "agent_val_02", "agent_man_02",
                            "agent_nume_02", "agent_val_03", "agent_man_03", "agent_nume_03", "agenti_val", "agenti_man"};
    // Mara is picked before Vasile but has slot 3 to his 2, so the columns must follow the agents'
    // codes and not their places in the list. Vasile, without a login, gets his name and zeros.
    QVERIFY(!run(agentsChoice({kIon, kMara, kVasile})).refusal);
    QCOMPARE(columns(marchRow(t), agentColumns),
             QStringLiteral("agent_val_01=500.00 agent_man_01=330.00 agent_nume_01=Popescu Ion "
                            "agent_val_02=0.00 agent_man_02=0.00 agent_nume_02=Vasile Dan "
                            "agent_val_03=100.00 agent_man_03=50.00 agent_nume_03=Mara Ana "
                            "agenti_val=600.00 agenti_man=380.00"));

    // Dated on the last day of March, which belongs to the period. It brings Mara to 160 worth and
    // 110 labour.
    putTech(t, "DIV", putOrder(t, QDate(2026, 3, 31), 20, "10", 1, 60, "MARA"), {{"pret_DIV", 60}});
    QVERIFY(!run(agentsChoice({kMara})).refusal);
    QCOMPARE(columns(marchRow(t), agentColumns),
             QStringLiteral("agent_val_01=500.00 agent_man_01=330.00 agent_nume_01=Popescu Ion "
                            "agent_val_02=0.00 agent_man_02=0.00 agent_nume_02=Vasile Dan "
                            "agent_val_03=160.00 agent_man_03=110.00 agent_nume_03=Mara Ana "
                            "agenti_val=160.00 agenti_man=110.00"));

    // Paul, a worker with "00", is not listed, so his missing code refuses nothing.
    QVERIFY(!run(agentsChoice({})).refusal);
    // Every agent this time: 500 + 0 + 160 = 660 and 330 + 0 + 110 = 440. The totals cover the
    // agents of the run, which is why they fell to Mara's alone in the run before.
    QCOMPARE(columns(marchRow(t), {"agent_val_03", "agenti_val", "agenti_man"}),
             QStringLiteral("agent_val_03=160.00 agenti_val=660.00 agenti_man=440.00"));
}

void TstMonthlyRun::suppliersOfBrokeringOrders()
{
    TestDb t;
    monthShop(t);
    // Both suppliers have the whole worth of both orders, so the total of 1200 is twice the
    // brokering worth of 600. Labour is not doubled: shares of 20 and 15 make 35.
    const MonthlyRunOutcome out = run(suppliersChoice({{"F1", "Furnizor Unu"}, {"F2", "Furnizor Doi"}}));
    QCOMPARE(out.phase, std::optional(MonthlyPhase::Suppliers));
    QVERIFY(!out.refusal);
    // F1: orders 7 and 8 whole, its two slots of 7 (10 + 10), nothing of 8 beyond nr_furn.
    // F2: both orders whole, 10 of order 7 and 5 of order 8.
    QCOMPARE(columns(marchRow(t), {"furnizor_val_01", "furnizor_man_01", "furnizor_nume_01", "furnizor_val_02",
                                   "furnizor_man_02", "furnizor_nume_02", "furnizor_nume_03", "furnizori_val",
                                   "furnizori_man"}),
             QStringLiteral("furnizor_val_01=600.00 furnizor_man_01=20.00 furnizor_nume_01=Furnizor Unu "
                            "furnizor_val_02=600.00 furnizor_man_02=15.00 furnizor_nume_02=Furnizor Doi "
                            "furnizor_nume_03=0 furnizori_val=1200.00 furnizori_man=35.00"));

    // No supplier on file: the totals are 0 and the slots keep what they hold.
    db::Query(t.fixture(), "DELETE FROM RFurnizori").exec();
    // An empty choice means every supplier on file, and now there is none. The run is not refused
    // and still writes its totals, so the old 1200 does not remain beside it.
    QVERIFY(!run(suppliersChoice({})).refusal);
    QCOMPARE(columns(marchRow(t), {"furnizor_val_01", "furnizori_val", "furnizori_man"}),
             QStringLiteral("furnizor_val_01=600.00 furnizori_val=0.00 furnizori_man=0.00"));
}

void TstMonthlyRun::modalities_data()
{
    QTest::addColumn<QVector<PickedItem>>("chosen");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("figures");

    // Asked for in every case, to show how labour is divided between sales and production and that
    // both worth columns stay 0.00 in a new row.
    const QStringList totals{"vanzari_val", "vanzari_man", "productie_val", "productie_man", "mod_man"};
    // Production labour and the phase's total equal the one modality chosen; slot 2, not chosen,
    // keeps the default name "0".
    QTest::newRow("Tipar offset alone")
        << QVector<PickedItem>{{"13", "Tipar offset"}} << QStringList{"mod_man_13", "mod_nume_13", "mod_nume_02"} + totals
        << "mod_man_13=195.00 mod_nume_13=Tipar offset mod_nume_02=0 vanzari_val=0.00 vanzari_man=0.00 "
           "productie_val=0.00 productie_man=195.00 mod_man=195.00";
    // Both are sales modalities, so 13 + 380 = 393 goes to sales and production gets nothing.
    QTest::newRow("Comision with Intermediere")
        << QVector<PickedItem>{{"02", "Comision"}, {"06", "Intermediere"}}
        << QStringList{"mod_man_02", "mod_man_06", "mod_nume_06"} + totals
        << "mod_man_02=13.00 mod_man_06=380.00 mod_nume_06=Intermediere vanzari_val=0.00 vanzari_man=393.00 "
           "productie_val=0.00 productie_man=0.00 mod_man=393.00";
    // Screen printing holds the merged carousel and manual rows (550 + 20); a modality without
    // work has its name and 0; the slots add up to the company's labour.
    QTest::newRow("every modality")
        << QVector<PickedItem>{}
        << QStringList{"mod_man_08", "mod_man_04", "mod_man_11", "mod_nume_11", "mod_nume_14", "mod_nume_15"} + totals
        << "mod_man_08=570.00 mod_man_04=100.00 mod_man_11=0.00 mod_nume_11=Termotransfer "
           "mod_nume_14=Acoperire cu rasina mod_nume_15=0 vanzari_val=0.00 vanzari_man=393.00 productie_val=0.00 "
           "productie_man=1487.00 mod_man=1880.00";
}

void TstMonthlyRun::modalities()
{
    QFETCH(QVector<PickedItem>, chosen);
    QFETCH(QStringList, names);
    QFETCH(QString, figures);
    TestDb t;
    monthShop(t);
    QVERIFY(!run(modalitiesChoice(chosen)).refusal);
    const QMap<QString, QString> row = marchRow(t);
    QCOMPARE(columns(row, names), figures);
    // The sum over all slots can equal the company's labour only when every modality was run, so
    // the cases with a choice end here.
    if (!chosen.isEmpty()) return;
    // Adds the company columns to the row the modality run has just stored, and one reading then
    // holds both sides of the comparison.
    QVERIFY(!run(companyChoice()).refusal);
    const QMap<QString, QString> both = marchRow(t);
    Decimal sum;
    // The slot is padded to two digits, mod_man_01 to mod_man_15. Slots without a modality or
    // without work hold 0.00 and leave the sum as it is.
    for (int n = 1; n <= 15; ++n) sum += *Decimal::parse(both.value(QStringLiteral("mod_man_%1").arg(n, 2, 10, QChar('0'))));
    QCOMPARE(sum.toText(2), both.value("firma_man"));
}

// "Agentii" and "Clienti finali" store the same; agency and final clients are the company less
// its brokering orders (600 worth, 380 labour).
void TstMonthlyRun::clientTypesAddUpToTheCompany()
{
    const QStringList names{"agentie_val", "agentie_man", "client_final_val", "client_final_man", "clienti_val",
                            "clienti_man"};
    const QString expected = "agentie_val=200.00 agentie_man=200.00 client_final_val=1420.00 client_final_man=1300.00 "
                             "clienti_val=1620.00 clienti_man=1500.00";
    for (const Clients clients : {Clients::Agencies, Clients::FinalClients}) {
        // A new database for each choice: with one shared row, the second run could store nothing
        // and the comparison would still pass on the first run's figures.
        TestDb t;
        monthShop(t);
        QVERIFY(!run(clientsChoice(clients)).refusal);
        QCOMPARE(columns(marchRow(t), names), expected);
        QVERIFY(!run(companyChoice()).refusal);
        const QMap<QString, QString> row = marchRow(t);
        QCOMPARE(*Decimal::parse(row.value("firma_val")) - *Decimal::parse(row.value("clienti_val")), Decimal(600));
        QCOMPARE(*Decimal::parse(row.value("firma_man")) - *Decimal::parse(row.value("clienti_man")), Decimal(380));
    }
}

// Report "4" over the month: its total value and labour are the stored company figures.
void TstMonthlyRun::profitReportOfTheMonthMatchesTheCompany()
{
    TestDb t;
    monthShop(t);
    QVERIFY(!run(companyChoice()).refusal);
    // The fixture's request carries its own dates; both are replaced, so that the report covers
    // the same days as the stored row.
    ProfitReport request = profittest::request();
    request.start = kMarch.start;
    request.end = kMarch.end;
    PeriodSelection period{"S1", kMarch.start, kMarch.end, {}, {}, {}};
    // The report reads the orders through readOrders and sums them in its own way, without any
    // narrowing. Agreement with the stored row therefore checks the two calculations against each
    // other.
    const report::Rows rows = profitRows(readOrders(db::connection(), period), request, {}, {});
    Decimal value, labour;
    for (const report::Row& r : rows) {
        value += Decimal::fromStored(r.value("valoare"));
        labour += Decimal::fromStored(r.value("manopera"));
    }
    const QMap<QString, QString> row = marchRow(t);
    QCOMPARE(value.toText(2) + ' ' + labour.toText(2), row.value("firma_val") + ' ' + row.value("firma_man"));
}

void TstMonthlyRun::refusalsLeaveTheRowAsItWas_data()
{
    QTest::addColumn<ProfitSelection>("selection");
    QTest::addColumn<MonthlyRunContext>("context");
    QTest::addColumn<QString>("change");  // a fixture statement first, or none
    QTest::addColumn<QString>("message");

    QTest::newRow("an agent without a code")
        << agentsChoice({kIon, kMara}) << kMarch << "UPDATE RAgenti SET cod_profit = '0 ' WHERE agent = 9"
        << "Eroare: nu ati completat codul necesar in Utilizatori";
    // Nothing needs changing first, as F3 has no code from the start and an empty choice includes
    // it.
    QTest::newRow("every supplier, one without a code")
        << suppliersChoice({}) << kMarch << "" << "Eroare: nu ati completat codul necesar in Furnizori";
    // The agents are on file for 2026 alone, and the period's year is 2025. The name in the
    // message is the one picked from the list.
    QTest::newRow("an agent not on file in the period's year")
        << agentsChoice({kIon}) << MonthlyRunContext{"S1", QDate(2025, 3, 1), QDate(2025, 3, 31)} << ""
        << "Agentul Popescu Ion (marca 7) nu exista in 2025.";
    QTest::newRow("two agents of one login")
        << agentsChoice({kIon, kMara}) << kMarch << "UPDATE RAgenti SET utiliz = 'ION' WHERE agent = 9"
        << "Agentii Popescu Ion (marca 7) si Mara Ana (marca 9) au acelasi utilizator 'ION'.";
    QTest::newRow("a supplier's code shared")
        << suppliersChoice({{"F1", "Furnizor Unu"}, {"F2", "Furnizor Doi"}}) << kMarch
        << "UPDATE RFurnizori SET cod_profit = '01' WHERE furnizor = 'F2'"
        << "Furnizorii Furnizor Unu (cod F1) si Furnizor Doi (cod F2) au acelasi cod '01'.";
    // 15 is a slot a modality may have, but the catalogue has no such code. The valid "13" before
    // it is not stored either.
    QTest::newRow("a modality not in the catalogue")
        << modalitiesChoice({{"13", "Tipar offset"}, {"15", "Noua"}}) << kMarch << ""
        << "Modalitatea Noua (cod 15) nu exista in nomenclatorul de modalitati.";
    // The price itself still fits the column. Together with the other March orders it does not:
    // 999999999 + 2150 = 1000002149, so the limit is checked on the sum before storing.
    QTest::newRow("a figure beyond numeric(11,2)")
        << companyChoice() << kMarch << "UPDATE Comenzi SET pret_com = 999999999 WHERE nr_com = 5"
        << "Suma 1000002149.00 din coloana firma_val depaseste 999999999.99: luna nu a fost salvata.";
}

void TstMonthlyRun::refusalsLeaveTheRowAsItWas()
{
    QFETCH(ProfitSelection, selection);
    QFETCH(MonthlyRunContext, context);
    QFETCH(QString, change);
    QFETCH(QString, message);
    TestDb t;
    monthShop(t);
    // Stores a row for March 2026 and the next line one for March 2025, so that each refused run,
    // in whichever year, has an existing row it could damage.
    QVERIFY(!run(agentsChoice({kIon, kMara})).refusal);
    QVERIFY(!run(companyChoice(), {"S1", QDate(2025, 3, 1), QDate(2025, 3, 31)}).refusal);
    // Comes after the runs above, which need the data intact, and before the snapshot, so that the
    // snapshot shows the state the refused run starts from.
    if (!change.isEmpty()) db::Query(t.fixture(), change).exec();
    const QStringList before = wholeTable(t);
    QCOMPARE(before.size(), 2);

    const MonthlyRunOutcome out = run(selection, context);
    // The phase is reported even when the run is refused, so the caller can tell which one it was.
    QVERIFY(out.phase);
    QCOMPARE(out.refusal.value_or(QString()), message);
    QVERIFY(!out.cancelled);
    QCOMPARE(wholeTable(t), before);
}

void TstMonthlyRun::cancelledRunStoresNothing_data()
{
    QTest::addColumn<ProfitSelection>("selection");
    // Counts every call of the step callback, the cancelling one included, since the callback
    // notes the step before it answers. The modality phase reports one step more than the others.
    QTest::addColumn<int>("steps");  // the steps reported before the last, which cancels

    QTest::newRow("company") << companyChoice() << 3;
    QTest::newRow("agents") << agentsChoice({kIon, kMara, kVasile}) << 3;
    QTest::newRow("suppliers") << suppliersChoice({{"F1", "Furnizor Unu"}}) << 3;
    QTest::newRow("modalities") << modalitiesChoice({{"13", "Tipar offset"}, {"08", "Serigrafie"}}) << 4;
    QTest::newRow("client types") << clientsChoice(Clients::Agencies) << 3;
}

// Stopped at its last step, when every figure is known, a run stores nothing.
void TstMonthlyRun::cancelledRunStoresNothing()
{
    QFETCH(ProfitSelection, selection);
    QFETCH(int, steps);
    TestDb t;
    monthShop(t);
    QStringList seen;
    MonthlyRunProgress progress;
    progress.step = [&](int done, int total) {
        seen << QStringLiteral("%1/%2").arg(done).arg(total);
        // Returning false cancels the run. This happens when done reaches total, the latest point
        // at which the caller can still stop it.
        return done < total;
    };
    const MonthlyRunOutcome out = run(selection, kMarch, progress);
    QVERIFY(out.cancelled);
    QVERIFY(!out.refusal);
    QCOMPARE(seen.size(), steps);
    // Takes the total after the slash and expects the last entry to be that number twice, which
    // proves that the run got to its final step before it was stopped.
    QCOMPARE(seen.last(), QStringLiteral("%1/%1").arg(seen.last().section('/', 1)));
    // No run came before this one, so even a row of zeros inserted for the month would show here.
    QVERIFY(wholeTable(t).isEmpty());
}

// A store the database refuses throws and leaves the month's row as it was.
void TstMonthlyRun::failedStoreLeavesTheRowAsItWas()
{
    TestDb t;
    monthShop(t);
    // The two runs give the row figures from two phases before the failure, so both a lost column
    // and a half-written phase would be noticed.
    QVERIFY(!run(companyChoice()).refusal);
    QVERIFY(!run(agentsChoice({kIon})).refusal);
    // Only Mara's slot is broken. Ion's columns remain writable, so a store that did not undo its
    // work could leave a new agenti_val of 600 behind.
    db::execDirect(t.fixture(), "ALTER TABLE Profit_lunar RENAME COLUMN agent_nume_03 TO agent_nume_99");
    const QStringList before = wholeTable(t);
    QVERIFY_THROWS_EXCEPTION(db::DbError, run(agentsChoice({kIon, kMara})));
    QCOMPARE(wholeTable(t), before);
    QCOMPARE(columns(marchRow(t), {"agent_val_01", "agenti_val", "firma_val"}),
             QStringLiteral("agent_val_01=500.00 agenti_val=500.00 firma_val=2220.00"));
}

// Each phase in turn over a month already stored: the columns it owns change, no other does.
void TstMonthlyRun::laterPhaseChangesOnlyItsColumns()
{
    TestDb t;
    monthShop(t);
    // Every column non-zero first, so that an unwanted write shows.
    QStringList everything;
    // The key columns are left out, as changing them would turn the row into another month.
    // Amounts become 1 and names 'x', values that no phase produces from this shop.
    for (const db::ColumnDef& c : schema::table("Profit_lunar")->columns)
        if (c.name != "societate" && c.name != "ex_fin" && c.name != "luna")
            everything << c.name + (c.type == db::ColType::Amount ? " = 1" : " = 'x'");
    // Creates the row, since the update that follows can only change one that exists.
    QVERIFY(!run(companyChoice()).refusal);
    db::Query(t.fixture(), "UPDATE Profit_lunar SET " + everything.join(", ")).exec();

    struct Phase {
        ProfitSelection selection;
        // An entry ending in an underscore stands for all columns that begin with it; any other
        // must match the whole name. Otherwise "mod_man" would also allow mod_man_08, a slot that
        // was not chosen.
        QStringList owned;  // the prefixes of the columns it writes
    };
    const std::vector<Phase> phases{
        {companyChoice(), {"firma_"}},
        {agentsChoice({kIon, kMara}), {"agent_val_01", "agent_man_01", "agent_nume_01", "agent_val_03", "agent_man_03",
                                       "agent_nume_03", "agenti_"}},
        {suppliersChoice({{"F2", "Furnizor Doi"}}), {"furnizor_val_02", "furnizor_man_02", "furnizor_nume_02", "furnizori_"}},
        {modalitiesChoice({{"13", "Tipar offset"}}), {"mod_man_13", "mod_nume_13", "vanzari_man", "productie_man", "mod_man"}},
        {clientsChoice(Clients::FinalClients), {"agentie_", "client_final_", "clienti_"}},
    };
    for (const Phase& phase : phases) {
        // Read again for every phase, because each one starts from the row the previous one left.
        const QMap<QString, QString> before = marchRow(t);
        QVERIFY(!run(phase.selection).refusal);
        const QMap<QString, QString> after = marchRow(t);
        QStringList changed;
        for (auto i = after.begin(); i != after.end(); ++i)
            if (before.value(i.key()) != i.value()) changed << i.key();
        for (const QString& column : after.keys()) {
            const bool owned = std::any_of(phase.owned.begin(), phase.owned.end(), [&](const QString& p) {
                return p.endsWith('_') ? column.startsWith(p) : column == p;
            });
            // A change is allowed only in an owned column, but an owned column need not change.
            // The check after the loop makes sure that the phase changed something at all.
            QVERIFY2(owned || !changed.contains(column), qPrintable(phaseCaption(*monthlyPhase(phase.selection)) + ": " + column));
        }
        QVERIFY2(!changed.isEmpty(), qPrintable(phaseCaption(*monthlyPhase(phase.selection))));
    }
    // The two worth columns are written by none of the phases, and slots 08 and 2 belong to items
    // that were not picked, so they hold the values set at the start.
    QCOMPARE(columns(marchRow(t), {"vanzari_val", "productie_val", "mod_man_08", "agent_nume_02"}),
             QStringLiteral("vanzari_val=1.00 productie_val=1.00 mod_man_08=1.00 agent_nume_02=x"));
}

// Two workstations storing one month that has no row yet, each its own phase, again and again:
// every store succeeds and both phases' columns stand.
void TstMonthlyRun::twoWorkstationsStoreOneMonth()
{
    TestDb t;
    monthShop(t);
    // Each station works on the connection it is given, not on db::connection(). Station 0 stores
    // the company and the other the agents, so their columns do not overlap, but both may find the
    // month without a row and try to create it.
    const QStringList failures = testsupport::atOnce(2, 4, [](QSqlDatabase conn, int station, int) {
        const MonthlyRunOutcome out =
            runMonth(conn, kMarch, station == 0 ? companyChoice() : agentsChoice({kIon, kMara}));
        // A refusal is an ordinary result, not an exception, and would go unnoticed here. Throwing
        // it makes it appear among the failures.
        if (out.refusal) throw std::runtime_error(out.refusal->toStdString());
    });
    QCOMPARE(failures, QStringList());
    QCOMPARE(columns(marchRow(t), {"firma_val", "agenti_val"}), QStringLiteral("firma_val=2220.00 agenti_val=600.00"));
    // Two stations inserting at once must still end with one row holding the columns of both.
    QCOMPARE(wholeTable(t).size(), 1);
}

// A run sends as many statements for one order and one item as for many of each.
void TstMonthlyRun::statementsDoNotGrowWithOrdersOrItems()
{
    TestDb t;
    monthShop(t);
    // Of the shop's orders only number 7 falls on this day, so the first run of each case reads
    // one order and the second all of March.
    const MonthlyRunContext oneDay{"S1", QDate(2026, 3, 15), QDate(2026, 3, 15)};
    struct Case {
        // `few` is run over the single day and `many` over the month. Where no items can be picked
        // the two are the same, and just the number of orders grows.
        ProfitSelection few, many;
    };
    const std::vector<Case> cases{
        {companyChoice(), companyChoice()},
        {agentsChoice({kIon}), agentsChoice({kIon, kMara, kVasile})},
        {suppliersChoice({{"F1", "Furnizor Unu"}}), suppliersChoice({{"F1", "Furnizor Unu"}, {"F2", "Furnizor Doi"}})},
        {modalitiesChoice({{"06", "Intermediere"}, {"13", "Tipar offset"}}), modalitiesChoice({})},
        {clientsChoice(Clients::Agencies), clientsChoice(Clients::Agencies)},
    };
    for (const Case& c : cases) {
        const QString caption = phaseCaption(*monthlyPhase(c.few));
        int few = 0, many = 0;
        {
            // The collector lives as long as its block, so each count covers one run and the two
            // do not mix.
            testsupport::Statements s;
            QVERIFY(!run(c.few, oneDay).refusal);
            few = int(s.seen.size());
        }
        {
            testsupport::Statements s;
            QVERIFY(!run(c.many).refusal);
            many = int(s.seen.size());
        }
        QVERIFY2(few == many, qPrintable(QStringLiteral("%1: %2 then %3").arg(caption).arg(few).arg(many)));
        // Equal counts could still both be high, so a fixed ceiling also applies to every phase.
        QVERIFY2(many <= 16, qPrintable(QStringLiteral("%1: %2").arg(caption).arg(many)));
    }
}

// Supplies the main function that runs the private slots. The class is declared in this .cpp, so
// the moc code for it has to be included below, after the declaration.
QTEST_MAIN(TstMonthlyRun)
#include "tst_monthlyrun.moc"
