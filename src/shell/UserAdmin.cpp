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

QString normal(const QString& name)
{
    return name.trimmed().toUpper();
}

Outcome refused(const QString& message, ui::Icon icon = ui::Icon::None)
{
    return {false, message, icon};
}

// Account changes are the administrator's: on PostgreSQL only his login may create roles, and
// the embedded database keeps to the same rule.
bool mayChangeAccounts()
{
    return isAdministrator(Module1::Utilizator_curent);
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
    return db::scalar(QStringLiteral("SELECT acces FROM Drepturi_acces WHERE utiliz=?"), {normal(user)})
        .toString();
}

Outcome addUser(const QString& name, const QString& password, const QString& confirmation,
                const QString& right, const QDate& today)
{
    const QString user = normal(name);
    if (user.isEmpty()) return refused(QStringLiteral("Introduceti numele utilizatorului"), ui::Icon::Information);
    if (password != confirmation || confirmation.isEmpty()) return refused(kSameTwice);
    if (right.isEmpty()) return refused(QStringLiteral("Alegeti drepturile utilizatorului!"), ui::Icon::Information);
    if (!mayChangeAccounts()) return refused(kOnlyAdmin, ui::Icon::Exclamation);
    try {
        QSqlDatabase conn = db::connection();
        if (accounts::exists(conn, user)) return refused(QStringLiteral("Utilizator existent!"));
        const QString year = QString::number(today.year());
        const QDate first(today.year(), 1, 1), last(today.year(), 12, 31);
        db::Transaction tx(conn);
        accounts::create(conn, user, password);
        for (const char* table : {"RSetari", "PSetari"})
            db::Query(conn, QStringLiteral("INSERT INTO %1 (utiliz, ex_fin, data_inc, data_sf) VALUES (?, ?, ?, ?)")
                                .arg(QLatin1String(table)))
                .exec({user, year, first, last});
        db::Query(conn, QStringLiteral("INSERT INTO Drepturi_acces (utiliz, acces) VALUES (?, ?)"))
            .exec({user, right});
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
    const bool newPassword = !password.isEmpty() || !confirmation.isEmpty();
    if (newPassword && password != confirmation) return refused(kSameTwice);
    if (newPassword && !mayChangeAccounts() && user != normal(Module1::Utilizator_curent))
        return refused(kOnlyAdmin, ui::Icon::Exclamation);
    try {
        QSqlDatabase conn = db::connection();
        db::Transaction tx(conn);
        if (newPassword) accounts::setPassword(conn, user, password);
        if (!right.isEmpty() && !isAdministrator(user)) {
            db::Query upd(conn, QStringLiteral("UPDATE Drepturi_acces SET acces=? WHERE utiliz=?"));
            if (upd.exec({right, user}).rowsAffected() == 0)
                db::Query(conn, QStringLiteral("INSERT INTO Drepturi_acces (utiliz, acces) VALUES (?, ?)"))
                    .exec({user, right});
        }
        tx.commit();
    } catch (const db::DbError& e) {
        return refused(e.text());
    }
    if (newPassword && isAdministrator(user))
        return {true, QStringLiteral("Administratorul trebuie sa intre din nou in aplicatie!"), ui::Icon::Critical};
    return {true, {}, ui::Icon::None};
}

Outcome deleteUser(const QString& name)
{
    const QString user = normal(name);
    if (!mayChangeAccounts()) return refused(kOnlyAdmin, ui::Icon::Exclamation);
    try {
        QSqlDatabase conn = db::connection();
        db::Transaction tx(conn);
        for (const char* table : {"RSetari", "PSetari", "Drepturi_acces"})
            db::Query(conn, QStringLiteral("DELETE FROM %1 WHERE utiliz=?").arg(QLatin1String(table)))
                .exec({user});
        accounts::remove(conn, user);
        tx.commit();
    } catch (const db::DbError& e) {
        return refused(e.text());
    }
    return {true, {}, ui::Icon::None};
}

}  // namespace useradmin
