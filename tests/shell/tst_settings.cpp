// The two per-user settings dialogs and their rows, against a real database of the engine under
// test.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "core/Dates.h"
#include "core/Session.h"
#include "shell/SettingsRows.h"
#include "shell/frmCSetari.h"
#include "shell/frmPSetari.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using testsupport::TestDb;

namespace {

// The dialogs work on the row of kUser. kOther owns a second row in some tests, which has to come
// through a save unchanged.
const QString kUser = QStringLiteral("ION");
const QString kOther = QStringLiteral("ALTUL");

// A stored CRM row unlike the column defaults in every column.
QVariantMap crmStored()
{
    // The type of each value matters as well as the value: differences() picks its comparison by
    // it. Flags are therefore written as the text "0" or "1", counts as int and measures as
    // double.
    return {
        {"ex_fin", "2023"},          {"data_inc", QDate(2023, 1, 1)}, {"data_sf", QDate(2023, 12, 31)},
        {"societate", "S2"},         {"atent_super", "0"},            {"atent_agent", "0"},
        {"termen_elib_client", 30},  {"sel_client", "D"},             {"domeniu", "D2"},
        {"imprimanta", "M"},         {"sus_l", 1.5},                  {"jos_l", 1.25},
        {"sus_m", 2.0},              {"jos_m", 2.5},                  {"imprimanta1", "C"},
        {"stg_m", 0.5},              {"stg_c", 1.75},                 {"dialog_print", "0"},
        {"zile_term", 7},            {"cota_tva", 19.0},              {"a4a5", "5"},
        {"nr_ex4", 2},               {"nr_rd_det4", 20},              {"pas4", 0.6},
        {"m_sus4", 3.5},             {"m_stg4", 1.2},                 {"nr_ex5", 3},
        {"nr_rd_det5", 12},          {"pas5", 0.55},                  {"m_sus5", 2.25},
        {"m_stg5", 1.1},             {"FontName", "Courier New"},     {"FontSize", 10.5},
        {"FontBold", "0"},           {"FontItalic", "1"},             {"nr_luni_clienti", 6},
        {"nr_luni_prospecti", 3},    {"facturare", "T"},
    };
}

QVariantMap productionStored()
{
    return {
        {"ex_fin", "2023"},   {"data_inc", QDate(2023, 2, 1)}, {"data_sf", QDate(2023, 11, 30)},
        {"societate", "S2"},  {"imprimanta", "M"},             {"sus_l", 1.5},
        {"jos_l", 1.25},      {"sus_m", 2.0},                  {"jos_m", 2.5},
        {"imprimanta1", "C"}, {"stg_m", 0.5},                  {"stg_c", 1.75},
        {"dialog_print", "0"},
    };
}

// Works on its own copy of the row, so the shared starting values stay as they are. Keys are
// matched with their case, so a change to "FontName" has to be spelled just so, or it would add a
// second entry.
QVariantMap with(QVariantMap row, const QVariantMap& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) row[it.key()] = it.value();
    return row;
}

// Columns that aren't in values get the defaults of the table. For the values a and b the
// statement reads INSERT INTO T (utiliz, a, b) VALUES (?, ?, ?), so values must not contain utiliz
// itself.
void insertRow(QSqlDatabase c, const QString& table, const QString& user, const QVariantMap& values)
{
    // One list gives both the column names and the order of binding. Taking them separately could
    // pair a value with the wrong column.
    const QStringList columns = values.keys();
    db::Query q(c, QStringLiteral("INSERT INTO %1 (utiliz, %2) VALUES (?%3)")
                       .arg(table, columns.join(", "), QStringLiteral(", ?").repeated(columns.size())));
    q.bind(0, user);
    // Position 0 belongs to the user, so the columns start at 1.
    int i = 1;
    for (const QString& column : columns) q.bind(i++, values[column]);
    q.run();
}

// Column names in lower case: PostgreSQL folds them.
QVariantMap readRow(QSqlDatabase c, const QString& table, const QString& user)
{
    db::Query q(c, QStringLiteral("SELECT * FROM %1 WHERE utiliz=?").arg(table));
    // A user without a row gives an empty map, which differences() reports as "no row".
    if (!q.exec({user}).next()) return {};
    QVariantMap out;
    const QSqlRecord r = q.raw().record();
    for (int i = 0; i < r.count(); ++i) out[r.fieldName(i).toLower()] = q.value(i);
    return out;
}

// Counts instead of reading, so that a save which added a second row for the same user would show
// as 2.
int rowCount(QSqlDatabase c, const QString& table, const QString& user)
{
    db::Query q(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE utiliz=?").arg(table));
    q.exec({user}).next();
    return q.value(0).toInt();
}

// Empty when the stored row holds the expected values; otherwise what differs.
QString differences(const QVariantMap& got, const QVariantMap& expected)
{
    // Checked first, because against a missing row every column would be listed as different and
    // hide the real reason.
    if (got.isEmpty()) return QStringLiteral("no row");
    QStringList out;
    // Only the columns named in expected are compared, so a test may list just those it cares
    // about.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant g = got.value(it.key().toLower());
        const QVariant& e = it.value();
        bool same = false;
        // The type of the expected value decides, not that of the value read, since the two
        // engines may return the same column as different types. Numbers may differ by less than
        // 1e-9; text is trimmed on the database side only, so padding added by a fixed-width
        // column doesn't count.
        switch (e.typeId()) {
        case QMetaType::QDate: same = g.toDate() == e.toDate(); break;
        case QMetaType::Int:
        case QMetaType::Double: same = qAbs(g.toDouble() - e.toDouble()) < 1e-9; break;
        default: same = g.toString().trimmed() == e.toString();
        }
        if (!same) out << QStringLiteral("%1 = %2, not %3").arg(it.key(), g.toString(), e.toString());
    }
    return out.join("; ");
}

// A missing control ends the whole program with its name in the message. The QVERIFY macros can't
// do this here, because they return without a value and this function has to return a pointer.
template <class T>
T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

QLineEdit* edit(QWidget& w, const QString& name)
{
    return child<QLineEdit>(w, name);
}

// Found through the common base class of the buttons, so the tests don't depend on which kind of
// button an option is.
QAbstractButton* option(QWidget& w, const QString& name)
{
    return child<QAbstractButton>(w, name);
}

// Sets the text in one step, without key events or a change of focus. A correction that belongs to
// leaving the box is not set off by this; use leave() for that.
void type(QWidget& w, const QString& name, const QString& text)
{
    edit(w, name)->setText(text);
}

// click() runs the button's action without moving the focus to it, and does nothing on a disabled
// button. Tests in which the focus has to move use QTest::mouseClick instead.
void press(QWidget& w, const QString& name)
{
    child<QPushButton>(w, name)->click();
}

// The focus-out event is delivered directly and handled before this returns, so the box needn't
// have the focus and the window needn't be active.
void leave(QLineEdit* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Picks an entry of the combo as the user does: by its place in the list.
void pick(QWidget& w, const QString& combo, int index)
{
    auto* c = child<QComboBox>(w, combo);
    c->setCurrentIndex(index);
    // QComboBox emits activated only when the user chooses, not on setCurrentIndex(), so the
    // signal is sent by hand. Without it a slot tied to the user's choice would not run.
    emit c->activated(index);
}

void choose(QWidget& w, const QString& combo, const QString& name)
{
    // Finds the first entry of that name. Of the two companies called "Alfa" it can reach only the
    // first; the second has to be taken by position with pick().
    const int i = child<QComboBox>(w, combo)->findText(name);
    if (i < 0) qFatal("no entry %s", qPrintable(name));
    pick(w, combo, i);
}

// Which button of an option array is selected: 0, 1, or -1 for neither.
int selected(QWidget& w, const QString& array)
{
    // Relies on the naming of the option pairs, the array's name followed by _0 and _1. If neither
    // button is checked, the result is -1 and not a default.
    const bool first = option(w, array + "_0")->isChecked();
    const bool second = option(w, array + "_1")->isChecked();
    return first ? 0 : second ? 1 : -1;
}

// "C" opens the CRM dialog and any other letter the production one. The result owns the dialog.
// Tests that pass a caller window declare it before the dialog, so the dialog is destroyed first.
std::unique_ptr<QDialog> openDialog(const QString& which, QWidget* caller)
{
    std::unique_ptr<QDialog> d;
    if (which == QLatin1String("C")) d = std::make_unique<frmCSetari>(caller);
    else d = std::make_unique<frmPSetari>(caller);
    d->show();
    return d;
}

// Goes by the same letter as openDialog() and storedOf(), so one data column selects the dialog,
// its table and its starting row together.
QString tableOf(const QString& which)
{
    return which == QLatin1String("C") ? QStringLiteral("RSetari") : QStringLiteral("PSetari");
}

QVariantMap storedOf(const QString& which)
{
    return which == QLatin1String("C") ? crmStored() : productionStored();
}

// The order of insertion is the order the combos are expected to show, so tests use positions: the
// companies S1, S2, O'K and S4 are 0 to 3 and the domains start with D1 at 0. Adding an entry in
// the middle would shift them.
void addNamesToPickFrom(QSqlDatabase c)
{
    db::Query company(c, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)");
    company.exec({"S1", "Alfa"});
    company.exec({"S2", "Beta"});
    // Apostrophes in both the code and the name make a statement fail if it joins them in as text
    // instead of binding them.
    company.exec({"O'K", "D'Artagnan SRL"});
    company.exec({"S4", "Alfa"});  // a second company of the same name
    db::Query domain(c, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)");
    domain.exec({"D1", "Tipografie"});
    domain.exec({"D2", "Publicitate"});
    domain.exec({"D'3", "Auto"});
}

// The first accepted year is part of the text and differs between the dialogs: 2004 for the CRM
// and 2005 for production. The two constants therefore can't be merged.
const QString kYearRefusedCrm =
    QStringLiteral("An incorect, se accepta un an de patru cifre, de la 2004 in sus! (Exercitiul financiar)");
const QString kYearRefusedProduction =
    QStringLiteral("An incorect, se accepta un an de patru cifre, de la 2005 in sus! (Exercitiul financiar)");

}  // namespace

