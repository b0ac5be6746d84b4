/*
 * Builds a menu window whose buttons and menu entries lead to the production windows, the printer
 * settings, the manual and the about box. The constructor lays out three frames and connects the
 * clicks to slots; a slot either shows another single window or runs a dialog. The printers read
 * in Form_Load go into Module1 values shared with the rest of the program, not into members. The
 * constructor does not call Form_Load, so building the window alone leaves those values as they
 * were.
 */
#include "production/frmUrmExecutie.h"

#include "core/Session.h"
#include "masters/MasterWindow.h"
#include "masters/frmLucratori.h"
#include "platform/MenuEntry.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleWindow.h"
#include "production/frmComNerepartizate.h"
#include "production/frmExecutie.h"
#include "shell/frmDespre.h"
#include "shell/frmPSetari.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The parent passed in becomes the button's owner and deletes it with the frame. The object name
// is what findChild and style sheets can look the button up by, so it is separate from the
// caption.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(190, 44);
    return b;
}

// An empty title gives a plain border, as for the frame around the highlighted button.
QGroupBox* frame(QWidget* parent, const char* name, const QString& title)
{
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

}  // namespace

frmUrmExecutie::frmUrmExecutie(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmUrmExecutie"));
    setWindowTitle(QStringLiteral("EXECUTIE") + QString(19, QLatin1Char(' ')) +
                   QStringLiteral("Urmarirea executiei comenzilor"));
    auto* central = new QWidget(this);

    QGroupBox* updates = frame(central, "FrameActualizari", QStringLiteral("  Actualizari informatii  "));
    QPushButton* executie = button(updates, "CmdExecutie", QStringLiteral("Executie comenzi"));
    QPushButton* lucratori = button(updates, "CmdLucratori", QStringLiteral("Lucratori"));
    // Assigning orders to workers has no window yet: the buttons are there and do nothing.
    QPushButton* repartizare = button(updates, "CmdRepCom", QStringLiteral("Repartizare comenzi"));
    auto* u = new QVBoxLayout(updates);
    for (QPushButton* b : {executie, lucratori, repartizare}) u->addWidget(b);
    // The stretch takes the spare height, so the buttons stay together at the top when the window
    // grows.
    u->addStretch();

    QGroupBox* reports = frame(central, "FrameRaportari", QStringLiteral("  Raportari  "));
    QPushButton* raportRepartizare = button(reports, "CmdRapRepCom", QStringLiteral("Repartizare comenzi"));
    auto* r = new QVBoxLayout(reports);
    r->addWidget(raportRepartizare);
    r->addStretch();

    QGroupBox* views = frame(central, "FrameAtentionari", QStringLiteral("  Atentionari / Vizualizari  "));
    QGroupBox* inner = frame(views, "FrameNerepartizate", QString());
    QPushButton* nerepartizate =
        button(inner, "CmdComNerepartizate", QStringLiteral("Comenzi executate nerepartizate"));
    // The QPushButton selector keeps the colour to buttons: a bare declaration would also pass
    // down to child widgets.
    nerepartizate->setStyleSheet(QStringLiteral("QPushButton { background-color: #ffe8a0; }"));
    auto* i = new QVBoxLayout(inner);
    i->addWidget(nerepartizate);
    auto* v = new QVBoxLayout(views);
    v->addWidget(inner);
    v->addStretch();

    auto* layout = new QGridLayout(central);
    layout->addWidget(updates, 0, 0);
    layout->addWidget(reports, 1, 0);
    // Row 0, column 1, two rows high and one column wide: this frame stands beside both frames of
    // the left column. The column stretch below gives it the extra width when the window is
    // widened.
    layout->addWidget(views, 0, 1, 2, 1);
    layout->setColumnStretch(1, 1);
    setCentralWidget(central);

    connect(executie, &QPushButton::clicked, this, &frmUrmExecutie::CmdExecutie_Click);
    connect(lucratori, &QPushButton::clicked, this, &frmUrmExecutie::CmdLucratori_Click);
    connect(nerepartizate, &QPushButton::clicked, this, &frmUrmExecutie::CmdComNerepartizate_Click);

    // The trailing spaces are part of the caption and widen the gap to the next menu.
    ui::menuEntry(menuBar(), QStringLiteral("Setari     "), this, &frmUrmExecutie::Setari_Click);
    QMenu* ajutor = menuBar()->addMenu(QStringLiteral("Ajutor     "));
    ajutor->setObjectName(QStringLiteral("Ajutor"));
    QAction* manual = ajutor->addAction(QStringLiteral("Manual"));
    manual->setObjectName(QStringLiteral("Manual"));
    connect(manual, &QAction::triggered, this, &frmUrmExecutie::Manual_Click);
    ajutor->addSeparator();
    QAction* despre = ajutor->addAction(QStringLiteral("Despre Kavro"));
    despre->setObjectName(QStringLiteral("Despre"));
    connect(despre, &QAction::triggered, this, &frmUrmExecutie::Despre_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmUrmExecutie::Iesire_Click);
    resize(720, 340);
}

frmUrmExecutie* frmUrmExecutie::showSingle()
{
    return ui::showSingle<frmUrmExecutie>();
}

// Publishes this window as the current form and reloads both printers from the settings. Module1
// is shared, so the values stay set after this window closes, until something else writes them.
void frmUrmExecutie::Form_Load()
{
    Module1::Forma_curenta = QStringLiteral("EXECUTIE");
    Module1::Imprimanta_portret = settings::read(QStringLiteral("ImprimP"));
    Module1::Imprimanta_vedere = settings::read(QStringLiteral("ImprimL"));
}

void frmUrmExecutie::CmdExecutie_Click()
{
    // The windows it opens are top-level: closing the hub leaves them working.
    frmExecutie::showSingle();
}

void frmUrmExecutie::CmdLucratori_Click()
{
    masters::MasterWindow::showSingle<frmLucratori>();
}

void frmUrmExecutie::CmdComNerepartizate_Click()
{
    frmComNerepartizate::showSingle();
}

void frmUrmExecutie::Setari_Click()
{
    // The dialog is a local object: it is destroyed when the slot returns, so nothing may keep a
    // pointer to it.
    frmPSetari dialog(this, this);
    ui::modal(dialog);
}

void frmUrmExecutie::Manual_Click()
{
    const QString manual = paths::programFolder() + QStringLiteral("/CRM.hlp");
    // The file is tested first, so the desktop is not asked to open a missing path; a missing file
    // and a failed opening end in the same message. fromLocalFile is needed because a bare Windows
    // path such as C:/x would be parsed as a URL with the scheme "c".
    if (!QFileInfo::exists(manual) || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ui::message(QStringLiteral("Manualul nu poate fi deschis: ") + manual, ui::Icon::Exclamation);
}

void frmUrmExecutie::Despre_Click()
{
    frmDespre box(this);
    ui::modal(box);
}
