// The generation dialogs worked as a user does from the offer and order registers, on the engine
// under test: the proposal, the date typed and checked, the order made and said only once it is
// stored, and what a colleague did meanwhile.

#include "GenerationFixture.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "core/Session.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "production/GenerationDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace gentest;
using testsupport::TestDb;

namespace {

const QString kDialogTitle = QStringLiteral("CRM           Generare comanda");

bool showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

std::unique_ptr<documents::DocumentRegister> openRegister(Side side)
{
    (side == Side::Offer ? Module1::Apelant_oferte : Module1::Apelant_comenzi) = QStringLiteral("CRM");
    std::unique_ptr<documents::DocumentRegister> w;
    if (side == Side::Offer) w = std::make_unique<frmOferte>();
    else w = std::make_unique<frmComenzi>();
    w->Form_Load();
    return w;
}

// The numbers the register's grid lists, top to bottom.
QStringList numbers(QWidget& w)
{
    QAbstractItemModel* m = w.findChild<QTableView*>("DGCom")->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
}

// The user clicks the document's row in the register's grid.
void clickDocument(QWidget& w, qint64 number)
{
    auto* grid = w.findChild<QTableView*>("DGCom");
    const int row = int(numbers(w).indexOf(QString::number(number)));
    if (row < 0) qFatal("document %lld not listed", number);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
}

// The register's "Generare comanda" pressed.
void generate(QWidget& w, Side side)
{
    QTest::mouseClick(w.findChild<QPushButton*>(side == Side::Offer ? "CmdOferta" : "CmdComanda"), Qt::LeftButton);
}

QLineEdit* box(QDialog& d, const char* name)
{
    return d.findChild<QLineEdit*>(QLatin1String(name));
}

// Over whatever the focused box holds, as the user selects it and types.
void typeOver(const QString& typed)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, typed);
}

// What the dialog shows when it opens, as "control: state" texts to compare.
QStringList opening(QDialog& d)
{
    QStringList out;
    if (!showActive(d)) out << "not active";
    out << "title: " + d.windowTitle();
    out << "number: " + box(d, "TxtNr")->text() + (box(d, "TxtNr")->isEnabled() ? " typed" : " shown");
    out << "date: " + box(d, "TxtData")->text();
    out << "focus: " + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none"));
    out << testsupport::unnamedControls(d);
    if (const QString large = testsupport::tooLarge(d); !large.isEmpty()) out << "too large: " + large;
    return out;
}

QStringList opened(const QString& number)
{
    return {"title: " + kDialogTitle, "number: " + number + " shown", "date: " + core::dateToText(QDate::currentDate()),
            "focus: TxtData"};
}

}  // namespace

class TstGenerationDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        production::registerGenerationDialogs();
    }

    void theLoadedDocumentBecomesAnOrder_data();
    void theLoadedDocumentBecomesAnOrder();
    void aWrongDateIsPutRight_data();
    void aWrongDateIsPutRight();
    void whatAColleagueDidMeanwhile_data();
    void whatAColleagueDidMeanwhile();
};

void TstGenerationDialogs::theLoadedDocumentBecomesAnOrder_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("said");
    QTest::newRow("from an offer") << Side::Offer << "frmGenComanda"
                                   << "S-a generat comanda nr. 58 / 16.05.2026 pentru clientul 10 - Agentia Alfa";
    QTest::newRow("from an order") << Side::Order << "frmGenCdaCda"
                                   << "S-a generat comanda nr. 58 / 16.05.2026 pentru clientul 10 - Agentia Alfa.\n"
                                      "(Pentru vizualizare, ordonati lista de comenzi.)";
}

