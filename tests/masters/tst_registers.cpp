// The workers, suppliers and equipment registers, on the engine under test.

#include "ScriptedPrompter.h"
#include "core/Session.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "masters/frmAgenti.h"
#include "masters/frmEchipamente.h"
#include "masters/frmFurnizori.h"
#include "masters/frmLucratori.h"
#include "schema/Catalogue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using testsupport::TestDb;
using masters::MasterPanel;
using masters::MasterWindow;
using Fields = QMap<QString, QString>;  // control -> text

namespace {

// The CRM side works on 2026, the production side on 2025, both on S1.
const QString kCrmYear = QStringLiteral("2026");
// The two years differ on purpose in the fixture: prepare() puts 2026 in RSetari and 2025 in
// PSetari, so a window that read the other table would open on the wrong year and
// opensOnTheUsersSettings() would fail.
const QString kProdYear = QStringLiteral("2025");

// What one register window needs for the generic tests, so that one test body can run on workers,
// suppliers and equipment. The entries in reg() are filled by position, and neighbouring members
// share a type, so swapping two of them still compiles: keep the order here and there in step.
struct Register {
    QString table;
    QString key;
    // Decides how stored() binds the key: the worker "3" goes in as the number 3, the supplier
    // "F1" as text.
    bool numericKey;
    QString keyBox;
    QString nameColumn;
    QString nameBox;
    QString year;
    Fields first;    // a record as typed
    // The higher key puts this record second in the list, so row 0 stays the first record. For
    // workers the pair is 3 and 12, which would sort the other way round if the marks were
    // compared as text.
    Fields second;   // another one, with a higher key
    Fields cleared;  // the boxes after "Adaugare"
    // Lists the boxes whose text after loading is worth checking, in the form the window gives
    // them: a date typed as "1/3/2026" comes back as "01.03.2026", a slot typed as "5" comes back
    // as "05".
    Fields shown;    // the boxes once the first record is loaded again
    // Leaves out the name column, because addChangeDelete() renames the record before it compares
    // these values and checks the new name separately.
    Fields stored;   // column -> stored value of the first record; "<null>" for none
    QString deleteQuestion;
    QString deleteTitle;
};

// Looks up the test data of a window. The name must be one of the three keys below; frmAgenti has
// no entry and goes through keyed() instead.
const Register& reg(const QString& window)
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid for the whole run.
    static const QMap<QString, Register> all{
        {"frmLucratori",
         {"RLucratori", "lucrator", true, "TxtC_0", "nume", "TxtC_1", kProdYear,
          {{"TxtC_0", "3"}, {"TxtC_1", "Popa"}, {"TxtC_2", "Ana"}, {"TxtC_3", "1/3/2026"},
           {"CmbUtiliz", "C - calificat"}, {"TxtC_6", "O'Brien; nota"}},
          {{"TxtC_0", "12"}, {"TxtC_1", "Marin"}, {"TxtC_2", "Dan"}},
          {{"TxtC_0", "0"}, {"TxtC_1", "0"}, {"TxtC_2", "0"}, {"TxtC_3", ""}, {"TxtC_4", ""},
           {"TxtC_5", "N"}, {"CmbUtiliz", "N - necalificat"}, {"TxtC_6", "0"}},
          {{"TxtC_3", "01.03.2026"}, {"TxtC_5", "C"}, {"CmbUtiliz", "C - calificat"}, {"TxtC_6", "O'Brien; nota"}},
          {{"prenume", "Ana"}, {"data_angaj", "01.03.2026"}, {"data_incet", "<null>"}, {"nivel", "C"},
           {"diverse", "O'Brien; nota"}},
          "Sigur doriti stergerea lucratorului?:", "Executie  Stergere inregistrari"}},
        {"frmFurnizori",
         {"RFurnizori", "furnizor", false, "TxtCod", "denumire", "TxtDen", kCrmYear,
          {{"TxtCod", "F1"}, {"TxtDen", "Tipografia Nord"}, {"CkProfit", "1"}, {"TxtCodProfit", "5"}},
          {{"TxtCod", "F2"}, {"TxtDen", "Carton Sud"}, {"TxtCodProfit", "07"}},
          {{"TxtCod", ""}, {"TxtDen", ""}, {"CkProfit", "0"}, {"TxtCodProfit", "0"}},
          {{"CkProfit", "1"}, {"TxtCodProfit", "05"}},
          {{"profit", "1"}, {"cod_profit", "05"}},
          "Sigur doriti stergerea inregistrarii?:", "CRM Stergere inregistrari"}},
        {"frmEchipamente",
         {"Echipamente", "echip", false, "TxtCod", "denumire", "TxtDen", kProdYear,
          {{"TxtCod", "E1"}, {"TxtDen", "Heidelberg"}, {"TxtNVal", "800"}, {"TxtNOre", "7.5"}, {"TxtNDif", "10"}},
          {{"TxtCod", "E2"}, {"TxtDen", "Xerox"}, {"TxtNVal", "500"}, {"TxtNOre", "8"}, {"TxtNDif", "5"}},
          {{"TxtCod", ""}, {"TxtDen", ""}, {"TxtNVal", ""}, {"TxtNOre", ""}, {"TxtNDif", ""}},
          {{"TxtNVal", "800"}, {"TxtNOre", "7.5"}, {"TxtNDif", "10"}},
          {{"norma_val", "800"}, {"norma_ore", "7.5"}, {"dif_adm", "10"}},
          "Sigur doriti stergerea inregistrarii?:", "CRM Stergere inregistrari"}},
    };
    // Dereferencing the iterator gives the entry inside the map, not a copy, which is what makes
    // returning a reference correct. There is no check for a missing name.
    return *all.find(window);
}

