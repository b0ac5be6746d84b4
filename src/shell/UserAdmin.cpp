/*
 * Adds, changes and deletes users, with the writes of each operation in one transaction so that
 * account, settings rows and right stay in step. Each of these operations normalises the name,
 * checks the input and the caller's permission, and only then starts writing. Refusals and
 * database errors caught on the way come back as an Outcome, so a window only has to show its
 * message. Permission depends on the login of the open session, read through caller(), and not on
 * a parameter.
 */
#include "shell/UserAdmin.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "schema/Accounts.h"

#include <QDate>

namespace useradmin {

namespace {

const QString kSameTwice = QStringLiteral("Introduceti parola si confirmarea identice!");
const QString kOnlyAdmin =
    QStringLiteral("Numai administratorul (ADMIN) poate adauga sau sterge utilizatori si schimba parole.");
const QString kOnlySupervisor =
    QStringLiteral("Numai administratorul (ADMIN) sau un supervizor poate schimba drepturile.");
const QString kAdministratorIsSupervisor =
    QStringLiteral("Administratorul (ADMIN) are intotdeauna drepturile \"S - Supervizor\".");
const QString kNothingChanged = QStringLiteral(
    "Nu este nimic de modificat: alegeti alte drepturi sau introduceti parola noua si confirmarea ei.");

// Names are compared and stored in this form, so " ana " and "ANA" are one user. A name of blanks
// becomes empty, which addUser refuses.
QString normal(const QString& name)
{
    return name.trimmed().toUpper();
}

Outcome refused(const QString& message, ui::Icon icon = ui::Icon::None)
{
    return {false, message, icon};
}

// Whoever asks is the login the session was opened with, not what a window says: on PostgreSQL
// the server's checked functions decide by that login too, and the embedded database keeps to
// the same rules.
QString caller()
{
    // Without a session the name is empty, which is not ADMIN, so the account checks refuse.
    return db::hasSession() ? normal(db::sessionSpec().user) : QString();
}

bool mayChangeAccounts()
{
    return isAdministrator(caller());
}

bool mayChangeRights()
{
    // The administrator is tested first, so his right is not looked up; for others this reads the
    // database and can throw.
    return mayChangeAccounts() || rightOf(caller()) == QLatin1String("S");
}

}  // namespace

QStringList rightItems()
{
    return {QStringLiteral("S - Supervizor"), QStringLiteral("A - Agent"), QStringLiteral("D - Designer"),
            QStringLiteral("P - Productie"), QStringLiteral("F - Facturare")};
}

bool isAdministrator(const QString& user)
{
    return normal(user) == QLatin1String("ADMIN");
}

QStringList users()
{
    return accounts::list(db::connection());
}

QString rightOf(const QString& user)
{
    // A missing row and an empty code look the same to the caller, and neither equals "S".
    return accounts::accessCode(db::connection(), normal(user)).value_or(QString());
}

Outcome addUser(const QString& name, const QString& password, const QString& confirmation,
                const QString& right, const QDate& today)
{
    const QString user = normal(name);
    const QString typed = accounts::typedPassword(password);
    if (user.isEmpty()) return refused(QStringLiteral("Introduceti numele utilizatorului"), ui::Icon::Information);
    // Both entries go through typedPassword, so what is compared is also what gets stored.
    if (typed != accounts::typedPassword(confirmation) || typed.isEmpty()) return refused(kSameTwice);
    if (right.isEmpty()) return refused(QStringLiteral("Alegeti drepturile utilizatorului!"), ui::Icon::Information);
    if (!mayChangeAccounts()) return refused(kOnlyAdmin, ui::Icon::Exclamation);
    try {
        QSqlDatabase conn = db::connection();
        // Gives the usual duplicate a clear answer before anything is written. Another session can
        // still add the name before create runs, which the DuplicateKey branch below turns into
        // the same message.
        if (accounts::exists(conn, user)) return refused(QStringLiteral("Utilizator existent!"));
        const QString year = QString::number(today.year());
        const QDate first(today.year(), 1, 1), last(today.year(), 12, 31);
        db::Transaction tx(conn);
        accounts::create(conn, user, typed);
        // Rows of a user whose login is gone (a server backup restored on a new server) are his
        // again, settings as they were and the right chosen here.
        for (const char* table : {"RSetari", "PSetari"})
            db::Query(conn, QStringLiteral("INSERT INTO %1 (utiliz, ex_fin, data_inc, data_sf) VALUES (?, ?, ?, ?) "
                                           "ON CONFLICT (utiliz) DO NOTHING")
                                .arg(QLatin1String(table)))
                .exec({user, year, first, last});
        accounts::setRight(conn, user, right);
        tx.commit();
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) return refused(QStringLiteral("Utilizator existent!"));
        return refused(e.text());
    }
    return {true, {}, ui::Icon::None};
}

