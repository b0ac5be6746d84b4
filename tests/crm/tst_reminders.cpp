// The reminder lists of clients without orders and unconverted prospects, and the client
// statement, on the engine under test.

#include "CrmFixture.h"
#include "PartyTyping.h"
#include "ScriptedPrompter.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "crm/ClientStatement.h"
#include "crm/Reminders.h"
#include "platform/KeysetModel.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

using namespace crmtest;
using testsupport::TestDb;

// QTest keeps data columns in QVariants, so both enums must be known to the meta-type system
// before addColumn and QFETCH can use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(crm::Kind)
Q_DECLARE_METATYPE(crm::ReminderFilter)

namespace {

// The scope most tests work in; rows of another company or another year lie outside it.
const crm::Scope kS1{"S1", kYear};

// A client or prospect with its creation date (a null QVariant: none) and its mark.
void person(TestDb& t, crm::Kind kind, const QString& code, const QString& name, const QVariant& created,
            const QString& agent = "7", const QString& mark = "D", const QString& company = "S1",
            const QString& year = kYear)
{
    // The table name is put in with arg() because a placeholder can stand only for a value. A
    // missing creation date is bound as a null of type QDate, so the driver still knows which type
    // the parameter has.
    db::Query(t.fixture(), QString("INSERT INTO %1 (societate, ex_fin, client, denumire, agent, data_eliberarii, "
                                   "atent_client) VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(crm::tableOf(kind)))
        .exec({company, year, code, name, agent, created.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : created,
               mark});
}

// The description is made from the number, so order 4 reads "Lucrare 4" in the statement. The
// company and year are those of the books the order is entered in, and the year need not match its
// date.
void order(TestDb& t, const QString& client, const QDate& day, int nr, double price,
           const QString& company = "S1", const QString& year = kYear)
{
    db::Query(t.fixture(), "INSERT INTO Comenzi (societate, ex_fin, client, data_com, nr_com, denumire, pret_com, "
                           "culori, diverse) VALUES (?, ?, ?, ?, ?, ?, ?, '', '')")
        .exec({company, year, client, day, nr, "Lucrare " + QString::number(nr), price});
}

// Splits a total that includes 19% tax: 119 gives 100 and 19. The two parts are not rounded here,
// so 2.5 is bound as about 2.1008 and 0.3992, and the window has to round them for display.
void invoice(TestDb& t, const QString& client, const QDate& day, const QString& nr, double total,
             const QString& company = "S1", const QString& year = kYear)
{
    db::Query(t.fixture(), "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, valoare, "
                           "valoare_tva, total) VALUES (?, ?, ?, 'F', ?, ?, ?, ?, ?)")
        .exec({company, year, day, nr, client, total / 1.19, total - total / 1.19, total});
}

void payment(TestDb& t, const QString& client, const QDate& day, const QString& nr, double value,
             const QString& company = "S1", const QString& year = kYear, const QString& type = "OP")
{
    db::Query(t.fixture(), "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client) "
                           "VALUES (?, ?, ?, ?, 'P', ?, ?, ?)")
        .exec({company, year, type, day, nr, value, client});
}

// This is an UPDATE, so the user must already have a settings row. For a user without one it
// changes nothing and reports nothing.
void settings(TestDb& t, const QString& user, const QVariant& start, const QVariant& end, int monthsClients = 0,
              int monthsProspects = 0)
{
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc=?, data_sf=?, nr_luni_clienti=?, nr_luni_prospecti=? "
                           "WHERE utiliz=?")
        .exec({start, end, monthsClients, monthsProspects, user});
}

// The list as the engine gives it, every page fetched: one text per row, the columns joined by '|'
// ("code|date|agent name|ticked").
QStringList listed(TestDb& t, crm::Kind kind, int months, crm::ReminderFilter filter, const QDate& today,
                   const core::SortState& sort = {})
{
    // Feeds the model in the same order as a window would. The agent names come first, since the
    // model shows them and the query needs them for sorting by agent; then the first page is
    // loaded and the rest fetched. The date is passed in, so a test can pick its own "today".
    crm::ReminderModel m;
    const crm::AgentNames agents = crm::reminderAgents(t.fixture(), kS1);
    m.setAgents(agents);
    m.load(t.fixture(), crm::reminderList(kind, kS1, months, filter, crm::agentsByName(t.fixture(), kind, kS1, agents), today),
           sort, today);
    while (m.canFetchMore()) m.fetchMore();
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << QStringList{m.index(r, crm::kCodeColumn).data().toString(), m.index(r, crm::kCreatedColumn).data().toString(),
                           m.index(r, crm::kAgentNameColumn).data().toString(), m.isTicked(r) ? "x" : ""}
                   .join('|');
    return out;
}

// Keeps the part before the first '|', which is the code.
QStringList codes(const QStringList& rows)
{
    QStringList out;
    for (const QString& r : rows) out << r.section('|', 0, 0);
    return out;
}

// The statement window's list: every page read, then the cells of one column, top to bottom.
QStringList statementColumn(QWidget& w, const char* name, int c)
{
    // Before a client is chosen the view has a model with nothing loaded; that reads as an empty
    // list here.
    auto* m = qobject_cast<crm::views::ViewModel*>(w.findChild<QAbstractItemView*>(name)->model());
    return m->isLoaded() ? m->columnTexts(c) : QStringList();
}

// The reminder windows call their list "LVFacturi", the same name the statement window gives to
// its invoices.
QTableView* remindersOf(QWidget& w)
{
    return w.findChild<QTableView*>("LVFacturi");
}

// The cells of one column of the reminder list, top to bottom, every page fetched.
QStringList shown(QTableView* l, int c)
{
    // Reading this way changes the list, because it fetches to the end. A test that looks at the
    // first page alone must check rowCount() before it calls this.
    QAbstractItemModel* m = l->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
}

int rowOf(QTableView* l, const QString& code)
{
    // Goes through shown(), so looking for a row also fetches the whole list.
    const int row = shown(l, crm::kCodeColumn).indexOf(code);
    // Stops the run at once: a row of -1 would give an invalid index, and the key or click that
    // follows would miss its row without saying so.
    if (row < 0) qFatal("code %s not listed", qPrintable(code));
    return row;
}

Qt::CheckState tickOf(QTableView* l, int row)
{
    // The check boxes sit in the first column, whichever column the list is sorted by.
    return l->model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

// The user moves to the row and presses Space, as on a list of check boxes.
void pressSpaceOn(QTableView* l, int row)
{
    // Focus can be given only in an active window, which is why tests that press keys call
    // showActive first.
    l->setFocus();
    QCOMPARE(QApplication::focusWidget(), l);
    l->setCurrentIndex(l->model()->index(row, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

// The user clicks the row's check box.
void clickTick(QTableView* l, int row)
{
    // Works out where the style in use draws the check box, so the click hits it under any
    // platform style. The row is scrolled into view first, because visualRect is of use only for a
    // visible row.
    const QModelIndex at = l->model()->index(row, 0);
    l->scrollTo(at);
    QStyleOptionViewItem option;
    option.initFrom(l);
    option.rect = l->visualRect(at);
    // Without this flag the style leaves no room for an indicator and cannot tell where it lies.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.state |= QStyle::State_Enabled;
    const QRect box = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, l);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, box.center());
}

// The buttons are numbered: 0 is "Nebifati", 1 is "Bifati" and 2 is "Toti".
void chooseOption(QWidget& w, int index)
{
    auto* b = w.findChild<QRadioButton*>(QString("OptInt_%1").arg(index));
    b->click();
}

void clickHeader(QTableView* l, int section)
{
    // The signal is sent directly, so the result does not depend on the width or visibility of the
    // column.
    emit l->horizontalHeader()->sectionClicked(section);
}

QString label(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(name)->text();
}

// Takes the company's code, which the combo box keeps as item data, and not its name.
void chooseCompany(frmSituatie_clienti& w, const QString& code)
{
    auto* c = w.findChild<QComboBox*>("CmbSocietate");
    const int at = c->findData(code);
    QVERIFY(at >= 0);
    // Setting the index from code does not send activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand afterwards.
    c->setCurrentIndex(at);
    emit c->activated(at);
}

}  // namespace

class TstReminders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Tests here leave a user, a company or a client in the static session values; each one has to
    // start without them.
    void init() { Module1::resetSession(); }

    void ageLimit_data();
    void ageLimit();
    void wonClientsAndScope();
    void filters_data();
    void filters();
    void marksReachOnlyTheirRecord();
    void clientWindowStoresTicksOnExit();
    void exitKeepsMarksChangedElsewhere();
    void prospectWindow();
    void sortOnlyByNames();
    void longListReadsInPages();
    void withoutSettingsNothingIsListed();

    void statementPeriod_data();
    void statementPeriod();
    void statementTotals_data();
    void statementTotals();
    void paymentClientCorrection();
    void statementChosenFromTheHub();
    void statementOfAGivenClient();
    void statementOfManyYearsInPages();
    void agentSeesOnlyOwnClients();
};

// ---------------------------------------------------------------- reminder lists

void TstReminders::ageLimit_data()
{
    QTest::addColumn<crm::Kind>("kind");
    QTest::addColumn<QDate>("created");  // null: none stored
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");  // the first column, empty when not listed

    // In the rows below a record is listed once its limit, the creation date plus the months, lies
    // before today. A limit that falls on today is not yet passed.
    const crm::Kind C = crm::Kind::Client, P = crm::Kind::Prospect;
    // 15 January and three months give 15 April, so on that very day the record is still left out.
    QTest::newRow("3 months: on the limit day") << C << QDate(2007, 1, 15) << 3 << QDate(2007, 4, 15) << "";
    QTest::newRow("3 months: the day after") << C << QDate(2007, 1, 15) << 3 << QDate(2007, 4, 16) << "15.01.2007";
    // February 2007 has no 31st, so the limit falls back to the 28th, which is today.
    QTest::newRow("end of month: 28 February") << C << QDate(2007, 1, 31) << 1 << QDate(2007, 2, 28) << "";
    QTest::newRow("end of month: 1 March") << P << QDate(2007, 1, 31) << 1 << QDate(2007, 3, 1) << "31.01.2007";
    // 28 January has the same limit as 31 January, 28 February, so both come due on 1 March.
    QTest::newRow("end of month: 28 January on 1 March") << C << QDate(2007, 1, 28) << 1 << QDate(2007, 3, 1)
                                                          << "28.01.2007";
    QTest::newRow("end of month: 28 January on 28 February") << C << QDate(2007, 1, 28) << 1 << QDate(2007, 2, 28)
                                                              << "";
    // The limit is 28 March and not the end of March: a date on the last day of a month is not
    // moved to the last day of the next one.
    QTest::newRow("end of month: 28 February on 31 March") << P << QDate(2007, 2, 28) << 1 << QDate(2007, 3, 31)
                                                            << "28.02.2007";
    // One day later than the row above, but its limit is 1 April, so it is not due on 31 March.
    QTest::newRow("end of month: 1 March on 31 March") << P << QDate(2007, 3, 1) << 1 << QDate(2007, 3, 31) << "";
    // In a leap year 31 January falls back to the 29th, which is today.
    QTest::newRow("leap year: 29 February") << P << QDate(2008, 1, 31) << 1 << QDate(2008, 2, 29) << "";
    // 2009 has no 29 February, so the limit is 28 February 2009, passed on 1 March.
    QTest::newRow("leap year: 29 February a year on") << C << QDate(2008, 2, 29) << 12 << QDate(2009, 3, 1)
                                                       << "29.02.2008";
    // With zero months the limit is the creation day itself, so a record is due from the next day
    // on.
    QTest::newRow("no months: created yesterday") << C << QDate(2026, 5, 9) << 0 << QDate(2026, 5, 10) << "09.05.2026";
    QTest::newRow("no months: created today") << P << QDate(2026, 5, 10) << 0 << QDate(2026, 5, 10) << "";
    // A record without a date counts as created on 01.01.2006 and is shown with that date. With
    // zero months it is due on 2 January 2006.
    QTest::newRow("no creation date") << C << QDate() << 0 << QDate(2006, 1, 2) << "01.01.2006";
    // 01.01.2006 and twelve months give 01.01.2007, which is today and so not passed; the next row
    // is one day further.
    QTest::newRow("no creation date, a year") << P << QDate() << 12 << QDate(2007, 1, 1) << "";
    QTest::newRow("no creation date, a year and a day") << P << QDate() << 12 << QDate(2007, 1, 2) << "01.01.2006";
}

// The engine's bound against the month rule worked out by Qt: the row it lists, and the first
// date it leaves out.
void TstReminders::ageLimit()
{
    QFETCH(crm::Kind, kind);
    QFETCH(QDate, created);
    QFETCH(int, months);
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    const QDate reference = created.isValid() ? created : crm::kNoCreationDate;
    QCOMPARE(crm::reminderLimit(reference, months) < today, !shown.isEmpty());
    // firstDateNotDue turns the month rule into one bound for the creation date: that date is not
    // due, the day before it is. With one month and 31 March 2007 it is 1 March, whose limit is 1
    // April, while 28 February has its limit on 28 March.
    QVERIFY(!(crm::reminderLimit(crm::firstDateNotDue(months, today), months) < today));
    QVERIFY(crm::reminderLimit(crm::firstDateNotDue(months, today).addDays(-1), months) < today);
    TestDb t;
    prepare(t);
    // An invalid QDate becomes an empty QVariant, which person() stores as null.
    person(t, kind, "1", "Firma", created.isValid() ? QVariant(created) : QVariant());
    const QStringList rows = listed(t, kind, months, crm::ReminderFilter::All, today);
    // The last field is empty because the mark is 'D', so the row is not ticked.
    QCOMPARE(rows, shown.isEmpty() ? QStringList() : QStringList{"1|" + shown + "|Popescu Ion|"});
}

// Each record differs from the listed client 1 in one respect at least, so a missing condition in
// the query adds or drops a code that can be recognised.
void TstReminders::wonClientsAndScope()
{
    TestDb t;
    prepare(t);
    const QDate old(2025, 1, 10);
    person(t, crm::Kind::Client, "1", "Fara comenzi", old);
    person(t, crm::Kind::Client, "2", "Comanda anul trecut", old, "liber");
    // An order in the 2025 books still takes client 2 off the 2026 list: orders count whatever
    // year they are in.
    order(t, "2", QDate(2025, 6, 1), 1, 10, "S1", "2025");
    person(t, crm::Kind::Client, "3", "Comanda la alta firma", old, "9");
    // An order for the same client code in S2 says nothing about S1's client, so client 3 stays
    // listed.
    order(t, "3", QDate(2026, 2, 1), 1, 10, "S2");
    person(t, crm::Kind::Client, "4", "Alta firma", old, "7", "D", "S2");
    // Clients 4 and 5 fall outside the scope, one by its company and the other by its year.
    person(t, crm::Kind::Client, "5", "Alt an", old, "7", "D", "S1", "2025");
    person(t, crm::Kind::Client, "6", "Liber", old, "liber");
    // A prospect is never tested for orders.
    person(t, crm::Kind::Prospect, "2", "Prospect", old);

    const QDate today(2026, 5, 10);
    // No agent row: the name reads "liber".
    QCOMPARE(listed(t, crm::Kind::Client, 1, crm::ReminderFilter::All, today),
             (QStringList{"1|10.01.2025|Popescu Ion|", "3|10.01.2025|liber|", "6|10.01.2025|liber|"}));
    // Prospect 2 has the same code as the client with an order and is listed all the same.
    QCOMPARE(codes(listed(t, crm::Kind::Prospect, 1, crm::ReminderFilter::All, today)), QStringList{"2"});
}

void TstReminders::filters_data()
{
    QTest::addColumn<crm::ReminderFilter>("filter");
    QTest::addColumn<QStringList>("listed");
    // Rows 1 and 3 carry the mark 'D' and row 2 carries 'N', so 'D' is still to be dealt with and
    // 'N' is ticked.
    QTest::newRow("Nebifati") << crm::ReminderFilter::Pending << QStringList{"1", "3"};
    QTest::newRow("Bifati") << crm::ReminderFilter::Done << QStringList{"2"};
    QTest::newRow("Toti") << crm::ReminderFilter::All << QStringList{"1", "2", "3"};
}

void TstReminders::filters()
{
    QFETCH(crm::ReminderFilter, filter);
    QFETCH(QStringList, listed);
    TestDb t;
    prepare(t);
    for (const auto& [code, mark] : {std::pair{"1", "D"}, {"2", "N"}, {"3", "D"}})
        person(t, crm::Kind::Prospect, code, QString("P") + code, QDate(2025, 1, 1), "7", mark);
    // The fetched column is also called "listed" and hides the helper function, so the helper is
    // called with a leading "::".
    const QStringList rows = ::listed(t, crm::Kind::Prospect, 0, filter, QDate(2026, 1, 1));
    QCOMPARE(codes(rows), listed);
    // Whichever filter let it through, row 2 is ticked and the others are not.
    for (const QString& r : rows) QCOMPARE(r.endsWith("|x"), r.startsWith("2|"));
}

// Code 2 exists four times: in this scope, in another year, in another company and among the
// prospects. Only the first may change.
void TstReminders::marksReachOnlyTheirRecord()
{
    TestDb t;
    prepare(t);
    const QDate old(2025, 1, 1);
    person(t, crm::Kind::Client, "2", "Aici", old);
    person(t, crm::Kind::Client, "3", "Bifat", old, "7", "N");
    person(t, crm::Kind::Client, "2", "Alt an", old, "7", "D", "S1", "2025");
    person(t, crm::Kind::Client, "2", "Alta firma", old, "7", "D", "S2");
    person(t, crm::Kind::Prospect, "2", "Prospect", old);
    // Each entry is a code and its new tick: true is stored as 'N' and false as 'D'. Both
    // directions are covered, since client 3 starts out ticked.
    crm::storeReminderMarks(t.fixture(), crm::Kind::Client, kS1, {{"2", true}, {"3", false}});
    QCOMPARE(stored(t, "RClienti", "2", "atent_client"), QStringLiteral("N"));
    QCOMPARE(stored(t, "RClienti", "3", "atent_client"), QStringLiteral("D"));
    QCOMPARE(stored(t, "RClienti", "2", "atent_client", "S1", "2025"), QStringLiteral("D"));
    QCOMPARE(stored(t, "RClienti", "2", "atent_client", "S2"), QStringLiteral("D"));
    QCOMPARE(stored(t, "RProspecti", "2", "atent_client"), QStringLiteral("D"));
}

// Follows the ticks through a whole session: they are held by the window while the filter changes,
// written by the exit button and dropped when the window is closed in another way.
void TstReminders::clientWindowStoresTicksOnExit()
{
    TestDb t;
    prepare(t);
    // The two month counts differ on purpose; the window for clients must show 0 and not the 5
    // meant for prospects.
    settings(t, "ADMIN", QVariant(), QVariant(), 0, 5);
    const QDate today = QDate::currentDate();
    person(t, crm::Kind::Client, "1", "Veche", today.addDays(-10), "3");
    // Zero months put its limit on today, which is not yet passed.
    person(t, crm::Kind::Client, "2", "Noua", today);  // not yet past its limit
    person(t, crm::Kind::Client, "3", "Fara data", QVariant(), "liber");
    person(t, crm::Kind::Client, "4", "Cu comanda", today.addDays(-10));
    order(t, "4", today, 1, 5);
    person(t, crm::Kind::Client, "5", "Bifata", today.addDays(-10), "7", "N");
    ScriptedPrompter p;
    // A company left over in the session; the window must replace it with S1 when it opens.
    Module1::Societate_curenta = "S2";
    {
        frmIntalniriNefinalizate w;
        QVERIFY(showActive(w));
        QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
        QCOMPARE(Module1::Ex_fin_curent, kYear);
        QCOMPARE(label(w, "LblLuni"), QStringLiteral("0"));
        QCOMPARE(w.findChild<QLineEdit*>("TxtDataFact")->text(), core::dateToText(today));
        QVERIFY(w.findChild<QRadioButton*>("OptInt_0")->isChecked());
        QTableView* l = remindersOf(w);
        QCOMPARE(l->accessibleName(), w.windowTitle());
        QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"1", "3"}));
        // Agent 3 is shown by name, while a client of "liber" shows that word both as code and as
        // name.
        QCOMPARE(shown(l, crm::kAgentNameColumn), (QStringList{"Barbu Ana", "liber"}));
        QCOMPARE(l->model()->index(1, crm::kCreatedColumn).data().toString(), QStringLiteral("01.01.2006"));
        QCOMPARE(l->model()->index(1, crm::kAgentColumn).data().toString(), QStringLiteral("liber"));

