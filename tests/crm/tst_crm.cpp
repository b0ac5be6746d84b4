// The CRM hub: rights by access code, launchers, and the views with their date windows, marks,
// filters, sorting and the "to invoice" ticks, on the engine under test.

#include "CrmFixture.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "crm/ContactRules.h"
#include "crm/CrmViews.h"
#include "crm/PartyPicker.h"
#include "crm/frmCRM.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"
#include "platform/SettingsStore.h"
#include "shell/Launchers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <set>

using namespace crmtest;
using testsupport::TestDb;
using crm::views::ViewModel;

namespace {

// Read once, before main runs, so that the dates order() writes by default and the texts day()
// builds count from the same day throughout a run.
const QDate kToday = QDate::currentDate();

// Gives a date in the text form the hub shows. A period box for 3 days is therefore expected as
// day(-3) + " - " + day(3).
QString day(int offset)
{
    return kToday.addDays(offset).toString("dd.MM.yyyy");
}

// Inserts one row; columns are test constants.
void insert(TestDb& t, const QString& table, const QVariantMap& values)
{
    // QVariantMap keeps its keys sorted, and keys() and the value loop walk it in that same order,
    // so column names and bound values stay paired however the caller lists them. For {societate:
    // S1, client: 1} the text is "(client, societate) VALUES (?, ?)", and "1" is bound at 0, then
    // "S1" at 1. Names go into the SQL text, values are bound.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    db::Query q(t.fixture(), QString("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, values.keys().join(", "), marks.join(", ")));
    // Bind positions count from 0.
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    q.run();
}

// The defaults give a firm of type F in company S1 and the year kYear. Tests pass another year or
// company to make a row that must stay out of a list, or one that an order of that other year or
// company can belong to. With table "RProspecti" the same columns make a prospect.
void client(TestDb& t, const QString& code, const QString& name, const QString& agent,
            const QString& year = kYear, const QString& company = "S1", const QString& type = "F",
            const QString& table = "RClienti")
{
    insert(t, table, {{"societate", company}, {"ex_fin", year}, {"client", code}, {"denumire", name},
                      {"agent", agent}, {"tip_client", type}});
}

// An order of client "1" (or `values["client"]`); the caller's values win.
void order(TestDb& t, int nr, const QString& name, QVariantMap values)
{
    // An order has no deadline, execution mark or invoice mark unless the caller gives one, so a
    // test names precisely the columns that should bring the order into a list or keep it out.
    QVariantMap row = {{"societate", "S1"}, {"ex_fin", kYear}, {"client", "1"}, {"data_com", kToday},
                       {"nr_com", nr},      {"denumire", name}, {"culori", ""},  {"diverse", ""}};
    // Assigning by key replaces a default instead of adding a second column, so {"client", "2"}
    // moves the order to client 2, and a new key such as "termen" simply joins the row.
    for (auto it = values.cbegin(); it != values.cend(); ++it) row[it.key()] = it.value();
    insert(t, "Comenzi", row);
}

// Loads the hub. What the user's rights grey, and the message that says so, are
// rightsByAccessCode's matter: here that message is set aside.
void loadHub(frmCRM& w, ScriptedPrompter& p)
{
    // The message appears while the form loads, so the filtering must come after this call. It
    // removes only a text with both the opening and the inner phrase. Another message raised by
    // loading stays in p.shown, and the tests that later expect that list to be empty still fail
    // on it.
    w.Form_Load();
    std::erase_if(p.shown, [](const ScriptedPrompter::Shown& m) {
        return m.text.startsWith("Utilizatorul ") && m.text.contains("nu poate folosi in aceasta fereastra");
    });
}

// The shop of CrmFixture, worked in by ION, whose mark 7 is of type `type`.
void prepareForIon(TestDb& t, const QString& type)
{
    // The user is set after the shop is prepared and before the caller creates the hub, so the
    // form loads with ION's rights, settings and marks.
    prepare(t, type);
    Module1::Utilizator_curent = QStringLiteral("ION");
}

void setDays(TestDb& t, const QString& user, int days)
{
    // Changes an existing settings row and creates none, so a user without one is left without
    // one. The number is the half width of the date windows: 2 means from two days ago to two days
    // ahead.
    db::Query(t.fixture(), "UPDATE RSetari SET zile_term=? WHERE utiliz=?").exec({days, user});
}

QTableView* list(frmCRM& w, const char* name)
{
    // Returns null for an unknown name, and the helpers below use the result unchecked, so the
    // name must match the list's object name exactly.
    return w.findChild<QTableView*>(name);
}

ViewModel* model(frmCRM& w, const char* name)
{
    // The cast needs the list's model to be a ViewModel itself. A proxy model set between list and
    // data would make it null.
    return qobject_cast<ViewModel*>(list(w, name)->model());
}

QStringList texts(frmCRM& w, const char* name, int column)
{
    // The texts come in the list's present row order, so comparing them checks filtering and
    // sorting at once.
    return model(w, name)->columnTexts(column);
}

QStringList headers(frmCRM& w, const char* name)
{
    QStringList out;
    ViewModel* m = model(w, name);
    // Captions are read by column number, the same numbers texts() and the ColumnClick methods
    // take.
    for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

QList<bool> ticks(frmCRM& w, const char* name)
{
    ViewModel* m = model(w, name);
    m->columnTexts(0);
    QList<bool> out;
    // A row without a check state gives an empty variant, which converts to 0 and so counts as
    // unticked.
    for (int r = 0; r < m->rowCount(); ++r) out << (m->data(m->index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked);
    return out;
}

// The row number is a position in the present sort order, not an order number. After a column
// click the same number may mean another order.
void tick(frmCRM& w, const char* name, int row, bool on)
{
    ViewModel* m = model(w, name);
    // The change goes through the check state role, as a user's click in the view would. A refused
    // change fails the test, but QVERIFY returns from this helper alone and the calling test runs
    // on.
    QVERIFY(m->setData(m->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

void press(frmCRM& w, const char* button)
{
    // click() does nothing on a disabled button and reports nothing either. A test that presses a
    // greyed button therefore sees no effect, not a failure here.
    QPushButton* b = w.findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    b->click();
}

bool frameShown(frmCRM& w, const char* frame)
{
    // isHidden() looks at the frame's own state. isVisible() would also need the hub itself to be
    // on screen, and most tests here never show it.
    return !w.findChild<QFrame*>(frame)->isHidden();
}

QString stored(TestDb& t, const QString& sql, std::initializer_list<QVariant> values)
{
    db::Query q(t.fixture(), sql);
    return q.exec(values).next() ? q.text(0).trimmed() : QStringLiteral("<none>");
}

// A column may cut a longer text, never a shorter one.
constexpr int kReadableColumn = 280;

// A shop whose names (as long as the columns allow), notes and amounts are as wide as real ones,
// so every list and box has something wide to show. Client 1 has documents; the clients and
// prospects are a year old.
void showcase(TestDb& t)
{
    // The supervisor type lets the windows list the rows whatever agent they carry. All the rows
    // below are dated within a few days of today, so the lists have something to measure.
    prepare(t, "S");
    QSqlDatabase f = t.fixture();
    const QDate today = QDate::currentDate();
    db::Query(f, "UPDATE RAgenti SET nume=?, prenume=? WHERE agent=7").exec({"Popescu-Constantinescu", "Ion Alexandru"});
    // Thirty days on either side of today take in all the deadlines below, which lie one to three
    // days ahead. The two dates span the present calendar year.
    db::Query(f, "UPDATE RSetari SET zile_term=30, data_inc=?, data_sf=? WHERE utiliz='ADMIN'")
        .exec({QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)});
    // One prepared statement run twice. Both contact types used by the contacts below must exist
    // with their long names.
    db::Query type(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)");
    type.exec({"TEL", "Telefon"});
    type.exec({"VIZ", "Vizita la sediul clientului"});
    for (const QString table : {"RClienti", "RProspecti"})
        for (int i = 1; i <= 3; ++i)
            insert(t, table, {{"societate", "S1"}, {"ex_fin", kYear}, {"client", QString::number(i)},
                              {"denumire", QString("Firma %1 Productie, Comert si Publicitate").arg(i)},
                              {"agent", "7"}, {"tip_client", "F"}, {"data_eliberarii", today.addYears(-1)}});
    for (int i = 1; i <= 3; ++i) {
        // Next contact dates run from tomorrow to three days ahead and past ones from yesterday
        // back, so both date columns are filled. The six-digit offer and order numbers are there
        // for their width.
        insert(t, "RContacte", {{"societate", "S1"}, {"ex_fin", kYear}, {"agent", "7"}, {"client", "1"},
                                {"data_crt", today.addDays(-i)}, {"nr_crt", i}, {"contact_crt", "TEL"},
                                {"obs1", "Discutie despre oferta de afise si pliante color"},
                                {"data_urm", today.addDays(i)}, {"contact_urm", "VIZ"},
                                {"obs2", "Revenire cu mostre de hartie lucioasa"}, {"of_nr", 100000 + i},
                                {"of_data", today}, {"com_nr", 200000 + i}, {"com_data", today}});
        insert(t, "RContacte_prospecti", {{"societate", "S1"}, {"ex_fin", kYear}, {"agent", 7}, {"client", "1"},
                                          {"data_crt", today.addDays(-i)}, {"nr_crt", i}, {"contact_crt", "TEL"},
                                          {"obs1", "Prima discutie despre campania de toamna"},
                                          {"data_urm", today.addDays(i)}, {"contact_urm", "VIZ"}});
        // The execution mark without an invoice mark puts these orders among the finished,
        // uninvoiced ones, while their deadlines put them among the order deadlines. One set of
        // rows fills three of the hub's lists.
        order(t, 100000 + i, "Afise A2 color pe hartie lucioasa 150 g",
              {{"termen", today.addDays(i)}, {"pret_com", 123456.78}, {"validare_exe", "1"}});
        // The amounts add up: 1234567.89 + 234567.89 = 1469135.78. Each payment below is for that
        // same total, so the client statement has an invoice and a payment to show for each of the
        // three days.
        insert(t, "RFacturi", {{"societate", "S1"}, {"ex_fin", kYear}, {"data_doc", today.addDays(-i)},
                               {"serie_doc", "PEST"}, {"nr_doc", QString::number(1000000 + i)}, {"client", "1"},
                               {"valoare", 1234567.89}, {"valoare_tva", 234567.89}, {"total", 1469135.78},
                               {"data_scad", today.addDays(i)}, {"agent", "7"}});
        insert(t, "RPlati", {{"societate", "S1"}, {"ex_fin", kYear}, {"tip", "OP"}, {"data_doc", today.addDays(-i)},
                             {"serie_doc", "PLAT"}, {"nr_doc", QString::number(5000000 + i)}, {"valoare", 1469135.78},
                             {"client", "1"}});
    }
}

// The window as its user opens it on the showcase, showing what the row names.
std::unique_ptr<QWidget> openShowing(const QString& which)
{
    // A name starting with "Cmd" is a hub button. The hub is loaded first, because the button's
    // handler works on the loaded form, and the button is then clicked to open its frame. Unlike
    // loadHub(), nothing is removed from the prompter, so a rights message would fail the layout
    // test.
    if (which.startsWith("Cmd")) {
        auto hub = std::make_unique<frmCRM>();
        hub->Form_Load();
        hub->findChild<QPushButton*>(which)->click();
        return hub;
    }
    // The prefix matches both contact windows, the clients' and the prospects', and the exact
    // comparison below tells them apart.
    if (which.startsWith("frmContacte")) {
        std::unique_ptr<crm::ContactsWindow> w;
        if (which == QLatin1String("frmContacte")) w = std::make_unique<frmContacte>();
        else w = std::make_unique<frmContacte_prospecti>();
        // The steps depend on each other: the form loads, a party is chosen in its picker, the
        // handler of that choice is called, and only then can row 0 of the contacts be selected.
        // The selection matters because the layout should be measured with a contact in hand, not
        // with an empty window.
        w->Form_Load();
        w->findChild<crm::PartyPicker*>("CmbClient")->choose("1");
        w->CmbClient_Click();
        w->findChild<QTableView*>("DGContacte")->selectRow(0);
        return w;
    }
    if (which == QLatin1String("frmIntalniriNefinalizate")) return std::make_unique<frmIntalniriNefinalizate>();
    if (which == QLatin1String("frmProspectiNefinalizati")) return std::make_unique<frmProspectiNefinalizati>();
    // The fallback for all names not matched above, so a new window in the layout table needs its
    // own branch before this line.
    return std::make_unique<frmSituatie_clienti>("S1", "1");
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. init() and cleanup() run around each row, not
// just each function. Every test builds its own TestDb, so none depends on rows left by another,
// while session variables and launchers are global and have to be reset between them.
class TstCrm : public QObject {
    Q_OBJECT
private slots:
    // Must come before any test, since the tests write settings, such as the printer names in
    // rightsByAccessCode, which should not reach the user's real folders.
    void initTestCase() { testsupport::isolateUserFolders(); }
    // The session lives in Module1's static variables and the launchers in a global table. Without
    // this reset a test would begin with the user, company or stub windows of the one before.
    void init()
    {
        Module1::resetSession();
        launchers::clear();
    }
    // Runs even when a test stops at a failed check. The stub launchers hold references to that
    // test's local variables, so they must not stay registered once it has returned.
    void cleanup() { launchers::clear(); }

    void rightsByAccessCode_data();
    void rightsByAccessCode();
    void launchers_data();
    void launchers();
    void mastersAndMenus();
    void oneWindowAndFreshOnReopen();

    void allocation();
    void allocationSortsByTextAndKeepsIt();
    void allocationListsEveryFirmToEveryHubRight_data();
    void allocationListsEveryFirmToEveryHubRight();
    void deadlineWindows_data();
    void deadlineWindows();
    void contactDeadlinesFollowTheClientsName();
    void marksDecideTheRows_data();
    void marksDecideTheRows();
    void oneMarkDecidesOfSeveral_data();
    void oneMarkDecidesOfSeveral();
    void userWithoutSettingsRowSeesNothing_data();
    void userWithoutSettingsRowSeesNothing();
    void shownValues();
    void contactPeriodBoxShowsTodayWhenLeft();
    void columnClickDirections();

    void finishedOrdersTicksReachOnlyTheirOwnOrder();
    void finishedOrdersFilters();
    void tickStoreIsAllOrNothing();

    void windowsReadOnACommonScreen_data();
    void windowsReadOnACommonScreen();
};

// ---- Rights and launchers ----

void TstCrm::rightsByAccessCode_data()
{
    // Each row names a login, its access code and the buttons that should be greyed. The lists
    // need no particular order, as the test sorts both sides.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("code");  // "<none>": no rights row
    QTest::addColumn<QStringList>("disabled");

    const QStringList agent = {"CmdProfitDetaliu", "CmdAgenti", "CmdGeneral", "CmdComision", "CmdFurnizori",
                               "CmdUrmFacturi"};
    const QStringList invoicing = {"CmdProfitDetaliu", "CmdAgenti", "CmdGeneral", "CmdComision", "CmdProspecti",
                                   "CmdClienti", "CmdContacte", "CmdOferte", "CmdComenzi"};
    // The least right greys whatever either restricted code greys. The two lists share four
    // buttons, so the union is the agent's six plus five from the invoicing list, eleven in all.
    // It applies to codes the hub gives no wider right, and to a login with no rights row.
    QStringList least = agent;
    for (const QString& b : invoicing)
        if (!least.contains(b)) least << b;

    QTest::newRow("supervisor") << "ION" << "S" << QStringList();
    QTest::newRow("agent") << "ION" << "A" << agent;
    QTest::newRow("invoicing") << "ION" << "F" << invoicing;
    // The codes are compared by case: "s" must end with the least rights, not the supervisor's.
    QTest::newRow("lower-case s is not S") << "ION" << "s" << least;
    QTest::newRow("designer") << "ION" << "D" << least;
    QTest::newRow("production") << "ION" << "P" << least;
    QTest::newRow("no rights row") << "ION" << "<none>" << least;
    // The one login that keeps all buttons without a rights row. The same missing row leaves ION
    // with the least rights.
    QTest::newRow("administrator without row") << "ADMIN" << "<none>" << QStringList();
}

void TstCrm::rightsByAccessCode()
{
    QFETCH(QString, user);
    QFETCH(QString, code);
    QFETCH(QStringList, disabled);
    TestDb t;
    prepare(t);
    // A missing rights row and an unknown code are different cases with different messages, so the
    // row is deleted outright instead of being given an empty code.
    if (code != "<none>") t.addRights(user, code);
    else db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz=?").exec({user});
    // The printers must be stored before the form loads, because loading is what copies them into
    // the session variables checked below.
    settings::write("ImprimP", "Laser portret");
    settings::write("ImprimL", "Laser vedere");
    Module1::Utilizator_curent = user;
    // The order of these locals matters in all the tests: they are destroyed in reverse, so the
    // hub goes first, then the prompter, then the database it reads from.
    ScriptedPrompter p;
    frmCRM w;
    w.Form_Load();

    QCOMPARE(Module1::Forma_curenta, QStringLiteral("CRM"));
    QCOMPARE(Module1::Acces_utilizator, code == "<none>" ? QString() : code);
    QCOMPARE(Module1::Imprimanta_portret, QStringLiteral("Laser portret"));
    QCOMPARE(Module1::Imprimanta_vedere, QStringLiteral("Laser vedere"));
    QStringList off;
    // Takes the buttons whose names start with "Cmd" but not "CmdSf", the ones that close a frame.
    // The count below guards the list: a button added to or removed from the hub fails here until
    // someone decides which rights should grey it.
    const QList<QPushButton*> buttons = w.findChildren<QPushButton*>(QRegularExpression("^Cmd(?!Sf)"));
    QCOMPARE(buttons.size(), 29);
    for (QPushButton* b : buttons)
        if (!b->isEnabled()) off << b->objectName();
    // findChildren follows the order of the widget tree, not that of the expected lists, so both
    // are sorted before the comparison.
    off.sort();
    disabled.sort();
    QCOMPARE(off, disabled);
    // One message names the greyed buttons, and only those.
    if (disabled.isEmpty()) {
        QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    } else {
        QCOMPARE(p.shown.size(), size_t(1));
        const QString told = p.shown[0].text;
        QVERIFY2(told.startsWith(code == "<none>" ? "Utilizatorul ION nu are drepturi atribuite"
                                                  : "Utilizatorul ION are drepturile \"" + code),
                 qPrintable(told));
        // The comparison works both ways: a greyed button must be named and an enabled one must
        // not. Searching for the caption within quotes keeps a short caption from matching inside
        // a longer one, and trimming drops blanks that captions may carry for layout.
        for (QPushButton* b : buttons)
            QVERIFY2(told.contains('"' + b->text().trimmed() + '"') == !b->isEnabled(), qPrintable(b->text()));
    }
    // None of the frames may be open after loading. They appear only when their buttons are
    // pressed.
    for (const char* frame : {"FrameAlocare", "FrameContacte", "FrameComenzi", "FrameFacturi", "FrameStadiuCom",
                              "FrameComNefact"})
        QVERIFY(!frameShown(w, frame));
}

void TstCrm::launchers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");

    // These buttons are tried with the supervisor's code, and each leads to one fixed window.
    const QList<std::pair<const char*, const char*>> plain = {
        {"CmdProspecti", "frmProspecti"},
        {"CmdContacteProspecti", "frmContacte_prospecti"},
        {"CmdClienti", "frmClienti"},
        {"CmdContacte", "frmContacte"},
        {"CmdOferte", "frmOferte"},
        {"CmdComenzi", "frmComenzi"},
        {"CmdUrmComenzi", "frmUrmComenzi"},
        {"CmdFacturare", "frmFacturare"},
        {"CmdUrmFacturi", "frmUrmFacturi"},
        {"CmdComision", "frmComision_comenzi"},
        {"CmdRapClienti", "formRap_Clienti"},
        {"CmdIstoric", "formRap_Contacte"},
        {"CmdActivitate", "formRap_Agenti"},
        {"CmdProfitDetaliu", "formRap_Profit_lunar"},
        {"CmdFactNeicasate", "frmFactNeincasate"},
        {"CmdIntalniriNefinalizate", "frmIntalniriNefinalizate"},
        {"CmdProspectiNefinalizati", "frmProspectiNefinalizati"},
        {"CmdSituatieClient", "frmSituatie_clienti"},
    };
    for (const auto& [button, window] : plain) QTest::newRow(button) << "S" << button << window;
    // The profit button is the one here whose window depends on the code: S opens formRap_Profit1,
    // while A and F open formRap_Profit.
    QTest::newRow("profit, supervisor") << "S" << "CmdProfit" << "formRap_Profit1";
    QTest::newRow("profit, agent") << "A" << "CmdProfit" << "formRap_Profit";
    QTest::newRow("profit, invoicing") << "F" << "CmdProfit" << "formRap_Profit";
}

void TstCrm::launchers()
{
    QFETCH(QString, code);
    QFETCH(QString, button);
    QFETCH(QString, window);
    TestDb t;
    prepare(t);
    t.addRights("ION", code);
    Module1::Utilizator_curent = "ION";
    QStringList opened;
    QMap<QString, QString> stateSeen;  // what the opened window finds in the session
    // All the windows get a stub, not just the expected one, so a button wired to the wrong window
    // shows up by name in the comparison.
    const QStringList names = {"frmProspecti", "frmContacte_prospecti", "frmClienti", "frmContacte", "frmOferte",
                               "frmComenzi", "frmUrmComenzi", "frmFacturare", "frmUrmFacturi",
                               "frmComision_comenzi", "formRap_Clienti", "formRap_Contacte", "formRap_Agenti",
                               "formRap_Profit", "formRap_Profit1", "formRap_Profit_lunar", "frmFactNeincasate",
                               "frmIntalniriNefinalizate", "frmProspectiNefinalizati", "frmSituatie_clienti"};
    // The name is captured by value because the loop variable is gone when the stub runs. The two
    // result variables are captured by reference and belong to this test, which is safe only while
    // it runs.
    for (const QString& n : names)
        launchers::set(n, [&opened, &stateSeen, n](QWidget*) {
            opened << n;
            // The session is copied at the moment of opening, since that is the state the real
            // window would read.
            stateSeen["oferte"] = Module1::Apelant_oferte;
            stateSeen["comenzi"] = Module1::Apelant_comenzi;
            stateSeen["client"] = Module1::Client_curent;
        });
    // A client chosen earlier. It must still be there for the other windows, while the client
    // statement must find it blank, so that it does not open on a client left over from elsewhere.
    Module1::Client_curent = "42";
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    w.findChild<QPushButton*>(button)->setEnabled(true);  // the profit detail is the supervisor's alone
    press(w, qPrintable(button));
    // Comparing the whole list also catches a button that opens its window twice or opens a second
    // one.
    QCOMPARE(opened, QStringList{window});
    if (window == "frmOferte") QCOMPARE(stateSeen["oferte"], QStringLiteral("CRM"));
    if (window == "frmComenzi") QCOMPARE(stateSeen["comenzi"], QStringLiteral("CRM"));
    QCOMPARE(stateSeen["client"], window == "frmSituatie_clienti" ? QString() : QStringLiteral("42"));
    // Besides checking this press, it makes sure that the message compared at the end comes from
    // the second press alone.
    QVERIFY(p.shown.empty());
    // A window not there yet is said, never a button that does nothing.
    launchers::clear();
    press(w, qPrintable(button));
    QCOMPARE(p.texts(), QStringList{launchers::kNotAvailable});
}

void TstCrm::mastersAndMenus()
{
    TestDb t;
    prepare(t);
    t.addRights("ADMIN", "S");
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    // Counts visible top-level windows by object name. The windows are real here, not stubs,
    // because no launcher has been set for them.
    auto openCount = [](const QString& name) {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible()) ++n;
        return n;
    };
    for (const auto& [button, window] : {std::pair{"CmdGeneral", "frmGeneral"}, {"CmdAgenti", "frmAgenti"},
                                         {"CmdFurnizori", "frmFurnizori"}}) {
        press(w, button);
        press(w, button);  // brought forward, not a second one
        QCOMPARE(openCount(window), 1);
    }
    // The hub itself must stay open, as its menu is tried next.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible()) top->close();
    // No event loop runs inside the test, so windows waiting for deferred deletion would stay in
    // memory. This call deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    int settingsOpened = 0;
    // The stub also checks that the hub passes itself as the caller.
    launchers::set("frmCSetari", [&](QWidget* caller) {
        QCOMPARE(caller, &w);
        ++settingsOpened;
    });
    QAction* setari = w.findChild<QAction*>("Setari");
    // The trailing blanks belong to the menu text and are compared exactly.
    QCOMPARE(setari->text(), QStringLiteral("Setari     "));
    setari->trigger();
    QCOMPARE(settingsOpened, 1);
    w.findChild<QAction*>("Despre")->trigger();
    // The prompter keeps a list of the dialogs shown modally, so the test need not wait for a user
    // to close one.
    QCOMPARE(p.modals, QStringList{"frmDespre"});
}

void TstCrm::oneWindowAndFreshOnReopen()
{
    TestDb t;
    prepare(t);
    client(t, "1", "Alfa", "liber");
    ScriptedPrompter p;
    // QPointer turns null when the window is deleted, which is how the test can tell a real
    // deletion from mere hiding.
    QPointer<frmCRM> first = frmCRM::showSingle();
    QCOMPARE(frmCRM::showSingle(), first.data());
    press(*first, "CmdAlocare");
    QVERIFY(frameShown(*first, "FrameAlocare"));
    first->findChild<QAction*>("Iesire")->trigger();
    // Closing only schedules the deletion. Without this call the pointer would still be set on the
    // next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    frmCRM* again = frmCRM::showSingle();
    // The client in the database would fill the list if the button were pressed, so an empty list
    // and a hidden frame prove that nothing carried over from the first window.
    QVERIFY(!frameShown(*again, "FrameAlocare"));
    QCOMPARE(model(*again, "LVAlocare")->rowCount(), 0);
    // Closed and deleted here so that the single window does not outlive this test's database.
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Allocation ----

void TstCrm::allocation()
{
    // Four clients must be listed, in name order and not in the order of insertion. "Alt an"
    // belongs to another year and "Alta firma" to another company, and both must stay out. The
    // quote in "Delta O'Brien" would break a query that pasted names into its text.
    TestDb t;
    prepare(t);
    client(t, "2", "Beta", "7", kYear, "S1", "A");
    client(t, "1", "Alfa", "liber", kYear, "S1", "F");
    client(t, "10 ", "Gama", "9", kYear, "S1", "X");  // an agent without a mark, a code with a blank
    client(t, "9", "Delta O'Brien", "3", kYear, "S1", "");
    client(t, "5", "Alt an", "7", "2025");
    client(t, "6", "Alta firma", "7", kYear, "S2");
    client(t, "1", "Prospect Unu", "liber", kYear, "S1", "P", "RProspecti");
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);

    press(w, "CmdAlocare");
    QVERIFY(frameShown(w, "FrameAlocare"));
    QCOMPARE(w.findChild<QLabel*>("Label5")->text(), QStringLiteral("Alocare clienti"));
    QCOMPARE(headers(w, "LVAlocare"),
             (QStringList{"Firma", "Stare/Tip", "Agent", "Marca", "Cod client"}));
    QCOMPARE(texts(w, "LVAlocare", 0), (QStringList{"Alfa", "Beta", "Delta O'Brien", "Gama"}));
    QCOMPARE(texts(w, "LVAlocare", 1), (QStringList{"Client final", "Agentie", "", ""}));
    // The agent column shows the person's name when the code has a mark: 7 gives "Popescu Ion".
    // Without one it shows what is stored, "liber" or "9", and the mark column stays blank.
    QCOMPARE(texts(w, "LVAlocare", 2), (QStringList{"liber", "Popescu Ion", "Barbu Ana", "9"}));
    QCOMPARE(texts(w, "LVAlocare", 3), (QStringList{"", "7", "3", ""}));
    // The code stored as "10 " is shown trimmed. The order follows the names: sorted by code, 10
    // would not come last as text.
    QCOMPARE(texts(w, "LVAlocare", 4), (QStringList{"1", "2", "9", "10"}));
    // Nothing in the test sets these two: the press fills the session's company and year from the
    // user's settings.
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
    QCOMPARE(Module1::Ex_fin_curent, kYear);

    // The same frame and list serve prospects too, so the title and the last caption must change
    // along with the rows.
    press(w, "CmdAlocareProspecti");
    QCOMPARE(w.findChild<QLabel*>("Label5")->text(), QStringLiteral("Alocare prospecti"));
    QCOMPARE(headers(w, "LVAlocare").last(), QStringLiteral("Cod prospect"));
    QCOMPARE(texts(w, "LVAlocare", 0), QStringList{"Prospect Unu"});
    QCOMPARE(texts(w, "LVAlocare", 1), QStringList{"Prospect"});

    press(w, "CmdSfAlocare");
    QVERIFY(!frameShown(w, "FrameAlocare"));
    QCOMPARE(model(w, "LVAlocare")->rowCount(), 1);  // hidden, not emptied
    // Added while the frame is closed. Four clients plus this one make the five expected after the
    // next press.
    client(t, "11", "Epsilon", "liber");
    press(w, "CmdAlocare");
    QCOMPARE(texts(w, "LVAlocare", 0).size(), 5);  // read anew
    QVERIFY(p.shown.empty());
}

void TstCrm::allocationSortsByTextAndKeepsIt()
{
    TestDb t;
    prepare(t);
    client(t, "9", "Alfa", "7");
    client(t, "10", "Beta", "3");
    client(t, "2", "Gama", "liber");
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdAlocare");
    // The list opens sorted by name, and the first click sorts upwards. As text "10" comes before
    // "2" and "2" before "9"; as numbers the order would be 2, 9, 10.
    w.LVAlocare_ColumnClick(4);
    QCOMPARE(texts(w, "LVAlocare", 4), (QStringList{"10", "2", "9"}));  // as text
    // The direction belongs to the list, not to a column: the second click sorts downwards
    // although this column was not clicked before. The marks 7, 3 and blank therefore come out
    // with the blank last.
    w.LVAlocare_ColumnClick(3);  // the direction goes on flipping
    QCOMPARE(texts(w, "LVAlocare", 3), (QStringList{"7", "3", ""}));
    press(w, "CmdAlocare");  // a new fill keeps the sort
    QCOMPARE(texts(w, "LVAlocare", 3), (QStringList{"7", "3", ""}));
}

void TstCrm::allocationListsEveryFirmToEveryHubRight_data()
{
    // The expected list is the same for all three rights. What varies is what a direct read of the
    // tables may return, given by the last column.
    QTest::addColumn<QString>("access");   // ION's right
    QTest::addColumn<QString>("ionType");  // the type of his mark 7
    QTest::addColumn<bool>("ownRows");     // a server shows him his own firms' rows alone
    QTest::newRow("an agent limited to his own") << "A" << "A" << true;
    QTest::newRow("the invoicing office with an agent's mark") << "F" << "A" << true;
    QTest::newRow("a supervisor") << "S" << "S" << false;
}

void TstCrm::allocationListsEveryFirmToEveryHubRight()
{
    // Who looks after which firm, as every user of the hub reads it, logged in as himself.
    QFETCH(QString, access);
    QFETCH(QString, ionType);
    QFETCH(bool, ownRows);
    TestDb t;
    prepareForIon(t, ionType);
    t.addUser("ION", "parola-ion");
    t.addRights("ION", access);
    client(t, "1", "Alfa", "7");
    client(t, "2", "Beta", "3", kYear, "S1", "A");
    client(t, "3", "Gama", "liber");
    client(t, "1", "Prospect Unu", "3", kYear, "S1", "P", "RProspecti");
    client(t, "2", "Prospect Doi", "7", kYear, "S1", "P", "RProspecti");
    // The rows go in on the fixture's connection first, and only then does ION log in, so the hub
    // reads with his own database rights and not with the fixture's.
    t.openSession("ION", "parola-ion");
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdAlocare");
    QCOMPARE(texts(w, "LVAlocare", 0), (QStringList{"Alfa", "Beta", "Gama"}));
    QCOMPARE(texts(w, "LVAlocare", 1), (QStringList{"Client final", "Agentie", "Client final"}));
    QCOMPARE(texts(w, "LVAlocare", 2), (QStringList{"Popescu Ion", "Barbu Ana", "liber"}));
    QCOMPARE(texts(w, "LVAlocare", 3), (QStringList{"7", "3", ""}));
    QCOMPARE(texts(w, "LVAlocare", 4), (QStringList{"1", "2", "3"}));
    press(w, "CmdAlocareProspecti");
    // In name order "Doi" precedes "Unu", although the codes run the other way round. Both firms
    // are listed although their marks differ, 7 and 3.
    QCOMPARE(texts(w, "LVAlocare", 0), (QStringList{"Prospect Doi", "Prospect Unu"}));
    QCOMPARE(texts(w, "LVAlocare", 2), (QStringList{"Popescu Ion", "Barbu Ana"}));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    // The rest of another agent's firm is still not his to read on a server.
    for (const char* table : {"RClienti", "RProspecti"}) {
        // This reads the tables directly on the session's connection, without the hub's own query,
        // so it shows what the database itself lets ION see.
        db::Query q(db::connection(), QString("SELECT client FROM %1 WHERE societate='S1' AND ex_fin=? ORDER BY client").arg(table));
        q.exec({kYear});
        QStringList read;
        while (q.next()) read << q.text(0).trimmed();
        // The limit is expected only on Postgres and only for a login whose marks are all an
        // agent's. Otherwise the full set comes back.
        const bool limited = ownRows && t.engine() == db::Engine::Postgres;
        const QStringList all = QString(table) == "RClienti" ? QStringList{"1", "2", "3"} : QStringList{"1", "2"};
        // ION has mark 7, which holds client 1 but prospect 2, so the two tables expect different
        // codes.
        const QStringList own = QString(table) == "RClienti" ? QStringList{"1"} : QStringList{"2"};
        QCOMPARE(read, limited ? own : all);
    }
}

// ---- Deadline and stage windows ----

void TstCrm::deadlineWindows_data()
{
    // The window takes in both its ends: with 2 days the rows at -2 and +2 are listed and those at
    // -3 and +3 are not. The latest date comes first. With -1 the start lies after the end, so
    // nothing can match.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("periodBox");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("listed");  // by label, in the list's order
    QTest::addColumn<QList<bool>>("ticked");

    // Rows dated at -3, -2, -1 (of the year before), 0, +2, +3 days from today.
    QTest::newRow("orders, 2 days") << "CmdTermCom" << "LVComenzi" << "TxtDataCom" << 2
                                    << QStringList{"+2", "0", "-1 vechi", "-2"}
                                    << QList<bool>{false, true, false, false};
    QTest::newRow("orders, 0 days") << "CmdTermCom" << "LVComenzi" << "TxtDataCom" << 0 << QStringList{"0"}
                                    << QList<bool>{true};
    QTest::newRow("orders, negative") << "CmdTermCom" << "LVComenzi" << "TxtDataCom" << -1 << QStringList{}
                                      << QList<bool>{};
    // Contacts list the present year alone, so the row of the year before at -1 is missing here,
    // though orders and invoices do list theirs.
    QTest::newRow("contacts, 2 days") << "CmdTermCon" << "LVContacte" << "TxtDataCon" << 2
                                      << QStringList{"+2", "0", "-2"} << QList<bool>{false, true, false};
    QTest::newRow("contacts, 0 days") << "CmdTermCon" << "LVContacte" << "TxtDataCon" << 0 << QStringList{"0"}
                                      << QList<bool>{true};
    QTest::newRow("invoices, 2 days") << "CmdTermFact" << "LVFacturi" << "TxtDataFact" << 2
                                      << QStringList{"+2", "0", "-1 vechi", "-2"}
                                      << QList<bool>{false, true, false, false};
    QTest::newRow("invoices, negative") << "CmdTermFact" << "LVFacturi" << "TxtDataFact" << -1 << QStringList{}
                                        << QList<bool>{};
    // In the deadline lists the tick marks the row due today. In the stage list it marks a
    // finished order, and none of these is finished, so all are unticked.
    QTest::newRow("order stage, 2 days") << "CmdStadiuCom" << "LVStadiuCom" << "TxtDataStadiuCom" << 2
                                         << QStringList{"+2", "0", "-1 vechi", "-2"}
                                         << QList<bool>{false, false, false, false};
}

void TstCrm::deadlineWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, listName);
    QFETCH(QString, periodBox);
    QFETCH(int, days);
    QFETCH(QStringList, listed);
    QFETCH(QList<bool>, ticked);
    TestDb t;
    prepareForIon(t, "S");
    setDays(t, "ION", days);
    // The client exists in each year and company the rows below use. A row is then left out
    // because of its date, year or company, not because its client is missing.
    client(t, "1", "Firma", "7");
    client(t, "1", "Firma", "7", "2025");
    client(t, "1", "Alta firma", "7", kYear, "S2");
    struct Dated {
        int offset;
        QString year;
        QString company;
        QString label;
    };
    // The labels are what the test compares. The S2 row is dated today, inside any window that is
    // not negative, so only its company can keep it out.
    const QList<Dated> rows = {{-3, kYear, "S1", "-3"}, {-2, kYear, "S1", "-2"}, {-1, "2025", "S1", "-1 vechi"},
                               {0, kYear, "S1", "0"},   {2, kYear, "S1", "+2"},  {3, kYear, "S1", "+3"},
                               {0, kYear, "S2", "alta firma"}};
    int serial = 0;
    int labelColumn = 0;
    for (const Dated& r : rows) {
        const QDate d = kToday.addDays(r.offset);
        ++serial;
        // The label goes into a column the list shows, which differs by table: the order's name,
        // the contact's next notes or the invoice number. labelColumn remembers where to read it
        // back.
        if (button == "CmdTermCom") {
            // The order date lies outside every window: only the deadline counts here.
            order(t, serial, r.label, {{"ex_fin", r.year}, {"societate", r.company}, {"termen", d},
                                       {"data_com", kToday.addDays(-40 - serial)}});
            labelColumn = 4;
        } else if (button == "CmdStadiuCom") {
            // The deadline lies inside every window: only the order date counts here.
            order(t, serial, r.label, {{"ex_fin", r.year}, {"societate", r.company}, {"data_com", d},
                                       {"termen", kToday}});
            labelColumn = 2;
        } else if (button == "CmdTermCon") {
            // The contact day, 30 days back, lies outside the windows, so only the next date can
            // bring the row in. The invoice date below is set back for the same reason.
            insert(t, "RContacte", {{"societate", r.company}, {"ex_fin", r.year}, {"agent", "7"}, {"client", "1"},
                                    {"data_crt", kToday.addDays(-30)}, {"nr_crt", serial}, {"data_urm", d},
                                    {"obs2", r.label}});
            labelColumn = 2;
        } else {
            insert(t, "RFacturi", {{"societate", r.company}, {"ex_fin", r.year}, {"data_doc", kToday.addDays(-30)},
                                   {"serie_doc", "F"}, {"nr_doc", r.label}, {"client", "1"}, {"data_scad", d}});
            labelColumn = 4;
        }
    }
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, qPrintable(button));
    const QByteArray name = listName.toLatin1();
    QCOMPARE(texts(w, name.constData(), labelColumn), listed);
    QCOMPARE(ticks(w, name.constData()), ticked);
    // For 2 days the box reads from day(-2) to day(2). For -1 it reads from day(1) to day(-1), the
    // reversed period shown as it is.
    QCOMPARE(w.findChild<QLineEdit*>(periodBox)->text(), day(-days) + " - " + day(days));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
    QVERIFY(p.shown.empty());
}

// The contact deadlines list by the client's name each contact keeps: a new contact, the contacts
// of a prospect that became a client, and a renamed client's contacts, which move to the new
// name's place.
void TstCrm::contactDeadlinesFollowTheClientsName()
{
    TestDb t;
    prepareForIon(t, "S");
    // Five days on either side take in all the next dates below, from yesterday to three days
    // ahead, so only the sorting is under test.
    setDays(t, "ION", 5);
    client(t, "1", "Alfa", "7");
    client(t, "2", "Gama", "7");
    client(t, "3", "Beta", "7");
    QSqlDatabase f = t.fixture();
    // Goes through the program's own insert and not the helper above, because that is the code
    // which must put the client's name into the new contact. The same text serves as both notes,
    // so column 2 can identify the row.
    auto contact = [&](const QString& code, int next, const QString& notes) {
        crm::contacts::ContactTexts c;
        c.day = day(-10);
        c.type = "TEL";
        c.notes = notes;
        c.nextDay = day(next);
        c.nextNotes = notes;
        crm::contacts::insertContact(f, crm::contacts::Party::Client, {"S1", kYear, "7", code}, c);
    };
    contact("1", -1, "alfa, ieri");
    contact("2", 0, "gama");
    contact("1", 1, "alfa, maine");
    contact("3", 2, "beta");
    client(t, "1", "Delta", "7", kYear, "S1", "F", "RProspecti");
    insert(t, "RContacte_prospecti", {{"societate", "S1"}, {"ex_fin", kYear}, {"agent", 7}, {"client", "1"},
                                      {"data_crt", kToday.addDays(-3)}, {"nr_crt", 1}, {"contact_crt", "TEL"},
                                      {"obs1", "delta"}, {"data_urm", kToday.addDays(3)}, {"obs2", "delta"}});
    const crm::Scope scope{"S1", kYear};
    // The prospect has code 1, the same as the client Alfa. After the conversion its contact must
    // appear under Delta and not among Alfa's.
    crm::convertProspect(f, scope, "1", {{"denumire", "Delta"}, {"domeniu", "AUTO"}, {"agent", "7"}});
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdTermCon");
    // Sorted by name, not by code or date: by code Gama, client 2, would come before Beta, client
    // 3.
    QCOMPARE(texts(w, "LVContacte", 1), (QStringList{"Alfa", "Alfa", "Beta", "Delta", "Gama"}));
    // Within a name, the latest next date first.
    QCOMPARE(texts(w, "LVContacte", 2), (QStringList{"alfa, maine", "alfa, ieri", "beta", "delta", "gama"}));

    // The record is kept twice: the changed copy is what to store, and the loaded one tells the
    // update what the record held before. Both are needed, so the loaded record must not be edited
    // in place.
    const values::Record loaded = *crm::loadRecord(f, crm::Kind::Client, scope, "1");
    values::Record renamed = loaded;
    renamed["denumire"] = "Zeta";
    crm::updateRecord(f, crm::Kind::Client, scope, "1", renamed, loaded, kToday);
    // The button reads the list again. Alfa's two contacts move from the top to the bottom as Zeta
    // and keep their own order, tomorrow's before yesterday's.
    press(w, "CmdTermCon");
    QCOMPARE(texts(w, "LVContacte", 1), (QStringList{"Beta", "Delta", "Gama", "Zeta", "Zeta"}));
    QCOMPARE(texts(w, "LVContacte", 2), (QStringList{"beta", "delta", "gama", "alfa, maine", "alfa, ieri"}));
    QVERIFY(p.shown.empty());
}

void TstCrm::marksDecideTheRows_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("ionType");
    QTest::addColumn<QStringList>("extraMarks");  // "agent:type" marks of ION besides agent 7
    QTest::addColumn<QStringList>("listed");

