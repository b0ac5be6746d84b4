#pragma once
// Widget-free rules of the two reminder lists: the clients of a company and year that have gone
// M months since their creation without an order, and the prospects that have gone M months
// without being converted. The user ticks the ones dealt with; the tick is the record's
// atent_client ('N' ticked, 'D' still needs attention).

#include "crm/ClientRules.h"
#include "crm/CrmViews.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace crm {

// The options under the list: "Nebifati", "Bifati", "Toti".
enum class ReminderFilter { Pending = 0, Done = 1, All = 2 };

// The user's working company and year and his months limit for the kind of list.
struct ReminderSettings {
    bool found = false;  // without a settings row the company stays empty and nothing is listed
    Scope scope;
    int months = 0;
};
ReminderSettings reminderSettings(QSqlDatabase conn, Kind kind, const QString& user);

// A record created on this date is listed once this date has passed.
QDate reminderLimit(const QDate& reference, int months);

// The first creation date whose limit has not passed by `today`: a record is listed exactly when
// it was created before it. The limit never falls as the date rises, so this one bound is the
// whole month rule, and the engine applies it.
QDate firstDateNotDue(int months, const QDate& today);

// The reference date of a record that carries no creation date.
inline const QDate kNoCreationDate(2006, 1, 1);

// The list's columns, as the window shows them.
enum ReminderColumn { kCreatedColumn, kNameColumn, kCodeColumn, kAgentNameColumn, kAgentColumn };

// The scope's agents, "nume prenume" by their code as a record names it ("7"): a handful, read
// once for the list.
using AgentNames = QHash<QString, QString>;
AgentNames reminderAgents(QSqlDatabase conn, const Scope& scope);

// The agent codes the scope's records carry, as stored, in the order of the names they show
// ("liber" for a code without an agent): each element one code, or the list of the codes that
// show one name. Found by a seek of an index for each, a handful.
QVariantList agentsByName(QSqlDatabase conn, Kind kind, const Scope& scope, const AgentNames& agents);

// The records of the scope whose limit date lies before `today`, under the filter, by code; the
// clients with an order of the company in any year are left out. The date reads kNoCreationDate
// where none is stored. The tick is atent_client 'N'; a row is named by its code. A click may
// order it by the name or by the agent's name instead (views::statement): by the agent's name,
// the codes of `byName` are read one after another, each by code from an index (codes that show
// one name are read together).
views::ViewQuery reminderList(Kind kind, const Scope& scope, int months, ReminderFilter filter,
                              const QVariantList& byName, const QDate& today = QDate::currentDate());

// The list's rows, the agent's name read from the agents given, "liber" (kNoAgent) for a code
// none of them has.
class ReminderModel : public views::ViewModel {
public:
    using views::ViewModel::ViewModel;
    void setAgents(AgentNames agents) { agents_ = std::move(agents); }
    const AgentNames& agents() const { return agents_; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    AgentNames agents_;
};

struct ReminderMark {
    QString code;
    bool done = false;
};
// Stores the marks of the scope's records in one transaction. Throws DbError, and then nothing is
// stored.
void storeReminderMarks(QSqlDatabase conn, Kind kind, const Scope& scope,
                        const std::vector<ReminderMark>& marks);

}  // namespace crm
