// The offset price-table editors worked as a user works them, on the engine under test: labour
// rows by quantity and the agency discount, the paper dictionaries, paper prices, films and
// cuttings.

#include "PlanCheck.h"
#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "masters/frmManopera.h"
#include "platform/KeysetModel.h"
#include "schema/Catalogue.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/MaterialEditor.h"
#include "technologies/editors/DigitalEditors.h"
#include "technologies/editors/OffsetEditors.h"
#include "technologies/editors/PadPrintEditors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTableView>

#include <memory>

using testsupport::TestDb;
using editors::Scope;
using Fields = QMap<QString, QString>;  // box -> text

namespace {

using namespace editortest;

// The quantity comes first and the eight prices follow in column order, as in the "|" strings the
// tests compare.
const QStringList kGrid{"cantitate", "cul1", "cul2", "cul3", "cul4", "cul5", "cul6", "cul7", "cul8"};

// A labour row: the quantity and its eight prices.
void putGrid(TestDb& t, const QString& company, int quantity, const QList<double>& prices)
{
    // Company, year and quantity are set first; the loop then adds cul1 from prices[0] up to cul8
    // from prices[7]. A list shorter than eight leaves the remaining prices at 0.
    QVariantMap row{{"societate", company}, {"ex_fin", kYear}, {"cantitate", quantity}};
    for (int i = 0; i < 8; ++i) row.insert(QStringLiteral("cul%1").arg(i + 1), prices.value(i));
    put(t, "PMan_tip", row);
}

QList<double> times(double f)
{
    // Gives f, 2f and so on up to 8f: times(10) is 10, 20, ... 80. No two columns are alike, so
    // swapped prices cannot pass unseen.
    QList<double> out;
    for (int i = 1; i <= 8; ++i) out << i * f;
    return out;
}

// An offer or order row of the offset sheet holding a code.
void holdCode(TestDb& t, const QString& table, const QString& column, const QString& code, const QString& company)
{
    // The table must be in the catalogue, as its columns are read from there to complete the row.
    const db::TableDef* def = schema::table(table);
    QVariantMap row{{"societate", company}, {"ex_fin", kYear}, {"data_com", QDate(2025, 3, 1)}, {"nr_com", 1},
                    {column, code}};
    // Fills the columns that may not be null and have no default, so the insert is accepted
    // without naming them here. Columns already in the row are skipped, or the code under test
    // would be overwritten by the filler.
    for (const db::ColumnDef& c : def->columns)
        if (!row.contains(c.name) && c.notNull && !c.defaultValue.isValid())
            row.insert(c.name, c.type == db::ColType::Text ? QVariant("0") : QVariant(0));
    put(t, table, row);
}

// The offset or the digital material editor, as its hub opens it.
std::unique_ptr<editors::MaterialEditor> materials(bool digital)
{
    // Both technologies use the same class; the configuration passed in makes it the offset or the
    // digital editor.
    std::unique_ptr<editors::MaterialEditor> w;
    if (digital) w = std::make_unique<editors::MaterialEditor>(editors::digitalMaterials(), kScope);
    else w = std::make_unique<editors::MaterialEditor>(editors::offsetMaterials(), kScope);
    // Loaded here but not shown: the caller still has to show it before pressing keys or asking
    // for the focus.
    w->Form_Load();
    return w;
}

}  // namespace

// A slot ending in _data supplies the rows for the test of the same name, which QTest then runs
// once per row. The tests build their own TestDb, so no stored row passes from one to another.
class TstEditors : public QObject {
    Q_OBJECT
private slots:
    // Run once, ahead of the first test and so of the first window.
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Session and launchers are global state; without the reset a company, a year or a launcher
    // set by one test would reach the next.
    void init() { Module1::resetSession(); launchers::clear(); }

    void labourRowsByThePickedRow();
    void labourRefusals_data();
    void labourRefusals();
    void wholeRunPricesOfThousands_data();
    void wholeRunPricesOfThousands();
    void nothingIsSavedFromBoxesItCannotTake_data();
    void nothingIsSavedFromBoxesItCannotTake();
    void onlyThePickedRowIsTouched();
    void listedRowChangedMeanwhile_data();
    void listedRowChangedMeanwhile();
    void discountUpserted();
    void sharedGridKeepsTheOtherColumns();
    void digitalLabourAndFinishing();

    void codesAndNames_data();
    void codesAndNames();
    void usedCodeKept_data();
    void usedCodeKept();
    void paperPriceFromPickedRows();
    void longPriceListInPages();

    void windowsNamedAndFit_data();
    void windowsNamedAndFit();
    void hubHandsOverItsScope();
};

// One window takes a row through adding, changing and deleting. The steps depend on their order:
// later expectations contain the rows saved earlier.
void TstEditors::labourRowsByThePickedRow()
{
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));
    putGrid(t, "S1", 1000, times(10));
    // S2's quantity of 700 would sort between 500 and 1000, so it would show in the list if the
    // company were not respected.
    putGrid(t, "S2", 700, times(7));
    ScriptedPrompter p;
    editors::LabourEditor w(editors::offsetLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_TIP"));
    QTableView* lv = list(w, "LVMan");
    QCOMPARE(headers(lv), (QStringList{"Cantitate", "1 c + 0", "2 c + 0", "3 c + 0", "4 c + 0", "4 c + 1c", "4 c + 2c",
                                   "4 c + 3c", "4 c + 4c"}));
    QCOMPARE(listed(lv), (QStringList{"500|1|2|3|4|5|6|7|8", "1000|10|20|30|40|50|60|70|80"}));
    // The role holds combined flags, so the horizontal one is masked out before it is compared.
    QCOMPARE(lv->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    // A new row typed box after box: "0.5" is never cut short while typed, a box left empty is 0,
    // and a number shows in its stored form once left.
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // Nine texts for nine boxes. The third is empty and must come out as 0, and "12.50" must come
    // out as 12.5, without moving the texts after them.
    typeRow({"2000", "0.5", "", "12.50", "4", "5", "6", "7", "8"});
    QCOMPARE(text(w, "TxtCul1"), QStringLiteral("0.5"));
    QCOMPARE(text(w, "TxtCul2"), QStringLiteral("0"));
    QCOMPARE(text(w, "TxtCul3"), QStringLiteral("12.5"));
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // 2000 is the largest quantity, so the new row is the last one in the sorted list.
    QCOMPARE(listed(lv).last(), QStringLiteral("2000|0.5|0|12.5|4|5|6|7|8"));
    // After a save the boxes are emptied and the focus is back on the quantity, ready for another
    // new row.
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    QCOMPARE(text(w, "TxtCant"), QString());

    // The row picked is saved, its quantity changed with it.
    clickRow(lv, 1);
    QCOMPARE(text(w, "TxtCant"), QStringLiteral("1000"));
    QCOMPARE(text(w, "TxtCul8"), QStringLiteral("80"));
    // 1200 keeps the row between 500 and 2000, and the stored list below shows one row changed
    // rather than one added.
    retype(w, "TxtCant", "1200");
    retype(w, "TxtCul8", "99.5");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tip", kGrid), (QStringList{"500|1|2|3|4|5|6|7|8", "1200|10|20|30|40|50|60|70|99.5",
                                                        "2000|0.5|0|12.5|4|5|6|7|8"}));

    // Deleted: the row picked, whatever the quantity box says meanwhile.
    clickRow(lv, 0);
    // 1200 is the quantity of another stored row. If the delete went by the box, that row would go
    // and 500 would stay.
    retype(w, "TxtCant", "1200");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(p.shown[0].title, QStringLiteral("CRM Stergere inregistrari"));
    QCOMPARE(stored(t, "PMan_tip", kGrid),
             (QStringList{"1200|10|20|30|40|50|60|70|99.5", "2000|0.5|0|12.5|4|5|6|7|8"}));
    QCOMPARE(listed(lv).size(), 2);
    // With its row gone nothing is picked any more, so there is nothing the action could delete.
    QVERIFY(!w.action("Stergere")->isEnabled());
    QCOMPARE(stored(t, "PMan_tip", kGrid, "S2"), QStringList{"700|7|14|21|28|35|42|49|56"});
}

