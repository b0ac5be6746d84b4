// Times the paths the windows take on ten years of a print shop's data (bench/ShopData.h), each
// beside the engine's own time for the same statements in the same run, and prints a markdown
// table per engine:
//
//   bench_shop --sqlite FILE
//   bench_shop --pg "host=... port=... user=... password=..." --database NAME
//   bench_shop --clients N [--pg "host=... port=... user=... password=..."]
//
// FILE and NAME are databases gen_shop made; --clients N has gen_shop make scratch ones first
// (SQLite, and PostgreSQL when --pg is given) and removes them at the end. The session logs in as
// ADMIN with the generator's password and works in ADMIN's company and year, as the windows do.
//
// "Ours" is the time until the model or rule function has its rows; "raw" runs the statements it
// sent (seen through db::setStatementWatcher) once more through plain QSqlQuery: prepare, bind,
// exec, and every row and value read. The real windows are driven offscreen too: the reports sent
// to the preview until its first page is painted and to a PDF file, with the memory they take; the
// reminder lists and the price-table editors until their lists show rows, with the memory they
// hold; the offers register's "Salvare" at the top and the end of a long register; the first saves
// of a new year; the deletion of a dictionary code. Saves leave the database as they found it.
// Exit code 0 whatever the figures (it is run by hand); the last lines list every goal missed.

#include "ShopData.h"

#include "commissions/CommissionReport.h"
#include "commissions/Commissions.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "core/Settlement.h"
#include "crm/ClientRules.h"
#include "crm/ClientStatement.h"
#include "crm/ContactRules.h"
#include "crm/CrmViews.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/PartySearch.h"
#include "crm/Reminders.h"
#include "documents/DocumentRules.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "invoicing/FollowUpList.h"
#include "invoicing/Invoices.h"
#include "invoicing/OrderList.h"
#include "invoicing/Payments.h"
#include "invoicing/Printing.h"
#include "invoicing/Unpaid.h"
#include "technologies/sheets/Sheets.h"
#include "masters/frmGeneral.h"
#include "masters/MasterPanel.h"
#include "masters/Records.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/KeysetModel.h"
#include "platform/Prompter.h"
#include "production/Generation.h"
#include "production/Progress.h"
#include "production/Queues.h"
#include "production/WorkLists.h"
#include "reports/PrintedDocuments.h"
#include "profit/MonthlyReport.h"
#include "profit/MonthlyRun.h"
#include "profit/ProfitReport.h"
#include "reports/Run.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/ServerPrivileges.h"
#include "schema/ServerRules.h"
#include "schema/Setup.h"
#include "schema/YearChange.h"
#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/MaterialEditor.h"
#include "technologies/registry/Registry.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QItemSelectionModel>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

namespace views = crm::views;
namespace contacts = crm::contacts;

const QString kDefaultAdminPassword = QStringLiteral("parola-admin");  // gen_shop's
const QString kAdmin = QStringLiteral("ADMIN");

// The goals.
constexpr double kFirstRowsRatio = 1.5;  // ours within this many times raw
constexpr double kResidentMb = 100;
constexpr double kSaveMs = 20;
constexpr double kListMs = 300;

// Prices put into each editor's table.
constexpr int kPriceRows = 20000;

struct Failure {
    QString text;
};

// The technology that leads the most of the generated shop's jobs (the first in the description's
// order on a tie), and so has the most rows: the new documents here are its first job's, and the
// reports and the dictionary deletion take it where they need one technology.
struct Busiest {
    const core::Technology* technology = nullptr;
    // Its entry stays where it is, but enrolling the technology again replaces what it holds: its
    // first job is read from it each time.
    const technologies::Registration* registration = nullptr;
};

const Busiest& busiest()
{
    static const Busiest b = [] {
        Busiest out;
        for (const core::Technology& t : core::technologies()) {
            const technologies::Registration* r = technologies::registered(t.code);
            if (!r || r->shop.jobs.empty()) continue;
            if (!out.registration || r->shop.jobs.size() > out.registration->shop.jobs.size())
                out = {&t, r};
        }
        if (!out.technology) throw Failure{QStringLiteral("no registered technology leads a job of the shop")};
        return out;
    }();
    return b;
}

// ---- statements seen and run raw ------------------------------------------------------------

struct Seen {
    QString sql;
    QVariantList values;
};

// Collects what the layer sends while it lives.
class Watch {
public:
    Watch()
    {
        current_ = this;
        db::setStatementWatcher([this](const QString& sql, const QVariantList& values) { seen.push_back({sql, values}); });
    }
    ~Watch()
    {
        db::setStatementWatcher({});
        current_ = nullptr;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // For statements that do not pass through db::Query (the contacts grid's scrollable query).
    static void note(const QString& sql, const QVariantList& values)
    {
        if (current_) current_->seen.push_back({sql, values});
    }
    std::vector<Seen> seen;

private:
    static inline Watch* current_ = nullptr;
};

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- rounds with the server's rules and without them, side by side --------------------------------

// The milliseconds of one round of a figure: with the server's rules, and in a paired run
// (--without-rules) without them too.
struct Samples {
    std::vector<double> with, without;
};

// Switches the server's rules on data on and off (a paired run only).
class RulesToggle {
public:
    virtual ~RulesToggle() = default;
    // Sends the switch even when the rules are already so: each mode's runs follow the same work
    // and the same re-planning.
    virtual void switchTo(bool on) = 0;
    // The rules on, for what comes between rounds.
    virtual void leaveOn() = 0;
};

RulesToggle* g_rules = nullptr;  // set for a paired run
// Untimed runs after each switch. A switch makes every session read the switched tables' shape
// again, and not only the first runs after it pay: the twelve tables' totals of an order took
// 742 us of the server's time in the second run with the rules against 643 us without, and
// 616 us against 603 us in the third (medians of 20 switches); an invoice line's save still
// paid some 60 us more with the rules after two untimed runs, some 30 after ten. The shop never
// switches: at least kSettlingRuns, and more up to kSettlingMaxRuns while they take less than
// kSettlingMs together, so a cheap path reaches its steady state and a long one costs no more.
constexpr int kSettlingRuns = 2;
constexpr int kSettlingMaxRuns = 10;
constexpr double kSettlingMs = 60;
// Timed runs of each mode in a round, the round's figure their median: at least one, more up to
// kTimedMaxRuns while they take less than kTimedMs together. A path of a few milliseconds (a sheet
// opened, a save) moves by a fifth from one run to the next; with a median of five, a sheet's two
// modes still lay some 15 % apart in a round (rounds' ratios from 0.72 to 1.54), and the median of
// fifteen rounds moved by some 5 %.
constexpr int kTimedMaxRuns = 15;
constexpr double kTimedMs = 120;
int g_turn = 0;  // which mode a round starts with turns round by round

// One round of two figures timed by one piece of work (a sheet opened, then saved): measure() does
// the work and returns their milliseconds; `a` none: a warm-up round, run once and kept nowhere.
// In a paired run it runs with the rules and without them back to back, the one first turning each
// round, so that the machine's moment (which on a shared host drifts by a fifth from one second to
// the next) falls on both alike; in each mode untimed runs first take what a switch costs, then the
// timed runs give the mode's figures. The rules are on again at the end. Returns the times with the
// rules; both go to the samples given.
std::pair<double, double> timeRound(Samples* a, Samples* b, const std::function<std::pair<double, double>()>& measure)
{
    if (!g_rules || !a) {
        const std::pair<double, double> v = measure();
        if (a) {
            a->with.push_back(v.first);
            if (b) b->with.push_back(v.second);
        }
        return v;
    }
    // Runs `work` at least `least` times and more up to `most` while they take less than `budgetMs`.
    const auto runs = [](int least, int most, double budgetMs, const std::function<void()>& work) {
        QElapsedTimer spent;
        spent.start();
        for (int i = 0; i < most && (i < least || msSince(spent) < budgetMs); ++i) work();
    };
    std::pair<double, double> with, without;
    const bool withFirst = g_turn++ % 2 == 0;
    for (const bool on : {withFirst, !withFirst}) {
        g_rules->switchTo(on);
        runs(kSettlingRuns, kSettlingMaxRuns, kSettlingMs, [&] { measure(); });
        std::vector<double> first, second;
        runs(1, kTimedMaxRuns, kTimedMs, [&] {
            const std::pair<double, double> v = measure();
            first.push_back(v.first);
            second.push_back(v.second);
        });
        std::pair<double, double>& mode = on ? with : without;
        mode.first = median(first);
        mode.second = median(second);
    }
    g_rules->leaveOn();
    a->with.push_back(with.first);
    a->without.push_back(without.first);
    if (b) {
        b->with.push_back(with.second);
        b->without.push_back(without.second);
    }
    return with;
}

// One round of one figure; `s` none: a warm-up round, run once.
double timeRound(Samples* s, const std::function<double()>& measure)
{
    return timeRound(s, nullptr, [&] { return std::pair{measure(), 0.0}; }).first;
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer e;
    e.start();
    work();
    return msSince(e);
}

double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

volatile qsizetype g_sink = 0;  // keeps the values read from being optimised away

// One statement through plain QSqlQuery: prepared, bound, executed, every row and value read.
// Returns the rows read.
int runRaw(QSqlDatabase conn, const Seen& s)
{
    QSqlQuery q(conn);
    q.setForwardOnly(true);
    if (!q.prepare(s.sql)) throw Failure{QStringLiteral("raw prepare: ") + q.lastError().text() + QStringLiteral("\n") + s.sql};
    for (int i = 0; i < s.values.size(); ++i) q.bindValue(i, s.values[i]);
    if (!q.exec()) throw Failure{QStringLiteral("raw exec: ") + q.lastError().text() + QStringLiteral("\n") + s.sql};
    if (!q.isSelect()) return 0;
    const int columns = q.record().count();
    int rows = 0;
    qsizetype n = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) n += q.value(c).isNull() ? 0 : 1;
        ++rows;
    }
    g_sink = g_sink + n;
    return rows;
}

double rawMs(QSqlDatabase conn, const std::vector<Seen>& statements)
{
    QElapsedTimer t;
    t.start();
    for (const Seen& s : statements) runRaw(conn, s);
    return msSince(t);
}

// ---- the engine's plan of a statement, for a goal missed ----------------------------------------

// SQLite: EXPLAIN QUERY PLAN with the values bound. PostgreSQL: EXPLAIN ANALYZE of a read with the
// values as literals (a write is only explained, not run).
QString planOf(QSqlDatabase conn, const Seen& s)
{
    const db::Engine engine = db::dialect::engineOf(conn);
    QSqlQuery q(conn);
    QStringList lines;
    if (engine == db::Engine::Sqlite) {
        if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql)) return q.lastError().text();
        for (int i = 0; i < s.values.size(); ++i) q.bindValue(i, s.values[i]);
        if (!q.exec()) return q.lastError().text();
        QHash<int, int> depth;
        while (q.next()) {
            const int d = depth.value(q.value(1).toInt(), -1) + 1;
            depth.insert(q.value(0).toInt(), d);
            lines << QString(2 * d, u' ') + q.value(3).toString();
        }
    } else {
        const bool read = s.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
        const QString explain = read ? QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") : QStringLiteral("EXPLAIN ");
        if (!q.exec(explain + db::dialect::explainableText(engine, s.sql, s.values))) return q.lastError().text();
        while (q.next()) lines << q.value(0).toString();
    }
    return lines.join(u'\n');
}

// ---- memory -------------------------------------------------------------------------------------

// VmRSS: resident now; VmHWM: the highest since the process started or resetPeak().
double residentMb(const char* field = "VmRSS:")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// ---- output -------------------------------------------------------------------------------------

QString ms(double v)
{
    if (v >= 100) return QString::number(v, 'f', 0);
    if (v >= 10) return QString::number(v, 'f', 1);
    return QString::number(v, 'f', 2);
}

QString count(qint64 n) { return QLocale(QLocale::English).toString(n); }

struct Explained {
    QString what;  // the row and its figure
    QString goal;
    bool met = true;
    std::vector<Seen> statements;
};

// A row's first timed figure (the first column in milliseconds after its name), kept to be set
// beside the same row of another run.
struct Figure {
    QString table;
    QString what;
    QString column;
    double value = 0;
    double ratio = -1;  // a figure without the rules: the median of its rounds' ratios with/without
};

class Report {
public:
    Report(QString heading, bool allPlans) : heading_(std::move(heading)), allPlans_(allPlans) {}

    // Where the rows' figures go from now on (none: not kept); in a paired run, the same rows'
    // figures without the rules go to `without`.
    void keepFigures(std::vector<Figure>* figures, std::vector<Figure>* without = nullptr)
    {
        figures_ = figures;
        without_ = without;
    }
    // The next row's figure without the rules: the median of the rounds the row's first figure
    // was timed in, and the median of the rounds' ratios with/without (each round's two runs met
    // the same moment of the machine). A row given none is set beside nothing.
    void paired(const Samples& s)
    {
        pairedValue_ = s.without.empty() ? kUnpaired : median(s.without);
        std::vector<double> ratios;
        for (size_t i = 0; i < s.with.size() && i < s.without.size(); ++i)
            if (s.without[i] > 0) ratios.push_back(s.with[i] / s.without[i]);
        pairedRatio_ = ratios.empty() ? kUnpaired : median(ratios);
    }
    void table(const QString& title, const QStringList& header)
    {
        title_ = title;
        header_ = header;
        // The last column holds the mark of a goal missed.
        std::printf("\n#### %s\n\n| %s | |\n|", qPrintable(title), qPrintable(header.join(QStringLiteral(" | "))));
        for (int i = 0; i < header.size(); ++i) std::printf(i == 0 || i + 1 == header.size() ? "---|" : "---:|");
        std::printf("---|\n");
    }
    // A row; its last cell is the goal, followed by the mark when it is missed.
    void row(const QStringList& cells, const QString& goal, bool met, const QString& what,
             const std::vector<Seen>& statements = {})
    {
        if (figures_) keep(cells);
        pairedValue_ = pairedRatio_ = kUnpaired;
        std::printf("| %s | %s | %s |\n", qPrintable(cells.join(QStringLiteral(" | "))), qPrintable(goal),
                    met ? "" : "**MISSED**");
        std::fflush(stdout);
        if (!met || allPlans_) rows_.push_back({what, goal, met, statements});
    }
    void note(const QString& text) { std::printf("\n%s\n", qPrintable(text)); }
    // A figure printed plainly at the end of the section, to be set beside the same figure of
    // another size or another run.
    void plain(const QString& text) { plain_ << text; }

    // The goals missed and the engine's plans of their statements (of every row's with --plans).
    void close(QSqlDatabase conn, QStringList& summary)
    {
        if (!plain_.isEmpty()) {
            std::printf("\n**Figures to set beside other sizes and runs (%s)**\n\n", qPrintable(heading_));
            for (const QString& line : plain_) std::printf("- %s\n", qPrintable(line));
        }
        const qint64 missed = std::count_if(rows_.begin(), rows_.end(), [](const Explained& e) { return !e.met; });
        if (missed == 0) std::printf("\nAll goals met (%s).\n", qPrintable(heading_));
        else std::printf("\nGoals missed (%s): %lld\n\n", qPrintable(heading_), missed);
        for (const Explained& e : rows_) {
            if (e.met) continue;
            const QString line = QStringLiteral("%1 (goal: %2)").arg(e.what, e.goal);
            std::printf("- %s\n", qPrintable(line));
            summary << heading_ + QStringLiteral(": ") + line;
        }
        for (const Explained& e : rows_) {
            if (e.statements.empty()) continue;
            std::printf("\n- %s%s\n", e.met ? "" : "MISSED: ", qPrintable(e.what));
            for (const Seen& s : e.statements) {
                std::printf("\n```\n%s\n-- values: ", qPrintable(s.sql));
                QStringList values;
                for (const QVariant& v : s.values) values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
                std::printf("%s\n%s\n```\n", qPrintable(values.join(QStringLiteral(", "))), qPrintable(planOf(conn, s)));
            }
        }
    }

private:
    void keep(const QStringList& cells)
    {
        // A report's output is part of its name ("preview", "PDF").
        QString what = cells.value(0);
        if (header_.value(1) == QLatin1String("output")) what += QStringLiteral(", ") + cells.value(1);
        for (int i = 1; i < cells.size() && i < header_.size(); ++i) {
            if (!header_[i].contains(QLatin1String(" ms")) && !header_[i].endsWith(QLatin1String("ms"))) continue;
            // A median may be followed by its maximum ("1.20 (max 3.40)").
            bool ok = false;
            const double v = cells[i].section(QLatin1Char(' '), 0, 0).toDouble(&ok);
            if (!ok) return;
            figures_->push_back({title_, what, header_[i], v});
            if (without_) without_->push_back({title_, what, header_[i], pairedValue_, pairedRatio_});
            return;
        }
    }

    static constexpr double kUnpaired = -1;
    QString heading_;
    bool allPlans_;
    std::vector<Figure>* figures_ = nullptr;
    std::vector<Figure>* without_ = nullptr;
    double pairedValue_ = kUnpaired, pairedRatio_ = kUnpaired;
    QString title_;
    QStringList header_;
    std::vector<Explained> rows_;
    QStringList plain_;
};

// ---- what the windows open -----------------------------------------------------------------------

struct Options {
    int rounds = 7;
    int scrollRounds = 3;
    int saves = 50;
    int registerRows = 200000;
    int reportRounds = 3;  // of each report's preview and PDF
    QString prefix = QStringLiteral("SC D");
    bool plans = false;  // the plan of every statement measured, not only of those behind a goal missed
    QDate today;  // invalid: the latest document's day
    QString only;  // one section measured alone, by its name (namedSections); empty: every section
    bool withoutRules = false;  // on a server, measured again with its rules on data switched off
    int passes = 1;  // with withoutRules: passes of each section, every round paired
    bool calibrate = false;  // with withoutRules: the rules left on in every pass (the run's own spread)
};

struct Context {
    QSqlDatabase conn;
    crm::Scope scope;
    int days = 0;
    QDate today;
    views::DateWindow window;
    views::MarkFilter marks;
    QString agentUser, agentCode;  // an agent who sees only his own
    contacts::Owner contactOwner;  // the agent and client with the most contacts of the scope
    qint64 ownerContacts = 0;
    QString statementClient;  // the client with the most orders of the company
    QDate statementStart;
    int clientMonths = 0, prospectMonths = 0;
    qint64 scopeClients = 0, scopeProspects = 0, allClients = 0, allContacts = 0;
    std::optional<db::ConnectionSpec> owner;  // on a server: the --pg role, who may act as the tables' owner
};

QVariant one(QSqlDatabase conn, const QString& sql, std::initializer_list<QVariant> values)
{
    db::Query q(conn, sql);
    return q.exec(values).next() ? q.value(0) : QVariant();
}

Context discover(QSqlDatabase conn, const Options& o)
{
    Context c;
    c.conn = conn;
    const views::WorkingSettings settings = views::loadWorkingSettings(conn, kAdmin);
    if (!settings.found || settings.scope.company.isEmpty())
        throw Failure{QStringLiteral("ADMIN has no working company: not a database gen_shop made")};
    c.scope = settings.scope;
    c.days = settings.days;
    const QString company = c.scope.company;
    c.today = o.today;
    if (!c.today.isValid()) {
        // The generator's "today" is the last day with documents.
        for (const char* table : {"Comenzi", "Oferte"}) {
            const QDate d = core::dateOf(one(conn, QStringLiteral("SELECT MAX(data_com) FROM %1 WHERE societate=?")
                                                       .arg(QLatin1String(table)),
                                             {company}));
            if (d.isValid() && (!c.today.isValid() || d > c.today)) c.today = d;
        }
        if (!c.today.isValid()) throw Failure{QStringLiteral("no documents: give --today")};
    }
    c.window = views::deadlineWindow(c.days, c.today);
    c.marks = views::loadMarks(conn, c.scope, kAdmin);

    {
        db::Query q(conn, QStringLiteral("SELECT utiliz FROM RAgenti WHERE societate=? AND ex_fin=? AND tip_agent='A' "
                                         "ORDER BY agent"));
        if (q.exec({company, c.scope.year}).next()) {
            c.agentUser = q.text(0).trimmed();
            c.agentCode = crm::userMark(conn, c.scope, c.agentUser).listFilter();
        }
    }
    {
        db::Query q(conn, QStringLiteral("SELECT agent, client, COUNT(*) FROM RContacte WHERE societate=? AND ex_fin=? "
                                         "GROUP BY agent, client ORDER BY 3 DESC, 2 LIMIT 1"));
        if (!q.exec({company, c.scope.year}).next()) throw Failure{QStringLiteral("the scope has no contacts")};
        c.contactOwner = {company, c.scope.year, q.text(0).trimmed(), q.text(1).trimmed()};
        c.ownerContacts = q.value(2).toLongLong();
    }
    {
        db::Query q(conn, QStringLiteral("SELECT client, COUNT(*) FROM Comenzi WHERE societate=? "
                                         "GROUP BY client ORDER BY 2 DESC, 1 LIMIT 1"));
        if (!q.exec({company}).next()) throw Failure{QStringLiteral("the company has no orders")};
        c.statementClient = q.text(0).trimmed();
        const int firstYear = one(conn, QStringLiteral("SELECT MIN(ex_fin) FROM RClienti WHERE societate=?"), {company})
                                  .toString()
                                  .toInt();
        c.statementStart = QDate(firstYear, 1, 1);
    }
    c.clientMonths = crm::reminderSettings(conn, crm::Kind::Client, kAdmin).months;
    c.prospectMonths = crm::reminderSettings(conn, crm::Kind::Prospect, kAdmin).months;
    c.scopeClients = one(conn, QStringLiteral("SELECT COUNT(*) FROM RClienti WHERE societate=? AND ex_fin=?"),
                         {company, c.scope.year})
                         .toLongLong();
    c.scopeProspects = one(conn, QStringLiteral("SELECT COUNT(*) FROM RProspecti WHERE societate=? AND ex_fin=?"),
                           {company, c.scope.year})
                           .toLongLong();
    c.allClients = one(conn, QStringLiteral("SELECT COUNT(*) FROM RClienti"), {}).toLongLong();
    c.allContacts = one(conn, QStringLiteral("SELECT COUNT(*) FROM RContacte"), {}).toLongLong();
    return c;
}

// ---- first rows ------------------------------------------------------------------------------

// A path returns the rows it shows.
using Path = std::function<int()>;

struct Timed {
    int rows = 0;
    double ours = 0, raw = 0;
    std::vector<Seen> statements;
    Samples rounds;  // ours, round by round
};

// One warm-up that also records what the path sends, then rounds of ours and raw in turn.
Timed timePath(QSqlDatabase conn, const Path& path, int rounds)
{
    Timed t;
    {
        Watch w;
        t.rows = path();
        t.statements = std::move(w.seen);
    }
    rawMs(conn, t.statements);
    std::vector<double> raw;
    for (int i = 0; i < rounds; ++i) {
        timeRound(&t.rounds, [&] { return timed([&] { path(); }); });
        raw.push_back(rawMs(conn, t.statements));
    }
    t.ours = median(t.rounds.with);
    t.raw = median(raw);
    return t;
}

// The register grid as the master frame shows it: every cell as its edit box would.
class GridModel : public db::KeysetModel {
public:
    GridModel() : store_({QStringLiteral("RClienti"), true, {QStringLiteral("client")}})
    {
        for (const QString& c : crm::gridColumns()) columns_.push_back(&store_.column(c));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() >= int(columns_.size())) return v;
        return values::toText(*columns_[size_t(index.column())], v);
    }

private:
    masters::RecordStore store_;
    std::vector<const db::ColumnDef*> columns_;
};

