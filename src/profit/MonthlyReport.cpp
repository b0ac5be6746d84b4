/*
 * Prepares the printed profit of one company's month, in a view for the whole company, its agents,
 * its modalities or its suppliers. prepare checks the user's rights, reads the month's rows from
 * Profit_lunar, builds the view's layout and proposes a file name; a failed check returns a
 * message instead. The layout binds controls to columns by name, so a wrong name here is not
 * caught by the compiler. Nothing is added up here: the totals are stored columns like the other
 * amounts. reportMonth takes the company and month from a user's settings.
 */
#include "profit/MonthlyReport.h"

#include "core/Display.h"
#include "platform/Db.h"
#include "profit/ProfitRights.h"
#include "reports/ListParts.h"

#include <vector>

namespace profit {

namespace {

using report::Align;
using report::Control;
using report::Format;
using View = MonthlyReport::View;

constexpr int kLine = 285;  // the height of a line of the detail, in twips

report::Font arial(double size, bool bold = false)
{
    report::Font f;
    f.pointSize = size;
    f.bold = bold;
    return f;
}
const report::Font kBold = arial(9.75, true);  // row labels, headings, the totals line
const report::Font kPlain = arial(9.75);       // names and amounts

// Two digits with a leading zero: 1 gives "01", 12 gives "12". Both the numbered column names and
// the month text depend on this form.
QString slot(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

Control heading(const QString& name, int left, int top, int width, const QString& caption, Align align)
{
    return report::label(name, {left, top, width, kLine}, caption, kBold, align);
}

// A row's label, named after the row's labour column.
Control rowLabel(const QString& labour, int left, int top, int width, const QString& caption, Align align)
{
    return report::label(QStringLiteral("Lbl_") + labour, {left, top, width, kLine}, caption, kBold, align);
}

// The control takes the name of its column. With right alignment, amounts of different widths line
// up if left + width is equal: the agents' labour at 8100 + 1800 and its total at 7815 + 2085 both
// end at 9900.
Control amount(const QString& column, int left, int top, int width, bool total = false)
{
    return report::field(column, {left, top, width, kLine}, column, Format::Amount, total ? kBold : kPlain,
                         Align::Right);
}

Control name(const QString& column, int left, int top, int width)
{
    return report::field(column, {left, top, width, kLine}, column, Format::Text, kPlain, Align::Left);
}

QString caption(View view)
{
    switch (view) {
    case View::Company: return QStringLiteral("Situatie profit lunar societate");
    case View::Agents: return QStringLiteral("Situatie profit lunar agenti");
    case View::Modalities: return QStringLiteral("Situatie profit lunar modalitati");
    case View::Suppliers: return QStringLiteral("Situatie profit lunar furnizori");
    }
    // Reached only by a value outside the enum. Having no default case lets the compiler warn when
    // a new view is added without its text.
    return {};
}

QString viewTitle(View view)
{
    switch (view) {
    case View::Company: return QStringLiteral("- Societate -");
    case View::Agents: return QStringLiteral("- Agenti -");
    case View::Modalities: return QStringLiteral("- Modalitati -");
    case View::Suppliers: return QStringLiteral("- Furnizori -");
    }
    return {};
}

// The word of the PDF's proposed name.
QString viewWord(View view)
{
    switch (view) {
    case View::Company: return QStringLiteral("societate");
    case View::Agents: return QStringLiteral("agenti");
    case View::Modalities: return QStringLiteral("modalitati");
    case View::Suppliers: return QStringLiteral("furnizori");
    }
    return {};
}

// Label30 starts empty because the month is not known here; prepare fills it through the names
// "Section4" and "Label30", so renaming either must be done in both places.
report::Section header(View view)
{
    using report::label;
    report::Section s{QStringLiteral("Section4")};
    s.height = view == View::Agents ? 1290 : 1470;
    s.controls = {
        label(QStringLiteral("Label1"), {2670, 510, 3525, 285},
              QStringLiteral("Situatie lunara a profitului pentru : "), arial(9.75, true), Align::Center),
        label(QStringLiteral("Label29"), {9585, 0, 1035, 240}, QStringLiteral("%d"), arial(9)),
        label(QStringLiteral("Label2"), {0, 0, 2835, 285}, QString(), arial(9)),
        label(QStringLiteral("Label30"), {6240, 510, 945, 285}, QString(), arial(9, true), Align::Center),
        label(QStringLiteral("Label5"), {2685, 900, 3525, 285}, viewTitle(view), arial(9.75, true), Align::Center),
    };
    return s;
}

report::Section footer()
{
    report::Section s{QStringLiteral("Section3")};
    s.height = 300;
    s.controls = {
        report::label(QStringLiteral("Label24"), {0, 15, 4215, 270}, QString(), arial(8.25)),
        report::label(QStringLiteral("Label26"), {8985, 0, 1680, 270}, QStringLiteral("PAG : %p/%P"), arial(8.25),
                      Align::Center),
    };
    return s;
}

// One fixed line per kind of profit. The agent, modality and supplier totals come from the same
// columns that the other views print under their slots, so the views agree on them.
void companyDetail(report::Section& d)
{
    d.height = 4770;
    d.controls = {
        heading(QStringLiteral("Label4"), 360, 360, 1725, QStringLiteral("Tip profit"), Align::Center),
        heading(QStringLiteral("Label7"), 3120, 360, 1965, QStringLiteral("Valoare comenzi"), Align::Right),
        heading(QStringLiteral("Label8"), 5805, 360, 1995, QStringLiteral("Valoare manopera"), Align::Right),
    };
    struct Line {
        int top;
        const char* label;
        const char* value;  // none: the row has no value
        const char* labour;
    };
    static const Line lines[] = {
        {810, "Societate :", "firma_val", "firma_man"},
        {1215, "Vanzari :", "vanzari_val", "vanzari_man"},
        {1650, "Productie :", "productie_val", "productie_man"},
        {2055, "Total agenti :", "agenti_val", "agenti_man"},
        {2520, "Total modalitati :", nullptr, "mod_man"},
        {2925, "Total furnizori :", "furnizori_val", "furnizori_man"},
        {3360, "Total agentii :", "agentie_val", "agentie_man"},
        {3765, "Total clienti finali :", "client_final_val", "client_final_man"},
    };
    for (const Line& l : lines) {
        // The last caption is the longest, so its box starts further left and is wider. The right
        // edge stays put: 170 + 1900 and 345 + 1725 both give 2070. The test goes by position, so
        // a line added at the end would take over the wide box.
        const bool last = &l == &lines[std::size(lines) - 1];
        d.controls.push_back(rowLabel(QLatin1String(l.labour), last ? 170 : 345, l.top, last ? 1900 : 1725,
                                      QString::fromUtf8(l.label), Align::Right));
        // A null column would be turned into an empty name, so the value cell is left out and the
        // line keeps just its labour amount.
        if (l.value) d.controls.push_back(amount(QLatin1String(l.value), 3000, l.top, 2085));
        d.controls.push_back(amount(QLatin1String(l.labour), 6000, l.top, 1800));
    }
}

// The horizontal place of a column, in twips; the top comes from the line it is used on.
struct Box {
    int left;
    int width;
};

// A view of numbered slots: its headings, a line per slot, the stored totals under them.
struct SlotDesign {
    // The views fill this struct by position, so moving or inserting a field shifts the values
    // after it, and neighbours of the same type would swap without an error.
    int height;                  // of the detail
    QString word;                // "Agent": the slot's label is "Agent  01 :"
    Box label;
    std::vector<int> tops;       // of each slot's line, from slot 01
    QString names;               // column prefixes, the slot's two digits after them
    Box name;
    QString values;              // empty: the view has no value column
    Box value;
    // Also names the slot's label: "agent_man_" gives the label "Lbl_agent_man_01" beside the
    // amount "agent_man_01".
    QString labours;
    Box labour;
    // Measured from the top of the detail, not from the last slot, so it must be moved by hand
    // when slots are added. For the agents the last line ends at 12000 + 285 = 12285 and the
    // totals start at 12500.
    int totalTop;
    QString totalValue;          // empty with no value column
    Box totalValueBox;
    QString totalLabour;
    Box totalLabourBox;
};

// Appends the lines to the controls already in the section, so the headings must be set first. The
// number of tops decides the number of slots, and each one needs its numbered columns in the rows.
void slotDetail(report::Section& d, const SlotDesign& s)
{
    d.height = s.height;
    for (size_t i = 0; i < s.tops.size(); ++i) {
        // The index counts from 0 and the columns from 01: index 0 reads "agent_nume_01".
        const QString n = slot(int(i) + 1);
        const int top = s.tops[i];
        d.controls.push_back(rowLabel(s.labours + n, s.label.left, top, s.label.width,
                                      s.word + QStringLiteral("  ") + n + QStringLiteral(" :"), Align::Center));
        d.controls.push_back(name(s.names + n, s.name.left, top, s.name.width));
        if (!s.values.isEmpty()) d.controls.push_back(amount(s.values + n, s.value.left, top, s.value.width));
        d.controls.push_back(amount(s.labours + n, s.labour.left, top, s.labour.width));
    }
    // The word ends at 3825 + 1305 = 5130, left of the first total column in all three views
    // (5310, or 5715 for the modalities).
    d.controls.push_back(rowLabel(s.totalLabour, 3825, s.totalTop, 1305, QStringLiteral("Total:"), Align::Center));
    if (!s.totalValue.isEmpty())
        d.controls.push_back(amount(s.totalValue, s.totalValueBox.left, s.totalTop, s.totalValueBox.width, true));
    d.controls.push_back(amount(s.totalLabour, s.totalLabourBox.left, s.totalTop, s.totalLabourBox.width, true));
}

// The tops of the modality and supplier lines, as designed (not evenly spaced).
const std::vector<int> kTops = {810,  1215, 1650, 2055, 2520, 2925, 3360, 3765, 4215,  4620,  5070,  5475, 5910,
                                6315, 6780, 7185, 7620, 8025, 8475, 8880, 9330, 9765, 10170, 10620, 11025};

void agentsDetail(report::Section& d)
{
    std::vector<int> tops;
    // Thirty evenly spaced slots, from 400 down to 12000; the 400 step leaves 115 twips between
    // lines of 285.
    for (int n = 1; n <= 30; ++n) tops.push_back(400 * n);
    // An assignment, which replaces whatever the section held: after slotDetail it would wipe out
    // the slots.
    d.controls = {
        heading(QStringLiteral("Label4"), 360, 15, 1305, QStringLiteral("Indice agent"), Align::Left),
        heading(QStringLiteral("Label6"), 1905, 15, 2820, QStringLiteral("Nume agent"), Align::Center),
        heading(QStringLiteral("Label7"), 5430, 15, 1965, QStringLiteral("Valoare comenzi"), Align::Right),
        heading(QStringLiteral("Label8"), 7935, 15, 1965, QStringLiteral("Valoare manopera"), Align::Right),
    };
    slotDetail(d, {12885, QStringLiteral("Agent"), {345, 1305}, tops, QStringLiteral("agent_nume_"), {1920, 3195},
                   QStringLiteral("agent_val_"), {5310, 2085}, QStringLiteral("agent_man_"), {8100, 1800}, 12500,
                   QStringLiteral("agenti_val"), {5310, 2085}, QStringLiteral("agenti_man"), {7815, 2085}});
}

void modalitiesDetail(report::Section& d)
{
    d.controls = {
        heading(QStringLiteral("Label4"), 250, 360, 1800, QStringLiteral("Indice modalitate"), Align::Left),
        heading(QStringLiteral("Label6"), 2055, 360, 2670, QStringLiteral("Nume modalitate"), Align::Center),
        heading(QStringLiteral("Label8"), 5835, 360, 1965, QStringLiteral("Valoare manopera"), Align::Right),
    };
    // Takes the first 15 of the 25 tops, so the last slot is at 6780 and ends at 7065, above the
    // totals at 7300. The empty names and boxes switch off the value column, in the slots and in
    // the totals.
    slotDetail(d, {7785, QStringLiteral("Modalitate"), {345, 1500}, {kTops.begin(), kTops.begin() + 15},
                   QStringLiteral("mod_nume_"), {2000, 3000}, QString(), {}, QStringLiteral("mod_man_"), {6000, 1800},
                   7300, QString(), {}, QStringLiteral("mod_man"), {5715, 2085}});
}

void suppliersDetail(report::Section& d)
{
    d.controls = {
        heading(QStringLiteral("Label4"), 250, 360, 1500, QStringLiteral("Indice furnizor"), Align::Left),
        heading(QStringLiteral("Label6"), 1905, 360, 2820, QStringLiteral("Nume furnizor"), Align::Center),
        heading(QStringLiteral("Label7"), 5430, 360, 1965, QStringLiteral("Valoare comenzi"), Align::Right),
        heading(QStringLiteral("Label8"), 7935, 360, 1965, QStringLiteral("Valoare manopera"), Align::Right),
    };
    // Uses all 25 tops. With the header, this detail and both footers the view is 1470 + 13005 +
    // 495 + 300 = 15270 twips high; an A4 page has about 16838 including its margins, so there is
    // little room for more lines.
    slotDetail(d, {13005, QStringLiteral("Furnizor"), {345, 1305}, kTops, QStringLiteral("furnizor_nume_"),
                   {1920, 3195}, QStringLiteral("furnizor_val_"), {5310, 2085}, QStringLiteral("furnizor_man_"),
                   {8100, 1800}, 11500, QStringLiteral("furnizori_val"), {5310, 2085}, QStringLiteral("furnizori_man"),
                   {7815, 2085}});
}

}  // namespace

// Month 3 of "2024" gives "03.2024". It appears in the header, the file name and the message for a
// month that is not stored.
QString monthText(int month, const QString& year)
{
    return slot(month) + QLatin1Char('.') + year;
}

QString notStoredText(int month, const QString& year)
{
    return QStringLiteral("Profitul lunii %1 nu a fost calculat.").arg(monthText(month, year));
}

std::optional<ReportMonth> reportMonth(QSqlDatabase conn, const QString& user)
{
    const std::optional<ReportSettings> s = reportSettings(conn, user);
    // Without a valid start date there is no month to report: month() of an invalid QDate is 0.
    if (!s || !s->start.isValid()) return std::nullopt;
    return ReportMonth{s->company, s->year(), s->start.month()};
}

// Returns the text to show when the user may not see the report, or nothing when he may. A refusal
// from the rights themselves comes first, so its own wording is kept.
std::optional<QString> monthlyRefusal(const QString& user, const std::optional<QString>& access)
{
    const ProfitRights rights = profitRights(user, access);
    if (rights.refusal) return rights.refusal;
    // The month is read for the company as a whole, with no filter by agent, so a user limited to
    // his own agents is refused rather than shown the others' amounts.
    if (rights.ownAgentsOnly) return kNoRights;
    return std::nullopt;
}

report::Layout monthlyLayout(View view)
{
    report::Layout l;
    l.caption = caption(view);
    l.orientation = QPageLayout::Portrait;
    // The views are 10875 twips wide (the company's 10860): on A4 after a 1 cm left margin that
    // leaves 464 at the right.
    l.margins = {567, 567, 567, 464};
    l.reportHeader = header(view);
    l.pageFooter = footer();
    // Just a height, with no controls: a blank band after the detail.
    l.reportFooter.height = 495;
    switch (view) {
    case View::Company: companyDetail(l.detail); break;
    case View::Agents: agentsDetail(l.detail); break;
    case View::Modalities: modalitiesDetail(l.detail); break;
    case View::Suppliers: suppliersDetail(l.detail); break;
    }
    return l;
}

reports::Prepared prepare(const MonthlyReport& request, const reports::RunContext& context)
{
    // Rights come before the query, so a refused user does not learn whether the month is stored.
    if (const std::optional<QString> refusal = monthlyRefusal(context.user, context.access))
        return {{}, {}, refusal, ui::Icon::Critical};
    // The values are bound in the order of the question marks: company, year, month. All columns
    // are selected because the view's layout picks its own by name, among them the numbered slots.
    report::Rows rows = reports::numberedRows(
        QStringLiteral("SELECT * FROM Profit_lunar WHERE societate = ? AND ex_fin = ? AND luna = ?"),
        {request.company, request.year, request.month});
    // No row means the month's profit was not stored, which is a notice with a milder icon than
    // the refusal above. Stopping here also avoids printing a page of empty fields.
    if (rows.empty()) return {{}, {}, notStoredText(request.month, request.year), ui::Icon::Exclamation};

    report::Layout layout = monthlyLayout(request.view);
    layout.setCaption(QStringLiteral("Section4"), QStringLiteral("Label30"), monthText(request.month, request.year));
    const QString fileName = reports::listFileName({QStringLiteral("profit_lunar"), viewWord(request.view),
                                                     context.companyName, monthText(request.month, request.year)},
                                                    context);
    // Layout and rows are moved, not copied, so neither may be used after this line. The empty
    // refusal tells the caller that the report can be shown.
    return {std::move(layout), std::move(rows), std::nullopt, ui::Icon::Exclamation, fileName};
}

}  // namespace profit
