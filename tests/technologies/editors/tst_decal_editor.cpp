// The decal labour editor worked as a user works it, on the engine under test: the firing and
// screen-print grids chosen under the labour tables (a repeated, non-positive, empty or stale
// quantity refused) and the supplement row, all typed whatever is chosen.

#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Db.h"
#include "values/Values.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/DecalEditors.h"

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

// The order of the names is the order of the fields in the "|" strings that stored() gives back: a
// firing break of 100 at 0.5 reads "100|0.5".
const QStringList kFiring{"cantitate", "pret"};
const QStringList kScreen{"cantitate", "cul1", "cul2", "cul3", "cul4"};
const QStringList kSupplement{"pret_cmp", "pret_aplicare", "agentie_discount"};

// S1's firing breaks of 100 and 1000 pieces and a screen-print break of 100; one firing break of S2.
void putGrids(TestDb& t)
{
    // The break of 1000 is put before that of 100, so a list reading 100 first shows that it is
    // sorted by quantity. S2 has a break of 100 as well, to show up a statement that forgets the
    // company.
    for (const auto& [company, quantity, price] : {std::tuple{"S1", 1000, 0.2}, {"S1", 100, 0.5}, {"S2", 100, 9.0}})
        put(t, "PMan_dec_ard", {{"societate", company}, {"ex_fin", kYear}, {"cantitate", quantity}, {"pret", price}});
    // The four colour prices differ, so a price that lands in a neighbouring column is seen.
    put(t, "PMan_dec_ser", {{"societate", "S1"}, {"ex_fin", kYear}, {"cantitate", 100}, {"cul1", 1}, {"cul2", 2},
                            {"cul3", 3}, {"cul4", 4}});
}

// The option is the object name of a radio button that must exist in the window, since the button
// found is asked at once.
bool checked(QWidget& w, const char* option)
{
    return w.findChild<QRadioButton*>(QLatin1String(option))->isChecked();
}

}  // namespace

class TstDecalEditor : public QObject {
    Q_OBJECT
private slots:
    // Run by QTest once, before the first test, so that no window is opened ahead of it.
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Run before each test and each data row: the session and the launchers are global and would
    // otherwise carry over from one to the next.
    void init() { Module1::resetSession(); launchers::clear(); }

    void gridRowsAddedChangedDeleted();
    void badRowsRefused_data();
    void badRowsRefused();
    void supplementUpsertedAndDeleted();
    void namedAndFits();
};

