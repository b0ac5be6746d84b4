// The rules on documents, parties, invoices, series and payments hold on a PostgreSQL server for
// someone who connects with his own password and types SQL: an agent, a supervisor, the
// invoicing office and ADMIN each try one table of statements on a plain connection, and the
// same table asked of the program's own rules gives the same answers.

#include "ScriptedPrompter.h"
#include "Stations.h"
#include "Statements.h"
#include "TestDb.h"
#include "crm/ClientRules.h"
#include "crm/ClientStatement.h"
#include "crm/CrmViews.h"
#include "documents/DocumentRules.h"
#include "commissions/Commissions.h"
#include "invoicing/Invoices.h"
#include "invoicing/Payments.h"
#include "invoicing/Printing.h"
#include "masters/Companies.h"
#include "platform/Dialect.h"
#include "production/Queues.h"
#include "profit/MonthlyReport.h"
#include "shell/Rights.h"
#include "platform/ServerRefusal.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/ServerPrivileges.h"
#include "schema/ServerRules.h"
#include "schema/Series.h"
#include "schema/YearChange.h"
#include "widgets/ErrorBox.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using testsupport::TestDb;

namespace {

const QString kCompany = QStringLiteral("S1");
const QString kYear = QStringLiteral("2030");
const QString kAgent = QStringLiteral("AGENTREG");    // right "A", mark 1 of type "A"
const QString kOther = QStringLiteral("AGENTREG2");   // right "A", mark 2 of type "A"
const QString kChief = QStringLiteral("SEFREG");      // right "S", mark 3 of type "S"
const QString kOffice = QStringLiteral("FACTREG");    // right "F", no mark
const QString kDesigner = QStringLiteral("DESREG");   // right "D", no mark
const QString kWorker = QStringLiteral("PRODREG");    // right "P", no mark
const QString kNobody = QStringLiteral("FARAREG");    // no rights row, no mark
const QString kMixed = QStringLiteral("MIXTREG");     // right "A", marks 4 of type "A" and 5 of type "S"
const QString kAdmin = QStringLiteral("ADMIN");

QString password(const QString& user)
{
    return user == kAdmin ? TestDb::kAdminPassword : QStringLiteral("parola-") + user.toLower();
}

// What a statement did on the server: went through and touched a row, or was refused (an error,
// or no row touched because a policy hid it), with the message the program would show.
struct Outcome {
    bool allowed = false;
    QString message;
    QString code;  // the SQLSTATE of a refusal
};

// The expected message of a statement the server refuses by the login's column rights: its
// SQLSTATE is compared, the server's words left alone.
const QString kColumnDenied = QStringLiteral("42501");
// And of a call of a function the server does not have (with those arguments).
const QString kNoSuchFunction = QStringLiteral("42883");
// And of a column the relation does not have.
const QString kNoSuchColumn = QStringLiteral("42703");
// And of a row left naming one that is not there, or named by one left.
const QString kForeignKey = QStringLiteral("23503");

// What a transaction's commit checks, but a company's deletion (whose statements these never all
// make): the invoices' and payments' checks and the foreign keys of what one row names.
const QString kCheckedAtCommit =
    QStringLiteral("kavro_incheiere, kavro_rand_factura, kavro_legatura_factura, kavro_parte_platii");

// A connection as psql makes it: the user's own login and nothing of the program in between.
// Each statement runs in a transaction rolled back, the payments' parts checked at once and the
// invoices' and payments' checks at commit after the last statement (a company's deletion is
// checked at a commit, which these never reach).
class Psql {
public:
    Psql(const TestDb& t, const QString& user) : name_(QStringLiteral("psql_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        const db::ConnectionSpec s = db::specFromServerBox(t.serverBox(), user, password(user));
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        c.setHostName(s.host);
        c.setPort(s.port);
        c.setDatabaseName(db::defaultDatabaseName());
        c.setUserName(user);
        c.setPassword(password(user));
        opened_ = c.open();
        if (!opened_) error_ = c.lastError().text();
    }
    ~Psql()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool opened() const { return opened_; }
    const QString& error() const { return error_; }

    Outcome tryOut(const QString& sql)
    {
        QSqlDatabase c = QSqlDatabase::database(name_, false);
        QSqlQuery q(c);
        q.exec(QStringLiteral("BEGIN"));
        q.exec(QStringLiteral("SET CONSTRAINTS kavro_parti IMMEDIATE"));
        Outcome out;
        const auto refused = [&] {
            out.allowed = false;
            const db::DbError e = db::dialect::classify(db::Engine::Postgres, q.lastError());
            out.message = e.text();
            out.code = e.code();
        };
        // Of statements separated by "; ", each one that reads or writes rows must read or touch
        // one, as a window's statements do; then what is checked at commit.
        static const QRegularExpression judged(QStringLiteral("^(SELECT|INSERT|UPDATE|DELETE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (const QString& statement : sql.split(QStringLiteral("; "))) {
            if (!q.exec(statement)) {
                refused();
                break;
            }
            out.allowed = q.isSelect() ? q.next() : !judged.match(statement).hasMatch() || q.numRowsAffected() > 0;
            if (!out.allowed) break;
        }
        if (out.allowed && !q.exec(QStringLiteral("SET CONSTRAINTS ") + kCheckedAtCommit + QStringLiteral(" IMMEDIATE"))) refused();
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        return out;
    }

    // A statement committed at once; an error's text, or empty.
    QString commit(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }

    // The rows a statement committed at once touched; -1 when it failed.
    int touched(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) ? q.numRowsAffected() : -1;
    }

    // The first value a query gives, as text.
    QString value(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(sql)) return q.lastError().text();
        return q.next() ? q.value(0).toString() : QString();
    }

private:
    QString name_;
    bool opened_ = false;
    QString error_;
};

// The statement tried as the login: empty `refusal`, it goes through; "-", it touches or reads no
// row; else it is refused with that SQLSTATE (five characters) or message.
void answersAsExpected(const TestDb& t, const QString& user, const QString& sql, const QString& refusal)
{
    Psql c(t, user);
    QVERIFY2(c.opened(), qPrintable(c.error()));
    const Outcome out = c.tryOut(sql);
    QVERIFY2(out.allowed == refusal.isEmpty(), qPrintable(out.message.isEmpty() ? QStringLiteral("the server answered otherwise")
                                                                                : out.message));
    if (!refusal.isEmpty()) QCOMPARE(refusal.size() == 5 ? out.code : out.message, refusal == "-" ? QString() : refusal);
}

// A row of `table` with the values given and every other column the table needs filled: the
// columns' names and values.
std::pair<QStringList, QVariantList> rowOf(const QString& table, const values::Record& values)
{
    const db::TableDef* def = schema::table(table);
    if (!def) qFatal("no table %s", qPrintable(table));
    QStringList names;
    QVariantList bound;
    for (const db::ColumnDef& c : def->columns) {
        QVariant v;
        if (values.contains(c.name)) v = values.value(c.name);
        else if (c.notNull && !c.defaultValue.isValid())
            v = c.type == db::ColType::Text ? QVariant(QStringLiteral("0")) : QVariant(0);
        else continue;
        names << c.name;
        bound << v;
    }
    return {names, bound};
}

void insert(QSqlDatabase f, const QString& table, const values::Record& values)
{
    const auto [names, bound] = rowOf(table, values);
    db::Query q(f, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')));
    for (int i = 0; i < bound.size(); ++i) q.bind(i, bound[i]);
    q.run();
}

// The same row as a statement typed in psql.
QString insertStatement(const QString& table, const values::Record& values)
{
    const auto [names, bound] = rowOf(table, values);
    QStringList literals;
    for (const QVariant& v : bound) {
        if (v.typeId() == QMetaType::QDate) literals << "'" + v.toDate().toString(Qt::ISODate) + "'";
        else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::Char)
            literals << "'" + v.toString().replace("'", "''") + "'";
        else literals << v.toString();
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), literals.join(','));
}

const QDate kDay(2030, 3, 1);

values::Record document(qint64 number, const QString& author, bool validated)
{
    return {{"societate", kCompany}, {"ex_fin", kYear},          {"data_com", kDay},
            {"nr_com", number},      {"client", QStringLiteral("1")}, {"utiliz", author},
            {"denumire", "Lucrare"}, {"validare_com", validated ? "1" : "0"}, {"termen", QDate(2030, 4, 1)},
            {"cantitate", 10},       {"pret_com", 100}};
}

values::Record rowKey(qint64 number)
{
    return {{"societate", kCompany}, {"ex_fin", kYear}, {"data_com", kDay}, {"nr_com", number}};
}

void arrange(TestDb& t)
{
    t.addUser(kAgent, password(kAgent));
    t.addRights(kAgent, QStringLiteral("A"));
    t.addUser(kOther, password(kOther));
    t.addRights(kOther, QStringLiteral("A"));
    t.addUser(kChief, password(kChief));
    t.addRights(kChief, QStringLiteral("S"));
    t.addUser(kOffice, password(kOffice));
    t.addRights(kOffice, QStringLiteral("F"));
    for (const auto& [user, code] : {std::pair{kDesigner, "D"}, std::pair{kWorker, "P"}, std::pair{kMixed, "A"}}) {
        t.addUser(user, password(user));
        t.addRights(user, QLatin1String(code));
    }
    t.addUser(kNobody, password(kNobody));
    QSqlDatabase f = t.fixture();
    // The company stands: only a company gone takes its validated documents and printed invoices.
    // Its invoice series "F" and receipt series "R" give their next numbers from 3, behind what
    // they gave.
    insert(f, "RSocietati", {{"societate", kCompany}, {"denumire", "Tipografia"}, {"fact_serie", "F"},
                             {"fact_nr_crt", "3"}, {"plata_serie", "R"}, {"plata_nr_crt", "3"}});
    int code = 1;
    for (const auto& [user, type] : {std::pair{kAgent, "A"}, std::pair{kOther, "A"}, std::pair{kChief, "S"},
                                     std::pair{kMixed, "A"}, std::pair{kMixed, "S"}})
        insert(f, "RAgenti", {{"societate", kCompany}, {"ex_fin", kYear}, {"agent", code++}, {"nume", user},
                              {"prenume", user}, {"utiliz", user}, {"tip_agent", type}});
    // Clients and prospects 1 and 2 of the two agents, 3 of nobody; final clients, in the
    // commissions.
    for (const auto& [client, agent] : {std::pair{"1", "1"}, std::pair{"2", "2"}, std::pair{"3", "liber"}}) {
        for (const char* party : {"RClienti", "RProspecti"})
            insert(f, party, {{"societate", kCompany}, {"ex_fin", kYear}, {"client", client},
                              {"denumire", QStringLiteral("Client ") + client}, {"agent", agent},
                              {"tip_client", "F"}, {"comisionare", "1"}});
        for (const char* contacts : {"RContacte", "RContacte_prospecti"})
            insert(f, contacts, {{"societate", kCompany}, {"ex_fin", kYear}, {"client", client},
                                 {"agent", crm::contactAgentOf(agent)}, {"data_crt", kDay}, {"nr_crt", 1}});
    }
    // Offers and orders: 1 the agent's validated, 2 the other agent's validated, 3 the agent's open.
    for (const QString& header : {QStringLiteral("Oferte"), QStringLiteral("Comenzi")}) {
        insert(f, header, document(1, kAgent, true));
        insert(f, header, document(2, kOther, true));
        insert(f, header, document(3, kAgent, false));
        for (qint64 n : {1, 2, 3}) {
            insert(f, header + "_TIP", rowKey(n));
            insert(f, header + "_TIP_fin", rowKey(n));
        }
    }
    for (qint64 n : {1, 2, 3}) insert(f, "Comenzi_supliment", rowKey(n));
    // Prospect 4 of the agent, an agency out of the commissions as a supervisor set it.
    insert(f, "RProspecti", {{"societate", kCompany}, {"ex_fin", kYear}, {"client", "4"}, {"denumire", "Agentia"},
                             {"agent", "1"}, {"tip_client", "A"}, {"comisionare", "0"}});
    insert(f, "Profit_lunar", {{"societate", kCompany}, {"ex_fin", kYear}, {"luna", 3}});
    // Invoice 1 printed, 2 not, of the agent's client, made by the office (no agent code); 3
    // printed, the other agent's, of his client; each with a line of 100, its total. A payment of
    // 100 with a part of 60 of invoice 2; receipt 3 of the series "R".
    for (const auto& [number, printed, agent] : {std::tuple{"1", "D", ""}, std::tuple{"2", "N", ""}, std::tuple{"3", "D", "2"}}) {
        const values::Record key = {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay},
                                     {"serie_doc", "F"}, {"nr_doc", number}};
        values::Record header = key;
        header.insert("client", *agent ? "2" : "1");
        header.insert("agent", agent);
        header.insert("soc_fact", kCompany);
        header.insert("tiparit", printed);
        header.insert("valoare", 100);
        header.insert("total", 100);
        insert(f, "RFacturi", header);
        values::Record line = key;
        line.insert("nr_crt", 1);
        line.insert("pret", 100);
        line.insert("cantitate", 1);
        line.insert("valoare", 100);
        insert(f, "RFacturi_poz", line);
    }
    const values::Record payment = {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"},
                                     {"data_doc", kDay}, {"serie_doc", "P"}, {"nr_doc", "1"}};
    values::Record p = payment;
    p.insert("valoare", 100);
    p.insert("client", "1");
    insert(f, "RPlati", p);
    values::Record part = payment;
    part.insert("fdata_doc", kDay);
    part.insert("fserie_doc", "F");
    part.insert("fnr_doc", "2");
    part.insert("suma", 60);
    insert(f, "RPlati_ref", part);
    insert(f, "RPlati", {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "CH"}, {"data_doc", kDay}, {"serie_doc", "R"},
                         {"nr_doc", "3"}, {"client", "1"}});
    insert(f, "Contoare", {{"societate", kCompany}, {"ex_fin", kYear}, {"serie", "Oferte"}, {"ultim", 5}});
}

// Client 5 of the agent, with an order a supervisor wrote (which the agent does not read), and
// client 6 of the agent, which nothing names.
void arrangeHeldClients(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    for (const char* client : {"5", "6"})
        insert(f, "RClienti", {{"societate", kCompany}, {"ex_fin", kYear}, {"client", client},
                               {"denumire", QStringLiteral("Client ") + client}, {"agent", "1"}, {"tip_client", "F"},
                               {"comisionare", "1"}});
    values::Record order = document(20, kChief, false);
    order.insert("client", "5");
    insert(f, "Comenzi", order);
}

// The row given, then `count` - 1 copies of it in one statement, each column of `numbered` set
// to the copy's number (from 2) as the expression given writes it ("g" names the number). The
// row's values find the first among the table's rows.
void insertMany(QSqlDatabase f, const QString& table, const values::Record& row, int count,
                const QHash<QString, QString>& numbered)
{
    insert(f, table, row);
    const QStringList names = rowOf(table, row).first;
    QStringList picked, first;
    QVariantList values;
    for (const QString& n : names) picked << numbered.value(n, n);
    for (auto it = row.begin(); it != row.end(); ++it) first << it.key() + QStringLiteral(" = ?"), values << it.value();
    db::Query q(f, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1, generate_series(2, %4) g WHERE %5")
                       .arg(table, names.join(','), picked.join(','))
                       .arg(count)
                       .arg(first.join(QStringLiteral(" AND "))));
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
}