void firstRows(const Context& c, const Options& o, Report& r)
{
    QSqlDatabase conn = c.conn;
    r.table(QStringLiteral("First rows (median of %1 rounds after a warm-up)").arg(o.rounds),
            {QStringLiteral("grid or view"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("goal")});
    auto report = [&](const QString& what, const Path& path) {
        const Timed t = timePath(conn, path, o.rounds);
        const double ratio = t.raw > 0 ? t.ours / t.raw : 0;
        r.paired(t.rounds);
        r.row({what, count(t.rows), QString::number(t.statements.size()), ms(t.ours), ms(t.raw),
               QString::number(ratio, 'f', 2)},
              QStringLiteral("ours ≤ %1× raw").arg(kFirstRowsRatio), ratio <= kFirstRowsRatio,
              QStringLiteral("first rows of %1: %2 ms, raw %3 ms (%4×)").arg(what, ms(t.ours), ms(t.raw)).arg(ratio, 0, 'f', 2),
              t.statements);
    };

    GridModel grid;
    auto gridPath = [&](crm::Kind kind, const QString& agent, const QString& order) -> Path {
        return [&grid, &c, kind, agent, order] {
            grid.setStatement(crm::gridStatement(kind, c.scope, agent, order, true), c.conn);
            return grid.rowCount();
        };
    };
    report(QStringLiteral("clients grid, by name"), gridPath(crm::Kind::Client, QString(), QString()));
    report(QStringLiteral("clients grid, by code"), gridPath(crm::Kind::Client, QString(), QStringLiteral("client")));
    report(QStringLiteral("clients grid, by e-mail"), gridPath(crm::Kind::Client, QString(), QStringLiteral("email")));
    if (!c.agentCode.isEmpty())
        report(QStringLiteral("clients grid of agent %1 (his own only), by name").arg(c.agentCode),
               gridPath(crm::Kind::Client, c.agentCode, QString()));
    report(QStringLiteral("prospects grid, by name"), gridPath(crm::Kind::Prospect, QString(), QString()));

    views::ViewModel view;
    auto viewPath = [&](std::function<views::ViewQuery()> make) -> Path {
        return [&view, &c, make] {
            view.load(c.conn, make(), views::SortState{}, c.today);
            return view.rowCount();
        };
    };
    const crm::Scope scope = c.scope;
    const db::Engine engine = db::dialect::engineOf(c.conn);
    const views::MarkFilter marks = c.marks;
    const views::DateWindow window = c.window;
    report(QStringLiteral("allocation of clients"), viewPath([=] { return views::allocation(crm::Kind::Client, scope, engine); }));
    report(QStringLiteral("allocation of prospects"), viewPath([=] { return views::allocation(crm::Kind::Prospect, scope, engine); }));
    report(QStringLiteral("order deadlines"), viewPath([=] { return views::orderDeadlines(scope, marks, window); }));
    report(QStringLiteral("contact deadlines"), viewPath([=] { return views::contactDeadlines(scope, marks, window); }));
    report(QStringLiteral("invoice deadlines"), viewPath([=] { return views::invoiceDeadlines(scope, marks, window); }));
    report(QStringLiteral("order stages"), viewPath([=] { return views::orderStages(scope, marks, window); }));
    report(QStringLiteral("finished orders, unmarked"),
           viewPath([=] { return views::finishedOrders(scope, marks, views::InvoiceFilter::Unmarked); }));
    // The reminder lists, pending, with ADMIN's months: by code, and by the agent's name (the
    // agents' codes found by seeks, then read code after code).
    const int clientMonths = c.clientMonths, prospectMonths = c.prospectMonths;
    const QDate today = c.today;
    crm::ReminderModel reminders;
    auto reminderPath = [&](crm::Kind kind, int months, int sortColumn) -> Path {
        return [&reminders, &c, scope, kind, months, today, sortColumn] {
            views::SortState sort;
            if (sortColumn >= 0) sort.click(sortColumn);
            const crm::AgentNames agents = crm::reminderAgents(c.conn, scope);
            reminders.setAgents(agents);
            const QVariantList byName =
                sortColumn == crm::kAgentNameColumn ? crm::agentsByName(c.conn, kind, scope, agents) : QVariantList();
            reminders.load(c.conn, crm::reminderList(kind, scope, months, crm::ReminderFilter::Pending, byName, today),
                           sort, today);
            return reminders.rowCount();
        };
    };
    report(QStringLiteral("reminders, clients (%1 months, pending)").arg(clientMonths),
           reminderPath(crm::Kind::Client, clientMonths, -1));
    report(QStringLiteral("reminders, clients (%1 months, pending), by agent name").arg(clientMonths),
           reminderPath(crm::Kind::Client, clientMonths, crm::kAgentNameColumn));
    report(QStringLiteral("reminders, prospects (%1 months, pending)").arg(prospectMonths),
           reminderPath(crm::Kind::Prospect, prospectMonths, -1));

    // The offer and order registers: newest first, by number, by client name (the name each document keeps),
    // an agent's own, one client's (opened from a contact), and a document's totals.
    db::KeysetModel documentGrid;
    auto documentPath = [&](documents::Side side, documents::GridFilter filter, int column) -> Path {
        return [&documentGrid, &c, side, filter, column] {
            documentGrid.setStatement(documents::gridStatement(side, filter, column, true), c.conn);
            return documentGrid.rowCount();
        };
    };
    const documents::GridFilter all{c.scope, {}, {}};
    report(QStringLiteral("offers grid, newest first"), documentPath(documents::Side::Offer, all, -1));
    report(QStringLiteral("offers grid, by number"), documentPath(documents::Side::Offer, all, 0));
    report(QStringLiteral("offers grid, by client name"), documentPath(documents::Side::Offer, all, 2));
    report(QStringLiteral("offers grid of AGENT02 (his own only)"),
           documentPath(documents::Side::Offer, {c.scope, {}, QStringLiteral("AGENT02")}, -1));
    report(QStringLiteral("offers of client %1 (from a contact)").arg(c.contactOwner.client),
           documentPath(documents::Side::Offer, {c.scope, c.contactOwner.client, {}}, -1));
    report(QStringLiteral("orders grid, newest first"), documentPath(documents::Side::Order, all, -1));
    report(QStringLiteral("orders grid, by term"), documentPath(documents::Side::Order, all, 14));
    db::Query latest(conn, QStringLiteral("SELECT nr_com, data_com FROM Comenzi WHERE societate=? AND ex_fin=? "
                                          "ORDER BY nr_com DESC LIMIT 1"));
    const documents::DocumentKey orderKey =
        latest.exec({c.scope.company, c.scope.year}).next() ? documents::keyOfRow(c.scope, latest.value(0), latest.value(1))
                                                            : documents::DocumentKey{};
    report(QStringLiteral("totals and technologies of order %1").arg(orderKey.number), [&] {
        return int(documents::readTotals(conn, documents::Side::Order, orderKey, 1).technologies.size());
    });

    report(QStringLiteral("contacts of client %1 (agent %2)").arg(c.contactOwner.client, c.contactOwner.agent), [&] {
        db::KeysetModel contactGrid;
        contactGrid.setStatement(contacts::gridStatement(contacts::Party::Client, c.contactOwner), conn);
        return contactGrid.rowCount();
    });

    const crm::PartyFilter filter{crm::Kind::Client, c.scope, QString(), false};
    report(QStringLiteral("party search \"%1\"").arg(o.prefix),
           [&] { return int(crm::findParties(conn, filter, o.prefix).size()); });
    r.note(QStringLiteral("Window of the deadline views: %1 (%2 days either side of %3). The views run as ADMIN, who "
                          "sees every agent's rows.")
               .arg(c.window.text())
               .arg(c.days)
               .arg(core::dateToText(c.today)));
}

// ---- scrolling -----------------------------------------------------------------------------------

struct Scroll {
    int rows = 0, pages = 0;
    double ms = 0;
    double mbBefore = 0, mbAfter = 0, mbPeak = 0;
};

// Set on the model and scrolled to the end: pages fetched as they come into view, every cell of
// the grid read as the grid shows it.
Scroll scrollToEnd(GridModel& model, const db::PagedStatement& s, QSqlDatabase conn)
{
    Scroll out;
    out.mbBefore = out.mbPeak = residentMb();
    qint64 spent = 0;
    QElapsedTimer t;
    t.start();
    model.setStatement(s, conn);
    out.pages = 1;
    qsizetype chars = 0;
    const int columns = model.columnCount();
    for (;;) {
        for (; out.rows < model.rowCount(); ++out.rows)
            for (int col = 0; col < columns; ++col) chars += model.data(model.index(out.rows, col), Qt::DisplayRole).toString().size();
        if (!model.canFetchMore()) break;
        // Reading the memory is not the grid's time.
        spent += t.nsecsElapsed();
        out.mbPeak = std::max(out.mbPeak, residentMb());
        t.restart();
        model.fetchMore();
        ++out.pages;
    }
    spent += t.nsecsElapsed();
    out.ms = spent / 1e6;
    out.mbAfter = residentMb();
    out.mbPeak = std::max(out.mbPeak, out.mbAfter);
    g_sink = g_sink + chars;
    return out;
}

void scrollRow(QSqlDatabase conn, const QString& what, const db::PagedStatement& s, int rounds, Report& r)
{
    GridModel model;
    std::vector<Seen> statements;
    int pages = 0;
    {
        Watch w;
        pages = scrollToEnd(model, s, conn).pages;
        statements = std::move(w.seen);
    }
    model.clear();
    Samples ours;
    std::vector<double> raw;
    Scroll last;
    double peak = 0;
    for (int i = 0; i < rounds; ++i) {
        timeRound(&ours, [&] {
            last = scrollToEnd(model, s, conn);
            peak = std::max(peak, last.mbPeak);
            model.clear();
            return last.ms / last.pages;
        });
        raw.push_back(rawMs(conn, statements) / pages);
    }
    const bool met = peak < kResidentMb;
    r.paired(ours);
    r.row({what, count(last.rows), count(last.pages), ms(median(ours.with)), ms(median(raw)), ms(median(ours.with) * last.pages),
           QString::number(last.mbBefore, 'f', 0), QString::number(last.mbAfter, 'f', 0), QString::number(peak, 'f', 0),
           QString::number(db::KeysetModel::kPagesHeld)},
          QStringLiteral("peak < %1 MB").arg(kResidentMb), met,
          QStringLiteral("%1: %2 MB resident at the peak").arg(what).arg(peak, 0, 'f', 0));
}

void scrollTable(Report& r, const QString& title)
{
    r.table(title,
            {QStringLiteral("grid"), QStringLiteral("rows"), QStringLiteral("page reads"), QStringLiteral("ours ms/page"),
             QStringLiteral("raw ms/page"), QStringLiteral("ours ms in all"), QStringLiteral("RSS before MB"),
             QStringLiteral("RSS after MB"), QStringLiteral("RSS peak MB"), QStringLiteral("pages held"),
             QStringLiteral("goal")});
}

void scrolling(const Context& c, const Options& o, Report& r)
{
    scrollTable(r, QStringLiteral("Scrolling ADMIN's clients grid to the end (median of %1 rounds after a warm-up)")
                       .arg(o.scrollRounds));
    scrollRow(c.conn, QStringLiteral("clients grid, by name"),
              crm::gridStatement(crm::Kind::Client, c.scope, QString(), QString(), true), o.scrollRounds, r);
    scrollRow(c.conn, QStringLiteral("clients grid, by code"),
              crm::gridStatement(crm::Kind::Client, c.scope, QString(), QStringLiteral("client"), true), o.scrollRounds, r);
}

// On a server a write the session's user may not make (ANALYZE, the year's rows of every table) is
// made by the --pg role acting as the tables' owner.
void asOwner(QSqlDatabase session, const std::optional<db::ConnectionSpec>& owner,
             const std::function<void(QSqlDatabase)>& work)
{
    if (!owner) {
        work(session);
        return;
    }
    const QString name = QStringLiteral("bench_shop_owner");
    {
        QSqlDatabase conn = db::openConnection(*owner, name);
        schema::privileges::actAsOwner(conn);
        work(conn);
        conn.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void ownerExec(QSqlDatabase session, const std::optional<db::ConnectionSpec>& owner, const QString& sql)
{
    asOwner(session, owner, [&](QSqlDatabase conn) { db::execDirect(conn, sql); });
}

// A series' counter set back to what it held before the run (none: its row deleted). A server
// lets no login move a counter backwards: there the owner does it.
void counterBack(const Context& c, const QString& company, const QString& year, const QString& series,
                 const QVariant& value)
{
    asOwner(c.conn, c.owner, [&](QSqlDatabase conn) {
        if (value.isValid())
            db::Query(conn, QStringLiteral("UPDATE Contoare SET ultim=? WHERE societate=? AND ex_fin=? AND serie=?"))
                .exec({value, company, year, series});
        else
            db::Query(conn, QStringLiteral("DELETE FROM Contoare WHERE societate=? AND ex_fin=? AND serie=?"))
                .exec({company, year, series});
    });
}

// No scope of the generator holds a register as long as the goal names: one of its own, made,
// analysed, scrolled and taken away again. Analysed, because a planner that knows nothing of the
// scope picks any index of the company and year and sorts.
class ExtraRegister {
public:
    ExtraRegister(const Context& c, const std::optional<db::ConnectionSpec>& owner, int rows)
        : c_(c), owner_(owner), scope_{QStringLiteral("99"), c.scope.year}
    {
        if (one(c.conn, QStringLiteral("SELECT COUNT(*) FROM RClienti WHERE societate=?"), {scope_.company}).toLongLong() > 0)
            throw Failure{QStringLiteral("company %1 holds clients already").arg(scope_.company)};
        std::fprintf(stderr, "inserting a register of %d clients...\n", rows);
        made_ = true;
        db::Transaction tx(c.conn);
        shopdata::insertRegister(c.conn, shopdata::Register::Clients, scope_.company, scope_.year, rows);
        tx.commit();
        analyse(QStringLiteral("ANALYZE RClienti"));
    }
    ~ExtraRegister()
    {
        if (!made_) return;
        try {
            db::Query(c_.conn, QStringLiteral("DELETE FROM RClienti WHERE societate=? AND ex_fin=?")).exec({scope_.company, scope_.year});
            analyse(owner_ ? QStringLiteral("VACUUM ANALYZE RClienti") : QStringLiteral("ANALYZE RClienti"));
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "bench_shop: could not take away company %s's clients: %s\n", qPrintable(scope_.company),
                         qPrintable(e.text()));
        }
    }
    ExtraRegister(const ExtraRegister&) = delete;
    ExtraRegister& operator=(const ExtraRegister&) = delete;
    const crm::Scope& scope() const { return scope_; }

private:
    void analyse(const QString& sql) { ownerExec(c_.conn, owner_, sql); }

    const Context& c_;
    std::optional<db::ConnectionSpec> owner_;
    crm::Scope scope_;
    bool made_ = false;
};

void longRegister(const Context& c, const Options& o, const std::optional<db::ConnectionSpec>& owner, Report& r)
{
    if (o.registerRows <= 0) return;
    const ExtraRegister extra(c, owner, o.registerRows);
    scrollTable(r, QStringLiteral("Scrolling a register of %1 clients to the end (company %2, year %3; median of %4 "
                                  "rounds after a warm-up)")
                       .arg(count(o.registerRows), extra.scope().company, extra.scope().year)
                       .arg(o.scrollRounds));
    scrollRow(c.conn, QStringLiteral("clients grid, by name"),
              crm::gridStatement(crm::Kind::Client, extra.scope(), QString(), QString(), true), o.scrollRounds, r);
    scrollRow(c.conn, QStringLiteral("clients grid, by code"),
              crm::gridStatement(crm::Kind::Client, extra.scope(), QString(), QStringLiteral("client"), true),
              o.scrollRounds, r);
}

// ---- saves ------------------------------------------------------------------------------------

struct SaveTimes {
    Samples ours;
    std::vector<double> raw;
    Seen statement;  // the one run raw
};

// The first statement the save sent that starts with `head`.
Seen pick(const std::vector<Seen>& seen, const QString& head)
{
    for (const Seen& s : seen)
        if (s.sql.startsWith(head)) return s;
    throw Failure{QStringLiteral("the save sent no ") + head};
}

// The statement alone, committed by itself.
double rawWrite(QSqlDatabase conn, const Seen& s)
{
    QElapsedTimer t;
    t.start();
    runRaw(conn, s);
    return msSince(t);
}

void saveRow(Report& r, const QString& what, const SaveTimes& t)
{
    const double med = median(t.ours.with);
    r.paired(t.ours);
    r.row({what, count(qint64(t.ours.with.size())), ms(med), ms(maxOf(t.ours.with)), ms(median(t.raw)), ms(maxOf(t.raw))},
          QStringLiteral("median < %1 ms").arg(kSaveMs), med < kSaveMs,
          QStringLiteral("%1: median %2 ms, max %3 ms").arg(what, ms(med), ms(maxOf(t.ours.with))), {t.statement});
}

values::Record newParty(const Context& c, int i)
{
    values::Record f;
    f.insert(QStringLiteral("denumire"), QStringLiteral("SC Proba Masurare %1 SRL").arg(i));
    f.insert(QStringLiteral("adresa"), QStringLiteral("Str. Morii nr. %1").arg(i % 90 + 1));
    f.insert(QStringLiteral("localitate"), QStringLiteral("Ploiești"));
    f.insert(QStringLiteral("judet_sector"), QStringLiteral("Prahova"));
    f.insert(QStringLiteral("tara"), QStringLiteral("România"));
    f.insert(QStringLiteral("telefon1"), QStringLiteral("0244%1").arg(100000 + i));
    f.insert(QStringLiteral("email"), QStringLiteral("office%1@proba.ro").arg(i));
    f.insert(QStringLiteral("persoana_legatura"), QStringLiteral("Ion Popescu"));
    f.insert(QStringLiteral("agent"), c.agentCode.isEmpty() ? crm::kNoAgent : c.agentCode);
    f.insert(QStringLiteral("data_eliberarii"), c.today);
    f.insert(QStringLiteral("comision"), 0.0);
    // What the register's window puts in a new record.
    for (const QString& column : schema::serverrules::supervisorColumns())
        f.insert(column, schema::serverrules::newRecordValue(column));
    return f;
}

documents::Header newDocument(documents::Side side, int i)
{
    const Busiest& b = busiest();
    const technologies::ShopJob& job = b.registration->shop.jobs.front();
    documents::Header h;
    h.fields = {{"denumire", QStringLiteral("%1 proba %2").arg(job.name).arg(i)}, {"cantitate", 1000 + i},
                {"culori", job.colours}, {"suport", job.support}, {"dim_suport_brut", job.raw},
                {"dim_suport_finit", job.finished}, {"mostra", "0"}, {"pozitionare", "0"},
                {"tehnologie", b.technology->name}, {"diverse", "0"},
                {"termen", QVariant(QMetaType(QMetaType::QDate))}, {"inregistrat", "1"}, {"validare_com", "0"}};
    if (side == documents::Side::Order) {
        h.fields.insert({{"reclam", "0"}, {"data_livrare", QVariant(QMetaType(QMetaType::QDate))}, {"de_facturat", "N"},
                         {"validare_des", "0"}, {"validare_exe", "0"}});
        h.supplement = {{"soc_fact", "1"}, {"print_martor", "0"}, {"de_executat", "D"}};
    }
    return h;
}

// New offers and orders of the client with the most contacts, and an update of a loaded one;
// raw: the header's INSERT under a number of its own, or its UPDATE. Taken away again at the
// end, the counters set back.
void documentSaves(const Context& c, const Options& o, Report& r, int& serial)
{
    using documents::Side;
    QSqlDatabase conn = c.conn;
    const QString company = c.scope.company, year = c.scope.year;
    std::vector<std::pair<Side, documents::DocumentKey>> made;
    documents::DocumentKey firstOrder;
    std::vector<std::pair<Side, QVariant>> counters;
    for (Side side : {Side::Offer, Side::Order})
        counters.emplace_back(side, one(conn, QStringLiteral("SELECT ultim FROM Contoare WHERE societate=? AND ex_fin=? AND serie=?"),
                                        {company, year, documents::headerTable(side)}));
    auto cleanUp = [&] {
        for (const auto& [side, key] : made) documents::deleteDocument(conn, side, key);
        // A counter the first save made goes with it.
        for (const auto& [side, value] : counters) counterBack(c, company, year, documents::headerTable(side), value);
    };
    const QDate day = c.today.addDays(1);  // a day of its own, so the raw rows collide with nothing
    try {
        for (Side side : {Side::Offer, Side::Order}) {
            const QString table = documents::headerTable(side);
            SaveTimes t;
            {
                Watch w;
                made.emplace_back(side, documents::insertDocument(conn, side, c.scope, day, c.contactOwner.client, kAdmin,
                                                                  newDocument(side, ++serial)).key);
                if (side == Side::Order) firstOrder = made.back().second;
                t.statement = pick(w.seen, QStringLiteral("INSERT INTO %1 ").arg(table));
            }
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    const documents::Header h = newDocument(side, ++serial);
                    return timed([&] {
                        made.emplace_back(side, documents::insertDocument(conn, side, c.scope, day, c.contactOwner.client,
                                                                          kAdmin, h).key);
                    });
                });
                Seen raw = t.statement;
                raw.values[4] = 900000000 + serial;
                made.emplace_back(side, documents::DocumentKey{company, year, day, raw.values[4].toLongLong()});
                const double rawTime = rawWrite(conn, raw);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            saveRow(r, side == Side::Offer ? QStringLiteral("new offer (documents::insertDocument)")
                                           : QStringLiteral("new order (documents::insertDocument)"),
                    t);
        }
        // The order saved first, loaded and saved again as the register does.
        {
            const documents::DocumentKey key = firstOrder;
            SaveTimes t;
            {
                Watch w;
                documents::updateDocument(conn, Side::Order, key, *documents::loadDocument(conn, Side::Order, key),
                                          newDocument(Side::Order, ++serial));
                t.statement = pick(w.seen, QStringLiteral("UPDATE Comenzi SET denumire="));
            }
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    const std::optional<values::Record> loaded = documents::loadDocument(conn, Side::Order, key);
                    const documents::Header h = newDocument(Side::Order, ++serial);
                    return timed([&] { documents::updateDocument(conn, Side::Order, key, *loaded, h); });
                });
                const double rawTime = rawWrite(conn, t.statement);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            saveRow(r, QStringLiteral("update of a loaded order (documents::updateDocument)"), t);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

void saves(const Context& c, const Options& o, Report& r)
{
    QSqlDatabase conn = c.conn;
    const QString company = c.scope.company, year = c.scope.year;
    r.table(QStringLiteral("Saves, each in its own transaction (%1 after a warm-up)").arg(o.saves),
            {QStringLiteral("save"), QStringLiteral("saves"), QStringLiteral("ours median ms"), QStringLiteral("ours max ms"),
             QStringLiteral("raw median ms"), QStringLiteral("raw max ms"), QStringLiteral("goal")});

    // What the saves add is taken away again at the end, the counters set back.
    auto counter = [&](const QString& series) {
        return one(conn, QStringLiteral("SELECT ultim FROM Contoare WHERE societate=? AND ex_fin=? AND serie=?"),
                   {company, year, series});
    };
    const QVariant clientCounter = counter(QStringLiteral("RClienti"));
    const QVariant prospectCounter = counter(QStringLiteral("RProspecti"));
    QStringList madeClients, madeProspects;
    std::vector<contacts::ContactKey> madeContacts;
    std::vector<QVariantList> rawContacts;
    const std::optional<values::Record> original =
        crm::loadRecord(conn, crm::Kind::Client, c.scope, c.contactOwner.client);
    if (!original) throw Failure{QStringLiteral("client %1 is gone").arg(c.contactOwner.client)};

    auto cleanUp = [&] {
        db::Transaction tx(conn);
        for (const auto& [table, codes] : {std::pair{QStringLiteral("RClienti"), &madeClients},
                                           std::pair{QStringLiteral("RProspecti"), &madeProspects}}) {
            db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE societate=? AND ex_fin=? AND client=?").arg(table));
            for (const QString& code : *codes) del.exec({company, year, code});
        }
        db::Query del(conn, QStringLiteral("DELETE FROM RContacte WHERE societate=? AND ex_fin=? AND agent=? AND client=? "
                                           "AND data_crt=? AND nr_crt=?"));
        for (const contacts::ContactKey& k : madeContacts)
            del.exec({company, year, k.owner.agent, k.owner.client, k.day, k.number});
        for (const QVariantList& k : rawContacts) del.exec({k[0], k[1], k[2], k[3], k[4], k[5]});
        for (const auto& [series, value] : {std::pair{QStringLiteral("RClienti"), clientCounter},
                                            std::pair{QStringLiteral("RProspecti"), prospectCounter}})
            if (value.isValid()) counterBack(c, company, year, series, value);
        // The updated client gets its loaded columns back.
        QStringList sets;
        QVariantList values;
        for (auto it = original->cbegin(); it != original->cend(); ++it) {
            if (it.key() == QLatin1String("client")) continue;
            sets << it.key() + QStringLiteral("=?");
            values << it.value();
        }
        db::Query upd(conn, QStringLiteral("UPDATE RClienti SET %1 WHERE societate=? AND ex_fin=? AND client=?")
                                .arg(sets.join(QStringLiteral(", "))));
        int at = 0;
        for (const QVariant& v : values) upd.bind(at++, v);
        upd.bind(at, company);
        upd.bind(at + 1, year);
        upd.bind(at + 2, c.contactOwner.client);
        upd.run();
        tx.commit();
    };

    int serial = 0;
    try {
        // A new client or prospect; raw: its INSERT under a code of its own.
        for (const crm::Kind kind : {crm::Kind::Client, crm::Kind::Prospect}) {
            QStringList& made = kind == crm::Kind::Client ? madeClients : madeProspects;
            const QString table = crm::tableOf(kind);
            SaveTimes t;
            {
                Watch w;
                made << crm::insertRecord(conn, kind, c.scope, newParty(c, ++serial), c.today);
                t.statement = pick(w.seen, QStringLiteral("INSERT INTO ") + table);
            }
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    const values::Record fields = newParty(c, ++serial);
                    return timed([&] { made << crm::insertRecord(conn, kind, c.scope, fields, c.today); });
                });
                Seen raw = t.statement;
                raw.values[2] = QStringLiteral("B%1").arg(serial);
                made << raw.values[2].toString();
                const double rawTime = rawWrite(conn, raw);
                if (i == 0) continue;  // the raw side's warm-up
                t.raw.push_back(rawTime);
            }
            saveRow(r, kind == crm::Kind::Client ? QStringLiteral("new client (crm::insertRecord)")
                                                 : QStringLiteral("new prospect (crm::insertRecord)"),
                    t);
        }

        // An update of the loaded client; raw: its UPDATE.
        {
            SaveTimes t;
            values::Record loaded = *original;
            auto change = [&](int i) {
                values::Record fields = loaded;
                fields.remove(QStringLiteral("client"));
                fields.insert(QStringLiteral("diverse"), QStringLiteral("Revenire dupa oferta, pasul %1").arg(i));
                fields.insert(QStringLiteral("telefon2"), QStringLiteral("0722%1").arg(100000 + i));
                return fields;
            };
            {
                Watch w;
                const values::Record fields = change(++serial);
                crm::updateRecord(conn, crm::Kind::Client, c.scope, c.contactOwner.client, fields, loaded, c.today);
                t.statement = pick(w.seen, QStringLiteral("UPDATE RClienti SET denumire="));
            }
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    // The window loads the record before the user changes it.
                    loaded = *crm::loadRecord(conn, crm::Kind::Client, c.scope, c.contactOwner.client);
                    const values::Record fields = change(++serial);
                    return timed([&] {
                        crm::updateRecord(conn, crm::Kind::Client, c.scope, c.contactOwner.client, fields, loaded, c.today);
                    });
                });
                const double rawTime = rawWrite(conn, t.statement);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            saveRow(r, QStringLiteral("update of a loaded client (crm::updateRecord)"), t);
        }

        // A new contact of the client with the most; raw: its INSERT under a number of its own.
        {
            SaveTimes t;
            auto texts = [&](int i) {
                contacts::ContactTexts x;
                x.day = core::dateToText(c.today);
                x.type = QStringLiteral("1");
                x.notes = QStringLiteral("Discutie despre oferta %1").arg(i);
                x.nextDay = core::dateToText(c.today.addDays(7));
                x.nextType = QStringLiteral("1");
                x.nextNotes = QStringLiteral("Revenire telefonica");
                return x;
            };
            {
                Watch w;
                madeContacts.push_back(contacts::insertContact(conn, contacts::Party::Client, c.contactOwner, texts(++serial)));
                t.statement = pick(w.seen, QStringLiteral("INSERT INTO RContacte "));
            }
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    const contacts::ContactTexts x = texts(++serial);
                    return timed([&] {
                        madeContacts.push_back(contacts::insertContact(conn, contacts::Party::Client, c.contactOwner, x));
                    });
                });
                Seen raw = t.statement;
                // Tomorrow holds no contact yet, and the rule numbers today's: the raw rows do not
                // move its numbers.
                raw.values[4] = c.today.addDays(1);
                raw.values[5] = i + 1;
                rawContacts.push_back(raw.values.mid(0, 6));
                const double rawTime = rawWrite(conn, raw);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            saveRow(r, QStringLiteral("new contact (contacts::insertContact)"), t);
        }
        documentSaves(c, o, r, serial);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    r.note(QStringLiteral("Ours: the rule function, its transaction included. Raw: the INSERT or UPDATE it sent, alone, "
                          "committed by itself. The updated client and the contacts' client is %1 (%2 contacts "
                          "of agent %3 in the scope). What the saves added is deleted at the end and the counters set back.")
               .arg(c.contactOwner.client)
               .arg(c.ownerContacts)
               .arg(c.contactOwner.agent));
}

// ---- lists ------------------------------------------------------------------------------------

