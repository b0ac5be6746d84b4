// The manual screen-printing editors worked as a user works them, on the engine under test: the
// quantity breaks of PMan_tam in twelve colours, shared with the pad-print editor without either
// writing the other's columns, the surcharges; the self-adhesive dictionaries and prices of a
// kind, paints, films and cuttings, codes in use kept.

#include "PlanCheck.h"
#include "EditorTesting.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "schema/Catalogue.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/MaterialEditor.h"
#include "technologies/editors/PadPrintEditors.h"
#include "technologies/editors/ScreenEditors.h"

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
using Fields = QList<QPair<QString, QString>>;  // box, text, in the order typed

namespace {

using namespace editortest;


// An offer or order row of the screen-printing sheet holding a code.
void holdCode(TestDb& t, const QString& table, const QString& column, const QString& code, const QString& company,
              const QString& kind)
{
    // The table's definition tells which columns a row cannot do without, so the helper serves
    // offers and orders alike, with no list of their columns kept here.
    const db::TableDef* def = schema::table(table);
    QVariantMap row{{"societate", company}, {"ex_fin", kYear}, {"data_com", QDate(2025, 3, 1)}, {"nr_com", 1},
                    {column, code}, {"aut_fel", kind}};
    // What the row still lacks is filled only where the column is NOT NULL and has no default: "0"
    // for a text, 0 for anything else. The values set above are kept, the code under test among
    // them. A filler of 0 also cannot pass for the code "1" the tests look for.
    for (const db::ColumnDef& c : def->columns)
        if (!row.contains(c.name) && c.notNull && !c.defaultValue.isValid())
            row.insert(c.name, c.type == db::ColType::Text ? QVariant("0") : QVariant(0));
    put(t, table, row);
}

// Quantity first, then cul1 to cul12. The expected rows are written in this order, so
// "100|1|2|..." reads as quantity 100, one colour at 1, two colours at 2.
QStringList gridColumns()
{
    QStringList out{"cantitate"};
    for (int i = 1; i <= 12; ++i) out << QStringLiteral("cul%1").arg(i);
    return out;
}

// A row of the grid: its quantity and the prices of the colours given, the others left out.
void putGrid(TestDb& t, int quantity, const QList<double>& prices)
{
    // The row is of company S1 in the year the editors are opened for; a quantity is put once per
    // test, as the row's key.
    QVariantMap row{{"societate", "S1"}, {"ex_fin", kYear}, {"cantitate", quantity}};
    // The list counts from 0 and the columns from 1: prices[0] goes to cul1, and a list of eight
    // ends at cul8, with cul9 to cul12 not named in the insert at all.
    for (int i = 0; i < prices.size(); ++i) row.insert(QStringLiteral("cul%1").arg(i + 1), prices[i]);
    put(t, "PMan_tam", row);
}

// Each price equals its number of colours, so a price that lands in the wrong column shows at
// once: cul10 must read 10.
QList<double> upTo(int colours)
{
    QList<double> out;
    for (int i = 1; i <= colours; ++i) out << i;
    return out;
}

// Setting the index from code does not emit activated(), which Qt keeps for a choice made by the
// user; it is emitted by hand so that the editor reacts as to a real choice. The index is set
// first, since the signal carries it. A failed QVERIFY leaves only this helper: the test is marked
// failed but its caller runs on.
void chooseKind(QWidget& w, const QString& kind)
{
    auto* c = w.findChild<QComboBox*>("CmbAutFel");
    QVERIFY(c);
    c->setCurrentIndex(c->findText(kind));
    emit c->activated(c->currentIndex());
}

}  // namespace

// Qt Test runs the private slots by itself: initTestCase once, init before each test and again
// before each row of its data, and a slot ending in _data to fill the table for the test of that
// name. Each test builds its own database, prompter and window, so none depends on the order they
// run in.
class TstScreenEditors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // The session and the launchers are shared by the whole process, so they are put back before
    // each test; otherwise a value such as Forma_curenta could come from the window of the test
    // before.
    void init() { Module1::resetSession(); launchers::clear(); }

    void twelveColoursByThePickedRow();
    void noQuantityRefused_data();
    void noQuantityRefused();
    void padPrintAndScreenShareTheGrid();
    void surchargesUpserted();
    void dictionariesOfAKind();
    void pricesKeyedByTheirCodes();
    void usedCodeKept_data();
    void usedCodeKept();
    void windowsNamedAndFit_data();
    void windowsNamedAndFit();
};

