/*
 * Supplies the parts price-table editor windows are put together from: boxes, page options,
 * toolbar keys, lists, and save and delete steps that report their own failures. For a grid,
 * boxDefs fixes one order of key and value boxes, and addBoxes follows it, so one index serves a
 * box, its definition and its list column. load puts a listed row in the boxes and keeps it in
 * `loaded`, which makes store update that row instead of inserting one. The supplement block does
 * the same for a single row per scope. typed, refuseBadKey and store throw; runSave turns refusals
 * and database errors into a message and false.
 */
#include "technologies/editors/EditorParts.h"

#include "core/Session.h"
#include "masters/frmManopera.h"
#include "platform/Lists.h"
#include "platform/Prompter.h"
#include "platform/TypingLimit.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>

namespace editors {

// Climbs from the caller through its parents and takes the scope of the first PriceHub met. A null
// caller, or one with no hub above it, gets the company and year current in Module1.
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

// False means the delete was refused or failed while the listed row still stands. Declining the
// question counts as true, as does a stale row, which is reread after its message; `deleted` runs
// only after a real delete.
bool deleteListed(QWidget* window, const PriceRows& rows, const Scope& scope, const Record& picked,
                  const std::function<void()>& deleted, const std::function<void()>& reread)
{
    if (!askDelete(window)) return true;
    try {
        rows.remove(scope, picked);
    } catch (const Refused& e) {
        ui::message(e.message, ui::Icon::Exclamation, kDeleteTitle, ui::Buttons::Ok, window);
        if (!listedRowIsStale(e)) return false;
        reread();
        return true;
    } catch (const db::DbError&) {
        ui::message(kDeleteFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, window);
        return false;
    }
    deleted();
    return true;
}

// Tells a refusal caused by the row having gone or changed since it was listed from one caused by
// a rule. The cast needs the exception caught by reference, since a copy as plain Refused would
// lose the derived type.
bool listedRowIsStale(const Refused& refusal)
{
    return refusal.message == values::kGoneMeanwhile || dynamic_cast<const values::ChangedMeanwhile*>(&refusal);
}

namespace {

// Dynamic properties that makeBox sets on a line edit and nameRepeatedCaptions reads back; a line
// edit made elsewhere yields empty text for both.
const char* const kCaption = "kavroCaption";
const char* const kSubject = "kavroSubject";

}  // namespace

// A maxLength of 0 leaves both typing and width unlimited. With 2, the width is at most four
// average characters plus 16 pixels.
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

// Gives boxes sharing a caption an accessible name with their subject in front, so that a screen
// reader can tell them apart. Captions used once, and boxes without a caption or subject, keep
// what they have.
void nameRepeatedCaptions(QWidget& window)
{
    const QList<QLineEdit*> boxes = window.findChildren<QLineEdit*>();
    QHash<QString, int> uses;
    // Counted over the whole window before any name is set, because the first of two equal
    // captions needs its subject as much as the second.
    for (const QLineEdit* e : boxes) ++uses[e->property(kCaption).toString()];
    for (QLineEdit* e : boxes) {
        const QString caption = e->property(kCaption).toString();
        const QString subject = e->property(kSubject).toString();
        if (!caption.isEmpty() && uses.value(caption) > 1 && !subject.isEmpty())
            e->setAccessibleName(subject + QLatin1Char(' ') + caption);
    }
}

QLineEdit* addBox(QWidget* frame, QFormLayout* form, const Box& box, const QString& subject,
                  const db::ColumnDef& column, bool required)
{
    QLineEdit* e = makeBox(frame, box, subject);
    // The tidier makes itself a child of the box, so it is freed together with it.
    new BoxTidier(e, column, required, box.zeroFill);
    auto* label = new QLabel(box.label, frame);
    label->setBuddy(e);
    form->addRow(label, e);
    return e;
}

// Repeats BoxTidier's tidying, so the value does not depend on the box having lost focus before
// the save. The tidied text is written back, and the user sees what is being stored.
QVariant typedBox(QLineEdit* edit, const Box& box, const db::ColumnDef& column)
{
    edit->setText(normalisedText(column, edit->text()));
    if (box.zeroFill > 0) edit->setText(zeroFilled(edit->text(), box.zeroFill));
    return typedValue(column, box, edit->text());
}

// Call it once all the boxes exist: the captions are counted among the window's present children,
// and a box added later would be missed.
void finishWindow(QDialog& window, int width, int height)
{
    nameRepeatedCaptions(window);
    EnterAsTab::install(&window);
    window.resize(width, height);
}

// Must run before enable, which looks the actions up in the map filled here. Afisare and Imprimare
// are gathered but get no handler here. The window is the context of the connections, so they end
// with it.
QToolBar* EditorKeys::build(QWidget* window, const QString& name, const std::function<void()>& add,
                            const std::function<void()>& remove, const std::function<void()>& save)
{
    QToolBar* toolbar = widgets::standardToolbar(window, name);
    for (const char* key : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare", "Calculator"})
        actions_.insert(QLatin1String(key), toolbar->findChild<QAction*>(QLatin1String(key)));
    action(QStringLiteral("Calculator"))->setVisible(false);
    QObject::connect(action(QStringLiteral("Adaugare")), &QAction::triggered, window, add);
    QObject::connect(action(QStringLiteral("Stergere")), &QAction::triggered, window, remove);
    QObject::connect(action(QStringLiteral("Salvare")), &QAction::triggered, window, save);
    return toolbar;
}

void EditorKeys::enable(bool add, bool remove, bool save) const
{
    action(QStringLiteral("Adaugare"))->setEnabled(add);
    action(QStringLiteral("Stergere"))->setEnabled(remove);
    action(QStringLiteral("Salvare"))->setEnabled(save);
}

// Each button's id in the group is its index in `captions`, and its object name ends in the same
// number: OptTAM gives OptTAM_0, OptTAM_1. None is checked here.
QList<QRadioButton*> addOptions(QWidget* parent, const QString& name, const QStringList& captions, QBoxLayout* row)
{
    // Radio buttons under one parent exclude each other by default; a group of their own lets a
    // second set of options under the same parent keep its own choice.
    auto* group = new QButtonGroup(parent);
    QList<QRadioButton*> out;
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], parent);
        option->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        group->addButton(option, i);
        row->addWidget(option);
        out << option;
    }
    return out;
}

