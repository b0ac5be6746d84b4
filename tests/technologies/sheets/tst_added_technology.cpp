// A technology defined only here (ProbeTechnology.h: its description entry, tables, part, labour
// editor and price) works as a built-in one: the company's technology list offers it, its sheet
// opens on both registers, prices what is typed, saves and deletes its row with the header's
// totals, and the labour price hub opens its editor by the window name its code gives.

#include "DocumentsFixture.h"
#include "ProbeTechnology.h"
#include "SheetTesting.h"
#include "kavro/Windows.h"
#include "masters/frmManopera.h"

#include <QGroupBox>
#include <QTableView>

using namespace doctest;
using namespace sheettest;
using documents::DocumentKey;
using documents::Side;
using technologies::SheetFrame;
using testsupport::TestDb;

class TstAddedTechnology : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        probe::add();
        kavro::registerWindows();
    }
    void init()
    {
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
    }

    void listedPricedSavedAndDeleted_data() { bothSides(); }
    void listedPricedSavedAndDeleted();
    void itsPriceHubOpensItsEditor();
};

void TstAddedTechnology::listedPricedSavedAndDeleted()
{
    QFETCH(Side, side);
    TestDb t;
    prepare(t);
    probe::prices(t.fixture(), "S1", kYear);
    const QString job = QStringLiteral("Mostre");
    const DocumentKey k = sheettest::stored(t, side, job, 100);
    const QString rows = documents::rowTable(side, *core::technologyCoded(probe::kCode));
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    noDates(*w);
    QVERIFY(w->findChild<QComboBox*>("CmbTeh")->findText(probe::kName) >= 0);
    openSheet(*w, p, probe::kName, [&](SheetFrame& sheet) {
        QCOMPARE(sheet.objectName(), documents::sheetName(side, *core::technologyCoded(probe::kCode)));
        auto* own = sheet.findChild<QGroupBox*>("FrameTeh");
        QVERIFY(own);
        QCOMPARE(own->title(), QStringLiteral(" Proba "));
        // Only the final prices of the common block, as its description says.
        for (const char* frame : {"FrameTehMat", "Frame2", "Frame3", "FrameEchip"}) QVERIFY(!sheet.findChild<QWidget*>(frame));
        enter(sheet, "TxtPrbCant", "250");
        compareShown(sheet, {{"TxtPrbMan", "300"}, {"TxtTehPret", "300"}, {"TxtTehPretf", "300"}});
        enter(sheet, "TxtTehPretc", "-0.5");
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    compareRow(t, rows, k, {{"cantitate", "250"}, {"pret_man", "300"}, {"pret", "300"}, {"cor_pret", "-0.5"},
                            {"pret_PRB", "299.5"}});
    compareHeader(t, side, k, job, {{"pret", "300"}, {"cor_pret", "-0.5"}, {"pret_com", "299.5"},
                                    {"tehnologie", probe::kName}});

    loadDocument(*w, k.number);
    openSheet(*w, p, probe::kName, [&](SheetFrame& sheet) {
        compareShown(sheet, {{"TxtPrbCant", "250"}, {"TxtTehPretf", "299.5"}});
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    compareHeader(t, side, k, job, {{"pret", "0"}, {"pret_com", "0"}, {"tehnologie", "<null>"}});
}

void TstAddedTechnology::itsPriceHubOpensItsEditor()
{
    TestDb t;
    prepare(t);
    probe::prices(t.fixture(), "S1", kYear);
    db::Query(t.fixture(), "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", kYear, "S1"});
    ScriptedPrompter p;
    QStringList listed;
    p.modalHandlers.push_back([&listed](QDialog& d) {
        auto* grid = d.findChild<QTableView*>("LVPrb");
        for (int r = 0; grid && r < grid->model()->rowCount(); ++r) listed << grid->model()->index(r, 0).data().toString();
        return 0;
    });
    frmManopera hub;
    hub.Form_Load();
    auto* technology = hub.findChild<QComboBox*>("CmbTeh");
    QVERIFY(technology->findText(probe::kName) >= 0);
    testsupport::pickItem(technology, probe::kName);
    QCOMPARE(p.modals, QStringList{"frmManopera_PRB"});
    QCOMPARE(listed, (QStringList{"1", "100"}));
}

QTEST_MAIN(TstAddedTechnology)
#include "tst_added_technology.moc"
