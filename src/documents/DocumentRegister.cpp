/*
 * Lists the offers or the orders of one company and year in a grid, shows the chosen one in header
 * boxes, and stores, deletes, reports or mails it. Form_Load settles company, year and client,
 * chooseScope reads what depends on them and binds the grid, and a selected row goes through
 * DGCom_SelChange into loaded_. loaded_ decides most of the rest: with it Salvare updates under
 * the stored key, without it Salvare inserts. Writes are announced through DocumentChanges, and
 * the register refreshes its own grid from that same signal. Controls of the order side do not
 * exist in an offer register, so code touching them tests c_.side or the pointer first.
 */
#include "documents/DocumentRegister.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "crm/frmContacte.h"
#include "masters/WorkingScope.h"
#include "platform/KeysetModel.h"
#include "platform/Lists.h"
#include "platform/Mail.h"
#include "platform/MenuEntry.h"
#include "platform/OdtDocument.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/TypingLimit.h"
#include "reports/DocumentRequests.h"
#include "schema/Catalogue.h"
#include "shell/Launchers.h"
#include "shell/RightsNotice.h"
#include "shell/frmCSetari.h"
#include "widgets/Captions.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"
#include "widgets/Labels.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

using widgets::labelFor;

namespace documents {

namespace {

const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
const QString kSaveFailed = QStringLiteral("Informatii incorecte, nu se poate face actualizarea!");
const QString kDeleteTitle = QStringLiteral("CRM") + QString(6, ' ') + QStringLiteral("Stergere inregistrari");
const QString kDeleteFailed = QStringLiteral("Eroare stergere");
const QString kBadDate = QStringLiteral("Data incorecta!");
const QString kDateTitle = QStringLiteral("Data calendaristica");
const QString kNoClient = QStringLiteral("Client nespecificat!");
const QString kNoAddress = QStringLiteral("Eroare: adresa email inexistenta!");
const QString kFileExists = QStringLiteral("Exista un fisier pentru aceasta oferta! Doriti rescrierea lui?");
const QString kNotLinked =
    QStringLiteral("Documentul a fost salvat, dar contactul din care a fost deschis nu mai exista.");
const QString kNoTerm = QStringLiteral("Nu se poate valida comanda, pana nu completati termenul!");
const QString kValidateTitle = QStringLiteral("CRM") + QString(5, ' ') + QStringLiteral("Validare comanda");
const QString kGenerateTitle = QStringLiteral("CRM") + QString(3, ' ') + QStringLiteral("Generare comanda");

// The marks travel as text: showDocument ticks a box only when the stored value reads "1", so both
// ends must keep the same two letters.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Used for de_facturat and de_executat, which showDocument reads differently: the first is ticked
// only by "D", the second is unticked only by "N", so an empty de_executat counts as to be
// executed.
QString yesNo(bool on)
{
    return on ? QStringLiteral("D") : QStringLiteral("N");
}

// The grid shows each stored value the way its box does (dates dd.MM.yyyy, plain numbers).
class GridModel : public db::KeysetModel {
public:
    // The column definitions are looked up once, in the order of gridColumns(), so that data() can
    // use the view's column number as an index. The pointers are kept, so the catalogue must
    // outlive the model.
    GridModel(Side side, QObject* parent) : db::KeysetModel(parent)
    {
        const db::TableDef* table = schema::table(headerTable(side));
        for (const GridColumn& c : gridColumns()) columns_.push_back(table->column(c.field));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        // Only the displayed text is reformatted; other roles, and a column beyond the known
        // definitions, get the base model's answer unchanged.
        if (role != Qt::DisplayRole || index.column() >= int(columns_.size())) return v;
        return values::toText(*columns_[index.column()], v);
    }

private:
    std::vector<const db::ColumnDef*> columns_;
};

}  // namespace

// The configuration is moved in before build() runs, because c_.side decides which controls are
// made. The signal is connected last, as documentChanged works on the grid. No rows are read here:
// the listing starts with Form_Load.
DocumentRegister::DocumentRegister(RegisterConfig config, QWidget* parent) : QMainWindow(parent), c_(std::move(config))
{
    setObjectName(c_.objectName);
    build();
    connect(&changes(), &DocumentChanges::changed, this, &DocumentRegister::documentChanged);
}

DocumentRegister::~DocumentRegister() = default;

// ---- Building the window ----

QLineEdit* DocumentRegister::lineBox(const char* name, int maxLength)
{
    auto* e = new QLineEdit(this);
    // The object name is how the rest of the class reaches the box: text(), showDocument and the
    // clearing loops find it by this name, so renaming one means changing those places too.
    e->setObjectName(QLatin1String(name));
    // The totals and stored texts are shown whole, whatever the typing room.
    ui::limitTyping(e, maxLength);
    return e;
}

// A plain text edit has no length limit of its own, so the limit is kept by cutting after each
// change: with a limit of 200, a paste that brings the text to 250 characters leaves the first
// 200.
QPlainTextEdit* DocumentRegister::textBox(const char* name, int maxLength)
{
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(QLatin1String(name));
    // Tab leaves the box like any other field instead of entering a tab character.
    e->setTabChangesFocus(true);
    e->setMaximumHeight(e->fontMetrics().height() * 3 + 10);
    connect(e, &QPlainTextEdit::textChanged, e, [e, maxLength] {
        if (e->toPlainText().size() <= maxLength) return;
        // Without the blocker the setPlainText below would emit textChanged and enter this handler
        // again.
        const QSignalBlocker quiet(e);
        e->setPlainText(e->toPlainText().left(maxLength));
        // setPlainText puts the cursor at the start; typing must go on at the end of the text.
        e->moveCursor(QTextCursor::End);
    });
    return e;
}

QCheckBox* DocumentRegister::checkBox(const char* name, const QString& caption)
{
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QLatin1String(name));
    return b;
}