// The first two tests call the correction and validation functions directly, without a window or a
// database. The others put a row in through the fixture connection, open a session, drive a real
// dialog and read the row back. Most of them then check the same places: the stored row, the
// session's year, the messages shown and, where there is one, the caller's title. A prompter must
// be in place before a dialog can show a message.
class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        ui::setUpApplication();
    }
    void init()
    {
        // Runs before every test, so a year or company left in the session by one test can't
        // satisfy the checks of the next.
        Module1::resetSession();
        Module1::Utilizator_curent = kUser;
        // 1999 is a year that no dialog accepts and no test row contains. If it is still there
        // after OK was pressed, the session was not touched.
        Module1::Ex_fin_curent = QStringLiteral("1999");
        // The stored rows name S2, so S1 surviving a save shows that the company in the session is
        // not switched by it.
        Module1::Societate_curenta = QStringLiteral("S1");
    }

    void correctionsOnLeave_data();
    void correctionsOnLeave();
    void validateRefusesBadValues_data();
    void validateRefusesBadValues();

    void crmRowIsShownAndOkWritesItBackUnchanged();
    void productionRowIsShownAndOkWritesItBackUnchanged();
    void userWithoutRowIsOfferedAFirstRow();
    void rowOfTheUserAdministrationKeepsItsValues();
    void unknownStoredOptionsSelectNeither();
    void optionsEnableTheirBoxes_data();
    void optionsEnableTheirBoxes();
    void combosGiveTheCodeOfTheChosenEntry();
    void leavingABoxCorrectsIt_data();
    void leavingABoxCorrectsIt();
    void okCorrectsTheBoxBeingTyped();

    void crmOkWritesEveryColumn_data();
    void crmOkWritesEveryColumn();
    void productionOkWritesEveryColumn_data();
    void productionOkWritesEveryColumn();
    void refusedValueStoresNothing_data();
    void refusedValueStoresNothing();
    void failedSaveKeepsTheDialogOpen_data();
    void failedSaveKeepsTheDialogOpen();
    void okRetitlesTheCaller_data();
    void okRetitlesTheCaller();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void unreadableSettingsCannotBeOverwritten_data();
    void unreadableSettingsCannotBeOverwritten();
    void startAfterEndIsRefused_data();
    void startAfterEndIsRefused();
    void fontChangesOnlyWhenAnotherIsChosen_data();
    void fontChangesOnlyWhenAnotherIsChosen();
};

void TstSettings::correctionsOnLeave_data()
{
    QTest::addColumn<QString>("kind");
    // Empty for all kinds but "end", since no other correction looks at a second box.
    QTest::addColumn<QString>("start");  // the start box, for the end date
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Today is 15.06.2024 in these cases.
    QTest::newRow("crm year 2003") << "crm year" << "" << "2003" << "2004";
    // Both a year that is too early and text that is no year become the first accepted year; a
    // correct one such as 2004 is left alone.
    QTest::newRow("crm year letters") << "crm year" << "" << "abc" << "2004";
    QTest::newRow("crm year empty") << "crm year" << "" << "" << "2004";
    QTest::newRow("crm year 2004 stays") << "crm year" << "" << "2004" << "2004";
    // The same text that the CRM accepts is raised here, because the production side begins at
    // 2005.
    QTest::newRow("production year 2004") << "production year" << "" << "2004" << "2005";
    QTest::newRow("production year letters") << "production year" << "" << "abc" << "2005";
    QTest::newRow("production year 2006 stays") << "production year" << "" << "2006" << "2006";
    QTest::newRow("number empty") << "number" << "" << "" << "0";
    QTest::newRow("number letters") << "number" << "" << "abc" << "0";
    // What reads as zero is rewritten as a plain "0".
    QTest::newRow("number 0.00") << "number" << "" << "0.00" << "0";
    // Reading stops at the comma: "0,5" counts as 0 and is replaced, while "2,5" counts as 2 and
    // stays as typed. The comma itself is left for validate() to refuse.
    QTest::newRow("number 0,5 reads 0") << "number" << "" << "0,5" << "0";
    QTest::newRow("number -1 stays") << "number" << "" << "-1" << "-1";
    QTest::newRow("number 2,5 stays") << "number" << "" << "2,5" << "2,5";
    QTest::newRow("number 1.5 stays") << "number" << "" << "1.5" << "1.5";
    // A valid date isn't rewritten to two digits for day and month. Correcting is for bad input,
    // not for layout.
    QTest::newRow("date kept as typed") << "date" << "" << "5.3.2024" << "5.3.2024";
    QTest::newRow("impossible date") << "date" << "" << "31.02.2024" << "15.06.2024";
    QTest::newRow("empty date") << "date" << "" << "" << "15.06.2024";
    QTest::newRow("end after start") << "end" << "01.03.2024" << "10.03.2024" << "10.03.2024";
    // An end before the start is moved to the start, which gives a period of one day.
    QTest::newRow("end before start") << "end" << "10.03.2024" << "01.03.2024" << "10.03.2024";
    // A bad end becomes today unless that lies before the start. Today is 15.06.2024 and the start
    // 01.07.2024, so the start is taken; in the next row the start is earlier and today stands.
    QTest::newRow("bad end, start later than today")
        << "end" << "01.07.2024" << "xx" << "01.07.2024";
    QTest::newRow("bad end, start earlier") << "end" << "01.03.2024" << "xx" << "15.06.2024";
    // There is nothing to compare with when the start can't be read, so a valid end is kept.
    QTest::newRow("bad start leaves the end") << "end" << "zz" << "01.03.2024" << "01.03.2024";
}

void TstSettings::correctionsOnLeave()
{
    QFETCH(QString, kind);
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    using namespace settingsrows;
    // A fixed day is handed in, so the expected dates don't depend on when the test runs.
    const QDate today(2024, 6, 15);
    QString got;
    if (kind == "crm year") got = correctedYear(text, kCrmFirstYear);
    else if (kind == "production year") got = correctedYear(text, kProductionFirstYear);
    else if (kind == "number") got = correctedNumber(text);
    else if (kind == "date") got = correctedDate(text, today);
    else got = correctedEndDate(start, text, today);
    QCOMPARE(got, expected);
}

