/*
 * Lists one client's orders or offers over the user's period, optionally just those with rows of a
 * given technology. prepare() refuses a request without a client, composes the filter, sets up a
 * source that reads the headers by key and adjusts the rows, and rewords the layout when offers
 * are wanted. clientDocumentsLayout() describes the orders list, and its field names must match
 * the columns prepare() selects. The query rows are pulled later, as pages are laid out, so
 * whatever the source needs is held by value.
 */
#include "reports/DocumentReports.h"
#include "reports/ListParts.h"

#include "documents/Technologies.h"
#include "platform/Db.h"

namespace reports {

namespace {

using report::Align;
using report::Format;

// Left and width of each column, the same in the page header and the detail.
struct Column {
    int x;
    int width;
};
// Columns must not overlap: this one ends at 1300 and the next starts at 1400, a gap of 100.
constexpr Column kDate{0, 1300};
constexpr Column kNumber{1400, 1200};
constexpr Column kName{2750, 4800};
constexpr Column kTerm{7650, 1300};
constexpr Column kQuantity{9000, 1500};
constexpr Column kValue{10600, 1700};
// The last column ends at 12450 + 3150 = 15600, which is kWidth, so the ruled lines stop exactly
// at its right edge. Change them together.
constexpr Column kTechnology{12450, 3150};
constexpr int kWidth = 15600;

report::Control total(const QString& name, report::ControlKind kind, const Column& c, int top, const QString& field = {})
{
    // Made as an ordinary bold field and then switched to a count or a sum. A count needs no
    // field, hence the empty default; a sum names the column it adds up.
    report::Control t = report::field(name, {c.x, top, c.width, 250}, field, Format::Auto, boldFont(), Align::Right);
    t.kind = kind;
    return t;
}


}  // namespace

report::Layout clientDocumentsLayout()
{
    // Control names matter beyond this function: prepare() finds the captions it changes by them.
    report::Layout l = clientListLayout(QStringLiteral("Comenzi-Client"), QStringLiteral("Lista comenzilor"));

    l.pageHeader.height = 350;
    l.pageHeader.controls = {
        heading(QStringLiteral("Label3"), kDate.x, 0, kDate.width, QStringLiteral("Data comanda")),
        heading(QStringLiteral("Label6"), kNumber.x, 0, kNumber.width, QStringLiteral("Nr. comanda"), Align::Right),
        heading(QStringLiteral("Label43"), kName.x, 0, kName.width, QStringLiteral("Denumire comanda")),
        heading(QStringLiteral("Label17"), kTerm.x, 0, kTerm.width, QStringLiteral("Termen")),
        heading(QStringLiteral("Label5"), kQuantity.x, 0, kQuantity.width, QStringLiteral("Cantitate"), Align::Right),
        heading(QStringLiteral("Label8"), kValue.x, 0, kValue.width, QStringLiteral("Valoare"), Align::Right),
        heading(QStringLiteral("Label7"), kTechnology.x, 0, kTechnology.width, QStringLiteral("Tehnologie")),
        report::line(QStringLiteral("Line1"), {0, 300, kWidth, 0}),
    };

    l.detail.height = 260;
    l.detail.controls = {
        value(QStringLiteral("Text5"), kDate.x, kDate.width, QStringLiteral("data_com"), Format::Date),
        value(QStringLiteral("Text2"), kNumber.x, kNumber.width, QStringLiteral("nr_com"), Format::Integer, Align::Right),
        value(QStringLiteral("Text4"), kName.x, kName.width, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("Text8"), kTerm.x, kTerm.width, QStringLiteral("termen"), Format::Date),
        value(QStringLiteral("Text6"), kQuantity.x, kQuantity.width, QStringLiteral("cantitate"), Format::Auto,
              Align::Right),
        value(QStringLiteral("Text7"), kValue.x, kValue.width, QStringLiteral("pret_com"), Format::Amount, Align::Right),
        value(QStringLiteral("Text1"), kTechnology.x, kTechnology.width, QStringLiteral("tehnologie"), Format::Text),
    };

    // groupBy stays empty: the footer closes the whole list once, with a count of 0 when empty.
    l.groupFooter.height = 650;
    // The two figures are 250 high and start at 80 and 360, so they end at 330 and 610, clear of
    // each other and inside the height of 650. The labels are 200 wider than their column and run
    // to 9150, into the quantity column, whose count is aligned right, towards 10500.
    l.groupFooter.controls = {
        report::line(QStringLiteral("Line2"), {0, 30, kWidth, 0}),
        heading(QStringLiteral("Label9"), kTerm.x, 80, kTerm.width + 200, QStringLiteral("Numar comenzi:")),
        total(QStringLiteral("Text3"), report::ControlKind::Count, kQuantity, 80),
        heading(QStringLiteral("Label10"), kTerm.x, 360, kTerm.width + 200, QStringLiteral("Total valoare:")),
        total(QStringLiteral("Function1"), report::ControlKind::Sum, kValue, 360, QStringLiteral("pret_com")),
    };
    l.pageFooter = listPageFooter();
    return l;
}

Prepared prepare(const reports::ClientDocuments& request, const RunContext& context)
{
    using Kind = reports::ClientDocuments::Kind;
    // The four kinds come down to two independent choices, which document and whether a technology
    // filters it. OffersOfTechnology, for instance, sets both flags.
    const bool offers = request.kind == Kind::Offers || request.kind == Kind::OffersOfTechnology;
    const bool ofTechnology = request.kind == Kind::OrdersOfTechnology || request.kind == Kind::OffersOfTechnology;
    const QString client = request.client.trimmed();
    // Refused before any query runs; the message names the kind of document the user has to pick.
    if (client.isEmpty())
        return {{}, {}, offers ? QStringLiteral("Faceti click pe o oferta!") : QStringLiteral("Faceti click pe o comanda!"),
                ui::Icon::Exclamation};

    const documents::Side side = offers ? documents::Side::Offer : documents::Side::Order;
    const QString technology = request.technology.trimmed();
    QString only;
    // Stays empty for the unfiltered kinds, so the condition can be appended below in either case.
    if (ofTechnology) {
        // The documents with a row of the technology, matched on the whole key: a document of
        // another year with the same date and number is another document. A name without a sheet
        // has no rows: the list is empty.
        const documents::Technology* t = documents::technologyNamed(technology);
        // The row table differs by side and technology, and a table name cannot be a bound value,
        // so it is put into the text. Neither form adds a placeholder, which keeps the list of
        // bound values the same with or without the filter.
        only = t ? QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 T WHERE T.societate = H.societate AND "
                                  "T.ex_fin = H.ex_fin AND T.data_com = H.data_com AND T.nr_com = H.nr_com)")
                       .arg(documents::rowTable(side, *t))
                 : QStringLiteral(" AND 1 = 0");
    }
    // The client's name, also when he has no documents; none when he has no row.
    db::Query named(QStringLiteral("SELECT denumire FROM RClienti WHERE societate = ? AND ex_fin = ? AND client = ?"));
    // Year is part of the client's key here, so the name is the one he has in the requested year.
    named.exec({request.company, request.year, client});
    const QString name = named.next() ? named.text(0).trimmed() : QString();