void lists(const Context& c, const Options& o, Report& r)
{
    r.table(QStringLiteral("Lists (median of %1 rounds after a warm-up)").arg(o.rounds),
            {QStringLiteral("list"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("goal")});
    auto report = [&](const QString& what, const Path& path) {
        const Timed t = timePath(c.conn, path, o.rounds);
        r.paired(t.rounds);
        r.row({what, count(t.rows), QString::number(t.statements.size()), ms(t.ours), ms(t.raw)},
              QStringLiteral("< %1 ms").arg(kListMs), t.ours < kListMs,
              QStringLiteral("%1: %2 ms, raw %3 ms").arg(what, ms(t.ours), ms(t.raw)), t.statements);
    };
    report(QStringLiteral("statement of client %1, %2 to %3")
               .arg(c.statementClient, core::dateToText(c.statementStart), core::dateToText(c.today)),
           [&] {
               // The window's first pages and its totals.
               const std::optional<crm::StatementLists> lists =
                   crm::statementLists(c.scope.company, c.statementClient, c.statementStart, c.today);
               crm::statementTotals(c.conn, c.scope.company, c.statementClient, c.statementStart, c.today);
               int rows = 0;
               for (const views::ViewQuery* q : {&lists->orders, &lists->invoices, &lists->payments}) {
                   views::ViewModel m;
                   m.load(c.conn, *q, {}, c.today);
                   rows += m.rowCount();
               }
               return rows;
           });
}

// ---- production tracking ------------------------------------------------------------------------

// A figure of the production office at 50,000 clients within this many times its figure at 1,000,
// judged across runs from the figures each run prints plainly: the queues hold the orders in
// flight and the lists one year's, so ten shop-years cost what one does.
constexpr double kShopGrowth = 3;

// A goal of the office's paths, judged also across sizes.
QString acrossSizes(const QString& goal)
{
    return goal + QStringLiteral("; at 50,000 clients ≤ %1× at 1,000 (across runs)").arg(kShopGrowth);
}

// A first page or a load beside its raw, in the tables of the production and invoicing offices.
void ratioRow(Report& r, const QString& what, const Timed& t)
{
    const double ratio = t.raw > 0 ? t.ours / t.raw : 0;
    r.paired(t.rounds);
    r.row({what, count(t.rows), QString::number(t.statements.size()), ms(t.ours), ms(t.raw), QString::number(ratio, 'f', 2)},
          acrossSizes(QStringLiteral("ours ≤ %1× raw").arg(kFirstRowsRatio)), ratio <= kFirstRowsRatio,
          QStringLiteral("%1: %2 ms, raw %3 ms (%4×)").arg(what, ms(t.ours), ms(t.raw)).arg(ratio, 0, 'f', 2), t.statements);
    r.plain(QStringLiteral("%1: %2 ms (raw %3 ms), %4 rows").arg(what, ms(t.ours), ms(t.raw), count(t.rows)));
}

// A list's first page sorted by a click on each header that sorts (column and caption), ascending
// as the first click sorts: one row giving the slowest and the highest ratio to raw.
void sortedRow(Report& r, QSqlDatabase conn, const QString& name, const std::vector<std::pair<int, QString>>& columns,
               const std::function<Path(int)>& pathOf, int rounds)
{
    double highest = 0, slowest = 0;
    QString highestAt, slowestAt;
    QStringList missed;
    std::vector<Seen> worst;
    int rows = 0;
    for (const auto& [col, caption] : columns) {
        const Timed t = timePath(conn, pathOf(col), rounds);
        const double ratio = t.raw > 0 ? t.ours / t.raw : 0;
        rows = t.rows;
        if (ratio > kFirstRowsRatio) missed << QStringLiteral("\"%1\" %2 ms, raw %3 ms").arg(caption, ms(t.ours), ms(t.raw));
        if (ratio >= highest) {
            highest = ratio;
            highestAt = QStringLiteral("\"%1\", %2 / %3 ms").arg(caption, ms(t.ours), ms(t.raw));
            worst = t.statements;
        }
        if (t.ours >= slowest) {
            slowest = t.ours;
            slowestAt = QStringLiteral("\"%1\", %2 ms (raw %3 ms)").arg(caption, ms(t.ours), ms(t.raw));
        }
    }
    const QString what = QStringLiteral("%1, sorted by a header click (%2 columns)").arg(name).arg(columns.size());
    r.row({what, count(rows), QStringLiteral("1"), QStringLiteral("slowest: ") + slowestAt, QStringLiteral("–"),
           QStringLiteral("highest %1 (%2)").arg(highest, 0, 'f', 2).arg(highestAt)},
          acrossSizes(QStringLiteral("ours ≤ %1× raw").arg(kFirstRowsRatio)), missed.isEmpty(),
          QStringLiteral("%1: %2").arg(what, missed.join(QStringLiteral("; "))), worst);
    r.plain(QStringLiteral("%1: slowest %2; ours/raw at most %3").arg(what, slowestAt).arg(highest, 0, 'f', 2));
}

// A save timed over rounds beside its raw, in the tables of the production and invoicing offices.
void officeSaveRow(Report& r, const QString& what, const SaveTimes& t, qint64 statements, const std::vector<Seen>& shown)
{
    const double med = median(t.ours.with), rawMed = median(t.raw);
    r.paired(t.ours);
    r.row({what, count(qint64(t.ours.with.size())), QString::number(statements),
           QStringLiteral("%1 (max %2)").arg(ms(med), ms(maxOf(t.ours.with))), ms(rawMed),
           rawMed > 0 ? QString::number(med / rawMed, 'f', 2) : QStringLiteral("–")},
          acrossSizes(QStringLiteral("median < %1 ms").arg(kSaveMs)), med < kSaveMs,
          QStringLiteral("%1: median %2 ms, max %3 ms").arg(what, ms(med), ms(maxOf(t.ours.with))), shown);
    r.plain(QStringLiteral("%1: median %2 ms (raw %3 ms), %4 statements").arg(what, ms(med), ms(rawMed)).arg(statements));
}

// The production window's company and year: ADMIN's production settings (PSetari), as the window
// reads them when it opens.
crm::Scope productionScope(const Context& c)
{
    db::Query q(c.conn, QStringLiteral("SELECT societate, ex_fin FROM PSetari WHERE utiliz=?"));
    if (q.exec({kAdmin}).next() && !q.text(0).trimmed().isEmpty()) return {q.text(0).trimmed(), q.text(1).trimmed()};
    return c.scope;
}

// The newest document of the scope, of the side, with rows of exactly two technologies.
std::optional<documents::DocumentKey> twoTechnologies(const Context& c, const crm::Scope& scope, documents::Side side)
{
    QStringList keys;
    QVariantList values;
    for (const documents::Technology& t : documents::technologies()) {
        keys << QStringLiteral("SELECT data_com, nr_com FROM %1 WHERE societate=? AND ex_fin=?").arg(documents::rowTable(side, t));
        values << scope.company << scope.year;
    }
    db::Query q(c.conn, QStringLiteral("SELECT K.data_com, K.nr_com FROM (%1) K GROUP BY K.data_com, K.nr_com "
                                       "HAVING COUNT(*) = 2 ORDER BY K.data_com DESC, K.nr_com DESC LIMIT 1")
                            .arg(keys.join(QStringLiteral(" UNION ALL "))));
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    if (!q.run().next()) return std::nullopt;
    return documents::DocumentKey{scope.company, scope.year, core::dateOf(q.value(0)), q.value(1).toLongLong()};
}

// The production office's paths as frmExecutie and the generation dialogs call them: each queue's
// first page (the window's model over production::queueStatement), newest first and sorted by a
// click on each header that sorts; the order of each queue's first row loaded
// (production::loadOrder: header, technologies for LVTeh, author); both progress saves on it
// (production::saveProgress); an order generated from an offer and from an order of two
// technologies each (production::generateOrder). Saves and generations are taken away again at the
// end, the orders' columns and the counter set back.
void productionPaths(const Context& c, const Options& o, Report& r)
{
    using production::Queue;
    using documents::Side;
    QSqlDatabase conn = c.conn;
    const crm::Scope scope = productionScope(c);
    const QString company = scope.company;
    r.table(QStringLiteral("Production tracking, company %1 (median of %2 rounds after a warm-up; saves and generations "
                           "%3 each)")
                .arg(company)
                .arg(o.rounds)
                .arg(o.saves),
            {QStringLiteral("path"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("goal")});

    // The queues' first pages, and the key of each one's first row.
    db::KeysetModel grid;
    auto queuePath = [&](Queue queue, int column) -> Path {
        return [&grid, conn, queue, company, column] {
            grid.setStatement(production::queueStatement(queue, company, column, true, db::dialect::engineOf(conn)), conn);
            return grid.rowCount();
        };
    };
    std::map<Queue, documents::DocumentKey> first;
    for (const Queue queue : {Queue::Design, Queue::Production}) {
        const QString name = queue == Queue::Design ? QStringLiteral("design queue") : QStringLiteral("production queue");
        ratioRow(r, QStringLiteral("%1, newest first").arg(name), timePath(conn, queuePath(queue, -1), o.rounds));
        queuePath(queue, -1)();
        if (grid.rowCount() > 0)
            first[queue] = production::keyOfQueueRow(company, grid.value(0, 0), grid.value(0, 1),
                                                     grid.value(0, production::queueYearColumn(queue)));
        // Every column whose header sorts, ascending as the first click sorts: one row of the table.
        const std::vector<production::QueueColumn>& columns = production::queueColumns(queue);
        std::vector<std::pair<int, QString>> sorting;
        for (int col = 0; col < int(columns.size()); ++col)
            if (production::headerSorts(queue, col)) sorting.emplace_back(col, columns[size_t(col)].caption.trimmed());
        sortedRow(r, conn, name, sorting, [&](int col) { return queuePath(queue, col); }, o.rounds);
    }
    grid.clear();

    // An order loaded from each queue, as a click on its first row loads it.
    for (const auto& [queue, key] : first) {
        const QString what = QStringLiteral("order %1/%2 loaded from the %3 queue (header, LVTeh, author)")
                                 .arg(key.number)
                                 .arg(core::dateToText(key.date), queue == Queue::Design ? QStringLiteral("design")
                                                                                         : QStringLiteral("production"));
        ratioRow(r, what, timePath(conn, [&conn, key = key] {
                     const std::optional<production::LoadedOrder> order = production::loadOrder(conn, key);
                     if (!order) throw Failure{QStringLiteral("order %1 is gone").arg(key.number)};
                     return int(order->technologies.size());
                 }, o.rounds));
    }

    // Both progress saves on that order, loaded again before each as the window loads it; the
    // start day typed turns between two days, so every save changes its row. Raw: its UPDATE.
    for (const auto& [queue, key] : first) {
        const production::Mode mode = queue == Queue::Design ? production::Mode::Design : production::Mode::Production;
        const QStringList columns = production::progressColumns(mode);
        const std::optional<production::LoadedOrder> original = production::loadOrder(conn, key);
        if (!original) throw Failure{QStringLiteral("order %1 is gone").arg(key.number)};
        auto typed = [&](int i) {
            production::TypedProgress p;
            p.start = core::dateToText(c.today.addDays(-(i % 2)));
            p.done = false;
            if (mode == production::Mode::Design)
                p.designFile = values::toText(*schema::table(QStringLiteral("Comenzi"))->column(QStringLiteral("fisier_design")),
                                               original->header.value(QStringLiteral("fisier_design")));
            return p;
        };
        auto restore = [&] {
            db::Transaction tx(conn);
            QStringList sets;
            for (const QString& col : columns) sets << col + QStringLiteral("=?");
            db::Query upd(conn, QStringLiteral("UPDATE Comenzi SET %1 WHERE %2").arg(sets.join(QStringLiteral(", ")), documents::kKeyWhere));
            int at = 0;
            for (const QString& col : columns) upd.bind(at++, original->header.value(col));
            documents::bindKey(upd, at, key);
            upd.run();
            tx.commit();
        };
        SaveTimes t;
        int statements = 0;
        try {
            {
                Watch w;
                production::saveProgress(conn, mode, key, original->header, typed(1), kAdmin);
                statements = int(w.seen.size());
                t.statement = pick(w.seen, QStringLiteral("UPDATE Comenzi SET "));
            }
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    const std::optional<production::LoadedOrder> loaded = production::loadOrder(conn, key);
                    const production::TypedProgress p = typed(i);
                    return timed([&] { production::saveProgress(conn, mode, key, loaded->header, p, kAdmin); });
                });
                const double rawTime = rawWrite(conn, t.statement);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
        const QString what = QStringLiteral("%1 save of order %2 (production::saveProgress)")
                                 .arg(mode == production::Mode::Design ? QStringLiteral("design") : QStringLiteral("production"))
                                 .arg(key.number);
        officeSaveRow(r, what, t, statements, {t.statement});
    }

    // Generation from an offer and from an order of two technologies each, dated the latest
    // document's day. Raw: the statements it sent, in one transaction, the new order under a
    // number of its own and the counter written with the number just taken.
    const QVariant counter = one(conn, QStringLiteral("SELECT ultim FROM Contoare WHERE societate=? AND ex_fin=? AND serie=?"),
                                 {company, scope.year, documents::headerTable(Side::Order)});
    std::vector<documents::DocumentKey> made;
    auto cleanUp = [&] {
        for (const documents::DocumentKey& key : made) documents::deleteDocument(conn, Side::Order, key);
        counterBack(c, company, scope.year, documents::headerTable(Side::Order), counter);
    };
    QStringList noSource;
    qint64 serial = 0;
    // Both sources found before anything is generated: an order made here is none.
    const std::map<Side, std::optional<documents::DocumentKey>> sources{
        {Side::Offer, twoTechnologies(c, scope, Side::Offer)}, {Side::Order, twoTechnologies(c, scope, Side::Order)}};
    try {
        for (const Side from : {Side::Offer, Side::Order}) {
            const QString sideWord = from == Side::Offer ? QStringLiteral("offer") : QStringLiteral("order");
            const std::optional<documents::DocumentKey> source = sources.at(from);
            if (!source) {
                noSource << sideWord;
                continue;
            }
            std::vector<Seen> sent;
            documents::DocumentKey warm;
            {
                Watch w;
                warm = production::generateOrder(conn, from, *source, c.today);
                made.push_back(warm);
                sent = std::move(w.seen);
            }
            // The raw run of a round: the new order's number in the copies, the counter's number.
            auto rawRound = [&](qint64 taken) {
                std::vector<Seen> raw;
                const qint64 own = 900000000 + ++serial;
                for (Seen s : sent) {
                    if (s.sql.startsWith(QLatin1String("UPDATE Contoare SET ultim=?"))) {
                        s.values[0] = taken;
                    } else if (s.sql.startsWith(QLatin1String("INSERT INTO Comenzi"))) {
                        // The target key comes first, the source's last (four values).
                        for (qsizetype i = 0; i + 4 < s.values.size(); ++i)
                            if (s.values[i].toLongLong() == warm.number && s.values[i].toString() == QString::number(warm.number))
                                s.values[i] = own;
                    } else if (s.sql.startsWith(QLatin1String("INSERT INTO Contoare"))) {
                        continue;
                    }
                    raw.push_back(std::move(s));
                }
                made.push_back({company, scope.year, c.today, own});
                QElapsedTimer e;
                e.start();
                if (!conn.transaction()) throw Failure{QStringLiteral("raw: no transaction")};
                for (const Seen& s : raw) runRaw(conn, s);
                if (!conn.commit()) throw Failure{QStringLiteral("raw: commit failed")};
                return msSince(e);
            };
            SaveTimes t;
            for (int i = 0; i <= o.saves; ++i) {
                documents::DocumentKey key;
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    const double ms = timed([&] { key = production::generateOrder(conn, from, *source, c.today); });
                    made.push_back(key);
                    return ms;
                });
                const double rawTime = rawRound(key.number);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            const qint64 copied = one(conn, QStringLiteral("SELECT COUNT(*) FROM Comenzi WHERE societate=? AND ex_fin=? AND "
                                                           "data_com=? AND nr_com=?"),
                                      {company, scope.year, c.today, made.back().number})
                                      .toLongLong();
            if (copied != 1) throw Failure{QStringLiteral("the raw copy of the %1 wrote no order").arg(sideWord)};
            const QString what = QStringLiteral("order generated from %1 %2 of 2 technologies (production::generateOrder)")
                                     .arg(sideWord)
                                     .arg(source->number);
            officeSaveRow(r, what, t, qint64(sent.size()), sent);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    r.note(QStringLiteral(
        "Queues: the window's model (db::KeysetModel) set on production::queueStatement for company %1, until it has "
        "its first page; sorted: each column whose header sorts, ascending as the first click sorts it, the row "
        "giving the slowest and the highest ratio. Loads: production::loadOrder on the first row of each queue (the "
        "header with its second row, the technologies the window lists in LVTeh, the author's name). Saves: "
        "production::saveProgress on that order, loaded again before each save (not timed), the start day typed "
        "turning between two days, the order's columns set back at the end; raw: its UPDATE alone. Generation: "
        "production::generateOrder from the newest offer and order of year %2 with rows of two technologies, dated "
        "%3; raw: the statements it sent in one transaction, the copy under a number of its own. The orders made "
        "are deleted and the counter set back at the end.%4")
                .arg(company, scope.year, core::dateToText(c.today))
                .arg(noSource.isEmpty() ? QString()
                                        : QStringLiteral(" No document of two technologies: ") +
                                              noSource.join(QStringLiteral(", ")) + QStringLiteral(".")));
}

// ---- order invoicing ----------------------------------------------------------------------------

// An invoice taken away through the rule, as "Stergere" takes it: its lines and links go, its
// orders back to "N". Nothing when it is gone.
void removeInvoice(QSqlDatabase conn, const invoicing::InvoiceKey& key)
{
    if (const std::optional<invoicing::LoadedInvoice> loaded = invoicing::loadInvoice(conn, key))
        invoicing::deleteInvoice(conn, *loaded);
}

// The writes among the statements a save sent, run again in one transaction.
double rawWrites(QSqlDatabase conn, const std::vector<Seen>& sent)
{
    QElapsedTimer e;
    e.start();
    if (!conn.transaction()) throw Failure{QStringLiteral("raw: no transaction")};
    for (const Seen& s : sent)
        if (s.sql.startsWith(QLatin1String("UPDATE "))) runRaw(conn, s);
    if (!conn.commit()) throw Failure{QStringLiteral("raw: commit failed")};
    return msSince(e);
}

// The invoicing office's paths as its windows call them, in ADMIN's company and year (RSetari, as
// the windows read it when they open): the first pages of "Nefacturate" (frmUrmComenzi,
// invoicing::orderListStatement) and "Netiparite" (frmFacturare, invoicing::printListStatement)
// on the windows' model, newest first and sorted by a click on each header; the first order of
// "Nefacturate" picked as a click picks it (its client, billing company, series, proposed number
// and invoices); an invoice of two orders of one client (invoicing::addInvoice); a change of one
// of its lines (invoicing::saveLine) and of its date (invoicing::changeHeader); the unpaid view
// (frmFactNeincasate: its count and totals, its first page). Every invoice added is deleted through the rule
// (its orders back to "N") and the billing company's counters are set back at the end.
void invoicingPaths(const Context& c, const Options& o, Report& r)
{
    using invoicing::InvoiceKey;
    QSqlDatabase conn = c.conn;
    const QString company = c.scope.company, year = c.scope.year;
    r.table(QStringLiteral("Order invoicing, company %1, year %2 (median of %3 rounds after a warm-up; saves %4 each)")
                .arg(company, year)
                .arg(o.rounds)
                .arg(o.saves),
            {QStringLiteral("path"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("goal")});

    // The two lists' first pages, plain and sorted by each header.
    db::KeysetModel grid;
    const invoicing::OrderListScope orderScope{company, year, QString()};
    auto ordersPath = [&](int column) -> Path {
        return [&grid, conn, orderScope, column] {
            grid.setStatement(invoicing::orderListStatement(invoicing::OrderFilter::Uninvoiced, orderScope,
                                                            core::SortState{column, true}, db::dialect::engineOf(conn)),
                              conn);
            return grid.rowCount();
        };
    };
    auto printPath = [&](int column) -> Path {
        return [&grid, conn, company, year, column] {
            grid.setStatement(invoicing::printListStatement(company, year, invoicing::PrintFilter::NotPrinted, std::nullopt,
                                                            column, true, db::dialect::engineOf(conn)),
                              conn);
            return grid.rowCount();
        };
    };
    const QString orders = QStringLiteral("\"Nefacturate\" (frmUrmComenzi)");
    ratioRow(r, orders + QStringLiteral(", newest first"), timePath(conn, ordersPath(-1), o.rounds));
    std::optional<invoicing::DocumentKey> firstOrder;
    QString firstClient;
    ordersPath(-1)();
    if (grid.rowCount() > 0) {
        firstOrder = invoicing::keyOfOrderRow(company, grid.value(0, invoicing::kOrderNr), grid.value(0, invoicing::kOrderDate),
                                              grid.value(0, invoicing::kOrderYear));
        firstClient = grid.value(0, invoicing::kOrderClientCode).toString().trimmed();
    }
    std::vector<std::pair<int, QString>> sorting;
    for (int col = 0; col < invoicing::kOrderYear; ++col) sorting.emplace_back(col, invoicing::orderListHeaders()[col]);
    sortedRow(r, conn, orders, sorting, ordersPath, o.rounds);

    const QString printList = QStringLiteral("\"Netiparite\" (frmFacturare)");
    ratioRow(r, printList + QStringLiteral(", newest first"), timePath(conn, printPath(-1), o.rounds));
    sorting.clear();
    for (int col = 0; col < int(invoicing::printListColumns().size()); ++col)
        sorting.emplace_back(col, invoicing::printListColumns()[size_t(col)].caption);
    sortedRow(r, conn, printList, sorting, printPath, o.rounds);
    grid.clear();

    // The first order of "Nefacturate" picked: what the window reads for it.
    if (firstOrder) {
        const invoicing::DocumentKey key = *firstOrder;
        ratioRow(r,
                 QStringLiteral("order %1/%2 picked in \"Nefacturate\" (client, billing company, series, number, invoices)")
                     .arg(key.number)
                     .arg(core::dateToText(key.date)),
                 timePath(conn, [&conn, key, firstClient, year] {
                     const invoicing::PickedOrder p = invoicing::pickedOrder(conn, key, firstClient);
                     if (p.billingCompany != QLatin1String("0")) {
                         const QStringList series = invoicing::seriesOf(conn, p.billingCompany);
                         if (!series.isEmpty()) invoicing::proposedNumber(conn, p.billingCompany, series.first(), year);
                     }
                     return int(invoicing::invoicesOfOrder(conn, key).size());
                 }, o.rounds));
    }

    // The invoice of two orders: the two newest waiting for an invoice of the client who has the
    // most recent such pair, through the billing company of the first.
    invoicing::NewInvoice n;
    {
        db::Query q(conn, QStringLiteral("SELECT client FROM Comenzi WHERE societate=? AND de_facturat='D' AND factura='N' "
                                         "AND cantitate<>0 GROUP BY client HAVING COUNT(*) >= 2 "
                                         "ORDER BY MAX(data_com) DESC, client LIMIT 1"));
        if (q.exec({company}).next()) n.client = q.text(0).trimmed();
    }
    if (n.client.isEmpty()) {
        r.note(QStringLiteral("No client of company %1 has two orders waiting for an invoice: no invoice timed.").arg(company));
        return;
    }
    {
        db::Query q(conn, QStringLiteral("SELECT ex_fin, data_com, nr_com FROM Comenzi WHERE societate=? AND client=? AND "
                                         "de_facturat='D' AND factura='N' AND cantitate<>0 "
                                         "ORDER BY data_com DESC, nr_com DESC LIMIT 2"));
        q.exec({company, n.client});
        while (q.next())
            n.orders << invoicing::DocumentKey{company, q.text(0).trimmed(), core::dateOf(q.value(1)), q.value(2).toLongLong()};
    }
    const invoicing::PickedOrder picked = invoicing::pickedOrder(conn, n.orders.front(), n.client);
    n.company = company;
    n.year = year;
    n.date = c.today;
    n.due = c.today.addDays(30);
    n.billingCompany = picked.billingCompany;
    n.series = invoicing::seriesOf(conn, picked.billingCompany).value(0);
    n.commission = picked.commission;
    n.rate = QStringLiteral("1");
    n.vatRate = invoicing::userVatRate(conn, kAdmin);
    if (const std::optional<invoicing::UserMark> mark = invoicing::userMark(conn, company, year, kAdmin)) n.agent = mark->agent;

    // The billing company's counters, set back at the end; every invoice made, deleted.
    const QStringList counterColumns = {QStringLiteral("fact_nr_crt"), QStringLiteral("fact_nr_crt2"), QStringLiteral("fact_nr_crt3")};
    QVariantList counters;
    {
        db::Query q(conn, QStringLiteral("SELECT %1 FROM RSocietati WHERE societate=?").arg(counterColumns.join(QStringLiteral(", "))));
        if (!q.exec({n.billingCompany}).next()) throw Failure{QStringLiteral("no billing company %1").arg(n.billingCompany)};
        for (int i = 0; i < counterColumns.size(); ++i) counters << q.value(i);
    }
    std::vector<InvoiceKey> made;
    auto cleanUp = [&] {
        for (const InvoiceKey& key : made) removeInvoice(conn, key);
        db::Transaction tx(conn);
        QStringList sets;
        for (const QString& col : counterColumns) sets << col + QStringLiteral("=?");
        db::Query upd(conn, QStringLiteral("UPDATE RSocietati SET %1 WHERE societate=?").arg(sets.join(QStringLiteral(", "))));
        int at = 0;
        for (const QVariant& v : counters) upd.bind(at++, v);
        upd.bind(at, n.billingCompany).run();
        tx.commit();
    };
    const QString ordersNamed = QStringLiteral("%1/%2 and %3/%4")
                                    .arg(n.orders[0].number)
                                    .arg(core::dateToText(n.orders[0].date))
                                    .arg(n.orders.value(1).number)
                                    .arg(core::dateToText(n.orders.value(1).date));
    try {
        // Added: each round's invoice deleted before the next (not timed), then the statements it
        // sent run raw in one transaction under the number it was given, and deleted too.
        std::vector<Seen> sent;
        InvoiceKey warm;
        {
            Watch w;
            warm = invoicing::addInvoice(conn, n);
            made.push_back(warm);
            sent = std::move(w.seen);
        }
        removeInvoice(conn, warm);
        // Where the statements carry the invoice's number: after its series, in the invoice's
        // key; the counters, one past it.
        auto rawRound = [&](const InvoiceKey& given) {
            std::vector<Seen> raw;
            for (Seen s : sent) {
                const bool counter = s.sql.startsWith(QLatin1String("UPDATE RSocietati"));
                for (qsizetype i = 0; i < s.values.size(); ++i) {
                    const QVariant& v = s.values[i];
                    if (v.typeId() != QMetaType::QString) continue;
                    if (counter && v.toString() == QString::number(warm.number.toLongLong() + 1))
                        s.values[i] = QString::number(given.number.toLongLong() + 1);
                    else if (!counter && i > 0 && v.toString() == warm.number && s.values[i - 1].toString() == warm.series)
                        s.values[i] = given.number;
                }
                raw.push_back(std::move(s));
            }
            QElapsedTimer e;
            e.start();
            if (!conn.transaction()) throw Failure{QStringLiteral("raw: no transaction")};
            for (const Seen& s : raw) runRaw(conn, s);
            if (!conn.commit()) throw Failure{QStringLiteral("raw: commit failed")};
            const double taken = msSince(e);
            if (!invoicing::loadInvoice(conn, given)) throw Failure{QStringLiteral("the raw invoice was not written")};
            return taken;
        };
        SaveTimes t;
        for (int i = 0; i <= o.saves; ++i) {
            InvoiceKey key;
            timeRound(i == 0 ? nullptr : &t.ours, [&] {
                const double ms = timed([&] { key = invoicing::addInvoice(conn, n); });
                made.push_back(key);
                removeInvoice(conn, key);
                return ms;
            });
            const double rawTime = rawRound(key);
            removeInvoice(conn, key);
            if (i == 0) continue;
            t.raw.push_back(rawTime);
        }
        officeSaveRow(r, QStringLiteral("invoice of orders %1 of client %2 (invoicing::addInvoice)").arg(ordersNamed, n.client),
                      t, qint64(sent.size()), sent);

        // One invoice kept for the changes, loaded again before each as the window loads it
        // after a save. Each round changes it one way (timed) and raw sets it back with the
        // writes the rule sent for that way back.
        const InvoiceKey kept = invoicing::addInvoice(conn, n);
        made.push_back(kept);
        auto loaded = [&](const InvoiceKey& key) {
            std::optional<invoicing::LoadedInvoice> l = invoicing::loadInvoice(conn, key);
            if (!l) throw Failure{QStringLiteral("invoice %1 is gone").arg(key.number)};
            return *l;
        };
        auto changeRounds = [&](const QString& what, const std::function<void(const invoicing::LoadedInvoice&, bool)>& change,
                                const std::function<InvoiceKey(bool)>& keyAt) {
            std::vector<Seen> there, back;
            {
                Watch w;
                change(loaded(keyAt(false)), true);
                there = std::move(w.seen);
            }
            {
                Watch w;
                change(loaded(keyAt(true)), false);
                back = std::move(w.seen);
            }
            SaveTimes t;
            for (int i = 0; i <= o.saves; ++i) {
                // A paired round changes it again in the other mode: set back through the rule first.
                bool changed = false;
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    if (changed) change(loaded(keyAt(true)), false);
                    const invoicing::LoadedInvoice l = loaded(keyAt(false));
                    changed = true;
                    return timed([&] { change(l, true); });
                });
                const double rawTime = rawWrites(conn, back);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            std::vector<Seen> shown;
            for (const Seen& s : there)
                if (s.sql.startsWith(QLatin1String("UPDATE "))) shown.push_back(s);
            officeSaveRow(r, what, t, qint64(there.size()), shown);
        };

        // A line: its price typed, between the stored one and one more; the value and VAT left to
        // the edit rules.
        const invoicing::LoadedInvoice first = loaded(kept);
        const invoicing::InvoiceLine line = first.lines.value(0);
        const db::TableDef& lines = *schema::table(QStringLiteral("RFacturi_poz"));
        auto text = [&](const char* column) { return values::toText(*lines.column(QLatin1String(column)), line.values.value(QLatin1String(column))); };
        const double price = line.values.value(QStringLiteral("pret")).toDouble();
        changeRounds(QStringLiteral("line %1 of invoice %2 %3, its price changed (invoicing::saveLine)")
                         .arg(line.nr)
                         .arg(kept.series, kept.number),
                     [&](const invoicing::LoadedInvoice& inv, bool there) {
                         const invoicing::InvoiceLine& stored = inv.lines.value(0);
                         invoicing::TypedLine typed;
                         typed.nr = QString::number(stored.nr);
                         typed.name = text("denumire");
                         typed.unit = text("um");
                         typed.quantity = text("cantitate");
                         typed.price = core::numberToText(there ? price + 1 : price);
                         typed.vatRate = text("cota_tva");
                         invoicing::saveLine(conn, inv, stored.nr, stored.values, typed);
                     },
                     [&](bool) { return kept; });

        // The date: between the day it was made and the day before, carried to its lines and links.
        const QDate moved = kept.date.addDays(-1);
        auto keyOn = [&](bool there) {
            InvoiceKey k = kept;
            if (there) k.date = moved;
            return k;
        };
        changeRounds(QStringLiteral("date of invoice %1 %2 changed, its lines and links too (invoicing::changeHeader)")
                         .arg(kept.series, kept.number),
                     [&](const invoicing::LoadedInvoice& inv, bool there) {
                         const db::TableDef& headers = *schema::table(QStringLiteral("RFacturi"));
                         invoicing::changeHeader(conn, inv,
                                                 {there ? moved : kept.date, core::dateOf(inv.header.value(QStringLiteral("data_scad"))),
                                                  values::toText(*headers.column(QStringLiteral("curs")),
                                                                  inv.header.value(QStringLiteral("curs")))});
                     },
                     keyOn);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();

    // The unpaid view: its first page of the company's invoices still to collect, of every year,
    // on the window's model, as it opens; sorted by "Firma" and "Agent"; then its count and
    // totals, which it sums once the first page is painted.
    if (const auto unpaid = invoicing::unpaidScope(conn, company, year, kAdmin)) {
        db::KeysetModel unpaidGrid;
        auto unpaidPath = [&unpaidGrid, conn, scope = *unpaid](int column) -> Path {
            return [&unpaidGrid, conn, scope, column] {
                unpaidGrid.setStatement(invoicing::unpaidStatement(scope, core::SortState{column, true},
                                                                   db::dialect::engineOf(conn)),
                                        conn);
                return unpaidGrid.rowCount();
            };
        };
        const QString unpaidView = QStringLiteral("unpaid view (frmFactNeincasate)");
        ratioRow(r, unpaidView + QStringLiteral(", first page"), timePath(conn, unpaidPath(-1), o.rounds));
        sortedRow(r, conn, unpaidView,
                  {{invoicing::kUnClient, invoicing::unpaidHeaders().at(invoicing::kUnClient)},
                   {invoicing::kUnAgent, invoicing::unpaidHeaders().at(invoicing::kUnAgent)}},
                  unpaidPath, o.rounds);
        ratioRow(r, unpaidView + QStringLiteral(", count and totals (invoices summed)"),
                 timePath(conn, [conn, scope = *unpaid] { return invoicing::unpaidTotals(conn, scope).count; },
                          o.rounds));
    }

    r.note(QStringLiteral(
        "Lists: the windows' model (db::KeysetModel) set on the list's statement until it has its first page: "
        "\"Nefacturate\" of company %1 (every year), \"Netiparite\" (every year); sorted: each column whose header "
        "sorts, ascending as the first click sorts it. Pick: the first row of \"Nefacturate\" as a click picks it "
        "(invoicing::pickedOrder, seriesOf, proposedNumber, invoicesOfOrder). Invoice: invoicing::addInvoice of orders "
        "%2 of client %3 dated %4, each deleted through the rule before the next (not timed); raw: the statements it "
        "sent in one transaction under the same number, deleted again. Line and date: invoicing::saveLine and "
        "invoicing::changeHeader on one such invoice, loaded again before each (not timed), each round changing it one "
        "way; raw: the UPDATEs the rule sent for the way back, in one transaction. Every invoice made is deleted "
        "through the rule at the end (the orders back to \"N\") and the billing company's counters set back. Unpaid: "
        "for ADMIN, the first page of the window's model (invoicing::unpaidStatement) as the window opens; sorted: "
        "\"Firma\" and \"Agent\", ascending; then the count and totals (invoicing::unpaidTotals, rows: the invoices "
        "summed).")
                .arg(company, ordersNamed, n.client, core::dateToText(c.today)));
}

// ---- payments, receipts and documents -----------------------------------------------------------

// What a run of the payment paths must leave as it found it: the company's payments and their
// parts, the two invoices' flags, the billing company's receipt counters.
QVariantList paymentState(QSqlDatabase conn, const QString& company, const QList<invoicing::InvoiceKey>& invoices,
                          const QString& billing)
{
    QVariantList state;
    state << one(conn, QStringLiteral("SELECT COUNT(*) FROM RPlati WHERE societate=?"), {company}).toLongLong();
    state << one(conn, QStringLiteral("SELECT COUNT(*) FROM RPlati_ref WHERE societate=?"), {company}).toLongLong();
    for (const invoicing::InvoiceKey& k : invoices) {
        const std::optional<invoicing::LoadedInvoice> l = invoicing::loadInvoice(conn, k);
        state << (l ? l->header.value(QStringLiteral("plata")).toString().trimmed() : QStringLiteral("gone"));
    }
    db::Query q(conn, QStringLiteral("SELECT plata_nr_crt, plata_nr_crt2, plata_nr_crt3 FROM RSocietati WHERE societate=?"));
    if (q.exec({billing}).next())
        for (int i = 0; i < 3; ++i) state << q.value(i).toString();
    return state;
}

// The payments office's paths as frmUrmFacturi calls them, in ADMIN's company and year: an invoice
// selected (invoicing::loadInvoice and its payments, invoicing::paymentsOfInvoice); a bank payment
// ("OP") on a client's two newest unpaid invoices added, its amount changed, deleted
// (invoicing::addPayment, changePayment, deletePayment); a receipt's number proposed
// (invoicing::proposedReceiptNumber) and a receipt on the same invoices added, numbered from its
// series; the data of that invoice and of the year's newest receipt as they print
// (reports::invoiceData, reports::receiptData). Every payment made is deleted through the rule
// (the invoices' flags set again) and the receipt counters set back at the end; the run checks
// that the payments, the flags and the counters are as it found them.
void paymentPaths(const Context& c, const Options& o, Report& r)
{
    using invoicing::InvoiceKey;
    using invoicing::PaymentKey;
    QSqlDatabase conn = c.conn;
    const QString company = c.scope.company, year = c.scope.year;
    r.table(QStringLiteral("Payments and receipts, company %1, year %2 (median of %3 rounds after a warm-up; saves %4 each)")
                .arg(company, year)
                .arg(o.rounds)
                .arg(o.saves),
            {QStringLiteral("path"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("goal")});

    // "Neachitate": the company's unpaid invoices of every year on the window's model, newest
    // first and sorted by a click on each header; the key of its first row.
    db::KeysetModel grid;
    const invoicing::FollowUpScope followed{company, year, std::nullopt};
    auto unpaidPath = [&](int column) -> Path {
        return [&grid, conn, followed, column] {
            grid.setStatement(invoicing::followUpListStatement(invoicing::PaidFilter::Unpaid, followed,
                                                               core::SortState{column, true}, db::dialect::engineOf(conn)),
                              conn);
            return grid.rowCount();
        };
    };
    const QString unpaidList = QStringLiteral("\"Neachitate\" (frmUrmFacturi)");
    ratioRow(r, unpaidList + QStringLiteral(", newest first"), timePath(conn, unpaidPath(-1), o.rounds));
    std::optional<InvoiceKey> firstUnpaid;
    unpaidPath(-1)();
    if (grid.rowCount() > 0)
        firstUnpaid = invoicing::keyOfFollowUpRow(company, grid.value(0, invoicing::kFuDate), grid.value(0, invoicing::kFuSeries),
                                                  grid.value(0, invoicing::kFuNumber), grid.value(0, invoicing::kFuYear));
    {
        std::vector<std::pair<int, QString>> sorting;
        for (int col = 0; col < invoicing::kFuYear; ++col)
            sorting.emplace_back(col, invoicing::followUpListColumns()[size_t(col)].caption);
        sortedRow(r, conn, unpaidList, sorting, unpaidPath, o.rounds);
    }
    grid.clear();

    // The client with the most recent pair of unpaid invoices of one billing company, any year,
    // and those two, newest first.
    QString client, billing;
    {
        db::Query q(conn, QStringLiteral("SELECT client, soc_fact FROM RFacturi WHERE societate=? AND plata='N' "
                                         "GROUP BY client, soc_fact HAVING COUNT(*) >= 2 "
                                         "ORDER BY MAX(data_doc) DESC, client LIMIT 1"));
        if (q.exec({company}).next()) {
            client = q.text(0).trimmed();
            billing = q.text(1).trimmed();
        }
    }
    if (client.isEmpty()) {
        r.note(QStringLiteral("No client of company %1 has two unpaid invoices: no payment timed.").arg(company));
        return;
    }
    QList<InvoiceKey> invoices;
    {
        db::Query q(conn, QStringLiteral("SELECT ex_fin, data_doc, serie_doc, nr_doc FROM RFacturi WHERE societate=? AND "
                                         "client=? AND soc_fact=? AND plata='N' ORDER BY data_doc DESC, nr_doc DESC LIMIT 2"));
        q.exec({company, client, billing});
        while (q.next()) invoices << InvoiceKey{company, q.text(0), core::dateOf(q.value(1)), q.text(2), q.text(3)};
    }
    auto named = [](const InvoiceKey& k) {
        return QStringLiteral("%1 %2/%3").arg(k.series.trimmed(), k.number, core::dateToText(k.date));
    };
    const QString invoicesNamed = named(invoices[0]) + QStringLiteral(" and ") + named(invoices[1]);

    // The first invoice of "Neachitate" selected, as a click on it shows it: its header and lines,
    // and the payments that settle it with their parts.
    const InvoiceKey selected = firstUnpaid.value_or(invoices[0]);
    ratioRow(r, QStringLiteral("invoice %1 selected in \"Neachitate\" (invoicing::loadInvoice, paymentsOfInvoice)")
                    .arg(named(selected)),
             timePath(conn, [&conn, key = selected] {
                 const std::optional<invoicing::LoadedInvoice> l = invoicing::loadInvoice(conn, key);
                 if (!l) throw Failure{QStringLiteral("invoice %1 is gone").arg(key.number)};
                 return int(l->lines.size() + invoicing::paymentsOfInvoice(conn, key).size());
             }, o.rounds));

    // What the two invoices still lack: the payment settles the first and half of the second.
    qint64 lacking = 0;
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        const std::optional<invoicing::LoadedInvoice> l = invoicing::loadInvoice(conn, invoices[i]);
        qint64 parts = 0;
        for (const invoicing::InvoicePayment& p : invoicing::paymentsOfInvoice(conn, invoices[i])) parts += p.partCents;
        const qint64 owed = std::max<qint64>(0, core::toCents(l->header.value(QStringLiteral("total")).toDouble()) - parts);
        lacking += i == 0 ? owed : owed / 2;
    }
    const double amount = std::max<qint64>(lacking, 100) / 100.0;
    const QVariantList before = paymentState(conn, company, invoices, billing);

    invoicing::NewPayment bank;
    bank.company = company;
    bank.year = year;
    bank.type = QStringLiteral("OP");
    bank.date = c.today;
    bank.series = QStringLiteral("OP");
    bank.number = QString::number(invoicing::proposedPaymentNumber(conn, company, year, bank.type));
    bank.name = QStringLiteral("Incasare proba");
    bank.amount = core::numberToText(amount);
    bank.client = client;
    bank.billingCompany = billing;
    if (const std::optional<invoicing::UserMark> mark = invoicing::userMark(conn, company, year, kAdmin)) bank.agent = mark->agent;
    bank.invoices = invoices;
    invoicing::NewPayment receipt = bank;
    receipt.type = invoicing::kReceipt;
    receipt.series = invoicing::receiptSeries(conn, billing).value(0);
    receipt.number.clear();

    QVariantList counters;
    {
        db::Query q(conn, QStringLiteral("SELECT plata_nr_crt, plata_nr_crt2, plata_nr_crt3 FROM RSocietati WHERE societate=?"));
        if (q.exec({billing}).next())
            for (int i = 0; i < 3; ++i) counters << q.value(i);
    }
    std::vector<PaymentKey> made;
    auto remove = [&conn](const PaymentKey& key) {
        if (const std::optional<invoicing::LoadedPayment> l = invoicing::loadPayment(conn, key)) invoicing::deletePayment(conn, *l);
    };
    auto loaded = [&conn](const PaymentKey& key) {
        std::optional<invoicing::LoadedPayment> l = invoicing::loadPayment(conn, key);
        if (!l) throw Failure{QStringLiteral("payment %1 is gone").arg(key.number)};
        return *l;
    };
    auto cleanUp = [&] {
        for (const PaymentKey& key : made) remove(key);
        if (counters.size() == 3) {
            db::Transaction tx(conn);
            db::Query(conn, QStringLiteral("UPDATE RSocietati SET plata_nr_crt=?, plata_nr_crt2=?, plata_nr_crt3=? WHERE societate=?"))
                .exec({counters[0], counters[1], counters[2], billing});
            tx.commit();
        }
    };
    // The statements a rule sent, run raw in one transaction.
    auto rawAll = [&conn](const std::vector<Seen>& sent) {
        QElapsedTimer e;
        e.start();
        if (!conn.transaction()) throw Failure{QStringLiteral("raw: no transaction")};
        for (const Seen& s : sent) runRaw(conn, s);
        if (!conn.commit()) throw Failure{QStringLiteral("raw: commit failed")};
        return msSince(e);
    };
    QString receiptNamed;
    try {
        // Added: each round's payment deleted through the rule before the next (not timed); raw:
        // the statements it sent, in one transaction, under the same key, deleted again.
        auto addRounds = [&](const QString& what, const invoicing::NewPayment& p) {
            std::vector<Seen> sent;
            PaymentKey warm;
            {
                Watch w;
                warm = invoicing::addPayment(conn, p);
                made.push_back(warm);
                sent = std::move(w.seen);
            }
            remove(warm);
            SaveTimes t;
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    PaymentKey key;
                    const double ms = timed([&] { key = invoicing::addPayment(conn, p); });
                    made.push_back(key);
                    remove(key);
                    return ms;
                });
                const double rawTime = rawAll(sent);
                if (!invoicing::loadPayment(conn, warm)) throw Failure{QStringLiteral("the raw payment was not written")};
                remove(warm);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            officeSaveRow(r, what, t, qint64(sent.size()), sent);
            return warm;
        };
        addRounds(QStringLiteral("payment \"OP\" on invoices %1 of client %2 added (invoicing::addPayment)")
                      .arg(invoicesNamed, client),
                  bank);

        // One payment kept for the change and the deletion, loaded again before each as the window
        // loads it after a save.
        const PaymentKey kept = invoicing::addPayment(conn, bank);
        made.push_back(kept);
        const QString lower = core::numberToText(amount - 1);
        auto change = [&](const invoicing::LoadedPayment& l, bool there) {
            invoicing::changePayment(conn, l, {l.key.type, l.key.date, l.key.series, l.key.number, bank.name,
                                               there ? lower : bank.amount});
        };
        std::vector<Seen> there, back;
        {
            Watch w;
            change(loaded(kept), true);
            there = std::move(w.seen);
        }
        {
            Watch w;
            change(loaded(kept), false);
            back = std::move(w.seen);
        }
        {
            // Each round changes the amount one way (timed); raw sets it back with the writes the
            // rule sent for the way back.
            SaveTimes t;
            for (int i = 0; i <= o.saves; ++i) {
                // A paired round changes it again in the other mode: set back through the rule first.
                bool changed = false;
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    if (changed) change(loaded(kept), false);
                    const invoicing::LoadedPayment l = loaded(kept);
                    changed = true;
                    return timed([&] { change(l, true); });
                });
                const double rawTime = rawWrites(conn, back);
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            std::vector<Seen> shown;
            for (const Seen& s : there)
                if (s.sql.startsWith(QLatin1String("UPDATE "))) shown.push_back(s);
            officeSaveRow(r, QStringLiteral("payment \"OP\" %1, its amount changed and spread again (invoicing::changePayment)")
                                 .arg(kept.number),
                          t, qint64(there.size()), shown);
        }
        {
            // Deleted (timed), then added again (not timed); raw: the statements the deletion
            // sent, in one transaction, on the payment added again.
            std::vector<Seen> sent;
            {
                Watch w;
                invoicing::deletePayment(conn, loaded(kept));
                sent = std::move(w.seen);
            }
            SaveTimes t;
            for (int i = 0; i <= o.saves; ++i) {
                timeRound(i == 0 ? nullptr : &t.ours, [&] {
                    invoicing::addPayment(conn, bank);
                    const invoicing::LoadedPayment l = loaded(kept);
                    return timed([&] { invoicing::deletePayment(conn, l); });
                });
                invoicing::addPayment(conn, bank);
                const double rawTime = rawAll(sent);
                if (invoicing::loadPayment(conn, kept)) throw Failure{QStringLiteral("the raw deletion left the payment")};
                if (i == 0) continue;
                t.raw.push_back(rawTime);
            }
            officeSaveRow(r, QStringLiteral("payment \"OP\" %1 deleted, the invoices flagged again (invoicing::deletePayment)")
                                 .arg(kept.number),
                          t, qint64(sent.size()), sent);
        }

        // A receipt: the number the window proposes, then the receipt added, numbered from its
        // series inside its transaction.
        if (receipt.series.isEmpty()) {
            r.note(QStringLiteral("Billing company %1 has no receipt series: no receipt timed.").arg(billing));
        } else {
            ratioRow(r, QStringLiteral("receipt number proposed, series %1 of billing company %2 (invoicing::proposedReceiptNumber)")
                            .arg(receipt.series, billing),
                     timePath(conn, [&conn, billing, series = receipt.series, year] {
                         return int(invoicing::proposedReceiptNumber(conn, billing, series, year) > 0);
                     }, o.rounds));
            addRounds(QStringLiteral("receipt \"CH\" %1 on the same invoices added, its number taken (invoicing::addPayment)")
                          .arg(receipt.series),
                      receipt);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    if (paymentState(conn, company, invoices, billing) != before)
        throw Failure{QStringLiteral("the payments' run did not leave the payments, flags and counters as it found them")};

    // The documents' data as they print, each by its own key: the first invoice, and the newest
    // receipt of the year.
    reports::InvoicePrintRequest invoiceRequest;
    invoiceRequest.company = company;
    invoiceRequest.year = invoices[0].year;
    invoiceRequest.date = invoices[0].date;
    invoiceRequest.series = invoices[0].series;
    invoiceRequest.number = invoices[0].number;
    invoiceRequest.billingCompany = billing;
    invoiceRequest.delegateName = QStringLiteral("Popescu");
    invoiceRequest.delegateFirstName = QStringLiteral("Ion");
    invoiceRequest.supplementaryText = QStringLiteral("0");
    auto dataPath = [&conn](const auto& request) -> Path {
        return [&conn, request] {
            const reports::DocumentData d = [&] {
                if constexpr (std::is_same_v<std::decay_t<decltype(request)>, reports::InvoicePrintRequest>)
                    return reports::invoiceData(conn, request);
                else
                    return reports::receiptData(conn, request);
            }();
            if (d.refusal) throw Failure{QStringLiteral("document refused: ") + *d.refusal};
            return int(d.rows.size());
        };
    };
    ratioRow(r, QStringLiteral("data of invoice %1 (reports::invoiceData)").arg(named(invoices[0])),
             timePath(conn, dataPath(invoiceRequest), o.rounds));
    {
        db::Query q(conn, QStringLiteral("SELECT data_doc, serie_doc, nr_doc FROM RPlati WHERE societate=? AND ex_fin=? AND "
                                         "tip=? ORDER BY data_doc DESC, nr_doc DESC LIMIT 1"));
        if (q.exec({company, year, invoicing::kReceipt}).next()) {
            const reports::ReceiptPrintRequest receiptRequest{company, year, core::dateOf(q.value(0)), q.text(1), q.text(2)};
            receiptNamed = QStringLiteral("%1 %2/%3").arg(receiptRequest.series.trimmed(), receiptRequest.number,
                                                          core::dateToText(receiptRequest.date));
            ratioRow(r, QStringLiteral("data of receipt %1 (reports::receiptData)").arg(receiptNamed),
                     timePath(conn, dataPath(receiptRequest), o.rounds));
        }
    }

    r.note(QStringLiteral(
        "\"Neachitate\": the window's model (db::KeysetModel) set on invoicing::followUpListStatement, the company's "
        "unpaid invoices of every year, until it has its first page; sorted: each column whose header sorts, "
        "ascending as the first click sorts it. Invoice selected: invoicing::loadInvoice and "
        "invoicing::paymentsOfInvoice of the list's first invoice. "
        "Payment: invoicing::addPayment of an \"OP\" of %3 on invoices %4 (the first settled, half of what the second "
        "lacks), dated %5, each deleted through the rule before the next (not timed); raw: the statements it sent in "
        "one transaction under the same key, deleted again. Change: invoicing::changePayment of its amount, between "
        "%3 and one less, the payment loaded again before each (not timed); raw: the UPDATEs the rule sent for the "
        "way back. Deletion: invoicing::deletePayment, the payment added again after each (not timed); raw: the "
        "statements the deletion sent, in one transaction. Receipt: invoicing::proposedReceiptNumber, then "
        "invoicing::addPayment of a \"CH\" on the same invoices, numbered from its series, deleted as the payment; "
        "the billing company's receipt counters set back at the end. Data: reports::invoiceData of invoice %1 and "
        "reports::receiptData of receipt %6, the rows the layouts print. Client of the payments: %2.")
                .arg(named(invoices[0]), client, core::numberToText(amount), invoicesNamed, core::dateToText(c.today),
                     receiptNamed.isEmpty() ? QStringLiteral("(none of the year)") : receiptNamed));
}

// ---- reports ------------------------------------------------------------------------------------

constexpr double kFirstPageMs = 5;  // laying out a report's first page, beyond its statements
constexpr double kPageMs = 2;       // laying out one page of about fifty rows and keeping it

using ReportCase = std::pair<QString, report::Request>;

// The reports timed, over ADMIN's company and year: "Toti" of the clients, the contact history of
// the client with the most contacts, the busiest agent's year newest first, the orders and the
// busiest technology's orders of the client with the most orders, and the front sheet of its
// latest order. Each is sent to the preview, as a window sends it.
std::vector<ReportCase> reportCases(const Context& c)
{
    const QString company = c.scope.company, year = c.scope.year;
    const auto most = [&](const QString& sql) {
        db::Query q(c.conn, sql);
        q.exec({company, year});
        return q.next() ? q.text(0).trimmed() : QString();
    };
    const QString agent = most(QStringLiteral("SELECT agent FROM RContacte WHERE societate=? AND ex_fin=? GROUP BY agent "
                                              "ORDER BY COUNT(*) DESC, agent LIMIT 1"));
    const QString client = most(QStringLiteral("SELECT client FROM Comenzi WHERE societate=? AND ex_fin=? GROUP BY client "
                                               "ORDER BY COUNT(*) DESC, client LIMIT 1"));
    QDate date;
    qint64 number = 0;
    {
        db::Query q(c.conn, QStringLiteral("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? AND client=? "
                                           "ORDER BY data_com DESC, nr_com DESC LIMIT 1"));
        if (q.exec({company, year, client}).next()) {
            date = core::dateOf(q.value(0));
            number = q.value(1).toLongLong();
        }
    }
    // The invoicing office's lists: the invoiced orders of the client with the most orders, the
    // orders not invoiced of the client with the most of those.
    const QString waiting = most(QStringLiteral("SELECT client FROM Comenzi WHERE societate=? AND ex_fin=? AND factura='N' "
                                                "GROUP BY client ORDER BY COUNT(*) DESC, client LIMIT 1"));
    // The payments office's lists: the paid invoices of the client with the most of the year, the
    // unpaid ones of the client with the most, and the whole company's unpaid.
    const QString payer = most(QStringLiteral("SELECT client FROM RFacturi WHERE societate=? AND ex_fin=? AND plata='D' "
                                              "GROUP BY client ORDER BY COUNT(*) DESC, client LIMIT 1"));
    const QString debtor = most(QStringLiteral("SELECT client FROM RFacturi WHERE societate=? AND ex_fin=? AND plata='N' "
                                               "GROUP BY client ORDER BY COUNT(*) DESC, client LIMIT 1"));
    const core::Technology& lead = *busiest().technology;
    using reports::ClientDocuments;
    std::vector<ReportCase> cases{
        {QStringLiteral("\"Toti\" of ADMIN's year"),
         reports::ClientList{company, year, false, reports::ClientList::Selection::All}},
        {QStringLiteral("contact history of client %1").arg(c.contactOwner.client),
         reports::ContactHistory{company, year, false, c.contactOwner.client}},
        {QStringLiteral("activity of agent %1, newest first").arg(agent),
         reports::AgentActivity{company, year, false, agent, true}},
        {QStringLiteral("orders of client %1 (\"CC\")").arg(client),
         ClientDocuments{ClientDocuments::Kind::Orders, company, year, client}},
        {QStringLiteral("%1 orders of client %2 (\"CT\")").arg(lead.name, client),
         ClientDocuments{ClientDocuments::Kind::OrdersOfTechnology, company, year, client, lead.name}},
        {QStringLiteral("front sheet of order %1").arg(number),
         reports::FrontSheet{reports::FrontSheet::Kind::Order, company, year, date, number}},
        {QStringLiteral("invoiced orders of client %1 (\"CF\")").arg(client),
         reports::OrdersAndInvoices{reports::OrdersAndInvoices::Kind::Invoiced, company, year, client}},
        {QStringLiteral("orders not invoiced of client %1 (\"CN\")").arg(waiting),
         reports::OrdersAndInvoices{reports::OrdersAndInvoices::Kind::NotInvoiced, company, year, waiting}},
        {QStringLiteral("paid invoices of client %1 (\"FP\")").arg(payer),
         reports::ClientInvoices{reports::ClientInvoices::Kind::Paid, company, year, payer}},
        {QStringLiteral("unpaid invoices of client %1 (\"FN\")").arg(debtor),
         reports::ClientInvoices{reports::ClientInvoices::Kind::Unpaid, company, year, debtor}},
        {QStringLiteral("the company's unpaid invoices (\"FN\", no client)"),
         reports::ClientInvoices{reports::ClientInvoices::Kind::Unpaid, company, year, {}}},
    };
    // Production's four work lists of the production window's company and year.
    const crm::Scope lists = productionScope(c);
    using production::WorkList;
    for (const WorkList::Kind kind : {WorkList::Kind::ToProduce, WorkList::Kind::InProduction, WorkList::Kind::ToDesign,
                                      WorkList::Kind::InDesign}) {
        const WorkList list{kind, lists.company, lists.year, {}};
        cases.push_back({QStringLiteral("work list \"%1\" (%2)").arg(list.code(), production::workListTitles(kind).caption),
                         list});
    }
    // The profit report ("4") of ADMIN's period, the whole year: the company, the author of the most
    // orders, a supervisor's lists (the three clients with the most orders, the two busiest authors,
    // the busiest technology's modality and the screen-printing line's), and two brokering
    // suppliers' shares.
    const auto top = [&](const QString& sql, int n) {
        db::Query q(c.conn, sql + QStringLiteral(" LIMIT %1").arg(n));
        q.exec({company, year});
        QStringList out;
        while (q.next()) out << q.text(0).trimmed();
        return out;
    };
    const QStringList authors = top(QStringLiteral("SELECT utiliz FROM Comenzi WHERE societate=? AND ex_fin=? "
                                                   "GROUP BY utiliz ORDER BY COUNT(*) DESC, utiliz"), 2);
    const QStringList buyers = top(QStringLiteral("SELECT client FROM Comenzi WHERE societate=? AND ex_fin=? "
                                                  "GROUP BY client ORDER BY COUNT(*) DESC, client"), 3);
    profit::ProfitReport whole;
    whole.company = company;
    whole.year = year;
    whole.start = QDate(year.toInt(), 1, 1);
    whole.end = QDate(year.toInt(), 12, 31);
    cases.push_back({QStringLiteral("profit report \"4\", the company"), whole});
    profit::ProfitReport oneAgent = whole;
    oneAgent.authors = authors.mid(0, 1);
    cases.push_back({QStringLiteral("profit report \"4\", author %1").arg(authors.value(0)), oneAgent});
    profit::ProfitReport chosen = whole;
    chosen.clients = buyers;
    chosen.authors = authors;
    chosen.modalities = {lead.profit.modality, core::kModalityScreen};
    cases.push_back({QStringLiteral("profit report \"4\", clients %1, authors %2, %3 and screen printing")
                         .arg(buyers.join(QLatin1Char(',')), authors.join(QLatin1Char(',')), lead.name),
                     chosen});
    profit::ProfitReport suppliers = whole;
    suppliers.suppliers = {QStringLiteral("1"), QStringLiteral("2")};
    cases.push_back({QStringLiteral("profit report \"4\", suppliers 1 and 2"), suppliers});
    return cases;
}

// ---- a limited agent beside ADMIN -----------------------------------------------------------------

// A limited agent's path at most this many times ADMIN's plus kLimitedMs: the server's rules read
// his rows, so he pays for what he reads, not for every year of his clients.
constexpr double kLimitedRatio = 2;
constexpr double kLimitedMs = 5;

// The agent's login, made (and taken away again) by the section when the server has none.
const QString kAgentPassword = QStringLiteral("bench-agent");

// A thread of its own whose session connection (db::connection()) is a login's, opened as the
// program opens its session's: db::Query keeps his statements prepared there as it keeps the bench's
// own thread's, where another connection's are prepared and freed at each run. run() hands it work
// and waits; what the work throws is thrown here.
class LoginThread {
public:
    explicit LoginThread(const db::ConnectionSpec& login)
    {
        context_.moveToThread(&thread_);
        thread_.start();
        const db::ConnectionSpec session = db::sessionSpec();
        db::setSessionSpec(login);
        try {
            run([this] { conn_ = db::connection(); });
        } catch (...) {
            db::setSessionSpec(session);
            stop();
            throw;
        }
        db::setSessionSpec(session);
    }
    ~LoginThread()
    {
        run([this] {
            const QString name = conn_.connectionName();
            conn_.close();
            conn_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        });
        stop();
    }
    LoginThread(const LoginThread&) = delete;
    LoginThread& operator=(const LoginThread&) = delete;
    // Only for work run here.
    QSqlDatabase connection() const { return conn_; }
    void run(const std::function<void()>& work)
    {
        std::exception_ptr failed;
        QMetaObject::invokeMethod(
            &context_,
            [&] {
                try {
                    work();
                } catch (...) {
                    failed = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failed) std::rethrow_exception(failed);
    }

private:
    void stop()
    {
        thread_.quit();
        thread_.wait();
    }
    QThread thread_;
    QObject context_;
    QSqlDatabase conn_;
};

// The paths a limited agent shares with the office on a server, run as ADMIN and as the agent's own
// login in turn round by round (the first turning), so both meet the same moments of the machine:
// the first page of "Facturi neincasate" (each as his window opens it: the agent's is his own
// clients'), an invoice of one of his clients opened with its order links, lines and payments
// (invoicing::invoicesOfOrder, loadInvoice, paymentsOfInvoice, as "Facturare comenzi" and "Plati"
// open it) and that client's statement (crm::statementLists and statementTotals, as in the lists).
// The server's rules hold the agent's statements, which ADMIN's marker lets by. The agent runs on a
// thread whose session is his login, as the program's agent does, so both keep their statements.
void limitedAgent(const Context& c, const Options& o, Report& r)
{
    if (db::dialect::engineOf(c.conn) != db::Engine::Postgres || c.agentUser.isEmpty()) {
        r.note(QStringLiteral("A limited agent beside ADMIN: on a server only (the embedded database has no rules on data)."));
        return;
    }
    const QString company = c.scope.company, agentUser = c.agentUser;
    // His client with the most orders, and its newest invoice with an order link and a payment.
    QString client;
    {
        db::Query q(c.conn, QStringLiteral("SELECT o.client, COUNT(*) FROM Comenzi o WHERE o.societate=? AND o.client IN "
                                           "(SELECT k.client FROM RClienti k WHERE k.societate=? AND k.ex_fin=? "
                                           "AND TRIM(k.agent)=?) GROUP BY o.client ORDER BY 2 DESC, 1 LIMIT 1"));
        if (q.exec({company, company, c.scope.year, c.agentCode}).next()) client = q.text(0).trimmed();
    }
    std::optional<invoicing::InvoiceKey> invoice;
    std::optional<invoicing::DocumentKey> order;
    {
        db::Query q(c.conn, QStringLiteral(
                                "SELECT f.ex_fin, f.data_doc, f.serie_doc, f.nr_doc, l.data_com, l.nr_com FROM RFacturi f "
                                "JOIN RFacturi_ref l ON l.societate=f.societate AND l.ex_fin=f.ex_fin AND l.data_doc=f.data_doc "
                                "AND l.serie_doc=f.serie_doc AND l.nr_doc=f.nr_doc WHERE f.societate=? AND f.client=? "
                                "AND EXISTS (SELECT 1 FROM RPlati_ref p WHERE p.societate=f.societate AND p.fdata_doc=f.data_doc "
                                "AND p.fserie_doc=f.serie_doc AND p.fnr_doc=f.nr_doc) ORDER BY f.data_doc DESC, f.nr_doc DESC LIMIT 1"));
        if (q.exec({company, client}).next()) {
            invoice = invoicing::InvoiceKey{company, q.text(0), core::dateOf(q.value(1)), q.text(2), q.text(3)};
            order = invoicing::DocumentKey{company, q.text(0), core::dateOf(q.value(4)), q.value(5).toLongLong()};
        }
    }
    if (!invoice) {
        r.note(QStringLiteral("Agent %1 has no client with a paid invoice in company %2: nothing timed.").arg(agentUser, company));
        return;
    }

    // His login, with the agents' right, as the users window gives it.
    const bool made = !accounts::exists(c.conn, agentUser);
    const bool rightGiven = !accounts::accessCode(c.conn, agentUser);
    accounts::createOrUpdate(c.conn, agentUser, kAgentPassword);
    if (rightGiven) accounts::setRight(c.conn, agentUser, QStringLiteral("A"));
    db::ConnectionSpec spec = db::sessionSpec();
    spec.user = agentUser;
    spec.password = kAgentPassword;
    QStringList plans;
    {
        LoginThread agent(spec);
        const auto byLogin = [&](QSqlDatabase conn, const QString& user) {
            return [conn, user, company, client, c, invoice = *invoice, order = *order](int path) {
                switch (path) {
                case 0: {
                    const std::optional<invoicing::UnpaidScope> scope = invoicing::unpaidScope(conn, company, c.scope.year, user);
                    db::KeysetModel grid;
                    grid.setStatement(invoicing::unpaidStatement(*scope, {}, db::Engine::Postgres), conn);
                    return grid.rowCount();
                }
                case 1: {
                    const int links = int(invoicing::invoicesOfOrder(conn, order).size());
                    const std::optional<invoicing::LoadedInvoice> l = invoicing::loadInvoice(conn, invoice);
                    if (!l) throw Failure{QStringLiteral("%1 does not read invoice %2").arg(user, invoice.number)};
                    return links + int(l->lines.size() + invoicing::paymentsOfInvoice(conn, invoice).size());
                }
                default: {
                    const std::optional<crm::StatementLists> lists = crm::statementLists(company, client, c.statementStart, c.today);
                    crm::statementTotals(conn, company, client, c.statementStart, c.today);
                    int rows = 0;
                    for (const views::ViewQuery* q : {&lists->orders, &lists->invoices, &lists->payments}) {
                        views::ViewModel m;
                        m.load(conn, *q, {}, c.today);
                        rows += m.rowCount();
                    }
                    return rows;
                }
                }
            };
        };
        const auto asAdmin = byLogin(c.conn, kAdmin), onAgent = byLogin(agent.connection(), agentUser);
        // The agent's work runs and is timed on his thread.
        const auto asAgent = [&](int path) {
            int rows = 0;
            agent.run([&] { rows = onAgent(path); });
            return rows;
        };
        const auto timedAsAgent = [&](int path) {
            double spent = 0;
            agent.run([&] { spent = timed([&] { onAgent(path); }); });
            return spent;
        };
        r.table(QStringLiteral("A limited agent (%1, code %2) beside ADMIN, company %3 (median of %4 rounds after a warm-up, "
                               "in turn)")
                    .arg(agentUser, c.agentCode, company)
                    .arg(o.rounds),
                {QStringLiteral("path"), QStringLiteral("rows (ADMIN / agent)"), QStringLiteral("ADMIN ms"),
                 QStringLiteral("agent ms"), QStringLiteral("agent/ADMIN"), QStringLiteral("goal")});
        const QStringList paths = {
            QStringLiteral("unpaid view (frmFactNeincasate), first page"),
            QStringLiteral("invoice %1 %2/%3 of client %4 opened: order links, header, lines, payments")
                .arg(invoice->series.trimmed(), invoice->number, core::dateToText(invoice->date), client),
            QStringLiteral("statement of client %1, %2 to %3").arg(client, core::dateToText(c.statementStart), core::dateToText(c.today))};
        for (int path = 0; path < paths.size(); ++path) {
            Timed admin, own;
            for (Timed* t : {&admin, &own}) {
                Watch w;
                t->rows = t == &admin ? asAdmin(path) : asAgent(path);
                t->statements = std::move(w.seen);
            }
            for (int round = 0; round < o.rounds; ++round)
                for (int turn = 0; turn < 2; ++turn) {
                    const bool adminNow = (round + turn) % 2 == 0;
                    timeRound(adminNow ? &admin.rounds : &own.rounds, [&] {
                        return adminNow ? timed([&] { asAdmin(path); }) : timedAsAgent(path);
                    });
                }
            admin.ours = median(admin.rounds.with);
            own.ours = median(own.rounds.with);
            const double goal = kLimitedRatio * admin.ours + kLimitedMs;
            const QString what = paths[path];
            r.paired(admin.rounds);
            r.row({what, QStringLiteral("%1 / %2").arg(count(admin.rows), count(own.rows)), ms(admin.ours), ms(own.ours),
                   QString::number(own.ours / admin.ours, 'f', 2)},
                  QStringLiteral("agent ≤ %1× ADMIN + %2 ms; at 50,000 clients ≤ 1.5× at 1,000 (across runs)")
                      .arg(kLimitedRatio)
                      .arg(kLimitedMs),
                  own.ours <= goal, QStringLiteral("%1: agent %2 ms, ADMIN %3 ms").arg(what, ms(own.ours), ms(admin.ours)),
                  admin.statements);
            r.plain(QStringLiteral("%1: ADMIN %2 ms, agent %3 ms").arg(what, ms(admin.ours), ms(own.ours)));
            // The agent's plans as his own login runs them (the report's are ADMIN's).
            if (own.ours > goal || o.plans)
                for (const Seen& s : own.statements) {
                    QString plan;
                    agent.run([&] { plan = planOf(agent.connection(), s); });
                    plans << QStringLiteral("%1, as %2:\n\n```\n%3\n%4\n```").arg(what, agentUser, s.sql, plan);
                }
        }
    }
    if (rightGiven) accounts::removeRight(c.conn, agentUser);
    if (made) accounts::remove(c.conn, agentUser);
    r.note(QStringLiteral(
               "Limited agent: %1 (his marks are of type \"A\" in every year, so the rules hold him to his own), logged in "
               "as himself%2 with the agents' right, on a thread whose session connection is his (his statements kept "
               "prepared, as the program keeps its session's and ADMIN's here); ADMIN's marker lets him by the row "
               "policies. Each path run as ADMIN "
               "and as the agent in turn; rows: what each login read. Unpaid: each as his window opens it (the agent's "
               "list is his own clients'). Invoice: its order's invoices (invoicing::invoicesOfOrder), the invoice "
               "(loadInvoice: header and lines) and its payments (paymentsOfInvoice). Statement: crm::statementLists and "
               "statementTotals of the agent's client with the most orders.")
               .arg(agentUser, made ? QStringLiteral(" (a login made for the run and removed after it)") : QString()));
    for (const QString& p : plans) r.note(p);
}

// ---- agent commissions ---------------------------------------------------------------------

// The agent commission window's paths for the agent with the most orders waiting for commission in
// the last twelve months: his order list, "Calcul comision" on 50 ticked orders, "CL" laid out, a "CM"
// run of them (marked and valued, then its report laid out; the marks taken off again between
// rounds, untimed), and the invoice-based window's list of the busiest issuer.
void commissionPaths(const Context& c, const Options& o, Report& r)
{
    QSqlDatabase conn = c.conn;
    const QString company = c.scope.company, year = c.scope.year;
    const QDate start = c.today.addYears(-1).addDays(1), end = c.today;
    commissions::defineReports();
    r.table(QStringLiteral("Agent commissions, company %1, period %2 - %3 (median of %4 rounds after a warm-up)")
                .arg(company, core::dateToText(start), core::dateToText(end))
                .arg(o.rounds),
            {QStringLiteral("path"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("goal")});
    db::Query busiest(conn, QStringLiteral("SELECT K.agent FROM Comenzi C JOIN RClienti K ON K.societate=C.societate "
                                           "AND K.ex_fin=C.ex_fin AND K.client=C.client WHERE C.societate=? "
                                           "AND C.data_com>=? AND C.data_com<=? AND C.comis=0 AND C.factura='D' "
                                           "AND K.comisionare='1' AND K.agent IN (SELECT CAST(A.agent AS TEXT) FROM RAgenti A "
                                           "WHERE A.societate=K.societate AND A.ex_fin=K.ex_fin) "
                                           "GROUP BY K.agent ORDER BY COUNT(*) DESC LIMIT 1"));
    if (!busiest.exec({company, start, end}).next()) {
        r.plain(QStringLiteral("agent commissions: no order waits for commission in the period"));
        return;
    }
    const int agentCode = busiest.value(0).toInt();
    while (busiest.next()) {
    }
    commissions::CommissionRequest req;
    req.company = company;
    req.year = year;
    req.agent = agentCode;
    for (const commissions::Agent& a : commissions::agentsOf(company, year))
        if (a.code == agentCode) req.agentUser = a.user;
    req.periodStart = start;
    req.periodEnd = end;
    req.rate = 4.97;
    req.rateText = QStringLiteral("4.97");
    req.profitPercent = 14;
    req.invoicePercent = 5;

    const QString agentText = QStringLiteral("agent %1").arg(agentCode);
    // The window's list: its first page on the window's model, newest first and by "Client"
    // (ascending, as the first click sorts); then the whole list page after page, as the ticked
    // keys are read when every order is ticked.
    db::KeysetModel grid;
    grid.setPageRows(commissions::kOrderListPageRows);
    auto orderPage = [&](const core::SortState& sort) -> Path {
        return [&grid, conn, company, agentCode, start, end, sort] {
            grid.setStatement(commissions::orderListStatement(company, agentCode, start, end, sort), conn);
            return grid.rowCount();
        };
    };
    const QString orderList = QStringLiteral("%1's order list (frmComision_comenzi)").arg(agentText);
    ratioRow(r, orderList + QStringLiteral(", first page newest first"), timePath(conn, orderPage({}), o.rounds));
    ratioRow(r, orderList + QStringLiteral(", first page by \"Client\""),
             timePath(conn, orderPage(core::SortState{commissions::kOlClient, true}), o.rounds));
    std::vector<commissions::ListedOrder> orders;
    ratioRow(r, orderList + QStringLiteral(", every row (the keys of every order ticked)"),
             timePath(conn, [&] {
                 orders = commissions::ordersOf(company, agentCode, start, end);
                 return int(orders.size());
             }, o.rounds));
    // The agent's own orders first, so that "CM" has as many as the list gives.
    std::stable_partition(orders.begin(), orders.end(), [&](const commissions::ListedOrder& l) {
        commissions::CommissionRequest one = req;
        one.ticked = {l.key};
        return commissions::unlisted(one).empty();
    });
    for (std::size_t i = 0; i < orders.size() && i < 50; ++i) req.ticked.push_back(orders[i].key);
    const int ticked = int(req.ticked.size());
    ratioRow(r, QStringLiteral("\"Calcul comision\", %1 ticked orders").arg(ticked),
             timePath(conn, [&] {
                 commissions::computeOnScreen(req);
                 return ticked;
             }, o.rounds));

    const auto layOut = [&](commissions::CommissionRequest::Kind kind) {
        commissions::CommissionRequest k = req;
        k.kind = kind;
        reports::RunContext context = reports::contextFor(k, kAdmin, c.today);
        reports::Built built = reports::build(k, context);
        if (built.refusal) throw Failure{QStringLiteral("commission report refused: ") + *built.refusal};
        built.pages->layOutUntil(std::numeric_limits<int>::max());
        return built.pages->count();
    };
    ratioRow(r, QStringLiteral("\"CL\" of %1 ticked orders, laid out").arg(ticked),
             timePath(conn, [&] { return layOut(commissions::CommissionRequest::Kind::List); }, o.rounds));

    // "CM": one transaction marking and valuing the ticked orders, then its report.
    const auto unmark = [&] {
        db::Query q(conn, QStringLiteral("UPDATE Comenzi SET comis=0, comision_final=0, val_comision=0 "
                                         "WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?"));
        for (const commissions::OrderKey& k : req.ticked) q.exec({k.company, k.year, k.date, k.number});
    };
    const auto periodRun = [&] {
        const commissions::MarkOutcome m = commissions::markAndValue(conn, req);
        layOut(commissions::CommissionRequest::Kind::Period);
        return int(m.marked.size());
    };
    Timed cm;
    {
        Watch w;
        cm.rows = periodRun();
        cm.statements = std::move(w.seen);
    }
    std::vector<double> raw;
    for (int i = 0; i < o.rounds; ++i) {
        timeRound(&cm.rounds, [&] {
            unmark();
            return timed(periodRun);
        });
        unmark();
        raw.push_back(rawMs(conn, cm.statements));
    }
    unmark();
    cm.ours = median(cm.rounds.with);
    cm.raw = median(raw);
    ratioRow(r, QStringLiteral("\"CM\" of %1 ticked orders: marked, valued, report laid out").arg(ticked), cm);

    db::Query issuer(conn, QStringLiteral("SELECT agent FROM RFacturi WHERE societate=? AND data_doc>=? "
                                          "AND data_doc<=? AND comis=0 GROUP BY agent ORDER BY COUNT(*) DESC LIMIT 1"));
    if (issuer.exec({company, start, end}).next()) {
        const int code = issuer.value(0).toInt();
        while (issuer.next()) {
        }
        grid.setPageRows(db::KeysetModel::kPageRows);  // frmComision's list reads pages of the usual size
        ratioRow(r, QStringLiteral("agent %1's invoices (frmComision), first page").arg(code), timePath(conn, [&] {
                     grid.setStatement(commissions::agentInvoiceStatement(company, code, start, end), conn);
                     return grid.rowCount();
                 }, o.rounds));
        ratioRow(r, QStringLiteral("agent %1's invoices (frmComision), every row").arg(code), timePath(conn, [&] {
                     return int(commissions::agentInvoices(company, code, start, end).size());
                 }, o.rounds));
        grid.clear();
    }
}

void reportRuns(const Context& c, const Options& o, Report& r)
{
    Module1::resetSession();
    Module1::Utilizator_curent = kAdmin;
    r.table(QStringLiteral("Reports laid out (median of %1 rounds after a warm-up): the first page and every page, "
                           "each beside the raw time of the statements it sent")
                .arg(o.rounds),
            {QStringLiteral("report"), QStringLiteral("pages"), QStringLiteral("statements"),
             QStringLiteral("first page ms"), QStringLiteral("its raw ms"), QStringLiteral("all pages ms"),
             QStringLiteral("their raw ms"), QStringLiteral("ms per page"), QStringLiteral("goal")});
    const QString year = c.scope.year;
    const std::vector<ReportCase> cases = reportCases(c);
    for (const auto& [what, request] : cases) {
        if (o.only == QLatin1String("profit") && !request.is<profit::ProfitReport>()) continue;
        reports::RunContext context = reports::contextFor(request, kAdmin, c.today);
        context.periodStart = QDate(year.toInt(), 1, 1);
        context.periodEnd = QDate(year.toInt(), 12, 31);
        // The report as the run builds it, laid out up to `pages` pages (kept on its scratch file).
        const auto layOut = [&](int pages) -> Path {
            return [&, pages] {
                reports::Built built = reports::build(request, context);
                if (built.refusal) throw Failure{what + QStringLiteral(": refused: ") + *built.refusal};
                built.pages->layOutUntil(pages);
                return built.pages->count();
            };
        };
        const Timed first = timePath(c.conn, layOut(1), o.rounds);
        const Timed all = timePath(c.conn, layOut(std::numeric_limits<int>::max()), o.rounds);
        const int pages = all.rows;
        const double perPage = pages > 0 ? std::max(0.0, all.ours - all.raw) / pages : 0;
        const bool met = first.ours <= first.raw * kFirstRowsRatio + kFirstPageMs && perPage <= kPageMs;
        r.paired(first.rounds);
        r.row({what, count(pages), QString::number(all.statements.size()), ms(first.ours), ms(first.raw),
               ms(all.ours), ms(all.raw), ms(perPage)},
              QStringLiteral("first page ≤ %1× raw + %2 ms; ≤ %3 ms per page").arg(kFirstRowsRatio).arg(kFirstPageMs).arg(kPageMs),
              met,
              QStringLiteral("%1: first page %2 ms (raw %3 ms), %4 ms per page").arg(what, ms(first.ours), ms(first.raw),
                                                                                  ms(perPage)),
              all.statements);
        if (request.is<production::WorkList>() || request.is<reports::OrdersAndInvoices>() ||
            request.is<reports::ClientInvoices>())
            r.plain(QStringLiteral("%1, laid out: %2 pages, first page %3 ms (raw %4 ms), all pages %5 ms (raw %6 ms)")
                        .arg(what, count(pages), ms(first.ours), ms(first.raw), ms(all.ours), ms(all.raw)));
    }
    r.note(QStringLiteral("First page: reports::build (the run's context made beforehand) and the first page laid out, "
                          "its rows read as the report reads them (a batch by key, or one statement forward only); "
                          "all pages: the same until the last page is laid out, each page kept on the report's scratch "
                          "file as the preview and the printer read it. Raw: the statements that path sent, through "
                          "plain QSqlQuery. Ms per page: all pages less their raw, per page. The period is the whole "
                          "year %1.")
               .arg(year));
}

// ---- the monthly profit table ----------------------------------------------------------------

// A month of ADMIN's company: its first and last day and its orders.
struct ShopMonth {
    QDate start, end;
    qint64 orders = 0;
    QString text() const { return start.toString(QStringLiteral("MM.yyyy")); }
};

// The month of the company with the most orders, and the busiest month of the company's first year.
std::pair<ShopMonth, ShopMonth> busiestMonths(QSqlDatabase conn, const QString& company)
{
    db::Query q(conn, QStringLiteral("SELECT data_com, COUNT(*) FROM Comenzi WHERE societate=? GROUP BY data_com"));
    q.exec({company});
    std::map<QDate, qint64> byMonth;
    while (q.next()) {
        const QDate day = core::dateOf(q.value(0));
        if (day.isValid()) byMonth[QDate(day.year(), day.month(), 1)] += q.value(1).toLongLong();
    }
    if (byMonth.empty()) throw Failure{QStringLiteral("the company has no orders")};
    const auto monthOf = [](const std::pair<const QDate, qint64>& m) {
        return ShopMonth{m.first, m.first.addMonths(1).addDays(-1), m.second};
    };
    const auto busier = [](const auto& a, const auto& b) { return a.second < b.second; };
    const auto busiest = std::max_element(byMonth.begin(), byMonth.end(), busier);
    const int firstYear = byMonth.begin()->first.year();
    const auto firstYearEnd = byMonth.lower_bound(QDate(firstYear + 1, 1, 1));
    const auto early = std::max_element(byMonth.begin(), firstYearEnd, busier);
    return {monthOf(*busiest), monthOf(*early)};
}

// The rows of Profit_lunar of these months as they stand, to be put back after the runs stored theirs.
class MonthRowsKept {
public:
    MonthRowsKept(QSqlDatabase conn, const QString& company, const std::vector<ShopMonth>& months)
        : conn_(conn), company_(company)
    {
        for (const ShopMonth& m : months) {
            const QVariantList key{company, QString::number(m.start.year()), m.start.month()};
            keys_.push_back(key);
            QSqlQuery q(conn);
            q.prepare(QStringLiteral("SELECT * FROM Profit_lunar WHERE societate=? AND ex_fin=? AND luna=?"));
            for (int i = 0; i < key.size(); ++i) q.bindValue(i, key[i]);
            if (!q.exec()) throw Failure{QStringLiteral("Profit_lunar: ") + q.lastError().text()};
            rows_.push_back(q.next() ? std::optional<QSqlRecord>(q.record()) : std::nullopt);
        }
    }
    ~MonthRowsKept()
    {
        for (size_t i = 0; i < keys_.size(); ++i) {
            QSqlQuery q(conn_);
            q.prepare(QStringLiteral("DELETE FROM Profit_lunar WHERE societate=? AND ex_fin=? AND luna=?"));
            for (int k = 0; k < keys_[i].size(); ++k) q.bindValue(k, keys_[i][k]);
            if (!q.exec()) std::fprintf(stderr, "bench_shop: Profit_lunar not put back: %s\n", qPrintable(q.lastError().text()));
            if (!rows_[i]) continue;
            const QSqlRecord& row = *rows_[i];
            QStringList names, marks;
            for (int c = 0; c < row.count(); ++c) {
                names << row.fieldName(c);
                marks << QStringLiteral("?");
            }
            q.prepare(QStringLiteral("INSERT INTO Profit_lunar (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')));
            for (int c = 0; c < row.count(); ++c) q.bindValue(c, row.value(c));
            if (!q.exec()) std::fprintf(stderr, "bench_shop: Profit_lunar not put back: %s\n", qPrintable(q.lastError().text()));
        }
    }
    MonthRowsKept(const MonthRowsKept&) = delete;
    MonthRowsKept& operator=(const MonthRowsKept&) = delete;

private:
    QSqlDatabase conn_;
    QString company_;
    std::vector<QVariantList> keys_;
    std::vector<std::optional<QSqlRecord>> rows_;
};

// The monthly report ("5") of a month the runs stored, in each of its four views: built as the run
// builds it and laid out to its last page, beside the raw time of the statements it sent.
void monthlyReport(const Context& c, const Options& o, Report& r, const ShopMonth& month)
{
    Module1::resetSession();
    Module1::Utilizator_curent = kAdmin;
    r.table(QStringLiteral("Monthly profit report \"5\" of %1, laid out (median of %2 rounds after a warm-up)")
                .arg(month.text())
                .arg(o.rounds),
            {QStringLiteral("view"), QStringLiteral("pages"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("goal")});
    using View = profit::MonthlyReport::View;
    const std::pair<View, const char*> views[] = {
        {View::Company, "S"}, {View::Agents, "A"}, {View::Modalities, "M"}, {View::Suppliers, "F"}};
    for (const auto& [view, letter] : views) {
        profit::MonthlyReport request;
        request.company = c.scope.company;
        request.year = QString::number(month.start.year());
        request.month = month.start.month();
        request.view = view;
        const report::Request asked(request);
        const reports::RunContext context = reports::contextFor(asked, kAdmin, c.today);
        const QString what = QStringLiteral("monthly report \"5\", view \"%1\", %2").arg(QLatin1String(letter), month.text());
        const Timed t = timePath(c.conn, [&] {
            reports::Built built = reports::build(asked, context);
            if (built.refusal) throw Failure{what + QStringLiteral(": refused: ") + *built.refusal};
            built.pages->layOutUntil(std::numeric_limits<int>::max());
            return built.pages->count();
        }, o.rounds);
        const bool met = t.ours <= t.raw * kFirstRowsRatio + kFirstPageMs;
        r.paired(t.rounds);
        r.row({QStringLiteral("\"%1\"").arg(QLatin1String(letter)), count(t.rows), QString::number(t.statements.size()),
               ms(t.ours), ms(t.raw), QString::number(t.raw > 0 ? t.ours / t.raw : 0, 'f', 2)},
              QStringLiteral("≤ %1× raw + %2 ms").arg(kFirstRowsRatio).arg(kFirstPageMs), met,
              QStringLiteral("%1: %2 ms (raw %3 ms), %4 statements").arg(what, ms(t.ours), ms(t.raw)).arg(t.statements.size()),
              t.statements);
        r.plain(QStringLiteral("%1: %2 pages, %3 statements, %4 ms (raw %5 ms)")
                    .arg(what, count(t.rows))
                    .arg(t.statements.size())
                    .arg(ms(t.ours), ms(t.raw)));
    }
}

// Each phase of the monthly profit run (profit::runMonth, as the supervisor's window starts it)
// over the busiest month of ADMIN's company and over the busiest month of its first year: the
// company; the agents, all of them; the suppliers, all, with brokering's modality; the modalities, all;
// the client types. Each round stores the phase's columns of the month's row; the month's rows
// are put back as they were at the end. A phase must send the same statements for either month,
// whatever the orders or the years behind it (fewer when the month has none of its orders).
void monthlyPaths(const Context& c, const Options& o, Report& r)
{
    QSqlDatabase conn = c.conn;
    const QString company = c.scope.company;
    const auto [busiest, early] = busiestMonths(conn, company);
    const MonthRowsKept kept(conn, company, {busiest, early});
    r.table(QStringLiteral("Monthly profit run, company %1: the busiest month %2 (%3 orders) and the first year's "
                           "busiest %4 (%5 orders) (median of %6 rounds after a warm-up)")
                .arg(company, busiest.text(), count(busiest.orders), early.text(), count(early.orders))
                .arg(o.rounds),
            {QStringLiteral("phase"), QStringLiteral("month"), QStringLiteral("orders"), QStringLiteral("statements"),
             QStringLiteral("ours ms"), QStringLiteral("raw ms"), QStringLiteral("ours/raw"),
             QStringLiteral("ours ms per 100 orders"), QStringLiteral("goal")});

    using S = profit::ProfitSelection;
    std::vector<std::pair<profit::MonthlyPhase, S>> phases;
    phases.push_back({profit::MonthlyPhase::Company, S{}});
    S agents;
    agents.level = S::Level::Agents;
    phases.push_back({profit::MonthlyPhase::Agents, agents});
    S suppliers;
    suppliers.modalities = S::Modalities::Chosen;
    const core::Technology* brokering = core::brokering();
    if (!brokering) throw Failure{QStringLiteral("no technology brokers suppliers' goods")};
    suppliers.chosenModalities = {{brokering->profit.modality, brokering->name}};
    suppliers.suppliers = S::Suppliers::Chosen;
    phases.push_back({profit::MonthlyPhase::Suppliers, suppliers});
    S modalities;
    modalities.modalities = S::Modalities::Chosen;
    phases.push_back({profit::MonthlyPhase::Modalities, modalities});
    S clientTypes;
    clientTypes.clients = S::Clients::Agencies;
    phases.push_back({profit::MonthlyPhase::ClientTypes, clientTypes});

    const auto sqlOf = [](const std::vector<Seen>& statements) {
        QStringList out;
        for (const Seen& s : statements) out << s.sql;
        return out;
    };
    for (const auto& [phase, selection] : phases) {
        const QString caption = profit::phaseCaption(phase);
        std::optional<QStringList> busiestSql;
        for (const ShopMonth& m : {busiest, early}) {
            const profit::MonthlyRunContext context{company, m.start, m.end};
            const Timed t = timePath(conn, [&, phase = phase, selection = selection] {
                const profit::MonthlyRunOutcome out = profit::runMonth(conn, context, selection);
                if (out.refusal) throw Failure{QStringLiteral("monthly run \"%1\" refused: %2").arg(caption, *out.refusal)};
                if (out.phase != phase) throw Failure{QStringLiteral("monthly run \"%1\" ran another phase").arg(caption)};
                return int(m.orders);
            }, o.rounds);
            const QStringList sql = sqlOf(t.statements);
            if (!busiestSql) busiestSql = sql;
            // A month with none of the phase's orders skips the technology rows; never a statement
            // the busiest month did not send, nor more of them.
            const bool same = sql.size() <= busiestSql->size() &&
                              std::all_of(sql.begin(), sql.end(), [&](const QString& q) { return busiestSql->contains(q); });
            const double ratio = t.raw > 0 ? t.ours / t.raw : 0;
            const double per100 = m.orders > 0 ? t.ours * 100 / double(m.orders) : 0;
            const QString what = QStringLiteral("monthly run \"%1\", %2").arg(caption, m.text());
            r.paired(t.rounds);
            r.row({QStringLiteral("\"%1\"").arg(caption), m.text(), count(m.orders), QString::number(t.statements.size()),
                   ms(t.ours), ms(t.raw), QString::number(ratio, 'f', 2), ms(per100)},
                  QStringLiteral("ours ≤ %1× raw; no statement the busiest month did not send").arg(kFirstRowsRatio),
                  ratio <= kFirstRowsRatio && same,
                  QStringLiteral("%1: %2 ms, raw %3 ms (%4×), %5 statements%6")
                      .arg(what, ms(t.ours), ms(t.raw))
                      .arg(ratio, 0, 'f', 2)
                      .arg(t.statements.size())
                      .arg(same ? QString() : QStringLiteral(", not those of %1").arg(busiest.text())),
                  t.statements);
            r.plain(QStringLiteral("%1: %2 orders, %3 statements, %4 ms (raw %5 ms), %6 ms per 100 orders")
                        .arg(what, count(m.orders))
                        .arg(t.statements.size())
                        .arg(ms(t.ours), ms(t.raw), ms(per100)));
        }
    }
    r.note(QStringLiteral("Ours: profit::runMonth with the supervisor's choices for the phase (every agent of types "
                          "\"A\" and \"S\", every supplier, every modality of the catalogue), the month's orders read, "
                          "valued and summed, the phase's columns stored in one transaction. Raw: the statements it "
                          "sent, through plain QSqlQuery, the store's upsert committed by itself. Orders: the company's "
                          "orders dated in the month. The months' rows of Profit_lunar are put back as they were."));
    monthlyReport(c, o, r, busiest);
    r.note(QStringLiteral("Ours: reports::build of report \"5\" (the run's context made beforehand) and every page "
                          "laid out, of the busiest month's row as the runs above stored it. Raw: the statements it "
                          "sent, through plain QSqlQuery."));
}

// ---- the windows ----------------------------------------------------------------------------------

// Nothing should be asked while a window is timed: every message is noted (and printed), answered
// as a user who declines, and the row that raised it marked.
class QuietPrompter : public ui::Prompter {
public:
    QuietPrompter() { ui::setPrompter(this); }
    ~QuietPrompter() override { ui::setPrompter(nullptr); }
    QuietPrompter(const QuietPrompter&) = delete;
    QuietPrompter& operator=(const QuietPrompter&) = delete;
    ui::Answer message(QWidget*, const QString& text, ui::Icon, const QString&, ui::Buttons buttons) override
    {
        said << text;
        std::fprintf(stderr, "bench_shop: a window said: %s\n", qPrintable(text));
        switch (buttons) {
        case ui::Buttons::Ok: return ui::Answer::Ok;
        case ui::Buttons::OkCancel: return ui::Answer::Cancel;
        default: return ui::Answer::No;
        }
    }
    // A section that works a modal window (a technology sheet) puts its hand here.
    int modal(QDialog& d) override { return onModal ? onModal(d) : int(QDialog::Rejected); }
    std::function<int(QDialog&)> onModal;
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    // What was said since the last call.
    QStringList take() { return std::exchange(said, {}); }
    QStringList said;
};

// The kernel's high-water mark set back to what is resident now: VmHWM then tells the highest of
// what follows.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A list of the window, read through its view, as whatever model the list comes to use.
QAbstractItemView* listOf(QWidget& w, const QString& name)
{
    for (QAbstractItemView* v : w.findChildren<QAbstractItemView*>(name))
        if (v->model()) return v;
    throw Failure{QStringLiteral("%1 has no list %2").arg(w.objectName(), name)};
}

// Counts the paint events a widget receives while `when` holds (always, without one).
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget* widget, std::function<bool()> when = {}) : when_(std::move(when))
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && (!when_ || when_())) ++count;
        return false;
    }

private:
    std::function<bool()> when_;
};

// Events processed until `done`, at most `limitMs`.
bool settle(const std::function<bool()>& done, int limitMs = 5000)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (done()) return true;
        if (t.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
}

void closeWindow(std::unique_ptr<QWidget> w)
{
    w->close();
    w.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // What the window freed goes back to the system, so the next window's figures are its own.
    malloc_trim(0);
}

bool isRead(const Seen& s)
{
    const QString head = s.sql.trimmed().left(6).toUpper();
    return head == QLatin1String("SELECT") || head.startsWith(QLatin1String("WITH"));
}

// The window as its launcher opens it: constructed and loaded.
using Opener = std::function<std::unique_ptr<QWidget>()>;

void windowTable(Report& r, const Options& o)
{
    r.table(QStringLiteral("Windows on their rows (median of %1 rounds after a warm-up; a first save once)").arg(o.rounds),
            {QStringLiteral("window or save"), QStringLiteral("rows"), QStringLiteral("statements"), QStringLiteral("ours ms"),
             QStringLiteral("raw ms"), QStringLiteral("ours/raw"), QStringLiteral("RSS after MB"),
             QStringLiteral("RSS peak MB"), QStringLiteral("goal")});
}

// From the window's construction until `list` shows rows (events processed), then the memory
// resident with the window open and its highest meanwhile. Raw: the reads the window sent.
void windowRow(const Context& c, const Options& o, Report& r, QuietPrompter& prompter, const QString& what,
               const QString& list, const Opener& open, bool wholeLoad = false)
{
    struct Round {
        int rows = 0;
        bool painted = true;
        double made = 0, ms = 0, after = 0, peak = 0;
    };
    auto once = [&] {
        Round out;
        resetPeak();
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QWidget> w = open();
        out.made = msSince(t);
        QAbstractItemView* view = listOf(*w, list);
        // Rows are in sight once the list has painted itself holding them.
        PaintSeen seen(view->viewport(), [view] { return view->model()->rowCount() > 0; });
        w->show();
        // A list on a page the window does not show is never painted: its rows are enough.
        out.painted = view->isVisible();
        settle([&] { return view->model()->rowCount() > 0 && (!out.painted || seen.count > 0); });
        out.ms = msSince(t);
        out.rows = view->model()->rowCount();
        out.painted = out.painted && seen.count > 0;
        out.after = residentMb();
        out.peak = std::max(out.after, residentMb("VmHWM:"));
        closeWindow(std::move(w));
        return out;
    };
    std::vector<Seen> reads;
    int statements = 0;
    {
        Watch watch;
        once();
        statements = int(watch.seen.size());
        for (const Seen& s : watch.seen)
            if (isRead(s)) reads.push_back(s);
    }
    rawMs(c.conn, reads);
    Samples ours;
    std::vector<double> made, raw;
    Round last;
    double after = 0, peak = 0;
    for (int i = 0; i < o.rounds; ++i) {
        timeRound(&ours, [&] {
            last = once();
            made.push_back(last.made);
            after = std::max(after, last.after);
            peak = std::max(peak, last.peak);
            return last.ms;
        });
        raw.push_back(rawMs(c.conn, reads));
    }
    const QStringList said = prompter.take();
    const double med = median(ours.with), rawMed = median(raw);
    const double ratio = rawMed > 0 ? med / rawMed : 0;
    QStringList missed;
    // A window's own making (widgets, layout) is no statement's: its reads are held to 1.5 times
    // raw in the first-rows table, the window as a whole to the list's time and memory.
    if (med >= kListMs) missed << QStringLiteral("%1 ms").arg(ms(med));
    if (peak >= kResidentMb) missed << QStringLiteral("%1 MB at the peak").arg(peak, 0, 'f', 0);
    if (last.rows == 0) missed << QStringLiteral("no rows shown");
    else if (!last.painted) missed << QStringLiteral("rows not painted");
    if (!said.isEmpty()) missed << QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral("\", \"")));
    r.paired(ours);
    r.row({what, count(last.rows), QString::number(statements), ms(med), ms(rawMed), QString::number(ratio, 'f', 2),
           QString::number(after, 'f', 0), QString::number(peak, 'f', 0)},
          QStringLiteral("< %1 ms, peak < %2 MB").arg(kListMs).arg(kResidentMb),
          missed.isEmpty(), QStringLiteral("%1: %2").arg(what, missed.join(QStringLiteral(", "))), reads);
    if (wholeLoad)
        r.plain(QStringLiteral("%1, whole load: %2 ms (made and loaded %3 ms, then shown until its first rows are "
                               "painted); %4 rows in the list, %5 statements, its reads raw %6 ms; RSS %7 MB open, "
                               "%8 MB at the peak")
                    .arg(what, ms(med), ms(median(made)), count(last.rows))
                    .arg(statements)
                    .arg(ms(rawMed))
                    .arg(after, 0, 'f', 0)
                    .arg(peak, 0, 'f', 0));
}

// A save timed once or in rounds: its row of the table. `named`: what the list of goals missed
// calls it, when the row's own text needs the rows above it.
void saveFigure(Report& r, QuietPrompter& prompter, const QString& what, qint64 rows, int statements,
                const Samples& ours, const std::vector<double>& raw, const std::vector<Seen>& shownPlans,
                const QString& extraMiss = {}, const QString& named = {})
{
    const QStringList said = prompter.take();
    const double med = median(ours.with), rawMed = median(raw);
    QStringList missed;
    if (med >= kSaveMs) missed << QStringLiteral("%1 ms").arg(ms(med));
    if (!extraMiss.isEmpty()) missed << extraMiss;
    if (!said.isEmpty()) missed << QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral("\", \"")));
    r.paired(ours);
    r.row({what, rows > 0 ? count(rows) : QStringLiteral("–"), QString::number(statements), ms(med), ms(rawMed),
           rawMed > 0 ? QString::number(med / rawMed, 'f', 2) : QStringLiteral("–"), QStringLiteral("–"),
           QStringLiteral("–")},
          QStringLiteral("< %1 ms").arg(kSaveMs), missed.isEmpty(),
          QStringLiteral("%1: %2").arg(named.isEmpty() ? what : named, missed.join(QStringLiteral(", "))), shownPlans);
}