// The picks and duplicates refer to the two rows the test stores, of quantities 500 and 1000.
void TstEditors::labourRefusals_data()
{
    QTest::addColumn<int>("picked");  // the quantity of the row picked first; 0: a new row
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");  // where the user is sent; "" when nowhere in particular
    const QString duplicate = "Exista deja un rand cu aceasta cantitate!";
    const QString zero = "Cantitatea trebuie sa fie mai mare decat 0!";
    QTest::newRow("quantity 0") << 0 << Fields{{"TxtCant", "0"}, {"TxtCul1", "5"}} << zero << "TxtCant";
    // An empty quantity is reported as missing data, unlike a typed 0 and unlike an empty price,
    // which is saved as 0.
    QTest::newRow("no quantity") << 0 << Fields{{"TxtCul1", "5"}} << "Informatii nule, nu se poate face salvarea!"
                                 << "TxtCant";
    // The rule on quantities holds for a change as for a new row.
    QTest::newRow("a picked row's quantity made 0") << 1000 << Fields{{"TxtCant", "0"}} << zero << "TxtCant";
    QTest::newRow("quantity of letters") << 0 << Fields{{"TxtCant", "abc"}} << "Cantitate: numar intreg incorect"
                                         << "TxtCant";
    // The new row has a price of its own; the quantity alone makes it a duplicate.
    QTest::newRow("a new row with another row's quantity") << 0 << Fields{{"TxtCant", "500"}, {"TxtCul1", "9"}}
                                                           << duplicate << "";
    QTest::newRow("a picked row given another row's quantity") << 1000 << Fields{{"TxtCant", "500"}} << duplicate
                                                               << "";
    // The quantity is valid, so the message must name the price box and the focus must go there.
    QTest::newRow("digits and a letter") << 0 << Fields{{"TxtCant", "3000"}, {"TxtCul1", "12a"}}
                                         << "Pret 1 c + 0: numar incorect (zecimale cu punct)" << "TxtCul1";
    // 1e12 does read as a number, so it is refused for its size and not for its form.
    QTest::newRow("price too large") << 1000 << Fields{{"TxtCul2", "1e12"}} << "Pret 2 c + 0: numar prea mare"
                                     << "TxtCul2";
    // No price is NaN, infinite or below 0, and none keeps more decimals than stored.
    QTest::newRow("price nan") << 1000 << Fields{{"TxtCul4", "nan"}} << "Pret 4 c + 0: numar incorect (zecimale cu punct)"
                               << "TxtCul4";
    // The message names the box by its column heading: TxtCul5 is the fifth price, whose heading
    // is "4 c + 1c".
    QTest::newRow("price inf") << 1000 << Fields{{"TxtCul5", "inf"}} << "Pret 4 c + 1c: numar incorect (zecimale cu punct)"
                               << "TxtCul5";
    QTest::newRow("price below 0") << 1000 << Fields{{"TxtCul6", "-5"}} << "Pret 4 c + 2c: numarul nu poate fi negativ"
                                   << "TxtCul6";
    // 1.00005 has five decimals against the four allowed. It is refused rather than rounded, so
    // the user never finds a price other than the one typed.
    QTest::newRow("price of five decimals") << 1000 << Fields{{"TxtCul7", "1.00005"}}
                                            << "Pret 4 c + 3c: cel mult 4 zecimale" << "TxtCul7";
    QTest::newRow("quantity below 0") << 0 << Fields{{"TxtCant", "-500"}} << "Cantitate: numarul nu poate fi negativ"
                                      << "TxtCant";
    // Blanks are not the same as an empty box: the empty one would be saved as 0, the blanks are
    // refused.
    QTest::newRow("blanks") << 0 << Fields{{"TxtCant", "3000"}, {"TxtCul3", "   "}}
                            << "Pret 3 c + 0: completati o valoare, nu doar spatii!" << "TxtCul3";
}

void TstEditors::labourRefusals()
{
    QFETCH(int, picked);
    QFETCH(Fields, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));
    putGrid(t, "S1", 1000, times(10));
    // Taken before the window opens, so that whatever the window writes counts as a change.
    const QStringList before = stored(t, "PMan_tip", kGrid);
    ScriptedPrompter p;
    editors::LabourEditor w(editors::offsetLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // With 0 nothing is clicked: the window opens ready for a new row, so no key is needed first.
    if (picked) clickRow(list(w, "LVMan"), rowOf(list(w, "LVMan"), QString::number(picked)));
    // The map gives the boxes in the order of their names and not as written in the data, so these
    // cases must not depend on the order of typing.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) retype(w, it.key(), it.value());
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});  // once, whatever failed
    QCOMPARE(stored(t, "PMan_tip", kGrid), before);
    // What was typed stays in the boxes after the refusal, "abc" included, so the user can correct
    // it instead of typing it again.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) QCOMPARE(text(w, it.key()), it.value());
    if (!focus.isEmpty()) QCOMPARE(focused(), focus);
    // A picked row stays picked and a new one stays new, so the corrected save still goes where it
    // was meant to.
    QCOMPARE(w.editing(), picked != 0);
}

void TstEditors::wholeRunPricesOfThousands_data()
{
    QTest::addColumn<bool>("digital");
    QTest::newRow("offset") << false;
    QTest::newRow("digital") << true;
}

// A labour price is the price of the whole run: thousands are ordinary, and a stored row of them
// is saved again as it stands.
void TstEditors::wholeRunPricesOfThousands()
{
    QFETCH(bool, digital);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    // Both editors have the same box and list names, so the same steps serve for them; the table
    // written to is what differs.
    std::unique_ptr<editors::LabourEditor> w;
    if (digital) w = std::make_unique<editors::LabourEditor>(editors::digitalLabour(), kScope);
    else w = std::make_unique<editors::LabourEditor>(editors::offsetLabour(), kScope);
    w->Form_Load();
    QVERIFY(showActive(*w));
    const QString table = digital ? "PMan_tip_cul_dig" : "PMan_tip";
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // The empty texts leave their columns at 0: 2500 goes to cul1, 1100 to cul5 and 1234.567 to
    // cul8.
    typeRow({"10000", "2500", "", "", "", "1100", "", "", "1234.567"});
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QStringList row{"10000|2500|0|0|0|1100|0|0|1234.567"};
    QCOMPARE(stored(t, table, kGrid), row);
    // The row is picked and saved untouched. The form in which the boxes show stored prices must
    // therefore pass the checks on typed ones, and nothing may be rounded or cut on the way.
    clickRow(list(*w, "LVMan"), 0);
    press(*w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, table, kGrid), row);
}

