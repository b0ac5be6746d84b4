/*
 * Lets the user build a chosen list out of a full one, copying rows over with > and >> and taking
 * them out with < and <<. The full list is either handed over as rows or read in pages from a
 * statement that follows the search box. A click or key move remembers a row and enables the
 * button that fits it, and > and < then act on what was remembered, not on the current selection.
 * Both lists show the name in column 0 and the code in column 1, and the code alone decides
 * whether a row is already chosen.
 */
#include "profit/SelectionPicker.h"

#include "platform/KeysetModel.h"
#include "shell/Module1.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace profit {

namespace {

// How long typing must pause before the list is read again.
constexpr int kPauseMs = 150;

// Single selection is what lets the click handlers take the first selected row as the only one.
void rowsOnly(QAbstractItemView* view)
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setMinimumHeight(90);
}

QString said(const QString& subject)
{
    return subject.toLower();
}

}  // namespace

SelectionPicker::SelectionPicker(const QString& suffix, const QString& subject, const QStringList& headers,
                                 Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), headers_(headers)
{
    setObjectName(QStringLiteral("Picker") + suffix);
    // A table, not a tree: a tree reads every page of a long list as it lays out its rows.
    full_ = new QTableView(this);
    full_->setObjectName(QStringLiteral("LV") + suffix + QStringLiteral("Tot"));
    full_->setAccessibleName(QStringLiteral("Lista ") + said(subject));
    rowsOnly(full_);
    full_->verticalHeader()->setVisible(false);
    full_->verticalHeader()->setDefaultSectionSize(full_->fontMetrics().height() + 6);
    full_->horizontalHeader()->setStretchLastSection(false);
    full_->setWordWrap(false);
    // The two columns must exist before the resize modes below are set, as a mode applies to an
    // existing header section.
    rows_ = new QStandardItemModel(0, 2, this);
    rows_->setHorizontalHeaderLabels(headers);
    full_->setModel(rows_);
    full_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    full_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    // Created in the order Tab visits them.
    const auto button = [this, &suffix](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name) + suffix);
        // Push buttons in a dialog are auto-default in Qt, so Enter could otherwise press one of
        // these instead of the dialog's own default button.
        b->setAutoDefault(false);
        b->setFixedWidth(36);
        return b;
    };
    daTot_ = button("CmdDaTot", ">>");
    da_ = button("CmdDa", ">");
    nu_ = button("CmdNu", "<");
    nuTot_ = button("CmdNuTot", "<<");
    // These three wait for a filled list or a remembered row; << stays enabled throughout.
    for (QPushButton* b : {daTot_, da_, nu_}) b->setEnabled(false);

    chosen_ = new QTreeWidget(this);
    chosen_->setObjectName(QStringLiteral("LV") + suffix + QStringLiteral("Sel"));
    chosen_->setAccessibleName(QStringLiteral("Selectie ") + said(subject));
    chosen_->setColumnCount(2);
    chosen_->setHeaderLabels(headers);
    chosen_->setRootIsDecorated(false);
    chosen_->setUniformRowHeights(true);
    chosen_->setAllColumnsShowFocus(true);
    rowsOnly(chosen_);

    // Side by side, or in a tall frame one above the other with the buttons between.
    const bool across = orientation == Qt::Horizontal;
    auto* buttons = across ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {daTot_, da_, nu_, nuTot_}) buttons->addWidget(b);
    buttons->addStretch();
    fullColumn_ = new QVBoxLayout;
    fullColumn_->setContentsMargins(0, 0, 0, 0);
    fullColumn_->addWidget(full_);
    auto* l = across ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(fullColumn_, 3);
    l->addLayout(buttons);
    l->addWidget(chosen_, across ? 3 : 2);
    chosen_->header()->setStretchLastSection(false);
    chosen_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    chosen_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    connect(daTot_, &QPushButton::clicked, this, &SelectionPicker::CmdDaTot_Click);
    connect(da_, &QPushButton::clicked, this, &SelectionPicker::CmdDa_Click);
    connect(nu_, &QPushButton::clicked, this, &SelectionPicker::CmdNu_Click);
    connect(nuTot_, &QPushButton::clicked, this, &SelectionPicker::CmdNuTot_Click);
    connect(full_, &QTableView::clicked, this, &SelectionPicker::full_ItemClick);
    connect(chosen_, &QTreeWidget::clicked, this, &SelectionPicker::chosen_ItemClick);
    followKeys(full_, &SelectionPicker::full_ItemClick);
    followKeys(chosen_, &SelectionPicker::chosen_ItemClick);
}

