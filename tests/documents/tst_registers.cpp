// The offer and order registers worked as a user does, on the engine under test: a new document
// for a contact, the mandatory fields, saving and deleting by the loaded key, the agent's view and
// the sort, the sheets and what they are handed, the order's marks and the offer e-mail.

#include "DocumentsFixture.h"
#include "FileModes.h"
#include "PartyTyping.h"
#include "Picking.h"
#include "RecordingMailer.h"
#include "ScriptedPrompter.h"
#include "Toolbars.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "core/Display.h"
#include "crm/frmContacte.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "platform/Db.h"
#include "platform/Mail.h"
#include "platform/OdtDocument.h"
#include "production/Generation.h"
#include "platform/Paths.h"
#include "shell/Launchers.h"
#include "values/Values.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace doctest;
using namespace documents;
using testsupport::RecordingMailer;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 3, 10);
const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
const QString kDeleteTitle = QStringLiteral("CRM      Stergere inregistrari");
const QString kGenerateTitle = QStringLiteral("CRM   Generare comanda");

DocumentKey keyOf(qint64 number, const QDate& day = kDay)
{
    return {QStringLiteral("S1"), kYear, day, number};
}

QString today()
{
    return core::dateToText(QDate::currentDate());
}

// The paragraphs of an OpenDocument text's page headers and footers (styles.xml).
QStringList headerParagraphs(const QString& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile("styles.xml")) return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader r(f.readAll());
    QStringList out;
    bool inHeader = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.name() == QLatin1String("header") || r.name() == QLatin1String("footer")) inHeader = r.isStartElement();
        else if (inHeader && r.isStartElement() && r.name() == QLatin1String("p")) out << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return out;
}

// The register opened by `caller` ("CRM" from the hub, "Contacte" from a contact).
std::unique_ptr<DocumentRegister> openRegister(Side side, const QString& caller = QStringLiteral("CRM"))
{
    (side == Side::Offer ? Module1::Apelant_oferte : Module1::Apelant_comenzi) = caller;
    std::unique_ptr<DocumentRegister> w;
    if (side == Side::Offer) w = std::make_unique<frmOferte>();
    else w = std::make_unique<frmComenzi>();
    w->Form_Load();
    return w;
}

QAction* key(QWidget& w, const char* name)
{
    return w.findChild<QToolBar*>("TbCom")->findChild<QAction*>(QLatin1String(name));
}

void press(QWidget& w, const char* name)
{
    key(w, name)->trigger();
}

// Which of "Adaugare", "Stergere", "Salvare" are enabled, as "ASV" with "-" for a disabled one.
QString keys(QWidget& w)
{
    return QString(key(w, "Adaugare")->isEnabled() ? 'A' : '-') + (key(w, "Stergere")->isEnabled() ? 'S' : '-') +
           (key(w, "Salvare")->isEnabled() ? 'V' : '-');
}

QWidget* control(QWidget& w, const char* name)
{
    auto* c = w.findChild<QWidget*>(QLatin1String(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

QString text(QWidget& w, const char* name)
{
    QWidget* c = control(w, name);
    if (auto* line = qobject_cast<QLineEdit*>(c)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) return plain->toPlainText();
    qFatal("%s holds no text", name);
}

QCheckBox* check(QWidget& w, const char* name)
{
    return static_cast<QCheckBox*>(control(w, name));
}

// The user clicks into the box, selects what it holds and types over it.
void typeOver(QWidget& w, const char* name, const QString& typed)
{
    QWidget* b = control(w, name);
    auto* plain = qobject_cast<QPlainTextEdit*>(b);
    QTest::mouseClick(plain ? plain->viewport() : b, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), typed);
}

QTableView* grid(QWidget& w)
{
    return w.findChild<QTableView*>("DGCom");
}

// A column of the grid as shown, top to bottom.
QStringList column(QWidget& w, int c)
{
    QAbstractItemModel* m = grid(w)->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
}

// The user clicks the document's row (coming from another row, so the click is a new selection).
void selectNumber(QWidget& w, qint64 number)
{
    const int row = column(w, 0).indexOf(QString::number(number));
    if (row < 0) qFatal("document %lld not listed", number);
    grid(w)->clearSelection();
    grid(w)->selectRow(row);
}

void clickHeader(QWidget& w, int c)
{
    emit grid(w)->horizontalHeader()->sectionClicked(c);
}

void chooseTechnology(QWidget& w, const QString& name)
{
    testsupport::pickItem(w.findChild<QComboBox*>("CmbTeh"), name);
}

// A contact of client `client` recorded by ION (agent 7).
void addContact(TestDb& t, const QString& client, int number, const QDate& day)
{
    db::Query(t.fixture(), "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, obs1) "
                           "VALUES ('S1', ?, '7', ?, ?, ?, 'TEL', ?)")
        .exec({kYear, client, day, number, "contact " + QString::number(number)});
}

QString storedContact(TestDb& t, int number, const QString& column)
{
    db::Query q(t.fixture(), QString("SELECT %1 FROM RContacte WHERE societate='S1' AND ex_fin=? AND agent='7' "
                                     "AND client='10' AND nr_crt=?").arg(column));
    if (!q.exec({kYear, number}).next()) return QStringLiteral("<none>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.text(0).trimmed();
}

QDate storedDate(TestDb& t, const QString& table, const DocumentKey& k, const QString& column)
{
    return QDate::fromString(stored(t, table, k, column).left(10), Qt::ISODate);
}

// Rows of the document in every table a document has.
int rowsOf(TestDb& t, Side side, const DocumentKey& k)
{
    QStringList tables = {headerTable(side)};
    if (side == Side::Order) tables << "Comenzi_supliment";
    for (const Technology& tech : technologies()) tables << rowTable(side, tech);
    tables << headerTable(side) + "_TIP_fin";
    int n = 0;
    for (const QString& table : tables)
        n += count(t, QString("SELECT COUNT(*) FROM %1 WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?").arg(table),
                   {k.company, k.year, k.date, k.number});
    return n;
}

// A sheet that keeps what it was handed; the test works it while it is shown.
class RecordingSheet : public TechnologySheet {
public:
    explicit RecordingSheet(QWidget* parent) : TechnologySheet(parent) {}
    void present(const SheetRequest& request) override { requests.push_back(request); }
    // What a sheet does once it stored its row: the document's change is announced.
    void rowSaved() { documents::announce({requests.back().side, requests.back().key}); }
    std::vector<SheetRequest> requests;
};

}  // namespace

class TstRegisters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        Module1::resetSession();
        launchers::clear();
    }
    void cleanup()
    {
        sheets::clear();
        launchers::clear();
    }

    void withoutADocument_data() { bothSides(); }
    void withoutADocument();
    void loadedDocumentReadAndTabbedThrough_data() { bothSides(); }
    void loadedDocumentReadAndTabbedThrough();
    void aNewDocumentForTheContact_data() { bothSides(); }
    void aNewDocumentForTheContact();
    void mandatoryFields_data();
    void mandatoryFields();
    void aLoadedOrderIsSavedInPlace();
    void deletingAnOrderTakesAllItsRows();
    void aStaleScreenDeletesNothing_data();
    void aStaleScreenDeletesNothing();
    void farDownTheListASaveKeepsThePlace_data() { bothSides(); }
    void farDownTheListASaveKeepsThePlace();
    void theNameOrderFollowsARename_data() { bothSides(); }
    void theNameOrderFollowsARename();
    void agentsViewAndSort_data();
    void agentsViewAndSort();
    void aValidatedDocument_data();
    void aValidatedDocument();
    void sheetsGetTheLoadedDocument_data();
    void sheetsGetTheLoadedDocument();
    void onlyAPickOpensASheet();
    void orderMarks();
    void anAgentValidatesHisOrderInOneSave_data();
    void anAgentValidatesHisOrderInOneSave();
    void generateOpensOnTheLoadedDocument_data() { bothSides(); }
    void generateOpensOnTheLoadedDocument();
    void offerEmail();
    void offerEmailWithoutAMailProgram();
    void offerEmailOnAWorkstationTheInstallerNeverRanOn();
    void anOffersDocumentIsItsOwn_data();
    void anOffersDocumentIsItsOwn();
};