QAction* toolbarKey(QWidget& w, const char* toolbar, const char* name)
{
    auto* bar = w.findChild<QToolBar*>(QLatin1String(toolbar));
    QAction* a = bar ? bar->findChild<QAction*>(QLatin1String(name)) : nullptr;
    if (!a) throw Failure{QStringLiteral("%1 has no key %2").arg(w.objectName(), QLatin1String(name))};
    return a;
}

// ---- the reports' preview and PDF ----------------------------------------------------------------

constexpr double kReportGrowthMb = 50;  // a report's peak over what was resident before it
constexpr double kPreviewGrowth = 3;    // "Toti" at 200,000 clients within this many times its 1,000
constexpr int kPreviewLimitMs = 120000;  // a preview that paints no page by then is given up

// Whether a widget, rendered as it stands, shows printed text: dark strokes with white paper on
// either side, close by. A page's frame or shadow and the background around it are not text.
bool showsInk(QWidget& w)
{
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    constexpr int kNear = 3;
    int strokes = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto paper = [&](int from, int to) {
            for (int x = std::max(from, 0); x <= std::min(to, image.width() - 1); ++x)
                if (qGray(line[x]) > 200) return true;
            return false;
        };
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 128 && paper(x - kNear, x - 1) && paper(x + 1, x + kNear) && ++strokes >= 20)
                return true;
    }
    return false;
}