        // Ticked with Space under "Nebifati": under "Toti" and back it stays ticked, beside the
        // one stored ticked.
        pressSpaceOn(l, rowOf(l, "1"));
        QCOMPARE(tickOf(l, rowOf(l, "1")), Qt::Checked);
        chooseOption(w, 2);
        // Client 2 is too recent and client 4 has an order, so even "Toti" leaves them out; it
        // widens the choice by mark only.
        QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"1", "3", "5"}));
        QCOMPARE(tickOf(l, rowOf(l, "1")), Qt::Checked);
        QCOMPARE(tickOf(l, rowOf(l, "3")), Qt::Unchecked);
        // The stored tick taken off with the mouse, then a tick set and taken off again: only
        // the ticks left unlike the stored ones are written.
        clickTick(l, rowOf(l, "5"));
        QCOMPARE(tickOf(l, rowOf(l, "5")), Qt::Unchecked);
        // Two presses bring the tick back to its stored state, so nothing is left to write for
        // client 3.
        pressSpaceOn(l, rowOf(l, "3"));
        pressSpaceOn(l, rowOf(l, "3"));
        chooseOption(w, 0);
        // Client 1 is ticked on screen and still listed under "Nebifati": the filter goes by the
        // stored marks, not by the ticks waiting to be written.
        QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"1", "3"}));
        QCOMPARE(tickOf(l, rowOf(l, "1")), Qt::Checked);
        // Another workstation ticks client 3 meanwhile: set back here, it is not written.
        db::Query(t.fixture(), "UPDATE RClienti SET atent_client='N' WHERE client='3'").exec();
        // This is the exit button, and the ticks are written when it is pressed.
        w.findChild<QPushButton*>("CmdSfFacturi")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, "RClienti", "1", "atent_client"), QStringLiteral("N"));
    // The 'N' comes from the other workstation. Writing every row shown would have put back 'D'.
    QCOMPARE(stored(t, "RClienti", "3", "atent_client"), QStringLiteral("N"));
    QCOMPARE(stored(t, "RClienti", "5", "atent_client"), QStringLiteral("D"));

    frmIntalniriNefinalizate again;
    QVERIFY(showActive(again));
    QTableView* l = remindersOf(again);
    // Client 5 was unticked and stored, so it is now the one left to be dealt with.
    QCOMPARE(shown(l, crm::kCodeColumn), QStringList{"5"});
    chooseOption(again, 1);
    // Client 1 was ticked here and client 3 elsewhere; once stored, the two look the same.
    QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"1", "3"}));
    QCOMPARE(tickOf(l, 0), Qt::Checked);
    // Closed without "Iesire": an untick is not stored.
    pressSpaceOn(l, 0);
    QCOMPARE(tickOf(l, 0), Qt::Unchecked);
    // Closes the window without the exit button, so the untick just made must be lost.
    again.reject();
    QCOMPARE(stored(t, "RClienti", "1", "atent_client"), QStringLiteral("N"));
}

