// The engine's paging, counts and sums, and the print settings a run takes, with no database.

#include "FileModes.h"
#include "reportengine/BandEngine.h"
#include "reportengine/Painter.h"
#include "reportengine/Requests.h"
#include "reportengine/StreamedPages.h"
#include "reports/CrmLists.h"
#include "reports/DocumentReports.h"
#include "reports/Settings.h"

#include <QImage>
#include <QPainter>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace report;

namespace {

// A small list: a title, column captions on every page, rows grouped by client with a count and
// a sum under each, page numbers at the foot.
Layout listLayout()
{
    // All measures are in twips, 1440 to the inch. The heights chosen here decide how many bands
    // go on a page, and the tests below count on them: after a change here their page and row
    // numbers must be worked out again.
    Layout l;
    l.caption = QStringLiteral("Proba");
    l.margins = {500, 500, 500, 500};
    l.reportHeader.height = 1000;
    // "%d" in a label stands for the date given to render(), "%p" for the page's number and "%P"
    // for the number of pages.
    l.reportHeader.controls = {label(QStringLiteral("Label1"), {0, 0, 5000, 300}, QStringLiteral("Titlu")),
                               label(QStringLiteral("Label29"), {6000, 0, 2000, 300}, QStringLiteral("%d"))};
    l.pageHeader.height = 400;
    l.pageHeader.controls = {label(QStringLiteral("Label3"), {0, 0, 3000, 300}, QStringLiteral("Denumire"))};
    l.groupHeader.height = 300;
    l.groupHeader.controls = {field(QStringLiteral("Text9"), {0, 0, 3000, 300}, QStringLiteral("client"))};
    l.detail.height = 300;
    l.detail.controls = {field(QStringLiteral("Text1"), {0, 0, 3000, 300}, QStringLiteral("den")),
                         field(QStringLiteral("Text2"), {3000, 0, 2000, 300}, QStringLiteral("pret"), Format::Amount)};
    l.groupFooter.height = 300;
    // A count needs no field. The sum names the field it adds up, here the same "pret" the rows
    // show.
    Control count{QStringLiteral("Text3"), ControlKind::Count, {0, 0, 1000, 300}};
    Control sum{QStringLiteral("Function1"), ControlKind::Sum, {3000, 0, 2000, 300}, {}, QStringLiteral("pret")};
    l.groupFooter.controls = {count, sum};
    l.pageFooter.height = 300;
    l.pageFooter.controls = {label(QStringLiteral("Label26"), {0, 0, 2000, 300}, QStringLiteral("PAG : %p/%P"))};
    // A new group starts when this field changes from one row to the next. Tests that clear the
    // list get one group over the whole report, still with its header and footer.
    l.groupBy = {QStringLiteral("client")};
    return l;
}

// Names the rows R1, R2 and so on in the order given, so a test can tell from the texts which rows
// a page holds and whether one is lost or moved.
Rows rowsOf(const QList<std::pair<QString, double>>& list)
{
    Rows rows;
    int n = 0;
    for (const auto& [client, price] : list)
        rows.push_back({{QStringLiteral("client"), client},
                        {QStringLiteral("den"), QStringLiteral("R%1").arg(++n)},
                        {QStringLiteral("pret"), price}});
    return rows;
}

// Rows made as they are asked for, counting them: client "G<n>" changes every `perGroup` rows.
class CountingRows : public RowSource {
public:
    // With failAt left at -1 no read fails, because `pulled` starts at 0 and only grows.
    CountingRows(int rows, int perGroup, int failAt = -1) : rows_(rows), perGroup_(perGroup), failAt_(failAt) {}
    std::optional<Row> next() override
    {
        // Thrown before the row is counted, so a further call fails at the same place. With failAt
        // 120, rows R1 to R120 are given out and the 121st call throws.
        if (pulled == failAt_) throw std::runtime_error("read failed");
        if (pulled >= rows_) return std::nullopt;
        const int n = pulled++;
        // Whole division makes the groups: with 37 to a group, rows 0 to 36 are G0 and row 37
        // starts G1. The price runs from 1.10 to 1.16 by the row's number alone, so two sources
        // built with the same arguments give the same rows.
        return Row{{QStringLiteral("client"), QStringLiteral("G%1").arg(n / perGroup_)},
                   {QStringLiteral("den"), QStringLiteral("R%1").arg(n + 1)},
                   {QStringLiteral("pret"), 0.01 * (n % 7) + 1.1}};
    }
    // Open to the tests, which compare it with what the pages laid out so far should have needed.
    int pulled = 0;

private:
    int rows_;
    int perGroup_;
    int failAt_;
};

// Reads a source to its end for render(), which takes all its rows at once; the streamed pages
// take the source itself.
Rows allOf(CountingRows source)
{
    Rows rows;
    while (std::optional<Row> r = source.next()) rows.push_back(std::move(*r));
    return rows;
}

// What a page shows, item by item, in one text.
QString shown(const Page& p)
{
    // Pages are compared as text so that a failed check prints what differs. Texts count with
    // section, name, place, size, family and boldness, lines with both ends, rectangles with their
    // corner only.
    QStringList out;
    for (const TextItem& t : p.texts)
        out << QStringLiteral("%1/%2@%3,%4,%5,%6:%7|%8%9")
                   .arg(t.section, t.name)
                   .arg(t.rect.x())
                   .arg(t.rect.y())
                   .arg(t.rect.width())
                   .arg(t.rect.height())
                   .arg(t.text, t.font.family)
                   .arg(int(t.font.bold));
    for (const LineItem& l : p.lines) out << QStringLiteral("line %1,%2-%3,%4").arg(l.from.x()).arg(l.from.y()).arg(l.to.x()).arg(l.to.y());
    for (const RectItem& r : p.rects) out << QStringLiteral("rect %1,%2").arg(r.rect.x()).arg(r.rect.y());
    return out.join(QLatin1Char('\n'));
}

// Two reports' requests the engine has never heard of.
struct Probe {
    // A value to recognise a request by once it has been wrapped in a Request and handed on.
    int n = 0;
    Destination to;
    QString code() const { return QStringLiteral("P"); }
};
struct Other {
    Destination to;
    QString code() const { return QStringLiteral("O"); }
};

}  // namespace