void TstRegisters::withoutADocument()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = openRegister(side);
    QVERIFY(crmtest::showActive(*w));
    QCOMPARE(testsupport::unnamedControls(*w), QStringList());
    QCOMPARE(testsupport::tooLarge(*w), QString());
    // Opened from the hub nothing names a client yet; "Copiere" never copies.
    QCOMPARE(keys(*w), QStringLiteral("---"));
    QCOMPARE(testsupport::toolbarKeys(*w).mid(1, 3), (QStringList{"-Stergere - F3", "-Copiere - F5", "-Salvare - F7"}));
    QCOMPARE(text(*w, "TxtDataCom"), today());

    chooseTechnology(*w, "Tipar offset");
    const bool offer = side == Side::Offer;
    QCOMPARE(p.texts(), QStringList{offer ? "Salvati intai oferta, pentru a obtine numarul ei si apoi selectati-o din lista!"
                                          : "Salvati/selectati intai comanda, pentru a obtine numarul ei!"});
    QCOMPARE(p.shown.back().title, QString(offer ? "CRM  Adaugare oferte" : "CRM  Adaugare/modificare comenzi"));

    w->findChild<QPushButton*>(offer ? "CmdOferta" : "CmdComanda")->click();
    QCOMPARE(p.shown.back().text, QString(offer ? "Oferta nespecificata!" : "Comanda nespecificata!"));
    QCOMPARE(p.shown.back().title, kGenerateTitle);
    QVERIFY(p.modals.isEmpty());
}

void TstRegisters::loadedDocumentReadAndTabbedThrough()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    putDocument(t, side, keyOf(1), "10");
    putDocument(t, side, keyOf(2), "11");
    ScriptedPrompter p;
    auto w = openRegister(side);
    QVERIFY(crmtest::showActive(*w));
    auto* grid = w->findChild<QTableView*>("DGCom");
    // A click loads the first document; Tab goes on to the window's next control.
    QWidget* next = testsupport::focusAfterTab(*grid);
    QVERIFY(next);
    QVERIFY2(next != grid && w->isAncestorOf(next), qPrintable(next->objectName()));
    QVERIFY(!text(*w, "TxtNrCom").isEmpty());
    QCOMPARE(w->findChild<QComboBox*>("CmbTeh")->currentText(), QStringLiteral("Tipar offset"));
    // Its list boxes hold their texts now, and are still read by their captions.
    QCOMPARE(testsupport::unnamedControls(*w), QStringList());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstRegisters::aNewDocumentForTheContact()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    Module1::Utilizator_curent = QStringLiteral("ION");
    const QDate contactDay(2026, 6, 5);
    // Two contacts with the client on one day: only the one the user is on gets the document.
    addContact(t, "10", 1, contactDay);
    addContact(t, "10", 2, contactDay);
    putDocument(t, side, keyOf(1, QDate(2026, 3, 1)), "10", "ION");
    putDocument(t, side, keyOf(2, QDate(2026, 3, 2)), "11", "ION");
    ScriptedPrompter p;
    frmContacte contacts;
    contacts.Form_Load();
    crmtest::chooseParty(contacts, "Agentia");
    contacts.findChild<QTableView*>("DGContacte")->selectRow(1);
    QCOMPARE(contacts.findChild<QLineEdit*>("TxtNr_crt")->text(), QStringLiteral("1"));

    auto w = openRegister(side, "Contacte");
    QVERIFY(w->fromContacts());
    QCOMPARE(keys(*w), QStringLiteral("A--"));
    QCOMPARE(w->findChild<QLabel*>("LblClient")->text(), QStringLiteral("Agentia Alfa"));
    QCOMPARE(column(*w, 0), QStringList{"1"});

    QVERIFY(crmtest::showActive(*w));
    press(*w, "Adaugare");
    QCOMPARE(QApplication::focusWidget(), control(*w, "TxtDataCom"));
    QTest::keyClicks(QApplication::focusWidget(), "10.06.2026");
    typeOver(*w, "TxtDen", "Pliante A5");
    typeOver(*w, "TxtBuc", "1500 buc");
    typeOver(*w, "TxtCul", "4+4");
    typeOver(*w, "TxtSup", "carton 300g");
    typeOver(*w, "TxtObs", "lac; \"UV\"");
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    const QString table = headerTable(side);
    const DocumentKey k = keyOf(3, QDate(2026, 6, 10));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM " + table), 3);
    QCOMPARE(stored(t, table, k, "client"), QStringLiteral("10"));
    QCOMPARE(stored(t, table, k, "denumire"), QStringLiteral("Pliante A5"));
    QCOMPARE(stored(t, table, k, "cantitate").toDouble(), 1500.0);
    QCOMPARE(stored(t, table, k, "culori"), QStringLiteral("4+4"));
    QCOMPARE(stored(t, table, k, "suport"), QStringLiteral("carton 300g"));
    QCOMPARE(stored(t, table, k, "diverse"), QStringLiteral("lac; \"UV\""));
    QCOMPARE(stored(t, table, k, "utiliz"), QStringLiteral("ION"));
    for (const char* price : {"pret", "cor_pret", "pret_com", "pret_unitar"})
        QCOMPARE(stored(t, table, k, price).toDouble(), 0.0);
    if (side == Side::Order) {
        QCOMPARE(stored(t, table, k, "factura"), QStringLiteral("N"));
        QCOMPARE(stored(t, "Comenzi_supliment", k, "soc_fact"), QStringLiteral("S1"));
        QCOMPARE(stored(t, "Comenzi_supliment", k, "de_executat"), QStringLiteral("D"));
    }

    // The header is ready for the next document; the grid lists the new one.
    QCOMPARE(text(*w, "TxtNrCom"), QString());
    QCOMPARE(text(*w, "TxtDataCom"), today());
    for (const char* box : {"TxtDen", "TxtBuc", "TxtCul", "TxtSup", "TxtObs"})
        QCOMPARE(text(*w, box), QStringLiteral("0"));
    QCOMPARE(keys(*w), QStringLiteral("A--"));
    QCOMPARE(column(*w, 0), (QStringList{"3", "1"}));

    const bool offer = side == Side::Offer;
    const QString nr = offer ? "of_nr" : "com_nr", date = offer ? "of_data" : "com_data";
    QCOMPARE(storedContact(t, 1, nr), QStringLiteral("3"));
    QVERIFY(storedContact(t, 1, date).startsWith("2026-06-10"));
    QCOMPARE(storedContact(t, 2, nr), QStringLiteral("0"));
    QCOMPARE(storedContact(t, 2, date), QStringLiteral("<null>"));
    QCOMPARE(contacts.findChild<QLineEdit*>(offer ? "TxtOfNr" : "TxtComNr")->text(), QStringLiteral("3"));
}