void TstReminders::exitKeepsMarksChangedElsewhere()
{
    TestDb t;
    prepare(t);
    // Both clients are unticked when the list is read, so the window knows client 2 only as 'D'.
    person(t, crm::Kind::Client, "1", "Unu", QDate(2025, 1, 1));
    person(t, crm::Kind::Client, "2", "Doi", QDate(2025, 1, 1));
    ScriptedPrompter p;
    frmIntalniriNefinalizate w;
    QVERIFY(showActive(w));
    QTableView* l = remindersOf(w);
    QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"1", "2"}));
    // Another workstation deals with client 2 while this list is open.
    db::Query(t.fixture(), "UPDATE RClienti SET atent_client='N' WHERE client='2'").exec();
    pressSpaceOn(l, rowOf(l, "1"));
    w.findChild<QPushButton*>("CmdSfFacturi")->click();
    // The tick made here is written although another row of the list changed meanwhile.
    QCOMPARE(stored(t, "RClienti", "1", "atent_client"), QStringLiteral("N"));
    // Used to be written back as the stale 'D' shown here.
    QCOMPARE(stored(t, "RClienti", "2", "atent_client"), QStringLiteral("N"));
}

void TstReminders::prospectWindow()
{
    TestDb t;
    prepare(t);
    // Two months for prospects and none for clients. With the wrong count prospect 1, a month old,
    // would already be listed.
    settings(t, "ADMIN", QVariant(), QVariant(), 0, 2);
    const QDate today = QDate::currentDate();
    person(t, crm::Kind::Prospect, "1", "Recent", today.addMonths(-1));
    person(t, crm::Kind::Prospect, "2", "Vechi", today.addMonths(-3), "7", "N");
    person(t, crm::Kind::Prospect, "3", "Vechi nebifat", today.addMonths(-3));
    ScriptedPrompter p;
    frmProspectiNefinalizati w;
    QVERIFY(showActive(w));
    QCOMPARE(w.objectName(), QStringLiteral("frmProspectiNefinalizati"));
    QCOMPARE(label(w, "LblLuni"), QStringLiteral("2"));
    QTableView* l = remindersOf(w);
    QCOMPARE(l->accessibleName(), QStringLiteral("Prospecti nefinalizati"));
    // The column titles speak of prospects here, while the list itself works as the one for
    // clients does.
    QCOMPARE(l->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Denumire prospect"));
    QCOMPARE(l->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Prospect"));
    QCOMPARE(shown(l, crm::kCodeColumn), QStringList{"3"});

    // Under "Toti" the user ticks one and unticks the other.
    chooseOption(w, 2);
    // Prospect 1 is not yet past its two months, so "Toti" does not show it either.
    QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"2", "3"}));
    clickTick(l, rowOf(l, "2"));
    pressSpaceOn(l, rowOf(l, "3"));
    w.findChild<QPushButton*>("CmdSfFacturi")->click();
    // The two marks have changed places, one through the mouse and one through the keyboard.
    // Prospect 1 was not on the list and keeps its own.
    QCOMPARE(stored(t, "RProspecti", "2", "atent_client"), QStringLiteral("D"));
    QCOMPARE(stored(t, "RProspecti", "3", "atent_client"), QStringLiteral("N"));
    QCOMPARE(stored(t, "RProspecti", "1", "atent_client"), QStringLiteral("D"));
}

