/*
 * Serves a table view from a list of pages that follow one another without gaps from row 0, each
 * knowing its start, its count and its end keys even when its rows are out of memory.
 * setStatement() reads the first page and fetchMore() appends further ones; a cell asked for goes
 * through rowAt(), which may read a page back, hence the mutable pages_ and held_. refresh()
 * compares stored rows with held ones and edits the pages row by row, so that views are told of
 * each change.
 */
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
    reader_ = KeysetReader(std::move(statement), conn);
    pages_.clear();
    held_.clear();
    ready_ = false;
    atEnd_ = true;
    try {
        std::vector<Row> rows = read({}, From::After, pageRows_);
        atEnd_ = int(rows.size()) < pageRows_;
        if (!rows.empty()) {
            // Braces evaluate their items from left to right, so the keys and the count are taken
            // before the rows are moved away.
            pages_.push_back({keyOf(rows.front()), keyOf(rows.back()), 0, int(rows.size()), std::move(rows)});
            held_.push_front(0);
        }
        ready_ = true;
    } catch (...) {
        // The reset must be closed before the error goes on, or the views would stay in the middle
        // of it.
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
    reader_ = {};
    pages_.clear();
    held_.clear();
    ready_ = false;
    atEnd_ = true;
    endResetModel();
}

QVariantList KeysetModel::keyOf(const Row& row) const
{
    return reader_.keyOf(row);
}

// The page goes to the front before the oldest are let go, so the page just asked for is never the
// one dropped.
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
        // Page 0 is read from the start of the list rather than from its former first key, so a
        // row that now sorts before that key is found too.
        rows = read(page == 0 ? QVariantList() : p.first, From::AtOrAfter, p.count);
    } catch (const DbError&) {
        // A failed read leaves no rows, and the resize below then fills the page with blank ones:
        // painting a cell does not throw, and the row count the views know still holds.
        rows.clear();
    }
    // As many rows as the grid counts: rows added or removed by others meanwhile show at the
    // next full reading.
    rows.resize(size_t(p.count), Row(statement().columns.size() + statement().order.size()));
    p.rows = std::move(rows);
    hold(page);
}

// The pointer leads into the page's own rows and lasts only until they are let go or edited, so
// callers copy from it at once.
const KeysetModel::Row* KeysetModel::rowAt(int row) const
{
    if (row < 0 || pages_.empty()) return nullptr;
    // Finds the first page that starts beyond the row, then steps back one. With starts 0, 200 and
    // 400, row 250 finds the page at 400 and steps back to the one at 200, where it is row 50.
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

QVariantList KeysetModel::rowValues(int row) const
{
    const Row* r = rowAt(row);
    return r ? *r : QVariantList();
}

QVariant KeysetModel::value(int row, int column) const
{
    const Row* r = rowAt(row);
    // The order keys lie behind the columns in each row, so the bound is the statement's columns
    // and not the row's length.
    if (!r || column < 0 || column >= statement().columns.size()) return {};
    return r->at(column);
}

int KeysetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || pages_.empty()) return 0;
    return pages_.back().start + pages_.back().count;
}

int KeysetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(statement().columns.size());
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
        rows = read(pages_.back().last, From::After, pageRows_);
    } catch (const DbError& e) {
        // Without this canFetchMore() would stay true and a view could ask for the failing page
        // again and again.
        atEnd_ = true;
        emit readFailed(e);
        return;
    }
    // A full page does not tell whether more follow: with 400 rows and pages of 200, the third
    // read returns nothing, sets the end and inserts no row.
    atEnd_ = int(rows.size()) < pageRows_;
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
        setStatement(statement(), reader_.connection());
        return;
    }
    // Only the pages held: the others are read again when they come into view. The last run
    // first, so that a page dropped there moves no page of the runs still to read.
    std::vector<int> held(held_.begin(), held_.end());
    std::sort(held.begin(), held.end());
    for (size_t end = held.size(); end > 0;) {
        // Joins neighbouring page numbers into one run: held pages 0, 1, 4 and 5 are refreshed as
        // 4 to 5, then 0 to 1.
        size_t begin = end - 1;
        while (begin > 0 && held[begin - 1] == held[begin] - 1) --begin;
        refreshRun(held[begin], held[end - 1]);
        end = begin;
    }
    if (pages_.empty()) setStatement(statement(), reader_.connection());  // every row read so far was deleted
}