// Each row changes one box of an otherwise valid set of settings and gives the full message
// expected. Unlike the corrections made on leaving a box, nothing is repaired here: a value is
// either accepted or refused under the box's caption.
void TstSettings::validateRefusesBadValues_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    const QString bad = QStringLiteral("Valoare numerica incorecta! (%1)");
    // An empty number box is accepted as 0, with the VAT rate further down as the exception.
    QTest::newRow("empty is 0") << "TxtSusL" << "" << "";
    QTest::newRow("negative") << "TxtSusL" << "-1" << "";
    QTest::newRow("no integer part") << "TxtSusL" << ".5" << "";
    // The highest value a margin may have. The rows with 1000 and 999.996 test the other side of
    // this border.
    QTest::newRow("largest margin") << "TxtSusL" << "999.99" << "";
    QTest::newRow("decimal comma") << "TxtSusL" << "2,5" << bad.arg("Sus Laser/Cerneala");
    QTest::newRow("trailing letters") << "TxtPas4" << "12abc" << bad.arg("Distanta randuri A4");
    QTest::newRow("percent sign") << "TxtTva" << "19%" << bad.arg("Cota TVA");
    QTest::newRow("two points") << "TxtTva" << "1.2.3" << bad.arg("Cota TVA");
    QTest::newRow("blank inside") << "TxtElib" << "1 0" << bad.arg("Nr. zile eliberare automata client");
    QTest::newRow("sign alone") << "TxtScadente" << "-" << bad.arg("Marja nr.zile (+ / -)");
    QTest::newRow("whole count") << "TxtNr_ex4" << "3" << "";
    // The value counts and not the way it is written, so "2.0" is a whole number and "1.5" is not.
    QTest::newRow("whole count written 2.0") << "TxtNr_ex4" << "2.0" << "";
    QTest::newRow("fraction of a copy") << "TxtNr_ex5" << "1.5"
                                        << "Se accepta doar numere intregi! (Nr. exemplare A5)";
    QTest::newRow("margin beyond the column") << "TxtSus5" << "1000"
                                              << "Valoare prea mare! (Margine sus A5)";
    // Below 1000 as typed, but 1000.00 once rounded to two decimals. The size has to be judged
    // after rounding, or the value would pass here and fail in the column.
    QTest::newRow("margin rounding to 1000") << "TxtSus5" << "999.996"
                                             << "Valoare prea mare! (Margine sus A5)";
    // The limit belongs to the box: the VAT rate may be far larger than the 999.99 allowed for a
    // margin.
    QTest::newRow("VAT rate fits") << "TxtTva" << "99999.99" << "";
    QTest::newRow("VAT rate 0 is a rate") << "TxtTva" << "0" << "";
    // A lone blank counts as empty. A typed 0 is accepted, so the check has to tell "no rate" from
    // "a rate of zero" before the text becomes a number.
    QTest::newRow("no VAT rate: used to be stored as 0") << "TxtTva" << " " << "Completati cota TVA! (Cota TVA)";
    QTest::newRow("months beyond the column") << "TxtPrNef" << "40000"
                                              << "Valoare prea mare! (Nr. luni atentionare prospecti nefinalizati)";
    QTest::newRow("year 2003") << "TxtEx_fin" << "2003" << kYearRefusedCrm;
    // Four characters long but not four digits; the next row has digits only but five of them, and
    // as a number 20045 would pass a check for "2004 or later".
    QTest::newRow("year not all digits") << "TxtEx_fin" << "20x4" << kYearRefusedCrm;
    QTest::newRow("year of five digits") << "TxtEx_fin" << "20045" << kYearRefusedCrm;
    QTest::newRow("no start date") << "TxtData_inc" << "" << "Data incorecta! (Data inceput)";
    // 2023 is not a leap year, so the day doesn't exist although each part is in range.
    QTest::newRow("impossible end") << "TxtData_sf" << "29.02.2023" << "Data incorecta! (Data sfarsit)";
    // Compared with the base row's end, 31.12.2024. Two valid dates can thus still be refused
    // together, while the next row shows that start and end may be the same day.
    QTest::newRow("start after end") << "TxtData_inc" << "01.01.2025"
                                     << "Data inceput nu poate fi dupa Data sfarsit!";
    QTest::newRow("one-day period") << "TxtData_inc" << "31.12.2024" << "";
    QTest::newRow("font name too long") << "FontName" << QString(31, 'F')
                                        << "Numele fontului are peste 30 de caractere! (Fonta)";
}

void TstSettings::validateRefusesBadValues()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // The base has to be valid by itself, or a row could be refused for a box it doesn't test. The
    // VAT rate is filled in for that reason, as an empty one is refused.
    settingsrows::CrmSettings row;
    row.ex_fin = "2024";
    row.data_inc = "01.01.2024";
    row.data_sf = "31.12.2024";
    row.cota_tva = "19";
    if (box == "TxtEx_fin") row.ex_fin = text;
    else if (box == "TxtData_inc") row.data_inc = text;
    else if (box == "TxtData_sf") row.data_sf = text;
    else if (box == "FontName") row.FontName = text;
    // The table pairs the name of a box with a pointer to the member that holds its text, so the
    // name in the test data is enough to set the right field.
    for (const auto& n : settingsrows::crmNumberBoxes())
        if (box == QLatin1String(n.box)) row.*n.value = text;
    const auto r = settingsrows::validate(row);
    // No refusal becomes an empty string, which matches the empty refusal column of the accepted
    // values.
    QCOMPARE(r ? r->message : QString(), refusal);
    // The refusal also names the box at fault. The font is left out of this check, since it is
    // chosen in a dialog of its own and not typed into a box.
    if (r && box != "FontName") QCOMPARE(r->box, box);
}