    // Written in sorted order, because the test sorts what it reads before comparing.
    const QStringList all = {"agent 4", "agent 7", "libera"};
    QTest::newRow("agent sees his own clients") << "ION" << "A" << QStringList{} << QStringList{"agent 7"};
    QTest::newRow("two agent marks see both") << "ION" << "A" << QStringList{"4:A"}
                                              << QStringList{"agent 4", "agent 7"};
    QTest::newRow("supervisor sees all") << "ION" << "S" << QStringList{} << all;
    // Two marks of one login could each match an order and list it twice. The comparison is by
    // whole list, so a repeated row would fail it.
    QTest::newRow("two supervisor marks: each row once") << "ION" << "S" << QStringList{"8:S"} << all;
    QTest::newRow("agent and supervisor marks: each row once") << "ION" << "A" << QStringList{"8:S"} << all;
    // ADMIN has no mark in this shop, and without a mark no order is listed.
    QTest::newRow("no mark sees nothing") << "ADMIN" << "A" << QStringList{} << QStringList{};
}

void TstCrm::marksDecideTheRows()
{
    QFETCH(QString, user);
    QFETCH(QString, ionType);
    QFETCH(QStringList, extraMarks);
    QFETCH(QStringList, listed);
    TestDb t;
    prepare(t, ionType);
    // Splits "4:A" into agent 4 and type A, and gives ION that mark besides his mark 7.
    for (const QString& m : extraMarks)
        insert(t, "RAgenti", {{"societate", "S1"}, {"ex_fin", kYear}, {"agent", m.section(':', 0, 0).toInt()},
                              {"nume", "N"}, {"prenume", "P"}, {"utiliz", "ION"}, {"tip_agent", m.section(':', 1)}});
    client(t, "1", "C1", "7");
    client(t, "2", "C2", "4");
    client(t, "3", "C3", "liber");
    // All three orders are due today, so the date window cannot hide any of them and only the
    // marks decide. Each belongs to a client with a different agent: 7, 4 and none.
    order(t, 1, "agent 7", {{"client", "1"}, {"termen", kToday}});
    order(t, 2, "agent 4", {{"client", "2"}, {"termen", kToday}, {"data_com", kToday.addDays(-1)}});
    order(t, 3, "libera", {{"client", "3"}, {"termen", kToday}, {"data_com", kToday.addDays(-2)}});
    Module1::Utilizator_curent = user;
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdTermCom");
    QStringList got = texts(w, "LVComenzi", 4);
    got.sort();
    QCOMPARE(got, listed);
}

void TstCrm::userWithoutSettingsRowSeesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("listName");
    QTest::newRow("allocation") << "CmdAlocare" << "LVAlocare";
    QTest::newRow("orders") << "CmdTermCom" << "LVComenzi";
    QTest::newRow("contacts") << "CmdTermCon" << "LVContacte";
    QTest::newRow("invoices") << "CmdTermFact" << "LVFacturi";
    QTest::newRow("stages") << "CmdStadiuCom" << "LVStadiuCom";
    QTest::newRow("finished") << "CmdComenziTerminate" << "LVComNefact";
}

void TstCrm::userWithoutSettingsRowSeesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, listName);
    TestDb t;
    prepare(t, "S");
    // The client, and an order that is both due today and finished, would show in the allocation
    // and order lists if a company and year were still in force.
    client(t, "1", "Firma", "7");
    order(t, 1, "comanda", {{"termen", kToday}, {"validare_exe", "1"}});
    Module1::Utilizator_curent = "ANA";  // a mark, but no settings row
    // Filled on purpose before loading. The press must blank both, since a window that kept the
    // earlier company would show its rows to a user with no settings.
    Module1::Societate_curenta = "S1";
    Module1::Ex_fin_curent = kYear;
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, qPrintable(button));
    QCOMPARE(model(w, listName.toLatin1().constData())->rowCount(), 0);
    QCOMPARE(Module1::Societate_curenta, QString());
    QCOMPARE(Module1::Ex_fin_curent, QString());
    QVERIFY(p.shown.empty());
}

