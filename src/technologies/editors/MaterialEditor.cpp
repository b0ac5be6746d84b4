/*
 * Shows dictionaries and price tables side by side, one of them, page_, taking the keys. A row
 * selected in page_'s own list is loaded; one in a list that page_ picks codes from is put in
 * picked_; one in another list makes that page current and is loaded there. Salvare joins boxes,
 * picked codes and the kind's letter into one record, then updates the row in loaded_ or inserts a
 * new one. Both loaded_ and picked_ belong to page_, so a change of page or kind empties them. The
 * constructor lists no rows; Form_Load must be called for that.
 */
#include "technologies/editors/MaterialEditor.h"

#include "core/Session.h"
#include "widgets/Focus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace editors {

MaterialEditor::MaterialEditor(MaterialConfig config, const Scope& scope, QWidget* parent)
    : QDialog(parent), c_(std::move(config)), scope_(scope)
{
    for (const MaterialPage& def : c_.pages) {
        Page p;
        // Points into c_.pages, which must not grow or shrink after this; build waits until pages_
        // is full because pageBlock works out a page's index from its address.
        p.def = &def;
        p.rows = std::make_unique<PriceRows>(def.rows);
        pages_.push_back(std::move(p));
    }
    build();
}

MaterialEditor::~MaterialEditor() = default;

QWidget* MaterialEditor::pageBlock(Page& p, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    std::vector<ListColumn> columns;
    // Looked-up names come first as plain text; a box without a header below gets no list column.
    for (const Lookup& l : p.def->rows.lookups) columns.push_back({l.header, l.shown(), nullptr});
    auto* form = new QFormLayout;
    for (const Box& b : p.def->boxes) {
        const db::ColumnDef& c = p.rows->column(b.column);
        p.boxes << addBox(block, form, b, p.def->option, c);
        if (!b.header.isEmpty()) columns.push_back({b.header, b.column, &c});
    }
    p.list = makeList(block, p.def->list, p.def->listTitle, new PriceList(*p.rows, std::move(columns), this));
    p.list->setMinimumHeight(90);
    auto* title = new QLabel(p.def->listTitle, block);
    title->setBuddy(p.list);
    column->addWidget(title);
    column->addWidget(p.list, 1);
    column->addLayout(form);
    const int at = int(&p - pages_.data());
    connect(p.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, at] { rowSelected(at); });
    return block;
}

void MaterialEditor::build()
{
    setObjectName(c_.window);
    setWindowTitle(c_.title);

    QToolBar* toolbar = keys_.build(this, c_.toolbar, [this] { Adaugare(); }, [this] { Stergere(); },
                                    [this] { Salvare(); });

    auto* optionsFrame = new QGroupBox(this);
    optionsFrame->setObjectName(c_.optionsFrame);
    auto* choices = new QHBoxLayout(optionsFrame);
    QStringList captions;
    for (const MaterialPage& page : c_.pages) captions << page.option;
    options_ = addOptions(optionsFrame, c_.options, captions, choices);
    choices->addStretch();
    connect(options_[0]->group(), &QButtonGroup::idClicked, this, &MaterialEditor::OptTip_Click);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar);
    top->addWidget(optionsFrame, 1);

    auto* outer = new QGroupBox(c_.caption, this);
    outer->setObjectName(QStringLiteral("Frame1"));
    auto* columns = new QHBoxLayout;
    std::vector<QVBoxLayout*> stacks;
    for (const MaterialFrame& f : c_.frames) {
        // Columns are made as far as the frame needs: a first frame in column 1 makes columns 0
        // and 1. The first gets stretch 3 and later ones 1, so of two columns it takes about three
        // quarters of the width.
        while (int(stacks.size()) <= f.column) {
            stacks.push_back(new QVBoxLayout);
            columns->addLayout(stacks.back(), stacks.size() == 1 ? 3 : 1);
        }
        auto* frame = new QGroupBox(f.caption, outer);
        frame->setObjectName(f.name);
        auto* inside = new QVBoxLayout(frame);
        const bool ofKinds = std::any_of(f.pages.begin(), f.pages.end(),
                                         [this](int at) { return !pages_[at].def->rows.kind.isEmpty(); });
        // One combo box serves every page with a kind, placed in the first frame that holds such a
        // page. Adding the entries makes the first one current, so kindOf has a letter before
        // anybody chooses.
        if (c_.kind && !kind_ && ofKinds) {
            kind_ = new QComboBox(frame);
            kind_->setObjectName(c_.kind->name);
            kind_->addItems(c_.kind->entries);
            kind_->setAccessibleName(c_.kind->label);
            auto* label = new QLabel(c_.kind->label, frame);
            label->setBuddy(kind_);
            auto* row = new QHBoxLayout;
            row->addWidget(label);
            row->addWidget(kind_);
            row->addStretch();
            inside->addLayout(row);
            connect(kind_, &QComboBox::activated, this, &MaterialEditor::CmbAutFel_Click);
        }
        auto* side = new QHBoxLayout;
        inside->addLayout(side, 1);
        for (int at : f.pages)
            if (pages_[at].def->picks.empty()) side->addWidget(pageBlock(pages_[at], frame));
        for (int at : f.pages)
            if (!pages_[at].def->picks.empty()) inside->addWidget(pageBlock(pages_[at], frame), 1);
        stacks[f.column]->addWidget(frame, 1);
    }
    QPushButton* exit = exitButton(outer, this);
    if (!stacks.empty()) stacks.back()->addWidget(exit, 0, Qt::AlignRight);
    outer->setLayout(columns);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(outer, 1);

    finishWindow(*this, 1180, 640);
}

