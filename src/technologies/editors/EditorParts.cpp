#include "technologies/editors/EditorParts.h"

#include "masters/frmManopera.h"
#include "platform/Lists.h"
#include "platform/Prompter.h"
#include "shell/Module1.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace editors {

Scope callerScope(QWidget* caller)
{
    for (QWidget* w = caller; w; w = w->parentWidget())
        if (auto* hub = qobject_cast<masters::PriceHub*>(w)) return hub->scope();
    return {Module1::Societate_curenta, Module1::Ex_fin_curent};
}

bool askDelete(QWidget* window)
{
    return ui::message(kDeleteQuestion, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, window) ==
           ui::Answer::Yes;
}

Deletion deletePicked(QWidget* window, const PriceRows& rows, const Scope& scope, const Record& picked)
{
    if (!askDelete(window)) return Deletion::Kept;
    try {
        rows.remove(scope, picked);
    } catch (const Refused& e) {
        ui::message(e.message, ui::Icon::Exclamation, kDeleteTitle, ui::Buttons::Ok, window);
        return listedRowIsStale(e) ? Deletion::Stale : Deletion::Failed;
    } catch (const db::DbError&) {
        ui::message(kDeleteFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, window);
        return Deletion::Failed;
    }
    return Deletion::Deleted;
}

bool listedRowIsStale(const Refused& refusal)
{
    return refusal.message == masters::kGoneMeanwhile || dynamic_cast<const masters::ChangedMeanwhile*>(&refusal);
}

QLineEdit* makeBox(QWidget* parent, const Box& box)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(box.name);
    if (box.maxLength > 0) {
        e->setMaxLength(box.maxLength);
        // As wide as what it takes, not the whole column: a code box of two characters looks it.
        e->setMaximumWidth(e->fontMetrics().averageCharWidth() * (box.maxLength + 2) + 16);
    }
    e->setAccessibleName(box.title());
    return e;
}

BoxTidier::BoxTidier(QLineEdit* box, const db::ColumnDef& column, bool required)
    : QObject(box), box_(box), column_(column), required_(required)
{
    box->installEventFilter(this);
}

bool BoxTidier::eventFilter(QObject* watched, QEvent* event)
{
    // A box disabled by a page change is not the user's leaving it.
    if (watched == box_ && event->type() == QEvent::FocusOut && box_->isEnabled() &&
        !(required_ && box_->text().isEmpty())) {
        const QString tidy = normalisedText(column_, box_->text());
        if (tidy != box_->text()) box_->setText(tidy);
    }
    return QObject::eventFilter(watched, event);
}

QTreeWidget* makeList(QWidget* parent, const QString& name, const QString& spoken,
                      const std::vector<ListColumn>& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(spoken);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (const ListColumn& c : columns) headers << c.header;
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    // A name last takes the room left; numbers keep to their width.
    const bool nameLast = !columns.empty() && (!columns.back().column ||
                                               masters::kindOf(*columns.back().column) == core::ValueKind::Text);
    list->header()->setStretchLastSection(nameLast);
    list->header()->setMinimumSectionSize(list->fontMetrics().averageCharWidth() * 5);
    list->header()->setSectionsClickable(false);
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[i].column && masters::kindOf(*columns[i].column) == core::ValueKind::Number)
            list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

void fillList(QTreeWidget* list, const std::vector<ListColumn>& columns, const std::vector<Record>& rows)
{
    const QSignalBlocker quiet(list);
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* item = new QTreeWidgetItem;
        for (int i = 0; i < int(columns.size()); ++i) {
            const ListColumn& c = columns[i];
            const QVariant v = rows[r].value(c.key);
            item->setText(i, c.column ? masters::toText(*c.column, v) : v.toString());
            if (c.column && masters::kindOf(*c.column) == core::ValueKind::Number)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        }
        item->setData(0, Qt::UserRole, r);
        items << item;
    }
    list->addTopLevelItems(items);
    ui::fitColumns(list);
}

int selectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : items.first()->data(0, Qt::UserRole).toInt();
}

void selectQuietly(QTreeWidget* list, int row)
{
    const QSignalBlocker quiet(list);
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void clearQuietly(QTreeWidget* list)
{
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

}  // namespace editors