// The stored row differs from the defaults in every column. A column that isn't loaded, or is
// written from the wrong control, therefore appears as a difference after OK.
void TstSettings::crmRowIsShownAndOkWritesItBackUnchanged()
{
    TestDb t;
    addNamesToPickFrom(t.fixture());
    insertRow(t.fixture(), "RSetari", kUser, crmStored());
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmCSetari d(nullptr);
    d.show();

    // Numbers are shown without trailing zeros, so the stored 2.0 reads "2" and 19.0 reads "19",
    // while dates appear as dd.mm.yyyy.
    const QList<std::pair<QString, QString>> texts = {
        {"TxtEx_fin", "2023"}, {"TxtData_inc", "01.01.2023"}, {"TxtData_sf", "31.12.2023"},
        {"TxtSoc", "S2"},      {"TxtElib", "30"},             {"TxtDom", "D2"},
        {"TxtSusL", "1.5"},    {"TxtJosL", "1.25"},           {"TxtSusM", "2"},
        {"TxtJosM", "2.5"},    {"TxtStgM", "0.5"},            {"TxtStgC", "1.75"},
        {"TxtScadente", "7"},  {"TxtTva", "19"},              {"TxtNr_ex4", "2"},
        {"TxtRd4", "20"},      {"TxtPas4", "0.6"},            {"TxtSus4", "3.5"},
        {"TxtStg4", "1.2"},    {"TxtNr_ex5", "3"},            {"TxtRd5", "12"},
        {"TxtPas5", "0.55"},   {"TxtSus5", "2.25"},           {"TxtStg5", "1.1"},
        {"TxtClCzi", "6"},     {"TxtPrNef", "3"},
    };
    for (const auto& [box, text] : texts) QCOMPARE(edit(d, box)->text(), text);
    // The number is the selected button of the pair. It isn't always 1 for the row's unusual
    // values: "D" for sel_client is the first button, while "0", "M", "C", "5" and "T" are the
    // second ones.
    const QList<std::pair<QString, int>> options = {
        {"OptAtSuper", 1}, {"OptAtAgent", 1}, {"OptSelClient", 0}, {"OptImp", 1},
        {"OptStg", 1},     {"OptPrint", 1},   {"OptA45", 1},       {"OptFact", 1},
    };
    for (const auto& [array, index] : options) QCOMPARE(selected(d, array), index);
    // The text box holds the code S2 and the combo the name that belongs to it, so both must be
    // set from the one stored code.
    QCOMPARE(child<QComboBox>(d, "CmbSoc")->currentText(), QStringLiteral("Beta"));
    QCOMPARE(child<QComboBox>(d, "CmbSoc")->count(), 4);
    QCOMPARE(child<QComboBox>(d, "CmbDom")->currentText(), QStringLiteral("Publicitate"));
    // The loaded options decide which margin and form boxes can be typed in.
    for (const char* box : {"TxtSusM", "TxtJosM", "TxtStgC", "TxtNr_ex5", "TxtStg5"})
        QVERIFY2(edit(d, box)->isEnabled(), box);
    // Disabled because the row stores "M", "C" and "5". Their contents are loaded all the same,
    // and OK has to write them back.
    for (const char* box : {"TxtSusL", "TxtJosL", "TxtStgM", "TxtNr_ex4", "TxtStg4"})
        QVERIFY2(!edit(d, box)->isEnabled(), box);

    // A cancelled font dialog keeps the stored font, and OK writes back exactly what was read.
    press(d, "CmdFonta");
    // Shows that the font dialog really was opened. The prompter was given no font to return,
    // which counts as a cancel.
    QCOMPARE(p.fontDialogs, 1);
    press(d, "cmdOK");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QString diff = differences(readRow(t.fixture(), "RSetari", kUser), crmStored());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // OK moves the year in the session from 1999 to the stored 2023, but the company stays S1
    // although the row says S2.
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("2023"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
}

// Follows the CRM test above for the smaller set of columns. The difference is that the options
// here don't enable or disable boxes.
void TstSettings::productionRowIsShownAndOkWritesItBackUnchanged()
{
    TestDb t;
    addNamesToPickFrom(t.fixture());
    insertRow(t.fixture(), "PSetari", kUser, productionStored());
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmPSetari d(nullptr);
    d.show();

    const QList<std::pair<QString, QString>> texts = {
        {"TxtEx_fin", "2023"}, {"TxtData_inc", "01.02.2023"}, {"TxtData_sf", "30.11.2023"},
        {"TxtSoc", "S2"},      {"TxtSusL", "1.5"},            {"TxtJosL", "1.25"},
        {"TxtSusM", "2"},      {"TxtJosM", "2.5"},            {"TxtStgM", "0.5"},
        {"TxtStgC", "1.75"},
    };
    for (const auto& [box, text] : texts) QCOMPARE(edit(d, box)->text(), text);
    QCOMPARE(selected(d, "OptImp"), 1);
    QCOMPARE(selected(d, "OptStg"), 1);
    QCOMPARE(selected(d, "OptPrint"), 1);
    QCOMPARE(child<QComboBox>(d, "CmbSoc")->currentText(), QStringLiteral("Beta"));
    // Here no option disables a margin box.
    option(d, "OptImp_0")->click();
    option(d, "OptStg_0")->click();
    for (const char* box : {"TxtSusL", "TxtJosL", "TxtSusM", "TxtJosM", "TxtStgM", "TxtStgC"})
        QVERIFY2(edit(d, box)->isEnabled(), box);
    // Back to the second buttons, so that the comparison after OK still expects the stored "M" and
    // "C".
    option(d, "OptImp_1")->click();
    option(d, "OptStg_1")->click();

    press(d, "cmdOK");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QString diff = differences(readRow(t.fixture(), "PSetari", kUser), productionStored());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("2023"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
}

// Opening must only propose values: the row count is checked while the dialog is open, after a
// refused OK and again by reading what a successful OK stored. The same prompter serves both
// dialogs, so its count of messages runs on from one to the other.
void TstSettings::userWithoutRowIsOfferedAFirstRow()
{
    TestDb t;
    addNamesToPickFrom(t.fixture());
    // Another user's row is not this user's.
    insertRow(t.fixture(), "RSetari", kOther, crmStored());
    insertRow(t.fixture(), "PSetari", kOther, productionStored());
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    const int year = QDate::currentDate().year();
    // The proposal follows the real calendar, so the expected texts and dates are built from the
    // current year and not written out.
    const QString y = QString::number(year);
    // The year under way and its days; margins every printer can print.
    QMap<QString, QString> shown = {{"TxtEx_fin", y}, {"TxtData_inc", "01.01." + y}, {"TxtData_sf", "31.12." + y},
                                    {"TxtSoc", ""}};
    for (const char* margin : {"TxtSusL", "TxtJosL", "TxtSusM", "TxtJosM", "TxtStgM", "TxtStgC"}) shown[margin] = "1";
    // The part common to both tables. It is compared as it stands with the production row and
    // extended with the CRM columns further down.
    QVariantMap stored = {{"ex_fin", y},         {"data_inc", QDate(year, 1, 1)}, {"data_sf", QDate(year, 12, 31)},
                          {"societate", ""},     {"imprimanta", "L"},             {"imprimanta1", "L"},
                          {"dialog_print", "1"}, {"sus_l", 1.0},                  {"jos_l", 1.0},
                          {"sus_m", 1.0},        {"jos_m", 1.0},                  {"stg_m", 1.0},
                          {"stg_c", 1.0}};

    frmCSetari c(nullptr);
    c.show();
    // The test looks at the focus later on, and Qt reports a focus widget only for an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&c));
    // On the CRM side also one copy of an invoice, and the VAT rate left for the user to type.
    QMap<QString, QString> crmShown = shown;
    crmShown["TxtDom"] = "";
    crmShown["TxtNr_ex4"] = crmShown["TxtNr_ex5"] = "1";
    crmShown["TxtTva"] = "";
    // Fills in "0" for the number boxes not listed above. The copies, the margins and the empty
    // VAT rate have to be entered before this loop, as it skips what is already there.
    for (const auto& n : settingsrows::crmNumberBoxes())
        if (!crmShown.contains(n.box)) crmShown[n.box] = "0";
    for (auto it = crmShown.cbegin(); it != crmShown.cend(); ++it)
        QVERIFY2(edit(c, it.key())->text() == it.value(), qPrintable(it.key() + "=" + edit(c, it.key())->text()));
    // "Da", "Da", "Domeniu", "Laser/Cerneala", "Laser/Matriciala", "Da", "A4", "Intern"
    const QList<std::pair<QString, int>> options = {
        {"OptAtSuper", 0}, {"OptAtAgent", 0}, {"OptSelClient", 1}, {"OptImp", 0},
        {"OptStg", 0},     {"OptPrint", 0},   {"OptA45", 0},       {"OptFact", 0},
    };
    for (const auto& [array, index] : options) QCOMPARE(selected(c, array), index);
    // The options shown decide which boxes can be typed in, as for a stored row.
    for (const char* box : {"TxtSusL", "TxtStgM", "TxtNr_ex4"}) QVERIFY2(edit(c, box)->isEnabled(), box);
    // The second half of each pair is disabled, which follows from the first buttons being
    // selected above.
    for (const char* box : {"TxtSusM", "TxtStgC", "TxtNr_ex5"}) QVERIFY2(!edit(c, box)->isEnabled(), box);
    QCOMPARE(child<QComboBox>(c, "CmbSoc")->count(), 4);
    // An empty company code belongs to no entry, so the combo shows none. Falling back on position
    // 0 would look as if "Alfa" had been chosen.
    QCOMPARE(child<QComboBox>(c, "CmbSoc")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(c, "CmbDom")->count(), 3);
    QCOMPARE(child<QComboBox>(c, "CmbDom")->currentIndex(), -1);
    QCOMPARE(rowCount(t.fixture(), "RSetari", kUser), 0);  // proposed, not stored

    // OK without a VAT rate says so and stores nothing; the rate typed where the message puts the
    // user, the proposal is stored with it.
    QTest::mouseClick(child<QPushButton>(c, "cmdOK"), Qt::LeftButton);
    QCOMPARE(p.texts(), QStringList{"Completati cota TVA! (Cota TVA)"});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QVERIFY(c.isVisible());
    // The message is followed by moving the focus to the box at fault.
    QCOMPARE(QApplication::focusWidget(), edit(c, "TxtTva"));
    QCOMPARE(rowCount(t.fixture(), "RSetari", kUser), 0);
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("1999"));
    // The keys go to whichever widget has the focus and not to the box by name, so the rate
    // arrives only if the user really was put in the right place.
    QTest::keyClicks(QApplication::focusWidget(), "19");
    QTest::mouseClick(child<QPushButton>(c, "cmdOK"), Qt::LeftButton);
    QCOMPARE(c.result(), int(QDialog::Accepted));
    // Still the one message from the first attempt, so the second OK showed nothing.
    QCOMPARE(p.shown.size(), size_t(1));
    // Adds what only the CRM row has. The rate is the 19 just typed, the copies are 1 and the
    // boxes shown as "0" are stored as zeros.
    const QVariantMap crmStoredNow =
        with(stored, {{"cota_tva", 19.0}, {"nr_ex4", 1}, {"nr_ex5", 1}, {"termen_elib_client", 0},
                      {"zile_term", 0}, {"nr_rd_det4", 0}, {"pas5", 0.0}, {"nr_luni_clienti", 0},
                      {"a4a5", "4"}, {"facturare", "I"}, {"sel_client", "A"}, {"atent_super", "1"}});
    QString diff = differences(readRow(t.fixture(), "RSetari", kUser), crmStoredNow);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(Module1::Ex_fin_curent, y);

    frmPSetari pd(nullptr);
    pd.show();
    QVERIFY(QTest::qWaitForWindowActive(&pd));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(edit(pd, it.key())->text() == it.value(), qPrintable(it.key() + "=" + edit(pd, it.key())->text()));
    for (const char* array : {"OptImp", "OptStg", "OptPrint"}) QCOMPARE(selected(pd, array), 0);
    QCOMPARE(child<QComboBox>(pd, "CmbSoc")->currentIndex(), -1);
    // Saving the CRM settings must not create a production row; each dialog stores only its own.
    QCOMPARE(rowCount(t.fixture(), "PSetari", kUser), 0);
    QTest::mouseClick(child<QPushButton>(pd, "cmdOK"), Qt::LeftButton);
    QCOMPARE(pd.result(), int(QDialog::Accepted));
    // The count hasn't grown since the CRM part: production has no VAT rate to ask for, so its
    // proposal is accepted at the first OK.
    QCOMPARE(p.shown.size(), size_t(1));
    diff = differences(readRow(t.fixture(), "PSetari", kUser), stored);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// Such a row exists but holds only a few values, the rest being column defaults. It has to be
// treated as stored data and not as a missing row, which shows best in the VAT rate: "0" here, but
// empty when there is no row.
void TstSettings::rowOfTheUserAdministrationKeepsItsValues()
{
    TestDb t;
    // A new user's rows as the user administration inserts them: his name, the year and the period.
    for (const char* table : {"RSetari", "PSetari"})
        insertRow(t.fixture(), table, kUser,
                  {{"ex_fin", "2025"}, {"data_inc", QDate(2025, 1, 1)}, {"data_sf", QDate(2025, 12, 31)}});
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    // The margins of 1.0 were never inserted above. They come from the defaults of the columns and
    // have to survive being loaded and saved.
    const QVariantMap kept = {{"ex_fin", "2025"}, {"data_inc", QDate(2025, 1, 1)}, {"data_sf", QDate(2025, 12, 31)},
                              {"sus_l", 1.0},     {"stg_c", 1.0}};
    // The stored rate is kept, and the columns give one copy as a first row proposes it.
    const QVariantMap crmKept = with(kept, {{"cota_tva", 0.0}, {"nr_ex4", 1}, {"nr_ex5", 1}});

    // The dialog isn't shown before its boxes are read, so the loading has to be complete when the
    // constructor returns.
    frmCSetari c(nullptr);
    const QList<std::pair<QString, QString>> crmShown = {
        {"TxtEx_fin", "2025"}, {"TxtData_inc", "01.01.2025"}, {"TxtSusL", "1"},
        {"TxtStgC", "1"},      {"TxtNr_ex4", "1"},            {"TxtNr_ex5", "1"}, {"TxtTva", "0"}};
    for (const auto& [box, text] : crmShown) QCOMPARE(edit(c, box)->text(), text);
    press(c, "cmdOK");
    QCOMPARE(c.result(), int(QDialog::Accepted));
    QString diff = differences(readRow(t.fixture(), "RSetari", kUser), crmKept);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    frmPSetari pd(nullptr);
    QCOMPARE(edit(pd, "TxtEx_fin")->text(), QStringLiteral("2025"));
    QCOMPARE(edit(pd, "TxtJosM")->text(), QStringLiteral("1"));
    press(pd, "cmdOK");
    QCOMPARE(pd.result(), int(QDialog::Accepted));
    diff = differences(readRow(t.fixture(), "PSetari", kUser), kept);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // Covers both dialogs. In particular the rate of 0 has to pass without the request for a VAT
    // rate that an empty box would bring.
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstSettings::unknownStoredOptionsSelectNeither()
{
    TestDb t;
    // Codes that belong to neither button of their pair. The empty atent_super is one of them, so
    // an empty flag isn't taken as "0" when it is shown.
    const QVariantMap oddCrm = {{"atent_super", ""}, {"sel_client", "X"}, {"imprimanta", "X"},
                                {"imprimanta1", "X"}, {"a4a5", "X"},    {"facturare", "X"}};
    insertRow(t.fixture(), "RSetari", kUser, with(crmStored(), oddCrm));
    insertRow(t.fixture(), "PSetari", kUser,
              with(productionStored(), {{"imprimanta", "X"}, {"imprimanta1", "X"}, {"dialog_print", "X"}}));
    t.openSessionAsAdmin();
    ScriptedPrompter p;

    frmCSetari c(nullptr);
    for (const char* array : {"OptAtSuper", "OptSelClient", "OptImp", "OptStg", "OptA45", "OptFact"})
        QVERIFY2(selected(c, array) == -1, array);
    press(c, "cmdOK");
    QCOMPARE(c.result(), int(QDialog::Accepted));
    // Neither option selected stores the second value.
    const QVariantMap crmExpected = {{"atent_super", "0"}, {"sel_client", "A"}, {"imprimanta", "M"},
                                     {"imprimanta1", "C"}, {"a4a5", "5"},       {"facturare", "T"}};
    // Confirming thus replaces an unknown code for good: "X" in a4a5 becomes "5", and sel_client
    // becomes "A" because its second button stands for that code.
    QString diff = differences(readRow(t.fixture(), "RSetari", kUser), crmExpected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    frmPSetari pd(nullptr);
    QCOMPARE(selected(pd, "OptImp"), -1);
    QCOMPARE(selected(pd, "OptStg"), -1);
    QCOMPARE(selected(pd, "OptPrint"), 1);  // anything but "1" reads as no
    press(pd, "cmdOK");
    QCOMPARE(pd.result(), int(QDialog::Accepted));
    // The unknown printer codes are replaced here too, and dialog_print becomes "0" because its
    // second button was already selected when the row was loaded.
    diff = differences(readRow(t.fixture(), "PSetari", kUser),
                       {{"imprimanta", "M"}, {"imprimanta1", "C"}, {"dialog_print", "0"}});
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// Each row names a button, the boxes it opens and those it closes. Top and bottom margins, left
// margins and the two form sizes are separate groups.
void TstSettings::optionsEnableTheirBoxes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("laser top/bottom") << "OptImp_0" << QStringList{"TxtSusL", "TxtJosL"}
                                      << QStringList{"TxtSusM", "TxtJosM"};
    QTest::newRow("dot matrix top/bottom") << "OptImp_1" << QStringList{"TxtSusM", "TxtJosM"}
                                           << QStringList{"TxtSusL", "TxtJosL"};
    QTest::newRow("laser left") << "OptStg_0" << QStringList{"TxtStgM"} << QStringList{"TxtStgC"};
    QTest::newRow("ink-jet left") << "OptStg_1" << QStringList{"TxtStgC"} << QStringList{"TxtStgM"};
    // The five boxes of a form change together. They are listed once and used for both buttons
    // with the roles swapped.
    const QStringList a4 = {"TxtNr_ex4", "TxtRd4", "TxtPas4", "TxtSus4", "TxtStg4"};
    const QStringList a5 = {"TxtNr_ex5", "TxtRd5", "TxtPas5", "TxtSus5", "TxtStg5"};
    QTest::newRow("A4 form") << "OptA45_0" << a4 << a5;
    QTest::newRow("A5 form") << "OptA45_1" << a5 << a4;
}

void TstSettings::optionsEnableTheirBoxes()
{
    QFETCH(QString, button);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    TestDb t;
    // The stored row selects the other button of every array.
    const QString other = button.endsWith("_0") ? "1" : "0";
    // For "OptImp_0" other is "1", so the row stores "M", "C" and "5". All three pairs start on
    // the far side, which makes the one set serve any button in the data.
    const QVariantMap options = other == "1"
        ? QVariantMap{{"imprimanta", "M"}, {"imprimanta1", "C"}, {"a4a5", "5"}}
        : QVariantMap{{"imprimanta", "L"}, {"imprimanta1", "L"}, {"a4a5", "4"}};
    insertRow(t.fixture(), "RSetari", kUser, with(crmStored(), options));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmCSetari d(nullptr);
    d.show();
    // Checked before the click as well. Otherwise boxes that had been enabled all along would pass
    // the check after it.
    for (const QString& box : enabled) QVERIFY2(!edit(d, box)->isEnabled(), qPrintable(box));
    option(d, button)->click();
    for (const QString& box : enabled) QVERIFY2(edit(d, box)->isEnabled(), qPrintable(box));
    for (const QString& box : disabled) QVERIFY2(!edit(d, box)->isEnabled(), qPrintable(box));
}

// A name isn't enough to identify an entry, because two companies and two domains share one. The
// code has to come from the chosen position, and on opening the position has to come from the
// stored code.
void TstSettings::combosGiveTheCodeOfTheChosenEntry()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    addNamesToPickFrom(f);
    // Makes "Auto" a name that occurs twice, with D'3 at position 2 and D4 at position 3.
    db::Query(f, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)").exec({"D4", "Auto"});
    insertRow(f, "RSetari", kUser, with(crmStored(), {{"societate", "S1"}, {"domeniu", "D'3"}}));
    insertRow(f, "PSetari", kUser, with(productionStored(), {{"societate", "S1"}}));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    for (const QString which : {"C", "P"}) {
        // Two companies named "Alfa" (and two domains "Auto"): the second entry is the second one.
        auto d = openDialog(which, nullptr);
        // The stored S1 has to select the first "Alfa", not the S4 entry of the same name.
        QCOMPARE(child<QComboBox>(*d, "CmbSoc")->currentIndex(), 0);
        // Position 3 shows the same text as position 0. A lookup by name would give S1 here and
        // not S4.
        pick(*d, "CmbSoc", 3);
        QCOMPARE(edit(*d, "TxtSoc")->text(), QStringLiteral("S4"));
        if (which == "C") {
            QCOMPARE(child<QComboBox>(*d, "CmbDom")->currentIndex(), 2);
            pick(*d, "CmbDom", 3);
            QCOMPARE(edit(*d, "TxtDom")->text(), QStringLiteral("D4"));
        }
        press(*d, "cmdOK");
        QCOMPARE(d->result(), int(QDialog::Accepted));
        const QVariantMap stored = readRow(f, tableOf(which), kUser);
        // Trimmed because the code may come back padded to the width of its column.
        QCOMPARE(stored.value("societate").toString().trimmed(), QStringLiteral("S4"));
        if (which == "C") QCOMPARE(stored.value("domeniu").toString().trimmed(), QStringLiteral("D4"));

        // Opened again, the stored codes show their own entries.
        auto again = openDialog(which, nullptr);
        QCOMPARE(child<QComboBox>(*again, "CmbSoc")->currentIndex(), 3);
        if (which == "C") QCOMPARE(child<QComboBox>(*again, "CmbDom")->currentIndex(), 3);
        // Only the text box is checked, as this second dialog is never confirmed. The code O'K,
        // with its apostrophe, must arrive whole.
        choose(*again, "CmbSoc", "D'Artagnan SRL");
        QCOMPARE(edit(*again, "TxtSoc")->text(), QStringLiteral("O'K"));
    }
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
}

void TstSettings::leavingABoxCorrectsIt_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Formatted by the same function for every row that expects today, and worked out when the
    // data is set up, just before the rows run.
    const QString today = core::dateToText(QDate::currentDate());
    QTest::newRow("crm year") << "C" << "TxtEx_fin" << "2003" << "2004";
    QTest::newRow("crm start date") << "C" << "TxtData_inc" << "abc" << today;
    // The test types 10.01.2023 as the start beforehand, so the earlier end is raised to that day.
    QTest::newRow("crm end before start") << "C" << "TxtData_sf" << "01.01.2023" << "10.01.2023";
    QTest::newRow("crm margin") << "C" << "TxtSusL" << "" << "0";
    QTest::newRow("crm form box") << "C" << "TxtStg5" << "abc" << "0";
    QTest::newRow("crm copies") << "C" << "TxtNr_ex4" << "0.0" << "0";
    // An empty number of release days is left empty, although the margin boxes turn it into "0".
    // validate() accepts an empty number as 0 anyway.
    QTest::newRow("release days are not corrected") << "C" << "TxtElib" << "" << "";
    // Left as typed, so that OK refuses it. Turning it into "0" would store a rate that nobody
    // entered.
    QTest::newRow("VAT rate is not corrected") << "C" << "TxtTva" << "abc" << "abc";
    QTest::newRow("production year") << "P" << "TxtEx_fin" << "2004" << "2005";
    // The day doesn't exist, so today is put in; it lies after the start of 10.01.2023 and isn't
    // moved again.
    QTest::newRow("production end date") << "P" << "TxtData_sf" << "31.02.2023" << today;
    QTest::newRow("production margin") << "P" << "TxtStgC" << "0.0" << "0";
    QTest::newRow("production margin comma") << "P" << "TxtSusM" << "1,5" << "1,5";
}

void TstSettings::leavingABoxCorrectsIt()
{
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    auto d = openDialog(dialog, nullptr);
    // Gives the end-date rows a known start. For the row that tests the start itself, the next
    // line simply overwrites it.
    type(*d, "TxtData_inc", "10.01.2023");
    type(*d, box, text);
    // Filling the box leaves it uncorrected, so the correction has to come from this focus-out
    // event.
    leave(edit(*d, box));
    QCOMPARE(edit(*d, box)->text(), expected);
}

void TstSettings::okCorrectsTheBoxBeingTyped()
{
    TestDb t;
    insertRow(t.fixture(), "RSetari", kUser, crmStored());
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    frmCSetari d(nullptr);
    d.show();
    // setFocus() gives the box the focus only once its window is active, and the hasFocus() check
    // below depends on that.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // OK pressed from the keyboard: the box still has the focus, and is corrected as if left.
    auto* margin = edit(d, "TxtPas5");
    margin->setFocus();
    QVERIFY(margin->hasFocus());
    margin->setText("abc");
    // press() doesn't take the focus from the box, so no focus-out comes to the rescue: OK has to
    // correct the box itself before validating. Without that step "abc" would be refused; with it
    // the value becomes 0 and is stored.
    press(d, "cmdOK");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    QCOMPARE(readRow(t.fixture(), "RSetari", kUser).value("pas5").toDouble(), 0.0);
}

// Both rows expect the same result, so updating an existing row and inserting a new one must write
// the same columns.
void TstSettings::crmOkWritesEveryColumn_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::newRow("row updated in place") << true;
    QTest::newRow("missing row created") << false;
}

void TstSettings::crmOkWritesEveryColumn()
{
    QFETCH(bool, hasRow);
    TestDb t;
    addNamesToPickFrom(t.fixture());
    // The stored options are the opposite of what is chosen below, so each click must count.
    const QVariantMap defaults = {{"atent_super", "1"}, {"atent_agent", "1"}, {"sel_client", "A"},
                                  {"imprimanta", "L"},  {"imprimanta1", "L"}, {"dialog_print", "1"},
                                  {"a4a5", "4"},        {"facturare", "I"}};
    if (hasRow) insertRow(t.fixture(), "RSetari", kUser, with(crmStored(), defaults));
    // With a second user's row in the table, an UPDATE without its condition on the user would
    // show up in the comparison near the end.
    insertRow(t.fixture(), "RSetari", kOther, crmStored());
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    QFont font(QStringLiteral("Liberation Serif"));
    // A fractional size, so a font size stored as a whole number would be noticed.
    font.setPointSizeF(11.5);
    font.setBold(false);
    font.setItalic(true);
    // Queued as the answer of the font dialog. It is used when CmdFonta is pressed below.
    p.fonts.push_back(font);

    frmCSetari d(nullptr);
    d.show();
    // The values differ from box to box within each kind, such as 1.1 to 1.4 for the margins, so
    // two columns that were swapped on saving would not go unnoticed.
    const QList<std::pair<QString, QString>> typed = {
        {"TxtEx_fin", "2025"},  {"TxtData_inc", "01.02.2025"}, {"TxtData_sf", "28.02.2025"},
        {"TxtElib", "45"},      {"TxtSusL", "1.1"},            {"TxtJosL", "1.2"},
        {"TxtSusM", "1.3"},     {"TxtJosM", "1.4"},            {"TxtStgM", "0.7"},
        {"TxtStgC", "0.8"},     {"TxtScadente", "10"},         {"TxtTva", "21"},
        {"TxtNr_ex4", "4"},     {"TxtRd4", "25"},              {"TxtPas4", "0.65"},
        {"TxtSus4", "4.5"},     {"TxtStg4", "1.6"},            {"TxtNr_ex5", "5"},
        {"TxtRd5", "15"},       {"TxtPas5", "0.45"},           {"TxtSus5", "2.75"},
        {"TxtStg5", "1.3"},     {"TxtClCzi", "12"},            {"TxtPrNef", "9"},
    };
    for (const auto& [box, text] : typed) type(d, box, text);
    // Disabled by these choices, the boxes typed above are still written.
    for (const char* button : {"OptAtSuper_1", "OptAtAgent_1", "OptSelClient_0", "OptImp_1",
                               "OptStg_1", "OptPrint_1", "OptA45_1", "OptFact_1"})
        option(d, button)->click();
    // The name is chosen here and the code O'K is expected below; likewise "Auto" gives D'3, the
    // only domain of that name in this test.
    choose(d, "CmbSoc", "D'Artagnan SRL");
    choose(d, "CmbDom", "Auto");
    press(d, "CmdFonta");
    press(d, "cmdOK");

    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    // Lists the columns as the typed texts should arrive: numbers as numbers, dates as dates and
    // options as their codes.
    const QVariantMap expected = {
        {"ex_fin", "2025"},          {"data_inc", QDate(2025, 2, 1)}, {"data_sf", QDate(2025, 2, 28)},
        {"societate", "O'K"},        {"atent_super", "0"},            {"atent_agent", "0"},
        {"termen_elib_client", 45},  {"sel_client", "D"},             {"domeniu", "D'3"},
        {"imprimanta", "M"},         {"sus_l", 1.1},                  {"jos_l", 1.2},
        {"sus_m", 1.3},              {"jos_m", 1.4},                  {"imprimanta1", "C"},
        {"stg_m", 0.7},              {"stg_c", 0.8},                  {"dialog_print", "0"},
        {"zile_term", 10},           {"cota_tva", 21.0},              {"a4a5", "5"},
        {"nr_ex4", 4},               {"nr_rd_det4", 25},              {"pas4", 0.65},
        {"m_sus4", 4.5},             {"m_stg4", 1.6},                 {"nr_ex5", 5},
        {"nr_rd_det5", 15},          {"pas5", 0.45},                  {"m_sus5", 2.75},
        {"m_stg5", 1.3},             {"FontName", "Liberation Serif"}, {"FontSize", 11.5},
        {"FontBold", "0"},           {"FontItalic", "1"},             {"nr_luni_clienti", 12},
        {"nr_luni_prospecti", 9},    {"facturare", "T"},
    };
    const QString diff = differences(readRow(t.fixture(), "RSetari", kUser), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // One row in both cases: the update must not add a second and the insert must not run twice.
    QCOMPARE(rowCount(t.fixture(), "RSetari", kUser), 1);
    const QString untouched = differences(readRow(t.fixture(), "RSetari", kOther), crmStored());
    QVERIFY2(untouched.isEmpty(), qPrintable(untouched));
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("2025"));
    // The company takes effect when a window next reads the row.
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
}

void TstSettings::productionOkWritesEveryColumn_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::newRow("row updated in place") << true;
    QTest::newRow("missing row created") << false;
}

