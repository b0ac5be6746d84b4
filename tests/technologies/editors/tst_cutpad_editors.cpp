// The cutting and pad-print labour editors worked as a user works them, on the engine under test:
// surface bands (refused reversed or overlapping), the pad-print grid shared with manual screen
// printing (its four further colours never written here) and the surcharges.

#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "schema/Catalogue.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/CuttingEditors.h"
#include "technologies/editors/PadPrintEditors.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTableView>

#include <memory>

using testsupport::TestDb;
using editors::Scope;
using Fields = QList<QPair<QString, QString>>;  // box, text, in the order typed

namespace {

using namespace editortest;

// Also the order of the numbers in putBands(), which pairs name and number by position; with smin
// first, stored() gives the bands by lower bound.
const QStringList kBand{"smin", "smax", "fmari", "fmedii", "fmici"};

// S1's bands 1-10 and 10.01-100 m2; one of S2.
void putBands(TestDb& t)
{
    // S1's bands meet without touching, 10 then 10.01, since both bounds belong to a band. S2's
    // 0-50 lies across S1's bands, so an overlap check that forgot the company would refuse the
    // band from 0 that a test adds for S1.
    for (const auto& [company, band] :
         {std::pair{"S1", QList<double>{1, 10, 5, 4, 3}}, {"S1", {10.01, 100, 4, 3, 2}}, {"S2", {0, 50, 9, 9, 9}}}) {
        QVariantMap row{{"societate", company}, {"ex_fin", kYear}};
        for (int i = 0; i < kBand.size(); ++i) row.insert(kBand[i], band[i]);
        put(t, "PMan_tai", row);
    }
}

}  // namespace

// Both editors are the same LabourEditor given another configuration, so the tests differ in the
// tables and boxes they work, not in how they drive the window: rows put in, Form_Load, window
// made active, then keys and clicks.
class TstCutPadEditors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // QTest calls this before each data row as well, so a row never starts with the current form
    // or user of the one before.
    void init() { Module1::resetSession(); launchers::clear(); }

    void bandsByThePickedRow();
    void badBandsRefused_data();
    void badBandsRefused();
    void padPrintGridKeepsScreenPrintingColumns();
    void surchargesUpserted();
    void windowsNamedAndFit_data();
    void windowsNamedAndFit();
};