// Two things are tested: which columns sort at all, and how equal names are ordered. The data has
// two clients of one name and two agents of one name.
void TstReminders::sortOnlyByNames()
{
    TestDb t;
    prepare(t);
    const QDate old(2025, 1, 1);
    person(t, crm::Kind::Client, "1", "Beta", old, "7");     // Popescu Ion
    person(t, crm::Kind::Client, "2", "Alfa", old, "3");     // Barbu Ana
    person(t, crm::Kind::Client, "10", "Gama", old, "liber");
    person(t, crm::Kind::Client, "9", "Alfa", old, "7");
    // A second agent of the same name.
    db::Query(t.fixture(), "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                           "VALUES ('S1', ?, 8, 'Popescu', 'Ion', 'ION2', 'A')")
        .exec({kYear});
    person(t, crm::Kind::Client, "5", "Delta", old, "8");
    ScriptedPrompter p;
    frmIntalniriNefinalizate w;
    QTableView* l = remindersOf(w);
    // Codes are ordered as numbers: as text, "10" would stand right after "1".
    const QStringList byCode{"1", "2", "5", "9", "10"};
    QCOMPARE(shown(l, crm::kCodeColumn), byCode);
    // Clicks on these sections must leave the order alone.
    for (int ignored : {0, 2, 4}) {
        clickHeader(l, ignored);
        QCOMPARE(shown(l, crm::kCodeColumn), byCode);
    }
    // Equal names by code, whichever agent carries the name.
    clickHeader(l, crm::kAgentNameColumn);
    // "liber" stands behind the named agents when ascending, although l comes before P in the
    // alphabet.
    QCOMPARE(shown(l, crm::kAgentNameColumn),
             (QStringList{"Barbu Ana", "Popescu Ion", "Popescu Ion", "Popescu Ion", "liber"}));
    // Clients 1 and 9 belong to agent 7 and client 5 to agent 8, both called Popescu Ion. Ordered
    // by name and then client code they read 1, 5, 9; ordered by agent code they would read 1, 9,
    // 5.
    QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"2", "1", "5", "9", "10"}));
    QCOMPARE(l->horizontalHeader()->sortIndicatorSection(), int(crm::kAgentNameColumn));
    QCOMPARE(l->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the same column turns the direction round.
    clickHeader(l, crm::kAgentNameColumn);
    QCOMPARE(shown(l, crm::kAgentNameColumn),
             (QStringList{"liber", "Popescu Ion", "Popescu Ion", "Popescu Ion", "Barbu Ana"}));
    // One direction for both columns, and it holds when the list is filled again.
    clickHeader(l, crm::kNameColumn);
    // The last click left the list descending, so this one, on another column, makes it ascending
    // again. The two called Alfa follow by code, 2 before 9.
    QCOMPARE(shown(l, crm::kNameColumn), (QStringList{"Alfa", "Alfa", "Beta", "Delta", "Gama"}));
    QCOMPARE(shown(l, crm::kCodeColumn), (QStringList{"2", "9", "1", "5", "10"}));
    // Another filter fills the list anew, and the chosen order must be kept.
    chooseOption(w, 2);
    QCOMPARE(shown(l, crm::kNameColumn), (QStringList{"Alfa", "Alfa", "Beta", "Delta", "Gama"}));
    clickHeader(l, crm::kNameColumn);
    QCOMPARE(shown(l, crm::kNameColumn), (QStringList{"Gama", "Delta", "Beta", "Alfa", "Alfa"}));
}