QWidget* DocumentRegister::buildHeader()
{
    auto* frame = new QGroupBox(QStringLiteral(" Date generale "), this);
    frame->setObjectName(QStringLiteral("FrameCom"));
    auto* g = new QGridLayout(frame);
    // Rows are laid out in pairs of label and box: pair 0 takes grid columns 0 and 1, pair 1 takes
    // columns 2 and 3. Widgets added straight to the grid below use those real column numbers.
    auto place = [&](int row, int column, const char* label, const QString& caption, QWidget* box, int span = 1) {
        g->addWidget(labelFor(frame, label, caption, box), row, column * 2);
        g->addWidget(box, row, column * 2 + 1, 1, span);
    };
    place(0, 0, "Label1", QStringLiteral("Lucrare:"), lineBox("TxtDen", 40));
    place(0, 1, "Label2", QStringLiteral("Nr. bucati:"), lineBox("TxtBuc", 10));
    place(1, 0, "Label3", QStringLiteral("Culori:"), textBox("TxtCul", 200));
    place(1, 1, "Label4", QStringLiteral("Suport:"), lineBox("TxtSup", 50));
    place(2, 0, "Label5", QStringLiteral("Dimensiune suport - brut:"), lineBox("TxtDimBrut", 20));
    place(2, 1, "Label6", QStringLiteral(" - finit:"), lineBox("TxtDimFin", 20));
    place(3, 0, "Label8", QStringLiteral("Pozitionare:"), lineBox("TxtPoz", 20));
    g->addWidget(checkBox("CkMostra", QStringLiteral("Mostra existenta")), 3, 3);
    CmbTeh = new QComboBox(this);
    CmbTeh->setObjectName(QStringLiteral("CmbTeh"));
    // Editable so that showDocument can show a stored name that is not among the technologies
    // listed; NoInsert keeps typed text from becoming an entry.
    CmbTeh->setEditable(true);
    CmbTeh->setInsertPolicy(QComboBox::NoInsert);
    place(4, 0, "Label9", QStringLiteral("Tehnologie:"), CmbTeh);
    LVTeh = new QListWidget(this);
    LVTeh->setObjectName(QStringLiteral("LVTeh"));
    LVTeh->setFocusPolicy(Qt::NoFocus);
    LVTeh->setMaximumHeight(LVTeh->fontMetrics().height() * 4 + 8);
    g->addWidget(labelFor(frame, "Label16", QStringLiteral("Tehnologii utilizate:"), LVTeh), 4, 2, Qt::AlignTop);
    // Spans rows 4 and 5, beside both the technology choice and the characteristics.
    g->addWidget(LVTeh, 4, 3, 2, 1);
    place(5, 0, "Label11", QStringLiteral("Caracteristici:"), textBox("TxtObs", 200));
    place(6, 0, "Label12", QStringLiteral("Pret (calculat):"), lineBox("TxtPret", 12));
    place(6, 1, "Label13", QStringLiteral("Corectie pret:"), lineBox("TxtPretc", 12));
    place(7, 0, "Label14", QStringLiteral("Pret final:"), lineBox("TxtPretf", 12));
    place(7, 1, "Label40", QStringLiteral("Pret unitar:"), lineBox("TxtPretu", 12));
    place(8, 0, "Label15", QStringLiteral("Termen:"), lineBox("TxtTer", 10));
    auto* marks = new QHBoxLayout;
    marks->addWidget(checkBox("CkValidCom", c_.validLabel));
    marks->addWidget(checkBox("CkInreg", c_.registeredLabel));
    marks->addStretch();
    g->addLayout(marks, 8, 2, 1, 2);
    // The delivery date exists for orders only, so a search for TxtLivData finds nothing in an
    // offer register.
    if (c_.side == Side::Order) place(9, 0, "Label36", QStringLiteral("Livrare:"), lineBox("TxtLivData", 10));
    // The four prices are for display: showTotals, showDocument and updateUnitPrice fill them, and
    // headerOnScreen does not read them, so a save of the header sends no price from the screen.
    for (const char* computed : {"TxtPret", "TxtPretc", "TxtPretf", "TxtPretu"}) findChild<QLineEdit*>(computed)->setEnabled(false);
    findChild<QCheckBox*>("CkInreg")->setChecked(true);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    return frame;
}

// Called by build() for orders only. The boxes made here are missing in an offer register, where
// text() gives an empty string and checked() gives false for them.
QWidget* DocumentRegister::buildOrderFields()
{
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    auto* invoicing = new QGroupBox(QStringLiteral(" Societate de facturare: "), side);
    invoicing->setObjectName(QStringLiteral("FrameFact"));
    auto* f = new QHBoxLayout(invoicing);
    CmbSocFact = new QComboBox(this);
    CmbSocFact->setObjectName(QStringLiteral("CmbSocFact"));
    CmbSocFact->setAccessibleName(QStringLiteral("Societate de facturare"));
    // This code, not the entry selected in the list, is what headerOnScreen saves as soc_fact.
    // CmbSocFact_Click copies it from the list, and code that sets the list itself must write it
    // separately.
    QLineEdit* code = lineBox("TxtSocFact", 13);
    code->setEnabled(false);
    code->setAccessibleName(QStringLiteral("Cod societate de facturare"));
    code->setMaximumWidth(110);
    f->addWidget(CmbSocFact, 1);
    f->addWidget(code);
    v->addWidget(invoicing);
    auto* marks = new QHBoxLayout;
    QCheckBox* exec = checkBox("CkExec", QStringLiteral("De executat"));
    exec->setChecked(true);
    // Only Adaugare_initializari opens this mark, so it can be chosen for a new order and not
    // changed on a stored one.
    exec->setEnabled(false);
    marks->addWidget(exec);
    marks->addWidget(checkBox("CkValidFact", QStringLiteral("Facturare comanda")));
    marks->addStretch();
    v->addLayout(marks);
    QLineEdit* proof = lineBox("TxtPrintBT", 100);
    v->addWidget(labelFor(side, "Label20", QStringLiteral("Print martor: (bun de tipar)"), proof));
    v->addWidget(proof);
    auto* complaints = new QGroupBox(QStringLiteral(" Reclamatii "), side);
    auto* r = new QVBoxLayout(complaints);
    QPlainTextEdit* reclam = textBox("TxtReclam", 100);
    r->addWidget(labelFor(complaints, "Label10", QStringLiteral("Reclamatii:"), reclam));
    r->addWidget(reclam);
    v->addWidget(complaints);
    v->addStretch();
    return side;
}

