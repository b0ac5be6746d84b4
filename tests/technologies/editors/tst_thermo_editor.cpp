// The thermo-transfer labour editor worked as a user works it, on the engine under test: surface
// bands saved, moved and deleted by the row picked (refused reversed, overlapping, empty, repeated
// or stale), and the material price and agency discount row, its focus on the material price.

#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Db.h"
#include "values/Values.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/ThermoEditors.h"

#include <QRadioButton>
#include <QTableView>
#include <QTest>

using testsupport::TestDb;
using Fields = QList<QPair<QString, QString>>;  // box, text, in the order typed

namespace {

using namespace editortest;

// One order for writing and reading: putBands fills the columns by position, and the expected rows
// such as "10|50|0.02|0.015" follow it.
const QStringList kBand{"smin", "smax", "fmici", "fmari"};
const QStringList kSupplement{"pret_cmp", "agentie_discount"};

// S1's bands 10-50 and 50.01-200 cm2; one of S2.
void putBands(TestDb& t)
{
    // The bands of S1 leave a gap from 50 to 50.01, as two bands may not share a bound. The band
    // of S2 covers 0 to 100 on purpose: if other companies counted, it would clash with the band
    // from 0 that a test saves for S1.
    for (const auto& [company, band] : {std::pair{"S1", QList<double>{10, 50, 0.02, 0.015}},
                                        {"S1", {50.01, 200, 0.015, 0.01}},
                                        {"S2", {0, 100, 0.9, 0.9}}}) {
        QVariantMap row{{"societate", company}, {"ex_fin", kYear}};
        for (int i = 0; i < kBand.size(); ++i) row.insert(kBand[i], band[i]);
        put(t, "PMan_ter", row);
    }
}

}  // namespace

// Each test opens the editor on a database of its own. Bands are the first page and the supplement
// the second, and the page chosen decides which of them Salvare and Stergere act on.
class TstThermoEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init() { Module1::resetSession(); launchers::clear(); }

    void bandsByThePickedRow();
    void badBandsRefused_data();
    void badBandsRefused();
    void supplementUpsertedAndDeleted();
    void windowNamedAndFits();
    void bothFramesTakeTypingOnEitherPage();
};

// The steps build on each other: the band added from 0 becomes the first row, which moves the
// others down by one, and the row numbers clicked later count on that.
void TstThermoEditor::bandsByThePickedRow()
{
    TestDb t;
    prepare(t);
    putBands(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::thermoLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_TER"));
    QTableView* lv = list(w, "LVTer");
    QCOMPARE(headers(lv), (QStringList{"Supr. minima", "Supr. maxima", "Forme mici", "Forme mari"}));
    QCOMPARE(listed(lv), (QStringList{"10|50|0.02|0.015", "50.01|200|0.015|0.01"}));

    // A band from 0, typed box after box; a price left empty is 0.
    QCOMPARE(focused(), QStringLiteral("TxtTerSmin"));
    // 0 is a real lower bound and is accepted, unlike an empty box, which is refused as missing.
    // The band ends at 9.99 to stay clear of the one starting at 10.
    typeRow({"0", "9.99", "0.025", ""});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(listed(lv).first(), QStringLiteral("0|9.99|0.025|0"));

    // The band picked is saved, its lower bound moved with it; it does not meet itself.
    clickRow(lv, 2);
    QCOMPARE(text(w, "TxtTerSmin"), QStringLiteral("50.01"));
    // 60 lies inside the band's own stored range of 50.01 to 200, so a check that compared the
    // band with itself would refuse the move.
    retype(w, "TxtTerSmin", "60");
    retype(w, "TxtTerFmari", "0.0125");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ter", kBand),
             (QStringList{"0|9.99|0.025|0", "10|50|0.02|0.015", "60|200|0.015|0.0125"}));

    // Deleted: the band picked, whatever its box says meanwhile; S2 keeps its own.
    clickRow(lv, 1);
    // 60 is now the lower bound of the other band; a delete going by the box would remove 60 to
    // 200 and leave 10 to 50.
    retype(w, "TxtTerSmin", "60");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_ter", kBand), (QStringList{"0|9.99|0.025|0", "60|200|0.015|0.0125"}));
    QCOMPARE(stored(t, "PMan_ter", kBand, "S2"), QStringList{"0|100|0.9|0.9"});
}

