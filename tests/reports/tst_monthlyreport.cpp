// The monthly profit report ("5") read from the page model on the engine under test: the header of
// each view, every slot of the agents', modalities' and suppliers' views where the design puts it,
// the company's totals, the refusals by rights and for a month never stored, the PDF.

#include "FileModes.h"
#include "MonthlyFixture.h"
#include "ScriptedPrompter.h"
#include "profit/MonthlyReport.h"
#include "profit/ProfitReport.h"
#include "reportengine/Painter.h"
#include "reports/Run.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace monthtest;
using profit::MonthlyReport;
using View = MonthlyReport::View;

// Builds the monthly profit report over a fixture database and compares the page model with
// literal texts, positions and fonts. Most tests go from march() through built() or document() to
// reports::buildDocument, and detailOf() turns the placed texts back into comparable lines. The
// last test goes through report::send, so it needs the runners registered and a ScriptedPrompter
// alive to take messages and previews. Every test fills its own TestDb with month() before
// building anything, and the fixed kToday keeps the printed date independent of the day of the
// run.
Q_DECLARE_METATYPE(MonthlyReport::View)
Q_DECLARE_METATYPE(ui::Icon)

namespace {

// Fixed because the header prints it: Label29 is expected to read 01.07.2026.
const QDate kToday(2026, 7, 1);

// The request all the tests start from: company S1, March 2026. Tests of other months, years,
// companies or outputs change just the field concerned, so a different result can be put down to
// that field.
MonthlyReport march(View view)
{
    MonthlyReport r;
    r.company = QStringLiteral("S1");
    r.year = QStringLiteral("2026");
    r.month = 3;
    r.view = view;
    return r;
}

// Keeps the refusal and its icon beside the document, for tests that expect to be refused. The
// rights checked are those of `user`, so a test of rights has to pass the user it prepared.
reports::BuiltDocument built(const MonthlyReport& request, const QString& user = QStringLiteral("ADMIN"))
{
    return reports::buildDocument(request, reports::contextFor(request, user, kToday));
}

// For tests that expect a document. A refusal is logged and becomes an empty document, so the
// comparisons that follow fail with the reason in the log instead of reading an absent value.
report::Document document(const MonthlyReport& request)
{
    const reports::BuiltDocument b = built(request);
    if (b.refusal) qWarning() << "refused:" << *b.refusal;
    return b.document.value_or(report::Document{});
}

// The detail as it reads: a line per height, its texts from left to right joined by " | ", and
// how far below the detail's top each line stands.
struct Detail {
    // Parallel to `tops`: the line at an index stands at the height under the same index.
    QStringList lines;
    QList<int> tops;
};
// Gathers the texts of "Section1" only, so headers and footers never reach the lines. `detailTop`
// is the detail's top on the page, in the same units as the text rectangles.
Detail detailOf(const report::Document& d, int detailTop)
{
    // Ordered by top, then by left, so the order in which the page lists its texts does not
    // matter. The page is not part of the key: texts at equal heights on two pages would fall into
    // one line, and of two texts at the same spot the later replaces the earlier.
    std::map<int, std::map<int, QString>> byTop;
    for (const report::Page& p : d.pages)
        for (const report::TextItem& t : p.texts)
            if (t.section == QLatin1String("Section1")) byTop[t.rect.top()][t.rect.left()] = t.text;
    Detail out;
    for (const auto& [top, texts] : byTop) {
        QStringList line;
        for (const auto& [left, text] : texts) line << text;
        out.lines << line.join(QStringLiteral(" | "));
        out.tops << top - detailTop;
    }
    return out;
}

// The page's top-left corner inside the margins: where "Label2" stands.
QPoint origin(const report::Document& d)
{
    // Without a page or without the label the origin is (0, 0), so position checks fail as
    // comparisons rather than through a null pointer.
    const report::TextItem* name = d.pages.empty() ? nullptr : d.pages.front().first("Label2");
    return name ? name->rect.topLeft() : QPoint();
}

}  // namespace

