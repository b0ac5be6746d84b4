// The observations editor on each kind of caller box, and the emptying of the report work tables.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "platform/Dialect.h"
#include "shell/Intretinere.h"
#include "shell/frmObs.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

using testsupport::TestDb;

namespace {

// The caller's observations box, of any of the kinds the windows use.
struct CallerBox {
    // Owns the box. The three functions hold the raw pointer to the same widget, so they may be
    // called only while this pointer holds it. Moving a CallerBox is fine, because the widget
    // itself stays at its address.
    std::unique_ptr<QWidget> widget;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    std::function<bool(int maxLength)> edit;  // opens frmObs on the box
};

// "line" and "plain" are matched by name and any other kind gives the rich QTextEdit. boxMaxLength
// is applied to the QLineEdit alone, since the other two classes have no such limit of their own.
CallerBox makeBox(const QString& kind, int boxMaxLength = 200)
{
    CallerBox b;
    if (kind == "line") {
        auto* e = new QLineEdit;
        e->setMaxLength(boxMaxLength);
        b.widget.reset(e);
        b.text = [e] { return e->text(); };
        b.setText = [e](const QString& t) { e->setText(t); };
        b.edit = [e](int max) { return frmObs::edit(e, max); };
    } else if (kind == "plain") {
        auto* e = new QPlainTextEdit;
        b.widget.reset(e);
        b.text = [e] { return e->toPlainText(); };
        b.setText = [e](const QString& t) { e->setPlainText(t); };
        b.edit = [e](int max) { return frmObs::edit(e, max); };
    } else {
        auto* e = new QTextEdit;
        b.widget.reset(e);
        // Read as plain text although the box is rich, so that typed characters such as "<b>"
        // compare as they were written and not as markup.
        b.text = [e] { return e->toPlainText(); };
        b.setText = [e](const QString& t) { e->setPlainText(t); };
        b.edit = [e](int max) { return frmObs::edit(e, max); };
    }
    return b;
}

// Gives null when the dialog has no box of that name. The handlers use the result at once, so a
// renamed editor box crashes the test instead of failing a check.
QPlainTextEdit* editorBox(QDialog& d)
{
    return d.findChild<QPlainTextEdit*>("TxtObs");
}

// The table name is joined into the SQL because an identifier can't be bound as a parameter.
// COUNT(*) yields one row even for an empty table, so the result of next() needs no check.
int rowCount(QSqlDatabase db, const QString& table)
{
    db::Query q(db, "SELECT COUNT(*) FROM " + table);
    q.exec().next();
    return q.value(0).toInt();
}

// Two of these names begin like those of the work tables, so a cleanup that chose its tables by
// prefix would be noticed. Each must still hold its one row afterwards.
const QStringList kOtherTables = {"R_Raport_DOC_Antet", "R_Raport_DOC_Pozitii", "RSocietati"};

// One row in each work table and in tables the command must leave alone.
void fillTables(QSqlDatabase f)
{
    // The rows carry two different UIDs, A1B2C3D4 and 0000FFFF. A count of 0 after the cleanup
    // therefore also shows that rows go whichever UID they have.
    const QDate d(2024, 3, 15);
    db::Query(f, "INSERT INTO R_RaportClienti (UID, client, denumire) VALUES (?, ?, ?)")
        .exec({"A1B2C3D4", "7", "Client"});
    db::Query(f, "INSERT INTO R_RaportComenzi_Tehnologie (UID, data_com, nr_com) VALUES (?, ?, ?)")
        .exec({"A1B2C3D4", d, 12});
    db::Query(f, "INSERT INTO R_RaportComis_Fact (UID, data_doc, serie_doc, nr_doc, valoare) "
                 "VALUES (?, ?, ?, ?, ?)")
        .exec({"A1B2C3D4", d, "AB", "100", 25.5});
    db::Query(f, "INSERT INTO R_RaportContacte (UID, client) VALUES (?, ?)").exec({"0000FFFF", "7"});
    db::Query(f, "INSERT INTO R_RaportProfit (UID, data_com, nr_com) VALUES (?, ?, ?)")
        .exec({"0000FFFF", d, 12});
    db::Query(f, "INSERT INTO R_Raport_DOC_Antet (UID, societate, data_doc) VALUES (?, ?, ?)")
        .exec({"A1B2C3D4", "S1", d});
    db::Query(f, "INSERT INTO R_Raport_DOC_Pozitii (UID_tert, data_doc_poz, serie_doc_poz, "
                 "nr_doc_poz, nr_crt) VALUES (?, ?, ?, ?, ?)")
        .exec({"A1B2C3D4", d, "AB", "100", 1});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima"});
}

}  // namespace