void TstThermoEditor::badBandsRefused_data()
{
    QTest::addColumn<int>("picked");  // the row picked first; -1: a new band
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("stale");  // what another workstation did meanwhile
    QTest::addColumn<QString>("message");
    const QString reversed = "Suprafata minima nu poate fi mai mare decat suprafata maxima!";
    const QString empty = "Informatii nule, nu se poate face salvarea!";
    QTest::newRow("lower bound above the upper") << -1 << Fields{{"TxtTerSmin", "300"}, {"TxtTerSmax", "250"}} << ""
                                                 << reversed;
    // The picked band starts at 10, so an upper bound of 5 reverses it although only one box was
    // changed.
    QTest::newRow("a picked band reversed") << 0 << Fields{{"TxtTerSmax", "5"}} << "" << reversed;
    QTest::newRow("no upper bound") << -1 << Fields{{"TxtTerSmin", "300"}} << "" << empty;
    // The upper bound and a price are there, so only the lower bound is missing: empty must not be
    // read as 0, which would make a band from 0 to 300.
    QTest::newRow("no lower bound") << -1 << Fields{{"TxtTerSmax", "300"}, {"TxtTerFmici", "0.01"}} << "" << empty;
    // Both bounds count: a surface of 200 would fall in two bands.
    QTest::newRow("sharing a bound") << -1 << Fields{{"TxtTerSmin", "200"}, {"TxtTerSmax", "300"}} << ""
                                     << "Banda se suprapune cu banda 50.01 - 200 cmp!";
    // The band of 10 to 50 would become 10 to 60 and meet the next one, which starts at 50.01.
    QTest::newRow("a picked band stretched over the next") << 0 << Fields{{"TxtTerSmax", "60"}} << ""
                                                           << "Banda se suprapune cu banda 50.01 - 200 cmp!";
    // A band from 50.01 to 55 also overlaps the one from 50.01 to 200; the message expected is the
    // one about the repeated lower bound, so that check has to come before the overlap.
    QTest::newRow("another band's lower bound") << -1 << Fields{{"TxtTerSmin", "50.01"}, {"TxtTerSmax", "55"}} << ""
                                                << "Exista deja o banda cu aceasta suprafata minima!";
    // The other workstation changes fmari while fmici is typed here: a change in a column the user
    // did not touch is enough to refuse the save.
    QTest::newRow("changed by another workstation")
        << 0 << Fields{{"TxtTerFmici", "0.03"}} << "UPDATE PMan_ter SET fmari=0.5 WHERE societate='S1' AND smin=10"
        << values::kChangedMeanwhile;
    // With the row gone the save must neither report success nor put the band back, and its
    // message differs from the one for a changed row.
    QTest::newRow("deleted by another workstation")
        << 0 << Fields{{"TxtTerFmici", "0.03"}} << "DELETE FROM PMan_ter WHERE societate='S1' AND smin=10"
        << values::kGoneMeanwhile;
}

