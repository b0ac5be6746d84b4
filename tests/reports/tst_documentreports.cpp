// What the front sheet of an order or offer and a client's orders and offers lists print, read
// from the page model on the engine under test, and how a run of them ends.

#include "DocumentsFixture.h"
#include "FileModes.h"
#include "PlanCheck.h"
#include "ScriptedPrompter.h"
#include "Statements.h"
#include "WindowChecks.h"
#include "core/Dates.h"
#include "platform/Db.h"
#include "platform/Paths.h"
#include "platform/Printing.h"
#include "reports/Output.h"
#include "reports/PreviewDialog.h"
#include "reports/Run.h"
#include "shell/Printers.h"
#include "values/Values.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace doctest;
using documents::DocumentKey;
using documents::Side;
using reports::ClientDocuments;
using reports::FrontSheet;
using testsupport::TestDb;

namespace {

// Handed to contextFor by built(), so the printed date can be compared as the fixed text
// 01.07.2026. reports::run takes no date, which is why the file names further down use the current
// day.
const QDate kToday(2026, 7, 1);

// The year is a field of its own and need not match the date: shop() stores a document dated
// 10.04.2026 under the year 2025. Company S1 is fixed, so two keys differ by year, date and
// number.
DocumentKey key(const QDate& date, qint64 number, const QString& year = kYear)
{
    return {QStringLiteral("S1"), year, date, number};
}

// The shop of the fixture, with a second mark (MARIA, agent 8) and the user's report period
// February to December: client 10 (agent 7) has three documents in the period on each side, by
// MARIA, priced 0.10, 0.20 and 0.70, the first with offset and decal rows, the second with a decal
// row; one before the period; client 11 one in it; and in 2025 a document under the second one's
// date and number with an offset row.
void shop(TestDb& t)
{
    // Must come before the rest: the UPDATE of RSetari below changes a settings row and adds none,
    // so ADMIN's row has to exist by then.
    prepare(t);
    QSqlDatabase f = t.fixture();
    // Ties the login MARIA to an agent other than the client's own. An order's sheet must then
    // print Ionescu Maria and an offer's Popescu Ion, so mixing up the two sources shows.
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz) VALUES (?, ?, ?, ?, ?, ?)")
        .exec({"S1", kYear, 8, "Ionescu", "Maria", "MARIA"});
    // The lists print these two dates in their heading and filter by them: 15.01.2026 falls
    // outside, while March, April and May fall inside.
    db::Query(f, "UPDATE RSetari SET data_inc = ?, data_sf = ? WHERE utiliz = ?")
        .exec({QDate(2026, 2, 1), QDate(2026, 12, 31), "ADMIN"});
    // Both sides get the same documents, so one set of expected numbers and totals serves the
    // order and the offer variants of a test.
    for (const Side side : {Side::Offer, Side::Order}) {
        const QString rows = side == Side::Offer ? "Oferte_" : "Comenzi_";
        putDocument(t, side, key(QDate(2026, 3, 5), 1), "10", "MARIA", {{"denumire", "Pliante"}, {"pret_com", 0.10}});
        putDocument(t, side, key(QDate(2026, 4, 10), 2), "10", "MARIA",
                    {{"denumire", "Afise"}, {"pret_com", 0.20}, {"tehnologie", "Decalcomanie"}});
        // This document gets no row in the _TIP or _DEC tables. It shows in the client's full
        // list, but has to be missing from the list of any technology.
        putDocument(t, side, key(QDate(2026, 5, 15), 3), "10", "MARIA", {{"denumire", "Brosuri"}, {"pret_com", 0.70}});
        // This one and the next two are decoys: wrong period, wrong client, wrong year. Their
        // prices 5, 7 and 9 are far above the real total of 1.00, so a document that slips through
        // a filter changes the sum visibly.
        putDocument(t, side, key(QDate(2026, 1, 15), 4), "10", "MARIA", {{"pret_com", 5}});
        putDocument(t, side, key(QDate(2026, 6, 1), 5), "11", "MARIA", {{"pret_com", 7}});
        putDocument(t, side, key(QDate(2026, 4, 10), 2, "2025"), "10", "MARIA", {{"pret_com", 9}});
        // The lists of a technology follow these rows and not the technology stored on the
        // document. Number 1 has a row in both tables and so belongs to both lists.
        putRow(t, rows + "TIP", key(QDate(2026, 3, 5), 1), 0.10, 0);
        putRow(t, rows + "DEC", key(QDate(2026, 3, 5), 1), 0.10, 0);
        putRow(t, rows + "DEC", key(QDate(2026, 4, 10), 2), 0.20, 0);
        putRow(t, rows + "TIP", key(QDate(2026, 4, 10), 2, "2025"), 9, 0);
    }
}

// Builds the page model without running the request, so nothing is shown, saved or printed. Tests
// of content go through here, tests of messages and outcomes through reports::run.
reports::BuiltDocument built(const report::Request& request)
{
    return reports::buildDocument(request, reports::contextFor(request, QStringLiteral("ADMIN"), kToday));
}

// A refused request gives an empty document and a warning in the log. The comparison that follows
// then fails with the reason beside it, where reading the empty optional would be undefined.
report::Document page(const report::Request& request)
{
    const reports::BuiltDocument b = built(request);
    if (b.refusal) qWarning() << "refused:" << *b.refusal;
    return b.document.value_or(report::Document{});
}

