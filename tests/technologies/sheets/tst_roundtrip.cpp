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
#include "platform/TypingLimit.h"
#include "technologies/registry/Registry.h"
#include "technologies/sheets/Fields.h"
#include "technologies/sheets/Sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <QSet>

#include <algorithm>

using namespace doctest;
using namespace sheettest;
using documents::DocumentKey;
using documents::Side;
using technologies::Field;
using technologies::FieldKind;
using technologies::SheetFrame;
using testsupport::TestDb;

using Outside = std::vector<std::tuple<QString, QString, QString>>;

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

// The tables holding rows of the company once the shop's small register is written: its clients,
// agents, users and the technologies it uses, which every document needs.
QSet<QString> shopTables;

QSet<QString> companyTables(TestDb& t)
{
    QSet<QString> out;
    for (const db::TableDef& table : schema::catalogue())
        if (table.column(QStringLiteral("societate")) &&
            count(t, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE societate='S1'").arg(table.name)) > 0)
            out.insert(table.name);
    return out;
}

// The company's price tables, equipment and suppliers emptied, as another year's prices or a
// colleague's clean-up leave a stored row: its prices and codes are no longer what the tables give.
// All the company has beyond the shop's register goes, but for the documents themselves.
void forgetPrices(TestDb& t)
{
    for (const db::TableDef& table : schema::catalogue())
        if (table.column(QStringLiteral("societate")) && !table.column(QStringLiteral("nr_com")) &&
            !shopTables.contains(table.name))
            db::Query(t.fixture(), QStringLiteral("DELETE FROM %1 WHERE societate='S1'").arg(table.name)).exec();
}

// The technology's own fields, as its sheet part declares them, each with its control.
std::vector<std::pair<Field, QWidget*>> ownFields(SheetFrame& sheet)
{
    std::vector<std::pair<Field, QWidget*>> out;
    if (const technologies::Fields* fields = sheet.fields())
        for (std::size_t at = 0; at < fields->all().size(); ++at)
            out.emplace_back(fields->all()[at], fields->control(int(at)));
    return out;
}

const db::ColumnDef& columnOf(SheetFrame& sheet, const Field& f)
{
    return *schema::table(sheet.fields()->rowTable())->column(f.column);
}

bool takesInput(SheetFrame& sheet, const QWidget* w)
{
    return w->isEnabled() && w->isVisibleTo(&sheet);
}

// An amount as the sheet shows it, in cents, and back.
qint64 cents(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    const bool negative = text.trimmed().startsWith(QLatin1Char('-'));
    const qint64 whole = parts.value(0).remove(QLatin1Char('-')).toLongLong();
    const qint64 part = (parts.value(1) + QStringLiteral("00")).left(2).toLongLong();
    return (negative ? -1 : 1) * (whole * 100 + part);
}

QString amount(qint64 c)
{
    const QString sign = c < 0 ? QStringLiteral("-") : QString();
    c = c < 0 ? -c : c;
    QString fraction = QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    return sign + QString::number(c / 100) + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

// The steps the technology's registration prices its sample sheet of that side by (the other
// side's where this one has none), those on its own fields: the frame's blocks are no part of its
// price.
std::vector<std::pair<QString, QString>> sampleSteps(SheetFrame& sheet, const documents::Technology& tech, Side side)
{
    const technologies::Registration* r = technologies::registered(tech.code);
    if (!r) return {};
    const technologies::SampleSheet& mine = side == Side::Offer ? r->samples.offer : r->samples.order;
    const technologies::SampleSheet& other = side == Side::Offer ? r->samples.order : r->samples.offer;
    std::vector<std::pair<QString, QString>> out;
    for (const auto& step : mine.steps.empty() ? other.steps : mine.steps)
        if (std::ranges::any_of(ownFields(sheet), [&](const auto& f) { return f.first.name == step.first; }))
            out.push_back(step);
    return out;
}

// Steps worked as a user does: an entry picked from a list, a box ticked, a box typed into. An
// entry the test's company does not list (a supplier of the pictured shop's) is passed over.
void work(SheetFrame& sheet, const std::vector<std::pair<QString, QString>>& steps)
{
    for (const auto& [name, text] : steps) {
        if (auto* list = sheet.findChild<QComboBox*>(name)) {
            if (list->findText(text) >= 0) choose(sheet, name, text);
        } else if (auto* tick = sheet.findChild<QCheckBox*>(name)) {
            QVERIFY2(tick->isEnabled(), qPrintable(name));
            tick->click();
        } else {
            enter(sheet, name, text);
        }
        if (QTest::currentTestFailed()) return;
    }
}

// The largest number a box of the technology's own can be typed with and its column keeps.
QString largestFor(SheetFrame& sheet, const QString& box)
{
    for (const auto& [f, control] : ownFields(sheet)) {
        if (f.name != box || f.kind != FieldKind::Number || f.column.isEmpty()) continue;
        const db::ColumnDef& c = columnOf(sheet, f);
        const int digits = c.type == db::ColType::Amount  ? c.precision - c.scale
                           : c.type == db::ColType::Int16 ? 4
                           : c.type == db::ColType::Int32 ? 9
                                                          : 18;
        return QString(std::min(digits, f.length), QLatin1Char('9'));
    }
    return {};
}

// Whether a column keeps the number a box shows (its whole digits; a count its range).
bool keeps(const db::ColumnDef& c, const QString& shownText)
{
    QString whole = shownText.trimmed().section(QLatin1Char('.'), 0, 0);
    whole.remove(QLatin1Char('-'));
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    switch (c.type) {
    case db::ColType::Amount: return whole.size() <= c.precision - c.scale;
    case db::ColType::Int16: return whole.size() < 5 && whole.toLongLong() <= 32767;
    case db::ColType::Int32: return whole.size() < 10 || (whole.size() == 10 && whole.toLongLong() <= 2147483647);
    default: return whole.size() < 19;
    }
}

// A box as a refusal names it: its own label, else as it is spoken, without the colon.
QString named(const Field& f, const QWidget* w)
{
    QString name = !f.label.isEmpty() ? f.label : !w->accessibleName().isEmpty() ? w->accessibleName() : f.caption;
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
}

// The first box, in the row's order, whose column cannot keep what it shows: the technology's own
// fields come first, then the frame's computed price.
QString firstTooLarge(SheetFrame& sheet)
{
    for (const auto& [f, w] : ownFields(sheet)) {
        if (f.column.isEmpty() || (f.kind != FieldKind::Number && f.kind != FieldKind::Shown)) continue;
        if (!keeps(columnOf(sheet, f), qobject_cast<QLineEdit*>(w)->text())) return named(f, w);
    }
    return QStringLiteral("Pret (calculat)");
}

// A value that fits the list's column but is none of its items: past the highest number of a
// count, else letters no item starts with.
QString outsideOf(SheetFrame& sheet, const Field& f, const QComboBox* list)
{
    const db::ColumnDef& c = columnOf(sheet, f);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i).trimmed();
    if (c.type != db::ColType::Text) {
        qint64 highest = 0;
        for (const QString& item : items) highest = std::max(highest, qint64(core::leadingNumber(item)));
        return QString::number(highest + 1);
    }
    const int room = c.length > 0 ? std::min(c.length, 3) : 3;
    for (const QChar letter : QStringLiteral("zqxwv")) {
        const QString value(room, letter);
        const auto starts = [&](const QString& item) { return item.startsWith(letter, Qt::CaseInsensitive); };
        if (std::ranges::none_of(items, starts)) return value;
    }
    return {};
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
    void aValueOutsideItsListIsKept_data() { everySheet(); }
    void aValueOutsideItsListIsKept();
    void aWholeNumberIsCheckedAgainstItsColumn_data();
    void aWholeNumberIsCheckedAgainstItsColumn();
    void everyWholeNumberBoxRefusesWhatItsColumnCannotKeep_data() { everySheet(); }
    void everyWholeNumberBoxRefusesWhatItsColumnCannotKeep();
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
    if (shopTables.isEmpty()) shopTables = companyTables(t);
    db::Query(t.fixture(), "DELETE FROM RSocietati_tehnologii WHERE tehnologie=?").exec({tech.name});
    db::Query(t.fixture(), "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, 'D')")
        .exec({"S1", kYear, tech.name});
    // Its price tables and what its sheets list, as its registration writes them for a company.
    if (const technologies::Registration* r = technologies::registered(tech.code); r && r->samples.priceRows)
        r->samples.priceRows(QStringLiteral("S1"), kYear);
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

// A price typed where the technology takes one: 1.25 of supplementary labour where the frame's
// extras are terms of the price, else the steps its registration prices a sample sheet by. The
// computed price the sheet shows after, which it checks against what it showed before.
static qint64 priceTyped(SheetFrame& sheet, const documents::Technology& tech, Side side, qint64 before)
{
    if (tech.hasCommonBlock() && tech.extrasInPrice) {
        enter(sheet, "TxtTehManSup", "1.25");
        [&] { QCOMPARE(shown(sheet, "TxtTehPret"), amount(before + 125)); }();
        return before + 125;
    }
    const auto steps = sampleSteps(sheet, tech, side);
    [&] { QVERIFY2(!steps.empty(), qPrintable(tech.code + " has no priced sample")); }();
    work(sheet, steps);
    const qint64 computed = cents(shown(sheet, "TxtTehPret"));
    [&] { QVERIFY2(computed != 0, qPrintable(tech.code + ": its sample prices nothing")); }();
    return computed;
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
    // The subcontracted labour adds to the price where the extras are terms of it.
    const bool subcontracted = tech.hasCommonBlock();
    const bool added = subcontracted && tech.extrasInPrice;
    QString final;
    ScriptedPrompter p;
    auto w = openRegister(side);
    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) {
        qint64 computed = cents(shown(sheet, "TxtTehPret"));
        if (subcontracted) {
            enter(sheet, "TxtTehManTertPret", "9876543.21");
            enter(sheet, "TxtTehManTertProc", "10");
            QCOMPARE(shown(sheet, "TxtTehManTert"), QStringLiteral("10864197.53"));
            if (added) computed += 1086419753;
            QCOMPARE(shown(sheet, "TxtTehPret"), amount(computed));
        }
        computed = priceTyped(sheet, tech, side, computed);
        if (QTest::currentTestFailed()) return;
        final = amount(computed + 99999999999900);
        enter(sheet, "TxtTehPretc", "999999999999");
        QCOMPARE(shown(sheet, "TxtTehPretf"), final);
    });
    if (QTest::currentTestFailed()) return;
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
    QString box;
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        if (tech.hasCommonBlock()) {
            // 9999999999 with 99999 % on it: 14 whole digits.
            enter(sheet, "TxtTehManTertPret", "9999999999");
            enter(sheet, "TxtTehManTertProc", "99999");
            QCOMPARE(shown(sheet, "TxtTehManTert"), QStringLiteral("10009899998999"));
        } else {
            // The technology's sample priced with the largest number each of its boxes keeps.
            auto steps = sampleSteps(sheet, tech, side);
            QVERIFY2(!steps.empty(), qPrintable(code + " has no priced sample"));
            for (auto& [name, text] : steps)
                if (const QString largest = largestFor(sheet, name); !largest.isEmpty()) text = largest;
            work(sheet, steps);
            if (QTest::currentTestFailed()) return;
        }
        box = firstTooLarge(sheet);
        key(sheet, "Salvare")->trigger();
        QVERIFY(sheet.Eroare_salvare());
    });
    QCOMPARE(p.texts(), QStringList{box + QStringLiteral(": numar prea mare")});
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(documents::rowTable(side, tech))), 0);
}

