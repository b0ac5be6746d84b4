#include "technologies/sheets/Reads.h"

#include "platform/Db.h"

namespace technologies {

namespace {

void bindAll(db::Query& q, const QVariantList& values)
{
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
}

}  // namespace

std::vector<Named> readNamed(QSqlDatabase conn, const QString& sql, const QVariantList& values)
{
    db::Query q(conn, sql);
    bindAll(q, values);
    q.run();
    std::vector<Named> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

std::optional<double> readNumber(QSqlDatabase conn, const QString& sql, const QVariantList& values)
{
    db::Query q(conn, sql);
    bindAll(q, values);
    if (!q.run().next()) return std::nullopt;
    return q.value(0).toDouble();
}

}  // namespace technologies
