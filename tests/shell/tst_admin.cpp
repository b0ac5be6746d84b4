// User administration on the engine under test: accounts, settings rows and rights change together.

#include "Login.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "schema/Accounts.h"
#include "shell/Module1.h"
#include "shell/UserAdmin.h"
#include "shell/frmAdmin.h"
#include "shell/frmTALVORN.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using testsupport::TestDb;

namespace {

int countRows(QSqlDatabase conn, const QString& table, const QString& user)
{
    db::Query q(conn, QString("SELECT COUNT(*) FROM %1 WHERE utiliz=?").arg(table));
    return q.exec({user}).next() ? q.value(0).toInt() : -1;
}

int rowsOfUser(QSqlDatabase conn, const QString& user)
{
    return countRows(conn, "RSetari", user) + countRows(conn, "PSetari", user) +
           countRows(conn, "Drepturi_acces", user);
}

bool canLogIn(const TestDb& t, const QString& user, const QString& password)
{
    try {
        db::openConnection(db::specFromServerBox(t.serverBox(), user, password), "probe");
        QSqlDatabase::database("probe", false).close();
        QSqlDatabase::removeDatabase("probe");
        return true;
    } catch (const db::DbError& e) {
        QSqlDatabase::removeDatabase("probe");
        if (e.kind() != db::ErrorKind::AuthFailed) qWarning() << e.text();
        return false;
    }
}

void type(frmAdmin& w, const QString& name, const QString& password, const QString& confirmation, int right)
{
    w.findChild<QLineEdit*>("txtUserName")->setText(name);
    w.findChild<QLineEdit*>("txtPassword")->setText(password);
    w.findChild<QLineEdit*>("txtConfirm")->setText(confirmation);
    w.findChild<QComboBox*>("CmbDrepturi")->setCurrentIndex(right);
}

void press(frmAdmin& w, const char* button)
{
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
}

void select(frmAdmin& w, const QString& user)
{
    auto* list = w.findChild<QListWidget*>("List1");
    const auto items = list->findItems(user, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(user));
    list->setCurrentItem(items.first());
}

QStringList listed(frmAdmin& w)
{
    QStringList out;
    auto* list = w.findChild<QListWidget*>("List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class TstAdmin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        ui::setUpApplication();
        frmTALVORN::instanceKey = QStringLiteral("kavro-admin-test-%1").arg(QCoreApplication::applicationPid());
    }
    void init() { Module1::resetSession(); }

    void addedUserWorksUntilDeleted();
    void refusedAdditionChangesNothing_data();
    void refusedAdditionChangesNothing();
    void failedAdditionLeavesNoAccount();
    void changeTouchesOnlyTheSelectedUser();
    void administratorsOwnPassword();
    void onlyTheAdministratorChangesAccounts();
    void passwordBoxesShowStars();
    void deletionQuestionAnsweredInRomanian();
};

void TstAdmin::addedUserWorksUntilDeleted()
{
    TestDb t;
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    {
        frmAdmin w;
        QVERIFY(listed(w).contains("ADMIN"));
        type(w, "  maria ", "parola-maria", "parola-maria", 2);  // D - Designer
        press(w, "adaug");
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QVERIFY(listed(w).contains("MARIA"));
    }
    QSqlDatabase f = t.fixture();
    const int year = QDate::currentDate().year();
    {
        db::Query rs(f, "SELECT ex_fin, data_inc, data_sf FROM RSetari WHERE utiliz=?");
        QVERIFY(rs.exec({"MARIA"}).next());
        QCOMPARE(rs.text(0), QString::number(year));
        QCOMPARE(rs.value(1).toDate(), QDate(year, 1, 1));
        QCOMPARE(rs.value(2).toDate(), QDate(year, 12, 31));
    }
    QCOMPARE(rowsOfUser(f, "MARIA"), 3);
    QCOMPARE(db::Query(f, "SELECT acces FROM Drepturi_acces WHERE utiliz=?").exec({"MARIA"}).raw().next(), true);

    // With a mark of this year she logs in and gets a designer's buttons.
    t.addMark("MARIA", year);
    db::closeAll();
    {
        ScriptedPrompter login;
        testsupport::queueLogin(login, t.serverBox(), "maria", "parola-maria");
        frmTALVORN main;
        QVERIFY(main.Form_Load());
        QVERIFY(!main.findChild<QPushButton*>("CmdCRM")->isEnabled());
        QVERIFY(main.findChild<QPushButton*>("CmdEXEC")->isEnabled());
    }

    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    {
        frmAdmin w;
        select(w, "MARIA");
        p.answers.push_back(ui::Answer::No);
        press(w, "sterg");
        QVERIFY(listed(w).contains("MARIA"));
        p.answers.push_back(ui::Answer::Yes);
        press(w, "sterg");
        QCOMPARE(p.texts().last(), QStringLiteral("Sigur stergeti utilizatorul?"));
        QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
        QVERIFY(!listed(w).contains("MARIA"));
    }
    QCOMPARE(rowsOfUser(f, "MARIA"), 0);
    QCOMPARE(countRows(f, "RAgenti", "MARIA"), 1);  // her mark stays
    QVERIFY(!canLogIn(t, "MARIA", "parola-maria"));
}

void TstAdmin::refusedAdditionChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name") << "   " << "a" << "a" << 0 << "Introduceti numele utilizatorului";
    QTest::newRow("confirmation differs") << "VASILE" << "parola" << "Parola" << 0
                                          << "Introduceti parola si confirmarea identice!";
    QTest::newRow("empty password") << "VASILE" << "" << "" << 0 << "Introduceti parola si confirmarea identice!";
    QTest::newRow("no right chosen") << "VASILE" << "a" << "a" << -1 << "Alegeti drepturile utilizatorului!";
    QTest::newRow("existing name, other case") << "ion" << "a" << "a" << 1 << "Utilizator existent!";
    QTest::newRow("the administrator") << "Admin" << "a" << "a" << 1 << "Utilizator existent!";
}