// The register's document clicked, "Generare comanda", the number shown as the series would give
// it (orders up to 57 exist), the date typed over today's, Tab to "OK" and Space: the order is
// stored with its rows, then said.
void TstGenerationDialogs::theLoadedDocumentBecomesAnOrder()
{
    QFETCH(Side, side);
    QFETCH(QString, dialog);
    QFETCH(QString, said);
    TestDb t;
    doctest::prepare(t);
    putSource(t, side, keyOf(5));
    doctest::putDocument(t, Side::Order, keyOf(57, QDate(2026, 1, 2)), "11");
    ScriptedPrompter p;
    auto w = openRegister(side);
    QVERIFY(showActive(*w));
    clickDocument(*w, 5);
    QCOMPARE(w->loadedDocument(), std::optional(keyOf(5)));

    QStringList shown, focusAfterTab;
    p.modalHandlers.push_back([&](QDialog& d) {
        shown = opening(d);
        typeOver("16.05.2026");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        focusAfterTab << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        return d.result();
    });
    generate(*w, side);
    QCOMPARE(p.modals, QStringList{dialog});
    QCOMPARE(shown, opened("58"));
    QCOMPARE(focusAfterTab, QStringList{"CmdOK"});
    QCOMPARE(p.texts(), QStringList{said});

    const DocumentKey order = keyOf(58, QDate(2026, 5, 16));
    QCOMPARE(doctest::stored(t, "Comenzi", order, "client"), QStringLiteral("10"));
    QCOMPARE(doctest::stored(t, "Comenzi", order, "validare_com"), QStringLiteral("0"));
    QCOMPARE(tablesWithRows(t, Side::Order, order).size(), 4);
    // The order register lists it; the offer register still shows its offer.
    if (side == Side::Order) QVERIFY(numbers(*w).contains("58"));
    else QCOMPARE(w->loadedDocument(), std::optional(keyOf(5)));
}

void TstGenerationDialogs::aWrongDateIsPutRight_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::newRow("left by Tab") << false;
    QTest::newRow("OK pressed straight") << true;
}

// 31.02.2026 is no date: "Data incorecta!", today's date back in the box with the focus, nothing
// made; "Iesire" then closes without a word or a row.
void TstGenerationDialogs::aWrongDateIsPutRight()
{
    QFETCH(bool, pressOk);
    TestDb t;
    doctest::prepare(t);
    putSource(t, Side::Offer, keyOf(5));
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    QVERIFY(showActive(*w));
    clickDocument(*w, 5);

    QStringList after;
    p.modalHandlers.push_back([&](QDialog& d) {
        opening(d);
        typeOver("31.02.2026");
        if (pressOk) QTest::mouseClick(d.findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
        else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        after << box(d, "TxtData")->text() << QApplication::focusWidget()->objectName() << (d.isVisible() ? "open" : "closed");
        QTest::mouseClick(d.findChild<QPushButton*>("CmdCancel"), Qt::LeftButton);
        QCoreApplication::processEvents();
        after << (d.isVisible() ? "open" : "closed");
        return d.result();
    });
    generate(*w, Side::Offer);
    QCOMPARE(after, (QStringList{core::dateToText(QDate::currentDate()), "TxtData", "open", "closed"}));
    QCOMPARE(p.texts(), QStringList{"Data incorecta!"});
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi"), 0);
}

void TstGenerationDialogs::whatAColleagueDidMeanwhile_data()
{
    QTest::addColumn<QString>("colleague");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("orders");
    // The number shown was taken: the order gets the next one, and the message names it.
    QTest::newRow("saved an order") << "saved" << "S-a generat comanda nr. 2 / " + core::dateToText(QDate::currentDate()) +
                                                      " pentru clientul 10 - Agentia Alfa"
                                    << 2;
    QTest::newRow("deleted the offer") << "deleted" << values::kGoneMeanwhile << 0;
}

// The dialog shows 1; before "OK" another workstation saves an order, or deletes the offer.
void TstGenerationDialogs::whatAColleagueDidMeanwhile()
{
    QFETCH(QString, colleague);
    QFETCH(QString, said);
    QFETCH(int, orders);
    TestDb t;
    doctest::prepare(t);
    putSource(t, Side::Offer, keyOf(5));
    db::Query(t.fixture(), "UPDATE Oferte SET validare_com='0'").exec();
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    QVERIFY(showActive(*w));
    clickDocument(*w, 5);

    QString proposed;
    p.modalHandlers.push_back([&](QDialog& d) {
        opening(d);
        proposed = box(d, "TxtNr")->text();
        if (colleague == "saved")
            documents::insertDocument(t.fixture(), Side::Order, {"S1", doctest::kYear}, QDate(2026, 4, 1), "11", "ION",
                                      doctest::header("Afise", 10, Side::Order));
        else
            documents::deleteDocument(t.fixture(), Side::Offer, keyOf(5));
        QTest::mouseClick(d.findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
        return d.result();
    });
    generate(*w, Side::Offer);
    QCOMPARE(proposed, QStringLiteral("1"));
    QCOMPARE(p.texts(), QStringList{said});
    QCOMPARE(doctest::count(t, "SELECT COUNT(*) FROM Comenzi"), orders);
    if (orders) QCOMPARE(tablesWithRows(t, Side::Order, keyOf(2, QDate::currentDate())).size(), 4);
}

QTEST_MAIN(TstGenerationDialogs)
#include "tst_generationdialogs.moc"
