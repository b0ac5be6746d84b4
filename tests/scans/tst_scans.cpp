// Every statement the registers, the CRM windows and the price-table editors run, worked as a user works them on a small
// shop, then asked of the engine under test: none may read a large table whole, and none that
// reads a page (LIMIT) may sort before its first row. KAVRO_SCANS_LIST=1 prints every statement
// with its plan.

#include "CrmFixture.h"
#include "commissions/CommissionReport.h"
#include "commissions/Commissions.h"
#include "Picking.h"
#include "PlanCheck.h"
#include "ReportRequests.h"
#include "ScriptedPrompter.h"
#include "ShopData.h"
#include "TestDb.h"
#include "crm/ClientRules.h"
#include "crm/CrmViews.h"
#include "crm/PartyPicker.h"
#include "crm/frmCRM.h"
#include "platform/KeysetModel.h"
#include "platform/KeysetReader.h"
#include "production/GenerationDialog.h"
#include "schema/Series.h"
#include "schema/ServerPrivileges.h"
#include "schema/YearChange.h"
#include "crm/frmClienti.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspecti.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "documents/DocumentRules.h"
#include "invoicing/FollowUpList.h"
#include "invoicing/Invoices.h"
#include "invoicing/Payments.h"
#include "invoicing/Unpaid.h"
#include "masters/frmAgenti.h"
#include "production/WorkLists.h"
#include "profit/MonthlyRun.h"
#include "profit/ProfitReport.h"
#include "profit/ReadOrders.h"
#include "profit/formRap_Profit.h"
#include "profit/formRap_Profit_lunar.h"
#include "profit/formRap_Profit1.h"
#include "reports/DocumentRequests.h"
#include "reports/ListParts.h"
#include "reports/Listare_document.h"
#include "reports/PrintedDocuments.h"
#include "reportengine/Requests.h"
#include "reports/Run.h"
#include "masters/frmEchipamente.h"
#include "masters/frmFurnizori.h"
#include "production/frmExecutie.h"
#include "invoicing/frmFactNeincasate.h"
#include "invoicing/frmFacturare.h"
#include "invoicing/frmUrmComenzi.h"
#include "invoicing/frmUrmFacturi.h"
#include "masters/frmLucratori.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "technologies/sheets/SheetRows.h"
#include "technologies/sheets/Sheets.h"
#include "technologies/editors/LabourEditor.h"
#include "technologies/editors/MaterialEditor.h"
#include "technologies/editors/CarouselEditors.h"
#include "technologies/editors/CuttingEditors.h"
#include "technologies/editors/DecalEditors.h"
#include "technologies/editors/DigitalEditors.h"
#include "technologies/editors/MiscEditors.h"
#include "technologies/editors/OffsetEditors.h"
#include "technologies/editors/PadPrintEditors.h"
#include "technologies/editors/ResinEditors.h"
#include "technologies/editors/ScreenEditors.h"
#include "technologies/editors/ThermoEditors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <limits>
#include <map>
#include <set>

using testsupport::TestDb;
using Fields = QMap<QString, QString>;  // control -> text

namespace {

// Statements that read a large table whole by design, with the reason.
const std::vector<std::pair<QString, QString>> kWhole = {
    // The statement window puts every payment on the client of the invoice it settles: a pass
    // over all payments that have a settled invoice, whatever index there is.
    {QStringLiteral("UPDATE RPlati SET client="), QStringLiteral("payment clients corrected in one pass")},
    // The allocation view ordered by an agent's name or mark: the text comes from the agents'
    // table, so no index of the clients keeps it; each page sorts the year's rows after its key.
    {QStringLiteral("ORDER BY CASE WHEN a.agent IS NULL"), QStringLiteral("allocation by agent")},
};

// The production queues sorted by a header click: the queue's rows sorted by the column clicked,
// which are the orders in flight (a few hundred whatever the years behind them), so no index is
// kept for each column. Their own order, newest first, and the date's are read by index.
bool queueSortedByAHeader(const QString& sql)
{
    static const QRegularExpression queue(
        QStringLiteral(R"(FROM Comenzi c (INDEXED BY \w+ )?(JOIN .*Comenzi_supliment s .* )?WHERE \(c\.societate=\? AND c\.validare_)"));
    return queue.match(sql).hasMatch() && !sql.contains(QLatin1String("c.ex_fin, c.data_com, c.nr_com, c.ex_fin FROM"));
}

// The invoice printing list sorted by a header click: the unprinted invoices (those in flight, of
// every year) or one year's of the company, sorted by the column clicked, so no index is kept for
// each column. Its own order, newest first, is read by index.
bool invoiceListSortedByAHeader(const QString& sql)
{
    return sql.contains(QLatin1String("FROM RFacturi f LEFT JOIN RClienti k ON")) &&
           !sql.contains(QLatin1String("ORDER BY f.data_doc"));
}

// The orders list of the invoicing office sorted by a header click: the orders marked for invoicing
// (not invoiced yet over the years, or those of the window's year) sorted by the column clicked,
// so no index is kept for each column. Their own order, newest first, is read by index.
bool invoicingOrdersSortedByAHeader(const QString& sql)
{
    static const QRegularExpression orders(QStringLiteral(
        R"(FROM Comenzi c LEFT JOIN RClienti cl ON .* WHERE \(c\.societate=\? AND (c\.ex_fin=\? AND )?c\.de_facturat=\?)"));
    return orders.match(sql).hasMatch() && !sql.contains(QLatin1String("ORDER BY c.data_com DESC"));
}

// An agent's own unpaid invoices: found through his clients' codes, each code's by its index, and
// sorted (his few, not a year of the company's); agentsInvoiceViewsSeekEachClient holds how each
// is found.
bool agentsUnpaidSortedAfterHisClients(const QString& sql)
{
    return sql.contains(QLatin1String("FROM (SELECT DISTINCT h.societate, h.client FROM kavro_alocare_rclienti h"));
}

// Ten years of a small shop with a full shop's proportions, made on the fixture.
shopdata::Options smallShop(TestDb& t)
{
    shopdata::Options shop;
    shop.clients = 1000;
    shop.today = QDate(2026, 12, 12);
    shopdata::fillShop(t.fixture(), shop);
    return shop;
}

// Every distinct statement seen, with the values of its first run and what the user was doing.
class Recorder {
public:
    Recorder()
    {
        db::setStatementWatcher([this](const QString& sql, const QVariantList& values) { note(sql, values); });
    }
    ~Recorder() { db::setStatementWatcher({}); }

    // Does what the user does, then takes the statements of every grid on screen: a grid reads
    // through its own query, past the statement watcher.
    void step(QWidget* window, const QString& what, const std::function<void()>& act)
    {
        doing_ = what;
        act();
        if (!window) return;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* m = view->model();
            while (auto* proxy = qobject_cast<QAbstractProxyModel*>(m)) m = proxy->sourceModel();
            if (auto* pages = qobject_cast<db::KeysetModel*>(m))
                while (pages->canFetchMore()) pages->fetchMore();
            if (auto* sql = qobject_cast<QSqlQueryModel*>(m)) {
                const QSqlQuery q = sql->query();
                if (!q.lastQuery().isEmpty()) note(q.lastQuery(), q.boundValues());
            }
        }
    }

    struct Seen {
        QVariantList values;
        QString doing;
    };
    const std::map<QString, Seen>& seen() const { return seen_; }

private:
    void note(const QString& sql, const QVariantList& values)
    {
        if (!seen_.count(sql)) seen_[sql] = {values, doing_};
    }
    std::map<QString, Seen> seen_;
    QString doing_ = QStringLiteral("opening");
};

