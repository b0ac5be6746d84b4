/*
 * Builds the printed invoice and the printed receipt: their page layouts and, through the two
 * prepare() overloads, the layout joined with the document's rows. A request goes to its overload,
 * which makes a fresh layout, reads the data over the shared database connection and gives both to
 * prepared(). That function either passes on the data's refusal or returns layout, rows and a file
 * name. Both layouts start from the same section names and party blocks, then add their own
 * controls at fixed coordinates. Controls are bound to the rows by column name, so a column
 * renamed in the data must be renamed here too.
 */
#include "reports/PrintedDocuments.h"

#include "core/Session.h"
#include "platform/Db.h"

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::Format;

// Taller than the distance between most rows of the blocks: the row at 1625 reaches to 1910 while
// the next starts at 1825. The boxes overlap by design of the coordinates, so a row's place is set
// by its top and not by the end of the one above.
constexpr int kHigh = 285;  // labels and fields of the party blocks

// The invoice's value and VAT value columns, clear of the rules at 7650, 9000, 9595 and 10680.
constexpr int kValueLeft = 7695;
// 7695 + 1260 = 8955, which leaves 45 before the rule at 9000, the same gap as between the rule at
// 7650 and the left edge.
constexpr int kValueWidth = 1260;
constexpr int kVatLeft = 9640;
// 9640 + 995 = 10635, 45 before the rule at 10680. The lines and the totals both use these four
// constants, so a column moved here keeps its total beneath it.
constexpr int kVatWidth = 995;

// Same family and size as valueFont(), differing in the first flag alone, so a caption and its
// value given the same top stand on one line.
report::Font captionFont()
{
    return {QStringLiteral("Arial"), 8.25, false, false, false};
}

report::Font valueFont()
{
    return {QStringLiteral("Arial"), 8.25, true, false, false};
}

// The titles and totals: larger, in the page's one family.
report::Font titleFont(double size)
{
    return {QStringLiteral("Arial"), size, true, false, false};
}

// The alignment comes before the height, so a caller that needs another height has to spell out
// the alignment as well, as the detail's "." does.
Control text(const QString& name, int left, int top, int width, const QString& caption, Align align = Align::Left,
             int height = kHigh)
{
    return report::label(name, {left, top, width, height}, caption, captionFont(), align);
}

// For column heads of several lines. The breaks come from the "\n" in the caption, and the height
// has no default because it depends on how many lines there are.
Control wrapped(const QString& name, int left, int top, int width, int height, const QString& caption)
{
    Control c = report::label(name, {left, top, width, height}, caption, captionFont(), Align::Center);
    c.wrap = true;
    return c;
}

// The control's name and the column it reads are separate arguments, though the calls here pass
// the same word for both. Without a format the value is printed as text; dates, prices and amounts
// must name theirs.
Control data(const QString& name, int left, int top, int width, const QString& field, Format format = Format::Text,
             Align align = Align::Left, int height = kHigh)
{
    return report::field(name, {left, top, width, height}, field, format, valueFont(), align);
}

