// The server installer: its window, or with --batch the same steps without one (scripts, CI).

#include "installer/Installer.h"
#include "installer/instalare_serv.h"
#include "platform/Db.h"
#include "platform/Interruption.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void out(const QString& text)
{
    std::fputs(qPrintable(text + '\n'), stdout);
    std::fflush(stdout);
}

void err(const QString& text)
{
    std::fputs(qPrintable(text + '\n'), stderr);
    std::fflush(stderr);
}

void name()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Pelomar"));
    QCoreApplication::setApplicationName(QStringLiteral("Semtravo"));
}

int batch(const installer::Arguments& a)
{
    if (a.exists) {
        const QString file = installer::databaseFile(installer::normalRoot(a.request.root));
        const bool there = QFileInfo::exists(file);
        out((there ? QStringLiteral("Baza de date exista: ") : QStringLiteral("Baza de date nu exista inca: ")) + file);
        return there ? 0 : 1;
    }
    // Ctrl+C or a closed terminal stops a restore where it can undo what it did, and it says so.
    std::optional<interruption::Held> held;
    if (!a.restoreFile.isEmpty()) held.emplace();
    const installer::Outcome o =
        a.restoreFile.isEmpty() ? installer::install(a.request) : installer::restore(a.request, a.restoreFile);
    for (const QString& line : o.done) out(line);
    db::closeAll();
    if (!o.ok) {
        err(QStringLiteral("semtravo: ") + o.error);
        // As a shell tells a program that a signal ended.
        const int signal = interruption::received();
        return held && signal != 0 ? 128 + signal : 1;
    }
    return 0;
}

int disc(const QString& folder)
{
    const installer::Outcome o = installer::setDisc(folder);
    for (const QString& line : o.done) out(line);
    if (!o.ok) {
        err(QStringLiteral("semtravo: ") + o.error);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The window needs a display; everything else must run without one.
    bool window = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--batch" || a == "--exists" || a == "--help" || a == "--help-all" || a == "-h" || a == "-?" ||
            a == "--disc" || a.startsWith("--disc=") || a == "--restore" || a.startsWith("--restore="))
            window = false;
    }
    std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    name();
    // Parsed after the application has taken the toolkit's own options out of the line.
    const installer::Arguments a =
        installer::parseArguments(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (a.help) {
        out(installer::usage());
        return 0;
    }
    if (!a.error.isEmpty()) {
        err(QStringLiteral("semtravo: ") + a.error + QStringLiteral(" (vezi --help)"));
        return 2;
    }
    if (a.disc) return disc(*a.disc);
    if (!window) return batch(a);

    ui::setUpApplication();
    int rc = 1;
    {
        instalare_serv w;
        if (ui::modal(w) == QDialog::Accepted) rc = 0;
    }
    db::closeAll();
    return rc;
}
