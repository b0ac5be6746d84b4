#pragma once
// Finding one client or prospect among many as the user types: a page of those whose name begins
// with the text, and the one whose code is the text. Every statement is an index seek on the
// register's key or on (societate, ex_fin, denumire_cautare), the upper-case name the database
// keeps, however long the register.

#include "crm/ClientRules.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace crm {

// Whose clients or prospects a picker offers.
struct PartyFilter {
    Kind kind = Kind::Client;
    Scope scope;
    // Only this agent's parties when it is given (AgentMark::listFilter: a code nobody carries
    // offers none).
    QString agent;
    // Leaves out the blocked ones ("blocare" other than "0").
    bool unblockedOnly = false;
    // Only the parties of these agents when given (an empty list offers none): a user who sees
    // only his own agents' parties may hold several marks.
    std::optional<QStringList> agents;
};

struct PartyMatch {
    QString code;
    QString name;
    QString agent;
    bool operator==(const PartyMatch&) const = default;
};

inline constexpr int kPartyPage = 50;

// The party whose code is `typed` when that is all digits, then those whose name begins with it
// without regard to case, by name (then code, as a number); at most `limit` in all. An empty text
// gives the first names.
std::vector<PartyMatch> findParties(QSqlDatabase conn, const PartyFilter& filter, const QString& typed,
                                    int limit = kPartyPage);

// The party of exactly that code, when the filter lets it through.
std::optional<PartyMatch> partyByCode(QSqlDatabase conn, const PartyFilter& filter, const QString& code);

// The condition "the name begins with the two bound values' text" (the same text bound twice) and
// the order that goes with it, as the index on the stored upper-case name serves them: a range of
// upper-case names in byte order, whatever the database's collation.
struct NamePrefixSql {
    QString condition;
    QString order;
};
NamePrefixSql namePrefixSql(db::Engine engine);

}  // namespace crm