// The preview's page area: the viewport of its largest scroll area in sight, else the dialog.
QWidget* pageArea(QDialog& d)
{
    QWidget* best = &d;
    qint64 largest = -1;
    for (QAbstractScrollArea* a : d.findChildren<QAbstractScrollArea*>()) {
        if (!a->isVisible()) continue;
        const qint64 area = qint64(a->viewport()->width()) * a->viewport()->height();
        if (area > largest) {
            largest = area;
            best = a->viewport();
        }
    }
    return best;
}

// Every paint event inside a dialog, counted.
class DialogPaints : public QObject {
public:
    explicit DialogPaints(QDialog& d) : dialog_(d) { qApp->installEventFilter(this); }
    ~DialogPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()
            && (o == &dialog_ || dialog_.isAncestorOf(static_cast<QWidget*>(o))))
            ++count;
        return false;
    }

private:
    QDialog& dialog_;
};

struct OutputRound {
    report::Outcome outcome = report::Outcome::Failed;
    QString message;
    bool painted = false;
    double firstPage = 0;  // preview: until its first page is painted
    double whole = 0;      // until the run returned (the preview closed, the PDF written)
    double before = 0, open = 0, peak = 0, after = 0;  // MB
    qint64 bytes = 0;  // the PDF's size
};

// The preview shown as the user sees it, until its page area has painted a page (ink on it),
// events processed; then closed. Returns when the first page was painted, or -1.
double untilFirstPage(QDialog& d, const QElapsedTimer& t, int limitMs)
{
    DialogPaints paints(d);
    d.show();
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (paints.count > 0) {
            const double at = msSince(t);
            // Only the painting is timed, not this look at it (a grab paints once more).
            if (showsInk(*pageArea(d))) return at;
            paints.count = 0;
        }
        if (t.elapsed() > limitMs) return -1;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// One report through reports::run as a window sends it: the memory set back first, the peak and
// what stays resident read after.
OutputRound runOutput(QuietPrompter& p, const report::Request& request)
{
    OutputRound out;
    QApplication::processEvents();
    malloc_trim(0);
    resetPeak();
    out.before = residentMb();
    const bool toPreview = request.destination().output == report::Output::Preview;
    QElapsedTimer t;
    t.start();
    p.onModal = [&](QDialog& d) {
        out.firstPage = untilFirstPage(d, t, kPreviewLimitMs);
        out.painted = out.firstPage >= 0;
        if (!out.painted) out.firstPage = msSince(t);
        out.open = residentMb();
        d.done(QDialog::Rejected);
        return int(QDialog::Rejected);
    };
    const report::Result result = reports::run(request, nullptr);
    out.whole = msSince(t);
    p.onModal = nullptr;
    if (!toPreview) out.firstPage = out.whole;
    out.outcome = result.outcome;
    out.message = result.message;
    out.peak = residentMb("VmHWM:");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    malloc_trim(0);
    out.after = residentMb();
    out.peak = std::max({out.peak, out.open, out.after});
    return out;
}

// Each report sent to the preview and to a PDF file through reports::run, as its window sends it:
// the time until the preview shows its first page and until the PDF is written, the memory.
void reportOutputs(const Context& c, const Options& o, Report& r)
{
    Module1::resetSession();
    Module1::Utilizator_curent = kAdmin;
    Module1::Conectat = true;
    QuietPrompter prompter;
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/bench_shop-pdf-XXXXXX"));
    if (!scratch.isValid()) throw Failure{QStringLiteral("cannot make a folder for the PDF files")};
    r.table(QStringLiteral("Reports sent to the preview and to a PDF file (reports::run; median of %1 rounds after a "
                           "warm-up)")
                .arg(o.reportRounds),
            {QStringLiteral("report"), QStringLiteral("output"), QStringLiteral("first page ms"),
             QStringLiteral("whole run ms"), QStringLiteral("RSS before MB"), QStringLiteral("RSS peak MB"),
             QStringLiteral("peak growth MB"), QStringLiteral("RSS after MB"), QStringLiteral("PDF KB"),
             QStringLiteral("goal")});
    for (const auto& [what, preview] : reportCases(c)) {
        const QString path = scratch.filePath(QStringLiteral("raport.pdf"));
        const report::Request pdf = preview.to({report::Output::Pdf, path});
        const bool isToti = preview.is<reports::ClientList>();
        // The production, invoicing and payments offices' lists, judged across sizes.
        const bool isWorkList = preview.is<production::WorkList>() || preview.is<reports::OrdersAndInvoices>() ||
                                preview.is<reports::ClientInvoices>();
        for (const bool toPreview : {true, false}) {
            const report::Request& request = toPreview ? preview : pdf;
            const report::Outcome wanted = toPreview ? report::Outcome::Previewed : report::Outcome::Saved;
            Samples first;
            std::vector<double> whole;
            OutputRound worst, last;
            for (int i = 0; i <= o.reportRounds; ++i) {
                // The first round is the warm-up; a PDF has no first page to set beside another.
                timeRound(i == 0 || !toPreview ? nullptr : &first, [&] {
                    last = runOutput(prompter, request);
                    if (!toPreview) {
                        last.bytes = QFileInfo(path).size();
                        QFile::remove(path);
                    }
                    return last.firstPage;
                });
                if (last.outcome != wanted || (toPreview && !last.painted)) break;
                if (i == 0) continue;
                if (!toPreview) first.with.push_back(last.firstPage);
                whole.push_back(last.whole);
                if (last.peak - last.before >= worst.peak - worst.before) worst = last;
            }
            const QStringList said = prompter.take();
            const double growth = worst.peak - worst.before;
            QStringList missed;
            if (last.outcome != wanted)
                missed << QStringLiteral("ended %1 %2").arg(int(last.outcome)).arg(last.message);
            if (toPreview && !last.painted) missed << QStringLiteral("no page painted");
            if (growth >= kReportGrowthMb) missed << QStringLiteral("peak %1 MB over the %2 MB before")
                                                           .arg(growth, 0, 'f', 0)
                                                           .arg(worst.before, 0, 'f', 0);
            if (!said.isEmpty()) missed << QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral("\", \"")));
            const QString output = toPreview ? QStringLiteral("preview") : QStringLiteral("PDF");
            const QString goal = QStringLiteral("peak < %1 MB over before").arg(kReportGrowthMb)
                                 + (isWorkList && toPreview ? QStringLiteral("; first page at 50,000 clients ≤ %1× at 1,000 "
                                                                             "(across runs)")
                                                                  .arg(kShopGrowth)
                                                            : QString())
                                 + (isToti && toPreview ? QStringLiteral("; first page at 200,000 clients ≤ %1× at 1,000 "
                                                                         "(across runs)")
                                                              .arg(kPreviewGrowth)
                                                        : QString());
            const double firstMs = median(first.with), wholeMs = median(whole);
            r.paired(first);
            r.row({what, output, toPreview ? ms(firstMs) : QStringLiteral("–"), ms(wholeMs),
                   QString::number(worst.before, 'f', 0), QString::number(worst.peak, 'f', 0),
                   QString::number(growth, 'f', 0), QString::number(worst.after, 'f', 0),
                   toPreview ? QStringLiteral("–") : count(last.bytes / 1024)},
                  goal, missed.isEmpty(),
                  QStringLiteral("%1, %2: %3").arg(what, output, missed.join(QStringLiteral(", "))));
            if (isWorkList && toPreview)
                r.plain(QStringLiteral("%1, preview to its first page: %2 ms (whole run %3 ms); +%4 MB at the peak")
                            .arg(what, ms(firstMs), ms(wholeMs))
                            .arg(growth, 0, 'f', 0));
            if (isToti)
                r.plain(toPreview
                            ? QStringLiteral("%1, preview to its first page: %2 ms (whole run %3 ms); RSS %4 MB before, "
                                             "%5 MB at the peak (+%6 MB), %7 MB after")
                                  .arg(what, ms(firstMs), ms(wholeMs))
                                  .arg(worst.before, 0, 'f', 0)
                                  .arg(worst.peak, 0, 'f', 0)
                                  .arg(growth, 0, 'f', 0)
                                  .arg(worst.after, 0, 'f', 0)
                            : QStringLiteral("%1, PDF of the whole report: %2 ms, %3 KB; RSS %4 MB before, %5 MB at "
                                             "the peak (+%6 MB), %7 MB after")
                                  .arg(what, ms(wholeMs), count(last.bytes / 1024))
                                  .arg(worst.before, 0, 'f', 0)
                                  .arg(worst.peak, 0, 'f', 0)
                                  .arg(growth, 0, 'f', 0)
                                  .arg(worst.after, 0, 'f', 0));
        }
    }
    r.note(QStringLiteral(
        "First page: from reports::run (the request sent to the preview, as its window sends it: the user's settings, "
        "rights and report period read, the report read and laid out) until the preview is shown and its page area "
        "has painted a page (ink on it), events processed; the preview is closed then. Whole run: until reports::run "
        "returned (for the preview, closed). PDF: the whole report written to a file (Output::Pdf). RSS before: the "
        "process's resident memory before the run (freed memory handed back first); peak: its highest during the run "
        "(VmHWM, set back before each run), the worst round; after: resident once the run returned and freed memory "
        "was handed back. The period is ADMIN's own (RSetari, as gen_shop writes it: the whole year %1). Goal: the "
        "peak less than %2 MB over what was resident before; \"Toti\" to its first page at 200,000 clients within %3 "
        "times its time at 1,000, judged across runs from the figures below.")
               .arg(c.scope.year)
               .arg(kReportGrowthMb)
               .arg(kPreviewGrowth));
}

