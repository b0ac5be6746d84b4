/*
 * Builds one editing panel from a configuration: toolbar, list of rows and a grid of boxes, one
 * control per configured field, looked up later by field name. Selecting a row reads the full
 * record through the store, fills the boxes and remembers key, scope and record; saving then
 * updates that remembered record, or inserts a new one when none is remembered. The updating_ flag
 * decides between the two, so code that ends an edit has to forget the record as well as empty the
 * boxes. Nothing is listed until setScope has been called once. Member windows step in through
 * optional hooks, which are looked up when they are needed.
 */
#include "masters/MasterPanel.h"

#include "core/Dates.h"
#include "platform/Lists.h"
#include "platform/Prompter.h"
#include "platform/TypingLimit.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace masters {

namespace {

const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
constexpr int kWidestColumn = 280;

// The list shows dates and numbers the way the boxes do.
class ListModel : public db::KeysetModel {
public:
    ListModel(const RecordStore& store, QObject* parent) : db::KeysetModel(parent), store_(store) {}
    // Matched to the model's columns by position, so it must keep the order of the configured
    // list. A column past its end is shown unformatted.
    QStringList columns;

    // Only the display text is converted; other roles get the base model's value unchanged.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() >= columns.size()) return v;
        return values::toText(store_.column(columns[index.column()]), v);
    }

private:
    // Refers to the panel's own store; the model does not own it.
    const RecordStore& store_;
};

}  // namespace

// The store is built from c_.binding, not from the parameter, which has been moved from by then.
// This relies on c_ being declared before store_ in the class, since members are initialised in
// declaration order.
MasterPanel::MasterPanel(PanelConfig config, QWidget* parent)
    : QWidget(parent), c_(std::move(config)), store_(c_.binding)
{
    build();
}

MasterPanel::~MasterPanel() = default;

