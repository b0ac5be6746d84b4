// The report preview worked as a user: it shows the first page of a long report at once, lays
// out the rest while it stays open, paints only the pages in sight, goes where the keys and the
// page number box say, zooms as its tool bar says, and still prints and saves the whole report.

#include "ScriptedPrompter.h"
#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Printing.h"
#include "reports/Output.h"
#include "reports/PreviewDialog.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <limits>

using reports::PreviewDialog;

namespace {

// A report of `total` pages that takes its time over each page and says what it was asked; with
// `failAt`, its rows cannot be read past that many pages.
class SlowPages : public report::Pages {
public:
    // The defaults give one millisecond per page and no failure: laid_ counts up from 0, so it
    // never equals a failAt_ of -1.
    explicit SlowPages(int total, int failAt = -1, int msPerPage = 1) : total_(total), failAt_(failAt), ms_(msPerPage)
    {
        info_.caption = QStringLiteral("Raport lung");
        info_.pageSize = QSize(report::kA4Width, report::kA4Height);
    }

    const report::DocumentInfo& info() const override { return info_; }
    // The argument is a target for the total, not a number of further pages: asked for 25 with 20
    // laid out, it adds five. A target past the end stops at total_, and one already reached adds
    // nothing.
    void layOutUntil(int count) override
    {
        // Both vectors get one entry per call before any page is laid out, so the same index pairs
        // a target with the count it started from, even when the call then throws.
        laidOutWhenAsked.push_back(laid_);
        asked.push_back(count);
        const int until = std::min(count, total_);
        for (; laid_ < until; ++laid_) {
            // The throw comes before laid_ moves on, so the pages already counted stay readable:
            // with failAt_ 50, count() stays at 50, finished() stays false, and a further request
            // throws again.
            if (laid_ == failAt_) throw db::DbError(db::ErrorKind::Other, QStringLiteral("11"), QStringLiteral("Disc corupt"));
            QThread::msleep(ms_);
        }
    }
    bool finished() const override { return laid_ == total_; }
    int count() const override { return laid_; }
    report::Page page(int index) const override
    {
        // A view that asks for a page not yet laid out ends the whole test run here, so each test
        // also checks that bound without saying so.
        if (index < 0 || index >= laid_) qFatal("page %d asked of %d laid out", index, laid_);
        // Recorded from a const method, hence the mutable vector. The flag is taken at the moment
        // of painting, which lets a test tell a page painted without the total from the same page
        // painted again with it.
        painted.push_back({index, finished()});
        report::Page p;
        report::TextItem t;
        t.rect = QRect(1000, 1000, 6000, 300);
        t.text = QStringLiteral("Pagina %1 din %2").arg(index + 1).arg(finished() ? QString::number(total_) : QString());
        p.texts.push_back(t);
        return p;
    }

    struct Asked {
        int index;
        bool finished;  // so "%P" was filled
    };
    std::vector<int> asked;
    std::vector<int> laidOutWhenAsked;
    mutable std::vector<Asked> painted;

private:
    report::DocumentInfo info_;
    int total_;
    int failAt_;
    int laid_ = 0;
    unsigned long ms_;
};

// Waits for what the test expects; the checks after it say what did not come.
template <typename Condition>
void waitFor(Condition done, int ms = 5000)
{
    // qWaitFor runs the event loop, so the dialog goes on paging while the test waits. Running out
    // of time only warns, because the modal handlers return an int and the QTest macros leave with
    // a bare return; the facts are checked after preview() comes back.
    if (!QTest::qWaitFor(done, ms)) qWarning("waited %d ms in vain", ms);
}

QString countShown(QDialog& d)
{
    return d.findChild<QLabel*>(QStringLiteral("NumarPagini"))->text();
}

// The dialog in front, its focus where it put it, and what it shows painted.
PreviewDialog& active(QDialog& d)
{
    // Key presses go to the application's focus widget, and there is none without an active
    // window, so a handler calls this before key(). The short wait lets pending paints reach the
    // page log before it is read.
    QApplication::setActiveWindow(&d);
    if (!QTest::qWaitForWindowActive(&d)) qWarning("the preview did not become active");
    QTest::qWait(10);
    return *qobject_cast<PreviewDialog*>(&d);
}

void key(int k)
{
    // The events are processed at once so that the scrolling and painting a key causes are in the
    // log when the caller reads it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    QApplication::processEvents();
}

// Pages the view asked since `from`.
std::vector<int> paintedSince(const SlowPages& pages, size_t from)
{
    // `from` is the log's size noted earlier by the caller. The indexes returned start at 0, while
    // currentPage() and the page box start at 1.
    std::vector<int> out;
    for (size_t i = from; i < pages.painted.size(); ++i) out.push_back(pages.painted[i].index);
    return out;
}

}  // namespace