// Every fixed list of every sheet, as its part declares it with a column: a value that fits the
// column but is none of the list's items (an earlier version's, another program's, an item since
// renamed) is shown and saved as stored.
void TstRoundTrip::aValueOutsideItsListIsKept()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, side);
    const QString table = documents::rowTable(side, tech);
    Outside lists;  // list, column, value
    ScriptedPrompter p;
    auto w = openRegister(side);
    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) {
        fillEverything(sheet);
        for (const auto& [f, control] : ownFields(sheet))
            if (f.kind == FieldKind::List && !f.column.isEmpty()) {
                const QString value = outsideOf(sheet, f, qobject_cast<QComboBox*>(control));
                QVERIFY2(!value.isEmpty(), qPrintable(f.name));
                lists.emplace_back(f.name, f.column, value);
            }
    });
    if (lists.empty()) QSKIP("no fixed list on the sheet");
    for (const auto& [list, column, value] : lists) {
        const bool count = schema::table(table)->column(column)->type != db::ColType::Text;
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

void TstRoundTrip::aWholeNumberIsCheckedAgainstItsColumn_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: saved, the column holding `stored`
    QTest::addColumn<QString>("stored");
    const QString tooLarge = QStringLiteral(": numar prea mare");
    // Counts are integers: past 2147483647 the shared database refuses them, and so does the sheet.
    QTest::newRow("offset sheets, ten digits") << "TIP" << "TxtHColi" << "nr_coli" << "9999999999"
                                               << "Nr. coli" + tooLarge << "";
    QTest::newRow("offset sheets, exponent") << "TIP" << "TxtHColi" << "nr_coli" << "1e15" << "Nr. coli" + tooLarge
                                             << "";
    QTest::newRow("offset sheets, one past the top") << "TIP" << "TxtHColi" << "nr_coli" << "2147483648"
                                                     << "Nr. coli" + tooLarge << "";
    QTest::newRow("offset sheets at the top") << "TIP" << "TxtHColi" << "nr_coli" << "2147483647" << ""
                                              << "2147483647";
    QTest::newRow("offset formats, ten digits") << "TIP" << "TxtNrForm" << "nr_formate" << "9999999999"
                                                << "Nr.formate" + tooLarge << "";
    QTest::newRow("offset formats, exponent") << "TIP" << "TxtNrForm" << "nr_formate" << "1e15"
                                              << "Nr.formate" + tooLarge << "";
    QTest::newRow("digital formats, ten digits") << "TIPd" << "TxtNrForm" << "nr_formate" << "9999999999"
                                                 << "Nr.formate" + tooLarge << "";
    QTest::newRow("digital formats, exponent") << "TIPd" << "TxtNrForm" << "nr_formate" << "1e15"
                                               << "Nr.formate" + tooLarge << "";
    QTest::newRow("digital formats, small exponent") << "TIPd" << "TxtNrForm" << "nr_formate" << "1e3" << "" << "1000";
    // The hours box takes five characters: ten nines are 99999 hours, an exponent reaches further.
    QTest::newRow("decal hours, exponent") << "DEC" << "TxtTehOre" << "nr_ore" << "1e15" << "Nr. ore" + tooLarge << "";
    QTest::newRow("decal hours, ten digits typed") << "DEC" << "TxtTehOre" << "nr_ore" << "9999999999" << ""
                                                   << "99999";
    QTest::newRow("cutting hours, exponent") << "TAI" << "TxtTehOre" << "nr_ore" << "1e10" << "Nr. ore" + tooLarge
                                             << "";
    QTest::newRow("hours, a decimal left") << "TAI" << "TxtTehOre" << "nr_ore" << "1.5"
                                           << "Nr. ore: numar intreg incorect" << "";
}

