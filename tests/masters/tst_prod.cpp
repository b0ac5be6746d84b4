// The production module: the technologies of a company, the hub window, the two price hubs and the
// workers, on the engine under test.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "core/Session.h"
#include "masters/frmLucratori.h"
#include "masters/frmManopera.h"
#include "masters/frmMateriale.h"
#include "masters/frmPROD.h"
#include "masters/frmTehnologii.h"
#include "platform/SettingsStore.h"
#include "shell/Launchers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::TestDb;
using masters::PriceKind;

// Lets a PriceKind travel through QVariant, which the test data columns and QFETCH rely on. The
// macro specializes a Qt template, so it has to stand at global scope and not inside the namespace
// below.
Q_DECLARE_METATYPE(PriceKind)

namespace {

// The financial year most rows are written for. Some expected captions spell out 2026, and 2025,
// 2027 and 2030 serve as "another year" below, so a new value here has to be carried through those
// literals too.
const QString kYear = QStringLiteral("2026");
// The expected counts of the save test add up to this number, for example 2 ticked and 12
// unticked.
const int kCatalogue = 14;  // technologies the upgrade steps put in the catalogue

// Two companies, ADMIN's production settings on the first in kYear (unless told otherwise), and
// ADMIN's session.
void prepare(TestDb& t, bool settingsRow = true)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    // Leaving this row out is how a test gets a user without a company, whose windows fall back to
    // the current calendar year. The row is read when a window loads, so a test may still change
    // it after prepare() and before Form_Load().
    if (settingsRow)
        db::Query(f, "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", kYear, "S1"});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
}

// Inserts a row and never updates one. In the tests "D" stands for a ticked technology and "N" for
// an unticked one.
void mark(TestDb& t, const QString& company, const QString& year, const QString& technology, const QString& used)
{
    db::Query(t.fixture(), "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)")
        .exec({company, year, technology, used});
}

// technology -> folosit, of one company and year.
QMap<QString, QString> stored(TestDb& t, const QString& company = "S1", const QString& year = kYear)
{
    db::Query q(t.fixture(), "SELECT tehnologie, folosit FROM RSocietati_tehnologii WHERE societate=? AND ex_fin=?");
    q.exec({company, year});
    // Names and flags are trimmed so that padded column values still equal the literals in the
    // tests. Being a map, it folds two rows of one technology into one entry, so counts taken from
    // it are counts of distinct names.
    QMap<QString, QString> out;
    while (q.next()) out.insert(q.text(0).trimmed(), q.text(1).trimmed());
    return out;
}

int count(const QMap<QString, QString>& rows, const QString& flag)
{
    int n = 0;
    // The comparison yields 0 or 1, so the sum is the number of rows carrying exactly this flag.
    for (const QString& v : rows) n += v == flag;
    return n;
}

