#include "commissions/Labour.h"

#include "platform/Db.h"
#include "profit/ReadOrders.h"
#include "profit/Valuation.h"

namespace commissions {

std::map<QString, double> labourOfOrders(QSqlDatabase conn, const std::vector<OrderKey>& orders, Brokering mode)
{
    std::map<QString, double> out;
    if (orders.empty()) return out;
    const profit::BrokeringMode m =
        mode == Brokering::Wrong ? profit::BrokeringMode::Gresit : profit::BrokeringMode::Corect;
    for (const profit::OrderRows& o : profit::readOrders(conn, orders))
        out[keyText(o.header.key)] = profit::commissionLabour(o, m).toDouble();
    return out;
}

}  // namespace commissions
