// The server installer. Its non-interactive mode prepares the folder tree and a new database with
// the application administrator ADMIN.

#include "platform/Passwords.h"
#include "platform/Paths.h"
#include "schema/Setup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void say(const QString& text)
{
    std::fputs(qPrintable(text + '\n'), stdout);
    std::fflush(stdout);
}

void makeFolders()
{
    for (const char* sub : {"Date", "Oferte", "Salvare"}) QDir().mkpath(paths::crmFolder(QLatin1String(sub)));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Pelomar"));
    QCoreApplication::setApplicationName(QStringLiteral("Semtravo"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Pregateste folderele CRM si baza de date zev2004 cu administratorul ADMIN.\n"
        "Parola lui ADMIN se ia din KAVRO_ADMIN_PASSWORD; lipsind, se genereaza si se afiseaza.\n"
        "Pe PostgreSQL, parola rolului care creeaza baza se ia din KAVRO_CREATOR_PASSWORD."));
    cli.addHelpOption();
    QCommandLineOption batch(QStringLiteral("batch"), QStringLiteral("Fara fereastra."));
    QCommandLineOption server(QStringLiteral("server"),
                              QStringLiteral("Gazda PostgreSQL (host sau host:port); lipsind, baza "
                                             "locala SQLite."),
                              QStringLiteral("host"));
    QCommandLineOption creator(QStringLiteral("creator"),
                               QStringLiteral("Rolul PostgreSQL care creeaza baza si rolurile."),
                               QStringLiteral("rol"), QStringLiteral("postgres"));
    QCommandLineOption exists(QStringLiteral("exists"),
                              QStringLiteral("Spune daca baza locala exista (cod 0) sau nu (cod 1)."));
    cli.addOptions({batch, server, creator, exists});
    cli.process(app);

    if (!cli.isSet(batch)) {
        say(QStringLiteral("Folositi --batch (vezi --help)."));
        return 2;
    }

    const bool local = cli.value(server).trimmed().isEmpty();
    const QString file = paths::embeddedDatabaseFile();
    if (local && QFileInfo::exists(file)) {
        say(QStringLiteral("Baza de date exista: ") + file);
        return 0;
    }
    if (cli.isSet(exists)) {
        say(QStringLiteral("Baza de date nu exista inca: ") + file);
        return 1;
    }

    QString password = qEnvironmentVariable("KAVRO_ADMIN_PASSWORD");
    const bool generated = password.isEmpty();
    if (generated) password = passwords::generate();

    try {
        makeFolders();
        if (local) {
            schema::createEmbeddedDatabase(file, password);
            say(QStringLiteral("Baza de date creata: ") + file);
        } else {
            db::ConnectionSpec spec = db::specFromServerBox(cli.value(server), cli.value(creator),
                                                            qEnvironmentVariable("KAVRO_CREATOR_PASSWORD"));
            schema::createServerDatabase(spec, db::defaultDatabaseName(), password);
            say(QStringLiteral("Baza de date zev2004 pregatita pe ") + spec.describe());
        }
    } catch (const std::exception& e) {
        say(QStringLiteral("Eroare: ") + QString::fromUtf8(e.what()));
        return 1;
    }

    say(QString());
    say(QStringLiteral("  Administratorul aplicatiei:  utilizator ADMIN"));
    if (generated) {
        say(QStringLiteral("  Parola (generata, notati-o): ") + password);
        say(QStringLiteral("  Schimbati-o din Utilitare > Administrare utilizatori."));
    } else {
        say(QStringLiteral("  Parola: cea aleasa la instalare."));
    }
    say(QString());
    return 0;
}