// The supplier at the left, the buyer at the right; a receipt's sit 15 twips further right and lower.
std::vector<Control> partyBlocks(int d)
{
    // Shifts left edges and tops by the same amount and leaves widths and heights alone: with d =
    // 15 the label at 25, 1155 goes to 40, 1170.
    auto at = [d](int v) { return v + d; };
    int n = 0;
    // Numbers the labels LabelP1, LabelP2 and so on. The elements of a braced list are evaluated
    // in order, so the numbers follow the list, and inserting a label renumbers those after it.
    // The "P" keeps them apart from the callers' own "Label30" and the like.
    auto name = [&n](const char* kind) { return QStringLiteral("%1P%2").arg(QLatin1String(kind)).arg(++n); };
    std::vector<Control> c = {
        // The supplier's labels as wide as "Nr.O.R.C.:"; his name, address and banks reach to the
        // buyer's block, whole at their longest.
        text(name("Label"), at(25), at(1155), 840, QStringLiteral("Furnizor:")),
        data(QStringLiteral("denumire"), at(870), at(1155), 6105, QStringLiteral("denumire")),
        text(name("Label"), at(25), at(1375), 840, QStringLiteral("Nr.O.R.C.:")),
        data(QStringLiteral("reg_com_furn"), at(870), at(1375), 2145, QStringLiteral("reg_com_furn")),
        text(name("Label"), at(25), at(1625), 840, QStringLiteral("C.U.I.:")),
        data(QStringLiteral("cod_unic_soc"), at(870), at(1625), 2145, QStringLiteral("cod_unic_soc")),
        text(name("Label"), at(25), at(1825), 840, QStringLiteral("C.I.F.:")),
        // As stored, blanks included: not trimmed.
        report::field(QStringLiteral("cod_TVA_soc"), {at(870), at(1825), 2145, kHigh}, QStringLiteral("cod_TVA_soc"),
                      Format::Auto, valueFont()),
        text(name("Label"), at(25), at(2090), 645, QStringLiteral("Sediu:")),
        data(QStringLiteral("localitate"), at(670), at(2090), 1700, QStringLiteral("localitate")),
        data(QStringLiteral("adresa_soc"), at(2370), at(2090), 4605, QStringLiteral("adresa_soc")),
        text(name("Label"), at(25), at(2355), 645, QStringLiteral("Banca:")),
        data(QStringLiteral("cont_banca1"), at(670), at(2355), 3255, QStringLiteral("cont_banca1")),
        data(QStringLiteral("denumire_banca1"), at(25), at(2570), 6950, QStringLiteral("denumire_banca1")),
        data(QStringLiteral("cont_banca2"), at(670), at(2790), 3255, QStringLiteral("cont_banca2")),
        data(QStringLiteral("denumire_banca2"), at(25), at(3005), 6950, QStringLiteral("denumire_banca2")),
        text(name("Label"), at(7050), at(1155), 1065, QStringLiteral("Cumparator:")),
        data(QStringLiteral("denumire_tert"), at(8115), at(1155), 2805, QStringLiteral("denumire_tert"), Format::Text,
             Align::Left, 2 * kHigh),
        text(name("Label"), at(7050), at(1625), 1065, QStringLiteral("Nr.O.R.C.:")),
        data(QStringLiteral("reg_com_cli"), at(8115), at(1625), 2580, QStringLiteral("reg_com_cli")),
        text(name("Label"), at(7050), at(1825), 1065, QStringLiteral("C.I.F.:")),
        data(QStringLiteral("cod_TVA"), at(8115), at(1825), 2445, QStringLiteral("cod_TVA")),
        text(name("Label"), at(7050), at(2090), 1065, QStringLiteral("Sediu:")),
        data(QStringLiteral("localitate_tert"), at(8115), at(2090), 2820, QStringLiteral("localitate_tert")),
        // The buyer's address takes two lines; the rows under it stand one line lower.
        data(QStringLiteral("adresa"), at(7050), at(2355), 3840, QStringLiteral("adresa"), Format::Text, Align::Left,
             2 * kHigh),
        text(name("Label"), at(7050), at(2760), 1260, QStringLiteral("Judet / Sector:")),
        data(QStringLiteral("judet_tert"), at(8310), at(2760), 1995, QStringLiteral("judet_tert")),
        text(name("Label"), at(7050), at(2980), 715, QStringLiteral("Banca:")),
        data(QStringLiteral("cont_banca1_tert"), at(7765), at(2980), 3195, QStringLiteral("cont_banca1_tert")),
        data(QStringLiteral("denumire_banca1_tert"), at(7050), at(3195), 3870, QStringLiteral("denumire_banca1_tert")),
    };
    // The buyer's name and address wrap over their two lines.
    for (Control& x : c)
        if (x.name == QLatin1String("denumire_tert") || x.name == QLatin1String("adresa")) x.wrap = true;
    // The loop above finds the two controls by name. If either is renamed in the list but not
    // there, it stays unwrapped and nothing reports it.
    return c;
}