// The tables named here start empty in the test, so a single row found afterwards is a failure.
void TstEditors::nothingIsSavedFromBoxesItCannotTake_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("option");  // the page chosen; "" the first
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("table");
    const QString empty = "Informatii nule, nu se poate face salvarea!";
    QTest::newRow("digital quantity empty") << "TIPd" << "" << Fields{{"TxtCul1", "5"}} << empty << "TxtCant"
                                            << "PMan_tip_cul_dig";
    // Name and price are both given; without a code the operation still cannot be saved.
    QTest::newRow("finishing code empty") << "TIPd" << "OptTAM_1"
                                          << Fields{{"TxtTipDigDen", "Laminare"}, {"TxtTipDigPret", "1"}} << empty
                                          << "TxtTipDigCod" << "PMan_tip_dig";
    QTest::newRow("pad-print quantity empty") << "TAM" << "" << Fields{{"TxtCul1", "5"}} << empty << "TxtCant"
                                              << "PMan_tam";
    QTest::newRow("finishing price nan") << "TIPd" << "OptTAM_1"
                                         << Fields{{"TxtTipDigCod", "07"}, {"TxtTipDigDen", "Laminare"}, {"TxtTipDigPret", "nan"}}
                                         << "Pret unitar: numar incorect (zecimale cu punct)" << "TxtTipDigPret"
                                         << "PMan_tip_dig";
    // "-inf" is refused as not being a number, not as a negative one.
    QTest::newRow("digital price infinite") << "TIPd" << "" << Fields{{"TxtCant", "100"}, {"TxtCul8", "-inf"}}
                                            << "Pret 4 c + 4c: numar incorect (zecimale cu punct)" << "TxtCul8"
                                            << "PMan_tip_cul_dig";
}

void TstEditors::nothingIsSavedFromBoxesItCannotTake()
{
    QFETCH(QString, window);
    QFETCH(QString, option);
    QFETCH(Fields, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, table);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    std::unique_ptr<editors::LabourEditor> w;
    // "TAM" opens the pad-print editor, anything else the digital one; the data uses "TIPd" for
    // that.
    if (window == "TAM") w = std::make_unique<editors::LabourEditor>(editors::padPrintLabour(), kScope);
    else w = std::make_unique<editors::LabourEditor>(editors::digitalLabour(), kScope);
    w->Form_Load();
    QVERIFY(showActive(*w));
    // An empty option leaves the window on the page it opened with.
    if (!option.isEmpty()) choose(*w, option);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) retype(*w, it.key(), it.value());
    press(*w, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(focused(), focus);
    // The count has no condition on company or year, so a row saved under the wrong ones is found
    // too. The table name is put into the text because SQL takes no bound value in its place.
    db::Query count(t.fixture(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    QVERIFY(count.exec().next());
    QCOMPARE(count.value(0).toInt(), 0);
}

void TstEditors::onlyThePickedRowIsTouched()
{
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));
    ScriptedPrompter p;
    // With these answers waiting, a question asked by mistake would be answered Yes and the row
    // lost, which the last check would show.
    p.answers = {ui::Answer::Yes, ui::Answer::Yes};  // a question asked would delete
    editors::LabourEditor w(editors::offsetLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // Nothing picked yet: "Stergere" offers nothing and its key does nothing.
    QVERIFY(!w.action("Stergere")->isEnabled());
    // The method is called directly as well as by its key: a disabled action stops the key but not
    // a direct call, so the method has to refuse by itself.
    w.Stergere();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    // A row picked, then a new one started: the row picked is let go.
    clickRow(list(w, "LVMan"), 0);
    QVERIFY(w.action("Stergere")->isEnabled());
    press(w, "Adaugare");
    // Starting a new row ends the editing of the picked one, and the delete action goes with it.
    QVERIFY(!w.editing());
    QVERIFY(!w.action("Stergere")->isEnabled());
    w.Stergere();
    retype(w, "TxtCant", "500");
    retype(w, "TxtCul1", "77");
    press(w, "Salvare");  // a new row, not an update of the one let go
    // If the row of 500 were still picked, this save would simply have changed its first price to
    // 77. The refusal as a duplicate shows that it was taken for a new row.
    QCOMPARE(p.texts(), QStringList{"Exista deja un rand cu aceasta cantitate!"});
    QCOMPARE(stored(t, "PMan_tip", kGrid), QStringList{"500|1|2|3|4|5|6|7|8"});
}

// The last column serves twice: as the rows expected in the table and as those expected in the
// list on screen.
void TstEditors::listedRowChangedMeanwhile_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after");
    // The condition names no company or year because the test stores a single row.
    const QString changed = "UPDATE PMan_tip SET cul1=11 WHERE cantitate=1000";
    const QString deleted = "DELETE FROM PMan_tip WHERE cantitate=1000";
    QTest::newRow("changed, saved") << changed << "Salvare" << values::kChangedMeanwhile
                                    << QStringList{"1000|11|20|30|40|50|60|70|80"};
    QTest::newRow("deleted, saved") << deleted << "Salvare" << values::kGoneMeanwhile << QStringList{};
    QTest::newRow("changed, deleted") << changed << "Stergere" << values::kChangedMeanwhile
                                      << QStringList{"1000|11|20|30|40|50|60|70|80"};
}

void TstEditors::listedRowChangedMeanwhile()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, key);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 1000, times(10));
    ScriptedPrompter p;
    editors::LabourEditor w(editors::offsetLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    clickRow(list(w, "LVMan"), 0);
    const bool saving = key == "Salvare";
    // The user changes cul2 while the other workstation changes cul1. The save is refused all the
    // same: the row is compared as a whole and the two changes are not merged.
    if (saving) retype(w, "TxtCul2", "25");
    // Run after the row was picked, so the window compares against values that are no longer
    // stored.
    db::Query(t.fixture(), meanwhile).run();
    if (!saving) p.answers.push_back(ui::Answer::Yes);
    press(w, qPrintable(key));
    // Only the last message counts here, because a delete asks its question first and reports the
    // changed row after the answer.
    QCOMPARE(p.texts().last(), message);
    QCOMPARE(stored(t, "PMan_tip", kGrid), after);
    QCOMPARE(listed(list(w, "LVMan")), after);  // read again
    // The list was read again, yet the box keeps the typed 25, so the user does not lose the work.
    if (saving) QCOMPARE(text(w, "TxtCul2"), QStringLiteral("25"));
}

