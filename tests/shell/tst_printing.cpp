// Choice of the portrait and landscape printers, the set-up of a print job and the pen position on
// pre-printed forms.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "platform/Printing.h"
#include "platform/SettingsStore.h"
#include "shell/Printers.h"
#include "shell/frmImprimanta.h"

#include <QImage>
#include <QListWidget>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// "Laser" is also the beginning of "Laser vedere", so a lookup that matched by prefix would find
// the wrong printer. The test data refers to these by position: 0, 1 and 2.
const QStringList kPrinters = {"Laser", "Laser vedere", "Color"};

// A negative row leaves the list untouched, which keeps the state it has when the dialog opens:
// nothing selected.
void select(QListWidget* list, int row)
{
    if (row >= 0) list->setCurrentRow(row);
}

}  // namespace

// Each test starts from a fixed list of test printers, two stored names and an empty session. The
// dialog tests follow a choice from the lists to the settings and the session; the job tests go
// from the session's names to a QPrinter; the pen tests are plain arithmetic. Stored and session
// names are kept apart on purpose, since a job reads the session and only loadIntoSession() brings
// the stored names there.
class TstPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        Module1::resetSession();
        // Neither stored name is in kPrinters, so a value that was left alone can't be mistaken
        // for one that was just chosen.
        settings::write("ImprimP", "Vechi P");
        settings::write("ImprimL", "Vechi L");
        printing::setTestPrinters(kPrinters, "Color");
    }
    // QTest runs this after a failed test as well, so the test list doesn't stay in force for the
    // next one.
    void cleanup() { printing::clearTestPrinters(); }

    void dialogOpensWithNothingSelected();
    void dialogStoresBothChoices_data();
    void dialogStoresBothChoices();
    void cancelStoresNothing();
    void jobSetUp_data();
    void jobSetUp();
    void installedPrinterIsNamedOnTheJob();
    void noPrinterInstalled();
    void penPosition_data();
    void penPosition();
};

void TstPrinting::dialogOpensWithNothingSelected()
{
    // A stored name that is in the list must still not be preselected, which the empty selection
    // below checks.
    settings::write("ImprimP", "Laser");
    frmImprimanta w;
    for (const char* name : {"List1", "List2"}) {
        auto* list = w.findChild<QListWidget*>(name);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        QCOMPARE(shown, kPrinters);
        QVERIFY(list->selectedItems().isEmpty());
    }

    // With no printer installed the user is told, and that the preview still saves a PDF; the
    // lists are empty and OK asks for a choice.
    printing::setTestPrinters({});
    // The prompter has to exist before the dialog is built, because the message about missing
    // printers already appears during construction.
    ScriptedPrompter p;
    frmImprimanta empty;
    QCOMPARE(p.texts(), QStringList{printers::kNoPrinterMessage});
    QVERIFY(printers::kNoPrinterMessage.contains("\"Salvare PDF\""));
    QCOMPARE(empty.findChild<QListWidget*>("List1")->count(), 0);
    empty.findChild<QPushButton*>("Command1")->click();
    // The first text comes from opening the dialog and the second from OK, so the earlier message
    // must not be repeated.
    QCOMPARE(p.texts(), (QStringList{printers::kNoPrinterMessage, printers::kBothRequiredMessage}));
    QCOMPARE(settings::read("ImprimP"), QStringLiteral("Laser"));
}

// The rows are positions in kPrinters, for example 0 and 1 for "Laser" and "Laser vedere". One
// missing choice out of two is enough for a refusal, and then neither name may be stored.
void TstPrinting::dialogStoresBothChoices_data()
{
    QTest::addColumn<int>("portraitRow");  // -1: nothing selected
    QTest::addColumn<int>("landscapeRow");
    QTest::addColumn<bool>("stored");
    QTest::newRow("two printers") << 0 << 1 << true;
    // Each job sets its own orientation, so one printer may serve both kinds.
    QTest::newRow("one printer for both") << 2 << 2 << true;
    QTest::newRow("no portrait printer") << -1 << 1 << false;
    QTest::newRow("no landscape printer") << 0 << -1 << false;
    QTest::newRow("neither") << -1 << -1 << false;
}

