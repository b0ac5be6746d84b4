/*
 * Runs the window that lists and edits the clients or prospects of one company and year, the kind
 * and wording coming from RegisterConfig. The constructor routes the panel's add, save and delete
 * hooks to Tb1_ButtonClick, its load hook to DGClienti_SelChange and its clear hook to afterClear.
 * Three members carry the state between them: shown_ names the record on screen, modificare_ makes
 * the next save an update instead of an insert, and gridPosition_ is the row to return to after a
 * write. chooseScope must read mark_ before the list is filled, because the list's query filters
 * by it.
 */
#include "crm/RegisterWindow.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "platform/Prompter.h"
#include "platform/ServerRefusal.h"
#include "schema/ServerRules.h"
#include "shell/RightsNotice.h"
#include "shell/frmCSetari.h"
#include "shell/frmObs.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace crm {

using masters::FieldKind;
using masters::MasterPanel;

namespace {

const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
// Shown for a database error on saving, unless db::isSaveAgain recognises it: then the error's own
// text is shown.
const QString kSaveFailed =
    QStringLiteral("Informatii incorecte, nu se poate face actualizarea (codul trebuie sa fie unic)!");
const QString kDeleteTitle = QStringLiteral("CRM") + QString(7, ' ') + QStringLiteral("Stergere inregistrari");

// Paired by position with gridColumns() in panelFor. A column added, removed or moved there needs
// the same change here: a missing header would index past the end of this list, a misplaced one
// would title the wrong column.
QStringList gridHeaders(Kind kind)
{
    return {kind == Kind::Client ? QStringLiteral("Cod client") : QStringLiteral("Cod prospect"),
            QStringLiteral("Denumire"),
            QStringLiteral("Telefon1"),
            QStringLiteral("Telefon2"),
            QStringLiteral("Persoana contact"),
            QStringLiteral("E-mail"),
            QStringLiteral("Adresa"),
            QStringLiteral("Observatii"),
            QStringLiteral("Mobil")};
}

// Describes the panel's grid and fields from the register's own definitions. The control names
// used here are the keys by which the rest of the window reaches the fields ("TxtC_18" for the
// agent's code, "TxtC_22" for the observations), so a renamed one must be renamed in the methods
// below too.
masters::PanelConfig panelFor(const RegisterConfig& rc)
{
    masters::PanelConfig p;
    p.listName = QStringLiteral("DGClienti");
    p.toolbarName = QStringLiteral("Tb1");
    p.binding = {tableOf(rc.kind), true, {QStringLiteral("client")}};
    const QStringList headers = gridHeaders(rc.kind);
    const QStringList columns = gridColumns();
    for (int i = 0; i < columns.size(); ++i) p.list.push_back({headers[i], columns[i]});
    p.arrangement = {
        {"TxtC_0", "TxtC_1"},   {"TxtC_2", "TxtC_21"},  {"TxtC_3", "TxtC_4"},   {"TxtC_5", "TxtC_6"},
        {"TxtC_7", "TxtC_8"},   {"TxtC_9", "TxtC_10"},  {"TxtC_11", "TxtC_12"}, {"TxtC_13", "TxtC_14"},
        {"TxtC_15", "TxtC_16"}, {"TxtC_17", "TxtC_18"}, {"TxtRC", "TxtCUI"},    {"TxtC_19", "TxtC_20"},
        {"CkBlocat", "CkComis"}, {"TxtC_22"},
    };
    const bool prospect = rc.kind == Kind::Prospect;
    for (const FieldDef& f : fieldDefs(rc.kind)) {
        const QString name = QLatin1String(f.control);
        // Text unless named otherwise. The four Display fields are filled by code, not by typing:
        // TxtC_0 gets the code the insert returns, and TxtC_2, TxtC_18 and TxtC_21 get what their
        // pickers stand for.
        FieldKind kind = FieldKind::Text;
        if (name == QLatin1String("TxtC_0") || name == QLatin1String("TxtC_2") || name == QLatin1String("TxtC_18") ||
            name == QLatin1String("TxtC_21"))
            kind = FieldKind::Display;
        else if (name == QLatin1String("TxtC_22"))
            kind = FieldKind::Multiline;
        else if (name.startsWith(QLatin1String("Ck")))
            kind = FieldKind::Check;
        // A hidden field is still created, so code that sets CkComis works for prospects too;
        // tellRights and TxtC_LostFocus test isHidden() to pass over what the user cannot see.
        const bool hidden = prospect && (name == QLatin1String("TxtC_20") || name == QLatin1String("CkComis"));
        p.fields.push_back({name, QLatin1String(f.label), QLatin1String(f.column), f.maxLength, kind, hidden});
    }
    p.deleteQuestion = rc.deleteQuestion;
    p.deleteTitle = kDeleteTitle;
    p.saveErrorTitle = rc.saveTitle;
    return p;
}

masters::WindowConfig windowFor(const RegisterConfig& rc)
{
    masters::WindowConfig w;
    w.objectName = rc.objectName;
    w.mark = rc.mark;
    w.module = QStringLiteral("CRM");
    w.blanksBefore = 40;
    w.title = rc.title;
    w.blanksAfter = 100;
    return w;
}

}  // namespace