// Gives null for a name that is not in the list. The callers use the result straight away, so the
// names in the test steps must match list entries letter for letter.
QTreeWidgetItem* item(frmTehnologii& w, const QString& name)
{
    const auto found = w.findChild<QTreeWidget*>("LVTeh")->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Reads the marks through the window's marks(), the same list a save is given, and keeps their
// order. Expected lists must therefore be written in that order, as in "Plotter", "Taiere".
QStringList ticked(frmTehnologii& w)
{
    QStringList out;
    for (const auto& m : w.marks())
        if (m.used) out << m.name;
    return out;
}

// Makes a statement of the kind on the technologies of a company fail where the condition holds,
// the way a lost connection or a refused value would.
void failOn(TestDb& t, const QString& event, const QString& condition)
{
    // The condition may use NEW for an INSERT and OLD for a DELETE. The event is part of the
    // trigger's name, so a database takes one such trigger per event.
    QSqlDatabase f = t.fixture();
    if (t.engine() == db::Engine::Sqlite) {
        // SQLite accepts the failing statement inside the trigger itself. ABORT undoes the current
        // statement only and leaves the transaction open, so earlier statements disappear only if
        // the caller rolls back.
        db::execDirect(f, QString("CREATE TRIGGER stop_%1 BEFORE %1 ON RSocietati_tehnologii WHEN (%2) "
                                  "BEGIN SELECT RAISE(ABORT, 'stop'); END")
                              .arg(event, condition));
    } else {
        // PostgreSQL triggers can only call a function, so the exception goes into one first, and
        // the trigger created next refers to it by the same stop_ name.
        db::execDirect(f, QString("CREATE FUNCTION stop_%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'stop'; "
                                  "END $$ LANGUAGE plpgsql")
                              .arg(event));
        // FOR EACH ROW is required because the condition looks at OLD or NEW, which a
        // statement-level trigger's WHEN cannot refer to.
        db::execDirect(f, QString("CREATE TRIGGER stop_%1 BEFORE %1 ON RSocietati_tehnologii FOR EACH ROW "
                                  "WHEN (%2) EXECUTE FUNCTION stop_%1()")
                              .arg(event, condition));
    }
}

QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// False both for a name that is missing and for one that is listed but greyed. A test that means
// "greyed" has to check findText() as well. The cast counts on the box using a QStandardItemModel,
// which is QComboBox's default.
bool offered(QComboBox* box, const QString& name)
{
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    const int i = box->findText(name);
    return i >= 0 && model->item(i)->isEnabled();
}

// The hub comes back unloaded: the caller still has to call Form_Load(), after the database rows
// and launchers it depends on are in place.
std::unique_ptr<masters::PriceHub> makeHub(PriceKind kind)
{
    if (kind == PriceKind::Labour) return std::make_unique<frmManopera>();
    return std::make_unique<frmMateriale>();
}

// A common laptop screen, less a task bar and the window's title bar.
std::unique_ptr<QWidget> loaded(const QString& window)
{
    // Form_Load() is called while the pointer still has the window's own type, because the QWidget
    // handed back has no such method.
    if (window == "frmTehnologii") {
        auto w = std::make_unique<frmTehnologii>();
        w->Form_Load();
        return w;
    }
    if (window == "frmManopera" || window == "frmMateriale") {
        auto w = makeHub(window == "frmManopera" ? PriceKind::Labour : PriceKind::Material);
        w->Form_Load();
        return w;
    }
    if (window == "frmPROD") {
        auto w = std::make_unique<frmPROD>();
        w->Form_Load();
        return w;
    }
    // Any name not matched above ends here, so a misspelt name in a data row would test the
    // workers window instead of failing.
    auto w = std::make_unique<frmLucratori>();
    w->Form_Load();
    return w;
}

// Finds a window the test did not create itself, by its class. Hidden windows count as well, so
// callers check isVisible() separately, and a window left over from an earlier test would be found
// too.
template <typename W>
W* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w)) return found;
    return nullptr;
}

}  // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, or once if there
// is none, and calls init() before each of those runs. The tests share the process-wide Module1
// state and the launcher table, which is why both are reset there.
class TstProd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        // The tests change the current user, company and year in Module1, and windows read them
        // back. A value left from one row would decide what the next one opens on.
        Module1::resetSession();
        // Launchers set by a test capture its local variables by reference, so none may still be
        // registered when those variables are gone.
        launchers::clear();
    }

    void technologiesOpen_data();
    void technologiesOpen();
    void technologiesSavedOnlyBySave_data();
    void technologiesSavedOnlyBySave();
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
    void savedForTheYearTheyWereReadFor();

    void hubOffersTheCompanysTechnologies_data();
    void hubOffersTheCompanysTechnologies();
    void hubChoiceOpensTheEditor_data();
    void hubChoiceOpensTheEditor();
    void hubFollowsTheSettingsYear_data();
    void hubFollowsTheSettingsYear();

    void companyChosenByItsEntry_data();
    void companyChosenByItsEntry();

    void prodRights_data();
    void prodRights();
    void prodOpensItsWindows();

    void everyBoxNamedAndWindowFits_data();
    void everyBoxNamedAndWindowFits();
};

void TstProd::technologiesOpen_data()
{
    QTest::addColumn<bool>("settingsRow");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("canSave");
    // Of the five marks the test stores, only the "D" rows of S1 in 2026 may appear: "Tampografie"
    // is "N", "Decalcomanie" belongs to 2025 and "Termotransfer" to S2.
    QTest::newRow("user's company and year") << true << "S1" << kYear << QStringList{"Plotter", "Taiere"} << true;
    // Without a settings row, the year under way: the year the settings dialog proposes.
    QTest::newRow("no settings row: used to save under an empty company code, in 2006")
        << false << "" << QString::number(QDate::currentDate().year()) << QStringList{} << false;
}