// Same plan as the CRM test, with the boxes and options that the production dialog has.
void TstSettings::productionOkWritesEveryColumn()
{
    QFETCH(bool, hasRow);
    TestDb t;
    addNamesToPickFrom(t.fixture());
    // The first code of each pair, so the clicks on the second buttons below have something to
    // change.
    const QVariantMap defaults = {{"imprimanta", "L"}, {"imprimanta1", "L"}, {"dialog_print", "1"}};
    if (hasRow) insertRow(t.fixture(), "PSetari", kUser, with(productionStored(), defaults));
    insertRow(t.fixture(), "PSetari", kOther, productionStored());
    t.openSessionAsAdmin();
    ScriptedPrompter p;

    frmPSetari d(nullptr);
    d.show();
    // TxtStgC gets -1, which shows that a negative margin is accepted and stored with its sign.
    const QList<std::pair<QString, QString>> typed = {
        {"TxtEx_fin", "2026"}, {"TxtData_inc", "01.03.2026"}, {"TxtData_sf", "31.03.2026"},
        {"TxtSusL", "1.1"},    {"TxtJosL", "1.2"},            {"TxtSusM", "1.3"},
        {"TxtJosM", "1.4"},    {"TxtStgM", "0.7"},            {"TxtStgC", "-1"},
    };
    for (const auto& [box, text] : typed) type(d, box, text);
    for (const char* button : {"OptImp_1", "OptStg_1", "OptPrint_1"}) option(d, button)->click();
    choose(d, "CmbSoc", "D'Artagnan SRL");
    press(d, "cmdOK");

    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QVariantMap expected = {
        {"ex_fin", "2026"},   {"data_inc", QDate(2026, 3, 1)}, {"data_sf", QDate(2026, 3, 31)},
        {"societate", "O'K"}, {"imprimanta", "M"},             {"sus_l", 1.1},
        {"jos_l", 1.2},       {"sus_m", 1.3},                  {"jos_m", 1.4},
        {"imprimanta1", "C"}, {"stg_m", 0.7},                  {"stg_c", -1.0},
        {"dialog_print", "0"},
    };
    const QString diff = differences(readRow(t.fixture(), "PSetari", kUser), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(rowCount(t.fixture(), "PSetari", kUser), 1);
    // The other user's row has to be the same as before, whether this save updated a row or
    // inserted one.
    const QString untouched = differences(readRow(t.fixture(), "PSetari", kOther), productionStored());
    QVERIFY2(untouched.isEmpty(), qPrintable(untouched));
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("2026"));
    QCOMPARE(Module1::Societate_curenta, QStringLiteral("S1"));
}