// The order matters: action() searches the toolbar, so the toolbar comes first; the selection can
// be connected only once the grid has its model; and the controls, labels and cells must be in
// their maps before the rows of the edit area are laid out.
void MasterPanel::build()
{
    toolbar_ = widgets::standardToolbar(this, c_.toolbarName,
                               c_.showToolbarText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // The hook is tested at each click, not when connected, so a member may set onAdd, onDelete or
    // onSave after the panel has been constructed.
    connect(action("Adaugare"), &QAction::triggered, this, [this] { onAdd ? onAdd() : Adaugare(); });
    connect(action("Stergere"), &QAction::triggered, this, [this] { onDelete ? onDelete() : Stergere(); });
    connect(action("Salvare"), &QAction::triggered, this, [this] { onSave ? onSave() : Salvare(); });
    // Nothing is printed from here: say so rather than leave a key that does nothing silently.
    for (const char* key : {"Afisare", "Imprimare"})
        connect(action(key), &QAction::triggered, this, [this] {
            ui::message(kNothingToPrint, ui::Icon::Information, QString(), ui::Buttons::Ok, this);
        });
    // No command is available until setScope enables "Adaugare".
    setButtons(false, false, false);

    auto* model = new ListModel(store_, this);
    for (const ListColumn& lc : c_.list) model->columns << lc.column;
    model_ = model;
    connect(model_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    list_ = ui::makeGrid(this, c_.listName, c_.listName, model_);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->setAlternatingRowColors(true);
    list_->horizontalHeader()->setSectionsClickable(c_.sortable);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &MasterPanel::headerClicked);
    // A row is loaded when the user selects it, not when the list merely takes the focus.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Clearing the selection also arrives here, with no rows, and must not load or forget
        // anything. The connection belongs to the selection model the view has now; giving the
        // view another model would leave it behind.
        const QModelIndexList rows = list_->selectionModel()->selectedRows();
        if (!rows.isEmpty()) rowSelected(rows.first());
    });

    for (const FieldSpec& f : c_.fields) {
        QWidget* w = nullptr;
        switch (f.kind) {
        case FieldKind::Check: w = new QCheckBox(this); break;
        case FieldKind::Combo: w = new QComboBox(this); break;
        case FieldKind::Multiline: {
            auto* e = new QPlainTextEdit(this);
            e->setTabChangesFocus(true);
            e->setMaximumHeight(e->fontMetrics().height() * 4);
            // QPlainTextEdit has no length limit of its own, so the text is cut after each change:
            // with a limit of 10, pasting 15 characters into an empty box keeps the first 10. A
            // limit of 0 means none.
            if (f.maxLength > 0)
                connect(e, &QPlainTextEdit::textChanged, e, [e, max = f.maxLength] {
                    if (e->toPlainText().size() <= max) return;
                    // Replacing the text would emit textChanged again and re-enter this handler.
                    const QSignalBlocker quiet(e);
                    e->setPlainText(e->toPlainText().left(max));
                    e->moveCursor(QTextCursor::End);
                });
            w = e;
            break;
        }
        default: {
            auto* e = new QLineEdit(this);
            // A stored value longer than the typing room is shown whole.
            ui::limitTyping(e, f.maxLength);
            // Stays disabled for good: Initializare_campuri skips Display fields when it enables
            // the boxes again.
            if (f.kind == FieldKind::Display) e->setReadOnly(true), e->setEnabled(false);
            // Leaving the box is noticed in eventFilter, which checks the date.
            if (f.kind == FieldKind::Date) e->installEventFilter(this);
            w = e;
        }
        }
        w->setObjectName(f.name);
        controls_.insert(f.name, w);
        // A hidden field gets no label and no cell, but it is already in controls_, so show,
        // collect and setText treat it like the others.
        if (f.hidden) {
            w->hide();
            continue;
        }
        auto* label = new QLabel(f.label, this);
        label->setBuddy(w);
        // Without a visible label, screen readers would have nothing to announce for the box.
        if (f.label.isEmpty()) w->setAccessibleName(f.name);
        labels_.insert(f.name, label);
        auto* cell = new QHBoxLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        cell->addWidget(w, 1);
        cells_.insert(f.name, cell);
    }

    // The rows of the edit area: as the member arranged them, or fieldColumns to a row in order.
    std::vector<QStringList> rows = c_.arrangement;
    if (rows.empty()) {
        QStringList row;
        for (const FieldSpec& f : c_.fields) {
            if (f.hidden) continue;
            // A multiline field takes a row to itself and closes the one begun before it. With two
            // fields to a row, A, M (multiline), B, C gives the rows A / M / B C.
            const bool wide = f.kind == FieldKind::Multiline;
            if (wide && !row.isEmpty()) rows.push_back(std::exchange(row, {}));
            row << f.name;
            if (wide || row.size() == c_.fieldColumns) rows.push_back(std::exchange(row, {}));
        }
        if (!row.isEmpty()) rows.push_back(row);
    }
    // Each field takes two grid columns, label at i * 2 and box at i * 2 + 1. The longest row sets
    // the width, even when an arrangement has more fields in a row than fieldColumns.
    int columns = c_.fieldColumns;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    auto* fields = new QGridLayout;
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList& row = rows[r];
        for (int i = 0; i < row.size(); ++i) {
            const bool last = i == row.size() - 1;
            if (row[i].startsWith(QLatin1Char('='))) {  // a caption standing by itself
                // The last item of a row stretches to the right edge. With 3 columns, a caption at
                // i = 1 starts at grid column 2 and spans (3 - 1) * 2 = 4, covering 2 to 5.
                fields->addWidget(new QLabel(row[i].mid(1), this), r, i * 2, 1, last ? (columns - i) * 2 : 2);
                continue;
            }
            QHBoxLayout* cell = cells_.value(row[i]);
            // A hidden or unknown name leaves its place in the row empty; the fields after it do
            // not move up.
            if (!cell || controls_.value(row[i])->isHidden()) continue;
            const bool wide = qobject_cast<QPlainTextEdit*>(controls_.value(row[i])) != nullptr;
            fields->addWidget(labels_.value(row[i]), r, i * 2, wide ? Qt::AlignTop : Qt::Alignment());
            // One less than a caption's span, because the label has its own column: with 3
            // columns, a last box at i = 1 starts at grid column 3 and spans 3, covering 3 to 5.
            fields->addLayout(cell, r, i * 2 + 1, 1, last ? (columns - i) * 2 - 1 : 1);
        }
    }
    // Only the box columns take the spare width; labels keep their natural size.
    for (int i = 0; i < columns; ++i) fields->setColumnStretch(i * 2 + 1, 1);

    below_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar_);
    layout->addWidget(list_, 1);
    layout->addLayout(fields);
    layout->addLayout(below_);
}