void TstProd::technologiesOpen()
{
    QFETCH(bool, settingsRow);
    QFETCH(QString, company);
    QFETCH(QString, year);
    QFETCH(QStringList, ticked);
    QFETCH(bool, canSave);
    TestDb t;
    prepare(t, settingsRow);
    mark(t, "S1", kYear, "Taiere", "D");
    mark(t, "S1", kYear, "Plotter", "D");  // no sheet behind it, listed all the same
    mark(t, "S1", kYear, "Tampografie", "N");
    mark(t, "S1", "2025", "Decalcomanie", "D");
    mark(t, "S2", kYear, "Termotransfer", "D");
    ScriptedPrompter p;
    frmTehnologii w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("tehnologii"));
    // The runs of 20 and 50 blanks are part of the comparison, so changing the spacing of the
    // caption breaks this check.
    QCOMPARE(w.windowTitle(), "PARAMETRI" + QString(20, ' ') + "Tehnologii" + QString(50, ' ') +
                                  "Exercitiul financiar " + year);
    QCOMPARE(w.findChild<QLineEdit*>("TxtSoc")->text(), company);
    // The whole catalogue is listed, whatever rows the company has; the stored rows only decide
    // which entries are ticked.
    QCOMPARE(w.marks().size(), size_t(kCatalogue));
    QCOMPARE(w.marks().front().name, QStringLiteral("Acoperire cu rasina"));
    // Besides its visible name, a list entry carries a second string under Qt::UserRole, here
    // "LTaiere" for "Taiere".
    QCOMPARE(item(w, "Taiere")->data(0, Qt::UserRole).toString(), QStringLiteral("LTaiere"));
    // The :: is needed because the fetched column of the same name hides the helper function.
    QCOMPARE(::ticked(w), ticked);
    QCOMPARE(w.findChild<QAction*>("Salvare")->isEnabled(), canSave);
    QVERIFY(p.shown.empty());

    if (!canSave) {
        // Even reached past the disabled button, the rule writes nothing without a company.
        QVERIFY_THROWS_EXCEPTION(values::Refused, masters::saveCompanyTechnologies(w.listedScope(), w.marks()));
        QVERIFY(stored(t, "", year).isEmpty());
    }
}

void TstProd::technologiesSavedOnlyBySave_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("unused");
    QTest::addColumn<QString>("taiere");  // its row after the steps
    // The test starts with "Taiere" ticked. Ticking "Tipar offset" makes 2, and the other 12 of
    // the 14 are stored as "N".
    QTest::newRow("tick one and save") << QStringList{"tick Tipar offset", "Salvare"} << 2 << 12 << "D";
    QTest::newRow("untick one and save") << QStringList{"untick Taiere", "Salvare"} << 0 << 14 << "N";
    QTest::newRow("all and save") << QStringList{"Toate", "Salvare"} << 14 << 0 << "D";
    QTest::newRow("none and save") << QStringList{"Nici una", "Salvare"} << 0 << 14 << "N";
    // Without a save only the row the test itself inserted is there, still "D", so the counts are
    // 1 and 0 and not 13 and 1.
    QTest::newRow("marks without save write nothing") << QStringList{"Toate", "untick Taiere"} << 1 << 0 << "D";
    QTest::newRow("other toolbar buttons: used to save")
        << QStringList{"Nici una", "Stergere", "Adaugare", "Afisare", "Imprimare", "Calculator"} << 1 << 0 << "D";
    // The unticking is lost when the company changes. Coming back to S1 reads its stored marks
    // again, so the save writes "Taiere" as "D" and the other 13 as "N".
    QTest::newRow("another company chosen: marks discarded")
        << QStringList{"Nici una", "company A doua SRL", "Salvare"} << 1 << 13 << "D";
}

void TstProd::technologiesSavedOnlyBySave()
{
    QFETCH(QStringList, steps);
    QFETCH(int, used);
    QFETCH(int, unused);
    QFETCH(QString, taiere);
    TestDb t;
    prepare(t);
    mark(t, "S1", kYear, "Taiere", "D");
    mark(t, "S1", kYear, "Tiparire", "D");  // a name the catalogue no longer has
    mark(t, "S1", "2025", "Taiere", "N");
    mark(t, "S2", kYear, "Taiere", "N");
    // A save that deleted the rows to write them again fails here; one that changes them in place does not.
    failOn(t, "DELETE", "OLD.tehnologie <> 'Tiparire'");
    ScriptedPrompter p;
    frmTehnologii w;
    w.Form_Load();
    // Each step is a small command: a prefix followed by a name, one of the two radio buttons, or
    // else the object name of a toolbar action, which is triggered.
    for (const QString& step : steps) {
        // mid(5) cuts off "tick " and mid(7) below cuts off "untick ", so "untick Taiere" leaves
        // "Taiere".
        if (step.startsWith("tick ")) item(w, step.mid(5))->setCheckState(0, Qt::Checked);
        else if (step.startsWith("untick ")) item(w, step.mid(7))->setCheckState(0, Qt::Unchecked);
        else if (step == "Toate") w.findChild<QRadioButton*>("OptTeh_0")->click();
        else if (step == "Nici una") w.findChild<QRadioButton*>("OptTeh_1")->click();
        else if (step.startsWith("company ")) {
            auto* box = w.findChild<QComboBox*>("CmbSoc");
            box->setCurrentIndex(box->findText(step.mid(8)));
            // setCurrentIndex() alone does not emit activated(), which Qt sends only for a choice
            // made by the user, so the test emits it to play that choice.
            emit box->activated(box->currentIndex());
            QCOMPARE(w.findChild<QLineEdit*>("TxtSoc")->text(), QStringLiteral("S2"));
            // S2 has a single row, "Taiere" with "N", so nothing may be ticked while it is shown.
            QCOMPARE(::ticked(w), QStringList{});
            box->setCurrentIndex(box->findText("Prima SRL"));
            emit box->activated(box->currentIndex());
        } else
            w.findChild<QAction*>(step)->trigger();
    }
    // A save stopped by the DELETE trigger would show up here as a message, and its text is
    // printed with the failure.
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const bool saved = steps.contains("Salvare");
    // "Tiparire" is taken out of this copy before the counting, so the expected numbers cover
    // catalogue names only. remove() returns 1 if the row was still there, which must be the case
    // exactly when no save ran.
    QMap<QString, QString> rows = stored(t);
    // A save leaves one row per listed technology and no other.
    QCOMPARE(rows.remove("Tiparire") == 1, !saved);
    QCOMPARE(rows.value("Taiere"), taiere);
    QCOMPARE(count(rows, "D"), used);
    QCOMPARE(count(rows, "N"), unused);
    if (saved) QCOMPARE(::ticked(w).size(), used);  // the list shows what was stored
    // The rows of the other year and the other company differ from S1's in their flag, so a save
    // with too wide a condition would change them or add to them.
    QCOMPARE(stored(t, "S1", "2025"), (QMap<QString, QString>{{"Taiere", "N"}}));
    QCOMPARE(stored(t, "S2"), (QMap<QString, QString>{{"Taiere", "N"}}));
}