// Two companies; ADMIN's CRM and production settings rows (when asked) and ADMIN's session.
void prepare(TestDb& t, bool settings = true)
{
    QSqlDatabase f = t.fixture();
    // Both companies exist even when no settings are asked for, so a test can start without a
    // company and still choose one later.
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    // Without these rows the user has no company or year on record, which is the state of a fresh
    // database.
    if (settings) {
        db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", kCrmYear, "S1"});
        db::Query(f, "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", kProdYear, "S1"});
    }
    // The rows above are written first, so they are in place before a test opens its window and
    // expects the user's company and year to be current.
    t.openSessionAsAdmin();
    // Must match the utiliz value of the settings rows above.
    Module1::Utilizator_curent = "ADMIN";
}

// Creates a window by its object name and loads it without showing it. The name must be one of the
// four below, since an unknown one would leave the pointer null when Form_Load is called. Tests
// that need keyboard focus or real sizes show the window themselves.
std::unique_ptr<MasterWindow> open(const QString& window)
{
    std::unique_ptr<MasterWindow> w;
    if (window == "frmAgenti") w = std::make_unique<frmAgenti>();
    if (window == "frmLucratori") w = std::make_unique<frmLucratori>();
    if (window == "frmFurnizori") w = std::make_unique<frmFurnizori>();
    if (window == "frmEchipamente") w = std::make_unique<frmEchipamente>();
    w->Form_Load();
    return w;
}

// Fills the boxes as a user would leave them. The map is walked in the order of its keys, not as
// written in the test data: for a supplier that is CkProfit, TxtCod, TxtCodProfit, TxtDen. No test
// may therefore count on one box being filled before another because it is listed first.
void type(MasterPanel* p, const Fields& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (auto* box = qobject_cast<QComboBox*>(p->control(it.key()))) {
            // A text that is not in the list gives index -1, which clears the choice instead of
            // failing.
            box->setCurrentIndex(box->findText(it.value()));
            // Qt sends activated only when the user picks an entry, not on setCurrentIndex, so it
            // is emitted by hand to run whatever the window does on a choice.
            emit box->activated(box->currentIndex());
        } else {
            p->setText(it.key(), it.value());
        }
    }
}

// Triggers a key of the panel by its name. A disabled QAction ignores trigger(), so pressing a key
// that is switched off does nothing; some tests press such keys to prove just that.
void press(MasterPanel* p, const char* key)
{
    p->action(key)->trigger();
}

// Adds a record through the window's own keys, so every check made on saving applies. It does not
// report whether the save went through: the caller has to look at the prompter's messages or at
// the table.
void add(MasterPanel* p, const Fields& values)
{
    press(p, "Adaugare");
    type(p, values);
    press(p, "Salvare");
}

// The boxes that differ from what is expected, empty when none.
QString boxesDiffer(MasterPanel* p, const Fields& expected)
{
    // Looks at the expected boxes alone; a box that the caller did not list may hold anything. All
    // the differences are collected, not just the first, so that one failed run shows the whole
    // picture.
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (p->textOf(it.key()) != it.value())
            out << QStringLiteral("%1='%2' (expected '%3')").arg(it.key(), p->textOf(it.key()), it.value());
    return out.join(", ");
}

// Counts the whole table, over all companies and years, so a record saved under the wrong company
// is noticed too. It returns -1 when the count gives no row, which cannot be mistaken for an empty
// table.
int rows(TestDb& t, const Register& r)
{
    db::Query q(t.fixture(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(r.table));
    return q.exec().next() ? q.value(0).toInt() : -1;
}

QVariant stored(TestDb& t, const Register& r, const QString& key, const QString& column)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // values are bound.
    db::Query q(t.fixture(), QStringLiteral("SELECT %1 FROM %2 WHERE societate=? AND ex_fin=? AND %3=?")
                                 .arg(column, r.table, r.key));
    const QVariant k = r.numericKey ? QVariant(key.toInt()) : QVariant(key);
    return q.exec({"S1", r.year, k}).next() ? q.value(0) : QVariant(QStringLiteral("<none>"));
}

// Numbers compare as numbers, whatever scale the engine gives them back with; texts as texts.
bool same(const QVariant& got, const QString& expected)
{
    // Null is settled before anything else, because a null would otherwise turn into "" or 0 in
    // the conversions below. So an expected "" matches a stored empty text but not a null.
    if (expected == QLatin1String("<null>")) return got.isNull();
    if (got.isNull()) return false;
    // Blanks around the stored text do not count.
    if (got.typeId() == QMetaType::QString) return got.toString().trimmed() == expected;
    // An expected "7.5" equals 7.5 or 7.50 alike, and "800" equals 800.00.
    return got.toDouble() == expected.toDouble();
}

