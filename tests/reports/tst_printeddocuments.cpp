// One invoice or receipt as it prints, on the engine under test: the document's data read by its
// key, the layouts with the user's margins, the pre-printed form's items and limits, and the three
// documents written as PDF (KAVRO_DOCUMENT_PDFS names a folder to keep them in, to look at).

#include "FileModes.h"
#include "PrintingFixture.h"
#include "ScriptedPrompter.h"
#include "core/Session.h"
#include "reports/Listare_document.h"
#include "reports/PrintedDocuments.h"
#include "reports/Run.h"
#include "reportengine/Painter.h"

#include <QDialog>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using reports::FormItem;
using reports::FormSettings;
using reports::InvoicePrintRequest;
using reports::ReceiptPrintRequest;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 3, 10);

// S1 bills with its fiscal data; invoice AB 100 of client 10 has lines 1, 2 and 5 (19 % each);
// receipt CH R 7 of client 10 pays it.
void shop(TestDb& t)
{
    // The common starting data of the database tests. The statements after it change rows that
    // prepare() has to have put there.
    printtest::prepare(t);
    QSqlDatabase f = t.fixture();
    // The second bank and its account are stored as "0", the tables' empty default, which has to
    // print as nothing.
    db::Query(f, "UPDATE RSocietati SET regcom=?, cui=?, localitate=?, adresa=?, banca1=?, cont_banca1=?, banca2=?, "
                 "cont_banca2=? WHERE societate=?")
        .exec({"J22/100/2001", "1234567", "Iasi", "Str. Lunga 1", "BRD", "RO11BRDE", "0", "0", "S1"});
    // The address is longer than the pre-printed form has room for, so the form test can see it
    // cut.
    db::Query(f, "UPDATE RClienti SET adresa=?, judet_sector=? WHERE societate=? AND client=?")
        .exec({"Bd. Independentei 12, bloc A, scara 3", "Iasi", "S1", "10"});
    printtest::Invoice i;
    i.date = kDay;
    i.number = "100";
    i.total = 119;
    printtest::putInvoice(t, i);
    db::Query line(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, um, "
                      "cantitate, pret, valoare, cota_tva, valoare_tva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Inserted as 5, 1, 2 so that a reader relying on insertion order fails. Each value is exactly
    // quantity times price, as in 12.25 x 2 = 24.5, and the three values add up to 100.
    line.exec({"S1", "2026", kDay, "AB", "100", 5, "Afise A3", "buc", 12.25, 2, 24.5, 19, 4.66});
    line.exec({"S1", "2026", kDay, "AB", "100", 1, "Pliante", "buc", 12, 2.5, 30, 19, 5.7});
    line.exec({"S1", "2026", kDay, "AB", "100", 2, "Carti de vizita", "set", 12.5, 3.64, 45.5, 19, 8.65});
}

void putReceipt(TestDb& t, bool linked = true)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client, agent, "
                 "denumire) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", "CH", QDate(2026, 3, 12), "R", "7", 50, "10", "7", "Avans factura"});
    // This row ties the receipt to invoice AB 100 by the invoice's whole key. The receipt's
    // billing company is reached through it, so without the row the receipt is refused.
    if (linked)
        db::Query(f, "INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, "
                     "fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .exec({"S1", "2026", "CH", QDate(2026, 3, 12), "R", "7", kDay, "AB", "100", 50});
}

InvoicePrintRequest invoiceRequest()
{
    InvoicePrintRequest r;
    r.company = "S1";
    r.year = "2026";
    r.date = kDay;
    r.series = "AB";
    r.number = "100";
    r.billingCompany = "S1";
    // The blanks around the name are deliberate: it must print as "Popescu Ion", with a single
    // blank between the names.
    r.issuerName = " Popescu ";
    r.issuerFirstName = "Ion";
    r.issuerCnp = "1800101123456";
    r.issuerCi = "RX 111";
    // Together the delegate's names are much longer than the 30 characters the documents print,
    // which documentData checks to the letter.
    r.delegateName = "Constantinescu-Vladimirescu";
    r.delegateFirstName = "Maria-Magdalena Ioana";
    r.delegateCi = "MX 1";
    r.delegateTransport = "IS-01-ABC";
    // A zero between blanks is another spelling of the empty default and must print as nothing.
    r.supplementaryText = " 0 ";
    return r;
}

ReceiptPrintRequest receiptRequest()
{
    ReceiptPrintRequest r;
    r.company = "S1";
    r.year = "2026";
    r.date = QDate(2026, 3, 12);
    r.series = "R";
    r.number = "7";
    return r;
}

QStringList columnOf(const report::Rows& rows, const QString& column)
{
    QStringList out;
    for (const report::Row& r : rows) out << r.value(column).toString();
    return out;
}

void useTemplateItems(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    // Both company tables get the places of the A4 template, so an A5 test has to move an item
    // itself before the two sizes differ.
    for (const char* table : {"Coord_FF_A4_soc", "Coord_FF_A5_soc"}) {
        // Emptied first, so that the items copied from the template are the only ones on the form.
        db::Query(f, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))).exec();
        db::Query(f, QStringLiteral("INSERT INTO %1 (soc_fact, denumire, continut, y, x, detaliu) SELECT 'S1', "
                                    "denumire, COALESCE(continut, ''), y, x, detaliu FROM Coord_FF_A4")
                         .arg(QLatin1String(table)))
            .exec();
    }
}

// The item's texts on the page, in the order written.
QStringList textsAt(const report::Page& page, int x)
{
    // The left edge must match exactly, so callers pass it rounded in the same way as the form
    // rounds it.
    QStringList out;
    for (const report::TextItem& t : page.texts)
        if (t.rect.left() == x) out << t.text;
    return out;
}