void TstProd::failedSaveStoresNothing_data()
{
    QTest::addColumn<QString>("failing");
    // The statements used to run one by one: those before the failure stayed written.
    QTest::newRow("insert of the last technology: used to keep the earlier ones") << "Tipar offset";
    QTest::newRow("insert of the first technology") << "Acoperire cu rasina";
}

void TstProd::failedSaveStoresNothing()
{
    QFETCH(QString, failing);
    TestDb t;
    prepare(t);
    // The row starts as "N" while the click on "Toate" ticks it. If the save kept any of its work
    // after the failure, this row would have turned to "D" or further rows would have appeared.
    mark(t, "S1", kYear, "Taiere", "N");
    // Neither of the two failing names has a row yet, so the save has to insert it and runs into
    // the trigger. "Taiere" already has a row and can be changed without one.
    failOn(t, "INSERT", QString("NEW.tehnologie = '%1'").arg(failing));
    ScriptedPrompter p;
    frmTehnologii w;
    w.Form_Load();
    w.findChild<QRadioButton*>("OptTeh_0")->click();
    w.findChild<QAction*>("Salvare")->trigger();
    QCOMPARE(p.texts(), QStringList{"Eroare salvare"});
    QCOMPARE(p.shown.back().title, QStringLiteral("PROD Eroare"));
    QCOMPARE(p.shown.back().icon, ui::Icon::Critical);
    QCOMPARE(stored(t), (QMap<QString, QString>{{"Taiere", "N"}}));
    QCOMPARE(::ticked(w).size(), kCatalogue);  // the marks stay for another try
}

void TstProd::savedForTheYearTheyWereReadFor()
{
    TestDb t;
    prepare(t);
    mark(t, "S1", kYear, "Taiere", "D");
    ScriptedPrompter p;
    frmTehnologii w;
    w.Form_Load();
    // The handler stands in for the user in the modal dialog: it does what the dialog would do and
    // returns the dialog's result.
    p.modalHandlers.push_back([](QDialog&) {
        Module1::Ex_fin_curent = "2027";  // what the settings dialog's OK does
        return int(QDialog::Accepted);
    });
    w.findChild<QAction*>("Setari")->trigger();
    QCOMPARE(p.modals, QStringList{"frmPSetari"});
    Module1::Societate_curenta = "S2";  // and another window chose a company meanwhile
    // The window was loaded before the year and company changed, and this tick is added to the
    // marks read then. Together with "Taiere" it makes the 2 rows expected under S1 and 2026.
    item(w, "Tampografie")->setCheckState(0, Qt::Checked);
    w.findChild<QAction*>("Salvare")->trigger();
    // The marks shown were read for 2026: they used to be written under 2027.
    QVERIFY(w.windowTitle().endsWith("Exercitiul financiar 2026"));
    QCOMPARE(count(stored(t), "D"), 2);
    QVERIFY(stored(t, "S1", "2027").isEmpty());
    QVERIFY(stored(t, "S2", kYear).isEmpty());
}