void TstCrm::shownValues()
{
    TestDb t;
    prepareForIon(t, "S");
    setDays(t, "ION", 1);
    client(t, "1", "  Firma cu blancuri ", "7");
    // Stands for "no date" in the rows below, next to a real null in data_livrare. Both must be
    // shown blank.
    const QDate unset(1900, 1, 1);
    order(t, 1, "Afis", {{"termen", kToday}, {"pret_com", 1234.5}, {"validare_exe", "1"}, {"validare_com", "1"},
                         {"data_design_inc", unset}, {"data_prod_sf", unset}, {"data_livrare", QVariant()}});
    order(t, 2, "Flyer", {{"termen", kToday}, {"pret_com", 1000}, {"data_com", kToday.addDays(-1)}});
    // The invoice carries agent 4 while its client belongs to agent 7, so the agent column shows
    // which of the two it takes.
    insert(t, "RFacturi", {{"societate", "S1"}, {"ex_fin", kYear}, {"data_doc", kToday}, {"serie_doc", "F"},
                           {"nr_doc", "12"}, {"client", "1"}, {"data_scad", kToday}, {"total", 99.9},
                           {"agent", "4"}});
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);

    press(w, "CmdTermCom");
    QCOMPARE(headers(w, "LVComenzi"),
             (QStringList{"Termen", "Firma", "Data com.", "Nr. com.", "Comanda", "Pret com.", "Agent"}));
    QCOMPARE(texts(w, "LVComenzi", 1), (QStringList{"Firma cu blancuri", "Firma cu blancuri"}));
    // Amounts are shown without thousands marks or padded decimals: 1234.5 stays as it is, and
    // 1000 gets no decimal point.
    QCOMPARE(texts(w, "LVComenzi", 5), (QStringList{"1234.5", "1000"}));

    press(w, "CmdTermFact");
    QCOMPARE(texts(w, "LVFacturi", 5), QStringList{"99.9"});
    QCOMPARE(texts(w, "LVFacturi", 6), QStringList{"4"});  // the invoice's own agent

    press(w, "CmdStadiuCom");
    QCOMPARE(headers(w, "LVStadiuCom"), (QStringList{"Nr.com", "Data com.", "Comanda", "Termen", "Cda_ok", "Des_inc",
                                                     "Des_sf", "Des_ok", "Exe_inc", "Exe_sf", "Exe_ok", "Agent",
                                                     "Client"}));
    QCOMPARE(texts(w, "LVStadiuCom", 2), (QStringList{"Afis", "Flyer"}));  // finished first
    QCOMPARE(ticks(w, "LVStadiuCom"), (QList<bool>{true, false}));
    // The stage marks are shown as letters, D for an order that has the mark and N for one that
    // does not. Column 4 follows validare_com and column 10 validare_exe.
    QCOMPARE(texts(w, "LVStadiuCom", 4), (QStringList{"D", "N"}));
    QCOMPARE(texts(w, "LVStadiuCom", 10), (QStringList{"D", "N"}));
    QCOMPARE(texts(w, "LVStadiuCom", 5).first(), QString());  // an older database's "no date"

    press(w, "CmdComenziTerminate");
    QCOMPARE(headers(w, "LVComNefact"), (QStringList{"Nr.com.", "Data com.", "Comanda", "Termen", "Firma",
                                                     "Data exec.", "Data livrare", "Agent"}));
    // Only "Afis" has the execution mark, so one row is expected and "Flyer" stays out.
    QCOMPARE(texts(w, "LVComNefact", 3), QStringList{day(0)});
    QCOMPARE(texts(w, "LVComNefact", 5), QStringList{""});  // unset dates blank here
    QCOMPARE(texts(w, "LVComNefact", 6), QStringList{""});
    QVERIFY(p.shown.empty());
}

