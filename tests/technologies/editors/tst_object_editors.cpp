// The object editors worked as a user works them, on the engine under test: the catalogue's
// objects added, changed and deleted with their rows of both kinds, price rows saved into the grid
// of their object's stored kind, the agency discount; what is refused; the material price of an
// object picked, the only column that editor writes.

#include "EditorTesting.h"
#include "PlanCheck.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Db.h"
#include "values/Values.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/frmManopera_OBI.h"
#include "technologies/editors/MaterialEditor.h"
#include "technologies/editors/ObjectEditors.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using testsupport::TestDb;
using Fields = QList<QPair<QString, QString>>;  // box, text, in the order typed

namespace {

using namespace editortest;

// The column order fixes the strings compared below: "01|Pix|S|0.4" is code, name, kind and
// material price. Kind S is priced from PMan_obi_simplu, kind C from PMan_obi_culori.
const QStringList kObject{"obi", "denumire", "man_tip", "pret"};
const QStringList kSimple{"obi", "cantitate", "pret"};
const QStringList kColours{"obi", "cantitate", "cul1", "cul2", "cul3", "cul4", "cul5"};
const QString kNull = QStringLiteral("Informatii nule, nu se poate face salvarea!");
// One message serves both clashes, so the rows of refused_data that repeat a code and those that
// repeat a name expect the same text.
const QString kTaken = QStringLiteral("Exista deja un obiect cu acest cod sau aceasta denumire!");

// S1's pens on a simple grid of 100 and 500 pieces, with a colour row left from an earlier kind;
// mugs by colours; S2's own pens.
void putCatalogue(TestDb& t)
{
    // The first entry names std::tuple and so fixes the element type; the braced entries after it
    // are converted to that type. S2's 01 has the code and name of S1's, with a price of 9 to tell
    // them apart.
    for (const auto& [company, code, name, kind, price] :
         {std::tuple{"S1", "01", "Pix", "S", 0.4}, {"S1", "02", "Cana", "C", 0.0}, {"S2", "01", "Pix", "S", 9.0}})
        put(t, "PMan_obi_obi", {{"societate", company}, {"ex_fin", kYear}, {"obi", code}, {"denumire", name},
                                {"man_tip", kind}, {"pret", price}});
    // 500 goes in before 100, so the lists expected below, 100 first, show an order by quantity
    // and not by insertion.
    for (const auto& [quantity, price] : {std::pair{500, 1.5}, {100, 2.0}})
        put(t, "PMan_obi_simplu", {{"societate", "S1"}, {"ex_fin", kYear}, {"obi", "01"}, {"cantitate", quantity},
                                   {"pret", price}});
    // Object 01 is of kind S and still gets a colour row: it must stay out of sight until the kind
    // is changed to C, and must go when the object is deleted.
    for (const char* code : {"01", "02"}) {
        QVariantMap row{{"societate", "S1"}, {"ex_fin", kYear}, {"obi", code}, {"cantitate", 100}};
        // The five prices differ, 1.25 for cul1 up to 5.25 for cul5, so two columns swapped by the
        // editor would show.
        for (int i = 1; i <= 5; ++i) row.insert(QStringLiteral("cul%1").arg(i), i + 0.25);
        put(t, "PMan_obi_culori", row);
    }
}

// A snapshot of the four tables the editor can write, as one list. Taken before and after a
// refused key, it shows a change in whichever table it happens, not just in the one the key was
// meant for.
QStringList everything(TestDb& t)
{
    return stored(t, "PMan_obi_obi", kObject) + stored(t, "PMan_obi_simplu", kSimple) +
           stored(t, "PMan_obi_culori", kColours) + stored(t, "PMan_obi_supliment", {"agentie_discount"});
}

// Looks the control up as a plain QWidget, so the same call serves the text boxes and the radio
// buttons. The name must be that of an existing child, since the pointer is used at once; a
// control inside a disabled frame counts as disabled.
bool enabled(QWidget& w, const char* name)
{
    return w.findChild<QWidget*>(QLatin1String(name))->isEnabled();
}

}  // namespace

class TstObjectEditors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init() { Module1::resetSession(); launchers::clear(); }

    void objectsAndTheirRows();
    void refused_data();
    void refused();
    void materialPrice();
    void namedAndFit();
    void bothFramesTakeTypingWhateverIsChosen();
};