// Most tests lay out the small list above, either whole through render() or page by page through
// StreamedPages, and compare the texts and places found on the pages. The runner, the handler and
// the step before a PDF's rename are set for the whole process, so a test that changes one in this
// process puts it back before it ends.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void margins_data();
    void margins();
    void theListsAndOneDocumentTakeUserMargins();
    void groupsCountAndSumToTheCent();
    void pagesRepeatTheirHeaderAndNumberThemselves();
    void aBandThatDoesNotFitMovesOn();
    void anEmptyListStillSaysItsCount();
    void theFirstPageReadsAboutAPageOfRows();
    void streamedPagesAreTheRenderedOnes_data();
    void streamedPagesAreTheRenderedOnes();
    void aHeaderThatCountsHoldsOnlyItsGroup();
    void aFailedReadKeepsThePagesLaidOut();
    void theScratchFileIsTheOwnersOnlyAndGoesWithThePages();
    void valuesReadAsEveryReportWritesThem();
    void writesAPdf();
    void headingsStandOverTheirColumns();
    void wrapsAtWordsAndMarksWhatIsLeftOut();
    void nothingPrintsInTheUnprintableMargins_data();
    void nothingPrintsInTheUnprintableMargins();
    void aPdfIsTheOwnersOnly();
    void aSaveStoppedHalfwayLeavesTheOldFile_data();
    void aSaveStoppedHalfwayLeavesTheOldFile();
    void requestsGoToTheRunnerOfTheirType();
    void aRequestKeepsItsTypeAndGoesElsewhereAsACopy();
};

void TestReportEngine::margins_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("leftKind");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("dialog");
    // sus_m 1.5, jos_m 2, sus_l 1, jos_l 0.25, stg_m 1, stg_c 0.5 in every row
    QTest::newRow("dot matrix, ink-jet left") << "M" << "C" << 850 << 1134 << 284 << true;
    QTest::newRow("laser, laser left") << "L" << "L" << 567 << 142 << 567 << false;
    QTest::newRow("other kinds give 0") << "X" << "" << 0 << 0 << 0 << true;
}

void TestReportEngine::margins()
{
    QFETCH(QString, printer);
    QFETCH(QString, leftKind);
    QFETCH(bool, dialog);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, left);
    // The values stand in the order of the members: dialog flag, printer kind, top and bottom for
    // "M", top and bottom for "L", left kind, then the two left margins.
    reports::PrintColumns row{dialog ? QVariant(QStringLiteral("1")) : QVariant(QStringLiteral("0")),
                              printer, 1.5, 2.0, 1.0, 0.25, leftKind, 1.0, 0.5};
    const reports::PrintSettings s = reports::printSettings(row);
    QCOMPARE(s.margins.top, top);
    QCOMPARE(s.margins.bottom, bottom);
    QCOMPARE(s.margins.left, left);
    // The right margin is 0 whatever the row says, as no column gives one.
    QCOMPARE(s.margins.right, 0);
    QCOMPARE(s.dialog, dialog);
}

void TestReportEngine::theListsAndOneDocumentTakeUserMargins()
{
    for (const char* code : {"1", "2", "3", "4", "5", "FF", "CH"}) QVERIFY2(reports::takesUserMargins(QLatin1String(code)), code);
    // A code outside the first list, the empty one included, does not take the user's margins.
    for (const char* code : {"C", "CP", "O", "CC", "CT", "OC", "OT", "LT", ""})
        QVERIFY2(!reports::takesUserMargins(QLatin1String(code)), code);
}

void TestReportEngine::groupsCountAndSumToTheCent()
{
    // Ten times 0.10 is 1.00 to the cent, not 0.9999999.
    QList<std::pair<QString, double>> list;
    for (int i = 0; i < 10; ++i) list << std::pair{QStringLiteral("A"), 0.1};
    // A half cent goes up, in the row (0.005 reads 0.01) as in the group's sum (1234.505 reads
    // 1,234.51).
    list << std::pair{QStringLiteral("B"), 1234.5} << std::pair{QStringLiteral("B"), 0.005};
    const Document d = render(listLayout(), rowsOf(list), QDate(2026, 12, 12));
    QCOMPARE(d.textsOf(QStringLiteral("Text9")), QStringList({"A", "B"}));
    QCOMPARE(d.textsOf(QStringLiteral("Text3")), QStringList({"10", "2"}));
    QCOMPARE(d.textsOf(QStringLiteral("Function1")), QStringList({"1.00", "1,234.51"}));
    QCOMPARE(d.textsOf(QStringLiteral("Text2")).last(), QStringLiteral("0.01"));
    // The title band prints once, so the date appears once too, written day first.
    QCOMPARE(d.textsOf(QStringLiteral("Label29")), QStringList({"12.12.2026"}));
}

