#pragma once
// What a window sends to print, kept in place of printing: every request sent while the recorder
// lives, each answered with the outcome the test gives (previewed unless told), the last one read
// as the report the test expects. ReportRequests<> keeps any report's requests.

#include "reportengine/Requests.h"

#include <vector>

namespace testsupport {

template <typename Report = void>
struct ReportRequests {
    explicit ReportRequests(report::Outcome answer = report::Outcome::Previewed)
        : previous(report::setHandler([this, answer](const report::Request& r, QWidget*) {
              sent.push_back(r);
              return report::Result{answer, {}};
          }))
    {
    }
    ~ReportRequests() { report::setHandler(previous); }
    ReportRequests(const ReportRequests&) = delete;
    ReportRequests& operator=(const ReportRequests&) = delete;

    Report last() const
    {
        if (sent.empty() || !sent.back().template is<Report>()) qFatal("no request of the report expected");
        return sent.back().template as<Report>();
    }

    report::Handler previous;
    std::vector<report::Request> sent;
};

}  // namespace testsupport