// ---- the technology sheets ----------------------------------------------------------------------

// Each technology's sheet over its register, offers and orders: the newest document of ADMIN's
// year that has a row of it and is not validated, chosen in the grid as a click chooses it, the
// technology picked as in the list; timed from the pick until the sheet is shown with its row,
// then "Salvare" pressed and timed until the register has the row again in sight.
void sheetWindows(const Context& c, const Options& o, Report& r, QuietPrompter& p, QStringList& notes)
{
    static const QString kTooLong = QStringLiteral("Atentie! Durata de executie este prea mare.");
    QStringList skipped;
    for (const documents::Side side : {documents::Side::Offer, documents::Side::Order}) {
        const bool offer = side == documents::Side::Offer;
        (offer ? Module1::Apelant_oferte : Module1::Apelant_comenzi) = QStringLiteral("CRM");
        std::unique_ptr<documents::DocumentRegister> w;
        if (offer) w = std::make_unique<frmOferte>();
        else w = std::make_unique<frmComenzi>();
        w->Form_Load();
        w->show();
        QApplication::processEvents();
        auto* grid = w->findChild<QTableView*>(QStringLiteral("DGCom"));
        auto* technologies = w->findChild<QComboBox*>(QStringLiteral("CmbTeh"));
        if (!grid || !technologies) throw Failure{QStringLiteral("the register has no DGCom or CmbTeh")};
        QAbstractItemModel* m = grid->model();
        // A document's row of the grid, fetched down to it (not timed).
        auto rowOf = [&](const QString& number) {
            int row = -1;
            for (;;) {
                for (int i = 0; i < m->rowCount() && row < 0; ++i)
                    if (m->index(i, 0).data().toString().trimmed() == number) row = i;
                if (row >= 0 || !m->canFetchMore({})) break;
                m->fetchMore({});
            }
            if (row < 0) throw Failure{QStringLiteral("document %1 not in the register").arg(number)};
            return row;
        };
        const QString sideWord = offer ? QStringLiteral("offer") : QStringLiteral("order");
        // The load: the newest document of the year, not validated, with rows of two technologies
        // or more, chosen in the grid as a click chooses it.
        {
            QStringList keys;
            QVariantList values;
            for (const documents::Technology& t : documents::technologies()) {
                keys << QStringLiteral("SELECT data_com, nr_com FROM %1 WHERE societate=? AND ex_fin=?")
                            .arg(documents::rowTable(side, t));
                values << c.scope.company << c.scope.year;
            }
            values << c.scope.company << c.scope.year;
            db::Query several(c.conn, QStringLiteral("SELECT K.nr_com FROM (%1) K JOIN %2 H ON H.societate=? AND "
                                                     "H.ex_fin=? AND H.data_com=K.data_com AND H.nr_com=K.nr_com "
                                                     "WHERE COALESCE(H.validare_com, '0') <> '1' "
                                                     "GROUP BY K.data_com, K.nr_com HAVING COUNT(*) >= 2 "
                                                     "ORDER BY K.data_com DESC, K.nr_com DESC LIMIT 1")
                                          .arg(keys.join(QStringLiteral(" UNION ALL ")), documents::headerTable(side)));
            for (int i = 0; i < values.size(); ++i) several.bind(i, values[i]);
            if (!several.run().next()) {
                skipped << QStringLiteral("%1s of two technologies").arg(sideWord);
            } else {
                const QString number = several.text(0).trimmed();
                const int row = rowOf(number);
                Samples loads;
                std::vector<Seen> sent;
                for (int i = 0; i <= o.rounds; ++i) {
                    std::optional<Watch> watch;
                    if (i == 0) watch.emplace();
                    timeRound(i == 0 ? nullptr : &loads, [&] {
                        grid->clearSelection();
                        grid->scrollTo(m->index(row, 0));
                        QApplication::processEvents();
                        if (watch) watch->seen.clear();
                        const double ms = timed([&] {
                            grid->selectRow(row);
                            QApplication::processEvents();
                        });
                        if (!w->loadedDocument()) throw Failure{QStringLiteral("document %1 did not load").arg(number)};
                        return ms;
                    });
                    if (watch) sent = std::exchange(watch->seen, {});
                }
                const int used = w->findChild<QListWidget*>(QStringLiteral("LVTeh"))->count();
                const double med = median(loads.with);
                r.paired(loads);
                r.row({QStringLiteral("%1 %2 loaded from the register's grid, %3 technologies").arg(sideWord, number).arg(used),
                       QStringLiteral("1"), QString::number(sent.size()), ms(med), QStringLiteral("–"),
                       QStringLiteral("–"), QStringLiteral("–"), QStringLiteral("–")},
                      QStringLiteral("< %1 ms").arg(kListMs), med < kListMs,
                      QStringLiteral("%1 %2 loaded: %3 ms").arg(sideWord, number, ms(med)), sent);
            }
        }
        for (const documents::Technology& t : documents::technologies()) {
            if (!documents::sheets::find(t.code)) continue;
            db::Query newest(c.conn, QStringLiteral("SELECT T.nr_com FROM %1 T JOIN %2 H ON H.societate=T.societate AND "
                                                    "H.ex_fin=T.ex_fin AND H.data_com=T.data_com AND H.nr_com=T.nr_com "
                                                    "WHERE T.societate=? AND T.ex_fin=? AND "
                                                    "COALESCE(H.validare_com, '0') <> '1' "
                                                    "ORDER BY T.data_com DESC, T.nr_com DESC LIMIT 1")
                                         .arg(documents::rowTable(side, t), documents::headerTable(side)));
            if (!newest.exec({c.scope.company, c.scope.year}).next()) {
                skipped << QStringLiteral("%1 %2").arg(t.name, offer ? QStringLiteral("offers") : QStringLiteral("orders"));
                continue;
            }
            const QString number = newest.text(0).trimmed();
            const int row = rowOf(number);
            const int item = technologies->findText(t.name);
            if (item < 0) throw Failure{QStringLiteral("%1 not in the register's technologies").arg(t.name)};
            Samples opened, saved;
            std::vector<Seen> openSent, saveSent, openReads;
            QString failed;
            QStringList said;
            for (int i = 0; i <= o.rounds; ++i) {
                timeRound(i == 0 ? nullptr : &opened, &saved, [&] {
                    grid->clearSelection();
                    grid->scrollTo(m->index(row, 0));
                    grid->selectRow(row);
                    QApplication::processEvents();
                    if (!w->loadedDocument()) throw Failure{QStringLiteral("document %1 did not load").arg(number)};
                    std::optional<Watch> watch;
                    if (i == 0) watch.emplace();
                    QElapsedTimer t0;
                    double open = 0, save = 0;
                    p.onModal = [&](QDialog& sheet) {
                        sheet.show();
                        QApplication::processEvents();
                        open = msSince(t0);
                        if (watch) openSent = std::exchange(watch->seen, {});
                        QAction* key = toolbarKey(sheet, "TbCom", "Salvare");
                        if (!key->isEnabled()) failed = QStringLiteral("Salvare disabled");
                        QElapsedTimer t1;
                        t1.start();
                        key->trigger();
                        QApplication::processEvents();
                        save = msSince(t1);
                        if (watch) saveSent = std::exchange(watch->seen, {});
                        return sheet.result();
                    };
                    technologies->setCurrentIndex(item);
                    t0.start();
                    w->CmbTeh_Click();
                    p.onModal = nullptr;
                    // The generator's hours are not weighed against the equipment's norms: the duration
                    // check warns before the transaction, and the save goes on as the user's OK lets it.
                    for (const QString& text : p.take())
                        if (text != kTooLong && !said.contains(text)) said << text;
                    return std::pair{open, save};
                });
            }
            for (const Seen& s : openSent)
                if (isRead(s)) openReads.push_back(s);
            std::vector<double> raw;
            for (int i = 0; i < o.rounds; ++i) raw.push_back(rawMs(c.conn, openReads));
            const QString sheetName = QStringLiteral("%1 (%2)").arg(t.name, offer ? QStringLiteral("offer") : QStringLiteral("order"));
            const double med = median(opened.with), rawMed = median(raw);
            QStringList missed;
            if (med >= kListMs) missed << QStringLiteral("%1 ms").arg(ms(med));
            if (!said.isEmpty()) missed << QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral("\", \"")));
            r.paired(opened);
            r.row({QStringLiteral("sheet %1 opened on document %2").arg(sheetName, number), QStringLiteral("1"),
                   QString::number(openSent.size()), ms(med), ms(rawMed),
                   rawMed > 0 ? QString::number(med / rawMed, 'f', 2) : QStringLiteral("–"), QStringLiteral("–"),
                   QStringLiteral("–")},
                  QStringLiteral("< %1 ms").arg(kListMs), missed.isEmpty(),
                  QStringLiteral("sheet %1 opened: %2").arg(sheetName, missed.join(QStringLiteral(", "))), openReads);
            saveFigure(r, p, QStringLiteral("re-save of its row, Salvare in the sheet"), 0, int(saveSent.size()), saved, {},
                       saveSent, failed,
                       QStringLiteral("sheet %1, re-save of its row on document %2").arg(sheetName, number));
        }
        closeWindow(std::move(w));
    }
    notes << QStringLiteral("The loads: on each side the newest document of ADMIN's year, not validated, with rows "
                          "of two technologies or more, timed from its row chosen in the register's grid until the "
                          "events are processed (header, second row, technologies, client type and rights read and "
                          "shown).");
    notes << QStringLiteral("The sheets: opened from the register's technology list on the newest document of ADMIN's "
                          "year that has the technology's row and is not validated; ours from the pick until the sheet "
                          "is shown (raw: the reads it sent), then the re-save from \"Salvare\" until the events are "
                          "processed (the row written again, the header's totals, the register's rows in sight read "
                          "again). The duration check's warning, where the generator's hours exceed the equipment's "
                          "norm, is answered OK as part of the save.%1")
               .arg(skipped.isEmpty() ? QString()
                                      : QStringLiteral(" No such document: ") + skipped.join(QStringLiteral("; ")) +
                                            QStringLiteral("."));
}