QAction* MasterPanel::action(const QString& key) const
{
    // Actions are found by object name, and an unknown key gives null. setButtons and build use
    // the result unchecked, so the toolbar must have the keys they name.
    return toolbar_->findChild<QAction*>(key);
}

QWidget* MasterPanel::control(const QString& name) const
{
    return controls_.value(name);
}

QLabel* MasterPanel::labelOf(const QString& name) const
{
    return labels_.value(name);
}

QHBoxLayout* MasterPanel::cell(const QString& name) const
{
    return cells_.value(name);
}

// An unknown name gives an empty text, the same as an empty box.
QString MasterPanel::textOf(const QString& name) const
{
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
    return {};
}

// A check box is ticked only by "1", spaces aside. A combo can show only a text it already lists:
// otherwise findText gives -1 and nothing is chosen, so its choices must be filled before a record
// is shown.
void MasterPanel::setText(const QString& name, const QString& text)
{
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(text);
    else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(text.trimmed() == QLatin1String("1"));
    else if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(b->findText(text));
}

void MasterPanel::setButtons(bool add, bool del, bool save)
{
    action("Adaugare")->setEnabled(add);
    action("Stergere")->setEnabled(del);
    action("Salvare")->setEnabled(save);
}

void MasterPanel::setScope(const values::Scope& scope)
{
    // True on the first call and when company or year differs. Setting the same scope again only
    // lists anew, keeping the loaded record and what is typed.
    const bool another = !scoped_ || scope.company != scope_.company || scope.year != scope_.year;
    scope_ = scope;
    scoped_ = true;
    if (another) {
        // What was loaded belongs to the company and year listed before.
        Initializare_campuri();
        forgetLoaded();
        setButtons(true, false, false);
    }
    refreshList();
    action("Adaugare")->setEnabled(true);
}

// With updating_ off, the next Salvare inserts instead of updating. The boxes and buttons are left
// to the caller.
void MasterPanel::forgetLoaded()
{
    updating_ = false;
    loadedKey_.clear();
    loadedScope_ = values::Scope{};
    loadedRecord_.clear();
    loadedRow_ = -1;
}

void MasterPanel::resetOrder()
{
    sort_.reset();
}

