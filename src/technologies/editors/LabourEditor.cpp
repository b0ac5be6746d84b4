/*
 * Runs a window where one page at a time, a price grid or the supplementary row, answers the
 * toolbar's keys. An option clicked, or a row selected in another page's list, goes through
 * OptTAM_Click, which sets page_, lets go of what was loaded and sets boxes and keys to match. A
 * selected row is loaded into its PriceGrid; Salvare then writes to that row, or inserts one when
 * none is loaded, and Stergere deletes it. The constructor builds the widgets but lists no rows,
 * so Form_Load must be called to fill the lists and open page 0.
 */
#include "technologies/editors/LabourEditor.h"

#include "core/Session.h"
#include "widgets/Focus.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace editors {

LabourEditor::LabourEditor(LabourConfig config, const Scope& scope, QWidget* parent)
    : QDialog(parent), c_(std::move(config)), scope_(scope), supplement_(c_.supplement)
{
    for (const GridPage& g : c_.grids) grids_.emplace_back(g, g.rows());
    build();
}

LabourEditor::~LabourEditor() = default;

void LabourEditor::build()
{
    setObjectName(c_.window);
    setWindowTitle(c_.title);

    QToolBar* toolbar = keys_.build(this, c_.toolbar, [this] { Adaugare(); }, [this] { Stergere(); },
                                    [this] { Salvare(); });

    QStringList grids;
    for (const GridPage& g : c_.grids) grids << g.option;
    // With a second choice this row has two options, that choice's caption and the supplement;
    // without one, two grids give ids 0 and 1 and the supplement id 2, which are page numbers as
    // they stand.
    QStringList captions = c_.gridChoice ? QStringList{c_.gridChoice->caption} : grids;
    captions << c_.supplement.option;
    auto* choices = new QHBoxLayout;
    options_ = addOptions(this, c_.options, captions, choices);
    choices->addStretch();
    // Under a second choice the first option is the grid that choice shows.
    connect(options_[0]->group(), &QButtonGroup::idClicked, this, [this](int id) {
        // With two grids and grid_ at 1, id 0 opens page 1 and id 1 opens page 2. idClicked comes
        // from user clicks alone, so the setChecked calls in OptTAM_Click do not lead back here.
        OptTAM_Click(!c_.gridChoice ? id : id == 0 ? grid_ : int(grids_.size()));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(choices);
    if (c_.gridChoice) {
        auto* gridChoices = new QHBoxLayout;
        gridOptions_ = addOptions(this, c_.gridChoice->options, grids, gridChoices);
        gridChoices->addStretch();
        connect(gridOptions_[0]->group(), &QButtonGroup::idClicked, this, &LabourEditor::OptTAM_Click);
        layout->addLayout(gridChoices);
    }

    for (int i = 0; i < int(grids_.size()); ++i) {
        PriceGrid& g = grids_[i];
        auto* frame = new QGroupBox(g.def->frame, this);
        frame->setObjectName(g.def->name);
        auto* form = new QFormLayout;
        std::vector<ListColumn> columns = g.addBoxes(frame, form, g.def->option);
        g.list = makeList(frame, g.def->list, g.def->option, new PriceList(*g.rows, std::move(columns), this));
        connect(g.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, i] { rowSelected(i); });
        auto* row = new QHBoxLayout(frame);
        row->addWidget(g.list, 1);
        row->addLayout(form);
        layout->addWidget(frame, 1);
    }

    QGroupBox* frame = supplement_.build(this);
    layout->addLayout(besideExit(frame, exitButton(this, this)));

    if (c_.supplementFirst) {
        QWidgetList chain(supplement_.boxes().begin(), supplement_.boxes().end());
        for (const PriceGrid& g : grids_) chain += QWidgetList(g.boxes.begin(), g.boxes.end());
        for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    }
    // A second grid (digital finishing) gets room for a few rows of its own.
    finishWindow(*this, 960, grids_.size() > 1 ? 680 : 560);
}

bool LabourEditor::editing() const
{
    // The supplement's page number is one past the last grid, so it has to be ruled out before
    // grids_ is indexed.
    return !onSupplement() && grids_[page_].loaded.has_value();
}

void LabourEditor::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    loadLists();
    supplement_.load(scope_);
    OptTAM_Click(0);
}