// The fixture's shop, with a row in every table a window lists: clients and prospects 1 (agent
// 7) and 2 (agent 3), contacts, an offer, an order, an invoice, a payment settling it.
void shop(TestDb& t)
{
    crmtest::prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", crmtest::kYear, "S1"});
    db::Query type(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)");
    type.exec({"TEL", "Telefon"});
    type.exec({"INT", "Intalnire"});
    for (const char* table : {"RClienti", "RProspecti"}) {
        crmtest::holdCode(t, table, "1");
        crmtest::holdCode(t, table, "2", "S1", crmtest::kYear, "3");
        // More than a grid's page, names repeated and some boxes empty: scrolling reads the
        // next pages after a key, which have their own statements.
        db::Query more(f, QStringLiteral("INSERT INTO %1 (societate, ex_fin, client, denumire, telefon1, agent) "
                                         "VALUES (?, ?, ?, ?, ?, ?)").arg(QLatin1String(table)));
        for (int i = 3; i < 3 + db::KeysetModel::kPageRows + 20; ++i)
            more.exec({"S1", crmtest::kYear, QString::number(i), QStringLiteral("Firma %1").arg(i % 7),
                       i % 5 ? QVariant(QStringLiteral("07%1").arg(i % 11)) : QVariant(QMetaType(QMetaType::QString)),
                       "7"});
    }
    crmtest::holdCode(t, "RContacte", "1", "S1", crmtest::kYear, "0");
    crmtest::holdCode(t, "RContacte_prospecti", "1", "S1", crmtest::kYear, "0");
    for (const char* table : {"Oferte", "Comenzi", "RFacturi", "RPlati"}) crmtest::holdCode(t, table, "1");
    // More documents than a grid's page, some boxes empty, for the registers' pages.
    for (const char* table : {"Oferte", "Comenzi"}) {
        db::Query more(f, QStringLiteral("INSERT INTO %1 (societate, ex_fin, client, data_com, nr_com, denumire, cantitate, "
                                         "culori, suport, diverse, pret_com, termen, utiliz) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(table)));
        for (int i = 100; i < 100 + db::KeysetModel::kPageRows + 20; ++i)
            more.exec({"S1", crmtest::kYear, i % 3 ? "1" : "2", QDate(2026, 1 + i % 12, 1 + i % 28), i,
                       QStringLiteral("Lucrare %1").arg(i % 9), i % 4 * 100, QStringLiteral("%1+0").arg(i % 5),
                       i % 6 ? QVariant(QStringLiteral("hartie")) : QVariant(QMetaType(QMetaType::QString)), "",
                       i * 1.5, i % 2 ? QVariant(QDate(2026, 6, 1 + i % 28)) : QVariant(QMetaType(QMetaType::QDate)),
                       i % 2 ? "ION" : "ADMIN"});
    }
    db::Query used(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)");
    // Every technology with a sheet is used.
    for (const documents::Technology& t : documents::technologies())
        if (documents::sheets::find(t.code)) used.exec({"S1", crmtest::kYear, t.name, "D"});
    db::Query(f, "INSERT INTO PMan_tip_dig (societate, ex_fin, finisare, denumire, pret) VALUES (?, ?, ?, ?, ?)")
        .exec({"S1", crmtest::kYear, "01", "Laminare", 0.015});
    db::Query(f, "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, fserie_doc, "
                 "fnr_doc) SELECT p.societate, p.ex_fin, p.tip, p.data_doc, p.serie_doc, p.nr_doc, f.data_doc, "
                 "f.serie_doc, f.nr_doc FROM RPlati p, RFacturi f")
        .exec();
}

void clickHeaders(Recorder& rec, QWidget& window, QTableView* grid)
{
    const int columns = grid->model()->columnCount();
    for (int c = 0; c < columns; ++c)
        for (const char* way : {"up", "down"})
            rec.step(&window, QStringLiteral("sorting %1 by column %2 %3").arg(grid->objectName()).arg(c).arg(way),
                     [&] { emit grid->horizontalHeader()->sectionClicked(c); });
}

int rowOf(QTableView* grid, const QString& key)
{
    QAbstractItemModel* m = grid->model();
    while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().trimmed() == key) return r;
    return -1;
}

// A register as its user works it: every column sorted both ways, a record added, loaded,
// changed and saved, then deleted.
template <class Window>
void workRegister(Recorder& rec, ScriptedPrompter& p, const Fields& added, const QString& nameBox)
{
    Window w;
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    masters::MasterPanel* panel = w.panel();
    QTableView* grid = panel->list();
    clickHeaders(rec, w, grid);
    rec.step(&w, QStringLiteral("adding"), [&] {
        panel->action("Adaugare")->trigger();
        for (auto it = added.cbegin(); it != added.cend(); ++it) panel->setText(it.key(), it.value());
        panel->action("Salvare")->trigger();
    });
    // A new client or prospect is coded by the program: the grid's first row is loaded instead.
    const QString key = added.value(QStringLiteral("TxtC_0"), added.value(QStringLiteral("TxtCod")));
    const int row = std::max(0, rowOf(grid, key));
    rec.step(&w, QStringLiteral("loading and saving"), [&] {
        grid->selectRow(row);
        panel->setText(nameBox, QStringLiteral("Schimbat"));
        panel->action("Salvare")->trigger();
    });
    rec.step(&w, QStringLiteral("deleting"), [&] {
        grid->selectRow(row);
        p.answers.push_back(ui::Answer::Yes);
        panel->action("Stergere")->trigger();
    });
}

template <class Window>
void workContacts(Recorder& rec, ScriptedPrompter& p)
{
    Window w;
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    auto* parties = w.template findChild<crm::PartyPicker*>(QStringLiteral("CmbClient"));
    rec.step(&w, QStringLiteral("choosing the party"), [&] {
        parties->showPopup();  // the first names
        parties->choose(QStringLiteral("1"));
        w.CmbClient_Click();
    });
    auto* grid = w.template findChild<QTableView*>(QStringLiteral("DGContacte"));
    clickHeaders(rec, w, grid);
    auto box = [&](const char* name) { return w.template findChild<QLineEdit*>(QLatin1String(name)); };
    auto press = [&](const char* name) { w.template findChild<QAction*>(QLatin1String(name))->trigger(); };
    rec.step(&w, QStringLiteral("adding a contact"), [&] {
        press("Adaugare");
        box("TxtData_crt")->setText(QStringLiteral("05.06.2026"));
        auto* type = w.template findChild<QComboBox*>(QStringLiteral("CmbContact1"));
        type->setCurrentIndex(type->findData(QStringLiteral("TEL")));
        w.CmbContact1_Click();
        box("TxtObs1")->setText(QStringLiteral("prima discutie"));
        press("Salvare");
    });
    rec.step(&w, QStringLiteral("changing a contact"), [&] {
        grid->selectRow(0);
        box("TxtObs1")->setText(QStringLiteral("schimbat"));
        press("Salvare");
    });
    rec.step(&w, QStringLiteral("deleting a contact"), [&] {
        grid->selectRow(0);
        p.answers.push_back(ui::Answer::Yes);
        press("Stergere");
    });
}

// A register of documents as its user works it, from the CRM hub or from a contact: every column
// sorted both ways, a document added, loaded, changed and saved, its technology chosen, then
// deleted.
template <class Window>
void workDocuments(Recorder& rec, ScriptedPrompter& p, bool fromContact, QSqlDatabase fixture)
{
    std::unique_ptr<frmContacte> contacts;
    QString& caller = std::is_same_v<Window, frmOferte> ? Module1::Apelant_oferte : Module1::Apelant_comenzi;
    caller = QStringLiteral("CRM");
    if (fromContact) {
        contacts = std::make_unique<frmContacte>();
        contacts->Form_Load();
        contacts->findChild<crm::PartyPicker*>(QStringLiteral("CmbClient"))->choose(QStringLiteral("1"));
        contacts->CmbClient_Click();
        contacts->findChild<QTableView*>(QStringLiteral("DGContacte"))->selectRow(0);
        caller = QStringLiteral("Contacte");
    }
    Window w;
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    auto* grid = w.template findChild<QTableView*>(QStringLiteral("DGCom"));
    auto press = [&](const char* name) { w.template findChild<QAction*>(QLatin1String(name))->trigger(); };
    auto box = [&](const char* name) { return w.template findChild<QLineEdit*>(QLatin1String(name)); };
    clickHeaders(rec, w, grid);
    rec.step(&w, QStringLiteral("loading and saving"), [&] {
        grid->selectRow(0);
        box("TxtDen")->setText(QStringLiteral("Schimbat"));
        box("TxtBuc")->setText(QStringLiteral("250"));
        press("Salvare");
    });
    // Validated meanwhile: the load reads the login's rights, the rules refuse a row and the header.
    rec.step(&w, QStringLiteral("a validated document"), [&] {
        grid->clearSelection();
        grid->selectRow(0);
        const documents::Side side = std::is_same_v<Window, frmOferte> ? documents::Side::Offer : documents::Side::Order;
        const documents::DocumentKey key = *w.loadedDocument();
        // Ticked and unticked by the fixture: a validated offer is unticked by nobody on a server.
        auto validate = [&](const char* flag) {
            db::Query(fixture, QStringLiteral("UPDATE %1 SET validare_com=? WHERE societate=? AND ex_fin=? AND "
                                                       "data_com=? AND nr_com=?").arg(documents::headerTable(side)))
                .exec({flag, key.company, key.year, key.date, key.number});
        };
        validate("1");
        grid->clearSelection();
        grid->selectRow(0);
        const documents::Technology& tai = *documents::technologyCoded(QStringLiteral("TAI"));
        const values::Record loaded = *documents::loadDocument(db::connection(), side, key);
        try {
            technologies::saveRow(db::connection(), side, tai, key,
                                  technologies::loadShown(db::connection(), side, tai, key, loaded), {}, {});
        } catch (const values::Refused&) {
        }
        try {
            documents::deleteDocument(db::connection(), side, key, loaded, Module1::Utilizator_curent);
        } catch (const values::Refused&) {
        }
        validate("0");
    });
    rec.step(&w, QStringLiteral("adding"), [&] {
        grid->selectRow(0);
        press("Adaugare");
        box("TxtDen")->setText(QStringLiteral("Nou"));
        box("TxtBuc")->setText(QStringLiteral("10"));
        press("Salvare");
    });
    // Its sheets save a row (the digital one with a finishing operation), then delete it.
    auto sheet = [&](const QString& what, const QString& name, const char* key, std::optional<ui::Answer> answer) {
        rec.step(&w, what, [&] {
            grid->clearSelection();
            grid->selectRow(0);
            p.modalHandlers.push_back([&p, key, answer](QDialog& d) {
                if (answer) p.answers.push_back(*answer);
                auto* finishing = d.findChild<QPushButton*>(QStringLiteral("CmdManFin"));
                if (finishing && !answer) {
                    p.modalHandlers.push_back([](QDialog& f) {
                        auto* operation = f.findChild<QComboBox*>(QStringLiteral("CmbFin_1"));
                        operation->setCurrentIndex(1);
                        emit operation->activated(1);
                        f.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->click();
                        return 0;
                    });
                    finishing->click();
                }
                d.findChild<QToolBar*>(QStringLiteral("TbCom"))->findChild<QAction*>(QLatin1String(key))->trigger();
                return 0;
            });
            testsupport::pickItem(w.template findChild<QComboBox*>(QStringLiteral("CmbTeh")), name);
        });
    };
    for (const documents::Technology& t : documents::technologies())
        if (documents::sheets::find(t.code)) sheet(QStringLiteral("pricing %1").arg(t.name), t.name, "Salvare", std::nullopt);
    // The document with a row of every technology becomes an order: its proposal, then the copy.
    rec.step(&w, QStringLiteral("generating an order"), [&] {
        grid->clearSelection();
        grid->selectRow(0);
        p.modalHandlers.push_back([](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
            return 0;
        });
        w.template findChild<QPushButton*>(std::is_same_v<Window, frmOferte> ? QStringLiteral("CmdOferta")
                                                                             : QStringLiteral("CmdComanda"))
            ->click();
        QVERIFY2(p.texts().last().startsWith(QStringLiteral("S-a generat comanda")), qPrintable(p.texts().last()));
    });
    for (const documents::Technology& t : documents::technologies())
        if (documents::sheets::find(t.code)) sheet(QStringLiteral("deleting %1").arg(t.name), t.name, "Stergere", ui::Answer::Yes);
    rec.step(&w, QStringLiteral("deleting"), [&] {
        grid->selectRow(0);
        p.answers.push_back(ui::Answer::Yes);
        press("Stergere");
    });
}

// Each option in each order the headers give, both ways.
template <class Window>
void workReminders(Recorder& rec)
{
    std::unique_ptr<Window> w;
    rec.step(nullptr, QStringLiteral("opening"), [&] { w = std::make_unique<Window>(); });
    auto* header = w->template findChild<QHeaderView*>();
    QVERIFY(header);
    for (int option : {1, 2, 0}) {
        rec.step(w.get(), QStringLiteral("choosing option %1").arg(option), [&] {
            w->template findChild<QAbstractButton*>(QStringLiteral("OptInt_%1").arg(option))->click();
        });
        for (int column : {1, 3})
            for (const char* way : {"up", "down"})
                rec.step(w.get(), QStringLiteral("option %1, sorting by column %2 %3").arg(option).arg(column).arg(way),
                         [&] { emit header->sectionClicked(column); });
    }
    rec.step(w.get(), QStringLiteral("storing the marks"),
             [&] { w->template findChild<QAbstractButton*>(QStringLiteral("CmdSfFacturi"))->click(); });
}

void workHub(Recorder& rec)
{
    frmCRM w;
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    for (const char* button : {"CmdAlocare", "CmdAlocareProspecti", "CmdTermCon", "CmdTermCom", "CmdTermFact",
                               "CmdStadiuCom", "CmdComenziTerminate"}) {
        rec.step(&w, QLatin1String(button), [&] { w.findChild<QAbstractButton*>(QLatin1String(button))->click(); });
        for (QTableView* grid : w.findChildren<QTableView*>())
            if (grid->isVisibleTo(&w) && grid->model() && grid->model()->columnCount() > 0)
                clickHeaders(rec, w, grid);
    }
    for (int option = 0; option < 3; ++option)
        if (auto* b = w.findChild<QAbstractButton*>(QStringLiteral("OptCom_%1").arg(option)))
            rec.step(&w, QStringLiteral("finished orders, option %1").arg(option), [&] { b->click(); });
}

// The profit report as its window sends it: the whole company, then one agent; then the same with
// a supervisor's lists (clients, authors, modalities) and with suppliers, each built as the run
// builds it, its statements recorded.
void workProfit(Recorder& rec, TestDb& t)
{
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = ?, data_sf = ? WHERE utiliz = ?")
        .exec({QDate(2026, 1, 1), QDate(2026, 12, 31), "ADMIN"});
    reports::define<profit::ProfitReport>(QStringLiteral("Rapoarte"));
    testsupport::ReportRequests<profit::ProfitReport> requests;
    const std::vector<report::Request>& sent = requests.sent;
    const auto build = [&](const report::Request& r, const QString& what) {
        rec.step(nullptr, what, [&] {
            const reports::BuiltDocument d =
                reports::buildDocument(r, reports::contextFor(r, Module1::Utilizator_curent, QDate(2026, 12, 12)));
            QVERIFY2(d.document, qPrintable(what));
        });
    };
    formRap_Profit w;
    rec.step(&w, QStringLiteral("profit window, opening"), [] {});
    w.findChild<QAbstractButton*>(QStringLiteral("OptOrd_3"))->click();
    w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    w.findChild<QAbstractButton*>(QStringLiteral("OptOrd_0"))->click();
    auto* agents = w.findChild<QComboBox*>(QStringLiteral("CmbAg"));
    testsupport::pickItem(agents, agents->itemText(0));
    w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(sent.size(), size_t(2));
    build(sent[0], QStringLiteral("profit report, the company"));
    build(sent[1], QStringLiteral("profit report, one agent"));
    profit::ProfitReport lists = sent[0].as<profit::ProfitReport>();
    lists.clients = {QStringLiteral("1"), QStringLiteral("2")};
    lists.authors = QStringList{QStringLiteral("ION"), QStringLiteral("ADMIN")};
    lists.modalities = {QStringLiteral("08"), QStringLiteral("13")};
    build(lists, QStringLiteral("profit report, supervisor's lists"));
    profit::ProfitReport suppliers = sent[0].as<profit::ProfitReport>();
    suppliers.suppliers = {QStringLiteral("1"), QStringLiteral("2")};
    build(suppliers, QStringLiteral("profit report, suppliers"));
}

// The monthly profit report as its window sends it, each view in turn, over a stored month.
void workMonthlyProfit(Recorder& rec, TestDb& t)
{
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = ? WHERE utiliz = ?").exec({QDate(2026, 3, 15), "ADMIN"});
    db::Query(t.fixture(), "INSERT INTO Profit_lunar (societate, ex_fin, luna, firma_val) VALUES (?, ?, ?, ?)")
        .exec({"S1", "2026", 3, 100});
    reports::define<profit::MonthlyReport>(QStringLiteral("Rapoarte"));
    testsupport::ReportRequests<profit::MonthlyReport> requests;
    const std::vector<report::Request>& sent = requests.sent;
    formRap_Profit_lunar w;
    rec.step(&w, QStringLiteral("monthly profit window, opening"), [] {});
    for (int view = 1; view <= 4; ++view) {
        w.findChild<QAbstractButton*>(QStringLiteral("OptProfit_%1").arg(view))->click();
        w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    }
    QCOMPARE(sent.size(), size_t(4));
    for (const report::Request& r : sent)
        rec.step(nullptr, QStringLiteral("monthly profit report"), [&] {
            const reports::BuiltDocument d =
                reports::buildDocument(r, reports::contextFor(r, Module1::Utilizator_curent, QDate(2026, 12, 12)));
            QVERIFY(d.document);
        });
}

// The supervisor's profit window as its user works it: every picker filled, the clients searched
// as typed and every page of them chosen, then the report it sends built as the run builds it.
void workSupervisorProfit(Recorder& rec, TestDb& t)
{
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = ?, data_sf = ? WHERE utiliz = ?")
        .exec({QDate(2026, 1, 1), QDate(2026, 12, 31), "ADMIN"});
    db::Query(t.fixture(), "INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire) VALUES (?, ?, ?, ?)")
        .exec({"S1", crmtest::kYear, "F1", "Tipografia Nord"});
    reports::define<profit::ProfitReport>(QStringLiteral("Rapoarte"));
    testsupport::ReportRequests<profit::ProfitReport> requests;
    const std::vector<report::Request>& sent = requests.sent;
    formRap_Profit1 w;
    const auto press = [&w](const char* name) { w.findChild<QAbstractButton*>(QLatin1String(name))->click(); };
    const auto pickFirst = [&w](const char* list, const QString& name) {
        auto* view = w.findChild<QAbstractItemView*>(QLatin1String(list));
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 0).data().toString() == name) {
                view->setCurrentIndex(view->model()->index(r, 0));
                emit view->clicked(view->model()->index(r, 0));
            }
    };
    rec.step(&w, QStringLiteral("supervisor's profit window, opening"), [] {});
    rec.step(&w, QStringLiteral("choosing agents"), [&] { press("OptOrd_1"), press("CmdDaTotAg"); });
    rec.step(&w, QStringLiteral("choosing brokering and its suppliers"), [&] {
        press("OptTip_1");
        pickFirst("LVModTot", QStringLiteral("Intermediere"));
        press("CmdDaMod");
        press("OptFur_1");
        press("CmdDaTotFur");
    });
    rec.step(&w, QStringLiteral("the report with suppliers"), [&] { press("OptVar_2"), press("cmdOK"); });
    rec.step(&w, QStringLiteral("choosing clients"), [&] { press("OptCli_3"); });
    rec.step(&w, QStringLiteral("searching clients"), [&] {
        QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("TxtCautaCli")), QStringLiteral("firma 3"));
        QTest::qWait(400);
    });
    rec.step(&w, QStringLiteral("every client found chosen"), [&] { press("CmdDaTotCli"), press("cmdOK"); });
    // The monthly run from the window: the listed agents' phase, then the chosen modality's.
    db::Query(t.fixture(), "UPDATE RAgenti SET cod_profit = CASE agent WHEN 7 THEN '01' ELSE '02' END").exec();
    rec.step(&w, QStringLiteral("the monthly run of the agents"), [&] { press("OptVar_0"), press("cmdOK"); });
    rec.step(&w, QStringLiteral("the monthly run of a modality"), [&] { press("OptOrd_0"), press("cmdOK"); });
    db::Query stored(t.fixture(), "SELECT count(*) FROM Profit_lunar WHERE societate = 'S1'");
    QVERIFY(stored.exec().next() && stored.value(0).toInt() == 1);
    QCOMPARE(sent.size(), size_t(2));
    QVERIFY(!sent[1].as<profit::ProfitReport>().clients.isEmpty());
    for (const report::Request& r : sent)
        rec.step(nullptr, QStringLiteral("supervisor's profit report"), [&] {
            const reports::BuiltDocument d =
                reports::buildDocument(r, reports::contextFor(r, Module1::Utilizator_curent, QDate(2026, 12, 12)));
            QVERIFY(d.document);
        });
}