void TstCrm::contactPeriodBoxShowsTodayWhenLeft()
{
    TestDb t;
    prepare(t, "S");
    setDays(t, "ADMIN", 3);
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdTermCon");
    auto* box = w.findChild<QLineEdit*>("TxtDataCon");
    QCOMPARE(box->text(), day(-3) + " - " + day(3));
    // The event is sent straight to the box, so the hub need not be shown or hold the keyboard
    // focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
    QCOMPARE(box->text(), day(0));
    // The box now holds a single date, yet the press brings back the full three days either way:
    // the period comes from the user's settings, not from the text in the box.
    press(w, "CmdTermCon");
    QCOMPARE(box->text(), day(-3) + " - " + day(3));
}

void TstCrm::columnClickDirections()
{
    TestDb t;
    prepareForIon(t, "S");
    setDays(t, "ION", 2);
    client(t, "1", "Firma", "7");
    // Names, numbers and dates run in different orders, so each sort gives a sequence of its own.
    // The third order is unfinished and also the oldest, which puts it last in the query's order.
    order(t, 1, "B", {{"data_com", kToday}, {"validare_exe", "1"}});
    order(t, 2, "A", {{"data_com", kToday.addDays(-1)}, {"validare_exe", "1"}});
    order(t, 3, "C", {{"data_com", kToday.addDays(-2)}});
    ScriptedPrompter p;
    frmCRM w;
    // The window must be on screen before the mouse click below, because the header needs real
    // section positions and sizes.
    w.show();
    loadHub(w, p);
    press(w, "CmdStadiuCom");
    QCOMPARE(texts(w, "LVStadiuCom", 2), (QStringList{"B", "A", "C"}));  // the query's order

    // A real click on the header of "Comanda".
    QHeaderView* header = list(w, "LVStadiuCom")->horizontalHeader();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The middle of section 2, counted from the left edge of the visible header. The click goes to
    // the header's viewport, the widget that receives the mouse events.
    const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(texts(w, "LVStadiuCom", 2), (QStringList{"A", "B", "C"}));
    // The handler called directly must continue from the real click: the same column now sorts
    // downwards. The next call, on column 0, turns upwards again and gives 1, 2, 3.
    w.LVStadiuCom_ColumnClick(2);
    QCOMPARE(texts(w, "LVStadiuCom", 2), (QStringList{"C", "B", "A"}));
    w.LVStadiuCom_ColumnClick(0);  // another column goes on in the first click's direction
    QCOMPARE(texts(w, "LVStadiuCom", 0), (QStringList{"1", "2", "3"}));
    w.close();
}