const report::TextItem* textOf(const report::Page& page, const QString& text)
{
    // Gives the first exact match or null. The pointer leads into the page and holds only as long
    // as the page does.
    for (const report::TextItem& t : page.texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Where a text's letters stand, measured as the painter draws them (20 pixels to the point), and
// whether all of them stand inside the text's box.
struct Ink {
    // Starts as a null rectangle, which a union ignores, so a text of blanks alone keeps an empty
    // box and counts as whole.
    QRectF box;
    bool whole = true;
};

Ink inkOf(const report::TextItem& t)
{
    QFont f(t.font.family);
    // With 20 pixels to the point, the font's measures come out in the units of the page: a 10
    // point font is measured at 200 pixels.
    f.setPixelSize(qRound(t.font.pointSize * 20));
    f.setBold(t.font.bold);
    f.setItalic(t.font.italic);
    const QFontMetricsF m(f);
    // One unit of slack on each side, so that rounding the box to whole units is not taken for a
    // cut text.
    const QRectF room = QRectF(t.rect).adjusted(-1, -1, 1, 1);
    Ink ink;
    const QStringList lines = t.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A blank line has no letters to measure. Skipping it also protects the two loops below,
        // which run until they meet a character that is not a space.
        if (line.trimmed().isEmpty()) continue;
        const double width = m.horizontalAdvance(line);
        double x = t.rect.left();
        // The line is placed by its full width, blanks included; the blanks are taken off only
        // afterwards. This matters for form numbers, which carry leading blanks.
        if (t.align == report::Align::Center) x += (t.rect.width() - width) / 2;
        else if (t.align == report::Align::Right) x += t.rect.width() - width;
        qsizetype lead = 0;
        while (line.at(lead).isSpace()) ++lead;
        QString body = line;
        while (body.back().isSpace()) body.chop(1);
        const double from = x + m.horizontalAdvance(line.left(lead));
        // The rectangle runs from the first letter to the last. With x at 100, leading blanks 40
        // wide and 240 up to the last letter, it starts at 140 and is 200 wide. Each further line
        // lies one line spacing lower.
        const QRectF letters(from, t.rect.top() + i * m.lineSpacing(), x + m.horizontalAdvance(body) - from,
                             m.height());
        ink.box |= letters;
        // One line outside the box is enough to mark the whole text as cut.
        ink.whole = ink.whole && room.contains(letters);
    }
    return ink;
}

bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    // Both sides of the common part must exceed half a unit, so boxes that merely touch, or meet
    // through rounding, do not overlap.
    return common.width() > 0.5 && common.height() > 0.5;
}

// What keeps a page from being read: a text cut at its box's edge, texts in several families, a
// text over another or crossed by a rule or a frame. None on a page a customer can read.
QStringList pageFaults(const report::Page& page)
{
    QStringList faults;
    // Holds pointers to the page's texts, so the page must stay unchanged while the lists are
    // compared.
    std::vector<std::pair<const report::TextItem*, QRectF>> inks;
    QSet<QString> families;
    for (const report::TextItem& t : page.texts) {
        if (t.text.trimmed().isEmpty()) continue;
        const Ink ink = inkOf(t);
        // An ellipsis in the text counts as cut too: a text shortened to fit stands well inside
        // its box, and measuring alone would not find it.
        if (!ink.whole || t.text.contains(QChar(0x2026)))
            faults << QStringLiteral("%1 \"%2\" is cut").arg(t.name, t.text);
        families << t.font.family;
        inks.emplace_back(&t, ink.box);
    }
    // Exactly one family is wanted. A page without any visible text has none and gets an entry as
    // well, so an empty page does not pass.
    if (families.size() != 1) faults << QStringList(families.values()).join(", ");
    // The second index starts after the first, so each pair is compared once and no text with
    // itself.
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j)
            if (overlap(inks[i].second, inks[j].second))
                faults << QStringLiteral("%1 over %2").arg(inks[i].first->name, inks[j].first->name);
    std::vector<QRectF> rules;
    auto rule = [&](QPointF from, QPointF to, int width) {
        // A line becomes a rectangle as thick as its pen, half on each side: from (0, 100) to
        // (500, 100) with width 10 it covers -5 to 505 across and 95 to 105 down. Normalizing lets
        // a line be given from either end.
        rules.push_back(QRectF(from, to).normalized().adjusted(-width / 2.0, -width / 2.0, width / 2.0, width / 2.0));
    };
    for (const report::LineItem& l : page.lines) rule(l.from, l.to, l.width);
    // A frame counts as its four sides, not as a filled area; otherwise each text standing inside
    // one would be a fault.
    for (const report::RectItem& r : page.rects) {
        // Converted first because the right and bottom edges of a QRectF are position plus size,
        // while those of a QRect are one less.
        const QRectF b(r.rect);
        rule(b.topLeft(), b.topRight(), r.width);
        rule(b.bottomLeft(), b.bottomRight(), r.width);
        rule(b.topLeft(), b.bottomLeft(), r.width);
        rule(b.topRight(), b.bottomRight(), r.width);
    }
    for (const auto& [text, ink] : inks)
        for (const QRectF& r : rules)
            if (overlap(ink, r)) faults << QStringLiteral("a rule across %1").arg(text->name);
    return faults;
}