// The production office as its user works it: orders of two years in both queues, more than a
// page of each; every column of both queues sorted both ways, the company chosen again, a design
// and a production loaded and saved, then an order of the production queue clicked and its order
// sheet printed ("Ecran" unticked), which marks it printed.
void workExecution(Recorder& rec, TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query order(f, "INSERT INTO Comenzi (societate, ex_fin, client, data_com, nr_com, denumire, culori, diverse, "
                       "utiliz, validare_com, validare_des) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Query second(f, "INSERT INTO Comenzi_supliment (societate, ex_fin, data_com, nr_com, soc_fact, print_martor, "
                        "de_executat) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < 2 * db::KeysetModel::kPageRows + 60; ++i) {
        const QString year = i % 4 ? crmtest::kYear : QStringLiteral("2025");
        const QDate day(year.toInt(), 1 + i % 12, 1 + i % 28);
        const QString designed = i % 2 ? QStringLiteral("1") : QStringLiteral("0");
        order.exec({"S1", year, "1", day, 1000 + i, QStringLiteral("Lucrare %1").arg(i % 7), "4+0", "", "ION", "1", designed});
        if (i % 2) second.exec({"S1", year, day, 1000 + i, "S1", "", "D"});
    }
    frmExecutie w;
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    for (const char* grid : {"DGComDes", "DGComProd"}) clickHeaders(rec, w, w.findChild<QTableView*>(grid));
    rec.step(&w, QStringLiteral("choosing the company"),
             [&] { testsupport::pickItem(w.findChild<QComboBox*>(QStringLiteral("CmbSocietate")), QStringLiteral("Prima SRL")); });
    for (const auto& [grid, done] : {std::pair{"DGComDes", "CkValidDes"}, std::pair{"DGComProd", "CkValidExe"}})
        rec.step(&w, QStringLiteral("loading and saving from %1").arg(QLatin1String(grid)), [&] {
            auto* queue = w.findChild<QTableView*>(QLatin1String(grid));
            queue->clearSelection();
            queue->selectRow(1);
            w.findChild<QCheckBox*>(QLatin1String(done))->setChecked(true);
            w.findChild<QToolBar*>(QStringLiteral("TbCom"))->findChild<QAction*>(QStringLiteral("Salvare"))->trigger();
        });

    // The report engine's double says the sheet printed: only then is the order marked.
    testsupport::ReportRequests<reports::FrontSheet> requests(report::Outcome::Printed);
    const std::vector<report::Request>& sent = requests.sent;
    QVERIFY(crmtest::showActive(w));
    rec.step(&w, QStringLiteral("printing the order sheet of an order in production"), [&] {
        auto* queue = w.findChild<QTableView*>(QStringLiteral("DGComProd"));
        const QModelIndex first = queue->model()->index(0, 0);
        queue->scrollTo(first);
        QTest::mouseClick(queue->viewport(), Qt::LeftButton, {}, queue->visualRect(first).center());
        auto* screen = w.findChild<QCheckBox*>(QStringLiteral("CkEcran"));
        if (screen->isChecked()) QTest::mouseClick(screen, Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdTiparire")), Qt::LeftButton);
    });
    const std::optional<production::DocumentKey> shown = w.shownOrder();
    QVERIFY(shown);
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent[0].as<reports::FrontSheet>().to.output, report::Output::Print);
    // Read past the statement watcher: the test's own look is no statement of the window.
    QSqlQuery marked(t.fixture());
    QVERIFY(marked.prepare("SELECT tiparit FROM Comenzi_supliment WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?"));
    for (const QVariant& v : documents::keyValues(*shown)) marked.addBindValue(v);
    QVERIFY(marked.exec() && marked.next());
    QCOMPARE(marked.value(0).toString(), QStringLiteral("D"));
    QVERIFY(std::any_of(rec.seen().begin(), rec.seen().end(), [](const auto& seen) {
        return seen.first.startsWith(QLatin1String("UPDATE Comenzi_supliment SET tiparit=?"));
    }));
}

// The invoicing office: invoices of two years, more than a page unprinted; every filter of the
// printing list with every header both ways, an invoice printed through the printer's stand-in,
// one marked by hand, a coordinate typed; then the unpaid view, for the office and for an agent.
void workInvoicePrinting(Recorder& rec, TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query invoice(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, "
                         "agent, soc_fact, total, plata, tiparit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < db::KeysetModel::kPageRows + 60; ++i) {
        const QString year = i % 4 ? crmtest::kYear : QStringLiteral("2025");
        const QDate day(year.toInt(), 1 + i % 12, 1 + i % 28);
        invoice.exec({"S1", year, day, "AB", QString::number(1000 + i), day.addDays(30), i % 3 ? "1" : "2",
                      i % 2 ? "7" : "3", "S1", 100 + i, "N", i % 3 ? "N" : "D"});
    }
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", crmtest::kYear, 1, "Birou", "Facturare", "ADMIN", "S"});
    db::Query(f, "INSERT INTO Coord_FF_A4_soc (soc_fact, denumire, continut, y, x, detaliu) VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", "Numar", "", 3, 15, "N"});
    const testsupport::ReportRequests<> printer(report::Outcome::Printed);
    {
        frmFacturare w;
        rec.step(&w, QStringLiteral("opening the printing list"), [&] { w.Form_Load(); });
        auto* grid = w.findChild<QTableView*>(QStringLiteral("LVFacturi"));
        for (int option : {0, 1, 2}) {
            rec.step(&w, QStringLiteral("invoice filter %1").arg(option),
                     [&] { w.findChild<QRadioButton*>(QStringLiteral("OptFact_%1").arg(option))->click(); });
            clickHeaders(rec, w, grid);
        }
        rec.step(&w, QStringLiteral("printing an invoice"), [&] {
            grid->selectRow(1);
            w.CmdTiparire_Click();
        });
        rec.step(&w, QStringLiteral("marking one printed by hand"), [&] {
            grid->selectRow(2);
            w.findChild<QCheckBox*>(QStringLiteral("CkTiparit"))->click();
        });
        rec.step(&w, QStringLiteral("typing a coordinate"), [&] {
            auto* coordinates = w.findChild<QTableWidget*>(QStringLiteral("DG1"));
            if (coordinates->rowCount() > 0) coordinates->item(0, 3)->setText(QStringLiteral("16"));
        });
    }
    for (const char* user : {"ADMIN", "ION"}) {
        Module1::Utilizator_curent = QLatin1String(user);
        frmFactNeincasate w;
        rec.step(&w, QStringLiteral("the unpaid invoices of %1").arg(QLatin1String(user)), [&] { w.Form_Load(); });
    }
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// The invoicing office as it works: more than a page of orders marked for invoicing, of two
// years; every column sorted both ways under each filter, an order picked, two orders ticked and
// invoiced, the invoice loaded, a line added and changed, the invoice deleted.
void workInvoicing(Recorder& rec, ScriptedPrompter& p, TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSocietati SET fact_serie='A', fact_nr_inc='1', fact_nr_crt='0' WHERE societate='S1'").exec();
    db::Query order(f, "INSERT INTO Comenzi (societate, ex_fin, client, data_com, nr_com, denumire, cantitate, pret_com, "
                       "culori, diverse, utiliz, de_facturat, factura) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Query second(f, "INSERT INTO Comenzi_supliment (societate, ex_fin, data_com, nr_com, soc_fact, print_martor, "
                        "de_executat) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < db::KeysetModel::kPageRows + 40; ++i) {
        const QString year = i % 4 ? crmtest::kYear : QStringLiteral("2025");
        const QDate day(year.toInt(), 1 + i % 12, 1 + i % 28);
        order.exec({"S1", year, "1", day, 5000 + i, QStringLiteral("Lucrare %1").arg(i % 7), 1 + i % 5, 10.0 * i, "4+0",
                    "", "ION", "D", i % 3 ? "N" : "D"});
        second.exec({"S1", year, day, 5000 + i, "S1", "", "D"});
    }
    frmUrmComenzi w;
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    auto* grid = w.findChild<QTableView*>(QStringLiteral("LVComenzi"));
    for (int option : {1, 2, 0}) {
        rec.step(&w, QStringLiteral("orders, option %1").arg(option),
                 [&] { w.findChild<QAbstractButton*>(QStringLiteral("OptCom_%1").arg(option))->click(); });
        clickHeaders(rec, w, grid);
    }
    auto press = [&](const char* k) { w.Tb1_ButtonClick(QLatin1String(k)); };
    rec.step(&w, QStringLiteral("invoicing two orders"), [&] {
        grid->selectRow(0);
        for (int row : {0, 1}) grid->model()->setData(grid->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        press("Adaugare");
        press("Salvare");
    });
    QTreeWidget* invoices = w.panel()->LVFacturi;
    auto loadInvoice = [&] {
        if (invoices->topLevelItemCount() == 0) return;
        emit invoices->itemClicked(invoices->topLevelItem(0), 0);
    };
    rec.step(&w, QStringLiteral("a line added and changed"), [&] {
        loadInvoice();
        w.findChild<QAbstractButton*>(QStringLiteral("OptUrm_1"))->click();
        if (invoices->topLevelItemCount() > 0) invoices->topLevelItem(0)->setCheckState(0, Qt::Checked);
        press("Adaugare");
        w.panel()->TxtNrCrtR->setText(QStringLiteral("9"));
        w.panel()->TxtCantR->setText(QStringLiteral("2"));
        w.panel()->TxtPretR->setText(QStringLiteral("3"));
        press("Salvare");
        if (w.panel()->LVPozitii->topLevelItemCount() > 0)
            emit w.panel()->LVPozitii->itemClicked(w.panel()->LVPozitii->topLevelItem(0), 0);
        w.panel()->TxtCantR->setText(QStringLiteral("4"));
        press("Salvare");
    });
    rec.step(&w, QStringLiteral("the invoice's date changed, then the invoice deleted"), [&] {
        w.findChild<QAbstractButton*>(QStringLiteral("OptUrm_0"))->click();
        loadInvoice();
        w.panel()->TxtDataScF->setText(QStringLiteral("01.12.2026"));
        press("Salvare");
        loadInvoice();
        p.answers.push_back(ui::Answer::Yes);
        press("Stergere");
    });
}

// The invoice follow-up window as the office works it: more than a page of invoices of two
// years, paid and not; every filter with every header both ways, for the office and for an agent
// who sees his own; an invoice selected, its due date and a line changed; a receipt on two
// invoices added, printed, changed and deleted; a bank order's number proposed.
void workFollowUp(Recorder& rec, ScriptedPrompter& p, TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSocietati SET plata_serie='R', plata_nr_inc='1', plata_nr_crt='0' WHERE societate='S1'").exec();
    db::Query invoice(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, "
                         "agent, soc_fact, valoare, total, plata, tiparit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db::Query lines(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, "
                       "cantitate, pret, valoare, cota_tva, valoare_tva) VALUES (?, ?, ?, ?, ?, 1, 'Afise', 1, ?, ?, 0, 0)");
    for (int i = 0; i < db::KeysetModel::kPageRows + 60; ++i) {
        const QString year = i % 4 ? crmtest::kYear : QStringLiteral("2025");
        const QDate day(year.toInt(), 1 + i % 12, 1 + i % 28);
        const QString number = QString::number(2000 + i);
        invoice.exec({"S1", year, day, "FU", number, day.addDays(30), "1", i % 2 ? "7" : "3", "S1", 100 + i, 100 + i,
                      i % 3 ? "N" : "D", "N"});
        lines.exec({"S1", year, day, "FU", number, 100 + i, 100 + i});
    }
    const testsupport::ReportRequests<> printer(report::Outcome::Printed);
    const auto restore = qScopeGuard([] { Module1::Utilizator_curent = QStringLiteral("ADMIN"); });
    for (const char* user : {"ION", "ADMIN"}) {
        Module1::Utilizator_curent = QLatin1String(user);
        frmUrmFacturi w;
        rec.step(&w, QStringLiteral("opening the follow-up for %1").arg(QLatin1String(user)), [&] { w.Form_Load(); });
        auto* grid = w.findChild<QTableView*>(QStringLiteral("LVFacturi"));
        for (int option : {1, 2, 0}) {
            rec.step(&w, QStringLiteral("invoices paid, option %1").arg(option),
                     [&] { w.findChild<QRadioButton*>(QStringLiteral("OptFact_%1").arg(option))->click(); });
            clickHeaders(rec, w, grid);
        }
    }
    frmUrmFacturi w;
    w.Form_Load();
    auto* grid = w.findChild<QTableView*>(QStringLiteral("LVFacturi"));
    auto press = [&](const char* k) { w.Tb1_ButtonClick(QLatin1String(k)); };
    auto part = [&](int i) { w.findChild<QRadioButton*>(QStringLiteral("OptUrm_%1").arg(i))->click(); };
    auto box = [&](const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); };
    auto* payments = w.findChild<QTreeWidget*>(QStringLiteral("LVPlati"));
    auto select = [&](int row) {
        grid->clearSelection();
        grid->selectRow(row);
    };
    // The first of the list's invoices with a payment listed.
    auto pickPayment = [&] {
        for (int row = 0; row < 40 && row < grid->model()->rowCount(); ++row) {
            select(row);
            if (payments->topLevelItemCount() > 0) {
                emit payments->itemClicked(payments->topLevelItem(0), 0);
                return;
            }
        }
    };
    rec.step(&w, QStringLiteral("an invoice's due date changed"), [&] {
        select(1);
        box("TxtDataScF")->setText(QStringLiteral("01.12.2026"));
        press("Salvare");
    });
    rec.step(&w, QStringLiteral("a line added to an invoice"), [&] {
        select(1);
        grid->model()->setData(grid->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        part(1);
        press("Adaugare");
        box("TxtNrCrtR")->setText(QStringLiteral("2"));
        box("TxtCantR")->setText(QStringLiteral("2"));
        box("TxtPretR")->setText(QStringLiteral("3"));
        press("Salvare");
    });
    rec.step(&w, QStringLiteral("a receipt on two invoices"), [&] {
        select(0);
        for (int row : {0, 1}) grid->model()->setData(grid->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        part(2);
        press("Adaugare");
        box("TxtValP")->setText(QStringLiteral("150"));
        press("Salvare");
    });
    rec.step(&w, QStringLiteral("the receipt printed, changed and deleted"), [&] {
        w.findChild<QRadioButton*>(QStringLiteral("OptFact_2"))->click();
        pickPayment();
        w.CmdTiparire_Click();
        pickPayment();
        box("TxtValP")->setText(QStringLiteral("120"));
        press("Salvare");
        pickPayment();
        p.answers.push_back(ui::Answer::Yes);
        press("Stergere");
    });
    rec.step(&w, QStringLiteral("a bank order's number proposed"), [&] {
        select(0);
        part(2);
        press("Adaugare");
        w.findChild<QComboBox*>(QStringLiteral("CmbTip"))->setCurrentText(QStringLiteral("OP"));
        w.CmbTip_Click();
    });
}

void workStatement(Recorder& rec)
{
    std::unique_ptr<frmSituatie_clienti> w;
    rec.step(nullptr, QStringLiteral("opening"), [&] { w = std::make_unique<frmSituatie_clienti>(); });
    auto* clients = w->findChild<crm::PartyPicker*>(QStringLiteral("CmbClient"));
    for (const crm::PartyMatch& c : crm::findParties(db::connection(), clients->filter(), QString()))
        rec.step(w.get(), QStringLiteral("choosing client %1").arg(c.code), [&] {
            clients->showPopup();  // the first names
            clients->choose(c.code);
            w->CmbClient_Click();
        });
    rec.step(nullptr, QStringLiteral("opening on a client"),
             [&] { frmSituatie_clienti given(QStringLiteral("S1"), QStringLiteral("1")); });
}

// A material editor's price lists longer than a page, their codes in the dictionaries: codes
// "00".."11" of the kind "C" where the dictionary has kinds, "00" priced nowhere.
void priceLists(TestDb& t, const editors::MaterialConfig& c)
{
    QSqlDatabase f = t.fixture();
    auto code = [](int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); };
    auto insert = [&f](const QString& table, const QStringList& columns) {
        return db::Query(f, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(", "), QStringList(columns.size(), "?").join(", ")));
    };
    auto put = [](db::Query& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
        q.run();
    };
    for (const editors::MaterialPage& page : c.pages) {
        const editors::RowsDef& r = page.rows;
        if (r.lookups.size() != 3) continue;
        const QStringList kind = r.kind.isEmpty() ? QStringList{} : QStringList{r.kind};
        const QVariantList kindValue = r.kind.isEmpty() ? QVariantList{} : QVariantList{"C"};
        QStringList codes;
        for (const editors::Lookup& l : r.lookups) {
            db::Query d = insert(l.dictionary, kind + QStringList{l.code, l.name});
            for (int i = 0; i < 12; ++i) put(d, kindValue + QVariantList{code(i), QStringLiteral("Nume %1").arg(i)});
            codes << l.column;
        }
        db::Query prices = insert(r.table, QStringList{"societate", "ex_fin"} + kind + codes + QStringList{"pret"});
        for (int n = 0; n < db::KeysetModel::kPageRows + 20; ++n)
            put(prices, QVariantList{"S1", crmtest::kYear} + kindValue +
                            QVariantList{code(1 + n / 25), code(1 + n / 5 % 5), code(1 + n % 5), 0.5});
    }
}

// A material editor as its user works it: on every page a row added, picked, its code changed
// and saved, then deleted (a dictionary asks first whether any company, year or document holds
// the code), the price from the first rows of the lists it picks from.
void workMaterials(const editors::MaterialConfig& config, Recorder& rec, ScriptedPrompter& p)
{
    editors::MaterialEditor w(config, {QStringLiteral("S1"), crmtest::kYear});
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    const editors::MaterialConfig& c = w.config();
    for (int i = 0; i < int(c.pages.size()); ++i) {
        const editors::MaterialPage& page = c.pages[size_t(i)];
        auto* list = w.template findChild<QTableView*>(page.list);
        auto box = [&](int at) { return w.template findChild<QLineEdit*>(page.boxes[size_t(at)].name); };
        rec.step(&w, QStringLiteral("adding on %1").arg(page.option), [&] {
            w.OptTip_Click(i);
            for (const editors::MaterialPage::Pick& pick : page.picks)
                w.template findChild<QTableView*>(c.pages[size_t(pick.page)].list)->selectRow(0);
            for (int b = 0; b < int(page.boxes.size()); ++b) box(b)->setText(b == 0 && page.picks.empty() ? "77" : "1");
            w.Salvare();
        });
        const int added = page.picks.empty() ? rowOf(list, "77") : 0;
        rec.step(&w, QStringLiteral("changing on %1").arg(page.option), [&] {
            list->selectRow(added);
            box(0)->setText(page.picks.empty() ? "78" : "2");
            w.Salvare();
        });
        const int changed = page.picks.empty() ? rowOf(list, "78") : 0;
        rec.step(&w, QStringLiteral("deleting on %1").arg(page.option), [&] {
            list->selectRow(changed);
            p.answers.push_back(ui::Answer::Yes);
            w.Stergere();
        });
    }
}

// A labour editor as its user works it: on every grid a row added, picked and changed, then
// deleted; the supplement saved.
void workLabour(const editors::LabourConfig& config, Recorder& rec, ScriptedPrompter& p)
{
    editors::LabourEditor w(config, {QStringLiteral("S1"), crmtest::kYear});
    rec.step(&w, QStringLiteral("opening"), [&] { w.Form_Load(); });
    const editors::LabourConfig& c = w.config();
    for (int i = 0; i < int(c.grids.size()); ++i) {
        const editors::GridPage& grid = c.grids[size_t(i)];
        auto* list = w.template findChild<QTableView*>(grid.list);
        auto box = [&](const editors::Box& b) { return w.template findChild<QLineEdit*>(b.name); };
        rec.step(&w, QStringLiteral("adding on %1").arg(grid.option), [&] {
            w.OptTAM_Click(i);
            for (const editors::Box& b : grid.key) box(b)->setText("10");
            for (const editors::Box& b : grid.values) box(b)->setText("20");
            w.Salvare();
        });
        rec.step(&w, QStringLiteral("changing on %1").arg(grid.option), [&] {
            list->selectRow(0);
            box(grid.values.back())->setText("30");
            w.Salvare();
        });
        rec.step(&w, QStringLiteral("deleting on %1").arg(grid.option), [&] {
            list->selectRow(0);
            p.answers.push_back(ui::Answer::Yes);
            w.Stergere();
        });
    }
    rec.step(&w, QStringLiteral("saving the supplement"), [&] {
        w.OptTAM_Click(int(c.grids.size()));
        w.Salvare();
    });
}

QString valuesText(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values) out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return out.join(QStringLiteral(", "));
}

// Each distinct statement sent, planned with the values it was sent with: those that scan, sort
// a whole table or read whole years, with their plans.
QStringList plainPlanFailures(QSqlDatabase f, const std::vector<std::pair<QString, QVariantList>>& sent)
{
    QStringList failures;
    std::set<QString> checked;
    for (const auto& [sql, values] : sent) {
        if (!checked.insert(sql).second) continue;
        const testsupport::PlanCheck check = testsupport::checkPlan(f, sql, values, testsupport::Costs::ScansDear);
        if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST")) qInfo("%s\n%s", qPrintable(sql), qPrintable(check.plan));
        const QStringList problems = check.problems + check.wholeYears;
        if (problems.isEmpty()) continue;
        failures << QStringLiteral("%1\n  values: %2\n  %3\n    %4")
                        .arg(sql, valuesText(values), problems.join("\n  "), check.plan.split('\n').join("\n    "));
    }
    return failures;
}

}  // namespace