void TestReportEngine::pagesRepeatTheirHeaderAndNumberThemselves()
{
    // 16838 high: 500 + 1000 + 400 on the first page leaves room above the footer (at 16038)
    // for 47 bands of 300; later pages start at 900.
    QList<std::pair<QString, double>> list;
    for (int i = 0; i < 120; ++i) list << std::pair{QStringLiteral("A"), 1.0};
    const Document d = render(listLayout(), rowsOf(list), QDate(2026, 1, 2));
    // 120 rows with a group header and a group footer make 122 bands: 47 on the first page, 50 on
    // the second (900 to 16038 holds 50 of 300) and 25 on the third.
    QCOMPARE(d.pages.size(), size_t(3));
    QCOMPARE(d.textsOf(QStringLiteral("Label1")).size(), 1);  // the title only on the first page
    QCOMPARE(d.textsOf(QStringLiteral("Label3")).size(), 3);
    QCOMPARE(d.textsOf(QStringLiteral("Label26")), QStringList({"PAG : 1/3", "PAG : 2/3", "PAG : 3/3"}));
    for (const Page& p : d.pages) {
        // The footer stands at the same height on each page, also on the last one, which the rows
        // fill only halfway.
        QCOMPARE(p.first(QStringLiteral("Label26"))->rect.top(), 16838 - 500 - 300);
        for (const TextItem& t : p.texts)
            if (t.section == QLatin1String("Section1")) QVERIFY(t.rect.bottom() < 16038);
    }
    QCOMPARE(d.pages[1].first(QStringLiteral("Label3"))->rect.top(), 500);
    QCOMPARE(d.pages[1].first(QStringLiteral("Text1"))->rect.top(), 900);
    QCOMPARE(d.pages[0].named(QStringLiteral("Text1")).size(), size_t(46));  // the group header took one place
    QCOMPARE(d.textsOf(QStringLiteral("Text1")).size(), 120);
}

void TestReportEngine::aBandThatDoesNotFitMovesOn()
{
    Layout l = listLayout();
    // Now the whole list is one group. Its header takes 300 under the 1900 of the top bands, which
    // is where the 2200 below comes from.
    l.groupBy.clear();
    l.detail.height = 6500;  // two fit on the first page (2200 + 13000 <= 16038), the third does not
    const Document d = render(l, rowsOf({{"A", 1}, {"A", 2}, {"A", 3}}), QDate(2026, 1, 2));
    QCOMPARE(d.pages.size(), size_t(2));
    QCOMPARE(d.pages[0].named(QStringLiteral("Text1")).size(), size_t(2));
    QCOMPARE(d.pages[1].first(QStringLiteral("Text1"))->text, QStringLiteral("R3"));
    QCOMPARE(d.pages[1].first(QStringLiteral("Text1"))->rect.top(), 900);
    // The footer's count and sum follow on the last page.
    QCOMPARE(d.pages[1].first(QStringLiteral("Function1"))->text, QStringLiteral("6.00"));
}

void TestReportEngine::anEmptyListStillSaysItsCount()
{
    Layout l = listLayout();
    l.groupBy.clear();
    const Document d = render(l, {}, QDate(2026, 1, 2));
    QCOMPARE(d.pages.size(), size_t(1));
    // With no field to group by there is one group even without rows, so its footer prints zeros.
    QCOMPARE(d.textsOf(QStringLiteral("Text3")), QStringList({"0"}));
    QCOMPARE(d.textsOf(QStringLiteral("Function1")), QStringList({"0.00"}));
    QCOMPARE(d.textsOf(QStringLiteral("Label26")), QStringList({"PAG : 1/1"}));
    // Grouped by a field, no rows make no group.
    QVERIFY(render(listLayout(), {}, QDate(2026, 1, 2)).textsOf(QStringLiteral("Text3")).isEmpty());
}

void TestReportEngine::theFirstPageReadsAboutAPageOfRows()
{
    // 46 rows and a group header fit the first page (see pagesRepeatTheirHeaderAndNumberThemselves).
    auto source = std::make_unique<CountingRows>(1000000, 100000);
    // The source is handed over below, so this reference is kept to watch its counter. It holds as
    // long as `pages` owns the source.
    CountingRows& rows = *source;
    StreamedPages pages(listLayout(), std::move(source), QDate(2026, 1, 2));
    // Building the object lays out nothing; the work begins with layOutUntil().
    QCOMPARE(pages.count(), 0);
    pages.layOutUntil(1);
    QCOMPARE(pages.count(), 1);
    QVERIFY(!pages.finished());
    // The 46 rows of the page and at most two read ahead, such as the one that turns out not to
    // fit. A million rows in the source would make a full read plain to see.
    QVERIFY2(rows.pulled <= 48, qPrintable(QString::number(rows.pulled)));
    const Page first = pages.page(0);
    QCOMPARE(first.named(QStringLiteral("Text1")).size(), size_t(46));
    // The pages are not known yet: "%P" stays empty.
    QCOMPARE(first.first(QStringLiteral("Label26"))->text, QStringLiteral("PAG : 1/"));
    pages.layOutUntil(3);
    QCOMPARE(pages.count(), 3);
    // 46 rows on the first page, 50 on each of the next two, and the same two ahead: 148 at most.
    // The groups are of 100000 rows, so no group band takes a place after the first header.
    QVERIFY(rows.pulled <= 46 + 2 * 50 + 2);
}

