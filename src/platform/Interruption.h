#pragma once
// The signals that end a program run from a terminal: SIGINT (Ctrl+C), SIGHUP (the terminal
// closed) and SIGTERM. While a Held guard lives they no longer end the process: the first one is
// recorded, so that the work stops where it can undo what it did and say so, and an output
// closed meanwhile no longer ends it either (SIGPIPE).

#include <QString>

namespace interruption {

class Held {
public:
    Held();
    ~Held();  // the signals' former handling comes back
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// The first signal received while held; 0 when none.
int received();

// "SIGINT", "SIGHUP", "SIGTERM".
QString name(int signal);

}  // namespace interruption