void TstEditors::discountUpserted()
{
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));
    // S2's discount shows whether the statements for S1 keep to their company.
    put(t, "PMan_tip_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"agentie_discount", 3}});
    const QStringList discount{"agentie_discount"};
    ScriptedPrompter p;
    // Made after the rows are put, so S2's insert above is not among the statements counted below.
    Statements sent;
    editors::LabourEditor w(editors::offsetLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    choose(w, "OptTAM_1");
    QCOMPARE(focused(), QStringLiteral("TxtTipDisc"));
    // A company without a stored row is shown a discount of 0; the row itself is made by the first
    // save.
    QCOMPARE(text(w, "TxtTipDisc"), QStringLiteral("0"));
    QVERIFY(!w.findChild<QLineEdit*>("TxtCant")->isEnabled());
    QVERIFY(!w.action("Stergere")->isEnabled());  // nothing stored to delete

    // The key goes straight to the focused box, which already shows 0, and the value stored must
    // still be 5.
    QTest::keyClicks(QApplication::focusWidget(), "5");
    press(w, "Salvare");
    QCOMPARE(stored(t, "PMan_tip_supliment", discount), QStringList{"5"});
    QVERIFY(w.action("Stergere")->isEnabled());
    retype(w, "TxtTipDisc", "7.5");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tip_supliment", discount), QStringList{"7.5"});
    // Two saves but a single insert: the second one found the row and changed it.
    QCOMPARE(sent.matching("INSERT INTO PMan_tip_supliment").size(), 1);
    QCOMPARE(sent.matching("DELETE").size(), 0);  // updated in place

    // Another workstation's discount, saved since this one was shown, is neither overwritten nor
    // deleted unseen; shown again, it is this one's to change.
    db::Query(t.fixture(), "UPDATE PMan_tip_supliment SET agentie_discount=8 WHERE societate='S1'").run();
    // Neither the 9 nor the delete may get through, although the delete is confirmed. The 8 must
    // survive both.
    retype(w, "TxtTipDisc", "9");
    press(w, "Salvare");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // The order is that of the presses: the refused save, the question of the delete, then its
    // refusal after the Yes.
    QCOMPARE(p.texts(), (QStringList{values::kChangedMeanwhile, "Sigur doriti stergerea inregistrarii?:", values::kChangedMeanwhile}));
    QCOMPARE(stored(t, "PMan_tip_supliment", discount), QStringList{"8"});
    // Choosing the page again reads the stored row, and from then on the 8 is what the editor
    // compares against.
    choose(w, "OptTAM_1");
    QCOMPARE(text(w, "TxtTipDisc"), QStringLiteral("8"));
    p.shown.clear();

    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_tip_supliment", discount), QStringList{});
    // With the row deleted the box is back to the 0 of a company that has none.
    QCOMPARE(text(w, "TxtTipDisc"), QStringLiteral("0"));
    QCOMPARE(stored(t, "PMan_tip_supliment", discount, "S2"), QStringList{"3"});
    // The delete on the discount page must not reach the grid, whose row is listed in the same
    // window.
    QCOMPARE(stored(t, "PMan_tip", kGrid), QStringList{"500|1|2|3|4|5|6|7|8"});

    // A row of the grid picked from here takes the keys back to the grid.
    clickRow(list(w, "LVMan"), 0);
    QVERIFY(w.findChild<QRadioButton*>("OptTAM_0")->isChecked());
    QVERIFY(!w.findChild<QLineEdit*>("TxtTipDisc")->isEnabled());
    QCOMPARE(text(w, "TxtCant"), QStringLiteral("500"));
    // The click did more than switch pages: the row of 500 is picked and a save would change it.
    QVERIFY(w.editing());
}

// Works on PriceRows directly, without a window, to show what an update and an insert do to
// columns that the page does not know.
void TstEditors::sharedGridKeepsTheOtherColumns()
{
    TestDb t;
    prepare(t);
    QVariantMap row{{"societate", "S1"}, {"ex_fin", kYear}, {"cantitate", 100}};
    // The value of a column is its own number, so cul9 still holding 9 shows that it was left
    // alone.
    for (int i = 1; i <= 12; ++i) row.insert(QStringLiteral("cul%1").arg(i), i);
    put(t, "PMan_tam", row);
    // Pad printing shows eight of the twelve columns the table has.
    editors::GridPage page;
    page.table = "PMan_tam";
    page.key = {{"TxtCant", "cantitate", "Cantitate:"}};
    // The boxes and columns are paired by number, and cul9 to cul12 are left out on purpose.
    for (int i = 1; i <= 8; ++i) page.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i)});
    const editors::PriceRows rows(page.rows());
    const std::vector<editors::Record> listedRows = rows.list(kScope);
    QCOMPARE(int(listedRows.size()), 1);
    // A copy is changed and the listed record kept, because the update takes both: the old one to
    // find the row, by its quantity of 100, and the new one for the values.
    editors::Record changed = listedRows[0];
    changed["cantitate"] = 150;
    changed["cul1"] = 50.0;
    rows.update(kScope, listedRows[0], changed);
    // Copied from the changed record, so cul1 at 50 and cul8 at 8 come along, and only the
    // quantity has to differ to avoid a duplicate.
    editors::Record added = changed;
    added["cantitate"] = 200;
    rows.insert(kScope, added);
    QStringList all{"cantitate", "cul1", "cul8", "cul9", "cul12"};
    // The updated row keeps 9 and 12 in the columns the page does not show. The inserted one has 0
    // there, as the record it was copied from never held them.
    QCOMPARE(stored(t, "PMan_tam", all), (QStringList{"150|50|8|9|12", "200|50|8|0|0"}));
}