// Beside arrange(): the other agent's client 2 has his open order 4 and invoice 4, not printed,
// of one line of 50, linked to it and paid by payment 2 (50 of 50); the agent's client 1 has his
// open order 5 not yet invoiced, invoice 2 linked to his order 3 and printed invoice 1 to his order
// 1, and payment 3 of 10 on invoice 2 still names the free client 3. The company has its invoice
// forms and a paper price; the login without a right has a mark.
void arrangePayments(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    values::Record order = document(4, kOther, false);
    order.insert("client", "2");
    insert(f, "Comenzi", order);
    insert(f, "Comenzi", document(5, kAgent, false));
    const values::Record invoice = {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"}};
    values::Record other = invoice;
    other.insert("nr_doc", "4");
    other.insert("client", "2");
    other.insert("agent", "2");
    other.insert("soc_fact", kCompany);
    other.insert("valoare", 50);
    other.insert("total", 50);
    other.insert("plata", "D");
    insert(f, "RFacturi", other);
    values::Record line = other;
    for (const char* header : {"client", "agent", "soc_fact", "total", "plata"}) line.remove(header);
    line.insert("nr_crt", 1);
    line.insert("cantitate", 1);
    line.insert("pret", 50);
    insert(f, "RFacturi_poz", line);
    for (const auto& [number, order] : {std::pair{"4", 4}, std::pair{"2", 3}, std::pair{"1", 1}}) {
        values::Record link = invoice;
        link.insert("nr_doc", number);
        link.insert("data_com", kDay);
        link.insert("nr_com", order);
        insert(f, "RFacturi_ref", link);
    }
    for (const auto& [number, client, value, settled] :
         {std::tuple{"2", "2", 50, "4"}, std::tuple{"3", "3", 10, "2"}}) {
        const values::Record key = {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"},
                                    {"data_doc", kDay},      {"serie_doc", "P"}, {"nr_doc", number}};
        values::Record payment = key;
        payment.insert("valoare", value);
        payment.insert("client", client);
        insert(f, "RPlati", payment);
        values::Record part = key;
        part.insert("fdata_doc", kDay);
        part.insert("fserie_doc", "F");
        part.insert("fnr_doc", settled);
        part.insert("suma", value);
        insert(f, "RPlati_ref", part);
    }
    for (const char* form : {"Coord_FF_A4_soc", "Coord_FF_A5_soc"})
        insert(f, form, {{"soc_fact", kCompany}, {"denumire", "CLIENT"}});
    insert(f, "PHartie_pret", {{"societate", kCompany}, {"ex_fin", kYear}});
    insert(f, "RAgenti", {{"societate", kCompany}, {"ex_fin", kYear}, {"agent", 6}, {"nume", kNobody},
                          {"prenume", kNobody}, {"utiliz", kNobody}, {"tip_agent", "A"}});
}

// `held` sent by `heldBy` in an open transaction, `meanwhile` by `meanwhileBy` on a connection of
// its own (it may wait for the first), then the first committed: each one's error, or empty.
std::pair<QString, QString> atOnce(TestDb& t, const QString& heldBy, const QString& held, const QString& meanwhileBy,
                                   const QString& meanwhile)
{
    Psql first(t, heldBy);
    if (!first.opened()) return {first.error(), {}};
    QString firstError = first.commit("BEGIN");
    firstError += first.commit(held);
    std::atomic<bool> done = false;
    QString error;
    std::thread second([&] {
        Psql c(t, meanwhileBy);
        error = c.opened() ? c.commit(meanwhile) : c.error();
        done = true;
    });
    // Until the second statement waits for the first transaction, or is through without waiting.
    QElapsedTimer clock;
    clock.start();
    while (!done && !testsupport::someoneWaits(t.fixture()) && clock.elapsed() < 20000) QThread::msleep(20);
    firstError += first.commit("COMMIT");
    second.join();
    return {firstError, error};
}

// Beside arrange(), for what one row names, all of the agent's client 1 (each of 238 but invoice
// 8): the agent's order 5, invoiced by his invoice 5, unpaid; invoice 6 paid twice over by
// payments 10 and 11; invoice 8 (100) paid by payment 7 (338); invoice 9 given 150 by payment 12;
// payment 8 of 238 settling nothing yet.
values::Record paymentKey(int number)
{
    return {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"}, {"data_doc", kDay}, {"serie_doc", "P"},
            {"nr_doc", QString::number(number)}};
}

values::Record paymentPart(int payment, int invoice, double sum)
{
    values::Record part = paymentKey(payment);
    part.insert("fdata_doc", kDay);
    part.insert("fserie_doc", "F");
    part.insert("fnr_doc", QString::number(invoice));
    part.insert("suma", sum);
    return part;
}

void arrangeWhatRowsName(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    insert(f, "Comenzi", document(5, kAgent, false));
    for (const auto& [number, total, paid, agent] : {std::tuple{5, 238, "N", "1"}, std::tuple{6, 238, "D", ""},
                                                     std::tuple{8, 100, "D", ""}, std::tuple{9, 238, "N", ""}}) {
        const values::Record key = {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                    {"nr_doc", QString::number(number)}};
        values::Record header = key;
        header.insert({{"client", "1"}, {"agent", agent}, {"soc_fact", kCompany}, {"valoare", total}, {"total", total},
                       {"plata", paid}});
        insert(f, "RFacturi", header);
        values::Record line = key;
        line.insert({{"nr_crt", 1}, {"cantitate", 1}, {"valoare", total}, {"pret", total}});
        insert(f, "RFacturi_poz", line);
    }
    values::Record link = {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                           {"nr_doc", "5"}, {"data_com", kDay}, {"nr_com", 5}};
    insert(f, "RFacturi_ref", link);
    db::Query(f, "UPDATE Comenzi SET factura='D' WHERE nr_com=5").exec();
    for (const auto& [number, value] : {std::pair{7, 338}, std::pair{8, 238}, std::pair{10, 238}, std::pair{11, 238},
                                        std::pair{12, 150}}) {
        values::Record payment = paymentKey(number);
        payment.insert({{"client", "1"}, {"valoare", value}});
        insert(f, "RPlati", payment);
    }
    for (const auto& [payment, invoice, sum] : {std::tuple{7, 8, 100.0}, std::tuple{10, 6, 238.0}, std::tuple{11, 6, 238.0},
                                                std::tuple{12, 9, 150.0}})
        insert(f, "RPlati_ref", paymentPart(payment, invoice, sum));
}

// What is broken, read as the owner: a row naming one that is not there, a payment of another
// client than an invoice it settles, a paid flag other than its parts give, an order marked
// invoiced that no invoice bills.
QStringList brokenRows(QSqlDatabase f)
{
    db::Query q(f, QStringLiteral(
        "SELECT 'part without payment' FROM RPlati_ref r WHERE NOT EXISTS (SELECT 1 FROM RPlati p WHERE p.societate = r.societate "
        "  AND p.ex_fin = r.ex_fin AND p.tip = r.tip AND p.data_doc = r.data_doc AND p.serie_doc = r.serie_doc AND p.nr_doc = r.nr_doc) "
        "UNION ALL SELECT 'part without invoice' FROM RPlati_ref r WHERE NOT EXISTS (SELECT 1 FROM RFacturi x "
        "  WHERE x.societate = r.societate AND x.data_doc = r.fdata_doc AND x.serie_doc = r.fserie_doc AND x.nr_doc = r.fnr_doc) "
        "UNION ALL SELECT 'line without invoice' FROM RFacturi_poz l WHERE NOT EXISTS (SELECT 1 FROM RFacturi x "
        "  WHERE x.societate = l.societate AND x.ex_fin = l.ex_fin AND x.data_doc = l.data_doc AND x.serie_doc = l.serie_doc "
        "  AND x.nr_doc = l.nr_doc) "
        "UNION ALL SELECT 'link without invoice' FROM RFacturi_ref l WHERE NOT EXISTS (SELECT 1 FROM RFacturi x "
        "  WHERE x.societate = l.societate AND x.ex_fin = l.ex_fin AND x.data_doc = l.data_doc AND x.serie_doc = l.serie_doc "
        "  AND x.nr_doc = l.nr_doc) "
        "UNION ALL SELECT 'link without order' FROM RFacturi_ref l WHERE NOT EXISTS (SELECT 1 FROM Comenzi o "
        "  WHERE o.societate = l.societate AND o.data_com = l.data_com AND o.nr_com = l.nr_com) "
        "UNION ALL SELECT 'payment of another client, ' || p.nr_doc FROM RPlati_ref r JOIN RPlati p ON p.societate = r.societate "
        "  AND p.ex_fin = r.ex_fin AND p.tip = r.tip AND p.data_doc = r.data_doc AND p.serie_doc = r.serie_doc AND p.nr_doc = r.nr_doc "
        "  JOIN RFacturi x ON x.societate = r.societate AND x.data_doc = r.fdata_doc AND x.serie_doc = r.fserie_doc "
        "  AND x.nr_doc = r.fnr_doc WHERE coalesce(trim(p.client), '') <> coalesce(trim(x.client), '') "
        "UNION ALL SELECT 'paid flag, invoice ' || x.nr_doc FROM RFacturi x WHERE coalesce(trim(x.plata), 'N') <> "
        "  CASE WHEN (SELECT count(*) FROM RPlati_ref r WHERE r.societate = x.societate AND r.fdata_doc = x.data_doc "
        "               AND r.fserie_doc = x.serie_doc AND r.fnr_doc = x.nr_doc) > 0 "
        "        AND (SELECT sum(round(r.suma * 100)) FROM RPlati_ref r WHERE r.societate = x.societate AND r.fdata_doc = x.data_doc "
        "               AND r.fserie_doc = x.serie_doc AND r.fnr_doc = x.nr_doc) >= round(x.total * 100) THEN 'D' ELSE 'N' END "
        "UNION ALL SELECT 'order invoiced without an invoice, ' || o.nr_com FROM Comenzi o WHERE trim(o.factura) = 'D' "
        "  AND NOT EXISTS (SELECT 1 FROM RFacturi_ref l WHERE l.societate = o.societate AND l.data_com = o.data_com "
        "                  AND l.nr_com = o.nr_com)"));
    QStringList out;
    for (q.exec(); q.next();) out << q.text(0);
    return out;
}

// The rule a statement is held to, which the program answers too.
enum class Rule {
    Header,     // change or delete an offer's or order's header (the register's "Salvare"/"Stergere")
    Rows,       // write a technology row, further row or second row (a sheet's "Salvare"/"Stergere")
    ReadDoc,    // read a document in the register
    Party,      // read a client or contact of an agent code
    PartyWrite, // change a client, prospect or client's contact (the register `side` names)
    Supervisor, // change a client's or prospect's type or commission tick
    HubMark,    // the hub's "to invoice" tick of a finished order
    ProspectContact, // a prospect's contact saved, its prospect locked by an update to itself
    Invoice,    // change an invoice or its lines
    Stage,      // production's design (`side` "design") or production stage of an order, or its printed mark
    CreationDate, // change a client's creation date in its register
    ProspectDate, // save a stored prospect's creation date (`typed` "stored>saved", ISO dates or empty)
    NewRecord,  // a new client or prospect (`side` its table, or "conversion") with a type and tick
    ProfitRead, // the monthly profit report "5"
    ProfitWrite, // the monthly run, storing the month
    ReadInvoice, // read an invoice or its lines (the printing list, the hub's due invoices)
    Commission, // read or write the commission values (the commission window's runs)
    Company,    // change or delete a company (the companies window)
    Allocation, // the CRM hub's allocation view of the clients or prospects
    ServerOnly, // a rule no window lets the user reach; the server alone answers
};

// The program's answer for the user: the rules its windows and loaders apply.
bool programAllows(QSqlDatabase c, Rule rule, const QString& user, const QString& side, qint64 number,
                   const QString& agent, const QString& typed, bool expected)
{
    const values::Scope scope{kCompany, kYear};
    const crm::AgentMark mark = crm::userMark(c, scope, user);
    auto documentRow = [&] {
        db::Query q(c, QStringLiteral("SELECT validare_com, termen, utiliz FROM %1 WHERE societate=? AND ex_fin=? "
                                      "AND nr_com=?").arg(side));
        q.exec({kCompany, kYear, number});
        q.next();
        return std::tuple{q.value(0), q.value(1), q.text(2).trimmed()};
    };
    const documents::Side s = side == QLatin1String("Comenzi") ? documents::Side::Order : documents::Side::Offer;
    // The windows a user reaches from the CRM hub: the invoicing office's greys the registers.
    const std::optional<QString> access = accounts::accessCode(c, user);
    const QStringList greyed = crm::views::disabledButtons(crm::views::crmRole(user, access));
    // The main window opens the CRM hub, production, or neither.
    const MainWindowRights main = mainWindowRights(user, access.value_or(QString()));
    auto hubOpens = [&](const QString& table) {
        if (!main.crm) return false;
        static const QHash<QString, QString> button = {
            {"Oferte", "CmdOferte"},       {"Comenzi", "CmdComenzi"},    {"RClienti", "CmdClienti"},
            {"RProspecti", "CmdProspecti"}, {"RContacte", "CmdContacte"}, {"RContacte_prospecti", "CmdContacteProspecti"},
            {"hub", "CmdComenziTerminate"}, {"commission", "CmdComision"}, {"company", "CmdGeneral"},
            {"allocation", "CmdAlocare"}};
        return !greyed.contains(button.value(table));
    };
    const bool ownParty = !mark.ownOnly() || agent == mark.code;
    // Production lists the orders of every author, and their clients by name.
    const bool production = main.exec;
    switch (rule) {
    case Rule::Header:
    case Rule::Rows:
    case Rule::ReadDoc: {
        const auto [flag, term, author] = documentRow();
        const bool visible = !mark.ownOnly() || author == user;
        if (rule == Rule::ReadDoc)
            return (main.crm && visible) || (production && side == QLatin1String("Comenzi"));
        const bool validated = documents::storedValidated(s, flag, term);
        const documents::EditRights r = documents::editRights(s, validated, accounts::accessCode(c, user));
        return visible && hubOpens(side) && (rule == Rule::Header ? r.registerSave : r.sheetSave);
    }
    case Rule::Party: return (main.crm && ownParty) || (production && side == QLatin1String("RClienti"));
    case Rule::PartyWrite: return ownParty && hubOpens(side);
    case Rule::Supervisor: return ownParty && hubOpens(side) && crm::maySetSupervisorColumns(mark);
    case Rule::HubMark: return hubOpens(QStringLiteral("hub"));
    case Rule::ProspectContact: return ownParty && hubOpens(QStringLiteral("RContacte_prospecti"));
    case Rule::Invoice: {
        invoicing::LoadedInvoice inv;
        db::Query q(c, QStringLiteral("SELECT tiparit FROM RFacturi WHERE societate=? AND ex_fin=? AND nr_doc=?"));
        q.exec({kCompany, kYear, QString::number(number)});
        q.next();
        inv.header.insert(QStringLiteral("tiparit"), q.value(0));
        return !inv.printed();
    }
    case Rule::Stage: {
        const production::FrameAccess frames = production::frameAccess(access);
        return production && (side == QLatin1String("design") ? frames.design : frames.production);
    }
    case Rule::CreationDate: return ownParty && hubOpens(QStringLiteral("RClienti")) && crm::mayChangeCreationDate(mark);
    case Rule::ProspectDate: {
        const QStringList dates = typed.split('>');
        return ownParty && hubOpens(QStringLiteral("RProspecti")) &&
               crm::mayChangeProspectCreationDate(QDate::fromString(dates.value(0), Qt::ISODate),
                                                  QDate::fromString(dates.value(1), Qt::ISODate), QDate::currentDate());
    }
    case Rule::NewRecord: {
        if (!hubOpens(side == QLatin1String("RProspecti") ? side : QStringLiteral("RClienti")) || !ownParty) return false;
        // The clients' register keeps "Salvare" after "Adaugare" from an agent limited there.
        if (side == QLatin1String("RClienti") && mark.ownOnly()) return false;
        // The boxes are the supervisor's; a new record shows the register's values, a
        // conversion the prospect's as loaded.
        const QString registerValues = schema::serverrules::newRecordValue(QStringLiteral("tip_client")) + '|' +
                                       schema::serverrules::newRecordValue(QStringLiteral("comisionare"));
        return crm::maySetSupervisorColumns(mark) || side == QLatin1String("conversion") || typed == registerValues;
    }
    case Rule::ReadInvoice: {
        // The printing list shows an agent limited there the invoices of his code, the hub's due
        // invoices and a client's statement those of his clients.
        db::Query q(c, QStringLiteral("SELECT f.agent, k.agent FROM RFacturi f LEFT JOIN RClienti k ON k.societate=f.societate "
                                      "AND k.ex_fin=f.ex_fin AND k.client=f.client WHERE f.societate=? AND f.ex_fin=? "
                                      "AND f.nr_doc=?"));
        q.exec({kCompany, kYear, QString::number(number)});
        q.next();
        return main.crm && (!mark.ownOnly() || q.text(0).trimmed() == mark.code || q.text(1).trimmed() == mark.code);
    }
    case Rule::Commission: return hubOpens(QStringLiteral("commission"));
    case Rule::Company: return hubOpens(QStringLiteral("company"));
    case Rule::Allocation: return hubOpens(QStringLiteral("allocation"));
    case Rule::ProfitRead: return !profit::monthlyRefusal(user, access);
    case Rule::ProfitWrite: return profit::profitRights(user, access).supervisor;
    case Rule::ServerOnly: return expected;
    }
    return false;
}

// The arrangement a table of cases shares (each of its statements is rolled back): made at its
// first row, with `more` after arrange(), and kept until the program ends. False when making it
// failed.
bool arrangedOnce(TestDb*& t, const std::function<void(TestDb&)>& more = {})
{
    static std::vector<std::unique_ptr<TestDb>> kept;
    if (t) return true;
    if (kept.empty()) qAddPostRoutine([] { kept.clear(); });
    kept.push_back(std::make_unique<TestDb>());
    t = kept.back().get();
    arrange(*t);
    if (more) more(*t);
    return !QTest::currentTestFailed();
}

// The markers' schemas, as SQL: a text array.
QString markerSchemas()
{
    QStringList names;
    for (const schema::serverrules::Marker& m : schema::serverrules::markers()) names << "'" + m.schema + "'";
    return "ARRAY[" + names.join(',') + "]";
}

QString where(qint64 number)
{
    return QStringLiteral(" WHERE societate='S1' AND ex_fin='2030' AND nr_com=%1").arg(number);
}

}  // namespace

class TstServerRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KAVRO_TEST_PG").isEmpty()) QSKIP("the embedded database keeps the rules in the program");
        testsupport::isolateUserFolders();
    }
    void statements_data();
    void statements();
    void readOncePerStatement();
    void marksFollowedAtOnce_data();
    void marksFollowedAtOnce();
    void marksHeldWhileTheirTableIsEmpty();
    void markersFollowRightsAndMarks_data();
    void markersFollowRightsAndMarks();
    void loginHoldingMarkersIsRemoved();
    void keptPlansFollowTheMarker();
    void refusalShowsTheWindowsMessage();
    void agentsConversionKeepsTheProspectsValues();
    void conversionReadsItsProspectAlone();
    void invoicingAndCommissionsWorkForTheirUsers();
    void agentsInvoiceMovesWithWhatNamesIt();
    void agentsSavesReachWhatHisRulesHide();
    void whatRowsNameStaysWholeForTwoAtOnce_data();
    void whatRowsNameStaysWholeForTwoAtOnce();
    void olderPaymentTakesItsInvoicesClientAtInstall();
    void strayRowsStayAndAreToldAtInstall();
    void manyInvoicesWrittenHoldFewMarks();
    void ordersKeepTheirClientsAgent();
    void ordersKeepTheirClientsAgentAtOnce_data();
    void ordersKeepTheirClientsAgentAtOnce();
    void holdersKeepTheirClientAtOnce_data();
    void holdersKeepTheirClientAtOnce();
    void clientWithHoldersIsKept_data();
    void clientWithHoldersIsKept();
    void companyWithHiddenRowsIsKept();
    void wholeRegistersInOneTransaction();
    void invoicesCostTheAgentsOwnRows();
    void paymentsCostTheAgentsOwnRows();
    void numbersCountEveryRow_data();
    void numbersCountEveryRow();
    void versionFollowsTheRulesText();
    void tablesKeepTheirWriters_data();
    void tablesKeepTheirWriters();
    void stagesAndCountersStayClosed_data();
    void stagesAndCountersStayClosed();
    void paymentsKeptAsTheirInvoices_data();
    void paymentsKeptAsTheirInvoices();
    void loginWithoutRightReadsWhatTheLogInNeeds();
    void everyTableHasItsWriters();
};

