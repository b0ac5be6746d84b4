// Every technology that has a sheet, on both sides: the sheet is read by its captions and fits a
// common screen, with the documents' toolbar; a row saved from it, shown again and saved again
// unchanged, stores the same values in every column (what a sheet shows of a stored row is what
// it writes back); a document brought back from its register after its prices and equipment are
// gone shows its row as stored and saves it unchanged, and the sheet keeps nothing of it for the
// next document. The technologies are those the description lists, the one a test adds (Proba)
// among them.

#include "DocumentsFixture.h"
#include "ProbeTechnology.h"
#include "SheetTesting.h"
#include "schema/Catalogue.h"
#include "Statements.h"
#include "Toolbars.h"
#include "WindowChecks.h"
#include "technologies/sheets/Sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <map>

using namespace doctest;
using namespace sheettest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

using Outside = std::vector<std::tuple<QString, QString, QString>>;
Q_DECLARE_METATYPE(Outside)

namespace {

// Every column of the document's row, as text.
QStringList storedRow(TestDb& t, const QString& table, const DocumentKey& k)
{
    QStringList out;
    for (const db::ColumnDef& c : schema::table(table)->columns) out << c.name + "=" + doctest::stored(t, table, k, c.name);
    return out;
}

// Something in every control the user can change: a number in each box, the last entry of each
// list, each tick ticked.
void fillEverything(SheetFrame& sheet)
{
    int n = 1;
    for (QLineEdit* e : sheet.findChildren<QLineEdit*>()) {
        if (!e->isEnabled() || !e->isVisibleTo(&sheet) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        e->setText(QString::number(n++));
        emit e->editingFinished();
    }
    for (QComboBox* c : sheet.findChildren<QComboBox*>()) {
        if (!c->isEnabled() || !c->isVisibleTo(&sheet) || c->count() == 0) continue;
        c->setCurrentIndex(c->count() - 1);
        emit c->activated(c->count() - 1);
    }
    for (QCheckBox* c : sheet.findChildren<QCheckBox*>())
        if (c->isEnabled() && c->isVisibleTo(&sheet) && !c->isChecked()) c->click();
}

// What the user sees in every control of the sheet: texts, choices, ticks and whether each takes
// input, by the control's name.
QStringList screen(SheetFrame& sheet)
{
    QStringList out;
    for (QLineEdit* e : sheet.findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()))
            out << QStringLiteral("%1=%2%3").arg(e->objectName(), e->text(), e->isEnabled() ? "" : " (off)");
    for (QComboBox* c : sheet.findChildren<QComboBox*>())
        out << QStringLiteral("%1=%2%3").arg(c->objectName(), c->currentText(), c->isEnabled() ? "" : " (off)");
    for (QCheckBox* c : sheet.findChildren<QCheckBox*>())
        out << QStringLiteral("%1=%2").arg(c->objectName(), c->isChecked() ? "ticked" : "");
    out.sort();
    return out;
}

// Every column of the document's header, as text.
QStringList storedHeader(TestDb& t, Side side, const DocumentKey& k)
{
    return storedRow(t, documents::headerTable(side), k);
}

// The company's price tables, equipment and suppliers emptied, as another year's prices or a
// colleague's clean-up leave a stored row: its prices and codes are no longer what the tables give.
void forgetPrices(TestDb& t)
{
    for (const db::TableDef& table : schema::catalogue()) {
        const bool prices = table.name.startsWith(QLatin1String("PMan_")) || table.name.startsWith(QLatin1String("PHartie")) ||
                            table.name.startsWith(QLatin1String("PAutocolant")) ||
                            table.name == QLatin1String("Echipamente") || table.name == QLatin1String("RFurnizori");
        if (prices && table.column(QStringLiteral("societate")))
            db::Query(t.fixture(), QStringLiteral("DELETE FROM %1 WHERE societate='S1'").arg(table.name)).exec();
    }
}

// The document loaded again in its register and its sheet opened, `before` done there, then
// "Salvare" pressed and no error shown.
void saveOnSheet(documents::DocumentRegister& w, ScriptedPrompter& p, const documents::Technology& tech, qint64 number,
                 const std::function<void(SheetFrame&)>& before = {})
{
    loadDocument(w, number);
    noDates(w);
    openSheet(w, p, tech.name, [&](SheetFrame& sheet) {
        if (before) before(sheet);
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
}

}  // namespace

class TstRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        probe::add();
        technologies::registerSheets();
    }
    void init()
    {
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
    }

