/*
 * Generates a made-up print shop of two companies over kYears years and writes it through the
 * catalogue's insert statements. Shop first shares out parties and documents over companies and
 * years, then writes year by year: masters and registers, offers, orders drawn partly from those
 * offers, invoices of delivered orders, their payments, and contacts that point back at documents.
 * Random draws come from streams keyed by seed, purpose, company and year or code, so a party
 * reads the same wherever it appears. TableWriter collects rows into batches, which must be
 * flushed before a transaction commits. Smaller entry points add a register, offer headers or
 * price rows alone.
 */
#include "ShopData.h"

#include "core/Numbers.h"
#include "core/Technologies.h"
#include "crm/ClientRules.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Series.h"
#include "technologies/registry/Registry.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace shopdata {

// Scales the shop from the number of clients. Documents and contacts shrink in proportion below
// kFullClients but do not grow past the full shop, because the ratio is capped at 1: half of
// kFullClients gives 250000 contacts and 100000 offers. Prospects are a tenth of the clients and
// have no such cap.
Size Size::forClients(int clients)
{
    const double docs = std::min(1.0, double(clients) / kFullClients);
    // Rounds to the nearest whole row and keeps at least one, so a very small shop still has
    // something of each kind.
    auto of = [docs](int full) { return std::max(1, int(std::lround(full * docs))); };
    Size s;
    s.clients = clients;
    s.prospects = std::max(1, int(std::lround(clients / 10.0)));
    s.contacts = of(500000);
    s.prospectContacts = of(50000);
    s.offers = of(200000);
    s.orders = of(150000);
    return s;
}

namespace {

// ---- random numbers ---------------------------------------------------------------------------

quint64 mix(quint64 x)
{
    // This is the SplitMix64 step: add a constant, then scramble by shifts and multiplications.
    // Wrapping past 64 bits is part of it, which is why the type must stay unsigned. The addition
    // comes first so that an input of zero does not stay zero.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// One stream per purpose, company and year: one side of the shop does not shift when another
// draws more or fewer numbers. xoshiro256**: a stream is made for every row, so it must
// cost nothing to start.
class Rng {
public:
    // Starts a stream from a seed drawn earlier. A document and its technology rows carry such
    // seeds, so their texts can be drawn at writing time without moving the stream that planned
    // them.
    explicit Rng(quint64 seed) { start(mix(seed)); }
    Rng(quint64 seed, std::initializer_list<quint64> keys)
    {
        quint64 h = mix(seed);
        // The keys are folded in one after another, so their order counts: {1, 2} and {2, 1} start
        // different streams. Changing the keys or their order at a call changes the rows made
        // there for a given seed.
        for (quint64 k : keys) h = mix(h ^ mix(k));
        start(h);
    }

    quint64 next()
    {
        // The result comes from s_[1] before the state moves on, and t keeps the old s_[1]
        // shifted. Both must be taken before the xors below overwrite that word.
        const quint64 result = rotl(s_[1] * 5, 7) * 9, t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Both ends are included and hi must not be below lo. between(2, 18) takes the next number
    // modulo 17 and adds 2, which gives 2 to 18.
    int between(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    // The top 53 bits divided by 2 to the power 53. Each result is an exact double from 0 up to,
    // but not including, 1, so chance(0) never succeeds and chance(1) always does.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    // The length is deduced from the array, so a list can gain an entry without a count to update.
    // Doing so changes what the same seed picks from it.
    template <size_t N>
    const char* pick(const char* const (&from)[N]) { return from[next() % N]; }
    template <class T>
    void shuffle(std::vector<T>& v)
    {
        // Walks from the back and swaps each place with one of the places up to and including
        // itself. A vector of n elements uses n - 1 draws, an empty one none.
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[next() % i]);
    }

private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    void start(quint64 h)
    {
        // h is carried from word to word, so the four words differ. The generator must not start
        // with all four at zero, since it would then give zeros for ever.
        for (quint64& w : s_) w = h = mix(h);
    }
    quint64 s_[4];
};

// Stream names.
enum Stream : quint64 {
    // These numbers go into the seeds. Renumbering them, or putting a new name in the middle,
    // changes the shop that a seed gives, so new names belong at the end.
    sProfile = 1, sText, sAgent, sOffers, sOrders, sInvoices, sPayments, sContacts, sProspectContacts, sAttention
};

// Amounts are brought to two decimals as soon as they are made, so that parts taken from a rounded
// total add up to it again.
double money(double v) { return core::roundHalfEven(v, 2); }

// A null that still knows it is a date, unlike an empty QVariant, which carries no type to bind.
QVariant noDate() { return QVariant(QMetaType::fromType<QDate>()); }
// An invalid QDate is how a document says that a step has not happened; here it becomes a null in
// the row.
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : noDate(); }

// Zero-fills to two digits: 7 gives 07, 12 stays 12.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar('0')); }

// ---- writing through the catalogue --------------------------------------------------------------

// Rows per statement on PostgreSQL. Over loopback 100 rows filled the full shop faster than 20,
// 50, 500 or 1000: fewer round trips, but a longer statement costs more than linearly.
constexpr int kPgRowsPerStatement = 100;
// A ceiling on bound values in one statement, kept well below the 65535 parameters the PostgreSQL
// protocol allows. Wide tables get fewer rows per statement because of it.
constexpr int kPgMaxValues = 30000;
// Rows checked against the column widths; beyond them the generator is trusted.
constexpr int kCheckedRows = 2000;

// The three integer widths share one 64-bit null. The untyped null after the switch is reached
// only by a type that has no case here.
QVariant typedNull(db::ColType type)
{
    switch (type) {
    case db::ColType::Text: return QVariant(QMetaType::fromType<QString>());
    case db::ColType::Int16:
    case db::ColType::Int32:
    case db::ColType::Int64: return QVariant(QMetaType::fromType<qlonglong>());
    case db::ColType::Amount: return QVariant(QMetaType::fromType<double>());
    case db::ColType::Date: return noDate();
    case db::ColType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    }
    return {};
}

// The catalogue's insert of one table, prepared once: one row per statement on SQLite, a few
// hundred rows per statement on PostgreSQL, where every statement is a round trip.
class TableWriter {
public:
    // Works out once what the rows of a table share: the blank row, the marks of the columns to
    // send and the statement for a full batch. A table missing from the catalogue throws here,
    // before a row is made for it.
    TableWriter(QSqlDatabase conn, const QString& table) : conn_(conn)
    {
        def_ = schema::table(table);
        if (!def_) throw std::logic_error("no table " + table.toStdString());
        for (const db::ColumnDef& c : def_->columns) {
            // Columns left alone keep their default; one that may not be null and has none gets
            // what the program writes for an empty box.
            if (c.defaultValue.isValid()) blank_ << c.defaultValue;
            else if (c.notNull) blank_ << (c.type == db::ColType::Text ? QVariant(QStringLiteral("0")) : QVariant(0));
            else blank_ << typedNull(c.type);
        }
        // A row holds every column, in the catalogue's order; those the database keeps are not sent.
        for (const db::ColumnDef& c : def_->columns) sentColumns_.push_back(!c.generated());
        // Generated columns take no placeholder, so they do not count towards the values of a
        // statement.
        const int columns = int(std::count(sentColumns_.begin(), sentColumns_.end(), true));
        // At least one row, at most 100, and no more than 30000 values. With 50 sent columns 30000
        // / 50 = 600 is cut to 100; with 400 columns 75 rows fit. Any engine other than PostgreSQL
        // gets one row per statement.
        perStatement_ = db::dialect::engineOf(conn) == db::Engine::Postgres
                            ? std::clamp(kPgMaxValues / columns, 1, kPgRowsPerStatement)
                            : 1;
        // The full batch is the statement used most, so it is made up front; the shorter ones wait
        // until flush() asks for them.
        statementFor(perStatement_);
    }

    const QString& name() const { return def_->name; }
    const db::TableDef& def() const { return *def_; }
    // Names are our own literals: the search runs once per literal.
    int col(const char* name) const
    {
        // The cache is keyed by the pointer and not by the text, so name must be a string literal.
        // The address of a temporary buffer could come back later with another name in it and give
        // the wrong column.
        if (const auto it = found_.constFind(name); it != found_.constEnd()) return *it;
        for (size_t i = 0; i < def_->columns.size(); ++i)
            if (def_->columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                // Matching ignores case, as the catalogue's spelling may differ from the
                // literal's; the position is remembered under the address that was asked for.
                found_.insert(name, int(i));
                return int(i);
            }
        throw std::logic_error(std::string("no column ") + def_->name.toStdString() + '.' + name);
    }
    // A copy for the caller to fill by position and hand to write(). Columns it leaves alone go
    // out with their default.
    QVariantList blank() const { return blank_; }

    // Takes the row over and sends only when a full batch is waiting, so the last rows reach the
    // database through flush() and not from here. The row must hold every column in the
    // catalogue's order, which is how blank() gives it.
    void write(QVariantList&& row)
    {
        // Rows sent plus rows waiting give this row's place in the table, counted from 0; it is
        // compared before the row is moved into the queue.
        if (written_ + qint64(pending_.size()) < kCheckedRows) check(row);
        pending_.push_back(std::move(row));
        if (int(pending_.size()) < perStatement_) return;
        send(statementFor(perStatement_), 0, perStatement_);
        pending_.clear();
    }
    // What is left goes in statements of fewer rows, each prepared once.
    void flush()
    {
        int at = 0;
        const int left = int(pending_.size());
        // Sizes go from large to small and those above the batch size are skipped. With batches of
        // 100 and 57 rows left, five statements of 10 and seven of 1 are run. The closing 1
        // guarantees that no row stays behind; on SQLite it is the only size that applies.
        for (int rows : {perStatement_, 100, 10, 1}) {
            if (rows > perStatement_) continue;
            while (left - at >= rows) {
                send(statementFor(rows), at, rows);
                at += rows;
            }
        }
        pending_.clear();
    }
    // Counts rows sent, so rows still waiting are missing from it until flush() has run.
    qint64 written() const { return written_; }

private:
    // Made on first use and kept for the writer's life, one statement for each batch size, so a
    // year's leftovers reuse what an earlier year prepared.
    db::Query& statementFor(int rows)
    {
        std::unique_ptr<db::Query>& q = statements_[rows];
        if (!q) q = std::make_unique<db::Query>(conn_, statement(rows));
        return *q;
    }
    QString statement(int rows) const
    {
        QString sql = db::insertSql(*def_);
        if (rows > 1) {
            // Copies the group of placeholders that follows the last "VALUES ", whose seven
            // characters are skipped. An insert ending in (?, ?) gets ", (?, ?)" added for each
            // further row. This relies on db::insertSql() ending with that group, since whatever
            // followed it would be repeated too.
            const QString group = QStringLiteral(", ") + sql.mid(sql.lastIndexOf(QLatin1String("VALUES ")) + 7);
            sql.reserve(sql.size() + group.size() * (rows - 1));
            for (int i = 1; i < rows; ++i) sql += group;
        }
        return sql;
    }
    void send(db::Query& q, int first, int rows)
    {
        // at counts placeholders over the whole statement, not within a row. It moves only for
        // columns that are sent, which keeps it in step with the placeholders when generated
        // columns lie in between.
        int at = 0;
        for (int i = first; i < first + rows; ++i) {
            const QVariantList& row = pending_[size_t(i)];
            for (int c = 0; c < row.size(); ++c)
                if (sentColumns_[size_t(c)]) q.bind(at++, row[c]);
        }
        q.run();
        written_ += rows;
    }
    // A text wider than its column would be cut by nobody on SQLite and refused by PostgreSQL.
    void check(const QVariantList& row) const
    {
        // Only texts with a declared width are measured; a length of zero counts as no limit.
        // size() counts UTF-16 units, not bytes, so București is 9 wide. The error names table,
        // column and text, so an overlong entry in one of the lists below is easy to find.
        for (size_t i = 0; i < def_->columns.size(); ++i) {
            const db::ColumnDef& c = def_->columns[i];
            if (c.type == db::ColType::Text && c.length > 0 && row[int(i)].toString().size() > c.length)
                throw std::logic_error(QStringLiteral("%1.%2 gets \"%3\", wider than %4")
                                           .arg(def_->name, c.name, row[int(i)].toString())
                                           .arg(c.length)
                                           .toStdString());
        }
    }

    QSqlDatabase conn_;
    // Points into the catalogue and is not owned.
    const db::TableDef* def_ = nullptr;
    // One default for each column, generated ones included, so that positions in a row equal
    // positions in the catalogue.
    QVariantList blank_;
    std::vector<bool> sentColumns_;
    int perStatement_ = 1;
    std::map<int, std::unique_ptr<db::Query>> statements_;  // by rows
    // Holds fewer than perStatement_ rows between two calls of write().
    std::vector<QVariantList> pending_;
    qint64 written_ = 0;
    // Mutable because col() is const and merely remembers what it has looked up.
    mutable QHash<const char*, int> found_;
};

// ---- the shop's fixed facts --------------------------------------------------------------------

struct CompanyFacts {
    // Must read as a number, since it is also a key of the random streams. Texts that are not
    // numbers convert to 0, and two such companies would share their draws.
    const char* code;
    const char* name;
    double share;  // of the registers and the documents
    const char* invoiceSeries;
    const char* receiptSeries;
    const char* regcom;
    const char* cui;
    const char* address;
    const char* town;
    const char* county;
    const char* bank;
    const char* account;
};
// The shares are weights and need not add up to 1, because apportion() divides by their sum. As
// they stand, 1000 client rows split into 650 and 350.
const CompanyFacts kCompanies[] = {
    {"1", "SC Tipo Grafic Print SRL", 0.65, "TGP", "TGC", "J40/1234/1998", "RO10452871", "Str. Fabricii nr. 12",
     "București", "Sector 6", "Banca Transilvania", "RO49BTRLRONCRT0012345601"},
    {"2", "SC Reclama Expres SRL", 0.35, "REX", "REC", "J12/876/2004", "RO16234509", "Calea Turzii nr. 45",
     "Cluj-Napoca", "Cluj", "BCR", "RO12RNCB0106001234560001"},
};
constexpr int kCompanyCount = int(std::size(kCompanies));

// Marks of a company and year: 1 the manager (ADMIN, supervisor), 2..18 sales agents, 19 and 20
// the invoicing office.
constexpr int kAgents = 20;
constexpr int kSalesAgents = 18;
// Agents from here to kAgents issue the invoices. makeProfile() draws a client's agent no higher
// than kSalesAgents, so no client belongs to a clerk; the two constants must stay next to each
// other.
constexpr int kFirstClerk = 19;

// Both 0, a client without an agent, and 1, the manager, give ADMIN; 7 gives AGENT07.
QString agentUser(int agent)
{
    return agent <= 1 ? QStringLiteral("ADMIN") : QStringLiteral("AGENT%1").arg(two(agent));
}

// ---- the technologies and the jobs ------------------------------------------------------------

// A technology of the shop: its description and what its registration makes of it here.
struct ShopTech {
    // Neither pointer is owned; they lead into the lists of descriptions and registrations.
    const core::Technology* technology;
    const technologies::ShopSample* sample;
};

// Every technology described and registered, in the description's order.
const std::vector<ShopTech>& shopTechs()
{
    // Built once, at the first call, after the built-in registrations have run. A technology that
    // is described but not registered is left out. Jobs, document rows and technology tables refer
    // to positions in this list, so it must not change while a shop is made.
    static const std::vector<ShopTech> techs = [] {
        technologies::registerBuiltIn();
        std::vector<ShopTech> out;
        for (const core::Technology& t : core::technologies())
            if (const technologies::Registration* r = technologies::registered(t.code)) out.push_back({&t, &r->shop});
        return out;
    }();
    return techs;
}

// A job the shop sells: the technology of its first row and, for some, of a second one.
struct Job {
    const technologies::ShopJob* facts;
    int first;   // in shopTechs()
    int second;  // in shopTechs(), or -1
};

// The jobs every technology leads, in the shop's order: a document draws its job by place.
const std::vector<Job>& shopJobs()
{
    static const std::vector<Job> jobs = [] {
        const std::vector<ShopTech>& techs = shopTechs();
        // Turns the code of a second technology into its position. An unknown code stops the run
        // here, before a document could be made with half its rows missing.
        auto coded = [&](const QString& code) {
            for (size_t i = 0; i < techs.size(); ++i)
                if (techs[i].technology->code == code) return int(i);
            throw std::logic_error("a job's second technology " + code.toStdString() + " is not registered");
        };
        std::vector<Job> out;
        for (size_t i = 0; i < techs.size(); ++i)
            for (const technologies::ShopJob& j : techs[i].sample->jobs)
                out.push_back({&j, int(i), j.then.isEmpty() ? -1 : coded(j.then)});
        // A document draws its job from 0 to size - 1, which needs at least one job.
        if (out.empty()) throw std::logic_error("no technology leads a job of the shop");
        // Stable, so jobs with the same place keep the order of their technologies and a given
        // seed keeps drawing the same jobs.
        std::stable_sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.facts->place < b.facts->place; });
        return out;
    }();
    return jobs;
}