QPushButton* exitButton(QWidget* parent, QDialog* window)
{
    auto* exit = new QPushButton(kExit, parent);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    // A push button in a dialog is otherwise a candidate for the Enter key, which would close the
    // window while the user moves through the boxes.
    exit->setAutoDefault(false);
    QObject::connect(exit, &QPushButton::clicked, window, &QDialog::accept);
    return exit;
}

// The layout returned has no parent yet; the caller must put it into one.
QHBoxLayout* besideExit(QWidget* frame, QPushButton* exit)
{
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frame);
    bottom->addStretch();
    bottom->addWidget(exit, 0, Qt::AlignBottom);
    return bottom;
}

// Runs `save` and returns true only if it threw neither a refusal nor a database error. A stale
// row is reread after the message when `reread` is given, yet the result stays false because
// nothing was saved.
bool runSave(QWidget* window, const std::function<void()>& save, const std::vector<Box>& boxes,
             const std::function<void()>& reread)
{
    try {
        save();
    } catch (Refused& e) {
        // A rule of the table names its column: the user is sent to the column's box.
        for (const Box& b : boxes)
            if (e.focus == b.column) e.focus = b.name;
        widgets::showRefusal(window, e, kErrorTitle);
        if (reread && listedRowIsStale(e)) reread();
        return false;
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, window);
        return false;
    }
    return true;
}

// Only the page's address is kept, so the page must outlive the grid and stay where it is. In the
// initialiser, `rows` inside std::move is the parameter, not the member.
PriceGrid::PriceGrid(const GridPage& page, RowsDef rows) : def(&page), rows(std::make_unique<PriceRows>(std::move(rows)))
{
}

// Key boxes first, then values. `boxes`, typed and load all count on this order.
std::vector<Box> PriceGrid::boxDefs() const
{
    std::vector<Box> all = def->key;
    all.insert(all.end(), def->values.begin(), def->values.end());
    return all;
}

// Appends to `boxes`, so it is meant to run once per grid. The columns returned point at
// definitions owned by `rows`, and the list must be built from them in this same order for load to
// match boxes to columns.
std::vector<ListColumn> PriceGrid::addBoxes(QWidget* frame, QFormLayout* form, const QString& subject)
{
    std::vector<ListColumn> columns;
    for (const Box& b : boxDefs()) {
        const db::ColumnDef& column = rows->column(b.column);
        boxes << addBox(frame, form, b, subject, column, isRequired(*def, b));
        columns.push_back({b.header, b.column, &column});
    }
    return columns;
}

