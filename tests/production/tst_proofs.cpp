// The design proof of an order (where it is kept, how it is copied, painted and printed) and the
// order sheet with its printed mark, on the engine under test.

#include "FileModes.h"
#include "PlanCheck.h"
#include "Readme.h"
#include "ScriptedPrompter.h"
#include "Statements.h"
#include "TestDb.h"
#include "core/Session.h"
#include "platform/Paths.h"
#include "platform/Printing.h"
#include "platform/SettingsStore.h"
#include "production/Proofs.h"
#include "schema/Catalogue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using production::OrderKey;
using production::ProofChoice;
using production::ProofPrint;
using testsupport::TestDb;

namespace {

// The other keys in this file are mostly this one with one part changed, so a test shows which
// part made the difference. The single-digit day and month matter too: the file name must pad them
// to 05.03.
const OrderKey kOrder{QStringLiteral("S1"), QStringLiteral("2007"), QDate(2007, 3, 5), 125};

// A file that cannot be opened gives the same empty array as an empty file. Comparing the result
// with expected non-empty content therefore also proves that the file is there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// False when the file cannot be opened or fewer bytes are taken than given. It makes no folders,
// so the parent must already exist; callers create it first or rely on an earlier copy having done
// so.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// A PNG file of `size` pixels in one colour: what the proof printer must read by its content
// whatever the file is called.
QByteArray png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the encoded image reaches the caller without a
    // file. The format is named in the save call because a buffer has no file extension to take it
    // from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The page box of the first page of a PDF the printer wrote: "595 842" (A4 standing) or "842 595".
QString pageBox(const QString& pdf)
{
    // The PDF is searched as raw bytes rather than parsed. A missing file reads as empty, has no
    // /MediaBox and gives an empty string, which no expected page size equals.
    const QByteArray text = readAll(pdf);
    const qsizetype at = text.indexOf("/MediaBox");
    if (at < 0) return {};
    const qsizetype open = text.indexOf('[', at);
    const qsizetype close = text.indexOf(']', open);
    // The box is four numbers, left, bottom, right and top, and simplified() reduces uneven
    // spacing so that the split gives exactly four parts. With the lower corner at 0 0, the last
    // two are width and height; rounding turns A4's 595.28 by 841.89 points into "595 842".
    const QStringList numbers = QString::fromLatin1(text.mid(open + 1, close - open - 1)).simplified().split(' ');
    if (numbers.size() != 4) return {};
    return QString::number(qRound(numbers[2].toDouble())) + ' ' + QString::number(qRound(numbers[3].toDouble()));
}

int dotsPerMeter(double dpi)
{
    // An inch is 0.0254 m, and QImage keeps its resolution as whole dots per metre: 120 dpi
    // becomes 4724 and 60 dpi becomes 2362. The lost fraction is one reason the painted edges are
    // checked with some leeway.
    return qRound(dpi / 0.0254);
}

}  // namespace

