#pragma once
// The commission's labour value of orders, through the shared valuation of the profit rules.

#include "commissions/CommissionRequest.h"

#include <QSqlDatabase>

#include <map>
#include <vector>

namespace commissions {

QString keyText(const OrderKey& key);

// The labour value (euro, unrounded) of each order on file among `orders`, by keyText. Throws
// db::DbError.
std::map<QString, double> labourOfOrders(QSqlDatabase conn, const std::vector<OrderKey>& orders, Brokering mode);

}  // namespace commissions
