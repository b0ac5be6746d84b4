#include "platform/KeysetReader.h"

#include "platform/Dialect.h"

namespace db {

KeysetReader::KeysetReader(PagedStatement statement, QSqlDatabase conn)
    : s_(std::move(statement)), conn_(conn.isValid() ? conn : db::connection())
{
}

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isNull() || b.isNull() ? a.isNull() && b.isNull() : a == b;
}

bool isGroup(const QVariant& element)
{
    return element.typeId() == QMetaType::QVariantList;
}

}  // namespace

std::vector<KeysetReader::Row> KeysetReader::read(const QVariantList& key, From from, int limit) const
{
    // The rows after a key are, in order: those equal to it in every key but the last and beyond
    // it in the last, then equal in all but the last two and beyond in the one before, and so on.
    // Each part is one seek of the index and one range in its order; no engine is asked to seek
    // a comparison of several keys at once. Empty values sort where the engine puts them (first
    // ascending on SQLite, last on PostgreSQL), so its indexes keep the order; where they come
    // after a value they are a part of their own.
    const bool nullsLargest = dialect::engineOf(conn_) == Engine::Postgres;
    struct Segment {
        QStringList conds;
        QVariantList values;
        int fixed = 0;              // leading keys the segment holds equal
        bool firstGrouped = false;  // the first of them held to several values (a step of a group)
    };
    const FirstKeyValues& f = s_.firstKeyValues;
    const bool stepped = (!f.from.isEmpty() || !f.ordered.isEmpty()) && !s_.order.empty();
    // A value the given list lacks has no place: nothing follows it.
    if (stepped && !key.isEmpty() && !stepOf(key.front()).isValid()) return {};
    std::vector<Segment> segments;
    if (key.isEmpty() && !stepped) segments.push_back({});
    const int m = key.isEmpty() ? 0 : int(s_.order.size());
    // Stepping: the rows beyond the first key's value are read value by value below.
    for (int i = m - 1; i >= (stepped ? 1 : 0); --i) {
        const OrderKey& k = s_.order[size_t(i)];
        const bool up = s_.ascending != k.reversed;
        const bool nullsAfter = up == nullsLargest;
        Segment seg;
        seg.fixed = i;
        for (int j = 0; j < i; ++j) {
            if (j == 0 && stepped) {
                seg.firstGrouped = isGroup(stepOf(key[0]));
                stepCondition(stepOf(key[0]), seg.conds, seg.values);
            } else if (key[j].isNull()) {
                seg.conds << s_.order[size_t(j)].expr + QStringLiteral(" IS NULL");
            } else {
                seg.conds << s_.order[size_t(j)].expr + QStringLiteral("=?");
                seg.values << key[j];
            }
        }
        if (key[i].isNull()) {
            if (nullsAfter) continue;  // the empty ones are the last of this key
            seg.conds << k.expr + QStringLiteral(" IS NOT NULL");
            segments.push_back(std::move(seg));
            continue;
        }
        const bool inclusive = from == From::AtOrAfter && i == m - 1;
        Segment empty = seg;
        seg.conds << k.expr + (up ? QStringLiteral(">") : QStringLiteral("<")) +
                         (inclusive ? QStringLiteral("=?") : QStringLiteral("?"));
        seg.values << key[i];
        segments.push_back(std::move(seg));
        if (k.nullable && nullsAfter) {
            empty.conds << k.expr + QStringLiteral(" IS NULL");
            empty.fixed = i + 1;
            segments.push_back(std::move(empty));
        }
    }
    std::vector<Row> rows;
    auto take = [&](const Segment& seg) {
        // SQLite sorts by a key held equal instead of following the index. PostgreSQL keeps it in the
        // order: an equality it may not weigh early (on a table with row policies, one through a
        // function it does not know to be safe, such as length()) does not tell it the key is
        // constant, and a page ordered by the later keys alone would be sorted.
        const int unordered = dialect::engineOf(conn_) == Engine::Sqlite ? seg.fixed : seg.firstGrouped ? 1 : 0;
        std::vector<Row> more = readSegment(seg.conds, seg.values, unordered, limit - int(rows.size()));
        for (Row& r : more) rows.push_back(std::move(r));
    };
    for (const Segment& seg : segments) {
        if (int(rows.size()) >= limit) break;
        take(seg);
    }
    if (!stepped) return rows;
    auto takeStep = [&](const QVariant& step) {
        Segment seg;
        stepCondition(step, seg.conds, seg.values);
        // A step of several values is read by the later keys alone.
        seg.fixed = 1;
        seg.firstGrouped = isGroup(step);
        take(seg);
    };
    QVariant step = key.isEmpty() ? QVariant() : stepOf(key.front());
    if (m == 1 && from == From::AtOrAfter && int(rows.size()) < limit) takeStep(step);
    while (int(rows.size()) < limit) {
        step = nextFirstValue(step);
        if (!step.isValid()) break;
        takeStep(step);
    }
    return rows;
}