void TstServerRules::statements_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("side");    // the document's header table
    QTest::addColumn<qint64>("number");   // its number, or the invoice's
    QTest::addColumn<QString>("agent");   // the party's agent code
    QTest::addColumn<bool>("allowed");    // what the windows do
    QTest::addColumn<QString>("message"); // what a refusal says; empty: a row policy hid the row
    QTest::addColumn<QString>("typed");   // a new record's type and tick, "type|tick"

    const QString offerMsg = schema::serverrules::kOfferValidated, orderMsg = schema::serverrules::kOrderValidated;
    const QString printed = schema::serverrules::kPrintedInvoice;
    const QString office = schema::serverrules::kOfficeMayNot.arg(kOffice);
    const QString supervisor = schema::serverrules::kSupervisorColumns;
    const QString noRights = schema::serverrules::kNoRegisterRights;
    const QString profitWhere = QStringLiteral(" WHERE societate='S1' AND ex_fin='2030' AND luna=3");
    const QString profitSel = "SELECT 1 FROM Profit_lunar" + profitWhere;
    const QString profitDel = "DELETE FROM Profit_lunar" + profitWhere;
    const QString profitUpd = "UPDATE Profit_lunar SET societate=societate" + profitWhere;
    struct Row {
        const char* name;
        QString user;
        QString sql;
        Rule rule;
        QString side;
        qint64 number;
        QString agent;
        bool allowed;
        QString message;
        QString typed = {};
    };
    const QString O = QStringLiteral("Oferte"), C = QStringLiteral("Comenzi"), K = QStringLiteral("RClienti"),
                  P = QStringLiteral("RProspecti");
    auto upd = [](const QString& t, qint64 n, const QString& set = QStringLiteral("denumire='Alta'")) {
        return QStringLiteral("UPDATE %1 SET %2").arg(t, set) + where(n);
    };
    auto del = [](const QString& t, qint64 n) { return QStringLiteral("DELETE FROM %1").arg(t) + where(n); };
    auto sel = [](const QString& t, qint64 n) { return QStringLiteral("SELECT 1 FROM %1").arg(t) + where(n); };
    const QString client = QStringLiteral("SELECT 1 FROM RClienti WHERE societate='S1' AND ex_fin='2030' AND client='%1'");
    const QString clientUpd =
        QStringLiteral("UPDATE RClienti SET denumire='Alt nume' WHERE societate='S1' AND ex_fin='2030' AND client='%1'");
    const QString contact = QStringLiteral("SELECT 1 FROM RContacte WHERE societate='S1' AND ex_fin='2030' AND client='%1'");
    const QString allocated =
        QStringLiteral("SELECT 1 FROM kavro_alocare_%1 WHERE societate='S1' AND ex_fin='2030' AND client='%2'");
    const QString invoiceUpd = QStringLiteral("UPDATE RFacturi SET data_scad='2030-05-01' WHERE societate='S1' AND nr_doc='%1'");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString prospectDate = QStringLiteral(
        "UPDATE RProspecti SET data_eliberarii='%1' WHERE societate='S1' AND ex_fin='2030' AND client='%2'");
    const QString lineUpd = QStringLiteral("UPDATE RFacturi_poz SET denumire='Alta' WHERE societate='S1' AND nr_doc='%1'");
    const QString shadowed = QStringLiteral(
        "CREATE TEMP TABLE oferte (LIKE public.oferte); CREATE TEMP TABLE comenzi (LIKE public.oferte); "
        "CREATE TEMP TABLE rfacturi (societate text, ex_fin text, data_doc date, serie_doc text, nr_doc text, tiparit text); "
        "SET LOCAL search_path = pg_temp, public; ");
    const QString commission = schema::serverrules::kCommissionValues;
    const QString companyRecord = schema::serverrules::kCompanyRecord;
    const QString companyBack = schema::serverrules::kCompanyBack.arg(kCompany);
    const QString company = QStringLiteral("UPDATE RSocietati SET %1 WHERE societate='S1'");
    const QString denied = kColumnDenied;
    // A conversion as the program sends it: the prospect written (%1) and named (%2), then the
    // client with a type and tick (%3).
    const QString conversion = QStringLiteral(
        "UPDATE RProspecti SET client=client WHERE societate='S1' AND ex_fin='2030' AND client='%1'; "
        "SELECT set_config('kavro.prospect_convertit', '%2', true); "
        "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
        "VALUES ('S1', '2030', '9', 'X', '1', '%3')");
    const QString lineIns = QStringLiteral("INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, pret) "
                                           "VALUES ('S1', '2030', '2030-03-01', 'F', '%1', 2, 100)");
    const Row table[] = {
        // A validated document: the header refused but an order's to a supervisor.
        {"agent changes his validated offer", kAgent, upd(O, 1), Rule::Header, O, 1, {}, false, offerMsg},
        {"agent deletes his validated order", kAgent, del(C, 1), Rule::Header, C, 1, {}, false, orderMsg},
        {"agent changes his open offer", kAgent, upd(O, 3), Rule::Header, O, 3, {}, true, {}},
        {"agent sets his offer's totals on a validated one", kAgent, upd(O, 1, "pret_com=1"), Rule::Header, O, 1, {}, false, offerMsg},
        {"supervisor changes a validated offer", kChief, upd(O, 1), Rule::Header, O, 1, {}, false, offerMsg},
        {"supervisor changes a validated order", kChief, upd(C, 2), Rule::Header, C, 2, {}, true, {}},
        {"supervisor deletes a validated order", kChief, del(C, 2), Rule::Header, C, 2, {}, true, {}},
        {"ADMIN deletes a validated offer", kAdmin, del(O, 2), Rule::Header, O, 2, {}, false, offerMsg},
        {"ADMIN unticks a validated order", kAdmin, upd(C, 1, "validare_com='0'"), Rule::Header, C, 1, {}, true, {}},
        {"invoicing office changes a validated order", kOffice, upd(C, 1), Rule::Header, C, 1, {}, false, office},
        // A validated document's key is held as its columns are; a lock (a key column set to
        // itself, as a save takes first) stays open.
        {"agent renumbers his validated order", kAgent, upd(C, 1, "nr_com=91"), Rule::ServerOnly, C, 1, {}, false, orderMsg},
        {"ADMIN moves a validated offer to another day", kAdmin, upd(O, 1, "data_com='2030-02-02'"), Rule::ServerOnly, O, 1, {},
         false, offerMsg},
        {"agent's save locks his validated offer", kAgent, upd(O, 1, "data_com=data_com"), Rule::ServerOnly, O, 1, {}, true, {}},
        // Columns of production and invoicing stay open on a validated order.
        {"invoicing office marks a validated order invoiced", kOffice, upd(C, 1, "factura='D'"), Rule::ServerOnly, C, 1, {}, true, {}},
        // Rows of a validated document: refused to everyone.
        {"agent changes the row of his validated offer", kAgent, upd("Oferte_TIP", 1, "pret=1"), Rule::Rows, O, 1, {}, false, offerMsg},
        {"agent deletes the finishing of his validated order", kAgent, del("Comenzi_TIP_fin", 1), Rule::Rows, C, 1, {}, false, orderMsg},
        {"agent adds a row to his validated order", kAgent,
         "INSERT INTO Comenzi_TAM (societate, ex_fin, data_com, nr_com) VALUES ('S1', '2030', '2030-03-01', 1)",
         Rule::Rows, C, 1, {}, false, orderMsg},
        {"supervisor changes a validated order's row", kChief, upd("Comenzi_TIP", 2, "pret=1"), Rule::Rows, C, 2, {}, false, orderMsg},
        {"ADMIN deletes a validated offer's row", kAdmin, del("Oferte_TIP", 1), Rule::Rows, O, 1, {}, false, offerMsg},
        {"agent changes the row of his open order", kAgent, upd("Comenzi_TIP", 3, "pret=1"), Rule::Rows, C, 3, {}, true, {}},
        {"agent moves his open order's row into his validated one", kAgent, upd("Comenzi_TIP", 3, "nr_com=1"),
         Rule::ServerOnly, C, 3, {}, false, orderMsg},
        {"agent moves his validated order's row into his open one", kAgent, upd("Comenzi_TIP", 1, "nr_com=3"),
         Rule::ServerOnly, C, 1, {}, false, orderMsg},
        {"agent changes a validated order's invoicing company", kAgent, upd("Comenzi_supliment", 1, "soc_fact='S2'"),
         Rule::Header, C, 1, {}, false, orderMsg},
        {"supervisor changes a validated order's invoicing company", kChief, upd("Comenzi_supliment", 1, "soc_fact='S2'"),
         Rule::Header, C, 1, {}, true, {}},
        // An agent limited to his own: another's documents and their rows he neither reads nor changes.
        {"agent reads another agent's offer", kAgent, sel(O, 2), Rule::ReadDoc, O, 2, {}, false, {}},
        {"agent reads another agent's order row", kAgent, sel("Comenzi_TIP", 2), Rule::ReadDoc, C, 2, {}, false, {}},
        {"agent reads his own order", kAgent, sel(C, 1), Rule::ReadDoc, C, 1, {}, true, {}},
        {"agent deletes another agent's validated order", kAgent, del(C, 2), Rule::Header, C, 2, {}, false, {}},
        {"agent takes another agent's order", kAgent,
         "UPDATE Comenzi SET utiliz='" + kAgent + "'" + where(2), Rule::Header, C, 2, {}, false, {}},
        {"agent gives his open offer to another", kAgent,
         "UPDATE Oferte SET utiliz='" + kOther + "'" + where(3), Rule::ServerOnly, O, 3, {}, false, db::kNotYoursMessage},
        {"supervisor reads another agent's offer", kChief, sel(O, 2), Rule::ReadDoc, O, 2, {}, true, {}},
        {"invoicing office reads an agent's order", kOffice, sel(C, 2), Rule::ReadDoc, C, 2, {}, true, {}},
        // Parties and contacts: an agent limited to his own sees and changes his agent code's.
        {"agent reads his client", kAgent, client.arg("1"), Rule::Party, {}, 0, "1", true, {}},
        {"agent reads another agent's client", kAgent, client.arg("2"), Rule::Party, {}, 0, "2", false, {}},
        {"agent reads a free client", kAgent, client.arg("3"), Rule::Party, {}, 0, "liber", false, {}},
        {"agent updates another agent's client", kAgent, clientUpd.arg("2"), Rule::PartyWrite, K, 0, "2", false, {}},
        {"agent updates his client", kAgent, clientUpd.arg("1"), Rule::PartyWrite, K, 0, "1", true, {}},
        {"agent reads another agent's contact", kAgent, contact.arg("2"), Rule::Party, {}, 0, "2", false, {}},
        {"agent moves his client to another agent", kAgent,
         "UPDATE RClienti SET agent='2' WHERE societate='S1' AND ex_fin='2030' AND client='1'", Rule::ServerOnly, {}, 0,
         {}, false, db::kNotYoursMessage},
        {"agent adds a client of another agent", kAgent,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '2', 'F', '1')",
         Rule::ServerOnly, {}, 0, {}, false, schema::serverrules::kNewClientByAgent},
        {"agent adds a prospect of another agent", kAgent,
         "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '2', 'F', '1')",
         Rule::ServerOnly, {}, 0, {}, false, db::kNotYoursMessage},
        {"supervisor updates an agent's client", kChief, clientUpd.arg("2"), Rule::PartyWrite, K, 0, "2", true, {}},
        {"ADMIN reads a free client", kAdmin, client.arg("3"), Rule::Party, {}, 0, "liber", true, {}},
        {"invoicing office reads an agent's contact", kOffice, contact.arg("2"), Rule::Party, {}, 0, "2", true, {}},
        // The invoicing office: its hub greys the registers of parties, clients' contacts, offers
        // and orders; it invoices orders, ticks them to invoice and keeps prospects' contacts.
        {"invoicing office changes an open order", kOffice, upd(C, 3), Rule::Header, C, 3, {}, false, office},
        {"invoicing office deletes an open offer", kOffice, del(O, 3), Rule::Header, O, 3, {}, false, office},
        {"invoicing office adds a row to an open order", kOffice,
         "INSERT INTO Comenzi_TAM (societate, ex_fin, data_com, nr_com) VALUES ('S1', '2030', '2030-03-01', 3)",
         Rule::Rows, C, 3, {}, false, office},
        {"invoicing office changes an open order's invoicing company", kOffice, upd("Comenzi_supliment", 3, "soc_fact='S2'"),
         Rule::Header, C, 3, {}, false, office},
        {"invoicing office ticks an order to invoice", kOffice, upd(C, 3, "de_facturat='D'"), Rule::HubMark, C, 3, {}, true, {}},
        {"invoicing office renames a client", kOffice, clientUpd.arg("3"), Rule::PartyWrite, K, 0, "liber", false, office},
        {"invoicing office adds a client", kOffice,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES ('S1', '2030', '9', 'X', 'liber')",
         Rule::PartyWrite, K, 0, "liber", false, office},
        {"invoicing office deletes a client's contact", kOffice,
         "DELETE FROM RContacte WHERE societate='S1' AND ex_fin='2030' AND client='3'", Rule::PartyWrite,
         "RContacte", 0, "liber", false, office},
        {"invoicing office renames a prospect", kOffice,
         "UPDATE RProspecti SET denumire='Alt nume' WHERE societate='S1' AND ex_fin='2030' AND client='3'",
         Rule::PartyWrite, P, 0, "liber", false, office},
        {"invoicing office locks a prospect for its contact", kOffice,
         "UPDATE RProspecti SET client=client WHERE societate='S1' AND ex_fin='2030' AND client='3'",
         Rule::ProspectContact, {}, 0, "liber", true, {}},
        {"invoicing office adds a prospect's contact", kOffice,
         "INSERT INTO RContacte_prospecti (societate, ex_fin, agent, client, data_crt, nr_crt) "
         "VALUES ('S1', '2030', '0', '3', '2030-03-01', 2)",
         Rule::ProspectContact, {}, 0, "liber", true, {}},
        // A client's or prospect's type and commission tick: a supervisor's mark, or none.
        {"agent makes his client an agency", kAgent,
         "UPDATE RClienti SET tip_client='A' WHERE societate='S1' AND ex_fin='2030' AND client='1'", Rule::Supervisor, K, 0,
         "1", false, supervisor},
        {"agent takes his client out of the commissions", kAgent,
         "UPDATE RClienti SET comisionare='0', denumire='Alt nume' WHERE societate='S1' AND ex_fin='2030' AND client='1'",
         Rule::Supervisor, K, 0, "1", false, supervisor},
        {"agent makes his prospect an agency", kAgent,
         "UPDATE RProspecti SET tip_client='A' WHERE societate='S1' AND ex_fin='2030' AND client='1'", Rule::Supervisor, P, 0,
         "1", false, supervisor},
        {"agent saves his client's type as it was", kAgent,
         "UPDATE RClienti SET tip_client='F', comisionare='1', denumire='Alt nume' WHERE societate='S1' AND ex_fin='2030' "
         "AND client='1'",
         Rule::PartyWrite, K, 0, "1", true, {}},
        {"supervisor makes an agent's client an agency", kChief,
         "UPDATE RClienti SET tip_client='A' WHERE societate='S1' AND ex_fin='2030' AND client='2'", Rule::Supervisor, K, 0,
         "2", true, {}},
        {"ADMIN without a mark takes a client out of the commissions", kAdmin,
         "UPDATE RClienti SET comisionare='0' WHERE societate='S1' AND ex_fin='2030' AND client='3'", Rule::Supervisor, K,
         0, "liber", true, {}},
        // A printed invoice's header and lines never change.
        {"invoicing office changes a printed invoice", kOffice, invoiceUpd.arg("1"), Rule::Invoice, {}, 1, {}, false, printed},
        {"ADMIN deletes a printed invoice's line", kAdmin,
         "DELETE FROM RFacturi_poz WHERE societate='S1' AND nr_doc='1'", Rule::Invoice, {}, 1, {}, false, printed},
        {"supervisor changes a printed invoice's line", kChief, lineUpd.arg("1"), Rule::Invoice, {}, 1, {}, false, printed},
        {"ADMIN unmarks a printed invoice", kAdmin, invoiceUpd.arg("1").replace("data_scad='2030-05-01'", "tiparit='N'"),
         Rule::Invoice, {}, 1, {}, false, printed},
        {"ADMIN renumbers a printed invoice", kAdmin, invoiceUpd.arg("1").replace("data_scad='2030-05-01'", "nr_doc='91'"),
         Rule::ServerOnly, {}, 1, {}, false, printed},
        {"invoicing office locks a printed invoice", kOffice, invoiceUpd.arg("1").replace("data_scad='2030-05-01'", "data_doc=data_doc"),
         Rule::ServerOnly, {}, 1, {}, true, {}},
        {"invoicing office changes an invoice not printed", kOffice, invoiceUpd.arg("2"), Rule::Invoice, {}, 2, {}, true, {}},
        {"invoicing office changes a line not printed", kOffice, lineUpd.arg("2"), Rule::Invoice, {}, 2, {}, true, {}},
        {"invoicing office adds a line to a printed invoice", kOffice, lineIns.arg("1"), Rule::Invoice, {}, 1, {}, false, printed},
        {"invoicing office adds a line to an invoice not printed", kOffice, lineIns.arg("2"), Rule::Invoice, {}, 2, {}, true, {}},
        {"invoicing office moves a line into a printed invoice", kOffice,
         "UPDATE RFacturi_poz SET nr_doc='1' WHERE societate='S1' AND nr_doc='2'", Rule::ServerOnly, {}, 2, {}, false, printed},
        {"invoicing office moves a printed invoice's line out", kOffice,
         "UPDATE RFacturi_poz SET nr_doc='2' WHERE societate='S1' AND nr_doc='1'", Rule::ServerOnly, {}, 1, {}, false, printed},
        {"invoicing office moves a printed invoice's line to another day", kOffice,
         "UPDATE RFacturi_poz SET data_doc='2030-03-02' WHERE societate='S1' AND nr_doc='1'", Rule::ServerOnly, {}, 1, {}, false,
         printed},
        {"invoicing office moves an invoice not printed to another day, its line with it", kOffice,
         invoiceUpd.arg("2").replace("data_scad='2030-05-01'", "data_doc='2030-03-02'") +
             "; SELECT 1 FROM RFacturi_poz WHERE societate='S1' AND nr_doc='2' AND data_doc='2030-03-02'",
         Rule::ServerOnly, {}, 2, {}, true, {}},
        // Empty tables of the login's own, named as the rules' and found first, change nothing.
        {"invoicing office with tables of his own changes a printed invoice's line", kOffice, shadowed + lineUpd.arg("1"),
         Rule::ServerOnly, {}, 1, {}, false, printed},
        {"agent with tables of his own changes the row of his validated offer", kAgent,
         shadowed + upd("Oferte_TIP", 1, "pret=1"), Rule::ServerOnly, O, 1, {}, false, offerMsg},
        {"agent with tables of his own changes a validated order's invoicing company", kAgent,
         shadowed + upd("Comenzi_supliment", 1, "soc_fact='S2'"), Rule::ServerOnly, C, 1, {}, false, orderMsg},
        {"invoicing office's payment marks a printed invoice paid", kOffice,
         "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client) "
         "VALUES ('S1', '2030', 'OP', '2030-03-01', 'P', '8', 100, '1'); "
         "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, fserie_doc, fnr_doc, suma) "
         "VALUES ('S1', '2030', 'OP', '2030-03-01', 'P', '8', '2030-03-01', 'F', '1', 100); "
         "UPDATE RFacturi SET plata='D' WHERE societate='S1' AND nr_doc='1'", Rule::ServerOnly, {}, 1, {}, true, {}},
        // Rights "D" and "P" reach production only: the orders and their clients' names; of an
        // order the stages their frames open. A login without rights reaches nothing.
        {"designer reads an agent's order", kDesigner, sel(C, 2), Rule::ReadDoc, C, 2, {}, true, {}},
        {"designer reads an order's row", kDesigner, sel("Comenzi_TIP", 2), Rule::ReadDoc, C, 2, {}, true, {}},
        {"designer reads an offer", kDesigner, sel(O, 3), Rule::ReadDoc, O, 3, {}, false, {}},
        {"production reads an agent's client", kWorker, client.arg("2"), Rule::Party, "RClienti", 0, "2", true, {}},
        {"production reads a prospect", kWorker,
         "SELECT 1 FROM RProspecti WHERE societate='S1' AND ex_fin='2030' AND client='1'", Rule::Party, "RProspecti", 0,
         "1", false, {}},
        {"designer reads a client's contact", kDesigner, contact.arg("1"), Rule::Party, "RContacte", 0, "1", false, {}},
        {"designer ends the design of a validated order", kDesigner, upd(C, 1, "validare_des='1', data_design_sf='2030-03-05'"),
         Rule::Stage, "design", 1, {}, true, {}},
        {"designer ends its production", kDesigner, upd(C, 1, "validare_exe='1'"), Rule::Stage, "production", 1, {}, false,
         noRights.arg(kDesigner)},
        {"production ends the production of a validated order", kWorker, upd(C, 1, "validare_exe='1'"), Rule::Stage,
         "production", 1, {}, true, {}},
        {"production marks an order's sheet printed", kWorker, upd("Comenzi_supliment", 1, "tiparit='D'"), Rule::Stage,
         "production", 1, {}, true, {}},
        {"production renames an open order", kWorker, upd(C, 3), Rule::Header, C, 3, {}, false, noRights.arg(kWorker)},
        {"production changes an open order's row", kWorker, upd("Comenzi_TIP", 3, "pret=1"), Rule::Rows, C, 3, {}, false,
         noRights.arg(kWorker)},
        {"designer renames a client", kDesigner, clientUpd.arg("1"), Rule::PartyWrite, K, 0, "1", false,
         noRights.arg(kDesigner)},
        {"production adds a client", kWorker,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES ('S1', '2030', '9', 'X', 'liber')",
         Rule::PartyWrite, K, 0, "liber", false, noRights.arg(kWorker)},
        {"login without rights reads an order", kNobody, sel(C, 3), Rule::ReadDoc, C, 3, {}, false, {}},
        {"login without rights reads a client", kNobody, client.arg("3"), Rule::Party, "RClienti", 0, "liber", false, {}},
        {"login without rights ends a design", kNobody, upd(C, 3, "validare_des='1'"), Rule::Stage, "design", 3, {}, false,
         {}},
        {"login without rights adds a prospect", kNobody,
         "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent) VALUES ('S1', '2030', '9', 'X', 'liber')",
         Rule::PartyWrite, P, 0, "liber", false, noRights.arg(kNobody)},
        {"login without rights adds a prospect's contact", kNobody,
         "INSERT INTO RContacte_prospecti (societate, ex_fin, agent, client, data_crt, nr_crt) "
         "VALUES ('S1', '2030', '0', '3', '2030-03-01', 2)",
         Rule::ProspectContact, {}, 0, "liber", false, noRights.arg(kNobody)},
        // A client's creation date: not an agent's limited to his own.
        {"agent changes his client's creation date", kAgent, clientUpd.arg("1").replace("denumire='Alt nume'",
                                                                                         "data_eliberarii='2030-01-02'"),
         Rule::CreationDate, {}, 0, "1", false, schema::serverrules::kCreationDateFixed},
        {"supervisor changes a client's creation date", kChief, clientUpd.arg("1").replace("denumire='Alt nume'",
                                                                                            "data_eliberarii='2030-01-02'"),
         Rule::CreationDate, {}, 0, "1", true, {}},
        // A prospect's creation date: fixed once stored, an empty one filled with today's date
        // (the prospects of the fixture have none).
        {"agent fills his prospect's empty creation date with today", kAgent, prospectDate.arg(today, "1"),
         Rule::ProspectDate, {}, 0, "1", true, {}, ">" + today},
        {"supervisor fills a prospect's empty creation date with another day", kChief,
         prospectDate.arg("2030-01-02", "2"), Rule::ProspectDate, {}, 0, "2", false,
         schema::serverrules::kProspectCreationDateFixed, ">2030-01-02"},
        {"ADMIN changes a prospect's stored creation date", kAdmin,
         prospectDate.arg(today, "3") + "; " + prospectDate.arg("2030-01-02", "3"), Rule::ProspectDate, {}, 0, "liber",
         false, schema::serverrules::kProspectCreationDateFixed, today + ">2030-01-02"},
        {"supervisor empties a prospect's stored creation date", kChief,
         prospectDate.arg(today, "2") + "; " + prospectDate.arg(today, "2").replace("'" + today + "'", "NULL"),
         Rule::ProspectDate, {}, 0, "2", false, schema::serverrules::kProspectCreationDateFixed, today + ">"},
        {"agent saves his prospect's stored creation date as it was", kAgent,
         prospectDate.arg(today, "1") + "; " + prospectDate.arg(today, "1"), Rule::ProspectDate, {}, 0, "1", true, {},
         today + ">" + today},
        // A new client's or prospect's type and tick, as the register gives them to an agent.
        {"agent adds a prospect", kAgent,
         "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '1', 'F', '1')",
         Rule::NewRecord, P, 0, "1", true, {}, "F|1"},
        {"agent adds a prospect as an agency", kAgent,
         "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '1', 'A', '1')",
         Rule::NewRecord, P, 0, "1", false, supervisor, "A|1"},
        {"agent adds a client", kAgent,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '1', 'F', '1')",
         Rule::NewRecord, K, 0, "1", false, schema::serverrules::kNewClientByAgent, "F|1"},
        {"agent adds a client out of the commissions", kAgent,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '1', 'F', '0')",
         Rule::NewRecord, K, 0, "1", false, supervisor, "F|0"},
        {"agent gives a new client a prospect's values without converting it", kAgent,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '1', 'A', '0')",
         Rule::NewRecord, K, 0, "1", false, supervisor, "A|0"},
        {"agent converts his prospect", kAgent, conversion.arg("4", "4", "A', '0"), Rule::NewRecord, "conversion", 0, "1",
         true, {}, "A|0"},
        // The conversion names its prospect; only one the transaction wrote counts, with its values.
        {"agent converts his prospect into a client of other values", kAgent, conversion.arg("4", "4", "A', '1"),
         Rule::ServerOnly, {}, 0, "1", false, supervisor},
        {"agent names another prospect than the one he wrote", kAgent, conversion.arg("4", "1", "A', '0"),
         Rule::ServerOnly, {}, 0, "1", false, supervisor},
        {"agent names his prospect without writing it", kAgent, conversion.arg("4", "4", "A', '0").section("; ", 1),
         Rule::ServerOnly, {}, 0, "1", false, supervisor},
        {"agent names his prospect whose write he rolled back", kAgent,
         "SAVEPOINT s; " + conversion.arg("4", "4", "A', '0").replace("; SELECT", "; ROLLBACK TO SAVEPOINT s; SELECT"),
         Rule::ServerOnly, {}, 0, "1", false, supervisor},
        {"agent names his prospect without writing it, with the register's values", kAgent,
         conversion.arg("1", "1", "F', '1").section("; ", 1), Rule::ServerOnly, {}, 0, "1", false,
         schema::serverrules::kNewClientByAgent},
        {"supervisor adds an agency", kChief,
         "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', '1', 'A', '0')",
         Rule::NewRecord, K, 0, "1", true, {}, "A|0"},
        // Marks of both types in a company and year: a supervisor's there.
        {"login with an agent's and a supervisor's mark reads another agent's client", kMixed, client.arg("2"),
         Rule::Party, {}, 0, "2", true, {}},
        {"login with an agent's and a supervisor's mark makes a client an agency", kMixed,
         "UPDATE RClienti SET tip_client='A' WHERE societate='S1' AND ex_fin='2030' AND client='2'", Rule::Supervisor, K, 0,
         "2", true, {}},
        {"login with an agent's and a supervisor's mark adds an agency", kMixed,
         "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
         "VALUES ('S1', '2030', '9', 'X', 'liber', 'A', '0')",
         Rule::NewRecord, P, 0, "liber", true, {}, "A|0"},
        // The monthly profit table: the monthly run a supervisor's, the report "5" read by a
        // supervisor and the invoicing office.
        {"invoicing office reads the month's profit", kOffice, profitSel, Rule::ProfitRead, {}, 0, {}, true, {}},
        {"agent reads the month's profit", kAgent, profitSel, Rule::ProfitRead, {}, 0, {}, false, {}},
        {"production reads the month's profit", kWorker, profitSel, Rule::ProfitRead, {}, 0, {}, false, {}},
        {"supervisor stores the month's profit", kChief, profitUpd, Rule::ProfitWrite, {}, 0, {}, true, {}},
        {"ADMIN deletes the month's profit", kAdmin, profitDel, Rule::ProfitWrite, {}, 0, {}, true, {}},
        {"invoicing office stores the month's profit", kOffice, profitUpd, Rule::ProfitWrite, {}, 0, {}, false,
         schema::serverrules::kProfitWriters},
        {"invoicing office adds a month", kOffice,
         "INSERT INTO Profit_lunar (societate, ex_fin, luna) VALUES ('S1', '2030', 4)", Rule::ProfitWrite, {}, 0, {},
         false, schema::serverrules::kProfitWriters},
        {"agent deletes the month's profit", kAgent, profitDel, Rule::ProfitWrite, {}, 0, {}, false, {}},
        // Series and payments.
        {"ADMIN moves a counter backwards", kAdmin,
         "UPDATE Contoare SET ultim=4 WHERE societate='S1' AND ex_fin='2030' AND serie='Oferte'", Rule::ServerOnly, {}, 0, {},
         false, schema::serverrules::kCounterBackwards.arg("Oferte").arg(5)},
        {"agent moves a counter on", kAgent,
         "UPDATE Contoare SET ultim=6 WHERE societate='S1' AND ex_fin='2030' AND serie='Oferte'", Rule::ServerOnly, {}, 0, {},
         true, {}},
        {"invoicing office gives a part above the payment", kOffice,
         "UPDATE RPlati_ref SET suma=100.01 WHERE societate='S1' AND nr_doc='1'", Rule::ServerOnly, {}, 0, {}, false,
         schema::serverrules::kPartsAbovePayment},
        {"invoicing office lowers a payment below its parts", kOffice,
         "UPDATE RPlati SET valoare=59.99 WHERE societate='S1' AND nr_doc='1'", Rule::ServerOnly, {}, 0, {}, false,
         schema::serverrules::kPartsAbovePayment},
        {"invoicing office gives the whole payment, the invoice paid", kOffice,
         "UPDATE RPlati_ref SET suma=100 WHERE societate='S1' AND nr_doc='1'; "
         "UPDATE RFacturi SET plata='D' WHERE societate='S1' AND nr_doc='2'", Rule::ServerOnly, {}, 0, {}, true, {}},
        {"invoicing office splits a payment of 100 into 150 and -50", kOffice,
         "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, fserie_doc, fnr_doc, suma) "
         "VALUES ('S1', '2030', 'OP', '2030-03-01', 'P', '1', '2030-03-01', 'F', '1', -50); "
         "UPDATE RPlati_ref SET suma=150 WHERE societate='S1' AND nr_doc='1' AND fnr_doc='2'",
         Rule::ServerOnly, {}, 0, {}, false, schema::serverrules::kNegativePart},
        // The commission values: written by a supervisor's runs, read by all but the invoicing
        // office, whose windows show none.
        {"agent commissions his validated order", kAgent, upd(C, 1, "comis=1, comision_final=10, val_comision=100"),
         Rule::Commission, C, 1, {}, false, commission},
        {"agent values his open order's commission", kAgent, upd(C, 3, "val_comision=100"), Rule::Commission, C, 3, {}, false,
         commission},
        {"agent adds an order commissioned", kAgent,
         "INSERT INTO Comenzi (societate, ex_fin, data_com, nr_com, client, utiliz, comis) "
         "VALUES ('S1', '2030', '2030-03-01', 9, '1', '" + kAgent + "', 1)",
         Rule::Commission, C, 0, {}, false, commission},
        {"supervisor's run commissions a validated order", kChief, upd(C, 1, "comis=1, comision_final=10, val_comision=100"),
         Rule::Commission, C, 1, {}, true, {}},
        {"agent marks his client's printed invoice commissioned", kAgent,
         "UPDATE RFacturi SET comis=1 WHERE societate='S1' AND nr_doc='1'", Rule::Commission, {}, 1, {}, false, commission},
        {"invoicing office changes the commission of another agent's printed invoice", kOffice,
         "UPDATE RFacturi SET comision_final=25 WHERE societate='S1' AND nr_doc='3'", Rule::Commission, {}, 3, {}, false,
         commission},
        {"supervisor's run marks a printed invoice commissioned", kChief,
         "UPDATE RFacturi SET comis=1 WHERE societate='S1' AND nr_doc='1'", Rule::Commission, {}, 1, {}, true, {}},
        {"invoicing office reads an order's commission values", kOffice,
         "SELECT comision_final, val_comision FROM Comenzi" + where(1), Rule::Commission, C, 1, {}, false, denied},
        {"invoicing office reads an invoice's commission mark", kOffice,
         "SELECT comis FROM RFacturi WHERE societate='S1' AND nr_doc='3'", Rule::Commission, {}, 3, {}, false, denied},
        {"supervisor reads an order's commission values", kChief, "SELECT val_comision FROM Comenzi" + where(1),
         Rule::Commission, C, 1, {}, true, {}},
        // Invoices: an agent limited to his own reads those of his code and of his clients.
        {"agent reads another agent's invoice", kAgent,
         "SELECT comis, comision_final FROM RFacturi WHERE societate='S1' AND nr_doc='3'", Rule::ReadInvoice, {}, 3, {}, false, {}},
        {"agent reads another agent's invoice line", kAgent, "SELECT 1 FROM RFacturi_poz WHERE societate='S1' AND nr_doc='3'",
         Rule::ReadInvoice, {}, 3, {}, false, {}},
        {"agent reads the office's invoice of his client", kAgent, "SELECT 1 FROM RFacturi WHERE societate='S1' AND nr_doc='1'",
         Rule::ReadInvoice, {}, 1, {}, true, {}},
        {"agent reads the line of his client's invoice", kAgent,
         "SELECT 1 FROM RFacturi_poz WHERE societate='S1' AND nr_doc='1'", Rule::ReadInvoice, {}, 1, {}, true, {}},
        {"other agent reads his own invoice", kOther, "SELECT 1 FROM RFacturi WHERE societate='S1' AND nr_doc='3'",
         Rule::ReadInvoice, {}, 3, {}, true, {}},
        {"invoicing office reads an agent's invoice", kOffice, "SELECT total FROM RFacturi WHERE societate='S1' AND nr_doc='3'",
         Rule::ReadInvoice, {}, 3, {}, true, {}},
        {"production reads an invoice", kWorker, "SELECT 1 FROM RFacturi WHERE societate='S1' AND nr_doc='1'",
         Rule::ReadInvoice, {}, 1, {}, false, {}},
        {"agent adds a line to another agent's invoice", kAgent, lineIns.arg("3"), Rule::ServerOnly, {}, 3, {}, false,
         db::kNotYoursMessage},
        // A company's record: the companies window's, a supervisor's; the invoicing and the
        // receipts move a series past the number they took.
        {"agent sets the invoice series forwards", kAgent, company.arg("fact_nr_crt='1000'"), Rule::Company, {}, 0, {}, false,
         companyRecord},
        {"invoicing office sets the receipt series forwards", kOffice, company.arg("plata_nr_crt='1000'"), Rule::Company, {}, 0,
         {}, false, companyRecord},
        {"agent moves the invoice series past its last invoice", kAgent, company.arg("fact_nr_crt='4'"), Rule::ServerOnly, {},
         0, {}, true, {}},
        {"invoicing office moves the receipt series past its last receipt", kOffice, company.arg("plata_nr_crt='4'"),
         Rule::ServerOnly, {}, 0, {}, true, {}},
        {"agent moves the invoice series back past an invoice it gave", kAgent, company.arg("fact_nr_crt='2'"),
         Rule::ServerOnly, {}, 0, {}, false, companyRecord},
        {"invoicing office renames the company", kOffice, company.arg("denumire='Alta'"), Rule::Company, {}, 0, {}, false,
         companyRecord},
        {"agent deletes the company", kAgent, "DELETE FROM RSocietati WHERE societate='S1'", Rule::Company, {}, 0, {}, false,
         companyRecord},
        {"supervisor sets the invoice series forwards", kChief, company.arg("fact_nr_crt='1000'"), Rule::Company, {}, 0, {},
         true, {}},
        // A company gone takes its validated documents and its invoices not printed, never a
        // printed one; one put back in the same transaction was not gone.
        {"supervisor deletes the company with its validated offer", kChief,
         "DELETE FROM RSocietati WHERE societate='S1'; DELETE FROM Oferte" + where(1), Rule::ServerOnly, {}, 0, {}, true, {}},
        {"supervisor deletes the company with its invoice not printed", kChief,
         "DELETE FROM RSocietati WHERE societate='S1'; DELETE FROM RFacturi WHERE societate='S1' AND nr_doc='2'; "
         "DELETE FROM RFacturi_poz WHERE societate='S1' AND nr_doc='2'",
         Rule::ServerOnly, {}, 0, {}, true, {}},
        {"supervisor deletes the company, then its printed invoice", kChief,
         "DELETE FROM RSocietati WHERE societate='S1'; DELETE FROM RFacturi WHERE societate='S1' AND nr_doc='1'",
         Rule::ServerOnly, {}, 0, {}, false, printed},
        {"ADMIN deletes the company, then a printed invoice's line", kAdmin,
         "DELETE FROM RSocietati WHERE societate='S1'; DELETE FROM RFacturi_poz WHERE societate='S1' AND nr_doc='3'",
         Rule::ServerOnly, {}, 0, {}, false, printed},
        {"supervisor deletes a validated offer between the company's deletion and its return", kChief,
         "DELETE FROM RSocietati WHERE societate='S1'; DELETE FROM Oferte" + where(1) + "; "
         "INSERT INTO RSocietati (societate, denumire) VALUES ('S1', 'Tipografia')",
         Rule::ServerOnly, {}, 0, {}, false, companyBack},
        {"supervisor deletes a validated offer while the company goes by another code", kChief,
         company.arg("societate='S9'") + "; DELETE FROM Oferte" + where(1) + "; "
         "UPDATE RSocietati SET societate='S1' WHERE societate='S9'",
         Rule::ServerOnly, {}, 0, {}, false, companyBack},
        // What the invoices' rules ask the server answers a login of his own clients and
        // invoices alone, whatever agent codes he names.
        {"agent asks of another agent's client, naming that agent's code", kAgent,
         "SELECT 1 WHERE public.kavro_client_propriu('S1', '2030', '2', ARRAY['S1|2030|2'])", Rule::ServerOnly, {}, 0,
         {}, false, kNoSuchFunction},
        {"agent lists another agent's client among his own", kAgent,
         "SELECT 1 FROM public.kavro_clienti_proprii() WHERE societate='S1' AND ex_fin='2030' AND client='2'",
         Rule::ServerOnly, {}, 0, {}, false, {}},
        {"agent lists his client among his own", kAgent,
         "SELECT 1 FROM public.kavro_clienti_proprii() WHERE societate='S1' AND ex_fin='2030' AND client='1'",
         Rule::ServerOnly, {}, 0, {}, true, {}},
        {"agent asks of another agent's invoice, naming that agent's code", kAgent,
         "SELECT 1 WHERE public.kavro_factura_proprie('S1', '2030', '2030-03-01', 'F', '3', ARRAY['S1|2030|2'])",
         Rule::ServerOnly, {}, 0, {}, false, kNoSuchFunction},
        // The hub's allocation lists every firm to every right whose hub opens, with its type and
        // agent and nothing else of it; nobody writes through it.
        {"agent lists another agent's client in the allocation", kAgent, allocated.arg("rclienti", "2"), Rule::Allocation,
         {}, 0, {}, true, {}},
        {"agent lists a free prospect in the allocation", kAgent, allocated.arg("rprospecti", "3"), Rule::Allocation,
         {}, 0, {}, true, {}},
        {"invoicing office lists an agent's client in the allocation", kOffice, allocated.arg("rclienti", "2"),
         Rule::Allocation, {}, 0, {}, true, {}},
        {"supervisor lists an agent's prospect in the allocation", kChief, allocated.arg("rprospecti", "1"),
         Rule::Allocation, {}, 0, {}, true, {}},
        {"designer lists a client in the allocation", kDesigner, allocated.arg("rclienti", "1"), Rule::Allocation, {}, 0,
         {}, false, {}},
        {"production lists a client in the allocation", kWorker, allocated.arg("rclienti", "1"), Rule::Allocation, {}, 0,
         {}, false, {}},
        {"login without rights lists a prospect in the allocation", kNobody, allocated.arg("rprospecti", "3"),
         Rule::Allocation, {}, 0, {}, false, {}},
        // Refused before a row is read: nothing of his statement is evaluated on one (a row
        // would fail it, dividing by zero).
        {"designer tests the prospects' names through the allocation", kDesigner,
         "SELECT 1 FROM kavro_alocare_rprospecti WHERE 1 / (length(denumire) - length(denumire)) = 1", Rule::ServerOnly,
         {}, 0, {}, false, {}},
        {"agent reads another agent's client's phone through the allocation", kAgent,
         "SELECT telefon1 FROM kavro_alocare_rclienti WHERE societate='S1' AND ex_fin='2030' AND client='2'",
         Rule::ServerOnly, {}, 0, {}, false, kNoSuchColumn},
        {"agent renames another agent's client through the allocation", kAgent,
         "UPDATE kavro_alocare_rclienti SET denumire='Alt nume' WHERE societate='S1' AND ex_fin='2030' AND client='2'",
         Rule::ServerOnly, {}, 0, {}, false, denied},
        {"agent deletes a free prospect through the allocation", kAgent,
         "DELETE FROM kavro_alocare_rprospecti WHERE societate='S1' AND ex_fin='2030' AND client='3'",
         Rule::ServerOnly, {}, 0, {}, false, denied},
    };
    for (const Row& r : table)
        QTest::newRow(r.name) << r.user << r.sql << int(r.rule) << r.side << r.number << r.agent << r.allowed << r.message
                              << r.typed;
}