void DocumentRegister::build()
{
    ui::menuEntry(menuBar(), QStringLiteral("Setari"), this, &DocumentRegister::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &DocumentRegister::Iesire_Click);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);

    TbCom = widgets::standardToolbar(central, QStringLiteral("TbCom"));
    widgets::addCopyKey(TbCom);
    // Each button is known by its object name. The pointer k refers to a string literal, which
    // lives as long as the program, so the lambdas may keep it.
    for (const char* k : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare", "Calculator"})
        connect(key(k), &QAction::triggered, this, [this, k] { TbCom_ButtonClick(QLatin1String(k)); });
    auto* top = new QHBoxLayout;
    top->addWidget(TbCom);
    LblClient = new QLabel(QStringLiteral("Cod + denumire client"), central);
    LblClient->setObjectName(QStringLiteral("LblClient"));
    LblClient->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(labelFor(central, "Label7", QStringLiteral("Client:"), nullptr));
    top->addWidget(LblClient, 1);
    layout->addLayout(top);

    auto* band = new QHBoxLayout;
    TxtNrCom = lineBox("TxtNrCom", 10);
    // The number is not typed: it comes from the key that insertDocument returns, or from the
    // stored document.
    TxtNrCom->setEnabled(false);
    TxtNrCom->setMaximumWidth(110);
    TxtDataCom = lineBox("TxtDataCom", 10);
    TxtDataCom->setMaximumWidth(110);
    // The event filter lets eventFilter check the date when the box is left; TxtTer and TxtLivData
    // get the same treatment further down.
    TxtDataCom->installEventFilter(this);
    band->addWidget(labelFor(central, "Label22", c_.numberLabel, TxtNrCom));
    band->addWidget(TxtNrCom);
    band->addWidget(labelFor(central, "Label24", QStringLiteral("- Data:"), TxtDataCom));
    band->addWidget(TxtDataCom);
    band->addSpacing(20);
    if (c_.side == Side::Offer) {
        CmdEmail = new QPushButton(QStringLiteral("E-mail"), central);
        CmdEmail->setObjectName(QStringLiteral("CmdEmail"));
        connect(CmdEmail, &QPushButton::clicked, this, &DocumentRegister::CmdEmail_Click);
        band->addWidget(CmdEmail);
    }
    CmdGenerare = new QPushButton(QStringLiteral("Generare comanda"), central);
    CmdGenerare->setObjectName(c_.generateButton);
    connect(CmdGenerare, &QPushButton::clicked, this, &DocumentRegister::CmdGenerare_Click);
    band->addWidget(CmdGenerare);
    band->addStretch();
    auto* reports = new QGroupBox(QStringLiteral(" Raportari: "), central);
    auto* rl = new QHBoxLayout(reports);
    CmbRap = new QComboBox(reports);
    CmbRap->setObjectName(QStringLiteral("CmbRap"));
    CmbRap->setAccessibleName(QStringLiteral("Raportari"));
    CmbRap->addItems(c_.reports);
    // Starts with no report picked: addItems on an empty list would otherwise leave the first one
    // shown, although report_ is set only by a pick in CmbRap_Click.
    CmbRap->setCurrentIndex(-1);
    rl->addWidget(CmbRap);
    band->addWidget(reports);
    layout->addLayout(band);

    auto* middle = new QHBoxLayout;
    middle->addWidget(buildHeader(), 3);
    if (c_.side == Side::Order) middle->addWidget(buildOrderFields(), 1);
    layout->addLayout(middle);

    if (c_.side == Side::Order) {
        auto* run = new QGroupBox(QStringLiteral(" Derularea comenzii - date calendaristice "), central);
        run->setObjectName(QStringLiteral("FrameProd"));
        auto* r = new QHBoxLayout(run);
        // The run dates are shown and not saved: the boxes are disabled and headerOnScreen leaves
        // them out.
        auto runDate = [&](const char* label, const QString& caption, const char* name) {
            QLineEdit* box = lineBox(name, 10);
            box->setEnabled(false);
            box->setMaximumWidth(100);
            r->addWidget(labelFor(run, label, caption, box));
            r->addWidget(box);
        };
        runDate("Label33", QStringLiteral("Design - inceput:"), "TxtDesignDataInc");
        runDate("Label17", QStringLiteral("Design - sfarsit:"), "TxtDesignDataSf");
        // Disabled for the user but still saved: CkExec_Click and showDocument set this mark and
        // CkValidExe, and headerOnScreen sends both with the order.
        QCheckBox* design = checkBox("CkValidDes", QStringLiteral("Validare design"));
        design->setEnabled(false);
        r->addWidget(design);
        runDate("Label34", QStringLiteral("Productie - inceput:"), "TxtProdDataInc");
        runDate("Label35", QStringLiteral("Productie - sfarsit:"), "TxtProdDataSf");
        QCheckBox* production = checkBox("CkValidExe", QStringLiteral("Validare productie"));
        production->setEnabled(false);
        r->addWidget(production);
        r->addStretch();
        layout->addWidget(run);
    }

    // The model has to exist before makeGrid, which takes it, and the connections to the selection
    // model further down need the grid made from it.
    grid_ = new GridModel(c_.side, this);
    const auto& columns = gridColumns();
    for (int i = 0; i < int(columns.size()); ++i) grid_->setHeaderData(i, Qt::Horizontal, columns[i].caption);
    // Read errors the model reports by signal are shown here; those thrown while a statement is
    // set are caught in bindGrid.
    connect(grid_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    DGCom = ui::makeGrid(central, QStringLiteral("DGCom"), c_.title, grid_);
    DGCom->setAlternatingRowColors(true);
    DGCom->verticalHeader()->setDefaultSectionSize(DGCom->fontMetrics().height() + 6);
    DGCom->horizontalHeader()->setSectionsClickable(true);
    connect(DGCom->horizontalHeader(), &QHeaderView::sectionClicked, this, &DocumentRegister::DGCom_HeadClick);
    // A document is loaded when the user selects its row, not when the grid takes the focus.
    connect(DGCom->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!DGCom->selectionModel()->selectedRows().isEmpty()) DGCom_SelChange();
    });
    // A click on the row already selected changes no selection, and loads it again all the same.
    DGCom->viewport()->installEventFilter(this);
    // eventFilter sets pressedOnLoaded_ when the press falls on a row already selected. On another
    // row the flag is false and the selection change alone loads the document, so one click does
    // not load it twice. The exchange clears the flag, so one press counts once.
    connect(DGCom, &QTableView::clicked, this, [this] {
        if (std::exchange(pressedOnLoaded_, false)) DGCom_SelChange();
    });
    layout->addWidget(DGCom, 1);

    // Only a pick opens a sheet: the stored name the box shows is not one when the box is left.
    ui::onItemPicked(CmbTeh, this, [this] { CmbTeh_Click(); });
    connect(CmbRap, &QComboBox::activated, this, [this] { CmbRap_Click(); });
    // Runs on every change of the text, also when showDocument fills the box; updateUnitPrice
    // ignores it while no document is loaded.
    connect(findChild<QLineEdit*>("TxtBuc"), &QLineEdit::textChanged, this, [this] { updateUnitPrice(); });
    findChild<QLineEdit*>("TxtTer")->installEventFilter(this);
    if (c_.side == Side::Order) {
        connect(CmbSocFact, &QComboBox::activated, this, [this] { CmbSocFact_Click(); });
        // toggled also fires when code changes the mark, not only on a user's click, so loading an
        // order runs CkExec_Click and CkValidCom_Click too. It does not fire when the mark already
        // has the value set.
        connect(findChild<QCheckBox*>("CkExec"), &QCheckBox::toggled, this, [this] { CkExec_Click(); });
        connect(findChild<QCheckBox*>("CkValidCom"), &QCheckBox::toggled, this, [this] { CkValidCom_Click(); });
        findChild<QLineEdit*>("TxtLivData")->installEventFilter(this);
    }
    // Nothing can be added, deleted or saved until chooseScope knows whether there is a client.
    setButtons(false, false, false);
    resize(1280, 700);
}

// The name must be that of an action on the toolbar: callers use the result without testing for
// null.
QAction* DocumentRegister::key(const char* name) const
{
    return TbCom->findChild<QAction*>(QLatin1String(name));
}

// Covers the three keys that depend on the document and the client. "Afisare" and "Imprimare" are
// left alone: CmbRap_Click turns them on.
void DocumentRegister::setButtons(bool add, bool del, bool save)
{
    key("Adaugare")->setEnabled(add);
    key("Stergere")->setEnabled(del);
    key("Salvare")->setEnabled(save);
}

// Tries a single-line box first, then a multi-line one; a name that belongs to neither gives an
// empty string, the same as an empty box.
QString DocumentRegister::text(const char* box) const
{
    if (auto* e = findChild<QLineEdit*>(QLatin1String(box))) return e->text();
    if (auto* e = findChild<QPlainTextEdit*>(QLatin1String(box))) return e->toPlainText();
    return {};
}

bool DocumentRegister::checked(const char* box) const
{
    auto* b = findChild<QCheckBox*>(QLatin1String(box));
    // A mark this register does not have reads as not set.
    return b && b->isChecked();
}

// ---- Loading the window ----