class TstPreview : public QObject {
    Q_OBJECT
private slots:
    void showsTheFirstPageAtOnceAndPagesOnWhileOpen();
    void pagingStopsWithTheWindow();
    void onlyPagesInSightAreAsked();
    void keysAndThePageBoxMoveBetweenPages();
    void zoomFromTheToolBar();
    void aReadErrorIsShownOnceAndLeavesThePagesLaidOut();
    void printAndPdfLayOutTheRestFirst();
};

void TstPreview::showsTheFirstPageAtOnceAndPagesOnWhileOpen()
{
    // At a millisecond or more a page, 300 pages take long enough for a count to be read midway.
    SlowPages pages(300);
    ScriptedPrompter prompter;
    int laidOutAtShow = -1;
    QStringList counts;
    bool focusOnPages = false;
    prompter.modalHandlers.push_back([&](QDialog& d) {
        // Read before active() runs the event loop, which would let further pages in and hide how
        // many the window opened with.
        laidOutAtShow = pages.count();
        counts << countShown(d);
        PreviewDialog& preview = active(d);
        focusOnPages = QApplication::focusWidget() == d.findChild<QAbstractScrollArea*>(QStringLiteral("Pagini"));
        // Just past 20 of 300 pages, the second count must lie strictly between the first and the
        // last.
        waitFor([&] { return pages.count() > 20; });
        counts << countShown(d);
        waitFor([&] { return pages.finished(); }, 20000);
        // Time for the view to paint the first page again with the total, which the last checks
        // look for.
        QTest::qWait(20);
        counts << countShown(d);
        // An extra entry here breaks the check that there are exactly three counts, so a dialog
        // that still pages after the end fails the test.
        if (preview.paging()) counts << QStringLiteral("still paging");
        return int(QDialog::Rejected);
    });
    QCOMPARE(reports::preview(pages, nullptr).outcome, report::Outcome::Previewed);
    QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
    // One page before the window showed, then a few at a time.
    QCOMPARE(laidOutAtShow, 1);
    QCOMPARE(pages.asked.front(), 1);
    // Each target is compared with what was laid out when it was asked. The limit holds for the
    // first request too, which starts from no pages.
    for (size_t i = 0; i < pages.asked.size(); ++i)
        QVERIFY2(pages.asked[i] - pages.laidOutWhenAsked[i] <= PreviewDialog::kPagesPerAsk,
                 qPrintable(QStringLiteral("asked %1 with %2 laid out").arg(pages.asked[i]).arg(pages.laidOutWhenAsked[i])));
    QVERIFY(focusOnPages);
    // The count grows as pages come.
    QCOMPARE(counts.size(), 3);
    QCOMPARE(counts[0], QStringLiteral("/ 1"));
    QVERIFY2(counts[1] != counts[0] && counts[1] != QStringLiteral("/ 300"), qPrintable(counts[1]));
    QCOMPARE(counts[2], QStringLiteral("/ 300"));
    // The first page was painted before the count of pages was known, and again once it was.
    QVERIFY(!pages.painted.empty());
    QCOMPARE(pages.painted.front().index, 0);
    QVERIFY(!pages.painted.front().finished);
    QCOMPARE(pages.painted.back().index, 0);
    QVERIFY(pages.painted.back().finished);
}

void TstPreview::pagingStopsWithTheWindow()
{
    // Laying out 5000 pages would take five seconds at least, so the window surely closes midway.
    SlowPages pages(5000);
    ScriptedPrompter prompter;
    bool closed = false;
    size_t askedAtClose = 0, askedLater = 0;
    prompter.modalHandlers.push_back([&](QDialog& d) {
        active(d);
        waitFor([&] { return pages.count() > 8; });
        key(Qt::Key_Escape);
        closed = !d.isVisible() && d.result() == QDialog::Rejected;
        // Both counts are taken inside the handler, while the dialog object still exists. Paging
        // must therefore end because the window closed, not because the dialog was destroyed.
        askedAtClose = pages.asked.size();
        QTest::qWait(50);
        askedLater = pages.asked.size();
        return d.result();
    });
    QCOMPARE(reports::preview(pages, nullptr).outcome, report::Outcome::Previewed);
    QVERIFY(closed);
    QCOMPARE(askedLater, askedAtClose);
    QVERIFY(pages.count() < 200);
}

