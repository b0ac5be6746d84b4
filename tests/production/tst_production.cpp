// The production office's rules on the engine under test: who may work which frame, the two
// queues over a fixture of orders in every state, an order loaded by its own key, and its
// progress stored by that key, the mode's columns only, refused when stale.

#include "DocumentsFixture.h"
#include "ProductionFixture.h"
#include "platform/Db.h"
#include "platform/KeysetModel.h"
#include "production/Progress.h"
#include "production/Queues.h"
#include "values/Values.h"

#include <QTest>

Q_DECLARE_METATYPE(production::Mode)

using namespace production;
using prodtest::order;
using testsupport::TestDb;

namespace {

// The queue as its grid reads it, page after page: "number/year" per row.
QStringList listed(Queue queue, const QString& company, int sortColumn = -1, bool ascending = true)
{
    db::KeysetModel m;
    m.setStatement(queueStatement(queue, company, sortColumn, ascending, db::dialect::engineOf(db::connection())));
    while (m.canFetchMore()) m.fetchMore();
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.value(r, 0).toString() + "/" + m.value(r, queueYearColumn(queue)).toString().trimmed();
    return out;
}

TypedProgress typed(const QString& start, const QString& end, bool done, const QString& file = {})
{
    TypedProgress p;
    p.start = start;
    p.end = end;
    p.done = done;
    p.designFile = file;
    return p;
}

}  // namespace

class TstProduction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init() { Module1::resetSession(); }

    void accessCodesAgainstTheFrames_data();
    void accessCodesAgainstTheFrames();
    void queuesListTheirOrdersNewestFirst();
    void headerSortsKeepTheQueue();
    void anOrderLoadsByItsOwnKey();
    void aSaveWritesItsModeOnly_data();
    void aSaveWritesItsModeOnly();
    void typedValuesAreCheckedBeforeAnything_data();
    void typedValuesAreCheckedBeforeAnything();
    void aStaleOrGoneOrderIsRefused();
    void productionNeedsItsRight_data();
    void productionNeedsItsRight();
};

void TstProduction::accessCodesAgainstTheFrames_data()
{
    QTest::addColumn<QString>("code");  // "-": no rights row
    QTest::addColumn<bool>("production");
    QTest::newRow("supervisor") << "S" << true;
    QTest::newRow("production") << "P" << true;
    QTest::newRow("agent") << "A" << true;
    QTest::newRow("invoicing") << "F" << true;
    QTest::newRow("designer") << "D" << false;
    QTest::newRow("designer, padded") << "D " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("unknown") << "X" << false;
    QTest::newRow("no row") << "-" << false;
}

void TstProduction::accessCodesAgainstTheFrames()
{
    QFETCH(QString, code);
    QFETCH(bool, production);
    const FrameAccess a = frameAccess(code == "-" ? std::nullopt : std::optional(code));
    QVERIFY(a.design);
    QCOMPARE(a.production, production);
}

void TstProduction::queuesListTheirOrdersNewestFirst()
{
    TestDb t;
    prodtest::prepare(t);
    // Every year of the company; an order without its client row or its author's mark is listed,
    // and once, though its author has two marks; production needs the second row, not the
    // register's validation.
    QCOMPARE(listed(Queue::Design, "S1"), (QStringList{"102/2026", "101/2026", "201/2025"}));
    QCOMPARE(listed(Queue::Production, "S1"), (QStringList{"104/2026", "202/2025"}));
    QCOMPARE(listed(Queue::Design, "S2"), QStringList{"301/2026"});
    QCOMPARE(listed(Queue::Production, "S2"), QStringList{});
    // The client's name is the one the order keeps: none for a client not found.
    db::KeysetModel m;
    m.setStatement(queueStatement(Queue::Design, "S1", -1, true, db::dialect::engineOf(db::connection())));
    QCOMPARE(m.value(0, 2).toString(), QString());
    QCOMPARE(m.value(1, 2).toString().trimmed(), QStringLiteral("Agentia Alfa"));
}

void TstProduction::headerSortsKeepTheQueue()
{
    TestDb t;
    prodtest::prepare(t);
    db::Query(t.fixture(), "UPDATE Comenzi_supliment SET tiparit='D' WHERE nr_com=202").exec();
    QCOMPARE(listed(Queue::Design, "S1", 0, true), (QStringList{"101/2026", "102/2026", "201/2025"}));
    QCOMPARE(listed(Queue::Design, "S1", 1, true), (QStringList{"201/2025", "101/2026", "102/2026"}));
    // The production queue sorts by its own name column and by the printed mark.
    QCOMPARE(listed(Queue::Production, "S1", 3, false), (QStringList{"202/2025", "104/2026"}));
    QCOMPARE(listed(Queue::Production, "S1", 11, true), (QStringList{"202/2025", "104/2026"}));
    QCOMPARE(listed(Queue::Production, "S1", 11, false), (QStringList{"104/2026", "202/2025"}));
    QVERIFY(!headerSorts(Queue::Design, 3));
    QVERIFY(headerSorts(Queue::Production, 3));
    QVERIFY(headerSorts(Queue::Design, 0));
}

