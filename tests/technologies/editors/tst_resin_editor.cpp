// The resin-coating labour editor worked as a user works it, on the engine under test: the PMan_ras
// breaks (a repeated, non-positive, fractional, empty or stale one refused, a price required) and
// the supplement row, its material price typed first.

#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Db.h"
#include "values/Values.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/ResinEditors.h"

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

// A break reads back as "10|0.2", the quantity before the price.
const QStringList kBreaks{"cantitate", "pret"};
// The discount is read before the price per cmp, the reverse of the order in which the boxes are
// typed: "0.05" then "10" comes back as "10|0.05".
const QStringList kSupplement{"agentie_discount", "pret_cmp"};

// S1's breaks of 10 and 100 pieces; one of S2.
void putBreaks(TestDb& t)
{
    // 100 goes in before 10, so the order expected in the list is the editor's and not that of
    // insertion. S2 has a break of 10 as well, which has to outlive the delete of S1's.
    for (const auto& [company, quantity, price] : {std::tuple{"S1", 100, 0.1}, {"S1", 10, 0.2}, {"S2", 10, 0.9}})
        put(t, "PMan_ras", {{"societate", company}, {"ex_fin", kYear}, {"cantitate", quantity}, {"pret", price}});
}

}  // namespace

class TstResinEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init() { Module1::resetSession(); launchers::clear(); }

    void breaksAddedChangedDeleted();
    void badBreaksRefused_data();
    void badBreaksRefused();
    void supplementUpsertedAndDeleted();
    void namedAndFits();
};