void TstPrinting::dialogStoresBothChoices()
{
    QFETCH(int, portraitRow);
    QFETCH(int, landscapeRow);
    QFETCH(bool, stored);
    // The session gets names unlike the stored "Vechi" ones, so after a refusal it shows that both
    // places kept their own values and neither was copied over the other.
    Module1::Imprimanta_portret = "Sesiune P";
    Module1::Imprimanta_vedere = "Sesiune L";
    ScriptedPrompter p;
    frmImprimanta w;
    w.show();
    select(w.findChild<QListWidget*>("List1"), portraitRow);
    select(w.findChild<QListWidget*>("List2"), landscapeRow);
    w.findChild<QPushButton*>("Command1")->click();

    if (!stored) {
        QCOMPARE(p.texts(), QStringList{printers::kBothRequiredMessage});
        QCOMPARE(p.shown[0].title, ui::kAppTitle);
        QCOMPARE(p.shown[0].buttons, ui::Buttons::Ok);
        QVERIFY(w.isVisible());  // open for another choice
        QCOMPARE(settings::read("ImprimP"), QStringLiteral("Vechi P"));
        QCOMPARE(settings::read("ImprimL"), QStringLiteral("Vechi L"));
        QCOMPARE(Module1::Imprimanta_portret, QStringLiteral("Sesiune P"));
        QCOMPARE(Module1::Imprimanta_vedere, QStringLiteral("Sesiune L"));
        return;
    }
    QVERIFY(p.shown.empty());
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const QString portrait = kPrinters[portraitRow], landscape = kPrinters[landscapeRow];
    QCOMPARE(Module1::Imprimanta_portret, portrait);
    QCOMPARE(Module1::Imprimanta_vedere, landscape);
    // A module window that loads later reads the same names back.
    Module1::resetSession();
    // The session was cleared just before, so the names compared next can come only from the
    // settings.
    printers::loadIntoSession();
    QCOMPARE(Module1::Imprimanta_portret, portrait);
    QCOMPARE(Module1::Imprimanta_vedere, landscape);
}

void TstPrinting::cancelStoresNothing()
{
    ScriptedPrompter p;
    frmImprimanta w;
    w.show();
    w.findChild<QListWidget*>("List1")->setCurrentRow(0);
    w.findChild<QListWidget*>("List2")->setCurrentRow(1);
    w.findChild<QPushButton*>("Cmd_Cancel")->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(p.shown.empty());
    QCOMPARE(printers::stored().portrait, QStringLiteral("Vechi P"));
    QCOMPARE(printers::stored().landscape, QStringLiteral("Vechi L"));
    // init() left the session empty, so a name here would mean that merely selecting a row had
    // already written it.
    QVERIFY(Module1::Imprimanta_portret.isEmpty());
}

