#include "technologies/editors/frmManopera_OBI.h"

#include "technologies/editors/ObjectEditors.h"

#include "masters/MasterPanel.h"
#include "platform/Prompter.h"
#include "shell/EnterAsTab.h"
#include "shell/Module1.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace editors;

namespace {

const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");

QList<QRadioButton*> options(QWidget* parent, const QString& name, const QStringList& captions, QLayout* layout)
{
    auto* group = new QButtonGroup(parent);
    QList<QRadioButton*> out;
    for (int i = 0; i < captions.size(); ++i) {
        auto* o = new QRadioButton(captions[i], parent);
        o->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        group->addButton(o, i);
        layout->addWidget(o);
        out << o;
    }
    return out;
}

}  // namespace

frmManopera_OBI::frmManopera_OBI(const Scope& scope, QWidget* parent)
    : QDialog(parent), c_(objectLabour()), scope_(scope)
{
    objects_.def = &c_.objects;
    objects_.rows = std::make_unique<PriceRows>(c_.objectRows());
    simple_.def = &c_.simple;
    simple_.rows = std::make_unique<PriceRows>(c_.priceRows(c_.simple));
    colours_.def = &c_.colours;
    colours_.rows = std::make_unique<PriceRows>(c_.priceRows(c_.colours));
    supplement_ = std::make_unique<SupplementRow>(c_.supplement.table, QStringList{c_.supplement.fields[0].column});
    build();
}

frmManopera_OBI::~frmManopera_OBI() = default;

QWidget* frmManopera_OBI::gridBlock(Grid& g, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    std::vector<ListColumn> columns;
    for (const std::vector<Box>* part : {&g.def->key, &g.def->values})
        for (const Box& b : *part) {
            const db::ColumnDef& column = g.rows->column(b.column);
            QLineEdit* e = makeBox(block, b, &g == &objects_ ? g.def->option : c_.kinds.value(&g == &simple_ ? 0 : 1));
            new BoxTidier(e, column, isRequired(*g.def, b));
            auto* label = new QLabel(b.label, block);
            label->setBuddy(e);
            form->addRow(label, e);
            g.boxes << e;
            columns.push_back({b.header, b.column, &column});
        }
    if (&g == &objects_) columns.push_back({QStringLiteral("Tabel"), QStringLiteral("man_tip"), &g.rows->column("man_tip")});
    const QString spoken = &g == &objects_ ? QStringLiteral("Lista obiecte")
                                           : QStringLiteral("Randuri ") + c_.kinds.value(&g == &simple_ ? 0 : 1).toLower();
    g.list = makeList(block, g.def->list, spoken, new PriceList(*g.rows, std::move(columns), this));
    connect(g.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, &g] {
        if (&g == &objects_) objectSelected();
        else rowSelected(g);
    });
    row->addWidget(g.list, 1);
    row->addLayout(form);
    if (&g == &objects_) {
        auto* kinds = new QHBoxLayout;
        OptObi = options(block, QStringLiteral("OptObi"), c_.kinds, kinds);
        kinds->addStretch();
        form->addRow(kinds);
    }
    return block;
}