void TstServerRules::statements()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(int, rule);
    QFETCH(QString, side);
    QFETCH(qint64, number);
    QFETCH(QString, agent);
    QFETCH(bool, allowed);
    QFETCH(QString, message);
    QFETCH(QString, typed);
    static TestDb* t = nullptr;
    if (!arrangedOnce(t)) return;
    QCOMPARE(programAllows(t->fixture(), Rule(rule), user, side, number, agent, typed, allowed), allowed);
    Psql c(*t, user);
    QVERIFY2(c.opened(), qPrintable(c.error()));
    const Outcome out = c.tryOut(sql);
    QVERIFY2(out.allowed == allowed, qPrintable(out.message.isEmpty() ? QStringLiteral("the server answered otherwise")
                                                                       : out.message));
    if (!allowed)
        QCOMPARE(message == kColumnDenied || message == kNoSuchFunction || message == kNoSuchColumn ? out.code : out.message,
                 message);
}

void TstServerRules::readOncePerStatement()
{
    // The marks are read once for the statement (an InitPlan, or a set hashed once), not once per
    // row.
    TestDb t;
    arrange(t);
    QSqlDatabase su = t.fixture();
    schema::privileges::actAsSelf(su);
    db::execDirect(su, "SET SESSION AUTHORIZATION \"" + kAgent + "\"");
    QSqlQuery plan(su);
    QVERIFY(plan.exec("EXPLAIN (ANALYZE, COSTS OFF) SELECT * FROM RClienti WHERE societate='S1' AND ex_fin='2030'"));
    QStringList lines;
    while (plan.next()) lines << plan.value(0).toString();
    db::execDirect(su, "RESET SESSION AUTHORIZATION");
    const QString text = lines.join('\n');
    QVERIFY2(text.contains("InitPlan"), qPrintable(text));
    for (const QString& line : lines)
        QVERIFY2(line.count("SubPlan") == line.count("hashed SubPlan") || !line.contains("Filter:"), qPrintable(text));
    QVERIFY2(text.contains("Rows Removed by Filter: 2"), qPrintable(text));

    // A supervisor limited nowhere holds the marker and is named in its policy: his statements
    // are planned without the table's rules.
    db::execDirect(su, "SET SESSION AUTHORIZATION \"" + kChief + "\"");
    QVERIFY(plan.exec("EXPLAIN (ANALYZE, COSTS OFF) SELECT * FROM RClienti WHERE societate='S1' AND ex_fin='2030'"));
    QStringList chief;
    while (plan.next()) chief << plan.value(0).toString();
    db::execDirect(su, "RESET SESSION AUTHORIZATION");
    const QString chiefText = chief.join('\n');
    QVERIFY2(!chiefText.contains("InitPlan") && !chiefText.contains("SubPlan") && !chiefText.contains("kavro"),
             qPrintable(chiefText));
}

