#pragma once
// A paged list (db::KeysetModel) with a tick in front of each row that the user sets, kept by the
// row's own key: a tick stays while its row is paged out, sorted away or read again.
//
// A list may start with every row ticked (tickEveryRow): it then keeps the rows the user unticks,
// and the ticked keys are those of the whole statement less them, read when asked for.

#include "platform/KeysetModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace invoicing {

// `Key` is the rows' key; `textOf` writes it as the text the ticks are held by.
template <class Key, QString (*textOf)(const Key&)>
class TickedListModel : public db::KeysetModel {
public:
    explicit TickedListModel(QObject* parent) : db::KeysetModel(parent) {}

    void setCompany(const QString& company) { company_ = company; }
    // The key of a row of the statement from its stored values (db::KeysetModel::rowValues).
    virtual Key keyOfValues(const QVariantList& values) const = 0;
    Key keyOf(int row) const { return keyOfValues(rowValues(row)); }

    bool isTicked(int row) const
    {
        const QString k = textOf(keyOf(row));
        return everyRow_ ? !unticked_.contains(k) : ticks_.contains(k);
    }
    // No row ticked.
    void clearTicks() { ticks_.clear(), order_.clear(), unticked_.clear(), everyRow_ = false; }
    // Every row of the statement ticked, those read later too.
    void tickEveryRow() { clearTicks(), everyRow_ = true; }
    void untick(const QList<Key>& keys)
    {
        for (const Key& k : keys) {
            if (everyRow_) unticked_.insert(textOf(k));
            ticks_.remove(textOf(k)), order_.removeAll(textOf(k));
        }
    }

    // The ticked rows' keys in the list's order as it stands; those in no page held after them,
    // in the order they were ticked. With every row ticked, the statement's rows are read from
    // its start (throws db::DbError).
    QList<Key> ticked() const
    {
        QList<Key> out;
        if (everyRow_) {
            if (statement().from.isEmpty()) return out;
            constexpr int kRowsARead = 5 * kPageRows;
            const db::KeysetReader reader(statement(), connection());
            for (auto rows = reader.read({}, db::KeysetReader::From::After, kRowsARead); !rows.empty();
                 rows = reader.read(reader.keyOf(rows.back()), db::KeysetReader::From::After, kRowsARead))
                for (const db::KeysetReader::Row& row : rows) {
                    const Key k = keyOfValues(row);
                    if (!unticked_.contains(textOf(k))) out << k;
                }
            return out;
        }
        QSet<QString> seen;
        for (int row : rowsHeld()) {
            const QString k = textOf(keyOf(row));
            if (ticks_.contains(k) && !seen.contains(k)) out << ticks_.value(k), seen.insert(k);
        }
        for (const QString& k : order_)
            if (!seen.contains(k)) out << ticks_.value(k);
        return out;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        if (role == Qt::CheckStateRole)
            return index.column() == 0 ? QVariant(isTicked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
        const QVariant v = db::KeysetModel::data(index, role);
        return role == Qt::DisplayRole ? shownValue(index.column(), v) : v;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
        const Key k = keyOf(index.row());
        const QString t = textOf(k);
        if (value.toInt() == Qt::Checked) {
            if (!ticks_.contains(t)) order_ << t;
            ticks_.insert(t, k);
            unticked_.remove(t);
        } else {
            ticks_.remove(t);
            order_.removeAll(t);
            if (everyRow_) unticked_.insert(t);
        }
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = db::KeysetModel::flags(index);
        if (index.isValid() && index.column() == 0) f |= Qt::ItemIsUserCheckable;
        return f;
    }

protected:
    // A stored value of `column` as the list shows it.
    virtual QVariant shownValue(int column, const QVariant& value) const = 0;

    QString company_;

private:
    QHash<QString, Key> ticks_;
    QStringList order_;
    bool everyRow_ = false;
    QSet<QString> unticked_;  // with every row ticked: those the user unticked
};

}  // namespace invoicing