// The invoice's figures each between the rules of its column in the heading, clear of them.
QStringList columnFaults(const report::Document& d, int left)
{
    struct Column {
        const char* name;
        int from;
        int to;
    };
    // Edges are measured from the left margin. The sums under the table share the columns of the
    // line figures, and "total" may use the whole width from 7650 to 10680.
    const Column columns[] = {{"nr_crt", 10, 410},      {"um", 5040, 5550},          {"cantitate", 5550, 6540},
                              {"pret", 6540, 7650},     {"valoare_poz", 7650, 9000}, {"cota_tva", 9000, 9595},
                              {"valoare_tva_poz", 9595, 10680}, {"valoare", 7650, 9000}, {"valoare_tva", 9595, 10680},
                              {"total", 7650, 10680}};
    QStringList faults;
    const report::Page& page = d.pages.at(0);
    // The vertical lines of the first page, by distance from the margin. A column's edges must
    // match them exactly, so moving a rule in the layout means changing the table above.
    QSet<int> rules;
    for (const report::LineItem& l : page.lines)
        if (l.from.x() == l.to.x()) rules << l.from.x() - left;
    for (const Column& c : columns) {
        if (!rules.contains(c.from) || !rules.contains(c.to)) faults << QStringLiteral("no rules for %1").arg(c.name);
        const auto texts = d.named(QLatin1String(c.name));
        // A field missing from the page is a fault, since a check of no texts would pass unseen.
        if (texts.empty()) faults << QStringLiteral("no %1").arg(c.name);
        for (const report::TextItem* t : texts) {
            const QRectF ink = inkOf(*t).box;
            // The letters must keep more than 7.5 units from both rules. With a left margin of
            // 567, "um" has to stand between 5614.5 and 6109.5.
            if (ink.left() <= left + c.from + 7.5 || ink.right() >= left + c.to - 7.5)
                faults << QStringLiteral("%1 \"%2\" outside its column").arg(c.name, t->text);
        }
    }
    return faults;
}

// The texts as printed: amounts read back as numbers.
double figure(const QString& text)
{
    // The comma separates thousands, so "2,000.00" reads as 2000. Text that is not a number gives
    // 0, which then fails the comparison of sums.
    return QString(text).remove(QLatin1Char(',')).toDouble();
}

}  // namespace

class TstPrintedDocuments : public QObject {
    Q_OBJECT
private slots:
    // Runs once before everything else, so that no test touches the real user's folders.
    void initTestCase() { testsupport::isolateUserFolders(); }
    // Runs before each test and each data row. The session's values are global, and one test's
    // footer text or printer would otherwise reach the next.
    void init() { Module1::resetSession(); }

    void formNumbers_data();
    void formNumbers();
    void formItemsArePlacedByThePen();
    void formRowLimitAndRates_data();
    void formRowLimitAndRates();
    void documentData();
    void documentRefusals_data();
    void documentRefusals();
    void layoutsTakeTheUserMargins();
    void theFormOfTheUsersSize();
    void routesAndPdfs();
    void supplierVatCode_data();
    void supplierVatCode();
    void emptyDefaultsPrintEmpty();
    void documentsAddUpAndKeepToTheirColumns();
};

void TstPrintedDocuments::formNumbers_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    // The quantity's width follows its decimals; the sign's blank is not counted.
    QTest::newRow("12 in 6") << reports::formQuantity(12) << QString("    ") + " 12";
    // Four blanks and four characters make the width of 8, and the sign's blank comes on top. With
    // 12.25 the width is 9, so the padding stays at four blanks and the figures start at the same
    // place.
    QTest::newRow("12.5 in 8") << reports::formQuantity(12.5) << QString("    ") + " 12.5";
    QTest::newRow("12.25 in 9") << reports::formQuantity(12.25) << QString("    ") + " 12.25";
    // The minus takes the place of the sign's blank: eight blanks and the four characters of 30.5
    // make 12, with the sign outside the count.
    QTest::newRow("negative") << reports::formRightAligned(-30.5, 12) << QString(8, ' ') + "-30.5";
    // A number too wide for its box gets no padding and loses no digit; it keeps only the sign's
    // blank.
    QTest::newRow("wider than its box") << reports::formRightAligned(1234567.5, 5) << QString(" 1234567.5");
}

void TstPrintedDocuments::formNumbers()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