void TstEditors::digitalLabourAndFinishing()
{
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));  // offset's grid, not this editor's
    // S2 already has an operation "07", the code S1 is given below, so codes must be allowed to
    // repeat between companies.
    put(t, "PMan_tip_dig", {{"societate", "S2"}, {"ex_fin", kYear}, {"finisare", "07"}, {"denumire", "Alta"}});
    put(t, "PMan_tip_dig", {{"societate", "S1"}, {"ex_fin", kYear}, {"finisare", "02"}, {"denumire", "Biguire"},
                            {"pret", 0.3333}});
    const QStringList operation{"finisare", "denumire", "pret"};
    ScriptedPrompter p;
    editors::LabourEditor w(editors::digitalLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_TIPd"));
    QStringList options;
    for (int i = 0; i < 3; ++i) options << w.findChild<QRadioButton*>(QStringLiteral("OptTAM_%1").arg(i))->text();
    QCOMPARE(options, (QStringList{"Manopera digitala", "Manopera finisare", "Informatii suplimentare"}));
    QTableView* lv = list(w, "LVMan");
    QCOMPARE(headers(lv), (QStringList{"Cant.", "1c+0", "2c+0", "3c+0", "4c+0", "4c+1c", "4c+2c", "4c+3c", "4c+4c"}));
    // Empty although a row was put for S1 in the offset grid: the digital editor reads a table of
    // its own.
    QCOMPARE(listed(lv), QStringList{});

    // The labour grid of digital printing.
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // Two prices are typed, the first and the last, so a text that slips by one box is noticed.
    typeRow({"100", "50", "", "", "", "", "", "", "150"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tip_cul_dig", kGrid), QStringList{"100|50|0|0|0|0|0|0|150"});
    QCOMPARE(stored(t, "PMan_tip", kGrid), QStringList{"500|1|2|3|4|5|6|7|8"});

    // The finishing operations: a code of one character is given its leading zero, also when a
    // picked operation is given it; a name is one operation's only.
    choose(w, "OptTAM_1");
    QCOMPARE(focused(), QStringLiteral("TxtTipDigCod"));
    QVERIFY(!w.findChild<QLineEdit*>("TxtCant")->isEnabled());
    // "7" is stored as "07", which also keeps the codes in order when they are sorted as text.
    typeRow({"7", "Laminare", "0.015"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(focused(), QStringLiteral("TxtTipDigCod"));
    // The code 12 is free; the name "Biguire" belongs to operation 02, and that alone is enough
    // for the refusal.
    typeRow({"12", "Biguire", "1"});
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{"Exista deja o operatie de finisare cu acest cod sau aceasta denumire!"});
    QCOMPARE(stored(t, "PMan_tip_dig", operation), (QStringList{"02|Biguire|0.3333", "07|Laminare|0.015"}));
    QCOMPARE(listed(list(w, "LVTip_dig")), (QStringList{"02|Biguire|0.3333", "07|Laminare|0.015"}));
    p.shown.clear();
    // Row 1 is operation 07, as the list is sorted by code and 02 comes first.
    clickRow(list(w, "LVTip_dig"), 1);
    QVERIFY(w.editing());
    QCOMPARE(text(w, "TxtTipDigDen"), QStringLiteral("Laminare"));
    // "3" must become "03" on a change too. The operation stays in second place, which the next
    // click by position relies on.
    retype(w, "TxtTipDigCod", "3");
    retype(w, "TxtTipDigPret", "0.02");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tip_dig", operation), (QStringList{"02|Biguire|0.3333", "03|Laminare|0.02"}));

    // An operation a document's finishing holds may go: the document keeps its code and price.
    put(t, "Oferte_TIP_fin", {{"societate", "S1"}, {"ex_fin", kYear}, {"data_com", QDate(2025, 3, 1)}, {"nr_com", 1},
                              {"fin1", "03"}, {"pret1", 5}, {"man_fin", 5}});
    // Row 1 is operation 03, the one the offer put above holds in fin1.
    clickRow(list(w, "LVTip_dig"), 1);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // The question is the only message: unlike the codes of the material editors, a finishing code
    // in use does not stop the delete.
    QCOMPARE(p.texts(), QStringList{"Sigur doriti stergerea inregistrarii?:"});
    QCOMPARE(stored(t, "PMan_tip_dig", operation), QStringList{"02|Biguire|0.3333"});
    QCOMPARE(stored(t, "PMan_tip_dig", {"finisare", "denumire"}, "S2"), QStringList{"07|Alta"});

    // The agency discount of digital printing.
    choose(w, "OptTAM_2");
    QCOMPARE(focused(), QStringLiteral("TxtTipDisc"));
    QTest::keyClicks(QApplication::focusWidget(), "12.5");
    press(w, "Salvare");
    QCOMPARE(stored(t, "PMan_tip_supliment_dig", {"agentie_discount"}), QStringList{"12.5"});
    // The discount went to the digital table, and offset's own table stays empty.
    QCOMPARE(stored(t, "PMan_tip_supliment", {"agentie_discount"}), QStringList{});
}

void TstEditors::codesAndNames_data()
{
    // The number is the place of the page in the editor's configuration and also the ending of its
    // option, OptTip_0 and so on. Page 3, the paper prices, is left out: its row is made from
    // picks, and it has a test of its own.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("digital");
    QTest::newRow("paper type") << 0 << "PHartie_tip" << QStringList{"tip", "denumire"}
                                << QStringList{"TxtTip", "TxtDenTip"} << false;
    QTest::newRow("paper format") << 1 << "PHartie_format" << QStringList{"format", "denumire"}
                                  << QStringList{"TxtForm", "TxtDenForm"} << false;
    QTest::newRow("paper thickness") << 2 << "PHartie_grosime" << QStringList{"gros", "denumire"}
                                     << QStringList{"TxtGros", "TxtDenGros"} << false;
    QTest::newRow("film") << 4 << "PFilm" << QStringList{"film", "denumire", "pret"}
                          << QStringList{"TxtFilm", "TxtDenFilm", "TxtFPret"} << false;
    QTest::newRow("cutting") << 5 << "PTaiere" << QStringList{"tai", "denumire", "pret"}
                             << QStringList{"TxtTai", "TxtDenTai", "TxtTPret"} << false;
    // The digital rows use the same box names as the offset ones; the table tells the two apart.
    QTest::newRow("digital paper type") << 0 << "PHartie_tip_dig" << QStringList{"tip", "denumire"}
                                        << QStringList{"TxtTip", "TxtDenTip"} << true;
    QTest::newRow("digital paper thickness") << 2 << "PHartie_grosime_dig" << QStringList{"gros", "denumire"}
                                             << QStringList{"TxtGros", "TxtDenGros"} << true;
    QTest::newRow("digital film") << 4 << "PFilm_dig" << QStringList{"film", "denumire", "pret"}
                                  << QStringList{"TxtFilm", "TxtDenFilm", "TxtFPret"} << true;
    QTest::newRow("digital cutting") << 5 << "PTaiere_dig" << QStringList{"tai", "denumire", "pret"}
                                     << QStringList{"TxtTai", "TxtDenTai", "TxtTPret"} << true;
}

void TstEditors::codesAndNames()
{
    QFETCH(int, page);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, boxes);
    QFETCH(bool, digital);
    // Three columns mean code, name and price; two mean that the page has no price box.
    const bool priced = columns.size() == 3;
    // A yearly table holds its rows by company and year, while the others share one set of rows,
    // so the extra columns and S2's row make sense for the yearly ones only.
    const bool yearly = schema::table(table)->yearly;
    TestDb t;
    prepare(t);
    if (yearly) {
        // S2 holds the code "1" that S1 types below, so the save must not take it for a duplicate.
        QVariantMap other{{"societate", "S2"}, {"ex_fin", kYear}, {columns[0], "1"}, {"denumire", "Alta"}};
        put(t, table, other);
    }
    // The other technology's table of the same kind is not this editor's.
    const QString twin = digital ? QString(table).remove("_dig") : table + "_dig";
    // The twin of PFilm is PFilm_dig and the other way round. Its row also has code "1", so
    // reading or deleting in the wrong table would show.
    QVariantMap foreign{{columns[0], "1"}, {"denumire", "Straina"}};
    if (yearly) foreign.insert({{"societate", "S1"}, {"ex_fin", kYear}});
    put(t, twin, foreign);
    ScriptedPrompter p;
    std::unique_ptr<editors::MaterialEditor> editor = materials(digital);
    editors::MaterialEditor& w = *editor;
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, digital ? QStringLiteral("Materiale_TIPd") : QStringLiteral("Materiale_TIP"));
    QTableView* lv = list(w, w.config().pages[page].list);
    QCOMPARE(lv->model()->rowCount(), 0);  // another company's rows are not this one's
    choose(w, QStringLiteral("OptTip_%1").arg(page));
    QCOMPARE(focused(), boxes[0]);
    // Goes through the boxes of the whole window: those of the chosen page can be typed in, and no
    // others.
    for (int i = 0; i < int(w.config().pages.size()); ++i)
        for (const editors::Box& b : w.config().pages[i].boxes)
            QCOMPARE(w.findChild<QLineEdit*>(b.name)->isEnabled(), i == page);

    // A name is kept as typed, quote and all; an empty box is "0".
    auto row = [priced](const QString& code, const QString& name, const QString& price) {
        // Builds one row for both kinds of page, dropping the price where there is no box for it.
        return priced ? QStringList{code, name, price} : QStringList{code, name};
    };
    typeRow(row("1", "Lucioasa O'Neil", "0.25"));
    press(w, "Salvare");
    // Only the code is given, so the name is stored as "0", and so is the price on a page that has
    // one.
    typeRow(row("2", "", ""));
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, table, columns), QStringList{} << row("1", "Lucioasa O'Neil", "0.25").join('|')
                                                      << row("2", "0", "0").join('|'));
    QCOMPARE(listed(lv), stored(t, table, columns));
    // A box of blanks is refused, not stored.
    retype(w, boxes[0], "  ");
    retype(w, boxes[1], "Noua");
    press(w, "Salvare");
    // The title comes from the configuration, so the message must name the code box in the words
    // of its own page.
    QCOMPARE(p.texts(), QStringList{w.config().pages[page].boxes[0].title() + ": completati o valoare, nu doar spatii!"});
    QCOMPARE(focused(), boxes[0]);
    QCOMPARE(stored(t, table, columns).size(), 2);
    p.shown.clear();

    // The row picked is changed, its code too while nothing holds it.
    clickRow(lv, 0);
    QCOMPARE(text(w, boxes[1]), QStringLiteral("Lucioasa O'Neil"));
    QVERIFY(w.editing());
    // Code 1 becomes 3, which moves the row behind code 2 in the list.
    retype(w, boxes[0], "3");
    retype(w, boxes[1], "Mata");
    press(w, "Salvare");
    // Another row's code is refused.
    clickRow(lv, 0);
    // Row 0 is now code 2, and 3 is the code just given to the other row.
    retype(w, boxes[0], "3");
    press(w, "Salvare");
    QCOMPARE(p.texts().size(), 1);
    // Just the start of the message is compared, because one test serves all these tables and the
    // rest of the wording is left open.
    QVERIFY2(p.texts()[0].startsWith("Exista deja"), qPrintable(p.texts()[0]));
    // The price of 0.25 was not retyped when the code and the name changed, and it is still there.
    QCOMPARE(stored(t, table, columns), QStringList{} << row("2", "0", "0").join('|')
                                                      << row("3", "Mata", "0.25").join('|'));

    // Deleted: the row picked.
    clickRow(lv, rowOf(lv, "3"));
    // The box names row 2 while row 3 is picked. The pick must decide, so 2 is the row that
    // remains.
    retype(w, boxes[0], "2");
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, table, columns), QStringList{row("2", "0", "0").join('|')});
    QCOMPARE(listed(lv), stored(t, table, columns));
    if (yearly) QCOMPARE(stored(t, table, {columns[0], "denumire"}, "S2"), QStringList{"1|Alta"});
    // After all the saves and the delete, the other technology's row is as it was put.
    QCOMPARE(stored(t, twin, {columns[0], "denumire"}), QStringList{"1|Straina"});
}

