// A shop's first day, walked as the README tells it, from an installation made from nothing to the
// first offer written: the real main window and the windows its buttons open, worked with the keys
// and the mouse. One test function per step, in the README's order, on one installation; a step
// that fails skips the ones after it.

#include "CrmFixture.h"
#include "EditorTesting.h"
#include "FileModes.h"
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
#include "documents/DocumentRules.h"
#include "documents/Technologies.h"
#include "documents/frmOferte.h"
#include "installer/Installer.h"
#include "kavro/Windows.h"
#include "masters/frmAgenti.h"
#include "masters/frmFurnizori.h"
#include "masters/frmGeneral.h"
#include "masters/frmManopera.h"
#include "masters/frmPROD.h"
#include "masters/frmTehnologii.h"
#include "platform/OdtDocument.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "shell/SettingsRows.h"
#include "shell/frmTALVORN.h"
#include "technologies/sheets/SheetFrame.h"

#include <QAction>
#include <QApplication>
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
const QString kCompanyName = QStringLiteral("Tipografia Noastra SRL");
const QString kDomain = QStringLiteral("Tipografie");
const QString kContactType = QStringLiteral("Telefon");
const QString kClientName = QStringLiteral("Alfa Print SRL");
const QString kClientEmail = QStringLiteral("oferte@alfaprint.ro");
const QString kSupplierName = QStringLiteral("Hartia Buna SRL");
const QString kJob = QStringLiteral("Pliante A4");

QString thisYear()
{
    return QString::number(QDate::currentDate().year());
}