// A technology row of the given table holding a code in the given column.
void holdCode(TestDb& t, const QString& table, const QString& column, const QString& code,
              const QString& company, const QString& year)
{
    // Takes the columns from the schema, so the row can be inserted without listing every column
    // of the many technology tables here. The table has to be in the catalogue, as the result is
    // used without a check.
    const db::TableDef* def = schema::table(table);
    QStringList names{"societate", "ex_fin", "data_com", "nr_com", column};
    // In the same order as the names above; the two lists grow together below and are matched by
    // position. Date and number are fixed, so a second call for the same table, company and year
    // would repeat these values.
    QVariantList values{company, year, QDate(2025, 3, 1), 1, code};
    for (const db::ColumnDef& c : def->columns) {
        // Skips what the insert can do without: columns already named, columns that accept null
        // and columns with a default. What remains would make the database refuse the row.
        if (names.contains(c.name) || !c.notNull || c.defaultValue.isValid()) continue;
        names << c.name;
        // Zero is a filler with no meaning for the tests; text columns get it as text.
        values << (c.type == db::ColType::Text ? QVariant("0") : QVariant(0));
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << "?";
    db::Query q(t.fixture(),
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")));
    // Positions count from 0 and follow the question marks, of which there is one for each name.
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
}

}  // namespace

// Qt Test calls the private slots by name and repeats a test for each row of the slot with the
// same name plus "_data". The tests that open a window make their own database, prompter and
// window, declared in that order, so the window is destroyed first while the other two still
// exist. What the tests have in common is the global state in Module1.
class TstRegisters : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test, and so before any window is created.
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Runs before every test and again before every data row, so that the user, company and year
    // set by one row are not carried into the next.
    void init() { Module1::resetSession(); }

    void opensOnTheUsersSettings_data();
    void opensOnTheUsersSettings();
    void addChangeDelete_data();
    void addChangeDelete();
    void refusedSaveKeepsWhatWasTyped_data();
    void refusedSaveKeepsWhatWasTyped();
    void theLoadedRecordIsSaved_data();
    void theLoadedRecordIsSaved();
    void recordStillUsedIsKept_data();
    void recordStillUsedIsKept();
    void supplierProfitSlot_data();
    void supplierProfitSlot();
    void workerNoteFitsItsColumn();
    void workerLevelOutsideTheListIsKept();
    void equipmentEmptyBoxesStayEmpty();
    void anotherCompanyForgetsTheLoadedRecord_data();
    void anotherCompanyForgetsTheLoadedRecord();
    void typingReplacesTheNewRecordsZero_data();
    void typingReplacesTheNewRecordsZero();
    void nothingIsAddedWithoutACompany_data();
    void nothingIsAddedWithoutACompany();
    void failedDeletionIsReportedInTheWindowsWords_data();
    void failedDeletionIsReportedInTheWindowsWords();
    // Calling another data slot adds its column and its four rows to this test, so a window added
    // there is covered here as well.
    void everyBoxNamedAndWindowFits_data() { anotherCompanyForgetsTheLoadedRecord_data(); }
    void everyBoxNamedAndWindowFits();
    void aStaleLoadIsNotSavedOver_data() { anotherCompanyForgetsTheLoadedRecord_data(); }
    void aStaleLoadIsNotSavedOver();
};

// Two rows for each window, with and without a settings row. Suppliers follow the CRM settings,
// meaning the year 2026 and frmCSetari; workers and equipment follow the production ones, meaning
// 2025 and frmPSetari. Without a row the expected company is empty.
void TstRegisters::opensOnTheUsersSettings_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("settingsRow");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("caption");  // before the year
    QTest::addColumn<QString>("companyBox");
    QTest::addColumn<QString>("settingsDialog");
    // The title is compared character by character, so the number of blanks in it is part of what
    // is tested.
    const QString workers = "Executie" + QString(40, ' ') + "Informatii lucratori" + QString(60, ' ');
    const QString suppliers = "CRM" + QString(40, ' ') + "Furnizori" + QString(50, ' ');
    const QString equipment = "PARAMETRI" + QString(20, ' ') + "Echipamente" + QString(50, ' ');
    // Without a settings row, the year under way: the year the settings dialogs propose.
    const QString thisYear = QString::number(QDate::currentDate().year());
    QTest::newRow("workers") << "frmLucratori" << true << "S1" << kProdYear << "lucratori" << workers
                             << "CmbSocietate" << "frmPSetari";
    QTest::newRow("workers, no settings row: used to be 2004") << "frmLucratori" << false << "" << thisYear << "lucratori"
                                              << workers << "CmbSocietate" << "frmPSetari";
    QTest::newRow("suppliers") << "frmFurnizori" << true << "S1" << kCrmYear << "Furnizori" << suppliers
                               << "CmbSoc" << "frmCSetari";
    QTest::newRow("suppliers, no settings row: used to be 2006") << "frmFurnizori" << false << "" << thisYear << "Furnizori"
                                                << suppliers << "CmbSoc" << "frmCSetari";
    QTest::newRow("equipment") << "frmEchipamente" << true << "S1" << kProdYear << "Echipamente" << equipment
                               << "CmbSoc" << "frmPSetari";
    QTest::newRow("equipment, no settings row: used to be 2005") << "frmEchipamente" << false << "" << thisYear << "Echipamente"
                                                << equipment << "CmbSoc" << "frmPSetari";
}

// Checks what loading leaves behind in three places: the Module1 globals, the window title and the
// company boxes. Then it opens the settings dialog from the window.
void TstRegisters::opensOnTheUsersSettings()
{
    QFETCH(QString, window);
    QFETCH(bool, settingsRow);
    QFETCH(QString, company);
    QFETCH(QString, year);
    QFETCH(QString, mark);
    QFETCH(QString, caption);
    QFETCH(QString, companyBox);
    QFETCH(QString, settingsDialog);
    TestDb t;
    prepare(t, settingsRow);
    // Made before the window, so that a message shown while loading is recorded too; the test
    // checks further down that there was none.
    ScriptedPrompter p;
    auto w = open(window);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(Module1::Forma_curenta, mark);
    QCOMPARE(Module1::Societate_curenta, company);
    QCOMPARE(Module1::Ex_fin_curent, year);
    QCOMPARE(w->windowTitle(), caption + "Exercitiul financiar " + year);
    auto* box = w->findChild<QComboBox*>(companyBox);
    QVERIFY(box);
    // The combo box shows the name of the company, TxtSoc its code: "Prima SRL" against "S1".
    // Without a settings row both are empty.
    QCOMPARE(box->currentText(), QString(company.isEmpty() ? "" : "Prima SRL"));
    QCOMPARE(w->findChild<QLineEdit*>("TxtSoc")->text(), company);
    // Holds without a company too: the key stays enabled and the refusal comes when it is pressed,
    // as nothingIsAddedWithoutACompany() shows.
    QVERIFY(w->panel()->action("Adaugare")->isEnabled());
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    // This action is found in the window by object name, not through the panel like the others.
    // The prompter notes the name of the dialog asked for.
    w->findChild<QAction*>("Setari")->trigger();
    QCOMPARE(p.modals, QStringList{settingsDialog});
}

void TstRegisters::addChangeDelete_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("workers") << "frmLucratori";
    QTest::newRow("suppliers") << "frmFurnizori";
    QTest::newRow("equipment") << "frmEchipamente";
}