void TstThermoEditor::badBandsRefused()
{
    QFETCH(int, picked);
    QFETCH(Fields, typed);
    QFETCH(QString, stale);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    putBands(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::thermoLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    if (picked >= 0) clickRow(list(w, "LVTer"), picked);
    for (const auto& [box, value] : typed) retype(w, box, value);
    // Run after the row is picked and the boxes typed, so the window holds values older than the
    // stored ones when it saves.
    if (!stale.isEmpty()) db::Query(t.fixture(), stale).run();
    // Taken after the other workstation's statement, so the comparison below shows only what the
    // refused save did.
    const QStringList before = stored(t, "PMan_ter", kBand);
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(stored(t, "PMan_ter", kBand), before);
    if (stale.isEmpty())
        for (const auto& [box, value] : typed) QCOMPARE(text(w, box), value);  // what was typed stays
}

// The supplement is a single row for a company and year: saved first as new, then changed, then
// refused when stale, then deleted. S2 has a row of its own, which must come out as it went in.
void TstThermoEditor::supplementUpsertedAndDeleted()
{
    TestDb t;
    prepare(t);
    put(t, "PMan_ter_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}, {"pret_cmp", 0.1}});
    ScriptedPrompter p;
    editors::LabourEditor w(editors::thermoLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QTest::mouseClick(w.findChild<QRadioButton*>("OptTAM_1"), Qt::LeftButton);
    QCOMPARE(focused(), QStringLiteral("TxtTerCmp"));
    // Typed in the order of the boxes, which is also that of kSupplement: material price, then
    // agency discount.
    typeRow({"0.005", "10"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ter_supliment", kSupplement), QStringList{"0.005|10"});
    retype(w, "TxtTerCmp", "0.0075");
    retype(w, "TxtTerDisc", "");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ter_supliment", kSupplement), QStringList{"0.0075|0"});

    // Another workstation's row, saved since, is not overwritten unseen.
    db::Query(t.fixture(), "UPDATE PMan_ter_supliment SET agentie_discount=7 WHERE societate='S1'").run();
    retype(w, "TxtTerCmp", "0.01");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    // Neither value was written: the price is still 0.0075 rather than the 0.01 typed, and the
    // discount of 7 stands.
    QCOMPARE(stored(t, "PMan_ter_supliment", kSupplement), QStringList{"0.0075|7"});
    p.shown.clear();
    // Choosing the page again reads the row afresh, so the box shows the other workstation's 7 and
    // the delete that follows starts from the row as stored.
    choose(w, "OptTAM_1");
    QCOMPARE(text(w, "TxtTerDisc"), QStringLiteral("7"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_ter_supliment", kSupplement), QStringList{});
    QCOMPARE(stored(t, "PMan_ter_supliment", kSupplement, "S2"), QStringList{"0.1|3"});
}

void TstThermoEditor::windowNamedAndFits()
{
    TestDb t;
    prepare(t);
    putBands(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::thermoLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(w.objectName(), QStringLiteral("frmManopera_TER"));
    QCOMPARE(testsupport::unnamedControls(w), QStringList{});
    QCOMPARE(testsupport::tooLarge(w), QString());
    QVERIFY(p.shown.empty());
}

// The page chosen decides only what the keys act on: the bands and the supplement take typing on
// either page.
void TstThermoEditor::bothFramesTakeTypingOnEitherPage()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::thermoLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    const char* const boxes[] = {"TxtTerSmin", "TxtTerSmax", "TxtTerFmici", "TxtTerFmari", "TxtTerCmp", "TxtTerDisc"};
    // The first page is chosen twice, so that coming back from the second is covered as well as
    // going to it.
    for (const char* option : {"OptTAM_0", "OptTAM_1", "OptTAM_0"}) {
        choose(w, option);
        for (const char* box : boxes)
            QVERIFY2(w.findChild<QLineEdit*>(box)->isEnabled(), qPrintable(QString("%1 under %2").arg(box, option)));
    }
    // Typed under the price table, the material price waits: the keys save the band there.
    retype(w, "TxtTerCmp", "0.02");
    // The band page is the one chosen, and its boxes are empty, so the save is refused for the
    // band and the focus goes to its first box. The material price typed is neither saved nor
    // cleared.
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{"Informatii nule, nu se poate face salvarea!"});
    QCOMPARE(focused(), QStringLiteral("TxtTerSmin"));
    QCOMPARE(text(w, "TxtTerCmp"), QStringLiteral("0.02"));
    QCOMPARE(stored(t, "PMan_ter_supliment", kSupplement), QStringList{});
}

QTEST_MAIN(TstThermoEditor)
#include "tst_thermo_editor.moc"