    // Newest first, read by key (the date and number name a document of the year). Without a
    // period nothing is listed.
    std::unique_ptr<report::RowSource> rows;
    // With either end missing the source stays null, and build() falls back on the empty rows of
    // Prepared: the report still opens, with its headings and a count of 0.
    if (context.periodStart && context.periodEnd) {
        db::PagedStatement s;
        s.columns = {QStringLiteral("H.data_com"), QStringLiteral("H.nr_com"), QStringLiteral("H.denumire"),
                     QStringLiteral("H.termen"), QStringLiteral("H.cantitate"), QStringLiteral("H.pret_com"),
                     QStringLiteral("H.tehnologie")};
        s.from = documents::headerTable(side) + QStringLiteral(" H");
        // Five placeholders, filled by position from the values below: company, year, client,
        // first day, last day. Both ends of the period are included.
        s.where = QStringLiteral("H.societate = ? AND H.ex_fin = ? AND H.client = ? AND H.data_com >= ? AND H.data_com <= ?") +
                  only;
        s.values = {request.company, request.year, client, *context.periodStart, *context.periodEnd};
        // The one direction flag covers both columns, so documents of the same day come with the
        // highest number first.
        s.order = {{QStringLiteral("H.data_com")}, {QStringLiteral("H.nr_com")}};
        s.ascending = false;
        // Captured by copy because the function runs on rows pulled after prepare() has returned,
        // when its locals are gone.
        auto change = [ofTechnology, technology](report::Row& r) {
            // A quantity as a number, whatever the engine hands back.
            if (!r.value(QStringLiteral("cantitate")).isNull())
                r.set(QStringLiteral("cantitate"), r.value(QStringLiteral("cantitate")).toDouble());
            // Shows the technology asked for in place of the text stored in the document's header.
            if (ofTechnology) r.set(QStringLiteral("tehnologie"), technology);
        };
        // The changes sit between the reader and the pages, so they are made row by row and the
        // list is not gathered in memory first.
        rows = std::make_unique<ChangedRows>(std::make_unique<KeysetRows>(std::move(s)), change);
    }

    report::Layout layout = clientDocumentsLayout();
    const QString header = QStringLiteral("Section4");
    // The layout comes worded for orders; offers get their own title and first three column
    // headings.
    if (offers) {
        layout.setCaption(header, QStringLiteral("Label1"), QStringLiteral("Lista ofertelor"));
        layout.setCaption(QStringLiteral("Section2"), QStringLiteral("Label3"), QStringLiteral("Data oferta"));
        layout.setCaption(QStringLiteral("Section2"), QStringLiteral("Label6"), QStringLiteral("Numar oferta"));
        layout.setCaption(QStringLiteral("Section2"), QStringLiteral("Label43"), QStringLiteral("Denumire oferta"));
    }
    // Added to the caption already there, so a client without a row leaves just the label's own
    // text.
    layout.control(header, QStringLiteral("Label4")).caption += name;
    setPeriod(layout, context);
    // The client's code stands in when no name was found, so the file name still tells whose list
    // it is.
    const QString fileName =
        listFileName({offers ? QStringLiteral("oferte_client") : QStringLiteral("comenzi_client"),
                      name.isEmpty() ? client : name, ofTechnology ? technology : QString()},
                     context);
    Prepared p{std::move(layout), {}, std::nullopt, ui::Icon::Exclamation, fileName};
    // Set after the aggregate, whose empty rows remain as the fallback when there is no source.
    p.source = std::move(rows);
    return p;
}

}  // namespace reports
