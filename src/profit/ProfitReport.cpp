/*
 * Builds the profit list of a company's orders over a period and hands it to the report engine as
 * a layout plus a stream of rows. prepare checks the user's rights first, then reads the names the
 * rows need and sets up a PeriodRows, which loads and values orders batch by batch while pages are
 * drawn. profitRows turns each batch into rows, either one per valued line or, when suppliers are
 * chosen, one per chosen supplier of the order. profitLayout gives the fixed page design, which
 * prepare then adjusts to the request; its controls find their values by the column names set in
 * profitRows.
 */
#include "profit/ProfitReport.h"

#include "profit/MonthlyReport.h"
#include "profit/ProfitRights.h"
#include "profit/ReadOrders.h"
#include "reports/ListParts.h"

#include "platform/Db.h"

namespace profit {

namespace {

using report::Align;
using report::Format;

// Left edge and width of one printed column, shared by its heading, its values and its totals so
// that they stay aligned.
struct Column {
    int x;
    int width;
};
// The order's columns, then its lines' under "Valoare" and at the right.
constexpr Column kDate{0, 1100};
constexpr Column kNumber{1150, 800};
constexpr Column kTitle{2050, 2900};
constexpr Column kClient{5000, 2600};
constexpr Column kAgent{7650, 2000};
constexpr Column kValue{9700, 1400};
constexpr Column kInvoiced{11150, 700};
constexpr Column kModality{11900, 1700};
constexpr Column kClientType{13650, 800};
constexpr Column kLabour{14450, 1150};
// The right edge of the last column, 14450 + 1150; the ruled lines span it, so it must follow any
// change to the columns.
constexpr int kWidth = 15600;

const QString kHeader = QStringLiteral("Section4");

// An amount as the report prints and sums it: to the cent, halves to even, from its exact value.
QVariant money(const Decimal& amount)
{
    // Rounding comes before the sums, so totals agree with the printed lines: three amounts of
    // 0.125 print as 0.12 each and add up to 0.36, not 0.38.
    return QVariant(amount.rounded(2).toDouble());
}

report::Control sum(const QString& name, const Column& column, const QString& field)
{
    // Starts as an ordinary bold amount field and only changes kind, so a total is formatted and
    // placed like the values above it.
    report::Control c = report::field(name, {column.x, 40, column.width, 250}, field, Format::Amount,
                                      reports::boldFont(), Align::Right);
    c.kind = report::ControlKind::Sum;
    return c;
}

// Modalitati: the name of each code. Throws db::DbError.
QHash<QString, QString> readModalityNames()
{
    db::Query q(QStringLiteral("SELECT cod, denumire FROM Modalitati"));
    q.exec();
    QHash<QString, QString> names;
    while (q.next()) names.insert(q.text(0).trimmed(), q.text(1).trimmed());
    return names;
}

// The chosen suppliers' names in every year of the company, by "<year>/<code>". Throws db::DbError.
QHash<QString, QString> readSupplierNames(const QString& company, const QStringList& suppliers)
{
    // A period may cross years and a supplier's name is kept per year, so the year is part of the
    // key, as in "2023/17". profitRows builds the same key from the order's own year.
    QHash<QString, QString> names;
    if (suppliers.isEmpty()) return names;
    db::Query q(QStringLiteral("SELECT ex_fin, furnizor, denumire FROM RFurnizori WHERE societate = ? AND furnizor = ?"));
    for (const QString& code : suppliers) {
        q.exec({company, code});
        while (q.next()) names.insert(q.text(0).trimmed() + QLatin1Char('/') + q.text(1).trimmed(), q.text(2).trimmed());
    }
    return names;
}

// The report's rows of a period, the orders read and valued a batch at a time as the pages pull
// them.
class PeriodRows : public report::RowSource {
public:
    // The names and the request are held by value because rows are still pulled after prepare has
    // returned and its locals are gone.
    PeriodRows(const PeriodSelection& selection, const ProfitReport& request, QHash<QString, QString> modalityNames,
               QHash<QString, QString> supplierNames)
        : orders_(db::connection(), selection),
          request_(request),
          modalityNames_(std::move(modalityNames)),
          supplierNames_(std::move(supplierNames))
    {
    }

