#include "technologies/editors/LabourEditor.h"

#include "core/Session.h"
#include "platform/Prompter.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QButtonGroup>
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

namespace editors {

LabourEditor::LabourEditor(LabourConfig config, const Scope& scope, QWidget* parent)
    : QDialog(parent), c_(std::move(config)), scope_(scope)
{
    for (const GridPage& g : c_.grids) {
        Grid grid;
        grid.def = &g;
        grid.rows = std::make_unique<PriceRows>(g.rows());
        grids_.push_back(std::move(grid));
    }
    QStringList fields;
    for (const Box& b : c_.supplement.fields) fields << b.column;
    supplement_ = std::make_unique<SupplementRow>(c_.supplement.table, fields);
    build();
}

LabourEditor::~LabourEditor() = default;

void LabourEditor::build()
{
    setObjectName(c_.window);
    setWindowTitle(c_.title);

    QToolBar* toolbar = widgets::standardToolbar(this, c_.toolbar);
    for (const char* key : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare", "Calculator"})
        actions_.insert(QLatin1String(key), toolbar->findChild<QAction*>(QLatin1String(key)));
    action(QStringLiteral("Calculator"))->setVisible(false);
    connect(action(QStringLiteral("Adaugare")), &QAction::triggered, this, &LabourEditor::Adaugare);
    connect(action(QStringLiteral("Stergere")), &QAction::triggered, this, &LabourEditor::Stergere);
    connect(action(QStringLiteral("Salvare")), &QAction::triggered, this, &LabourEditor::Salvare);

    // A row of options named <name>_0, <name>_1, ...
    auto optionRow = [this](const QString& name, const QStringList& captions, QList<QRadioButton*>& into) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < captions.size(); ++i) {
            auto* option = new QRadioButton(captions[i], this);
            option->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
            group->addButton(option, i);
            row->addWidget(option);
            into << option;
        }
        row->addStretch();
        return std::pair{row, group};
    };
    QStringList grids;
    for (const GridPage& g : c_.grids) grids << g.option;
    QStringList captions = c_.gridChoice ? QStringList{c_.gridChoice->caption} : grids;
    captions << c_.supplement.option;
    auto [choices, group] = optionRow(c_.options, captions, options_);
    // Under a second choice the first option is the grid that choice shows.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        OptTAM_Click(!c_.gridChoice ? id : id == 0 ? grid_ : int(grids_.size()));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(choices);
    if (c_.gridChoice) {
        auto [gridChoices, gridGroup] = optionRow(c_.gridChoice->options, grids, gridOptions_);
        connect(gridGroup, &QButtonGroup::idClicked, this, &LabourEditor::OptTAM_Click);
        layout->addLayout(gridChoices);
    }

    auto addBox = [this](QWidget* frame, QFormLayout* form, const Box& b, const QString& subject,
                         const db::ColumnDef& column, bool required = false) {
        QLineEdit* e = makeBox(frame, b, subject);
        new BoxTidier(e, column, required, b.zeroFill);
        auto* label = new QLabel(b.label, frame);
        label->setBuddy(e);
        form->addRow(label, e);
        return e;
    };
    for (int i = 0; i < int(grids_.size()); ++i) {
        Grid& g = grids_[i];
        auto* frame = new QGroupBox(g.def->frame, this);
        frame->setObjectName(g.def->name);
        auto* form = new QFormLayout;
        std::vector<ListColumn> columns;
        for (const std::vector<Box>* part : {&g.def->key, &g.def->values})
            for (const Box& b : *part) {
                g.boxes << addBox(frame, form, b, g.def->option, g.rows->column(b.column), isRequired(*g.def, b));
                columns.push_back({b.header, b.column, &g.rows->column(b.column)});
            }
        g.list = makeList(frame, g.def->list, g.def->option, new PriceList(*g.rows, std::move(columns), this));
        connect(g.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, i] { rowSelected(i); });
        auto* row = new QHBoxLayout(frame);
        row->addWidget(g.list, 1);
        row->addLayout(form);
        layout->addWidget(frame, 1);
    }

    auto* frame = new QGroupBox(c_.supplement.frame, this);
    frame->setObjectName(c_.supplement.name);
    auto* columns = new QHBoxLayout(frame);
    QFormLayout* form = nullptr;
    for (int i = 0; i < int(c_.supplement.fields.size()); ++i) {
        if (!form || (c_.supplement.perColumn > 0 && i % c_.supplement.perColumn == 0))
            columns->addLayout(form = new QFormLayout);
        const Box& b = c_.supplement.fields[size_t(i)];
        supplementBoxes_ << addBox(frame, form, b, c_.supplement.option, supplement_->column(b.column));
    }
    auto* exit = new QPushButton(kExit, this);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &LabourEditor::CmdIesire_Click);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frame);
    bottom->addStretch();
    bottom->addWidget(exit, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    if (c_.supplementFirst) {
        QWidgetList chain(supplementBoxes_.begin(), supplementBoxes_.end());
        for (const Grid& g : grids_) chain += QWidgetList(g.boxes.begin(), g.boxes.end());
        for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    }
    nameRepeatedCaptions(*this);
    EnterAsTab::install(this);
    // A second grid (digital finishing) gets room for a few rows of its own.
    resize(960, grids_.size() > 1 ? 680 : 560);
}