// One window goes through the whole life of a row, so what is expected at each step includes the
// rows left by the steps before it.
void TstDecalEditor::gridRowsAddedChangedDeleted()
{
    TestDb t;
    prepare(t);
    putGrids(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::decalLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_DEC"));
    QTableView* firing = list(w, "LVDecA");
    QTableView* screen = list(w, "LVDecS");
    QCOMPARE(headers(firing), (QStringList{"Cantitate", "Pret/buc."}));
    QCOMPARE(headers(screen), (QStringList{"Cantitate", "1 culoare", "2 culori", "3 culori", "4 culori"}));
    QCOMPARE(listed(firing), (QStringList{"100|0.5", "1000|0.2"}));
    // The labour tables open on firing.
    QVERIFY(checked(w, "OptTAM_0"));
    QVERIFY(checked(w, "OptDec_0"));

    press(w, "Adaugare");
    QCOMPARE(focused(), QStringLiteral("TxtDecArdCant"));
    typeRow({"500", "0.3"});
    press(w, "Salvare");
    // A save that goes through shows no message; if one appears, its text is printed as the reason
    // of the failure.
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_dec_ard", kFiring), (QStringList{"100|0.5", "500|0.3", "1000|0.2"}));

    // Screen printing chosen: a new break typed there, colours left empty are 0.
    choose(w, "OptDec_1");
    // The grid choice is a second group of options under the labour tables, so changing it leaves
    // OptTAM_0 checked.
    QVERIFY(checked(w, "OptTAM_0"));
    QCOMPARE(focused(), QStringLiteral("TxtDecSerCant"));
    typeRow({"500", "0.5", "1"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Three of the five boxes were typed: the quantity 500, then 0.5 and 1, which leaves the third
    // and fourth colours at 0.
    QCOMPARE(stored(t, "PMan_dec_ser", kScreen), (QStringList{"100|1|2|3|4", "500|0.5|1|0|0"}));
    QCOMPARE(stored(t, "PMan_dec_ard", kFiring).size(), 3);

    // A firing row picked takes the keys to firing; changed in place, its quantity with it.
    clickRow(firing, rowOf(firing, "500"));
    // Nobody chose the option here: the click on the list moved the choice over from screen
    // printing.
    QVERIFY(checked(w, "OptDec_0"));
    retype(w, "TxtDecArdCant", "600");
    retype(w, "TxtDecArdPret", "0.25");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Still three rows: 500 became 600 in place, so the save found the row by the quantity it was
    // picked with and not by the one in the box.
    QCOMPARE(stored(t, "PMan_dec_ard", kFiring), (QStringList{"100|0.5", "600|0.25", "1000|0.2"}));

    // Deleted: the screen-print row picked; firing and S2 keep theirs.
    clickRow(screen, rowOf(screen, "100"));
    QVERIFY(checked(w, "OptDec_1"));
    // The answer is queued before the key is pressed, because the question is asked while the
    // press is being handled.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_dec_ser", kScreen), QStringList{"500|0.5|1|0|0"});
    QCOMPARE(stored(t, "PMan_dec_ard", kFiring).size(), 3);
    // S2's firing break has the same quantity as the deleted screen-print row, so a delete sent to
    // the wrong table without the company would take it.
    QCOMPARE(stored(t, "PMan_dec_ard", {"cantitate"}, "S2"), QStringList{"100"});
    QCOMPARE(listed(screen).size(), 1);
}

// The quantities refer to what putGrids stores for S1: firing breaks of 100 and 1000, and a
// screen-print break of 100.
void TstDecalEditor::badRowsRefused_data()
{
    QTest::addColumn<QString>("option");  // the grid chosen
    QTest::addColumn<int>("picked");      // the quantity of the row picked first; 0: a new row
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("stale");  // what another workstation did meanwhile
    QTest::addColumn<QString>("message");
    const QString duplicate = "Exista deja un rand cu aceasta cantitate!";
    const QString notPositive = "Cantitatea trebuie sa fie mai mare decat 0!";
    QTest::newRow("a new firing break of a listed quantity")
        << "OptDec_0" << 0 << Fields{{"TxtDecArdCant", "1000"}, {"TxtDecArdPret", "1"}} << "" << duplicate;
    // No price is typed here: the picked row brings its own, and the quantity alone causes the
    // refusal.
    QTest::newRow("a picked firing break given another's quantity")
        << "OptDec_0" << 100 << Fields{{"TxtDecArdCant", "1000"}} << "" << duplicate;
    QTest::newRow("a firing break of 0") << "OptDec_0" << 0 << Fields{{"TxtDecArdCant", "0"}, {"TxtDecArdPret", "1"}}
                                         << "" << notPositive;
    // A negative number is refused with a message that names the box, while 0 gets the general
    // message on quantities.
    QTest::newRow("a screen-print break below 0")
        << "OptDec_1" << 0 << Fields{{"TxtDecSerCant", "-5"}, {"TxtDecCul1", "1"}} << ""
        << "Cantitate serigrafie: numarul nu poate fi negativ";
    QTest::newRow("a screen-print break of 0")
        << "OptDec_1" << 0 << Fields{{"TxtDecSerCant", "0"}, {"TxtDecCul1", "1"}} << "" << notPositive;
    QTest::newRow("no screen-print quantity") << "OptDec_1" << 0 << Fields{{"TxtDecCul1", "1"}} << ""
                                              << "Informatii nule, nu se poate face salvarea!";
    // The box says 2.5 while the stored price becomes 7. The save must leave the 7 and tell the
    // user.
    QTest::newRow("a firing break changed by another workstation")
        << "OptDec_0" << 100 << Fields{{"TxtDecArdPret", "2.5"}}
        << "UPDATE PMan_dec_ard SET pret=7 WHERE societate='S1' AND cantitate=100" << values::kChangedMeanwhile;
    QTest::newRow("a firing break deleted by another workstation")
        << "OptDec_0" << 100 << Fields{{"TxtDecArdPret", "2.5"}}
        << "DELETE FROM PMan_dec_ard WHERE societate='S1' AND cantitate=100" << values::kGoneMeanwhile;
}

void TstDecalEditor::badRowsRefused()
{
    QFETCH(QString, option);
    QFETCH(int, picked);
    QFETCH(Fields, typed);
    QFETCH(QString, stale);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    putGrids(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::decalLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // Also run for firing, which is already chosen when the window opens, so choosing an option
    // twice must do no harm.
    choose(w, option);
    // A row is picked from the firing list whatever the option, so a data row with a picked
    // quantity has to be a firing one.
    if (picked > 0) clickRow(list(w, "LVDecA"), rowOf(list(w, "LVDecA"), QString::number(picked)));
    else press(w, "Adaugare");
    for (const auto& [box, value] : typed) retype(w, box, value);
    // Run after the pick and the typing, so the window still holds the row as it was before the
    // other workstation's statement.
    if (!stale.isEmpty()) db::Query(t.fixture(), stale).run();
    // Taken after that statement, so its effect counts as the state to keep: after the update to
    // 7, the firing break must still read "100|7".
    const QStringList before = stored(t, "PMan_dec_ard", kFiring) + stored(t, "PMan_dec_ser", kScreen);
    press(w, "Salvare");
    // The whole list of messages is compared, so a second message for the same failure fails the
    // test too.
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(stored(t, "PMan_dec_ard", kFiring) + stored(t, "PMan_dec_ser", kScreen), before);
}

void TstDecalEditor::supplementUpsertedAndDeleted()
{
    TestDb t;
    prepare(t);
    // S2's row is there from the start and must come through S1's insert, updates and delete with
    // its discount of 3.
    put(t, "PMan_dec_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}});
    ScriptedPrompter p;
    editors::LabourEditor w(editors::decalLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    choose(w, "OptTAM_1");
    QCOMPARE(focused(), QStringLiteral("TxtDecCmp"));
    QVERIFY(w.findChild<QLineEdit*>("TxtDecArdCant")->isEnabled());
    typeRow({"0.5", "0.25", "10"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // S1 had no row, so this save inserts one; the next changes that same row, and a single row is
    // expected after both.
    QCOMPARE(stored(t, "PMan_dec_supliment", kSupplement), QStringList{"0.5|0.25|10"});
    // A price emptied in a stored row is saved as 0, while the untouched 0.5 stays.
    retype(w, "TxtDecApl", "");
    retype(w, "TxtDecDisc", "12.5");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_dec_supliment", kSupplement), QStringList{"0.5|0|12.5"});

    // Another workstation's row, saved since, is neither overwritten nor deleted unseen.
    db::Query(t.fixture(), "UPDATE PMan_dec_supliment SET pret_cmp=0.7 WHERE societate='S1'").run();
    retype(w, "TxtDecDisc", "9");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    // The refused save wrote nothing: 0.7 is the other workstation's price, and the discount is
    // still 12.5, not 9.
    QCOMPARE(stored(t, "PMan_dec_supliment", kSupplement), QStringList{"0.7|0|12.5"});
    p.shown.clear();
    // Choosing the option already chosen reads the row again. The box then shows 0.7, and the
    // delete that follows starts from the row as stored.
    choose(w, "OptTAM_1");
    QCOMPARE(text(w, "TxtDecCmp"), QStringLiteral("0.7"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_dec_supliment", kSupplement), QStringList{});
    QCOMPARE(stored(t, "PMan_dec_supliment", {"agentie_discount"}, "S2"), QStringList{"3"});
    // Back to the labour tables: the grid chosen last.
    choose(w, "OptTAM_0");
    QVERIFY(checked(w, "OptDec_0"));
    QCOMPARE(focused(), QStringLiteral("TxtDecArdCant"));
}

// The grids are filled first, so the window is measured with rows in its lists. An empty list and
// an empty string mean that nothing was found wrong.
void TstDecalEditor::namedAndFits()
{
    TestDb t;
    prepare(t);
    putGrids(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::decalLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(w.objectName(), QStringLiteral("frmManopera_DEC"));
    QCOMPARE(testsupport::unnamedControls(w), QStringList{});
    QCOMPARE(testsupport::tooLarge(w), QString());
    QVERIFY(p.shown.empty());
}

// Makes the main function with a QApplication. The moc file is included below it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstDecalEditor)
#include "tst_decal_editor.moc"
