#include "commissions/Labour.h"

#include "platform/Db.h"
#include "profit/ReadOrders.h"
#include "profit/Valuation.h"

#include <set>

namespace commissions {

std::map<QString, double> labourOfOrders(QSqlDatabase conn, const std::vector<OrderKey>& orders, Brokering mode)
{
    std::map<QString, double> out;
    if (orders.empty()) return out;
    const profit::BrokeringMode m =
        mode == Brokering::Wrong ? profit::BrokeringMode::Gresit : profit::BrokeringMode::Corect;
    // The orders are read as a period of their clients: from the first order's day to the last's,
    // the clients' orders by client and date (one range of an index each), whatever the years
    // behind them; the wanted keys are then taken from what came.
    struct Span {
        QDate from, to;
        QStringList clients;
    };
    std::map<QString, Span> spans;  // by company
    std::set<QString> wanted;
    db::Query client(conn, QStringLiteral("SELECT client FROM Comenzi WHERE societate = ? AND ex_fin = ? "
                                          "AND data_com = ? AND nr_com = ?"));
    for (const OrderKey& k : orders) {
        client.exec({k.company, k.year, k.date, k.number});
        if (!client.next()) continue;
        const QString code = client.value(0).toString().trimmed();
        while (client.next()) {
        }
        Span& s = spans[k.company];
        if (!s.from.isValid() || k.date < s.from) s.from = k.date;
        if (!s.to.isValid() || k.date > s.to) s.to = k.date;
        if (!s.clients.contains(code)) s.clients << code;
        wanted.insert(keyText(k));
    }
    for (const auto& [company, s] : spans) {
        profit::PeriodSelection selection;
        selection.company = company;
        selection.from = s.from;
        selection.to = s.to;
        selection.clients = s.clients;
        for (const profit::OrderRows& o : profit::readOrders(conn, selection)) {
            const QString key = keyText({o.header.key.company.trimmed(), o.header.key.year.trimmed(),
                                         o.header.key.date, o.header.key.number});
            if (wanted.count(key)) out[key] = profit::commissionLabour(o, m).toDouble();
        }
    }
    return out;
}

}  // namespace commissions