void LabourEditor::loadLists()
{
    for (PriceGrid& g : grids_) showRows(g.list, scope_);
}

QList<QLineEdit*> LabourEditor::pageBoxes() const
{
    return onSupplement() ? supplement_.boxes() : grids_[page_].boxes;
}

void LabourEditor::enableBoxes()
{
    const bool all = c_.allBoxesEditable;
    for (int i = 0; i < int(grids_.size()); ++i)
        for (QLineEdit* e : grids_[i].boxes) e->setEnabled(all || i == page_);
    for (QLineEdit* e : supplement_.boxes()) e->setEnabled(all || onSupplement());
}

void LabourEditor::newEntry()
{
    // Stergere stays off on a grid until a row is loaded; on the supplement it depends on
    // stored(), so the supplement has to be loaded before this.
    keys_.enable(true, onSupplement() && supplement_.stored(), true);
    widgets::focusForTyping(pageBoxes().value(0));
}

void LabourEditor::OptTAM_Click(int page)
{
    if (page < 0 || page > int(grids_.size())) return;
    page_ = page;
    // Remembered so that the first option leads back to this grid after a visit to the supplement.
    if (!onSupplement()) grid_ = page;
    if (c_.gridChoice) {
        options_[onSupplement() ? 1 : 0]->setChecked(true);
        gridOptions_[grid_]->setChecked(true);
    } else {
        options_[page]->setChecked(true);
    }
    // What was loaded on the page left is not saved by this page's keys.
    Initializare_campuri();
    if (onSupplement()) supplement_.load(scope_);
    enableBoxes();
    newEntry();
}

void LabourEditor::Initializare_campuri()
{
    for (PriceGrid& g : grids_) g.clear();
}

void LabourEditor::Adaugare()
{
    // There is one supplementary row at most, so here the key shows it as stored, dropping what
    // was typed, instead of starting another.
    if (onSupplement()) supplement_.load(scope_);
    else Initializare_campuri();
    newEntry();
}

void LabourEditor::rowSelected(int grid)
{
    PriceGrid& g = grids_[grid];
    const int row = g.selected();
    if (row < 0) return;
    if (page_ != grid) {
        // A row of another page's list takes the keys there.
        OptTAM_Click(grid);
        // OptTAM_Click has cleared this list's selection too, so the row noted before it is
        // selected again, quietly to keep this slot from running twice.
        selectQuietly(g.list, row);
    }
    g.load(row);
    keys_.enable(true, true, true);
}

void LabourEditor::Salvare()
{
    if (!onSupplement()) {
        saveGrid(grids_[page_]);
    } else if (supplement_.save(this, scope_)) {
        newEntry();
    }
}

void LabourEditor::saveGrid(PriceGrid& g)
{
    const bool saved = runSave(
        this,
        [&] {
            const Record r = g.typed();
            g.refuseBadKey(r);
            g.store(scope_, r);
        },
        g.boxDefs(), [this] { loadLists(); });
    if (!saved) return;  // what was typed stays
    refreshRows(g.list);
    Initializare_campuri();
    newEntry();
}

void LabourEditor::Stergere()
{
    if (onSupplement()) {
        if (supplement_.remove(this, scope_)) newEntry();
        return;
    }
    PriceGrid& g = grids_[page_];
    if (!g.loaded) return;  // only the row picked in the list is ever deleted
    // The row is passed by reference, so it is let go only after the call; a false result leaves
    // it loaded.
    if (!deleteListed(this, *g.rows, scope_, *g.loaded, [&g] { refreshRows(g.list); }, [this] { loadLists(); }))
        return;
    Initializare_campuri();
    newEntry();
}

}  // namespace editors
