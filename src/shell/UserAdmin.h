#pragma once
// Keeping the users: the account, its settings rows and its right change together or not at all.

#include "platform/MessageKinds.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace useradmin {

// The five rights, as the combo box offers them; the code is the first letter.
QStringList rightItems();

// Whether an operation went through, and what to tell the user (nothing when the text is empty).
struct Outcome {
    bool done = false;
    QString message;
    ui::Icon icon = ui::Icon::None;
};

// The users of the database, sorted.
QStringList users();
// The right of a user ("" when he has no row).
QString rightOf(const QString& user);

// Adds the account and its RSetari, PSetari and Drepturi_acces rows. The report period of the
// settings rows is the calendar year of `today`. A name without an account whose rows are there
// keeps its settings rows and gets the right chosen.
Outcome addUser(const QString& name, const QString& password, const QString& confirmation,
                const QString& right, const QDate& today);
// Changes the right of the selected user, and his password when one is typed (both boxes).
Outcome changeUser(const QString& user, const QString& password, const QString& confirmation,
                   const QString& right);
// Whether the caller may delete the user (done), or why not; asked before the question.
Outcome mayDelete(const QString& user);
// Removes the account and its settings and rights rows; his marks stay.
Outcome deleteUser(const QString& user);

// True for the application administrator's own account.
bool isAdministrator(const QString& user);

}  // namespace useradmin
