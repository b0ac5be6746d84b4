/*
 * Lays out and fills the printed commission report of one agent. The layout is built empty, with
 * fixed column positions and captions, and the preparing step then writes the agent, the period
 * and the rate into its header. The order rows come from the commission rules, which either read
 * marked orders with their stored values or value the ticked ones for this run. Rows and layout
 * meet only through field names such as "val_comision", so a name changed on one side must change
 * on the other.
 */
#include "commissions/CommissionReport.h"

#include "commissions/Commissions.h"
#include "platform/Db.h"
#include "reports/ListParts.h"

namespace commissions {

namespace {

using report::Align;
using report::Format;

// The left edge and width of one printed column. Page heading, detail value and footer sum take
// them from the same constant, so moving a column here moves all its parts together.
struct Column {
    int x;
    int width;
};
constexpr Column kDate{0, 1300};
constexpr Column kNumber{1350, 1500};
constexpr Column kValue{2950, 2100};
constexpr Column kPercent{5150, 1300};
constexpr Column kCommission{6550, 1900};
constexpr Column kClient{8600, 2200};
// The right edge of the last column: kClient starts at 8600 and is 2200 wide, which gives 10800.
// The ruled lines run to it, so a change to the last column must be carried over by hand.
constexpr int kWidth = 10800;

// The section name that prepare passes to setCaption together with a label's name; the labels it
// fills all stand in the report header.
const QString kHeader = QStringLiteral("Section4");
const QString kHeading = QStringLiteral("Calcul comision pentru agentul : ");

}  // namespace

report::Layout commissionLayout()
{
    using reports::boldFont;
    using reports::heading;
    using reports::value;
    using report::label;
    report::Layout l;
    l.caption = QStringLiteral("Calcul comision");
    l.orientation = QPageLayout::Portrait;
    l.margins = {567, 567, 567, 567};

    l.reportHeader.height = 1450;
    // Label30, Label31 and Label6 start empty and Label1 holds the heading without a name; prepare
    // finds them by these names.
    l.reportHeader.controls = {
        label(QStringLiteral("Label1"), {0, 0, 8600, 400}, kHeading, boldFont(12)),
        label(QStringLiteral("Label29"), {8800, 0, 2000, 250}, QStringLiteral("%d"), {}, Align::Right),
        label(QStringLiteral("Label2"), {0, 450, 8600, 300}, QString(), boldFont(10)),
        label(QStringLiteral("Label19"), {0, 800, 900, 250}, QStringLiteral("Perioada:")),
        label(QStringLiteral("Label30"), {950, 800, 1100, 250}, QString()),
        label(QStringLiteral("Label32"), {2050, 800, 200, 250}, QStringLiteral("-"), {}, Align::Center),
        label(QStringLiteral("Label31"), {2250, 800, 1100, 250}, QString()),
        label(QStringLiteral("Label5"), {0, 1100, 900, 250}, QStringLiteral("Curs:")),
        label(QStringLiteral("Label6"), {950, 1100, 2000, 250}, QString()),
    };

    // The caption is two words over two lines, at the column's right edge, as narrow as its
    // longer word; on one line its blanks would split it across the column.
    report::Control valueHeading = heading(QStringLiteral("Label8"), kCommission.x + kCommission.width - 1000, 20, 1000,
                                           QStringLiteral("Valoare     comision"), Align::Right);
    // From y = 20 the two lines end at 420, just above the rule drawn at 440.
    valueHeading.rect.setHeight(400);
    valueHeading.wrap = true;
    l.pageHeader.height = 650;
    l.pageHeader.controls = {
        report::line(QStringLiteral("Line1"), {0, 0, kWidth, 0}),
        heading(QStringLiteral("Label9"), kDate.x, 60, kDate.width, QStringLiteral("Data comanda")),
        heading(QStringLiteral("Label12"), kNumber.x, 60, kNumber.width, QStringLiteral("Numar comanda"), Align::Right),
        heading(QStringLiteral("Label21"), kValue.x, 60, kValue.width, QStringLiteral("Valoare comanda (EUR)"),
                Align::Right),
        heading(QStringLiteral("Label4"), kPercent.x, 60, kPercent.width, QStringLiteral("Comision (%)"), Align::Right),
        valueHeading,
        heading(QStringLiteral("Label13"), kClient.x, 60, kClient.width, QStringLiteral("Client")),
        report::line(QStringLiteral("Line2"), {0, 440, kWidth, 0}),
    };

    l.detail.height = 260;
    // Each last name is a key of the rows built in prepare.
    l.detail.controls = {
        value(QStringLiteral("Text5"), kDate.x, kDate.width, QStringLiteral("data_com"), Format::Date),
        value(QStringLiteral("Text4"), kNumber.x, kNumber.width, QStringLiteral("nr_com"), Format::Integer,
              Align::Right),
        value(QStringLiteral("Text7"), kValue.x, kValue.width, QStringLiteral("pret_com"), Format::Auto, Align::Right),
        value(QStringLiteral("Text1"), kPercent.x, kPercent.width, QStringLiteral("comision_final"), Format::Auto,
              Align::Right),
        value(QStringLiteral("Text8"), kCommission.x, kCommission.width, QStringLiteral("val_comision"), Format::Auto,
              Align::Right),
        value(QStringLiteral("Text3"), kClient.x, kClient.width, QStringLiteral("denumire"), Format::Text),
    };

    l.pageFooter.height = 350;
    l.pageFooter.controls = {
        report::line(QStringLiteral("Line9"), {0, 0, kWidth, 0}),
        label(QStringLiteral("Label24"), {0, 50, 8000, 250}, QString()),
        label(QStringLiteral("Label26"), {8800, 50, 2000, 250}, QStringLiteral("PAG : %p/%P"), {}, Align::Right),
    };

    l.reportFooter.height = 450;
    report::Control sum = report::field(QStringLiteral("Function1"), {kCommission.x, 100, kCommission.width, 250},
                                        QStringLiteral("val_comision"), Format::Auto, boldFont(), Align::Right);
    // Turns the plain field into a total of val_comision over the rows, placed under the column it
    // adds up: commissions of 10.50 and 4.25 give 14.75.
    sum.kind = report::ControlKind::Sum;
    l.reportFooter.controls = {
        report::line(QStringLiteral("Line3"), {0, 30, kWidth, 0}),
        label(QStringLiteral("Label3"), {kPercent.x, 100, kPercent.width, 250}, QStringLiteral("Comision : "),
              boldFont(), Align::Right),
        sum,
    };
    return l;
}

// Builds a fresh layout for each run, so captions set for one agent can't show up in another's
// report.
reports::Prepared prepare(const CommissionRequest& request, const reports::RunContext& context)
{
    report::Layout layout = commissionLayout();
    // The agent's name after the heading, when the agent has a row.
    db::Query agent(QStringLiteral("SELECT nume, prenume FROM RAgenti WHERE societate = ? AND ex_fin = ? AND agent = ?"));
    // The agent's code and year serve only the heading and the file name; the orders are matched
    // by agentUser. A missing row therefore leaves the name out and changes no order line.
    agent.exec({request.company, request.year, request.agent});
    QString agentName;
    if (agent.next()) {
        // Both parts are trimmed and joined by two blanks; with an empty prenume those blanks stay
        // at the end.
        agentName = agent.value(0).toString().trimmed() + QStringLiteral("  ") + agent.value(1).toString().trimmed();
        layout.setCaption(kHeader, QStringLiteral("Label1"), kHeading + agentName);
    }
    // Reads the query to its end; only the first row names the agent.
    while (agent.next()) {
    }
    layout.setCaption(kHeader, QStringLiteral("Label30"), report::formatValue(request.periodStart, Format::Date));
    layout.setCaption(kHeader, QStringLiteral("Label31"), report::formatValue(request.periodEnd, Format::Date));
    layout.setCaption(kHeader, QStringLiteral("Label6"), request.rateText);

    // Period ignores the ticks and takes every marked order of the agent's user in the period,
    // with its stored percent. List starts from the ticks, drops those of another company, author
    // or period, and applies the request's profitPercent. Both come sorted by date, number and
    // year, and both are empty when agentUser is empty.
    const std::vector<ReportedOrder> orders =
        request.kind == CommissionRequest::Kind::Period ? periodReport(request) : listReport(request);
    report::Rows rows;
    for (const ReportedOrder& o : orders)
        rows.push_back(report::Row{{QStringLiteral("data_com"), o.key.date},
                                   {QStringLiteral("nr_com"), o.key.number},
                                   {QStringLiteral("pret_com"), o.euro},
                                   {QStringLiteral("comision_final"), o.percent},
                                   {QStringLiteral("val_comision"), o.value},
                                   {QStringLiteral("denumire"), o.client},
                                   {QStringLiteral("ex_fin"), o.key.year}});
    // Layout and rows are moved out here, so nothing after this may read them. The code, CM or CL,
    // keeps the two kinds apart in the file name.
    reports::Prepared p{std::move(layout), std::move(rows), std::nullopt, ui::Icon::Exclamation,
                        reports::listFileName({QStringLiteral("comision"), request.code(), agentName}, context)};
    return p;
}

void defineReports()
{
    // One definition serves both kinds, since they share the request type and prepare chooses by
    // its kind.
    reports::define<CommissionRequest>(QStringLiteral("Rapoarte"));
}

}  // namespace commissions