// Follows the breaks through adding, changing and deleting on one database; each list expected is
// the one before it with a single change.
void TstResinEditor::breaksAddedChangedDeleted()
{
    TestDb t;
    prepare(t);
    putBreaks(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::resinLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_RAS"));
    QTableView* lv = list(w, "LVRas");
    QCOMPARE(headers(lv), (QStringList{"Cantitate", "Pret / cmp"}));
    QCOMPARE(listed(lv), (QStringList{"10|0.2", "100|0.1"}));

    // A new break typed box after box, Enter moving on.
    press(w, "Adaugare");
    QCOMPARE(focused(), QStringLiteral("TxtRasCant"));
    typeRow({"50", "0.15"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // 50 stands before 100: the breaks are ordered as numbers, since as text 100 would come before
    // 50.
    QCOMPARE(stored(t, "PMan_ras", kBreaks), (QStringList{"10|0.2", "50|0.15", "100|0.1"}));

    // The break picked moves with its new quantity: no new row.
    clickRow(lv, rowOf(lv, "50"));
    QCOMPARE(text(w, "TxtRasPret"), QStringLiteral("0.15"));
    // The quantity identifies the break, and here it is the quantity that changes. The save must
    // go by the 50 that was picked; going by the 150 typed, it would find no row, or add a fourth
    // beside the old one.
    retype(w, "TxtRasCant", "150");
    retype(w, "TxtRasPret", "0.0125");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ras", kBreaks), (QStringList{"10|0.2", "100|0.1", "150|0.0125"}));

    // Deleted: the break picked, whatever its quantity box says meanwhile; S2 keeps its own.
    clickRow(lv, rowOf(lv, "10"));
    // 100 is another stored break, so a delete that trusted the box would remove the wrong row.
    // The one picked, 10, goes and 100 stays.
    retype(w, "TxtRasCant", "100");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_ras", kBreaks), (QStringList{"100|0.1", "150|0.0125"}));
    QCOMPARE(stored(t, "PMan_ras", kBreaks, "S2"), QStringList{"10|0.9"});
    QCOMPARE(listed(lv).size(), 2);
}

void TstResinEditor::badBreaksRefused_data()
{
    QTest::addColumn<int>("picked");  // the quantity of the break picked first; 0: a new one
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("stale");  // what another workstation did meanwhile
    QTest::addColumn<QString>("message");
    const QString duplicate = "Exista deja un rand cu aceasta cantitate!";
    const QString zero = "Cantitatea trebuie sa fie mai mare decat 0!";
    const QString empty = "Informatii nule, nu se poate face salvarea!";
    QTest::newRow("a new break of a listed quantity")
        << 0 << Fields{{"TxtRasCant", "100"}, {"TxtRasPret", "0.3"}} << "" << duplicate;
    // The clash is looked for on a change too: the break of 10 would become a second one of 100.
    QTest::newRow("a picked break given another's quantity") << 10 << Fields{{"TxtRasCant", "100"}} << "" << duplicate;
    QTest::newRow("a quantity of 0") << 0 << Fields{{"TxtRasCant", "0"}, {"TxtRasPret", "0.3"}} << "" << zero;
    // A negative or fractional quantity is refused when the number is read, with the field's name
    // in the message; 0 is a good number and is refused by a rule of its own.
    QTest::newRow("a negative quantity")
        << 0 << Fields{{"TxtRasCant", "-5"}, {"TxtRasPret", "0.3"}} << "" << "Cantitate: numarul nu poate fi negativ";
    QTest::newRow("part of a piece")
        << 0 << Fields{{"TxtRasCant", "12.5"}, {"TxtRasPret", "0.3"}} << "" << "Cantitate: numar intreg incorect";
    QTest::newRow("no quantity") << 0 << Fields{{"TxtRasPret", "0.3"}} << "" << empty;
    QTest::newRow("no price") << 0 << Fields{{"TxtRasCant", "20"}} << "" << empty;
    // A blank counts as no price, and a break must have one: nothing is stored as 0 in its place.
    QTest::newRow("a price emptied") << 10 << Fields{{"TxtRasPret", " "}} << "" << empty;
    // The stored price went from 0.2 to 0.3 while the user typed 0.25; saving would silently undo
    // the other change.
    QTest::newRow("changed by another workstation")
        << 10 << Fields{{"TxtRasPret", "0.25"}} << "UPDATE PMan_ras SET pret=0.3 WHERE societate='S1' AND cantitate=10"
        << values::kChangedMeanwhile;
    // The save must not bring the deleted break back as a new row; it has a message of its own.
    QTest::newRow("deleted by another workstation")
        << 10 << Fields{{"TxtRasPret", "0.25"}} << "DELETE FROM PMan_ras WHERE societate='S1' AND cantitate=10"
        << values::kGoneMeanwhile;
}

void TstResinEditor::badBreaksRefused()
{
    QFETCH(int, picked);
    QFETCH(Fields, typed);
    QFETCH(QString, stale);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    putBreaks(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::resinLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QTableView* lv = list(w, "LVRas");
    // The list is searched for the quantity as text, so 10 looks for "10"; with 0 a new break is
    // started instead.
    if (picked > 0) clickRow(lv, rowOf(lv, QString::number(picked)));
    else press(w, "Adaugare");
    for (const auto& [box, value] : typed) retype(w, box, value);
    if (!stale.isEmpty()) db::Query(t.fixture(), stale).run();
    // Read after the other workstation's statement, so the refused save is measured against what
    // that workstation left, a deleted row included.
    const QStringList before = stored(t, "PMan_ras", kBreaks);
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(stored(t, "PMan_ras", kBreaks), before);
}

// Takes S1's supplement row through its whole life: inserted by the first save, updated by the
// second, changed from outside, read again and deleted. S2's row is there from the start and must
// come out unchanged.
void TstResinEditor::supplementUpsertedAndDeleted()
{
    TestDb t;
    prepare(t);
    put(t, "PMan_ras_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}});
    ScriptedPrompter p;
    editors::LabourEditor w(editors::resinLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // Both parts take typing; the page is chosen to type the material's price.
    QVERIFY(w.findChild<QLineEdit*>("TxtRasDisc")->isEnabled());
    QTest::mouseClick(w.findChild<QRadioButton*>("OptTAM_1"), Qt::LeftButton);
    QCOMPARE(focused(), QStringLiteral("TxtRasCmp"));
    QVERIFY(w.findChild<QLineEdit*>("TxtRasCant")->isEnabled());
    // Enter leads from the material price to the discount, so the values are typed in that order.
    typeRow({"0.05", "10"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ras_supliment", kSupplement), QStringList{"10|0.05"});
    // An emptied discount is stored as 0, whereas an emptied price of a break is refused.
    retype(w, "TxtRasDisc", "");
    retype(w, "TxtRasCmp", "0.0125");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ras_supliment", kSupplement), QStringList{"0|0.0125"});

    // Another workstation's row, saved since, is neither overwritten nor deleted unseen.
    db::Query(t.fixture(), "UPDATE PMan_ras_supliment SET agentie_discount=9 WHERE societate='S1'").run();
    // The editor still holds the discount of 0 from its own save, while the table now has 9. The
    // price is typed, but the difference in the discount is enough for a refusal, and 9 stays
    // stored.
    retype(w, "TxtRasCmp", "0.02");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(stored(t, "PMan_ras_supliment", kSupplement), QStringList{"9|0.0125"});
    p.shown.clear();
    // Choosing the page again reads the row afresh, as the 9 in the box shows. The delete that
    // follows is then accepted, since the user has seen what is being removed.
    choose(w, "OptTAM_1");
    QCOMPARE(text(w, "TxtRasDisc"), QStringLiteral("9"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_ras_supliment", kSupplement), QStringList{});
    QCOMPARE(stored(t, "PMan_ras_supliment", {"agentie_discount"}, "S2"), QStringList{"3"});
}

void TstResinEditor::namedAndFits()
{
    TestDb t;
    prepare(t);
    putBreaks(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::resinLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // The window's own name is checked as well as those of its controls, which unnamedControls
    // reports when they have none.
    QCOMPARE(w.objectName(), QStringLiteral("frmManopera_RAS"));
    QCOMPARE(testsupport::unnamedControls(w), QStringList{});
    QCOMPARE(testsupport::tooLarge(w), QString());
    QVERIFY(p.shown.empty());
}

QTEST_MAIN(TstResinEditor)
#include "tst_resin_editor.moc"