void TstRegisters::mandatoryFields_data()
{
    QTest::addColumn<bool>("typeName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("refused");
    QTest::newRow("job name left 0") << false << "" << "100" << true;
    QTest::newRow("empty job name") << true << "" << "100" << true;
    QTest::newRow("blank job name") << true << "   " << "100" << true;
    QTest::newRow("quantity abc") << true << "Afise" << "abc" << true;
    QTest::newRow("quantity 0.0") << true << "Afise" << "0.0" << true;
    QTest::newRow("quantity 12 buc") << true << "Afise" << "12 buc" << false;
}

void TstRegisters::mandatoryFields()
{
    QFETCH(bool, typeName);
    QFETCH(QString, name);
    QFETCH(QString, quantity);
    QFETCH(bool, refused);
    TestDb t;
    prepare(t);
    putDocument(t, Side::Offer, keyOf(1), "11");
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    QVERIFY(crmtest::showActive(*w));
    // A new document is for the client of the one loaded last.
    selectNumber(*w, 1);
    press(*w, "Adaugare");
    if (typeName) typeOver(*w, "TxtDen", name);
    typeOver(*w, "TxtBuc", quantity);
    press(*w, "Salvare");
    if (refused) {
        QCOMPARE(p.texts(), QStringList{kNullFields});
        QCOMPARE(p.shown.back().title, ui::kAppTitle);
        QCOMPARE(count(t, "SELECT COUNT(*) FROM Oferte"), 1);
        QCOMPARE(text(*w, "TxtDen"), typeName ? name : QStringLiteral("0"));
        QCOMPARE(text(*w, "TxtBuc"), quantity);
        QCOMPARE(keys(*w).right(1), QStringLiteral("V"));
    } else {
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QCOMPARE(stored(t, "Oferte", keyOf(2, QDate::currentDate()), "cantitate").toDouble(), 12.0);
        QCOMPARE(stored(t, "Oferte", keyOf(2, QDate::currentDate()), "client"), QStringLiteral("11"));
    }
}

void TstRegisters::aLoadedOrderIsSavedInPlace()
{
    TestDb t;
    prepare(t);
    const DocumentKey k = keyOf(1);
    putDocument(t, Side::Order, k, "10", "ION");
    // What production, invoicing and commissions wrote since.
    db::Query(t.fixture(), "UPDATE Comenzi SET factura='D', comis=1, comision_final=2.5, val_comision=3.25, "
                           "data_design_inc=?, validare_des='1', validare_exe='1'")
        .exec({QDate(2026, 3, 11)});
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    QVERIFY(crmtest::showActive(*w));
    selectNumber(*w, 1);
    QCOMPARE(text(*w, "TxtNrCom"), QStringLiteral("1"));
    QCOMPARE(text(*w, "TxtDataCom"), QStringLiteral("10.03.2026"));
    // The technology rows hang on the date: a stored document keeps it.
    QVERIFY(!control(*w, "TxtDataCom")->isEnabled());
    QCOMPARE(keys(*w), QStringLiteral("ASV"));
    typeOver(*w, "TxtDen", "Pliante noi");
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Comenzi"), 1);
    QCOMPARE(stored(t, "Comenzi", k, "denumire"), QStringLiteral("Pliante noi"));
    for (const auto& [c, value] : std::vector<std::pair<QString, QString>>{
             {"utiliz", "ION"}, {"client", "10"}, {"factura", "D"}, {"comis", "1"}, {"validare_des", "1"}, {"validare_exe", "1"}})
        QCOMPARE(stored(t, "Comenzi", k, c), value);
    QCOMPARE(stored(t, "Comenzi", k, "comision_final").toDouble(), 2.5);
    QCOMPARE(stored(t, "Comenzi", k, "val_comision").toDouble(), 3.25);
    QCOMPARE(storedDate(t, "Comenzi", k, "data_design_inc"), QDate(2026, 3, 11));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Comenzi_supliment"), 1);
    QCOMPARE(text(*w, "TxtNrCom"), QString());
    QVERIFY(control(*w, "TxtDataCom")->isEnabled());
    QCOMPARE(column(*w, 3), QStringList{"Pliante noi"});

    // Another workstation changes the job between the load and the save.
    selectNumber(*w, 1);
    db::execDirect(t.fixture(), "UPDATE Comenzi SET denumire='Schimbat de altul'");
    typeOver(*w, "TxtDen", "Al meu");
    press(*w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM Actualizare comenzi"));
    QCOMPARE(stored(t, "Comenzi", k, "denumire"), QStringLiteral("Schimbat de altul"));
    QCOMPARE(text(*w, "TxtDen"), QStringLiteral("Al meu"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Comenzi"), 1);
}

void TstRegisters::deletingAnOrderTakesAllItsRows()
{
    TestDb t;
    prepare(t);
    const DocumentKey k = keyOf(1), other = keyOf(2);
    for (const DocumentKey& d : {k, other}) putDocument(t, Side::Order, d, "10");
    for (const char* table : {"Comenzi_TIP", "Comenzi_DEC", "Comenzi_TIP_dig", "Comenzi_TIP_fin"})
        putRow(t, table, k, 10, 0);
    putRow(t, "Comenzi_TIP", other, 10, 0);
    QCOMPARE(rowsOf(t, Side::Order, k), 6);
    QCOMPARE(rowsOf(t, Side::Order, other), 3);
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    QCOMPARE(column(*w, 0), (QStringList{"2", "1"}));
    selectNumber(*w, 1);

    press(*w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea comenzii nr. 1 din 10.03.2026?:"});
    QCOMPARE(p.shown.back().title, kDeleteTitle);
    QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
    QCOMPARE(rowsOf(t, Side::Order, k), 6);
    QCOMPARE(keys(*w), QStringLiteral("A--"));

    selectNumber(*w, 1);
    p.answers.push_back(ui::Answer::Yes);
    press(*w, "Stergere");
    QCOMPARE(p.shown.size(), size_t(2));
    QCOMPARE(rowsOf(t, Side::Order, k), 0);
    QCOMPARE(rowsOf(t, Side::Order, other), 3);
    QCOMPARE(text(*w, "TxtNrCom"), QString());
    QCOMPARE(text(*w, "TxtDen"), QStringLiteral("0"));
    QCOMPARE(keys(*w), QStringLiteral("A--"));
    QCOMPARE(column(*w, 0), QStringList{"2"});
}

void TstRegisters::aStaleScreenDeletesNothing_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("meanwhile");  // what another workstation writes once the document is shown
    QTest::addColumn<QString>("told");
    QTest::newRow("an order renamed") << Side::Order << "denumire='Redenumita'" << values::kChangedMeanwhile;
    // A supervisor may delete a validated order, not one validated since it was shown.
    QTest::newRow("an order validated") << Side::Order << "validare_com='1'" << values::kChangedMeanwhile;
    QTest::newRow("an offer renamed") << Side::Offer << "denumire='Redenumita'" << values::kChangedMeanwhile;
    QTest::newRow("an offer validated") << Side::Offer << "validare_com='1'" << validatedMessage(Side::Offer);
}

// The document on screen was changed by another workstation before "Stergere" was answered:
// the deletion is told so and leaves the header and every row of it.
void TstRegisters::aStaleScreenDeletesNothing()
{
    QFETCH(Side, side);
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    TestDb t;
    prepare(t);
    const DocumentKey k = keyOf(1);
    putDocument(t, side, k, "10");
    putRow(t, headerTable(side) + "_TIP", k, 10, 0);
    const int rows = rowsOf(t, side, k);
    ScriptedPrompter p;
    auto w = openRegister(side);
    QVERIFY(crmtest::showActive(*w));
    selectNumber(*w, 1);
    QCOMPARE(text(*w, "TxtNrCom"), QStringLiteral("1"));
    db::execDirect(t.fixture(), QString("UPDATE %1 SET %2").arg(headerTable(side), meanwhile));
    const QString name = stored(t, headerTable(side), k, "denumire");

    p.answers.push_back(ui::Answer::Yes);
    press(*w, "Stergere");
    QCOMPARE(p.texts().size(), 2);
    QCOMPARE(p.texts().back(), told);
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(headerTable(side))), 1);
    QCOMPARE(stored(t, headerTable(side), k, "denumire"), name);
    QCOMPARE(rowsOf(t, side, k), rows);

    // Shown again as it is now, it goes (a validated offer stays).
    selectNumber(*w, 1);
    p.answers.push_back(ui::Answer::Yes);
    press(*w, "Stergere");
    const bool stays = side == Side::Offer && told != values::kChangedMeanwhile;
    QCOMPARE(rowsOf(t, side, k), stays ? rows : 0);
}

// Scrolled far down a register longer than the pages a grid holds, the user saves a new document
// and deletes it again: the new row shows in its place, chosen and in view, the next row takes
// the deleted one's place, and the grid never reads the year again from its first row.
void TstRegisters::farDownTheListASaveKeepsThePlace()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    const int n = 14 * 200 - 100;
    {
        db::Transaction tx(t.fixture());
        for (int i = 1; i <= n; ++i) putDocument(t, side, keyOf(i, QDate(2026, 1, 1).addDays(i / 10)), i % 2 ? "10" : "11");
        tx.commit();
    }
    QStringList fromTheStart;
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) {
        if (sql.contains("FROM " + headerTable(side) + " d") && sql.contains("ex_fin=?) ORDER BY")) fromTheStart << sql;
    });
    struct Unwatch {
        ~Unwatch() { db::setStatementWatcher({}); }
    } unwatch;
    ScriptedPrompter p;
    auto w = openRegister(side);
    QVERIFY(crmtest::showActive(*w));
    QTableView* g = grid(*w);
    QAbstractItemModel* m = g->model();
    while (m->canFetchMore({})) m->fetchMore({});
    // Newest first: row r is document n - r, ten documents a day.
    const int chosen = n - 150;
    g->scrollTo(m->index(chosen, 0));
    g->selectRow(chosen);
    QCOMPARE(text(*w, "TxtNrCom"), QString::number(150));
    fromTheStart.clear();

    press(*w, "Adaugare");
    QCOMPARE(QApplication::focusWidget(), control(*w, "TxtDataCom"));
    QTest::keyClicks(QApplication::focusWidget(), "16.01.2026");
    typeOver(*w, "TxtDen", "Afise");
    typeOver(*w, "TxtBuc", "500");
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The first of its day, above the ten documents of 16.01.2026 (150 to 159).
    const int added = n - 159;
    QCOMPARE(m->rowCount(), n + 1);
    QCOMPARE(g->currentIndex().row(), added);
    QCOMPARE(m->index(added, 0).data().toString(), QString::number(n + 1));
    QCOMPARE(m->index(added + 1, 0).data().toString(), QStringLiteral("159"));
    QVERIFY(g->viewport()->rect().intersects(g->visualRect(g->currentIndex())));
    QCOMPARE(fromTheStart, QStringList());

    g->selectRow(added);
    QCOMPARE(text(*w, "TxtNrCom"), QString::number(n + 1));
    p.answers.push_back(ui::Answer::Yes);
    press(*w, "Stergere");
    QCOMPARE(m->rowCount(), n);
    QCOMPARE(g->currentIndex().row(), added);
    QCOMPARE(m->index(added, 0).data().toString(), QStringLiteral("159"));
    QVERIFY(g->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(text(*w, "TxtNrCom"), QString());
    QVERIFY(g->viewport()->rect().intersects(g->visualRect(g->currentIndex())));
    QCOMPARE(fromTheStart, QStringList());
}