    void everySheetIsNamedAndFits_data() { everySheet(); }
    void everySheetIsNamedAndFits();
    void aStoredRowIsWrittenBackAsShown_data() { everySheet(); }
    void aStoredRowIsWrittenBackAsShown();
    void aDocumentLoadedAgainShowsItsRowAsStored_data() { everySheet(); }
    void aDocumentLoadedAgainShowsItsRowAsStored();
    void aLongComputedValueIsShownAndStoredWhole_data() { everySheet(); }
    void aLongComputedValueIsShownAndStoredWhole();
    void aComputedValueItsColumnCannotKeepIsRefused_data() { everySheet(); }
    void aComputedValueItsColumnCannotKeepIsRefused();
    void aValueOutsideItsListIsKept_data();
    void aValueOutsideItsListIsKept();
    void typingAQuantitySendsNoStatement_data() { everySheet(); }
    void typingAQuantitySendsNoStatement();
    void pickingTheClientTypeSendsNoStatement_data() { everySheet(); }
    void pickingTheClientTypeSendsNoStatement();

private:
    static void everySheet();
};

void TstRoundTrip::everySheet()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Side>("side");
    for (const documents::Technology& tech : documents::technologies()) {
        if (!documents::sheets::find(tech.code)) continue;
        QTest::addRow("%s offer", qPrintable(tech.code)) << tech.code << Side::Offer;
        QTest::addRow("%s order", qPrintable(tech.code)) << tech.code << Side::Order;
    }
}

// The shop's small register, the technology used by its company, a document of the test's side.
static DocumentKey usedOn(TestDb& t, const documents::Technology& tech, Side side)
{
    prepare(t);
    db::Query(t.fixture(), "DELETE FROM RSocietati_tehnologii WHERE tehnologie=?").exec({tech.name});
    db::Query(t.fixture(), "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, 'D')")
        .exec({"S1", kYear, tech.name});
    // The added technology's sheet prices only from its price breaks.
    if (tech.code == probe::kCode) probe::breaks(t.fixture(), "S1", kYear);
    return sheettest::stored(t, side, QStringLiteral("Pliante"), 1000);
}

void TstRoundTrip::everySheetIsNamedAndFits()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        QCOMPARE(testsupport::unnamedControls(sheet), QStringList());
        QCOMPARE(testsupport::tooLarge(sheet), QString());
        QCOMPARE(testsupport::toolbarKeys(sheet), (QStringList{"Adaugare - F2", "Stergere - F3", "-Copiere - F5",
                                                               "Salvare - F7", "Afisare - F8", "Imprimare - F9",
                                                               "Calculator"}));
        sheet.CmdIesire_Click();
    });
    QCOMPARE(p.modals, QStringList{documents::sheetName(side, tech)});
}

void TstRoundTrip::aStoredRowIsWrittenBackAsShown()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    const QString table = documents::rowTable(side, tech);
    ScriptedPrompter p;
    auto w = openRegister(side);
    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) {
        fillEverything(sheet);
    });
    const QStringList first = storedRow(t, table, k);
    QVERIFY(!first.isEmpty());
    QVERIFY(!first.contains(QStringLiteral("nr_com=<none>")));

    saveOnSheet(*w, p, tech, k.number);
    QCOMPARE(storedRow(t, table, k), first);
}