// This list and the four after it are read through QLatin1String, so their texts must stay plain
// ASCII. A letter such as ș would come out as two wrong characters, one for each of its UTF-8
// bytes.
const char* const kJobNotes[] = {
    "Laminare mata fata", "Big si faltuire in 3", "Colturi rotunjite", "Capsare la cotor",
    "Lac UV selectiv pe sigla", "Ambalare cate 100 buc", "Pantone 286 C pe sigla",
    "Proba de culoare inainte de tiraj", "Livrare la sediul clientului", "Fisier de la client, verificat"};
const char* const kPositions[] = {"fata", "fata-verso", "centrat", "stanga sus", "pe buzunar"};
const char* const kComplaints[] = {
    "Nuanta diferita fata de proba", "Livrare intarziata cu o zi", "10 buc cu defect de imprimare",
    "Taiere decalata pe o parte din tiraj"};

const char* const kContactNotes[] = {
    "Discutie telefonica despre necesarul de materiale promotionale",
    "Trimis catalog produse pe e-mail",
    "Vizita la sediu, prezentare mostre de hartie",
    "Clientul cere oferta pentru calendare",
    "Discutie despre termenul de livrare",
    "Clientul compara preturi cu alta tipografie",
    "Intalnire cu responsabilul de marketing",
    "Clientul solicita modificari la grafica",
    "Reclamatie rezolvata, clientul multumit",
    "Confirmare telefonica a datelor de facturare"};
const char* const kNextNotes[] = {
    "Revine cu raspuns la oferta",
    "De sunat pentru confirmarea comenzii",
    "Programare intalnire cu directorul",
    "De trimis mostre de culoare",
    "Verificare plata facturii",
    "Oferta noua pentru sezonul urmator",
    "De prezentat cataloage de obiecte promotionale"};

// RTipContact: code, name.
const char* const kContactTypes[][2] = {
    {"1", "Telefon"}, {"2", "E-mail"}, {"3", "Intalnire"}, {"4", "Oferta trimisa"}, {"5", "Vizita"}, {"6", "Fax"}};
// RDomenii: code, name.
const char* const kDomains[][2] = {
    {"1", "Tipografii si edituri"}, {"2", "Constructii"}, {"3", "Comert"}, {"4", "Agricultura"},
    {"5", "Transporturi"},          {"6", "Farmaceutice"}, {"7", "Auto"},  {"8", "Mobila"},
    {"9", "Turism"},                {"10", "Educatie"},    {"11", "Sanatate"}, {"12", "IT si comunicatii"}};
// A supplier's code is its position plus one. writeMasters() writes the register from this order
// and writeTechRow() takes name and code from the same index, so both stay in agreement when the
// list changes.
const char* const kSuppliers[] = {
    "SC Broderie Art SRL", "SC Textil Print SRL", "SC Mega Banner SRL", "SC Promo Obiecte SRL",
    "SC Hartia Verde SRL", "SC Gravura Fina SRL", "SC Ambalaje Nord SRL", "SC Cerneluri Pro SRL"};
constexpr int kSupplierCount = int(std::size(kSuppliers));

const char* const kSurnames[] = {
    "Popescu", "Ionescu", "Popa", "Stan", "Dumitru", "Stoica", "Gheorghe", "Matei",
    "Constantin", "Rusu", "Munteanu", "Mihai", "Ciobanu", "Lungu", "Nistor", "Toma"};
const char* const kGivenNames[] = {
    "Ion", "Maria", "Andrei", "Elena", "Mihai", "Ioana", "Alexandru", "Ana", "Gabriel",
    "Cristina", "Vasile", "Daniela", "Florin", "Simona", "Radu", "Mirela"};

// The VAT rate in force on a day.
double vatRate(const QDate& day)
{
    // Each bound is the first day of the next rate: 31 December 2016 gives 20, 1 January 2017
    // gives 19 and 1 August 2025 gives 21.
    if (day < QDate(2017, 1, 1)) return 20;
    if (day < QDate(2025, 8, 1)) return 19;
    return 21;
}

// ---- parties ------------------------------------------------------------------------------------

// What a client or prospect record says of the firm.
struct PartyText {
    // Every field is text, the domain's code included. A detail the firm lacks, such as a second
    // phone or bank, is "0" and not an empty string.
    QString name, domain, address, town, county, country, phone1, phone2, mobile, fax, email, web,
        bank1, account1, bank2, account2, person, notes, regcom, cui;
};

// Makes the texts of one firm from a single stream. Each draw shifts those after it, so a new
// field drawn in the middle changes the later fields of every firm; one drawn at the end leaves
// them as they are. The stream is borrowed and must outlive the maker.
class PartyMaker {
public:
    explicit PartyMaker(Rng& rng) : rng_(rng) {}

    PartyText make()
    {
        // Repeated entries set the odds: SC comes up four times in seven here, as SRL does among
        // the kinds. An empty entry leaves that part out of the name.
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

        PartyText p;
        const QString form = QLatin1String(rng_.pick(forms));
        // These words carry Romanian letters in UTF-8, hence fromUtf8(); forms and kinds are
        // ASCII.
        const QString w1 = QString::fromUtf8(rng_.pick(words)), w2 = QString::fromUtf8(rng_.pick(words));
        const QString kind = QLatin1String(rng_.pick(kinds));
        QStringList name;
        if (!form.isEmpty()) name << form;
        name << w1;
        // The same word drawn twice is written once.
        if (w2 != w1) name << w2;
        // One name in three gets a number, which makes equal names rarer among many firms.
        if (rng_.next() % 3 == 0) name << QString::number(rng_.between(1, 999));
        if (!kind.isEmpty()) name << kind;
        // Cut at 40 characters, so the name has a known bound whatever words, number and legal
        // forms were drawn.
        p.name = name.join(' ').left(40);
        // One of the codes in kDomains. The 12 must follow that list, or a firm could name a
        // domain that RDomenii does not hold.
        p.domain = QString::number(rng_.between(1, 12));
        const auto& town = towns[rng_.next() % std::size(towns)];
        p.address = QStringLiteral("%1 nr. %2").arg(QString::fromUtf8(rng_.pick(streets))).arg(rng_.between(1, 220));
        if (rng_.next() % 4 == 0)
            p.address += QStringLiteral(", bl. %1, ap. %2").arg(rng_.between(1, 90)).arg(rng_.between(1, 120));
        p.town = QString::fromUtf8(town[0]);
        p.county = QString::fromUtf8(town[1]);
        p.country = QStringLiteral("Romania");
        p.phone1 = phone(false);
        p.phone2 = rng_.next() % 2 ? phone(false) : QStringLiteral("0");
        p.mobile = phone(true);
        p.fax = rng_.next() % 3 ? phone(false) : QStringLiteral("0");
        // Built from the two words alone, without the number and the legal forms, so firms made of
        // the same words share a domain.
        const QString domainName = (slug(w1) + slug(w2)).left(24);
        p.email = QStringLiteral("office@%1.ro").arg(domainName);
        p.web = QStringLiteral("www.%1.ro").arg(domainName);
        p.bank1 = QLatin1String(rng_.pick(banks));
        // RO, two digits, BANK and sixteen digits make 24 characters, the length of a Romanian
        // IBAN. The check digits are random, so the number has the shape of an account and nothing
        // more.
        p.account1 = QStringLiteral("RO%1%2%3").arg(digits(2), QStringLiteral("BANK"), digits(16));
        // One firm in four has a second bank. Its account follows it: either both are filled or
        // both are "0".
        p.bank2 = rng_.next() % 4 ? QStringLiteral("0") : QLatin1String(rng_.pick(banks));
        p.account2 = p.bank2 == QLatin1String("0") ? QStringLiteral("0")
                                                   : QStringLiteral("RO%1RNCB%2").arg(digits(2), digits(16));
        p.person = QStringLiteral("%1 %2").arg(QString::fromUtf8(rng_.pick(kSurnames)),
                                               QString::fromUtf8(rng_.pick(kGivenNames)));
        QStringList text;
        // Up to three notes; the same one may come twice. between() runs once, as the loop's start
        // value, and the joined text is cut at 200 characters.
        for (int n = rng_.between(0, 3); n > 0; --n) text << QLatin1String(rng_.pick(notes));
        p.notes = text.isEmpty() ? QStringLiteral("0") : text.join(' ').left(200);
        p.regcom = QStringLiteral("J%1/%2/%3")
                       .arg(rng_.between(1, 52), 2, 10, QChar('0'))
                       .arg(rng_.between(1, 25000))
                       .arg(rng_.between(1991, 2015));
        p.cui = QStringLiteral("RO%1").arg(rng_.between(1000000, 49999999));
        return p;
    }

private:
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i) s += QChar('0' + rng_.between(0, 9));
        return s;
    }
    QString phone(bool mobile)
    {
        // A mobile number reads 07xx xxx xxx. A landline puts a number from 21 to 369 after the 0,
        // so its prefix has three or four digits.
        if (mobile) return QStringLiteral("07%1 %2 %3").arg(digits(2), digits(3), digits(3));
        return QStringLiteral("0%1 %2 %3").arg(rng_.between(21, 369)).arg(digits(3), digits(3));
    }
    static QString slug(const QString& s)
    {
        QString out;
        // Form D splits a letter from its mark, and the ASCII test then drops the mark: Mureș
        // gives mures and Dunărea gives dunarea. Without the split the whole letter would be lost.
        for (QChar c : s.normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber() && c.unicode() < 128) out += c.toLower();
        return out;
    }

    Rng& rng_;
};

// What the documents need of a party, the same in every year that carries it.
// A party's record text: the same in every year and register that lists its code.
PartyText partyText(quint64 seed, quint64 company, bool prospect, int code)
{
    // The year is not among the keys, so a register row, a document and a contact find the same
    // name for a code. The text is worked out anew at each call instead of being kept in memory
    // for every party.
    Rng text(seed, {company, prospect ? 2u : 1u, sText, quint64(code)});
    return PartyMaker(text).make();
}

// What the generator decides about a party. One is held in memory for every code of a company, so
// the types are small. makeProfile() leaves created unset, and its callers fill it in by their own
// rule.
struct Profile {
    QDate created;
    float weight = 1;      // share of the documents among the buyers
    qint8 kind = 0;        // kBuys, kAsks, kTalks
    qint8 agent = 0;       // 0: "liber"
    bool agency = false;   // tip_client "A"
    bool blocked = false;
    float commission = 0;  // percent
};
// Buyers get offers and orders, askers get offers, talkers get contacts alone. The exception is a
// register without a buyer: Picker then has no weight to go by and draws evenly among everybody.
enum : qint8 { kBuys, kAsks, kTalks };