void TstPrintedDocuments::formItemsArePlacedByThePen()
{
    FormSettings s;
    s.top = 1.5 * 567;  // unrounded: 850.5
    s.left = 0.5 * 567;
    s.pitch = 0.5;
    s.rowLimit = 20;
    s.font.pointSize = 10;
    // The step the pen takes to the next line, needed below to work out where the date lands.
    const double line = report::lineHeight(s.font);

    report::Rows rows;
    // The rows share one list of column names, and the values of each row follow its order.
    auto names = std::make_shared<const QStringList>(QStringList{
        "nr_poz", "cantitate", "cota_tva", "localitate_tert", "nr_doc", "data_doc", "denumire_poz"});
    rows.emplace_back(names, QVariantList{1, 12.0, 19.0, " 0 ", "100", kDay, "Pliante"});
    rows.emplace_back(names, QVariantList{3, 12.5, 19.0, " 0 ", "100", kDay, "Afise"});
    rows.emplace_back(names, QVariantList{4, 12.25, 19.0, " 0 ", "100", kDay, "Carti"});
    // An item has its name, a text put before the value, its distance down, its distance across,
    // and whether it repeats for each line. An item with both distances zero is written where the
    // pen stands, so the order of the list matters.
    const std::vector<FormItem> items = {
        {"Exemplar", "Exemplarul ", 2, 10.5, false},
        {"Nr. factura", "", 3, 9, false},
        {"Data", "", 0, 0, false},                 // on the line below the number
        {"Localit.cump.", "", 6, 12.25, false},    // "0": moves, writes nothing
        {"Cota TVA", "", 0, 0, false},             // so this stands where the town would
        {"Necunoscut", "", 1, 1, false},           // a name the form does not know
        {"Cantitate", "", 9, 10, true},
        {"Nr. crt.", "", 0, 0.5, true},
    };
    // The last argument is the copy's number, which the first item prints after its own text.
    const reports::FormPage p = reports::formPage(s, items, rows, 2);
    QVERIFY(p.document);
    const report::Page& page = p.document->pages.at(0);
    QCOMPARE(p.document->pageSize, QSize(report::kA4Width, report::kA4Height));
    QCOMPARE(p.document->orientation, QPageLayout::Portrait);

    const report::TextItem* copy = textOf(page, "Exemplarul 2");
    QVERIFY(copy);
    // Distances are multiplied by 567 and the margin is added before rounding: 10.5 gives 5953.5 +
    // 283.5 = 6237 across, and 2 gives 1134 + 850.5 = 1984.5, rounded to 1985 down. Rounding the
    // margin first could shift items by a unit.
    QCOMPARE(copy->rect.topLeft(), QPoint(qRound(10.5 * 567 + 283.5), qRound(2 * 567 + 850.5)));
    const report::TextItem* number = textOf(page, "100");
    const report::TextItem* date = textOf(page, "10.03.2026");
    QVERIFY(number && date);
    // The pen goes back to the page's edge after a text, not to the left margin, so an item
    // without a place starts at 0.
    QCOMPARE(date->rect.left(), 0);
    QCOMPARE(date->rect.top(), qRound(3 * 567 + 850.5 + line));
    const report::TextItem* rate = textOf(page, " 19");
    QVERIFY(rate);
    QCOMPARE(rate->rect.topLeft(), QPoint(qRound(12.25 * 567 + 283.5), qRound(6 * 567 + 850.5)));
    // The empty default leaves no text behind in either spelling, although it has moved the pen
    // for the rate checked above.
    QVERIFY(!textOf(page, " 0 "));
    QVERIFY(!textOf(page, "0"));

    // The lines go down at the pitch from the first column's height, by name: "Cantitate" first.
    const int column = qRound(0.5 * 567 + 283.5);
    QCOMPARE(textsAt(page, column), (QStringList{"01", "03", "04"}));
    // The figures start at one place and are not aligned by the decimal point, since the padding
    // is the same for the three quantities.
    QCOMPARE(textsAt(page, qRound(10 * 567 + 283.5)),
             (QStringList{"     12", "     12.5", "     12.25"}));
    int at = 0;
    // The heights before rounding are 5953.5, 6237 and 6520.5: the first column's 9 and half a
    // step more for each line. The stored numbers 1, 3 and 4 leave no gap, because the lines are
    // placed by order.
    for (const report::TextItem& t : page.texts)
        if (t.rect.left() == column) QCOMPARE(t.rect.top(), qRound((9 + 0.5 * at++) * 567 + 850.5));
    // Four texts above the lines, namely the copy, number, date and rate, and two for each of the
    // three lines. The unknown name and the empty town add none.
    QCOMPARE(int(page.texts.size()), 4 + 6);
}

void TstPrintedDocuments::formRowLimitAndRates_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("20 on a form of 20") << 20 << QList<double>{19} << QString();
    // The limit itself still fits; one line more refuses the whole form instead of spilling onto a
    // second page.
    QTest::newRow("21 on a form of 20") << 21 << QList<double>{19} << reports::kRowsDoNotFit;
    // The refusal names each rate once, in the order met, though 19 stands on two of the three
    // lines.
    QTest::newRow("19 and 9 percent") << 3 << QList<double>{19, 9, 19} << reports::mixedVatRatesText({"19", "9"});
}

void TstPrintedDocuments::formRowLimitAndRates()
{
    QFETCH(int, lines);
    QFETCH(QList<double>, rates);
    QFETCH(QString, refusal);
    FormSettings s;
    s.rowLimit = 20;
    s.pitch = 0.4;
    auto names = std::make_shared<const QStringList>(QStringList{"nr_poz", "cota_tva"});
    report::Rows rows;
    // The rates are dealt out in turn, so a list of one gives the same rate to all lines.
    for (int i = 0; i < lines; ++i) rows.emplace_back(names, QVariantList{i + 1, rates.at(i % rates.size())});
    const reports::FormPage p = reports::formPage(s, {{"Nr. crt.", "", 8, 1, true}}, rows, 1);
    if (refusal.isEmpty()) {
        QVERIFY(p.document);
        QCOMPARE(int(p.document->pages.at(0).texts.size()), lines);
    } else {
        QVERIFY(!p.document);
        // A form without a document must give a reason; a missing one reads as an empty text here
        // and fails the comparison.
        QCOMPARE(p.refusal.value_or(QString()), refusal);
    }
}