// The last member stays at its default, with which reports::run opens the preview. Tests that want
// a file or a printer set the destination afterwards.
FrontSheet sheet(FrontSheet::Kind kind, const DocumentKey& k)
{
    return {kind, k.company, k.year, k.date, k.number, {}};
}

// Client and technology go in exactly as given, spaces included, so tests can pass " 10 " or "
// Decalcomanie " and see that the report trims them.
ClientDocuments list(ClientDocuments::Kind kind, const QString& client, const QString& technology = {})
{
    return {kind, QStringLiteral("S1"), kYear, client, technology, {}};
}

// Tops of the controls from the top of the band they print in, the front sheet's frame at 990.
int topInBand(const report::Document& d, const QString& name)
{
    // The frame's top less 990 is where the band starts, which makes the result independent of the
    // page margin. With the frame at 1500 the band starts at 510, and a control at 795 gives 285.
    // A control that was not printed gives -1, which equals none of the expected tops. The page
    // must hold at least one rectangle.
    const report::TextItem* item = d.pages.at(0).first(name);
    return item ? item->rect.top() - (d.pages.at(0).rects.at(0).rect.top() - 990) : -1;
}

}  // namespace

// Lets these types travel through the data tables' columns. The macros have to stand outside the
// unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(FrontSheet::Kind)
Q_DECLARE_METATYPE(ClientDocuments::Kind)
Q_DECLARE_METATYPE(report::Request)

class TstDocumentReports : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test. The folders must be set up by then, because
    // the last test deletes the whole tree that paths::crmFolder() names.
    void initTestCase()
    {
        testsupport::isolateUserFolders();
        // A global that stays set for the whole run. The front sheet and the lists are both
        // expected to print it in Label24.
        Module1::Subsol_document = QStringLiteral("Kavro 1.0");
    }

    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once for each row. Each run builds its own TestDb, so changes to
    // the data do not carry over.
    void frontSheetShowsTheDocument_data();
    void frontSheetShowsTheDocument();
    void frontSheetLeavesAMissingClientAndAuthorBlank();
    void frontSheetWrapsTheTitleAndMarksWhatIsLeftOut();
    void refusals();
    void clientListNewestFirstWithCountAndTotal_data();
    void clientListNewestFirstWithCountAndTotal();
    void technologyListHasTheDocumentsWithItsRows_data();
    void technologyListHasTheDocumentsWithItsRows();
    void everyStatementIsServedByAnIndex();
    void outcomes();
    void withoutAPrinterEveryPathEndsInThePreview();
    void previewAndPrintDialogSpeakRomanian();
    void aFailingStatementIsShownOnceAndLeavesNothing();
    void pdfFromThePreviewUnderItsOwnName_data();
    void pdfFromThePreviewUnderItsOwnName();
};

void TstDocumentReports::frontSheetShowsTheDocument_data()
{
    // Column names and types must match the QFETCH lines of the test exactly, since they are
    // looked up by name at run time.
    QTest::addColumn<FrontSheet::Kind>("kind");
    QTest::addColumn<QString>("numberCaption");
    QTest::addColumn<QStringList>("author");
    // The order names who entered it; the offer its client's agent.
    QTest::newRow("C") << FrontSheet::Kind::Order << "COMANDA NR. :" << QStringList{"Ionescu", "Maria"};
    QTest::newRow("CP") << FrontSheet::Kind::Production << "COMANDA NR. :" << QStringList{"Ionescu", "Maria"};
    // The offer's caption has no space before the colon, unlike the order's. The comparison is
    // exact, so the difference counts.
    QTest::newRow("O") << FrontSheet::Kind::Offer << "OFERTA NR.:" << QStringList{"Popescu", "Ion"};
}