class TstScans : public QObject {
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
        launchers::clear();
        production::registerGenerationDialogs();
    }

    void checkerSeesWhatIsSlow_data();
    void checkerSeesWhatIsSlow();
    void windowsReadThroughIndexes_data();
    void windowsReadThroughIndexes();
    void countersAreReadAndWrittenThroughIndexes();
    void hubViewsReadYearsOfDataByIndex();
    void reportsReadThroughIndexes();
    void theFirstDocumentsOfANewYearReadByKey();
    void invoicingRulesReadThroughIndexes();
    void paymentRulesReadThroughIndexes();
    void documentPrintingReadsByKey();
    void profitOrdersReadThroughIndexes();
    void monthlyProfitRunReadsThroughIndexes();
    void unpaidFollowUpListReadsThroughIndexes();
    void commissionsReadThroughIndexes();
    void rowPoliciesFilterRowsFoundByCompanyAndYear();
    void partySearchNarrowedByTheNameUnderThePolicies();
    void agentsInvoiceViewsSeekEachClient();
    void agentsOpenedInvoiceSeeksItsClient();
    void codePagesSoughtUnderThePolicies();
    void agentsAllocationReadsEveryFirmByName();
    void perRowLookUpsOfOtherPoliciesAreCaught_data();
    void perRowLookUpsOfOtherPoliciesAreCaught();
};

void TstScans::checkerSeesWhatIsSlow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("problem");  // a word of the problem named, empty for none
    const QVariantList year = {"S1", "2026"};
    QTest::newRow("by its key") << "SELECT denumire FROM RClienti WHERE societate=? AND ex_fin=? AND client=?"
                                << QVariantList{"S1", "2026", "1"} << "";
    QTest::newRow("no index") << "SELECT client FROM RClienti WHERE cui=?" << QVariantList{"RO1"} << "reads all";
    QTest::newRow("through an alias") << "SELECT c.client FROM RClienti c WHERE c.fax=?" << QVariantList{"1"}
                                      << "reads all";
    QTest::newRow("without the key's first column")
        << "SELECT client FROM RClienti WHERE ex_fin=? AND client=?" << QVariantList{"2026", "1"} << "reads all";
    QTest::newRow("a page sorted by hand")
        << "SELECT client FROM RClienti WHERE societate=? AND ex_fin=? ORDER BY fax LIMIT 50" << year << "sorts";
    QTest::newRow("a page in index order")
        << "SELECT client FROM RClienti WHERE societate=? AND ex_fin=? ORDER BY length(client), client LIMIT 50"
        << year << "";
    QTest::newRow("a whole list sorted") << "SELECT client FROM RClienti WHERE societate=? AND ex_fin=? ORDER BY fax"
                                         << year << "";
    QTest::newRow("a lookup for every row by the company alone")
        << "SELECT r.client FROM RClienti r WHERE r.societate=? AND r.ex_fin=? AND NOT EXISTS "
           "(SELECT 1 FROM Comenzi c WHERE c.societate=r.societate AND c.culori=r.client)"
        << year << (qEnvironmentVariable("KAVRO_TEST_PG").isEmpty() ? "for every outer row" : "");
    QTest::newRow("a lookup for every row by its client")
        << "SELECT r.client FROM RClienti r WHERE r.societate=? AND r.ex_fin=? AND NOT EXISTS "
           "(SELECT 1 FROM Comenzi c WHERE c.societate=r.societate AND c.client=r.client)"
        << year << "";
    QTest::newRow("a small dictionary") << "SELECT denumire FROM RDomenii WHERE denumire=?" << QVariantList{"A"}
                                        << "";
    QTest::newRow("a quote and a mark in a value")
        << "SELECT client FROM RClienti WHERE societate=? AND ex_fin=? AND client=? AND denumire<>'?'"
        << QVariantList{"S1", "2026", "O'k?"} << "";
}

void TstScans::checkerSeesWhatIsSlow()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, problem);
    TestDb t;
    const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
    const QString seen = check.problems.join('|') + "\n" + check.plan;
    if (problem.isEmpty()) {
        QVERIFY2(check.problems.isEmpty(), qPrintable(seen));
        QVERIFY2(!check.plan.isEmpty(), "no plan read");
    } else {
        QVERIFY2(check.problems.join('|').contains(problem), qPrintable(seen));
    }
}

void TstScans::windowsReadThroughIndexes_data()
{
    QTest::addColumn<QString>("windows");
    for (const char* w : {"agents", "workers", "suppliers", "equipment", "clients", "prospects", "client contacts",
                          "prospect contacts", "reminders", "CRM hub", "client statement", "offers", "orders",
                          "offers from a contact", "orders from a contact", "offers of an agent who sees his own",
                          "offset materials", "digital materials", "screen materials", "labour editors",
                          "production tracking", "order invoicing", "invoice printing and unpaid", "invoice follow-up",
                          "profit report", "monthly profit report", "supervisor's profit window"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void TstScans::windowsReadThroughIndexes()
{
    QFETCH(QString, windows);
    TestDb t;
    shop(t);
    const std::optional<editors::MaterialConfig> materials =
        windows == "offset materials"    ? std::optional(editors::offsetMaterials())
        : windows == "digital materials" ? std::optional(editors::digitalMaterials())
        : windows == "screen materials"  ? std::optional(editors::screenMaterials())
                                         : std::nullopt;
    if (materials) priceLists(t, *materials);
    ScriptedPrompter p;
    Recorder rec;
    if (windows == "agents")
        workRegister<frmAgenti>(rec, p, {{"TxtC_0", "9"}, {"TxtC_1", "Nou"}, {"TxtC_2", "Agent"}}, "TxtC_1");
    else if (windows == "workers")
        workRegister<frmLucratori>(rec, p, {{"TxtC_0", "3"}, {"TxtC_1", "Popa"}, {"TxtC_2", "Ana"}}, "TxtC_1");
    else if (windows == "suppliers")
        workRegister<frmFurnizori>(rec, p, {{"TxtCod", "F1"}, {"TxtDen", "Tipografia Nord"}}, "TxtDen");
    else if (windows == "equipment")
        workRegister<frmEchipamente>(rec, p, {{"TxtCod", "E1"}, {"TxtDen", "Heidelberg"}}, "TxtDen");
    else if (windows == "clients")
        workRegister<frmClienti>(rec, p, {{"TxtC_1", "Client nou"}, {"TxtC_2", "AUTO"}}, "TxtC_1");
    else if (windows == "prospects")
        workRegister<frmProspecti>(rec, p, {{"TxtC_1", "Prospect nou"}, {"TxtC_2", "AUTO"}}, "TxtC_1");
    else if (windows == "client contacts")
        workContacts<frmContacte>(rec, p);
    else if (windows == "prospect contacts")
        workContacts<frmContacte_prospecti>(rec, p);
    else if (windows == "reminders") {
        workReminders<frmIntalniriNefinalizate>(rec);
        workReminders<frmProspectiNefinalizati>(rec);
    } else if (windows == "CRM hub")
        workHub(rec);
    else if (windows == "client statement")
        workStatement(rec);
    else if (windows.startsWith("offers")) {
        if (windows.endsWith("his own")) Module1::Utilizator_curent = QStringLiteral("ION");
        workDocuments<frmOferte>(rec, p, windows.endsWith("contact"), t.fixture());
    }
    else if (windows.startsWith("orders"))
        workDocuments<frmComenzi>(rec, p, windows.endsWith("contact"), t.fixture());
    else if (windows == "production tracking") {
        workExecution(rec, t);
        if (QTest::currentTestFailed()) return;
    }
    else if (windows == "invoice printing and unpaid")
        workInvoicePrinting(rec, t);
    else if (windows == "order invoicing")
        workInvoicing(rec, p, t);
    else if (windows == "invoice follow-up")
        workFollowUp(rec, p, t);
    else if (windows == "profit report")
        workProfit(rec, t);
    else if (windows == "monthly profit report")
        workMonthlyProfit(rec, t);
    else if (windows == "supervisor's profit window")
        workSupervisorProfit(rec, t);
    else if (windows == "offset materials")
        workMaterials(editors::offsetMaterials(), rec, p);
    else if (windows == "digital materials")
        workMaterials(editors::digitalMaterials(), rec, p);
    else if (windows == "screen materials")
        workMaterials(editors::screenMaterials(), rec, p);
    else if (windows == "labour editors") {
        workLabour(editors::offsetLabour(), rec, p);
        workLabour(editors::digitalLabour(), rec, p);
        workLabour(editors::cuttingLabour(), rec, p);
        workLabour(editors::padPrintLabour(), rec, p);
        workLabour(editors::screenLabour(), rec, p);
        workLabour(editors::carouselLabour(), rec, p);
        workLabour(editors::decalLabour(), rec, p);
        workLabour(editors::miscLabour(), rec, p);
        workLabour(editors::thermoLabour(), rec, p);
        workLabour(editors::resinLabour(), rec, p);
    }

    QVERIFY2(!rec.seen().empty(), "no statement seen");
    // Every place a dictionary's code may be held was asked.
    if (materials) {
        for (const editors::MaterialPage& page : materials->pages)
            for (const masters::Reference& r : page.rows.heldBy) {
                const QString asked = QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(r.table, r.column);
                QVERIFY2(std::any_of(rec.seen().begin(), rec.seen().end(),
                                     [&](const auto& seen) { return seen.first.startsWith(asked); }),
                         qPrintable(asked));
            }
    }
    QStringList failures;
    int checked = 0;
    for (const auto& [sql, seen] : rec.seen()) {
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, seen.values);
        if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST"))
            qInfo("%s: %s\n%s", qPrintable(seen.doing), qPrintable(sql), qPrintable(check.plan));
        if (check.problems.isEmpty()) {
            ++checked;
            continue;
        }
        const auto whole = std::find_if(kWhole.begin(), kWhole.end(), [&](const auto& w) { return sql.contains(w.first); });
        if (whole != kWhole.end()) continue;
        if (queueSortedByAHeader(sql)) continue;
        if (invoiceListSortedByAHeader(sql)) continue;
        if (invoicingOrdersSortedByAHeader(sql)) continue;
        if (agentsUnpaidSortedAfterHisClients(sql)) continue;
        failures << QStringLiteral("%1, %2:\n  %3\n  values: %4\n  %5\n    %6")
                        .arg(windows, seen.doing, sql, valuesText(seen.values), check.problems.join("\n  "),
                             check.plan.split('\n').join("\n    "));
    }
    QVERIFY2(checked > 0, "no statement checked");
    // Each on its own: the test's own message is cut short.
    for (const QString& f : failures) qWarning("%s", qPrintable(f));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s) would not stay fast:\n").arg(failures.size()) +
                                            failures.join("\n")));
}

void TstScans::countersAreReadAndWrittenThroughIndexes()
{
    // Three registers of 2,000 clients with a contact, an offer, an order, an invoice and a
    // payment each, and as many prospects with a contact, so that PostgreSQL weighs its plans on
    // rows as it would on a shop's.
    TestDb t;
    QSqlDatabase f = t.fixture();
    for (const char* company : {"S1", "S2"})
        db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({company, company});
    for (const auto& [company, year] : {std::pair{"S1", "2025"}, {"S1", "2026"}, {"S2", "2026"}})
        db::Query(f, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO RClienti (societate, ex_fin, client, denumire) "
                     "SELECT ?, ?, CAST(i AS VARCHAR(13)), 'Firma' FROM n")
            .exec({company, year});
    db::Query(f, "UPDATE RClienti SET data_eliberarii=?").exec({QDate(2026, 3, 1)});
    for (const char* sql :
         {"INSERT INTO RProspecti (societate, ex_fin, client, denumire, data_eliberarii) "
          "SELECT societate, ex_fin, client, denumire, data_eliberarii FROM RClienti",
          "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt) "
          "SELECT societate, ex_fin, '7', client, data_eliberarii, 1 FROM RClienti",
          "INSERT INTO RContacte_prospecti (societate, ex_fin, agent, client, data_crt, nr_crt) "
          "SELECT societate, ex_fin, 7, client, data_eliberarii, 1 FROM RProspecti",
          "INSERT INTO Oferte (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
          "SELECT societate, ex_fin, client, data_eliberarii, CAST(client AS BIGINT), '', '' FROM RClienti",
          "INSERT INTO Comenzi (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
          "SELECT societate, ex_fin, client, data_eliberarii, CAST(client AS BIGINT), '', '' FROM RClienti",
          "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client) "
          "SELECT societate, ex_fin, data_eliberarii, 'F', client, client FROM RClienti",
          "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, client) "
          "SELECT societate, ex_fin, 'OP', data_eliberarii, 'P', client, client FROM RClienti"})
        db::execDirect(f, QLatin1String(sql));
    // The server keeps statistics of its tables; the program never asks SQLite for them.
    if (t.engine() == db::Engine::Postgres) db::execDirect(f, "ANALYZE");

    Recorder rec;
    {
        // A client's code after its counter (looked for in every table that carries codes), a
        // prospect's without one (the rows searched), the search of every series; then the
        // counters written as an older database and a new year get them.
        db::Transaction tx(f);
        db::Query(f, "INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES (?, ?, ?, ?)")
            .exec({"S1", "2026", "RClienti", 2000});
        crm::nextCode(f, crm::Kind::Client, {"S1", "2026"});
        crm::nextCode(f, crm::Kind::Prospect, {"S1", "2026"});
        for (const schema::Series& series : schema::numberedSeries()) schema::highestNumber(f, series, "S1", "2026");
        db::execDirect(f, "DELETE FROM Contoare");
        schema::fillCounters(f);
        schema::fillCounters(f, "2027");
    }
    // SQLite's plan shows a MIN or a MAX that reads one end of an index as it shows a read of the
    // whole range: per company, the seek of its next year; per year, the documents' last number.
    // Anything else that reads by company and year alone reads the whole year.
    static const QRegularExpression search(
        QStringLiteral("SEARCH (\\w+) USING (?:COVERING )?INDEX (\\w+) \\((.*)\\)$"));
    const auto oneEnd = [](const QString& sql, const QString& read) {
        const QRegularExpressionMatch m = search.match(read);
        if (!m.hasMatch()) return false;
        const QString table = m.captured(1), index = m.captured(2), cond = m.captured(3);
        if (cond == "societate=?" || cond == "societate=? AND ex_fin>?")
            return sql.contains(QStringLiteral("MIN(ex_fin) FROM %1 WHERE societate=a.societate").arg(table));
        return cond == "societate=? AND ex_fin=?" && index == "IX_" + table + "_nr" &&
               sql.contains(QStringLiteral("MAX(nr_com) FROM %1 WHERE").arg(table));
    };
    QStringList failures;
    for (const auto& [sql, seen] : rec.seen()) {
        if (!sql.contains(QLatin1String("ex_fin"))) continue;
        const testsupport::PlanCheck check = testsupport::checkPlan(f, sql, seen.values, testsupport::Costs::AsTheyAre);
        if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST")) qInfo("%s\n%s", qPrintable(sql), qPrintable(check.plan));
        QStringList problems;
        for (const QString& problem : check.problems + check.wholeYears)
            if (!oneEnd(sql, problem)) problems << problem;
        if (!problems.isEmpty())
            failures << QStringLiteral("%1\n  %2\n    %3").arg(sql, problems.join("\n  "),
                                                              check.plan.split('\n').join("\n    "));
    }
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " statement(s) read more than an index's end"));
}