int PriceGrid::selected() const
{
    const int row = selectedRow(list);
    // No selection passes through as -1; a selected row beyond the rows the model now has becomes
    // -1 too.
    return row < priceList(list)->rowCount() ? row : -1;
}

void PriceGrid::load(int row)
{
    // The row is kept as it was read, since store hands it to the update beside the new values.
    loaded = priceList(list)->row(row);
    for (int i = 0; i < boxes.size(); ++i) {
        const QString column = priceList(list)->shownColumns()[size_t(i)].key;
        boxes[i]->setText(values::toText(rows->column(column), loaded->value(column)));
    }
}

// Emptying `loaded` is what makes the next store insert. The selection goes quietly, so no
// selection handler runs in the middle of the clearing.
void PriceGrid::clear()
{
    for (QLineEdit* e : boxes) e->clear();
    loaded.reset();
    clearQuietly(list);
}

Record PriceGrid::typed() const
{
    const std::vector<Box> all = boxDefs();
    // All required boxes are checked before any text is tidied, because tidying could put a value
    // into an empty box and hide that it was left out. The refusal carries the box's name for the
    // focus.
    for (int i = 0; i < int(all.size()); ++i)
        if (isRequired(*def, all[size_t(i)]) && boxes[i]->text().trimmed().isEmpty())
            throw Refused(def->noKey, QString(), ui::Icon::None, all[size_t(i)].name);
    Record r;
    for (int i = 0; i < int(all.size()); ++i)
        r.insert(all[size_t(i)].column, typedBox(boxes[i], all[size_t(i)], rows->column(all[size_t(i)].column)));
    return r;
}

void PriceGrid::refuseBadKey(const Record& values) const
{
    // Goes before the sign check: a reserved "00" also reads as 0 and would otherwise be refused
    // with the words about a quantity.
    if (!def->reservedKey.isEmpty())
        for (const Box& b : def->key)
            if (values.value(b.column).toString().trimmed() == def->reservedKey)
                throw Refused(def->reserved, QString(), ui::Icon::Exclamation, b.name);
    // 0 and below are refused, 0.5 passes. Text that is no number reads as 0, so a page keyed by
    // letters such as "AB" needs `notPositive` empty.
    if (!def->notPositive.isEmpty())
        for (const Box& b : def->key)
            if (values.value(b.column).toDouble() <= 0)
                throw Refused(def->notPositive, QString(), ui::Icon::Exclamation, b.name);
}

// `loaded` is left as it was, so a caller that goes on editing must clear or load again before the
// next store.
void PriceGrid::store(const Scope& scope, const Record& values) const
{
    if (loaded) rows->update(scope, *loaded, values);
    else rows->insert(scope, values);
}

SupplementBlock::SupplementBlock(SupplementPage page) : def_(std::move(page))
{
    // Read from def_, as the parameter has already been moved from.
    QStringList fields;
    for (const Box& b : def_.fields) fields << b.column;
    row_ = std::make_unique<SupplementRow>(def_.table, fields);
}

QGroupBox* SupplementBlock::build(QWidget* parent)
{
    auto* frame = new QGroupBox(def_.frame, parent);
    frame->setObjectName(def_.name);
    auto* columns = new QHBoxLayout(frame);
    QFormLayout* form = nullptr;
    for (int i = 0; i < int(def_.fields.size()); ++i) {
        // Starts a new column at every multiple of perColumn: seven fields by three start one at
        // 0, 3 and 6, giving columns of 3, 3 and 1. With perColumn 0 only the first pass opens a
        // column.
        if (!form || (def_.perColumn > 0 && i % def_.perColumn == 0)) columns->addLayout(form = new QFormLayout);
        const Box& b = def_.fields[size_t(i)];
        boxes_ << addBox(frame, form, b, def_.option, row_->column(b.column));
    }
    return frame;
}

