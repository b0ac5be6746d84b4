#pragma once
// The monthly profit run: for one company and the month in which the user's report period starts,
// what the period's orders were worth and how much of it was labour value, by company, agents,
// broker suppliers, modalities or client types, stored in that month's row of Profit_lunar. A run
// does at most one phase, the first the supervisor's choices call for; it stores in one
// transaction, so a month is never left half written.

#include "profit/ProfitSelection.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace profit {

enum class MonthlyPhase { Company, Agents, Suppliers, Modalities, ClientTypes };

// The phase the choices call for; none when no phase's condition holds.
std::optional<MonthlyPhase> monthlyPhase(const ProfitSelection& selection);

// The caption the window shows while the phase runs ("Societate", "Agenti", ...).
QString phaseCaption(MonthlyPhase phase);

// What a run works on, taken once as it starts: never the session's company or year.
struct MonthlyRunContext {
    QString company;
    QDate start;  // the user's report period, both days included
    QDate end;
    QString year() const { return QString::number(start.year()); }
    int month() const { return start.month(); }
};

// Progress as the run goes: the phase's caption, then its steps (done of total); returning false
// from `step` cancels the run, which then stores nothing.
struct MonthlyRunProgress {
    std::function<void(const QString& caption)> phase;
    std::function<bool(int done, int total)> step;
};

struct MonthlyRunOutcome {
    std::optional<MonthlyPhase> phase;  // the phase that ran; none: nothing to run
    std::optional<QString> refusal;     // the message the user is shown; nothing was stored
    bool cancelled = false;             // stopped by the user; nothing was stored
};

// Runs the phase the selection calls for and stores its columns of the month's row.
// Throws db::DbError when the database fails; the month's row is then as it was.
MonthlyRunOutcome runMonth(QSqlDatabase conn, const MonthlyRunContext& context, const ProfitSelection& selection,
                           const MonthlyRunProgress& progress = {});

}  // namespace profit
