#pragma once
// What a user's access code leaves enabled in the main window.

#include <QString>

struct MainWindowRights {
    bool crm = false;
    bool prod = false;
    bool exec = false;
    bool admin = false;
    bool salvare = false;
    bool restaurare = false;

    bool operator==(const MainWindowRights&) const = default;
};

// user: upper-case log-in name; code: Drepturi_acces.acces, or empty when the user has no row.
// Only a known code grants anything: a missing row, an empty or unknown code gets nothing.
MainWindowRights mainWindowRights(const QString& user, const QString& code);