void TestReportEngine::streamedPagesAreTheRenderedOnes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("perGroup");
    QTest::addColumn<bool>("grouped");
    QTest::newRow("no rows, one group") << 0 << 1 << false;
    QTest::newRow("no rows, by client") << 0 << 1 << true;
    QTest::newRow("one row") << 1 << 1 << true;
    // 700 rows in groups of 37 give 18 full groups and one of 34, so groups begin and end at many
    // different heights on the page.
    QTest::newRow("groups across pages") << 700 << 37 << true;
    // Each row brings its own header and footer, three bands a row, which puts page breaks between
    // every kind of band.
    QTest::newRow("a group per row") << 200 << 1 << true;
    // The client changes with each row, but without a field to group by that must not split the
    // list.
    QTest::newRow("one group over all") << 300 << 1 << false;
}

void TestReportEngine::streamedPagesAreTheRenderedOnes()
{
    QFETCH(int, rows);
    QFETCH(int, perGroup);
    QFETCH(bool, grouped);
    Layout l = listLayout();
    if (!grouped) l.groupBy.clear();
    // A count and a sum over the whole report, beside those of each group, show that the totals
    // kept while streaming survive the ends of groups and pages.
    l.reportFooter.height = 300;
    l.reportFooter.controls = {Control{QStringLiteral("Text10"), ControlKind::Count, {0, 0, 1000, 300}},
                               Control{QStringLiteral("Function2"), ControlKind::Sum, {3000, 0, 2000, 300}, {},
                                       QStringLiteral("pret")}};
    // Two sources with the same arguments, one read in full beforehand and one read as the pages
    // are made; the results must be alike item by item.
    const Document whole = render(l, allOf(CountingRows(rows, perGroup)), QDate(2026, 1, 2));
    StreamedPages pages(l, std::make_unique<CountingRows>(rows, perGroup), QDate(2026, 1, 2), QStringLiteral("lista"));
    const Document streamed = wholeDocument(pages);
    QVERIFY(pages.finished());
    QCOMPARE(streamed.caption, whole.caption);
    QCOMPARE(streamed.pageSize, whole.pageSize);
    QCOMPARE(streamed.fileName, QStringLiteral("lista"));
    // Compared before the loop, which uses one list's length to index both.
    QCOMPARE(streamed.pages.size(), whole.pages.size());
    for (size_t i = 0; i < whole.pages.size(); ++i) QCOMPARE(shown(streamed.pages[i]), shown(whole.pages[i]));
    // Read back in any order, long after they were laid out.
    for (int i = pages.count() - 1; i >= 0; i -= 3) QCOMPARE(shown(pages.page(i)), shown(whole.pages[size_t(i)]));
    const QStringList numbers = whole.textsOf(QStringLiteral("Label26"));
    QCOMPARE(numbers.size(), int(whole.pages.size()));
    // Both places take the number of pages. Once the rows have ended the total is known, and it
    // appears on pages laid out long before, unlike in a report still being read.
    QCOMPARE(numbers.last(), QStringLiteral("PAG : %1/%1").arg(whole.pages.size()));
    // Every row once, in order, and the report's count and sum at its end.
    QStringList expected;
    for (int i = 1; i <= rows; ++i) expected << QStringLiteral("R%1").arg(i);
    QCOMPARE(streamed.textsOf(QStringLiteral("Text1")), expected);
    // For the rows without data this is "0": the report's footer prints even when there is nothing
    // to count.
    QCOMPARE(streamed.textsOf(QStringLiteral("Text10")), QStringList{QString::number(rows)});
    // Headers and footers print with no rows too.
    QCOMPARE(streamed.textsOf(QStringLiteral("Label1")).size(), 1);
    QCOMPARE(streamed.textsOf(QStringLiteral("Label3")).size(), int(whole.pages.size()));
}

void TestReportEngine::aHeaderThatCountsHoldsOnlyItsGroup()
{
    // The count and sum above a group are those of the whole group, read to its end before the
    // header is placed; the rows after it are read as the pages need them.
    Layout l = listLayout();
    l.groupHeader.controls.push_back(Control{QStringLiteral("Text11"), ControlKind::Count, {3000, 0, 1000, 300}});
    l.groupHeader.controls.push_back(
        Control{QStringLiteral("Function3"), ControlKind::Sum, {4000, 0, 2000, 300}, {}, QStringLiteral("pret")});
    // Groups of 30, so that the first page ends inside the second group.
    auto source = std::make_unique<CountingRows>(100000, 30);
    CountingRows& rows = *source;
    StreamedPages pages(l, std::move(source), QDate(2026, 1, 2));
    pages.layOutUntil(1);
    // The first group takes 32 bands with its header and footer, leaving 15 of the 47 for the
    // second. That group's header needs its count, so it is read to row 60, and one row more shows
    // that the group has ended: 61. The other 99939 rows stay unread.
    QVERIFY2(rows.pulled <= 60 + 1, qPrintable(QString::number(rows.pulled)));
    const Page first = pages.page(0);
    QCOMPARE(first.first(QStringLiteral("Text11"))->text, QStringLiteral("30"));
    // The sum above the group and the one below it are gathered at different moments and must
    // still read the same.
    QCOMPARE(first.first(QStringLiteral("Function3"))->text, first.first(QStringLiteral("Function1"))->text);

    // One group over the whole report: the header's count is every row's.
    Layout all = l;
    // Without grouping, a header that counts needs the whole list read before the first row can be
    // placed.
    all.groupBy.clear();
    const Document d = render(all, allOf(CountingRows(75, 1)), QDate(2026, 1, 2));
    QCOMPARE(d.textsOf(QStringLiteral("Text11")), QStringList{"75"});
    QCOMPARE(d.textsOf(QStringLiteral("Function3")), d.textsOf(QStringLiteral("Function1")));
    QCOMPARE(d.textsOf(QStringLiteral("Text1")).size(), 75);
}