// Takes one record through its whole life: added, loaded, renamed, deletion declined, deletion
// confirmed. The steps build on each other, with the row count checked against the table after
// each change.
void TstRegisters::addChangeDelete()
{
    QFETCH(QString, window);
    const Register& r = reg(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    // Nothing is printed from a register: its keys say so, not that a window is missing.
    for (const char* key : {"Afisare", "Imprimare"}) press(panel, key);
    const QString nothing = QStringLiteral("Aceasta fereastra nu are liste de afisat sau de imprimat.");
    QCOMPARE(p.texts(), (QStringList{nothing, nothing}));
    QCOMPARE(p.shown.back().icon, ui::Icon::Information);
    // Emptied so that the checks below see messages from the save alone, and so that the count of
    // two at the end covers just the two delete questions.
    p.shown.clear();

    press(panel, "Adaugare");
    QVERIFY2(boxesDiffer(panel, r.cleared).isEmpty(), qPrintable(boxesDiffer(panel, r.cleared)));
    type(panel, r.first);
    press(panel, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(rows(t, r), 1);
    QCOMPARE(panel->list()->model()->rowCount(), 1);
    // Once saved, no record is open in the boxes, so there is nothing to save until one is loaded
    // or started.
    QVERIFY(!panel->action("Salvare")->isEnabled());

    panel->list()->selectRow(0);
    // Called directly, unlike the other steps, because its result says whether the record was
    // loaded.
    QVERIFY(panel->Modificare());
    QVERIFY2(boxesDiffer(panel, r.shown).isEmpty(), qPrintable(boxesDiffer(panel, r.shown)));
    // The name is the one thing changed. The loop over the stored columns then proves that all the
    // others survive being loaded into the boxes and written back, such as the apostrophe and
    // semicolon in the worker's note.
    panel->setText(r.nameBox, "Schimbat");
    press(panel, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QString key = r.first.value(r.keyBox);
    QCOMPARE(stored(t, r, key, r.nameColumn).toString().trimmed(), QStringLiteral("Schimbat"));
    for (auto it = r.stored.cbegin(); it != r.stored.cend(); ++it) {
        const QVariant got = stored(t, r, key, it.key());
        QVERIFY2(same(got, it.value()), qPrintable(it.key() + "=" + got.toString()));
    }
    // Still one row: the second save changed the record and did not add another.
    QCOMPARE(rows(t, r), 1);

    panel->list()->selectRow(0);
    // Answers are queued before the key is pressed, because the question is asked while the action
    // runs.
    p.answers.push_back(ui::Answer::No);
    press(panel, "Stergere");
    QCOMPARE(rows(t, r), 1);
    // Declining also closes the record, so the row has to be selected again before the next
    // attempt.
    QVERIFY(!panel->action("Stergere")->isEnabled());

    panel->list()->selectRow(0);
    p.answers.push_back(ui::Answer::Yes);
    press(panel, "Stergere");
    QCOMPARE(p.shown.back().text, r.deleteQuestion);
    QCOMPARE(p.shown.back().title, r.deleteTitle);
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
    // One question for "No" and one for "Yes", with no further message after the deletion.
    QCOMPARE(p.shown.size(), size_t(2));
    QCOMPARE(rows(t, r), 0);
    QCOMPARE(panel->list()->model()->rowCount(), 0);
    QVERIFY(panel->action("Adaugare")->isEnabled());
}

// Each row is a new record that must be refused, with the exact message, title and icon. Codes and
// names that are "taken" belong to the register's first record, which the test saves beforehand,
// so changing that record in reg() can break rows here.
void TstRegisters::refusedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    // The icon travels through the data table as an int and is compared as an int in the test.
    const int none = int(ui::Icon::None), critical = int(ui::Icon::Critical), warning = int(ui::Icon::Exclamation);
    const QString nulls = "Informatii nule, nu se poate face salvarea!";
    const QString taken = "Exista deja o inregistrare cu acest cod!";
    const QString workers = "Executie   Actualizare lucratori";
    const QString slot = "Eroare cod profit lunar! (Valori admise: '01'... '25')";

    QTest::newRow("workers: empty first name")
        << "frmLucratori" << Fields{{"TxtC_0", "4"}, {"TxtC_1", "Ene"}, {"TxtC_2", ""}} << nulls << "TALVORN" << none;
    QTest::newRow("workers: mark taken, used to lose what was typed")
        << "frmLucratori" << Fields{{"TxtC_0", "3"}, {"TxtC_1", "Ene"}, {"TxtC_2", "Ion"}} << taken << workers
        << critical;
    QTest::newRow("workers: mark not a number, used to lose what was typed")
        << "frmLucratori" << Fields{{"TxtC_0", "4a"}, {"TxtC_1", "Ene"}, {"TxtC_2", "Ion"}}
        << "Marca: numar intreg incorect" << workers << critical;
    QTest::newRow("workers: mark too large, used to lose what was typed")
        << "frmLucratori" << Fields{{"TxtC_0", "40000"}, {"TxtC_1", "Ene"}, {"TxtC_2", "Ion"}}
        << "Marca: numar prea mare" << workers << critical;
    // The text is set from code, so the date box never loses the focus and a check made on leaving
    // it does not run. The save itself has to notice that 31 February does not exist.
    QTest::newRow("workers: date box never left, used to store a non-date")
        << "frmLucratori" << Fields{{"TxtC_0", "4"}, {"TxtC_1", "Ene"}, {"TxtC_2", "Ion"}, {"TxtC_4", "31.02.2026"}}
        << "Data incorecta!" << "Data calendaristica" << critical;

    QTest::newRow("suppliers: code taken, used to lose what was typed")
        << "frmFurnizori" << Fields{{"TxtCod", "F1"}, {"TxtDen", "Alta"}, {"TxtCodProfit", "02"}} << taken
        << "CRM  Eroare" << critical;
    // The code F9 is free here, so it is the name alone that causes the refusal.
    QTest::newRow("suppliers: name taken, used to lose what was typed")
        << "frmFurnizori" << Fields{{"TxtCod", "F9"}, {"TxtDen", "Tipografia Nord"}, {"TxtCodProfit", "02"}}
        << "Exista deja un furnizor cu aceasta denumire!" << "CRM  Eroare" << critical;
    QTest::newRow("suppliers: slot 26, used to reset the fields")
        << "frmFurnizori" << Fields{{"TxtCod", "F9"}, {"TxtDen", "Alta"}, {"TxtCodProfit", "26"}} << slot
        << "CRM   Furnizori" << warning;
    // No slot is typed, so the box keeps the "0" that "Adaugare" puts there, and 0 is outside 01
    // to 25.
    QTest::newRow("suppliers: slot left at 0")
        << "frmFurnizori" << Fields{{"TxtCod", "F9"}, {"TxtDen", "Alta"}} << slot << "CRM   Furnizori" << warning;
    QTest::newRow("suppliers: slot '1.', used to be stored and name no profit column")
        << "frmFurnizori" << Fields{{"TxtCod", "F9"}, {"TxtDen", "Alta"}, {"TxtCodProfit", "1."}} << slot
        << "CRM   Furnizori" << warning;

    QTest::newRow("equipment: code taken")
        << "frmEchipamente" << Fields{{"TxtCod", "E1"}, {"TxtDen", "Alta"}} << taken << "PROD Eroare" << critical;
    QTest::newRow("equipment: name taken, used to be accepted and the sheets found only one")
        << "frmEchipamente" << Fields{{"TxtCod", "E9"}, {"TxtDen", "Heidelberg"}}
        << "Exista deja un echipament cu aceasta denumire!" << "PROD Eroare" << critical;
    QTest::newRow("equipment: text in a norm, used to lose what was typed")
        << "frmEchipamente" << Fields{{"TxtCod", "E9"}, {"TxtDen", "Alta"}, {"TxtNVal", "opt"}}
        << "Norma zilnica - valoare: numar incorect (zecimale cu punct)" << "PROD Eroare" << critical;
    // The decimal sign is the point: "2.5" would be a number, "2,5" is not.
    QTest::newRow("equipment: percent with a comma, used to lose what was typed")
        << "frmEchipamente" << Fields{{"TxtCod", "E9"}, {"TxtDen", "Alta"}, {"TxtNDif", "2,5"}}
        << "Diferenta admisa la valoare (%): numar incorect (zecimale cu punct)" << "PROD Eroare" << critical;
}

// A refused save must cost the user nothing. After the single message the boxes still hold what
// was typed, "Salvare" is still enabled for another try, and the table has the first record
// unchanged.
void TstRegisters::refusedSaveKeepsWhatWasTyped()
{
    QFETCH(QString, window);
    QFETCH(Fields, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, icon);
    const Register& r = reg(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    // Saved first to provide the code and the name that the "taken" rows run into.
    add(panel, r.first);
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    press(panel, "Adaugare");
    type(panel, typed);
    press(panel, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown.back().title, title);
    QCOMPARE(int(p.shown.back().icon), icon);
    QVERIFY2(boxesDiffer(panel, typed).isEmpty(), qPrintable(boxesDiffer(panel, typed)));
    QVERIFY(panel->action("Salvare")->isEnabled());
    QCOMPARE(rows(t, r), 1);
    // Where the typed key is already taken, a save that updated instead of refusing would leave
    // the count at 1 but change this name.
    QCOMPARE(stored(t, r, r.first.value(r.keyBox), r.nameColumn).toString().trimmed(), r.first.value(r.nameBox));
}

void TstRegisters::theLoadedRecordIsSaved_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("workers: a retyped mark used to update that other worker") << "frmLucratori";
    QTest::newRow("suppliers: a retyped code used to rename and orphan brokering rows") << "frmFurnizori";
    QTest::newRow("equipment: a retyped code used to rename and orphan technology rows") << "frmEchipamente";
}

// The save must go to the record that was loaded, whatever the key box says. For workers: 3 is
// loaded, the box is forced to 12 and the name to "Schimbat"; afterwards 3 has the new name and 12
// is still "Marin".
void TstRegisters::theLoadedRecordIsSaved()
{
    QFETCH(QString, window);
    const Register& r = reg(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    add(panel, r.first);
    add(panel, r.second);
    QCOMPARE(rows(t, r), 2);

    panel->list()->selectRow(0);
    // The box is locked for the user, but setText() from code still gets through, which is how the
    // next line creates the mismatch.
    QVERIFY(!panel->control(r.keyBox)->isEnabled());
    panel->setText(r.keyBox, r.second.value(r.keyBox));
    panel->setText(r.nameBox, "Schimbat");
    press(panel, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, r, r.first.value(r.keyBox), r.nameColumn).toString().trimmed(), QStringLiteral("Schimbat"));
    QCOMPARE(stored(t, r, r.second.value(r.keyBox), r.nameColumn).toString().trimmed(), r.second.value(r.nameBox));
    QVERIFY(panel->control(r.keyBox)->isEnabled());  // free again for the next new record
}

// Each row names a technology table and the column in it that refers to the register. The rows for
// S2 are the counterpart: the same code in another company must not stop a deletion in S1.
void TstRegisters::recordStillUsedIsKept_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("message");  // "" when the delete goes through
    QTest::newRow("supplier of an offer's brokering row: used to be deleted")
        << "frmFurnizori" << "Oferte_INT" << "furnizor3" << "S1"
        << "Inregistrarea este folosita in oferte (Intermediere); nu se poate sterge!";
    QTest::newRow("supplier of an order's brokering row: used to be deleted")
        << "frmFurnizori" << "Comenzi_INT" << "furnizor1" << "S1"
        << "Inregistrarea este folosita in comenzi (Intermediere); nu se poate sterge!";
    QTest::newRow("supplier code used by another company only") << "frmFurnizori" << "Comenzi_INT" << "furnizor4"
                                                                << "S2" << "";
    QTest::newRow("equipment of an offset offer: used to be deleted")
        << "frmEchipamente" << "Oferte_TIP" << "echip" << "S1"
        << "Inregistrarea este folosita in oferte (Tipar offset); nu se poate sterge!";
    QTest::newRow("equipment of a resin-coating order: used to be deleted")
        << "frmEchipamente" << "Comenzi_RAS" << "echip" << "S1"
        << "Inregistrarea este folosita in comenzi (Acoperire cu rasina); nu se poate sterge!";
    QTest::newRow("equipment code used by another company only") << "frmEchipamente" << "Comenzi_TIP_dig" << "echip"
                                                                 << "S2" << "";
}

// Puts a row that uses the code into the holder table, then confirms the deletion. The question
// comes first in both cases, and the check on use speaks only after "Yes".
void TstRegisters::recordStillUsedIsKept()
{
    QFETCH(QString, window);
    QFETCH(QString, holder);
    QFETCH(QString, column);
    QFETCH(QString, company);
    QFETCH(QString, message);
    const Register& r = reg(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    add(panel, r.first);
    // Written straight to the database under the register's own year, so the company is the one
    // thing that separates the refused cases from the allowed ones.
    holdCode(t, holder, column, r.first.value(r.keyBox), company, r.year);

    panel->list()->selectRow(0);
    p.answers.push_back(ui::Answer::Yes);
    press(panel, "Stergere");
    if (message.isEmpty()) {
        QCOMPARE(p.texts(), QStringList{r.deleteQuestion});
        QCOMPARE(rows(t, r), 0);
    } else {
        QCOMPARE(p.texts(), (QStringList{r.deleteQuestion, message}));
        QCOMPARE(p.shown.back().icon, ui::Icon::Exclamation);
        QCOMPARE(rows(t, r), 1);
    }
}

// Valid slots run from 01 to 25 and come out with two digits, so "5" and " 7" give "05" and "07".
// Anything that is not a whole number in that range is refused.
void TstRegisters::supplierProfitSlot_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("slot");  // "" when refused
    QTest::newRow("one digit padded") << "5" << "05";
    QTest::newRow("padded already") << "01" << "01";
    QTest::newRow("last slot") << "25" << "25";
    QTest::newRow("blank before a digit") << " 7" << "07";
    QTest::newRow("past the last slot") << "26" << "";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("double zero") << "00" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("'1.': used to be stored as it stood") << "1." << "";
    QTest::newRow("digit and letter") << "7x" << "";
}

void TstRegisters::supplierProfitSlot()
{
    QFETCH(QString, typed);
    QFETCH(QString, slot);
    try {
        // The function is tested directly, without window or database. The namespace is required,
        // because inside this slot the bare name means the slot itself.
        const QString got = masters::supplierProfitSlot(typed);
        // Reaching this line means that the text was accepted, which is a failure when the row
        // expects a refusal; the message then shows what came back.
        QVERIFY2(!slot.isEmpty(), qPrintable("accepted " + got));
        QCOMPARE(got, slot);
    } catch (const values::Refused& e) {
        QVERIFY2(slot.isEmpty(), qPrintable(e.message));
        // The refusal also names the box to return to, not just the reason.
        QCOMPARE(e.focus, QStringLiteral("TxtCodProfit"));
    }
}

// A level that the combo box does not offer has to survive a load and a save without any change by
// the user.
void TstRegisters::workerLevelOutsideTheListIsKept()
{
    TestDb t;
    prepare(t);
    // Inserted directly, since "X" is not among the choices and could not be picked in the window.
    db::Query(t.fixture(), "INSERT INTO RLucratori (societate, ex_fin, lucrator, nume, prenume, nivel) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", kProdYear, 3, "Popa", "Ana", "X"});
    ScriptedPrompter p;
    auto w = open("frmLucratori");
    MasterPanel* panel = w->panel();
    panel->list()->selectRow(0);
    // Shown as no choice rather than as "necalificat", and saved back as it was.
    QCOMPARE(w->findChild<QComboBox*>("CmbUtiliz")->currentIndex(), -1);
    QCOMPARE(panel->textOf("TxtC_5"), QStringLiteral("X"));
    // Nothing was edited. With no choice in the combo box, the save must still write the "X" held
    // by TxtC_5.
    press(panel, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, reg("frmLucratori"), "3", "nivel").toString().trimmed(), QStringLiteral("X"));
}

