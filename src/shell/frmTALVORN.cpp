/*
 * Builds the main window, runs the program's start-up and opens the other windows. The constructor
 * lays out controls and menus and touches neither the log-in nor the database; Form_Load does that
 * and tells its caller whether the program goes on. Its order matters: the lock against a second
 * copy comes before the log-in, the log-in before the rights, and the server check before the
 * window is shown, with the work on the schema after that. Most click slots just pass a window's
 * name to launchers, so those windows' headers are not needed here.
 */
#include "shell/frmTALVORN.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/MenuEntry.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SingleInstance.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/ServerRules.h"
#include "schema/Upgrade.h"
#include "shell/Launchers.h"
#include "shell/Module1.h"
#include "shell/Rights.h"
#include "shell/RightsNotice.h"
#include "shell/frmDespre.h"
#include "shell/frmLogin.h"
#include "widgets/ErrorBox.h"

#include <QAction>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* moduleButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(190, 90);
    QFont f = b->font();
    // The size is scaled from the button's own font, so it follows the platform's setting: 10
    // points become 15.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    b->setFont(f);
    return b;
}

}  // namespace

frmTALVORN::frmTALVORN(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmTALVORN"));
    setWindowTitle(QStringLiteral("Kavro"));

    auto* central = new QWidget(this);
    auto* Label1 = label(central, "Label1", QStringLiteral("Kavro  v2"));
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    Label1->setFont(big);
    auto* Label6 = label(central, "Label6", QStringLiteral(" productie publicitara"));
    QFont sub = Label6->font();
    sub.setPointSizeF(sub.pointSizeF() * 1.3);
    sub.setItalic(true);
    Label6->setFont(sub);

    CmdCRM = moduleButton(central, "CmdCRM", QStringLiteral("  CRM"));
    CmdPROD = moduleButton(central, "CmdPROD", QStringLiteral("        PARAMETRI"));
    CmdEXEC = moduleButton(central, "CmdEXEC", QStringLiteral("        EXECUTIE"));
    auto* Label2 = label(central, "Label2", QStringLiteral("Managementul relatiilor cu clientii"));
    auto* Label3 = label(central, "Label3", QStringLiteral("Parametri pentru calculul comenzilor"));
    auto* Label5 = label(central, "Label5", QStringLiteral("Urmarirea executiei comenzilor"));
    LblAct = label(central, "LblAct", QString());
    auto* Label4 = label(central, "Label4", QStringLiteral("Kavro - gestiunea productiei publicitare"));

    auto* modules = new QGridLayout;
    modules->setHorizontalSpacing(24);
    int col = 0;
    // Each pass fills one column, the button in row 0 and its caption in row 1, and col moves on
    // only with the second call. The first pair spells out its type because the braces of the
    // other two take theirs from it.
    for (auto [button, caption] : {std::pair{CmdCRM, Label2}, {CmdPROD, Label3}, {CmdEXEC, Label5}}) {
        modules->addWidget(button, 0, col);
        caption->setAlignment(Qt::AlignHCenter);
        caption->setWordWrap(true);
        modules->addWidget(caption, 1, col++);
    }
    auto* footer = new QHBoxLayout;
    footer->addWidget(Label4);
    footer->addStretch();
    footer->addWidget(LblAct);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(28, 20, 28, 12);
    layout->addWidget(Label1);
    layout->addWidget(Label6);
    layout->addSpacing(28);
    layout->addLayout(modules);
    layout->addStretch();
    layout->addLayout(footer);
    setCentralWidget(central);
    resize(780, 430);

    connect(CmdCRM, &QPushButton::clicked, this, &frmTALVORN::CmdCRM_Click);
    connect(CmdPROD, &QPushButton::clicked, this, &frmTALVORN::CmdPROD_Click);
    connect(CmdEXEC, &QPushButton::clicked, this, &frmTALVORN::CmdEXEC_Click);

    QMenu* Utilitare = menuBar()->addMenu(QStringLiteral("Utilitare   "));
    Utilitare->setObjectName(QStringLiteral("Utilitare"));
    // This action, Salvare and Restaurare are kept in members because applyRights switches them on
    // and off. The actions of the other items are left to the menu, which owns them.
    Admin = addMenuItem(Utilitare, "Admin", QStringLiteral("Administrare utilizatori"),
                        &frmTALVORN::Admin_Click);
    addMenuItem(Utilitare, "Imprimanta", QStringLiteral("Alegere imprimanta"),
                &frmTALVORN::Imprimanta_Click);
    // Until the module windows that open them arrive, the settings are reached from here.
    addMenuItem(Utilitare, "SetariCRM", QStringLiteral("Setari CRM"), &frmTALVORN::SetariCRM_Click);
    addMenuItem(Utilitare, "SetariPROD", QStringLiteral("Setari productie"), &frmTALVORN::SetariPROD_Click);
    Salvare = addMenuItem(Utilitare, "Salvare", QStringLiteral("Salvare date"),
                          &frmTALVORN::Salvare_Click);
    Restaurare = addMenuItem(Utilitare, "Restaurare", QStringLiteral("Restaurare date"),
                             &frmTALVORN::Restaurare_Click);
    addMenuItem(Utilitare, "Intretinere", QStringLiteral("Intretinere tabele de lucru"),
                &frmTALVORN::Intretinere_Click);
    Utilitare->addSeparator()->setObjectName(QStringLiteral("linie0"));
    addMenuItem(Utilitare, "Actualizare_baza", QStringLiteral("Actualizare baza de date"),
                &frmTALVORN::Actualizare_baza_Click);
    Utilitare->addSeparator()->setObjectName(QStringLiteral("linie"));
    addMenuItem(Utilitare, "Inceput_an", QStringLiteral("Inceput an"), &frmTALVORN::Inceput_an_Click);

    QMenu* Ajutor = menuBar()->addMenu(QStringLiteral("Ajutor   "));
    Ajutor->setObjectName(QStringLiteral("Ajutor"));
    addMenuItem(Ajutor, "Manual", QStringLiteral("Manual"), &frmTALVORN::Manual_Click);
    Ajutor->addSeparator()->setObjectName(QStringLiteral("nimic1"));
    addMenuItem(Ajutor, "Despre", QStringLiteral("Despre Kavro"), &frmTALVORN::Despre_Click);
    Ajutor->addSeparator()->setObjectName(QStringLiteral("nimic2"));
    addMenuItem(Ajutor, "Actualizare", QStringLiteral("Actualizari Kavro"),
                &frmTALVORN::Actualizare_Click);

    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmTALVORN::Iesire_Click);
}