// More records than the pages the list keeps: the first page comes alone, scrolling reads the
// rest in order, each record once, a tick survives its page being dropped and read again.
void TstReminders::longListReadsInPages()
{
    TestDb t;
    prepare(t);
    settings(t, "ADMIN", QVariant(), QVariant(), 2, 0);
    const QDate today = QDate::currentDate();
    // Three pages more than the list holds at once, so reading to the end has to drop pages from
    // memory.
    constexpr int kRecords = (db::KeysetModel::kPagesHeld + 3) * db::KeysetModel::kPageRows;
    QStringList expected;
    {
        // One transaction covers all the inserts and is committed before the window opens, so the
        // window reads the finished set.
        db::Transaction tx(t.fixture());
        for (int i = 1; i <= kRecords; ++i) {
            const QString code = QString::number(i);
            // Every 50: one won, one too recent, one dealt with, one without a date (listed).
            const int kind = i % 50;
            // Apart from the special cases the dates lie 1 to 40 days beyond two months: i = 41
            // gives 2 days. They jump back every 40 records, so the order by code cannot come from
            // the dates.
            const QVariant created = kind == 5 ? QVariant(today.addMonths(-2))
                                   : kind == 9 ? QVariant()
                                               : QVariant(today.addMonths(-2).addDays(-1 - i % 40));
            // Only 13 different names, so one name fills long stretches of the sorted list and
            // paging by name alone would not know where to go on.
            person(t, crm::Kind::Client, code, QStringLiteral("Firma %1").arg(i % 13), created, i % 3 ? "7" : "3",
                   kind == 7 ? "N" : "D");
            if (kind == 3) order(t, code, today, i, 1);
            else if (kind != 5 && kind != 7) expected << code;
        }
        tx.commit();
    }
    ScriptedPrompter p;
    frmIntalniriNefinalizate w;
    QVERIFY(showActive(w));
    QTableView* l = remindersOf(w);
    auto* pages = qobject_cast<db::KeysetModel*>(l->model());
    QVERIFY(pages);
    // Opening the window reads a single page.
    QCOMPARE(pages->rowCount(), db::KeysetModel::kPageRows);
    // Ticks the first row now, so that its page is the one dropped during the scrolling below.
    pressSpaceOn(l, 0);
    const QString first = pages->index(0, crm::kCodeColumn).data().toString();
    QCOMPARE(first, QStringLiteral("1"));

    // Ctrl+End until the list ends, as a user holds it down.
    QStringList seen;
    int pressed = 0;
    // The limit of 100 presses turns a list that never ends into a failed check below instead of a
    // hanging test.
    while (pages->canFetchMore() && ++pressed < 100) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        // Checked after each press, because the limit must hold during the scrolling and not just
        // at its end.
        QVERIFY(pages->pagesHeld() <= db::KeysetModel::kPagesHeld);
    }
    QVERIFY(!pages->canFetchMore());
    QVERIFY(pages->pagesHeld() <= db::KeysetModel::kPagesHeld);
    // Runs from the first row to the last, so pages dropped on the way down have to be read again,
    // in the right order.
    for (int r = 0; r < pages->rowCount(); ++r) seen << pages->index(r, crm::kCodeColumn).data().toString();
    // Comparing the sizes first tells a lost or repeated record from one that is merely out of
    // place.
    QCOMPARE(seen.size(), expected.size());
    QCOMPARE(seen, expected);
    QVERIFY(pages->pagesHeld() <= db::KeysetModel::kPagesHeld);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(pages->index(0, crm::kCodeColumn).data().toString(), first);
    // The tick is not stored yet, so it could not have come back from the database with the page.
    QCOMPARE(tickOf(l, 0), Qt::Checked);

    // By name the same records, by name then code.
    clickHeader(l, crm::kNameColumn);
    // A new order starts from the first page again instead of reading again all that had been
    // fetched.
    QCOMPARE(pages->rowCount(), db::KeysetModel::kPageRows);
    // The expected codes are already in ascending order and a stable sort keeps them so within a
    // name. Names compare as text, so "Firma 10" comes before "Firma 2".
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QStringLiteral("Firma %1").arg(a.toInt() % 13) < QStringLiteral("Firma %1").arg(b.toInt() % 13);
    });
    QCOMPARE(shown(l, crm::kCodeColumn), expected);
    QVERIFY(pages->pagesHeld() <= db::KeysetModel::kPagesHeld);
    w.findChild<QPushButton*>("CmdSfFacturi")->click();
    // The tick also outlived the change of order, and client 2, which nobody ticked, is not
    // written.
    QCOMPARE(stored(t, "RClienti", "1", "atent_client"), QStringLiteral("N"));
    QCOMPARE(stored(t, "RClienti", "2", "atent_client"), QStringLiteral("D"));
}