void TstRegisters::workerNoteFitsItsColumn()
{
    // The note column keeps 100 characters; a longer note used to fail the save and lose the worker.
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open("frmLucratori");
    MasterPanel* panel = w->panel();
    // 150 characters go in and the first 100 are kept, without a message to the user.
    add(panel, {{"TxtC_0", "5"}, {"TxtC_1", "Ene"}, {"TxtC_2", "Ion"}, {"TxtC_6", QString(150, 'n')}});
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, reg("frmLucratori"), "5", "diverse").toString(), QString(100, 'n'));
}

void TstRegisters::equipmentEmptyBoxesStayEmpty()
{
    // Boxes left empty are stored empty, not as "0": no norm is no norm.
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open("frmEchipamente");
    MasterPanel* panel = w->panel();
    const Register& r = reg("frmEchipamente");
    // The code alone is enough for this window; "Adaugare" leaves the other boxes empty.
    add(panel, {{"TxtCod", "E7"}});
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The two kinds of empty differ here: same() refuses a null, so the name must be stored as an
    // empty text, while the three norms below must be null.
    QVERIFY(same(stored(t, r, "E7", "denumire"), ""));
    for (const char* norm : {"norma_val", "norma_ore", "dif_adm"})
        QVERIFY2(stored(t, r, "E7", norm).isNull(), norm);
    // The way back counts too: a null norm must load as an empty box and not as "0", or the next
    // save would store a zero.
    panel->list()->selectRow(0);
    const Fields empty{{"TxtCod", "E7"}, {"TxtDen", ""}, {"TxtNVal", ""}, {"TxtNOre", ""}, {"TxtNDif", ""}};
    QVERIFY2(boxesDiffer(panel, empty).isEmpty(), qPrintable(boxesDiffer(panel, empty)));
}