void TestReportEngine::aFailedReadKeepsThePagesLaidOut()
{
    StreamedPages pages(listLayout(), std::make_unique<CountingRows>(1000, 1000, 120), QDate(2026, 1, 2));
    // Two pages take 46 and 50 rows, 96 in all. The source fails after 120, when 24 rows already
    // stand on the third page.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, pages.layOutUntil(100));
    // The page that was begun is not counted; only full ones can be asked for.
    QCOMPARE(pages.count(), 2);
    QVERIFY(!pages.finished());
    // The end of the rows was not reached, so the total stays empty as in any unfinished report.
    QCOMPARE(pages.page(1).first(QStringLiteral("Label26"))->text, QStringLiteral("PAG : 2/"));
    // It stops there: asked again, it says the same.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, pages.layOutUntil(100));
    QCOMPARE(pages.count(), 2);
}

void TestReportEngine::theScratchFileIsTheOwnersOnlyAndGoesWithThePages()
{
    // Declared outside the block because the path is looked at again after the pages are
    // destroyed.
    QString file;
    {
        StreamedPages pages(listLayout(), std::make_unique<CountingRows>(500, 10), QDate(2026, 1, 2));
        // The file is made only when there is a page to put in it.
        QVERIFY(pages.scratchFile().isEmpty());
        pages.layOutUntil(2);
        file = pages.scratchFile();
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(testsupport::modeOf(file), QStringLiteral("600"));
        QVERIFY(QFileInfo(file).size() > 0);
    }
    // The destructor of the pages removes the file, so a report that is closed leaves none of its
    // data on the disk.
    QVERIFY(!QFileInfo::exists(file));
}

void TestReportEngine::valuesReadAsEveryReportWritesThem()
{
    QCOMPARE(formatValue(QDate(2026, 3, 4), Format::Auto), QStringLiteral("04.03.2026"));
    // A date that arrives as ISO text is read and written day first like a real one when the
    // format says it is a date.
    QCOMPARE(formatValue(QStringLiteral("2026-03-04"), Format::Date), QStringLiteral("04.03.2026"));
    QCOMPARE(formatValue(1234567.125, Format::Amount), QStringLiteral("1,234,567.13"));
    // Auto keeps the number as it is, without filling up to two decimals; a text only loses the
    // spaces around it.
    QCOMPARE(formatValue(2.5, Format::Auto), QStringLiteral("2.5"));
    QCOMPARE(formatValue(QStringLiteral("  Ana "), Format::Auto), QStringLiteral("Ana"));
    // A missing value stays blank and does not become 0.00.
    QCOMPARE(formatValue(QVariant(), Format::Amount), QString());
    // A unit price keeps the decimals it was computed with, four at most, two at least.
    const std::vector<std::pair<double, QString>> prices = {
        {0.1575, "0.1575"}, {1.125, "1.125"}, {2.5, "2.50"},        {3, "3.00"},
        {1234.5, "1,234.50"}, {0.157499999, "0.1575"}, {0.12344, "0.1234"}, {-0.5, "-0.50"}};
    for (const auto& [value, text] : prices) QCOMPARE(formatValue(value, Format::Price), text);
    // A field's text is never taken for a page number.
    Layout l = listLayout();
    // The value "%p" comes from the data and must print as it stands; only the text of a label has
    // its marks replaced.
    const Document d = render(l, rowsOf({{"%p", 1}}), QDate(2026, 1, 2));
    QCOMPARE(d.textsOf(QStringLiteral("Text9")), QStringList({"%p"}));
}

