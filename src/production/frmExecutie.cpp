/*
 * Runs the window where an order's design and production progress is followed and recorded. Two
 * grids, one for each queue, are filled by paged statements from production::queueStatement();
 * selecting a row loads the whole order into shown_ and the boxes, and mode_ remembers which queue
 * it came from. save() writes only that queue's dates and mark, then reads both queues again.
 * build() must run before anything that finds a widget by name, and Form_Load() then reads the
 * login's rights, the company and the queues. The report boxes and print keys work beside this on
 * report_ and on the loaded order's key.
 */
#include "production/frmExecutie.h"

#include "core/Session.h"
#include "production/Proofs.h"
#include "production/WorkListRequest.h"

#include "core/Dates.h"
#include "documents/DocumentChanges.h"
#include "masters/WorkingScope.h"
#include "platform/KeysetModel.h"
#include "platform/Lists.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleWindow.h"
#include "platform/TypingLimit.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "shell/Launchers.h"
#include "shell/RightsNotice.h"
#include "shell/frmPSetari.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Labels.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using widgets::labelFor;
using production::Mode;
using production::Queue;

namespace {

const QString kTitle = QStringLiteral("Executie comenzi");
const QString kBadDate = QStringLiteral("Data incorecta!");
const QString kDateTitle = QStringLiteral("Data calendaristica");
const QString kSaveTitle = QStringLiteral("EXECUTIE   Actualizare comenzi");

// build() installs the event filter on these boxes and eventFilter() recognises them by the same
// list, so a new date box gets its check on leaving only when it is named here.
const char* const kDateBoxes[] = {"TxtDesignDataInc", "TxtDesignDataSf", "TxtProdDataInc", "TxtProdDataSf"};

// A queue shows each stored value the way its box does (dates dd.MM.yyyy, plain numbers, marks).
class QueueModel : public db::KeysetModel {
public:
    // Looks up the catalogue definition of each grid column once, in the grid's order, so that
    // data() can find it by column index. The table must exist in the catalogue, since the result
    // is used without a test; an unknown column may come back null, which data() allows for.
    QueueModel(Queue queue, QObject* parent) : db::KeysetModel(parent)
    {
        const auto& columns = production::queueColumns(queue);
        for (int i = 0; i < int(columns.size()); ++i) {
            columns_.push_back(schema::table(columns[size_t(i)].table)->column(columns[size_t(i)].column));
            setHeaderData(i, Qt::Horizontal, columns[size_t(i)].caption);
        }
    }

    // Only the displayed text is converted; other roles and the model's own value() keep the
    // stored value, which the order's key is built from. The year read after the grid's columns
    // has no definition and passes through unchanged: the design queue has 17 columns, 0 to 16, so
    // index 17 is the year.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() >= int(columns_.size()) || !columns_[size_t(index.column())]) return v;
        return values::toText(*columns_[size_t(index.column())], v);
    }

private:
    // One entry for each grid column, pointing into the catalogue; the model does not own them.
    std::vector<const db::ColumnDef*> columns_;
};

// The object name is more than a label: check() and findChild() reach the box by it, so it must be
// unique in the window and match the name used there.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

// Only creates and connects widgets. Rights, settings and queues are read in Form_Load(), so
// nothing here touches the database.
frmExecutie::frmExecutie(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmExecutie"));
    build();
}

frmExecutie::~frmExecutie() = default;

frmExecutie* frmExecutie::showSingle()
{
    return ui::showSingle<frmExecutie>();
}

// ---- Building the window ----

QLineEdit* frmExecutie::box(const char* name, int maxLength, bool typed)
{
    // The box starts as a child of the window and moves under its frame when a layout there takes
    // it. line() searches at every depth, so it finds the box in either place.
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    ui::limitTyping(e, maxLength);
    // The order's own boxes show it: a save stores none of them.
    e->setReadOnly(!typed);
    return e;
}