// Both documents must carry the same section names, since captions are set from outside by section
// and control name: the receipt's prepare() looks for "Section2". Only names and visibility are
// touched, so it does not matter whether heights and controls are set before or after.
void nameSections(report::Layout& l)
{
    l.pageHeader.name = QStringLiteral("PageHeader");
    l.groupHeader.name = QStringLiteral("Section1");
    l.detail.name = QStringLiteral("RegJurn_Detail");
    l.groupFooter.name = QStringLiteral("Section2");
    l.pageFooter.name = QStringLiteral("PageFooter");
    l.reportHeader.visible = false;
    l.reportFooter.visible = false;
}

}  // namespace

// The group header holds the parties, the invoice's number and the table's heading; the detail
// prints one article line; the group footer holds the totals, the issuer and the dispatch data.
report::Layout invoiceLayout()
{
    report::Layout l;
    l.caption = QStringLiteral("Factura fiscala");
    nameSections(l);

    // Equal to the top of the heading's last rule, Line4, so the first article line follows
    // directly under it.
    l.groupHeader.height = 6615;
    // This assignment replaces the whole list, so it has to come before anything is appended
    // through h.
    l.groupHeader.controls = partyBlocks(0);
    auto& h = l.groupHeader.controls;
    h.push_back(report::label(QStringLiteral("Label30"), {3465, 3915, 3900, 400}, QStringLiteral("FACTURA"),
                              titleFont(15.75), Align::Center));
    h.push_back(report::frame(QStringLiteral("Box1"), {3675, 4485, 3390, 840}));
    h.push_back(text(QStringLiteral("Label31"), 3840, 4515, 900, QStringLiteral("Serie / Nr.:"), Align::Right));
    // The series is aligned right and the number left, on either side of the slash, so the three
    // read as one whatever their lengths.
    h.push_back(data(QStringLiteral("serie_doc"), 4800, 4515, 825, QStringLiteral("serie_doc"), Format::Text, Align::Right));
    h.push_back(text(QStringLiteral("Label32"), 5670, 4515, 225, QStringLiteral(" / "), Align::Center));
    h.push_back(data(QStringLiteral("nr_doc"), 5955, 4515, 1005, QStringLiteral("nr_doc")));
    h.push_back(text(QStringLiteral("Label33"), 4155, 4845, 585, QStringLiteral("Data:"), Align::Right));
    h.push_back(data(QStringLiteral("data_doc"), 4800, 4845, 1080, QStringLiteral("data_doc"), Format::Date));

    // The heading of the lines' table: double rules across, the columns' rules between.
    h.push_back(report::line(QStringLiteral("Line1"), {0, 5790, 10695, 0}));
    h.push_back(report::line(QStringLiteral("Line2"), {0, 5805, 10695, 0}));
    h.push_back(report::line(QStringLiteral("Line3"), {0, 6600, 10695, 0}));
    h.push_back(report::line(QStringLiteral("Line4"), {0, 6615, 10695, 0}));
    // Line1 to Line4 are taken above. The ten column rules become Line5 to Line14, and the two
    // rules after the loop Line15 and Line16.
    int n = 4;
    // Each starts at the second upper rule, 5805, and is 795 long, ending at 6600 on the first
    // lower one. The pairs 0 and 10, 10680 and 10695 make the double borders at the sides.
    for (int x : {0, 10, 410, 5040, 5550, 6540, 7650, 9000, 10680, 10695})
        h.push_back(report::line(QStringLiteral("Line%1").arg(++n), {x, 5805, 0, 795}));
    // Splits the VAT heading: "TVA" above this rule, the rate and the value below it. The upright
    // rule at 9595 starts here and ends with the others, 6195 + 405 = 6600.
    h.push_back(report::line(QStringLiteral("Line%1").arg(++n), {9000, 6195, 1695, 0}));
    h.push_back(report::line(QStringLiteral("Line%1").arg(++n), {9595, 6195, 0, 405}));
    // The column heads break where the design's runs of blanks broke them, whatever the font.
    h.push_back(wrapped(QStringLiteral("Label34"), 105, 5960, 300, 570, QStringLiteral("Nr.\ncrt.")));
    h.push_back(text(QStringLiteral("Label35"), 480, 5960, 4440, QStringLiteral("Denumirea articolului"), Align::Center));
    h.push_back(text(QStringLiteral("Label36"), 5115, 5960, 405, QStringLiteral("U.M.")));
    h.push_back(text(QStringLiteral("Label37"), 5535, 5960, 1005, QStringLiteral("Cantitatea"), Align::Center));
    h.push_back(wrapped(QStringLiteral("Label38"), 6570, 5835, 1065, 740,
                        QStringLiteral("Pretul unitar\nfara TVA\n- lei -")));
    h.push_back(wrapped(QStringLiteral("Label39"), 7710, 5835, 1245, 740,
                        QStringLiteral("Valoarea\nfara TVA\n- lei -")));
    h.push_back(text(QStringLiteral("Label40"), 9240, 5835, 1005, QStringLiteral("TVA"), Align::Center));
    h.push_back(text(QStringLiteral("Label41"), 9045, 6240, 555, QStringLiteral("%"), Align::Center));
    h.push_back(wrapped(QStringLiteral("Label42"), 9615, 6215, 1020, 385, QStringLiteral("Valoarea\n- lei -")));

    // Each figure inside its column of the heading's rules (x 10, 410, 5040, 5550, 6540, 7650, 9000,
    // 9595, 10680), clear of them, and below the heading's double rule.
    constexpr int kRowTop = 25;
    // The figures end at 25 + 240 = 265, just above the rule at 270 that closes each line. A
    // taller font or a lower top would run into it.
    l.detail.height = 300;
    // Built ahead of the list because data() has no argument for wrapping or growing. Its box, 465
    // to 4980, lies between the rules at 410 and 5040.
    Control article = data(QStringLiteral("denumire_poz"), 465, kRowTop, 4515, QStringLiteral("denumire_poz"),
                           Format::Text, Align::Left, 240);
    article.wrap = true;
    article.grow = true;
    // The line number is aligned right up to 345, where the "." label begins, so the dot stands
    // next to the last digit for 7 as well as for 12.
    l.detail.controls = {
        data(QStringLiteral("nr_crt"), 0, kRowTop, 345, QStringLiteral("nr_crt"), Format::Integer, Align::Right, 240),
        text(QStringLiteral("Label43"), 345, kRowTop, 60, QStringLiteral("."), Align::Left, 240),
        article,
        data(QStringLiteral("um"), 5070, kRowTop, 450, QStringLiteral("um"), Format::Text, Align::Right, 240),
        data(QStringLiteral("cantitate"), 5595, kRowTop, 900, QStringLiteral("cantitate"), Format::Auto, Align::Right,
             240),
        data(QStringLiteral("pret"), 6585, kRowTop, 1020, QStringLiteral("pret"), Format::Price, Align::Right, 240),
        data(QStringLiteral("valoare_poz"), kValueLeft, kRowTop, kValueWidth, QStringLiteral("valoare_poz"),
             Format::Amount, Align::Right, 240),
        data(QStringLiteral("cota_tva"), 9075, kRowTop, 435, QStringLiteral("cota_tva"), Format::Auto, Align::Center,
             240),
        data(QStringLiteral("valoare_tva_poz"), kVatLeft, kRowTop, kVatWidth, QStringLiteral("valoare_tva_poz"),
             Format::Amount, Align::Right, 240),
        report::line(QStringLiteral("Line30"), {0, 270, 10695, 0}),
    };

    // The two lowest frames, Box3 and Box4, both end at 4110, which leaves 105 below them.
    l.groupFooter.height = 4215;
    auto& f = l.groupFooter.controls;
    // A line above the supplementary text, clear of its first line.
    f.push_back(text(QStringLiteral("Label50"), 135, 1005, 1005, QStringLiteral("Curs valutar:")));
    // The value printed after "Curs valutar:" is read from the column judet_sector, whatever that
    // name suggests.
    f.push_back(data(QStringLiteral("judet_sector"), 1140, 1005, 1125, QStringLiteral("judet_sector")));
    // Ends at 1215 + 390 = 1605, exactly where Box2 begins. It wraps but, unlike the article's
    // name, is not set to grow, as the controls below have fixed places.
    Control extra = data(QStringLiteral("text_suplim"), 135, 1215, 10560, QStringLiteral("text_suplim"), Format::Text,
                         Align::Left, 390);
    extra.wrap = true;
    f.push_back(extra);
    f.push_back(report::frame(QStringLiteral("Box2"), {135, 1605, 2700, 990}));
    f.push_back(text(QStringLiteral("Label51"), 195, 1650, 2500, QStringLiteral("Factura intocmita de:")));
    f.push_back(data(QStringLiteral("nume_resp"), 180, 1875, 2580, QStringLiteral("nume_resp")));
    f.push_back(text(QStringLiteral("Label52"), 195, 2070, 455, QStringLiteral("CI:")));
    f.push_back(data(QStringLiteral("ci"), 650, 2070, 2115, QStringLiteral("ci")));
    f.push_back(text(QStringLiteral("Label53"), 195, 2295, 455, QStringLiteral("CNP:")));
    f.push_back(data(QStringLiteral("cnp"), 650, 2295, 2115, QStringLiteral("cnp")));
    // The totals under their columns, the invoice's total under both; lower than their captions by
    // what the captions' larger letters rise above theirs, so the two stand on one line.
    constexpr int kDrop = 25;
    // Both total captions end at 7500, 195 before the value column: 2900 + 4600 here and 4740 +
    // 2760 for the invoice's total.
    f.push_back(report::label(QStringLiteral("Label54"), {2900, 2280, 4600, kHigh},
                              QStringLiteral("Total  valoare  fara  TVA   /  Total  TVA:"), titleFont(9.75), Align::Right));
    f.push_back(data(QStringLiteral("valoare"), kValueLeft, 2280 + kDrop, kValueWidth, QStringLiteral("valoare"),
                     Format::Amount, Align::Right));
    f.push_back(data(QStringLiteral("valoare_tva"), kVatLeft, 2280 + kDrop, kVatWidth, QStringLiteral("valoare_tva"),
                     Format::Amount, Align::Right));
    f.push_back(report::label(QStringLiteral("Label55"), {4740, 2765, 2760, kHigh}, QStringLiteral("TOTAL FACTURA:"),
                              titleFont(9.75), Align::Right));
    // Spans both columns: 9640 + 995 - 7695 = 2940 wide, so its right edge is that of the VAT
    // total above.
    f.push_back(data(QStringLiteral("total"), kValueLeft, 2765 + kDrop, kVatLeft + kVatWidth - kValueLeft,
                     QStringLiteral("total"), Format::Amount, Align::Right));
    f.push_back(report::frame(QStringLiteral("Box3"), {135, 2670, 4365, 1440}));
    // The dispatch data a line under another, clear of the frame's top.
    f.push_back(text(QStringLiteral("Label56"), 180, 2700, 3000, QStringLiteral("Date privind expeditia:")));
    f.push_back(text(QStringLiteral("Label57"), 180, 2895, 1605, QStringLiteral("Numele delegatului:")));
    // The delegate's 30 characters whole: the frame reaches to the due date's.
    f.push_back(data(QStringLiteral("nume_resp_exp"), 1710, 2895, 2760, QStringLiteral("nume_resp_exp")));
    f.push_back(text(QStringLiteral("Label58"), 180, 3090, 1875, QStringLiteral("Buletin/carte identitate")));
    f.push_back(data(QStringLiteral("ci_exp"), 2055, 3090, 2190, QStringLiteral("ci_exp")));
    f.push_back(text(QStringLiteral("Label59"), 180, 3285, 1500, QStringLiteral("eliberat(a)")));
    f.push_back(text(QStringLiteral("Label60"), 180, 3480, 1755, QStringLiteral("Mijlocul de transport")));
    f.push_back(data(QStringLiteral("mijloc_transport"), 1935, 3480, 2355, QStringLiteral("mijloc_transport")));
    f.push_back(text(QStringLiteral("Label61"), 180, 3675, 4100,
                     QStringLiteral("Expedierea s-a facut in prezenta noastra la data")));
    // Fixed text without a field; the runs of blanks are the gaps left around "ora".
    f.push_back(
        text(QStringLiteral("Label62"), 180, 3870, 3000, QStringLiteral("de                         ora           ")));
    f.push_back(report::frame(QStringLiteral("Box4"), {4575, 3675, 3390, 435}));
    f.push_back(text(QStringLiteral("Label63"), 4740, 3705, 1320, QStringLiteral("Data scadenta :"), Align::Right));
    f.push_back(data(QStringLiteral("data_scadenta"), 6105, 3705, 1650, QStringLiteral("data_scadenta"), Format::Date));

    l.pageFooter.height = 360;
    l.pageFooter.controls = {
        text(QStringLiteral("Label24"), 0, 15, 4110, QString()),
        text(QStringLiteral("Label64"), 9780, 15, 1095, QStringLiteral("PAG : %p/%P"), Align::Center),
    };
    return l;
}

