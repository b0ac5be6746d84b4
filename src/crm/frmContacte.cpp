/*
 * Records the contacts had with one client or prospect of a company and year: a grid lists them,
 * and the boxes below show or take one contact. Choosing a company empties the party, choosing a
 * party binds the grid, and selecting a row loads that contact into the boxes. The members loaded_
 * and loadedTexts_ tell a stored contact from a new one, so saving updates or inserts accordingly.
 * Form_Load() has to run after construction, as it fills the pickers. The client window adds
 * buttons for the offer and order registers and can link a saved document to the loaded contact.
 */
#include "crm/frmContacte.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Session.h"
#include "crm/ClientRules.h"
#include "crm/PartyPicker.h"
#include "masters/WorkingScope.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "platform/Mail.h"
#include "platform/MenuEntry.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "reports/CrmRequests.h"
#include "schema/Catalogue.h"
#include "shell/Launchers.h"
#include "shell/frmCSetari.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace crm {

using namespace contacts;

namespace {

// Both the entry in CmbRap and the text Tb1_ButtonClick() compares report_ with, so the two cannot
// drift apart.
const QString kHistory = QStringLiteral("Istoric contacte");
constexpr int kWidestColumn = 280;

// Each column as its kind of value reads, whatever form the engine hands it back in.
class ContactGrid : public db::KeysetModel {
public:
    // The table's definition is looked up once and may be null; data() then shows values as plain
    // text.
    ContactGrid(const QString& table, QObject* parent) : db::KeysetModel(parent), table_(schema::table(table)) {}
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Roles other than display, and null values, pass through untouched. The column is found
        // by position: grid column 2 is the third name in the statement's column list, and that
        // name gives the definition that formats the value.
        QVariant v = db::KeysetModel::data(index, role);
        if (role != Qt::DisplayRole || v.isNull()) return v;
        const db::ColumnDef* column = table_ ? table_->column(statement().columns.value(index.column())) : nullptr;
        return column ? values::toText(*column, v) : core::displayText(core::ValueKind::Text, v);
    }

private:
    const db::TableDef* table_;
};

}  // namespace

// The configuration is moved into c_, so the body must read c_ and not the emptied parameter. The
// company box stays empty until Form_Load().
ContactsWindow::ContactsWindow(ContactsConfig config, QWidget* parent) : QMainWindow(parent), c_(std::move(config))
{
    setObjectName(c_.objectName);
    build();
    resize(1330, 690);
}