// One row is followed through all it can go through: listed, changed together with its quantity,
// joined by a second row, then deleted. The stored rows are compared whole, so a column written by
// mistake fails the test too.
void TstScreenEditors::twelveColoursByThePickedRow()
{
    TestDb t;
    prepare(t);
    putGrid(t, 100, upTo(8));  // as pad printing leaves a row: nothing beyond eight colours
    // Stands in for the message boxes: answers are taken from a queue filled beforehand, and what
    // would have been shown is kept in shown. Declared before the window, it is destroyed after
    // it.
    ScriptedPrompter p;
    editors::LabourEditor w(editors::screenLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Manopera_SERm"));
    QTableView* lv = list(w, "LVMan");
    // One colour has the singular heading; 2 to 12 take the plural in the loop below.
    QStringList expected{"Cantitate", "1 culoare"};
    for (int i = 2; i <= 12; ++i) expected << QStringLiteral("%1 culori").arg(i);
    QCOMPARE(headers(lv), expected);
    // The four colours the row was put without are listed as 0, not as blanks.
    QCOMPARE(listed(lv), QStringList{"100|1|2|3|4|5|6|7|8|0|0|0|0"});

    clickRow(lv, 0);
    // The quantity tells the rows apart, and here it changes from 100 to 150 on a picked row. The
    // save must move that row: a row of 100 left beside one of 150 would fail the comparison
    // below.
    retype(w, "TxtCant", "150");
    retype(w, "TxtCul12", "0.9");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Typed box after box, Enter moving on; the twelfth colour in its own column.
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // Thirteen texts for thirteen boxes: the quantity, 0.1 and 0.2 for one and two colours, nine
    // blanks for three to eleven, 1.2 for twelve. The blanks are stored as 0. The save before this
    // has let go of row 150, so these make a new row.
    typeRow({"500", "0.1", "0.2", "", "", "", "", "", "", "", "", "", "1.2"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_tam", gridColumns()),
             (QStringList{"150|1|2|3|4|5|6|7|8|0|0|0|0.9", "500|0.1|0.2|0|0|0|0|0|0|0|0|0|1.2"}));

    clickRow(lv, 0);
    // 500 is the quantity of the other row, so a delete that went by the box would take that one
    // and leave 150.
    retype(w, "TxtCant", "500");  // the row picked is deleted, whatever its box says
    // Queued before the button is pressed, because the question is asked and answered while the
    // press is still being handled.
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_tam", {"cantitate"}), QStringList{"500"});
}

void TstScreenEditors::noQuantityRefused_data()
{
    // Whether a stored row is picked first, and the text left in the quantity box. Blanks must
    // count as no quantity, just as an empty box does, both for a new row and for a picked one.
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("a new row, no quantity") << false << "";
    QTest::newRow("a new row, blanks") << false << "   ";
    QTest::newRow("the row picked, blanks") << true << "  ";
}

void TstScreenEditors::noQuantityRefused()
{
    QFETCH(bool, picked);
    QFETCH(QString, quantity);
    TestDb t;
    prepare(t);
    putGrid(t, 100, upTo(12));
    // Taken before the window opens; the refused save must leave the grid equal to it, with no row
    // added and row 100 unchanged.
    const QStringList before = stored(t, "PMan_tam", gridColumns());
    ScriptedPrompter p;
    editors::LabourEditor w(editors::screenLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    if (picked) clickRow(list(w, "LVMan"), 0);
    // A price is typed as well, so that the row is not empty altogether: the missing quantity
    // alone must stop the save, and the price must still be in its box afterwards.
    retype(w, "TxtCul1", "5");
    retype(w, "TxtCant", quantity);
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{"Informatii nule, nu se poate face salvarea!"});
    QCOMPARE(p.shown[0].icon, ui::Icon::None);
    QCOMPARE(stored(t, "PMan_tam", gridColumns()), before);
    // Compared with the text as typed: three blanks stay three blanks, since the check may ignore
    // them but must not rewrite the box.
    QCOMPARE(text(w, "TxtCant"), quantity);
    QCOMPARE(text(w, "TxtCul1"), QStringLiteral("5"));
    QCOMPARE(focused(), QStringLiteral("TxtCant"));
    // The refusal changes nothing about what is being edited: a picked row stays picked, so a
    // corrected quantity still saves that row, and a new row stays new.
    QCOMPARE(w.editing(), picked);
}

// Both windows are open on one database at once, each holding what it read. Every press follows a
// showActive of its window, as the typing and the focus need the active one.
void TstScreenEditors::padPrintAndScreenShareTheGrid()
{
    TestDb t;
    prepare(t);
    putGrid(t, 100, upTo(12));
    ScriptedPrompter p;
    editors::LabourEditor pad(editors::padPrintLabour(), kScope);
    editors::LabourEditor screen(editors::screenLabour(), kScope);
    pad.Form_Load();
    screen.Form_Load();
    QVERIFY(showActive(pad));
    QVERIFY(showActive(screen));

    // Screen printing picks the row; pad printing changes one of the eight colours meanwhile.
    clickRow(list(screen, "LVMan"), 0);
    // Typed but not saved yet: screen printing now holds cul1 as 1, as read when the row was
    // picked, and waits with 20 for cul10.
    retype(screen, "TxtCul10", "20");
    QVERIFY(showActive(pad));
    clickRow(list(pad, "LVMan"), 0);
    retype(pad, "TxtCul1", "11");
    press(pad, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Only cul1 has changed, from 1 to 11. The prices for nine to twelve colours are still 9 to
    // 12, although pad printing saved the same row.
    QCOMPARE(stored(t, "PMan_tam", gridColumns()), QStringList{"100|11|2|3|4|5|6|7|8|9|10|11|12"});
    // Screen printing writes the eight too: it does not put back the price it had read.
    QVERIFY(showActive(screen));
    press(screen, "Salvare");
    // The stored cul1 is 11 where this window had read 1, so the whole save is refused: cul10
    // stays at 10 in the comparison below, and 11 is not turned back into 1.
    QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
    QCOMPARE(stored(t, "PMan_tam", gridColumns()), QStringList{"100|11|2|3|4|5|6|7|8|9|10|11|12"});
    // Emptied so that the next check for no messages speaks of the next save alone.
    p.shown.clear();
    // Picking the row again reads it as it is now, cul1 at 11 included, so the same change of
    // cul10 goes through.
    clickRow(list(screen, "LVMan"), 0);
    retype(screen, "TxtCul10", "20");
    press(screen, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    // Pad printing's next change keeps what screen printing wrote beyond its eight colours.
    QVERIFY(showActive(pad));
    clickRow(list(pad, "LVMan"), 0);
    retype(pad, "TxtCul2", "22");
    press(pad, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // One row carries the work of both windows: 11 and 22 from pad printing, 20 for ten colours
    // from screen printing.
    QCOMPARE(stored(t, "PMan_tam", gridColumns()), QStringList{"100|11|22|3|4|5|6|7|8|9|20|11|12"});
}

// The surcharges are one row for a company and year, so there is no list to pick from: the first
// save inserts it, later ones update it, and a delete takes it away. The row of S2 is there to
// show that none of these reaches another company.
void TstScreenEditors::surchargesUpserted()
{
    TestDb t;
    prepare(t);
    put(t, "PMan_ser_msa_supliment", {{"societate", "S2"}, {"ex_fin", kYear}, {"a4", 3}});
    // In the order of the boxes on the page, so the eleven values typed below fall one to a
    // column, from 2 in a4 to 5 in imp_desp.
    const QStringList columns{"a4",           "a4a3",        "a3a2",           "a2a1",    "b", "c", "agentie_discount",
                              "dim_ob_medii", "dim_ob_mari", "cerneala_bicomp", "imp_desp"};
    ScriptedPrompter p;
    // Records the statements sent to the database. It is set up after the row of S2 is put and
    // before the window opens, so that the single insert counted below is the editor's own.
    Statements sent;
    editors::LabourEditor w(editors::screenLabour(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    // Both groups take typing on either page: the page decides what the keys act on.
    QVERIFY(w.findChild<QLineEdit*>("TxtA4")->isEnabled());
    choose(w, "OptTAM_1");
    QCOMPARE(focused(), QStringLiteral("TxtA4"));
    QVERIFY(w.findChild<QLineEdit*>("TxtCant")->isEnabled());
    typeRow({"2", "10", "15", "20", "5", "7.5", "15", "5", "20", "20", "5"});
    press(w, "Salvare");
    QCOMPARE(stored(t, "PMan_ser_msa_supliment", columns), QStringList{"2|10|15|20|5|7.5|15|5|20|20|5"});
    // Two boxes changed on the row just saved: the emptied one is stored as 0 in imp_desp, c goes
    // from 7.5 to 8.25, and the other nine columns keep their values.
    retype(w, "TxtSermImp", "");
    retype(w, "TxtC", "8.25");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PMan_ser_msa_supliment", columns), QStringList{"2|10|15|20|5|8.25|15|5|20|20|0"});
    // The stored row would look the same had it been deleted and inserted again; the count of
    // inserts tells the two apart.
    QCOMPARE(sent.matching("INSERT INTO PMan_ser_msa_supliment").size(), 1);  // then updated in place
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PMan_ser_msa_supliment", columns), QStringList{});
    QCOMPARE(stored(t, "PMan_ser_msa_supliment", {"a4"}, "S2"), QStringList{"3"});
}

void TstScreenEditors::dictionariesOfAKind()
{
    TestDb t;
    prepare(t);
    // The kind is read along with the code, as C for Coala and R for Rola: both kinds get a type
    // 01 here, and the code alone would not tell them apart.
    const QStringList type{"aut_fel", "tip", "denumire"};
    ScriptedPrompter p;
    editors::MaterialEditor w(editors::screenMaterials(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Materiale_SERm"));
    QCOMPARE(w.findChild<QComboBox*>("CmbAutFel")->currentText(), QStringLiteral("Coala"));
    QCOMPARE(focused(), QStringLiteral("TxtAutTipCod"));
    typeRow({"01", "Vinil"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    // Rolls have their own types: the same code is another type.
    chooseKind(w, "Rola");
    QCOMPARE(listed(list(w, "LVAutTip")), QStringList{});
    QCOMPARE(focused(), QStringLiteral("TxtAutTipCod"));
    typeRow({"01", "Folie"});
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PAutocolant_tip", type), (QStringList{"C|01|Vinil", "R|01|Folie"}));
    QCOMPARE(listed(list(w, "LVAutTip")), QStringList{"01|Folie"});

    // A code the kind has is refused, and what was typed stays.
    retype(w, "TxtAutTipCod", "01");
    // Nothing is picked after the last save, so 01 typed here asks for a second type of that code
    // and is not a change of "Folie".
    retype(w, "TxtAutTipDen", "Alta");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{"Exista deja un tip de autocolant cu acest cod!"});
    QCOMPARE(text(w, "TxtAutTipDen"), QStringLiteral("Alta"));
    p.shown.clear();

    // Another kind chosen lets go of the row picked: it is neither changed nor deleted there.
    clickRow(list(w, "LVAutTip"), 0);
    QVERIFY(w.editing());
    chooseKind(w, "Coala");
    QVERIFY(!w.editing());
    QCOMPARE(text(w, "TxtAutTipCod"), QString());
    // Row 0 is now the sheet type 01, "Vinil", and the new name must go to it although the roll
    // type has the same code.
    clickRow(list(w, "LVAutTip"), 0);
    retype(w, "TxtAutTipDen", "Vinil alb");
    press(w, "Salvare");
    p.answers.push_back(ui::Answer::Yes);
    chooseKind(w, "Rola");
    clickRow(list(w, "LVAutTip"), 0);
    press(w, "Stergere");
    // The roll type 01 is gone and the sheet type 01 is left with its new name: the delete went by
    // kind and code together.
    QCOMPARE(stored(t, "PAutocolant_tip", type), QStringList{"C|01|Vinil alb"});
}

void TstScreenEditors::pricesKeyedByTheirCodes()
{
    TestDb t;
    prepare(t);
    // Codes that run together alike: type 1 with format 12, type 11 with format 2.
    for (auto [code, name] : {std::pair{"1", "Vinil"}, {"11", "Hartie"}})
        put(t, "PAutocolant_tip", {{"aut_fel", "C"}, {"tip", code}, {"denumire", name}});
    for (auto [code, name] : {std::pair{"12", "A4"}, {"2", "A3"}})
        put(t, "PAutocolant_format", {{"aut_fel", "C"}, {"format", code}, {"denumire", name}});
    put(t, "PAutocolant_culoare", {{"aut_fel", "C"}, {"cul", "1"}, {"denumire", "Alb"}});
    // Colour 1 exists for both kinds under different names, so the lists show which kind a colour
    // was read from.
    put(t, "PAutocolant_culoare", {{"aut_fel", "R"}, {"cul", "1"}, {"denumire", "Negru"}});
    // Type and format joined without a separator would both give "112" here, so a key built that
    // way would take one price for the other.
    for (auto [type, format, price] : {std::tuple{"1", "12", 5.0}, {"11", "2", 7.0}})
        put(t, "PAutocolant_pret", {{"societate", "S1"}, {"ex_fin", kYear}, {"aut_fel", "C"}, {"tip", type},
                                    {"format", format}, {"cul", "1"}, {"pret", price}});
    const QStringList price{"aut_fel", "tip", "format", "cul", "pret"};
    ScriptedPrompter p;
    editors::MaterialEditor w(editors::screenMaterials(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    choose(w, "OptSerm_3");
    QCOMPARE(focused(), QStringLiteral("TxtAutPret"));
    QTableView* lv = list(w, "LVAutPret");
    // The list shows the names behind the codes, which is why the stored rows are read separately,
    // by code.
    QCOMPARE(listed(lv), (QStringList{"Vinil|A4|Alb|5", "Hartie|A3|Alb|7"}));

    // The price picked is the one changed.
    clickRow(lv, 1);
    // Picking a price also fills the dictionary boxes with its codes: type 11, where a mix-up of
    // the two prices would give 1.
    QCOMPARE(text(w, "TxtAutTipCod"), QStringLiteral("11"));
    retype(w, "TxtAutPret", "8");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "PAutocolant_pret", price), (QStringList{"C|1|12|1|5", "C|11|2|1|8"}));

    // A new price of the type, format and colour picked from their lists.
    clickRow(list(w, "LVAutTip"), rowOf(list(w, "LVAutTip"), "1"));
    clickRow(list(w, "LVAutFor"), rowOf(list(w, "LVAutFor"), "2"));
    clickRow(list(w, "LVAutCul"), 0);
    // Picking from the three dictionary lists must not leave the price page, since the page
    // decides what Salvare saves: here a price, not a type, format or colour.
    QCOMPARE(w.page(), 3);
    retype(w, "TxtAutPret", "3.5");
    press(w, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // The new price is type 1 with format 2, beside the two there were. Codes are ordered as text,
    // so format 12 comes before format 2.
    QCOMPARE(stored(t, "PAutocolant_pret", price), (QStringList{"C|1|12|1|5", "C|1|2|1|3.5", "C|11|2|1|8"}));

    // Rolls price their own colours.
    chooseKind(w, "Rola");
    QCOMPARE(listed(lv), QStringList{});
    QCOMPARE(listed(list(w, "LVAutCul")), QStringList{"1|Negru"});
    // Rolls have a colour in this database but no type and no format, so this is all that can be
    // picked, and the price must be refused. The type and format picked earlier for sheets must
    // not be used in their place.
    clickRow(list(w, "LVAutCul"), 0);
    retype(w, "TxtAutPret", "4");
    press(w, "Salvare");
    QCOMPARE(p.texts(), QStringList{"Alegeti din liste tipul, formatul si culoarea autocolantului!"});
    QCOMPARE(text(w, "TxtAutPret"), QStringLiteral("4"));
    QCOMPARE(stored(t, "PAutocolant_pret", price).size(), 3);

    // The price picked is the one deleted.
    chooseKind(w, "Coala");
    // Found by name, as the row added since has changed the positions in the list.
    clickRow(lv, rowOf(lv, "Hartie"));
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    QCOMPARE(stored(t, "PAutocolant_pret", price), (QStringList{"C|1|12|1|5", "C|1|2|1|3.5"}));
}

void TstScreenEditors::usedCodeKept_data()
{
    // The page is both the index into the editor's pages and the number in the name of its option
    // button: 0 types, 1 formats, 2 colours, 3 prices, 4 paints, 5 films, 6 cuttings.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("holder");   // table.column
    QTest::addColumn<QString>("company");  // of the holding row
    QTest::addColumn<QString>("kind");     // of the holding row
    QTest::addColumn<QString>("label");    // where the user is told it is used; "" when it is not
    const QString offers = "oferte (Serigrafie man./semiaut.)";
    const QString orders = "comenzi (Serigrafie man./semiaut.)";
    // Types, formats and colours belong to a kind and not to a company, so a use by S2 blocks the
    // change as well as one by S1.
    QTest::newRow("type priced by another company") << 0 << "PAutocolant_pret.tip" << "S2" << "C"
                                                    << "preturile autocolantului";
    // Code 1 priced as a roll is another type than code 1 of sheets, so the sheet type may be
    // changed and deleted.
    QTest::newRow("the code priced as a roll") << 0 << "PAutocolant_pret.tip" << "S1" << "R" << "";
    QTest::newRow("format on another company's offer") << 1 << "Oferte_SER_msa.aut_form" << "S2" << "C" << offers;
    QTest::newRow("colour on an order") << 2 << "Comenzi_SER_msa.aut_cul" << "S1" << "C" << orders;
    QTest::newRow("colour of a roll on an order") << 2 << "Comenzi_SER_msa.aut_cul" << "S1" << "R" << "";
    QTest::newRow("paint on an order") << 4 << "Comenzi_SER_msa.vop" << "S1" << "C" << orders;
    // Films belong to a company: the film put is of S1, and the code 1 on an offer of S2 means
    // S2's own film.
    QTest::newRow("film on another company's offer") << 5 << "Oferte_SER_msa.film" << "S2" << "C" << "";
    QTest::newRow("cutting on an offer") << 6 << "Oferte_SER_msa.taiere" << "S1" << "C" << offers;
}

void TstScreenEditors::usedCodeKept()
{
    QFETCH(int, page);
    QFETCH(QString, holder);
    QFETCH(QString, company);
    QFETCH(QString, kind);
    QFETCH(QString, label);
    TestDb t;
    prepare(t);
    // Table, code column, list and boxes are taken from the editor's own description of the page,
    // so one test body serves all the dictionaries.
    const editors::MaterialPage onPage = editors::screenMaterials().pages[page];
    const QString table = onPage.rows.table;
    const QString code = onPage.rows.code();
    // A page with a kind has its rows keyed by kind and code; one without has them keyed by
    // company, year and code. The row put below is filled accordingly.
    const bool ofKinds = !onPage.rows.kind.isEmpty();
    QVariantMap row{{code, "1"}, {"denumire", "Folosit"}};
    if (ofKinds) row.insert("aut_fel", "C");
    else row.insert({{"societate", "S1"}, {"ex_fin", kYear}});
    put(t, table, row);
    const QString holderTable = holder.section('.', 0, 0);
    const QString holderColumn = holder.section('.', 1);
    if (holderTable == "PAutocolant_pret") {
        // All three codes start as 5 and only the column under test is then set to 1, so the code
        // is held in one place and no other column can cause the refusal.
        QVariantMap price{{"societate", company}, {"ex_fin", kYear}, {"aut_fel", kind}, {"tip", "5"}, {"format", "5"},
                          {"cul", "5"}, {"pret", 1}};
        price[holderColumn] = "1";
        put(t, holderTable, price);
    } else {
        holdCode(t, holderTable, holderColumn, "1", company, kind);
    }
    const QStringList kept = stored(t, table, {code, "denumire"});
    ScriptedPrompter p;
    // Set up only after the holding row is put, as the statements it records are checked for their
    // plans further down.
    Statements sent;
    editors::MaterialEditor w(editors::screenMaterials(), kScope);
    w.Form_Load();
    QVERIFY(showActive(w));
    choose(w, QStringLiteral("OptSerm_%1").arg(page));
    QTableView* lv = list(w, onPage.list);

    clickRow(lv, 0);
    // The first box of a page is its code, so this asks to change code 1 into 7, which would leave
    // the holding row with a code that no longer exists.
    retype(w, onPage.boxes[0].name, "7");
    press(w, "Salvare");
    if (!label.isEmpty()) {
        QCOMPARE(p.texts(), QStringList{"Codul este folosit in " + label + "; nu se poate modifica!"});
        QCOMPARE(stored(t, table, {code, "denumire"}), kept);
    } else {
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QCOMPARE(stored(t, table, {code, "denumire"}), QStringList{"7|Folosit"});
    }
    p.shown.clear();
    // Picked again for the delete. Where the change was allowed the row now has code 7; where it
    // was refused it still has code 1.
    clickRow(lv, 0);
    p.answers.push_back(ui::Answer::Yes);
    press(w, "Stergere");
    if (!label.isEmpty()) {
        // The question comes first and the refusal after the answer, so both are shown, in this
        // order.
        QCOMPARE(p.texts(), (QStringList{"Sigur doriti stergerea inregistrarii?:",
                                         "Codul este folosit in " + label + "; nu se poate sterge!"}));
        QCOMPARE(stored(t, table, {code, "denumire"}), kept);
    } else {
        QCOMPARE(stored(t, table, {code, "denumire"}), QStringList{});
    }

    // The offers and orders are many: what is looked for there is found through an index.
    int looked = 0;
    // Every statement naming the offers or orders table is checked again with the values it was
    // sent with, as the plan depends on the query. A failure prints the statement, the problems
    // and the plan.
    for (const auto& [sql, values] : sent.seen) {
        if (!sql.contains("Oferte_SER_msa") && !sql.contains("Comenzi_SER_msa")) continue;
        ++looked;
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
        QVERIFY2(check.problems.isEmpty(), qPrintable(sql + "\n" + check.problems.join('|') + "\n" + check.plan));
    }
    // Without this count the loop would pass when nothing was looked up at all. It is not asked
    // for when the code is held by a price, where the offers and orders need not decide the
    // answer.
    if (holderTable != "PAutocolant_pret") QVERIFY(looked > 0);
}

void TstScreenEditors::windowsNamedAndFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("labour") << "frmManopera_SERm";
    QTest::newRow("material") << "frmMateriale_SERm";
}

void TstScreenEditors::windowsNamedAndFit()
{
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    // Gives the labour window a row to list, so its size is judged with the grid in use; the
    // material window opens on empty dictionaries.
    putGrid(t, 500, upTo(12));
    ScriptedPrompter p;
    std::unique_ptr<QDialog> w;
    // Form_Load is called on the editor's own type before the pointer is moved into the QDialog
    // one, which is all the checks below need. Any other name would build the material editor and
    // fail on the object name.
    if (window == "frmManopera_SERm") {
        auto labour = std::make_unique<editors::LabourEditor>(editors::screenLabour(), kScope);
        labour->Form_Load();
        w = std::move(labour);
    } else {
        auto material = std::make_unique<editors::MaterialEditor>(editors::screenMaterials(), kScope);
        material->Form_Load();
        w = std::move(material);
    }
    QVERIFY(showActive(*w));
    QCOMPARE(w->objectName(), window);
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});
    QCOMPARE(testsupport::tooLarge(*w), QString());
    // Opening the window must not have raised any message either.
    QVERIFY(p.shown.empty());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TstScreenEditors)
#include "tst_screen_editors.moc"