    std::optional<report::Row> next() override
    {
        // A loop rather than a single test: a batch may give no rows at all, for instance when
        // none of its orders has a line in the chosen modalities, and that must not end the
        // report. Only an empty batch does.
        while (at_ >= rows_.size()) {
            const std::vector<OrderRows> batch = orders_.next();
            if (batch.empty()) return std::nullopt;
            rows_ = profitRows(batch, request_, modalityNames_, supplierNames_);
            at_ = 0;
        }
        // Each row is handed out once, so it can be moved; the emptied slot stays until the next
        // batch replaces the vector.
        return std::move(rows_[at_++]);
    }

private:
    PeriodReader orders_;
    ProfitReport request_;
    QHash<QString, QString> modalityNames_;
    QHash<QString, QString> supplierNames_;
    // Rows of the current batch; those from at_ onwards are still to be handed out. Both start
    // empty, so the first call to next reads a batch.
    report::Rows rows_;
    size_t at_ = 0;
};

}  // namespace

// No chosen modality means every line, including lines that have none. Once a choice is made, a
// line without modality is dropped, even if the list holds a blank code.
std::vector<OrderLine> chosenLines(const OrderValuation& valuation, const QStringList& modalities)
{
    std::vector<OrderLine> out;
    for (const OrderLine& line : valuation.lines)
        if (modalities.isEmpty() || (!line.modality.isEmpty() && modalities.contains(line.modality)))
            out.push_back(line);
    return out;
}

// One line per chosen supplier found in the order's brokering rows, in the order of the choice.
// Codes are trimmed before comparing, blank ones are ignored and repeats count once: "12 ", "12"
// and "" give a single line for 12.
std::vector<SupplierLine> supplierLines(const OrderRows& order, const QStringList& suppliers)
{
    std::vector<SupplierLine> out;
    for (const TechnologyRow& row : order.rows) {
        if (!row.technology || !row.technology->profit.brokering) continue;
        QStringList seen;
        for (const QString& chosen : suppliers) {
            const QString code = chosen.trimmed();
            if (code.isEmpty() || seen.contains(code) || !row.supplierCodes.contains(code)) continue;
            seen << code;
            out.push_back({code, supplierShare(order.header, row, code)});
        }
    }
    return out;
}

// An order with no matching line gives no row, so its price is missing from the totals too. Rows
// of one order are emitted together, which the grouping in profitLayout relies on.
report::Rows profitRows(const std::vector<OrderRows>& orders, const ProfitReport& request,
                        const QHash<QString, QString>& modalityNames, const QHash<QString, QString>& supplierNames)
{
    // One list of column names shared by all rows. The values in add must keep exactly this order,
    // since they are matched to the names by position.
    static const auto names = std::make_shared<const QStringList>(QStringList{
        "ex_fin", "data_com", "nr_com", "denumire", "client", "agent", "pret_com", "facturat", "modalitate", "ag_fin",
        "manopera", "valoare"});
    report::Rows rows;
    const bool bySupplier = !request.suppliers.isEmpty();
    for (const OrderRows& order : orders) {
        const OrderHeader& h = order.header;
        const QVariant price = money(h.price);
        // pret_com repeats the price on each row, while valoare carries it on the order's first
        // row only. An order of 500 with three lines gives valoare 500, 0, 0, so the report total
        // counts it once. The same holds across several suppliers of one order.
        bool first = true;
        auto add = [&](const QString& client, const QString& modality, const QString& clientType, const Decimal& labour) {
            rows.emplace_back(names, QVariantList{h.key.year, h.key.date, h.key.number, h.title, client, h.authorName,
                                                  price, h.invoiced, modality, clientType, money(labour),
                                                  first ? price : QVariant(0.0)});
            first = false;
        };
        // Here the client column carries the supplier's name and the labour column his share; the
        // chosen modalities play no part. A supplier without a name in the order's year appears
        // under his code.
        if (bySupplier) {
            for (const SupplierLine& s : supplierLines(order, request.suppliers)) {
                const QString name = supplierNames.value(h.key.year + QLatin1Char('/') + s.supplier);
                add(name.isEmpty() ? s.supplier : name, QString(), QString(), s.share);
            }
            continue;
        }
        // The valuation is a temporary, which is fine because chosenLines returns copies of the
        // lines. A modality code that is not in the catalogue prints as blank.
        for (const OrderLine& line : chosenLines(valueOrder(order), request.modalities))
            add(h.clientName, modalityNames.value(line.modality), line.clientType, line.labour);
    }
    return rows;
}

// Returns a fresh layout on each call, so prepare can change captions and visibility for one run
// without affecting the next.
report::Layout profitLayout()
{
    using reports::heading;
    using reports::value;
    report::Layout l;
    l.caption = QStringLiteral("Calculul profitului");
    l.orientation = QPageLayout::Landscape;
    l.margins = {567, 567, 567, 567};

    l.reportHeader = reports::listReportHeader(QStringLiteral("Raport profit"), true);
    report::Control chosen =
        report::label(QStringLiteral("Label4"), {0, 1150, 11000, 300}, QString(), reports::boldFont(10));
    l.reportHeader.controls.push_back(chosen);
    // Leaves room for the label of chosen modalities, which ends at 1150 + 300 = 1450.
    l.reportHeader.height = 1550;
    // Empty as designed; a run that names the chosen modalities shows it.
    l.reportHeader.control(QStringLiteral("Label4"))->caption.clear();

    l.pageHeader.height = 340;
    l.pageHeader.controls = {
        heading(QStringLiteral("Label32"), kDate.x, 0, kDate.width, QStringLiteral("Data com.")),
        heading(QStringLiteral("Label6"), kNumber.x, 0, kNumber.width, QStringLiteral("Nr.com."), Align::Right),
        heading(QStringLiteral("Label43"), kTitle.x, 0, kTitle.width, QStringLiteral("Denumire comanda")),
        heading(QStringLiteral("Label11"), kClient.x, 0, kClient.width, QStringLiteral("Client")),
        heading(QStringLiteral("Label17"), kAgent.x, 0, kAgent.width, QStringLiteral("Agent")),
        heading(QStringLiteral("Label8"), kValue.x, 0, kValue.width, QStringLiteral("Valoare"), Align::Right),
        heading(QStringLiteral("Label13"), kInvoiced.x, 0, kInvoiced.width, QStringLiteral("Facturat")),
        heading(QStringLiteral("Label12"), kModality.x, 0, kModality.width, QStringLiteral("Modalitate")),
        heading(QStringLiteral("Label7"), kClientType.x, 0, kClientType.width, QStringLiteral("Ag./Final")),
        heading(QStringLiteral("Label5"), kLabour.x, 0, kLabour.width, QStringLiteral("Manopera"), Align::Right),
        report::line(QStringLiteral("Line1"), {0, 300, kWidth, 0}),
    };

    // An order per group: its whole key, and in the supplier mode each supplier of it apart.
    l.groupBy = {QStringLiteral("ex_fin"), QStringLiteral("data_com"), QStringLiteral("nr_com"), QStringLiteral("client")};
    // The group header prints the fields that are equal on every row of the order; what differs
    // from line to line belongs to the detail below.
    l.groupHeader.height = 270;
    l.groupHeader.controls = {
        value(QStringLiteral("Text5"), kDate.x, kDate.width, QStringLiteral("data_com"), Format::Date),
        value(QStringLiteral("Text2"), kNumber.x, kNumber.width, QStringLiteral("nr_com"), Format::Integer, Align::Right),
        value(QStringLiteral("Text4"), kTitle.x, kTitle.width, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("Text9"), kClient.x, kClient.width, QStringLiteral("client"), Format::Text),
        value(QStringLiteral("Text8"), kAgent.x, kAgent.width, QStringLiteral("agent"), Format::Text),
        value(QStringLiteral("Text7"), kValue.x, kValue.width, QStringLiteral("pret_com"), Format::Amount, Align::Right),
        value(QStringLiteral("Text1"), kInvoiced.x, kInvoiced.width, QStringLiteral("facturat"), Format::Text),
    };
    for (report::Control& c : l.groupHeader.controls) c.font = reports::boldFont();

    l.detail.height = 250;
    l.detail.controls = {
        value(QStringLiteral("Text12"), kValue.x, kValue.width, QStringLiteral("pret_com"), Format::Amount, Align::Right),
        value(QStringLiteral("Text10"), kModality.x, kModality.width, QStringLiteral("modalitate"), Format::Text),
        value(QStringLiteral("Text11"), kClientType.x, kClientType.width, QStringLiteral("ag_fin"), Format::Text),
        value(QStringLiteral("Text6"), kLabour.x, kLabour.width, QStringLiteral("manopera"), Format::Amount, Align::Right),
    };

    l.groupFooter.height = 330;
    // The price is a plain field and not a sum, because each row of the group repeats it: 500 on
    // three lines would add up to 1500. Labour differs per line and is summed.
    l.groupFooter.controls = {
        report::label(QStringLiteral("Label9"), {kAgent.x, 40, kAgent.width, 250}, QStringLiteral("Total comanda: "),
                      reports::boldFont(), Align::Right),
        report::field(QStringLiteral("Text3"), {kValue.x, 40, kValue.width, 250}, QStringLiteral("pret_com"),
                      Format::Amount, reports::boldFont(), Align::Right),
        sum(QStringLiteral("Function1"), kLabour, QStringLiteral("manopera")),
    };

    l.pageFooter = reports::listPageFooter();

    l.reportFooter.height = 400;
    // The value total adds valoare, not pret_com, so that each order's price enters once.
    l.reportFooter.controls = {
        report::line(QStringLiteral("Line2"), {0, 20, kWidth, 0}),
        report::label(QStringLiteral("Label10"), {kAgent.x, 40, kAgent.width, 250}, QStringLiteral("Total : "),
                      reports::boldFont(), Align::Right),
        sum(QStringLiteral("Function2"), kValue, QStringLiteral("valoare")),
        sum(QStringLiteral("Function3"), kLabour, QStringLiteral("manopera")),
    };
    return l;
}

// Throws db::DbError when the names cannot be read.
reports::Prepared prepare(const ProfitReport& request, const reports::RunContext& context)
{
    // Comes before any database read here; a refused request returns with only the message,
    // without layout or rows.
    if (const std::optional<QString> refusal = refusalOf(request, context.user, context.access))
        return {{}, {}, refusal, ui::Icon::Critical};
    const bool supervisor = profitRights(context.user, context.access).supervisor;

    const QHash<QString, QString> modalityNames = readModalityNames();
    std::unique_ptr<report::RowSource> source;
    // Both dates are needed to read orders; otherwise the source stays null and the report is
    // prepared without rows.
    if (request.start.isValid() && request.end.isValid()) {
        PeriodSelection s;
        s.company = request.company;
        s.from = request.start;
        s.to = request.end;
        // With suppliers chosen the list is theirs: their brokering orders for every client.
        if (!request.clients.isEmpty() && request.suppliers.isEmpty()) s.clients = request.clients;
        s.authors = request.authors;
        if (!request.suppliers.isEmpty()) s.suppliers = request.suppliers;
        source = std::make_unique<PeriodRows>(s, request, modalityNames,
                                              readSupplierNames(request.company, request.suppliers));
    }

    report::Layout layout = profitLayout();
    // The column then holds supplier names, so its heading must change with it.
    if (!request.suppliers.isEmpty()) layout.setCaption(QStringLiteral("Section2"), QStringLiteral("Label11"), QStringLiteral("Furnizor"));
    // Lists the chosen modalities in the report header for the variants other than Normal; a code
    // without a catalogue entry is listed as the code itself.
    if (request.variant != ProfitReport::Variant::Normal && !request.modalities.isEmpty()) {
        QStringList chosen;
        for (const QString& code : request.modalities) chosen << modalityNames.value(code, code);
        layout.control(kHeader, QStringLiteral("Label4")).caption += chosen.join(QStringLiteral(", "));
    }
    // The order totals are the supervisors'; without modality detail each order is its line and total.
    if (!supervisor) layout.groupFooter.visible = false;
    if (request.variant == ProfitReport::Variant::WithoutModalityDetail) layout.detail.visible = false;

    // Each date is shown on its own merit: with only one valid, that one is printed and the other
    // label is left blank.
    layout.reportHeader.control(QStringLiteral("Label30"))->caption =
        request.start.isValid() ? request.start.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    layout.reportHeader.control(QStringLiteral("Label31"))->caption =
        request.end.isValid() ? request.end.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    const QString fileName = reports::listFileName({QStringLiteral("raport_profit"), context.companyName}, context);
    // The layout is moved away here, so every adjustment to it has to come earlier. The prepared
    // report then takes ownership of the row source.
    reports::Prepared prepared{std::move(layout), {}, std::nullopt, ui::Icon::Exclamation, fileName};
    prepared.source = std::move(source);
    return prepared;
}

void registerReports()
{
    // Both reports are registered under the same "Rapoarte" name.
    reports::registerReport<ProfitReport>(QStringLiteral("Rapoarte"));
    reports::registerReport<MonthlyReport>(QStringLiteral("Rapoarte"));
}

}  // namespace profit