// Gives null for a name no box has, and callers use the result without testing it; the names
// passed here must be exactly those given to box().
QLineEdit* frmExecutie::line(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

QCheckBox* frmExecutie::check(const char* name) const
{
    return findChild<QCheckBox*>(QLatin1String(name));
}

// Searches the toolbar, not the window, so TbCom has to exist before the first call.
QAction* frmExecutie::key(const char* name) const
{
    return TbCom->findChild<QAction*>(QLatin1String(name));
}

QWidget* frmExecutie::buildOrderFrame()
{
    auto* frame = new QGroupBox(QStringLiteral(" Comanda "), this);
    frame->setObjectName(QStringLiteral("FrameComanda"));
    auto* g = new QGridLayout(frame);
    auto place = [&](int row, int column, const char* label, const QString& caption, QWidget* w) {
        // Each logical column takes two grid columns, the label at twice its number and the box
        // right after it: column 2 puts the label in 4 and the box in 5. That leaves 6 free for
        // the technologies.
        g->addWidget(labelFor(frame, label, caption, w), row, column * 2);
        g->addWidget(w, row, column * 2 + 1);
    };
    place(0, 0, "Label1", QStringLiteral("Numar:"), box("TxtNrCom", 10, false));
    place(0, 1, "Label2", QStringLiteral("Data:"), box("TxtDataCom", 10, false));
    place(0, 2, "Label3", QStringLiteral("Lucrare:"), box("TxtDen", 40, false));
    place(1, 0, "Label4", QStringLiteral("Nr. bucati:"), box("TxtBuc", 15, false));
    place(1, 1, "Label5", QStringLiteral("Culori:"), box("TxtCul", 200, false));
    place(1, 2, "Label6", QStringLiteral("Pozitionare:"), box("TxtPoz", 20, false));
    place(2, 0, "Label7", QStringLiteral("Suport:"), box("TxtSup", 50, false));
    place(2, 1, "Label8", QStringLiteral("Dimens. suport - brut:"), box("TxtDimBrut", 20, false));
    place(2, 2, "Label9", QStringLiteral(" - finit:"), box("TxtDimFin", 20, false));
    place(3, 0, "Label10", QStringLiteral("Termen:"), box("TxtTer", 10, false));
    place(3, 1, "Label11", QStringLiteral("Agent:"), box("TxtAgent", 81, false));
    place(3, 2, "Label12", QStringLiteral("Caracteristici:"), box("TxtObs", 200, false));
    LVTeh = new QTreeWidget(frame);
    LVTeh->setObjectName(QStringLiteral("LVTeh"));
    LVTeh->setHeaderLabels({QStringLiteral("Tehnologie")});
    LVTeh->setRootIsDecorated(false);
    LVTeh->setMaximumHeight(LVTeh->fontMetrics().height() * 6);
    g->addWidget(labelFor(frame, "Label13", QStringLiteral("Tehnologii    utilizate:"), LVTeh), 0, 6);
    g->addWidget(LVTeh, 1, 6, 3, 1);
    // Spare width goes to the third pair's boxes and to the technologies, two parts to one; the
    // order's name and remarks are among those boxes.
    g->setColumnStretch(5, 2);
    g->setColumnStretch(6, 1);
    return frame;
}

QWidget* frmExecutie::buildDesignFrame()
{
    auto* frame = new QGroupBox(QStringLiteral(" Design "), this);
    frame->setObjectName(QStringLiteral("FrameDesign"));
    auto* v = new QVBoxLayout(frame);
    // The model belongs to the window and stays the same one for its whole life. A new company or
    // sort gives it a new statement rather than replacing it, so the connections made in build()
    // hold.
    design_.model = new QueueModel(Queue::Design, this);
    design_.view = ui::makeGrid(frame, QStringLiteral("DGComDes"), QStringLiteral("Comenzi de machetat"), design_.model);
    v->addWidget(design_.view, 1);
    auto* g = new QGridLayout;
    QLineEdit* start = box("TxtDesignDataInc", 10, true);
    QLineEdit* end = box("TxtDesignDataSf", 10, true);
    g->addWidget(labelFor(frame, "Label20", QStringLiteral("Design - data inceput:"), start), 0, 0);
    g->addWidget(start, 0, 1);
    g->addWidget(labelFor(frame, "Label21", QStringLiteral("Design - data sfarsit:"), end), 0, 2);
    g->addWidget(end, 0, 3);
    g->addWidget(checkBox(frame, "CkValidDes", QStringLiteral("Validare design")), 0, 4);
    QLineEdit* file = box("TxtDesignFisDes", 200, true);
    g->addWidget(labelFor(frame, "Label22", QStringLiteral("Fisier design:"), file), 1, 0);
    g->addWidget(file, 1, 1, 1, 3);
    QPushButton* choose = pushButton(frame, "CmdDiag", QStringLiteral("..."));
    choose->setToolTip(QStringLiteral("Alegerea fisierului de design"));
    g->addWidget(choose, 1, 4);
    v->addLayout(g);
    auto* reports = new QGroupBox(QStringLiteral(" Raportari: "), frame);
    reports->setObjectName(QStringLiteral("FrameRapDesign"));
    auto* r = new QHBoxLayout(reports);
    CmDesRap = new QComboBox(reports);
    CmDesRap->setObjectName(QStringLiteral("CmDesRap"));
    CmDesRap->setAccessibleName(QStringLiteral("Raportari design"));
    CmDesRap->addItems({QStringLiteral("Lucrari de machetat"), QStringLiteral("Machetare in curs")});
    // No list is preselected, so report_ is set only when the user picks one.
    CmDesRap->setCurrentIndex(-1);
    r->addWidget(CmDesRap, 1);
    v->addWidget(reports);
    return frame;
}

QWidget* frmExecutie::buildProductionFrame()
{
    // Kept as a member because Form_Load() enables or disables the whole frame at once; in Qt a
    // disabled parent disables everything inside it, grid and buttons included.
    FrameProductie = new QGroupBox(QStringLiteral(" Productie "), this);
    FrameProductie->setObjectName(QStringLiteral("FrameProductie"));
    QGroupBox* frame = FrameProductie;
    auto* v = new QVBoxLayout(frame);
    production_.model = new QueueModel(Queue::Production, this);
    production_.view =
        ui::makeGrid(frame, QStringLiteral("DGComProd"), QStringLiteral("Comenzi de executat"), production_.model);
    v->addWidget(production_.view, 1);
    auto* g = new QGridLayout;
    QLineEdit* start = box("TxtProdDataInc", 10, true);
    QLineEdit* end = box("TxtProdDataSf", 10, true);
    g->addWidget(labelFor(frame, "Label30", QStringLiteral("Productie - data inceput:"), start), 0, 0);
    g->addWidget(start, 0, 1);
    g->addWidget(labelFor(frame, "Label31", QStringLiteral("Productie - data sfarsit:"), end), 0, 2);
    g->addWidget(end, 0, 3);
    g->addWidget(checkBox(frame, "CkValidExe", QStringLiteral("Validare productie")), 0, 4);
    v->addLayout(g);

    auto* bottom = new QHBoxLayout;
    auto* reports = new QGroupBox(QStringLiteral(" Raportari: "), frame);
    reports->setObjectName(QStringLiteral("FrameRapProductie"));
    auto* r = new QVBoxLayout(reports);
    CmbProdRap = new QComboBox(reports);
    CmbProdRap->setObjectName(QStringLiteral("CmbProdRap"));
    CmbProdRap->setAccessibleName(QStringLiteral("Raportari productie"));
    CmbProdRap->addItems({QStringLiteral("Lucrari de executat"), QStringLiteral("Lucrari in curs")});
    CmbProdRap->setCurrentIndex(-1);
    r->addWidget(CmbProdRap);
    r->addWidget(pushButton(reports, "CmdTiparire", QStringLiteral("Tiparire comanda")));
    bottom->addWidget(reports, 1);

    auto* proof = new QGridLayout;
    proof->addWidget(pushButton(frame, "CmdPrint", QStringLiteral("Tiparire fisier design")), 0, 0, 1, 2);
    QCheckBox* portrait = checkBox(frame, "Chk2", QStringLiteral("Portret"));
    // Checked before build() connects the box to Chk2_Click(); the caption given above already
    // says what that slot would write for the checked state.
    portrait->setChecked(true);
    QCheckBox* scaled = checkBox(frame, "Chk1", QStringLiteral("Scalare in pagina"));
    scaled->setChecked(true);
    proof->addWidget(portrait, 1, 0);
    proof->addWidget(scaled, 1, 1);
    proof->addWidget(checkBox(frame, "CkEcran", QStringLiteral("Ecran")), 2, 0);
    bottom->addLayout(proof);
    Picture1 = new QLabel(frame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(96, 72);
    Picture1->setFrameShape(QFrame::StyledPanel);
    // The picture is stretched to the label's fixed 96 by 72, whatever the proportions of the
    // proof.
    Picture1->setScaledContents(true);
    bottom->addWidget(Picture1);
    v->addLayout(bottom);
    return frame;
}

// The order of the steps matters: the toolbar comes before key() is used, and both frames come
// before the loop and the lookups by name that connect their widgets.
void frmExecutie::build()
{
    ui::menuEntry(menuBar(), QStringLiteral("Setari"), this, &frmExecutie::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmExecutie::Iesire_Click);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);

    TbCom = widgets::standardToolbar(central, QStringLiteral("TbCom"));
    widgets::addCopyKey(TbCom);
    // Nothing is added, deleted or computed here: those keys stay disabled.
    for (const char* k : {"Adaugare", "Stergere", "Calculator", "Salvare", "Afisare", "Imprimare"})
        key(k)->setEnabled(false);
    // The lambda copies the pointer k, not the text. That works after the loop has ended because
    // it points to a string literal, which lives as long as the program.
    for (const char* k : {"Salvare", "Afisare", "Imprimare"})
        connect(key(k), &QAction::triggered, this, [this, k] { TbCom_ButtonClick(QLatin1String(k)); });
    auto* top = new QHBoxLayout;
    top->addWidget(TbCom);
    top->addStretch();
    CmbSocietate = new QComboBox(central);
    CmbSocietate->setObjectName(QStringLiteral("CmbSocietate"));
    CmbSocietate->setMinimumWidth(220);
    top->addWidget(labelFor(central, "Label40", QStringLiteral("Societate:"), CmbSocietate));
    top->addWidget(CmbSocietate);
    TxtSoc = box("TxtSoc", 13, false);
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    TxtSoc->setMaximumWidth(110);
    top->addWidget(TxtSoc);
    layout->addLayout(top);
    layout->addWidget(buildOrderFrame());
    auto* queues = new QHBoxLayout;
    queues->addWidget(buildDesignFrame(), 1);
    queues->addWidget(buildProductionFrame(), 1);
    layout->addLayout(queues, 1);

    // Both queues get the same wiring. The lambdas keep q, which points to a member of this
    // window, so it stays valid for as long as the connections do.
    for (QueueView* q : {&design_, &production_}) {
        QTableView* v = q->view;
        v->setAlternatingRowColors(true);
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
        v->horizontalHeader()->setSectionsClickable(true);
        connect(q->model, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
        // An order is loaded when the user selects its row, not when the grid takes the focus.
        connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, q] {
            // An emptied selection is ignored, so clearing it in code neither blanks the fields
            // nor drops the loaded order.
            if (!q->view->selectionModel()->selectedRows().isEmpty()) selectionChanged(*q);
        });
        // A click on the row already selected changes no selection, and loads it again all the same.
        v->viewport()->installEventFilter(this);
        // The flag was set by eventFilter() at the press, before the view changed its selection.
        // On a new row it is false and the selection signal does the loading; on a row already
        // selected it is true and this does. Taking the flag and resetting it together keeps one
        // click from loading twice.
        connect(v, &QTableView::clicked, this, [this, q] {
            if (std::exchange(q->pressedOnLoaded, false)) selectionChanged(*q);
        });
    }
    connect(design_.view->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmExecutie::DGComDes_HeadClick);
    connect(production_.view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmExecutie::DGComProd_HeadClick);
    // activated comes from the user's choice alone, not from filling the box in code, which is why
    // showWorkingScope() calls the slot itself. It also comes when the same entry is picked again,
    // which lets a report box take report_ back from the other one.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(CmDesRap, &QComboBox::activated, this, [this] { CmDesRap_Click(); });
    connect(CmbProdRap, &QComboBox::activated, this, [this] { CmbProdRap_Click(); });
    for (const char* name : kDateBoxes) line(name)->installEventFilter(this);
    connect(findChild<QPushButton*>("CmdDiag"), &QPushButton::clicked, this, &frmExecutie::CmdDiag_Click);
    connect(findChild<QPushButton*>("CmdPrint"), &QPushButton::clicked, this, &frmExecutie::CmdPrint_Click);
    connect(findChild<QPushButton*>("CmdTiparire"), &QPushButton::clicked, this, &frmExecutie::CmdTiparire_Click);
    connect(check("Chk2"), &QCheckBox::toggled, this, &frmExecutie::Chk2_Click);
    resize(1300, 700);
}