Profile makeProfile(Rng& rng)
{
    Profile p;
    const double u = rng.unit();
    // Of 100 parties about 40 buy, 25 only ask and 35 only talk.
    p.kind = u < 0.40 ? kBuys : u < 0.65 ? kAsks : kTalks;
    const double v = rng.unit();
    // The cube keeps most weights low: v = 0.5 gives 1 + 19 / 8 = 3.375, while v = 0.9 gives
    // nearly 15. The weight stays between 1 and 20.
    p.weight = float(1 + 19 * v * v * v);  // most order now and then, a few all the time
    const double a = rng.unit();
    // About 15 in 100 are free and 5 in 100 belong to the manager; the rest are spread evenly over
    // agents 2 to 18. The extra draw happens in the last case only, which disturbs nobody else
    // because each party has its own stream.
    p.agent = qint8(a < 0.15 ? 0 : a < 0.20 ? 1 : rng.between(2, kSalesAgents));
    p.agency = rng.next() % 6 == 0;
    p.blocked = rng.next() % 50 == 0;
    // Four parties in five have no commission; the others get 1.00 to 15.00 percent in steps of a
    // hundredth.
    p.commission = rng.next() % 5 ? 0.f : float(rng.between(100, 1500) / 100.0);
    return p;
}

QString agentText(int agent) { return agent == 0 ? crm::kNoAgent : QString::number(agent); }

// The register's columns, the same in RClienti and RProspecti.
struct PartyColumns {
    // Looks the columns up once for a register, so writeParty() can index a row directly. The
    // positions belong to the table of the writer passed in: RClienti and RProspecti each need
    // their own object.
    explicit PartyColumns(const TableWriter& w)
        : societate(w.col("societate")), ex_fin(w.col("ex_fin")), client(w.col("client")),
          denumire(w.col("denumire")), domeniu(w.col("domeniu")), adresa(w.col("adresa")),
          localitate(w.col("localitate")), judet(w.col("judet_sector")), tara(w.col("tara")),
          telefon1(w.col("telefon1")), telefon2(w.col("telefon2")), mobil(w.col("mobil")), fax(w.col("fax")),
          email(w.col("email")), web(w.col("web")), banca1(w.col("banca1")), cont1(w.col("cont_banca1")),
          banca2(w.col("banca2")), cont2(w.col("cont_banca2")), persoana(w.col("persoana_legatura")),
          agent(w.col("agent")), creat(w.col("data_eliberarii")), comision(w.col("comision")),
          tip(w.col("tip_client")), diverse(w.col("diverse")), blocare(w.col("blocare")),
          regcom(w.col("regcom")), cui(w.col("cui")), comisionare(w.col("comisionare")),
          atentie(w.col("atent_client"))
    {
    }
    int societate, ex_fin, client, denumire, domeniu, adresa, localitate, judet, tara, telefon1, telefon2,
        mobil, fax, email, web, banca1, cont1, banca2, cont2, persoana, agent, creat, comision, tip, diverse,
        blocare, regcom, cui, comisionare, atentie;
};

// Writes one register row from two sources: the profile, which the plan keeps, and the text, which
// is made on demand. Both must be for the same code, since nothing here compares them.
void writeParty(TableWriter& w, const PartyColumns& c, const QString& company, const QString& year, int code,
                const Profile& p, const PartyText& t, bool dealtWith)
{
    QVariantList r = w.blank();
    r[c.societate] = company;
    r[c.ex_fin] = year;
    r[c.client] = QString::number(code);
    r[c.denumire] = t.name;
    r[c.domeniu] = t.domain;
    r[c.adresa] = t.address;
    r[c.localitate] = t.town;
    r[c.judet] = t.county;
    r[c.tara] = t.country;
    r[c.telefon1] = t.phone1;
    r[c.telefon2] = t.phone2;
    r[c.mobil] = t.mobile;
    r[c.fax] = t.fax;
    r[c.email] = t.email;
    r[c.web] = t.web;
    r[c.banca1] = t.bank1;
    r[c.cont1] = t.account1;
    r[c.banca2] = t.bank2;
    r[c.cont2] = t.account2;
    r[c.persoana] = t.person;
    r[c.agent] = agentText(p.agent);
    r[c.creat] = dateOrNull(p.created);
    r[c.comision] = double(p.commission);
    r[c.tip] = p.agency ? QStringLiteral("A") : QStringLiteral("F");
    r[c.diverse] = t.notes;
    r[c.blocare] = p.blocked ? QStringLiteral("1") : QStringLiteral("0");
    r[c.regcom] = t.regcom;
    r[c.cui] = t.cui;
    r[c.comisionare] = QStringLiteral("1");
    // The column says whether the party still needs attention, so dealtWith goes in reversed: N
    // when it was dealt with, D when not.
    r[c.atentie] = dealtWith ? QStringLiteral("N") : QStringLiteral("D");
    w.write(std::move(r));
}

// ---- dates --------------------------------------------------------------------------------------

// A working day in [lo, hi] near `d`; a weekend day when the range holds no other.
QDate workday(QDate d, const QDate& lo, const QDate& hi)
{
    // Qt counts Monday as 1 and Sunday as 7. A Saturday moves one day back or two forward, a
    // Sunday two back or one forward. Friday is preferred; Monday is used when that Friday lies
    // before lo.
    const int dow = d.dayOfWeek();
    if (dow < 6) return d;
    const QDate before = d.addDays(5 - dow), after = d.addDays(8 - dow);
    if (before >= lo) return before;
    if (after <= hi) return after;
    return d;
}

QDate randomDay(Rng& rng, const QDate& lo, const QDate& hi)
{
    // An empty or reversed range gives lo and uses no draw, so a client created on the last
    // possible day still gets a date that is not before its creation.
    if (hi <= lo) return lo;
    return workday(lo.addDays(rng.between(0, int(lo.daysTo(hi)))), lo, hi);
}

// Largest-remainder split of a total by weights.
std::vector<int> apportion(int total, const std::vector<double>& weights)
{
    // Each entry gets the whole part of its exact share, then the units left over go to the
    // largest remainders. For 10 over weights 1, 1, 1 the floors give 3, 3, 3, and the last unit
    // goes to the last entry: 3, 3, 4.
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<int> out(weights.size(), 0);
    // Without weights or without anything to share the result is all zeros; this also avoids
    // dividing by zero.
    if (sum <= 0 || total <= 0) return out;
    std::vector<std::pair<double, size_t>> rest;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = total * weights[i] / sum;
        out[i] = int(std::floor(exact));
        given += out[i];
        rest.emplace_back(exact - out[i], i);
    }
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
        // On equal remainders the later entry comes first. A larger weight thus never ends below a
        // smaller one, and with weights that grow by year the register sizes never shrink, which
        // profiles() relies on.
        return a.first > b.first || (a.first == b.first && a.second > b.second);
    });
    // Hands out the rest one by one, so the parts add up to total. The modulo keeps the index
    // inside the list even if rounding should leave more units than entries.
    for (int i = 0; i < total - given; ++i) ++out[rest[size_t(i) % rest.size()].second];
    return out;
}

// Picks a code 1..n by weight; evenly when every weight is 0.
class Picker {
public:
    template <class Weight>
    Picker(int n, Weight weight) : cum_(size_t(n))
    {
        // cum_ holds running sums. Weights 2, 0, 3 give 2, 2, 5: a draw below 2 picks code 1, from
        // 2 up it picks code 3, and code 2 with no weight is not picked. n must be at least 1,
        // because pick() reads the last sum.
        double sum = 0;
        for (int i = 0; i < n; ++i) cum_[size_t(i)] = sum += weight(i + 1);
        if (sum <= 0)
            for (int i = 0; i < n; ++i) cum_[size_t(i)] = i + 1;
    }
    int pick(Rng& rng) const
    {
        // unit() stays below 1, so x stays below the last sum and upper_bound() finds a place
        // inside the list.
        const double x = rng.unit() * cum_.back();
        return int(std::upper_bound(cum_.begin(), cum_.end(), x) - cum_.begin()) + 1;
    }

private:
    std::vector<double> cum_;
};

// ---- documents ----------------------------------------------------------------------------------

struct TechRow {
    int tech = 0;  // in shopTechs()
    double price = 0;  // pret: before the correction
    double correction = 0;
    quint64 seed = 0;  // everything else of the row
};

// An offer or an order, planned in memory first: numbers depend on the dates of the whole year,
// and orders are drawn from offers. The fields for orders keep their defaults in an offer. An
// invalid date means that the step has not happened.
struct Doc {
    int client = 0;
    QDate date;
    qint64 number = 0;
    int job = 0;
    double quantity = 0;
    std::array<TechRow, 2> techs{};
    // 1 or 2; with 1 the second entry of techs is not read.
    int techCount = 1;
    quint64 seed = 0;  // the header's texts
    QDate term;
    bool validated = false;
    bool registered = true;
    int draw = 0;  // order of creation, for equal dates
    // Orders.
    QDate designStart, designEnd, prodStart, prodEnd, delivery;
    bool designDone = false;  // validare_des: designed, or a job that needs no design
    // An invoiced order is also marked toInvoice. commissioned is set by planInvoices(), so an
    // order must not be written before its invoice is planned.
    bool invoiced = false, toInvoice = false, commissioned = false;
    QString complaint = QStringLiteral("0");

    double price() const
    {
        double p = 0;
        for (int i = 0; i < techCount; ++i) p += techs[size_t(i)].price;
        return p;
    }
    double correction() const
    {
        double c = 0;
        for (int i = 0; i < techCount; ++i) c += techs[size_t(i)].correction;
        return c;
    }
    // Rounded after the sum, so header and invoice show the same amount. An invoice takes this as
    // its value before VAT.
    double finalPrice() const { return money(price() + correction()); }
};

// What goes into a column of a technology's rows: its final price, what its registration or the
// columns every technology shares say it holds, else its default.
struct ColumnPlan {
    // None leaves the cell as the row already has it, Final writes the price with its correction,
    // and Value writes what the value field names. fixed is read for ShopValue::Fixed alone.
    enum class Kind : quint8 { None, Final, Value } kind = Kind::None;
    technologies::ShopValue value = technologies::ShopValue::Fixed;
    QVariant fixed;
    double limit = 0;  // the largest amount the column holds
    int scale = -1;    // its decimals; amounts are rounded to them, as a server stores them
};

// The first match wins: the technology's final price column, then the columns its own registration
// names, then the shared ones. A registration can therefore give a shared column another meaning,
// and a column found nowhere keeps its default.
ColumnPlan planFor(const db::ColumnDef& c, const ShopTech& tech)
{
    using enum technologies::ShopValue;
    // The columns of the sheet frame's blocks and of the agency discount, where a technology's
    // rows carry them.
    static const QHash<QString, technologies::ShopColumn> shared = [] {
        // Keyed by the names as listed, while the search lowers the column's name first, so
        // entries added here must be in lower case.
        QHash<QString, technologies::ShopColumn> byName;
        for (const technologies::ShopColumn& s : std::initializer_list<technologies::ShopColumn>{
                 {"cantitate", Quantity},    {"pret_man", Labour},          {"cli_tip", ClientType},
                 {"cli_proc", ClientPercent}, {"cli_val", ClientDiscount},  {"mat_tip", MaterialFlag},
                 {"mat_furn", MaterialUnit},  {"mat_proc", MaterialPercent}, {"mat_val", Material},
                 {"sup_val", Extra},          {"pret_mac", Machine},         {"man_tert", Subcontract},
                 {"pret", Price},             {"cor_pret", Correction},      {"echip", Equipment},
                 {"nr_ore", Hours},           {"man_tert_proc", Fixed, 0},   {"man_tert_pret", Fixed, 0}})
            byName.insert(s.column, s);
        return byName;
    }();
    ColumnPlan plan;
    if (c.type == db::ColType::Amount) {
        // Precision 10 with scale 2 leaves eight digits before the point: 10 to the 8th less 0.01
        // gives 99999999.99 as the largest amount.
        plan.limit = std::pow(10.0, c.precision - c.scale) - std::pow(10.0, -c.scale);
        plan.scale = c.scale;
    }
    // Tested ahead of both lists, so the corrected price wins even if one of them names the same
    // column.
    if (c.name.compare(tech.technology->finalPrice, Qt::CaseInsensitive) == 0) {
        plan.kind = ColumnPlan::Kind::Final;
        return plan;
    }
    auto take = [&](const technologies::ShopColumn& s) {
        plan.kind = ColumnPlan::Kind::Value;
        plan.value = s.value;
        plan.fixed = s.fixed;
    };
    for (const technologies::ShopColumn& own : tech.sample->columns)
        if (c.name.compare(own.column, Qt::CaseInsensitive) == 0) {
            take(own);
            return plan;
        }
    if (const auto it = shared.constFind(c.name.toLower()); it != shared.constEnd()) take(*it);
    return plan;
}

// One technology table of one side (offers or orders): its statement and what goes where.
struct TechTable {
    // Null until Shop::techTable() sets the table up. plan has one entry for each column in the
    // catalogue's order, so an index into plan is also an index into the row.
    TableWriter* writer = nullptr;
    std::vector<ColumnPlan> plan;
    int societate, ex_fin, data_com, nr_com;
};

// ---- the shop -----------------------------------------------------------------------------------

struct CompanyPlan {
    // The plan of one company over the years. The vectors marked per year are indexed by year from
    // 0, the profiles by party code.
    const CompanyFacts* facts = nullptr;
    QString code;
    std::vector<int> clients, prospects;  // register size per year: codes 1..n
    std::vector<Profile> client, prospect;  // by code; [0] unused
    // Filled after all companies have been planned, because documents are shared out over all
    // companies and years in one go; that makes the totals of the whole shop come out exact.
    std::vector<int> offers, orders, contacts, prospectContacts;  // per year
};