// Tests whose name has a `_data` twin run once per row of it; each run starts from a database of
// its own.
class TstMonthlyReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        // Printed in the footer, where the header test looks for it in Label24.
        Module1::Subsol_document = QStringLiteral("Kavro 1.0");
        // Most tests call buildDocument without registering the runners, so the report is defined
        // here, once, before any of them builds it.
        reports::define<MonthlyReport>(QStringLiteral("Rapoarte"));
    }

    void headerOfEveryView_data();
    void headerOfEveryView();
    void slotViewsPrintEverySlot_data();
    void slotViewsPrintEverySlot();
    void companyViewPrintsTheStoredTotals();
    void refusedByRightsOrAMonthNeverStored_data();
    void refusedByRightsOrAMonthNeverStored();
    void sentAndSavedAsPdf();
};

// One row per view. What changes between the views here is the caption and the title in Label5;
// the other header texts are the same for all four and stand in the test itself.
void TstMonthlyReport::headerOfEveryView_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("S") << View::Company << "Situatie profit lunar societate" << "- Societate -";
    QTest::newRow("A") << View::Agents << "Situatie profit lunar agenti" << "- Agenti -";
    QTest::newRow("M") << View::Modalities << "Situatie profit lunar modalitati" << "- Modalitati -";
    QTest::newRow("F") << View::Suppliers << "Situatie profit lunar furnizori" << "- Furnizori -";
}

void TstMonthlyReport::headerOfEveryView()
{
    QFETCH(View, view);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    TestDb t;
    month(t);
    const report::Document d = document(march(view));
    QCOMPARE(d.caption, caption);
    QCOMPARE(d.orientation, QPageLayout::Portrait);
    // The month's row once, on one page.
    QCOMPARE(int(d.pages.size()), 1);
    // textsOf collects every text of that name, so a one-entry list also proves that the label is
    // printed once and not repeated.
    QCOMPARE(d.textsOf("Label1"), QStringList{"Situatie lunara a profitului pentru : "});
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label30"), QStringList{"03.2026"});
    QCOMPARE(d.textsOf("Label5"), QStringList{title});
    QCOMPARE(d.textsOf("Label29"), QStringList{"01.07.2026"});
    QCOMPARE(d.textsOf("Label26"), QStringList{"PAG : 1/1"});
    QCOMPARE(d.textsOf("Label24"), QStringList{"Kavro 1.0"});
    // The user's margins of 1 cm; the design's twips from there.
    const QPoint o = origin(d);
    // 1 cm is 567 twips (1440 / 2.54, rounded), so Label2 at this point shows that the margins are
    // applied and that the design starts right at them.
    QCOMPARE(o, QPoint(567, 567));
    const report::TextItem* month = d.pages[0].first("Label30");
    // Offsets are taken from the origin: Label30 is designed at (6240, 510) and so lands at (6807,
    // 1077) on the page.
    QCOMPARE(month->rect, QRect(o + QPoint(6240, 510), QSize(945, 285)));
    QCOMPARE(month->align, report::Align::Center);
    QVERIFY(month->font.bold && month->font.pointSize == 9);
    QCOMPARE(d.pages[0].first("Label5")->rect, QRect(o + QPoint(2685, 900), QSize(3525, 285)));
    // The page number is placed from the bottom edge: its top is 300 twips above the bottom
    // margin, whatever the length of the detail.
    QCOMPARE(d.pages[0].first("Label26")->rect.topLeft(), QPoint(567 + 8985, report::kA4Height - 567 - 300));
}