void TstAdmin::refusedAdditionChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(int, right);
    QFETCH(QString, message);
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    const QStringList before = listed(w);
    type(w, name, password, confirmation, right);
    press(w, "adaug");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(listed(w), before);
    QCOMPARE(rowsOfUser(t.fixture(), name.trimmed().toUpper()), 0);
    QVERIFY(!canLogIn(t, "VASILE", "a"));
    QVERIFY(canLogIn(t, "ION", "parola-ion"));
}

void TstAdmin::failedAdditionLeavesNoAccount()
{
    TestDb t;
    // A rights row left behind without its account makes the addition fail half way.
    t.addRights("GEO", "S");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    const useradmin::Outcome o =
        useradmin::addUser("geo", "parola-geo", "parola-geo", "A", QDate::currentDate());
    QVERIFY(!o.done);
    QVERIFY(!o.message.isEmpty());
    QVERIFY(!accounts::exists(t.fixture(), "GEO"));
    QCOMPARE(countRows(t.fixture(), "RSetari", "GEO"), 0);
    QVERIFY(!canLogIn(t, "GEO", "parola-geo"));
}

void TstAdmin::changeTouchesOnlyTheSelectedUser()
{
    // Passwords change here: the users are this test's own (roles are shared by the server).
    TestDb t;
    t.addUser("IONEL", "parola-ionel");
    t.addRights("IONEL", "A");
    t.addUser("ANA", "parola-ana");
    t.addRights("ANA", "F");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    auto* rights = w.findChild<QComboBox*>("CmbDrepturi");

    // Nothing selected: nothing written, whatever the name box says.
    type(w, "ANA", "", "", 0);
    press(w, "modific");
    QCOMPARE(p.texts().last(), QStringLiteral("Alegeti utilizatorul din lista!"));

    select(w, "IONEL");
    QCOMPARE(rights->currentText(), QStringLiteral("A - Agent"));
    // A typed name does not redirect the change to another user.
    w.findChild<QLineEdit*>("txtUserName")->setText("ANA");
    w.findChild<QLineEdit*>("txtPassword")->setText("noua");
    w.findChild<QLineEdit*>("txtConfirm")->setText("alta");
    rights->setCurrentIndex(0);
    press(w, "modific");
    QCOMPARE(p.texts().last(), QStringLiteral("Introduceti parola si confirmarea identice!"));
    QCOMPARE(useradmin::rightOf("IONEL"), QStringLiteral("A"));  // refused as a whole

    w.findChild<QLineEdit*>("txtConfirm")->setText("noua");
    const size_t shown = p.shown.size();
    press(w, "modific");
    QCOMPARE(p.shown.size(), shown);
    QCOMPARE(useradmin::rightOf("IONEL"), QStringLiteral("S"));
    QCOMPARE(useradmin::rightOf("ANA"), QStringLiteral("F"));
    QVERIFY(canLogIn(t, "IONEL", "noua"));
    QVERIFY(canLogIn(t, "ANA", "parola-ana"));

    // Empty password boxes change the right only.
    rights->setCurrentIndex(3);
    press(w, "modific");
    QCOMPARE(useradmin::rightOf("IONEL"), QStringLiteral("P"));
    QVERIFY(canLogIn(t, "IONEL", "noua"));
}

