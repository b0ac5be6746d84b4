// Every technology that has a sheet, on both sides: the sheet is read by its captions and fits a
// common screen, with the documents' toolbar; a row saved from it, shown again and saved again
// unchanged, stores the same values in every column (what a sheet shows of a stored row is what
// it writes back).

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "schema/Catalogue.h"
#include "Toolbars.h"
#include "WindowChecks.h"
#include "technologies/sheets/Sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace doctest;
using namespace sheettest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;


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

}  // namespace

class TstRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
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
    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        fillEverything(sheet);
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    const QStringList first = storedRow(t, table, k);
    QVERIFY(!first.isEmpty());
    QVERIFY(!first.contains(QStringLiteral("nr_com=<none>")));

    loadDocument(*w, k.number);
    noDates(*w);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    QCOMPARE(storedRow(t, table, k), first);
}

QTEST_MAIN(TstRoundTrip)
#include "tst_roundtrip.moc"