// The editor tests queue a handler in ScriptedPrompter, which plays the user while edit() has the
// dialog open, and then compare the caller's box. The cleanup tests fill the tables through the
// fixture connection, open the session, queue the answer to the question, run Intretinere_Click
// and count rows. Handlers and answers must be queued before the call that consumes them, because
// that call doesn't return until the dialog is done.
class TstObsCleanup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }

    void okWritesTheTextBack_data();
    void okWritesTheTextBack();
    void closingDiscardsTheEdit_data();
    void closingDiscardsTheEdit();
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void longerStoredTextIsKept();
    void singleLineBoxLimitsTheEditor();

    void cleanupEmptiesTheWorkTables();
    void cancelDeletesNothing();
    void missingWorkTableIsPassedOver();
    void failureKeepsEveryRowAndIsShown();
};

void TstObsCleanup::okWritesTheTextBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("line edit") << "line";
    QTest::newRow("plain text edit") << "plain";
    // "rich" matches neither name tested in makeBox and so reaches its last branch, the QTextEdit.
    QTest::newRow("text edit") << "rich";
}

void TstObsCleanup::okWritesTheTextBack()
{
    QFETCH(QString, kind);
    CallerBox box = makeBox(kind);
    box.setText("Plateste la 30 de zile");
    // Mixes a line break, quotes, a percent sign, letters with diacritics and something that looks
    // like a tag. The same text is expected back from all three kinds, so the line break has to
    // survive in the single-line box too.
    const QString typed = "Client vechi; nu accepta 'avans'\nsună înainte; 50% reducere <b>";
    ScriptedPrompter p;
    QString shownInEditor;
    p.modalHandlers.push_back([&](QDialog& d) {
        // Kept in a variable and compared after edit() returns: QCOMPARE leaves its function with
        // a bare return, which a lambda returning int can't contain.
        shownInEditor = editorBox(d)->toPlainText();
        editorBox(d)->setPlainText(typed);
        // Until OK the caller's box keeps its text.
        if (box.text() != "Plateste la 30 de zile") return -1;
        d.findChild<QPushButton*>("Ok")->click();
        return d.result();
    });
    QVERIFY(box.edit(200));
    QCOMPARE(p.modals, QStringList{"frmObs"});
    QCOMPARE(shownInEditor, QStringLiteral("Plateste la 30 de zile"));
    QCOMPARE(box.text(), typed);
    QVERIFY(p.shown.empty());
}

void TstObsCleanup::closingDiscardsTheEdit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    QTest::newRow("line edit, window frame") << "line" << "close";
    QTest::newRow("plain text edit, Escape") << "plain" << "escape";
    QTest::newRow("text edit, window frame") << "rich" << "close";
}

void TstObsCleanup::closingDiscardsTheEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    CallerBox box = makeBox(kind);
    box.setText("Text salvat");
    ScriptedPrompter p;
    p.modalHandlers.push_back([&](QDialog& d) {
        editorBox(d)->setPlainText("Schimbat");
        // Escape goes to the dialog itself and not to the editor box, so the test covers the
        // dialog's own handling of the key. Both ways have to make edit() return false.
        if (how == "escape") QTest::keyClick(&d, Qt::Key_Escape);
        else d.close();
        return d.result();
    });
    QVERIFY(!box.edit(200));
    QCOMPARE(box.text(), QStringLiteral("Text salvat"));
}