// These refusals go through the real dialogs, so the rows are a selection and not a repeat of the
// whole validation table.
void TstSettings::refusedValueStoresNothing_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("crm impossible start") << "C" << "TxtData_inc" << "31.02.2024"
                                          << "Data incorecta! (Data inceput)";
    QTest::newRow("crm end not a date") << "C" << "TxtData_sf" << "abc" << "Data incorecta! (Data sfarsit)";
    // The stored row selects the other printer, so this box is disabled when OK is pressed. It is
    // still checked, because its value would be written too.
    QTest::newRow("crm decimal comma") << "C" << "TxtSusL" << "2,5"
                                       << "Valoare numerica incorecta! (Sus Laser/Cerneala)";
    QTest::newRow("crm trailing letters") << "C" << "TxtPas4" << "12abc"
                                          << "Valoare numerica incorecta! (Distanta randuri A4)";
    QTest::newRow("crm VAT rate") << "C" << "TxtTva" << "19%" << "Valoare numerica incorecta! (Cota TVA)";
    QTest::newRow("crm year") << "C" << "TxtEx_fin" << "2003" << kYearRefusedCrm;
    QTest::newRow("production end date") << "P" << "TxtData_sf" << "30.02.2024"
                                         << "Data incorecta! (Data sfarsit)";
    QTest::newRow("production decimal comma") << "P" << "TxtStgC" << "1,5"
                                              << "Valoare numerica incorecta! (Stg Cerneala)";
    // 2004 would be a valid year on the CRM side; the production dialog refuses it with its own
    // text.
    QTest::newRow("production year") << "P" << "TxtEx_fin" << "2004" << kYearRefusedProduction;
}

