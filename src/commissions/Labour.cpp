#include "commissions/Labour.h"

namespace commissions {

std::map<QString, double> labourOfOrders(const std::vector<OrderKey>& orders, Brokering)
{
    // Wired to the shared valuation once it lands; until then every order counts 0.
    std::map<QString, double> out;
    for (const OrderKey& k : orders) out[keyText(k)] = 0;
    return out;
}

}  // namespace commissions