void TstPrintedDocuments::documentData()
{
    TestDb t;
    shop(t);
    putReceipt(t);
    // Read through the same connection as the fixture and straight from the tables, so the values
    // are checked before any layout formats them.
    const reports::DocumentData d = reports::invoiceData(t.fixture(), invoiceRequest());
    QVERIFY2(!d.refusal, qPrintable(d.refusal.value_or(QString())));
    // Numbered afresh in the order of the stored numbers.
    QCOMPARE(columnOf(d.rows, "nr_crt"), (QStringList{"1", "2", "3"}));
    QCOMPARE(columnOf(d.rows, "nr_poz"), (QStringList{"1", "2", "5"}));
    QCOMPARE(columnOf(d.rows, "denumire_poz"), (QStringList{"Pliante", "Carti de vizita", "Afise A3"}));
    // The document's own fields come with the rows, so the first row is enough to check them.
    const report::Row& h = d.rows.front();
    QCOMPARE(h.value("denumire").toString(), QStringLiteral("Prima SRL"));
    QCOMPARE(h.value("cod_TVA_soc").toString(), QStringLiteral("RO1234567"));
    QCOMPARE(h.value("cod_TVA").toString(), QStringLiteral("RO123"));  // the client's, no prefix
    QCOMPARE(h.value("denumire_tert").toString(), QStringLiteral("Agentia Alfa"));  // of the invoice's year
    QCOMPARE(h.value("denumire_banca2").toString(), QString());
    QCOMPARE(h.value("cont_banca2").toString(), QString());
    QCOMPARE(h.value("nume_resp").toString(), QStringLiteral("Popescu Ion"));
    // The surname stops after 15 characters and the first name after 14; with the blank between
    // them that makes the 30 checked next.
    QCOMPARE(h.value("nume_resp_exp").toString(), QStringLiteral("Constantinescu- Maria-Magdalen"));
    QCOMPARE(h.value("nume_resp_exp").toString().size(), 30);
    QCOMPARE(h.value("text_suplim").toString(), QString());
    // The client's judet_sector is stored as "Iasi", yet the invoice's column of that name holds
    // 1. Whoever changes the layout must not take this field for part of the address.
    QCOMPARE(h.value("judet_sector").toString(), QStringLiteral("1"));  // the exchange rate
    QCOMPARE(h.value("total").toDouble(), 119.0);

    const reports::DocumentData r = reports::receiptData(t.fixture(), receiptRequest());
    QVERIFY2(!r.refusal, qPrintable(r.refusal.value_or(QString())));
    QCOMPARE(int(r.rows.size()), 1);
    QCOMPARE(r.rows.front().value("denumire_poz").toString(), QStringLiteral("Avans factura"));
    // Built from the payment's reference: the series, number and date of the invoice it pays.
    QCOMPARE(r.rows.front().value("adres1").toString(), QStringLiteral("FF:AB-100/10.03.2026"));
    QCOMPARE(r.rows.front().value("denumire").toString(), QStringLiteral("Prima SRL"));  // the invoice's billing company
    QCOMPARE(r.rows.front().value("valoare").toDouble(), 50.0);
}

void TstPrintedDocuments::documentRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no lines") << "DELETE FROM RFacturi_poz" << false << reports::kDocumentWithoutRows;
    QTest::newRow("no client row in the year") << "DELETE FROM RClienti WHERE ex_fin='2026'" << false
                                               << reports::kDocumentClientMissing;
    QTest::newRow("billing company gone") << "DELETE FROM RSocietati WHERE societate='S1'" << false
                                          << reports::kNoBillingCompany;
    QTest::newRow("invoice gone") << "DELETE FROM RFacturi_poz; DELETE FROM RFacturi" << false << reports::kDocumentGone;
    // The payment itself remains, but without its reference there is no invoice to take the
    // billing company from.
    QTest::newRow("receipt paying nothing") << "DELETE FROM RPlati_ref" << true << reports::kNoBillingCompany;
    QTest::newRow("receipt's client") << "DELETE FROM RClienti WHERE ex_fin='2026'" << true
                                      << reports::kDocumentClientMissing;
}

void TstPrintedDocuments::documentRefusals()
{
    QFETCH(QString, change);
    QFETCH(bool, receipt);
    QFETCH(QString, refusal);
    TestDb t;
    shop(t);
    putReceipt(t);
    // Some rows hold two statements. They are run one by one, as a query object is not relied on
    // to run several at once.
    for (const QString& sql : change.split("; ")) db::Query(t.fixture(), sql).exec();
    const reports::DocumentData d = receipt ? reports::receiptData(t.fixture(), receiptRequest())
                                            : reports::invoiceData(t.fixture(), invoiceRequest());
    QCOMPARE(d.refusal.value_or(QString()), refusal);
    QVERIFY(d.rows.empty());
    // Nothing is printed, so the window marks nothing.
    ScriptedPrompter p;
    // The same request goes through the public entry point, which must refuse for the same reason
    // and tell the user exactly once.
    const report::Result r = reports::Listare_document(
        receipt ? report::Request(receiptRequest()) : report::Request(invoiceRequest()), nullptr);
    QCOMPARE(r.outcome, report::Outcome::Refused);
    QCOMPARE(p.texts(), QStringList{refusal});
}

void TstPrintedDocuments::layoutsTakeTheUserMargins()
{
    TestDb t;
    shop(t);
    putReceipt(t);
    // The margins come from two choices: "M" takes top and bottom from sus_m and jos_m, and "C"
    // takes the left one from stg_c.
    db::Query(t.fixture(), "UPDATE RSetari SET facturare='I', imprimanta='M', sus_m=1.5, jos_m=0.5, imprimanta1='C', "
                           "stg_c=1 WHERE utiliz='ADMIN'")
        .exec();
    Module1::Subsol_document = "Kavro 1.0";
    const reports::RunContext c = reports::contextFor(invoiceRequest(), "ADMIN", kDay);
    // Halves round to the even number here: 1.5 x 567 = 850.5 becomes 850, and 0.5 x 567 = 283.5
    // becomes 284. The pre-printed form differs, as it keeps its margins unrounded until an item
    // is placed.
    QCOMPARE(c.print.margins, (report::Margins{850, 284, 567, 0}));

    const reports::BuiltDocument ff = reports::buildDocument(invoiceRequest(), c);
    QVERIFY(ff.document);
    const report::Document& d = *ff.document;
    QCOMPARE(d.caption, QStringLiteral("Factura fiscala"));
    QCOMPARE(int(d.pages.size()), 1);
    const report::TextItem* supplier = d.pages[0].first("denumire");
    QVERIFY(supplier);
    // The left and top margins are added to the field's place in the layout, 870 across and 1155
    // down.
    QCOMPARE(supplier->rect.topLeft(), QPoint(567 + 870, 850 + 1155));
    QCOMPARE(d.textsOf("nr_crt"), (QStringList{"1", "2", "3"}));
    // The prices follow the stored line numbers, not the order of insertion, and show two decimals
    // when no more are needed.
    QCOMPARE(d.textsOf("pret"), (QStringList{"2.50", "3.64", "2.00"}));
    QCOMPARE(d.textsOf("valoare_poz"), (QStringList{"30.00", "45.50", "24.50"}));
    QCOMPARE(d.textsOf("total"), QStringList{"119.00"});
    QCOMPARE(d.textsOf("Label24"), QStringList{"Kavro 1.0"});
    QCOMPARE(d.textsOf("cod_TVA_soc"), QStringList{"RO1234567"});

    const reports::BuiltDocument ch = reports::buildDocument(receiptRequest(), c);
    QVERIFY(ch.document);
    QCOMPARE(ch.document->caption, QStringLiteral("Chitanta"));
    QCOMPARE(ch.document->textsOf("adres1"), QStringList{"FF:AB-100/10.03.2026"});
    QCOMPARE(ch.document->textsOf("valoare"), QStringList{"50.00"});
    QCOMPARE(ch.document->textsOf("Label24"), QStringList{"Kavro 1.0"});
    // The receipt's supplier stands 15 units further right and lower than the invoice's, from the
    // same margins.
    QCOMPARE(ch.document->pages[0].first("denumire")->rect.topLeft(), QPoint(567 + 870 + 15, 850 + 1155 + 15));
}

