// Two workstations saving rows of one client at once on a server: the client's own save (a rename,
// or a move to another agent, which writes into its offers, orders and contacts) against an
// invoice, its deletion, an order made from an offer or from an order, and a payment; and a
// payment against its invoice's change. Whichever starts first, the other waits for it.

#include "InvoiceFixture.h"
#include "Stations.h"
#include "TestDb.h"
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

QTEST_MAIN(TstClientLocks)
#include "tst_clientlocks.moc"