void TstDocumentReports::frontSheetShowsTheDocument()
{
    QFETCH(FrontSheet::Kind, kind);
    QFETCH(QString, numberCaption);
    QFETCH(QStringList, author);
    TestDb t;
    shop(t);
    const report::Document d = page(sheet(kind, key(QDate(2026, 4, 10), 2)));
    QCOMPARE(d.pages.size(), size_t(1));  // not the 2025 document of the same date and number
    QCOMPARE(d.orientation, QPageLayout::Portrait);
    QCOMPARE(d.textsOf("Label2"), QStringList{numberCaption});
    // textsOf returns the text of every control with that name, so comparing with a list of one
    // also proves that the control printed once. shop() sets just the title, price and technology
    // of this document; values such as 1000 or 70x100 come from what putDocument fills in by
    // itself.
    const QMap<QString, QString> values = {
        {"Text1", "10.04.2026"}, {"Text3", "2"},      {"Text2", "Agentia Alfa"}, {"Text4", "Afise"},
        {"Text5", "1000"},       {"Text6", "4+0"},    {"Text7", "carton"},       {"Text8", "70x100"},
        {"Text9", "A4"},         {"Text10", "0"},     {"Text12", "Decalcomanie"}, {"Text14", "lac UV"},
        {"Text15", "30.06.2026"}, {"Text16", author[0]}, {"Text17", author[1]},  {"Text18", "0"},
        {"Label24", "Kavro 1.0"}, {"Label29", "01.07.2026"}};
    for (auto it = values.cbegin(); it != values.cend(); ++it) QCOMPARE(d.textsOf(it.key()), QStringList{it.value()});
    // The control must be absent altogether. That differs from a control printed with empty text,
    // which the test of the missing client expects.
    QVERIFY(d.named("Text13").empty());

    // Measured within the band by topInBand, so moving the whole band on the page breaks nothing
    // here, while moving one control against the frame does.
    const QMap<QString, int> tops = {{"Label1", 285},  {"Label3", 1170},  {"Label4", 1905},  {"Label5", 2640},
                                     {"Label6", 3300}, {"Label7", 4800},  {"Label8", 6300},  {"Label10", 6300},
                                     {"Label11", 7200}, {"Label12", 7800}, {"Label13", 8400}, {"Label14", 8800},
                                     {"Label15", 9500}, {"Text14", 10035}, {"Label16", 12900}, {"Label17", 13800},
                                     {"Label18", 13800}, {"Text16", 13800}, {"Text17", 13800}};
    for (auto it = tops.cbegin(); it != tops.cend(); ++it) QCOMPARE(topInBand(d, it.key()), it.value());
    QCOMPARE(d.textsOf("Label15"), QStringList{"CARACTERISTICILE  LUCRARII :"});
    QCOMPARE(d.textsOf("Label17"), QStringList{"INTOCMIT DE :"});
    // The frame and its eleven rules, all on the page.
    const report::Page& p = d.pages.at(0);
    QCOMPARE(p.rects.size(), size_t(1));
    // The frame runs from 990 to 990 + 13830 = 14820 within the band, so the first rule at 1695
    // and the last at 13500 both lie inside it.
    QCOMPARE(p.rects[0].rect.height(), 13830);
    QCOMPARE(p.lines.size(), size_t(11));
    const int band = p.rects[0].rect.top() - 990;
    QCOMPARE(p.lines.front().from.y() - band, 1695);
    QCOMPARE(p.lines.back().from.y() - band, 13500);
    for (const report::TextItem& text : p.texts) QVERIFY(text.rect.bottom() < d.pageSize.height());
}

void TstDocumentReports::frontSheetLeavesAMissingClientAndAuthorBlank()
{
    TestDb t;
    shop(t);
    // shop() adds neither a client 99 nor a user NIMENI. The document has to print all the same,
    // so failed lookups may empty their fields but not drop the document.
    for (const Side side : {Side::Offer, Side::Order})
        putDocument(t, side, key(QDate(2026, 8, 1), 9), "99", "NIMENI", {{"denumire", "Etichete"}});
    // The two kinds find the author differently, the order through the user who entered it and the
    // offer through the client's agent, so both lookups are tried with nothing to find.
    for (const FrontSheet::Kind kind : {FrontSheet::Kind::Order, FrontSheet::Kind::Offer}) {
        const report::Document d = page(sheet(kind, key(QDate(2026, 8, 1), 9)));
        QCOMPARE(d.pages.size(), size_t(1));
        QCOMPARE(d.textsOf("Text4"), QStringList{"Etichete"});
        // A list holding one empty string means the control is on the page without text. An empty
        // list would mean it was not printed.
        for (const char* blank : {"Text2", "Text16", "Text17"}) QCOMPARE(d.textsOf(blank), QStringList{QString()});
    }
}

void TstDocumentReports::frontSheetWrapsTheTitleAndMarksWhatIsLeftOut()
{
    TestDb t;
    shop(t);
    QStringList typed;
    // Twelve lines are more than the box of characteristics can show, and numbering them makes it
    // possible to tell which ones were kept.
    for (int i = 1; i <= 12; ++i) typed << QStringLiteral("rand %1").arg(i);
    // Wide letters make the title too long for one line, and the words between them give places to
    // break.
    const QString title = QStringLiteral("WWWWWWW MMMMMMM WWWWWWW MMMMMMM WWWWWWWW");
    putDocument(t, Side::Order, key(QDate(2026, 8, 1), 9), "10", "MARIA",
                {{"denumire", title}, {"diverse", typed.join('\n')}});
    const report::Document d = page(sheet(FrontSheet::Kind::Order, key(QDate(2026, 8, 1), 9)));

    // The title's box holds two lines, above the rule under it, and breaks at words.
    const report::TextItem* job = d.pages.at(0).first("Text4");
    // Also guards the lines below, which read through job: QVERIFY leaves the test if the title
    // was not printed.
    QVERIFY(job && job->wrap);
    QVERIFY(job->rect.height() >= 2 * 200);
    QVERIFY(topInBand(d, "Text4") + job->rect.height() <= 2400);
    // The item's text carries its line breaks. Putting a space in place of each gives back the
    // title only if the breaks fell between words; a break inside a word would leave an extra
    // space.
    QCOMPARE(job->text.split('\n').join(' '), title);
    // The characteristics that fit, then the sign that more were left out.
    const QStringList shown = d.textsOf("Text14").value(0).split('\n');
    // At least seven lines must fit, yet fewer than twelve. A missing control becomes one empty
    // line here and fails the lower bound instead of crashing.
    QVERIFY2(shown.size() >= 7 && shown.size() < 12, qPrintable(shown.join('|')));
    // The last shown line is left out because it carries the ellipsis checked next. If eight lines
    // are shown, the first seven must be "rand 1" to "rand 7".
    QCOMPARE(shown.mid(0, shown.size() - 1), typed.mid(0, shown.size() - 1));
    QVERIFY(shown.last().endsWith(QChar(0x2026)));
}