void TstPrintedDocuments::theFormOfTheUsersSize()
{
    TestDb t;
    shop(t);
    useTemplateItems(t);
    // The A5 form has its own places: its "Nr. factura" stands elsewhere.
    db::Query(t.fixture(), "UPDATE Coord_FF_A5_soc SET y=2, x=3 WHERE denumire='Nr. factura'").exec();
    // Each size has its own line limit, pitch and margins. The margins are zero, so an item's left
    // edge is simply its distance times 567.
    db::Query(t.fixture(), "UPDATE RSetari SET facturare='T', nr_rd_det4=20, nr_rd_det5=3, pas4=0.5, pas5=0.4, "
                           "m_sus4=0, m_stg4=0, m_sus5=0, m_stg5=0 WHERE utiliz='ADMIN'")
        .exec();
    for (const char* size : {"4", "5"}) {
        db::Query(t.fixture(), "UPDATE RSetari SET a4a5=? WHERE utiliz='ADMIN'").exec({size});
        const reports::FormPage p = reports::invoiceForm(t.fixture(), "ADMIN", invoiceRequest());
        QVERIFY2(p.document, qPrintable(p.refusal.value_or(QString())));
        const report::TextItem* number = textOf(p.document->pages.at(0), "100");
        QVERIFY(number);
        // The A4 form keeps the template's 9, which gives 5103, and the A5 form uses the 3 set
        // above, which gives 1701. Reading the wrong table shows at once.
        QCOMPARE(number->rect.left(), QLatin1String(size) == QLatin1String("4") ? qRound(9.0 * 567) : 3 * 567);
        // The template's places, the lines at the pitch; the first line's number as "01".
        QVERIFY(textOf(p.document->pages.at(0), "01"));
        QVERIFY(textOf(p.document->pages.at(0), "Agentia Alfa"));
        // The address is cut after 25 characters on the form, even in the middle of a word.
        QVERIFY(textOf(p.document->pages.at(0), "Bd. Independentei 12, blo"));
    }
    // Three lines fill the A5 form of 3; a fourth is refused before any page.
    db::Query(t.fixture(), "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, "
                           "denumire, cantitate, pret, valoare, cota_tva, valoare_tva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)")
        .exec({"S1", "2026", kDay, "AB", "100", 9, "Transport", 1, 10, 10, 19, 1.9});
    // The loop ended with a4a5 at "5", so the limit of 3 applies. On the A4 form with its 20 lines
    // the same invoice would still fit.
    QCOMPARE(reports::invoiceForm(t.fixture(), "ADMIN", invoiceRequest()).refusal.value_or(QString()),
             reports::kRowsDoNotFit);
}

void TstPrintedDocuments::routesAndPdfs()
{
    TestDb t;
    shop(t);
    putReceipt(t);
    useTemplateItems(t);
    db::Query(t.fixture(), "UPDATE RSetari SET a4a5='4', nr_rd_det4=20, pas4=0.5, m_sus4=0.5, m_stg4=0.5, "
                           "FontName='Courier New', FontSize=10 WHERE utiliz='ADMIN'")
        .exec();
    QTemporaryDir temp;
    // Without the variable the files go to a temporary folder, which disappears with the test.
    const QString kept = qEnvironmentVariable("KAVRO_DOCUMENT_PDFS");
    const QString folder = kept.isEmpty() ? temp.path() : kept;
    QDir().mkpath(folder);
    ScriptedPrompter p;
    auto send = [&](const report::Request& r, const QString& mode, const QString& name) {
        db::Query(t.fixture(), "UPDATE RSetari SET facturare=? WHERE utiliz='ADMIN'").exec({mode});
        const QString path = folder + "/" + name + ".pdf";
        // A file left in a kept folder by an earlier run could otherwise pass the checks on size
        // and mode.
        QFile::remove(path);
        const report::Result result = reports::Listare_document(r.to({report::Output::Pdf, path}), nullptr);
        // A failed check leaves only this lambda: the test is marked as failed, but the remaining
        // documents are still written and can be looked at.
        QCOMPARE(result.outcome, report::Outcome::Saved);
        QVERIFY(QFileInfo(path).size() > 1000);
        // Only the owner may read or write the file, since invoices carry personal data.
        QCOMPARE(testsupport::modeOf(path), QStringLiteral("600"));
    };
    send(invoiceRequest(), "I", "factura_listare_ff");
    send(invoiceRequest(), "T", "factura_tipizat_a4");
    // "i" is not "I": the form.
    send(invoiceRequest(), "i", "factura_tipizat_i");
    // A receipt has no form: its layout on either route.
    send(receiptRequest(), "T", "chitanta");
    // Saving to a given path must ask and tell nothing, on any of the routes.
    QVERIFY2(p.shown.empty(), qPrintable(p.texts().join('|')));

    // "Ecran" previews on both routes.
    for (const char* mode : {"I", "T"}) {
        db::Query(t.fixture(), "UPDATE RSetari SET facturare=? WHERE utiliz='ADMIN'").exec({mode});
        QStringList captions;
        // One handler is queued for each pass, and the single caption checked below shows that
        // exactly one window opened.
        p.modalHandlers.push_back([&](QDialog& d) {
            captions << d.windowTitle();
            return int(QDialog::Rejected);
        });
        InvoicePrintRequest r = invoiceRequest();
        r.onScreen = true;
        r.to = {report::Output::Preview, {}};
        QCOMPARE(reports::Listare_document(r, nullptr).outcome, report::Outcome::Previewed);
        QCOMPARE(captions.size(), 1);
        QVERIFY2(captions.first().contains("Factura fiscala"), qPrintable(captions.first()));
    }
}

