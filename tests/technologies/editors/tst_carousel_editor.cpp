// The carousel labour editor worked as a user works it, on the engine under test: the PMan_ser
// grid in seven colours (a repeated, empty or stale quantity refused) and the supplement row, both
// typed whatever page is chosen, the supplement first in the tab order.

#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Db.h"
#include "values/Values.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/CarouselEditors.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using testsupport::TestDb;
using Fields = QList<QPair<QString, QString>>;  // box, text, in the order typed

namespace {

using namespace editortest;

// stored() selects, sorts by and joins the columns in this order, so the quantity has to stay
// first for the rows to come back by quantity, as "100|2|4|6|8|10|12|14".
const QStringList kGrid{"cantitate", "cul1", "cul2", "cul3", "cul4", "cul5", "cul6", "cul7"};
// In the order of the supplement's boxes, TxtSercDisc to TxtObMari, so a row typed box after box
// reads back in the order typed.
const QStringList kSupplement{"agentie_discount", "dim_mici1", "dim_mici2", "dim_mari1", "ob_mici", "ob_mari"};

// S1's breaks of 100 and 1000 pieces; one of S2.
void putGrid(TestDb& t)
{
    // 1000 goes in before 100, so a list by quantity cannot pass for the order of insertion. S2
    // has a 100 too: a change or delete that forgot the company would reach it. The first tuple is
    // spelled out because the braced ones after it take their type from it.
    for (const auto& [company, quantity, price] : {std::tuple{"S1", 1000, 0.8}, {"S1", 100, 2.0}, {"S2", 100, 9.0}}) {
        QVariantMap row{{"societate", company}, {"ex_fin", kYear}, {"cantitate", quantity}};
        // Each colour gets a price of its own (2, 4, ... 14 for the quantity 100), so two columns
        // swapped would show.
        for (int i = 1; i <= 7; ++i) row.insert(QStringLiteral("cul%1").arg(i), price * i);
        put(t, "PMan_ser", row);
    }
}

}  // namespace

// Every test builds its own database, prompter and editor, and puts the rows in before Form_Load,
// which reads them. The window must be active before anything is typed, since the typing helpers
// send keys to whichever widget has the focus.
class TstCarouselEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Runs before every test and every data row: the session's values are shared by the whole
    // process, and prepare() sets them anew.
    void init() { Module1::resetSession(); launchers::clear(); }

    void gridRowsAddedChangedDeleted();
    void badRowsRefused_data();
    void badRowsRefused();
    void supplementUpsertedAndDeleted();
    void namedAndFits();
};