void TstDocumentReports::refusals()
{
    TestDb t;
    shop(t);
    // An empty message stands for a request turned down silently; the icon is then not compared.
    struct Case {
        const char* name;
        report::Request request;
        QString message;
        ui::Icon icon;
    };
    // Two kinds of refusal meet here. Incomplete keys and blank clients are turned down for what
    // the request lacks, while "order gone" has a complete key, dated the 11th, that matches no
    // document because number 2 is dated the 10th.
    const Case cases[] = {
        {"production, none chosen", sheet(FrontSheet::Kind::Production, key(QDate(), 0)), "Selectati o comanda!",
         ui::Icon::Critical},
        {"order, no date", sheet(FrontSheet::Kind::Order, key(QDate(), 2)), QString(), ui::Icon::Exclamation},
        {"offer, number 0", sheet(FrontSheet::Kind::Offer, key(QDate(2026, 4, 10), 0)), QString(),
         ui::Icon::Exclamation},
        {"order gone", sheet(FrontSheet::Kind::Order, key(QDate(2026, 4, 11), 2)), values::kGoneMeanwhile,
         ui::Icon::Exclamation},
        {"orders, no client", list(ClientDocuments::Kind::Orders, "  "), "Faceti click pe o comanda!",
         ui::Icon::Exclamation},
        {"orders of a technology, no client", list(ClientDocuments::Kind::OrdersOfTechnology, "", "Tipar offset"),
         "Faceti click pe o comanda!", ui::Icon::Exclamation},
        {"offers, no client", list(ClientDocuments::Kind::Offers, ""), "Faceti click pe o oferta!",
         ui::Icon::Exclamation},
        {"offers of a technology, no client", list(ClientDocuments::Kind::OffersOfTechnology, " "),
         "Faceti click pe o oferta!", ui::Icon::Exclamation},
    };
    for (const Case& c : cases) {
        const reports::BuiltDocument b = built(c.request);
        // Refusal and document exclude each other. The check also has to precede the next line,
        // which reads the refusal.
        QVERIFY2(b.refusal && !b.document, c.name);
        QCOMPARE(*b.refusal, c.message);
        if (!c.message.isEmpty()) QCOMPARE(b.refusalIcon, c.icon);

        // Through the run: said once with its icon, or nothing said at all.
        ScriptedPrompter prompter;
        // The same request again by the way the program's user meets it. The default destination
        // is the preview, so an empty list of modals shows that a refusal stops before the window
        // opens.
        const report::Result r = reports::run(c.request, nullptr);
        QCOMPARE(r.outcome, report::Outcome::Refused);
        QCOMPARE(r.message, c.message);
        QVERIFY(prompter.modals.isEmpty());
        if (c.message.isEmpty()) {
            QVERIFY2(prompter.shown.empty(), c.name);
        } else {
            QCOMPARE(prompter.texts(), QStringList{c.message});
            QCOMPARE(prompter.shown.front().icon, c.icon);
        }
    }
}

void TstDocumentReports::clientListNewestFirstWithCountAndTotal_data()
{
    QTest::addColumn<ClientDocuments::Kind>("kind");
    QTest::addColumn<QStringList>("captions");  // title, date, number and name columns
    QTest::newRow("CC") << ClientDocuments::Kind::Orders
                        << QStringList{"Lista comenzilor", "Data comanda", "Nr. comanda", "Denumire comanda"};
    QTest::newRow("OC") << ClientDocuments::Kind::Offers
                        << QStringList{"Lista ofertelor", "Data oferta", "Numar oferta", "Denumire oferta"};
}