void TstProduction::anOrderLoadsByItsOwnKey()
{
    TestDb t;
    prodtest::prepare(t);
    // An order of 2025 with two technologies, and an empty date as an older database stored it.
    const documents::DocumentKey k = order(201).key();
    doctest::putRow(t, "Comenzi_DEC", k, 10, 0);
    doctest::putRow(t, "Comenzi_TIP", k, 20, 0);
    db::Query(t.fixture(), "UPDATE Comenzi SET data_design_inc=? WHERE nr_com=201").exec({QDate(1900, 1, 1)});
    const std::optional<LoadedOrder> o = loadOrder(db::connection(), k);
    QVERIFY(o);
    QCOMPARE(o->technologies, (QStringList{"Tipar offset", "Decalcomanie"}));
    QCOMPARE(o->author, QStringLiteral("Popescu Ion"));
    QCOMPARE(values::toText(*schema::table("Comenzi")->column("data_design_inc"), o->header.value("data_design_inc")),
             QString());
    // Of two marks of the author, the first; none: no name.
    QCOMPARE(loadOrder(db::connection(), order(101).key())->author, QStringLiteral("Popescu Ion"));
    QCOMPARE(loadOrder(db::connection(), order(102).key())->author, QString());
    QCOMPARE(loadOrder(db::connection(), order(101).key())->technologies, QStringList{});
    documents::DocumentKey gone = k;
    gone.number = 999;
    QVERIFY(!loadOrder(db::connection(), gone));
}

void TstProduction::aSaveWritesItsModeOnly_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("design of this year") << qint64(101) << Mode::Design;
    QTest::newRow("design of an older year") << qint64(201) << Mode::Design;
    QTest::newRow("production") << qint64(104) << Mode::Production;
    QTest::newRow("production of an older year") << qint64(202) << Mode::Production;
}

void TstProduction::aSaveWritesItsModeOnly()
{
    QFETCH(qint64, number);
    QFETCH(Mode, mode);
    TestDb t;
    prodtest::prepare(t);
    const documents::DocumentKey k = order(number).key();
    db::Query(t.fixture(), "UPDATE Comenzi SET data_prod_sf=?, data_design_sf=? WHERE nr_com=?")
        .exec({QDate(2026, 1, 2), QDate(2026, 1, 3), number});
    const LoadedOrder o = *loadOrder(db::connection(), k);
    // Typed with a quote and a semicolon; an empty end date is no date.
    const QString file = QStringLiteral("/lucrari/l'ora; \"final\".jpg");
    saveProgress(db::connection(), mode, k, o.header, typed("05.03.2026", "", true, file), "ADMIN");
    const bool design = mode == Mode::Design;
    QCOMPARE(prodtest::stored(t, k, design ? "data_design_inc" : "data_prod_inc"), QStringLiteral("2026-03-05"));
    QCOMPARE(prodtest::stored(t, k, design ? "data_design_sf" : "data_prod_sf"), QStringLiteral("<null>"));
    QCOMPARE(prodtest::stored(t, k, design ? "validare_des" : "validare_exe"), QStringLiteral("1"));
    // The other mode's columns and the order's own stay as they were.
    QCOMPARE(prodtest::stored(t, k, design ? "data_prod_sf" : "data_design_sf"),
             design ? QStringLiteral("2026-01-02") : QStringLiteral("2026-01-03"));
    QCOMPARE(prodtest::stored(t, k, design ? "validare_exe" : "validare_des"), design ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(prodtest::stored(t, k, "fisier_design"), design ? file : QStringLiteral("0"));
    QCOMPARE(prodtest::stored(t, k, "denumire"), QStringLiteral("Lucrare %1").arg(number));
    // Saving again what was just saved is no conflict once the order is loaded again.
    saveProgress(db::connection(), mode, k, loadOrder(db::connection(), k)->header, typed("", "", false), "ADMIN");
    QCOMPARE(prodtest::stored(t, k, design ? "data_design_inc" : "data_prod_inc"), QStringLiteral("<null>"));
}

void TstProduction::typedValuesAreCheckedBeforeAnything_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("box");  // the control the refusal names
    QTest::addColumn<QString>("said");
    QTest::newRow("design start") << Mode::Design << "32.01.2026" << "" << "f.jpg" << "TxtDesignDataInc"
                                  << "Design - data inceput: Data incorecta!";
    QTest::newRow("design end") << Mode::Design << "" << "mâine" << "f.jpg" << "TxtDesignDataSf"
                                << "Design - data sfarsit: Data incorecta!";
    QTest::newRow("design file of 101") << Mode::Design << "" << "" << QString(101, 'a') << "TxtDesignFisDes"
                                        << "Fisier design: cel mult 100 caractere";
    QTest::newRow("production end") << Mode::Production << "01.02.2026" << "1.2" << "" << "TxtProdDataSf"
                                    << "Productie - data sfarsit: Data incorecta!";
}

