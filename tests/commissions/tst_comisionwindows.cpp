// The commission windows worked as their users work them, on the engine under test: the agent
// commission window from the CRM hub (company, agent, ticks, the "Client" sort, an order and an
// invoice clicked, "Calcul comision", both reports through the engine's double, a company change);
// the brackets through the production hub's CmdComisioane_Click; the invoice-based window through
// its launcher; and what assistive tools read on each.

#include "CommissionFixture.h"
#include "CrmFixture.h"
#include "Picking.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "commissions/CommissionReport.h"
#include "commissions/frmComision.h"
#include "commissions/frmComision_comenzi.h"
#include "commissions/frmComisioane.h"
#include "crm/frmCRM.h"
#include "kavro/Windows.h"
#include "masters/frmPROD.h"
#include "platform/KeysetModel.h"
#include "shell/Launchers.h"
#include "shell/frmTALVORN.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace comtest;
using testsupport::TestDb;

namespace {

template <typename W>
W* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<W*>(w); f && f->isVisible()) return f;
    return nullptr;
}

void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAbstractItemView* view(QWidget& w, const char* name)
{
    auto* v = w.findChild<QAbstractItemView*>(QLatin1String(name));
    if (!v) qFatal("no list %s", name);
    return v;
}

// The list's rows as shown, every page read.
int rowCount(QWidget& w, const char* name)
{
    QAbstractItemModel* m = view(w, name)->model();
    while (m->canFetchMore({})) m->fetchMore({});
    return m->rowCount();
}

QStringList treeColumn(QWidget& w, const char* name, int c)
{
    QStringList out;
    QAbstractItemModel* m = view(w, name)->model();
    for (int r = 0; r < rowCount(w, name); ++r) out << m->index(r, c).data().toString();
    return out;
}

// The cell in column `c` of the row where it reads `first` (and column 1 `second` when given),
// scrolled into sight; the pages are read only as far as that row.
QRect rowRect(QWidget& w, const char* name, const QString& first, int c = 0, const QString& second = QString())
{
    QAbstractItemView* v = view(w, name);
    QAbstractItemModel* m = v->model();
    for (int r = 0;; ++r) {
        while (r >= m->rowCount() && m->canFetchMore({})) m->fetchMore({});
        if (r >= m->rowCount()) break;
        if (m->index(r, c).data().toString() != first) continue;
        if (!second.isNull() && m->index(r, 1).data().toString() != second) continue;
        v->scrollTo(m->index(r, c));
        return v->visualRect(m->index(r, c));
    }
    qFatal("no row %s in %s", qPrintable(first), name);
}

void clickRow(QWidget& w, const char* name, const QString& first, int c = 0)
{
    const QRect row = rowRect(w, name, first, c);
    QTest::mouseClick(view(w, name)->viewport(), Qt::LeftButton, {}, row.center());
}

// A click on the tick in front of the row whose first column reads `first` and second `second`.
void clickTick(QWidget& w, const char* name, const QString& first, const QString& second)
{
    QAbstractItemView* v = view(w, name);
    const QRect row = rowRect(w, name, first, 0, second);  // the first column's cell
    QStyle* s = v->style();
    const int x = row.left() + s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1 +
                  s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) / 2;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
}

// The rows shown ticked, every page read.
int ticked(QWidget& w, const char* name)
{
    int n = 0;
    QAbstractItemModel* m = view(w, name)->model();
    for (int r = 0; r < rowCount(w, name); ++r) n += m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return n;
}

void clickHeader(QWidget& w, const char* name, int c)
{
    QAbstractItemView* v = view(w, name);
    QHeaderView* h = qobject_cast<QTableView*>(v) ? static_cast<QTableView*>(v)->horizontalHeader()
                                                  : static_cast<QTreeView*>(v)->header();
    if (v->model()->rowCount() > 0) v->scrollTo(v->model()->index(0, c));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

QString text(QWidget& w, const char* name)
{
    if (auto* e = w.findChild<QLineEdit*>(QLatin1String(name))) return e->text();
    return w.findChild<QLabel*>(QLatin1String(name))->text();
}

void click(QWidget& w, const char* name)
{
    QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

void clickMenu(QMainWindow& w, const char* entry)
{
    QMenuBar* bar = w.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w.findChild<QAction*>(QLatin1String(entry))).center());
}