// An empty label means that the code counts as free: the same steps must then change and delete
// it.
void TstEditors::usedCodeKept_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("holder");    // table.column
    QTest::addColumn<QString>("company");   // of the holding row
    QTest::addColumn<QString>("label");     // where the user is told it is used; "" when it is not
    QTest::addColumn<bool>("digital");      // the digital editor, on its own tables
    QTest::newRow("type priced by another company") << 0 << "PHartie_pret.tip" << "S2" << "preturile hartiei" << false;
    // Paper types are stored without a company, so an offer of S2 holds the code for S1 as well.
    QTest::newRow("type on an offer") << 0 << "Oferte_TIP.har_tip" << "S2" << "oferte (Tipar offset)" << false;
    QTest::newRow("format priced") << 1 << "PHartie_pret.format" << "S1" << "preturile hartiei" << false;
    QTest::newRow("format on an order") << 1 << "Comenzi_TIP.har_form" << "S1" << "comenzi (Tipar offset)" << false;
    QTest::newRow("thickness on an offer") << 2 << "Oferte_TIP.har_gros" << "S1" << "oferte (Tipar offset)" << false;
    QTest::newRow("film on an order") << 4 << "Comenzi_TIP.film" << "S1" << "comenzi (Tipar offset)" << false;
    // Films belong to a company, so S2's offer refers to S2's own film and leaves that of S1 free.
    QTest::newRow("film on another company's offer") << 4 << "Oferte_TIP.film" << "S2" << "" << false;
    QTest::newRow("cutting on an offer") << 5 << "Oferte_TIP.taiere" << "S1" << "oferte (Tipar offset)" << false;
    QTest::newRow("cutting on another company's order") << 5 << "Comenzi_TIP.taiere" << "S2" << "" << false;
    QTest::newRow("digital type priced") << 0 << "PHartie_pret_dig.tip" << "S2" << "preturile hartiei" << true;
    QTest::newRow("digital type on an offer") << 0 << "Oferte_TIP_dig.har_tip" << "S2" << "oferte (Tipar digital)"
                                              << true;
    // An order of offset printing refers to the offset dictionary, so the digital code of the same
    // text is free.
    QTest::newRow("digital format on an offset order") << 1 << "Comenzi_TIP.har_form" << "S1" << "" << true;
    QTest::newRow("digital film on an order") << 4 << "Comenzi_TIP_dig.film" << "S1" << "comenzi (Tipar digital)"
                                              << true;
    QTest::newRow("digital cutting on another company's offer") << 5 << "Oferte_TIP_dig.taiere" << "S2" << "" << true;
}

void TstEditors::usedCodeKept()
{
    QFETCH(int, page);
    QFETCH(QString, holder);
    QFETCH(QString, company);
    QFETCH(QString, label);
    QFETCH(bool, digital);
    TestDb t;
    prepare(t);
    // A copy of the page is kept, so the test can use it without a window and after the
    // configuration has gone.
    const editors::MaterialPage onPage = (digital ? editors::digitalMaterials() : editors::offsetMaterials()).pages[page];
    const QString table = onPage.rows.table;
    // The first key column is the code, whatever its name in the table: "tip", "format" and so on.
    const QString code = onPage.rows.key.first();
    QVariantMap row{{code, "1"}, {"denumire", "Folosit"}};
    if (schema::table(table)->yearly) row.insert({{"societate", "S1"}, {"ex_fin", kYear}});
    put(t, table, row);
    const QString holderTable = holder.section('.', 0, 0);
    const QString holderColumn = holder.section('.', 1);
    if (holderTable.startsWith("PHartie_pret")) {
        // The other columns of the price get the code "5", and the one under test is then
        // overwritten with "1". The price so refers to the tested code in that one column alone.
        QVariantMap price{{"societate", company}, {"ex_fin", kYear}, {"tip", "5"}, {"format", "5"}, {"gros", "5"},
                          {"pret", 1}};
        price[holderColumn] = "1";
        put(t, holderTable, price);
    } else {
        holdCode(t, holderTable, holderColumn, "1", company);
    }
    const QStringList before = stored(t, table, {code, "denumire"});
    ScriptedPrompter p;
    // Started after the rows are put, so what it sees is what the editor sends and not the
    // preparation.
    Statements sent;
    std::unique_ptr<editors::MaterialEditor> editor = materials(digital);
    editors::MaterialEditor& w = *editor;
    QVERIFY(showActive(w));
    choose(w, QStringLiteral("OptTip_%1").arg(page));
    QTableView* lv = list(w, onPage.list);

    clickRow(lv, 0);
    // 7 is a free code, so a refusal can come only from the old code being in use.
    retype(w, onPage.boxes[0].name, "7");
    press(w, "Salvare");
    if (!label.isEmpty()) {
        QCOMPARE(p.texts(), QStringList{"Codul este folosit in " + label + "; nu se poate modifica!"});
        QCOMPARE(stored(t, table, {code, "denumire"}), before);
        // Its name may still change.
        retype(w, onPage.boxes[0].name, "1");
        // The row is still picked after the refusal. Its old code was put back first, so this save
        // changes the name and nothing else.
        retype(w, onPage.boxes[1].name, "Redenumit");
        press(w, "Salvare");
        QCOMPARE(stored(t, table, {code, "denumire"}), QStringList{"1|Redenumit"});
    } else {
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        // Nothing holds the code, so it changes and the name stays.
        QCOMPARE(stored(t, table, {code, "denumire"}), QStringList{"7|Folosit"});
    }
    p.shown.clear();
    clickRow(lv, 0);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    if (!label.isEmpty()) {
        // The user is asked first, and the use of the code is looked up after the Yes; the refusal
        // is therefore the second message.
        QCOMPARE(p.texts(), (QStringList{"Sigur doriti stergerea inregistrarii?:",
                                         "Codul este folosit in " + label + "; nu se poate sterge!"}));
        QCOMPARE(stored(t, table, {code, "denumire"}), QStringList{"1|Redenumit"});
    } else {
        QCOMPARE(stored(t, table, {code, "denumire"}), QStringList{});
    }

    // The offers and orders are many: what is looked for there is found through an index.
    int looked = 0;
    for (const auto& [sql, values] : sent.seen) {
        // The test on the text also takes the digital tables, as "Oferte_TIP_dig" contains
        // "Oferte_TIP".
        if (!sql.contains("Oferte_TIP") && !sql.contains("Comenzi_TIP")) continue;
        ++looked;
        // The plan is checked with the values that were really bound, and a failure prints the
        // statement, the problems and the plan together.
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
        QVERIFY2(check.problems.isEmpty(), qPrintable(sql + "\n" + check.problems.join('|') + "\n" + check.plan));
    }
    // Without this the loop could pass by having found no statement to check. It holds for the
    // free codes as well, which are found free by looking.
    if (!holderTable.startsWith("PHartie_pret")) QVERIFY(looked > 0);  // the prices answer first
}

