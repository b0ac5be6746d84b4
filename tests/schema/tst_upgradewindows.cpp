// The upgrade window and the update notes.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "core/Dates.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Upgrade.h"
#include "schema/frmActCRM.h"
#include "schema/frmUpgrade.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::TestDb;

namespace {

// Puts one company at a given level through the fixture connection. The windows read the level
// while they are being constructed, so a test must call this before it creates the window.
void addCompany(QSqlDatabase conn, const QString& code, int level, const QDate& date)
{
    db::Query(conn, "INSERT INTO RSocietati (societate, denumire, upg_nr, upg_data) VALUES (?, ?, ?, ?)")
        .exec({code, "Firma " + code, level, date});
}

// Returns -1 when the company has no row, so a missing company cannot pass for one at level 0.
int levelOf(QSqlDatabase conn, const QString& company)
{
    db::Query q(conn, "SELECT upg_nr FROM RSocietati WHERE societate=?");
    return q.exec({company}).next() ? q.value(0).toInt() : -1;
}

}  // namespace

// Each test builds its own TestDb, adds its rows, opens a session and only then creates the
// ScriptedPrompter and the window. The prompter has to exist before the window, because it records
// the messages and modal windows that the tests check. Results are read back through the fixture
// connection.
class TstUpgradeWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void showsTheStoredLevel_data();
    void showsTheStoredLevel();
    void okRunsTheDueStepsAndRecordsTheLevel();
    void cancelTouchesNothing();
    void failingStepIsShownAndStopsTheRun();
    void notesButtonOpensTheNotes();
    void notesFile_data();
    void notesFile();
    void notesWindowShowsLevelAndLines();
    void companiesWithoutLevelColumnsAreAtLevelZero_data();
    void companiesWithoutLevelColumnsAreAtLevelZero();
};

void TstUpgradeWindows::showsTheStoredLevel_data()
{
    QTest::addColumn<int>("level");  // -1: no company
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("startStep");
    // Without a company the start step is 0, which differs from level 0, where the run starts at
    // step 1.
    QTest::newRow("no company") << -1 << "xxxxx" << 0;
    QTest::newRow("level 0") << 0 << "0 / 16.05.2006" << 1;
    QTest::newRow("level 22") << 22 << "22 / 16.05.2006" << 23;
    // From the hundreds on, the level is shown with a point, 210 as 2.10, while 22 stays as it is.
    // The start step is still the plain number plus one, 211.
    QTest::newRow("level 210") << 210 << "2.10 / 16.05.2006" << 211;
}

void TstUpgradeWindows::showsTheStoredLevel()
{
    QFETCH(int, level);
    QFETCH(QString, shown);
    QFETCH(int, startStep);
    TestDb t;
    if (level >= 0) addCompany(t.fixture(), "S1", level, QDate(2006, 5, 16));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmUpgrade w;
    QCOMPARE(w.findChild<QLineEdit*>("TxtUpg")->text(), shown);
    QCOMPARE(w.startStep(), startStep);
    // Opening the window must raise no message, not even when there is no company.
    QVERIFY(p.shown.empty());
}

void TstUpgradeWindows::okRunsTheDueStepsAndRecordsTheLevel()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    addCompany(f, "S1", 22, QDate(2006, 5, 16));
    addCompany(f, "S2", 0, QDate(2006, 5, 16));  // added later by an older program
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmUpgrade w;
    w.show();
    // S1 at 22 gives 22 + 1 = 23. S2 at 0 does not pull the start back to step 1, yet both
    // companies must end at the same level below.
    QCOMPARE(w.startStep(), 23);
    QTest::mouseClick(w.findChild<QPushButton*>("Ok"), Qt::LeftButton);
    if (t.engine() == db::Engine::Postgres) {
        // Even ADMIN changes no table on a server: the installer upgrades it.
        QCOMPARE(p.texts(), QStringList{schema::installerNeededText(22)});
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(levelOf(f, "S1"), 22);
        QCOMPARE(levelOf(f, "S2"), 0);
        return;
    }
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(levelOf(f, "S1"), schema::kLevel);
    QCOMPARE(levelOf(f, "S2"), schema::kLevel);
    QCOMPARE(schema::storedLevel(f).date, QDate::currentDate());
}

// The level is 22, so steps are due and the unchanged level shows that Cancel ran none of them.
void TstUpgradeWindows::cancelTouchesNothing()
{
    TestDb t;
    addCompany(t.fixture(), "S1", 22, QDate(2006, 5, 16));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmUpgrade w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(levelOf(t.fixture(), "S1"), 22);
}

void TstUpgradeWindows::failingStepIsShownAndStopsTheRun()
{
    TestDb t(schema::Contents::Base);
    QSqlDatabase f = t.fixture();
    addCompany(f, "S1", 0, QDate(2006, 5, 16));
    // The two invoices agree in company, year, series and number and differ only in the date. They
    // are the data on which step 2 stops.
    db::Query inv(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc) VALUES (?, ?, ?, ?, ?)");
    inv.exec({"S1", "2024", QDate(2024, 3, 1), "AB", "15"});
    inv.exec({"S1", "2024", QDate(2024, 3, 2), "AB", "15"});
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmUpgrade w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>("Ok"), Qt::LeftButton);
    // Both engines show exactly one message: the server refuses before any step, the other engine
    // reports the step that failed.
    QCOMPARE(p.shown.size(), size_t(1));
    if (t.engine() == db::Engine::Postgres) {
        QCOMPARE(p.shown[0].text, schema::installerNeededText(0));
        QCOMPARE(levelOf(f, "S1"), 0);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        return;
    }
    // Only the start and the end of the message are compared. The part between them is left open.
    QVERIFY2(p.shown[0].text.startsWith("Actualizarea s-a oprit la pasul 2:"), qPrintable(p.shown[0].text));
    QVERIFY(p.shown[0].text.endsWith("Baza de date a ramas la nivelul 1."));
    QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
    // Step 1 succeeded and stays recorded. A failing step does not take back the ones before it,
    // so the level is the failing step less one: 2 - 1 = 1.
    QCOMPARE(levelOf(f, "S1"), 1);
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TstUpgradeWindows::notesButtonOpensTheNotes()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmUpgrade w;
    QTest::mouseClick(w.findChild<QPushButton*>("CmdAct"), Qt::LeftButton);
    QCOMPARE(p.modals, QStringList{"frmActCRM"});
}

