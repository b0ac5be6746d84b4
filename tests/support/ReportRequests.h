#pragma once
// What a window sends to print, kept in place of printing: every request sent while the recorder
// lives, the last one read as the report the test expects.

#include "reportengine/Requests.h"

#include <vector>

namespace testsupport {

template <typename Report>
struct ReportRequests {
    ReportRequests()
        : previous(report::setHandler([this](const report::Request& r, QWidget*) {
              sent.push_back(r);
              return report::Result{report::Outcome::Previewed, {}};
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
