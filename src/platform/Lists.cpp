/*
 * Sizes list columns, tells a user's pick in a combo box from its other reports, builds record
 * grids, and rereads a paged model under its view. The table and tree overloads share templates:
 * fit sets the section widths and returns their sum, and fitInSight turns that sum into a minimum
 * width. onItemPicked has an event filter on the popup list raise a flag that the box's activated
 * handler tests. refreshRows needs a view that already has its model, since it works through the
 * selection model.
 */
#include "platform/Lists.h"

#include "platform/KeysetModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace ui {

namespace {

template <typename View>
int fit(View* list, QHeaderView* h, int widest)
{
    int total = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        list->resizeColumnToContents(c);
        // The header's own hint wins over the cap: with widest 320, a text needing 500 gets 320,
        // but a caption needing 350 keeps 350.
        h->resizeSection(c, std::max(h->sectionSizeHint(c), std::min(h->sectionSize(c), widest)));
        total += h->sectionSize(c);
    }
    return total;
}

// Watches the list of a box: the box reports a pick right after the list's own mouse release or
// key, within the same event, so a flag set here and dropped once the event is over tells a pick
// from the box's other reports.
class PickWatcher : public QObject {
public:
    PickWatcher(QComboBox* box) : QObject(box)
    {
        // Keys reach the view and mouse events its viewport, so both are filtered.
        box->view()->installEventFilter(this);
        box->view()->viewport()->installEventFilter(this);
    }
    bool picking = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        bool pick = e->type() == QEvent::MouseButtonRelease;
        // The list takes Enter as early as it is offered, as a shortcut.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            pick = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
        }
        if (pick) {
            picking = true;
            // The zero timer fires once control is back in the event loop, so a release that picks
            // nothing leaves no flag behind for a later report.
            QTimer::singleShot(0, this, [this] { picking = false; });
        }
        return false;
    }
};

}  // namespace

void onItemPicked(QComboBox* box, QObject* context, std::function<void()> picked)
{
    auto* watcher = new PickWatcher(box);
    QObject::connect(box, &QComboBox::activated, context, [watcher = QPointer<PickWatcher>(watcher), picked] {
        if (!watcher || !watcher->picking) return;
        // Dropped before the call, so a further report while picked() runs, say from a dialog's
        // event loop, is not taken for the same pick.
        watcher->picking = false;
        picked();
    });
}

int fitColumns(QTableView* list, int widest)
{
    return fit(list, list->horizontalHeader(), widest);
}

int fitColumns(QTreeView* list, int widest)
{
    return fit(list, list->header(), widest);
}

namespace {

template <typename View>
void fitInSight(View* list, int widest)
{
    // The scroll bar's width is counted even while the bar is hidden.
    list->setMinimumWidth(fitColumns(list, widest) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());
}

}  // namespace

void fitColumnsInSight(QTreeView* list, int widest)
{
    fitInSight(list, widest);
}

void fitColumnsInSight(QTableView* list, int widest)
{
    fitInSight(list, widest);
}

QTableView* makeGrid(QWidget* parent, const QString& name, const QString& spoken, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setAccessibleName(spoken);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    grid->setModel(model);
    return grid;
}

void hideKeyColumn(QTableView* list, int column, const QString& heading)
{
    list->model()->setHeaderData(column, Qt::Horizontal, heading);
    list->setColumnHidden(column, true);
}

void refreshRows(QAbstractItemView* view, db::KeysetModel* model)
{
    QItemSelectionModel* selection = view->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    // Follows the selected row as the model reports it moved, and turns invalid if the row is
    // removed.
    const QPersistentModelIndex before = rows.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(rows.first());
    {
        const QSignalBlocker quiet(selection);
        try {
            // The rows in sight and the selected one; all pages held when the view shows none.
            const int top = view->indexAt(QPoint(0, 0)).row();
            if (top < 0) {
                model->refresh();
            } else {
                const QModelIndex bottomIndex = view->indexAt(QPoint(0, view->viewport()->height() - 1));
                int first = top;
                int last = bottomIndex.isValid() ? bottomIndex.row() : model->rowCount() - 1;
                // Rows 40 to 60 in sight with row 5 selected give one range, 5 to 60.
                if (before.isValid()) first = std::min(first, before.row()), last = std::max(last, before.row());
                model->refresh(first, last);
            }
        } catch (...) {
            view->viewport()->update();
            throw;
        }
        const QModelIndexList now = selection->selectedRows();
        // Catches a selection that slid to a neighbour when its row went; it is cleared while the
        // blocker still holds.
        if (!now.isEmpty() && (!before.isValid() || now.first().row() != before.row())) selection->clearSelection();
    }
    // The view missed the selection's signals too, so it is repainted by hand.
    view->viewport()->update();
}

}  // namespace ui