// The hub's views in their own order, on ten years of a small shop with its proportions: no page
// reads a large table whole, and the first, read before any key is known, takes the view's order
// from an index instead of sorting all it found. SQLite plans by its own costs on the shop's
// statistics. PostgreSQL rightly reads a shop of this size whole and sorts it (still so at 5,000
// clients, where its rows take half a minute to make): there the plan is asked with sequential
// scans and sorts as dear as they go, which shows whether an index serves the order at all.
void TstScans::hubViewsReadYearsOfDataByIndex()
{
    TestDb t;
    const shopdata::Options shop = smallShop(t);
    const testsupport::Costs costs =
        t.engine() == db::Engine::Sqlite ? testsupport::Costs::AsTheyAre : testsupport::Costs::ScansDear;
    namespace views = crm::views;
    const crm::Scope scope{QStringLiteral("1"), QStringLiteral("2026")};
    const views::DateWindow window = views::deadlineWindow(15, shop.today);
    views::MarkFilter everyone{true, true, {}}, ownOnly{true, false, {QStringLiteral("2")}};

    QStringList failures;
    for (const views::MarkFilter& marks : {everyone, ownOnly}) {
        const std::vector<std::pair<QString, views::ViewQuery>> all = {
            {"order deadlines", views::orderDeadlines(scope, marks, window)},
            {"contact deadlines", views::contactDeadlines(scope, marks, window)},
            {"invoice deadlines", views::invoiceDeadlines(scope, marks, window)},
            {"order stages", views::orderStages(scope, marks, window)},
            {"finished orders, unmarked", views::finishedOrders(scope, marks, views::InvoiceFilter::Unmarked)},
            {"finished orders, marked", views::finishedOrders(scope, marks, views::InvoiceFilter::Marked)},
            {"finished orders, all", views::finishedOrders(scope, marks, views::InvoiceFilter::All)},
        };
        for (const auto& [name, query] : all) {
            std::vector<std::pair<QString, QVariantList>> sent;
            db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
            views::ViewModel m;
            m.load(t.fixture(), query, {}, shop.today);
            const int rows = m.columnTexts(0).size();
            db::setStatementWatcher({});
            // Everyone's views find rows in a shop of this size; a plan of nothing proves nothing.
            if (marks.all) QVERIFY2(rows > 0, qPrintable(name));
            bool firstPage = true;
            for (const auto& [sql, values] : sent) {
                testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values, costs);
                // The contact deadlines by name read the year's contacts in name order and check
                // each next date in the index: no order by name starts at the window's days, and
                // the page ends at its last row, a share of the year's contacts however many
                // clients there are.
                if (name == QLatin1String("contact deadlines"))
                    check.skips.removeIf([](const QString& s) { return s.contains(QLatin1String("ix_rcontacte_termene")); });
                // A seek of the first key's next value is no page.
                const bool page = !sql.endsWith(QLatin1String(" LIMIT 1"));
                const bool sorted = page && firstPage && testsupport::sortsWhole(check);
                firstPage = firstPage && !page;
                // The shop is large enough that an index chosen for its order here is the one
                // a larger shop takes.
                if (check.problems.isEmpty() && check.skips.isEmpty() && !sorted) continue;
                failures << QStringLiteral("%1 (%2):\n  %3\n  values: %4\n  %5\n    %6")
                                .arg(name, marks.all ? "every agent" : "own rows", sql, valuesText(values),
                                     (check.problems + check.skips + QStringList(sorted ? "sorts all it found" : ""))
                                         .join("\n  "),
                                     check.plan.split('\n').join("\n    "));
            }
        }
    }
    for (const QString& f : failures) qWarning("%s", qPrintable(f));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// Every report on ten years of a small shop: each statement served by an index, none reading a