void TstSettings::refusedValueStoresNothing()
{
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestDb t;
    insertRow(t.fixture(), tableOf(dialog), kUser, storedOf(dialog));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    QWidget caller;
    // Names a window that a successful OK would give a new title. With any other name an unchanged
    // title would prove nothing.
    caller.setObjectName(dialog == "C" ? "frmProspecti" : "frmManopera");
    caller.setWindowTitle("vechi");
    auto d = openDialog(dialog, &caller);
    // A valid change beside the refused one must not be stored either.
    if (box == "TxtEx_fin") type(*d, "TxtData_inc", "05.05.2023");
    else type(*d, "TxtEx_fin", "2030");
    // Typed without leaving the box, so the bad text is still there when OK is pressed and isn't
    // corrected beforehand.
    type(*d, box, text);
    press(*d, "cmdOK");

    QCOMPARE(p.texts(), QStringList{message});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QCOMPARE(p.shown[0].title, ui::kAppTitle);
    QVERIFY(d->isVisible());
    // Rejected is also the result of a dialog that hasn't finished, so it is checked together with
    // the dialog still being visible.
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(edit(*d, box)->text(), text);  // what was typed stays on screen
    // The whole row is compared, which also covers the valid change typed next to the refused one.
    const QString diff = differences(readRow(t.fixture(), tableOf(dialog), kUser), storedOf(dialog));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("1999"));
    QCOMPARE(caller.windowTitle(), QStringLiteral("vechi"));
}

void TstSettings::failedSaveKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("crm") << "C";
    QTest::newRow("production") << "P";
}

void TstSettings::failedSaveKeepsTheDialogOpen()
{
    QFETCH(QString, dialog);
    TestDb t;
    insertRow(t.fixture(), tableOf(dialog), kUser, storedOf(dialog));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    QWidget caller;
    caller.setObjectName(dialog == "C" ? "frmProspecti" : "frmManopera");
    caller.setWindowTitle("vechi");
    auto d = openDialog(dialog, &caller);
    type(*d, "TxtEx_fin", "2030");
    // Dropped after the dialog was opened, so loading succeeds and it is the save that fails.
    // Dropping it earlier would test a different path.
    db::execDirect(t.fixture(), "DROP TABLE " + tableOf(dialog));
    press(*d, "cmdOK");

    QCOMPARE(p.shown.size(), size_t(1));
    // Only the beginning is compared, because the database's message follows and differs between
    // the engines.
    QVERIFY2(p.shown[0].text.startsWith("Informatii incorecte, nu se poate face actualizarea!\n"),
             qPrintable(p.shown[0].text));
    QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(edit(*d, "TxtEx_fin")->text(), QStringLiteral("2030"));
    // The session and the caller's title may change only after the row has been stored; a failed
    // save must leave them as they were.
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("1999"));
    QCOMPARE(caller.windowTitle(), QStringLiteral("vechi"));
}

// The new title depends on both the dialog and the object name of the window that opened it. The
// rows with an empty title cover names that the dialog doesn't know, among them names that the
// other dialog does.
void TstSettings::okRetitlesTheCaller_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("title");  // empty: the caption stays
    // 40 blanks stand before the window's own caption and 100 after it. The production title
    // further down uses 30 on both sides and so can't share this pattern.
    const QString crm = "CRM" + QString(40, ' ') + "%1" + QString(100, ' ') + "Exercitiul financiar 2025";
    QTest::newRow("prospects") << "C" << "frmProspecti" << crm.arg("Informatii prospecti");
    QTest::newRow("agents") << "C" << "frmAgenti" << crm.arg("Informatii agenti");
    QTest::newRow("clients") << "C" << "frmClienti" << crm.arg("Informatii clienti");
    QTest::newRow("client contacts") << "C" << "frmContacte" << crm.arg("Contacte clienti");
    QTest::newRow("prospect contacts") << "C" << "frmContacte_prospecti" << crm.arg("Contacte prospecti");
    QTest::newRow("offers keep theirs") << "C" << "frmOferte" << "";
    // The same window gets a new title from the production dialog, so the name alone doesn't
    // decide.
    QTest::newRow("labour hub keeps its own for crm") << "C" << "frmManopera" << "";
    QTest::newRow("labour hub") << "P" << "frmManopera"
                                << "PARAMETRI" + QString(30, ' ') + "Manopera tehnologii" +
                                       QString(30, ' ') + "Exercitiul financiar 2025";
    QTest::newRow("production hub keeps its own") << "P" << "frmPROD" << "";
    QTest::newRow("prospects keep theirs for production") << "P" << "frmProspecti" << "";
}