void TstRoundTrip::aDocumentLoadedAgainShowsItsRowAsStored()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    // The agency's document with the row, priced on equipment of the company; then a final
    // client's document without one.
    const DocumentKey mine = usedOn(t, tech, side);
    putEquipment(t, "7", "Masina veche", 100, 2, 0);
    const DocumentKey other = sheettest::stored(t, side, QStringLiteral("Afise"), 500, QStringLiteral("11"));
    const QString table = documents::rowTable(side, tech);
    ScriptedPrompter p;
    QStringList freshOther;
    {
        auto w = openRegister(side);
        loadDocument(*w, other.number);
        openSheet(*w, p, tech.name, [&](SheetFrame& sheet) { freshOther = screen(sheet); });
    }
    auto w = openRegister(side);
    saveOnSheet(*w, p, tech, mine.number, [&](SheetFrame& sheet) {
        fillEverything(sheet);
    });
    const QStringList row = storedRow(t, table, mine);
    const QStringList header = storedHeader(t, side, mine);
    forgetPrices(t);

    // The other document next: its sheet shows nothing of the one before.
    loadDocument(*w, other.number);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) { QCOMPARE(screen(sheet), freshOther); });

    // Back to the document: shown as stored, saved unchanged, nothing recomputed.
    p.shown.clear();
    saveOnSheet(*w, p, tech, mine.number);
    QCOMPARE(storedRow(t, table, mine), row);
    QCOMPARE(storedHeader(t, side, mine), header);
}

// A price of 1.25 typed where the technology takes one.
static void priceAt125(SheetFrame& sheet, const QString& code)
{
    if (code == QLatin1String("OBI")) {
        enter(sheet, "TxtObiPret", "1.25");
    } else if (code == QLatin1String("INT")) {
        enter(sheet, "TxtIntCant", "1");
        choose(sheet, "CmbIntFur", "1  ");
        enter(sheet, "TxtIntFurPret_1", "1.25");
    } else if (code == QLatin1String("DIV")) {
        enter(sheet, "TxtDivPret_1", "1.25");
    } else if (code == probe::kCode) {
        enter(sheet, "TxtPrbCant", "1");  // its first break
    } else {
        enter(sheet, "TxtTehManSup", "1.25");
    }
}

// Values longer than their boxes' typing room, computed by the sheet: shown whole, stored whole,
// shown whole again and saved unchanged. The correction takes 12 digits on every technology.
void TstRoundTrip::aLongComputedValueIsShownAndStoredWhole()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    const QString table = documents::rowTable(side, tech);
    // The subcontracted labour adds to the price, except on the objects' sheets.
    const bool subcontracted = tech.hasCommonBlock();
    const bool added = subcontracted && code != QLatin1String("OBI");
    const QString final = added ? QStringLiteral("1000010864197.78") : QStringLiteral("1000000000000.25");
    ScriptedPrompter p;
    auto w = openRegister(side);
    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) {
        if (subcontracted) {
            enter(sheet, "TxtTehManTertPret", "9876543.21");
            enter(sheet, "TxtTehManTertProc", "10");
            QCOMPARE(shown(sheet, "TxtTehManTert"), QStringLiteral("10864197.53"));
        }
        priceAt125(sheet, code);
        enter(sheet, "TxtTehPretc", "999999999999");
        QCOMPARE(shown(sheet, "TxtTehPretf"), final);
    });
    Columns expected = {{"cor_pret", "999999999999"}, {tech.finalPrice, final}};
    if (subcontracted) expected.push_back({"man_tert", "10864197.53"});
    compareRow(t, table, k, expected);
    QCOMPARE(doctest::stored(t, documents::headerTable(side), k, "pret_com"), final);
    const QStringList row = storedRow(t, table, k);

    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) {
        QCOMPARE(shown(sheet, "TxtTehPretf"), final);
        if (subcontracted) QCOMPARE(shown(sheet, "TxtTehManTert"), QStringLiteral("10864197.53"));
    });
    QCOMPARE(storedRow(t, table, k), row);
}