// year of a large table whole (a client's documents or contacts, an agent's contacts).
void TstScans::reportsReadThroughIndexes()
{
    TestDb t;
    const shopdata::Options shop = smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    const QString company = QStringLiteral("1"), year = QStringLiteral("2026");
    const auto first = [&](const char* sql) {
        db::Query q(f, QLatin1String(sql));
        q.exec({company, year});
        return q.next() ? q.text(0).trimmed() : QString();
    };
    const QString client = first("SELECT client FROM Comenzi WHERE societate=? AND ex_fin=? GROUP BY client "
                                 "ORDER BY COUNT(*) DESC, client LIMIT 1");
    const QString party = first("SELECT client FROM RContacte WHERE societate=? AND ex_fin=? GROUP BY client "
                                "ORDER BY COUNT(*) DESC, client LIMIT 1");
    const QString prospect = first("SELECT client FROM RContacte_prospecti WHERE societate=? AND ex_fin=? GROUP BY client "
                                   "ORDER BY COUNT(*) DESC, client LIMIT 1");
    const QString agent = first("SELECT agent FROM RContacte WHERE societate=? AND ex_fin=? GROUP BY agent "
                                "ORDER BY COUNT(*) DESC, agent LIMIT 1");
    const QString type = first("SELECT contact_crt FROM RContacte WHERE societate=? AND ex_fin=? AND contact_crt IS NOT NULL "
                               "LIMIT 1");
    const QString payer = first("SELECT client FROM RFacturi WHERE societate=? AND ex_fin=? AND plata='D' GROUP BY client "
                                "ORDER BY COUNT(*) DESC, client LIMIT 1");
    db::Query latest(f, "SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? AND client=? "
                        "ORDER BY data_com DESC, nr_com DESC LIMIT 1");
    QVERIFY(latest.exec({company, year, client}).next());
    const QDate date = core::dateOf(latest.value(0));
    const qint64 number = latest.value(1).toLongLong();
    const QString offset = core::technologyNamed(QStringLiteral("Tipar offset"))->name;
    db::Query latestOffer(f, "SELECT data_com, nr_com FROM Oferte WHERE societate=? AND ex_fin=? AND client=? "
                             "ORDER BY data_com DESC, nr_com DESC LIMIT 1");
    QVERIFY(latestOffer.exec({company, year, client}).next());
    const QDate offerDate = core::dateOf(latestOffer.value(0));
    const qint64 offerNumber = latestOffer.value(1).toLongLong();

    using reports::ClientList;
    using Selection = ClientList::Selection;
    const std::vector<std::pair<QString, report::Request>> requests = {
        {"clients of an agent", ClientList{company, year, false, Selection::Allocated, agent}},
        {"free clients", ClientList{company, year, false, Selection::Free}},
        {"every client", ClientList{company, year, false, Selection::All}},
        {"blocked prospects", ClientList{company, year, true, Selection::Blocked}},
        {"contact history", reports::ContactHistory{company, year, false, party}},
        {"prospect history", reports::ContactHistory{company, year, true, prospect}},
        {"agent activity", reports::AgentActivity{company, year, false, agent, true}},
        {"agent activity, one type and party",
         reports::AgentActivity{company, year, false, agent, false, type, party}},
        {"order front sheet", reports::FrontSheet{reports::FrontSheet::Kind::Order, company, year, date, number}},
        {"offer front sheet", reports::FrontSheet{reports::FrontSheet::Kind::Offer, company, year, offerDate, offerNumber}},
        {"client's orders", reports::ClientDocuments{reports::ClientDocuments::Kind::Orders, company, year, client}},
        {"client's offset orders",
         reports::ClientDocuments{reports::ClientDocuments::Kind::OrdersOfTechnology, company, year, client, offset}},
        {"client's offers", reports::ClientDocuments{reports::ClientDocuments::Kind::Offers, company, year, client}},
        {"client's offset offers",
         reports::ClientDocuments{reports::ClientDocuments::Kind::OffersOfTechnology, company, year, client, offset}},
        {"client's invoiced orders",
         reports::OrdersAndInvoices{reports::OrdersAndInvoices::Kind::Invoiced, company, year, client}},
        {"client's orders not invoiced",
         reports::OrdersAndInvoices{reports::OrdersAndInvoices::Kind::NotInvoiced, company, year, client}},
        {"client's paid invoices", reports::ClientInvoices{reports::ClientInvoices::Kind::Paid, company, year, payer}},
        {"client's unpaid invoices", reports::ClientInvoices{reports::ClientInvoices::Kind::Unpaid, company, year, payer}},
        {"company's unpaid invoices", reports::ClientInvoices{reports::ClientInvoices::Kind::Unpaid, company, year, {}}},
        {"orders to produce", production::WorkList{production::WorkList::Kind::ToProduce, company, year}},
        {"orders in production", production::WorkList{production::WorkList::Kind::InProduction, company, year}},
        {"orders to design", production::WorkList{production::WorkList::Kind::ToDesign, company, year}},
        {"orders in design", production::WorkList{production::WorkList::Kind::InDesign, company, year}},
    };
    production::registerReports();
    // Batches of a few rows, so that the lists of this small shop are read after a key too.
    reports::KeysetRows::setBatchRows(3);
    const auto batches = qScopeGuard([] { reports::KeysetRows::setBatchRows(0); });
    QStringList failures;
    for (const auto& [name, request] : requests) {
        reports::RunContext context = reports::contextFor(request, QStringLiteral("ADMIN"), shop.today);
        context.periodStart = QDate(2026, 1, 1);
        context.periodEnd = shop.today;
        std::vector<std::pair<QString, QVariantList>> sent;
        db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
        const reports::Built built = reports::build(request, context);
        // Every page laid out, so the batches read after a key are asked too.
        if (built.pages) built.pages->layOutUntil(std::numeric_limits<int>::max());
        db::setStatementWatcher({});
        QVERIFY2(built.pages, qPrintable(name + ": " + built.refusal.value_or(QString())));
        QVERIFY2(!sent.empty(), qPrintable(name));
        // The lists read by key: those of a whole year read a batch after another. Production's
        // work lists read the orders in work, few, in one statement.
        const bool paged = name != QLatin1String("contact history") && name != QLatin1String("prospect history") &&
                           !name.endsWith(QLatin1String("front sheet")) && !request.is<production::WorkList>();
        bool pageSeen = false;
        std::set<QString> checked;
        for (const auto& [sql, values] : sent) {
            if (!checked.insert(sql).second) continue;
            const testsupport::PlanCheck check = testsupport::checkPlan(f, sql, values, testsupport::Costs::ScansDear);
            if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST"))
                qInfo("%s: %s\n%s", qPrintable(name), qPrintable(sql), qPrintable(check.plan));
            // The lists of a whole year ("every client") read it by design, through an index, a
            // batch at a time: none sorts what it found before its first row.
            const bool wholeList = name == QLatin1String("every client") || name == QLatin1String("free clients") ||
                                   name == QLatin1String("blocked prospects");
            const bool batch = sql.contains(QRegularExpression(QStringLiteral(" LIMIT \\d+$")));
            pageSeen = pageSeen || batch;
            const QStringList problems = check.problems + (wholeList ? QStringList() : check.wholeYears) +
                                         (batch && testsupport::sortsWhole(check) ? QStringList("sorts all it found")
                                                                                  : QStringList());
            if (problems.isEmpty()) continue;
            failures << QStringLiteral("%1:\n  %2\n  values: %3\n  %4\n    %5")
                            .arg(name, sql, valuesText(values), problems.join("\n  "),
                                 check.plan.split('\n').join("\n    "));
        }
        QVERIFY2(pageSeen == paged, qPrintable(name + (paged ? ": read without a batch" : ": read in batches")));
        // The invoiced orders' list reads the invoices of each order too, and those are checked.
        if (name == QLatin1String("client's invoiced orders"))
            QVERIFY2(std::any_of(sent.begin(), sent.end(), [](const auto& s) { return s.first.contains("RFacturi_ref"); }),
                     "no invoice of an order read");
        // The paid invoices' list reads the payments of each invoice too.
        if (name == QLatin1String("client's paid invoices"))
            QVERIFY2(std::any_of(sent.begin(), sent.end(), [](const auto& s) { return s.first.contains("RPlati_ref"); }),
                     "no payment of an invoice read");
    }
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// A year begun by the year change, on ten years of a small shop: its first client and offer are
// planned on the new year's rows as they are (the server's own weighing, on the statistics the
// year change gathered), each statement seeking its keys instead of reading the year carried over.
void TstScans::theFirstDocumentsOfANewYearReadByKey()
{
    TestDb t;
    const shopdata::Options shop = smallShop(t);
    t.openSessionAsAdmin();
    QSqlDatabase s = db::connection();
    const schema::YearChangeResult started = schema::startYear(s, QStringLiteral("2027"));
    QCOMPARE(int(started.outcome), int(schema::YearChangeResult::Outcome::Copied));
    const crm::Scope scope{QStringLiteral("1"), QStringLiteral("2027")};
    const QDate day(2027, 1, 5);

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    values::Record client;
    client.insert(QStringLiteral("denumire"), QStringLiteral("Firma noua"));
    const QString code = crm::insertRecord(s, crm::Kind::Client, scope, client, day);
    documents::Header offer;
    offer.fields = {{"denumire", QStringLiteral("Pliante")}, {"cantitate", 1000}, {"culori", "4+4"},
                    {"suport", "hartie lucioasa"}, {"dim_suport_brut", "70x100"}, {"dim_suport_finit", "A5"},
                    {"mostra", "0"}, {"pozitionare", "0"}, {"tehnologie", "Tipar offset"}, {"diverse", "0"},
                    {"inregistrat", "1"}, {"validare_com", "0"}};
    documents::insertDocument(s, documents::Side::Offer, scope, day, code, QStringLiteral("ADMIN"), offer);
    db::setStatementWatcher({});

    const QStringList carried = schema::carriedTables(t.engine());
    QStringList failures;
    for (const auto& [sql, values] : sent) {
        const testsupport::PlanCheck check = testsupport::checkPlan(s, sql, values, testsupport::Costs::AsTheyAre);
        if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST")) qInfo("%s\n%s", qPrintable(sql), qPrintable(check.plan));
        // The documents' tables have no row of the new year yet: reading that year is reading
        // nothing. The registers carried over hold a year's rows from its first day.
        QStringList problems;
        for (const QString& problem : check.problems + check.wholeYears)
            if (std::any_of(carried.begin(), carried.end(),
                            [&](const QString& table) { return problem.contains(table.toLower()); }))
                problems << problem;
        if (problems.isEmpty()) continue;
        failures << QStringLiteral("%1\n  values: %2\n  %3\n    %4")
                        .arg(sql, valuesText(values), problems.join("\n  "), check.plan.split('\n').join("\n    "));
    }
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// The invoicing rules on ten years of a small shop: the series' number proposed and taken, an
// invoice of two orders added, loaded, found from its orders, its lines typed, changed and
// deleted, its date changed, then deleted. Each statement seeks its keys; none reads a year.
void TstScans::invoicingRulesReadThroughIndexes()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    const QString company = QStringLiteral("1"), year = QStringLiteral("2026");
    db::Query busiest(f, "SELECT client FROM Comenzi WHERE societate=? AND ex_fin=? GROUP BY client "
                         "ORDER BY COUNT(*) DESC, client LIMIT 1");
    QVERIFY(busiest.exec({company, year}).next());
    const QString client = busiest.text(0).trimmed();
    QList<documents::DocumentKey> orders;
    db::Query latest(f, "SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? AND client=? AND cantitate>0 "
                        "ORDER BY data_com DESC, nr_com DESC LIMIT 2");
    latest.exec({company, year, client});
    while (latest.next()) orders << documents::DocumentKey{company, year, core::dateOf(latest.value(0)), latest.value(1).toLongLong()};
    QCOMPARE(orders.size(), 2);
    const QString series = invoicing::seriesOf(db::connection(), company).value(0);
    QVERIFY(!series.isEmpty());

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    const qint64 proposed = invoicing::proposedNumber(db::connection(), company, series, year);
    invoicing::NewInvoice n;
    n.company = n.billingCompany = company;
    n.year = year;
    n.date = QDate(2026, 12, 12);
    n.series = series;
    n.client = client;
    n.agent = n.rate = QStringLiteral("1");
    n.vatRate = QStringLiteral("19");
    n.orders = orders;
    const invoicing::InvoiceKey key = invoicing::addInvoice(db::connection(), n);
    QCOMPARE(key.number, QString::number(proposed));
    const auto load = [&] { return *invoicing::loadInvoice(db::connection(), key); };
    invoicing::invoicesOfOrder(db::connection(), orders[0]);
    invoicing::saveLine(db::connection(), load(), std::nullopt, {}, {"3", "Manopera", "BUC", "2", "10", "", "19", ""});
    invoicing::LoadedInvoice l = load();
    invoicing::saveLine(db::connection(), l, 3, l.lines.last().values, {"4", "Manopera", "BUC", "2", "11", "", "19", ""});
    l = load();
    invoicing::deleteLine(db::connection(), l, 4, l.lines.last().values);
    const invoicing::InvoiceKey moved = invoicing::changeHeader(db::connection(), load(), {QDate(2026, 12, 13), QDate(2027, 1, 12), "1"});
    invoicing::deleteInvoice(db::connection(), *invoicing::loadInvoice(db::connection(), moved));
    db::setStatementWatcher({});

    const QStringList failures = plainPlanFailures(f, sent);
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// The payment rules on ten years of a small shop: the receipt series read, the numbers proposed,
// a receipt and a bank payment on a client's two latest invoices added, listed under an invoice,
// loaded, changed (amount, number) and deleted. Each statement seeks its keys; none reads a year.
void TstScans::paymentRulesReadThroughIndexes()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    const QString company = QStringLiteral("1"), year = QStringLiteral("2026");
    db::Query busiest(f, "SELECT client FROM RFacturi WHERE societate=? AND ex_fin=? GROUP BY client "
                         "ORDER BY COUNT(*) DESC, client LIMIT 1");
    QVERIFY(busiest.exec({company, year}).next());
    const QString client = busiest.text(0).trimmed();
    QList<invoicing::InvoiceKey> invoices;
    db::Query latest(f, "SELECT data_doc, serie_doc, nr_doc FROM RFacturi WHERE societate=? AND ex_fin=? AND client=? "
                        "ORDER BY data_doc DESC, nr_doc DESC LIMIT 2");
    latest.exec({company, year, client});
    while (latest.next()) invoices << invoicing::InvoiceKey{company, year, core::dateOf(latest.value(0)), latest.text(1), latest.text(2)};
    QCOMPARE(invoices.size(), 2);
    QSqlDatabase s = db::connection();

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    const QString series = invoicing::receiptSeries(s, company).value(0);
    const qint64 receiptNumber = invoicing::proposedReceiptNumber(s, company, series, year);
    const qint64 bankNumber = invoicing::proposedPaymentNumber(s, company, year, QStringLiteral("OP"));
    invoicing::paymentsOfInvoice(s, invoices[0]);
    invoicing::NewPayment p;
    p.company = p.billingCompany = company;
    p.year = year;
    p.type = invoicing::kReceipt;
    p.date = QDate(2026, 12, 20);
    p.series = series;
    p.amount = QStringLiteral("150");
    p.client = client;
    p.agent = QStringLiteral("1");
    p.invoices = invoices;
    const invoicing::PaymentKey receipt = invoicing::addPayment(s, p);
    p.type = QStringLiteral("OP");
    p.series = QStringLiteral("OP");
    p.number = QString::number(bankNumber);
    const invoicing::PaymentKey bank = invoicing::addPayment(s, p);
    invoicing::LoadedPayment l = *invoicing::loadPayment(s, bank);
    const invoicing::PaymentKey moved =
        invoicing::changePayment(s, l, {l.key.type, l.key.date, l.key.series, QString::number(bankNumber + 1), "", "90"});
    invoicing::deletePayment(s, *invoicing::loadPayment(s, moved));
    invoicing::deletePayment(s, *invoicing::loadPayment(s, receipt));
    db::setStatementWatcher({});
    QCOMPARE(receipt.number, QString::number(receiptNumber));

    const QStringList failures = plainPlanFailures(f, sent);
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// One invoice and one receipt read for printing, on a small shop: the document's data, the user's
// route and form, the billing company's items of both forms, each by its key.
void TstScans::documentPrintingReadsByKey()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    const QString company = QStringLiteral("1"), year = QStringLiteral("2026");
    db::Query(f, "DELETE FROM RSetari WHERE utiliz='ADMIN'").exec();
    db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate, a4a5, nr_rd_det4, pas4, facturare) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"ADMIN", year, company, "4", 20, 0.5, "T"});
    t.openSessionAsAdmin();
    db::Query busiest(f, "SELECT client FROM Comenzi WHERE societate=? AND ex_fin=? GROUP BY client "
                         "ORDER BY COUNT(*) DESC, client LIMIT 1");
    QVERIFY(busiest.exec({company, year}).next());
    const QString client = busiest.text(0).trimmed();
    const QString series = invoicing::seriesOf(db::connection(), company).value(0);
    invoicing::NewInvoice n;
    n.company = n.billingCompany = company;
    n.year = year;
    n.date = QDate(2026, 12, 12);
    n.series = series;
    n.client = client;
    n.agent = n.rate = QStringLiteral("1");
    n.vatRate = QStringLiteral("19");
    const invoicing::InvoiceKey key = invoicing::addInvoice(db::connection(), n);
    invoicing::saveLine(db::connection(), *invoicing::loadInvoice(db::connection(), key), std::nullopt, {},
                        {"1", "Manopera", "BUC", "2", "10", "", "19", ""});
    // Written on the session's connection, which holds the database's writes here.
    db::Query(db::connection(), "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client, agent, "
                 "denumire) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({company, year, "CH", n.date, "R", "1", 10, client, "1", "Avans"});
    db::Query(db::connection(), "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, fserie_doc, "
                 "fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({company, year, "CH", n.date, "R", "1", key.date, key.series, key.number, 10});
    reports::InvoicePrintRequest invoice;
    invoice.company = company;
    invoice.year = year;
    invoice.date = key.date;
    invoice.series = key.series;
    invoice.number = key.number;
    reports::ReceiptPrintRequest receipt{company, year, n.date, "R", "1"};

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    QVERIFY(!reports::printsThroughLayouts(QStringLiteral("ADMIN")));
    QVERIFY(!reports::invoiceData(db::connection(), invoice).refusal);
    QVERIFY(!reports::receiptData(db::connection(), receipt).refusal);
    reports::invoiceForm(db::connection(), QStringLiteral("ADMIN"), invoice);
    for (const invoicing::FormSize size : {invoicing::FormSize::A4, invoicing::FormSize::A5}) {
        reports::formItems(db::connection(), size, company);
        invoicing::coordinates(db::connection(), size, company);
    }
    db::setStatementWatcher({});

    const QStringList failures = plainPlanFailures(f, sent);
    std::set<QString> distinct;
    for (const auto& statement : sent) distinct.insert(statement.first);
    QVERIFY(distinct.size() >= 8);
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// The orders the profit and the commissions value, on ten years of a small shop: a period across a
// year end for the company, narrowed by authors, clients and suppliers, and a list of keys. Each
// statement reads the period's orders by key and seeks each order's technology rows, names,
// objects and discount; none reads a year.
void TstScans::profitOrdersReadThroughIndexes()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    const QString company = QStringLiteral("1");
    db::Query busiest(f, "SELECT utiliz, client FROM Comenzi WHERE societate=? AND ex_fin=? AND utiliz<>'' "
                         "GROUP BY utiliz, client ORDER BY COUNT(*) DESC, utiliz, client LIMIT 1");
    QVERIFY(busiest.exec({company, "2026"}).next());
    const QString author = busiest.text(0).trimmed(), client = busiest.text(1).trimmed();
    db::Query supplier(f, "SELECT furnizor1 FROM Comenzi_INT WHERE societate=? AND ex_fin=? LIMIT 1");
    const QString broker = supplier.exec({company, "2026"}).next() ? supplier.text(0).trimmed() : QStringLiteral("1");

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    profit::PeriodSelection period{company, QDate(2025, 12, 1), QDate(2026, 1, 31), {}, {}, {}};
    const std::vector<profit::OrderRows> all = profit::readOrders(db::connection(), period);
    period.authors = QStringList{author, QStringLiteral("NIMENI")};
    profit::readOrders(db::connection(), period);
    period.clients = QStringList{client};
    profit::readOrders(db::connection(), period);
    period.authors.reset();
    period.clients.reset();
    period.suppliers = QStringList{broker};
    profit::readOrders(db::connection(), period);
    std::vector<profit::OrderKey> keys;
    for (size_t i = 0; i < all.size() && keys.size() < 50; i += 3) keys.push_back(all[i].header.key);
    profit::readOrders(db::connection(), keys);
    db::setStatementWatcher({});
    QVERIFY(all.size() > 10);
    QVERIFY(!keys.empty());

    const QStringList failures = plainPlanFailures(f, sent);
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// Every phase of the monthly profit run on ten years of a small shop, over a month, with the whole
// lists of agents, suppliers and modalities: the lists read by company and year, the month's
// orders by key, each order's rows sought, the month's row stored on its key.
void TstScans::monthlyProfitRunReadsThroughIndexes()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    const profit::MonthlyRunContext month{QStringLiteral("1"), QDate(2026, 11, 1), QDate(2026, 11, 30)};
    using S = profit::ProfitSelection;
    std::vector<S> phases(5);
    phases[1].level = S::Level::Agents;
    phases[2].modalities = S::Modalities::Chosen;
    phases[2].chosenModalities = {{QStringLiteral("06"), QStringLiteral("Intermediere")}};
    phases[2].suppliers = S::Suppliers::Chosen;
    phases[3].modalities = S::Modalities::Chosen;
    phases[4].clients = S::Clients::FinalClients;

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    for (const S& s : phases) {
        const profit::MonthlyRunOutcome out = profit::runMonth(db::connection(), month, s);
        QVERIFY(out.phase);
        QVERIFY2(!out.refusal, qPrintable(out.refusal.value_or(QString())));
    }
    db::setStatementWatcher({});
    db::Query stored(f, "SELECT firma_val FROM Profit_lunar WHERE societate=? AND ex_fin=? AND luna=?");
    QVERIFY(stored.exec({month.company, month.year(), month.month()}).next());
    QVERIFY(stored.value(0).toDouble() > 0);

    const QStringList failures = plainPlanFailures(f, sent);
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// "Neachitate" of the invoice follow-up window on ten years of a small shop, for the office and for
// an agent who sees his own: the company's unpaid invoices of every year, newest first with every
// page after the first, and sorted by each header. Each page reads through an index; newest first
// none sorts what it found, and sorted none reads a year of invoices whole.
void TstScans::unpaidFollowUpListReadsThroughIndexes()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    const QString company = QStringLiteral("1"), year = QStringLiteral("2026");
    db::Query busiest(f, "SELECT agent FROM RFacturi WHERE societate=? AND plata='N' GROUP BY agent "
                         "ORDER BY COUNT(*) DESC, agent LIMIT 1");
    QVERIFY(busiest.exec({company}).next());
    const QString agent = busiest.text(0).trimmed();

    QStringList failures;
    for (const std::optional<QString>& own : {std::optional<QString>(), std::optional<QString>(agent)}) {
        const invoicing::FollowUpScope scope{company, year, own};
        for (int column = -1; column < invoicing::kFuYear; ++column) {
            std::vector<std::pair<QString, QVariantList>> sent;
            db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
            // Pages of a few rows, so that this small shop's list is read after a key too.
            const db::KeysetReader reader(invoicing::followUpListStatement(invoicing::PaidFilter::Unpaid, scope,
                                                                           core::SortState{column, true}, t.engine()),
                                          db::connection());
            int pages = 0;
            for (std::vector<db::KeysetReader::Row> page = reader.read({}, db::KeysetReader::From::After, 20); !page.empty();
                 page = reader.read(reader.keyOf(page.back()), db::KeysetReader::From::After, 20))
                ++pages;
            db::setStatementWatcher({});
            QVERIFY2(pages > 1, "the unpaid invoices fill a few pages");
            const QString name = QStringLiteral("%1, %2").arg(own ? QStringLiteral("agent ") + *own : QStringLiteral("office"),
                                                               column < 0 ? QStringLiteral("newest first")
                                                                          : invoicing::followUpListColumns()[size_t(column)].caption);
            std::set<QString> checked;
            for (const auto& [sql, values] : sent) {
                if (!checked.insert(sql).second) continue;
                const testsupport::PlanCheck check = testsupport::checkPlan(f, sql, values, testsupport::Costs::ScansDear);
                if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST"))
                    qInfo("%s: %s\n%s", qPrintable(name), qPrintable(sql), qPrintable(check.plan));
                const QStringList problems =
                    check.problems + check.wholeYears +
                    (column < 0 && testsupport::sortsWhole(check) ? QStringList("sorts all it found") : QStringList());
                if (problems.isEmpty()) continue;
                failures << QStringLiteral("%1:\n  %2\n  values: %3\n  %4\n    %5")
                                .arg(name, sql, valuesText(values), problems.join("\n  "),
                                     check.plan.split('\n').join("\n    "));
            }
        }
    }
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}

// The agent commissions on ten years of a small shop: the busiest agent's orders of a quarter
// listed in pages (newest first, and by client both ways) with their invoices and payments, 50
// ticked ones computed on screen, valued for "CL", marked and valued by "CM" and its report built;
// the invoice-based window's list in pages and its marks. Each statement seeks its keys; none
// reads a year, and newest first no page sorts what it found.
void TstScans::commissionsReadThroughIndexes()
{
    TestDb t;
    smallShop(t);
    QSqlDatabase f = t.fixture();
    t.openSessionAsAdmin();
    commissions::defineReports();
    const QString company = QStringLiteral("1"), year = QStringLiteral("2026");
    const QDate start(2026, 9, 1), end(2026, 12, 12);
    db::Query busiest(f, "SELECT K.agent FROM Comenzi C JOIN RClienti K ON K.societate=C.societate AND "
                         "K.ex_fin=C.ex_fin AND K.client=C.client WHERE C.societate=? AND C.data_com>=? "
                         "AND C.comis=0 AND C.factura='D' GROUP BY K.agent ORDER BY COUNT(*) DESC LIMIT 1");
    QVERIFY(busiest.exec({company, start}).next());
    const int agentCode = busiest.value(0).toInt();
    // Invoices carry who issued them.
    db::Query issuer(f, "SELECT agent FROM RFacturi WHERE societate=? AND data_doc>=? AND comis=0 "
                        "GROUP BY agent ORDER BY COUNT(*) DESC LIMIT 1");
    QVERIFY(issuer.exec({company, start}).next());
    const int issuerCode = issuer.value(0).toInt();

    // The two lists a few rows a page, so that this small shop's lists are read after a key too.
    QStringList failures;
    const auto pagesOf = [&](const QString& name, const db::PagedStatement& statement, bool sorted) {
        std::vector<std::pair<QString, QVariantList>> paged;
        db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { paged.emplace_back(sql, values); });
        const db::KeysetReader reader(statement, db::connection());
        int pages = 0;
        for (auto page = reader.read({}, db::KeysetReader::From::After, 5); !page.empty();
             page = reader.read(reader.keyOf(page.back()), db::KeysetReader::From::After, 5))
            ++pages;
        db::setStatementWatcher({});
        if (pages < 2) failures << name + QStringLiteral(": fewer than two pages");
        std::set<QString> checked;
        for (const auto& [sql, values] : paged) {
            if (!checked.insert(sql).second) continue;
            const testsupport::PlanCheck check = testsupport::checkPlan(f, sql, values, testsupport::Costs::ScansDear);
            if (qEnvironmentVariableIsSet("KAVRO_SCANS_LIST"))
                qInfo("%s: %s\n%s", qPrintable(name), qPrintable(sql), qPrintable(check.plan));
            const QStringList problems = check.problems + check.wholeYears +
                                         (!sorted && testsupport::sortsWhole(check) ? QStringList("sorts all it found")
                                                                                    : QStringList());
            if (!problems.isEmpty())
                failures << QStringLiteral("%1:\n  %2\n  values: %3\n  %4\n    %5")
                                .arg(name, sql, valuesText(values), problems.join("\n  "),
                                     check.plan.split('\n').join("\n    "));
        }
    };
    pagesOf(QStringLiteral("orders, newest first"), commissions::orderListStatement(company, agentCode, start, end, {}),
            false);
    for (const bool ascending : {true, false})
        pagesOf(QStringLiteral("orders by client"),
                commissions::orderListStatement(company, agentCode, start, end,
                                                core::SortState{commissions::kOlClient, ascending}),
                true);
    pagesOf(QStringLiteral("invoices"), commissions::agentInvoiceStatement(company, issuerCode, start, end), false);

    std::vector<std::pair<QString, QVariantList>> sent;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { sent.emplace_back(sql, values); });
    std::vector<commissions::Agent> agents = commissions::agentsOf(company, year);
    const auto agent = std::find_if(agents.begin(), agents.end(), [&](const auto& a) { return a.code == agentCode; });
    QVERIFY(agent != agents.end());
    const std::vector<commissions::ListedOrder> orders = commissions::ordersOf(company, agentCode, start, end);
    QVERIFY(orders.size() >= 10);
    for (const commissions::ListedInvoice& i : commissions::invoicesOf(orders.front().key))
        commissions::paymentsOf(i.key);
    commissions::CommissionRequest r;
    r.company = company;
    r.year = year;
    r.agent = agentCode;
    r.agentUser = agent->user;
    r.periodStart = start;
    r.periodEnd = end;
    r.rate = 4.9;
    r.rateText = QStringLiteral("4.9");
    r.profitPercent = 14;
    r.invoicePercent = 5;
    for (std::size_t i = 0; i < orders.size() && i < 50; ++i) r.ticked.push_back(orders[i].key);
    commissions::computeOnScreen(r);
    commissions::unlisted(r);
    r.kind = commissions::CommissionRequest::Kind::List;
    QVERIFY(reports::buildDocument(r, reports::contextFor(r, "ADMIN", end)).document);
    r.kind = commissions::CommissionRequest::Kind::Period;
    commissions::markAndValue(db::connection(), r);
    QVERIFY(reports::buildDocument(r, reports::contextFor(r, "ADMIN", end)).document);
    const std::vector<commissions::AgentInvoice> invoices = commissions::agentInvoices(company, issuerCode, start, end);
    QVERIFY(!invoices.empty());
    commissions::markInvoices(db::connection(), {invoices.front().key});
    db::setStatementWatcher({});

    failures += plainPlanFailures(f, sent);
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 statement(s)").arg(failures.size())));
}


