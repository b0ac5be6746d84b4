#pragma once
// Widget-free side of the CRM hub: which launchers a user's access code leaves enabled, the
// working settings and marks the views start from, the views' queries with their date windows and
// filters, the model that shows them (rows fetched as they come into view, a tick in front of each
// row) and the storing of the "to invoice" marks.

#include "core/SortState.h"
#include "core/Display.h"
#include "crm/ClientRules.h"
#include "platform/Db.h"
#include "platform/KeysetModel.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace crm::views {

// ---- Rights ----

// What a user may do in the hub. A missing rights row or a code the hub does not know gets the
// least: only what every known code is given.
enum class CrmRole { Supervisor, Agent, Invoicing, Least };

// code: Drepturi_acces.acces, nothing when the user has no row. ADMIN is the supervisor, as in the
// main window. Codes compare exactly ("s" is not "S").
CrmRole crmRole(const QString& user, const std::optional<QString>& code);

// The hub's buttons (objectNames) that the role leaves disabled; every other button is enabled.
QStringList disabledButtons(CrmRole role);

// Every launcher and view button of the hub, in the order they are laid out.
const QStringList& allButtons();

// ---- Working settings, deadline window, marks ----

struct WorkingSettings {
    bool found = false;  // the user has an RSetari row
    Scope scope;         // its company and year, trimmed
    int days = 0;        // zile_term, half the width of the deadline window
};
WorkingSettings loadWorkingSettings(QSqlDatabase conn, const QString& user);

// Today minus days to today plus days, both included; a negative width leaves it empty.
struct DateWindow {
    QDate first;
    QDate last;
    bool isEmpty() const { return last < first; }
    QString text() const;  // "dd.MM.yyyy - dd.MM.yyyy"
};
DateWindow deadlineWindow(int days, const QDate& today);

// What the user's marks in a company and year let him see. A mark of type "A" sees the rows of
// its own agent code; any other type sees every row. Without a mark he sees nothing.
struct MarkFilter {
    bool any = false;      // at least one mark
    bool all = false;      // a mark without restriction
    QStringList agents;    // codes of the "A" marks, as text
};
MarkFilter loadMarks(QSqlDatabase conn, const Scope& scope, const QString& user);

// ---- Views ----

enum class Format {
    Text,            // trimmed
    Date,            // dd.MM.yyyy; blank for no date (core::storedDate)
    Amount,          // plain number, "." decimals, no trailing zeros
    Cents,           // the same, rounded to the cent
};

struct Column {
    QString header;
    QString expr;  // our own SQL text; a click on its header orders by it
    Format format = Format::Text;
    // What a click orders by instead, where an index keeps that order and the text shown is
    // made from it (a long register is not sorted whole for every page).
    std::vector<db::OrderKey> sortBy = {};
    // Where the first key of sortBy is stepped through then (see db::FirstKeyValues).
    db::FirstKeyValues sortSteps = {};
};

// Which rows start ticked.
enum class TickRule { None, DateIsToday, EqualsText };

struct ViewQuery {
    std::vector<Column> columns;
    QString from;        // the tables and their joins
    QString where;       // with "?" for the values
    QVariantList values;
    std::vector<db::OrderKey> order;  // the view's own order, ascending unless reversed
    TickRule tick = TickRule::None;
    QString tickExpr;
    QString tickText;    // EqualsText: the value that ticks
    QStringList key;     // expressions that name a row (its table's key)
    // The same tables joined in the order that serves the view's own order, where an engine
    // would otherwise start from the table its conditions narrow most and sort what it found.
    QString fromInOwnOrder;
    // The index of fromInOwnOrder's first table that ends the view's own order, where SQLite,
    // which plans a page as if it read every row, would take a narrower index of the conditions
    // and sort what it found: SQLite is held to it (INDEXED BY; the catalogue makes it at start-up).
    QString ownOrderIndex;
    // Where the first key of the view's own order is stepped through (see db::FirstKeyValues).
    db::FirstKeyValues firstKeyValues;
    // A table joined after `from` by its key, one row for each row read
    // (db::dialect::joinOneRow): its name, which is also its alias, and the join's condition.
    QString oneRowTable;
    QString oneRowOn;
};

// The clients or the prospects of the scope by name, with their type and their agent: every one,
// whoever asks (on a server through schema::serverrules::allocationView).
ViewQuery allocation(Kind kind, const Scope& scope, db::Engine engine);

// Orders of the company, of every year, whose deadline lies in the window.
ViewQuery orderDeadlines(const Scope& scope, const MarkFilter& marks, const DateWindow& window);
// Client contacts of the company and year whose next date lies in the window.
ViewQuery contactDeadlines(const Scope& scope, const MarkFilter& marks, const DateWindow& window);
// Invoices of the company, of every year, falling due in the window.
ViewQuery invoiceDeadlines(const Scope& scope, const MarkFilter& marks, const DateWindow& window);
// Orders of the company, of every year, taken in the window, finished ones first.
ViewQuery orderStages(const Scope& scope, const MarkFilter& marks, const DateWindow& window);

enum class InvoiceFilter { Unmarked, Marked, All };  // "Nebifate", "Bifate", "Toate"
// Finished, uninvoiced orders of the company, of every year, newest first.
ViewQuery finishedOrders(const Scope& scope, const MarkFilter& marks, InvoiceFilter filter);

using SortState = core::SortState;

// The statement a view reads in pages on the engine: the columns, the tick, the key; ordered by
// the clicked column first, then by the view's own order and the key, so each row has its place.
db::PagedStatement statement(const ViewQuery& query, const SortState& sort, db::Engine engine);

// A view's rows: the columns as the user reads them and, when the view has a tick rule, a check
// box in front of each row that the user may change. The user's ticks are kept by row key.
class ViewModel : public db::KeysetModel {
    Q_OBJECT
public:
    explicit ViewModel(QObject* parent = nullptr);

    // Runs the view; the user's ticks are forgotten unless keepTicks (a re-sort of the same rows).
    // Throws db::DbError and leaves the model empty then.
    void load(QSqlDatabase conn, const ViewQuery& query, const SortState& sort,
              const QDate& today = QDate::currentDate(), bool keepTicks = false);
    // The same rows again in another order; the user's ticks stay. Nothing before a load.
    void reorder(QSqlDatabase conn, const SortState& sort);
    // No rows, no ticks.
    void clearRows();
    bool isLoaded() const { return loaded_; }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row fetched, then the texts of one column, top to bottom (tests and checks).
    QStringList columnTexts(int column);
    bool isTicked(int row) const;
    QVariantList keyOf(int row) const;

    struct ChangedTick {
        QVariantList key;
        bool ticked = false;
    };
    // The ticks the user changed since the last load and left unlike the stored ones, in no
    // particular order.
    std::vector<ChangedTick> changedTicks() const;

private:
    QVariant hidden(int row, int offset) const;
    bool storedTick(int row) const;

    ViewQuery query_;
    QDate today_;
    bool loaded_ = false;
    QHash<QString, ChangedTick> changed_;
};

// ---- "To invoice" marks ----

struct OrderKey {
    QString company;
    QString year;
    QDate date;
    qint64 number = 0;
};
// The order a finished-orders row stands for (its model key).
OrderKey orderKeyOf(const QVariantList& key);

// Stores each order's mark ('D' may be invoiced, 'N' not) by the order's own full key, all in one
// transaction. Throws db::DbError; then nothing is stored.
void storeInvoiceMarks(QSqlDatabase conn, const std::vector<std::pair<OrderKey, bool>>& marks);

using core::dateOf;

}  // namespace crm::views
