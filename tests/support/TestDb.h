#pragma once
// A fresh database for each test: a temporary SQLite file, or a throwaway PostgreSQL database on
// the server named by KAVRO_TEST_PG ("host=... port=... user=... password=...").

#include "platform/Db.h"
#include "schema/Setup.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <functional>

#include <optional>

namespace testsupport {

// Points the user's settings, data and runtime folders at a temporary folder for the whole run.
void isolateUserFolders();

// The PostgreSQL server the suite runs against (KAVRO_TEST_PG), as its role that creates roles and
// databases; nothing when the suite runs on SQLite.
std::optional<db::ConnectionSpec> pgServerUnderTest();

class TestDb {
public:
    static inline const QString kAdminPassword = QStringLiteral("parola-admin");

    explicit TestDb(schema::Contents contents = schema::Contents::Current);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    db::Engine engine() const { return engine_; }
    // What a user types in the log-in's server box to reach this database.
    QString serverBox() const;
    // A connection of the fixture itself (not the session's), to arrange and check rows. On
    // PostgreSQL it is the server's superuser acting as the tables' owner.
    QSqlDatabase fixture();

    // An account that can log in. On PostgreSQL accounts are roles of the whole server, shared by
    // tests that run at the same time: give one user name the same password in every test.
    void addUser(const QString& name, const QString& password);
    // The user's rights row, in place of the one he has.
    void addRights(const QString& name, const QString& code);
    void addMark(const QString& name, int year, const QString& company = QStringLiteral("S1"),
                 int agent = 1);

    // What the installer does to this server database when it exists: its upgrade, what the
    // catalogue adds, the privileges and the rules; what it tells of rows that break the rules on
    // what one row names. PostgreSQL only.
    QStringList install();

    // Rows written by `write` on the fixture as an older installation may have left them, naming
    // one that is not there (a payment's part whose payment is gone): on PostgreSQL the foreign
    // keys that would refuse them are laid again afterwards, as the installer lays them over such
    // rows.
    void leaveStrays(const std::function<void()>& write);

    // The session's connection as ADMIN, for tests of code that runs after log-in.
    void openSessionAsAdmin();
    // The session's connection as another user, with his own rights on the server.
    void openSession(const QString& user, const QString& password);

private:
    db::Engine engine_;
    QTemporaryDir dir_;
    QString sqlitePath_;
    db::ConnectionSpec creator_;  // PostgreSQL superuser
    QString pgDatabase_;
    QString fixtureName_;
};

}  // namespace testsupport
