#include "platform/Lists.h"

#include <QHeaderView>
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
        h->resizeSection(c, std::max(h->sectionSizeHint(c), std::min(h->sectionSize(c), widest)));
        total += h->sectionSize(c);
    }
    return total;
}

}  // namespace

int fitColumns(QTableView* list, int widest)
{
    return fit(list, list->horizontalHeader(), widest);
}

int fitColumns(QTreeView* list, int widest)
{
    return fit(list, list->header(), widest);
}

void fitColumnsInSight(QTreeView* list, int widest)
{
    list->setMinimumWidth(fitColumns(list, widest) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());
}

}  // namespace ui