void TstProd::hubOffersTheCompanysTechnologies_data()
{
    QTest::addColumn<PriceKind>("kind");
    QTest::addColumn<bool>("settingsRow");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QStringList>("technologies");
    QTest::addColumn<QStringList>("ofS2");
    const QString labour = "PARAMETRI" + QString(30, ' ') + "Manopera tehnologii" + QString(30, ' ');
    const QString material = "PARAMETRI" + QString(50, ' ') + "Materiale" + QString(50, ' ');
    // Five technologies are marked "D" for S1. "Intermediere" is offered by neither hub, which
    // leaves four for labour; the material hub also leaves out "Decalcomanie" and "Tampografie",
    // which leaves two. The expected lists are in alphabetical order, unlike the order the rows
    // are inserted in.
    QTest::newRow("labour") << PriceKind::Labour << true << labour + "Exercitiul financiar 2026" << "Manopera"
                            << QStringList{"Decalcomanie", "Plotter", "Tampografie", "Tipar offset"}
                            << QStringList{"Taiere"};
    QTest::newRow("material") << PriceKind::Material << true << material + "Exercitiul financiar 2026" << "Materiale"
                              << QStringList{"Plotter", "Tipar offset"} << QStringList{};
    // Without a settings row, the year under way: the year the settings dialog proposes.
    QTest::newRow("labour, no settings row: used to be 2006")
        << PriceKind::Labour << false << labour + "Exercitiul financiar " + QString::number(QDate::currentDate().year())
                                             << "Manopera" << QStringList{} << QStringList{"Taiere"};
}

void TstProd::hubOffersTheCompanysTechnologies()
{
    QFETCH(PriceKind, kind);
    QFETCH(bool, settingsRow);
    QFETCH(QString, caption);
    QFETCH(QString, mark);
    QFETCH(QStringList, technologies);
    QFETCH(QStringList, ofS2);
    TestDb t;
    prepare(t, settingsRow);
    // ::mark is the helper; the plain name is hidden by the fetched column.
    for (const char* used : {"Tipar offset", "Tampografie", "Intermediere", "Plotter", "Decalcomanie"})
        ::mark(t, "S1", kYear, used, "D");
    ::mark(t, "S1", kYear, "Tipar digital", "N");
    ::mark(t, "S1", "2025", "Diverse obiecte", "D");
    ::mark(t, "S2", kYear, "Taiere", "D");
    const QString thisYear = QString::number(QDate::currentDate().year());
    // Without a settings row the hub works in the current calendar year, so S2 needs its mark
    // there as well. The test on the year keeps the same row from being inserted twice when the
    // current year is 2026.
    if (thisYear != kYear) ::mark(t, "S2", thisYear, "Taiere", "D");
    ScriptedPrompter p;
    auto hub = makeHub(kind);
    hub->Form_Load();
    QCOMPARE(hub->windowTitle(), caption);
    QCOMPARE(Module1::Forma_curenta, mark);
    auto* CmbTeh = hub->findChild<QComboBox*>("CmbTeh");
    QCOMPARE(items(CmbTeh), technologies);
    // No technology is preselected, so loading the hub cannot be taken for a choice that opens an
    // editor.
    QCOMPARE(CmbTeh->currentIndex(), -1);
    QCOMPARE(hub->findChild<QLineEdit*>("TxtSoc")->text(), QString(settingsRow ? "S1" : ""));

    auto* CmbSoc = hub->findChild<QComboBox*>("CmbSoc");
    CmbSoc->setCurrentIndex(CmbSoc->findText("A doua SRL"));
    emit CmbSoc->activated(CmbSoc->currentIndex());
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S2"));
    QCOMPARE(hub->findChild<QLineEdit*>("TxtSoc")->text(), QStringLiteral("S2"));
    QCOMPARE(items(CmbTeh), ofS2);
    // The box stays enabled even when the list is empty, as it is for S2 in the material hub.
    QVERIFY(CmbTeh->isEnabled());
    QVERIFY(p.shown.empty());
}

void TstProd::hubChoiceOpensTheEditor_data()
{
    QTest::addColumn<PriceKind>("kind");
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QString>("editor");  // "" when the choice opens nothing
    QTest::newRow("labour, offset") << PriceKind::Labour << "Tipar offset" << "frmManopera_TIP";
    QTest::newRow("labour, manual screen printing") << PriceKind::Labour << "Serigrafie man./semiaut."
                                                    << "frmManopera_SERm";
    QTest::newRow("material, offset") << PriceKind::Material << "Tipar offset" << "frmMateriale_TIP";
    QTest::newRow("material, manual screen printing") << PriceKind::Material << "Serigrafie man./semiaut."
                                                      << "frmMateriale_SERm";
    // Both cases without an editor are greyed for different reasons: the test registers no
    // launcher for the decal editor, and "Plotter" has none to register.
    QTest::newRow("labour, editor not there yet") << PriceKind::Labour << "Decalcomanie" << "";
    QTest::newRow("labour, no editor at all") << PriceKind::Labour << "Plotter" << "";
    QTest::newRow("material, no editor at all") << PriceKind::Material << "Plotter" << "";
}