// `lines` names just the slots that hold data, between the headings and the totals; the test
// generates the others from `word`, `count` and `unstored`. `tops` must list every line, so it has
// `count` + 2 entries.
void TstMonthlyReport::slotViewsPrintEverySlot_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("tops");  // the headings', each slot's, the totals'
    QTest::addColumn<QStringList>("lines");  // the headings, the slots stored, the totals
    QTest::addColumn<QString>("unstored");   // what a slot never stored shows after its label

    // Agents' slots are evenly spaced, 400 twips apart: headings at 15, slot 1 at 400, slot 30 at
    // 12000, totals at 12500.
    QList<int> agents = {15};
    for (int n = 1; n <= 30; ++n) agents << 400 * n;
    agents << 12500;
    QTest::newRow("agents, thirty") << View::Agents << "Agent" << 30 << agents
                                    << QStringList{"Indice agent | Nume agent | Valoare comenzi | Valoare manopera",
                                                   "Agent  01 : | Popescu Ion | 600.00 | 500.00",
                                                   "Agent  30 : | Vasile Dan | 300.00 | 300.10",
                                                   "Total: | 900.00 | 800.10"}
                                    << "0 | 0.00 | 0.00";
    // Modalities and suppliers share these uneven steps (405, 435, 405, 465 and so on), so they
    // are listed and not computed. Modalities take the first 15, ending at 6780 with the totals at
    // 7300; suppliers take all 25, ending at 11025 with the totals at 11500.
    const QList<int> spaced = {810,  1215, 1650, 2055, 2520, 2925, 3360, 3765, 4215,  4620,  5070,  5475, 5910,
                               6315, 6780, 7185, 7620, 8025, 8475, 8880, 9330, 9765, 10170, 10620, 11025};
    // The totals line is a figure of its own, not the sum of the slots printed: slots 08 and 15
    // make 571.40 while the total reads 1,500.20. Having one amount column, an empty slot shows
    // one 0.00.
    QTest::newRow("modalities, fifteen, labour only")
        << View::Modalities << "Modalitate" << 15 << (QList<int>{360} + spaced.mid(0, 15) + QList<int>{7300})
        << QStringList{"Indice modalitate | Nume modalitate | Valoare manopera",
                       "Modalitate  08 : | Serigrafie | 570.40", "Modalitate  15 : | Noua | 1.00", "Total: | 1,500.20"}
        << "0 | 0.00";
    // Slot 18 like its neighbours; amounts in the engine's format, a negative one too.
    QTest::newRow("suppliers, twenty-five")
        << View::Suppliers << "Furnizor" << 25 << (QList<int>{360} + spaced + QList<int>{11500})
        << QStringList{"Indice furnizor | Nume furnizor | Valoare comenzi | Valoare manopera",
                       "Furnizor  01 : | Hartie SRL | 150.00 | 3.00", "Furnizor  18 : | Furnizor Unu | 50.00 | 0.50",
                       "Furnizor  25 : | Ultimul SRL | 1,234,567.89 | -2.25", "Total: | 200.00 | 3.50"}
        << "0 | 0.00 | 0.00";
}

// Rebuilds the complete expected detail from the few lines in the row, then compares texts and
// heights separately, so a failure tells wrong content from wrong placement.
void TstMonthlyReport::slotViewsPrintEverySlot()
{
    QFETCH(View, view);
    QFETCH(QString, word);
    QFETCH(int, count);
    QFETCH(QList<int>, tops);
    QFETCH(QStringList, lines);
    QFETCH(QString, unstored);
    TestDb t;
    month(t);
    const report::Document d = document(march(view));
    // The agents' detail begins 180 twips higher than that of the other views; a wrong top here
    // would shift every entry of `detail.tops` alike.
    const Detail detail = detailOf(d, origin(d).y() + (view == View::Agents ? 1290 : 1470));

    QStringList expected = {lines.front()};
    for (int n = 1; n <= count; ++n) {
        // The number is padded to two digits, as in "Agent  01 :".
        const QString label = QStringLiteral("%1  %2 :").arg(word).arg(n, 2, 10, QLatin1Char('0'));
        // A slot with a line in `lines` must print that line; any other gets the label and the
        // zeros, for example "Agent  02 : | 0 | 0.00 | 0.00". The two-digit number keeps one label
        // from matching another slot's line.
        const QStringList stored = lines.filter(label + " |");
        expected << (stored.isEmpty() ? label + " | " + unstored : stored.front());
    }
    expected << lines.back();
    QCOMPARE(detail.lines, expected);
    QCOMPARE(detail.tops, tops);

    // Names at the left, amounts at the right, the totals line in bold.
    const report::Page& page = d.pages.front();
    for (const report::TextItem& item : page.texts) {
        // Column headings are named "Label…" and follow other rules, so they are left out of the
        // font and alignment checks.
        if (item.section != QLatin1String("Section1") || item.name.startsWith("Label")) continue;
        const bool isName = item.name.contains("_nume_");
        const bool isLabel = item.name.startsWith("Lbl_");
        if (!isLabel) QCOMPARE(item.align, isName ? report::Align::Left : report::Align::Right);
        // Slot fields end in an underscore and two digits; an amount without that ending belongs
        // to the totals line.
        const bool total = !isName && !item.name.contains(QRegularExpression("_\\d\\d$"));
        // 9.75 has an exact binary form, so comparing with == is sound. The field's name is the
        // failure message, since the loop covers dozens of fields.
        QVERIFY2(item.font.pointSize == 9.75 && item.font.bold == (isLabel || total), qPrintable(item.name));
    }
}

