#pragma once
// The part of each payment that settles each invoice it names (RPlati_ref.suma), for payment
// links stored before the parts were kept, and the invoices' paid flags from those parts.

#include <QSqlDatabase>

namespace schema {

// Payments in the order they came (date, then type, year, series, number), each spread over its
// invoices oldest first: each takes what it still lacks (its total less the parts already given
// it), the last the rest, so the parts of a payment add up to it. Then every invoice a link names
// is paid ("D") when its parts reach its total in whole cents, else "N". Runs in the caller's
// transaction. Throws db::DbError.
void fillPaymentParts(QSqlDatabase conn);

}  // namespace schema
