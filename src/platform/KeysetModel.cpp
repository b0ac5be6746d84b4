#include "platform/KeysetModel.h"

#include "platform/Dialect.h"

#include <algorithm>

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
    std::vector<Segment> segments;
    if (key.isEmpty()) segments.push_back({});
    const int m = key.isEmpty() ? 0 : int(s_.order.size());
    for (int i = m - 1; i >= 0; --i) {
        const OrderKey& k = s_.order[size_t(i)];
        const bool up = s_.ascending != k.reversed;
        const bool nullsAfter = up == nullsLargest;
        Segment seg;
        seg.fixed = i;
        for (int j = 0; j < i; ++j) {
            if (key[j].isNull()) {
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
    for (const Segment& seg : segments) {
        if (int(rows.size()) >= limit) break;
        std::vector<Row> more = readSegment(seg.conds, seg.values, seg.fixed, limit - int(rows.size()));
        for (Row& r : more) rows.push_back(std::move(r));
    }
    return rows;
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
    while (int(held_.size()) > kPagesHeld) {
        pages_[size_t(held_.back())].rows.clear();
        pages_[size_t(held_.back())].rows.shrink_to_fit();
        held_.pop_back();
    }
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
    // Only the pages held: the others are read again when they come into view.
    const std::vector<int> held(held_.begin(), held_.end());
    for (int page : held) {
        Page& p = pages_[size_t(page)];
        std::vector<Row> rows = read(page == 0 ? QVariantList() : p.first, From::AtOrAfter, p.count);
        rows.resize(size_t(p.count), Row(s_.columns.size() + s_.order.size()));
        p.rows = std::move(rows);
    }
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

}  // namespace db
