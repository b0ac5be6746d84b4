// Makes a database holding ten years of a print shop (bench/ShopData.h) for the benchmarks:
//
//   gen_shop --clients N --sqlite FILE
//   gen_shop --clients N --pg "host=... port=... user=... password=..." --database NAME [--replace]
//
// The SQLite file must not exist. On PostgreSQL the database is made the way the installer makes
// it, by a role that may create roles and databases; an existing one is dropped first only with
// --replace. Prints the rows of every table that has any and the time taken.

#include "ShopData.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/ServerPrivileges.h"
#include "schema/Setup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>
#include <optional>

namespace {

// The test suite's administrator password: these databases hold made-up data for measuring.
const QString kDefaultAdminPassword = QStringLiteral("parola-admin");
// main opens its working connection under this name and cleanUp looks it up by the same name;
// serverDatabaseExists adds a suffix so that its short-lived connection cannot clash with it.
const QString kConnection = QStringLiteral("gen_shop");

// Not derived from std::exception, so main needs a catch clause of its own for it; the
// std::exception clause would let it through.
struct Failure {
    QString text;
};

// Turns the parser's std::invalid_argument into a Failure, keeping its text; other exceptions pass
// through unchanged.
db::ConnectionSpec serverSpec(const QString& text)
{
    try {
        return shopdata::serverSpec(text);
    } catch (const std::invalid_argument& e) {
        throw Failure{QString::fromStdString(e.what())};
    }
}

// Asks through the server's own "postgres" database, because a connection to `name` would fail in
// just the case where the answer is no.
bool serverDatabaseExists(const db::ConnectionSpec& creator, const QString& name)
{
    const QString conn = kConnection + QStringLiteral("_server");
    bool exists = false;
    {
        // The inner block ends the life of `c` before removeDatabase runs: Qt wants no
        // QSqlDatabase handle left on a connection that is being removed.
        db::ConnectionSpec s = creator;
        s.databaseName = QStringLiteral("postgres");
        QSqlDatabase c = db::openConnection(s, conn);
        // The name is matched exactly, case included: "Shop" does not find "shop".
        exists = db::Query(c, QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?")).exec({name}).next();
        c.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return exists;
}

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// Counts with plain QSqlQuery, which reports failure by its return value, so a table that cannot
// be counted is left out and the listing goes on.
void printCounts(QSqlDatabase conn)
{
    qint64 total = 0;
    std::printf("%-28s %10s\n", "table", "rows");
    for (const db::TableDef& t : schema::catalogue()) {
        if (t.sqliteOnly && db::dialect::engineOf(conn) != db::Engine::Sqlite) continue;
        QSqlQuery q(conn);
        // A table name cannot be a bound parameter, so it is joined into the text; it comes from
        // the catalogue, not from the command line.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + t.name) || !q.next()) continue;
        const qint64 n = q.value(0).toLongLong();
        if (n == 0) continue;
        std::printf("%-28s %10lld\n", qPrintable(t.name), n);
        total += n;
    }
    std::printf("%-28s %10lld\n", "total", total);
}

}  // namespace

// Every check of the options comes before the step that creates something. Success returns 0; a
// caught failure prints its message, runs cleanUp and returns 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Makes a database with ten years of a print shop's data."));
    cli.addHelpOption();
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("RClienti rows (50000: the full shop)."),
                                     QStringLiteral("N"), QString::number(shopdata::kFullClients));
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("A new SQLite file."), QStringLiteral("FILE"));
    const QCommandLineOption pg(QStringLiteral("pg"), QStringLiteral("A PostgreSQL server, as a role that may create "
                                                                     "roles and databases."),
                                QStringLiteral("host=... port=... user=... password=..."));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The database to make on the server."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("Drop the server's database of that name first."));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("The last day with documents (yyyy-MM-dd); the ten years end with its "
                                                  "year. Default: today."),
                                   QStringLiteral("DATE"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generated data."), QStringLiteral("N"),
                                  QString::number(shopdata::kSeed));
    const QCommandLineOption password(QStringLiteral("admin-password"),
                                      QStringLiteral("ADMIN's password in a new database (default: "
                                                     "KAVRO_ADMIN_PASSWORD, else the test suite's)."),
                                      QStringLiteral("PASSWORD"));
    cli.addOptions({clients, sqlite, pg, database, replace, today, seed, password});
    // Ends the program itself on --help or an unknown option, before anything has been opened or
    // made.
    cli.process(app);

    // Set only on the server path, so it also tells cleanUp and the closing summary which kind of
    // database this run works on.
    std::optional<db::ConnectionSpec> creator;
    QString path, name;
    // True from just before creation until the data is complete. While it is false, cleanUp only
    // closes connections, which is what protects a file or database that was there before.
    bool made = false;
    QSqlDatabase conn;
    // Runs on success and on failure, and reads the variables above as they stand at the call.
    // Connections are closed before anything is deleted, since PostgreSQL refuses to drop a
    // database that still has sessions and Windows does not delete an open file.
    auto cleanUp = [&] {
        conn = QSqlDatabase();
        db::closeAll();
        // A run that failed early has no such connection. The `false` fetches the handle without
        // opening it again.
        if (QSqlDatabase::contains(kConnection)) {
            QSqlDatabase::database(kConnection, false).close();
            QSqlDatabase::removeDatabase(kConnection);
        }
        if (!made) return;
        // A half-made database is of no use to anybody.
        if (creator) schema::dropServerDatabase(*creator, name);
        else
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
    };

    try {
        shopdata::Options o;
        bool ok = false;
        // `ok` turns false for text that is no number or does not fit an int; "0" converts but
        // fails the second test.
        o.clients = cli.value(clients).toInt(&ok);
        if (!ok || o.clients < 1) throw Failure{QStringLiteral("--clients needs a whole number above 0")};
        o.seed = cli.value(seed).toULongLong(&ok);
        if (!ok) throw Failure{QStringLiteral("--seed needs a whole number")};
        if (cli.isSet(today)) {
            o.today = QDate::fromString(cli.value(today), Qt::ISODate);
            if (!o.today.isValid()) throw Failure{QStringLiteral("--today needs a date yyyy-MM-dd")};
        }
        // Progress goes to stderr, so the counts and the summary on stdout can be redirected
        // alone.
        o.progress = [](const QString& line) {
            std::fprintf(stderr, "%s  %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
                         qPrintable(line));
        };
        // The option wins over the environment variable, and that over the built-in default; an
        // empty value counts as not given at each step.
        QString adminPassword = cli.value(password);
        if (adminPassword.isEmpty()) adminPassword = qEnvironmentVariable("KAVRO_ADMIN_PASSWORD");
        if (adminPassword.isEmpty()) adminPassword = kDefaultAdminPassword;

        // Equal means both or neither was given, and both cases are refused.
        if (cli.isSet(sqlite) == cli.isSet(pg)) throw Failure{QStringLiteral("give either --sqlite FILE or --pg ... --database NAME")};

        QElapsedTimer all;
        all.start();
        if (cli.isSet(sqlite)) {
            // Made absolute once, so creation, opening and the removal in cleanUp all name the
            // same file.
            path = QFileInfo(cli.value(sqlite)).absoluteFilePath();
            if (QFileInfo::exists(path)) throw Failure{QStringLiteral("the file exists already: ") + path};
            // Set after the existence check and before creation: a creation that throws halfway
            // still gets its file removed.
            made = true;
            schema::createEmbeddedDatabase(path, adminPassword);
            db::ConnectionSpec s;
            s.sqlitePath = path;
            s.user = QStringLiteral("ADMIN");
            s.password = adminPassword;
            conn = db::openConnection(s, kConnection);
        } else {
            creator = serverSpec(cli.value(pg));
            name = cli.value(database);
            if (name.isEmpty()) throw Failure{QStringLiteral("--pg needs --database NAME")};
            if (serverDatabaseExists(*creator, name)) {
                // `made` is still false here, so refusing leaves the existing database untouched.
                if (!cli.isSet(replace)) throw Failure{QStringLiteral("the database exists already (drop it with --replace): ") + name};
                schema::dropServerDatabase(*creator, name);
            }
            // Anything that fails from here on makes cleanUp drop the database `name`, so this
            // must stay below the existence check.
            made = true;
            schema::createServerDatabase(*creator, name, adminPassword);
            db::ConnectionSpec s = *creator;
            s.databaseName = name;
            conn = db::openConnection(s, kConnection);
            // The rows go in with the owner's rights, as the installer's tables do.
            schema::privileges::actAsOwner(conn);
        }
        // Covers creation and opening, and on a server also the existence check and the drop of an
        // old database.
        const double createSeconds = seconds(all);
        o.progress(QStringLiteral("database made at the program's level, %1 s").arg(createSeconds, 0, 'f', 1));

        QElapsedTimer fill;
        fill.start();
        // Both paths meet here with `conn` open. If filling throws, `made` is still true and the
        // partly filled database is removed.
        shopdata::fillShop(conn, o);
        const double fillSeconds = seconds(fill);

        printCounts(conn);
        // Worked out again from the client count, not read from the tables; the real row counts
        // are those printed above.
        const shopdata::Size size = shopdata::Size::forClients(o.clients);
        std::printf("%d clients, %d prospects, %d contacts, %d offers, %d orders; days up to %s\n", size.clients,
                    size.prospects, size.contacts, size.offers, size.orders, qPrintable(o.today.toString(Qt::ISODate)));
        // The total is taken now, so it also includes the counting and can exceed the sum of the
        // other two times.
        std::printf("%s: database %.1f s, data %.1f s, total %.1f s\n", creator ? "PostgreSQL" : "SQLite", createSeconds,
                    fillSeconds, seconds(all));
        // Must come before cleanUp, which would otherwise delete the finished database.
        made = false;  // kept
        cleanUp();
        return 0;
    } catch (const Failure& f) {
        std::fprintf(stderr, "gen_shop: %s\n", qPrintable(f.text));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "gen_shop: database error %s: %s\n", qPrintable(e.code()), qPrintable(e.text()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_shop: %s\n", e.what());
    }
    // The first error has been printed by now. Removal can fail too, for instance when the server
    // is gone, and is reported separately so that the run still ends with 2.
    try {
        cleanUp();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "gen_shop: could not remove the half-made database: %s\n", qPrintable(e.text()));
    }
    return 2;
}