void frmManopera_OBI::build()
{
    setObjectName(c_.window);
    setWindowTitle(c_.title);
    QToolBar* toolbar = masters::standardToolbar(this, QStringLiteral("TbMan"));
    for (const char* key : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare", "Calculator"})
        actions_.insert(QLatin1String(key), toolbar->findChild<QAction*>(QLatin1String(key)));
    action(QStringLiteral("Calculator"))->setVisible(false);
    connect(action(QStringLiteral("Adaugare")), &QAction::triggered, this, &frmManopera_OBI::Adaugare);
    connect(action(QStringLiteral("Stergere")), &QAction::triggered, this, &frmManopera_OBI::Stergere);
    connect(action(QStringLiteral("Salvare")), &QAction::triggered, this, &frmManopera_OBI::Salvare);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar);
    OptTAM = options(this, QStringLiteral("OptTAM"), {QStringLiteral("Tabele manopera"), c_.supplement.option}, top);
    top->addStretch();
    layout->addLayout(top);

    auto* outer = new QGroupBox(QStringLiteral(" Diverse obiecte "), this);
    outer->setObjectName(QStringLiteral("Frame1"));
    auto* inside = new QVBoxLayout(outer);
    auto* tables = new QGroupBox(QStringLiteral(" Tabele manopera "), outer);
    tables->setObjectName(QStringLiteral("FrameOBI1"));
    auto* tablesLayout = new QVBoxLayout(tables);
    auto* choice = new QGroupBox(tables);
    choice->setObjectName(QStringLiteral("Frame4"));
    auto* choiceLayout = new QHBoxLayout(choice);
    OptObiSel = options(choice, QStringLiteral("OptObiSel"), {c_.objects.option, c_.simple.option}, choiceLayout);
    choiceLayout->addStretch();
    tablesLayout->addWidget(choice);
    auto* grids = new QHBoxLayout;
    grids->addWidget(gridBlock(objects_, tables), 3);
    auto* prices = new QVBoxLayout;
    prices->addWidget(gridBlock(simple_, tables), 1);
    prices->addWidget(gridBlock(colours_, tables), 2);
    grids->addLayout(prices, 4);
    tablesLayout->addLayout(grids, 1);
    inside->addWidget(tables, 1);

    auto* extra = new QGroupBox(c_.supplement.frame, outer);
    extra->setObjectName(c_.supplement.name);
    auto* form = new QFormLayout(extra);
    const Box& disc = c_.supplement.fields[0];
    TxtObiDisc = makeBox(extra, disc, c_.supplement.option);
    new BoxTidier(TxtObiDisc, supplement_->column(disc.column));
    auto* label = new QLabel(disc.label, extra);
    label->setBuddy(TxtObiDisc);
    form->addRow(label, TxtObiDisc);
    auto* exit = new QPushButton(kExit, outer);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &frmManopera_OBI::CmdIesire_Click);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(extra);
    bottom->addStretch();
    bottom->addWidget(exit, 0, Qt::AlignBottom);
    inside->addLayout(bottom);
    layout->addWidget(outer, 1);

    connect(OptTAM[0]->group(), &QButtonGroup::idClicked, this, &frmManopera_OBI::OptTAM_Click);
    connect(OptObiSel[0]->group(), &QButtonGroup::idClicked, this, &frmManopera_OBI::OptObiSel_Click);
    nameRepeatedCaptions(*this);
    EnterAsTab::install(this);
    resize(1180, 660);
}

QAction* frmManopera_OBI::action(const QString& key) const
{
    return actions_.value(key);
}

void frmManopera_OBI::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    showRows(objects_.list, scope_);
    loadSupplement();
    OptObiSel[0]->setChecked(true);
    OptTAM_Click(0);
}