void TstProd::hubChoiceOpensTheEditor()
{
    QFETCH(PriceKind, kind);
    QFETCH(QString, technology);
    QFETCH(QString, editor);
    TestDb t;
    prepare(t);
    for (const char* used : {"Tipar offset", "Serigrafie man./semiaut.", "Decalcomanie", "Plotter"})
        mark(t, "S1", kYear, used, "D");
    QStringList opened;
    QString openedOn;
    // Every editor but the decal one has come.
    for (const char* window : {"frmManopera_TIP", "frmManopera_SERm", "frmMateriale_TIP", "frmMateriale_SERm",
                               "frmMateriale_OBI", "frmManopera_OBI"})
        launchers::set(window, [&, name = QString(window)](QWidget*) {
            opened << name;
            // Notes the working company and year at the moment of launch, since that is the state
            // an editor would find when it opens.
            openedOn = Module1::Societate_curenta + "/" + Module1::Ex_fin_curent;
        });
    ScriptedPrompter p;
    auto hub = makeHub(kind);
    hub->Form_Load();
    auto* CmbTeh = hub->findChild<QComboBox*>("CmbTeh");
    // A technology without an editor must still be listed, only greyed. offered() alone could not
    // tell the two apart.
    QVERIFY(CmbTeh->findText(technology) >= 0);
    QCOMPARE(offered(CmbTeh, technology), !editor.isEmpty());

    // Another window moved the working company and year since the hub chose its own.
    Module1::Societate_curenta = "S2";
    // The hub has to put its own company and year back before it launches an editor, so "S1/2026"
    // is expected and not "S2/2030".
    Module1::Ex_fin_curent = "2030";
    CmbTeh->setCurrentIndex(CmbTeh->findText(technology));
    // Emitting the signal directly also reaches greyed entries, which a user could not pick. Even
    // then nothing may open.
    emit CmbTeh->activated(CmbTeh->currentIndex());
    QCOMPARE(opened, editor.isEmpty() ? QStringList{} : QStringList{editor});
    if (!editor.isEmpty())  // it used to open on what the other window chose
        QCOMPARE(openedOn, "S1/" + kYear);
    emit CmbTeh->activated(CmbTeh->currentIndex());  // the same choice again opens it again
    QCOMPARE(opened.size(), editor.isEmpty() ? 0 : 2);
    QVERIFY(p.shown.empty());
}

void TstProd::hubFollowsTheSettingsYear_data()
{
    QTest::addColumn<PriceKind>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("year");
    QTest::newRow("labour, new year: its editors used to open on it while the list showed the old one")
        << PriceKind::Labour << int(QDialog::Accepted) << "2027";
    QTest::newRow("material, new year") << PriceKind::Material << int(QDialog::Accepted) << "2027";
    QTest::newRow("labour, dialog cancelled") << PriceKind::Labour << int(QDialog::Rejected) << kYear;
}

void TstProd::hubFollowsTheSettingsYear()
{
    QFETCH(PriceKind, kind);
    QFETCH(int, answer);
    QFETCH(QString, year);
    TestDb t;
    prepare(t);
    // One technology per year, so the single entry in the list shows which year the hub has read.
    mark(t, "S1", kYear, "Tipar offset", "D");
    mark(t, "S1", "2027", "Tipar digital", "D");
    QString openedOn;
    // Editors are registered for both technologies and both kinds. The hub therefore has one to
    // open whichever year it ends up on, and only the recorded year decides the result.
    for (const char* window : {"frmManopera_TIP", "frmManopera_TIPd", "frmMateriale_TIP", "frmMateriale_TIPd"})
        launchers::set(window, [&](QWidget*) { openedOn = Module1::Ex_fin_curent; });
    ScriptedPrompter p;
    auto hub = makeHub(kind);
    hub->Form_Load();
    p.modalHandlers.push_back([answer](QDialog&) {
        // Only an accepted dialog changes the year, so the cancelled row expects the caption, the
        // list and the editor to stay on 2026.
        if (answer == QDialog::Accepted) Module1::Ex_fin_curent = "2027";
        return answer;
    });
    hub->findChild<QAction*>("Setari")->trigger();
    QCOMPARE(p.modals, QStringList{"frmPSetari"});
    QVERIFY(hub->windowTitle().endsWith("Exercitiul financiar " + year));
    auto* CmbTeh = hub->findChild<QComboBox*>("CmbTeh");
    QCOMPARE(items(CmbTeh), QStringList{year == kYear ? "Tipar offset" : "Tipar digital"});
    CmbTeh->setCurrentIndex(0);
    emit CmbTeh->activated(0);
    QCOMPARE(openedOn, year);
}