// Without a settings row the window has no company and no month count to go by. It must open empty
// and let the user leave without an error.
void TstReminders::withoutSettingsNothingIsListed()
{
    TestDb t;
    prepare(t);
    person(t, crm::Kind::Client, "1", "Veche", QDate(2025, 1, 1));
    Module1::Utilizator_curent = "ANA";  // no settings row
    // The company is set first, to show that the window clears it instead of listing with what the
    // session held.
    Module1::Societate_curenta = "S1";
    ScriptedPrompter p;
    frmIntalniriNefinalizate w;
    QCOMPARE(remindersOf(w)->model()->rowCount(), 0);
    QCOMPARE(Module1::Societate_curenta, QString());
    w.findChild<QPushButton*>("CmdSfFacturi")->click();
    QVERIFY(p.shown.empty());
    // Leaving an empty list writes no marks.
    QCOMPARE(stored(t, "RClienti", "1", "atent_client"), QStringLiteral("D"));
}

// ---------------------------------------------------------------- client statement

void TstReminders::statementPeriod_data()
{
    // The fixture puts one document of each sort on 31 January, 1 February, 28 February and 1
    // March. Invoices are numbered 1 to 4, orders 11 to 14 and payments 21 to 24, so the last
    // digit tells the day.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("invoices");  // numbers, newest first
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("payments");
    const QDate feb1(2026, 2, 1), feb28(2026, 2, 28);
    // Both the first and the last day of the period belong to it: documents of 1 February end in 2
    // and those of 28 February in 3.
    QTest::newRow("both bounds included") << feb1 << feb28 << QStringList{"3", "2"} << QStringList{"13", "12"}
                                          << QStringList{"23", "22"};
    QTest::newRow("one day") << feb28 << feb28 << QStringList{"3"} << QStringList{"13"} << QStringList{"23"};
    QTest::newRow("no start: everything to the end") << QDate() << feb28 << QStringList{"3", "2", "1"}
                                                     << QStringList{"13", "12", "11"} << QStringList{"23", "22", "21"};
    // The two bounds are not treated alike: a missing start leaves the period open, while a
    // missing end lists nothing.
    QTest::newRow("no end: nothing") << feb1 << QDate() << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("start after end") << feb28 << feb1 << QStringList{} << QStringList{} << QStringList{};
}

void TstReminders::statementPeriod()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QStringList, invoices);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, payments);
    TestDb t;
    prepare(t);
    // One document on each side of each bound; those of the first day belong to last year's books.
    const QDate days[] = {QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(2026, 3, 1)};
    for (int i = 0; i < 4; ++i) {
        // The documents of 1 February are entered in the 2025 books and must be listed all the
        // same, since the statement goes by date and not by year.
        const QString year = i == 1 ? QStringLiteral("2025") : kYear;
        invoice(t, "5", days[i], QString::number(1 + i), 10, "S1", year);
        order(t, "5", days[i], 11 + i, 10, "S1", year);
        payment(t, "5", days[i], QString::number(21 + i), 10, "S1", year);
    }
    // Another client's and another company's documents inside the period.
    invoice(t, "6", days[1], "90", 10);
    order(t, "5", days[1], 91, 10, "S2");
    payment(t, "6", days[2], "92", 10);

    const std::optional<crm::StatementLists> lists = crm::statementLists("S1", "5", start, end);
    // Without an end date there are no queries at all. A start after the end does give queries,
    // which then find nothing.
    QCOMPARE(lists.has_value(), end.isValid());
    // The pointer to member chooses which of the three queries to run, so one helper serves them
    // all. The column passed in is the one that holds the document's number.
    auto listed = [&](const crm::views::ViewQuery crm::StatementLists::*list, int column) {
        if (!lists) return QStringList();
        crm::views::ViewModel m;
        m.load(t.fixture(), (*lists).*list, {});
        return m.columnTexts(column);
    };
    QCOMPARE(listed(&crm::StatementLists::invoices, 2), invoices);
    QCOMPARE(listed(&crm::StatementLists::orders, 0), orders);
    QCOMPARE(listed(&crm::StatementLists::payments, 3), payments);
    // Each invoice is of 10, so the total must be ten times the number listed. This ties the sum
    // to the same period as the lists.
    QCOMPARE(crm::statementTotals(t.fixture(), "S1", "5", start, end).invoices, 10.0 * invoices.size());
}

void TstReminders::statementTotals_data()
{
    QTest::addColumn<QList<double>>("invoiceTotals");
    QTest::addColumn<QList<double>>("paymentValues");
    QTest::addColumn<QString>("invoicesText");
    QTest::addColumn<QString>("paymentsText");
    QTest::addColumn<QString>("differenceText");
    // 100 and 50.5 less 120 leave 30.5. The texts carry no trailing zeros.
    QTest::newRow("partly paid") << QList<double>{100, 50.5} << QList<double>{120} << "150.5" << "120" << "30.5";
    // A client who has paid more than was invoiced gets a negative difference: 100 less 120.25.
    QTest::newRow("paid over") << QList<double>{100} << QList<double>{70, 50.25} << "100" << "120.25" << "-20.25";
    // As doubles 0.1 + 0.2 is slightly more than 0.3, so an unrounded difference would show a tiny
    // rest instead of "0".
    QTest::newRow("paid to the cent") << QList<double>{0.1, 0.2} << QList<double>{0.3} << "0.3" << "0.3" << "0";
    QTest::newRow("nothing") << QList<double>{} << QList<double>{} << "0" << "0" << "0";
}

void TstReminders::statementTotals()
{
    QFETCH(QList<double>, invoiceTotals);
    QFETCH(QList<double>, paymentValues);
    QFETCH(QString, invoicesText);
    QFETCH(QString, paymentsText);
    QFETCH(QString, differenceText);
    TestDb t;
    prepare(t);
    settings(t, "ADMIN", QDate(2026, 1, 1), QDate(2026, 12, 31));
    person(t, crm::Kind::Client, "5", "Client", QDate(2025, 1, 1));
    // The counter runs on from the invoices to the payments and gives each document its own day
    // and number.
    int n = 0;
    for (double v : invoiceTotals) {
        ++n;
        invoice(t, "5", QDate(2026, 3, n), QString::number(n), v);
    }
    for (double v : paymentValues) {
        ++n;
        payment(t, "5", QDate(2026, 3, n), QString::number(n), v);
    }
    order(t, "5", QDate(2026, 3, 1), 1, 99.9);  // euro, beside the lei, never converted
    ScriptedPrompter p;
    // Company and client are passed in, so the totals are there as soon as the window is built.
    frmSituatie_clienti w("S1", "5");
    QCOMPARE(label(w, "LblTotFacturi"), invoicesText);
    QCOMPARE(label(w, "LblTotPlati"), paymentsText);
    QCOMPARE(label(w, "LbLDif"), differenceText);
    QCOMPARE(label(w, "LblTotComenzi"), QStringLiteral("99.9"));
    // Compared to the cent, since the subtraction of doubles may leave a rest far below one.
    QVERIFY(core::sameCents(w.totals().difference, w.totals().invoices - w.totals().payments));
}

