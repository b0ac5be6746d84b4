#pragma once
// How wide a list's columns stand: each as wide as its caption and its widest text, a long text
// cut at `widest` rather than pushing the other columns out of sight.

class QHeaderView;
class QTableView;
class QTreeView;

namespace ui {

inline constexpr int kWidestColumn = 320;

// Returns the width of all the columns together.
int fitColumns(QTableView* list, int widest = kWidestColumn);
int fitColumns(QTreeView* list, int widest = kWidestColumn);
// The columns fitted, and the list kept wide enough to show them all.
void fitColumnsInSight(QTreeView* list, int widest = kWidestColumn);

}  // namespace ui