void TstPreview::onlyPagesInSightAreAsked()
{
    constexpr int kPages = 60;
    SlowPages pages(kPages, -1, 0);
    ScriptedPrompter prompter;
    QStringList faults;
    size_t whileScrolling = 0;
    int lastShown = 0;
    prompter.modalHandlers.push_back([&](QDialog& d) {
        PreviewDialog& preview = active(d);
        waitFor([&] { return pages.finished(); });
        QTest::qWait(10);
        // Straight to the end: the last page, nothing between.
        size_t from = pages.painted.size();
        key(Qt::Key_End);
        // The last three pages may be painted, indexes 57 to 59, since more than one can be in
        // sight at the end. Anything lower means the view painted pages it jumped over.
        for (int i : paintedSince(pages, from))
            if (i < kPages - 3) faults << QStringLiteral("page %1 asked going to the end").arg(i + 1);
        // Back to the top and down to the end by small steps, as with the wheel: each page asked
        // while it is in sight, and once.
        key(Qt::Key_Home);
        // Noted after Home, so that the painting Home itself causes is not counted as scrolling.
        from = pages.painted.size();
        std::vector<int> seen(kPages, 0);
        // The bound on steps ends the loop if the current page stops advancing; lastShown then
        // fails the test instead of hanging it.
        for (int step = 0; step < 20000 && preview.currentPage() < kPages; ++step) {
            const size_t before = pages.painted.size();
            key(Qt::Key_Down);
            for (int i : paintedSince(pages, before)) {
                ++seen[size_t(i)];
                // The index is raised by one to match currentPage(): index 4 is page 5, allowed
                // while page 4, 5 or 6 is current and a fault while page 3 is.
                if (std::abs(i + 1 - preview.currentPage()) > 1)
                    faults << QStringLiteral("page %1 asked with page %2 in sight").arg(i + 1).arg(preview.currentPage());
            }
        }
        whileScrolling = pages.painted.size() - from;
        lastShown = preview.currentPage();
        // Starts at the second page, because the first was already in sight when counting began.
        for (int i = 1; i < kPages; ++i)
            if (seen[size_t(i)] != 1) faults << QStringLiteral("page %1 asked %2 times").arg(i + 1).arg(seen[size_t(i)]);
        return int(QDialog::Rejected);
    });
    reports::preview(pages, nullptr);
    QCOMPARE(lastShown, kPages);
    QCOMPARE(faults, QStringList());
    // Pages 2 to 60 make 59 paints when each is asked once, so the limit of 61 leaves at most two
    // for the first page.
    QVERIFY2(whileScrolling <= size_t(kPages) + 1, qPrintable(QString::number(whileScrolling)));
}

void TstPreview::keysAndThePageBoxMoveBetweenPages()
{
    SlowPages pages(400);
    ScriptedPrompter prompter;
    QList<int> shown;
    QStringList boxes;
    bool laidOutAhead = false;
    bool painted350 = false;
    prompter.modalHandlers.push_back([&](QDialog& d) {
        PreviewDialog& preview = active(d);
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("NumarPagina"));
        const auto at = [&] {
            shown << preview.currentPage();
            boxes << box->text();
        };
        // With 40 pages laid out, typing 37 goes to a page that is surely there.
        waitFor([&] { return pages.count() >= 40; });
        // The last PageUp is pressed on page 1 and must stay there, which is why the expected list
        // has 1 twice.
        for (int k : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageUp}) {
            key(k);
            at();
        }
        // A page number typed and Enter, one laid out already and one not yet, which is then
        // laid out and painted.
        size_t from = 0;
        for (const char* typed : {"37", "350"}) {
            // Noted again for each number, so after the loop it marks the log just before 350 was
            // typed.
            from = pages.painted.size();
            QTest::mouseClick(box, Qt::LeftButton);
            // Selecting everything first makes the typed digits replace the number in the box
            // instead of joining it.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QLatin1String(typed));
            QTest::keyClick(box, Qt::Key_Return);
            QTest::qWait(10);
            at();
        }
        laidOutAhead = pages.count() >= 350;
        const std::vector<int> asked = paintedSince(pages, from);
        // Page 350 has index 349 in the log.
        painted350 = std::find(asked.begin(), asked.end(), 349) != asked.end();
        return int(QDialog::Rejected);
    });
    reports::preview(pages, nullptr);
    QCOMPARE(shown, (QList<int>{2, 3, 2, 1, 1, 37, 350}));
    QCOMPARE(boxes, (QStringList{"2", "3", "2", "1", "1", "37", "350"}));
    QVERIFY(laidOutAhead);
    QVERIFY(painted350);
}

