// The toolkit's own dialogs, menus and command-line help, as the programs show them: in Romanian.

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowChecks.h"
#include "platform/Prompter.h"
#include "platform/QtRomanian.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

namespace {

// What the dialog showed in English, and what the toolkit asked and got no Romanian for.
struct Seen {
    // Each entry is the widget's class and its text, as in "QPushButton: Cancel".
    QStringList english;
    // Each entry is the translation context and the source text, as in "QPlatformTheme: OK".
    QStringList untranslated;
    QStringList captions;  // of its push buttons
};

// Takes its snapshot at the moment of the call, so the dialog must still be alive and already hold
// the texts to be checked. Callers may append captions of their own afterwards and then sort
// again.
Seen look(const QWidget& dialog, const testsupport::UntranslatedTexts& asked)
{
    Seen s;
    s.english = testsupport::englishLeft(dialog);
    s.untranslated = asked.texts();
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisibleTo(&dialog)) s.captions << b->text();
    // The captions are later searched with contains(), so their order matters only for reading a
    // failure message.
    s.captions.sort();
    return s;
}

// Opens the popup menu a context menu event on the widget brings up (shown modally or not), and
// looks at it.
Seen contextMenuOf(QWidget& w, const testsupport::UntranslatedTexts& asked)
{
    Seen s;
    bool seen = false;
    const auto lookAtMenu = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The look is tried from the timer and again after the event is sent. Whichever finds the
        // popup first fills the result, and the other changes nothing.
        if (seen || !menu) return;
        seen = true;
        s = look(*menu, asked);
        // An action's text may carry its shortcut after a tab, so "&Copiere\tCtrl+C" is kept as
        // "&Copiere".
        for (const QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible()) s.captions << a->text().section(QLatin1Char('\t'), 0, 0);
        // A menu run modally holds up sendEvent below until it closes, so without this the test
        // would hang.
        menu->close();
    };
    QTimer::singleShot(0, lookAtMenu);
    const QPoint at(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &event);
    lookAtMenu();
    return s;
}

using Opening = std::function<Seen(const testsupport::UntranslatedTexts&)>;

}  // namespace

// Lets a QVariant hold an Opening, as the "open" column of the test table needs. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Opening)

class TstQtRomanian : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void installedAtStart();
    void checksFindEnglishWithoutIt();
    void everyTextIsOneQtAsksFor();
    void dialogsAndMenusSpeakRomanian_data();
    void dialogsAndMenusSpeakRomanian();
    void commandLineHelpSpeaksRomanian();
};

