#pragma once
// A statement read in pages by key: each page is the next rows after the last key seen, in the
// statement's order, asked as a few parts that each are one seek and one range of an index. The
// grids (db::KeysetModel) and the reports' rows read through it. The order must name a row
// exactly (its last keys are the table's key) and one index should serve it.

#include "platform/Db.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace db {

struct OrderKey {
    QString expr;            // our own SQL text
    bool nullable = false;   // some rows may have none
    bool reversed = false;   // runs against the statement's direction
};

// Where the values of the first order key are sought, one after another: its own table and the
// conditions an index holds before that key. For a first key of few values (a mark, a state)
// whose statement bounds a later key (a window of days): no engine seeks that range under each
// value by itself, so each value is read as a page of its own, the next value found by a seek.
//
// Where the first key's order is not the column's own (agents by their names), its values are
// given instead, in their order: `ordered`, from first to last ascending, from last to first
// descending; `from` is not read then. An element may be a list of values that take one place
// (two agents of one name): their rows are read together, by the later keys, and that read sorts
// them. A null value stands for the rows without one.
struct FirstKeyValues {
    QString from;          // one table, empty: the first key is read as any other
    QString where;         // with "?", never empty
    QVariantList values;   // bound in where
    QVariantList ordered;  // the values in their order, or empty to seek them in `from`
};

struct PagedStatement {
    QStringList columns;    // what each grid column reads
    QString from;           // table or join
    QString where;          // conditions with "?", empty for none
    QVariantList values;    // bound in where
    std::vector<OrderKey> order;
    bool ascending = true;
    FirstKeyValues firstKeyValues;  // the first key never empty then
    Plan plan = Plan::EachRun;      // how the server plans its pages (db::Plan)
};

class KeysetReader {
public:
    using Row = QVariantList;  // the columns, then the order keys
    enum class From { After, AtOrAfter };

    KeysetReader() = default;
    KeysetReader(PagedStatement statement, QSqlDatabase conn);

    const PagedStatement& statement() const { return s_; }
    QSqlDatabase connection() const { return conn_; }

    // Up to `limit` rows from `key` on (from the start with an empty key), in order. Throws
    // DbError.
    std::vector<Row> read(const QVariantList& key, From from, int limit) const;
    // The order keys of a row read.
    QVariantList keyOf(const Row& row) const;

private:
    // The rows of one part of the order: `where` with the statement's own condition, ordered by the
    // keys after the first `unordered`.
    std::vector<Row> readSegment(const QStringList& where, const QVariantList& values, int unordered, int limit) const;
    // The first key's next value (or element of `ordered`) after `after` in the statement's
    // direction (its first when `after` is invalid); an invalid value when there is none.
    QVariant nextFirstValue(const QVariant& after) const;
    // The step of the first key that holds `value`: the value itself, or its element of `ordered`
    // (invalid when it has none).
    QVariant stepOf(const QVariant& value) const;
    // The condition that reads a step's rows.
    void stepCondition(const QVariant& step, QStringList& conds, QVariantList& values) const;

    PagedStatement s_;
    QSqlDatabase conn_;
};

}  // namespace db