void TestReportEngine::writesAPdf()
{
    QList<std::pair<QString, double>> list;
    // 60 rows make two pages: 46 on the first, the other 14 and the group's footer on the second.
    for (int i = 0; i < 60; ++i) list << std::pair{QStringLiteral("A"), 1.0};
    const Document d = render(listLayout(), rowsOf(list), QDate(2026, 1, 2));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("proba.pdf"));
    QVERIFY(writePdf(d, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The character after "Page" keeps the "/Pages" node of the file's page tree out of the count.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), qsizetype(2));
    // The folder does not exist, and that must come back as false to the caller.
    QVERIFY(!writePdf(d, dir.filePath(QStringLiteral("nu/exista/proba.pdf"))));
}

void TestReportEngine::headingsStandOverTheirColumns()
{
    const std::vector<std::pair<const char*, Layout>> layouts = {
        {"clienti", reports::clientListLayout()},
        {"contacte", reports::contactHistoryLayout()},
        {"agenti", reports::agentActivityLayout()},
        {"comenzi-client", reports::clientDocumentsLayout()},
    };
    for (const auto& [name, l] : layouts) {
        int checked = 0;
        // Two rows of captions: the first over the group's values, the second over the rows'.
        bool twoRows = false;
        // A caption set lower than the top of the band means two rows of captions, and then those
        // at the top belong to the group header's values.
        for (const Control& h : l.pageHeader.controls) twoRows |= h.kind == ControlKind::Label && h.rect.top() > 0;
        for (const Control& h : l.pageHeader.controls) {
            if (h.kind != ControlKind::Label) continue;
            // The values under the caption: most of their width within its own.
            const Section* s = twoRows && h.rect.top() == 0 ? &l.groupHeader : &l.detail;
            {
                for (const Control& v : s->controls) {
                    if (v.kind != ControlKind::Field) continue;
                    // The width the caption and the value share. It is negative when they stand
                    // apart, and the next line then skips the pair.
                    const int common = std::min(h.rect.right(), v.rect.right()) - std::max(h.rect.left(), v.rect.left());
                    // A value belongs to a caption when at least half its width lies under it: one
                    // 2000 wide needs 1000 in common.
                    if (common * 2 < v.rect.width()) continue;
                    const QByteArray what = QByteArray(name) + ": " + h.caption.toUtf8() + " over " + v.name.toUtf8();
                    QVERIFY2(h.align == v.align, what.constData());
                    // Figures line up at their right edge, so the caption's edge must be within
                    // 150 twips of it, a little over 2.5 mm.
                    if (v.align == Align::Right) QVERIFY2(std::abs(h.rect.right() - v.rect.right()) <= 150, what.constData());
                    ++checked;
                }
            }
        }
        // Without a least number of pairs, a layout where nothing matched would pass with nothing
        // checked.
        QVERIFY2(checked >= 7, name);
    }
}

void TestReportEngine::wrapsAtWordsAndMarksWhatIsLeftOut()
{
    // Prints one text in a wrapping box 2600 wide and as high as asked, and returns its lines. The
    // engine stores the breaks it makes as newlines in the item's text, so splitting there shows
    // where it wrapped. The band is 3000 high, enough for every height used here.
    const auto boxed = [](const QString& text, int height) {
        Layout l;
        l.detail.height = 3000;
        Control box = field(QStringLiteral("Text14"), {0, 0, 2600, height}, QStringLiteral("diverse"));
        box.wrap = true;
        box.font.pointSize = 10;
        l.detail.controls = {box};
        const Document d = render(l, {{{QStringLiteral("diverse"), text}}}, QDate(2026, 1, 2));
        return d.textsOf(QStringLiteral("Text14")).value(0).split(QLatin1Char('\n'));
    };
    const QString ellipsis(QChar(0x2026));
    const QString title = QStringLiteral("Mape de prezentare din carton lucios cu buzunar interior si clapeta");

    QCOMPARE(boxed(QStringLiteral("lac UV"), 300), QStringList{"lac UV"});
    // Room enough: every line ends at a word, none is cut.
    const QStringList lines = boxed(title, 3000);
    QVERIFY(lines.size() > 2);
    // Joined again with spaces the lines give back the title, so no word was split, lost or
    // repeated.
    QCOMPARE(lines.join(QLatin1Char(' ')), title);
    // One line: what is left out is marked.
    const QStringList one = boxed(title, 300);
    QCOMPARE(one.size(), 1);
    QVERIFY(one[0].endsWith(ellipsis));
    // With the mark taken off, what is left must be the beginning of the title.
    QVERIFY(title.startsWith(one[0].chopped(1).trimmed()));
    // Lines typed one under another: the first that fit, and the mark on the last of them.
    QStringList typed;
    for (int i = 1; i <= 12; ++i) typed << QStringLiteral("rand %1").arg(i);
    const QStringList shown = boxed(typed.join(QLatin1Char('\n')), 7 * 300);
    // Given as a range, because how many lines fit in 2100 twips depends on the height of the font
    // found on the machine.
    QVERIFY(shown.size() >= 7 && shown.size() < 12);
    // The mark may change only the last line shown; those before it stay as typed.
    QCOMPARE(shown.mid(0, shown.size() - 1), typed.mid(0, shown.size() - 1));
    QVERIFY(shown.last().endsWith(ellipsis));

    // A growing box takes every line; its band grows as much and what stands below the box in
    // the band moves down with it, the next band after it.
    Layout l;
    l.detail.height = 400;
    Control box = field(QStringLiteral("Text14"), {0, 0, 2600, 300}, QStringLiteral("diverse"));
    box.wrap = box.grow = true;
    box.font.pointSize = 10;
    // One field beside the box and a rule 50 twips below it: the first must stay where it is, the
    // second must move.
    l.detail.controls = {box, field(QStringLiteral("Text15"), {3000, 0, 1000, 300}, QStringLiteral("pret")),
                         line(QStringLiteral("Line1"), {0, 350, 4000, 0})};
    // The first text needs several lines and the second only one, so the same layout shows a band
    // that grows and one that does not.
    const Rows rows = {{{QStringLiteral("diverse"), title}, {QStringLiteral("pret"), 2.5}},
                       {{QStringLiteral("diverse"), QStringLiteral("lac UV")}, {QStringLiteral("pret"), 1.0}}};
    const Document d = render(l, rows, QDate(2026, 1, 2));
    const auto texts = d.named(QStringLiteral("Text14"));
    QCOMPARE(texts.size(), size_t(2));
    QCOMPARE(texts[0]->text.split(QLatin1Char('\n')).join(QLatin1Char(' ')), title);
    // What the box gained over its designed 300. The places below are worked out from it and not
    // from fixed numbers, since the line height depends on the font.
    const int grown = texts[0]->rect.height() - 300;
    QVERIFY(grown > 0);
    QCOMPARE(d.named(QStringLiteral("Text15"))[0]->rect.top(), texts[0]->rect.top());
    QCOMPARE(d.pages[0].lines[0].from.y(), texts[0]->rect.top() + 350 + grown);
    // The second band starts after the designed 400 and the growth together.
    QCOMPARE(texts[1]->rect.top(), texts[0]->rect.top() + 400 + grown);
    // Growth does not carry over: the short text has the designed height again, with its rule at
    // the designed 350.
    QCOMPARE(texts[1]->rect.height(), 300);
    QCOMPARE(d.pages[0].lines[1].from.y(), texts[1]->rect.top() + 350);
}

void TestReportEngine::nothingPrintsInTheUnprintableMargins_data()
{
    QTest::addColumn<int>("margin");  // the layout's, twips on every side
    QTest::addColumn<int>("unprintable");
    QTest::addColumn<bool>("asDesigned");
    // 284 twips are 5 mm and 567 are 1 cm. The page keeps its designed place and size when the
    // layout's margins already cover what the printer can't reach, as 567 covers 284; otherwise it
    // has to be shrunk or moved.
    QTest::newRow("no margins, a printer's 5 mm") << 0 << 284 << false;
    QTest::newRow("no margins, 1 cm") << 0 << 567 << false;
    QTest::newRow("1 cm margins, 5 mm") << 567 << 284 << true;
    QTest::newRow("no margins, a PDF file") << 0 << 0 << true;
}

void TestReportEngine::nothingPrintsInTheUnprintableMargins()
{
    QFETCH(int, margin);
    QFETCH(int, unprintable);
    QFETCH(bool, asDesigned);
    // A landscape list whose title, rules and page footer run from edge to edge of its margins.
    Layout l = reports::clientListLayout();
    l.margins = {margin, margin, margin, margin};
    Rows rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({{QStringLiteral("nrc"), i + 1}, {QStringLiteral("denumire"), QStringLiteral("Client %1").arg(i)}});
    const Document d = render(l, rows, QDate(2026, 1, 2));
    HeldPages held(d);
    // Works out one scale and shift for all the pages. Scale 1 with no shift means printed as
    // designed.
    const Fit fit = fitInside(held, QMarginsF(unprintable, unprintable, unprintable, unprintable));
    QCOMPARE(fit.scale == 1.0 && fit.dx == 0.0 && fit.dy == 0.0, asDesigned);

    // Painted at 144 dpi: not a dark pixel in the unprintable band, and the page is not blank.
    const double dpi = 144;
    const int w = qRound(d.pageSize.width() * dpi / 1440), h = qRound(d.pageSize.height() * dpi / 1440);
    const int band = qFloor(unprintable * dpi / 1440);
    for (const Page& page : d.pages) {
        QImage image(w, h, QImage::Format_RGB32);
        // An image counts its resolution in dots per metre. It is set to match the dpi given to
        // paintPage(), so that fonts sized in points come out at the same scale as the boxes.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        // Without smoothing, an edge at the border of the band leaves no grey pixels to be judged
        // one way or the other.
        painter.setRenderHint(QPainter::Antialiasing, false);
        paintPage(painter, page, dpi, dpi, fit);
        painter.end();
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (qGray(image.pixel(x, y)) > 128) continue;
                // With nothing unprintable the band is 0 wide and no pixel falls in it; that case
                // then checks only the fit and that something was painted.
                const bool inBand = x < band || y < band || x >= w - band || y >= h - band;
                ++(inBand ? outside : inside);
            }
        QCOMPARE(outside, 0);
        QVERIFY(inside > 1000);
    }
}

