// The general information window: companies with their deletion, activity domains and contact
// types, on the engine under test.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "core/Session.h"
#include "masters/Companies.h"
#include "masters/frmGeneral.h"
#include "platform/Dialect.h"
#include "platform/TypingLimit.h"
#include "schema/Catalogue.h"
#include "values/Values.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using masters::MasterPanel;
using testsupport::TestDb;

namespace {

// Companies, domains and contact types are expected to refuse with the same three texts. This one
// covers an empty code or name as well as one made only of spaces.
const QString kNull = QStringLiteral("Informatii nule, nu se poate face salvarea!");
const QString kCodeTaken = QStringLiteral("Exista deja o inregistrare cu acest cod!");
const QString kNameTaken = QStringLiteral("Exista deja o inregistrare cu aceasta denumire!");

// The names are chosen so that order by name is the reverse of order by code: "A doua SRL" is S2
// and "Prima SRL" is S1. A list sorted by the wrong column is therefore noticed. No RSetari row is
// added.
void prepare(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = "ADMIN";
}

// Boxes are filled in the alphabetical order of their names, since QMap sorts its keys; the order
// at the call has no effect.
void type(MasterPanel* p, const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) p->setText(it.key(), it.value());
}

// The work behind the button is done when trigger() returns, so answers to its questions have to
// be queued beforehand.
void press(MasterPanel* p, const char* key)
{
    p->action(key)->trigger();
}

// Reads one column of the list in the order shown, which serves both for checking the sorting and
// for finding a row by its code.
QStringList column(MasterPanel* p, int c)
{
    QStringList out;
    for (int r = 0; r < p->list()->model()->rowCount(); ++r) out << p->list()->model()->index(r, c).data().toString();
    return out;
}

QString cell(MasterPanel* p, const QString& code, int c)
{
    const int row = column(p, 0).indexOf(code);
    return row < 0 ? QStringLiteral("<none>") : p->list()->model()->index(row, c).data().toString();
}

// Selecting a row loads its record, which Modificare() confirms. A failed check returns only from
// this helper: the test is marked as failed, but the caller goes on with its next line.
void pick(MasterPanel* p, const QString& code)
{
    const int row = column(p, 0).indexOf(code);
    QVERIFY2(row >= 0, qPrintable(code));
    p->list()->selectRow(row);
    QVERIFY(p->Modificare());
}

// Values are bound in the order of the question marks; the empty default serves statements without
// any. A result of -1 means that no row came back, so it cannot be taken for a count of 0.
int count(TestDb& t, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(t.fixture(), sql);
    return q.exec(values).next() ? q.value(0).toInt() : -1;
}

QString stored(TestDb& t, const QString& table, const QString& key, const QString& code, const QString& col)
{
    db::Query q(t.fixture(), QString("SELECT %1 FROM %2 WHERE %3=?").arg(col, table, key));
    if (!q.exec({code}).next()) return QStringLiteral("<none>");
    const QVariant v = q.value(0);
    return v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed();
}

// A value that fits the column; n tells rows of one table apart where a unique key needs it.
QVariant sample(const db::ColumnDef& c, int n)
{
    // Texts of one or two characters are the same whatever n is, so n cannot tell rows apart
    // there. Longer ones are cut to the column: n = 12 gives "O'k12", but only "O'k1" in a column
    // of four. A length of 0 counts as ten.
    switch (c.type) {
    case db::ColType::Text:
        if (c.length == 1) return "D";
        if (c.length == 2) return "07";
        return (QStringLiteral("O'k") + QString::number(n)).left(c.length > 0 ? c.length : 10);
    case db::ColType::Int16:
    case db::ColType::Int32:
    case db::ColType::Int64: return 7;
    // Columns with decimals get a fraction, so that they are filled with more than whole numbers.
    case db::ColType::Amount: return c.scale > 0 ? 1.25 : 3.0;
    case db::ColType::Date:
    case db::ColType::DateTime: return QDate(2024, 2, 29);
    }
    // Reached only for a type outside the cases above; the invalid QVariant stands for NULL.
    return {};
}

}  // namespace

// Most tests drive the window through its three panels and then read the tables over a separate
// fixture connection, so a check does not depend on what the window believes it saved.
// companyDeletionLeavesNoRowOfIt calls the deletion directly instead. Slots ending in _data feed
// the test of the same name, row by row.
class TstGeneral : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Repeated for each data row as well. The window writes to Module1, for instance
    // Forma_curenta, and that outlives the window.
    void init() { Module1::resetSession(); }

    void opensWithEveryListByName();
    void boxesReadableOnACommonScreen();
    void companyAddChangeDelete();
    void companyRefusedSaveKeepsWhatWasTyped_data();
    void companyRefusedSaveKeepsWhatWasTyped();
    void companyDeletionLeavesNoRowOfIt();
    void companyWithAPrintedInvoiceIsKept();
    void companySharingANameIsTheOnePicked();
    void companySavedWhileItsNumbersMove_data();
    void companySavedWhileItsNumbersMove();
    void nomenclatureAddChangeDelete_data();
    void nomenclatureAddChangeDelete();
    void nomenclatureRefused_data();
    void nomenclatureRefused();
};

