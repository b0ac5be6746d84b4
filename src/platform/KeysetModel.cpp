#include "platform/KeysetModel.h"

#include "platform/Dialect.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace db {

KeysetModel::KeysetModel(QObject* parent) : QAbstractTableModel(parent) {}

void KeysetModel::setStatement(PagedStatement statement, QSqlDatabase conn)
{
    beginResetModel();
    s_ = std::move(statement);
    conn_ = conn.isValid() ? conn : connection();
    pages_.clear();
    held_.clear();
    ready_ = false;
    atEnd_ = true;
    try {
        std::vector<Row> rows = read({}, From::After, kPageRows);
        atEnd_ = int(rows.size()) < kPageRows;
        if (!rows.empty()) {
            pages_.push_back({keyOf(rows.front()), keyOf(rows.back()), 0, int(rows.size()), std::move(rows)});
            held_.push_front(0);
        }
        ready_ = true;
    } catch (...) {
        pages_.clear();
        held_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void KeysetModel::clear()
{
    beginResetModel();
    s_ = {};
    pages_.clear();
    held_.clear();
    ready_ = false;
    atEnd_ = true;
    endResetModel();
}

std::vector<KeysetModel::Row> KeysetModel::read(const QVariantList& key, From from, int limit) const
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
        int fixed = 0;  // leading keys the segment holds equal: left out of its order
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
        std::vector<Row> more = readSegment(seg.conds, seg.values, seg.fixed, limit - int(rows.size()));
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

QVariant KeysetModel::stepOf(const QVariant& value) const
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

void KeysetModel::stepCondition(const QVariant& step, QStringList& conds, QVariantList& values) const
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

QVariant KeysetModel::nextFirstValue(const QVariant& after) const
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

std::vector<KeysetModel::Row> KeysetModel::readSegment(const QStringList& where, const QVariantList& whereValues,
                                                       int fixed, int limit) const
{
    QStringList all, order;
    for (const OrderKey& k : s_.order) {
        all << k.expr;
        // Held equal by the segment: an engine would sort by it instead of following the index.
        if (all.size() <= fixed) continue;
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

    Query q(conn_, sql);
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

QVariantList KeysetModel::keyOf(const Row& row) const
{
    return row.mid(s_.columns.size());
}

void KeysetModel::hold(int page) const
{
    held_.remove(page);
    held_.push_front(page);
    while (int(held_.size()) > kPagesHeld) letGo(held_.back());
}

void KeysetModel::letGo(int page) const
{
    pages_[size_t(page)].rows.clear();
    pages_[size_t(page)].rows.shrink_to_fit();
    held_.remove(page);
}

void KeysetModel::reload(int page) const
{
    Page& p = pages_[size_t(page)];
    std::vector<Row> rows;
    try {
        rows = read(page == 0 ? QVariantList() : p.first, From::AtOrAfter, p.count);
    } catch (const DbError&) {
        rows.clear();
    }
    // As many rows as the grid counts: rows added or removed by others meanwhile show at the
    // next full reading.
    rows.resize(size_t(p.count), Row(s_.columns.size() + s_.order.size()));
    p.rows = std::move(rows);
    hold(page);
}

const KeysetModel::Row* KeysetModel::rowAt(int row) const
{
    if (row < 0 || pages_.empty()) return nullptr;
    auto it = std::upper_bound(pages_.begin(), pages_.end(), row,
                               [](int r, const Page& p) { return r < p.start; });
    if (it == pages_.begin()) return nullptr;
    --it;
    if (row >= it->start + it->count) return nullptr;
    const int page = int(it - pages_.begin());
    if (it->rows.empty()) reload(page);
    else if (held_.empty() || held_.front() != page) hold(page);
    return &pages_[size_t(page)].rows[size_t(row - pages_[size_t(page)].start)];
}

QVariant KeysetModel::value(int row, int column) const
{
    const Row* r = rowAt(row);
    if (!r || column < 0 || column >= s_.columns.size()) return {};
    return r->at(column);
}

int KeysetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || pages_.empty()) return 0;
    return pages_.back().start + pages_.back().count;
}

int KeysetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(s_.columns.size());
}

QVariant KeysetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return value(index.row(), index.column());
}

bool KeysetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole)) return false;
    headers_.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

QVariant KeysetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && headers_.contains(section))
        return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool KeysetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && ready_ && !atEnd_;
}

void KeysetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    std::vector<Row> rows;
    try {
        rows = read(pages_.back().last, From::After, kPageRows);
    } catch (const DbError& e) {
        atEnd_ = true;
        emit readFailed(e);
        return;
    }
    atEnd_ = int(rows.size()) < kPageRows;
    if (!rows.empty()) appendPage(std::move(rows));
}

void KeysetModel::appendPage(std::vector<Row> rows)
{
    const int start = rowCount();
    const int count = int(rows.size());
    beginInsertRows({}, start, start + count - 1);
    pages_.push_back({keyOf(rows.front()), keyOf(rows.back()), start, count, std::move(rows)});
    hold(int(pages_.size()) - 1);
    endInsertRows();
}

