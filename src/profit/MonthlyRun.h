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

// ---------------------------------------------------------------------------------------------
// The pure parts of a run, which the run and its tests use: slots, the checks of the listed
// items, the figures of each phase over the period's orders, the month's columns.

#include "profit/OrderRows.h"

#include <QVariant>

#include <vector>

namespace profit {

// The slots of Profit_lunar: agents "01" to "30", suppliers "01" to "25", modalities "01" to "15".
enum class SlotKind { Agent, Supplier, Modality };
int slotCount(SlotKind kind);

// A slot code as the registers keep it (cod_profit; a modality's cod). Nothing, "0" or "00" is
// missing; one or two digits naming a slot of the kind is that slot; anything else is out of range.
struct SlotCode {
    enum class State { Missing, OutOfRange, Valid };
    State state = State::Missing;
    int number = 0;  // 1..slotCount when valid
};
SlotCode slotCode(const QString& code, SlotKind kind);

// A listed agent, supplier or modality, as its register holds it in the run's year.
struct ListedItem {
    QString code;          // the agent's mark, the supplier's or the modality's code, as listed
    QString listedName;    // as the window showed it (for a message when it is not on file)
    bool found = false;    // on file in the run's year (a modality: in the catalogue)
    QString name;          // the name the slot stores
    QString slot;          // cod_profit; a modality's cod
    QString login;         // agents: utiliz, trimmed; empty: he registers no order
};

// The slot of each listed item, in list order, or the message the user is shown when any item
// cannot have one: not on file in `year`, without slot code (the registers' own message), a code
// out of range, a code or an agent's login shared by two items, a name longer than its column.
struct SlotCheck {
    std::vector<int> numbers;
    std::optional<QString> refusal;
};
SlotCheck checkSlots(SlotKind kind, const std::vector<ListedItem>& items, const QString& year);

// What orders were worth and their labour value, exact.
struct Figures {
    Decimal value;
    Decimal labour;
    Figures& operator+=(const Figures& other);
    bool operator==(const Figures&) const = default;
};

// Every figure counts each order once by its key, however often the set holds it, and only an
// order with at least one technology row. Labour values are the valuation's (profit/Valuation.h).
Figures companyFigures(const std::vector<OrderRows>& orders);
// The orders an agent's login registered; none for an empty login.
Figures authorFigures(const std::vector<OrderRows>& orders, const QString& login);
// The same for every login of a list, in its order, in one pass over the orders.
std::vector<Figures> authorsFigures(const std::vector<OrderRows>& orders, const QStringList& logins);
// A broker supplier: the whole price of each order whose brokering row names him in any of its
// four slots, once per order; his share over the slots in use (Valuation's supplierShare).
Figures supplierFigures(const std::vector<OrderRows>& orders, const QString& supplier);
// The same for every supplier code of a list, in its order, in one pass over the orders.
std::vector<Figures> suppliersFigures(const std::vector<OrderRows>& orders, const QStringList& suppliers);
// The labour value of each modality code: the orders' lines (screen printing merged first).
QHash<QString, Decimal> modalityLabour(const std::vector<OrderRows>& orders);
// "Comision" and "Intermediere" are sales; every other modality is production.
bool isSalesModality(const QString& code);

// Each technology row in its own sheet's client type: its final price, and its labour value with
// its own extras and supplier discount. Brokering rows count in neither type, so agency, final
// clients and brokering add up to the company.
struct ClientTypeFigures {
    Figures agency;       // "A", and any mark other than "F"
    Figures finalClients; // "F"
    Figures brokering;
};
ClientTypeFigures clientTypeFigures(const std::vector<OrderRows>& orders);

// A column of the month's row and the value it stores.
struct MonthColumn {
    QString name;
    QVariant value;  // an amount to the cent (double), or a name
    bool operator==(const MonthColumn&) const = default;
};
// An amount as stored: rounded to the cent, halves to even.
Decimal cents(const Decimal& amount);
// The first amount beyond numeric(11,2), as the message the user is shown; none when all fit.
std::optional<QString> beyondColumns(const std::vector<MonthColumn>& columns);

}  // namespace profit
