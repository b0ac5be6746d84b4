// A shop's first day and first month, walked as the README tells them, from an installation made
// from nothing to the first offer written, and on to that offer's order made, invoiced, paid,
// commissioned and counted in the profit; then a second workstation, where a supervisor and an
// agent ADMIN made log in and reach their first offers: the real main window and the windows its
// buttons open, worked with the keys and the mouse. One test function per step, in the README's
// order, on one installation; a step that fails skips the ones after it.

#include "CrmFixture.h"
#include "EditorTesting.h"
#include "FileModes.h"
#include "FollowUpWork.h"
#include "InstallTarget.h"
#include "PartyTyping.h"
#include "Picking.h"
#include "RecordingMailer.h"
#include "ScriptedPrompter.h"
#include "SheetTesting.h"
#include "TestDb.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "crm/ClientRules.h"
#include "crm/frmCRM.h"
#include "crm/frmClienti.h"
#include "crm/frmContacte.h"
#include "crm/frmProspecti.h"
#include "commissions/frmComision_comenzi.h"
#include "documents/DocumentRules.h"
#include "documents/Technologies.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "installer/Installer.h"
#include "invoicing/frmFacturare.h"
#include "invoicing/frmUrmComenzi.h"
#include "invoicing/frmUrmFacturi.h"
#include "kavro/Windows.h"
#include "masters/frmAgenti.h"
#include "masters/frmFurnizori.h"
#include "shell/Printers.h"
#include "masters/frmGeneral.h"
#include "masters/frmManopera.h"
#include "masters/frmPROD.h"
#include "masters/frmTehnologii.h"
#include "platform/OdtDocument.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "production/frmExecutie.h"
#include "production/frmUrmExecutie.h"
#include "profit/formRap_Profit1.h"
#include "profit/formRap_Profit_lunar.h"
#include "schema/Accounts.h"
#include "shell/SettingsRows.h"
#include "shell/frmTALVORN.h"
#include "technologies/sheets/SheetFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using testsupport::InstallTarget;