// Connects to the selection model the view has at this moment. Setting another model on the view
// gives it a new selection model, so this must be called again afterwards.
void SelectionPicker::followKeys(QAbstractItemView* view, void (SelectionPicker::*clicked)())
{
    // A row reached with the keys counts as clicked; a row the list moves to by itself (a row
    // taken out, the list read again) does not.
    const auto reached = [this, view, clicked] {
        if (view->hasFocus()) (this->*clicked)();
    };
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, reached);
    // Space marks the row the focus stands on.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, reached);
}

// The first call switches the full list to the paged model and adds the search box; later calls
// only replace the source. Nothing is read until fill() runs.
void SelectionPicker::setPagedSource(PagedSource source)
{
    source_ = std::move(source);
    if (pages_) return;
    pages_ = new db::KeysetModel(this);
    full_->setModel(pages_);
    followKeys(full_, &SelectionPicker::full_ItemClick);
    connect(pages_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });

    auto* caption = new QLabel(QStringLiteral("Cautare:"), this);
    // The object name is "Picker" plus the suffix, so dropping its first 6 characters leaves the
    // suffix for the names of the search controls.
    caption->setObjectName(QStringLiteral("LblCauta") + objectName().mid(6));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("TxtCauta") + objectName().mid(6));
    caption->setBuddy(search_);
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(search_, 1);
    fullColumn_->insertLayout(0, row);
    setTabOrder(search_, full_);

    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    // Each edit restarts the single-shot timer, so a burst of typing costs one read, 150 ms after
    // the last key. textEdited is not emitted for changes made by code, so empty() can clear the
    // box without starting a read.
    connect(search_, &QLineEdit::textEdited, pause_, qOverload<>(&QTimer::start));
    connect(pause_, &QTimer::timeout, this, [this] {
        if (!full_->isEnabled()) return;
        // A timer's slot has no caller to catch the error, so it is shown here; a direct call of
        // fill() passes it on to its caller.
        try {
            fill();
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    });
}

// The remembered row goes with the rows, so > cannot add one from a list that is gone. The chosen
// list is left alone, which lets choices survive a new search.
void SelectionPicker::clearFull()
{
    rememberedFull_.reset();
    da_->setEnabled(false);
    if (pages_) pages_->clear();
    rows_->removeRows(0, rows_->rowCount());
}

// Fills the plain model, which the view shows only as long as no paged source has been set.
void SelectionPicker::fill(const QVector<PickedItem>& rows)
{
    clearFull();
    for (const PickedItem& r : rows)
        rows_->appendRow({new QStandardItem(r.name.trimmed()), new QStandardItem(r.code.trimmed())});
    daTot_->setEnabled(true);
}

// Reads the list anew for the text now in the search box; without a paged source it does nothing.
void SelectionPicker::fill()
{
    if (!pages_) return;
    clearFull();
    pages_->setStatement(source_(search_->text()));
    // Headings and resize modes are set again after each new statement, since the modes need the
    // model's columns to be there.
    for (int c = 0; c < headers_.size(); ++c) pages_->setHeaderData(c, Qt::Horizontal, headers_[c]);
    full_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    full_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    daTot_->setEnabled(true);
}

void SelectionPicker::empty()
{
    clearFull();
    if (search_) search_->clear();
    emptyChosen();
    daTot_->setEnabled(false);
}

// Listeners are told only if there were rows to remove, so emptying an empty list stays silent.
void SelectionPicker::emptyChosen()
{
    rememberedChosen_.clear();
    nu_->setEnabled(false);
    if (chosen_->topLevelItemCount() == 0) return;
    chosen_->clear();
    emit chosenChanged();
}