void TstEditors::paperPriceFromPickedRows()
{
    TestDb t;
    prepare(t);
    put(t, "PHartie_tip", {{"tip", "1"}, {"denumire", "Lucioasa"}});
    put(t, "PHartie_tip", {{"tip", "2"}, {"denumire", "Mata"}});
    put(t, "PHartie_format", {{"format", "1"}, {"denumire", "70x100"}});
    put(t, "PHartie_grosime", {{"gros", "1"}, {"denumire", "115 g"}});
    put(t, "PFilm", {{"societate", "S1"}, {"ex_fin", kYear}, {"film", "F1"}, {"denumire", "Film A3"}, {"pret", 0.02}});
    const QStringList price{"tip", "format", "gros", "pret"};
    ScriptedPrompter p;
    editors::MaterialEditor w(editors::offsetMaterials(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    choose(w, "OptTip_3");
    QCOMPARE(focused(), QStringLiteral("TxtHPret"));
    QVERIFY(!w.findChild<QLineEdit*>("TxtTip")->isEnabled());
    const QString missing = "Alegeti din liste tipul, formatul si grosimea hartiei!";

    // Without a type, a format and a thickness picked, no price.
    QTest::keyClicks(QApplication::focusWidget(), "0.35");
    // The price is typed but nothing is picked, so this is the first of the two refusals expected
    // below.
    press(w, "Salvare");
    clickRow(list(w, "LVHTip"), 0);
    // A type and a thickness are picked now, but still no format, so the second save is refused
    // with the same message.
    clickRow(list(w, "LVHGros"), 0);
    QCOMPARE(w.page(), 3);  // a pick leaves the page as it is
    // On this page a click on a dictionary row fills in a part of the price; it does not open that
    // row for editing.
    QVERIFY(!w.editing());
    QCOMPARE(text(w, "TxtDenTip"), QStringLiteral("Lucioasa"));
    press(w, "Salvare");
    QCOMPARE(p.texts(), (QStringList{missing, missing}));
    QCOMPARE(stored(t, "PHartie_pret", price), QStringList{});
    p.shown.clear();

    clickRow(list(w, "LVHForm"), 0);
    // The 0.35 typed at the start is still in the box: neither the refusals nor the picks have
    // cleared it.
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PHartie_pret", price), QStringList{"1|1|1|0.35"});
    // The table holds the codes and the list shows their names, joined from the three
    // dictionaries.
    QCOMPARE(listed(list(w, "LVHPret")), QStringList{"Lucioasa|70x100|115 g|0.35"});
    QCOMPARE(text(w, "TxtTip"), QString());  // the picks go with the saved row

    // The same three again make no second price.
    for (const char* l : {"LVHTip", "LVHForm", "LVHGros"}) clickRow(list(w, l), 0);
    // The price differs from the stored one; the type, format and thickness alone make it a
    // duplicate.
    retype(w, "TxtHPret", "1");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{"Exista deja un pret pentru acest tip, format si grosime!"});
    p.shown.clear();

    // The price picked shows its codes; another type picked moves it there.
    clickRow(list(w, "LVHPret"), 0);
    QVERIFY(w.editing());
    QCOMPARE(text(w, "TxtTip"), QStringLiteral("1"));
    QCOMPARE(text(w, "TxtDenGros"), QStringLiteral("115 g"));
    QCOMPARE(text(w, "TxtHPret"), QStringLiteral("0.35"));
    // Row 1 is the type with code 2. With a price being edited, the pick replaces its type and the
    // editing goes on.
    clickRow(list(w, "LVHTip"), 1);
    QCOMPARE(text(w, "TxtDenTip"), QStringLiteral("Mata"));
    retype(w, "TxtHPret", "0.4");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // One row, moved from 1|1|1 to 2|1|1: the price was found by the codes it was picked with, not
    // by the new ones.
    QCOMPARE(stored(t, "PHartie_pret", price), QStringList{"2|1|1|0.4"});

    clickRow(list(w, "LVHPret"), 0);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PHartie_pret", price), QStringList{});

    // A row of a list this page does not pick from takes the keys to its own page.
    clickRow(list(w, "LVHTip"), 0);
    // The films are not among the lists a price is put together from, so this click leaves page 3,
    // where the one before it stayed.
    clickRow(list(w, "LVFilm"), 0);
    QCOMPARE(w.page(), 4);
    QVERIFY(w.findChild<QRadioButton*>("OptTip_4")->isChecked());
    QVERIFY(w.editing());
    QCOMPARE(text(w, "TxtFilm"), QStringLiteral("F1"));
    // The type picked a moment ago is dropped on leaving the page, so it cannot end up in a later
    // price.
    QCOMPARE(text(w, "TxtTip"), QString());
    QVERIFY(w.findChild<QLineEdit*>("TxtFPret")->isEnabled());
}

// More prices than the pages a list holds: the list opens on its first page, shows every row
// once and in order as it is scrolled to its end, keeps a bounded number of pages, and a row far
// down is changed and deleted as one near the top is.
void TstEditors::longPriceListInPages()
{
    TestDb t;
    prepare(t);
    // One full page more than the model keeps, and 17 rows over: scrolling to the end must let a
    // page go, and the last page is not a full one.
    const int count = db::KeysetModel::kPageRows * (db::KeysetModel::kPagesHeld + 1) + 17;
    // Two digits with a leading zero, 7 giving "07", so that codes sorted as text are in the order
    // of their numbers.
    auto code = [](int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); };
    QStringList expected;
    {
        QSqlDatabase f = t.fixture();
        // The many inserts share one transaction, which is committed before the window opens so
        // that the rows are there to be read.
        db::Transaction tx(f);
        // Ten formats by ten thicknesses make a hundred prices to a type.
        for (int i = 0; i < 10; ++i) {
            db::Query(f, "INSERT INTO PHartie_format (format, denumire) VALUES (?, ?)").exec({code(i), "F" + code(i)});
            db::Query(f, "INSERT INTO PHartie_grosime (gros, denumire) VALUES (?, ?)").exec({code(i), "G" + code(i)});
        }
        db::Query types(f, "INSERT INTO PHartie_tip (tip, denumire) VALUES (?, ?)");
        // The last price has the number count - 1, and its type, (count - 1) / 100, is never above
        // count / 100, so no price lacks its type.
        for (int i = 0; i <= count / 100; ++i) types.exec({code(i), "T" + code(i)});
        db::Query prices(f, "INSERT INTO PHartie_pret (societate, ex_fin, tip, format, gros, pret) VALUES (?, ?, ?, ?, ?, ?)");
        for (int n = 0; n < count; ++n) {
            // The digits of n are shared out: 123 gives type 01, format 02 and thickness 03. No
            // combination repeats, and rising n follows the order of the list.
            const QStringList key{code(n / 100), code(n / 10 % 10), code(n % 10)};
            prices.exec({"S1", kYear, key[0], key[1], key[2], n % 997});
            // The line expected on screen, with names for codes: n = 123 gives "T01|F02|G03|123".
            // From 997 on the price starts again at 0, so 1000 gives 3.
            expected << QStringLiteral("T%1|F%2|G%3|%4").arg(key[0], key[1], key[2]).arg(n % 997);
        }
        // Another company's and another year's prices are not listed.
        prices.exec({"S2", kYear, "00", "00", "00", 1});
        // Both strangers use the first codes, so if listed they would show at the very top.
        prices.exec({"S1", "2024", "00", "00", "00", 1});
        tx.commit();
    }
    ScriptedPrompter p;
    editors::MaterialEditor w(editors::offsetMaterials(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QTableView* lv = list(w, "LVHPret");
    auto* pages = qobject_cast<db::KeysetModel*>(lv->model());
    QVERIFY(pages);
    // Before any scrolling exactly one page is there, and the model reports that more can be
    // fetched.
    QCOMPARE(pages->rowCount(), db::KeysetModel::kPageRows);
    QVERIFY(pages->canFetchMore());
    QCOMPARE(listed(lv), expected);
    // Comparing the lines above took the list to its end, so the model now counts all the rows.
    QCOMPARE(pages->rowCount(), count);
    // The rows are counted in full while fewer pages are held than they fill, so pages were let go
    // on the way.
    QVERIFY(pages->pagesHeld() <= db::KeysetModel::kPagesHeld);

    // Far down the list, a price changed shows where it stands; one deleted is gone.
    const int far = count - 3;
    // The row is the third from the end, which leaves room to delete the next one and still have a
    // row after it.
    clickRow(lv, far);
    // The position in the list equals the n the row was made with, so its price is known without
    // looking it up.
    QCOMPARE(text(w, "TxtHPret"), QString::number(far % 997));
    retype(w, "TxtHPret", "5.25");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The first three fields, the names, stay; the price is not part of the order, so the row
    // keeps its place.
    expected[far] = expected[far].section('|', 0, 2) + "|5.25";
    QCOMPARE(cell(lv, far, 3), QStringLiteral("5.25"));
    clickRow(lv, far + 1);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    // The expected lines are adjusted in the same way, and the whole list is compared again to
    // catch a row shown twice or missed around the gap.
    expected.removeAt(far + 1);
    QCOMPARE(listed(lv), expected);
    QCOMPARE(stored(t, "PHartie_pret", {"tip"}).size(), count - 1);
    // The limit must hold after the change, the delete and the second reading of the list too.
    QVERIFY(pages->pagesHeld() <= db::KeysetModel::kPagesHeld);
}

void TstEditors::windowsNamedAndFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("labour") << "frmManopera_TIP";
    QTest::newRow("material") << "frmMateriale_TIP";
    QTest::newRow("digital labour") << "frmManopera_TIPd";
    QTest::newRow("digital material") << "frmMateriale_TIPd";
}

void TstEditors::windowsNamedAndFit()
{
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));
    ScriptedPrompter p;
    // Held as a QDialog so that one set of checks serves both classes of window.
    std::unique_ptr<QDialog> w;
    if (window.startsWith("frmManopera")) {
        std::unique_ptr<editors::LabourEditor> labour;
        if (window == "frmManopera_TIP") labour = std::make_unique<editors::LabourEditor>(editors::offsetLabour(), kScope);
        else labour = std::make_unique<editors::LabourEditor>(editors::digitalLabour(), kScope);
        // Called here for the labour editor alone: materials() has already loaded the window it
        // returns.
        labour->Form_Load();
        w = std::move(labour);
    } else {
        w = materials(window == "frmMateriale_TIPd");
    }
    QVERIFY(showActive(*w));
    QCOMPARE(w->objectName(), window);
    // An empty list means that no control was found without a name, and the empty string below
    // that nothing was too large.
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});
    QCOMPARE(testsupport::tooLarge(*w), QString());
    QVERIFY(p.shown.empty());
}

