#pragma once
// The invoices the office follows up (`LVFacturi` of the invoice follow-up window): the company's
// unpaid invoices of every year ("Neachitate"), or the paid ones or all of the window's year
// ("Achitate", "Toate"), newest first; an agent of type "A" sees only his own. Each row carries
// its own key with its year; the client is named from his row of the invoice's own year (the
// code when he has none there), the agent from his mark of that year (nothing when none).

#include "core/Display.h"
#include "core/SortState.h"
#include "invoicing/Invoices.h"
#include "platform/KeysetReader.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace invoicing {

enum class PaidFilter { Unpaid = 0, Paid = 1, All = 2 };  // "Neachitate", "Achitate", "Toate"

// The columns shown, in the window's order; the statement reads the invoice's year after them.
enum FollowUpColumn {
    kFuDate, kFuSeries, kFuNumber, kFuValue, kFuVat, kFuTotal, kFuPaid, kFuDue, kFuRate, kFuPrinted, kFuClient,
    kFuAgent, kFuBilling, kFuClientCode, kFuYear
};

struct FollowUpListColumn {
    QString caption;
    QString expr;          // our own SQL over RFacturi f and RClienti k
    core::ValueKind kind;  // how its value is shown
    bool nullable;
};
const std::vector<FollowUpListColumn>& followUpListColumns();

struct FollowUpScope {
    QString company;
    QString year;                     // "Achitate" and "Toate" list this year
    std::optional<QString> ownAgent;  // an agent of type "A": only the invoices of his code
};

// Pages of IX_RFacturi_plata_data ("Neachitate"), IX_RFacturi_plata_an ("Achitate") or the key
// ("Toate"), each with an index of its own for an agent's own invoices. A header click orders by
// that column's stored value (numbers as numbers, dates as dates), then newest first.
// "Neachitate" keeps to its index on SQLite, sorted too (see db::dialect::heldToIndex).
db::PagedStatement followUpListStatement(PaidFilter filter, const FollowUpScope& scope, const core::SortState& sort,
                                         db::Engine engine);

// The key of a list row from its date, series, number and year.
InvoiceKey keyOfFollowUpRow(const QString& company, const QVariant& date, const QVariant& series,
                            const QVariant& number, const QVariant& year);

}  // namespace invoicing