// Every row runs against a limit of 200 characters. With 195 present there is room for 5, so of
// "0123456789" the part "01234" enters and "56789" is dropped. In the middle case that gives 10 +
// 5 + 185 = 200.
void TstObsCleanup::typingStopsAtTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    const QString a195(195, 'a'), a200(200, 'a');
    QTest::newRow("typing at the end") << a195 << 195 << "0123456789" << a195 + "01234";
    // What is already there stays; only what does not fit of the typed text is dropped.
    QTest::newRow("typing in the middle")
        << a195 << 10 << "0123456789" << QString(10, 'a') + "01234" + QString(185, 'a');
    // The cursor stands at the start, so an editor that inserted first and cut the end afterwards
    // would give "x" and 199 letters instead of the old text.
    QTest::newRow("full box") << a200 << 0 << "x" << a200;
    // 199 letters and the line break make 200, which leaves no room for the "b".
    QTest::newRow("new line counts") << QString(199, 'a') << 199 << "\nb" << QString(199, 'a') + "\n";
    QTest::newRow("room enough") << "abc" << 3 << "def" << "abcdef";
    QTest::newRow("empty box, long paste") << "" << 0 << QString(250, 'z') << QString(200, 'z');
}

void TstObsCleanup::typingStopsAtTheLimit()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    CallerBox box = makeBox("plain");
    box.setText(before);
    ScriptedPrompter p;
    p.modalHandlers.push_back([&](QDialog& d) {
        QPlainTextEdit* e = editorBox(d);
        // textCursor() returns a copy. Moving it has no effect on the editor until setTextCursor()
        // hands it back.
        QTextCursor c = e->textCursor();
        c.setPosition(cursor);
        e->setTextCursor(c);
        // Short texts go in key by key, so the limit is met in the middle of the typing. The
        // 250-character row goes in as one insertion, which has to be cut to what fits and not
        // refused whole.
        if (typed.size() <= 10) {
            e->setFocus();
            // A line break is sent as a carriage return, the character that pressing Return
            // produces.
            QTest::keyClicks(e, QString(typed).replace('\n', '\r'));
        } else {
            e->insertPlainText(typed);  // pasted
        }
        d.findChild<QPushButton*>("Ok")->click();
        return d.result();
    });
    QVERIFY(box.edit(200));
    QCOMPARE(box.text(), after);
}

void TstObsCleanup::longerStoredTextIsKept()
{
    // A text stored before the limit existed is not cut by opening and confirming the editor,
    // and nothing more can be typed into it.
    CallerBox box = makeBox("plain");
    // 30 characters over the limit of 200 that is passed to edit() below.
    const QString stored(230, 'q');
    box.setText(stored);
    ScriptedPrompter p;
    p.modalHandlers.push_back([&](QDialog& d) {
        editorBox(d)->setFocus();
        QTest::keyClicks(editorBox(d), "mai mult");
        d.findChild<QPushButton*>("Ok")->click();
        return d.result();
    });
    QVERIFY(box.edit(200));
    QCOMPARE(box.text(), stored);

    // Removing some of it works as usual.
    p.modalHandlers.push_back([&](QDialog& d) {
        QPlainTextEdit* e = editorBox(d);
        e->setFocus();
        // The cursor must stand after the last character, since Backspace at the start of the text
        // removes nothing.
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Backspace);
        d.findChild<QPushButton*>("Ok")->click();
        return d.result();
    });
    QVERIFY(box.edit(200));
    // 229 is still above 200. An over-long text may thus be shortened a little at a time and saved
    // in between; it needn't first come down to the limit.
    QCOMPARE(box.text(), QString(229, 'q'));
}

void TstObsCleanup::singleLineBoxLimitsTheEditor()
{
    // A box that holds less than the caller says would cut the text silently: the editor stops first.
    CallerBox box = makeBox("line", 50);
    ScriptedPrompter p;
    QString caption;
    p.modalHandlers.push_back([&](QDialog& d) {
        caption = d.windowTitle();
        // The box holds 50 and the caller says 200, so the smaller number counts: 60 characters go
        // in and 50 stay. The caption checked below has to name that same 50.
        editorBox(d)->insertPlainText(QString(60, 'k'));
        d.findChild<QPushButton*>("Ok")->click();
        return d.result();
    });
    QVERIFY(box.edit(200));
    QCOMPARE(box.text(), QString(50, 'k'));
    QCOMPARE(caption, QStringLiteral("Observatii (max. 50 caractere)"));
}