// A computed value its column cannot keep is shown whole and refused on save, naming its box;
// nothing is stored.
void TstRoundTrip::aComputedValueItsColumnCannotKeepIsRefused()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        if (tech.hasCommonBlock()) {
            // 9999999999 with 99999 % on it: 14 whole digits.
            enter(sheet, "TxtTehManTertPret", "9999999999");
            enter(sheet, "TxtTehManTertProc", "99999");
            QCOMPARE(shown(sheet, "TxtTehManTert"), QStringLiteral("10009899998999"));
        } else if (code == QLatin1String("INT")) {
            enter(sheet, "TxtIntCant", "9999999999");
            choose(sheet, "CmbIntFur", "1  ");
            enter(sheet, "TxtIntFurPret_1", "99999");
            QCOMPARE(shown(sheet, "TxtIntMan"), QStringLiteral("999989999900001"));
        } else if (code == probe::kCode) {
            enter(sheet, "TxtPrbCant", "999999999");
            QCOMPARE(shown(sheet, "TxtPrbMan"), QStringLiteral("1199999998.8"));
        } else {
            enter(sheet, "TxtDivCant_1", "9999");
            enter(sheet, "TxtDivPret_1", "999999999");
            QCOMPARE(shown(sheet, "TxtDivVal_1"), QStringLiteral("9998999990001"));
        }
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
    });
    // The first box, in the row's order, whose column cannot keep what it shows.
    const QString box = code == QLatin1String("INT")   ? QStringLiteral("Furnizor 1 - valoare")
                        : code == QLatin1String("DIV") ? QStringLiteral("Man.01")
                        : code == QLatin1String("OBI") || code == probe::kCode
                            ? QStringLiteral("Pret manopera")  // the labour left, the labour of the breaks
                            : QStringLiteral("Pret (calculat)");
    QCOMPARE(p.texts(), QStringList{box + QStringLiteral(": numar prea mare")});
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(documents::rowTable(side, tech))), 0);
}

// Every fixed list of every sheet: its column, and a value that fits the column but is none of the
// list's items (an earlier version's, another program's, an item since renamed).

void TstRoundTrip::aValueOutsideItsListIsKept_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Side>("side");
    QTest::addColumn<Outside>("lists");
    const std::vector<std::pair<QString, Outside>> cases = {
        {"TIP", {{"CmbTipCul", "nr_culori", "4+0"}}},
        {"TIPd", {{"CmbTipCul", "nr_culori", "4+0"}}},
        {"TAM", {{"CmbTamCul", "nr_culori", "7"}, {"CmbTamDim", "dim_tip", "enorm"}}},
        {"SERc", {{"CmbSercPoz", "nr_poz", "6"}, {"CmbSercDim_1", "dim1", "10x10"}, {"CmbSercCul_1", "nr_cul1", "7"},
                  {"CmbSercObDim", "ob_dim", "rotund"}}},
        {"SERm", {{"CmbSermAut", "aut_fel", "P"}, {"CmbSermTra", "tragere", "A0"}, {"CmbSermCulTip", "culori", "1"},
                  {"CmbSermCulNr", "nr_culori", "13"}, {"CmbSermDim", "dim_tip", "enorm"}}},
        {"TAI", {{"CmbTaiDim", "dim_tip", "ovale"}}},
        {"DEC", {{"CmbDecSerCul", "ser_cul", "5"}}},
        {"OBI", {{"CmbObiCul", "nr_cul", "4+0"}}},
        {"TER", {{"CmbTerDim", "dim_tip", "plat"}}},
        {"INT", {{"CmbIntFur", "nr_furn", "6"}}},  // a count
    };
    for (const auto& [code, lists] : cases) {
        QTest::addRow("%s offer", qPrintable(code)) << code << Side::Offer << lists;
        QTest::addRow("%s order", qPrintable(code)) << code << Side::Order << lists;
    }
}

