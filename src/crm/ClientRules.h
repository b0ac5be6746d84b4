#pragma once
// Widget-free rules of the client and prospect registers: the fields both windows edit, the rules
// of the commission box, the next code of a company and year, saving, deleting, moving a client
// to another agent and turning a prospect into a client. Every write runs in one transaction on
// the connection it is given, so a second workstation is simply a second connection.

#include "platform/Db.h"
#include "platform/KeysetModel.h"
#include "values/Values.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <vector>

namespace crm {

enum class Kind { Client, Prospect };

using values::Scope;

// A record's fields by column (denumire ... comisionare), as typed values of their columns.
using Fields = values::Record;

// One field of the edit area: its control, its column and its label.
struct FieldDef {
    const char* control;
    const char* column;
    const char* label;
    int maxLength;
};
// The fields in the order of the register's insert, the code first.
const std::vector<FieldDef>& fieldDefs(Kind kind);

// The register's table: RClienti or RProspecti.
QString tableOf(Kind kind);

inline const QString kNoAgent = QStringLiteral("liber");
inline const QString kTooMuchCommission = QStringLiteral("Comision maxim = 99.99% !");

// The agent code a client's contacts carry: the client's agent, "0" for none ("liber").
QString contactAgentOf(const QString& clientAgent);

// The commission box when it is left: no number becomes "0"; above 99.99 it becomes "0" and
// tooHigh is set; anything else stays as typed.
QString commissionOnLeave(const QString& text, bool* tooHigh);

// The user's mark in a company and year: type "A" sees and edits only the records of his own
// agent code. Without a mark: type "S", code "0".
struct AgentMark {
    QString type = QStringLiteral("S");
    QString code = QStringLiteral("0");
    bool readable = true;
    bool ownOnly() const { return !readable || type == QLatin1String("A"); }
    // A mark that could not be read gives the least rights: own records only, of no agent.
    static AgentMark unreadable() { return {QStringLiteral("A"), QString(), false}; }
    // The agent a list is limited to: empty for every record, a code no record carries for none.
    QString listFilter() const
    {
        if (!readable) return QStringLiteral("?");
        return ownOnly() ? code : QString();
    }
};
// The mark that decides for a login in a company and year, of all his marks there (by agent
// code): a supervisor's if he has one, else one of no agent's type, else his first agent's mark.
// So he sees only his own records when every mark there is an agent's, and sets what a
// supervisor sets when any is a supervisor's, as a PostgreSQL server holds him.
AgentMark decidingMark(const std::vector<AgentMark>& marks);
// The deciding mark of the user; without a mark, type "S" and code "0".
AgentMark userMark(QSqlDatabase conn, const Scope& scope, const QString& user);
// Whether the mark may set a record's type and commission tick (schema::serverrules::
// supervisorColumns): a supervisor's mark, or none. A PostgreSQL server holds every login to it.
bool maySetSupervisorColumns(const AgentMark& mark);
// Whether the mark may change a stored client's creation date: all but an agent limited to his
// own records. A PostgreSQL server holds every login to it.
bool mayChangeCreationDate(const AgentMark& mark);
// Whether a save may store `saved` as a stored prospect's creation date: its register fixes the
// date once the prospect is loaded, and a save fills an empty one with today's date. A PostgreSQL
// server holds every login to it.
bool mayChangeProspectCreationDate(const QDate& stored, const QDate& saved, const QDate& today);
// Every mark of the user in the company and year, by agent code (none: empty).
std::vector<AgentMark> userMarks(QSqlDatabase conn, const Scope& scope, const QString& user);

// An entry of the agent picker: the code right-aligned in five places, " - ", name, first name.
QString agentItem(const QString& code, const QString& nume, const QString& prenume);
// The agent code an entry stands for (its first five characters, trimmed).
QString agentCodeOfItem(const QString& item);
struct AgentChoice {
    QString code;
    QString item;
    QString name;  // nume and prenume, a blank between
};
// The agents of the scope by name; only `onlyAgent` when it is given.
std::vector<AgentChoice> agentChoices(QSqlDatabase conn, const Scope& scope,
                                      const QString& onlyAgent = QString());

// The grid's rows: the nine columns shown, the scope's records (only those of `agent` when it is
// given), ordered by one of the columns shown; the code orders as a number. An empty order
// column lists by name.
QStringList gridColumns();
db::PagedStatement gridStatement(Kind kind, const Scope& scope, const QString& agent, const QString& orderColumn,
                                 bool ascending);

// The whole stored row of a code, by column; nothing when it is not there.
std::optional<values::Record> loadRecord(QSqlDatabase conn, Kind kind, const Scope& scope,
                                          const QString& code);

// The next code of the scope, taken for the caller's transaction: one above the last code the
// register handed out (or, the first time, above the highest code any row of the scope carries,
// in the register or in the tables that refer to its codes), so a deleted client's code is never
// handed out again.
QString nextCode(QSqlDatabase conn, Kind kind, const Scope& scope);

// Another workstation stored the code in the meantime: the user saves again.
struct CodingConflict : std::runtime_error {
    CodingConflict(const QString& triedCode, const db::DbError& cause)
        : std::runtime_error("coding conflict"), code(triedCode), errorCode(cause.code()), errorText(cause.text())
    {
    }
    QString code;       // the code that was tried
    QString errorCode;  // what the database said, for the common error box
    QString errorText;
};

// Stores a new record under the next code, in one transaction; returns the code. A prospect
// without a valid creation date is created today. Throws Refused for a field that does not fit,
// CodingConflict when the code was taken meanwhile, DbError for any other failure.
QString insertRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const Fields& fields,
                     const QDate& today = QDate::currentDate());

// Updates the record loaded under `code` in place. `loaded` is the record as the window loaded it:
// when another workstation changed a column this save writes since, the save is refused
// (values::kChangedMeanwhile) and nothing is written. When a client's agent differs from the one
// stored, its contacts take the new agent and its offers and orders the new agent's user, in the
// same transaction. Throws Refused (also when the record is gone) or DbError; then nothing is
// written.
void updateRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const QString& code,
                  const Fields& fields, const values::Record& loaded,
                  const QDate& today = QDate::currentDate());

// Holds the client's row until the transaction ends. Every save that writes rows of one client
// (the client's own, which then writes its name and agent into its documents; an offer, order,
// contact, invoice or payment, whose insert the server has hold the row too) takes it first, before
// any document of the client, so two such saves wait for each other and never deadlock. False
// when the row is not on file (or not the login's to read).
bool holdClient(QSqlDatabase conn, const QString& company, const QString& year, const QString& client);
// The same for the client a document names, the document found in `table` by `key` (its key
// columns, "societate=? AND ..."), in one statement: a document's client is never changed, so it
// is read as it stands.
bool holdClientOf(QSqlDatabase conn, const QString& company, const QString& year, const QString& table,
                  const QString& key, const QVariantList& keyValues);

// Deletes the record, unless documents of the scope still carry its code (Refused, with the
// window's warning). False when there was no such record.
bool deleteRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const QString& code);

// Turns the prospect into a client under the next client code, from the fields as they stand,
// created today; its contacts become client contacts numbered 1, 2, ... and the prospect goes with
// its contacts. One transaction; returns the client's code. Throws CodingConflict, Refused (also
// when the prospect is gone) or DbError, and then nothing has changed.
QString convertProspect(QSqlDatabase conn, const Scope& scope, const QString& prospectCode,
                        const Fields& fields, const QDate& today = QDate::currentDate());

}  // namespace crm