// All five payments start under client 9. The correction gives a payment the client of the invoice
// it settles, if that invoice is found in the payment's own company.
void TstReminders::paymentClientCorrection()
{
    TestDb t;
    prepare(t);
    const QDate day(2026, 2, 10);
    invoice(t, "5", day, "100", 50);
    invoice(t, "8", day.addDays(1), "101", 50);
    payment(t, "9", day, "1", 50);   // settles invoice 100 of client 5
    payment(t, "9", day, "2", 50);   // settles nothing
    payment(t, "9", day, "3", 50);   // settles an invoice that is not there
    payment(t, "9", day, "4", 50);   // settles 101 and 100: the earlier invoice decides
    payment(t, "9", day, "5", 50, "S2");  // another company's payment, same invoice key
    // A row here links a payment to an invoice through both keys, each made of date, series and
    // number. The query is prepared once and run for each link.
    db::Query link(t.fixture(), "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, "
                                "fdata_doc, fserie_doc, fnr_doc) VALUES (?, ?, 'OP', ?, 'P', ?, ?, 'F', ?)");
    link.exec({"S1", kYear, day, "1", day, "100"});
    link.exec({"S1", kYear, day, "3", day, "999"});
    // The link to the later invoice goes in first, so taking the first link found would give
    // client 8 instead of 5.
    link.exec({"S1", kYear, day, "4", day.addDays(1), "101"});
    link.exec({"S1", kYear, day, "4", day, "100"});
    // S2 has no such invoice. The same key exists in S1, and a join that left out the company
    // would wrongly give client 5.
    link.exec({"S2", kYear, day, "5", day, "100"});
    ScriptedPrompter p;
    frmSituatie_clienti w;
    w.Corectie_cod_client_plati();
    QVERIFY(p.shown.empty());
    // The number alone is enough to find a payment within a company here, since the fixture uses
    // each number once.
    auto clientOf = [&](const QString& company, const QString& nr) {
        db::Query q(t.fixture(), "SELECT client FROM RPlati WHERE societate=? AND nr_doc=?");
        q.exec({company, nr}).next();
        return q.text(0).trimmed();
    };
    QCOMPARE(clientOf("S1", "1"), QStringLiteral("5"));
    QCOMPARE(clientOf("S1", "2"), QStringLiteral("9"));
    QCOMPARE(clientOf("S1", "3"), QStringLiteral("9"));
    QCOMPARE(clientOf("S1", "4"), QStringLiteral("5"));
    QCOMPARE(clientOf("S2", "5"), QStringLiteral("9"));
}

void TstReminders::statementChosenFromTheHub()
{
    TestDb t;
    prepare(t);
    // The period shown by the window comes from the user's settings.
    settings(t, "ADMIN", QDate(2026, 2, 1), QDate(2026, 2, 28));
    person(t, crm::Kind::Client, "5", "Acelasi Nume", QDate(2025, 1, 1), "7");
    person(t, crm::Kind::Client, "6", "Acelasi Nume", QDate(2025, 1, 1), "3");
    person(t, crm::Kind::Client, "7", "Altul", QDate(2025, 1, 1));
    invoice(t, "5", QDate(2026, 2, 3), "1", 100);
    invoice(t, "6", QDate(2026, 2, 4), "2", 40);
    invoice(t, "6", QDate(2026, 2, 5), "3", 2.5);
    order(t, "6", QDate(2026, 2, 5), 4, 12.5);
    payment(t, "6", QDate(2026, 2, 6), "1", 42.5, "S1", kYear, "CH");
    // A client left over from elsewhere in the program. The window must neither open on it nor, as
    // checked at the end, overwrite it.
    Module1::Client_curent = "7";
    ScriptedPrompter p;
    frmSituatie_clienti w;
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Situatie_clienti"));
    QCOMPARE(w.windowTitle(), "CRM" + QString(71, ' ') + "Situatie clienti");
    QCOMPARE(label(w, "LblPerioada"), QStringLiteral("01.02.2026 - 28.02.2026"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtSoc")->text(), QStringLiteral("S1"));
    crm::PartyPicker* clients = partyBox(w);
    QVERIFY(clients->isEnabled());
    QVERIFY(!clients->chosen());
    // Two clients of one name give two entries; the name alone cannot tell them apart.
    QCOMPARE(offered(w), (QStringList{"Acelasi Nume", "Acelasi Nume", "Altul"}));
    QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QString());
    // Until a client is chosen, all three lists stay empty.
    for (const char* l : {"LVComenzi", "LVFacturi", "LVPlati"}) QCOMPARE(statementColumn(w, l, 0).size(), 0);

    // The second of two clients of one name: its own statement, not the first one's.
    chooseParty(w, "acelasi", 1);
    QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("6"));
    // The agents of the two namesakes differ, so the label proves which of them was taken.
    QCOMPARE(label(w, "LblAgent"), QStringLiteral("Barbu Ana"));
    QCOMPARE(statementColumn(w, "LVFacturi", 0).size(), 2);
    // The net value and the tax are shown rounded to two places: 2.5 / 1.19 is about 2.1008 and
    // shows as 2.1, and the rest, about 0.3992, shows as 0.4.
    const QStringList newest{"05.02.2026", "F", "3", core::numberToText(core::roundHalfEven(2.5 / 1.19, 2)),
                             core::numberToText(core::roundHalfEven(2.5 - 2.5 / 1.19, 2)), "2.5"};
    // value(0) gives an empty text when the list has no rows, so the comparison fails instead of
    // reading past the end.
    for (int c = 0; c < 6; ++c) QCOMPARE(statementColumn(w, "LVFacturi", c).value(0), newest[c]);
    QCOMPARE(statementColumn(w, "LVFacturi", 2).value(1), QStringLiteral("2"));
    const QStringList orderRow{"4", "05.02.2026", "Lucrare 4", "12.5"};
    for (int c = 0; c < 4; ++c) QCOMPARE(statementColumn(w, "LVComenzi", c).value(0), orderRow[c]);
    const QStringList paymentRow{"CH", "06.02.2026", "P", "1", "42.5"};
    for (int c = 0; c < 5; ++c) QCOMPARE(statementColumn(w, "LVPlati", c).value(0), paymentRow[c]);
    // 40 and 2.5 make 42.5, which the single payment covers exactly, so the difference is 0.
    QCOMPARE(label(w, "LblTotFacturi"), QStringLiteral("42.5"));
    QCOMPARE(label(w, "LbLDif"), QStringLiteral("0"));

    chooseParty(w, "acelasi", 0);
    QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("5"));
    QCOMPARE(label(w, "LblAgent"), QStringLiteral("Popescu Ion"));
    QCOMPARE(statementColumn(w, "LVFacturi", 2), QStringList{"1"});
    // A name that matches nothing leaves that client's statement on screen.
    typeAndEnter(w, "Nimeni");
    QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("5"));
    QCOMPARE(statementColumn(w, "LVFacturi", 2), QStringList{"1"});
    // Client 6's payment must not stay behind on client 5's statement.
    QCOMPARE(statementColumn(w, "LVPlati", 0).size(), 0);
    QCOMPARE(label(w, "LbLDif"), QStringLiteral("100"));

    // Another company: the client is chosen again and nothing of the last one stays shown.
    chooseCompany(w, "S2");
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S2"));
    QVERIFY(!clients->chosen());
    QCOMPARE(clients->currentText(), QString());
    // S2 has no clients in this test, so nothing is offered.
    QCOMPARE(offered(w), QStringList{});
    QCOMPARE(statementColumn(w, "LVFacturi", 0).size(), 0);
    // With no client chosen the totals are blank, not "0", which would read as a settled account.
    QCOMPARE(label(w, "LbLDif"), QString());
    QCOMPARE(label(w, "LblAgent"), QString());
    QCOMPARE(Module1::Client_curent, QStringLiteral("7"));
    QVERIFY(p.shown.empty());
}

