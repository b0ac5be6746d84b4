/*
 * Prepares the one-page front sheet of an order or an offer. The layout function draws a fixed
 * page, and prepare() checks the document's key, reads the document with its client and author in
 * one statement, keeps one row and returns it with the layout and a proposed file name. The two
 * halves meet only by column name: each value control binds a name that the statement selects, so
 * a column renamed in one must be renamed in the other.
 */
#include "reports/DocumentReports.h"
#include "reports/ListParts.h"
#include "reports/Run.h"

#include "documents/DocumentRules.h"
#include "documents/Technologies.h"
#include "values/Values.h"

namespace reports {

namespace {

using report::Align;
using report::Format;

const report::Font kCaption = boldFont(10);
const report::Font kValue{QStringLiteral("Arial"), 10};

// The frame's width and its two columns: captions at the left, values after them.
constexpr int kWidth = 10700;
constexpr int kCaptionX = 120;
constexpr int kValueX = 2900;
constexpr int kRowHeight = 300;

report::Control caption(const char* name, int x, int top, int width, const char* text)
{
    return report::label(QLatin1String(name), QRect(x, top, width, kRowHeight), QString::fromUtf8(text), kCaption);
}

// The box is as tall as its lines, and wrapping is on only above one line. Four lines take 4 * 300
// = 1200, so "culori", starting at 3300, ends exactly at the rule drawn at 4500; a fifth line
// would cross it.
report::Control value(const char* name, int x, int top, int width, const char* column, Format format = Format::Text,
                      int lines = 1)
{
    report::Control c = report::field(QLatin1String(name), QRect(x, top, width, kRowHeight * lines),
                                      QLatin1String(column), format, kValue);
    c.wrap = lines > 1;
    return c;
}

const QString kNoOrder = QStringLiteral("Selectati o comanda!");

}  // namespace

report::Layout frontSheetLayout()
{
    report::Layout l;
    l.caption = QStringLiteral("Comanda");
    l.orientation = QPageLayout::Portrait;
    // The one-page body and the footer fit A4 with these.
    l.margins = {500, 400, 600, 600};

    // No page header band: the date and number stand at the top of the detail, above the frame
    // that starts at 990.
    l.pageHeader.height = 0;

    report::Section& d = l.detail;
    d.height = 15450;
    // 10700 - 2900 - 120 = 7680: a value starting at 2900 ends at 10580, as far inside the frame's
    // right edge as the captions are from its left.
    const int fullWidth = kWidth - kValueX - kCaptionX;
    d.controls = {
        caption("Label1", kCaptionX, 285, 1000, "DATA :"),
        value("Text1", 1200, 285, 1800, "data_com", Format::Date),
        caption("Label2", 5600, 285, 2000, "COMANDA NR. :"),
        value("Text3", 7700, 285, 2800, "nr_com", Format::Integer),
        report::frame(QStringLiteral("Shape1"), QRect(0, 990, kWidth, 13830)),
        caption("Label3", kCaptionX, 1170, 2600, "CLIENT :"),
        value("Text2", kValueX, 1170, fullWidth, "denc"),
        caption("Label4", kCaptionX, 1905, 2600, "LUCRARE :"),
        // A long job title wraps at a word onto a second line, above the rule under it.
        value("Text4", kValueX, 1905, fullWidth, "denumire", Format::Text, 2),
        caption("Label5", kCaptionX, 2640, 2600, "NR. BUCATI :"),
        value("Text5", kValueX, 2640, 3000, "cantitate", Format::Auto),
        caption("Label6", kCaptionX, 3300, 2600, "CULORI :"),
        value("Text6", kValueX, 3300, fullWidth, "culori", Format::Text, 4),
        caption("Label7", kCaptionX, 4800, 2600, "SUPORT :"),
        value("Text7", kValueX, 4800, fullWidth, "suport", Format::Text, 4),
        caption("Label8", kCaptionX, 6300, 3300, "DIMENSIUNEA SUPORTULUI :"),
        caption("Label9", 3500, 6300, 800, "BRUT :"),
        value("Text8", 4300, 6300, 2200, "dim_suport_brut"),
        caption("Label10", 6700, 6300, 900, "FINIT :"),
        value("Text9", 7600, 6300, 2900, "dim_suport_finit"),
        caption("Label11", kCaptionX, 7200, 2700, "MOSTRA EXISTENTA :"),
        value("Text10", kValueX, 7200, 3000, "mostra"),
        caption("Label12", kCaptionX, 7800, 2600, "POZITIONARE :"),
        value("Text11", kValueX, 7800, fullWidth, "pozitionare"),
        caption("Label13", kCaptionX, 8400, 2700, "SE EXECUTA PRIN :"),
        value("Text12", kValueX, 8400, fullWidth, "tehnologie"),
        caption("Label14", kCaptionX, 8800, 2600, "ECHIPAMENT :"),
        caption("Label15", kCaptionX, 9500, 4500, "CARACTERISTICILE  LUCRARII :"),
        value("Text14", kCaptionX, 10035, kWidth - 2 * kCaptionX, "diverse", Format::Text, 7),
        caption("Label16", kCaptionX, 12900, 2600, "TERMEN :"),
        value("Text15", kValueX, 12900, 3000, "termen", Format::Date),
        caption("Label17", kCaptionX, 13800, 2300, "INTOCMIT DE :"),
        value("Text16", 2500, 13800, 2200, "nume"),
        value("Text17", 4800, 13800, 2200, "prenume"),
        caption("Label18", 7200, 13800, 1400, "VALIDAT :"),
        value("Text18", 8700, 13800, 1000, "validare_com"),
    };
    // Two full rows would be 600 high and end at 2505, below the rule at 2400. With 480 the box
    // ends at 2385, just above it. The control is found by its name, so this has to come after the
    // list is filled.
    d.control(QStringLiteral("Text4"))->rect.setHeight(480);
    int n = 1;
    // Each entry is the top of one rule across the frame, named Line1 to Line11 in this order. A
    // box moved or made taller above has to stay between its two rules here.
    for (const int top : {1695, 2400, 3105, 4500, 6000, 7000, 7600, 8200, 9200, 12500, 13500})
        d.controls.push_back(report::line(QStringLiteral("Line%1").arg(n++), QRect(0, top, kWidth, 0)));

    // Label24 starts without text, like the label of that name in the lists' footer, which the run
    // fills with the document footer; "%d" stands for the print date.
    report::Section& f = l.pageFooter;
    f.height = 400;
    f.controls = {
        report::label(QStringLiteral("Label24"), QRect(0, 60, 7500, kRowHeight), QString(), kValue),
        report::label(QStringLiteral("Label29"), QRect(kWidth - 2500, 60, 2500, kRowHeight), QStringLiteral("%d"),
                      kValue, Align::Right),
    };
    return l;
}

// Order and Production read the same table and print the same sheet; within this function they
// differ only in how a request without a document is refused.
Prepared prepare(const reports::FrontSheet& request, const RunContext&)
{
    using Kind = reports::FrontSheet::Kind;
    if (!request.date.isValid() || request.number == 0) {
        // Production says what is missing; the registers' "Afisare" does nothing without a document.
        if (request.kind == Kind::Production) return {{}, {}, kNoOrder, ui::Icon::Critical};
        // An empty text is still a refusal, only one with nothing to show. The std::nullopt of the
        // last return is what lets the sheet print.
        return {{}, {}, QString()};
    }
    const bool offer = request.kind == Kind::Offer;
    // The order names the mark of the user who entered it; the offer, the mark of its client's
    // agent (an agent code matches its mark as text: "liber" finds none). A document without its
    // client or its mark still prints, with those boxes blank.
    const QString author =
        offer ? QStringLiteral("CAST(A.agent AS VARCHAR(5)) = TRIM(D.agent)")
              : QStringLiteral("TRIM(A.utiliz) = TRIM(C.utiliz) AND TRIM(C.utiliz) <> ''");
    // The client's name is selected as "denc" because the document has a "denumire" of its own,
    // the job title, and the rows are read by column name. Only the WHERE clause holds
    // placeholders, so the four values bind in its order: company, year, date, number. The sort by
    // agent decides which row comes first when several marks match.
    const QString sql =
        QStringLiteral("SELECT C.data_com, C.nr_com, D.denumire AS denc, C.denumire, C.cantitate, C.culori, C.suport, "
                       "C.dim_suport_brut, C.dim_suport_finit, C.mostra, C.pozitionare, C.tehnologie, C.diverse, "
                       "C.termen, C.validare_com, A.nume, A.prenume "
                       "FROM %1 C "
                       "LEFT JOIN RClienti D ON D.societate = C.societate AND D.ex_fin = C.ex_fin AND D.client = C.client "
                       "LEFT JOIN RAgenti A ON A.societate = C.societate AND A.ex_fin = C.ex_fin AND %2 "
                       "WHERE C.societate = ? AND C.ex_fin = ? AND C.data_com = ? AND C.nr_com = ? "
                       "ORDER BY A.agent")
            .arg(documents::headerTable(offer ? documents::Side::Offer : documents::Side::Order), author);
    report::Rows rows = numberedRows(sql, {request.company, request.year, request.date, request.number});
    // Both joins are LEFT joins, so a missing client or mark cannot empty the result; no row means
    // that the document itself was not found under this key.
    if (rows.empty()) return {{}, {}, values::kGoneMeanwhile, ui::Icon::Exclamation};
    // One page, with the first mark when the author owns two.
    rows.resize(1);
    report::Row& r = rows.front();
    // A quantity as a number, whatever the engine hands back.
    if (!r.value(QStringLiteral("cantitate")).isNull())
        r.set(QStringLiteral("cantitate"), r.value(QStringLiteral("cantitate")).toDouble());

    // Built anew for each request, so the offer's captions set below never carry over to a later
    // order.
    report::Layout layout = frontSheetLayout();
    // The layout is worded for an order; an offer replaces the sheet's title and the caption
    // before the number, which is found by section and control name.
    if (offer) {
        layout.caption = QStringLiteral("Oferta");
        layout.setCaption(QStringLiteral("Section1"), QStringLiteral("Label2"), QStringLiteral("OFERTA NR.:"));
    }
    // Named as the offer document is.
    const QString fileName = documents::documentFileName(offer ? documents::Side::Offer : documents::Side::Order,
                                                         {request.company, request.year, request.date, request.number});
    return {std::move(layout), std::move(rows), std::nullopt, ui::Icon::Exclamation, fileName};
}

}  // namespace reports