void TstGeneral::opensWithEveryListByName()
{
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    // One prepared statement serves both rows. As with the companies, codes and names run in
    // opposite directions: D1 is Tipar and D2 is Afise.
    db::Query dom(f, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)");
    dom.exec({"D1", "Tipar"});
    dom.exec({"D2", "Afise"});
    db::Query con(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)");
    con.exec({"C1", "Vizita"});
    con.exec({"C2", "Telefon"});
    // Set before the window loads, to show that Form_Load leaves it alone.
    Module1::Societate_curenta = "S1";
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();

    QCOMPARE(Module1::Forma_curenta, QStringLiteral("General"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));  // the working company is not this window's
    QCOMPARE(w.windowTitle(), QStringLiteral("CRM      Informatii generale: societati, domenii, tip contacte"));
    QCOMPARE(column(w.societati(), 0), (QStringList{"S2", "S1"}));
    QCOMPARE(column(w.domenii(), 0), (QStringList{"D2", "D1"}));
    QCOMPARE(column(w.contacte(), 0), (QStringList{"C2", "C1"}));
    for (MasterPanel* panel : {w.societati(), w.domenii(), w.contacte()}) {
        QVERIFY(panel->action("Adaugare")->isEnabled());
        // With nothing loaded and no new record begun, there is nothing to save.
        QVERIFY(!panel->action("Salvare")->isEnabled());
    }
    // The list opens by name, so the first click on a header sorts the other way.
    w.domenii()->list()->horizontalHeader()->sectionClicked(0);
    // By name and by code downwards give the same order here, D2 before D1, so this result alone
    // proves little; the second click, which turns it to D1, D2, shows that the header really
    // sorts.
    QCOMPARE(column(w.domenii(), 0), (QStringList{"D2", "D1"}));
    w.domenii()->list()->horizontalHeader()->sectionClicked(0);
    QCOMPARE(column(w.domenii(), 0), (QStringList{"D1", "D2"}));
    // Shown, it stays on a new company: the list taking the focus used to load its first row.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // False means that no stored company is loaded; the empty name box says the same for what the
    // user sees.
    QVERIFY(!w.societati()->Modificare());
    QCOMPARE(w.societati()->textOf("TxtSocDen"), QString());
    QVERIFY(p.shown.empty());
}

