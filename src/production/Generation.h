#pragma once
// A new order made from an offer or from another order: the source's header and every technology
// row it has (further rows too) copied by column name under a number of the orders' series, in
// one transaction. All or nothing: a failure keeps nothing and moves no counter.

#include "documents/DocumentRules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <stdexcept>

namespace production {

using documents::DocumentKey;
using documents::Side;
using values::Scope;

// The header columns an order made from an order does not take from its source: the new order
// starts without its term, validation, complaint, design, production, delivery, invoicing and
// commission data, which take the columns' defaults.
const QStringList& notTakenFromAnOrder();

// The number the next order of the company and year would get, read and not taken.
qint64 proposedNumber(QSqlDatabase conn, const Scope& scope);

// The order's key is taken after all: the unique key's last guard. Nothing is kept.
struct OrderExists : std::runtime_error {
    explicit OrderExists(qint64 n) : std::runtime_error("order exists"), number(n) {}
    qint64 number;
};

// The order made from the stored document `source` of side `from`, dated `date` and numbered in
// its company and year. An order from an offer starts not validated (validare_com "0") and takes
// everything else the offer holds; one from an order leaves out notTakenFromAnOrder(). Writes no
// second row (Comenzi_supliment): the order window writes it when the order is saved there.
// Refused (values::kGoneMeanwhile) when the source is gone; OrderExists when the new key is
// taken after all; DbError for any other failure. The source is held while it is copied.
DocumentKey generateOrder(QSqlDatabase conn, Side from, const DocumentKey& source, const QDate& date);

// What the dialog says: the order generated (the number taken, the date as typed, the client as
// the register's label shows it), and the number already used.
QString generatedMessage(Side from, qint64 number, const QString& dateText, const QString& client);
QString existsMessage(qint64 number);

}  // namespace production