namespace {

// The scans of a plan: relation, index (a bitmap's from its index scan below it), index condition
// and filter, and whether a SubPlan runs anywhere for every row; one hashed once for the statement
// does not count, nor a row's seek of its own invoice by the invoice's key (an invoice line's, an
// order link's, a payment part's: they are read as their invoice is), nor a payment's seek of its
// parts (a payment not of the agent's clients is read by its parts), nor such an invoice's seek of
// its client row (one not of the agent's codes is his by its client), the per-row look-ups the
// rules have. The rules' look-ups of clients are none of the statement's own scans.
struct PolicyScan {
    QString index;
    QString cond;
    QString filter;  // with the one-time filters above the scan: a condition read once for the statement
};

bool rowSeeksItsInvoice(const QJsonObject& node, const QString& table)
{
    // Of the table read, the row sought (an invoice, a payment's parts), by whose columns (the
    // row's, or those of the part a payment's seek found, "r").
    struct Seek {
        QString table, sought, row;
        QStringList columns;
    };
    const QStringList invoiceKey = {"societate", "ex_fin", "data_doc", "serie_doc", "nr_doc"};
    const QStringList partsInvoice = {"societate", "fdata_doc", "fserie_doc", "fnr_doc"};
    static const std::vector<Seek> seeks = {
        {"rfacturi_poz", "rfacturi", "rfacturi_poz", invoiceKey},
        {"rfacturi_ref", "rfacturi", "rfacturi_ref", invoiceKey},
        {"rplati_ref", "rfacturi", "rplati_ref", partsInvoice},
        {"rplati", "rplati_ref", "rplati", {"societate", "ex_fin", "tip", "data_doc", "serie_doc", "nr_doc"}},
        {"rplati", "rfacturi", "r", partsInvoice}};
    const QString type = node.value(QStringLiteral("Node Type")).toString();
    // Read through the view of the invoices the login reads.
    const QJsonArray below = node.value(QStringLiteral("Plans")).toArray();
    if (type == QLatin1String("Subquery Scan") && below.size() == 1) return rowSeeksItsInvoice(below[0].toObject(), table);
    if (type != QLatin1String("Index Scan") && type != QLatin1String("Index Only Scan")) return false;
    // Found by an index on columns of the key (which of the sought table's indexes depends on the
    // data), the rest of the key compared on the row found.
    const QString cond = node.value(QStringLiteral("Index Cond")).toString();
    const QString all = cond + QLatin1Char(' ') + node.value(QStringLiteral("Filter")).toString();
    for (const Seek& s : seeks) {
        if (s.table != table || node.value(QStringLiteral("Relation Name")).toString() != s.sought ||
            !cond.contains(s.row + QLatin1Char('.')))
            continue;
        const bool whole = std::all_of(s.columns.begin(), s.columns.end(), [&](const QString& key) {
            return all.contains(QStringLiteral("= (%1.%2)").arg(s.row, key)) || all.contains(QStringLiteral("= %1.%2").arg(s.row, key));
        });
        if (whole) return true;
    }
    return false;
}

// The rules' look-up of a row's client among the login's own: read through the owner's allocation
// view, whose condition is the one-time filter on top.
bool clientLookUp(const QJsonObject& node)
{
    return node.value(QStringLiteral("Node Type")).toString() == QLatin1String("Result") &&
           node.value(QStringLiteral("One-Time Filter")).toString().contains(QLatin1String("kavro_proprietar"));
}

// Below such a look-up, the one relation read is the client row of one row, by its company, year
// and client.
bool seeksRowsClient(const QJsonObject& node, QStringList& relations, QString& cond)
{
    if (node.contains(QStringLiteral("Relation Name"))) {
        relations << node.value(QStringLiteral("Relation Name")).toString();
        cond = node.value(QStringLiteral("Index Cond")).toString();
    }
    for (const QJsonValue& c : node.value(QStringLiteral("Plans")).toArray())
        if (!c.toObject().value(QStringLiteral("Subplan Name")).toString().startsWith(QLatin1String("SubPlan")))
            seeksRowsClient(c.toObject(), relations, cond);
    if (relations != QStringList{QStringLiteral("rclienti")}) return false;
    QStringList rows;
    for (const char* column : {"societate", "ex_fin", "client"}) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(\b%1\)?(?:::text)? = \((\w+)\.%1\))").arg(QLatin1String(column))).match(cond);
        if (!m.hasMatch()) return false;
        rows << m.captured(1);
    }
    return rows.count(rows.front()) == rows.size();
}

void scansOf(const QJsonObject& node, const QString& table, std::vector<PolicyScan>& out, bool& subPlan,
             const QString& plan, const QString& above = {})
{
    const QString name = node.value(QStringLiteral("Subplan Name")).toString();
    if (name.startsWith(QLatin1String("SubPlan")) && clientLookUp(node)) {
        QStringList relations;
        QString cond;
        if (!plan.contains(QStringLiteral("hashed ") + name + QLatin1Char(')')) && !seeksRowsClient(node, relations, cond))
            subPlan = true;
        return;
    }
    if (name.startsWith(QLatin1String("SubPlan")) && !rowSeeksItsInvoice(node, table) &&
        !plan.contains(QStringLiteral("hashed ") + name + QLatin1Char(')')))
        subPlan = true;
    const QJsonArray children = node.value(QStringLiteral("Plans")).toArray();
    const QString oneTime = (above + QLatin1Char(' ') + node.value(QStringLiteral("One-Time Filter")).toString()).trimmed();
    if (node.value(QStringLiteral("Relation Name")).toString() == table) {
        PolicyScan scan{node.value(QStringLiteral("Index Name")).toString(), node.value(QStringLiteral("Index Cond")).toString(),
                        (node.value(QStringLiteral("Filter")).toString() + QLatin1Char(' ') + oneTime).trimmed()};
        for (const QJsonValue& c : children)
            if (c.toObject().value(QStringLiteral("Node Type")).toString() == QLatin1String("Bitmap Index Scan")) {
                scan.index = c.toObject().value(QStringLiteral("Index Name")).toString();
                scan.cond = c.toObject().value(QStringLiteral("Index Cond")).toString();
            }
        out.push_back(scan);
    }
    for (const QJsonValue& c : children) scansOf(c.toObject(), table, out, subPlan, plan, oneTime);
}

// The plan of a statement as `login` would run it, sequential scans made dear, as JSON (or the
// server's error); the fixture acts as the tables' owner again afterwards.
std::pair<bool, QString> explainAs(QSqlDatabase f, const QString& login, const QString& sql, const QVariantList& values)
{
    db::execDirect(f, "SET SESSION AUTHORIZATION \"" + login + "\"");
    QSqlQuery e(f);
    e.exec("SET enable_seqscan = off");
    const bool explained =
        e.exec("EXPLAIN (FORMAT JSON) " + db::dialect::explainableText(db::Engine::Postgres, sql, values)) && e.next();
    const QString json = explained ? e.value(0).toString() : e.lastError().text();
    e.exec("RESET enable_seqscan");
    db::execDirect(f, "RESET SESSION AUTHORIZATION");
    schema::privileges::actAsSelf(f);
    return {explained, json};
}

std::vector<PolicyScan> scansIn(const QString& json, const QString& table, bool& subPlan)
{
    std::vector<PolicyScan> scans;
    scansOf(QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject().value("Plan").toObject(), table, scans, subPlan,
            json);
    return scans;
}

}  // namespace

// On a server every row policy is a filter on the rows its statement found by an index that
// begins with the company and year, and what the marks allow is read once for the statement (an
// InitPlan), never per row: each table's year read as an agent limited to his own, on ten years
// of a small shop.
void TstScans::rowPoliciesFilterRowsFoundByCompanyAndYear()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    smallShop(t);
    const QString agent = QStringLiteral("AGENT02");  // the shop's mark 2 of type "A" in every year
    t.addUser(agent, QStringLiteral("parola-agent"));
    t.addRights(agent, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    QSqlQuery q(f);
    // The logins' marks table is read by its key, the login, never by company and year. The rules'
    // condition of each table (the markers' own policies are "true"), and whether it names the agent:
    // a table whose rules name him not, as the monthly profit, gives him no row (the filter false).
    QVERIFY(q.exec("SELECT tablename, qual, '" + agent + "' = ANY (roles) FROM pg_policies WHERE schemaname = 'public' "
                   "AND tablename <> 'kavro_marci_login' AND policyname = 'kavro_vizibil' ORDER BY tablename"));
    struct Policy {
        QString table, qual;
        bool named;
    };
    std::vector<Policy> policies;
    while (q.next()) policies.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool()});
    // Every table the rules keep for an agent: parties, contacts, offers, orders and their rows.
    QVERIFY2(policies.size() > 20, qPrintable(QString::number(policies.size())));
    auto leadingColumns = [&](const QString& index) {
        QSqlQuery c(f);
        c.prepare("SELECT a.attname FROM pg_index i CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY k(attnum, n) "
                  "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                  "WHERE i.indexrelid = CAST(? AS regclass) ORDER BY k.n LIMIT 2");
        c.addBindValue(index);
        c.exec();
        QStringList columns;
        while (c.next()) columns << c.value(0).toString();
        return columns;
    };

    schema::privileges::actAsSelf(f);
    QStringList failures;
    for (const auto& [table, qual, named] : policies) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE societate=? AND ex_fin=?").arg(table);
        const QVariantList values = {QStringLiteral("1"), QStringLiteral("2026")};
        db::execDirect(f, "SET SESSION AUTHORIZATION \"" + agent + "\"");
        const testsupport::PlanCheck check = testsupport::checkPlan(f, sql, values);
        db::execDirect(f, "RESET SESSION AUTHORIZATION");
        schema::privileges::actAsSelf(f);
        const auto [explained, json] = explainAs(f, agent, sql, values);
        bool subPlan = false;
        const std::vector<PolicyScan> scans = scansIn(json, table, subPlan);
        QStringList wrong = check.problems;
        if (!explained) wrong << json;
        if (subPlan) wrong << QStringLiteral("a SubPlan runs for every row");
        if (scans.size() != 1) wrong << QStringLiteral("%1 scans of the table").arg(scans.size());
        for (const PolicyScan& scan : scans) {
            // The policy's condition stands in the filter of the scan: the marks read by an
            // InitPlan ($n), a document's author asked of its header.
            static const QRegularExpression policy(QStringLiteral(R"(kavro_|\$\d|InitPlan)"));
            if (named ? !scan.filter.contains(policy) : scan.filter != QLatin1String("false"))
                wrong << QStringLiteral("the policy is not the scan's filter: ") + scan.filter;
            if (leadingColumns(scan.index) != QStringList{QStringLiteral("societate"), QStringLiteral("ex_fin")})
                wrong << QStringLiteral("index %1 begins with %2").arg(scan.index, leadingColumns(scan.index).join(", "));
            if (!scan.cond.contains(QLatin1String("societate")) || !scan.cond.contains(QLatin1String("ex_fin")))
                wrong << QStringLiteral("found by %1 (%2)").arg(scan.index, scan.cond);
        }
        if (!wrong.isEmpty())
            failures << QStringLiteral("%1 (policy %2):\n  %3\n    %4")
                            .arg(table, qual, wrong.join("\n  "), check.plan.split('\n').join("\n    "));
    }
    for (const QString& failure : failures) qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 table(s)").arg(failures.size())));
}

// Under a row policy the server narrows an index read only by comparisons that call no function
// of the row: the search by name, typed into every client and prospect picker, must find its
// range in the index on the stored upper-case name, not filter the company's whole year.
void TstScans::partySearchNarrowedByTheNameUnderThePolicies()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    smallShop(t);
    const QString agent = QStringLiteral("AGENT02");
    t.addUser(agent, QStringLiteral("parola-agent"));
    t.addRights(agent, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    std::vector<std::pair<QString, QVariantList>> statements;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { statements.emplace_back(sql, values); });
    for (const crm::Kind kind : {crm::Kind::Client, crm::Kind::Prospect})
        crm::findParties(f, {kind, {QStringLiteral("1"), QStringLiteral("2026")}, QString(), true},
                         QStringLiteral("SC D"));
    db::setStatementWatcher({});
    QCOMPARE(statements.size(), size_t(2));
    schema::privileges::actAsSelf(f);
    for (const auto& [sql, values] : statements) {
        const QString table = sql.contains(QLatin1String("RProspecti")) ? QStringLiteral("rprospecti") : QStringLiteral("rclienti");
        const auto [explained, json] = explainAs(f, agent, sql, values);
        QVERIFY2(explained, qPrintable(json));
        bool subPlan = false;
        const std::vector<PolicyScan> scans = scansIn(json, table, subPlan);
        QCOMPARE(scans.size(), size_t(1));
        const PolicyScan& scan = scans.front();
        QVERIFY2(scan.index == QStringLiteral("ix_%1_denumire_cautare").arg(table), qPrintable(json));
        QVERIFY2(scan.cond.contains(QLatin1String("denumire_cautare")) && scan.cond.contains(QLatin1String(">=")) &&
                     scan.cond.contains(QLatin1String("<")),
                 qPrintable(json));
        QVERIFY2(scan.filter.contains(QLatin1String("kavro_")) || scan.filter.contains(QLatin1String("InitPlan")) ||
                     scan.filter.contains(QRegularExpression(QStringLiteral(R"(\$\d)"))),
                 qPrintable(json));
    }
}