// The steps build on each other: the row numbers clicked later count the band added first.
void TstCutPadEditors::bandsByThePickedRow()
{
    TestDb t;
    prepare(t);
    putBands(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::cuttingLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_TAI"));
    QTableView* lv = list(w, "LVTai");
    QCOMPARE(headers(lv), (QStringList{"Supr. minima", "Supr. maxima", "Forme mari", "Forme medii", "Forme mici"}));
    QCOMPARE(listed(lv), (QStringList{"1|10|5|4|3", "10.01|100|4|3|2"}));

    // A band from 0, typed box after box; a price left empty is 0.
    QCOMPARE(focused(), QStringLiteral("TxtTaiSmin"));
    // The empty fourth text only passes over the medium price, so the band reads 0|0.99|6.5|0|4.
    typeRow({"0", "0.99", "6.5", "", "4"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The list is read again after the save and kept by lower bound: the new band takes row 0 and
    // the band from 10.01 moves to row 2.
    QCOMPARE(listed(lv).first(), QStringLiteral("0|0.99|6.5|0|4"));

    // The band picked is saved, its lower bound moved with it; it does not meet itself.
    clickRow(lv, 2);
    QCOMPARE(text(w, "TxtTaiSmin"), QStringLiteral("10.01"));
    // The new 12-100 lies inside the stored 10.01-100 of the same row, so the overlap check has to
    // leave the picked row out.
    retype(w, "TxtTaiSmin", "12");
    retype(w, "TxtTaiFmari", "4.25");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tai", kBand), (QStringList{"0|0.99|6.5|0|4", "1|10|5|4|3", "12|100|4.25|3|2"}));

    // Deleted: the band picked, whatever its box says meanwhile.
    clickRow(lv, 1);
    // 12 is now the lower bound of the last band, so a delete that went by the box would take
    // 12-100 instead of the picked 1-10.
    retype(w, "TxtTaiSmin", "12");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_tai", kBand), (QStringList{"0|0.99|6.5|0|4", "12|100|4.25|3|2"}));
    QCOMPARE(stored(t, "PMan_tai", kBand, "S2"), QStringList{"0|50|9|9|9"});
}

// Every row names the message expected and the box that must get the focus; an empty focus is not
// checked.
void TstCutPadEditors::badBandsRefused_data()
{
    QTest::addColumn<int>("picked");  // the row picked first; -1: a new band
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString reversed = "Suprafata minima nu poate fi mai mare decat suprafata maxima!";
    // Both numbers lie above every band of S1, so only their order can be refused.
    QTest::newRow("lower bound above the upper") << -1 << Fields{{"TxtTaiSmin", "200"}, {"TxtTaiSmax", "150"}} << reversed
                                                 << "TxtTaiSmax";
    const QString empty = "Informatii nule, nu se poate face salvarea!";
    // The missing bound is reported as missing, not as 0, which would make the band look reversed;
    // the focus goes to the empty box.
    QTest::newRow("no upper bound") << -1 << Fields{{"TxtTaiSmin", "200"}} << empty << "TxtTaiSmax";
    // With both bounds missing the focus goes to the first of them.
    QTest::newRow("no bounds") << -1 << Fields{{"TxtTaiFmari", "5"}} << empty << "TxtTaiSmin";
    // The picked band is 1-10: only the upper bound is typed, and 0.5 is compared with the 1
    // already in the other box.
    QTest::newRow("a picked band reversed") << 0 << Fields{{"TxtTaiSmax", "0.5"}} << reversed << "TxtTaiSmax";
    QTest::newRow("reaching into the next band") << -1 << Fields{{"TxtTaiSmin", "90"}, {"TxtTaiSmax", "200"}}
                                                 << "Banda se suprapune cu banda 10.01 - 100 mp!" << "TxtTaiSmin";
    // Both bounds count: a surface of 100 would fall in two bands.
    QTest::newRow("sharing a bound") << -1 << Fields{{"TxtTaiSmin", "100"}, {"TxtTaiSmax", "200"}}
                                     << "Banda se suprapune cu banda 10.01 - 100 mp!" << "TxtTaiSmin";
    // No bound of 1-10 falls between 2 and 3, so looking only for old bounds inside the new band
    // would miss this one.
    QTest::newRow("inside a band") << -1 << Fields{{"TxtTaiSmin", "2"}, {"TxtTaiSmax", "3"}}
                                   << "Banda se suprapune cu banda 1 - 10 mp!" << "TxtTaiSmin";
    // 1-20 takes in 10.01, the start of the next band. Leaving the picked row out of the check
    // must not leave out the others.
    QTest::newRow("a picked band stretched over the next") << 0 << Fields{{"TxtTaiSmax", "20"}}
                                                           << "Banda se suprapune cu banda 10.01 - 100 mp!"
                                                           << "TxtTaiSmin";
    // 10.01-50 overlaps the same band as well, but an equal lower bound has its own message, and
    // only that one is shown.
    QTest::newRow("another band's lower bound") << -1 << Fields{{"TxtTaiSmin", "10.01"}, {"TxtTaiSmax", "50"}}
                                                << "Exista deja o banda cu aceasta suprafata minima!" << "";
}

void TstCutPadEditors::badBandsRefused()
{
    QFETCH(int, picked);
    QFETCH(Fields, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDb t;
    prepare(t);
    putBands(t);
    const QStringList before = stored(t, "PMan_tai", kBand);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::cuttingLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // With -1 nothing is clicked and the boxes stay as the window opens them, ready for a new
    // band.
    if (picked >= 0) clickRow(list(w, "LVTai"), picked);
    for (const auto& [box, value] : typed) retype(w, box, value);
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(stored(t, "PMan_tai", kBand), before);
    for (const auto& [box, value] : typed) QCOMPARE(text(w, box), value);  // what was typed stays
    // Checked after the message has been answered, so the focus is where the user would go on
    // typing.
    if (!focus.isEmpty()) QCOMPARE(focused(), focus);
    // A refused save leaves the editor in the state it was in: a picked band is still being
    // changed, a new one is still new.
    QCOMPARE(w.editing(), picked >= 0);
}

void TstCutPadEditors::padPrintGridKeepsScreenPrintingColumns()
{
    TestDb t;
    prepare(t);
    // A row as manual screen printing left it, with its twelve colours.
    QVariantMap row{{"societate", "S1"}, {"ex_fin", kYear}, {"cantitate", 100}};
    // Each colour holds its own number, so the values 9 to 12 show at once whether the colours
    // this editor does not list were kept.
    for (int i = 1; i <= 12; ++i) row.insert(QStringLiteral("cul%1").arg(i), i);
    put(t, "PMan_tam", row);
    // The first two colours, the last one this editor shows, and the four beyond it.
    const QStringList columns{"cantitate", "cul1", "cul2", "cul8", "cul9", "cul10", "cul11", "cul12"};
    ScriptedPrompter p;
    QStringList sent;
    // Set after the row is put in, whose INSERT names cul9 itself, and before the editor is built,
    // so that its loading is recorded too.
    db::setStatementWatcher([&sent](const QString& sql, const QVariantList&) { sent << sql; });
    editors::LabourEditor w(editors::padPrintLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_TAM"));
    QTableView* lv = list(w, "LVMan");
    QCOMPARE(headers(lv), (QStringList{"Cantitate", "1 culoare", "2 culori", "3 culori", "4 culori", "5 culori",
                                       "6 culori", "7 culori", "8 culori"}));
    QCOMPARE(listed(lv), QStringList{"100|1|2|3|4|5|6|7|8"});

    clickRow(lv, 0);
    retype(w, "TxtCant", "150");
    retype(w, "TxtCul1", "0.25");
    press(w, "Salvare");
    // After a save the boxes are ready for a new row, so what is typed next adds 500 and does not
    // change 150.
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // Nine texts for the quantity and eight colours; the five empty ones pass over colours 3 to 7,
    // so 0.8 lands in cul8.
    typeRow({"500", "0.1", "0.2", "", "", "", "", "", "0.8"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The watcher holds a reference to the local list, so it is taken off before the list goes.
    db::setStatementWatcher({});
    // Changed here, a row keeps the colours it has beyond eight; added here, it has none.
    QCOMPARE(stored(t, "PMan_tam", columns), (QStringList{"150|0.25|2|8|9|10|11|12", "500|0.1|0.2|0.8|0|0|0|0"}));
    // Reading the further colours is allowed, but any other statement that names cul9 fails, even
    // one that would write back the same value.
    for (const QString& sql : sent)
        QVERIFY2(!sql.contains("cul9") || sql.startsWith("SELECT"), qPrintable(sql));

    // Deleted here, the row is gone for both.
    clickRow(lv, 0);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_tam", {"cantitate"}), QStringList{"500"});
}

// S1 has no surcharge row at first, so the saves go through an insert and then a change of the
// same row.
void TstCutPadEditors::surchargesUpserted()
{
    TestDb t;
    prepare(t);
    put(t, "PMan_tam_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}});
    const QStringList columns{"agentie_discount", "dim_ob_medii", "dim_ob_mari", "cerneala_bicomp", "imp_desp",
                              "dim_ob_dificile"};
    ScriptedPrompter p;
    editors::LabourEditor w(editors::padPrintLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QTest::mouseClick(w.findChild<QRadioButton*>("OptTAM_1"), Qt::LeftButton);
    QCOMPARE(focused(), QStringLiteral("TxtDisc"));
    // Here the page chosen decides which boxes take typing: with the surcharges chosen, the grid's
    // quantity is disabled.
    QVERIFY(!w.findChild<QLineEdit*>("TxtCant")->isEnabled());
    typeRow({"10", "5", "8", "20", "3", "12"});
    press(w, "Salvare");
    QCOMPARE(stored(t, "PMan_tam_supliment", columns), QStringList{"10|5|8|20|3|12"});
    retype(w, "TxtObDif", "12.5");
    // Emptied, the box is saved as 0, so imp_desp goes from 3 to 0 while the boxes not touched
    // keep their values.
    retype(w, "TxtImp", "");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tam_supliment", columns), QStringList{"10|5|8|20|0|12.5"});
    // The row just saved is still the one in hand, so it can be deleted without choosing the page
    // again.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_tam_supliment", columns), QStringList{});
    QCOMPARE(stored(t, "PMan_tam_supliment", {"agentie_discount"}, "S2"), QStringList{"3"});
}

void TstCutPadEditors::windowsNamedAndFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("cutting") << "frmManopera_TAI";
    QTest::newRow("pad printing") << "frmManopera_TAM";
}

void TstCutPadEditors::windowsNamedAndFit()
{
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    putBands(t);
    ScriptedPrompter p;
    // Held by pointer because the configuration is chosen by the data row and the editor must
    // outlive the branch that builds it.
    std::unique_ptr<editors::LabourEditor> w;
    if (window == "frmManopera_TAI") w = std::make_unique<editors::LabourEditor>(editors::cuttingLabour(), kScope);
    else w = std::make_unique<editors::LabourEditor>(editors::padPrintLabour(), kScope);
    w->Form_Load();
    QVERIFY(showActive(*w));
    QCOMPARE(w->objectName(), window);
    // Asked only once the window is shown, because hidden controls are mostly passed over by the
    // check.
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});
    QCOMPARE(testsupport::tooLarge(*w), QString());
    QVERIFY(p.shown.empty());
}

QTEST_MAIN(TstCutPadEditors)
#include "tst_cutpad_editors.moc"
