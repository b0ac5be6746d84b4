#pragma once
// Records what would have been handed to the mail program while it lives, and starts none.

#include "platform/Mail.h"

#include <vector>

namespace testsupport {

struct RecordingMailer : mail::Mailer {
    RecordingMailer() { mail::setMailer(this); }
    ~RecordingMailer() override { mail::setMailer(nullptr); }
    RecordingMailer(const RecordingMailer&) = delete;
    RecordingMailer& operator=(const RecordingMailer&) = delete;
    bool compose(const mail::Message& m, QWidget*) override
    {
        handed.push_back(m);
        return started;
    }
    std::vector<mail::Message> handed;
    bool started = true;  // false: no mail program could be started
};

}  // namespace testsupport
