#include "technologies/editors/EditorParts.h"

#include "core/Session.h"
#include "masters/frmManopera.h"
#include "platform/Lists.h"
#include "platform/Prompter.h"
#include "platform/TypingLimit.h"
#include "widgets/ErrorBox.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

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
    return refusal.message == values::kGoneMeanwhile || dynamic_cast<const values::ChangedMeanwhile*>(&refusal);
}

namespace {

const char* const kCaption = "kavroCaption";
const char* const kSubject = "kavroSubject";

}  // namespace

QLineEdit* makeBox(QWidget* parent, const Box& box, const QString& subject)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(box.name);
    if (box.maxLength > 0) {
        // A stored value longer than the typing room is shown whole.
        ui::limitTyping(e, box.maxLength);
        // As wide as what it takes, not the whole column: a code box of two characters looks it.
        e->setMaximumWidth(e->fontMetrics().averageCharWidth() * (box.maxLength + 2) + 16);
    }
    e->setProperty(kCaption, box.label.simplified());
    e->setProperty(kSubject, subject.simplified());
    return e;
}

void nameRepeatedCaptions(QWidget& window)
{
    const QList<QLineEdit*> boxes = window.findChildren<QLineEdit*>();
    QHash<QString, int> uses;
    for (const QLineEdit* e : boxes) ++uses[e->property(kCaption).toString()];
    for (QLineEdit* e : boxes) {
        const QString caption = e->property(kCaption).toString();
        const QString subject = e->property(kSubject).toString();
        if (!caption.isEmpty() && uses.value(caption) > 1 && !subject.isEmpty())
            e->setAccessibleName(subject + QLatin1Char(' ') + caption);
    }
}

BoxTidier::BoxTidier(QLineEdit* box, const db::ColumnDef& column, bool required, int zeroFill)
    : QObject(box), box_(box), column_(column), required_(required), zeroFill_(zeroFill)
{
    box->installEventFilter(this);
}

bool BoxTidier::eventFilter(QObject* watched, QEvent* event)
{
    // A box disabled by a page change is not the user's leaving it.
    if (watched == box_ && event->type() == QEvent::FocusOut && box_->isEnabled() &&
        !(required_ && box_->text().isEmpty())) {
        QString tidy = normalisedText(column_, box_->text());
        if (zeroFill_ > 0) tidy = zeroFilled(tidy, zeroFill_);
        if (tidy != box_->text()) box_->setText(tidy);
    }
    return QObject::eventFilter(watched, event);
}

PriceList::PriceList(const PriceRows& rows, std::vector<ListColumn> columns, QObject* parent)
    : db::KeysetModel(parent), rows_(rows), columns_(std::move(columns))
{
    const RowsDef& def = rows_.def();
    for (const ListColumn& c : columns_) {
        int at = int(def.columns.indexOf(c.key));
        for (int i = 0; at < 0 && i < int(def.lookups.size()); ++i)
            if (def.lookups[i].shown() == c.key) at = int(def.columns.size()) + i;
        if (at < 0) throw std::logic_error(("no list column " + c.key).toStdString());
        at_.push_back(at);
    }
}

int PriceList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant PriceList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(columns_.size())) return {};
    const ListColumn& c = columns_[size_t(index.column())];
    const bool number = c.column && values::kindOf(*c.column) == core::ValueKind::Number;
    if (role == Qt::TextAlignmentRole) return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole) return {};
    const QVariant v = value(index.row(), at_[size_t(index.column())]);
    return c.column ? values::toText(*c.column, v) : v.toString().trimmed();
}

QVariant PriceList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return db::KeysetModel::headerData(section, orientation, role);
    const ListColumn& c = columns_[size_t(section)];
    if (role == Qt::DisplayRole) return c.header;
    if (role == Qt::TextAlignmentRole && c.column && values::kindOf(*c.column) == core::ValueKind::Number)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QTableView* makeList(QWidget* parent, const QString& name, const QString& spoken, PriceList* model)
{
    // A table, not a tree: a tree reads a page more at every layout.
    QTableView* list = ui::makeGrid(parent, name, spoken, model);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->setAlternatingRowColors(true);
    QObject::connect(model, &db::KeysetModel::readFailed, list, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    // A name last takes the room left; numbers keep to their width.
    const std::vector<ListColumn>& columns = model->shownColumns();
    const bool nameLast = !columns.empty() && (!columns.back().column ||
                                               values::kindOf(*columns.back().column) == core::ValueKind::Text);
    list->horizontalHeader()->setStretchLastSection(nameLast);
    list->horizontalHeader()->setMinimumSectionSize(list->fontMetrics().averageCharWidth() * 5);
    list->horizontalHeader()->setSectionsClickable(false);
    return list;
}

PriceList* priceList(const QTableView* list)
{
    return static_cast<PriceList*>(list->model());
}

void showRows(QTableView* list, const Scope& scope, const QVariant& kind)
{
    PriceList* m = priceList(list);
    const QSignalBlocker quiet(list->selectionModel());
    try {
        m->setStatement(m->rows().listStatement(scope, kind));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    ui::fitColumns(list);
}

void refreshRows(QTableView* list)
{
    try {
        ui::refreshRows(list, priceList(list));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

int selectedRow(const QTableView* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void selectQuietly(QTableView* list, int row)
{
    const QSignalBlocker quiet(list->selectionModel());
    const QModelIndex at = list->model()->index(row, 0);
    list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->viewport()->update();
}

void clearQuietly(QTableView* list)
{
    const QSignalBlocker quiet(list->selectionModel());
    list->selectionModel()->clear();
    list->viewport()->update();
}

}  // namespace editors