// Checks the layout of the shown window: its size, the names of its controls, the width and place
// of the longer boxes, and the path of the Enter key.
void TstGeneral::boxesReadableOnACommonScreen()
{
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The helper answers with a text describing the problem, so an empty string means that the
    // window fits.
    QCOMPARE(testsupport::tooLarge(w), QString());
    QCOMPARE(testsupport::unnamedControls(w), QStringList{});

    // Every box of a name, an address, a bank or an account shows what it holds, up to 30
    // characters; they used to be some 45 pixels wide.
    QStringList narrow;
    for (MasterPanel* panel : {w.societati(), w.domenii(), w.contacte()})
        for (QLineEdit* box : panel->findChildren<QLineEdit*>()) {
            // Boxes that take fewer than 15 characters are left out of the width check, and so are
            // those hidden in the window.
            if (!box->isVisibleTo(&w) || ui::typingLimit(box) < 15) continue;
            // The width asked for grows with the typing limit and stops at 30 characters. With an
            // average character of 7 pixels, a limit of 20 asks for 140 pixels and a limit of 50
            // for 210.
            const int wanted = box->fontMetrics().averageCharWidth() * std::min(ui::typingLimit(box), 30);
            if (box->width() < wanted) narrow << QString("%1 %2<%3").arg(box->objectName()).arg(box->width()).arg(wanted);
            // Nothing stands outside the window.
            const QRect onWindow(box->mapTo(&w, QPoint(0, 0)), box->size());
            // A box's own position is relative to its parent, so it is mapped to the window before
            // being compared with the window's rectangle.
            if (!w.rect().contains(onWindow)) narrow << box->objectName() + " outside";
        }
    // Collected in one list, so that a failure names every box at fault and not just the first.
    QCOMPARE(narrow, QStringList{});

    // Enter walks the company's boxes row by row, as they stand.
    const QStringList rows = {"TxtSocDen",      "TxtSocRC",      "TxtSocCUI",      "TxtSocLoc",     "TxtSocJS",
                              "TxtSocAdr",      "TxtSocB1",      "TxtSocCb1",      "TxtSocB2",      "TxtSocCb2",
                              "TxtSocComA",     "TxtSocComP",    "TxtSocDisF",     "TxtSocFactS",   "TxtSocFactNi",
                              "TxtSocFactNc",   "TxtSocPlataS",  "TxtSocPlataNi",  "TxtSocPlataNc", "TxtSocFactS2",
                              "TxtSocFactNi2",  "TxtSocFactNc2", "TxtSocPlataS2",  "TxtSocPlataNi2", "TxtSocPlataNc2",
                              "TxtSocFactS3",   "TxtSocFactNi3", "TxtSocFactNc3",  "TxtSocPlataS3", "TxtSocPlataNi3",
                              "TxtSocPlataNc3", "TxtSocExp",     "TxtSocNumeE",    "TxtSocPrenE",   "TxtSocCiE",
                              "TxtSocTranspE"};
    // The walk starts on the code box, which is why that one is missing from the expected names.
    QCOMPARE(QApplication::focusWidget(), w.societati()->control("TxtSocCod"));
    QStringList walked;
    for (int i = 0; i < rows.size(); ++i) {
        // The name is noted after the key, so each entry is the box the focus has arrived at.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, rows);
    QVERIFY(p.shown.empty());
}

// Follows one company through adding, changing, a deletion answered with no, and a confirmed
// deletion. Besides its own row it watches the invoice form items, which are copied from a
// template for a new company and have to go with it.
void TstGeneral::companyAddChangeDelete()
{
    TestDb t;
    prepare(t);
    // A template item without content, at a position with decimals.
    const QString blankItem = stored(t, "Coord_FF_A4", "detaliu", "N", "MIN(denumire)");
    // One item gets a NULL content and a position of 3.5. The copy made for the new company is
    // later expected to hold an empty text, not NULL, and the position with its decimal part.
    db::Query(t.fixture(), "UPDATE Coord_FF_A4 SET continut=NULL, y=? WHERE denumire=?").exec({3.5, blankItem});
    const int items = count(t, "SELECT COUNT(*) FROM Coord_FF_A4");
    // With an empty template the later comparisons would be 0 against 0 and prove nothing.
    QVERIFY(items > 0);

    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    MasterPanel* soc = w.societati();
    // The apostrophe in the code goes through the save, the template copy, the change and the
    // deletion, and would break any of them that joined the code into SQL text.
    const QString code = QStringLiteral("S'3");

    press(soc, "Adaugare");
    QCOMPARE(soc->textOf("TxtSocDen"), QString());
    // The second and third next numbers get different values, so that a mix-up of their columns is
    // seen. Most of the other boxes stay empty, to check what is stored for them.
    type(soc, {{"TxtSocCod", code}, {"TxtSocDen", "Beta SRL"}, {"TxtSocComA", "5"}, {"TxtSocComP", "2.5"},
               {"TxtSocFactNc2", "7"}, {"TxtSocFactNc3", "12"}, {"TxtSocRC", "J40/1/2020"}});
    press(soc, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Reads the row afresh on every call, so the same helper serves before and after each save.
    auto company = [&](const QString& col) { return stored(t, "RSocietati", "societate", code, col); };
    QCOMPARE(company("denumire"), QStringLiteral("Beta SRL"));
    // Compared as a number, because engines may write the same amount as 5 or 5.00.
    QCOMPARE(company("comis_agent").toDouble(), 5.0);
    QCOMPARE(company("comis_profit").toDouble(), 2.5);
    QCOMPARE(company("fact_nr_crt2"), QStringLiteral("7"));
    QCOMPARE(company("fact_nr_crt3"), QStringLiteral("12"));
    QCOMPARE(company("regcom"), QStringLiteral("J40/1/2020"));
    // Empty fields are kept as "0", the code excepted.
    for (const char* col : {"cui", "expl_fact", "fact_serie", "plata_nr_crt3", "exp_transp"})
        QCOMPARE(company(col), QStringLiteral("0"));
    QCOMPARE(company("disc_furn").toDouble(), 0.0);
    QCOMPARE(company("comis_firma").toDouble(), 0.0);
    // Made by this program: at its schema level, not taken for an old database at the next start.
    QCOMPARE(company("upg_nr").toInt(), schema::kLevel);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RSocietati WHERE societate=? AND upg_data=?", {code, QDate::currentDate()}), 1);
    // One row per template item is expected under the new code.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Coord_FF_A4_soc WHERE soc_fact=?", {code}), items);
    // The A5 form's items too, from the same template.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Coord_FF_A5_soc WHERE soc_fact=?", {code}), items);
    {
        // The braces end the reading query before the window writes again.
        db::Query copied(t.fixture(), "SELECT continut, y FROM Coord_FF_A4_soc WHERE soc_fact=? AND denumire=?");
        QVERIFY(copied.exec({code, blankItem}).next());
        QCOMPARE(copied.value(0).toString(), QString());
        // A NULL also turns into an empty string, so the line above could not tell the two apart.
        QVERIFY(!copied.value(0).isNull());
        QCOMPARE(copied.value(1).toDouble(), 3.5);
    }
    // Columns 3 and 4 of the list show the two commissions in short form, "5" and "2.5", without
    // trailing zeros.
    QCOMPARE(cell(soc, code, 3), QStringLiteral("5"));
    QCOMPARE(cell(soc, code, 4), QStringLiteral("2.5"));
    QVERIFY(!soc->action("Salvare")->isEnabled());

    pick(soc, code);
    QCOMPARE(soc->textOf("TxtSocComP"), QStringLiteral("2.5"));
    QCOMPARE(soc->textOf("TxtSocRC"), QStringLiteral("J40/1/2020"));
    QVERIFY(!soc->control("TxtSocCod")->isEnabled());  // the loaded company is addressed by its code
    // An emptied percentage is stored as 0, while the untouched TxtSocComP has to keep its 2.5.
    type(soc, {{"TxtSocDen", "Beta Print SRL"}, {"TxtSocCUI", "RO123"}, {"TxtSocComA", ""}});
    press(soc, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(company("denumire"), QStringLiteral("Beta Print SRL"));
    QCOMPARE(company("cui"), QStringLiteral("RO123"));
    QCOMPARE(company("comis_agent").toDouble(), 0.0);
    QCOMPARE(company("comis_profit").toDouble(), 2.5);
    // The form items are copied when a company is added; a change must not copy them a second
    // time.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Coord_FF_A4_soc WHERE soc_fact=?", {code}), items);
    // The two companies of prepare() and this one: the change added no row.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RSocietati"), 3);

    // No keeps everything; either answer leaves only "Adaugare" enabled.
    pick(soc, code);
    // No answer is queued here, and the checks below rely on the prompter then not confirming.
    press(soc, "Stergere");
    QCOMPARE(p.shown.back().text, QStringLiteral("Sigur doriti stergerea societatii? (Se vor sterge toate "
                                                 "referirire la aceasta societate.):"));
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM Stergere inregistrari"));
    QCOMPARE(p.shown.back().buttons, ui::Buttons::YesNo);
    QCOMPARE(company("denumire"), QStringLiteral("Beta Print SRL"));
    // The boxes are cleared even though the company was kept, so it has to be picked again before
    // the next attempt.
    QCOMPARE(soc->textOf("TxtSocDen"), QString());
    QVERIFY(soc->action("Adaugare")->isEnabled());
    QVERIFY(!soc->action("Stergere")->isEnabled());
    QVERIFY(!soc->action("Salvare")->isEnabled());

    pick(soc, code);
    // Has to be in the queue before the press, where the question takes it.
    p.answers.push_back(ui::Answer::Yes);
    press(soc, "Stergere");
    QCOMPARE(company("denumire"), QStringLiteral("<none>"));
    // The items of both forms must go with the company, or a later company with the same code
    // would find them.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Coord_FF_A4_soc WHERE soc_fact=?", {code}), 0);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Coord_FF_A5_soc WHERE soc_fact=?", {code}), 0);
    QCOMPARE(column(soc, 0), (QStringList{"S2", "S1"}));
    // After the deletion a report follows the question. It names the company by code and name and
    // gives the number of rows removed per table, so the A4 items appear with the count taken at
    // the start.
    QVERIFY(p.shown.back().text.startsWith("Societatea S'3 - Beta Print SRL a fost stearsa"));
    QVERIFY(p.shown.back().text.contains(QStringLiteral("Coord_FF_A4_soc: %1").arg(items)));
    QCOMPARE(p.shown.back().icon, ui::Icon::Information);
    QVERIFY(!soc->action("Stergere")->isEnabled());
}

// Each row has a single reason to be refused, as the test accepts exactly one message. With loaded
// set, S1 is changed; otherwise a new company is typed. S3 is a free code, so in those rows the
// fault lies in the name or the percentage.
void TstGeneral::companyRefusedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<bool>("loaded");  // S1 picked from the list first
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << false << "S3" << "" << "" << kNull;
    QTest::newRow("blank name: used to be stored") << false << "S3" << "   " << "" << kNull;
    QTest::newRow("blank code: used to be stored as an empty key") << false << "  " << "Gama" << "" << kNull;
    QTest::newRow("code taken: used to be passed over silently") << false << "S1" << "Gama" << "" << kCodeTaken;
    QTest::newRow("name taken: other windows find companies by name") << false << "S3" << "A doua SRL" << ""
                                                                       << kNameTaken;
    QTest::newRow("changed to another's name") << true << "S1" << "A doua SRL" << "" << kNameTaken;
    QTest::newRow("percent with a comma: its columns used to stay unchanged unreported")
        << false << "S3" << "Gama" << "2,5" << "Comision agent: numar incorect (zecimale cu punct)";
    QTest::newRow("percent with a comma on a loaded company")
        << true << "S1" << "Prima SRL" << "2,5" << "Comision agent: numar incorect (zecimale cu punct)";
}

void TstGeneral::companyRefusedSaveKeepsWhatWasTyped()
{
    QFETCH(bool, loaded);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, percent);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    // A known value other than 0, so that a refused save which still wrote or cleared the
    // percentage would be seen.
    db::Query(t.fixture(), "UPDATE RSocietati SET comis_agent=? WHERE societate=?").exec({4, "S1"});
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    MasterPanel* soc = w.societati();
    if (loaded)
        pick(soc, "S1");
    else
        press(soc, "Adaugare");
    // For a loaded company the code typed is its own, S1, so the box holds what it held before.
    type(soc, {{"TxtSocCod", code}, {"TxtSocDen", name}, {"TxtSocComA", percent}});
    press(soc, "Salvare");
    QCOMPARE(p.texts(), QStringList{message});
    // The comparison is with the text exactly as typed, spaces included: the check for an empty
    // name must not tidy up the box.
    QCOMPARE(soc->textOf("TxtSocDen"), name);
    QCOMPARE(soc->textOf("TxtSocComA"), percent);
    // The panel stays in the mode it was in, new or loaded, so a corrected record can be saved by
    // pressing Salvare again.
    QCOMPARE(soc->Modificare(), loaded);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RSocietati"), 2);
    QCOMPARE(stored(t, "RSocietati", "societate", "S1", "denumire"), QStringLiteral("Prima SRL"));
    QCOMPARE(stored(t, "RSocietati", "societate", "S1", "comis_agent").toDouble(), 4.0);
    // No form items were copied for the refused code. This holds for S1 as well, because prepare()
    // inserts it directly and copies none.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM Coord_FF_A4_soc WHERE soc_fact=?", {code}), 0);
}

// Fills the tables from the catalogue itself, so a table added there later is covered without a
// change here. It then deletes one company and counts, table by table, what is left of both.
void TstGeneral::companyDeletionLeavesNoRowOfIt()
{
    TestDb t;
    // prepare() is not used: the loop below creates the rows of RSocietati itself, and an S2 that
    // already existed would be in its way.
    t.openSessionAsAdmin();
    QSqlDatabase f = t.fixture();
    const QString gone = QStringLiteral("S'1"), kept = QStringLiteral("S2");
    // In these tables the deletion keeps the row and sets its company to "0", so they are checked
    // differently below.
    const QStringList settings = schema::companySettingsTables();

    // Rows of both companies in every table that names a company, in two years where it has years;
    // the kept company's rows name the other one as billing company where they can.
    struct Holder {
        QString table, column;
        // Rows put in for each company: two where the table has years, otherwise one.
        int rowsEach;
        bool billing;  // also a soc_fact column
    };
    std::vector<Holder> holders;
    int n = 0;
    for (const db::TableDef& table : schema::catalogue()) {
        // Such tables are expected only on SQLite, so they are passed over on another engine.
        if (table.sqliteOnly && t.engine() != db::Engine::Sqlite) continue;
        // societate comes first as the column that says whose row it is; soc_fact stands in only
        // where a table has no societate. Tables with neither are skipped.
        const QString col = table.column("societate") ? "societate" : table.column("soc_fact") ? "soc_fact" : "";
        if (col.isEmpty()) continue;
        const bool yearly = table.column("ex_fin") != nullptr;
        const bool billing = col == "societate" && table.column("soc_fact");
        holders.push_back({table.name, col, yearly ? 2 : 1, billing});
        for (const QString& company : {gone, kept}) {
            // The list with one empty string gives a single pass for tables without years, where
            // the value goes unused.
            for (const QString& year : yearly ? QStringList{"2025", "2026"} : QStringList{""}) {
                QStringList names, marks;
                QVariantList values;
                // Counts across all tables, companies and years, so the samples of two rows differ
                // wherever the column is long enough to show it.
                ++n;
                for (const db::ColumnDef& c : table.columns) {
                    if (c.generated()) continue;  // the database's to fill
                    names << c.name;
                    marks << "?";
                    // The order of these branches matters. The owner column is tested first, so
                    // soc_fact gets the row's own company when it is the owner. Only otherwise
                    // does it reach the later branch and name the deleted company, for rows of the
                    // kept one too.
                    if (c.name == col) values << company;
                    else if (c.name == "ex_fin") values << year;
                    else if (c.name == "soc_fact") values << gone;
                    else if (c.name == "tiparit") values << "N";  // a printed invoice keeps its company
                    // An invoice's and a payment's key alike in every table of the company and
                    // year: their lines, links and parts name them.
                    else if (QStringList{"tip", "serie_doc", "nr_doc"}.contains(c.name)) values << sample(c, 0);
                    else values << sample(c, n);
                }
                // The names come from the catalogue and the values are bound by position, in the
                // order both lists were built.
                db::Query ins(f, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table.name, names.join(','), marks.join(',')));
                for (int i = 0; i < values.size(); ++i) ins.bind(i, values[i]);
                ins.run();
            }
        }
    }
    // Guards the loop below: with few or no tables found it would pass without having checked
    // much.
    QVERIFY(holders.size() > 80);
    // Domains belong to no company, so this row has to outlive the deletion.
    db::Query(f, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)").exec({"D1", "Tipar"});

    // Called directly, without the window and its question.
    const masters::companies::Deletion d = masters::companies::deleteCompany(gone);
    QVERIFY(d.found);
    QCOMPARE(d.settingsCleared, 4);  // two years of RSetari and PSetari
    for (const Holder& h : holders) {
        const QString where = QString("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(h.table, h.column);
        // Counts by the owner column, so rows that name the company only for billing are not
        // included here.
        QVERIFY2(count(t, where, {gone}) == 0, qPrintable(h.table + " keeps rows of the deleted company"));
        QVERIFY2(count(t, where, {kept}) == h.rowsEach, qPrintable(h.table + " lost rows of another company"));
        // A cleared row is found under "0"; finding none would mean that it was deleted with the
        // company.
        if (settings.contains(h.table))
            QVERIFY2(count(t, where, {"0"}) == h.rowsEach, qPrintable(h.table + ": settings row deleted, not cleared"));
        // With two years, four rows named the deleted company in soc_fact: two of its own and two
        // of the kept company. The first two go and the others have to stay, hence rowsEach.
        if (h.billing)
            QVERIFY2(count(t, QString("SELECT COUNT(*) FROM %1 WHERE soc_fact=?").arg(h.table), {gone}) == h.rowsEach,
                     qPrintable(h.table + ": another company's rows billed by it were deleted"));
    }
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RDomenii"), 1);

    // A second run finds no company and changes nothing.
    QVERIFY(!masters::companies::deleteCompany(gone).found);
    // The kept company is still there to be found, and the rows that name the deleted one for
    // billing do not stop its own deletion.
    QVERIFY(masters::companies::deleteCompany(kept).found);
}

void TstGeneral::companyWithAPrintedInvoiceIsKept()
{
    // A printed invoice is never deleted, so neither is its company: the deletion is refused with
    // its reason and nothing of the company goes, on either engine.
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES (?, ?, ?, ?, ?)")
        .exec({"S1", "2026", "1", "Alfa SRL", "1"});
    // One invoice is not printed ("N") and one is ("D"). The printed one alone has to hold back
    // the whole deletion, the unprinted invoice included.
    for (const auto& [number, printed] : {std::pair{"1", "N"}, std::pair{"2", "D"}})
        db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client, soc_fact, tiparit, "
                     "total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .exec({"S1", "2026", QDate(2026, 3, 2), "F", number, "1", "S1", printed, 100});

    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    MasterPanel* soc = w.societati();
    pick(soc, "S1");
    // The user says yes, so what keeps the company is the printed invoice and not the answer.
    p.answers.push_back(ui::Answer::Yes);
    press(soc, "Stergere");
    // The expected text is built from the program's own message, filled with the code and the
    // name.
    QCOMPARE(p.shown.back().text, masters::companies::kPrintedInvoices.arg("S1", "Prima SRL"));
    // The company, both invoices and the client are all counted, because a deletion stopped
    // halfway would leave some of them and lose others.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RSocietati WHERE societate='S1'"), 1);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RFacturi WHERE societate='S1'"), 2);
    QCOMPARE(count(t, "SELECT COUNT(*) FROM RClienti WHERE societate='S1'"), 1);
    QCOMPARE(column(soc, 0), (QStringList{"S2", "S1"}));
}

void TstGeneral::companySharingANameIsTheOnePicked()
{
    TestDb t;
    prepare(t);
    // Two companies of one name, as an older database may hold them.
    db::Query twin(t.fixture(), "INSERT INTO RSocietati (societate, denumire, cui) VALUES (?, ?, ?)");
    // Inserted directly, because the window refuses a second company with a name already taken.
    twin.exec({"S3", "Gemeni SRL", "RO3"});
    twin.exec({"S4", "Gemeni SRL", "RO4"});
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    MasterPanel* soc = w.societati();
    // The later of the two is picked on purpose: a search by name could come back with S3, and the
    // differing cui values show which one was loaded.
    pick(soc, "S4");
    QCOMPARE(soc->textOf("TxtSocCod"), QStringLiteral("S4"));
    QCOMPARE(soc->textOf("TxtSocCUI"), QStringLiteral("RO4"));
    p.answers.push_back(ui::Answer::Yes);
    press(soc, "Stergere");
    // The deletion has to go by the code as well. S4 is gone, while S3 keeps its row and its place
    // in the list.
    QVERIFY(p.shown.back().text.startsWith("Societatea S4 - Gemeni SRL a fost stearsa"));
    QCOMPARE(stored(t, "RSocietati", "societate", "S4", "cui"), QStringLiteral("<none>"));
    QCOMPARE(stored(t, "RSocietati", "societate", "S3", "cui"), QStringLiteral("RO3"));
    QCOMPARE(column(soc, 0).contains("S3"), true);
}

// The rows set out one rule. A next number that moved while the company was on screen does not
// stop a save unless that very box was typed over; then, or when another column such as the name
// changed, the save is refused.
void TstGeneral::companySavedWhileItsNumbersMove_data()
{
    QTest::addColumn<QString>("meanwhile");  // what the other workstation writes while the company is shown
    QTest::addColumn<QString>("box");        // what the supervisor types over
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("expected");  // column=value once saved
    // Only cui was typed, so the save must leave the 8 written meanwhile in plata_nr_crt and not
    // put back the older number on screen.
    QTest::newRow("a receipt numbered meanwhile: used to refuse every save")
        << "UPDATE RSocietati SET plata_nr_crt='8' WHERE societate='S1'" << "TxtSocCUI" << "RO123" << false
        << QStringList{"cui=RO123", "plata_nr_crt=8", "fact_nr_crt=120"};
    // Series and next number are judged apart: the new series FB is saved and the number stays at
    // the 121 of the other workstation.
    QTest::newRow("an invoice numbered meanwhile, its series typed over")
        << "UPDATE RSocietati SET fact_nr_crt='121' WHERE societate='S1'" << "TxtSocFactS" << "FB" << false
        << QStringList{"fact_serie=FB", "fact_nr_crt=121"};
    QTest::newRow("a next number typed over") << "" << "TxtSocFactNc" << "90" << false
                                              << QStringList{"fact_nr_crt=90"};
    // Here both sides changed the same number, 120 to 121 and 120 to 130. The first save is
    // refused, and 130 is stored only after the user has seen 121.
    QTest::newRow("a next number typed over while it moved")
        << "UPDATE RSocietati SET fact_nr_crt='121' WHERE societate='S1'" << "TxtSocFactNc" << "130" << true
        << QStringList{"fact_nr_crt=130"};
    // The box typed over is another one, but a name is not a running number, so the change to it
    // is enough for a refusal.
    QTest::newRow("a name changed meanwhile")
        << "UPDATE RSocietati SET denumire='Prima Print SRL' WHERE societate='S1'" << "TxtSocCUI" << "RO123" << true
        << QStringList{"cui=RO123", "denumire=Prima Print SRL"};
}

// The supervisor picks S1 and types over a box while the office, on another workstation, numbers
// a document of S1 or changes it; a save refused for that is set right by picking S1 again.
void TstGeneral::companySavedWhileItsNumbersMove()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QStringList, expected);
    TestDb t;
    prepare(t);
    // Gives the invoice series and number known starting values, for the window to load and the
    // other workstation to move on from.
    db::Query(t.fixture(), "UPDATE RSocietati SET fact_serie='FA', fact_nr_crt='120' WHERE societate='S1'").exec();
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    MasterPanel* soc = w.societati();
    // The click goes to the viewport, the part of an item view that receives the mouse and whose
    // coordinates visualRect uses. The row is looked up every time, as a changed name may move it
    // in the list.
    auto clickCompany = [&] {
        const int row = column(soc, 0).indexOf("S1");
        QTest::mouseClick(soc->list()->viewport(), Qt::LeftButton, {},
                          soc->list()->visualRect(soc->list()->model()->index(row, 1)).center());
    };
    // Ctrl+A makes the typed text replace the old one. Salvare is pressed through the button that
    // the toolbar made for the action, as a user would do it.
    auto typeAndSave = [&] {
        QWidget* b = soc->control(box);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b, typed);
        QTest::mouseClick(soc->findChild<QToolBar*>("TbSoc")->widgetForAction(soc->action("Salvare")), Qt::LeftButton);
    };
    clickCompany();
    // The company has to be on screen with 120 before the other workstation writes; in the
    // opposite order there would be nothing out of date to save.
    QCOMPARE(soc->textOf("TxtSocFactNc"), QStringLiteral("120"));
    if (!meanwhile.isEmpty()) db::Query(t.fixture(), meanwhile).exec();
    typeAndSave();
    if (refused) {
        // The save is turned down with this one message only.
        QCOMPARE(p.texts(), QStringList{values::kChangedMeanwhile});
        QCOMPARE(soc->textOf(box), typed);  // what was typed stays
        // Picked again, the company is shown as stored now, to be changed again.
        clickCompany();
        // The box has gone back to the stored value, so the second attempt starts from what the
        // other workstation wrote.
        QVERIFY(soc->textOf(box) != typed);
        QCOMPARE(soc->textOf("TxtSocFactNc"), stored(t, "RSocietati", "societate", "S1", "fact_nr_crt"));
        // Drops the message of the refusal, so that the check below covers the second save only.
        p.shown.clear();
        typeAndSave();
    }
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    for (const QString& pair : expected) {
        // Splits "cui=RO123" at the equals sign into the column to read. Name and value are then
        // joined again, so a failure shows which column was wrong.
        const QString name = pair.section('=', 0, 0);
        QCOMPARE(name + "=" + stored(t, "RSocietati", "societate", "S1", name), pair);
    }
}