void TstObsCleanup::cleanupEmptiesTheWorkTables()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    fillTables(f);
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    // The answer is queued first because the question is asked inside Intretinere_Click.
    p.answers.push_back(ui::Answer::Ok);
    Intretinere::Intretinere_Click();

    // The list holds the question and nothing more, so a successful cleanup shows no message of
    // its own.
    QCOMPARE(p.texts(), QStringList{Intretinere::kQuestion});
    QCOMPARE(p.shown[0].icon, ui::Icon::Critical);
    QCOMPARE(p.shown[0].title, QStringLiteral("Intretinere tabele de lucru"));
    QCOMPARE(p.shown[0].buttons, ui::Buttons::OkCancel);
    for (const QString& table : Intretinere::Tabele_lucru) QCOMPARE(rowCount(f, table), 0);
    for (const QString& table : kOtherTables) QCOMPARE(rowCount(f, table), 1);
    // A null override cursor means that no wait cursor was left behind when the command ended.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TstObsCleanup::cancelDeletesNothing()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    fillTables(f);
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    p.answers.push_back(ui::Answer::Cancel);
    Intretinere::Intretinere_Click();
    for (const QString& table : Intretinere::Tabele_lucru) QCOMPARE(rowCount(f, table), 1);

    // Chosen again at once, it works.
    p.answers.push_back(ui::Answer::Ok);
    Intretinere::Intretinere_Click();
    // Two boxes in all: the second run asks its question again and doesn't remember the Cancel.
    QCOMPARE(p.shown.size(), size_t(2));
    for (const QString& table : Intretinere::Tabele_lucru) QCOMPARE(rowCount(f, table), 0);
}

void TstObsCleanup::missingWorkTableIsPassedOver()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    fillTables(f);
    db::execDirect(f, "DROP TABLE R_RaportContacte");
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    p.answers.push_back(ui::Answer::Ok);
    Intretinere::Intretinere_Click();
    QCOMPARE(p.texts(), QStringList{Intretinere::kQuestion});  // no error box
    // The dropped table is left out because counting its rows would itself be an SQL error.
    for (const QString& table : Intretinere::Tabele_lucru)
        if (table != "R_RaportContacte") QCOMPARE(rowCount(f, table), 0);
}

void TstObsCleanup::failureKeepsEveryRowAndIsShown()
{
    TestDb t;
    QSqlDatabase f = t.fixture();
    fillTables(f);
    // The last table refuses its deletion, after the first four were emptied.
    if (t.engine() == db::Engine::Sqlite) {
        // A SQLite trigger runs once per deleted row, so it can refuse only because fillTables put
        // a row into R_RaportProfit. The PostgreSQL one below is FOR EACH ROW and depends on that
        // row in the same way.
        db::execDirect(f, "CREATE TRIGGER refuz BEFORE DELETE ON R_RaportProfit "
                          "BEGIN SELECT RAISE(ABORT, 'stergere refuzata'); END");
    } else {
        // In PostgreSQL a trigger calls a function, which has to exist before the trigger that
        // names it is created.
        db::execDirect(f, "CREATE FUNCTION refuz() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'stergere refuzata'; END $$");
        db::execDirect(f, "CREATE TRIGGER refuz BEFORE DELETE ON R_RaportProfit "
                          "FOR EACH ROW EXECUTE FUNCTION refuz()");
    }
    t.openSessionAsAdmin();
    ScriptedPrompter p;
    p.answers.push_back(ui::Answer::Ok);
    Intretinere::Intretinere_Click();

    // The question comes first and the error second, which is why the text is read from shown[1].
    // It must carry the database's own words after the "Eroare:" prefix.
    QCOMPARE(p.shown.size(), size_t(2));
    QVERIFY2(p.shown[1].text.startsWith("Eroare:"), qPrintable(p.shown[1].text));
    QVERIFY2(p.shown[1].text.contains("stergere refuzata"), qPrintable(p.shown[1].text));
    // Every table has its row again, including those emptied before the refusal. The deletions
    // have to stand or fall together, so running them without a common transaction would break
    // this.
    for (const QString& table : Intretinere::Tabele_lucru) QCOMPARE(rowCount(f, table), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TstObsCleanup)
#include "tst_obs_cleanup.moc"