// A single run in which each part builds on the rows left by the one before: 01 goes from kind S
// to C, gets and loses colour rows, and is then deleted with the rest. The lists are compared next
// to the tables, so an editor that stores rightly but does not refresh fails too.
void TstObjectEditors::objectsAndTheirRows()
{
    TestDb t;
    prepare(t);
    putCatalogue(t);
    ScriptedPrompter p;
    // Declared after the catalogue is put in and before the editor is built, so the statements of
    // Form_Load are recorded as well; they are examined at the end of the test.
    Statements sent;
    frmManopera_OBI w(kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_OBI"));
    QTableView* objects = list(w, "LVObi");
    QTableView* simple = list(w, "LVObiS");
    QTableView* colours = list(w, "LVObiC");
    QCOMPARE(headers(objects), (QStringList{"Cod", "Denumire", "Tabel"}));
    QCOMPARE(headers(colours), (QStringList{"Cantitate", "1 cul.", "2 cul.", "3 cul.", "4 cul.", "4+4 cul."}));
    QCOMPARE(listed(objects), (QStringList{"01|Pix|S", "02|Cana|C"}));
    // No object is picked yet, so the price grid is empty although 01 has two rows stored.
    QCOMPARE(listed(simple), QStringList{});

    // A new object, priced by colours; its material price is the editor's next door.
    press(w, "Adaugare");
    QCOMPARE(focused(), QStringLiteral("TxtObiCod"));
    typeRow({"03", "Sapca"});
    choose(w, "OptObi_1");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The new object takes kind C from OptObi_1 and a material price of 0, which this editor has
    // no box for.
    QCOMPARE(stored(t, "PMan_obi_obi", kObject), (QStringList{"01|Pix|S|0.4", "02|Cana|C|0", "03|Sapca|C|0"}));
    QCOMPARE(listed(objects).size(), 3);

    // Picked: its code stays, its own kind's rows are listed; another kind keeps the other rows.
    clickRow(objects, rowOf(objects, "01"));
    QVERIFY(!enabled(w, "TxtObiCod"));
    QVERIFY(w.findChild<QRadioButton*>("OptObi_0")->isChecked());
    QCOMPARE(listed(simple), (QStringList{"100|2", "500|1.5"}));
    // The colour row stored for 01 is not listed, because the object's stored kind is S.
    QCOMPARE(listed(colours), QStringList{});
    retype(w, "TxtObiDen", "Pix metalic");
    // Changes the kind and the name in one save. The 0.4 expected below shows that the material
    // price, written by the other editor, is left alone, and the two simple rows stay in their
    // table for a later change back.
    choose(w, "OptObi_1");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_obi_obi", kObject).first(), QStringLiteral("01|Pix metalic|C|0.4"));
    QCOMPARE(stored(t, "PMan_obi_simplu", {"cantitate"}).size(), 2);
    clickRow(objects, rowOf(objects, "01"));
    QCOMPARE(listed(simple), QStringList{});
    QCOMPARE(listed(colours), QStringList{"100|1.25|2.25|3.25|4.25|5.25"});

    // Its rows: the object picked gives the code, its stored kind the grid, whatever is chosen.
    choose(w, "OptObi_0");
    // OptObiSel_1 turns the keys from the object to its price rows. The kind button now says
    // simple while the stored kind is C; the focus landing in TxtObiCantC shows that the stored
    // kind decides.
    choose(w, "OptObiSel_1");
    press(w, "Adaugare");
    QCOMPARE(focused(), QStringLiteral("TxtObiCantC"));
    // Six values for six boxes: the quantity, then the prices cul1 to cul5.
    typeRow({"500", "1", "2", "3", "4", "5"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    clickRow(colours, rowOf(colours, "500"));
    // The quantity identifies a row within its object, so this moves the row picked from 500 to
    // 600. The row must be found by its old quantity: 600 comes back with 4.5 in cul5, and no 500
    // is left beside it.
    retype(w, "TxtObiCantC", "600");
    retype(w, "TxtObiCul5", "4.5");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_obi_culori", kColours),
             (QStringList{"01|100|1.25|2.25|3.25|4.25|5.25", "01|600|1|2|3|4|4.5", "02|100|1.25|2.25|3.25|4.25|5.25"}));
    QCOMPARE(listed(colours).size(), 2);
    clickRow(colours, rowOf(colours, "100"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // Object 02 has a row of the same quantity, 100, and keeps it: the delete goes by object and
    // quantity together.
    QCOMPARE(stored(t, "PMan_obi_culori", {"obi", "cantitate"}), (QStringList{"01|600", "02|100"}));

    // Deleted with its rows of both kinds; S2's object of that code stays.
    choose(w, "OptObiSel_0");
    // The keys are back on the object, so Stergere now removes 01 itself and not one of its price
    // rows.
    clickRow(objects, rowOf(objects, "01"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // Two questions, because p.shown was not cleared in between: one for the price row, one for
    // the object.
    QCOMPARE(p.texts(), (QStringList{"Sigur doriti stergerea inregistrarii?:", "Sigur doriti stergerea inregistrarii?:"}));
    QCOMPARE(stored(t, "PMan_obi_obi", {"obi"}), (QStringList{"02", "03"}));
    // The simple rows go too, although the object was of kind C when it was deleted. Left behind,
    // they would turn up under a later object given the code 01.
    QCOMPARE(stored(t, "PMan_obi_simplu", {"obi"}), QStringList{});
    QCOMPARE(stored(t, "PMan_obi_culori", {"obi"}), QStringList{"02"});
    QCOMPARE(stored(t, "PMan_obi_obi", {"obi"}, "S2"), QStringList{"01"});
    QCOMPARE(listed(objects).size(), 2);
    p.shown.clear();

    // The agency discount: one row of the company and year, updated in place.
    choose(w, "OptTAM_1");
    QCOMPARE(focused(), QStringLiteral("TxtObiDisc"));
    // Saved twice to pass through both ways: no row exists at first, so 12.5 is inserted, and 10
    // must then replace it. A second insert would give two values below.
    retype(w, "TxtObiDisc", "12.5");
    press(w, "Salvare");
    retype(w, "TxtObiDisc", "10");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_obi_supliment", {"agentie_discount"}), QStringList{"10"});

    // Every statement is served by an index of the company and year: the offers and orders asked
    // whether they hold an object are many.
    QStringList held;
    // Replays what was recorded, with its own values, against the database as it now stands. A
    // statement fails when either list of the check has an entry, and the message carries the SQL
    // and the plan so that the cause can be read from the log.
    for (const auto& [sql, values] : sent.seen) {
        if (sql.contains("Oferte_OBI") || sql.contains("Comenzi_OBI")) held << sql;
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
        QVERIFY2(check.problems.isEmpty() && check.wholeYears.isEmpty(),
                 qPrintable(sql + "\n" + (check.problems + check.wholeYears).join('|') + "\n" + check.plan));
    }
    // One object was deleted in this run, and the offers and orders were asked about it in two
    // statements. Fewer would mean that a check was dropped, more that a table is asked
    // needlessly.
    QCOMPARE(held.size(), 2);
}

// Each row is one refusal, played by refused() in the order of the columns: pick, choose, type,
// let the other workstation act, press the key. The message must be the whole of what is said,
// beyond the question before a delete.
void TstObjectEditors::refused_data()
{
    QTest::addColumn<QString>("object");   // the object picked first; empty: none
    QTest::addColumn<bool>("rows");        // under "Tabele"
    QTest::addColumn<QString>("row");      // the price row picked; empty: a new one
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("meanwhile");  // what another workstation or a sheet did
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    const Fields none;
    QTest::newRow("an object without a name") << "" << false << "" << Fields{{"TxtObiCod", "04"}} << "" << "Salvare"
                                              << kNull;
    QTest::newRow("an object without a code") << "" << false << "" << Fields{{"TxtObiDen", "Brelog"}} << ""
                                              << "Salvare" << kNull;
    QTest::newRow("another object's code") << "" << false << "" << Fields{{"TxtObiCod", "02"}, {"TxtObiDen", "Brelog"}}
                                           << "" << "Salvare" << kTaken;
    QTest::newRow("another object's name") << "" << false << "" << Fields{{"TxtObiCod", "04"}, {"TxtObiDen", "Cana"}}
                                           << "" << "Salvare" << kTaken;
    // The typed name belongs to 02 while 01 is the object picked: the check for a repeated name
    // has to cover changes as well as new objects.
    QTest::newRow("renamed as another") << "01" << false << "" << Fields{{"TxtObiDen", "Cana"}} << "" << "Salvare"
                                        << kTaken;
    // The other workstation changes the kind and the user the name. The save is still refused, so
    // the row is compared as a whole and not just in the column that was typed.
    QTest::newRow("an object changed meanwhile")
        << "01" << false << "" << Fields{{"TxtObiDen", "Pix nou"}}
        << "UPDATE PMan_obi_obi SET man_tip='C' WHERE societate='S1' AND obi='01'" << "Salvare"
        << values::kChangedMeanwhile;
    // Unlike the operations of PMan_div, an object in use cannot be deleted: one offer with code
    // 01 is enough, and the next row does the same with an order.
    QTest::newRow("an object an offer holds")
        << "01" << false << "" << none
        << "INSERT INTO Oferte_OBI (societate, ex_fin, data_com, nr_com, obi, mat_furn) VALUES ('S1', '2025', '2025-03-10', 7, '01', 0)"
        << "Stergere" << "Codul este folosit in oferte (Diverse obiecte); nu se poate sterge!";
    QTest::newRow("an object an order holds")
        << "01" << false << "" << none
        << "INSERT INTO Comenzi_OBI (societate, ex_fin, data_com, nr_com, obi, mat_furn) VALUES ('S1', '2025', '2025-03-10', 7, '01', 0)"
        << "Stergere" << "Codul este folosit in comenzi (Diverse obiecte); nu se poate sterge!";
    // The rows are chosen with no object picked, so there is no code to store a price row under.
    QTest::newRow("a price row without an object") << "" << true << "" << none << "" << "Salvare" << kNull;
    QTest::newRow("a price row without a quantity") << "01" << true << "" << Fields{{"TxtObiPret", "3"}} << ""
                                                    << "Salvare" << kNull;
    QTest::newRow("a quantity listed") << "01" << true << "" << Fields{{"TxtObiCantS", "500"}, {"TxtObiPret", "3"}}
                                       << "" << "Salvare" << "Exista deja un rand cu aceasta cantitate!";
    // 0 is typed, not left empty, and so gets a message of its own instead of the one for missing
    // values.
    QTest::newRow("a quantity of 0") << "01" << true << "" << Fields{{"TxtObiCantS", "0"}} << "" << "Salvare"
                                     << "Cantitatea trebuie sa fie mai mare decat 0!";
    QTest::newRow("a price row changed meanwhile")
        << "01" << true << "100" << Fields{{"TxtObiPret", "2.5"}}
        << "UPDATE PMan_obi_simplu SET pret=3 WHERE societate='S1' AND cantitate=100" << "Salvare"
        << values::kChangedMeanwhile;
    QTest::newRow("a price row deleted meanwhile")
        << "01" << true << "100" << none << "DELETE FROM PMan_obi_simplu WHERE societate='S1' AND cantitate=100"
        << "Stergere" << values::kGoneMeanwhile;
}

void TstObjectEditors::refused()
{
    QFETCH(QString, object);
    QFETCH(bool, rows);
    QFETCH(QString, row);
    // QFETCH is a macro and would split a type at its comma, so the list of pairs needs the
    // one-word name Fields.
    QFETCH(Fields, typed);
    QFETCH(QString, meanwhile);
    QFETCH(QString, key);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    putCatalogue(t);
    ScriptedPrompter p;
    frmManopera_OBI w(kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    if (!object.isEmpty()) clickRow(list(w, "LVObi"), rowOf(list(w, "LVObi"), object));
    // Must come before Adaugare below, since this choice decides whether that key starts a new
    // object or a new price row.
    if (rows) choose(w, "OptObiSel_1");
    // With a row named, that row is picked. Otherwise Adaugare starts a new entry, except when an
    // object is picked and its rows are not chosen: "renamed as another" picks 01 and edits it as
    // it stands.
    if (!row.isEmpty()) clickRow(list(w, "LVObiS"), rowOf(list(w, "LVObiS"), row));
    else if (object.isEmpty() || rows) press(w, "Adaugare");
    for (const auto& [box, value] : typed) retype(w, box, value);
    // Runs after the editor has read its rows and before the key is pressed, which leaves the
    // editor holding outdated values.
    if (!meanwhile.isEmpty()) db::Query(t.fixture(), meanwhile).run();
    // Taken after the other workstation's change, so it is that workstation's data that has to
    // survive the refused key.
    const QStringList before = everything(t);
    if (key == QLatin1String("Stergere")) p.answers.push_back(ui::Answer::Yes);
    press(w, key.toLatin1().constData());
    QStringList said = p.texts();
    // The question before a delete is expected and not the point here; without it, one comparison
    // serves both keys.
    said.removeAll(QStringLiteral("Sigur doriti stergerea inregistrarii?:"));
    QCOMPARE(said, QStringList{message});
    QCOMPARE(everything(t), before);
}

// The counterpart of the labour editor on the same table: that one leaves pret alone, this one
// leaves the name and the kind alone, so the two can be used on one object without undoing each
// other's work.
void TstObjectEditors::materialPrice()
{
    TestDb t;
    prepare(t);
    putCatalogue(t);
    ScriptedPrompter p;
    editors::MaterialEditor w(editors::objectMaterials(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Materiale_OBI"));
    QTableView* objects = list(w, "LVObi");
    QCOMPARE(headers(objects), (QStringList{"Cod", "Denumire", "Pret"}));
    QCOMPARE(listed(objects), (QStringList{"01|Pix|0.4", "02|Cana|0"}));
    // Objects are added and deleted in the labour editor; nothing is stored without one picked.
    for (const char* k : {"Adaugare", "Stergere", "Salvare"}) QVERIFY2(!w.action(k)->isEnabled(), k);

    clickRow(objects, rowOf(objects, "02"));
    QCOMPARE(text(w, "TxtObiDen"), QStringLiteral("Cana"));
    QVERIFY(!enabled(w, "TxtObiObi"));
    QVERIFY(!enabled(w, "TxtObiDen"));
    // Picking an object opens the price and Salvare, but not Stergere.
    QVERIFY(!w.action("Stergere")->isEnabled());
    retype(w, "TxtObiPret", "1.35");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_obi_obi", kObject), (QStringList{"01|Pix|S|0.4", "02|Cana|C|1.35"}));
    // After the save the key is off again until another object is picked.
    QVERIFY(!w.action("Salvare")->isEnabled());

    // Emptied, the price is 0; letters after it are refused and the price stays.
    clickRow(objects, rowOf(objects, "01"));
    retype(w, "TxtObiPret", "");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    clickRow(objects, rowOf(objects, "02"));
    retype(w, "TxtObiPret", "2 lei");
    press(w, "Salvare");
    // What is said is not compared, just that there is one message. It is cleared next, because
    // the last check expects a single text.
    QCOMPARE(p.shown.size(), size_t(1));
    p.shown.clear();
    QCOMPARE(stored(t, "PMan_obi_obi", kObject), (QStringList{"01|Pix|S|0", "02|Cana|C|1.35"}));

    // Renamed in the labour editor since it was listed: not overwritten.
    db::Query(t.fixture(), "UPDATE PMan_obi_obi SET denumire='Cana mare' WHERE societate='S1' AND obi='02'").run();
    // The refused save left 02 picked, so no new click is made; one would read the new name and
    // hide the conflict. The price itself has not changed since, yet the save is refused because
    // the name has.
    retype(w, "TxtObiPret", "2");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(stored(t, "PMan_obi_obi", kObject), (QStringList{"01|Pix|S|0", "02|Cana mare|C|1.35"}));
}

void TstObjectEditors::namedAndFit()
{
    TestDb t;
    prepare(t);
    putCatalogue(t);
    ScriptedPrompter p;
    frmManopera_OBI labour(kScope);
    labour.Form_Load();
    QVERIFY(showActive(labour));
    QCOMPARE(testsupport::unnamedControls(labour), QStringList{});
    QCOMPARE(testsupport::tooLarge(labour), QString());
    // Opened while the labour editor still exists, with the same prompter, so the last check
    // covers both windows.
    editors::MaterialEditor material(editors::objectMaterials(), kScope);
    material.Form_Load();
    QVERIFY(showActive(material));
    QCOMPARE(testsupport::unnamedControls(material), QStringList{});
    QCOMPARE(testsupport::tooLarge(material), QString());
    QVERIFY(p.shown.empty());
}

// The choices decide only what the keys act on: the object's, the rows' and the discount's boxes
// take typing before an object is picked and under any choice; a stored object's code stays its key.
void TstObjectEditors::bothFramesTakeTypingWhateverIsChosen()
{
    TestDb t;
    prepare(t);
    putCatalogue(t);
    ScriptedPrompter p;
    frmManopera_OBI w(kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    const char* const boxes[] = {"TxtObiCod",   "TxtObiDen",   "OptObi_0",    "OptObi_1",    "TxtObiCantS",
                                 "TxtObiPret",  "TxtObiCantC", "TxtObiCul1",  "TxtObiCul2",  "TxtObiCul3",
                                 "TxtObiCul4",  "TxtObiCul5",  "TxtObiDisc"};
    // Goes through the object, its rows and the discount page, then back to the first page, so a
    // control switched off on leaving or returning is noticed.
    for (const char* option : {"OptObiSel_0", "OptObiSel_1", "OptTAM_1", "OptTAM_0"}) {
        choose(w, option);
        for (const char* box : boxes)
            QVERIFY2(enabled(w, box), qPrintable(QString("%1 under %2").arg(box, option)));
    }
    // Object 02 is of kind C, yet the simple grid's boxes must stay open as well; the code box
    // alone closes.
    clickRow(list(w, "LVObi"), rowOf(list(w, "LVObi"), "02"));
    QVERIFY(!enabled(w, "TxtObiCod"));
    for (const char* box : boxes)
        if (qstrcmp(box, "TxtObiCod") != 0) QVERIFY2(enabled(w, box), box);
    QVERIFY(p.shown.empty());
}

QTEST_MAIN(TstObjectEditors)
#include "tst_object_editors.moc"