void TestReportEngine::aPdfIsTheOwnersOnly()
{
    const Document d = render(listLayout(), rowsOf({{"A", 1}}), QDate(2026, 1, 2));
    QTemporaryDir dir;
    // With the process's mask open, a mode of 600 has to come from writePdf() itself.
    testsupport::OpenUmask open;
    const QString fresh = dir.filePath(QStringLiteral("nou.pdf"));
    QVERIFY(writePdf(d, fresh));
    QCOMPARE(testsupport::modeOf(fresh), QStringLiteral("600"));
    // A file there before, open to all, is replaced by one that is not.
    const QString old = dir.filePath(QStringLiteral("vechi.pdf"));
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("vechi");
    f.close();
    // These permission flags have one hex digit each for owner, user, group and others, so 0x6666
    // is read and write for all, mode 666.
    QVERIFY(f.setPermissions(QFileDevice::Permissions(0x6666)));
    QCOMPARE(testsupport::modeOf(old), QStringLiteral("666"));
    QVERIFY(writePdf(d, old));
    QCOMPARE(testsupport::modeOf(old), QStringLiteral("600"));
    // Opened again by its path, so this reads the file that took the old one's place.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
}

void TestReportEngine::aSaveStoppedHalfwayLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the writer fails") << false;
    QTest::newRow("the program is killed") << true;
}