void typeInto(QWidget& w, const char* name, const QString& typed)
{
    auto* b = w.findChild<QLineEdit*>(QLatin1String(name));
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, typed);
}

void typeAndTab(const QString& typed)
{
    QWidget* b = QApplication::focusWidget();
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, typed);
    QTest::keyClick(b, Qt::Key_Tab);
}

void toolKey(QWidget& w, const char* key)
{
    auto* bar = w.findChild<QToolBar*>("TbCom");
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(key))), Qt::LeftButton);
}

// The requests the reports got, none run.
struct Reports {
    std::vector<report::Request> sent;
    report::Handler previous;
    Reports()
    {
        previous = report::setHandler([this](const report::Request& r, QWidget*) {
            sent.push_back(r);
            return report::Result{report::Outcome::Previewed, {}};
        });
    }
    ~Reports() { report::setHandler(previous); }
};

// Presses a menu bar entry as a screen reader does, through the window's accessibility
// interface: the way a window under a modal one is still reached.
void pressAsReader(QMainWindow& w, const QString& entry)
{
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.menuBar());
    for (int i = 0; bar && i < bar->childCount(); ++i) {
        QAccessibleInterface* item = bar->child(i);
        if (item->text(QAccessible::Name) != entry) continue;
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return;
    }
    qFatal("no entry %s", qPrintable(entry));
}

QStringList tickedKeys(const commissions::CommissionRequest& r)
{
    QStringList out;
    for (const OrderKey& k : r.ticked) out << QString::number(k.number) + "/" + k.year;
    return out;
}

}  // namespace

class TstComisionWindows : public QObject {
    Q_OBJECT