// Typed into a box bound to an integer column and saved on an offer: a number past the column's
// type is refused naming the box and nothing is stored, on either engine; a number it keeps is
// stored as read, and shown and saved again unchanged.
void TstRoundTrip::aWholeNumberIsCheckedAgainstItsColumn()
{
    QFETCH(QString, code);
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    const DocumentKey k = usedOn(t, tech, Side::Offer);
    const QString table = documents::rowTable(Side::Offer, tech);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        enter(sheet, box, typed);
        key(sheet, "Salvare")->trigger();
        QCOMPARE(sheet.Eroare_salvare(), !message.isEmpty());
    });
    if (!message.isEmpty()) {
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
        return;
    }
    QVERIFY2(!p.texts().join('|').contains(QLatin1String("numar")), qPrintable(p.texts().join('|')));
    compareRow(t, table, k, {{column, stored}});
    const QStringList row = storedRow(t, table, k);
    saveOnSheet(*w, p, tech, k.number, [&](SheetFrame& sheet) { QCOMPARE(shown(sheet, box), stored); });
    QCOMPARE(storedRow(t, table, k), row);
}

// Every box of the technology's own bound to an integer column, and the hours where the sheet has
// them: "1e15" typed there ("9e9" in three characters) is refused on save naming the box, one box
// after another, and no row is ever stored.
void TstRoundTrip::everyWholeNumberBoxRefusesWhatItsColumnCannotKeep()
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
    int tried = 0;
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        std::vector<std::pair<QLineEdit*, QString>> boxes;  // each, as a refusal names it
        for (const auto& [f, control] : ownFields(sheet))
            if (f.kind == FieldKind::Number && !f.column.isEmpty() && values::isWhole(columnOf(sheet, f)) &&
                takesInput(sheet, control))
                boxes.emplace_back(qobject_cast<QLineEdit*>(control), named(f, control));
        if (auto* hours = sheet.findChild<QLineEdit*>("TxtTehOre"); hours && takesInput(sheet, hours))
            boxes.emplace_back(hours, QStringLiteral("Nr. ore"));
        for (const auto& [box, name] : boxes) {
            // What the box's typing room takes past any integer; two characters take none.
            const int room = ui::typingLimit(box);
            const QString past = room == 0 || room >= 4 ? QStringLiteral("1e15")
                                 : room == 3            ? QStringLiteral("9e9")
                                                        : QString();
            if (past.isEmpty()) continue;
            p.shown.clear();
            enter(sheet, box->objectName(), past);
            key(sheet, "Salvare")->trigger();
            QVERIFY2(sheet.Eroare_salvare(), qPrintable(box->objectName()));
            QCOMPARE(p.texts(), QStringList{name + QStringLiteral(": numar prea mare")});
            enter(sheet, box->objectName(), QStringLiteral("0"));
            ++tried;
        }
        sheet.CmdIesire_Click();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(documents::rowTable(side, tech))), 0);
    if (tried == 0) QSKIP("no box bound to an integer column takes a number past it");
}

// The price tables are read when the sheet shows its document; typing a quantity of four digits
// into any number box of the technology's own and leaving it prices the sheet from what was read
// then, without a statement.
void TstRoundTrip::typingAQuantitySendsNoStatement()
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
        std::vector<std::pair<QString, QString>> boxes;  // each with what it takes of four digits
        for (const auto& [f, control] : ownFields(sheet))
            if (f.kind == FieldKind::Number && takesInput(sheet, control))
                boxes.emplace_back(f.name, QStringLiteral("1234").left(f.length));
        QVERIFY2(!boxes.empty(), qPrintable(code + " has no number box to type"));
        for (const auto& [box, typed] : boxes) {
            testsupport::Statements watched;
            enter(sheet, box, typed);
            QCOMPARE(box + "=" + shown(sheet, box), box + "=" + typed);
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