// ---- the reminder lists ----

void reminderWindows(const Context& c, const Options& o, Report& r, QuietPrompter& p)
{
    windowRow(c, o, r, p, QStringLiteral("reminders, clients (frmIntalniriNefinalizate)"), QStringLiteral("LVFacturi"),
              [] { return std::make_unique<frmIntalniriNefinalizate>(); }, true);
    windowRow(c, o, r, p, QStringLiteral("reminders, prospects (frmProspectiNefinalizati)"), QStringLiteral("LVFacturi"),
              [] { return std::make_unique<frmProspectiNefinalizati>(); }, true);
}

// ---- the offers register ----

// A register of offers of a company of its own, its clients with it, and ADMIN's working company
// pointed at it while it lives; all of it taken away again.
class OfferRegister {
public:
    static constexpr int kClients = 1000;

    OfferRegister(const Context& c, const std::optional<db::ConnectionSpec>& owner, int rows)
        : c_(c), owner_(owner), scope_{QStringLiteral("98"), c.scope.year}
    {
        for (const char* table : {"Oferte", "RClienti"})
            if (one(c.conn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE societate=?").arg(QLatin1String(table)),
                    {scope_.company})
                    .toLongLong() > 0)
                throw Failure{QStringLiteral("company %1 holds %2 already").arg(scope_.company, QLatin1String(table))};
        std::fprintf(stderr, "inserting a register of %d offers...\n", rows);
        settingsCompany_ = one(c.conn, QStringLiteral("SELECT societate FROM RSetari WHERE utiliz=?"), {kAdmin});
        made_ = true;
        db::Transaction tx(c.conn);
        shopdata::insertRegister(c.conn, shopdata::Register::Clients, scope_.company, scope_.year, kClients);
        shopdata::insertOffers(c.conn, scope_.company, scope_.year, rows, kClients);
        db::Query(c.conn, QStringLiteral("UPDATE RSetari SET societate=? WHERE utiliz=?")).exec({scope_.company, kAdmin});
        tx.commit();
        ownerExec(c.conn, owner, QStringLiteral("ANALYZE Oferte"));
        ownerExec(c.conn, owner, QStringLiteral("ANALYZE RClienti"));
    }
    ~OfferRegister()
    {
        if (!made_) return;
        try {
            db::Transaction tx(c_.conn);
            db::Query(c_.conn, QStringLiteral("UPDATE RSetari SET societate=? WHERE utiliz=?")).exec({settingsCompany_, kAdmin});
            for (const char* table : {"Oferte", "RClienti", "Contoare"})
                db::Query(c_.conn, QStringLiteral("DELETE FROM %1 WHERE societate=? AND ex_fin=?").arg(QLatin1String(table)))
                    .exec({scope_.company, scope_.year});
            tx.commit();
            const QString analyse = owner_ ? QStringLiteral("VACUUM ANALYZE ") : QStringLiteral("ANALYZE ");
            ownerExec(c_.conn, owner_, analyse + QStringLiteral("Oferte"));
            ownerExec(c_.conn, owner_, analyse + QStringLiteral("RClienti"));
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "bench_shop: could not take away company %s's offers: %s\n", qPrintable(scope_.company),
                         qPrintable(e.text()));
        }
    }
    OfferRegister(const OfferRegister&) = delete;
    OfferRegister& operator=(const OfferRegister&) = delete;
    const crm::Scope& scope() const { return scope_; }

private:
    const Context& c_;
    std::optional<db::ConnectionSpec> owner_;
    crm::Scope scope_;
    QVariant settingsCompany_;
    bool made_ = false;
};


// The offers register opened as the hub opens it; the document of the first row, or of the last
// (fetched down to it first, not timed), selected as a click does, then "Salvare" pressed and
// timed until the register has settled with the row still shown selected.
void registerSaves(const Context& c, const Options& o, const std::optional<db::ConnectionSpec>& owner, Report& r,
                   QuietPrompter& p, QStringList& notes)
{
    if (o.registerRows <= 0) return;
    const OfferRegister offers(c, owner, o.registerRows);
    QStringList unsettled;
    for (const bool end : {false, true}) {
        Module1::Apelant_oferte = QStringLiteral("CRM");
        auto w = std::make_unique<frmOferte>();
        w->Form_Load();
        w->show();
        QApplication::processEvents();
        auto* grid = w->findChild<QTableView*>(QStringLiteral("DGCom"));
        if (!grid) throw Failure{QStringLiteral("frmOferte has no grid DGCom")};
        QAbstractItemModel* m = grid->model();
        if (end)
            while (m->canFetchMore({})) m->fetchMore({});
        const int row = m->rowCount() - 1 < 0 ? -1 : (end ? m->rowCount() - 1 : 0);
        if (row < 0) throw Failure{QStringLiteral("the offers register lists nothing")};
        grid->scrollTo(m->index(row, 0));
        QApplication::processEvents();
        const QString number = m->index(row, 0).data().toString();
        QAction* save = toolbarKey(*w, "TbCom", "Salvare");
        auto select = [&] {
            grid->clearSelection();
            grid->selectRow(row);
            QApplication::processEvents();
            if (!w->loadedDocument() || !save->isEnabled())
                throw Failure{QStringLiteral("offer %1 did not load for saving").arg(number)};
        };
        auto shownSelected = [&] {
            return grid->currentIndex().row() == row || grid->selectionModel()->isRowSelected(row, {});
        };
        Samples ours;
        std::vector<double> raw;
        std::vector<Seen> sent;
        Seen update;
        bool settledAlways = true;
        for (int i = 0; i <= o.rounds; ++i) {
            std::optional<Watch> watch;
            if (i == 0) watch.emplace();
            timeRound(i == 0 ? nullptr : &ours, [&] {
                select();
                if (watch) watch->seen.clear();
                return timed([&] {
                    save->trigger();
                    settledAlways = settle(shownSelected, 2000) && settledAlways;
                });
            });
            if (i == 0) {
                sent = std::move(watch->seen);
                watch.reset();
                update = pick(sent, QStringLiteral("UPDATE Oferte SET denumire="));
                continue;
            }
            raw.push_back(rawWrite(c.conn, update));
        }
        const QString what = QStringLiteral("re-save of offer %1 (%2 row), Salvare in frmOferte")
                                 .arg(number, end ? QStringLiteral("last") : QStringLiteral("first"));
        if (!settledAlways) unsettled << what;
        saveFigure(r, p, what, m->rowCount() > 0 ? o.registerRows : 0, int(sent.size()), ours, raw, {update},
                   settledAlways ? QString() : QStringLiteral("the row not shown selected after the save"));
        closeWindow(std::move(w));
    }
    notes << QStringLiteral("The register: %1 offers of company %2, year %3 (headers only, for %4 clients), ADMIN's "
                          "working company pointed at it; taken away at the end. Ours: from the key pressed until the "
                          "events are processed and the grid shows the row selected; raw: the UPDATE alone.%5")
               .arg(count(o.registerRows), offers.scope().company, offers.scope().year)
               .arg(OfferRegister::kClients)
               .arg(unsettled.isEmpty() ? QString()
                                        : QStringLiteral(" Not shown selected within 2 s: ") +
                                              unsettled.join(QStringLiteral("; ")) + QStringLiteral("."));
}

// ---- the first saves of a new year ----

void newYear(const Context& c, const std::optional<db::ConnectionSpec>& owner, Report& r, QuietPrompter& p,
             int& serial, QStringList& notes)
{
    QSqlDatabase conn = c.conn;
    const QString next = QString::number(c.scope.year.toInt() + 1);
    const crm::Scope scope{c.scope.company, next};
    // Every row of the new year goes again, whatever wrote it.
    auto undo = [&] {
        const db::Engine engine = db::dialect::engineOf(conn);
        asOwner(conn, owner, [&](QSqlDatabase w) {
            db::Transaction tx(w);
            for (const db::TableDef& t : schema::catalogue()) {
                if (t.sqliteOnly && engine != db::Engine::Sqlite) continue;
                if (!t.column(QStringLiteral("ex_fin"))) continue;
                db::Query(w, QStringLiteral("DELETE FROM %1 WHERE ex_fin=?").arg(t.name)).exec({next});
            }
            tx.commit();
        });
    };
    // Only a year nobody has written yet: whatever it holds afterwards is this run's.
    for (const db::TableDef& t : schema::catalogue()) {
        if (t.sqliteOnly && db::dialect::engineOf(conn) != db::Engine::Sqlite) continue;
        if (!t.column(QStringLiteral("ex_fin"))) continue;
        if (one(conn, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE ex_fin=? LIMIT 1) x").arg(t.name), {next})
                .toLongLong() > 0) {
            notes << QStringLiteral("No first saves of a new year: %1 holds rows of %2 already.").arg(t.name, next);
            return;
        }
    }
    std::fprintf(stderr, "starting year %s...\n", qPrintable(next));
    QElapsedTimer t;
    t.start();
    const schema::YearChangeResult started = schema::startYear(conn, next);
    const double changeMs = msSince(t);
    if (started.outcome != schema::YearChangeResult::Outcome::Copied) {
        if (started.outcome == schema::YearChangeResult::Outcome::Failed) undo();
        notes << QStringLiteral("No year %1: %2").arg(next, schema::resultText(started));
        return;
    }
    const QDate day(next.toInt(), 1, 5);
    try {
        {
            Seen raw;
            int statements = 0;
            double ours = 0;
            {
                Watch w;
                QElapsedTimer e;
                e.start();
                crm::insertRecord(conn, crm::Kind::Client, scope, newParty(c, ++serial), day);
                ours = msSince(e);
                statements = int(w.seen.size());
                raw = pick(w.seen, QStringLiteral("INSERT INTO RClienti"));
            }
            raw.values[2] = QStringLiteral("B%1").arg(++serial);
            saveFigure(r, p, QStringLiteral("first new client of %1 (crm::insertRecord)").arg(next), 0, statements,
                       Samples{{ours}, {}}, {rawWrite(conn, raw)}, {raw});
        }
        {
            Seen raw;
            int statements = 0;
            double ours = 0;
            {
                Watch w;
                QElapsedTimer e;
                e.start();
                documents::insertDocument(conn, documents::Side::Offer, scope, day, c.contactOwner.client, kAdmin,
                                          newDocument(documents::Side::Offer, ++serial));
                ours = msSince(e);
                statements = int(w.seen.size());
                raw = pick(w.seen, QStringLiteral("INSERT INTO Oferte "));
            }
            raw.values[4] = 900000000 + ++serial;
            saveFigure(r, p, QStringLiteral("first new offer of %1 (documents::insertDocument)").arg(next), 0, statements,
                       Samples{{ours}, {}}, {rawWrite(conn, raw)}, {raw});
        }
    } catch (...) {
        undo();
        throw;
    }
    undo();
    notes << QStringLiteral("Year %1 started from %2 by schema::startYear (%3 rows copied in %4 ms), the first client and "
                          "offer of company %5 saved once each (raw: the INSERT alone, under a code of its own); every "
                          "row of %1 deleted afterwards.")
               .arg(next, c.scope.year, count(started.rows), ms(changeMs), c.scope.company);
}

// ---- the price-table editors and the codes of the dictionaries ----

struct EditorCase {
    QString window;
    QString list;
    editors::RowsDef rows;
    QVariantMap fixed;  // the kind the editor lists first
    std::function<std::unique_ptr<QWidget>(const editors::Scope&)> make;
};

// A labour editor on its first grid; none without a grid.
std::optional<EditorCase> labourCase(const editors::LabourConfig& config)
{
    if (config.grids.empty()) return std::nullopt;
    const editors::GridPage& g = config.grids.front();
    return EditorCase{config.window, g.list, g.rows(), {}, [config](const editors::Scope& s) {
                          auto w = std::make_unique<editors::LabourEditor>(config, s);
                          w->Form_Load();
                          return std::unique_ptr<QWidget>(std::move(w));
                      }};
}

// A material editor on its price page (the first whose rows take codes of other pages); none
// without one.
std::optional<EditorCase> materialCase(const editors::MaterialConfig& config)
{
    for (const editors::MaterialPage& page : config.pages) {
        if (page.rows.lookups.empty()) continue;
        QVariantMap fixed;
        if (!page.rows.kind.isEmpty() && config.kind)
            fixed.insert(page.rows.kind, config.kind->entries.value(0).left(1));
        return EditorCase{config.window, page.list, page.rows, fixed, [config](const editors::Scope& s) {
                              auto w = std::make_unique<editors::MaterialEditor>(config, s);
                              w->Form_Load();
                              return std::unique_ptr<QWidget>(std::move(w));
                          }};
    }
    return std::nullopt;
}

// A code made for the purpose in a dictionary and deleted by the rule its window calls, in
// rounds: every holder is looked through, since none holds it.
void codeDeletions(const Context& c, const Options& o, Report& r, QuietPrompter& p)
{
    using Remove = std::function<void()>;
    auto timeDeletion = [&](const QString& what, const std::function<void()>& make, const Remove& remove) {
        Samples ours;
        std::vector<double> raw;
        std::vector<Seen> sent;
        for (int i = 0; i <= o.rounds; ++i) {
            std::optional<Watch> watch;
            timeRound(i == 0 ? nullptr : &ours, [&] {
                make();
                if (i == 0) watch.emplace();
                return timed(remove);
            });
            if (i == 0) {
                sent = std::move(watch->seen);
                continue;
            }
            raw.push_back(rawMs(c.conn, sent));
        }
        saveFigure(r, p, what, 0, int(sent.size()), ours, raw, sent);
    };
    const values::Scope scope{c.scope.company, c.scope.year};
    auto unused = [&](const QString& table, const QString& column, const QStringList& candidates) {
        for (const QString& code : candidates)
            if (one(c.conn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, column), {code}).toLongLong() == 0)
                return code;
        throw Failure{QStringLiteral("no free code in %1").arg(table)};
    };

    // A code of the first dictionary of the busiest technology's material editor, as the editor
    // deletes it.
    if (const technologies::Registration* lead = busiest().registration; lead->materials) {
        const editors::MaterialConfig config = lead->materials();
        const editors::PriceRows rows(config.pages.front().rows);
        const QString table = rows.def().table, column = rows.def().code();
        const QString code = unused(table, column, {QStringLiteral("99"), QStringLiteral("98"), QStringLiteral("97")});
        values::Record loaded;
        timeDeletion(QStringLiteral("delete of %1 %2 (%3, PriceRows::remove: %4 holders)")
                         .arg(table, code, config.window)
                         .arg(rows.def().heldBy.size()),
                     [&] {
                         rows.insert(scope, {{column, code}, {QStringLiteral("denumire"), QStringLiteral("Hartie proba")}});
                         for (const values::Record& x : rows.list(scope))
                             if (x.value(column).toString().trimmed() == code) loaded = x;
                     },
                     [&] { rows.remove(scope, loaded); });
    }
    // A domain and a contact type, as the general dictionaries window deletes them.
    frmGeneral general;
    struct Dictionary {
        masters::MasterPanel* panel;
        QString table, column, word;
        QStringList candidates;
        values::Record extra;
    };
    const std::vector<Dictionary> dictionaries = {
        {general.domenii(), QStringLiteral("RDomenii"), QStringLiteral("domeniu"), QStringLiteral("domain"),
         {QStringLiteral("ZZ99"), QStringLiteral("ZZ98")}, {}},
        {general.contacte(), QStringLiteral("RTipContact"), QStringLiteral("contact"), QStringLiteral("contact type"),
         {QStringLiteral("Z99"), QStringLiteral("Z98")}, {}},
    };
    for (const Dictionary& d : dictionaries) {
        const masters::RecordStore store({d.table, false, {d.column}});
        const QString code = unused(d.table, d.column, d.candidates);
        const std::vector<masters::Reference> held = d.panel->references ? d.panel->references()
                                                                         : std::vector<masters::Reference>{};
        QStringList holders;
        for (const masters::Reference& h : held) holders << h.table + QLatin1Char('.') + h.column;
        timeDeletion(QStringLiteral("delete of %1 %2 (frmGeneral, RecordStore::remove: %3)")
                         .arg(d.word, code, holders.join(QStringLiteral(", "))),
                     [&] {
                         store.insert(scope, {{d.column, code}, {QStringLiteral("denumire"), QStringLiteral("Proba")}});
                     },
                     [&] { store.remove(scope, {code}, held); });
    }
}

