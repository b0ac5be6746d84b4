// The miscellaneous operations editor worked as a user works it, on the engine under test: the
// operations of PMan_div added, given another code and name, two of them one name, deleted while
// a document holds them, the agency discount saved, saved again and deleted; empty, repeated and
// reserved codes refused.

#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/MiscEditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using testsupport::TestDb;

namespace {

using namespace editortest;

// The columns read back from PMan_div, in this order; stored() joins a row's values with '|', so
// an operation reads as "02|Capsare".
const QStringList kOperation{"div", "denumire"};

// S1's stapling and S2's own operation.
void putOperations(TestDb& t)
{
    put(t, "PMan_div", {{"societate", "S1"}, {"ex_fin", kYear}, {"div", "02"}, {"denumire", "Capsare"}});
    // S2's code 07 is the one S1's operation is given later, so a save or delete that forgot the
    // company would show in S2's row.
    put(t, "PMan_div", {{"societate", "S2"}, {"ex_fin", kYear}, {"div", "07"}, {"denumire", "Alta"}});
}

}  // namespace

class TstMiscEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Runs before each test function and each row of its data: the session and the launchers live
    // outside the test's own objects, so what one run leaves would otherwise reach the next.
    void init() { Module1::resetSession(); launchers::clear(); }

    void operationsAddedChangedDeleted();
    void discountSavedAgainAndDeleted();
    void badOperationsRefused_data();
    void badOperationsRefused();
    void namedAndFits();
    void bothFramesTakeTypingOnEitherPage();
};