// The tests share one temporary tree, root_: "disc" stands for the shop's folder, "surse" holds
// the files a user picks, and tiparit.pdf receives the print. The Disc setting, the test printers
// and the two printer names in Module1 are process-wide, so init() sets them afresh before each
// test and each data row. It does not delete tiparit.pdf, so tests that judge a fresh print remove
// it themselves.
class TstProofs : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    // Worked out anew on each call, so it follows the Disc setting in force at that moment. After
    // init() that is disc/CRM/Printuri under root_.
    QString printuri() const { return paths::crmFolder(QStringLiteral("Printuri")); }
    // Makes a file for the scripted open dialog to return and gives its full path. The folder is
    // made on each call because init() removes it between tests.
    QString source(const QString& name, const QByteArray& content)
    {
        const QString path = root_.filePath(QStringLiteral("surse/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, content);
        return path;
    }

private slots:
    void initTestCase()
    {
        // Must come before init() first writes a setting, so that the tests do not write into the
        // settings of the person running them.
        testsupport::isolateUserFolders();
        QVERIFY(root_.isValid());
    }

    void init()
    {
        // Every test starts from a shared tree with no proofs in it.
        settings::write(QStringLiteral("Disc"), root_.filePath(QStringLiteral("disc")));
        // The tree goes after Disc is set, and the setting stays pointed at a folder that no
        // longer exists. The first copy in a test therefore has to create the whole path, which
        // the folder checks rely on.
        QDir(root_.filePath(QStringLiteral("disc"))).removeRecursively();
        QDir(root_.filePath(QStringLiteral("surse"))).removeRecursively();
        // Two printers with different names, one for each orientation, and the portrait one as the
        // default. Tests that need the "no printer chosen" case clear the Module1 names, and the
        // next init() restores them.
        printing::setTestPrinters({QStringLiteral("Laser P"), QStringLiteral("Laser L")}, QStringLiteral("Laser P"));
        Module1::Imprimanta_portret = QStringLiteral("Laser P");
        Module1::Imprimanta_vedere = QStringLiteral("Laser L");
    }

    // Qt Test runs this after each test and data row, even when a check has failed, so the output
    // file and printers of one do not carry over to the next.
    void cleanup()
    {
        printing::setTestOutputFile(QString());
        printing::clearTestPrinters();
    }

    void proofNamesKeepTheOrderAndSeparateTheCompanies();
    void paintingPutsTheImageAtTheCornerAtItsSizeOrScaled_data();
    void paintingPutsTheImageAtTheCornerAtItsSizeOrScaled();
    void chosenProofIsCopiedOwnerOnlyAndReplacesTheEarlierWhole();
    void cancelledOrFailedChoiceLeavesTheEarlierProof();
    void twoCompaniesKeepTheirOwnProofOfOneNumberAndDate();
    void withNoOrderNothingIsAskedOrPrinted();
    void proofPrintsReadByItsContentOnThePrinterOfItsOrientation_data();
    void proofPrintsReadByItsContentOnThePrinterOfItsOrientation();
    void unreadableProofIsSaidAndNothingPrinted_data();
    void unreadableProofIsSaidAndNothingPrinted();
    void orderSheetMarksOnlyThatOrderAndOnlyWhenPrinted_data();
    void orderSheetMarksOnlyThatOrderAndOnlyWhenPrinted();
    void orderSheetMarkThatCannotBeWrittenIsSaid();
    void proofAttachedOnOneWorkstationPrintsOnAnother();
};

void TstProofs::proofNamesKeepTheOrderAndSeparateTheCompanies()
{
    QCOMPARE(production::proofFileName(kOrder), QStringLiteral("print_125_05.03.2007.jpg"));
    QCOMPARE(production::proofPath(kOrder), root_.filePath(QStringLiteral("disc/CRM/Printuri/S1/print_125_05.03.2007.jpg")));

    // Codes a careless file name would merge, or take out of the proofs' folder.
    const QStringList codes = {"S1", "s1 ", "A/B", "A_B", "A:B", "A B", "..", ".", "Ş1", "S_1", "S%1", "A\\B"};
    // A set of lower-cased folder names: two codes that end up in one folder leave it one entry
    // short. The twelve codes must give eleven entries.
    QSet<QString> folders;
    for (const QString& code : codes) {
        const QFileInfo folder(production::proofFolder(code));
        QVERIFY2(!folder.fileName().isEmpty(), qPrintable(code));
        // The parent must be the proofs' folder itself. A raw "A/B" would have Printuri/A as its
        // parent, and a raw ".." would climb out of Printuri.
        QCOMPARE(folder.absolutePath(), printuri());
        QVERIFY2(!folder.fileName().startsWith('.'), qPrintable(code));
        folders.insert(folder.fileName().toLower());  // distinct on a file system that ignores case, too
    }
    // "s1 " is the code "s1": codes are stored trimmed. The rest each have a folder of their own.
    QCOMPARE(folders.size(), codes.size() - 1);
}

void TstProofs::paintingPutsTheImageAtTheCornerAtItsSizeOrScaled_data()
{
    // A row gives the image's pixels and resolution, and the size in page dots it must cover. At
    // its own size that is pixels / image dpi * 120: 60 pixels at 60 dpi are one inch, so 120
    // dots.
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("imageDpi");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<QSize>("painted");  // on a page of 120 dots per inch

    // 1 x 0.5 inch at its own size.
    QTest::newRow("own size") << QSize(60, 30) << 60.0 << false << QSize(120, 60);
    // Five times the pixels of the row above at five times the resolution is the same inch by half
    // inch. Painting pixel for pixel would cover 300 by 150 dots and fail here.
    QTest::newRow("own size, fine image") << QSize(300, 150) << 300.0 << false << QSize(120, 60);
    // 21 cm at 120 dpi is 992 dots, whatever the image's proportions.
    QTest::newRow("scaled 4:3") << QSize(400, 300) << 72.0 << true << QSize(992, 992);
    // 21 / 2.54 * 120 = 992.1, so 4 by 3 pixels are stretched to the same square as 400 by 300.
    // Neither the pixel count nor the stated resolution may influence the scaled size.
    QTest::newRow("scaled tiny") << QSize(4, 3) << 300.0 << true << QSize(992, 992);
}

void TstProofs::paintingPutsTheImageAtTheCornerAtItsSizeOrScaled()
{
    QFETCH(QSize, pixels);
    QFETCH(double, imageDpi);
    QFETCH(bool, scaled);
    QFETCH(QSize, painted);

    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(dotsPerMeter(imageDpi));
    image.setDotsPerMeterY(dotsPerMeter(imageDpi));
    // At 1100 dots a side the page is larger than the biggest painted square, 992, so the dots
    // checked just beyond the image still lie on the page and can be read as white.
    QImage page(1100, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(dotsPerMeter(120));
    page.setDotsPerMeterY(dotsPerMeter(120));

    QVERIFY(production::paintProof(page, image, scaled));

    const auto red = [&](int x, int y) { return page.pixelColor(x, y) == QColor(Qt::red); };
    // The corner, and the last dot of the image (one dot's leeway for the rounding of its edge).
    QVERIFY(red(0, 0));
    // For an image of 120 by 60 dots, (118, 58) must be red while column 121 and row 61 must not
    // be. The dots in between are left unchecked, as rounding may put the edge on either side.
    QVERIFY(red(painted.width() - 2, painted.height() - 2));
    QVERIFY(!red(painted.width() + 1, 0));
    QVERIFY(!red(0, painted.height() + 1));
    QVERIFY(!red(painted.width() + 1, painted.height() + 1));
}

void TstProofs::chosenProofIsCopiedOwnerOnlyAndReplacesTheEarlierWhole()
{
    // Held to the end of the test: the modes 600 and 700 checked below must come from the copying
    // itself and not from a strict umask of whoever runs the tests.
    testsupport::OpenUmask openUmask;
    // Not an image at all, so the test also shows that choosing a proof copies bytes without
    // decoding them. Its length matters for the second copy: overwriting in place without
    // truncating would leave a tail of these bytes.
    const QByteArray first(200000, 'a');
    const QByteArray second = png(QSize(8, 6), Qt::blue);  // shorter than the first

    ScriptedPrompter prompter;
    // The prompter hands out these paths in order, one for each open dialog. Once the list is used
    // up, the next choice comes back as cancelled.
    prompter.openFiles = {source("schita.png", first), source("schita2.bmp", second)};
    const ProofChoice one = production::chooseProof(kOrder, nullptr);
    QCOMPARE(one.outcome, ProofChoice::Outcome::Copied);
    // The result names the file the user picked, not the stored copy, which has the order's own
    // name and .jpg whatever the picked file's extension.
    QCOMPARE(one.source, root_.filePath(QStringLiteral("surse/schita.png")));
    const QString proof = production::proofPath(kOrder);
    QCOMPARE(readAll(proof), first);
    QCOMPARE(testsupport::modeOf(proof), QStringLiteral("600"));
    // The folders the copy made are the owner's only too.
    QCOMPARE(testsupport::modeOf(QFileInfo(proof).absolutePath()), QStringLiteral("700"));
    QCOMPARE(testsupport::modeOf(printuri()), QStringLiteral("700"));

    // An earlier proof someone opened to everyone is replaced by one that is not.
    QFile::setPermissions(proof, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    const ProofChoice two = production::chooseProof(kOrder, nullptr);
    QCOMPARE(two.outcome, ProofChoice::Outcome::Copied);
    QCOMPARE(two.source, root_.filePath(QStringLiteral("surse/schita2.bmp")));
    QCOMPARE(readAll(proof), second);
    QCOMPARE(testsupport::modeOf(proof), QStringLiteral("600"));
    // Nothing left beside it.
    QCOMPARE(QDir(QFileInfo(proof).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{production::proofFileName(kOrder)});
    // One dialog for each of the two choices, and no message: replacing an earlier proof happens
    // without asking.
    QCOMPARE(prompter.openDialogs, 2);
    QVERIFY(prompter.shown.empty());
}

void TstProofs::cancelledOrFailedChoiceLeavesTheEarlierProof()
{
    ScriptedPrompter prompter;
    // Cancelled with no proof yet: nothing is made, not even the folder.
    QCOMPARE(production::chooseProof(kOrder, nullptr).outcome, ProofChoice::Outcome::Cancelled);
    // init() has removed the tree, so a Printuri folder here could only have been made by the
    // cancelled choice.
    QVERIFY(!QFileInfo::exists(printuri()));
    QVERIFY(prompter.shown.empty());

    const QByteArray earlier = png(QSize(5, 5), Qt::green);
    // One path for one copy. The choice after it finds the list empty and so plays the user who
    // cancels with a proof already in place.
    prompter.openFiles = {source("bun.png", earlier)};
    QCOMPARE(production::chooseProof(kOrder, nullptr).outcome, ProofChoice::Outcome::Copied);
    const QString proof = production::proofPath(kOrder);

    // Cancelled, a file that is gone, a folder: each leaves the earlier proof as it was.
    QCOMPARE(production::chooseProof(kOrder, nullptr).outcome, ProofChoice::Outcome::Cancelled);
    QVERIFY(prompter.shown.empty());
    // The first path was never created; the second exists, because source() made it, but is a
    // folder. Both must end in the same "cannot be read" message.
    prompter.openFiles = {root_.filePath(QStringLiteral("surse/disparut.png")), root_.filePath(QStringLiteral("surse"))};
    for (int i = 0; i < 2; ++i) {
        const ProofChoice c = production::chooseProof(kOrder, nullptr);
        QCOMPARE(c.outcome, ProofChoice::Outcome::Failed);
        QVERIFY(c.source.isEmpty());  // the design-file box keeps its text
        // The messages add up over the loop: one after the missing file, two after the folder. A
        // failure that spoke twice or stayed silent would break the count.
        QCOMPARE(prompter.shown.size(), size_t(i + 1));
        QVERIFY2(prompter.shown.back().text.contains(QStringLiteral("nu poate fi citit")),
                 qPrintable(prompter.shown.back().text));
        QCOMPARE(prompter.shown.back().icon, ui::Icon::Exclamation);
        QCOMPARE(readAll(proof), earlier);
    }

    // A company folder that cannot be made (a file stands in its place) is said too.
    const OrderKey other{QStringLiteral("S2"), kOrder.year, kOrder.date, kOrder.number};
    // This works because the copy for S1 above has already made Printuri; writeFile() creates no
    // parent folder. The file now occupies the path where S2's folder must go.
    QVERIFY(writeFile(production::proofFolder(other.company), "nu este un folder"));
    prompter.openFiles = {source("alt.png", earlier)};
    QCOMPARE(production::chooseProof(other, nullptr).outcome, ProofChoice::Outcome::Failed);
    // The picked file is readable this time, so the message has to name the folder that failed.
    QVERIFY2(prompter.shown.back().text.contains(production::proofFolder(other.company)),
             qPrintable(prompter.shown.back().text));
}

void TstProofs::twoCompaniesKeepTheirOwnProofOfOneNumberAndDate()
{
    ScriptedPrompter prompter;
    // Number and date are the same, so both proofs are called print_125_05.03.2007.jpg. What keeps
    // them apart is the company's folder, S1 or S2.
    const OrderKey other{QStringLiteral("S2"), kOrder.year, kOrder.date, kOrder.number};
    prompter.openFiles = {source("s1.png", "prima"), source("s2.png", "a doua")};
    QCOMPARE(production::chooseProof(kOrder, nullptr).outcome, ProofChoice::Outcome::Copied);
    QCOMPARE(production::chooseProof(other, nullptr).outcome, ProofChoice::Outcome::Copied);
    QCOMPARE(readAll(production::proofPath(kOrder)), QByteArray("prima"));
    QCOMPARE(readAll(production::proofPath(other)), QByteArray("a doua"));
}

void TstProofs::withNoOrderNothingIsAskedOrPrinted()
{
    ScriptedPrompter prompter;
    const QString pdf = root_.filePath(QStringLiteral("tiparit.pdf"));
    printing::setTestOutputFile(pdf);
    // Four ways of having no order: an empty key, a null date, the number 0 and a company of
    // blanks. In the last three the remaining parts are good, so one bad part must be enough to
    // refuse.
    const OrderKey none[] = {OrderKey{}, OrderKey{"S1", "2007", QDate(), 125}, OrderKey{"S1", "2007", kOrder.date, 0},
                             OrderKey{" ", "2007", kOrder.date, 125}};
    for (const OrderKey& key : none) {
        // Emptied for each key so that the count below belongs to this key alone: one message from
        // choosing and one from printing, hence the list of two equal texts.
        prompter.shown.clear();
        QCOMPARE(production::chooseProof(key, nullptr).outcome, ProofChoice::Outcome::NoOrder);
        QCOMPARE(production::printProof(key, true, true, nullptr), ProofPrint::NoOrder);
        QCOMPARE(prompter.texts(), QStringList(2, production::kSelectOrder));
        QCOMPARE(prompter.shown.front().icon, ui::Icon::Critical);
    }
    // The key is checked before the file dialog opens, so a user with no order selected is not
    // first made to pick a file.
    QCOMPARE(prompter.openDialogs, 0);
    QVERIFY(!QFileInfo::exists(pdf));
}

void TstProofs::proofPrintsReadByItsContentOnThePrinterOfItsOrientation_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<bool>("scaled");
    // A4 in points, 595 by 842 standing and turned round when lying. The expected page follows the
    // orientation alone; scaling changes the image, not the paper.
    QTest::addColumn<QString>("page");

    QTest::newRow("Portret, scaled") << true << true << "595 842";
    QTest::newRow("Portret, own size") << true << false << "595 842";
    QTest::newRow("Vedere, scaled") << false << true << "842 595";
    QTest::newRow("Vedere, own size") << false << false << "842 595";
}

void TstProofs::proofPrintsReadByItsContentOnThePrinterOfItsOrientation()
{
    QFETCH(bool, portrait);
    QFETCH(bool, scaled);
    QFETCH(QString, page);

    ScriptedPrompter prompter;
    // A PNG under the proof's .jpg name.
    QVERIFY(paths::makeOwnerOnlyFolder(production::proofFolder(kOrder.company)));
    // Written straight to the proof's path, without chooseProof(), so printing is tested on its
    // own. The reader cannot go by the extension, since the content is PNG and the name says .jpg.
    QVERIFY(writeFile(production::proofPath(kOrder), png(QSize(40, 30), Qt::darkCyan)));
    const QString pdf = root_.filePath(QStringLiteral("tiparit.pdf"));
    // The previous data row left its PDF here, and init() does not remove it. Without this a print
    // that wrote nothing would pass on the old page.
    QFile::remove(pdf);
    printing::setTestOutputFile(pdf);

    QCOMPARE(production::printProof(kOrder, portrait, scaled, nullptr), ProofPrint::Printed);
    QVERIFY(prompter.shown.empty());
    QCOMPARE(pageBox(pdf), page);
    // One page: the image, nothing more.
    QCOMPARE(readAll(pdf).count("/Type /Page\n") + readAll(pdf).count("/Type /Page\r"), 1);

    // With no printer of that orientation chosen the user is told and the proof still prints.
    Module1::Imprimanta_portret.clear();
    Module1::Imprimanta_vedere.clear();
    // Removed again so that the page box below is read from the second print, made with no printer
    // name set.
    QFile::remove(pdf);
    QCOMPARE(production::printProof(kOrder, portrait, scaled, nullptr), ProofPrint::Printed);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nu ati parcurs meniul Setari/Alegere imprimanta la instalare!")});
    QCOMPARE(pageBox(pdf), page);
}

void TstProofs::unreadableProofIsSaidAndNothingPrinted_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no proof file

    // The three ways a proof can be unreadable must look alike to the caller: Failed, one message
    // that names the proof's path, and no PDF.
    QTest::newRow("no proof") << QByteArray();
    QTest::newRow("not an image") << QByteArray("nu este o imagine");
    // The first 60 bytes cover the PNG signature and its header chunk, 33 bytes together, but
    // break off before the end of the image. The file is thus recognisable as a PNG and fails
    // later than plain text does.
    QTest::newRow("cut short") << png(QSize(50, 50), Qt::red).left(60);
}

void TstProofs::unreadableProofIsSaidAndNothingPrinted()
{
    QFETCH(QByteArray, content);

    ScriptedPrompter prompter;
    if (!content.isEmpty()) {
        QVERIFY(paths::makeOwnerOnlyFolder(production::proofFolder(kOrder.company)));
        QVERIFY(writeFile(production::proofPath(kOrder), content));
    }
    const QString pdf = root_.filePath(QStringLiteral("tiparit.pdf"));
    // The check that no PDF exists means something only if one from an earlier print is gone
    // first.
    QFile::remove(pdf);
    printing::setTestOutputFile(pdf);

    QCOMPARE(production::printProof(kOrder, true, true, nullptr), ProofPrint::Failed);
    QCOMPARE(prompter.shown.size(), size_t(1));
    QVERIFY2(prompter.shown.front().text.startsWith(QStringLiteral("Eroare:")), qPrintable(prompter.shown.front().text));
    QVERIFY2(prompter.shown.front().text.contains(production::proofPath(kOrder)), qPrintable(prompter.shown.front().text));
    QCOMPARE(prompter.shown.front().icon, ui::Icon::Exclamation);
    QVERIFY(!QFileInfo::exists(pdf));
}

namespace {

// Orders 125 of 5 March 2007 in S1 and S2, 125 of 6 March and 126 of 5 March in S1, 125 of
// 5 March in S1's year 2006: each has its second row, none marked printed.
const QList<OrderKey> kNeighbours = {
    {"S2", "2007", QDate(2007, 3, 5), 125},
    {"S1", "2007", QDate(2007, 3, 6), 125},
    {"S1", "2007", QDate(2007, 3, 5), 126},
    {"S1", "2006", QDate(2007, 3, 5), 125},
};

// Inserts the smallest row the table accepts. Columns with a default are left out, so the unmarked
// "N" the tests read later comes from the database and not from here. A failed insert is recorded
// by QVERIFY2, which leaves this helper but not the calling test.
void putSupplement(TestDb& t, const OrderKey& k)
{
    QStringList names = {"societate", "ex_fin", "data_com", "nr_com"};
    QVariantList values = {k.company, k.year, k.date, k.number};
    for (const db::ColumnDef& c : schema::table(QStringLiteral("Comenzi_supliment"))->columns) {
        // Skipped are columns that may be null, those with a default and the four key columns
        // already listed. What remains must be given a value or the insert would be refused: an
        // empty text or 0, by the column's type.
        if (!c.notNull || c.defaultValue.isValid() || names.contains(c.name)) continue;
        names << c.name;
        values << (c.type == db::ColType::Text ? QVariant(QString()) : QVariant(0));
    }
    QSqlQuery q(t.fixture());
    // `names` and `values` grow together, so there are as many question marks as columns, and the
    // values are bound by position in that same order.
    q.prepare(QStringLiteral("INSERT INTO Comenzi_supliment (%1) VALUES (%2)")
                  .arg(names.join(", "), QStringList(names.size(), "?").join(", ")));
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// "(none)" tells a missing row from a row whose mark is blank. The text is trimmed, so padding in
// the column does not matter to the comparison.
QString printedMark(TestDb& t, const OrderKey& k)
{
    db::Query q(t.fixture(), "SELECT tiparit FROM Comenzi_supliment WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?");
    q.exec({k.company, k.year, k.date, k.number});
    return q.next() ? q.text(0).trimmed() : QStringLiteral("(none)");
}

}  // namespace

void TstProofs::orderSheetMarksOnlyThatOrderAndOnlyWhenPrinted_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<int>("outcome");  // what the report gives back
    QTest::addColumn<bool>("marked");

    // Of the five outcomes this one alone sets the mark. A preview also succeeds, but puts nothing
    // on paper, so it must leave the order unmarked.
    QTest::newRow("printed") << false << int(report::Outcome::Printed) << true;
    QTest::newRow("print dialog cancelled") << false << int(report::Outcome::Cancelled) << false;
    QTest::newRow("refused") << false << int(report::Outcome::Refused) << false;
    QTest::newRow("failed") << false << int(report::Outcome::Failed) << false;
    QTest::newRow("Ecran") << true << int(report::Outcome::Previewed) << false;
}

void TstProofs::orderSheetMarksOnlyThatOrderAndOnlyWhenPrinted()
{
    QFETCH(bool, onScreen);
    QFETCH(int, outcome);
    QFETCH(bool, marked);

    TestDb t;
    t.openSessionAsAdmin();
    putSupplement(t, kOrder);
    for (const OrderKey& k : kNeighbours) putSupplement(t, k);

    QList<report::Request> sent;
    // The handler takes the place of real printing: it records the request and answers with the
    // row's outcome. It refers to local variables, so it must not outlive this test.
    const report::Handler previous = report::setHandler([&](const report::Request& r, QWidget*) {
        sent << r;
        return report::Result{report::Outcome(outcome), {}};
    });
    // Created after the rows are inserted, so the inserts are not counted among the statements of
    // printing the sheet.
    testsupport::Statements statements;
    const production::OrderSheet sheet = production::printOrderSheet(kOrder, onScreen, nullptr);
    // Put back straight after the call and before the checks, because a failing check returns from
    // the test at once and would leave the handler pointing at dead variables.
    report::setHandler(previous);
    // The mark is one statement, served by the order's key.
    QCOMPARE(statements.seen.size(), size_t(marked ? 1 : 0));
    for (const auto& [sql, values] : statements.seen) {
        // The recorded statement is checked with the values it ran with. A plan that reports
        // problems or reads a whole year fails, even though the mark itself would come out right.
        const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
        QVERIFY2(check.problems.isEmpty() && check.wholeYears.isEmpty(),
                 qPrintable(sql + '\n' + check.problems.join('\n') + '\n' + check.plan));
    }

    QCOMPARE(sent.size(), 1);
    // get_if gives null when the request is of another type, so the check that follows has to come
    // before its fields are read.
    const auto* request = sent.front().get_if<reports::FrontSheet>();
    QVERIFY(request);
    QCOMPARE(request->kind, reports::FrontSheet::Kind::Production);
    // The extra parentheses are needed: the macro would otherwise take the commas inside the
    // braces as separators between its own arguments.
    QCOMPARE((OrderKey{request->company, request->year, request->date, request->number}), kOrder);
    QCOMPARE(request->to.output, onScreen ? report::Output::Preview : report::Output::Print);

    QCOMPARE(int(sheet.report.outcome), outcome);
    QCOMPARE(sheet.marked, marked);
    QCOMPARE(printedMark(t, kOrder), marked ? QStringLiteral("D") : QStringLiteral("N"));
    // Each neighbour differs from kOrder in one part of the key, so an update that forgot one part
    // would mark one of them. Leaving out ex_fin, for example, would also mark the order of 2006.
    for (const OrderKey& k : kNeighbours) QCOMPARE(printedMark(t, k), QStringLiteral("N"));
}

void TstProofs::orderSheetMarkThatCannotBeWrittenIsSaid()
{
    TestDb t;
    t.openSessionAsAdmin();
    ScriptedPrompter prompter;
    const report::Handler previous =
        report::setHandler([](const report::Request&, QWidget*) { return report::Result{report::Outcome::Printed, {}}; });

    // An order with no second row (not in the production queue): printed, nothing to mark, none made.
    production::OrderSheet sheet = production::printOrderSheet(kOrder, false, nullptr);
    QCOMPARE(sheet.report.outcome, report::Outcome::Printed);
    QVERIFY(!sheet.marked);
    // The missing row must stay missing: marking updates an existing row and does not insert one.
    QCOMPARE(printedMark(t, kOrder), QStringLiteral("(none)"));
    QVERIFY(prompter.shown.empty());

    // A table that cannot be written to: the common error box.
    putSupplement(t, kOrder);
    // The row is put in first and the table dropped after, so what fails is the statement itself
    // and not the search for a row, which the part above showed to pass in silence.
    db::execDirect(t.fixture(), "DROP TABLE Comenzi_supliment");
    sheet = production::printOrderSheet(kOrder, false, nullptr);
    report::setHandler(previous);
    // The paper is already out when the mark fails, so the report still counts as printed, and the
    // lost mark shows in `marked` and in the message.
    QCOMPARE(sheet.report.outcome, report::Outcome::Printed);
    QVERIFY(!sheet.marked);
    QCOMPARE(prompter.shown.size(), size_t(1));
    QVERIFY(prompter.shown.front().text.startsWith(QStringLiteral("Eroare:")));
}

// Two workstations of the shop, each pointed at the shop's folder (a share mounted on both) by the
// README's command as a user pastes it, with no password of any kind at hand: the proof one of
// them attaches prints on the other.
void TstProofs::proofAttachedOnOneWorkstationPrintsOnAnother()
{
    const QStringList commands = testsupport::readmeExample(QStringLiteral(KAVRO_SOURCE_DIR "/README.md"), "--disc");
    QVERIFY2(commands.size() == 1, qPrintable("README.md gives no single --disc command: " + commands.join('\n')));
    const QString share = root_.filePath(QStringLiteral("partajat"));
    QVERIFY(QDir().mkpath(share));
    QString command = commands.front();
    // The lookahead and the lookbehind match the surroundings without consuming them, so the space
    // after the program and "--disc " stay as the README has them. Only the program's path and the
    // folder are exchanged.
    command.replace(QRegularExpression(QStringLiteral("^\\S*semtravo(?= )")), QStringLiteral(SEMTRAVO_PROGRAM))
        .replace(QRegularExpression(QStringLiteral("(?<=--disc )\\S+")), share);
    // Had either pattern found nothing, the command would still hold the README's own program or
    // folder. This stops the test before such a command is run.
    QVERIFY2(command.startsWith(QStringLiteral(SEMTRAVO_PROGRAM " --disc ") + share), qPrintable(command));

    // Each workstation's own settings; neither has seen the installer.
    const auto configOf = [&](int station) { return root_.filePath(QStringLiteral("statia%1/config").arg(station)); };
    for (int station : {1, 2}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed so that the command must work with no password in its environment and no display
        // to open a window on, whatever the machine running the tests has set.
        for (const char* name : {"KAVRO_ADMIN_PASSWORD", "KAVRO_CREATOR_PASSWORD", "KAVRO_TEST_PG", "PGPASSWORD",
                                 "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        // A separate configuration folder for each station, so what the command stores for one
        // cannot be seen by the other. The share is all they have in common.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configOf(station));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root_.filePath(QStringLiteral("statia%1/data").arg(station)));
        QProcess shell;
        shell.setProcessEnvironment(env);
        // Run through a shell so that the line is split and read as it would be when pasted into a
        // terminal.
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        shell.closeWriteChannel();  // nothing is typed: no password is asked
        QVERIFY(shell.waitForFinished(60000));
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0,
                 shell.readAllStandardError().constData());
    }
    // Read before workOn() first redirects the settings, as it is the value to go back to. The
    // guard below restores it even when a check returns early, so later tests find their own
    // settings.
    const QString ownConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const auto restore = qScopeGuard(
        [&] { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ownConfig); });
    // Points QSettings at the folder the command was given as XDG_CONFIG_HOME. From then on the
    // Disc setting is the one the command wrote for that station, in place of the one from init().
    const auto workOn = [&](int station) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configOf(station));
    };

    ScriptedPrompter prompter;
    workOn(1);
    const QByteArray image = png(QSize(30, 40), Qt::darkGreen);
    prompter.openFiles = {source("schita.png", image)};
    QCOMPARE(production::chooseProof(kOrder, nullptr).outcome, ProofChoice::Outcome::Copied);
    // The path is spelled out from the share instead of asking proofPath(), which would follow the
    // same setting and agree with itself even if the command had stored the wrong folder.
    QCOMPARE(readAll(share + QStringLiteral("/CRM/Printuri/S1/") + production::proofFileName(kOrder)), image);

    // From here the proof can be found only through the second station's own setting, which its
    // run of the command pointed at the same share.
    workOn(2);
    const QString pdf = root_.filePath(QStringLiteral("tiparit.pdf"));
    QFile::remove(pdf);
    printing::setTestOutputFile(pdf);
    QCOMPARE(production::printProof(kOrder, true, false, nullptr), ProofPrint::Printed);
    // No message at all is expected: init() has set the printer names, and the proof must be
    // readable where the first station put it.
    QVERIFY2(prompter.shown.empty(), qPrintable(prompter.texts().join('|')));
    QCOMPARE(pageBox(pdf), QStringLiteral("595 842"));
}

QTEST_MAIN(TstProofs)
#include "tst_proofs.moc"