void TstDocumentReports::clientListNewestFirstWithCountAndTotal()
{
    QFETCH(ClientDocuments::Kind, kind);
    QFETCH(QStringList, captions);
    TestDb t;
    shop(t);
    // The client is stored as "10"; the spaces around it must not keep its documents from being
    // found.
    const report::Document d = page(list(kind, " 10 "));
    // The offers list bears this caption too, and further down also "Numar comenzi:". Both are
    // compared outside the data table because they do not vary with the kind.
    QCOMPARE(d.caption, QString("Comenzi-Client"));
    QCOMPARE(d.orientation, QPageLayout::Landscape);
    QCOMPARE(d.textsOf("Label1"), QStringList{captions[0]});
    // The three headings are joined in the order of the table's captions after the title: date,
    // number, name.
    QCOMPARE(d.textsOf("Label3") + d.textsOf("Label6") + d.textsOf("Label43"), captions.mid(1));
    QCOMPARE(d.textsOf("Label2"), QStringList{"Prima SRL"});
    QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    QCOMPARE(d.textsOf("Label30") + d.textsOf("Label31"), (QStringList{"01.02.2026", "31.12.2026"}));
    QCOMPARE(d.textsOf("Label26"), QStringList{"PAG : 1/1"});
    QCOMPARE(d.textsOf("Label24"), QStringList{"Kavro 1.0"});
    // In the period, of this client, company and year only; the document's own name and technology.
    QCOMPARE(d.textsOf("Text2"), (QStringList{"3", "2", "1"}));
    // Texts come in the order of the rows, so the same place in each list is the same document: 3,
    // 15.05.2026, Brosuri, 0.70 is the first row.
    QCOMPARE(d.textsOf("Text5"), (QStringList{"15.05.2026", "10.04.2026", "05.03.2026"}));
    QCOMPARE(d.textsOf("Text4"), (QStringList{"Brosuri", "Afise", "Pliante"}));
    QCOMPARE(d.textsOf("Text1"), (QStringList{"Tipar offset", "Decalcomanie", "Tipar offset"}));
    QCOMPARE(d.textsOf("Text7"), (QStringList{"0.70", "0.20", "0.10"}));
    QCOMPARE(d.textsOf("Text8"), (QStringList{"30.06.2026", "30.06.2026", "30.06.2026"}));
    QCOMPARE(d.textsOf("Label9"), QStringList{"Numar comenzi:"});
    QCOMPARE(d.textsOf("Text3"), QStringList{"3"});
    QCOMPARE(d.textsOf("Label10"), QStringList{"Total valoare:"});
    // 0.70 + 0.20 + 0.10. Letting in the January document would give 6.00, the other client's 8.00
    // and the one of 2025 10.00.
    QCOMPARE(d.textsOf("Function1"), QStringList{"1.00"});

    // A client without a row prints with no name and an empty list; so does a user without a period.
    const report::Document stranger = page(list(kind, "12"));
    QCOMPARE(stranger.textsOf("Label4"), QStringList{"Client : "});
    // No detail row at all is printed, not a blank one, while the count and the total below still
    // appear as 0 and 0.00.
    QVERIFY(stranger.textsOf("Text2").isEmpty());
    QCOMPARE(stranger.textsOf("Text3"), QStringList{"0"});
    QCOMPARE(stranger.textsOf("Function1"), QStringList{"0.00"});
    // A missing period does not mean an unlimited one: the client's name is still found, but none
    // of its documents are listed.
    db::Query(t.fixture(), "UPDATE RSetari SET data_inc = NULL, data_sf = NULL WHERE utiliz = ?").exec({"ADMIN"});
    const report::Document noPeriod = page(list(kind, "10"));
    QCOMPARE(noPeriod.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    QVERIFY(noPeriod.textsOf("Text2").isEmpty());
    QCOMPARE(noPeriod.textsOf("Text3"), QStringList{"0"});
}

void TstDocumentReports::technologyListHasTheDocumentsWithItsRows_data()
{
    QTest::addColumn<ClientDocuments::Kind>("kind");
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("total");
    // The orders and the offers share the expected numbers, because shop() fills both sides alike.
    for (const auto& [side, kind] : {std::pair{"CT", ClientDocuments::Kind::OrdersOfTechnology},
                                     std::pair{"OT", ClientDocuments::Kind::OffersOfTechnology}}) {
        // The 2025 document of the second one's date and number has the offset row, not it.
        QTest::addRow("%s offset", side) << kind << "Tipar offset" << QStringList{"1"} << "0.10";
        // Number 2 at 0.20 and number 1 at 0.10 make 0.30, the newer first. Number 1 is here
        // because of its _DEC row, although its own technology prints as "Tipar offset" in the
        // full list.
        QTest::addRow("%s decals", side) << kind << " Decalcomanie " << QStringList{"2", "1"} << "0.30";
        // A technology for which nothing is found gives an empty list with its totals, not a
        // refusal.
        QTest::addRow("%s unused", side) << kind << "Tampografie" << QStringList{} << "0.00";
        QTest::addRow("%s no sheet", side) << kind << "Plotter" << QStringList{} << "0.00";
        // A blank technology lists nothing. It must not fall back to all the client's documents,
        // nor be refused, since a client is given.
        QTest::addRow("%s none", side) << kind << "" << QStringList{} << "0.00";
    }
}

void TstDocumentReports::technologyListHasTheDocumentsWithItsRows()
{
    QFETCH(ClientDocuments::Kind, kind);
    QFETCH(QString, technology);
    QFETCH(QStringList, numbers);
    QFETCH(QString, total);
    TestDb t;
    shop(t);
    const report::Document d = page(list(kind, "10", technology));
    QCOMPARE(d.textsOf("Label4"), QStringList{"Client : Agentia Alfa"});
    QCOMPARE(d.textsOf("Text2"), numbers);
    // Each row prints the technology asked for, trimmed, and not the one stored on the document.
    // With no rows expected, the constructed list is empty as well.
    QCOMPARE(d.textsOf("Text1"), QStringList(numbers.size(), technology.trimmed()));
    QCOMPARE(d.textsOf("Text3"), QStringList{QString::number(numbers.size())});
    QCOMPARE(d.textsOf("Function1"), QStringList{total});
}

void TstDocumentReports::everyStatementIsServedByAnIndex()
{
    TestDb t;
    shop(t);
    const auto order = key(QDate(2026, 4, 10), 2);
    const std::vector<report::Request> requests = {
        sheet(FrontSheet::Kind::Order, order),
        sheet(FrontSheet::Kind::Offer, order),
        list(ClientDocuments::Kind::Orders, "10"),
        list(ClientDocuments::Kind::Offers, "10"),
        list(ClientDocuments::Kind::OrdersOfTechnology, "10", "Decalcomanie"),
        list(ClientDocuments::Kind::OffersOfTechnology, "10", "Tipar offset"),
    };
    for (const report::Request& request : requests) {
        // A new recorder for each request, created before the build so that it catches what the
        // build runs, with the bound values needed to check each plan.
        testsupport::Statements statements;
        // Without this a refused request would run few statements or none, and the loop below
        // would pass having checked nothing.
        QVERIFY(built(request).document);
        for (const auto& [sql, values] : statements.seen) {
            // Statements that touch neither the orders' nor the offers' tables, such as lookups in
            // small tables, are not held to having an index.
            if (!sql.contains("Comenzi") && !sql.contains("Oferte")) continue;
            const testsupport::PlanCheck check = testsupport::checkPlan(t.fixture(), sql, values);
            QVERIFY2(check.problems.isEmpty(), qPrintable(sql + '\n' + check.problems.join('\n') + '\n' + check.plan));
        }
    }
}

void TstDocumentReports::outcomes()
{
    TestDb t;
    shop(t);
    QTemporaryDir dir;
    const QString file = dir.filePath("lista.pdf");
    // Reads the file's first five bytes, the signature a PDF starts with. A file that cannot be
    // opened, for instance because it was not written, counts as not a PDF.
    const auto isPdf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    };
    const report::Destination toPdf{report::Output::Pdf, file};
    const report::Destination toPrinter{report::Output::Print, {}};

    {  // The preview is the modal window.
        ScriptedPrompter prompter;
        const report::Result r = reports::run(sheet(FrontSheet::Kind::Order, key(QDate(2026, 4, 10), 2)), nullptr);
        QCOMPARE(r.outcome, report::Outcome::Previewed);
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
        QVERIFY(prompter.shown.empty());
    }
    {  // A PDF file.
        ScriptedPrompter prompter;
        ClientDocuments request = list(ClientDocuments::Kind::Orders, "10");
        // With the path already in the request nobody has to be asked for one, so no window may
        // open.
        request.to = toPdf;
        QCOMPARE(reports::run(request, nullptr).outcome, report::Outcome::Saved);
        QVERIFY(isPdf(file));
        QVERIFY(prompter.modals.isEmpty());
        // Removed so that the later checks, which use the same path, cannot be satisfied by this
        // file.
        QFile::remove(file);
    }

    printing::setTestPrinters({"Test"}, "Test");
    // Both settings need a printer, because the jobs below include a landscape list and a portrait
    // front sheet.
    Module1::Imprimanta_portret = QStringLiteral("Test");
    Module1::Imprimanta_vedere = QStringLiteral("Test");
    // Print jobs land in this file, which is how the test can tell whether one was sent.
    printing::setTestOutputFile(file);
    {  // The user's settings offer the print dialog: cancelled, nothing printed.
        ScriptedPrompter prompter;
        // Handlers are used up in the order they were added, one for each modal window; what a
        // handler returns is the dialog's result.
        prompter.modalHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
        ClientDocuments request = list(ClientDocuments::Kind::OffersOfTechnology, "10", "Decalcomanie");
        request.to = toPrinter;
        QCOMPARE(reports::run(request, nullptr).outcome, report::Outcome::Cancelled);
        QCOMPARE(prompter.modals, QStringList{"DialogImprimare"});
        QVERIFY(!QFile::exists(file));
    }
    // From here on printing goes without the dialog for this user, so the runs below must leave
    // the list of modals empty.
    db::Query(t.fixture(), "UPDATE RSetari SET dialog_print = ? WHERE utiliz = ?").exec({"0", "ADMIN"});
    for (const report::Request& request :
         {report::Request(list(ClientDocuments::Kind::Orders, "10")),
          report::Request(sheet(FrontSheet::Kind::Production, key(QDate(2026, 4, 10), 2)))}) {
        // Straight to the printer of its orientation.
        ScriptedPrompter prompter;
        // The request is const here, so to() hands back one with the new destination, unlike the
        // plain field of that name on FrontSheet and ClientDocuments.
        const report::Request printed = request.to(toPrinter);
        QCOMPARE(reports::run(printed, nullptr).outcome, report::Outcome::Printed);
        QVERIFY(prompter.modals.isEmpty());
        QVERIFY(isPdf(file));
        // Otherwise the second request could pass on the file printed by the first.
        QFile::remove(file);
    }
    // These settings outlive the test's local objects, so they are put back for the tests that
    // follow.
    printing::setTestOutputFile({});
    printing::clearTestPrinters();
}