void TstServerRules::marksFollowedAtOnce_data()
{
    QTest::addColumn<QString>("sql");    // a supervisor's change of the marks, committed
    QTest::addColumn<QString>("agent");  // the clients of 2030 the agent then reads
    QTest::addColumn<QString>("other");  // and the other agent

    const QString mark = QStringLiteral("INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                                        "VALUES ('S1', '%1', %2, 'X', 'Y', '%3', '%4')");
    const QString one = QStringLiteral(" WHERE societate='S1' AND ex_fin='2030' AND agent=1");
    struct Row {
        const char* name;
        QString sql, agent, other;
    };
    const Row table[] = {
        {"unchanged", "SELECT 1", "1", "2"},
        {"a supervisor's mark added", mark.arg("2030").arg(9).arg(kAgent, "S"), "1,2,3", "2"},
        {"a mark of another year added", mark.arg("2031").arg(1).arg(kAgent, "S"), "1", "2"},
        {"a mark moved to another year", "UPDATE RAgenti SET ex_fin='2031'" + one, "1,2,3", "2"},
        {"a mark's type changed", "UPDATE RAgenti SET tip_agent='S'" + one, "1,2,3", "2"},
        {"a mark's code changed", "UPDATE RAgenti SET agent=7" + one, "", "2"},
        {"a mark handed to another login", "UPDATE RAgenti SET utiliz='" + kAgent + "' WHERE agent=2", "1,2", "1,2,3"},
        {"a mark's name changed", "UPDATE RAgenti SET nume='Alt'" + one, "1", "2"},
        {"a mark deleted", "DELETE FROM RAgenti" + one, "1,2,3", "2"},
        {"the year's marks deleted at once", "DELETE FROM RAgenti WHERE ex_fin='2030'", "1,2,3", "1,2,3"},
        {"the marks carried into a new year",
         "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
         "SELECT societate, '2031', agent, nume, prenume, utiliz, 'S' FROM RAgenti WHERE ex_fin='2030'", "1", "2"},
    };
    for (const Row& r : table) QTest::newRow(r.name) << r.sql << r.agent << r.other;
}

void TstServerRules::marksFollowedAtOnce()
{
    // The policies read a login's marks from one row kept beside RAgenti: every change of the
    // marks a supervisor commits shows in the next statement of each login, and the rows stay
    // what RAgenti itself gives.
    QFETCH(QString, sql);
    QFETCH(QString, agent);
    QFETCH(QString, other);
    TestDb t;
    arrange(t);
    {
        Psql chief(t, kChief);
        QVERIFY2(chief.opened(), qPrintable(chief.error()));
        const QString error = chief.commit(sql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    const QString clients = QStringLiteral("SELECT coalesce(string_agg(btrim(client), ',' ORDER BY client), '') "
                                           "FROM RClienti WHERE societate='S1' AND ex_fin='2030'");
    for (const auto& [user, expected] : {std::pair{kAgent, agent}, std::pair{kOther, other}}) {
        Psql c(t, user);
        QVERIFY2(c.opened(), qPrintable(c.error()));
        QCOMPARE(c.value(clients), expected);
    }
    // Every login's row, against the marks grouped afresh.
    auto text = [&](const QString& query) {
        QSqlQuery q(t.fixture());
        if (!q.exec(query)) return q.lastError().text();
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString kept = text(
        "SELECT string_agg(utiliz || ' ' || ARRAY(SELECT unnest(ani_limitati) ORDER BY 1)::text || ' ' || "
        "ARRAY(SELECT unnest(agenti_proprii) ORDER BY 1)::text, ';' ORDER BY utiliz) FROM kavro_marci_login "
        "WHERE utiliz <> ''");
    const QString grouped = text(
        "SELECT string_agg(u || ' ' || a || ' ' || p, ';' ORDER BY u) FROM ("
        " SELECT m.utiliz AS u,"
        "  ARRAY(SELECT btrim(r.societate) || '|' || btrim(r.ex_fin) FROM RAgenti r WHERE r.utiliz = m.utiliz"
        "        GROUP BY 1 HAVING bool_and(coalesce(btrim(r.tip_agent), '') = 'A') ORDER BY 1)::text AS a,"
        "  ARRAY(SELECT btrim(r.societate) || '|' || btrim(r.ex_fin) || '|' || r.agent FROM RAgenti r"
        "        WHERE r.utiliz = m.utiliz AND coalesce(btrim(r.tip_agent), '') = 'A' ORDER BY 1)::text AS p"
        " FROM (SELECT DISTINCT utiliz FROM RAgenti WHERE utiliz IS NOT NULL) m) x");
    QCOMPARE(kept, grouped);
}

void TstServerRules::marksHeldWhileTheirTableIsEmpty()
{
    // A backup leaves the logins' marks table out (no login may read it), so a restored database
    // starts with it empty: the agents are held by RAgenti itself until the installer fills it.
    TestDb t;
    arrange(t);
    QSqlQuery q(t.fixture());
    QVERIFY2(q.exec("DELETE FROM kavro_marci_login"), qPrintable(q.lastError().text()));
    const QString clients = QStringLiteral("SELECT coalesce(string_agg(btrim(client), ',' ORDER BY client), '') "
                                           "FROM RClienti WHERE societate='S1' AND ex_fin='2030'");
    for (const auto& [user, expected] : {std::pair{kAgent, "1"}, std::pair{kOther, "2"}}) {
        Psql c(t, user);
        QVERIFY2(c.opened(), qPrintable(c.error()));
        QCOMPARE(c.value(clients), QString::fromLatin1(expected));
    }
    QVERIFY2(q.exec("SELECT public.kavro_marci_refa(NULL)"), qPrintable(q.lastError().text()));
    QVERIFY(q.exec("SELECT count(*) FROM kavro_marci_login WHERE utiliz = ''") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

void TstServerRules::markersFollowRightsAndMarks_data()
{
    QTest::addColumn<QString>("user");  // who commits the change: ADMIN, or the owner (empty)
    QTest::addColumn<QString>("sql");

    const QString mark = QStringLiteral("INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                                        "VALUES ('S1', '%1', %2, 'X', 'Y', '%3', '%4')");
    struct Row {
        const char* name;
        QString user, sql;
    };
    const Row table[] = {
        {"as arranged", kAdmin, "SELECT 1"},
        {"the office made a supervisor", kAdmin, "SELECT public.kavro_schimba_drept('" + kOffice + "', 'S')"},
        {"the supervisor made a designer", kAdmin, "SELECT public.kavro_schimba_drept('" + kChief + "', 'D')"},
        {"the designer's rights taken away", kAdmin, "SELECT public.kavro_sterge_drept('" + kDesigner + "')"},
        {"a login without rights given the office's", kAdmin, "SELECT public.kavro_adauga_drept('" + kNobody + "', 'F')"},
        {"the users' group given a supervisor's rights", kAdmin,
         "SELECT public.kavro_adauga_drept('" + QString::fromLatin1(db::dialect::kUsersRole) + "', 'S')"},
        {"the supervisor's mark made an agent's", kAdmin, "UPDATE RAgenti SET tip_agent='A' WHERE agent=3"},
        {"an agent given a supervisor's mark", kAdmin, mark.arg("2030").arg(9).arg(kAgent, "S")},
        {"an agent's mark of another year", kAdmin, mark.arg("2031").arg(9).arg(kOther, "A")},
        {"the year's marks deleted", kAdmin, "DELETE FROM RAgenti WHERE ex_fin='2030'"},
        {"the marks emptied at once", {}, "TRUNCATE RAgenti"},
        {"the rights emptied at once", {}, "TRUNCATE Drepturi_acces"},
    };
    for (const Row& r : table) QTest::newRow(r.name) << r.user << r.sql;
}

void TstServerRules::markersFollowRightsAndMarks()
{
    // A login holds a marker exactly while the question the policies and triggers ask without
    // it (his code, and where he is limited to his own records) lets him through whole: after
    // every change of the rights or marks, in the next statement, and never the users' group.
    QFETCH(QString, user);
    QFETCH(QString, sql);
    TestDb t;
    arrange(t);
    if (user.isEmpty()) {
        QSqlQuery q(t.fixture());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    } else {
        Psql admin(t, user);
        QVERIFY2(admin.opened(), qPrintable(admin.error()));
        const QString error = admin.commit(sql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QStringList asked;
    for (const schema::serverrules::Marker& m : schema::serverrules::markers()) {
        QStringList codes;
        for (const QString& code : m.codes) codes << "'" + code + "'";
        const QString codeArray = "ARRAY[" + codes.join(',') + "]::text[]";
        const QString passes = m.whole ? "coalesce(public.kavro_ani_limitati(" + codeArray + ") = '{}', false)"
                                       : "public.kavro_drept() = ANY (" + codeArray + ")";
        asked << "'" + m.schema + "=' || has_schema_privilege('" + m.schema + "', 'USAGE') || '/' || (" + passes + ")";
    }
    int held = 0;
    for (const QString& login : {kAgent, kOther, kChief, kOffice, kDesigner, kWorker, kNobody, kMixed, kAdmin}) {
        Psql c(t, login);
        QVERIFY2(c.opened(), qPrintable(c.error()));
        const QStringList answers = c.value("SELECT " + asked.join(" || ' ' || ")).split(' ');
        for (const QString& a : answers) {
            const QStringList both = a.section('=', 1).split('/');
            QVERIFY2(both.size() == 2 && both[0] == both[1], qPrintable(login + ": " + a));
            held += both[0] == QLatin1String("true");
        }
    }
    QVERIFY(held > 0);
    // The commission values are read by their readers' logins, each by his right on the tables.
    QStringList readers;
    for (const QString& code : schema::serverrules::commissionReaders()) readers << "'" + code + "'";
    for (const QString& login : {kAgent, kOther, kChief, kOffice, kDesigner, kWorker, kNobody, kMixed, kAdmin}) {
        Psql c(t, login);
        QVERIFY2(c.opened(), qPrintable(c.error()));
        QCOMPARE(c.value("SELECT has_table_privilege('public.comenzi', 'SELECT') = has_table_privilege('public.rfacturi', "
                         "'SELECT') AND has_table_privilege('public.comenzi', 'SELECT') = coalesce(public.kavro_drept() IN (" +
                         readers.join(',') + "), false)"),
                 QStringLiteral("true"));
    }
    QSqlQuery q(t.fixture());
    // On each table a marker lets through, its policy names exactly its holders, and the table's
    // rules those of the nine logins the marker's codes read with who do not hold it (the owner
    // stands for none).
    QStringList perMarker;
    for (const schema::serverrules::Marker& m : schema::serverrules::markers())
        perMarker << "SELECT '" + m.schema + "' AS marker, ARRAY['" + m.codes.join("', '") + "']::text[] AS codes";
    const QString owner = "ARRAY['" + QString::fromLatin1(db::dialect::kOwnerRole) + "'::regrole::oid]";
    QVERIFY(q.exec("WITH m AS (" + perMarker.join(" UNION ALL ") + "), "
                   "h AS (SELECT m.marker, m.codes, ARRAY(SELECT DISTINCT a.grantee FROM pg_namespace n, aclexplode(n.nspacl) a "
                   "WHERE n.nspname = m.marker AND a.grantee NOT IN (0, n.nspowner)) AS r FROM m), "
                   "w AS (SELECT y.polrelid, y.polroles, coalesce(NULLIF(h.r, '{}'), " + owner + ") AS held, "
                   "coalesce(NULLIF(ARRAY(SELECT oid FROM pg_roles WHERE rolname IN ('" +
                   QStringList{kAgent, kOther, kChief, kOffice, kDesigner, kWorker, kNobody, kMixed, kAdmin}.join("', '") +
                   "') AND oid <> ALL (h.r) AND public.kavro_drept_al(rolname::text) = ANY (h.codes)), '{}'), " + owner +
                   ") AS rest FROM pg_policy y JOIN h ON h.marker = y.polname) "
                   "SELECT count(*) FILTER (WHERE NOT (w.polroles @> w.held AND w.held @> w.polroles "
                   "AND r.polroles @> w.rest AND w.rest @> r.polroles)), count(*) "
                   "FROM w JOIN pg_policy r ON r.polrelid = w.polrelid AND r.polname = 'kavro_vizibil'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.value(1).toInt() > 0);
    QVERIFY(q.exec("SELECT count(*) FROM pg_namespace n, aclexplode(n.nspacl) a "
                   "WHERE n.nspname = ANY (" + markerSchemas() + ") AND a.grantee IN (0, '" + QString::fromLatin1(db::dialect::kUsersRole) +
                   "'::regrole)"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TstServerRules::loginHoldingMarkersIsRemoved()
{
    // The markers a supervisor holds are given back when ADMIN removes him.
    TestDb t;
    arrange(t);
    const QString leaving = QStringLiteral("PLECATREG");
    t.addUser(leaving, password(leaving));
    t.addRights(leaving, QStringLiteral("S"));
    Psql admin(t, kAdmin);
    QVERIFY2(admin.opened(), qPrintable(admin.error()));
    QCOMPARE(admin.value("SELECT count(*) FROM pg_namespace n, aclexplode(n.nspacl) a "
                         "WHERE n.nspname = ANY (" + markerSchemas() + ") AND a.grantee = (SELECT oid FROM pg_roles WHERE rolname = '" + leaving + "')"),
             QString::number(schema::serverrules::markers().size()));
    QCOMPARE(admin.commit("SELECT kavro_conturi.sterge('" + leaving + "')"), QString());
    QCOMPARE(admin.value("SELECT count(*) FROM pg_roles WHERE rolname = '" + leaving + "'"), QStringLiteral("0"));
}

void TstServerRules::keptPlansFollowTheMarker()
{
    // A statement a workstation keeps prepared, with its plan kept too, reads by the login's rules
    // of the moment: the supervisor made an agent limited to his own records (code 3, whose
    // clients there are none) reads none at the next run, and all again once he is a supervisor.
    TestDb t;
    arrange(t);
    Psql chief(t, kChief), admin(t, kAdmin);
    QVERIFY2(chief.opened() && admin.opened(), qPrintable(chief.error() + admin.error()));
    QCOMPARE(chief.commit("SET plan_cache_mode = force_generic_plan"), QString());
    QCOMPARE(chief.commit("PREPARE clienti AS SELECT coalesce(string_agg(client, ',' ORDER BY client), '-') FROM RClienti "
                          "WHERE societate='" + kCompany + "' AND ex_fin='" + kYear + "'"),
             QString());
    for (const auto& [type, seen] : {std::pair{"S", "1,2,3"}, std::pair{"A", "-"}, std::pair{"S", "1,2,3"}}) {
        QCOMPARE(admin.commit(QStringLiteral("UPDATE RAgenti SET tip_agent='%1' WHERE utiliz='%2'").arg(type, kChief)), QString());
        for (int run = 0; run < 2; ++run) QCOMPARE(chief.value("EXECUTE clienti"), QString::fromLatin1(seen));
    }
}

void TstServerRules::refusalShowsTheWindowsMessage()
{
    // A statement the server refuses reaches the user as the window's message, and nothing of
    // its transaction is kept.
    TestDb t;
    arrange(t);
    t.openSession(kChief, password(kChief));
    ScriptedPrompter prompter;
    auto mark = [&] {
        db::Query q(t.fixture(), "SELECT de_facturat FROM Comenzi" + where(3));
        q.exec();
        return q.next() ? q.text(0).trimmed() : QString();
    };
    const QString before = mark();
    try {
        db::Transaction tx(db::connection());
        db::Query(db::connection(), "UPDATE Comenzi SET de_facturat='X'" + where(3)).exec();
        db::Query(db::connection(), "UPDATE Oferte SET denumire='Alta'" + where(1)).exec();
        tx.commit();
        QFAIL("the server let it through");
    } catch (const db::DbError& e) {
        QVERIFY(db::isServerRefusal(e));
        Module1::Afisare_eroare(e);
    }
    QCOMPARE(prompter.texts(), QStringList{schema::serverrules::kOfferValidated});
    QCOMPARE(mark(), before);
}

void TstServerRules::agentsConversionKeepsTheProspectsValues()
{
    // The prospects register's conversion, as the agent works it: the new client carries the
    // agency type a supervisor gave the prospect, which the agent could not set himself.
    TestDb t;
    arrange(t);
    schema::fillCounters(t.fixture());  // as the installer does: the clients' codes of every agent counted
    t.openSession(kAgent, password(kAgent));
    QString code;
    try {
        code = crm::convertProspect(db::connection(), {kCompany, kYear}, "4",
                                    {{"denumire", "Agentia"}, {"agent", "1"}, {"tip_client", "A"}, {"comisionare", "0"}});
    } catch (const std::exception& e) {  // the server's refusal, Refused or a coding conflict, in its words
        QFAIL(e.what());
    }
    db::Query q(t.fixture(), "SELECT tip_client, comisionare FROM RClienti WHERE societate=? AND ex_fin=? AND client=?");
    QVERIFY(q.exec({kCompany, kYear, code}).next());
    QCOMPARE(q.text(0).trimmed() + '|' + q.text(1).trimmed(), QStringLiteral("A|0"));
}

void TstServerRules::conversionReadsItsProspectAlone()
{
    // The agent's new client asks the server about the prospect the conversion names, by its
    // key: the other prospects of the year are not read, however many.
    TestDb t;
    arrange(t);
    QSqlDatabase su = t.fixture();
    db::execDirect(su, "INSERT INTO RProspecti (societate, ex_fin, client, denumire, agent) "
                       "SELECT 'S1', '2030', g::text, 'P', '1' FROM generate_series(10, 1009) g");
    db::execDirect(su, "ANALYZE RProspecti");
    schema::privileges::actAsSelf(su);
    db::execDirect(su, "SET SESSION AUTHORIZATION \"" + kAgent + "\"");
    auto read = [&] {
        QSqlQuery q(su);
        q.exec("SELECT coalesce(seq_tup_read, 0) + coalesce(idx_tup_fetch, 0) FROM pg_stat_xact_user_tables "
               "WHERE relname = 'rprospecti'");
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    QSqlQuery q(su);
    QVERIFY(q.exec("BEGIN"));
    QVERIFY(q.exec("UPDATE RProspecti SET client=client WHERE societate='S1' AND ex_fin='2030' AND client='4'"));
    QVERIFY(q.exec("SELECT set_config('kavro.prospect_convertit', '4', true)"));
    const qint64 before = read();
    const bool inserted = q.exec("INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, comisionare) "
                                 "VALUES ('S1', '2030', '9', 'Agentia', '1', 'A', '0')");
    const QString error = q.lastError().text();
    const qint64 rows = read() - before;
    QSqlQuery(su).exec("ROLLBACK");
    db::execDirect(su, "RESET SESSION AUTHORIZATION");
    QVERIFY2(inserted, qPrintable(error));
    QVERIFY2(before >= 0 && rows <= 2, qPrintable(QString::number(rows)));
}

void TstServerRules::invoicingAndCommissionsWorkForTheirUsers()
{
    // The order invoicing, the receipts and the commission run, as their users work them on the
    // server: each number taken moves its series past it, the office reads and changes its invoice
    // without the commission values, a supervisor's run stores them. And what their windows write
    // of the payments, their parts, the invoices' links, forms and counters: a payment spread,
    // changed and deleted by the office, an agent's invoice moved to another day and his client's
    // statement set right, a company made and deleted and a year begun by a supervisor.
    TestDb t;
    arrange(t);
    auto stored = [&](const QString& sql) {
        db::Query q(t.fixture(), sql);
        q.exec();
        return q.next() ? q.text(0).trimmed() : QString();
    };
    auto order = [](qint64 number) { return documents::DocumentKey{kCompany, kYear, kDay, number}; };
    auto invoice = [&](const QString& client, const QString& agent, qint64 number) {
        return invoicing::NewInvoice{kCompany, kYear, kDay,    kDay, kCompany, "F", client, agent, "1", "5", "19",
                                     {order(number)}};
    };
    try {
        t.openSession(kAgent, password(kAgent));
        const invoicing::InvoiceKey own = invoicing::addInvoice(db::connection(), invoice("1", "1", 1));
        QCOMPARE(own.number, QStringLiteral("4"));
        QCOMPARE(stored("SELECT fact_nr_crt FROM RSocietati"), QStringLiteral("5"));

        t.openSession(kOffice, password(kOffice));
        const invoicing::InvoiceKey office = invoicing::addInvoice(db::connection(), invoice("1", QString(), 2));
        QCOMPARE(office.number, QStringLiteral("5"));
        const std::optional<invoicing::LoadedInvoice> loaded = invoicing::loadInvoice(db::connection(), office);
        QVERIFY(loaded && !loaded->header.contains("comis"));
        invoicing::changeHeader(db::connection(), *loaded, {kDay, kDay.addDays(30), "1"});
        invoicing::NewPayment receipt;
        receipt.company = kCompany;
        receipt.year = kYear;
        receipt.type = invoicing::kReceipt;
        receipt.date = kDay;
        receipt.series = "R";
        receipt.name = "Incasare";
        receipt.amount = "10";
        receipt.billingCompany = kCompany;
        receipt.invoices = {office};
        QCOMPARE(invoicing::addPayment(db::connection(), receipt).number, QStringLiteral("4"));
        QCOMPARE(stored("SELECT plata_nr_crt FROM RSocietati"), QStringLiteral("5"));

        t.openSession(kChief, password(kChief));
        commissions::CommissionRequest run;
        run.company = kCompany;
        run.year = kYear;
        run.agent = 1;
        run.agentUser = kAgent;
        run.periodStart = run.periodEnd = kDay;
        run.rate = 1;
        run.profitPercent = 10;
        run.ticked = {order(1)};
        QCOMPARE(commissions::markAndValue(db::connection(), run).marked.size(), size_t(1));

        const QString flags = "SELECT string_agg(plata, '' ORDER BY nr_doc) FROM RFacturi WHERE nr_doc IN ('4', '5')";
        t.openSession(kOffice, password(kOffice));
        invoicing::NewPayment spread = receipt;
        spread.type = "OP";
        spread.series = "P";
        spread.number = "7";
        spread.amount = "1000";
        spread.billingCompany.clear();
        spread.invoices = {own, office};
        invoicing::PaymentKey paid = invoicing::addPayment(db::connection(), spread);
        QCOMPARE(stored(flags), QStringLiteral("DD"));

        t.openSession(kAgent, password(kAgent));
        const std::optional<invoicing::LoadedInvoice> mine = invoicing::loadInvoice(db::connection(), own);
        QVERIFY(mine);
        invoicing::changeHeader(db::connection(), *mine, {kDay.addDays(1), kDay.addDays(30), "1"});
        QCOMPARE(stored("SELECT count(*) FROM RPlati_ref WHERE fnr_doc='4' AND fdata_doc='2030-03-02'"), QStringLiteral("1"));
        // A payment of his invoice an older program left on another client.
        const values::Record stray = {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"},
                                      {"data_doc", kDay},      {"serie_doc", "P"}, {"nr_doc", "9"}};
        values::Record strayPayment = stray, strayPart = stray;
        strayPayment.insert("client", "3");
        insert(t.fixture(), "RPlati", strayPayment);
        strayPart.insert("fdata_doc", kDay.addDays(1));
        strayPart.insert("fserie_doc", "F");
        strayPart.insert("fnr_doc", "4");
        insert(t.fixture(), "RPlati_ref", strayPart);
        QCOMPARE(crm::correctPaymentClients(db::connection()), 1);
        QCOMPARE(stored("SELECT client FROM RPlati WHERE nr_doc='9'"), QStringLiteral("1"));

        t.openSession(kOffice, password(kOffice));
        std::optional<invoicing::LoadedPayment> payment = invoicing::loadPayment(db::connection(), paid);
        QVERIFY(payment);
        paid = invoicing::changePayment(db::connection(), *payment, {"OP", kDay, "P", "8", "Ordin", "1"});
        QCOMPARE(stored(flags), QStringLiteral("NN"));
        payment = invoicing::loadPayment(db::connection(), paid);
        QVERIFY(payment);
        invoicing::deletePayment(db::connection(), *payment);
        QCOMPARE(stored("SELECT count(*) FROM RPlati_ref WHERE nr_doc IN ('7', '8')"), QStringLiteral("0"));

        t.openSession(kChief, password(kChief));
        masters::companies::insertCompany({{"societate", "S2"}, {"denumire", "Alta tipografie"}});
        const values::Record other = {{"societate", "S2"}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                      {"nr_doc", "1"}};
        values::Record otherLink = other;
        otherLink.insert("data_com", kDay);
        otherLink.insert("nr_com", 1);
        insert(t.fixture(), "RFacturi", other);
        insert(t.fixture(), "RFacturi_ref", otherLink);
        insert(t.fixture(), "Contoare", {{"societate", "S2"}, {"ex_fin", kYear}, {"serie", "Oferte"}, {"ultim", 1}});
        QVERIFY(masters::companies::deleteCompany("S2").found);
        QCOMPARE(stored("SELECT count(*) FROM Coord_FF_A4_soc WHERE soc_fact='S2'"), QStringLiteral("0"));
        QCOMPARE(schema::startYear(db::connection(), "2031").outcome, schema::YearChangeResult::Outcome::Copied);
        QCOMPARE(stored("SELECT count(*) FROM Contoare WHERE ex_fin='2031' AND serie='Oferte'"), QStringLiteral("1"));
    } catch (const std::exception& e) {  // the server's refusal, or Refused, in its words
        QFAIL(e.what());
    }
    QCOMPARE(stored("SELECT comis || '|' || comision_final FROM Comenzi" + where(1)), QStringLiteral("1|10.00"));
}

QTEST_MAIN(TstServerRules)
void TstServerRules::agentsInvoiceMovesWithWhatNamesIt()
{
    // A limited agent's invoice, with its line, its order link and a payment's part, given another
    // date in his invoicing: every one of them carries the new date, none the old, and he reads
    // them all afterwards.
    TestDb t;
    arrange(t);
    const QDate moved = kDay.addDays(1);
    try {
        t.openSession(kAgent, password(kAgent));
        const invoicing::InvoiceKey own = invoicing::addInvoice(
            db::connection(), {kCompany, kYear, kDay, kDay, kCompany, "F", "1", "1", "1", "5", "19",
                               {documents::DocumentKey{kCompany, kYear, kDay, 3}}});
        t.openSession(kOffice, password(kOffice));
        invoicing::NewPayment payment;
        payment.company = kCompany;
        payment.year = kYear;
        payment.type = "OP";
        payment.date = kDay;
        payment.series = "P";
        payment.number = "7";
        payment.name = "Ordin";
        payment.amount = "10";
        payment.invoices = {own};
        invoicing::addPayment(db::connection(), payment);

        t.openSession(kAgent, password(kAgent));
        const std::optional<invoicing::LoadedInvoice> loaded = invoicing::loadInvoice(db::connection(), own);
        QVERIFY(loaded && loaded->lines.size() == 1);
        const invoicing::InvoiceKey after = invoicing::changeHeader(db::connection(), *loaded, {moved, moved.addDays(30), "1"});
        for (const auto& [table, date] : {std::pair{"RFacturi_poz", "data_doc"}, std::pair{"RFacturi_ref", "data_doc"},
                                          std::pair{"RPlati_ref", "fdata_doc"}}) {
            db::Query q(t.fixture(), QStringLiteral("SELECT count(*) FILTER (WHERE %2 = ?), count(*) FILTER (WHERE %2 = ?) "
                                                    "FROM %1 WHERE societate = ? AND %3 = ?")
                                         .arg(QLatin1String(table), QLatin1String(date),
                                              QLatin1String(table == QLatin1String("RPlati_ref") ? "fnr_doc" : "nr_doc")));
            q.exec({moved, kDay, kCompany, own.number});
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toInt() == 1 && q.value(1).toInt() == 0,
                     qPrintable(QStringLiteral("%1: %2 moved, %3 left").arg(table, q.text(0), q.text(1))));
        }
        const std::optional<invoicing::LoadedInvoice> again = invoicing::loadInvoice(db::connection(), after);
        QVERIFY(again);
        QCOMPARE(again->lines.size(), qsizetype(1));
        QCOMPARE(invoicing::invoicesOfOrder(db::connection(), {kCompany, kYear, kDay, 3}).size(), qsizetype(1));
        QCOMPARE(invoicing::paymentsOfInvoice(db::connection(), after).size(), qsizetype(1));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TstServerRules::agentsSavesReachWhatHisRulesHide()
{
    // The agent's client 1 has an order of the supervisor's (20), contacts the supervisor and the
    // office wrote (agent codes 3 and 0), and an invoice of the office's that bills the agent's
    // order 3 and the supervisor's order; the agent's prospect 4 has contacts of his, the
    // supervisor's and the office's, his prospect 5 one of the supervisor's alone. Through the
    // program's rules as the agent, on a connection of his, each save reaches every row it must or
    // is refused; an unrestricted reader checks what is left.
    TestDb t;
    arrange(t);
    QSqlDatabase f = t.fixture();
    const values::Scope scope{kCompany, kYear};
    values::Record chiefs = document(20, kChief, false);
    insert(f, "Comenzi", chiefs);
    const values::Record invoiceKey = {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay},
                                       {"serie_doc", "F"}, {"nr_doc", "7"}};
    values::Record header = invoiceKey;
    header.insert("client", "1");
    header.insert("soc_fact", kCompany);
    header.insert("valoare", 100);
    header.insert("total", 100);
    insert(f, "RFacturi", header);
    values::Record line = invoiceKey;
    line.insert("nr_crt", 1);
    line.insert("cantitate", 1);
    line.insert("valoare", 100);
    line.insert("pret", 100);
    insert(f, "RFacturi_poz", line);
    for (qint64 order : {3, 20}) {
        values::Record link = invoiceKey;
        link.insert("data_com", kDay);
        link.insert("nr_com", order);
        insert(f, "RFacturi_ref", link);
        db::Query(f, "UPDATE Comenzi SET factura='D' WHERE nr_com=?").exec({order});
    }
    insert(f, "RProspecti", {{"societate", kCompany}, {"ex_fin", kYear}, {"client", "5"}, {"denumire", "Prospect 5"},
                             {"agent", "1"}, {"tip_client", "F"}, {"comisionare", "1"}});
    for (const auto& [table, party, agent, number] :
         {std::tuple{"RContacte", "1", "3", 2}, std::tuple{"RContacte", "1", "0", 3},
          std::tuple{"RContacte_prospecti", "4", "1", 1}, std::tuple{"RContacte_prospecti", "4", "3", 2},
          std::tuple{"RContacte_prospecti", "4", "0", 3}, std::tuple{"RContacte_prospecti", "5", "3", 1}})
        insert(f, table, {{"societate", kCompany}, {"ex_fin", kYear}, {"client", party}, {"agent", agent},
                          {"data_crt", kDay.addDays(number)}, {"nr_crt", number}});
    // His invoice 9 of an older program, without its billing company; company S2, where he is
    // limited too, billed its client's invoice 9 through S1's series "F".
    insert(f, "RAgenti", {{"societate", "S2"}, {"ex_fin", kYear}, {"agent", 9}, {"nume", kAgent}, {"prenume", kAgent},
                          {"utiliz", kAgent}, {"tip_agent", "A"}});
    for (const auto& [company, client, billing] : {std::tuple{"S1", "1", "0"}, std::tuple{"S2", "7", "S1"}})
        insert(f, "RFacturi", {{"societate", company}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                               {"nr_doc", "9"}, {"client", client}, {"agent", *client == '1' ? "1" : ""}, {"soc_fact", billing}});
    const auto count = [&](const QString& sql) {
        db::Query q(f, sql);
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    };
    t.openSession(kAgent, password(kAgent));
    QSqlDatabase c = db::connection();

    // Printed under S1, it would be a second invoice 9 of S1's series.
    try {
        invoicing::markPrinted(c, {kCompany, kYear, kDay, QStringLiteral("F"), QStringLiteral("9")}, kCompany);
        QFAIL("printed under a number the series gave");
    } catch (const values::Refused& e) {
        QVERIFY2(e.message.startsWith("Seria F a societatii de facturare S1 are deja factura numarul 9"), qPrintable(e.message));
    }

    // His client renamed: every copy of the name, whoever wrote the row.
    const std::optional<values::Record> client = crm::loadRecord(c, crm::Kind::Client, scope, "1");
    QVERIFY(client);
    values::Record renamed = *client;
    renamed.insert("denumire", "Client nou");
    crm::updateRecord(c, crm::Kind::Client, scope, "1", renamed, *client);
    for (const QString& table : schema::serverrules::clientNameCopies())
        QVERIFY2(count("SELECT count(*) FROM " + table + " WHERE client='1' AND dencli IS DISTINCT FROM 'Client nou'") == 0,
                 qPrintable(table));

    // The office's invoice deleted: both orders it billed are to be invoiced again.
    const std::optional<invoicing::LoadedInvoice> loaded =
        invoicing::loadInvoice(c, {kCompany, kYear, kDay, QStringLiteral("F"), QStringLiteral("7")});
    QVERIFY(loaded);
    invoicing::deleteInvoice(c, *loaded);
    QCOMPARE(count("SELECT count(*) FROM Comenzi WHERE nr_com IN (3, 20) AND factura='N'"), 2);
    QCOMPARE(count("SELECT count(*) FROM RFacturi_ref WHERE nr_doc='7'"), 0);

    // His prospect turned client takes every contact along, numbered after his own.
    const std::optional<values::Record> prospect = crm::loadRecord(c, crm::Kind::Prospect, scope, "4");
    QVERIFY(prospect);
    const QString code = crm::convertProspect(c, scope, "4", *prospect);
    QCOMPARE(count("SELECT count(*) FROM RContacte_prospecti WHERE client='4'"), 0);
    QCOMPARE(count("SELECT count(*) FROM RContacte WHERE client='" + code + "' AND agent='1' AND dencli='Agentia'"), 3);
    QCOMPARE(count("SELECT count(DISTINCT nr_crt) FROM RContacte WHERE client='" + code + "'"), 3);

    // His prospect whose only contact the supervisor wrote stays, as the supervisor is told.
    try {
        crm::deleteRecord(c, crm::Kind::Prospect, scope, "5");
        QFAIL("the prospect was deleted");
    } catch (const values::Refused& e) {
        QCOMPARE(e.message, schema::serverrules::kPartyHeld.arg("Prospectul", "contacte"));
    }
    QCOMPARE(count("SELECT count(*) FROM RProspecti WHERE client='5'"), 1);

    // His open offer deleted takes its rows along, which his rules hide once its header is gone.
    documents::deleteDocument(c, documents::Side::Offer, {kCompany, kYear, kDay, 3});
    QCOMPARE(count("SELECT count(*) FROM Oferte_TIP WHERE nr_com=3") + count("SELECT count(*) FROM Oferte_TIP_fin WHERE nr_com=3"),
             0);
}

void TstServerRules::whatRowsNameStaysWholeForTwoAtOnce_data()
{
    // Two logins over psql (arrangeWhatRowsName), one after the other either way, and at once: one
    // holds his transaction after its checks ran while the other goes on, then commits. Whatever
    // each is told, what they leave is whole.
    QTest::addColumn<QString>("firstBy");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("secondBy");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("way");  // 0, 1: the first, or the second, alone first; 2, 3: the first, or the second, held
    const QString invoice = QStringLiteral(" WHERE societate='S1' AND nr_doc='%1'");
    const QString payment = QStringLiteral(" WHERE societate='S1' AND tip='OP' AND nr_doc='%1'");
    const QString deleteInvoice5 = "DELETE FROM RFacturi_poz" + invoice.arg(5) + "; DELETE FROM RFacturi_ref" + invoice.arg(5) +
                                   "; DELETE FROM RFacturi" + invoice.arg(5);
    values::Record payment20 = paymentKey(20);
    payment20.insert({{"client", "1"}, {"valoare", 238}});
    const QString pay5 = insertStatement("RPlati", payment20) + "; " + insertStatement("RPlati_ref", paymentPart(20, 5, 238)) +
                         "; UPDATE RFacturi SET plata='D'" + invoice.arg(5);
    const QString part8On5 = insertStatement("RPlati_ref", paymentPart(8, 5, 238)) + "; UPDATE RFacturi SET plata='D'" + invoice.arg(5);
    values::Record payment8 = paymentKey(8);
    payment8.insert({{"client", "2"}, {"valoare", 238}});
    values::Record payment13 = paymentKey(13);
    payment13.insert({{"client", "1"}, {"valoare", 88}});
    struct Case {
        const char* name;
        QString firstBy, first, secondBy, second;
    };
    const QList<Case> cases = {
        {"agent deletes his invoice, office pays it", kAgent, deleteInvoice5, kOffice, pay5},
        {"supervisor deletes an invoice, office pays it", kChief, deleteInvoice5, kOffice, pay5},
        {"agent deletes his invoice, office adds a line to it", kAgent, deleteInvoice5, kOffice,
         insertStatement("RFacturi_poz", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                          {"nr_doc", "5"}, {"nr_crt", 2}, {"cantitate", 1}, {"valoare", 10}, {"pret", 10}}) +
             "; UPDATE RFacturi SET valoare=248, total=248" + invoice.arg(5)},
        {"office deletes a payment, office adds a part of it", kOffice,
         "DELETE FROM RPlati_ref" + payment.arg(7) + "; DELETE FROM RPlati" + payment.arg(7) + "; UPDATE RFacturi SET plata='N'" +
             invoice.arg(8),
         kOffice, insertStatement("RPlati_ref", paymentPart(7, 5, 238)) + "; UPDATE RFacturi SET plata='D'" + invoice.arg(5)},
        {"office gives a payment another client, office adds a part of it", kOffice,
         "UPDATE RPlati SET client='2'" + payment.arg(8), kOffice, part8On5},
        {"office puts a payment back on another client, office adds a part of it", kOffice,
         "DELETE FROM RPlati" + payment.arg(8) + "; " + insertStatement("RPlati", payment8), kOffice, part8On5},
        {"office deletes each of two payments of an invoice paid twice over", kOffice,
         "DELETE FROM RPlati_ref" + payment.arg(10) + "; DELETE FROM RPlati" + payment.arg(10), kOffice,
         "DELETE FROM RPlati_ref" + payment.arg(11) + "; DELETE FROM RPlati" + payment.arg(11)},
        {"office pays an invoice up, office lowers another part of it", kOffice,
         insertStatement("RPlati", payment13) + "; " + insertStatement("RPlati_ref", paymentPart(13, 9, 88)) +
             "; UPDATE RFacturi SET plata='D'" + invoice.arg(9),
         kOffice, "UPDATE RPlati_ref SET suma=100" + payment.arg(12)},
    };
    static const char* ways[] = {"one after the other", "the other first", "at once", "at once, the other held"};
    for (const Case& c : cases)
        for (int way = 0; way < 4; ++way)
            QTest::addRow("%s, %s", c.name, ways[way]) << c.firstBy << c.first << c.secondBy << c.second << way;
}

void TstServerRules::whatRowsNameStaysWholeForTwoAtOnce()
{
    QFETCH(QString, firstBy);
    QFETCH(QString, first);
    QFETCH(QString, secondBy);
    QFETCH(QString, second);
    QFETCH(int, way);
    TestDb t;
    arrange(t);
    arrangeWhatRowsName(t);
    QVERIFY(brokenRows(t.fixture()).isEmpty());
    if (way % 2) {
        std::swap(firstBy, secondBy);
        std::swap(first, second);
    }
    QString one, other;
    if (way < 2) {
        Psql a(t, firstBy), b(t, secondBy);
        one = a.commit(first);
        other = b.commit(second);
    } else {
        std::tie(one, other) = atOnce(t, firstBy, first + "; SET CONSTRAINTS ALL IMMEDIATE", secondBy, second);
    }
    const QStringList broken = brokenRows(t.fixture());
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ") + " | " + one + " | " + other));
}

void TstServerRules::strayRowsStayAndAreToldAtInstall()
{
    // An older installation left a line of an invoice deleted by hand and a payment's part on it:
    // the installer keeps them, says where they are, and holds every new write to the rules.
    TestDb t;
    arrange(t);
    QSqlDatabase f = t.fixture();
    t.leaveStrays([&] {
        insert(f, "RFacturi_poz", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                   {"nr_doc", "77"}, {"nr_crt", 1}});
        insert(f, "RPlati_ref", paymentPart(1, 77, 10));
    });
    const QStringList told = t.install();
    QCOMPARE(told.size(), 2);
    for (const QString& line : told) QVERIFY2(line.contains(" F 77"), qPrintable(line));
    QVERIFY(told[0].startsWith("randuri de factura fara factura (rfacturi_poz): 1"));
    QVERIFY(told[1].startsWith("parti de plata fara factura (rplati_ref): 1"));
    db::Query left(f, "SELECT (SELECT count(*) FROM RFacturi_poz WHERE nr_doc='77') + (SELECT count(*) FROM RPlati_ref WHERE fnr_doc='77')");
    QVERIFY(left.exec().next());
    QCOMPARE(left.value(0).toInt(), 2);
    answersAsExpected(t, kOffice,
                      insertStatement("RFacturi_poz", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay},
                                                       {"serie_doc", "F"}, {"nr_doc", "78"}, {"nr_crt", 1}}),
                      kForeignKey);
    // Once they are put right, the next run finds nothing to tell.
    db::execDirect(f, "DELETE FROM RPlati_ref WHERE fnr_doc='77'");
    db::execDirect(f, "DELETE FROM RFacturi_poz WHERE nr_doc='77'");
    QCOMPARE(t.install(), QStringList{});
    db::Query valid(f, "SELECT bool_and(convalidated) FROM pg_constraint WHERE contype = 'f' AND conname LIKE 'kavro%'");
    QVERIFY(valid.exec().next());
    QVERIFY(valid.value(0).toBool());
}

void TstServerRules::manyInvoicesWrittenHoldFewMarks()
{
    // One statement writing the lines of 3,000 invoices, and one deleting them, as a company's
    // deletion does: the transaction locks that mark what it wrote stay a few dozen, on a server
    // whose lock table has room for some thousands of them in all.
    TestDb t;
    arrange(t);
    QSqlDatabase f = t.fixture();
    const QHash<QString, QString> numbered = {{"nr_doc", "(1000 + g)::text"}};
    values::Record header = {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                             {"nr_doc", "1001"}, {"client", "1"}, {"soc_fact", kCompany}};
    insertMany(f, "RFacturi", header, 3000, numbered);
    values::Record line = header;
    line.remove("client");
    line.remove("soc_fact");
    line.insert("nr_crt", 1);
    insertMany(f, "RFacturi_poz", line, 3000, numbered);
    Psql chief(t, kChief);
    QVERIFY2(chief.opened(), qPrintable(chief.error()));
    const QString marks = "SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'advisory'";
    QCOMPARE(chief.commit("BEGIN"), QString());
    QCOMPARE(chief.commit("UPDATE RFacturi_poz SET um='BUC' WHERE length(nr_doc) = 4"), QString());
    QVERIFY2(chief.value(marks).toInt() <= 64, qPrintable(chief.value(marks)));
    QCOMPARE(chief.touched("DELETE FROM RFacturi_poz WHERE length(nr_doc) = 4"), 3000);
    QCOMPARE(chief.touched("DELETE FROM RFacturi WHERE length(nr_doc) = 4"), 3000);
    QVERIFY2(chief.value(marks).toInt() <= 128, qPrintable(chief.value(marks)));
    QCOMPARE(chief.commit("COMMIT"), QString());
}

void TstServerRules::olderPaymentTakesItsInvoicesClientAtInstall()
{
    // Payment 3, left by an older program on client 3 though it settles invoice 2 of client 1: the
    // office's change of its date is refused until the installer has given it its invoice's client.
    TestDb t;
    arrange(t);
    arrangePayments(t);
    const invoicing::PaymentKey stray{kCompany, kYear, "OP", kDay, "P", "3"};
    const auto changeDate = [&]() -> QString {
        t.openSession(kOffice, password(kOffice));
        try {
            const std::optional<invoicing::LoadedPayment> loaded = invoicing::loadPayment(db::connection(), stray);
            if (!loaded) return QStringLiteral("not found");
            invoicing::changePayment(db::connection(), *loaded, {"OP", kDay.addDays(2), "P", "3", "Ordin", "10"});
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    };
    QVERIFY(changeDate().contains(schema::serverrules::kPaymentClient));
    t.install();
    QCOMPARE(changeDate(), QString());
    db::Query q(t.fixture(), "SELECT client FROM RPlati WHERE tip='OP' AND nr_doc='3'");
    QVERIFY(q.exec().next());
    QCOMPARE(q.text(0).trimmed(), QStringLiteral("1"));
}

void TstServerRules::ordersKeepTheirClientsAgent()
{
    // The agent an order keeps of its client row, as logins write with their own statements: a
    // supervisor moves the client to another agent (its orders follow, validated or not, whoever
    // wrote them); an agent writing the kept agent of his own order is overruled.
    TestDb t;
    arrange(t);
    const auto kept = [&] {
        QStringList out;
        db::Query q(t.fixture(), "SELECT agent_client FROM Comenzi ORDER BY nr_com");
        q.exec();
        while (q.next()) out << q.text(0).trimmed();
        return out;
    };
    QCOMPARE(kept(), (QStringList{"1", "1", "1"}));
    Psql chief(t, kChief);
    QVERIFY2(chief.opened(), qPrintable(chief.error()));
    QCOMPARE(chief.commit("UPDATE RClienti SET agent='2' WHERE societate='S1' AND ex_fin='2030' AND client='1'"), QString());
    QCOMPARE(kept(), (QStringList{"2", "2", "2"}));
    Psql agent(t, kOther);
    QVERIFY2(agent.opened(), qPrintable(agent.error()));
    // His own order: the statement reaches it, and the kept agent stays.
    QCOMPARE(agent.touched("UPDATE Comenzi SET agent_client='1' WHERE societate='S1' AND nr_com=2"), 1);
    QCOMPARE(kept(), (QStringList{"2", "2", "2"}));
}

void TstServerRules::ordersKeepTheirClientsAgentAtOnce_data()
{
    // One statement held in an open transaction, another login's sent meanwhile on a connection
    // of its own (it may wait for the first), then the first committed.
    QTest::addColumn<QString>("heldBy");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("meanwhileBy");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refused");  // what the second is refused with, once the first is through
    const auto order = [](const QString& client, const QString& author) {
        values::Record r = document(10, author, false);
        r.insert("client", client);
        return insertStatement("Comenzi", r);
    };
    const QString move = QStringLiteral("UPDATE RClienti SET agent='2' WHERE societate='S1' AND ex_fin='2030' AND client='1'");
    const QString made = QStringLiteral("INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, tip_client, "
                                        "comisionare) VALUES ('S1', '2030', '7', 'Client 7', '2', 'F', '1')");
    const QString deleted = QStringLiteral("DELETE FROM RClienti WHERE societate='S1' AND ex_fin='2030' AND client='6'");
    const QString none;
    QTest::newRow("an order written, its client moved meanwhile") << kAgent << order("1", kAgent) << kChief << move << none;
    QTest::newRow("a client moved, an order of it written meanwhile") << kChief << move << kAgent << order("1", kAgent) << none;
    QTest::newRow("an order of a client not on file, the client made meanwhile")
        << kChief << order("7", kChief) << kChief << made << none;
    QTest::newRow("a client made, an order of it written meanwhile") << kChief << made << kChief << order("7", kChief) << none;
    // A deletion and an order of the client wait for each other: the one that comes second is
    // refused, and no order is left without its client.
    QTest::newRow("an order written, its client deleted meanwhile")
        << kAgent << order("6", kAgent) << kChief << deleted
        << schema::serverrules::kPartyHeld.arg(QStringLiteral("Clientul"), QStringLiteral("comenzi"));
    QTest::newRow("a client deleted, an order of it written meanwhile")
        << kChief << deleted << kAgent << order("6", kAgent) << schema::serverrules::kClientGone;
}

void TstServerRules::ordersKeepTheirClientsAgentAtOnce()
{
    // Whichever of two workstations commits first, every order keeps its client row's agent.
    QFETCH(QString, heldBy);
    QFETCH(QString, held);
    QFETCH(QString, meanwhileBy);
    QFETCH(QString, meanwhile);
    QFETCH(QString, refused);
    TestDb t;
    arrange(t);
    arrangeHeldClients(t);
    const auto [first, second] = atOnce(t, heldBy, held, meanwhileBy, meanwhile);
    QCOMPARE(first, QString());
    if (refused.isEmpty()) QCOMPARE(second, QString());
    else QVERIFY2(second.contains(refused), qPrintable(second));
    db::Query astray(t.fixture(), "SELECT count(*) FILTER (WHERE C.agent_client IS DISTINCT FROM K.agent), "
                                  "count(*) FILTER (WHERE K.client IS NULL) FROM Comenzi C LEFT JOIN RClienti K "
                                  "ON K.societate = C.societate AND K.ex_fin = C.ex_fin AND K.client = C.client");
    astray.exec();
    QVERIFY(astray.next());
    QCOMPARE(astray.value(0).toInt(), 0);
    QCOMPARE(astray.value(1).toInt(), 0);  // no order without its client
}

void TstServerRules::holdersKeepTheirClientAtOnce_data()
{
    // A supervisor deletes client 6, which nothing names, while he writes a row of a holder naming
    // it on another connection: the one that comes second waits for the first, and is refused.
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("rowFirst");
    QTest::addColumn<bool>("moved");  // an open offer of client 1 given client 6, no new row
    for (const schema::serverrules::ClientHolder& h : schema::serverrules::clientHolders()) {
        const QString table = QLatin1String(h.table);
        QTest::addRow("%s written, its client deleted meanwhile", h.what) << table << true << false;
        QTest::addRow("client deleted, %s of it written meanwhile", h.what) << table << false << false;
    }
    QTest::newRow("offer given the client, the client deleted meanwhile") << "Oferte" << true << true;
    QTest::newRow("client deleted, an offer given it meanwhile") << "Oferte" << false << true;
}

void TstServerRules::holdersKeepTheirClientAtOnce()
{
    QFETCH(QString, table);
    QFETCH(bool, rowFirst);
    QFETCH(bool, moved);
    TestDb t;
    arrange(t);
    arrangeHeldClients(t);
    // A row of the table naming the client, numbered `n` where the table's key has a number.
    const auto naming = [&](const QString& client, int n) {
        const values::Record year = {{"societate", kCompany}, {"ex_fin", kYear}, {"client", client}};
        values::Record r;
        if (table == QLatin1String("Comenzi") || table == QLatin1String("Oferte")) r = document(n, kChief, false);
        else if (table == QLatin1String("RContacte"))
            r = {{"agent", crm::contactAgentOf("1")}, {"data_crt", kDay}, {"nr_crt", n}};
        else if (table == QLatin1String("RFacturi"))
            r = {{"data_doc", kDay}, {"serie_doc", "F"}, {"nr_doc", QString::number(n)}, {"soc_fact", kCompany}};
        else if (table == QLatin1String("RPlati"))
            r = {{"tip", "OP"}, {"data_doc", kDay}, {"serie_doc", "P"}, {"nr_doc", QString::number(n)}, {"valoare", 100}};
        else qFatal("no row of %s naming a client", qPrintable(table));
        r.insert(year);
        return insertStatement(table, r);
    };
    const QString row = moved ? QStringLiteral("UPDATE Oferte SET client='6' WHERE societate='S1' AND ex_fin='2030' AND nr_com=3")
                              : naming(QStringLiteral("6"), 10);
    const QString deleted = QStringLiteral("DELETE FROM RClienti WHERE societate='S1' AND ex_fin='2030' AND client='6'");
    const auto [first, second] = atOnce(t, kChief, rowFirst ? row : deleted, kChief, rowFirst ? deleted : row);
    QCOMPARE(first, QString());
    QString what;
    for (const schema::serverrules::ClientHolder& h : schema::serverrules::clientHolders())
        if (table == QLatin1String(h.table)) what = QLatin1String(h.what);
    const QString refused = rowFirst ? schema::serverrules::kPartyHeld.arg(QStringLiteral("Clientul"), what)
                                     : schema::serverrules::kClientGone;
    QVERIFY2(second.contains(refused), qPrintable(second));
    // No row of any holder names a client that is gone.
    for (const schema::serverrules::ClientHolder& h : schema::serverrules::clientHolders()) {
        db::Query astray(t.fixture(), QStringLiteral("SELECT count(*) FROM %1 H WHERE NOT EXISTS (SELECT 1 FROM RClienti K "
                                                     "WHERE K.societate = H.societate AND K.ex_fin = H.ex_fin "
                                                     "AND K.client = H.client)")
                                          .arg(QLatin1String(h.table)));
        astray.exec();
        QVERIFY(astray.next());
        QVERIFY2(astray.value(0).toInt() == 0, h.table);
    }
    // A row of a client never on file is accepted as before.
    Psql chief(t, kChief);
    QVERIFY2(chief.opened(), qPrintable(chief.error()));
    QCOMPARE(chief.commit(naming(QStringLiteral("99"), 11)), QString());
}

void TstServerRules::clientWithHoldersIsKept_data()
{
    // Over psql and through the clients' register: a client is deleted only when nothing names
    // it in its year, whatever the login reads of what names it.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("code");     // the client the register deletes; empty: psql alone
    QTest::addColumn<QString>("message");  // empty: deleted
    const QString del = QStringLiteral("DELETE FROM RClienti WHERE societate='S1' AND ex_fin='2030' AND client='%1'");
    const auto held = [](const char* what) {
        return schema::serverrules::kPartyHeld.arg(QStringLiteral("Clientul"), QLatin1String(what));
    };
    QTest::newRow("agent deletes his client, whose order he does not read") << kAgent << del.arg("5") << "5" << held("comenzi");
    QTest::newRow("supervisor deletes a client that has orders") << kChief << del.arg("1") << "1" << held("comenzi");
    QTest::newRow("ADMIN deletes a client that has contacts") << kAdmin << del.arg("3") << "3" << held("contacte");
    QTest::newRow("supervisor gives a client that has an order another code") << kChief
        << "UPDATE RClienti SET client='9' WHERE societate='S1' AND ex_fin='2030' AND client='5'" << QString()
        << held("comenzi");
    QTest::newRow("agent deletes his client that nothing names") << kAgent << del.arg("6") << "6" << QString();
}

void TstServerRules::clientWithHoldersIsKept()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(QString, code);
    QFETCH(QString, message);
    TestDb t;
    arrange(t);
    arrangeHeldClients(t);
    Psql c(t, user);
    QVERIFY2(c.opened(), qPrintable(c.error()));
    const Outcome out = c.tryOut(sql);
    QVERIFY2(out.allowed == message.isEmpty(), qPrintable(out.message));
    QCOMPARE(out.message, message);
    if (code.isEmpty()) return;
    t.openSession(user, password(user));
    try {
        QVERIFY(crm::deleteRecord(db::connection(), crm::Kind::Client, {kCompany, kYear}, code));
        QVERIFY2(message.isEmpty(), "the register deleted it");
    } catch (const values::Refused& e) {
        QCOMPARE(e.message, message);
        QCOMPARE(e.title, QStringLiteral("CRM         Stergere clienti"));
    }
    db::Query kept(t.fixture(), "SELECT count(*) FROM RClienti WHERE societate='S1' AND ex_fin='2030' AND client=?");
    kept.exec({code});
    QVERIFY(kept.next());
    QCOMPARE(kept.value(0).toInt(), message.isEmpty() ? 0 : 1);
}

void TstServerRules::companyWithHiddenRowsIsKept()
{
    // A supervisor whose mark in one of the company's years is an agent's does not read that
    // year's other clients. Over psql his deletion of the company that leaves them is refused
    // whole at commit; the companies window deletes the marks first, and so every row.
    TestDb t;
    arrange(t);
    QSqlDatabase f = t.fixture();
    const QString company = QStringLiteral("S2");
    insert(f, "RSocietati", {{"societate", company}, {"denumire", "Editura"}});
    for (const auto& [year, type] : {std::pair{"2030", "S"}, std::pair{"2031", "A"}}) {
        insert(f, "RAgenti", {{"societate", company}, {"ex_fin", year}, {"agent", 1}, {"nume", kChief},
                              {"prenume", kChief}, {"utiliz", kChief}, {"tip_agent", type}});
        insert(f, "RClienti", {{"societate", company}, {"ex_fin", year}, {"client", "1"}, {"denumire", "Client 1"},
                               {"agent", "2"}, {"tip_client", "F"}, {"comisionare", "1"}});
    }
    values::Record order = document(1, kChief, true);
    order.insert("societate", company);
    insert(f, "Comenzi", order);
    const auto rowsLeft = [&] {
        int n = 0;
        for (const schema::CompanyTable& k : schema::companyTables(db::Engine::Postgres)) {
            db::Query q(f, QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(k.table, k.column));
            q.exec({company});
            n += q.next() ? q.value(0).toInt() : 0;
        }
        return n;
    };
    const int before = rowsLeft();
    {
        Psql c(t, kChief);
        QVERIFY2(c.opened(), qPrintable(c.error()));
        for (const char* sql : {"BEGIN", "DELETE FROM Comenzi WHERE societate='S2'", "DELETE FROM RClienti WHERE societate='S2'",
                                "DELETE FROM RSocietati WHERE societate='S2'"})
            QCOMPARE(c.commit(QLatin1String(sql)), QString());
        QCOMPARE(c.value("SELECT count(*) FROM RClienti WHERE societate='S2'"), QStringLiteral("0"));  // as he reads it
        const QString refused = c.commit("COMMIT");
        QVERIFY2(refused.contains(schema::serverrules::kCompanyRowsHidden.arg(company)), qPrintable(refused));
    }
    QCOMPARE(rowsLeft(), before);
    t.openSession(kChief, password(kChief));
    QVERIFY(masters::companies::deleteCompany(company).found);
    QCOMPARE(rowsLeft(), 0);
}

void TstServerRules::wholeRegistersInOneTransaction()
{
    // What the rules lock does not grow with the rows one statement writes: a year of 60,000
    // clients is carried into the next, and a company whose 30,000 clients have an order each is
    // deleted, each in its one transaction, within the server's shared lock table.
    TestDb t;
    QSqlDatabase f = t.fixture();
    const int clients = 30000;
    for (const QString& company : {kCompany, QStringLiteral("S3")}) {
        insert(f, "RSocietati", {{"societate", company}, {"denumire", company}});
        insertMany(f, "RClienti",
                   {{"societate", company}, {"ex_fin", kYear}, {"client", "1"}, {"denumire", "Client"}, {"agent", "1"},
                    {"tip_client", "F"}, {"comisionare", "1"}},
                   clients, {{"client", "g::text"}});
    }
    // Seen by the server before the orders look their clients up.
    QVERIFY(QSqlQuery(f).exec("ANALYZE RClienti"));
    values::Record order = document(1, kAgent, false);
    order.insert("societate", "S3");
    insertMany(f, "Comenzi", order, clients, {{"client", "g::text"}, {"nr_com", "g"}});
    t.openSessionAsAdmin();
    const schema::YearChangeResult year = schema::startYear(db::connection(), "2031");
    QVERIFY2(year.outcome == schema::YearChangeResult::Outcome::Copied, qPrintable(year.errorText));
    db::Query carried(f, "SELECT count(*) FROM RClienti WHERE societate=? AND ex_fin='2031'");
    carried.exec({kCompany});
    QVERIFY(carried.next());
    QCOMPARE(carried.value(0).toInt(), clients);
    QVERIFY(masters::companies::deleteCompany(QStringLiteral("S3")).found);
    db::Query left(f, "SELECT (SELECT count(*) FROM RClienti WHERE societate='S3') + (SELECT count(*) FROM Comenzi "
                      "WHERE societate='S3')");
    left.exec();
    QVERIFY(left.next());
    QCOMPARE(left.value(0).toInt(), 0);
}

void TstServerRules::numbersCountEveryRow_data()
{
    // A series whose highest rows the login cannot read (a supervisor's order, another agent's
    // client): its next number is past them, with a counter row or without.
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("counter");  // the counter's last number, -1 for no counter row
    QTest::addColumn<qint64>("expected");
    QTest::newRow("orders, no counter row") << "Comenzi" << -1 << qint64(5);
    QTest::newRow("orders, counter behind a hidden order") << "Comenzi" << 3 << qint64(5);
    QTest::newRow("clients, no counter row") << "RClienti" << -1 << qint64(4);
    QTest::newRow("clients, counter behind a hidden client") << "RClienti" << 1 << qint64(4);
}

void TstServerRules::numbersCountEveryRow()
{
    QFETCH(QString, series);
    QFETCH(int, counter);
    QFETCH(qint64, expected);
    TestDb t;
    arrange(t);
    // The supervisor's order 4, which the agent does not read; clients 2 and 3 are not the agent's.
    insert(t.fixture(), "Comenzi", document(4, kChief, false));
    if (counter >= 0)
        insert(t.fixture(), "Contoare", {{"societate", kCompany}, {"ex_fin", kYear}, {"serie", series}, {"ultim", counter}});
    t.openSession(kAgent, password(kAgent));
    const values::Scope scope{kCompany, kYear};
    try {
        db::Transaction tx(db::connection());
        const qint64 taken = series == QLatin1String("Comenzi")
                                 ? documents::takeNumber(db::connection(), documents::Side::Order, scope)
                                 : crm::nextCode(db::connection(), crm::Kind::Client, scope).toLongLong();
        QCOMPARE(taken, expected);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TstServerRules::versionFollowsTheRulesText()
{
    // What the installer sends to lay the rights and rules on an installed database, pinned to
    // the rules' version: a server installed before a change is told to run the installer only
    // when the version moves with it.
    TestDb t;
    QCryptographicHash text(QCryptographicHash::Sha256);
    {
        testsupport::Statements sent;
        schema::privileges::apply(t.fixture());
        for (const auto& [sql, values] : sent.seen) {
            text.addData(sql.toUtf8());
            for (const QVariant& v : values) text.addData(v.toString().toUtf8());
        }
    }
    const QString got = QString::number(schema::serverrules::kVersion) + ' ' + QString::fromLatin1(text.result().toHex());
    QVERIFY2(got == QLatin1String("9 2d064df221dfab01ba208fc32ed81be47fcfef514116c44b7b10e3032439efc8"),
             qPrintable("the rules changed (" + got + "): raise schema::serverrules::kVersion, then pin both here"));
}

void TstServerRules::tablesKeepTheirWriters_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    // empty: goes through; "-": touches no row the login may write; a SQLSTATE of five characters, or
    // the message
    QTest::addColumn<QString>("refusal");
    const auto table = [](const QString& user, const char* name) {
        return schema::serverrules::kNotTheTablesWriter.arg(user, QLatin1String(name));
    };
    const QString mine = "pg_catalog.btrim(utiliz) = current_user";
    struct Case {
        const char* name;
        QString user, sql, refusal;
    };
    const QList<Case> cases = {
        // PARAMETRI: the price tables, equipment, a company's technologies; the commission brackets.
        {"agent changes a paper price", kAgent, "UPDATE phartie_pret SET pret = 1", table(kAgent, "phartie_pret")},
        {"office deletes the offset labour breaks", kOffice, "DELETE FROM pman_tip", table(kOffice, "pman_tip")},
        {"production changes an equipment's norm", kWorker, "UPDATE echipamente SET norma_val = 1", table(kWorker, "echipamente")},
        {"office unticks a company's technology", kOffice, "DELETE FROM rsocietati_tehnologii",
         table(kOffice, "rsocietati_tehnologii")},
        {"agent changes a commission bracket", kAgent, "UPDATE comision SET minim = 0", table(kAgent, "comision")},
        {"supervisor changes a paper price", kChief, "UPDATE phartie_pret SET pret = 1", ""},
        {"supervisor deletes the offset labour breaks", kChief, "DELETE FROM pman_tip", ""},
        {"ADMIN changes an equipment's norm", kAdmin, "UPDATE echipamente SET norma_val = 1", ""},
        // "Date generale".
        {"agent renames an activity domain", kAgent, "UPDATE rdomenii SET denumire = 'X'", table(kAgent, "rdomenii")},
        {"office adds a contact type", kOffice, "INSERT INTO rtipcontact (contact, nr_luni) VALUES ('FAX', 1)", table(kOffice, "rtipcontact")},
        {"supervisor renames an activity domain", kChief, "UPDATE rdomenii SET denumire = 'X'", ""},
        // A company's invoice form: its fields moved in the invoice printing, not in production.
        {"production moves a field of the invoice form", kWorker, "UPDATE coord_ff_a4_soc SET x = 1",
         table(kWorker, "coord_ff_a4_soc")},
        {"office moves a field of the invoice form", kOffice, "UPDATE coord_ff_a4_soc SET x = 1", ""},
        // The installer's tables: nobody, the supervisor and ADMIN included.
        {"supervisor changes the invoice form template", kChief, "UPDATE coord_ff_a4 SET x = 1", table(kChief, "coord_ff_a4")},
        {"ADMIN renames a technology", kAdmin, "UPDATE tehnologii SET manopera = manopera", table(kAdmin, "tehnologii")},
        {"supervisor renames a modality", kChief, "UPDATE modalitati SET denumire = 'X'", table(kChief, "modalitati")},
        {"supervisor empties the carried tables", kChief, "DELETE FROM ctabele", table(kChief, "ctabele")},
        // "Furnizori", "Plati": the office and the supervisor.
        {"agent adds a supplier", kAgent, insertStatement("RFurnizori", {{"societate", kCompany}, {"ex_fin", kYear},
                                                                         {"furnizor", "9"}, {"denumire", "Furnizor"}}),
         table(kAgent, "rfurnizori")},
        {"production adds a supplier", kWorker, "UPDATE rfurnizori SET denumire = 'X'", table(kWorker, "rfurnizori")},
        {"office changes a supplier", kOffice, "UPDATE rfurnizori SET denumire = 'X'", ""},
        {"agent records a payment", kAgent, "UPDATE rplati SET valoare = 150 WHERE tip = 'OP'", table(kAgent, "rplati")},
        {"production records a payment", kWorker,
         insertStatement("RPlati", {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"}, {"data_doc", kDay},
                                    {"serie_doc", "P"}, {"nr_doc", "7"}, {"valoare", 100}, {"client", "1"}}),
         table(kWorker, "rplati")},
        {"agent moves a payment's part", kAgent, "UPDATE rplati_ref SET suma = 10", table(kAgent, "rplati_ref")},
        {"office records a payment", kOffice, "UPDATE rplati SET valoare = 90 WHERE tip = 'OP'", ""},
        // What the agent's windows write of them: a client's statement sets a payment's client;
        // an invoice's new date moves its payment parts on the server, not by his hand.
        {"agent's statement sets a payment's client", kAgent, "UPDATE rplati SET client = '1'", ""},
        {"agent moves his invoice's payment parts to another date", kAgent, "UPDATE rplati_ref SET fdata_doc = '2030-03-02'",
         schema::serverrules::kPartMoved},
        {"designer links an order to an invoice", kDesigner,
         insertStatement("RFacturi_ref", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay},
                                          {"serie_doc", "F"}, {"nr_doc", "2"}, {"data_com", kDay}, {"nr_com", 3}}),
         table(kDesigner, "rfacturi_ref")},
        // EXECUTIE's workers: production and the supervisor.
        {"agent adds a worker", kAgent, "UPDATE rlucratori SET nume = 'X'", table(kAgent, "rlucratori")},
        {"office adds a worker", kOffice, "DELETE FROM rlucratori", table(kOffice, "rlucratori")},
        {"production changes a worker", kWorker, "UPDATE rlucratori SET nume = 'X'", ""},
        // Each user's settings: his own; another's only by a supervisor.
        {"agent sets his own VAT rate", kAgent, "UPDATE rsetari SET cota_tva = 19 WHERE " + mine, ""},
        {"agent sets another's VAT rate", kAgent, "UPDATE rsetari SET cota_tva = 0 WHERE NOT (" + mine + ")", "-"},
        {"agent moves another's working company", kAgent, "UPDATE psetari SET societate = 'S9' WHERE utiliz = 'SEFREG'", "-"},
        {"agent makes settings for another", kAgent,
         "INSERT INTO rsetari (utiliz, ex_fin) VALUES ('FARAREG', '2030')", schema::serverrules::kNotYours},
        {"office makes his own settings", kOffice, "INSERT INTO psetari (utiliz, ex_fin) VALUES ('FACTREG', '2030')", ""},
        {"supervisor clears another's working company", kChief, "UPDATE rsetari SET societate = '' WHERE utiliz = 'AGENTREG'", ""},
        // Reads: a mark's commission rate and the brackets are the supervisor's.
        {"agent reads the marks' commission rates", kAgent, "SELECT comision FROM ragenti", kColumnDenied},
        {"office reads the commission brackets", kOffice, "SELECT minim FROM comision", kColumnDenied},
        {"agent reads the marks' names as the invoice printing does", kAgent, "SELECT nume, cnp, ci FROM ragenti", ""},
        {"supervisor reads the marks' commission rates", kChief, "SELECT comision FROM ragenti", ""},
        {"supervisor reads the commission brackets", kChief, "SELECT minim FROM comision", ""},
        {"agent reads the paper prices", kAgent, "SELECT pret FROM phartie_pret", ""},
    };
    for (const Case& c : cases) QTest::newRow(c.name) << c.user << c.sql << c.refusal;
}

void TstServerRules::tablesKeepTheirWriters()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    static TestDb* t = nullptr;
    const bool arranged = arrangedOnce(t, [](TestDb& d) {
        QSqlDatabase f = d.fixture();
        const values::Record yearly = {{"societate", kCompany}, {"ex_fin", kYear}};
        for (const char* table : {"PHartie_pret", "PMan_tip", "Echipamente", "RSocietati_tehnologii", "Coord_ff_a4_soc",
                                  "RFurnizori", "RLucratori"})
            insert(f, table, yearly);
        insert(f, "Comision", {});
        insert(f, "RDomenii", {{"domeniu", "AUTO"}, {"denumire", "Auto"}});
        for (const QString& u : {kAgent, kChief})
            for (const char* settings : {"RSetari", "PSetari"})
                insert(f, settings, {{"utiliz", u}, {"ex_fin", kYear}, {"societate", kCompany}});
    });
    if (!arranged) return;
    answersAsExpected(*t, user, sql, refusal);
}

void TstServerRules::stagesAndCountersStayClosed_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    // empty: goes through; a SQLSTATE of five characters, or the message
    QTest::addColumn<QString>("refusal");
    using namespace schema::serverrules;
    const auto counter = [](const char* series, int last) { return kCounterBackwards.arg(QLatin1String(series)).arg(last); };
    const QString oferte = QStringLiteral(" WHERE societate='S1' AND ex_fin='2030' AND serie='Oferte'");
    const auto newCounter = [](const char* series, int last) {
        return QStringLiteral("INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES ('S1', '2030', '%1', %2)")
            .arg(QLatin1String(series))
            .arg(last);
    };
    struct Case {
        const char* name;
        QString user, sql, refusal;
    };
    const QList<Case> cases = {
        // Order 6 invoiced, its design and production done; order 7 invoiced, in production.
        {"production reopens an invoiced order's production", kWorker, "UPDATE Comenzi SET validare_exe='0', data_prod_sf=NULL" + where(6),
         kInvoicedOrderStage},
        {"production moves an invoiced order's production end", kWorker, "UPDATE Comenzi SET data_prod_sf='2030-03-20'" + where(6),
         kInvoicedOrderStage},
        {"designer reopens an invoiced order's design", kDesigner, "UPDATE Comenzi SET validare_des='0'" + where(6), kInvoicedOrderStage},
        {"production changes an invoiced order's design file", kWorker, "UPDATE Comenzi SET fisier_design='alta.pdf'" + where(6),
         kInvoicedOrderStage},
        {"production ends an invoiced order's production", kWorker,
         "UPDATE Comenzi SET validare_exe='1', data_prod_sf='2030-03-20'" + where(7), ""},
        {"supervisor reopens an invoiced order's production", kChief, "UPDATE Comenzi SET validare_exe='0'" + where(6), ""},
        // The counters: forwards only, gone only with their company, a new one no lower than the
        // series' rows.
        {"agent deletes a counter and adds it lower", kAgent, "DELETE FROM Contoare" + oferte + "; " + newCounter("Oferte", 1),
         counter("Oferte", 5)},
        {"supervisor deletes a counter of a company that stays", kChief, "DELETE FROM Contoare" + oferte, counter("Oferte", 5)},
        {"ADMIN deletes a counter", kAdmin, "DELETE FROM Contoare" + oferte, counter("Oferte", 5)},
        {"agent moves a counter to another year", kAgent, "UPDATE Contoare SET ex_fin='2031'" + oferte, counter("Oferte", 5)},
        {"agent adds a counter behind the series' orders, which starts it past them", kAgent,
         newCounter("Comenzi", 1) + "; SELECT 1 FROM Contoare WHERE societate='S1' AND ex_fin='2030' AND serie='Comenzi' AND ultim=7",
         ""},
        {"agent's next order adds the series' counter", kAgent,
         newCounter("Comenzi", 8) + "; SELECT 1 FROM Contoare WHERE societate='S1' AND ex_fin='2030' AND serie='Comenzi' AND ultim=8",
         ""},
        {"supervisor's deletion of the company takes its counters", kChief,
         "DELETE FROM RSocietati WHERE societate='S1'; DELETE FROM Contoare WHERE societate='S1'", ""},
    };
    for (const Case& c : cases) QTest::newRow(c.name) << c.user << c.sql << c.refusal;
}

void TstServerRules::stagesAndCountersStayClosed()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    static TestDb* t = nullptr;
    const bool arranged = arrangedOnce(t, [](TestDb& d) {
        for (const auto& [number, produced] : {std::pair{6, "1"}, std::pair{7, "0"}}) {
            values::Record order = document(number, kAgent, true);
            order.insert("factura", "D");
            order.insert("validare_des", "1");
            order.insert("data_design_sf", QDate(2030, 3, 5));
            order.insert("validare_exe", produced);
            insert(d.fixture(), "Comenzi", order);
        }
    });
    if (!arranged) return;
    answersAsExpected(*t, user, sql, refusal);
}

void TstServerRules::paymentsKeptAsTheirInvoices_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    // empty: goes through; "-": touches or reads no row; a SQLSTATE of five characters, or the message
    QTest::addColumn<QString>("refusal");
    using namespace schema::serverrules;
    const auto table = [](const QString& user, const char* name) { return kNotTheTablesWriter.arg(user, QLatin1String(name)); };
    const QString invoice = QStringLiteral(" WHERE societate='S1' AND nr_doc='%1'");
    const QString payment = QStringLiteral(" WHERE societate='S1' AND tip='OP' AND nr_doc='%1'");
    const QString part = QStringLiteral(" WHERE societate='S1' AND fnr_doc='%1'");
    const auto link = [](const char* number, int order) {
        return insertStatement("RFacturi_ref", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                                {"nr_doc", number}, {"data_com", kDay}, {"nr_com", order}});
    };
    const auto newInvoice = [](const char* client, const char* agent) {
        return insertStatement("RFacturi", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                            {"nr_doc", "5"}, {"client", client}, {"agent", agent}, {"soc_fact", kCompany}});
    };
    const auto newDocument = [](const char* header, const char* client) {
        values::Record d = document(9, kAgent, false);
        d.insert("client", client);
        return insertStatement(header, d);
    };
    // A payment of 40 on invoice 2, which its part of 60 leaves 40 short of its 100.
    const QString newPayment =
        insertStatement("RPlati", {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"}, {"data_doc", kDay},
                                   {"serie_doc", "P"}, {"nr_doc", "5"}, {"valoare", 40}, {"client", "1"}});
    const auto newPart = [](const char* settled) {
        return insertStatement("RPlati_ref", {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"}, {"data_doc", kDay},
                                              {"serie_doc", "P"}, {"nr_doc", "5"}, {"fdata_doc", kDay}, {"fserie_doc", "F"},
                                              {"fnr_doc", settled}, {"suma", 40}});
    };
    struct Case {
        const char* name;
        QString user, sql, refusal;
    };
    const QList<Case> cases = {
        // The paid flag: as the payments' saves set it.
        {"agent marks his invoice paid", kAgent, "UPDATE RFacturi SET plata='D'" + invoice.arg("2"), kPaidFlag},
        {"office marks an invoice paid without its payment", kOffice, "UPDATE RFacturi SET plata='D'" + invoice.arg("2"), kPaidFlag},
        {"agent adds his invoice paid", kAgent, newInvoice("1", "1").replace("INSERT INTO RFacturi (", "INSERT INTO RFacturi (plata,")
                                                     .replace("VALUES (", "VALUES ('D',"), kPaidFlag},
        {"office's payment and its part mark the invoice paid", kOffice,
         newPayment + "; " + newPart("2") + "; UPDATE RFacturi SET plata='D'" + invoice.arg("2"), ""},
        {"office's deletion of a payment leaves the invoice unpaid", kOffice,
         "DELETE FROM RPlati_ref" + payment.arg("1") + "; DELETE FROM RPlati" + payment.arg("1") +
             "; UPDATE RFacturi SET plata='N'" + invoice.arg("2"), ""},
        {"office unmarks an invoice its payments paid", kOffice,
         newPayment + "; " + newPart("2") + "; UPDATE RFacturi SET plata='D'" + invoice.arg("2") +
             "; UPDATE RFacturi SET plata='N'" + invoice.arg("2"), kPaidFlag},
        // At commit, whatever moved: the flag against the parts and the total, the totals against
        // the lines. Invoice 2 (100) has parts of 70, invoice 4 (50) is paid by payment 2.
        {"agent lowers his invoice's total, marks it paid and puts the total back", kAgent,
         "UPDATE RFacturi SET total=70" + invoice.arg("2") + "; UPDATE RFacturi SET plata='D'" + invoice.arg("2") +
             "; UPDATE RFacturi SET total=100" + invoice.arg("2"), kPaidFlag},
        {"agent sets his invoice's value and total apart from its lines", kAgent,
         "UPDATE RFacturi SET valoare=200, total=200" + invoice.arg("2"), kInvoiceTotals},
        {"agent changes his invoice's line without its totals", kAgent,
         "UPDATE RFacturi_poz SET cantitate=2, valoare=200" + invoice.arg("2"), kInvoiceTotals},
        {"office raises a paid invoice's line, the flag kept", kOffice,
         "UPDATE RFacturi_poz SET cantitate=2, valoare=100" + invoice.arg("4") +
             "; UPDATE RFacturi SET valoare=100, total=100" + invoice.arg("4"), kPaidFlag},
        {"office raises a paid invoice's line, the flag following", kOffice,
         "UPDATE RFacturi_poz SET cantitate=2, valoare=100" + invoice.arg("4") +
             "; UPDATE RFacturi SET valoare=100, total=100" + invoice.arg("4") + "; UPDATE RFacturi SET plata='N'" +
             invoice.arg("4"), ""},
        {"office lowers a part to 0, the flag kept", kOffice, "UPDATE RPlati_ref SET suma=0" + part.arg("4"), kPaidFlag},
        {"office deletes a payment's header alone", kOffice, "DELETE FROM RPlati" + payment.arg("1"), kForeignKey},
        {"office renumbers a payment, its parts following", kOffice,
         "UPDATE RPlati SET nr_doc='6'" + payment.arg("1") + "; SELECT 1 FROM RPlati_ref WHERE nr_doc='6'", ""},
        {"office deletes a payment and puts it back on another client", kOffice,
         "DELETE FROM RPlati" + payment.arg("1") + "; " +
             insertStatement("RPlati", {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"}, {"data_doc", kDay},
                                        {"serie_doc", "P"}, {"nr_doc", "1"}, {"valoare", 100}, {"client", "2"}}),
         kPaymentClient},
        {"agent deletes his invoice that has payments", kAgent, "DELETE FROM RFacturi" + invoice.arg("2"), kInvoiceHasPayments},
        {"office deletes an invoice that has payments", kOffice, "DELETE FROM RFacturi" + invoice.arg("2"), kInvoiceHasPayments},
        {"supervisor deletes an invoice that has payments", kChief, "DELETE FROM RFacturi" + invoice.arg("4"),
         kInvoiceHasPayments},
        {"ADMIN deletes an invoice that has payments", kAdmin, "DELETE FROM RFacturi" + invoice.arg("4"), kInvoiceHasPayments},
        {"office changes an invoice's client", kOffice, "UPDATE RFacturi SET client='2'" + invoice.arg("2"), kInvoiceKeyFixed},
        {"office changes an invoice's number", kOffice, "UPDATE RFacturi SET nr_doc='9'" + invoice.arg("2"), kInvoiceKeyFixed},
        {"supervisor changes an invoice's series", kChief, "UPDATE RFacturi SET serie_doc='G'" + invoice.arg("4"),
         kInvoiceKeyFixed},
        {"supervisor spreads a payment on its client's invoice", kChief,
         newPayment + "; " + newPart("2") + "; UPDATE RFacturi SET plata='D'" + invoice.arg("2"), ""},
        {"supervisor deletes a payment with its parts, the invoice unpaid", kChief,
         "DELETE FROM RPlati_ref" + payment.arg("2") + "; DELETE FROM RPlati" + payment.arg("2") +
             "; UPDATE RFacturi SET plata='N'" + invoice.arg("4"), ""},
        {"supervisor deletes an invoice without payments", kChief,
         newInvoice("1", "") + "; DELETE FROM RFacturi" + invoice.arg("5"), ""},
        // A payment's parts stay on their invoice; its date moves them, on the server.
        {"agent moves the part off his invoice", kAgent, "UPDATE RPlati_ref SET fdata_doc='2030-03-02'" + part.arg("2"), kPartMoved},
        {"agent moves the part of another agent's invoice", kAgent, "UPDATE RPlati_ref SET fdata_doc='2030-03-02'" + part.arg("4"), "-"},
        {"office moves a part to another invoice", kOffice, "UPDATE RPlati_ref SET fnr_doc='1'" + part.arg("2"), kPartMoved},
        {"agent's new invoice date moves its parts on the server", kAgent,
         "UPDATE RFacturi SET data_doc='2030-03-02'" + invoice.arg("2") +
             "; SELECT 1 FROM RPlati_ref WHERE societate='S1' AND fdata_doc='2030-03-02' AND fnr_doc='2' AND nr_doc='3'", ""},
        {"agent's invoice's save of a new date takes its line and link with it", kAgent,
         "UPDATE RFacturi SET data_doc='2030-03-02'" + invoice.arg("2") +
             "; SELECT 1 FROM RFacturi_poz WHERE societate='S1' AND data_doc='2030-03-02' AND nr_doc='2'"
             "; SELECT 1 FROM RFacturi_ref WHERE societate='S1' AND data_doc='2030-03-02' AND nr_doc='2'"
             "; SELECT 1 FROM RPlati_ref WHERE societate='S1' AND fdata_doc='2030-03-02' AND fnr_doc='2' AND nr_doc='1'"
             "; SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM RFacturi_poz WHERE nr_doc='2' AND data_doc='2030-03-01') "
             "AND NOT EXISTS (SELECT 1 FROM RFacturi_ref WHERE nr_doc='2' AND data_doc='2030-03-01')", ""},
        {"agent's new date leaves his invoice's line behind", kAgent,
         "UPDATE RFacturi SET data_doc='2030-03-02'" + invoice.arg("2") +
             "; UPDATE RFacturi_poz SET data_doc='2030-03-01' WHERE societate='S1' AND nr_doc='2'", kNotYours},
        // What the commit checks is weighed where the transaction leaves the invoice.
        {"agent marks his invoice paid short of its total, then moves its date", kAgent,
         "UPDATE RFacturi SET plata='D'" + invoice.arg("2") + "; UPDATE RFacturi SET data_doc='2030-03-02'" + invoice.arg("2"),
         kPaidFlag},
        {"office marks a new invoice paid with nothing received, then moves its date", kOffice,
         newInvoice("1", "") + "; UPDATE RFacturi SET plata='D'" + invoice.arg("5") + "; UPDATE RFacturi SET data_doc='2030-03-02'" +
             invoice.arg("5"),
         kPaidFlag},
        {"agent sets his invoice's totals apart from its lines, then moves its date", kAgent,
         "UPDATE RFacturi SET valoare=999, total=999" + invoice.arg("2") + "; UPDATE RFacturi SET data_doc='2030-03-02'" +
             invoice.arg("2"),
         kInvoiceTotals},
        {"agent raises his invoice's line, then moves its date", kAgent,
         "UPDATE RFacturi_poz SET valoare=2380" + invoice.arg("2") + "; UPDATE RFacturi SET data_doc='2030-03-02'" +
             invoice.arg("2"),
         kInvoiceTotals},
        {"agent moves his invoice's date twice, its totals kept", kAgent,
         "UPDATE RFacturi SET data_doc='2030-03-02'" + invoice.arg("2") + "; UPDATE RFacturi SET data_doc='2030-03-03'" +
             invoice.arg("2"),
         ""},
        {"office deletes an invoice and adds it again for another client", kOffice,
         newInvoice("1", "") + "; " + link("5", 5) + "; DELETE FROM RFacturi" + invoice.arg("5") + "; " + newInvoice("2", ""),
         kInvoiceBack},
        // What a row names is there.
        {"supervisor deletes an invoice, its line left", kChief,
         newInvoice("1", "") + "; " +
             insertStatement("RFacturi_poz", {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "F"},
                                              {"nr_doc", "5"}, {"nr_crt", 1}}) +
             "; DELETE FROM RFacturi" + invoice.arg("5"),
         kForeignKey},
        {"office's part on an invoice that is not there", kOffice, newPayment + "; " + newPart("9"), kInvoiceGone},
        {"agent deletes his invoiced order", kAgent, "DELETE FROM Comenzi" + where(3), kOrderInvoiced},
        {"supervisor gives an invoiced order another number", kChief, "UPDATE Comenzi SET nr_com=33" + where(3), kOrderInvoiced},
        {"office's part on an invoice of another client", kOffice, newPayment + "; " + newPart("4"), kPaymentClient},
        {"office moves a part to another client's payment", kOffice, "UPDATE RPlati_ref SET nr_doc='2'" + part.arg("2"),
         kPaymentClient},
        {"office spreads a payment on its client's invoice", kOffice,
         newPayment + "; " + newPart("2") + "; UPDATE RFacturi SET plata='D'" + invoice.arg("2"), ""},
        {"office spreads a payment, the paid invoice left unpaid", kOffice, newPayment + "; " + newPart("2"), kPaidFlag},
        // A payment's client: its invoices'.
        {"agent moves another client's payment to his client", kAgent, "UPDATE RPlati SET client='1'" + payment.arg("2"), "-"},
        {"agent moves his client's payment to another client", kAgent, "UPDATE RPlati SET client='2'" + payment.arg("1"), kPaymentClient},
        {"office moves a payment to another client", kOffice, "UPDATE RPlati SET client='2'" + payment.arg("1"), kPaymentClient},
        {"agent's statement gives a payment its invoice's client", kAgent, "UPDATE RPlati SET client='1'" + payment.arg("3"), ""},
        // The order links: the invoice's own save, to orders of its client, never on a printed one.
        {"agent deletes another agent's invoice's links", kAgent, "DELETE FROM RFacturi_ref" + invoice.arg("4"), "-"},
        {"agent links his invoice to another agent's order", kAgent, link("2", 4), kLinkedOrder},
        {"office links an invoice to another client's order", kOffice, link("2", 4), kLinkedOrder},
        {"agent deletes a printed invoice's links", kAgent, "DELETE FROM RFacturi_ref" + invoice.arg("1"), kPrintedInvoice},
        {"office deletes a printed invoice's links", kOffice, "DELETE FROM RFacturi_ref" + invoice.arg("1"), kPrintedInvoice},
        {"supervisor deletes a printed invoice's links", kChief, "DELETE FROM RFacturi_ref" + invoice.arg("1"), kPrintedInvoice},
        {"agent links his printed invoice to his order", kAgent, link("1", 5), kPrintedInvoice},
        {"agent invoices his orders", kAgent, newInvoice("1", "1") + "; " + link("5", 5), ""},
        {"office invoices an agent's orders", kOffice, newInvoice("2", "") + "; " + link("5", 4), ""},
        {"agent deletes his invoice's links", kAgent, "DELETE FROM RFacturi_ref" + invoice.arg("2"), ""},
        // A document of an agent limited to his own: for his clients only.
        {"agent writes an offer for another agent's client", kAgent, newDocument("Oferte", "2"), kNotYours},
        {"agent writes an order for another agent's client", kAgent, newDocument("Comenzi", "2"), kNotYours},
        {"agent invoices another agent's client under his mark", kAgent, newInvoice("2", "1"), kNotYours},
        {"agent gives his offer to another agent's client", kAgent,
         "UPDATE Oferte SET client='2'" + where(3), kNotYours},
        {"agent writes an offer for his client", kAgent, newDocument("Oferte", "1"), ""},
        {"supervisor writes an offer for an agent's client", kChief, newDocument("Oferte", "2").replace(kAgent, kChief), ""},
        // The company's invoice form: rows with the company, fields by the invoice printing.
        {"agent deletes the company's invoice form", kAgent, "DELETE FROM Coord_FF_A4_soc", table(kAgent, "coord_ff_a4_soc")},
        {"office deletes the company's A5 form", kOffice, "DELETE FROM Coord_FF_A5_soc", table(kOffice, "coord_ff_a5_soc")},
        {"office adds an item to the form", kOffice, "INSERT INTO Coord_FF_A4_soc (soc_fact, denumire) VALUES ('S1', 'X')",
         table(kOffice, "coord_ff_a4_soc")},
        {"office renames an item of the form", kOffice, "UPDATE Coord_FF_A4_soc SET denumire='X'", table(kOffice, "coord_ff_a4_soc")},
        {"agent moves a field of the form", kAgent, "UPDATE Coord_FF_A5_soc SET x=1, y=2, continut='Cumparator'", ""},
        {"supervisor deletes the company's forms", kChief, "DELETE FROM Coord_FF_A4_soc WHERE soc_fact='S1'", ""},
        {"supervisor's new company gets its form", kChief, "INSERT INTO Coord_FF_A4_soc (soc_fact, denumire) VALUES ('S2', 'X')", ""},
        // The counters: the rights whose windows take numbers, who alone read them too.
        {"office moves a counter forward by 1000", kOffice,
         "UPDATE Contoare SET ultim=ultim+1000 WHERE societate='S1' AND serie='Oferte'", kColumnDenied},
        {"office sets a counter forward", kOffice, "UPDATE Contoare SET ultim=1005", table(kOffice, "contoare")},
        {"production moves a counter", kWorker, "UPDATE Contoare SET ultim=ultim+1", kColumnDenied},
        {"supervisor's year change fills the counters", kChief,
         "INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES ('S1', '2031', 'Oferte', 0)", ""},
        {"office reads the counters", kOffice, "SELECT ultim FROM Contoare", kColumnDenied},
        {"production reads the invoice form", kWorker, "SELECT x FROM Coord_FF_A4_soc", kColumnDenied},
        {"agent reads the counters", kAgent, "SELECT ultim FROM Contoare", ""},
        {"office reads the invoice form", kOffice, "SELECT x FROM Coord_FF_A5_soc", ""},
        // Reads: the agent those of the invoices he reads, the rights that show no payments none.
        {"agent reads another agent's client's payment", kAgent, "SELECT 1 FROM RPlati" + payment.arg("2"), "-"},
        {"agent reads another agent's invoice's part", kAgent, "SELECT 1 FROM RPlati_ref" + part.arg("4"), "-"},
        {"agent reads another agent's invoice's links", kAgent, "SELECT 1 FROM RFacturi_ref" + invoice.arg("4"), "-"},
        {"agent reads his client's payment", kAgent, "SELECT client, valoare FROM RPlati" + payment.arg("1"), ""},
        {"agent reads a payment of another client on his invoice", kAgent, "SELECT 1 FROM RPlati" + payment.arg("3"), ""},
        {"agent reads his invoice's part and links", kAgent,
         "SELECT 1 FROM RPlati_ref r JOIN RFacturi_ref l ON l.nr_doc=r.fnr_doc" + part.arg("2").replace("societate", "r.societate"), ""},
        {"other agent reads his invoice's payment", kOther, "SELECT 1 FROM RPlati" + payment.arg("2"), ""},
        {"office reads every payment", kOffice, "SELECT 1 FROM RPlati HAVING count(*) = 4", ""},
        {"production reads the payments", kWorker, "SELECT 1 FROM RPlati", "-"},
        {"production reads the payments' parts", kWorker, "SELECT 1 FROM RPlati_ref", "-"},
        {"designer reads the order links", kDesigner, "SELECT 1 FROM RFacturi_ref", "-"},
        {"login without a right reads the payments", kNobody, "SELECT 1 FROM RPlati", "-"},
        {"login without a right reads the payments' parts", kNobody, "SELECT 1 FROM RPlati_ref", "-"},
        {"login without a right reads the order links", kNobody, "SELECT 1 FROM RFacturi_ref", "-"},
        {"login without a right reads the marks", kNobody, "SELECT nume, cnp FROM RAgenti WHERE utiliz <> current_user", "-"},
        {"login without a right reads the paper prices", kNobody, "SELECT pret FROM PHartie_pret", kColumnDenied},
        {"login without a right reads the equipment", kNobody, "SELECT 1 FROM Echipamente", kColumnDenied},
        {"login without a right reads the counters", kNobody, "SELECT 1 FROM Contoare", kColumnDenied},
        {"login without a right finds his mark at log-in", kNobody,
         "SELECT 1 FROM RAgenti WHERE ex_fin='2030' AND utiliz=current_user", ""},
        {"designer reads the marks", kDesigner, "SELECT nume FROM RAgenti WHERE utiliz <> current_user", ""},
        {"production reads the paper prices", kWorker, "SELECT pret FROM PHartie_pret", ""},
    };
    for (const Case& c : cases) QTest::newRow(c.name) << c.user << c.sql << c.refusal;
}

void TstServerRules::paymentsKeptAsTheirInvoices()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    static TestDb* t = nullptr;
    if (!arrangedOnce(t, arrangePayments)) return;
    answersAsExpected(*t, user, sql, refusal);
}

void TstServerRules::loginWithoutRightReadsWhatTheLogInNeeds()
{
    // Of every table with rows, a login with a mark and no right reads those the log-in asks for:
    // the companies' level, his rights, his own mark (and the rules' row of it) and his own settings.
    TestDb t;
    arrange(t);
    arrangePayments(t);
    QSqlDatabase f = t.fixture();
    for (const QString& u : {kNobody, kChief})
        for (const char* settings : {"RSetari", "PSetari"})
            insert(f, settings, {{"utiliz", u}, {"ex_fin", kYear}, {"societate", kCompany}});
    db::Query tables(f, "SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' "
                        "AND c.reltuples <> 0 ORDER BY 1");
    db::execDirect(f, "ANALYZE");
    tables.exec();
    QStringList filled;
    while (tables.next()) filled << tables.text(0);
    Psql nobody(t, kNobody);
    QVERIFY2(nobody.opened(), qPrintable(nobody.error()));
    QStringList read;
    for (const QString& table : filled)
        if (nobody.value("SELECT 1 FROM public." + table + " LIMIT 1") == "1") read << table;
    QCOMPARE(read.join(','), QStringLiteral("drepturi_acces,kavro_marci_login,psetari,ragenti,rsetari,rsocietati"));
    for (const QString& table : {QStringLiteral("ragenti"), QStringLiteral("rsetari"), QStringLiteral("psetari")})
        QCOMPARE(nobody.value("SELECT count(*) FROM public." + table + " WHERE utiliz <> current_user"), QStringLiteral("0"));
}

void TstServerRules::everyTableHasItsWriters()
{
    // Every table a login may write is kept by a rule: row policies, or a trigger of the rules
    // asked of every write; the report work tables, which the maintenance empties for everyone,
    // alone stand open.
    TestDb t;
    db::Query q(t.fixture(), R"SQL(
        SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname = 'public' AND c.relkind = 'r' AND NOT c.relrowsecurity
          AND has_table_privilege('kavro_utilizatori', c.oid, 'INSERT')
          AND NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = c.oid AND g.tgname LIKE 'kavro%'
                          AND NOT g.tgisinternal AND (g.tgtype & 4) <> 0)
        ORDER BY 1)SQL");
    q.exec();
    QStringList open;
    while (q.next()) open << q.text(0);
    const QStringList workTables = {"r_raport_doc_antet", "r_raport_doc_pozitii", "r_raportclienti", "r_raportcomenzi_tehnologie",
                                    "r_raportcomis_fact", "r_raportcontacte", "r_raportprofit"};
    QVERIFY2(open == workTables, qPrintable(open.join(',')));
}

void TstServerRules::invoicesCostTheAgentsOwnRows()
{
    // A limited agent's statement over the company's invoices asks the server's rules as many
    // times with 200 more invoices of another agent's client as without them.
    TestDb t;
    arrange(t);
    QSqlDatabase su = t.fixture();
    schema::privileges::actAsSelf(su);
    db::execDirect(su, "SET track_functions = 'pl'");
    const auto asked = [&] {
        db::execDirect(su, "SET SESSION AUTHORIZATION \"" + kAgent + "\"");
        db::execDirect(su, "BEGIN");
        QSqlQuery q(su);
        // The calls not yet sent to the server's statistics, before and after.
        const QString counted = QStringLiteral(
            "SELECT coalesce(sum(calls), 0) FROM pg_stat_xact_user_functions WHERE funcname LIKE 'kavro%'");
        q.exec(counted);
        const int before = q.next() ? q.value(0).toInt() : -1;
        q.exec("SELECT count(*) FROM RFacturi WHERE societate='S1'");
        const int read = q.next() ? q.value(0).toInt() : -1;
        q.exec(counted);
        const int calls = q.next() ? q.value(0).toInt() - before : -1;
        db::execDirect(su, "COMMIT");
        db::execDirect(su, "RESET SESSION AUTHORIZATION");
        return std::pair{read, calls};
    };
    const auto [read, calls] = asked();
    QCOMPARE(read, 2);  // invoices 1 and 2, of his client
    db::execDirect(su, "SET ROLE kavro_proprietar");
    insertMany(su, "RFacturi",
               {{"societate", kCompany}, {"ex_fin", kYear}, {"data_doc", kDay}, {"serie_doc", "G"}, {"nr_doc", "1"},
                {"client", "2"}, {"soc_fact", kCompany}, {"total", 100}},
               200, {{"nr_doc", "g::text"}});
    db::execDirect(su, "RESET ROLE");
    QCOMPARE(asked(), std::pair(read, calls));
}

void TstServerRules::paymentsCostTheAgentsOwnRows()
{
    // A limited agent's statements over the company's payments and their parts read his client's
    // alone and ask the server's rules as many times with 200 payments of another agent's client,
    // each with its part, as with 400: once per statement, never once per row.
    TestDb t;
    arrange(t);
    QSqlDatabase su = t.fixture();
    schema::privileges::actAsSelf(su);
    db::execDirect(su, "SET track_functions = 'pl'");
    const auto asked = [&](const QString& sql) {
        db::execDirect(su, "SET SESSION AUTHORIZATION \"" + kAgent + "\"");
        db::execDirect(su, "BEGIN");
        QSqlQuery q(su);
        const QString counted = QStringLiteral(
            "SELECT coalesce(sum(calls), 0) FROM pg_stat_xact_user_functions WHERE funcname LIKE 'kavro%'");
        q.exec(counted);
        const int before = q.next() ? q.value(0).toInt() : -1;
        q.exec(sql);
        const int read = q.next() ? q.value(0).toInt() : -1;
        q.exec(counted);
        const int calls = q.next() ? q.value(0).toInt() - before : -1;
        db::execDirect(su, "COMMIT");
        db::execDirect(su, "RESET SESSION AUTHORIZATION");
        return std::pair{read, calls};
    };
    const auto another = [&](const QString& series) {
        db::execDirect(su, "SET ROLE kavro_proprietar");
        const values::Record key = {{"societate", kCompany}, {"ex_fin", kYear}, {"tip", "OP"},
                                    {"data_doc", kDay},      {"serie_doc", series}, {"nr_doc", "1"}};
        values::Record payment = key, part = key;
        payment.insert("client", "2");
        payment.insert("valoare", 1);
        part.insert("fdata_doc", kDay);
        part.insert("fserie_doc", "F");
        part.insert("fnr_doc", "3");
        part.insert("suma", 1);
        insertMany(su, "RPlati", payment, 200, {{"nr_doc", "g::text"}});
        insertMany(su, "RPlati_ref", part, 200, {{"nr_doc", "g::text"}});
        db::execDirect(su, "RESET ROLE");
        db::execDirect(su, "ANALYZE RPlati, RPlati_ref");
    };
    const QString payments = "SELECT count(*) FROM RPlati WHERE societate='S1'";
    const QString parts = "SELECT count(*) FROM RPlati_ref WHERE societate='S1'";
    another("Q");
    const auto paymentsAsked = asked(payments), partsAsked = asked(parts);
    QCOMPARE(paymentsAsked.first, 2);  // the payment and the receipt of his client
    QCOMPARE(partsAsked.first, 1);
    another("R");
    {
        db::execDirect(su, "SET SESSION AUTHORIZATION \"" + kAgent + "\"");
        QSqlQuery q(su);
        for (const QString& sql : {payments, parts}) {
        q.exec("EXPLAIN (ANALYZE, COSTS OFF) " + sql);
        while (q.next()) qDebug().noquote() << q.value(0).toString();
        }
        db::execDirect(su, "RESET SESSION AUTHORIZATION");
    }
    QCOMPARE(asked(payments), paymentsAsked);
    QCOMPARE(asked(parts), partsAsked);
}

#include "tst_serverrules.moc"