// ---- Finished, uninvoiced orders ----

void TstCrm::finishedOrdersTicksReachOnlyTheirOwnOrder()
{
    TestDb t;
    prepareForIon(t, "S");
    client(t, "1", "Firma", "7");
    client(t, "1", "Firma", "7", "2025");
    client(t, "1", "Alta", "7", kYear, "S2");
    // Four orders must be listed. The one of S2, the one with an invoice mark and the one without
    // an execution mark stay out.
    order(t, 1, "nr 1 din 2026", {{"validare_exe", "1"}});
    order(t, 1, "nr 1 din 2025", {{"validare_exe", "1"}, {"ex_fin", "2025"}, {"data_com", kToday.addDays(-300)}});
    // The same number and date in another year, and in another company.
    order(t, 5, "nr 5 din 2026", {{"validare_exe", "1"}, {"data_com", kToday.addDays(-5)}});
    order(t, 5, "nr 5 din 2025", {{"validare_exe", "1"}, {"ex_fin", "2025"}, {"data_com", kToday.addDays(-5)}});
    order(t, 1, "alta firma", {{"validare_exe", "1"}, {"societate", "S2"}});
    order(t, 2, "facturata", {{"validare_exe", "1"}, {"factura", "D"}});
    order(t, 3, "neterminata", {});
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);

    press(w, "CmdComenziTerminate");
    QVERIFY(w.findChild<QRadioButton*>("OptCom_0")->isChecked());
    QCOMPARE(w.findChild<QLineEdit*>("TxtDataComNefact")->text(), kYear);
    const QStringList rows = texts(w, "LVComNefact", 2);
    // The newest order date comes first. The two orders numbered 5 share a date, and there the
    // later year comes first.
    QCOMPARE(rows, (QStringList{"nr 1 din 2026", "nr 5 din 2026", "nr 5 din 2025", "nr 1 din 2025"}));
    QCOMPARE(ticks(w, "LVComNefact"), (QList<bool>{false, false, false, false}));

    // Ticks number 1 and number 5 of the present year. Each has a namesake by number in 2025, and
    // number 5 shares its date as well, so a store that looked for less than the whole key would
    // mark the wrong rows too.
    tick(w, "LVComNefact", 0, true);
    tick(w, "LVComNefact", 1, true);
    // A re-sort keeps the ticks of their own rows.
    w.LVComNefact_ColumnClick(2);
    QCOMPARE(texts(w, "LVComNefact", 2),
             (QStringList{"nr 1 din 2025", "nr 1 din 2026", "nr 5 din 2025", "nr 5 din 2026"}));
    QCOMPARE(ticks(w, "LVComNefact"), (QList<bool>{false, true, false, true}));
    // Closing the frame is what writes the ticks to the database.
    press(w, "CmdSfComNefact");
    QVERIFY(!frameShown(w, "FrameComNefact"));
    QVERIFY(p.shown.empty());

    // The names are unique among these orders though the numbers are not, so each query reads one
    // row.
    const QString sql = "SELECT de_facturat FROM Comenzi WHERE denumire=?";
    QCOMPARE(stored(t, sql, {"nr 1 din 2026"}), QStringLiteral("D"));
    QCOMPARE(stored(t, sql, {"nr 5 din 2026"}), QStringLiteral("D"));
    QCOMPARE(stored(t, sql, {"nr 1 din 2025"}), QStringLiteral("N"));
    QCOMPARE(stored(t, sql, {"nr 5 din 2025"}), QStringLiteral("N"));
    QCOMPARE(stored(t, sql, {"alta firma"}), QStringLiteral("N"));

    // Ticked and stored, the order leaves "Nebifate"; once invoiced it leaves every filter.
    press(w, "CmdComenziTerminate");
    QCOMPARE(texts(w, "LVComNefact", 2), (QStringList{"nr 1 din 2025", "nr 5 din 2025"}));  // the sort holds
    // Changed behind the window's back, as invoicing would do it. The order is still ticked, so
    // only the invoice mark can keep it out of the filter chosen next.
    db::Query(t.fixture(), "UPDATE Comenzi SET factura='D' WHERE denumire=?").exec({"nr 5 din 2026"});
    w.findChild<QRadioButton*>("OptCom_1")->click();
    QCOMPARE(texts(w, "LVComNefact", 2), QStringList{"nr 1 din 2026"});
    QCOMPARE(ticks(w, "LVComNefact"), QList<bool>{true});

    // Unticking stores 'N' for that order alone.
    tick(w, "LVComNefact", 0, false);
    // The other ticked order was not in the list this time, so its stored mark must remain.
    press(w, "CmdSfComNefact");
    QCOMPARE(stored(t, sql, {"nr 1 din 2026"}), QStringLiteral("N"));
    QCOMPARE(stored(t, sql, {"nr 5 din 2026"}), QStringLiteral("D"));
}