// With no stored row the boxes show 0 and loaded_ is empty, which is also how save and remove
// learn that there is none.
void SupplementBlock::load(const Scope& scope)
{
    std::optional<Record> stored;
    try {
        stored = row_->load(scope);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    loaded_ = stored;
    for (int i = 0; i < boxes_.size(); ++i) {
        const QString column = def_.fields[size_t(i)].column;
        boxes_[i]->setText(stored ? values::toText(row_->column(column), stored->value(column)) : QStringLiteral("0"));
    }
}

bool SupplementBlock::save(QWidget* window, const Scope& scope)
{
    const bool saved = runSave(window, [&] {
        Record r;
        for (int i = 0; i < boxes_.size(); ++i) {
            const Box& b = def_.fields[size_t(i)];
            r.insert(b.column, typedBox(boxes_[i], b, row_->column(b.column)));
        }
        row_->save(scope, loaded_, r);
    });
    // Read again so that loaded_ holds the row as now stored, ready for the next save or delete.
    // After a failed save the typed text stays in the boxes.
    if (saved) load(scope);
    return saved;
}

// Does not even ask when no row is loaded. False covers that, a declined question and a failure
// alike; after a delete the reload sets the boxes back to 0.
bool SupplementBlock::remove(QWidget* window, const Scope& scope)
{
    if (!loaded_ || !askDelete(window)) return false;
    try {
        row_->remove(scope, *loaded_);
    } catch (const Refused& e) {
        widgets::showRefusal(window, e, kDeleteTitle);
        return false;
    } catch (const db::DbError&) {
        ui::message(kDeleteFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, window);
        return false;
    }
    load(scope);
    return true;
}

// As a child of the box it filters, it lives exactly as long as the box needs it.
BoxTidier::BoxTidier(QLineEdit* box, const db::ColumnDef& column, bool required, int zeroFill)
    : QObject(box), box_(box), column_(column), required_(required), zeroFill_(zeroFill)
{
    box->installEventFilter(this);
}

// Tidies the text when the user leaves the box. A required box left empty stays empty, so that
// PriceGrid::typed can still refuse it.
bool BoxTidier::eventFilter(QObject* watched, QEvent* event)
{
    // A box disabled by a page change is not the user's leaving it.
    if (watched == box_ && event->type() == QEvent::FocusOut && box_->isEnabled() &&
        !(required_ && box_->text().isEmpty())) {
        QString tidy = normalisedText(column_, box_->text());
        if (zeroFill_ > 0) tidy = zeroFilled(tidy, zeroFill_);
        // Setting equal text again would still reset the cursor and the undo history.
        if (tidy != box_->text()) box_->setText(tidy);
    }
    // The event is passed on, because the line edit needs its own focus-out handling.
    return QObject::eventFilter(watched, event);
}

// Works out for each shown column the position value() reads it from: the table's own columns
// first, then the lookups. With four columns, the second lookup stands at 5. A key found in
// neither is a mistake in the page's description and throws.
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
    // A table has no rows under rows, so a valid parent has no columns.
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
    // A lookup's column has no definition to format by, so its value is shown as trimmed text.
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
    // The model reports failed reads by signal, so the error is shown from here for as long as the
    // list exists.
    QObject::connect(model, &db::KeysetModel::readFailed, list, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    // A name last takes the room left; numbers keep to their width.
    const std::vector<ListColumn>& columns = model->shownColumns();
    // A column without a definition is a lookup's text and counts as a name.
    const bool nameLast = !columns.empty() && (!columns.back().column ||
                                               values::kindOf(*columns.back().column) == core::ValueKind::Text);
    list->horizontalHeader()->setStretchLastSection(nameLast);
    list->horizontalHeader()->setMinimumSectionSize(list->fontMetrics().averageCharWidth() * 5);
    list->horizontalHeader()->setSectionsClickable(false);
    return list;
}

// The cast is unchecked: the list's model must be a PriceList itself, not a proxy over one.
PriceList* priceList(const QTableView* list)
{
    return static_cast<PriceList*>(list->model());
}

void showRows(QTableView* list, const Scope& scope, const QVariant& kind)
{
    PriceList* m = priceList(list);
    // Handlers of the selection must not run while the rows under it are being replaced.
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

// Returns -1 when nothing is selected.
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
    // The blocked signal would also have told the view to repaint, so the repaint is asked for
    // here.
    list->viewport()->update();
}

void clearQuietly(QTableView* list)
{
    const QSignalBlocker quiet(list->selectionModel());
    // Drops the current index along with the selection.
    list->selectionModel()->clear();
    list->viewport()->update();
}

}  // namespace editors