// ready is true only if the job may go ahead as chosen. printer, prepared and message are separate
// columns because a job can be set up, and even sent to the default printer, and still be reported
// as not ready.
void TstPrinting::jobSetUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("portrait");   // the session's names
    QTest::addColumn<QString>("landscape");
    QTest::addColumn<QString>("systemDefault");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("printer");    // where the job goes; "=": where it went before
    QTest::addColumn<bool>("prepared");      // orientation of the kind and A4 on the job
    QTest::addColumn<QString>("message");

    const QString none = printers::kNoChoiceMessage;
    QTest::newRow("portrait") << "P" << "Laser" << "Laser vedere" << "Color" << true << "Laser"
                              << true << "";
    QTest::newRow("landscape") << "L" << "Laser" << "Laser vedere" << "Color" << true
                               << "Laser vedere" << true << "";
    QTest::newRow("one printer, landscape") << "L" << "Color" << "Color" << "Laser" << true
                                            << "Color" << true << "";
    // A kind other than "P" and "L" is not an error: the job is ready, unchanged and without a
    // message. The next row shows that the letter's case counts.
    QTest::newRow("other kind") << "X" << "Laser" << "Laser vedere" << "Color" << true << "="
                                << false << "";
    QTest::newRow("lower-case kind") << "p" << "Laser" << "Laser vedere" << "Color" << true << "="
                                     << false << "";
    // Without a stored choice the system default is not used in its place. The job keeps its
    // printer, paper and orientation.
    QTest::newRow("no portrait printer") << "P" << "" << "Laser vedere" << "Color" << false << "="
                                         << false << none;
    QTest::newRow("no landscape printer") << "L" << "Laser" << "" << "Color" << false << "="
                                          << false << none;
    QTest::newRow("removed printer: the default takes the job")
        << "P" << "Vechea" << "Laser vedere" << "Color" << false << "Color" << true
        << printers::notInstalledMessage("Vechea");
    QTest::newRow("name differs in case") << "L" << "Laser" << "laser vedere" << "Laser" << false
                                          << "Laser" << true
                                          << printers::notInstalledMessage("laser vedere");
    // There is no printer to move the job to, yet its orientation and A4 are still set; only the
    // printer name stays.
    QTest::newRow("removed printer, no default either")
        << "L" << "Laser" << "Vechea" << "" << false << "=" << true
        << printers::notInstalledMessage("Vechea");
}

void TstPrinting::jobSetUp()
{
    QFETCH(QString, kind);
    QFETCH(QString, portrait);
    QFETCH(QString, landscape);
    QFETCH(QString, systemDefault);
    QFETCH(bool, ready);
    QFETCH(QString, printer);
    QFETCH(bool, prepared);
    QFETCH(QString, message);
    printing::setTestPrinters(kPrinters, systemDefault);
    Module1::Imprimanta_portret = portrait;
    Module1::Imprimanta_vedere = landscape;

    // The job starts the other way round on Letter paper, so every change shows.
    const auto wanted = kind == "L" ? QPageLayout::Landscape : QPageLayout::Portrait;
    // For the kinds "X" and "p" wanted falls to portrait, so the job starts in landscape and has
    // to stay there, as prepared is false.
    const auto before = wanted == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPrinter job;
    job.setPageOrientation(before);
    job.setPageSize(QPageSize(QPageSize::Letter));
    // "=" is resolved before the call, because afterwards the job's name could already have been
    // changed.
    if (printer == "=") printer = job.printerName();

    ScriptedPrompter p;
    const Module1::PrinterChoice choice = Module1::Alegere_imprimanta(kind, job);
    QCOMPARE(choice.ready, ready);
    QCOMPARE(choice.printerName, printer);
    QCOMPARE(job.pageLayout().orientation(), prepared ? wanted : before);
    QCOMPARE(job.pageLayout().pageSize().id(), prepared ? QPageSize::A4 : QPageSize::Letter);
    if (message.isEmpty()) {
        QVERIFY(p.shown.empty());
    } else {
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(p.shown[0].title, ui::kAppTitle);
        QCOMPARE(p.shown[0].buttons, ui::Buttons::Ok);
    }
    // Nothing of the workstation's choice is rewritten by a job.
    QCOMPARE(settings::read("ImprimP"), QStringLiteral("Vechi P"));
    QCOMPARE(Module1::Imprimanta_portret, portrait);
}

