/*
 * Runs a dialog with three lists: objects, and two price grids of which only the one matching the
 * picked object's kind is filled. The page chosen decides what the add, delete and save keys act
 * on, while object_ holds the picked object and is shared by all pages. Picking a row in a list
 * can also change the page. Most actions end the same way: state is changed, enableBoxes() follows
 * where the object may have changed, and newEntry() sets the keys and the focus. Form_Load() must
 * be called after construction, as the constructor only builds the widgets.
 */
#include "technologies/editors/frmManopera_OBI.h"

#include "technologies/editors/ObjectEditors.h"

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

using namespace editors;

namespace {

// One text serves three refusals: an object without a name, an object without a kind, and a price
// row without an object picked.
const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");

}  // namespace

// The grids and the supplement block are initialised from c_, so c_ must stay declared before them
// in the class: members are built in declaration order.
frmManopera_OBI::frmManopera_OBI(const Scope& scope, QWidget* parent)
    : QDialog(parent),
      c_(objectLabour()),
      scope_(scope),
      objects_(c_.objects, c_.objectRows()),
      simple_(c_.simple, c_.priceRows(c_.simple)),
      colours_(c_.colours, c_.priceRows(c_.colours)),
      supplement_(c_.supplement)
{
    build();
}

frmManopera_OBI::~frmManopera_OBI() = default;

QWidget* frmManopera_OBI::gridBlock(PriceGrid& g, QWidget* parent)
{
    // The grid is recognised by its address, so only the three member grids may be passed in. The
    // selection handler keeps a reference to it as well.
    const bool objects = &g == &objects_;
    auto* block = new QWidget(parent);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    // The boxes of a kind's rows are called by the kind where their captions repeat.
    const QString kind = c_.kinds.value(&g == &simple_ ? 0 : 1);
    // The columns come back from addBoxes, one for each box. The kind column is appended last for
    // objects, so box i and column i still match, which showObject() relies on.
    std::vector<ListColumn> columns = g.addBoxes(block, form, objects ? g.def->option : kind);
    if (objects) columns.push_back({QStringLiteral("Tabel"), QStringLiteral("man_tip"), &g.rows->column("man_tip")});
    const QString spoken = objects ? QStringLiteral("Lista obiecte") : QStringLiteral("Randuri ") + kind.toLower();
    g.list = makeList(block, g.def->list, spoken, new PriceList(*g.rows, std::move(columns), this));
    connect(g.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, &g, objects] {
        if (objects) objectSelected();
        else rowSelected(g);
    });
    row->addWidget(g.list, 1);
    row->addLayout(form);
    if (objects) {
        auto* kinds = new QHBoxLayout;
        // The kind buttons exist only in the objects block, so OptObi is filled while that block
        // is built.
        OptObi = addOptions(block, QStringLiteral("OptObi"), c_.kinds, kinds);
        kinds->addStretch();
        form->addRow(kinds);
    }
    return block;
}

void frmManopera_OBI::build()
{
    setObjectName(c_.window);
    setWindowTitle(c_.title);
    QToolBar* toolbar = keys_.build(this, QStringLiteral("TbMan"), [this] { Adaugare(); }, [this] { Stergere(); },
                                    [this] { Salvare(); });

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar);
    OptTAM = addOptions(this, QStringLiteral("OptTAM"), {QStringLiteral("Tabele manopera"), c_.supplement.option}, top);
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
    OptObiSel = addOptions(choice, QStringLiteral("OptObiSel"), {c_.objects.option, c_.simple.option}, choiceLayout);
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
    QGroupBox* discount = supplement_.build(outer);
    inside->addLayout(besideExit(discount, exitButton(outer, this)));
    layout->addWidget(outer, 1);

    // idClicked comes only from a click, not from setChecked(). That lets choose() set the buttons
    // without being called again.
    connect(OptTAM[0]->group(), &QButtonGroup::idClicked, this, &frmManopera_OBI::OptTAM_Click);
    connect(OptObiSel[0]->group(), &QButtonGroup::idClicked, this, &frmManopera_OBI::OptObiSel_Click);
    finishWindow(*this, 1180, 660);
}

void frmManopera_OBI::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    showRows(objects_.list, scope_);
    supplement_.load(scope_);
    // The objects choice is checked first because OptTAM_Click(0) reads these buttons to decide
    // which page to open.
    OptObiSel[0]->setChecked(true);
    OptTAM_Click(0);
}

// ---- The choices ----