// Domains and contact types go through identical steps; the columns name the table, the key and
// the boxes that differ.
void TstGeneral::nomenclatureAddChangeDelete_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("codeBox");
    QTest::addColumn<QString>("nameBox");
    QTest::addColumn<QString>("question");
    QTest::newRow("activity domain") << "dom" << "RDomenii" << "domeniu" << "TxtDomCod" << "TxtDomDen"
                                     << "Sigur doriti stergerea domeniului?:";
    QTest::newRow("contact type") << "con" << "RTipContact" << "contact" << "TxtConCod" << "TxtConDen"
                                  << "Sigur doriti stergerea tipului de contact?:";
}

void TstGeneral::nomenclatureAddChangeDelete()
{
    QFETCH(QString, panel);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, codeBox);
    QFETCH(QString, nameBox);
    QFETCH(QString, question);
    TestDb t;
    prepare(t);
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    MasterPanel* list = panel == "dom" ? w.domenii() : w.contacte();
    // Only contact types have the nr_luni column, so its checks are skipped for domains.
    const bool contacts = panel == "con";

    press(list, "Adaugare");
    // Apostrophes in the code and the name and a semicolon in the name have to be stored as typed.
    type(list, {{codeBox, "X'1"}, {nameBox, "O'Brien; test"}});
    press(list, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, table, key, "X'1", "denumire"), QStringLiteral("O'Brien; test"));
    // The window was given no number of months, so a new contact type starts at 0.
    if (contacts) QCOMPARE(stored(t, table, key, "X'1", "nr_luni"), QStringLiteral("0"));
    QCOMPARE(column(list, 0), QStringList{"X'1"});
    // After a save the boxes are empty again, so the record has to be picked before it is changed.
    QCOMPARE(list->textOf(codeBox), QString());

    // A stored number of months travels through a change of the name.
    if (contacts) db::Query(t.fixture(), "UPDATE RTipContact SET nr_luni=9").exec();
    // Picked after the 9 was written, so the later save may neither reset it to 0 nor touch it
    // otherwise.
    pick(list, "X'1");
    QVERIFY(!list->control(codeBox)->isEnabled());
    list->setText(nameBox, "Altul");
    press(list, "Salvare");
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(stored(t, table, key, "X'1", "denumire"), QStringLiteral("Altul"));
    if (contacts) QCOMPARE(stored(t, table, key, "X'1", "nr_luni"), QStringLiteral("9"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM " + table), 1);

    // The save has emptied the panel, and Stergere works on a loaded record.
    pick(list, "X'1");
    p.answers.push_back(ui::Answer::Yes);
    press(list, "Stergere");
    // The question is the only text: unlike a company, a deleted domain or contact type gets no
    // report.
    QCOMPARE(p.texts(), QStringList{question});
    QCOMPARE(p.shown.back().title, QStringLiteral("CRM Stergere inregistrari"));
    QCOMPARE(count(t, "SELECT COUNT(*) FROM " + table), 0);
    QCOMPARE(column(list, 0), QStringList{});
}

// Rows with remove set try to delete a code that the test has put to use somewhere; their name
// column is unused. The others try to save a new row that is empty, blank or already taken.
void TstGeneral::nomenclatureRefused_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("remove");  // delete the code instead of saving a new row
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The placeholder takes the name of the place that still uses the code, so each row also
    // proves which table was looked at.
    const QString used = QStringLiteral("Inregistrarea este folosita in %1; nu se poate sterge!");
    QTest::newRow("domain: empty code") << "dom" << false << "" << "Nou" << kNull;
    QTest::newRow("domain: blank name: used to be stored") << "dom" << false << "D3" << "   " << kNull;
    QTest::newRow("domain: code taken: used to be passed over silently") << "dom" << false << "D1" << "Nou"
                                                                          << kCodeTaken;
    QTest::newRow("domain: name taken: clients find domains by name") << "dom" << false << "D3" << "Tipar"
                                                                       << kNameTaken;
    QTest::newRow("domain of a client: used to be deleted") << "dom" << true << "D1" << "" << used.arg("clienti");
    // The prospect belongs to company S2 and the year 2025, so the search for uses must not stop
    // at one company or year.
    QTest::newRow("domain of a prospect: used to be deleted") << "dom" << true << "D2" << ""
                                                               << used.arg("prospecti");
    QTest::newRow("domain of a user's settings: used to be deleted") << "dom" << true << "D9" << ""
                                                                      << used.arg("setarile utilizatorilor");
    QTest::newRow("contact type: blank code: used to be stored") << "con" << false << "  " << "Nou" << kNull;
    QTest::newRow("contact type: code taken: used to be passed over silently") << "con" << false << "C1" << "Nou"
                                                                                << kCodeTaken;
    QTest::newRow("contact type: name taken") << "con" << false << "C3" << "Vizita" << kNameTaken;
    // C1 is used by a client's contact and by a prospect's too; the message is expected to name
    // the first of these.
    QTest::newRow("contact type of a contact: used to be deleted") << "con" << true << "C1" << ""
                                                                    << used.arg("contacte");
    // C2 appears only as the next contact, contact_urm, so a search of contact_crt alone would
    // miss it.
    QTest::newRow("next contact with a prospect: used to be deleted") << "con" << true << "C2" << ""
                                                                       << used.arg("contacte cu prospecti");
}

