/*
 * Builds the installation dialog and runs one installation from what is typed in it. The
 * constructor makes the boxes and connects them; OK then gathers them into a Request, lets
 * installer::check refuse it, and hands it to installer::install, whose steps are reported to a
 * LongWork. The dialog is accepted only after an outcome that is ok; a refusal, a run already
 * under way or a failed step shows a message and leaves it open.
 */
#include "installer/instalare_serv.h"

#include "platform/LongWork.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// With secret set only the display is masked; text() still returns what was typed.
QLineEdit* box(QWidget* parent, const char* name, bool secret = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(280);
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* boldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

instalare_serv::instalare_serv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("instalare_serv"));
    setWindowTitle(kTitle);

    Drive2 = box(this, "Drive2");
    Drive2->setText(paths::root());
    cmdAlege = new QPushButton(QStringLiteral("..."), this);
    cmdAlege->setObjectName(QStringLiteral("cmdAlege"));
    // Wide enough for the dots in the button's own font plus 24 pixels: dots 12 wide give a button
    // of 36.
    cmdAlege->setFixedWidth(cmdAlege->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    TxtServer = box(this, "TxtServer");
    TxtServer->setPlaceholderText(QStringLiteral("(local)"));
    TxtCreator = box(this, "TxtCreator");
    // Taken from a default Request, so the default role is written in one place.
    TxtCreator->setText(installer::Request().creator);
    TxtParolaCreator = box(this, "TxtParolaCreator", true);
    TxtParola = box(this, "TxtParola", true);
    TxtConfirmare = box(this, "TxtConfirmare", true);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    // Enter in a box must not start an installation.
    for (QPushButton* b : {cmdAlege, OK}) {
        // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would
        // click it.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* folder = new QHBoxLayout;
    folder->addWidget(Drive2, 1);
    folder->addWidget(cmdAlege);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server PostgreSQL (gol = baza de date locala):"), TxtServer);
    form->addRow(QStringLiteral("Rolul care creeaza baza de date:"), TxtCreator);
    form->addRow(QStringLiteral("Parola rolului:"), TxtParolaCreator);
    form->addRow(QStringLiteral("Parola administratorului ADMIN:"), TxtParola);
    form->addRow(QStringLiteral("Confirmare parola:"), TxtConfirmare);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    auto* layout = new QVBoxLayout(this);
    QLabel* Label2 = boldLabel(this, "Label2", QStringLiteral("Specificati folderul in care se face instalarea:"));
    Label2->setBuddy(Drive2);
    layout->addWidget(Label2);
    layout->addLayout(folder);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Keeps the dialog at its layout's size hint; it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OK, &QPushButton::clicked, this, &instalare_serv::OK_Click);
    connect(cmdAlege, &QPushButton::clicked, this, &instalare_serv::cmdAlege_Click);
    connect(TxtServer, &QLineEdit::textChanged, this, &instalare_serv::TxtServer_Change);
    // Nothing has been typed yet, so no signal has set the role's boxes; this call starts them
    // disabled for the empty server.
    TxtServer_Change();
}

// Passes the text as typed, without trimming. Disabled boxes count too: for a local database the
// role and its password still travel in the Request.
installer::Request instalare_serv::request() const
{
    installer::Request r;
    r.root = Drive2->text();
    r.server = TxtServer->text();
    r.creator = TxtCreator->text();
    r.creatorPassword = TxtParolaCreator->text();
    r.adminPassword = TxtParola->text();
    r.adminConfirmation = TxtConfirmare->text();
    return r;
}

// Runs on each change of the server's text. Disabling keeps the contents, so clearing the server
// and typing it again brings back the role and password entered before.
void instalare_serv::TxtServer_Change()
{
    // The role only matters to a PostgreSQL server.
    const bool server = !installer::isEmbedded(TxtServer->text());
    TxtCreator->setEnabled(server);
    TxtParolaCreator->setEnabled(server);
}

void instalare_serv::cmdAlege_Click()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Folderul instalarii"), Drive2->text());
    // A cancelled dialog returns an empty string, which must not wipe the folder already there.
    if (!chosen.isEmpty()) Drive2->setText(chosen);
}

void instalare_serv::OK_Click()
{
    // One copy serves both the check and the installation, so what runs is what was checked.
    const installer::Request r = request();
    const QString refusal = installer::check(r);
    if (!refusal.isEmpty()) {
        ui::message(refusal, ui::Icon::Exclamation, kTitle, ui::Buttons::Ok, this);
        return;
    }
    OK->setEnabled(false);
    // Declared outside the block because the result is needed after the LongWork has been
    // destroyed, before the closing messages appear.
    installer::Outcome out;
    {
        LongWork work(QStringLiteral("Instalare..."), installer::kSteps, this);
        if (!work.started()) {
            // This early return skips the line after the block, so it has to enable the button
            // itself.
            OK->setEnabled(true);
            ui::message(LongWork::alreadyRunningText(), ui::Icon::Exclamation, kTitle, ui::Buttons::Ok, this);
            return;
        }
        out = installer::install(r, [&work](const QString& step) { work.advance(step); });
    }
    OK->setEnabled(true);
    if (!out.ok) {
        // What was typed stays, so the person can correct it and press OK again.
        QString text = out.error;
        // Steps finished before the failure stay done: if the database fails after the folders
        // were made, the error comes first and the folders are listed under it.
        if (!out.done.isEmpty()) text += QStringLiteral("\n\nS-au facut:\n") + out.done.join('\n');
        ui::message(text, ui::Icon::Critical, kTitle, ui::Buttons::Ok, this);
        return;
    }
    ui::message(QStringLiteral("Instalarea s-a terminat.\n\n") + out.done.join('\n'), ui::Icon::Information,
                kTitle, ui::Buttons::Ok, this);
    accept();
}