// Follows the company and year from the hub to the editor it opens: they must be those the hub was
// loaded with, not what the session says later.
void TstEditors::hubHandsOverItsScope()
{
    TestDb t;
    prepare(t);
    putGrid(t, "S1", 500, times(1));
    putGrid(t, "S2", 700, times(7));
    // Gives S1 the offset technology for the year, so that the hub has it to offer in its box.
    db::Query(t.fixture(), "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)")
        .exec({"S1", kYear, "Tipar offset", "D"});
    // The launcher below writes into this local list by reference; init() clears the launchers
    // before another test could call it.
    QStringList opened;
    // As the program registers it.
    launchers::set("frmManopera_TIP", [&opened](QWidget* caller) {
        // The scope is asked of the calling window, and that is the step under test.
        editors::LabourEditor w(editors::offsetLabour(), editors::callerScope(caller), caller);
        w.Form_Load();
        opened << w.scope().company + "/" + w.scope().year << listed(list(w, "LVMan"));
    });
    ScriptedPrompter p;
    frmManopera hub;
    // Loaded while the session still says S1; the change of company and year has to come after
    // this.
    hub.Form_Load();
    // Another window moved the session's company and year since.
    Module1::Societate_curenta = "S2";
    Module1::Ex_fin_curent = "2030";
    auto* technology = hub.findChild<QComboBox*>("CmbTeh");
    technology->setCurrentIndex(technology->findText("Tipar offset"));
    // Setting the index from code does not make Qt send activated, which is meant for a choice by
    // the user, so it is sent by hand.
    emit technology->activated(technology->currentIndex());
    // One opening gives the scope and then the listed rows: S1's row of 500 and not S2's of 700,
    // although the session had moved to S2.
    QCOMPARE(opened, (QStringList{"S1/" + kYear, "500|1|2|3|4|5|6|7|8"}));
    // Without a calling window there is nothing to take over, so the scope is the session's, by
    // now S2.
    QCOMPARE(editors::callerScope(nullptr).company, Module1::Societate_curenta);
}

// Makes the main function with a QApplication; the moc file follows because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TstEditors)
#include "tst_editors.moc"
