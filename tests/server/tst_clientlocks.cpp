// Two workstations saving rows of one client at once on a server: the client's own save (a rename,
// or a move to another agent, which writes into its offers, orders and contacts) against an
// invoice, its deletion, an order made from an offer or from an order, and a payment; and a
// payment against its invoice's change; and the commission run's marks against a client's rename
// or move, and against a payment. Whichever starts first, the other waits for it.

#include "InvoiceFixture.h"
#include "Stations.h"
#include "TestDb.h"
#include "commissions/Commissions.h"
#include "crm/ClientRules.h"
#include "crm/CrmViews.h"
#include "invoicing/Payments.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "production/Generation.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>

using documents::DocumentKey;
using documents::Side;
using invtest::kYear;
using testsupport::TestDb;

namespace {

using Save = std::function<void(QSqlDatabase)>;

const QString kClient = QStringLiteral("10");
const DocumentKey kOffer{QStringLiteral("S1"), kYear, QDate(2026, 2, 2), 40};
const DocumentKey kOrder = invtest::order(5).key();
const QDate kNewDay(2026, 4, 20);
const QDate kJanuary(2026, 1, 5);  // the client's many orders

// A payment of 10 on the invoice, by agent 7.
invoicing::NewPayment paymentOf(const invoicing::InvoiceKey& invoice)
{
    invoicing::NewPayment p;
    p.company = "S1";
    p.year = kYear;
    p.type = "OP";
    p.date = invtest::kDay;
    p.series = "P";
    p.number = "5";
    p.name = "Incasare";
    p.amount = "10";
    p.agent = "7";
    p.invoices = {invoice};
    return p;
}

// `first` on a workstation of its own until it is about to send a statement that begins with
// `pauseAt` (after `passes` such statements); then `second` on another, until it waits for the
// first or is through; then the first goes on. Each one's failure, or empty.
std::pair<QString, QString> meet(TestDb& t, const Save& first, const QString& pauseAt, const Save& second,
                                 int passes = 0)
{
    QSemaphore reached, go;
    std::atomic<Qt::HANDLE> firstThread = nullptr;
    std::atomic<bool> paused = false;
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) {
        if (QThread::currentThreadId() != firstThread || !sql.startsWith(pauseAt) || passes-- > 0 ||
            paused.exchange(true))
            return;
        reached.release();
        go.acquire();
    });
    const auto station = [](const QString& name, const Save& save, QString& error, const std::function<void()>& started) {
        {
            QSqlDatabase conn = db::openConnection(db::sessionSpec(), name);
            started();
            try {
                save(conn);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            conn.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    QString firstError, secondError;
    std::atomic<bool> secondDone = false;
    QThread* a = QThread::create([&] {
        station(QStringLiteral("statia_a"), first, firstError, [&] { firstThread = QThread::currentThreadId(); });
        if (!paused.exchange(true)) reached.release();  // through without the statement
    });
    a->start();
    reached.acquire();
    QThread* b = QThread::create([&] {
        station(QStringLiteral("statia_b"), second, secondError, [] {});
        secondDone = true;
    });
    b->start();
    QElapsedTimer clock;
    clock.start();
    while (!secondDone && !testsupport::someoneWaits(t.fixture()) && clock.elapsed() < 20000) QThread::msleep(20);
    go.release();
    a->wait();
    b->wait();
    delete a;
    delete b;
    db::setStatementWatcher({});
    return {firstError, secondError};
}

}  // namespace

class TstClientLocks : public QObject {
    Q_OBJECT
private slots:
    void savesOfOneClientWaitForEachOther_data();
    void savesOfOneClientWaitForEachOther();
    void aPaymentAndItsInvoicesChangeWaitForEachOther_data();
    void aPaymentAndItsInvoicesChangeWaitForEachOther();
    void commissionMarksWaitForTheirClientsSaves_data();
    void commissionMarksWaitForTheirClientsSaves();
};

void TstClientLocks::savesOfOneClientWaitForEachOther_data()
{
    // An invoice, its deletion, its orders marked not to invoice, offer's order, order's order, payment.
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("move");         // else a rename
    QTest::addColumn<bool>("clientFirst");  // the client's save starts first, else the document's
    // The payment rows pass without the payment's hold on its client too: the client's save never
    // writes payments. That hold is shown against its invoice's change, below.
    for (const char* document :
         {"invoice", "invoice deleted", "invoicing marks", "order from an offer", "order from an order", "payment"})
        for (const bool move : {false, true})
            for (const bool clientFirst : {false, true})
                QTest::addRow("%s, %s %s", document, move ? "move" : "rename", clientFirst ? "first" : "second")
                    << QString::fromLatin1(document) << move << clientFirst;
}

void TstClientLocks::savesOfOneClientWaitForEachOther()
{
    QFETCH(QString, document);
    QFETCH(bool, move);
    QFETCH(bool, clientFirst);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("one workstation writes an embedded database at a time");
    invtest::prepare(t);
    QSqlDatabase f = t.fixture();
    // The client has many orders, an offer, and agents 7 and 8 with their users.
    db::Query(f, "UPDATE RClienti SET agent='7' WHERE client=?").exec({kClient});
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, tip_agent, utiliz) "
                      "VALUES ('S1', ?, ?, ?, ?, 'S', 'ADMIN')");
    mark.exec({kYear, 7, "Sapte", "Agent"});
    mark.exec({kYear, 8, "Opt", "Agent"});
    for (qint64 n = 300; n < 327; ++n) {
        invtest::Order o = invtest::order(n);
        o.date = kJanuary;
        invtest::putOrder(t, o);
    }
    db::Query(f, "INSERT INTO Oferte (societate, ex_fin, data_com, nr_com, client, denumire, cantitate, culori, diverse, "
                 "utiliz) VALUES (?, ?, ?, ?, ?, 'Afise', 10, '4+0', '', 'ADMIN')")
        .exec({kOffer.company, kOffer.year, kOffer.date, kOffer.number, kClient});
    const invoicing::InvoiceKey invoiced = invoicing::addInvoice(db::connection(), invtest::newInvoice({invtest::order(6).key()}));
    // An invoice of two orders, which its deletion holds by number (or as linked), and the marks
    // as ticked: 299, then 310. The client's save writes 299 last, by date or as stored (it is
    // written again for that).
    invtest::Order latest = invtest::order(299);
    latest.date = QDate(2026, 4, 1);
    invtest::putOrder(t, latest);
    const QList<DocumentKey> doomedOrders = {latest.key(), {"S1", kYear, kJanuary, 310}};
    const invoicing::InvoiceKey doomed = invoicing::addInvoice(db::connection(), invtest::newInvoice(doomedOrders));
    db::Query(f, "UPDATE Comenzi SET denumire=denumire WHERE nr_com=299").exec();

    const Save client = [&](QSqlDatabase conn) {
        const values::Record loaded = *crm::loadRecord(conn, crm::Kind::Client, {"S1", kYear}, kClient);
        values::Record changed = loaded;
        changed.remove("client");
        if (move)
            changed["agent"] = "8";
        else
            changed["denumire"] = "Agentia Alfa Noua";
        crm::updateRecord(conn, crm::Kind::Client, {"S1", kYear}, kClient, changed, loaded);
    };
    Save save;
    QString statement;
    int passes = 0;
    if (document == "invoice") {
        save = [](QSqlDatabase conn) { invoicing::addInvoice(conn, invtest::newInvoice({kOrder})); };
        statement = "INSERT INTO RFacturi ";
    } else if (document == "invoice deleted") {
        save = [&](QSqlDatabase conn) { invoicing::deleteInvoice(conn, *invoicing::loadInvoice(conn, doomed)); };
        // Once it holds its first order.
        statement = "SELECT 1 FROM RFacturi_ref ";
    } else if (document == "invoicing marks") {
        save = [&](QSqlDatabase conn) {
            std::vector<std::pair<crm::views::OrderKey, bool>> marks;
            for (const DocumentKey& k : doomedOrders) marks.push_back({{k.company, k.year, k.date, k.number}, false});
            crm::views::storeInvoiceMarks(conn, marks);
        };
        statement = "UPDATE Comenzi SET de_facturat";
        passes = 1;
    } else if (document == "payment") {
        save = [&](QSqlDatabase conn) { invoicing::addPayment(conn, paymentOf(invoiced)); };
        statement = "INSERT INTO RPlati ";
    } else {
        const Side from = document == "order from an offer" ? Side::Offer : Side::Order;
        save = [from](QSqlDatabase conn) { production::generateOrder(conn, from, from == Side::Offer ? kOffer : kOrder, kNewDay); };
        statement = "INSERT INTO Comenzi ";
    }
    const auto [firstError, secondError] =
        clientFirst ? meet(t, client, "UPDATE RClienti ", save) : meet(t, save, statement, client, passes);
    QCOMPARE(firstError, QString());
    QCOMPARE(secondError, QString());

    // Both are stored: the client's documents, the new one among them, all carry its change.
    const QString column = move ? "agent_client" : "dencli";
    const QString value = move ? "8" : "Agentia Alfa Noua";
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE client=? AND ex_fin=? AND coalesce(btrim(" + column +
                                   "), '') <> ?",
                            {kClient, kYear, value}),
             0);
    if (document == "invoice") QCOMPARE(invtest::invoiced(t, kOrder), QStringLiteral("D"));
    if (document == "invoice deleted") {
        QVERIFY(!invoicing::loadInvoice(f, doomed));
        for (const DocumentKey& k : doomedOrders) QCOMPARE(invtest::invoiced(t, k), QStringLiteral("N"));
    }
    if (document == "invoicing marks")
        for (const DocumentKey& k : doomedOrders)
            QCOMPARE(invtest::text(t, "SELECT de_facturat FROM Comenzi WHERE ex_fin=? AND data_com=? AND nr_com=?",
                                   {k.year, k.date, k.number}),
                     QStringLiteral("N"));
    if (document == "payment") QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati WHERE client=?", {kClient}), 1);
    if (document.startsWith("order"))
        QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE data_com=?", {kNewDay}), 1);
}

