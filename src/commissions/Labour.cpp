/*
 * Values orders for the commission: profit::readOrders fetches those on file in one call and
 * commissionLabour values each in the chosen mode, the results keyed as keyText spells an order.
 */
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
    // Read by their keys, each a seek, whatever the years behind them.
    for (const profit::OrderRows& o : profit::readOrders(conn, orders)) {
        // Padding on the company and year would otherwise enter the map's key.
        const QString key = keyText({o.header.key.company.trimmed(), o.header.key.year.trimmed(), o.header.key.date,
                                     o.header.key.number});
        out[key] = profit::commissionLabour(o, m).toDouble();
    }
    return out;
}

}  // namespace commissions