// Has no table: the amount stands in the group header, and the detail only says what was paid for.
// Returned by value, so prepare() can set the footer's caption on its own copy.
report::Layout receiptLayout()
{
    report::Layout l;
    l.caption = QStringLiteral("Chitanta");
    nameSections(l);

    // The last row, the amount paid, ends here: 4185 + 285 = 4470.
    l.groupHeader.height = 4470;
    l.groupHeader.controls = partyBlocks(15);
    auto& h = l.groupHeader.controls;
    h.push_back(report::label(QStringLiteral("Label30"), {2800, 3720, 1635, 380}, QStringLiteral("CHITANTA"),
                              titleFont(14.25)));
    h.push_back(text(QStringLiteral("Label31"), 4600, 3750, 900, QStringLiteral("Serie / Nr.:")));
    h.push_back(data(QStringLiteral("serie_doc"), 5565, 3750, 795, QStringLiteral("serie_doc"), Format::Text, Align::Right));
    h.push_back(text(QStringLiteral("Label32"), 6390, 3750, 225, QStringLiteral(" / "), Align::Center));
    h.push_back(data(QStringLiteral("nr_doc"), 6645, 3750, 1050, QStringLiteral("nr_doc")));
    h.push_back(text(QStringLiteral("Label33"), 7710, 3750, 585, QStringLiteral("din"), Align::Center));
    h.push_back(data(QStringLiteral("data_doc"), 8310, 3750, 915, QStringLiteral("data_doc"), Format::Date));
    h.push_back(text(QStringLiteral("Label34"), 3300, 4185, 1290, QStringLiteral("Suma platita:")));
    h.push_back(data(QStringLiteral("valoare"), 4590, 4185, 1110, QStringLiteral("valoare"), Format::Amount, Align::Right));
    h.push_back(text(QStringLiteral("Label35"), 5790, 4185, 400, QStringLiteral("lei")));

    // The second field starts at 300, below the end of the first at 285, and ends at 585, so about
    // 100 is left before the footer.
    l.detail.height = 690;
    l.detail.controls = {
        text(QStringLiteral("Label36"), 2760, 0, 1680, QStringLiteral("reprezentand:"), Align::Right),
        data(QStringLiteral("denumire_poz"), 4515, 0, 3390, QStringLiteral("denumire_poz")),
        data(QStringLiteral("adres1"), 4530, 300, 3390, QStringLiteral("adres1")),
    };

    l.groupFooter.height = 1410;
    // Label24 is filled in by prepare(), which finds it by this name in this section. Label39
    // draws a broken line across the page: 74 underscores joined by blanks, 147 characters in all.
    l.groupFooter.controls = {
        text(QStringLiteral("Label37"), 3285, 150, 1245, QStringLiteral("Casier,")),
        text(QStringLiteral("Label38"), 4530, 150, 2715, QString(25, QLatin1Char('_'))),
        text(QStringLiteral("Label24"), 45, 900, 4155, QString()),
        text(QStringLiteral("Label39"), 0, 1125, 11100, QStringList(74, QStringLiteral("_")).join(QLatin1Char(' '))),
    };
    // No room is kept at the page's foot, since the receipt's footer text is in the section above.
    l.pageFooter.height = 0;
    return l;
}