void TstQtRomanian::installedAtStart()
{
    // Nothing here installed it: the application did as it was made.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anulare"));
    QDialogButtonBox row(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Close);
    QCOMPARE(row.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anulare"));
    QCOMPARE(row.button(QDialogButtonBox::Yes)->text(), QStringLiteral("Da"));
    QCOMPARE(row.button(QDialogButtonBox::No)->text(), QStringLiteral("Nu"));
    QCOMPARE(row.button(QDialogButtonBox::Close)->text(), QStringLiteral("Inchidere"));
    // A second installation adds nothing.
    ui::installQtRomanian();
    // The translator is a child object of the application, which is how this slot and the next one
    // find it.
    QCOMPARE(QCoreApplication::instance()->findChildren<ui::QtRomanian*>().size(), 1);
}

// Proves that the two detectors do report English. Without this, the empty lists that
// dialogsAndMenusSpeakRomanian expects could also come from detectors that find nothing.
void TstQtRomanian::checksFindEnglishWithoutIt()
{
    auto* romanian = QCoreApplication::instance()->findChild<ui::QtRomanian*>();
    QVERIFY(romanian);
    // Only unhooks the translator. The application still owns the object, so the same one can be
    // installed again below.
    QCoreApplication::removeTranslator(romanian);
    QStringList english, untranslated;
    {
        // Has to exist before the buttons are made, because they ask for their texts while being
        // created.
        const testsupport::UntranslatedTexts asked;
        QDialogButtonBox row(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        row.setObjectName(QStringLiteral("Butoane"));
        row.show();
        english = testsupport::englishLeft(row);
        untranslated = asked.texts();
    }
    // Put back before the comparisons: a failing QCOMPARE leaves the function at once, and the
    // slots that follow would then run without Romanian.
    QCoreApplication::installTranslator(romanian);
    // OK is not reported here although it went untranslated. The list below records what was
    // asked, so it names both buttons.
    QCOMPARE(english, QStringList{"QPushButton: Cancel"});
    QCOMPARE(untranslated, (QStringList{"QPlatformTheme: OK", "QPlatformTheme: Cancel"}));
}

void TstQtRomanian::everyTextIsOneQtAsksFor()
{
    QSet<QByteArray> keys;
    for (const ui::QtText& t : ui::qtRomanianTexts()) {
        // The disambiguation is not part of the key, so two entries differing only in it count as
        // duplicates.
        const QByteArray key = QByteArray(t.context) + '|' + t.source;
        QVERIFY2(!keys.contains(key), key.constData());
        keys.insert(key);
        // Romanian as the program writes it: without diacritics.
        const QByteArray romanian(t.romanian);
        // The cast matters where char is signed: a byte such as 0xC8 would be negative and pass as
        // below 0x80. A text identical to its source may keep characters beyond ASCII.
        QVERIFY2(std::all_of(romanian.begin(), romanian.end(), [](char c) { return uchar(c) < 0x80; }) ||
                     romanian == t.source,
                 t.romanian);
    }
    // Qt's catalogues of other languages know every source text the table answers: a source
    // mistyped here would leave Qt's English on screen.
    QList<std::shared_ptr<QTranslator>> catalogues;
    for (const char* language : {"de", "fr", "ru"}) {
        auto t = std::make_shared<QTranslator>();
        if (t->load(QStringLiteral("qtbase_") + QLatin1String(language),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            catalogues << t;
    }
    // The checks for duplicates and diacritics have already run by now, so only the comparison
    // with the catalogues is skipped.
    if (catalogues.isEmpty()) QSKIP("Qt's own catalogues are not installed here");
    QStringList unknown;
    for (const ui::QtText& t : ui::qtRomanianTexts()) {
        // One catalogue knowing the text is enough, since a single language may lack some.
        // QTranslator gives an empty string for a text it does not have.
        const bool known = std::any_of(catalogues.begin(), catalogues.end(), [&t](const auto& c) {
            return !c->translate(t.context, t.source, t.disambiguation).isEmpty();
        });
        if (!known) unknown << QLatin1String(t.context) + QStringLiteral(": ") + QString::fromUtf8(t.source);
    }
    QCOMPARE(unknown, QStringList());
}

// Each row stores a function, not a dialog. It runs only when the test slot calls it, so the
// widgets are made while that slot's recorder is listening. The captions listed are those that
// must be present; others may appear too.
void TstQtRomanian::dialogsAndMenusSpeakRomanian_data()
{
    QTest::addColumn<Opening>("open");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("message box") << Opening([](const testsupport::UntranslatedTexts& asked) {
        ui::setPrompter(nullptr);
        Seen s;
        // Set up before ui::message, which does not return until the box is closed. The click on
        // Cancel in this callback is what closes it, and s is filled by then.
        onNextModal([&](QWidget* box) {
            s = look(*box, asked);
            static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
        });
        ui::message(QStringLiteral("Continuati?"), ui::Icon::Question, QString(), ui::Buttons::YesNoCancel);
        return s;
    }) << QStringList{"Da", "Nu", "Anulare"};

    QTest::newRow("message box with details") << Opening([](const testsupport::UntranslatedTexts& asked) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Titlu"), QStringLiteral("Text"),
                        QMessageBox::Ok | QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Abort);
        // Detailed text is what makes the box add its "Detalii..." button.
        box.setDetailedText(QStringLiteral("Detalii"));
        box.show();
        return look(box, asked);
    }) << QStringList{"Abandonare", "Detalii...", "Ignorare", "OK", "Reincercare"};

    QTest::newRow("file dialog") << Opening([](const testsupport::UntranslatedTexts& asked) {
        ui::setPrompter(nullptr);
        QTemporaryDir dir;
        QFile(dir.filePath("Oferta.pdf")).open(QIODevice::WriteOnly);
        Seen s;
        onNextModal([&](QWidget* dialog) {
            // Its details too: the columns of the files.
            auto* details = dialog->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"));
            if (details) details->click();
            // Qt's file model reads the folder in a thread of its own, so the rows need a moment
            // to arrive before the look.
            QTest::qWait(100);
            s = look(*dialog, asked);
            for (const QLabel* l : dialog->findChildren<QLabel*>())
                if (l->isVisibleTo(dialog)) s.captions << l->text();
            // Rejecting ends the dialog without choosing a name, so no question about replacing
            // the existing file follows.
            static_cast<QDialog*>(dialog)->reject();
        });
        ui::saveFileName(QStringLiteral("Salvare PDF"), dir.filePath("Oferta.pdf"), QStringLiteral("PDF (*.pdf)"));
        // look() sorted the buttons only; the label texts were appended after that.
        s.captions.sort();
        return s;
    }) << QStringList{"&Nume fisier:", "&Salvare", "Anulare", "Cauta in:", "Fisiere de tipul:"};

    QTest::newRow("file dialog's menu") << Opening([](const testsupport::UntranslatedTexts& asked) {
        // A folder holding what is neither file nor folder, as the temporary folder may (a server's
        // socket, a pipe, a file gone before the dialog looks at it): its type is asked too.
        QTemporaryDir dir;
        QFile(dir.filePath("Oferta.pdf")).open(QIODevice::WriteOnly);
        ::mkfifo(QFile::encodeName(dir.filePath("canal")).constData(), 0600);
        QFileDialog dialog(nullptr, QStringLiteral("Salvare PDF"), dir.path());
        // A native dialog would have no Qt list view inside for findChild to return.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        return contextMenuOf(*dialog.findChild<QListView*>(QStringLiteral("listView"))->viewport(), asked);
    }) << QStringList{"Afisare fisiere &ascunse", "Folder &nou"};

    QTest::newRow("font dialog") << Opening([](const testsupport::UntranslatedTexts& asked) {
        ui::setPrompter(nullptr);
        Seen s;
        onNextModal([&](QWidget* dialog) {
            s = look(*dialog, asked);
            static_cast<QDialog*>(dialog)->reject();
        });
        ui::chooseFont(QFont(QStringLiteral("Liberation Sans"), 10));
        return s;
    }) << QStringList{"Anulare", "OK"};

    QTest::newRow("print dialog, its options and the printer's properties")
        << Opening([](const testsupport::UntranslatedTexts& asked) {
               QPrinter printer;
               // PDF output lets the dialog work without a real printer.
               printer.setOutputFormat(QPrinter::PdfFormat);
               QPrintDialog dialog(&printer);
               dialog.show();
               // Its options opened, and the printer's properties.
               for (QPushButton* b : dialog.findChildren<QPushButton*>())
                   if (b->text() == QStringLiteral("&Optiuni >>")) b->click();
               // Looked at after the click, so the options button now reads "&Optiuni <<" and no
               // longer "&Optiuni >>".
               Seen s = look(dialog, asked);
               // Has to be registered before the click on the properties button, which opens a
               // modal dialog and returns only when this callback has rejected it.
               onNextModal([&](QWidget* properties) {
                   const Seen p = look(*properties, asked);
                   s.english += p.english;
                   s.captions += p.captions;
                   static_cast<QDialog*>(properties)->reject();
               });
               dialog.findChild<QPushButton*>(QStringLiteral("properties"))->click();
               // Read again because the properties dialog asked for more texts after the first
               // look. The recorder is the same one, so p.untranslated needs no merging.
               s.untranslated = asked.texts();
               s.captions.sort();
               return s;
           })
        << QStringList{"&Imprimare", "&Optiuni <<", "Anulare", "OK", "P&roprietati"};

    QTest::newRow("typing box's menu") << Opening([](const testsupport::UntranslatedTexts& asked) {
        QLineEdit box(QStringLiteral("Client"));
        box.show();
        return contextMenuOf(box, asked);
    }) << QStringList{"&Anulare modificare", "&Copiere", "&Lipire", "&Refacere modificare", "&Taiere",
                      "Selectare totala", "Stergere"};

    QTest::newRow("text box's menu") << Opening([](const testsupport::UntranslatedTexts& asked) {
        QPlainTextEdit box(QStringLiteral("Observatii"));
        box.show();
        // A scroll area receives its mouse and context menu events on the viewport, so the event
        // is sent there.
        return contextMenuOf(*box.viewport(), asked);
    }) << QStringList{"&Anulare modificare", "&Copiere", "&Lipire", "&Refacere modificare", "&Taiere",
                      "Selectare totala", "Stergere"};

    QTest::newRow("scroll bar's menu") << Opening([](const testsupport::UntranslatedTexts& asked) {
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 100);
        bar.show();
        return contextMenuOf(bar, asked);
    }) << QStringList{"Derulare aici", "Inceput", "Sfarsit", "O pagina in sus", "O pagina in jos",
                      "Derulare in sus", "Derulare in jos"};
}

void TstQtRomanian::dialogsAndMenusSpeakRomanian()
{
    QFETCH(Opening, open);
    QFETCH(QStringList, captions);
    // Declared outside the block so that the result outlives the recorder, which is gone before
    // anything is compared.
    Seen seen;
    {
        const testsupport::UntranslatedTexts asked;
        seen = open(asked);
    }
    // Comes before the checks, since a failing one returns at once and would leave the prompter as
    // the row set it.
    ui::setPrompter(nullptr);
    QVERIFY2(seen.english.isEmpty(), qPrintable(seen.english.join(" | ")));
    QVERIFY2(seen.untranslated.isEmpty(), qPrintable(seen.untranslated.join(" | ")));
    for (const QString& caption : std::as_const(captions))
        QVERIFY2(seen.captions.contains(caption), qPrintable(caption + " in " + seen.captions.join(" | ")));
}

void TstQtRomanian::commandLineHelpSpeaksRomanian()
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("root"), QStringLiteral("Folderul CRM."), QStringLiteral("folder")});
    const QString help = parser.helpText();
    for (const char* english : {"Usage", "options]", "Options:", "Displays", "help on"})
        QVERIFY2(!help.contains(QLatin1String(english)), qPrintable(help));
    QVERIFY2(help.contains(QStringLiteral("Utilizare: ")) && help.contains(QStringLiteral("[optiuni]")) &&
                 help.contains(QStringLiteral("Optiuni:")) && help.contains(QStringLiteral("Afiseaza acest ajutor.")),
             qPrintable(help));
    // parse() reports a failure by its result, where process() would end the program. The first
    // item is taken as the program's name, so only --bogat is read as an option.
    QVERIFY(!parser.parse({QStringLiteral("semtravo"), QStringLiteral("--bogat")}));
    QCOMPARE(parser.errorText(), QStringLiteral("Optiune necunoscuta: 'bogat'."));
    // root was declared with a value name, "folder", so it expects a value and fails when it comes
    // last.
    QVERIFY(!parser.parse({QStringLiteral("semtravo"), QStringLiteral("--root")}));
    QCOMPARE(parser.errorText(), QStringLiteral("Lipseste valoarea dupa '--root'."));
}

QTEST_MAIN(TstQtRomanian)
#include "tst_qtromanian.moc"