// Ordered by client name, the documents follow a client renamed in the clients' register; one
// whose client is no longer found is listed with no name, where the engine puts empty values.
void TstRegisters::theNameOrderFollowsARename()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    putDocument(t, side, keyOf(1), "10");
    putDocument(t, side, keyOf(2), "11");
    putDocument(t, side, keyOf(3), "12");
    ScriptedPrompter p;
    auto w = openRegister(side);
    const bool emptyFirst = t.engine() == db::Engine::Sqlite;
    // The column as listed: `missing` is the row of document 3.
    auto listed = [&](QStringList named, const QString& missing = QString()) {
        if (emptyFirst) named.prepend(missing);
        else named.append(missing);
        return named;
    };
    clickHeader(*w, 2);
    QCOMPARE(column(*w, 2), listed({"Agentia Alfa", "Beta Print"}));

    const Scope scope{QStringLiteral("S1"), kYear};
    const values::Record loaded = *crm::loadRecord(t.fixture(), crm::Kind::Client, scope, "10");
    values::Record renamed = loaded;
    renamed["denumire"] = QStringLiteral("Zeta Alfa");
    crm::updateRecord(t.fixture(), crm::Kind::Client, scope, "10", renamed, loaded, kDay);
    for (const char* table : {"Oferte", "Comenzi"})
        QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1 WHERE dencli='Agentia Alfa'").arg(table)), 0);

    clickHeader(*w, 2);
    clickHeader(*w, 2);
    QCOMPARE(column(*w, 2), listed({"Beta Print", "Zeta Alfa"}));
    QCOMPARE(column(*w, 0), listed({"2", "1"}, "3"));
}

void TstRegisters::agentsViewAndSort_data()
{
    QTest::addColumn<QString>("ionType");
    QTest::addColumn<QStringList>("listed");  // newest first
    QTest::newRow("an agent sees his own") << "A" << QStringList{"3", "4", "1"};
    QTest::newRow("a supervisor sees all") << "S" << QStringList{"3", "4", "2", "1"};
}

void TstRegisters::agentsViewAndSort()
{
    QFETCH(QString, ionType);
    QFETCH(QStringList, listed);
    TestDb t;
    prepare(t, ionType);
    // Numbers and dates in different orders.
    putDocument(t, Side::Offer, keyOf(1, QDate(2026, 3, 9)), "10", "ION", {{"denumire", "D"}});
    putDocument(t, Side::Offer, keyOf(2, QDate(2026, 3, 10)), "11", "ADMIN", {{"denumire", "A"}});
    putDocument(t, Side::Offer, keyOf(3, QDate(2026, 3, 12)), "10", "ION", {{"denumire", "C"}});
    putDocument(t, Side::Offer, keyOf(4, QDate(2026, 3, 11)), "11", "ION", {{"denumire", "B"}});
    Module1::Utilizator_curent = QStringLiteral("ION");
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    QCOMPARE(column(*w, 0), listed);

    QStringList ascending = listed;
    std::sort(ascending.begin(), ascending.end());
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    clickHeader(*w, 0);
    QCOMPARE(column(*w, 0), ascending);
    // The job's name is no order of the list, and leaves the next direction alone.
    clickHeader(*w, 3);
    QCOMPARE(column(*w, 0), ascending);
    clickHeader(*w, 0);
    QCOMPARE(column(*w, 0), descending);

    // A save reads the grid again in the order chosen.
    QVERIFY(crmtest::showActive(*w));
    selectNumber(*w, 3);
    typeOver(*w, "TxtDen", "Afise");
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(column(*w, 0), descending);
    QCOMPARE(column(*w, 3).at(descending.indexOf("3")), QStringLiteral("Afise"));
}