void KeysetModel::refresh(int firstRow, int lastRow)
{
    // A copy, since letGo() takes pages out of held_ while the loop runs.
    const std::vector<int> held(held_.begin(), held_.end());
    for (int page : held) {
        const Page& p = pages_[size_t(page)];
        if (p.start + p.count - 1 < firstRow || p.start > lastRow) letGo(page);
    }
    refresh();
}

std::vector<int> KeysetModel::rowsHeld() const
{
    // held_ is in order of last use, so the page numbers are sorted to give the rows in list
    // order.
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
        // A null gets a mark of its own and other values carry their type, so null, an empty text,
        // the number 1 and the text "1" all stay apart.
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
    // A quarter page more than the run had, so that a few added rows still fit in one read: three
    // pages of 200 ask for 650 rows.
    const int chunk = before + pageRows_ / 4;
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
        // Nothing is left in the range, so there is no last key to read on from.
        if (now.empty()) break;
        from = keyOf(now.back());
        how = From::After;
    }

    // The rows kept, added and gone, each said to the views in its place.
    std::vector<Row> old;
    old.reserve(size_t(before));
    for (int p = first; p <= last; ++p)
        for (const Row& r : pages_[size_t(p)].rows) old.push_back(r);
    // Gathered before the merge, which moves rows out of now and would leave them without keys.
    QSet<QString> nowKeys;
    for (const Row& r : now) nowKeys.insert(keyText(keyOf(r)));
    const int start = pages_[size_t(first)].start;
    int row = start;
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
        // Walks both lists together. With old A, B, C and now A, C, D: A is replaced, B is not in
        // nowKeys and is removed, C is replaced, and D is inserted at row 2. A row whose order key
        // changed counts as one removed and one inserted.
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
        // Goes from the last page down, so that an erase moves no page still to be looked at;
        // held_ stores page numbers, so those above the erased one drop by one.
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
    // Kept rows were replaced without comparing their values, so the whole run is announced as
    // changed.
    if (row > start) emit dataChanged(index(start, 0), index(row - 1, columnCount() - 1));
}

int KeysetModel::pageOf(int first, int last, int row) const
{
    for (int p = first; p <= last; ++p)
        if (row < pages_[size_t(p)].start + pages_[size_t(p)].count) return p;
    // A row just past the run belongs at the end of its last page. At an inner border the later
    // page takes it: row 200 after a page of rows 0 to 199 goes to the front of the next.
    return last;
}

void KeysetModel::insertRow(int first, int last, int row, Row values)
{
    const int p = pageOf(first, last, row);
    Page& page = pages_[size_t(p)];
    beginInsertRows({}, row, row);
    page.rows.insert(page.rows.begin() + (row - page.start), std::move(values));
    ++page.count;
    // Every later page moves, those outside the run and those not held too, or rowAt() and
    // rowCount() would count wrongly. This is done before endInsertRows(), when views may ask for
    // rows again.
    for (size_t q = size_t(p) + 1; q < pages_.size(); ++q) ++pages_[q].start;
    endInsertRows();
}

void KeysetModel::removeRow(int first, int last, int row)
{
    const int p = pageOf(first, last, row);
    Page& page = pages_[size_t(p)];
    beginRemoveRows({}, row, row);
    page.rows.erase(page.rows.begin() + (row - page.start));
    // The page may reach 0 rows here; it keeps its place until refreshRun() has finished the
    // merge, so the page numbers first to last stay valid meanwhile.
    --page.count;
    for (size_t q = size_t(p) + 1; q < pages_.size(); ++q) --pages_[q].start;
    endRemoveRows();
}

}  // namespace db