void TstRoundTrip::aValueOutsideItsListIsKept()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    QFETCH(Outside, lists);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    const QString table = documents::rowTable(side, tech);
    ScriptedPrompter p;
    auto w = openRegister(side);
    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) {
        fillEverything(sheet);
    });
    for (const auto& [list, column, value] : lists) {
        const bool count = schema::table(table)->column(column)->type == db::ColType::Int32;
        db::Query(t.fixture(), QString("UPDATE %1 SET %2=?").arg(table, column))
            .exec({count ? QVariant(value.toInt()) : QVariant(value)});
    }
    const QStringList before = storedRow(t, table, k);

    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        for (const auto& [list, column, value] : lists)
            QCOMPARE(list + "=" + chosen(sheet, qPrintable(list)), list + "=" + value);
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
        // Chosen away from, the stored value is no item to choose.
        auto* first = sheet.findChild<QComboBox*>(std::get<0>(lists.front()));
        if (first->isEnabled() && first->isVisibleTo(&sheet)) {
            testsupport::pickItem(first, first->itemText(0).isEmpty() ? first->itemText(1) : first->itemText(0));
            QCOMPARE(first->findText(std::get<2>(lists.front())), -1);
        }
    });
    QCOMPARE(storedRow(t, table, k), before);
}

// The boxes of a technology's sheet whose every keystroke prices the sheet again.
static QStringList quantityBoxes(const QString& code)
{
    static const std::map<QString, QStringList> boxes = {
        {"TIP", {"TxtNrForm", "TxtFSup", "TxtHColi"}}, {"TIPd", {"TxtNrForm", "TxtFSup", "TxtHColi"}},
        {"TAM", {"TxtTamCant"}},   {"SERc", {"TxtSercCant"}}, {"SERm", {"TxtSermCant", "TxtSermFilSup", "TxtSermVopSup"}},
        {"TAI", {"TxtTaiCant"}},   {"DEC", {"TxtDecCant", "TxtDecSupCmp"}}, {"OBI", {"TxtObiCant"}},
        {"TER", {"TxtTerCant", "TxtTerSupr"}}, {"INT", {"TxtIntCant"}}, {"DIV", {"TxtDivCant_1"}},
        {"RAS", {"TxtRasCant", "TxtRasSupr"}}, {probe::kCode, {"TxtPrbCant"}},
    };
    const auto it = boxes.find(code);
    return it == boxes.end() ? QStringList() : it->second;
}

// The price tables are read when the sheet shows its document; typing a quantity of four digits
// and leaving the box prices the sheet from what was read then, without a statement.
void TstRoundTrip::typingAQuantitySendsNoStatement()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    const QStringList boxes = quantityBoxes(code);
    QVERIFY2(!boxes.isEmpty(), qPrintable(code + " has no quantity box listed"));
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        for (const QString& box : boxes) {
            testsupport::Statements watched;
            enter(sheet, box, QStringLiteral("1234"));
            QCOMPARE(shown(sheet, box), QStringLiteral("1234"));
            QStringList sent;
            for (const auto& [sql, values] : watched.seen) sent << sql;
            QCOMPARE(box + ": " + sent.join(" | "), box + ": ");
        }
        sheet.CmdIesire_Click();
    });
}

// The agency discount is read with the other price tables when the sheet shows its document:
// choosing the client's type, either way, takes the percent from what was read then, without a
// statement. The list is the client discount group's, where the sheet lets it be chosen.
void TstRoundTrip::pickingTheClientTypeSendsNoStatement()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    bool chosen = false;
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        const QList<QComboBox*> lists = sheet.findChildren<QComboBox*>(QRegularExpression("^Cmb[A-Za-z]+Cli$"));
        QVERIFY(lists.size() <= 1);
        if (!lists.isEmpty() && lists.front()->isEnabled()) {
            chosen = true;
            for (const QString type : {"Agentie", "Client final", "Agentie"}) {
                testsupport::Statements watched;
                choose(sheet, lists.front()->objectName(), type);
                QCOMPARE(lists.front()->currentText(), type);
                QStringList sent;
                for (const auto& [sql, values] : watched.seen) sent << sql;
                QCOMPARE(type + ": " + sent.join(" | "), type + ": ");
            }
        }
        sheet.CmdIesire_Click();
    });
    if (!chosen) QSKIP("the client's type is the register's here");
}

QTEST_MAIN(TstRoundTrip)
#include "tst_roundtrip.moc"