void TstRegisters::aValidatedDocument_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("access");  // "-": no rights row
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("why");  // what the window tells when the rights grey the keys
    QTest::newRow("an offer stays as validated") << Side::Offer << "S" << "CRM" << "A--" << "";
    QTest::newRow("an order, for a supervisor") << Side::Order << "S" << "CRM" << "ASV" << "";
    QTest::newRow("an order, for a supervisor from a contact") << Side::Order << "S" << "Contacte" << "ASV" << "";
    QTest::newRow("an order, lower-case s") << Side::Order << "s" << "CRM" << "A--"
                                            << "Utilizatorul ADMIN are drepturile \"s\"";
    QTest::newRow("an order, for others") << Side::Order << "A" << "CRM" << "A--"
                                          << "Utilizatorul ADMIN are drepturile \"A - Agent\"";
    QTest::newRow("an order, without a rights row")
        << Side::Order << "-" << "CRM" << "A--" << "Utilizatorul ADMIN nu are drepturi atribuite in \"Administrare utilizatori\"";
}

void TstRegisters::aValidatedDocument()
{
    QFETCH(Side, side);
    QFETCH(QString, access);
    QFETCH(QString, caller);
    QFETCH(QString, buttons);
    QFETCH(QString, why);
    TestDb t;
    prepare(t);
    // From a contact, the agent's own contact.
    const QString user = caller == "Contacte" ? QStringLiteral("ION") : QStringLiteral("ADMIN");
    Module1::Utilizator_curent = user;
    // An offer's validation needs no term; an order's has one here.
    documents::Record validated = {{"validare_com", "1"}};
    if (side == Side::Offer) validated["termen"] = QVariant(QMetaType(QMetaType::QDate));
    putDocument(t, side, keyOf(1), "10", user, validated);
    // The code stored for the login counts, not the one the session read at log-in.
    db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz=?").exec({user});
    if (access != "-") t.addRights(user, access);
    Module1::Acces_utilizator = access == "S" ? QStringLiteral("A") : QStringLiteral("S");
    ScriptedPrompter p;
    frmContacte contacts;
    if (caller == "Contacte") {
        addContact(t, "10", 1, kDay);
        contacts.Form_Load();
        crmtest::chooseParty(contacts, "Agentia");
        contacts.findChild<QTableView*>("DGContacte")->selectRow(0);
    }
    auto w = openRegister(side, caller);
    QCOMPARE(w->fromContacts(), caller == "Contacte");
    selectNumber(*w, 1);
    QCOMPARE(keys(*w), buttons);
    QVERIFY(check(*w, "CkValidCom")->isChecked());
    const QStringList told = why.isEmpty() ? QStringList{}
                                           : QStringList{why + "; de aceea nu poate folosi in aceasta fereastra: "
                                                               "\"Salvare\" si \"Stergere\" pentru o comanda validata."};
    QCOMPARE(p.texts(), told);
    // Once: the validated order shown again says nothing more.
    selectNumber(*w, 1);
    QCOMPARE(keys(*w), buttons);
    QCOMPARE(p.texts(), told);
}

void TstRegisters::sheetsGetTheLoadedDocument_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("agency");
    QTest::addColumn<double>("discount");
    QTest::newRow("offer of an agency: its discount") << Side::Offer << "10" << true << 12.5;
    QTest::newRow("order of a final client: none") << Side::Order << "11" << false << 0.0;
}

void TstRegisters::sheetsGetTheLoadedDocument()
{
    QFETCH(Side, side);
    QFETCH(QString, client);
    QFETCH(bool, agency);
    QFETCH(double, discount);
    TestDb t;
    prepare(t);
    db::Query(t.fixture(), "INSERT INTO PMan_tip_supliment (societate, ex_fin, agentie_discount) VALUES ('S1', ?, 12.5)")
        .exec({kYear});
    const DocumentKey k = keyOf(1);
    putDocument(t, side, k, client);
    int made = 0;
    RecordingSheet* sheet = nullptr;
    QWidget* sheetParent = nullptr;
    sheets::set("TIP", [&](Side s, RegisterLink&, QWidget* parent) {
        ++made;
        sheetParent = parent;
        sheet = new RecordingSheet(parent);
        sheet->setObjectName(sheetName(s, *technologyCoded("TIP")));
        return sheet;
    });
    ScriptedPrompter p;
    auto w = openRegister(side);
    selectNumber(*w, 1);

    chooseTechnology(*w, "Decalcomanie");
    QCOMPARE(p.texts(), QStringList{"Fisa tehnologiei \"Decalcomanie\" nu este disponibila."});
    QCOMPARE(p.shown.back().title, ui::kAppTitle);
    QCOMPARE(text(*w, "TxtNrCom"), QStringLiteral("1"));
    QVERIFY(w->Modificare());

    // The sheet stores a row and asks the register to show what the document now holds.
    QStringList shownWhileOpen;
    p.modalHandlers.push_back([&](QDialog& d) {
        putRow(t, rowTable(side, *technologyCoded("TIP")), k, 100, 5);
        static_cast<RecordingSheet&>(d).rowSaved();
        shownWhileOpen << text(*w, "TxtPret") << text(*w, "TxtPretc") << text(*w, "TxtPretf") << text(*w, "TxtPretu");
        for (int i = 0; i < w->findChild<QListWidget*>("LVTeh")->count(); ++i)
            shownWhileOpen << w->findChild<QListWidget*>("LVTeh")->item(i)->text();
        return int(QDialog::Accepted);
    });
    chooseTechnology(*w, "Tipar offset");
    QCOMPARE(p.modals, QStringList{sheetName(side, *technologyCoded("TIP"))});
    QCOMPARE(made, 1);
    QCOMPARE(sheetParent, w.get());
    QCOMPARE(int(sheet->requests.size()), 1);
    const SheetRequest& r = sheet->requests[0];
    QCOMPARE(r.side, side);
    QCOMPARE(r.technology->code, QStringLiteral("TIP"));
    QCOMPARE(r.key, k);
    QCOMPARE(r.client, client);
    QCOMPARE(r.terms.agency, agency);
    QCOMPARE(r.terms.discount, discount);
    QVERIFY(!r.validated);
    QVERIFY(!r.fromContacts);
    QCOMPARE(shownWhileOpen, (QStringList{"100", "5", "105", "0.105", "Tipar offset"}));

    // Closed, the document is chosen again from the grid.
    QVERIFY(!w->Modificare());
    QCOMPARE(text(*w, "TxtNrCom"), QString());
    QCOMPARE(text(*w, "TxtPretf"), QStringLiteral("0"));
    QCOMPARE(w->findChild<QListWidget*>("LVTeh")->count(), 0);
    QCOMPARE(keys(*w), QStringLiteral("A--"));

    // Once made, the sheet is shown again for the next document loaded.
    selectNumber(*w, 1);
    QCOMPARE(w->findChild<QListWidget*>("LVTeh")->item(0)->text(), QStringLiteral("Tipar offset"));
    chooseTechnology(*w, "Tipar offset");
    QCOMPARE(made, 1);
    QCOMPARE(int(sheet->requests.size()), 2);
    QCOMPARE(p.modals.size(), 2);
    QCOMPARE(p.texts().size(), 1);
}