// Every box, picker and button gets an object name here because box() and key() find widgets by
// name later; a name changed here has to change in those calls as well. The offer and order
// widgets are made for clients alone, so shared code checks for null before it touches them.
void ContactsWindow::build()
{
    auto* central = new QWidget(this);
    auto lineBox = [central](const char* name, int maxLength, bool typed = true) {
        auto* b = new QLineEdit(central);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(maxLength);
        b->setReadOnly(!typed);
        return b;
    };
    auto combo = [central](const char* name) {
        auto* c = new QComboBox(central);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto labelFor = [central](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, central);
        l->setBuddy(buddy);
        return l;
    };

    // Company and party.
    CmbSocietate = combo("CmbSocietate");
    CmbSocietate->setMinimumWidth(240);
    QLineEdit* soc = lineBox("TxtSoc", 13, false);
    soc->setMaximumWidth(120);
    soc->setAccessibleName(QStringLiteral("Cod societate"));
    CmbClient = new PartyPicker(central);
    CmbClient->setObjectName(QStringLiteral("CmbClient"));
    CmbClient->setMinimumWidth(300);
    QLineEdit* client = lineBox("TxtClient", 13, false);
    client->setMaximumWidth(120);
    client->setAccessibleName(isClient() ? QStringLiteral("Cod client") : QStringLiteral("Cod prospect"));
    auto* top = new QHBoxLayout;
    top->addWidget(labelFor(QStringLiteral("Societate:"), CmbSocietate));
    top->addWidget(CmbSocietate);
    top->addWidget(soc);
    top->addSpacing(20);
    top->addWidget(labelFor(c_.partyLabel, CmbClient));
    top->addWidget(CmbClient, 1);
    top->addWidget(client);

    // The grid.
    grid_ = new ContactGrid(contactTable(c_.party), this);
    // The view asks for further rows by itself while it is scrolled, outside the try blocks of
    // this class, so a failed read is reported through this signal.
    connect(grid_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    DGContacte = ui::makeGrid(central, QStringLiteral("DGContacte"), c_.title, grid_);
    DGContacte->horizontalHeader()->setSectionsClickable(true);
    connect(DGContacte->horizontalHeader(), &QHeaderView::sectionClicked, this, &ContactsWindow::DGContacte_HeadClick);
    // The selection model belongs to the view's current model. bindGrid() changes the statement
    // and keeps grid_, so the connection lasts; giving the view another model would replace the
    // selection model and leave this slot uncalled.
    connect(DGContacte->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ContactsWindow::DGContacte_SelChange);

    // The contact.
    auto* current = new QGroupBox(QStringLiteral(" Contact curent: "), central);
    auto* cg = new QGridLayout(current);
    QLineEdit* day = lineBox("TxtData_crt", 10);
    CmbContact1 = combo("CmbContact1");
    // The type's whole name stays readable, whatever room the window has.
    CmbContact1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QLineEdit* type1 = lineBox("TxtContact_crt", 5, false);
    QLineEdit* number = lineBox("TxtNr_crt", 5, false);
    QLineEdit* obs1 = lineBox("TxtObs1", 200);
    for (QLineEdit* b : {day, type1, number}) b->setMaximumWidth(110);
    type1->setAccessibleName(QStringLiteral("Cod tip contact"));
    cg->addWidget(labelFor(QStringLiteral("Data:"), day), 0, 0);
    // The short boxes keep to the left of their cells, so the type's column takes the room left.
    cg->addWidget(day, 0, 1, Qt::AlignLeft);
    cg->addWidget(labelFor(QStringLiteral("Tip contact:"), CmbContact1), 0, 2);
    cg->addWidget(CmbContact1, 0, 3);
    cg->addWidget(type1, 0, 4, Qt::AlignLeft);
    cg->addWidget(labelFor(QStringLiteral("Numar:"), number), 0, 5);
    cg->addWidget(number, 0, 6, Qt::AlignLeft);
    cg->addWidget(labelFor(QStringLiteral("Observatii:"), obs1), 1, 0);
    cg->addWidget(obs1, 1, 1, 1, 6);
    if (isClient()) {
        QLineEdit* ofNr = lineBox("TxtOfNr", 10);
        QLineEdit* ofData = lineBox("TxtOfData", 10);
        QLineEdit* comNr = lineBox("TxtComNr", 10);
        QLineEdit* comData = lineBox("TxtComData", 10);
        for (QLineEdit* b : {ofNr, ofData, comNr, comData}) b->setMaximumWidth(110);
        // Both dates are captioned "- data:": each is read with its document.
        ofData->setAccessibleName(QStringLiteral("Oferta - data:"));
        comData->setAccessibleName(QStringLiteral("Comanda - data:"));
        cg->addWidget(labelFor(QStringLiteral("Oferta             - numar:"), ofNr), 2, 0);
        cg->addWidget(ofNr, 2, 1, Qt::AlignLeft);
        cg->addWidget(labelFor(QStringLiteral("- data:"), ofData), 2, 2);
        cg->addWidget(ofData, 2, 3, Qt::AlignLeft);
        cg->addWidget(labelFor(QStringLiteral("Comanda     - numar:"), comNr), 3, 0);
        cg->addWidget(comNr, 3, 1, Qt::AlignLeft);
        cg->addWidget(labelFor(QStringLiteral("- data:"), comData), 3, 2);
        cg->addWidget(comData, 3, 3, Qt::AlignLeft);
    }
    cg->setColumnStretch(3, 1);

    auto* next = new QGroupBox(QStringLiteral(" Contact urmator: "), central);
    auto* ng = new QGridLayout(next);
    QLineEdit* nextDay = lineBox("TxtData_urm", 10);
    nextDay->setMaximumWidth(110);
    CmbContact2 = combo("CmbContact2");
    CmbContact2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QLineEdit* type2 = lineBox("TxtContact_urm", 5, false);
    type2->setMaximumWidth(110);
    type2->setAccessibleName(QStringLiteral("Cod tip contact urmator"));
    QLineEdit* obs2 = lineBox("TxtObs2", 200);
    ng->addWidget(labelFor(QStringLiteral("Data:"), nextDay), 0, 0);
    ng->addWidget(nextDay, 0, 1, Qt::AlignLeft);
    ng->addWidget(labelFor(QStringLiteral("Tip contact:"), CmbContact2), 0, 2);
    ng->addWidget(CmbContact2, 0, 3);
    ng->addWidget(type2, 0, 4, Qt::AlignLeft);
    ng->addWidget(labelFor(QStringLiteral("Observatii:"), obs2), 1, 0);
    ng->addWidget(obs2, 1, 1, 1, 4);
    ng->setColumnStretch(3, 1);

    auto* reports = new QGroupBox(QStringLiteral(" Raportari: "), central);
    auto* rl = new QHBoxLayout(reports);
    CmbRap = combo("CmbRap");
    CmbRap->addItem(kHistory);
    // The first item added to an empty combo box becomes current by itself. Taking that back makes
    // the user choose a report, and that choice is what enables "Afisare".
    CmbRap->setCurrentIndex(-1);
    CmbRap->setAccessibleName(QStringLiteral("Raportari"));
    CmbRap->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    rl->addWidget(CmbRap);

    auto button = [central](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), central);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reports);
    buttons->addStretch();
    // These two get no connection here: the slots belong to frmContacte, whose constructor
    // connects them once this function has made them.
    if (isClient()) {
        CmdOf = button("CmdOf", "Oferte");
        CmdCom = button("CmdCom", "Comenzi");
        buttons->addWidget(CmdOf);
        buttons->addWidget(CmdCom);
    }
    CmdOfGen = button("CmdOfGen", "Oferte generale");
    buttons->addWidget(CmdOfGen);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(DGContacte, 1);
    layout->addWidget(current);
    layout->addWidget(next);
    layout->addLayout(buttons);
    setCentralWidget(central);

    QToolBar* tb = widgets::standardToolbar(this, QStringLiteral("Tb1"), Qt::ToolButtonTextOnly);
    tb->setMovable(false);
    addToolBar(tb);
    // The action's object name is copied into the lambda and is the key that Tb1_ButtonClick()
    // branches on, so the caption can change without touching the logic.
    for (QAction* a : tb->actions())
        connect(a, &QAction::triggered, this, [this, name = a->objectName()] { Tb1_ButtonClick(name); });

    ui::menuEntry(menuBar(), QStringLiteral("Setari     "), this, &ContactsWindow::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &ContactsWindow::Iesire_Click);

    // The signal activated comes from a choice by the user and not from setCurrentIndex() or from
    // filling the list. Code can therefore reset the pickers without setting off these handlers,
    // and Form_Load() has to call CmbSocietate_Click() itself.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmbClient, &PartyPicker::partyChosen, this, &ContactsWindow::CmbClient_Click);
    connect(CmbContact1, &QComboBox::activated, this, [this] { CmbContact1_Click(); });
    connect(CmbContact2, &QComboBox::activated, this, [this] { CmbContact2_Click(); });
    connect(CmbRap, &QComboBox::activated, this, [this] { CmbRap_Click(); });
    connect(CmdOfGen, &QPushButton::clicked, this, &ContactsWindow::CmdOfGen_Click);
    for (const char* name : {"TxtData_crt", "TxtData_urm", "TxtOfData", "TxtComData"})
        if (QLineEdit* b = box(QLatin1String(name))) b->installEventFilter(this);
}