void TstClientLocks::aPaymentAndItsInvoicesChangeWaitForEachOther_data()
{
    QTest::addColumn<bool>("paymentFirst");
    QTest::newRow("the invoice's change first") << false;
    QTest::newRow("the payment first") << true;
}

// The payment holds its invoice, and its insert the client row; the invoice's change holds the
// client row, then the invoice. Each takes the client row first, or they wait in a ring.
void TstClientLocks::aPaymentAndItsInvoicesChangeWaitForEachOther()
{
    QFETCH(bool, paymentFirst);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("one workstation writes an embedded database at a time");
    invtest::prepare(t);
    const invoicing::InvoiceKey invoice = invoicing::addInvoice(db::connection(), invtest::newInvoice({kOrder}));

    const Save pay = [&](QSqlDatabase conn) { invoicing::addPayment(conn, paymentOf(invoice)); };
    const Save change = [&](QSqlDatabase conn) {
        invoicing::changeHeader(conn, *invoicing::loadInvoice(conn, invoice), {invoice.date, kNewDay, "1"});
    };
    const auto [firstError, secondError] =
        paymentFirst ? meet(t, pay, "INSERT INTO RPlati ", change) : meet(t, change, "UPDATE RFacturi ", pay);
    QCOMPARE(firstError, QString());
    QCOMPARE(secondError, QString());
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati_ref WHERE fnr_doc=?", {invoice.number}), 1);
    QCOMPARE(invtest::text(t, "SELECT data_scad FROM RFacturi WHERE nr_doc=?", {invoice.number}),
             kNewDay.toString(Qt::ISODate));
}