void TstDocumentReports::withoutAPrinterEveryPathEndsInThePreview()
{
    TestDb t;
    shop(t);
    QTemporaryDir dir;
    // Where a job that reached a printer would land: no path may write it.
    const QString unasked = dir.filePath("print.pdf");
    const QString chosen = dir.filePath("lista.pdf");
    // A workstation without printers, so none was ever chosen.
    printing::setTestPrinters({});
    printing::setTestOutputFile(unasked);
    Module1::Imprimanta_portret.clear();
    Module1::Imprimanta_vedere.clear();
    // Turning the print dialog off makes "Listare" try to print directly, the path on which a
    // missing printer is found out last.
    db::Query(t.fixture(), "UPDATE RSetari SET dialog_print = ? WHERE utiliz = ?").exec({"0", "ADMIN"});

    {  // "Listare": told, then the preview, whose "Salvare PDF" writes the file the user names.
        ScriptedPrompter prompter;
        // The answer the next save dialog gets, so the file goes to a path the test can look at.
        prompter.saveFiles.push_back(chosen);
        prompter.modalHandlers.push_back([](QDialog& d) {
            d.findChild<QAction*>(QStringLiteral("SalvarePdf"))->trigger();
            return int(QDialog::Rejected);
        });
        ClientDocuments request = list(ClientDocuments::Kind::Orders, "10");
        request.to = {report::Output::Print, {}};
        // Printing was asked for, but the outcome reports what happened: a preview. Saving from
        // inside it does not turn the outcome into Saved either.
        QCOMPARE(reports::run(request, nullptr).outcome, report::Outcome::Previewed);
        // Just the first message is compared, because saving the PDF afterwards brings a message
        // of its own.
        QCOMPARE(prompter.texts().value(0), printers::kNoPrinterMessage);
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
        QVERIFY(QFileInfo(chosen).size() > 0);
    }
    {  // "Imprimare" in the preview: told again, and the preview stays. It fills the screen, the
       // page its width.
        ScriptedPrompter prompter;
        QSize size;
        // Starts as a mode the test does not expect, so FitWidth can only have been read from the
        // dialog.
        auto zoom = reports::PreviewDialog::ZoomMode::Custom;
        prompter.modalHandlers.push_back([&](QDialog& d) {
            size = d.size();
            if (auto* preview = qobject_cast<reports::PreviewDialog*>(&d)) zoom = preview->zoomMode();
            for (QAction* a : d.findChildren<QAction*>())
                if (a->text() == QStringLiteral("Imprimare")) a->trigger();
            return int(QDialog::Rejected);
        });
        QCOMPARE(reports::run(sheet(FrontSheet::Kind::Order, key(QDate(2026, 4, 10), 2)), nullptr).outcome,
                 report::Outcome::Previewed);
        QCOMPARE(prompter.texts(), QStringList{printers::kNoPrinterMessage});
        QCOMPARE(prompter.modals, QStringList{"Previzualizare"});
        QCOMPARE(size, QGuiApplication::primaryScreen()->availableGeometry().size());
        QCOMPARE(zoom, reports::PreviewDialog::ZoomMode::FitWidth);
    }
    // Checked after both paths, as either of them could have sent a job.
    QVERIFY(!QFile::exists(unasked));
    printing::setTestOutputFile({});
    printing::clearTestPrinters();
}

