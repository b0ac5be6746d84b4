#pragma once
// How a payment settles invoices, in whole cents: the one rule behind a new payment, a changed
// amount and the parts filled in for payments stored before parts were kept.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace core {

// An amount in whole cents, halves away from zero (amounts are stored with two decimals).
qint64 toCents(double amount);

// A payment's amount spread over invoices in the order given: each takes what it still lacks
// (`lacking`: its total less the parts other payments settle of it; never less than 0, never more
// than is left of the payment), the last whatever is left, so the parts always add up to the
// amount and an overpayment stays on the last invoice. Empty when there is no invoice.
std::vector<qint64> spreadPayment(qint64 amountCents, const std::vector<qint64>& lacking);

// The paid flag: "D" when an invoice that payments settle has parts reaching its total, "N"
// otherwise, and "N" when no payment settles it (a total of 0 is paid only while a payment
// names it).
QString paidFlag(qint64 totalCents, qint64 partsCents, bool settled);

}  // namespace core