void TstPrintedDocuments::supplierVatCode_data()
{
    QTest::addColumn<QString>("cui");
    QTest::addColumn<QString>("printed");
    QTest::newRow("code alone") << "1234567" << "RO1234567";
    // Blanks after the code stay as stored; only the prefix is added.
    QTest::newRow("as stored, blanks included") << "1234567   " << "RO1234567   ";
    QTest::newRow("stored with its prefix") << "RO41234567" << "RO41234567";
    // The prefix is recognised in small letters too and left as written, so the code does not get
    // a second one.
    QTest::newRow("prefix in small letters") << "ro41234567" << "ro41234567";
    QTest::newRow("empty default") << " 0 " << "";
    QTest::newRow("none") << "" << "";
}

void TstPrintedDocuments::supplierVatCode()
{
    QFETCH(QString, cui);
    QFETCH(QString, printed);
    TestDb t;
    shop(t);
    // Replaces the code that shop() stored, so each row starts from an otherwise equal invoice.
    db::Query(t.fixture(), "UPDATE RSocietati SET cui=? WHERE societate='S1'").exec({cui});
    const reports::DocumentData d = reports::invoiceData(t.fixture(), invoiceRequest());
    QVERIFY(!d.refusal);
    QCOMPARE(d.rows.front().value("cod_TVA_soc").toString(), printed);
}

void TstPrintedDocuments::emptyDefaultsPrintEmpty()
{
    // The window hands over what its boxes show: the marks' and the company's empty defaults.
    TestDb t;
    shop(t);
    // The empty default turns up as "0", "0 ", " 0" and " 0 ", so this test mixes the spellings
    // across the tables and the request.
    db::Query(t.fixture(), "UPDATE RClienti SET regcom='0', cont_banca1=' 0 ' WHERE societate='S1'").exec();
    // The exchange rate is a number, and its zero has to print as nothing as well; it is the
    // judet_sector field in the list below.
    db::Query(t.fixture(), "UPDATE RFacturi SET curs=0").exec();
    InvoicePrintRequest r = invoiceRequest();
    r.issuerCnp = "0";
    r.issuerCi = " 0";
    r.delegateName = "0";
    r.delegateFirstName = "0 ";
    r.delegateCi = "0";
    r.delegateTransport = "0";
    const reports::BuiltDocument built =
        reports::buildDocument(r, reports::contextFor(r, "ADMIN", kDay));
    QVERIFY(built.document);
    const report::Document& d = *built.document;
    // Each field must be on the page once with an empty text. A field left out altogether would
    // give an empty list and fail.
    for (const char* field : {"cnp", "ci", "nume_resp_exp", "ci_exp", "mijloc_transport", "reg_com_cli",
                              "cont_banca1_tert", "judet_sector"})
        QVERIFY2(d.textsOf(QLatin1String(field)) == QStringList{QString()},
                 qPrintable(QStringLiteral("%1: %2").arg(field, d.textsOf(QLatin1String(field)).join('|'))));
    QCOMPARE(d.textsOf("nume_resp"), QStringList{"Popescu Ion"});
    // A surname alone is printed alone.
    r.delegateName = "Marin";
    // No blank may follow the surname when the first name is empty, and the first name is still "0
    // " here.
    QCOMPARE(reports::invoiceData(t.fixture(), r).rows.front().value("nume_resp_exp").toString(),
             QStringLiteral("Marin"));
    // On the form too: an item whose value is the empty default writes nothing.
    useTemplateItems(t);
    db::Query(t.fixture(), "UPDATE RSetari SET a4a5='4', nr_rd_det4=20, pas4=0.5 WHERE utiliz='ADMIN'").exec();
    // Set back to the empty default after the surname check, so that the form has no delegate to
    // print.
    r.delegateName = "0";
    const reports::FormPage form = reports::invoiceForm(t.fixture(), "ADMIN", r);
    QVERIFY(form.document);
    // A leaked default can show in three ways: alone, after a label and a blank, or right after a
    // colon. Longer figures such as "100" pass, as they do not end in a separate zero.
    for (const report::TextItem& text : form.document->pages.at(0).texts)
        QVERIFY2(!text.text.endsWith(QLatin1String(" 0")) && text.text.trimmed() != QLatin1String("0") &&
                     !text.text.endsWith(QLatin1String(":0")),
                 qPrintable(text.text));
}