// QTEST_MAIN creates the QApplication that the widgets need. The slots defined further down still
// belong to the run, because the class above declares them and the generated moc code calls them.
QTEST_MAIN(TstRegisters)
#include "tst_registers.moc"

namespace {

// A register as the company-change tests use it: the first box typed, the name box, the rest.
struct Keyed {
    QString table, keyColumn, year;
    bool numericKey;
    QString keyBox, nameBox;
    Fields rest;  // what else a save needs
};

// Covers all four windows: the agents are described here, the others are derived from reg(). The
// key and the name are taken out of the first record because record() supplies its own; for a
// supplier the rest is CkProfit "1" and TxtCodProfit "5".
Keyed keyed(const QString& window)
{
    if (window == "frmAgenti")
        return {"RAgenti", "agent", kCrmYear, true, "TxtC_0", "TxtC_1", {{"TxtC_2", "Ion"}}};
    const Register& r = reg(window);
    Fields rest = r.first;
    rest.remove(r.keyBox);
    rest.remove(r.nameBox);
    return {r.table, r.key, r.year, r.numericKey, r.keyBox, r.nameBox, rest};
}

// The key 4 with a name and whatever else a save needs.
Fields record(const Keyed& k, const QString& name)
{
    // Works on a copy, so the same description can produce several records. The key "4" also
    // serves the windows with text codes, where it is simply the code "4".
    Fields f = k.rest;
    f.insert(k.keyBox, "4");
    f.insert(k.nameBox, name);
    return f;
}

QString storedName(TestDb& t, const Keyed& k, const QString& company, const QString& key,
                   const QString& year = QString())
{
    const QString name = k.table == "RAgenti" || k.table == "RLucratori" ? "nume" : "denumire";
    db::Query q(t.fixture(), QStringLiteral("SELECT %1 FROM %2 WHERE societate=? AND ex_fin=? AND %3=?")
                                 .arg(name, k.table, k.keyColumn));
    const QVariant v = k.numericKey ? QVariant(key.toInt()) : QVariant(key);
    return q.exec({company, year.isEmpty() ? k.year : year, v}).next() ? q.text(0).trimmed()
                                                                       : QStringLiteral("<none>");
}

// Picks a company by name in whichever of the two company boxes the window has.
void chooseCompany(MasterWindow& w, const QString& name)
{
    for (auto* box : w.findChildren<QComboBox*>())
        if (box->objectName() == "CmbSocietate" || box->objectName() == "CmbSoc") {
            box->setCurrentIndex(box->findText(name));
            // Emitted even if the index did not change, so that choosing the current company again
            // also reaches the window; anotherCompanyForgetsTheLoadedRecord() depends on this.
            emit box->activated(box->currentIndex());
        }
}

// QApplication::focusWidget() is null while no window of the program is active, so tests that type
// with the keyboard need this first. It returns false if the window does not become active in
// time.
bool showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

void TstRegisters::anotherCompanyForgetsTheLoadedRecord_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"frmAgenti", "frmLucratori", "frmFurnizori", "frmEchipamente"}) QTest::newRow(w) << w;
}

