// A technology defined only here (ProbeTechnology.h: its description entry, tables, part, labour
// editor and price) works as a built-in one: the company's technology list offers it, its sheet
// opens on both registers, prices what is typed, saves and deletes its row with the header's
// totals, and the labour price hub opens its editor by the window name its code gives. A database
// made before it came gets its tables and rows where the program's start or the installer check
// the catalogue, with no upgrade step, and on a server the rules of every technology's rows.

#include "DocumentsFixture.h"
#include "ProbeTechnology.h"
#include "SheetTesting.h"
#include "kavro/Windows.h"
#include "masters/frmManopera.h"
#include "platform/Dialect.h"
#include "schema/ServerRules.h"
#include "schema/Upgrade.h"
#include "schema/YearChange.h"

#include <QGroupBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QUuid>

#include <memory>
#include <tuple>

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
        older_ = std::make_unique<TestDb>(schema::Contents::Base);
        upToDate(*older_);
        probe::add();
        kavro::registerWindows();
    }
    void cleanupTestCase() { older_.reset(); }
    void init()
    {
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
    }

    void listedPricedSavedAndDeleted_data() { bothSides(); }
    void listedPricedSavedAndDeleted();
    void itsPriceHubOpensItsEditor();
    void anOlderDatabaseGainsItsTables();

private:
    // What an administrator's installer does on a server, and the program itself on SQLite
    // (its upgrade window, then its start's check of the catalogue).
    static void upToDate(TestDb& t)
    {
        if (t.engine() == db::Engine::Postgres) {
            t.install();
            return;
        }
        const schema::UpgradeResult r = schema::upgrade(t.fixture(), 0);
        QVERIFY2(r.failedStep == 0, qPrintable(r.error));
        schema::ensureCatalogue(t.fixture());
    }

    std::unique_ptr<TestDb> older_;  // made at the program's level before the technology came
};

namespace {

// On a server, the rules every technology's rows are held to hold for its rows: an agent limited
// to his own documents, asked with plain SQL on his own login.
void heldByTheServersRules(TestDb& t)
{
    const QString agent = QStringLiteral("AGENTREG"), other = QStringLiteral("AGENTREG2");
    auto password = [](const QString& user) { return QStringLiteral("parola-") + user.toLower(); };
    QSqlDatabase f = t.fixture();
    int code = 0;
    for (const QString& user : {agent, other}) {
        t.addUser(user, password(user));
        t.addRights(user, QStringLiteral("A"));
        db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                     "VALUES ('S1', '2030', ?, ?, ?, ?, 'A')")
            .exec({++code, user, user, user});
    }
    // 1: the agent's validated offer and order; 2: the other agent's open ones; 3: the agent's open ones.
    for (const Side side : {Side::Offer, Side::Order})
        for (const auto& [number, author, validated] : {std::tuple{1, agent, "1"}, std::tuple{2, other, "0"}, std::tuple{3, agent, "0"}}) {
            const DocumentKey k{"S1", "2030", QDate(2030, 3, 1), number};
            putDocument(t, side, k, "1", author, {{"validare_com", validated}});
            putRow(t, documents::rowTable(side, *core::technologyCoded(probe::kCode)), k, 10, 0);
        }
    const QString name = QStringLiteral("psql_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        const db::ConnectionSpec s = db::specFromServerBox(t.serverBox(), agent, password(agent));
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        c.setHostName(s.host);
        c.setPort(s.port);
        c.setDatabaseName(f.databaseName());
        c.setUserName(agent);
        c.setPassword(password(agent));
        QVERIFY2(c.open(), qPrintable(c.lastError().text()));
        struct Case {
            const char* what;
            QString sql;
            bool touched;
            QString refusal;
        };
        const QString where = QStringLiteral(" WHERE societate='S1' AND ex_fin='2030' AND nr_com=");
        for (const Case& k : {Case{"his validated offer's row", "UPDATE Oferte_PRB SET cantitate=5" + where + "1", false,
                                   schema::serverrules::kOfferValidated},
                              Case{"his validated order's row", "DELETE FROM Comenzi_PRB" + where + "1", false,
                                   schema::serverrules::kOrderValidated},
                              Case{"another agent's order row, read", "SELECT 1 FROM Comenzi_PRB" + where + "2", false, {}},
                              Case{"another agent's offer row, changed", "UPDATE Oferte_PRB SET cantitate=5" + where + "2",
                                   false, {}},
                              Case{"his open order's row", "UPDATE Comenzi_PRB SET cantitate=5" + where + "3", true, {}}}) {
            QSqlQuery q(c);
            q.exec(QStringLiteral("BEGIN"));
            const bool ran = q.exec(k.sql);
            const bool touched = ran && (q.isSelect() ? q.next() : q.numRowsAffected() > 0);
            const QString refusal = ran ? QString() : db::dialect::classify(db::Engine::Postgres, q.lastError()).text();
            QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
            QVERIFY2(touched == k.touched, k.what);
            QVERIFY2(refusal == k.refusal, qPrintable(QString(k.what) + ": " + refusal));
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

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

void TstAddedTechnology::anOlderDatabaseGainsItsTables()
{
    TestDb& t = *older_;
    QSqlDatabase f = t.fixture();
    QStringList missing = schema::missingFromCatalogue(f).tables;
    missing.sort(Qt::CaseInsensitive);
    QCOMPARE(missing, (QStringList{"Comenzi_PRB", "Oferte_PRB", "PMan_prb", "PMan_prb_supliment"}));
    QVERIFY(schema::missingFromCatalogue(f).needsInstaller());

    upToDate(t);
    QVERIFY(schema::missingFromCatalogue(f).empty());
    // What came with them: its place in the list of technologies (with labour prices, without
    // materials, as its description says), its profit modality, its price tables among the carried.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Tehnologii WHERE tehnologie='Proba' AND manopera='D' AND materiale='N'"), 1);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Modalitati WHERE cod='15' AND denumire='Proba'"), 1);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM CTabele WHERE tabel IN ('PMan_prb', 'PMan_prb_supliment')"), 2);
    // Checked again, nothing more is made and nothing comes twice.
    upToDate(t);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Tehnologii WHERE tehnologie='Proba'"), 1);

    // Its price breaks go into the new year with the others.
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES ('S1', 'Prima')").exec();
    probe::breaks(f, "S1", "2030");
    const schema::YearChangeResult y = schema::startYear(f, "2031");
    QVERIFY2(y.outcome == schema::YearChangeResult::Outcome::Copied, qPrintable(y.table + ' ' + y.errorText));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM PMan_prb WHERE societate='S1' AND ex_fin='2031'"), 2);

    if (t.engine() == db::Engine::Postgres) heldByTheServersRules(t);
}

QTEST_MAIN(TstAddedTechnology)
#include "tst_added_technology.moc"