void TstRegisters::onlyAPickOpensASheet()
{
    TestDb t;
    prepare(t);
    putDocument(t, Side::Offer, keyOf(1), "10");  // its header names "Tipar offset"
    QStringList made;
    for (const QString code : {"TIP", "DEC"})
        sheets::set(code, [&made, code](Side s, RegisterLink&, QWidget* parent) {
            made << code;
            auto* sheet = new RecordingSheet(parent);
            sheet->setObjectName(sheetName(s, *technologyCoded(code)));
            return sheet;
        });
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    QVERIFY(crmtest::showActive(*w));
    selectNumber(*w, 1);
    auto* teh = w->findChild<QComboBox*>("CmbTeh");
    QCOMPARE(teh->currentText(), QStringLiteral("Tipar offset"));

    // Into the box and out by Tab, the list opened and closed again: nothing is picked.
    QTest::mouseClick(teh->lineEdit(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), teh);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != teh);
    QTest::mouseClick(teh->lineEdit(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QVERIFY(teh->view()->isVisible());
    QTest::keyClick(teh->view(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(p.modals, QStringList());
    QCOMPARE(made, QStringList());

    // A second technology picked in the list opens its own sheet.
    testsupport::pickItem(teh, "Decalcomanie");
    QCOMPARE(made, QStringList{"DEC"});
    QCOMPARE(p.modals, QStringList{sheetName(Side::Offer, *technologyCoded("DEC"))});
}

void TstRegisters::orderMarks()
{
    TestDb t;
    prepare(t);
    putDocument(t, Side::Order, keyOf(1), "10");
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    QVERIFY(crmtest::showActive(*w));
    QCheckBox* exec = check(*w, "CkExec");
    QCheckBox* design = check(*w, "CkValidDes");
    QCheckBox* production = check(*w, "CkValidExe");
    QCheckBox* valid = check(*w, "CkValidCom");
    QVERIFY(!exec->isEnabled());
    selectNumber(*w, 1);
    QVERIFY(!exec->isEnabled());
    press(*w, "Adaugare");
    QVERIFY(exec->isEnabled());
    QVERIFY(exec->isChecked() && !design->isChecked() && !production->isChecked());

    // An order not to be executed counts as designed and produced.
    exec->click();
    QVERIFY(design->isChecked() && production->isChecked());
    exec->click();
    QVERIFY(!design->isChecked() && !production->isChecked());

    // No validation without a term.
    QCOMPARE(text(*w, "TxtTer"), QString());
    valid->click();
    QCOMPARE(p.texts(), QStringList{"Nu se poate valida comanda, pana nu completati termenul!"});
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM     Validare comanda"));
    QVERIFY(!valid->isChecked());
    typeOver(*w, "TxtTer", "30.06.2026");
    valid->click();
    QVERIFY(valid->isChecked());
    QCOMPARE(p.shown.size(), size_t(1));

    // A new order keeps its marks.
    exec->click();
    typeOver(*w, "TxtDen", "Etichete");
    typeOver(*w, "TxtBuc", "200");
    press(*w, "Salvare");
    QCOMPARE(p.shown.size(), size_t(1));
    const DocumentKey k = keyOf(2, QDate::currentDate());
    QCOMPARE(stored(t, "Comenzi", k, "validare_des"), QStringLiteral("1"));
    QCOMPARE(stored(t, "Comenzi", k, "validare_exe"), QStringLiteral("1"));
    QCOMPARE(stored(t, "Comenzi", k, "validare_com"), QStringLiteral("1"));
    QCOMPARE(storedDate(t, "Comenzi", k, "termen"), QDate(2026, 6, 30));
    QCOMPARE(stored(t, "Comenzi_supliment", k, "de_executat"), QStringLiteral("N"));
    // The header is back to a new order's marks.
    QVERIFY(exec->isChecked() && !exec->isEnabled() && !design->isChecked() && !valid->isChecked());
}

void TstRegisters::anAgentValidatesHisOrderInOneSave_data()
{
    QTest::addColumn<QString>("order");  // how the order came to be
    QTest::newRow("made from his offer, no second row yet") << "offer";
    QTest::newRow("saved before, with its second row") << "saved";
    QTest::newRow("a new one") << "new";
}

void TstRegisters::anAgentValidatesHisOrderInOneSave()
{
    // An agent limited to his own, logged in as himself, chooses "Societate de facturare:" and
    // ticks "Validare comanda" in one "Salvare".
    QFETCH(QString, order);
    TestDb t;
    prepare(t);
    t.addUser("ION", "parola-ion");
    t.addRights("ION", "A");
    t.openSession("ION", "parola-ion");
    Module1::Utilizator_curent = QStringLiteral("ION");
    putDocument(t, Side::Offer, keyOf(1), "10", "ION");
    DocumentKey loaded = keyOf(5);
    if (order == QLatin1String("offer")) loaded = production::generateOrder(db::connection(), Side::Offer, keyOf(1), kDay);
    else putDocument(t, Side::Order, loaded, "10", "ION");
    ScriptedPrompter p;
    auto w = openRegister(Side::Order);
    QVERIFY(crmtest::showActive(*w));
    selectNumber(*w, loaded.number);
    if (order == QLatin1String("new")) {
        press(*w, "Adaugare");
        typeOver(*w, "TxtDen", "Etichete");
        typeOver(*w, "TxtBuc", "200");
        typeOver(*w, "TxtTer", "30.06.2026");
    }
    testsupport::pickItem(w->findChild<QComboBox*>("CmbSocFact"), "A doua SRL");
    testsupport::clickOn(*w, "CkValidCom");
    QVERIFY(check(*w, "CkValidCom")->isChecked());
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    db::Query validated(t.fixture(), "SELECT c.data_com, c.nr_com, s.soc_fact FROM Comenzi c JOIN Comenzi_supliment s ON "
                                     "s.societate=c.societate AND s.ex_fin=c.ex_fin AND s.data_com=c.data_com AND "
                                     "s.nr_com=c.nr_com WHERE c.validare_com='1'");
    QVERIFY(validated.exec().next());
    QCOMPARE(validated.text(2).trimmed(), QStringLiteral("S2"));
    const DocumentKey k = keyOf(validated.value(1).toLongLong(), core::dateOf(validated.value(0)));
    QVERIFY(!validated.next());

    // Closed from then on: the window keeps its keys from him, and a server the second row.
    selectNumber(*w, k.number);
    QCOMPARE(keys(*w), QStringLiteral("A--"));
    if (t.engine() == db::Engine::Postgres) {
        db::Query change(db::connection(), "UPDATE Comenzi_supliment SET soc_fact='S1' WHERE " + kKeyWhere);
        int at = 0;
        bindKey(change, at, k);
        try {
            change.run();
            QFAIL("the server let the validated order's second row change");
        } catch (const db::DbError& e) {
            QCOMPARE(e.text(), validatedMessage(Side::Order));
        }
    }
    QCOMPARE(stored(t, "Comenzi_supliment", k, "soc_fact"), QStringLiteral("S2"));
}

void TstRegisters::generateOpensOnTheLoadedDocument()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    putDocument(t, side, keyOf(1), "10");
    ScriptedPrompter p;
    auto w = openRegister(side);
    selectNumber(*w, 1);
    auto* button = w->findChild<QPushButton*>(side == Side::Offer ? "CmdOferta" : "CmdComanda");
    button->click();
    QCOMPARE(p.texts(), QStringList{launchers::kNotAvailable});
    QCOMPARE(p.shown.back().title, ui::kAppTitle);

    std::optional<DocumentKey> handed;
    launchers::set(side == Side::Offer ? "frmGenComanda" : "frmGenCdaCda", [&](QWidget* parent) {
        handed = qobject_cast<DocumentRegister*>(parent)->loadedDocument();
    });
    button->click();
    QCOMPARE(handed, std::optional<DocumentKey>(keyOf(1)));
    QCOMPARE(p.shown.size(), size_t(1));
}

void TstRegisters::offerEmail()
{
    TestDb t;
    prepare(t);
    const testsupport::OpenUmask open;
    const QString folder = paths::crmFolder("Oferte");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(odt::ensureOfferTemplate(folder), odt::TemplateState::Made);
    const DocumentKey k = keyOf(1), noAddress = keyOf(2);
    putDocument(t, Side::Offer, k, "10", "ADMIN", {{"cantitate", 1500}, {"pret_com", 1234.5}});
    // The company's record as a shop fills it; what it leaves at "0" is not there.
    db::Query(t.fixture(), "UPDATE RSocietati SET cui = ?, adresa = ?, localitate = ?, judet_sector = ?, banca1 = ?, "
                           "cont_banca1 = ? WHERE societate = 'S1'")
        .exec({"RO123", "Str. Lalelelor 5", "Brasov", "Brasov", "Banca Unu", "RO49AAAA"});
    putDocument(t, Side::Offer, noAddress, "11");
    ScriptedPrompter p;
    RecordingMailer m;
    auto w = openRegister(Side::Offer);
    auto* email = w->findChild<QPushButton*>("CmdEmail");

    // Nothing loaded: nothing to send.
    email->click();
    QVERIFY(p.shown.empty() && m.handed.empty());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{odt::kOfferTemplateName});

    selectNumber(*w, 1);
    email->click();
    const QString path = folder + "/oferta_1_10.03.2026_S1_2026.odt";
    const QString written = "Oferta a fost scrisa in " + QDir::toNativeSeparators(path);
    // Handed to the mail program, and said where it is all the same.
    QCOMPARE(p.texts(), QStringList{written});
    QCOMPARE(p.shown.back().icon, ui::Icon::Information);
    QStringList expected = odt::defaultOfferTemplateText();
    const QStringList lines = {"Oferta nr.: 1 din 10.03.2026", "Lucrare : Pliante", "Numar bucati : 1500",
                               "Culori : 4+0", "Suport : carton", "Tehnologie : Tipar offset",
                               "Caracteristici : lac UV", "Pret : 1234.5", "Termen : 30.06.2026"};
    const qsizetype block = expected.indexOf("Detaliile ofertei: ");
    expected[block] += "\n" + lines.join('\n') + "\n";
    expected.back() = "Prima SRL";
    QCOMPARE(odt::paragraphs(path), expected);
    // Its letterhead is the offer's company, without the registration it has not given.
    QCOMPARE(headerParagraphs(path), (QStringList{"Prima SRL", "Str. Lalelelor 5", "Brasov, Brasov", "CUI: RO123",
                                                  "Cont RO49AAAA, Banca Unu"}));
    QCOMPARE(int(m.handed.size()), 1);
    QCOMPARE(m.handed[0].to, QStringLiteral("alfa@exemplu.ro"));
    QCOMPARE(m.handed[0].subject, QStringLiteral("oferta_1_10.03.2026"));
    QCOMPARE(m.handed[0].attachment, path);
    // The document holds the client's prices: its owner's only.
    QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
    QCOMPARE(testsupport::modeOf(folder + '/' + odt::kOfferTemplateName), QStringLiteral("600"));

    // Pressed again: the user keeps the document he has, and it goes out as it is.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    db::execDirect(t.fixture(), "UPDATE Oferte SET denumire='Pliante noi' WHERE nr_com=1");
    p.shown.clear();
    email->click();
    QCOMPARE(p.texts(), (QStringList{"Exista un fisier pentru aceasta oferta! Doriti rescrierea lui?", written}));
    QCOMPARE(p.shown.front().title, ui::kAppTitle);
    QCOMPARE(p.shown.front().buttons, ui::Buttons::YesNo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    QCOMPARE(int(m.handed.size()), 2);
    QCOMPARE(m.handed[1].attachment, path);
    // Or has it written again.
    p.answers.push_back(ui::Answer::Yes);
    email->click();
    expected[block].replace("Lucrare : Pliante", "Lucrare : Pliante noi");
    QCOMPARE(odt::paragraphs(path), expected);
    QCOMPARE(int(m.handed.size()), 3);
    QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
    // Without a mail program the user learns where the document is.
    m.started = false;
    p.answers.push_back(ui::Answer::No);
    email->click();
    QCOMPARE(p.shown.back().text, mail::kNoMailProgram + "\n" + written);

    // A client without an address ("0", then empty) gets no mail; the user learns where the
    // document is, to hand it over otherwise.
    const QString second = folder + "/oferta_2_10.03.2026_S1_2026.odt";
    const QString noAddressSaid =
        "Eroare: adresa email inexistenta!\nOferta a fost scrisa in " + QDir::toNativeSeparators(second);
    selectNumber(*w, 2);
    p.shown.clear();
    email->click();
    QCOMPARE(p.texts(), QStringList{noAddressSaid});
    QCOMPARE(p.shown.back().title, ui::kAppTitle);
    QVERIFY(odt::paragraphs(second).join('\n').contains("Oferta nr.: 2 din 10.03.2026"));
    db::execDirect(t.fixture(), "UPDATE RClienti SET email='' WHERE client='11'");
    p.shown.clear();
    p.answers.push_back(ui::Answer::No);  // the document written just now is kept
    email->click();
    QCOMPARE(p.texts(), (QStringList{"Exista un fisier pentru aceasta oferta! Doriti rescrierea lui?", noAddressSaid}));
    QCOMPARE(int(m.handed.size()), 4);

    // A shop's own template: its colon takes the lines, its fields the company's data.
    QVERIFY(QFile::remove(folder + '/' + odt::kOfferTemplateName));
    QVERIFY(odt::writePlain(folder + '/' + odt::kOfferTemplateName,
                            {"{{societate.denumire}} - CUI {{societate.cui}}", "Oferta noastra: ", "Cu drag"}));
    selectNumber(*w, 1);
    p.answers.push_back(ui::Answer::Yes);
    email->click();
    QCOMPARE(odt::paragraphs(path),
             (QStringList{"Prima SRL - CUI RO123",
                          "Oferta noastra: \n" + lines.join('\n').replace("Pliante", "Pliante noi") + "\n", "Cu drag"}));
}

void TstRegisters::offerEmailWithoutAMailProgram()
{
    TestDb t;
    prepare(t);
    const testsupport::OpenUmask open;
    const QString folder = paths::crmFolder("Oferte");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(odt::ensureOfferTemplate(folder), odt::TemplateState::Made);
    putDocument(t, Side::Offer, keyOf(1), "10");
    const QString path = folder + "/oferta_1_10.03.2026_S1_2026.odt";
    const QString written = "Oferta a fost scrisa in " + QDir::toNativeSeparators(path);
    const QString noMailProgram = mail::kNoMailProgram + "\n" + written;

    // The desktop's launcher as it is on a machine without a mail program: it complains on its
    // output and ends in error; or it is not there at all; or a mail program takes the message; or,
    // on a loaded machine, it fails only after the register stopped waiting for it. Whichever, the
    // user learns where the document is.
    QTemporaryDir bin;
    const auto script = [&bin](const QString& name, const QByteArray& body) {
        QFile f(bin.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return QString();
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return f.fileName();
    };
    const QString handed = bin.filePath("handed.txt");
    const struct {
        QString launcher;
        int wait;  // how long the launcher is waited for, in milliseconds
        QString message;
        ui::Icon icon;
    } cases[] = {
        {script("fara-posta", "echo \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n"), 5000,
         noMailProgram, ui::Icon::Exclamation},
        {bin.filePath("lipsa"), 5000, noMailProgram, ui::Icon::Exclamation},
        {script("posta", "printf '%s\\n' \"$@\" > '" + handed.toUtf8() + "'\n"), 5000, written, ui::Icon::Information},
        {script("lenta", "sleep 1\necho \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n"), 100,
         written, ui::Icon::Information},
    };
    for (const auto& c : cases) {
        mail::DesktopMailer desktop(c.launcher, c.wait);
        mail::setMailer(&desktop);
        const auto restore = qScopeGuard([] { mail::setMailer(nullptr); });
        ScriptedPrompter p;
        QStringList shown;
        if (QFile::exists(path)) {
            p.answers.push_back(ui::Answer::No);  // the document is kept as it is
            shown << "Exista un fisier pentru aceasta oferta! Doriti rescrierea lui?";
        }
        shown << c.message;
        auto w = openRegister(Side::Offer);
        selectNumber(*w, 1);
        w->findChild<QPushButton*>("CmdEmail")->click();
        QCOMPARE(p.texts(), shown);
        QCOMPARE(p.shown.back().icon, c.icon);
        // The document is there to be attached by hand, its owner's only.
        QVERIFY(QFile::exists(path));
        QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
    }
    // The mail program got the subject, the document and the address.
    QFile f(handed);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"--subject", "oferta_1_10.03.2026", "--attach", path, "mailto:alfa@exemplu.ro"}));
}

