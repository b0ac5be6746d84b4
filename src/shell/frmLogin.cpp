/*
 * Asks for server, user and password and tries to connect with them. cmdOK_Click() puts the input
 * into the Module1 globals, calls Conectare_server() and reads the result from Conectat. A user
 * other than ADMIN must then pass checkMark() before the dialog is accepted. A failed connection
 * leaves the dialog open for another attempt, while a missing mark closes it as rejected.
 */
#include "shell/frmLogin.h"

#include "platform/Db.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "schema/Accounts.h"
#include "shell/Module1.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral(" Acces sistem Kavro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    txtServerName = new QLineEdit(this);
    txtServerName->setObjectName(QStringLiteral("txtServerName"));
    // A placeholder is only a hint: a box left empty gives an empty server name, not this text.
    txtServerName->setPlaceholderText(QStringLiteral("(local)"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {txtServerName, txtUserName, txtPassword}) e->setMinimumWidth(220);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCANCEL = new QPushButton(QStringLiteral("Renuntare"), this);
    cmdCANCEL->setObjectName(QStringLiteral("cmdCANCEL"));
    // Neither is the default: Enter moves between the boxes, logs in from the password and
    // presses the button it is on.
    for (QPushButton* b : {cmdOK, cmdCANCEL}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nume server:"), txtServerName);
    form->addRow(QStringLiteral("Nume utilizator:"), txtUserName);
    form->addRow(QStringLiteral("Parolă:"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCANCEL);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtServerName, txtUserName);
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCANCEL);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCANCEL, &QPushButton::clicked, this, &frmLogin::cmdCANCEL_Click);
    EnterAsTab::install(this)->pressOnEnter(txtPassword, cmdOK);
    Form_Load();
}

// The box starts with the server saved by the last login that connected.
void frmLogin::Form_Load()
{
    counter_ = 0;
    txtServerName->setText(settings::read(QStringLiteral("Server")));
}

void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Typing starts at the user name, past the server that Form_Load() filled in. With
    // TabFocusReason a line edit selects its text, so new input replaces it.
    txtUserName->setFocus(Qt::TabFocusReason);
}

void frmLogin::cmdOK_Click()
{
    using namespace Module1;
    // Failures raise counter_ from 0 to 1, 2 and 3, so three attempts reach the server; the fourth
    // press closes the dialog without trying to connect.
    if (counter_ >= 3) {
        ui::message(QStringLiteral("Acces interzis"), ui::Icon::Critical);
        Conectat = false;
        reject();
        return;
    }
    Nume_server = txtServerName->text().trimmed();
    Utilizator_curent = txtUserName->text().trimmed().toUpper();
    // The rule the users window and the installer keep too, so a password set there logs in.
    Parola_utilizator = accounts::typedPassword(txtPassword->text());
    // Takes no arguments, so the three globals above must be set before it; the outcome is read
    // from Conectat.
    Conectare_server();
    if (!Conectat) {
        ++counter_;
        ui::message(QStringLiteral("Nume utilizator/parola gresite sau conectare imposibila, mai "
                                   "incercati o data!"),
                    ui::Icon::None, QStringLiteral("Acces aplicatie"), ui::Buttons::Ok, this);
        // With this focus reason the box does not select its text by itself, hence the selectAll()
        // below.
        txtUserName->setFocus(Qt::OtherFocusReason);
        txtUserName->selectAll();
        return;
    }
    // Saved before the mark check, so the server is remembered even for a refused user.
    settings::write(QStringLiteral("Server"), Nume_server);
    if (Utilizator_curent != QLatin1String("ADMIN") && !checkMark()) {
        // The connection is already open at this point, so the flag is taken back and the database
        // closed before leaving.
        Conectat = false;
        db::closeAll();
        reject();
        return;
    }
    accept();
}

// Looks for a row of RAgenti with the current year and the user's name in capitals. A mark counts
// for its own year: on 2 January 2025 the query asks for 2025, and a row for 2024 no longer helps.
// Without a row, control falls through to the message at the end.
bool frmLogin::checkMark()
{
    try {
        db::Query q(QStringLiteral("SELECT 1 FROM RAgenti WHERE ex_fin=? AND utiliz=?"));
        if (q.exec({QString::number(QDate::currentDate().year()), Module1::Utilizator_curent})
                .next())
            return true;
    } catch (const db::DbError& e) {
        // A mark that cannot be read is no mark: the user may not work.
        Module1::Afisare_eroare(e);
        return false;
    }
    ui::message(QStringLiteral("Atentie, pentru a lucra cu acest utilizator trebuie creata o marca "
                               "de catre administrator!"),
                ui::Icon::Critical);
    return false;
}

// Clears the flag so that code reading Conectat after a cancelled dialog finds no login.
void frmLogin::cmdCANCEL_Click()
{
    Module1::Conectat = false;
    reject();
}
