// Times the master frame's list on a large register: 50,000 clients of one company and year,
// listed the way the frame lists them (RecordStore::listQuery on a QSqlQueryModel, every cell
// formatted by masters::toText). SQLite always; PostgreSQL too when KAVRO_TEST_PG names a server.
// Exit code 1 when the first rows of any list take longer than kFirstRowsLimitMs.

#include "crm/ClientRules.h"
#include "masters/Records.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Setup.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include "platform/KeysetModel.h"
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace {

constexpr int kClients = 50000;
constexpr int kRounds = 5;
constexpr double kFirstRowsLimitMs = 300.0;

const QString kCompany = QStringLiteral("S1");
const QString kYear = QStringLiteral("2024");
// ADMIN is a role of the whole PostgreSQL server: give it the password the test suite gives it,
// so tests running beside the benchmark still log in.
const QString kAdminPassword = QStringLiteral("parola-admin");

// The clients grid, in its order (crm::gridColumns()).
const QStringList kGridColumns = {
    QStringLiteral("client"),   QStringLiteral("denumire"), QStringLiteral("telefon1"),
    QStringLiteral("telefon2"), QStringLiteral("persoana_legatura"), QStringLiteral("email"),
    QStringLiteral("adresa"),   QStringLiteral("diverse"),  QStringLiteral("mobil"),
};

// The master frame's list model, as it stands there: cells shown the way the edit boxes show them.
class ListModel : public db::KeysetModel {
public:
    explicit ListModel(const masters::RecordStore& store) : store_(store) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() >= kGridColumns.size()) return v;
        return masters::toText(store_.column(kGridColumns[index.column()]), v);
    }

private:
    const masters::RecordStore& store_;
};

// ---- generated register -------------------------------------------------------------------

struct Client {
    QString code, name, domain, address, town, county, country, phone1, phone2, mobile, fax, email,
        web, bank1, account1, bank2, account2, person, agent, type, notes, regcom, cui;
    QDate created;
    double commission;
};

