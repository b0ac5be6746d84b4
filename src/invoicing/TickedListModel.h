#pragma once
// A paged list (db::KeysetModel) with a tick in front of each row that the user sets, kept by the
// row's own key: a tick stays while its row is paged out, sorted away or read again.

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
    virtual Key keyOf(int row) const = 0;

    bool isTicked(int row) const { return ticks_.contains(textOf(keyOf(row))); }
    void clearTicks() { ticks_.clear(), order_.clear(); }
    void untick(const QList<Key>& keys)
    {
        for (const Key& k : keys) ticks_.remove(textOf(k)), order_.removeAll(textOf(k));
    }

    // The ticked rows' keys in the list's order as it stands; those in no page held after them,
    // in the order they were ticked.
    QList<Key> ticked() const
    {
        QList<Key> out;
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
        } else {
            ticks_.remove(t);
            order_.removeAll(t);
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
};

}  // namespace invoicing