void TstSettings::okRetitlesTheCaller()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caller);
    QFETCH(QString, title);
    TestDb t;
    insertRow(t.fixture(), tableOf(dialog), kUser, storedOf(dialog));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    QWidget window;
    window.setObjectName(caller);
    window.setWindowTitle("vechi");
    // Set to a known value to show that giving the window a new title doesn't change which form
    // the session regards as current.
    Module1::Forma_curenta = QStringLiteral("Prospecti");
    auto d = openDialog(dialog, &window);
    type(*d, "TxtEx_fin", "2025");
    press(*d, "cmdOK");

    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(window.windowTitle(), title.isEmpty() ? QStringLiteral("vechi") : title);
    // The year changes for every caller, including those that keep their title.
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("2025"));
    QCOMPARE(Module1::Forma_curenta, QStringLiteral("Prospecti"));
}

void TstSettings::cancelStoresNothing_data()
{
    QTest::addColumn<QString>("dialog");
    // true closes the window through its frame and false presses the Cancel button.
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("crm Cancel") << "C" << false;
    QTest::newRow("crm closed") << "C" << true;
    QTest::newRow("production Cancel") << "P" << false;
    QTest::newRow("production closed") << "P" << true;
}

void TstSettings::cancelStoresNothing()
{
    QFETCH(QString, dialog);
    QFETCH(bool, byFrame);
    TestDb t;
    addNamesToPickFrom(t.fixture());
    insertRow(t.fixture(), tableOf(dialog), kUser, storedOf(dialog));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    QWidget caller;
    caller.setObjectName(dialog == "C" ? "frmProspecti" : "frmManopera");
    caller.setWindowTitle("vechi");
    auto d = openDialog(dialog, &caller);
    // Changes a year, a margin, an option and a company, each to something other than the stored
    // value, so a partial save of any of them would show in the row.
    type(*d, "TxtEx_fin", "2030");
    type(*d, "TxtSusL", "3");
    option(*d, "OptImp_0")->click();
    choose(*d, "CmbSoc", "Alfa");
    if (byFrame) d->close();
    else press(*d, "cmdCANCEL");

    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!d->isVisible());
    QVERIFY(p.shown.empty());
    const QString diff = differences(readRow(t.fixture(), tableOf(dialog), kUser), storedOf(dialog));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("1999"));
    QCOMPARE(caller.windowTitle(), QStringLiteral("vechi"));
}

void TstSettings::unreadableSettingsCannotBeOverwritten_data()
{
    // The same two rows, one for each dialog, are needed here, so they are taken over instead of
    // being listed again.
    failedSaveKeepsTheDialogOpen_data();
}

void TstSettings::unreadableSettingsCannotBeOverwritten()
{
    QFETCH(QString, dialog);
    TestDb t;
    insertRow(t.fixture(), tableOf(dialog), kUser, storedOf(dialog));
    // The settings row itself is intact; it is the list of companies for the combo that can't be
    // read. One failed query has to be enough to treat the whole dialog as not loaded.
    db::execDirect(t.fixture(), "DROP TABLE RSocietati");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    auto d = openDialog(dialog, nullptr);
    // One message, shown while the dialog opens, before any button is pressed.
    QCOMPARE(p.shown.size(), size_t(1));
    QVERIFY2(p.shown[0].text.startsWith("Eroare:"), qPrintable(p.shown[0].text));
    // The boxes were not filled, so OK must not write them over the stored row.
    QVERIFY(!child<QPushButton>(*d, "cmdOK")->isEnabled());
}

void TstSettings::startAfterEndIsRefused_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("start");  // after the stored end
    // One day after the end in the CRM row, 31.12.2023. The production row ends on 30.11.2023, so
    // its start is one day later as well.
    QTest::newRow("crm") << "C" << "01.01.2024";
    QTest::newRow("production") << "P" << "01.12.2023";
}

void TstSettings::startAfterEndIsRefused()
{
    QFETCH(QString, dialog);
    QFETCH(QString, start);
    TestDb t;
    insertRow(t.fixture(), tableOf(dialog), kUser, storedOf(dialog));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    auto d = openDialog(dialog, nullptr);
    // Needed for the keys and the click below: both depend on where the focus is.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    // The end is typed first and left as it is; the start is changed afterwards.
    auto* startBox = edit(*d, "TxtData_inc");
    startBox->setFocus(Qt::MouseFocusReason);
    // With the whole text selected the first key replaces it. Otherwise the new date would be
    // added to the old one.
    startBox->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), start);
    // A real mouse click and not press(), so that the button can take the focus from the start box
    // as it does for a user.
    QTest::mouseClick(child<QPushButton>(*d, "cmdOK"), Qt::LeftButton);

    QCOMPARE(p.texts(), QStringList{"Data inceput nu poate fi dupa Data sfarsit!"});
    QCOMPARE(p.shown[0].icon, ui::Icon::Exclamation);
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    // The focus has to come back to the start box, since that is the date the refusal refers to.
    QCOMPARE(QApplication::focusWidget(), startBox);
    // The date is valid by itself, so leaving the box must not correct it, and the refusal leaves
    // it on screen.
    QCOMPARE(startBox->text(), start);
    const QString diff = differences(readRow(t.fixture(), tableOf(dialog), kUser), storedOf(dialog));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(Module1::Ex_fin_curent, QStringLiteral("1999"));
}

void TstSettings::fontChangesOnlyWhenAnotherIsChosen_data()
{
    QTest::addColumn<bool>("another");
    QTest::newRow("confirmed as shown") << false;
    QTest::newRow("another family chosen") << true;
}

// Uses the real Qt font dialog in place of the scripted one, because the point is what that dialog
// returns when the stored font isn't available and another is displayed for it.
void TstSettings::fontChangesOnlyWhenAnotherIsChosen()
{
    QFETCH(bool, another);
    TestDb t;
    // The first rows' invoice font, which this machine need not have installed.
    const QVariantMap arial = {{"FontName", "Arial"}, {"FontSize", 9.0}, {"FontBold", "1"}, {"FontItalic", "0"}};
    insertRow(t.fixture(), "RSetari", kUser, with(crmStored(), arial));
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    // Has to be set before CmdFonta is pressed, as it decides which font dialog appears.
    p.realFontDialogs = true;
    frmCSetari d(nullptr);
    d.show();
    QStringList buttons;
    QString family;
    // Registered before the press, because the press doesn't return until the dialog has been
    // closed. The function therefore has to end the dialog on every path.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        // An unexpected dialog is closed, so the test goes on to fail at a check instead of
        // waiting forever.
        if (!dialog) {
            modal->close();
            return;
        }
        auto* row = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* b : row->buttons()) buttons << b->text();
        if (another) {
            // The family on display may be a substitute for "Arial". The new one has to differ
            // from what is shown, or the dialog would see no change.
            const QString shown = dialog->currentFont().family();
            for (const QString& f : QFontDatabase::families())
                if (f != shown && !QFontDatabase::isPrivateFamily(f)) {
                    dialog->setCurrentFont(QFont(f, 12));
                    break;
                }
            // Read back from the dialog, since this is the family that OK will return, and
            // compared with the stored name later.
            family = dialog->currentFont().family();
        }
        row->button(QDialogButtonBox::Ok)->click();
    });
    press(d, "CmdFonta");
    // The order of the buttons depends on the platform, so the captions are sorted before they are
    // compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Anulare", "OK"}));
    press(d, "cmdOK");

    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));
    const QVariantMap stored = readRow(t.fixture(), "RSetari", kUser);
    if (another) {
        // Empty if the function above never ran or found no other family, in which case the
        // comparison with the stored name would mean little.
        QVERIFY(!family.isEmpty() && family != "Arial");
        // readRow() gives the column names in lower case, hence "fontname" and not "FontName".
        QCOMPARE(stored.value("fontname").toString().trimmed(), family);
        QCOMPARE(stored.value("fontsize").toDouble(), 12.0);
    } else {
        // Confirming without a change must keep "Arial" with its size and style. Storing what the
        // dialog displayed would replace the font on a machine that lacks it.
        const QString diff = differences(stored, arial);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