class Generator {
public:
    std::vector<Client> clients(int count)
    {
        std::vector<Client> out;
        out.reserve(count);
        for (int i = 1; i <= count; ++i) out.push_back(client(i));
        return out;
    }

private:
    template <size_t N>
    const char* pick(const char* const (&from)[N]) { return from[rng_() % N]; }
    int between(int lo, int hi) { return lo + int(rng_() % unsigned(hi - lo + 1)); }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i) s += QChar('0' + between(0, 9));
        return s;
    }
    QString phone(bool mobile)
    {
        if (mobile) return QStringLiteral("07%1 %2 %3").arg(digits(2), digits(3), digits(3));
        return QStringLiteral("0%1 %2 %3").arg(between(21, 369)).arg(digits(3), digits(3));
    }
    static QString slug(const QString& s)
    {
        QString out;
        for (QChar c : s.normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber() && c.unicode() < 128) out += c.toLower();
        return out;
    }

    Client client(int number)
    {
        static const char* const forms[] = {"SC", "SC", "SC", "", "SC", "II", "PFA"};
        static const char* const words[] = {
            "Tipografia", "Grafic", "Print", "Design", "Media", "Construct", "Agro", "Trans",
            "Farm", "Impex", "Comert", "Auto", "Mobila", "Carpați", "Dunărea", "Transilvania",
            "Moldova", "Olt", "Mureș", "Siret", "Bucegi", "Delta", "Nord", "Sud", "Est", "Vest",
            "Centru", "Alfa", "Omega", "Nova", "Star", "Prima", "Unic", "Euro", "Romtex", "Ideal",
            "Rapid", "Expert", "Dacia", "Vision", "Creativ", "Sigma", "Atlas", "Optim", "Magic"};
        static const char* const kinds[] = {"SRL", "SRL", "SRL", "SA", "SRL", "SNC", ""};
        static const char* const towns[][2] = {
            {"București", "Sector 1"}, {"București", "Sector 3"}, {"București", "Sector 6"},
            {"Cluj-Napoca", "Cluj"},   {"Iași", "Iași"},          {"Timișoara", "Timiș"},
            {"Constanța", "Constanța"}, {"Brașov", "Brașov"},     {"Craiova", "Dolj"},
            {"Ploiești", "Prahova"},   {"Oradea", "Bihor"},       {"Sibiu", "Sibiu"},
            {"Pitești", "Argeș"},      {"Bacău", "Bacău"},        {"Suceava", "Suceava"}};
        static const char* const streets[] = {
            "Str. Mihai Eminescu", "Bd. Unirii", "Calea Victoriei", "Str. Avram Iancu",
            "Str. Republicii", "Bd. Independenței", "Str. Ștefan cel Mare", "Aleea Teilor",
            "Str. Gării", "Str. Libertății", "Șos. Pantelimon", "Str. Zorilor"};
        static const char* const surnames[] = {
            "Popescu", "Ionescu", "Popa", "Stan", "Dumitru", "Stoica", "Gheorghe", "Matei",
            "Constantin", "Rusu", "Munteanu", "Mihai", "Ciobanu", "Lungu", "Nistor", "Toma"};
        static const char* const given[] = {
            "Ion", "Maria", "Andrei", "Elena", "Mihai", "Ioana", "Alexandru", "Ana", "Gabriel",
            "Cristina", "Vasile", "Daniela", "Florin", "Simona", "Radu", "Mirela"};
        static const char* const banks[] = {
            "BCR", "BRD Groupe Societe Generale", "Banca Transilvania", "ING Bank", "Raiffeisen Bank",
            "CEC Bank", "Alpha Bank", "UniCredit Bank"};
        static const char* const notes[] = {
            "Plata la 30 de zile de la facturare.",
            "Client fidel; cere oferta pentru calendare in fiecare toamna.",
            "Livrare doar dupa ora 10, la receptie.",
            "Solicita proba de culoare inainte de tiraj.",
            "Factura se trimite si pe e-mail, contabilitatii.",
            "Discount negociat pentru tiraje peste 5000 de bucati.",
            "A avut reclamatie la ultima comanda (culoare Pantone); verificati atent.",
            "Contract cadru pentru materiale promotionale, reinnoit anual.",
            "Nu accepta livrari partiale.",
            "Persoana de contact se schimba des; confirmati telefonic."};

        Client c;
        c.code = QString::number(number);
        const QString form = QLatin1String(pick(forms));
        const QString w1 = QString::fromUtf8(pick(words)), w2 = QString::fromUtf8(pick(words));
        const QString kind = QLatin1String(pick(kinds));
        QStringList name;
        if (!form.isEmpty()) name << form;
        name << w1;
        if (w2 != w1) name << w2;
        if (rng_() % 3 == 0) name << QString::number(between(1, 999));
        if (!kind.isEmpty()) name << kind;
        c.name = name.join(' ').left(40);
        c.domain = QString::number(between(1, 12));
        const auto& town = towns[rng_() % std::size(towns)];
        c.address = QStringLiteral("%1 nr. %2").arg(QString::fromUtf8(pick(streets))).arg(between(1, 220));
        if (rng_() % 4 == 0) c.address += QStringLiteral(", bl. %1, ap. %2").arg(between(1, 90)).arg(between(1, 120));
        c.town = QString::fromUtf8(town[0]);
        c.county = QString::fromUtf8(town[1]);
        c.country = QStringLiteral("Romania");
        c.phone1 = phone(false);
        c.phone2 = rng_() % 2 ? phone(false) : QStringLiteral("0");
        c.mobile = phone(true);
        c.fax = rng_() % 3 ? phone(false) : QStringLiteral("0");
        const QString domainName = (slug(w1) + slug(w2)).left(24);
        c.email = QStringLiteral("office@%1.ro").arg(domainName);
        c.web = QStringLiteral("www.%1.ro").arg(domainName);
        c.bank1 = QLatin1String(pick(banks));
        c.account1 = QStringLiteral("RO%1%2%3").arg(digits(2), QStringLiteral("BANK"), digits(16));
        c.bank2 = rng_() % 4 ? QStringLiteral("0") : QLatin1String(pick(banks));
        c.account2 = c.bank2 == QLatin1String("0") ? QStringLiteral("0")
                                                   : QStringLiteral("RO%1RNCB%2").arg(digits(2), digits(16));
        c.person = QStringLiteral("%1 %2").arg(QString::fromUtf8(pick(surnames)), QString::fromUtf8(pick(given)));
        c.agent = rng_() % 3 ? QString::number(between(1, 6)) : QStringLiteral("liber");
        c.created = QDate(2024, 1, 1).addDays(between(0, 365));
        c.commission = rng_() % 5 ? 0.0 : between(1, 1500) / 100.0;
        c.type = rng_() % 6 ? QStringLiteral("F") : QStringLiteral("A");
        QStringList text;
        for (int n = between(0, 3); n > 0; --n) text << QLatin1String(pick(notes));
        c.notes = text.isEmpty() ? QStringLiteral("0") : text.join(' ').left(200);
        c.regcom = QStringLiteral("J%1/%2/%3").arg(between(1, 52), 2, 10, QChar('0')).arg(between(1, 25000)).arg(between(1991, 2024));
        c.cui = QStringLiteral("RO%1").arg(between(1000000, 49999999));
        return c;
    }

    std::mt19937 rng_{20240101};
};