void frmManopera_OBI::OptTAM_Click(int index)
{
    // Going back to the tables returns to the choice last made there, since choose() leaves
    // OptObiSel alone when the discount is opened.
    choose(index == 1 ? Page::Supplement : OptObiSel[1]->isChecked() ? Page::Rows : Page::Objects);
}

void frmManopera_OBI::OptObiSel_Click(int index)
{
    choose(index == 1 ? Page::Rows : Page::Objects);
}

void frmManopera_OBI::choose(Page page)
{
    // The page is set before anything else because newEntry() reads it. The buttons are then
    // matched to it, as the page can also change through a row picked in a list.
    page_ = page;
    OptTAM[page == Page::Supplement ? 1 : 0]->setChecked(true);
    if (page != Page::Supplement) OptObiSel[page == Page::Rows ? 1 : 0]->setChecked(true);
    // A price row loaded on the page left is not saved by this page's keys; the object picked
    // stays, its rows listed.
    clearPriceRows();
    // The stored discount is read again on each visit, so typing left unsaved there is replaced.
    if (page == Page::Supplement) supplement_.load(scope_);
    enableBoxes();
    newEntry();
}

PriceGrid* frmManopera_OBI::priceGrid()
{
    // The stored kind decides, not the kind buttons: changing a button moves the object to the
    // other grid only once it is saved and picked again. The first letter means simple_, any other
    // value colours_. Callers must expect null when no object is picked.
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
    // A row counts as loaded when there is something stored to act on: an object picked, a stored
    // discount, or a price row loaded in the picked object's grid.
    const bool loaded = page_ == Page::Objects      ? object_.has_value()
                        : page_ == Page::Supplement ? supplement_.stored()
                        : priceGrid() && priceGrid()->loaded.has_value();
    keys_.enable(true, loaded, true);
    // With an object picked the focus goes to box 1, the name, because box 0, the code, is
    // disabled. On the rows page without an object there is no grid to type in and the focus stays
    // where it is.
    QLineEdit* first = page_ == Page::Objects      ? objects_.boxes[object_ ? 1 : 0]
                       : page_ == Page::Supplement ? supplement_.boxes()[0]
                       : priceGrid()               ? priceGrid()->boxes[0]
                                                   : nullptr;
    if (first) widgets::focusForTyping(first);
}

void frmManopera_OBI::Adaugare()
{
    // On the objects page the picked object is dropped. On the rows page it is kept and only the
    // price boxes are emptied, so the next row is added to the same object.
    if (page_ == Page::Objects) showObject(std::nullopt);
    else if (page_ == Page::Supplement) supplement_.load(scope_);
    clearPriceRows();
    enableBoxes();
    newEntry();
}

// ---- Picking ----

void frmManopera_OBI::objectSelected()
{
    const int row = objects_.selected();
    if (row < 0) return;
    // The record is copied before the page changes, so what follows does not depend on the list's
    // selection.
    const Record picked = priceList(objects_.list)->row(row);
    // From the discount, an object picked takes the keys to the objects.
    if (page_ == Page::Supplement) {
        choose(Page::Objects);
        selectQuietly(objects_.list, row);
    }
    // On the rows page the choice stays as it is: picking another object just lists that object's
    // prices, ready for typing.
    showObject(picked);
    clearPriceRows();
    enableBoxes();
    newEntry();
}

void frmManopera_OBI::showObject(const std::optional<Record>& object)
{
    // object_ must be set first, because listPrices() at the end reads it to choose the grid.
    object_ = object;
    for (int i = 0; i < objects_.boxes.size(); ++i) {
        const QString column = priceList(objects_.list)->shownColumns()[size_t(i)].key;
        objects_.boxes[i]->setText(object ? values::toText(objects_.rows->column(column), object->value(column))
                                          : QString());
    }
    // A kind neither grid names chooses neither.
    const QString kind = object ? object->value(QStringLiteral("man_tip")).toString().trimmed() : c_.kindLetters[0];
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are set. Otherwise an object of unknown kind would keep showing the
    // previous one's kind.
    OptObi[0]->group()->setExclusive(false);
    for (int i = 0; i < OptObi.size(); ++i) OptObi[i]->setChecked(kind == c_.kindLetters[i]);
    OptObi[0]->group()->setExclusive(true);
    // A selection left in the list would point to an object that is no longer the picked one.
    if (!object) clearQuietly(objects_.list);
    listPrices();
}

void frmManopera_OBI::listPrices()
{
    // Only the grid of the object's stored kind lists its rows; the other's stay stored.
    PriceGrid* prices = priceGrid();
    for (PriceGrid* g : {&simple_, &colours_}) {
        // object_ is read only for the grid that equals prices. Without an object prices is null,
        // neither grid matches, and both are listed with an empty code.
        const QVariant code = g == prices ? object_->value(QStringLiteral("obi")) : QVariant(QString());
        showRows(g->list, scope_, code);
    }
}