void TstMonthlyReport::companyViewPrintsTheStoredTotals()
{
    TestDb t;
    month(t);
    const report::Document d = document(march(View::Company));
    // The detail starts 1470 twips below the origin; `o` below uses the same offset, so its
    // rectangles agree with `tops`.
    const Detail detail = detailOf(d, origin(d).y() + 1470);
    // Sales and production are never stored by the run; "Total clienti finali :" is the final
    // clients' figures, not clienti_val / clienti_man.
    QCOMPARE(detail.lines, (QStringList{"Tip profit | Valoare comenzi | Valoare manopera",
                                        "Societate : | 16,200.50 | 15,000.25", "Vanzari : | 0.00 | 0.00",
                                        "Productie : | 0.00 | 0.00", "Total agenti : | 900.00 | 800.10",
                                        "Total modalitati : | 1,500.20", "Total furnizori : | 200.00 | 3.50",
                                        "Total agentii : | 550.00 | 540.00",
                                        "Total clienti finali : | 1,070.50 | 950.25"}));
    // Nine heights for nine lines, the headings at 360 included. They are the same steps as the
    // first slots of the suppliers' view.
    QCOMPARE(detail.tops, (QList<int>{360, 810, 1215, 1650, 2055, 2520, 2925, 3360, 3765}));
    const report::Page& page = d.pages.front();
    const QPoint o = origin(d) + QPoint(0, 1470);
    QCOMPARE(page.first("Lbl_firma_man")->rect, QRect(o + QPoint(345, 810), QSize(1725, 285)));
    // Wider than the other labels and starting further left, yet ending at the same right edge:
    // 170 + 1900 and 345 + 1725 both give 2070.
    QCOMPARE(page.first("Lbl_client_final_man")->rect, QRect(o + QPoint(170, 3765), QSize(1900, 285)));
    QCOMPARE(page.first("Lbl_firma_man")->align, report::Align::Right);
    QCOMPARE(page.first("firma_val")->rect, QRect(o + QPoint(3000, 810), QSize(2085, 285)));
    QCOMPARE(page.first("firma_man")->rect, QRect(o + QPoint(6000, 810), QSize(1800, 285)));
    QVERIFY(!page.first("firma_val")->font.bold && page.first("Lbl_firma_man")->font.bold);
}

// An empty message marks a row that must be accepted; its icon is then not compared. The rows on
// rights keep the stored month, and the rows on the month use a user with sufficient rights, so
// each refusal has a single cause.
void TstMonthlyReport::refusedByRightsOrAMonthNeverStored_data()
{
    QTest::addColumn<QString>("rights");  // "-": no rights row
    QTest::addColumn<QString>("change");  // of the request
    QTest::addColumn<QString>("message");
    QTest::addColumn<ui::Icon>("icon");
    const QString none = "Eroare alocare acces utilizator!", no = "Eroare drepturi acces utilizator!";
    QTest::newRow("no rights row") << "-" << "" << none << ui::Icon::Critical;
    QTest::newRow("agent") << "A" << "" << no << ui::Icon::Critical;
    QTest::newRow("production") << "P" << "" << no << ui::Icon::Critical;
    QTest::newRow("design") << "D" << "" << no << ui::Icon::Critical;
    QTest::newRow("supervisor") << "S" << "" << "" << ui::Icon::None;
    QTest::newRow("invoicing") << "F" << "" << "" << ui::Icon::None;
    QTest::newRow("a month never stored") << "S" << "month" << "Profitul lunii 05.2026 nu a fost calculat."
                                          << ui::Icon::Exclamation;
    QTest::newRow("another year") << "S" << "year" << "Profitul lunii 03.2025 nu a fost calculat."
                                  << ui::Icon::Exclamation;
    QTest::newRow("a company without months") << "S" << "company" << "Profitul lunii 03.2026 nu a fost calculat."
                                              << ui::Icon::Exclamation;
}