void TstProduction::typedValuesAreCheckedBeforeAnything()
{
    QFETCH(Mode, mode);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, file);
    QFETCH(QString, box);
    QFETCH(QString, said);
    TestDb t;
    prodtest::prepare(t);
    const documents::DocumentKey k = order(mode == Mode::Design ? 101 : 104).key();
    try {
        saveProgress(db::connection(), mode, k, loadOrder(db::connection(), k)->header, typed(start, end, true, file),
                     "ADMIN");
        QFAIL("saved");
    } catch (const values::Refused& r) {
        QCOMPARE(r.message, said);
        QCOMPARE(r.focus, box);
    }
    QCOMPARE(prodtest::stored(t, k, mode == Mode::Design ? "validare_des" : "validare_exe"), QStringLiteral("0"));
    // A hundred characters are taken.
    if (file.size() > 100) {
        saveProgress(db::connection(), mode, k, loadOrder(db::connection(), k)->header,
                     typed("", "", false, file.left(100)), "ADMIN");
        QCOMPARE(prodtest::stored(t, k, "fisier_design"), file.left(100));
    }
}

void TstProduction::aStaleOrGoneOrderIsRefused()
{
    TestDb t;
    prodtest::prepare(t);
    const documents::DocumentKey k = order(101).key();
    const LoadedOrder o = *loadOrder(db::connection(), k);
    // Another workstation recorded the design's start meanwhile: told, never overwritten.
    db::Query(t.fixture(), "UPDATE Comenzi SET data_design_inc=? WHERE nr_com=101").exec({QDate(2026, 3, 11)});
    QVERIFY_THROWS_EXCEPTION(values::ChangedMeanwhile,
                             saveProgress(db::connection(), Mode::Design, k, o.header, typed("", "", true), "ADMIN"));
    QCOMPARE(prodtest::stored(t, k, "data_design_inc"), QStringLiteral("2026-03-11"));
    QCOMPARE(prodtest::stored(t, k, "validare_des"), QStringLiteral("0"));
    // A change of the other mode's columns or of the order's own is no conflict for a design save.
    const LoadedOrder again = *loadOrder(db::connection(), k);
    db::Query(t.fixture(), "UPDATE Comenzi SET data_prod_inc=?, denumire='Alta' WHERE nr_com=101").exec({QDate(2026, 3, 12)});
    saveProgress(db::connection(), Mode::Design, k, again.header, typed("11.03.2026", "", true), "ADMIN");
    QCOMPARE(prodtest::stored(t, k, "validare_des"), QStringLiteral("1"));
    // Deleted meanwhile.
    db::Query(t.fixture(), "DELETE FROM Comenzi WHERE nr_com=101").exec();
    try {
        saveProgress(db::connection(), Mode::Design, k, again.header, typed("", "", false), "ADMIN");
        QFAIL("saved");
    } catch (const values::Refused& r) {
        QCOMPARE(r.message, values::kGoneMeanwhile);
    }
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi WHERE nr_com=101"), 0);
}

void TstProduction::productionNeedsItsRight_data()
{
    QTest::addColumn<QString>("code");  // "-": no rights row
    QTest::addColumn<bool>("saved");
    QTest::newRow("production") << "P" << true;
    QTest::newRow("designer") << "D" << false;
    QTest::newRow("unknown") << "Z" << false;
    QTest::newRow("no row") << "-" << false;
}

void TstProduction::productionNeedsItsRight()
{
    QFETCH(QString, code);
    QFETCH(bool, saved);
    TestDb t;
    prodtest::prepare(t);
    if (code == "-") db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz='ADMIN'").exec();
    else t.addRights("ADMIN", code);
    const documents::DocumentKey k = order(104).key();
    const LoadedOrder o = *loadOrder(db::connection(), k);
    try {
        saveProgress(db::connection(), Mode::Production, k, o.header, typed("01.03.2026", "", true), "ADMIN");
        QVERIFY(saved);
    } catch (const values::Refused& r) {
        QVERIFY(!saved);
        QCOMPARE(r.message, kNoProductionRight);
    }
    QCOMPARE(prodtest::stored(t, k, "validare_exe"), saved ? QStringLiteral("1") : QStringLiteral("0"));
    // The design is the designer's whatever his code.
    saveProgress(db::connection(), Mode::Design, order(101).key(), loadOrder(db::connection(), order(101).key())->header,
                 typed("", "", true), "ADMIN");
    QCOMPARE(prodtest::stored(t, order(101).key(), "validare_des"), QStringLiteral("1"));
}

QTEST_MAIN(TstProduction)
#include "tst_production.moc"