// One editor goes through adding, changing and deleting, so each step starts from the rows the one
// before it left.
void TstCarouselEditor::gridRowsAddedChangedDeleted()
{
    TestDb t;
    prepare(t);
    putGrid(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::carouselLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_SERc"));
    QTableView* lv = list(w, "LVMan");
    QCOMPARE(headers(lv), (QStringList{"Cantitate", "1 culoare", "2 culori", "3 culori", "4 culori", "5 culori",
                                       "6 culori", "7 culori"}));
    // Rows put in any order are listed by quantity.
    QCOMPARE(listed(lv), (QStringList{"100|2|4|6|8|10|12|14", "1000|0.8|1.6|2.4|3.2|4|4.8|5.6"}));

    // A new break typed box after box: colours left empty are 0.
    press(w, "Adaugare");
    // typeRow() types into the widget with the focus, so the new row must start in the quantity
    // box.
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // Three texts with Enter between them reach the quantity and the first two colours only; the
    // other five are saved as 0.
    typeRow({"500", "1.2", "1.4"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ser", kGrid),
             (QStringList{"100|2|4|6|8|10|12|14", "500|1.2|1.4|0|0|0|0|0", "1000|0.8|1.6|2.4|3.2|4|4.8|5.6"}));

    // The row picked is changed in place, its quantity with it: no new row.
    clickRow(lv, rowOf(lv, "500"));
    QCOMPARE(text(w, "TxtCul2"), QStringLiteral("1.4"));
    // The save has to find the row by the one picked: no row of 600 exists yet, so a search by the
    // box would add a fourth row instead of turning 500 into 600.
    retype(w, "TxtCant", "600");
    retype(w, "TxtCul7", "2.25");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ser", kGrid),
             (QStringList{"100|2|4|6|8|10|12|14", "600|1.2|1.4|0|0|0|0|2.25", "1000|0.8|1.6|2.4|3.2|4|4.8|5.6"}));

    // Deleted: the row picked, whatever its quantity box says meanwhile; S2 keeps its own.
    clickRow(lv, rowOf(lv, "100"));
    // 1000 is the quantity of another row: a delete that went by the box would take that one and
    // leave 100.
    retype(w, "TxtCant", "1000");
    // The answer is queued first, because the question is asked and answered while the key is
    // being pressed.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_ser", {"cantitate"}), (QStringList{"600", "1000"}));
    QCOMPARE(stored(t, "PMan_ser", {"cantitate"}, "S2"), QStringList{"100"});
    // The list drops the row too, without the window being loaded again.
    QCOMPARE(listed(lv).size(), 2);
}

// Each data row must end in exactly one message and leave the table as it was just before the
// save.
void TstCarouselEditor::badRowsRefused_data()
{
    QTest::addColumn<int>("picked");  // the quantity of the row picked first; 0: a new row
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("stale");  // what another workstation did meanwhile
    QTest::addColumn<QString>("message");
    const QString duplicate = "Exista deja un rand cu aceasta cantitate!";
    const QString zero = "Cantitatea trebuie sa fie mai mare decat 0!";
    QTest::newRow("a new row of a listed quantity") << 0 << Fields{{"TxtCant", "1000"}, {"TxtCul1", "1"}} << ""
                                                    << duplicate;
    // The row picked is 100 and 1000 is taken by the other one, so a change of quantity is checked
    // like a new row.
    QTest::newRow("a picked row given another's quantity") << 100 << Fields{{"TxtCant", "1000"}} << "" << duplicate;
    QTest::newRow("a quantity of 0") << 0 << Fields{{"TxtCant", "0"}, {"TxtCul1", "1"}} << "" << zero;
    // An empty quantity is told apart from a typed 0, which has its own message.
    QTest::newRow("no quantity") << 0 << Fields{{"TxtCul1", "1"}} << ""
                                 << "Informatii nule, nu se poate face salvarea!";
    // The other workstation changes cul3 from 6 to 7 while the user types in cul1: the save is
    // refused even though the two touched different columns.
    QTest::newRow("changed by another workstation")
        << 100 << Fields{{"TxtCul1", "2.5"}} << "UPDATE PMan_ser SET cul3=7 WHERE societate='S1' AND cantitate=100"
        << values::kChangedMeanwhile;
    QTest::newRow("deleted by another workstation")
        << 100 << Fields{{"TxtCul1", "2.5"}} << "DELETE FROM PMan_ser WHERE societate='S1' AND cantitate=100"
        << values::kGoneMeanwhile;
}

void TstCarouselEditor::badRowsRefused()
{
    QFETCH(int, picked);
    QFETCH(Fields, typed);
    QFETCH(QString, stale);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    putGrid(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::carouselLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QTableView* lv = list(w, "LVMan");
    // rowOf() gives -1 for a quantity not listed, which clickRow() reports as a failure.
    if (picked > 0) clickRow(lv, rowOf(lv, QString::number(picked)));
    else press(w, "Adaugare");
    for (const auto& [box, value] : typed) retype(w, box, value);
    // Runs after the editor has read the row and the boxes are typed, so what the editor holds is
    // already out of date when it saves.
    if (!stale.isEmpty()) db::Query(t.fixture(), stale).run();
    // Taken after the other workstation's statement, whose effect must stay; taken earlier, the
    // comparison at the end would fail on that change.
    const QStringList before = stored(t, "PMan_ser", kGrid);
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(stored(t, "PMan_ser", kGrid), before);
}

// S1 starts without a supplement row, so the first save inserts it and the second changes it; S2's
// row is there to show it is left alone.
void TstCarouselEditor::supplementUpsertedAndDeleted()
{
    TestDb t;
    prepare(t);
    put(t, "PMan_ser_car_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}});
    ScriptedPrompter p;
    editors::LabourEditor w(editors::carouselLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    for (const auto& [box, label] : {std::pair{"TxtSercDisc", "Discount agentie (%):"},
                                     {"TxtDimMici1", "Dimens. imprim.      < 225 cmp (%):"},
                                     {"TxtDimMici2", "Dimens. imprim. 225-400 cmp (%):"},
                                     {"TxtDimMari1", "Dimens. imprim.    > 900 cmp (%):"},
                                     {"TxtObMici", "Petice  (%):"},
                                     {"TxtObMari", "Obiecte dificile  (%):"}}) {
        // A label knows its buddy but a box does not know its label, so all labels are searched; a
        // box without one leaves null and fails the check below.
        QLabel* l = nullptr;
        for (QLabel* c : w.findChildren<QLabel*>())
            if (c->buddy() == w.findChild<QLineEdit*>(box)) l = c;
        QVERIFY2(l && l->text() == label, box);
    }
    // Both parts take typing; the supplement comes first when tabbing.
    QVERIFY(w.findChild<QLineEdit*>("TxtSercDisc")->isEnabled());
    // Choosing the supplement moves the focus to its first box but leaves the grid's boxes
    // enabled.
    QTest::mouseClick(w.findChild<QRadioButton*>("OptTAM_1"), Qt::LeftButton);
    QCOMPARE(focused(), QStringLiteral("TxtSercDisc"));
    QVERIFY(w.findChild<QLineEdit*>("TxtCant")->isEnabled());
    // Six texts take five Enters, so the focus stays in the last box and the Tab after it tests
    // the step from the supplement to the grid.
    typeRow({"8", "20", "10", "25", "15", "30"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // The supplement is saved although the focus is now in the grid's empty quantity box, and the
    // missing quantity is not complained of.
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ser_car_supliment", kSupplement), QStringList{"8|20|10|25|15|30"});
    retype(w, "TxtObMari", "12.5");
    // A box emptied in an existing row is saved as 0: the 10 in dim_mici2 does not survive.
    retype(w, "TxtDimMici2", "");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ser_car_supliment", kSupplement), QStringList{"8|20|0|25|15|12.5"});

    // Another workstation's row, saved since, is neither overwritten nor deleted unseen.
    db::Query(t.fixture(), "UPDATE PMan_ser_car_supliment SET ob_mici=9 WHERE societate='S1'").run();
    // The refused save writes nothing: the discount stays 8, not 9, beside the other workstation's
    // 9 in ob_mici.
    retype(w, "TxtSercDisc", "9");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(stored(t, "PMan_ser_car_supliment", kSupplement), QStringList{"8|20|0|25|9|12.5"});
    p.shown.clear();
    // Choosing the option again reads the row anew, so the delete that follows works on the row as
    // it is now stored.
    choose(w, "OptTAM_1");
    QCOMPARE(text(w, "TxtObMici"), QStringLiteral("9"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_ser_car_supliment", kSupplement), QStringList{});
    QCOMPARE(stored(t, "PMan_ser_car_supliment", {"agentie_discount"}, "S2"), QStringList{"3"});
}

void TstCarouselEditor::namedAndFits()
{
    TestDb t;
    prepare(t);
    putGrid(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::carouselLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(w.objectName(), QStringLiteral("frmManopera_SERc"));
    QCOMPARE(testsupport::unnamedControls(w), QStringList{});
    // An empty text means that the larger of the window's size and its smallest size fits in
    // 1366x708.
    QCOMPARE(testsupport::tooLarge(w), QString());
    QVERIFY(p.shown.empty());
}

QTEST_MAIN(TstCarouselEditor)
#include "tst_carousel_editor.moc"