void TstPreview::zoomFromTheToolBar()
{
    SlowPages pages(3, -1, 0);
    ScriptedPrompter prompter;
    QStringList seen;
    prompter.modalHandlers.push_back([&](QDialog& d) {
        PreviewDialog& preview = active(d);
        auto* zoomBox = d.findChild<QComboBox*>(QStringLiteral("ProcentAfisare"));
        auto* pagesView = d.findChild<QAbstractScrollArea*>(QStringLiteral("Pagini"));
        const auto say = [&](const QString& what) {
            // Indexed by the numeric value of the zoom mode, so the names must stand in the order
            // of the enum: width, whole page, percent.
            const char* modes[] = {"latime", "pagina", "procent"};
            seen << QStringLiteral("%1: %2 %3").arg(what, QLatin1String(modes[int(preview.zoomMode())]), zoomBox->currentText());
        };
        // Kept as the measure for later steps. In pixels the page must be as wide as the viewport
        // less 24, give or take one: a viewport of 824 needs a page of 800.
        const double fitted = preview.zoom();
        // Fitted to the width: the page and its margins fill the window across.
        if (std::abs(fitted * pagesView->viewport()->logicalDpiX() * report::kA4Width / 1440.0 -
                     (pagesView->viewport()->width() - 24)) > 1)
            seen << QStringLiteral("not as wide as the window");
        QTest::mouseClick(zoomBox->lineEdit(), Qt::LeftButton);
        QTest::keyClick(zoomBox->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        // Typed without a percent sign; the box is expected to show "20%" once Enter takes the
        // number.
        QTest::keyClicks(zoomBox->lineEdit(), QStringLiteral("20"));
        QTest::keyClick(zoomBox->lineEdit(), Qt::Key_Return);
        say(QStringLiteral("20 typed"));
        d.findChild<QAction*>(QStringLiteral("Micsorare"))->trigger();
        say(QStringLiteral("Micsorare"));
        d.findChild<QAction*>(QStringLiteral("PaginaIntreaga"))->trigger();
        // This and the other size checks add an entry only when they fail, so exactly three
        // entries at the end mean that all of them held.
        if (preview.zoom() >= fitted) seen << QStringLiteral("the whole page no smaller than its width");
        d.findChild<QAction*>(QStringLiteral("PeLatime"))->trigger();
        if (std::abs(preview.zoom() - fitted) > 1e-9) seen << QStringLiteral("width fitted again differs");
        say(QStringLiteral("PeLatime"));
        return int(QDialog::Rejected);
    });
    reports::preview(pages, nullptr);
    QCOMPARE(seen.mid(0, 2), (QStringList{"20 typed: procent 20%", "Micsorare: procent 16%"}));
    QCOMPARE(seen.size(), 3);
    // Only the start is compared, because the percentage that fits the width depends on the window
    // and the screen's resolution.
    QVERIFY2(seen[2].startsWith("PeLatime: latime "), qPrintable(seen[2]));
}

void TstPreview::aReadErrorIsShownOnceAndLeavesThePagesLaidOut()
{
    {  // Not even the first page: told, and no window.
        // Failing at index 0 leaves no page at all to show.
        SlowPages pages(10, 0);
        ScriptedPrompter prompter;
        QCOMPARE(reports::preview(pages, nullptr).outcome, report::Outcome::Failed);
        QVERIFY(prompter.modals.isEmpty());
        QCOMPARE(prompter.texts(), QStringList{"Eroare:11  Disc corupt"});
    }
    // Here 50 pages come before the error, so the window is already open when it strikes.
    SlowPages pages(400, 50);
    ScriptedPrompter prompter;
    int lastPage = 0;
    size_t askedAtError = 0, askedAfter = 0;
    QString count;
    bool printable = true;
    prompter.modalHandlers.push_back([&](QDialog& d) {
        PreviewDialog& preview = active(d);
        waitFor([&] { return !preview.paging(); });
        askedAtError = pages.asked.size();
        // Time for a stray request after the error. The two counts of requests must be equal, or
        // the dialog would ask again and show the message again.
        QTest::qWait(30);
        // The pages laid out stay to be read; the end is the last of them, asked of nobody.
        key(Qt::Key_End);
        QTest::qWait(10);
        askedAfter = pages.asked.size();
        lastPage = pages.painted.empty() ? 0 : pages.painted.back().index + 1;
        count = countShown(d);
        // One enabled action is enough to fail: a report that cannot be read to its end must be
        // neither printed nor saved.
        printable = d.findChild<QAction*>(QStringLiteral("Imprimare"))->isEnabled() ||
                    d.findChild<QAction*>(QStringLiteral("SalvarePdf"))->isEnabled();
        return int(QDialog::Rejected);
    });
    QCOMPARE(reports::preview(pages, nullptr).outcome, report::Outcome::Previewed);
    QCOMPARE(prompter.texts(), QStringList{"Eroare:11  Disc corupt"});
    QCOMPARE(prompter.shown.front().icon, ui::Icon::Exclamation);
    QCOMPARE(askedAfter, askedAtError);
    QCOMPARE(count, QStringLiteral("/ 50"));
    QCOMPARE(lastPage, 50);
    QVERIFY(!printable);
}

void TstPreview::printAndPdfLayOutTheRestFirst()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("raport.pdf");
    // Counts page objects in the raw PDF. The character after "/Page" must not be "s", so the
    // "/Type /Pages" tree nodes are left out. Latin-1 maps each byte to one character, so binary
    // parts do no harm, and -1 means the file could not be opened.
    const auto pdfPages = [](const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };
    // True when each page painted from that point on knew the total. It is also true when nothing
    // was painted, so the page count of the file is checked beside it.
    const auto filled = [](const SlowPages& pages, size_t from) {
        return std::all_of(pages.painted.begin() + long(from), pages.painted.end(),
                           [](const SlowPages::Asked& a) { return a.finished; });
    };
    {  // "Salvare PDF" while pages are still coming: every page, each with the count of pages.
        // At 3 ms a page the 60 pages need at least 180 ms, well beyond the short wait in
        // active(), so the PDF is normally asked for while paging goes on.
        SlowPages pages(60, -1, 3);
        ScriptedPrompter prompter;
        prompter.saveFiles.push_back(file);
        size_t from = 0;
        QString count;
        prompter.modalHandlers.push_back([&](QDialog& d) {
            active(d);
            from = pages.painted.size();
            if (pages.finished()) qWarning("paging ended before the PDF was asked");
            d.findChild<QAction*>(QStringLiteral("SalvarePdf"))->trigger();
            count = countShown(d);
            return int(QDialog::Rejected);
        });
        QCOMPARE(reports::preview(pages, nullptr).outcome, report::Outcome::Previewed);
        QCOMPARE(pdfPages(file), 60);
        QVERIFY(filled(pages, from));
        QCOMPARE(count, QStringLiteral("/ 60"));
        QCOMPARE(prompter.texts(), QStringList{"Fisierul PDF a fost scris in " + QDir::toNativeSeparators(file)});
        // Removed so that the printing case below, which writes to the same path, cannot count the
        // pages of this PDF.
        QFile::remove(file);
    }
    {  // "Imprimare": the print dialog, the whole report printed, and the preview closes.
        printing::setTestPrinters({"Test"}, "Test");
        Module1::Imprimanta_portret = QStringLiteral("Test");
        printing::setTestOutputFile(file);
        SlowPages pages(40, -1, 3);
        ScriptedPrompter prompter;
        size_t from = 0;
        int result = -1;
        // Two handlers are queued: this one for the preview and the next for the print dialog,
        // which opens inside the trigger() call below.
        prompter.modalHandlers.push_back([&](QDialog& d) {
            active(d);
            from = pages.painted.size();
            d.findChild<QAction*>(QStringLiteral("Imprimare"))->trigger();
            result = d.result();
            return result;
        });
        prompter.modalHandlers.push_back([](QDialog& d) {
            d.accept();
            return int(QDialog::Accepted);
        });
        QCOMPARE(reports::preview(pages, nullptr).outcome, report::Outcome::Previewed);
        // The test printer, its output file and the session's printer name are global, so they are
        // put back before the remaining checks, any of which returns at once when it fails.
        printing::setTestOutputFile({});
        printing::clearTestPrinters();
        Module1::Imprimanta_portret.clear();
        QCOMPARE(prompter.modals, (QStringList{"Previzualizare", "DialogImprimare"}));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(pdfPages(file), 40);
        QVERIFY(filled(pages, from));
    }
}

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