void KeysetModel::refresh()
{
    if (!ready_) return;
    if (pages_.empty()) {
        setStatement(s_, conn_);
        return;
    }
    // Only the pages held: the others are read again when they come into view. The last run
    // first, so that a page dropped there moves no page of the runs still to read.
    std::vector<int> held(held_.begin(), held_.end());
    std::sort(held.begin(), held.end());
    for (size_t end = held.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && held[begin - 1] == held[begin] - 1) --begin;
        refreshRun(held[begin], held[end - 1]);
        end = begin;
    }
    if (pages_.empty()) setStatement(s_, conn_);  // every row read so far was deleted
}

void KeysetModel::refresh(int firstRow, int lastRow)
{
    const std::vector<int> held(held_.begin(), held_.end());
    for (int page : held) {
        const Page& p = pages_[size_t(page)];
        if (p.start + p.count - 1 < firstRow || p.start > lastRow) letGo(page);
    }
    refresh();
}

std::vector<int> KeysetModel::rowsHeld() const
{
    std::vector<int> pages(held_.begin(), held_.end());
    std::sort(pages.begin(), pages.end());
    std::vector<int> rows;
    for (int p : pages)
        for (int r = 0; r < pages_[size_t(p)].count; ++r) rows.push_back(pages_[size_t(p)].start + r);
    return rows;
}

namespace {

// A row's keys as one text, for telling rows apart whatever the order says of them.
QString keyText(const QVariantList& key)
{
    QString s;
    for (const QVariant& v : key) {
        if (v.isNull()) s += QStringLiteral("\x1e");
        else s += QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
        s += QLatin1Char('\x1f');
    }
    return s;
}

}  // namespace

void KeysetModel::refreshRun(int first, int last)
{
    // Where the run ends: the row now first at or after the next page's first key (that row may
    // have gone), or after the run's last row while the list goes on; the end of the list else.
    std::optional<QString> bound;
    std::vector<Row> next;
    if (size_t(last) + 1 < pages_.size()) next = read(pages_[size_t(last) + 1].first, From::AtOrAfter, 1);
    else if (!atEnd_) next = read(pages_[size_t(last)].last, From::After, 1);
    if (!next.empty()) bound = keyText(keyOf(next.front()));

    int before = 0;
    for (int p = first; p <= last; ++p) before += pages_[size_t(p)].count;
    const int chunk = before + kPageRows / 4;
    std::vector<Row> now;
    QVariantList from = first == 0 ? QVariantList() : pages_[size_t(first)].first;
    From how = From::AtOrAfter;
    for (bool done = false; !done;) {
        std::vector<Row> more = read(from, how, chunk);
        done = int(more.size()) < chunk;
        for (Row& r : more) {
            if (bound && keyText(keyOf(r)) == *bound) {
                done = true;
                break;
            }
            now.push_back(std::move(r));
        }
        if (now.empty()) break;
        from = keyOf(now.back());
        how = From::After;
    }

    // The rows kept, added and gone, each said to the views in its place.
    std::vector<Row> old;
    old.reserve(size_t(before));
    for (int p = first; p <= last; ++p)
        for (const Row& r : pages_[size_t(p)].rows) old.push_back(r);
    QSet<QString> nowKeys;
    for (const Row& r : now) nowKeys.insert(keyText(keyOf(r)));
    const int start = pages_[size_t(first)].start;
    int row = start;
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
        const QString o = i < old.size() ? keyText(keyOf(old[i])) : QString();
        const QString n = j < now.size() ? keyText(keyOf(now[j])) : QString();
        if (i < old.size() && j < now.size() && o == n) {
            const int p = pageOf(first, last, row);
            pages_[size_t(p)].rows[size_t(row - pages_[size_t(p)].start)] = std::move(now[j]);
            ++i, ++j, ++row;
        } else if (i < old.size() && (j == now.size() || !nowKeys.contains(o))) {
            removeRow(first, last, row);
            ++i;
        } else {
            insertRow(first, last, row, std::move(now[j]));
            ++j, ++row;
        }
    }

    // The pages' bounds from their rows; a page left without rows is dropped.
    for (int p = last; p >= first; --p) {
        Page& page = pages_[size_t(p)];
        if (page.count > 0) {
            page.first = keyOf(page.rows.front());
            page.last = keyOf(page.rows.back());
            continue;
        }
        pages_.erase(pages_.begin() + p);
        held_.remove(p);
        for (int& h : held_)
            if (h > p) --h;
    }
    if (row > start) emit dataChanged(index(start, 0), index(row - 1, columnCount() - 1));
}

int KeysetModel::pageOf(int first, int last, int row) const
{
    for (int p = first; p <= last; ++p)
        if (row < pages_[size_t(p)].start + pages_[size_t(p)].count) return p;
    return last;
}

void KeysetModel::insertRow(int first, int last, int row, Row values)
{
    const int p = pageOf(first, last, row);
    Page& page = pages_[size_t(p)];
    beginInsertRows({}, row, row);
    page.rows.insert(page.rows.begin() + (row - page.start), std::move(values));
    ++page.count;
    for (size_t q = size_t(p) + 1; q < pages_.size(); ++q) ++pages_[q].start;
    endInsertRows();
}

void KeysetModel::removeRow(int first, int last, int row)
{
    const int p = pageOf(first, last, row);
    Page& page = pages_[size_t(p)];
    beginRemoveRows({}, row, row);
    page.rows.erase(page.rows.begin() + (row - page.start));
    --page.count;
    for (size_t q = size_t(p) + 1; q < pages_.size(); ++q) --pages_[q].start;
    endRemoveRows();
}

}  // namespace db
