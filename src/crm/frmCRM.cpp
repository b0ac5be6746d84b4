/*
 * Builds the CRM main window: launcher buttons that open other windows, and a view area where six
 * lists share one spot. Form_Load turns the user's access code into a role that enables or
 * disables the buttons. A view button shows its frame, empties the list, reads the user's working
 * company and year into Module1's globals and loads a query into the frame's model; a click on a
 * sortable header reorders the rows. The finished orders also carry ticks, which are written back
 * when their frame is left through its exit button.
 */
#include "crm/frmCRM.h"

#include "core/Dates.h"
#include "core/Session.h"
#include "masters/MasterWindow.h"
#include "masters/frmAgenti.h"
#include "masters/frmFurnizori.h"
#include "masters/frmGeneral.h"
#include "platform/BusyCursor.h"
#include "platform/Dialect.h"
#include "platform/Lists.h"
#include "platform/MenuEntry.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleWindow.h"
#include "schema/Accounts.h"
#include "shell/Launchers.h"
#include "shell/RightsNotice.h"
#include "shell/frmDespre.h"
#include "widgets/ErrorBox.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace crm::views;

namespace {

// The object name is more than a label: Form_Load and applyRights look the launchers up by it with
// findChild. A launcher renamed at its call must be renamed in allButtons() too, since a name that
// is not found is passed over without a message.
QPushButton* addButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* titleLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    // The size follows the font the label starts with, so a 10 point font gives a 12 point title.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

// The parent given here is provisional: makeView moves the box into the frame of its view.
QLineEdit* periodBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);  // shown only, never read back
    e->setMinimumWidth(190);
    return e;
}

}  // namespace

