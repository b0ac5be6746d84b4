/*
 * Builds the production module window and sends its buttons and menu commands on to other windows.
 * The constructor lays out and connects the controls; Form_Load then sets which buttons the user
 * may press, so it has to run on a finished window. The technologies, settings and about windows
 * are locals shown through ui::modal, the two price hubs go through MasterWindow::showSingle, and
 * the equipment is opened by window name through the launchers. The user's name, the current form
 * and the printers are shared through Module1.
 */
#include "masters/frmPROD.h"

#include "core/Session.h"
#include "masters/MasterWindow.h"
#include "masters/frmManopera.h"
#include "masters/frmMateriale.h"
#include "masters/frmTehnologii.h"
#include "platform/Db.h"
#include "platform/MenuEntry.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "schema/Accounts.h"
#include "shell/Launchers.h"
#include "shell/RightsNotice.h"
#include "shell/frmDespre.h"
#include "shell/frmPSetari.h"
#include "widgets/ErrorBox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

// Depends on its two arguments alone. The comparisons are exact: "admin" does not count as ADMIN,
// and a code with blanks around it matches nothing, which is why Form_Load trims the code first.
bool masters::productionPriceRights(const QString& user, const QString& accessCode)
{
    // Tested before the code, so ADMIN keeps his rights even when his code is missing or could not
    // be read.
    if (user == QLatin1String("ADMIN")) return true;
    return accessCode == QLatin1String("S") || accessCode == QLatin1String("A") || accessCode == QLatin1String("F");
}

namespace {

// The parent owns the button. The object name equals the member's name, so the button can also be
// found by name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(170, 44);
    return b;
}

}  // namespace

// Leaves the price buttons enabled, as Qt creates them; only Form_Load applies the user's rights.
frmPROD::frmPROD(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPROD"));
    setWindowTitle(QStringLiteral("PARAMETRI") + QString(22, QLatin1Char(' ')) +
                   QStringLiteral("Parametri pentru calculul comenzilor "));
    auto* central = new QWidget(this);

    auto* updates = new QGroupBox(QStringLiteral("  Actualizari informatii  "), central);
    updates->setObjectName(QStringLiteral("FrameActualizari"));
    CmdTehnologii = button(updates, "CmdTehnologii", QStringLiteral("Tehnologii"));
    CmdManopera = button(updates, "CmdManopera", QStringLiteral("Manopere"));
    CmdEchipamente = button(updates, "CmdEchipamente", QStringLiteral("Echipamente"));
    CmdMateriale = button(updates, "CmdMateriale", QStringLiteral("Materiale"));
    CmdComisioane = button(updates, "CmdComisioane", QStringLiteral("Comisioane agenti"));
    CmdComisioane->hide();  // the commission brackets are kept elsewhere; nothing shows it here
    auto* buttons = new QVBoxLayout(updates);
    // The hidden button is added too: a Qt layout gives no room to a hidden widget, so it leaves
    // no gap, and it would take its place here if shown.
    for (QPushButton* b : {CmdTehnologii, CmdManopera, CmdEchipamente, CmdMateriale, CmdComisioane})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* reports = new QGroupBox(QStringLiteral("  Raportari  "), central);
    reports->setObjectName(QStringLiteral("FrameRaportari"));
    auto* views = new QGroupBox(QStringLiteral("  Atentionari / Vizualizari  "), central);
    views->setObjectName(QStringLiteral("FrameAtentionari"));

    auto* layout = new QHBoxLayout(central);
    layout->addWidget(updates);
    // Both frames have stretch 1 and share the spare width equally, while the button column has
    // stretch 0 and keeps to the width it needs.
    layout->addWidget(reports, 1);
    layout->addWidget(views, 1);
    setCentralWidget(central);

    connect(CmdTehnologii, &QPushButton::clicked, this, &frmPROD::CmdTehnologii_Click);
    connect(CmdManopera, &QPushButton::clicked, this, &frmPROD::CmdManopera_Click);
    connect(CmdEchipamente, &QPushButton::clicked, this, &frmPROD::CmdEchipamente_Click);
    connect(CmdMateriale, &QPushButton::clicked, this, &frmPROD::CmdMateriale_Click);
    connect(CmdComisioane, &QPushButton::clicked, this, &frmPROD::CmdComisioane_Click);

    ui::menuEntry(menuBar(), QStringLiteral("Setari     "), this, &frmPROD::Setari_Click);
    QMenu* utilitare = menuBar()->addMenu(QStringLiteral("Utilitare     "));
    utilitare->setObjectName(QStringLiteral("Utilitare"));
    QAction* inceput = utilitare->addAction(QStringLiteral("Inceput de an"));
    inceput->setObjectName(QStringLiteral("Inceput_an"));
    inceput->setEnabled(false);  // the year change is the main window's
    QMenu* ajutor = menuBar()->addMenu(QStringLiteral("Ajutor     "));
    ajutor->setObjectName(QStringLiteral("Ajutor"));
    QAction* manual = ajutor->addAction(QStringLiteral("Manual"));
    manual->setObjectName(QStringLiteral("Manual"));
    connect(manual, &QAction::triggered, this, &frmPROD::Manual_Click);
    ajutor->addSeparator();
    QAction* despre = ajutor->addAction(QStringLiteral("Despre Kavro"));
    despre->setObjectName(QStringLiteral("Despre"));
    connect(despre, &QAction::triggered, this, &frmPROD::Despre_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmPROD::Iesire_Click);
    resize(760, 360);
}

