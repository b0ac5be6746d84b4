#pragma once
// A grid's rows read in pages by key: each page is the next rows after the last key seen, in the
// statement's order, so the first rows cost the same on any size of register, scrolling fetches
// the next page, and only a few pages stay in memory (the others are read again by their first
// key when they come back into view). The order must name a row exactly (its last keys are the
// table's key) and one index should serve it.
//
// A change written meanwhile (here or by another workstation) shows with refresh(): each run of
// pages held is read again as the range of keys it covers, from its first key up to the first row
// now stored at or after the first key of the page that follows it (or to the end of the list),
// so a row added there appears in its place and a row deleted there goes, the rows after it moving
// by what the run gained or lost (rowsInserted, rowsRemoved: a view keeps its current row on the
// row it showed). What it costs is the pages held, wherever they lie in the list; the pages
// before them are never read. Pages let go keep the rows they counted: a row added or deleted
// among them shows when the statement is set again.

#include "platform/KeysetReader.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <list>
#include <vector>

namespace db {

class KeysetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;
    static constexpr int kPagesHeld = 12;

    explicit KeysetModel(QObject* parent = nullptr);

    // Rows a page reads: kPageRows unless a list whose rows each cost a lookup or two asks for
    // fewer (set before the statement). The first page is what the view shows first.
    void setPageRows(int rows) { pageRows_ = rows; }
    int pageRows() const { return pageRows_; }

    // Reads the first page of the statement, on this thread's connection unless another is
    // given. Throws DbError and is left empty then.
    void setStatement(PagedStatement statement, QSqlDatabase conn = {});
    const PagedStatement& statement() const { return reader_.statement(); }
    void clear();
    // Reads again the pages held as the ranges of keys they cover (see above): a row changed,
    // added or deleted among them shows without the statement running again from its start.
    // Throws DbError (the runs read before the failure show their rows).
    void refresh();
    // The same for the pages that hold a row of firstRow..lastRow (those a view shows): the other
    // pages held are let go first, to be read again when they come into view, so a refresh costs
    // what is in sight however far the user has scrolled.
    void refresh(int firstRow, int lastRow);
    // The rows in memory now (those of the pages held), in order: where a caller looks for a row
    // it knows without any page being read.
    std::vector<int> rowsHeld() const;

    // The stored value of a cell, as the engine gave it.
    QVariant value(int row, int column) const;
    // A row's stored values, its columns in the statement's order (then its order keys); empty
    // past the end.
    QVariantList rowValues(int row) const;
    // The connection the pages are read on.
    QSqlDatabase connection() const { return reader_.connection(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Pages held in memory now (for tests and the benchmark).
    int pagesHeld() const { return int(held_.size()); }

signals:
    // The next page could not be read: the list ends there, and the window says why.
    void readFailed(const db::DbError& error);

private:
    using Row = KeysetReader::Row;
    using From = KeysetReader::From;
    struct Page {
        QVariantList first;     // the order keys of its first row
        QVariantList last;      // and of its last, where the next page starts
        int start = 0;          // its first row's number
        int count = 0;
        std::vector<Row> rows;  // empty when not held
    };
    std::vector<Row> read(const QVariantList& key, From from, int limit) const { return reader_.read(key, from, limit); }
    QVariantList keyOf(const Row& row) const;
    const Row* rowAt(int row) const;
    void hold(int page) const;
    // Its rows out of memory: read again from its first key when they come into view.
    void letGo(int page) const;
    void reload(int page) const;
    void appendPage(std::vector<Row> rows);
    // The rows of the pages first..last (held) read again as their range of keys.
    void refreshRun(int first, int last);
    void insertRow(int first, int last, int row, Row values);
    void removeRow(int first, int last, int row);
    int pageOf(int first, int last, int row) const;

    KeysetReader reader_;
    bool ready_ = false;
    bool atEnd_ = true;
    mutable std::vector<Page> pages_;
    int pageRows_ = kPageRows;
    mutable std::list<int> held_;  // pages whose rows are in memory, the last used first
    QHash<int, QVariant> headers_;
};

}  // namespace db