void frmManopera_OBI::loadSupplement()
{
    std::optional<Record> stored;
    try {
        stored = supplement_->load(scope_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    supplementLoaded_ = stored;
    const QString column = c_.supplement.fields[0].column;
    TxtObiDisc->setText(stored ? masters::toText(supplement_->column(column), stored->value(column)) : QStringLiteral("0"));
}

// ---- The choices ----

void frmManopera_OBI::OptTAM_Click(int index)
{
    choose(index == 1 ? Page::Supplement : OptObiSel[1]->isChecked() ? Page::Rows : Page::Objects);
}

void frmManopera_OBI::OptObiSel_Click(int index)
{
    choose(index == 1 ? Page::Rows : Page::Objects);
}

void frmManopera_OBI::choose(Page page)
{
    page_ = page;
    OptTAM[page == Page::Supplement ? 1 : 0]->setChecked(true);
    if (page != Page::Supplement) OptObiSel[page == Page::Rows ? 1 : 0]->setChecked(true);
    // A price row loaded on the page left is not saved by this page's keys; the object picked
    // stays, its rows listed.
    clearPriceRows();
    if (page == Page::Supplement) loadSupplement();
    enableBoxes();
    newEntry();
}

frmManopera_OBI::Grid* frmManopera_OBI::priceGrid()
{
    if (!object_) return nullptr;
    return object_->value(QStringLiteral("man_tip")).toString().trimmed() == c_.kindLetters[0] ? &simple_ : &colours_;
}

void frmManopera_OBI::enableBoxes()
{
    // Both frames take typing whatever is chosen: the choices decide only what the keys act on.
    // A stored object's code is its key for good.
    objects_.boxes[0]->setEnabled(!object_);
}

void frmManopera_OBI::newEntry()
{
    const bool loaded = page_ == Page::Objects    ? object_.has_value()
                        : page_ == Page::Supplement ? supplementLoaded_.has_value()
                        : priceGrid() && priceGrid()->loaded.has_value();
    action(QStringLiteral("Adaugare"))->setEnabled(true);
    action(QStringLiteral("Stergere"))->setEnabled(loaded);
    action(QStringLiteral("Salvare"))->setEnabled(true);
    QLineEdit* first = page_ == Page::Objects      ? objects_.boxes[object_ ? 1 : 0]
                       : page_ == Page::Supplement ? TxtObiDisc
                       : priceGrid()               ? priceGrid()->boxes[0]
                                                   : nullptr;
    if (first) masters::focusForTyping(first);
}

void frmManopera_OBI::Adaugare()
{
    if (page_ == Page::Objects) showObject(std::nullopt);
    else if (page_ == Page::Supplement) loadSupplement();
    clearPriceRows();
    enableBoxes();
    newEntry();
}

// ---- Picking ----

void frmManopera_OBI::objectSelected()
{
    const int row = selectedRow(objects_.list);
    if (row < 0 || row >= priceList(objects_.list)->rowCount()) return;
    const Record picked = priceList(objects_.list)->row(row);
    // From the discount, an object picked takes the keys to the objects.
    if (page_ == Page::Supplement) {
        choose(Page::Objects);
        selectQuietly(objects_.list, row);
    }
    showObject(picked);
    clearPriceRows();
    enableBoxes();
    newEntry();
}

void frmManopera_OBI::showObject(const std::optional<Record>& object)
{
    object_ = object;
    for (int i = 0; i < objects_.boxes.size(); ++i) {
        const QString column = priceList(objects_.list)->shownColumns()[size_t(i)].key;
        objects_.boxes[i]->setText(object ? masters::toText(objects_.rows->column(column), object->value(column))
                                          : QString());
    }
    // A kind neither grid names chooses neither.
    const QString kind = object ? object->value(QStringLiteral("man_tip")).toString().trimmed() : c_.kindLetters[0];
    OptObi[0]->group()->setExclusive(false);
    for (int i = 0; i < OptObi.size(); ++i) OptObi[i]->setChecked(kind == c_.kindLetters[i]);
    OptObi[0]->group()->setExclusive(true);
    if (!object) clearQuietly(objects_.list);
    listPrices();
}

void frmManopera_OBI::listPrices()
{
    // Only the grid of the object's stored kind lists its rows; the other's stay stored.
    Grid* prices = priceGrid();
    for (Grid* g : {&simple_, &colours_}) {
        const QVariant code = g == prices ? object_->value(QStringLiteral("obi")) : QVariant(QString());
        showRows(g->list, scope_, code);
    }
}

void frmManopera_OBI::clearPriceRows()
{
    for (Grid* g : {&simple_, &colours_}) {
        for (QLineEdit* e : g->boxes) e->clear();
        g->loaded.reset();
        clearQuietly(g->list);
    }
}

void frmManopera_OBI::rowSelected(Grid& g)
{
    const int row = selectedRow(g.list);
    if (row < 0 || row >= priceList(g.list)->rowCount()) return;
    if (page_ != Page::Rows) {
        choose(Page::Rows);
        selectQuietly(g.list, row);
    }
    g.loaded = priceList(g.list)->row(row);
    for (int i = 0; i < g.boxes.size(); ++i) {
        const QString column = priceList(g.list)->shownColumns()[size_t(i)].key;
        g.boxes[i]->setText(masters::toText(g.rows->column(column), g.loaded->value(column)));
    }
    newEntry();
}

// ---- Saving and deleting ----

Record frmManopera_OBI::typed(Grid& g)
{
    Record r;
    std::vector<Box> boxes = g.def->key;
    boxes.insert(boxes.end(), g.def->values.begin(), g.def->values.end());
    for (int i = 0; i < int(boxes.size()); ++i) {
        const Box& b = boxes[size_t(i)];
        QLineEdit* e = g.boxes[i];
        if (isRequired(*g.def, b) && e->text().trimmed().isEmpty())
            throw Refused(kNullFields, QString(), ui::Icon::None, b.name);
        const db::ColumnDef& c = g.rows->column(b.column);
        e->setText(normalisedText(c, e->text()));
        r.insert(b.column, typedValue(c, b, e->text()));
    }
    return r;
}

void frmManopera_OBI::Salvare()
{
    if (page_ == Page::Objects) saveObject();
    else if (page_ == Page::Rows) savePrice();
    else saveSupplement();
}

void frmManopera_OBI::saveObject()
{
    try {
        // An object needs its name as much as its code.
        if (objects_.boxes[1]->text().trimmed().isEmpty())
            throw Refused(kNullFields, QString(), ui::Icon::None, objects_.boxes[1]->objectName());
        Record r = typed(objects_);
        int kind = -1;
        for (int i = 0; i < OptObi.size(); ++i)
            if (OptObi[i]->isChecked()) kind = i;
        if (kind < 0) throw Refused(kNullFields, QString(), ui::Icon::None, OptObi[0]->objectName());
        r.insert(QStringLiteral("man_tip"), c_.kindLetters[kind]);
        if (object_) {
            r.insert(QStringLiteral("obi"), object_->value(QStringLiteral("obi")));
            objects_.rows->update(scope_, *object_, r);
        } else {
            objects_.rows->insert(scope_, r);
        }
    } catch (Refused& e) {
        for (const Box& b : c_.objects.values)
            if (e.focus == b.column) e.focus = b.name;
        masters::showRefusal(this, e, kErrorTitle);
        if (listedRowIsStale(e)) showRows(objects_.list, scope_);
        return;  // what was typed stays
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    refreshRows(objects_.list);
    showObject(std::nullopt);
    enableBoxes();
    newEntry();
}

void frmManopera_OBI::savePrice()
{
    Grid* g = priceGrid();
    try {
        // A price row belongs to the object picked.
        if (!g) throw Refused(kNullFields, QString(), ui::Icon::None);
        Record r = typed(*g);
        if (r.value(QStringLiteral("cantitate")).toDouble() <= 0)
            throw Refused(g->def->notPositive, QString(), ui::Icon::Exclamation, g->boxes[0]->objectName());
        r.insert(QStringLiteral("obi"), object_->value(QStringLiteral("obi")));
        if (g->loaded) g->rows->update(scope_, *g->loaded, r);
        else g->rows->insert(scope_, r);
    } catch (Refused& e) {
        masters::showRefusal(this, e, kErrorTitle);
        if (listedRowIsStale(e)) listPrices();
        return;
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    refreshRows(g->list);
    clearPriceRows();
    newEntry();
}

void frmManopera_OBI::saveSupplement()
{
    try {
        const Box& b = c_.supplement.fields[0];
        const db::ColumnDef& c = supplement_->column(b.column);
        TxtObiDisc->setText(normalisedText(c, TxtObiDisc->text()));
        Record r;
        r.insert(b.column, typedValue(c, b, TxtObiDisc->text()));
        supplement_->save(scope_, supplementLoaded_, r);
    } catch (const Refused& e) {
        masters::showRefusal(this, e, kErrorTitle);
        return;
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    loadSupplement();
    newEntry();
}

void frmManopera_OBI::Stergere()
{
    if (page_ == Page::Supplement) {
        if (!supplementLoaded_ || !askDelete(this)) return;
        try {
            supplement_->remove(scope_, *supplementLoaded_);
        } catch (const Refused& e) {
            masters::showRefusal(this, e, kDeleteTitle);
            return;
        } catch (const db::DbError&) {
            ui::message(kDeleteFailed, ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
            return;
        }
        loadSupplement();
        newEntry();
        return;
    }
    if (page_ == Page::Objects) {
        // The object goes with its rows of both kinds.
        if (!object_) return;
        const Deletion d = deletePicked(this, *objects_.rows, scope_, *object_);
        if (d == Deletion::Failed) return;
        if (d == Deletion::Deleted) refreshRows(objects_.list);
        else if (d == Deletion::Stale) showRows(objects_.list, scope_);
        showObject(std::nullopt);
        enableBoxes();
        newEntry();
        return;
    }
    Grid* g = priceGrid();
    if (!g || !g->loaded) return;  // only the row picked in the list is ever deleted
    const Deletion d = deletePicked(this, *g->rows, scope_, *g->loaded);
    if (d == Deletion::Failed) return;
    if (d == Deletion::Deleted) refreshRows(g->list);
    else if (d == Deletion::Stale) listPrices();
    clearPriceRows();
    newEntry();
}