    // The commission window opened from the CRM hub on agent 3's list, order 6 unticked, then the
    // user's report period set to 01.01.2026 - 31.05.2026 in the hub's settings; none when the
    // window did not come.
    frmComision_comenzi* periodChangedUnderTheList(ScriptedPrompter& p)
    {
        kavro::registerWindows();
        if (!launchers::open("frmCRM", nullptr)) return nullptr;
        frmCRM* hub = shownWindow<frmCRM>();
        if (!hub) return nullptr;
        QTest::mouseClick(hub->findChild<QPushButton*>("CmdComision"), Qt::LeftButton);
        frmComision_comenzi* w = shownWindow<frmComision_comenzi>();
        if (!w) return nullptr;
        testsupport::pickItem(w->findChild<QComboBox*>("CmbAgent"), "    3 - Pop Ion");
        if (treeColumn(*w, "LVComenzi", 1) != QStringList{"06.03.2026", "05.03.2026", "20.12.2025"}) return nullptr;
        clickTick(*w, "LVComenzi", "6", "06.03.2026");
        p.modalHandlers.push_back([&](QDialog& d) {
            typeInto(d, "TxtData_inc", "01.01.2026");
            typeInto(d, "TxtData_sf", "31.05.2026");
            click(d, "cmdOK");
            return d.result();
        });
        clickMenu(*hub, "Setari");
        return w;
    }

private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        Module1::resetSession();
        launchers::clear();
    }
    void cleanup()
    {
        closeAll();
        launchers::clear();
        db::closeAll();
    }

    // From the hub: the agent's orders, the sort, an order's invoices and an invoice's payments,
    // the commissions on screen, "CL" writing nothing and "CM" marking the agent's ticked orders
    // once, another author's said and left; a company change takes the old list away.
    void commissionWindowFromTheHub()
    {
        TestDb t;
        prepare(t);
        QSqlDatabase f = t.fixture();
        db::Query(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, comisionare) "
                     "VALUES ('S1', '2026', '13', 'Delta', '3', '1')").exec();
        putOrder(f, key(3), "13", "POP");
        ScriptedPrompter p;
        Reports reports;
        kavro::registerWindows();
        QVERIFY(launchers::open("frmCRM", nullptr));
        frmCRM* hub = shownWindow<frmCRM>();
        QVERIFY(hub);
        auto* button = hub->findChild<QPushButton*>("CmdComision");
        for (int i = 0; i < 2; ++i) QTest::mouseClick(button, Qt::LeftButton);
        frmComision_comenzi* w = shownWindow<frmComision_comenzi>();
        QVERIFY(w);
        QVERIFY(crmtest::showActive(*w));
        QCOMPARE(w->windowTitle(), "CRM" + QString(71, ' ') + "Calcul comision agenti");
        QCOMPARE(w->findChild<QComboBox*>("CmbSocietate")->currentText(), QString("Prima SRL"));
        QCOMPARE(text(*w, "LblPerioada"), QString("01.12.2025 - 31.03.2026"));
        QCOMPARE(text(*w, "LblComProfit"), QString("( 14% ):"));
        QCOMPARE(text(*w, "LblComFacturi"), QString("( 5% ):"));

        testsupport::pickItem(w->findChild<QComboBox*>("CmbAgent"), "    3 - Pop Ion");
        QCOMPARE(text(*w, "TxtAgent"), QString("3"));
        QCOMPARE(treeColumn(*w, "LVComenzi", 0), (QStringList{"6", "5", "3", "5"}));
        QCOMPARE(treeColumn(*w, "LVComenzi", 1), (QStringList{"06.03.2026", "05.03.2026", "03.03.2026", "20.12.2025"}));
        QCOMPARE(treeColumn(*w, "LVComenzi", 5), (QStringList{"240", "4250", "0", "1062.5"}));
        QCOMPARE(ticked(*w, "LVComenzi"), 4);

        // "Client" sorts both ways; "Data" leaves the order.
        clickHeader(*w, "LVComenzi", 7);
        QCOMPARE(treeColumn(*w, "LVComenzi", 7).last(), QString("Delta"));
        clickHeader(*w, "LVComenzi", 7);
        QCOMPARE(treeColumn(*w, "LVComenzi", 7).first(), QString("Delta"));
        const QStringList sorted = treeColumn(*w, "LVComenzi", 1);
        clickHeader(*w, "LVComenzi", 1);
        QCOMPARE(treeColumn(*w, "LVComenzi", 1), sorted);

        // The order of 2025 billed by an invoice of 2026, and that invoice's payments.
        clickRow(*w, "LVComenzi", "20.12.2025", 1);
        QCOMPARE(text(*w, "LblCom"), QString("5 / 20.12.2025"));
        QCOMPARE(treeColumn(*w, "LVFacturi", 2), QStringList{"1"});
        QCOMPARE(treeColumn(*w, "LVFacturi", 6), QStringList{"1000"});
        clickRow(*w, "LVFacturi", "10.03.2026");
        QCOMPARE(text(*w, "LblFact"), QString("A-1 / 10.03.2026"));
        QCOMPARE(treeColumn(*w, "LVPlati", 4), (QStringList{"600", "450"}));

        // Another author's order unticked; the commissions of the other three at rate 4.
        clickTick(*w, "LVComenzi", "6", "06.03.2026");
        QCOMPARE(ticked(*w, "LVComenzi"), 3);
        typeInto(*w, "TxtCurs", "4");
        click(*w, "CmdCalculComision");
        QCOMPARE(text(*w, "TxtComProfit"), QString("280"));
        QCOMPARE(text(*w, "TxtComFacturi"), QString("50"));

        click(*w, "CmdRapLV");
        QCOMPARE(int(reports.sent.size()), 1);
        const auto& cl = reports.sent[0].as<commissions::CommissionRequest>();
        QCOMPARE(cl.code(), QString("CL"));
        QStringList sent = tickedKeys(cl);
        sent.sort();
        QCOMPARE(sent, (QStringList{"3/2026", "5/2025", "5/2026"}));
        QCOMPARE(cl.rateText, QString("4"));
        QCOMPARE(cl.agentUser, QString("POP"));
        QCOMPARE(stored(t, key(5)), QString("0/0/0"));

        // Ticked again, another author's order is said before anything is written, and left.
        clickTick(*w, "LVComenzi", "6", "06.03.2026");
        click(*w, "CmdRapTot");
        QCOMPARE(int(reports.sent.size()), 2);
        QCOMPARE(reports.sent[1].code(), QString("CM"));
        QCOMPARE(int(p.shown.size()), 1);
        QVERIFY2(p.shown[0].text.contains("6 / 06.03.2026"), qPrintable(p.shown[0].text));
        QCOMPARE(stored(t, key(5)), QString("1/14/42"));
        QCOMPARE(stored(t, key(5, "2025")), QString("1/14/28"));
        QCOMPARE(stored(t, key(3)), QString("1/14/0"));
        QCOMPARE(stored(t, key(6)), QString("0/0/0"));

        // The agent chosen again no longer lists the commissioned orders.
        testsupport::pickItem(w->findChild<QComboBox*>("CmbAgent"), "    3 - Pop Ion");
        QCOMPARE(treeColumn(*w, "LVComenzi", 0), QStringList{"6"});

        const QStringList unnamed = testsupport::unnamedControls(*w);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('|')));
        QCOMPARE(testsupport::numberedColumns(*w).join(", "), QString());
        QCOMPARE(testsupport::tooLarge(*w), QString());

        // Another company: its percents, no agent, no list, no results.
        testsupport::pickItem(w->findChild<QComboBox*>("CmbSocietate"), "A doua SRL");
        QCOMPARE(text(*w, "TxtSoc"), QString("S2"));
        QCOMPARE(text(*w, "LblComProfit"), QString("( 7.5% ):"));
        QCOMPARE(text(*w, "LblComFacturi"), QString("( 100% ):"));
        QCOMPARE(rowCount(*w, "LVComenzi"), 0);
        QCOMPARE(w->findChild<QComboBox*>("CmbAgent")->count(), 0);
        QCOMPARE(text(*w, "TxtComProfit"), QString());
    }

    // The user's report period changed in the settings while the window stays open: each report
    // runs on the period stored then. "CM" marks and values only the ticked orders it lists, names
    // the others and is headed by that period; the list then shows what the period holds.
    void reportsRunOnThePeriodStoredThen()
    {
        TestDb t;
        prepare(t);
        ScriptedPrompter p;
        Reports reports;
        frmComision_comenzi* w = periodChangedUnderTheList(p);
        QVERIFY(w);
        QCOMPARE(p.modals, QStringList{"frmCSetari"});
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
        QCOMPARE(crmtest::count(t, "SELECT COUNT(*) FROM RSetari WHERE utiliz = 'ADMIN' AND data_inc = ? AND data_sf = ?",
                                {QDate(2026, 1, 1), QDate(2026, 5, 31)}),
                 1);

        auto built = [&](const report::Request& r) {
            return *reports::buildDocument(r, reports::contextFor(r, "ADMIN", QDate(2026, 6, 1))).document;
        };
        click(*w, "CmdRapTot");
        QCOMPARE(int(p.shown.size()), 1);
        QVERIFY2(p.shown[0].text.endsWith(":\n5 / 20.12.2025"), qPrintable(p.shown[0].text));
        QCOMPARE(stored(t, key(5)), QString("1/14/42"));
        for (const OrderKey& k : {key(5, "2025"), key(4), key(6)}) QCOMPARE(stored(t, k), QString("0/0/0"));
        QCOMPARE(int(reports.sent.size()), 1);
        const report::Document cm = built(reports.sent[0]);
        QCOMPARE(cm.textsOf("Label30"), QStringList{"01.01.2026"});
        QCOMPARE(cm.textsOf("Label31"), QStringList{"31.05.2026"});
        QCOMPARE(cm.textsOf("Text5"), QStringList{"05.03.2026"});
        QCOMPARE(text(*w, "LblPerioada"), QString("01.01.2026 - 31.05.2026"));
        QCOMPARE(treeColumn(*w, "LVComenzi", 1), (QStringList{"10.05.2026", "06.03.2026"}));
        QCOMPARE(ticked(*w, "LVComenzi"), 1);

        // "CL" on the ticked order the period brought, valued for the run and written nowhere.
        click(*w, "CmdRapLV");
        QCOMPARE(int(reports.sent.size()), 2);
        const report::Document cl = built(reports.sent[1]);
        QCOMPARE(cl.textsOf("Label31"), QStringList{"31.05.2026"});
        QCOMPARE(cl.textsOf("Text5"), QStringList{"10.05.2026"});
        QCOMPARE(stored(t, key(4)), QString("0/0/0"));
        QCOMPARE(int(p.shown.size()), 1);
    }

    // The period changed in the settings while the window stays open, an order unticked on the
    // list before: "CL" runs on the list of the period stored then, with that list's ticks (the
    // order the period brought, not the one it took away), and so does "Calcul comision" after.
    void listReportTicksTheListOfItsPeriod()
    {
        TestDb t;
        prepare(t);
        ScriptedPrompter p;
        Reports reports;
        frmComision_comenzi* w = periodChangedUnderTheList(p);
        QVERIFY(w);
        click(*w, "CmdRapLV");
        QCOMPARE(treeColumn(*w, "LVComenzi", 1), (QStringList{"10.05.2026", "06.03.2026", "05.03.2026"}));
        QCOMPARE(ticked(*w, "LVComenzi"), 2);
        QCOMPARE(int(reports.sent.size()), 1);
        QStringList sent = tickedKeys(reports.sent[0].as<commissions::CommissionRequest>());
        sent.sort();
        QCOMPARE(sent, (QStringList{"4/2026", "5/2026"}));
        QStringList counted = tickedKeys(w->request(commissions::CommissionRequest::Kind::List));
        counted.sort();
        QCOMPARE(counted, sent);
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    }

    void closingWithThePreviewOpen_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("the preview itself") << "preview";
        QTest::newRow("its window") << "window";
        QTest::newRow("the CRM hub") << "hub";
        QTest::newRow("the main window") << "main";
    }

    // The commission report's preview open, and one window closed first through a screen reader
    // (which reaches the windows a modal one blocks): the preview goes only with its own window,
    // which is deleted once the preview is; the others stay as they were.
    void closingWithThePreviewOpen()
    {
        QFETCH(QString, closed);
        TestDb t;
        prepare(t);
        ScriptedPrompter p;
        p.realModals = true;
        kavro::registerWindows();
        frmTALVORN main;
        main.show();
        QTest::mouseClick(main.findChild<QPushButton*>("CmdCRM"), Qt::LeftButton);
        QPointer<frmCRM> hub = shownWindow<frmCRM>();
        QVERIFY(hub);
        QTest::mouseClick(hub->findChild<QPushButton*>("CmdComision"), Qt::LeftButton);
        QPointer<frmComision_comenzi> w = shownWindow<frmComision_comenzi>();
        QVERIFY(w);
        testsupport::pickItem(w->findChild<QComboBox*>("CmbAgent"), "    3 - Pop Ion");

        QPointer<QWidget> preview;
        bool previewStayed = false;
        onNextModal([&](QWidget* shown) {
            preview = shown;
            if (closed == "preview") QTest::keyClick(shown, Qt::Key_Escape);
            else if (closed == "window") pressAsReader(*w, "Iesire");
            else if (closed == "hub") pressAsReader(*hub, "Iesire");
            else pressAsReader(main, "Iesire");
            // The program runs on meanwhile, as it would under the reader.
            QTest::qWait(100);
            previewStayed = preview && preview->isVisible();
            if (previewStayed) QTest::keyClick(preview, Qt::Key_Escape);
        });
        click(*w, "CmdRapLV");
        QCOMPARE(p.modals, QStringList{"Previzualizare"});
        QVERIFY(!preview);
        QCOMPARE(previewStayed, closed == "hub" || closed == "main");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bool(w), closed != "window");
        QCOMPARE(bool(hub), closed != "hub");
        QCOMPARE(main.isVisible(), closed != "main");
        QVERIFY(p.shown.empty());

        // What is left closes in any order, and the window opens again.
        if (w) {
            QVERIFY(w->isVisible());
            pressAsReader(*w, "Iesire");
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(launchers::open("frmComision_comenzi", nullptr));
        QVERIFY(shownWindow<frmComision_comenzi>());
    }

    // A list longer than a page: every order is ticked, those not read yet too; one unticked stays
    // so through the "Client" sort both ways, and "CL" gets every other order's key.
    void ticksOfALongList()
    {
        TestDb t;
        prepare(t);
        QSqlDatabase f = t.fixture();
        const int more = db::KeysetModel::kPageRows + 40;  // more than a page of any list
        for (int i = 0; i < more; ++i)
            putOrder(f, {"S1", "2026", QDate(2026, 1, 1).addDays(i % 59), 100 + i}, "10", "POP");
        ScriptedPrompter p;
        Reports reports;
        frmComision_comenzi w;
        w.Form_Load();
        QVERIFY(crmtest::showActive(w));
        testsupport::pickItem(w.findChild<QComboBox*>("CmbAgent"), "    3 - Pop Ion");
        const auto* pages = qobject_cast<const db::KeysetModel*>(view(w, "LVComenzi")->model());
        QVERIFY(pages);
        QCOMPARE(pages->rowCount(), pages->pageRows());

        clickTick(w, "LVComenzi", "5", "05.03.2026");
        click(w, "CmdRapLV");
        QCOMPARE(int(reports.sent.size()), 1);
        const QStringList sent = tickedKeys(reports.sent[0].as<commissions::CommissionRequest>());
        QCOMPARE(sent.size(), more + 2);
        QVERIFY(!sent.contains("5/2026"));
        // In the list's order: the newest first, the order of the year before last.
        QCOMPARE(sent.first(), QString("6/2026"));
        QCOMPARE(sent.last(), QString("5/2025"));

        for (int i = 0; i < 2; ++i) {
            clickHeader(w, "LVComenzi", 7);
            QCOMPARE(ticked(w, "LVComenzi"), more + 2);
            QCOMPARE(rowCount(w, "LVComenzi"), more + 3);
        }
        click(w, "CmdRapLV");
        QCOMPARE(tickedKeys(reports.sent[1].as<commissions::CommissionRequest>()).size(), more + 2);
        QVERIFY(p.shown.empty());
    }

    // The brackets from the production hub's (hidden) button: added with the kind typed in lower
    // case, a wrong kind refused, a duplicate refused keeping what was typed, changed by the row
    // clicked, deleted after the question answered No, then Yes.
    void bracketsFromTheProductionHub()
    {
        TestDb t;
        prepare(t);
        db::Query(t.fixture(), "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES ('ADMIN', '2026', 'S1')").exec();
        ScriptedPrompter p;
        kavro::registerWindows();
        frmPROD hub;
        QVERIFY(!hub.findChild<QPushButton*>("CmdComisioane")->isVisibleTo(&hub));
        hub.CmdComisioane_Click();
        frmComisioane* w = shownWindow<frmComisioane>();
        QVERIFY(w);
        QVERIFY(crmtest::showActive(*w));
        QCOMPARE(w->windowTitle(),
                 "PARAMETRI" + QString(20, ' ') + "Comisioane" + QString(50, ' ') + "Exercitiul financiar 2026");
        QCOMPARE(text(*w, "TxtSoc"), QString("S1"));

        auto add = [&](const QString& kind, const QString& low, const QString& high, const QString& percent) {
            toolKey(*w, "Adaugare");
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtTip"));
            for (const QString& s : {kind, low, high}) typeAndTab(s);
            QTest::keyClicks(QApplication::focusWidget(), percent);
            toolKey(*w, "Salvare");
        };
        add("t", "0", "10", "5");
        add("i", "0", "20", "3");
        QCOMPARE(treeColumn(*w, "LVCom", 0), (QStringList{"I", "T"}));
        QCOMPARE(treeColumn(*w, "LVCom", 2), (QStringList{"20", "10"}));

        toolKey(*w, "Adaugare");
        typeAndTab("x");
        QCOMPARE(p.shown.back().text, QString("I sau T !"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtTip"));
        QCOMPARE(text(*w, "TxtTip"), QString());

        p.shown.clear();
        for (const char* s : {"T", "0", "10"}) typeAndTab(s);
        QTest::keyClicks(QApplication::focusWidget(), "9");
        toolKey(*w, "Salvare");
        QCOMPARE(int(p.shown.size()), 1);
        QCOMPARE(p.shown[0].text, QString("Eroare salvare"));
        QCOMPARE(p.shown[0].title, QString("PARAMETRI  Eroare"));
        QCOMPARE(text(*w, "TxtCom"), QString("9"));
        QCOMPARE(crmtest::count(t, "SELECT COUNT(*) FROM Comision"), 2);

        clickRow(*w, "LVCom", "T");
        QCOMPARE(text(*w, "TxtMax"), QString("10"));
        typeInto(*w, "TxtMax", "12");
        toolKey(*w, "Salvare");
        QCOMPARE(treeColumn(*w, "LVCom", 2), (QStringList{"20", "12"}));

        clickRow(*w, "LVCom", "I");
        toolKey(*w, "Stergere");
        QCOMPARE(p.shown.back().text, QString("Sigur doriti stergerea inregistrarii?:"));
        QCOMPARE(treeColumn(*w, "LVCom", 0), (QStringList{"I", "T"}));
        QCOMPARE(text(*w, "TxtTip"), QString());
        clickRow(*w, "LVCom", "I");
        p.answers.push_back(ui::Answer::Yes);
        toolKey(*w, "Stergere");
        QCOMPARE(treeColumn(*w, "LVCom", 0), QStringList{"T"});

        QCOMPARE(testsupport::unnamedControls(*w), QStringList());
        QCOMPARE(testsupport::tooLarge(*w), QString());
    }

    // The invoice-based window through its launcher: the agent's invoices all ticked, one
    // unticked, "OK" marks the others by their keys and sends the agent's "CM".
    void invoiceWindowThroughItsLauncher()
    {
        TestDb t;
        prepare(t);
        ScriptedPrompter p;
        Reports reports;
        kavro::registerWindows();
        QStringList unnamed;
        QString large;
        p.modalHandlers.push_back([&](QDialog& d) {
            auto& w = static_cast<frmComision&>(d);
            testsupport::pickItem(w.findChild<QComboBox*>("CmbAgent"), "    3 - Pop Ion");
            if (treeColumn(w, "LVFacturi", 2) != QStringList{"2", "1", "1"}) qWarning("listed wrong");
            clickRow(w, "LVFacturi", "10.03.2026");
            if (treeColumn(w, "LVPlati", 4) != QStringList{"600", "450"}) qWarning("payments wrong");
            clickTick(w, "LVFacturi", "11.03.2026", "A");
            unnamed = testsupport::unnamedControls(w) + testsupport::numberedColumns(w);
            large = testsupport::tooLarge(w);
            click(w, "CmdOK");
            return d.result();
        });
        QVERIFY(launchers::open("frmComision", nullptr));
        QCOMPARE(p.modals, QStringList{"frmComision"});
        QCOMPARE(unnamed, QStringList());
        QCOMPARE(large, QString());
        db::Query q(t.fixture(), "SELECT ex_fin, nr_doc, comis FROM RFacturi ORDER BY ex_fin, nr_doc");
        q.exec();
        QStringList marks;
        while (q.next()) marks << q.text(0).trimmed() + "/" + q.text(1).trimmed() + "=" + q.text(2);
        QCOMPARE(marks, (QStringList{"2025/1=1", "2026/1=1", "2026/2=0"}));
        QCOMPARE(int(reports.sent.size()), 1);
        const auto& cm = reports.sent[0].as<commissions::CommissionRequest>();
        QCOMPARE(cm.code(), QString("CM"));
        QCOMPARE(cm.agent, 3);
        QCOMPARE(cm.agentUser, QString("POP"));
    }
};

QTEST_MAIN(TstComisionWindows)
#include "tst_comisionwindows.moc"