void DocumentRegister::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    // Each side has its own global naming the window that opened it, so an offer register and an
    // order register can have different callers.
    const QString& caller = c_.side == Side::Offer ? Module1::Apelant_oferte : Module1::Apelant_comenzi;
    frmContacte* contacts = frmContacte::instance();
    // All three must hold: the caller's name, an existing contacts window and a contact loaded in
    // it. If one is missing the register opens on the working company and year instead.
    fromContacts_ = caller == QLatin1String("Contacte") && contacts && contacts->loadedContact();
    Scope scope;
    if (fromContacts_) {
        // The contact's company, year and client, as the contacts window chose them.
        const crm::contacts::Owner& owner = contacts->owner();
        scope = {owner.company, owner.year};
        client_ = owner.client;
        LblClient->setText(contacts->clientCaption().trimmed());
    } else {
        masters::loadWorkingScope(false);
        scope = {Module1::Societate_curenta, Module1::Ex_fin_curent};
        // No client is set on this path. While client_ is empty "Adaugare" stays off, and it
        // becomes available once a document is chosen from the grid, whose client DGCom_SelChange
        // takes over.
        LblClient->clear();
    }
    if (c_.side == Side::Order) {
        // The list must be filled before chooseScope, which looks for the company's code in it.
        // Names are shown and codes are kept as the entries' data.
        CmbSocFact->clear();
        try {
            for (const Company& c : companies(db::connection())) CmbSocFact->addItem(c.name, c.code);
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    chooseScope(scope);
    EnterAsTab::install(this);
    // Enter must start a new line in the multi-line boxes, so the filter just installed on the
    // whole window is taken off them again. TxtReclam is missing in an offer register, hence the
    // test.
    for (const char* multi : {"TxtCul", "TxtObs", "TxtReclam"})
        if (auto* box = findChild<QPlainTextEdit*>(multi))
            for (EnterAsTab* f : findChildren<EnterAsTab*>()) box->removeEventFilter(f);
}

// Moves the register to another company and year and drops all that belonged to the former one:
// document, header, sort order and position. The agent mark is read before bindGrid, which uses it
// to filter the list.
void DocumentRegister::chooseScope(const Scope& scope)
{
    scope_ = scope;
    setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40, c_.title, 100, scope.year));
    // The mark of the company and year listed: an agent limited to his own documents there.
    try {
        mark_ = crm::userMark(db::connection(), scope, Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        // A failed read replaces the mark, so that the one of the former company and year is not
        // applied to the new list.
        mark_ = crm::AgentMark::unreadable();
        Module1::Afisare_eroare(e);
    }
    CmbTeh->clear();
    try {
        CmbTeh->addItems(usedTechnologies(db::connection(), scope));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (c_.side == Side::Order) {
        const int own = CmbSocFact->findData(scope.company);
        CmbSocFact->setCurrentIndex(own);
    }
    forgetDocument();
    Initializare_campuri();
    // -1 stands for no column chosen. The list keeps that order until the first click on a
    // heading.
    sortColumn_ = -1;
    nextAscending_ = true;
    // Grid positions count from 1: row 0 of the model is position 1.
    gridPosition_ = 1;
    bindGrid();
    // A new document needs a client, so "Adaugare" follows client_; deleting and saving wait for a
    // loaded or a new document.
    setButtons(!client_.isEmpty(), false, false);
}

void DocumentRegister::bindGrid()
{
    // The client limits the list only when the register was opened from a contact, and the user's
    // name only when his mark restricts him to his own documents; otherwise the two stay empty.
    GridFilter filter{scope_, fromContacts_ ? client_ : QString(),
                      mark_.ownOnly() ? Module1::Utilizator_curent : QString()};
    try {
        grid_->setStatement(gridStatement(c_.side, filter, sortColumn_, !nextAscending_));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    ui::fitColumns(DGCom);
}

void DocumentRegister::DGCom_HeadClick(int column)
{
    // The job's name is not an order of the list.
    if (column == 3) return;
    // Together with the flip below: nextAscending_ starts true, so bindGrid passes false at first,
    // true after the first click and false after the second, even if the second click is on
    // another column.
    sortColumn_ = column;
    // The direction alternates with every click, whichever column is clicked; the grid is read
    // in the direction of the last click (also when read again after a save).
    nextAscending_ = !nextAscending_;
    bindGrid();
}

// Puts the grid back on the remembered position without loading a document. Further pages are
// fetched until that row is held or none are left. If the list has become shorter the last row is
// used: position 5 with 4 rows gives min(5, 4) - 1 = 3, the fourth row.
void DocumentRegister::selectGridPosition()
{
    while (grid_->rowCount() < gridPosition_ && grid_->canFetchMore()) grid_->fetchMore();
    const int rows = grid_->rowCount();
    if (rows == 0) return;
    const int row = std::min(gridPosition_, rows) - 1;
    // The index becomes current without being selected, and the selection model's signals are
    // blocked, so DGCom_SelChange does not run and the header stays as it is.
    const QSignalBlocker quiet(DGCom->selectionModel());
    DGCom->selectionModel()->setCurrentIndex(grid_->index(row, 0), QItemSelectionModel::NoUpdate);
    DGCom->scrollTo(grid_->index(row, 0));
}

void DocumentRegister::refreshGrid()
{
    // Only the pages held are read, as the ranges of keys they cover, wherever they lie in the
    // year: a row added or deleted there shows in its place.
    try {
        ui::refreshRows(DGCom, grid_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void DocumentRegister::reloadGrid(const std::optional<DocumentKey>& chosen)
{
    refreshGrid();
    // Looks for the document among the rows held only. One stored outside them is not found, and
    // the former position is kept.
    if (chosen)
        for (int row : grid_->rowsHeld())
            if (keyOfRow(scope_, grid_->value(row, 0), grid_->value(row, 1)) == *chosen) gridPosition_ = row + 1;
    selectGridPosition();
}

// ---- The header ----

void DocumentRegister::Initializare_campuri()
{
    // Clears every box to the state of a new document but leaves loaded_ alone; callers drop it
    // themselves. DGCom_SelChange runs this before filling the boxes, so a value the record lacks
    // cannot be left over from the document shown before.
    TxtNrCom->clear();
    TxtDataCom->setText(core::dateToText(QDate::currentDate()));
    // The text boxes start with "0" rather than empty. "Salvare" refuses a name of "0" and a
    // quantity of 0, so a header nobody filled in is not stored.
    for (const char* box : {"TxtDen", "TxtBuc", "TxtSup", "TxtDimBrut", "TxtDimFin", "TxtPoz"})
        findChild<QLineEdit*>(box)->setText(QStringLiteral("0"));
    for (const char* box : {"TxtCul", "TxtObs"}) findChild<QPlainTextEdit*>(box)->setPlainText(QStringLiteral("0"));
    findChild<QCheckBox*>("CkMostra")->setChecked(false);
    LVTeh->clear();
    CmbTeh->setCurrentIndex(-1);
    // Index -1 is not enough when the text was set by setEditText, so the text is cleared as well.
    CmbTeh->setEditText(QString());
    showTotals(0, 0, 0, 0);
    findChild<QLineEdit*>("TxtTer")->clear();
    findChild<QCheckBox*>("CkInreg")->setChecked(true);
    findChild<QCheckBox*>("CkValidCom")->setChecked(false);
    TxtDataCom->setEnabled(true);
    if (c_.side == Side::Order) {
        auto* exec = findChild<QCheckBox*>("CkExec");
        exec->setChecked(true);
        // Called directly because setChecked emits nothing when the mark is already on. An order
        // to be executed may have shown design and production as done, and those marks must still
        // be cleared.
        CkExec_Click();
        exec->setEnabled(false);
        findChild<QPlainTextEdit*>("TxtReclam")->setPlainText(QStringLiteral("0"));
        for (const char* box : {"TxtDesignDataInc", "TxtDesignDataSf", "TxtProdDataInc", "TxtProdDataSf", "TxtLivData",
                                "TxtSocFact", "TxtPrintBT"})
            findChild<QLineEdit*>(box)->clear();
        findChild<QCheckBox*>("CkValidFact")->setChecked(false);
        CmbSocFact->setCurrentIndex(-1);
    }
}

// Completes the empty header for a new order and has to run after Initializare_campuri, which
// locks CkExec and empties the invoicing company.
void DocumentRegister::Adaugare_initializari()
{
    if (c_.side != Side::Order) return;
    TxtDataCom->setEnabled(true);
    findChild<QCheckBox*>("CkExec")->setEnabled(true);
    // A new order is invoiced by the company it is entered in, unless another is chosen.
    const int own = CmbSocFact->findData(scope_.company);
    CmbSocFact->setCurrentIndex(own);
    // setCurrentIndex does not emit activated, so CmbSocFact_Click is not run and the code is
    // written here. A company missing from the list gives -1 and the code stays empty.
    if (own >= 0) findChild<QLineEdit*>("TxtSocFact")->setText(scope_.company);
}

void DocumentRegister::showTotals(double price, double correction, double final, double unit)
{
    findChild<QLineEdit*>("TxtPret")->setText(core::numberToText(price));
    findChild<QLineEdit*>("TxtPretc")->setText(core::numberToText(correction));
    findChild<QLineEdit*>("TxtPretf")->setText(core::numberToText(final));
    findChild<QLineEdit*>("TxtPretu")->setText(core::numberToText(unit));
}

void DocumentRegister::showTechnologies(const QStringList& names)
{
    LVTeh->clear();
    LVTeh->addItems(names);
}

void DocumentRegister::updateUnitPrice()
{
    // The final price shown per piece of the quantity now typed, computed one way everywhere.
    if (!loaded_) return;
    // Both numbers are read back from the boxes, so the result follows the final price shown,
    // including one that documentChanged has just refreshed.
    const double unit = unitPrice(core::leadingNumber(text("TxtPretf")), core::leadingNumber(text("TxtBuc")));
    findChild<QLineEdit*>("TxtPretu")->setText(core::numberToText(unit));
}

// Turns the boxes into the values to store, each converted by the definition of its column. A text
// that does not fit raises values::Refused, which Salvare shows to the user. Number, date and
// client are not part of the result: they are in the key of a stored document or passed separately
// for a new one.
Header DocumentRegister::headerOnScreen() const
{
    const db::TableDef* table = schema::table(headerTable(c_.side));
    // The label is the caption the user sees, so that a refusal can name the box it is about.
    auto value = [&](const QString& column, const QString& typed, const QString& label) {
        return values::toValue(*table->column(column), typed, label);
    };
    Header h;
    Record& f = h.fields;
    f["denumire"] = value("denumire", text("TxtDen"), QStringLiteral("Lucrare"));
    // "1500 buc" is a quantity of 1500.
    f["cantitate"] = value("cantitate", core::numberToText(core::leadingNumber(text("TxtBuc"))), QStringLiteral("Nr. bucati"));
    f["culori"] = value("culori", text("TxtCul"), QStringLiteral("Culori"));
    f["suport"] = value("suport", text("TxtSup"), QStringLiteral("Suport"));
    f["dim_suport_brut"] = value("dim_suport_brut", text("TxtDimBrut"), QStringLiteral("Dimensiune suport - brut"));
    f["dim_suport_finit"] = value("dim_suport_finit", text("TxtDimFin"), QStringLiteral("Dimensiune suport - finit"));
    f["mostra"] = flag(checked("CkMostra"));
    f["pozitionare"] = value("pozitionare", text("TxtPoz"), QStringLiteral("Pozitionare"));
    f["tehnologie"] = value("tehnologie", CmbTeh->currentText(), QStringLiteral("Tehnologie"));
    f["diverse"] = value("diverse", text("TxtObs"), QStringLiteral("Caracteristici"));
    f["termen"] = value("termen", text("TxtTer"), QStringLiteral("Termen"));
    f["inregistrat"] = flag(checked("CkInreg"));
    f["validare_com"] = flag(checked("CkValidCom"));
    if (c_.side == Side::Order) {
        f["reclam"] = value("reclam", text("TxtReclam"), QStringLiteral("Reclamatii"));
        f["data_livrare"] = value("data_livrare", text("TxtLivData"), QStringLiteral("Livrare"));
        f["de_facturat"] = yesNo(checked("CkValidFact"));
        f["validare_des"] = flag(checked("CkValidDes"));
        f["validare_exe"] = flag(checked("CkValidExe"));
        // The supplement values are taken as trimmed text, without the conversion by column that
        // the fields above go through.
        h.supplement["soc_fact"] = text("TxtSocFact").trimmed();
        h.supplement["print_martor"] = text("TxtPrintBT").trimmed();
        h.supplement["de_executat"] = yesNo(checked("CkExec"));
    }
    return h;
}

bool DocumentRegister::dateBoxLeft(QLineEdit* box)
{
    // An empty box is accepted here, since the term and the delivery date may be left out; Salvare
    // makes its own demand for the document's date.
    if (box->text().trimmed().isEmpty() || core::isDate(box->text())) return true;
    ui::message(kBadDate, ui::Icon::Critical, kDateTitle, ui::Buttons::Ok, this);
    // The unreadable text is replaced by today's date and the focus goes back, so the user sees
    // what was put in and can change it.
    box->setText(core::dateToText(QDate::currentDate()));
    box->setFocus();
    return false;
}

void DocumentRegister::TxtDataCom_LostFocus()
{
    dateBoxLeft(TxtDataCom);
}

void DocumentRegister::TxtTer_LostFocus()
{
    auto* term = findChild<QLineEdit*>("TxtTer");
    // After a bad date the box holds today's date, so the term is not empty and the validation
    // below is kept; only a term left blank removes it.
    dateBoxLeft(term);
    // An order without a term cannot stay validated.
    if (c_.side == Side::Order && term->text().trimmed().isEmpty()) findChild<QCheckBox*>("CkValidCom")->setChecked(false);
}

bool DocumentRegister::eventFilter(QObject* watched, QEvent* event)
{
    // The grid pointer is tested first because TxtDataCom gets this filter before build() makes
    // the grid.
    if (DGCom && watched == DGCom->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex at = DGCom->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Asked at the press, before the grid handles it: by the time clicked arrives the row is
        // selected in either case and the two could not be told apart.
        pressedOnLoaded_ = at.isValid() && DGCom->selectionModel()->isRowSelected(at.row(), {});
        return QMainWindow::eventFilter(watched, event);
    }
    // The register is the context of the timers below, so a check still waiting when the window is
    // destroyed is dropped. The event itself is passed on and not consumed.
    if (widgets::isLeave(event)) {
        // Checked once the focus has settled, so a message does not fight the focus change.
        if (watched == TxtDataCom) QTimer::singleShot(0, this, [this] { TxtDataCom_LostFocus(); });
        else if (watched == findChild<QLineEdit*>("TxtTer")) QTimer::singleShot(0, this, [this] { TxtTer_LostFocus(); });
        else if (auto* delivery = findChild<QLineEdit*>("TxtLivData"); delivery && watched == delivery)
            QTimer::singleShot(0, this, [this, delivery] { dateBoxLeft(delivery); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void DocumentRegister::CkExec_Click()
{
    // An order that is not to be executed counts as designed and produced.
    const bool exec = checked("CkExec");
    // Both marks are overwritten each time: unticking CkExec sets design and production, ticking
    // it again clears them, whatever they held. The result is what headerOnScreen saves.
    findChild<QCheckBox*>("CkValidDes")->setChecked(!exec);
    findChild<QCheckBox*>("CkValidExe")->setChecked(!exec);
}

void DocumentRegister::CkValidCom_Click()
{
    auto* valid = findChild<QCheckBox*>("CkValidCom");
    if (!valid->isChecked() || !text("TxtTer").trimmed().isEmpty()) return;
    ui::message(kNoTerm, ui::Icon::Exclamation, kValidateTitle, ui::Buttons::Ok, this);
    // Emits toggled and enters this method once more; the mark is then off, so that call returns
    // at the first test and the message appears once.
    valid->setChecked(false);
}

void DocumentRegister::CmbSocFact_Click()
{
    // The company chosen from the list, by its own entry: two companies may share a name.
    if (CmbSocFact->currentIndex() >= 0)
        findChild<QLineEdit*>("TxtSocFact")->setText(CmbSocFact->currentData().toString());
}

// ---- A document from the grid ----

void DocumentRegister::forgetDocument()
{
    // Only the link to the stored document goes; the boxes keep their text until
    // Initializare_campuri clears them. Clearing the selection emits selectionChanged with no row
    // selected, which the handler in build() ignores.
    loaded_.reset();
    DGCom->clearSelection();
}

std::optional<DocumentKey> DocumentRegister::loadedDocument() const
{
    // Empty for a new document too, so a dialog opened over the register can count on a stored
    // document when it gets a key.
    if (!loaded_) return std::nullopt;
    return loaded_->key;
}

QString DocumentRegister::clientCaption() const
{
    return LblClient->text();
}

// Loads the selected row: its key is built from the grid, the record is read again from the
// database with the user's rights, and boxes, buttons and client follow from it. A read that fails
// or finds nothing ends with no document loaded and an empty header.
void DocumentRegister::DGCom_SelChange()
{
    const QModelIndexList rows = DGCom->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    const int row = rows.first().row();
    // The first two grid columns, with the company and year, make up the key. Changing the order
    // of gridColumns() would break this and the search in reloadGrid.
    const DocumentKey key = keyOfRow(scope_, grid_->value(row, 0), grid_->value(row, 1));
    // Nothing of the document shown before stays: the header starts cleared.
    loaded_.reset();
    Initializare_campuri();
    std::optional<LoadedDocument> d;
    try {
        d = loadForEditing(db::connection(), c_.side, key, Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        // Said once; no document is left loaded.
        Module1::Afisare_eroare(e);
        forgetDocument();
        setButtons(!client_.isEmpty(), false, false);
        return;
    }
    if (!d) {
        ui::message(values::kGoneMeanwhile, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        forgetDocument();
        setButtons(!client_.isEmpty(), false, false);
        // Someone else has deleted the document, so the list is read again to drop its row, and
        // the grid returns to the position last remembered.
        reloadGrid();
        return;
    }
    const Record& r = d->header;
    gridPosition_ = row + 1;
    Module1::Pozitie_grila = gridPosition_;
    // Kept for openSheet, which asks for the client's terms by this letter.
    clientTypeLetter_ = d->clientType;
    // The record is kept as read, not as the boxes show it: Salvare and Stergere hand it over with
    // the key, and a save can be refused because the document changed meanwhile. It is set before
    // showDocument, whose change of the quantity already runs updateUnitPrice.
    loaded_ = Loaded{key, r, d->rights};
    showDocument(r);
    showTechnologies(d->technologies);
    // The client of the chosen document becomes the client of the next new one.
    client_ = r.value("client").toString().trimmed();
    Module1::Client_curent = client_;
    // In a register opened from a contact the caption stays the one the contacts window gave.
    if (!fromContacts_)
        LblClient->setText(client_ + QStringLiteral(" - ") + r.value("dencli").toString().trimmed());
    // One right covers both deleting and saving; adding is always open here, since the document
    // has just supplied a client.
    setButtons(true, d->rights.registerSave, d->rights.registerSave);
    // A validated order stays changeable for a supervisor: anybody else is told why it is not.
    if (c_.side == Side::Order && d->validated && !d->rights.registerSave)
        rightsnotice::tell(this, rightsnotice::byAccessCode(Module1::Utilizator_curent, d->access),
                           {rightsnotice::command(this->key("Salvare")) + QStringLiteral(" si ") +
                            rightsnotice::command(this->key("Stergere")) + QStringLiteral(" pentru o comanda validata")});
}

// Fills the header from a stored record, using the same conversion to text as the grid. The order
// matters where one box acts on another: quantity before unit price, marks before CkExec, term
// before CkValidCom.
void DocumentRegister::showDocument(const Record& r)
{
    const db::TableDef* table = schema::table(headerTable(c_.side));
    auto shown = [&](const char* column) { return values::toText(*table->column(QLatin1String(column)), r.value(column)); };
    TxtNrCom->setText(shown("nr_com"));
    TxtDataCom->setText(shown("data_com"));
    // The technology rows hang on the document's date: a stored document keeps it.
    TxtDataCom->setEnabled(false);
    findChild<QLineEdit*>("TxtDen")->setText(shown("denumire"));
    findChild<QLineEdit*>("TxtBuc")->setText(shown("cantitate"));
    findChild<QPlainTextEdit*>("TxtCul")->setPlainText(shown("culori"));
    findChild<QLineEdit*>("TxtSup")->setText(shown("suport"));
    findChild<QLineEdit*>("TxtDimBrut")->setText(shown("dim_suport_brut"));
    findChild<QLineEdit*>("TxtDimFin")->setText(shown("dim_suport_finit"));
    findChild<QLineEdit*>("TxtPoz")->setText(shown("pozitionare"));
    findChild<QCheckBox*>("CkMostra")->setChecked(shown("mostra") == QLatin1String("1"));
    // Setting the text is not a pick, so no technology sheet opens.
    CmbTeh->setEditText(shown("tehnologie"));
    findChild<QPlainTextEdit*>("TxtObs")->setPlainText(shown("diverse"));
    // The prices as stored.
    findChild<QLineEdit*>("TxtPret")->setText(shown("pret"));
    findChild<QLineEdit*>("TxtPretc")->setText(shown("cor_pret"));
    findChild<QLineEdit*>("TxtPretf")->setText(shown("pret_com"));
    // Comes after the quantity on purpose: filling TxtBuc ran updateUnitPrice with the final price
    // still at 0, and the stored unit price has to replace that result.
    findChild<QLineEdit*>("TxtPretu")->setText(shown("pret_unitar"));
    findChild<QLineEdit*>("TxtTer")->setText(shown("termen"));
    findChild<QCheckBox*>("CkInreg")->setChecked(shown("inregistrat") == QLatin1String("1"));
    if (c_.side == Side::Order) {
        findChild<QPlainTextEdit*>("TxtReclam")->setPlainText(shown("reclam"));
        for (auto [box, column] : {std::pair{"TxtDesignDataInc", "data_design_inc"}, {"TxtDesignDataSf", "data_design_sf"},
                                   {"TxtProdDataInc", "data_prod_inc"}, {"TxtProdDataSf", "data_prod_sf"},
                                   {"TxtLivData", "data_livrare"}})
            findChild<QLineEdit*>(box)->setText(shown(column));
        findChild<QCheckBox*>("CkValidDes")->setChecked(shown("validare_des") == QLatin1String("1"));
        findChild<QCheckBox*>("CkValidExe")->setChecked(shown("validare_exe") == QLatin1String("1"));
        findChild<QCheckBox*>("CkValidFact")->setChecked(shown("de_facturat") == QLatin1String("D"));
        // After the marks: an order not to be executed shows them done, whatever they hold.
        auto* exec = findChild<QCheckBox*>("CkExec");
        // Only "N" unticks the mark; an empty or missing value means the order is to be executed.
        // Unticking runs CkExec_Click, which sets the design and production marks.
        exec->setChecked(r.value("de_executat").toString().trimmed() != QLatin1String("N"));
        exec->setEnabled(false);
        // The code is shown from the record itself, so a company that is no longer in the list
        // keeps its code in the box and in the next save, while the list shows no choice.
        findChild<QLineEdit*>("TxtSocFact")->setText(r.value("soc_fact").toString().trimmed());
        findChild<QLineEdit*>("TxtPrintBT")->setText(r.value("print_martor").toString().trimmed());
        CmbSocFact->setCurrentIndex(CmbSocFact->findData(r.value("soc_fact").toString().trimmed()));
    }
    // After the term: an order validated without one is told so and shown not validated (its
    // rights say the same); the stored mark changes only when the header is saved.
    findChild<QCheckBox*>("CkValidCom")->setChecked(shown("validare_com") == QLatin1String("1"));
}

// ---- The toolbar ----

void DocumentRegister::TbCom_ButtonClick(const QString& k)
{
    if (k == QLatin1String("Adaugare")) {
        // A new document has nothing stored to delete.
        setButtons(true, false, true);
        // The order counts: the header is cleared first, then the order's defaults are put in,
        // which the clearing would undo. Without loaded_ the next "Salvare" inserts a new
        // document.
        Initializare_campuri();
        Adaugare_initializari();
        forgetDocument();
        widgets::focusForTyping(TxtDataCom);
    } else if (k == QLatin1String("Stergere")) {
        if (!loaded_) return;
        const QString question = c_.deleteQuestion + text("TxtNrCom").trimmed() + QStringLiteral(" din ") +
                                 text("TxtDataCom") + QStringLiteral("?:");
        if (ui::message(question, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) == ui::Answer::Yes)
            Stergere();
        else
            DGCom->clearSelection();  // the document stays shown until its row is chosen again
        setButtons(!client_.isEmpty(), false, false);
    } else if (k == QLatin1String("Salvare")) {
        // The least a document needs: a date, a name other than the "0" put in by the clearing,
        // and a quantity whose leading number is not 0. "1500 buc" passes as 1500.
        if (text("TxtDataCom").isEmpty() || text("TxtDen").trimmed().isEmpty() ||
            text("TxtDen").trimmed() == QLatin1String("0") || core::leadingNumber(text("TxtBuc")) == 0) {
            ui::message(kNullFields, ui::Icon::None, QString(), ui::Buttons::Ok, this);
            return;
        }
        Salvare();
    } else if (k == QLatin1String("Afisare")) {
        // The place in c_.reports selects the request: 0 prints the document itself, 1 lists the
        // client's documents, and any later one lists them by technology. The order of that list
        // must match these branches.
        const int chosen = c_.reports.indexOf(report_);
        if (chosen < 0) return;
        const bool offers = c_.side == Side::Offer;
        if (chosen == 0) {
            // The document loaded, whatever the boxes show since; none loaded: a request without a key.
            reports::FrontSheet r;
            r.kind = offers ? reports::FrontSheet::Kind::Offer : reports::FrontSheet::Kind::Order;
            r.company = scope_.company;
            r.year = scope_.year;
            if (loaded_) {
                r.company = loaded_->key.company;
                r.year = loaded_->key.year;
                r.date = loaded_->key.date;
                r.number = loaded_->key.number;
            }
            report::send(r, this);
            return;
        }
        using Kind = reports::ClientDocuments::Kind;
        reports::ClientDocuments r;
        r.company = scope_.company;
        r.year = scope_.year;
        r.client = client_;
        if (chosen == 1) {
            r.kind = offers ? Kind::Offers : Kind::Orders;
        } else {
            r.kind = offers ? Kind::OffersOfTechnology : Kind::OrdersOfTechnology;
            // The technology is taken from the box as it reads now, whether picked, typed or
            // loaded with the document.
            r.technology = CmbTeh->currentText().trimmed();
        }
        report::send(r, this);
    }
    // "Imprimare" and "Calculator" do nothing.
}

void DocumentRegister::CmbRap_Click()
{
    if (CmbRap->currentText().isEmpty()) return;
    key("Afisare")->setEnabled(true);
    key("Imprimare")->setEnabled(true);
    // Trimmed here and searched for as a whole string by "Afisare", so the entries of c_.reports
    // must have no spaces at their ends.
    report_ = CmbRap->currentText().trimmed();
}

void DocumentRegister::CmdGenerare_Click()
{
    // Filled boxes are not enough: the document must be loaded, because an order is generated from
    // a stored one.
    if (!loaded_ || text("TxtDataCom").trimmed().isEmpty() || text("TxtNrCom").trimmed().isEmpty()) {
        ui::message(c_.unspecified, ui::Icon::Critical, kGenerateTitle, ui::Buttons::Ok, this);
        return;
    }
    // The dialog takes the document from loadedDocument() of the window it is opened over.
    launchers::openOrTell(c_.generateWindow, this);
}

// ---- Saving and deleting ----

void DocumentRegister::Salvare()
{
    // Saves in two ways. A loaded document is updated under its own key, and its date box is not
    // read; a new one needs a valid date and a client first. Everything on screen is converted
    // before the database is touched, so a refused value leaves nothing half stored.
    Header header;
    std::optional<QDate> date;
    try {
        header = headerOnScreen();
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, c_.saveTitle);
        return;
    }
    if (!loaded_) {
        // Checked only for a new document: the date becomes part of its key.
        date = core::parseDate(TxtDataCom->text());
        if (!date) {
            dateBoxLeft(TxtDataCom);
            return;
        }
        if (client_.isEmpty()) {
            ui::message(kNoClient, ui::Icon::Critical, c_.saveTitle, ui::Buttons::Ok, this);
            return;
        }
    }
    Saved saved;
    // Noted now because forgetDocument empties loaded_ before the change is announced, and the
    // announcement must say whether the document is new.
    const bool updated = loaded_.has_value();
    try {
        saved = loaded_ ? updateDocument(db::connection(), c_.side, loaded_->key, loaded_->record, header,
                                         Module1::Utilizator_curent)
                        : insertDocument(db::connection(), c_.side, scope_, *date, client_, Module1::Utilizator_curent, header);
    } catch (const CodingConflict&) {
        ui::message(c_.conflictMessage, ui::Icon::Critical, c_.saveTitle, ui::Buttons::Ok, this);
        return;  // still a new document: the next "Salvare" takes a number afresh
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, c_.saveTitle);
        // The stored document is no longer the one read. With the selection cleared, choosing the
        // row loads its present state.
        if (dynamic_cast<const values::ChangedMeanwhile*>(&e)) DGCom->clearSelection();
        return;  // what was typed stays on screen
    } catch (const db::DbError& e) {
        // For orders the database error is shown first and then the general message; for offers
        // only the general one.
        if (c_.side == Side::Order) Module1::Afisare_eroare(e);
        ui::message(kSaveFailed, ui::Icon::Critical, c_.failTitle, ui::Buttons::Ok, this);
        return;
    }
    // Stored: from here nothing invites a second save of the same document.
    forgetDocument();
    setButtons(!client_.isEmpty(), false, false);
    // Shows the number a new document was given; the final Initializare_campuri empties the box
    // again.
    TxtNrCom->setText(QString::number(saved.key.number));
    documentWritten(saved.key);
    DocumentChange change{c_.side, saved.key, saved.totals};
    change.added = !updated;
    // This register hears it as well: documentChanged reads the grid again there. With loaded_
    // already empty it skips the part that would refresh totals in the header.
    announce(change);
    Initializare_campuri();
}

// Reports the stored document to the contact it was opened from. The contacts window is asked for
// afresh, as it may have been closed since. If it is gone or does not accept the link, the
// document stays stored and the user is told it is not linked.
void DocumentRegister::documentWritten(const DocumentKey& key)
{
    if (!fromContacts_) return;
    frmContacte* contacts = frmContacte::instance();
    const auto document = c_.side == Side::Offer ? crm::contacts::Document::Offer : crm::contacts::Document::Order;
    if (!contacts || !contacts->documentSaved(document, key.number, key.date))
        ui::message(kNotLinked, ui::Icon::Exclamation, c_.saveTitle, ui::Buttons::Ok, this);
}

void DocumentRegister::Stergere()
{
    if (!loaded_) return;  // a cleared header names no document
    // Copied because forgetDocument empties loaded_ and the announcement below still needs the
    // key.
    const DocumentKey key = loaded_->key;
    try {
        // The record as loaded goes along with the key. If the deletion is refused or fails, the
        // document stays loaded and its boxes keep what they show.
        deleteDocument(db::connection(), c_.side, key, loaded_->record, Module1::Utilizator_curent);
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, kDeleteTitle);
        return;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        ui::message(kDeleteFailed, ui::Icon::None, QString(), ui::Buttons::Ok, this);
        return;
    }
    forgetDocument();
    Initializare_campuri();
    // Carries no totals and is marked as deleted. documentChanged then reads the grid again and
    // stays on the same position, which is now held by the following document, or by the last one
    // if the end was deleted.
    announce({c_.side, key, std::nullopt, true});
    setButtons(!client_.isEmpty(), false, false);
}

// ---- Technologies ----

void DocumentRegister::documentChanged(const DocumentChange& change)
{
    // Changes of the other side, another company or another year do not concern this list.
    if (change.side != c_.side || change.key.scope().company != scope_.company || change.key.scope().year != scope_.year)
        return;
    // Only the prices and the technologies are refreshed, so what the user has typed in the other
    // boxes is kept. A technology sheet open over the register reaches the header this way.
    if (loaded_ && loaded_->key == change.key && !change.deleted) {
        try {
            // The totals the write summed, read once; the technology list is theirs too.
            const Totals t = change.totals ? *change.totals
                                           : readTotals(db::connection(), c_.side, change.key,
                                                        core::leadingNumber(text("TxtBuc")));
            // The four prices come from one set of totals, so they agree with each other.
            showTotals(t.price, t.correction, t.final, t.unit);
            showTechnologies(t.technologies);
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    if (change.added || change.deleted) {
        // A new document moves the grid to its row if that row is held; a deletion names no row
        // and keeps the position.
        reloadGrid(change.added ? std::optional(change.key) : std::nullopt);
        return;
    }
    // Changed in place: the pages held are read again, whatever the document's place in the year.
    refreshGrid();
}

void DocumentRegister::linkContact()
{
    // Does nothing without a loaded document, and documentWritten does nothing unless the register
    // was opened from a contact.
    if (loaded_) documentWritten(loaded_->key);
}

void DocumentRegister::setSupport(const QString& support)
{
    // Changes the box only; the value is stored when the header is next saved.
    findChild<QLineEdit*>("TxtSup")->setText(support);
}

void DocumentRegister::setGrossSize(const QString& size)
{
    findChild<QLineEdit*>("TxtDimBrut")->setText(size);
}

void DocumentRegister::CmbTeh_Click()
{
    // A sheet works on a stored document's key, which a document not yet saved does not have.
    if (!loaded_) {
        ui::message(c_.unsavedMessage, ui::Icon::Exclamation, c_.unsavedTitle, ui::Buttons::Ok, this);
        return;
    }
    const Technology* t = technologyNamed(CmbTeh->currentText().trimmed());
    // The name must belong to a known technology and that technology must have a sheet registered.
    // The null test comes first because the second test uses the pointer.
    if (!t || !sheets::find(t->code)) {
        ui::message(QStringLiteral("Fisa tehnologiei \"%1\" nu este disponibila.").arg(CmbTeh->currentText().trimmed()),
                    ui::Icon::Information, QString(), ui::Buttons::Ok, this);
        return;
    }
    openSheet(*t);
}

// Opens the sheet of one technology for the loaded document and waits until it closes. The caller
// must have checked that a document is loaded and that a sheet is registered: neither is tested
// again here.
void DocumentRegister::openSheet(const Technology& t)
{
    // One sheet is kept for each technology code and used again. A QPointer becomes null when its
    // sheet is destroyed, and the next line then makes a new one.
    QPointer<TechnologySheet>& sheet = sheets_[t.code];
    if (!sheet) sheet = (*sheets::find(t.code))(c_.side, *this, this);
    SheetRequest request;
    request.side = c_.side;
    request.technology = &t;
    request.key = loaded_->key;
    request.client = loaded_->record.value("client").toString().trimmed();
    request.header = loaded_->record;
    // Follows the user's right and not the stored mark: whoever may save the sheet gets false
    // here, even for a validated order.
    request.validated = !loaded_->rights.sheetSave;
    request.fromContacts = fromContacts_;
    try {
        request.terms = clientTerms(db::connection(), scope_, clientTypeLetter_, t);
    } catch (const db::DbError& e) {
        // The sheet still opens after a failed read, with the terms at their defaults.
        Module1::Afisare_eroare(e);
    }
    // The request is handed over before the sheet is shown, so a sheet used again does not appear
    // with the former document.
    sheet->present(request);
    ui::modal(*sheet);
    // The document is chosen again from the grid, which the sheet's save put back on its row.
    forgetDocument();
    Initializare_campuri();
    setButtons(!client_.isEmpty(), false, false);
}

// ---- The offer document ----

void DocumentRegister::CmdEmail_Click()
{
    if (!loaded_) return;
    const DocumentKey key = loaded_->key;
    const QString folder = paths::crmFolder(QStringLiteral("Oferte"));
    const QString path = folder + QLatin1Char('/') + offerFileName(key);
    // False means the file already there is attached as it is: the user declined to rewrite it,
    // and nothing is read again for its contents.
    bool make = true;
    if (QFile::exists(path)) {
        if (ui::message(kFileExists, ui::Icon::None, QString(), ui::Buttons::YesNo, this) == ui::Answer::No)
            make = false;
        else if (!QFile::remove(path)) {
            ui::message(QStringLiteral("Eroare: fisierul ") + QDir::toNativeSeparators(path) +
                            QStringLiteral(" nu poate fi rescris."),
                        ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
            return;
        }
    }
    const QString client = loaded_->record.value("client").toString().trimmed();
    std::optional<QString> address;
    try {
        if (make) {
            // A workstation the installer never ran on starts from the program's own template, as
            // an installation does; a template that is there is the shop's and stays as it is.
            QString why;
            if (!paths::makeOwnerOnlyFolder(folder)) why = QStringLiteral("Folderul nu poate fi creat: ") + folder;
            else odt::ensureOfferTemplate(folder, &why);  // says why only when it fails
            // A non-empty text is the sign of failure for both steps above. A folder that cannot
            // be made also skips the template.
            if (!why.isEmpty()) {
                ui::message(QStringLiteral("Eroare: ") + why, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
                return;
            }
            // The template is only read from; the filled copy goes to the offer's own path. The
            // old copy was removed above, so what is there afterwards is from this run.
            const odt::FillResult done = odt::fillAfterFirstColon(
                folder + QLatin1Char('/') + QLatin1String(odt::kOfferTemplateName), path,
                offerLines(db::connection(), key), companyFields(db::connection(), key.company));
            if (!done.ok) {
                ui::message(QStringLiteral("Eroare: ") + done.error, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
                return;
            }
        }
        // Read after the file is written, so a failure here still leaves the offer on disk.
        address = clientAddress(db::connection(), scope_, client);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    // Where the document is, whatever becomes of the mail: a launcher taken for one that started
    // it may still fail afterwards, and the document is then sent by hand.
    const QString written = QStringLiteral("Oferta a fost scrisa in ") + QDir::toNativeSeparators(path);
    // No stored address and a badly formed one are treated alike: no mail is started, but the
    // message still says where the offer lies.
    if (!address || !isAddress(*address)) {
        ui::message(kNoAddress + QLatin1Char('\n') + written, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return;
    }
    mail::Message m;
    m.to = *address;
    // Offer number 15 gives a subject that starts with "oferta_15_", followed by the date.
    m.subject = QStringLiteral("oferta_%1_%2").arg(key.number).arg(core::dateToText(key.date));
    m.attachment = path;
    Module1::Mail_catre = m.to;
    // Emptied so that the copies of an earlier mail are not left beside this recipient.
    Module1::Mail_cc.clear();
    Module1::Mail_bcc.clear();
    Module1::Mail_subiect = m.subject;
    if (mail::compose(m, this))
        ui::message(written, ui::Icon::Information, QString(), ui::Buttons::Ok, this);
    else
        ui::message(mail::kNoMailProgram + QLatin1Char('\n') + written, ui::Icon::Exclamation, QString(),
                    ui::Buttons::Ok, this);
}

// ---- Settings and closing ----

void DocumentRegister::Setari_Click()
{
    frmCSetari dialog(this, this);
    ui::modal(dialog);
    // A company or year chosen there is what this register lists from now on; a register opened
    // from a contact stays on the contact's.
    if (fromContacts_) return;
    masters::loadWorkingScope(false, scope_.year);
    const Scope chosen{Module1::Societate_curenta, Module1::Ex_fin_curent};
    // chooseScope clears the header and forgets the loaded document, so it runs only if the
    // company or the year really changed. Otherwise the document and the typed values stay.
    if (chosen.company != scope_.company || chosen.year != scope_.year) chooseScope(chosen);
    else setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40, c_.title, 100, scope_.year));
}

}  // namespace documents