// Plans in the constructor without touching the database and writes in run(). One object serves
// one run: a second would find its companies in place and stop.
class Shop {
public:
    Shop(QSqlDatabase conn, const Options& o) : conn_(conn), o_(o), size_(Size::forClients(o.clients))
    {
        if (o.clients < 1) throw std::invalid_argument("at least one client");
        lastYear_ = o.today.year();
        // The last year is today's. With kYears at 10 and today in 2025 the shop would begin in
        // 2016.
        firstYear_ = lastYear_ - kYears + 1;
        plan();
    }

    TableCounts run()
    {
        QElapsedTimer t;
        t.start();
        // SQLite reads a negative cache size as KiB, so this is 256 MiB. It holds for this
        // connection and not for the database file.
        if (db::dialect::engineOf(conn_) == db::Engine::Sqlite)
            db::execDirect(conn_, QStringLiteral("PRAGMA cache_size=-262144"));  // the indexes stay in memory
        {
            db::Transaction tx(conn_);
            writeNomenclatures();
            // Rows still waiting in the writers are not part of the transaction yet; without this
            // they would slip into the next one.
            flushAll();
            tx.commit();
        }
        for (int y = 0; y < kYears; ++y) {
            // One transaction takes a year of both companies. What earlier transactions committed
            // stays, so a failure half way leaves the finished years in the database.
            db::Transaction tx(conn_);
            for (CompanyPlan& c : companies_) writeYear(c, y);
            flushAll();
            tx.commit();
            tell(QStringLiteral("%1: %2 rows so far, %3 s").arg(year(y)).arg(total()).arg(t.elapsed() / 1000.0, 0, 'f', 1));
        }
        {
            // The numbering's counters, the last number of every series, as the program writes them.
            db::Transaction tx(conn_);
            schema::fillCounters(conn_);
            tx.commit();
        }
        // Runs once the tables hold all their rows, so the statistics describe the finished shop
        // and not an early year.
        analyze();
        tell(QStringLiteral("ANALYZE done, %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
        TableCounts counts;
        // In the order the tables were first used, not by name as writers_ keeps them.
        for (const QString& name : order_) counts.emplace_back(name, writers_.at(name)->written());
        return counts;
    }

private:
    // The planner's statistics of the tables written; on a server only ours, which the
    // connection's role owns.
    void analyze()
    {
        if (db::dialect::engineOf(conn_) == db::Engine::Sqlite) {
            db::execDirect(conn_, QStringLiteral("ANALYZE"));
            return;
        }
        db::execDirect(conn_, QStringLiteral("ANALYZE ") + order_.join(QStringLiteral(", ")));
    }

    // ---- plan ----

    void plan()
    {
        // Registers grow year by year: a year holds last year's parties and the new ones.
        std::vector<double> growth;
        // Weights 9, 16, 25 and so on for the years. They share out rows, not firms: a client
        // carried through three years takes up three of the rows asked for.
        for (int y = 0; y < kYears; ++y) growth.push_back(double((y + 3) * (y + 3)));
        std::vector<double> shares;
        for (const CompanyFacts& f : kCompanies) shares.push_back(f.share);
        const std::vector<int> clientRows = apportion(size_.clients, shares);
        const std::vector<int> prospectRows = apportion(size_.prospects, shares);

        // One weight for each company and year, laid out company by company. The index c * kYears
        // + y below reads the shares back in the same layout, so the two loops must keep this
        // order.
        std::vector<double> clientCells, prospectCells;
        for (int c = 0; c < kCompanyCount; ++c) {
            CompanyPlan p;
            p.facts = &kCompanies[c];
            p.code = QLatin1String(kCompanies[c].code);
            p.clients = apportion(clientRows[size_t(c)], growth);
            p.prospects = apportion(prospectRows[size_t(c)], growth);
            // The yearly sizes must be known by now, as a party's creation day is worked out from
            // them.
            p.client = profiles(p.code, p.clients, false);
            p.prospect = profiles(p.code, p.prospects, true);
            for (int y = 0; y < kYears; ++y) {
                clientCells.push_back(p.clients[size_t(y)]);
                prospectCells.push_back(p.prospects[size_t(y)]);
            }
            companies_.push_back(std::move(p));
        }
        // Documents follow the size of the year's register.
        const std::vector<int> offers = apportion(size_.offers, clientCells);
        const std::vector<int> orders = apportion(size_.orders, clientCells);
        const std::vector<int> contacts = apportion(size_.contacts, clientCells);
        const std::vector<int> prospectContacts = apportion(size_.prospectContacts, prospectCells);
        for (int c = 0; c < kCompanyCount; ++c)
            for (int y = 0; y < kYears; ++y) {
                const size_t cell = size_t(c * kYears + y);
                companies_[size_t(c)].offers.push_back(offers[cell]);
                companies_[size_t(c)].orders.push_back(orders[cell]);
                companies_[size_t(c)].contacts.push_back(contacts[cell]);
                companies_[size_t(c)].prospectContacts.push_back(prospectContacts[cell]);
            }
    }

    // Codes are handed out in the order the parties came: a code's first year and its creation
    // day follow from the register sizes. Prospects only ever talk.
    std::vector<Profile> profiles(const QString& company, const std::vector<int>& sizes, bool prospects)
    {
        // The last year has the largest register, so its size covers every code handed out.
        std::vector<Profile> out(size_t(sizes.back()) + 1);
        // Only moves forward: a code belongs to the first year whose register is large enough.
        // With sizes 9, 16, 25 the codes 1 to 9 come in year 0 and 10 to 16 in year 1.
        int y = 0;
        for (int code = 1; code <= sizes.back(); ++code) {
            while (sizes[size_t(y)] < code) ++y;
            Rng rng(o_.seed, {company.toULongLong(), prospects ? 2u : 1u, sProfile, quint64(code)});
            Profile prof = makeProfile(rng);
            if (prospects) prof.kind = kTalks;
            const int before = y > 0 ? sizes[size_t(y - 1)] : 0;
            // Spreads the newcomers evenly over their year. With 9 before and 16 now, code 10
            // lands at 0.5 / 7 = 0.07 of the year and code 16 at 6.5 / 7 = 0.93.
            const double at = (code - before - 0.5) / double(sizes[size_t(y)] - before);
            // In the last year the range ends today, so no party is created in the future.
            const QDate first = yearStart(y), last = periodEnd(y);
            prof.created = workday(first.addDays(int(at * first.daysTo(last))), first, last);
            out[size_t(code)] = prof;
        }
        return out;
    }

    QString year(int y) const { return QString::number(firstYear_ + y); }
    QDate yearStart(int y) const { return QDate(firstYear_ + y, 1, 1); }
    QDate yearEnd(int y) const { return QDate(firstYear_ + y, 12, 31); }
    // The last day a document of the year can carry.
    QDate periodEnd(int y) const { return std::min(yearEnd(y), o_.today); }

    void tell(const QString& line) const
    {
        if (o_.progress) o_.progress(line);
    }

    // ---- writers ----

    TableWriter& writer(const QString& table)
    {
        // One writer for each table, made on first use and kept for the whole run, so its prepared
        // statements serve both companies and all years. The reference returned stays valid when
        // more writers are added.
        auto it = writers_.find(table);
        if (it == writers_.end()) {
            it = writers_.emplace(table, std::make_unique<TableWriter>(conn_, table)).first;
            order_ << table;
        }
        return *it->second;
    }
    void flushAll()
    {
        // Goes by table name. Together with the batches this means that rows of different tables
        // may reach the database in another order than they were written.
        for (auto& [name, w] : writers_) w->flush();
    }
    qint64 total() const
    {
        qint64 n = 0;
        for (const auto& [name, w] : writers_) n += w->written();
        return n;
    }
    TechTable& techTable(bool order, int tech)
    {
        // The first index is the side, 0 for offers and 1 for orders. The column plan is worked
        // out at the first row of that side and technology, then reused for the rest.
        TechTable& t = techTables_[order ? 1 : 0][size_t(tech)];
        if (!t.writer) {
            const ShopTech& shop = shopTechs()[size_t(tech)];
            const QString name = QStringLiteral("%1_%2").arg(order ? QStringLiteral("Comenzi") : QStringLiteral("Oferte"),
                                                             shop.technology->suffix);
            t.writer = &writer(name);
            for (const db::ColumnDef& c : t.writer->def().columns) t.plan.push_back(planFor(c, shop));
            t.societate = t.writer->col("societate");
            t.ex_fin = t.writer->col("ex_fin");
            t.data_com = t.writer->col("data_com");
            t.nr_com = t.writer->col("nr_com");
        }
        return t;
    }

    // ---- companies and nomenclatures ----

    void writeNomenclatures()
    {
        for (const CompanyPlan& c : companies_) {
            // Keeps a shop from being written over an existing one. The exception leaves before
            // the commit, so the companies are not added by halves.
            if (db::Query(conn_, QStringLiteral("SELECT 1 FROM RSocietati WHERE societate=?")).exec({c.code}).next())
                throw std::runtime_error("the database already holds company " + c.code.toStdString());
            TableWriter& w = writer(QStringLiteral("RSocietati"));
            QVariantList r = w.blank();
            const CompanyFacts& f = *c.facts;
            auto set = [&](const char* column, const QVariant& v) { r[w.col(column)] = v; };
            set("societate", c.code);
            set("denumire", QString::fromUtf8(f.name));
            set("comis_firma", 10.0);
            set("comis_agent", 5.0);
            set("comis_profit", 20.0);
            set("fact_serie", QLatin1String(f.invoiceSeries));
            set("fact_nr_inc", QStringLiteral("1"));
            set("fact_nr_crt", QStringLiteral("1"));  // the last year's next number, set at the end
            set("upg_nr", schema::kLevel);
            set("upg_data", o_.today);
            set("plata_serie", QLatin1String(f.receiptSeries));
            set("plata_nr_inc", QStringLiteral("1"));
            set("plata_nr_crt", QStringLiteral("1"));
            set("regcom", QLatin1String(f.regcom));
            set("cui", QLatin1String(f.cui));
            set("adresa", QString::fromUtf8(f.address));
            set("localitate", QString::fromUtf8(f.town));
            set("judet_sector", QString::fromUtf8(f.county));
            set("banca1", QString::fromUtf8(f.bank));
            set("cont_banca1", QLatin1String(f.account));
            set("expl_fact", QStringLiteral("Va multumim pentru colaborare!"));
            w.write(std::move(r));
        }
        // The statements below go straight to the database and do not see rows waiting in a
        // writer; the companies are sent first so that they are there before rows that name them.
        writer(QStringLiteral("RSocietati")).flush();
        // What the companies window adds with a company: its own positions of the invoice form.
        for (const CompanyPlan& c : companies_)
            db::Query(conn_, QStringLiteral("INSERT INTO Coord_FF_A4_soc (soc_fact, denumire, continut, y, x, detaliu) "
                                            "SELECT ?, t.denumire, COALESCE(t.continut, ''), t.y, t.x, t.detaliu "
                                            "FROM Coord_FF_A4 t WHERE NOT EXISTS (SELECT 1 FROM Coord_FF_A4_soc s "
                                            "WHERE s.soc_fact=? AND s.denumire=t.denumire)"))
                .exec({c.code, c.code});

        writeCodeNames(QStringLiteral("RDomenii"), "domeniu", kDomains);
        writeCodeNames(QStringLiteral("RTipContact"), "contact", kContactTypes);
        writeSettings();
    }

    template <size_t N>
    void writeCodeNames(const QString& table, const char* codeColumn, const char* const (&rows)[N][2])
    {
        TableWriter& w = writer(table);
        // Names of tables and columns cannot be bound, so they go into the text and must come from
        // literals, as they do here; the code is bound. One statement serves the whole list.
        db::Query exists(conn_, QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(w.name(), QLatin1String(codeColumn)));
        for (const auto& row : rows) {
            // A code already in the table keeps its row and its name, so a database that comes
            // with some of these codes gets just the others.
            if (exists.exec({QLatin1String(row[0])}).next()) continue;
            QVariantList r = w.blank();
            r[w.col(codeColumn)] = QLatin1String(row[0]);
            r[w.col("denumire")] = QString::fromUtf8(row[1]);
            w.write(std::move(r));
        }
    }

    // ADMIN works in the first company's last year, with the windows of "today" a fortnight wide.
    void writeSettings()
    {
        const QString last = year(kYears - 1);
        const QDate first = yearStart(kYears - 1), end = yearEnd(kYears - 1);
        const QString admin = QStringLiteral("ADMIN");
        const QString company = companies_.front().code;
        // A row for ADMIN may be there already. It is then updated and its other columns are kept;
        // otherwise one is inserted. Both branches set the same columns to the same values and
        // have to be changed together.
        if (db::Query(conn_, QStringLiteral("SELECT 1 FROM RSetari WHERE utiliz=?")).exec({admin}).next()) {
            db::Query(conn_, QStringLiteral("UPDATE RSetari SET societate=?, ex_fin=?, data_inc=?, data_sf=?, zile_term=?, "
                                            "nr_luni_clienti=?, nr_luni_prospecti=?, cota_tva=? WHERE utiliz=?"))
                .exec({company, last, first, end, 15, 6, 3, vatRate(o_.today), admin});
        } else {
            TableWriter& w = writer(QStringLiteral("RSetari"));
            QVariantList r = w.blank();
            r[w.col("utiliz")] = admin;
            r[w.col("ex_fin")] = last;
            r[w.col("data_inc")] = first;
            r[w.col("data_sf")] = end;
            r[w.col("societate")] = company;
            r[w.col("zile_term")] = 15;
            r[w.col("nr_luni_clienti")] = 6;
            r[w.col("nr_luni_prospecti")] = 3;
            r[w.col("cota_tva")] = vatRate(o_.today);
            w.write(std::move(r));
        }
        // The same choice between update and insert as for RSetari, with fewer columns.
        if (db::Query(conn_, QStringLiteral("SELECT 1 FROM PSetari WHERE utiliz=?")).exec({admin}).next()) {
            db::Query(conn_, QStringLiteral("UPDATE PSetari SET societate=?, ex_fin=?, data_inc=?, data_sf=? WHERE utiliz=?"))
                .exec({company, last, first, end, admin});
        } else {
            TableWriter& w = writer(QStringLiteral("PSetari"));
            QVariantList r = w.blank();
            r[w.col("utiliz")] = admin;
            r[w.col("ex_fin")] = last;
            r[w.col("data_inc")] = first;
            r[w.col("data_sf")] = end;
            r[w.col("societate")] = company;
            w.write(std::move(r));
        }
    }

    // ---- one company's year ----

    void writeYear(CompanyPlan& c, int y)
    {
        writeMasters(c, y);
        writeRegisters(c, y);
        std::vector<Doc> offers, orders;
        // Must finish before an offer is written, since making the orders also marks the offers
        // they came from as validated.
        makeDocuments(c, y, offers, orders);
        // Sets commissioned on the orders, hence before they are written. The invoices point into
        // this vector, so it must not be sorted or resized from here to the end of the year.
        const std::vector<Invoice> invoices = planInvoices(c, y, orders);
        for (const Doc& d : offers) writeDocument(c, y, d, false);
        for (const Doc& d : orders) writeDocument(c, y, d, true);
        writeInvoices(c, y, invoices);
        writeContacts(c, y, offers, orders);
        writeProspectContacts(c, y);
    }

    // Writes the lists that are repeated for each company and year: agents, technologies in use,
    // equipment and suppliers.
    void writeMasters(const CompanyPlan& c, int y)
    {
        const QString yr = year(y);
        {
            TableWriter& w = writer(QStringLiteral("RAgenti"));
            for (int a = 1; a <= kAgents; ++a) {
                // The year is not a key, so an agent keeps the same name, hiring day and
                // commission in every year.
                Rng rng(o_.seed, {c.code.toULongLong(), sAgent, quint64(a)});
                // Agent 1 is S, 2 to 18 are A, 19 and 20 are F. The F agents get no commission and
                // share the profit code 00, while the others use their own number as code.
                const QString type = a == 1 ? QStringLiteral("S") : a < kFirstClerk ? QStringLiteral("A") : QStringLiteral("F");
                QVariantList r = w.blank();
                r[w.col("societate")] = c.code;
                r[w.col("ex_fin")] = yr;
                r[w.col("agent")] = a;
                r[w.col("nume")] = QString::fromUtf8(rng.pick(kSurnames));
                r[w.col("prenume")] = QString::fromUtf8(rng.pick(kGivenNames));
                r[w.col("tip_agent")] = type;
                r[w.col("data_angaj")] = QDate(firstYear_ - rng.between(1, 12), rng.between(1, 12), 1);
                r[w.col("comision")] = type == QLatin1String("F") ? 0.0 : double(rng.between(3, 8));
                r[w.col("utiliz")] = agentUser(a);
                r[w.col("diverse")] = QStringLiteral("0");
                r[w.col("proc_mat")] = 0.0;
                r[w.col("cnp")] = QStringLiteral("%1%2").arg(rng.between(1, 2)).arg(rng.between(100000000, 999999999)).left(13);
                r[w.col("ci")] = QStringLiteral("RX %1").arg(rng.between(100000, 999999));
                r[w.col("cod_profit")] = type == QLatin1String("F") ? QStringLiteral("00") : two(a);
                w.write(std::move(r));
            }
        }
        {
            TableWriter& w = writer(QStringLiteral("RSocietati_tehnologii"));
            for (const ShopTech& t : shopTechs()) {
                QVariantList r = w.blank();
                r[w.col("societate")] = c.code;
                r[w.col("ex_fin")] = yr;
                r[w.col("tehnologie")] = t.technology->name;
                // Every technology is marked as used, because the documents of each year draw
                // their jobs from all of them.
                r[w.col("folosit")] = QStringLiteral("D");
                w.write(std::move(r));
            }
        }
        {
            TableWriter& w = writer(QStringLiteral("Echipamente"));
            for (const ShopTech& t : shopTechs()) {
                const technologies::ShopSample& s = *t.sample;
                // A technology without a machine gets no row here; its documents carry "0" as
                // equipment.
                if (s.equipment.isEmpty()) continue;
                QVariantList r = w.blank();
                r[w.col("societate")] = c.code;
                r[w.col("ex_fin")] = yr;
                r[w.col("echip")] = s.equipment;
                r[w.col("denumire")] = s.machine;
                // Equipment 3 gives 80 + 30 = 110. A code that is not a number converts to 0 and
                // gives 80.
                r[w.col("norma_val")] = double(80 + 10 * s.equipment.toInt());
                r[w.col("norma_ore")] = 1.0;
                r[w.col("dif_adm")] = 10.0;
                w.write(std::move(r));
            }
        }
        {
            TableWriter& w = writer(QStringLiteral("RFurnizori"));
            for (int s = 0; s < kSupplierCount; ++s) {
                QVariantList r = w.blank();
                r[w.col("societate")] = c.code;
                r[w.col("ex_fin")] = yr;
                r[w.col("furnizor")] = QString::number(s + 1);
                r[w.col("denumire")] = QLatin1String(kSuppliers[s]);
                r[w.col("profit")] = QStringLiteral("1");
                r[w.col("cod_profit")] = two(s + 1);
                w.write(std::move(r));
            }
        }
    }

    void writeRegisters(const CompanyPlan& c, int y)
    {
        const QString yr = year(y);
        const QDate start = yearStart(y);
        for (const bool prospects : {false, true}) {
            TableWriter& w = writer(prospects ? QStringLiteral("RProspecti") : QStringLiteral("RClienti"));
            const PartyColumns cols(w);
            const std::vector<Profile>& profile = prospects ? c.prospect : c.client;
            const int n = (prospects ? c.prospects : c.clients)[size_t(y)];
            // Codes start at 1 each year, so a year's register repeats the parties of the years
            // before it and adds the newcomers at the end.
            for (int code = 1; code <= n; ++code) {
                const PartyText t = partyText(o_.seed, c.code.toULongLong(), prospects, code);
                // Parties of earlier years were mostly dealt with in the reminder lists.
                Rng seen(o_.seed, {c.code.toULongLong(), prospects ? 2u : 1u, sAttention, quint64(code), quint64(y)});
                // A party created this year still needs attention; of the older ones six in ten
                // are dealt with. The stream has the year among its keys, so the answer may differ
                // from year to year.
                const bool dealtWith = profile[size_t(code)].created < start && seen.chance(0.6);
                writeParty(w, cols, c.code, yr, code, profile[size_t(code)], t, dealtWith);
            }
        }
    }

    // ---- offers and orders ----

    Doc newDocument(Rng& rng, const CompanyPlan& c, int y, int client)
    {
        Doc d;
        d.client = client;
        // Not before the client was created and not after today, so a document cannot be older
        // than its client.
        d.date = randomDay(rng, std::max(yearStart(y), c.client[size_t(client)].created), periodEnd(y));
        d.job = rng.between(0, int(shopJobs().size()) - 1);
        const Job& job = shopJobs()[size_t(d.job)];
        const technologies::ShopJob& facts = *job.facts;
        // Round runs: 1, 2, 5 and their tens.
        const double q = std::exp(rng.range(std::log(double(facts.minQty)), std::log(double(facts.maxQty))));
        // The step leaves two leading digits: 3470 has a step of 100 and becomes 3500. Below 100
        // the step is 1, which gives whole pieces.
        const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(q)) - 1));
        // Rounding may go down, so the smallest quantity of the job is enforced again.
        d.quantity = std::max(double(facts.minQty), std::round(q / step) * step);
        const double total = money(d.quantity * rng.range(facts.minUnit, facts.maxUnit));
        d.techCount = job.second >= 0 ? 2 : 1;
        const double firstShare = d.techCount == 2 ? rng.range(0.6, 0.85) : 1.0;
        d.techs[0] = {job.first, money(total * firstShare), 0, rng.next()};
        // Takes what the first row left instead of a share of its own, so the two prices add up to
        // the total to the cent: 100 at a share of 0.7 gives 70 and 30.
        if (d.techCount == 2) d.techs[1] = {job.second, money(total - d.techs[0].price), 0, rng.next()};
        // A discount agreed now and then, a rounding up more rarely.
        const double u = rng.unit();
        // About 15 documents in 100 get a discount of 2 to 10 percent and 5 in 100 a surcharge of
        // 1 to 20. The correction sits on the first row alone, so summing over the rows counts it
        // once.
        if (u < 0.15) d.techs[0].correction = -money(total * rng.range(0.02, 0.10));
        else if (u < 0.20) d.techs[0].correction = money(rng.range(1, 20));
        d.seed = rng.next();
        d.term = d.date.addDays(rng.between(5, 30));
        d.registered = rng.chance(0.95);
        return d;
    }

    // Numbers start at 1 for the documents passed in, which are those of one company, year and
    // kind. draw is unique among them, so documents of the same day have a fixed order and a rerun
    // numbers them alike.
    static void numberByDate(std::vector<Doc>& docs)
    {
        std::sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) {
            return a.date < b.date || (a.date == b.date && a.draw < b.draw);
        });
        for (size_t i = 0; i < docs.size(); ++i) docs[i].number = qint64(i) + 1;
    }

    // Fills both vectors for one company and year, sorted and numbered. Orders use a stream of
    // their own, so a change in how they are drawn leaves the draws of the offers alone.
    void makeDocuments(const CompanyPlan& c, int y, std::vector<Doc>& offers, std::vector<Doc>& orders)
    {
        const int n = c.clients[size_t(y)];
        // Picker cannot work on an empty register.
        if (n == 0) return;
        const std::vector<Profile>& p = c.client;
        // Buyers ask by their weight, those who only ask count as 1 and talkers as 0.
        const Picker asking(n, [&](int k) { return p[size_t(k)].kind == kBuys ? p[size_t(k)].weight : p[size_t(k)].kind == kAsks ? 1.0 : 0.0; });
        const Picker buying(n, [&](int k) { return p[size_t(k)].kind == kBuys ? p[size_t(k)].weight : 0.0; });

        Rng rng(o_.seed, {c.code.toULongLong(), quint64(y), sOffers});
        const int offerCount = c.offers[size_t(y)];
        offers.reserve(size_t(offerCount));
        for (int i = 0; i < offerCount; ++i) {
            Doc d = newDocument(rng, c, y, asking.pick(rng));
            d.draw = i;
            // Some offers are accepted without an order behind them; those that do become orders
            // are marked further down.
            d.validated = rng.chance(0.15);
            offers.push_back(std::move(d));
        }
        numberByDate(offers);

        // Most orders come from an offer of a client who buys; the rest are ordered directly.
        Rng orng(o_.seed, {c.code.toULongLong(), quint64(y), sOrders});
        const int orderCount = c.orders[size_t(y)];
        // Positions are collected and shuffled instead of the offers, which keep their order by
        // number.
        std::vector<size_t> fromBuyers;
        for (size_t i = 0; i < offers.size(); ++i)
            if (p[size_t(offers[i].client)].kind == kBuys) fromBuyers.push_back(i);
        orng.shuffle(fromBuyers);
        // Up to 60 in 100 orders come from offers, fewer when the buyers have too few. 1000 orders
        // take at most 600 offers.
        const size_t converted = std::min(fromBuyers.size(), size_t(orderCount * 0.6));
        orders.reserve(size_t(orderCount));
        for (size_t i = 0; i < converted; ++i) {
            Doc& offer = offers[fromBuyers[i]];
            // offer is a reference, so the mark reaches the offer itself. The copy taken next
            // keeps client, job, quantity, prices and seeds, so the order shows the same texts as
            // its offer; date, term, draw and number are replaced.
            offer.validated = true;
            Doc d = offer;
            // The order follows within 14 days, pulled back to the year's end or today, so offer
            // and order fall in the same year.
            d.date = randomDay(orng, offer.date, std::min(offer.date.addDays(14), periodEnd(y)));
            d.term = d.date.addDays(orng.between(4, 20));
            d.draw = int(i);
            orders.push_back(std::move(d));
        }
        // i goes on from the converted orders, which keeps draw unique over the whole vector.
        for (int i = int(converted); i < orderCount; ++i) {
            Doc d = newDocument(orng, c, y, buying.pick(orng));
            d.draw = i;
            orders.push_back(std::move(d));
        }
        // Runs before the sort, so the draws follow the order of creation. It leaves date and draw
        // alone, the two fields the numbering needs.
        for (Doc& d : orders) runOrder(orng, y, d);
        numberByDate(orders);
    }

    // Where an order stands today: design, production and delivery inside its year, nothing
    // recorded past today, most finished orders invoiced.
    void runOrder(Rng& rng, int y, Doc& d)
    {
        const QDate last = yearEnd(y), today = o_.today;
        auto within = [&](const QDate& day) { return std::min(day, last); };
        // The days are first planned to the end of the year, then recorded: a day after today
        // becomes an invalid date. Later steps are worked out from the planned day, so an open
        // step does not let the next one start too early.
        auto recorded = [&](const QDate& day) { return day <= today ? day : QDate(); };
        // Drawn anew, so an order made from an offer does not count as validated just because the
        // offer does.
        d.validated = rng.chance(0.9);
        QDate ready = d.date;
        bool designReady = true;
        // Seven orders in ten go through design; the others count as designed from the start.
        if (rng.chance(0.7)) {
            // An order waits up to three days for its designer: those of the last days before
            // today wait still ("Lucrari de machetat").
            const QDate start = within(d.date.addDays(rng.between(0, 3)));
            const QDate end = within(start.addDays(rng.between(0, 3)));
            d.designStart = recorded(start);
            d.designEnd = recorded(end);
            // Design is done only when its end is recorded; a start alone leaves the order with
            // the designer.
            designReady = d.designEnd.isValid();
            // The planned end, even one after today, so that production is planned behind it.
            ready = end;
        }
        const QDate start = within(ready.addDays(rng.between(0, 2)));
        const QDate end = within(start.addDays(rng.between(1, 6)));
        const QDate delivery = within(end.addDays(rng.between(0, 3)));
        // A job that needs no design is passed on to production at once: its design is validated
        // without dates, so it waits in no design queue or list.
        d.designDone = designReady;
        // A few jobs wait for the client or for material; those of the last three months still
        // wait, older ones have long been produced. So the production queue holds the orders in
        // flight, not ten years of them.
        const bool stuck = rng.chance(0.03) && d.date.daysTo(today) < 90;
        if (designReady && !stuck) {
            // Each day is recorded only if the one before it was, so an order cannot show an end
            // without a start or a delivery before it was produced.
            d.prodStart = recorded(start);
            if (d.prodStart.isValid()) d.prodEnd = recorded(end);
            if (d.prodEnd.isValid()) d.delivery = recorded(delivery);
        }
        const bool finished = d.prodEnd.isValid();
        // Invoiced a few days after delivery; a few finished orders wait long for it.
        const qint64 delivered = d.delivery.isValid() ? d.delivery.daysTo(today) : -1;
        // At the earliest three days after delivery: 85 in 100 are invoiced by day 60 and 98.5 in
        // 100 later. Without a delivery the count is -1 and the order is not invoiced, so an
        // invoiced order has a valid delivery day.
        d.invoiced = delivered >= 3 && rng.chance(delivered > 60 ? 0.985 : 0.85);
        // Covers the invoiced orders and half of those that are finished but not invoiced.
        d.toInvoice = d.invoiced || (finished && rng.chance(0.5));
        if (rng.chance(0.02)) d.complaint = QLatin1String(rng.pick(kComplaints));
    }

    // Writes the header of an offer or order, for an order its supplement too, and then one row
    // for each technology. The header names the technology of the last row, so a job with two
    // technologies shows the second.
    void writeDocument(const CompanyPlan& c, int y, const Doc& d, bool order)
    {
        TableWriter& w = writer(order ? QStringLiteral("Comenzi") : QStringLiteral("Oferte"));
        const technologies::ShopJob& job = *shopJobs()[size_t(d.job)].facts;
        const Profile& client = c.client[size_t(d.client)];
        // Restarted from the document's seed, which an order shares with the offer it came from.
        // The draws below must therefore run in the same order for both kinds if their texts are
        // to agree.
        Rng rng(d.seed);
        // The price is a sum of rounded parts; rounding again removes what adding doubles may
        // leave behind the cents.
        const double price = money(d.price()), correction = money(d.correction()), finalPrice = d.finalPrice();
        QVariantList r = w.blank();
        auto set = [&](const char* column, const QVariant& v) { r[w.col(column)] = v; };
        set("societate", c.code);
        set("ex_fin", year(y));
        set("client", QString::number(d.client));
        set("data_com", d.date);
        set("nr_com", d.number);
        set("denumire", job.name);
        set("cantitate", d.quantity);
        set("culori", job.colours);
        set("suport", job.support);
        set("dim_suport_brut", job.raw);
        set("dim_suport_finit", job.finished);
        set("mostra", rng.chance(0.2) ? QStringLiteral("1") : QStringLiteral("0"));
        set("pozitionare", rng.chance(0.5) ? QLatin1String(rng.pick(kPositions)) : QLatin1String("0"));
        set("tehnologie", shopTechs()[size_t(d.techs[size_t(d.techCount - 1)].tech)].technology->name);
        set("diverse", rng.chance(0.6) ? QLatin1String(rng.pick(kJobNotes)) : QLatin1String("0"));
        set("pret", price);
        set("cor_pret", correction);
        set("pret_com", finalPrice);
        set("pret_unitar", core::roundHalfEven(finalPrice / d.quantity, 4));
        set("termen", d.term);
        set("inregistrat", d.registered ? QStringLiteral("1") : QStringLiteral("0"));
        set("validare_com", d.validated ? QStringLiteral("1") : QStringLiteral("0"));
        set("utiliz", agentUser(client.agent));
        set("dencli", partyText(o_.seed, c.code.toULongLong(), false, d.client).name);
        if (order) {
            set("reclam", d.complaint);
            set("data_design_inc", dateOrNull(d.designStart));
            set("data_design_sf", dateOrNull(d.designEnd));
            set("data_prod_inc", dateOrNull(d.prodStart));
            set("data_prod_sf", dateOrNull(d.prodEnd));
            set("data_livrare", dateOrNull(d.delivery));
            set("validare_des", d.designDone ? QStringLiteral("1") : QStringLiteral("0"));
            set("validare_exe", d.prodEnd.isValid() ? QStringLiteral("1") : QStringLiteral("0"));
            set("factura", d.invoiced ? QStringLiteral("D") : QStringLiteral("N"));
            set("de_facturat", d.toInvoice ? QStringLiteral("D") : QStringLiteral("N"));
            // A final price of 1000 at 7.5 percent gives a commission of 75. Without the mark the
            // three columns keep their defaults.
            if (d.commissioned) {
                set("comis", 1);
                set("comision_final", double(client.commission));
                set("val_comision", core::roundHalfEven(finalPrice * client.commission / 100.0, 4));
            }
            if (d.designStart.isValid())
                set("fisier_design", QStringLiteral("%1/%2/%3.pdf").arg(c.code, year(y)).arg(d.number));
        }
        w.write(std::move(r));

        if (order) {
            // Every order has one row here, tied to its header by company, year, date and number.
            TableWriter& s = writer(QStringLiteral("Comenzi_supliment"));
            QVariantList x = s.blank();
            x[s.col("societate")] = c.code;
            x[s.col("ex_fin")] = year(y);
            x[s.col("data_com")] = d.date;
            x[s.col("nr_com")] = d.number;
            x[s.col("soc_fact")] = c.code;
            x[s.col("print_martor")] = d.designEnd.isValid() ? QStringLiteral("BT %1").arg(d.number) : QStringLiteral("0");
            x[s.col("de_executat")] = QStringLiteral("D");
            x[s.col("tiparit")] = d.prodStart.isValid() ? QStringLiteral("D") : QStringLiteral("N");
            s.write(std::move(x));
        }
        for (int i = 0; i < d.techCount; ++i) writeTechRow(c, y, d, d.techs[size_t(i)], order, client);
    }

    // Splits the price of one technology into material, machine, extra, subcontract and labour,
    // then fills the table's columns by its plan. Amounts are worked out for every row, whether
    // the table has a column for them or not.
    void writeTechRow(const CompanyPlan& c, int y, const Doc& d, const TechRow& t, bool order, const Profile& client)
    {
        TechTable& table = techTable(order, t.tech);
        const technologies::ShopSample& facts = *shopTechs()[size_t(t.tech)].sample;
        // The row has a seed of its own, so its draws do not depend on the header or on the other
        // technology.
        Rng rng(t.seed);
        const double qty = d.quantity;
        const double price = t.price;
        const double material = money(price * facts.material * rng.range(0.8, 1.2));
        const double machine = money(price * rng.range(0.05, 0.12));
        const double extra = rng.chance(0.2) ? money(price * rng.range(0.01, 0.05)) : 0.0;
        const double subcontract = money(price * facts.subcontract);
        const double clientPercent = client.agency ? 10.0 : 0.0;
        // Labour takes what is left, the agency discount given back on it.
        double labour = money(price - material - machine - extra - subcontract);
        // Raises labour so that the discount taken off it gives back what was left. With 60 left
        // and 10 percent, 60 * 10 / 90 = 6.67 makes labour 66.67; less the discount that is 60
        // again, so the parts still add up to the price. Without an agency the discount is 0.
        const double discount = money(labour * clientPercent / (100.0 - clientPercent));
        labour = money(labour + discount);
        // One hour for each 120 of labour, rounded up and held between 1 and 200: a labour of 250
        // gives 3 hours.
        const int hours = std::clamp(int(std::ceil(labour / 120.0)), 1, 200);
        // Drawn once for the row, so the columns for a supplier's name and code speak of the same
        // supplier.
        const int supplier = rng.between(1, kSupplierCount);

        QVariantList r = table.writer->blank();
        r[table.societate] = c.code;
        r[table.ex_fin] = year(y);
        r[table.data_com] = d.date;
        r[table.nr_com] = d.number;
        for (size_t i = 0; i < table.plan.size(); ++i) {
            const ColumnPlan& p = table.plan[i];
            QVariant v;
            // The cell stays as it is: a default, or one of the four key cells set just above.
            if (p.kind == ColumnPlan::Kind::None) continue;
            if (p.kind == ColumnPlan::Kind::Final) {
                v = money(price + t.correction);
            } else {
                using enum technologies::ShopValue;
                // Cases that draw numbers do so in the order of the table's columns. A changed
                // table therefore shifts the later cells of a row but no other row, since each
                // starts from its own seed.
                switch (p.value) {
                case Quantity: v = qty; break;
                case Labour: v = labour; break;
                case UnitLabour: v = core::roundHalfEven(labour / qty, 4); break;
                case ClientType: v = client.agency ? QStringLiteral("A") : QStringLiteral("F"); break;
                case ClientPercent: v = clientPercent; break;
                case ClientDiscount: v = discount; break;
                case MaterialFlag: v = material > 0 ? QStringLiteral("1") : QStringLiteral("0"); break;
                // The unit price before the 15 percent that MaterialPercent states: material of
                // 230 for 100 pieces gives 230 / 100 / 1.15 = 2.
                case MaterialUnit: v = core::roundHalfEven(material / qty / 1.15, 4); break;
                case MaterialPercent: v = material > 0 ? 15.0 : 0.0; break;
                case Material: v = material; break;
                case Extra: v = extra; break;
                case Machine: v = machine; break;
                case Subcontract: v = subcontract; break;
                case Price: v = price; break;
                case Correction: v = t.correction; break;
                // "0", what the program writes for no machine.
                case Equipment: v = facts.equipment.isEmpty() ? QStringLiteral("0") : facts.equipment; break;
                case Hours: v = hours; break;
                case Code: v = two(rng.between(1, 5)); break;
                case Colours: v = QString::number(rng.between(1, 4)); break;
                case UnitCost: v = core::roundHalfEven(std::max(material, subcontract) / qty, 4); break;
                case Count: v = qlonglong(std::ceil(qty / rng.between(1, 8))) + rng.between(0, 50); break;
                case Waste: v = 5.0; break;
                case Surface: v = core::roundHalfEven(rng.range(0.05, 2.0), 2); break;
                case SizeClass: v = rng.chance(0.7) ? QStringLiteral("mici") : QStringLiteral("mari"); break;
                case One: v = 1; break;
                case SupplierName: v = QLatin1String(kSuppliers[supplier - 1]); break;
                case SupplierCode: v = QString::number(supplier); break;
                case Markup: v = 25.0; break;
                case Fixed: v = p.fixed; break;
                }
            }
            // A made-up amount fits its column.
            if (p.scale >= 0 && v.typeId() == QMetaType::Double) {
                // Rounded before the comparison, as rounding could lift an amount over the limit.
                // The sign is kept: with a limit of 999.99 an amount of -1200 becomes -999.99.
                // Whole numbers and texts pass through unchanged.
                const double x = core::roundHalfEven(v.toDouble(), p.scale);
                v = std::abs(x) > p.limit ? std::copysign(p.limit, x) : x;
            }
            r[int(i)] = std::move(v);
        }
        table.writer->write(std::move(r));
    }

    // ---- invoices and payments ----

    struct Invoice {
        // Points into the year's vector of orders, not owned.
        const Doc* order = nullptr;
        QDate date;
        qint64 number = 0;
        QDate due;
        double value = 0, vat = 0, rate = 0;
        bool paid = false;
        std::vector<std::pair<QDate, double>> payments;
        // What the client has to pay. Both parts are already in cents, and the sum is rounded
        // again to stay there.
        double total() const { return money(value + vat); }
    };

    // One invoice for each invoiced order, numbered in the order of their days; their payments.
    std::vector<Invoice> planInvoices(const CompanyPlan& c, int y, std::vector<Doc>& orders)
    {
        const QDate last = yearEnd(y), today = o_.today;
        Rng rng(o_.seed, {c.code.toULongLong(), quint64(y), sInvoices});
        std::vector<Invoice> invoices;
        for (Doc& d : orders) {
            if (!d.invoiced) continue;
            Invoice inv;
            inv.order = &d;
            // Up to two days after delivery, but no later than the year's end or today, so an
            // invoice keeps to the year of its order. The delivery day is valid here, as
            // runOrder() invoices delivered orders only.
            inv.date = std::min({d.delivery.addDays(rng.between(0, 2)), last, today});
            // Repeats set the odds: 30 days comes up in half of the draws.
            static const int terms[] = {15, 30, 30, 30, 45, 60};
            inv.due = inv.date.addDays(terms[rng.next() % std::size(terms)]);
            inv.value = d.finalPrice();
            inv.rate = vatRate(inv.date);
            // The VAT is rounded by itself, as it is stored in a column of its own: 200 at 19
            // percent gives 38.
            inv.vat = money(inv.value * inv.rate / 100.0);
            // Old invoices are nearly all paid, the recent ones less often.
            const double p = inv.due.daysTo(today) > 20 ? 0.96 : inv.date.daysTo(today) > 10 ? 0.6 : 0.3;
            // 96 in 100 are paid when more than 20 days past due, 60 in 100 when issued more than
            // 10 days ago, and 30 in 100 otherwise.
            if (rng.chance(p)) {
                const double total = inv.total();
                // Money may come up to 25 days late: with a term of 30 days, 0 to 55 days after
                // the invoice, then cut to the year's end or today.
                const int days = int(inv.date.daysTo(inv.due)) + 25;
                const QDate first = std::min({inv.date.addDays(rng.between(0, days)), last, today});
                if (rng.chance(0.12)) {
                    // The first instalment is 30 to 70 percent and the second is what remains, so
                    // together they make the total to the cent. One time in ten the second does
                    // not come, and the invoice stays unpaid with part of the money received.
                    const double instalment = money(total * rng.range(0.3, 0.7));
                    inv.payments.emplace_back(first, instalment);
                    const QDate second = std::min({first.addDays(rng.between(10, 40)), last, today});
                    if (rng.chance(0.9)) inv.payments.emplace_back(second, money(total - instalment));
                } else {
                    inv.payments.emplace_back(first, total);
                }
                double paid = 0;
                for (const auto& pay : inv.payments) paid += pay.second;
                // Compared in cents, because two doubles added together may differ from the total
                // in their last bits.
                inv.paid = core::sameCents(paid, total) || paid > total;
            }
            // Commissions are worked out once a year is closed.
            d.commissioned = inv.paid && y < kYears - 1 && c.client[size_t(d.client)].commission > 0;
            invoices.push_back(std::move(inv));
        }
        // Invoices of the same day go by order number, which is unique within the year, so the
        // numbering below comes out alike on every run. Their pointers stay valid, since only the
        // invoices move.
        std::sort(invoices.begin(), invoices.end(), [](const Invoice& a, const Invoice& b) {
            return a.date < b.date || (a.date == b.date && a.order->number < b.order->number);
        });
        for (size_t i = 0; i < invoices.size(); ++i) invoices[i].number = qint64(i) + 1;
        return invoices;
    }

    // Writes each invoice with its single line and its link to the order, then the year's payments
    // with their links to the invoices. The last year also sets the companies' counters.
    void writeInvoices(const CompanyPlan& c, int y, const std::vector<Invoice>& invoices)
    {
        const QDate today = o_.today;
        Rng rng(o_.seed, {c.code.toULongLong(), quint64(y), sPayments});
        const QString series = QLatin1String(c.facts->invoiceSeries);
        const QString yr = year(y);
        TableWriter& head = writer(QStringLiteral("RFacturi"));
        TableWriter& line = writer(QStringLiteral("RFacturi_poz"));
        TableWriter& ref = writer(QStringLiteral("RFacturi_ref"));
        // Payments are collected over all invoices before one is written, because their numbers
        // follow the day the money came and not the order of the invoices.
        struct Payment {
            QString type, series;
            QDate date;
            double value;
            const Invoice* invoice;
            qint64 number = 0;
        };
        std::vector<Payment> payments;
        for (const Invoice& inv : invoices) {
            const Doc& d = *inv.order;
            const Profile& client = c.client[size_t(d.client)];
            const QString number = QString::number(inv.number);
            QVariantList r = head.blank();
            r[head.col("societate")] = c.code;
            r[head.col("ex_fin")] = yr;
            r[head.col("data_doc")] = inv.date;
            r[head.col("serie_doc")] = series;
            r[head.col("nr_doc")] = number;
            r[head.col("data_scad")] = inv.due;
            r[head.col("client")] = QString::number(d.client);
            r[head.col("agent")] = QString::number(rng.between(kFirstClerk, kAgents));  // who issued it
            r[head.col("curs")] = 1.0;
            r[head.col("comision_final")] = double(client.commission);
            r[head.col("valoare")] = inv.value;
            r[head.col("valoare_tva")] = inv.vat;
            r[head.col("total")] = inv.total();
            r[head.col("plata")] = inv.paid ? QStringLiteral("D") : QStringLiteral("N");
            // An invoice older than a week counts as printed; of the newer ones half do.
            r[head.col("tiparit")] = inv.date.daysTo(today) > 7 || rng.chance(0.5) ? QStringLiteral("D") : QStringLiteral("N");
            r[head.col("comis")] = d.commissioned ? 1 : 0;
            r[head.col("soc_fact")] = c.code;
            head.write(std::move(r));

            // The only line of the invoice, so it repeats the invoice's value and VAT. Its unit
            // price is the value over the ordered quantity, to four decimals.
            QVariantList l = line.blank();
            l[line.col("societate")] = c.code;
            l[line.col("ex_fin")] = yr;
            l[line.col("data_doc")] = inv.date;
            l[line.col("serie_doc")] = series;
            l[line.col("nr_doc")] = number;
            l[line.col("nr_crt")] = 1;
            l[line.col("denumire")] = shopJobs()[size_t(d.job)].facts->name;
            l[line.col("um")] = QStringLiteral("BUC");
            l[line.col("cantitate")] = d.quantity;
            l[line.col("valoare")] = inv.value;
            l[line.col("cota_tva")] = inv.rate;
            l[line.col("valoare_tva")] = inv.vat;
            l[line.col("pret")] = core::roundHalfEven(inv.value / d.quantity, 4);
            line.write(std::move(l));

            QVariantList f = ref.blank();
            f[ref.col("societate")] = c.code;
            f[ref.col("ex_fin")] = yr;
            f[ref.col("data_doc")] = inv.date;
            f[ref.col("serie_doc")] = series;
            f[ref.col("nr_doc")] = number;
            f[ref.col("nr_com")] = d.number;
            f[ref.col("data_com")] = d.date;
            ref.write(std::move(f));

            for (const auto& [day, value] : inv.payments) {
                // About one payment in three is a receipt, numbered in the company's own receipt
                // series; the others carry OP as both type and series.
                const bool receipt = rng.chance(0.35);
                payments.push_back({receipt ? QStringLiteral("CH") : QStringLiteral("OP"),
                                    receipt ? QString::fromLatin1(c.facts->receiptSeries) : QStringLiteral("OP"), day,
                                    value, &inv});
            }
        }
        // Each type numbered in its own run, in the order the money came.
        std::stable_sort(payments.begin(), payments.end(), [](const Payment& a, const Payment& b) {
            return a.type < b.type || (a.type == b.type && a.date < b.date);
        });
        // A new type starts from 0 in the hash, so its first payment gets number 1. After the loop
        // each entry holds the last number of its type, which the counters at the end use.
        QHash<QString, qint64> numbers;
        for (Payment& p : payments) p.number = ++numbers[p.type];

        TableWriter& pay = writer(QStringLiteral("RPlati"));
        TableWriter& link = writer(QStringLiteral("RPlati_ref"));
        for (const Payment& p : payments) {
            const Invoice& inv = *p.invoice;
            const QString number = QString::number(p.number);
            QVariantList r = pay.blank();
            r[pay.col("societate")] = c.code;
            r[pay.col("ex_fin")] = yr;
            r[pay.col("tip")] = p.type;
            r[pay.col("data_doc")] = p.date;
            r[pay.col("serie_doc")] = p.series;
            r[pay.col("nr_doc")] = number;
            r[pay.col("denumire")] = QStringLiteral("Incasare factura %1 %2").arg(series).arg(inv.number);
            r[pay.col("valoare")] = p.value;
            r[pay.col("client")] = QString::number(inv.order->client);
            r[pay.col("agent")] = QString::number(kFirstClerk);
            pay.write(std::move(r));

            QVariantList l = link.blank();
            l[link.col("societate")] = c.code;
            l[link.col("ex_fin")] = yr;
            l[link.col("tip")] = p.type;
            l[link.col("data_doc")] = p.date;
            l[link.col("serie_doc")] = p.series;
            l[link.col("nr_doc")] = number;
            l[link.col("fdata_doc")] = inv.date;
            l[link.col("fserie_doc")] = series;
            l[link.col("fnr_doc")] = QString::number(inv.number);
            // Each payment settles the one invoice it names, all of it.
            l[link.col("suma")] = p.value;
            link.write(std::move(l));
        }
        // Counters hold the next free number: after 120 invoices the company continues with 121.
        // Receipts have a counter and OP payments do not. A year without receipts gives 0 + 1 = 1.
        // The company rows were sent at the start of the run, so the update finds them.
        if (y == kYears - 1) {
            // The companies' counters hold the next number of the last year.
            db::Query(conn_, QStringLiteral("UPDATE RSocietati SET fact_nr_crt=?, plata_nr_crt=? WHERE societate=?"))
                .exec({QString::number(invoices.size() + 1), QString::number(numbers.value(QStringLiteral("CH")) + 1),
                       c.code});
        }
    }

    // ---- contacts ----

    struct Contact {
        int party = 0;
        QDate day;
        int number = 0;
        int draw = 0;
        // At most one of offer and order is set. With neither, the contact stands by itself and
        // gets a type and note at random.
        const Doc* offer = nullptr;
        const Doc* order = nullptr;
    };

    // Numbers within a party and day from 1, in the order they were recorded.
    static void numberContacts(std::vector<Contact>& contacts)
    {
        // Groups the contacts by party and day, which the loop below needs, as it compares each
        // one with its neighbour alone. Three contacts of a party on one day get 1, 2, 3; its next
        // day starts at 1 again.
        std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) {
            if (a.party != b.party) return a.party < b.party;
            if (a.day != b.day) return a.day < b.day;
            return a.draw < b.draw;
        });
        for (size_t i = 0; i < contacts.size(); ++i)
            contacts[i].number = i > 0 && contacts[i - 1].party == contacts[i].party && contacts[i - 1].day == contacts[i].day
                                     ? contacts[i - 1].number + 1
                                     : 1;
    }

    // The next contact: most are planned, those of the last weeks nearly always, so the
    // deadline lists of "today" have rows.
    QDate nextDay(Rng& rng, const QDate& day) const
    {
        // Contacts of the last 45 days have a follow-up in 85 cases of 100, older ones in 55. An
        // invalid date means none is planned. The day lies 2 to 40 days ahead and may fall after
        // today or in the next year.
        const bool recent = day.daysTo(o_.today) <= 45;
        if (!rng.chance(recent ? 0.85 : 0.55)) return {};
        return day.addDays(rng.between(2, 40));
    }

    void writeContacts(const CompanyPlan& c, int y, const std::vector<Doc>& offers, const std::vector<Doc>& orders)
    {
        const int n = c.clients[size_t(y)];
        const int wanted = c.contacts[size_t(y)];
        // Picker needs at least one party, and without contacts to write there is nothing to draw.
        if (n == 0 || wanted == 0) return;
        Rng rng(o_.seed, {c.code.toULongLong(), quint64(y), sContacts});
        std::vector<Contact> contacts;
        // Half of the offers and about a third of the orders leave a contact on their own day.
        for (const Doc& d : offers)
            if (rng.chance(0.5)) contacts.push_back({d.client, d.date, 0, 0, &d, nullptr});
        for (const Doc& d : orders)
            if (rng.chance(0.35)) contacts.push_back({d.client, d.date, 0, 0, nullptr, &d});
        // Shuffled before the cut. The orders' contacts stand at the end of the vector and would
        // otherwise be the ones lost.
        if (int(contacts.size()) > wanted) {
            rng.shuffle(contacts);
            contacts.resize(size_t(wanted));
        }
        const std::vector<Profile>& p = c.client;
        // Everybody may be contacted: buyers by weight, askers at 1, talkers at 0.5.
        const Picker talking(n, [&](int k) {
            return p[size_t(k)].kind == kBuys ? p[size_t(k)].weight : p[size_t(k)].kind == kAsks ? 1.0 : 0.5;
        });
        // Tops up to the planned count with contacts that belong to no document.
        while (int(contacts.size()) < wanted) {
            const int k = talking.pick(rng);
            contacts.push_back({k, randomDay(rng, std::max(yearStart(y), p[size_t(k)].created), periodEnd(y)), 0, 0,
                                nullptr, nullptr});
        }
        // Set once the vector is final, as shuffling and topping up change places. On the same day
        // a party's document contacts are therefore numbered before its other ones.
        for (size_t i = 0; i < contacts.size(); ++i) contacts[i].draw = int(i);
        numberContacts(contacts);

        TableWriter& w = writer(QStringLiteral("RContacte"));
        // Positions are looked up ahead of the loop, so each row is filled by index and not by
        // name.
        const int societate = w.col("societate"), ex_fin = w.col("ex_fin"), agent = w.col("agent"),
                  client = w.col("client"), data_crt = w.col("data_crt"), nr_crt = w.col("nr_crt"),
                  contact_crt = w.col("contact_crt"), obs1 = w.col("obs1"), of_nr = w.col("of_nr"),
                  of_data = w.col("of_data"), com_nr = w.col("com_nr"), com_data = w.col("com_data"),
                  data_urm = w.col("data_urm"), contact_urm = w.col("contact_urm"), obs2 = w.col("obs2"),
                  dencli = w.col("dencli");
        const QString yr = year(y);
        for (const Contact& k : contacts) {
            QVariantList r = w.blank();
            r[societate] = c.code;
            r[ex_fin] = yr;
            r[agent] = crm::contactAgentOf(agentText(p[size_t(k.party)].agent));
            r[client] = QString::number(k.party);
            // The client's name, as the program writes it with every contact.
            r[dencli] = partyText(o_.seed, c.code.toULongLong(), false, k.party).name;
            r[data_crt] = k.day;
            r[nr_crt] = k.number;
            if (k.offer) {
                // Type 4 is "Oferta trimisa" in kContactTypes; a contact about an order gets 3,
                // "Intalnire". These codes have to follow that list.
                r[contact_crt] = QStringLiteral("4");
                r[obs1] = QStringLiteral("Oferta %1: %2").arg(k.offer->number).arg(shopJobs()[size_t(k.offer->job)].facts->name);
                r[of_nr] = k.offer->number;
                r[of_data] = k.offer->date;
            } else if (k.order) {
                r[contact_crt] = QStringLiteral("3");
                r[obs1] = QStringLiteral("Comanda %1: %2").arg(k.order->number).arg(shopJobs()[size_t(k.order->job)].facts->name);
                r[com_nr] = k.order->number;
                r[com_data] = k.order->date;
            } else {
                r[contact_crt] = QLatin1String(kContactTypes[rng.next() % std::size(kContactTypes)][0]);
                r[obs1] = QLatin1String(rng.pick(kContactNotes));
            }
            const QDate next = nextDay(rng, k.day);
            if (next.isValid()) {
                r[data_urm] = next;
                // The modulo 3 limits the next contact to the first three types: telephone, e-mail
                // or meeting.
                r[contact_urm] = QLatin1String(kContactTypes[rng.next() % 3][0]);
                r[obs2] = QLatin1String(rng.pick(kNextNotes));
            }
            w.write(std::move(r));
        }
    }

    // The counterpart of writeContacts() for prospects. They have no documents, so no contact
    // refers to an offer or order, and i serves directly as the order of recording.
    void writeProspectContacts(const CompanyPlan& c, int y)
    {
        const int n = c.prospects[size_t(y)];
        const int wanted = c.prospectContacts[size_t(y)];
        if (n == 0 || wanted == 0) return;
        Rng rng(o_.seed, {c.code.toULongLong(), quint64(y), sProspectContacts});
        const std::vector<Profile>& p = c.prospect;
        std::vector<Contact> contacts;
        for (int i = 0; i < wanted; ++i) {
            // All prospects of the year are equally likely; their weight is not used.
            const int k = rng.between(1, n);
            contacts.push_back({k, randomDay(rng, std::max(yearStart(y), p[size_t(k)].created), periodEnd(y)), 0, i,
                                nullptr, nullptr});
        }
        numberContacts(contacts);

        TableWriter& w = writer(QStringLiteral("RContacte_prospecti"));
        const int societate = w.col("societate"), ex_fin = w.col("ex_fin"), agent = w.col("agent"),
                  client = w.col("client"), data_crt = w.col("data_crt"), nr_crt = w.col("nr_crt"),
                  contact_crt = w.col("contact_crt"), obs1 = w.col("obs1"), data_urm = w.col("data_urm"),
                  contact_urm = w.col("contact_urm"), obs2 = w.col("obs2");
        const QString yr = year(y);
        for (const Contact& k : contacts) {
            QVariantList r = w.blank();
            r[societate] = c.code;
            r[ex_fin] = yr;
            // Written as the plain number, with 0 for no agent, unlike a client's contact, which
            // goes through crm::contactAgentOf().
            r[agent] = int(p[size_t(k.party)].agent);
            r[client] = QString::number(k.party);
            r[data_crt] = k.day;
            r[nr_crt] = k.number;
            r[contact_crt] = QLatin1String(kContactTypes[rng.next() % std::size(kContactTypes)][0]);
            r[obs1] = QLatin1String(rng.pick(kContactNotes));
            const QDate next = nextDay(rng, k.day);
            if (next.isValid()) {
                r[data_urm] = next;
                r[contact_urm] = QLatin1String(kContactTypes[rng.next() % 3][0]);
                r[obs2] = QLatin1String(rng.pick(kNextNotes));
            }
            w.write(std::move(r));
        }
    }

    QSqlDatabase conn_;
    Options o_;
    Size size_;
    // Both years are included in the shop.
    int firstYear_ = 0, lastYear_ = 0;
    std::vector<CompanyPlan> companies_;
    // By table name. The writers are held by pointer and stay in place, which techTables_ needs
    // because it keeps plain pointers to them.
    std::map<QString, std::unique_ptr<TableWriter>> writers_;
    std::array<std::vector<TechTable>, 2> techTables_{std::vector<TechTable>(shopTechs().size()),
                                                      std::vector<TechTable>(shopTechs().size())};  // offers, orders
    // Tables in the order of their first use, for the counts returned and for ANALYZE on a server.
    QStringList order_;
};

}  // namespace