QVariant KeysetReader::stepOf(const QVariant& value) const
{
    const QVariantList& ordered = s_.firstKeyValues.ordered;
    if (ordered.isEmpty()) return value;
    for (const QVariant& e : ordered) {
        if (!isGroup(e)) {
            if (sameValue(e, value)) return e;
            continue;
        }
        for (const QVariant& v : e.toList())
            if (sameValue(v, value)) return e;
    }
    return {};
}

void KeysetReader::stepCondition(const QVariant& step, QStringList& conds, QVariantList& values) const
{
    const QString& expr = s_.order.front().expr;
    const QVariantList members = isGroup(step) ? step.toList() : QVariantList{step};
    QStringList marks;
    bool empty = false;
    for (const QVariant& v : members) {
        if (v.isNull()) {
            empty = true;
            continue;
        }
        marks << QStringLiteral("?");
        values << v;
    }
    QStringList any;
    if (marks.size() == 1) any << expr + QStringLiteral("=?");
    if (marks.size() > 1) any << expr + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (empty) any << expr + QStringLiteral(" IS NULL");
    conds << (any.size() == 1 ? any.front() : QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

QVariant KeysetReader::nextFirstValue(const QVariant& after) const
{
    const OrderKey& k = s_.order.front();
    const bool up = s_.ascending != k.reversed;
    const FirstKeyValues& f = s_.firstKeyValues;
    if (!f.ordered.isEmpty()) {
        if (!after.isValid()) return up ? f.ordered.front() : f.ordered.back();
        for (qsizetype i = 0; i < f.ordered.size(); ++i) {
            if (f.ordered[i] != after) continue;
            const qsizetype next = up ? i + 1 : i - 1;
            return next >= 0 && next < f.ordered.size() ? f.ordered[next] : QVariant();
        }
        return {};
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3)").arg(k.expr, f.from, f.where);
    if (after.isValid()) sql += QStringLiteral(" AND %1%2?").arg(k.expr, up ? QStringLiteral(">") : QStringLiteral("<"));
    sql += QStringLiteral(" ORDER BY %1 %2 LIMIT 1").arg(k.expr, up ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    Query q(conn_, sql);
    QVariantList values = f.values;
    if (after.isValid()) values << after;
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    if (!q.run().next()) return {};
    const QVariant v = q.value(0);
    return v.isNull() ? QVariant() : v;
}

std::vector<KeysetReader::Row> KeysetReader::readSegment(const QStringList& where, const QVariantList& whereValues,
                                                       int unordered, int limit) const
{
    QStringList all, order;
    for (const OrderKey& k : s_.order) {
        all << k.expr;
        if (all.size() <= unordered) continue;
        order << k.expr + (s_.ascending != k.reversed ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    QStringList conds;
    if (!s_.where.isEmpty()) conds << QLatin1Char('(') + s_.where + QLatin1Char(')');
    conds += where;
    const QVariantList values = s_.values + whereValues;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg((s_.columns + all).join(QStringLiteral(", ")), s_.from);
    if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    sql += QStringLiteral(" LIMIT %1").arg(limit);

    Query q(conn_, sql, s_.plan);
    q.raw().setForwardOnly(true);
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
    std::vector<Row> rows;
    const int width = int(s_.columns.size() + all.size());
    while (q.next()) {
        Row r;
        r.reserve(width);
        for (int i = 0; i < width; ++i) r << q.value(i);
        rows.push_back(std::move(r));
    }
    return rows;
}

QVariantList KeysetReader::keyOf(const Row& row) const
{
    return row.mid(s_.columns.size());
}

}  // namespace db