void TstRegisters::offerEmailOnAWorkstationTheInstallerNeverRanOn()
{
    TestDb t;
    prepare(t);
    const testsupport::OpenUmask open;
    // A second workstation: the server's database, and no CRM folders here at all.
    const QString folder = paths::crmFolder("Oferte");
    QDir(paths::crmFolder(QString())).removeRecursively();
    putDocument(t, Side::Offer, keyOf(1), "10");
    ScriptedPrompter p;
    RecordingMailer m;
    auto w = openRegister(Side::Offer);
    selectNumber(*w, 1);
    w->findChild<QPushButton*>("CmdEmail")->click();
    const QString path = folder + "/oferta_1_10.03.2026_S1_2026.odt", model = folder + '/' + odt::kOfferTemplateName;
    QCOMPARE(p.texts(), QStringList{"Oferta a fost scrisa in " + QDir::toNativeSeparators(path)});
    QCOMPARE(int(m.handed.size()), 1);
    QCOMPARE(m.handed[0].attachment, path);
    QVERIFY(odt::paragraphs(path).join('\n').contains("Lucrare : Pliante"));
    // The program's own template was laid, as the installer lays it, closed to others.
    QCOMPARE(odt::paragraphs(model), odt::defaultOfferTemplateText());
    QCOMPARE(testsupport::modeOf(model), QStringLiteral("600"));
    QCOMPARE(testsupport::modeOf(folder), QStringLiteral("700"));

    // A template the shop changed since is its own: used, never laid again over it.
    QVERIFY(QFile::remove(model));
    QVERIFY(odt::writePlain(model, {"Oferta atelierului: ", "Semnat"}));
    p.answers.push_back(ui::Answer::Yes);  // the document is written again
    w->findChild<QPushButton*>("CmdEmail")->click();
    QCOMPARE(odt::paragraphs(model), (QStringList{"Oferta atelierului: ", "Semnat"}));
    QVERIFY(odt::paragraphs(path).constFirst().startsWith("Oferta atelierului: \nOferta nr.: 1"));

    // A folder that cannot be made is said, and nothing is sent.
    QDir(paths::crmFolder(QString())).removeRecursively();
    QFile blocker(paths::crmFolder(QString()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto unblock = qScopeGuard([&] { QFile::remove(blocker.fileName()); });
    w->findChild<QPushButton*>("CmdEmail")->click();
    QCOMPARE(p.texts().last(), "Eroare: Folderul nu poate fi creat: " + folder);
    QCOMPARE(int(m.handed.size()), 2);
}

void TstRegisters::anOffersDocumentIsItsOwn_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("year");
    // Beside S1's offer 1 of 17.12.2026, another offer 1 of that day:
    QTest::newRow("another company's") << "S2" << kYear;
    QTest::newRow("the next year's, begun before its first day") << "S1" << "2027";
}

void TstRegisters::anOffersDocumentIsItsOwn()
{
    QFETCH(QString, company);
    QFETCH(QString, year);
    TestDb t;
    prepare(t);
    const testsupport::OpenUmask open;
    QDir(paths::crmFolder("Oferte")).removeRecursively();
    const QDate day(2026, 12, 17);
    putDocument(t, Side::Offer, {"S1", kYear, day, 1}, "10");
    db::Query(t.fixture(), "INSERT INTO RClienti (societate, ex_fin, client, denumire, tip_client, email, agent) "
                           "VALUES (?, ?, '10', 'Gama', 'A', 'gama@exemplu.ro', 'liber')")
        .exec({company, year});
    putDocument(t, Side::Offer, {company, year, day, 1}, "10", "ADMIN", {{"denumire", "Afise"}});
    ScriptedPrompter p;
    RecordingMailer m;
    auto w = openRegister(Side::Offer);
    selectNumber(*w, 1);
    w->findChild<QPushButton*>("CmdEmail")->click();
    QCOMPARE(int(m.handed.size()), 1);
    const QString first = m.handed[0].attachment;

    // The other offer's register: its document is written beside the first, which is left as it
    // was sent, and nothing is asked.
    db::Query(t.fixture(), "UPDATE RSetari SET societate=?, ex_fin=? WHERE utiliz='ADMIN'").exec({company, year});
    w = openRegister(Side::Offer);
    selectNumber(*w, 1);
    p.shown.clear();
    p.answers.push_back(ui::Answer::Yes);  // what a user answers a question about his own offer
    w->findChild<QPushButton*>("CmdEmail")->click();
    QCOMPARE(int(m.handed.size()), 2);
    const QString second = m.handed[1].attachment;
    const QString written = "Oferta a fost scrisa in " + QDir::toNativeSeparators(second);
    QCOMPARE(p.texts(), QStringList{written});
    QVERIFY(second != first);
    for (const QString& path : {first, second})
        QVERIFY2(QFileInfo(path).fileName().startsWith("oferta_1_17.12.2026_"), qPrintable(path));
    QVERIFY(odt::paragraphs(first).join('\n').contains("Lucrare : Pliante"));
    QVERIFY(odt::paragraphs(second).join('\n').contains("Lucrare : Afise"));
    // Asked again, the question is about this offer's own document.
    p.answers = {ui::Answer::No};
    p.shown.clear();
    w->findChild<QPushButton*>("CmdEmail")->click();
    QCOMPARE(p.texts(), (QStringList{"Exista un fisier pentru aceasta oferta! Doriti rescrierea lui?", written}));
    QCOMPARE(m.handed[2].attachment, second);
}

QTEST_MAIN(TstRegisters)
#include "tst_registers.moc"