// Reads the access code, sets the three price buttons from it, tells the user when they are
// refused, then loads the printers. A failed read of the code does not stop it: the error is shown
// and the remaining steps still run.
void frmPROD::Form_Load()
{
    Module1::Forma_curenta = QStringLiteral("PROD");
    std::optional<QString> code;
    // Tells a failed read from a user without a code. Both leave the code empty, but only the
    // second deserves the rights notice; after a failure the user has already seen the error.
    bool read = true;
    try {
        if (const auto stored = accounts::accessCode(db::connection(), Module1::Utilizator_curent))
            code = stored->trimmed();
    } catch (const db::DbError& e) {
        read = false;
        Module1::Afisare_eroare(e);
    }
    // A missing code becomes an empty string, which matches none of the allowed letters. For a
    // user other than ADMIN, a stored "S " is trimmed to "S" and enables the buttons, while "D" or
    // no code disables them.
    const bool allowed = masters::productionPriceRights(Module1::Utilizator_curent, code.value_or(QString()));
    CmdManopera->setEnabled(allowed);
    CmdMateriale->setEnabled(allowed);
    CmdEchipamente->setEnabled(allowed);
    // The notice gets the untouched optional, so it can tell no code from a code without the
    // right, and names the three commands that were disabled above.
    if (!allowed && read)
        rightsnotice::tell(this, rightsnotice::byAccessCode(Module1::Utilizator_curent, code),
                           {rightsnotice::command(CmdManopera), rightsnotice::command(CmdEchipamente),
                            rightsnotice::command(CmdMateriale)});
    // Read whatever the rights are, since the printers do not depend on the access code.
    Module1::Imprimanta_portret = settings::read(QStringLiteral("ImprimP"));
    Module1::Imprimanta_vedere = settings::read(QStringLiteral("ImprimL"));
}

void frmPROD::CmdTehnologii_Click()
{
    // Form_Load comes before ui::modal, so the window appears with its list filled. The window is
    // a local and ends with this method.
    frmTehnologii w(this);
    w.Form_Load();
    ui::modal(w);
}

void frmPROD::CmdManopera_Click()
{
    // Only the type is given, with no parent and no local object, so unlike the technologies
    // window the hub does not end with this method.
    masters::MasterWindow::showSingle<frmManopera>();
}

void frmPROD::CmdEchipamente_Click()
{
    // The window is asked for by a string, which the compiler cannot check against the class: a
    // rename must be carried into this string and the launchers together.
    launchers::open(QStringLiteral("frmEchipamente"), this);
}

void frmPROD::CmdMateriale_Click()
{
    masters::MasterWindow::showSingle<frmMateriale>();
}

void frmPROD::CmdComisioane_Click()
{
    launchers::open(QStringLiteral("frmComisioane"), this);
}

void frmPROD::Setari_Click()
{
    frmPSetari dialog(this, this);
    ui::modal(dialog);
}

void frmPROD::Manual_Click()
{
    const QString manual = paths::programFolder() + QStringLiteral("/CRM.hlp");
    // The file is looked for first, so the desktop is never asked to open a missing one. A missing
    // manual and a refusal by the desktop end in the same message, which shows the full path
    // tried.
    if (!QFileInfo::exists(manual) || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ui::message(QStringLiteral("Manualul nu poate fi deschis: ") + manual, ui::Icon::Exclamation);
}

void frmPROD::Despre_Click()
{
    frmDespre box(this);
    ui::modal(box);
}