void TstUpgradeWindows::notesFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    // The end line and everything after it are left out, so this file gives no lines and still
    // counts as found.
    QTest::newRow("end line first") << QByteArray("Sfarsit fisier\nnota\n") << QStringList{};
    // A carriage return before the line feed is dropped, so "b\r\n" gives "b". The empty second
    // line stays, and "c" lies after the end line.
    QTest::newRow("blank lines kept") << QByteArray("a\n\nb\r\nSfarsit fisier\nc\n") << QStringList{"a", "", "b"};
    // The end line must match exactly. Another case or a trailing blank makes it an ordinary line,
    // and reading goes on to "x".
    QTest::newRow("end line in other case") << QByteArray("SFARSIT FISIER\nSfarsit fisier \nx\n")
                                            << QStringList{"SFARSIT FISIER", "Sfarsit fisier ", "x"};
    // The last line counts even without a line feed after it.
    QTest::newRow("no end line") << QByteArray("unu\ndoi") << QStringList{"unu", "doi"};
    QTest::newRow("diacritics, UTF-8") << QByteArray("Actualizare facturi \xc8\x99i pl\xc4\x83\xc8\x9bi\n")
                                       << QStringList{QString::fromUtf8("Actualizare facturi și plăți")};
    // These bytes are not valid UTF-8, so the reader has to fall back to the code page. That page
    // has the t with a cedilla, hence a different letter from the row above.
    QTest::newRow("diacritics, Windows code page") << QByteArray("pl\xe3\xfei\n")
                                                   << QStringList{QString::fromUtf8("plăţi")};
}

void TstUpgradeWindows::notesFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QFile f(dir.filePath("Actualizari_Kavro.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing writes out the buffered content before readNotes opens the file by its name.
    f.close();
    bool found = false;
    QCOMPARE(frmActCRM::readNotes(f.fileName(), &found), lines);
    QVERIFY(found);
    // The flag is still true from the call above, so readNotes has to clear it itself when the
    // file is missing.
    frmActCRM::readNotes(dir.filePath("lipsa.txt"), &found);
    QVERIFY(!found);
}

void TstUpgradeWindows::notesWindowShowsLevelAndLines()
{
    TestDb t;
    t.openSessionAsAdmin();
    {
        // The notes shipped with the program; no company yet, so no level.
        ScriptedPrompter p;
        frmActCRM w;
        QVERIFY(p.shown.empty());  // the file is in the program folder
        auto* list = w.findChild<QListWidget*>("LV1");
        QVERIFY(list->count() > 0);
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("L1"));
        // Without a company the label stays empty, unlike the upgrade window, which shows "xxxxx".
        QCOMPARE(w.findChild<QLabel*>("LblAct")->text(), QString());
    }
    // The company arrives after the session was opened and the first window closed. The second
    // window must therefore read the level anew.
    addCompany(t.fixture(), "S1", 210, QDate(2026, 3, 4));
    ScriptedPrompter p;
    frmActCRM w;
    QCOMPARE(w.findChild<QLabel*>("LblAct")->text(), QStringLiteral("Ultima dvs. actualizare: 2.10 / 04.03.2026"));
}

void TstUpgradeWindows::companiesWithoutLevelColumnsAreAtLevelZero_data()
{
    QTest::addColumn<bool>("company");
    QTest::addColumn<QString>("shown");  // by the upgrade window; the notes add it to their label
    QTest::addColumn<int>("startStep");
    // There is no column to read a date from, so the date shown here is a default that goes with
    // level 0.
    QTest::newRow("a company") << true << "0 / 16.05.2006" << 1;
    QTest::newRow("no company") << false << "xxxxx" << 0;
}

void TstUpgradeWindows::companiesWithoutLevelColumnsAreAtLevelZero()
{
    QFETCH(bool, company);
    QFETCH(QString, shown);
    QFETCH(int, startStep);
    TestDb t;
    QSqlDatabase f = t.fixture();
    // The company table of a database older than the level columns.
    db::execDirect(f, "DROP TABLE RSocietati");
    db::execDirect(f, "CREATE TABLE RSocietati (societate varchar(13), denumire varchar(40))");
    // addCompany cannot be used here, as it names the level columns that this table lacks.
    if (company) db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima"});
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmUpgrade w;
    QCOMPARE(w.findChild<QLineEdit*>("TxtUpg")->text(), shown);
    QCOMPARE(w.startStep(), startStep);
    frmActCRM notes;
    QCOMPARE(notes.findChild<QLabel*>("LblAct")->text(),
             company ? "Ultima dvs. actualizare: " + shown : QString());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Reading the level adds nothing: the start-up or the upgrade adds the columns.
    QVERIFY(!db::dialect::columnExists(f, "RSocietati", "upg_nr"));
}

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstUpgradeWindows)
#include "tst_upgradewindows.moc"
