#pragma once
// Where a test installs from nothing: a temporary root and, on PostgreSQL (KAVRO_TEST_PG), a
// database of its own on that server, which the client's log-in then reaches by default. For the
// programs that link the installer.

#include "TestDb.h"
#include "installer/Installer.h"
#include "platform/Db.h"
#include "schema/Setup.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

namespace testsupport {

class InstallTarget {
public:
    InstallTarget()
    {
        root_ = dir_.path() + QStringLiteral("/instalare");
        const std::optional<db::ConnectionSpec> server = pgServerUnderTest();
        if (!server) return;
        creator_ = *server;
        database_ = QStringLiteral("kavro_i_") + QString::number(QRandomGenerator::global()->generate64(), 36);
        db::setDefaultDatabaseName(database_);
    }
    ~InstallTarget()
    {
        db::closeAll();
        if (!postgres()) return;
        db::setDefaultDatabaseName(QStringLiteral("zev2004"));
        schema::dropServerDatabase(creator_, database_);
    }
    InstallTarget(const InstallTarget&) = delete;
    InstallTarget& operator=(const InstallTarget&) = delete;

    bool postgres() const { return !database_.isEmpty(); }
    const QString& root() const { return root_; }

    // On PostgreSQL ADMIN is a role of the whole server, shared with the tests running meanwhile.
    QString adminPassword() const
    {
        return postgres() ? TestDb::kAdminPassword : QStringLiteral("Parolă 'nouă'; -- 1");
    }

    installer::Request request(const QString& password) const
    {
        installer::Request r;
        r.root = root_;
        r.adminPassword = r.adminConfirmation = password;
        if (postgres()) {
            r.server = serverBox();
            r.creator = creator_.user;
            r.creatorPassword = creator_.password;
        }
        return r;
    }

    // What a user types in the log-in's server box: nothing for the embedded database the
    // installer made (found through "Disc"), the server's host:port otherwise.
    QString serverBox() const
    {
        return postgres() ? QStringLiteral("%1:%2").arg(creator_.host).arg(creator_.port) : QString();
    }

    // ADMIN's log-in to the installed database.
    QSqlDatabase logIn(const QString& password, const QString& name = QStringLiteral("admin_login")) const
    {
        const QString box = postgres() ? serverBox() : installer::databaseFile(root_);
        return db::openConnection(db::specFromServerBox(box, QStringLiteral("ADMIN"), password), name);
    }

    // The installing role's own connection to the installed database (PostgreSQL).
    QSqlDatabase asCreator(const QString& name) const
    {
        db::ConnectionSpec s = creator_;
        s.databaseName = database_;
        return db::openConnection(s, name);
    }

    bool databaseExists() const
    {
        if (!postgres()) return QFileInfo::exists(installer::databaseFile(root_));
        db::ConnectionSpec s = creator_;
        s.databaseName = QStringLiteral("postgres");
        const QString name = QStringLiteral("check_") + QUuid::createUuid().toString(QUuid::Id128);
        bool found = false;
        {
            QSqlDatabase c = db::openConnection(s, name);
            found = db::Query(c, QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?")).exec({database_}).next();
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
        return found;
    }

private:
    QTemporaryDir dir_;
    QString root_;
    db::ConnectionSpec creator_;
    QString database_;
};

}  // namespace testsupport