namespace {

// ADMIN's password: on PostgreSQL the role is the whole server's, shared with other tests.
const QString kPassword = testsupport::TestDb::kAdminPassword;

// What the shop types in.
const QString kCompany = QStringLiteral("TN");
// The windows offer the company by this name, while the rows they store hold its short code,
// kCompany.
const QString kCompanyName = QStringLiteral("Tipografia Noastra SRL");
const QString kDomain = QStringLiteral("Tipografie");
// The name that goes with the code TEL: the contact window offers the name and stores the code.
const QString kContactType = QStringLiteral("Telefon");
const QString kClientName = QStringLiteral("Alfa Print SRL");
// Typed into the client's record and expected again as the address the offer document is handed
// over for.
const QString kClientEmail = QStringLiteral("oferte@alfaprint.ro");
const QString kSupplierName = QStringLiteral("Hartia Buna SRL");
const QString kJob = QStringLiteral("Pliante A4");

// The working year of the run: the settings dialogs propose it and the queries bind it as ex_fin.
// It is read from the clock at each call, so the whole run has to fall within one year.
QString thisYear()
{
    return QString::number(QDate::currentDate().year());
}

// The window of that kind on the screen, as the button that opened it left it.
template <class W>
W* onScreen()
{
    // Takes the first visible top-level window of type W. A window that was closed but not yet
    // deleted is hidden, and so it is passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    // Without such a window the result is null, which callers turn into a failed check or, inside
    // a timer, an early return.
    return nullptr;
}

// A toolbar key pressed with the mouse.
void click(QAction* key)
{
    // A failed QVERIFY returns from this helper alone. The step that called it runs on unless it
    // asks QTest::currentTestFailed() or a later check of its own fails.
    QVERIFY(key);
    QVERIFY2(key->isEnabled(), qPrintable(key->objectName()));
    // An action can sit on several widgets. The visible tool button is the one a user could reach,
    // so the click goes through the real mouse path, and the action is triggered directly only
    // when there is no such button.
    for (QObject* o : key->associatedObjects())
        if (auto* button = qobject_cast<QToolButton*>(o); button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    key->trigger();  // a key of a menu bar
}

void click(QWidget& w, const char* button)
{
    // The click is handled before this returns, so the handlers for dialogs it opens must be
    // queued beforehand. A missing or disabled button fails with its object name as the message.
    auto* b = w.findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(b && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

QAction* menuItem(QWidget& w, const char* name)
{
    // The window must have a menu bar. An action that is absent from it gives null, which click()
    // reports as a failure.
    return w.findChild<QMenuBar*>()->findChild<QAction*>(QLatin1String(name));
}

// Typed box after box as the user does, each box clicked, typed over and left with Tab.
void enterAll(QWidget& w, const std::vector<std::pair<QString, QString>>& boxes)
{
    for (const auto& [box, text] : boxes) {
        sheettest::enter(w, box, text);
        // Stops at the first box that fails, since the ones after it would be typed into a window
        // in an unexpected state.
        if (QTest::currentTestFailed()) return;
    }
}

QString shownIn(QWidget& w, const char* box)
{
    const auto* e = w.findChild<QLineEdit*>(QLatin1String(box));
    // An absent box gives a marker text instead of a null pointer, so the comparison that uses it
    // prints, for example, <no box TxtSoc> beside what was expected.
    return e ? e->text() : QStringLiteral("<no box %1>").arg(QLatin1String(box));
}

}  // namespace

// Takes one installation through steps that QTest calls in the order the private slots are
// declared. Each step builds on the windows, rows and numbers left by those before it, so neither
// the order nor a step can be changed alone: the CRM hub, for one, stays open between steps and is
// looked up on the screen. After a failure cleanup() sets broken_ and init() skips what remains.
class TstFirstDay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void logInWithEnter();
    void company();
    void crmSettings();
    void productionSettings();
    void technologies();
    void offsetPriceTable();
    void agent();
    void supplier();
    void client();
    void contact();
    void offerPricedOnTwoTechnologies();
    void frontSheetSavedAsPdf();
    void offerDocumentWritten();

    // The first month.
    void orderGeneratedFromTheOffer();
    void orderValidatedWithItsTerm();
    void designAndProduction();
    void ownMarkForTheHubLists();
    void orderMarkedForInvoicing();
    void orderInvoiced();
    void invoicePreviewedNotMarkedPrinted();
    void paymentRecorded();
    void commissionOfThePeriod();
    void profitOfTheMonth();

    // A second workstation: a supervisor and an agent of the shop log in.
    void loginsAndTheirMarks();
    void supervisorLogsIn();
    void nothingAddedBeforeTheCompanyIsChosen();
    void supervisorSettings();
    void supervisorAddsAClient();
    void supervisorsFirstOffer();
    void agentLogsIn();
    void agentSettings();
    void agentTurnsAProspectIntoHisClient();
    void agentsFirstOffer();

private:
    // A connection of the test's own, to read what the windows stored.
    QSqlDatabase checks();
    // Columns of the one row a statement selects, as text ("" for none); empty without a row.
    QStringList row(const QString& sql, const QVariantList& values = {});
    // Expects an open login dialog and moves from box to box with Enter alone, checking on the way
    // that the focus lands where the next text belongs.
    void logInTyped(QDialog& login, const QString& user, const QString& password);
    // The table, RSetari or PSetari, decides which number boxes are compared with which columns;
    // user is the utiliz of the row that OK must have stored.
    void settingsTyped(QDialog& settings, const char* table, const QString& user = QStringLiteral("ADMIN"));
    // Works the register opened from the contact: saves a header, prices it at 520 on the offset
    // sheet and 480 by brokering, and checks the total of 1000 both in the window and in the
    // tables. It sets offerDate_ and offerNumber_ for the steps that follow.
    void workOffer(frmOferte& offers);
    // The program closed and started anew, as on another workstation, logged in as `user`.
    void logInAs(const QString& user, const QString& password);
    // The user's own CRM > "Setari" from the hub, as the first day has it.
    void ownCrmSettings(const QString& user);
    // From "Contacte clienti": the client chosen, a contact recorded and its "Oferte" opened, where
    // the user's first offer is made and priced on its offset sheet.
    void firstOfferOf(const QString& client, const QString& user);
    // The logins of the second workstation, gone from the server: roles outlive the databases.
    void forgetLogins();

    // The installation every step works on. It is made once in initTestCase() and released last,
    // after the connections to its databases are closed.
    std::unique_ptr<InstallTarget> target_;
    // Plays the user's part at messages and dialogs. It collects the messages in shown and the
    // dialogs' names in modals, and takes a queued function from modalHandlers for each dialog, in
    // order.
    std::unique_ptr<ScriptedPrompter> p_;
    // Replaced by a new window in logInAs(), so no pointer to the window or its children may be
    // kept across that call.
    std::unique_ptr<frmTALVORN> main_;
    // Set by cleanup() and never reset, so one failed step skips all the later ones.
    bool broken_ = false;
    // The day the offer was made, kept because the names of its files are built from it.
    QDate offerDate_;
    // Zero until workOffer() reads the number back from the stored row.
    qint64 offerNumber_ = 0;
    // Zero until the order has been generated; the later steps find the order in tables and lists
    // by it.
    qint64 orderNumber_ = 0;
};

void TstFirstDay::initTestCase()
{
    testsupport::isolateUserFolders();
    ui::setUpApplication();
    kavro::registerWindows();
    // The process id makes the key differ between copies of this program that run at the same
    // time.
    frmTALVORN::instanceKey = QStringLiteral("kavro-firstday-%1").arg(QCoreApplication::applicationPid());
    target_ = std::make_unique<InstallTarget>();
    // A failure here ends initTestCase(), and QTest then runs none of the steps but still calls
    // cleanupTestCase().
    const installer::Outcome out = installer::install(target_->request(kPassword));
    QVERIFY2(out.ok, qPrintable(out.error));
    p_ = std::make_unique<ScriptedPrompter>();
}

void TstFirstDay::init()
{
    // A skip in init() keeps the step's own function from being called, so nothing below needs to
    // be prepared for it.
    if (broken_) QSKIP("an earlier step of the day failed");
    // Each step starts with no messages, dialog names, answers or handlers from the one before.
    // The save dialogs' lists are not emptied here, so a step that compares them after an earlier
    // one has used them must clear them itself.
    p_->shown.clear();
    p_->modals.clear();
    p_->answers.clear();
    p_->modalHandlers.clear();
}

void TstFirstDay::cleanup()
{
    // Runs after each step, while QTest still knows whether that step failed.
    if (QTest::currentTestFailed()) broken_ = true;
}

void TstFirstDay::cleanupTestCase()
{
    // The other windows close first and the main window is destroyed after them, since it is their
    // buttons' way in and the logins' owner of the session.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main_.get()) w->close();
    // Windows that delete themselves later are deleted now, while the databases they may still use
    // are open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main_.reset();
    p_.reset();
    // The application's connections go first. The test's own connection is still needed by
    // forgetLogins(), so it is closed further down.
    db::closeAll();
    // An error while the logins are dropped is only reported, so that the connection and the
    // installation below are still released.
    try {
        forgetLogins();
    } catch (const db::DbError& e) {
        qWarning() << "logins left on the server:" << e.text();
    }
    if (QSqlDatabase::contains(QStringLiteral("firstday_checks"))) {
        // The false keeps database() from reopening a closed connection. The object is a temporary
        // and is gone before removeDatabase(), which warns when a connection is still in use.
        QSqlDatabase::database(QStringLiteral("firstday_checks"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("firstday_checks"));
    }
    target_.reset();
}

QSqlDatabase TstFirstDay::checks()
{
    const QString name = QStringLiteral("firstday_checks");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    // PostgreSQL is read through the creator's connection, anything else through a login with
    // ADMIN's password. Being separate from the windows' connections, it shows what they have
    // committed and not what they still hold.
    return target_->postgres() ? target_->asCreator(name) : target_->logIn(kPassword, name);
}

QStringList TstFirstDay::row(const QString& sql, const QVariantList& values)
{
    db::Query q(checks(), sql);
    int at = 0;
    // Values are bound by position from 0, so their order must be that of the question marks in
    // the statement.
    for (const QVariant& v : values) q.bind(at++, v);
    q.run();
    // No row gives an empty list. Comparing it with expected texts fails, and value(0) on it gives
    // an empty text instead of reading past the end.
    if (!q.next()) return {};
    QStringList out;
    // Trimmed, so blanks that pad a stored code do not spoil a comparison. NULL and an empty text
    // both come out as an empty string and cannot be told apart by the caller.
    for (int i = 0; i < q.raw().record().count(); ++i) out << (q.value(i).isNull() ? QString() : q.text(i).trimmed());
    return out;
}

// ---- The log-in ----

void TstFirstDay::logInTyped(QDialog& login, const QString& user, const QString& password)
{
    // Keys go to whichever box holds the focus, so the dialog has to be active before the first
    // one is sent.
    QVERIFY(QTest::qWaitForWindowActive(&login));
    if (target_->postgres()) {
        // The server's own box: the host and port of the shared database.
        QTest::mouseClick(login.findChild<QLineEdit*>("txtServerName"), Qt::LeftButton);
        // Selects the server already shown, so that the typing replaces it instead of adding to
        // it.
        QTest::keyClick(sheettest::focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sheettest::focused(), target_->serverBox());
        QTest::keyClick(sheettest::focused(), Qt::Key_Return);
    }
    // Checked before each typing: the first time it shows where the dialog starts or where Enter
    // on the server box led, and it keeps the name from landing in another box.
    QCOMPARE(sheettest::focused(), login.findChild<QLineEdit*>("txtUserName"));
    QTest::keyClicks(sheettest::focused(), user);
    QTest::keyClick(sheettest::focused(), Qt::Key_Return);
    QCOMPARE(sheettest::focused(), login.findChild<QLineEdit*>("txtPassword"));
    QTest::keyClicks(sheettest::focused(), password);
    QTest::keyClick(sheettest::focused(), Qt::Key_Return);
    // Enter in the password box logs in.
    QVERIFY(Module1::Conectat);
}

void TstFirstDay::logInWithEnter()
{
    // Queued before Form_Load(), because the login dialog opens and ends inside that call.
    p_->modalHandlers.push_back([this](QDialog& d) {
        logInTyped(d, QStringLiteral("admin"), kPassword);
        return d.result();
    });
    main_ = std::make_unique<frmTALVORN>();
    QVERIFY(main_->Form_Load());
    QCOMPARE(p_->modals, QStringList{"frmLogin"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QVERIFY(Module1::Conectat);
    // The name was typed as "admin"; the session holds it in capitals, the form in which the
    // utiliz columns are queried from here on.
    QCOMPARE(Module1::Utilizator_curent, QStringLiteral("ADMIN"));
    QVERIFY(main_->isVisible());
    for (const char* module : {"CmdCRM", "CmdPROD"}) QVERIFY(main_->findChild<QPushButton*>(module)->isEnabled());
    // The installer gave ADMIN the administrator's rights.
    QCOMPARE(row("SELECT acces FROM Drepturi_acces WHERE utiliz=?", {"ADMIN"}), QStringList{"S"});
}

// ---- CRM > "Date generale" ----

void TstFirstDay::company()
{
    click(*main_, "CmdCRM");
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdGeneral");
    frmGeneral* general = onScreen<frmGeneral>();
    QVERIFY(general);
    QVERIFY(crmtest::showActive(*general));
    click(general->societati()->action("Adaugare"));
    QCOMPARE(sheettest::focused(), general->societati()->control("TxtSocCod"));
    // Several of these values return in later steps. Series TN with first number 1 makes the
    // invoice TN 1, and series TNC with first number 1 makes the receipt TNC 1, so a change here
    // has to be followed in orderInvoiced() and paymentRecorded().
    enterAll(*general, {{"TxtSocCod", kCompany},
                        {"TxtSocDen", kCompanyName},
                        {"TxtSocRC", "J12/345/2020"},
                        {"TxtSocCUI", "RO4567890"},
                        {"TxtSocLoc", "Cluj-Napoca"},
                        {"TxtSocAdr", "Str. Fabricii 7"},
                        {"TxtSocJS", "Cluj"},
                        {"TxtSocB1", "Banca Transilvania"},
                        {"TxtSocCb1", "RO49BTRL01301202925689XX"},
                        {"TxtSocFactS", "TN"},
                        {"TxtSocFactNi", "1"},
                        {"TxtSocPlataS", "TNC"},
                        {"TxtSocPlataNi", "1"}});
    click(general->societati()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // Read without a condition, since this is the one company the test adds and row() takes the
    // first row.
    QCOMPARE(row("SELECT societate, denumire, cui, localitate, adresa, fact_serie, fact_nr_inc FROM RSocietati"),
             (QStringList{kCompany, kCompanyName, "RO4567890", "Cluj-Napoca", "Str. Fabricii 7", "TN", "1"}));
    // A client cannot be saved without an activity domain, nor a contact without its type, which
    // the README's first day does not name: both lists are kept here too.
    click(general->domenii()->action("Adaugare"));
    QCOMPARE(sheettest::focused(), general->domenii()->control("TxtDomCod"));
    enterAll(*general, {{"TxtDomCod", "TIP"}, {"TxtDomDen", kDomain}});
    click(general->domenii()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(row("SELECT domeniu, denumire FROM RDomenii"), (QStringList{"TIP", kDomain}));
    click(general->contacte()->action("Adaugare"));
    QCOMPARE(sheettest::focused(), general->contacte()->control("TxtConCod"));
    enterAll(*general, {{"TxtConCod", "TEL"}, {"TxtConDen", kContactType}});
    click(general->contacte()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(row("SELECT contact, denumire FROM RTipContact"), (QStringList{"TEL", kContactType}));
    // "Iesire" may delete the window or merely hide it. The QPointer turns null on deletion, so
    // either outcome counts as closed and a deleted window is not touched.
    const QPointer<frmGeneral> closing = general;
    click(menuItem(*general, "Iesire"));
    QVERIFY(!closing || !closing->isVisible());
}

// ---- CRM > "Setari" and PARAMETRI > "Setari" ----

// The company and year chosen, what a new user's row proposes checked, and OK.
void TstFirstDay::settingsTyped(QDialog& d, const char* table, const QString& user)
{
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const QString year = thisYear();
    // A first settings row proposes the current year, its first and last day, the margins a
    // printer can print and one copy.
    QCOMPARE(shownIn(d, "TxtEx_fin"), year);
    // Both ends are joined with a dash, so one comparison covers the period and a failure prints
    // it whole.
    QCOMPARE(shownIn(d, "TxtData_inc") + "-" + shownIn(d, "TxtData_sf"), "01.01." + year + "-31.12." + year);
    // No exact margin is expected, only that the text begins with a number above zero.
    for (const char* margin : {"TxtSusL", "TxtJosL", "TxtStgM"}) {
        QVERIFY2(core::leadingNumber(shownIn(d, margin)) > 0, margin);
    }
    // The copies and the VAT rate are boxes of the CRM settings alone. The 19 typed here is what
    // later puts 190 of VAT on an invoice of 1000.
    if (QLatin1String(table) == QLatin1String("RSetari")) {
        QCOMPARE(shownIn(d, "TxtNr_ex4"), QStringLiteral("1"));
        // The VAT rate has no default: the shop types its own.
        enterAll(d, {{"TxtTva", "19"}});
    }
    // The company is picked by name, and the pick fills TxtSoc with the code, which is the value
    // the row keeps.
    testsupport::pickItem(d.findChild<QComboBox*>("CmbSoc"), kCompanyName);
    QCOMPARE(shownIn(d, "TxtSoc"), kCompany);

    // What OK stores is what the dialog shows.
    const auto numbers = [&]() -> std::vector<std::pair<QString, QString>> {
        // Each column is paired with its box from the lists in settingsrows, so a number box added
        // there is checked here without any change to the test.
        std::vector<std::pair<QString, QString>> out;
        if (QLatin1String(table) == QLatin1String("RSetari"))
            for (const auto& n : settingsrows::crmNumberBoxes()) out.emplace_back(n.column, n.box);
        else
            for (const auto& n : settingsrows::productionNumberBoxes()) out.emplace_back(n.column, n.box);
        return out;
    }();
    // The order matters to the loops below: 0 and 3 stay plain text, 1 and 2 are dates, and
    // everything from 4 on is a number. A fixed column added here would shift all of these
    // indexes.
    QStringList columns = {"ex_fin", "data_inc", "data_sf", "societate"};
    QStringList shown = {shownIn(d, "TxtEx_fin"), shownIn(d, "TxtData_inc"), shownIn(d, "TxtData_sf"), kCompany};
    for (const auto& [column, box] : numbers) {
        columns << column;
        // Read before OK, while the dialog still holds its texts. Shown and stored values go
        // through the same conversion, so a difference in writing, such as 10 against 10.0, does
        // not count.
        shown << core::numberToText(core::leadingNumber(d.findChild<QLineEdit*>(box)->text()));
    }
    click(d, "cmdOK");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QStringList stored = row(QStringLiteral("SELECT %1 FROM %2 WHERE utiliz=?").arg(columns.join(", "), QLatin1String(table)),
                             {user});
    // No row for the user would give an empty list; this stops the test before the loops index
    // into it.
    QCOMPARE(stored.size(), columns.size());
    // The first ten characters of an ISO text are the date, so a time that follows it is cut off
    // before the date is written as the dialog shows it.
    for (int i = 1; i <= 2; ++i) stored[i] = core::dateToText(QDate::fromString(stored[i].left(10), Qt::ISODate));
    for (int i = 4; i < stored.size(); ++i) stored[i] = core::numberToText(stored[i].toDouble());
    // The column's name is put before both values, so a mismatch says which column differs.
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(columns[i] + "=" + stored[i], columns[i] + "=" + shown[i]);
}

void TstFirstDay::crmSettings()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    p_->modalHandlers.push_back([this](QDialog& d) {
        settingsTyped(d, "RSetari");
        return d.result();
    });
    click(menuItem(*hub, "Setari"));
    QCOMPARE(p_->modals, QStringList{"frmCSetari"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // OK changes the running session as well as the row: the current working year is already the
    // one chosen.
    QCOMPARE(Module1::Ex_fin_curent, thisYear());
}

void TstFirstDay::productionSettings()
{
    // The window opened here stays on the screen for the next two steps; offsetPriceTable() closes
    // it when it is done.
    click(*main_, "CmdPROD");
    frmPROD* prod = onScreen<frmPROD>();
    QVERIFY(prod);
    p_->modalHandlers.push_back([this](QDialog& d) {
        settingsTyped(d, "PSetari");
        return d.result();
    });
    click(menuItem(*prod, "Setari"));
    QCOMPARE(p_->modals, QStringList{"frmPSetari"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
}

// ---- PARAMETRI > "Tehnologii" ----

void TstFirstDay::technologies()
{
    frmPROD* prod = onScreen<frmPROD>();
    QVERIFY(prod);
    p_->modalHandlers.push_back([this](QDialog& d) {
        // QVERIFY and QCOMPARE leave with a plain return, which a function that must give back a
        // result cannot have. In this inner lambda a failed check ends only the checks, and the
        // dialog is still closed below. The other dialog handlers with an inner lambda rest on the
        // same rule.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* list = d.findChild<QTreeWidget*>("LVTeh");
            for (const char* name : {"Tipar offset", "Intermediere"}) {
                const QList<QTreeWidgetItem*> found = list->findItems(QLatin1String(name), Qt::MatchExactly);
                // Exactly one match is required, both because found[0] is used next and because a
                // second item of that name would make the tick ambiguous.
                QVERIFY2(found.size() == 1, name);
                // The space bar toggles, so the item has to start unticked for the press to end in
                // a tick.
                QCOMPARE(found[0]->checkState(0), Qt::Unchecked);
                // The row clicked and ticked with the space bar.
                list->scrollToItem(found[0]);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
                QTest::keyClick(list, Qt::Key_Space);
                QVERIFY2(found[0]->checkState(0) == Qt::Checked, name);
            }
            // Saving is a key of its own here: the dialog is left with reject(), and the ticks
            // must be in the table all the same.
            click(d.findChild<QAction*>("Salvare"));
        }();
        d.reject();
        return d.result();
    });
    click(*prod, "CmdTehnologii");
    QCOMPARE(p_->modals, QStringList{"frmTehnologii"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // A technology in use has folosit='D'. The sort fixes the order, so the result can be compared
    // with a plain list.
    db::Query q(checks(), "SELECT tehnologie FROM RSocietati_tehnologii WHERE societate=? AND ex_fin=? AND folosit='D' "
                          "ORDER BY tehnologie");
    q.exec({kCompany, thisYear()});
    QStringList used;
    while (q.next()) used << q.text(0).trimmed();
    QCOMPARE(used, (QStringList{"Intermediere", "Tipar offset"}));
}

// ---- PARAMETRI > "Manopere" ----

void TstFirstDay::offsetPriceTable()
{
    frmPROD* prod = onScreen<frmPROD>();
    QVERIFY(prod);
    click(*prod, "CmdManopera");
    frmManopera* hub = onScreen<frmManopera>();
    QVERIFY(hub);
    // The prices of a colour combination by quantity: 4+4 (the last column) costs 520 for 1000.
    const QList<QStringList> rows = {{"1000", "160", "200", "240", "280", "340", "400", "460", "520"},
                                     {"5000", "500", "620", "740", "860", "1040", "1220", "1400", "1580"}};
    p_->modalHandlers.push_back([&](QDialog& d) {
        [&] {
            QVERIFY(editortest::showActive(d));
            for (const QStringList& r : rows) {
                // Checked on each pass: after "Salvare" the editor must be back at the quantity,
                // ready for the next row, or the second row would be typed into the wrong boxes.
                QCOMPARE(editortest::focused(), QStringLiteral("TxtCant"));
                editortest::typeRow(r);
                click(d.findChild<QAction*>("Salvare"));
                QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
            }
        }();
        d.accept();
        return d.result();
    });
    // Choosing the technology opens its price editor at once, with no button pressed, so the
    // handler above has to be queued already.
    testsupport::pickItem(hub->findChild<QComboBox*>("CmbTeh"), QStringLiteral("Tipar offset"));
    QCOMPARE(p_->modals, QStringList{"frmManopera_TIP"});
    db::Query q(checks(), "SELECT cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, cul8 FROM PMan_tip "
                          "WHERE societate=? AND ex_fin=? ORDER BY cantitate");
    q.exec({kCompany, thisYear()});
    QList<QStringList> stored;
    while (q.next()) {
        QStringList r;
        // Columns 0 to 8 are the quantity and the eight colour prices, in the same order as the
        // nine texts of a typed row.
        for (int i = 0; i < 9; ++i) r << core::numberToText(q.value(i).toDouble());
        stored << r;
    }
    // The offset sheets of the later offers look their labour up in these rows; 520 comes from the
    // last column of the first one.
    QCOMPARE(stored, rows);
    hub->close();
    prod->close();
}

// ---- CRM > "Utilizatori" ----

void TstFirstDay::agent()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdAgenti");
    frmAgenti* agents = onScreen<frmAgenti>();
    QVERIFY(agents);
    // The company comes from the settings stored by the earlier steps, so those have to go before
    // this one.
    QCOMPARE(agents->findChild<QLineEdit*>("TxtSoc")->text(), kCompany);
    click(agents->panel()->action("Adaugare"));
    // An agent of his own, tied to no login.
    enterAll(*agents, {{"TxtC_0", "1"}, {"TxtC_1", "Popescu"}, {"TxtC_2", "Ion"}, {"TxtC_3", "01.02.2020"}});
    click(agents->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // Mark 1 is the agent the client is given to next, and the one whose commission is calculated
    // at the end of the month.
    QCOMPARE(row("SELECT agent, nume, prenume FROM RAgenti WHERE societate=? AND ex_fin=?", {kCompany, thisYear()}),
             (QStringList{"1", "Popescu", "Ion"}));
    agents->close();
}

// ---- CRM > "Furnizori" ----

void TstFirstDay::supplier()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdFurnizori");
    frmFurnizori* suppliers = onScreen<frmFurnizori>();
    QVERIFY(suppliers);
    click(suppliers->panel()->action("Adaugare"));
    enterAll(*suppliers, {{"TxtCod", "HB"}, {"TxtDen", kSupplierName}, {"TxtCodProfit", "01"}});
    click(suppliers->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // The brokering sheet must later find the code HB when this supplier is chosen by name.
    QCOMPARE(row("SELECT furnizor, denumire FROM RFurnizori WHERE societate=? AND ex_fin=?", {kCompany, thisYear()}),
             (QStringList{"HB", kSupplierName}));
    suppliers->close();
}

// ---- CRM > "Clienti" ----

void TstFirstDay::client()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdClienti");
    auto* clients = onScreen<frmClienti>();
    QVERIFY(clients);
    QVERIFY(crmtest::showActive(*clients));
    click(clients->panel()->action("Adaugare"));
    // The focus starts at the name. The client's number is not typed by the user; it is read back
    // from the row after the save.
    QCOMPARE(sheettest::focused(), clients->panel()->control("TxtC_1"));
    enterAll(*clients, {{"TxtC_1", kClientName},
                        {"TxtC_3", "Bd. Eroilor 12"},
                        {"TxtC_4", "Cluj-Napoca"},
                        {"TxtC_7", "0264 111 222"},
                        {"TxtC_11", kClientEmail},
                        {"TxtC_17", "Maria Ionescu"}});
    testsupport::pickItem(clients->findChild<QComboBox*>("CmbDomenii"), kDomain);
    // The list shows each agent as one text made of mark, surname and first name, while the row
    // keeps the mark alone, here 1.
    testsupport::pickItem(clients->findChild<QComboBox*>("CmbRepar"), crm::agentItem("1", "Popescu", "Ion"));
    click(clients->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // Number 1 and type F were not typed; the window supplied both. Later steps rely on the number
    // when they expect client 1 on the contact, the offer, the order and the invoice.
    QCOMPARE(row("SELECT client, denumire, domeniu, email, agent, tip_client FROM RClienti WHERE societate=? AND ex_fin=?",
                 {kCompany, thisYear()}),
             (QStringList{"1", kClientName, "TIP", kClientEmail, "1", "F"}));
    clients->close();
}

// ---- CRM > "Contacte clienti" ----

void TstFirstDay::contact()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdContacte");
    auto* contacts = onScreen<frmContacte>();
    QVERIFY(contacts);
    // The beginning of the name is enough to find the client, whose number then shows in
    // TxtClient.
    crmtest::chooseParty(*contacts, QStringLiteral("Alfa"));
    QCOMPARE(shownIn(*contacts, "TxtClient"), QStringLiteral("1"));
    click(contacts->findChild<QToolBar*>("Tb1")->findChild<QAction*>("Adaugare"));
    QCOMPARE(shownIn(*contacts, "TxtData_crt"), core::dateToText(QDate::currentDate()));
    testsupport::pickItem(contacts->findChild<QComboBox*>("CmbContact1"), kContactType);
    QCOMPARE(shownIn(*contacts, "TxtContact_crt"), QStringLiteral("TEL"));
    enterAll(*contacts, {{"TxtObs1", "Cere oferta pentru pliante"}});
    click(contacts->findChild<QToolBar*>("Tb1")->findChild<QAction*>("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // The window is left open on purpose of the next step, which picks this saved contact in its
    // grid and opens the offers from it.
    QCOMPARE(row("SELECT client, contact_crt, obs1 FROM RContacte WHERE societate=? AND ex_fin=?", {kCompany, thisYear()}),
             (QStringList{"1", "TEL", "Cere oferta pentru pliante"}));
}

// ---- "Oferte" of the contact: the header, then the offset and the brokering sheets ----

void TstFirstDay::workOffer(frmOferte& w)
{
    QVERIFY(crmtest::showActive(w));
    // The register can also be opened from the hub. This one must know that it came from the
    // contact and must already carry its client.
    QVERIFY(w.fromContacts());
    QCOMPARE(w.findChild<QLabel*>("LblClient")->text(), kClientName);
    click(w.findChild<QToolBar*>("TbCom")->findChild<QAction*>("Adaugare"));
    QCOMPARE(sheettest::focused(), w.findChild<QLineEdit*>("TxtDataCom"));
    // Taken when the offer is made, so the file names checked in later steps use the offer's own
    // day and not the day on which those steps run.
    offerDate_ = QDate::currentDate();
    QCOMPARE(shownIn(w, "TxtDataCom"), core::dateToText(offerDate_));
    enterAll(w, {{"TxtDen", kJob}, {"TxtBuc", "1000"}});
    // The colours are a text of several lines.
    auto* colours = w.findChild<QPlainTextEdit*>("TxtCul");
    // The mouse event goes to the viewport, since that is the part of a text edit that receives
    // clicks.
    QTest::mouseClick(colours->viewport(), Qt::LeftButton);
    QTest::keyClick(colours, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(colours, QStringLiteral("4+4"));
    click(w.findChild<QToolBar*>("TbCom")->findChild<QAction*>("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    const QStringList header = row("SELECT nr_com, data_com, client, denumire, cantitate, culori FROM Oferte "
                                   "WHERE societate=? AND ex_fin=?",
                                   {kCompany, thisYear()});
    QCOMPARE(header.size(), 6);
    // The number is read back from the row, not assumed, and then required to be the first of the
    // year.
    offerNumber_ = header[0].toLongLong();
    QCOMPARE(offerNumber_, qint64(1));
    QCOMPARE(QDate::fromString(header[1].left(10), Qt::ISODate), offerDate_);
    QCOMPARE(header.mid(2, 2), (QStringList{"1", kJob}));
    // Compared as a number, so that 1000 and 1000.00 count as the same quantity.
    QCOMPARE(header[4].toDouble(), 1000.0);
    QCOMPARE(header[5], QStringLiteral("4+4"));

    // Offset, 4+4 on 1000 sheets: the labour of the table.
    sheettest::loadDocument(w, offerNumber_);
    sheettest::openSheet(w, *p_, QStringLiteral("Tipar offset"), [&](technologies::SheetFrame& sheet) {
        // Over the register, which is modal over the contact, the sheet has the keys once shown.
        QVERIFY(crmtest::showActive(sheet));
        sheettest::choose(sheet, "CmbTipCul", "4+4");
        sheettest::enter(sheet, "TxtNrForm", "1000");
        // The price table's row for 1000 has 520 under 4+4. Nothing else is charged on the sheet,
        // so its price is the same 520.
        QCOMPARE(sheettest::shown(sheet, "TxtTipMan"), QStringLiteral("520"));
        QCOMPARE(sheettest::shown(sheet, "TxtTehPretf"), QStringLiteral("520"));
        click(sheettest::key(sheet, "Salvare"));
        // Asked while the sheet is still open; if the save was refused, the messages shown go into
        // the failure text.
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p_->texts().join('|')));
    });
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // Brokering: 1000 pieces bought at 0.40 and sold with 20% on top.
    sheettest::loadDocument(w, offerNumber_);
    sheettest::openSheet(w, *p_, QStringLiteral("Intermediere"), [&](technologies::SheetFrame& sheet) {
        QVERIFY(crmtest::showActive(sheet));
        sheettest::enter(sheet, "TxtIntCant", "1000");
        sheettest::choose(sheet, "CmbIntFur", "1  ");
        sheettest::choose(sheet, "CmbIntFurDen_1", kSupplierName);
        QCOMPARE(sheettest::shown(sheet, "TxtIntFurCod_1"), QStringLiteral("HB"));
        sheettest::enter(sheet, "TxtIntFurPret_1", "0.40");
        sheettest::enter(sheet, "TxtIntFurPr_1", "20");
        // 1000 pieces at 0.40 cost 400, and 20% on top adds 80, which makes 480. The 80 counts
        // again as labour in the commission and the profit.
        QCOMPARE(sheettest::shown(sheet, "TxtTehPretf"), QStringLiteral("480"));
        click(sheettest::key(sheet, "Salvare"));
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p_->texts().join('|')));
    });
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // The dialogs are listed in the order they were opened, offset before brokering, with names
    // built from the side and the technology's code.
    QCOMPARE(p_->modals, (QStringList{documents::sheetName(documents::Side::Offer, *documents::technologyCoded("TIP")),
                                      documents::sheetName(documents::Side::Offer, *documents::technologyCoded("INT"))}));

    // Read again, the offer shows both technologies and their total.
    sheettest::loadDocument(w, offerNumber_);
    QStringList listed;
    for (int i = 0; i < w.findChild<QListWidget*>("LVTeh")->count(); ++i)
        listed << w.findChild<QListWidget*>("LVTeh")->item(i)->text();
    // Sorted, so the check does not depend on the order in which the window lists the
    // technologies.
    listed.sort();
    QCOMPARE(listed, (QStringList{"Intermediere", "Tipar offset"}));
    // The two sheets add up, 520 + 480 = 1000, and over 1000 pieces that makes a unit price of 1.
    sheettest::compareShown(w, {{"TxtPret", "1000"}, {"TxtPretc", "0"}, {"TxtPretf", "1000"}, {"TxtPretu", "1"}});
    const QStringList totals = row("SELECT pret, pret_com, pret_unitar FROM Oferte WHERE societate=? AND ex_fin=? AND nr_com=?",
                                   {kCompany, thisYear(), offerNumber_});
    QCOMPARE(totals.size(), 3);
    QCOMPARE(totals[0].toDouble(), 1000.0);
    QCOMPARE(totals[1].toDouble(), 1000.0);
    QCOMPARE(totals[2].toDouble(), 1.0);
    // A missing row would give an empty text here, which reads as 0 and fails the comparison too.
    QCOMPARE(row("SELECT pret_TIP FROM Oferte_TIP WHERE nr_com=?", {offerNumber_}).value(0).toDouble(), 520.0);
    QCOMPARE(row("SELECT pret_INT FROM Oferte_INT WHERE nr_com=?", {offerNumber_}).value(0).toDouble(), 480.0);
    // And the offset sheet shows its row as saved.
    sheettest::openSheet(w, *p_, QStringLiteral("Tipar offset"), [&](technologies::SheetFrame& sheet) {
        QCOMPARE(sheettest::chosen(sheet, "CmbTipCul").trimmed(), QStringLiteral("4+4"));
        sheettest::compareShown(sheet, {{"TxtNrForm", "1000"}, {"TxtTipMan", "520"}, {"TxtTehPretf", "520"}});
    });
}

void TstFirstDay::offerPricedOnTwoTechnologies()
{
    auto* contacts = onScreen<frmContacte>();
    QVERIFY(contacts);
    // The contact chosen in the grid opens the offers of its client.
    auto* grid = contacts->findChild<QTableView*>("DGContacte");
    QVERIFY(crmtest::showActive(*contacts));
    editortest::clickRow(grid, 0);
    QCOMPARE(shownIn(*contacts, "TxtObs1"), QStringLiteral("Cere oferta pentru pliante"));
    // The register stays over the contact until it is closed: it is worked while it is open.
    bool worked = false;
    // A timer of zero fires as soon as an event loop runs again. The click on "CmdOf" does not
    // return while the register is open, so the timer goes off inside the register's own loop,
    // works it there and closes it, and only then does the click come back.
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    connect(&whileOpen, &QTimer::timeout, this, [&] {
        frmOferte* offers = onScreen<frmOferte>();
        // Without a register, worked stays false, and the check after the click reports it.
        if (!offers) return;
        workOffer(*offers);
        // Set even when a check inside workOffer() failed, since that call still returns normally.
        // Such a failure is caught by currentTestFailed() further down.
        worked = true;
        // Must be reached whatever happened in workOffer(), or the click on "CmdOf" would not
        // return.
        offers->close();
    });
    whileOpen.start(0);
    click(*contacts, "CmdOf");
    QVERIFY2(worked, "the offers did not open over the contact");
    if (QTest::currentTestFailed()) return;
    // The contact is linked to its offer.
    QCOMPARE(shownIn(*contacts, "TxtOfNr"), QString::number(offerNumber_));
    QCOMPARE(row("SELECT of_nr FROM RContacte WHERE societate=? AND ex_fin=?", {kCompany, thisYear()}),
             QStringList{QString::number(offerNumber_)});
}

// ---- The front sheet as PDF ----

void TstFirstDay::frontSheetSavedAsPdf()
{
    // From "Oferte" of the hub this time.
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdOferte");
    frmOferte* offers = onScreen<frmOferte>();
    QVERIFY(offers);
    QVERIFY(crmtest::showActive(*offers));
    sheettest::loadDocument(*offers, offerNumber_);
    testsupport::pickItem(offers->findChild<QComboBox*>("CmbRap"), QStringLiteral("Oferta curenta"));
    const QString offersFolder = paths::crmFolder(QStringLiteral("Oferte"));
    // The dialog proposes the document's own name in the CRM tree, and the user takes it.
    const QString typed = offersFolder + '/' +
                          documents::documentFileName(documents::Side::Offer, {kCompany, thisYear(), offerDate_, offerNumber_}) +
                          QStringLiteral(".pdf");
    // Queued before the preview opens, as the answer to the save dialog that "Salvare PDF" brings
    // up.
    p_->saveFiles.push_back(typed);
    QString pdfTitle;
    p_->modalHandlers.push_back([&](QDialog& preview) {
        // The action is found by its object name, so its visible text can be kept and checked
        // separately.
        for (QAction* a : preview.findChildren<QAction*>())
            if (a->objectName() == QLatin1String("SalvarePdf")) {
                pdfTitle = a->text();
                click(a);
            }
        return int(QDialog::Rejected);
    });
    // The object lasts to the end of the step, so the file is written while it is in force; the
    // mode checked at the end must come from the program that writes the file.
    testsupport::OpenUmask open;
    click(offers->findChild<QToolBar*>("TbCom")->findChild<QAction*>("Afisare"));
    QCOMPARE(p_->modals, QStringList{"Previzualizare"});
    QCOMPARE(pdfTitle, QStringLiteral("Salvare PDF"));
    QCOMPARE(p_->saveDialogs, QStringList{"Salvare PDF"});
    // When nothing was proposed, value(0) gives an empty text and the comparison below fails.
    const QString proposed = p_->saveProposals.value(0);
    QCOMPARE(proposed, typed);
    // And says where it wrote the file.
    QCOMPARE(p_->shown.size(), size_t(1));
    QVERIFY2(p_->shown[0].text.contains(QDir::toNativeSeparators(typed)), qPrintable(p_->shown[0].text));
    QFile pdf(typed);
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(typed));
    // A PDF file starts with these five bytes, so they tell a written document from an empty or
    // foreign file.
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    // The slash at the end matters: without it, a neighbouring folder whose name merely begins
    // with CRM would pass as well.
    QVERIFY(typed.startsWith(QDir(target_->root()).filePath("CRM") + '/'));
    // Mode 600 lets the owner read and write the file and gives nobody else access.
    QCOMPARE(testsupport::modeOf(typed), QStringLiteral("600"));
}

// ---- The offer document from the register ----

void TstFirstDay::offerDocumentWritten()
{
    // The register is still open from the step before, so it is looked up and not opened again.
    frmOferte* offers = onScreen<frmOferte>();
    QVERIFY(offers);
    sheettest::loadDocument(*offers, offerNumber_);
    // Has to exist before the button is clicked, since it keeps the message that is handed over
    // during that click.
    testsupport::RecordingMailer mailer;
    testsupport::OpenUmask open;
    click(*offers, "CmdEmail");
    const QString path = paths::crmFolder(QStringLiteral("Oferte")) + '/' +
                         documents::offerFileName({kCompany, thisYear(), offerDate_, offerNumber_});
    QCOMPARE(p_->texts(), QStringList{QStringLiteral("Oferta a fost scrisa in ") + QDir::toNativeSeparators(path)});
    QVERIFY(path.startsWith(QDir(target_->root()).filePath("CRM/Oferte") + '/'));
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
    // The document is read back as plain paragraphs joined into one text, so each phrase is looked
    // for regardless of where the template puts it.
    const QString text = odt::paragraphs(path).join('\n');
    QVERIFY2(text.contains(QStringLiteral("Pret : 1000")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Lucrare : ") + kJob), qPrintable(text));
    // The default template signs with the company's own name.
    QVERIFY2(text.contains(kCompanyName), qPrintable(text));
    // Handed to the mail program for the client.
    QCOMPARE(int(mailer.handed.size()), 1);
    QCOMPARE(mailer.handed[0].to, kClientEmail);
    QCOMPARE(mailer.handed[0].attachment, path);
    offers->close();
}

// ==== The first month ====

namespace {

// Today's date as a text in the form the windows show and accept, used both for typing and for
// finding rows by their date.
QString today()
{
    return core::dateToText(QDate::currentDate());
}

QAction* toolbarKey(QWidget& w, const char* toolbar, const char* name)
{
    auto* bar = w.findChild<QToolBar*>(QLatin1String(toolbar));
    // A missing toolbar or a missing key both give null, which click() then reports as a failed
    // check.
    return bar ? bar->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// The row of a list whose first column reads `text`, clicked.
void clickRowOf(QTableView* v, const QString& text, int column = 1)
{
    QVERIFY(v);
    const QStringList first = invtest::work::listColumn(v, 0);
    // The first row that matches is taken, so the text has to be unique in column 0 for the right
    // row to be found.
    const int row = first.indexOf(text);
    QVERIFY2(row >= 0, qPrintable(v->objectName() + ": " + first.join('|')));
    // By default the click lands in column 1, clear of the tick box in column 0, so the row is
    // chosen and its tick stays as it was.
    const QModelIndex at = v->model()->index(row, column);
    v->scrollTo(at);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(at).center());
}

void tickRowOf(QTableView* v, const QString& text)
{
    const int row = invtest::work::listColumn(v, 0).indexOf(text);
    QVERIFY2(row >= 0, qPrintable(v->objectName()));
    // The rectangle is that of the cell in column 0, where the tick box is; the click goes to the
    // box and not to the middle of the cell's text.
    invtest::work::clickTick(v, v->visualRect(v->model()->index(row, 0)));
    // Read from the model after the click. A row that was ticked already would have been unticked
    // by it, and that fails here.
    QCOMPARE(v->model()->index(row, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// The box clicked, what it holds selected and typed over.
void typeOver(QWidget& w, const char* box, const QString& typed)
{
    auto* b = w.findChild<QLineEdit*>(QLatin1String(box));
    QVERIFY2(b, box);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    // Unlike enterAll(), this does not leave the box. The focus stays in it until the next click
    // moves it on, so whatever the window does on leaving happens then.
    QTest::keyClicks(b, typed);
}

}  // namespace

// ---- "Generare comanda" in "Oferte" ----

void TstFirstDay::orderGeneratedFromTheOffer()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdOferte");
    frmOferte* offers = onScreen<frmOferte>();
    QVERIFY(offers);
    QVERIFY(crmtest::showActive(*offers));
    sheettest::loadDocument(*offers, offerNumber_);
    p_->modalHandlers.push_back([&](QDialog& d) {
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // The next number of the year, today's date.
            QCOMPARE(shownIn(d, "TxtNr"), QStringLiteral("1"));
            QCOMPARE(shownIn(d, "TxtData"), today());
            click(d, "CmdOK");
        }();
        return d.result();
    });
    click(*offers, "CmdOferta");
    QCOMPARE(p_->modals, QStringList{"frmGenComanda"});
    // Compared whole, so one check covers the order's number, its date, the client's number and
    // the client's name.
    QCOMPARE(p_->texts(),
             QStringList{"S-a generat comanda nr. 1 / " + today() + " pentru clientul 1 - " + kClientName});
    // The dialog proposed 1 and the message confirmed it, so the number can be set here without a
    // query.
    orderNumber_ = 1;
    // The offer's header and both its technology rows, not yet validated.
    QCOMPARE(row("SELECT denumire, client, validare_com FROM Comenzi WHERE societate=? AND ex_fin=? AND nr_com=?",
                 {kCompany, thisYear(), orderNumber_}),
             (QStringList{kJob, "1", "0"}));
    // The order has technology tables of its own. The prices of 520 and 480 must have been carried
    // into them from the offer.
    QCOMPARE(row("SELECT pret_TIP FROM Comenzi_TIP WHERE nr_com=?", {orderNumber_}).value(0).toDouble(), 520.0);
    QCOMPARE(row("SELECT pret_INT FROM Comenzi_INT WHERE nr_com=?", {orderNumber_}).value(0).toDouble(), 480.0);
    offers->close();
}

// ---- CRM > "Comenzi": the term and "Validare comanda" ----

void TstFirstDay::orderValidatedWithItsTerm()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdComenzi");
    frmComenzi* orders = onScreen<frmComenzi>();
    QVERIFY(orders);
    QVERIFY(crmtest::showActive(*orders));
    sheettest::loadDocument(*orders, orderNumber_);
    QCOMPARE(shownIn(*orders, "TxtDen"), kJob);
    QCOMPARE(shownIn(*orders, "TxtPretf"), QStringLiteral("1000"));
    // Not without its term.
    auto* valid = orders->findChild<QCheckBox*>("CkValidCom");
    testsupport::clickOn(*orders, "CkValidCom");
    // The first tick is refused with this message and does not stay in the box.
    QCOMPARE(p_->texts(), QStringList{"Nu se poate valida comanda, pana nu completati termenul!"});
    QVERIFY(!valid->isChecked());
    // The refusal was expected. It is removed so that the check after the save sees new messages
    // only.
    p_->shown.clear();
    const QString term = core::dateToText(QDate::currentDate().addDays(7));
    enterAll(*orders, {{"TxtTer", term}});
    // An order made from an offer has no company to invoice it yet.
    QCOMPARE(shownIn(*orders, "TxtSocFact"), QString());
    testsupport::pickItem(orders->findChild<QComboBox*>("CmbSocFact"), kCompanyName);
    QCOMPARE(shownIn(*orders, "TxtSocFact"), kCompany);
    // The same tick as before, accepted now that the term and the billing company are filled in.
    testsupport::clickOn(*orders, "CkValidCom");
    QVERIFY(valid->isChecked());
    click(orders->findChild<QToolBar*>("TbCom")->findChild<QAction*>("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    const QStringList stored =
        row("SELECT validare_com, termen FROM Comenzi WHERE societate=? AND ex_fin=? AND nr_com=?",
            {kCompany, thisYear(), orderNumber_});
    // value() keeps a missing row from being indexed: it gives an empty text, which fails the
    // comparison.
    QCOMPARE(stored.value(0), QStringLiteral("1"));
    QCOMPARE(QDate::fromString(stored.value(1).left(10), Qt::ISODate), QDate::currentDate().addDays(7));
    // Saved in the register, it has the row the production queue reads, with its billing company.
    QCOMPARE(row("SELECT soc_fact FROM Comenzi_supliment WHERE societate=? AND ex_fin=? AND nr_com=?",
                 {kCompany, thisYear(), orderNumber_}),
             QStringList{kCompany});
    orders->close();
}

// ---- EXECUTIE > "Executie comenzi" ----

void TstFirstDay::designAndProduction()
{
    click(*main_, "CmdEXEC");
    frmUrmExecutie* hub = onScreen<frmUrmExecutie>();
    QVERIFY(hub);
    click(*hub, "CmdExecutie");
    frmExecutie* w = onScreen<frmExecutie>();
    QVERIFY(w);
    QVERIFY(crmtest::showActive(*w));
    const QString number = QString::number(orderNumber_);
    // The design: in the design queue, its days typed and "Validare design" ticked.
    QCOMPARE(invtest::work::listColumn(w->findChild<QTableView*>("DGComDes"), 0), QStringList{number});
    // The order waits for its design only; it must not be in the production queue yet.
    QCOMPARE(invtest::work::listColumn(w->findChild<QTableView*>("DGComProd"), 0), QStringList());
    clickRowOf(w->findChild<QTableView*>("DGComDes"), number);
    QCOMPARE(shownIn(*w, "TxtNrCom"), number);
    typeOver(*w, "TxtDesignDataInc", today());
    typeOver(*w, "TxtDesignDataSf", today());
    testsupport::clickOn(*w, "CkValidDes");
    click(toolbarKey(*w, "TbCom", "Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // On to the production queue: its days and "Validare productie".
    QCOMPARE(invtest::work::listColumn(w->findChild<QTableView*>("DGComDes"), 0), QStringList());
    clickRowOf(w->findChild<QTableView*>("DGComProd"), number);
    typeOver(*w, "TxtProdDataInc", today());
    typeOver(*w, "TxtProdDataSf", today());
    testsupport::clickOn(*w, "CkValidExe");
    click(toolbarKey(*w, "TbCom", "Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // Validating the design moved the order from the first queue to the second, and validating the
    // production takes it out of that one too, so both lists end up empty.
    QCOMPARE(invtest::work::listColumn(w->findChild<QTableView*>("DGComProd"), 0), QStringList());
    QCOMPARE(row("SELECT validare_des, validare_exe FROM Comenzi WHERE societate=? AND ex_fin=? AND nr_com=?",
                 {kCompany, thisYear(), orderNumber_}),
             (QStringList{"1", "1"}));
    w->close();
    hub->close();
}

// ---- CRM > "Utilizatori": a mark of ADMIN's own ----

void TstFirstDay::ownMarkForTheHubLists()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    // The hub's lists show the orders of the user's marks: without one, none.
    click(*hub, "CmdComenziTerminate");
    // Checked before the mark exists. The order has already been through production, so the empty
    // list can only be due to the missing mark, and the next step sees the difference.
    QCOMPARE(hub->findChild<QTableView*>("LVComNefact")->model()->rowCount(), 0);
    click(*hub, "CmdSfComNefact");
    click(*hub, "CmdAgenti");
    frmAgenti* agents = onScreen<frmAgenti>();
    QVERIFY(agents);
    click(agents->panel()->action("Adaugare"));
    enterAll(*agents, {{"TxtC_0", "2"}, {"TxtC_1", "Ionescu"}, {"TxtC_2", "Maria"}, {"TxtC_3", "01.02.2020"}});
    // Tying the agent to a login is what makes the mark ADMIN's own, and the choice also fills the
    // type that is checked next.
    testsupport::pickItem(agents->findChild<QComboBox*>("CmbUtiliz"), QStringLiteral("ADMIN"));
    // ADMIN stays a supervisor, with a slot of the monthly profit.
    QCOMPARE(shownIn(*agents, "TxtC_7"), QStringLiteral("S"));
    // Slot 02 is the reason profitOfTheMonth() reads the agent's figures from the columns that end
    // in _02.
    enterAll(*agents, {{"TxtCodProfit", "02"}});
    click(agents->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(row("SELECT agent, utiliz, tip_agent, cod_profit FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?",
                 {kCompany, thisYear(), 2}),
             (QStringList{"2", "ADMIN", "S", "02"}));
    agents->close();
}

// ---- "Comenzi terminate nefacturate" of the CRM hub ----

void TstFirstDay::orderMarkedForInvoicing()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    QVERIFY(crmtest::showActive(*hub));
    click(*hub, "CmdComenziTerminate");
    auto* finished = hub->findChild<QTableView*>("LVComNefact");
    QVERIFY(finished->isVisible());
    // With ADMIN's own mark in place the finished order is listed. Column 2 holds the job's name,
    // and column 0 the number by which it is ticked next.
    QCOMPARE(invtest::work::listColumn(finished, 2), QStringList{kJob});
    tickRowOf(finished, QString::number(orderNumber_));
    // The tick is stored when the list is left with "Iesire".
    QCOMPARE(row("SELECT de_facturat FROM Comenzi WHERE nr_com=?", {orderNumber_}), QStringList{"N"});
    click(*hub, "CmdSfComNefact");
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QVERIFY(!finished->isVisible());
    QCOMPARE(row("SELECT de_facturat FROM Comenzi WHERE nr_com=?", {orderNumber_}), QStringList{"D"});
}

// ---- "Facturare comenzi" ----

void TstFirstDay::orderInvoiced()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdUrmComenzi");
    frmUrmComenzi* w = onScreen<frmUrmComenzi>();
    QVERIFY(w);
    QVERIFY(crmtest::showActive(*w));
    auto* orders = w->findChild<QTableView*>("LVComenzi");
    const QString number = QString::number(orderNumber_);
    QCOMPARE(invtest::work::listColumn(orders, 0), QStringList{number});
    // Choosing a row and ticking it are two different things: this click selects the order, and
    // the next one sets the tick in column 0.
    clickRowOf(orders, number);
    tickRowOf(orders, number);
    click(toolbarKey(*w, "Tb1", "Adaugare"));
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxtDataDocF"));
    QCOMPARE(shownIn(*w, "TxtDataDocF"), today());
    // The company's series and its first number.
    QCOMPARE(w->findChild<QComboBox*>("CmbSerDocF")->currentText(), QStringLiteral("TN"));
    QCOMPARE(shownIn(*w, "TxtNrDocF"), QStringLiteral("1"));
    typeOver(*w, "TxtDataScF", core::dateToText(QDate::currentDate().addDays(30)));
    // Saving works out the amounts from the order's 1000: 19% of it is 190 of VAT, so the total is
    // 1190. A new invoice starts neither printed nor paid, with N in both columns.
    click(toolbarKey(*w, "Tb1", "Salvare"));
    QCOMPARE(p_->texts(), QStringList{"Factura a fost adaugata cu numarul TN 1."});
    // One line from the order, at the VAT rate of "Setari".
    QCOMPARE(row("SELECT valoare, valoare_tva, total, client, tiparit, plata FROM RFacturi WHERE societate=? AND "
                 "serie_doc=? AND nr_doc=?",
                 {kCompany, "TN", "1"}),
             (QStringList{"1000", "190", "1190", "1", "N", "N"}));
    QCOMPARE(row("SELECT COUNT(*) FROM RFacturi_poz WHERE nr_doc=?", {"1"}), QStringList{"1"});
    QCOMPARE(row("SELECT factura FROM Comenzi WHERE nr_com=?", {orderNumber_}), QStringList{"D"});
    w->close();
}

// ---- "Tiparire facturi": "Ecran" shows it, and nothing is marked printed that did not print ----

void TstFirstDay::invoicePreviewedNotMarkedPrinted()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdFacturare");
    frmFacturare* w = onScreen<frmFacturare>();
    QVERIFY(w);
    QVERIFY(crmtest::showActive(*w));
    // The first column of this list is the date, so the invoice is found by today's; it is the
    // only one so far.
    clickRowOf(w->findChild<QTableView*>("LVFacturi"), today(), 1);
    QCOMPARE(shownIn(*w, "TxtNrDocF"), QStringLiteral("1"));
    QCOMPARE(shownIn(*w, "TxtSocFact"), kCompany);
    testsupport::clickOn(*w, "CkEcran");
    // The client has no bank or fiscal data yet: asked, and shown all the same; the preview's
    // "Salvare PDF" proposes the invoice's own name, which the user takes.
    p_->answers = {ui::Answer::Yes};
    // The day goes into the file name as year, month and day without separators, after the
    // invoice's series and number.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString pdf = QDir(target_->root()).filePath(QStringLiteral("CRM/Rapoarte/Factura_TN_1_%1.pdf").arg(day));
    p_->saveFiles.push_back(pdf);
    // The proposal made for the offer's front sheet is still in the list, because init() leaves it
    // there, and it would come before the one expected here.
    p_->saveProposals.clear();
    p_->modalHandlers.push_back([&](QDialog& preview) {
        for (QAction* a : preview.findChildren<QAction*>())
            if (a->objectName() == QLatin1String("SalvarePdf")) click(a);
        return int(QDialog::Rejected);
    });
    testsupport::OpenUmask open;
    click(*w, "CmdTiparire");
    QCOMPARE(p_->modals, QStringList{"Previzualizare"});
    QCOMPARE(p_->saveProposals, QStringList{pdf});
    // The first message is the question about the client's missing data; mid(1) leaves it out and
    // compares the rest in order.
    QCOMPARE(p_->texts().mid(1), (QStringList{"Tiparire exemplarul:  1",
                                              "Fisierul PDF a fost scris in " + QDir::toNativeSeparators(pdf)}));
    QFile written(pdf);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(pdf));
    QCOMPARE(written.read(5), QByteArray("%PDF-"));
    QCOMPARE(testsupport::modeOf(pdf), QStringLiteral("600"));
    // Shown, not printed: not marked.
    QCOMPARE(row("SELECT tiparit FROM RFacturi WHERE nr_doc=?", {"1"}), QStringList{"N"});
    QVERIFY(!w->findChild<QCheckBox*>("CkTiparit")->isChecked());
    // On the printer, with none installed on this workstation: told so and shown in the preview
    // (closed without saving), nothing marked.
    testsupport::clickOn(*w, "CkEcran");
    // The second run is checked on its own, so the first one's messages and dialogs are dropped.
    // The question about the client comes again and needs its answer queued again.
    p_->shown.clear();
    p_->modals.clear();
    p_->answers = {ui::Answer::Yes};
    p_->modalHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    click(*w, "CmdTiparire");
    QCOMPARE(p_->modals, QStringList{"Previzualizare"});
    QCOMPARE(p_->texts().mid(1), (QStringList{"Tiparire exemplarul:  1", printers::kNoPrinterMessage}));
    // Falling back to the preview must leave the invoice as it was, both in the row and in the
    // window's box.
    QCOMPARE(row("SELECT tiparit FROM RFacturi WHERE nr_doc=?", {"1"}), QStringList{"N"});
    QVERIFY(!w->findChild<QCheckBox*>("CkTiparit")->isChecked());
    w->close();
}

// ---- "Plati": the invoice ticked, its payment recorded ----

void TstFirstDay::paymentRecorded()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdUrmFacturi");
    frmUrmFacturi* w = onScreen<frmUrmFacturi>();
    QVERIFY(w);
    QVERIFY(crmtest::showActive(*w));
    // The unpaid invoices of the year: the invoice, chosen and ticked.
    auto* invoices = w->findChild<QTableView*>("LVFacturi");
    QCOMPARE(invtest::work::listColumn(invoices, invoicing::kFuNumber), QStringList{"1"});
    // Column 0 holds the date here too, and the number checked above sits in the column kFuNumber,
    // so the row is found by the day.
    clickRowOf(invoices, today());
    tickRowOf(invoices, today());
    // Chosen before "Adaugare"; the payment started under this option is the one stored below with
    // the type CH.
    invtest::work::option(*w, "OptUrm_2");
    click(toolbarKey(*w, "Tb1", "Adaugare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // A receipt of the company's series, numbered by it.
    QCOMPARE(shownIn(*w, "TxtSerDocP"), QStringLiteral("TNC"));
    QCOMPARE(shownIn(*w, "TxtNrDocP"), QStringLiteral("1"));
    // The whole total is paid, 1000 and its VAT of 190, and the invoice then counts as paid, with
    // D in its plata column.
    typeOver(*w, "TxtValP", QStringLiteral("1190"));
    click(toolbarKey(*w, "Tb1", "Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(row("SELECT tip, serie_doc, nr_doc, valoare FROM RPlati WHERE societate=?", {kCompany}),
             (QStringList{"CH", "TNC", "1", "1190"}));
    QCOMPARE(row("SELECT plata FROM RFacturi WHERE nr_doc=?", {"1"}), QStringList{"D"});
    w->close();
}

// ---- "Calcul comision agenti", for the period of "Setari" ----

void TstFirstDay::commissionOfThePeriod()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    // The company's percents, in "Date generale": 5 on the invoices, 10 on the labour.
    click(*hub, "CmdGeneral");
    frmGeneral* general = onScreen<frmGeneral>();
    QVERIFY(general);
    QVERIFY(crmtest::showActive(*general));
    editortest::clickRow(general->societati()->list(), 0);
    QCOMPARE(shownIn(*general, "TxtSocCod"), kCompany);
    // These two percents give the 50 and the 60 expected at the end of this step.
    enterAll(*general, {{"TxtSocComA", "5"}, {"TxtSocComP", "10"}});
    click(general->societati()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(row("SELECT comis_agent, comis_profit FROM RSocietati WHERE societate=?", {kCompany}),
             (QStringList{"5", "10"}));
    general->close();

    // The report period of "Setari": this month.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // One day before the first of the next month, which is right for a month of any length and for
    // December too.
    const QDate last = first.addMonths(1).addDays(-1);
    p_->modalHandlers.push_back([&](QDialog& d) {
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            enterAll(d, {{"TxtData_inc", core::dateToText(first)}, {"TxtData_sf", core::dateToText(last)}});
            click(d, "cmdOK");
        }();
        return d.result();
    });
    click(menuItem(*hub, "Setari"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    const QStringList period = row("SELECT data_inc, data_sf FROM RSetari WHERE utiliz=?", {"ADMIN"});
    QCOMPARE(QDate::fromString(period.value(0).left(10), Qt::ISODate), first);
    QCOMPARE(QDate::fromString(period.value(1).left(10), Qt::ISODate), last);

    click(*hub, "CmdComision");
    frmComision_comenzi* w = onScreen<frmComision_comenzi>();
    QVERIFY(w);
    QVERIFY(crmtest::showActive(*w));
    QCOMPARE(w->findChild<QLabel*>("LblPerioada")->text(), core::dateToText(first) + " - " + core::dateToText(last));
    // The client's agent: his invoiced orders of the period, every one ticked.
    testsupport::pickItem(w->findChild<QComboBox*>("CmbAgent"), crm::agentItem("1", "Popescu", "Ion"));
    auto* orders = w->findChild<QTableView*>("LVComenzi");
    QCOMPARE(invtest::work::listColumn(orders, 0), QStringList{QString::number(orderNumber_)});
    // The order comes ticked, so the calculation can be started without touching the list.
    QCOMPARE(orders->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Two amounts come out. The labour is 520 + 80 = 600, brokering counting with its margin and
    // not with its price of 480, and 10% of that is 60. The invoice is worth 1000 before VAT, and
    // 5% of that is 50.
    click(*w, "CmdCalculComision");
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // 10% of the labour (520 of offset, 80 of brokering), 5% of the invoice's 1000 before VAT.
    QCOMPARE(shownIn(*w, "TxtComProfit"), QStringLiteral("60"));
    QCOMPARE(shownIn(*w, "TxtComFacturi"), QStringLiteral("50"));
    w->close();
}

// ---- "Profit societate (calcul)": the monthly run and the report; "Profit detaliat (lunar)" ----

void TstFirstDay::profitOfTheMonth()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    // The window's label has the month in two digits, such as 03, while the table is asked with
    // the plain number, 3.
    const QString month = QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0'));
    const QString monthNumber = QString::number(QDate::currentDate().month());
    // Six figures in a fixed order: the company's value and labour, the agents' value in all, then
    // the value, labour and name of slot 02, which is ADMIN's mark.
    const QString figures = "SELECT firma_val, firma_man, agenti_val, agent_val_02, agent_man_02, agent_nume_02 "
                            "FROM Profit_lunar WHERE societate=? AND ex_fin=? AND luna=?";
    // The run proposed: "Calcul profit lunar" of the company, for the month of the period; then
    // the report of the period's orders, on screen.
    p_->modalHandlers.push_back([&](QDialog& w) {
        [&] {
            QVERIFY(crmtest::showActive(w));
            QCOMPARE(w.objectName(), QStringLiteral("formRap_Profit1"));
            for (const char* proposed : {"OptOrd_0", "OptVar_0", "OptTip_0", "OptFur_0", "OptCli_0"})
                QVERIFY2(w.findChild<QRadioButton*>(proposed)->isChecked(), proposed);
            QCOMPARE(w.findChild<QLabel*>("LblLuna")->text(), "Luna: " + month + "." + thisYear());
            click(w, "cmdOK");
            QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
            // The company's section alone: the order's value and its labour (520 of offset, 80
            // of brokering).
            QCOMPARE(row(figures, {kCompany, thisYear(), monthNumber}),
                     (QStringList{"1000", "600", "0", "0", "0", "0"}));
            testsupport::clickOn(w, "OptVar_2");
            // With OptVar_2 chosen the same button opens the report, and its preview comes up
            // while this dialog is still open.
            click(w, "cmdOK");
            click(w, "cmdCANCEL");
        }();
        return int(QDialog::Rejected);
    });
    // Answers the preview opened from inside the first dialog. It has to be queued before the
    // click below, which comes back only after both have ended.
    p_->modalHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    click(*hub, "CmdProfit");
    QCOMPARE(p_->modals, (QStringList{"formRap_Profit1", "Previzualizare"}));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));

    // The monthly report, each section as the runs left it: the agents' not run yet.
    p_->modals.clear();
    p_->modalHandlers.push_back([&](QDialog& w) {
        [&] {
            QVERIFY(crmtest::showActive(w));
            QCOMPARE(w.findChild<QLabel*>("LblLuna")->text(), "Luna: " + month + "." + thisYear());
            click(w, "cmdOK");
            // The first cmdOK ran with the option already set, this choice gives the second
            // report; together they make the two previews that are answered and counted below.
            testsupport::clickOn(w, "OptProfit_2");
            click(w, "cmdOK");
            click(w, "cmdCANCEL");
        }();
        return int(QDialog::Rejected);
    });
    for (int i = 0; i < 2; ++i) p_->modalHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    click(*hub, "CmdProfitDetaliu");
    QCOMPARE(p_->modals, (QStringList{"formRap_Profit_lunar", "Previzualizare", "Previzualizare"}));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));

    // The agents' section run in its turn: the order by its author's mark.
    p_->modals.clear();
    p_->modalHandlers.push_back([&](QDialog& w) {
        [&] {
            QVERIFY(crmtest::showActive(w));
            testsupport::clickOn(w, "OptOrd_1");
            click(w, "cmdOK");
            QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
            click(w, "cmdCANCEL");
        }();
        return int(QDialog::Rejected);
    });
    click(*hub, "CmdProfit");
    QCOMPARE(p_->modals, QStringList{"formRap_Profit1"});
    // The company's 1000 and 600 are still there from the first run. The agents' run adds the same
    // amounts in slot 02 under Ionescu Maria, ADMIN's mark, and not under Popescu, who is only the
    // client's agent.
    QCOMPARE(row(figures, {kCompany, thisYear(), monthNumber}),
             (QStringList{"1000", "600", "1000", "1000", "600", "Ionescu Maria"}));
}

// ==== A second workstation ====

namespace {

// One user of the second workstation, together with the mark he gets in CRM. The same record
// serves to make the login, to log in with it, to check what was stored and to drop it at the end.
struct Login {
    QString name;
    QString password;  // on PostgreSQL the same in every test: logins are the whole server's
    QString right;     // "Drepturi utilizator:"
    QString mark;      // his mark in CRM > "Utilizatori"
    QString surname;
    QString firstName;
    QString type;  // the mark's type, from his rights
};
// Logins belong to the whole server, where ctest runs the test programs at once: these names are
// this program's alone, since it drops them at its end.
const Login kSupervisor{"VLAD", "parola-vlad", "S - Supervizor", "3", "Vasile", "Vlad", "S"};
const Login kAgent{"DINUAG", "parola-dinuag", "A - Agent", "4", "Dinu", "Doru", "A"};

// firstOfferOf() looks a client up by the first four letters of the name, so the clients' names
// have to differ within those: Alfa, Beta, Gama.
const QString kSupervisorsClient = QStringLiteral("Beta Reclame SRL");
const QString kAgentsClient = QStringLiteral("Gama Design SRL");

}  // namespace

void TstFirstDay::forgetLogins()
{
    // On any other target there is no shared server to tidy up. Each login is dropped only if it
    // exists, so the method can run before the logins are made as well as after.
    if (!target_->postgres()) return;
    for (const Login* l : {&kSupervisor, &kAgent})
        if (accounts::exists(checks(), l->name)) accounts::remove(checks(), l->name);
}

void TstFirstDay::logInAs(const QString& user, const QString& password)
{
    // The windows of the old session go before its main window, so that onScreen() cannot later
    // find one that belongs to the previous user.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main_.get()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Destroyed before the next one is made. Assigning the new window directly would build it
    // while the old one still lives, and both would have the same instance key.
    main_.reset();
    p_->modalHandlers.push_back([=, this](QDialog& d) {
        // Typed in lower case, while the session is expected to hold the name in capitals, as it
        // was passed in.
        logInTyped(d, user.toLower(), password);
        return d.result();
    });
    main_ = std::make_unique<frmTALVORN>();
    QVERIFY(main_->Form_Load());
    // Exactly one dialog is expected, so callers have to come here with modals empty, as init()
    // leaves it.
    QCOMPARE(p_->modals, QStringList{"frmLogin"});
    QCOMPARE(Module1::Utilizator_curent, user);
    QVERIFY(main_->isVisible());
}

void TstFirstDay::ownCrmSettings(const QString& user)
{
    click(*main_, "CmdCRM");
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    // Whatever was shown while the hub opened is dropped here, so the checks after the dialog
    // concern its own messages only.
    p_->shown.clear();
    p_->modals.clear();
    p_->modalHandlers.push_back([=, this](QDialog& d) {
        // The user is passed on so that the stored row is looked up under his name and not under
        // the default, ADMIN.
        settingsTyped(d, "RSetari", user);
        return d.result();
    });
    click(menuItem(*hub, "Setari"));
    QCOMPARE(p_->modals, QStringList{"frmCSetari"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
}

void TstFirstDay::firstOfferOf(const QString& client, const QString& user)
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdContacte");
    auto* contacts = onScreen<frmContacte>();
    QVERIFY(contacts);
    QVERIFY(crmtest::showActive(*contacts));
    crmtest::chooseParty(*contacts, client.left(4));
    click(contacts->findChild<QToolBar*>("Tb1")->findChild<QAction*>("Adaugare"));
    testsupport::pickItem(contacts->findChild<QComboBox*>("CmbContact1"), kContactType);
    enterAll(*contacts, {{"TxtObs1", "Cere oferta"}});
    click(contacts->findChild<QToolBar*>("Tb1")->findChild<QAction*>("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    editortest::clickRow(contacts->findChild<QTableView*>("DGContacte"), 0);
    QCOMPARE(shownIn(*contacts, "TxtObs1"), QStringLiteral("Cere oferta"));

    // The register stays over the contact until it is closed: it is worked while it is open.
    bool worked = false;
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    connect(&whileOpen, &QTimer::timeout, this, [&] {
        frmOferte* w = onScreen<frmOferte>();
        if (!w) return;
        // A failed check leaves only this inner lambda, so the register is still closed
        // afterwards; without that, the click on "CmdOf" would not return.
        [&] {
            QVERIFY(crmtest::showActive(*w));
            QCOMPARE(w->findChild<QLabel*>("LblClient")->text(), client);
            click(w->findChild<QToolBar*>("TbCom")->findChild<QAction*>("Adaugare"));
            QCOMPARE(sheettest::focused(), w->findChild<QLineEdit*>("TxtDataCom"));
            enterAll(*w, {{"TxtDen", kJob}, {"TxtBuc", "1000"}});
            click(w->findChild<QToolBar*>("TbCom")->findChild<QAction*>("Salvare"));
            QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
            // The user's first offer: the only one of his.
            const QStringList header = row("SELECT nr_com, client FROM Oferte WHERE societate=? AND ex_fin=? AND utiliz=?",
                                           {kCompany, thisYear(), user});
            // An empty list would mean that no offer was stored under this user's name; the check
            // protects the indexing that follows.
            QCOMPARE(header.size(), 2);
            QCOMPARE(row("SELECT denumire FROM RClienti WHERE societate=? AND ex_fin=? AND client=?",
                         {kCompany, thisYear(), header[1]}),
                     QStringList{client});
            // Priced on the shop's price table, as the first day's offer is.
            const qint64 number = header[0].toLongLong();
            sheettest::loadDocument(*w, number);
            sheettest::openSheet(*w, *p_, QStringLiteral("Tipar offset"), [&](technologies::SheetFrame& sheet) {
                QVERIFY(crmtest::showActive(sheet));
                sheettest::choose(sheet, "CmbTipCul", "4+4");
                sheettest::enter(sheet, "TxtNrForm", "1000");
                QCOMPARE(sheettest::shown(sheet, "TxtTehPretf"), QStringLiteral("520"));
                click(sheettest::key(sheet, "Salvare"));
                QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p_->texts().join('|')));
            });
            QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
            // The offset sheet is the only one priced here, so its 520 is the whole price of the
            // offer.
            QCOMPARE(row("SELECT pret_com FROM Oferte WHERE societate=? AND ex_fin=? AND nr_com=?",
                         {kCompany, thisYear(), number})
                         .value(0)
                         .toDouble(),
                     520.0);
            // The last line of the lambda, so a check of its own that fails leaves this false, and
            // the message after the click covers that case too.
            worked = true;
        }();
        w->close();
    });
    whileOpen.start(0);
    click(*contacts, "CmdOf");
    QVERIFY2(worked, "the offers did not open over the contact, or a step there failed");
    contacts->close();
}

// ---- Utilitare > "Administrare utilizatori", then each login's mark in CRM > "Utilizatori" ----

void TstFirstDay::loginsAndTheirMarks()
{
    // Logins left on the server by a run that was cut short would already exist when they are
    // added below, so they are dropped first.
    forgetLogins();
    p_->modalHandlers.push_back([this](QDialog& d) {
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            for (const Login* l : {&kSupervisor, &kAgent}) {
                QTest::mouseClick(d.findChild<QLineEdit*>("txtUserName"), Qt::LeftButton);
                QTest::keyClick(sheettest::focused(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(sheettest::focused(), l->name.toLower());
                // The password is typed twice, once into each of the two boxes that follow the
                // name.
                for (const QString& typed : {l->password, l->password}) {
                    QTest::keyClick(sheettest::focused(), Qt::Key_Tab);
                    QTest::keyClicks(sheettest::focused(), typed);
                }
                QTest::keyClick(sheettest::focused(), Qt::Key_Tab);
                auto* rights = d.findChild<QComboBox*>("CmbDrepturi");
                // Reaching the rights by Tab shows that both passwords went into the boxes meant
                // for them.
                QCOMPARE(sheettest::focused(), rights);
                testsupport::pickItem(rights, l->right);
                click(d, "adaug");
                QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
                // The name was typed in lower case and must be listed once, in capitals.
                QCOMPARE(d.findChild<QListWidget*>("List1")->findItems(l->name, Qt::MatchExactly).size(), 1);
            }
            click(d, "cmdCancel");
        }();
        return d.result();
    });
    click(menuItem(*main_, "Admin"));
    QCOMPARE(p_->modals, QStringList{"frmAdmin"});

    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdAgenti");
    frmAgenti* agents = onScreen<frmAgenti>();
    QVERIFY(agents);
    for (const Login* l : {&kSupervisor, &kAgent}) {
        click(agents->panel()->action("Adaugare"));
        enterAll(*agents, {{"TxtC_0", l->mark}, {"TxtC_1", l->surname}, {"TxtC_2", l->firstName}, {"TxtC_3", today()}});
        testsupport::pickItem(agents->findChild<QComboBox*>("CmbUtiliz"), l->name);
        // The mark is the type of the login's rights: an agent's limits him to his own clients.
        QCOMPARE(shownIn(*agents, "TxtC_7"), l->type);
        // The slot is the mark with a zero before it, 03 and 04, which leaves 02 to ADMIN. This
        // works for marks of one digit.
        enterAll(*agents, {{"TxtCodProfit", "0" + l->mark}});
        click(agents->panel()->action("Salvare"));
        QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
        QCOMPARE(row("SELECT utiliz, tip_agent FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?",
                     {kCompany, thisYear(), l->mark}),
                 (QStringList{l->name, l->type}));
    }
    agents->close();
}

// ---- The supervisor ----

void TstFirstDay::supervisorLogsIn()
{
    // Ends ADMIN's session along with all its windows, so the steps that follow have to open the
    // CRM hub again.
    logInAs(kSupervisor.name, kSupervisor.password);
    for (const char* module : {"CmdCRM", "CmdPROD"}) QVERIFY2(main_->findChild<QPushButton*>(module)->isEnabled(), module);
    // What his rights grey is said once.
    QCOMPARE(p_->texts(), QStringList{"Utilizatorul VLAD are drepturile \"S - Supervizor\"; de aceea nu poate folosi in "
                                      "aceasta fereastra: \"Restaurare date\"."});
}

void TstFirstDay::nothingAddedBeforeTheCompanyIsChosen()
{
    // His first "Clienti", before his own "Setari": no company, none of the shop's clients, and
    // told so at once rather than at a save that fails.
    click(*main_, "CmdCRM");
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdClienti");
    auto* clients = onScreen<frmClienti>();
    QVERIFY(clients);
    QVERIFY(crmtest::showActive(*clients));
    QCOMPARE(shownIn(*clients, "TxtSoc"), QString());
    QCOMPARE(clients->panel()->listModel()->rowCount(), 0);
    p_->shown.clear();
    click(clients->panel()->action("Adaugare"));
    QCOMPARE(p_->texts(), QStringList{"Alegeti mai intai societatea!"});
    // The refused "Adaugare" must not have started a record that could then be saved.
    QVERIFY(!clients->panel()->action("Salvare")->isEnabled());
    // Counted without any condition, so a row stored with an empty company would show up as well;
    // the one client is the one ADMIN added.
    QCOMPARE(row("SELECT COUNT(*) FROM RClienti"), QStringList{"1"});
    clients->close();
}

void TstFirstDay::supervisorSettings()
{
    ownCrmSettings(kSupervisor.name);
    if (QTest::currentTestFailed()) return;
    // His rights reach PARAMETRI: its "Setari" too.
    click(*main_, "CmdPROD");
    frmPROD* prod = onScreen<frmPROD>();
    QVERIFY(prod);
    // The CRM dialog's name is still in the list from ownCrmSettings(); it goes, so that only the
    // next one is compared.
    p_->modals.clear();
    p_->modalHandlers.push_back([this](QDialog& d) {
        settingsTyped(d, "PSetari", kSupervisor.name);
        return d.result();
    });
    click(menuItem(*prod, "Setari"));
    QCOMPARE(p_->modals, QStringList{"frmPSetari"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    prod->close();
}

void TstFirstDay::supervisorAddsAClient()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    click(*hub, "CmdClienti");
    auto* clients = onScreen<frmClienti>();
    QVERIFY(clients);
    QVERIFY(crmtest::showActive(*clients));
    // Empty before his own settings, the company now comes from them.
    QCOMPARE(shownIn(*clients, "TxtSoc"), kCompany);
    // The shop's clients are his to see.
    QCOMPARE(invtest::work::listColumn(clients->panel()->list(), 1), QStringList{kClientName});
    click(clients->panel()->action("Adaugare"));
    QCOMPARE(sheettest::focused(), clients->panel()->control("TxtC_1"));
    enterAll(*clients, {{"TxtC_1", kSupervisorsClient}, {"TxtC_4", "Cluj-Napoca"}});
    testsupport::pickItem(clients->findChild<QComboBox*>("CmbRepar"),
                          crm::agentItem(kSupervisor.mark, kSupervisor.surname, kSupervisor.firstName));
    click(clients->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // The second client of the company gets number 2 and belongs to the supervisor's mark, 3.
    QCOMPARE(row("SELECT client, agent FROM RClienti WHERE societate=? AND ex_fin=? AND denumire=?",
                 {kCompany, thisYear(), kSupervisorsClient}),
             (QStringList{"2", kSupervisor.mark}));
    clients->close();
}

void TstFirstDay::supervisorsFirstOffer()
{
    firstOfferOf(kSupervisorsClient, kSupervisor.name);
}

// ---- The agent ----

void TstFirstDay::agentLogsIn()
{
    logInAs(kAgent.name, kAgent.password);
    QVERIFY(main_->findChild<QPushButton*>("CmdCRM")->isEnabled());
    QVERIFY(!main_->findChild<QPushButton*>("CmdPROD")->isEnabled());
    QCOMPARE(p_->texts(), QStringList{"Utilizatorul DINUAG are drepturile \"A - Agent\"; de aceea nu poate folosi in aceasta "
                                      "fereastra: \"PARAMETRI\", \"EXECUTIE\", \"Administrare utilizatori\", "
                                      "\"Salvare date\", \"Restaurare date\"."});
}

void TstFirstDay::agentSettings()
{
    // The CRM settings alone are stored for him: his rights leave "CmdPROD" disabled, so there is
    // no way to the dialog of PSetari.
    ownCrmSettings(kAgent.name);
}

void TstFirstDay::agentTurnsAProspectIntoHisClient()
{
    frmCRM* hub = onScreen<frmCRM>();
    QVERIFY(hub);
    // "Clienti" lists his own clients, none yet, and adds none for him: his mark says so.
    click(*hub, "CmdClienti");
    auto* clients = onScreen<frmClienti>();
    QVERIFY(clients);
    QCOMPARE(clients->panel()->listModel()->rowCount(), 0);
    QCOMPARE(p_->shown.size(), size_t(1));
    // Only the part that names the barred keys is looked for, so the rest of the message can be
    // reworded without breaking the step.
    QVERIFY2(p_->shown[0].text.contains(QStringLiteral("\"Salvare\" dupa \"Adaugare\"")), qPrintable(p_->shown[0].text));
    clients->close();
    p_->shown.clear();

    // A prospect he adds, and "Generare client" makes it his client.
    click(*hub, "CmdProspecti");
    auto* prospects = onScreen<frmProspecti>();
    QVERIFY(prospects);
    QVERIFY(crmtest::showActive(*prospects));
    // Anything said while the window opened is dropped, so the check after the save concerns the
    // save alone.
    p_->shown.clear();
    click(prospects->panel()->action("Adaugare"));
    QCOMPARE(sheettest::focused(), prospects->panel()->control("TxtC_1"));
    enterAll(*prospects, {{"TxtC_1", kAgentsClient}, {"TxtC_4", "Turda"}});
    click(prospects->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // The mark was not typed: the window gives a new prospect to the agent who adds it, here mark
    // 4.
    QCOMPARE(row("SELECT agent FROM RProspecti WHERE societate=? AND ex_fin=? AND denumire=?",
                 {kCompany, thisYear(), kAgentsClient}),
             QStringList{kAgent.mark});
    editortest::clickRow(prospects->panel()->list(), 0);
    QCOMPARE(shownIn(*prospects, "TxtC_1"), kAgentsClient);
    click(*prospects, "CmdGenClient");
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    // The prospect is moved and not copied: its row is gone from RProspecti, and RClienti has it
    // with the next number, 3, still under the same agent.
    QCOMPARE(row("SELECT COUNT(*) FROM RProspecti WHERE societate=? AND ex_fin=?", {kCompany, thisYear()}),
             QStringList{"0"});
    QCOMPARE(row("SELECT client, agent FROM RClienti WHERE societate=? AND ex_fin=? AND denumire=?",
                 {kCompany, thisYear(), kAgentsClient}),
             (QStringList{"3", kAgent.mark}));
    prospects->close();
}

void TstFirstDay::agentsFirstOffer()
{
    firstOfferOf(kAgentsClient, kAgent.name);
}

// Makes the QApplication the windows need and runs the steps. The include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstFirstDay)
#include "tst_firstday.moc"