// One long run on a single database: a step starts from the rows the step before it left, so
// changing one shifts the lists expected further down. p.shown keeps its messages until it is
// cleared, so a check that it is empty covers what was said since the last clear.
void TstMiscEditor::operationsAddedChangedDeleted()
{
    TestDb t;
    prepare(t);
    putOperations(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::miscLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_DIV"));
    QStringList options;
    for (int i = 0; i < 2; ++i) options << w.findChild<QRadioButton*>(QStringLiteral("OptTAM_%1").arg(i))->text();
    QCOMPARE(options, (QStringList{"Tabel manopera", "Informatii suplimentare"}));
    QTableView* lv = list(w, "LVDiv");
    QCOMPARE(headers(lv), (QStringList{"Cod", "Denumire"}));
    QCOMPARE(listed(lv), QStringList{"02|Capsare"});

    // A code of one character is given its leading zero when it is left; Enter moves on.
    QCOMPARE(focused(), QStringLiteral("TxtDivCod"));
    typeRow({"5", "Faltuire"});
    QCOMPARE(text(w, "TxtDivCod"), QStringLiteral("05"));
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_div", kOperation), (QStringList{"02|Capsare", "05|Faltuire"}));
    QCOMPARE(listed(lv), (QStringList{"02|Capsare", "05|Faltuire"}));
    QCOMPARE(focused(), QStringLiteral("TxtDivCod"));

    // Picked, given another code and name: the same operation, saved again.
    clickRow(lv, rowOf(lv, "05"));
    QVERIFY(w.editing());
    QCOMPARE(text(w, "TxtDivDen"), QStringLiteral("Faltuire"));
    // The code itself changes, and "7" is stored as "07". The save has to find the row by the code
    // it was picked with, 05: two rows come back with 05 gone, where a lookup by the typed code
    // would have left 05 and added a third.
    retype(w, "TxtDivCod", "7");
    retype(w, "TxtDivDen", "Faltuire A4");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_div", kOperation), (QStringList{"02|Capsare", "07|Faltuire A4"}));
    clickRow(lv, rowOf(lv, "07"));
    retype(w, "TxtDivDen", "Faltuire in 3");
    press(w, "Salvare");
    QCOMPARE(stored(t, "PMan_div", kOperation), (QStringList{"02|Capsare", "07|Faltuire in 3"}));
    // Another operation's name goes: the two stay two operations, and a third may take it.
    clickRow(lv, rowOf(lv, "07"));
    // Names may repeat, codes may not: 07 takes the name of 02 without a message, and 02 keeps its
    // own.
    retype(w, "TxtDivDen", "Capsare");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    press(w, "Adaugare");
    typeRow({"9", "Capsare"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_div", kOperation), (QStringList{"02|Capsare", "07|Capsare", "09|Capsare"}));
    QCOMPARE(listed(lv), (QStringList{"02|Capsare", "07|Capsare", "09|Capsare"}));
    clickRow(lv, rowOf(lv, "09"));
    // The answer is queued before the key is pressed, because the question is asked and answered
    // inside press().
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // The question just answered is still in p.shown; left there, it would fail the empty checks
    // below and the comparison with a single question at the end.
    p.shown.clear();
    clickRow(lv, rowOf(lv, "07"));
    retype(w, "TxtDivDen", "Alta");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Picked and saved with nothing changed: no message, so 02 is not taken for a duplicate of
    // itself.
    clickRow(lv, rowOf(lv, "02"));
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_div", kOperation), (QStringList{"02|Capsare", "07|Alta"}));

    // An operation a document holds may go: the document keeps its code.
    QVariantMap row{{"societate", "S1"}, {"ex_fin", kYear}, {"data_com", QDate(2025, 3, 1)}, {"nr_com", 1},
                    {"cant01", 2}, {"pret01", 5}, {"man01", 10}};
    // The padding to two digits gives div02 to div15. They hold "00", the code that means no
    // operation, so div01 alone refers to 07.
    for (int i = 2; i <= 15; ++i) row.insert(QStringLiteral("div%1").arg(i, 2, 10, QLatin1Char('0')), "00");
    row.insert("div01", "07");
    put(t, "Oferte_DIV", row);
    clickRow(lv, rowOf(lv, "07"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // The question is the one thing said: the offer holding 07 neither stops the delete nor adds a
    // warning.
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_div", kOperation), QStringList{"02|Capsare"});
    QCOMPARE(stored(t, "PMan_div", kOperation, "S2"), QStringList{"07|Alta"});
    QCOMPARE(stored(t, "Oferte_DIV", {"div01", "man01"}), QStringList{"07|10"});
}

// S1 starts without a row, so the first save has to insert and the second to update: one value,
// "15", is read back, not two. S2's 3 shows that saving and deleting keep to their own company.
void TstMiscEditor::discountSavedAgainAndDeleted()
{
    TestDb t;
    prepare(t);
    put(t, "PMan_div_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}});
    ScriptedPrompter p;
    editors::LabourEditor w(editors::miscLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    const QStringList discount{"agentie_discount"};
    choose(w, "OptTAM_1");
    QCOMPARE(focused(), QStringLiteral("TxtDivDisc"));
    // Typed into whatever has the focus, not into a box looked up by name, so choosing the page
    // must already have put the cursor in TxtDivDisc.
    QTest::keyClicks(QApplication::focusWidget(), "12.5");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_div_supliment", discount), QStringList{"12.5"});
    retype(w, "TxtDivDisc", "15");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_div_supliment", discount), QStringList{"15"});
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_div_supliment", discount), QStringList{});
    QCOMPARE(stored(t, "PMan_div_supliment", discount, "S2"), QStringList{"3"});
}

void TstMiscEditor::badOperationsRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    const QString none = QStringLiteral("Informatii nule, nu se poate face salvarea!");
    const QString taken = QStringLiteral("Exista deja o operatie cu acest cod!");
    const QString reserved = QStringLiteral("Codul 00 inseamna fara operatie: alegeti alt cod!");
    QTest::newRow("no code") << "" << "Laminare" << none;
    QTest::newRow("a code of blanks") << "  " << "Laminare" << none;
    QTest::newRow("no name") << "08" << "" << none;
    // Left as "2", the code would look new; it is refused because the leading zero makes it "02",
    // the code of Capsare. The "0" below becomes the reserved "00" in the same way.
    QTest::newRow("another operation's code") << "2" << "Laminare" << taken;
    QTest::newRow("no operation's code") << "00" << "Laminare" << reserved;
    QTest::newRow("0, which is 00") << "0" << "Laminare" << reserved;
}

// Works on a fresh database for each row of data. Nothing is picked and Adaugare is not pressed:
// what is typed straight after loading counts as a new operation.
void TstMiscEditor::badOperationsRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    TestDb t;
    prepare(t);
    putOperations(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::miscLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    retype(w, "TxtDivCod", code);
    retype(w, "TxtDivDen", name);
    press(w, "Salvare");
    // QTEST compares with the row's "said" column by itself, so that column is not fetched above.
    // The messages are joined, so a second one would fail the comparison too.
    QTEST(p.texts().join('|'), "said");
    QCOMPARE(stored(t, "PMan_div", kOperation), QStringList{"02|Capsare"});
    // What was typed stays.
    QCOMPARE(text(w, "TxtDivDen"), name);
}

void TstMiscEditor::namedAndFits()
{
    TestDb t;
    prepare(t);
    putOperations(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::miscLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(w.objectName(), QStringLiteral("frmManopera_DIV"));
    QCOMPARE(testsupport::unnamedControls(w), QStringList{});
    // Both helpers report what they object to: an empty list and an empty string mean that nothing
    // was found.
    QCOMPARE(testsupport::tooLarge(w), QString());
    QVERIFY(p.shown.empty());
}

void TstMiscEditor::bothFramesTakeTypingOnEitherPage()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::miscLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // The first page comes again after the second, so a box switched off on the way back is
    // noticed as well.
    for (const char* option : {"OptTAM_0", "OptTAM_1", "OptTAM_0"}) {
        choose(w, option);
        // isEnabled() is also false when a parent is disabled, so a frame switched off as a whole
        // fails here too.
        for (const char* box : {"TxtDivCod", "TxtDivDen", "TxtDivDisc"})
            QVERIFY2(w.findChild<QLineEdit*>(box)->isEnabled(), qPrintable(QString("%1 under %2").arg(box, option)));
    }
}

// Supplies main() with a QApplication; the .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TstMiscEditor)
#include "tst_misc_editor.moc"