void TstPrintedDocuments::documentsAddUpAndKeepToTheirColumns()
{
    // The longest names the tables hold and a four-line invoice whose price has four decimals.
    TestDb t;
    shop(t);
    putReceipt(t);
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSocietati SET denumire=?, adresa=?, localitate=?, banca1=?, cont_banca1=?, banca2=?, "
                 "cont_banca2=?, cui=? WHERE societate='S1'")
        .exec({"Tipografia si Agentia de Publicitate Sud", "Str. Vasile Alecsandri nr. 112, bl. C4, sc. B ap 9",
               "Iasi", "Banca Comerciala Romana - Sucursala Iasi Copou SA", "RO49RNCB0175033712340001",
               "Banca Transilvania - Agentia Podu Ros Iasi Centru", "RO21BTRL02401202A12345XX", "RO41234567"});
    db::Query(f, "UPDATE RClienti SET denumire=?, adresa=?, localitate=?, judet_sector=?, banca1=?, cont_banca1=?, "
                 "regcom=? WHERE societate='S1' AND client='10'")
        .exec({"Societatea Comerciala Agentia Alfa Nord", "Bd. Independentei nr. 12, bloc A2, scara 3, ap. 41",
               "Dragomiresti-Vale", "Iasi", "Banca Romana de Dezvoltare - Iasi", "RO17BRDE240SV12345678900",
               "J22/1234/2001"});
    db::Query(f, "UPDATE RFacturi_poz SET denumire=? WHERE nr_crt=2")
        .exec({"Carti de vizita color fata-verso carton 350 g mat"});
    // Too wide for its column: its line grows.
    db::Query(f, "UPDATE RFacturi_poz SET denumire=? WHERE nr_crt=5")
        .exec({"AFISE A3 POLICROMIE, HARTIE LUCIOASA 170 G/MP, MAT"});
    // This price needs its four decimals: 2000 x 0.1575 = 315, while a price printed as 0.16 would
    // make 320 and the line would not add up.
    db::Query(f, "INSERT INTO RFacturi_poz (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_crt, denumire, um, "
                 "cantitate, pret, valoare, cota_tva, valoare_tva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", kDay, "AB", "100", 7, "Fluturasi A6", "buc", 2000, 0.1575, 315, 19, 59.85});
    // The value is the sum of the four lines: 30 + 45.5 + 24.5 + 315 = 415.
    db::Query(f, "UPDATE RFacturi SET valoare=?, valoare_tva=?, total=? WHERE nr_doc='100'")
        .exec({415, 78.85, 493.85});
    db::Query(f, "UPDATE RSetari SET facturare='I', imprimanta='L', sus_l=1, jos_l=1, imprimanta1='L', stg_m=1 "
                 "WHERE utiliz='ADMIN'")
        .exec();
    Module1::Subsol_document = "Kavro 1.0";
    InvoicePrintRequest invoice = invoiceRequest();
    invoice.supplementaryText = "Plata in termen de 30 de zile de la data facturii, in contul de la Banca "
                                "Transilvania. Va multumim pentru colaborare!";
    const reports::RunContext c = reports::contextFor(invoice, "ADMIN", kDay);
    // Taken from the context, so the column check follows the margin the layout really received.
    const int left = c.print.margins.left;

    const reports::BuiltDocument ff = reports::buildDocument(invoice, c);
    QVERIFY(ff.document);
    const report::Document& d = *ff.document;
    QCOMPARE(int(d.pages.size()), 1);
    // Every line adds up as printed: quantity times price makes its value, to the cent.
    const QStringList quantities = d.textsOf("cantitate"), prices = d.textsOf("pret");
    const QStringList values = d.textsOf("valoare_poz");
    QCOMPARE(prices, (QStringList{"2.50", "3.64", "2.00", "0.1575"}));
    QCOMPARE(values.last(), QStringLiteral("315.00"));
    // Worked out from the printed texts, as a customer would check them. Both sides are rounded to
    // whole cents, so binary fractions do not matter: 2000 x 0.1575 x 100 gives 31500.
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(std::llround(figure(quantities[i]) * figure(prices[i]) * 100) == std::llround(figure(values[i]) * 100),
                 qPrintable(quantities[i] + " x " + prices[i] + " = " + values[i]));
    // The supplier's code keeps its one prefix; the long names whole.
    QCOMPARE(d.textsOf("cod_TVA_soc"), QStringList{"RO41234567"});
    QCOMPARE(d.textsOf("denumire_poz").at(1), QStringLiteral("Carti de vizita color fata-verso carton 350 g mat"));
    // The long name breaks between words into two lines. Joining them with a blank must give it
    // back whole, so no letter is lost at the break.
    const QStringList wide = d.textsOf("denumire_poz").at(2).split('\n');
    QCOMPARE(wide.size(), 2);
    QCOMPARE(wide.join(' '), QStringLiteral("AFISE A3 POLICROMIE, HARTIE LUCIOASA 170 G/MP, MAT"));
    QCOMPARE(d.textsOf("Label39"), QStringList{"Valoarea\nfara TVA\n- lei -"});
    const reports::BuiltDocument ch = reports::buildDocument(receiptRequest(), c);
    QVERIFY(ch.document);
    // Kept to be looked at when KAVRO_DOCUMENT_PDFS names a folder.
    if (const QString kept = qEnvironmentVariable("KAVRO_DOCUMENT_PDFS"); !kept.isEmpty()) {
        QDir().mkpath(kept);
        QVERIFY(report::writePdf(d, kept + "/factura_nume_lungi.pdf"));
        QVERIFY(report::writePdf(*ch.document, kept + "/chitanta_nume_lungi.pdf"));
    }
    // Checked after the PDFs are written, so a page with faults can still be opened and looked at.
    // The long names make this the hardest case for the layout: the grown third line pushes down
    // what follows it.
    const QStringList faults = pageFaults(d.pages.at(0)) + columnFaults(d, left);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(" | ")));

    QCOMPARE(int(ch.document->pages.size()), 1);
    // The receipt gets the same check for cut, crossed and overlapping texts, but not the one for
    // columns, whose table describes the invoice alone.
    const QStringList receiptFaults = pageFaults(ch.document->pages.at(0));
    QVERIFY2(receiptFaults.isEmpty(), qPrintable(receiptFaults.join(" | ")));

}

QTEST_MAIN(TstPrintedDocuments)
#include "tst_printeddocuments.moc"