void priceEditors(const Context& c, const Options& o, const std::optional<db::ConnectionSpec>& owner, Report& r,
                  QuietPrompter& p, QStringList& notes)
{
    // Every configured editor the technologies register, the labour editors first, each in the
    // description's order.
    std::vector<EditorCase> cases;
    QStringList skipped;
    for (const core::Technology& t : core::technologies())
        if (const technologies::Registration* reg = technologies::registered(t.code); reg && reg->labour) {
            if (std::optional<EditorCase> e = labourCase(reg->labour())) cases.push_back(std::move(*e));
            else skipped << QStringLiteral("%1 (no grid)").arg(t.labourWindow());
        }
    for (const core::Technology& t : core::technologies())
        if (const technologies::Registration* reg = technologies::registered(t.code); reg && reg->materials) {
            if (std::optional<EditorCase> e = materialCase(reg->materials())) cases.push_back(std::move(*e));
            else skipped << QStringLiteral("%1 (no price page)").arg(t.materialWindow());
        }
    const editors::Scope scope{c.scope.company, c.scope.year};
    std::map<QString, int> filled;  // table -> rows inserted here
    auto takeAway = [&] {
        try {
            db::Transaction tx(c.conn);
            for (const auto& [table, rows] : filled)
                db::Query(c.conn, QStringLiteral("DELETE FROM %1 WHERE societate=? AND ex_fin=?").arg(table))
                    .exec({scope.company, scope.year});
            tx.commit();
            for (const auto& [table, rows] : filled) ownerExec(c.conn, owner, QStringLiteral("ANALYZE ") + table);
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "bench_shop: could not take away the prices: %s\n", qPrintable(e.text()));
        }
    };
    try {
        for (const EditorCase& e : cases) {
            const QString& table = e.rows.table;
            if (!filled.count(table)) {
                if (one(c.conn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE societate=? AND ex_fin=?").arg(table),
                        {scope.company, scope.year})
                        .toLongLong() > 0) {
                    skipped << QStringLiteral("%1 (%2 holds rows of the scope)").arg(e.window, table);
                    continue;
                }
                std::fprintf(stderr, "inserting %d prices into %s...\n", kPriceRows, qPrintable(table));
                db::Transaction tx(c.conn);
                filled[table] = shopdata::insertPriceRows(c.conn, table, e.rows.key, e.fixed, scope.company, scope.year,
                                                          kPriceRows);
                tx.commit();
                ownerExec(c.conn, owner, QStringLiteral("ANALYZE ") + table);
            }
            windowRow(c, o, r, p, QStringLiteral("%1 on %2 rows of %3").arg(e.window, count(filled[table]), table), e.list,
                      [&] { return e.make(scope); });
        }
        codeDeletions(c, o, r, p);
    } catch (...) {
        takeAway();
        throw;
    }
    takeAway();
    QStringList tables;
    for (const auto& [table, rows] : filled) tables << QStringLiteral("%1 %2").arg(table, count(rows));
    notes << QStringLiteral("The price tables of company %1, year %2 filled for the editors (%3), deleted at the end; the "
                          "editors' lists read through the view's model. The deletions remove a code made for the "
                          "purpose, which no row holds, so every holder is looked through, in rounds after a warm-up, "
                          "while the prices are there; raw: the statements the rule sent.%4")
               .arg(scope.company, scope.year, tables.join(QStringLiteral(", ")),
                    skipped.isEmpty() ? QString() : QStringLiteral(" Not measured: ") + skipped.join(QStringLiteral("; ")) +
                                                        QStringLiteral("."));
}

void windows(const Context& c, const Options& o, const std::optional<db::ConnectionSpec>& owner, Report& r)
{
    // The session the windows read, as the log-in leaves it.
    Module1::resetSession();
    Module1::Utilizator_curent = kAdmin;
    Module1::Conectat = true;
    QuietPrompter prompter;
    QStringList notes;  // below the table
    windowTable(r, o);
    int serial = 100000;
    reminderWindows(c, o, r, prompter);
    registerSaves(c, o, owner, r, prompter, notes);
    sheetWindows(c, o, r, prompter, notes);
    newYear(c, owner, r, prompter, serial, notes);
    priceEditors(c, o, owner, r, prompter, notes);
    for (const QString& n : notes) r.note(n);
    r.note(QStringLiteral("Ours: from the window's construction (and loading, as its launcher does) until its list "
                          "has rows and has painted itself holding them, events processed; RSS: the process's resident memory with the window open, and "
                          "its highest from the construction on (VmHWM, set back before each window). Raw: the reads "
                          "the window sent, run again through plain QSqlQuery."));
}

// ---- one database -------------------------------------------------------------------------------

struct Target {
    QString engine;       // "SQLite", "PostgreSQL"
    QString description;  // the file, or host:port/database
    db::ConnectionSpec session;  // ADMIN's
    std::optional<db::ConnectionSpec> owner;  // on a server: the --pg role, who may act as the tables' owner
};

// A section of the run: one or more tables, each figure timed in rounds after its own warm-up.
using Section = std::function<void(const Context&, Report&)>;

// Every section in the order of the run, each with the name --only knows it by.
std::vector<std::pair<QString, Section>> namedSections(const Options& o, const std::optional<db::ConnectionSpec>& owner)
{
    return {
        {QStringLiteral("first-rows"), [&](const Context& c, Report& r) { firstRows(c, o, r); }},
        {QStringLiteral("scrolling"), [&](const Context& c, Report& r) { scrolling(c, o, r); }},
        {QStringLiteral("saves"), [&](const Context& c, Report& r) { saves(c, o, r); }},
        {QStringLiteral("lists"), [&](const Context& c, Report& r) { lists(c, o, r); }},
        {QStringLiteral("production"), [&](const Context& c, Report& r) { productionPaths(c, o, r); }},
        {QStringLiteral("invoicing"), [&](const Context& c, Report& r) { invoicingPaths(c, o, r); }},
        {QStringLiteral("payments"), [&](const Context& c, Report& r) { paymentPaths(c, o, r); }},
        {QStringLiteral("agent"), [&](const Context& c, Report& r) { limitedAgent(c, o, r); }},
        {QStringLiteral("commissions"), [&](const Context& c, Report& r) { commissionPaths(c, o, r); }},
        {QStringLiteral("profit"), [&](const Context& c, Report& r) { reportRuns(c, o, r); }},
        {QStringLiteral("monthly"), [&](const Context& c, Report& r) { monthlyPaths(c, o, r); }},
        {QStringLiteral("outputs"), [&](const Context& c, Report& r) { reportOutputs(c, o, r); }},
        {QStringLiteral("register"), [&](const Context& c, Report& r) { longRegister(c, o, owner, r); }},
        {QStringLiteral("windows"), [&](const Context& c, Report& r) { windows(c, o, owner, r); }},
    };
}

QStringList sectionNames()
{
    QStringList out;
    for (const auto& [name, section] : namedSections({}, std::nullopt)) out << name;
    return out;
}

std::vector<Section> sections(const Options& o, const std::optional<db::ConnectionSpec>& owner)
{
    std::vector<Section> out;
    for (auto& [name, section] : namedSections(o, owner))
        if (o.only.isEmpty() || o.only == name) out.push_back(std::move(section));
    return out;
}

// The server's rules on data (schema/ServerRules): its row policies and the rules' triggers,
// switched off and on through the owner, and on again at the end whatever happens. The marks' own
// triggers (the rights, and the login's row the policies read) stay.
// The server's rules on data switched through the --pg role acting as the tables' owner, on a
// connection of its own kept open for the run: each table's row security and each rules' trigger
// (the marks' own stay on), in one statement. With `calibrate` a switch "off" sends the same
// statements switching them on: the same work and the same re-planning, the rules never off.
class RulesSwitch : public RulesToggle {
public:
    RulesSwitch(const db::ConnectionSpec& owner, bool calibrate) : calibrate_(calibrate)
    {
        conn_ = db::openConnection(owner, kName);
        schema::privileges::actAsOwner(conn_);
        // A lock the session itself held would wait for ever.
        QSqlQuery(conn_).exec(QStringLiteral("SET lock_timeout = '5s'"));
        QSqlQuery q(conn_);
        q.exec(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = 'public' AND c.relkind = 'r' AND c.relrowsecurity ORDER BY 1"));
        while (q.next()) policed_ << q.value(0).toString();
        q.exec(QStringLiteral("SELECT c.relname, t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' "
                              "AND NOT t.tgisinternal AND t.tgenabled <> 'D' AND t.tgname LIKE 'kavro\\_%' "
                              "AND t.tgname NOT LIKE 'kavro\\_marci%' ORDER BY 1, 2"));
        while (q.next()) triggers_.emplace_back(q.value(0).toString(), q.value(1).toString());
    }
    ~RulesSwitch() override
    {
        try {
            leaveOn();
        } catch (const Failure& e) {
            std::fprintf(stderr, "bench_shop: the server's rules could not be switched on again: %s\n", qPrintable(e.text));
        }
        conn_.close();
        conn_ = {};
        QSqlDatabase::removeDatabase(kName);
    }
    RulesSwitch(const RulesSwitch&) = delete;
    RulesSwitch& operator=(const RulesSwitch&) = delete;

    void leaveOn() override
    {
        if (!on_) switchTo(true);
    }
    void switchTo(bool on) override
    {
        const QString verb = on || calibrate_ ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE");
        QStringList statements;
        for (const QString& table : policed_)
            statements << QStringLiteral("ALTER TABLE public.%1 %2 ROW LEVEL SECURITY").arg(table, verb);
        for (const auto& [table, trigger] : triggers_)
            statements << QStringLiteral("ALTER TABLE public.%1 %2 TRIGGER %3").arg(table, verb, trigger);
        // One round trip: the statements of a simple query run in one transaction. Sent past the
        // statement watcher, which records what the measured work sends.
        QSqlQuery q(conn_);
        if (!q.exec(statements.join(QStringLiteral("; "))))
            throw Failure{QStringLiteral("the server's rules could not be switched: ") + q.lastError().text()};
        on_ = on;
    }
    QString described() const
    {
        return QStringLiteral("%1 tables' row policies and %2 triggers").arg(policed_.size()).arg(triggers_.size());
    }

private:
    static inline const QString kName = QStringLiteral("bench_shop_rules");
    bool calibrate_;
    QSqlDatabase conn_;
    QStringList policed_;
    std::vector<std::pair<QString, QString>> triggers_;
    bool on_ = true;
};

double quantile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t below = size_t(at);
    const double above = below + 1 < v.size() ? v[below + 1] : v[below];
    return v[below] + (at - double(below)) * (above - v[below]);
}

// Every timed figure with the rules beside the same without them: per figure the median of its
// passes in each mode, each pass's figure the median of its rounds.
void compareRuns(const QString& heading, const std::vector<std::vector<Figure>>& withPasses,
                 const std::vector<std::vector<Figure>>& withoutPasses, QStringList& summary)
{
    // A figure is known by its table, its row and how many rows of that name came before it in
    // its pass (the sheets' re-saves share a name). Each pass keeps a figure without the rules
    // for every figure with them, in the same order; one timed once (a year's first save) has none.
    using Values = std::map<QString, std::vector<double>>;
    std::vector<std::pair<QString, const Figure*>> order;  // as the first pass met them
    Values on, off, ratiosOf;
    QStringList unpaired;
    for (size_t pass = 0; pass < withPasses.size(); ++pass) {
        std::map<QString, int> counts;
        for (size_t i = 0; i < withPasses[pass].size(); ++i) {
            const Figure& f = withPasses[pass][i];
            const QString name = f.table + QLatin1Char('\x1f') + f.what;
            const QString key = name + QLatin1Char('\x1f') + QString::number(counts[name]++);
            const Figure* without = i < withoutPasses[pass].size() && withoutPasses[pass][i].ratio > 0
                                        ? &withoutPasses[pass][i]
                                        : nullptr;
            if (pass == 0) {
                order.emplace_back(key, &f);
                if (!without) unpaired << f.what;
            }
            on[key].push_back(f.value);
            if (!without) continue;
            off[key].push_back(without->value);
            ratiosOf[key].push_back(without->ratio);
        }
    }
    std::printf("\n### %s: with the server's rules on data and without, side by side\n\n"
                "Each figure: the median of its rounds with the rules and of the same rounds' runs without them; "
                "with/without: the median of the rounds' own ratios%s.\n\n"
                "| table | row | figure | with ms | without ms | with/without | |\n|---|---|---|---:|---:|---:|---|\n",
                qPrintable(heading),
                withPasses.size() > 1 ? qPrintable(QStringLiteral(", then the median of %1 passes").arg(withPasses.size()))
                                      : "");
    int slower = 0, faster = 0;
    std::vector<double> ratios;
    for (const auto& [key, f] : order) {
        const auto other = off.find(key);
        if (other == off.end()) continue;
        const double with = median(on[key]), without = median(other->second), ratio = median(ratiosOf[key]);
        ratios.push_back(ratio);
        const bool tooSlow = ratio > 1.10;
        if (tooSlow) {
            ++slower;
            summary << QStringLiteral("%1: %2 (%3) %4 ms with the rules, %5 ms without (%6×; goal: 1.10×)")
                           .arg(heading, f->what, f->column, ms(with), ms(without))
                           .arg(ratio, 0, 'f', 2);
        }
        if (ratio < 1 / 1.10) ++faster;
        QString table = f->table;
        table.truncate(table.indexOf(QLatin1Char('(')) > 0 ? table.indexOf(QLatin1Char('(')) : table.size());
        std::printf("| %s | %s | %s | %s | %s | %.2f | %s |\n", qPrintable(table.trimmed()), qPrintable(f->what),
                    qPrintable(f->column), qPrintable(ms(with)), qPrintable(ms(without)), ratio,
                    tooSlow ? "**SLOWER**" : "");
    }
    std::printf("\n%lld figures compared, %d more than 10 %% slower with the rules, %d more than 10 %% faster; "
                "with/without: median %.2f, quartiles %.2f and %.2f.\n",
                qint64(ratios.size()), slower, faster, quantile(ratios, 0.5), quantile(ratios, 0.25),
                quantile(ratios, 0.75));
    if (!unpaired.isEmpty())
        std::printf("Timed once, so set beside nothing: %s.\n", qPrintable(unpaired.join(QStringLiteral("; "))));
    std::fflush(stdout);
}

void measure(const Target& t, const Options& o, int generated, QStringList& summary)
{
    db::setSessionSpec(t.session);
    struct Close {
        ~Close() { db::closeAll(); }
    } close;
    QSqlDatabase conn = db::connection();
    Context c = discover(conn, o);
    c.owner = t.owner;
    // --without-rules: every timed round run with the server's rules and without them, back to back.
    const bool paired = o.withoutRules && t.owner;
    std::optional<RulesSwitch> rules;
    if (paired) rules.emplace(*t.owner, o.calibrate);
    struct Unset {
        ~Unset() { g_rules = nullptr; }
    } unset;
    if (paired) g_rules = &*rules;
    const QString heading = QStringLiteral("%1, %2 clients").arg(t.engine, count(c.allClients));
    std::vector<std::vector<Figure>> withFigures(paired ? size_t(o.passes) : 0), withoutFigures(withFigures.size());
    Report with(heading + (paired ? QStringLiteral(", with the server's rules") : QString()), o.plans);
    std::printf("\n### %s\n\n", qPrintable(heading));
    std::printf("Database %s%s: %s clients and %s contacts in all; ADMIN's scope company %s, year %s with %s clients "
                "and %s prospects; today %s.\n",
                qPrintable(t.description),
                generated > 0 ? qPrintable(QStringLiteral(" (gen_shop --clients %1)").arg(generated)) : "",
                qPrintable(count(c.allClients)), qPrintable(count(c.allContacts)), qPrintable(c.scope.company),
                qPrintable(c.scope.year), qPrintable(count(c.scopeClients)), qPrintable(count(c.scopeProspects)),
                qPrintable(core::dateToText(c.today)));
    if (paired)
        std::printf("\nEach timed round run with the server's rules on data and without them, back to back, the mode "
                    "first turning round by round, each after %d to %d untimed runs (more while under %.0f ms), its "
                    "figure the median of 1 to %d timed runs (more while under %.0f ms) (switched off: %s)%s; the "
                    "tables show the figures with the rules, %d pass%s of each section.\n",
                    kSettlingRuns, kSettlingMaxRuns, kSettlingMs, kTimedMaxRuns, kTimedMs, qPrintable(rules->described()),
                    o.calibrate ? ". Calibration: the switch \"off\" switches them on again, so the side-by-side "
                                  "table shows the method's own spread"
                                : "",
                    o.passes, o.passes == 1 ? "" : "es");
    std::fflush(stdout);
    for (const Section& section : sections(o, t.owner)) {
        if (!paired) {
            section(c, with);
            continue;
        }
        for (int pass = 0; pass < o.passes; ++pass) {
            if (o.passes > 1) std::printf("\n##### Pass %d of %d\n", pass + 1, o.passes);
            with.keepFigures(&withFigures[size_t(pass)], &withoutFigures[size_t(pass)]);
            section(c, with);
        }
    }
    g_rules = nullptr;
    rules.reset();  // the rules on again
    with.close(conn, summary);
    if (!paired) return;
    compareRuns(t.description, withFigures, withoutFigures, summary);
}

// ---- scratch databases made by gen_shop ----------------------------------------------------------

db::ConnectionSpec serverLogin(const QString& text)
{
    try {
        return shopdata::serverSpec(text);
    } catch (const std::invalid_argument& e) {
        throw Failure{QString::fromStdString(e.what())};
    }
}

// gen_shop runs as a process of its own: what it holds in memory is not this program's.
void generate(const QStringList& arguments)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/gen_shop");
    if (!QFileInfo(program).isExecutable()) throw Failure{QStringLiteral("gen_shop is not beside bench_shop: ") + program};
    std::fprintf(stderr, "gen_shop %s\n", qPrintable(arguments.join(u' ')));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Failure{QStringLiteral("gen_shop failed (exit %1)").arg(p.exitCode())};
    std::fprintf(stderr, "%s", p.readAllStandardOutput().constData());
}

Target sqliteTarget(const QString& path, const QString& password)
{
    return {QStringLiteral("SQLite"), path, db::specFromServerBox(QFileInfo(path).absoluteFilePath(), kAdmin, password), {}};
}

Target serverTarget(const db::ConnectionSpec& creator, const QString& name, const QString& password)
{
    db::ConnectionSpec s = db::specFromServerBox(QStringLiteral("%1:%2").arg(creator.host).arg(creator.port), kAdmin, password);
    s.databaseName = name;
    db::ConnectionSpec owner = creator;
    owner.databaseName = name;
    return {QStringLiteral("PostgreSQL"), s.describe(), s, owner};
}

}  // namespace

int main(int argc, char** argv)
{
    // The windows are driven offscreen, and what they keep of the user (column widths, the last
    // choices) goes to folders of this run, not to the user's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir userFolders(QDir::tempPath() + QStringLiteral("/bench_shop-user-XXXXXX"));
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(folder, (userFolders.path() + QLatin1Char('/') + QLatin1String(folder)).toUtf8());
    QApplication app(argc, argv);
    ui::setUpApplication();
    technologies::registerSheets();
    production::registerReports();
    profit::registerReports();
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Times the windows' paths on a database gen_shop made."));
    cli.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("An SQLite file gen_shop made."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption pg(QStringLiteral("pg"), QStringLiteral("A PostgreSQL server (with --clients: a role that "
                                                                     "may create roles and databases)."),
                                QStringLiteral("host=... port=... user=... password=..."));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("A database gen_shop made on the server."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption clients(QStringLiteral("clients"),
                                     QStringLiteral("Make scratch databases of N clients with gen_shop first (SQLite, and "
                                                    "PostgreSQL with --pg); removed at the end."),
                                     QStringLiteral("N"));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("The generator's today (yyyy-MM-dd). Default: the latest document's day "
                                                  "(with --clients: today)."),
                                   QStringLiteral("DATE"));
    const QCommandLineOption password(QStringLiteral("admin-password"),
                                      QStringLiteral("ADMIN's password (default: KAVRO_ADMIN_PASSWORD, else gen_shop's)."),
                                      QStringLiteral("PASSWORD"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds of first rows and lists."),
                                    QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption scrollRounds(QStringLiteral("scroll-rounds"), QStringLiteral("Rounds of scrolling."),
                                          QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption saveCount(QStringLiteral("saves"), QStringLiteral("Saves of each kind."), QStringLiteral("N"),
                                       QStringLiteral("50"));
    const QCommandLineOption reportRounds(QStringLiteral("report-rounds"),
                                          QStringLiteral("Rounds of each report's preview and PDF."), QStringLiteral("N"),
                                          QStringLiteral("3"));
    const QCommandLineOption registerRows(QStringLiteral("register"),
                                          QStringLiteral("Rows of the register scrolled in a scope of its own, rolled "
                                                         "back at the end (0: none)."),
                                          QStringLiteral("N"), QStringLiteral("200000"));
    const QCommandLineOption prefix(QStringLiteral("prefix"), QStringLiteral("The text typed into the party search."),
                                    QStringLiteral("TEXT"), QStringLiteral("SC D"));
    const QCommandLineOption plans(QStringLiteral("plans"),
                                   QStringLiteral("Print the engine's plan of every statement measured, not only of "
                                                  "those behind a goal missed."));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Measure one section alone: %1 (\"profit\": the profit report's rows "
                                                 "of the reports laid out; \"monthly\": the monthly profit "
                                                 "run's phases and report \"5\"; \"windows\": the reminder "
                                                 "lists, the register's saves, the technology sheets, the new "
                                                 "year's first saves, the price-table editors and the dictionary "
                                                 "deletions).")
                                      .arg(QLatin1Char('"') + sectionNames().join(QStringLiteral("\", \"")) +
                                           QLatin1Char('"')),
                                  QStringLiteral("SECTION"));
    const QCommandLineOption withoutRules(
        QStringLiteral("without-rules"),
        QStringLiteral("On PostgreSQL, time every round with the server's rules on data and with them switched off, "
                       "back to back (its row policies and the rules' triggers, through the --pg role as the tables' "
                       "owner; on again at the end), and set every figure of the two modes side by side."));
    const QCommandLineOption passes(QStringLiteral("passes"),
                                    QStringLiteral("With --without-rules: passes of each section, each figure set side by "
                                                   "side as the median of its passes."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption calibrate(QStringLiteral("calibrate"),
                                       QStringLiteral("With --without-rules: the switch \"off\" switches the rules on "
                                                      "again, so the side-by-side table shows how far two runs of the "
                                                      "same code lie apart by this method on this machine."));
    cli.addOptions({sqlite, pg, database, clients, today, password, rounds, scrollRounds, saveCount, reportRounds,
                    registerRows, prefix, plans, only, withoutRules, passes, calibrate});
    cli.process(app);

    QStringList summary;
    bool finished = false;
    QString failure;
    std::unique_ptr<QTemporaryDir> scratch;
    std::optional<db::ConnectionSpec> creator;
    QString scratchDatabase;
    int generated = 0;
    try {
        Options o;
        bool ok = false;
        auto number = [&](const QCommandLineOption& option, int least) {
            const int n = cli.value(option).toInt(&ok);
            if (!ok || n < least) throw Failure{QStringLiteral("--%1 needs a whole number of at least %2").arg(option.names().front()).arg(least)};
            return n;
        };
        o.rounds = number(rounds, 1);
        o.scrollRounds = number(scrollRounds, 1);
        o.saves = number(saveCount, 1);
        o.registerRows = number(registerRows, 0);
        o.reportRounds = number(reportRounds, 1);
        o.prefix = cli.value(prefix);
        o.plans = cli.isSet(plans);
        o.only = cli.value(only);
        o.withoutRules = cli.isSet(withoutRules);
        o.passes = number(passes, 1);
        o.calibrate = cli.isSet(calibrate);
        if (o.calibrate && !o.withoutRules) throw Failure{QStringLiteral("--calibrate goes with --without-rules")};
        if (!o.only.isEmpty() && !sectionNames().contains(o.only))
            throw Failure{QStringLiteral("--only takes one of \"%1\"").arg(sectionNames().join(QStringLiteral("\", \"")))};
        if (cli.isSet(today)) {
            o.today = QDate::fromString(cli.value(today), Qt::ISODate);
            if (!o.today.isValid()) throw Failure{QStringLiteral("--today needs a date yyyy-MM-dd")};
        }
        QString adminPassword = cli.value(password);
        if (adminPassword.isEmpty()) adminPassword = qEnvironmentVariable("KAVRO_ADMIN_PASSWORD");
        if (adminPassword.isEmpty()) adminPassword = kDefaultAdminPassword;
        if (cli.isSet(pg)) creator = serverLogin(cli.value(pg));

        std::vector<Target> targets;
        if (cli.isSet(clients)) {
            if (cli.isSet(sqlite) || cli.isSet(database))
                throw Failure{QStringLiteral("--clients makes its own databases: no --sqlite or --database with it")};
            generated = number(clients, 1);
            if (!o.today.isValid()) o.today = QDate::currentDate();
            const QStringList common = {QStringLiteral("--clients"), QString::number(generated), QStringLiteral("--today"),
                                        o.today.toString(Qt::ISODate), QStringLiteral("--admin-password"), adminPassword};
            scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bench_shop-XXXXXX"));
            if (!scratch->isValid()) throw Failure{QStringLiteral("cannot make a scratch folder")};
            const QString file = scratch->filePath(QStringLiteral("shop.sqlite"));
            generate(common + QStringList{QStringLiteral("--sqlite"), file});
            targets.push_back(sqliteTarget(file, adminPassword));
            if (creator) {
                scratchDatabase = QStringLiteral("kavro_bench_%1_%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::global()->generate(), 0, 36);
                generate(common + QStringList{QStringLiteral("--pg"), cli.value(pg), QStringLiteral("--database"),
                                              scratchDatabase});
                targets.push_back(serverTarget(*creator, scratchDatabase, adminPassword));
            }
        } else {
            if (cli.isSet(sqlite)) targets.push_back(sqliteTarget(cli.value(sqlite), adminPassword));
            if (creator) {
                if (!cli.isSet(database)) throw Failure{QStringLiteral("--pg needs --database NAME (or --clients N)")};
                targets.push_back(serverTarget(*creator, cli.value(database), adminPassword));
            }
            if (targets.empty()) throw Failure{QStringLiteral("give --sqlite FILE, --pg ... --database NAME, or --clients N")};
        }

        std::printf("## bench_shop: %lld %s, %d rounds (scrolling %d), %d saves of each kind\n",
                    qint64(targets.size()), targets.size() == 1 ? "database" : "databases", o.rounds, o.scrollRounds,
                    o.saves);
        for (const Target& t : targets) measure(t, o, generated, summary);
        finished = true;
    } catch (const Failure& f) {
        std::fprintf(stderr, "bench_shop: %s\n", qPrintable(f.text));
        failure = f.text;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_shop: database error %s: %s\n", qPrintable(e.code()), qPrintable(e.text()));
        failure = e.text();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_shop: %s\n", e.what());
        failure = QString::fromUtf8(e.what());
    }
    db::closeAll();
    if (creator && !scratchDatabase.isEmpty()) {
        try {
            schema::dropServerDatabase(*creator, scratchDatabase);
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "bench_shop: could not drop %s: %s\n", qPrintable(scratchDatabase), qPrintable(e.text()));
        }
    }
    scratch.reset();
    // The last lines: each goal missed, its row, its figure and the goal.
    QString line = summary.isEmpty() ? QStringLiteral("Summary: no goal missed")
                                     : QStringLiteral("Summary: %1 %2 missed")
                                           .arg(summary.size())
                                           .arg(summary.size() == 1 ? QStringLiteral("goal") : QStringLiteral("goals"));
    if (!finished) line += QStringLiteral(" (the run did not finish: %1)").arg(failure);
    std::printf("\n%s%s\n", qPrintable(line), summary.isEmpty() ? "." : ":");
    if (!summary.isEmpty()) std::printf("\n");
    for (const QString& missed : summary) std::printf("- %s\n", qPrintable(missed));
    return 0;
}