// Both base arguments read config before it is moved into rc_: a base class is initialised before
// the members, whatever order the list is written in.
RegisterWindow::RegisterWindow(RegisterConfig config, QWidget* parent)
    : MasterWindow(windowFor(config), panelFor(config), parent), rc_(std::move(config))
{
    MasterPanel* p = panel();
    CmbDomenii = new QComboBox(p);
    CmbDomenii->setObjectName(QStringLiteral("CmbDomenii"));
    CmbRepar = new QComboBox(p);
    CmbRepar->setObjectName(QStringLiteral("CmbRepar"));
    CmbTipClient = new QComboBox(p);
    CmbTipClient->setObjectName(QStringLiteral("CmbTipClient"));
    // The first letter of an entry is the value stored: choosing "F - Client final" puts "F" in
    // TxtC_21, and loading a record finds the entry again by that letter. Two entries must not
    // share a first letter.
    CmbTipClient->addItems({QStringLiteral("A - Agentie"), QStringLiteral("F - Client final")});
    // Adding entries to an empty combo box selects the first one; this takes the selection off
    // again, so no type shows before a record or a default sets it.
    CmbTipClient->setCurrentIndex(-1);
    CmdObs = widgets::notesButton(p);
    // The cast is unchecked, so TxtC_22 must stay a control of this class; panelFor declares it
    // Multiline for that. The same holds for CkComis and its Check kind below.
    TxtObservatii = static_cast<QPlainTextEdit*>(p->control(QStringLiteral("TxtC_22")));
    static_cast<QCheckBox*>(p->control(QStringLiteral("CkComis")))->setChecked(true);

    // A picker stands before the box that shows the code it stores, and takes its label; the box
    // is read as the code of it ("Cod agent").
    auto picker = [p](const char* field, QComboBox* box, int codeWidth) {
        // The picker goes in front and takes the spare width; the code box, pushed to position 1,
        // gives up its stretch on the next line and keeps to codeWidth.
        p->cell(QLatin1String(field))->insertWidget(0, box, 1);
        p->cell(QLatin1String(field))->setStretch(1, 0);
        p->control(QLatin1String(field))->setMaximumWidth(codeWidth);
        const QString caption = p->labelOf(QLatin1String(field))->text().remove(QLatin1Char(':')).trimmed();
        p->control(QLatin1String(field))->setAccessibleName(QStringLiteral("Cod ") + caption.toLower());
        p->labelOf(QLatin1String(field))->setBuddy(box);
    };
    picker("TxtC_2", CmbDomenii, 70);
    picker("TxtC_18", CmbRepar, 70);
    picker("TxtC_21", CmbTipClient, 40);
    p->cell(QStringLiteral("TxtC_22"))->addWidget(CmdObs, 0, Qt::AlignTop);

    // The grid is this register's own statement: the agent's own records, codes ordered as numbers.
    p->setListQuery([this](const Scope& scope, const QString& orderColumn, bool ascending) {
        // mark_ is read when the list is queried, not when this function is handed over, so a new
        // mark from chooseScope filters the next query without setting it again.
        return gridStatement(rc_.kind, scope, mark_.listFilter(),
                         orderColumn, ascending);
    });
    // Saving and deleting are this register's own: assigned codes, fields kept after a save.
    p->onAdd = [this] { Tb1_ButtonClick(QStringLiteral("Adaugare")); };
    p->onDelete = [this] { Tb1_ButtonClick(QStringLiteral("Stergere")); };
    p->onSave = [this] { Tb1_ButtonClick(QStringLiteral("Salvare")); };
    p->afterLoad = [this](const values::Record& r) { DGClienti_SelChange(r); };
    p->afterClear = [this] { afterClear(); };

    if (auto* setari = findChild<QAction*>(QStringLiteral("Setari"))) setari->setText(rc_.settingsCaption);
    // activated is emitted for the user's own choice, not for setCurrentIndex. Loading a record
    // can therefore move the pickers without their handlers writing over the codes just loaded.
    connect(CmbDomenii, &QComboBox::activated, this, &RegisterWindow::CmbDomenii_Click);
    connect(CmbRepar, &QComboBox::activated, this, &RegisterWindow::CmbRepar_Click);
    connect(CmbTipClient, &QComboBox::activated, this, &RegisterWindow::CmbTipClient_Click);
    connect(CmdObs, &QToolButton::clicked, this, &RegisterWindow::CmdObs_Click);
    box(QStringLiteral("TxtC_19"))->installEventFilter(this);
    box(QStringLiteral("TxtC_20"))->installEventFilter(this);
    resize(1100, 700);
}

