/*
 * Lets users of the database be listed, added, changed and deleted. The useradmin functions do the
 * work and return an Outcome: its message is shown by tell() and its done flag decides whether the
 * form is updated. Selecting a name fills the name box and the right. Changing and deleting act on
 * that selection, read through selectedUser(), while adding reads the name box. The list is
 * reloaded with its signals blocked, so the handlers reset the boxes themselves.
 */
#include "shell/frmAdmin.h"

#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/UserAdmin.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* box(QWidget* parent, const char* name, bool secret)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(20);
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
}

// An empty message opens no box; success is read from o.done, not from here.
void tell(const useradmin::Outcome& o, QWidget* parent)
{
    if (!o.message.isEmpty()) ui::message(o.message, o.icon, QString(), ui::Buttons::Ok, parent);
}

}  // namespace

frmAdmin::frmAdmin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Administrare utilizatori"));

    auto* Label1 = new QLabel(QStringLiteral("Utilizatori"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Label1->setBuddy(List1);
    List1->setMinimumWidth(180);
    txtUserName = box(this, "txtUserName", false);
    txtPassword = box(this, "txtPassword", true);
    txtConfirm = box(this, "txtConfirm", true);
    CmbDrepturi = new QComboBox(this);
    CmbDrepturi->setObjectName(QStringLiteral("CmbDrepturi"));
    CmbDrepturi->addItems(useradmin::rightItems());
    adaug = new QPushButton(QStringLiteral("Adăugare utilizator"), this);
    adaug->setObjectName(QStringLiteral("adaug"));
    modific = new QPushButton(QStringLiteral("Modificare utilizator"), this);
    modific->setObjectName(QStringLiteral("modific"));
    sterg = new QPushButton(QStringLiteral("Stergere utilizator"), this);
    sterg->setObjectName(QStringLiteral("sterg"));
    cmdCancel = new QPushButton(QStringLiteral("Sfârsit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // QDialog makes its push buttons auto-default, so Enter in a text box could press one of them
    // instead of moving on through EnterAsTab.
    for (QPushButton* b : {adaug, modific, sterg, cmdCancel}) b->setAutoDefault(false);

    auto* form = new QFormLayout;
    // Labels and fields are paired by index, so both arrays must keep the same order: index 1
    // gives lblLabels_1 the buddy txtPassword.
    const char* labels[] = {"Nume utilizator:", "Parolă:", "Confirmare parolă:", "Drepturi utilizator:"};
    QWidget* fields[] = {txtUserName, txtPassword, txtConfirm, CmbDrepturi};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
        l->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        l->setBuddy(fields[i]);
        form->addRow(l, fields[i]);
    }
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {adaug, modific, sterg}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* users = new QVBoxLayout;
    users->addWidget(Label1);
    users->addWidget(List1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(users);
    layout->addLayout(right, 1);
    layout->addLayout(buttons);

    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, txtConfirm);
    setTabOrder(txtConfirm, CmbDrepturi);

    connect(List1, &QListWidget::itemSelectionChanged, this, &frmAdmin::List1_Click);
    connect(adaug, &QPushButton::clicked, this, &frmAdmin::adaug_Click);
    connect(modific, &QPushButton::clicked, this, &frmAdmin::modific_Click);
    connect(sterg, &QPushButton::clicked, this, &frmAdmin::sterg_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAdmin::cmdCANCEL_Click);
    EnterAsTab::install(this);
    Form_Load();
}

void frmAdmin::Form_Load()
{
    // A right is never carried over from an earlier choice: each user's is chosen for him.
    CmbDrepturi->setCurrentIndex(-1);
    refreshList();
}

// Selects the given name after reloading if an entry matches it exactly, case included. The
// default empty name selects no user, and a failed read leaves the list empty.
void frmAdmin::refreshList(const QString& select)
{
    // clear() and setCurrentItem() would otherwise fire itemSelectionChanged, and List1_Click
    // would overwrite the name, empty the passwords and move the focus.
    const QSignalBlocker quiet(List1);
    List1->clear();
    try {
        List1->addItems(useradmin::users());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    const auto found = List1->findItems(select, Qt::MatchExactly);
    if (!found.isEmpty()) List1->setCurrentItem(found.first());
}

// An item can be current without being selected, so both are checked; an empty result means no
// user is chosen.
QString frmAdmin::selectedUser() const
{
    const QListWidgetItem* item = List1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// The first character of an entry is its code; an index of -1 gives an empty string.
QString frmAdmin::chosenRight() const
{
    return CmbDrepturi->currentIndex() < 0 ? QString() : CmbDrepturi->currentText().left(1);
}

void frmAdmin::clearPasswords()
{
    txtPassword->clear();
    txtConfirm->clear();
}

// Runs on selection changes by mouse or keys. When the selection was lifted it returns at once and
// leaves the boxes as they are.
void frmAdmin::List1_Click()
{
    const QString user = selectedUser();
    if (user.isEmpty()) return;
    txtUserName->setText(user);
    clearPasswords();
    txtPassword->setFocus();
    try {
        const QString code = useradmin::rightOf(user);
        int index = -1;
        // An entry is found by its code and the space after it, so a code X matches "X ..." but
        // not "XY ...". Without a match, or with an empty code, index stays -1 and no right is
        // shown.
        for (int i = 0; i < CmbDrepturi->count(); ++i)
            if (CmbDrepturi->itemText(i).startsWith(code + ' ') && !code.isEmpty()) index = i;
        CmbDrepturi->setCurrentIndex(index);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// The inner block ends BusyCursor before tell() opens a message. After a refusal the boxes keep
// what was typed, so it can be corrected.
void frmAdmin::adaug_Click()
{
    useradmin::Outcome o;
    {
        BusyCursor busy;
        o = useradmin::addUser(txtUserName->text(), txtPassword->text(), txtConfirm->text(), chosenRight(),
                               QDate::currentDate());
    }
    tell(o, this);
    if (o.done) {
        // The list is searched for the name trimmed and in capitals, the form frmLogin also uses:
        // " ana " becomes "ANA".
        const QString stored = txtUserName->text().trimmed().toUpper();
        refreshList(stored);
        txtUserName->setText(stored);
        clearPasswords();
    }
}

bool frmAdmin::userChosen(const QString& user)
{
    if (!user.isEmpty()) return true;
    ui::message(QStringLiteral("Alegeti utilizatorul din lista!"), ui::Icon::Information, QString(), ui::Buttons::Ok,
                this);
    return false;
}

// Sets the password and right of the selected user. The name cannot change here, so the list is
// not reloaded and the selection stays.
void frmAdmin::modific_Click()
{
    // The user changed is the one chosen in the list, never a name typed over it.
    const QString user = selectedUser();
    if (!userChosen(user)) return;
    useradmin::Outcome o;
    {
        BusyCursor busy;
        o = useradmin::changeUser(user, txtPassword->text(), txtConfirm->text(), chosenRight());
    }
    tell(o, this);
    if (o.done) clearPasswords();
}

// A user must be selected, mayDelete() must agree and the question must be answered Yes before
// deleteUser() runs; another answer leaves everything as it was.
void frmAdmin::sterg_Click()
{
    const QString user = selectedUser();
    if (!userChosen(user)) return;
    // Refusals that need no question come before it.
    if (const useradmin::Outcome o = useradmin::mayDelete(user); !o.done) {
        tell(o, this);
        return;
    }
    if (ui::message(QStringLiteral("Sigur stergeti utilizatorul?"), ui::Icon::None, QString(), ui::Buttons::YesNo,
                    this) != ui::Answer::Yes)
        return;
    useradmin::Outcome o;
    {
        BusyCursor busy;
        o = useradmin::deleteUser(user);
    }
    tell(o, this);
    if (o.done) {
        // List1_Click does not run during this reload, so the deleted user's name and right are
        // cleared by hand below.
        refreshList();
        txtUserName->clear();
        clearPasswords();
        CmbDrepturi->setCurrentIndex(-1);
    }
}