void TstPrinting::installedPrinterIsNamedOnTheJob()
{
    printing::clearTestPrinters();
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // The result depends on the machine, so without a printer the test is skipped and doesn't
    // count as failed.
    if (installed.isEmpty()) QSKIP("no printer is installed on this machine");
    const QString defaultBefore = QPrinterInfo::defaultPrinterName();
    Module1::Imprimanta_vedere = installed.last();
    ScriptedPrompter p;
    QPrinter job;
    QVERIFY(Module1::Alegere_imprimanta("L", job).ready);
    QCOMPARE(job.printerName(), installed.last());
    QCOMPARE(job.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(job.pageLayout().pageSize().id(), QPageSize::A4);
    // Printing on a chosen printer must not change the default printer of the system.
    QCOMPARE(QPrinterInfo::defaultPrinterName(), defaultBefore);
}

void TstPrinting::noPrinterInstalled()
{
    // Whatever was chosen once, a workstation without printers says so, and only that; the job is
    // left as it was, so nothing goes to a file of the toolkit's naming.
    printing::setTestPrinters({});
    // Covers both an empty choice and a name that was once valid. Either way the message is that
    // no printer is installed, not that none was chosen or that "Laser" is missing.
    for (const QString& chosen : {QString(), QStringLiteral("Laser")}) {
        Module1::Imprimanta_portret = chosen;
        QPrinter job;
        job.setPageSize(QPageSize(QPageSize::Letter));
        const QString before = job.printerName();
        // A new prompter for each pass keeps the list of texts down to this pass's single message.
        ScriptedPrompter p;
        const Module1::PrinterChoice choice = Module1::Alegere_imprimanta("P", job);
        QVERIFY(!choice.ready);
        QCOMPARE(p.texts(), QStringList{printers::kNoPrinterMessage});
        QCOMPARE(job.printerName(), before);
        QCOMPARE(job.pageLayout().pageSize().id(), QPageSize::Letter);
    }
}

// A centimetre counts as 567 twips and the offset is added after the conversion: 2.5 cm is 1417.5,
// and 567 more gives 1984.5. The result may be negative, as 1 cm with an offset of -1134 gives
// -567.
void TstPrinting::penPosition_data()
{
    QTest::addColumn<QVariant>("y");  // centimetres
    QTest::addColumn<QVariant>("x");
    QTest::addColumn<double>("dy");   // twips
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("penY");  // twips on the page; the pen starts at y 100, x 200
    QTest::addColumn<double>("penX");

    QTest::newRow("down 2.5 cm and a margin of 1 cm") << QVariant(2.5) << QVariant(0.0) << 567.0 << 0.0 << 1984.5 << 200.0;
    QTest::newRow("both axes") << QVariant(1.0) << QVariant(2.0) << 0.0 << 283.5 << 567.0 << 1417.5;
    QTest::newRow("the corner of A4") << QVariant(29.7) << QVariant(21.0) << 0.0 << 0.0 << 16839.9 << 11907.0;
    QTest::newRow("a negative margin") << QVariant(3.0) << QVariant(1.0) << -567.0 << -1134.0 << 1134.0 << -567.0;
    // A coordinate of 0 or none at all leaves the axis where the last text left it, offset or not.
    QTest::newRow("zero keeps both") << QVariant(0.0) << QVariant(0) << 567.0 << 567.0 << 100.0 << 200.0;
    // The axes are independent: y stays at 100 although its offset is 567, while x becomes 1.5 *
    // 567 = 850.5.
    QTest::newRow("null keeps the axis") << QVariant() << QVariant(1.5) << 567.0 << 0.0 << 100.0 << 850.5;
    // The text "4" is read as a number, 4 * 567 = 2268, so a value may come straight from a text
    // column.
    QTest::newRow("column value as text") << QVariant("4") << QVariant() << 0.0 << 0.0 << 2268.0 << 200.0;
}

void TstPrinting::penPosition()
{
    QFETCH(QVariant, y);
    QFETCH(QVariant, x);
    QFETCH(double, dy);
    QFETCH(double, dx);
    QFETCH(double, penY);
    QFETCH(double, penX);
    // The pen is given as x, then y, whereas Pozitionare_cm takes y before x. Mixing up the two
    // orders would swap the starting values 200 and 100.
    report::Pen pen{200.0, 100.0};
    Module1::Pozitionare_cm(pen, y, x, dy, dx);
    // QCOMPARE compares doubles with a small tolerance, so products such as 29.7 * 567 needn't be
    // exact to the last bit.
    QCOMPARE(pen.y, penY);
    QCOMPARE(pen.x, penX);
}

QTEST_MAIN(TstPrinting)
#include "tst_printing.moc"