Outcome changeUser(const QString& name, const QString& password, const QString& confirmation,
                   const QString& right)
{
    const QString user = normal(name);
    const QString typed = accounts::typedPassword(password);
    // Blanks alone are no password, but they were typed as one: refused, not ignored.
    const bool newPassword = !password.isEmpty() || !confirmation.isEmpty();
    // Filling just one of the two boxes already counts as a new password, so it ends here as a
    // mismatch.
    if (newPassword && (typed != accounts::typedPassword(confirmation) || typed.isEmpty())) return refused(kSameTwice);
    // A user may change his own password without being the administrator.
    if (newPassword && !mayChangeAccounts() && user != caller()) return refused(kOnlyAdmin, ui::Icon::Exclamation);
    // ADMIN is the supervisor wherever rights are read; the server keeps the same rule.
    if (isAdministrator(user) && !right.isEmpty() && right != accounts::kAdministratorRight)
        return refused(kAdministratorIsSupervisor, ui::Icon::Exclamation);
    try {
        QSqlDatabase conn = db::connection();
        // A right chosen as it stands is no change, and needs no right to change rights.
        const bool newRight = !right.isEmpty() && right != rightOf(user);
        if (!newPassword && !newRight) return refused(kNothingChanged, ui::Icon::Information);
        // Tested only for a real change of right, so a user changing just his password passes with
        // his present right still selected.
        if (newRight && !mayChangeRights()) return refused(kOnlySupervisor, ui::Icon::Exclamation);
        // Password and right share the transaction: if setRight throws, the commit is skipped and
        // the new password is not kept either.
        db::Transaction tx(conn);
        if (newPassword) accounts::setPassword(conn, user, typed);
        if (newRight) accounts::setRight(conn, user, right);
        tx.commit();
    } catch (const db::DbError& e) {
        return refused(e.text());
    }
    // The change has succeeded here, so done is true despite the critical icon; callers must go by
    // done, not by the icon.
    if (newPassword && isAdministrator(user))
        return {true, QStringLiteral("Administratorul trebuie sa intre din nou in aplicatie!"), ui::Icon::Critical};
    return {true, {}, ui::Icon::None};
}

Outcome mayDelete(const QString& name)
{
    const QString user = normal(name);
    // Permission comes before the test of the name, so a caller who may not delete gets the same
    // answer for whichever user he picks.
    if (!mayChangeAccounts()) return refused(kOnlyAdmin, ui::Icon::Exclamation);
    if (isAdministrator(user) || user == caller())
        return refused(QStringLiteral("Utilizatorul %1 nu poate fi sters.").arg(user), ui::Icon::Exclamation);
    return {true, {}, ui::Icon::None};
}

Outcome deleteUser(const QString& name)
{
    const QString user = normal(name);
    // Asks again although the window may have asked before its question, so the rule holds for
    // callers that skip mayDelete.
    if (const Outcome allowed = mayDelete(user); !allowed.done) return allowed;
    try {
        QSqlDatabase conn = db::connection();
        db::Transaction tx(conn);
        // Table names come from this fixed list and only the user is bound. Deleting a settings
        // row that does not exist is no error in SQL, so a user without one can be removed too.
        for (const char* table : {"RSetari", "PSetari"})
            db::Query(conn, QStringLiteral("DELETE FROM %1 WHERE utiliz=?").arg(QLatin1String(table)))
                .exec({user});
        accounts::removeRight(conn, user);
        accounts::remove(conn, user);
        // Reached only when the settings rows, the right and the account have all been removed
        // without an error.
        tx.commit();
    } catch (const db::DbError& e) {
        return refused(e.text());
    }
    return {true, {}, ui::Icon::None};
}

}  // namespace useradmin