// Searches the whole widget tree, so boxes inside the group boxes are found too. The result is
// null for the offer and order boxes in the prospects window; callers that may ask for those must
// check it.
QLineEdit* ContactsWindow::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

// Callers use the result unchecked, so the names they pass must be those the standard toolbar
// gives its actions.
QAction* ContactsWindow::key(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name));
}

// Brings the window to its starting state: pickers filled, grid hidden, buttons off. It ends by
// running the company handler, which sets owner_ for the company preselected in the box. If the
// contact types cannot be read the error is shown and the window still loads, with what the type
// pickers have so far.
void ContactsWindow::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    sort_ = {};
    gridPosition_ = 1;
    const masters::Companies companies = masters::loadWorkingScope(false);
    setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40, c_.title, 100, Module1::Ex_fin_curent));
    masters::fillCompanyBox(CmbSocietate, companies);
    CmbContact1->clear();
    CmbContact2->clear();
    try {
        for (const auto& [code, name] : contactTypes(db::connection())) {
            // The code travels as item data: the click handlers copy it into the code box, and
            // showTexts() finds the entry by it.
            CmbContact1->addItem(name, code);
            CmbContact2->addItem(name, code);
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    CmbContact1->setCurrentIndex(-1);
    CmbContact2->setCurrentIndex(-1);
    DGContacte->hide();
    // Each key comes back at its own moment: "Adaugare" with a party, "Stergere" with a loaded
    // contact, "Salvare" with a loaded or a new one, "Afisare" and "Imprimare" with a chosen
    // report.
    for (const char* k : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare"}) key(k)->setEnabled(false);
    for (QPushButton* b : {CmdOf, CmdCom, CmdOfGen})
        if (b) b->setEnabled(false);
    CmbSocietate_Click();
}

// Starts over for another company: the loaded contact is dropped first, then owner_ and the
// session values are set, the user's mark is read for this company, and the party picker is
// limited by it. The party is emptied because its code belongs to the company chosen before.
void ContactsWindow::CmbSocietate_Click()
{
    Initializare_campuri();
    owner_.company = masters::chosenCompany(CmbSocietate);
    owner_.year = Module1::Ex_fin_curent;
    Module1::Societate_curenta = owner_.company;
    box(QStringLiteral("TxtSoc"))->setText(owner_.company);

    owner_.agent = QStringLiteral("0");
    bool markRead = true;
    try {
        const AgentMark mark = userMark(db::connection(), {owner_.company, owner_.year}, Module1::Utilizator_curent);
        owner_.agent = mark.code;
        // Without a mark here (the default comes back) the user keeps the limits he had in the
        // company chosen before.
        const AgentMark none;
        if (mark.type != none.type || mark.code != none.code) agentType_ = mark.type;
    } catch (const db::DbError& e) {
        // A mark that cannot be read gives the least rights: nobody's contacts.
        markRead = false;
        agentType_ = QStringLiteral("A");
        owner_.agent.clear();
        Module1::Afisare_eroare(e);
    }
    Module1::Agent_curent = owner_.agent;

    owner_.client.clear();
    Module1::Client_curent.clear();
    box(QStringLiteral("TxtClient"))->clear();
    // Three cases for the agent limit: an unreadable mark gives its own list filter, an agent of
    // type "A" gives his code, and others give an empty text. Since agentType_ can outlive a
    // change of company, a user who was "A" before and has no mark here is still limited, by the
    // default code.
    CmbClient->setFilter({isClient() ? Kind::Client : Kind::Prospect,
                          {owner_.company, owner_.year},
                          !markRead                          ? AgentMark::unreadable().listFilter()
                          : agentType_ == QLatin1String("A") ? owner_.agent
                                                             : QString(),
                          true});

    // The rows still in the grid are those of the former party; bindGrid() shows it again once a
    // new one is chosen.
    DGContacte->hide();
    // Nobody to record a contact for until a party is chosen.
    key("Adaugare")->setEnabled(false);
    key("Salvare")->setEnabled(false);
    key("Stergere")->setEnabled(false);
    for (QPushButton* b : {CmdOf, CmdCom})
        if (b) b->setEnabled(false);
}

// Makes the chosen party the owner of what is listed and recorded next. The boxes are emptied only
// if they hold a stored contact; text typed for a new one stays and will be saved under the party
// now chosen.
void ContactsWindow::CmbClient_Click()
{
    // The party's own code, not a lookup by a name two parties may share.
    owner_.client = CmbClient->chosenCode();
    Module1::Client_curent = owner_.client;
    box(QStringLiteral("TxtClient"))->setText(owner_.client);
    // A contact of the party shown before is no longer the one the buttons act on.
    if (loaded_) {
        Initializare_campuri();
        key("Stergere")->setEnabled(false);
        key("Salvare")->setEnabled(false);
    }
    sort_.reset();
    gridPosition_ = 1;
    bindGrid();
    key("Adaugare")->setEnabled(!owner_.client.isEmpty());
}

// The code box, not the picker, is what textsOnScreen() reads when saving, so a choice has to be
// copied there. With no entry current the box keeps its code.
void ContactsWindow::CmbContact1_Click()
{
    if (CmbContact1->currentIndex() >= 0)
        box(QStringLiteral("TxtContact_crt"))->setText(CmbContact1->currentData().toString());
}

void ContactsWindow::CmbContact2_Click()
{
    if (CmbContact2->currentIndex() >= 0)
        box(QStringLiteral("TxtContact_urm"))->setText(CmbContact2->currentData().toString());
}

// Lists the contacts of owner_ in the current sort order and shows the grid. It uses positions
// throughout: sort_.column, gridColumns() and gridHeaders() must agree on the order of columns. A
// negative sort column passes an empty order name to gridStatement(). On a read error it returns
// early and leaves the grid shown or hidden as it was.
void ContactsWindow::bindGrid()
{
    try {
        const QStringList columns = gridColumns(c_.party);
        const QString order = sort_.column >= 0 ? columns.value(sort_.column) : QString();
        grid_->setStatement(gridStatement(c_.party, owner_, order, sort_.ascending));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    const QStringList headers = gridHeaders(c_.party);
    for (int i = 0; i < headers.size(); ++i) grid_->setHeaderData(i, Qt::Horizontal, headers[i]);
    ui::fitColumns(DGContacte, kWidestColumn);
    DGContacte->show();
}

// Returns to the row last loaded, counted from 1, after the grid was listed again. The grid holds
// just the rows fetched so far, so more are fetched until that row is there or none are left.
void ContactsWindow::restorePosition()
{
    while (grid_->rowCount() < gridPosition_ && grid_->canFetchMore()) grid_->fetchMore();
    const int rows = grid_->rowCount();
    if (rows == 0) return;
    // The row may be gone. After deleting row 8 of 8, seven rows remain and min(8, 7) - 1 gives
    // index 6, the new last row.
    const int row = std::min(gridPosition_, rows) - 1;
    // NoUpdate moves the current cell without selecting the row; a selection would run
    // DGContacte_SelChange() and load the contact into the boxes just emptied.
    DGContacte->selectionModel()->setCurrentIndex(grid_->index(row, 0), QItemSelectionModel::NoUpdate);
    DGContacte->scrollTo(grid_->index(row, 0));
}

// Loads the selected contact from the database rather than from the grid, whose row may be older.
// Clearing the selection also lands here and must change nothing, since forgetContact() and
// Salvare() do it.
void ContactsWindow::DGContacte_SelChange()
{
    const QModelIndexList rows = DGContacte->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;  // nothing selected, nothing loaded
    const int row = rows.first().row();
    const QStringList columns = grid_->statement().columns;
    // A contact is located by its owner, date and number. The columns are found by name, so their
    // order in the grid may change, but both must stay in the statement.
    ContactKey k{owner_, core::dateOf(grid_->value(row, int(columns.indexOf(QStringLiteral("data_crt"))))),
                 grid_->value(row, int(columns.indexOf(QStringLiteral("nr_crt")))).toInt()};
    std::optional<ContactTexts> t;
    try {
        t = loadContact(db::connection(), c_.party, k);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    if (!t) return;  // gone meanwhile: the next listing drops it
    gridPosition_ = row + 1;
    showTexts(*t);
    loaded_ = k;
    // Kept beside the key so that updateContact() can compare what was loaded with what is stored
    // now. The two are set and reset together.
    loadedTexts_ = t;
    // The date and number locate the stored contact: they are not typed over.
    box(QStringLiteral("TxtData_crt"))->setReadOnly(true);
    key("Adaugare")->setEnabled(false);
    key("Stergere")->setEnabled(true);
    key("Salvare")->setEnabled(true);
    for (QPushButton* b : {CmdOf, CmdCom, CmdOfGen})
        if (b) b->setEnabled(true);
}

// The stored type codes go into the boxes even when the pickers do not list them, so saving the
// contact again keeps them.
void ContactsWindow::showTexts(const ContactTexts& t)
{
    box(QStringLiteral("TxtData_crt"))->setText(t.day);
    box(QStringLiteral("TxtNr_crt"))->setText(t.number);
    box(QStringLiteral("TxtContact_crt"))->setText(t.type);
    box(QStringLiteral("TxtObs1"))->setText(t.notes);
    if (isClient()) {
        box(QStringLiteral("TxtOfNr"))->setText(t.offerNr);
        box(QStringLiteral("TxtOfData"))->setText(t.offerDate);
        box(QStringLiteral("TxtComNr"))->setText(t.orderNr);
        box(QStringLiteral("TxtComData"))->setText(t.orderDate);
    }
    box(QStringLiteral("TxtData_urm"))->setText(t.nextDay);
    box(QStringLiteral("TxtContact_urm"))->setText(t.nextType);
    box(QStringLiteral("TxtObs2"))->setText(t.nextNotes);
    // A type that is no longer listed leaves the first picker as it was and the second empty.
    if (const int i = CmbContact1->findData(t.type); i >= 0) CmbContact1->setCurrentIndex(i);
    CmbContact2->setCurrentIndex(CmbContact2->findData(t.nextType));
}

// Gathers the contact as typed, for checking and saving. A box this window lacks reads as an empty
// text, so for a prospect the offer and order fields are empty.
ContactTexts ContactsWindow::textsOnScreen() const
{
    auto text = [this](const char* name) {
        QLineEdit* b = box(QLatin1String(name));
        return b ? b->text() : QString();
    };
    ContactTexts t;
    t.day = text("TxtData_crt");
    t.number = text("TxtNr_crt");
    t.type = text("TxtContact_crt");
    t.notes = text("TxtObs1");
    t.offerNr = text("TxtOfNr");
    t.offerDate = text("TxtOfData");
    t.orderNr = text("TxtComNr");
    t.orderDate = text("TxtComData");
    t.nextDay = text("TxtData_urm");
    t.nextType = text("TxtContact_urm");
    t.nextNotes = text("TxtObs2");
    return t;
}

// The position is checked against the column list because bindGrid() turns it into the name to
// order by.
void ContactsWindow::DGContacte_HeadClick(int column)
{
    const QStringList columns = gridColumns(c_.party);
    if (column < 0 || column >= columns.size()) return;
    sort_.click(column);
    bindGrid();
}

void ContactsWindow::Tb1_ButtonClick(const QString& k)
{
    if (k == QLatin1String("Adaugare")) {
        key("Salvare")->setEnabled(true);
        Adaugare_initializari();
        box(QStringLiteral("TxtData_crt"))->setFocus();
    } else if (k == QLatin1String("Stergere")) {
        // Whatever the answer, the lines below empty the boxes: "No" deletes nothing but still
        // lets go of the loaded contact, and "Adaugare" becomes available again.
        if (ui::message(deleteQuestion(box(QStringLiteral("TxtNr_crt"))->text(), box(QStringLiteral("TxtData_crt"))->text()),
                        ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) == ui::Answer::Yes)
            Stergere();
        Initializare_campuri();
        key("Adaugare")->setEnabled(!owner_.client.isEmpty());
        key("Stergere")->setEnabled(false);
        key("Salvare")->setEnabled(false);
    } else if (k == QLatin1String("Salvare")) {
        try {
            // Checked before Salvare() so that a refused contact does not reach the database; the
            // boxes and the keys stay as they are for correcting.
            checkContact(c_.party, textsOnScreen());
        } catch (const Refused& e) {
            widgets::showRefusal(this, e, kSaveTitle);
            return;
        }
        Salvare();
    } else if (k == QLatin1String("Afisare")) {
        if (report_ != kHistory) return;
        // The history covers the party in owner_, whichever contact is loaded.
        reports::ContactHistory r;
        r.company = owner_.company;
        r.year = owner_.year;
        r.prospects = !isClient();
        r.party = owner_.client;
        report::send(r, this);
    }
    // "Imprimare" and "Calculator" do nothing.
}

// With loaded_ set the stored contact is updated under the date and number it was loaded with;
// otherwise a new one is inserted for owner_. The texts as loaded go along with an update, and a
// contact changed in the meantime comes back as ChangedMeanwhile.
void ContactsWindow::Salvare()
{
    if (owner_.client.isEmpty()) return;
    const ContactTexts texts = textsOnScreen();
    try {
        if (loaded_) updateContact(db::connection(), c_.party, *loaded_, texts, loadedTexts_);
        else insertContact(db::connection(), c_.party, owner_, texts);
    } catch (const Refused& e) {
        widgets::showRefusal(this, e, kSaveTitle);
        // A click on the row loads the stored contact again.
        if (dynamic_cast<const values::ChangedMeanwhile*>(&e)) DGContacte->selectionModel()->clearSelection();
        return;  // what was typed stays on screen, to be saved again
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, kSaveTitle, ui::Buttons::Ok, this);
        return;
    }
    key("Adaugare")->setEnabled(true);
    key("Salvare")->setEnabled(false);
    key("Stergere")->setEnabled(false);
    // The order matters: the boxes are emptied and the contact forgotten, then the grid is read
    // again, and the position is restored last because it needs the new rows.
    Initializare_campuri();
    bindGrid();
    restorePosition();
}

// Deletes the contact that was loaded, by its key and not by what the boxes say. With none loaded,
// or after a database error, it still empties the boxes and lists the contacts again, so the grid
// shows what is really stored.
void ContactsWindow::Stergere()
{
    if (loaded_) {
        try {
            deleteContact(db::connection(), c_.party, *loaded_);
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    Initializare_campuri();
    bindGrid();
    restorePosition();
    key("Stergere")->setEnabled(false);
    key("Salvare")->setEnabled(false);
}

// Brings the remembered texts into line with a link this window has just stored. After linking
// order 125, orderNr must read "125" too, or the next save would compare against the old number
// and take the link for somebody else's change.
void ContactsWindow::linkedHere(bool offer, const QString& number, const QString& date)
{
    if (!loadedTexts_) return;
    (offer ? loadedTexts_->offerNr : loadedTexts_->orderNr) = number;
    (offer ? loadedTexts_->offerDate : loadedTexts_->orderDate) = date;
}

// Lets go of the stored contact, so the next save inserts. The date can be typed again, since it
// no longer locates anything. CmdOfGen is left alone because the general offer goes to the party,
// not to a contact.
void ContactsWindow::forgetContact()
{
    loaded_.reset();
    loadedTexts_.reset();
    // So that choosing the same row again loads it again.
    DGContacte->selectionModel()->clearSelection();
    box(QStringLiteral("TxtData_crt"))->setReadOnly(false);
    for (QPushButton* b : {CmdOf, CmdCom})
        if (b) b->setEnabled(false);
}

// Prepares the boxes for a new contact, dated today. One list of names serves both kinds of
// window, and those without a box are skipped. The party in owner_ is not touched.
void ContactsWindow::Initializare_campuri()
{
    box(QStringLiteral("TxtData_crt"))->setText(core::dateToText(QDate::currentDate()));
    for (const char* name : {"TxtNr_crt", "TxtContact_crt", "TxtObs1", "TxtOfNr", "TxtOfData", "TxtComNr", "TxtComData",
                             "TxtData_urm", "TxtContact_urm", "TxtObs2"})
        if (QLineEdit* b = box(QLatin1String(name))) b->clear();
    CmbContact1->setCurrentIndex(-1);
    CmbContact2->setCurrentIndex(-1);
    // Emptied boxes belong to no stored contact: nothing is saved over, deleted or linked.
    forgetContact();
}

void ContactsWindow::CmbRap_Click()
{
    key("Afisare")->setEnabled(true);
    key("Imprimare")->setEnabled(true);
    report_ = CmbRap->currentText().trimmed();
}

// Prepares the general offer for the party in owner_ and opens it as a mail. Without a party it
// ends silently, without an address it says so, and if no mail can be composed it tells the user
// where the file is.
void ContactsWindow::CmdOfGen_Click()
{
    GeneralOffer offer;
    try {
        offer = generalOffer(db::connection(), c_.party, owner_.company, owner_.year, owner_.client,
                             paths::programFolder());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    if (offer.outcome == OfferMail::NoParty) return;
    if (offer.outcome == OfferMail::NoAddress) {
        ui::message(kNoAddress, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return;
    }
    // Copy and blind copy are cleared along with setting the rest, so that addresses left from an
    // earlier mail do not stay in the session.
    Module1::Mail_catre = offer.message.to;
    Module1::Mail_cc.clear();
    Module1::Mail_bcc.clear();
    Module1::Mail_subiect = offer.message.subject;
    if (mail::compose(offer.message, this)) return;
    // The offer can still go out by hand: say where it is.
    QString text = mail::kNoMailProgram;
    // The folder is named only when the file is really there.
    if (QFileInfo(offer.message.attachment).isFile())
        text += QStringLiteral("\nOferta generala se afla in ") + QDir::toNativeSeparators(offer.message.attachment);
    ui::message(text, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
}

void ContactsWindow::Setari_Click()
{
    frmCSetari dialog(this, this);
    ui::modal(dialog);
}

// Replaces a date that fails the check with today's and brings the user back to the box. A
// read-only box is passed over: it holds the date of a loaded contact, which is part of its key.
void ContactsWindow::dateBoxLeft(QLineEdit* date)
{
    if (!date || date->isReadOnly() || dateBoxOk(date->text())) return;
    ui::message(kBadDate, ui::Icon::Critical, kDateTitle, ui::Buttons::Ok, this);
    date->setText(core::dateToText(QDate::currentDate()));
    date->setFocus();
}

// Runs the check at once, without the delay that eventFilter() puts before it.
void ContactsWindow::TxtData_crt_LostFocus()
{
    dateBoxLeft(box(QStringLiteral("TxtData_crt")));
}

void ContactsWindow::TxtData_urm_LostFocus()
{
    dateBoxLeft(box(QStringLiteral("TxtData_urm")));
}

bool ContactsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The timer is tied to this window, so a check still waiting when the window is destroyed is
    // dropped. The event itself goes on to the base class and is not swallowed.
    if (widgets::isLeave(event))
        if (auto* date = qobject_cast<QLineEdit*>(watched))
            // Checked once the focus has settled, so the message does not fight the focus change.
            QTimer::singleShot(0, this, [this, date] { dateBoxLeft(date); });
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace crm

// ---------------------------------------------------------------------------------------------

QPointer<frmContacte> frmContacte::open_;

// The base constructor has already run build() for a client, so both buttons exist and can be
// connected. The window built last is the one instance() returns.
frmContacte::frmContacte(QWidget* parent)
    : ContactsWindow({crm::contacts::Party::Client, QStringLiteral("frmContacte"), QStringLiteral("Contacte"),
                      QStringLiteral("Contacte clienti"), QStringLiteral("Client:")},
                     parent)
{
    open_ = this;
    connect(CmdOf, &QPushButton::clicked, this, &frmContacte::CmdOf_Click);
    connect(CmdCom, &QPushButton::clicked, this, &frmContacte::CmdCom_Click);
}

// Null when no window was made or the last one was destroyed, since a QPointer clears itself;
// callers must check.
frmContacte* frmContacte::instance()
{
    return open_;
}

QString frmContacte::clientCaption() const
{
    return CmbClient->chosen() ? CmbClient->chosen()->name : QString();
}

// Opens a register for the loaded contact and does nothing without one. The caller's mark is one
// of the session's own variables, passed by reference, and is set before the register opens so
// that it can be read there.
void frmContacte::openRegister(const QString& window, QString& callerMark)
{
    if (!loadedContact()) return;
    callerMark = QStringLiteral("Contacte");
    // The register reads the session: point it at this window's company, year, agent and client.
    Module1::Societate_curenta = owner().company;
    Module1::Ex_fin_curent = owner().year;
    Module1::Agent_curent = owner().agent;
    Module1::Client_curent = owner().client;
    // The register runs modally: when open() returns it has closed, and the contact it worked on
    // is still the one shown, ready for the other register.
    if (launchers::open(window, this)) {
        // Asked again after the modal run, so the buttons follow the state at that moment. When
        // open() reports false they stay as they were.
        const bool shown = loadedContact().has_value();
        CmdOf->setEnabled(shown);
        CmdCom->setEnabled(shown);
    }
}

void frmContacte::CmdOf_Click()
{
    openRegister(QStringLiteral("frmOferte"), Module1::Apelant_oferte);
}

void frmContacte::CmdCom_Click()
{
    openRegister(QStringLiteral("frmComenzi"), Module1::Apelant_comenzi);
}

// Stores the number and date of an offer or order on the loaded contact. It returns true only
// after the link is stored; no loaded contact, a database error or a refused link gives false and
// leaves the boxes unchanged.
bool frmContacte::documentSaved(crm::contacts::Document document, qint64 number, const QDate& date)
{
    const auto& contact = loadedContact();
    if (!contact) return false;
    bool linked = false;
    try {
        linked = crm::contacts::linkDocument(db::connection(), *contact, document, number, date);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return false;
    }
    if (!linked) return false;
    const bool offer = document == crm::contacts::Document::Offer;
    const QString numberText = QString::number(number), dateText = core::dateToText(date);
    box(offer ? QStringLiteral("TxtOfNr") : QStringLiteral("TxtComNr"))->setText(numberText);
    box(offer ? QStringLiteral("TxtOfData") : QStringLiteral("TxtComData"))->setText(dateText);
    // This window's own link is no change by another workstation.
    linkedHere(offer, numberText, dateText);
    // Lists the contacts again so the grid shows the link. The contact stays loaded, so a later
    // save updates it.
    bindGrid();
    return true;
}

void frmContacte::TxtOfData_LostFocus()
{
    dateBoxLeft(box(QStringLiteral("TxtOfData")));
}

void frmContacte::TxtComData_LostFocus()
{
    dateBoxLeft(box(QStringLiteral("TxtComData")));
}