void MaterialEditor::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    loadLists();
    OptTip_Click(0);
}

QVariant MaterialEditor::kindOf(const Page& p) const
{
    if (p.def->rows.kind.isEmpty() || !kind_) return {};
    // This letter alone filters the lists and is stored with a row, so the entries need different
    // first letters.
    return kind_->currentText().left(1);
}

void MaterialEditor::CmbAutFel_Click()
{
    // A row of the kind left is neither saved nor deleted under the kind chosen.
    Initializare_campuri();
    loadLists();
    newEntry();
}

void MaterialEditor::loadLists()
{
    for (Page& p : pages_) showRows(p.list, scope_, kindOf(p));
}

void MaterialEditor::showSaved()
{
    // Every page: a renamed dictionary code shows in the other lists' names too.
    for (Page& p : pages_) refreshRows(p.list);
}

void MaterialEditor::enableBoxes()
{
    // A kept column stays closed even on the current page; Salvare takes its value from the loaded
    // row, not from its box.
    for (int i = 0; i < int(pages_.size()); ++i)
        for (int b = 0; b < pages_[i].boxes.size(); ++b)
            pages_[i].boxes[b]->setEnabled(i == page_ && !pages_[i].def->rows.kept.contains(pages_[i].def->boxes[b].column));
}

void MaterialEditor::newEntry()
{
    // With pickedOnly rows are only updated, so each key is off until load turns Salvare on;
    // otherwise Stergere alone waits for a loaded row.
    keys_.enable(!c_.pickedOnly, false, !c_.pickedOnly);
    widgets::focusForTyping(pages_[page_].boxes.value(0));
}

void MaterialEditor::OptTip_Click(int index)
{
    if (index < 0 || index >= options_.size()) return;
    page_ = index;
    options_[index]->setChecked(true);
    // What was loaded or picked for the page left is not saved by this page's keys.
    Initializare_campuri();
    enableBoxes();
    newEntry();
}

void MaterialEditor::Initializare_campuri()
{
    // Boxes of every page are emptied, as picks fill boxes outside page_; the selections go
    // quietly so that rowSelected does not run.
    for (Page& p : pages_) {
        for (QLineEdit* e : p.boxes) e->clear();
        clearQuietly(p.list);
    }
    loaded_.reset();
    picked_.clear();
}

void MaterialEditor::Adaugare()
{
    if (c_.pickedOnly) return;
    Initializare_campuri();
    newEntry();
}

bool MaterialEditor::picksFrom(int page) const
{
    for (const MaterialPage::Pick& pick : pages_[page_].def->picks)
        if (pick.page == page) return true;
    return false;
}

