#pragma once
// Widget-free rules of the two reminder lists: the clients of a company and year that have gone
// M months since their creation without an order, and the prospects that have gone M months
// without being converted. The user ticks the ones dealt with; the tick is the record's
// atent_client ('N' ticked, 'D' still needs attention).

#include "crm/ClientRules.h"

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

// The reference date of a record that carries no creation date.
inline const QDate kNoCreationDate(2006, 1, 1);

struct ReminderRow {
    QDate created;      // the reference date: creation, or kNoCreationDate
    QString name;
    QString code;
    QString agentName;  // "nume prenume" of the record's agent, "liber" without an agent row
    QString agent;      // the record's agent column as stored
    bool done = false;  // atent_client is 'N'
};

// The records of the scope whose limit date lies before `today`, under the filter; clients with an
// order of the company in any year are left out. One query for the records, one for the agents.
std::vector<ReminderRow> reminderRows(QSqlDatabase conn, Kind kind, const Scope& scope, int months,
                                      ReminderFilter filter, const QDate& today = QDate::currentDate());

struct ReminderMark {
    QString code;
    bool done = false;
};
// Stores the marks of the scope's records in one transaction. Throws DbError, and then nothing is
// stored.
void storeReminderMarks(QSqlDatabase conn, Kind kind, const Scope& scope,
                        const std::vector<ReminderMark>& marks);

}  // namespace crm