void TstClientLocks::commissionMarksWaitForTheirClientsSaves_data()
{
    // The order marks write only orders, the invoice marks only invoices: the order marks and a
    // payment (its payment, parts and invoices' paid flags), or the invoice marks and a client's
    // rename or move (its offers, orders and contacts), have no row but the client's in common
    // and cannot wait in a ring; those pairs are left out.
    QTest::addColumn<QString>("against");  // "rename", "move": the order marks; "payment": the invoice marks
    QTest::addColumn<bool>("marksFirst");
    for (const char* against : {"rename", "move", "payment"})
        for (const bool marksFirst : {true, false})
            QTest::addRow("%s, marks %s", against, marksFirst ? "first" : "second") << QString::fromLatin1(against) << marksFirst;
}

void TstClientLocks::commissionMarksWaitForTheirClientsSaves()
{
    QFETCH(QString, against);
    QFETCH(bool, marksFirst);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("one workstation writes an embedded database at a time");
    invtest::prepare(t);
    QSqlDatabase f = t.fixture();
    Save marks, save;
    QString marksPause, savePause;
    commissions::CommissionRequest run;
    invoicing::InvoiceKey older, newer;
    invoicing::NewPayment payment;
    if (against == "payment") {
        // The invoices of orders 5 and 6, ticked in the list's order, the newer first; the payment
        // spreads on both and holds them in their keys' order.
        older = invoicing::addInvoice(db::connection(), invtest::newInvoice({kOrder}));
        newer = invoicing::addInvoice(db::connection(), invtest::newInvoice({invtest::order(6).key()}));
        payment = paymentOf(older);
        payment.invoices = {older, newer};
        marks = [&](QSqlDatabase conn) {
            std::vector<commissions::InvoiceKey> ticked;
            for (const invoicing::InvoiceKey& k : {newer, older}) ticked.push_back({k.company, k.year, k.date, k.series, k.number});
            commissions::markInvoices(conn, ticked);
        };
        marksPause = "UPDATE RFacturi SET comis";
        save = [&](QSqlDatabase conn) { invoicing::addPayment(conn, payment); };
        savePause = "INSERT INTO RPlati ";
    } else {
        db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, tip_agent, utiliz) "
                          "VALUES ('S1', ?, ?, ?, ?, 'S', 'ADMIN')");
        mark.exec({kYear, 7, "Sapte", "Agent"});
        mark.exec({kYear, 8, "Opt", "Agent"});
        db::Query(f, "UPDATE RClienti SET agent='7' WHERE client=?").exec({kClient});
        // The orders as ticked: client 10's 299 (which its rename or move writes last: the latest,
        // and written again), client 11's 199, then client 10's 310 of January: more than the run
        // locks in one statement, so 310 comes in the second.
        invtest::Order latest = invtest::order(299);
        latest.date = QDate(2026, 4, 1);
        invtest::putOrder(t, latest);
        invtest::Order early = invtest::order(310);
        early.date = kJanuary;
        invtest::putOrder(t, early);
        db::Query(f, "INSERT INTO Comenzi (societate, ex_fin, data_com, nr_com, client, denumire, cantitate, pret_com, culori, "
                     "diverse, de_facturat, factura, validare_com) SELECT 'S1', ?, ?, g, '11', 'Afise', 10, 5, '4+0', '', 'D', "
                     "'D', '1' FROM generate_series(1000, 1198) g")
            .exec({kYear, kJanuary});
        db::Query(f, "UPDATE Comenzi SET denumire=denumire WHERE nr_com=299").exec();
        db::Query(f, "UPDATE Comenzi SET utiliz='ADMIN'").exec();
        run.company = "S1";
        run.year = kYear;
        run.agent = 7;
        run.agentUser = "ADMIN";
        run.periodStart = QDate(2026, 1, 1);
        run.periodEnd = QDate(2026, 12, 31);
        run.rate = 1;
        run.profitPercent = 10;
        run.ticked.push_back(latest.key());
        for (qint64 n = 1000; n <= 1198; ++n) run.ticked.push_back({"S1", kYear, kJanuary, n});
        run.ticked.push_back(early.key());
        marks = [&](QSqlDatabase conn) { commissions::markAndValue(conn, run); };
        marksPause = "SELECT C.societate, C.ex_fin, C.data_com, C.nr_com, C.utiliz";
        save = [&](QSqlDatabase conn) {
            const values::Record loaded = *crm::loadRecord(conn, crm::Kind::Client, {"S1", kYear}, kClient);
            values::Record changed = loaded;
            changed.remove("client");
            if (against == "move")
                changed["agent"] = "8";
            else
                changed["denumire"] = "Agentia Alfa Noua";
            crm::updateRecord(conn, crm::Kind::Client, {"S1", kYear}, kClient, changed, loaded);
        };
        savePause = "UPDATE RClienti ";
    }
    // The marks paused before their second statement of the kind: holding some of the rows.
    const auto [firstError, secondError] = marksFirst ? meet(t, marks, marksPause, save, 1) : meet(t, save, savePause, marks);
    QCOMPARE(firstError, QString());
    QCOMPARE(secondError, QString());

    // Both are stored.
    if (against == "payment") {
        QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RFacturi WHERE comis=1 AND nr_doc IN (?, ?)", {older.number, newer.number}),
                 2);
        QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM RPlati_ref WHERE fnr_doc=?", {older.number}), 1);
        return;
    }
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE ex_fin=? AND comis=1", {kYear}), int(run.ticked.size()));
    const QString column = against == "move" ? "agent_client" : "dencli";
    const QString value = against == "move" ? "8" : "Agentia Alfa Noua";
    QCOMPARE(invtest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE client=? AND ex_fin=? AND coalesce(btrim(" + column +
                                   "), '') <> ?",
                            {kClient, kYear, value}),
             0);
}

QTEST_MAIN(TstClientLocks)
#include "tst_clientlocks.moc"