void TstAdmin::administratorsOwnPassword()
{
    TestDb t;
    if (t.engine() == db::Engine::Postgres)
        QSKIP("ADMIN is one role for every test database of the server: its password stays");
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    {
        frmAdmin w;
        select(w, "ADMIN");
        QCOMPARE(w.findChild<QLineEdit*>("txtUserName")->text(), QStringLiteral("ADMIN"));
        w.findChild<QLineEdit*>("txtPassword")->setText("alta-parola");
        w.findChild<QLineEdit*>("txtConfirm")->setText("alta-parola");
        press(w, "modific");
        QCOMPARE(p.texts(), QStringList{"Administratorul trebuie sa intre din nou in aplicatie!"});
        QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
        // The administrator cannot be deleted.
        press(w, "sterg");
        QCOMPARE(p.shown.size(), size_t(1));
        QVERIFY(listed(w).contains("ADMIN"));
    }
    QVERIFY(canLogIn(t, "ADMIN", "alta-parola"));
    QVERIFY(!canLogIn(t, "ADMIN", TestDb::kAdminPassword));
}

void TstAdmin::onlyTheAdministratorChangesAccounts()
{
    TestDb t;
    t.addUser("SEF", "parola-sef");
    t.addRights("SEF", "S");
    t.addUser("ION", "parola-ion");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "SEF";  // a supervisor may open the window
    ScriptedPrompter p;
    frmAdmin w;
    type(w, "NOU", "x", "x", 1);
    press(w, "adaug");
    QVERIFY(p.texts().last().startsWith("Numai administratorul"));
    QVERIFY(!accounts::exists(t.fixture(), "NOU"));
    select(w, "ION");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "sterg");
    QVERIFY(p.texts().last().startsWith("Numai administratorul"));
    QVERIFY(accounts::exists(t.fixture(), "ION"));
    // A right is his to change.
    w.findChild<QComboBox*>("CmbDrepturi")->setCurrentIndex(4);
    press(w, "modific");
    QCOMPARE(useradmin::rightOf("ION"), QStringLiteral("F"));
}

void TstAdmin::passwordBoxesShowStars()
{
    // The password changes: the user is this test's own.
    TestDb t;
    t.addUser("STELUTA", "parola-steluta");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    ScriptedPrompter p;
    frmAdmin w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    select(w, "STELUTA");
    auto* password = w.findChild<QLineEdit*>("txtPassword");
    QCOMPARE(QApplication::focusWidget(), password);
    QTest::keyClicks(QApplication::focusWidget(), "noua-1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* confirmation = w.findChild<QLineEdit*>("txtConfirm");
    QCOMPARE(QApplication::focusWidget(), confirmation);
    QTest::keyClicks(QApplication::focusWidget(), "noua-1");
    QCOMPARE(password->displayText(), QStringLiteral("******"));
    QCOMPARE(confirmation->displayText(), QStringLiteral("******"));
    press(w, "modific");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QVERIFY(canLogIn(t, "STELUTA", "noua-1"));
}

void TstAdmin::deletionQuestionAnsweredInRomanian()
{
    TestDb t;
    t.addUser("ION", "parola-ion");
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
    // No script: the real question is shown, and answered by its "Nu" button.
    frmAdmin w;
    w.show();
    select(w, "ION");
    QString text, yes, no;
    bool other = true;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        text = box->text();
        yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : QString();
        no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
        other = box->buttons().size() != 2;
        box->button(QMessageBox::No)->click();
    });
    press(w, "sterg");
    QCOMPARE(text, QStringLiteral("Sigur stergeti utilizatorul?"));
    QCOMPARE(yes, QStringLiteral("Da"));
    QCOMPARE(no, QStringLiteral("Nu"));
    QVERIFY(!other);
    QVERIFY(listed(w).contains("ION"));
    QVERIFY(accounts::exists(t.fixture(), "ION"));
}

QTEST_MAIN(TstAdmin)
#include "tst_admin.moc"