void MasterPanel::refreshList()
{
    if (!scoped_) return;
    QStringList columns;
    for (const ListColumn& lc : c_.list) columns << lc.column;
    // A negative sort column means the list's own order, passed on as an empty column name and
    // ascending.
    const QString orderBy = sort_.column < 0 ? QString() : columns.value(sort_.column);
    const bool ascending = sort_.column < 0 || sort_.ascending;
    try {
        model_->setStatement(listQuery_ ? listQuery_(scope_, orderBy, ascending)
                                        : store_.listStatement(scope_, columns, orderBy, ascending));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    for (int i = 0; i < int(c_.list.size()); ++i) {
        model_->setHeaderData(i, Qt::Horizontal, c_.list[i].header);
        list_->setColumnHidden(i, c_.list[i].hidden);
    }
    ui::fitColumns(list_, kWidestColumn);  // as far as the rows fetched so far tell
}

void MasterPanel::refreshRows()
{
    try {
        ui::refreshRows(list_, model_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void MasterPanel::headerClicked(int section)
{
    if (!c_.sortable || section < 0 || section >= int(c_.list.size())) return;
    sort_.click(section);
    refreshList();
}

// Goes straight to the loading step, so the list's selection is not changed.
void MasterPanel::loadRow(int row)
{
    rowSelected(model_->index(row, 0));
}

// Reads the record afresh from the store rather than from the list, which holds only some columns
// and may be out of date. If the read fails or the row is gone, the earlier loaded state is left
// as it was.
void MasterPanel::rowSelected(const QModelIndex& index)
{
    if (!index.isValid()) return;
    QVariantList key;
    for (const QString& k : c_.binding.key) {
        // The key values are taken from the list row in the order of the binding, so each key
        // column must be among the list columns, hidden if need be; otherwise the position stays
        // -1.
        int at = -1;
        for (int i = 0; i < int(c_.list.size()); ++i)
            if (c_.list[i].column == k) at = i;
        key << model_->value(index.row(), at);
    }
    std::optional<values::Record> r;
    try {
        r = store_.load(scope_, key);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    if (!r) return;  // gone meanwhile: the next listing drops it
    show(*r);
    loadedKey_ = store_.keyOf(*r);
    loadedScope_ = scope_;
    // Handed to the store with the update, so that it can compare it with what is stored by then.
    loadedRecord_ = *r;
    loadedRow_ = index.row();
    updating_ = true;
    // The loaded record is addressed by its key: the key boxes are not typed over.
    for (const FieldSpec& f : c_.fields)
        if (c_.binding.key.contains(f.column)) control(f.name)->setEnabled(false);
    // "Adaugare" stays off while a record is being edited; saving, deleting or changing the scope
    // brings it back.
    setButtons(false, true, true);
    // Comes last, so the hook sees the filled boxes and can ask for the loaded key, scope and
    // record.
    if (afterLoad) afterLoad(*r);
}

void MasterPanel::show(const values::Record& r)
{
    for (const FieldSpec& f : c_.fields) {
        if (f.column.isEmpty()) continue;
        const QVariant v = r.value(f.column);
        // A check box skips the column's formatting, because setText compares the plain text with
        // "1".
        setText(f.name, f.kind == FieldKind::Check ? v.toString().trimmed()
                                                   : values::toText(store_.column(f.column), v));
    }
}

// Stops at the first field whose text cannot be converted. Fields without a column are left out;
// hidden ones are included.
values::Record MasterPanel::collect() const
{
    values::Record r;
    for (const FieldSpec& f : c_.fields) {
        if (f.column.isEmpty()) continue;
        const QString label = f.label.isEmpty() ? f.column : QString(f.label).remove(':');
        try {
            r.insert(f.column, values::toValue(store_.column(f.column), textOf(f.name), label));
        } catch (values::Refused& e) {
            // Names the field at fault so that the refusal can lead to its box. The bare throw
            // passes on the same exception object with its actual type, which showSaveRefusal
            // tests for.
            e.focus = f.name;
            throw;
        }
    }
    return r;
}

// Also unlocks the key boxes that rowSelected disabled. It does not touch updating_ or the loaded
// key, so callers ending an edit call forgetLoaded too.
void MasterPanel::Initializare_campuri()
{
    for (const FieldSpec& f : c_.fields) {
        QWidget* w = control(f.name);
        switch (f.kind) {
        case FieldKind::Check: static_cast<QCheckBox*>(w)->setChecked(false); break;
        case FieldKind::Combo: static_cast<QComboBox*>(w)->setCurrentIndex(-1); break;
        // An empty date box is "no date"; a "0" there would fail its own check.
        case FieldKind::Date: setText(f.name, QString()); break;
        default: setText(f.name, c_.clearedText);
        }
        if (f.kind != FieldKind::Display) w->setEnabled(true);
    }
    // Emptied fields belong to no row: a click on the row shown before loads it again.
    list_->clearSelection();
    list_->setCurrentIndex(QModelIndex());
    if (afterClear) afterClear();
}

bool MasterPanel::refuseWithoutCompany()
{
    if (hasCompany()) return false;
    ui::message(QStringLiteral("Alegeti mai intai societatea!"), ui::Icon::Exclamation, c_.saveErrorTitle,
                ui::Buttons::Ok, this);
    return true;
}

void MasterPanel::Adaugare()
{
    if (refuseWithoutCompany()) return;
    action("Salvare")->setEnabled(true);
    Initializare_campuri();
    // Without this, saving the new record would overwrite the one loaded before.
    forgetLoaded();
    for (const FieldSpec& f : c_.fields)
        if (f.kind != FieldKind::Display && !f.hidden) {
            widgets::focusForTyping(control(f.name));
            break;
        }
}

// Checks the mandatory boxes, collects the values, lets beforeSave adjust or refuse them, then
// writes. A failure at any step returns before the loaded record is forgotten, so the user can
// correct and save again.
void MasterPanel::Salvare()
{
    if (refuseWithoutCompany()) return;
    for (const QString& name : c_.mandatory)
        if (textOf(name).trimmed().isEmpty()) {
            ui::message(kNullFields, ui::Icon::None, QString(), ui::Buttons::Ok, this);
            return;
        }
    try {
        values::Record r = collect();
        if (beforeSave) beforeSave(r);
        // An update goes to the scope the record came from, an insert to the scope listed now.
        if (updating_)
            store_.update(loadedScope_, loadedKey_, r, loadedRecord_);
        else
            store_.insert(scope_, r);
    } catch (const values::Refused& e) {
        showSaveRefusal(e);
        return;  // what was typed stays on screen
    } catch (const db::DbError&) {
        ui::message(c_.saveFailed, ui::Icon::Critical, c_.saveErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    // Must be read before forgetLoaded resets updating_.
    const bool inPlace = updating_;
    forgetLoaded();
    // "Stergere" keeps its state here; with no record loaded, the panel's own Stergere returns at
    // once.
    setButtons(true, action("Stergere")->isEnabled(), false);
    Initializare_campuri();
    // A changed row is read again where it stands, while a new one needs the whole list queried to
    // find its place.
    if (inPlace) refreshRows();
    else refreshList();
    // Sent after the record is forgotten: a listener finds loadedKey() empty.
    emit saved();
}

void MasterPanel::showSaveRefusal(const values::Refused& e)
{
    widgets::showRefusal(this, e, c_.saveErrorTitle);
    // A click on the row loads the stored record again.
    if (dynamic_cast<const values::ChangedMeanwhile*>(&e)) list_->clearSelection();
}

// Acts on the loaded record, not on the selected row. A refused or failed deletion returns early
// and leaves the record loaded.
void MasterPanel::Stergere()
{
    if (!updating_) return;
    if (ui::message(c_.deleteQuestion, ui::Icon::Critical, c_.deleteTitle, ui::Buttons::YesNo, this) ==
        ui::Answer::Yes) {
        try {
            // The references hook is asked at the moment of deletion; without it the store gets an
            // empty list.
            store_.remove(loadedScope_, loadedKey_, references ? references() : std::vector<Reference>{});
        } catch (const values::Refused& e) {
            ui::message(e.message, ui::Icon::Exclamation, c_.deleteTitle, ui::Buttons::Ok, this);
            return;
        } catch (const db::DbError& e) {
            if (c_.deleteFailed.isEmpty()) Module1::Afisare_eroare(e);
            else ui::message(c_.deleteFailed, ui::Icon::Critical, c_.deleteErrorTitle, ui::Buttons::Ok, this);
            return;
        }
        refreshList();
        // Sent before forgetLoaded, so unlike with saved() a listener can still ask which record
        // it was.
        emit deleted();
    }
    // Reached for either answer: declining the question also ends the edit and empties the boxes.
    forgetLoaded();
    Initializare_campuri();
    setButtons(true, false, false);
}

// Only watches: the event is passed on, so the box still handles its own loss of focus. An empty
// date is accepted.
bool MasterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && !box->text().trimmed().isEmpty() && !core::isDate(box->text())) {
            // Checked after the focus has settled, so the message does not fight the focus change.
            QTimer::singleShot(0, box, [box] {
                // The text is tested again because it may have changed before the timer ran. With
                // the box as the timer's context, nothing runs if the box has been destroyed
                // meanwhile.
                if (box->text().trimmed().isEmpty() || core::isDate(box->text())) return;
                ui::message(QStringLiteral("Data incorecta!"), ui::Icon::Critical,
                            QStringLiteral("Data calendaristica"));
                box->clear();
                box->setFocus();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace masters