void MaterialEditor::rowSelected(int page)
{
    Page& p = pages_[page];
    const int row = selectedRow(p.list);
    if (row < 0 || row >= priceList(p.list)->rowCount()) return;
    // Copied before the page can change, because OptTip_Click clears the selection. Say page 2
    // picks from page 0, which picks from nothing: a row of list 0 is a pick while page_ is 2, but
    // a row of list 2 switches pages while page_ is 0.
    const Record r = priceList(p.list)->row(row);
    if (page == page_) {
        load(r);
    } else if (picksFrom(page)) {
        pick(page, r);
    } else {
        // A row of another page's list takes the keys there.
        OptTip_Click(page);
        selectQuietly(p.list, row);
        load(r);
    }
}

void MaterialEditor::load(const Record& row)
{
    Page& p = pages_[page_];
    // The whole row is kept, not just what the boxes show, as update and deletion are given it to
    // find the stored row.
    loaded_ = row;
    for (int i = 0; i < p.boxes.size(); ++i) {
        const QString column = p.def->boxes[i].column;
        p.boxes[i]->setText(values::toText(p.rows->column(column), row.value(column)));
    }
    // A price's codes stand in the boxes of the pages they were picked from.
    for (const MaterialPage::Pick& pick : p.def->picks) {
        // Carried over so that a loaded price can be saved without picking its codes again.
        picked_.insert(pick.column, row.value(pick.column));
        const Page& from = pages_[pick.page];
        // The name comes from this row's own looked-up column, so the other page's list is not
        // searched and need not have read that code's row.
        for (const Lookup& l : p.def->rows.lookups) {
            if (l.column != pick.column) continue;
            for (int i = 0; i < from.boxes.size(); ++i) {
                const QString column = from.def->boxes[i].column;
                if (column == l.code) from.boxes[i]->setText(row.value(pick.column).toString().trimmed());
                else if (column == l.name) from.boxes[i]->setText(row.value(l.shown()).toString());
            }
        }
    }
    keys_.enable(!c_.pickedOnly, !c_.pickedOnly, true);
}

void MaterialEditor::pick(int from, const Record& row)
{
    const Page& source = pages_[from];
    // The code is filed under the price's column name, and two columns picking from the same page
    // both get it. loaded_ is untouched, so a pick made while a price is loaded can change its
    // code at the next save.
    for (const MaterialPage::Pick& pick : pages_[page_].def->picks)
        if (pick.page == from) picked_.insert(pick.column, row.value(source.def->rows.code()));
    for (int i = 0; i < source.boxes.size(); ++i) {
        const QString column = source.def->boxes[i].column;
        source.boxes[i]->setText(values::toText(source.rows->column(column), row.value(column)));
    }
}

void MaterialEditor::Salvare()
{
    Page& p = pages_[page_];
    if (c_.pickedOnly && !loaded_) return;  // nothing picked, nothing stored
    // Runs inside runSave, which reports a refusal thrown here; nothing is written before all
    // values are gathered.
    const auto save = [&] {
        Record r;
        for (int i = 0; i < p.boxes.size(); ++i) {
            const Box& b = p.def->boxes[i];
            r.insert(b.column, p.def->rows.kept.contains(b.column) ? loaded_->value(b.column)
                                                                    : typedBox(p.boxes[i], b, p.rows->column(b.column)));
        }
        for (const MaterialPage::Pick& pick : p.def->picks) {
            if (!picked_.contains(pick.column))
                throw Refused(p.def->missingPicks, QString(), ui::Icon::Exclamation);
            r.insert(pick.column, picked_.value(pick.column));
        }
        if (!p.def->rows.kind.isEmpty()) r.insert(p.def->rows.kind, kindOf(p));
        if (loaded_) p.rows->update(scope_, *loaded_, r);
        else p.rows->insert(scope_, r);
    };
    if (!runSave(this, save, {}, [this] { loadLists(); })) return;  // what was typed stays
    showSaved();
    Initializare_campuri();
    newEntry();
}

void MaterialEditor::Stergere()
{
    if (!loaded_ || c_.pickedOnly) return;  // only the row picked in the page's list is ever deleted
    // loaded_ is passed by reference and still set while showSaved runs; it is let go only after
    // the call returns true.
    if (!deleteListed(this, *pages_[page_].rows, scope_, *loaded_, [this] { showSaved(); }, [this] { loadLists(); }))
        return;
    Initializare_campuri();
    newEntry();
}

}  // namespace editors