// The plan and the prepared statements live for this call alone. QSqlDatabase is passed by value,
// but its copies share one connection.
TableCounts fillShop(QSqlDatabase conn, const Options& options)
{
    return Shop(conn, options).run();
}

// Adds one register of count parties for a company and year without the plan of a whole shop.
// Codes run from 1, and with the same seed and company number the texts equal those fillShop()
// writes. It opens no transaction of its own; a caller who wants one must start it.
void insertRegister(QSqlDatabase conn, Register which, const QString& company, const QString& year, int count,
                    quint64 seed)
{
    TableWriter w(conn, which == Register::Clients ? QStringLiteral("RClienti") : QStringLiteral("RProspecti"));
    const PartyColumns cols(w);
    const QDate start(year.toInt(), 1, 1);
    const quint64 kind = which == Register::Clients ? 1 : 2;
    for (int code = 1; code <= count; ++code) {
        Rng rng(seed, {company.toUtf8().toULongLong(), kind, sProfile, quint64(code)});
        Profile p = makeProfile(rng);
        // Any day of the given year, weekends included; the draw comes from the party's own
        // stream, after its profile.
        p.created = start.addDays(rng.between(0, start.daysInYear() - 1));
        writeParty(w, cols, company, year, code, p,
                   partyText(seed, company.toUtf8().toULongLong(), which == Register::Prospects, code), false);
    }
    w.flush();
}