void TstProd::companyChosenByItsEntry_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("technologies") << "frmTehnologii";
    QTest::newRow("labour hub") << "frmManopera";
    QTest::newRow("material hub") << "frmMateriale";
}

void TstProd::companyChosenByItsEntry()
{
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    // Two companies of one name: the user tells them apart by the code shown beside the box.
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S3", "A doua SRL"});
    // prepare() has put ADMIN on S1. The move to S3 has to happen before the window is loaded
    // below, which is when the user's company is read.
    db::Query(f, "UPDATE PSetari SET societate=? WHERE utiliz=?").exec({"S3", "ADMIN"});
    // The two companies of one name get different technologies, so the list shows which of them
    // was read.
    mark(t, "S2", kYear, "Tipar digital", "D");
    mark(t, "S3", kYear, "Tipar offset", "D");
    ScriptedPrompter p;
    auto w = loaded(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* box = w->findChild<QComboBox*>("CmbSoc");
    auto* code = w->findChild<QLineEdit*>("TxtSoc");
    // Gives one way to ask any of the three windows for its technologies: the ticked ones in the
    // technologies window, the offered ones in a hub.
    auto technologies = [&] {
        if (auto* sheet = qobject_cast<frmTehnologii*>(w.get())) return ticked(*sheet);
        return items(w->findChild<QComboBox*>("CmbTeh"));
    };

    // Opened on the user's company, not on the first company of its name.
    QCOMPARE(box->currentText(), QStringLiteral("A doua SRL"));
    QCOMPARE(code->text(), QStringLiteral("S3"));
    QCOMPARE(technologies(), QStringList{"Tipar offset"});

    int other = -1;
    // findText() would return only the first entry of that name, so the loop looks for the one
    // that is not current.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == "A doua SRL" && i != box->currentIndex()) other = i;
    QVERIFY(other >= 0);
    box->setCurrentIndex(other);
    emit box->activated(other);
    QCOMPARE(code->text(), QStringLiteral("S2"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S2"));
    QCOMPARE(technologies(), QStringList{"Tipar digital"});
    // The code shown beside the box and the scope the window works with are separate values, so
    // both are checked. For a hub the next line does the same.
    if (auto* sheet = qobject_cast<frmTehnologii*>(w.get())) QCOMPARE(sheet->listedScope().company, QStringLiteral("S2"));
    if (auto* hub = qobject_cast<masters::PriceHub*>(w.get())) QCOMPARE(hub->scope().company, QStringLiteral("S2"));
    QVERIFY(p.shown.empty());
}

void TstProd::prodRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("code");  // "" for no rights row
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("why");   // what the window tells of its greyed buttons
    QTest::newRow("ADMIN without a row") << "ADMIN" << "" << true << "";
    QTest::newRow("supervisor") << "ION" << "S" << true << "";
    QTest::newRow("agent") << "ION" << "A" << true << "";
    // Only the first half of the message is kept here; the test adds the part naming the greyed
    // buttons.
    QTest::newRow("designer") << "ION" << "D" << false << "Utilizatorul ION are drepturile \"D - Designer\"";
    QTest::newRow("production") << "ION" << "P" << false << "Utilizatorul ION are drepturile \"P - Productie\"";
    QTest::newRow("no row: used to get every button")
        << "ION" << "" << false << "Utilizatorul ION nu are drepturi atribuite in \"Administrare utilizatori\"";
    // A known code is shown with its name, as in "D - Designer", while an unknown one is shown
    // alone.
    QTest::newRow("unknown code: used to get every button")
        << "ION" << "X" << false << "Utilizatorul ION are drepturile \"X\"";
}

void TstProd::prodRights()
{
    QFETCH(QString, user);
    QFETCH(QString, code);
    QFETCH(bool, allowed);
    QFETCH(QString, why);
    TestDb t;
    prepare(t);
    // An empty code removes whatever rights row the user has, so "no row" holds for ADMIN as well,
    // who is allowed everything all the same.
    if (!code.isEmpty()) t.addRights(user, code);
    else db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz=?").exec({user});
    // The printers are stored before the window loads, because the load is what copies them into
    // Module1, where they are checked below.
    settings::write("ImprimP", "Laser portret");
    settings::write("ImprimL", "Laser vedere");
    Module1::Utilizator_curent = user;
    ScriptedPrompter p;
    frmPROD w;
    w.Form_Load();
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("PROD"));
    QCOMPARE(w.windowTitle(), "PARAMETRI" + QString(22, ' ') + "Parametri pentru calculul comenzilor ");
    QCOMPARE(Module1::Imprimanta_portret, QStringLiteral("Laser portret"));
    QCOMPARE(Module1::Imprimanta_vedere, QStringLiteral("Laser vedere"));
    for (const char* name : {"CmdManopera", "CmdMateriale", "CmdEchipamente"})
        QVERIFY2(w.findChild<QPushButton*>(name)->isEnabled() == allowed, name);
    // The technologies button does not depend on the user's rights, and the message about greyed
    // buttons does not name it.
    QVERIFY(w.findChild<QPushButton*>("CmdTehnologii")->isEnabled());
    // The window is never shown in this test, so isVisible() would be false for all its buttons.
    // isHidden() tells whether this one was hidden on purpose.
    QVERIFY(w.findChild<QPushButton*>("CmdComisioane")->isHidden());
    if (allowed)
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    else
        QCOMPARE(p.texts(), QStringList{why + "; de aceea nu poate folosi in aceasta fereastra: \"Manopere\", "
                                              "\"Echipamente\", \"Materiale\"."});
}

void TstProd::prodOpensItsWindows()
{
    TestDb t;
    prepare(t);
    mark(t, "S1", kYear, "Tipar offset", "D");
    int equipment = 0;
    launchers::set("frmEchipamente", [&](QWidget*) { ++equipment; });
    ScriptedPrompter p;
    frmPROD w;
    w.Form_Load();

    // The modal ones go through the prompter: the technologies opened on the user's company.
    QString listed;
    // The cast is right only for the technologies window, so the click on its button has to be the
    // first thing that opens a modal dialog.
    p.modalHandlers.push_back([&](QDialog& d) {
        listed = static_cast<frmTehnologii&>(d).listedScope().company;
        return int(QDialog::Rejected);
    });
    w.findChild<QPushButton*>("CmdTehnologii")->click();
    w.findChild<QAction*>("Setari")->trigger();
    w.findChild<QAction*>("Despre")->trigger();
    // The extra parentheses keep the macro from taking the commas inside the braces as separate
    // arguments.
    QCOMPARE(p.modals, (QStringList{"frmTehnologii", "frmPSetari", "frmDespre"}));
    QCOMPARE(listed, QStringLiteral("S1"));

    w.findChild<QPushButton*>("CmdEchipamente")->click();
    QCOMPARE(equipment, 1);

    // The hubs are modeless and single: a second click brings the open one forward unreloaded.
    w.findChild<QPushButton*>("CmdManopera")->click();
    auto* labour = openWindow<frmManopera>();
    QVERIFY(labour && labour->isVisible());
    auto* CmbSoc = labour->findChild<QComboBox*>("CmbSoc");
    // Moving the open hub to S2 makes a reload visible: loading again would bring it back to the
    // user's company, S1.
    CmbSoc->setCurrentIndex(CmbSoc->findText("A doua SRL"));
    emit CmbSoc->activated(CmbSoc->currentIndex());
    w.findChild<QPushButton*>("CmdManopera")->click();
    QCOMPARE(openWindow<frmManopera>(), labour);
    QCOMPARE(labour->scope().company, QStringLiteral("S2"));

    w.findChild<QPushButton*>("CmdMateriale")->click();
    auto* material = openWindow<frmMateriale>();
    QVERIFY(material && material->isVisible());
    // The only mark belongs to S1, so finding it shows that a newly opened hub starts on the
    // user's company, although the labour hub has been moved to S2.
    QCOMPARE(items(material->findChild<QComboBox*>("CmbTeh")), QStringList{"Tipar offset"});
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Materiale"));
    QVERIFY(p.shown.empty());
    // The test deletes the hubs itself so that openWindow() cannot find them later. This is
    // correct even if the main window were their parent, since a deleted child leaves its parent's
    // list.
    delete labour;
    delete material;
}

void TstProd::everyBoxNamedAndWindowFits_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("technologies: company box without its label") << "frmTehnologii";
    QTest::newRow("labour hub: company and technology boxes without labels") << "frmManopera";
    QTest::newRow("material hub") << "frmMateriale";
    QTest::newRow("production hub") << "frmPROD";
    QTest::newRow("workers: the level code box had no label") << "frmLucratori";
}

void TstProd::everyBoxNamedAndWindowFits()
{
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    auto w = loaded(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList unnamed = testsupport::unnamedControls(*w);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // An empty string means the window fits; otherwise the returned text appears in the failure
    // output.
    QCOMPARE(testsupport::tooLarge(*w), QString());
    QVERIFY(p.shown.empty());
}

// Supplies main() with the QApplication the widgets need. The .moc include that follows is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstProd)
#include "tst_prod.moc"