// The client window's own insert: every column it writes, in one transaction, prepared once.
void insertClients(const std::vector<Client>& clients)
{
    db::Transaction tx;
    db::Query ins(QStringLiteral(
        "INSERT INTO RClienti (societate, ex_fin, client, denumire, domeniu, adresa, localitate, "
        "judet_sector, tara, telefon1, telefon2, mobil, fax, email, web, banca1, cont_banca1, banca2, "
        "cont_banca2, persoana_legatura, agent, data_eliberarii, comision, tip_client, diverse, "
        "blocare, regcom, cui, comisionare) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Client& c : clients)
        ins.exec({kCompany, kYear, c.code, c.name, c.domain, c.address, c.town, c.county, c.country,
                  c.phone1, c.phone2, c.mobile, c.fax, c.email, c.web, c.bank1, c.account1, c.bank2,
                  c.account2, c.person, c.agent, c.created, c.commission, c.type, c.notes,
                  QStringLiteral("0"), c.regcom, c.cui, QStringLiteral("1")});
    tx.commit();
}

// ---- measuring ----------------------------------------------------------------------------

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct Round {
    double queryMs;      // listQuery alone: prepared, executed
    double firstMs;      // ... and set on the model until it reports rows
    double endMs;        // ... and every row fetched and every cell read
    double sortQueryMs;  // header sort by name: listQuery alone
    double sortFirstMs;  // ... until the model reports rows
};

// Sets a fresh list on the model, as the frame does on opening and on a header click.
// Returns {listQuery ms, first rows ms}.
std::pair<double, double> showList(ListModel& model,
                                   const masters::Scope& scope, const QString& orderBy)
{
    QElapsedTimer t;
    t.start();
    // The clients window's own grid query; its columns are those of the frame's list.
    const db::PagedStatement s = crm::gridStatement(crm::Kind::Client, scope, QString(), orderBy, true);
    const double queryMs = msSince(t);
    model.setStatement(s);
    if (model.rowCount() == 0) fail(QStringLiteral("the list shows no rows"));
    return {queryMs, msSince(t)};
}

Round measureRound(const masters::RecordStore& store, const masters::Scope& scope)
{
    Round r{};
    ListModel model(store);
    QElapsedTimer t;
    t.start();
    std::tie(r.queryMs, r.firstMs) = showList(model, scope, QString());

    // Scrolled to the end: rows fetched as they come into view, each visible cell asked once.
    const int columns = model.columnCount();
    qsizetype chars = 0;
    int read = 0;
    for (;;) {
        for (; read < model.rowCount(); ++read)
            for (int c = 0; c < columns; ++c)
                chars += model.data(model.index(read, c), Qt::DisplayRole).toString().size();
        if (!model.canFetchMore()) break;
        model.fetchMore();
    }
    r.endMs = msSince(t);
    if (read != kClients || chars == 0)
        fail(QStringLiteral("the list ended after %1 of %2 rows").arg(read).arg(kClients));

    std::tie(r.sortQueryMs, r.sortFirstMs) = showList(model, scope, QStringLiteral("denumire"));
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Result {
    QString engine;
    double insertMs = 0;
    Round median{};
};

// Fills the session's database with the register, then times kRounds lists after one warm-up.
Result run(const QString& engineName)
{
    Result res;
    res.engine = engineName;
    std::fprintf(stderr, "%s: generating and inserting %d clients...\n", qPrintable(engineName), kClients);
    const std::vector<Client> clients = Generator().clients(kClients);
    QElapsedTimer t;
    t.start();
    insertClients(clients);
    res.insertMs = msSince(t);

    QSqlDatabase conn = db::connection();
    if (db::engine() == db::Engine::Sqlite)
        db::execDirect(conn, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else
        db::execDirect(conn, QStringLiteral("ANALYZE RClienti"));  // what autovacuum soon does

    const masters::RecordStore store({QStringLiteral("RClienti"), true, {QStringLiteral("client")}});
    const masters::Scope scope{kCompany, kYear};

    // The name sort must really be one: its first row holds the smallest name.
    {
        ListModel model(store);
        showList(model, scope, QStringLiteral("denumire"));
        const QString first = model.data(model.index(0, 1), Qt::DisplayRole).toString();
        const QString least = db::scalar(QStringLiteral("SELECT min(denumire) FROM RClienti "
                                                        "WHERE societate=? AND ex_fin=?"),
                                         {kCompany, kYear}).toString();
        if (first != least) fail(QStringLiteral("sort by name starts at %1, not at %2").arg(first, least));
    }

    measureRound(store, scope);  // warm-up: caches, prepared plans
    std::vector<double> query, first, end, sortQuery, sortFirst;
    for (int i = 0; i < kRounds; ++i) {
        const Round r = measureRound(store, scope);
        query.push_back(r.queryMs);
        first.push_back(r.firstMs);
        end.push_back(r.endMs);
        sortQuery.push_back(r.sortQueryMs);
        sortFirst.push_back(r.sortFirstMs);
    }
    res.median = {median(query), median(first), median(end), median(sortQuery), median(sortFirst)};
    return res;
}

std::optional<db::ConnectionSpec> pgCreator()
{
    const QString text = qEnvironmentVariable("KAVRO_TEST_PG");
    if (text.isEmpty()) return std::nullopt;
    db::ConnectionSpec s;
    s.engine = db::Engine::Postgres;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        const QString key = part.section('=', 0, 0), value = part.section('=', 1);
        if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
    }
    return s;
}

Result runSqlite()
{
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("cannot create a temporary folder"));
    const QString path = dir.filePath(QStringLiteral("zev2004.sqlite"));
    schema::createEmbeddedDatabase(path, kAdminPassword, schema::Contents::Current);
    db::setSessionSpec(db::specFromServerBox(path, QStringLiteral("ADMIN"), kAdminPassword));
    struct Close {
        ~Close() { db::closeAll(); }
    } close;
    return run(QStringLiteral("SQLite"));
}

Result runPostgres(const db::ConnectionSpec& creator)
{
    const QString name = QStringLiteral("kavro_bench_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 0, 36);
    // Dropped whatever happens, a half-made one too, after the session's connection is gone.
    struct Drop {
        const db::ConnectionSpec& creator;
        QString name;
        ~Drop()
        {
            db::closeAll();
            db::setDefaultDatabaseName(QStringLiteral("zev2004"));
            try {
                schema::dropServerDatabase(creator, name);
            } catch (const db::DbError& e) {
                std::fprintf(stderr, "could not drop database %s: %s\n", qPrintable(name), qPrintable(e.text()));
            }
        }
    } drop{creator, name};
    schema::createServerDatabase(creator, name, kAdminPassword, schema::Contents::Current);
    db::setDefaultDatabaseName(name);
    db::setSessionSpec(db::specFromServerBox(QStringLiteral("%1:%2").arg(creator.host).arg(creator.port),
                                             QStringLiteral("ADMIN"), kAdminPassword));
    return run(QStringLiteral("PostgreSQL"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    std::vector<Result> results;
    try {
        results.push_back(runSqlite());
        if (const auto creator = pgCreator()) results.push_back(runPostgres(*creator));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %s: %s\n", qPrintable(e.code()), qPrintable(e.text()));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    std::printf("%d clients of one company and year, %d grid columns; median of %d rounds, ms\n",
                kClients, int(kGridColumns.size()), kRounds);
    std::printf("%-11s %9s | %9s %11s %11s | %9s %11s\n", "", "", "by code", "", "",
                "by name", "");
    std::printf("%-11s %9s | %9s %11s %11s | %9s %11s\n", "engine", "insert", "query",
                "first rows", "end of grid", "query", "first rows");
    bool ok = true;
    for (const Result& r : results) {
        const Round& m = r.median;
        std::printf("%-11s %9.0f | %9.1f %11.1f %11.1f | %9.1f %11.1f\n", qPrintable(r.engine),
                    r.insertMs, m.queryMs, m.firstMs, m.endMs, m.sortQueryMs, m.sortFirstMs);
        for (const auto& [what, ms] : {std::pair{"first rows by code", m.firstMs},
                                       std::pair{"first rows by name", m.sortFirstMs}})
            if (ms > kFirstRowsLimitMs) {
                std::printf("SLOW: %s, %s: %.0f ms (limit %.0f ms)\n", qPrintable(r.engine), what, ms,
                            kFirstRowsLimitMs);
                ok = false;
            }
    }
    if (results.size() == 1) std::printf("(PostgreSQL skipped: KAVRO_TEST_PG not set)\n");
    if (ok) std::printf("OK: first rows within %.0f ms\n", kFirstRowsLimitMs);
    return ok ? 0 : 1;
}