void TstDocumentReports::previewAndPrintDialogSpeakRomanian()
{
    TestDb t;
    shop(t);
    // A printer installed but none chosen: "Imprimare" asks in the print dialog.
    printing::setTestPrinters({"Test"}, "Test");
    Module1::Imprimanta_portret.clear();
    Module1::Imprimanta_vedere.clear();
    // Asks the accessibility layer for the name a screen reader would be given. A widget that was
    // not found, or has no interface, gives an empty string, which the comparisons at the end
    // reject.
    const auto nameOf = [](QWidget* w) {
        QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return a ? a->text(QAccessible::Name) : QString();
    };
    // Findings are collected in the handlers and compared after the run, because a failing
    // QCOMPARE returns without a value and the handlers must return an int.
    QStringList english, unnamed, untranslated;
    QString zoomName, pageName, zoomTip, pageTip;
    {
        // Has to exist before the windows are built and to be read before the block ends, since it
        // gathers the texts for which no translation was found while it lives.
        const testsupport::UntranslatedTexts asked;
        ScriptedPrompter prompter;
        prompter.modalHandlers.push_back([&](QDialog& d) {
            // Lets the event loop run for a moment, so that the window has settled before its
            // texts are read.
            QTest::qWait(50);
            english = testsupport::englishLeft(d);
            unnamed = testsupport::unnamedControls(d);
            auto* zoom = d.findChild<QComboBox*>();
            QLineEdit* page = nullptr;
            // An editable combo box contains a line edit of its own. Skipping those whose parent
            // is a combo box leaves the page number's field.
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (!qobject_cast<QComboBox*>(e->parentWidget())) page = e;
            zoomName = nameOf(zoom);
            pageName = nameOf(page);
            zoomTip = zoom ? zoom->toolTip() : QString();
            pageTip = page ? page->toolTip() : QString();
            // "Imprimare", in Romanian now, still leads to the print dialog.
            for (QAction* a : d.findChildren<QAction*>())
                if (a->text() == QStringLiteral("Imprimare")) a->trigger();
            return int(QDialog::Rejected);
        });
        // Serves the print dialog, which opens while the first handler is still running, from the
        // trigger above. That is why the texts are added to those already found and do not replace
        // them.
        prompter.modalHandlers.push_back([&](QDialog& d) {
            english += testsupport::englishLeft(d);
            return int(QDialog::Rejected);
        });
        QCOMPARE(reports::run(sheet(FrontSheet::Kind::Order, key(QDate(2026, 4, 10), 2)), nullptr).outcome,
                 report::Outcome::Previewed);
        QCOMPARE(prompter.modals, (QStringList{"Previzualizare", "DialogImprimare"}));
        untranslated = asked.texts();
    }
    printing::clearTestPrinters();
    QCOMPARE(english, QStringList());
    QCOMPARE(untranslated, QStringList());
    QCOMPARE(unnamed, QStringList());
    // Name and tooltip are both compared with the same constant, so the two must be changed
    // together.
    QCOMPARE(zoomName, reports::kZoomBox);
    QCOMPARE(pageName, reports::kPageBox);
    QCOMPARE(zoomTip, reports::kZoomBox);
    QCOMPARE(pageTip, reports::kPageBox);
}

