// The commission rules on the engine under test: the agent's order list, invoices and payments, the
// two commissions on screen, "CM" marking and valuing the listed ticked orders once (another year's
// among them, another author's left, a second run at another percent, a failure half-way, two
// workstations at once), "CL" writing nothing, the report's pages, the invoice-based window's
// marks and the brackets.

#include "CommissionFixture.h"
#include "Stations.h"
#include "commissions/Brackets.h"
#include "commissions/CommissionReport.h"
#include "commissions/Commissions.h"
#include "documents/DocumentRules.h"
#include "platform/Db.h"
#include "reportengine/Painter.h"
#include "values/Values.h"

#include <QMutex>
#include <QScopeGuard>

#include <functional>
#include <utility>
#include <QTest>

using namespace commissions;
using namespace comtest;
using testsupport::TestDb;

namespace {

QStringList keys(const std::vector<OrderKey>& orders)
{
    QStringList out;
    for (const OrderKey& k : orders) out << QString::number(k.number) + "/" + k.year;
    return out;
}

}  // namespace

class TestCommissions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        commissions::defineReports();
    }
    void cleanup() { db::closeAll(); }

    // The agent's invoiced orders of commissionable clients in the period, of both years, newest
    // first, with the rate, the value in lei and the invoiced sum in their one statement.
    void orderList()
    {
        TestDb t;
        prepare(t);
        const std::vector<ListedOrder> orders = ordersOf("S1", 3, kStart, kEnd);
        QStringList shown;
        for (const ListedOrder& o : orders)
            shown << QString("%1/%2 %3 %4 %5 %6 %7")
                         .arg(o.key.number)
                         .arg(o.key.year)
                         .arg(o.euro)
                         .arg(o.rate)
                         .arg(o.lei)
                         .arg(o.invoiced)
                         .arg(o.client);
        QCOMPARE(shown, (QStringList{"6/2026 60 4 240 1000 Alfa SRL", "5/2026 1000 4.25 4250 1000 Alfa SRL",
                                     "5/2025 250 4.25 1062.5 1000 Alfa SRL"}));
        // Commissioned orders leave the list.
        db::Query(t.fixture(), "UPDATE Comenzi SET comis=1 WHERE ex_fin='2025'").exec();
        QCOMPARE(int(ordersOf("S1", 3, kStart, kEnd).size()), 2);
        QVERIFY(ordersOf("S2", 3, kStart, kEnd).empty());
    }

    // The list read a few rows a page, newest first and by "Client" both ways: the client as its
    // row of the order's year names it (renamed between the years, two codes of one name merged by
    // date, no name: its code), the agent's of that year alone, newest first under each name.
    void orderListPagesAndSorts()
    {
        TestDb t;
        prepare(t);
        QSqlDatabase f = t.fixture();
        db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, comisionare) "
                            "VALUES ('S1', ?, ?, ?, ?, '1')");
        client.exec({"2025", "20", "Zeta", "3"});
        client.exec({"2026", "20", "Alfa SRL", "3"});
        client.exec({"2026", "21", QVariant(), "3"});
        client.exec({"2025", "22", "Kappa", "3"});
        client.exec({"2026", "22", "Kappa", "4"});
        putOrder(f, {"S1", "2026", QDate(2026, 3, 5), 20}, "20", "POP");
        putOrder(f, {"S1", "2025", QDate(2025, 12, 21), 21}, "20", "POP");
        putOrder(f, {"S1", "2026", QDate(2026, 1, 10), 22}, "21", "POP");
        putOrder(f, {"S1", "2025", QDate(2025, 12, 15), 23}, "22", "POP");
        putOrder(f, {"S1", "2026", QDate(2026, 2, 1), 24}, "22", "POP");
        const auto listed = [](const core::SortState& sort) {
            const db::KeysetReader reader(orderListStatement("S1", 3, kStart, kEnd, sort), db::connection());
            QStringList out;
            std::vector<db::KeysetReader::Row> rows = reader.read({}, db::KeysetReader::From::After, 2);
            while (!rows.empty()) {
                for (const auto& row : rows) out << keys({orderKeyOfRow(row)}).front() + " " + listedOrderOf(row).client;
                rows = reader.read(reader.keyOf(rows.back()), db::KeysetReader::From::After, 2);
            }
            return out;
        };
        QCOMPARE(listed({}), (QStringList{"6/2026 Alfa SRL", "20/2026 Alfa SRL", "5/2026 Alfa SRL", "22/2026 21",
                                          "21/2025 Zeta", "5/2025 Alfa SRL", "23/2025 Kappa"}));
        QCOMPARE(listed({kOlClient, true}), (QStringList{"22/2026 21", "6/2026 Alfa SRL", "20/2026 Alfa SRL",
                                                         "5/2026 Alfa SRL", "5/2025 Alfa SRL", "23/2025 Kappa",
                                                         "21/2025 Zeta"}));
        QCOMPARE(listed({kOlClient, false}), (QStringList{"21/2025 Zeta", "23/2025 Kappa", "6/2026 Alfa SRL",
                                                          "20/2026 Alfa SRL", "5/2026 Alfa SRL", "5/2025 Alfa SRL",
                                                          "22/2026 21"}));
    }

    // The agent an order keeps of its client row follows every write of either, as statements
    // typed on the server write them: the client row moved to another agent, deleted and made
    // again after its orders, an order moved to another client; a write of the kept agent itself
    // is overruled. The list and every order's kept agent agree with the client rows throughout.
    void listFollowsTheClientsAgent()
    {
        TestDb t;
        prepare(t);
        QSqlDatabase f = t.fixture();
        const auto listed = [](int agent) {
            QStringList out;
            for (const ListedOrder& o : ordersOf("S1", agent, kStart, kEnd)) out << keys({o.key}).front();
            return out;
        };
        // Orders whose kept agent is not their client row's, a missing row's agent taken as none.
        const auto astray = [&] {
            db::Query q(f, QStringLiteral("SELECT COUNT(*) FROM Comenzi C LEFT JOIN RClienti K ON K.societate = C.societate "
                                          "AND K.ex_fin = C.ex_fin AND K.client = C.client WHERE C.agent_client %1 K.agent")
                               .arg(t.engine() == db::Engine::Postgres ? "IS DISTINCT FROM" : "IS NOT"));
            q.exec();
            return q.next() ? q.value(0).toInt() : -1;
        };
        const QString client2026 = " WHERE societate='S1' AND ex_fin='2026' AND client='10'";
        // The agents client 10's orders of 2026 keep, "-" for none.
        const auto keptOf10 = [&] {
            db::Query q(f, "SELECT agent_client FROM Comenzi" + client2026 + " ORDER BY nr_com");
            q.exec();
            QStringList out;
            while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("-") : q.text(0).trimmed());
            return out;
        };
        struct Step {
            QString sql;
            QStringList agent3, agent4, kept10;
        };
        const Step steps[] = {
            {{}, {"6/2026", "5/2026", "5/2025"}, {"8/2026"}, {"3", "3", "3", "3"}},
            {"UPDATE RClienti SET agent='4'" + client2026, {"5/2025"}, {"8/2026", "6/2026", "5/2026"}, {"4", "4", "4", "4"}},
            {"UPDATE Comenzi SET agent_client='3' WHERE societate='S1'", {"5/2025"}, {"8/2026", "6/2026", "5/2026"},
             {"4", "4", "4", "4"}},
            {"DELETE FROM RClienti" + client2026, {"5/2025"}, {"8/2026"}, {"-", "-", "-", "-"}},
            {"INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, comisionare) "
             "VALUES ('S1', '2026', '10', 'Alfa SRL', '3', '1')",
             {"6/2026", "5/2026", "5/2025"}, {"8/2026"}, {"3", "3", "3", "3"}},
            {"UPDATE Comenzi SET client='12' WHERE societate='S1' AND ex_fin='2025' AND nr_com=5",
             {"6/2026", "5/2026"}, {"8/2026", "5/2025"}, {"3", "3", "3", "3"}},
        };
        for (const Step& s : steps) {
            if (!s.sql.isEmpty()) db::execDirect(f, s.sql);
            QCOMPARE(listed(3), s.agent3);
            QCOMPARE(listed(4), s.agent4);
            QCOMPARE(keptOf10(), s.kept10);
            QCOMPARE(astray(), 0);
        }
    }

    // An order's invoices with what paid ones collected (their parts, not the payments' whole
    // amounts), and an invoice's payments.
    void invoicesAndPayments()
    {
        TestDb t;
        prepare(t);
        const std::vector<ListedInvoice> invoices = invoicesOf(key(5, "2025"));
        QCOMPARE(int(invoices.size()), 1);
        QCOMPARE(invoices[0].key, (InvoiceKey{"S1", "2026", QDate(2026, 3, 10), "A", "1"}));
        QCOMPARE(invoices[0].value, 1000.0);
        QCOMPARE(invoices[0].collected, 1000.0);
        QCOMPARE(invoicesOf(key(6))[0].collected, 0.0);
        const std::vector<ListedPayment> payments = paymentsOf(invoices[0].key);
        QCOMPARE(int(payments.size()), 2);
        QCOMPARE(payments[1].value, 450.0);
        QCOMPARE(payments[1].number, QString("2"));
        QVERIFY(invoicesOf(key(9)).empty());
    }

    // "Calcul comision": the labour of the ticked orders (brokering by the mode) at the percent and
    // rate; each invoice once by its key, two of equal value both.
    void onScreen_data()
    {
        QTest::addColumn<QList<int>>("ticked");  // indexes into 5/2026, 5/2025, 6/2026
        QTest::addColumn<bool>("wrong");
        QTest::addColumn<double>("profit");
        QTest::addColumn<double>("invoices");
        QTest::newRow("all, corect") << QList<int>{0, 1, 2} << false << 308.0 << 100.0;
        QTest::newRow("all, gresit") << QList<int>{0, 1, 2} << true << 868.0 << 100.0;
        QTest::newRow("one invoice on two orders") << QList<int>{0, 1} << false << 280.0 << 50.0;
        QTest::newRow("none") << QList<int>{} << false << 0.0 << 0.0;
    }
    void onScreen()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(bool, wrong);
        TestDb t;
        prepare(t);
        const OrderKey all[] = {key(5), key(5, "2025"), key(6)};
        std::vector<OrderKey> chosen;
        for (int i : ticked) chosen.push_back(all[i]);
        CommissionRequest r = request(chosen);
        r.brokering = wrong ? Brokering::Wrong : Brokering::Correct;
        const OnScreen s = computeOnScreen(r);
        QTEST(s.profit, "profit");
        QTEST(s.invoices, "invoices");
    }

    // "CM" marks and values the ticked orders the report lists, of both years, by their full keys;
    // another author's order is said beforehand and left; a second run at another percent and mode
    // finds them marked and rewrites nothing; the report lists the stored values.
    void periodRun()
    {
        TestDb t;
        prepare(t);
        // Another company's order of the same date and number stays out of it.
        db::Query(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, comisionare) "
                               "VALUES ('S2', '2026', '10', 'Alfa', '3', '1')").exec();
        putOrder(t.fixture(), {"S2", "2026", key(5).date, 5}, "10", "POP");
        const CommissionRequest r = request({key(5), key(5, "2025"), key(6)});
        QCOMPARE(keys(unlisted(r)), QStringList{"6/2026"});
        MarkOutcome first = markAndValue(db::connection(), r);
        QCOMPARE(keys(first.marked), (QStringList{"5/2026", "5/2025"}));
        QCOMPARE(keys(first.left), QStringList{"6/2026"});
        QCOMPARE(stored(t, key(5)), QString("1/14/42"));
        QCOMPARE(stored(t, key(5, "2025")), QString("1/14/28"));
        QCOMPARE(stored(t, key(6)), QString("0/0/0"));
        QCOMPARE(stored(t, {"S2", "2026", key(5).date, 5}), QString("0/0/0"));

        CommissionRequest again = r;
        again.profitPercent = 10;
        again.brokering = Brokering::Wrong;
        QVERIFY(markAndValue(db::connection(), again).marked.empty());
        QCOMPARE(stored(t, key(5)), QString("1/14/42"));

        const std::vector<ReportedOrder> listed = periodReport(again);
        QCOMPARE(int(listed.size()), 2);
        QCOMPARE(listed[0].key, key(5, "2025"));
        QCOMPARE(listed[0].value, 28.0);
        QCOMPARE(listed[1].percent, 14.0);
        QCOMPARE(listed[1].value, 42.0);
        // An agent without a user has no orders.
        CommissionRequest nobody = r;
        nobody.agentUser.clear();
        QVERIFY(periodReport(nobody).empty());
        QCOMPARE(keys(markAndValue(db::connection(), nobody).marked), QStringList{});
    }

    // An order saved again in its register stays commissioned, with its values.
    void registerSaveKeepsTheMark()
    {
        TestDb t;
        prepare(t);
        markAndValue(db::connection(), request({key(5, "2025")}));
        const std::optional<documents::Record> loaded =
            documents::loadDocument(db::connection(), documents::Side::Order, key(5, "2025"));
        QVERIFY(loaded);
        documents::Header h;
        for (const QString& c : documents::typedColumns(documents::Side::Order)) h.fields.insert(c, loaded->value(c));
        // The order's second row as a new order's register writes it.
        for (const QString& c : documents::supplementColumns())
            h.supplement.insert(c, loaded->value(c).isNull() ? QVariant("0") : loaded->value(c));
        h.fields.insert("denumire", "Lucrare refacuta");
        documents::updateDocument(db::connection(), documents::Side::Order, key(5, "2025"), *loaded, h);
        QCOMPARE(stored(t, key(5, "2025")), QString("1/14/28"));
    }

    // The percent is carried whole and the value stored unrounded.
    void storedValues()
    {
        TestDb t;
        prepare(t);
        db::Query(t.fixture(), "UPDATE Comenzi_DIV SET pret_DIV=333.33 WHERE ex_fin='2025'").exec();
        CommissionRequest r = request({key(5, "2025")});
        r.profitPercent = 5;
        markAndValue(db::connection(), r);
        QCOMPARE(stored(t, key(5, "2025")), QString("1/5/16.6665"));
        r = request({key(5)});
        r.profitPercent = 7.5;
        markAndValue(db::connection(), r);
        QCOMPARE(stored(t, key(5)), QString("1/7.5/22.5"));
    }

    // A statement failing half-way leaves every order as it was.
    void failureMarksNothing()
    {
        TestDb t;
        prepare(t);
        QSqlDatabase f = t.fixture();
        if (t.engine() == db::Engine::Postgres) {
            db::execDirect(f, "CREATE FUNCTION stop_2025() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "IF OLD.ex_fin = '2025' THEN RAISE EXCEPTION 'oprit'; END IF; RETURN NEW; END $$");
            db::execDirect(f, "CREATE TRIGGER stop_2025 BEFORE UPDATE ON Comenzi FOR EACH ROW EXECUTE FUNCTION stop_2025()");
        } else {
            db::execDirect(f, "CREATE TRIGGER stop_2025 BEFORE UPDATE ON Comenzi WHEN OLD.ex_fin = '2025' "
                              "BEGIN SELECT RAISE(ABORT, 'oprit'); END");
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, markAndValue(db::connection(), request({key(5), key(5, "2025")})));
        QCOMPARE(stored(t, key(5)), QString("0/0/0"));
        QCOMPARE(stored(t, key(5, "2025")), QString("0/0/0"));
    }

    // "CL" values the ticked orders of the agent's user in the period for the run, by date, and
    // writes nothing.
    void listRun()
    {
        TestDb t;
        prepare(t);
        const std::vector<ReportedOrder> listed =
            listReport(request({key(6), key(5), key(5, "2025"), key(4)}, CommissionRequest::Kind::List));
        QCOMPARE(int(listed.size()), 2);
        QCOMPARE(listed[0].key, key(5, "2025"));
        QCOMPARE(listed[0].value, 28.0);
        QCOMPARE(listed[1].value, 42.0);
        QCOMPARE(listed[1].client, QString("Alfa SRL"));
        for (const OrderKey& k : {key(4), key(5), key(5, "2025"), key(6)}) QCOMPARE(stored(t, k), QString("0/0/0"));
    }

    // "Calcul comision", "CL" and the check before "CM" send as many statements for one ticked order
    // as for many, of two years: the orders are sought by their keys together, never one by one.
    void statementsDoNotGrowWithTicks()
    {
        TestDb t;
        prepare(t);
        int statements = 0;
        db::setStatementWatcher([&](const QString&, const QVariantList&) { ++statements; });
        auto guard = qScopeGuard([] { db::setStatementWatcher({}); });
        const std::vector<std::pair<const char*, std::function<void(const CommissionRequest&)>>> paths = {
            {"Calcul comision", [](const CommissionRequest& r) { computeOnScreen(r); }},
            {"CL", [](const CommissionRequest& r) { listReport(r); }},
            {"unlisted", [](const CommissionRequest& r) { unlisted(r); }},
        };
        for (const auto& [name, run] : paths) {
            statements = 0;
            run(request({key(5)}, CommissionRequest::Kind::List));
            const int forOne = statements;
            statements = 0;
            run(request({key(5), key(5, "2025"), key(6), key(4)}, CommissionRequest::Kind::List));
            QVERIFY2(statements == forOne, name);
        }
    }

    // Two workstations running "CM" for one agent at once: each order marked and valued once.
    void twoStationsAtOnce()
    {
        TestDb t;
        prepare(t);
        QMutex guard;
        QStringList marked;
        const QStringList failures = testsupport::atOnce(2, 1, [&](QSqlDatabase conn, int station, int) {
            CommissionRequest r = request({key(5), key(5, "2025")});
            r.profitPercent = station == 0 ? 14 : 10;
            const MarkOutcome o = markAndValue(conn, r);
            const QMutexLocker lock(&guard);
            marked << keys(o.marked);
        });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('|')));
        marked.sort();
        QCOMPARE(marked, (QStringList{"5/2025", "5/2026"}));
        // Both orders carry one run's percent and its values.
        const QString a = stored(t, key(5)), b = stored(t, key(5, "2025"));
        QVERIFY2((a == "1/14/42" && b == "1/14/28") || (a == "1/10/30" && b == "1/10/20"), qPrintable(a + " " + b));
    }

    // The report's pages: the agent's name in the heading, the period, the rate as typed, a line per
    // order with its stored values and their sum.
    void reportPages()
    {
        TestDb t;
        prepare(t);
        CommissionRequest r = request({key(5), key(5, "2025")});
        r.rateText = "4,5 lei";
        markAndValue(db::connection(), r);
        const reports::RunContext context = reports::contextFor(r, "ADMIN", QDate(2026, 4, 1));
        const reports::BuiltDocument built = reports::buildDocument(r, context);
        QVERIFY(built.document);
        const report::Document& d = *built.document;
        QCOMPARE(d.textsOf("Label1"), QStringList{"Calcul comision pentru agentul : Pop  Ion"});
        QCOMPARE(d.textsOf("Label30"), QStringList{"01.12.2025"});
        QCOMPARE(d.textsOf("Label6"), QStringList{"4,5 lei"});
        QCOMPARE(d.textsOf("Text4"), (QStringList{"5", "5"}));
        QCOMPARE(d.textsOf("Text5"), (QStringList{"20.12.2025", "05.03.2026"}));
        QCOMPARE(d.textsOf("Text8"), (QStringList{"28", "42"}));
        QCOMPARE(d.textsOf("Function1"), QStringList{"70.00"});
        // To a folder named by KAVRO_PDF_DIR, to be looked at.
        if (const QString folder = qEnvironmentVariable("KAVRO_PDF_DIR"); !folder.isEmpty())
            QVERIFY(report::writePdf(d, folder + "/commission_CM.pdf"));

        // "CL" of a ticked order not yet marked, nothing written.
        CommissionRequest list = request({key(6)}, CommissionRequest::Kind::List);
        list.agentUser = "ION";
        const reports::BuiltDocument other = reports::buildDocument(list, context);
        QCOMPARE(other.document->textsOf("Text8"), QStringList{"7"});
        QCOMPARE(stored(t, key(6)), QString("0/0/0"));
    }

    // The invoice-based window's rules: the agent's invoices by his code, of both years, newest
    // first; marking by the full key leaves another year's invoice of that number.
    void agentInvoiceMarks()
    {
        TestDb t;
        prepare(t);
        QStringList listed;
        for (const AgentInvoice& i : agentInvoices("S1", 3, kStart, kEnd))
            listed << i.key.number + "/" + i.key.year + " " + QString::number(i.collected);
        QCOMPARE(listed, (QStringList{"2/2026 0", "1/2026 1000", "1/2025 0"}));
        markInvoices(db::connection(), {{"S1", "2025", QDate(2025, 12, 22), "A", "1"}});
        db::Query q(t.fixture(), "SELECT ex_fin, comis FROM RFacturi WHERE nr_doc='1' ORDER BY ex_fin");
        q.exec();
        QStringList marks;
        while (q.next()) marks << q.text(0).trimmed() + "=" + q.text(1);
        QCOMPARE(marks, (QStringList{"2025=1", "2026=0"}));
        QCOMPARE(int(agentInvoices("S1", 3, kStart, kEnd).size()), 2);
        QVERIFY(agentInvoices("S1", 4, kStart, kEnd).empty());
    }

    // Brackets added, changed by the key they were loaded with, a duplicate refused, a stale row
    // left as it is, deleted.
    void brackets()
    {
        TestDb t;
        prepare(t);
        const editors::PriceRows rows(bracketsDef());
        const values::Scope s{"S1", "2026"};
        auto bracket = [](const char* kind, double low, double high, double percent) {
            return editors::Record{{"tip", kind}, {"minim", low}, {"maxim", high}, {"procent", percent}};
        };
        rows.insert(s, bracket("T", 10, 20, 3));
        rows.insert(s, bracket("I", 0, 10, 5));
        rows.insert(s, bracket("T", 0, 10, 2));
        QVERIFY_THROWS_EXCEPTION(editors::Refused, rows.insert(s, bracket("T", 0, 10, 9)));
        std::vector<editors::Record> listed = rows.list(s);
        QStringList order;
        for (const editors::Record& r : listed) order << r["tip"].toString() + r["minim"].toString();
        QCOMPARE(order, (QStringList{"I0", "T0", "T10"}));
        rows.update(s, listed[1], bracket("T", 0, 12, 2.5));
        QVERIFY_THROWS_EXCEPTION(editors::Refused, rows.update(s, listed[2], bracket("I", 0, 10, 1)));
        listed = rows.list(s);
        QCOMPARE(listed[1]["maxim"].toDouble(), 12.0);
        // Another workstation changed the row since it was loaded: not overwritten.
        db::Query(t.fixture(), "UPDATE Comision SET procent=4 WHERE tip='T' AND minim=10").exec();
        QVERIFY_THROWS_EXCEPTION(editors::Refused, rows.update(s, listed[2], bracket("T", 10, 20, 8)));
        QCOMPARE(rows.list(s)[2]["procent"].toDouble(), 4.0);
        rows.remove(s, listed[0]);
        QCOMPARE(int(rows.list(s).size()), 2);
    }
};

QTEST_MAIN(TestCommissions)
#include "tst_commissions.moc"
