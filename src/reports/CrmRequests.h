#pragma once
// The requests of the CRM lists, sent by the CRM windows and the report parameter windows. Their
// definitions (statements, layouts) are in reports/CrmLists.

#include "reportengine/Requests.h"

#include <optional>

namespace reports {

// "Lista clientilor": the clients or prospects of a company and year.
struct ClientList {
    enum class Selection { Allocated = 1, Free = 2, All = 3, Blocked = 4 };
    QString company;
    QString year;
    bool prospects = false;
    Selection selection = Selection::Allocated;
    QString agent;  // Allocated: the agent whose parties are listed
    report::Destination to;

    QString code() const { return QStringLiteral("1"); }
};

// "Istoric contacte": every contact of one client or prospect within the user's report period.
struct ContactHistory {
    QString company;
    QString year;
    bool prospects = false;
    QString party;
    report::Destination to;

    QString code() const { return QStringLiteral("2"); }
};

// "Activitate agenti": one agent's contacts within the user's report period.
struct AgentActivity {
    QString company;
    QString year;
    bool prospects = false;
    QString agent;
    bool reverse = false;                // newest first, numbered from the newest
    std::optional<QString> contactType;  // one contact type, or all
    std::optional<QString> party;        // one client or prospect, or all
    report::Destination to;

    QString code() const { return QStringLiteral("3"); }
};

}  // namespace reports