// Adds count offer headers to Oferte, numbered from 1, without rows in the technology tables. Like
// insertRegister() it starts no transaction. With the same seed the client's name matches the
// register made for that company.
void insertOffers(QSqlDatabase conn, const QString& company, const QString& year, int count, int clients,
                  quint64 seed)
{
    TableWriter w(conn, QStringLiteral("Oferte"));
    const QDate start(year.toInt(), 1, 1);
    const int days = start.daysInYear();
    const quint64 companyKey = company.toUtf8().toULongLong();
    for (int number = 1; number <= count; ++number) {
        // Each offer has a stream of its own, so asking for more offers leaves the drawn facts of
        // the earlier ones alone; just their days move, because these depend on count.
        Rng rng(seed, {companyKey, 3, sOffers, quint64(number)});
        const Job& drawn = shopJobs()[size_t(rng.between(0, int(shopJobs().size()) - 1))];
        const technologies::ShopJob& job = *drawn.facts;
        const double quantity = double(rng.between(job.minQty, job.maxQty));
        const double price = money(quantity * rng.range(job.minUnit, job.maxUnit));
        // Spreads the offers evenly from 1 January on: 730 offers over 365 days make two a day,
        // and number 3 falls on 2 January. The product is formed in 64 bits, as millions of offers
        // times the days would not fit an int.
        const QDate day = start.addDays(qint64(number - 1) * days / count);
        QVariantList r = w.blank();
        auto set = [&](const char* column, const QVariant& v) { r[w.col(column)] = v; };
        set("societate", company);
        set("ex_fin", year);
        // With no clients given, everything goes to client 1.
        const int client = rng.between(1, std::max(1, clients));
        set("client", QString::number(client));
        set("dencli", partyText(seed, companyKey, false, client).name);
        set("data_com", day);
        set("nr_com", number);
        set("denumire", job.name);
        set("cantitate", quantity);
        set("culori", job.colours);
        set("suport", job.support);
        set("dim_suport_brut", job.raw);
        set("dim_suport_finit", job.finished);
        set("mostra", QStringLiteral("0"));
        set("pozitionare", QLatin1String(rng.pick(kPositions)));
        set("tehnologie", shopTechs()[size_t(drawn.first)].technology->name);
        set("diverse", QLatin1String(rng.pick(kJobNotes)));
        set("pret", price);
        set("cor_pret", 0.0);
        set("pret_com", price);
        set("pret_unitar", core::roundHalfEven(price / quantity, 4));
        set("termen", day.addDays(rng.between(5, 30)));
        set("inregistrat", QStringLiteral("1"));
        set("validare_com", QStringLiteral("0"));
        set("utiliz", QStringLiteral("ADMIN"));
        w.write(std::move(r));
    }
    w.flush();
}