namespace {

// Joins kind, series, number and date, the date as eight digits with the year first: series AB and
// number 12 give "Factura_AB_12_" and the digits. Only the first row is read, so the rows must
// belong to a single document. An invalid date leaves nothing after the last underscore.
QString documentFileName(const QString& kind, const report::Rows& rows)
{
    // Without rows there is nothing to name the document by, and front() must not be called on an
    // empty list.
    if (rows.empty()) return kind;
    const report::Row& h = rows.front();
    return QStringLiteral("%1_%2_%3_%4")
        .arg(kind, h.value(QStringLiteral("serie_doc")).toString(), h.value(QStringLiteral("nr_doc")).toString(),
             h.value(QStringLiteral("data_doc")).toDate().toString(QStringLiteral("yyyyMMdd")));
}

// Common end of both prepare() overloads. Layout and data are taken by value so that they can be
// moved into the result.
Prepared prepared(report::Layout layout, DocumentData d, const QString& kind)
{
    // A refused document returns with neither layout nor rows set, only the message with its icon
    // and title, so a caller has to look at the refusal first.
    if (d.refusal) {
        Prepared p;
        p.refusal = d.refusal;
        p.refusalIcon = d.icon;
        p.refusalTitle = d.title;
        return p;
    }
    // Must be worked out before the return, which moves the rows away; afterwards the series,
    // number and date could no longer be read from them.
    const QString name = documentFileName(kind, d.rows);
    // Filled by position, so the order here has to follow the order of the members of Prepared.
    return Prepared{std::move(layout), std::move(d.rows), std::nullopt, ui::Icon::Information, name};
}

}  // namespace

// The run's context is not used; what is printed depends on the request and the database.
// "Factura" becomes the start of the file name.
Prepared prepare(const InvoicePrintRequest& request, const RunContext&)
{
    return prepared(invoiceLayout(), invoiceData(db::connection(), request), QStringLiteral("Factura"));
}

Prepared prepare(const ReceiptPrintRequest& request, const RunContext&)
{
    // Kept in a variable, unlike the invoice's, because its caption has to be set before it is
    // handed on. The text is taken at each run, so it is the one current when the receipt is
    // prepared.
    report::Layout layout = receiptLayout();
    // The receipt's footer stands in its group footer, not at the page's foot.
    layout.setCaption(QStringLiteral("Section2"), QStringLiteral("Label24"), Module1::Subsol_document);
    return prepared(std::move(layout), receiptData(db::connection(), request), QStringLiteral("Chitanta"));
}

}  // namespace reports