void TstDocumentReports::aFailingStatementIsShownOnceAndLeavesNothing()
{
    TestDb t;
    shop(t);
    QTemporaryDir dir;
    const QString file = dir.filePath("fisa.pdf");
    // Each table breaks one of the two requests: the order's sheet needs RAgenti for its author,
    // and the list of decals needs Comenzi_DEC for its rows.
    for (const char* table : {"RAgenti", "Comenzi_DEC"})
        db::execDirect(t.fixture(), QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    FrontSheet frontSheet = sheet(FrontSheet::Kind::Order, key(QDate(2026, 4, 10), 2));
    ClientDocuments ofTechnology = list(ClientDocuments::Kind::OrdersOfTechnology, "10", "Decalcomanie");
    // Both requests aim at the same file, which must not exist after either of them.
    frontSheet.to = ofTechnology.to = {report::Output::Pdf, file};
    for (const report::Request& request : {report::Request(frontSheet), report::Request(ofTechnology)}) {
        ScriptedPrompter prompter;
        const report::Result r = reports::run(request, nullptr);
        QCOMPARE(r.outcome, report::Outcome::Failed);
        // One message for the whole run, even if the failure passes through several layers, and no
        // preview window after it.
        QCOMPARE(prompter.shown.size(), size_t(1));
        QVERIFY2(prompter.shown.front().text.startsWith("Eroare:"), qPrintable(prompter.shown.front().text));
        QVERIFY(prompter.modals.isEmpty());
        QVERIFY(!QFile::exists(file));
    }
}

void TstDocumentReports::pdfFromThePreviewUnderItsOwnName_data()
{
    QTest::addColumn<report::Request>("request");
    QTest::addColumn<QString>("folder");  // of the CRM tree
    QTest::addColumn<QString>("name");
    const DocumentKey k = key(QDate(2026, 4, 10), 2);
    // reports::run is given no date, so the proposed name carries the real current day and not
    // kToday.
    const QString today = core::dateToText(QDate::currentDate());
    // A document's front sheet beside the offer documents, under its kind, number and date, its
    // company and year.
    QTest::newRow("an offer's front sheet") << report::Request(sheet(FrontSheet::Kind::Offer, k)) << "Oferte"
                                            << "oferta_2_10.04.2026_S1_2026.pdf";
    QTest::newRow("an order's front sheet") << report::Request(sheet(FrontSheet::Kind::Order, k)) << "Oferte"
                                            << "comanda_2_10.04.2026_S1_2026.pdf";
    // A list with the reports, under its kind, its client and the print date, made safe.
    QTest::newRow("a client's orders") << report::Request(list(ClientDocuments::Kind::Orders, "10")) << "Rapoarte"
                                       << "comenzi_client_Agentia_Alfa_Beta_SRL_" + today + ".pdf";
    // The technology goes between the client's name and the print date.
    QTest::newRow("a client's offers of a technology")
        << report::Request(list(ClientDocuments::Kind::OffersOfTechnology, "10", "Decalcomanie")) << "Rapoarte"
        << "oferte_client_Agentia_Alfa_Beta_SRL_Decalcomanie_" + today + ".pdf";
}

void TstDocumentReports::pdfFromThePreviewUnderItsOwnName()
{
    QFETCH(report::Request, request);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    TestDb t;
    shop(t);
    // A slash and a colon with a space after it, all awkward in a file name. "Agentia Alfa/Beta:
    // SRL" has to become Agentia_Alfa_Beta_SRL, the colon and its space giving a single
    // underscore.
    db::Query(t.fixture(), "UPDATE RClienti SET denumire = ? WHERE client = '10'").exec({"Agentia Alfa/Beta: SRL"});
    // Held to the end of the test. With the umask open, the modes 600 and 700 read below must have
    // been asked for by the code and cannot come from the environment.
    const testsupport::OpenUmask open;
    // Clears what an earlier row or test left, so that the file and the modes read below belong to
    // this run.
    QDir(paths::crmFolder()).removeRecursively();
    const QString path = paths::crmFolder(folder) + '/' + name;

    ScriptedPrompter prompter;
    prompter.saveFiles.push_back(path);  // the user takes what is proposed
    prompter.modalHandlers.push_back([](QDialog& d) {
        QAction* save = d.findChild<QAction*>("SalvarePdf");
        // If the button is missing nothing is saved, and the comparison of the save dialogs below
        // fails instead of the handler crashing.
        if (save) save->trigger();
        return int(QDialog::Rejected);
    });
    // Saving from the preview does not change the outcome, which stays Previewed; Saved belongs to
    // requests sent straight to a file.
    QCOMPARE(reports::run(request, nullptr).outcome, report::Outcome::Previewed);
    QCOMPARE(prompter.saveDialogs, QStringList{"Salvare PDF"});
    // The proposal is compared as a full path, so it covers the folder as well as the file name.
    QCOMPARE(prompter.saveProposals, QStringList{path});
    // Written whole, the owner's only, in a folder of the tree made for it, and said where.
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    // Reading and writing for the owner and nothing for others; the folder adds the right to enter
    // it.
    QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
    QCOMPARE(testsupport::modeOf(paths::crmFolder(folder)), QStringLiteral("700"));
    QCOMPARE(prompter.texts(), QStringList{"Fisierul PDF a fost scris in " + QDir::toNativeSeparators(path)});
    QCOMPARE(prompter.shown.back().icon, ui::Icon::Information);
}

// Supplies main(), which creates the application object and runs the test slots. The include after
// it is needed because the Q_OBJECT class is declared in a source file, so its generated code has
// to be compiled in here.
QTEST_MAIN(TstDocumentReports)
#include "tst_documentreports.moc"