// Adds up to count rows to a price table so that no two agree in their free key columns. Key
// columns named in fixed keep the value given there; the others count upwards together like the
// digits of a number. Returns the rows written, which are fewer than count when the keys are too
// narrow to tell so many apart.
int insertPriceRows(QSqlDatabase conn, const QString& table, const QStringList& key, const QVariantMap& fixed,
                    const QString& company, const QString& year, int count, quint64 seed)
{
    TableWriter w(conn, table);
    const db::TableDef& def = w.def();
    // By name here: TableWriter::col() keeps what it found by the literal's address.
    auto at = [&](const QString& name) {
        for (size_t i = 0; i < def.columns.size(); ++i)
            if (def.columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        throw std::logic_error(("no column " + table + '.' + name).toStdString());
    };
    // The codes of each free key column: 1..radix, a text code zero-filled to its width.
    struct Free {
        int at;
        const db::ColumnDef* column;
        qint64 radix;
    };
    // The key columns that fixed does not settle. fixed must spell a name just as key does, since
    // this test minds the case although the search for the column does not.
    std::vector<Free> free;
    for (const QString& k : key)
        if (!fixed.contains(k)) free.push_back({at(k), &def.columns[size_t(at(k))], 0});
    // How many different codes the columns not yet handled still have to provide between them.
    qint64 left = count;
    for (size_t j = 0; j < free.size(); ++j) {
        const db::ColumnDef& c = *free[j].column;
        // A text code fits its width; an amount's (ten times the code) its digits before the point.
        qint64 capacity = std::numeric_limits<qint64>::max() / 4;
        // A width of 2 gives 99 codes and not 100, since codes start at 1.
        if (c.type == db::ColType::Text && c.length > 0 && c.length < 9) capacity = qint64(std::pow(10.0, c.length)) - 1;
        // Precision 6 with scale 2 leaves four digits before the point: 10000 / 10 - 1 = 999
        // codes, and the largest amount, 9990, still fits.
        if (c.type == db::ColType::Amount && c.precision - c.scale < 15)
            capacity = std::max<qint64>(1, qint64(std::pow(10.0, c.precision - c.scale)) / 10 - 1);
        const int others = int(free.size() - j);
        // The root shares the codes evenly over the columns left: 1000 over three columns gives 10
        // each. The small subtraction keeps a root that comes out a hair above 10 from being
        // rounded up to 11.
        const qint64 even = qint64(std::ceil(std::pow(double(left), 1.0 / others) - 1e-9));
        free[j].radix = std::max<qint64>(1, std::min(capacity, even));
        // Rounded up, so what a narrow column cannot take passes to the next ones. For 1000 over
        // two columns where the first holds 9, the second must take 1008 / 9 = 112.
        left = (left + free[j].radix - 1) / free[j].radix;
    }
    qint64 room = 1;
    // Capped at count after each factor, so the product cannot overflow. Without a free key column
    // it stays 1, and at most one row is written.
    for (const Free& f : free) room = std::min<qint64>(room * f.radix, count);
    const int rows = int(std::min<qint64>(count, room));
    // The number columns outside the key, which get random values. Texts, dates and 64-bit numbers
    // keep their defaults.
    std::vector<int> prices;
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const db::ColumnDef& c = def.columns[i];
        if (c.type != db::ColType::Amount && c.type != db::ColType::Int32 && c.type != db::ColType::Int16) continue;
        if (key.contains(c.name, Qt::CaseInsensitive)) continue;
        prices.push_back(int(i));
    }
    // The table's name goes into the seed, so two tables filled with the same seed do not get the
    // same prices.
    Rng rng(seed, {company.toUtf8().toULongLong(), 4, quint64(qHash(table))});
    for (int i = 0; i < rows; ++i) {
        QVariantList r = w.blank();
        r[w.col("societate")] = company;
        r[w.col("ex_fin")] = year;
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it) r[at(it.key())] = it.value();
        // Reads the row number as digits, the last free column changing fastest. With two columns
        // of 10 codes each, row 37 gives 7 and then 3, so the codes are 8 in the last column and 4
        // in the first. Different rows below room thus get different keys.
        qint64 rest = i;
        for (auto f = free.rbegin(); f != free.rend(); ++f) {
            const qint64 code = rest % f->radix + 1;
            rest /= f->radix;
            // Zero-filled to the column's width, so that sorting as text is sorting by number:
            // code 7 in a width of 3 is 007. Amounts take ten times the code instead, and other
            // types the code itself.
            if (f->column->type == db::ColType::Text)
                r[f->at] = QStringLiteral("%1").arg(code, f->column->length > 0 && f->column->length < 9 ? f->column->length : 1, 10,
                                                    QChar('0'));
            else if (f->column->type == db::ColType::Amount)
                r[f->at] = double(code * 10);
            else
                r[f->at] = code;
        }
        // Amounts run from 0.10 to 99 in cents, whole numbers from 1 to 99.
        for (int p : prices)
            r[p] = def.columns[size_t(p)].type == db::ColType::Amount ? QVariant(money(rng.range(0.1, 99)))
                                                                     : QVariant(rng.between(1, 99));
        w.write(std::move(r));
    }
    w.flush();
    return rows;
}

// Reads words of the form key=value, such as port=5432, into a PostgreSQL connection. Words are
// split at spaces, so a value cannot contain one. Keys left out keep the defaults of
// ConnectionSpec, an unknown key throws, and a port that is not a number becomes 0.
db::ConnectionSpec serverSpec(const QString& text)
{
    db::ConnectionSpec s;
    s.engine = db::Engine::Postgres;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        // The value is everything after the first equals sign, so it may contain further ones:
        // password=a=b gives a=b.
        const QString key = item.section('=', 0, 0), value = item.section('=', 1);
        if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
        else throw std::invalid_argument(("unknown key in --pg: " + key).toStdString());
    }
    // Host and user have no usable default here, so their absence stops the run before a
    // connection is tried.
    if (s.host.isEmpty() || s.user.isEmpty()) throw std::invalid_argument("--pg needs host=... and user=...");
    return s;
}

}  // namespace shopdata
