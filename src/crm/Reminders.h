#pragma once
// Widget-free rules of the two reminder lists: the clients of a company and year that have gone
// M months since their creation without an order, and the prospects that have gone M months
// without being converted. The user ticks the ones dealt with; the tick is the record's
// atent_client ('N' ticked, 'D' still needs attention).

#include "crm/ClientRules.h"
#include "crm/CrmViews.h"

#include <QDate>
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

// The records of the scope whose limit date lies before `today`, under the filter, by code; the
// clients with an order of the company in any year are left out. The date reads kNoCreationDate
// where none is stored, the agent's name "liber" (kNoAgent) where the record's agent has no
// mark. The tick is atent_client 'N'; a row is named by its code. A click may order it by the
// name or by the agent's name instead (views::statement).
views::ViewQuery reminderList(Kind kind, const Scope& scope, int months, ReminderFilter filter,
                              const QDate& today = QDate::currentDate());

struct ReminderMark {
    QString code;
    bool done = false;
};
// Stores the marks of the scope's records in one transaction. Throws DbError, and then nothing is
// stored.
void storeReminderMarks(QSqlDatabase conn, Kind kind, const Scope& scope,
                        const std::vector<ReminderMark>& marks);

}  // namespace crm