void TstCrm::finishedOrdersFilters()
{
    TestDb t;
    prepareForIon(t, "S");
    client(t, "1", "Firma", "7");
    client(t, "1", "Firma", "7", "2025");
    // One unticked order and two ticked ones, one of them from the year before. OptCom_0 lists the
    // first, OptCom_1 the other two and OptCom_2 all three.
    order(t, 1, "nebifata", {{"validare_exe", "1"}});
    order(t, 2, "bifata", {{"validare_exe", "1"}, {"de_facturat", "D"}, {"data_com", kToday.addDays(-1)}});
    order(t, 3, "bifata veche", {{"validare_exe", "1"}, {"de_facturat", "D"}, {"ex_fin", "2025"},
                                 {"data_com", kToday.addDays(-200)}});
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdComenziTerminate");
    QCOMPARE(texts(w, "LVComNefact", 2), QStringList{"nebifata"});

    // Another window moves the session elsewhere: the filter stays on the listed company.
    Module1::Societate_curenta = "S2";
    Module1::Ex_fin_curent = "2025";
    w.findChild<QRadioButton*>("OptCom_2")->click();
    QCOMPARE(texts(w, "LVComNefact", 2), (QStringList{"nebifata", "bifata", "bifata veche"}));
    QCOMPARE(ticks(w, "LVComNefact"), (QList<bool>{false, true, true}));
    w.findChild<QRadioButton*>("OptCom_1")->click();
    QCOMPARE(texts(w, "LVComNefact", 2), (QStringList{"bifata", "bifata veche"}));

    // The chosen filter applies to the next press of the button.
    press(w, "CmdComenziTerminate");
    QCOMPARE(texts(w, "LVComNefact", 2), (QStringList{"bifata", "bifata veche"}));

    // An exit without changes writes nothing.
    db::Query(t.fixture(), "UPDATE Comenzi SET de_facturat='N' WHERE denumire=?").exec({"bifata"});
    press(w, "CmdSfComNefact");
    QCOMPARE(stored(t, "SELECT de_facturat FROM Comenzi WHERE denumire=?", {"bifata"}), QStringLiteral("N"));
}

