#pragma once
// How wide a list's columns stand: each as wide as its caption and its widest text, a long text
// cut at `widest` rather than pushing the other columns out of sight. What a pick in a list box is.
// A grid of rows, its key columns hidden, and a paged one read again under its view.

#include <QString>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;
class QObject;
class QHeaderView;
class QTableView;
class QTreeView;
class QWidget;

namespace db {
class KeysetModel;
}

namespace ui {

inline constexpr int kWidestColumn = 320;

// Returns the width of all the columns together.
int fitColumns(QTableView* list, int widest = kWidestColumn);
int fitColumns(QTreeView* list, int widest = kWidestColumn);
// The columns fitted, and the list kept wide enough to show them all.
void fitColumnsInSight(QTreeView* list, int widest = kWidestColumn);
void fitColumnsInSight(QTableView* list, int widest = kWidestColumn);

// Runs `picked` when the user picks an item of the box's open list (a click on it, or Enter
// there). An editable box also reports its text as chosen when it is left or when Enter is
// pressed in it, and a closed box when an arrow moves it: that is typing, and runs nothing.
void onItemPicked(QComboBox* box, QObject* context, std::function<void()> picked);

// A grid of the model's rows as every list of records shows them: a whole row selected, one at a
// time, nothing edited in place, no row numbers, a line of text a row. `spoken` is its
// accessible name.
QTableView* makeGrid(QWidget* parent, const QString& name, const QString& spoken, QAbstractItemModel* model);

// A column the rows carry for their key (their company, their year) and the user does not read:
// hidden, and named all the same, for the assistive tools that still read it (a column the model
// was given no heading for is headed by its number).
void hideKeyColumn(QTableView* list, int column, const QString& heading);
inline const QString kYearHeading = QStringLiteral("An");
inline const QString kCompanyHeading = QStringLiteral("Societate");

// The grid's pages in sight read again (db::KeysetModel::refresh), the other pages held let go.
// A view moves the selection off a row that goes onto the next one, which would load a record
// nobody clicked: the selection stays on its row, or goes with it, and says nothing. Throws DbError.
void refreshRows(QAbstractItemView* view, db::KeysetModel* model);

}  // namespace ui