// Null when the control is not a line edit, as with a check box or the observations. The calls
// below ask for TxtC_19 and TxtC_20 and use the result unchecked.
QLineEdit* RegisterWindow::box(const QString& name) const
{
    return qobject_cast<QLineEdit*>(panel()->control(name));
}

// Links the named widgets in the order given; "DGClienti" stands for the grid. A name that finds
// no widget is passed over without breaking the chain: for A, missing, C the focus goes from A to
// C.
void RegisterWindow::setTabOrderOf(const QStringList& names)
{
    QWidget* previous = nullptr;
    for (const QString& name : names) {
        QWidget* w = name == QLatin1String("DGClienti") ? panel()->list() : findChild<QWidget*>(name);
        if (!w) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

// The base load goes first, so that the Enter filters present once it has finished are the ones
// taken off the observations.
void RegisterWindow::Form_Load()
{
    MasterWindow::Form_Load();
    // Enter starts a new line in the observations.
    for (EnterAsTab* f : findChildren<EnterAsTab*>()) TxtObservatii->removeEventFilter(f);
}

// Fills the domain picker, the name as text and the code as data. The first domain by name becomes
// domeniuImplicit_, the default of a new record. If the query fails or finds nothing, that default
// stays empty, and "Salvare" refuses a record whose TxtC_2 is blank.
void RegisterWindow::memberLoad()
{
    CmbDomenii->clear();
    domeniuImplicit_.clear();
    try {
        db::Query q(QStringLiteral("SELECT domeniu, denumire FROM RDomenii ORDER BY denumire, domeniu"));
        q.exec();
        while (q.next()) CmbDomenii->addItem(q.text(1).trimmed(), q.text(0).trimmed());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (CmbDomenii->count() > 0) {
        CmbDomenii->setCurrentIndex(0);
        domeniuImplicit_ = CmbDomenii->itemData(0).toString();
        panel()->setText(QStringLiteral("TxtC_2"), domeniuImplicit_);
    }
}

void RegisterWindow::chooseScope(const Scope& scope)
{
    // The mark of the company and year listed, not of the one the window opened on: an agent
    // limited to his own clients there stays so here. Read before the list, which it filters.
    try {
        mark_ = crm::userMark(db::connection(), scope, Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        // With an unreadable mark the agents are not queried and "Adaugare" is switched off
        // further down, so a failed read does not end in a new record.
        mark_ = AgentMark::unreadable();
        Module1::Afisare_eroare(e);
    }
    CmbRepar->clear();
    try {
        if (mark_.readable)
            for (const AgentChoice& a : agentChoices(db::connection(), scope, mark_.ownOnly() ? mark_.code : QString()))
                CmbRepar->addItem(a.item, a.code);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Must be added last: the default below takes the entry at count() - 1. Its data equals its
    // text, which lets Adaugare_initializari find it with findData.
    if (!mark_.ownOnly()) CmbRepar->addItem(kNoAgent, kNoAgent);
    // Counted from 1. Another scope is another list, so the row remembered from the previous one
    // means nothing here.
    gridPosition_ = 1;
    panel()->resetOrder();
    MasterWindow::chooseScope(scope);  // forgets the record of the company listed before
    panel()->action(QStringLiteral("Adaugare"))->setEnabled(mark_.readable);

    const bool supervisor = maySetSupervisorColumns(mark_);
    CmbTipClient->setEnabled(supervisor);
    panel()->control(QStringLiteral("CkComis"))->setEnabled(supervisor);
    tellRights(scope);
    // An agent limited to his own clients has no "no agent" entry to fall back on, so his picker
    // stays empty until a record is loaded or added.
    if (mark_.ownOnly()) {
        CmbRepar->setCurrentIndex(-1);
    } else {
        CmbRepar->setCurrentIndex(CmbRepar->count() - 1);
        panel()->setText(QStringLiteral("TxtC_18"), kNoAgent);
    }
    if (CmbDomenii->count() > 0 && !panel()->Modificare()) {
        CmbDomenii->setCurrentIndex(0);
        panel()->setText(QStringLiteral("TxtC_2"), domeniuImplicit_);
    }
}

// Collects what the mark switches off in this scope and tells it in one notice; with nothing
// switched off there is no notice. Its conditions must follow those that disable the controls in
// chooseScope and Adaugare_initializari, or the notice and the window disagree.
void RegisterWindow::tellRights(const Scope& scope)
{
    // A mark that could not be read was told by the error box.
    if (!mark_.readable) return;
    QStringList off;
    // Such an agent can still press "Adaugare"; it is "Salvare" that goes off after it, hence the
    // two commands joined in one entry.
    if (mark_.ownOnly() && !rc_.agentsMayAdd)
        off << rightsnotice::command(panel()->action(QStringLiteral("Salvare"))) + QStringLiteral(" dupa ") +
                   rightsnotice::command(panel()->action(QStringLiteral("Adaugare")));
    if (!maySetSupervisorColumns(mark_)) {
        off << rightsnotice::command(CmbTipClient);
        QWidget* commission = panel()->control(QStringLiteral("CkComis"));
        // isHidden() tells a control hidden on purpose; isVisible() would also be false while the
        // window itself is not yet shown.
        if (!commission->isHidden()) off << rightsnotice::command(commission);
    }
    if (!off.isEmpty())
        rightsnotice::tell(this, rightsnotice::byMark(Module1::Utilizator_curent, mark_.type, scope.company, scope.year),
                           off);
}

void RegisterWindow::bindGrid()
{
    panel()->resetOrder();
    panel()->refreshList();
}

// True is passed after an update; an insert or a delete may shift rows, so it rebuilds the list.
// The model reads its rows in portions: with gridPosition_ at 120 and 50 rows read, more are
// fetched until 120 are there or the list ends.
void RegisterWindow::afterWrite(bool changedInPlace)
{
    // A record changed in the list's own order keeps its row: only the rows in sight are read again.
    if (changedInPlace && panel()->inOwnOrder()) panel()->refreshRows();
    else bindGrid();
    // Back on the row number selected last (the one before it when the list grew shorter).
    db::KeysetModel* grid = panel()->listModel();
    while (grid->rowCount() < gridPosition_ && grid->canFetchMore()) grid->fetchMore();
    const int rows = grid->rowCount();
    if (rows == 0) return;
    // From a position counted from 1 to a row counted from 0, held inside the list: position 5
    // with 4 rows left gives min(5, 4) - 1 = 3, the last row.
    const int row = std::min(gridPosition_, rows) - 1;
    QTableView* list = panel()->list();
    // NoUpdate moves the current cell without selecting its row, so returning to the place does
    // not count as the user picking a record.
    list->selectionModel()->setCurrentIndex(grid->index(row, 0), QItemSelectionModel::NoUpdate);
    list->scrollTo(grid->index(row, 0));
}

// Runs after the panel has loaded a record and makes it the one that "Salvare" updates and
// "Stergere" deletes. Its scope is taken from the load, not from the company chosen now, so a
// later write goes back where the record came from.
void RegisterWindow::DGClienti_SelChange(const values::Record& r)
{
    MasterPanel* p = panel();
    const QString code = r.value(QStringLiteral("client")).toString().trimmed();
    // loadedRow() counts from 0 and gridPosition_ from 1: the first row gives 1.
    gridPosition_ = p->loadedRow() + 1;
    Module1::Pozitie_grila = gridPosition_;
    Module1::Client_curent = code;
    shown_ = {p->loadedScope(), code};
    modificare_ = true;

    // A picker whose value is not among its entries keeps what it showed.
    const int domain = CmbDomenii->findData(p->textOf(QStringLiteral("TxtC_2")).trimmed());
    if (domain >= 0) CmbDomenii->setCurrentIndex(domain);
    const QString agent = p->textOf(QStringLiteral("TxtC_18")).trimmed();
    for (int i = 0; i < CmbRepar->count(); ++i)
        if (agentCodeOfItem(CmbRepar->itemText(i)) == agent) {
            CmbRepar->setCurrentIndex(i);
            break;
        }
    const QString type = p->textOf(QStringLiteral("TxtC_21")).trimmed();
    // The test for an empty type is needed: every text starts with an empty string, so a record
    // without a type would otherwise show as "A - Agentie".
    for (int i = 0; i < CmbTipClient->count(); ++i)
        if (!type.isEmpty() && CmbTipClient->itemText(i).startsWith(type.left(1))) {
            CmbTipClient->setCurrentIndex(i);
            break;
        }
    if (rc_.creationDateFixedOnLoad || !mayChangeCreationDate(mark_)) box(QStringLiteral("TxtC_19"))->setEnabled(false);
}

void RegisterWindow::CmbDomenii_Click()
{
    if (CmbDomenii->currentIndex() >= 0)
        panel()->setText(QStringLiteral("TxtC_2"), CmbDomenii->currentData().toString());
}

// kNoAgent goes in first and stays when nothing is selected or the entry's first five characters
// are kNoAgent; otherwise the entry's own code replaces it.
void RegisterWindow::CmbRepar_Click()
{
    panel()->setText(QStringLiteral("TxtC_18"), kNoAgent);
    if (CmbRepar->currentIndex() >= 0 && CmbRepar->currentText().left(5) != kNoAgent)
        panel()->setText(QStringLiteral("TxtC_18"), CmbRepar->currentData().toString());
}

void RegisterWindow::CmbTipClient_Click()
{
    panel()->setText(QStringLiteral("TxtC_21"), CmbTipClient->currentText().left(1));
}

void RegisterWindow::Tb1_ButtonClick(const QString& key)
{
    MasterPanel* p = panel();
    // A new login lists no company until he chooses one: said so, never a save that fails.
    if ((key == QLatin1String("Adaugare") || key == QLatin1String("Salvare")) && p->refuseWithoutCompany()) return;
    if (key == QLatin1String("Adaugare")) {
        // Must come before Adaugare_initializari, which switches "Salvare" off again for an agent
        // who may not add.
        p->action(QStringLiteral("Salvare"))->setEnabled(true);
        Adaugare_initializari();
        modificare_ = false;
    } else if (key == QLatin1String("Stergere")) {
        if (ui::message(rc_.deleteQuestion, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) ==
            ui::Answer::Yes)
            Stergere();  // empties the fields itself, then puts the grid back on its row
        else
            Initializare_campuri();
        // Reached after either answer. Refusing the deletion empties the fields too, so in both
        // cases no record is left on screen for the buttons to act on.
        p->setButtons(true, false, false);
    } else if (key == QLatin1String("Salvare")) {
        // A name of blanks is stored as no name at all.
        if (p->textOf(QStringLiteral("TxtC_1")).trimmed().isEmpty() ||
            p->textOf(QStringLiteral("TxtC_2")).trimmed().isEmpty()) {
            // Nothing has been changed yet: the typed text and modificare_ stay, and the user can
            // fill in the name or domain and save again.
            ui::message(kNullFields, ui::Icon::None, QString(), ui::Buttons::Ok, this);
            return;
        }
        Salvare();
    }
}

// The code is left out because it is not the user's to set: an insert gets its code from
// insertRecord, an update finds its record by shown_.code.
Fields RegisterWindow::fieldsOnScreen() const
{
    Fields f = panel()->collect();
    f.remove(QStringLiteral("client"));
    return f;
}

// Updates the loaded record or inserts a new one, as modificare_ says. Each failure returns before
// shown_ and modificare_ are touched, so the next "Salvare" tries the same operation on the same
// record.
void RegisterWindow::Salvare()
{
    // A new record goes into the company and year listed; a loaded one stays where it came from.
    const Scope scope = modificare_ ? shown_.scope : panel()->scope();
    // Stays as it is for an update; an insert replaces it with the code assigned.
    QString code = shown_.code;
    try {
        const Fields fields = fieldsOnScreen();
        if (modificare_)
            updateRecord(db::connection(), rc_.kind, scope, shown_.code, fields, panel()->loadedRecord());
        else
            code = insertRecord(db::connection(), rc_.kind, scope, fields);
    } catch (const CodingConflict& c) {
        // Still a new record: the next "Salvare" reads the highest code afresh.
        panel()->setText(QStringLiteral("TxtC_0"), c.code);
        ui::message(rc_.conflictMessage, ui::Icon::Critical, rc_.saveTitle, ui::Buttons::Ok, this);
        return;
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, rc_.saveTitle);
        // A click on the row loads the stored record again.
        if (dynamic_cast<const values::ChangedMeanwhile*>(&e)) panel()->list()->clearSelection();
        return;  // what was typed stays on screen
    } catch (const db::DbError& e) {
        ui::message(db::isSaveAgain(e) ? e.text() : kSaveFailed, ui::Icon::Critical, rc_.saveTitle, ui::Buttons::Ok, this);
        return;
    }
    panel()->setText(QStringLiteral("TxtC_0"), code);
    // The saved record is now the one on screen, so a "Stergere" straight after an insert deletes
    // it by its new code.
    shown_ = {scope, code};
    // Kept aside because modificare_ is reset before afterWrite has to know whether this was an
    // update.
    const bool changed = modificare_;
    modificare_ = false;
    panel()->action(QStringLiteral("Adaugare"))->setEnabled(true);
    panel()->action(QStringLiteral("Salvare"))->setEnabled(false);
    afterWrite(changed);
}

// The delete must come before the fields are emptied, since afterClear also empties shown_. With
// no code on screen nothing is deleted; after a refusal or an error the fields are still emptied
// and the list read again. gridPosition_ is left alone, so the grid returns to the row number of
// the deleted record.
void RegisterWindow::Stergere()
{
    if (!shown_.code.isEmpty()) {
        try {
            deleteRecord(db::connection(), rc_.kind, shown_.scope, shown_.code);
        } catch (const values::Refused& e) {
            widgets::showRefusal(this, e, QString());
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    Initializare_campuri();
    afterWrite();
    panel()->action(QStringLiteral("Stergere"))->setEnabled(false);
    panel()->action(QStringLiteral("Salvare"))->setEnabled(false);
}

void RegisterWindow::Initializare_campuri()
{
    panel()->Initializare_campuri();
}

// Puts this register's defaults over the emptied panel: today's date, and the type and commission
// mark that the server rules give a new record.
void RegisterWindow::afterClear()
{
    MasterPanel* p = panel();
    p->setText(QStringLiteral("TxtC_0"), QString());
    p->setText(QStringLiteral("TxtC_19"), core::dateToText(QDate::currentDate()));
    p->setText(QStringLiteral("TxtC_21"), schema::serverrules::newRecordValue(QStringLiteral("tip_client")));
    // Entry 1 is "F - Client final". It is chosen by position, not looked up from the type set
    // above, so a change to that default or to the order of the entries must be made here as well.
    CmbTipClient->setCurrentIndex(1);
    p->setText(QStringLiteral("TxtRC"), QString());
    p->setText(QStringLiteral("TxtCUI"), QString());
    p->setText(QStringLiteral("CkComis"), schema::serverrules::newRecordValue(QStringLiteral("comisionare")));
    p->control(QStringLiteral("CkComis"))->setEnabled(maySetSupervisorColumns(mark_));
    // Emptied fields belong to no record: nothing on screen is saved over or deleted.
    shown_ = {};
    modificare_ = false;
}

// The defaults come after the clearing, which would wipe them. The domain is the first of the
// list; the agent is kNoAgent, or the first entry for a user limited to his own clients, with an
// empty code when he has no entry.
void RegisterWindow::Adaugare_initializari()
{
    MasterPanel* p = panel();
    Initializare_campuri();
    p->forgetLoaded();
    if (CmbDomenii->count() > 0) CmbDomenii->setCurrentIndex(0);
    p->setText(QStringLiteral("TxtC_2"), domeniuImplicit_);
    if (!mark_.ownOnly()) {
        CmbRepar->setCurrentIndex(CmbRepar->findData(kNoAgent));
        p->setText(QStringLiteral("TxtC_18"), kNoAgent);
    } else {
        CmbRepar->setCurrentIndex(CmbRepar->count() > 0 ? 0 : -1);
        p->setText(QStringLiteral("TxtC_18"), CmbRepar->count() > 0 ? agentCodeOfItem(CmbRepar->itemText(0)) : QString());
        // The form opens blank for him all the same; this undoes the enabling done just before in
        // Tb1_ButtonClick.
        if (!rc_.agentsMayAdd) p->action(QStringLiteral("Salvare"))->setEnabled(false);
    }
    widgets::focusForTyping(p->control(QStringLiteral("TxtC_1")));
}

void RegisterWindow::CmdObs_Click()
{
    frmObs::edit(TxtObservatii, 200, this);
}

// The index is the number in the control's name: 19 is the date, 20 the commission. An empty date
// is accepted; a wrong one is told and cleared, and whether the focus goes back to it is the
// register's setting.
void RegisterWindow::TxtC_LostFocus(int index)
{
    if (index == 19) {
        QLineEdit* date = box(QStringLiteral("TxtC_19"));
        if (date->text().trimmed().isEmpty() || core::isDate(date->text())) return;
        ui::message(QStringLiteral("Data incorecta!"), ui::Icon::Critical, QStringLiteral("Data calendaristica"),
                    ui::Buttons::Ok, this);
        date->clear();
        if (rc_.refusedDateKeepsFocus) date->setFocus();
    } else if (index == 20) {
        QLineEdit* commission = box(QStringLiteral("TxtC_20"));
        if (commission->isHidden()) return;
        bool tooHigh = false;
        const QString text = commissionOnLeave(commission->text(), &tooHigh);
        // Set only when it differs: setText moves the cursor and drops the undo history even for
        // the same text.
        if (text != commission->text()) commission->setText(text);
        if (tooHigh) {
            ui::message(kTooMuchCommission, ui::Icon::Critical, QStringLiteral("Comision"), ui::Buttons::Ok, this);
            commission->setFocus();
        }
    }
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (widgets::isLeave(event)) {
        // Gives -1 for a widget other than these two, which then gets no check. The event itself
        // is passed on to the base class in either case.
        const int index = watched == box(QStringLiteral("TxtC_19")) ? 19 : watched == box(QStringLiteral("TxtC_20")) ? 20 : -1;
        // Checked once the focus has settled, so a message does not fight the focus change.
        if (index >= 0) QTimer::singleShot(0, this, [this, index] { TxtC_LostFocus(index); });
    }
    return MasterWindow::eventFilter(watched, event);
}

}  // namespace crm