void TestReportEngine::aSaveStoppedHalfwayLeavesTheOldFile()
{
    QFETCH(bool, killed);
    QList<std::pair<QString, double>> list;
    for (int i = 0; i < 200; ++i) list << std::pair{QStringLiteral("A"), 1.0};
    const Document d = render(listLayout(), rowsOf(list), QDate(2026, 1, 2));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A text that is plainly no PDF, so that any byte of the new report in its place would show.
    f.write("raportul de ieri");
    f.close();

    if (killed) {
        // The process to be killed is a copy of this one, so the test itself lives on to look at
        // the file.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Every page is written; the program dies before the file takes its name.
            setBeforePdfRename([] {
                ::raise(SIGKILL);
                return true;
            });
            writePdf(d, path);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Shows that the hook was reached: had the child got past it, it would have ended by
        // itself with code 0 and not by a signal.
        QVERIFY(WIFSIGNALED(status));
    } else {
        // Returning false from the hook makes the save fail at its last step, after the writing.
        setBeforePdfRename([] { return false; });
        const bool written = writePdf(d, path);
        // Put back before the check, because a failed QVERIFY leaves the function at once and the
        // hook would then spoil the saves of later tests.
        setBeforePdfRename({});
        QVERIFY(!written);
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("raportul de ieri"));
    f.close();
    // A save that fails must also clear away its unfinished file. A killed one has no chance to,
    // so this is not asked of it.
    if (!killed) QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"raport.pdf"});
}

// The engine dispatches by the request's type to what registered for it; a request nobody
// registered fails without printing, and a test's handler sees every request before any runner.
void TestReportEngine::requestsGoToTheRunnerOfTheirType()
{
    // Both the outcome and the message are compared, so a failure of another kind does not pass
    // for "nobody registered".
    const auto fails = [](const Request& r) {
        const Result result = send(r);
        return result.outcome == Outcome::Failed && result.message == noReportText();
    };
    QVERIFY(fails(Probe{1}));
    // An empty request has no type to look up and ends the same way.
    QVERIFY(fails(Request()));

    std::vector<std::pair<int, QWidget*>> ran;
    // The runner is found by the type held in the request. This one keeps a reference to `ran`,
    // which is why it must be taken out again before the function ends.
    setRunner(typeid(Probe), [&ran](const Request& r, QWidget* parent) {
        ran.emplace_back(r.as<Probe>().n, parent);
        return Result{Outcome::Printed, {}};
    });
    // A made-up address that is only passed along and compared, so no window is needed.
    QWidget* const parent = reinterpret_cast<QWidget*>(0x10);
    QCOMPARE(send(Probe{7}, parent).outcome, Outcome::Printed);
    QCOMPARE(ran, (std::vector<std::pair<int, QWidget*>>{{7, parent}}));
    QVERIFY(fails(Other{}));

    {  // The test double sees every request, registered or not, and nothing runs.
        std::vector<QString> seen;
        // Setting a handler returns the one it replaces, here none, to be put back at the end of
        // the block.
        const Handler previous = setHandler([&seen](const Request& r, QWidget*) {
            seen.push_back(r.code());
            return Result{Outcome::Previewed, {}};
        });
        QVERIFY(!previous);
        QCOMPARE(send(Probe{8}).outcome, Outcome::Previewed);
        QCOMPARE(send(Other{}).outcome, Outcome::Previewed);
        QCOMPARE(seen, (std::vector<QString>{"P", "O"}));
        // Still only the run with 7: the handler answered for Probe{8}, and the runner was not
        // called.
        QCOMPARE(ran.size(), size_t(1));
        setHandler(previous);
    }
    QCOMPARE(send(Probe{9}).outcome, Outcome::Printed);
    QCOMPARE(ran.back().first, 9);

    // An empty function removes the registration, and the type fails again as at the start.
    setRunner(typeid(Probe), {});
    QVERIFY(fails(Probe{10}));
    // The runs were those with 7 and 9; 8 went to the handler and 10 found no runner.
    QCOMPARE(ran.size(), size_t(2));
}

void TestReportEngine::aRequestKeepsItsTypeAndGoesElsewhereAsACopy()
{
    const Request preview = Probe{3};
    // to() leaves the original alone, which still goes to the preview it had by default. The path
    // is only carried along; no file is written here.
    const Request pdf = preview.to({Output::Pdf, QStringLiteral("/tmp/a.pdf")});
    QCOMPARE(preview.destination().output, Output::Preview);
    QCOMPARE(pdf.destination().output, Output::Pdf);
    QCOMPARE(pdf.destination().pdfPath, QStringLiteral("/tmp/a.pdf"));
    // The copy holds a Probe with its number, so a runner gets the same type whatever the
    // destination.
    QCOMPARE(pdf.as<Probe>().n, 3);
    QCOMPARE(pdf.code(), QStringLiteral("P"));
    QVERIFY(pdf.is<Probe>() && !pdf.is<Other>());
    // Two ways to ask for the wrong type: get_if() answers with a null pointer, as() throws.
    QVERIFY(!pdf.get_if<Other>());
    QVERIFY_THROWS_EXCEPTION(std::bad_cast, pdf.as<Other>());
    // An empty request sent elsewhere stays empty; a destination alone does not make it a report.
    QVERIFY(Request().empty() && Request().to({Output::Print, {}}).empty());
    QCOMPARE(Request().code(), QString());
}

// Makes the application object before the tests run; the painting of text above needs it.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