void TstGeneral::nomenclatureRefused()
{
    QFETCH(QString, panel);
    QFETCH(bool, remove);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestDb t;
    prepare(t);
    QSqlDatabase f = t.fixture();
    db::Query dom(f, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)");
    dom.exec({"D1", "Tipar"});
    dom.exec({"D2", "Afise"});
    dom.exec({"D9", "Ambalaje"});
    db::Query con(f, "INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)");
    con.exec({"C1", "Vizita"});
    con.exec({"C2", "Telefon"});
    // From here on each row gives one use to a code: D9 in a user's settings, D1 at a client, D2
    // at a prospect, C1 and C2 in contacts.
    db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate, domeniu) VALUES (?, ?, ?, ?)")
        .exec({"ION", "2026", "S1", "D9"});
    db::Query(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, domeniu) VALUES (?, ?, ?, ?, ?)")
        .exec({"S1", "2026", "1", "Client", "D1"});
    db::Query(f, "INSERT INTO RProspecti (societate, ex_fin, client, denumire, domeniu) VALUES (?, ?, ?, ?, ?)")
        .exec({"S2", "2025", "1", "Prospect", "D2"});
    db::Query(f, "INSERT INTO RContacte (societate, ex_fin, client, data_crt, contact_crt) VALUES (?, ?, ?, ?, ?)")
        .exec({"S1", "2026", "1", QDate(2026, 3, 2), "C1"});
    db::Query(f, "INSERT INTO RContacte_prospecti (societate, ex_fin, client, data_crt, contact_crt, contact_urm) "
                 "VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", "1", QDate(2026, 3, 2), "C1", "C2"});
    ScriptedPrompter p;
    frmGeneral w;
    w.Form_Load();
    const bool domains = panel == "dom";
    MasterPanel* list = domains ? w.domenii() : w.contacte();
    const QString codeBox = domains ? "TxtDomCod" : "TxtConCod", nameBox = domains ? "TxtDomDen" : "TxtConDen";
    const QString table = domains ? "RDomenii" : "RTipContact", key = domains ? "domeniu" : "contact";
    // D1 and C1 are the rows that the attempts with a taken code would overwrite, so their names
    // are noted before anything is pressed.
    const QString nameBefore = stored(t, table, key, domains ? "D1" : "C1", "denumire");
    const int rowsBefore = count(t, "SELECT COUNT(*) FROM " + table);

    if (remove) {
        pick(list, code);
        p.answers.push_back(ui::Answer::Yes);
        press(list, "Stergere");
        // Exactly two texts, which also rules out a second question or a message after the
        // refusal.
        QCOMPARE(p.texts().size(), 2);  // the question, then why not
        QCOMPARE(p.texts().last(), message);
    } else {
        press(list, "Adaugare");
        type(list, {{codeBox, code}, {nameBox, name}});
        press(list, "Salvare");
        QCOMPARE(p.texts(), QStringList{message});
        // The refused code and name are still in the boxes as typed, spaces included.
        QCOMPARE(list->textOf(codeBox), code);
        QCOMPARE(list->textOf(nameBox), name);
    }
    // Holds for both kinds of refusal: nothing was deleted, nothing added, and the existing name
    // is unchanged.
    QCOMPARE(count(t, "SELECT COUNT(*) FROM " + table), rowsBefore);
    QCOMPARE(stored(t, table, key, domains ? "D1" : "C1", "denumire"), nameBefore);
}

// Makes main() with a QApplication for the widgets. The include that follows brings in the moc
// code for TstGeneral, which is needed because the class is declared in a .cpp.
QTEST_MAIN(TstGeneral)
#include "tst_general.moc"
