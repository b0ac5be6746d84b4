/*
 * Swaps the process's signal handling for the life of a Held object and keeps the first signal's
 * number in g_received, which received() reads and the next Held sets back to 0. One table of
 * former handlers serves the whole process, so two Held objects must not live at once.
 */
#include "platform/Interruption.h"

#include <csignal>
#include <iterator>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace interruption {

namespace {

volatile std::sig_atomic_t g_received = 0;

#ifdef Q_OS_UNIX
constexpr int kHeld[] = {SIGINT, SIGHUP, SIGTERM, SIGPIPE};
struct sigaction g_former[std::size(kHeld)];

extern "C" void record(int signal)
{
    // A handler can break in anywhere, so it only tests and assigns a volatile sig_atomic_t; after
    // SIGINT, a later SIGTERM changes nothing.
    if (g_received == 0) g_received = signal;
}
#endif

}  // namespace

Held::Held()
{
    g_received = 0;
#ifdef Q_OS_UNIX
    for (std::size_t i = 0; i < std::size(kHeld); ++i) {
        struct sigaction a = {};
        a.sa_handler = kHeld[i] == SIGPIPE ? SIG_IGN : record;
        sigemptyset(&a.sa_mask);
        // A wait the signal breaks goes on: the work looks at received() where it can stop.
        a.sa_flags = SA_RESTART;
        sigaction(kHeld[i], &a, &g_former[i]);
    }
#endif
}

Held::~Held()
{
#ifdef Q_OS_UNIX
    for (std::size_t i = 0; i < std::size(kHeld); ++i) sigaction(kHeld[i], &g_former[i], nullptr);
#endif
}

int received()
{
    return g_received;
}

QString name(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("SIGHUP");
#endif
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    default:
        return QString::number(signal);
    }
}

}  // namespace interruption