QAction* LabourEditor::action(const QString& key) const
{
    return actions_.value(key);
}

bool LabourEditor::editing() const
{
    return !onSupplement() && grids_[page_].loaded.has_value();
}

void LabourEditor::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    loadLists();
    loadSupplement();
    OptTAM_Click(0);
}

void LabourEditor::loadLists()
{
    for (Grid& g : grids_) showRows(g.list, scope_);
}

void LabourEditor::loadSupplement()
{
    std::optional<Record> stored;
    try {
        stored = supplement_->load(scope_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    supplementLoaded_ = stored;
    for (int i = 0; i < supplementBoxes_.size(); ++i) {
        const QString column = c_.supplement.fields[i].column;
        supplementBoxes_[i]->setText(stored ? values::toText(supplement_->column(column), stored->value(column))
                                            : QStringLiteral("0"));
    }
}

QList<QLineEdit*> LabourEditor::pageBoxes() const
{
    return onSupplement() ? supplementBoxes_ : grids_[page_].boxes;
}

void LabourEditor::enableBoxes()
{
    const bool all = c_.allBoxesEditable;
    for (int i = 0; i < int(grids_.size()); ++i)
        for (QLineEdit* e : grids_[i].boxes) e->setEnabled(all || i == page_);
    for (QLineEdit* e : supplementBoxes_) e->setEnabled(all || onSupplement());
}

void LabourEditor::newEntry()
{
    action(QStringLiteral("Adaugare"))->setEnabled(true);
    action(QStringLiteral("Stergere"))->setEnabled(onSupplement() && supplementLoaded_.has_value());
    action(QStringLiteral("Salvare"))->setEnabled(true);
    widgets::focusForTyping(pageBoxes().value(0));
}

void LabourEditor::OptTAM_Click(int page)
{
    if (page < 0 || page > int(grids_.size())) return;
    page_ = page;
    if (!onSupplement()) grid_ = page;
    if (c_.gridChoice) {
        options_[onSupplement() ? 1 : 0]->setChecked(true);
        gridOptions_[grid_]->setChecked(true);
    } else {
        options_[page]->setChecked(true);
    }
    // What was loaded on the page left is not saved by this page's keys.
    Initializare_campuri();
    if (onSupplement()) loadSupplement();
    enableBoxes();
    newEntry();
}

void LabourEditor::Initializare_campuri()
{
    for (Grid& g : grids_) {
        for (QLineEdit* e : g.boxes) e->clear();
        g.loaded.reset();
        clearQuietly(g.list);
    }
}

void LabourEditor::Adaugare()
{
    if (onSupplement()) loadSupplement();
    else Initializare_campuri();
    newEntry();
}

void LabourEditor::rowSelected(int grid)
{
    Grid& g = grids_[grid];
    const int row = selectedRow(g.list);
    if (row < 0 || row >= priceList(g.list)->rowCount()) return;
    if (page_ != grid) {
        // A row of another page's list takes the keys there.
        OptTAM_Click(grid);
        selectQuietly(g.list, row);
    }
    g.loaded = priceList(g.list)->row(row);
    for (int i = 0; i < g.boxes.size(); ++i) {
        const QString column = priceList(g.list)->shownColumns()[size_t(i)].key;
        g.boxes[i]->setText(values::toText(g.rows->column(column), g.loaded->value(column)));
    }
    action(QStringLiteral("Adaugare"))->setEnabled(true);
    action(QStringLiteral("Stergere"))->setEnabled(true);
    action(QStringLiteral("Salvare"))->setEnabled(true);
}

Record LabourEditor::typed(const std::vector<Box>& boxes,
                           const std::function<const db::ColumnDef&(const QString&)>& column)
{
    Record r;
    for (const Box& b : boxes) {
        auto* e = findChild<QLineEdit*>(b.name);
        const db::ColumnDef& c = column(b.column);
        e->setText(normalisedText(c, e->text()));
        if (b.zeroFill > 0) e->setText(zeroFilled(e->text(), b.zeroFill));
        r.insert(b.column, typedValue(c, b, e->text()));
    }
    return r;
}

void LabourEditor::Salvare()
{
    if (onSupplement()) saveSupplement();
    else saveGrid(grids_[page_]);
}

void LabourEditor::saveGrid(Grid& g)
{
    std::vector<Box> boxes = g.def->key;
    boxes.insert(boxes.end(), g.def->values.begin(), g.def->values.end());
    try {
        for (const Box& b : boxes)
            if (isRequired(*g.def, b) && findChild<QLineEdit*>(b.name)->text().trimmed().isEmpty())
                throw Refused(g.def->noKey, QString(), ui::Icon::None, b.name);
        const Record r = typed(boxes, [&g](const QString& c) -> const db::ColumnDef& { return g.rows->column(c); });
        if (!g.def->reservedKey.isEmpty())
            for (const Box& b : g.def->key)
                if (r.value(b.column).toString().trimmed() == g.def->reservedKey)
                    throw Refused(g.def->reserved, QString(), ui::Icon::Exclamation, b.name);
        if (!g.def->notPositive.isEmpty())
            for (const Box& b : g.def->key)
                if (r.value(b.column).toDouble() <= 0)
                    throw Refused(g.def->notPositive, QString(), ui::Icon::Exclamation, b.name);
        if (g.loaded) g.rows->update(scope_, *g.loaded, r);
        else g.rows->insert(scope_, r);
    } catch (Refused& e) {
        // A rule of the table names its column: the user is sent to the column's box.
        for (const Box& b : boxes)
            if (e.focus == b.column) e.focus = b.name;
        widgets::showRefusal(this, e, kErrorTitle);
        if (listedRowIsStale(e)) loadLists();
        return;  // what was typed stays
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    refreshRows(g.list);
    Initializare_campuri();
    newEntry();
}

void LabourEditor::saveSupplement()
{
    try {
        const Record r = typed(c_.supplement.fields,
                               [this](const QString& c) -> const db::ColumnDef& { return supplement_->column(c); });
        supplement_->save(scope_, supplementLoaded_, r);
    } catch (const Refused& e) {
        widgets::showRefusal(this, e, kErrorTitle);
        return;
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    loadSupplement();
    newEntry();
}

void LabourEditor::Stergere()
{
    if (onSupplement()) {
        if (!supplementLoaded_ || !askDelete(this)) return;
        try {
            supplement_->remove(scope_, *supplementLoaded_);
        } catch (const Refused& e) {
            widgets::showRefusal(this, e, kDeleteTitle);
            return;
        } catch (const db::DbError&) {
            ui::message(kDeleteFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
            return;
        }
        loadSupplement();
        newEntry();
        return;
    }
    Grid& g = grids_[page_];
    if (!g.loaded) return;  // only the row picked in the list is ever deleted
    const Deletion d = deletePicked(this, *g.rows, scope_, *g.loaded);
    if (d == Deletion::Failed) return;
    if (d == Deletion::Deleted) refreshRows(g.list);
    else if (d == Deletion::Stale) loadLists();
    Initializare_campuri();
    newEntry();
}

}  // namespace editors