// The window of that kind on the screen, as the button that opened it left it.
template <class W>
W* onScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// A toolbar key pressed with the mouse.
void click(QAction* key)
{
    QVERIFY(key);
    QVERIFY2(key->isEnabled(), qPrintable(key->objectName()));
    for (QObject* o : key->associatedObjects())
        if (auto* button = qobject_cast<QToolButton*>(o); button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    key->trigger();  // a key of a menu bar
}

void click(QWidget& w, const char* button)
{
    auto* b = w.findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(b && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

QAction* menuItem(QWidget& w, const char* name)
{
    return w.findChild<QMenuBar*>()->findChild<QAction*>(QLatin1String(name));
}

// Typed box after box as the user does, each box clicked, typed over and left with Tab.
void enterAll(QWidget& w, const std::vector<std::pair<QString, QString>>& boxes)
{
    for (const auto& [box, text] : boxes) {
        sheettest::enter(w, box, text);
        if (QTest::currentTestFailed()) return;
    }
}

QString shownIn(QWidget& w, const char* box)
{
    const auto* e = w.findChild<QLineEdit*>(QLatin1String(box));
    return e ? e->text() : QStringLiteral("<no box %1>").arg(QLatin1String(box));
}

}  // namespace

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

private:
    // A connection of the test's own, to read what the windows stored.
    QSqlDatabase checks();
    // Columns of the one row a statement selects, as text ("" for none); empty without a row.
    QStringList row(const QString& sql, const QVariantList& values = {});
    void logInTyped(QDialog& login);
    void settingsTyped(QDialog& settings, const char* table);
    void workOffer(frmOferte& offers);

    std::unique_ptr<InstallTarget> target_;
    std::unique_ptr<ScriptedPrompter> p_;
    std::unique_ptr<frmTALVORN> main_;
    bool broken_ = false;
    QDate offerDate_;
    qint64 offerNumber_ = 0;
};

void TstFirstDay::initTestCase()
{
    testsupport::isolateUserFolders();
    ui::setUpApplication();
    kavro::registerWindows();
    frmTALVORN::instanceKey = QStringLiteral("kavro-firstday-%1").arg(QCoreApplication::applicationPid());
    target_ = std::make_unique<InstallTarget>();
    const installer::Outcome out = installer::install(target_->request(kPassword));
    QVERIFY2(out.ok, qPrintable(out.error));
    p_ = std::make_unique<ScriptedPrompter>();
}

void TstFirstDay::init()
{
    if (broken_) QSKIP("an earlier step of the day failed");
    p_->shown.clear();
    p_->modals.clear();
    p_->answers.clear();
    p_->modalHandlers.clear();
}

void TstFirstDay::cleanup()
{
    if (QTest::currentTestFailed()) broken_ = true;
}

void TstFirstDay::cleanupTestCase()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main_.get()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main_.reset();
    p_.reset();
    if (QSqlDatabase::contains(QStringLiteral("firstday_checks"))) {
        QSqlDatabase::database(QStringLiteral("firstday_checks"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("firstday_checks"));
    }
    target_.reset();
}

QSqlDatabase TstFirstDay::checks()
{
    const QString name = QStringLiteral("firstday_checks");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    return target_->postgres() ? target_->asCreator(name) : target_->logIn(kPassword, name);
}

QStringList TstFirstDay::row(const QString& sql, const QVariantList& values)
{
    db::Query q(checks(), sql);
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    q.run();
    if (!q.next()) return {};
    QStringList out;
    for (int i = 0; i < q.raw().record().count(); ++i) out << (q.value(i).isNull() ? QString() : q.text(i).trimmed());
    return out;
}

// ---- The log-in ----

void TstFirstDay::logInTyped(QDialog& login)
{
    QVERIFY(QTest::qWaitForWindowActive(&login));
    if (target_->postgres()) {
        // The server's own box: the host and port of the shared database.
        QTest::mouseClick(login.findChild<QLineEdit*>("txtServerName"), Qt::LeftButton);
        QTest::keyClick(sheettest::focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sheettest::focused(), target_->serverBox());
        QTest::keyClick(sheettest::focused(), Qt::Key_Return);
    }
    QCOMPARE(sheettest::focused(), login.findChild<QLineEdit*>("txtUserName"));
    QTest::keyClicks(sheettest::focused(), QStringLiteral("admin"));
    QTest::keyClick(sheettest::focused(), Qt::Key_Return);
    QCOMPARE(sheettest::focused(), login.findChild<QLineEdit*>("txtPassword"));
    QTest::keyClicks(sheettest::focused(), kPassword);
    QTest::keyClick(sheettest::focused(), Qt::Key_Return);
    // Enter in the password box logs in.
    QVERIFY(Module1::Conectat);
}

void TstFirstDay::logInWithEnter()
{
    p_->modalHandlers.push_back([this](QDialog& d) {
        logInTyped(d);
        return d.result();
    });
    main_ = std::make_unique<frmTALVORN>();
    QVERIFY(main_->Form_Load());
    QCOMPARE(p_->modals, QStringList{"frmLogin"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QVERIFY(Module1::Conectat);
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
    const QPointer<frmGeneral> closing = general;
    click(menuItem(*general, "Iesire"));
    QVERIFY(!closing || !closing->isVisible());
}

// ---- CRM > "Setari" and PARAMETRI > "Setari" ----

// The company and year chosen, what a new user's row proposes checked, and OK.
void TstFirstDay::settingsTyped(QDialog& d, const char* table)
{
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const QString year = thisYear();
    // A first settings row proposes the current year, its first and last day, the margins a
    // printer can print and one copy.
    QCOMPARE(shownIn(d, "TxtEx_fin"), year);
    QCOMPARE(shownIn(d, "TxtData_inc") + "-" + shownIn(d, "TxtData_sf"), "01.01." + year + "-31.12." + year);
    for (const char* margin : {"TxtSusL", "TxtJosL", "TxtStgM"}) {
        QVERIFY2(core::leadingNumber(shownIn(d, margin)) > 0, margin);
    }
    if (QLatin1String(table) == QLatin1String("RSetari")) {
        QCOMPARE(shownIn(d, "TxtNr_ex4"), QStringLiteral("1"));
        // The VAT rate has no default: the shop types its own.
        enterAll(d, {{"TxtTva", "19"}});
    }
    testsupport::pickItem(d.findChild<QComboBox*>("CmbSoc"), kCompanyName);
    QCOMPARE(shownIn(d, "TxtSoc"), kCompany);

    // What OK stores is what the dialog shows.
    const auto numbers = [&]() -> std::vector<std::pair<QString, QString>> {
        std::vector<std::pair<QString, QString>> out;
        if (QLatin1String(table) == QLatin1String("RSetari"))
            for (const auto& n : settingsrows::crmNumberBoxes()) out.emplace_back(n.column, n.box);
        else
            for (const auto& n : settingsrows::productionNumberBoxes()) out.emplace_back(n.column, n.box);
        return out;
    }();
    QStringList columns = {"ex_fin", "data_inc", "data_sf", "societate"};
    QStringList shown = {shownIn(d, "TxtEx_fin"), shownIn(d, "TxtData_inc"), shownIn(d, "TxtData_sf"), kCompany};
    for (const auto& [column, box] : numbers) {
        columns << column;
        shown << core::numberToText(core::leadingNumber(d.findChild<QLineEdit*>(box)->text()));
    }
    click(d, "cmdOK");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QStringList stored = row(QStringLiteral("SELECT %1 FROM %2 WHERE utiliz=?").arg(columns.join(", "), QLatin1String(table)),
                             {"ADMIN"});
    QCOMPARE(stored.size(), columns.size());
    for (int i = 1; i <= 2; ++i) stored[i] = core::dateToText(QDate::fromString(stored[i].left(10), Qt::ISODate));
    for (int i = 4; i < stored.size(); ++i) stored[i] = core::numberToText(stored[i].toDouble());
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
    QCOMPARE(Module1::Ex_fin_curent, thisYear());
}

void TstFirstDay::productionSettings()
{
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
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* list = d.findChild<QTreeWidget*>("LVTeh");
            for (const char* name : {"Tipar offset", "Intermediere"}) {
                const QList<QTreeWidgetItem*> found = list->findItems(QLatin1String(name), Qt::MatchExactly);
                QVERIFY2(found.size() == 1, name);
                QCOMPARE(found[0]->checkState(0), Qt::Unchecked);
                // The row clicked and ticked with the space bar.
                list->scrollToItem(found[0]);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
                QTest::keyClick(list, Qt::Key_Space);
                QVERIFY2(found[0]->checkState(0) == Qt::Checked, name);
            }
            click(d.findChild<QAction*>("Salvare"));
        }();
        d.reject();
        return d.result();
    });
    click(*prod, "CmdTehnologii");
    QCOMPARE(p_->modals, QStringList{"frmTehnologii"});
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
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
                QCOMPARE(editortest::focused(), QStringLiteral("TxtCant"));
                editortest::typeRow(r);
                click(d.findChild<QAction*>("Salvare"));
                QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
            }
        }();
        d.accept();
        return d.result();
    });
    testsupport::pickItem(hub->findChild<QComboBox*>("CmbTeh"), QStringLiteral("Tipar offset"));
    QCOMPARE(p_->modals, QStringList{"frmManopera_TIP"});
    db::Query q(checks(), "SELECT cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7, cul8 FROM PMan_tip "
                          "WHERE societate=? AND ex_fin=? ORDER BY cantitate");
    q.exec({kCompany, thisYear()});
    QList<QStringList> stored;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 9; ++i) r << core::numberToText(q.value(i).toDouble());
        stored << r;
    }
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
    QCOMPARE(agents->findChild<QLineEdit*>("TxtSoc")->text(), kCompany);
    click(agents->panel()->action("Adaugare"));
    // An agent of his own, tied to no login.
    enterAll(*agents, {{"TxtC_0", "1"}, {"TxtC_1", "Popescu"}, {"TxtC_2", "Ion"}, {"TxtC_3", "01.02.2020"}});
    click(agents->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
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
    QCOMPARE(sheettest::focused(), clients->panel()->control("TxtC_1"));
    enterAll(*clients, {{"TxtC_1", kClientName},
                        {"TxtC_3", "Bd. Eroilor 12"},
                        {"TxtC_4", "Cluj-Napoca"},
                        {"TxtC_7", "0264 111 222"},
                        {"TxtC_11", kClientEmail},
                        {"TxtC_17", "Maria Ionescu"}});
    testsupport::pickItem(clients->findChild<QComboBox*>("CmbDomenii"), kDomain);
    testsupport::pickItem(clients->findChild<QComboBox*>("CmbRepar"), crm::agentItem("1", "Popescu", "Ion"));
    click(clients->panel()->action("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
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
    crmtest::chooseParty(*contacts, QStringLiteral("Alfa"));
    QCOMPARE(shownIn(*contacts, "TxtClient"), QStringLiteral("1"));
    click(contacts->findChild<QToolBar*>("Tb1")->findChild<QAction*>("Adaugare"));
    QCOMPARE(shownIn(*contacts, "TxtData_crt"), core::dateToText(QDate::currentDate()));
    testsupport::pickItem(contacts->findChild<QComboBox*>("CmbContact1"), kContactType);
    QCOMPARE(shownIn(*contacts, "TxtContact_crt"), QStringLiteral("TEL"));
    enterAll(*contacts, {{"TxtObs1", "Cere oferta pentru pliante"}});
    click(contacts->findChild<QToolBar*>("Tb1")->findChild<QAction*>("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(row("SELECT client, contact_crt, obs1 FROM RContacte WHERE societate=? AND ex_fin=?", {kCompany, thisYear()}),
             (QStringList{"1", "TEL", "Cere oferta pentru pliante"}));
}

// ---- "Oferte" of the contact: the header, then the offset and the brokering sheets ----

void TstFirstDay::workOffer(frmOferte& w)
{
    QVERIFY(crmtest::showActive(w));
    QVERIFY(w.fromContacts());
    QCOMPARE(w.findChild<QLabel*>("LblClient")->text(), kClientName);
    click(w.findChild<QToolBar*>("TbCom")->findChild<QAction*>("Adaugare"));
    QCOMPARE(sheettest::focused(), w.findChild<QLineEdit*>("TxtDataCom"));
    offerDate_ = QDate::currentDate();
    QCOMPARE(shownIn(w, "TxtDataCom"), core::dateToText(offerDate_));
    enterAll(w, {{"TxtDen", kJob}, {"TxtBuc", "1000"}});
    // The colours are a text of several lines.
    auto* colours = w.findChild<QPlainTextEdit*>("TxtCul");
    QTest::mouseClick(colours->viewport(), Qt::LeftButton);
    QTest::keyClick(colours, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(colours, QStringLiteral("4+4"));
    click(w.findChild<QToolBar*>("TbCom")->findChild<QAction*>("Salvare"));
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    const QStringList header = row("SELECT nr_com, data_com, client, denumire, cantitate, culori FROM Oferte "
                                   "WHERE societate=? AND ex_fin=?",
                                   {kCompany, thisYear()});
    QCOMPARE(header.size(), 6);
    offerNumber_ = header[0].toLongLong();
    QCOMPARE(offerNumber_, qint64(1));
    QCOMPARE(QDate::fromString(header[1].left(10), Qt::ISODate), offerDate_);
    QCOMPARE(header.mid(2, 2), (QStringList{"1", kJob}));
    QCOMPARE(header[4].toDouble(), 1000.0);
    QCOMPARE(header[5], QStringLiteral("4+4"));

    // Offset, 4+4 on 1000 sheets: the labour of the table.
    sheettest::loadDocument(w, offerNumber_);
    sheettest::openSheet(w, *p_, QStringLiteral("Tipar offset"), [&](technologies::SheetFrame& sheet) {
        // Over the register, which is modal over the contact, the sheet has the keys once shown.
        QVERIFY(crmtest::showActive(sheet));
        sheettest::choose(sheet, "CmbTipCul", "4+4");
        sheettest::enter(sheet, "TxtNrForm", "1000");
        QCOMPARE(sheettest::shown(sheet, "TxtTipMan"), QStringLiteral("520"));
        QCOMPARE(sheettest::shown(sheet, "TxtTehPretf"), QStringLiteral("520"));
        click(sheettest::key(sheet, "Salvare"));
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
        QCOMPARE(sheettest::shown(sheet, "TxtTehPretf"), QStringLiteral("480"));
        click(sheettest::key(sheet, "Salvare"));
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p_->texts().join('|')));
    });
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    QCOMPARE(p_->modals, (QStringList{documents::sheetName(documents::Side::Offer, *documents::technologyCoded("TIP")),
                                      documents::sheetName(documents::Side::Offer, *documents::technologyCoded("INT"))}));

    // Read again, the offer shows both technologies and their total.
    sheettest::loadDocument(w, offerNumber_);
    QStringList listed;
    for (int i = 0; i < w.findChild<QListWidget*>("LVTeh")->count(); ++i)
        listed << w.findChild<QListWidget*>("LVTeh")->item(i)->text();
    listed.sort();
    QCOMPARE(listed, (QStringList{"Intermediere", "Tipar offset"}));
    sheettest::compareShown(w, {{"TxtPret", "1000"}, {"TxtPretc", "0"}, {"TxtPretf", "1000"}, {"TxtPretu", "1"}});
    const QStringList totals = row("SELECT pret, pret_com, pret_unitar FROM Oferte WHERE societate=? AND ex_fin=? AND nr_com=?",
                                   {kCompany, thisYear(), offerNumber_});
    QCOMPARE(totals.size(), 3);
    QCOMPARE(totals[0].toDouble(), 1000.0);
    QCOMPARE(totals[1].toDouble(), 1000.0);
    QCOMPARE(totals[2].toDouble(), 1.0);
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
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    connect(&whileOpen, &QTimer::timeout, this, [&] {
        frmOferte* offers = onScreen<frmOferte>();
        if (!offers) return;
        workOffer(*offers);
        worked = true;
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
    const QString typed = offersFolder + QStringLiteral("/oferta_%1_%2.pdf").arg(offerNumber_).arg(core::dateToText(offerDate_));
    p_->saveFiles.push_back(typed);
    QString pdfTitle;
    p_->modalHandlers.push_back([&](QDialog& preview) {
        for (QAction* a : preview.findChildren<QAction*>())
            if (a->objectName() == QLatin1String("SalvarePdf")) {
                pdfTitle = a->text();
                click(a);
            }
        return int(QDialog::Rejected);
    });
    testsupport::OpenUmask open;
    click(offers->findChild<QToolBar*>("TbCom")->findChild<QAction*>("Afisare"));
    QCOMPARE(p_->modals, QStringList{"Previzualizare"});
    QCOMPARE(pdfTitle, QStringLiteral("Salvare PDF"));
    QCOMPARE(p_->saveDialogs, QStringList{"Salvare PDF"});
    const QString proposed = p_->saveProposals.value(0);
    QCOMPARE(proposed, typed);
    // And says where it wrote the file.
    QCOMPARE(p_->shown.size(), size_t(1));
    QVERIFY2(p_->shown[0].text.contains(QDir::toNativeSeparators(typed)), qPrintable(p_->shown[0].text));
    QFile pdf(typed);
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(typed));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QVERIFY(typed.startsWith(QDir(target_->root()).filePath("CRM") + '/'));
    QCOMPARE(testsupport::modeOf(typed), QStringLiteral("600"));
}

// ---- The offer document from the register ----

void TstFirstDay::offerDocumentWritten()
{
    frmOferte* offers = onScreen<frmOferte>();
    QVERIFY(offers);
    sheettest::loadDocument(*offers, offerNumber_);
    testsupport::RecordingMailer mailer;
    testsupport::OpenUmask open;
    click(*offers, "CmdEmail");
    QVERIFY2(p_->shown.empty(), qPrintable(p_->texts().join('|')));
    const QString path = paths::crmFolder(QStringLiteral("Oferte")) + '/' +
                         documents::offerFileName({kCompany, thisYear(), offerDate_, offerNumber_});
    QVERIFY(path.startsWith(QDir(target_->root()).filePath("CRM/Oferte") + '/'));
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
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

QTEST_MAIN(TstFirstDay)
#include "tst_firstday.moc"