void TstMonthlyReport::refusedByRightsOrAMonthNeverStored()
{
    QFETCH(QString, rights);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(ui::Icon, icon);
    TestDb t;
    month(t);
    if (rights == "-")
        db::Query(t.fixture(), "DELETE FROM Drepturi_acces WHERE utiliz = 'ION'").exec();
    else
        t.addRights("ION", rights);
    MonthlyReport r = march(View::Agents);
    // At most one field moves away from march(). The message names the month and year but not the
    // company, which is why the S3 row still expects 03.2026.
    if (change == "month") r.month = 5;
    if (change == "year") r.year = "2025";
    if (change == "company") r.company = "S3";
    const reports::BuiltDocument b = built(r, "ION");
    if (message.isEmpty()) {
        QVERIFY(b.document && !b.refusal);
        return;
    }
    QVERIFY(!b.document);
    // value_or turns an absent refusal into an empty text, which fails the comparison instead of
    // being undefined.
    QCOMPARE(b.refusal.value_or(QString()), message);
    QCOMPARE(b.refusalIcon, icon);
}

void TstMonthlyReport::sentAndSavedAsPdf()
{
    TestDb t;
    month(t);
    profit::registerReports();
    // Runners are kept per request type outside this test, and a failing QCOMPARE returns at once;
    // the guard clears both on every way out, so no later test meets them.
    const auto unregister = qScopeGuard([] {
        report::setRunner(typeid(MonthlyReport), {});
        report::setRunner(typeid(profit::ProfitReport), {});
    });
    {
        // Scoped so that this prompter is gone before the PDF part makes its own and starts with
        // empty records.
        ScriptedPrompter prompter;
        QCOMPARE(report::send(march(View::Suppliers)).outcome, report::Outcome::Previewed);
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
        // A month never stored: said, nothing shown.
        MonthlyReport may = march(View::Company);
        may.month = 5;
        QCOMPARE(report::send(may).outcome, report::Outcome::Refused);
        QCOMPARE(prompter.texts(), QStringList{"Profitul lunii 05.2026 nu a fost calculat."});
        // Still the one preview from the suppliers' view: the refused request added none.
        QCOMPARE(prompter.modals.size(), qsizetype(1));
    }
    // With an open umask the mode 600 expected below has to come from the code that writes the
    // file, not from the environment the test runs in.
    const testsupport::OpenUmask open;
    QTemporaryDir dir;
    const QString file = dir.filePath("lunar.pdf");
    MonthlyReport r = march(View::Agents);
    r.to = {report::Output::Pdf, file};
    ScriptedPrompter prompter;
    QCOMPARE(report::send(r).outcome, report::Outcome::Saved);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The signature every PDF starts with; enough to show that a PDF was written, not what is on
    // its pages.
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(testsupport::modeOf(file), QStringLiteral("600"));

    // Each view to a folder named by KAVRO_PDF_DIR, to be looked at.
    const QString folder = qEnvironmentVariable("KAVRO_PDF_DIR");
    // Ordinary runs stop here; the files below are written only when the variable is set, and they
    // stay in that folder.
    if (folder.isEmpty()) return;
    for (const auto& [name, view] : std::vector<std::pair<QString, View>>{
             {"S", View::Company}, {"A", View::Agents}, {"M", View::Modalities}, {"F", View::Suppliers}})
        QVERIFY(report::writePdf(document(march(view)), folder + "/profit_lunar_" + name + ".pdf"));
}

QTEST_MAIN(TstMonthlyReport)
#include "tst_monthlyreport.moc"