// An agent's unpaid view and the hub's due invoices, planned as his own login: each invoice's
// client is sought by its key. Joined whole, the server read his clients of every year by the
// company alone (it narrows no index read by TRIM under the policies) or hashed them all, however
// few invoices the page or the window holds. The unpaid view finds his invoices through his
// clients' codes, not by reading the company's unpaid invoices in due order, each held to the
// row policies before his code was asked.
void TstScans::agentsInvoiceViewsSeekEachClient()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    const shopdata::Options shop = smallShop(t);
    const QString agent = QStringLiteral("AGENT02");
    t.addUser(agent, QStringLiteral("parola-agent"));
    t.addRights(agent, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    const std::optional<invoicing::UnpaidScope> scope =
        invoicing::unpaidScope(f, QStringLiteral("1"), QStringLiteral("2026"), agent);
    QVERIFY(scope && scope->ownAgent);
    std::vector<std::pair<QString, QVariantList>> statements;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { statements.emplace_back(sql, values); });
    db::KeysetReader(invoicing::unpaidStatement(*scope, {}, db::Engine::Postgres), f)
        .read({}, db::KeysetReader::From::After, db::KeysetModel::kPageRows);
    crm::views::ViewModel due;
    due.load(f,
             crm::views::invoiceDeadlines({QStringLiteral("1"), QStringLiteral("2026")}, {true, false, {*scope->ownAgent}},
                                          crm::views::deadlineWindow(15, shop.today)),
             {}, shop.today);
    db::setStatementWatcher({});
    QCOMPARE(statements.size(), size_t(2));
    schema::privileges::actAsSelf(f);
    for (const auto& [sql, values] : statements) {
        const auto [explained, json] = explainAs(f, agent, sql, values);
        QVERIFY2(explained, qPrintable(json));
        bool subPlan = false;
        const bool unpaid = &sql == &statements.front().first;
        std::vector<PolicyScan> scans = scansIn(json, QStringLiteral("rclienti"), subPlan);
        if (unpaid) {
            // His clients' codes: one range of the index on the code, through the owner's view.
            const auto codes = std::find_if(scans.begin(), scans.end(), [](const PolicyScan& p) {
                return p.index == QLatin1String("ix_rclienti_agent_propriu") && p.cond.contains(QLatin1String("TRIM(BOTH FROM agent)")) &&
                       !p.cond.contains(QLatin1String("(client)"));
            });
            QVERIFY2(codes != scans.end(), qPrintable(json));
            scans.erase(codes);
            const std::vector<PolicyScan> invoices = scansIn(json, QStringLiteral("rfacturi"), subPlan);
            QVERIFY2(std::any_of(invoices.begin(), invoices.end(),
                                 [](const PolicyScan& p) { return p.cond.contains(QLatin1String("(client)::text = (")); }) &&
                         std::none_of(invoices.begin(), invoices.end(),
                                      [](const PolicyScan& p) { return p.index == QLatin1String("ix_rfacturi_neincasate"); }),
                     qPrintable(json));
        }
        QCOMPARE(scans.size(), size_t(1));
        QVERIFY2(scans.front().cond.contains(QLatin1String("(client)::text =")), qPrintable(json));
        if (!unpaid) continue;
        // The unpaid page: each invoice's parts read once, for the list and for its condition, and
        // its agent's mark sought by the invoice's year, not every mark of the company beside it.
        const std::vector<PolicyScan> parts = scansIn(json, QStringLiteral("rplati_ref"), subPlan);
        QCOMPARE(std::count_if(parts.begin(), parts.end(),
                               [](const PolicyScan& p) { return p.index == QLatin1String("ix_rplati_ref_factura"); }),
                 1);
        const std::vector<PolicyScan> marks = scansIn(json, QStringLiteral("ragenti"), subPlan);
        QCOMPARE(marks.size(), size_t(1));
        QVERIFY2(marks.front().cond.contains(QLatin1String("(ex_fin)::text = (f.ex_fin)::text")), qPrintable(json));
    }

    // On his own session the page keeps its plan, where his rules cost more to plan than his rows
    // to read: opened twice, the same rows each time, planned once for them and never again.
    t.openSession(agent, QStringLiteral("parola-agent"));
    std::vector<std::vector<db::KeysetReader::Row>> opened;
    for (int i = 0; i < 2; ++i)
        opened.push_back(db::KeysetReader(invoicing::unpaidStatement(*scope, {}, db::Engine::Postgres), db::connection())
                             .read({}, db::KeysetReader::From::After, db::KeysetModel::kPageRows));
    QVERIFY(!opened.front().empty());
    QCOMPARE(opened.back(), opened.front());
    QCOMPARE(int(opened.front().size()), invoicing::unpaidTotals(db::connection(), *scope).count);
    db::Query plans("SELECT COUNT(*), SUM(generic_plans), SUM(custom_plans) FROM pg_prepared_statements "
                    "WHERE statement LIKE '%LIMIT%' AND statement ~* ?");
    QVERIFY(plans.exec({QStringLiteral(R"(\mRPlati_ref\M)")}).next());
    QCOMPARE(plans.value(0).toInt(), 1);
    QCOMPARE(plans.value(1).toInt(), 2);
    QCOMPARE(plans.value(2).toInt(), 0);
}

// How often the plan gathers the login's clients: the rules' function of them, or their look-up
// hashed for the statement.
int clientsGathered(const QJsonObject& node, const QString& plan)
{
    int n = node.value(QStringLiteral("Function Name")).toString() == QLatin1String("kavro_clienti_proprii") ? 1 : 0;
    const QString name = node.value(QStringLiteral("Subplan Name")).toString();
    if (name.startsWith(QLatin1String("SubPlan")) && clientLookUp(node) && plan.contains(QStringLiteral("hashed ") + name + QLatin1Char(')')))
        ++n;
    for (const QJsonValue& c : node.value(QStringLiteral("Plans")).toArray()) n += clientsGathered(c.toObject(), plan);
    return n;
}

// A limited agent's invoice of one of his clients opened, as "Facturare comenzi" and "Plati" open
// it (its order's invoices by their links, the header, the lines, the payments by their parts),
// planned as his own login: his clients of every year are never gathered, for the invoice or the
// payments read nor for the invoice of a row under them (a line, a link, a part); each is his by a
// seek of its client row (and of the invoice, for a row under one). Gathered and hashed, his client
// rows of every year cost a statement that reads one invoice what a page of them costs.
void TstScans::agentsOpenedInvoiceSeeksItsClient()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    smallShop(t);
    const QString agent = QStringLiteral("AGENT02");  // the shop's mark 2 of type "A" in every year
    t.addUser(agent, QStringLiteral("parola-agent"));
    t.addRights(agent, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    // His client's newest invoice with an order link and a payment, issued under another mark.
    db::Query q(f, "SELECT f.ex_fin, f.data_doc, f.serie_doc, f.nr_doc, l.data_com, l.nr_com FROM RFacturi f "
                   "JOIN RClienti k ON k.societate=f.societate AND k.ex_fin=f.ex_fin AND k.client=f.client "
                   "JOIN RFacturi_ref l ON l.societate=f.societate AND l.ex_fin=f.ex_fin AND l.data_doc=f.data_doc "
                   "AND l.serie_doc=f.serie_doc AND l.nr_doc=f.nr_doc WHERE f.societate='1' AND TRIM(k.agent)='2' "
                   "AND TRIM(f.agent)<>'2' AND EXISTS (SELECT 1 FROM RPlati_ref p WHERE p.societate=f.societate "
                   "AND p.fdata_doc=f.data_doc AND p.fserie_doc=f.serie_doc AND p.fnr_doc=f.nr_doc) "
                   "ORDER BY f.data_doc DESC, f.nr_doc DESC LIMIT 1");
    QVERIFY(q.exec().next());
    const invoicing::InvoiceKey invoice{QStringLiteral("1"), q.text(0), core::dateOf(q.value(1)), q.text(2), q.text(3)};
    const invoicing::DocumentKey order{QStringLiteral("1"), q.text(0), core::dateOf(q.value(4)), q.value(5).toLongLong()};
    std::vector<std::pair<QString, QVariantList>> statements;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { statements.emplace_back(sql, values); });
    QCOMPARE(invoicing::invoicesOfOrder(f, order).size(), 1);
    const std::optional<invoicing::LoadedInvoice> loaded = invoicing::loadInvoice(f, invoice);
    const QList<invoicing::InvoicePayment> payments = invoicing::paymentsOfInvoice(f, invoice);
    db::setStatementWatcher({});
    QVERIFY(loaded && !loaded->lines.isEmpty() && !payments.isEmpty());
    schema::privileges::actAsSelf(f);
    static const QRegularExpression ownTables(QStringLiteral(R"(\b(RFacturi|RPlati)\b)"), QRegularExpression::CaseInsensitiveOption);
    int underAnInvoice = 0;
    for (const auto& [sql, values] : statements) {
        const auto [explained, json] = explainAs(f, agent, sql, values);
        QVERIFY2(explained, qPrintable(json));
        if (!ownTables.match(sql).hasMatch()) ++underAnInvoice;
        const int gathered = clientsGathered(QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject().value("Plan").toObject(), json);
        QVERIFY2(gathered == 0, qPrintable(QStringLiteral("%1 times\n%2\n%3").arg(gathered).arg(sql, json)));
    }
    QVERIFY(underAnInvoice >= 2);  // the links and the lines

    // Read by their keys, they keep their plans on his own session: opened twice, none planned
    // again with its values, where his rules cost more to plan than the rows to read.
    t.openSession(agent, QStringLiteral("parola-agent"));
    for (int i = 0; i < 2; ++i) {
        invoicing::invoicesOfOrder(db::connection(), order);
        QVERIFY(invoicing::loadInvoice(db::connection(), invoice));
        invoicing::paymentsOfInvoice(db::connection(), invoice);
    }
    db::Query plans("SELECT COUNT(*), SUM(generic_plans), SUM(custom_plans) FROM pg_prepared_statements WHERE statement ~* ?");
    QVERIFY(plans.exec({QStringLiteral(R"(\m(RFacturi|RFacturi_poz|RFacturi_ref|RPlati_ref)\M)")}).next());
    QCOMPARE(plans.value(0).toInt(), 4);  // the links, the header, the lines, the payments
    QCOMPARE(plans.value(1).toInt(), 10);
    QCOMPARE(plans.value(2).toInt(), 0);
}

// Under row policies, even ADMIN's that let every row through, the server holds a condition through
// length() as no equality of the order: every page of the clients grid by code, one length of
// code at a time, must still be sought and ordered by the index on the code's length, not read by
// another index and filtered, nor sorted.
void TstScans::codePagesSoughtUnderThePolicies()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    smallShop(t);
    QSqlDatabase f = t.fixture();
    const db::KeysetReader reader(crm::gridStatement(crm::Kind::Client, {QStringLiteral("1"), QStringLiteral("2026")},
                                                     QString(), QStringLiteral("client"), true),
                                  f);
    std::vector<std::pair<QString, QVariantList>> statements;
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { statements.emplace_back(sql, values); });
    for (std::vector<db::KeysetReader::Row> page = reader.read({}, db::KeysetReader::From::After, 20); !page.empty();
         page = reader.read(reader.keyOf(page.back()), db::KeysetReader::From::After, 20)) {
    }
    db::setStatementWatcher({});
    // A shop this small is sorted cheaper than read in order: asked whether an index gives the order.
    db::execDirect(f, "SET enable_sort = off");
    const auto sortAgain = qScopeGuard([&] { db::execDirect(f, "RESET enable_sort"); });
    int withinALength = 0;
    for (const auto& [sql, values] : statements) {
        if (!sql.contains(QLatin1String("length(client)=?"))) continue;
        ++withinALength;
        const auto [explained, json] = explainAs(f, QStringLiteral("ADMIN"), sql, values);
        QVERIFY2(explained, qPrintable(json));
        bool subPlan = false;
        const std::vector<PolicyScan> scans = scansIn(json, QStringLiteral("rclienti"), subPlan);
        QCOMPARE(scans.size(), size_t(1));
        QVERIFY2(scans.front().index == QLatin1String("ix_rclienti_cod") && scans.front().filter.isEmpty() &&
                     !json.contains(QLatin1String("\"Sort\"")),
                 qPrintable(sql + QLatin1Char('\n') + json));
    }
    QVERIFY(withinALength > 1);
}

// A limited agent's allocation lists every firm of the year through the owner's view, page by
// page as the others' does: each page one range of the index by name, his code asked once.
void TstScans::agentsAllocationReadsEveryFirmByName()
{
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    smallShop(t);
    const QString agent = QStringLiteral("AGENT02");  // the shop's mark 2 of type "A" in every year
    t.addUser(agent, QStringLiteral("parola-agent"));
    t.addRights(agent, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    const crm::Scope scope{QStringLiteral("1"), QStringLiteral("2026")};
    namespace views = crm::views;
    const db::KeysetReader reader(
        views::statement(views::allocation(crm::Kind::Client, scope, db::Engine::Postgres), {}, db::Engine::Postgres), f);
    std::vector<std::pair<QString, QVariantList>> statements;
    int rows = 0;
    schema::privileges::actAsSelf(f);
    db::execDirect(f, "SET SESSION AUTHORIZATION \"" + agent + "\"");
    db::setStatementWatcher([&](const QString& sql, const QVariantList& values) { statements.emplace_back(sql, values); });
    for (std::vector<db::KeysetReader::Row> page = reader.read({}, db::KeysetReader::From::After, 50); !page.empty();
         page = reader.read(reader.keyOf(page.back()), db::KeysetReader::From::After, 50))
        rows += int(page.size());
    db::setStatementWatcher({});
    db::execDirect(f, "RESET SESSION AUTHORIZATION");
    schema::privileges::actAsOwner(f);
    QCOMPARE(rows, crmtest::count(t, "SELECT COUNT(*) FROM RClienti WHERE societate=? AND ex_fin=?", {scope.company, scope.year}));
    QVERIFY(statements.size() > 2);
    // A shop this small is sorted cheaper than read in order: asked whether an index gives the order.
    db::execDirect(f, "SET enable_sort = off");
    const auto sortAgain = qScopeGuard([&] { db::execDirect(f, "RESET enable_sort"); });
    for (const auto& [sql, values] : statements) {
        const auto [explained, json] = explainAs(f, agent, sql, values);
        QVERIFY2(explained, qPrintable(json));
        bool subPlan = false;
        const std::vector<PolicyScan> scans = scansIn(json, QStringLiteral("rclienti"), subPlan);
        QVERIFY2(scans.size() == 1 && scans.front().index == QLatin1String("ix_rclienti_denumire") && !subPlan &&
                     !json.contains(QLatin1String("\"Sort\"")) && json.contains(QLatin1String("One-Time Filter")),
                 qPrintable(sql + QLatin1Char('\n') + json));
    }
}

void TstScans::perRowLookUpsOfOtherPoliciesAreCaught_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("lookUp");  // a further policy of the table, asked of each row; none: the rules' own
    QTest::addColumn<bool>("caught");
    QTest::newRow("invoice lines under their invoice's policy") << "rfacturi_poz" << QString() << false;
    QTest::newRow("payment parts under their invoice's policy") << "rplati_ref" << QString() << false;
    QTest::newRow("payments under their parts' policy") << "rplati" << QString() << false;
    QTest::newRow("payments seeking their client")
        << "rplati"
        << "EXISTS (SELECT 1 FROM public.rclienti c WHERE c.societate = rplati.societate AND c.ex_fin = rplati.ex_fin "
           "AND c.client = rplati.client AND c.denumire IS NOT NULL OFFSET 0)"
        << true;
    QTest::newRow("contacts seeking their client")
        << "rcontacte"
        << "EXISTS (SELECT 1 FROM public.rclienti c WHERE c.societate = rcontacte.societate AND c.ex_fin = rcontacte.ex_fin "
           "AND c.client = rcontacte.client AND c.denumire IS NOT NULL OFFSET 0)"
        << true;
    QTest::newRow("invoice lines seeking their company")
        << "rfacturi_poz"
        << "EXISTS (SELECT 1 FROM public.rsocietati s WHERE s.societate = rfacturi_poz.societate "
           "AND s.denumire IS NOT NULL OFFSET 0)"
        << true;
}

// The plan check above lets one per-row look-up through, an invoice line's seek of its invoice;
// any other policy's look-up for each row, by an index or not, is the cost it is there to catch.
void TstScans::perRowLookUpsOfOtherPoliciesAreCaught()
{
    QFETCH(QString, table);
    QFETCH(QString, lookUp);
    QFETCH(bool, caught);
    TestDb t;
    if (t.engine() != db::Engine::Postgres) QSKIP("the embedded database keeps its rules in the program");
    const QString agent = QStringLiteral("AGENT02");
    t.addUser(agent, QStringLiteral("parola-agent"));
    t.addRights(agent, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                 "VALUES ('1', '2026', 2, 'A', 'B', ?, 'A')")
        .exec({agent});
    if (!lookUp.isEmpty())
        db::execDirect(f, "CREATE POLICY kavro_proba ON public." + table + " AS RESTRICTIVE FOR SELECT USING (" + lookUp + ")");
    schema::privileges::actAsSelf(f);
    const auto [explained, json] = explainAs(f, agent, "SELECT * FROM " + table + " WHERE societate=? AND ex_fin=?",
                                             {QStringLiteral("1"), QStringLiteral("2026")});
    QVERIFY2(explained, qPrintable(json));
    QVERIFY2(json.contains(QLatin1String("\"SubPlan ")), qPrintable(json));
    bool subPlan = false;
    scansIn(json, table, subPlan);
    QVERIFY2(subPlan == caught, qPrintable(json));
}

QTEST_MAIN(TstScans)
#include "tst_scans.moc"