// ---- Opening and the company ----

void frmExecutie::Form_Load()
{
    // Puts the window in its starting state: no order loaded and the first header click ascending.
    // The rights are applied to the production frame before the queues are read.
    Module1::Forma_curenta = QStringLiteral("Executie");
    mode_ = Mode::None;
    nextAscending_ = true;
    Initializare_campuri();
    // The login's right, read once: the production frame is his or closed for the window's life.
    std::optional<QString> code;
    // Tells a failed read from a login that has no code. Either way the production frame is
    // closed, but after a failure the user has already seen the error, so the notice about missing
    // rights is held back.
    bool read = true;
    try {
        code = accounts::accessCode(db::connection(), Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        read = false;
        Module1::Afisare_eroare(e);
    }
    access_ = read ? production::frameAccess(code) : production::FrameAccess{true, false};
    FrameProductie->setEnabled(access_.production);
    showWorkingScope();
    Module1::Imprimanta_portret = settings::read(QStringLiteral("ImprimP"));
    Module1::Imprimanta_vedere = settings::read(QStringLiteral("ImprimL"));
    if (!access_.production && read)
        rightsnotice::tell(this, rightsnotice::byAccessCode(Module1::Utilizator_curent, code),
                           {rightsnotice::command(QStringLiteral("Productie"))});
    // Done last, so the user starts at the company box once the queues are filled.
    CmbSocietate->setFocus();
}

// Used at opening and again after the settings are accepted. The company and year are taken from
// the Module1 values after loadWorkingScope() has run, so that call has to stay first.
// CmbSocietate_Click() then does the rest: the code box, the sort reset and the reading of both
// queues.
void frmExecutie::showWorkingScope()
{
    // The window's own company and year, from the user's production settings.
    const masters::Companies companies = masters::loadWorkingScope(true);
    company_ = Module1::Societate_curenta;
    year_ = Module1::Ex_fin_curent;
    setWindowTitle(captions::moduleCaption(QStringLiteral("EXECUTIE"), 40, kTitle, 50, year_));
    masters::fillCompanyBox(CmbSocietate, companies);
    CmbSocietate_Click();
}

void frmExecutie::CmbSocietate_Click()
{
    // The company of the entry chosen, by its own code: two companies may share a name.
    const QString chosen = masters::chosenCompany(CmbSocietate);
    // With nothing chosen in the box, the company from the settings stays in force.
    if (!chosen.isEmpty()) company_ = chosen;
    Module1::Societate_curenta = company_;
    TxtSoc->setText(company_);
    for (QueueView* q : {&design_, &production_}) {
        // A sort column of -1 makes queueStatement() list the newest orders first and ignore
        // q.ascending. The shared nextAscending_ is not reset here, so the next header click goes
        // on alternating from where it was.
        q->sortColumn = -1;
        bindQueue(*q);
    }
}

// The one place where a queue gets its statement, so company, sort column and direction must be
// set before the call. The connection is asked for inside the try because its failure is reported
// like that of the statement.
void frmExecutie::bindQueue(QueueView& q)
{
    try {
        q.model->setStatement(production::queueStatement(q.queue, company_, q.sortColumn, q.ascending,
                                                          db::dialect::engineOf(db::connection())));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // The year has to be read though it is not shown, since selectionChanged() needs it for the
    // order's key. It is hidden again after each new statement.
    ui::hideKeyColumn(q.view, production::queueYearColumn(q.queue), ui::kYearHeading);
    ui::fitColumns(q.view);
}

// ---- The queues ----

void frmExecutie::DGComDes_HeadClick(int column)
{
    headClick(design_, column);
}

void frmExecutie::DGComProd_HeadClick(int column)
{
    headClick(production_, column);
}

// A header that does not sort returns before anything changes, so it does not use up a direction.
// After opening, a click on "Termen" in the design queue sorts ascending; a click on "Data" in the
// production queue then sorts that one descending. The direction is kept in the queue, so later
// refreshes read it in the same order.
void frmExecutie::headClick(QueueView& q, int column)
{
    if (!production::headerSorts(q.queue, column)) return;
    q.sortColumn = column;
    q.ascending = nextAscending_;
    bindQueue(q);
    // One direction for both queues: successive clicks alternate it, whichever queue they sort.
    nextAscending_ = !nextAscending_;
}

void frmExecutie::DGComDes_SelChange()
{
    selectionChanged(design_);
}

void frmExecutie::DGComProd_SelChange()
{
    selectionChanged(production_);
}

// Loads the order of the selected row and makes it the one that save and the print buttons work
// on. Everything about the previous order is dropped first, so whichever way the method ends
// early, shown_ is empty and save() has nothing to write.
void frmExecutie::selectionChanged(QueueView& q)
{
    pozitieRand_ = 0;
    mode_ = q.queue == Queue::Design ? Mode::Design : Mode::Production;
    shown_.reset();
    Initializare_campuri();
    key("Salvare")->setEnabled(false);
    const QModelIndexList rows = q.view->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    const int row = rows.first().row();
    // Relies on number and date being columns 0 and 1 in both queues; moving them in the column
    // list would build wrong keys. The year comes from the row and not from year_, because the
    // queues hold orders of every year.
    const production::DocumentKey k =
        production::keyOfQueueRow(company_, q.model->value(row, 0), q.model->value(row, 1),
                                  q.model->value(row, production::queueYearColumn(q.queue)));
    std::optional<production::LoadedOrder> order;
    try {
        order = production::loadOrder(db::connection(), k);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        mode_ = Mode::None;
        return;
    }
    // The row was listed, but its order no longer exists. The selection is cleared before the
    // refresh so that no row stays selected; that raises the selection signal, which is ignored
    // for an empty selection.
    if (!order) {
        ui::message(values::kGoneMeanwhile, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        mode_ = Mode::None;
        q.view->clearSelection();
        try {
            ui::refreshRows(q.view, q.model);
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
        return;
    }
    // Counted from 1, with 0 meaning no row; save() uses it to return to this place in the queue.
    pozitieRand_ = row + 1;
    // The current client is changed only from the production queue; a design order leaves the
    // earlier value in place.
    if (q.queue == Queue::Production) Module1::Client_curent = order->header.value("client").toString().trimmed();
    Module1::Nr_com_curent = double(k.number);
    Module1::Data_com_curenta = k.date;
    // The boxes are filled before the order is moved into shown_, since its contents cannot be
    // relied on after the move.
    showOrder(*order);
    shown_ = std::move(order);
    // The queue lists only orders whose mark is "0", so the box is found checked when the order
    // was finished after the queue had been read. Such an order can be looked at but not saved
    // again.
    key("Salvare")->setEnabled(!check(mode_ == Mode::Design ? "CkValidDes" : "CkValidExe")->isChecked());
}

void frmExecutie::showOrder(const production::LoadedOrder& order)
{
    const db::TableDef* table = schema::table(QStringLiteral("Comenzi"));
    // Formats a stored value by its catalogue definition, as the grids do, so a box and its grid
    // cell show the same text. The column must exist in the catalogue, since it is used without a
    // test.
    auto shown = [&](const char* column) {
        return values::toText(*table->column(QLatin1String(column)), order.header.value(QLatin1String(column)));
    };
    // Each pair is a box and the column it shows. save() reads the date and file boxes back as
    // text, so what is written here is also what goes back if the user types nothing.
    for (auto [name, column] : {std::pair{"TxtNrCom", "nr_com"}, {"TxtDataCom", "data_com"}, {"TxtDen", "denumire"},
                                {"TxtBuc", "cantitate"}, {"TxtCul", "culori"}, {"TxtSup", "suport"},
                                {"TxtDimBrut", "dim_suport_brut"}, {"TxtDimFin", "dim_suport_finit"},
                                {"TxtPoz", "pozitionare"}, {"TxtObs", "diverse"}, {"TxtTer", "termen"},
                                {"TxtDesignDataInc", "data_design_inc"}, {"TxtDesignDataSf", "data_design_sf"},
                                {"TxtDesignFisDes", "fisier_design"}, {"TxtProdDataInc", "data_prod_inc"},
                                {"TxtProdDataSf", "data_prod_sf"}})
        line(name)->setText(shown(column));
    line("TxtAgent")->setText(order.author);
    // Only the text "1" checks the box; a missing or different value leaves it unchecked.
    check("CkValidDes")->setChecked(shown("validare_des") == QLatin1String("1"));
    check("CkValidExe")->setChecked(shown("validare_exe") == QLatin1String("1"));
    LVTeh->clear();
    for (const QString& t : order.technologies) LVTeh->addTopLevelItem(new QTreeWidgetItem({t}));
}

// Changes only what is displayed. shown_ and mode_ are left to the caller, so calling this alone
// does not unload an order. The number and term become blank, the order's date becomes today and
// the remaining boxes show "0".
void frmExecutie::Initializare_campuri()
{
    line("TxtNrCom")->clear();
    line("TxtTer")->clear();
    line("TxtDataCom")->setText(core::dateToText(QDate::currentDate()));
    for (const char* name : {"TxtDen", "TxtBuc", "TxtCul", "TxtSup", "TxtDimBrut", "TxtDimFin", "TxtPoz", "TxtObs",
                             "TxtDesignDataInc", "TxtDesignDataSf", "TxtDesignFisDes", "TxtProdDataInc",
                             "TxtProdDataSf", "TxtAgent"})
        line(name)->setText(QStringLiteral("0"));
    LVTeh->clear();
    // The two marks keep their state.
}

// Gives nothing when no order is loaded, where shownKey() gives an empty key. After a save the
// order still counts as shown, although mode_ is already None.
std::optional<production::DocumentKey> frmExecutie::shownOrder() const
{
    if (!shown_) return std::nullopt;
    return shown_->key;
}

bool frmExecutie::eventFilter(QObject* watched, QEvent* event)
{
    for (QueueView* q : {&design_, &production_}) {
        if (q->view && watched == q->view->viewport() && event->type() == QEvent::MouseButtonPress) {
            // A filter sees the press before the view handles it, so the selection asked about
            // here is still the one from before the click. The event is passed on afterwards, and
            // the view selects as usual.
            const QModelIndex at = q->view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // A press on the empty area gives an invalid index and sets the flag to false, which
            // also clears one left by an earlier press that never became a click.
            q->pressedOnLoaded = at.isValid() && q->view->selectionModel()->isRowSelected(at.row(), {});
            return QMainWindow::eventFilter(watched, event);
        }
    }
    if (widgets::isLeave(event))
        for (const char* name : kDateBoxes)
            if (watched == line(name)) {
                // Checked once the focus has settled, so a message does not fight the focus change.
                QPointer<QLineEdit> box = line(name);
                // By the time the timer fires, the box may be gone, and the QPointer is then null.
                // With the window as context, the call is dropped if the window itself is
                // destroyed first.
                QTimer::singleShot(0, this, [this, box] {
                    if (box) dateBoxLeft(box);
                });
            }
    return QMainWindow::eventFilter(watched, event);
}

// A blank box is accepted, as a date not entered yet. For anything else that is not a date, the
// user is told and put back in the box with its text selected, so typing replaces it.
void frmExecutie::dateBoxLeft(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty() || core::isDate(box->text())) return;
    ui::message(kBadDate, ui::Icon::Critical, kDateTitle, ui::Buttons::Ok, this);
    box->setFocus();
    box->selectAll();
}

// ---- The toolbar ----

void frmExecutie::TbCom_ButtonClick(const QString& k)
{
    if (k == QLatin1String("Salvare")) save();
    else if (k == QLatin1String("Afisare")) sendList(false);
    else if (k == QLatin1String("Imprimare")) sendList(true);
}

// Writes the progress of the loaded order for the queue it was chosen from, then brings both grids
// up to date. A failed write returns early with mode, boxes and grids untouched, so the user can
// correct and try again.
void frmExecutie::save()
{
    // Both conditions are needed: after a save shown_ still holds the order while mode_ is None,
    // and during a failed load the reverse can be true for a moment.
    if (mode_ == Mode::None || !shown_) {
        key("Salvare")->setEnabled(false);
        return;
    }
    const bool design = mode_ == Mode::Design;
    // The dates go as typed, without conversion; a value that saveProgress() rejects comes back as
    // Refused. The design file is passed only in design mode, so a production save does not carry
    // it.
    production::TypedProgress typed;
    typed.start = line(design ? "TxtDesignDataInc" : "TxtProdDataInc")->text();
    typed.end = line(design ? "TxtDesignDataSf" : "TxtProdDataSf")->text();
    typed.done = check(design ? "CkValidDes" : "CkValidExe")->isChecked();
    if (design) typed.designFile = line("TxtDesignFisDes")->text();
    // Taken from the order as it was loaded and not from the company box or the grid, so the write
    // goes to the order the boxes describe.
    const production::DocumentKey k = shown_->key;
    try {
        production::saveProgress(db::connection(), mode_, k, shown_->header, typed, Module1::Utilizator_curent);
    } catch (const values::Refused& e) {
        // The mode and what was typed stay: the user puts it right, or loads the order again.
        widgets::showRefusal(this, e, kSaveTitle);
        return;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    QueueView& saved = queueOf(design ? Queue::Design : Queue::Production);
    // Both queues read again (each in the order of its last header click): an order whose mark
    // was set leaves its queue, and one whose design is done enters production's.
    for (QueueView* q : {&design_, &production_}) {
        {
            // The signals are blocked only while the selection is cleared; the inner braces
            // release them before the rows are read again.
            const QSignalBlocker quiet(q->view->selectionModel());
            q->view->clearSelection();
        }
        try {
            ui::refreshRows(q->view, q->model);
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    // The saved queue back on the loaded order's row (the one that took its place), loading
    // nothing: the fields keep showing the saved order.
    QAbstractItemModel* m = saved.model;
    while (m->rowCount() < pozitieRand_ && m->canFetchMore({})) m->fetchMore({});
    // If the fifth of 20 orders leaves its queue, min(5, 19) - 1 = 4 is the row that moved up into
    // its place. If it was the last of 5, min(5, 4) - 1 = 3 is the new last row. The loop above
    // fetches further pages until that row is loaded, and an emptied queue skips all this.
    if (m->rowCount() > 0 && pozitieRand_ > 0) {
        const int row = std::min(pozitieRand_, m->rowCount()) - 1;
        const QSignalBlocker quiet(saved.view->selectionModel());
        // NoUpdate makes the row current without selecting it. It is therefore not taken for a
        // loaded row, and the next click on it selects and loads it in the ordinary way.
        saved.view->selectionModel()->setCurrentIndex(m->index(row, 0), QItemSelectionModel::NoUpdate);
        saved.view->scrollTo(m->index(row, 0));
    }
    // One load allows one successful save; the user has to choose a row again before the next.
    // shown_ is kept, so the proof and the order sheet can still be printed for the order just
    // saved.
    mode_ = Mode::None;
    key("Salvare")->setEnabled(false);
    // Reached only after a successful write, since both failures returned earlier.
    documents::announce({documents::Side::Order, k});
}

void frmExecutie::CmDesRap_Click()
{
    if (CmDesRap->currentText().isEmpty()) return;
    key("Afisare")->setEnabled(true);
    key("Imprimare")->setEnabled(true);
    // Both report boxes write to this one field, so the last choice made in either decides what
    // the toolbar keys send.
    report_ = CmDesRap->currentText().trimmed();
}

// Picking "Lucrari in curs" here after "Machetare in curs" in the design box makes the keys send
// the production list, though the design box still shows its own choice.
void frmExecutie::CmbProdRap_Click()
{
    if (CmbProdRap->currentText().isEmpty()) return;
    key("Afisare")->setEnabled(true);
    key("Imprimare")->setEnabled(true);
    report_ = CmbProdRap->currentText().trimmed();
}

void frmExecutie::sendList(bool print)
{
    using Kind = production::WorkList::Kind;
    // The keys must match the entries of the two report boxes letter for letter. An entry renamed
    // in buildDesignFrame() or buildProductionFrame() but not here would find no list.
    static const QHash<QString, Kind> kinds{{QStringLiteral("Lucrari de executat"), Kind::ToProduce},
                                            {QStringLiteral("Lucrari in curs"), Kind::InProduction},
                                            {QStringLiteral("Lucrari de machetat"), Kind::ToDesign},
                                            {QStringLiteral("Machetare in curs"), Kind::InDesign}};
    // No list chosen yet, or a name no list serves: the keys do nothing.
    const auto kind = kinds.find(report_);
    if (kind == kinds.end()) return;
    // The list covers the window's company and working year only, unlike the queues, which show
    // orders of every year.
    report::send(production::WorkList{*kind, company_, year_,
                                      {print ? report::Output::Print : report::Output::Preview, QString()}},
                 this);
}

// ---- The design proof and the order sheet ----

production::DocumentKey frmExecutie::shownKey() const
{
    // With no order loaded this gives a default key, which the proof and order sheet functions
    // then receive as it is.
    return shown_ ? shown_->key : production::DocumentKey{};
}

void frmExecutie::CmdDiag_Click()
{
    const production::ProofChoice chosen = production::chooseProof(shownKey(), this);
    // The path reaches the order with its design save; a cancel or a failed copy keeps the box.
    if (chosen.outcome == production::ProofChoice::Outcome::Copied) line("TxtDesignFisDes")->setText(chosen.source);
}

void frmExecutie::CmdPrint_Click()
{
    // The key is taken once, so the proof printed and the picture shown afterwards belong to the
    // same order.
    const production::DocumentKey k = shownKey();
    if (production::printProof(k, check("Chk2")->isChecked(), check("Chk1")->isChecked(), this) !=
        production::ProofPrint::Printed)
        return;
    // The picture is read only after a successful print; in the other outcomes the label keeps
    // what it showed before. An image that is null here leaves the label empty.
    const production::ProofImage proof = production::readProof(production::proofPath(k));
    Picture1->setPixmap(QPixmap::fromImage(proof.image));
}

void frmExecutie::Chk2_Click()
{
    // The caption names the orientation in force, so it has to follow the box at each toggle.
    check("Chk2")->setText(check("Chk2")->isChecked() ? QStringLiteral("Portret") : QStringLiteral("Vedere"));
}

void frmExecutie::CmdTiparire_Click()
{
    const production::OrderSheet sheet = production::printOrderSheet(shownKey(), check("CkEcran")->isChecked(), this);
    if (!sheet.marked) return;
    // The order's row shows its printed mark.
    try {
        // Only the production queue has the "Tiparit" column, so the design queue need not be read
        // again.
        ui::refreshRows(production_.view, production_.model);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// ---- Settings ----

void frmExecutie::Setari_Click()
{
    // A cancelled dialog leaves company, year, sorting and queues as they were; an accepted one
    // goes through the same steps as opening the window, so both queues return to newest first.
    frmPSetari dialog(this, this);
    // The company and year stored there are this window's from now on: a production user's first
    // settings are made here, and the queues list his company at once.
    if (ui::modal(dialog) == QDialog::Accepted) showWorkingScope();
}
