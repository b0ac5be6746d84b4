/*
 * Routes a report request to the runner registered for its type, or to a single handler that takes
 * its place while one is set.
 */
#include "reportengine/Requests.h"

#include <unordered_map>

namespace report {

namespace {

Handler& handler()
{
    static Handler h;
    return h;
}

std::unordered_map<std::type_index, Runner>& runners()
{
    // Made on first use, so a registration during static start-up finds the map ready.
    static std::unordered_map<std::type_index, Runner> r;
    return r;
}

}  // namespace

void setRunner(std::type_index type, Runner runner)
{
    if (runner)
        runners()[type] = std::move(runner);
    else
        runners().erase(type);
}

QString noReportText()
{
    return QStringLiteral("Rapoartele nu sunt disponibile.");
}

Result send(const Request& request, QWidget* parent)
{
    if (handler()) return handler()(request, parent);
    const auto found = runners().find(request.type());
    if (request.empty() || found == runners().end()) return {Outcome::Failed, noReportText()};
    return found->second(request, parent);
}

Handler setHandler(Handler h)
{
    // Taken out before it is overwritten, so the caller can restore it.
    Handler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

}  // namespace report