// Saves key 4 in both companies, loads the one from S1, edits it and switches to S2 without
// saving. The edit must be dropped and both stored records left alone.
void TstRegisters::anotherCompanyForgetsTheLoadedRecord()
{
    // One code in both companies: a record loaded from S1 must never be saved over S2's.
    QFETCH(QString, window);
    const Keyed k = keyed(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    // S2 is filled first, so that the window ends up on S1 with the list showing the record to
    // load.
    chooseCompany(*w, "A doua SRL");
    add(panel, record(k, "Din S2"));
    chooseCompany(*w, "Prima SRL");
    add(panel, record(k, "Din S1"));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    panel->list()->selectRow(0);
    QVERIFY(panel->action("Salvare")->isEnabled());
    chooseCompany(*w, "Prima SRL");  // the same company again: the record stays loaded
    QVERIFY(panel->action("Salvare")->isEnabled());
    QCOMPARE(panel->textOf(k.nameBox), QStringLiteral("Din S1"));

    panel->setText(k.nameBox, "Schimbat");
    // The name was changed but not saved. Switching closes the record without a question, as the
    // check for messages below confirms.
    chooseCompany(*w, "A doua SRL");
    QVERIFY(!panel->action("Salvare")->isEnabled());
    QVERIFY(!panel->action("Stergere")->isEnabled());
    // The key box, locked while a record is loaded, is free again.
    QVERIFY(panel->control(k.keyBox)->isEnabled());
    QVERIFY(panel->textOf(k.nameBox) != QStringLiteral("Schimbat"));
    // Both keys are disabled at this point, so pressing them must leave the two records as they
    // are.
    press(panel, "Salvare");
    press(panel, "Stergere");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(storedName(t, k, "S2", "4"), QStringLiteral("Din S2"));
    QCOMPARE(storedName(t, k, "S1", "4"), QStringLiteral("Din S1"));

    // Loaded in S2, the record is S2's to change.
    panel->list()->selectRow(0);
    panel->setText(k.nameBox, "Schimbat in S2");
    press(panel, "Salvare");
    QCOMPARE(storedName(t, k, "S2", "4"), QStringLiteral("Schimbat in S2"));
    QCOMPARE(storedName(t, k, "S1", "4"), QStringLiteral("Din S1"));
}

void TstRegisters::typingReplacesTheNewRecordsZero_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("agents: a typed 1 used to be stored as 01") << "frmAgenti";
    QTest::newRow("workers") << "frmLucratori";
}