void frmManopera_OBI::clearPriceRows()
{
    simple_.clear();
    colours_.clear();
}

void frmManopera_OBI::rowSelected(PriceGrid& g)
{
    // The row number is taken before choose(), which clears both price grids. The row is then
    // selected again and loaded, so the click that changed the page also opens its row.
    const int row = g.selected();
    if (row < 0) return;
    if (page_ != Page::Rows) {
        choose(Page::Rows);
        selectQuietly(g.list, row);
    }
    g.load(row);
    newEntry();
}

// ---- Saving and deleting ----

void frmManopera_OBI::Salvare()
{
    if (page_ == Page::Objects) saveObject();
    else if (page_ == Page::Rows) savePrice();
    else if (supplement_.save(this, scope_)) newEntry();
}

void frmManopera_OBI::saveObject()
{
    // The checks run inside the function handed to runSave, so a refusal leaves it as an exception
    // before anything is written. Refused also carries the name of the widget concerned.
    const auto save = [this] {
        // An object needs its name as much as its code.
        if (objects_.boxes[1]->text().trimmed().isEmpty())
            throw Refused(kNullFields, QString(), ui::Icon::None, objects_.boxes[1]->objectName());
        Record r = objects_.typed();
        // The kind stays at -1 when no button is checked, which happens after picking an object
        // whose stored letter is not in kindLetters. A kind must then be chosen before saving.
        int kind = -1;
        for (int i = 0; i < OptObi.size(); ++i)
            if (OptObi[i]->isChecked()) kind = i;
        if (kind < 0) throw Refused(kNullFields, QString(), ui::Icon::None, OptObi[0]->objectName());
        r.insert(QStringLiteral("man_tip"), c_.kindLetters[kind]);
        // An update passes the stored record along with the new one, and the code is taken from
        // the stored record, so editing cannot change the key that the price rows refer to.
        if (object_) {
            r.insert(QStringLiteral("obi"), object_->value(QStringLiteral("obi")));
            objects_.rows->update(scope_, *object_, r);
        } else {
            objects_.rows->insert(scope_, r);
        }
    };
    if (!runSave(this, save, c_.objects.values, [this] { showRows(objects_.list, scope_); })) return;
    refreshRows(objects_.list);
    // After a save the form is emptied for another object; to enter its prices the object must be
    // picked in the list.
    showObject(std::nullopt);
    enableBoxes();
    newEntry();
}

void frmManopera_OBI::savePrice()
{
    // The grid is looked up once, so checking, saving and refreshing all use the same one. It may
    // be null here: the function below refuses that case, and the early return keeps g->list from
    // being reached.
    PriceGrid* g = priceGrid();
    const auto save = [this, g] {
        // A price row belongs to the object picked.
        if (!g) throw Refused(kNullFields, QString(), ui::Icon::None);
        Record r = g->typed();
        g->refuseBadKey(r);
        // The code is put in from the picked object after the typed values are collected, which
        // ties the row to that object.
        r.insert(QStringLiteral("obi"), object_->value(QStringLiteral("obi")));
        g->store(scope_, r);
    };
    if (!runSave(this, save, {}, [this] { listPrices(); })) return;
    refreshRows(g->list);
    // Only the price row is cleared. The object stays picked, so several breaks can be entered one
    // after another.
    clearPriceRows();
    newEntry();
}

void frmManopera_OBI::Stergere()
{
    if (page_ == Page::Supplement) {
        if (supplement_.remove(this, scope_)) newEntry();
        return;
    }
    // Without a picked object there is nothing to delete, whatever is typed in the boxes. After a
    // deletion showObject() empties the form and both price lists.
    if (page_ == Page::Objects) {
        // The object goes with its rows of both kinds.
        if (!object_) return;
        if (!deleteListed(this, *objects_.rows, scope_, *object_, [this] { refreshRows(objects_.list); },
                          [this] { showRows(objects_.list, scope_); }))
            return;
        showObject(std::nullopt);
        enableBoxes();
        newEntry();
        return;
    }
    PriceGrid* g = priceGrid();
    if (!g || !g->loaded) return;  // only the row picked in the list is ever deleted
    if (!deleteListed(this, *g->rows, scope_, *g->loaded, [g] { refreshRows(g->list); }, [this] { listPrices(); }))
        return;
    // The deleted row must not stay loaded, or the keys would still act on it.
    clearPriceRows();
    newEntry();
}