frmTALVORN::~frmTALVORN()
{
    // Form_Load creates this object, and it must outlast that call so that the lock is held while
    // the window exists. If Form_Load never ran the pointer is still null, which delete accepts.
    delete instance_;
}

QAction* frmTALVORN::addMenuItem(QMenu* menu, const char* name, const QString& caption,
                                 void (frmTALVORN::*slot)())
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // The slot type takes no arguments, so the checked state that triggered carries is dropped. A
    // slot with parameters would not fit this helper.
    connect(a, &QAction::triggered, this, slot);
    return a;
}

namespace {

// Tables, columns and indexes of the catalogue added since the database reached the level (and ADMIN's
// rights row): made here on the embedded database, which the client upgrades itself. A server
// prepared by a newer program (`newerServer`, as serverReady found it) is told: this workstation's
// program is behind, not the server, and the user may go on.
void checkCatalogue(bool newerServer)
{
    // A database error in one of these steps is shown and skips the steps after it, but does not
    // stop the start-up, as the function reports nothing back.
    try {
        QSqlDatabase conn = db::connection();
        if (!schema::upgradesInTheClient(conn)) {
            if (newerServer) ui::message(schema::serverrules::kProgramOlderThanServer, ui::Icon::Exclamation);
            return;
        }
        // An ADMIN made without his rights row gets it here.
        if (db::dialect::tableExists(conn, QStringLiteral("Drepturi_acces"))) accounts::ensureAdministratorRight(conn);
        // The level is read after the rights row was seen to, so ADMIN gets that row even on a
        // database whose level is still too low for the step below. A database of unknown level
        // goes on to ensureCatalogue.
        const schema::StoredLevel stored = schema::storedLevel(conn);
        if (stored.known && stored.level < schema::kLevel) return;  // the upgrade comes first
        schema::ensureCatalogue(conn);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// On a server the installer alone brings the tables and the server's rules to what the program
// needs. Until it has, the user is told so and the program closes: a save on older tables fails,
// and on older rules it may be left half done (an invoice's new date whose lines those rules do
// not move). A missing index only slows the windows down. ADMIN is not held to the companies'
// level, as on the embedded database he is not sent to the upgrade. False when the program closes;
// `newerServer` is set when the server's rules are a newer program's.
bool serverReady(bool admin, bool& newerServer)
{
    // A database error is shown and then falls through to the final return, so a failed read by
    // itself does not close the program.
    try {
        QSqlDatabase conn = db::connection();
        // The embedded database needs no installer. newerServer is not touched on this path and
        // keeps the value the caller gave it.
        if (schema::upgradesInTheClient(conn)) return true;
        const schema::StoredLevel stored = schema::storedLevel(conn);
        // The level comes first because its message can name the level found. ADMIN passes this
        // test, but the tests of tables and rules below apply to him too.
        if (!admin && stored.known && stored.level < schema::kLevel) {
            ui::message(schema::installerNeededText(stored.level), ui::Icon::Exclamation);
            return false;
        }
        // The age of the rules has three outcomes here: older rules close the program, newer ones
        // set the flag and let it go on, and the rest go on without a word. Missing tables that
        // need the installer close it whatever the age of the rules.
        const schema::serverrules::RulesAge rules = schema::serverrules::rulesAge(conn);
        newerServer = rules == schema::serverrules::RulesAge::Newer;
        if (schema::missingFromCatalogue(conn).needsInstaller() || rules == schema::serverrules::RulesAge::Older) {
            ui::message(schema::installerNeededForTablesText(), ui::Icon::Exclamation);
            return false;
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    return true;
}

}  // namespace

bool frmTALVORN::Form_Load()
{
    using namespace Module1;
    // The lock is tried before anything else, so a second copy ends with a message before it asks
    // for a log-in or opens the database. The object is stored in the member first, which lets the
    // destructor delete it when acquire fails as well.
    instance_ = new SingleInstance(instanceKey);
    if (!instance_->acquire()) {
        ui::message(QStringLiteral("Aplicatia este deja activa."), ui::Icon::Exclamation,
                    QStringLiteral("TALVORN"));
        return false;
    }
    Forma_curenta = QStringLiteral("TALVORN");
    {
        // The inner block destroys the log-in window before the start-up goes on.
        frmLogin login;
        const int result = ui::modal(login);
        // A dismissed dialog always clears Conectat, while an accepted one leaves the value it
        // finds. The test after the block thus covers both a cancelled log-in and an accepted one
        // that did not connect.
        if (result != QDialog::Accepted) Conectat = false;
    }
    if (!Conectat) return false;

    LblAct->setText(QStringLiteral("(Actualizare: ") + schema::levelText(schema::kLevel) + ')');
    // The user is bound when these run.
    Sql_RSetari = QStringLiteral("SELECT * FROM RSetari WHERE utiliz=?");
    Sql_PSetari = QStringLiteral("SELECT * FROM PSetari WHERE utiliz=?");
    Subsol_document = QStringLiteral("Kavro v%1").arg(schema::levelText(schema::kLevel));

    const bool admin = Utilizator_curent == QLatin1String("ADMIN");
    // Empty in three cases: for ADMIN, whose code is not looked up, for a user without a code, and
    // after a failed read. rightsRead tells the last case from the others, since the notice below
    // must not explain a failure as missing rights.
    std::optional<QString> accessCode;
    bool rightsRead = true;
    if (!admin) {
        try {
            accessCode = accounts::accessCode(db::connection(), Utilizator_curent);
        } catch (const db::DbError& e) {
            rightsRead = false;
            Afisare_eroare(e);  // rights that cannot be read are no rights
        }
    }
    // A missing code is passed on as an empty string. For ADMIN the decision therefore rests on
    // his name, which applyRights hands over together with the code.
    applyRights(accessCode.value_or(QString()));
    bool newerServer = false;
    // Checked before show(), so a program that must close does not first display its window. What
    // is learnt about newer rules is kept in newerServer and told later by checkCatalogue, when
    // the window is already there.
    if (!serverReady(admin, newerServer)) return false;
    show();
    // The error box has told why when the rights could not be read.
    if (rightsRead) {
        // The notice lists the commands that are switched off, read from the controls themselves.
        // It therefore depends on applyRights having run, and a new restricted command must be
        // added both there and to these two lists.
        QStringList off;
        for (QPushButton* b : {CmdCRM, CmdPROD, CmdEXEC})
            if (!b->isEnabled()) off << rightsnotice::command(b);
        for (QAction* a : {Admin, Salvare, Restaurare})
            if (!a->isEnabled()) off << rightsnotice::command(a);
        rightsnotice::tell(this, rightsnotice::byAccessCode(Utilizator_curent, accessCode), off);
    }
    // The level check goes first because it may open the upgrade. checkCatalogue then reads the
    // stored level afresh and leaves the tables alone if it is still too low. ADMIN is not sent to
    // the upgrade and can start it from the menu.
    if (!admin) checkSchemaLevel();
    checkCatalogue(newerServer);
    Setari_regionale();
    return true;
}

void frmTALVORN::applyRights(const QString& accessCode)
{
    // The rights come from the user's name and code together. A command without its right is
    // disabled but stays visible, and the menu items not named here are open to whoever has logged
    // in.
    const MainWindowRights r = mainWindowRights(Module1::Utilizator_curent, accessCode);
    CmdCRM->setEnabled(r.crm);
    CmdPROD->setEnabled(r.prod);
    CmdEXEC->setEnabled(r.exec);
    Admin->setEnabled(r.admin);
    Salvare->setEnabled(r.salvare);
    Restaurare->setEnabled(r.restaurare);
}

void frmTALVORN::checkSchemaLevel()
{
    try {
        QSqlDatabase conn = db::connection();
        // A user may not change the tables on a server: the installer does it (serverReady).
        if (!schema::upgradesInTheClient(conn)) return;
        // Runs before the level is read, and only on the embedded database, because a server has
        // already been left by the return above.
        schema::ensureLevelColumns(conn);
        const schema::StoredLevel stored = schema::storedLevel(conn);
        // An unknown level does not open the upgrade: a number must have been read, and it must be
        // lower than the program's own.
        if (stored.known && stored.level < schema::kLevel)
            launchers::open(QStringLiteral("frmUpgrade"), this);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void frmTALVORN::CmdCRM_Click()
{
    launchers::open(QStringLiteral("frmCRM"), this);
}

void frmTALVORN::CmdPROD_Click()
{
    launchers::open(QStringLiteral("frmPROD"), this);
}

void frmTALVORN::CmdEXEC_Click()
{
    launchers::openOrTell(QStringLiteral("frmUrmExecutie"), this);
}

void frmTALVORN::Admin_Click()
{
    launchers::open(QStringLiteral("frmAdmin"), this);
}

void frmTALVORN::Imprimanta_Click()
{
    launchers::open(QStringLiteral("frmImprimanta"), this);
}

void frmTALVORN::SetariCRM_Click()
{
    launchers::open(QStringLiteral("frmCSetari"), this);
}

void frmTALVORN::SetariPROD_Click()
{
    launchers::open(QStringLiteral("frmPSetari"), this);
}

void frmTALVORN::Salvare_Click()
{
    launchers::open(QStringLiteral("Salvare"), this);
}

void frmTALVORN::Restaurare_Click()
{
    launchers::open(QStringLiteral("Restaurare"), this);
}

void frmTALVORN::Intretinere_Click()
{
    launchers::open(QStringLiteral("Intretinere"), this);
}

void frmTALVORN::Actualizare_baza_Click()
{
    launchers::open(QStringLiteral("frmUpgrade"), this);
}

void frmTALVORN::Inceput_an_Click()
{
    launchers::open(QStringLiteral("frmAn"), this);
}

void frmTALVORN::Manual_Click()
{
    const QString manual = paths::programFolder() + QStringLiteral("/CRM.hlp");
    // The file is looked for first, so a missing manual is reported without asking the system to
    // open it. A refusal by openUrl ends in the same message, which shows the full path.
    if (!QFileInfo::exists(manual) || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ui::message(QStringLiteral("Manualul nu poate fi deschis: ") + manual, ui::Icon::Exclamation);
}

void frmTALVORN::Despre_Click()
{
    // The box lives on the stack, which works because ui::modal returns only after the dialog has
    // closed.
    frmDespre box(this);
    ui::modal(box);
}

void frmTALVORN::Actualizare_Click()
{
    launchers::open(QStringLiteral("frmActCRM"), this);
}

void frmTALVORN::Iesire_Click()
{
    close();  // module windows are top-level and stay open
}