void SelectionPicker::setListsEnabled(bool enabled)
{
    full_->setEnabled(enabled);
    chosen_->setEnabled(enabled);
    if (search_) search_->setEnabled(enabled);
}

QVector<PickedItem> SelectionPicker::chosen() const
{
    QVector<PickedItem> out;
    for (int i = 0; i < chosen_->topLevelItemCount(); ++i)
        out.push_back({chosen_->topLevelItem(i)->text(1), chosen_->topLevelItem(i)->text(0)});
    return out;
}

// Reads through whichever model the view shows, so plain and paged lists are handled alike.
// PickedItem takes the code first, hence column 1 before column 0.
PickedItem SelectionPicker::fullRow(int row) const
{
    const QAbstractItemModel* m = full_->model();
    return {m->index(row, 1).data().toString().trimmed(), m->index(row, 0).data().toString().trimmed()};
}

bool SelectionPicker::holds(const QString& code) const
{
    for (int i = 0; i < chosen_->topLevelItemCount(); ++i)
        if (chosen_->topLevelItem(i)->text(1) == code) return true;
    return false;
}

void SelectionPicker::add(const PickedItem& item)
{
    new QTreeWidgetItem(chosen_, QStringList{item.name, item.code});
}

// Works from the selection rather than a clicked index, because key moves arrive here too. With no
// row selected the buttons keep their state, but > finds nothing remembered and does nothing.
void SelectionPicker::full_ItemClick()
{
    rememberedFull_.reset();
    const QModelIndexList rows = full_->selectionModel()->selectedRows();
    if (!rows.isEmpty()) rememberedFull_ = fullRow(rows.front().row());
    if (rememberedFull_) {
        da_->setEnabled(true);
        nu_->setEnabled(false);
    }
    emit rowClicked();
}

// The counterpart for the chosen list. Each handler disables the other's button when it enables
// its own, so > and < are never enabled together.
void SelectionPicker::chosen_ItemClick()
{
    rememberedChosen_.clear();
    const QList<QTreeWidgetItem*> rows = chosen_->selectedItems();
    if (!rows.isEmpty()) rememberedChosen_ = rows.front()->text(1);
    if (!rememberedChosen_.isEmpty()) {
        da_->setEnabled(false);
        nu_->setEnabled(true);
    }
    emit rowClicked();
}

// The row stays remembered after it is added, so a second press finds its code already held and
// changes nothing.
void SelectionPicker::CmdDa_Click()
{
    if (!rememberedFull_ || holds(rememberedFull_->code)) return;
    rememberedChosen_ = rememberedFull_->code;
    add(*rememberedFull_);
    emit chosenChanged();
}

void SelectionPicker::CmdDaTot_Click()
{
    // A paged model holds only the pages fetched so far, so the rest are fetched first; otherwise
    // rowCount() would leave out rows not yet scrolled to.
    QAbstractItemModel* m = full_->model();
    while (m->canFetchMore({})) m->fetchMore({});
    // The full list replaces the earlier choice instead of adding to it, so codes chosen under
    // another search text are dropped. Rows repeating a code are added once: codes 01, 02, 01 give
    // 01, 02.
    chosen_->clear();
    rememberedChosen_.clear();
    nu_->setEnabled(false);
    for (int r = 0; r < m->rowCount(); ++r) {
        const PickedItem item = fullRow(r);
        if (!holds(item.code)) add(item);
    }
    emit chosenChanged();
}

void SelectionPicker::CmdNu_Click()
{
    if (rememberedChosen_.isEmpty()) return;
    for (int i = 0; i < chosen_->topLevelItemCount(); ++i) {
        if (chosen_->topLevelItem(i)->text(1) != rememberedChosen_) continue;
        // takeTopLevelItem hands over ownership, so the item is deleted here. The loop must end at
        // once, because the rows after it have moved up by one.
        delete chosen_->takeTopLevelItem(i);
        nu_->setEnabled(false);
        emit chosenChanged();
        return;
    }
    nu_->setEnabled(false);
}

// Unlike emptyChosen(), this signals the change even when the list was already empty.
void SelectionPicker::CmdNuTot_Click()
{
    chosen_->clear();
    nu_->setEnabled(false);
    emit chosenChanged();
}

}  // namespace profit