void TstCrm::tickStoreIsAllOrNothing()
{
    TestDb t;
    prepareForIon(t, "S");
    client(t, "1", "Firma", "7");
    order(t, 1, "prima", {{"validare_exe", "1"}});
    // Dated a day earlier, so it is listed second, below the order that can be stored.
    order(t, 99, "refuzata", {{"validare_exe", "1"}, {"data_com", kToday.addDays(-1)}});
    QSqlDatabase f = t.fixture();
    // A trigger makes the database itself refuse the update of order 99. SQLite takes the refusal
    // inside the trigger, while the other engine needs a function for the trigger to call.
    if (t.engine() == db::Engine::Sqlite) {
        db::execDirect(f, "CREATE TRIGGER refuz BEFORE UPDATE ON Comenzi WHEN NEW.nr_com = 99 "
                          "BEGIN SELECT RAISE(ABORT, 'refuz'); END");
    } else {
        db::execDirect(f, "CREATE FUNCTION refuz() RETURNS trigger AS $$ BEGIN IF NEW.nr_com = 99 THEN "
                          "RAISE EXCEPTION 'refuz'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db::execDirect(f, "CREATE TRIGGER refuz BEFORE UPDATE ON Comenzi FOR EACH ROW EXECUTE FUNCTION refuz()");
    }
    ScriptedPrompter p;
    frmCRM w;
    loadHub(w, p);
    press(w, "CmdComenziTerminate");
    tick(w, "LVComNefact", 0, true);
    tick(w, "LVComNefact", 1, true);
    press(w, "CmdSfComNefact");
    QCOMPARE(p.shown.size(), size_t(1));
    QVERIFY(p.shown[0].text.startsWith("Eroare:"));
    QVERIFY(frameShown(w, "FrameComNefact"));
    QCOMPARE(ticks(w, "LVComNefact"), (QList<bool>{true, true}));  // still there to store again
    // The database refused only order 99, yet order 1 must read N as well: the updates are one
    // transaction, and one refusal undoes them all.
    QCOMPARE(stored(t, "SELECT de_facturat FROM Comenzi WHERE nr_com=?", {1}), QStringLiteral("N"));
}

// ---- Layouts ----

void TstCrm::windowsReadOnACommonScreen_data()
{
    // Where the second column is false, the list may need scrolling sideways. Its columns must
    // still be wide enough to read.
    QTest::addColumn<QString>("which");      // a hub button, or the window
    QTest::addColumn<bool>("wholeRows");     // every column of its lists in sight without scrolling
    QTest::newRow("hub: client allocation") << "CmdAlocare" << true;
    QTest::newRow("hub: contact deadlines") << "CmdTermCon" << true;
    QTest::newRow("hub: order deadlines") << "CmdTermCom" << true;
    QTest::newRow("hub: invoice deadlines") << "CmdTermFact" << true;
    QTest::newRow("hub: order stages") << "CmdStadiuCom" << false;
    QTest::newRow("hub: finished orders") << "CmdComenziTerminate" << false;
    QTest::newRow("client contacts") << "frmContacte" << false;
    QTest::newRow("prospect contacts") << "frmContacte_prospecti" << true;
    QTest::newRow("clients without orders") << "frmIntalniriNefinalizate" << true;
    QTest::newRow("unconverted prospects") << "frmProspectiNefinalizati" << true;
    QTest::newRow("client statement") << "frmSituatie_clienti" << true;
}

void TstCrm::windowsReadOnACommonScreen()
{
    QFETCH(QString, which);
    QFETCH(bool, wholeRows);
    TestDb t;
    showcase(t);
    ScriptedPrompter p;
    const std::unique_ptr<QWidget> w = openShowing(which);
    w->show();
    // Widths and positions are final only once the window is on screen, so nothing is measured
    // before this.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    // Both helpers report what is wrong, an empty text or list meaning nothing was found, so a
    // failure names the culprit.
    QCOMPARE(testsupport::tooLarge(*w), QString());
    QCOMPARE(testsupport::unnamedControls(*w), QStringList{});

    int lists = 0;
    for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
        auto* table = qobject_cast<QTableView*>(view);
        auto* tree = qobject_cast<QTreeView*>(view);
        if ((!table && !tree) || !view->isVisible()) continue;  // header views, closed pickers, hidden frames
        ++lists;
        QHeaderView* header = table ? table->horizontalHeader() : tree->header();
        for (int c = 0; c < header->count(); ++c) {
            const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            // A column needs the width of its caption, and of its widest content up to 280. With a
            // caption of 90, content of 120 needs 120 and content of 400 needs 280. The cap does
            // not apply to the caption, so one of 300 needs 300.
            const int needed = std::max(header->sectionSizeHint(c), std::min(view->sizeHintForColumn(c), kReadableColumn));
            QVERIFY2(header->sectionSize(c) >= needed,
                     qPrintable(QString("%1 \"%2\": %3 < %4").arg(view->objectName(), caption)
                                    .arg(header->sectionSize(c)).arg(needed)));
            // The right edge of the needed width must lie within the visible area, so spare width
            // beyond it may run off the screen.
            if (wholeRows)
                QVERIFY2(header->sectionViewportPosition(c) + needed <= view->viewport()->width(),
                         qPrintable(QString("%1 \"%2\" out of sight").arg(view->objectName(), caption)));
        }
    }
    // Without a visible list the loop above would check nothing and the test would pass.
    QVERIFY(lists > 0);

    // No pick list is narrower than its entries.
    for (QComboBox* combo : w->findChildren<QComboBox*>())
        if (combo->isVisible()) QVERIFY2(combo->width() >= combo->sizeHint().width(), qPrintable(combo->objectName()));
}

void TstCrm::oneMarkDecidesOfSeveral_data()
{
    QTest::addColumn<QString>("marks");    // type:code, by agent code
    QTest::addColumn<QString>("deciding"); // the deciding mark's type:code
    QTest::addColumn<bool>("ownOnly");
    QTest::addColumn<bool>("supervisor");  // sets a record's type and commission tick

    // With no mark at all the answer is a supervisor's mark with code 0, so such a login is not
    // limited.
    QTest::newRow("none") << "" << "S:0" << false << true;
    QTest::newRow("an agent's") << "A:1" << "A:1" << true << false;
    QTest::newRow("two agents', the first") << "A:1,A:2" << "A:1" << true << false;
    QTest::newRow("an agent's before a supervisor's") << "A:1,S:2" << "S:2" << false << true;
    QTest::newRow("a supervisor's before an agent's") << "S:1,A:2" << "S:1" << false << true;
    // A mark of unknown type lifts the limit to one's own records but gives no supervisor's
    // rights: both flags are false. This row keeps the two questions apart.
    QTest::newRow("an agent's and one of no known type") << "A:1,X:2" << "X:2" << false << false;
    QTest::newRow("every type") << "A:1,X:2,S:3" << "S:3" << false << true;
}

void TstCrm::oneMarkDecidesOfSeveral()
{
    // A login's marks in a company and year decide as one: any supervisor's mark makes him a
    // supervisor there, and he is limited to his own records only when every mark is an agent's,
    // whichever comes first, as a server holds him.
    QFETCH(QString, marks);
    QFETCH(QString, deciding);
    QFETCH(bool, ownOnly);
    QFETCH(bool, supervisor);
    std::vector<crm::AgentMark> list;
    // "A:1" gives type A and code 1, in the order of the struct's fields. Skipping empty parts
    // matters for the first row: an empty text must give no mark, not one blank mark.
    for (const QString& m : marks.split(',', Qt::SkipEmptyParts)) list.push_back({m.section(':', 0, 0), m.section(':', 1)});
    const crm::AgentMark mark = crm::decidingMark(list);
    QCOMPARE(mark.type + ':' + mark.code, deciding);
    QCOMPARE(mark.ownOnly(), ownOnly);
    QCOMPARE(crm::maySetSupervisorColumns(mark), supervisor);
    // The creation date follows the limit and not the supervisor's right, so a login with marks A
    // and X may change it although the supervisor's columns stay closed to him.
    QCOMPARE(crm::mayChangeCreationDate(mark), !ownOnly);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated code for the test class, needed here because the class is declared in a source file
// and not in a header.
QTEST_MAIN(TstCrm)
#include "tst_crm.moc"
