#pragma once
// Reads the orders that the profit and the commissions value, set-based: one statement for the
// orders, one per technology table joined to them on the full order key, one for the companies'
// supplier discounts; object names come with the object rows. As many statements whatever the
// number of orders or the years a period covers, each served by an index.

#include "profit/OrderRows.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>
#include <vector>

namespace profit {

// A company's orders dated in a period, read by date across the years the period covers (an
// order of any of those years), optionally narrowed.
struct PeriodSelection {
    QString company;
    QDate from;
    QDate to;
    // Client codes (Comenzi.client); nullopt: every client. An empty list selects no order.
    std::optional<QStringList> clients;
    // Authors' logins (Comenzi.utiliz); nullopt: every author. An empty list (agents without a
    // login) selects no order.
    std::optional<QStringList> authors;
    // Supplier codes: only orders whose brokering row names one of them in any of its four slots;
    // nullopt: every order. An empty list selects no order.
    std::optional<QStringList> suppliers;
};

// The orders with their rows, ordered by date and number (then company and year). Orders whose
// client or author has no register row still come, their names blank. Throws db::DbError.
std::vector<OrderRows> readOrders(QSqlDatabase conn, const PeriodSelection& selection);
// The orders of a period a batch at a time, in readOrders' order: each batch the next orders
// after the last one read, by their key, then each technology's rows of the batch's orders alone.
// A report's first page costs a batch however long the period; the statements a batch sends are
// those of readOrders. Reads on `conn` as it is asked; throws db::DbError.
class PeriodReader {
public:
    static constexpr int kBatchOrders = 200;
    // `batchOrders` 0: kBatchOrders.
    PeriodReader(QSqlDatabase conn, const PeriodSelection& selection, int batchOrders = 0);
    // The next orders, none at the end.
    std::vector<OrderRows> next();

private:
    QSqlDatabase conn_;
    PeriodSelection selection_;
    int batchOrders_;
    std::optional<OrderKey> last_;
    bool done_ = false;
    std::optional<Decimal> discount_;  // the company's supplier discount, once read
};

// The orders of these full keys that are on file, in the same order; a key not on file is left
// out. Throws db::DbError.
std::vector<OrderRows> readOrders(QSqlDatabase conn, const std::vector<OrderKey>& keys);

}  // namespace profit
