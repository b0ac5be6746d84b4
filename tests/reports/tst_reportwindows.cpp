// The CRM report windows and the windows that start a report, worked as a user does: what each
// sends as its request, on the company and year it keeps, with the session left as it was.

#include "CrmFixture.h"
#include "DocumentsFixture.h"
#include "PartyTyping.h"
#include "Picking.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "crm/PartyPicker.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "reports/CrmRequests.h"
#include "reports/DocumentRequests.h"
#include "reports/formRap_Agenti.h"
#include "reports/formRap_Clienti.h"
#include "reports/formRap_Contacte.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using testsupport::TestDb;

namespace {

// Keeps every request sent while it lives; nothing is printed.
struct Requests {
    // Installing the handler returns the one it replaces, which is kept for the destructor. The
    // lambda holds `this`, so the object must stay where it was built for as long as the handler
    // is in place.
    Requests()
        : previous(report::setHandler([this](const report::Request& r, QWidget*) {
              // Every request is answered as previewed, even one for the printer, so a window
              // carries on as after a successful run.
              sent.push_back(r);
              return report::Result{report::Outcome::Previewed, {}};
          }))
    {
    }
    // Without this the handler would outlive the object its lambda points to, and the next request
    // would write into a dead vector.
    ~Requests() { report::setHandler(previous); }
    // For a test that expects exactly one request since the start or the last `sent.clear()`. It
    // stops the whole program with qFatal, because the QVERIFY macros return without a value and
    // cannot be used in a function that returns R. Once a second request has gone out, read `sent`
    // directly.
    template <typename R>
    R only() const
    {
        if (sent.size() != 1 || !sent.front().is<R>()) qFatal("not one request of that report");
        return sent.front().as<R>();
    }
    report::Handler previous;
    // In the order sent, so tests may read it by index or take the latest with `back()`.
    std::vector<report::Request> sent;
};

// What another window left in the session; no report window may change it.
struct Session {
    // The company here is S2 while the tests expect S1 in each request, so a window that filled
    // its request from this global would be caught. Build it after shop() and before the window.
    Session()
    {
        Module1::Societate_curenta = QStringLiteral("S2");
        Module1::Ex_fin_curent = QStringLiteral("2025");
        Module1::Agent_curent = QStringLiteral("99");
        Module1::Client_curent = QStringLiteral("55");
        Module1::Tip_contact_raport = QStringLiteral("X");
        Module1::Cod_raport = QStringLiteral("Z");
    }
    // Compares with the same literals the constructor sets, so the two must be changed together.
    // Nothing is put back afterwards: the values stay in the globals for the next test.
    static bool unchanged()
    {
        return Module1::Societate_curenta == QLatin1String("S2") && Module1::Ex_fin_curent == QLatin1String("2025") &&
               Module1::Agent_curent == QLatin1String("99") && Module1::Client_curent == QLatin1String("55") &&
               Module1::Tip_contact_raport == QLatin1String("X") && Module1::Cod_raport == QLatin1String("Z");
    }
};

// ION works on S1 in 2026 and holds agents 7 and 8; ANA holds agent 3. Clients 1 (agent 7) and
// 2 (agent 3), prospects 21 (agent 8) and 22 (agent 3), all named "Firma <code>".
void shop(TestDb& t, const std::optional<QString>& ionRights)
{
    crmtest::prepare(t);
    QSqlDatabase f = t.fixture();
    // Only agent 8 is added here; 7 and 3 come with the prepared data. With two agents for ION and
    // one for ANA, a list cut down to the user's own agents differs from the full one.
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", crmtest::kYear, 8, "Zamfir", "Ion", "ION", "A"});
    db::Query(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)").exec({"TEL", "Telefon"});
    db::Query(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)").exec({"VIZ", "Vizita"});
    // The last argument is the agent holding the party. One client and one prospect go to ION's
    // agents and one of each to ANA's, so ION's own search for "Firma" finds 1 or 21, and an
    // unrestricted one also finds 2 or 22.
    crmtest::holdCode(t, "RClienti", "1", "S1", crmtest::kYear, "7");
    crmtest::holdCode(t, "RClienti", "2", "S1", crmtest::kYear, "3");
    crmtest::holdCode(t, "RProspecti", "21", "S1", crmtest::kYear, "8");
    crmtest::holdCode(t, "RProspecti", "22", "S1", crmtest::kYear, "3");
    // An empty optional leaves ION with no rights row at all, which the windows treat differently
    // from a row with few rights.
    if (ionRights) t.addRights("ION", *ionRights);
    Module1::Utilizator_curent = QStringLiteral("ION");
}

// Finds the child by object name at any depth. A control of another type than T counts as missing
// too, and the run stops there instead of going on with a null pointer. The window keeps
// ownership.
template <typename T = QWidget>
T* control(QWidget& w, const QString& name)
{
    auto* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

// A click on a button; on an option or a tick box, on its mark at the left.
void clickOn(QWidget& w, const QString& name)
{
    QWidget* c = control(w, name);
    const bool marked = qobject_cast<QRadioButton*>(c) || qobject_cast<QCheckBox*>(c);
    // A null point means the middle of the widget. That suits a push button, but a wide option
    // with a short text does not react there, so the click goes to its mark: at x = 8 for a width
    // of 200, at x = 5 for a width of 10.
    QTest::mouseClick(c, Qt::LeftButton, {}, marked ? QPoint(qMin(8, c->width() / 2), c->height() / 2) : QPoint());
}

// Reads the data behind the items, not their text, and keeps the list's order, so comparing the
// result checks the sorting as well.
QStringList itemCodes(QWidget& w, const char* box)
{
    auto* c = control<QComboBox>(w, box);
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemData(i).toString();
    return out;
}

// The agent or contact type of that code picked from the list, as the user does.
void pickCode(QWidget& w, const char* box, const QString& code)
{
    auto* c = control<QComboBox>(w, box);
    // The picking helper goes by text, so the code is first turned into the text of its item. A
    // code that is not listed gives index -1 and an empty text.
    testsupport::pickItem(c, c->itemText(c->findData(code)));
    // The list's closing gives the keyboard back to the window a moment later.
    QTest::qWait(50);
}

// Typed over what the party box shows; once the matches are listed the `nth` is taken with the
// arrows and Enter. Returns the names listed.
QStringList chooseParty(QWidget& w, const QString& typed, int nth = 0)
{
    // Any step that fails returns an empty list, since a helper cannot fail the test itself; the
    // caller's comparison with the expected names then does.
    auto* box = control<crm::PartyPicker>(w, "CmbCli");
    if (!w.isActiveWindow() && !crmtest::showActive(w)) return {};
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // The focus is compared with the box and not with its line edit, because an editable combo box
    // takes the focus on behalf of its edit.
    if (QApplication::focusWidget() != box) return {};
    // Selects the old text so that the typing replaces it; otherwise a second choice in the same
    // box would be added to the first name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // The matches do not have to be there as soon as the last key is sent, so this waits for the
    // list to fill.
    if (!QTest::qWaitFor([] { return !crmtest::listed().isEmpty(); })) return {};
    // Read before Enter, which closes the list.
    const QStringList names = crmtest::listed();
    // The list opens with no row current, so the first Down lands on row 0 and `nth` + 1 presses
    // are needed: for `nth` = 1, two presses reach the second name.
    for (int i = 0; i <= nth; ++i) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    return names;
}

// What a screen reader could not name, and the window's size when it does not fit the screen.
QStringList problems(QWidget& w)
{
    QStringList out = testsupport::unnamedControls(w);
    if (const QString size = testsupport::tooLarge(w); !size.isEmpty()) out << size;
    return out;
}

}  // namespace

// Qt Test runs these slots in the order declared, and a slot ending in `_data` supplies the rows
// for the slot it is named after. Each test builds its own database, prompter and windows; what
// they share is the session in Module1.
class Testreportwindows : public QObject {
    Q_OBJECT
private slots:
    void clientListOffersWhatTheRightsAllow_data();
    void clientListOffersWhatTheRightsAllow();
    void clientListSelections();
    void contactHistoryOfAProspect();
    void agentActivityOfOneTypeAndPartyNewestFirst();
    void windowsNameEveryControlAndFit();
    void registersSendTheLoadedDocument_data();
    void registersSendTheLoadedDocument();
};

void Testreportwindows::clientListOffersWhatTheRightsAllow_data()
{
    // An empty optional stands for no rights row, and an empty `told` for no message expected.
    QTest::addColumn<std::optional<QString>>("rights");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QStringList>("agents");  // by name
    QTest::addColumn<bool>("othersOffered");
    // The three names in the message are the options greyed for these rights: "Nealocati" is
    // optres_2, "Toti" optres_3 and "Blocati" optres_4.
    QTest::newRow("own agents") << std::optional<QString>("A")
                                << "Utilizatorul ION are drepturile \"A - Agent\"; de aceea nu poate folosi in "
                                   "aceasta fereastra: \"Nealocati\", \"Toti\", \"Blocati\"."
                                << QStringList{"7", "8"} << false;
    // The window ends up as for "A", with ION's agents and one usable option; only the message and
    // its icon differ.
    QTest::newRow("no rights row: the least") << std::optional<QString>() << "Eroare alocare acces utilizator!"
                                              << QStringList{"7", "8"} << false;
    QTest::newRow("supervisor") << std::optional<QString>("S") << "" << QStringList{"3", "7", "8"} << true;
}

void Testreportwindows::clientListOffersWhatTheRightsAllow()
{
    QFETCH(std::optional<QString>, rights);
    QFETCH(QString, told);
    QFETCH(QStringList, agents);
    QFETCH(bool, othersOffered);
    // The order of these locals matters. The window is declared last and so destroyed first, while
    // the request handler, the prompter and the database it may use are still there.
    TestDb t;
    shop(t, rights);
    Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Clienti w;
    QVERIFY(crmtest::showActive(w));
    // One message: the missing row, or the options the rights leave greyed.
    QCOMPARE(p.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    // The comparison above has already established that there is one message, so `front()` exists.
    if (!rights) QCOMPARE(p.shown.front().icon, ui::Icon::Critical);
    QVERIFY(control<QRadioButton>(w, "optres_1")->isChecked());
    for (const char* other : {"optres_2", "optres_3", "optres_4"})
        QCOMPARE(control(w, other)->isEnabled(), othersOffered);
    QCOMPARE(itemCodes(w, "CmbAg"), agents);
    // The name, then the code at the end in five places.
    auto* cmbAg = control<QComboBox>(w, "CmbAg");
    // The code is padded on the left to five characters after a separator of three spaces, a dash
    // and three spaces: "7" becomes four spaces and 7, which makes seven spaces after the dash.
    QCOMPARE(cmbAg->itemText(cmbAg->findData("7")), QStringLiteral("Popescu Ion   -       7"));
    QCOMPARE(QApplication::focusWidget(), control(w, "CmbAg"));

    pickCode(w, "CmbAg", "7");
    clickOn(w, "optafis_2");
    clickOn(w, "cmdOK");
    // All three rows must give the same request, since each leaves the first option checked and
    // picks agent 7. The agent travels as the bare code, without the padding of the list.
    const reports::ClientList r = requests.only<reports::ClientList>();
    QCOMPARE(r.company, QStringLiteral("S1"));
    QCOMPARE(r.year, crmtest::kYear);
    QVERIFY(!r.prospects);
    QCOMPARE(r.selection, reports::ClientList::Selection::Allocated);
    QCOMPARE(r.agent, QStringLiteral("7"));
    // optafis_2 is what sends the report to the printer; the tests that leave it alone expect a
    // preview.
    QCOMPARE(r.to.output, report::Output::Print);
    QVERIFY(w.isVisible());
    QVERIFY(Session::unchanged());
}

void Testreportwindows::clientListSelections()
{
    TestDb t;
    shop(t, QStringLiteral("S"));
    Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Clienti w;
    QVERIFY(crmtest::showActive(w));
    // "Alocati" with no agent picked lists nobody's parties: the empty list under its title.
    clickOn(w, "cmdOK");
    // The request goes out with an empty agent instead of being held back. The agent activity
    // window behaves differently: without an agent it sends nothing.
    const auto nobody = requests.only<reports::ClientList>();
    QCOMPARE(nobody.selection, reports::ClientList::Selection::Allocated);
    QVERIFY(nobody.agent.isEmpty());

    // The prospects, all of them, twice: the window stays for another run.
    clickOn(w, "Check1");
    // The label names the kind of party the next click would bring back, while the frame and the
    // window title name the kind listed now.
    QCOMPARE(control<QLabel>(w, "Label1")->text(), QStringLiteral("Clienti"));
    QCOMPARE(control<QGroupBox>(w, "Frame3")->title(), QStringLiteral("Prospecti"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Lista prospectilor"));
    clickOn(w, "optres_3");
    // The agent only matters for "Alocati", so its frame goes away with the other selections.
    QVERIFY(!control(w, "FrameAg")->isVisible());
    clickOn(w, "cmdOK");
    clickOn(w, "cmdOK");
    // One request for nobody's parties and two for all the prospects.
    QCOMPARE(requests.sent.size(), size_t(3));
    const auto all = requests.sent.back().as<reports::ClientList>();
    QVERIFY(all.prospects);
    QCOMPARE(all.selection, reports::ClientList::Selection::All);
    QVERIFY(all.agent.isEmpty());
    QCOMPARE(all.to.output, report::Output::Preview);

    // Both go out while the tick is still on prospects, which brings the count to five.
    for (const auto& [option, selection] :
         {std::pair{"optres_2", reports::ClientList::Selection::Free}, std::pair{"optres_4", reports::ClientList::Selection::Blocked}}) {
        clickOn(w, option);
        clickOn(w, "cmdOK");
        QCOMPARE(requests.sent.back().as<reports::ClientList>().selection, selection);
    }
    // Back to "Alocati": the agents are read again, none picked yet.
    clickOn(w, "optres_1");
    QVERIFY(control(w, "FrameAg")->isVisible());
    QCOMPARE(control<QComboBox>(w, "CmbAg")->currentIndex(), -1);
    clickOn(w, "cmdOK");
    // Three, then one for each of the two options in the loop, then this one: six. The agent left
    // unpicked again does not hold the request back.
    QCOMPARE(requests.sent.size(), size_t(6));
    QCOMPARE(w.windowTitle(), QStringLiteral("Lista prospectilor"));
    clickOn(w, "Check1");
    QCOMPARE(w.windowTitle(), QStringLiteral("Lista Clientilor"));
    QVERIFY(Session::unchanged());

    clickOn(w, "cmdCANCEL");
    QVERIFY(!w.isVisible());
}

void Testreportwindows::contactHistoryOfAProspect()
{
    TestDb t;
    // With rights "A" the party box is limited to the parties of agents 7 and 8, which the two
    // searches below rely on.
    shop(t, QStringLiteral("A"));
    Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Contacte w;
    QVERIFY(crmtest::showActive(w));
    QCOMPARE(QApplication::focusWidget(), control(w, "CmbCli"));
    // Nobody chosen: nothing to list.
    clickOn(w, "cmdOK");
    QVERIFY(requests.sent.empty());
    // Only the parties of ION's agents are offered.
    QCOMPARE(chooseParty(w, "Firma"), QStringList{"Firma 1"});
    // The box keeps the code of the party beside the name it shows, and the request is built on
    // the code.
    QCOMPARE(control<crm::PartyPicker>(w, "CmbCli")->chosenCode(), QStringLiteral("1"));

    clickOn(w, "Check1");
    QCOMPARE(control<QGroupBox>(w, "FrameAg")->title(), QStringLiteral("Prospecti"));
    QCOMPARE(control<QLabel>(w, "Label1")->text(), QStringLiteral("Clienti"));
    QCOMPARE(chooseParty(w, "Firma"), QStringList{"Firma 21"});
    // Tab leaves the box with the choice in it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != control(w, "CmbCli"));
    QCOMPARE(control<crm::PartyPicker>(w, "CmbCli")->currentText(), QStringLiteral("Firma 21"));
    clickOn(w, "cmdOK");
    // This also proves that the first click on cmdOK, with nobody chosen, left nothing behind.
    const auto r = requests.only<reports::ContactHistory>();
    QCOMPARE(r.company, QStringLiteral("S1"));
    QCOMPARE(r.year, crmtest::kYear);
    QVERIFY(r.prospects);
    QCOMPARE(r.party, QStringLiteral("21"));
    QCOMPARE(r.to.output, report::Output::Preview);

    // Back to the clients: the prospect chosen is forgotten.
    clickOn(w, "Check1");
    clickOn(w, "cmdOK");
    // Still the one request from before. If 21 had been kept after the switch, it would have gone
    // out as the code of a client.
    QCOMPARE(requests.sent.size(), size_t(1));
    QVERIFY(Session::unchanged());
}

void Testreportwindows::agentActivityOfOneTypeAndPartyNewestFirst()
{
    TestDb t;
    shop(t, QStringLiteral("S"));
    Session session;
    ScriptedPrompter p;
    Requests requests;
    formRap_Agenti w;
    QVERIFY(crmtest::showActive(w));
    QCOMPARE(QApplication::focusWidget(), control(w, "CmbAg"));
    // The window opens at its widest: all contact types, in order, all parties. The two frames
    // that narrow the report stay hidden until their option is chosen.
    QVERIFY(control<QRadioButton>(w, "optip_2")->isChecked());
    QVERIFY(control<QRadioButton>(w, "OptOrd_0")->isChecked());
    QVERIFY(control<QRadioButton>(w, "OptCli_3")->isChecked());
    QVERIFY(!control(w, "FrameCon")->isVisible());
    QVERIFY(!control(w, "FrameCli")->isVisible());
    // No agent picked: nothing happens.
    clickOn(w, "cmdOK");
    QVERIFY(requests.sent.empty());

    // Agent 3 is ANA's; ION can pick it because the rights here are "S".
    pickCode(w, "CmbAg", "3");
    clickOn(w, "optip_0");
    QVERIFY(control(w, "FrameCon")->isVisible());
    QCOMPARE(itemCodes(w, "CmbCon"), (QStringList{"TEL", "VIZ"}));
    // The same layout as for agents: VIZ takes two spaces to fill five places, so five spaces
    // follow the dash.
    QCOMPARE(control<QComboBox>(w, "CmbCon")->itemText(1), QStringLiteral("Vizita   -     VIZ"));
    pickCode(w, "CmbCon", "VIZ");
    clickOn(w, "OptOrd_3");
    clickOn(w, "OptCli_1");
    QVERIFY(control(w, "FrameCli")->isVisible());
    // One party asked for but none chosen yet: nothing to list.
    clickOn(w, "cmdOK");
    QVERIFY(requests.sent.empty());
    // A prospect of another agent's: every party is offered here.
    clickOn(w, "Check1");
    QCOMPARE(control<QGroupBox>(w, "FrameCli")->title(), QStringLiteral("Prospecti"));
    // Index 1 takes "Firma 22", so a box that simply kept the first match would fail the party
    // check below.
    QCOMPARE(chooseParty(w, "Firma", 1), (QStringList{"Firma 21", "Firma 22"}));
    clickOn(w, "optafis_2");
    clickOn(w, "cmdOK");
    // Exactly one request, so both earlier clicks on cmdOK, without an agent and without a party,
    // were held back.
    const auto r = requests.only<reports::AgentActivity>();
    QCOMPARE(r.company, QStringLiteral("S1"));
    QCOMPARE(r.year, crmtest::kYear);
    QCOMPARE(r.agent, QStringLiteral("3"));
    QVERIFY(r.prospects);
    QVERIFY(r.reverse);
    // Type and party are optional in the request: filled only when the report is narrowed to one,
    // empty for all.
    QCOMPARE(r.contactType, std::optional<QString>("VIZ"));
    QCOMPARE(r.party, std::optional<QString>("22"));
    QCOMPARE(r.to.output, report::Output::Print);

    // All types, all parties, in order.
    clickOn(w, "optip_2");
    clickOn(w, "OptCli_3");
    clickOn(w, "OptOrd_0");
    QVERIFY(!control(w, "FrameCon")->isVisible());
    QVERIFY(!control(w, "FrameCli")->isVisible());
    clickOn(w, "cmdOK");
    // VIZ and party 22 were picked earlier in this window. They must not leak into the request
    // once the options are back on "all".
    const auto all = requests.sent.back().as<reports::AgentActivity>();
    QVERIFY(!all.reverse);
    QVERIFY(!all.contactType);
    QVERIFY(!all.party);
    QVERIFY(Session::unchanged());
}

void Testreportwindows::windowsNameEveryControlAndFit()
{
    // No request handler is installed because nothing here clicks cmdOK.
    TestDb t;
    shop(t, QStringLiteral("S"));
    ScriptedPrompter p;
    formRap_Clienti clients;
    formRap_Contacte contacts;
    formRap_Agenti agents;
    // The list type is spelled out because the three pointers are of different classes and a plain
    // braced list would not compile.
    for (QWidget* w : std::initializer_list<QWidget*>{&clients, &contacts, &agents}) {
        QVERIFY(crmtest::showActive(*w));
        QCOMPARE(problems(*w), QStringList());
        // Every frame shown, and the tick that renames them.
        if (w == &agents) {
            // These two options open the contact type and party frames, which start hidden and
            // would otherwise go unchecked.
            clickOn(*w, "optip_0");
            clickOn(*w, "OptCli_1");
        }
        clickOn(*w, "Check1");
        QCOMPARE(problems(*w), QStringList());
        QCOMPARE(control(*w, "Check1")->accessibleName(), QStringLiteral("Clienti"));
        // Taken off the screen before the next window is shown and made active.
        w->hide();
    }
}

void Testreportwindows::registersSendTheLoadedDocument_data()
{
    QTest::addColumn<documents::Side>("side");
    QTest::newRow("offers") << documents::Side::Offer;
    QTest::newRow("orders") << documents::Side::Order;
}

void Testreportwindows::registersSendTheLoadedDocument()
{
    QFETCH(documents::Side, side);
    const bool offers = side == documents::Side::Offer;
    TestDb t;
    doctest::prepare(t);
    // The second document differs from this one in date, number and client, so a request that
    // mixed the two would show in any of those fields.
    const documents::DocumentKey first{"S1", doctest::kYear, QDate(2026, 3, 10), 1};
    doctest::putDocument(t, side, first, "10");
    doctest::putDocument(t, side, {"S1", doctest::kYear, QDate(2026, 3, 11), 2}, "11");
    ScriptedPrompter p;
    Requests requests;
    (offers ? Module1::Apelant_oferte : Module1::Apelant_comenzi) = QStringLiteral("CRM");
    std::unique_ptr<documents::DocumentRegister> w;
    if (offers) w = std::make_unique<frmOferte>();
    else w = std::make_unique<frmComenzi>();
    // Called by hand and before the window is shown; the report windows in the other tests are
    // shown without such a call.
    w->Form_Load();
    QVERIFY(crmtest::showActive(*w));
    auto* reports = control<QComboBox>(*w, "CmbRap");
    QAction* show = control<QToolBar>(*w, "TbCom")->findChild<QAction*>("Afisare");
    // The order of the names matters: the requests are read back by index further down, with the
    // current document first, the client's documents second and those of the technology third.
    const QStringList items = offers ? QStringList{"Oferta curenta", "Ofertele clientului", "Oferte per tehnologie"}
                                     : QStringList{"Comanda curenta", "Comenzile clientului", "Comenzi per tehnologie"};

    // Nothing loaded: a front sheet without a key, which the report refuses.
    testsupport::pickItem(reports, items[0]);
    show->trigger();
    const auto none = requests.only<reports::FrontSheet>();
    // Number 0 and an invalid date are how a missing key looks in the request. The window still
    // sends it and leaves the refusal to the report.
    QCOMPARE(none.number, qint64(0));
    QVERIFY(!none.date.isValid());

    // The first document loaded, then another typed over its date and number.
    auto* grid = control<QTableView>(*w, "DGCom");
    // The row is found by the number in the first column, so the test does not depend on how the
    // grid is sorted. Selecting it loads the document.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toLongLong() == 1) grid->selectRow(r);
    QCOMPARE(w->loadedDocument(), std::optional(first));
    // Changed after loading, so that the requests show whether the company comes from the loaded
    // document or from the session.
    Module1::Societate_curenta = QStringLiteral("S2");
    // Date and number typed here are those of the second document, which exists. A window that
    // took its key from the boxes would send a valid but wrong one.
    for (const auto& [box, typed] : {std::pair{"TxtDataCom", "11.03.2026"}, std::pair{"TxtNrCom", "2"}}) {
        QTest::mouseClick(control(*w, box), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }
    // Drops the request without a key, so that the three that follow sit at indexes 0 to 2.
    requests.sent.clear();
    for (const QString& item : items) {
        testsupport::pickItem(reports, item);
        show->trigger();
    }
    QCOMPARE(requests.sent.size(), size_t(3));
    const auto sheet = requests.sent[0].as<reports::FrontSheet>();
    QCOMPARE(sheet.kind, offers ? reports::FrontSheet::Kind::Offer : reports::FrontSheet::Kind::Order);
    // The sheet's four fields are put back together as a key and compared whole: S1, 10 March
    // 2026, number 1, despite the typed 11 March and 2.
    QCOMPARE(documents::DocumentKey({sheet.company, sheet.year, sheet.date, sheet.number}), first);
    QCOMPARE(sheet.to.output, report::Output::Preview);
    using Kind = reports::ClientDocuments::Kind;
    const auto mine = requests.sent[1].as<reports::ClientDocuments>();
    QCOMPARE(mine.kind, offers ? Kind::Offers : Kind::Orders);
    QCOMPARE(mine.company, QStringLiteral("S1"));
    QCOMPARE(mine.year, doctest::kYear);
    // Client 10 belongs to the loaded document; the one typed over it would have given 11.
    QCOMPARE(mine.client, QStringLiteral("10"));
    const auto ofTechnology = requests.sent[2].as<reports::ClientDocuments>();
    QCOMPARE(ofTechnology.kind, offers ? Kind::OffersOfTechnology : Kind::OrdersOfTechnology);
    QCOMPARE(ofTechnology.client, QStringLiteral("10"));
    // The technology is not entered anywhere in this test; the window supplies it along with the
    // client.
    QCOMPARE(ofTechnology.technology, QStringLiteral("Tipar offset"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S2"));
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(Testreportwindows)
#include "tst_reportwindows.moc"