void TstReminders::statementOfAGivenClient()
{
    TestDb t;
    prepare(t);
    settings(t, "ADMIN", QDate(2026, 1, 1), QDate(2026, 12, 31));
    person(t, crm::Kind::Client, "5", "Client S1", QDate(2025, 1, 1));
    person(t, crm::Kind::Client, "4", "Altul S1", QDate(2025, 1, 1));
    // The same code in both companies, with different names, so the name shows whose client is on
    // screen.
    person(t, crm::Kind::Client, "5", "Client S2", QDate(2025, 1, 1), "7", "D", "S2");
    invoice(t, "5", QDate(2026, 3, 1), "1", 100);
    invoice(t, "5", QDate(2026, 3, 2), "2", 30, "S2");
    // Left empty, to show at the end that a window opened on a given client does not write it to
    // the session.
    Module1::Client_curent.clear();
    ScriptedPrompter p;
    frmSituatie_clienti w("S1", "5");
    auto* clients = w.findChild<QComboBox*>("CmbClient");
    // The client was fixed by whoever opened the window, so it cannot be changed here; the company
    // still can.
    QVERIFY(!clients->isEnabled());
    QCOMPARE(clients->currentText(), QStringLiteral("Client S1"));
    QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("5"));
    QCOMPARE(statementColumn(w, "LVFacturi", 2), QStringList{"1"});

    // The same code in another company, with that company's own documents.
    chooseCompany(w, "S2");
    QVERIFY(!clients->isEnabled());
    QCOMPARE(clients->currentText(), QStringLiteral("Client S2"));
    QCOMPARE(statementColumn(w, "LVFacturi", 2), QStringList{"2"});
    QCOMPARE(label(w, "LblTotFacturi"), QStringLiteral("30"));
    QCOMPARE(w.scope().company, QStringLiteral("S2"));

    // A company without that client shows nothing, not the last client's name.
    db::Query(t.fixture(), "INSERT INTO RSocietati (societate, denumire) VALUES ('S3', 'A treia SRL')").exec();
    frmSituatie_clienti other("S3", "5");
    QCOMPARE(other.findChild<QComboBox*>("CmbClient")->currentText(), QString());
    // A given client that is not found shows as code "0" with totals of "0", unlike a window where
    // none was chosen, which leaves them blank.
    QCOMPARE(other.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("0"));
    QCOMPARE(statementColumn(other, "LVFacturi", 0).size(), 0);
    QCOMPARE(label(other, "LblTotFacturi"), QStringLiteral("0"));
    QCOMPARE(Module1::Client_curent, QString());
    QVERIFY(p.shown.empty());
}

void TstReminders::statementOfManyYearsInPages()
{
    TestDb t;
    prepare(t);
    settings(t, "ADMIN", QDate(2017, 1, 1), QDate(2026, 12, 31));
    person(t, crm::Kind::Client, "5", "Client", QDate(2016, 1, 1));
    // More orders than a page; two years' books hold the same day and number.
    QStringList newestFirst;
    {
        db::Transaction tx(t.fixture());
        // Two orders a day, every third day back from 31 December 2026, numbered down from 1000 to
        // 551. The list is newest first, so the codes are collected in the order expected.
        for (int i = 0; i < 450; ++i) {
            const QDate day = QDate(2026, 12, 31).addDays(-3 * (i / 2));
            const int nr = 1000 - i;
            order(t, "5", day, nr, 1.25, "S1", QString::number(day.year()));
            newestFirst << QString::number(nr);
        }
        const QDate last = QDate(2026, 12, 31).addDays(-3 * (449 / 2));
        // A second order 551 of the same day, in the next year's books. Date and number do not
        // tell the two apart, and paging must still show both.
        order(t, "5", last, 1000 - 449, 1.25, "S1", QString::number(last.year() + 1));
        tx.commit();
    }
    // The twin goes right behind its equal. Both read "551", so it does not matter which of them
    // the window shows first.
    newestFirst.insert(newestFirst.indexOf(QString::number(1000 - 449)) + 1, QString::number(1000 - 449));
    ScriptedPrompter p;
    frmSituatie_clienti w("S1", "5");
    auto* list = w.findChild<QAbstractItemView*>("LVComenzi");
    // Fewer rows than orders: the window has read just a part of them so far.
    QVERIFY(list->model()->rowCount() < newestFirst.size());
    // The total is of every order, not of the page shown.
    QCOMPARE(label(w, "LblTotComenzi"), QStringLiteral("563.75"));
    // Reading on to the end must give all 451 rows, with none lost or repeated where one page
    // meets the next.
    QCOMPARE(statementColumn(w, "LVComenzi", 0), newestFirst);
}

void TstReminders::agentSeesOnlyOwnClients()
{
    TestDb t;
    prepare(t, "A");
    settings(t, "ION", QDate(2026, 1, 1), QDate(2026, 12, 31));
    person(t, crm::Kind::Client, "1", "Al lui Ion", QDate(2025, 1, 1), "7");
    person(t, crm::Kind::Client, "2", "Al Anei", QDate(2025, 1, 1), "3");
    // The invoice belongs to the other agent's client, so any row in the last check would be one
    // that ION must not see.
    invoice(t, "2", QDate(2026, 3, 1), "1", 100);
    Module1::Utilizator_curent = "ION";
    ScriptedPrompter p;
    frmSituatie_clienti w;
    // The picker offers an agent the clients of his own code, 7, and no others.
    QCOMPARE(offered(w), QStringList{"Al lui Ion"});
    // Another agent's client is not found by its name or its code.
    for (const char* typed : {"Al Anei", "2"}) {
        typeAndEnter(w, typed);
        QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QString());
    }
    // His own client can be found by code, so the refusal of "2" above is not due to codes being
    // ignored.
    chooseParty(w, "1");
    QCOMPARE(w.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("1"));
    // Opened on another agent's client, it shows none of that client's documents.
    frmSituatie_clienti given("S1", "2");
    // Treated just as a client that does not exist: code "0" and empty lists, so the window does
    // not even tell that there is such a client.
    QCOMPARE(given.findChild<QLineEdit*>("TxtClient")->text(), QStringLiteral("0"));
    QCOMPARE(statementColumn(given, "LVFacturi", 0).size(), 0);
}

// The class with Q_OBJECT is declared in this source file, so the output of moc has to be included
// here for its slots to be found.
QTEST_MAIN(TstReminders)
#include "tst_reminders.moc"