// Uses real key strokes, because setText() would replace the text of the box in any case and could
// not show whether typing does.
void TstRegisters::typingReplacesTheNewRecordsZero()
{
    QFETCH(QString, window);
    const Keyed k = keyed(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    QVERIFY(showActive(*w));
    MasterPanel* panel = w->panel();
    press(panel, "Adaugare");
    QCOMPARE(panel->textOf(k.keyBox), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), panel->control(k.keyBox));
    // The box holds "0" and has the focus; the typed "1" must replace it. If it were added to the
    // zero, the box would read "01" or "10".
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter moves on
    QCOMPARE(QApplication::focusWidget(), panel->control(k.nameBox));
    QTest::keyClicks(QApplication::focusWidget(), "Popa");
    type(panel, k.rest);
    press(panel, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Found under the key 1, which proves the replacement down to the table.
    QCOMPARE(storedName(t, k, "S1", "1"), QStringLiteral("Popa"));
}

void TstRegisters::nothingIsAddedWithoutACompany_data()
{
    QTest::addColumn<QString>("window");
    for (const char* w : {"frmAgenti", "frmFurnizori", "frmEchipamente"}) QTest::newRow(w) << w;
}

void TstRegisters::nothingIsAddedWithoutACompany()
{
    // A fresh database: no settings row, so no company chosen yet.
    QFETCH(QString, window);
    const Keyed k = keyed(window);
    TestDb t;
    // False leaves out the settings rows but keeps the two companies, one of which is chosen later
    // in the test.
    prepare(t, false);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    press(panel, "Adaugare");
    QCOMPARE(p.texts(), QStringList{"Alegeti mai intai societatea!"});
    // The refused "Adaugare" must not start a new record, so there is nothing to save.
    QVERIFY(!panel->action("Salvare")->isEnabled());
    type(panel, record(k, "Fara societate"));
    press(panel, "Salvare");  // disabled: nothing happens
    QCOMPARE(p.texts().size(), 1);
    {
        // Counts all companies and years, so a record stored with an empty company would be found.
        // The block ends the query before the window writes to the table.
        db::Query count(t.fixture(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table));
        QVERIFY(count.exec().next());
        QCOMPARE(count.value(0).toInt(), 0);
    }

    // Once a company is chosen, the record goes there.
    chooseCompany(*w, "Prima SRL");
    add(panel, record(k, "Cu societate"));
    QVERIFY2(p.texts().size() == 1, qPrintable(p.texts().join('|')));
    // The year is passed explicitly: without a settings row the window does not work on the
    // fixture's year but on the one in Module1.
    QCOMPARE(storedName(t, k, "S1", "4", Module1::Ex_fin_curent), QStringLiteral("Cu societate"));
}

void TstRegisters::failedDeletionIsReportedInTheWindowsWords_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("holder");  // a table the deletion reads, taken away to make it fail
    QTest::addColumn<QString>("title");
    QTest::newRow("suppliers: used to show the common error box") << "frmFurnizori" << "Oferte_INT" << "CRM  Eroare";
    QTest::newRow("equipment: used to show the common error box") << "frmEchipamente" << "Oferte_TIP" << "PROD Eroare";
}

// Makes a deletion fail in the middle, after the user has confirmed it, and expects the window's
// own title and text and the record still in place.
void TstRegisters::failedDeletionIsReportedInTheWindowsWords()
{
    QFETCH(QString, window);
    QFETCH(QString, holder);
    QFETCH(QString, title);
    const Register& r = reg(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    add(panel, r.first);
    // Dropped after the record is saved, so that adding it works and only the deletion runs into
    // the missing table.
    db::execDirect(t.fixture(), QStringLiteral("DROP TABLE %1").arg(holder));
    panel->list()->selectRow(0);
    p.answers = {ui::Answer::Yes};
    press(panel, "Stergere");
    // The first message is the delete question, the second the error.
    QCOMPARE(p.shown.size(), size_t(2));
    QCOMPARE(p.shown[1].text, QStringLiteral("Eroare stergere"));
    QCOMPARE(p.shown[1].title, title);
    QCOMPARE(p.shown[1].icon, ui::Icon::Critical);
    QCOMPARE(rows(t, r), 1);
}

// Shown for real, because controls get their final sizes from the layout once the window is on
// screen.
void TstRegisters::everyBoxNamedAndWindowFits()
{
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});
    QCOMPARE(testsupport::tooLarge(*w), QString());
}

// Guards against two users changing one record: the save is refused if the row has changed since
// it was loaded, and succeeds after loading it again.
void TstRegisters::aStaleLoadIsNotSavedOver()
{
    QFETCH(QString, window);
    const Keyed k = keyed(window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = open(window);
    MasterPanel* panel = w->panel();
    add(panel, record(k, "Primul"));
    panel->list()->selectRow(0);
    // Another workstation renames it meanwhile.
    const QString name = k.table == "RAgenti" || k.table == "RLucratori" ? "nume" : "denumire";
    // Goes past the window, so the panel still holds the name "Primul" it loaded. The condition
    // names only the company, which is enough as the table has one record.
    db::Query(t.fixture(), QStringLiteral("UPDATE %1 SET %2=? WHERE societate='S1'").arg(k.table, name))
        .exec({"Altul"});
    panel->setText(k.nameBox, "Al meu");
    press(panel, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(storedName(t, k, "S1", "4"), QStringLiteral("Altul"));
    // The refusal keeps the typed name in the box, while the table keeps the other user's.
    QCOMPARE(panel->textOf(k.nameBox), QStringLiteral("Al meu"));

    panel->list()->selectRow(0);  // loaded again: saved
    QCOMPARE(panel->textOf(k.nameBox), QStringLiteral("Altul"));
    panel->setText(k.nameBox, "Al meu");
    press(panel, "Salvare");
    // Still the one message from the refused save; the second save adds none.
    QCOMPARE(p.texts().size(), 1);
    QCOMPARE(storedName(t, k, "S1", "4"), QStringLiteral("Al meu"));
}