// The order of construction matters. The view area must exist before the titles and period boxes,
// which are created in it, and makeView must have filled each View before its list is connected or
// its frame stacked. Rights and rows are left to Form_Load and the view buttons.
frmCRM::frmCRM(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmCRM"));
    setWindowTitle(QStringLiteral("CRM") + QString(21, ' ') + QStringLiteral("Managementul relatiilor cu clientii"));

    auto* central = new QWidget(this);

    // Launchers
    struct Launcher {
        const char* name;
        const char* caption;
        void (frmCRM::*slot)();
    };
    // The order of a table is the order on screen. To add a launcher, add a row here and a slot;
    // its name must also be in allButtons() if the user's role is to govern it, because
    // applyRights touches no other button.
    const Launcher updates[] = {
        {"CmdGeneral", "Date generale", &frmCRM::CmdGeneral_Click},
        {"CmdAgenti", "Utilizatori", &frmCRM::CmdAgenti_Click},
        {"CmdProspecti", "Prospecti", &frmCRM::CmdProspecti_Click},
        {"CmdContacteProspecti", "Contacte prospecti", &frmCRM::CmdContacteProspecti_Click},
        {"CmdClienti", "Clienti", &frmCRM::CmdClienti_Click},
        {"CmdContacte", "Contacte clienti", &frmCRM::CmdContacte_Click},
        {"CmdFurnizori", "Furnizori", &frmCRM::CmdFurnizori_Click},
        {"CmdOferte", "Oferte", &frmCRM::CmdOferte_Click},
        {"CmdComenzi", "Comenzi", &frmCRM::CmdComenzi_Click},
        {"CmdUrmComenzi", "Facturare comenzi", &frmCRM::CmdUrmComenzi_Click},
        {"CmdFacturare", "Tiparire facturi", &frmCRM::CmdFacturare_Click},
        {"CmdUrmFacturi", "Plati", &frmCRM::CmdUrmFacturi_Click},
        {"CmdComision", "Calcul comision agenti", &frmCRM::CmdComision_Click},
    };
    const Launcher reports[] = {
        {"CmdRapClienti", "Clienti / Prospecti", &frmCRM::CmdRapClienti_Click},
        {"CmdIstoric", "Istoric contacte", &frmCRM::CmdIstoric_Click},
        {"CmdActivitate", "Activitate agenti", &frmCRM::CmdActivitate_Click},
        {"CmdProfit", "Profit societate (calcul)", &frmCRM::CmdProfit_Click},
        {"CmdProfitDetaliu", "Profit detaliat (lunar)", &frmCRM::CmdProfitDetaliu_Click},
    };
    const Launcher viewRow1[] = {
        {"CmdAlocare", "Alocare clienti", &frmCRM::CmdAlocare_Click},
        {"CmdTermCon", "Termene scadente contacte", &frmCRM::CmdTermCon_Click},
        {"CmdTermCom", "Termene scadente comenzi", &frmCRM::CmdTermCom_Click},
        {"CmdTermFact", "Termene scadente facturi", &frmCRM::CmdTermFact_Click},
        {"CmdStadiuCom", "Stadiu executie comenzi", &frmCRM::CmdStadiuCom_Click},
        {"CmdComenziTerminate", "Comenzi terminate nefacturate", &frmCRM::CmdComenziTerminate_Click},
        {"CmdFactNeicasate", "Facturi neincasate", &frmCRM::CmdFactNeicasate_Click},
    };
    const Launcher viewRow2[] = {
        {"CmdAlocareProspecti", "Alocare prospecti", &frmCRM::CmdAlocareProspecti_Click},
        {"CmdProspectiNefinalizati", "Prospecti nefinalizati", &frmCRM::CmdProspectiNefinalizati_Click},
        {"CmdIntalniriNefinalizate", "Clienti fara comenzi", &frmCRM::CmdIntalniriNefinalizate_Click},
        {"CmdSituatieClient", "Situatie clienti", &frmCRM::CmdSituatieClient_Click},
    };
    auto make = [this](QWidget* parent, const Launcher& l) {
        QPushButton* b = addButton(parent, l.name, QString::fromUtf8(l.caption));
        // Connecting copies the slot pointer and addButton copies the strings, so nothing refers
        // to the local tables once the constructor has returned.
        connect(b, &QPushButton::clicked, this, l.slot);
        return b;
    };

    auto* Frame1 = new QGroupBox(QStringLiteral("  Actualizari informatii  "), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* updatesLayout = new QVBoxLayout(Frame1);
    for (const Launcher& l : updates) updatesLayout->addWidget(make(Frame1, l));

    auto* Frame2 = new QGroupBox(QStringLiteral("  Raportari  "), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* reportsLayout = new QVBoxLayout(Frame2);
    for (const Launcher& l : reports) reportsLayout->addWidget(make(Frame2, l));
    // The search from the window succeeds because the central widget is already its child,
    // although setCentralWidget comes later. The button stays disabled until applyRights sets its
    // state from the role.
    findChild<QPushButton*>(QStringLiteral("CmdProfitDetaliu"))->setEnabled(false);  // only a supervisor's

    auto* Frame3 = new QGroupBox(QStringLiteral("  Atentionari / Vizualizari  "), central);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* viewButtons = new QGroupBox(Frame3);
    viewButtons->setObjectName(QStringLiteral("Frame4"));
    auto* buttonsGrid = new QGridLayout(viewButtons);
    // Four to a row, so the window fits a common screen; the second group starts a row of its own.
    constexpr int perRow = 4;
    int at = 0;
    // The comma operator places the button before the counter moves on, so cell and count agree:
    // button 5 has at = 5 and lands in row 1, column 1.
    for (const Launcher& l : viewRow1) buttonsGrid->addWidget(make(viewButtons, l), at / perRow, at % perRow), ++at;
    // Rounds up to the next multiple of four. Seven buttons before give (7 + 3) / 4 * 4 = 8, so
    // the second group starts in row 2; a full row is not followed by an empty one, as 8 stays 8.
    at = (at + perRow - 1) / perRow * perRow;
    for (const Launcher& l : viewRow2) buttonsGrid->addWidget(make(viewButtons, l), at / perRow, at % perRow), ++at;

    // The view area: the frames lie one upon another; the one shown last is on top.
    auto* viewArea = new QWidget(Frame3);
    viewArea->setObjectName(QStringLiteral("ViewArea"));
    auto* stack = new QGridLayout(viewArea);
    stack->setContentsMargins(0, 0, 0, 0);

    // Kept as a member, unlike the other titles, because loadAllocation rewrites it for clients or
    // prospects.
    Label5 = titleLabel(viewArea, "Label5", QStringLiteral("Alocare firme"));
    alocare_ = makeView("FrameAlocare", "LVAlocare", "CmdSfAlocare", Label5, nullptr, QString(),
                        &frmCRM::CmdSfAlocare_Click);
    TxtDataCon = periodBox(viewArea, "TxtDataCon");
    // The one period box that accepts typing. What is typed does not reach a query, as the period
    // is worked out from the user's settings; the event filter installed next replaces the text
    // with today's date when the focus leaves.
    TxtDataCon->setReadOnly(false);
    TxtDataCon->installEventFilter(this);
    contacte_ = makeView("FrameContacte", "LVContacte", "CmdSfContacte",
                         titleLabel(viewArea, "LblContacte", QStringLiteral("Termene scadente contacte")), TxtDataCon,
                         QStringLiteral("Perioada scadenta:"), &frmCRM::CmdSfContacte_Click);
    TxtDataCom = periodBox(viewArea, "TxtDataCom");
    comenzi_ = makeView("FrameComenzi", "LVComenzi", "CmdSfComenzi",
                        titleLabel(viewArea, "LblComenzi", QStringLiteral("Termene scadente comenzi")), TxtDataCom,
                        QStringLiteral("Perioada scadenta:"), &frmCRM::CmdSfComenzi_Click);
    TxtDataFact = periodBox(viewArea, "TxtDataFact");
    facturi_ = makeView("FrameFacturi", "LVFacturi", "CmdSfFacturi",
                        titleLabel(viewArea, "LblFacturi", QStringLiteral("Termene scadente facturi")), TxtDataFact,
                        QStringLiteral("Perioada scadenta:"), &frmCRM::CmdSfFacturi_Click);
    TxtDataStadiuCom = periodBox(viewArea, "TxtDataStadiuCom");
    stadiu_ = makeView("FrameStadiuCom", "LVStadiuCom", "CmdSfStadiuCom",
                       titleLabel(viewArea, "LblStadiuCom", QStringLiteral("Stadiul executiei lucrarilor")),
                       TxtDataStadiuCom, QStringLiteral("Perioada scadenta:"), &frmCRM::CmdSfStadiuCom_Click);
    TxtDataComNefact = periodBox(viewArea, "TxtDataComNefact");
    comNefact_ = makeView("FrameComNefact", "LVComNefact", "CmdSfComNefact",
                          titleLabel(viewArea, "LblComNefact", QStringLiteral("Comenzi terminate nefacturate")),
                          TxtDataComNefact, QStringLiteral("Perioada curenta:"), &frmCRM::CmdSfComNefact_Click);
    {
        // The finished orders' instruction and filter, above their list.
        auto* box = static_cast<QVBoxLayout*>(comNefact_.frame->layout());
        auto* instruction = new QLabel(QStringLiteral("Bifati comenzile care pot fi facturate!"), comNefact_.frame);
        instruction->setObjectName(QStringLiteral("LblBifati"));
        auto* filters = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        const char* captions[] = {"Nebifate", "Bifate", "Toate"};
        for (int i = 0; i < 3; ++i) {
            OptCom[i] = new QRadioButton(QLatin1String(captions[i]), comNefact_.frame);
            OptCom[i]->setObjectName(QStringLiteral("OptCom_%1").arg(i));
            group->addButton(OptCom[i], i);
            filters->addWidget(OptCom[i]);
            // The clicked signal comes from the user's click and not from setChecked, so choosing
            // the default option below does not start a query while the window is still being
            // built.
            connect(OptCom[i], &QRadioButton::clicked, this, [this, i] { OptCom_Click(i); });
        }
        filters->addStretch();
        OptCom[0]->setChecked(true);
        // These indexes count the rows makeView has put into the frame's box, so a row added or
        // removed there shifts them. The cast to QVBoxLayout above rests on makeView as well.
        box->insertWidget(2, instruction);
        box->insertLayout(3, filters);
    }
    // All six frames go into the same grid cell, which is why showFrame has to raise the one
    // wanted.
    for (View* v : {&alocare_, &contacte_, &comenzi_, &facturi_, &stadiu_, &comNefact_})
        stack->addWidget(v->frame, 0, 0);

    connect(alocare_.list->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmCRM::LVAlocare_ColumnClick);
    connect(contacte_.list->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmCRM::LVContacte_ColumnClick);
    connect(comNefact_.list->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmCRM::LVComNefact_ColumnClick);
    connect(stadiu_.list->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmCRM::LVStadiuCom_ColumnClick);
    // These two keep the order of their query.
    comenzi_.list->horizontalHeader()->setSectionsClickable(false);
    // Neither list has a column slot, so the sort in its View stays as it was built and is passed
    // unchanged to each load.
    facturi_.list->horizontalHeader()->setSectionsClickable(false);

    auto* right = new QVBoxLayout(Frame3);
    right->addWidget(viewButtons);
    right->addWidget(viewArea, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    left->addStretch();

    auto* layout = new QHBoxLayout(central);
    layout->addLayout(left);
    layout->addWidget(Frame3, 1);
    setCentralWidget(central);
    resize(1150, 700);

    ui::menuEntry(menuBar(), QStringLiteral("Setari     "), this, &frmCRM::Setari_Click);
    QMenu* Ajutor = menuBar()->addMenu(QStringLiteral("Ajutor     "));
    Ajutor->setObjectName(QStringLiteral("Ajutor"));
    QAction* Manual = Ajutor->addAction(QStringLiteral("Manual"));
    Manual->setObjectName(QStringLiteral("Manual"));
    connect(Manual, &QAction::triggered, this, &frmCRM::Manual_Click);
    Ajutor->addSeparator()->setObjectName(QStringLiteral("linie"));
    QAction* Despre = Ajutor->addAction(QStringLiteral("Despre Kavro"));
    Despre->setObjectName(QStringLiteral("Despre"));
    connect(Despre, &QAction::triggered, this, &frmCRM::Despre_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmCRM::Iesire_Click);
}

// Assembles one view: a head with the title and, if given, the period box, then the list, then the
// exit button. The frame takes the place of the title's parent, so the title must have been
// created in the view area; title and period box then move into the frame. Qt's parent tree owns
// the widgets and the model, and the returned View merely points to them, so copying it is
// harmless.
frmCRM::View frmCRM::makeView(const char* frame, const char* list, const char* exit, QLabel* title,
                              QLineEdit* period, const QString& periodLabel, void (frmCRM::*exitSlot)())
{
    View v;
    v.frame = new QFrame(title->parentWidget());
    v.frame->setObjectName(QLatin1String(frame));
    v.frame->setFrameShape(QFrame::StyledPanel);
    v.frame->setAutoFillBackground(true);  // covers the views below it
    // An explicit hide keeps the frame from appearing together with the window; it stays out of
    // sight until showFrame.
    v.frame->hide();
    title->setParent(v.frame);

    auto* head = new QHBoxLayout;
    head->addWidget(title);
    head->addStretch();
    if (period) {
        period->setParent(v.frame);
        auto* label = new QLabel(periodLabel, v.frame);
        label->setObjectName(QLatin1String(frame) + QStringLiteral("_Perioada"));
        label->setBuddy(period);
        head->addWidget(label);
        head->addWidget(period);
    }

    v.model = new ViewModel(v.frame);
    // Covers the read errors the model reports by signal. Those thrown by load and reorder are
    // caught where these are called, and both ways end in the same error box.
    connect(v.model, &ViewModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    v.list = ui::makeGrid(v.frame, QLatin1String(list), title->text(), v.model);
    v.list->horizontalHeader()->setStretchLastSection(true);

    QPushButton* quit = addButton(v.frame, exit, QStringLiteral("Iesire"));
    // The slot differs by view: five just hide their frame, while that of the finished orders
    // first stores the ticks.
    connect(quit, &QPushButton::clicked, this, exitSlot);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(quit);

    auto* box = new QVBoxLayout(v.frame);
    box->addLayout(head);
    box->addWidget(v.list, 1);
    box->addLayout(foot);
    return v;
}

frmCRM* frmCRM::showSingle()
{
    return ui::showSingle<frmCRM>();
}

void frmCRM::Form_Load()
{
    using namespace Module1;
    Forma_curenta = QStringLiteral("CRM");
    // The frames are hidden from construction, so this matters when the window is loaded again
    // with views still open.
    for (View* v : {&alocare_, &contacte_, &comenzi_, &facturi_, &stadiu_, &comNefact_}) v->frame->hide();

    std::optional<QString> code;
    // Tells a failed read apart from a user who has no code, since both leave the code empty.
    // After a failure the error has already been shown, and the notice below, which explains the
    // disabled buttons by the access code, is left out.
    bool read = true;
    try {
        code = accounts::accessCode(db::connection(), Utilizator_curent);
    } catch (const db::DbError& e) {
        read = false;
        Afisare_eroare(e);  // rights that cannot be read are the least rights
    }
    if (code) Acces_utilizator = *code;
    applyRights(crmRole(Utilizator_curent, code));
    if (read) {
        QStringList off;
        // Reads the state applyRights has just set, so it must come after that call; earlier it
        // would report the buttons of the former state.
        for (const QString& name : allButtons())
            if (auto* b = findChild<QPushButton*>(name); b && !b->isEnabled()) off << rightsnotice::command(b);
        rightsnotice::tell(this, rightsnotice::byAccessCode(Utilizator_curent, code), off);
    }

    Imprimanta_portret = settings::read(QStringLiteral("ImprimP"));
    Imprimanta_vedere = settings::read(QStringLiteral("ImprimL"));
}

// Sets both states for each button found, enabled as well as disabled, so a second call with a
// wider role gives back what a narrower one had taken.
void frmCRM::applyRights(CrmRole role)
{
    const QStringList off = disabledButtons(role);
    for (const QString& name : allButtons())
        if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(!off.contains(name));
}

// ---- Launchers ----

void frmCRM::open(const char* window)
{
    // Opens a window by its name through the launchers. The three master windows below are opened
    // by their type instead.
    launchers::openOrTell(QLatin1String(window), this);
}

void frmCRM::CmdGeneral_Click()
{
    masters::MasterWindow::showSingle<frmGeneral>();
}

void frmCRM::CmdAgenti_Click()
{
    masters::MasterWindow::showSingle<frmAgenti>();
}

void frmCRM::CmdFurnizori_Click()
{
    masters::MasterWindow::showSingle<frmFurnizori>();
}

void frmCRM::CmdProspecti_Click() { open("frmProspecti"); }
void frmCRM::CmdContacteProspecti_Click() { open("frmContacte_prospecti"); }
void frmCRM::CmdClienti_Click() { open("frmClienti"); }
void frmCRM::CmdContacte_Click() { open("frmContacte"); }

void frmCRM::CmdOferte_Click()
{
    // Set before the window is opened, so the global already names the caller while that window
    // loads.
    Module1::Apelant_oferte = QStringLiteral("CRM");
    open("frmOferte");
}

void frmCRM::CmdComenzi_Click()
{
    Module1::Apelant_comenzi = QStringLiteral("CRM");
    open("frmComenzi");
}

void frmCRM::CmdUrmComenzi_Click() { open("frmUrmComenzi"); }
void frmCRM::CmdFacturare_Click() { open("frmFacturare"); }
void frmCRM::CmdUrmFacturi_Click() { open("frmUrmFacturi"); }
void frmCRM::CmdComision_Click() { open("frmComision_comenzi"); }
void frmCRM::CmdRapClienti_Click() { open("formRap_Clienti"); }
void frmCRM::CmdIstoric_Click() { open("formRap_Contacte"); }
void frmCRM::CmdActivitate_Click() { open("formRap_Agenti"); }

void frmCRM::CmdProfit_Click()
{
    // Depends on the access code Form_Load has stored: "S" opens formRap_Profit1, any other value
    // formRap_Profit.
    open(Module1::Acces_utilizator == QLatin1String("S") ? "formRap_Profit1" : "formRap_Profit");
}

void frmCRM::CmdProfitDetaliu_Click() { open("formRap_Profit_lunar"); }
void frmCRM::CmdFactNeicasate_Click() { open("frmFactNeincasate"); }
void frmCRM::CmdIntalniriNefinalizate_Click() { open("frmIntalniriNefinalizate"); }
void frmCRM::CmdProspectiNefinalizati_Click() { open("frmProspectiNefinalizati"); }

void frmCRM::CmdSituatieClient_Click()
{
    Module1::Client_curent.clear();  // the user chooses the client in the statement
    open("frmSituatie_clienti");
}

// ---- Menus ----

void frmCRM::Setari_Click()
{
    launchers::open(QStringLiteral("frmCSetari"), this);
}

void frmCRM::Manual_Click()
{
    const QString manual = paths::programFolder() + QStringLiteral("/CRM.hlp");
    // The file is tried only if it exists; a missing manual and one the system cannot open end in
    // the same message, which names the path.
    if (!QFileInfo::exists(manual) || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ui::message(QStringLiteral("Manualul nu poate fi deschis: ") + manual, ui::Icon::Exclamation);
}

void frmCRM::Despre_Click()
{
    frmDespre box(this);
    ui::modal(box);
}

// ---- Views ----

void frmCRM::showFrame(View& v)
{
    // The other views are not hidden. If the contacts are open and the orders are shown over them,
    // leaving the orders uncovers the contacts again, with the rows they had.
    v.frame->show();
    v.frame->raise();
}

// One frame serves both kinds. The old rows and the global company and year are cleared before
// anything is read, so if the settings cannot be read, neither the rows of the other kind nor a
// former company remain behind the error.
void frmCRM::loadAllocation(crm::Kind kind)
{
    using namespace Module1;
    BusyCursor busy;
    showFrame(alocare_);
    Label5->setText(kind == crm::Kind::Client ? QStringLiteral("Alocare clienti") : QStringLiteral("Alocare prospecti"));
    alocare_.model->clearRows();
    Societate_curenta.clear();
    Ex_fin_curent.clear();
    try {
        QSqlDatabase conn = db::connection();
        const WorkingSettings s = loadWorkingSettings(conn, Utilizator_curent);
        Societate_curenta = s.scope.company;
        Ex_fin_curent = s.scope.year;
        // The sort belongs to the frame and outlives the load: an order clicked for the clients is
        // also applied when the prospects are shown. The query is built for the engine of this
        // connection.
        alocare_.model->load(conn, allocation(kind, s.scope, db::dialect::engineOf(conn)), alocare_.sort);
        ui::fitColumns(alocare_.list);
    } catch (const db::DbError& e) {
        Afisare_eroare(e);
    }
}

void frmCRM::CmdAlocare_Click() { loadAllocation(crm::Kind::Client); }
void frmCRM::CmdAlocareProspecti_Click() { loadAllocation(crm::Kind::Prospect); }
void frmCRM::CmdSfAlocare_Click() { alocare_.frame->hide(); }

// The shared path of the four deadline views, which differ in frame, period box and query
// function. The settings come first because the rest depends on them: their days give the date
// window, their scope the marks, and all three go into the query.
void frmCRM::loadDeadlineView(View& v, QLineEdit* period, DeadlineQuery makeQuery, bool busy)
{
    using namespace Module1;
    std::optional<BusyCursor> cursor;
    // The optional lets the cursor last to the end of the function when it is wanted, and not
    // exist at all when it is not, as for the contacts.
    if (busy) cursor.emplace();
    showFrame(v);
    // Taken once, so the window and the rows are worked out for the same day even if midnight
    // passes during the load.
    const QDate today = QDate::currentDate();
    period->setText(core::dateToText(today));
    v.model->clearRows();
    Societate_curenta.clear();
    Ex_fin_curent.clear();
    try {
        QSqlDatabase conn = db::connection();
        const WorkingSettings s = loadWorkingSettings(conn, Utilizator_curent);
        Societate_curenta = s.scope.company;
        Ex_fin_curent = s.scope.year;
        const DateWindow window = deadlineWindow(s.days, today);
        // Replaces today's date, which stands in the box until the settings are read and remains
        // there if that read fails.
        period->setText(window.text());
        const MarkFilter marks = loadMarks(conn, s.scope, Utilizator_curent);
        v.model->load(conn, makeQuery(s.scope, marks, window), v.sort, today);
        ui::fitColumns(v.list);
    } catch (const db::DbError& e) {
        Afisare_eroare(e);
    }
}

void frmCRM::CmdTermCon_Click() { loadDeadlineView(contacte_, TxtDataCon, &contactDeadlines, false); }
void frmCRM::CmdTermCom_Click() { loadDeadlineView(comenzi_, TxtDataCom, &orderDeadlines, true); }
void frmCRM::CmdTermFact_Click() { loadDeadlineView(facturi_, TxtDataFact, &invoiceDeadlines, true); }
void frmCRM::CmdStadiuCom_Click() { loadDeadlineView(stadiu_, TxtDataStadiuCom, &orderStages, true); }
void frmCRM::CmdSfContacte_Click() { contacte_.frame->hide(); }
void frmCRM::CmdSfComenzi_Click() { comenzi_.frame->hide(); }
void frmCRM::CmdSfFacturi_Click() { facturi_.frame->hide(); }
void frmCRM::CmdSfStadiuCom_Click() { stadiu_.frame->hide(); }

void frmCRM::TxtDataCon_LostFocus()
{
    TxtDataCon->setText(core::dateToText(QDate::currentDate()));
}

bool frmCRM::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the box does. The base class returns false, so the box
    // still gets its focus event and finishes its own handling.
    if (watched == TxtDataCon && event->type() == QEvent::FocusOut) TxtDataCon_LostFocus();
    return QMainWindow::eventFilter(watched, event);
}

// Falls back to the unmarked orders, which covers option 0 and also the case of no option being
// checked.
InvoiceFilter frmCRM::invoiceFilter() const
{
    if (OptCom[1]->isChecked()) return InvoiceFilter::Marked;
    if (OptCom[2]->isChecked()) return InvoiceFilter::All;
    return InvoiceFilter::Unmarked;
}

// Works on comNefactScope_, so CmdComenziTerminate_Click must have set it first. Both callers
// clear the rows beforehand; the user's marks are read anew on each call, and the option checked
// at that moment decides the filter.
void frmCRM::loadFinishedOrders()
{
    try {
        QSqlDatabase conn = db::connection();
        const MarkFilter marks = loadMarks(conn, comNefactScope_, Module1::Utilizator_curent);
        comNefact_.model->load(conn, finishedOrders(comNefactScope_, marks, invoiceFilter()), comNefact_.sort);
        ui::fitColumns(comNefact_.list);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void frmCRM::CmdComenziTerminate_Click()
{
    using namespace Module1;
    BusyCursor busy;
    showFrame(comNefact_);
    comNefact_.model->clearRows();
    Societate_curenta.clear();
    Ex_fin_curent.clear();
    // Emptied before the read, so that after a failure the option buttons cannot bring back the
    // orders of the company shown earlier. The function then returns without loading a list.
    comNefactScope_ = {};
    try {
        const WorkingSettings s = loadWorkingSettings(db::connection(), Utilizator_curent);
        Societate_curenta = s.scope.company;
        Ex_fin_curent = s.scope.year;
        comNefactScope_ = s.scope;
    } catch (const db::DbError& e) {
        Afisare_eroare(e);
        TxtDataComNefact->clear();
        return;
    }
    // Here the period is the working year itself, not a window of dates as in the deadline views.
    TxtDataComNefact->setText(comNefactScope_.year);
    loadFinishedOrders();
}

void frmCRM::OptCom_Click(int)
{
    // The same company the list was shown for, whatever other windows chose since.
    comNefact_.model->clearRows();
    loadFinishedOrders();
}

// Stores the ticks, then closes the view; the order matters, because a frame hidden first would
// hide ticks that could not be stored.
void frmCRM::CmdSfComNefact_Click()
{
    std::vector<std::pair<OrderKey, bool>> marks;
    // Takes just the rows whose tick has changed, and turns the model's row key back into the key
    // of an order.
    for (const ViewModel::ChangedTick& t : comNefact_.model->changedTicks())
        marks.emplace_back(orderKeyOf(t.key), t.ticked);
    try {
        storeInvoiceMarks(db::connection(), marks);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;  // the ticks stay on screen, to be stored again
    }
    comNefact_.frame->hide();
}

void frmCRM::columnClick(View& v, int column)
{
    // The click must be recorded first, since the indicator and the new order are both read from
    // the sort it updates. The sort stays in the View, so the next load of this view keeps the
    // chosen column and direction.
    v.sort.click(column);
    v.list->horizontalHeader()->setSortIndicatorShown(true);
    v.list->horizontalHeader()->setSortIndicator(column, v.sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    try {
        v.model->reorder(db::connection(), v.sort);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// The header's signal carries the column but not the list, so each sortable list has a slot of its
// own that adds its View.
void frmCRM::LVAlocare_ColumnClick(int column) { columnClick(alocare_, column); }
void frmCRM::LVContacte_ColumnClick(int column) { columnClick(contacte_, column); }
void frmCRM::LVComNefact_ColumnClick(int column) { columnClick(comNefact_, column); }
void frmCRM::LVStadiuCom_ColumnClick(int column) { columnClick(stadiu_, column); }
